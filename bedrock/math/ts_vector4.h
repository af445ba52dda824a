/*
 * Keeps four floats in one array, with in-place members that do the arithmetic, Get forms that
 * apply them to a copy, and operators that forward to these. W is treated as an ordinary component
 * throughout: it is scaled, shifted, compared and counted in the length like the other three.
 * Exact lengths come from the dot product, while the approximate one is a weighted sum of sorted
 * absolute values and needs no squares. The normalising members differ in whether they accept a
 * zero vector, so the choice between them matters.
 */
#ifndef TS_VECTOR4_H_INCLUDED
#define TS_VECTOR4_H_INCLUDED

// The four-component single-precision (homogeneous) vector: a row of a 4x4
// matrix is one. The member families mean what they mean on bCVector,
// component by component.

#include "bedrock/math/ts_vector.h"

class BEDROCK_EXPORT bCVector4
{
public:
    // "bCVector4 v;" leaves all four floats indeterminate, w included; "bCVector4 v{};" zeroes
    // them.
    bCVector4() = default; // components left unset
    // W has no default, so the caller has to decide it. In a row vector times matrix product, w =
    // 1 adds the matrix's fourth row to the result and w = 0 leaves it out.
    constexpr bCVector4(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fW) : m_arrCoordinates{a_fX, a_fY, a_fZ, a_fW} {}
    // Fills w as well: 1.0f gives (1, 1, 1, 1). Explicit, so a float is not converted silently.
    constexpr explicit bCVector4(TSF32 a_fValue) : m_arrCoordinates{a_fValue, a_fValue, a_fValue, a_fValue} {}
    // The pointer is not tested and must refer to at least four floats.
    explicit bCVector4(TSF32 const * a_pCoordinates)
        : m_arrCoordinates{a_pCoordinates[0], a_pCoordinates[1], a_pCoordinates[2], a_pCoordinates[3]}
    {
    }
    bCVector4(bCVector4 const &)             = default;
    bCVector4 & operator=(bCVector4 const &) = default;

public:
    // Access. Indexes are 0 to 3 and are not checked.
    TSF32 & AccessX() { return m_arrCoordinates[0]; }
    TSF32 & AccessY() { return m_arrCoordinates[1]; }
    TSF32 & AccessZ() { return m_arrCoordinates[2]; }
    TSF32 & AccessW() { return m_arrCoordinates[3]; }
    // The length 4 is part of the returned type, so a range-based for works on it; writes change
    // this vector directly.
    TSF32 (&AccessCoordinates())[4] { return m_arrCoordinates; }
    TSF32 &       AccessCoordinate(TSI32 a_iIndex) { return m_arrCoordinates[a_iIndex]; }
    TSF32 &       operator[](TSI32 a_iIndex) { return m_arrCoordinates[a_iIndex]; }
    TSF32 const & operator[](TSI32 a_iIndex) const { return m_arrCoordinates[a_iIndex]; }

    TSF32 GetX() const { return m_arrCoordinates[0]; }
    TSF32 GetY() const { return m_arrCoordinates[1]; }
    TSF32 GetZ() const { return m_arrCoordinates[2]; }
    TSF32 GetW() const { return m_arrCoordinates[3]; }
    void  GetX(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[0]; }
    void  GetY(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[1]; }
    void  GetZ(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[2]; }
    void  GetW(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[3]; }
    TSF32 const (&GetCoordinates() const)[4] { return m_arrCoordinates; }
    // The length of the target is unknown here; the caller must provide room for four floats.
    void GetCoordinates(TSF32 * a_pOut) const
    {
        for (TSI32 i = 0; i < 4; ++i)
            a_pOut[i] = m_arrCoordinates[i];
    }
    void GetCoordinates(TSF32 & a_fX, TSF32 & a_fY, TSF32 & a_fZ, TSF32 & a_fW) const
    {
        a_fX = m_arrCoordinates[0];
        a_fY = m_arrCoordinates[1];
        a_fZ = m_arrCoordinates[2];
        a_fW = m_arrCoordinates[3];
    }
    TSF32 GetCoordinate(TSI32 a_iIndex) const { return m_arrCoordinates[a_iIndex]; }
    void  GetCoordinate(TSI32 a_iIndex, TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[a_iIndex]; }

    void SetX(TSF32 const & a_fX) { m_arrCoordinates[0] = a_fX; }
    void SetY(TSF32 const & a_fY) { m_arrCoordinates[1] = a_fY; }
    void SetZ(TSF32 const & a_fZ) { m_arrCoordinates[2] = a_fZ; }
    void SetW(TSF32 const & a_fW) { m_arrCoordinates[3] = a_fW; }
    void SetCoordinates(TSF32 const * a_pCoordinates)
    {
        // All four values are read before the first store, so the source may overlap this vector's
        // own array.
        SetVector(a_pCoordinates[0], a_pCoordinates[1], a_pCoordinates[2], a_pCoordinates[3]);
    }
    void SetCoordinates(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fW) { SetVector(a_fX, a_fY, a_fZ, a_fW); }
    void SetCoordinate(TSI32 a_iIndex, TSF32 a_fValue) { m_arrCoordinates[a_iIndex] = a_fValue; }
    void SetVector(TSF32 a_fValue) { SetVector(a_fValue, a_fValue, a_fValue, a_fValue); }
    void SetVector(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fW)
    {
        m_arrCoordinates[0] = a_fX;
        m_arrCoordinates[1] = a_fY;
        m_arrCoordinates[2] = a_fZ;
        m_arrCoordinates[3] = a_fW;
    }
    void SetVector(bCVector4 const & a_vecSource) { *this = a_vecSource; }
    // Clears w too, giving (0, 0, 0, 0) and not the homogeneous origin (0, 0, 0, 1).
    void Clear() { SetVector(0.0f, 0.0f, 0.0f, 0.0f); }

public:
    // Component-wise arithmetic; the scalar InvScale forms multiply by the
    // single-precision reciprocal, the vector form divides.
    void Invert() { SetVector(-GetX(), -GetY(), -GetZ(), -GetW()); }
    void Scale(TSF32 a_fFactor)
    {
        // The loop variable has to be a reference; by value, the loop would scale copies and leave
        // the vector as it was.
        for (TSF32 & fValue : m_arrCoordinates)
            fValue *= a_fFactor;
    }
    // Index i reads and writes only component i, so the argument may be this vector: (1, 2, 3, 4)
    // becomes (1, 4, 9, 16).
    void Scale(bCVector4 const & a_vecFactor)
    {
        for (TSI32 i = 0; i < 4; ++i)
            m_arrCoordinates[i] *= a_vecFactor.m_arrCoordinates[i];
    }
    // The by-value divisor makes InvScale(GetW()) a homogeneous divide: (2, 4, 6, 2) is multiplied
    // by 0.5 and becomes (1, 2, 3, 1). A zero divisor is not tested and gives infinities or NaN.
    void InvScale(TSF32 a_fDivisor) { Scale(1.0f / a_fDivisor); }
    // A zero in the divisor spoils only its own component; the other three are still divided
    // normally.
    void InvScale(bCVector4 const & a_vecDivisor)
    {
        for (TSI32 i = 0; i < 4; ++i)
            m_arrCoordinates[i] /= a_vecDivisor.m_arrCoordinates[i];
    }
    // The offset reaches w as well: (1, 2, 3, 1) with 1 becomes (2, 3, 4, 2). To move a
    // homogeneous point, pass a vector offset whose w is 0.
    void Translate(TSF32 a_fOffset)
    {
        for (TSF32 & fValue : m_arrCoordinates)
            fValue += a_fOffset;
    }
    void Translate(bCVector4 const & a_vecOffset)
    {
        for (TSI32 i = 0; i < 4; ++i)
            m_arrCoordinates[i] += a_vecOffset.m_arrCoordinates[i];
    }
    void InvTranslate(TSF32 a_fOffset)
    {
        for (TSF32 & fValue : m_arrCoordinates)
            fValue -= a_fOffset;
    }
    // Subtracting one vector with w = 1 from another leaves w = 0, whereas adding them through
    // Translate gives w = 2.
    void InvTranslate(bCVector4 const & a_vecOffset)
    {
        for (TSI32 i = 0; i < 4; ++i)
            m_arrCoordinates[i] -= a_vecOffset.m_arrCoordinates[i];
    }

    // Negates w too, so (1, 2, 3, 1) becomes (-1, -2, -3, -1), which is the same point again once
    // divided by w.
    bCVector4 GetInverted() const { return bCVector4(-GetX(), -GetY(), -GetZ(), -GetW()); }
    // This and the Get forms below work on a copy through the in-place member, so both always give
    // the same numbers.
    bCVector4 GetScaled(TSF32 a_fFactor) const
    {
        bCVector4 vecResult(*this);
        vecResult.Scale(a_fFactor);
        return vecResult;
    }
    bCVector4 GetScaled(bCVector4 const & a_vecFactor) const
    {
        bCVector4 vecResult(*this);
        vecResult.Scale(a_vecFactor);
        return vecResult;
    }
    bCVector4 GetInvScaled(TSF32 a_fDivisor) const
    {
        bCVector4 vecResult(*this);
        vecResult.InvScale(a_fDivisor);
        return vecResult;
    }
    bCVector4 GetInvScaled(bCVector4 const & a_vecDivisor) const
    {
        bCVector4 vecResult(*this);
        vecResult.InvScale(a_vecDivisor);
        return vecResult;
    }
    bCVector4 GetTranslated(TSF32 a_fOffset) const
    {
        bCVector4 vecResult(*this);
        vecResult.Translate(a_fOffset);
        return vecResult;
    }
    bCVector4 GetTranslated(bCVector4 const & a_vecOffset) const
    {
        bCVector4 vecResult(*this);
        vecResult.Translate(a_vecOffset);
        return vecResult;
    }
    bCVector4 GetInvTranslated(TSF32 a_fOffset) const
    {
        bCVector4 vecResult(*this);
        vecResult.InvTranslate(a_fOffset);
        return vecResult;
    }
    bCVector4 GetInvTranslated(bCVector4 const & a_vecOffset) const
    {
        bCVector4 vecResult(*this);
        vecResult.InvTranslate(a_vecOffset);
        return vecResult;
    }

    bCVector4 & operator+=(bCVector4 const & a_vecOffset)
    {
        Translate(a_vecOffset);
        return *this;
    }
    bCVector4 & operator-=(bCVector4 const & a_vecOffset)
    {
        InvTranslate(a_vecOffset);
        return *this;
    }
    bCVector4 & operator*=(TSF32 a_fFactor)
    {
        Scale(a_fFactor);
        return *this;
    }
    // Goes through the reciprocal as InvScale does, so the result can differ in the last bit from
    // dividing each component.
    bCVector4 & operator/=(TSF32 a_fDivisor)
    {
        InvScale(a_fDivisor);
        return *this;
    }
    bCVector4 operator-() const { return GetInverted(); }
    bCVector4 operator+(bCVector4 const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    bCVector4 operator-(bCVector4 const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }
    bCVector4 operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    bCVector4 operator/(TSF32 a_fDivisor) const { return GetInvScaled(a_fDivisor); }

public:
    // Products and lengths.
    TSF32 GetDotProduct(bCVector4 const & a_vecOther) const
    {
        // The w product is part of the sum: (1, 2, 3, 1) and (4, 5, 6, 1) give 4 + 10 + 18 + 1 =
        // 33, not the three-component 32.
        return GetX() * a_vecOther.GetX() + GetY() * a_vecOther.GetY() + GetZ() * a_vecOther.GetZ() +
               GetW() * a_vecOther.GetW();
    }
    static TSF32 DotProduct(bCVector4 const & a_vecA, bCVector4 const & a_vecB) { return a_vecA.GetDotProduct(a_vecB); }
    TSF32        GetSquareMagnitude() const { return GetDotProduct(*this); }
    // W adds to the length: (2, 4, 5, 2) has the square 4 + 16 + 25 + 4 = 49 and the magnitude 7.
    TSF32        GetMagnitude() const { return g_Sqrt(GetSquareMagnitude()); }
    // With the absolute components sorted a >= b >= c >= d:
    // a + (25 b + 19 c + 16 d) / 60.
    TSF32 GetMagnitudeApprox() const;
    // Normalises and returns the old magnitude; the vector must not be zero.
    TSF32 GetMagnitudeNormalize()
    {
        // Saved before scaling, since the old length cannot be recovered from the normalised
        // vector.
        TSF32 const fMagnitude = GetMagnitude();
        Scale(1.0f / fMagnitude);
        return fMagnitude;
    }

public:
    // Normalize does not test for zero (callers pass a non-zero vector: a
    // zero vector becomes non-finite); NormalizeSafe and NormalizeApprox
    // leave a zero vector unchanged.
    bCVector4 & Normalize()
    {
        // For a zero vector the factor is infinity, and zero times infinity is NaN in every
        // component. bCVector2::Normalize does test for zero, so code moved from there to this
        // type may need NormalizeSafe.
        Scale(1.0f / GetMagnitude());
        return *this;
    }
    bCVector4 GetNormalized() const
    {
        bCVector4 vecResult(*this);
        return vecResult.Normalize();
    }
    bCVector4 & NormalizeSafe()
    {
        // The square underflows to zero when all components are below about 1e-23; such a vector
        // is then left unchanged like a zero one.
        TSF32 const fSquare = GetSquareMagnitude();
        if (fSquare != 0.0f)
            Scale(1.0f / g_Sqrt(fSquare));
        return *this;
    }
    bCVector4 & NormalizeApprox()
    {
        // Uses the sorted sum, not g_InvSqrtApprox as bCVector2 does, so the result is only
        // roughly of unit length. For (2, 4, 5, 2) the estimate is 5 + (100 + 38 + 32) / 60, about
        // 7.83 against the exact 7, which leaves a length near 0.89. It is exact for (1, 0, 0, 0)
        // and for (1, 1, 1, 1), where it gives 2.
        TSF32 const fApprox = GetMagnitudeApprox();
        if (fApprox != 0.0f)
            Scale(1.0f / fApprox);
        return *this;
    }

public:
    // Exact comparison; a NaN component is never equal.
    TSBool IsEqual(bCVector4 const & a_vecOther) const
    {
        // Compares the stored values, not the points they stand for: (1, 2, 3, 1) and (2, 4, 6, 2)
        // are unequal although both divide down to the same point.
        return GetX() == a_vecOther.GetX() && GetY() == a_vecOther.GetY() && GetZ() == a_vecOther.GetZ() &&
               GetW() == a_vecOther.GetW();
    }
    TSBool operator==(bCVector4 const & a_vecOther) const { return IsEqual(a_vecOther); }
    TSBool operator!=(bCVector4 const & a_vecOther) const { return !IsEqual(a_vecOther); }

public:
    // Full row vector times the 4x4 matrix, no divide; the source may be
    // this vector. The Inv forms use the general inverse of a copy of the
    // matrix.
    void        SetTransformed(bCVector4 const & a_vecSource, bCMatrix const & a_matTransform);
    // Since w is not divided out, a projective matrix can leave it at a value other than 1; the
    // caller then divides where needed.
    void        Transform(bCMatrix const & a_matTransform);
    bCVector4 & operator*=(bCMatrix const & a_matTransform);
    bCVector4   GetTransformed(bCMatrix const & a_matTransform) const;
    bCVector4   operator*(bCMatrix const & a_matTransform) const;
    void        InvTransform(bCMatrix const & a_matTransform);
    bCVector4 & operator/=(bCMatrix const & a_matTransform);
    bCVector4   GetInvTransformed(bCMatrix const & a_matTransform) const;
    bCVector4   operator/(bCMatrix const & a_matTransform) const;

public:
    // Stream form: 16 bytes, the floats x, y, z, w, little-endian, no version or
    // tag. A short read sets the stream's fail flag and leaves the value
    // unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    // Writes the vector to the stream, and operator<< reads it back; the vector is the left
    // operand in both.
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    // Kept in the order x, y, z, w, which the accessors' indexes and the stream form both depend
    // on.
    TSF32 m_arrCoordinates[4];
};

// Guards the raw-block streaming, which takes the object as a whole: padding or an added field
// would change the 16 bytes.
static_assert(sizeof(bCVector4) == 16, "bCVector4 is four contiguous floats");

// Allows the scalar on the left; the work is done by the member operator, so both orders give the
// same result.
inline bCVector4 operator*(TSF32 a_fFactor, bCVector4 const & a_vecVector)
{
    return a_vecVector * a_fFactor;
}

#endif
