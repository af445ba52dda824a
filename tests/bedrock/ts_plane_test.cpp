// The oriented plane: construction, classification, modifiers, transforms
// and stream form.

#include "bedrock/math/ts_plane.h"

#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // The plane y = 5 that several tests start from. The distance term is -(normal · point) = -(1
    // * 5) = -5, so points above the plane classify as positive.
    bCPlane PlaneY5()
    {
        return bCPlane(bCVector(0, 1, 0), bCVector(0, 5, 0));
    }

    // Normal and distance are checked against the same absolute tolerance; passing 0 demands exact
    // values, as the stream test does.
    void ExpectPlane(bCVector const & a_vecNormal, TSF32 a_fDistance, bCPlane const & a_Plane, TSF32 a_fTol = 1e-5f)
    {
        ExpectNear(a_vecNormal, a_Plane.GetNormal(), a_fTol);
        EXPECT_NEAR(a_fDistance, a_Plane.GetDistance(), a_fTol);
    }
} // namespace

TEST(Plane, NormalAndPointAndClassification)
{
    bCPlane const pln = PlaneY5();
    EXPECT_EQ(-5.0f, pln.GetDistance());
    // ClassifyPoint yields normal · point + distance, here 7 - 5 = 2. These small whole numbers
    // are exact in float, so the comparison needs no tolerance.
    EXPECT_EQ(2.0f, pln.ClassifyPoint(bCVector(0, 7, 0)));
    EXPECT_EQ(-2.0f, pln.ClassifyPoint(bCVector(3, 3, -4)));
    EXPECT_EQ(0.0f, pln.ClassifyPoint(bCVector(9, 5, 9)));
    EXPECT_EQ(2.0f, pln.ClassifyVector(bCVector(0, 2, 0))); // D ignored
    EXPECT_EQ(bCPlane(1, 2, 3, 4).GetNormal(), bCVector(1, 2, 3));
}

TEST(Plane, ThroughThreePointsNormalIsNotRenormalised)
{
    struct Case
    {
        bCVector vecP0, vecP1, vecP2;
        bCVector vecNormal;
        TSF32    fDistance;
    };
    TSF32 const fHalfRoot2 = std::sqrt(0.5f);
    // Both edges leaving the first point are brought to unit length before the cross product, but
    // the product itself is not. In the second row (1, 0, 0) x (r, r, 0) gives (0, 0, r) with r =
    // sqrt(0.5), a normal shorter than 1.
    Case const  arrCases[] = {
         {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0},
         {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 0, fHalfRoot2}, 0}, // sine of 45 degrees
         {{0, 3, 0}, {5, 3, 0}, {0, 3, -7}, {0, 1, 0}, -3},        // edge lengths do not matter
         {{1, 1, 1}, {1, 2, 1}, {1, 1, 2}, {1, 0, 0}, -1},
    };
    for (Case const & c : arrCases)
    {
        bCPlane const pln(c.vecP0, c.vecP1, c.vecP2);
        ExpectPlane(c.vecNormal, c.fDistance, pln);
        // A shorter normal scales the classification of other points but not the zero, so the
        // three defining points must still lie on the plane.
        for (bCVector const & vecPoint : {c.vecP0, c.vecP1, c.vecP2})
            EXPECT_NEAR(0.0f, pln.ClassifyPoint(vecPoint), 1e-5f);
    }
}

TEST(Plane, InvertAndNegateSwapTheSides)
{
    bCPlane const pln = PlaneY5();
    for (bCPlane const & plnTurned : {pln.GetInverted(), pln.GetNegated(), -pln})
    {
        // Both terms change sign together: (0, 1, 0) with -5 becomes (0, -1, 0) with 5. It is the
        // same set of points, and (1, 8, 2) goes from 3 to -3.
        ExpectPlane(bCVector(0, -1, 0), 5.0f, plnTurned);
        EXPECT_EQ(-pln.ClassifyPoint(bCVector(1, 8, 2)), plnTurned.ClassifyPoint(bCVector(1, 8, 2)));
    }
    bCPlane plnInPlace = pln;
    // Each of the two calls flips the plane once, so together they must restore the normal.
    plnInPlace.Negate();
    plnInPlace.Invert();
    EXPECT_EQ(pln.GetNormal(), plnInPlace.GetNormal());
}

TEST(Plane, MovingAndScaling)
{
    bCPlane const pln = PlaneY5();
    // Moving by v subtracts normal · v from the distance: -5 - 3 = -8, the plane y = 8.
    ExpectPlane(bCVector(0, 1, 0), -8.0f, pln + bCVector(0, 3, 0));
    ExpectPlane(bCVector(0, 1, 0), -2.0f, pln - bCVector(0, 3, 0));
    ExpectPlane(bCVector(0, 1, 0), -5.0f, pln.GetTranslated(bCVector(7, 0, -7))); // along the plane
    // A factor scales the distance and leaves the normal at unit length, so y = 5 becomes y = 10.
    ExpectPlane(bCVector(0, 1, 0), -10.0f, pln * 2.0f);
    ExpectPlane(bCVector(0, 1, 0), -2.5f, pln / 2.0f);
    bCPlane plnInPlace = pln;
    // The distance runs through -6, -12, -10 and -2.5, so a step applied in another order would
    // show in the result.
    plnInPlace += bCVector(0, 1, 0);
    plnInPlace *= 2.0f;
    plnInPlace -= bCVector(0, 2, 0);
    plnInPlace /= 4.0f;
    ExpectPlane(bCVector(0, 1, 0), -2.5f, plnInPlace);
}

TEST(Plane, NormalizeScalesBothTerms)
{
    // The normal (0, 3, 4) has length 5, and the distance is divided by it as well: 10 / 5 = 2.
    bCPlane const pln = bCPlane(0, 3, 4, 10).GetNormalized();
    ExpectPlane(bCVector(0, 0.6f, 0.8f), 2.0f, pln);
    bCPlane plnZero(0, 0, 0, 1);
    plnZero.Normalize(); // unguarded, but no crash
    EXPECT_FALSE(std::isfinite(plnZero.GetDistance()));
}

TEST(Plane, RotationTurnsTheNormalOnly)
{
    bCMatrix3 matRotation;
    matRotation.SetToRotationAxisZ(mathcheck::kPi / 2.0f);
    bCQuaternion const quatRotation(matRotation);
    bCPlane const      plnTurned = PlaneY5().GetRotated(quatRotation);
    // A rotation about the origin keeps the plane's distance from the origin, so -5 stays while
    // the normal follows the matrix. The quaternion is built from that same matrix, which makes
    // the two results comparable.
    ExpectPlane(bCVector(0, 1, 0).GetTransformed(matRotation), -5.0f, plnTurned);
    ExpectPlane(bCVector(0, 1, 0), -5.0f, plnTurned.GetInvRotated(quatRotation));
}

TEST(Plane, TransformKeepsTransformedPointsOnThePlane)
{
    // An invertible affine matrix with rotation, uneven scale and translation.
    bCMatrix matRotation;
    matRotation.SetToRotationAxisX(0.3f);
    bCMatrix matScale;
    matScale.SetToScaling(bCVector(2, 0.5f, 3));
    bCMatrix matTransform;
    matTransform.SetToProduct(matRotation, matScale);
    // Row 3 holds the translation, so it is set after the product has filled the matrix.
    matTransform.AccessElement(3, 0) = 4.0f;
    matTransform.AccessElement(3, 1) = -1.0f;
    matTransform.AccessElement(3, 2) = 2.0f;

    bCVector const arrPoints[3] = {{1, 2, 3}, {-2, 0.5f, 1}, {4, -1, 0}};
    bCPlane const  pln(arrPoints[0], arrPoints[1], arrPoints[2]);
    bCPlane const  plnMoved = pln * matTransform;
    for (bCVector const & vecPoint : arrPoints)
        EXPECT_NEAR(0.0f, plnMoved.ClassifyPoint(vecPoint.GetTransformed(matTransform)), 1e-4f);
    // The side of an off-plane point is kept.
    bCVector const vecAbove = arrPoints[0] + pln.GetNormal();
    // The point lies on the side the normal points to, since normal · normal is positive whatever
    // the normal's length.
    EXPECT_GT(plnMoved.ClassifyPoint(vecAbove.GetTransformed(matTransform)), 0.0f);

    bCMatrix3 const matLinear = matTransform.GetRotation3();
    // The plane passes through the origin and the 3x3 matrix has no translation, so the
    // transformed points must classify as zero again.
    bCPlane const   plnThrough(bCVector(0, 0, 0), bCVector(1, 2, 0), bCVector(0, 1, 1));
    bCPlane         plnLinear = plnThrough;
    plnLinear.Transform(matLinear);
    EXPECT_NEAR(0.0f, plnLinear.ClassifyPoint(bCVector(1, 2, 0).GetTransformed(matLinear)), 1e-4f);
    EXPECT_NEAR(0.0f, plnLinear.ClassifyPoint(bCVector(0, 1, 1).GetTransformed(matLinear)), 1e-4f);
}

TEST(Plane, TransformByTranslationMatchesTranslate)
{
    bCMatrix matMove;
    matMove.SetToTranslation(bCVector(0, 3, 0));
    ExpectPlane(bCVector(0, 1, 0), -8.0f, PlaneY5().GetTransformed(matMove));
    // The inverse-transpose form is not the same move.
    bCPlane const plnInv = PlaneY5() / matMove;
    EXPECT_NE(-8.0f, plnInv.GetDistance());
    // Dividing by the matrix moves the plane the opposite way: -5 + 3 = -2.
    ExpectPlane(bCVector(0, 1, 0), -2.0f, plnInv);
    // InvTransform by the inverse matrix is Transform.
    ExpectPlane(bCVector(0, 1, 0), -8.0f, PlaneY5().GetInvTransformed(matMove.GetInverted()));
}

TEST(Plane, StreamFormIsNormalThenDistance)
{
    bCPlane const  pln(1, 2, 3, 4);
    bCMemoryStream stream;
    pln >> stream;
    ASSERT_EQ(16, stream.GetSize());
    // Writing leaves the position behind the last byte, so the stream is rewound before it is
    // read.
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 arrBytes[16];
    ASSERT_EQ(16u, stream.Read(arrBytes, 16));
    // Component i holds the value i + 1, and the shift picks its byte b, lowest first: 1.0f is
    // 0x3F800000 and must appear as 00 00 80 3F.
    for (TSI32 i = 0; i < 4; ++i)
        for (TSI32 b = 0; b < 4; ++b)
            EXPECT_EQ(static_cast<TSU8>(std::bit_cast<TSU32>(static_cast<TSF32>(i + 1)) >> (8 * b)),
                      arrBytes[4 * i + b]);

    stream.SetPosition(0, bEStreamSeekMode_Begin);
    // Nines differ from all four stored values, so a component that was not read would stand out.
    bCPlane plnRead(9, 9, 9, 9);
    plnRead << stream;
    EXPECT_FALSE(stream.IsFailed());
    ExpectPlane(bCVector(1, 2, 3), 4.0f, plnRead, 0.0f);

    bCMemoryStream streamShort;
    // Twelve bytes hold the normal but not the distance. The read must be all or nothing: even the
    // three components that were available may not reach the plane.
    streamShort.Write(arrBytes, 12);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCPlane plnShort(9, 9, 9, 9);
    plnShort << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    ExpectPlane(bCVector(9, 9, 9), 9.0f, plnShort, 0.0f);
}
