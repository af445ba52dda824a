/*
 * Exercises the scalar range and the two-, three- and four-component ranges: stored bounds, values
 * derived from them, clamping, interpolation and random draws. Random results are checked by
 * replay: a test seeds the shared bCMersenneTwister, draws through a range, sets the same seed
 * again and makes the expected calls on the generator itself. That generator is state common to
 * the random tests, so a comparison holds only if nothing else draws between the seed and the
 * compared calls. Degenerate ranges are tested the other way round, by showing that the generator
 * has not moved.
 */
#include "bedrock/math/ts_range.h"

#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace
{
    bCRange1 Range1(float a_fMin, float a_fMax)
    {
        bCRange1 Range;
        Range.SetMinMax(a_fMin, a_fMax);
        return Range;
    }

    // Seeds the shared generator. Its first use seeds it from the clock, so
    // the instance is made before the seed is set.
    void Reseed(TSU32 a_u32Seed)
    {
        bCMersenneTwister::GetInstance();
        bCMersenneTwister::SetSeed(a_u32Seed);
    }

    // Reseeds the shared generator and returns the first raw value after it.
    TSU32 FirstDrawAfterSeed(TSU32 a_u32Seed)
    {
        Reseed(a_u32Seed);
        return bCMersenneTwister::GetInstance().RandU32();
    }
} // namespace

TEST(Range1, BoundsAndDerivedValues)
{
    bCRange1 Range;
    // The second argument is a half-width around the average, not a statistical variance: 10 - 2 =
    // 8 and 10 + 2 = 12.
    Range.SetAverageAndVariance(10.0f, 2.0f);
    EXPECT_EQ(8.0f, Range.GetMin());
    EXPECT_EQ(12.0f, Range.GetMax());
    EXPECT_EQ(10.0f, Range.GetCenter());
    EXPECT_EQ(4.0f, Range.GetMagnitude());
    float fOut = 0.0f;
    Range.GetCenter(fOut);
    EXPECT_EQ(10.0f, fOut);

    // SetMinMax keeps what it is given; only Normalize orders.
    Range.SetMinMax(5.0f, 1.0f);
    EXPECT_EQ(5.0f, Range.GetMin());
    // The magnitude is max minus min with its sign kept, 1 - 5 = -4, so a negative value marks a
    // reversed range.
    EXPECT_EQ(-4.0f, Range.GetMagnitude());
    Range.Normalize();
    EXPECT_EQ(Range1(1.0f, 5.0f), Range);
    Range.Normalize();
    EXPECT_EQ(Range1(1.0f, 5.0f), Range);
    EXPECT_NE(Range1(1.0f, 5.5f), Range);
}

TEST(Range1, ClampLerpAndRelativePosition)
{
    // The value serves three meanings. For lerp it is a factor that is not limited to 0..1: 2 +
    // 0.5 * (4 - 2) = 3. For relative it is a position, which may lie outside the range: (0.5 - 2)
    // / (4 - 2) = -0.75.
    struct Case
    {
        bCRange1 range;
        float    value;
        float    clamped;
        float    lerp;
        float    relative;
    };
    Case const cases[] = {
        {Range1(0.0f, 10.0f), 15.0f, 10.0f, 150.0f, 1.5f},
        {Range1(0.0f, 10.0f), -1.0f, 0.0f, -10.0f, -0.1f},
        {Range1(2.0f, 4.0f), 0.5f, 2.0f, 3.0f, -0.75f},
        {Range1(2.0f, 4.0f), 3.0f, 3.0f, 8.0f, 0.5f},
        // Degenerate: lerp gives the minimum, the relative position 0.
        {Range1(2.0f, 2.0f), 3.0f, 2.0f, 2.0f, 0.0f},
    };
    for (Case const & c : cases)
    {
        // Clamping returns one of its inputs unchanged, so it can be compared exactly; the other
        // two results are computed and may be rounded, as -0.1 is.
        EXPECT_EQ(c.clamped, c.range.GetClamped(c.value)) << c.value;
        EXPECT_FLOAT_EQ(c.lerp, c.range.GetLerp(c.value)) << c.value;
        EXPECT_FLOAT_EQ(c.relative, c.range.GetRelativePos(c.value)) << c.value;
    }
    // A reversed range clamps to max first, then to min: everything is min.
    EXPECT_EQ(5.0f, Range1(5.0f, 1.0f).GetClamped(3.0f));
}

TEST(Range1, RandomDrawsFromTheSharedGenerator)
{
    bCRange1 const Range = Range1(5.0f, 7.0f);
    Reseed(1234);
    float const fFirst  = Range.GetRandom();
    float       fSecond = 0.0f;
    Range.GetRandom(fSecond);

    Reseed(1234);
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    // One range draw equals one Rand call with the same bounds, and the replay must follow the
    // order of the draws above.
    EXPECT_EQ(Twister.Rand(5.0f, 7.0f), fFirst);
    EXPECT_EQ(Twister.Rand(5.0f, 7.0f), fSecond);
    EXPECT_GE(fFirst, 5.0f);
    EXPECT_LE(fFirst, 7.0f);
}

TEST(Range1, DegenerateRangeConsumesNoRandomNumber)
{
    // This is the raw value that must still come next if the three degenerate draws below leave
    // the generator alone. Fetching it consumes it, hence the second Reseed.
    TSU32 const u32Expected = FirstDrawAfterSeed(99);
    Reseed(99);
    EXPECT_EQ(5.0f, Range1(5.0f, 5.0f).GetRandom());
    // The conversion truncates towards zero: 2.7 gives 2, and -2.5 gives -2 where rounding down
    // would give -3.
    EXPECT_EQ(2, Range1(2.7f, 2.7f).GetRandomInt());
    EXPECT_EQ(-2, Range1(-2.5f, -2.5f).GetRandomInt());
    EXPECT_EQ(u32Expected, bCMersenneTwister::GetInstance().RandU32());
}

TEST(Range1, RandomIntegersStayInsideAndKeepTheirWeights)
{
    // Both low and high are values that must really occur. The range 3..0 is expected to behave
    // like 0..3, and 0.5..2.5 must give 0, 1 and 2, so 0 appears although it lies below the
    // minimum.
    struct Case
    {
        bCRange1 range;
        TSI32    low;
        TSI32    high;
    };
    Case const cases[] = {
        {Range1(0.0f, 3.0f), 0, 3},   {Range1(3.0f, 0.0f), 0, 3}, {Range1(-2.0f, 2.0f), -2, 2},
        {Range1(-3.0f, 0.0f), -3, 0}, {Range1(0.5f, 2.5f), 0, 2},
    };
    Reseed(2024);
    for (Case const & c : cases)
    {
        std::map<TSI32, TSI32> mapCounts;
        for (TSI32 i = 0; i < 20000; ++i)
            ++mapCounts[c.range.GetRandomInt()];
        // The map is sorted and has a key only for values that were drawn, so its first and last
        // keys are the smallest and largest results. The size check then excludes gaps: -2..2
        // needs 5 keys.
        EXPECT_EQ(c.low, mapCounts.begin()->first) << c.range.GetMin() << ".." << c.range.GetMax();
        EXPECT_EQ(c.high, mapCounts.rbegin()->first) << c.range.GetMin() << ".." << c.range.GetMax();
        EXPECT_EQ(static_cast<size_t>(c.high - c.low + 1), mapCounts.size());
    }

    // [-2, 2] draws in [-3, 3]: truncation towards zero sends (-1, 1) to 0,
    // which comes up about twice as often as each other value.
    std::map<TSI32, TSI32> mapCounts;
    // The seeded sequence simply continues here, so the counts are repeatable but depend on the
    // draws made by the table above. An interval 6 wide and 60000 draws give about 10000 per unit;
    // 0 covers two units and gets about 20000.
    for (TSI32 i = 0; i < 60000; ++i)
        ++mapCounts[Range1(-2.0f, 2.0f).GetRandomInt()];
    for (TSI32 iValue : {-2, -1, 1, 2})
    {
        EXPECT_NEAR(10000, mapCounts[iValue], 600) << iValue;
    }
    EXPECT_NEAR(20000, mapCounts[0], 800);
}

TEST(Range1, RandomIntegerOnTheWidenedBoundIsClampedIntoTheRange)
{
    // In the sequence seeded with 5489, draw number 7604961 (counted from 0)
    // is so small that Rand(-4, 0) gives exactly -4, the widened lower bound
    // of [-3, 0]. That draw must still give a value of the range.
    TSI32 const iSkip = 7604961;
    Reseed(5489);
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    for (TSI32 i = 0; i < iSkip; ++i)
        Twister.RandU32();
    // Without this guard a changed number sequence would let the final check pass without ever
    // meeting the bound. The call consumes the draw in question, so the generator is seeded and
    // advanced again before the range gets it.
    ASSERT_EQ(-4.0f, Twister.Rand(-4.0f, 0.0f)) << "the fixture no longer lands on the widened bound";

    Reseed(5489);
    for (TSI32 i = 0; i < iSkip; ++i)
        Twister.RandU32();
    // Plain truncation of -4 would return -4, which is outside the range; the expected -3 is the
    // result after clamping.
    EXPECT_EQ(-3, Range1(-3.0f, 0.0f).GetRandomInt());
}

TEST(VectorRanges, CenterMagnitudeAndVariance)
{
    bCRange3 Range3;
    Range3.SetMinMax(bCVector(0.0f, 0.0f, 0.0f), bCVector(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(bCVector(1.0f, 2.0f, 3.0f), Range3.GetCenter());
    EXPECT_EQ(bCVector(2.0f, 4.0f, 6.0f), Range3.GetMagnitude());

    bCRange2 Range2;
    Range2.SetAverageAndVariance(bCVector2(10.0f, -1.0f), bCVector2(2.0f, 1.0f));
    EXPECT_EQ(bCVector2(8.0f, -2.0f), Range2.GetMin());
    EXPECT_EQ(bCVector2(12.0f, 0.0f), Range2.GetMax());
    bCVector2 vecCenter(0.0f);
    Range2.GetCenter(vecCenter);
    EXPECT_EQ(bCVector2(10.0f, -1.0f), vecCenter);

    bCRange4 Range4;
    // The bounds are mixed on purpose: y is equal and z is reversed, so the magnitude must be 0 in
    // y and 1 - 3 = -2 in z.
    Range4.SetMinMax(bCVector4(1.0f, 2.0f, 3.0f, 4.0f), bCVector4(3.0f, 2.0f, 1.0f, 8.0f));
    EXPECT_EQ(bCVector4(2.0f, 2.0f, 2.0f, 6.0f), Range4.GetCenter());
    EXPECT_EQ(bCVector4(2.0f, 0.0f, -2.0f, 4.0f), Range4.GetMagnitude());

    // The sum is rounded to single precision before the halving: the
    // centre of two huge bounds overflows exactly as that rule says.
    Range2.SetMinMax(bCVector2(3e38f, 0.0f), bCVector2(3e38f, 2.0f));
    // 3e38 + 3e38 is 6e38, above the largest float of about 3.4e38, so the sum is already infinite
    // and halving cannot bring it back.
    EXPECT_TRUE(std::isinf(Range2.GetCenter().GetX()));
}

TEST(VectorRanges, RandomDrawsEachComponentInOrder)
{
    bCRange3 Range;
    Range.SetMinMax(bCVector(0.0f, 10.0f, -5.0f), bCVector(1.0f, 20.0f, 5.0f));
    Reseed(77);
    bCVector const vecDrawn = Range.GetRandom();

    Reseed(77);
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    // The three draws are separate statements because C++ leaves the evaluation order of function
    // arguments open; drawn inside the bCVector call, they could be assigned to the wrong
    // components.
    float const         fX      = Twister.Rand(0.0f, 1.0f);
    float const         fY      = Twister.Rand(10.0f, 20.0f);
    float const         fZ      = Twister.Rand(-5.0f, 5.0f);
    EXPECT_EQ(bCVector(fX, fY, fZ), vecDrawn);

    bCRange4 Range4;
    Range4.SetMinMax(bCVector4(0.0f), bCVector4(1.0f, 2.0f, 3.0f, 4.0f));
    Reseed(78);
    bCVector4 vecDrawn4(0.0f);
    Range4.GetRandom(vecDrawn4);
    Reseed(78);
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(Twister.Rand(0.0f, static_cast<float>(i + 1)), vecDrawn4[i]) << i;
}

TEST(VectorRanges, DegenerateRangeGivesTheMinimumWithoutDrawing)
{
    bCRange2 Range;
    Range.SetMinMax(bCVector2(3.0f, 4.0f), bCVector2(3.0f, 4.0f));
    TSU32 const u32Expected = FirstDrawAfterSeed(5);
    Reseed(5);
    EXPECT_EQ(bCVector2(3.0f, 4.0f), Range.GetRandom());
    EXPECT_EQ(bCVector2(3.0f, 4.0f), Range.GetCenter());
    EXPECT_EQ(u32Expected, bCMersenneTwister::GetInstance().RandU32());

    // One differing component is enough to draw.
    Range.SetMinMax(bCVector2(3.0f, 4.0f), bCVector2(3.0f, 5.0f));
    Reseed(5);
    bCVector2 const vecDrawn = Range.GetRandom();
    // The x bounds are equal, so x must come out as exactly 3 even though the range as a whole
    // draws.
    EXPECT_EQ(3.0f, vecDrawn.GetX());
    EXPECT_NE(u32Expected, bCMersenneTwister::GetInstance().RandU32());
}

TEST(VectorRanges, EqualityOfTwoAndThreeComponentRanges)
{
    bCRange3 a, b;
    a.SetMinMax(bCVector(1.0f), bCVector(2.0f));
    b = a;
    EXPECT_TRUE(a == b);
    // Changes the last component of the maximum alone, so a comparison that stopped early would
    // still call the ranges equal.
    b.AccessMax().SetZ(2.5f);
    EXPECT_TRUE(a != b);

    bCRange2 c, d;
    c.SetMinMax(bCVector2(1.0f), bCVector2(2.0f));
    d.SetMinMax(bCVector2(1.0f), bCVector2(2.0f));
    EXPECT_TRUE(c == d);
    d.AccessMin().SetX(0.0f);
    EXPECT_FALSE(c == d);
}
