/*
 * Checks the 3x3 matrix mainly by setting it against something else: the 4x4 matrix given the same
 * input, or a product or formula written out in the test. Where both sides should run the same
 * arithmetic the comparison is exact; where they take different routes a small tolerance is used.
 * General3 returns a fresh matrix without symmetry on each call, so a changed object can be
 * compared with an untouched one.
 */
#include "bedrock/math/ts_matrix3.h"

#include <cmath>
#include <type_traits>

#include <gtest/gtest.h>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectBits;
using mathcheck::ExpectNear;
using mathcheck::kPi;

static_assert(std::is_standard_layout_v<bCMatrix3> && std::is_trivially_copyable_v<bCMatrix3>);

namespace
{
    bCMatrix3 General3()
    {
        TSF32 const arrElements[9] = {2.0f, -1.0f, 0.5f, 0.75f, 3.0f, -2.0f, 1.5f, 0.5f, 4.0f};
        return bCMatrix3(arrElements);
    }
} // namespace

TEST(Matrix3, TakesTheRotationPartOfA4x4Matrix)
{
    bCMatrix const  mat4 = mathcheck::GeneralMatrix();
    bCMatrix3 const mat3(mat4);
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            EXPECT_EQ(mat4(r, c), mat3(r, c));
    EXPECT_EQ(mat4.GetZAxis(), mat3.GetZAxis());
    // Flat index 5 is row 1, column 2, since 1·3 + 2 = 5.
    EXPECT_EQ(mat4(1, 2), mat3[5]);
}

TEST(Matrix3, RotationsMatchThe4x4Matrix)
{
    bCQuaternion const  quat(bCEulerAngles(0.4f, -1.0f, 2.0f));
    bCEulerAngles const ea(1.2f, 0.3f, -0.6f);
    bCMatrix            mat4;
    mat4.SetToRotation(quat);
    bCMatrix3 mat3;
    mat3.SetToRotation(quat);
    // The 4x4 matrix is cut down to its rotation part, and all nine floats must have the same bits
    // as the 3x3 result.
    ExpectBits(bCMatrix3(mat4), mat3, 9);
    EXPECT_EQ(mat3, bCMatrix3(quat));
    EXPECT_EQ(mat3, quat.GetMatrix3());
    mat4.SetToRotation(ea);
    mat3.SetToRotation(ea);
    ExpectBits(bCMatrix3(mat4), mat3, 9);
    mat4.SetToRotationAxisY(0.7f);
    mat3.SetToRotationAxisY(0.7f);
    ExpectBits(bCMatrix3(mat4), mat3, 9);

    bCMatrix3 matRotated(General3());
    matRotated.RotateAxisX(0.5f);
    bCMatrix3 matRotation;
    matRotation.SetToRotationAxisX(0.5f);
    // RotateAxisX multiplies on the right, M·R, while RotateLocal below gives R·M.
    EXPECT_EQ(General3().GetProductPrefix(matRotation), matRotated);
    EXPECT_EQ(matRotated, General3().GetRotatedAxisX(0.5f));
    matRotated = General3();
    matRotated.RotateLocal(ea);
    bCMatrix3 matEuler;
    matEuler.SetToRotation(ea);
    EXPECT_EQ(General3().GetProduct(matEuler), matRotated);
}

TEST(Matrix3, AxisAngleRotation)
{
    bCMatrix3 mat(General3());
    mat.SetToRotation(bCAxisAngle(bCVector(1, 2, 3), 0.0f));
    EXPECT_TRUE(mat.IsIdentity());
    // With a zero axis only the cosine is left, on the diagonal: cos 60° = 0.5. That is no
    // rotation, so callers need a nonzero axis.
    mat.SetToRotation(bCAxisAngle(bCVector(0, 0, 0), kPi / 3.0f));
    bCMatrix3 matHalfDiagonal;
    matHalfDiagonal.SetToScaling(0.5f);
    ExpectNear(matHalfDiagonal, mat, 1e-6f);
    // Opposite turn from the axis members, as for the 4x4 matrix.
    mat.SetToRotation(bCAxisAngle(bCVector(0, 5, 0), 0.9f));
    bCMatrix3 matAxisY;
    matAxisY.SetToRotationAxisY(-0.9f);
    ExpectNear(matAxisY, mat, 1e-6f);
}

TEST(Matrix3, ProductIsBTimesAAndSafeWithAliasing)
{
    bCMatrix3 const matA = General3();
    bCMatrix3 const matB = General3().GetTransposed();
    bCMatrix3       matExpected;
    matExpected.SetToProduct(matA, matB);
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
        {
            // The sum starts at zero and adds k = 0, 1, 2 in turn; the exact comparison relies on
            // SetToProduct rounding in the same order.
            TSF32 fSum = 0.0f;
            for (TSI32 k = 0; k < 3; ++k)
                fSum = fSum + matB(r, k) * matA(k, c);
            EXPECT_EQ(fSum, matExpected(r, c));
        }
    bCMatrix3 mat(matA);
    mat.SetToProduct(mat, matB);
    ExpectBits(matExpected, mat, 9);
    mat = matB;
    mat.SetToProduct(matA, mat);
    ExpectBits(matExpected, mat, 9);
    mat = matA;
    mat *= matB;
    ExpectBits(matExpected, mat, 9);
}

TEST(Matrix3, InverseAndDeterminant)
{
    bCMatrix3 const mat        = General3();
    bCMatrix3 const matInverse = ~mat;
    ExpectNear(bCMatrix3::GetIdentity(), mat * matInverse, 1e-6f);
    bCMatrix3 matSelf(mat);
    matSelf.SetToInverse(matSelf);
    ExpectBits(matInverse, matSelf, 9);
    matSelf = mat;
    matSelf.Invert();
    ExpectBits(matInverse, matSelf, 9);

    bCMatrix3 matSingular(mat);
    // Row 2 becomes twice row 0, so the rows are dependent. The determinant is asserted first,
    // because the identity is expected on the ground that it is exactly zero.
    matSingular.SetRow(2, matSingular.GetRow(0) * 2.0f);
    ASSERT_EQ(0.0f, matSingular.GetDeterminant());
    EXPECT_TRUE(matSingular.GetInverted().IsIdentity());
    EXPECT_TRUE(bCMatrix3(0.0f).GetInverted().IsIdentity());

    // GetDeterminantAdjoint(r, c) is the determinant left after dropping row r and column c,
    // without the cofactor sign: (0, 1) gives 0.75·4 − (−2)·1.5 = 6, not −6.
    EXPECT_EQ(mat(1, 0) * mat(2, 2) - mat(1, 2) * mat(2, 0), mat.GetDeterminantAdjoint(0, 1));
    EXPECT_EQ(mat(0, 0) * mat(1, 1) - mat(0, 1) * mat(1, 0), mat.GetDeterminantAdjoint(2, 2));
    EXPECT_EQ(mat(0, 0) * mat(2, 1) - mat(0, 1) * mat(2, 0), mat.GetDeterminantAdjoint(1, 2));
    EXPECT_NEAR(bCMatrix(mathcheck::GeneralMatrix()).GetDeterminantRotation(),
                bCMatrix3(mathcheck::GeneralMatrix()).GetDeterminant(), 1e-6f);
}

TEST(Matrix3, OrthonormalizeAndLookAt)
{
    bCMatrix3 mat(bCMatrix3::GetIdentity());
    mat.SetRow(2, bCVector(0, 0, 5));
    // Y is parallel to Z, so nothing of it is left once its Z part is removed, and (0, 1, 0) takes
    // its place.
    mat.SetRow(1, bCVector(0, 0, 2));
    mat.Orthonormalize();
    EXPECT_EQ(bCVector(0, 0, 1), mat.GetZAxis());
    EXPECT_EQ(bCVector(0, 1, 0), mat.GetYAxis());
    EXPECT_EQ(bCVector(1, 0, 0), mat.GetXAxis());

    bCMatrix3 matLook(bCMatrix3::GetIdentity());
    // The old Y lies along the new Z, so (0, 0, 1) becomes Y, and X = Y × Z = (−1, 0, 0).
    matLook.LookAt(bCVector(0, 1, 0));
    EXPECT_EQ(bCVector(-1, 0, 0), matLook.GetXAxis());
    EXPECT_EQ(bCVector(0, 0, 1), matLook.GetYAxis());

    bCMatrix3 matSkewed = General3();
    bCMatrix  mat4(bCMatrix::GetIdentity());
    mat4.ModifyRotation(matSkewed);
    matSkewed.Orthonormalize();
    mat4.Orthonormalize();
    ExpectBits(bCMatrix3(mat4), matSkewed, 9);
    matSkewed = General3();
    matSkewed.Orthogonalize();
    // mat4 was straightened above, so its rotation part has to be loaded again before the second
    // comparison.
    mat4.ModifyRotation(General3());
    mat4.Orthogonalize();
    ExpectBits(bCMatrix3(mat4), matSkewed, 9);
}

TEST(Matrix3, CrossProductScaleAndTranspose)
{
    bCVector const vecV(1.0f, -2.0f, 3.0f);
    bCVector const vecU(0.5f, 4.0f, -1.0f);
    bCMatrix3      mat;
    mat.SetToCrossProduct(vecV);
    // The vector stands on the left: vecU * mat is vecV × vecU, not vecU × vecV.
    EXPECT_EQ(bCVector::CrossProduct(vecV, vecU), vecU * mat);

    bCMatrix3 matScaled(General3());
    matScaled.Scale(bCVector(2, 3, 4));
    EXPECT_EQ(General3().GetRow(1) * 3.0f, matScaled.GetRow(1));
    bCMatrix3 matTransposed(General3());
    matTransposed.Transpose();
    EXPECT_EQ(General3().GetColumn(2), matTransposed.GetRow(2));
}
