// The bounding sphere as a value: empty state, merging, intersecting,
// modifiers, its own tests and stream form.

#include "bedrock/math/ts_sphere.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // Comparisons with NaN are false, so the tests use it to show that a bad coordinate or radius
    // is turned down and doesn't slip through as a hit.
    TSF32 const kNaN = std::numeric_limits<TSF32>::quiet_NaN();

    // Goes through Invalidate and does not rely on what the default constructor leaves, so
    // comparisons with the result hold whatever that constructor does.
    bCSphere Invalid()
    {
        bCSphere sphResult;
        sphResult.Invalidate();
        return sphResult;
    }

    // Both parts are compared with a tolerance, because most expected values come out of square
    // roots or divisions. A NaN radius fails here as well.
    void ExpectSphere(bCVector const & a_vecCenter, TSF32 a_fRadius, bCSphere const & a_Sphere)
    {
        ExpectNear(a_vecCenter, a_Sphere.GetPosition());
        EXPECT_NEAR(a_fRadius, a_Sphere.GetRadius(), 1e-5f);
    }
} // namespace

TEST(Sphere, InvalidStateAndValidity)
{
    // Starts with a centre other than zero, so that Clear is seen to reset the centre along with
    // the radius.
    bCSphere sph(bCVector(1, 2, 3), 4.0f);
    sph.Clear();
    EXPECT_FALSE(sph.IsValid());
    EXPECT_EQ(g_fNegInfinity, sph.GetRadius());
    EXPECT_EQ(bCVector(0, 0, 0), sph.GetPosition());
    EXPECT_EQ(Invalid(), sph);
    // Any other radius, negative ones included, is valid.
    EXPECT_TRUE(bCSphere(bCVector(0, 0, 0), -1.0f).IsValid());
    // The IEEE negative infinity counts as valid, so the invalid mark g_fNegInfinity has to be a
    // different number in spite of its name.
    EXPECT_TRUE(bCSphere(bCVector(0, 0, 0), -std::numeric_limits<TSF32>::infinity()).IsValid());
}

TEST(Sphere, MergeInvalidAndPoint)
{
    bCSphere const sphOne(bCVector(1, 2, 3), 4.0f);
    // An invalid operand is neutral on either side, so a union can be built up from an invalid
    // sphere. The comparison is exact because the other sphere has to come through unchanged.
    EXPECT_EQ(sphOne, Invalid().GetMerged(sphOne));
    EXPECT_EQ(sphOne, sphOne.GetMerged(Invalid()));
    EXPECT_FALSE(Invalid().GetMerged(Invalid()).IsValid());
    // A point merges like a sphere of radius 0. With nothing valid to enclose yet, the result is
    // the point itself.
    ExpectSphere(bCVector(5, 6, 7), 0.0f, Invalid() | bCVector(5, 6, 7));
}

TEST(Sphere, MergeGivesTheEnclosingSphere)
{
    struct Case
    {
        bCSphere sphA, sphB, sphExpected;
    };
    // For separate spheres the radius is (distance + both radii) / 2, and the centre lies that
    // radius less A's own along the line from A to B. First case: (4 + 1 + 1) / 2 = 3, centre at 3
    // - 1 = 2. Second case: (6 + 1 + 3) / 2 = 5, centre at 5 - 1 = 4.
    Case const arrCases[] = {
        // Apart: the sphere touching both from outside.
        {{{0, 0, 0}, 1}, {{4, 0, 0}, 1}, {{2, 0, 0}, 3}},
        {{{0, 0, 0}, 1}, {{0, 6, 0}, 3}, {{0, 4, 0}, 5}},
        // Inside: unchanged; enclosing: copied.
        {{{0, 0, 0}, 5}, {{1, 0, 0}, 1}, {{0, 0, 0}, 5}},
        {{{1, 0, 0}, 1}, {{0, 0, 0}, 5}, {{0, 0, 0}, 5}},
    };
    for (Case const & c : arrCases)
    {
        bCSphere sph = c.sphA;
        sph |= c.sphB;
        ExpectSphere(c.sphExpected.GetPosition(), c.sphExpected.GetRadius(), sph);
        // The result encloses both inputs.
        EXPECT_TRUE(sph.GetWidened(1e-4f).Contains(c.sphA));
        // The slack of 1e-4 absorbs rounding: the merged sphere may touch an input from inside,
        // where the last bit of a radius would decide.
        EXPECT_TRUE(sph.GetWidened(1e-4f).Contains(c.sphB));
    }
}

TEST(Sphere, IntersectGivesTheChordSphere)
{
    // The result is centred on the plane of the circle where the surfaces meet and has that
    // circle's radius. Centres 6 apart with radii 5 put the plane at 3 and give sqrt(25 - 9) = 4.
    ExpectSphere(bCVector(3, 0, 0), 4.0f, bCSphere(bCVector(0, 0, 0), 5) & bCSphere(bCVector(6, 0, 0), 5));
    // Unequal radii: the circle lies where both surfaces meet.
    bCSphere const sphMeet = bCSphere(bCVector(0, 0, 0), 5).GetIntersected(bCSphere(bCVector(0, 8, 0), 5));
    // Centres 8 apart with both radii 5 put the plane at 4 and give sqrt(25 - 16) = 3.
    ExpectSphere(bCVector(0, 4, 0), 3.0f, sphMeet);
    // Concentric: the smaller one, whichever is this.
    ExpectSphere(bCVector(1, 1, 1), 2.0f,
                 bCSphere(bCVector(1, 1, 1), 2).GetIntersected(bCSphere(bCVector(1, 1, 1), 3)));
    // The same pair with the operands swapped. A distance of 0 leaves no axis to place a circle
    // on, so this case can't go through the chord formula.
    ExpectSphere(bCVector(1, 1, 1), 2.0f,
                 bCSphere(bCVector(1, 1, 1), 3).GetIntersected(bCSphere(bCVector(1, 1, 1), 2)));
    // Apart: invalid.
    bCSphere sphApart(bCVector(0, 0, 0), 1);
    // The distance 3 exceeds the sum of the radii, 2, so there is no common circle.
    sphApart &= bCSphere(bCVector(3, 0, 0), 1);
    EXPECT_FALSE(sphApart.IsValid());
}

TEST(Sphere, StrictPointAndSphereTests)
{
    bCSphere const sph(bCVector(0, 0, 0), 2.0f);
    struct Case
    {
        bCVector vecPoint;
        TSBool   bInside;
    };
    // A point at exactly the radius is outside, and so is one with a NaN or infinite coordinate.
    Case const arrCases[] = {
        {{0, 0, 0}, TSTrue},   {{1.9f, 0, 0}, TSTrue},  {{2, 0, 0}, TSFalse},
        {{0, -2, 0}, TSFalse}, {{kNaN, 0, 0}, TSFalse}, {{0, 0, std::numeric_limits<TSF32>::infinity()}, TSFalse},
    };
    for (Case const & c : arrCases)
    {
        EXPECT_EQ(c.bInside, sph.Contains(c.vecPoint)) << c.vecPoint.GetX() << " " << c.vecPoint.GetZ();
        EXPECT_EQ(c.bInside, sph.Intersects(c.vecPoint));
        // For a point, Contains, Intersects and Cull have to give the same answer.
        EXPECT_EQ(c.bInside, sph.Cull(c.vecPoint));
    }

    // The limit is the sum of the radii, 2 + 2 = 4: a distance of 3.9 is a hit, 4 is not.
    EXPECT_TRUE(sph.Intersects(bCSphere(bCVector(3.9f, 0, 0), 2)));
    EXPECT_FALSE(sph.Intersects(bCSphere(bCVector(4, 0, 0), 2))); // touching
    EXPECT_FALSE(sph.Cull(bCSphere(bCVector(kNaN, 0, 0), 2)));
    // A sphere is contained when distance plus its radius is at most 2. Here 1 + 1 = 2 still
    // passes, unlike the strict point test; the next line has 1.5 + 1 = 2.5.
    EXPECT_TRUE(sph.Contains(bCSphere(bCVector(1, 0, 0), 1))); // touching inside counts
    EXPECT_FALSE(sph.Contains(bCSphere(bCVector(1.5f, 0, 0), 1)));
    EXPECT_FALSE(sph.Contains(bCSphere(bCVector(0, 0, 0), 3)));
    EXPECT_FALSE(sph.Contains(bCSphere(bCVector(0, kNaN, 0), 0)));
}

TEST(Sphere, ContainmentOfCompositeShapes)
{
    bCSphere const sph(bCVector(0, 0, 0), 2.0f);
    EXPECT_TRUE(sph.Contains(bCBox(bCVector(-1, -1, -1), bCVector(1, 1, 1)))); // corners at sqrt(3)
    // The far corners (1, 1, 1.5) lie at sqrt(4.25), about 2.06, just beyond the radius.
    EXPECT_FALSE(sph.Contains(bCBox(bCVector(-1, -1, -1), bCVector(1, 1, 1.5f))));
    EXPECT_TRUE(sph.Contains(bCTriangle(bCVector(1, 0, 0), bCVector(0, 1, 0), bCVector(0, 0, 1))));
    // The last corner lies exactly on the surface, which the strict point test refuses.
    EXPECT_FALSE(sph.Contains(bCTriangle(bCVector(1, 0, 0), bCVector(0, 1, 0), bCVector(0, 0, 2))));
    EXPECT_TRUE(sph.Contains(bCStretch(bCVector(-1, 0, 0), bCVector(1, 0, 0))));
    EXPECT_FALSE(sph.Contains(bCStretch(bCVector(-1, 0, 0), bCVector(3, 0, 0))));

    // Only a segment can be contained.
    bCUnitedRay ray(bCVector(0, 0, 0), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_None);
    EXPECT_TRUE(sph.Contains(ray));
    // Origin and direction stay the same and only the flags change, so the refusal comes from the
    // open end alone.
    ray.SetExtensionFlags(bCUnitedRay::bERayExtension_Positive);
    EXPECT_FALSE(sph.Contains(ray));
    ray.SetExtensionFlags(bCUnitedRay::bERayExtension_Both);
    EXPECT_FALSE(sph.Contains(ray));
}

TEST(Sphere, PlaneTestIsStrict)
{
    bCSphere const sph(bCVector(0, 0, 0), 1.0f);
    EXPECT_TRUE(sph.Intersects(bCPlane(bCVector(0, 1, 0), bCVector(0, 0.5f, 0))));
    EXPECT_TRUE(sph.Cull(bCPlane(bCVector(0, -1, 0), bCVector(0, -0.5f, 0))));
    // Measured along the normal the centre lies at -1, so the size of the distance has to be
    // compared: a signed -1 < 1 would count as a hit.
    EXPECT_FALSE(sph.Intersects(bCPlane(bCVector(0, 1, 0), bCVector(0, 1, 0)))); // touching
    EXPECT_FALSE(sph.Intersects(bCPlane(bCVector(0, 1, 0), bCVector(0, -2, 0))));
    EXPECT_FALSE(sph.Intersects(bCPlane(kNaN, 1, 0, 0)));
}

TEST(Sphere, TriangleTestUsesTheCentroidAxis)
{
    bCSphere const sph(bCVector(0, 0, 0), 1.0f);
    // Through the sphere.
    bCTriangle const triThrough(bCVector(-5, 0.5f, -5), bCVector(5, 0.5f, -5), bCVector(0, 0.5f, 5));
    EXPECT_TRUE(sph.Intersects(triThrough));
    // The corner array and the three single corners have to agree with the triangle object.
    EXPECT_TRUE(sph.Cull(triThrough.GetVectors()));
    EXPECT_TRUE(sph.Intersects(triThrough.GetA(), triThrough.GetB(), triThrough.GetC()));
    // Far away beyond the reach on the axis.
    bCTriangle const triFar(bCVector(5, 0, 0), bCVector(6, 0, 0), bCVector(5, 1, 0));
    // The corners lie about 5 to 6 along the axis from the sphere's centre to the centroid, all
    // beyond the radius 1.
    EXPECT_FALSE(sph.Intersects(triFar));
    EXPECT_FALSE(sph.Cull(triFar.GetA(), triFar.GetB(), triFar.GetC()));
    // Coarse: a corner on the near side of the axis counts, although the
    // triangle passes about 1.76 from the centre.
    bCTriangle const triCoarse(bCVector(0, 5, 0), bCVector(0, 6, 0), bCVector(0, -3, 3));
    // The centroid is (0, 8/3, 1). The corner (0, -3, 3) projects to (-8 + 3) / 2.85, about -1.76,
    // which is below the radius, so the axis does not separate.
    EXPECT_TRUE(sph.Intersects(triCoarse));
    // NaN corners never hit.
    EXPECT_FALSE(sph.Intersects(bCTriangle(bCVector(kNaN, 0, 0), bCVector(0, 0, 0), bCVector(0, 1, 0))));
    // Separates answers false for NaN, so "not separated" alone would read as a hit. A NaN radius
    // must be refused too.
    EXPECT_FALSE(bCSphere(bCVector(0, 0, 0), kNaN).Intersects(triThrough));
}

TEST(Sphere, SeparationIsOneSided)
{
    bCSphere const sph(bCVector(0, 0, 0), 1.0f);
    bCVector const arrPoints[2] = {{3, 0, 0}, {2, 5, 0}};
    // The points project to 3 and 2 in units of the axis, both beyond the radius 1. The radius has
    // to be scaled with the axis length for this to hold.
    EXPECT_TRUE(sph.Separates(arrPoints, 2, bCVector(2, 0, 0)));   // any axis length
    EXPECT_FALSE(sph.Separates(arrPoints, 2, bCVector(-1, 0, 0))); // other side does not count
    // With no points, nothing can reach into the sphere, so an empty set counts as separated.
    EXPECT_TRUE(sph.Separates(arrPoints, 0, bCVector(1, 0, 0)));
    bCVector const arrNear[2] = {{3, 0, 0}, {0.5f, 0, 0}};
    // One point within the radius, here at 0.5, is enough to deny the separation.
    EXPECT_FALSE(sph.Separates(arrNear, 2, bCVector(1, 0, 0)));

    bCBox const box(bCVector(2, -1, -1), bCVector(4, 1, 1));
    EXPECT_TRUE(sph.Separates(box, bCVector(1, 0, 0)));
    EXPECT_FALSE(sph.Separates(box, bCVector(-1, 0, 0)));
    EXPECT_FALSE(sph.Separates(bCBox(bCVector(0.5f, -1, -1), bCVector(4, 1, 1)), bCVector(1, 0, 0)));
    EXPECT_FALSE(sph.Separates(box, bCVector(kNaN, 0, 0)));
}

TEST(Sphere, ModifiersAndTransforms)
{
    bCSphere const sph(bCVector(1, 2, 3), 2.0f);
    ExpectSphere(bCVector(2, 4, 6), 4.0f, sph * 2.0f);
    ExpectSphere(bCVector(0.5f, 1, 1.5f), 1.0f, sph / 2.0f);
    ExpectSphere(bCVector(1, 2, 3), 3.0f, sph.GetWidened(1.0f));
    ExpectSphere(bCVector(1, 2, 3), 1.5f, sph.GetShrunk(0.5f));
    // A single number moves the centre by that amount on all three axes.
    ExpectSphere(bCVector(2, 3, 4), 2.0f, sph.GetTranslated(1.0f));
    ExpectSphere(bCVector(2, 2, 2), 2.0f, sph + bCVector(1, 0, -1));
    ExpectSphere(bCVector(0, 2, 4), 2.0f, sph - bCVector(1, 0, -1));
    ExpectSphere(bCVector(0, 1, 2), 2.0f, sph.GetInvTranslated(1.0f));

    // A matrix that scales by 2 and moves by (10, 0, 0): the centre moves, the radius stays.
    bCMatrix matScale;
    matScale.SetToScaling(2.0f);
    // Element (3, 0) holds the x translation, applied after the scaling: (1, 2, 3) * 2 + (10, 0,
    // 0) = (12, 4, 6).
    matScale.AccessElement(3, 0) = 10.0f;
    ExpectSphere(bCVector(12, 4, 6), 2.0f, sph * matScale);
    bCMatrix3 matScale3;
    matScale3.SetToScaling(bCVector(2, 2, 2));
    bCSphere sph3 = sph;
    sph3 *= matScale3;
    ExpectSphere(bCVector(2, 4, 6), 2.0f, sph3);

    EXPECT_NEAR(4.18879f, bCSphere(bCVector(0, 0, 0), 1).GetVolume(), 1e-5f);
}

TEST(Sphere, StreamFormIsRadiusThenCentre)
{
    bCSphere const sph(bCVector(1, 2, 3), 4.0f);
    bCMemoryStream stream;
    // With the sphere on the left, >> writes it to the stream and << reads it back.
    sph >> stream;
    ASSERT_EQ(16, stream.GetSize());
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 arrBytes[16];
    ASSERT_EQ(16u, stream.Read(arrBytes, 16));
    TSF32 const arrExpected[4] = {4, 1, 2, 3};
    // Shifting the bit pattern gives the little-endian bytes whatever the host's order is: 4.0f is
    // 0x40800000 and is expected as 00 00 80 40.
    for (TSI32 i = 0; i < 4; ++i)
        for (TSI32 b = 0; b < 4; ++b)
            EXPECT_EQ(static_cast<TSU8>(std::bit_cast<TSU32>(arrExpected[i]) >> (8 * b)), arrBytes[4 * i + b]);

    stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCSphere sphRead = Invalid();
    sphRead << stream;
    EXPECT_FALSE(stream.IsFailed());
    EXPECT_EQ(sph, sphRead);

    bCMemoryStream streamShort;
    // One byte short: the radius and two coordinates arrive whole, yet the target must keep its
    // old value and not end up half read.
    streamShort.Write(arrBytes, 15);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCSphere sphShort = Invalid();
    sphShort << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    EXPECT_EQ(Invalid(), sphShort);
}
