/*
 * Pins the conventions of the 4x4 matrix by running known vectors and matrices through it. Points
 * are row vectors on the left, rows 0 to 2 are the axes and row 3 is the translation, so in a
 * written product the leftmost factor acts first. SetToProduct takes its operands the other way
 * round, and the member and operator forms are checked against it. ReferenceProduct supplies plain
 * sums for bit comparison, and GeneralMatrix a fresh copy of one start value, so a changed matrix
 * can be compared with an untouched one.
 */
#include "bedrock/math/ts_matrix.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectBits;
using mathcheck::ExpectNear;
using mathcheck::GeneralMatrix;
using mathcheck::kPi;

// Copying the object out with memcpy, as the layout test does, relies on a trivially copyable
// type.
static_assert(std::is_standard_layout_v<bCMatrix> && std::is_trivially_copyable_v<bCMatrix>);

namespace
{
    bCMatrix Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix mat;
        mat.SetToTranslation(bCVector(a_fX, a_fY, a_fZ));
        return mat;
    }

    bCMatrix Scaling(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix mat;
        mat.SetToScaling(bCVector(a_fX, a_fY, a_fZ));
        return mat;
    }

    // The plain row-by-column product with the same accumulation order.
    bCMatrix ReferenceProduct(bCMatrix const & a_matLeft, bCMatrix const & a_matRight)
    {
        bCMatrix matResult;
        for (TSI32 r = 0; r < 4; ++r)
            for (TSI32 c = 0; c < 4; ++c)
            {
                // Starts at +0 and adds in the order k = 0 to 3; the bit comparisons hold only
                // while this matches SetToProduct.
                TSF32 fSum = 0.0f;
                for (TSI32 k = 0; k < 4; ++k)
                    fSum = fSum + a_matLeft(r, k) * a_matRight(k, c);
                matResult(r, c) = fSum;
            }
        return matResult;
    }
} // namespace

TEST(Matrix, LayoutIsSixteenFloatsRowByRow)
{
    bCMatrix mat(0.0f);
    mat(1, 2)               = 5.0f;
    // Element (1, 2) is float 1·4 + 2 = 6, and the translation is floats 12 to 14. Writing three
    // floats leaves element 15 at 0.
    mat.AccessTranslation() = bCVector(7.0f, 8.0f, 9.0f);
    TSF32 arrRaw[16];
    std::memcpy(arrRaw, &mat, sizeof(arrRaw));
    EXPECT_EQ(5.0f, arrRaw[6]);
    EXPECT_EQ(7.0f, arrRaw[12]);
    EXPECT_EQ(8.0f, arrRaw[13]);
    EXPECT_EQ(9.0f, arrRaw[14]);
    EXPECT_EQ(0.0f, arrRaw[15]);
    EXPECT_EQ(5.0f, mat[6]);
    EXPECT_EQ(bCVector(0.0f, 0.0f, 5.0f), mat.GetYAxis());
}

TEST(Matrix, WholeMatrixSettings)
{
    bCMatrix mat;
    mat.SetMatrix(1.5f);
    for (TSI32 i = 0; i < 16; ++i)
        EXPECT_EQ(1.5f, mat[i]);

    TSF32 const arrRow[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    mat.SetRow(2, arrRow);
    TSF32 arrOut[4] = {};
    mat.GetRow(2, arrOut);
    EXPECT_EQ(0, std::memcmp(arrRow, arrOut, sizeof(arrRow)));
    // Column 3 runs across the rows, so only entry 2 comes from the row just set: 1.5, 1.5, 4,
    // 1.5.
    mat.GetColumn(3, arrOut);
    EXPECT_EQ(1.5f, arrOut[0]);
    EXPECT_EQ(4.0f, arrOut[2]);
    EXPECT_EQ(bCVector4(1.5f, 1.5f, 4.0f, 1.5f), mat.GetColumn4(3));
    EXPECT_EQ(bCVector(1.5f, 1.5f, 3.0f), mat.GetColumn(2));

    bCVector const arrAxes[4] = {bCVector(1, 2, 3), bCVector(4, 5, 6), bCVector(7, 8, 9), bCVector(10, 11, 12)};
    // Four 3-vectors fill twelve elements; the last column is set to 0, 0, 0, 1, which keeps the
    // matrix affine.
    bCMatrix const matFromAxes(arrAxes);
    EXPECT_EQ(bCVector(10, 11, 12), matFromAxes.GetTranslation());
    EXPECT_EQ(bCVector4(0.0f, 0.0f, 0.0f, 1.0f), matFromAxes.GetColumn4(3));

    EXPECT_TRUE(bCMatrix::GetIdentity().IsIdentity());
    EXPECT_EQ(bCMatrix(0.0f), bCMatrix::GetZero());
    bCMatrix matCleared(7.0f);
    matCleared.Clear();
    EXPECT_EQ(bCMatrix::GetZero(), matCleared);
}

TEST(Matrix, PartialSettingsLeaveTheRestAlone)
{
    bCMatrix mat(GeneralMatrix());
    // Only the upper left 3x3 block changes. Row 3 and column 3 must survive, which matters for a
    // projective matrix such as this one.
    mat.SetIdentityRotation();
    EXPECT_EQ(bCVector(1, 0, 0), mat.GetXAxis());
    EXPECT_EQ(bCVector(0, 0, 1), mat.GetZAxis());
    EXPECT_EQ(GeneralMatrix().GetTranslation4(), mat.GetTranslation4());
    EXPECT_EQ(GeneralMatrix().GetColumn4(3), mat.GetColumn4(3));

    mat = GeneralMatrix();
    mat.ClearRotation();
    EXPECT_EQ(bCVector(0, 0, 0), mat.GetYAxis());
    EXPECT_EQ(GeneralMatrix().GetColumn4(3), mat.GetColumn4(3));

    mat = GeneralMatrix();
    mat.TransposeRotation();
    // (0, 1) and (1, 0) trade places, while (0, 3) lies outside the 3x3 block and stays.
    EXPECT_EQ(GeneralMatrix()(1, 0), mat(0, 1));
    EXPECT_EQ(GeneralMatrix()(0, 3), mat(0, 3));
    EXPECT_EQ(GeneralMatrix().GetTranslation4(), mat.GetTranslation4());

    mat = GeneralMatrix();
    mat.Transpose();
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            EXPECT_EQ(GeneralMatrix()(c, r), mat(r, c));
}

TEST(Matrix, ElementWiseArithmetic)
{
    bCMatrix const matA(GeneralMatrix());
    bCMatrix const matB(2.0f);
    bCMatrix const matSum    = matA + matB;
    bCMatrix const matDiff   = matA - matB;
    bCMatrix const matNeg    = -matA;
    bCMatrix const matScaled = matA * 3.0f;
    bCMatrix const matQuot   = matA / 3.0f;
    TSF32 const    fInv      = 1.0f / 3.0f;
    for (TSI32 i = 0; i < 16; ++i)
    {
        EXPECT_EQ(matA[i] + 2.0f, matSum[i]);
        EXPECT_EQ(matA[i] - 2.0f, matDiff[i]);
        EXPECT_EQ(-matA[i], matNeg[i]);
        EXPECT_EQ(matA[i] * 3.0f, matScaled[i]);
        // Division multiplies by the single-precision reciprocal.
        EXPECT_EQ(matA[i] * fInv, matQuot[i]);
    }
    bCMatrix matAcc(matA);
    // The way back is exact only if adding 2 to an element needs no rounding; doubling and halving
    // are exact. New values in GeneralMatrix with finer fractions could break this check.
    matAcc += matB;
    matAcc -= matB;
    matAcc *= 2.0f;
    matAcc /= 2.0f;
    EXPECT_EQ(matA, matAcc);
}

TEST(Matrix, DivideByZeroGivesNonFiniteElementsSilently)
{
    bCMatrix mat(GeneralMatrix());
    // The reciprocal of 0 is infinity. Times a nonzero element it stays infinite, but 0 · ∞ is
    // NaN, which the last check looks for.
    mat(0, 0) = 0.0f;
    mat.Divide(0.0f);
    for (TSI32 i = 0; i < 16; ++i)
        EXPECT_FALSE(std::isfinite(mat[i])) << i;
    EXPECT_TRUE(std::isnan(mat(0, 0)));
}

TEST(Matrix, EqualityIsExactAndNaNIsNeverEqual)
{
    bCMatrix const matA(GeneralMatrix());
    bCMatrix       matB(matA);
    EXPECT_TRUE(matA == matB);
    matB(3, 3) = std::nextafter(matB(3, 3), 10.0f);
    EXPECT_TRUE(matA != matB);
    bCMatrix matNaN(matA);
    matNaN(2, 1) = std::numeric_limits<TSF32>::quiet_NaN();
    // NaN differs from itself, so even one and the same object does not compare equal to itself.
    EXPECT_FALSE(matNaN.IsEqual(matNaN));
    EXPECT_TRUE(matNaN != matNaN);
}

// SetToProduct(A, B) is B·A: B is applied to a point first, then A.
TEST(Matrix, ProductAppliesTheSecondOperandFirst)
{
    bCMatrix const matScale = Scaling(2.0f, 2.0f, 2.0f);
    bCMatrix const matMove  = Translation(10.0f, 0.0f, 0.0f);
    bCMatrix       matScaleThenMove;
    matScaleThenMove.SetToProduct(matMove, matScale);
    // Scaling first gives 1 · 2 + 10 = 12; below, moving first gives (1 + 10) · 2 = 22.
    EXPECT_EQ(bCVector(12.0f, 0.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f) * matScaleThenMove);
    bCMatrix matMoveThenScale;
    matMoveThenScale.SetToProduct(matScale, matMove);
    EXPECT_EQ(bCVector(22.0f, 0.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f) * matMoveThenScale);

    // The member forms name the same product.
    bCMatrix matM(matScale);
    matM.Multiply(matMove); // this := B·this
    EXPECT_EQ(matMoveThenScale, matM);
    matM = matScale;
    matM *= matMove;
    EXPECT_EQ(matMoveThenScale, matM);
    matM = matScale;
    // Multiply and *= put the argument on the left, ReverseMultiply puts it on the right, so here
    // matScale acts first.
    matM.ReverseMultiply(matMove); // this := this·B
    EXPECT_EQ(matScaleThenMove, matM);
    EXPECT_EQ(matMoveThenScale, matScale * matMove);
    EXPECT_EQ(matMoveThenScale, matScale.GetProduct(matMove));
    EXPECT_EQ(matScaleThenMove, matScale.GetProductPrefix(matMove));
    bCMatrix matOut;
    matScale.GetProduct(matOut, matMove);
    EXPECT_EQ(matMoveThenScale, matOut);
    matScale.GetProductPrefix(matOut, matMove);
    EXPECT_EQ(matScaleThenMove, matOut);
}

TEST(Matrix, ProductRoundsTheRunningSumInOrder)
{
    // 0 + 1e8 + 1 − 1e8 + 1 in single precision is 1: the 1 added second is
    // lost. Any other order of the four terms gives 0 or 2.
    bCMatrix    matB(0.0f);
    TSF32 const arrRow[4] = {1e8f, 1.0f, -1e8f, 1.0f};
    // Element (0, 0) is row 0 of matB against a column of ones, so the four floats are summed as
    // they stand. Near 1e8 neighbouring floats are 8 apart, so adding 1 there changes nothing.
    matB.SetRow(0, arrRow);
    bCMatrix matA(0.0f);
    for (TSI32 k = 0; k < 4; ++k)
        matA(k, 0) = 1.0f;
    bCMatrix matResult;
    matResult.SetToProduct(matA, matB);
    EXPECT_EQ(1.0f, matResult(0, 0));

    // A product whose terms are all −0 is +0: every sum starts from +0.
    bCMatrix matNegZero(0.0f);
    matNegZero(0, 0) = -0.0f;
    bCMatrix const matOne(1.0f);
    matResult.SetToProduct(matNegZero, matOne);
    EXPECT_FALSE(std::signbit(matResult(0, 0)));

    bCMatrix const matRandom = GeneralMatrix();
    bCMatrix       matOther  = GeneralMatrix().GetInverted();
    // Without this nudge the product would be the identity up to rounding.
    matOther(3, 3) += 0.3f;
    matResult.SetToProduct(matRandom, matOther);
    // The operands swap places: SetToProduct(A, B) is the reference product with B on the left.
    ExpectBits(ReferenceProduct(matOther, matRandom), matResult, 16);
}

TEST(Matrix, ProductIntoAnOperandEqualsProductIntoASeparateTarget)
{
    bCMatrix const matA = GeneralMatrix();
    bCMatrix       matB = GeneralMatrix();
    matB.Transpose();
    matB(2, 3) = 0.7f;
    bCMatrix matExpected;
    matExpected.SetToProduct(matA, matB);
    bCMatrix matExpectedSquare;
    matExpectedSquare.SetToProduct(matA, matA);

    // If the target were written while still being read, later sums would use new values. The
    // first, the second and then both operands are aliased in turn.
    bCMatrix matThisIsA(matA);
    matThisIsA.SetToProduct(matThisIsA, matB);
    ExpectBits(matExpected, matThisIsA, 16);
    bCMatrix matThisIsB(matB);
    matThisIsB.SetToProduct(matA, matThisIsB);
    ExpectBits(matExpected, matThisIsB, 16);
    bCMatrix matBoth(matA);
    matBoth.SetToProduct(matBoth, matBoth);
    ExpectBits(matExpectedSquare, matBoth, 16);
}

TEST(Matrix, AxisRotationsTurnTheAxesAsTabled)
{
    struct Case
    {
        void (bCMatrix::*pSetter)(TSF32);
        bCVector vecFrom;
        bCVector vecTo;
    };
    Case const arrCases[] = {
        {&bCMatrix::SetToRotationAxisX, bCVector(0, 1, 0), bCVector(0, 0, 1)},
        {&bCMatrix::SetToRotationAxisY, bCVector(0, 0, 1), bCVector(1, 0, 0)},
        {&bCMatrix::SetToRotationAxisZ, bCVector(1, 0, 0), bCVector(0, 1, 0)},
    };
    for (Case const & c : arrCases)
    {
        // The 9s must be overwritten outside the rotation block too; the checks of the translation
        // and the last column catch any left behind.
        bCMatrix mat(9.0f);
        (mat.*c.pSetter)(kPi / 2.0f);
        ExpectNear(c.vecTo, c.vecFrom * mat, 1e-6f);
        EXPECT_EQ(bCVector(0, 0, 0), mat.GetTranslation());
        EXPECT_EQ(bCVector4(0, 0, 0, 1), mat.GetColumn4(3));
    }
}

TEST(Matrix, RotateTurnsTheTranslationAndRotateLocalKeepsIt)
{
    bCMatrix mat = Translation(5.0f, 0.0f, 0.0f);
    // RotateAxisY acts after the whole matrix, so the translation turns too: (5, 0, 0) goes to (0,
    // 0, −5). RotateLocalAxisY acts before it and reaches only the axes.
    mat.RotateAxisY(kPi / 2.0f);
    ExpectNear(bCVector(0.0f, 0.0f, -5.0f), mat.GetTranslation(), 1e-5f);

    mat = Translation(5.0f, 0.0f, 0.0f);
    mat.RotateLocalAxisY(kPi / 2.0f);
    EXPECT_EQ(bCVector(5.0f, 0.0f, 0.0f), mat.GetTranslation());
    ExpectNear(bCVector(1, 0, 0), bCVector(0, 0, 1) * mat.GetRotation3(), 1e-6f);

    // The Get forms leave the matrix alone and match the changing forms.
    bCMatrix const matStart = GeneralMatrix();
    bCMatrix       matChanged(matStart);
    matChanged.RotateAxisZ(0.3f);
    EXPECT_EQ(matChanged, matStart.GetRotatedByAxisZ(0.3f));
    matChanged = matStart;
    matChanged.RotateLocalAxisX(0.3f);
    EXPECT_EQ(matChanged, matStart.GetRotatedByLocalAxisX(0.3f));
    bCQuaternion const quat(bCEulerAngles(0.2f, 0.1f, -0.4f));
    matChanged = matStart;
    matChanged *= quat;
    EXPECT_EQ(matChanged, matStart * quat);
    matChanged = matStart;
    matChanged.RotateLocal(quat);
    EXPECT_EQ(matChanged, matStart.GetRotatedLocal(quat));
}

TEST(Matrix, EulerRotationIsRollThenPitchThenYaw)
{
    bCMatrix mat;
    mat.SetToRotation(bCEulerAngles(0.0f, kPi / 2.0f, 0.0f));
    // A quarter turn about X takes Y to Z and Z to −Y, which can be read directly from the axis
    // rows.
    ExpectNear(bCVector(0.0f, -1.0f, 0.0f), mat.GetZAxis(), 1e-6f);
    ExpectNear(bCVector(0.0f, 0.0f, 1.0f), mat.GetYAxis(), 1e-6f);

    bCMatrix matZero(5.0f);
    matZero.SetToRotation(bCEulerAngles(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(matZero.IsIdentity());

    struct Angles
    {
        TSF32 fYaw, fPitch, fRoll;
    };
    Angles const arrCases[] = {{0.3f, -0.2f, 1.1f}, {-2.5f, 0.7f, 0.4f}, {1.0f, 1.2f, -3.0f}};
    for (Angles const & a : arrCases)
    {
        bCMatrix matRoll, matPitch, matYaw;
        matRoll.SetToRotationAxisZ(a.fRoll);
        matPitch.SetToRotationAxisX(a.fPitch);
        matYaw.SetToRotationAxisY(a.fYaw);
        // Rz·Rx·Ry: roll applied first.
        bCMatrix const matExpected = ReferenceProduct(ReferenceProduct(matRoll, matPitch), matYaw);
        // The constructor takes yaw, pitch, roll, the reverse of the order in which the turns are
        // applied.
        mat.SetToRotation(bCEulerAngles(a.fYaw, a.fPitch, a.fRoll));
        ExpectNear(matExpected, mat, 1e-6f);
        // The quaternion of the same angles builds the same matrix.
        bCMatrix matFromQuat;
        matFromQuat.SetToRotation(bCQuaternion(bCEulerAngles(a.fYaw, a.fPitch, a.fRoll)));
        ExpectNear(matExpected, matFromQuat, 1e-6f);
    }
}

TEST(Matrix, AxisAngleTurnsTheOppositeWay)
{
    for (TSF32 fAngle : {0.4f, -1.3f, 2.9f})
    {
        bCMatrix matAxisAngle;
        matAxisAngle.SetToRotation(bCAxisAngle(bCVector(1, 0, 0), fAngle));
        bCMatrix matAxisX;
        // The sign is reversed here, so an angle moved between a bCAxisAngle matrix and the axis
        // members must be negated.
        matAxisX.SetToRotationAxisX(-fAngle);
        ExpectNear(matAxisX, matAxisAngle, 1e-6f);
        // The quaternion of the same pair turns the usual way.
        bCMatrix matQuat;
        matQuat.SetToRotation(bCQuaternion(bCAxisAngle(bCVector(1, 0, 0), fAngle)));
        matAxisX.SetToRotationAxisX(fAngle);
        ExpectNear(matAxisX, matQuat, 1e-6f);
    }
}

TEST(Matrix, AxisAngleRotationKeepsTheAxisLengths)
{
    bCMatrix mat = Scaling(2.0f, 3.0f, 4.0f);
    mat.ModifyTranslation(bCVector(1, 2, 3));
    bCMatrix matZeroAngle(mat);
    // For a zero angle, and below for a zero axis, the matrix stays exactly equal, not merely
    // close.
    matZeroAngle.ModifyRotation(bCAxisAngle(bCVector(0, 1, 0), 0.0f));
    EXPECT_EQ(mat, matZeroAngle);
    bCMatrix matZeroAxis(mat);
    matZeroAxis.ModifyRotation(bCAxisAngle(bCVector(0, 0, 0), 1.0f));
    EXPECT_EQ(mat, matZeroAxis);

    // The axis (1, 1, 0) is not of unit length, yet the lengths 2, 3, 4 hold and nothing is
    // stretched by √2.
    mat.ModifyRotation(bCAxisAngle(bCVector(1, 1, 0), 0.8f));
    ExpectNear(bCVector(2.0f, 3.0f, 4.0f), mat.GetPureScaling(), 1e-5f);
    EXPECT_TRUE(mat.IsOrthogonal());
    EXPECT_EQ(bCVector(1, 2, 3), mat.GetTranslation());

    // The Euler and quaternion forms do not keep lengths.
    bCMatrix matEuler = Scaling(2.0f, 3.0f, 4.0f);
    // The three axes end up with unit length, so a scaling has to be applied again afterwards.
    matEuler.ModifyRotation(bCEulerAngles(0.8f, 0.0f, 0.0f));
    ExpectNear(bCVector(1, 1, 1), matEuler.GetPureScaling(), 1e-6f);
}

TEST(Matrix, QuaternionRotationUsesTheComponentsUnnormalised)
{
    bCMatrix mat;
    // With x = y = z = 0 the w component has nothing to multiply, so even w = 2 gives the
    // identity.
    mat.SetToRotation(bCQuaternion(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_TRUE(mat.IsIdentity());
    mat.SetToRotation(bCQuaternion(1.0f, 0.0f, 0.0f, 1.0f));
    // 1 − 2x² = −1 on the Y and Z diagonal: a squared length of 2 shows.
    EXPECT_EQ(-1.0f, mat(1, 1));
    // 2(yz + wx) = 2 · 1 · 1 = 2, where a unit quaternion could give at most 1.
    EXPECT_EQ(2.0f, mat(1, 2));
}

TEST(Matrix, ScaleRotateTranslateInOneStep)
{
    bCQuaternion const quat(bCEulerAngles(kPi / 2.0f, 0.0f, 0.0f));
    bCVector const     vecMove(10.0f, 20.0f, 30.0f);
    bCVector const     vecScale(2.0f, 3.0f, 4.0f);
    bCMatrix           mat(5.0f);
    mat.SetMatrix(vecMove, quat, vecScale);
    // (0, 0, 1) scaled to (0, 0, 4), turned by yaw 90° to (4, 0, 0), moved.
    ExpectNear(bCVector(14.0f, 20.0f, 30.0f), bCVector(0, 0, 1) * mat, 1e-5f);
    EXPECT_EQ(bCVector4(0, 0, 0, 1), mat.GetColumn4(3));
    bCMatrix matEuler;
    matEuler.SetMatrix(vecMove, bCEulerAngles(kPi / 2.0f, 0.0f, 0.0f), vecScale);
    ExpectNear(mat, matEuler, 1e-6f);

    bCMatrix matPose(5.0f);
    // The old 5s must all be replaced: the result has to equal a matrix built directly from the
    // same rotation and position.
    matPose.SetMatrix(bCMotion(vecMove, quat));
    bCMatrix const matExpected(quat, vecMove);
    EXPECT_EQ(matExpected, matPose);
    EXPECT_EQ(bCVector4(10.0f, 20.0f, 30.0f, 1.0f), matPose.GetTranslation4());

    // The axis-angle constructor starts from the identity: unit axes.
    bCMatrix const matAxisAngle(bCAxisAngle(bCVector(0, 0, 3), 0.5f), vecMove);
    ExpectNear(bCVector(1, 1, 1), matAxisAngle.GetPureScaling(), 1e-6f);
}

TEST(Matrix, CrossProductMatrix)
{
    bCVector const vecV(1.0f, -2.0f, 3.0f);
    bCMatrix       mat(7.0f);
    // Sending (1, 0, 0) through this matrix picks out row 0, which is vecV × (1, 0, 0) = (0, 3,
    // 2). The corner element (3, 3) is 0, unlike in a rotation.
    mat.SetToCrossProduct(vecV);
    EXPECT_EQ(0.0f, mat(3, 3));
    for (bCVector const & vecU : {bCVector(1, 0, 0), bCVector(0.5f, 4.0f, -1.0f)})
    {
        bCVector const vecExpected = bCVector::CrossProduct(vecV, vecU);
        EXPECT_EQ(vecExpected, vecU.GetTransformedDirection(mat));
    }
}

TEST(Matrix, ScaleAndModifyScaling)
{
    bCMatrix mat(GeneralMatrix());
    mat.Scale(bCVector(2.0f, 3.0f, 4.0f));
    // All four columns are scaled, the last one too, while row 3 keeps its values.
    for (TSI32 c = 0; c < 4; ++c)
    {
        EXPECT_EQ(GeneralMatrix()(0, c) * 2.0f, mat(0, c));
        EXPECT_EQ(GeneralMatrix()(2, c) * 4.0f, mat(2, c));
        EXPECT_EQ(GeneralMatrix()(3, c), mat(3, c));
    }

    bCMatrix matRotated;
    matRotated.SetMatrix(bCEulerAngles(0.3f, 0.2f, 0.1f), bCVector(1, 2, 3));
    // ModifyScaling sets the axis lengths where Scale multiplies them. So the later call with 1
    // gives unit axes, although the lengths were 2, 0.5 and 3 before it.
    matRotated.ModifyScaling(bCVector(2.0f, 0.5f, 3.0f));
    ExpectNear(bCVector(2.0f, 0.5f, 3.0f), matRotated.GetPureScaling(), 1e-6f);
    EXPECT_TRUE(matRotated.IsOrthogonal());
    EXPECT_EQ(bCVector(1, 2, 3), matRotated.GetTranslation());
    matRotated.ModifyScaling(1.0f);
    EXPECT_TRUE(matRotated.IsOrthonormal());

    // A zero axis has no direction to keep.
    bCMatrix matFlat = Scaling(1.0f, 0.0f, 1.0f);
    // Giving the zero axis a new length means dividing by its old length 0, so no finite value
    // comes out. Callers must make sure that no axis is zero.
    matFlat.ModifyScaling(2.0f);
    EXPECT_FALSE(std::isfinite(matFlat(1, 1)));
}
