/*
 * Turns quaternions and Euler angles into an axis and an angle, and streams that pair as four
 * floats. The converting constructors and assignments lead to the quaternion overload of
 * SetAxisAngle, where the maths is done; Euler angles get there through a temporary bCQuaternion.
 */
#include "bedrock/math/ts_axisangle.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_rawblock.h"

#include <cmath>

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_quaternion.h"

bCAxisAngle::bCAxisAngle(bCQuaternion const & a_quatSource)
{
    SetAxisAngle(a_quatSource);
}

bCAxisAngle::bCAxisAngle(bCEulerAngles const & a_eaSource)
{
    SetAxisAngle(a_eaSource);
}

bCAxisAngle & bCAxisAngle::operator=(bCQuaternion const & a_quatSource)
{
    SetAxisAngle(a_quatSource);
    return *this;
}

bCAxisAngle & bCAxisAngle::operator=(bCEulerAngles const & a_eaSource)
{
    SetAxisAngle(a_eaSource);
    return *this;
}

void bCAxisAngle::SetAxisAngle(bCQuaternion const & a_quatSource)
{
    m_fAngle       = 2.0f * std::acos(a_quatSource.GetW());
    TSF32 const fS = std::sin(m_fAngle * 0.5f);
    if (fS == 0.0f)
    {
        m_vecAxis = bCVector(1.0f, 0.0f, 0.0f);
        return;
    }
    // The vector part of a unit quaternion is the axis times sin(angle / 2), so dividing by that
    // sine restores a unit axis: w = 0.5, x = 0.866 gives angle 2.094, sine 0.866 and axis (1, 0,
    // 0).
    TSF32 const fInv = 1.0f / fS;
    m_vecAxis        = bCVector(a_quatSource.GetX() * fInv, a_quatSource.GetY() * fInv, a_quatSource.GetZ() * fInv);
}

void bCAxisAngle::SetAxisAngle(bCEulerAngles const & a_eaSource)
{
    SetAxisAngle(bCQuaternion(a_eaSource));
}

bCQuaternion bCAxisAngle::GetQuaternion() const
{
    return bCQuaternion(*this);
}

bCEulerAngles bCAxisAngle::GetEulerAngles() const
{
    return bCEulerAngles(*this);
}

bCIStream & bCAxisAngle::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[4];
    if (g_ReadRawBlock(a_Stream, arrValues))
        SetAxisAngle(bCVector(arrValues[0], arrValues[1], arrValues[2]), arrValues[3]);
    return a_Stream;
}

bCOStream & bCAxisAngle::operator>>(bCOStream & a_Stream) const
{
    // Must keep the order operator<< expects: axis in 0..2, angle in 3.
    TSF32 const arrValues[4] = {m_vecAxis[0], m_vecAxis[1], m_vecAxis[2], m_fAngle};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
