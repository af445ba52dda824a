// The view frustum: planes from matrices and boxes, corners, the culling
// tests, the plane modifiers and the stream form.

#include "bedrock/math/ts_frustum.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // Comparisons with NaN are false, so the tables below use it to pin that such input is
    // rejected and not kept by accident.
    TSF32 const kNaN = std::numeric_limits<TSF32>::quiet_NaN();

    // The sides are 3, 4 and 5 long and no two limits on an axis match, so a mixed-up axis or sign
    // shows in the results.
    bCBox const kBox(bCVector(1, 2, 3), bCVector(4, 6, 8));

    // Clip space x' = x, y' = y, z' = 2z - 3, w = z: the pyramid |x|, |y| <= z
    // cut at z = 1 and z = 3.
    bCMatrix Perspective()
    {
        // Points are row vectors: the elements of column j build clip component j, and the last
        // four are the translation. At z = 1 this gives z' = -1 with w = 1, at z = 3 it gives z' =
        // 3 with w = 3, the two ends of the clip range.
        TSF32 const arrElements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -3, 0};
        return bCMatrix(arrElements);
    }

    void ExpectPlane(bCVector const & a_vecNormal, TSF32 a_fDistance, bCPlane const & a_Plane,
                     TSF32 a_fTolerance = 1e-5f)
    {
        ExpectNear(a_vecNormal, a_Plane.GetNormal(), a_fTolerance);
        EXPECT_NEAR(a_fDistance, a_Plane.GetDistance(), a_fTolerance);
    }

    // Compares plane i with plane i by raw values. Two frustums around the same space still differ
    // here if their planes are in another order or their normals have another length.
    void ExpectSameFrustum(bCFrustum const & a_Expected, bCFrustum const & a_Actual, TSF32 a_fTolerance = 1e-5f)
    {
        for (TSI32 i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            ExpectPlane(a_Expected.GetClippingPlane(i).GetNormal(), a_Expected.GetClippingPlane(i).GetDistance(),
                        a_Actual.GetClippingPlane(i), a_fTolerance);
        }
    }
} // namespace

TEST(Frustum, IdentityMatrixGivesTheClipCube)
{
    bCFrustum Frustum;
    // Each plane is w plus or minus one clip component, and a point is inside where normal * point
    // + distance >= 0. Plane 0 is w + z, 1 is w - z, 2 and 3 do the same for x, 4 and 5 for y.
    // With w = 1, plane 3 becomes 1 - x.
    Frustum.SetFrustum(bCMatrix::GetIdentity());
    ExpectPlane(bCVector(0, 0, 1), 1, Frustum.GetClippingPlane(0));
    ExpectPlane(bCVector(0, 0, -1), 1, Frustum.GetClippingPlane(1));
    ExpectPlane(bCVector(1, 0, 0), 1, Frustum.GetClippingPlane(2));
    ExpectPlane(bCVector(-1, 0, 0), 1, Frustum.GetClippingPlane(3));
    ExpectPlane(bCVector(0, 1, 0), 1, Frustum.GetClippingPlane(4));
    ExpectPlane(bCVector(0, -1, 0), 1, Frustum.GetClippingPlane(5));

    struct Case
    {
        bCVector vecPoint;
        TSBool   bInside;
    };
    Case const arrCases[] = {
        {bCVector(0, 0, 0), TSTrue},     {bCVector(1, 1, 1), TSTrue}, // on three planes: inside
        {bCVector(-1, 0.5f, 0), TSTrue}, {bCVector(1.01f, 0, 0), TSFalse}, {bCVector(0, -1.01f, 0), TSFalse},
        {bCVector(0, 0, 2), TSFalse},    {bCVector(kNaN, 0, 0), TSFalse},
    };
    for (Case const & c : arrCases)
    {
        // Cull returns true when the object is kept, not when it is dropped. For a single point,
        // Cull, Intersects and Contains have to agree.
        EXPECT_EQ(c.bInside, Frustum.Cull(c.vecPoint))
            << c.vecPoint.GetX() << " " << c.vecPoint.GetY() << " " << c.vecPoint.GetZ();
        EXPECT_EQ(c.bInside, Frustum.Intersects(c.vecPoint));
        EXPECT_EQ(c.bInside, Frustum.Contains(c.vecPoint));
    }

    // Clear is the same cube with other plane roles: the X planes first.
    bCFrustum Cleared;
    // Code that picks a plane by index must know how the frustum was set up: plane 0 is x <= 1
    // here, but z >= -1 after SetFrustum with the identity.
    Cleared.Clear();
    ExpectPlane(bCVector(-1, 0, 0), 1, Cleared.GetClippingPlane(0));
    ExpectPlane(bCVector(1, 0, 0), 1, Cleared.GetClippingPlane(1));
    ExpectPlane(bCVector(0, -1, 0), 1, Cleared.GetClippingPlane(2));
    ExpectPlane(bCVector(0, 0, 1), 1, Cleared.GetClippingPlane(5));
    for (Case const & c : arrCases)
        EXPECT_EQ(c.bInside, Cleared.Contains(c.vecPoint));
}

TEST(Frustum, PerspectiveMatrixPlanesAndCorners)
{
    bCFrustum Frustum;
    Frustum.SetFrustum(Perspective());
    // w + z' = z + 2z - 3 gives 3z - 3. The factor 3 stays in the plane, as SetFrustum does not
    // normalise.
    ExpectPlane(bCVector(0, 0, 3), -3, Frustum.GetClippingPlane(0)); // z >= 1
    ExpectPlane(bCVector(0, 0, -1), 3, Frustum.GetClippingPlane(1)); // z <= 3
    ExpectPlane(bCVector(-1, 0, 1), 0, Frustum.GetClippingPlane(3)); // x <= z

    // The corners checked here fit a bit pattern: bit 2 of the index picks plane 0 or 1, bit 1
    // picks 3 or 2, bit 0 picks 5 or 4. Corner 5 is binary 101 and so lies on planes 1, 3 and 4.
    ExpectNear(bCVector(1, 1, 1), Frustum.GetVertex(0));
    ExpectNear(bCVector(-3, -3, 3), Frustum.GetVertex(7));
    ExpectNear(bCVector(3, -3, 3), Frustum.GetVertex(5)); // planes 1, 3, 4
    bCVector vecCorner;
    Frustum.GetVertex(2, vecCorner); // planes 0, 2, 5
    ExpectNear(bCVector(-1, 1, 1), vecCorner);

    EXPECT_TRUE(Frustum.Contains(bCVector(0, 0, 2)));
    EXPECT_FALSE(Frustum.Contains(bCVector(0, 0, 0.5f)));
    // The point lies between near and far, but the side plane z - x gives 2 - 2.5 = -0.5.
    EXPECT_FALSE(Frustum.Contains(bCVector(2.5f, 0, 2)));

    // The plane values are not distances until normalised.
    EXPECT_FLOAT_EQ(-1.5f, Frustum.GetDistance(bCVector(0, 0, 1.5f)));
    // GetDistance gives the negated smallest plane value: below 0 inside, above 0 outside. At z =
    // 1.5 plane 0 reads 3 * 1.5 - 3 = 1.5, hence -1.5 above. Normalising divides that plane by 3,
    // so it reads 0.5 and the result becomes -0.5.
    Frustum.Normalize();
    EXPECT_NEAR(-0.5f, Frustum.GetDistance(bCVector(0, 0, 1.5f)), 1e-6f);
    EXPECT_NEAR(0.5f, Frustum.GetDistance(bCVector(0, 0, 3.5f)), 1e-6f);
    for (TSI32 i = 0; i < 6; ++i)
        EXPECT_NEAR(1.0f, Frustum.GetClippingPlane(i).GetNormal().GetMagnitude(), 1e-6f);
}

TEST(Frustum, FromBoxCornersAndCentre)
{
    bCFrustum const Frustum(kBox);
    // A box gives its planes the same roles as a matrix does: plane 0 is z >= 3, plane 3 is x <= 4
    // and plane 5 is y <= 6, which meet at (4, 6, 3).
    ExpectNear(bCVector(4, 6, 3), Frustum.GetVertex(0)); // planes 0, 3, 5
    ExpectNear(bCVector(1, 2, 8), Frustum.GetVertex(7)); // planes 1, 2, 4
    for (TSI32 i = 0; i < 8; ++i)
    {
        bCVector const vecCorner = Frustum.GetVertex(i);
        EXPECT_TRUE(kBox.Contains(vecCorner)) << i;
        // At a corner three planes read 0 and the other three are positive, so the smallest value
        // is 0.
        EXPECT_NEAR(0.0f, Frustum.GetDistance(vecCorner), 1e-6f) << i;
    }
    // Box and frustum cover the same space and each contains the other, because touching a face
    // counts as contained.
    EXPECT_TRUE(kBox.Contains(Frustum));
    EXPECT_TRUE(Frustum.Contains(kBox));
    EXPECT_FALSE(kBox.GetShrunk(0.5f).Contains(Frustum));
    // The sphere sits at the box centre. Half the diagonal is sqrt(9 + 16 + 25) / 2, about 3.54,
    // so radius 4 reaches the corners and radius 3 does not.
    EXPECT_TRUE(bCSphere(bCVector(2.5f, 4, 5.5f), 4.0f).Contains(Frustum));
    EXPECT_FALSE(bCSphere(bCVector(2.5f, 4, 5.5f), 3.0f).Contains(Frustum));
}

// A corner solves normal * point = -distance for its three planes. Zero normals make that system
// singular, and the solution then comes out as if the normals were the three axes, with finite
// numbers and no sign of failure.
TEST(Frustum, SingularPlanesGiveTheRightHandSide)
{
    bCFrustum Frustum;
    for (TSI32 i = 0; i < 6; ++i)
        Frustum.SetClippingPlane(i, bCPlane(0, 0, 0, static_cast<TSF32>(i + 1)));
    // Corner 0 takes planes 0, 3 and 5; no common point, so (-d0, -d3, -d5).
    ExpectNear(bCVector(-1, -4, -6), Frustum.GetVertex(0));
}

TEST(FrustumCull, SpheresWithNormalisedPlanes)
{
    // Comparing a plane value with a radius needs unit normals, which the box constructor
    // provides. After SetFrustum with a matrix, Normalize has to come first.
    bCFrustum const Frustum(bCBox(bCVector(0, 0, 0), bCVector(10, 10, 10)));
    struct Case
    {
        bCVector vecCenter;
        TSF32    fRadius;
        TSBool   bSurvives;
        TSBool   bContained;
    };
    // A sphere survives if its centre reads at least -radius on each plane and is contained if it
    // reads at least +radius. Centre x = 0.5 with radius 1 passes the first limit but not the
    // second. Both limits are inclusive.
    Case const arrCases[] = {
        {bCVector(5, 5, 5), 1, TSTrue, TSTrue},
        {bCVector(1, 5, 5), 1, TSTrue, TSTrue}, // touching a face from inside
        {bCVector(0.5f, 5, 5), 1, TSTrue, TSFalse},
        {bCVector(-1, 5, 5), 1, TSTrue, TSFalse}, // value exactly -radius survives
        {bCVector(-1.01f, 5, 5), 1, TSFalse, TSFalse},
        {bCVector(5, 5, kNaN), 1, TSFalse, TSFalse},
        {bCVector(5, 5, 5), kNaN, TSFalse, TSFalse},
    };
    for (Case const & c : arrCases)
    {
        bCSphere const sph(c.vecCenter, c.fRadius);
        EXPECT_EQ(c.bSurvives, Frustum.Cull(sph)) << c.vecCenter.GetX();
        EXPECT_EQ(c.bSurvives, Frustum.Intersects(sph));
        EXPECT_EQ(c.bSurvives, sph.Intersects(Frustum));
        EXPECT_EQ(c.bSurvives, sph.Cull(Frustum));
        EXPECT_EQ(c.bContained, Frustum.Contains(sph)) << c.vecCenter.GetX();
    }
}

TEST(FrustumCull, BoxesConservativelyNearCorners)
{
    bCFrustum Frustum;
    Frustum.SetFrustum(Perspective());
    struct Case
    {
        char const * pcName;
        bCBox        Box;
        TSBool       bSurvives;
        TSBool       bContained;
    };
    // A box is dropped once it lies wholly below one plane. For the box before the near plane, the
    // best corner reads 3 * 0.9 - 3 = -0.3. The box beyond the corner keeps 3 - 2.9 = 0.1 on the
    // far plane and 3.4 - 3.1 = 0.3 on the side plane, from two different corners, so neither
    // plane drops it.
    Case const arrCases[] = {
        {"inside", bCBox(bCVector(-0.5f, -0.5f, 1.5f), bCVector(0.5f, 0.5f, 2.5f)), TSTrue, TSTrue},
        {"straddling the near plane", bCBox(bCVector(-0.5f, -0.5f, 0.5f), bCVector(0.5f, 0.5f, 1.5f)), TSTrue, TSFalse},
        {"before the near plane", bCBox(bCVector(-0.5f, -0.5f, 0.1f), bCVector(0.5f, 0.5f, 0.9f)), TSFalse, TSFalse},
        {"beside", bCBox(bCVector(5, -0.5f, 1.5f), bCVector(6, 0.5f, 2.5f)), TSFalse, TSFalse},
        // Beyond the far corner edge: above the far plane's reach and beside
        // the side plane, entirely below neither, so it is kept although no
        // point of it is inside.
        {"beyond the far corner", bCBox(bCVector(3.1f, -0.1f, 2.9f), bCVector(3.6f, 0.1f, 3.4f)), TSTrue, TSFalse},
        {"NaN", bCBox(bCVector(-0.5f, kNaN, 1.5f), bCVector(0.5f, 0.5f, 2.5f)), TSFalse, TSFalse},
    };
    for (Case const & c : arrCases)
    {
        // The same question is asked from both sides, so the box's methods and the frustum's must
        // give one answer.
        EXPECT_EQ(c.bSurvives, Frustum.Cull(c.Box)) << c.pcName;
        EXPECT_EQ(c.bSurvives, Frustum.Intersects(c.Box)) << c.pcName;
        EXPECT_EQ(c.bSurvives, c.Box.Intersects(Frustum)) << c.pcName;
        EXPECT_EQ(c.bSurvives, c.Box.Cull(Frustum)) << c.pcName;
        EXPECT_EQ(c.bContained, Frustum.Contains(c.Box)) << c.pcName;
    }
    // No point of that box is inside: the conservative answer is a real
    // false positive, not a rounding matter.
    EXPECT_FALSE(Frustum.Contains(bCVector(3.1f, 0, 3.0f)));

    bCBox boxEmpty;
    // An invalidated box holds no point, so it has to be dropped from either side.
    boxEmpty.Invalidate();
    EXPECT_FALSE(Frustum.Cull(boxEmpty));
    EXPECT_FALSE(boxEmpty.Intersects(Frustum));
}

TEST(FrustumCull, TrianglesAndPointTriples)
{
    bCFrustum const Frustum(bCBox(bCVector(0, 0, 0), bCVector(1, 1, 1)));
    struct Case
    {
        char const * pcName;
        bCTriangle   Triangle;
        TSBool       bSurvives;
        TSBool       bContained;
    };
    // In "beside the edge" the three corners have x + y = 2.5 while the box reaches only 2, so
    // they are apart. Yet one corner has x = 0 and another y = 0, which satisfies the planes x <=
    // 1 and y <= 1 in turn. In the last case one NaN coordinate rejects a triangle whose other two
    // corners are inside.
    Case const arrCases[] = {
        {"inside", bCTriangle(bCVector(0.1f, 0.1f, 0.1f), bCVector(0.9f, 0.1f, 0.1f), bCVector(0.1f, 0.9f, 0.1f)),
         TSTrue, TSTrue},
        {"one corner inside", bCTriangle(bCVector(0.5f, 0.5f, 0.5f), bCVector(2, 0.5f, 0.5f), bCVector(2, 2, 0.5f)),
         TSTrue, TSFalse},
        {"all below x = 0", bCTriangle(bCVector(-1, 0, 0), bCVector(-2, 1, 0), bCVector(-0.1f, 5, 5)), TSFalse,
         TSFalse},
        // Corners outside different planes, the triangle beside the box:
        // no single plane has them all below, so it survives.
        {"beside the edge", bCTriangle(bCVector(2.5f, 0, 0.5f), bCVector(0, 2.5f, 0.5f), bCVector(1.25f, 1.25f, 0.9f)),
         TSTrue, TSFalse},
        {"NaN corner", bCTriangle(bCVector(0.5f, 0.5f, 0.5f), bCVector(0.6f, 0.5f, 0.5f), bCVector(0.5f, kNaN, 0.5f)),
         TSFalse, TSFalse},
    };
    for (Case const & c : arrCases)
    {
        EXPECT_EQ(c.bSurvives, Frustum.Cull(c.Triangle)) << c.pcName;
        EXPECT_EQ(c.bSurvives, Frustum.Intersects(c.Triangle)) << c.pcName;
        // GetVectors hands over the bare corners, so the overloads for point triples are held to
        // the same results as those for triangles.
        EXPECT_EQ(c.bSurvives, Frustum.Cull(c.Triangle.GetVectors())) << c.pcName;
        EXPECT_EQ(c.bSurvives, Frustum.Intersects(c.Triangle.GetVectors())) << c.pcName;
        EXPECT_EQ(c.bSurvives, c.Triangle.Intersects(Frustum)) << c.pcName;
        EXPECT_EQ(c.bSurvives, c.Triangle.Cull(Frustum)) << c.pcName;
        EXPECT_EQ(c.bContained, Frustum.Contains(c.Triangle)) << c.pcName;
        EXPECT_EQ(c.bContained, Frustum.Contains(c.Triangle.GetVectors())) << c.pcName;
    }
}

TEST(FrustumCull, OtherFrustumsAndPlanes)
{
    bCFrustum Frustum;
    Frustum.SetFrustum(Perspective());
    // A frustum contains itself because its corners lie on its own planes, where the value is 0.
    EXPECT_TRUE(Frustum.Cull(Frustum));
    EXPECT_TRUE(Frustum.Intersects(Frustum));
    EXPECT_TRUE(Frustum.Contains(Frustum));
    // Moved far beyond plane 1 (z <= 3).
    bCFrustum const Far = Frustum.GetTranslated(bCVector(0, 0, 100));
    EXPECT_FALSE(Frustum.Cull(Far));
    EXPECT_FALSE(Frustum.Intersects(Far));
    EXPECT_FALSE(Frustum.Contains(Far));
    // Moved by 1, it spans z = 2 to 4. It shares 2 to 3 with the original, so it is kept, but its
    // far corners lie beyond z = 3.
    bCFrustum const Near = Frustum.GetTranslated(bCVector(0, 0, 1));
    EXPECT_TRUE(Frustum.Cull(Near));
    EXPECT_FALSE(Frustum.Contains(Near));
    bCFrustum const Small(bCBox(bCVector(-0.1f, -0.1f, 1.9f), bCVector(0.1f, 0.1f, 2.1f)));
    EXPECT_TRUE(Frustum.Contains(Small));
    EXPECT_FALSE(Small.Contains(Frustum));

    struct Case
    {
        char const * pcName;
        bCPlane      Plane;
        TSBool       bCuts;
    };
    // A plane cuts when the frustum has corners on both sides of it. The plane 3 - z reads 2 at
    // the near corners and 0 at the far ones; none is negative, so merely touching the far face is
    // no cut. Turning the plane z = 2 around does not change the answer.
    Case const arrCases[] = {
        {"z = 2", bCPlane(0, 0, 1, -2), TSTrue},
        {"z = 2 facing back", bCPlane(0, 0, -1, 2), TSTrue},
        {"through the far face", bCPlane(0, 0, -1, 3), TSFalse},
        {"beyond the far face", bCPlane(0, 0, 1, -5), TSFalse},
        {"all on the positive side", bCPlane(0, 0, 1, 5), TSFalse},
        {"through the apex line x = 0", bCPlane(1, 0, 0, 0), TSTrue},
        {"NaN", bCPlane(kNaN, 0, 0, 0), TSFalse},
    };
    for (Case const & c : arrCases)
    {
        EXPECT_EQ(c.bCuts, Frustum.Cull(c.Plane)) << c.pcName;
        EXPECT_EQ(c.bCuts, Frustum.Intersects(c.Plane)) << c.pcName;
    }
}

TEST(FrustumCull, LineContainment)
{
    bCFrustum const Frustum(bCBox(bCVector(0, 0, 0), bCVector(1, 1, 1)));
    // Start plus direction ends at 0.75, inside the box; with the direction doubled it ends at
    // 1.25. The length of the direction therefore matters when the ray has no extension.
    bCVector const  vecO(0.25f, 0.25f, 0.25f), vecD(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(Frustum.Contains(bCUnitedRay(vecO, vecD, bCUnitedRay::bERayExtension_None)));
    EXPECT_FALSE(Frustum.Contains(bCUnitedRay(vecO, vecD * 2.0f, bCUnitedRay::bERayExtension_None)));
    for (auto eFlags :
         {bCUnitedRay::bERayExtension_Positive, bCUnitedRay::bERayExtension_Negative, bCUnitedRay::bERayExtension_Both})
    {
        // An extended ray has no end on at least one side and must leave a bounded frustum. It can
        // still pass through, so Cull keeps it.
        EXPECT_FALSE(Frustum.Contains(bCUnitedRay(vecO, vecD, eFlags))) << eFlags;
        EXPECT_TRUE(Frustum.Cull(bCUnitedRay(vecO, vecD, eFlags))) << eFlags;
    }
    // bCStretch takes two end points, not a start and a direction.
    EXPECT_TRUE(Frustum.Contains(bCStretch(vecO, vecO + vecD)));
    EXPECT_FALSE(Frustum.Contains(bCStretch(vecO, vecO + vecD * 2.0f)));
    EXPECT_FALSE(Frustum.Cull(bCUnitedRay(bCVector(2, 2, 2), vecD, bCUnitedRay::bERayExtension_Positive)));
    EXPECT_FALSE(Frustum.Cull(bCStretch(bCVector(2, 2, 2), bCVector(3, 2, 2))));
}

TEST(FrustumModify, TransformsCarryThePlanesWithTheMatrix)
{
    bCFrustum const Frustum(kBox);
    bCVector const  vecMove(1, -2, 5);

    // A translation matrix moves the frustum like Translate and like the box.
    bCMatrix const matMove(bCQuaternion(0, 0, 0, 1), vecMove);
    // Moving changes only the distances, by -(normal * move). Plane 2 is x - 1 for the box and
    // becomes x - 2 after moving by 1 along x.
    ExpectSameFrustum(bCFrustum(kBox + vecMove), Frustum.GetTransformed(matMove));
    ExpectSameFrustum(bCFrustum(kBox + vecMove), Frustum.GetTranslated(vecMove));
    ExpectSameFrustum(bCFrustum(kBox + vecMove), Frustum + vecMove);
    ExpectSameFrustum(bCFrustum(kBox + vecMove), Frustum * matMove);
    // Going there and back through the matrix adds rounding errors, hence the wider tolerance.
    ExpectSameFrustum(Frustum, Frustum.GetTransformed(matMove).GetInvTransformed(matMove), 1e-4f);
    ExpectSameFrustum(Frustum, (Frustum + vecMove) - vecMove);
    bCFrustum Moved(Frustum);
    Moved.Transform(matMove);
    Moved.InvTranslate(vecMove);
    ExpectSameFrustum(Frustum, Moved);
    Moved += vecMove;
    Moved -= vecMove;
    ExpectSameFrustum(Frustum, Moved);

    // A quarter turn about y: the box's corners stay on the turned frustum.
    TSF32 const        fHalf = std::sqrt(0.5f);
    // The last component is the cosine of half the angle. Sine and cosine are both sqrt(0.5) at 45
    // degrees, which makes a turn of 90 degrees.
    bCQuaternion const quatTurn(0, fHalf, 0, fHalf);
    bCMatrix const     matTurn(quatTurn, bCVector(0, 0, 0));
    bCFrustum const    Turned  = Frustum.GetTransformed(matTurn);
    bCFrustum const    Rotated = Frustum.GetRotated(quatTurn);
    ExpectSameFrustum(Turned, Rotated);
    for (TSI32 i = 0; i < 8; ++i)
    {
        bCVector const vecCorner = kBox.GetVertex(i).GetTransformed(matTurn);
        EXPECT_NEAR(0.0f, Turned.GetDistance(vecCorner), 1e-5f) << i;
    }
    ExpectSameFrustum(Frustum, Rotated.GetInvRotated(quatTurn));
    bCFrustum Spun(Frustum);
    Spun.Rotate(quatTurn);
    Spun.InvRotate(quatTurn);
    ExpectSameFrustum(Frustum, Spun);

    // The 3x3 forms: a scaling by 2 about the origin.
    bCMatrix3 matScale;
    // Scale works on what the matrix already holds, so it has to start from the identity.
    matScale.SetIdentity();
    matScale.Scale(2.0f);
    bCFrustum const Grown = Frustum.GetTransformed(matScale);
    // The grown frustum spans (2, 4, 6) to (8, 12, 16). The point can be inside only if the box's
    // corner 0 is (4, 6, 8), giving about (7.999, 11.999, 15.999). The frustum's own corner 0 is
    // (4, 6, 3), so the two numberings must not be mixed.
    EXPECT_TRUE(Grown.Contains(kBox.GetVertex(0) * 2.0f - bCVector(0.001f)));
    EXPECT_FALSE(Frustum.Contains(kBox.GetVertex(0) * 2.0f - bCVector(0.001f)));
    ExpectSameFrustum(Grown / matScale, Grown.GetInvTransformed(matScale));
    bCFrustum Shrunk(Grown);
    // The check uses the corners and not the plane values: a corner on a plane reads 0 whatever
    // the length of its normal.
    Shrunk.Transform(matScale.GetInverted());
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_NEAR(0.0f, Shrunk.GetDistance(kBox.GetVertex(i)), 1e-5f) << i;
    bCFrustum Viewed(Frustum);
    Viewed.InvTransform(matMove);
    ExpectSameFrustum(Frustum / matMove, Viewed);
    ExpectSameFrustum(Frustum * matScale, Grown);
}

TEST(FrustumModify, PlaneWiseOperations)
{
    bCFrustum const Frustum(kBox);
    bCVector const  vecInside = kBox.GetCenter();

    // Invert and Negate turn every plane around: the inside is now outside.
    for (bCFrustum const & Turned : {Frustum.GetInverted(), Frustum.GetNegated(), -Frustum})
    {
        // The turned planes do not describe the space around the box. They ask for x <= 1 and x >=
        // 4 at once, so no point at all satisfies them.
        EXPECT_FALSE(Turned.Contains(vecInside));
        for (TSI32 i = 0; i < 6; ++i)
            EXPECT_EQ(-Frustum.GetClippingPlane(i).GetDistance(), Turned.GetClippingPlane(i).GetDistance());
    }
    bCFrustum Out;
    // Out is reused from here on. Each call has to overwrite all six planes, or a result from an
    // earlier call would show up in the comparison.
    Frustum.GetInverted(Out);
    ExpectSameFrustum(-Frustum, Out);
    Frustum.GetNegated(Out);
    ExpectSameFrustum(-Frustum, Out);
    bCFrustum Twice(Frustum);
    Twice.Invert();
    Twice.Negate();
    ExpectSameFrustum(Frustum, Twice);

    // Scale: the box scaled about the origin (unit normals).
    ExpectSameFrustum(bCFrustum(kBox * 2.0f), Frustum * 2.0f);
    // Scaling multiplies the distances and keeps the normals: plane 3 goes from 4 - x to 8 - x.
    ExpectSameFrustum(bCFrustum(kBox * 2.0f), Frustum.GetScaled(2.0f));
    ExpectSameFrustum(bCFrustum(kBox / 4.0f), Frustum / 4.0f);
    ExpectSameFrustum(bCFrustum(kBox / 4.0f), Frustum.GetInvScaled(4.0f));
    Frustum.GetScaled(Out, 3.0f);
    ExpectSameFrustum(bCFrustum(kBox * 3.0f), Out);
    Frustum.GetInvScaled(Out, 2.0f);
    ExpectSameFrustum(bCFrustum(kBox / 2.0f), Out);
    bCFrustum Scaled(Frustum);
    Scaled *= 2.0f;
    Scaled /= 2.0f;
    ExpectSameFrustum(Frustum, Scaled);

    Frustum.GetTranslated(Out, bCVector(1, 1, 1));
    ExpectSameFrustum(bCFrustum(kBox + bCVector(1, 1, 1)), Out);
    Frustum.GetInvTranslated(Out, bCVector(1, 1, 1));
    ExpectSameFrustum(bCFrustum(kBox - bCVector(1, 1, 1)), Out);
    ExpectSameFrustum(bCFrustum(kBox - bCVector(1, 1, 1)), Frustum.GetInvTranslated(bCVector(1, 1, 1)));

    bCQuaternion const quatTurn(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
    Frustum.GetRotated(Out, quatTurn);
    ExpectSameFrustum(Frustum.GetRotated(quatTurn), Out);
    Frustum.GetInvRotated(Out, quatTurn);
    ExpectSameFrustum(Frustum.GetInvRotated(quatTurn), Out);

    // The rotation is the identity, so this matrix must act like adding (0, 3, 0), and its inverse
    // like subtracting it.
    bCMatrix const matMove(bCQuaternion(0, 0, 0, 1), bCVector(0, 3, 0));
    Frustum.GetTransformed(Out, matMove);
    ExpectSameFrustum(Frustum + bCVector(0, 3, 0), Out);
    Frustum.GetInvTransformed(Out, matMove);
    ExpectSameFrustum(Frustum / matMove, Out);
    bCMatrix3 matIdentity;
    matIdentity.SetIdentity();
    Frustum.GetTransformed(Out, matIdentity);
    ExpectSameFrustum(Frustum, Out);
    Frustum.GetInvTransformed(Out, matIdentity);
    ExpectSameFrustum(Frustum, Out);

    // Normalize leaves zero normals alone.
    bCFrustum Mixed(Frustum);
    Mixed.SetClippingPlane(2, bCPlane(0, 0, 0, 5));
    // The normal has length 4, and the distance is divided along with it: 8 / 4 = 2. The plane
    // stays at z = -2. Dividing the normal alone would move it.
    Mixed.SetClippingPlane(3, bCPlane(0, 0, 4, 8));
    bCFrustum const Normalised = Mixed.GetNormalized();
    ExpectPlane(bCVector(0, 0, 0), 5, Normalised.GetClippingPlane(2));
    ExpectPlane(bCVector(0, 0, 1), 2, Normalised.GetClippingPlane(3));
    ExpectPlane(Frustum.GetClippingPlane(0).GetNormal(), Frustum.GetClippingPlane(0).GetDistance(),
                Normalised.GetClippingPlane(0));

    // Copies.
    bCFrustum Copy;
    Copy.SetFrustum(Frustum);
    ExpectSameFrustum(Frustum, Copy);
    // Without the reset, the next comparison would pass on what SetFrustum left behind.
    Copy.Clear();
    Copy.CopyFrom(Frustum);
    ExpectSameFrustum(Frustum, Copy);
    bCFrustum Target;
    Frustum.CopyTo(Target);
    ExpectSameFrustum(Frustum, Target);
    bCPlane Plane;
    Frustum.GetClippingPlane(4, Plane);
    // Plane 4 is y >= 2, stored as y - 2.
    EXPECT_EQ(-2.0f, Plane.GetDistance());
    // The access method gives a reference into the frustum, so the change lands in Target itself.
    Target.AccessClippingPlane(4).SetDistance(7.0f);
    EXPECT_EQ(7.0f, Target.GetClippingPlane(4).GetDistance());
    // Setting from the box replaces the changed plane 4 as well.
    Target.SetFrustum(kBox);
    ExpectSameFrustum(Frustum, Target);
}

TEST(FrustumModify, SingularMatricesLeaveThePlanesAsTheIdentityWould)
{
    // A matrix whose determinant is 0 inverts to the identity, silently.
    bCFrustum const Frustum(kBox);
    bCMatrix3       matFlat;
    matFlat.SetIdentity();
    matFlat.AccessElement(2, 2) = 0.0f;
    // Planes are carried over with the inverse of the matrix, so a flattening matrix does not
    // flatten the frustum. A caller gets unchanged planes and has to check the determinant itself
    // to notice.
    ExpectSameFrustum(Frustum, Frustum.GetTransformed(matFlat));
    bCMatrix matFlat4            = bCMatrix::GetIdentity();
    matFlat4.AccessElement(1, 1) = 0.0f;
    ExpectSameFrustum(Frustum, Frustum.GetTransformed(matFlat4));
}

TEST(FrustumCull, InvalidSpheresAreCulled)
{
    bCFrustum const Frustum(kBox);
    bCSphere        sphEmpty;
    // An invalid sphere must not pass as a tiny one at some position: both the frustum and the box
    // reject it.
    sphEmpty.Invalidate();
    EXPECT_FALSE(Frustum.Cull(sphEmpty));
    EXPECT_FALSE(Frustum.Contains(sphEmpty));
    EXPECT_FALSE(kBox.Intersects(sphEmpty));
}

TEST(FrustumStream, NinetySixBytesLastPlaneFirst)
{
    bCFrustum Frustum;
    Frustum.SetFrustum(Perspective());
    // The distance was 0 already, so the plane stays where it is. Negative zero equals zero in a
    // normal comparison, and only the bit checks below can tell whether the sign survived.
    Frustum.AccessClippingPlane(5).SetDistance(-0.0f);
    bCMemoryStream stream;
    // The arrows run opposite to iostreams: >> writes the frustum to the stream, << reads it back.
    // Six planes of four 4-byte floats make 96 bytes.
    Frustum >> stream;
    ASSERT_EQ(96, stream.GetSize());

    stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 arrBytes[96];
    ASSERT_EQ(96u, stream.Read(arrBytes, 96));
    for (TSI32 iSlot = 0; iSlot < 6; ++iSlot)
    {
        // Slot 0 holds plane 5 and slot 5 holds plane 0. Within a slot come the normal's x, y, z
        // and then the distance, low byte first. Byte 39 is 16 * 2 + 4 * 1 + 3, the top byte of
        // the y normal of plane 3.
        bCPlane const & Plane          = Frustum.GetClippingPlane(5 - iSlot);
        TSF32 const     arrExpected[4] = {Plane.GetNormal().GetX(), Plane.GetNormal().GetY(), Plane.GetNormal().GetZ(),
                                          Plane.GetDistance()};
        for (TSI32 i = 0; i < 4; ++i)
            for (TSI32 b = 0; b < 4; ++b)
                EXPECT_EQ(static_cast<TSU8>(std::bit_cast<TSU32>(arrExpected[i]) >> (8 * b)),
                          arrBytes[16 * iSlot + 4 * i + b])
                    << "slot " << iSlot << " float " << i;
    }

    stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCFrustum Read;
    // Starting from the clip cube shows that the values compared below came from the stream.
    Read.Clear();
    Read << stream;
    EXPECT_FALSE(stream.IsFailed());
    for (TSI32 i = 0; i < 6; ++i)
        for (TSI32 k = 0; k < 3; ++k)
            EXPECT_EQ(std::bit_cast<TSU32>(Frustum.GetClippingPlane(i).GetNormal()[k]),
                      std::bit_cast<TSU32>(Read.GetClippingPlane(i).GetNormal()[k]));
    EXPECT_EQ(std::bit_cast<TSU32>(-0.0f), std::bit_cast<TSU32>(Read.GetClippingPlane(5).GetDistance()));

    // A short stream leaves the frustum as it was.
    bCMemoryStream streamShort;
    // Only the last byte is missing, which belongs to the distance of plane 0, the last value in
    // the stream. Five planes could be read in full, so this catches a reader that stores planes
    // before it knows that all of them arrived.
    streamShort.Write(arrBytes, 95);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCFrustum Kept;
    Kept.Clear();
    Kept << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    bCFrustum Cleared;
    Cleared.Clear();
    // Tolerance 0 because the planes must be untouched, not just close.
    ExpectSameFrustum(Cleared, Kept, 0.0f);
}
