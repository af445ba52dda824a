/*
 * Fills, multiplies, inverts and streams 3x3 float matrices stored row by row for row-vector
 * points. A rotation method first turns its angle, quaternion, Euler angles or axis-angle into a
 * temporary matrix through the local helpers, then multiplies that onto one side of this matrix.
 * The value-returning arithmetic forms work on a copy, and their out parameter partners assign the
 * returned value. Determinant, straightening of the rows and LookAt pass the three rows to
 * bNMatrixRows as plain arrays, so those formulas are not found here.
 */
#include "bedrock/math/ts_matrix3.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_rawblock.h"

#include <cmath>
#include <cstring>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrixrows.h"
#include "bedrock/math/ts_quaternion.h"

namespace
{
    // Each element starts from 0 and adds B[r][k]·A[k][c] for k = 0..2, the
    // running sum stored as a float after each step.
    void Product(TSF32 (&a_arrOut)[3][3], bCMatrix3 const & a_matA, bCMatrix3 const & a_matB)
    {
        // Writes a_arrOut while still reading both operands, so neither may share its storage;
        // SetToProduct sees to that. Element [0][0] is B00·A00 + B01·A10 + B02·A20.
        for (TSI32 r = 0; r < 3; ++r)
            for (TSI32 c = 0; c < 3; ++c)
            {
                TSF32 fSum = 0.0f;
                for (TSI32 k = 0; k < 3; ++k)
                    fSum = fSum + a_matB(r, k) * a_matA(k, c);
                a_arrOut[r][c] = fSum;
            }
    }

    // The argument type picks the SetToRotation overload, which lets the quaternion, Euler and
    // axis-angle methods below share one body.
    template <typename ROTATION> bCMatrix3 RotationOf(ROTATION const & a_Rotation)
    {
        bCMatrix3 matRotation;
        matRotation.SetToRotation(a_Rotation);
        return matRotation;
    }

    // Gives the rotation as a value, so that the callers below can pass it straight into a
    // product.
    bCMatrix3 RotationX(TSF32 a_fAngle)
    {
        bCMatrix3 matRotation;
        matRotation.SetToRotationAxisX(a_fAngle);
        return matRotation;
    }

    bCMatrix3 RotationY(TSF32 a_fAngle)
    {
        bCMatrix3 matRotation;
        matRotation.SetToRotationAxisY(a_fAngle);
        return matRotation;
    }

    bCMatrix3 RotationZ(TSF32 a_fAngle)
    {
        bCMatrix3 matRotation;
        matRotation.SetToRotationAxisZ(a_fAngle);
        return matRotation;
    }
} // namespace

void bCMatrix3::SetMatrix(TSF32 const * a_pElements)
{
    // Copies nine floats in row order. memcpy does not allow overlap, so a_pElements must not
    // point into this matrix.
    std::memcpy(m_fElements, a_pElements, sizeof(m_fElements));
}

void bCMatrix3::SetMatrix(bCVector const * a_pRows)
{
    // a_pRows must point to three vectors.
    for (TSI32 r = 0; r < 3; ++r)
        AccessRow(r) = a_pRows[r];
}

void bCMatrix3::SetMatrix(TSF32 a_fValue)
{
    for (auto & arrRow : m_fElements)
        for (TSF32 & fElement : arrRow)
            fElement = a_fValue;
}

void bCMatrix3::SetMatrix(bCMatrix const & a_matSource)
{
    // Takes rows and columns 0 to 2 and drops whatever else a_matSource holds.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] = a_matSource(r, c);
}

void bCMatrix3::SetIdentity()
{
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] = (r == c) ? 1.0f : 0.0f;
}

bCMatrix3 bCMatrix3::GetIdentity()
{
    bCMatrix3 matResult;
    matResult.SetIdentity();
    return matResult;
}

void bCMatrix3::SetToScaling(TSF32 a_fFactor)
{
    // Clear has to come first: it supplies the zeros off the diagonal and would wipe the factors
    // if it ran later.
    Clear();
    m_fElements[0][0] = a_fFactor;
    m_fElements[1][1] = a_fFactor;
    m_fElements[2][2] = a_fFactor;
}

void bCMatrix3::SetToScaling(bCVector const & a_vecFactors)
{
    // The factors are read after Clear has run, so a_vecFactors must not refer to a row of this
    // matrix.
    Clear();
    m_fElements[0][0] = a_vecFactors[0];
    m_fElements[1][1] = a_vecFactors[1];
    m_fElements[2][2] = a_vecFactors[2];
}

void bCMatrix3::SetToRotationAxisX(TSF32 a_fAngle)
{
    // The angle is in radians. Row 1 becomes (0, c, s) and row 2 (0, -s, c), so a positive angle
    // turns +Y towards +Z. SetIdentity must run before the four writes, as it would overwrite
    // them.
    TSF32 const fC = std::cos(a_fAngle);
    TSF32 const fS = std::sin(a_fAngle);
    SetIdentity();
    m_fElements[1][1] = fC;
    m_fElements[1][2] = fS;
    m_fElements[2][1] = -fS;
    m_fElements[2][2] = fC;
}

void bCMatrix3::SetToRotationAxisY(TSF32 a_fAngle)
{
    // The sine signs sit the other way round from the X and Z cases: row 2 is (s, 0, c), so a
    // positive angle turns +Z towards +X, which keeps the cyclic order of the axes.
    TSF32 const fC = std::cos(a_fAngle);
    TSF32 const fS = std::sin(a_fAngle);
    SetIdentity();
    m_fElements[0][0] = fC;
    m_fElements[0][2] = -fS;
    m_fElements[2][0] = fS;
    m_fElements[2][2] = fC;
}

void bCMatrix3::SetToRotationAxisZ(TSF32 a_fAngle)
{
    // Row 0 is (c, s, 0), so a quarter turn sends (1, 0, 0) to (0, 1, 0) up to rounding. The upper
    // left corner matches bCMatrix2::SetToRotation.
    TSF32 const fC = std::cos(a_fAngle);
    TSF32 const fS = std::sin(a_fAngle);
    SetIdentity();
    m_fElements[0][0] = fC;
    m_fElements[0][1] = fS;
    m_fElements[1][0] = -fS;
    m_fElements[1][1] = fC;
}

void bCMatrix3::SetToRotation(bCEulerAngles const & a_eaRotation)
{
    // Going through bCMatrix makes both matrix types turn Euler angles into a rotation by the same
    // formula; SetMatrix then keeps the 3x3 part.
    bCMatrix matRotation;
    matRotation.SetToRotation(a_eaRotation);
    SetMatrix(matRotation);
}

void bCMatrix3::SetToRotation(bCQuaternion const & a_quatRotation)
{
    // As with Euler angles, the conversion itself is left to bCMatrix.
    bCMatrix matRotation;
    matRotation.SetToRotation(a_quatRotation);
    SetMatrix(matRotation);
}

void bCMatrix3::SetToRotation(bCAxisAngle const & a_aaRotation)
{
    TSF32 const fAngle = a_aaRotation.GetAngle();
    // An angle of 0 is no rotation whatever the axis, and returning here means that a zero-length
    // axis need not be normalised in that case.
    if (fAngle == 0.0f)
    {
        SetIdentity();
        return;
    }
    // The axis is normalised because the formula below holds for unit vectors. This is done on a
    // local copy, so a_aaRotation stays as it was.
    bCVector vecN(a_aaRotation.GetAxis());
    vecN.Normalize();
    TSF32 const fNX   = vecN[0];
    TSF32 const fNY   = vecN[1];
    TSF32 const fNZ   = vecN[2];
    TSF32 const fC    = std::cos(fAngle);
    TSF32 const fS    = std::sin(fAngle);
    // For a unit axis the diagonal adds up to 3c + t = 1 + 2c. Half a turn about (0, 0, 1) has c =
    // -1 and t = 2, which gives the diagonal (-1, -1, 1).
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
}

void bCMatrix3::SetToCrossProduct(bCVector const & a_vecSource)
{
    // Builds M so that p·M is the cross product a_vecSource × p: for a_vecSource = (0, 0, 1), row
    // 0 is (0, 1, 0), which is where (1, 0, 0) goes. Clear leaves the diagonal at zero, and
    // because it runs before the source is read, a_vecSource must not refer to a row of this
    // matrix.
    Clear();
    m_fElements[0][1] = a_vecSource[2];
    m_fElements[0][2] = -a_vecSource[1];
    m_fElements[1][0] = -a_vecSource[2];
    m_fElements[1][2] = a_vecSource[0];
    m_fElements[2][0] = a_vecSource[1];
    m_fElements[2][1] = -a_vecSource[0];
}

void bCMatrix3::Transpose()
{
    // The column starts at r + 1 so that the pairs (0, 1), (0, 2) and (1, 2) are swapped once. A
    // loop over the full square would swap them twice and change nothing.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = r + 1; c < 3; ++c)
        {
            TSF32 const fTemp = m_fElements[r][c];
            m_fElements[r][c] = m_fElements[c][r];
            m_fElements[c][r] = fTemp;
        }
}

void bCMatrix3::GetTransposed(bCMatrix3 & a_matOut) const
{
    // The result is finished in a temporary before it is assigned, so a_matOut may be this matrix.
    // The out parameter forms of the arithmetic below rely on the same step.
    a_matOut = GetTransposed();
}

bCMatrix3 bCMatrix3::GetTransposed() const
{
    bCMatrix3 matResult(*this);
    matResult.Transpose();
    return matResult;
}

void bCMatrix3::GetRow(TSI32 a_iRow, TSF32 * a_pOut) const
{
    // a_pOut needs room for three floats.
    for (TSI32 c = 0; c < 3; ++c)
        a_pOut[c] = m_fElements[a_iRow][c];
}

void bCMatrix3::GetColumn(TSI32 a_iColumn, TSF32 * a_pOut) const
{
    for (TSI32 r = 0; r < 3; ++r)
        a_pOut[r] = m_fElements[r][a_iColumn];
}

bCVector bCMatrix3::GetColumn(TSI32 a_iColumn) const
{
    // Built by value, since the elements of a column lie three floats apart in memory.
    return bCVector(m_fElements[0][a_iColumn], m_fElements[1][a_iColumn], m_fElements[2][a_iColumn]);
}

void bCMatrix3::SetRow(TSI32 a_iRow, TSF32 const * a_pSource)
{
    for (TSI32 c = 0; c < 3; ++c)
        m_fElements[a_iRow][c] = a_pSource[c];
}

// Element-wise arithmetic

void bCMatrix3::Negate()
{
    for (auto & arrRow : m_fElements)
        for (TSF32 & fElement : arrRow)
            fElement = -fElement;
}

void bCMatrix3::Add(bCMatrix3 const & a_matOther)
{
    // A matrix may be added to itself: an element is read and written before the next one is
    // touched, so the result is simply doubled.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] += a_matOther.m_fElements[r][c];
}

void bCMatrix3::Sub(bCMatrix3 const & a_matOther)
{
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] -= a_matOther.m_fElements[r][c];
}

void bCMatrix3::Multiply(TSF32 a_fFactor)
{
    for (auto & arrRow : m_fElements)
        for (TSF32 & fElement : arrRow)
            fElement *= a_fFactor;
}

void bCMatrix3::GetNegated(bCMatrix3 & a_matOut) const
{
    a_matOut = GetNegated();
}

bCMatrix3 bCMatrix3::GetNegated() const
{
    bCMatrix3 matResult(*this);
    matResult.Negate();
    return matResult;
}

void bCMatrix3::GetSum(bCMatrix3 & a_matOut, bCMatrix3 const & a_matOther) const
{
    // a_matOut may also be a_matOther, as the sum is complete before the store.
    a_matOut = GetSum(a_matOther);
}

bCMatrix3 bCMatrix3::GetSum(bCMatrix3 const & a_matOther) const
{
    bCMatrix3 matResult(*this);
    matResult.Add(a_matOther);
    return matResult;
}

void bCMatrix3::GetDifference(bCMatrix3 & a_matOut, bCMatrix3 const & a_matOther) const
{
    a_matOut = GetDifference(a_matOther);
}

bCMatrix3 bCMatrix3::GetDifference(bCMatrix3 const & a_matOther) const
{
    bCMatrix3 matResult(*this);
    matResult.Sub(a_matOther);
    return matResult;
}

void bCMatrix3::GetProduct(bCMatrix3 & a_matOut, TSF32 a_fFactor) const
{
    a_matOut = GetProduct(a_fFactor);
}

bCMatrix3 bCMatrix3::GetProduct(TSF32 a_fFactor) const
{
    bCMatrix3 matResult(*this);
    matResult.Multiply(a_fFactor);
    return matResult;
}

void bCMatrix3::GetQuotient(bCMatrix3 & a_matOut, TSF32 a_fDivisor) const
{
    a_matOut = GetQuotient(a_fDivisor);
}

bCMatrix3 bCMatrix3::GetQuotient(TSF32 a_fDivisor) const
{
    bCMatrix3 matResult(*this);
    matResult.Divide(a_fDivisor);
    return matResult;
}

TSBool bCMatrix3::IsEqual(bCMatrix3 const & a_matOther) const
{
    // The comparison is exact and stops at the first difference. A matrix holding a NaN is not
    // equal even to itself, while 0 and -0 count as equal.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            if (!(m_fElements[r][c] == a_matOther.m_fElements[r][c]))
                return TSFalse;
    return TSTrue;
}

TSBool bCMatrix3::IsIdentity() const
{
    // With no tolerance, the rounding left by a chain of rotations can be enough to make this
    // false.
    return IsEqual(GetIdentity());
}

// Products and rotations

void bCMatrix3::SetToProduct(bCMatrix3 const & a_matA, bCMatrix3 const & a_matB)
{
    // Product stores an element while later ones still need the old operands, so a target that is
    // also an operand gets its result in a local array first. Distinct matrices skip the extra
    // copy.
    if (this == &a_matA || this == &a_matB)
    {
        TSF32 arrResult[3][3];
        Product(arrResult, a_matA, a_matB);
        std::memcpy(m_fElements, arrResult, sizeof(m_fElements));
        return;
    }
    Product(m_fElements, a_matA, a_matB);
}

bCMatrix3 bCMatrix3::GetProduct(bCMatrix3 const & a_matB) const
{
    bCMatrix3 matResult;
    // Gives a_matB·this: a row vector passes through a_matB first and then through this matrix.
    matResult.SetToProduct(*this, a_matB);
    return matResult;
}

bCMatrix3 bCMatrix3::GetProductPrefix(bCMatrix3 const & a_matB) const
{
    bCMatrix3 matResult;
    // The operands change places, which gives this·a_matB, so a_matB acts last. The GetRotated
    // family builds on this form and the GetRotatedLocal family on GetProduct.
    matResult.SetToProduct(a_matB, *this);
    return matResult;
}

bCVector bCMatrix3::operator*(bCVector const & a_vecPoint) const
{
    return a_vecPoint.GetTransformed(*this);
}

void bCMatrix3::Rotate(bCQuaternion const & a_quatRotation)
{
    // The rotation is complete in a temporary before this matrix changes. The Rotate family passes
    // it to ReverseMultiply and the RotateLocal family to Multiply, which differ in the side the
    // rotation goes on.
    ReverseMultiply(RotationOf(a_quatRotation));
}
void bCMatrix3::Rotate(bCEulerAngles const & a_eaRotation)
{
    ReverseMultiply(RotationOf(a_eaRotation));
}
void bCMatrix3::Rotate(bCAxisAngle const & a_aaRotation)
{
    ReverseMultiply(RotationOf(a_aaRotation));
}
void bCMatrix3::RotateAxisX(TSF32 a_fAngle)
{
    ReverseMultiply(RotationX(a_fAngle));
}
void bCMatrix3::RotateAxisY(TSF32 a_fAngle)
{
    ReverseMultiply(RotationY(a_fAngle));
}
void bCMatrix3::RotateAxisZ(TSF32 a_fAngle)
{
    ReverseMultiply(RotationZ(a_fAngle));
}
void bCMatrix3::RotateLocal(bCQuaternion const & a_quatRotation)
{
    Multiply(RotationOf(a_quatRotation));
}
void bCMatrix3::RotateLocal(bCEulerAngles const & a_eaRotation)
{
    Multiply(RotationOf(a_eaRotation));
}
void bCMatrix3::RotateLocal(bCAxisAngle const & a_aaRotation)
{
    Multiply(RotationOf(a_aaRotation));
}
void bCMatrix3::RotateLocalAxisX(TSF32 a_fAngle)
{
    Multiply(RotationX(a_fAngle));
}
void bCMatrix3::RotateLocalAxisY(TSF32 a_fAngle)
{
    Multiply(RotationY(a_fAngle));
}
void bCMatrix3::RotateLocalAxisZ(TSF32 a_fAngle)
{
    Multiply(RotationZ(a_fAngle));
}

void bCMatrix3::GetRotated(bCMatrix3 & a_matOut, bCQuaternion const & a_quatRotation) const
{
    GetProductPrefix(a_matOut, RotationOf(a_quatRotation));
}
void bCMatrix3::GetRotated(bCMatrix3 & a_matOut, bCEulerAngles const & a_eaRotation) const
{
    GetProductPrefix(a_matOut, RotationOf(a_eaRotation));
}
void bCMatrix3::GetRotated(bCMatrix3 & a_matOut, bCAxisAngle const & a_aaRotation) const
{
    GetProductPrefix(a_matOut, RotationOf(a_aaRotation));
}
bCMatrix3 bCMatrix3::GetRotated(bCQuaternion const & a_quatRotation) const
{
    // Yields this·R: a point goes through this matrix first and is rotated afterwards.
    return GetProductPrefix(RotationOf(a_quatRotation));
}
bCMatrix3 bCMatrix3::GetRotated(bCEulerAngles const & a_eaRotation) const
{
    return GetProductPrefix(RotationOf(a_eaRotation));
}
bCMatrix3 bCMatrix3::GetRotated(bCAxisAngle const & a_aaRotation) const
{
    return GetProductPrefix(RotationOf(a_aaRotation));
}
void bCMatrix3::GetRotatedAxisX(bCMatrix3 & a_matOut, TSF32 a_fAngle) const
{
    GetProductPrefix(a_matOut, RotationX(a_fAngle));
}
void bCMatrix3::GetRotatedAxisY(bCMatrix3 & a_matOut, TSF32 a_fAngle) const
{
    GetProductPrefix(a_matOut, RotationY(a_fAngle));
}
void bCMatrix3::GetRotatedAxisZ(bCMatrix3 & a_matOut, TSF32 a_fAngle) const
{
    GetProductPrefix(a_matOut, RotationZ(a_fAngle));
}
bCMatrix3 bCMatrix3::GetRotatedAxisX(TSF32 a_fAngle) const
{
    return GetProductPrefix(RotationX(a_fAngle));
}
bCMatrix3 bCMatrix3::GetRotatedAxisY(TSF32 a_fAngle) const
{
    return GetProductPrefix(RotationY(a_fAngle));
}
bCMatrix3 bCMatrix3::GetRotatedAxisZ(TSF32 a_fAngle) const
{
    // From a scaling by (2, 1, 1), a quarter turn makes row 0 (0, 2, 0) and row 1 (-1, 0, 0), up
    // to rounding: the stretch is turned along with the axis.
    return GetProductPrefix(RotationZ(a_fAngle));
}

void bCMatrix3::GetRotatedLocal(bCMatrix3 & a_matOut, bCQuaternion const & a_quatRotation) const
{
    GetProduct(a_matOut, RotationOf(a_quatRotation));
}
void bCMatrix3::GetRotatedLocal(bCMatrix3 & a_matOut, bCEulerAngles const & a_eaRotation) const
{
    GetProduct(a_matOut, RotationOf(a_eaRotation));
}
void bCMatrix3::GetRotatedLocal(bCMatrix3 & a_matOut, bCAxisAngle const & a_aaRotation) const
{
    GetProduct(a_matOut, RotationOf(a_aaRotation));
}
bCMatrix3 bCMatrix3::GetRotatedLocal(bCQuaternion const & a_quatRotation) const
{
    // Yields R·this: a point is rotated first and then goes through this matrix.
    return GetProduct(RotationOf(a_quatRotation));
}
bCMatrix3 bCMatrix3::GetRotatedLocal(bCEulerAngles const & a_eaRotation) const
{
    return GetProduct(RotationOf(a_eaRotation));
}
bCMatrix3 bCMatrix3::GetRotatedLocal(bCAxisAngle const & a_aaRotation) const
{
    return GetProduct(RotationOf(a_aaRotation));
}
void bCMatrix3::GetRotatedLocalAxisX(bCMatrix3 & a_matOut, TSF32 a_fAngle) const
{
    GetProduct(a_matOut, RotationX(a_fAngle));
}
void bCMatrix3::GetRotatedLocalAxisY(bCMatrix3 & a_matOut, TSF32 a_fAngle) const
{
    GetProduct(a_matOut, RotationY(a_fAngle));
}
void bCMatrix3::GetRotatedLocalAxisZ(bCMatrix3 & a_matOut, TSF32 a_fAngle) const
{
    GetProduct(a_matOut, RotationZ(a_fAngle));
}
bCMatrix3 bCMatrix3::GetRotatedLocalAxisX(TSF32 a_fAngle) const
{
    return GetProduct(RotationX(a_fAngle));
}
bCMatrix3 bCMatrix3::GetRotatedLocalAxisY(TSF32 a_fAngle) const
{
    return GetProduct(RotationY(a_fAngle));
}
bCMatrix3 bCMatrix3::GetRotatedLocalAxisZ(TSF32 a_fAngle) const
{
    // From a scaling by (2, 1, 1), a quarter turn here makes row 0 (0, 1, 0) and row 1 (-2, 0, 0),
    // up to rounding: the stretch stays along X.
    return GetProduct(RotationZ(a_fAngle));
}

void bCMatrix3::Scale(TSF32 a_fFactor)
{
    Multiply(a_fFactor);
}

void bCMatrix3::Scale(bCVector const & a_vecFactors)
{
    // Row r takes the r-th factor, the same as S·this, so the scaling acts before the transform
    // already held. Factors (2, 3, 4) applied to the identity give the diagonal (2, 3, 4).
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_fElements[r][c] *= a_vecFactors[r];
}

// Determinant, inverse and straightening

TSF32 bCMatrix3::GetDeterminant() const
{
    return bNMatrixRows::Determinant3(m_fElements[0], m_fElements[1], m_fElements[2]);
}

TSF32 bCMatrix3::GetDeterminantAdjoint(TSI32 a_iRow, TSI32 a_iColumn) const
{
    // Picks the two rows and two columns that remain, in cyclic order, for indices 0 to 2. That
    // order already carries the alternating sign, and the flip for an odd index sum takes it out
    // again, so the result is the plain 2x2 determinant. Row 0, column 1 picks rows 1, 2 and
    // columns 2, 0: M12·M20 - M10·M22, which is returned negated as M10·M22 - M12·M20.
    TSI32 const iA        = (a_iRow + 1) % 3;
    TSI32 const iA2       = (a_iRow + 2) % 3;
    TSI32 const iB        = (a_iColumn + 1) % 3;
    TSI32 const iB2       = (a_iColumn + 2) % 3;
    TSF32 const fCofactor = m_fElements[iA][iB] * m_fElements[iA2][iB2] - m_fElements[iA][iB2] * m_fElements[iA2][iB];
    return ((a_iRow + a_iColumn) % 2 != 0) ? -fCofactor : fCofactor;
}

void bCMatrix3::SetToInverse(bCMatrix3 const & a_matSource)
{
    // The elements below are written while the source is still being read, so inverting in place
    // works from a copy. The copy has another address, so the nested call passes this test and
    // goes no deeper.
    if (this == &a_matSource)
    {
        bCMatrix3 const matCopy(a_matSource);
        SetToInverse(matCopy);
        return;
    }
    TSF32 const fDeterminant = a_matSource.GetDeterminant();
    // The test is for exact zero, so a nearly singular matrix goes on and gives very large
    // elements. A caller that must tell a singular matrix from a true identity has to check the
    // determinant itself.
    if (fDeterminant == 0.0f)
    {
        // Singular: callers have always received the identity here.
        SetIdentity();
        return;
    }
    // An element is the signed 2x2 determinant belonging to the transposed position in the source,
    // times r. For the diagonal (2, 4, 5) the determinant is 40 and r is 0.025, so the new
    // diagonal is 20·r, 10·r, 8·r = 0.5, 0.25, 0.2.
    TSF32 const  r    = 1.0f / fDeterminant;
    auto const & M    = a_matSource.m_fElements;
    m_fElements[0][0] = (M[1][1] * M[2][2] - M[1][2] * M[2][1]) * r;
    m_fElements[0][1] = -(M[0][1] * M[2][2] - M[0][2] * M[2][1]) * r;
    m_fElements[0][2] = (M[0][1] * M[1][2] - M[1][1] * M[0][2]) * r;
    m_fElements[1][0] = -(M[1][0] * M[2][2] - M[2][0] * M[1][2]) * r;
    m_fElements[1][1] = (M[0][0] * M[2][2] - M[2][0] * M[0][2]) * r;
    m_fElements[1][2] = -(M[0][0] * M[1][2] - M[0][2] * M[1][0]) * r;
    m_fElements[2][0] = (M[1][0] * M[2][1] - M[2][0] * M[1][1]) * r;
    m_fElements[2][1] = -(M[0][0] * M[2][1] - M[2][0] * M[0][1]) * r;
    m_fElements[2][2] = (M[0][0] * M[1][1] - M[1][0] * M[0][1]) * r;
}

bCMatrix3 bCMatrix3::GetInverted() const
{
    bCMatrix3 matResult;
    matResult.SetToInverse(*this);
    return matResult;
}

void bCMatrix3::Orthogonalize()
{
    // The helper receives the stored rows themselves, not copies; GetOrthogonalized runs this on a
    // copy to leave the original alone.
    bNMatrixRows::Orthogonalize(m_fElements[0], m_fElements[1], m_fElements[2]);
}

void bCMatrix3::GetOrthogonalized(bCMatrix3 & a_matOut) const
{
    a_matOut = GetOrthogonalized();
}

bCMatrix3 bCMatrix3::GetOrthogonalized() const
{
    bCMatrix3 matResult(*this);
    matResult.Orthogonalize();
    return matResult;
}

void bCMatrix3::Orthonormalize()
{
    bNMatrixRows::Orthonormalize(m_fElements[0], m_fElements[1], m_fElements[2]);
}

void bCMatrix3::GetOrthonormalized(bCMatrix3 & a_matOut) const
{
    a_matOut = GetOrthonormalized();
}

bCMatrix3 bCMatrix3::GetOrthonormalized() const
{
    bCMatrix3 matResult(*this);
    matResult.Orthonormalize();
    return matResult;
}

void bCMatrix3::LookAt(bCVector const & a_vecDirection)
{
    // The direction is copied out before the helper is given the rows, so a_vecDirection may refer
    // to one of them.
    TSF32 const arrDir[3] = {a_vecDirection[0], a_vecDirection[1], a_vecDirection[2]};
    bNMatrixRows::LookAt(m_fElements[0], m_fElements[1], m_fElements[2], arrDir);
}

void bCMatrix3::LookAt(bCVector const & a_vecDirection, bCVector const & a_vecUp)
{
    TSF32 const arrUp[3] = {a_vecUp[0], a_vecUp[1], a_vecUp[2]};
    // Dot(arrUp, arrUp) is the squared length, so it is the square that is held against the limit.
    // An up vector that is too short, or that holds a NaN, is ignored and row 1 keeps its present
    // value.
    if (bNMatrixRows::Dot(arrUp, arrUp) > bNMatrixRows::c_fEpsilon)
        bNMatrixRows::Set(m_fElements[1], arrUp[0], arrUp[1], arrUp[2]);
    // This has to come last: row 1 is the sole route by which the up vector reaches the
    // one-argument form, which passes the current rows on to the helper.
    LookAt(a_vecDirection);
}

bCIStream & bCMatrix3::operator<<(bCIStream & a_Stream)
{
    // The nine floats land in a local array and SetMatrix runs once the read has succeeded, so a
    // failed read does not leave a half-filled matrix.
    TSF32 arrValues[9];
    if (g_ReadRawBlock(a_Stream, arrValues))
        SetMatrix(arrValues);
    return a_Stream;
}

bCOStream & bCMatrix3::operator>>(bCOStream & a_Stream) const
{
    // The elements go out row by row, the order in which operator<< hands them to SetMatrix.
    g_WriteRawBlock(a_Stream, m_fElements);
    return a_Stream;
}
