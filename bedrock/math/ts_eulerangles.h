#ifndef TS_EULERANGLES_H_INCLUDED
#define TS_EULERANGLES_H_INCLUDED

#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;
class bCVector;
class bCMatrix;
class bCQuaternion;
class bCAxisAngle;

// Yaw (about Y, up), pitch (about X, right) and roll (about Z, forward), in
// radians. The rotation applies roll first, then pitch, then yaw. A positive
// yaw turns forward towards right, a positive pitch turns forward downwards.
// Angles are kept as given; nothing wraps them into a range. The default
// constructor leaves them unset.
class BEDROCK_EXPORT bCEulerAngles
{
public:
    bCEulerAngles() = default;
    bCEulerAngles(TSF32 a_fYaw, TSF32 a_fPitch, TSF32 a_fRoll) : m_fYaw(a_fYaw), m_fPitch(a_fPitch), m_fRoll(a_fRoll) {}
    // yaw = x, pitch = y, roll = z
    explicit bCEulerAngles(bCVector const & a_vecAngles);
    bCEulerAngles(bCEulerAngles const &) = default;
    bCEulerAngles(bCQuaternion const & a_quatSource);
    bCEulerAngles(bCAxisAngle const & a_aaSource);
    ~bCEulerAngles() = default;

    bCEulerAngles & operator=(bCEulerAngles const &) = default;

    TSF32 & AccessYaw() { return m_fYaw; }
    TSF32 & AccessPitch() { return m_fPitch; }
    TSF32 & AccessRoll() { return m_fRoll; }
    // 0 yaw, 1 pitch, 2 roll; not checked.
    TSF32 & operator[](TSI32 a_iIndex) { return (&m_fYaw)[a_iIndex]; }
    TSF32   operator[](TSI32 a_iIndex) const { return (&m_fYaw)[a_iIndex]; }
    TSF32   GetYaw() const { return m_fYaw; }
    TSF32   GetPitch() const { return m_fPitch; }
    TSF32   GetRoll() const { return m_fRoll; }
    void    GetYaw(TSF32 & a_fOut) const { a_fOut = m_fYaw; }
    void    GetPitch(TSF32 & a_fOut) const { a_fOut = m_fPitch; }
    void    GetRoll(TSF32 & a_fOut) const { a_fOut = m_fRoll; }
    void    SetYaw(TSF32 a_fValue) { m_fYaw = a_fValue; }
    void    SetPitch(TSF32 a_fValue) { m_fPitch = a_fValue; }
    void    SetRoll(TSF32 a_fValue) { m_fRoll = a_fValue; }
    void    SetEulerAngles(TSF32 a_fYaw, TSF32 a_fPitch, TSF32 a_fRoll)
    {
        m_fYaw   = a_fYaw;
        m_fPitch = a_fPitch;
        m_fRoll  = a_fRoll;
    }
    void SetEulerAngles(bCEulerAngles const & a_eaSource) { *this = a_eaSource; }
    void Clear() { SetEulerAngles(0.0f, 0.0f, 0.0f); }

    // From the rotation part of a matrix; at pitch ±90° yaw and roll turn
    // about the same axis, and the whole turn goes into roll (yaw = 0).
    void         SetEulerAngles(bCMatrix const & a_matSource);
    void         SetEulerAngles(bCQuaternion const & a_quatSource);
    void         SetEulerAngles(bCAxisAngle const & a_aaSource);
    bCQuaternion GetQuaternion() const;
    bCAxisAngle  GetAxisAngle() const;

    bCEulerAngles & operator+=(bCEulerAngles const & a_eaOther)
    {
        SetEulerAngles(m_fYaw + a_eaOther.m_fYaw, m_fPitch + a_eaOther.m_fPitch, m_fRoll + a_eaOther.m_fRoll);
        return *this;
    }
    bCEulerAngles & operator-=(bCEulerAngles const & a_eaOther)
    {
        SetEulerAngles(m_fYaw - a_eaOther.m_fYaw, m_fPitch - a_eaOther.m_fPitch, m_fRoll - a_eaOther.m_fRoll);
        return *this;
    }
    bCEulerAngles & operator*=(TSF32 a_fFactor)
    {
        SetEulerAngles(m_fYaw * a_fFactor, m_fPitch * a_fFactor, m_fRoll * a_fFactor);
        return *this;
    }
    bCEulerAngles operator+(bCEulerAngles const & a_eaOther) const
    {
        return bCEulerAngles(m_fYaw + a_eaOther.m_fYaw, m_fPitch + a_eaOther.m_fPitch, m_fRoll + a_eaOther.m_fRoll);
    }
    bCEulerAngles operator-(bCEulerAngles const & a_eaOther) const
    {
        return bCEulerAngles(m_fYaw - a_eaOther.m_fYaw, m_fPitch - a_eaOther.m_fPitch, m_fRoll - a_eaOther.m_fRoll);
    }
    bCEulerAngles operator*(TSF32 a_fFactor) const
    {
        return bCEulerAngles(m_fYaw * a_fFactor, m_fPitch * a_fFactor, m_fRoll * a_fFactor);
    }
    bCEulerAngles operator-() const { return bCEulerAngles(-m_fYaw, -m_fPitch, -m_fRoll); }

    TSBool operator==(bCEulerAngles const & a_eaOther) const
    {
        return m_fYaw == a_eaOther.m_fYaw && m_fPitch == a_eaOther.m_fPitch && m_fRoll == a_eaOther.m_fRoll;
    }
    TSBool operator!=(bCEulerAngles const & a_eaOther) const { return !(*this == a_eaOther); }

    // Stream form: 12 bytes, yaw, pitch, roll as little-endian IEEE singles, no tag or version. A stream that ends
    // early is marked failed and leaves this value unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    TSF32 m_fYaw;
    TSF32 m_fPitch;
    TSF32 m_fRoll;
};

static_assert(sizeof(bCEulerAngles) == 12, "three floats, no padding");

#endif
