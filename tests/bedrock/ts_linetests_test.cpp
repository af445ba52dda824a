// The straight-line intersection tests of the united ray against triangles,
// planes, spheres, boxes and frustums, and the ray, line and segment forms
// that reach them.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

namespace
{
    TSF32 const kNaN       = std::numeric_limits<TSF32>::quiet_NaN();
    // Compared exactly, so no case may expect 99 as a computed t.
    TSF32 const kUntouched = 99.0f;     // t before a test that must not write it
    // Marks misses where t may or may not have been written. It has to be an ordinary number,
    // because ExpectT finds it with == and a NaN would never match.
    TSF32 const kAny       = -12345.0f; // t of a miss whose value nobody promises

    using Ext          = bCUnitedRay::bERayExtension;
    // The extension says which t count as a hit: 0 to 1 for None, 0 upwards for Positive and any
    // finite value for Both. The plane form of Intersects is the exception and has rules of its
    // own, shown in its cases below.
    Ext const kSegment = bCUnitedRay::bERayExtension_None;
    Ext const kRay     = bCUnitedRay::bERayExtension_Positive;
    Ext const kLine    = bCUnitedRay::bERayExtension_Both;

    // The triangle of the examples: normal (0, 0, 1).
    bCTriangle const kTriangle(bCVector(0, 0, 0), bCVector(0, 1, 0), bCVector(1, 0, 0));

    // One row for the plane, sphere, box and frustum suites. Each suite fixes its own shape, so a
    // row holds just the ray and the expected answer.
    struct LineCase
    {
        char const * pcName;
        bCVector     vecOrigin;
        bCVector     vecDirection;
        Ext          eFlags;
        TSBool       bHit;
        // In the units of the direction vector, except for the plane suite, where it is a world
        // distance.
        TSF32        fT; // expected t afterwards; kUntouched when t must stay
    };

    // GoogleTest finds this by argument-dependent lookup and prints the case name on failure,
    // instead of the raw bytes of the struct.
    void PrintTo(LineCase const & a_Case, std::ostream * a_pOut)
    {
        *a_pOut << a_Case.pcName;
    }

    // Checks t according to what the row promises: nothing for kAny, an exact match for kUntouched
    // and a tolerance otherwise. A NaN in the actual value fails both of the comparing branches.
    void ExpectT(TSF32 a_fExpected, TSF32 a_fActual)
    {
        if (a_fExpected == kAny)
            return;
        if (a_fExpected == kUntouched)
            EXPECT_EQ(kUntouched, a_fActual);
        else
            EXPECT_NEAR(a_fExpected, a_fActual, 1e-5f);
    }
} // namespace

// Triangle

struct TriangleCase
{
    char const *        pcName;
    bCTriangle          Triangle;
    bCVector            vecOrigin;
    bCVector            vecDirection;
    Ext                 eFlags;
    // The faces that count. A direction against the normal meets the front face, one along the
    // normal the back face.
    bCTriangle::bESides eSides;
    TSBool              bHit;
    // A miss can still expect a computed value here, because t is written before the range of the
    // extension is applied.
    TSF32               fT;
};

void PrintTo(TriangleCase const & a_Case, std::ostream * a_pOut)
{
    *a_pOut << a_Case.pcName;
}

// Adds nothing but the parameter type; the rows come from the instantiation below.
class UnitedRayTriangle : public testing::TestWithParam<TriangleCase>
{
};

// Runs each row through the three ways of passing a triangle: the object, a pointer to its corners
// and three separate corners. The hit result and t must agree in all of them.
TEST_P(UnitedRayTriangle, HitsAndParameter)
{
    TriangleCase const & Case = GetParam();
    bCUnitedRay const    Ray(Case.vecOrigin, Case.vecDirection, Case.eFlags);

    TSF32 fT = kUntouched;
    EXPECT_EQ(Case.bHit, Ray.Intersects(Case.Triangle, Case.eSides, fT));
    ExpectT(Case.fT, fT);

    // The pointer and the three-corner forms run the same test.
    TSF32 fPointer = kUntouched;
    // Every form gets its own fresh sentinel, so a value written by one call cannot hide that
    // another left t alone or wrote it wrongly.
    TSF32 fCorners = kUntouched;
    EXPECT_EQ(Case.bHit, Ray.Intersects(Case.Triangle.GetVectors(), Case.eSides, fPointer));
    EXPECT_EQ(Case.bHit,
              Ray.Intersects(Case.Triangle.GetA(), Case.Triangle.GetB(), Case.Triangle.GetC(), Case.eSides, fCorners));
    ExpectT(Case.fT, fPointer);
    ExpectT(Case.fT, fCorners);
}

namespace
{
    // One unit above an interior point of kTriangle: x + y = 0.5, while the slanted edge lies at x
    // + y = 1.
    bCVector const   kAbove(0.25f, 0.25f, 1.0f);
    // Length 2, so the drop of 1 from kAbove to the plane gives t = 0.5. This tells a parameter in
    // direction units from a world distance, which would be 1.
    bCVector const   kDown(0.0f, 0.0f, -2.0f);
    auto const       kBoth  = bCTriangle::bESides_Both;
    auto const       kFront = bCTriangle::bESides_Front;
    auto const       kBack  = bCTriangle::bESides_Back;
    // Three corners on one line: the area and the normal are zero, so the triangle has no plane to
    // hit.
    bCTriangle const kDegenerate(bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(2, 0, 0));
    // Only one coordinate is NaN, which is enough to make the triangle unhittable.
    bCTriangle const kNaNCorner(bCVector(0, 0, 0), bCVector(0, 1, 0), bCVector(kNaN, 0, 0));
} // namespace

// The t column shows the order of the checks. A parallel ray, a wrong face or a point outside the
// edges is rejected before t is written, so 99 stays. The range comes last: from height 1 with a
// step of -0.5, t is 2, which a segment rejects but still reports and a ray accepts. Edges and
// corners count as inside, while (0.75, 0.75) misses because its sum 1.5 exceeds 1. The band 2^-23
// is about 1.19e-7, between the 1e-7 and 2e-7 rows. The case names become test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitedRayTriangle,
    testing::Values(
        TriangleCase{"SegmentThroughBothSides", kTriangle, kAbove, kDown, kSegment, kBoth, TSTrue, 0.5f},
        // The direction points against the normal (0, 0, 1): the front face.
        TriangleCase{"SegmentFrontOnly", kTriangle, kAbove, kDown, kSegment, kFront, TSTrue, 0.5f},
        TriangleCase{"SegmentBackOnlyMisses", kTriangle, kAbove, kDown, kSegment, kBack, TSFalse, kUntouched},
        TriangleCase{"UpwardsHitsBackFace", kTriangle, bCVector(0.25f, 0.25f, -1), bCVector(0, 0, 2), kSegment, kBack,
                     TSTrue, 0.5f},
        // Short of the plane: the computed t stays in the out-parameter.
        TriangleCase{"ShortSegmentMissesKeepsT", kTriangle, kAbove, bCVector(0, 0, -0.5f), kSegment, kBoth, TSFalse,
                     2.0f},
        TriangleCase{"RayReachesFurther", kTriangle, kAbove, bCVector(0, 0, -0.5f), kRay, kBoth, TSTrue, 2.0f},
        TriangleCase{"RayPointingAwayMisses", kTriangle, kAbove, bCVector(0, 0, 1), kRay, kBoth, TSFalse, -1.0f},
        TriangleCase{"LineHitsBehindOrigin", kTriangle, kAbove, bCVector(0, 0, 1), kLine, kBoth, TSTrue, -1.0f},
        TriangleCase{"LineThroughEdgeHits", kTriangle, bCVector(0, 0.5f, 1), bCVector(0, 0, -1), kLine, kBoth, TSTrue,
                     1.0f},
        TriangleCase{"LineThroughCornerHits", kTriangle, bCVector(1, 0, 1), bCVector(0, 0, -1), kLine, kBoth, TSTrue,
                     1.0f},
        TriangleCase{"LineBesideMisses", kTriangle, bCVector(0.75f, 0.75f, 1), bCVector(0, 0, -1), kLine, kBoth,
                     TSFalse, kUntouched},
        TriangleCase{"LineInThePlaneMisses", kTriangle, bCVector(-1, 0.25f, 0), bCVector(1, 0, 0), kLine, kBoth,
                     TSFalse, kUntouched},
        // det equals the z of the direction here: inside the 2^-23 band it
        // counts as parallel, just outside it hits.
        TriangleCase{"DetInsideParallelBand", kTriangle, bCVector(0.25f, 0.25f, 1e-7f), bCVector(0, 0, -1e-7f), kRay,
                     kBoth, TSFalse, kUntouched},
        TriangleCase{"DetOutsideParallelBand", kTriangle, bCVector(0.25f, 0.25f, 2e-7f), bCVector(0, 0, -2e-7f), kRay,
                     kBoth, TSTrue, 1.0f},
        TriangleCase{"ZeroDirectionMisses", kTriangle, kAbove, bCVector(0, 0, 0), kLine, kBoth, TSFalse, kUntouched},
        TriangleCase{"DegenerateTriangleMisses", kDegenerate, bCVector(0.5f, 0, 1), bCVector(0, 0, -1), kLine, kBoth,
                     TSFalse, kUntouched},
        TriangleCase{"NaNOriginMisses", kTriangle, bCVector(kNaN, 0.25f, 1), kDown, kLine, kBoth, TSFalse, kUntouched},
        TriangleCase{"NaNDirectionMisses", kTriangle, kAbove, bCVector(0, kNaN, -2), kLine, kBoth, TSFalse, kUntouched},
        TriangleCase{"NaNCornerMisses", kNaNCorner, kAbove, kDown, kLine, kBoth, TSFalse, kUntouched}),
    [](testing::TestParamInfo<TriangleCase> const & a_Info) { return a_Info.param.pcName; });

TEST(UnitedRayTriangleNaN, NaNInTheParameterOnlyStillMisses)
{
    // A NaN origin z leaves det, u and v finite and makes only t NaN.
    bCUnitedRay const Ray(bCVector(0.25f, 0.25f, kNaN), bCVector(0, 0, -1), kLine);
    // The line extension has no bounds that a NaN t could fail, so the miss must come from a check
    // that rejects NaN itself. The value left in fT is not promised.
    TSF32             fT = kUntouched;
    EXPECT_FALSE(Ray.Intersects(kTriangle, fT));
}

// Plane

class UnitedRayPlane : public testing::TestWithParam<LineCase>
{
};

namespace
{
    // Plane coefficients a, b, c, d with ax + by + cz + d = 0, so d = -5 places it at z = 5 with a
    // unit normal.
    bCPlane const kPlaneZ5(0, 0, 1, -5); // z = 5
} // namespace

// Pins the plane form's own range rules. The segment extension accepts every t, the ray extension
// rejects t above 1 but accepts negative t, and the line extension accepts just 0 to 1.
// IntersectsInRange, tested further down, is the form with the usual meaning.
TEST_P(UnitedRayPlane, WorldDistanceWithReversedRange)
{
    LineCase const &  Case = GetParam();
    bCUnitedRay const Ray(Case.vecOrigin, Case.vecDirection, Case.eFlags);
    TSF32             fT = kUntouched;
    EXPECT_EQ(Case.bHit, Ray.Intersects(kPlaneZ5, fT));
    ExpectT(Case.fT, fT);
}

// Since t is a distance, the direction's length does not enter: from z = 4.5 with a direction of
// length 3, t is 0.5 and not 1/6. A rejected t is still written, as the 5 and -5 of the rejected
// rows show; a parallel or zero direction leaves the sentinel, as there is no t to compute.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitedRayPlane,
    testing::Values(
        // t is a world distance (5), not the segment fraction (0.5).
        LineCase{"SegmentCrossing", bCVector(0, 0, 0), bCVector(0, 0, 10), kSegment, TSTrue, 5.0f},
        LineCase{"SegmentShortOfPlaneStillReported", bCVector(0, 0, 0), bCVector(0, 0, 2), kSegment, TSTrue, 5.0f},
        LineCase{"RayBeyondOneRejected", bCVector(0, 0, 0), bCVector(0, 0, 10), kRay, TSFalse, 5.0f},
        LineCase{"RayBehindOriginReported", bCVector(0, 0, 10), bCVector(0, 0, 1), kRay, TSTrue, -5.0f},
        LineCase{"LineBehindRejected", bCVector(0, 0, 10), bCVector(0, 0, 1), kLine, TSFalse, -5.0f},
        LineCase{"LineWithinUnitReported", bCVector(0, 0, 4.5f), bCVector(0, 0, 3), kLine, TSTrue, 0.5f},
        LineCase{"ParallelMissesUntouched", bCVector(0, 0, 0), bCVector(1, 0, 0), kSegment, TSFalse, kUntouched},
        LineCase{"ZeroDirectionMissesUntouched", bCVector(0, 0, 0), bCVector(0, 0, 0), kSegment, TSFalse, kUntouched},
        LineCase{"NaNOriginMisses", bCVector(0, 0, kNaN), bCVector(0, 0, 10), kSegment, TSFalse, kAny}),
    [](testing::TestParamInfo<LineCase> const & a_Info) { return a_Info.param.pcName; });

TEST(UnitedRayPlaneRange, NormalLengthCancelsOut)
{
    bCUnitedRay const Ray(bCVector(0, 0, 0), bCVector(0, 0, 10), kSegment);
    TSF32             fT = kUntouched;
    // 2z - 10 = 0 is again z = 5, with a normal of length 2. Plugging in the origin gives -10, so
    // the normal's length has to be divided out to reach the distance 5.
    ASSERT_TRUE(Ray.Intersects(bCPlane(0, 0, 2, -10), fT));
    EXPECT_FLOAT_EQ(5.0f, fT);
}

// IntersectsInRange measures t as a multiple of the direction and applies the extension in the
// usual way: 0 to 1 for a segment, 0 upwards for a ray, no limit for a line.
TEST(UnitedRayPlaneRange, InRangeFormUsesDirectionUnitsAndTheUsualRange)
{
    struct Case
    {
        bCVector vecOrigin, vecDirection;
        Ext      eFlags;
        TSBool   bHit;
        TSF32    fT;
    };
    // The plane is z = 5 in every row. A direction of 10 gives 5 / 10 = 0.5 and one of 4 gives
    // 1.25, past the end for a segment but fine for a ray. Rows rejected by the range still report
    // their t; the parallel row does not touch it.
    Case const arrCases[] = {
        {bCVector(0, 0, 0), bCVector(0, 0, 10), kSegment, TSTrue, 0.5f},
        {bCVector(0, 0, 0), bCVector(0, 0, 4), kSegment, TSFalse, 1.25f},
        {bCVector(0, 0, 0), bCVector(0, 0, 4), kRay, TSTrue, 1.25f},
        {bCVector(0, 0, 10), bCVector(0, 0, 1), kRay, TSFalse, -5.0f},
        {bCVector(0, 0, 10), bCVector(0, 0, 1), kLine, TSTrue, -5.0f},
        {bCVector(0, 0, 0), bCVector(1, 0, 0), kLine, TSFalse, kUntouched},
    };
    for (Case const & c : arrCases)
    {
        TSF32 fT = kUntouched;
        // The rows carry no names, so the z of the origin and of the direction are printed to
        // identify a failing one.
        EXPECT_EQ(c.bHit,
                  bCUnitedRay(c.vecOrigin, c.vecDirection, c.eFlags).IntersectsInRange(bCPlane(0, 0, 2, -10), fT))
            << c.vecOrigin.GetZ() << " " << c.vecDirection.GetZ();
        ExpectT(c.fT, fT);
    }
    TSF32 fT = kUntouched;
    // Both use the line extension, where no range check could turn a NaN away by accident. Nothing
    // is promised about fT.
    EXPECT_FALSE(bCUnitedRay(bCVector(0, 0, kNaN), bCVector(0, 0, 1), kLine).IntersectsInRange(kPlaneZ5, fT));
    EXPECT_FALSE(bCUnitedRay(bCVector(0, 0, 0), bCVector(0, 0, kNaN), kLine).IntersectsInRange(kPlaneZ5, fT));
}

// Sphere

class UnitedRaySphere : public testing::TestWithParam<LineCase>
{
};

// Every row meets the same sphere, of radius 1 around the origin. The reported t is where the
// allowed part of the ray first lies in the sphere, so a start inside gives 0 for a segment or
// ray.
TEST_P(UnitedRaySphere, EntryParameter)
{
    LineCase const &  Case = GetParam();
    bCUnitedRay const Ray(Case.vecOrigin, Case.vecDirection, Case.eFlags);
    TSF32             fT = kUntouched;
    EXPECT_EQ(Case.bHit, Ray.Intersects(bCSphere(bCVector(0, 0, 0), 1.0f), fT));
    ExpectT(Case.fT, fT);
}

// From x = -5 the surface is reached after 4 units: t is 4, 2 or 0.4 for directions of length 1, 2
// and 10. A line is not clamped at its origin, so from the centre with length 2 it enters at -1 /
// 2 = -0.5. A tangent counts as a hit at the touching point. A zero direction misses even from the
// centre, and it leaves t alone, as does a NaN in the direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitedRaySphere,
    testing::Values(LineCase{"RayFromOutside", bCVector(-5, 0, 0), bCVector(1, 0, 0), kRay, TSTrue, 4.0f},
                    LineCase{"RayFromCentre", bCVector(0, 0, 0), bCVector(1, 0, 0), kRay, TSTrue, 0.0f},
                    LineCase{"RayPointingAway", bCVector(-5, 0, 0), bCVector(-1, 0, 0), kRay, TSFalse, kAny},
                    // The half-chord is measured in direction units: the
                    // segment enters at x = -1, its fraction 0.4.
                    LineCase{"LongSegmentFraction", bCVector(-5, 0, 0), bCVector(10, 0, 0), kSegment, TSTrue, 0.4f},
                    LineCase{"LongRayParameter", bCVector(-5, 0, 0), bCVector(2, 0, 0), kRay, TSTrue, 2.0f},
                    LineCase{"SegmentEndingShort", bCVector(-5, 0, 0), bCVector(2, 0, 0), kSegment, TSFalse, kAny},
                    LineCase{"SegmentStartingInside", bCVector(0.5f, 0, 0), bCVector(4, 0, 0), kSegment, TSTrue, 0.0f},
                    LineCase{"LineEntryBehindOrigin", bCVector(0, 0, 0), bCVector(2, 0, 0), kLine, TSTrue, -0.5f},
                    LineCase{"TangentRayTouches", bCVector(-5, 1, 0), bCVector(1, 0, 0), kRay, TSTrue, 5.0f},
                    LineCase{"PassingRayMisses", bCVector(-5, 1.5f, 0), bCVector(1, 0, 0), kRay, TSFalse, kAny},
                    LineCase{"ZeroDirectionMisses", bCVector(0, 0, 0), bCVector(0, 0, 0), kRay, TSFalse, kUntouched},
                    LineCase{"NaNOriginMisses", bCVector(kNaN, 0, 0), bCVector(1, 0, 0), kRay, TSFalse, kAny},
                    LineCase{"NaNDirectionMisses", bCVector(-5, 0, 0), bCVector(1, kNaN, 0), kRay, TSFalse,
                             kUntouched}),
    [](testing::TestParamInfo<LineCase> const & a_Info) { return a_Info.param.pcName; });

// The ray itself is valid and would hit a unit sphere here, so the miss is down to the radius
// alone.
TEST(UnitedRaySphereNaN, NaNRadiusMisses)
{
    TSF32 fT = kUntouched;
    EXPECT_FALSE(
        bCUnitedRay(bCVector(-5, 0, 0), bCVector(1, 0, 0), kRay).Intersects(bCSphere(bCVector(0, 0, 0), kNaN), fT));
}

TEST(UnitedRaySphereInvalid, InvalidSphereMissesEveryLineAndLeavesT)
{
    bCSphere sphEmpty;
    sphEmpty.Invalidate();
    // The ray starts at the origin with each of the three extensions, so the miss cannot be owed
    // to a range check. The test for validity must come before any write to t.
    for (Ext eFlags : {kSegment, kRay, kLine})
    {
        TSF32 fT = kUntouched;
        EXPECT_FALSE(bCUnitedRay(bCVector(0, 0, 0), bCVector(1, 0, 0), eFlags).Intersects(sphEmpty, fT));
        EXPECT_EQ(kUntouched, fT);
    }
    // A negative radius counts as valid: the test squares it.
    TSF32 fT = kUntouched;
    // (-1) * (-1) = 1, so this sphere acts like the unit sphere: entry at x = -1, t = 4 from x =
    // -5. A negative radius is therefore no way to mark a sphere as empty; Invalidate is.
    EXPECT_TRUE(
        bCUnitedRay(bCVector(-5, 0, 0), bCVector(1, 0, 0), kRay).Intersects(bCSphere(bCVector(0, 0, 0), -1.0f), fT));
    EXPECT_FLOAT_EQ(4.0f, fT);
}

// Box

class UnitedRayBox : public testing::TestWithParam<LineCase>
{
};

namespace
{
    // The frustum suite builds its frustum from this box as well, which makes the two tables
    // directly comparable.
    bCBox const kUnitBox(bCVector(0, 0, 0), bCVector(1, 1, 1));
} // namespace

// Each axis limits t to the interval between two opposite faces, and the ray hits if the intervals
// overlap within its extension. The start of the overlap is the reported t.
TEST_P(UnitedRayBox, SlabEntry)
{
    LineCase const &  Case = GetParam();
    bCUnitedRay const Ray(Case.vecOrigin, Case.vecDirection, Case.eFlags);
    TSF32             fT = kUntouched;
    EXPECT_EQ(Case.bHit, Ray.Intersects(kUnitBox, fT));
    ExpectT(Case.fT, fT);
}

// From x = -1 with a step of 3 the face x = 0 is reached at 1/3. In the edge row x allows t from 1
// to 2 and y from 0 to 1; they share only t = 1, and that is a hit. The diagonal miss has y from
// -1.5 to -0.5 against x from 1 to 2, with no overlap. A ray that runs inside a face plane misses.
// Unlike for the sphere and the triangle, a zero direction is tested as a point and hits from
// inside with t = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitedRayBox,
    testing::Values(
        LineCase{"SegmentThrough", bCVector(-1, 0.5f, 0.5f), bCVector(3, 0, 0), kSegment, TSTrue, 1.0f / 3},
        LineCase{"LineThrough", bCVector(-1, 0.5f, 0.5f), bCVector(3, 0, 0), kLine, TSTrue, 1.0f / 3},
        LineCase{"NegativeDirection", bCVector(2, 0.5f, 0.5f), bCVector(-2, 0, 0), kSegment, TSTrue, 0.5f},
        LineCase{"SegmentInFacePlaneMisses", bCVector(0, -1, 0.5f), bCVector(0, 3, 0), kSegment, TSFalse, kAny},
        LineCase{"SegmentStartingInside", bCVector(0.5f, 0.5f, 0.5f), bCVector(3, 0, 0), kSegment, TSTrue, 0.0f},
        LineCase{"LineStartingInsideEntersBehind", bCVector(0.5f, 0.5f, 0.5f), bCVector(1, 0, 0), kLine, TSTrue, -0.5f},
        LineCase{"SegmentEndingShort", bCVector(-3, 0.5f, 0.5f), bCVector(1, 0, 0), kSegment, TSFalse, kAny},
        LineCase{"RayTouchingEdgeHits", bCVector(-1, 0, 0.5f), bCVector(1, 1, 0), kRay, TSTrue, 1.0f},
        LineCase{"DiagonalMiss", bCVector(-1, 1.5f, 0.5f), bCVector(1, 1, 0), kRay, TSFalse, kAny},
        LineCase{"ZeroDirectionInside", bCVector(0.5f, 0.5f, 0.5f), bCVector(0, 0, 0), kSegment, TSTrue, 0.0f},
        LineCase{"ZeroDirectionOutside", bCVector(2, 0.5f, 0.5f), bCVector(0, 0, 0), kSegment, TSFalse, kAny},
        LineCase{"NaNOriginMisses", bCVector(kNaN, 0.5f, 0.5f), bCVector(3, 0, 0), kLine, TSFalse, kAny},
        LineCase{"NaNDirectionMisses", bCVector(-1, 0.5f, 0.5f), bCVector(kNaN, 0, 0), kLine, TSFalse, kAny}),
    [](testing::TestParamInfo<LineCase> const & a_Info) { return a_Info.param.pcName; });

TEST(UnitedRayBoxInvalid, InvalidBoxMissesAndLeavesT)
{
    bCBox boxEmpty;
    boxEmpty.Invalidate();
    // As for the sphere, an invalid box must be turned away before t is written, whichever
    // extension the ray has.
    for (Ext eFlags : {kSegment, kRay, kLine})
    {
        TSF32 fT = kUntouched;
        EXPECT_FALSE(bCUnitedRay(bCVector(-1, 0, 0), bCVector(3, 0, 0), eFlags).Intersects(boxEmpty, fT));
        EXPECT_EQ(kUntouched, fT);
    }
    // The NaN is in y alone, while the ray moves only in x. The y axis must therefore be checked
    // even though the ray is parallel to its faces.
    bCBox boxNaN(bCVector(0, 0, 0), bCVector(1, kNaN, 1));
    TSF32 fT = kUntouched;
    EXPECT_FALSE(bCUnitedRay(bCVector(-1, 0.5f, 0.5f), bCVector(3, 0, 0), kLine).Intersects(boxNaN, fT));
}

// Frustum

class UnitedRayFrustum : public testing::TestWithParam<LineCase>
{
};

// The range allowed by the extension is cut down plane by plane, and the start of what remains is
// t. The frustum here is the unit box, so its expected values can be read against the box cases.
TEST_P(UnitedRayFrustum, ClippedInterval)
{
    LineCase const &  Case = GetParam();
    bCUnitedRay const Ray(Case.vecOrigin, Case.vecDirection, Case.eFlags);
    bCFrustum const   Frustum(kUnitBox);
    TSF32             fT = kUntouched;
    EXPECT_EQ(Case.bHit, Ray.Intersects(Frustum, fT));
    ExpectT(Case.fT, fT);
}

// Two rows differ from the box. A line lying in the face x = 0 is kept and enters at y = 0, t =
// -0.5, where the box rejects a segment in that plane. A segment ending on a face is left with the
// interval from 1 to 1, which counts as empty here, whereas the box accepts a single shared t. A
// segment wholly inside is not cut at all and reports 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitedRayFrustum,
    testing::Values(
        LineCase{"SegmentThrough", bCVector(-1, 0.5f, 0.5f), bCVector(3, 0, 0), kSegment, TSTrue, 1.0f / 3},
        LineCase{"LineFromInsideStartsBehind", bCVector(0.5f, 0.5f, 0.5f), bCVector(1, 0, 0), kLine, TSTrue, -0.5f},
        LineCase{"SegmentInside", bCVector(0.25f, 0.25f, 0.25f), bCVector(0.5f, 0.5f, 0.5f), kSegment, TSTrue, 0.0f},
        LineCase{"ParallelOutsideMisses", bCVector(2, 0.5f, 0.5f), bCVector(0, 1, 0), kLine, TSFalse, kAny},
        LineCase{"ParallelOnFaceKept", bCVector(0, 0.5f, 0.5f), bCVector(0, 1, 0), kLine, TSTrue, -0.5f},
        // Touching a face at the end point leaves an empty interval.
        LineCase{"SegmentEndingOnFaceMisses", bCVector(-1, 0.5f, 0.5f), bCVector(1, 0, 0), kSegment, TSFalse, kAny},
        LineCase{"RayPointingAwayMisses", bCVector(2, 0.5f, 0.5f), bCVector(1, 0, 0), kRay, TSFalse, kAny},
        LineCase{"NaNOriginMisses", bCVector(kNaN, 0.5f, 0.5f), bCVector(1, 0, 0), kLine, TSFalse, kAny}),
    [](testing::TestParamInfo<LineCase> const & a_Info) { return a_Info.param.pcName; });

// The ray, line and segment forms: the extension flags each one takes.

TEST(LineForms, EachTypeTakesItsOwnRange)
{
    // A triangle two units behind the origin and one three units ahead, both
    // facing the z axis.
    bCTriangle const triBehind = kTriangle.GetTranslated(bCVector(0, 0, -2));
    bCTriangle const triAhead  = kTriangle.GetTranslated(bCVector(0, 0, 3));
    // Above the inner point (0.25, 0.25) of both triangles, so only the range of each type decides
    // the results.
    bCVector const   vecOrigin(0.25f, 0.25f, 0);
    bCVector const   vecDirection(0, 0, 1);

    bCRay Ray;
    Ray.SetOrigin(vecOrigin);
    Ray.SetDirection(vecDirection * 2.0f); // normalised by the setter
    bCLine    Line(vecOrigin, vecDirection);
    // Takes start and end points, where the line takes an origin and a direction. The segment is 2
    // long, so z = 1 is t = 0.5 and z = 3 is t = 1.5.
    bCStretch Stretch(vecOrigin, vecOrigin + vecDirection * 2.0f);

    // GetIntersectionDistance returns exactly -1 for a miss. A line can also return true negative
    // values such as the -2 below, so for a line -1 alone does not prove a miss; Intersects keeps
    // the two apart.
    EXPECT_EQ(-1.0f, Ray.GetIntersectionDistance(triBehind));
    EXPECT_FLOAT_EQ(3.0f, Ray.GetIntersectionDistance(triAhead));
    EXPECT_FLOAT_EQ(-2.0f, Line.GetIntersectionDistance(triBehind));
    EXPECT_FLOAT_EQ(3.0f, Line.GetIntersectionDistance(triAhead));
    EXPECT_EQ(-1.0f, Stretch.GetIntersectionDistance(triBehind));
    EXPECT_EQ(-1.0f, Stretch.GetIntersectionDistance(triAhead)); // t 1.5, past the end
    EXPECT_FLOAT_EQ(0.5f, Stretch.GetIntersectionDistance(kTriangle.GetTranslated(bCVector(0, 0, 1))));
    EXPECT_FLOAT_EQ(0.5f, Stretch.GetIntersectionDistance(kTriangle.GetTranslated(bCVector(0, 0, 1)).GetVectors()));
    EXPECT_FLOAT_EQ(3.0f, Ray.GetIntersectionDistance(triAhead.GetVectors()));

    // The triangle's own queries agree, with sides.
    TSF32 fT = kUntouched;
    // The same questions asked from the triangle's side. The type of the argument must still
    // select the range: forward for the ray, both ways for the line, 0 to 1 for the segment.
    EXPECT_TRUE(triAhead.Intersects(Ray, fT));
    EXPECT_FLOAT_EQ(3.0f, fT);
    EXPECT_FALSE(triAhead.Intersects(Ray, bCTriangle::bESides_Front, fT)); // moving along the normal
    EXPECT_TRUE(triAhead.Intersects(Line, bCTriangle::bESides_Back, fT));
    EXPECT_TRUE(triBehind.Intersects(Line, fT));
    // Reads the t of the call just above; triBehind lies 2 behind the origin and the direction has
    // length 1.
    EXPECT_FLOAT_EQ(-2.0f, fT);
    EXPECT_FALSE(triAhead.Intersects(Stretch, fT));
    EXPECT_FALSE(triAhead.Intersects(Stretch, bCTriangle::bESides_Both, fT));
    // Converting to the united ray must carry the extension along. The ray's unit direction is
    // kept as well.
    EXPECT_TRUE(triAhead.Intersects(bCUnitedRay(Ray), fT));
    EXPECT_TRUE(triAhead.Intersects(bCUnitedRay(Ray), bCTriangle::bESides_Back, fT));
    // Cull returns true when the line meets the triangle, not when it may be skipped. It is
    // Intersects without the distance, and follows the same ranges per type.
    EXPECT_TRUE(triAhead.Cull(Ray));
    EXPECT_TRUE(triAhead.Cull(Line));
    EXPECT_TRUE(triBehind.Cull(Line));
    EXPECT_FALSE(triBehind.Cull(Ray));
    EXPECT_FALSE(triAhead.Cull(Stretch));
    EXPECT_FALSE(triBehind.Cull(bCUnitedRay(Stretch)));
    EXPECT_FLOAT_EQ(3.0f, triAhead.GetIntersectionDistance(Ray));
    EXPECT_FLOAT_EQ(-2.0f, triBehind.GetIntersectionDistance(Line));
    EXPECT_EQ(-1.0f, triAhead.GetIntersectionDistance(Stretch));

    // The forms with explicit sides on the line types.
    EXPECT_FALSE(Ray.Intersects(triAhead, bCTriangle::bESides_Front, fT));
    EXPECT_TRUE(Ray.Intersects(triAhead.GetVectors(), bCTriangle::bESides_Back, fT));
    EXPECT_TRUE(Line.Intersects(triBehind.GetVectors(), bCTriangle::bESides_Back, fT));
    EXPECT_FALSE(Line.Intersects(triBehind, bCTriangle::bESides_Front, fT));
    EXPECT_TRUE(Line.Intersects(triBehind.GetVectors(), fT));
    EXPECT_TRUE(Stretch.Intersects(kTriangle.GetTranslated(bCVector(0, 0, 1)), bCTriangle::bESides_Back, fT));
    EXPECT_FALSE(
        Stretch.Intersects(kTriangle.GetTranslated(bCVector(0, 0, 1)).GetVectors(), bCTriangle::bESides_Front, fT));
}

TEST(LineForms, SphereBoxPlaneAndFrustumQueries)
{
    // The sphere and the box are both entered at z = 9 along the z axis, so one expected value
    // serves both shapes, and the frustum made from the box too.
    bCSphere const  sph(bCVector(0, 0, 10), 1.0f);
    bCBox const     box(bCVector(-1, -1, 9), bCVector(1, 1, 11));
    bCFrustum const Frustum(box);
    bCVector const  vecOrigin(0, 0, 0);

    bCRay Ray;
    Ray.SetOrigin(vecOrigin);
    // The setter normalises, so the 5 has no influence on the distances expected below.
    Ray.SetDirection(bCVector(0, 0, 5));
    // From z = 20 with a step of 2, z = 9 lies at (9 - 20) / 2 = -5.5. A step of 1 would not show
    // whether t is scaled by the direction.
    bCLine const    Line(bCVector(0, 0, 20), bCVector(0, 0, 2)); // the shapes lie behind its origin
    // 20 long, so z = 9 is the fraction 9 / 20 = 0.45. Short runs along the same path but stops at
    // z = 5, before any of the shapes.
    bCStretch const Stretch(vecOrigin, bCVector(0, 0, 20));
    bCStretch const Short(vecOrigin, bCVector(0, 0, 5));

    // The ray's parameters are distances.
    EXPECT_FLOAT_EQ(9.0f, sph.GetIntersectionDistance(Ray));
    EXPECT_FLOAT_EQ(9.0f, Ray.GetIntersectionDistance(box));
    EXPECT_FLOAT_EQ(9.0f, box.GetIntersectionDistance(Ray));
    TSF32 fT = kUntouched;
    EXPECT_TRUE(Ray.Intersects(sph, fT));
    EXPECT_TRUE(Ray.Intersects(Frustum, fT));
    // fT is shared by the calls in this test, so each check of it covers only the call that wrote
    // it last, here the frustum's.
    EXPECT_FLOAT_EQ(9.0f, fT);
    EXPECT_TRUE(Frustum.Intersects(Ray, fT));
    EXPECT_TRUE(Frustum.Cull(Ray));
    EXPECT_TRUE(Ray.Intersects(box, fT));
    // The plane z = 10 is ten units ahead: past 1, so the reversed rule
    // rejects it for a ray.
    bCPlane const Plane(0, 0, 1, -10);
    EXPECT_FALSE(Ray.Intersects(Plane, fT));
    // A rejection by the range turns into -1 in the distance form, even though Intersects itself
    // computed 10.
    EXPECT_EQ(-1.0f, Ray.GetIntersectionDistance(Plane));
    EXPECT_EQ(-1.0f, Plane.GetIntersectionDistance(Ray));
    bCRay RayBack;
    RayBack.SetOrigin(bCVector(0, 0, 12));
    RayBack.SetDirection(bCVector(0, 0, 1));
    // The plane lies 2 behind this ray's origin. The plane rule for rays has no lower limit, so
    // the negative distance is reported as a hit.
    EXPECT_FLOAT_EQ(-2.0f, Plane.GetIntersectionDistance(RayBack));

    // The line reports entries behind its origin, in its own direction units.
    EXPECT_FLOAT_EQ(-5.5f, Line.GetIntersectionDistance(sph));
    EXPECT_FLOAT_EQ(-5.5f, Line.GetIntersectionDistance(box));
    EXPECT_FLOAT_EQ(-5.5f, box.GetIntersectionDistance(Line));
    EXPECT_TRUE(Line.Intersects(Frustum, fT));
    EXPECT_FLOAT_EQ(-5.5f, fT);
    EXPECT_TRUE(Frustum.Cull(Line));
    EXPECT_TRUE(Line.Intersects(sph, fT));
    EXPECT_TRUE(Line.Intersects(box, fT));
    EXPECT_TRUE(sph.Intersects(Line, fT));
    // Written by the sphere's own query; asking from the shape's side gives the line's units as
    // well.
    EXPECT_FLOAT_EQ(-5.5f, fT);
    EXPECT_FALSE(Line.Intersects(Plane, fT)); // world distance -10, outside [0, 1]
    // Here the miss still writes t, and the value is the world distance 10 - 20 = -10 rather than
    // -5, the multiple of the direction.
    EXPECT_FLOAT_EQ(-10.0f, fT);
    EXPECT_EQ(-1.0f, Line.GetIntersectionDistance(Plane));

    // The segment's parameters are fractions.
    EXPECT_FLOAT_EQ(0.45f, Stretch.GetIntersectionDistance(sph));
    EXPECT_FLOAT_EQ(0.45f, Stretch.GetIntersectionDistance(box));
    EXPECT_FLOAT_EQ(0.45f, box.GetIntersectionDistance(Stretch));
    // Against a plane even the segment reports a world distance, 10, and not the fraction 0.5.
    // Callers that compare hits on different shapes must convert one of the two.
    EXPECT_FLOAT_EQ(10.0f, Stretch.GetIntersectionDistance(Plane)); // world distance
    EXPECT_FLOAT_EQ(10.0f, Short.GetIntersectionDistance(Plane));   // beyond the end, still reported
    EXPECT_EQ(-1.0f, Short.GetIntersectionDistance(sph));
    EXPECT_EQ(-1.0f, Short.GetIntersectionDistance(box));
    EXPECT_EQ(-1.0f, box.GetIntersectionDistance(Short));
    EXPECT_TRUE(Stretch.Intersects(Frustum, fT));
    EXPECT_FLOAT_EQ(0.45f, fT);
    // The segment ends at z = 5 and the shape starts at z = 9. Cull must come to the same answer
    // as Intersects for both segments.
    EXPECT_FALSE(Short.Intersects(Frustum, fT));
    EXPECT_FALSE(Frustum.Cull(Short));
    EXPECT_TRUE(Frustum.Cull(Stretch));
    EXPECT_TRUE(Stretch.Intersects(sph, fT));
    EXPECT_TRUE(Stretch.Intersects(box, fT));
    EXPECT_TRUE(Stretch.Intersects(Plane, fT));
    EXPECT_TRUE(sph.Intersects(Stretch, fT));
    EXPECT_FALSE(sph.Intersects(Short, fT));
    EXPECT_TRUE(sph.Intersects(Ray, fT));
    // The converted segment must still report 0.45, which shows that its start, its full-length
    // direction and its extension all survive the conversion.
    EXPECT_TRUE(sph.Intersects(bCUnitedRay(Stretch), fT));
    EXPECT_FLOAT_EQ(0.45f, fT);

    // The box's Cull forms discard the same answers.
    EXPECT_TRUE(box.Cull(Ray));
    EXPECT_TRUE(box.Cull(Line));
    EXPECT_TRUE(box.Cull(Stretch));
    EXPECT_FALSE(box.Cull(Short));
    EXPECT_TRUE(box.Cull(bCUnitedRay(Stretch)));
    EXPECT_TRUE(box.Intersects(Ray, fT));
    EXPECT_TRUE(box.Intersects(Line, fT));
    EXPECT_TRUE(box.Intersects(Stretch, fT));
    // The box lies behind the line's origin, so this hit depends on the conversion keeping the
    // extension to both sides.
    EXPECT_TRUE(box.Intersects(bCUnitedRay(Line), fT));
    EXPECT_TRUE(Frustum.Intersects(Line, fT));
    EXPECT_TRUE(Frustum.Intersects(Stretch, fT));
    EXPECT_TRUE(Frustum.Intersects(bCUnitedRay(Line), fT));
    EXPECT_TRUE(Frustum.Cull(bCUnitedRay(Ray)));
}

// The Cull forms throw their distances away into locals: the shared statics
// that the names suggest are never written, so concurrent culling does not
// race on them.
TEST(LineForms, CullFormsLeaveTheSharedDistanceAlone)
{
    bCBox const       box(bCVector(0, 0, 0), bCVector(1, 1, 1));
    bCFrustum const   Frustum(box);
    // At half the height of the box, above (0.25, 0.25), so every probe below passes through the
    // triangle as well as the box.
    bCTriangle const  tri(bCVector(0, 0, 0.5f), bCVector(0, 1, 0.5f), bCVector(1, 0, 0.5f));
    // Three long from z = -1 to z = 2: the box is entered at 1/3 and the triangle hit at 0.5. All
    // four kinds of line in this test start at the same point and run along +z.
    bCStretch const   Stretch(bCVector(0.25f, 0.25f, -1), bCVector(0.25f, 0.25f, 2));
    bCUnitedRay const Ray(Stretch);
    bCLine const      Line(bCVector(0.25f, 0.25f, -1), bCVector(0, 0, 1));
    bCRay             Probe;
    Probe.SetOrigin(bCVector(0.25f, 0.25f, -1));
    Probe.SetDirection(bCVector(0, 0, 1));

    // 123 is not a distance that any query below produces, so a stray write to one of these
    // statics cannot go unnoticed. They are class-wide and are set before the first query.
    bCBox::m_fDummy       = 123.0f;
    bCFrustum::m_fDummy   = 123.0f;
    bCTriangle::m_fDummy  = 123.0f;
    bCUnitedRay::m_fDummy = 123.0f;
    bCRay::m_fDummy       = 123.0f;
    bCLine::m_fDummy      = 123.0f;
    bCStretch::m_fDummy   = 123.0f;
    bCSphere::m_fDummy    = 123.0f;
    bCPlane::m_fDummy     = 123.0f;

    // && stops at the first false, so these expectations also guarantee that every Cull form has
    // actually run before the statics are checked.
    EXPECT_TRUE(box.Cull(Ray) && box.Cull(Probe) && box.Cull(Line) && box.Cull(Stretch));
    EXPECT_TRUE(Frustum.Cull(Ray) && Frustum.Cull(Probe) && Frustum.Cull(Line) && Frustum.Cull(Stretch));
    EXPECT_TRUE(tri.Cull(Ray) && tri.Cull(Probe) && tri.Cull(Line) && tri.Cull(Stretch));
    // The distance forms must leave the statics alone too. Greater than 0 also rules out the -1 of
    // a miss: the sphere, for one, is entered at z = 0.25, 1.25 from the start.
    EXPECT_GT(box.GetIntersectionDistance(Stretch), 0.0f);
    EXPECT_GT(tri.GetIntersectionDistance(Probe), 0.0f);
    EXPECT_GT(bCSphere(bCVector(0.25f, 0.25f, 0.5f), 0.25f).GetIntersectionDistance(Probe), 0.0f);

    // The list copies the statics after all the queries have run, and each must still hold exactly
    // 123.
    for (TSF32 fShared :
         {bCBox::m_fDummy, bCFrustum::m_fDummy, bCTriangle::m_fDummy, bCUnitedRay::m_fDummy, bCRay::m_fDummy,
          bCLine::m_fDummy, bCStretch::m_fDummy, bCSphere::m_fDummy, bCPlane::m_fDummy})
        EXPECT_EQ(123.0f, fShared);
}
