/*
 * Declares a 2x2 matrix of floats whose rows can be read and written in place as bCVector2. The
 * arithmetic, product, rotation and inverse methods come in pairs: one changes this matrix, and a
 * Get partner leaves it alone and hands the result back by value or through an out parameter. The
 * operators forward to these named methods or to the same element access. A matrix passed as out
 * parameter may be this matrix or the other operand, since the result is complete before it is
 * stored.
 */
#ifndef TS_MATRIX2_H_INCLUDED
#define TS_MATRIX2_H_INCLUDED

#include "bedrock/math/ts_vector2.h"

// Forward declarations suffice because the class names these types by reference.
class bCIStream;
class bCOStream;
class bCString;

// The 2x2 matrix of plane transforms, stored row by row; row 0 is the X
// axis, row 1 the Y axis. Points are row vectors, p·M, and SetToProduct(A, B)
// gives B·A, as for bCMatrix. The default constructor leaves the elements
// unset. Indices are not checked.
class BEDROCK_EXPORT bCMatrix2
{
public:
    bCMatrix2() = default;
    explicit bCMatrix2(TSF32 const * a_pElements) { SetMatrix(a_pElements); }
    explicit bCMatrix2(TSF32 const (*a_pRows)[2]) { SetMatrix(a_pRows); }
    explicit bCMatrix2(bCVector2 const * a_pRows) { SetMatrix(a_pRows); }
    // Explicit, so that m + 1.0f fails to compile instead of quietly adding 1 to each element.
    explicit bCMatrix2(TSF32 a_fValue) { SetMatrix(a_fValue); }
    bCMatrix2(bCMatrix2 const &)             = default;
    ~bCMatrix2()                             = default;
    bCMatrix2 & operator=(bCMatrix2 const &) = default;

    void             SetMatrix(TSF32 const * a_pElements);
    // A TSF32[2][2] array binds to this overload. Its rows lie back to back, so it can be passed
    // on as four floats in a run.
    void             SetMatrix(TSF32 const (*a_pRows)[2]) { SetMatrix(&a_pRows[0][0]); }
    void             SetMatrix(bCVector2 const * a_pRows);
    void             SetMatrix(TSF32 a_fValue);
    void             SetMatrix(bCMatrix2 const & a_matSource) { *this = a_matSource; }
    // The float literal matters: a plain 0 would convert equally well to the pointer overloads,
    // and the call would be ambiguous.
    void             Clear() { SetMatrix(0.0f); }
    void             SetIdentity();
    static void      GetIdentity(bCMatrix2 & a_matOut) { a_matOut.SetIdentity(); }
    static bCMatrix2 GetIdentity();
    void             SetToScaling(TSF32 a_fFactor);
    void             SetToScaling(bCVector2 const & a_vecFactors);
    // Rows (cos θ, sin θ) and (−sin θ, cos θ): a positive angle turns +X
    // towards +Y.
    void SetToRotation(TSF32 a_fAngle);

    TSF32 & AccessElement(TSI32 a_iRow, TSI32 a_iColumn) { return m_fElements[a_iRow][a_iColumn]; }
    // A flat index counts along the rows, i = 2·row + column, so index 2 is element [1][0].
    TSF32 & AccessElement(TSI32 a_iIndex) { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32 & operator()(TSI32 a_iRow, TSI32 a_iColumn) { return m_fElements[a_iRow][a_iColumn]; }
    // Yields a single element, not a row: m[1] is [0][1], while m(1) is the whole second row.
    TSF32 & operator[](TSI32 a_iIndex) { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32   GetElement(TSI32 a_iRow, TSI32 a_iColumn) const { return m_fElements[a_iRow][a_iColumn]; }
    TSF32   GetElement(TSI32 a_iIndex) const { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32   operator()(TSI32 a_iRow, TSI32 a_iColumn) const { return m_fElements[a_iRow][a_iColumn]; }
    TSF32   operator[](TSI32 a_iIndex) const { return (&m_fElements[0][0])[a_iIndex]; }
    void    GetElement(TSI32 a_iRow, TSI32 a_iColumn, TSF32 & a_fOut) const { a_fOut = m_fElements[a_iRow][a_iColumn]; }
    void    GetElement(TSI32 a_iIndex, TSF32 & a_fOut) const { a_fOut = GetElement(a_iIndex); }
    void    SetElement(TSI32 a_iRow, TSI32 a_iColumn, TSF32 a_fValue) { m_fElements[a_iRow][a_iColumn] = a_fValue; }
    void    SetElement(TSI32 a_iIndex, TSF32 a_fValue) { AccessElement(a_iIndex) = a_fValue; }

    // Returns the stored row itself, so writing to it changes the matrix, and the reference lasts
    // no longer than the matrix does. The cast needs bCVector2 to be laid out as two consecutive
    // floats.
    bCVector2 &       AccessRow(TSI32 a_iRow) { return *reinterpret_cast<bCVector2 *>(m_fElements[a_iRow]); }
    bCVector2 &       AccessXAxis() { return AccessRow(0); }
    bCVector2 &       AccessYAxis() { return AccessRow(1); }
    bCVector2 &       operator()(TSI32 a_iRow) { return AccessRow(a_iRow); }
    // This is a reference, not a copy: a row held this way shows later changes to the matrix.
    bCVector2 const & GetRow(TSI32 a_iRow) const { return *reinterpret_cast<bCVector2 const *>(m_fElements[a_iRow]); }
    bCVector2 const & GetXAxis() const { return GetRow(0); }
    bCVector2 const & GetYAxis() const { return GetRow(1); }
    bCVector2 const & operator()(TSI32 a_iRow) const { return GetRow(a_iRow); }
    void              GetRow(TSI32 a_iRow, bCVector2 & a_vecOut) const { a_vecOut = GetRow(a_iRow); }
    // a_pOut needs room for two floats.
    void              GetRow(TSI32 a_iRow, TSF32 * a_pOut) const
    {
        a_pOut[0] = m_fElements[a_iRow][0];
        a_pOut[1] = m_fElements[a_iRow][1];
    }
    void GetXAxis(bCVector2 & a_vecOut) const { a_vecOut = GetRow(0); }
    void GetYAxis(bCVector2 & a_vecOut) const { a_vecOut = GetRow(1); }
    void GetColumn(TSI32 a_iColumn, bCVector2 & a_vecOut) const { a_vecOut = GetColumn(a_iColumn); }
    void GetColumn(TSI32 a_iColumn, TSF32 * a_pOut) const
    {
        a_pOut[0] = m_fElements[0][a_iColumn];
        a_pOut[1] = m_fElements[1][a_iColumn];
    }
    // Returned by value because the two floats of a column are not adjacent in memory, so no
    // vector could refer to them in place.
    bCVector2 GetColumn(TSI32 a_iColumn) const
    {
        return bCVector2(m_fElements[0][a_iColumn], m_fElements[1][a_iColumn]);
    }
    void SetRow(TSI32 a_iRow, bCVector2 const & a_vecSource) { AccessRow(a_iRow) = a_vecSource; }
    void SetRow(TSI32 a_iRow, TSF32 const * a_pSource)
    {
        m_fElements[a_iRow][0] = a_pSource[0];
        m_fElements[a_iRow][1] = a_pSource[1];
    }
    // Replaces row 0 outright and leaves row 1 alone; neither unit length nor a right angle
    // between the axes is restored.
    void ModifyXAxis(bCVector2 const & a_vecSource) { SetRow(0, a_vecSource); }
    void ModifyYAxis(bCVector2 const & a_vecSource) { SetRow(1, a_vecSource); }

    void      Transpose();
    // The result is built in a temporary before the assignment, so a_matOut may be this matrix.
    // The forms below that assign a returned value work alike.
    void      GetTransposed(bCMatrix2 & a_matOut) const { a_matOut = GetTransposed(); }
    bCMatrix2 GetTransposed() const;

    // Element-wise arithmetic; division multiplies by the single-precision
    // reciprocal.
    void      Negate();
    void      Add(bCMatrix2 const & a_matOther);
    void      Sub(bCMatrix2 const & a_matOther);
    void      Multiply(TSF32 a_fFactor);
    // The rounded reciprocal can make the last bit differ from a true division, for instance with
    // a divisor of 3. A divisor of 0 makes the factor infinite, so non-zero elements become
    // infinite and zero ones NaN.
    void      Divide(TSF32 a_fDivisor) { Multiply(1.0f / a_fDivisor); }
    void      GetNegated(bCMatrix2 & a_matOut) const { a_matOut = GetNegated(); }
    bCMatrix2 GetNegated() const;
    // The target comes first. Swapped arguments still compile when both are non-const matrices,
    // and then the operand is overwritten.
    void      GetSum(bCMatrix2 & a_matOut, bCMatrix2 const & a_matOther) const { a_matOut = GetSum(a_matOther); }
    bCMatrix2 GetSum(bCMatrix2 const & a_matOther) const;
    void      GetDifference(bCMatrix2 & a_matOut, bCMatrix2 const & a_matOther) const
    {
        a_matOut = GetDifference(a_matOther);
    }
    bCMatrix2   GetDifference(bCMatrix2 const & a_matOther) const;
    void        GetProduct(bCMatrix2 & a_matOut, TSF32 a_fFactor) const { a_matOut = GetProduct(a_fFactor); }
    bCMatrix2   GetProduct(TSF32 a_fFactor) const;
    void        GetQuotient(bCMatrix2 & a_matOut, TSF32 a_fDivisor) const { a_matOut = GetQuotient(a_fDivisor); }
    bCMatrix2   GetQuotient(TSF32 a_fDivisor) const;
    bCMatrix2   operator-() const { return GetNegated(); }
    bCMatrix2   operator+(bCMatrix2 const & a_matOther) const { return GetSum(a_matOther); }
    bCMatrix2   operator-(bCMatrix2 const & a_matOther) const { return GetDifference(a_matOther); }
    bCMatrix2   operator*(TSF32 a_fFactor) const { return GetProduct(a_fFactor); }
    bCMatrix2   operator/(TSF32 a_fDivisor) const { return GetQuotient(a_fDivisor); }
    bCMatrix2 & operator+=(bCMatrix2 const & a_matOther)
    {
        Add(a_matOther);
        return *this;
    }
    bCMatrix2 & operator-=(bCMatrix2 const & a_matOther)
    {
        Sub(a_matOther);
        return *this;
    }
    bCMatrix2 & operator*=(TSF32 a_fFactor)
    {
        Multiply(a_fFactor);
        return *this;
    }
    bCMatrix2 & operator/=(TSF32 a_fDivisor)
    {
        Divide(a_fDivisor);
        return *this;
    }

    TSBool IsEqual(bCMatrix2 const & a_matOther) const;
    TSBool operator==(bCMatrix2 const & a_matOther) const { return IsEqual(a_matOther); }
    TSBool operator!=(bCMatrix2 const & a_matOther) const { return !IsEqual(a_matOther); }
    // Compares exactly, so a rotation followed by its opposite may fail this test through
    // rounding.
    TSBool IsIdentity() const;

    // The value to test before Invert, which does not report that a matrix had no inverse.
    TSF32 GetDeterminant() const;

    // Products; any operand may be this matrix.
    void      SetToProduct(bCMatrix2 const & a_matA, bCMatrix2 const & a_matB);
    // this := a_matB·this, so a_matB acts on a point before the transform already held.
    void      Multiply(bCMatrix2 const & a_matB) { SetToProduct(*this, a_matB); }
    // this := this·a_matB, so a_matB acts last.
    void      ReverseMultiply(bCMatrix2 const & a_matB) { SetToProduct(a_matB, *this); }
    void      GetProduct(bCMatrix2 & a_matOut, bCMatrix2 const & a_matB) const { a_matOut.SetToProduct(*this, a_matB); }
    bCMatrix2 GetProduct(bCMatrix2 const & a_matB) const;
    void      GetProductPrefix(bCMatrix2 & a_matOut, bCMatrix2 const & a_matB) const
    {
        a_matOut.SetToProduct(a_matB, *this);
    }
    bCMatrix2   GetProductPrefix(bCMatrix2 const & a_matB) const;
    bCMatrix2 & operator*=(bCMatrix2 const & a_matB)
    {
        Multiply(a_matB);
        return *this;
    }
    // a * b is the matrix product b·a, so (a * b) * p takes p through b first and then through a,
    // the same order as a * (b * p).
    bCMatrix2 operator*(bCMatrix2 const & a_matB) const { return GetProduct(a_matB); }
    bCVector2 operator*(bCVector2 const & a_vecPoint) const;

    // Rotate: this := this·R(θ); RotateLocal: this := R(θ)·this.
    void      Rotate(TSF32 a_fAngle);
    bCMatrix2 GetRotated(TSF32 a_fAngle) const;
    void      GetRotated(bCMatrix2 & a_matOut, TSF32 a_fAngle) const { a_matOut = GetRotated(a_fAngle); }
    // The side matters once the matrix is more than a rotation. From a scaling by (2, 1), a
    // quarter turn with Rotate gives rows (0, 2) and (-1, 0), while RotateLocal gives (0, 1) and
    // (-2, 0), up to rounding.
    void      RotateLocal(TSF32 a_fAngle);
    bCMatrix2 GetRotatedLocal(TSF32 a_fAngle) const;
    void      GetRotatedLocal(bCMatrix2 & a_matOut, TSF32 a_fAngle) const { a_matOut = GetRotatedLocal(a_fAngle); }
    // this := S·this: row i times the i-th factor.
    void Scale(TSF32 a_fFactor) { Multiply(a_fFactor); }
    // The factors stretch the point's own coordinates before the transform already held is
    // applied.
    void Scale(bCVector2 const & a_vecFactors);

    // A determinant that compares equal to 0 gives the identity, silently.
    // a_matSource may be this matrix.
    void      SetToInverse(bCMatrix2 const & a_matSource);
    void      Invert() { SetToInverse(*this); }
    void      GetInverted(bCMatrix2 & a_matOut) const { a_matOut.SetToInverse(*this); }
    bCMatrix2 GetInverted() const;
    bCMatrix2 operator~() const { return GetInverted(); }

    void PrintDebug(bCString &) const {}

    // Stream form: 16 bytes, the four elements row by row as little-endian IEEE singles, no tag or version. A stream
    // that ends early is marked failed and leaves this value unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    // The operators point the opposite way from the standard streams: m << stream reads into the
    // matrix and m >> stream writes it out, with the matrix on the left.
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    TSF32 m_fElements[2][2];
};

// The row casts and the 16-byte stream form both rely on this layout.
static_assert(sizeof(bCMatrix2) == 16, "four floats, no padding");

#endif
