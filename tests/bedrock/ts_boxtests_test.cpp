// The box's containment, intersection, separation and sweep tests, and the
// box tests of the sphere, plane and triangle.

#include <limits>

#include <gtest/gtest.h>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

namespace
{
    TSF32 const kNaN = std::numeric_limits<TSF32>::quiet_NaN();

    // Edge length 1 with one corner on the origin. Nearly all cases below are laid out around its
    // limits 0 and 1.
    bCBox const kUnit(bCVector(0, 0, 0), bCVector(1, 1, 1));

    // The empty box, expected to fail every containment and intersection test in this file.
    bCBox Invalid()
    {
        bCBox boxResult;
        boxResult.Invalidate();
        return boxResult;
    }
} // namespace

TEST(BoxContains, PointsOnTheBoundaryAreInside)
{
    struct Case
    {
        bCVector vecPoint;
        TSBool   bInside;
    };
    // Limits are inclusive on both corners. A NaN coordinate counts as outside, whichever axis it
    // is on.
    Case const arrCases[] = {
        {bCVector(0.5f, 0.5f, 0.5f), TSTrue},
        {bCVector(0, 0.5f, 0.5f), TSTrue},
        {bCVector(1, 1, 1), TSTrue},
        {bCVector(0, 0, 0), TSTrue},
        {bCVector(1.001f, 0.5f, 0.5f), TSFalse},
        {bCVector(0.5f, -0.001f, 0.5f), TSFalse},
        {bCVector(0.5f, 0.5f, 2), TSFalse},
        {bCVector(kNaN, 0.5f, 0.5f), TSFalse},
        {bCVector(0.5f, 0.5f, kNaN), TSFalse},
    };
    for (Case const & c : arrCases)
    {
        EXPECT_EQ(c.bInside, kUnit.Contains(c.vecPoint))
            << c.vecPoint.GetX() << " " << c.vecPoint.GetY() << " " << c.vecPoint.GetZ();
        // For a point, Intersects and Cull must agree with Contains. Cull returns true when the
        // shapes meet, not when the shape can be dropped.
        EXPECT_EQ(c.bInside, kUnit.Intersects(c.vecPoint));
        EXPECT_EQ(c.bInside, kUnit.Cull(c.vecPoint));
        // Holds for the NaN points as well as for those inside the unit box.
        EXPECT_FALSE(Invalid().Contains(c.vecPoint));
    }
}

TEST(BoxContains, ShapesInside)
{
    // Containment is not strict: a box contains itself, and the next one may share the face x = 1.
    EXPECT_TRUE(kUnit.Contains(kUnit));
    EXPECT_TRUE(kUnit.Contains(bCBox(bCVector(0.2f, 0.2f, 0.2f), bCVector(1, 0.5f, 0.5f))));
    EXPECT_FALSE(kUnit.Contains(bCBox(bCVector(0.2f, 0.2f, 0.2f), bCVector(1.5f, 0.5f, 0.5f))));
    EXPECT_FALSE(Invalid().Contains(kUnit));
    // The NaN sits in Max.y of the inner box, and one unusable coordinate is enough to refuse it.
    EXPECT_FALSE(kUnit.Contains(bCBox(bCVector(0, 0, 0), bCVector(1, kNaN, 1))));

    // The corners lie on the boundary of the box, which is still inside. triPoking differs from it
    // in one coordinate, z = 1.5.
    bCTriangle const triInside(bCVector(0, 0, 0), bCVector(1, 1, 1), bCVector(0.5f, 0, 1));
    bCTriangle const triPoking(bCVector(0, 0, 0), bCVector(1, 1, 1), bCVector(0.5f, 0, 1.5f));
    EXPECT_TRUE(kUnit.Contains(triInside));
    EXPECT_TRUE(kUnit.Contains(triInside.GetVectors()));
    EXPECT_FALSE(kUnit.Contains(triPoking));
    EXPECT_TRUE(kUnit.Contains(bCStretch(bCVector(0, 0, 0), bCVector(1, 1, 1))));
    EXPECT_FALSE(kUnit.Contains(bCStretch(bCVector(0, 0, 0), bCVector(1, 1, 1.1f))));

    // A radius of 0.5 reaches exactly to all six faces. With 0.6 the sphere covers -0.1 to 1.1 and
    // sticks out.
    EXPECT_TRUE(kUnit.Contains(bCSphere(bCVector(0.5f, 0.5f, 0.5f), 0.5f)));
    EXPECT_FALSE(kUnit.Contains(bCSphere(bCVector(0.5f, 0.5f, 0.5f), 0.6f)));
    EXPECT_FALSE(kUnit.Contains(bCSphere(bCVector(0.5f, 0.5f, 0.5f), kNaN)));

    // Only a segment can be contained, whatever the positions.
    bCVector const vecO(0.2f, 0.2f, 0.2f), vecD(0.5f, 0.5f, 0.5f);
    // The second vector is an offset from the origin of the ray: the end is 0.2 + 0.5 = 0.7 on
    // each axis. Doubled, it is 1.2 and outside.
    EXPECT_TRUE(kUnit.Contains(bCUnitedRay(vecO, vecD, bCUnitedRay::bERayExtension_None)));
    EXPECT_FALSE(kUnit.Contains(bCUnitedRay(vecO, vecD * 2.0f, bCUnitedRay::bERayExtension_None)));
    // Same origin and direction as the contained segment. The extension alone makes the ray
    // endless in one or both directions, so no box can hold it.
    EXPECT_FALSE(kUnit.Contains(bCUnitedRay(vecO, vecD, bCUnitedRay::bERayExtension_Positive)));
    EXPECT_FALSE(kUnit.Contains(bCUnitedRay(vecO, vecD, bCUnitedRay::bERayExtension_Negative)));
    EXPECT_FALSE(kUnit.Contains(bCUnitedRay(vecO, vecD, bCUnitedRay::bERayExtension_Both)));
}

TEST(BoxIntersects, BoxesInclusiveExclusiveAndClassified)
{
    struct Case
    {
        char const *          pcName;
        bCBox                 boxOther;
        // Touching counts here.
        TSBool                bIntersects;
        // Touching does not count here: the boxes have to share some volume.
        TSBool                bExclusive;
        // Seen from kUnit: Contains means that kUnit holds the other box, Contained that it lies
        // within the other one.
        bCBox::bEIntersection eKind;
    };
    // Equal boxes hold each other and are reported as Contains, so a caller looking for Contained
    // does not see them. A shared face or edge is Partial even though IntersectsExclusive denies
    // it, so the classification follows the inclusive test. The invalid box and the NaN box give
    // None.
    Case const arrCases[] = {
        {"equal", kUnit, TSTrue, TSTrue, bCBox::bEIntersection_Contains},
        {"inner", bCBox(bCVector(0.25f, 0.25f, 0.25f), bCVector(0.75f, 0.75f, 0.75f)), TSTrue, TSTrue,
         bCBox::bEIntersection_Contains},
        {"outer", bCBox(bCVector(-1, -1, -1), bCVector(2, 2, 2)), TSTrue, TSTrue, bCBox::bEIntersection_Contained},
        {"overlap", bCBox(bCVector(0.5f, 0.5f, 0.5f), bCVector(2, 2, 2)), TSTrue, TSTrue,
         bCBox::bEIntersection_Partial},
        {"shared face", bCBox(bCVector(1, 0, 0), bCVector(2, 1, 1)), TSTrue, TSFalse, bCBox::bEIntersection_Partial},
        {"shared edge", bCBox(bCVector(1, 1, 0), bCVector(2, 2, 1)), TSTrue, TSFalse, bCBox::bEIntersection_Partial},
        {"apart on x", bCBox(bCVector(1.5f, 0, 0), bCVector(2, 1, 1)), TSFalse, TSFalse, bCBox::bEIntersection_None},
        {"apart on z", bCBox(bCVector(0, 0, -2), bCVector(1, 1, -0.5f)), TSFalse, TSFalse, bCBox::bEIntersection_None},
        {"invalid", Invalid(), TSFalse, TSFalse, bCBox::bEIntersection_None},
        {"NaN", bCBox(bCVector(0, kNaN, 0), bCVector(1, 1, 1)), TSFalse, TSFalse, bCBox::bEIntersection_None},
    };
    for (Case const & c : arrCases)
    {
        EXPECT_EQ(c.bIntersects, kUnit.Intersects(c.boxOther)) << c.pcName;
        EXPECT_EQ(c.bIntersects, kUnit.Cull(c.boxOther)) << c.pcName;
        // The inclusive test gives the same answer with the boxes exchanged. The classification is
        // not symmetric and is checked from one side.
        EXPECT_EQ(c.bIntersects, c.boxOther.Intersects(kUnit)) << c.pcName;
        EXPECT_EQ(c.bExclusive, kUnit.IntersectsExclusive(c.boxOther)) << c.pcName;
        EXPECT_EQ(c.eKind, kUnit.GetIntersection(c.boxOther)) << c.pcName;
    }
    // Two invalid boxes hold identical coordinates, yet they are not classified as equal boxes
    // would be.
    EXPECT_EQ(bCBox::bEIntersection_None, Invalid().GetIntersection(Invalid()));
}

TEST(BoxIntersects, SphereAgainstItsBoundingCube)
{
    struct Case
    {
        bCVector vecCenter;
        TSF32    fRadius;
        TSBool   bHit;
    };
    // The sphere is replaced by the cube from centre - radius to centre + radius. At x = 2 the
    // cube starts at 1 and touches; at 2.1 it starts at 1.1 and misses. At (1.8, 1.8, 1.8) it
    // starts at 0.8 and overlaps, although the nearest corner is 0.8 * sqrt(3), about 1.39, away
    // from the centre.
    Case const arrCases[] = {
        {bCVector(0.5f, 0.5f, 0.5f), 0.1f, TSTrue},
        {bCVector(2, 0.5f, 0.5f), 1.0f, TSTrue}, // touching a face
        {bCVector(2.1f, 0.5f, 0.5f), 1.0f, TSFalse},
        // Off the corner: the sphere misses the box, its bounding cube does
        // not, so the test reports a hit.
        {bCVector(1.8f, 1.8f, 1.8f), 1.0f, TSTrue},
        {bCVector(0.5f, 0.5f, kNaN), 1.0f, TSFalse},
        {bCVector(0.5f, 0.5f, 0.5f), kNaN, TSFalse},
    };
    for (Case const & c : arrCases)
    {
        bCSphere const sph(c.vecCenter, c.fRadius);
        EXPECT_EQ(c.bHit, kUnit.Intersects(sph)) << c.vecCenter.GetX() << " r " << c.fRadius;
        EXPECT_EQ(c.bHit, kUnit.Cull(sph));
        // The sphere's own box tests have to give the same answers, so both sides must be changed
        // together.
        EXPECT_EQ(c.bHit, sph.Intersects(kUnit));
        EXPECT_EQ(c.bHit, sph.Cull(kUnit));
    }
    // The sphere is large enough to cover the whole neighbourhood of the origin, so a miss can
    // come from nothing but the empty box.
    EXPECT_FALSE(Invalid().Intersects(bCSphere(bCVector(0, 0, 0), 100.0f)));
}

TEST(BoxIntersects, PlaneMustPassStrictlyThrough)
{
    struct Case
    {
        char const * pcName;
        bCPlane      Plane;
        TSBool       bHit;
    };
    // A hit needs box corners on both sides of the plane, in contrast to the inclusive tests of
    // boxes and spheres. Four numbers give a*x + b*y + c*z + d = 0, so (1, 0, 0, -0.5) is x = 0.5.
    // Two vectors are the normal and a point: through 0.9 the diagonal plane is x + y + z = 2.7,
    // which cuts off the corner with sum 3, while through (1, 1, 1) it touches that corner alone.
    Case const arrCases[] = {
        {"through centre", bCPlane(1, 0, 0, -0.5f), TSTrue},
        {"touching face", bCPlane(1, 0, 0, -1.0f), TSFalse},
        {"touching face from the other side", bCPlane(-1, 0, 0, 0.0f), TSFalse},
        {"beyond", bCPlane(0, 1, 0, -3.0f), TSFalse},
        {"diagonal", bCPlane(bCVector(1, 1, 1), bCVector(0.9f, 0.9f, 0.9f)), TSTrue},
        {"through a corner only", bCPlane(bCVector(1, 1, 1), bCVector(1, 1, 1)), TSFalse},
        {"NaN", bCPlane(kNaN, 0, 0, 0), TSFalse},
    };
    for (Case const & c : arrCases)
    {
        EXPECT_EQ(c.bHit, kUnit.Intersects(c.Plane)) << c.pcName;
        EXPECT_EQ(c.bHit, kUnit.Cull(c.Plane)) << c.pcName;
        // The plane's form must share the strict rule, or the answer would depend on which object
        // is asked.
        EXPECT_EQ(c.bHit, c.Plane.Intersects(kUnit)) << c.pcName;
    }
    // The empty box would otherwise come out with an infinite extent.
    EXPECT_FALSE(Invalid().Intersects(bCPlane(1, 0, 0, 0)));
}

TEST(BoxIntersects, TriangleByItsBoundingBox)
{
    struct Case
    {
        char const * pcName;
        bCTriangle   Triangle;
        TSBool       bHit;
    };
    // A hit means that the triangle's bounding box meets the box, limits included. In "crossing"
    // all three corners lie outside and the bounding box still overlaps. In "NaN corner" two
    // corners are inside, yet the one unusable coordinate turns the result into a miss.
    Case const arrCases[] = {
        {"inside", bCTriangle(bCVector(0.1f, 0.1f, 0.1f), bCVector(0.9f, 0.1f, 0.1f), bCVector(0.1f, 0.9f, 0.1f)),
         TSTrue},
        {"crossing", bCTriangle(bCVector(-1, 0.5f, 0.5f), bCVector(2, 0.5f, 0.5f), bCVector(0.5f, 2, 0.5f)), TSTrue},
        // Corners outside on different sides and the triangle itself passing
        // beside the box (x + y = 2.5 everywhere on it): only the three box
        // axes are tested, so it hits.
        {"beside the corner",
         bCTriangle(bCVector(2.5f, 0, 0.5f), bCVector(0, 2.5f, 0.5f), bCVector(1.25f, 1.25f, 0.9f)), TSTrue},
        {"touching a face", bCTriangle(bCVector(1, 0, 0), bCVector(2, 0, 0), bCVector(2, 1, 1)), TSTrue},
        {"apart on y", bCTriangle(bCVector(0, 1.5f, 0), bCVector(1, 1.5f, 0), bCVector(0, 2, 1)), TSFalse},
        {"NaN corner", bCTriangle(bCVector(0.5f, 0.5f, 0.5f), bCVector(0.6f, 0.5f, 0.5f), bCVector(kNaN, 0.5f, 0.5f)),
         TSFalse},
    };
    for (Case const & c : arrCases)
    {
        EXPECT_EQ(c.bHit, kUnit.Intersects(c.Triangle)) << c.pcName;
        // The overload for a bare corner array must not drift away from the one for the triangle
        // object; the same goes for Cull.
        EXPECT_EQ(c.bHit, kUnit.Intersects(c.Triangle.GetVectors())) << c.pcName;
        EXPECT_EQ(c.bHit, kUnit.Cull(c.Triangle)) << c.pcName;
        EXPECT_EQ(c.bHit, kUnit.Cull(c.Triangle.GetVectors())) << c.pcName;
        EXPECT_EQ(c.bHit, c.Triangle.Intersects(kUnit)) << c.pcName;
        EXPECT_EQ(c.bHit, c.Triangle.Cull(kUnit)) << c.pcName;
    }
    // Case 0 lies inside the unit box, so the two misses here are caused by the box alone: first
    // an empty one, then one with NaN in Min.z.
    EXPECT_FALSE(Invalid().Intersects(arrCases[0].Triangle));
    EXPECT_FALSE(bCBox(bCVector(0, 0, kNaN), bCVector(1, 1, 1)).Intersects(arrCases[0].Triangle));
}

TEST(TriangleTriangle, OnlyTheBoundingBoxesCount)
{
    // Its bounding box is [0, 1] in x and y and flat at z = 0. The long side is x + y = 1.
    bCTriangle const triA(bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 1, 0));
    // Far from triA along the diagonal, yet inside its bounding box.
    bCTriangle const triNear(bCVector(0.9f, 0.9f, -1), bCVector(0.95f, 0.9f, 1), bCVector(0.9f, 0.95f, 1));
    // x starts at 1.5 while triA ends at 1, so one axis is enough to separate them.
    bCTriangle const triApartX(bCVector(1.5f, 0, 0), bCVector(2, 0, 0), bCVector(2, 1, 0));
    EXPECT_TRUE(triA.Intersects(triNear));
    EXPECT_TRUE(triA.Intersects(triNear.GetVectors()));
    EXPECT_TRUE(triA.Cull(triNear));
    EXPECT_TRUE(triA.Cull(triNear.GetVectors()));
    EXPECT_FALSE(triA.Intersects(triApartX));
    EXPECT_FALSE(triA.Cull(triApartX.GetVectors()));

    // Two of its corners are shared with triA. The NaN has to win over them in both call
    // directions.
    bCTriangle const triNaN(bCVector(kNaN, 0, 0), bCVector(1, 0, 0), bCVector(0, 1, 0));
    EXPECT_FALSE(triNaN.Intersects(triA));
    EXPECT_FALSE(triA.Intersects(triNaN));
}

TEST(BoxSeparates, AxisIntervals)
{
    // Projected on x the points cover [2, 3], beyond the box's [0, 1]. On y they cover [-1, 1] and
    // on z [0, 5], and both overlap the box.
    bCVector const arrPoints[3] = {bCVector(2, 0, 0), bCVector(3, 1, 0), bCVector(2.5f, -1, 5)};
    EXPECT_TRUE(kUnit.Separates(arrPoints, 3, bCVector(1, 0, 0)));
    // On this axis the box covers [-2, 0] and the points [-6, -4]. Both intervals are scaled and
    // mirrored alike, so the axis needs no normalizing.
    EXPECT_TRUE(kUnit.Separates(arrPoints, 3, bCVector(-2, 0, 0))); // scale and sign do not matter
    EXPECT_FALSE(kUnit.Separates(arrPoints, 3, bCVector(0, 1, 0)));
    EXPECT_FALSE(kUnit.Separates(arrPoints, 3, bCVector(0, 0, 1)));
    // Points on the box's face along the axis do not separate.
    bCVector const arrTouching[1] = {bCVector(1, 5, 5)};
    EXPECT_FALSE(kUnit.Separates(arrTouching, 1, bCVector(1, 0, 0)));
    // No points: the empty interval lies beyond every box.
    EXPECT_TRUE(kUnit.Separates(arrPoints, 0, bCVector(1, 0, 0)));
}

// One sweep of a moving box against a resting one. It stands outside the unnamed namespace
// together with PrintTo, since both must share a namespace.
struct SweepCase
{
    char const * pcName;
    bCBox        boxMoving;
    // The whole movement relative to boxOther. The test also splits it between the two boxes.
    bCVector     vecMove;
    bCBox        boxOther;
    TSBool       bHit;
    // Expected contact time as a fraction of the movement, from 0 at the start to 1 at the end. A
    // miss is expected to store 2, which lies outside that range.
    TSF32        fT;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it, a failing case would be
// printed as raw bytes instead of its name.
void PrintTo(SweepCase const & a_Case, std::ostream * a_pOut)
{
    *a_pOut << a_Case.pcName;
}

// Needs no shared state; it exists to carry the parameter type for TEST_P.
class BoxSweep : public testing::TestWithParam<SweepCase>
{
};

TEST_P(BoxSweep, FirstContact)
{
    SweepCase const & Case = GetParam();
    // 99 is neither a contact time nor the 2 of a miss, so a sweep that forgets to write its
    // output is caught on both paths.
    TSF32             fT   = 99.0f;
    EXPECT_EQ(Case.bHit, Case.boxMoving.IntersectsSweep(Case.vecMove, Case.boxOther, fT));
    EXPECT_FLOAT_EQ(Case.fT, fT);

    // The same movement split between the two boxes, and as end boxes.
    TSF32 fSplit = 99.0f;
    // Only the relative movement matters: half forward for one box and half backward for the other
    // add up to the same vecMove and must give the same time.
    EXPECT_EQ(Case.bHit,
              Case.boxMoving.IntersectsSweep(Case.vecMove * 0.5f, Case.boxOther, Case.vecMove * -0.5f, fSplit));
    EXPECT_FLOAT_EQ(Case.fT, fSplit);
    TSF32 fEnds = 99.0f;
    // Here the second argument is the box at the end of the movement, not the movement itself.
    EXPECT_EQ(Case.bHit, Case.boxMoving.IntersectsSweep(Case.boxMoving + Case.vecMove, Case.boxOther, fEnds));
    EXPECT_FLOAT_EQ(Case.fT, fEnds);
}

namespace
{
    // Together with kTarget this leaves a gap of 4 on x and full overlap on y and z, so the
    // contact time on x is 4 divided by the movement.
    bCBox const kSlabX(bCVector(0, 0, 0), bCVector(1, 1, 1));
    bCBox const kTarget(bCVector(5, 0, 0), bCVector(6, 1, 1));
} // namespace

// A movement of 10 closes the gap of 4 at 0.4, one of 4 at exactly 1.0, and one of 3 falls short.
// A hit needs a time at which all axes overlap, so the latest entry counts: in the diagonal case y
// has to close 2 with a movement of 4 and enters at 0.5. In the grazing case x enters at 1/10, the
// moment at which y leaves, and no overlap of any duration remains. The names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxSweep,
    testing::Values(SweepCase{"HitsAtFourTenths", kSlabX, bCVector(10, 0, 0), kTarget, TSTrue, 0.4f},
                    SweepCase{"FallsShortMisses", kSlabX, bCVector(3, 0, 0), kTarget, TSFalse, 2.0f},
                    SweepCase{"ExactReachTouches", kSlabX, bCVector(4, 0, 0), kTarget, TSTrue, 1.0f},
                    SweepCase{"MovingAwayMisses", kSlabX, bCVector(-10, 0, 0), kTarget, TSFalse, 2.0f},
                    SweepCase{"StillOverlappingHitsAtZero", kSlabX, bCVector(0, 0, 0),
                              bCBox(bCVector(0.5f, 0.5f, 0.5f), bCVector(2, 2, 2)), TSTrue, 0.0f},
                    SweepCase{"StillTouchingHitsAtZero", kSlabX, bCVector(0, 0, 0),
                              bCBox(bCVector(1, 0, 0), bCVector(2, 1, 1)), TSTrue, 0.0f},
                    SweepCase{"StillApartMisses", kSlabX, bCVector(0, 0, 0), kTarget, TSFalse, 2.0f},
                    SweepCase{"LeavingAnOverlapHitsAtZero", kSlabX, bCVector(-10, 0, 0),
                              bCBox(bCVector(0.5f, 0, 0), bCVector(1.5f, 1, 1)), TSTrue, 0.0f},
                    SweepCase{"OffsetOnAStillAxisMisses", kSlabX, bCVector(10, 0, 0), kTarget + bCVector(0, 3, 0),
                              TSFalse, 2.0f},
                    // Diagonal: x is reached at 0.4, y only at 0.5.
                    SweepCase{"DiagonalLatestAxisWins", kSlabX, bCVector(10, 4, 0),
                              bCBox(bCVector(5, 3, 0), bCVector(6, 4, 1)), TSTrue, 0.5f},
                    // Grazing: the movement only slides along a corner edge.
                    SweepCase{"GrazingMisses", kSlabX, bCVector(10, 10, 0), bCBox(bCVector(2, 0, 0), bCVector(3, 1, 1)),
                              TSFalse, 2.0f},
                    SweepCase{"NaNMoveMisses", kSlabX, bCVector(kNaN, 0, 0), kTarget, TSFalse, 2.0f},
                    SweepCase{"NaNBoxMisses", kSlabX, bCVector(10, 0, 0),
                              bCBox(bCVector(5, kNaN, 0), bCVector(6, 1, 1)), TSFalse, 2.0f},
                    SweepCase{"InvalidBoxMisses", kSlabX, bCVector(10, 0, 0), Invalid(), TSFalse, 2.0f}),
    [](testing::TestParamInfo<SweepCase> const & a_Info) { return a_Info.param.pcName; });

TEST(BoxSweepForms, BothBoxesMovingAndEndBoxes)
{
    // Each box covers half the gap: the relative movement 10 meets at 0.4.
    TSF32 fT = 99.0f;
    EXPECT_TRUE(kSlabX.IntersectsSweep(bCVector(5, 0, 0), kTarget, bCVector(-5, 0, 0), fT));
    EXPECT_FLOAT_EQ(0.4f, fT);
    // Moving together at the same speed, they never close in.
    EXPECT_FALSE(kSlabX.IntersectsSweep(bCVector(5, 0, 0), kTarget, bCVector(5, 0, 0), fT));
    // The miss has to overwrite the 0.4 left by the hit before it.
    EXPECT_EQ(2.0f, fT);

    // End boxes: the movements come from the Min corners alone.
    bCBox const boxEnd(bCVector(5, 0, 0), bCVector(7, 2, 2)); // grown, yet Min moved by 5
    // Relative movement is 5 - (-5) = 10 on x, again 0.4 for the gap of 4. Max of the end box
    // moved by 6, which must not influence the result.
    EXPECT_TRUE(kSlabX.IntersectsSweep(boxEnd, kTarget, kTarget - bCVector(5, 0, 0), fT));
    EXPECT_FLOAT_EQ(0.4f, fT);
}

TEST(BoxDistance, SegmentParameters)
{
    // The segment starts inside, so the contact is at its very beginning, parameter 0.
    EXPECT_EQ(0.0f, kUnit.GetIntersectionDistance(bCStretch(bCVector(0.5f, 0.5f, 0.5f), bCVector(3, 0.5f, 0.5f))));
    // A miss is -1 here, not the 2 used by the sweeps. Test for a negative value, since 0 is a
    // genuine hit.
    EXPECT_EQ(-1.0f, kUnit.GetIntersectionDistance(bCStretch(bCVector(2, 2, 2), bCVector(3, 3, 3))));
    EXPECT_EQ(-1.0f, Invalid().GetIntersectionDistance(bCStretch(bCVector(-1, 0, 0), bCVector(2, 0, 0))));
}
