/*
 * Builds, combines, inverts and streams 2x2 transforms held as four floats in two rows. The
 * in-place methods do the arithmetic, while the arithmetic and rotation Get forms copy the matrix,
 * call the matching in-place method on the copy and return it, so a change to one shows in both.
 * Matrix products meet in SetToProduct, and the order of its operands decides which transform acts
 * on a point first. No state lives outside the object, but a default-constructed matrix must be
 * filled before it is read.
 */
#include "bedrock/math/ts_matrix2.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_rawblock.h"

#include <cmath>

void bCMatrix2::SetMatrix(TSF32 const * a_pElements)
{
    // By row and column: an index past the first row's two elements is
    // beyond that row's array, which an optimiser may take at its word.
    for (TSI32 i = 0; i < 4; ++i)
        m_fElements[i >> 1][i & 1] = a_pElements[i];
}

void bCMatrix2::SetMatrix(bCVector2 const * a_pRows)
{
    // Both floats of a row are written through the reference from AccessRow, so a_pRows must point
    // to two vectors.
    AccessRow(0) = a_pRows[0];
    AccessRow(1) = a_pRows[1];
}

void bCMatrix2::SetMatrix(TSF32 a_fValue)
{
    for (TSI32 i = 0; i < 4; ++i)
        m_fElements[i >> 1][i & 1] = a_fValue;
}

void bCMatrix2::SetIdentity()
{
    m_fElements[0][0] = 1.0f;
    m_fElements[0][1] = 0.0f;
    m_fElements[1][0] = 0.0f;
    m_fElements[1][1] = 1.0f;
}

bCMatrix2 bCMatrix2::GetIdentity()
{
    bCMatrix2 matResult;
    matResult.SetIdentity();
    return matResult;
}

void bCMatrix2::SetToScaling(TSF32 a_fFactor)
{
    m_fElements[0][0] = a_fFactor;
    m_fElements[0][1] = 0.0f;
    m_fElements[1][0] = 0.0f;
    m_fElements[1][1] = a_fFactor;
}

void bCMatrix2::SetToScaling(bCVector2 const & a_vecFactors)
{
    m_fElements[0][0] = a_vecFactors[0];
    m_fElements[0][1] = 0.0f;
    m_fElements[1][0] = 0.0f;
    m_fElements[1][1] = a_vecFactors[1];
}

void bCMatrix2::SetToRotation(TSF32 a_fAngle)
{
    // The angle is in radians. A quarter turn gives c = 0 and s = 1 up to rounding, so row 0 is
    // (0, 1), which is where the point (1, 0) lands.
    TSF32 const fC    = std::cos(a_fAngle);
    TSF32 const fS    = std::sin(a_fAngle);
    m_fElements[0][0] = fC;
    m_fElements[0][1] = fS;
    m_fElements[1][0] = -fS;
    m_fElements[1][1] = fC;
}

void bCMatrix2::Transpose()
{
    // The saved value is needed because the next line overwrites [0][1] before [1][0] receives it.
    TSF32 const fTemp = m_fElements[0][1];
    m_fElements[0][1] = m_fElements[1][0];
    m_fElements[1][0] = fTemp;
}

bCMatrix2 bCMatrix2::GetTransposed() const
{
    bCMatrix2 matResult(*this);
    matResult.Transpose();
    return matResult;
}

void bCMatrix2::Negate()
{
    // A zero element may become -0, which IsEqual still treats as equal to 0.
    for (TSI32 i = 0; i < 4; ++i)
        AccessElement(i) = -GetElement(i);
}

void bCMatrix2::Add(bCMatrix2 const & a_matOther)
{
    for (TSI32 i = 0; i < 4; ++i)
        AccessElement(i) += a_matOther.GetElement(i);
}

void bCMatrix2::Sub(bCMatrix2 const & a_matOther)
{
    for (TSI32 i = 0; i < 4; ++i)
        AccessElement(i) -= a_matOther.GetElement(i);
}

void bCMatrix2::Multiply(TSF32 a_fFactor)
{
    for (TSI32 i = 0; i < 4; ++i)
        AccessElement(i) *= a_fFactor;
}

bCMatrix2 bCMatrix2::GetNegated() const
{
    bCMatrix2 matResult(*this);
    matResult.Negate();
    return matResult;
}

bCMatrix2 bCMatrix2::GetSum(bCMatrix2 const & a_matOther) const
{
    bCMatrix2 matResult(*this);
    matResult.Add(a_matOther);
    return matResult;
}

bCMatrix2 bCMatrix2::GetDifference(bCMatrix2 const & a_matOther) const
{
    bCMatrix2 matResult(*this);
    matResult.Sub(a_matOther);
    return matResult;
}

bCMatrix2 bCMatrix2::GetProduct(TSF32 a_fFactor) const
{
    bCMatrix2 matResult(*this);
    matResult.Multiply(a_fFactor);
    return matResult;
}

bCMatrix2 bCMatrix2::GetQuotient(TSF32 a_fDivisor) const
{
    bCMatrix2 matResult(*this);
    matResult.Divide(a_fDivisor);
    return matResult;
}

TSBool bCMatrix2::IsEqual(bCMatrix2 const & a_matOther) const
{
    // The test is exact, with no tolerance. NaN is unequal even to itself, so a matrix holding one
    // does not equal its own copy.
    for (TSI32 i = 0; i < 4; ++i)
        if (!(GetElement(i) == a_matOther.GetElement(i)))
            return TSFalse;
    return TSTrue;
}

TSBool bCMatrix2::IsIdentity() const
{
    return IsEqual(GetIdentity());
}

TSF32 bCMatrix2::GetDeterminant() const
{
    return m_fElements[1][1] * m_fElements[0][0] - m_fElements[1][0] * m_fElements[0][1];
}

void bCMatrix2::SetToProduct(bCMatrix2 const & a_matA, bCMatrix2 const & a_matB)
{
    // Each element from 0, adding B[r][k]·A[k][c] for k = 0, 1; a target that
    // is an operand is safe because the result is formed apart first.
    TSF32 arrResult[2][2];
    for (TSI32 r = 0; r < 2; ++r)
        for (TSI32 c = 0; c < 2; ++c)
        {
            TSF32 fSum = 0.0f;
            for (TSI32 k = 0; k < 2; ++k)
                fSum = fSum + a_matB.m_fElements[r][k] * a_matA.m_fElements[k][c];
            arrResult[r][c] = fSum;
        }
    for (TSI32 r = 0; r < 2; ++r)
        for (TSI32 c = 0; c < 2; ++c)
            m_fElements[r][c] = arrResult[r][c];
}

bCMatrix2 bCMatrix2::GetProduct(bCMatrix2 const & a_matB) const
{
    bCMatrix2 matResult;
    // Gives a_matB·this, so with row vectors a_matB acts on the point first and this matrix
    // second.
    matResult.SetToProduct(*this, a_matB);
    return matResult;
}

bCMatrix2 bCMatrix2::GetProductPrefix(bCMatrix2 const & a_matB) const
{
    bCMatrix2 matResult;
    // The swapped operands give this·a_matB: this matrix acts first, a_matB second.
    matResult.SetToProduct(a_matB, *this);
    return matResult;
}

bCVector2 bCMatrix2::operator*(bCVector2 const & a_vecPoint) const
{
    return a_vecPoint.GetTransformed(*this);
}

void bCMatrix2::Rotate(TSF32 a_fAngle)
{
    bCMatrix2 matRotation;
    matRotation.SetToRotation(a_fAngle);
    // ReverseMultiply puts the rotation on the right, so it acts after the transform already held;
    // RotateLocal puts it on the left, to act before.
    ReverseMultiply(matRotation);
}

bCMatrix2 bCMatrix2::GetRotated(TSF32 a_fAngle) const
{
    bCMatrix2 matResult(*this);
    matResult.Rotate(a_fAngle);
    return matResult;
}

void bCMatrix2::RotateLocal(TSF32 a_fAngle)
{
    bCMatrix2 matRotation;
    matRotation.SetToRotation(a_fAngle);
    Multiply(matRotation);
}

bCMatrix2 bCMatrix2::GetRotatedLocal(TSF32 a_fAngle) const
{
    bCMatrix2 matResult(*this);
    matResult.RotateLocal(a_fAngle);
    return matResult;
}

void bCMatrix2::Scale(bCVector2 const & a_vecFactors)
{
    // Factors (2, 3) turn rows (1, 2) and (3, 4) into (2, 4) and (9, 12).
    m_fElements[0][0] *= a_vecFactors[0];
    m_fElements[0][1] *= a_vecFactors[0];
    m_fElements[1][0] *= a_vecFactors[1];
    m_fElements[1][1] *= a_vecFactors[1];
}

void bCMatrix2::SetToInverse(bCMatrix2 const & a_matSource)
{
    // Copies are taken first because the writes below would spoil the source when it is this
    // matrix, as Invert makes it.
    TSF32 const f00          = a_matSource.m_fElements[0][0];
    TSF32 const f01          = a_matSource.m_fElements[0][1];
    TSF32 const f10          = a_matSource.m_fElements[1][0];
    TSF32 const f11          = a_matSource.m_fElements[1][1];
    TSF32 const fDeterminant = f11 * f00 - f01 * f10;
    if (fDeterminant == 0.0f)
    {
        // Singular: callers have always received the identity here.
        SetIdentity();
        return;
    }
    // For rows (1, 2) and (3, 4) the determinant is -2 and r is -0.5, giving rows (-2, 1) and
    // (1.5, -0.5). The zero test above is exact, so a tiny determinant still gets here and gives
    // very large elements.
    TSF32 const r     = 1.0f / fDeterminant;
    m_fElements[0][0] = f11 * r;
    m_fElements[0][1] = -r * f01;
    m_fElements[1][0] = -r * f10;
    m_fElements[1][1] = r * f00;
}

bCMatrix2 bCMatrix2::GetInverted() const
{
    bCMatrix2 matResult;
    matResult.SetToInverse(*this);
    return matResult;
}

bCIStream & bCMatrix2::operator<<(bCIStream & a_Stream)
{
    // The values land in a local first, so that a failed read never touches the elements.
    TSF32 arrValues[4];
    if (g_ReadRawBlock(a_Stream, arrValues))
        SetMatrix(arrValues);
    return a_Stream;
}

bCOStream & bCMatrix2::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, m_fElements);
    return a_Stream;
}
