/*
 * Keeps two floats in one array and layers its operations on it. Scale, Translate and their Inv
 * forms do the arithmetic in place; the matching Get forms run them on a copy, and the operators
 * forward to one or the other. Lengths and normalisation start from the dot product of the vector
 * with itself, so its range limits apply to them too. The matrix members are only declared here,
 * and a default-constructed vector has to be written before it is read.
 */
#ifndef TS_VECTOR2_H_INCLUDED
#define TS_VECTOR2_H_INCLUDED

// The two-component single-precision vector of plane computations. The
// member families mean what they mean on bCVector, component by component.

#include "bedrock/math/ts_vector.h"

// A forward declaration is enough, since the matrix appears below only as a reference parameter.
class bCMatrix2;

class BEDROCK_EXPORT bCVector2
{
public:
    // Being defaulted here, it stays trivial: "bCVector2 v;" leaves both floats indeterminate,
    // while "bCVector2 v{};" zeroes them.
    bCVector2() = default; // components left unset
    constexpr bCVector2(TSF32 a_fX, TSF32 a_fY) : m_arrCoordinates{a_fX, a_fY} {}
    // Explicit, so a lone float never turns into a vector unnoticed: v + 2.0f does not compile,
    // and a uniform offset has to go through Translate or GetTranslated.
    constexpr explicit bCVector2(TSF32 a_fValue) : m_arrCoordinates{a_fValue, a_fValue} {}
    // Reads two floats without testing the pointer, so it must refer to at least two.
    explicit bCVector2(TSF32 const * a_pCoordinates) : m_arrCoordinates{a_pCoordinates[0], a_pCoordinates[1]} {}
    bCVector2(bCVector2 const &)             = default;
    bCVector2 & operator=(bCVector2 const &) = default;

public:
    // Access. Indexes are 0 and 1 and are not checked.
    TSF32 & AccessX() { return m_arrCoordinates[0]; }
    TSF32 & AccessY() { return m_arrCoordinates[1]; }
    // Returns the array itself by reference, so the length 2 stays part of the type and writes go
    // straight into this vector. The reference is good only while the vector lives.
    TSF32 (&AccessCoordinates())[2] { return m_arrCoordinates; }
    TSF32 &       AccessCoordinate(TSI32 a_iIndex) { return m_arrCoordinates[a_iIndex]; }
    TSF32 &       operator[](TSI32 a_iIndex) { return m_arrCoordinates[a_iIndex]; }
    TSF32 const & operator[](TSI32 a_iIndex) const { return m_arrCoordinates[a_iIndex]; }

    TSF32 GetX() const { return m_arrCoordinates[0]; }
    TSF32 GetY() const { return m_arrCoordinates[1]; }
    void  GetX(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[0]; }
    void  GetY(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[1]; }
    TSF32 const (&GetCoordinates() const)[2] { return m_arrCoordinates; }
    void GetCoordinates(TSF32 * a_pOut) const
    {
        a_pOut[0] = m_arrCoordinates[0];
        a_pOut[1] = m_arrCoordinates[1];
    }
    void GetCoordinates(TSF32 & a_fX, TSF32 & a_fY) const
    {
        a_fX = m_arrCoordinates[0];
        a_fY = m_arrCoordinates[1];
    }
    TSF32 GetCoordinate(TSI32 a_iIndex) const { return m_arrCoordinates[a_iIndex]; }
    void  GetCoordinate(TSI32 a_iIndex, TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[a_iIndex]; }

    void SetX(TSF32 const & a_fX) { m_arrCoordinates[0] = a_fX; }
    void SetY(TSF32 const & a_fY) { m_arrCoordinates[1] = a_fY; }
    // Both floats are read into by-value arguments before either is stored, so the source may
    // overlap this vector's own array.
    void SetCoordinates(TSF32 const * a_pCoordinates) { SetVector(a_pCoordinates[0], a_pCoordinates[1]); }
    void SetCoordinates(TSF32 a_fX, TSF32 a_fY) { SetVector(a_fX, a_fY); }
    void SetCoordinate(TSI32 a_iIndex, TSF32 a_fValue) { m_arrCoordinates[a_iIndex] = a_fValue; }
    void SetVector(TSF32 a_fValue) { SetVector(a_fValue, a_fValue); }
    void SetVector(TSF32 a_fX, TSF32 a_fY)
    {
        m_arrCoordinates[0] = a_fX;
        m_arrCoordinates[1] = a_fY;
    }
    void SetVector(bCVector2 const & a_vecSource) { *this = a_vecSource; }
    void Clear() { SetVector(0.0f, 0.0f); }

public:
    // Component-wise arithmetic; the scalar InvScale forms multiply by the
    // single-precision reciprocal, the vector form divides.
    void Invert() { SetVector(-GetX(), -GetY()); }
    // The factor is taken by value on purpose of aliasing: with v = (2, 3), v.Scale(v[0]) gives
    // (4, 6). A reference parameter would see the already changed x and give y = 12.
    void Scale(TSF32 a_fFactor)
    {
        m_arrCoordinates[0] *= a_fFactor;
        m_arrCoordinates[1] *= a_fFactor;
    }
    // Each component reads only its own counterpart, so passing the vector itself works and
    // squares it: (2, 3) becomes (4, 9).
    void Scale(bCVector2 const & a_vecFactor)
    {
        m_arrCoordinates[0] *= a_vecFactor.GetX();
        m_arrCoordinates[1] *= a_vecFactor.GetY();
    }
    // One division and two multiplications; the extra rounding can make the last bit differ from a
    // true division. The divisor is not tested: dividing (1, 0) by zero multiplies by infinity and
    // gives (infinity, NaN).
    void InvScale(TSF32 a_fDivisor) { Scale(1.0f / a_fDivisor); }
    void InvScale(bCVector2 const & a_vecDivisor)
    {
        m_arrCoordinates[0] /= a_vecDivisor.GetX();
        m_arrCoordinates[1] /= a_vecDivisor.GetY();
    }
    // Adds the same amount to both components, a shift along the diagonal: (1, 2) with 3 becomes
    // (4, 5).
    void Translate(TSF32 a_fOffset)
    {
        m_arrCoordinates[0] += a_fOffset;
        m_arrCoordinates[1] += a_fOffset;
    }
    void Translate(bCVector2 const & a_vecOffset)
    {
        m_arrCoordinates[0] += a_vecOffset.GetX();
        m_arrCoordinates[1] += a_vecOffset.GetY();
    }
    void InvTranslate(TSF32 a_fOffset)
    {
        m_arrCoordinates[0] -= a_fOffset;
        m_arrCoordinates[1] -= a_fOffset;
    }
    void InvTranslate(bCVector2 const & a_vecOffset)
    {
        m_arrCoordinates[0] -= a_vecOffset.GetX();
        m_arrCoordinates[1] -= a_vecOffset.GetY();
    }

    // Inversion here means negation, not the reciprocal: (3, -4) gives (-3, 4). A zero component
    // becomes negative zero, which still compares equal to zero.
    bCVector2 GetInverted() const { return bCVector2(-GetX(), -GetY()); }
    // The pattern of the Get forms that follow: copy, change the copy with the in-place member,
    // return it. A change to the in-place member therefore reaches its Get form and operators as
    // well.
    bCVector2 GetScaled(TSF32 a_fFactor) const
    {
        bCVector2 vecResult(*this);
        vecResult.Scale(a_fFactor);
        return vecResult;
    }
    bCVector2 GetScaled(bCVector2 const & a_vecFactor) const
    {
        bCVector2 vecResult(*this);
        vecResult.Scale(a_vecFactor);
        return vecResult;
    }
    bCVector2 GetInvScaled(TSF32 a_fDivisor) const
    {
        bCVector2 vecResult(*this);
        vecResult.InvScale(a_fDivisor);
        return vecResult;
    }
    bCVector2 GetInvScaled(bCVector2 const & a_vecDivisor) const
    {
        bCVector2 vecResult(*this);
        vecResult.InvScale(a_vecDivisor);
        return vecResult;
    }
    bCVector2 GetTranslated(TSF32 a_fOffset) const
    {
        bCVector2 vecResult(*this);
        vecResult.Translate(a_fOffset);
        return vecResult;
    }
    bCVector2 GetTranslated(bCVector2 const & a_vecOffset) const
    {
        bCVector2 vecResult(*this);
        vecResult.Translate(a_vecOffset);
        return vecResult;
    }
    bCVector2 GetInvTranslated(TSF32 a_fOffset) const
    {
        bCVector2 vecResult(*this);
        vecResult.InvTranslate(a_fOffset);
        return vecResult;
    }
    bCVector2 GetInvTranslated(bCVector2 const & a_vecOffset) const
    {
        bCVector2 vecResult(*this);
        vecResult.InvTranslate(a_vecOffset);
        return vecResult;
    }

    // Takes a vector only; the reference returned allows chaining.
    bCVector2 & operator+=(bCVector2 const & a_vecOffset)
    {
        Translate(a_vecOffset);
        return *this;
    }
    bCVector2 & operator-=(bCVector2 const & a_vecOffset)
    {
        InvTranslate(a_vecOffset);
        return *this;
    }
    bCVector2 & operator*=(TSF32 a_fFactor)
    {
        Scale(a_fFactor);
        return *this;
    }
    bCVector2 & operator/=(TSF32 a_fDivisor)
    {
        InvScale(a_fDivisor);
        return *this;
    }
    bCVector2 operator-() const { return GetInverted(); }
    bCVector2 operator+(bCVector2 const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    bCVector2 operator-(bCVector2 const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }
    // Scalar only. The component-wise product with a vector has no operator and is spelled
    // GetScaled, which keeps it apart from GetDotProduct.
    bCVector2 operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    bCVector2 operator/(TSF32 a_fDivisor) const { return GetInvScaled(a_fDivisor); }

public:
    // Products and lengths.
    TSF32 GetDotProduct(bCVector2 const & a_vecOther) const
    {
        return GetX() * a_vecOther.GetX() + GetY() * a_vecOther.GetY();
    }
    static TSF32 DotProduct(bCVector2 const & a_vecA, bCVector2 const & a_vecB) { return a_vecA.GetDotProduct(a_vecB); }
    // The squares limit the usable range: components beyond about 1.8e19 overflow to infinity, and
    // those below about 1e-23 underflow to zero. A vector that small counts as zero in the
    // normalising members that test for it.
    TSF32        GetSquareMagnitude() const { return GetDotProduct(*this); }
    TSF32        GetMagnitude() const { return g_Sqrt(GetSquareMagnitude()); }
    // s * g_InvSqrtApprox(s) for the squared magnitude s; 0 for a zero vector.
    TSF32 GetMagnitudeApprox() const
    {
        TSF32 const fSquare = GetSquareMagnitude();
        if (fSquare == 0.0f)
            return 0.0f;
        // s times 1/sqrt(s) is sqrt(s): for (3, 4), s is 25 and 25 * 0.2 gives about 5. The early
        // return above keeps zero away from the reciprocal root.
        return fSquare * g_InvSqrtApprox(fSquare);
    }
    // Normalises and returns the old magnitude; the vector must not be zero.
    TSF32 GetMagnitudeNormalize()
    {
        // Taken before scaling, because afterwards the length is about 1: (3, 4) returns 5 and
        // leaves (0.6, 0.8).
        TSF32 const fMagnitude = GetMagnitude();
        Scale(1.0f / fMagnitude);
        return fMagnitude;
    }

    // A plane vector has no in-plane cross product: the X and Y parts of the
    // cross product of (a.x, a.y, 0) and (b.x, b.y, 0) are both zero, and
    // that is what these members give. Nothing relies on them.
    void             SetCrossProduct(bCVector2 const & a_vecA, bCVector2 const & a_vecB);
    static bCVector2 CrossProduct(bCVector2 const & a_vecA, bCVector2 const & a_vecB);
    bCVector2        GetCrossProduct(bCVector2 const & a_vecOther) const;
    // Overwrites this vector with the result, so it ends up zero; GetCrossProduct returns the
    // result and leaves the vector alone.
    void             CrossProduct(bCVector2 const & a_vecOther);

public:
    // Normalisation; all three leave a zero vector unchanged.
    bCVector2 & Normalize()
    {
        TSF32 const fMagnitude = GetMagnitude();
        if (fMagnitude != 0.0f)
            Scale(1.0f / fMagnitude);
        return *this;
    }
    bCVector2 GetNormalized() const
    {
        bCVector2 vecResult(*this);
        // Normalize returns a reference to the local, and the by-value return type copies it
        // before the local is gone.
        return vecResult.Normalize();
    }
    bCVector2 & NormalizeSafe()
    {
        // Tests the square rather than the root, so the root is taken only for a non-zero value.
        TSF32 const fSquare = GetSquareMagnitude();
        if (fSquare != 0.0f)
            Scale(1.0f / g_Sqrt(fSquare));
        return *this;
    }
    bCVector2 & NormalizeApprox()
    {
        // The resulting length is only as close to 1 as g_InvSqrtApprox is accurate.
        TSF32 const fSquare = GetSquareMagnitude();
        if (fSquare != 0.0f)
            Scale(g_InvSqrtApprox(fSquare));
        return *this;
    }

public:
    // Exact comparison; a NaN component is never equal.
    TSBool IsEqual(bCVector2 const & a_vecOther) const
    {
        // No tolerance is applied, so values that differ by one rounding step are unequal, while
        // 0.0 and -0.0 are equal.
        return GetX() == a_vecOther.GetX() && GetY() == a_vecOther.GetY();
    }
    TSBool operator==(bCVector2 const & a_vecOther) const { return IsEqual(a_vecOther); }
    // As the negation of IsEqual, it is true for a vector holding a NaN even when compared with
    // itself.
    TSBool operator!=(bCVector2 const & a_vecOther) const { return !IsEqual(a_vecOther); }

public:
    // Row vector times the 2x2 matrix (x' = x M00 + y M10, y' = x M01 + y
    // M11); the source may be this vector. The Inv forms use the inverse of
    // a copy of the matrix.
    void        SetTransformed(bCVector2 const & a_vecSource, bCMatrix2 const & a_matTransform);
    void        SetTransposedTransformed(bCVector2 const & a_vecSource, bCMatrix2 const & a_matTransform);
    void        Transform(bCMatrix2 const & a_matTransform);
    bCVector2 & operator*=(bCMatrix2 const & a_matTransform);
    bCVector2   GetTransformed(bCMatrix2 const & a_matTransform) const;
    void        TransposedTransform(bCMatrix2 const & a_matTransform);
    void        InvTransform(bCMatrix2 const & a_matTransform);
    bCVector2 & operator/=(bCMatrix2 const & a_matTransform);
    bCVector2   GetInvTransformed(bCMatrix2 const & a_matTransform) const;

public:
    // Stream form: 8 bytes, the floats x, y, little-endian, no version or
    // tag. A short read sets the stream's fail flag and leaves the value
    // unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    // The vector stands on the left and the arrows run opposite to iostream habit: "vec >> stream"
    // writes the vector out, "vec << stream" fills it from the stream.
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    // Element 0 is x and element 1 is y. This order is also the order in the stream, so swapping
    // them would change stored data.
    TSF32 m_arrCoordinates[2];
};

// The stream members pass the whole object as a raw block, so a further field or a virtual
// function would alter the stored form; this stops the build instead.
static_assert(sizeof(bCVector2) == 8, "bCVector2 is two contiguous floats");

// A free function, because a member operator cannot have the scalar on its left. It forwards to
// the member, so 2.0f * v and v * 2.0f agree.
inline bCVector2 operator*(TSF32 a_fFactor, bCVector2 const & a_vecVector)
{
    return a_vecVector * a_fFactor;
}

#endif
