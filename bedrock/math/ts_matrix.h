#ifndef TS_MATRIX_H_INCLUDED
#define TS_MATRIX_H_INCLUDED

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"

class bCIStream;
class bCOStream;
class bCMatrix3;
class bCQuaternion;
class bCEulerAngles;
class bCAxisAngle;
class bCMotion;
class bCString;

// A 4x4 single-precision transform, stored row by row and applied to row
// vectors: a point p becomes p·M. Rows 0, 1 and 2 are the X, Y and Z axes of
// the transformed frame, row 3 the translation; column 3 is the projective
// column, (0, 0, 0, 1) for an affine transform.
//
// Products: SetToProduct(A, B) gives B·A, so B is applied first, then A;
// Multiply(B) and operator*=(B) set this := B·this. Every stored element and
// every running sum of a product is rounded to single precision.
//
// The default constructor leaves the elements unset. Indices are not checked.
class BEDROCK_EXPORT bCMatrix
{
public:
    bCMatrix() = default;
    explicit bCMatrix(TSF32 const * a_pElements) { SetMatrix(a_pElements); }
    explicit bCMatrix(TSF32 const (*a_pRows)[4]) { SetMatrix(a_pRows); }
    explicit bCMatrix(bCVector4 const * a_pRows) { SetMatrix(a_pRows); }
    explicit bCMatrix(bCVector const * a_pRows) { SetMatrix(a_pRows); }
    explicit bCMatrix(TSF32 a_fValue) { SetMatrix(a_fValue); }
    bCMatrix(bCMatrix const &) = default;
    bCMatrix(bCEulerAngles const & a_eaRotation, bCVector const & a_vecTranslation);
    bCMatrix(bCQuaternion const & a_quatRotation, bCVector const & a_vecTranslation);
    // Starts from the identity, so the axes get length 1.
    bCMatrix(bCAxisAngle const & a_aaRotation, bCVector const & a_vecTranslation);
    ~bCMatrix() = default;

    bCMatrix & operator=(bCMatrix const &) = default;

    // Whole-matrix settings
    void SetMatrix(TSF32 const * a_pElements);
    void SetMatrix(TSF32 const (*a_pRows)[4]) { SetMatrix(&a_pRows[0][0]); }
    void SetMatrix(bCVector4 const * a_pRows);
    // Rows 0 to 3 from X axis, Y axis, Z axis and translation; column 3
    // becomes (0, 0, 0, 1).
    void SetMatrix(bCVector const * a_pRows);
    void SetMatrix(TSF32 a_fValue);
    void SetMatrix(bCMatrix const & a_matSource) { *this = a_matSource; }
    void SetMatrix(bCEulerAngles const & a_eaRotation, bCVector const & a_vecTranslation);
    void SetMatrix(bCQuaternion const & a_quatRotation, bCVector const & a_vecTranslation);
    // Keeps the current axis lengths (see ModifyRotation(bCAxisAngle)).
    void SetMatrix(bCAxisAngle const & a_aaRotation, bCVector const & a_vecTranslation);
    void SetMatrix(bCMotion const & a_Motion);
    // Scale, then rotate, then translate.
    void                    SetMatrix(bCVector const & a_vecTranslation, bCQuaternion const & a_quatRotation,
                                      bCVector const & a_vecScaling);
    void                    SetMatrix(bCVector const & a_vecTranslation, bCEulerAngles const & a_eaRotation,
                                      bCVector const & a_vecScaling);
    void                    Clear() { SetMatrix(0.0f); }
    void                    SetIdentity();
    static void             GetIdentity(bCMatrix & a_matOut) { a_matOut.SetIdentity(); }
    static bCMatrix const & GetIdentity();
    static bCMatrix const & GetZero();
    void                    SetIdentityRotation();
    void                    ClearRotation();
    void                    TransposeRotation();
    void                    Transpose();
    void                    SetToTranslation(bCVector const & a_vecTranslation);
    void                    SetToScaling(TSF32 a_fFactor);
    void                    SetToScaling(bCVector const & a_vecFactors);
    void                    SetToRotation(bCQuaternion const & a_quatRotation);
    void                    SetToRotation(bCEulerAngles const & a_eaRotation);
    // Turns the opposite way from the other rotation members (see bCAxisAngle).
    void SetToRotation(bCAxisAngle const & a_aaRotation);
    void SetToRotationAxisX(TSF32 a_fAngle);
    void SetToRotationAxisY(TSF32 a_fAngle);
    void SetToRotationAxisZ(TSF32 a_fAngle);
    // u·M equals v × u for every u.
    void SetToCrossProduct(bCVector const & a_vecSource);

    // Element, row and column access
    TSF32 & AccessElement(TSI32 a_iRow, TSI32 a_iColumn) { return m_fElements[a_iRow][a_iColumn]; }
    TSF32 & AccessElement(TSI32 a_iIndex) { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32 & operator()(TSI32 a_iRow, TSI32 a_iColumn) { return m_fElements[a_iRow][a_iColumn]; }
    TSF32 & operator[](TSI32 a_iIndex) { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32   GetElement(TSI32 a_iRow, TSI32 a_iColumn) const { return m_fElements[a_iRow][a_iColumn]; }
    TSF32   GetElement(TSI32 a_iIndex) const { return (&m_fElements[0][0])[a_iIndex]; }
    TSF32   operator()(TSI32 a_iRow, TSI32 a_iColumn) const { return m_fElements[a_iRow][a_iColumn]; }
    TSF32   operator[](TSI32 a_iIndex) const { return (&m_fElements[0][0])[a_iIndex]; }
    void    GetElement(TSI32 a_iRow, TSI32 a_iColumn, TSF32 & a_fOut) const { a_fOut = m_fElements[a_iRow][a_iColumn]; }
    void    GetElement(TSI32 a_iIndex, TSF32 & a_fOut) const { a_fOut = GetElement(a_iIndex); }
    void    SetElement(TSI32 a_iRow, TSI32 a_iColumn, TSF32 a_fValue) { m_fElements[a_iRow][a_iColumn] = a_fValue; }
    void    SetElement(TSI32 a_iIndex, TSF32 a_fValue) { AccessElement(a_iIndex) = a_fValue; }

    bCVector &        AccessXAxis() { return AccessRow(0); }
    bCVector &        AccessYAxis() { return AccessRow(1); }
    bCVector &        AccessZAxis() { return AccessRow(2); }
    bCVector &        AccessTranslation() { return AccessRow(3); }
    bCVector4 &       AccessXAxis4() { return AccessRow4(0); }
    bCVector4 &       AccessYAxis4() { return AccessRow4(1); }
    bCVector4 &       AccessZAxis4() { return AccessRow4(2); }
    bCVector4 &       AccessTranslation4() { return AccessRow4(3); }
    bCVector const &  GetXAxis() const { return GetRow(0); }
    bCVector const &  GetYAxis() const { return GetRow(1); }
    bCVector const &  GetZAxis() const { return GetRow(2); }
    bCVector const &  GetTranslation() const { return GetRow(3); }
    bCVector4 const & GetXAxis4() const { return GetRow4(0); }
    bCVector4 const & GetYAxis4() const { return GetRow4(1); }
    bCVector4 const & GetZAxis4() const { return GetRow4(2); }
    bCVector4 const & GetTranslation4() const { return GetRow4(3); }
    void              GetXAxis(bCVector & a_vecOut) const { a_vecOut = GetRow(0); }
    void              GetYAxis(bCVector & a_vecOut) const { a_vecOut = GetRow(1); }
    void              GetZAxis(bCVector & a_vecOut) const { a_vecOut = GetRow(2); }
    void              GetTranslation(bCVector & a_vecOut) const { a_vecOut = GetRow(3); }
    void              GetXAxis(bCVector4 & a_vecOut) const { a_vecOut = GetRow4(0); }
    void              GetYAxis(bCVector4 & a_vecOut) const { a_vecOut = GetRow4(1); }
    void              GetZAxis(bCVector4 & a_vecOut) const { a_vecOut = GetRow4(2); }
    void              GetTranslation(bCVector4 & a_vecOut) const { a_vecOut = GetRow4(3); }
    bCVector &        operator()(TSI32 a_iRow) { return AccessRow(a_iRow); }
    bCVector const &  operator()(TSI32 a_iRow) const { return GetRow(a_iRow); }
    void              GetRow(TSI32 a_iRow, TSF32 * a_pOut) const;
    void              GetColumn(TSI32 a_iColumn, bCVector & a_vecOut) const;
    bCVector          GetColumn(TSI32 a_iColumn) const;
    void              GetColumn(TSI32 a_iColumn, bCVector4 & a_vecOut) const;
    void              GetColumn(TSI32 a_iColumn, TSF32 * a_pOut) const;
    bCVector4         GetColumn4(TSI32 a_iColumn) const;
    void              SetRow(TSI32 a_iRow, bCVector const & a_vecSource) { AccessRow(a_iRow) = a_vecSource; }
    void              SetRow(TSI32 a_iRow, bCVector4 const & a_vecSource) { AccessRow4(a_iRow) = a_vecSource; }
    void              SetRow(TSI32 a_iRow, TSF32 const * a_pSource);
    void              ModifyXAxis(bCVector const & a_vecSource) { SetRow(0, a_vecSource); }
    void              ModifyYAxis(bCVector const & a_vecSource) { SetRow(1, a_vecSource); }
    void              ModifyZAxis(bCVector const & a_vecSource) { SetRow(2, a_vecSource); }
    void              ModifyXAxis(bCVector4 const & a_vecSource) { SetRow(0, a_vecSource); }
    void              ModifyYAxis(bCVector4 const & a_vecSource) { SetRow(1, a_vecSource); }
    void              ModifyZAxis(bCVector4 const & a_vecSource) { SetRow(2, a_vecSource); }
    void              SetXAxis(bCVector const & a_vecSource) { SetRow(0, a_vecSource); }
    void              SetYAxis(bCVector const & a_vecSource) { SetRow(1, a_vecSource); }
    void              SetZAxis(bCVector const & a_vecSource) { SetRow(2, a_vecSource); }
    void              SetXAxis(bCVector4 const & a_vecSource) { SetRow(0, a_vecSource); }
    void              SetYAxis(bCVector4 const & a_vecSource) { SetRow(1, a_vecSource); }
    void              SetZAxis(bCVector4 const & a_vecSource) { SetRow(2, a_vecSource); }
    void              ModifyTranslation(bCVector const & a_vecSource) { SetRow(3, a_vecSource); }
    void              ModifyRotation(bCMatrix3 const & a_matRotation);

    // Element-wise arithmetic. Division multiplies by the single-precision
    // reciprocal; a divisor of 0 gives infinities and NaNs.
    void       Negate();
    void       Add(bCMatrix const & a_matOther);
    void       Sub(bCMatrix const & a_matOther);
    void       Multiply(TSF32 a_fFactor);
    void       Divide(TSF32 a_fDivisor) { Multiply(1.0f / a_fDivisor); }
    void       GetNegated(bCMatrix & a_matOut) const;
    bCMatrix   GetNegated() const;
    void       GetSum(bCMatrix & a_matOut, bCMatrix const & a_matOther) const;
    bCMatrix   GetSum(bCMatrix const & a_matOther) const;
    void       GetDifference(bCMatrix & a_matOut, bCMatrix const & a_matOther) const;
    bCMatrix   GetDifference(bCMatrix const & a_matOther) const;
    void       GetProduct(bCMatrix & a_matOut, TSF32 a_fFactor) const;
    bCMatrix   GetProduct(TSF32 a_fFactor) const;
    void       GetQuotient(bCMatrix & a_matOut, TSF32 a_fDivisor) const;
    bCMatrix   GetQuotient(TSF32 a_fDivisor) const;
    bCMatrix   operator-() const { return GetNegated(); }
    bCMatrix   operator+(bCMatrix const & a_matOther) const { return GetSum(a_matOther); }
    bCMatrix   operator-(bCMatrix const & a_matOther) const { return GetDifference(a_matOther); }
    bCMatrix   operator*(TSF32 a_fFactor) const { return GetProduct(a_fFactor); }
    bCMatrix   operator/(TSF32 a_fDivisor) const { return GetQuotient(a_fDivisor); }
    bCMatrix & operator+=(bCMatrix const & a_matOther)
    {
        Add(a_matOther);
        return *this;
    }
    bCMatrix & operator-=(bCMatrix const & a_matOther)
    {
        Sub(a_matOther);
        return *this;
    }
    bCMatrix & operator*=(TSF32 a_fFactor)
    {
        Multiply(a_fFactor);
        return *this;
    }
    bCMatrix & operator/=(TSF32 a_fDivisor)
    {
        Divide(a_fDivisor);
        return *this;
    }

    // Exact comparison; a NaN element is never equal, not even to itself.
    TSBool IsEqual(bCMatrix const & a_matOther) const;
    TSBool operator==(bCMatrix const & a_matOther) const { return IsEqual(a_matOther); }
    TSBool operator!=(bCMatrix const & a_matOther) const { return !IsEqual(a_matOther); }
    TSBool IsIdentity() const { return IsEqual(GetIdentity()); }

    // Products. Any operand may be this matrix.
    void     SetToProduct(bCMatrix const & a_matA, bCMatrix const & a_matB);
    void     Multiply(bCMatrix const & a_matB) { SetToProduct(*this, a_matB); }
    void     ReverseMultiply(bCMatrix const & a_matB) { SetToProduct(a_matB, *this); }
    void     GetProduct(bCMatrix & a_matOut, bCMatrix const & a_matB) const { a_matOut.SetToProduct(*this, a_matB); }
    bCMatrix GetProduct(bCMatrix const & a_matB) const;
    void GetProductPrefix(bCMatrix & a_matOut, bCMatrix const & a_matB) const { a_matOut.SetToProduct(a_matB, *this); }
    bCMatrix   GetProductPrefix(bCMatrix const & a_matB) const;
    bCMatrix & operator*=(bCMatrix const & a_matB)
    {
        Multiply(a_matB);
        return *this;
    }
    bCMatrix operator*(bCMatrix const & a_matB) const { return GetProduct(a_matB); }
    // The point transformed by this matrix, with the homogeneous divide of an
    // excentric matrix.
    bCVector operator*(bCVector const & a_vecPoint) const;

    // Rotate*: this := this·R, the rotation follows the existing transform
    // about the parent origin, so the translation turns too.
    // RotateLocal*: this := R·this, the rotation acts in the matrix's own
    // frame and the translation stays.
    void       Rotate(bCQuaternion const & a_quatRotation);
    void       Rotate(bCEulerAngles const & a_eaRotation);
    void       Rotate(bCAxisAngle const & a_aaRotation);
    void       RotateAxisX(TSF32 a_fAngle);
    void       RotateAxisY(TSF32 a_fAngle);
    void       RotateAxisZ(TSF32 a_fAngle);
    void       RotateLocal(bCQuaternion const & a_quatRotation);
    void       RotateLocal(bCEulerAngles const & a_eaRotation);
    void       RotateLocal(bCAxisAngle const & a_aaRotation);
    void       RotateLocalAxisX(TSF32 a_fAngle);
    void       RotateLocalAxisY(TSF32 a_fAngle);
    void       RotateLocalAxisZ(TSF32 a_fAngle);
    bCMatrix & operator*=(bCQuaternion const & a_quatRotation)
    {
        Rotate(a_quatRotation);
        return *this;
    }
    bCMatrix & operator*=(bCEulerAngles const & a_eaRotation)
    {
        Rotate(a_eaRotation);
        return *this;
    }
    bCMatrix & operator*=(bCAxisAngle const & a_aaRotation)
    {
        Rotate(a_aaRotation);
        return *this;
    }
    void     GetRotated(bCMatrix & a_matOut, bCQuaternion const & a_quatRotation) const;
    void     GetRotated(bCMatrix & a_matOut, bCEulerAngles const & a_eaRotation) const;
    void     GetRotated(bCMatrix & a_matOut, bCAxisAngle const & a_aaRotation) const;
    bCMatrix GetRotated(bCQuaternion const & a_quatRotation) const;
    bCMatrix GetRotated(bCEulerAngles const & a_eaRotation) const;
    bCMatrix GetRotated(bCAxisAngle const & a_aaRotation) const;
    bCMatrix operator*(bCQuaternion const & a_quatRotation) const { return GetRotated(a_quatRotation); }
    bCMatrix operator*(bCEulerAngles const & a_eaRotation) const { return GetRotated(a_eaRotation); }
    bCMatrix operator*(bCAxisAngle const & a_aaRotation) const { return GetRotated(a_aaRotation); }
    void     GetRotatedByAxisX(bCMatrix & a_matOut, TSF32 a_fAngle) const;
    void     GetRotatedByAxisY(bCMatrix & a_matOut, TSF32 a_fAngle) const;
    void     GetRotatedByAxisZ(bCMatrix & a_matOut, TSF32 a_fAngle) const;
    bCMatrix GetRotatedByAxisX(TSF32 a_fAngle) const;
    bCMatrix GetRotatedByAxisY(TSF32 a_fAngle) const;
    bCMatrix GetRotatedByAxisZ(TSF32 a_fAngle) const;
    void     GetRotatedLocal(bCMatrix & a_matOut, bCQuaternion const & a_quatRotation) const;
    void     GetRotatedLocal(bCMatrix & a_matOut, bCEulerAngles const & a_eaRotation) const;
    void     GetRotatedLocal(bCMatrix & a_matOut, bCAxisAngle const & a_aaRotation) const;
    bCMatrix GetRotatedLocal(bCQuaternion const & a_quatRotation) const;
    bCMatrix GetRotatedLocal(bCEulerAngles const & a_eaRotation) const;
    bCMatrix GetRotatedLocal(bCAxisAngle const & a_aaRotation) const;
    void     GetRotatedByLocalAxisX(bCMatrix & a_matOut, TSF32 a_fAngle) const;
    void     GetRotatedByLocalAxisY(bCMatrix & a_matOut, TSF32 a_fAngle) const;
    void     GetRotatedByLocalAxisZ(bCMatrix & a_matOut, TSF32 a_fAngle) const;
    bCMatrix GetRotatedByLocalAxisX(TSF32 a_fAngle) const;
    bCMatrix GetRotatedByLocalAxisY(TSF32 a_fAngle) const;
    bCMatrix GetRotatedByLocalAxisZ(TSF32 a_fAngle) const;

    // Set the 3x3 part; row 3 and column 3 stay. The quaternion is used as
    // it is, without normalising.
    void ModifyRotation(bCQuaternion const & a_quatRotation);
    void ModifyRotation(bCEulerAngles const & a_eaRotation);
    // Keeps the current axis lengths. Turns the opposite way from the other
    // rotation members (see bCAxisAngle).
    void ModifyRotation(bCAxisAngle const & a_aaRotation);
    void ModifyRotationAxisX(TSF32 a_fAngle);
    void ModifyRotationAxisY(TSF32 a_fAngle);
    void ModifyRotationAxisZ(TSF32 a_fAngle);
    // this := S·this: rows 0 to 2 (all four elements) times the factors.
    void Scale(TSF32 a_fFactor);
    void Scale(bCVector const & a_vecFactors);
    // Every axis keeps its direction and gets the given length; a zero axis
    // gives non-finite elements in its row.
    void ModifyScaling(TSF32 a_fLength);
    void ModifyScaling(bCVector const & a_vecLengths);

    // Determinants; every partial result is a single-precision float.
    TSF32 GetDeterminant() const;
    TSF32 GetDeterminantRotation() const;
    // The minor left after deleting a row and a column, without the sign.
    TSF32 GetDeterminantAdjoint(TSI32 a_iRow, TSI32 a_iColumn) const;
    // True when column 3 is not exactly (0, 0, 0, 1).
    TSBool IsExcentric() const;

    // The general inverse (adjugate over determinant). A determinant that
    // compares equal to 0 gives the identity, silently; a nearly singular
    // matrix is inverted normally.
    void     Invert();
    void     GetInverted(bCMatrix & a_matOut) const;
    bCMatrix GetInverted() const;
    bCMatrix operator~() const { return GetInverted(); }
    // The same inverse; vectors and volumes use it for their inverse
    // transforms.
    void     InvertExcentric() { Invert(); }
    void     GetInvertedExcentric(bCMatrix & a_matOut) const;
    bCMatrix GetInvertedExcentric() const;

    // Gram-Schmidt from the Z axis down; lengths are kept.
    void     Orthogonalize();
    void     GetOrthogonalized(bCMatrix & a_matOut) const;
    bCMatrix GetOrthogonalized() const;
    void     Orthonormalize();
    void     GetOrthonormalized(bCMatrix & a_matOut) const;
    bCMatrix GetOrthonormalized() const;
    // Z := a_vecDirection (not normalised), Y rebuilt perpendicular to it
    // from the previous Y (falling back to (0, 0, 1), then (0, 1, 0)) and
    // X := Y × Z. A zero direction gives NaNs.
    void LookAt(bCVector const & a_vecDirection);
    // The up vector replaces the Y axis first unless it is (nearly) zero.
    void LookAt(bCVector const & a_vecDirection, bCVector const & a_vecUp);

    // Axis lengths, and a copy whose axes are divided by them.
    bCVector  GetPureScaling() const;
    bCMatrix  GetPureRotation() const;
    void      GetRotation(bCMatrix & a_matOut) const;
    bCMatrix  GetRotation() const;
    void      GetRotation(bCMatrix3 & a_matOut) const;
    bCMatrix3 GetRotation3() const;
    TSBool    IsOrthogonal() const;
    TSBool    IsOrthonormal() const;
    // All elements finite, and the axes orthogonal.
    TSBool IsValid() const;

    void PrintDebug(bCString &) const {}

    // Stream form: 64 bytes, the sixteen elements row by row as little-endian IEEE singles, no tag or version. A
    // stream that ends early is marked failed and leaves this value unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

protected:
    void              ValidateReserved();
    bCVector &        AccessRow(TSI32 a_iRow) { return *reinterpret_cast<bCVector *>(m_fElements[a_iRow]); }
    bCVector4 &       AccessRow4(TSI32 a_iRow) { return *reinterpret_cast<bCVector4 *>(m_fElements[a_iRow]); }
    bCVector const &  GetRow(TSI32 a_iRow) const { return *reinterpret_cast<bCVector const *>(m_fElements[a_iRow]); }
    bCVector4 const & GetRow4(TSI32 a_iRow) const { return *reinterpret_cast<bCVector4 const *>(m_fElements[a_iRow]); }
    void              GetRow(TSI32 a_iRow, bCVector & a_vecOut) const { a_vecOut = GetRow(a_iRow); }
    void              GetRow(TSI32 a_iRow, bCVector4 & a_vecOut) const { a_vecOut = GetRow4(a_iRow); }

private:
    TSF32 m_fElements[4][4];
};

static_assert(sizeof(bCMatrix) == 64, "sixteen floats, no padding");

#endif
