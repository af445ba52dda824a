/*
 * Checks the 2x2 matrix on small values worked out by hand: product, transpose, scaling, rotation
 * and inverse. Rows builds the matrices element by element, row after row, and members that change
 * their object are compared with the Get forms. SetToProduct(A, B) is B·A, and the operator and
 * the prefix form must agree with it.
 */
#include "bedrock/math/ts_matrix2.h"

#include <type_traits>

#include <gtest/gtest.h>

#include "ts_mathcheck.h"

using mathcheck::ExpectBits;
using mathcheck::kPi;

static_assert(std::is_standard_layout_v<bCMatrix2> && std::is_trivially_copyable_v<bCMatrix2>);

namespace
{
    bCMatrix2 Rows(TSF32 a_f00, TSF32 a_f01, TSF32 a_f10, TSF32 a_f11)
    {
        TSF32 const arrElements[4] = {a_f00, a_f01, a_f10, a_f11};
        return bCMatrix2(arrElements);
    }
} // namespace

TEST(Matrix2, ProductIgnoresOldContentsAndAliasing)
{
    bCMatrix2 const matA = Rows(1.5f, -2.0f, 0.25f, 3.0f);
    bCMatrix2 const matB = Rows(-1.0f, 4.0f, 2.0f, 0.5f);
    bCMatrix2       matCleared(0.0f);
    matCleared.SetToProduct(matA, matB);
    // B·A.
    EXPECT_EQ(Rows(-1.0f * 1.5f + 4.0f * 0.25f, -1.0f * -2.0f + 4.0f * 3.0f, 2.0f * 1.5f + 0.5f * 0.25f,
                   2.0f * -2.0f + 0.5f * 3.0f),
              matCleared);
    // Starting from 7 instead of 0 shows whether old elements leak into the sums.
    bCMatrix2 matFull(7.0f);
    matFull.SetToProduct(matA, matB);
    ExpectBits(matCleared, matFull, 4);
    // The target is also an operand here, so an element overwritten too early would spoil later
    // sums. Both operand positions are tried.
    bCMatrix2 matSelf(matA);
    matSelf.SetToProduct(matSelf, matB);
    ExpectBits(matCleared, matSelf, 4);
    matSelf = matB;
    matSelf.SetToProduct(matA, matSelf);
    ExpectBits(matCleared, matSelf, 4);
    EXPECT_EQ(matCleared, matA * matB);
    EXPECT_EQ(matCleared, matB.GetProductPrefix(matA));
}

TEST(Matrix2, TransposeIdentityAndScaling)
{
    bCMatrix2 mat = Rows(1, 2, 3, 4);
    mat.Transpose();
    EXPECT_EQ(Rows(1, 3, 2, 4), mat);
    bCMatrix2 matSevens(7.0f);
    matSevens.SetIdentity();
    EXPECT_EQ(Rows(1, 0, 0, 1), matSevens);
    EXPECT_TRUE(matSevens.IsIdentity());
    matSevens.SetToScaling(bCVector2(2.0f, 3.0f));
    EXPECT_EQ(Rows(2, 0, 0, 3), matSevens);
    bCMatrix2 matScaled = Rows(1, 2, 3, 4);
    // Scale multiplies whole rows: (1, 2) by 10 gives (10, 20), and (3, 4) by 0.5 gives (1.5, 2).
    matScaled.Scale(bCVector2(10.0f, 0.5f));
    EXPECT_EQ(Rows(10, 20, 1.5f, 2), matScaled);
    EXPECT_EQ(-2.0f, Rows(1, 2, 3, 4).GetDeterminant());
}

TEST(Matrix2, RotationTurnsXTowardsY)
{
    bCMatrix2 mat;
    mat.SetToRotation(kPi / 2.0f);
    bCVector2 const vec = mat * bCVector2(1.0f, 0.0f);
    EXPECT_NEAR(0.0f, vec.GetX(), 1e-6f);
    EXPECT_NEAR(1.0f, vec.GetY(), 1e-6f);

    // Unequal scaling does not commute with a turn, so the two orders differ: Rotate gives
    // matStart·R, RotateLocal gives R·matStart.
    bCMatrix2 const matStart = Rows(2, 0, 0, 1);
    bCMatrix2       matRotation;
    matRotation.SetToRotation(0.3f);
    bCMatrix2 matRotated(matStart);
    matRotated.Rotate(0.3f);
    EXPECT_EQ(matStart.GetProductPrefix(matRotation), matRotated);
    EXPECT_EQ(matRotated, matStart.GetRotated(0.3f));
    matRotated = matStart;
    matRotated.RotateLocal(0.3f);
    EXPECT_EQ(matStart.GetProduct(matRotation), matRotated);
}

TEST(Matrix2, Inverse)
{
    bCMatrix2 const mat        = Rows(3.0f, 1.0f, -2.0f, 4.0f);
    // The determinant is 3·4 − 1·(−2) = 14, and dividing by it rounds, hence the tolerances.
    bCMatrix2 const matProduct = mat * ~mat;
    EXPECT_NEAR(1.0f, matProduct(0, 0), 1e-6f);
    EXPECT_NEAR(0.0f, matProduct(0, 1), 1e-6f);
    EXPECT_NEAR(0.0f, matProduct(1, 0), 1e-6f);
    EXPECT_NEAR(1.0f, matProduct(1, 1), 1e-6f);
    bCMatrix2 matSelf(mat);
    matSelf.Invert();
    ExpectBits(mat.GetInverted(), matSelf, 4);

    // Each determinant is exactly zero, for example 1·4 − 2·2. The inverse is then the identity,
    // so a caller who needs to notice must look at the determinant.
    for (bCMatrix2 const & matSingular : {Rows(1, 2, 2, 4), Rows(0, 0, 0, 0), Rows(0, 5, 0, 1)})
        EXPECT_TRUE(matSingular.GetInverted().IsIdentity());
}
