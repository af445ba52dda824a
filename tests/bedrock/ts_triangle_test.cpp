// The triangle as a value: normal, centre, degeneracy, transforms, the plane
// test and the stream form.

#include "bedrock/math/ts_triangle.h"

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_sphere.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // Each ordered comparison with it is false, so a check passes or fails by how it is phrased;
    // the rows using it pin down the outcome.
    TSF32 const kNaN = std::numeric_limits<TSF32>::quiet_NaN();

    // Lies in z = 0 with B on the y axis and C on the x axis. The order matters: (C - A) x (B - A)
    // points to +z, which is the triangle's normal, while the plane built from the same points
    // uses the opposite product.
    bCTriangle CornerTriangle()
    {
        return bCTriangle(bCVector(0, 0, 0), bCVector(0, 1, 0), bCVector(1, 0, 0));
    }

    // Against the plane z = 0 with normal +z the three arguments are the signed distances of the
    // corners.
    bCTriangle AtHeights(TSF32 a_fA, TSF32 a_fB, TSF32 a_fC)
    {
        return bCTriangle(bCVector(0, 0, a_fA), bCVector(1, 0, a_fB), bCVector(0, 1, a_fC));
    }
} // namespace

TEST(Triangle, NormalIsOppositeToThePlaneThroughTheSamePoints)
{
    bCTriangle const tri = CornerTriangle();
    EXPECT_EQ(bCVector(0, 0, 1), tri.CalcNormal());
    bCPlane const pln(tri.GetA(), tri.GetB(), tri.GetC());
    EXPECT_EQ(bCVector(0, 0, -1), pln.GetNormal());

    // Normalised, and (1, 0, 0) for a degenerate triangle.
    bCTriangle const triBig(bCVector(0, 0, 0), bCVector(0, 0, 5), bCVector(3, 0, 0));
    // (3, 0, 0) x (0, 0, 5) is (0, -15, 0), which scaled to length 1 gives (0, -1, 0).
    ExpectNear(bCVector(0, -1, 0), triBig.CalcNormal());
    bCVector vecNormal;
    // The corners lie on one line, so the product is zero and has no direction to scale; the fixed
    // x axis stands in for it. This also covers the form with an out parameter.
    bCTriangle(bCVector(0, 0, 0), bCVector(1, 1, 1), bCVector(2, 2, 2)).CalcNormal(vecNormal);
    EXPECT_EQ(bCVector(1, 0, 0), vecNormal);
}

TEST(Triangle, Degeneracy)
{
    struct Case
    {
        bCTriangle tri;
        TSBool     bDegenerated;
    };
    // Twice the area is 0.000001 in the tiny row and 0.005 in the one after it, so the limit lies
    // somewhere between. The NaN row needs a test in which a failed comparison counts as
    // degenerate.
    Case const arrCases[] = {
        {CornerTriangle(), TSFalse},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, TSTrue},           // collinear
        {{{0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}}, TSTrue}, // tiny
        {{{0, 0, 0}, {0.01f, 0, 0}, {0, 0.5f, 0}}, TSFalse},   // twice the area 0.005
        {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, TSTrue},
        {{{kNaN, 0, 0}, {1, 0, 0}, {0, 1, 0}}, TSTrue}, // a NaN corner is unusable
    };
    for (Case const & c : arrCases)
        EXPECT_EQ(c.bDegenerated, c.tri.IsDegenerated()) << c.tri.GetB().GetX() << " " << c.tri.GetC().GetY();
}

TEST(Triangle, CenterAndAccess)
{
    bCTriangle tri(bCVector(0, 0, 0), bCVector(3, 0, 0), bCVector(0, 3, 0));
    ExpectNear(bCVector(1, 1, 0), tri.GetCenter());
    // The corners lie one after another starting with A, so the pointer serves as an array and
    // index 1 is B.
    EXPECT_EQ(&tri.GetA(), tri.GetVectors());
    EXPECT_EQ(tri.GetB(), tri[1]);
    // Gives a reference into the triangle, so the new z shows up in GetC.
    tri.AccessVector(2).SetZ(6.0f);
    EXPECT_EQ(bCVector(0, 3, 6), tri.GetC());
    bCVector const arrCorners[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    tri.SetTriangle(arrCorners);
    EXPECT_EQ(bCVector(4, 5, 6), tri.GetB());
    tri.Clear();
    EXPECT_EQ(bCVector(0, 0, 0), tri.GetC());
}

TEST(Triangle, PlaneTestCountsTouchingFromBelowOnly)
{
    bCPlane const plnZ(bCVector(0, 0, 1), bCVector(0, 0, 0)); // z = 0
    struct Case
    {
        TSF32  fA, fB, fC;
        TSBool bHit;
    };
    // A hit takes one corner strictly below the plane and one on or above it. (-1, -2, 0) has
    // both; (1, 2, 0) and (0, 0, 0) have none below. In the last row 1 and -1 lie on both sides
    // already, yet the NaN corner makes the answer false.
    Case const arrCases[] = {
        {1, 2, 0, TSFalse},  // touching from the positive side
        {-1, -2, 0, TSTrue}, // touching from the negative side
        {1, -1, 0, TSTrue},     {1, 2, 3, TSFalse}, {-1, -2, -3, TSFalse}, {0, 0, 0, TSFalse}, // lying in the plane
        {1, -1, kNaN, TSFalse},
    };
    for (Case const & c : arrCases)
    {
        bCTriangle const tri = AtHeights(c.fA, c.fB, c.fC);
        EXPECT_EQ(c.bHit, tri.Intersects(plnZ)) << c.fA << " " << c.fB << " " << c.fC;
        EXPECT_EQ(c.bHit, tri.Cull(plnZ));
    }
}

TEST(Triangle, SphereTestIsTheSpheres)
{
    bCSphere const   sph(bCVector(0, 0, 0), 1.0f);
    // Corners and edges all stay outside the sphere; the nearest point is inside the face, 0.5
    // above the centre. A test of corners or edges alone would miss it.
    bCTriangle const triNear(bCVector(-5, 0.5f, -5), bCVector(5, 0.5f, -5), bCVector(0, 0.5f, 5));
    bCTriangle const triFar(bCVector(5, 0, 0), bCVector(6, 0, 0), bCVector(5, 1, 0));
    EXPECT_TRUE(triNear.Intersects(sph));
    EXPECT_TRUE(triNear.Cull(sph));
    EXPECT_FALSE(triFar.Intersects(sph));
    EXPECT_EQ(sph.Intersects(triFar), triFar.Cull(sph));
}

TEST(Triangle, NeverReportsASeparatingAxis)
{
    bCVector const arrFar[2] = {{100, 0, 0}, {200, 0, 0}};
    // The points are at x = 100 and 200 and the triangle spans 0 to 1, yet the answer is false. A
    // caller must not read false as an overlap on that axis.
    EXPECT_FALSE(CornerTriangle().Separates(arrFar, 2, bCVector(1, 0, 0)));
    EXPECT_FALSE(CornerTriangle().Separates(arrFar, 0, bCVector(0, 1, 0)));
}

TEST(Triangle, MovesAndTransforms)
{
    bCTriangle const tri(bCVector(1, 2, 3), bCVector(-1, 0, 2), bCVector(4, 4, 4));
    bCTriangle const triMoved = tri.GetTranslated(bCVector(1, 0, 0));
    EXPECT_EQ(bCVector(2, 2, 3), triMoved.GetA());
    EXPECT_EQ(bCVector(5, 4, 4), triMoved.GetC());
    EXPECT_EQ(tri.GetB(), triMoved.GetInvTranslated(bCVector(1, 0, 0)).GetB());

    bCMatrix matRotation;
    matRotation.SetToRotationAxisZ(1.1f);
    bCMatrix matScale;
    // Uneven scaling makes the product no pure rotation, so the way back needs a true inverse; a
    // transpose would not restore the corners.
    matScale.SetToScaling(bCVector(3, 1, 2));
    bCMatrix matGeneral;
    matGeneral.SetToProduct(matRotation, matScale);
    matGeneral.AccessElement(3, 2) = -6.0f;

    bCTriangle const triGeneral = tri * matGeneral;
    for (TSI32 i = 0; i < 3; ++i)
        ExpectNear(tri[i].GetTransformed(matGeneral), triGeneral[i]);
    bCTriangle const triBack = triGeneral / matGeneral;
    // A looser tolerance, since the rounding of the inverse and of two transforms adds up.
    for (TSI32 i = 0; i < 3; ++i)
        ExpectNear(tri[i], triBack[i], 1e-4f);

    bCMatrix3 const matLinear = matGeneral.GetRotation3();
    bCTriangle      tri3      = tri;
    // Works in place, unlike the operators above, so InvTransform below has to bring the same
    // object back.
    tri3.Transform(matLinear);
    ExpectNear(tri.GetB().GetTransformed(matLinear), tri3.GetB());
    tri3.InvTransform(matLinear);
    ExpectNear(tri.GetB(), tri3.GetB(), 1e-4f);
}

TEST(Triangle, StreamFormIsNineFloats)
{
    bCTriangle const tri(bCVector(1, 2, 3), bCVector(4, 5, 6), bCVector(7, 8, 9));
    bCMemoryStream   stream;
    tri >> stream;
    ASSERT_EQ(36, stream.GetSize());
    // Writing left the position at the end, so it must go back to the start before anything can be
    // read.
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 arrBytes[36];
    ASSERT_EQ(36u, stream.Read(arrBytes, 36));
    // The corners hold 1 to 9 in order, which checks the order of corners and components as well.
    // Shifting the value makes the expected bytes low byte first on any machine: 1.0f is 00 00 80
    // 3F.
    for (TSI32 i = 0; i < 9; ++i)
        for (TSI32 b = 0; b < 4; ++b)
            EXPECT_EQ(static_cast<TSU8>(std::bit_cast<TSU32>(static_cast<TSF32>(i + 1)) >> (8 * b)),
                      arrBytes[4 * i + b]);

    stream.SetPosition(0, bEStreamSeekMode_Begin);
    // Starts out as a different triangle, so equal corners can only come from the stream.
    bCTriangle triRead = CornerTriangle();
    triRead << stream;
    EXPECT_FALSE(stream.IsFailed());
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_EQ(tri[i], triRead[i]);

    bCMemoryStream streamShort;
    // One byte short of the last float. The bytes of B are all there, and still B keeps its old
    // value: a failed read does not leave it half replaced.
    streamShort.Write(arrBytes, 35);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCTriangle triShort = CornerTriangle();
    triShort << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    EXPECT_EQ(bCVector(0, 1, 0), triShort.GetB());
}
