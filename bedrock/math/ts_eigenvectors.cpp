/*
 * Finds the eigenvalues and eigenvectors of a symmetric matrix. The caller fills the matrix; Solve
 * reduces it to tridiagonal form, iterates that to a diagonal one and sorts the result if asked.
 * The work is done in place: the diagonal array ends as the eigenvalues and the matrix columns as
 * the matching eigenvectors, so the input is gone and must be filled in again before another
 * solve. A solver that could not get its arrays remains a valid object whose solves return false.
 * Failures are also gathered in one error word shared by all solvers.
 */
#include "bedrock/math/ts_eigenvectors.h"

#include <cmath>
#include <utility>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/math/ts_vector.h"

// Square roots and the magnitudes that steer the reduction and the QL
// iteration are taken in single precision; the results of fits built on this
// solver depend on that rounding, so it is kept on purpose.
namespace
{
    // Takes and returns doubles, but the value in between has only float precision: the root of 2
    // comes out as about 1.41421354 and not 1.41421356. Lengths and rotations built from it carry
    // an error of that order.
    inline TSF64 SqrtF(TSF64 a_dValue)
    {
        return static_cast<TSF64>(std::sqrt(static_cast<TSF32>(a_dValue)));
    }

    inline TSF64 AbsF(TSF64 a_dValue)
    {
        return static_cast<TSF64>(std::fabs(static_cast<TSF32>(a_dValue)));
    }

    // The limit holds for each eigenvalue, not for the whole solve; QLAlgorithm starts counting
    // again at every index.
    constexpr TSI32 c_iMaxIterations = 30;

    // The count must have been checked before, since a negative one would turn into a huge
    // unsigned size. A null result is passed on for the caller to test.
    TSF64 * AllocateDoubles(TSI32 a_iCount)
    {
        return static_cast<TSF64 *>(
            bCMemoryAdmin::GetInstance().Malloc(static_cast<TSU32>(a_iCount) * static_cast<TSU32>(sizeof(TSF64))));
    }
} // namespace

// Collects one bit per kind of failure from every instance. Bits are only added here, so a set bit
// tells that some solver failed at some time, not which one.
std::atomic<TSU32> bCEigenVector::error{0};

// Indexed by the bit position of the error code, so the order of the texts must follow the order
// of the bits.
char const * const bCEigenVector::message[3] = {"invalid matrix size", "allocation failed",
                                                "QL algorithm - exceeded maximum iterations"};

// A failed construction throws nothing. It leaves the three pointers null, and the other functions
// test for that state before they touch the arrays.
bCEigenVector::bCEigenVector(TSI32 a_iSize)
    : m_iSize(a_iSize), m_ppMatrix(nullptr), m_pDiag(nullptr), m_pSubd(nullptr), m_dScratch(0.0)
{
    // The return keeps the pointers null while m_iSize still holds the refused number, so m_iSize
    // alone does not show that a solver is usable.
    if (a_iSize < 2 || a_iSize > ms_iMaxSize)
    {
        Report(invalid_size);
        return;
    }
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    m_ppMatrix = static_cast<TSF64 **>(Admin.Malloc(static_cast<TSU32>(a_iSize) * static_cast<TSU32>(sizeof(TSF64 *))));
    TSBool bComplete = m_ppMatrix != nullptr;
    if (bComplete)
    {
        // The row pointers are cleared before any row is made, so that Release can tell finished
        // rows from missing ones. If row 2 of 4 fails, rows 0 and 1 are freed and the null entries
        // 2 and 3 are skipped.
        for (TSI32 i = 0; i < a_iSize; ++i)
            m_ppMatrix[i] = nullptr;
        for (TSI32 i = 0; i < a_iSize && bComplete; ++i)
        {
            m_ppMatrix[i] = AllocateDoubles(a_iSize);
            bComplete     = m_ppMatrix[i] != nullptr;
        }
    }
    if (bComplete)
    {
        m_pDiag   = AllocateDoubles(a_iSize);
        bComplete = m_pDiag != nullptr;
    }
    if (bComplete)
    {
        m_pSubd   = AllocateDoubles(a_iSize);
        bComplete = m_pSubd != nullptr;
    }
    if (!bComplete)
    {
        // A solver with only some of its arrays would be read past them:
        // give back what was made and stay without arrays.
        Report(allocation_failed);
        Release();
    }
}

bCEigenVector::~bCEigenVector()
{
    Release();
}

// Copes with a partly built solver, as it tests each pointer on its own. It can run twice, from a
// constructor that ran out of memory and later from the destructor; setting the pointers to null
// at the end makes the second run do nothing.
void bCEigenVector::Release()
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    if (m_pDiag)
        Admin.Free(m_pDiag);
    if (m_pSubd)
        Admin.Free(m_pSubd);
    if (m_ppMatrix)
    {
        // The rows go before the table that holds their addresses; in the other order the
        // addresses would be read from freed memory.
        for (TSI32 i = 0; i < m_iSize; ++i)
            if (m_ppMatrix[i])
                Admin.Free(m_ppMatrix[i]);
        Admin.Free(m_ppMatrix);
    }
    m_pDiag    = nullptr;
    m_pSubd    = nullptr;
    m_ppMatrix = nullptr;
}

// Gives write access to one element. The indexes are not checked and must lie in 0..size - 1.
// Without arrays the result refers to m_dScratch, so writes land in a single dummy value and do no
// harm.
TSF64 & bCEigenVector::Matrix(TSI32 a_iRow, TSI32 a_iColumn)
{
    return IsAllocated() ? m_ppMatrix[a_iRow][a_iColumn] : m_dScratch;
}

// Copies both triangles, so the source is not changed by a later solve. A null source leaves the
// matrix as it was. Returning the solver allows the call to be chained.
bCEigenVector & bCEigenVector::Matrix(TSF64 ** a_ppSource)
{
    if (IsAllocated() && a_ppSource)
        for (TSI32 r = 0; r < m_iSize; ++r)
            for (TSI32 c = 0; c < m_iSize; ++c)
                m_ppMatrix[r][c] = a_ppSource[r][c];
    return *this;
}

// The diagonal of the tridiagonal form after Reduce, the eigenvalues after a solve.
TSF64 & bCEigenVector::Tdiag(TSI32 a_iIndex)
{
    return IsAllocated() ? m_pDiag[a_iIndex] : m_dScratch;
}

// After Reduce, element i couples i and i + 1 and the last element is 0. A solve uses the array up
// as working storage.
TSF64 & bCEigenVector::Tsubdiag(TSI32 a_iIndex)
{
    return IsAllocated() ? m_pSubd[a_iIndex] : m_dScratch;
}

// Has a meaning only after a solve; the function does not check that one has taken place. Without
// arrays it returns 0, which is also a possible eigenvalue.
TSF64 bCEigenVector::Eigenvalue(TSI32 a_iIndex) const
{
    return IsAllocated() ? m_pDiag[a_iIndex] : 0.0;
}

// Eigenvectors are stored as columns: a_iColumn picks the vector that belongs to
// Eigenvalue(a_iColumn), and a_iRow its component.
TSF64 bCEigenVector::Eigenvector(TSI32 a_iRow, TSI32 a_iColumn) const
{
    return IsAllocated() ? m_ppMatrix[a_iRow][a_iColumn] : 0.0;
}

// Fetches column a_iIndex in single precision. Eigenvectors have a length of about 1, so the zero
// vector returned for other sizes or missing arrays cannot be mistaken for a result.
void bCEigenVector::Eigenvector(TSI32 a_iIndex, bCVector & a_vecOut) const
{
    if (m_iSize != 3 || !IsAllocated())
    {
        a_vecOut.SetVector(0.0f, 0.0f, 0.0f);
        return;
    }
    a_vecOut.SetVector(static_cast<TSF32>(m_ppMatrix[0][a_iIndex]), static_cast<TSF32>(m_ppMatrix[1][a_iIndex]),
                       static_cast<TSF32>(m_ppMatrix[2][a_iIndex]));
}

// --- solving ---------------------------------------------------------------

TSBool bCEigenVector::Solve(TSI32 a_iOrder, bESort a_eSort)
{
    if (!IsAllocated())
        return TSFalse;
    // A positive order is a promise about the size and must match it. On a mismatch the matrix is
    // left untouched, so the right function can still be called.
    if (a_iOrder > 0 && a_iOrder != m_iSize)
    {
        Report(invalid_size);
        return TSFalse;
    }
    // Zero means "choose by size" and a negative order forces the general reduction. For a size of
    // 3, orders 3 and 0 give 3 and lead to Tridiagonal3, while -1 gives 0 and falls through to
    // TridiagonalN. A size of 5 with order 0 also ends in the default case.
    TSI32 const iReduction = a_iOrder < 0 ? 0 : m_iSize;
    switch (iReduction)
    {
    case 2:
        Tridiagonal2(m_ppMatrix, m_pDiag, m_pSubd);
        break;
    case 3:
        Tridiagonal3(m_ppMatrix, m_pDiag, m_pSubd);
        break;
    case 4:
        Tridiagonal4(m_ppMatrix, m_pDiag, m_pSubd);
        break;
    default:
        TridiagonalN(m_iSize, m_ppMatrix, m_pDiag, m_pSubd);
        break;
    }
    // Needs the accumulated transformation in m_ppMatrix and not the input: the rotations are
    // multiplied onto it, which turns its columns into eigenvectors of the original matrix.
    TSBool const bConverged = QLAlgorithm(m_iSize, m_pDiag, m_pSubd, m_ppMatrix);
    // The sort also runs when the iteration gave up, so sorted values are no proof of success; the
    // return value is.
    if (a_eSort == bESort_Decreasing)
        DecreasingSort(m_iSize, m_pDiag, m_ppMatrix);
    else if (a_eSort == bESort_Increasing)
        IncreasingSort(m_iSize, m_pDiag, m_ppMatrix);
    return bConverged;
}

// The numbered variants fail with invalid_size unless the matrix has that very size.
TSBool bCEigenVector::EigenStuff2()
{
    return Solve(2, bESort_None);
}
TSBool bCEigenVector::EigenStuff3()
{
    return Solve(3, bESort_None);
}
TSBool bCEigenVector::EigenStuff4()
{
    return Solve(4, bESort_None);
}
// Uses the Householder reduction for any size, even for 2 to 4, where EigenStuff would take the
// special forms. Both routes solve the same problem but may differ in rounding and in the signs of
// the vectors.
TSBool bCEigenVector::EigenStuffN()
{
    return Solve(-1, bESort_None);
}
TSBool bCEigenVector::EigenStuff()
{
    return Solve(0, bESort_None);
}
TSBool bCEigenVector::DecrSortEigenStuff2()
{
    return Solve(2, bESort_Decreasing);
}
TSBool bCEigenVector::DecrSortEigenStuff3()
{
    return Solve(3, bESort_Decreasing);
}
TSBool bCEigenVector::DecrSortEigenStuff4()
{
    return Solve(4, bESort_Decreasing);
}
TSBool bCEigenVector::DecrSortEigenStuffN()
{
    return Solve(-1, bESort_Decreasing);
}
TSBool bCEigenVector::DecrSortEigenStuff()
{
    return Solve(0, bESort_Decreasing);
}
TSBool bCEigenVector::IncrSortEigenStuff2()
{
    return Solve(2, bESort_Increasing);
}
TSBool bCEigenVector::IncrSortEigenStuff3()
{
    return Solve(3, bESort_Increasing);
}
TSBool bCEigenVector::IncrSortEigenStuff4()
{
    return Solve(4, bESort_Increasing);
}
TSBool bCEigenVector::IncrSortEigenStuffN()
{
    return Solve(-1, bESort_Increasing);
}
TSBool bCEigenVector::IncrSortEigenStuff()
{
    return Solve(0, bESort_Increasing);
}

// Stops after the first stage, so the tridiagonal form can be read through Tdiag and Tsubdiag and
// the transformation through Matrix. The input is overwritten, so a solve right after this would
// work on the transformation and not on the original matrix.
TSBool bCEigenVector::Reduce()
{
    if (!IsAllocated())
        return TSFalse;
    TridiagonalN(m_iSize, m_ppMatrix, m_pDiag, m_pSubd);
    return TSTrue;
}

// --- reductions ------------------------------------------------------------

void bCEigenVector::Tridiagonal2(TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd)
{
    // A 2x2 matrix is tridiagonal as it stands. The values have to be taken out before the matrix
    // becomes the identity, which is the starting point for the rotations.
    a_pDiag[0]  = a_ppM[0][0];
    a_pDiag[1]  = a_ppM[1][1];
    a_pSubd[0]  = a_ppM[0][1];
    a_pSubd[1]  = 0.0;
    a_ppM[0][0] = 1.0;
    a_ppM[0][1] = 0.0;
    a_ppM[1][0] = 0.0;
    a_ppM[1][1] = 1.0;
}

void bCEigenVector::Tridiagonal3(TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd)
{
    // Only the diagonal and the upper triangle are read, while TridiagonalN reads the lower one.
    // Callers that set single elements must fill both halves alike to get the same answer from
    // either.
    TSF64 const a00 = a_ppM[0][0];
    TSF64 const a01 = a_ppM[0][1];
    TSF64 const a02 = a_ppM[0][2];
    TSF64 const a11 = a_ppM[1][1];
    TSF64 const a12 = a_ppM[1][2];
    TSF64 const a22 = a_ppM[2][2];

    a_pDiag[0] = a00;
    a_pSubd[2] = 0.0;
    // Nothing needs clearing in this case, and the division by dLength below is avoided when a01
    // is 0 as well.
    if (a02 == 0.0)
    {
        a_pDiag[1] = a11;
        a_pDiag[2] = a22;
        a_pSubd[0] = a01;
        a_pSubd[1] = a12;
        for (TSI32 r = 0; r < 3; ++r)
            for (TSI32 c = 0; c < 3; ++c)
                a_ppM[r][c] = r == c ? 1.0 : 0.0;
        return;
    }
    // One plane rotation in rows and columns 1 and 2 clears a02.
    TSF64 const dLength = SqrtF(a01 * a01 + a02 * a02);
    // Example with a01 = 3, a02 = 4, a11 = 1, a12 = 0, a22 = 2: dLength is 5, u 0.6, v 0.8 and q
    // 0.8. The diagonal becomes 1.64 and 1.36, still adding up to 3, and the sub-diagonal 5 and
    // -0.48.
    TSF64 const u       = a01 / dLength;
    TSF64 const v       = a02 / dLength;
    TSF64 const q       = 2.0 * u * a12 + v * (a22 - a11);
    a_pDiag[1]          = a11 + v * q;
    a_pDiag[2]          = a22 - v * q;
    a_pSubd[0]          = dLength;
    a_pSubd[1]          = a12 - u * q;
    a_ppM[0][0]         = 1.0;
    a_ppM[0][1]         = 0.0;
    a_ppM[0][2]         = 0.0;
    a_ppM[1][0]         = 0.0;
    // The block (u, v; v, -u) equals its own inverse and has determinant -1. The eigenvector
    // columns can thus form a left-handed set, and a caller that needs a right-handed frame has to
    // check for it.
    a_ppM[1][1]         = u;
    a_ppM[1][2]         = v;
    a_ppM[2][0]         = 0.0;
    a_ppM[2][1]         = v;
    a_ppM[2][2]         = -u;
}

void bCEigenVector::Tridiagonal4(TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd)
{
    // The upper triangle is copied first, because the matrix is overwritten with the
    // transformation while these values are still needed.
    TSF64 const a00 = a_ppM[0][0];
    TSF64 const a01 = a_ppM[0][1];
    TSF64 const a02 = a_ppM[0][2];
    TSF64 const a03 = a_ppM[0][3];
    TSF64 const a11 = a_ppM[1][1];
    TSF64 const a12 = a_ppM[1][2];
    TSF64 const a13 = a_ppM[1][3];
    TSF64 const a22 = a_ppM[2][2];
    TSF64 const a23 = a_ppM[2][3];
    TSF64 const a33 = a_ppM[3][3];

    a_pDiag[0]  = a00;
    a_pSubd[3]  = 0.0;
    // Index 0 keeps its axis in every branch, so row and column 0 of the transformation are those
    // of the identity.
    a_ppM[0][0] = 1.0;
    a_ppM[0][1] = 0.0;
    a_ppM[0][2] = 0.0;
    a_ppM[0][3] = 0.0;
    a_ppM[1][0] = 0.0;
    a_ppM[2][0] = 0.0;
    a_ppM[3][0] = 0.0;

    if (a02 == 0.0 && a03 == 0.0)
    {
        // Row 0 is already tridiagonal; reduce the block of indexes 2 and 3.
        a_pDiag[1]  = a11;
        a_pSubd[0]  = a01;
        a_ppM[1][1] = 1.0;
        a_ppM[1][2] = 0.0;
        a_ppM[1][3] = 0.0;
        a_ppM[2][1] = 0.0;
        a_ppM[3][1] = 0.0;
        if (a13 == 0.0)
        {
            a_pDiag[2]  = a22;
            a_pDiag[3]  = a33;
            a_pSubd[1]  = a12;
            a_pSubd[2]  = a23;
            a_ppM[2][2] = 1.0;
            a_ppM[2][3] = 0.0;
            a_ppM[3][2] = 0.0;
            a_ppM[3][3] = 1.0;
            return;
        }
        // The same step as in Tridiagonal3, one index further down: a12 and a13 are merged into
        // one element and a13 disappears.
        TSF64 const dLength = SqrtF(a12 * a12 + a13 * a13);
        TSF64 const u       = a12 / dLength;
        TSF64 const v       = a13 / dLength;
        TSF64 const q       = 2.0 * u * a23 + v * (a33 - a22);
        a_pDiag[2]          = a22 + v * q;
        a_pDiag[3]          = a33 - v * q;
        a_pSubd[1]          = dLength;
        a_pSubd[2]          = a23 - u * q;
        a_ppM[2][2]         = u;
        a_ppM[2][3]         = v;
        a_ppM[3][2]         = v;
        a_ppM[3][3]         = -u;
        return;
    }

    // B is the lower-right 3x3 block; vectors have the components of the
    // indexes 1, 2, 3. The new basis is n (row 0 direction), v and w.
    auto const BTimes = [&](TSF64 const(&a_x)[3], TSF64(&a_out)[3])
    {
        a_out[0] = a11 * a_x[0] + a12 * a_x[1] + a13 * a_x[2];
        a_out[1] = a12 * a_x[0] + a22 * a_x[1] + a23 * a_x[2];
        a_out[2] = a13 * a_x[0] + a23 * a_x[1] + a33 * a_x[2];
    };
    auto const Dot = [](TSF64 const(&a_a)[3], TSF64 const(&a_b)[3])
    { return a_a[0] * a_b[0] + a_a[1] * a_b[1] + a_a[2] * a_b[2]; };

    // Turning the first new axis into the direction of (a01, a02, a03) merges the three into one
    // element. For (1, 2, 2) dLength is 3 and n is (1/3, 2/3, 2/3).
    TSF64 const dLength = SqrtF(a01 * a01 + a02 * a02 + a03 * a03);
    TSF64 const n[3]    = {a01 / dLength, a02 / dLength, a03 / dLength};
    a_pSubd[0]          = dLength;
    TSF64 Bn[3];
    BTimes(n, Bn);
    a_pDiag[1] = Dot(n, Bn);

    TSF64       v[3];
    // The cross product of n and B n is perpendicular to both. As w has no part along B n, the
    // element that would couple indexes 1 and 3 is zero, which is just what the tridiagonal form
    // demands.
    TSF64       w[3]         = {n[1] * Bn[2] - n[2] * Bn[1], n[2] * Bn[0] - n[0] * Bn[2], n[0] * Bn[1] - n[1] * Bn[0]};
    TSF64 const dCrossLength = SqrtF(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (dCrossLength > 0.0)
    {
        for (TSF64 & dValue : w)
            dValue /= dCrossLength;
        // w and n are perpendicular unit vectors, so their cross product has unit length and needs
        // no scaling.
        v[0] = w[1] * n[2] - w[2] * n[1];
        v[1] = w[2] * n[0] - w[0] * n[2];
        v[2] = w[0] * n[1] - w[1] * n[0];
        TSF64 Bv[3];
        BTimes(v, Bv);
        a_pSubd[1] = Dot(n, Bv);
        a_pDiag[2] = Dot(v, Bv);
        a_pSubd[2] = Dot(w, Bv);
        TSF64 Bw[3];
        BTimes(w, Bw);
        a_pDiag[3] = Dot(w, Bw);
    }
    else
    {
        // B n is parallel to n: any v, w completing the basis will do.
        a_pSubd[1]    = 0.0;
        // P is the squared part of n off the first axis, and the formulas below divide by it. For
        // n = (0.6, 0.8, 0) P is 0.64 and dShift -0.4, which gives v = (-0.8, 0.6, 0) and w = (0,
        // 0, 1), both perpendicular to n.
        TSF64 const P = n[1] * n[1] + n[2] * n[2];
        if (P > 0.0)
        {
            TSF64 const dShift = n[0] - 1.0;
            v[0]               = -n[1];
            v[1]               = 1.0 + n[1] * n[1] * dShift / P;
            v[2]               = n[1] * n[2] * dShift / P;
            w[0]               = -n[2];
            w[1]               = v[2];
            w[2]               = 1.0 + n[2] * n[2] * dShift / P;
            TSF64 Bv[3];
            BTimes(v, Bv);
            a_pDiag[2] = Dot(v, Bv);
            a_pSubd[2] = Dot(w, Bv);
            TSF64 Bw[3];
            BTimes(w, Bw);
            a_pDiag[3] = Dot(w, Bw);
        }
        else
        {
            // n lies along the first axis, so the other two axes serve as they are and the
            // elements of B can be copied.
            v[0]       = 0.0;
            v[1]       = 1.0;
            v[2]       = 0.0;
            w[0]       = 0.0;
            w[1]       = 0.0;
            w[2]       = 1.0;
            a_pDiag[2] = a22;
            a_pSubd[2] = a23;
            a_pDiag[3] = a33;
        }
    }
    // The new basis vectors become columns 1 to 3, in the same order as the diagonal and
    // sub-diagonal elements computed from them.
    for (TSI32 r = 0; r < 3; ++r)
    {
        a_ppM[r + 1][1] = n[r];
        a_ppM[r + 1][2] = v[r];
        a_ppM[r + 1][3] = w[r];
    }
}

// Works for any accepted size and reads only the lower triangle and the diagonal of the input. The
// upper triangle is used as storage for the vectors that the second loop needs.
void bCEigenVector::TridiagonalN(TSI32 a_iSize, TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd)
{
    // Householder reduction with accumulation, rows from the last to the
    // second. During the loop subd[i] holds the element coupling i - 1 and
    // i, and diag[i] the reflection's h (0 when it was skipped).
    for (TSI32 i = a_iSize - 1; i >= 1; --i)
    {
        TSI32 const l = i - 1;
        TSF64       h = 0.0;
        if (l > 0)
        {
            TSF64 dScale = 0.0;
            for (TSI32 k = 0; k <= l; ++k)
                dScale += AbsF(a_ppM[i][k]);
            // The row is already clear left of the diagonal, so no reflection is made; h stays 0
            // and marks this for the accumulation.
            if (dScale == 0.0)
                a_pSubd[i] = a_ppM[i][l];
            else
            {
                for (TSI32 k = 0; k <= l; ++k)
                {
                    // Scaling keeps the squares in range. For the row (3, 4) dScale is 7, the
                    // scaled row (3/7, 4/7) and h 25/49. Then g is -5/7, the sub-diagonal element
                    // 7 * -5/7 = -5, h becomes 45/49 and the last entry 9/7.
                    a_ppM[i][k] /= dScale;
                    h += a_ppM[i][k] * a_ppM[i][k];
                }
                TSF64 f    = a_ppM[i][l];
                // g gets the sign opposite to f, so f - g below adds two magnitudes and cannot
                // cancel out.
                TSF64 g    = f > 0.0 ? -SqrtF(h) : SqrtF(h);
                a_pSubd[i] = dScale * g;
                h -= f * g;
                a_ppM[i][l] = f - g;
                f           = 0.0;
                for (TSI32 j = 0; j <= l; ++j)
                {
                    // Column i keeps the reflection vector divided by h; the accumulation
                    // multiplies by it after row i has served as the other factor.
                    a_ppM[j][i] = a_ppM[i][j] / h;
                    g           = 0.0;
                    for (TSI32 k = 0; k <= j; ++k)
                        g += a_ppM[j][k] * a_ppM[i][k];
                    // Beyond the diagonal the mirrored element [k][j] is read, because only the
                    // lower triangle is kept up to date.
                    for (TSI32 k = j + 1; k <= l; ++k)
                        g += a_ppM[k][j] * a_ppM[i][k];
                    // The entries below i are free at this point and serve as a work vector; their
                    // final values are written when the loop gets down to them. Entry i is already
                    // final and is not touched, as j stays below i.
                    a_pSubd[j] = g / h;
                    f += a_pSubd[j] * a_ppM[i][j];
                }
                TSF64 const hh = f / (h + h);
                for (TSI32 j = 0; j <= l; ++j)
                {
                    f          = a_ppM[i][j];
                    g          = a_pSubd[j] - hh * f;
                    // The corrected entry must be stored before the inner loop, which reads the
                    // entries 0..j and relies on all of them being corrected.
                    a_pSubd[j] = g;
                    for (TSI32 k = 0; k <= j; ++k)
                        a_ppM[j][k] -= f * a_pSubd[k] + g * a_ppM[i][k];
                }
            }
        }
        else
            a_pSubd[i] = a_ppM[i][l];
        a_pDiag[i] = h;
    }
    a_pDiag[0] = 0.0;
    a_pSubd[0] = 0.0;

    // Accumulate the transformations into the matrix.
    for (TSI32 i = 0; i < a_iSize; ++i)
    {
        TSI32 const l = i - 1;
        // a_pDiag[i] still holds h here, not a diagonal element. Rows and columns below i contain
        // the product of the earlier reflections, so the order has to be ascending.
        if (a_pDiag[i] != 0.0)
        {
            for (TSI32 j = 0; j <= l; ++j)
            {
                TSF64 g = 0.0;
                for (TSI32 k = 0; k <= l; ++k)
                    g += a_ppM[i][k] * a_ppM[k][j];
                for (TSI32 k = 0; k <= l; ++k)
                    a_ppM[k][j] -= g * a_ppM[k][i];
            }
        }
        // The real diagonal element is fetched here, just before its place in the matrix is taken
        // by the 1 of the growing transformation.
        a_pDiag[i]  = a_ppM[i][i];
        a_ppM[i][i] = 1.0;
        for (TSI32 j = 0; j <= l; ++j)
        {
            a_ppM[j][i] = 0.0;
            a_ppM[i][j] = 0.0;
        }
    }

    // Move the sub-diagonal down: subd[i] couples i and i + 1.
    for (TSI32 i = 1; i < a_iSize; ++i)
        a_pSubd[i - 1] = a_pSubd[i];
    // Gives the array the same layout as the special forms. The slot must exist, since the QL
    // sweep writes to element m + 1, which can be the last one.
    a_pSubd[a_iSize - 1] = 0.0;
}

// --- QL iteration ----------------------------------------------------------

TSBool bCEigenVector::QLAlgorithm(TSI32 a_iSize, TSF64 * a_pDiag, TSF64 * a_pSubd, TSF64 ** a_ppM)
{
    // One eigenvalue is settled per index: the inner loop repeats until element i of the
    // sub-diagonal is negligible, and a_pDiag[i] is then final.
    for (TSI32 i = 0; i < a_iSize; ++i)
    {
        TSI32 iIteration = 0;
        for (; iIteration < c_iMaxIterations; ++iIteration)
        {
            // The first negligible sub-diagonal element at or after i.
            TSI32 k = i;
            for (; k <= a_iSize - 2; ++k)
            {
                TSF64 const dSum = AbsF(a_pDiag[k]) + AbsF(a_pDiag[k + 1]);
                // Negligible means that adding the element does not change the sum of its diagonal
                // neighbours. With a sum of 2, an element of 1e-17 vanishes and one of 1e-10 does
                // not. If no element passes, k ends at the last index and the sweep covers the
                // whole rest.
                if (AbsF(a_pSubd[k]) + dSum == dSum)
                    break;
            }
            if (k == i)
                break;

            // The division is possible because a zero a_pSubd[i] would have ended the loop above
            // with k equal to i. g and r give the shift, taken from the 2x2 block at i, which
            // speeds up convergence.
            TSF64 g = (a_pDiag[i + 1] - a_pDiag[i]) / (2.0 * a_pSubd[i]);
            TSF64 r = SqrtF(g * g + 1.0);
            if (g < 0.0)
                g = a_pDiag[k] - a_pDiag[i] + a_pSubd[i] / (g - r);
            else
                g = a_pDiag[k] - a_pDiag[i] + a_pSubd[i] / (g + r);
            TSF64 s = 1.0;
            TSF64 c = 1.0;
            TSF64 p = 0.0;
            // Sweeps upwards from k - 1 to i. For the matrix (2, 1; 1, 2) the start is g = 1; one
            // rotation with s = c = 0.707 gives p = 1, sets a_pDiag[1] to 3 and then a_pDiag[0] to
            // 2 - 1 = 1, up to rounding.
            for (TSI32 m = k - 1; m >= i; --m)
            {
                TSF64 const f = s * a_pSubd[m];
                TSF64 const b = c * a_pSubd[m];
                // Divides by the larger of the two magnitudes, so the square taken next cannot
                // overflow.
                if (AbsF(g) <= AbsF(f))
                {
                    c              = g / f;
                    r              = SqrtF(c * c + 1.0);
                    a_pSubd[m + 1] = f * r;
                    s              = 1.0 / r;
                    c *= s;
                }
                else
                {
                    s              = f / g;
                    r              = SqrtF(s * s + 1.0);
                    a_pSubd[m + 1] = g * r;
                    c              = 1.0 / r;
                    s *= c;
                }
                g              = a_pDiag[m + 1] - p;
                r              = (a_pDiag[m] - g) * s + 2.0 * c * b;
                p              = s * r;
                a_pDiag[m + 1] = g + p;
                g              = c * r - b;
                // Applies the same rotation to columns m and m + 1 of the transformation. The old
                // value of column m + 1 is kept in t, because both new values depend on it.
                for (TSI32 row = 0; row < a_iSize; ++row)
                {
                    TSF64 * const pRow = a_ppM[row];
                    TSF64 const   t    = pRow[m + 1];
                    pRow[m + 1]        = s * pRow[m] + c * t;
                    pRow[m]            = c * pRow[m] - s * t;
                }
            }
            a_pDiag[i] -= p;
            a_pSubd[i] = g;
            // The first rotation of the sweep wrote into element k; it is set back to 0 so that
            // the block stays separated from the rest.
            a_pSubd[k] = 0.0;
        }
        // Leaving through the break keeps the count below the limit, so equality means that the
        // steps ran out. The entries before i are finished eigenvalues; those from i on are not.
        if (iIteration == c_iMaxIterations)
        {
            Report(ql_exceeded);
            return TSFalse;
        }
    }
    return TSTrue;
}

// --- sorts -----------------------------------------------------------------

namespace
{
    // Must go with every swap of two eigenvalues, or values and vectors would no longer belong
    // together.
    void SwapColumns(TSI32 a_iSize, TSF64 ** a_ppM, TSI32 a_iA, TSI32 a_iB)
    {
        for (TSI32 row = 0; row < a_iSize; ++row)
            std::swap(a_ppM[row][a_iA], a_ppM[row][a_iB]);
    }
} // namespace

// A selection sort, which needs at most size - 1 column swaps. It compares signed values, so -5
// comes after 1 despite its larger magnitude. The strict comparison avoids swapping equal values.
void bCEigenVector::DecreasingSort(TSI32 a_iSize, TSF64 * a_pValues, TSF64 ** a_ppM)
{
    for (TSI32 i = 0; i <= a_iSize - 2; ++i)
    {
        TSI32 iBest = i;
        for (TSI32 j = i + 1; j < a_iSize; ++j)
            if (a_pValues[j] > a_pValues[iBest])
                iBest = j;
        if (iBest != i)
        {
            std::swap(a_pValues[i], a_pValues[iBest]);
            SwapColumns(a_iSize, a_ppM, i, iBest);
        }
    }
}

void bCEigenVector::IncreasingSort(TSI32 a_iSize, TSF64 * a_pValues, TSF64 ** a_ppM)
{
    for (TSI32 i = 0; i <= a_iSize - 2; ++i)
    {
        TSI32 iBest = i;
        for (TSI32 j = i + 1; j < a_iSize; ++j)
            if (a_pValues[j] < a_pValues[iBest])
                iBest = j;
        if (iBest != i)
        {
            std::swap(a_pValues[i], a_pValues[iBest]);
            SwapColumns(a_iSize, a_ppM, i, iBest);
        }
    }
}

// --- errors ----------------------------------------------------------------

TSI32 bCEigenVector::Number(TSU32 a_u32Value)
{
    // Returns the position of the highest set bit, or -1 for 0. For 4 the loop runs three times
    // (4, 2, 1) and yields 2.
    TSI32 iIndex = -1;
    for (; a_u32Value != 0; a_u32Value >>= 1)
        ++iIndex;
    return iIndex;
}

void bCEigenVector::Report(TSU32 a_u32Code)
{
    // An atomic OR keeps the bits that solvers on other threads set at the same moment. Relaxed
    // order is enough, because no other data is handed over through this word.
    error.fetch_or(a_u32Code, std::memory_order_relaxed);
    TSI32 const iIndex = Number(a_u32Code);
    // The bounds protect the message table, so a code without a text still sets its bit but prints
    // nothing.
    if (iIndex >= 0 && iIndex < 3)
        g_EmptyDebugOutF("bCEigenVector: %s", message[iIndex]);
}
