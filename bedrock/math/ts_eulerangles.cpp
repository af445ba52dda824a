/*
 * Converts rotations to yaw, pitch and roll and back, and streams the three angles. Quaternion and
 * axis-angle sources first become a rotation matrix, so the matrix overload of SetEulerAngles
 * holds the only extraction; the way back to axis and angle runs through a quaternion.
 */
#include "bedrock/math/ts_eulerangles.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_rawblock.h"

#include <cmath>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"

bCEulerAngles::bCEulerAngles(bCVector const & a_vecAngles)
    : m_fYaw(a_vecAngles[0]), m_fPitch(a_vecAngles[1]), m_fRoll(a_vecAngles[2])
{
}

bCEulerAngles::bCEulerAngles(bCQuaternion const & a_quatSource)
{
    SetEulerAngles(a_quatSource);
}

bCEulerAngles::bCEulerAngles(bCAxisAngle const & a_aaSource)
{
    SetEulerAngles(a_aaSource);
}

void bCEulerAngles::SetEulerAngles(bCMatrix const & a_matSource)
{
    TSF32 const fS = -a_matSource(2, 1);
    m_fPitch       = std::asin(fS);
    if (1.0f - std::fabs(fS) > 0.00001f)
    {
        // Both arguments of each atan2 carry the factor cos(pitch), which is positive here because
        // asin stays within ±90°, so it cancels. Within about 0.26° of a pole both arguments
        // shrink towards 0, hence the other branch.
        m_fYaw  = std::atan2(a_matSource(2, 0), a_matSource(2, 2));
        m_fRoll = std::atan2(a_matSource(0, 1), a_matSource(1, 1));
    }
    else
    {
        // Pitch at ±90°: yaw and roll turn about the same axis.
        m_fYaw  = 0.0f;
        // fS, close to ±1 here, undoes the sign the pole puts on element (0, 2). Yaw 30°, pitch
        // 90°, roll 50° comes out as yaw 0, roll 20°.
        m_fRoll = std::atan2(a_matSource(0, 2) * fS, a_matSource(0, 0));
    }
}

void bCEulerAngles::SetEulerAngles(bCQuaternion const & a_quatSource)
{
    bCMatrix matRotation(bCMatrix::GetIdentity());
    matRotation.ModifyRotation(a_quatSource);
    SetEulerAngles(matRotation);
}

void bCEulerAngles::SetEulerAngles(bCAxisAngle const & a_aaSource)
{
    bCMatrix matRotation(bCMatrix::GetIdentity());
    matRotation.ModifyRotation(a_aaSource);
    SetEulerAngles(matRotation);
}

bCQuaternion bCEulerAngles::GetQuaternion() const
{
    return bCQuaternion(*this);
}

bCAxisAngle bCEulerAngles::GetAxisAngle() const
{
    return bCAxisAngle(GetQuaternion());
}

bCIStream & bCEulerAngles::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[3];
    if (g_ReadRawBlock(a_Stream, arrValues))
        SetEulerAngles(arrValues[0], arrValues[1], arrValues[2]);
    return a_Stream;
}

bCOStream & bCEulerAngles::operator>>(bCOStream & a_Stream) const
{
    TSF32 const arrValues[3] = {m_fYaw, m_fPitch, m_fRoll};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
