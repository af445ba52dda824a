/*
 * Checks that Euler angles, axis-angle pairs and spherical rotations describe the same turn after
 * passing through quaternions and matrices. Most tests start from known angles, convert them, and
 * compare either the angles read back or the rotation they build. Comparing angles works only
 * where a rotation has a single representation in range, so the cases stay inside those ranges and
 * the degenerate ones, such as gimbal lock and vertical axes, have tests of their own. Tolerances
 * are used where trigonometry is involved, exact equality where values are merely stored or must
 * come out as constants.
 */
#include "bedrock/math/ts_eulerangles.h"

#include <cmath>
#include <type_traits>

#include <gtest/gtest.h>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_sphericalrotation.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;
using mathcheck::kPi;

// These three types must stay plain blocks of data that can be copied bytewise; adding a virtual
// method or a hand-written copy constructor stops the build here.
static_assert(std::is_standard_layout_v<bCEulerAngles> && std::is_trivially_copyable_v<bCEulerAngles>);
static_assert(std::is_standard_layout_v<bCAxisAngle> && std::is_trivially_copyable_v<bCAxisAngle>);
static_assert(std::is_standard_layout_v<bCSphericalRotation> && std::is_trivially_copyable_v<bCSphericalRotation>);

namespace
{
    // Compares angle by angle, not rotation by rotation: a yaw of 0.3 and one of 0.3 + 2π turn
    // alike but fail here.
    void ExpectNear(bCEulerAngles const & a_eaExpected, bCEulerAngles const & a_eaActual, TSF32 a_fTolerance)
    {
        EXPECT_NEAR(a_eaExpected.GetYaw(), a_eaActual.GetYaw(), a_fTolerance);
        EXPECT_NEAR(a_eaExpected.GetPitch(), a_eaActual.GetPitch(), a_fTolerance);
        EXPECT_NEAR(a_eaExpected.GetRoll(), a_eaActual.GetRoll(), a_fTolerance);
    }

    bCMatrix RotationMatrix(bCEulerAngles const & a_eaAngles)
    {
        bCMatrix mat;
        mat.SetToRotation(a_eaAngles);
        return mat;
    }
} // namespace

TEST(EulerAngles, ZeroAnglesAreTheIdentity)
{
    bCQuaternion const quat(bCEulerAngles(0.0f, 0.0f, 0.0f));
    // The quaternion takes x, y, z, w, so the identity has its 1 last. Equality is exact because
    // sin 0 and cos 0 carry no rounding.
    EXPECT_EQ(bCQuaternion(0, 0, 0, 1), quat);
    EXPECT_EQ(bCEulerAngles(0.0f, 0.0f, 0.0f), bCEulerAngles(quat));
    bCEulerAngles ea(1.0f, 2.0f, 3.0f);
    ea.Clear();
    EXPECT_EQ(bCEulerAngles(0.0f, 0.0f, 0.0f), ea);
}

TEST(EulerAngles, YawAloneTurnsForwardToRight)
{
    bCEulerAngles const ea(kPi / 2.0f, 0.0f, 0.0f);
    bCQuaternion const  quat = ea.GetQuaternion();
    // A turn by 90° about Y stores the half angle: sin 45° = cos 45° = 0.7071 in y and w.
    ExpectNear(bCQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f), quat, 1e-6f);
    // Vectors are rows and stand left of the matrix. With the transposed matrix, forward would end
    // up at -X instead.
    ExpectNear(bCVector(1, 0, 0), bCVector(0, 0, 1) * quat.GetMatrix(), 1e-6f);
}

TEST(EulerAngles, RoundTripThroughQuaternionAndMatrix)
{
    // Pitch stays within ±π/2, yaw and roll within ±π; outside, a second set of angles gives the
    // same rotation and the comparison would fail. The pitches 1.4 and -1.5 come close to the
    // limit, where yaw and roll react strongly to rounding.
    bCEulerAngles const arrCases[] = {
        {0.3f, -0.2f, 1.1f}, {-2.5f, 0.7f, 0.4f}, {3.0f, 1.4f, -3.0f}, {0.0f, -1.5f, 0.0f}, {-0.1f, 0.0f, 2.9f},
    };
    for (bCEulerAngles const & ea : arrCases)
    {
        ExpectNear(ea, bCEulerAngles(ea.GetQuaternion()), 2e-4f);
        bCEulerAngles eaFromMatrix;
        eaFromMatrix.SetEulerAngles(RotationMatrix(ea));
        ExpectNear(ea, eaFromMatrix, 2e-4f);
    }
}

TEST(EulerAngles, GimbalLockPutsTheWholeTurnIntoRoll)
{
    for (TSF32 fPitch : {kPi / 2.0f, -kPi / 2.0f})
    {
        // With the pitch at ±90°, yaw and roll turn about the same line, so the matrix no longer
        // tells 0.5 and 0.2 apart.
        bCMatrix mat = RotationMatrix(bCEulerAngles(0.5f, fPitch, 0.2f));
        // Make the pitch exact: M[2][1] = −sin(pitch) = ∓1.
        mat(2, 1) = fPitch > 0.0f ? -1.0f : 1.0f;
        bCEulerAngles ea;
        ea.SetEulerAngles(mat);
        // Yaw is set to exactly zero in this case, and roll takes up its share. Roll therefore
        // need not come back as 0.2, and the last check compares matrices instead.
        EXPECT_EQ(0.0f, ea.GetYaw());
        EXPECT_NEAR(fPitch, ea.GetPitch(), 1e-6f);
        // The angles found build the same rotation.
        ExpectNear(mat, RotationMatrix(ea), 1e-5f);
    }
}

TEST(EulerAngles, ArithmeticAndComparison)
{
    bCEulerAngles const a(1, 2, 3), b(1, 2, 4);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == bCEulerAngles(bCVector(1, 2, 3)));
    EXPECT_EQ(bCEulerAngles(2, 4, 7), a + b);
    EXPECT_EQ(bCEulerAngles(0, 0, -1), a - b);
    EXPECT_EQ(bCEulerAngles(-1, -2, -3), -a);
    EXPECT_EQ(bCEulerAngles(0.5f, 1, 1.5f), a * 0.5f);
    // Index 0 is yaw, 1 is pitch and 2 is roll; on a non-const object the index gives write
    // access, as c[1] shows.
    EXPECT_EQ(3.0f, a[2]);
    bCEulerAngles c(a);
    c[1] = 9.0f;
    EXPECT_EQ(9.0f, c.GetPitch());
    // Angles are stored as given, not wrapped.
    EXPECT_EQ(10.0f, bCEulerAngles(10.0f, 0, 0).GetYaw());
}

TEST(AxisAngle, FromQuaternion)
{
    // The identity has no axis of its own, so the conversion reports X with angle 0.
    bCAxisAngle const aaIdentity(bCQuaternion(0, 0, 0, 1));
    EXPECT_EQ(0.0f, aaIdentity.GetAngle());
    EXPECT_EQ(bCVector(1, 0, 0), aaIdentity.GetAxis());

    // w = 0 is the cosine of half the angle, which makes the angle π.
    bCAxisAngle const aaHalfTurn(bCQuaternion(0, 1, 0, 0));
    EXPECT_NEAR(kPi, aaHalfTurn.GetAngle(), 1e-6f);
    ExpectNear(bCVector(0, 1, 0), aaHalfTurn.GetAxis(), 1e-6f);

    // The axis read back from a unit quaternion has length one, so the input must be normalised to
    // be comparable.
    bCVector vecAxis(1, -2, 0.5f);
    vecAxis.Normalize();
    bCAxisAngle const aaBack(bCQuaternion(bCAxisAngle(vecAxis, 2.5f)));
    EXPECT_NEAR(2.5f, aaBack.GetAngle(), 1e-5f);
    ExpectNear(vecAxis, aaBack.GetAxis(), 1e-5f);

    // A non-unit quaternion with |w| > 1 has no angle.
    EXPECT_TRUE(std::isnan(bCAxisAngle(bCQuaternion(0, 0, 0, 1.5f)).GetAngle()));
}

TEST(AxisAngle, CopyClearAndCompare)
{
    bCAxisAngle const aa(bCVector(1, 2, 3), 0.5f);
    bCAxisAngle       aaCopy(aa);
    EXPECT_TRUE(aa == aaCopy);
    aaCopy.SetAngle(0.25f);
    EXPECT_TRUE(aa != aaCopy);
    aaCopy                 = aa;
    // After the assignment the angles agree again, so only the changed axis can make the two
    // differ.
    aaCopy.AccessAxis()[2] = 4.0f;
    EXPECT_FALSE(aa.IsEqual(aaCopy));
    aaCopy.Clear();
    // Clear leaves a zero axis, unlike the X axis that the identity quaternion yields.
    EXPECT_EQ(bCVector(0, 0, 0), aaCopy.GetAxis());
    EXPECT_EQ(0.0f, aaCopy.GetAngle());
}

TEST(AxisAngle, EulerConversionsGoThroughTheSameRotation)
{
    bCAxisAngle const aa(bCEulerAngles(0.9f, 0.0f, 0.0f));
    EXPECT_NEAR(0.9f, aa.GetAngle(), 1e-6f);
    ExpectNear(bCVector(0, 1, 0), aa.GetAxis(), 1e-6f);
    EXPECT_EQ(aa, bCEulerAngles(0.9f, 0.0f, 0.0f).GetAxisAngle());

    // From axis-angle to Euler angles goes through the axis-angle matrix,
    // which turns the opposite way: yaw comes out negated.
    bCEulerAngles const ea = bCAxisAngle(bCVector(0, 1, 0), 0.9f).GetEulerAngles();
    ExpectNear(bCEulerAngles(-0.9f, 0.0f, 0.0f), ea, 1e-6f);
}

TEST(SphericalRotation, RoundTripThroughTheQuaternion)
{
    // Longitudes 4.0 and 5.9 lie above π: an angle reported in -π..π would come back as -2.28 for
    // the first and fail.
    bCSphericalRotation const arrCases[] = {
        {0.3f, 1.0f, 0.8f},
        {-0.6f, 4.0f, 2.0f},
        {0.0f, 0.0f, 1.5f},
        {1.2f, 5.9f, 3.0f},
    };
    for (bCSphericalRotation const & sr : arrCases)
    {
        bCSphericalRotation const srBack = bCQuaternion(sr).GetSphericalRotation();
        EXPECT_NEAR(sr.GetLatitude(), srBack.GetLatitude(), 1e-5f);
        EXPECT_NEAR(sr.GetLongitude(), srBack.GetLongitude(), 1e-5f);
        EXPECT_NEAR(sr.GetAzimuth(), srBack.GetAzimuth(), 1e-5f);
    }
}

TEST(SphericalRotation, AxisFromLatitudeAndLongitude)
{
    // Longitude 90° at the equator is the X axis; latitude 90° is up.
    bCQuaternion const quatX(bCSphericalRotation(0.0f, kPi / 2.0f, kPi / 2.0f));
    ExpectNear(bCQuaternion(bCAxisAngle(bCVector(1, 0, 0), kPi / 2.0f)), quatX, 1e-6f);
    // At latitude 90° the longitude of 1.0 has no influence, since the horizontal part of the axis
    // shrinks to zero. The azimuth is the angle turned about that axis.
    bCQuaternion const quatUp(bCSphericalRotation(kPi / 2.0f, 1.0f, 0.5f));
    ExpectNear(bCQuaternion(bCAxisAngle(bCVector(0, 1, 0), 0.5f)), quatUp, 1e-6f);
}

TEST(SphericalRotation, BackConversionNormalisesTheAngles)
{
    struct Case
    {
        bCQuaternion        quat;
        bCSphericalRotation srExpected;
    };
    Case const arrCases[] = {
        // No rotation: nothing to report.
        {bCQuaternion(0, 0, 0, 1), bCSphericalRotation(0, 0, 0)},
        // A vertical axis has no longitude.
        {bCQuaternion(bCAxisAngle(bCVector(0, 1, 0), 1.0f)), bCSphericalRotation(kPi / 2.0f, 0.0f, 1.0f)},
        {bCQuaternion(bCAxisAngle(bCVector(0, -1, 0), 1.0f)), bCSphericalRotation(-kPi / 2.0f, 0.0f, 1.0f)},
        // −X lies at longitude 270°, not −90°.
        {bCQuaternion(bCAxisAngle(bCVector(-1, 0, 0), 1.0f)), bCSphericalRotation(0.0f, 1.5f * kPi, 1.0f)},
    };
    for (Case const & c : arrCases)
    {
        bCSphericalRotation sr;
        c.quat.GetSphericalRotation(sr);
        EXPECT_NEAR(c.srExpected.GetLatitude(), sr.GetLatitude(), 1e-5f);
        EXPECT_NEAR(c.srExpected.GetLongitude(), sr.GetLongitude(), 1e-5f);
        EXPECT_NEAR(c.srExpected.GetAzimuth(), sr.GetAzimuth(), 1e-5f);
        // The tolerance above would let a tiny negative longitude pass for 0; this check does not.
        EXPECT_GE(sr.GetLongitude(), 0.0f);
    }
}
