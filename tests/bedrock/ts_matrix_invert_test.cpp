/*
 * Checks inverting, aiming and straightening of the 4x4 matrix, along with the predicates that
 * classify it. Determinants are measured against a cofactor expansion in double precision, built
 * from Minor and Det3, and inverses by multiplying back to the identity. The LookAt tests follow
 * the choice of the Y axis through its fallbacks. The remaining tests pin tolerances and tell
 * members that remove scaling from those that keep it.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectBits;
using mathcheck::ExpectNear;
using mathcheck::GeneralMatrix;
using mathcheck::kPi;

namespace
{
    bCMatrix Diagonal(TSF32 a_f0, TSF32 a_f1, TSF32 a_f2, TSF32 a_f3)
    {
        bCMatrix mat(0.0f);
        mat(0, 0) = a_f0;
        mat(1, 1) = a_f1;
        mat(2, 2) = a_f2;
        mat(3, 3) = a_f3;
        return mat;
    }

    // Determinant by cofactor expansion in double precision, as a yardstick.
    double Det3(double const m[3][3])
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }

    // Copies the elements outside the given row and column into a 3x3 array and returns its
    // determinant. The alternating sign is left to the caller. Both indices must be 0 to 3, or the
    // copy would run past the array.
    double Minor(bCMatrix const & a_mat, TSI32 a_iRow, TSI32 a_iColumn)
    {
        double m[3][3];
        for (TSI32 r = 0, i = 0; r < 4; ++r)
        {
            if (r == a_iRow)
                continue;
            // j restarts for each kept row and i moves on only after one, so dropping row 1 sends
            // rows 0, 2, 3 to 0, 1, 2.
            for (TSI32 c = 0, j = 0; c < 4; ++c)
                if (c != a_iColumn)
                    m[i][j++] = a_mat(r, c);
            ++i;
        }
        return Det3(m);
    }
} // namespace

TEST(MatrixInvert, DeterminantsMatchACofactorExpansion)
{
    EXPECT_EQ(120.0f, Diagonal(2, 3, 4, 5).GetDeterminant());
    bCMatrix matSwapped = Diagonal(2, 3, 4, 5);
    // Swapping two rows turns the sign of the determinant but not its size: 120 becomes −120.
    matSwapped.SetRow(0, bCVector4(0, 3, 0, 0));
    matSwapped.SetRow(1, bCVector4(2, 0, 0, 0));
    EXPECT_EQ(-120.0f, matSwapped.GetDeterminant());

    bCMatrix const mat       = GeneralMatrix();
    double         dExpected = 0.0;
    for (TSI32 c = 0; c < 4; ++c)
        dExpected += ((c % 2) ? -1.0 : 1.0) * mat(0, c) * Minor(mat, 0, c);
    EXPECT_NEAR(dExpected, mat.GetDeterminant(), std::fabs(dExpected) * 1e-5);
    EXPECT_NEAR(Minor(mat, 3, 3), mat.GetDeterminantRotation(), 1e-4);
    // The adjoint entries carry no sign factor, so they are compared with the plain minors.
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            EXPECT_NEAR(Minor(mat, r, c), mat.GetDeterminantAdjoint(r, c), 1e-3) << r << "," << c;
    // Same formula, same bits.
    EXPECT_EQ(mat.GetDeterminantRotation(), mat.GetDeterminantAdjoint(3, 3));
}

TEST(MatrixInvert, ProductWithTheInverseIsTheIdentity)
{
    bCMatrix matProjective = GeneralMatrix();
    EXPECT_TRUE(matProjective.IsExcentric());
    bCMatrix const matInverse = matProjective.GetInverted();
    bCMatrix       matProduct;
    matProduct.SetToProduct(matProjective, matInverse);
    ExpectNear(bCMatrix::GetIdentity(), matProduct, 1e-5f);
    matProduct.SetToProduct(matInverse, matProjective);
    ExpectNear(bCMatrix::GetIdentity(), matProduct, 1e-5f);

    // Every inverting member gives the same result.
    bCMatrix matInPlace(matProjective);
    matInPlace.Invert();
    ExpectBits(matInverse, matInPlace, 16);
    ExpectBits(matInverse, ~matProjective, 16);
    ExpectBits(matInverse, matProjective.GetInvertedExcentric(), 16);
    bCMatrix matOut;
    matProjective.GetInverted(matOut);
    ExpectBits(matInverse, matOut, 16);
    // The output is the matrix itself, so an element must not be read after it has been
    // overwritten.
    matProjective.GetInverted(matProjective);
    ExpectBits(matInverse, matProjective, 16);
}

TEST(MatrixInvert, RigidTransformInvertsToTransposeAndBackTranslation)
{
    bCMatrix mat;
    mat.SetMatrix(bCEulerAngles(0.7f, -0.3f, 1.9f), bCVector(3.0f, -4.0f, 5.0f));
    bCMatrix const matInverse = mat.GetInverted();
    bCMatrix3      matRotationT(mat);
    matRotationT.Transpose();
    ExpectNear(matRotationT, matInverse.GetRotation3(), 1e-6f);
    // From p' = p·R + t follows p = p'·Rᵀ − t·Rᵀ, so the translation of the inverse is −(t·Rᵀ).
    bCVector const vecBack = -(bCVector(3.0f, -4.0f, 5.0f) * matRotationT);
    ExpectNear(vecBack, matInverse.GetTranslation(), 1e-5f);
    for (TSI32 r = 0; r < 4; ++r)
        EXPECT_NEAR(r == 3 ? 1.0f : 0.0f, matInverse(r, 3), 1e-6f);
}

TEST(MatrixInvert, SingularMatrixInvertsToTheIdentity)
{
    bCMatrix matZeroRow = GeneralMatrix();
    matZeroRow.SetRow(1, bCVector4(0, 0, 0, 0));
    bCMatrix matRepeatedRow = GeneralMatrix();
    matRepeatedRow.SetRow(2, matRepeatedRow.GetXAxis4());
    for (bCMatrix const & matSingular : {matZeroRow, matRepeatedRow, bCMatrix::GetZero()})
    {
        // Asserted before the inverse is looked at: the identity is expected because the
        // determinant is exactly zero, not merely small.
        ASSERT_EQ(0.0f, matSingular.GetDeterminant());
        EXPECT_TRUE(matSingular.GetInverted().IsIdentity());
        bCMatrix matInPlace(matSingular);
        matInPlace.Invert();
        EXPECT_TRUE(matInPlace.IsIdentity());
    }
}

TEST(MatrixInvert, NearlySingularMatrixIsInvertedNormally)
{
    // The determinant is 1e-10, tiny but not zero, so element (0, 0) must become 1e10 and not fall
    // back to the identity. The tolerance of 1e4 is one part in a million.
    bCMatrix const mat        = Diagonal(1e-10f, 1.0f, 1.0f, 1.0f);
    bCMatrix const matInverse = mat.GetInverted();
    EXPECT_NEAR(1e10f, matInverse(0, 0), 1e4f);
    EXPECT_EQ(1.0f, matInverse(1, 1));
}

TEST(MatrixInvert, ExcentricMeansAnyChangeInTheLastColumn)
{
    struct Case
    {
        TSI32  iRow;
        TSF32  fValue;
        TSBool bExcentric;
    };
    // Column 3 is compared with the identity's 0, 0, 0, 1 by value. So −0 counts as unchanged,
    // while NaN, which equals nothing, counts as a change.
    Case const arrCases[] = {
        {0, 0.0f, TSFalse}, {0, 0.5f, TSTrue}, {2, -0.0f, TSFalse},
        {3, 1.0f, TSFalse}, {3, 2.0f, TSTrue}, {1, std::numeric_limits<TSF32>::quiet_NaN(), TSTrue},
    };
    for (Case const & c : arrCases)
    {
        bCMatrix mat(bCMatrix::GetIdentity());
        mat(c.iRow, 3) = c.fValue;
        EXPECT_EQ(c.bExcentric, mat.IsExcentric()) << c.iRow << " " << c.fValue;
    }
}

TEST(MatrixLookAt, ForwardOnTheIdentityChangesNothing)
{
    bCMatrix mat(bCMatrix::GetIdentity());
    mat.LookAt(bCVector(0, 0, 1));
    EXPECT_TRUE(mat.IsIdentity());
}

TEST(MatrixLookAt, UpDirectionFallsBackToForwardAsY)
{
    bCMatrix mat(bCMatrix::GetIdentity());
    mat.ModifyTranslation(bCVector(1, 2, 3));
    // The old Y is parallel to the direction and has no part at right angles to it. Y becomes (0,
    // 0, 1), X = Y × Z = (−1, 0, 0), and the translation row stays.
    mat.LookAt(bCVector(0, 1, 0));
    EXPECT_EQ(bCVector(-1, 0, 0), mat.GetXAxis());
    EXPECT_EQ(bCVector(0, 0, 1), mat.GetYAxis());
    EXPECT_EQ(bCVector(0, 1, 0), mat.GetZAxis());
    EXPECT_EQ(bCVector(1, 2, 3), mat.GetTranslation());
}

TEST(MatrixLookAt, SecondFallbackWhenForwardAlsoFails)
{
    // Previous Y along the direction, and the direction along Z: both the
    // projection and the (0, 0, 1) fallback vanish, (0, 1, 0) remains.
    bCMatrix mat(bCMatrix::GetIdentity());
    mat.SetYAxis(bCVector(0, 0, 1));
    mat.LookAt(bCVector(0, 0, 1));
    EXPECT_EQ(bCVector(0, 1, 0), mat.GetYAxis());
    EXPECT_EQ(bCVector(1, 0, 0), mat.GetXAxis());
}

TEST(MatrixLookAt, BuildsAnOrthonormalFrameNearThePreviousUp)
{
    bCVector vecDir(1.0f, -0.5f, 2.0f);
    // The exact comparison of Z further down needs a direction that already has unit length.
    vecDir.Normalize();
    bCMatrix mat(bCMatrix::GetIdentity());
    mat.LookAt(vecDir);
    EXPECT_TRUE(mat.IsOrthonormal());
    EXPECT_EQ(vecDir, mat.GetZAxis());
    // The normalised direction has y ≈ −0.218, so the part of (0, 1, 0) at right angles to it,
    // once normalised, has y = √(1 − 0.218²) ≈ 0.976.
    EXPECT_GT(mat.GetYAxis()[1], 0.8f);
    // Same orientation as the identity: X = Y × Z.
    ExpectNear(bCVector::CrossProduct(mat.GetYAxis(), mat.GetZAxis()), mat.GetXAxis(), 1e-6f);
    EXPECT_GT(mat.GetDeterminantRotation(), 0.0f);

    // A given up vector replaces the old Y; a zero one keeps it.
    bCMatrix matWithUp(bCMatrix::GetIdentity());
    matWithUp.LookAt(bCVector(0, 0, 1), bCVector(1, 0, 0));
    EXPECT_EQ(bCVector(1, 0, 0), matWithUp.GetYAxis());
    bCMatrix matZeroUp(bCMatrix::GetIdentity());
    matZeroUp.LookAt(vecDir, bCVector(0, 0, 0));
    EXPECT_EQ(mat, matZeroUp);
}

TEST(MatrixLookAt, ZeroDirectionGivesNaNs)
{
    bCMatrix mat(bCMatrix::GetIdentity());
    // There is a fallback for the up vector but none for the direction, so a caller must not pass
    // zero.
    mat.LookAt(bCVector(0, 0, 0));
    EXPECT_FALSE(mat.IsValid());
}

TEST(MatrixStraighten, OrthogonalizeWorksFromZDown)
{
    bCMatrix mat(bCMatrix::GetIdentity());
    mat.SetXAxis(bCVector(1.0f, 0.3f, 0.2f));
    mat.SetYAxis(bCVector(0.4f, 2.0f, 0.1f));
    mat.SetZAxis(bCVector(0.1f, 0.2f, 3.0f));
    mat.ModifyTranslation(bCVector(4, 5, 6));
    // Z is the fixed axis: the others are made perpendicular to it, and it comes through with
    // equal values. Orthonormalizing below also changes its length, hence the tolerance there.
    bCMatrix const matOrtho = mat.GetOrthogonalized();
    EXPECT_FALSE(mat.IsOrthogonal());
    EXPECT_TRUE(matOrtho.IsOrthogonal());
    EXPECT_NEAR(0.0f, matOrtho.GetXAxis().GetDotProduct(matOrtho.GetZAxis()), 1e-6f);
    EXPECT_EQ(mat.GetZAxis(), matOrtho.GetZAxis());
    EXPECT_EQ(mat.GetTranslation4(), matOrtho.GetTranslation4());

    bCMatrix const matNormal = mat.GetOrthonormalized();
    EXPECT_TRUE(matNormal.IsOrthonormal());
    bCVector vecZ = mat.GetZAxis();
    vecZ.Normalize();
    ExpectNear(vecZ, matNormal.GetZAxis(), 1e-6f);
    EXPECT_EQ(mat.GetTranslation4(), matNormal.GetTranslation4());
}

TEST(MatrixStraighten, OrthonormalizeReplacesShortAxes)
{
    bCMatrix mat(bCMatrix::GetIdentity());
    // Z and Y are far shorter than 1 and X is skewed, yet the result must be the identity. Against
    // Z and Y, only the X part of (5, 5, 5) remains.
    mat.SetZAxis(bCVector(0, 0, 0.001f));
    mat.SetYAxis(bCVector(0, 0.002f, 0));
    mat.SetXAxis(bCVector(5, 5, 5));
    mat.Orthonormalize();
    EXPECT_TRUE(mat.IsIdentity());
}

TEST(MatrixTests, OrthogonalityTolerances)
{
    struct Case
    {
        TSF32  fLength;
        TSBool bOrthonormal;
    };
    // The bounds on an axis length are 0.99 and 1.01, both included. Length alone does not affect
    // IsOrthogonal, which holds in each case.
    Case const arrCases[] = {{0.99f, TSTrue}, {1.01f, TSTrue}, {1.0f, TSTrue}, {0.989f, TSFalse}, {1.011f, TSFalse}};
    for (Case const & c : arrCases)
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        {
            bCMatrix mat(bCMatrix::GetIdentity());
            mat(iAxis, iAxis) = c.fLength;
            EXPECT_EQ(c.bOrthonormal, mat.IsOrthonormal()) << c.fLength << " axis " << iAxis;
            EXPECT_TRUE(mat.IsOrthogonal());
        }

    bCMatrix mat(bCMatrix::GetIdentity());
    // X · Z equals the first element of Z here: 0.01 still passes and 0.0101 does not.
    mat.SetZAxis(bCVector(0.01f, 0.0f, 1.0f));
    EXPECT_TRUE(mat.IsOrthogonal());
    mat.SetZAxis(bCVector(0.0101f, 0.0f, 1.0f));
    EXPECT_FALSE(mat.IsOrthogonal());
    // Z is reset so that X · Y = 0.02 alone decides.
    mat.SetZAxis(bCVector(0.0f, 0.0f, 1.0f));
    mat.SetYAxis(bCVector(0.02f, 1.0f, 0.0f));
    EXPECT_FALSE(mat.IsOrthogonal());
}

TEST(MatrixTests, IsValidNeedsFiniteElementsAndOrthogonalAxes)
{
    bCMatrix mat(bCMatrix::GetIdentity());
    mat.ModifyTranslation(bCVector(1, 2, 3));
    EXPECT_TRUE(mat.IsValid());
    mat(3, 0) = std::numeric_limits<TSF32>::infinity();
    EXPECT_FALSE(mat.IsValid());
    // Each defect is undone before the next is set, so a rejection has one cause.
    mat(3, 0) = 0.0f;
    mat(0, 3) = std::numeric_limits<TSF32>::quiet_NaN();
    EXPECT_FALSE(mat.IsValid());
    mat(0, 3) = 0.0f;
    mat.SetYAxis(bCVector(1, 1, 0));
    EXPECT_FALSE(mat.IsValid());
}

TEST(MatrixDecompose, PureRotationAndScaling)
{
    bCMatrix mat;
    mat.SetMatrix(bCEulerAngles(0.5f, 0.25f, -0.75f), bCVector(1, 2, 3));
    mat.Scale(2.0f);
    // Set again after scaling, so the translation check below holds whatever Scale does to row 3.
    mat.ModifyTranslation(bCVector(1, 2, 3));
    ExpectNear(bCVector(2, 2, 2), mat.GetPureScaling(), 1e-6f);
    bCMatrix const matPure = mat.GetPureRotation();
    EXPECT_TRUE(matPure.IsOrthonormal());
    ExpectNear(bCVector(1, 1, 1), matPure.GetPureScaling(), 1e-6f);
    EXPECT_EQ(bCVector(1, 2, 3), matPure.GetTranslation());

    // GetRotation drops the translation but keeps the scaled axes; GetPureRotation above does the
    // reverse.
    bCMatrix const matRotation = mat.GetRotation();
    EXPECT_EQ(bCVector4(0, 0, 0, 1), matRotation.GetTranslation4());
    EXPECT_EQ(mat.GetXAxis(), matRotation.GetXAxis());
    bCMatrix3 mat3;
    mat.GetRotation(mat3);
    EXPECT_EQ(mat.GetZAxis(), mat3.GetZAxis());
}
