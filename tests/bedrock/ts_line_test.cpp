// The infinite line and the segment as values, and the closest distance of a
// segment to a segment or a ray.

#include "bedrock/math/ts_line.h"

#include <bit>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_ray.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // Builds a rotation about X combined with unequal scales and a shift. The scales 0.5, 2 and 3
    // are all non-zero, so the matrix has an inverse and the round trips through InvTransform and
    // operator/ can succeed.
    bCMatrix GeneralAffine()
    {
        bCMatrix matRotation;
        matRotation.SetToRotationAxisX(-0.4f);
        bCMatrix matScale;
        matScale.SetToScaling(bCVector(0.5f, 2, 3));
        bCMatrix matResult;
        matResult.SetToProduct(matRotation, matScale);
        // Set after SetToProduct, which fills matResult. Row 3 holds the translation, so points
        // and directions come out different under this matrix.
        matResult.AccessElement(3, 1) = 7.0f;
        return matResult;
    }

    // Spells out each float's bit pattern with the lowest byte first. Shifting the integer keeps
    // the result independent of the host's byte order: 1.0f is 0x3F800000 and gives 00 00 80 3F.
    std::vector<TSU8> FloatBytes(std::vector<TSF32> const & a_arrValues)
    {
        std::vector<TSU8> arrBytes;
        for (TSF32 const fValue : a_arrValues)
            for (TSI32 b = 0; b < 4; ++b)
                arrBytes.push_back(static_cast<TSU8>(std::bit_cast<TSU32>(fValue) >> (8 * b)));
        return arrBytes;
    }

    // Here value >> stream writes and value << stream reads. The size is taken first, then the
    // position goes back to 0, because writing leaves it behind the last byte and a read from
    // there would find nothing.
    template <typename T> std::vector<TSU8> Written(T const & a_Value)
    {
        bCMemoryStream stream;
        a_Value >> stream;
        std::vector<TSU8> arrBytes(static_cast<size_t>(stream.GetSize()));
        stream.SetPosition(0, bEStreamSeekMode_Begin);
        stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }
} // namespace

TEST(Stretch, DirectionAndInvert)
{
    bCStretch const str(bCVector(1, 1, 1), bCVector(4, 5, 1));
    // End minus start, not normalised: (4, 5, 1) - (1, 1, 1) = (3, 4, 0), which has length 5.
    EXPECT_EQ(bCVector(3, 4, 0), str.GetDirection());

    // A reflection through the origin, not a reversal.
    bCStretch const strTurned = -bCStretch(bCVector(1, 0, 0), bCVector(2, 0, 0));
    // Each point is negated in its own place. A reversal would instead have given the start (2, 0,
    // 0) and the end (1, 0, 0).
    EXPECT_EQ(bCVector(-1, 0, 0), strTurned.GetStart());
    EXPECT_EQ(bCVector(-2, 0, 0), strTurned.GetEnd());
}

TEST(Stretch, ModifiersApplyToBothPoints)
{
    bCStretch const str(bCVector(1, 2, 3), bCVector(4, 5, 6));
    bCStretch const strOther(bCVector(1, 1, 1), bCVector(2, 2, 2));
    struct Case
    {
        char const * pName;
        bCStretch    strResult;
        bCVector     vecStart, vecEnd;
    };
    // A segment operand is combined start with start and end with end, so sub gives (1, 2, 3) -
    // (1, 1, 1) = (0, 1, 2) for the start. A vector or scalar operand acts on both points alike.
    Case const arrCases[] = {
        {"add", str + strOther, {2, 3, 4}, {6, 7, 8}},
        {"sub", str - strOther, {0, 1, 2}, {2, 3, 4}},
        {"scale", str * 2.0f, {2, 4, 6}, {8, 10, 12}},
        {"invscale", str / 2.0f, {0.5f, 1, 1.5f}, {2, 2.5f, 3}},
        {"translate", str + bCVector(0, 0, 1), {1, 2, 4}, {4, 5, 7}},
        {"invtranslate", str - bCVector(0, 0, 1), {1, 2, 2}, {4, 5, 5}},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.pName);
        ExpectNear(c.vecStart, c.strResult.GetStart());
        ExpectNear(c.vecEnd, c.strResult.GetEnd());
    }
}

TEST(Stretch, TransformsTakeBothPointsAsPoints)
{
    bCMatrix const  matGeneral = GeneralAffine();
    bCStretch const str(bCVector(1, 2, 3), bCVector(-1, 0, 4));
    bCStretch const strMoved = str * matGeneral;
    // The point transform of bCVector serves as the reference, so both ends must pick up the
    // translation; treating either as a direction would lose the 7 in y.
    ExpectNear(str.GetStart().GetTransformed(matGeneral), strMoved.GetStart());
    ExpectNear(str.GetEnd().GetTransformed(matGeneral), strMoved.GetEnd());
    // Operator/ applies the inverse. Going there and back accumulates rounding, hence the wider
    // tolerance of 1e-4.
    bCStretch const strBack = strMoved / matGeneral;
    ExpectNear(str.GetStart(), strBack.GetStart(), 1e-4f);
    ExpectNear(str.GetEnd(), strBack.GetEnd(), 1e-4f);

    bCMatrix3 const matLinear = matGeneral.GetRotation3();
    // Transform and InvTransform change the segment in place, so they run on a copy and str stays
    // available as the reference. The 3x3 form carries no translation.
    bCStretch       str3      = str;
    str3.Transform(matLinear);
    ExpectNear(str.GetEnd().GetTransformed(matLinear), str3.GetEnd());
    str3.InvTransform(matLinear);
    ExpectNear(str.GetEnd(), str3.GetEnd(), 1e-4f);
}

TEST(Stretch, SquareDistanceBetweenSegments)
{
    struct Case
    {
        // fS is the fraction along strA, the segment the call is made on, and fT the fraction
        // along strB, the argument. fDistance is squared: parallel segments 2 apart expect 4.
        bCStretch strA, strB;
        TSF32     fDistance, fS, fT;
    };
    // In the clamped row the nearest points are (1, 0, 0) and (2, -1, 0), so the result is 1 + 1 =
    // 2 with s = 1 and t = 0. In the parallel row many pairs are equally close, and the expected
    // answer is fixed at the middle of both.
    Case const arrCases[] = {
        // Crossing at right angles, the other segment starting above.
        {{{0, 0, 0}, {2, 0, 0}}, {{1, 1, 0}, {1, 3, 0}}, 1, 0.5f, 0},
        // Parallel: the middle of this one.
        {{{0, 0, 0}, {1, 0, 0}}, {{0, 2, 0}, {1, 2, 0}}, 4, 0.5f, 0.5f},
        // Skew lines crossing within both segments.
        {{{-1, 0, 0}, {1, 0, 0}}, {{0, -1, 2}, {0, 1, 2}}, 4, 0.5f, 0.5f},
        // The other's far end decides and s is clamped.
        {{{0, 0, 0}, {1, 0, 0}}, {{2, -1, 0}, {5, -1, 0}}, 2, 1, 0},
        // Touching at an end point.
        {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 4, 0}}, 0, 1, 0},
    };
    for (Case const & c : arrCases)
    {
        // -9 lies outside the range 0 to 1, so an output that the call fails to write shows up as
        // a wrong parameter.
        TSF32 fS = -9, fT = -9;
        EXPECT_NEAR(c.fDistance, c.strA.GetSquareDistance(c.strB, fS, fT), 1e-5f);
        EXPECT_NEAR(c.fS, fS, 1e-5f);
        EXPECT_NEAR(c.fT, fT, 1e-5f);
        // The form without outputs must give the same distance as the one that reports s and t.
        EXPECT_NEAR(c.fDistance, c.strA.GetSquareDistance(c.strB), 1e-5f);
    }
}

TEST(Stretch, SquareDistanceToARay)
{
    bCStretch const str(bCVector(0, 0, 0), bCVector(1, 0, 0));
    // Both arguments are points: the origin and a second point the ray passes through. From (1, 0,
    // 0) to the origin (3, 1, 0) the squared distance is 4 + 1 = 5.
    bCRay           ray(bCVector(3, 1, 0), bCVector(4, 1, 0));
    TSF32           fS = -9, fT = -9;
    // The ray starts beyond the segment: t clamps to its origin, s to the end.
    EXPECT_NEAR(5.0f, str.GetSquareDistance(ray, fS, fT), 1e-5f);
    EXPECT_NEAR(1.0f, fS, 1e-5f);
    EXPECT_NEAR(0.0f, fT, 1e-5f);

    // A ray is not clamped at the far side.
    ray.SetRay(bCVector(0.5f, -10, 2), bCVector(0.5f, 0, 2));
    EXPECT_NEAR(4.0f, str.GetSquareDistance(ray, fS, fT), 1e-5f);
    EXPECT_NEAR(0.5f, fS, 1e-5f);
    // t is a distance along the ray, not a fraction between its two defining points: from y = -10
    // to y = 0 it is 10, where a fraction would be 1.
    EXPECT_NEAR(10.0f, fT, 1e-4f);
    EXPECT_NEAR(4.0f, str.GetSquareDistance(ray), 1e-5f);
}

TEST(Stretch, DegenerateSegmentsStayFinite)
{
    // A zero-length segment has a zero squared length, which a closest-point solution would
    // otherwise divide by. The point (1, 1, 0) lies 1 above x = 1 on the other segment, a quarter
    // of its length of 4.
    bCStretch const strPoint(bCVector(1, 1, 0), bCVector(1, 1, 0));
    bCStretch const strLine(bCVector(0, 0, 0), bCVector(4, 0, 0));
    TSF32           fS = -9, fT = -9;
    EXPECT_NEAR(1.0f, strLine.GetSquareDistance(strPoint, fS, fT), 1e-5f);
    EXPECT_NEAR(0.25f, fS, 1e-5f);
    EXPECT_EQ(0.0f, fT);
    // This one of zero length: s falls back to 0.5.
    EXPECT_NEAR(1.0f, strPoint.GetSquareDistance(strLine, fS, fT), 1e-5f);
    EXPECT_EQ(0.5f, fS);
    EXPECT_NEAR(0.25f, fT, 1e-5f);
    // With both lengths zero no direction is left to solve with, and the result is just the
    // squared distance of the two points.
    EXPECT_EQ(0.0f, strPoint.GetSquareDistance(strPoint, fS, fT));
}

TEST(Line, TransformMovesTheOriginNotTheDirection)
{
    // The second argument is a direction, not a second point. Its length of 2 must survive the
    // transforms, since the line does not normalise it.
    bCLine const line(bCVector(1, 2, 3), bCVector(0, 0, 2));
    bCMatrix     matMove;
    matMove.SetToTranslation(bCVector(0, 5, 0));
    bCLine const lineMoved = line * matMove;
    EXPECT_EQ(bCVector(1, 7, 3), lineMoved.GetOrigin());
    EXPECT_EQ(bCVector(0, 0, 2), lineMoved.GetDirection());
    bCLine const lineBack = lineMoved / matMove;
    EXPECT_EQ(line.GetOrigin(), lineBack.GetOrigin());
    EXPECT_EQ(line.GetDirection(), lineBack.GetDirection());

    bCMatrix const matGeneral  = GeneralAffine();
    bCLine         lineGeneral = line;
    // The origin is checked against the point transform and the direction against the direction
    // transform, the latter leaving out the shift of 7 in y.
    lineGeneral.Transform(matGeneral);
    ExpectNear(line.GetOrigin().GetTransformed(matGeneral), lineGeneral.GetOrigin());
    ExpectNear(line.GetDirection().GetTransformedDirection(matGeneral), lineGeneral.GetDirection());
    lineGeneral.InvTransform(matGeneral);
    ExpectNear(line.GetOrigin(), lineGeneral.GetOrigin(), 1e-4f);
    ExpectNear(line.GetDirection(), lineGeneral.GetDirection(), 1e-4f);

    bCMatrix3 const matLinear = matGeneral.GetRotation3();
    bCLine const    line3     = (line * matLinear) / matLinear;
    ExpectNear(line.GetDirection(), line3.GetDirection(), 1e-4f);
    // Adding or subtracting a vector shifts the origin only.
    EXPECT_EQ(bCVector(2, 2, 3), (line + bCVector(1, 0, 0)).GetOrigin());
    EXPECT_EQ(bCVector(0, 2, 3), (line - bCVector(1, 0, 0)).GetOrigin());
}

TEST(LineAndStretch, StreamFormsAreSixFloats)
{
    bCStretch const str(bCVector(1, 2, 3), bCVector(4, 5, 6));
    // Start before end, and x, y, z within each: 24 bytes with no header or padding.
    EXPECT_EQ(FloatBytes({1, 2, 3, 4, 5, 6}), Written(str));
    bCLine const line(bCVector(-1, 0, 1), bCVector(0, 0, 9));
    EXPECT_EQ(FloatBytes({-1, 0, 1, 0, 0, 9}), Written(line));

    std::vector<TSU8> const arrBytes = Written(str);
    bCMemoryStream          stream;
    stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCStretch strRead;
    // Cleared first, so that the values compared below must have come from the stream.
    strRead.Clear();
    strRead << stream;
    EXPECT_FALSE(stream.IsFailed());
    EXPECT_EQ(str.GetStart(), strRead.GetStart());
    EXPECT_EQ(str.GetEnd(), strRead.GetEnd());

    bCMemoryStream streamShort;
    // One byte short of 24. The first three floats are complete, yet the origin must keep its old
    // value too: a read either fills the whole line or changes nothing.
    streamShort.Write(arrBytes.data(), 23);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCLine lineShort(bCVector(7, 7, 7), bCVector(8, 8, 8));
    lineShort << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    EXPECT_EQ(bCVector(7, 7, 7), lineShort.GetOrigin());
    EXPECT_EQ(bCVector(8, 8, 8), lineShort.GetDirection());
}
