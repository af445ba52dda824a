#ifndef TS_AXISANGLE_H_INCLUDED
#define TS_AXISANGLE_H_INCLUDED

#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCQuaternion;
class bCEulerAngles;

// A rotation axis and an angle in radians. The axis is a unit vector when it
// comes from a conversion and is kept as set otherwise.
//
// Direction of turn: the matrices built from an axis-angle pair
// (bCMatrix::ModifyRotation / SetToRotation / Rotate with a bCAxisAngle, and
// the bCMatrix3 members of the same names) turn the OPPOSITE way from the
// axis members (RotateAxisX...), the Euler-angle and the quaternion members
// for the same nominal angle: axis (1, 0, 0) with angle θ gives the matrix of
// RotateAxisX(−θ). The conversions to and from bCQuaternion do not share this
// flip. Stored transforms rely on it, so it stays.
class BEDROCK_EXPORT bCAxisAngle
{
public:
    bCAxisAngle() = default;
    bCAxisAngle(bCVector const & a_vecAxis, TSF32 a_fAngle) : m_vecAxis(a_vecAxis), m_fAngle(a_fAngle) {}
    bCAxisAngle(bCAxisAngle const &) = default;
    bCAxisAngle(bCQuaternion const & a_quatSource);
    bCAxisAngle(bCEulerAngles const & a_eaSource);
    ~bCAxisAngle() = default;

    bCAxisAngle & operator=(bCAxisAngle const &) = default;
    bCAxisAngle & operator=(bCQuaternion const & a_quatSource);
    bCAxisAngle & operator=(bCEulerAngles const & a_eaSource);

    bCVector &       AccessAxis() { return m_vecAxis; }
    TSF32 &          AccessAngle() { return m_fAngle; }
    bCVector const & GetAxis() const { return m_vecAxis; }
    void             GetAxis(bCVector & a_vecOut) const { a_vecOut = m_vecAxis; }
    TSF32            GetAngle() const { return m_fAngle; }
    void             GetAngle(TSF32 & a_fOut) const { a_fOut = m_fAngle; }
    void             SetAxis(bCVector const & a_vecAxis) { m_vecAxis = a_vecAxis; }
    void             SetAngle(TSF32 a_fAngle) { m_fAngle = a_fAngle; }
    void             SetAxisAngle(bCVector const & a_vecAxis, TSF32 a_fAngle)
    {
        m_vecAxis = a_vecAxis;
        m_fAngle  = a_fAngle;
    }
    void SetAxisAngle(bCAxisAngle const & a_aaSource) { *this = a_aaSource; }
    void Clear() { SetAxisAngle(bCVector(0.0f, 0.0f, 0.0f), 0.0f); }

    // From a unit quaternion: angle 2·acos(w) in [0, 2π]; no rotation gives
    // the axis (1, 0, 0). |w| > 1 gives a non-finite angle.
    void          SetAxisAngle(bCQuaternion const & a_quatSource);
    void          SetAxisAngle(bCEulerAngles const & a_eaSource);
    bCQuaternion  GetQuaternion() const;
    bCEulerAngles GetEulerAngles() const;

    TSBool IsEqual(bCAxisAngle const & a_aaOther) const
    {
        return m_vecAxis == a_aaOther.m_vecAxis && m_fAngle == a_aaOther.m_fAngle;
    }
    TSBool operator==(bCAxisAngle const & a_aaOther) const { return IsEqual(a_aaOther); }
    TSBool operator!=(bCAxisAngle const & a_aaOther) const { return !IsEqual(a_aaOther); }

    // Stream form: 16 bytes, axis x, y, z, then the angle as little-endian IEEE singles, no tag or version. A stream
    // that ends early is marked failed and leaves this value unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    bCVector m_vecAxis;
    TSF32    m_fAngle;
};

static_assert(sizeof(bCAxisAngle) == 16, "an axis and an angle, no padding");

#endif
