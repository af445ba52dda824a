#ifndef TS_EIGENVECTORS_H_INCLUDED
#define TS_EIGENVECTORS_H_INCLUDED

// Eigenvalues and eigenvectors of a real symmetric matrix of order 2 or more,
// in double precision: an orthogonal reduction to tridiagonal form (closed
// forms for orders 2, 3 and 4, Householder above) followed by the QL
// algorithm with implicit shifts, which also accumulates the eigenvectors.
//
// Typical use: construct with the order, fill both triangles with Matrix(),
// call one of the solving members, read Eigenvalue(i) and Eigenvector().
// After a solve, column k of the matrix is the unit eigenvector of
// eigenvalue k; the input is overwritten, so solving again needs a refill.

#include <atomic>

#include "bedrock/kernel/ts_types.h"

class bCVector;

class BEDROCK_EXPORT bCEigenVector
{
public:
    // Conditions, OR-ed into the class-wide mask `error`.
    enum bEError : TSU32
    {
        invalid_size      = 1, // order below 2 (or above ms_iMaxSize), or a solver of another order
        allocation_failed = 2,
        ql_exceeded       = 4 // the QL algorithm did not converge within 30 iterations for one eigenvalue
    };

    // Every condition ever reported, by any solver; nothing in the class
    // clears it. Atomic so that concurrent solvers never lose a bit.
    static std::atomic<TSU32> error;
    // The texts of the conditions, indexed by the bit number (Number()).
    static char const * const message[3];

    // The largest order accepted: the arrays then take 128 MiB.
    static constexpr TSI32 ms_iMaxSize = 4096;

public:
    // Allocates the arrays for an order of 2 or more; a smaller (or too
    // large) order reports invalid_size and allocates nothing.
    explicit bCEigenVector(TSI32 a_iSize);
    ~bCEigenVector();

    // The solver owns its arrays: copying would share them.
    bCEigenVector(bCEigenVector const &)             = delete;
    bCEigenVector & operator=(bCEigenVector const &) = delete;

public:
    TSI32 GetSize() const { return m_iSize; }
    // True when the arrays exist (order accepted and allocations succeeded).
    TSBool IsAllocated() const { return m_ppMatrix != nullptr && m_pDiag != nullptr && m_pSubd != nullptr; }

    // Element access. Indexes are not checked; a solver without arrays hands
    // out one scratch element so that a caller that ignored the error still
    // writes nowhere else.
    TSF64 & Matrix(TSI32 a_iRow, TSI32 a_iColumn);
    // Copies an N x N matrix given as N row pointers.
    bCEigenVector & Matrix(TSF64 ** a_ppSource);
    TSF64 &         Tdiag(TSI32 a_iIndex);
    TSF64 &         Tsubdiag(TSI32 a_iIndex);

    TSF64         Eigenvalue(TSI32 a_iIndex) const;
    TSF64 const * Eigenvalue() const { return m_pDiag; }
    // Component a_iRow of eigenvector a_iColumn.
    TSF64          Eigenvector(TSI32 a_iRow, TSI32 a_iColumn) const;
    TSF64 const ** Eigenvector() const { return const_cast<TSF64 const **>(m_ppMatrix); }
    // Eigenvector i in single precision for a solver of order 3; (0, 0, 0)
    // for any other order.
    void Eigenvector(TSI32 a_iIndex, bCVector & a_vecOut) const;

public:
    // Solving: the reduction named by the order (2, 3, 4 or any order for
    // N), then the QL algorithm, then for the Decr/Incr forms a selection
    // sort of the eigenvalues with their eigenvectors. Each returns true when
    // the QL algorithm converged. False when it did not (ql_exceeded; this
    // and the later eigenpairs stay as the last iteration left them), when
    // the solver has no arrays or when the member's order is not the
    // solver's (invalid_size; nothing is touched).
    TSBool EigenStuff2();
    TSBool EigenStuff3();
    TSBool EigenStuff4();
    TSBool EigenStuffN();
    TSBool EigenStuff();
    TSBool DecrSortEigenStuff2();
    TSBool DecrSortEigenStuff3();
    TSBool DecrSortEigenStuff4();
    TSBool DecrSortEigenStuffN();
    TSBool DecrSortEigenStuff();
    TSBool IncrSortEigenStuff2();
    TSBool IncrSortEigenStuff3();
    TSBool IncrSortEigenStuff4();
    TSBool IncrSortEigenStuffN();
    TSBool IncrSortEigenStuff();

    // Only the Householder reduction: diag, subd and the accumulated
    // orthogonal matrix, no QL step. False without arrays.
    TSBool Reduce();

    // Index of the highest set bit (0 for 1, 1 for 2, 2 for 4); -1 for 0.
    static TSI32 Number(TSU32 a_u32Value);

private:
    enum bESort : TSI32
    {
        bESort_None,
        bESort_Decreasing,
        bESort_Increasing
    };

    // a_iOrder 0 chooses by the solver's order; -1 forces the general one.
    TSBool Solve(TSI32 a_iOrder, bESort a_eSort);

    static void   Tridiagonal2(TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd);
    static void   Tridiagonal3(TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd);
    static void   Tridiagonal4(TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd);
    static void   TridiagonalN(TSI32 a_iSize, TSF64 ** a_ppM, TSF64 * a_pDiag, TSF64 * a_pSubd);
    static TSBool QLAlgorithm(TSI32 a_iSize, TSF64 * a_pDiag, TSF64 * a_pSubd, TSF64 ** a_ppM);
    static void   DecreasingSort(TSI32 a_iSize, TSF64 * a_pValues, TSF64 ** a_ppM);
    static void   IncreasingSort(TSI32 a_iSize, TSF64 * a_pValues, TSF64 ** a_ppM);
    static void   Report(TSU32 a_u32Code);

    void Release();

private:
    TSI32    m_iSize;
    TSF64 ** m_ppMatrix;
    TSF64 *  m_pDiag;
    TSF64 *  m_pSubd;
    TSF64    m_dScratch;
};

#endif
