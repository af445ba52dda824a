/*
 * Tests two shapes that are endless along Y and are therefore judged by their circles on the XZ
 * ground plane: a single cylinder, and a double one whose circles A and B are joined by a band
 * along the spine between them. Points, solids, planes and other cylinders are tested for
 * containment and overlap, and walks are tested for the way they bend around a circle. Some tests
 * use a circle shrunk to 0.93 of its radius, so that a walk grazing the rim passes freely. Ground
 * positions are held in two-component vectors whose Y component carries the world's Z. Cyl and Dbl
 * build the shapes, and Written and Floats compare their stream bytes.
 */
#include "bedrock/math/ts_infcylinder.h"
#include "bedrock/math/ts_infdoublecylinder.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

namespace
{
    // The arguments are ground X, ground Z and radius, with the height last, so Cyl(4, 8, 2, 6)
    // stands at (4, 6, 8) with radius 2.
    bCInfCylinder Cyl(TSF32 a_fX, TSF32 a_fZ, TSF32 a_fRadius, TSF32 a_fY = 0.0f)
    {
        return bCInfCylinder(bCVector(a_fX, a_fY, a_fZ), a_fRadius);
    }

    // Ground distance of the point p from the line through a and b.
    TSF32 LineDistance(bCVector2 const & a_vecA, bCVector2 const & a_vecB, bCVector2 const & a_vecP)
    {
        bCVector2 const vecD = a_vecB - a_vecA;
        bCVector2 const vecW = a_vecP - a_vecA;
        // The cross product is the area spanned by the line's direction and the way from A to P;
        // divided by the length of the direction it leaves the distance. For A (0, 0), B (10, 0)
        // and P (3, 2) that is 20 / 10 = 2. A and B must differ, or the division is by zero.
        return std::fabs(vecD.GetX() * vecW.GetY() - vecD.GetY() * vecW.GetX()) / vecD.GetMagnitude();
    }

    // The writer is a plain function pointer taking a void pointer, so one helper serves both
    // shapes. It accepts lambdas without captures, and the lambda's cast must match the object
    // behind a_pValue. The bytes are returned as a copy because the stream ends with this
    // function.
    std::vector<TSU8> Written(bCOStream & (*a_pfnWrite)(bCOStream &, void const *), void const * a_pValue)
    {
        bCMemoryStream Stream;
        a_pfnWrite(Stream, a_pValue);
        TSI64 const i64Size = Stream.GetSize();
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pData = Stream.GetBuffer(static_cast<TSU32>(i64Size));
        return std::vector<TSU8>(pData, pData + i64Size);
    }

    std::vector<TSU8> Floats(std::initializer_list<float> a_Values)
    {
        std::vector<TSU8> arrBytes;
        // Shifting the bit pattern out from the low end gives little-endian bytes whatever the
        // host's byte order is: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
        for (float fValue : a_Values)
            for (TSI32 i = 0; i < 4; ++i)
                arrBytes.push_back(static_cast<TSU8>(std::bit_cast<TSU32>(fValue) >> (8 * i)));
        return arrBytes;
    }
} // namespace

// Single cylinder

TEST(InfCylinderTest, InvalidMarkerIsTheLowestFiniteFloat)
{
    bCInfCylinder Cylinder = Cyl(0, 0, -2.0f);
    EXPECT_TRUE(Cylinder.IsValid()); // a negative radius other than the marker is valid
    Cylinder.Invalidate();
    EXPECT_FALSE(Cylinder.IsValid());
    // This is the bit pattern of -FLT_MAX. Real negative infinity would be 0xFF800000, so the
    // marker is still a finite number, and code that does arithmetic on a radius has to ask
    // IsValid first.
    EXPECT_EQ(0xFF7FFFFFu, std::bit_cast<TSU32>(Cylinder.GetRadius()));
}

// Because operator== skips the height, a comparison of two cylinders proves nothing about Y. Tests
// below that care about it read GetPosition or compare the raw memory.
TEST(InfCylinderTest, EqualityIgnoresY)
{
    EXPECT_TRUE(Cyl(1, 2, 3, 0.0f) == Cyl(1, 2, 3, 50.0f));
    EXPECT_TRUE(Cyl(1, 2, 3) != Cyl(1, 2.5f, 3));
    EXPECT_TRUE(Cyl(1, 2, 3) != Cyl(1, 2, 3.5f));
}

TEST(InfCylinderTest, PointTestsAreStrictAndIgnoreY)
{
    bCInfCylinder const Cylinder = Cyl(0, 0, 1.0f);
    EXPECT_FALSE(Cylinder.Contains(bCVector(1.0f, 0.0f, 0.0f))); // on the circle
    EXPECT_TRUE(Cylinder.Contains(bCVector(0.5f, 1e6f, 0.5f)));  // any height
    EXPECT_TRUE(Cylinder.Intersects(bCVector(0.0f, -1e6f, 0.99f)));
    struct
    {
        // The shrink flag makes the circle slightly smaller: distance 0.95 is inside the full
        // circle but outside the shrunk one, 0.9 is inside both, and 1.0 lies on the full circle
        // and so counts as outside.
        TSF32 distance;
        bool  shrink, inside;
    } const arrCases[] = {{0.95f, false, true}, {0.95f, true, false}, {0.9f, true, true}, {1.0f, false, false}};
    for (auto const & c : arrCases)
        EXPECT_EQ(c.inside, Cylinder.Cull(bCVector(0.0f, 3.0f, c.distance), c.shrink))
            << c.distance << " shrink " << c.shrink;
}

TEST(InfCylinderTest, ContainsCompositeShapes)
{
    bCInfCylinder const Cylinder     = Cyl(0, 0, 2.0f);
    bCVector const      arrInside[3] = {bCVector(1, 100, 0), bCVector(0, -100, 1), bCVector(-1, 0, -1)};
    EXPECT_TRUE(Cylinder.Contains(arrInside));
    EXPECT_TRUE(Cylinder.Contains(bCTriangle(arrInside)));
    bCVector arrOne[3] = {arrInside[0], arrInside[1], bCVector(3, 0, 0)};
    EXPECT_FALSE(Cylinder.Contains(arrOne));
    EXPECT_TRUE(Cylinder.Contains(bCStretch(bCVector(-1, -50, 0), bCVector(1, 50, 0))));
    EXPECT_FALSE(Cylinder.Contains(bCStretch(bCVector(-1, 0, 0), bCVector(2.5f, 0, 0))));
    EXPECT_TRUE(Cylinder.Contains(bCUnitedRay(bCVector(0, 0, 0), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_None)));
    // The same ray without extension is contained. Extended in its positive direction it has no
    // end, so no circle can hold it.
    EXPECT_FALSE(
        Cylinder.Contains(bCUnitedRay(bCVector(0, 0, 0), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_Positive)));
    // The corners decide, not the faces. A half side of 1 puts them at 1.41 from the axis, within
    // radius 2, while the half side of 1.5 below puts them at 2.12, outside, although the faces
    // are just 1.5 away.
    EXPECT_TRUE(Cylinder.Contains(bCBox(bCVector(-1, -1000, -1), bCVector(1, 1000, 1))));
    EXPECT_FALSE(Cylinder.Contains(bCBox(bCVector(-1.5f, 0, -1.5f), bCVector(1.5f, 1, 1.5f))));
    EXPECT_TRUE(Cylinder.Contains(bCFrustum(bCBox(bCVector(-1, -1000, -1), bCVector(1, 1000, 1)))));
    EXPECT_FALSE(Cylinder.Contains(bCFrustum(bCBox(bCVector(-1.5f, 0, -1.5f), bCVector(1.5f, 1, 1.5f)))));
    // A cylinder touching from inside still counts as contained: 0.5 + 1.5 equals the radius 2,
    // while 0.6 + 1.5 = 2.1 exceeds it. This differs from the point test, where the circle itself
    // is outside.
    EXPECT_TRUE(Cylinder.Contains(Cyl(0.5f, 0, 1.5f)));
    EXPECT_FALSE(Cylinder.Contains(Cyl(0.6f, 0, 1.5f)));
    EXPECT_FALSE(Cylinder.Contains(Cyl(0, 0, 2.5f)));
}

TEST(InfCylinderTest, TouchingCirclesDoNotOverlap)
{
    bCInfCylinder const A = Cyl(0, 0, 1.0f);
    // The distance 3 equals the sum of the radii 1 + 2, and touching is not overlapping. At 2.9
    // the circles do overlap, and the heights 40 and 100 used below make no difference.
    EXPECT_FALSE(A.Intersects(Cyl(3, 0, 2.0f)));
    EXPECT_FALSE(A.Cull(Cyl(3, 0, 2.0f)));
    EXPECT_TRUE(A.Intersects(Cyl(2.9f, 0, 2.0f, 40.0f)));
    EXPECT_TRUE(A.Cull(bCSphere(bCVector(2.9f, 100.0f, 0.0f), 2.0f)));
    EXPECT_FALSE(A.Cull(bCSphere(bCVector(0.0f, 0.0f, 3.0f), 2.0f)));
}

TEST(InfCylinderTest, MergeCases)
{
    bCInfCylinder Invalid;
    Invalid.Invalidate();
    bCInfCylinder Result = Invalid;
    // An invalid cylinder acts as the empty shape in a merge: merging into it takes over the other
    // one, and merging it into a valid one changes nothing.
    Result.Merge(Cyl(1, 2, 3));
    EXPECT_TRUE(Result == Cyl(1, 2, 3));

    Result = Cyl(1, 2, 3);
    Result.Merge(Invalid);
    EXPECT_TRUE(Result == Cyl(1, 2, 3));

    // A circle inside keeps the larger one.
    EXPECT_TRUE(Cyl(0, 0, 5).GetMerged(Cyl(1, 1, 1)) == Cyl(0, 0, 5));
    EXPECT_TRUE(Cyl(1, 1, 1).GetMerged(Cyl(0, 0, 5)) == Cyl(0, 0, 5));

    // Apart: the enclosing circle, Y of this kept.
    bCInfCylinder Merged = Cyl(0, 0, 1.0f, 7.0f);
    Merged |= Cyl(10, 0, 1.0f, -3.0f);
    // The circles reach from X -1 to 11, so the enclosing one has radius 12 / 2 = 6 and its centre
    // at 5.
    EXPECT_FLOAT_EQ(6.0f, Merged.GetRadius());
    EXPECT_FLOAT_EQ(5.0f, Merged.GetPosition().GetX());
    EXPECT_FLOAT_EQ(7.0f, Merged.GetPosition().GetY());
    // A point merges as radius 0.
    bCInfCylinder WithPoint = Cyl(0, 0, 1.0f);
    WithPoint |= bCVector(0.0f, 0.0f, 5.0f);
    // The circle starts at Z -1 and the point lies at 5, a span of 6, hence radius 3 and centre 2.
    EXPECT_FLOAT_EQ(3.0f, WithPoint.GetRadius());
    EXPECT_FLOAT_EQ(2.0f, WithPoint.GetPosition().GetZ());
}

TEST(InfCylinderTest, IntersectCases)
{
    bCInfCylinder Overlap = Cyl(0, 0, 5.0f);
    // The result is the circle over the chord the two circles share, not a circle inscribed in the
    // overlap. With centres 6 apart and equal radii the chord lies at X 3, and half its length is
    // sqrt(25 - 9) = 4.
    Overlap &= Cyl(6, 0, 5.0f);
    EXPECT_FLOAT_EQ(4.0f, Overlap.GetRadius());
    EXPECT_FLOAT_EQ(3.0f, Overlap.GetPosition().GetX());
    EXPECT_FLOAT_EQ(0.0f, Overlap.GetPosition().GetZ());

    // Circles 5 apart with radii of 1 share nothing, and the result says so by being invalid. When
    // one circle lies inside the other the result is the smaller one, whichever side it is on.
    EXPECT_FALSE(Cyl(0, 0, 1).GetIntersected(Cyl(5, 0, 1)).IsValid());
    EXPECT_TRUE(Cyl(0, 0, 5).GetIntersected(Cyl(1, 0, 1)) == Cyl(1, 0, 1));
    EXPECT_TRUE(Cyl(1, 0, 1).GetIntersected(Cyl(0, 0, 5)) == Cyl(1, 0, 1));
}

TEST(InfCylinderTest, PlaneWithAnyYComponentCutsEveryCylinder)
{
    bCInfCylinder const Cylinder = Cyl(0, 0, 1.0f);
    // A plane that is not vertical must meet an endless vertical cylinder at some height, so the
    // distance of 1e6 does not matter, and a Y component of 0.001 is already enough.
    EXPECT_TRUE(Cylinder.Intersects(bCPlane(0.0f, 1.0f, 0.0f, -1e6f)));
    EXPECT_TRUE(Cylinder.Cull(bCPlane(0.6f, 0.001f, 0.8f, -1e6f)));
    // Vertical planes only near the circle.
    EXPECT_TRUE(Cylinder.Intersects(bCPlane(1.0f, 0.0f, 0.0f, -0.5f)));
    // The vertical plane at X 1 just touches the circle of radius 1, which is no hit, in line with
    // the strict point and circle tests.
    EXPECT_FALSE(Cylinder.Intersects(bCPlane(1.0f, 0.0f, 0.0f, -1.0f)));
    EXPECT_FALSE(Cylinder.Intersects(bCPlane(0.0f, 0.0f, 1.0f, 5.0f)));
}

TEST(InfCylinderTest, TrianglesAlongTheCentroidAxis)
{
    bCInfCylinder const Cylinder = Cyl(0, 0, 1.0f);
    // All corners beyond the circle along the axis to the centroid.
    bCVector const arrFar[3] = {bCVector(3, 0, -1), bCVector(3, 5, 1), bCVector(4, 0, 0)};
    // The centroid lies at X 3.33 and Z 0, so the axis runs along X. The nearest corner projects
    // to 3, beyond the radius 1, and the triangle is separated. In the second triangle one corner
    // projects to 0.5, and the axis no longer separates.
    EXPECT_FALSE(Cylinder.Cull(arrFar));
    EXPECT_FALSE(Cylinder.Intersects(bCTriangle(arrFar)));
    // One corner inside the circle.
    bCVector const arrOne[3] = {bCVector(0.5f, 0, 0), bCVector(3, 5, 1), bCVector(4, 0, 0)};
    EXPECT_TRUE(Cylinder.Cull(arrOne));
    EXPECT_TRUE(Cylinder.Intersects(bCTriangle(arrOne)));
    // With a count of zero there is no point that could reach the cylinder, so the answer is
    // separated and the null pointer does no harm.
    EXPECT_TRUE(Cylinder.Separates(static_cast<bCVector const *>(nullptr), 0, bCVector(1, 0, 0)));
    EXPECT_TRUE(Cylinder.Separates(bCBox(bCVector(2, -5, -1), bCVector(3, 5, 1)), bCVector(1, 0, 0)));
    EXPECT_FALSE(Cylinder.Separates(bCBox(bCVector(0.5f, -5, -1), bCVector(3, 5, 1)), bCVector(1, 0, 0)));
}

TEST(InfCylinderTest, ShapesNotOfferedAnswerFalse)
{
    bCInfCylinder const Cylinder = Cyl(0, 0, 10.0f);
    bCBox const         Around(bCVector(-1, -1, -1), bCVector(1, 1, 1));
    // The box lies well inside the circle, yet the answer is false. For these shapes false does
    // not mean apart, so a caller must not draw that conclusion from it.
    EXPECT_FALSE(Cylinder.Intersects(Around));
    EXPECT_FALSE(Cylinder.Cull(Around));
    // The 42 is a mark that shows whether the call writes its output. It has to survive, since no
    // hit is reported.
    TSF32 fT = 42.0f;
    EXPECT_FALSE(
        Cylinder.Intersects(bCUnitedRay(bCVector(0, 0, 0), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_Both), fT));
    EXPECT_EQ(42.0f, fT);
}

TEST(InfCylinderTest, ArithmeticCopyForms)
{
    bCInfCylinder const Cylinder = Cyl(4, 8, 2, 6);
    bCInfCylinder const Halved   = Cylinder.GetInvScaled(2.0f);
    EXPECT_FLOAT_EQ(1.0f, Halved.GetRadius());
    EXPECT_FLOAT_EQ(3.0f, Halved.GetPosition().GetY());
    EXPECT_TRUE(Halved == Cylinder / 2.0f);
    // The halved cylinder has Y 3 and this one Y 0; they compare equal because the height is left
    // out. The separate check on Y above is what proves that the height was scaled.
    EXPECT_TRUE(Cyl(2, 4, 1) == Halved);
    bCInfCylinder const Moved = Cylinder - bCVector(1, 2, 3);
    EXPECT_EQ(bCVector(3, 4, 5), Moved.GetPosition());
    EXPECT_EQ(2.0f, Moved.GetRadius());
    // A single number moves all three coordinates, so (4, 6, 8) becomes (5, 7, 9). Widening adds
    // to the radius instead.
    EXPECT_EQ(bCVector(5, 7, 9), Cylinder.GetTranslated(1.0f).GetPosition());
    EXPECT_EQ(3.0f, Cylinder.GetWidened(1.0f).GetRadius());
    bCMatrix matMove;
    matMove.SetToTranslation(bCVector(10, 20, 30));
    bCInfCylinder const Transformed = Cylinder * matMove;
    EXPECT_EQ(bCVector(14, 26, 38), Transformed.GetPosition());
    EXPECT_EQ(2.0f, Transformed.GetRadius());
}

// The walk test

TEST(InfCylinderTest, WalkMissesAreFalse)
{
    bCInfCylinder const Cylinder  = Cyl(0, 0, 1.0f);
    // The odd starting values reveal writes: after five misses both outputs must still hold them,
    // so a caller may keep an earlier result in the same variables.
    TSF32               fDistance = 99.0f;
    bCVector2           vecPoint(7.0f, 7.0f);
    struct
    {
        bCVector     start, end;
        char const * why;
    } const arrCases[] = {
        {bCVector(-5, 0, 0.2f), bCVector(-5, 9, 0.2f), "ground length 0"},
        {bCVector(-5, 0, 0.93f), bCVector(5, 0, 0.93f), "passes at 0.93 r"},
        {bCVector(-5, 0, 0.95f), bCVector(5, 0, 0.95f), "passes farther"},
        {bCVector(-5, 0, 0.2f), bCVector(-2, 0, 0.2f), "ends before the nearest point"},
        {bCVector(2, 0, 0.2f), bCVector(5, 0, 0.2f), "starts after the nearest point"},
    };
    for (auto const & c : arrCases)
    {
        EXPECT_FALSE(Cylinder.Intersects(bCStretch(c.start, c.end), fDistance, vecPoint, TSFalse, TSFalse)) << c.why;
        EXPECT_FALSE(Cylinder.Cull(bCStretch(c.start, c.end))) << c.why;
    }
    // A hit needs a walk with some ground length that passes closer than 0.93 of the radius and
    // whose nearest point to the axis lies between its two ends. Each case above breaks one of
    // these conditions.
    EXPECT_EQ(99.0f, fDistance);
    EXPECT_EQ(7.0f, vecPoint.GetX());
}

TEST(InfCylinderTest, WalkBendsTangentToTheShrunkCircle)
{
    bCInfCylinder const Cylinder = Cyl(1.0f, 2.0f, 1.0f, 50.0f);
    // The walk passes the centre once on either side, so a swapped sign in the choice of the side
    // shows up in one of the two rounds.
    for (TSF32 fSide : {0.5f, -0.5f})
    {
        bCVector const  vecStart(-9.0f, 0.0f, 2.0f + fSide);
        bCStretch const Walk(vecStart, bCVector(11.0f, 0.0f, 2.0f + fSide));
        TSF32           fDistance = 0.0f;
        bCVector2       vecPoint(0.0f, 0.0f);
        // Quick mode answers without touching the outputs.
        EXPECT_TRUE(Cylinder.Intersects(Walk, fDistance, vecPoint, TSTrue, TSFalse));
        EXPECT_EQ(0.0f, fDistance);
        ASSERT_TRUE(Cylinder.Intersects(Walk, fDistance, vecPoint, TSFalse, TSFalse));

        bCVector2 const vecA(vecStart.GetX(), vecStart.GetZ());
        bCVector2 const vecCenter(1.0f, 2.0f);
        TSF32 const     fLength  = (vecA - vecCenter).GetMagnitude();
        // Radius 0.93 touches the heading at a right angle, so Pythagoras gives the way to the
        // touching point. The start is sqrt(100.25) = 10.01 from the centre, 0.8649 is 0.93
        // squared, and the tangent length comes to about 9.97.
        TSF32 const     fTangent = std::sqrt(fLength * fLength - 0.8649f);
        // The heading from the start touches the circle of 0.93 r ...
        EXPECT_NEAR(0.93f, LineDistance(vecA, vecPoint, vecCenter), 1e-4f) << fSide;
        // ... and the point lies the tangent length plus sqrt(0.1351) r away.
        EXPECT_NEAR(fTangent + std::sqrt(0.1351f), (vecPoint - vecA).GetMagnitude(), 1e-4f) << fSide;
        // The reported distance is the tangent length less 1, here about 8.97, and so ends well
        // before vecPoint. The point itself lies about 10.34 from the start, where the heading
        // leaves the full circle again: 0.1351 is 1 - 0.8649, the squared half chord.
        EXPECT_NEAR(fTangent - 1.0f, fDistance, 1e-5f) << fSide;
        // It passes on the side the walk was already on.
        EXPECT_GT((vecPoint.GetY() - 2.0f) * fSide, 0.0f) << fSide;
    }
}

TEST(InfCylinderTest, WalkStartingInsideTheShrunkCircleGivesFiniteOutputs)
{
    bCInfCylinder const Cylinder = Cyl(0, 0, 2.0f);
    // No tangent exists from inside the shrunk circle, here of radius 1.86: squared length minus
    // squared radius is negative, and its root would be NaN. The second start is the centre
    // itself, where the length is 0 and cannot be divided by. The outputs are held to being
    // finite, not to particular values.
    for (bCVector const & vecStart : {bCVector(-0.5f, 0, 0.1f), bCVector(0, 0, 0)})
    {
        TSF32     fDistance = 0.0f;
        bCVector2 vecPoint(0.0f, 0.0f);
        ASSERT_TRUE(Cylinder.Intersects(bCStretch(vecStart, bCVector(5.0f, 0.0f, vecStart.GetZ())), fDistance, vecPoint,
                                        TSFalse, TSFalse));
        EXPECT_TRUE(std::isfinite(fDistance));
        EXPECT_TRUE(std::isfinite(vecPoint.GetX()));
        EXPECT_TRUE(std::isfinite(vecPoint.GetY()));
    }
}

TEST(InfCylinderTest, StreamFormIsRadiusFirst)
{
    bCInfCylinder const     Cylinder = Cyl(1.5f, -3.0f, 2.25f, 7.0f);
    // The operators point the way the data flows: shape >> stream writes and shape << stream
    // reads.
    std::vector<TSU8> const arrBytes = Written([](bCOStream & a_Stream, void const * a_pValue) -> bCOStream &
                                               { return *static_cast<bCInfCylinder const *>(a_pValue) >> a_Stream; },
                                               &Cylinder);
    EXPECT_EQ(Floats({2.25f, 1.5f, 7.0f, -3.0f}), arrBytes);

    bCMemoryStream In;
    In.Write(arrBytes.data(), 16);
    In.SetPosition(0, bEStreamSeekMode_Begin);
    bCInfCylinder Read = Cyl(0, 0, 0);
    Read << In;
    EXPECT_FALSE(In.IsFailed());
    // Comparing memory covers Y as well, which operator== would let pass.
    EXPECT_EQ(0, std::memcmp(&Read, &Cylinder, sizeof(Read)));

    bCMemoryStream Short;
    // One byte of the last float is missing. The read must fail as a whole and leave the target
    // with its old values, not with a new radius and an old position.
    Short.Write(arrBytes.data(), 15);
    Short.SetPosition(0, bEStreamSeekMode_Begin);
    bCInfCylinder Kept = Cyl(9, 9, 9);
    Kept << Short;
    EXPECT_TRUE(Short.IsFailed());
    EXPECT_TRUE(Kept == Cyl(9, 9, 9));
}

// Double cylinder

namespace
{
    // Takes ground X, ground Z and radius for circle A, then the same for circle B; both stand at
    // height 0.
    bCInfDoubleCylinder Dbl(TSF32 a_fAX, TSF32 a_fAZ, TSF32 a_fRA, TSF32 a_fBX, TSF32 a_fBZ, TSF32 a_fRB)
    {
        return bCInfDoubleCylinder(bCVector(a_fAX, 0.0f, a_fAZ), a_fRA, bCVector(a_fBX, 0.0f, a_fBZ), a_fRB);
    }
} // namespace

TEST(InfDoubleCylinderTest, PointTestReportsWhereItFoundThePoint)
{
    bCInfDoubleCylinder const Shape = Dbl(0, 0, 1.0f, 10, 0, 3.0f);
    struct
    {
        bCVector point;
        bool     shrink;
        bool     inside;
        // The place found is 0 for circle A, 1 for circle B, the fraction of the way from A to B
        // for the band, and -1 for a miss. Circles take precedence over the band. The band's
        // half-width runs evenly from one radius to the other, so halfway between 1 and 3 it is 2.
        TSF32    where;
    } const arrCases[] = {
        {bCVector(5.0f, 0.0f, 1.9f), false, true, 0.5f}, // band: half-width 2 at the middle
        {bCVector(5.0f, 0.0f, -1.9f), false, true, 0.5f},
        {bCVector(5.0f, 0.0f, 2.1f), false, false, -1.0f},
        {bCVector(0.5f, 0.0f, 0.5f), false, true, 0.0f},   // circle A, also in the band
        {bCVector(10.0f, 9.0f, 2.0f), false, true, 1.0f},  // circle B
        {bCVector(0.0f, 0.0f, 0.95f), true, false, -1.0f}, // outside the shrunk circle A and the band
        {bCVector(0.0f, 0.0f, 0.9f), true, true, 0.0f},
        {bCVector(5.0f, 0.0f, 1.9f), true, false, -1.0f}, // shrunk half-width 1.86
        {bCVector(-3.0f, 0.0f, 0.0f), false, false, -1.0f},
        {bCVector(14.0f, 0.0f, 0.0f), false, false, -1.0f},
    };
    for (auto const & c : arrCases)
    {
        // Unlike the outputs of the walk test, this one is written on a miss too, so the 42 must
        // be gone in every case.
        TSF32 fWhere = 42.0f;
        EXPECT_EQ(c.inside, Shape.Cull(c.point, c.shrink, &fWhere)) << c.point.GetX() << "," << c.point.GetZ();
        EXPECT_FLOAT_EQ(c.where, fWhere) << c.point.GetX() << "," << c.point.GetZ();
    }
    EXPECT_TRUE(Shape.Contains(bCVector(5.0f, 0.0f, 1.9f)));
    // Boxes and frustums by their eight corners.
    EXPECT_TRUE(Shape.Contains(bCBox(bCVector(2, -50, -1), bCVector(8, 50, 1))));
    EXPECT_TRUE(Shape.Contains(bCFrustum(bCBox(bCVector(2, -50, -1), bCVector(8, 50, 1)))));
    // At X 2 the band is 1 + 0.2 * 2 = 1.4 wide to each side. Corners at Z 1 fit and corners at
    // 1.8 do not, although the band is wide enough for them at X 8.
    EXPECT_FALSE(Shape.Contains(bCFrustum(bCBox(bCVector(2, -50, -1.8f), bCVector(8, 50, 1.8f)))));
    // A spine along Z works as well as one along X.
    TSF32 fWhere = 0.0f;
    EXPECT_TRUE(Dbl(0, 0, 1.0f, 0, 10, 3.0f).Cull(bCVector(1.9f, 0.0f, 5.0f), TSFalse, &fWhere));
    EXPECT_FLOAT_EQ(0.5f, fWhere);
}

TEST(InfDoubleCylinderTest, CoincidingCirclesHaveNoBand)
{
    // With both centres in one place the spine has length 0 and no direction to measure a band
    // along. The shape is then just the two circles, and the larger one decides: 1.5 is within
    // radius 2, 2.5 is not.
    bCInfDoubleCylinder const Shape = Dbl(0, 0, 1.0f, 0, 0, 2.0f);
    EXPECT_TRUE(Shape.Contains(bCVector(1.5f, 0.0f, 0.0f)));
    EXPECT_FALSE(Shape.Contains(bCVector(2.5f, 0.0f, 0.0f)));
}

TEST(InfDoubleCylinderTest, ValidityMergeAndIntersect)
{
    bCInfDoubleCylinder Shape = Dbl(0, 0, 1, 5, 0, 1);
    EXPECT_TRUE(Shape.IsValid());
    // One marked radius is enough to invalidate the whole shape. The merge that follows therefore
    // takes over both halves of the other shape instead of merging B alone.
    Shape.SetRadiusB(g_fNegInfinity);
    EXPECT_FALSE(Shape.IsValid());
    Shape.Merge(Dbl(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(Shape == Dbl(1, 2, 3, 4, 5, 6));

    bCInfDoubleCylinder Invalid;
    Invalid.Invalidate();
    Shape |= Invalid;
    EXPECT_TRUE(Shape == Dbl(1, 2, 3, 4, 5, 6));

    bCInfDoubleCylinder Merged = Dbl(0, 0, 1, 20, 0, 1);
    // Circles are merged in pairs, A with A and B with B. The A circles reach from X -1 to 11,
    // giving radius 6 around 5.
    Merged.Merge(Dbl(10, 0, 1, 20, 0, 0.5f));
    EXPECT_FLOAT_EQ(6.0f, Merged.GetRadiusA());
    EXPECT_FLOAT_EQ(5.0f, Merged.GetPositionA().GetX());
    EXPECT_FLOAT_EQ(1.0f, Merged.GetRadiusB()); // the circle inside keeps the larger

    bCInfDoubleCylinder Common = Dbl(0, 0, 5, 20, 0, 1);
    Common &= Dbl(6, 0, 5, 20, 0, 2);
    EXPECT_FLOAT_EQ(4.0f, Common.GetRadiusA());
    EXPECT_FLOAT_EQ(1.0f, Common.GetRadiusB());
    // The B circles still overlap, but the A circles at X 3 and 50 do not. One empty pair makes
    // the whole result invalid, and both radii are set to the marker so that neither half looks
    // usable.
    Common &= Dbl(50, 0, 1, 20, 0, 2);
    EXPECT_FALSE(Common.IsValid());
    EXPECT_EQ(g_fNegInfinity, Common.GetRadiusA());
    EXPECT_EQ(g_fNegInfinity, Common.GetRadiusB());
}

TEST(InfDoubleCylinderTest, CircleTestFindsTheBand)
{
    bCInfDoubleCylinder const Shape = Dbl(0, 0, 1.0f, 20, 0, 1.0f);
    // Far from both circles, overlapping only the band.
    EXPECT_TRUE(Cyl(10, 1.5f, 1.0f).Intersects(Shape));
    EXPECT_TRUE(Shape.Intersects(Cyl(10, -1.5f, 1.0f)));
    EXPECT_FALSE(Cyl(10, 1.5f, 1.0f).Cull(Shape)); // the circles only
    EXPECT_FALSE(Cyl(10, 2.5f, 1.0f).Intersects(Shape));
    // A large circle whose diameter spans the band: its ends are outside, the
    // crossing finds it.
    bCInfDoubleCylinder const Thin = Dbl(0, 0, 0.1f, 20, 0, 0.1f);
    EXPECT_TRUE(Cyl(10, 0, 3.0f).Intersects(Thin));
    EXPECT_FALSE(Cyl(30, 0, 3.0f).Intersects(Thin));
    // Containing the shape means containing both circles. The far one reaches 20 + 1 = 21 from the
    // origin, which radius 100 covers and radius 10 does not.
    EXPECT_TRUE(Cyl(0, 0, 100.0f).Contains(Shape));
    EXPECT_FALSE(Cyl(0, 0, 10.0f).Contains(Shape));
}

TEST(InfDoubleCylinderTest, DoubleTestCrossingSpinesAlongTheAxes)
{
    // Spines like a plus sign, circles far apart: only the crossing finds
    // them, with the spines along X and Z (where a pivot is 0).
    bCInfDoubleCylinder const AlongX = Dbl(-10, 0, 0.5f, 10, 0, 0.5f);
    // The nearest circle centres are sqrt(200) = 14.1 apart with radii of 0.5, so testing circles
    // alone would miss this pair.
    bCInfDoubleCylinder const AlongZ = Dbl(0, -10, 0.5f, 0, 10, 0.5f);
    EXPECT_TRUE(AlongX.Intersects(AlongZ));
    // Asked the other way round, the spines swap their roles in the crossing calculation, and the
    // answer has to stay the same.
    EXPECT_TRUE(AlongZ.Intersects(AlongX));
    EXPECT_TRUE(AlongX.Cull(AlongZ));
    // Like an X, diagonal.
    EXPECT_TRUE(Dbl(-10, -10, 0.5f, 10, 10, 0.5f).Intersects(Dbl(-10, 10, 0.5f, 10, -10, 0.5f)));
    // Parallel and apart.
    EXPECT_FALSE(AlongX.Intersects(Dbl(-10, 5, 0.5f, 10, 5, 0.5f)));
    // Plus sign shifted past the end of the other spine.
    EXPECT_FALSE(AlongX.Intersects(Dbl(15, -10, 0.5f, 15, 10, 0.5f)));
}

TEST(InfDoubleCylinderTest, PlaneTest)
{
    bCInfDoubleCylinder const Shape = Dbl(0, 0, 1.0f, 10, 0, 2.0f);
    EXPECT_TRUE(Shape.Intersects(bCPlane(1.0f, 0.0f, 0.0f, -0.5f)));  // near A
    EXPECT_TRUE(Shape.Intersects(bCPlane(1.0f, 0.0f, 0.0f, -11.0f))); // near B
    // The plane stands at X 13, 3 away from B's centre and so outside its radius 2. The one at X
    // 11 above is just 1 away.
    EXPECT_FALSE(Shape.Intersects(bCPlane(1.0f, 0.0f, 0.0f, -13.0f)));
    EXPECT_TRUE(Shape.Cull(bCPlane(0.0f, 1.0f, 0.0f, -1e6f)));
}

TEST(InfDoubleCylinderTest, WalkThroughTheBandReportsTheWayToTheCrossing)
{
    bCInfDoubleCylinder const Shape = Dbl(0, 0, 1.0f, 10, 0, 1.0f);
    bCStretch const           Walk(bCVector(4, 0, -5), bCVector(4, 0, 5));
    TSF32                     fDistance = 0.0f;
    bCVector2                 vecPoint(0.0f, 0.0f);
    // Here quick mode does write the distance, unlike on the single cylinder. The walk starts at Z
    // -5 and crosses the spine at (4, 0), hence 5.
    ASSERT_TRUE(Shape.Intersects(Walk, fDistance, vecPoint, TSTrue, TSFalse));
    EXPECT_FLOAT_EQ(5.0f, fDistance);
    // The full test bends around circle A (the crossing is nearer A), on the
    // far side of A from B.
    ASSERT_TRUE(Shape.Intersects(Walk, fDistance, vecPoint, TSFalse, TSFalse));
    EXPECT_TRUE(std::isfinite(fDistance));
    bCVector2 const vecStart(4.0f, -5.0f);
    // The point returned by the full test is checked by its heading: seen from the start, it must
    // touch A's shrunk circle. The X check after it tells the two possible tangents apart.
    EXPECT_NEAR(0.93f, LineDistance(vecStart, vecPoint, bCVector2(0.0f, 0.0f)), 1e-4f);
    EXPECT_LT(vecPoint.GetX(), 0.0f);
    // A walk ending before the spine finds nothing.
    EXPECT_FALSE(Shape.Cull(bCStretch(bCVector(4, 0, -5), bCVector(4, 0, -2))));
}

TEST(InfDoubleCylinderTest, WalkPastOneCircle)
{
    bCInfDoubleCylinder const Shape     = Dbl(0, 0, 1.0f, 10, 0, 1.0f);
    TSF32                     fDistance = 0.0f;
    bCVector2                 vecPoint(0.0f, 0.0f);
    // Along the spine's line through circle A only (it stops before B).
    bCStretch const Walk(bCVector(-5, 0, 0.3f), bCVector(3, 0, 0.3f));
    // The walk passes A's centre at 0.3, within the shrunk radius, but ends at X 3, long before
    // its nearest point to B at X 10. So circle A alone shapes the result.
    ASSERT_TRUE(Shape.Intersects(Walk, fDistance, vecPoint, TSFalse, TSFalse));
    EXPECT_NEAR(0.93f, LineDistance(bCVector2(-5.0f, 0.3f), vecPoint, bCVector2(0.0f, 0.0f)), 1e-4f);
    // The walk runs parallel to the spine, 0.3 beside it, and never crosses it. Quick mode
    // therefore answers false for a walk that the full test reports as a hit, and the two modes
    // are not interchangeable.
    EXPECT_FALSE(Shape.Intersects(Walk, fDistance, vecPoint, TSTrue, TSFalse));
    // Starting inside circle A: finite.
    ASSERT_TRUE(Shape.Intersects(bCStretch(bCVector(-0.2f, 0, 0.1f), bCVector(5, 0, 3)), fDistance, vecPoint, TSFalse,
                                 TSFalse));
    EXPECT_TRUE(std::isfinite(fDistance) && std::isfinite(vecPoint.GetX()) && std::isfinite(vecPoint.GetY()));
    // Zero ground length.
    EXPECT_FALSE(Shape.Cull(bCStretch(bCVector(0, 0, 0), bCVector(0, 5, 0))));
}

TEST(InfDoubleCylinderTest, ArithmeticAppliesToBothHalves)
{
    bCInfDoubleCylinder const Shape  = bCInfDoubleCylinder(bCVector(2, 4, 6), 2.0f, bCVector(8, 10, 12), 4.0f);
    bCInfDoubleCylinder const Halved = Shape.GetInvScaled(2.0f);
    EXPECT_EQ(bCVector(1, 2, 3), Halved.GetPositionA());
    EXPECT_EQ(bCVector(4, 5, 6), Halved.GetPositionB());
    EXPECT_EQ(1.0f, Halved.GetRadiusA());
    EXPECT_EQ(2.0f, Halved.GetRadiusB());
    // Moving a shape shifts both centres by the same vector, while widening below adds to both
    // radii and leaves the centres alone.
    bCInfDoubleCylinder const Moved = Shape - bCVector(1, 1, 1);
    EXPECT_EQ(bCVector(1, 3, 5), Moved.GetPositionA());
    EXPECT_EQ(bCVector(7, 9, 11), Moved.GetPositionB());
    EXPECT_EQ(3.0f, Shape.GetWidened(1.0f).GetRadiusA());
    EXPECT_EQ(5.0f, Shape.GetWidened(1.0f).GetRadiusB());
}

TEST(InfDoubleCylinderTest, StreamFormIs32Bytes)
{
    bCInfDoubleCylinder const Shape = bCInfDoubleCylinder(bCVector(1, 2, 3), 4.0f, bCVector(5, 6, 7), 8.0f);
    std::vector<TSU8> const   arrBytes =
        Written([](bCOStream & a_Stream, void const * a_pValue) -> bCOStream &
                { return *static_cast<bCInfDoubleCylinder const *>(a_pValue) >> a_Stream; },
                &Shape);
    // The form is two single-cylinder records in a row, A before B, each with its radius first: 8
    // floats of 4 bytes, 32 in all.
    EXPECT_EQ(Floats({4, 1, 2, 3, 8, 5, 6, 7}), arrBytes);
    bCMemoryStream In;
    In.Write(arrBytes.data(), 32);
    In.SetPosition(0, bEStreamSeekMode_Begin);
    bCInfDoubleCylinder Read = Dbl(0, 0, 0, 0, 0, 0);
    Read << In;
    EXPECT_EQ(0, std::memcmp(&Read, &Shape, sizeof(Read)));
    bCMemoryStream Short;
    // Half A is complete within these 31 bytes and just the last float of B is cut. The target
    // must still keep both old halves, since a new A beside an old B would be a shape nobody
    // wrote.
    Short.Write(arrBytes.data(), 31);
    Short.SetPosition(0, bEStreamSeekMode_Begin);
    bCInfDoubleCylinder Kept = Dbl(9, 9, 9, 9, 9, 9);
    Kept << Short;
    EXPECT_TRUE(Short.IsFailed());
    EXPECT_TRUE(Kept == Dbl(9, 9, 9, 9, 9, 9));
}
