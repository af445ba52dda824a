/*
 * Pins down the conventions of the quaternion and motion types: component order, multiplication
 * order, turn directions, interpolation and conversion to and from matrices, Euler angles and
 * axis-angle pairs. Two helpers build the inputs, one a rotation about a normalised axis and the
 * other the identity. Results that must come from the same arithmetic are compared exactly, while
 * those that pass through other formulas get a small tolerance. Since q and -q are the same
 * rotation, several tests deal with the sign explicitly.
 */
#include "bedrock/math/ts_quaternion.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_motion.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;
using mathcheck::kPi;

// The layout tests copy the object into a plain float array with memcpy, which is only defined for
// trivially copyable types.
static_assert(std::is_standard_layout_v<bCQuaternion> && std::is_trivially_copyable_v<bCQuaternion>);

namespace
{
    // The axis comes by value so it can be normalised here without touching the caller's vector.
    // That step is needed because the conversion from an axis-angle pair uses the axis at its
    // stored length; an axis such as (1, 2, 3) would not give a unit quaternion.
    bCQuaternion AboutAxis(bCVector a_vecAxis, TSF32 a_fAngle)
    {
        a_vecAxis.Normalize();
        return bCQuaternion(bCAxisAngle(a_vecAxis, a_fAngle));
    }

    bCQuaternion Identity()
    {
        bCQuaternion quat;
        quat.Clear();
        return quat;
    }
} // namespace

TEST(Quaternion, LayoutAndIdentity)
{
    bCQuaternion const quat(1.0f, 2.0f, 3.0f, 4.0f);
    // The components lie in memory as x, y, z, w, with the scalar part last.
    TSF32              arrRaw[4];
    std::memcpy(arrRaw, &quat, sizeof(arrRaw));
    EXPECT_EQ(1.0f, arrRaw[0]);
    EXPECT_EQ(4.0f, arrRaw[3]);
    EXPECT_EQ(bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f), Identity());
}

TEST(Quaternion, IsNormalizedAllowsATenthOfSquaredLength)
{
    struct Case
    {
        bCQuaternion quat;
        TSBool       bNormalized;
    };
    // The test is on the squared length, within 0.1 of 1: 1.04² = 1.0816 passes and 1.05² = 1.1025
    // fails, while 0.95² = 0.9025 passes and 0.94² = 0.8836 fails.
    Case const arrCases[] = {
        {bCQuaternion(0, 0, 0, 1), TSTrue},
        {bCQuaternion(0, 0, 0, 1.04f), TSTrue},
        {bCQuaternion(0, 0, 0, 1.05f), TSFalse},
        {bCQuaternion(0, 0, 0, 0.95f), TSTrue},
        {bCQuaternion(0, 0, 0, 0.94f), TSFalse},
        {bCQuaternion(0, 0, 0, 0), TSFalse},
        {bCQuaternion(0.5f, 0.5f, 0.5f, 0.5f), TSTrue},
    };
    for (Case const & c : arrCases)
        EXPECT_EQ(c.bNormalized, c.quat.IsNormalized()) << c.quat.GetW();
}

TEST(Quaternion, HamiltonProduct)
{
    // The basis units show the order of the factors: i * j = k but j * i = -k, so a product with
    // swapped operands fails at once.
    bCQuaternion const quatI(1, 0, 0, 0), quatJ(0, 1, 0, 0), quatK(0, 0, 1, 0);
    EXPECT_EQ(quatK, quatI * quatJ);
    EXPECT_EQ(-quatK, quatJ * quatI);
    EXPECT_EQ(quatI, quatJ * quatK);
    EXPECT_EQ(bCQuaternion(0, 0, 0, -1), quatI * quatI);

    bCQuaternion const quatA(0.1f, -0.7f, 0.3f, 0.6f);
    bCQuaternion const quatB(-0.4f, 0.2f, 0.5f, 0.3f);
    bCQuaternion       quat(quatA);
    // Multiply puts its argument on the right of the current value and ReverseMultiply puts it on
    // the left. GetReverseProduct gives the latter as a new value and can be called on a constant.
    quat.Multiply(quatB);
    EXPECT_EQ(quatA * quatB, quat);
    quat = quatA;
    quat.ReverseMultiply(quatB);
    EXPECT_EQ(quatB * quatA, quat);
    EXPECT_EQ(quatB * quatA, quatA.GetReverseProduct(quatB));
}

TEST(Quaternion, ProductIntoAnOperandEqualsProductIntoASeparateTarget)
{
    bCQuaternion const quatA(0.1f, -0.7f, 0.3f, 0.6f);
    bCQuaternion const quatB(-0.4f, 0.2f, 0.5f, 0.3f);
    // The expected products go into separate targets, so no operand is overwritten while they are
    // computed.
    bCQuaternion       quatExpected;
    quatExpected.SetToProduct(quatA, quatB);
    bCQuaternion quatSquare;
    quatSquare.SetToProduct(quatA, quatA);

    bCQuaternion quat(quatA);
    // The target is also the left operand here, then the right one, then both. Every result
    // component needs all four components of each operand, so storing x before y, z and w are
    // computed would spoil the rest.
    quat.SetToProduct(quat, quatB);
    EXPECT_EQ(quatExpected, quat);
    quat = quatB;
    quat.SetToProduct(quatA, quat);
    EXPECT_EQ(quatExpected, quat);
    quat = quatA;
    quat.SetToProduct(quat, quat);
    EXPECT_EQ(quatSquare, quat);
}

TEST(Quaternion, ProductRotatesByTheRightOperandFirst)
{
    // The two axes are not parallel, so these rotations do not commute and a reversed order would
    // show in the result.
    bCQuaternion const quatP = AboutAxis(bCVector(0, 1, 0), 0.9f);
    bCQuaternion const quatQ = AboutAxis(bCVector(1, 0, 1), 1.7f);
    bCVector const     vec(0.3f, -1.0f, 2.0f);
    ExpectNear(quatP.GetTransformedVector(quatQ.GetTransformedVector(vec)), (quatP * quatQ).GetTransformedVector(vec),
               1e-5f);
}

TEST(Quaternion, AxisTurnsFollowTheFrame)
{
    struct Case
    {
        // A pointer to member lets one loop run the different turns. Starting from the identity, a
        // local turn equals the fixed one, which is why both Y rows expect the same vector.
        void (bCQuaternion::*pRotate)(TSF32);
        bCVector vecFrom;
        bCVector vecTo;
    };
    // +90° about Y: forward to right; about X: forward to down; about Z: right to up.
    Case const arrCases[] = {
        {&bCQuaternion::RotateAxisY, bCVector(0, 0, 1), bCVector(1, 0, 0)},
        {&bCQuaternion::RotateAxisX, bCVector(0, 0, 1), bCVector(0, -1, 0)},
        {&bCQuaternion::RotateAxisZ, bCVector(1, 0, 0), bCVector(0, 1, 0)},
        {&bCQuaternion::RotateLocalAxisY, bCVector(0, 0, 1), bCVector(1, 0, 0)},
    };
    for (Case const & c : arrCases)
    {
        bCQuaternion quat = Identity();
        (quat.*c.pRotate)(kPi / 2.0f);
        ExpectNear(c.vecTo, quat.GetTransformedVector(c.vecFrom), 1e-6f);
    }
}

TEST(Quaternion, FixedAxisTurnsComeAfterAndLocalOnesBefore)
{
    TSF32 const  fA = 0.6f, fB = -1.1f;
    bCQuaternion quatX = Identity();
    quatX.RotateAxisX(fA);
    bCQuaternion quatY = Identity();
    quatY.RotateAxisY(fB);

    bCQuaternion quat = Identity();
    quat.RotateAxisX(fA);
    // A local turn multiplies on the right, giving X * Y, and a fixed-axis turn multiplies on the
    // left, giving Y * X. The comparisons are exact, so the single-axis methods have to match the
    // general product bit for bit.
    quat.RotateLocalAxisY(fB);
    EXPECT_EQ(quatX * quatY, quat);

    quat = Identity();
    quat.RotateAxisX(fA);
    quat.RotateAxisY(fB);
    EXPECT_EQ(quatY * quatX, quat);
    // These return a turned copy; quatX is used again below and must still hold the X turn alone.
    EXPECT_EQ(quatY * quatX, quatX.GetRotatedAxisY(fB));
    EXPECT_EQ(quatX * quatY, quatX.GetRotatedLocalAxisY(fB));

    quat = quatX;
    // The general axis form follows the same left-hand order but may differ by rounding, hence the
    // tolerance.
    quat.RotateAxis(bCVector(0, 1, 0), fB);
    ExpectNear(quatY * quatX, quat, 1e-6f);
}

TEST(Quaternion, RotationBetweenTwoVectors)
{
    struct Case
    {
        bCVector     vecFrom;
        bCVector     vecTo;
        bCQuaternion quatExpected;
    };
    // The sine and cosine of 45°, half of the quarter turn in the last row.
    TSF32 const fHalf      = std::sqrt(0.5f);
    Case const  arrCases[] = {
         {bCVector(0, 0, 1), bCVector(0, 0, 1), bCQuaternion(0, 0, 0, 1)},
         // Nearly the same direction still counts as no turn.
         {bCVector(0, 0, 1), bCVector(std::sin(0.004f), 0, std::cos(0.004f)), bCQuaternion(0, 0, 0, 1)},
         // Opposite: a half turn about from × (1, 0, 0) ...
         {bCVector(0, 0, 1), bCVector(0, 0, -1), bCQuaternion(0, 1, 0, 0)},
         // ... unless that is zero, then about from × (0, 1, 0).
         {bCVector(1, 0, 0), bCVector(-1, 0, 0), bCQuaternion(0, 0, 1, 0)},
         {bCVector(1, 0, 0), bCVector(0, 1, 0), bCQuaternion(0, 0, fHalf, fHalf)},
    };
    for (Case const & c : arrCases)
    {
        bCQuaternion quat;
        quat.SetQuaternion(c.vecFrom, c.vecTo);
        // The tolerance is tight enough to prove that the near-equal row snaps to the identity: a
        // true turn by 0.004 rad would have y = sin 0.002, about 0.002. In the opposite rows the
        // axis is (0, 0, 1) × (1, 0, 0) = (0, 1, 0), and for a start along X it is (1, 0, 0) × (0,
        // 1, 0) = (0, 0, 1).
        ExpectNear(c.quatExpected, quat, 1e-6f);
    }

    // An unaligned pair for the general path. Both vectors are made unit length first, so the
    // result can be compared directly with vecTo.
    bCVector vecFrom(1.0f, 2.0f, -0.5f), vecTo(-0.3f, 0.1f, 1.0f);
    vecFrom.Normalize();
    vecTo.Normalize();
    bCQuaternion quat;
    quat.SetQuaternion(vecFrom, vecTo);
    EXPECT_NEAR(1.0f, quat.GetMagnitude(), 1e-6f);
    ExpectNear(vecTo, quat.GetTransformedVector(vecFrom), 1e-5f);
}

TEST(Quaternion, SlerpTakesTheShorterWayAndDoesNotRenormalise)
{
    bCQuaternion const quatQ = AboutAxis(bCVector(1, 2, 3), 0.8f);
    for (TSF32 fT : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        bCQuaternion quat;
        // The dot product of q and -q is -1, so the start is negated and the blend stays at -q
        // throughout. Even at 0 the result is -q, so a caller cannot expect to get the start back
        // with its own sign.
        quat.SetSlerp(quatQ, -quatQ, fT);
        ExpectNear(-quatQ, quat, 1e-6f);
    }

    bCQuaternion const quatStart = Identity();
    bCQuaternion const quatEnd   = AboutAxis(bCVector(0, 1, 0), 1.6f);
    ExpectNear(AboutAxis(bCVector(0, 1, 0), 0.8f), quatStart.GetSlerp(quatEnd, 0.5f), 1e-6f);
    ExpectNear(AboutAxis(bCVector(0, 1, 0), 0.4f), quatStart.GetSlerp(quatEnd, 0.25f), 1e-6f);
    ExpectNear(quatEnd, quatStart.GetSlerp(quatEnd, 1.0f), 1e-6f);
    // The opposite sign of the end takes the same, short way (from the
    // negated start, so the result carries the negated sign).
    ExpectNear(-AboutAxis(bCVector(0, 1, 0), 0.8f), quatStart.GetSlerp(-quatEnd, 0.5f), 1e-6f);

    // Close rotations blend linearly, and the result is not renormalised.
    bCQuaternion const quatNear = AboutAxis(bCVector(0, 1, 0), 0.5f);
    bCQuaternion const quatMid  = quatStart.GetSlerp(quatNear, 0.5f);
    // The quaternions are 0.25 rad apart, half the rotation angle, so the midpoint of the straight
    // line between them has length cos 0.125, about 0.992.
    EXPECT_LT(quatMid.GetMagnitude(), 0.9999f);
}

TEST(Quaternion, LerpFlipsTheStartAndDoesNotRenormalise)
{
    bCQuaternion quat;
    // With a negative dot product the start is flipped to (0, 0, 0, -1), so both ends agree.
    // Without the flip the midpoint would be the zero quaternion.
    quat.SetLerp(Identity(), bCQuaternion(0, 0, 0, -1), 0.5f);
    EXPECT_EQ(bCQuaternion(0, 0, 0, -1), quat);

    bCQuaternion const quatEnd = AboutAxis(bCVector(0, 1, 0), kPi / 2.0f);
    bCQuaternion const quatMid = Identity().GetLerp(quatEnd, 0.5f);
    // The ends are 45° apart as quaternions, so the midpoint has length cos 22.5°, about 0.924.
    // Callers that need a unit quaternion have to normalise the result.
    EXPECT_LT(quatMid.GetMagnitude(), 0.98f);
    TSF32 const fHalf = std::sqrt(0.5f);
    ExpectNear(bCQuaternion(0.0f, fHalf * 0.5f, 0.0f, 0.5f + fHalf * 0.5f), quatMid, 1e-6f);
}

TEST(Quaternion, ExpAndLog)
{
    bCQuaternion quatZero(0, 0, 0, 0);
    // The vector part has length zero, where sin(n) / n would be 0 / 0; the result has to be the
    // identity and not NaN.
    quatZero.Exp();
    EXPECT_EQ(Identity(), quatZero);
    EXPECT_EQ(bCQuaternion(0, 0, 0, 0), Identity().GetLog());

    // A unit quaternion is the exponential of half its rotation vector.
    bCQuaternion const quat = AboutAxis(bCVector(0, 0, 1), 1.2f);
    ExpectNear(bCQuaternion(0.0f, 0.0f, 0.6f, 0.0f), quat.GetLog(), 1e-6f);
    ExpectNear(quat, quat.GetLog().GetExp(), 1e-6f);
    // |w| ≥ 1 only clears w.
    EXPECT_EQ(bCQuaternion(0.25f, 0, 0, 0), bCQuaternion(0.25f, 0, 0, 1.0f).GetLog());
}

TEST(Quaternion, InvertAndNormalize)
{
    bCQuaternion const quat = AboutAxis(bCVector(1, -1, 2), 2.2f);
    ExpectNear(Identity(), quat * ~quat, 1e-6f);
    // The inverse divides the conjugate by the squared length: -2 / 4 = -0.5. A plain conjugate
    // would give -2, and only a non-unit input shows the difference.
    EXPECT_EQ(bCQuaternion(-0.5f, -0.0f, -0.0f, 0.0f), bCQuaternion(2, 0, 0, 0).GetInverted());

    // The length is 5, from 3 and 4. The zero quaternion below has no direction to keep and stays
    // zero, with no division.
    EXPECT_EQ(bCQuaternion(0, 0, 0.6f, 0.8f), bCQuaternion(0, 0, 3, 4).GetNormalized());
    bCQuaternion quatZero(0, 0, 0, 0);
    quatZero.Normalize();
    EXPECT_EQ(bCQuaternion(0, 0, 0, 0), quatZero);
    // Inverting the zero quaternion has nothing to divide by.
    EXPECT_FALSE(std::isfinite(bCQuaternion(0, 0, 0, 0).GetInverted().GetW()));
}

TEST(Quaternion, ComponentArithmetic)
{
    bCQuaternion const quatA(1, 2, 3, 4), quatB(0.5f, -1, 2, 0);
    EXPECT_EQ(bCQuaternion(1.5f, 1, 5, 4), quatA + quatB);
    EXPECT_EQ(bCQuaternion(0.5f, 3, 1, 4), quatA - quatB);
    EXPECT_EQ(bCQuaternion(2, 4, 6, 8), quatA * 2.0f);
    // The expected values multiply by the reciprocal because the operator does; dividing each
    // component directly could round differently and break the exact comparison.
    TSF32 const fInv = 1.0f / 3.0f;
    EXPECT_EQ(bCQuaternion(1 * fInv, 2 * fInv, 3 * fInv, 4 * fInv), quatA / 3.0f);
    // 0.5 - 2 + 6 + 0 = 4.5, and the squared length is 1 + 4 + 9 + 16 = 30.
    EXPECT_EQ(4.5f, quatA.GetDotProduct(quatB));
    EXPECT_EQ(30.0f, quatA.GetSquareMagnitude());
}

// Rotations whose matrix trace term T is above 0.00001 take the ordinary
// branch; half turns take the largest diagonal element.
TEST(Quaternion, MatrixRoundTripReproducesTheRotation)
{
    struct Case
    {
        bCVector vecAxis;
        TSF32    fAngle;
    };
    // The angle above a half turn makes w negative, so the matrix may give back the opposite sign.
    // In the last row w is about 0.0005 and T about 1e-6, closer still to the half turn.
    Case const arrCases[] = {
        {bCVector(0, 1, 0), 0.3f},
        {bCVector(1, 2, 3), 2.0f},
        {bCVector(-1, 0.5f, 0.2f), 3.0f},
        {bCVector(0, 0, 1), -1.0f},
        // Within 0.002 rad of a half turn: T = 4w² is about 4e-6.
        {bCVector(1, 0.3f, 0.2f), kPi - 0.002f}, // X dominant
        {bCVector(0.2f, 1, 0.3f), kPi - 0.002f}, // Y dominant
        {bCVector(0.3f, 0.2f, 1), kPi - 0.002f}, // Z dominant
        {bCVector(-1, 0.3f, -0.2f), kPi + 0.002f},
        {bCVector(0.3f, -0.2f, -1), kPi - 0.001f},
    };
    for (Case const & c : arrCases)
    {
        bCQuaternion const quatSource = AboutAxis(c.vecAxis, c.fAngle);
        bCMatrix3 const    matSource  = quatSource.GetMatrix3();
        bCQuaternion const quat(matSource);
        // The same rotation, up to the sign of all four components.
        bCQuaternion const quatSigned = quat.GetDotProduct(quatSource) < 0.0f ? -quat : quat;
        ExpectNear(quatSource, quatSigned, 2e-5f);
        // Matrix elements are products of two components, so q and -q give the same matrix and no
        // sign correction is needed.
        ExpectNear(matSource, quat.GetMatrix3(), 2e-5f);

        bCMatrix const     mat4 = quatSource.GetMatrix();
        bCQuaternion const quat4(mat4);
        // The four-by-four form has to take the same path as the three-by-three one, since the
        // results must be identical.
        EXPECT_EQ(quat, quat4);
    }
}

TEST(Quaternion, MatrixFormsAndConversions)
{
    bCQuaternion const quat = AboutAxis(bCVector(0, 1, 1), 0.7f);
    bCMatrix const     mat  = quat.GetMatrix();
    EXPECT_EQ(bCVector4(0, 0, 0, 1), mat.GetTranslation4());
    EXPECT_EQ(bCVector4(0, 0, 0, 1), mat.GetColumn4(3));
    EXPECT_EQ(quat.GetMatrix3(), mat.GetRotation3());
    bCMatrix matOut;
    quat.GetMatrix(matOut);
    EXPECT_EQ(mat, matOut);
    // A translation does not reach the quaternion.
    bCMatrix matMoved(mat);
    matMoved.ModifyTranslation(bCVector(10, 20, 30));
    EXPECT_EQ(bCQuaternion(mat), bCQuaternion(matMoved));

    // Euler angles: roll, then pitch, then yaw.
    TSF32 const fHalf = std::sqrt(0.5f);
    ExpectNear(bCQuaternion(0, fHalf, 0, fHalf), bCQuaternion(bCEulerAngles(kPi / 2.0f, 0.0f, 0.0f)), 1e-6f);
    // The arguments are yaw, pitch and roll: 0.4 about Y, -0.3 about X and 1.2 about Z. The steps
    // below apply them from last to first, since each fixed-axis turn comes after those before it.
    bCQuaternion const quatEuler(bCEulerAngles(0.4f, -0.3f, 1.2f));
    bCQuaternion       quatSteps = Identity();
    quatSteps.RotateAxisZ(1.2f);
    quatSteps.RotateAxisX(-0.3f);
    quatSteps.RotateAxisY(0.4f);
    ExpectNear(quatSteps, quatEuler, 1e-6f);

    // Axis-angle: the axis as stored, not normalised.
    bCQuaternion const quatLong(bCAxisAngle(bCVector(0, 2, 0), kPi));
    // The half angle is 90°, with sine 1 and cosine 0, so the axis (0, 2, 0) goes through unscaled
    // and the result has length 2.
    ExpectNear(bCQuaternion(0, 2, 0, 0), quatLong, 1e-6f);
}

TEST(Motion, PositionThenRotationAndExactComparison)
{
    static_assert(std::is_standard_layout_v<bCMotion> && std::is_trivially_copyable_v<bCMotion>);
    bCMotion const motion(bCVector(1, 2, 3), bCQuaternion(4, 5, 6, 7));
    TSF32          arrRaw[7];
    std::memcpy(arrRaw, &motion, sizeof(arrRaw));
    // Seven consecutive floats: the position takes the first three and the rotation the last four.
    for (TSI32 i = 0; i < 7; ++i)
        EXPECT_EQ(static_cast<TSF32>(i + 1), arrRaw[i]);

    bCMotion other(motion);
    EXPECT_TRUE(motion == other);
    // Only w changes, so the rotation has to take part in the comparison. The motion is then
    // restored so that the second check differs in the position alone.
    other.AccessRotation().SetW(-7.0f);
    EXPECT_TRUE(motion != other);
    other = motion;
    other.SetPosition(bCVector(1, 2, 3.5f));
    EXPECT_FALSE(motion == other);
}
