/*
 * Checks two random sources against known sequences and ranges: a Mersenne Twister, reached
 * through one shared instance, and a class with a 48-bit linear congruential generator and
 * runtime-style integers. Their state outlives a single test, so each test seeds before it draws,
 * and the order of draws after a seed is part of what is checked. The twister is compared draw by
 * draw with std::mt19937, and the other sequences with values worked out from their recurrences.
 */
#include "bedrock/math/ts_random.h"

#include <cmath>
#include <random>
#include <set>

#include <gtest/gtest.h>

TEST(MersenneTwister, SeedingBeforeTheFirstInstanceHolds)
{
    // The seed is set before the instance is fetched; if creating the instance seeded it again,
    // the first draw would differ. The check keeps its meaning only while nothing has fetched the
    // instance earlier, so it stands ahead of the other tests.
    bCMersenneTwister::SetSeed(5489u);
    EXPECT_EQ(3499211612u, bCMersenneTwister::GetInstance().RandU32());
}

TEST(MersenneTwister, MatchesTheReferenceSequence)
{
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    bCMersenneTwister::SetSeed(5489u);
    EXPECT_EQ(3499211612u, Twister.RandU32());

    bCMersenneTwister::SetSeed(12345u);
    std::mt19937 Reference(12345u);
    // The generator refills its 624-word state in blocks, so 2000 draws cross several refills.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(Reference(), Twister.RandU32()) << i;
}

TEST(MersenneTwister, UnitDrawBelowOneNeverReachesOne)
{
    // With this seed the 746th output is 2^32 - 58, whose quotient by 2^32
    // rounds to 1.0f in single precision.
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    bCMersenneTwister::SetSeed(10694u);
    for (int i = 0; i < 745; ++i)
        Twister.RandU32();
    // The quotient is 1 - 58 / 2^32, about 1 - 1.4e-8, nearer to 1 than to the largest float below
    // it, 1 - 2^-24, so the draw has to be held below one explicitly.
    TSF32 const fDraw = Twister.RandF2();
    EXPECT_LT(fDraw, 1.0f);
    EXPECT_GT(fDraw, 0.9999f);

    // The draw above used up the 746th output, so the sequence is replayed to bring the integer
    // draw to the same value.
    bCMersenneTwister::SetSeed(10694u);
    for (int i = 0; i < 745; ++i)
        Twister.RandU32();
    EXPECT_EQ(7, Twister.Rand(7)); // stays inside [0, 7] instead of giving 8
}

TEST(MersenneTwister, UnitDrawsAreTheQuotientsOfTheRawDraws)
{
    // Each floating draw against the raw draw of the same place in the
    // sequence: the quotient by 2^32 - 1 (or 2^32) rounded to a float.
    struct SCase
    {
        char const * m_pcName;
        TSF32 (*m_pfnDraw)(bCMersenneTwister &);
        TSF32 (*m_pfnFromRaw)(TSU32);
    };
    SCase const arrCases[] = {
        {"RandF", [](bCMersenneTwister & a_T) { return a_T.RandF(); },
         [](TSU32 a_u) { return static_cast<TSF32>(static_cast<TSF64>(a_u) / 4294967295.0); }},
        {"RandF2", [](bCMersenneTwister & a_T) { return a_T.RandF2(); },
         [](TSU32 a_u)
         {
             // The division runs in double and is rounded to float only once. A result of 1.0f is
             // replaced by the largest float below it.
             TSF32 const f = static_cast<TSF32>(static_cast<TSF64>(a_u) / 4294967296.0);
             return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
         }},
        {"Rand(max)", [](bCMersenneTwister & a_T) { return a_T.Rand(3.5f); },
         [](TSU32 a_u) { return static_cast<TSF32>(static_cast<TSF64>(a_u) / 4294967295.0) * 3.5f; }},
        {"Rand(min, max)", [](bCMersenneTwister & a_T) { return a_T.Rand(-2.0f, 0.75f); },
         [](TSU32 a_u)
         { return -2.0f + (0.75f - -2.0f) * static_cast<TSF32>(static_cast<TSF64>(a_u) / 4294967295.0); }},
    };
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    for (SCase const & Case : arrCases)
    {
        // Both generators start again from the same seed for each case and then advance in step,
        // so a draw that used more or fewer than one raw output would fail from the next
        // comparison on.
        bCMersenneTwister::SetSeed(777u);
        std::mt19937 Reference(777u);
        for (int i = 0; i < 5000; ++i)
        {
            TSU32 const u32Raw = static_cast<TSU32>(Reference());
            ASSERT_EQ(Case.m_pfnFromRaw(u32Raw), Case.m_pfnDraw(Twister)) << Case.m_pcName << " draw " << i;
        }
    }
}

TEST(MersenneTwister, DegenerateRanges)
{
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    bCMersenneTwister::SetSeed(1u);
    for (int i = 0; i < 200; ++i)
    {
        // The argument type picks the overload: 0 the signed one and 0u the unsigned one. Rand
        // includes its upper bound, while RandCount leaves it out, so RandCount(2, 3) can only
        // give 2.
        EXPECT_EQ(0, Twister.Rand(0));
        EXPECT_EQ(0u, Twister.Rand(0u));
        EXPECT_EQ(5, Twister.Rand(5, 5));
        EXPECT_EQ(0, Twister.RandCount(1));
        EXPECT_EQ(2, Twister.RandCount(2, 3));
        EXPECT_EQ(1.0f, Twister.Rand(1.0f, 1.0f));
        // These would divide by zero: the range has no modulus.
        EXPECT_EQ(0u, Twister.Rand(0xFFFFFFFFu));
        // A count of 0 is a modulus of zero directly; in the line above, 0xFFFFFFFF + 1 wraps to
        // zero in 32 bits.
        EXPECT_EQ(0, Twister.RandCount(0));
        EXPECT_EQ(0u, Twister.RandCount(0u));
    }
}

TEST(MersenneTwister, RangedDrawsStayInRange)
{
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    bCMersenneTwister::SetSeed(99u);
    std::set<TSI32> Seen;
    for (int i = 0; i < 20000; ++i)
    {
        TSI32 const iSmall = Twister.Rand(-3, 3);
        ASSERT_GE(iSmall, -3);
        ASSERT_LE(iSmall, 3);
        Seen.insert(iSmall);

        TSI32 const iWide = Twister.Rand(INT32_MIN, INT32_MAX);
        (void)iWide; // any value is inside; the call must not overflow
        TSI32 const iMax = Twister.Rand(INT32_MAX);
        ASSERT_GE(iMax, 0);
        TSU32 const u32 = Twister.Rand(10u, 20u);
        ASSERT_GE(u32, 10u);
        ASSERT_LE(u32, 20u);
        // Swapped bounds are accepted and put in order, with the larger still excluded: 10 to 19.
        TSU32 const u32Swapped = Twister.RandCount(20u, 10u);
        ASSERT_GE(u32Swapped, 10u);
        ASSERT_LE(u32Swapped, 19u);
        TSI32 const iCount = Twister.RandCount(-5, 5);
        ASSERT_GE(iCount, -5);
        ASSERT_LE(iCount, 4);
        TSF32 const f = Twister.RandCount(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LT(f, 4.0f);
        TSF32 const f3 = Twister.RandF3();
        ASSERT_GT(f3, 0.0f);
        ASSERT_LT(f3, 1.0f);
    }
    // Seven distinct values from -3 to 3, so both ends really occur.
    EXPECT_EQ(7u, Seen.size());
}

TEST(Random, SeedKeepsOnlyItsLowSixteenBits)
{
    bCRandom const & Random = bCRandom::GetRandom();
    Random.SetSeed(1);
    EXPECT_EQ(1, Random.GetSeed());
    double arrFirst[8];
    for (double & d : arrFirst)
        d = Random.DRand48();
    // 65537 is 0x10001, whose low sixteen bits are 1, so the sequence must repeat the one from
    // seed 1.
    Random.SetSeed(65537);
    for (double d : arrFirst)
        EXPECT_EQ(d, Random.DRand48());

    // First step from seed 0: X = 0x330E * 0x5DEECE66D + 0xB (mod 2^48).
    Random.SetSeed(0);
    // The seed fills the bits above the low sixteen, which start as 0x330E. The mask keeps 48
    // bits, and dividing by 2^48 - 1 lets the largest state give exactly 1, so the upper bound
    // below is inclusive.
    TSU64 const u64Expected = (0x330Eull * 0x5DEECE66Dull + 0xBull) & ((1ull << 48) - 1);
    EXPECT_EQ(static_cast<double>(u64Expected) / static_cast<double>((1ull << 48) - 1), Random.DRand48());
    for (int i = 0; i < 1000; ++i)
    {
        double const d = Random.DRand48(5.0, 6.0);
        ASSERT_GE(d, 5.0);
        ASSERT_LE(d, 6.0);
    }
}

TEST(Random, IntegerValuesCoverTheirRangeEvenly)
{
    bCRandom const & Random = bCRandom::GetRandom();
    bCMersenneTwister::SetSeed(7u);
    int arrCounts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i)
    {
        TSI32 const iValue = Random.GetValue(1, 3);
        ASSERT_GE(iValue, 1);
        ASSERT_LE(iValue, 3);
        ++arrCounts[iValue - 1];
    }
    // The standard deviation of each count is about 82, so 600 leaves wide room for chance but
    // catches a skewed range.
    for (int iCount : arrCounts)
        EXPECT_NEAR(10000, iCount, 600);
}

TEST(Random, RuntimeSequenceUsesTheOriginalConstants)
{
    // From seed 1, x becomes 214013 + 2531011 = 2745024, and shifting right by 16 gives 41.
    g_CRTSRand(1);
    // x = x * 214013 + 2531011, output (x >> 16) & 0x7FFF.
    TSI32 const arrExpected[] = {41, 18467, 6334, 26500, 19169};
    for (TSI32 iExpected : arrExpected)
        EXPECT_EQ(iExpected, g_CRTRand());

    bCRandom const & Random = bCRandom::GetRandom();
    Random.SetSeed(1);
    // Without arguments GetValue gives the first number of the runtime sequence for the seed set
    // through SetSeed.
    EXPECT_EQ(41, Random.GetValue());
}
