// The axis-aligned box as a value: empty state, merging, clipping, measures,
// modifiers, transformation and stream form.

#include "bedrock/math/ts_box.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // Every ordered comparison with a NaN is false and NaN is not even equal to itself, which is
    // what the NaN cases below rely on.
    TSF32 const kNaN = std::numeric_limits<TSF32>::quiet_NaN();

    // Goes through Invalidate because a default-constructed box is not shown to be empty anywhere
    // in these tests. The result holds g_fPosInfinity in Min and g_fNegInfinity in Max.
    bCBox Invalid()
    {
        bCBox boxResult;
        boxResult.Invalidate();
        return boxResult;
    }

    // The edges are 2 long, not 1. The box is centred on the origin, so a rotation leaves its
    // centre in place and changes just its extent.
    bCBox Unit()
    {
        return bCBox(bCVector(-1, -1, -1), bCVector(1, 1, 1));
    }

    // For results that went through rounding. Where a result must match bit for bit, the tests use
    // EXPECT_EQ on the box or its corners instead.
    void ExpectBox(bCVector const & a_vecMin, bCVector const & a_vecMax, bCBox const & a_Box, TSF32 a_fTol = 1e-5f)
    {
        ExpectNear(a_vecMin, a_Box.GetMin(), a_fTol);
        ExpectNear(a_vecMax, a_Box.GetMax(), a_fTol);
    }
} // namespace

TEST(Box, InvalidBoxIsTheIdentityOfMerging)
{
    // Min starts above and Max below ordinary coordinates, so the first merged point becomes both
    // corners without a special case for the caller.
    bCBox box = Invalid();
    EXPECT_FALSE(box.IsValid());
    EXPECT_EQ(bCVector(g_fPosInfinity), box.GetMin());
    EXPECT_EQ(bCVector(g_fNegInfinity), box.GetMax());

    box.Merge(bCVector(1, 2, 3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(bCVector(1, 2, 3), box.GetMin());
    EXPECT_EQ(bCVector(1, 2, 3), box.GetMax());

    // Each axis is widened by itself: x extends down to -1, y up to 5 and z down to 0, while the
    // other three coordinates stay.
    box |= bCVector(-1, 5, 0);
    ExpectBox(bCVector(-1, 2, 0), bCVector(1, 5, 3), box);

    // Merging an invalid box changes nothing; merging into one copies.
    bCBox const boxBefore = box;
    box.Merge(Invalid());
    EXPECT_EQ(boxBefore, box);
    EXPECT_EQ(boxBefore, Invalid().GetMerged(boxBefore));
    EXPECT_EQ(boxBefore, Invalid() | boxBefore);
}

TEST(Box, MergingIgnoresNaNCoordinates)
{
    bCBox box = Unit();
    // NaN is skipped per coordinate, not per point: the 5 in y still raises Max.y although x and z
    // are NaN.
    box.Merge(bCVector(kNaN, 5.0f, kNaN));
    ExpectBox(bCVector(-1, -1, -1), bCVector(1, 5, 1), box);

    // The two usable numbers are Min.y = -3 and Max.z = 4. They alone change the box, and the four
    // NaN coordinates leave the earlier limits standing.
    bCBox boxNaN(bCVector(kNaN, -3, kNaN), bCVector(kNaN, kNaN, 4));
    box.Merge(boxNaN);
    ExpectBox(bCVector(-1, -3, -1), bCVector(1, 5, 4), box);
    EXPECT_TRUE(box.IsValid());
}

// IsValid compares with the sentinel values and does not ask whether Min is below Max. One
// sentinel in its own corner is enough to make the box invalid. The floating-point infinity in the
// last case leaves the box valid, so g_fPosInfinity is a different value and std::isinf could not
// replace the check.
TEST(Box, ValidityLooksForTheSentinelsExactly)
{
    struct Case
    {
        // 0 to 2 address x, y and z of Min, 3 to 5 those of Max.
        TSI32  iCoordinate;
        TSF32  fValue;
        TSBool bValid;
    };
    Case const arrCases[] = {
        {0, g_fPosInfinity, TSFalse}, // Min.x alone
        {2, g_fPosInfinity, TSFalse},
        {4, g_fNegInfinity, TSFalse}, // Max.y alone
        {3, g_fPosInfinity, TSTrue},  // the other sentinel in the other corner is ordinary
        {1, g_fNegInfinity, TSTrue},
        {0, 5.0f, TSTrue}, // Min > Max but no sentinel: valid
        {0, std::numeric_limits<TSF32>::infinity(), TSTrue},
    };
    for (Case const & c : arrCases)
    {
        // A fresh box for each case, so that exactly one coordinate differs from an ordinary valid
        // box.
        bCBox box = Unit();
        box.SetCoordinate(c.iCoordinate, c.fValue);
        EXPECT_EQ(c.bValid, box.IsValid()) << "coordinate " << c.iCoordinate << " = " << c.fValue;
    }
}

TEST(Box, CoordinatesAreIndexedMinThenMax)
{
    bCBox box(bCVector(0, 1, 2), bCVector(3, 4, 5));
    for (TSI32 i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<TSF32>(i), box.GetCoordinate(i));
    // The accessor hands out a reference into the box. Index 4 is 3 + 1, the y of Max, so the
    // write must show up through GetMax.
    box.AccessCoordinate(4) = 9.0f;
    EXPECT_EQ(9.0f, box.GetMax().GetY());
}

TEST(Box, NormalizeSwapsOnlyTheOffendingAxes)
{
    // x (5 > 1) and z (3 > -3) are the wrong way round, y (0 < 2) is not. Such a box still counts
    // as valid, because validity and normalization are separate questions.
    bCBox box(bCVector(5, 0, 3), bCVector(1, 2, -3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_FALSE(box.IsNormalized());
    bCBox const boxNormal = box.GetNormalized();
    EXPECT_EQ(bCBox(bCVector(5, 0, 3), bCVector(1, 2, -3)), box); // copy form leaves it
    ExpectBox(bCVector(1, 0, -3), bCVector(5, 2, 3), boxNormal);
    box.Normalize();
    EXPECT_EQ(boxNormal, box);
    EXPECT_TRUE(box.IsNormalized());
}

TEST(Box, EqualityIsExactAndNaNIsUnequal)
{
    bCBox const box = Unit();
    EXPECT_TRUE(box == Unit());
    bCBox boxOther                 = Unit();
    // The next float above 1, the smallest possible difference. Any tolerance in operator== would
    // hide it.
    boxOther.AccessMax().AccessZ() = std::nextafter(1.0f, 2.0f);
    EXPECT_TRUE(box != boxOther);
    bCBox boxNaN = Unit();
    boxNaN.SetCoordinate(1, kNaN);
    // A box with a NaN coordinate differs even from itself, so comparing a box with its own copy
    // is no test for an unchanged box once NaN can occur.
    EXPECT_FALSE(boxNaN == boxNaN);
    EXPECT_TRUE(boxNaN != boxNaN);
}

TEST(Box, IntersectClipsOrInvalidates)
{
    // Clipping takes the larger Min and the smaller Max on each axis. For the overlap below, Min
    // is (max(0,1), max(0,-1), max(0,1)) = (1, 0, 1) and Max stays (2, 2, 2).
    bCBox const boxA(bCVector(0, 0, 0), bCVector(2, 2, 2));

    // Overlap.
    ExpectBox(bCVector(1, 0, 1), bCVector(2, 2, 2), boxA & bCBox(bCVector(1, -1, 1), bCVector(3, 3, 3)));
    // Touching on a face: zero thickness on x.
    bCBox const boxFace = boxA.GetIntersected(bCBox(bCVector(2, 0, 0), bCVector(4, 2, 2)));
    EXPECT_TRUE(boxFace.IsValid());
    // x runs from 2 to 2. Touching counts as meeting, so the result is a flat but valid box.
    EXPECT_EQ(0.0f, boxFace.GetWidth());
    // Disjoint, and a NaN corner: the invalid box.
    bCBox boxApart = boxA;
    boxApart &= bCBox(bCVector(3, 0, 0), bCVector(4, 2, 2));
    // Plain clipping would leave Min.x = 3 above Max.x = 2, which IsValid accepts. The result
    // therefore has to be replaced by the full invalid box, and callers can rely on IsValid to see
    // that nothing was left.
    EXPECT_EQ(Invalid(), boxApart);
    bCBox boxNaN = boxA;
    // Unlike Merge, which skips NaN coordinates, Intersect gives up the whole box for a single
    // one.
    boxNaN.Intersect(bCBox(bCVector(kNaN, 0, 0), bCVector(1, 1, 1)));
    EXPECT_FALSE(boxNaN.IsValid());
    // The invalid box meets nothing.
    EXPECT_FALSE(boxA.GetIntersected(Invalid()).IsValid());
}

TEST(Box, MeasuresAndCenters)
{
    // The sides are 3 - 1 = 2, 6 - 2 = 4 and 11 - 3 = 8, all different, so that a mix-up of axes
    // shows. The volume is 2 * 4 * 8 = 64.
    bCBox const box(bCVector(1, 2, 3), bCVector(3, 6, 11));
    EXPECT_EQ(2.0f, box.GetWidth());
    EXPECT_EQ(4.0f, box.GetHeight());
    EXPECT_EQ(8.0f, box.GetDepth());
    EXPECT_EQ(64.0f, box.GetVolume());
    EXPECT_EQ(bCVector(2, 4, 8), box.GetMagnitude());
    EXPECT_EQ(bCVector(2, 4, 7), box.GetCenter());
    bCVector vecGround;
    box.GetCenterGround(vecGround);
    // The ground centre takes x and z from the centre but y from Min: 2 instead of 4.
    EXPECT_EQ(bCVector(2, 2, 7), vecGround);
    // Extends are half sides: half of the shortest side 2 is 1, half of the longest side 8 is 4.
    EXPECT_EQ(1.0f, box.GetMinExtend());
    EXPECT_EQ(4.0f, box.GetMaxExtend());
}

TEST(Box, ExtendsOfAPointBox)
{
    bCBox const box(bCVector(1, 1, 1), bCVector(1, 1, 1));
    EXPECT_EQ(0.0f, box.GetMinExtend());
    // The largest extend of a point box comes out slightly above zero while the smallest is
    // exactly zero, so GetMaxExtend() == 0 does not detect a point.
    EXPECT_FLOAT_EQ(5e-6f, box.GetMaxExtend());
    EXPECT_EQ(1.0f, bCBox(bCVector(0, 0, 0), bCVector(4, 2, 8)).GetMinExtend());
}

TEST(Box, VerticesFollowTheNumbering)
{
    bCBox const    box(bCVector(-1, -2, -3), bCVector(1, 2, 3));
    // Vertices 0 to 3 lie on Max.z and 4 to 7 on Min.z. Within each four, the (x, y) corners run
    // (max, max), (max, min), (min, min), (min, max).
    bCVector const arrExpected[8] = {{1, 2, 3},  {1, -2, 3},  {-1, -2, 3},  {-1, 2, 3},
                                     {1, 2, -3}, {1, -2, -3}, {-1, -2, -3}, {-1, 2, -3}};
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_EQ(arrExpected[i], box.GetVertex(i)) << "vertex " << i;

    // 7 is no coordinate of the box, so a write by an out-of-range index would be noticed. Such an
    // index leaves the output as it was and gives no other sign.
    bCVector vecOut(7, 7, 7);
    box.GetVertex(8, vecOut);
    EXPECT_EQ(bCVector(7, 7, 7), vecOut);
    box.GetVertex(-1, vecOut);
    EXPECT_EQ(bCVector(7, 7, 7), vecOut);
}

TEST(Box, SetBoxFromCentreAndCenterMove)
{
    // The second argument is the half side: 1 - 2 = -1 and 1 + 2 = 3.
    bCBox box(bCVector(1, 1, 1), 2.0f);
    ExpectBox(bCVector(-1, -1, -1), bCVector(3, 3, 3), box);
    // Moving the centre keeps the size, so the half side is still 2.
    box.SetCenter(bCVector(10, 0, 0));
    ExpectBox(bCVector(8, -2, -2), bCVector(12, 2, 2), box);

    bCBox boxNegative;
    // A negative half side is stored as computed: Min = 0 - (-1) = 1 and Max = -1. The corners are
    // not swapped.
    boxNegative.SetBox(bCVector(0, 0, 0), -1.0f);
    EXPECT_FALSE(boxNegative.IsNormalized());
    EXPECT_EQ(bCVector(1, 1, 1), boxNegative.GetMin());

    // Clear makes a valid point box at the origin, not the empty box. To collect points by
    // merging, start from Invalidate, or the origin becomes part of the result.
    box.Clear();
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(bCBox(bCVector(0, 0, 0), bCVector(0, 0, 0)), box);
}

TEST(Box, ModifiersAndTheirCopyingForms)
{
    bCBox const box(bCVector(1, 1, 1), bCVector(2, 2, 2));
    // Scaling is about the origin.
    ExpectBox(bCVector(2, 2, 2), bCVector(4, 4, 4), box * 2.0f);
    ExpectBox(bCVector(1, 2, 3), bCVector(2, 4, 6), box.GetScaled(bCVector(1, 2, 3)));
    ExpectBox(bCVector(0.5f, 0.5f, 0.5f), bCVector(1, 1, 1), box / 2.0f);
    ExpectBox(bCVector(1, 0.5f, 0.25f), bCVector(2, 1, 0.5f), box.GetInvScaled(bCVector(1, 2, 4)));
    ExpectBox(bCVector(0, 0, 0), bCVector(3, 3, 3), box.GetWidened(1.0f));
    ExpectBox(bCVector(1, 0, -1), bCVector(2, 3, 4), box.GetWidened(bCVector(0, 1, 2)));
    ExpectBox(bCVector(1.25f, 1.25f, 1.25f), bCVector(1.75f, 1.75f, 1.75f), box.GetShrunk(0.25f));
    ExpectBox(bCVector(1.5f, 1.5f, 1.5f), bCVector(2.5f, 2.5f, 2.5f), box.GetTranslated(0.5f));
    ExpectBox(bCVector(2, 0, 1), bCVector(3, 1, 2), box + bCVector(1, -1, 0));
    ExpectBox(bCVector(0, 2, 1), bCVector(1, 3, 2), box - bCVector(1, -1, 0));
    ExpectBox(bCVector(0, 0, 0), bCVector(1, 1, 1), box.GetInvTranslated(1.0f));
    // None of the copying forms above may have written to its source.
    EXPECT_EQ(bCBox(bCVector(1, 1, 1), bCVector(2, 2, 2)), box);

    bCBox boxInPlace = box;
    // Traced on x: [1, 2] becomes [3, 6], then [4, 7], then [4/3, 7/3]. On y: [3, 6], [2, 5],
    // [2/3, 5/3]. z returns to [1, 2].
    boxInPlace *= 3.0f;
    boxInPlace += bCVector(1, 0, 0);
    boxInPlace -= bCVector(0, 1, 0);
    boxInPlace /= 3.0f;
    ExpectBox(bCVector(4.0f / 3.0f, 2.0f / 3.0f, 1), bCVector(7.0f / 3.0f, 5.0f / 3.0f, 2), boxInPlace);

    // No guard against zero: infinite coordinates, no crash.
    EXPECT_TRUE(std::isinf(box.GetInvScaled(0.0f).GetMin().GetX()));
}

TEST(Box, RotationGivesTheEnclosingBox)
{
    bCMatrix3 matRotation;
    // After an eighth of a turn the vertical edges, sqrt(2) away from the y axis, lie on the x and
    // z axes. The enclosing box grows to that distance in x and z while y stays.
    matRotation.SetToRotationAxisY(mathcheck::kPi / 4.0f);
    bCBox const boxTurned = Unit().GetTransformed(matRotation);
    TSF32 const fSqrt2    = std::sqrt(2.0f);
    ExpectBox(bCVector(-fSqrt2, -1, -fSqrt2), bCVector(fSqrt2, 1, fSqrt2), boxTurned);

    bCMatrix matAffine;
    matAffine.SetToRotationAxisY(mathcheck::kPi / 4.0f);
    matAffine.AccessElement(3, 0) = 10.0f; // translation row
    bCBox box4                    = Unit();
    // The translation acts after the rotation, so the turned box is centred on x = 10 instead of
    // circling the origin.
    box4 *= matAffine;
    ExpectBox(bCVector(10 - fSqrt2, -1, -fSqrt2), bCVector(10 + fSqrt2, 1, fSqrt2), box4);
}

TEST(Box, ProjectiveMatrixGoesThroughTheCorners)
{
    bCMatrix matProjective;
    matProjective.SetIdentity();
    // Column 3 feeds w, so w differs from corner to corner and each one needs its own division.
    matProjective.AccessElement(0, 3) = 0.5f; // w = 1 + x/2
    bCBox const box(bCVector(0, 0, 0), bCVector(2, 2, 2));

    // Reference result built corner by corner. At x = 2, w is 2 and x becomes 1; at x = 0, w is 1
    // and y and z keep their 2. The box is therefore [0, 1] in x and [0, 2] in y and z.
    bCBox boxExpected = Invalid();
    for (TSI32 i = 0; i < 8; ++i)
    {
        bCVector const vecCorner = box.GetVertex(i);
        TSF32 const    fW        = 1.0f + 0.5f * vecCorner.GetX();
        boxExpected.Merge(vecCorner * (1.0f / fW));
    }
    bCBox const boxResult = box * matProjective;
    ExpectBox(boxExpected.GetMin(), boxExpected.GetMax(), boxResult);
    // The centre-and-size path would have kept x in [0, 2].
    EXPECT_NEAR(1.0f, boxResult.GetMax().GetX(), 1e-5f);
}

TEST(Box, StreamFormIsTheSixFloats)
{
    bCBox const    box(bCVector(0, 1, 2), bCVector(3, 4, 5));
    bCMemoryStream streamOut;
    // The operators point the other way than in iostreams: box >> stream writes and box << stream
    // reads.
    box >> streamOut;
    // Six floats of four bytes, with no header or padding.
    ASSERT_EQ(24, streamOut.GetSize());
    // Writing left the position at the end, so it has to go back before the bytes can be read.
    streamOut.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 arrBytes[24];
    ASSERT_EQ(24u, streamOut.Read(arrBytes, 24));
    for (TSI32 i = 0; i < 6; ++i)
    {
        // Shifting the bit pattern fixes the expected order as lowest byte first on any host. 1.0f
        // is 0x3F800000 and must appear as 00 00 80 3F.
        TSU32 const u32Bits = std::bit_cast<TSU32>(static_cast<TSF32>(i));
        for (TSI32 b = 0; b < 4; ++b)
            EXPECT_EQ(static_cast<TSU8>(u32Bits >> (8 * b)), arrBytes[4 * i + b]);
    }

    // Round trip, also of the invalid box.
    for (bCBox const & boxSource : {box, Invalid()})
    {
        bCMemoryStream stream;
        boxSource >> stream;
        stream.SetPosition(0, bEStreamSeekMode_Begin);
        // Starts from different contents, so that a read which does nothing cannot pass.
        bCBox boxRead = Unit();
        boxRead << stream;
        EXPECT_FALSE(stream.IsFailed());
        EXPECT_EQ(boxSource, boxRead);
        EXPECT_EQ(boxSource.IsValid(), boxRead.IsValid());
    }

    // A short read changes nothing and marks the stream.
    bCMemoryStream streamShort;
    // One byte less than a box needs. The first five floats are complete, yet none of them may
    // reach the box.
    streamShort.Write(arrBytes, 23);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCBox boxShort = Unit();
    boxShort << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    EXPECT_EQ(Unit(), boxShort);
}
