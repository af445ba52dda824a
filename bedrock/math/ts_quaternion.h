#ifndef TS_QUATERNION_H_INCLUDED
#define TS_QUATERNION_H_INCLUDED

#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;
class bCVector;
class bCMatrix;
class bCMatrix3;
class bCAxisAngle;
class bCEulerAngles;
class bCSphericalRotation;

// A rotation as a quaternion (x, y, z, w), w being the scalar part. A unit
// quaternion (a·sin(θ/2), cos(θ/2)) rotates by θ about the unit axis a; the
// product p·q rotates by q first and then by p. Conversions and
// interpolations never renormalise: callers pass unit quaternions where a
// rotation is meant. The default constructor leaves the components unset.
class BEDROCK_EXPORT bCQuaternion
{
public:
    bCQuaternion() = default;
    bCQuaternion(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fW) : m_fX(a_fX), m_fY(a_fY), m_fZ(a_fZ), m_fW(a_fW) {}
    bCQuaternion(bCQuaternion const &) = default;
    bCQuaternion(bCMatrix const & a_matSource);
    bCQuaternion(bCMatrix3 const & a_matSource);
    bCQuaternion(bCAxisAngle const & a_aaSource);
    bCQuaternion(bCEulerAngles const & a_eaSource);
    bCQuaternion(bCSphericalRotation const & a_srSource);
    ~bCQuaternion() = default;

    bCQuaternion & operator=(bCQuaternion const &) = default;
    bCQuaternion & operator=(bCMatrix const & a_matSource);
    bCQuaternion & operator=(bCMatrix3 const & a_matSource);
    bCQuaternion & operator=(bCAxisAngle const & a_aaSource);
    bCQuaternion & operator=(bCEulerAngles const & a_eaSource);
    bCQuaternion & operator=(bCSphericalRotation const & a_srSource);

    // Access
    TSF32 & AccessX() { return m_fX; }
    TSF32 & AccessY() { return m_fY; }
    TSF32 & AccessZ() { return m_fZ; }
    TSF32 & AccessW() { return m_fW; }
    TSF32   GetX() const { return m_fX; }
    TSF32   GetY() const { return m_fY; }
    TSF32   GetZ() const { return m_fZ; }
    TSF32   GetW() const { return m_fW; }
    void    GetX(TSF32 & a_fOut) const { a_fOut = m_fX; }
    void    GetY(TSF32 & a_fOut) const { a_fOut = m_fY; }
    void    GetZ(TSF32 & a_fOut) const { a_fOut = m_fZ; }
    void    GetW(TSF32 & a_fOut) const { a_fOut = m_fW; }
    void    SetX(TSF32 a_fValue) { m_fX = a_fValue; }
    void    SetY(TSF32 a_fValue) { m_fY = a_fValue; }
    void    SetZ(TSF32 a_fValue) { m_fZ = a_fValue; }
    void    SetW(TSF32 a_fValue) { m_fW = a_fValue; }
    void    SetQuaternion(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fW)
    {
        m_fX = a_fX;
        m_fY = a_fY;
        m_fZ = a_fZ;
        m_fW = a_fW;
    }
    void SetQuaternion(bCQuaternion const & a_quatSource) { *this = a_quatSource; }
    void Clear() { SetQuaternion(0.0f, 0.0f, 0.0f, 1.0f); }

    // Conversions
    void SetQuaternion(bCMatrix const & a_matSource);
    void SetQuaternion(bCMatrix3 const & a_matSource);
    void SetQuaternion(bCAxisAngle const & a_aaSource);
    void SetQuaternion(bCEulerAngles const & a_eaSource);
    void SetQuaternion(bCSphericalRotation const & a_srSource);
    // The shortest rotation that turns the unit vector a_vecFrom into the
    // unit vector a_vecTo; opposite vectors give a half turn.
    void SetQuaternion(bCVector const & a_vecFrom, bCVector const & a_vecTo);

    bCMatrix3           GetMatrix3() const;
    void                GetMatrix3(bCMatrix3 & a_matOut) const;
    bCMatrix            GetMatrix() const;
    void                GetMatrix(bCMatrix & a_matOut) const;
    bCEulerAngles       GetEulerAngles() const;
    void                GetEulerAngles(bCEulerAngles & a_eaOut) const;
    bCAxisAngle         GetAxisAngle() const;
    void                GetAxisAngle(bCAxisAngle & a_aaOut) const;
    bCSphericalRotation GetSphericalRotation() const;
    void                GetSphericalRotation(bCSphericalRotation & a_srOut) const;

    // Component-wise arithmetic
    void Add(bCQuaternion const & a_quatOther)
    {
        m_fX += a_quatOther.m_fX;
        m_fY += a_quatOther.m_fY;
        m_fZ += a_quatOther.m_fZ;
        m_fW += a_quatOther.m_fW;
    }
    void Sub(bCQuaternion const & a_quatOther)
    {
        m_fX -= a_quatOther.m_fX;
        m_fY -= a_quatOther.m_fY;
        m_fZ -= a_quatOther.m_fZ;
        m_fW -= a_quatOther.m_fW;
    }
    void Multiply(TSF32 a_fFactor)
    {
        m_fX *= a_fFactor;
        m_fY *= a_fFactor;
        m_fZ *= a_fFactor;
        m_fW *= a_fFactor;
    }
    void         Negate() { SetQuaternion(-m_fX, -m_fY, -m_fZ, -m_fW); }
    bCQuaternion GetSum(bCQuaternion const & a_quatOther) const
    {
        bCQuaternion quatResult(*this);
        quatResult.Add(a_quatOther);
        return quatResult;
    }
    void GetSum(bCQuaternion & a_quatOut, bCQuaternion const & a_quatOther) const { a_quatOut = GetSum(a_quatOther); }
    bCQuaternion GetDifference(bCQuaternion const & a_quatOther) const
    {
        bCQuaternion quatResult(*this);
        quatResult.Sub(a_quatOther);
        return quatResult;
    }
    void GetDifference(bCQuaternion & a_quatOut, bCQuaternion const & a_quatOther) const
    {
        a_quatOut = GetDifference(a_quatOther);
    }
    bCQuaternion GetProduct(TSF32 a_fFactor) const
    {
        bCQuaternion quatResult(*this);
        quatResult.Multiply(a_fFactor);
        return quatResult;
    }
    void         GetProduct(bCQuaternion & a_quatOut, TSF32 a_fFactor) const { a_quatOut = GetProduct(a_fFactor); }
    bCQuaternion GetNegated() const { return bCQuaternion(-m_fX, -m_fY, -m_fZ, -m_fW); }
    void         GetNegated(bCQuaternion & a_quatOut) const { a_quatOut = GetNegated(); }

    bCQuaternion & operator+=(bCQuaternion const & a_quatOther)
    {
        Add(a_quatOther);
        return *this;
    }
    bCQuaternion & operator-=(bCQuaternion const & a_quatOther)
    {
        Sub(a_quatOther);
        return *this;
    }
    bCQuaternion & operator*=(TSF32 a_fFactor)
    {
        Multiply(a_fFactor);
        return *this;
    }
    // Multiplies by the single-precision reciprocal.
    bCQuaternion & operator/=(TSF32 a_fDivisor)
    {
        Multiply(1.0f / a_fDivisor);
        return *this;
    }
    bCQuaternion operator+(bCQuaternion const & a_quatOther) const { return GetSum(a_quatOther); }
    bCQuaternion operator-(bCQuaternion const & a_quatOther) const { return GetDifference(a_quatOther); }
    bCQuaternion operator*(TSF32 a_fFactor) const { return GetProduct(a_fFactor); }
    bCQuaternion operator/(TSF32 a_fDivisor) const { return GetProduct(1.0f / a_fDivisor); }
    bCQuaternion operator-() const { return GetNegated(); }

    TSF32 GetDotProduct(bCQuaternion const & a_quatOther) const
    {
        return m_fX * a_quatOther.m_fX + m_fY * a_quatOther.m_fY + m_fZ * a_quatOther.m_fZ + m_fW * a_quatOther.m_fW;
    }
    TSF32 GetSquareMagnitude() const { return m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ + m_fW * m_fW; }
    TSF32 GetMagnitude() const;

    // Rotation algebra. SetToProduct(a, b) is the Hamilton product a·b (b is
    // applied first); either operand may be this quaternion.
    void         SetToProduct(bCQuaternion const & a_quatA, bCQuaternion const & a_quatB);
    void         Multiply(bCQuaternion const & a_quatOther) { SetToProduct(*this, a_quatOther); }
    void         ReverseMultiply(bCQuaternion const & a_quatOther) { SetToProduct(a_quatOther, *this); }
    bCQuaternion GetProduct(bCQuaternion const & a_quatOther) const
    {
        bCQuaternion quatResult;
        quatResult.SetToProduct(*this, a_quatOther);
        return quatResult;
    }
    void GetProduct(bCQuaternion & a_quatOut, bCQuaternion const & a_quatOther) const
    {
        a_quatOut.SetToProduct(*this, a_quatOther);
    }
    bCQuaternion GetReverseProduct(bCQuaternion const & a_quatOther) const
    {
        bCQuaternion quatResult;
        quatResult.SetToProduct(a_quatOther, *this);
        return quatResult;
    }
    void GetReverseProduct(bCQuaternion & a_quatOut, bCQuaternion const & a_quatOther) const
    {
        a_quatOut.SetToProduct(a_quatOther, *this);
    }
    bCQuaternion & operator*=(bCQuaternion const & a_quatOther)
    {
        Multiply(a_quatOther);
        return *this;
    }
    bCQuaternion operator*(bCQuaternion const & a_quatOther) const { return GetProduct(a_quatOther); }

    // The inverse divides by the squared length without a test: an all-zero
    // quaternion gives non-finite components.
    void         Invert();
    bCQuaternion GetInverted() const
    {
        bCQuaternion quatResult(*this);
        quatResult.Invert();
        return quatResult;
    }
    void         GetInverted(bCQuaternion & a_quatOut) const { a_quatOut = GetInverted(); }
    bCQuaternion operator~() const { return GetInverted(); }

    // An all-zero quaternion stays unchanged.
    void         Normalize();
    bCQuaternion GetNormalized() const
    {
        bCQuaternion quatResult(*this);
        quatResult.Normalize();
        return quatResult;
    }
    void   GetNormalized(bCQuaternion & a_quatOut) const { a_quatOut = GetNormalized(); }
    TSBool IsNormalized() const;

    void         Exp();
    bCQuaternion GetExp() const
    {
        bCQuaternion quatResult(*this);
        quatResult.Exp();
        return quatResult;
    }
    void         Log();
    bCQuaternion GetLog() const
    {
        bCQuaternion quatResult(*this);
        quatResult.Log();
        return quatResult;
    }

    // RotateAxis*: the turn about the fixed axis follows the present
    // rotation (this := r·this). RotateLocalAxis*: the turn about the
    // object's own axis comes first (this := this·r).
    void         RotateAxisX(TSF32 a_fAngle);
    void         RotateAxisY(TSF32 a_fAngle);
    void         RotateAxisZ(TSF32 a_fAngle);
    void         RotateLocalAxisX(TSF32 a_fAngle);
    void         RotateLocalAxisY(TSF32 a_fAngle);
    void         RotateLocalAxisZ(TSF32 a_fAngle);
    bCQuaternion GetRotatedAxisX(TSF32 a_fAngle) const;
    bCQuaternion GetRotatedAxisY(TSF32 a_fAngle) const;
    bCQuaternion GetRotatedAxisZ(TSF32 a_fAngle) const;
    bCQuaternion GetRotatedLocalAxisX(TSF32 a_fAngle) const;
    bCQuaternion GetRotatedLocalAxisY(TSF32 a_fAngle) const;
    bCQuaternion GetRotatedLocalAxisZ(TSF32 a_fAngle) const;
    void GetRotatedAxisX(bCQuaternion & a_quatOut, TSF32 a_fAngle) const { a_quatOut = GetRotatedAxisX(a_fAngle); }
    void GetRotatedAxisY(bCQuaternion & a_quatOut, TSF32 a_fAngle) const { a_quatOut = GetRotatedAxisY(a_fAngle); }
    void GetRotatedAxisZ(bCQuaternion & a_quatOut, TSF32 a_fAngle) const { a_quatOut = GetRotatedAxisZ(a_fAngle); }
    void GetRotatedLocalAxisX(bCQuaternion & a_quatOut, TSF32 a_fAngle) const
    {
        a_quatOut = GetRotatedLocalAxisX(a_fAngle);
    }
    void GetRotatedLocalAxisY(bCQuaternion & a_quatOut, TSF32 a_fAngle) const
    {
        a_quatOut = GetRotatedLocalAxisY(a_fAngle);
    }
    void GetRotatedLocalAxisZ(bCQuaternion & a_quatOut, TSF32 a_fAngle) const
    {
        a_quatOut = GetRotatedLocalAxisZ(a_fAngle);
    }
    // this := r·this with r the quaternion of the axis-angle pair.
    void RotateAxis(bCVector const & a_vecAxis, TSF32 a_fAngle);

    // a_vecSource·M with M the rotation matrix of this quaternion.
    bCVector GetTransformedVector(bCVector const & a_vecSource) const;

    // Interpolation; neither renormalises the result. Both take the shorter
    // way: a is negated first when a·b < 0.
    void         SetLerp(bCQuaternion const & a_quatA, bCQuaternion const & a_quatB, TSF32 a_fT);
    bCQuaternion GetLerp(bCQuaternion const & a_quatTo, TSF32 a_fT) const;
    void         SetSlerp(bCQuaternion const & a_quatA, bCQuaternion const & a_quatB, TSF32 a_fT);
    bCQuaternion GetSlerp(bCQuaternion const & a_quatTo, TSF32 a_fT) const;

    // Exact comparison of all four components.
    TSBool IsEqual(bCQuaternion const & a_quatOther) const
    {
        return m_fX == a_quatOther.m_fX && m_fY == a_quatOther.m_fY && m_fZ == a_quatOther.m_fZ &&
               m_fW == a_quatOther.m_fW;
    }
    TSBool operator==(bCQuaternion const & a_quatOther) const { return IsEqual(a_quatOther); }
    TSBool operator!=(bCQuaternion const & a_quatOther) const { return !IsEqual(a_quatOther); }

    // Stream form: 16 bytes, x, y, z, w as little-endian IEEE singles, no tag or version. A stream that ends early
    // is marked failed and leaves this value unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    TSF32 m_fX;
    TSF32 m_fY;
    TSF32 m_fZ;
    TSF32 m_fW;
};

static_assert(sizeof(bCQuaternion) == 16, "four floats, no padding");

#endif
