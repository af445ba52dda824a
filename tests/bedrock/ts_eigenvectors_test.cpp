// The symmetric eigen solver: the closed-form and Householder reductions
// with the QL iteration, the sorts, and its refusals (bad order, failed
// allocation, no convergence).

#include "bedrock/math/ts_eigenvectors.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/math/ts_vector.h"
#include "platform/heap/ts_heap.h"

namespace
{
    using Matrix = std::vector<std::vector<TSF64>>;

    void Fill(bCEigenVector & a_Solver, Matrix const & a_Source)
    {
        for (std::size_t r = 0; r < a_Source.size(); ++r)
            for (std::size_t c = 0; c < a_Source.size(); ++c)
                a_Solver.Matrix(static_cast<TSI32>(r), static_cast<TSI32>(c)) = a_Source[r][c];
    }

    Matrix RandomSymmetric(TSI32 a_iSize, std::uint32_t a_u32Seed)
    {
        std::mt19937                          Engine(a_u32Seed);
        std::uniform_real_distribution<TSF64> Values(-10.0, 10.0);
        Matrix                                Result(a_iSize, std::vector<TSF64>(a_iSize));
        for (TSI32 r = 0; r < a_iSize; ++r)
            for (TSI32 c = r; c < a_iSize; ++c)
                Result[r][c] = Result[c][r] = Values(Engine);
        return Result;
    }

    // A·v_k = λ_k·v_k for every k, and the eigenvector matrix orthonormal,
    // both within a relative tolerance.
    void ExpectEigenDecomposition(Matrix const & a_Source, bCEigenVector const & a_Solver, TSF64 a_dTolerance)
    {
        TSI32 const iSize = a_Solver.GetSize();
        TSF64       dNorm = 0.0;
        for (auto const & Row : a_Source)
            for (TSF64 dValue : Row)
                dNorm = std::max(dNorm, std::fabs(dValue));
        for (TSI32 k = 0; k < iSize; ++k)
        {
            for (TSI32 r = 0; r < iSize; ++r)
            {
                TSF64 dProduct = 0.0;
                for (TSI32 c = 0; c < iSize; ++c)
                    dProduct += a_Source[r][c] * a_Solver.Eigenvector(c, k);
                EXPECT_NEAR(dProduct, a_Solver.Eigenvalue(k) * a_Solver.Eigenvector(r, k), a_dTolerance * dNorm * iSize)
                    << "eigenpair " << k << ", row " << r;
            }
            for (TSI32 j = 0; j < iSize; ++j)
            {
                TSF64 dDot = 0.0;
                for (TSI32 r = 0; r < iSize; ++r)
                    dDot += a_Solver.Eigenvector(r, k) * a_Solver.Eigenvector(r, j);
                EXPECT_NEAR(k == j ? 1.0 : 0.0, dDot, a_dTolerance) << "columns " << k << ", " << j;
            }
        }
    }

    // Fails the allocation whose turn (counted from 1) is in *a_pUser.
    int FailNthAllocation(std::size_t, void * a_pUser)
    {
        int & iCountdown = *static_cast<int *>(a_pUser);
        return --iCountdown == 0 ? 1 : 0;
    }
} // namespace

static_assert(!std::is_copy_constructible_v<bCEigenVector> && !std::is_copy_assignable_v<bCEigenVector>,
              "a solver owns its arrays; a copy would share them");

TEST(EigenVector, DiagonalMatrixSortsBothWays)
{
    bCEigenVector Solver(3);
    Fill(Solver, {{3, 0, 0}, {0, 1, 0}, {0, 0, 2}});
    ASSERT_TRUE(Solver.IncrSortEigenStuff3());
    EXPECT_EQ(1.0, Solver.Eigenvalue(0));
    EXPECT_EQ(2.0, Solver.Eigenvalue(1));
    EXPECT_EQ(3.0, Solver.Eigenvalue(2));
    bCVector vecAxis;
    Solver.Eigenvector(0, vecAxis);
    EXPECT_EQ(bCVector(0, 1, 0), vecAxis);
    Solver.Eigenvector(1, vecAxis);
    EXPECT_EQ(bCVector(0, 0, 1), vecAxis);
    Solver.Eigenvector(2, vecAxis);
    EXPECT_EQ(bCVector(1, 0, 0), vecAxis);

    Fill(Solver, {{3, 0, 0}, {0, 1, 0}, {0, 0, 2}});
    ASSERT_TRUE(Solver.DecrSortEigenStuff3());
    EXPECT_EQ(3.0, Solver.Eigenvalue(0));
    EXPECT_EQ(2.0, Solver.Eigenvalue(1));
    EXPECT_EQ(1.0, Solver.Eigenvalue(2));
    Solver.Eigenvector(0, vecAxis);
    EXPECT_EQ(bCVector(1, 0, 0), vecAxis);
    Solver.Eigenvector(1, vecAxis);
    EXPECT_EQ(bCVector(0, 0, 1), vecAxis);
    Solver.Eigenvector(2, vecAxis);
    EXPECT_EQ(bCVector(0, 1, 0), vecAxis);
}

TEST(EigenVector, TwoByTwo)
{
    bCEigenVector Solver(2);
    Fill(Solver, {{2, 1}, {1, 2}});
    ASSERT_TRUE(Solver.EigenStuff2());
    EXPECT_NEAR(1.0, Solver.Eigenvalue(0), 1e-6);
    EXPECT_NEAR(3.0, Solver.Eigenvalue(1), 1e-6);
    TSF64 const dHalfRoot = std::sqrt(0.5);
    EXPECT_NEAR(dHalfRoot, Solver.Eigenvector(0, 0), 1e-4);
    EXPECT_NEAR(-dHalfRoot, Solver.Eigenvector(1, 0), 1e-4);
    EXPECT_NEAR(dHalfRoot, Solver.Eigenvector(0, 1), 1e-4);
    EXPECT_NEAR(dHalfRoot, Solver.Eigenvector(1, 1), 1e-4);
}

TEST(EigenVector, EqualEigenvaluesKeepTheirOrder)
{
    // Already diagonal: the eigenvectors come out as the unit columns in
    // order, so every swap is visible.
    bCEigenVector Solver(4);
    Fill(Solver, {{5, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 5, 0}, {0, 0, 0, 2}});
    ASSERT_TRUE(Solver.DecrSortEigenStuff4());
    // Position 0: the 5 at 0 beats the later equal 5. Position 1: the 5 at
    // 2 swaps with the 2 at 1, which then beats the later equal 2.
    TSI32 const arrExpectedUnit[4] = {0, 2, 1, 3};
    for (TSI32 k = 0; k < 4; ++k)
        for (TSI32 r = 0; r < 4; ++r)
            EXPECT_EQ(r == arrExpectedUnit[k] ? 1.0 : 0.0, Solver.Eigenvector(r, k)) << "column " << k;

    Fill(Solver, {{5, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 5, 0}, {0, 0, 0, 2}});
    ASSERT_TRUE(Solver.IncrSortEigenStuff4());
    // Position 0: the 2 at 1 beats the later equal 2 and swaps with the 5.
    // Position 1: the 2 at 3 swaps with that 5, which lands last: a
    // selection sort with swaps, so only the choice of each position keeps
    // the first of equal values.
    TSI32 const arrIncreasing[4] = {1, 3, 2, 0};
    for (TSI32 k = 0; k < 4; ++k)
        for (TSI32 r = 0; r < 4; ++r)
            EXPECT_EQ(r == arrIncreasing[k] ? 1.0 : 0.0, Solver.Eigenvector(r, k)) << "column " << k;
}

// Every reduction against random symmetric matrices: the closed forms
// through the matching member, the Householder form for every order.
struct EigenCase
{
    TSI32         iSize;
    bool          bGeneral;
    std::uint32_t u32Seed;
};

class EigenRandom : public ::testing::TestWithParam<EigenCase>
{
};

TEST_P(EigenRandom, DecomposesWithOrthonormalEigenvectors)
{
    EigenCase const & Case   = GetParam();
    Matrix const      Source = RandomSymmetric(Case.iSize, Case.u32Seed);
    bCEigenVector     Solver(Case.iSize);
    Fill(Solver, Source);
    ASSERT_TRUE(Case.bGeneral ? Solver.IncrSortEigenStuffN() : Solver.IncrSortEigenStuff());
    for (TSI32 k = 1; k < Case.iSize; ++k)
        EXPECT_LE(Solver.Eigenvalue(k - 1), Solver.Eigenvalue(k));
    ExpectEigenDecomposition(Source, Solver, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Orders, EigenRandom,
                         ::testing::Values(EigenCase{2, false, 1}, EigenCase{3, false, 2}, EigenCase{3, false, 3},
                                           EigenCase{4, false, 4}, EigenCase{4, false, 5}, EigenCase{2, true, 6},
                                           EigenCase{3, true, 7}, EigenCase{4, true, 8}, EigenCase{7, true, 9},
                                           EigenCase{12, false, 10}));

TEST(EigenVector, ClosedFormBranchesForSparseRows)
{
    // Each matrix steers the 3x3 or 4x4 reduction into one of its special
    // branches (a02 = 0; a02 = a03 = 0 with and without a13; B·n parallel
    // to n with and without a component off the first axis).
    std::vector<Matrix> const arrCases = {
        {{2, 1, 0}, {1, 3, 4}, {0, 4, 1}},
        {{1, 2, 0, 0}, {2, 3, 1, 5}, {0, 1, 4, 2}, {0, 5, 2, 6}},
        {{1, 2, 0, 0}, {2, 3, 1, 0}, {0, 1, 4, 2}, {0, 0, 2, 6}},
        {{1, 1, 1, 1}, {1, 2, 0, 0}, {1, 0, 2, 0}, {1, 0, 0, 2}},
        {{1, 3, 0, 0}, {3, 2, 0, 0}, {0, 0, 5, 1}, {0, 0, 1, 5}},
    };
    for (Matrix const & Source : arrCases)
    {
        TSI32 const   iSize = static_cast<TSI32>(Source.size());
        bCEigenVector Solver(iSize);
        Fill(Solver, Source);
        ASSERT_TRUE(Solver.EigenStuff());
        ExpectEigenDecomposition(Source, Solver, 1e-5);
    }
}

TEST(EigenVector, ReduceGivesTheTridiagonalForm)
{
    Matrix const  Source = RandomSymmetric(5, 42);
    bCEigenVector Solver(5);
    Fill(Solver, Source);
    ASSERT_TRUE(Solver.Reduce());
    EXPECT_EQ(0.0, Solver.Tsubdiag(4));
    // Q^T A Q is tridiagonal with diag and subd.
    for (TSI32 r = 0; r < 5; ++r)
        for (TSI32 c = 0; c < 5; ++c)
        {
            TSF64 dValue = 0.0;
            for (TSI32 i = 0; i < 5; ++i)
                for (TSI32 j = 0; j < 5; ++j)
                    dValue += Solver.Eigenvector(i, r) * Source[i][j] * Solver.Eigenvector(j, c);
            TSF64 const dExpected = r == c       ? Solver.Tdiag(r)
                                    : c == r + 1 ? Solver.Tsubdiag(r)
                                    : r == c + 1 ? Solver.Tsubdiag(c)
                                                 : 0.0;
            EXPECT_NEAR(dExpected, dValue, 1e-4) << r << ", " << c;
        }
}

TEST(EigenVector, OrderBelowTwoSetsTheErrorAndAllocatesNothing)
{
    for (TSI32 iSize : {1, 0, -3, bCEigenVector::ms_iMaxSize + 1})
    {
        bCEigenVector::error = 0;
        bCEigenVector Solver(iSize);
        EXPECT_EQ(static_cast<TSU32>(bCEigenVector::invalid_size), bCEigenVector::error.load()) << iSize;
        EXPECT_FALSE(Solver.IsAllocated());
        EXPECT_EQ(nullptr, Solver.Eigenvalue());
        EXPECT_EQ(nullptr, Solver.Eigenvector());
        // Accessors and solvers stay harmless.
        Solver.Matrix(0, 0) = 1.0;
        EXPECT_EQ(0.0, Solver.Eigenvalue(0));
        EXPECT_FALSE(Solver.EigenStuff());
        EXPECT_FALSE(Solver.IncrSortEigenStuffN());
        EXPECT_FALSE(Solver.Reduce());
    }
}

TEST(EigenVector, SolverOfAnotherOrderIsRefused)
{
    bCEigenVector::error = 0;
    bCEigenVector Solver(4);
    Fill(Solver, {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 4}});
    EXPECT_FALSE(Solver.EigenStuff3());
    EXPECT_EQ(static_cast<TSU32>(bCEigenVector::invalid_size), bCEigenVector::error.load());
    EXPECT_EQ(4.0, Solver.Matrix(3, 3)); // untouched

    bCVector vecOut(7, 7, 7);
    ASSERT_TRUE(Solver.EigenStuff4());
    Solver.Eigenvector(0, vecOut);
    EXPECT_EQ(bCVector(0, 0, 0), vecOut);
}

TEST(EigenVector, NonConvergenceIsReturnedAndReported)
{
    bCEigenVector::error = 0;
    bCEigenVector Solver(3);
    TSF64 const   dNaN = std::numeric_limits<TSF64>::quiet_NaN();
    Fill(Solver, {{1, dNaN, 0}, {dNaN, 2, 1}, {0, 1, 3}});
    EXPECT_FALSE(Solver.IncrSortEigenStuff3());
    EXPECT_EQ(static_cast<TSU32>(bCEigenVector::ql_exceeded), bCEigenVector::error.load());

    // A good solve afterwards converges; the mask keeps the old bit.
    Fill(Solver, {{2, 1, 0}, {1, 2, 0}, {0, 0, 1}});
    EXPECT_TRUE(Solver.EigenStuff3());
    EXPECT_EQ(static_cast<TSU32>(bCEigenVector::ql_exceeded), bCEigenVector::error.load());
}

TEST(EigenVector, FailedAllocationLeavesNoArrays)
{
    for (int iFailing : {1, 2, 5, 7})
    {
        bCEigenVector::error = 0;
        int iCountdown       = iFailing;
        hpSetFailureHook(&FailNthAllocation, &iCountdown);
        {
            bCEigenVector Solver(4); // row array, four rows, diag, subd: 7 blocks
            hpSetFailureHook(nullptr, nullptr);
            EXPECT_EQ(static_cast<TSU32>(bCEigenVector::allocation_failed), bCEigenVector::error.load()) << iFailing;
            EXPECT_FALSE(Solver.IsAllocated());
            EXPECT_FALSE(Solver.EigenStuff());
        }
        hpSetFailureHook(nullptr, nullptr);
    }
}

TEST(EigenVector, NumberIsTheHighestBit)
{
    EXPECT_EQ(-1, bCEigenVector::Number(0));
    EXPECT_EQ(0, bCEigenVector::Number(1));
    EXPECT_EQ(1, bCEigenVector::Number(2));
    EXPECT_EQ(2, bCEigenVector::Number(4));
    EXPECT_EQ(2, bCEigenVector::Number(6));
    EXPECT_EQ(31, bCEigenVector::Number(0x80000000u));
    EXPECT_STREQ("QL algorithm - exceeded maximum iterations",
                 bCEigenVector::message[bCEigenVector::Number(bCEigenVector::ql_exceeded)]);
}
