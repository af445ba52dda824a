/*
 * Declares a 3x3 matrix stored as nine floats, with most short members inline and the longer
 * arithmetic only declared. Constructors forward to the setters, and operators forward to named
 * members, so a change to a named member also reaches its operator. Many operations come in three
 * shapes: one that changes this matrix, one that fills an output argument and one that returns a
 * new matrix. The inline matrix products all go through SetToProduct and differ just in the order
 * of its two arguments. Element, flat-index and row access all view the same storage, so a write
 * through one is seen by the others.
 */
#ifndef TS_MATRIX3_H_INCLUDED
#define TS_MATRIX3_H_INCLUDED

#include "bedrock/math/ts_vector.h"

// Forward declarations are enough here because these types appear only as references. Code that
// creates or passes such an object must include its own header. bCVector is returned by value and
// assigned inline, so its header is included above.
class bCIStream;
class bCOStream;
class bCMatrix;
class bCQuaternion;
class bCEulerAngles;
class bCAxisAngle;
class bCString;

// The 3x3 rotation-and-scale matrix: the rotation part of a bCMatrix, with
// the same layout and rules. Rows 0, 1 and 2 are the X, Y and Z axes; points
// are row vectors, p·M. SetToProduct(A, B) gives B·A. The default
// constructor leaves the elements unset. Indices are not checked.
class BEDROCK_EXPORT bCMatrix3
{
public:
    bCMatrix3() = default;
    // The converting constructors are explicit, so a number, pointer or quaternion never turns
    // into a matrix unnoticed: m + 1.0f does not compile.
    explicit bCMatrix3(TSF32 const * a_pElements) { SetMatrix(a_pElements); }
    explicit bCMatrix3(TSF32 const (*a_pRows)[3]) { SetMatrix(a_pRows); }
    explicit bCMatrix3(bCVector const * a_pRows) { SetMatrix(a_pRows); }
    explicit bCMatrix3(TSF32 a_fValue) { SetMatrix(a_fValue); }
    bCMatrix3(bCMatrix3 const &) = default;
    explicit bCMatrix3(bCMatrix const & a_matSource) { SetMatrix(a_matSource); }
    // Euler angles and axis-angle have no constructor of their own; for those, create the matrix
    // and then call SetToRotation.
    explicit bCMatrix3(bCQuaternion const & a_quatSource) { SetToRotation(a_quatSource); }
    ~bCMatrix3() = default;

    bCMatrix3 & operator=(bCMatrix3 const &) = default;

    void SetMatrix(TSF32 const * a_pElements);
    // Passes the address of the first element on, so the nine-value overload reads the rows end to
    // end: value 5 lands in row 1, column 2.
    void SetMatrix(TSF32 const (*a_pRows)[3]) { SetMatrix(&a_pRows[0][0]); }
    void SetMatrix(bCVector const * a_pRows);
    void SetMatrix(TSF32 a_fValue);
    void SetMatrix(bCMatrix3 const & a_matSource) { *this = a_matSource; }
    // The 3x3 part of the 4x4 matrix.
    void             SetMatrix(bCMatrix const & a_matSource);
    // The float literal picks the overload. A plain 0 would convert equally well to the pointer
    // overloads and make the call ambiguous.
    void             Clear() { SetMatrix(0.0f); }
    void             SetIdentity();
    static void      GetIdentity(bCMatrix3 & a_matOut) { a_matOut.SetIdentity(); }
    static bCMatrix3 GetIdentity();
    void             SetToScaling(TSF32 a_fFactor);
    void             SetToScaling(bCVector const & a_vecFactors);
    void             SetToRotationAxisX(TSF32 a_fAngle);
    void             SetToRotationAxisY(TSF32 a_fAngle);
    void             SetToRotationAxisZ(TSF32 a_fAngle);
    void             SetToRotation(bCEulerAngles const & a_eaRotation);
    void             SetToRotation(bCQuaternion const & a_quatRotation);
    // Angle 0 gives the identity and a zero axis the diagonal (cos, cos,
    // cos). Turns the opposite way from the other rotation members (see
    // bCAxisAngle).
    void      SetToRotation(bCAxisAngle const & a_aaRotation);
    void      SetToCrossProduct(bCVector const & a_vecSource);
    // For a pure rotation the transpose is also the inverse. With scaling in the rows it is not:
    // diag(2, 2, 2) times its transpose gives 4 on the diagonal, not 1.
    void      Transpose();
    void      GetTransposed(bCMatrix3 & a_matOut) const;
    bCMatrix3 GetTransposed() const;

    TSF32 & AccessElement(TSI32 a_iRow, TSI32 a_iColumn) { return m_fElements[a_iRow][a_iColumn]; }
    // The flat index is row * 3 + column, so index 5 is row 1, column 2.
    TSF32 & AccessElement(TSI32 a_iIndex) { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32 & operator()(TSI32 a_iRow, TSI32 a_iColumn) { return m_fElements[a_iRow][a_iColumn]; }
    // Square brackets select one element, while round brackets with one index select a row: m[1]
    // is row 0, column 1, but m(1) is the whole Y axis.
    TSF32 & operator[](TSI32 a_iIndex) { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32   GetElement(TSI32 a_iRow, TSI32 a_iColumn) const { return m_fElements[a_iRow][a_iColumn]; }
    TSF32   GetElement(TSI32 a_iIndex) const { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32   operator()(TSI32 a_iRow, TSI32 a_iColumn) const { return m_fElements[a_iRow][a_iColumn]; }
    TSF32   operator[](TSI32 a_iIndex) const { return (&m_fElements[0][0])[a_iIndex]; }
    void    GetElement(TSI32 a_iRow, TSI32 a_iColumn, TSF32 & a_fOut) const { a_fOut = m_fElements[a_iRow][a_iColumn]; }
    void    GetElement(TSI32 a_iIndex, TSF32 & a_fOut) const { a_fOut = GetElement(a_iIndex); }
    void    SetElement(TSI32 a_iRow, TSI32 a_iColumn, TSF32 a_fValue) { m_fElements[a_iRow][a_iColumn] = a_fValue; }
    void    SetElement(TSI32 a_iIndex, TSF32 a_fValue) { AccessElement(a_iIndex) = a_fValue; }

    // Views the row in place as a bCVector, without a copy, so writes through the reference change
    // the matrix. This needs bCVector to be exactly three consecutive floats; an extra member
    // there would make the rows overlap.
    bCVector &       AccessRow(TSI32 a_iRow) { return *reinterpret_cast<bCVector *>(m_fElements[a_iRow]); }
    bCVector &       AccessXAxis() { return AccessRow(0); }
    bCVector &       AccessYAxis() { return AccessRow(1); }
    bCVector &       AccessZAxis() { return AccessRow(2); }
    bCVector &       operator()(TSI32 a_iRow) { return AccessRow(a_iRow); }
    // The reference stays tied to the matrix: it shows later changes and must not outlive it. Use
    // the overload with an output vector to keep a snapshot.
    bCVector const & GetRow(TSI32 a_iRow) const { return *reinterpret_cast<bCVector const *>(m_fElements[a_iRow]); }
    bCVector const & GetXAxis() const { return GetRow(0); }
    bCVector const & GetYAxis() const { return GetRow(1); }
    bCVector const & GetZAxis() const { return GetRow(2); }
    bCVector const & operator()(TSI32 a_iRow) const { return GetRow(a_iRow); }
    void             GetRow(TSI32 a_iRow, bCVector & a_vecOut) const { a_vecOut = GetRow(a_iRow); }
    void             GetXAxis(bCVector & a_vecOut) const { a_vecOut = GetRow(0); }
    void             GetYAxis(bCVector & a_vecOut) const { a_vecOut = GetRow(1); }
    void             GetZAxis(bCVector & a_vecOut) const { a_vecOut = GetRow(2); }
    void             GetRow(TSI32 a_iRow, TSF32 * a_pOut) const;
    void             GetColumn(TSI32 a_iColumn, bCVector & a_vecOut) const { a_vecOut = GetColumn(a_iColumn); }
    void             GetColumn(TSI32 a_iColumn, TSF32 * a_pOut) const;
    // Returned by value because the elements of a column lie three floats apart, so no bCVector
    // can overlay them as it does a row.
    bCVector         GetColumn(TSI32 a_iColumn) const;
    void             SetRow(TSI32 a_iRow, bCVector const & a_vecSource) { AccessRow(a_iRow) = a_vecSource; }
    void             SetRow(TSI32 a_iRow, TSF32 const * a_pSource);
    // Replaces this one row and leaves the other two as they are, so the axes may no longer be
    // perpendicular. Call Orthonormalize afterwards if a rotation is needed.
    void             ModifyXAxis(bCVector const & a_vecSource) { SetRow(0, a_vecSource); }
    void             ModifyYAxis(bCVector const & a_vecSource) { SetRow(1, a_vecSource); }
    void             ModifyZAxis(bCVector const & a_vecSource) { SetRow(2, a_vecSource); }

    // Element-wise arithmetic; division multiplies by the single-precision
    // reciprocal.
    void        Negate();
    void        Add(bCMatrix3 const & a_matOther);
    void        Sub(bCMatrix3 const & a_matOther);
    void        Multiply(TSF32 a_fFactor);
    // The divisor is not tested. Under IEEE rules a zero gives an infinite reciprocal, which turns
    // zero elements into NaN and the others into infinities.
    void        Divide(TSF32 a_fDivisor) { Multiply(1.0f / a_fDivisor); }
    void        GetNegated(bCMatrix3 & a_matOut) const;
    bCMatrix3   GetNegated() const;
    void        GetSum(bCMatrix3 & a_matOut, bCMatrix3 const & a_matOther) const;
    bCMatrix3   GetSum(bCMatrix3 const & a_matOther) const;
    void        GetDifference(bCMatrix3 & a_matOut, bCMatrix3 const & a_matOther) const;
    bCMatrix3   GetDifference(bCMatrix3 const & a_matOther) const;
    void        GetProduct(bCMatrix3 & a_matOut, TSF32 a_fFactor) const;
    bCMatrix3   GetProduct(TSF32 a_fFactor) const;
    void        GetQuotient(bCMatrix3 & a_matOut, TSF32 a_fDivisor) const;
    bCMatrix3   GetQuotient(TSF32 a_fDivisor) const;
    bCMatrix3   operator-() const { return GetNegated(); }
    bCMatrix3   operator+(bCMatrix3 const & a_matOther) const { return GetSum(a_matOther); }
    bCMatrix3   operator-(bCMatrix3 const & a_matOther) const { return GetDifference(a_matOther); }
    bCMatrix3   operator*(TSF32 a_fFactor) const { return GetProduct(a_fFactor); }
    bCMatrix3   operator/(TSF32 a_fDivisor) const { return GetQuotient(a_fDivisor); }
    bCMatrix3 & operator+=(bCMatrix3 const & a_matOther)
    {
        Add(a_matOther);
        return *this;
    }
    bCMatrix3 & operator-=(bCMatrix3 const & a_matOther)
    {
        Sub(a_matOther);
        return *this;
    }
    bCMatrix3 & operator*=(TSF32 a_fFactor)
    {
        Multiply(a_fFactor);
        return *this;
    }
    bCMatrix3 & operator/=(TSF32 a_fDivisor)
    {
        Divide(a_fDivisor);
        return *this;
    }

    TSBool IsEqual(bCMatrix3 const & a_matOther) const;
    TSBool operator==(bCMatrix3 const & a_matOther) const { return IsEqual(a_matOther); }
    TSBool operator!=(bCMatrix3 const & a_matOther) const { return !IsEqual(a_matOther); }
    TSBool IsIdentity() const;

    // Products; any operand may be this matrix.
    void      SetToProduct(bCMatrix3 const & a_matA, bCMatrix3 const & a_matB);
    // Gives B·this, so a point meets B first and this matrix second. With this = diag(2, 1, 1) and
    // B turning X into Y, the point (1, 0, 0) becomes (0, 1, 0); ReverseMultiply gives this·B and
    // (0, 2, 0).
    void      Multiply(bCMatrix3 const & a_matB) { SetToProduct(*this, a_matB); }
    void      ReverseMultiply(bCMatrix3 const & a_matB) { SetToProduct(a_matB, *this); }
    void      GetProduct(bCMatrix3 & a_matOut, bCMatrix3 const & a_matB) const { a_matOut.SetToProduct(*this, a_matB); }
    bCMatrix3 GetProduct(bCMatrix3 const & a_matB) const;
    // The counterpart of ReverseMultiply with a separate result: a_matOut becomes this·B.
    void      GetProductPrefix(bCMatrix3 & a_matOut, bCMatrix3 const & a_matB) const
    {
        a_matOut.SetToProduct(a_matB, *this);
    }
    bCMatrix3   GetProductPrefix(bCMatrix3 const & a_matB) const;
    bCMatrix3 & operator*=(bCMatrix3 const & a_matB)
    {
        Multiply(a_matB);
        return *this;
    }
    bCMatrix3 operator*(bCMatrix3 const & a_matB) const { return GetProduct(a_matB); }
    bCVector  operator*(bCVector const & a_vecPoint) const;

    // Rotate*: this := this·R; RotateLocal*: this := R·this.
    void        Rotate(bCQuaternion const & a_quatRotation);
    // The new rotation acts after what the matrix already does, so each axis row is itself turned
    // by R, about the fixed outer axes.
    void        Rotate(bCEulerAngles const & a_eaRotation);
    void        Rotate(bCAxisAngle const & a_aaRotation);
    void        RotateAxisX(TSF32 a_fAngle);
    void        RotateAxisY(TSF32 a_fAngle);
    void        RotateAxisZ(TSF32 a_fAngle);
    // The new rotation acts before what the matrix already does, so the turn is about the matrix's
    // own axes.
    void        RotateLocal(bCQuaternion const & a_quatRotation);
    void        RotateLocal(bCEulerAngles const & a_eaRotation);
    void        RotateLocal(bCAxisAngle const & a_aaRotation);
    void        RotateLocalAxisX(TSF32 a_fAngle);
    void        RotateLocalAxisY(TSF32 a_fAngle);
    void        RotateLocalAxisZ(TSF32 a_fAngle);
    // Goes through Rotate and gives this·R, whereas *= with a matrix gives B·this. Replacing the
    // quaternion by the equal bCMatrix3 therefore swaps the order of the two factors.
    bCMatrix3 & operator*=(bCQuaternion const & a_quatRotation)
    {
        Rotate(a_quatRotation);
        return *this;
    }
    bCMatrix3 & operator*=(bCEulerAngles const & a_eaRotation)
    {
        Rotate(a_eaRotation);
        return *this;
    }
    bCMatrix3 & operator*=(bCAxisAngle const & a_aaRotation)
    {
        Rotate(a_aaRotation);
        return *this;
    }
    void      GetRotated(bCMatrix3 & a_matOut, bCQuaternion const & a_quatRotation) const;
    void      GetRotated(bCMatrix3 & a_matOut, bCEulerAngles const & a_eaRotation) const;
    void      GetRotated(bCMatrix3 & a_matOut, bCAxisAngle const & a_aaRotation) const;
    bCMatrix3 GetRotated(bCQuaternion const & a_quatRotation) const;
    bCMatrix3 GetRotated(bCEulerAngles const & a_eaRotation) const;
    bCMatrix3 GetRotated(bCAxisAngle const & a_aaRotation) const;
    bCMatrix3 operator*(bCQuaternion const & a_quatRotation) const { return GetRotated(a_quatRotation); }
    bCMatrix3 operator*(bCEulerAngles const & a_eaRotation) const { return GetRotated(a_eaRotation); }
    bCMatrix3 operator*(bCAxisAngle const & a_aaRotation) const { return GetRotated(a_aaRotation); }
    void      GetRotatedAxisX(bCMatrix3 & a_matOut, TSF32 a_fAngle) const;
    void      GetRotatedAxisY(bCMatrix3 & a_matOut, TSF32 a_fAngle) const;
    void      GetRotatedAxisZ(bCMatrix3 & a_matOut, TSF32 a_fAngle) const;
    bCMatrix3 GetRotatedAxisX(TSF32 a_fAngle) const;
    bCMatrix3 GetRotatedAxisY(TSF32 a_fAngle) const;
    bCMatrix3 GetRotatedAxisZ(TSF32 a_fAngle) const;
    void      GetRotatedLocal(bCMatrix3 & a_matOut, bCQuaternion const & a_quatRotation) const;
    void      GetRotatedLocal(bCMatrix3 & a_matOut, bCEulerAngles const & a_eaRotation) const;
    void      GetRotatedLocal(bCMatrix3 & a_matOut, bCAxisAngle const & a_aaRotation) const;
    bCMatrix3 GetRotatedLocal(bCQuaternion const & a_quatRotation) const;
    bCMatrix3 GetRotatedLocal(bCEulerAngles const & a_eaRotation) const;
    bCMatrix3 GetRotatedLocal(bCAxisAngle const & a_aaRotation) const;
    void      GetRotatedLocalAxisX(bCMatrix3 & a_matOut, TSF32 a_fAngle) const;
    void      GetRotatedLocalAxisY(bCMatrix3 & a_matOut, TSF32 a_fAngle) const;
    void      GetRotatedLocalAxisZ(bCMatrix3 & a_matOut, TSF32 a_fAngle) const;
    bCMatrix3 GetRotatedLocalAxisX(TSF32 a_fAngle) const;
    bCMatrix3 GetRotatedLocalAxisY(TSF32 a_fAngle) const;
    bCMatrix3 GetRotatedLocalAxisZ(TSF32 a_fAngle) const;
    // this := S·this: row i times the i-th factor.
    void Scale(TSF32 a_fFactor);
    // Axis lengths change but perpendicular axes stay perpendicular. Factors (2, 3, 4) multiply
    // the determinant by 24.
    void Scale(bCVector const & a_vecFactors);

    TSF32 GetDeterminant() const;
    // The 2x2 minor left after deleting a row and a column, without the sign.
    TSF32 GetDeterminantAdjoint(TSI32 a_iRow, TSI32 a_iColumn) const;
    // A determinant that compares equal to 0 gives the identity, silently.
    // a_matSource may be this matrix.
    void      SetToInverse(bCMatrix3 const & a_matSource);
    // Relies on SetToInverse accepting its own target as the source. Nothing is returned to report
    // a singular matrix, so a caller that must tell it from a true identity has to test the
    // determinant beforehand.
    void      Invert() { SetToInverse(*this); }
    void      GetInverted(bCMatrix3 & a_matOut) const { a_matOut.SetToInverse(*this); }
    bCMatrix3 GetInverted() const;
    bCMatrix3 operator~() const { return GetInverted(); }
    // The shared step in bNMatrixRows leaves Z alone, removes the Z part from Y and X, then the Y
    // part from X, without normalising. Z = (0, 0, 2) and Y = (0, 3, 1) give the factor 2 / 4 =
    // 0.5 and Y = (0, 3, 0). A zero Z or Y is skipped, which avoids dividing by zero.
    void      Orthogonalize();
    void      GetOrthogonalized(bCMatrix3 & a_matOut) const;
    bCMatrix3 GetOrthogonalized() const;
    // The shared step discards scale and ignores the incoming X, which it rebuilds as Y x Z. Both
    // diag(2, 3, 4) and the mirrored diag(-1, 1, 1) therefore end as the identity. A Z or Y whose
    // squared length is below 0.00001 is first replaced by its unit axis.
    void      Orthonormalize();
    void      GetOrthonormalized(bCMatrix3 & a_matOut) const;
    bCMatrix3 GetOrthonormalized() const;
    // The shared step puts the direction in Z and keeps the part of Y perpendicular to it. Y = (0,
    // 1, 0) and direction (0, 0.6, 0.8) leave (0, 0.64, -0.48), normalised to (0, 0.8, -0.6), and
    // X = (1, 0, 0). If Y is parallel to a unit direction, it starts again from (0, 0, 1), then
    // from (0, 1, 0).
    void      LookAt(bCVector const & a_vecDirection);
    void      LookAt(bCVector const & a_vecDirection, bCVector const & a_vecUp);

    void PrintDebug(bCString &) const {}

    // Stream form: 36 bytes, the nine elements row by row as little-endian IEEE singles, no tag or version. A stream
    // that ends early is marked failed and leaves this value unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    // The matrix stands on the left, the reverse of the standard streams: mat >> stream writes and
    // mat << stream reads.
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    // Row-major: element (r, c) lies 4 * (3 * r + c) bytes from the start, so row 2 begins at byte
    // 24. The flat index and the row views depend on this order.
    TSF32 m_fElements[3][3];
};

// Stops the build if a further data member or a virtual function enlarges the class.
static_assert(sizeof(bCMatrix3) == 36, "nine floats, no padding");

#endif
