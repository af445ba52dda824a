/*
 * Builds, multiplies, rotates, scales, decomposes, tests and streams 4x4 float matrices, stored
 * row after row. Rows 0 to 2 hold rotation and scale, and column 3 is reserved as 0, 0, 0, 1.
 * SetToRotation, SetToScaling and SetToTranslation start from the identity, while the Modify
 * methods replace one part of the matrix in place. Products are formed as B times A, and the order
 * of the operands decides whether a rotation acts on the whole transform or on its local axes.
 * Element-wise arithmetic also changes the reserved column, so its result need not be a transform
 * until ValidateReserved has run.
 */
#include "bedrock/math/ts_matrix.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_rawblock.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_matrixrows.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"

namespace
{
    bCMatrix MakeIdentity()
    {
        bCMatrix matResult;
        matResult.SetIdentity();
        return matResult;
    }

    // The products below go through this one routine so that every caller gets
    // the same rounding: each element starts from 0 and adds B[r][k]·A[k][c] for
    // k = 0..3, the running sum stored as a float after each step.
    // The elements are read from copies of the two matrices: the product
    // runs many times a frame, and a call for each of its 128 reads cost
    // more than the arithmetic in an unoptimised or instrumented build. A
    // matrix is its sixteen elements, row after row.
    static_assert(sizeof(bCMatrix) == sizeof(TSF32[4][4]) && std::is_standard_layout_v<bCMatrix> &&
                      std::is_trivially_copyable_v<bCMatrix>,
                  "a matrix is its elements alone");
    // Computes B times A, the second argument on the left. Both operands are copied before the
    // first write, so a_arrOut is filled from unchanging input.
    void Product(TSF32 (&a_arrOut)[4][4], bCMatrix const & a_matA, bCMatrix const & a_matB)
    {
        TSF32 arrA[4][4];
        TSF32 arrB[4][4];
        std::memcpy(arrA, &a_matA, sizeof(arrA));
        std::memcpy(arrB, &a_matB, sizeof(arrB));
        for (TSI32 r = 0; r < 4; ++r)
        {
            for (TSI32 c = 0; c < 4; ++c)
            {
                // The start at 0 is visible in the result: 0.0 + -0.0 is +0.0, so a sum begun with
                // the first product instead could differ in the sign of a zero.
                TSF32 fSum = 0.0f;
                for (TSI32 k = 0; k < 4; ++k)
                    fSum = fSum + arrB[r][k] * arrA[k][c];
                a_arrOut[r][c] = fSum;
            }
        }
    }
} // namespace

bCMatrix::bCMatrix(bCEulerAngles const & a_eaRotation, bCVector const & a_vecTranslation)
{
    SetMatrix(a_eaRotation, a_vecTranslation);
}

bCMatrix::bCMatrix(bCQuaternion const & a_quatRotation, bCVector const & a_vecTranslation)
{
    SetMatrix(a_quatRotation, a_vecTranslation);
}

bCMatrix::bCMatrix(bCAxisAngle const & a_aaRotation, bCVector const & a_vecTranslation)
{
    // The axis-angle ModifyRotation keeps the row lengths it finds as scale. The identity makes
    // them 1; the other two constructors need no such start because their rotations overwrite the
    // 3x3 part outright.
    SetIdentity();
    SetMatrix(a_aaRotation, a_vecTranslation);
}

// Expects sixteen floats, row after row, that do not overlap this matrix. Column 3 is taken as
// given, not reset.
void bCMatrix::SetMatrix(TSF32 const * a_pElements)
{
    std::memcpy(m_fElements, a_pElements, sizeof(m_fElements));
}

void bCMatrix::SetMatrix(bCVector4 const * a_pRows)
{
    for (TSI32 r = 0; r < 4; ++r)
        AccessRow4(r) = a_pRows[r];
}

// Expects four vectors, the last one for row 3. They have three components each, so column 3 is
// filled in afterwards.
void bCMatrix::SetMatrix(bCVector const * a_pRows)
{
    for (TSI32 r = 0; r < 4; ++r)
        AccessRow(r) = a_pRows[r];
    ValidateReserved();
}

// Fills the reserved column too: a value of 0 gives the zero matrix, with 0 at [3][3] as well.
void bCMatrix::SetMatrix(TSF32 a_fValue)
{
    for (auto & arrRow : m_fElements)
        for (TSF32 & fElement : arrRow)
            fElement = a_fValue;
}

// Nine rotation elements, the translation and the four reserved ones are all replaced, so nothing
// of the earlier contents survives, scale included.
void bCMatrix::SetMatrix(bCEulerAngles const & a_eaRotation, bCVector const & a_vecTranslation)
{
    ModifyRotation(a_eaRotation);
    ModifyTranslation(a_vecTranslation);
    ValidateReserved();
}

void bCMatrix::SetMatrix(bCQuaternion const & a_quatRotation, bCVector const & a_vecTranslation)
{
    ModifyRotation(a_quatRotation);
    ModifyTranslation(a_vecTranslation);
    ValidateReserved();
}

// Unlike the Euler and quaternion forms this keeps the existing scale: if rows 0 to 2 had length 2
// before, they have length 2 afterwards.
void bCMatrix::SetMatrix(bCAxisAngle const & a_aaRotation, bCVector const & a_vecTranslation)
{
    ModifyRotation(a_aaRotation);
    ModifyTranslation(a_vecTranslation);
    ValidateReserved();
}

void bCMatrix::SetMatrix(bCMotion const & a_Motion)
{
    SetMatrix(a_Motion.GetRotation(), a_Motion.GetPosition());
}

namespace
{
    // Scales by row, which means along the object's own axes before the rotation. With scaling
    // (2,1,1) and a quarter turn about Z, row 0 goes from (0,1,0) to (0,2,0). The loops stop at
    // row 2, so the translation is not scaled.
    template <typename ROTATION>
    void SetScaledTransform(bCMatrix & a_matTarget, bCVector const & a_vecTranslation, ROTATION const & a_Rotation,
                            bCVector const & a_vecScaling)
    {
        a_matTarget.SetToTranslation(a_vecTranslation);
        a_matTarget.ModifyRotation(a_Rotation);
        for (TSI32 r = 0; r < 3; ++r)
            for (TSI32 c = 0; c < 3; ++c)
                a_matTarget.AccessElement(r, c) *= a_vecScaling[r];
        for (TSI32 r = 0; r < 3; ++r)
            a_matTarget.AccessElement(r, 3) = 0.0f;
        a_matTarget.AccessElement(3, 3) = 1.0f;
    }
} // namespace

void bCMatrix::SetMatrix(bCVector const & a_vecTranslation, bCQuaternion const & a_quatRotation,
                         bCVector const & a_vecScaling)
{
    SetScaledTransform(*this, a_vecTranslation, a_quatRotation, a_vecScaling);
}

void bCMatrix::SetMatrix(bCVector const & a_vecTranslation, bCEulerAngles const & a_eaRotation,
                         bCVector const & a_vecScaling)
{
    SetScaledTransform(*this, a_vecTranslation, a_eaRotation, a_vecScaling);
}

void bCMatrix::SetIdentity()
{
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            m_fElements[r][c] = (r == c) ? 1.0f : 0.0f;
}

// Built on the first call and shared from then on; the reference stays good until static objects
// are destroyed at exit.
bCMatrix const & bCMatrix::GetIdentity()
{
    static bCMatrix const s_matIdentity = MakeIdentity();
    return s_matIdentity;
}

bCMatrix const & bCMatrix::GetZero()
{
    static bCMatrix const s_matZero(0.0f);
    return s_matZero;
}

// Resets the 3x3 part, rotation and scale together, and leaves row 3 and column 3 as they are.
void bCMatrix::SetIdentityRotation()
{
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] = (r == c) ? 1.0f : 0.0f;
}

void bCMatrix::ClearRotation()
{
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] = 0.0f;
}

void bCMatrix::TransposeRotation()
{
    // The inner loop starts at r + 1 so that each pair is exchanged once; running over the full
    // square would swap every pair back. For rows that are orthonormal the transposed 3x3 part is
    // the inverse rotation.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = r + 1; c < 3; ++c)
        {
            TSF32 const fTemp = m_fElements[r][c];
            m_fElements[r][c] = m_fElements[c][r];
            m_fElements[c][r] = fTemp;
        }
}

// Row 3 and column 3 change places as well, so a matrix with a translation no longer has 0, 0, 0,
// 1 in its reserved column.
void bCMatrix::Transpose()
{
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = r + 1; c < 4; ++c)
        {
            TSF32 const fTemp = m_fElements[r][c];
            m_fElements[r][c] = m_fElements[c][r];
            m_fElements[c][r] = fTemp;
        }
}

// Writes the reserved column without testing it; whatever stood there is lost.
void bCMatrix::ValidateReserved()
{
    m_fElements[0][3] = 0.0f;
    m_fElements[1][3] = 0.0f;
    m_fElements[2][3] = 0.0f;
    m_fElements[3][3] = 1.0f;
}

void bCMatrix::SetToTranslation(bCVector const & a_vecTranslation)
{
    SetIdentity();
    ModifyTranslation(a_vecTranslation);
}

// Element [3][3] stays 1, so this differs from Multiply applied to an identity, which would scale
// that element too.
void bCMatrix::SetToScaling(TSF32 a_fFactor)
{
    SetIdentity();
    m_fElements[0][0] = a_fFactor;
    m_fElements[1][1] = a_fFactor;
    m_fElements[2][2] = a_fFactor;
}

void bCMatrix::SetToScaling(bCVector const & a_vecFactors)
{
    SetIdentity();
    m_fElements[0][0] = a_vecFactors[0];
    m_fElements[1][1] = a_vecFactors[1];
    m_fElements[2][2] = a_vecFactors[2];
}

void bCMatrix::SetToRotation(bCQuaternion const & a_quatRotation)
{
    SetIdentity();
    ModifyRotation(a_quatRotation);
}

void bCMatrix::SetToRotation(bCEulerAngles const & a_eaRotation)
{
    SetIdentity();
    ModifyRotation(a_eaRotation);
}

void bCMatrix::SetToRotation(bCAxisAngle const & a_aaRotation)
{
    // Gives the axis-angle form row lengths of 1 to preserve, so the result is a rotation without
    // scale.
    SetIdentity();
    ModifyRotation(a_aaRotation);
}

void bCMatrix::SetToRotationAxisX(TSF32 a_fAngle)
{
    SetIdentity();
    ModifyRotationAxisX(a_fAngle);
}

void bCMatrix::SetToRotationAxisY(TSF32 a_fAngle)
{
    SetIdentity();
    ModifyRotationAxisY(a_fAngle);
}

void bCMatrix::SetToRotationAxisZ(TSF32 a_fAngle)
{
    SetIdentity();
    ModifyRotationAxisZ(a_fAngle);
}

// A row vector v times this matrix gives a_vecSource x v. For source (0,0,1), row 0 becomes
// (0,1,0), which is Z x X = Y. Clear has to come first because the diagonal, row 3 and column 3
// are not written here.
void bCMatrix::SetToCrossProduct(bCVector const & a_vecSource)
{
    Clear();
    m_fElements[0][1] = a_vecSource[2];
    m_fElements[0][2] = -a_vecSource[1];
    m_fElements[1][0] = -a_vecSource[2];
    m_fElements[1][2] = a_vecSource[0];
    m_fElements[2][0] = a_vecSource[1];
    m_fElements[2][1] = -a_vecSource[0];
}

// a_pOut must have room for four floats, and a_iRow must be 0 to 3; neither is checked.
void bCMatrix::GetRow(TSI32 a_iRow, TSF32 * a_pOut) const
{
    for (TSI32 c = 0; c < 4; ++c)
        a_pOut[c] = m_fElements[a_iRow][c];
}

// The three-component forms drop the element in row 3; GetColumn4 and the pointer form deliver it
// too.
void bCMatrix::GetColumn(TSI32 a_iColumn, bCVector & a_vecOut) const
{
    a_vecOut = bCVector(m_fElements[0][a_iColumn], m_fElements[1][a_iColumn], m_fElements[2][a_iColumn]);
}

bCVector bCMatrix::GetColumn(TSI32 a_iColumn) const
{
    return bCVector(m_fElements[0][a_iColumn], m_fElements[1][a_iColumn], m_fElements[2][a_iColumn]);
}

void bCMatrix::GetColumn(TSI32 a_iColumn, bCVector4 & a_vecOut) const
{
    a_vecOut = GetColumn4(a_iColumn);
}

void bCMatrix::GetColumn(TSI32 a_iColumn, TSF32 * a_pOut) const
{
    for (TSI32 r = 0; r < 4; ++r)
        a_pOut[r] = m_fElements[r][a_iColumn];
}

bCVector4 bCMatrix::GetColumn4(TSI32 a_iColumn) const
{
    return bCVector4(m_fElements[0][a_iColumn], m_fElements[1][a_iColumn], m_fElements[2][a_iColumn],
                     m_fElements[3][a_iColumn]);
}

void bCMatrix::SetRow(TSI32 a_iRow, TSF32 const * a_pSource)
{
    for (TSI32 c = 0; c < 4; ++c)
        m_fElements[a_iRow][c] = a_pSource[c];
}

// Copies the 3x3 part as it is, so any scale in a_matRotation replaces the scale held here.
void bCMatrix::ModifyRotation(bCMatrix3 const & a_matRotation)
{
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] = a_matRotation.GetElement(r, c);
}

// Element-wise arithmetic

void bCMatrix::Negate()
{
    for (auto & arrRow : m_fElements)
        for (TSF32 & fElement : arrRow)
            fElement = -fElement;
}

// Covers all sixteen elements: two transforms with 1 at [3][3] add up to 2 there, and Sub leaves
// 0.
void bCMatrix::Add(bCMatrix const & a_matOther)
{
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            m_fElements[r][c] += a_matOther.m_fElements[r][c];
}

void bCMatrix::Sub(bCMatrix const & a_matOther)
{
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            m_fElements[r][c] -= a_matOther.m_fElements[r][c];
}

// Scales row 3 and column 3 along with the rest. Scale is the variant that leaves row 3 alone.
void bCMatrix::Multiply(TSF32 a_fFactor)
{
    for (auto & arrRow : m_fElements)
        for (TSF32 & fElement : arrRow)
            fElement *= a_fFactor;
}

void bCMatrix::GetNegated(bCMatrix & a_matOut) const
{
    a_matOut = *this;
    a_matOut.Negate();
}

bCMatrix bCMatrix::GetNegated() const
{
    bCMatrix matResult(*this);
    matResult.Negate();
    return matResult;
}

void bCMatrix::GetSum(bCMatrix & a_matOut, bCMatrix const & a_matOther) const
{
    // The sum is complete in a temporary before a_matOut is assigned, so a_matOut may be this
    // matrix or a_matOther.
    a_matOut = GetSum(a_matOther);
}

bCMatrix bCMatrix::GetSum(bCMatrix const & a_matOther) const
{
    bCMatrix matResult(*this);
    matResult.Add(a_matOther);
    return matResult;
}

void bCMatrix::GetDifference(bCMatrix & a_matOut, bCMatrix const & a_matOther) const
{
    a_matOut = GetDifference(a_matOther);
}

bCMatrix bCMatrix::GetDifference(bCMatrix const & a_matOther) const
{
    bCMatrix matResult(*this);
    matResult.Sub(a_matOther);
    return matResult;
}

void bCMatrix::GetProduct(bCMatrix & a_matOut, TSF32 a_fFactor) const
{
    a_matOut = GetProduct(a_fFactor);
}

bCMatrix bCMatrix::GetProduct(TSF32 a_fFactor) const
{
    bCMatrix matResult(*this);
    matResult.Multiply(a_fFactor);
    return matResult;
}

void bCMatrix::GetQuotient(bCMatrix & a_matOut, TSF32 a_fDivisor) const
{
    a_matOut = GetQuotient(a_fDivisor);
}

bCMatrix bCMatrix::GetQuotient(TSF32 a_fDivisor) const
{
    bCMatrix matResult(*this);
    matResult.Divide(a_fDivisor);
    return matResult;
}

// Exact comparison without tolerance. 0.0 equals -0.0, while a single NaN makes a matrix unequal
// even to itself.
TSBool bCMatrix::IsEqual(bCMatrix const & a_matOther) const
{
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            if (!(m_fElements[r][c] == a_matOther.m_fElements[r][c]))
                return TSFalse;
    return TSTrue;
}

// Products

void bCMatrix::SetToProduct(bCMatrix const & a_matA, bCMatrix const & a_matB)
{
    // When the target is also an operand, the result is built aside and copied in last, so a
    // matrix can be multiplied into itself.
    if (this == &a_matA || this == &a_matB)
    {
        TSF32 arrResult[4][4];
        Product(arrResult, a_matA, a_matB);
        std::memcpy(m_fElements, arrResult, sizeof(m_fElements));
        return;
    }
    Product(m_fElements, a_matA, a_matB);
}

// Forms a_matB times this. If a_matB scales by 2 and this matrix has row 3 = (5,0,0,1), that row
// stays (5,0,0,1); GetProductPrefix with the same two gives (10,0,0,1).
bCMatrix bCMatrix::GetProduct(bCMatrix const & a_matB) const
{
    bCMatrix matResult;
    matResult.SetToProduct(*this, a_matB);
    return matResult;
}

// Swaps the operands, giving this times a_matB, so a_matB acts on the finished transform, row 3
// included.
bCMatrix bCMatrix::GetProductPrefix(bCMatrix const & a_matB) const
{
    bCMatrix matResult;
    matResult.SetToProduct(a_matB, *this);
    return matResult;
}

bCVector bCMatrix::operator*(bCVector const & a_vecPoint) const
{
    return a_vecPoint.GetTransformed(*this);
}

// Rotations applied to an existing matrix

namespace
{
    // Serves quaternion, Euler and axis-angle alike through the SetToRotation overloads. Those
    // begin with the identity, so the factor has an empty translation.
    template <typename ROTATION> bCMatrix RotationOf(ROTATION const & a_Rotation)
    {
        bCMatrix matRotation;
        matRotation.SetToRotation(a_Rotation);
        return matRotation;
    }

    bCMatrix RotationX(TSF32 a_fAngle)
    {
        bCMatrix matRotation;
        matRotation.SetToRotationAxisX(a_fAngle);
        return matRotation;
    }

    bCMatrix RotationY(TSF32 a_fAngle)
    {
        bCMatrix matRotation;
        matRotation.SetToRotationAxisY(a_fAngle);
        return matRotation;
    }

    bCMatrix RotationZ(TSF32 a_fAngle)
    {
        bCMatrix matRotation;
        matRotation.SetToRotationAxisZ(a_fAngle);
        return matRotation;
    }
} // namespace

void bCMatrix::Rotate(bCQuaternion const & a_quatRotation)
{
    // Rotate and the RotateAxis methods use ReverseMultiply, the RotateLocal ones Multiply. That
    // choice is the whole difference between the two families, so it must stay paired with the
    // GetRotated and GetRotatedLocal forms below.
    ReverseMultiply(RotationOf(a_quatRotation));
}
void bCMatrix::Rotate(bCEulerAngles const & a_eaRotation)
{
    ReverseMultiply(RotationOf(a_eaRotation));
}
void bCMatrix::Rotate(bCAxisAngle const & a_aaRotation)
{
    ReverseMultiply(RotationOf(a_aaRotation));
}
void bCMatrix::RotateAxisX(TSF32 a_fAngle)
{
    ReverseMultiply(RotationX(a_fAngle));
}
void bCMatrix::RotateAxisY(TSF32 a_fAngle)
{
    ReverseMultiply(RotationY(a_fAngle));
}
void bCMatrix::RotateAxisZ(TSF32 a_fAngle)
{
    ReverseMultiply(RotationZ(a_fAngle));
}
void bCMatrix::RotateLocal(bCQuaternion const & a_quatRotation)
{
    Multiply(RotationOf(a_quatRotation));
}
void bCMatrix::RotateLocal(bCEulerAngles const & a_eaRotation)
{
    Multiply(RotationOf(a_eaRotation));
}
void bCMatrix::RotateLocal(bCAxisAngle const & a_aaRotation)
{
    Multiply(RotationOf(a_aaRotation));
}
void bCMatrix::RotateLocalAxisX(TSF32 a_fAngle)
{
    Multiply(RotationX(a_fAngle));
}
void bCMatrix::RotateLocalAxisY(TSF32 a_fAngle)
{
    Multiply(RotationY(a_fAngle));
}
void bCMatrix::RotateLocalAxisZ(TSF32 a_fAngle)
{
    Multiply(RotationZ(a_fAngle));
}

void bCMatrix::GetRotated(bCMatrix & a_matOut, bCQuaternion const & a_quatRotation) const
{
    GetProductPrefix(a_matOut, RotationOf(a_quatRotation));
}
void bCMatrix::GetRotated(bCMatrix & a_matOut, bCEulerAngles const & a_eaRotation) const
{
    GetProductPrefix(a_matOut, RotationOf(a_eaRotation));
}
void bCMatrix::GetRotated(bCMatrix & a_matOut, bCAxisAngle const & a_aaRotation) const
{
    GetProductPrefix(a_matOut, RotationOf(a_aaRotation));
}
// Multiplies the rotation in on the right, which turns row 3 too. A quarter turn about Z takes a
// row 3 of (1,0,0,1) to (0,1,0,1).
bCMatrix bCMatrix::GetRotated(bCQuaternion const & a_quatRotation) const
{
    return GetProductPrefix(RotationOf(a_quatRotation));
}
bCMatrix bCMatrix::GetRotated(bCEulerAngles const & a_eaRotation) const
{
    return GetProductPrefix(RotationOf(a_eaRotation));
}
bCMatrix bCMatrix::GetRotated(bCAxisAngle const & a_aaRotation) const
{
    return GetProductPrefix(RotationOf(a_aaRotation));
}
void bCMatrix::GetRotatedByAxisX(bCMatrix & a_matOut, TSF32 a_fAngle) const
{
    GetProductPrefix(a_matOut, RotationX(a_fAngle));
}
void bCMatrix::GetRotatedByAxisY(bCMatrix & a_matOut, TSF32 a_fAngle) const
{
    GetProductPrefix(a_matOut, RotationY(a_fAngle));
}
void bCMatrix::GetRotatedByAxisZ(bCMatrix & a_matOut, TSF32 a_fAngle) const
{
    GetProductPrefix(a_matOut, RotationZ(a_fAngle));
}
bCMatrix bCMatrix::GetRotatedByAxisX(TSF32 a_fAngle) const
{
    return GetProductPrefix(RotationX(a_fAngle));
}
bCMatrix bCMatrix::GetRotatedByAxisY(TSF32 a_fAngle) const
{
    return GetProductPrefix(RotationY(a_fAngle));
}
bCMatrix bCMatrix::GetRotatedByAxisZ(TSF32 a_fAngle) const
{
    return GetProductPrefix(RotationZ(a_fAngle));
}

void bCMatrix::GetRotatedLocal(bCMatrix & a_matOut, bCQuaternion const & a_quatRotation) const
{
    GetProduct(a_matOut, RotationOf(a_quatRotation));
}
void bCMatrix::GetRotatedLocal(bCMatrix & a_matOut, bCEulerAngles const & a_eaRotation) const
{
    GetProduct(a_matOut, RotationOf(a_eaRotation));
}
void bCMatrix::GetRotatedLocal(bCMatrix & a_matOut, bCAxisAngle const & a_aaRotation) const
{
    GetProduct(a_matOut, RotationOf(a_aaRotation));
}
// Multiplies the rotation in on the left. Its row 3 is (0,0,0,1), so row 3 of this matrix comes
// through unchanged and rows 0 to 2 turn in place.
bCMatrix bCMatrix::GetRotatedLocal(bCQuaternion const & a_quatRotation) const
{
    return GetProduct(RotationOf(a_quatRotation));
}
bCMatrix bCMatrix::GetRotatedLocal(bCEulerAngles const & a_eaRotation) const
{
    return GetProduct(RotationOf(a_eaRotation));
}
bCMatrix bCMatrix::GetRotatedLocal(bCAxisAngle const & a_aaRotation) const
{
    return GetProduct(RotationOf(a_aaRotation));
}
void bCMatrix::GetRotatedByLocalAxisX(bCMatrix & a_matOut, TSF32 a_fAngle) const
{
    GetProduct(a_matOut, RotationX(a_fAngle));
}
void bCMatrix::GetRotatedByLocalAxisY(bCMatrix & a_matOut, TSF32 a_fAngle) const
{
    GetProduct(a_matOut, RotationY(a_fAngle));
}
void bCMatrix::GetRotatedByLocalAxisZ(bCMatrix & a_matOut, TSF32 a_fAngle) const
{
    GetProduct(a_matOut, RotationZ(a_fAngle));
}
bCMatrix bCMatrix::GetRotatedByLocalAxisX(TSF32 a_fAngle) const
{
    return GetProduct(RotationX(a_fAngle));
}
bCMatrix bCMatrix::GetRotatedByLocalAxisY(TSF32 a_fAngle) const
{
    return GetProduct(RotationY(a_fAngle));
}
bCMatrix bCMatrix::GetRotatedByLocalAxisZ(TSF32 a_fAngle) const
{
    return GetProduct(RotationZ(a_fAngle));
}

// Expects a unit quaternion, as no length is divided out. Z = W = 0.7071 gives fZZ2 = fZW2 = 1,
// hence row 0 = (0,1,0) and row 1 = (-1,0,0), the same as ModifyRotationAxisZ for a quarter turn.
// Any previous scale is overwritten.
void bCMatrix::ModifyRotation(bCQuaternion const & a_quatRotation)
{
    TSF32 const fX    = a_quatRotation.GetX();
    TSF32 const fY    = a_quatRotation.GetY();
    TSF32 const fZ    = a_quatRotation.GetZ();
    TSF32 const fW    = a_quatRotation.GetW();
    TSF32 const fX2   = fX + fX;
    TSF32 const fY2   = fY + fY;
    TSF32 const fZ2   = fZ + fZ;
    TSF32 const fXX2  = fX * fX2;
    TSF32 const fYY2  = fY * fY2;
    TSF32 const fZZ2  = fZ * fZ2;
    TSF32 const fXY2  = fX * fY2;
    TSF32 const fXZ2  = fX * fZ2;
    TSF32 const fYZ2  = fY * fZ2;
    TSF32 const fXW2  = fW * fX2;
    TSF32 const fYW2  = fW * fY2;
    TSF32 const fZW2  = fW * fZ2;
    m_fElements[0][0] = 1.0f - (fYY2 + fZZ2);
    m_fElements[0][1] = fXY2 + fZW2;
    m_fElements[0][2] = fXZ2 - fYW2;
    m_fElements[1][0] = fXY2 - fZW2;
    m_fElements[1][1] = 1.0f - (fXX2 + fZZ2);
    m_fElements[1][2] = fYZ2 + fXW2;
    m_fElements[2][0] = fXZ2 + fYW2;
    m_fElements[2][1] = fYZ2 - fXW2;
    m_fElements[2][2] = 1.0f - (fXX2 + fYY2);
}

// The written-out product of the single-axis matrices Z(roll) times X(pitch) times Y(yaw), so for
// row vectors roll acts first and yaw last. Angles are in radians. A pitch of a quarter turn makes
// the cosine vanish and row 2 becomes (0,-1,0).
void bCMatrix::ModifyRotation(bCEulerAngles const & a_eaRotation)
{
    TSF32 const fSY   = std::sin(a_eaRotation.GetYaw());
    TSF32 const fCY   = std::cos(a_eaRotation.GetYaw());
    TSF32 const fSP   = std::sin(a_eaRotation.GetPitch());
    TSF32 const fCP   = std::cos(a_eaRotation.GetPitch());
    TSF32 const fSR   = std::sin(a_eaRotation.GetRoll());
    TSF32 const fCR   = std::cos(a_eaRotation.GetRoll());
    m_fElements[0][0] = fCR * fCY + fSY * fSP * fSR;
    m_fElements[0][1] = fSR * fCP;
    m_fElements[0][2] = fSR * fSP * fCY - fSY * fCR;
    m_fElements[1][0] = fCR * fSY * fSP - fCY * fSR;
    m_fElements[1][1] = fCR * fCP;
    m_fElements[1][2] = fSY * fSR + fCR * fSP * fCY;
    m_fElements[2][0] = fSY * fCP;
    m_fElements[2][1] = -fSP;
    m_fElements[2][2] = fCY * fCP;
}

void bCMatrix::ModifyRotation(bCAxisAngle const & a_aaRotation)
{
    // Must be read before the elements below are overwritten; ModifyScaling puts these lengths
    // back at the end.
    bCVector const   vecLengths = GetPureScaling();
    bCVector const & vecAxis    = a_aaRotation.GetAxis();
    TSF32 const      fAngle     = a_aaRotation.GetAngle();
    // No angle or no axis means no rotation, and a zero axis could not be normalized. The saved
    // lengths go on the diagonal, so a matrix scaled by 2 ends as a plain scaling by 2.
    if (fAngle == 0.0f || vecAxis[0] * vecAxis[0] + vecAxis[1] * vecAxis[1] + vecAxis[2] * vecAxis[2] == 0.0f)
    {
        ClearRotation();
        m_fElements[0][0] = vecLengths[0];
        m_fElements[1][1] = vecLengths[1];
        m_fElements[2][2] = vecLengths[2];
        return;
    }
    // Normalize works in place, so it is given a copy and the caller's axis keeps its length.
    bCVector vecN(vecAxis);
    vecN.Normalize();
    TSF32 const fNX   = vecN[0];
    TSF32 const fNY   = vecN[1];
    TSF32 const fNZ   = vecN[2];
    TSF32 const fC    = std::cos(fAngle);
    TSF32 const fS    = std::sin(fAngle);
    // The terms below build a rotation with rows of length 1 only for a unit axis, which is why
    // the normalized components are used throughout.
    TSF32 const fT    = 1.0f - fC;
    m_fElements[0][0] = fC + fT * fNX * fNX;
    m_fElements[0][1] = fT * fNX * fNY - fNZ * fS;
    m_fElements[0][2] = fT * fNX * fNZ + fNY * fS;
    m_fElements[1][0] = fT * fNX * fNY + fNZ * fS;
    m_fElements[1][1] = fC + fT * fNY * fNY;
    m_fElements[1][2] = fT * fNY * fNZ - fNX * fS;
    m_fElements[2][0] = fT * fNX * fNZ - fNY * fS;
    m_fElements[2][1] = fT * fNY * fNZ + fNX * fS;
    m_fElements[2][2] = fC + fT * fNZ * fNZ;
    ModifyScaling(vecLengths);
}

void bCMatrix::ModifyRotationAxisX(TSF32 a_fAngle)
{
    TSF32 const fC = std::cos(a_fAngle);
    TSF32 const fS = std::sin(a_fAngle);
    // Clears the previous rotation and scale, since just the five nonzero elements are set
    // afterwards. The axis-angle form, in contrast, keeps the scale.
    ClearRotation();
    m_fElements[0][0] = 1.0f;
    m_fElements[1][1] = fC;
    m_fElements[1][2] = fS;
    m_fElements[2][1] = -fS;
    m_fElements[2][2] = fC;
}

void bCMatrix::ModifyRotationAxisY(TSF32 a_fAngle)
{
    TSF32 const fC = std::cos(a_fAngle);
    TSF32 const fS = std::sin(a_fAngle);
    ClearRotation();
    m_fElements[0][0] = fC;
    m_fElements[0][2] = -fS;
    m_fElements[1][1] = 1.0f;
    m_fElements[2][0] = fS;
    m_fElements[2][2] = fC;
}

void bCMatrix::ModifyRotationAxisZ(TSF32 a_fAngle)
{
    TSF32 const fC = std::cos(a_fAngle);
    TSF32 const fS = std::sin(a_fAngle);
    ClearRotation();
    m_fElements[0][0] = fC;
    m_fElements[0][1] = fS;
    m_fElements[1][0] = -fS;
    m_fElements[1][1] = fC;
    m_fElements[2][2] = 1.0f;
}

// Multiplies onto the scale already present: rows of length 3 scaled by 2 have length 6. Row 3 is
// left out, so the translation does not move.
void bCMatrix::Scale(TSF32 a_fFactor)
{
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            m_fElements[r][c] *= a_fFactor;
}

void bCMatrix::Scale(bCVector const & a_vecFactors)
{
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            m_fElements[r][c] *= a_vecFactors[r];
}

// Sets the row lengths instead of multiplying them: rows of length 3 with a_fLength 2 end at 2.
// The old lengths are divided out first, so rows 0 to 2 must not be zero.
void bCMatrix::ModifyScaling(TSF32 a_fLength)
{
    *this = GetPureRotation();
    Scale(a_fLength);
}

void bCMatrix::ModifyScaling(bCVector const & a_vecLengths)
{
    *this = GetPureRotation();
    Scale(a_vecLengths);
}

// Decomposition and tests

bCVector bCMatrix::GetPureScaling() const
{
    // The scale is the length of each row, so (0,3,0) reads as 3. A root is never negative, so a
    // mirrored axis reports the same value as an unmirrored one.
    return bCVector(std::sqrt(bNMatrixRows::Dot(m_fElements[0], m_fElements[0])),
                    std::sqrt(bNMatrixRows::Dot(m_fElements[1], m_fElements[1])),
                    std::sqrt(bNMatrixRows::Dot(m_fElements[2], m_fElements[2])));
}

// Divides the scale out of rows 0 to 2 and keeps row 3, so the translation is still in the result.
// A zero row divides 0 by 0 and turns into NaN.
bCMatrix bCMatrix::GetPureRotation() const
{
    bCMatrix matResult(*this);
    for (TSI32 r = 0; r < 3; ++r)
    {
        TSF32 const fLength = std::sqrt(bNMatrixRows::Dot(m_fElements[r], m_fElements[r]));
        for (TSI32 c = 0; c < 4; ++c)
            matResult.m_fElements[r][c] = m_fElements[r][c] / fLength;
    }
    return matResult;
}

// The counterpart to GetPureRotation: it drops the translation and keeps the scale. a_matOut must
// be a different matrix, because SetIdentity runs before the 3x3 part is read.
void bCMatrix::GetRotation(bCMatrix & a_matOut) const
{
    a_matOut.SetIdentity();
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            a_matOut.m_fElements[r][c] = m_fElements[r][c];
}

bCMatrix bCMatrix::GetRotation() const
{
    bCMatrix matResult;
    GetRotation(matResult);
    return matResult;
}

void bCMatrix::GetRotation(bCMatrix3 & a_matOut) const
{
    a_matOut.SetMatrix(*this);
}

bCMatrix3 bCMatrix::GetRotation3() const
{
    return bCMatrix3(*this);
}

TSBool bCMatrix::IsOrthogonal() const
{
    // The limit applies to the raw dot products, so it is stricter for large scales: at a cosine
    // of 0.005, unit rows give 0.005 and pass, while rows of length 10 give 0.5 and fail. NaN
    // fails as well.
    TSF32 const fLimit = 0.01f;
    return std::fabs(bNMatrixRows::Dot(m_fElements[0], m_fElements[2])) <= fLimit &&
           std::fabs(bNMatrixRows::Dot(m_fElements[2], m_fElements[1])) <= fLimit &&
           std::fabs(bNMatrixRows::Dot(m_fElements[0], m_fElements[1])) <= fLimit;
}

// Adds to IsOrthogonal that the rows have length 1 within 0.01, so a rotation with a scale of 2 is
// orthogonal but not orthonormal.
TSBool bCMatrix::IsOrthonormal() const
{
    if (!IsOrthogonal())
        return TSFalse;
    for (TSI32 r = 2; r >= 0; --r)
    {
        TSF32 const fLength = std::sqrt(bNMatrixRows::Dot(m_fElements[r], m_fElements[r]));
        if (!(fLength >= 0.99f && fLength <= 1.01f))
            return TSFalse;
    }
    return TSTrue;
}

TSBool bCMatrix::IsValid() const
{
    // Looks at all sixteen elements because IsOrthogonal reads just rows 0 to 2 and would not
    // notice a NaN in row 3. Scale is not judged: the zero matrix counts as valid.
    for (auto const & arrRow : m_fElements)
        for (TSF32 const fElement : arrRow)
            if (!std::isfinite(fElement))
                return TSFalse;
    return IsOrthogonal();
}

void bCMatrix::Orthogonalize()
{
    // The helper is handed rows 0 to 2 and changes them in place; row 3 is not passed, so the
    // translation stays.
    bNMatrixRows::Orthogonalize(m_fElements[0], m_fElements[1], m_fElements[2]);
}

void bCMatrix::GetOrthogonalized(bCMatrix & a_matOut) const
{
    a_matOut = *this;
    a_matOut.Orthogonalize();
}

bCMatrix bCMatrix::GetOrthogonalized() const
{
    bCMatrix matResult(*this);
    matResult.Orthogonalize();
    return matResult;
}

void bCMatrix::Orthonormalize()
{
    bNMatrixRows::Orthonormalize(m_fElements[0], m_fElements[1], m_fElements[2]);
}

void bCMatrix::GetOrthonormalized(bCMatrix & a_matOut) const
{
    a_matOut = *this;
    a_matOut.Orthonormalize();
}

bCMatrix bCMatrix::GetOrthonormalized() const
{
    bCMatrix matResult(*this);
    matResult.Orthonormalize();
    return matResult;
}

void bCMatrix::LookAt(bCVector const & a_vecDirection)
{
    // The row helper takes plain float arrays, so the direction is copied out of its vector first.
    TSF32 const arrDir[3] = {a_vecDirection[0], a_vecDirection[1], a_vecDirection[2]};
    bNMatrixRows::LookAt(m_fElements[0], m_fElements[1], m_fElements[2], arrDir);
}

void bCMatrix::LookAt(bCVector const & a_vecDirection, bCVector const & a_vecUp)
{
    TSF32 const arrUp[3] = {a_vecUp[0], a_vecUp[1], a_vecUp[2]};
    // The up vector goes into row 1 before the call below, which passes that row on with the
    // others. One whose squared length does not exceed c_fEpsilon is ignored, and the present row
    // 1 serves instead.
    if (bNMatrixRows::Dot(arrUp, arrUp) > bNMatrixRows::c_fEpsilon)
        bNMatrixRows::Set(m_fElements[1], arrUp[0], arrUp[1], arrUp[2]);
    LookAt(a_vecDirection);
}

// Loads the matrix from the stream. The values pass through a local array, so a failed read leaves
// the matrix unchanged; the stream is returned either way and calls can be chained.
bCIStream & bCMatrix::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[16];
    if (g_ReadRawBlock(a_Stream, arrValues))
        SetMatrix(arrValues);
    return a_Stream;
}

// Writes the sixteen elements row after row, the order in which the reading operator hands them to
// SetMatrix.
bCOStream & bCMatrix::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, m_fElements);
    return a_Stream;
}
