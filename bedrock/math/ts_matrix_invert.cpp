// Determinants and the general inverse of the 4x4 matrix.

#include <cstring>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrixrows.h"

namespace
{
    // 2x2 minor of rows a and b over columns c and d.
    inline TSF32 Minor2(bCMatrix const & a_matSource, TSI32 a_iA, TSI32 a_iB, TSI32 a_iC, TSI32 a_iD)
    {
        return a_matSource(a_iA, a_iC) * a_matSource(a_iB, a_iD) - a_matSource(a_iA, a_iD) * a_matSource(a_iB, a_iC);
    }

    // The adjugate (transposed cofactor matrix) and the determinant, expanded
    // along column 0. Every partial result is a single-precision float.
    //   columns 0 and 1 of the cofactors: 2x2 minors of columns 2 and 3, times
    //   the elements of column 1 (for C[.][0]) or column 0 (for C[.][1]);
    //   columns 2 and 3: 2x2 minors of columns 0 and 1, times the elements of
    //   column 3 (for C[.][2]) or column 2 (for C[.][3]).
    TSF32 Adjugate(TSF32 (&a_arrAdjugate)[4][4], bCMatrix const & M)
    {
        // Minors of columns 2, 3 and of columns 0, 1 for each pair of rows.
        TSF32 const a01 = Minor2(M, 0, 1, 2, 3), a02 = Minor2(M, 0, 2, 2, 3), a03 = Minor2(M, 0, 3, 2, 3);
        TSF32 const a12 = Minor2(M, 1, 2, 2, 3), a13 = Minor2(M, 1, 3, 2, 3), a23 = Minor2(M, 2, 3, 2, 3);
        TSF32 const b01 = Minor2(M, 0, 1, 0, 1), b02 = Minor2(M, 0, 2, 0, 1), b03 = Minor2(M, 0, 3, 0, 1);
        TSF32 const b12 = Minor2(M, 1, 2, 0, 1), b13 = Minor2(M, 1, 3, 0, 1), b23 = Minor2(M, 2, 3, 0, 1);

        TSF32 C[4][4];
        // Column 0: minors of columns 1, 2, 3 expanded along column 1.
        C[0][0] = M(1, 1) * a23 - M(2, 1) * a13 + M(3, 1) * a12;
        C[1][0] = -(M(0, 1) * a23 - M(2, 1) * a03 + M(3, 1) * a02);
        C[2][0] = M(0, 1) * a13 - M(1, 1) * a03 + M(3, 1) * a01;
        C[3][0] = -(M(0, 1) * a12 - M(1, 1) * a02 + M(2, 1) * a01);
        // Column 1: minors of columns 0, 2, 3 expanded along column 0.
        C[0][1] = -(M(1, 0) * a23 - M(2, 0) * a13 + M(3, 0) * a12);
        C[1][1] = M(0, 0) * a23 - M(2, 0) * a03 + M(3, 0) * a02;
        C[2][1] = -(M(0, 0) * a13 - M(1, 0) * a03 + M(3, 0) * a01);
        C[3][1] = M(0, 0) * a12 - M(1, 0) * a02 + M(2, 0) * a01;
        // Column 2: minors of columns 0, 1, 3 expanded along column 3.
        C[0][2] = M(1, 3) * b23 - M(2, 3) * b13 + M(3, 3) * b12;
        C[1][2] = -(M(0, 3) * b23 - M(2, 3) * b03 + M(3, 3) * b02);
        C[2][2] = M(0, 3) * b13 - M(1, 3) * b03 + M(3, 3) * b01;
        C[3][2] = -(M(0, 3) * b12 - M(1, 3) * b02 + M(2, 3) * b01);
        // Column 3: minors of columns 0, 1, 2 expanded along column 2.
        C[0][3] = -(M(1, 2) * b23 - M(2, 2) * b13 + M(3, 2) * b12);
        C[1][3] = M(0, 2) * b23 - M(2, 2) * b03 + M(3, 2) * b02;
        C[2][3] = -(M(0, 2) * b13 - M(1, 2) * b03 + M(3, 2) * b01);
        C[3][3] = M(0, 2) * b12 - M(1, 2) * b02 + M(2, 2) * b01;

        for (TSI32 i = 0; i < 4; ++i)
            for (TSI32 j = 0; j < 4; ++j)
                a_arrAdjugate[i][j] = C[j][i];
        return M(0, 0) * C[0][0] + M(1, 0) * C[1][0] + M(2, 0) * C[2][0] + M(3, 0) * C[3][0];
    }

    void Inverse(bCMatrix & a_matOut, bCMatrix const & a_matSource)
    {
        TSF32       arrAdjugate[4][4];
        TSF32 const fDeterminant = Adjugate(arrAdjugate, a_matSource);
        if (fDeterminant == 0.0f)
        {
            // Singular: callers have always received the identity here.
            a_matOut.SetIdentity();
            return;
        }
        TSF32 const fInv = 1.0f / fDeterminant;
        for (TSI32 i = 0; i < 4; ++i)
            for (TSI32 j = 0; j < 4; ++j)
                a_matOut(i, j) = arrAdjugate[i][j] * fInv;
    }
} // namespace

TSF32 bCMatrix::GetDeterminant() const
{
    // Expansion along row 3; the 3x3 minors of rows 0 to 2 are expanded
    // along row 0 with the 2x2 minors of rows 1 and 2.
    TSF32 arrMinor[4];
    for (TSI32 iSkip = 0; iSkip < 4; ++iSkip)
    {
        TSI32 arrColumns[3];
        for (TSI32 c = 0, n = 0; c < 4; ++c)
            if (c != iSkip)
                arrColumns[n++] = c;
        TSF32 const arrR0[3] = {m_fElements[0][arrColumns[0]], m_fElements[0][arrColumns[1]],
                                m_fElements[0][arrColumns[2]]};
        TSF32 const arrR1[3] = {m_fElements[1][arrColumns[0]], m_fElements[1][arrColumns[1]],
                                m_fElements[1][arrColumns[2]]};
        TSF32 const arrR2[3] = {m_fElements[2][arrColumns[0]], m_fElements[2][arrColumns[1]],
                                m_fElements[2][arrColumns[2]]};
        arrMinor[iSkip]      = bNMatrixRows::Determinant3(arrR0, arrR1, arrR2);
    }
    return -m_fElements[3][0] * arrMinor[0] + m_fElements[3][1] * arrMinor[1] - m_fElements[3][2] * arrMinor[2] +
           m_fElements[3][3] * arrMinor[3];
}

TSF32 bCMatrix::GetDeterminantRotation() const
{
    return bNMatrixRows::Determinant3(m_fElements[0], m_fElements[1], m_fElements[2]);
}

TSF32 bCMatrix::GetDeterminantAdjoint(TSI32 a_iRow, TSI32 a_iColumn) const
{
    TSF32 arrMinor[3][3];
    for (TSI32 r = 0, i = 0; r < 4; ++r)
    {
        if (r == a_iRow)
            continue;
        for (TSI32 c = 0, j = 0; c < 4; ++c)
            if (c != a_iColumn)
                arrMinor[i][j++] = m_fElements[r][c];
        ++i;
    }
    return bNMatrixRows::Determinant3(arrMinor[0], arrMinor[1], arrMinor[2]);
}

TSBool bCMatrix::IsExcentric() const
{
    return !(m_fElements[0][3] == 0.0f && m_fElements[1][3] == 0.0f && m_fElements[2][3] == 0.0f &&
             m_fElements[3][3] == 1.0f);
}

void bCMatrix::Invert()
{
    bCMatrix matResult;
    Inverse(matResult, *this);
    *this = matResult;
}

void bCMatrix::GetInverted(bCMatrix & a_matOut) const
{
    if (&a_matOut == this)
    {
        a_matOut.Invert();
        return;
    }
    Inverse(a_matOut, *this);
}

bCMatrix bCMatrix::GetInverted() const
{
    bCMatrix matResult;
    Inverse(matResult, *this);
    return matResult;
}

void bCMatrix::GetInvertedExcentric(bCMatrix & a_matOut) const
{
    GetInverted(a_matOut);
}

bCMatrix bCMatrix::GetInvertedExcentric() const
{
    return GetInverted();
}
