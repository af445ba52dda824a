/*
 * Checks the Perlin, Peachey and Ebert noise generators and the turbulence sum they share through
 * their base class. The tests compare lattice points, periods, seeds and algorithm selection
 * against values that follow from the noise definitions or from direct calls to the single noise
 * functions. Small derived types give a test its own generators, so seeding or switching an
 * algorithm does not touch the shared instances. The Ebert lattice test also relies on the
 * process-wide random source, which it seeds itself to replay the table.
 */
#include "bedrock/math/ts_noise.h"

#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"

namespace
{
    // Exposes the protected lattice helpers.
    struct PeacheyProbe : public bCPeacheyNoise
    {
        using bCPeacheyNoise::CatRom2;
        using bCPeacheyNoise::GLattice;
        using bCPeacheyNoise::Spline;
        using bCPeacheyNoise::VLattice;
    };

    // Adds nothing to its base; it serves as a local generator type, so that a test can change
    // seed and algorithm without altering the instance behind GetPerlinNoise.
    struct PerlinProbe : public bCPerlinNoise
    {
    };

    struct EbertProbe : public bCEbertNoise
    {
    };

    // A noise that answers a fixed function of x, to watch the octave sum.
    struct Probe : public bCNoise
    {
        // The constant result while linear is false; its sign and size then show directly in the
        // weighted sum.
        TSF32 value  = 1.0f;
        // When set, the noise returns x itself, so an octave that scales x by 2^i and divides by
        // 2^i contributes exactly x.
        bool  linear = false;
        void  SetSeed(TSI32) override {}
        // Ignores y and z, so the sums of the two- and three-dimensional forms depend on x alone.
        TSF32 GetNoise(TSF32 a_fX, TSF32, TSF32) const override { return GetNoise(a_fX); }
        TSF32 GetNoise(TSF32 a_fX, TSF32) const override { return GetNoise(a_fX); }
        TSF32 GetNoise(TSF32 a_fX) const override { return linear ? a_fX : value; }
    };

    // True only when the first a_uCount entries hold each value from 0 to 255 exactly once. A
    // value out of range or a repeated one ends the check at once, and a shorter table fails on
    // the final size. The count must not exceed N.
    template <typename T, size_t N> bool IsPermutation(T const (&a_arrTable)[N], size_t a_uCount)
    {
        std::set<TSI32> Seen;
        for (size_t i = 0; i < a_uCount; ++i)
            if (a_arrTable[i] < 0 || a_arrTable[i] > 255 || !Seen.insert(static_cast<TSI32>(a_arrTable[i])).second)
                return false;
        return Seen.size() == 256;
    }
} // namespace

TEST(NoiseTest, PublishedPermutationsAreWhole)
{
    EXPECT_TRUE(IsPermutation(bCPerlinNoise::ms_piPermutations, 256));
    // The second half repeats the first, so entry 256 + i equals entry i, and an index sum up to
    // 511 can be looked up without wrapping it first.
    for (TSI32 i = 0; i < 256; ++i)
        ASSERT_EQ(bCPerlinNoise::ms_piPermutations[i], bCPerlinNoise::ms_piPermutations[256 + i]) << i;
    // The set check alone would accept any shuffled order; these first eight values pin the actual
    // sequence.
    TSI32 const arrPerlinStart[8] = {151, 160, 137, 91, 90, 15, 131, 13};
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_EQ(arrPerlinStart[i], bCPerlinNoise::ms_piPermutations[i]);

    EXPECT_TRUE(IsPermutation(bCPeacheyNoise::ms_pu8Permutations, 256));
    TSU8 const arrPeacheyStart[8] = {225, 155, 210, 108, 175, 199, 221, 144};
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_EQ(arrPeacheyStart[i], bCPeacheyNoise::ms_pu8Permutations[i]);
}

TEST(NoiseTest, SharedInstancesHaveTheirDefaults)
{
    // Comparing addresses shows that repeated calls hand out the same object, so a change made
    // through one reference is seen through the others.
    EXPECT_EQ(&bCNoise::GetPerlinNoise(), &bCNoise::GetPerlinNoise());
    EXPECT_EQ(bCPerlinNoise::bEAlgorithm_Improved, bCNoise::GetPerlinNoise().GetAlgorithm());
    EXPECT_EQ(bCPeacheyNoise::bEAlgorithm_VNoise, bCNoise::GetPeacheyNoise().GetAlgorithm());
    EXPECT_EQ(&bCNoise::GetEbertNoise(), &bCNoise::GetEbertNoise());
}

TEST(NoiseTest, GradientNoisesVanishOnTheLattice)
{
    PerlinProbe  Perlin;
    PeacheyProbe Peachey;
    // Whole coordinates only, with negative values and values on both sides of the 256 period,
    // where rounding down and wrapping are easiest to get wrong.
    TSF32 const  arrPoints[][3] = {{0, 0, 0}, {1, 2, 3}, {-5, 17, -300}, {255, 256, 257}, {-4097, 4096, 1e6f}};
    for (auto const & p : arrPoints)
    {
        // At a lattice point the offset to that point is zero, so its gradient term vanishes, and
        // the weights of the other corners are zero too. The result is therefore exactly 0 and
        // needs no tolerance.
        EXPECT_EQ(0.0f, Perlin.ImprovedNoise(p[0], p[1], p[2])) << p[0] << " " << p[1] << " " << p[2];
        EXPECT_EQ(0.0f, Perlin.Noise(p[0], p[1], p[2])) << p[0] << " " << p[1] << " " << p[2];
        EXPECT_EQ(0.0f, Perlin.Noise(p[0], p[1]));
        EXPECT_EQ(0.0f, Perlin.Noise(p[0]));
        EXPECT_EQ(0.0f, Perlin.ImprovedNoise(p[0]));
        EXPECT_EQ(0.0f, Peachey.GNoise(p[0], p[1], p[2]));
        // The value noise passes through the lattice values.
        EXPECT_FLOAT_EQ(Peachey.VLattice(static_cast<TSI32>(p[0]), static_cast<TSI32>(p[1]), static_cast<TSI32>(p[2])),
                        Peachey.VNoise(p[0], p[1], p[2]));
    }
}

TEST(NoiseTest, NoisesVaryBetweenLatticePointsWithinBounds)
{
    PerlinProbe     Perlin;
    PeacheyProbe    Peachey;
    TSF32           fMin = 0.0f, fMax = 0.0f;
    std::set<TSF32> Values;
    for (TSI32 i = 0; i < 500; ++i)
    {
        // The steps 0.37 and 0.11 spread the samples over different cells and fractions, while the
        // fixed z of 1.7 stays off the lattice.
        TSF32 const fX = 0.37f * static_cast<TSF32>(i), fY = 0.11f * static_cast<TSF32>(i), fZ = 1.7f;
        TSF32 const fImproved = Perlin.ImprovedNoise(fX, fY, fZ);
        fMin                  = std::min(fMin, fImproved);
        fMax                  = std::max(fMax, fImproved);
        Values.insert(fImproved);
        EXPECT_LE(std::fabs(Perlin.Noise(fX, fY, fZ)), 1.0f);
        // SCNoise and VCNoise are only required to be finite here; no bound on their size is
        // checked.
        EXPECT_TRUE(std::isfinite(Peachey.SCNoise(fX, fY, fZ)));
        EXPECT_TRUE(std::isfinite(Peachey.VCNoise(fX, fY, fZ)));
    }
    EXPECT_GE(fMin, -1.1f);
    EXPECT_LE(fMax, 1.1f);
    // The outer bounds alone would accept a noise that is always 0. These two checks and the count
    // of distinct values demand real variation in both directions.
    EXPECT_LT(fMin, -0.2f);
    EXPECT_GT(fMax, 0.2f);
    EXPECT_GT(Values.size(), 400u);
}

TEST(NoiseTest, HugeCoordinatesTakeTheirLatticeCellWithoutOverflow)
{
    PerlinProbe  Perlin;
    PeacheyProbe Peachey;
    EbertProbe   Ebert;
    // Every float from 2^31 on is a multiple of 256 (and 64): lattice cell 0.
    for (TSF32 fHuge : {2147483648.0f, 3e9f, -3e9f, 4294967296.0f, 1e20f, -1e30f})
    {
        // A float has 24 significant bits, so from 2^31 on neighbouring values lie 256 apart. Such
        // a coordinate has no fraction and is 0 modulo 256, hence the same result as x = 0,
        // although its whole part does not fit a signed 32-bit integer.
        EXPECT_EQ(Perlin.ImprovedNoise(0.0f, 0.5f, 0.25f), Perlin.ImprovedNoise(fHuge, 0.5f, 0.25f)) << fHuge;
        EXPECT_EQ(Perlin.Noise(0.0f, 0.5f, 0.25f), Perlin.Noise(fHuge, 0.5f, 0.25f)) << fHuge;
        EXPECT_EQ(Peachey.VNoise(0.0f, 0.5f, 0.25f), Peachey.VNoise(fHuge, 0.5f, 0.25f)) << fHuge;
        EXPECT_EQ(Peachey.SCNoise(0.0f, 0.5f, 0.25f), Peachey.SCNoise(fHuge, 0.5f, 0.25f)) << fHuge;
        EXPECT_EQ(Ebert.GetNoise(0.0f, 0.5f, 0.25f), Ebert.GetNoise(fHuge, 0.5f, 0.25f)) << fHuge;
    }
    // Below 2^31 the cell is the coordinate modulo 256.
    EXPECT_EQ(Perlin.ImprovedNoise(2.0f, 0.5f, 0.25f), Perlin.ImprovedNoise(16777218.0f, 0.5f, 0.25f));
    // NaN and infinity give a value (NaN) instead of a crash.
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    TSF32 const fInf = std::numeric_limits<TSF32>::infinity();
    // The cell taken for NaN does not matter, since the fraction is NaN as well and carries
    // through the interpolation; what counts is that the table lookup stays in range.
    EXPECT_TRUE(std::isnan(Perlin.ImprovedNoise(fNaN, 0.5f, 0.5f)));
    EXPECT_TRUE(std::isnan(Perlin.Noise(fInf, 0.5f, 0.5f)));
    // Two results are accepted: NaN, or 0 when no lattice point contributes to the sum.
    EXPECT_TRUE(std::isnan(Peachey.VCNoise(0.5f, fInf, 0.5f)) || Peachey.VCNoise(0.5f, fInf, 0.5f) == 0.0f);
    EXPECT_TRUE(std::isnan(Ebert.GetNoise(0.5f, 0.5f, fNaN)));
}

TEST(NoiseTest, EbertLatticeIsDrawnZFastestAndRepeatsAt64)
{
    EbertProbe Ebert;
    Ebert.SetSeed(9);
    // Replays the source with the same seed, so the next two draws equal the first two table
    // entries. They turn up at (0,0,0) and (0,0,1), which shows that z is the innermost index when
    // the table is filled.
    bCRandom::GetRandom().SetSeed(9);
    TSF32 const fFirst  = bCRandom::GetRandom().FRand48();
    TSF32 const fSecond = bCRandom::GetRandom().FRand48();
    EXPECT_EQ(fFirst, Ebert.GetNoise(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(fSecond, Ebert.GetNoise(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Ebert.GetNoise(0.0f, 0.0f, 0.0f), Ebert.GetNoise(64.0f, 0.0f, 0.0f));
    // Coordinates wrap at 64 per axis: 67 becomes 3 and 69 becomes 5.
    EXPECT_EQ(Ebert.GetNoise(3.0f, 5.0f, 7.0f), Ebert.GetNoise(67.0f, 69.0f, 7.0f));
    // Trilinear without a smoothing curve.
    EXPECT_FLOAT_EQ(0.5f * (fFirst + fSecond), Ebert.GetNoise(0.0f, 0.0f, 0.5f));
    // Trilinear interpolation is a weighted mean of lattice values, so the result cannot leave the
    // range 0 to 1 of the values drawn.
    for (TSI32 i = 0; i < 200; ++i)
    {
        TSF32 const fValue = Ebert.GetNoise(0.731f * static_cast<TSF32>(i), 0.37f * static_cast<TSF32>(i), 5.5f);
        EXPECT_GE(fValue, 0.0f);
        EXPECT_LE(fValue, 1.0f);
    }
    // The shorter forms pass 0.
    EXPECT_EQ(Ebert.GetNoise(2.5f, 0.0f, 0.0f), Ebert.GetNoise(2.5f));
    EXPECT_EQ(Ebert.GetNoise(2.5f, 1.5f, 0.0f), Ebert.GetNoise(2.5f, 1.5f));
}

TEST(NoiseTest, EbertCellsBetween63And64BlendWithTheLatticeAt0)
{
    // Every way across the last cell: along x, y or z, along two of them
    // and along all three. The corner values are read at whole coordinates,
    // where the noise is the lattice value itself.
    EbertProbe Ebert;
    Ebert.SetSeed(12);
    struct Case
    {
        // Tells which axes lie between 63 and 64; an axis not crossed keeps its whole coordinate,
        // so it adds no interpolation.
        bool  bX, bY, bZ;
        TSF32 fX, fY, fZ; // the whole coordinates of the axes not crossed
    };
    // The seven entries are all the ways to choose at least one of three axes. For a crossed axis
    // the stored coordinate is a placeholder of 0 that is not read.
    Case const arrCases[] = {{true, false, false, 0.0f, 5.0f, 9.0f},  {false, true, false, 17.0f, 0.0f, 3.0f},
                             {false, false, true, 40.0f, 2.0f, 0.0f}, {true, true, false, 0.0f, 0.0f, 63.0f},
                             {true, false, true, 0.0f, 31.0f, 0.0f},  {false, true, true, 62.0f, 0.0f, 0.0f},
                             {true, true, true, 0.0f, 0.0f, 0.0f}};
    for (Case const & c : arrCases)
    {
        // Collects the lattice values at the corners of the cell: two for one crossed axis, four
        // for two and eight for three. The upper neighbour of 63 is read at 0, because the lattice
        // wraps there.
        TSF32 fSum    = 0.0f;
        int   iCorner = 0;
        for (int ix = 0; ix <= (c.bX ? 1 : 0); ++ix)
            for (int iy = 0; iy <= (c.bY ? 1 : 0); ++iy)
                for (int iz = 0; iz <= (c.bZ ? 1 : 0); ++iz, ++iCorner)
                    fSum += Ebert.GetNoise(c.bX ? (ix ? 0.0f : 63.0f) : c.fX, c.bY ? (iy ? 0.0f : 63.0f) : c.fY,
                                           c.bZ ? (iz ? 0.0f : 63.0f) : c.fZ);
        // At 63.5 the corners weigh the same along a crossed axis, so the noise must equal their
        // plain mean. For the x and y case these are the four points with x and y at 63 or 0 and z
        // at 63.
        TSF32 const fHalfway = Ebert.GetNoise(c.bX ? 63.5f : c.fX, c.bY ? 63.5f : c.fY, c.bZ ? 63.5f : c.fZ);
        EXPECT_NEAR(fSum / static_cast<TSF32>(iCorner), fHalfway, 1e-6f)
            << "across x " << c.bX << ", y " << c.bY << ", z " << c.bZ;
    }
}

TEST(NoiseTest, OneSeedReproducesEveryTable)
{
    PerlinProbe  Perlin;
    PeacheyProbe Peachey;
    EbertProbe   Ebert;
    // Captures the generators by reference, so a later call samples the tables as they are after
    // the latest SetSeed.
    auto         Sample = [&]()
    {
        return std::vector<TSF32>{
            Perlin.Noise(1.3f, 2.7f, 0.4f),   Perlin.Noise(0.3f, 0.6f),         Perlin.Noise(5.5f),
            Peachey.VNoise(1.3f, 2.7f, 0.4f), Peachey.GNoise(1.3f, 2.7f, 0.4f), Peachey.SCNoise(1.3f, 2.7f, 0.4f),
            Ebert.GetNoise(1.3f, 2.7f, 0.4f)};
    };
    Perlin.SetSeed(7);
    Peachey.SetSeed(7);
    Ebert.SetSeed(7);
    std::vector<TSF32> const arrFirst = Sample();
    // Other users of the random sources in between change nothing.
    bCMersenneTwister::GetInstance().RandU32();
    // Draws from the shared sources to move their state. If SetSeed continued from that state
    // instead of restarting from the seed, the second sample would differ.
    bCRandom::GetRandom().GetValue(0.0f, 1.0f);
    Perlin.SetSeed(7);
    Peachey.SetSeed(7);
    Ebert.SetSeed(7);
    EXPECT_EQ(arrFirst, Sample());

    Perlin.SetSeed(8);
    Peachey.SetSeed(8);
    Ebert.SetSeed(8);
    std::vector<TSF32> const arrOther = Sample();
    // Compared one by one, so a generator that ignores its seed is noticed even if the others
    // change.
    for (size_t i = 0; i < arrFirst.size(); ++i)
        EXPECT_NE(arrFirst[i], arrOther[i]) << i;
}

TEST(NoiseTest, AlgorithmSelectsTheNoise)
{
    PerlinProbe Perlin;
    Perlin.SetAlgorithm(bCPerlinNoise::bEAlgorithm_Classic);
    EXPECT_EQ(Perlin.Noise(1.3f, 2.7f, 0.4f), Perlin.GetNoise(1.3f, 2.7f, 0.4f));
    EXPECT_EQ(Perlin.Noise(1.3f, 2.7f), Perlin.GetNoise(bCVector2(1.3f, 2.7f)));
    Perlin.SetAlgorithm(bCPerlinNoise::bEAlgorithm_Improved);
    EXPECT_EQ(Perlin.ImprovedNoise(1.3f, 2.7f, 0.4f), Perlin.GetNoise(bCVector(1.3f, 2.7f, 0.4f)));
    // The value 2 names no Perlin algorithm; GetNoise then answers 0 and does not fall back to one
    // of the two.
    Perlin.SetAlgorithm(static_cast<bCPerlinNoise::bEAlgorithm>(2));
    EXPECT_EQ(0.0f, Perlin.GetNoise(1.3f, 2.7f, 0.4f));

    PeacheyProbe Peachey;
    struct
    {
        // The number passed to SetAlgorithm. Numbers 0 to 4 select the five noises and 5 is out of
        // range, giving 0. For number 1 the expected value shows that GetNoise mixes with a weight
        // of 0.7.
        TSI32 algorithm;
        TSF32 expected;
    } const arrCases[] = {
        {0, Peachey.GNoise(1.3f, 2.7f, 0.4f)},  {1, Peachey.GVNoise(1.3f, 2.7f, 0.4f, 0.7f)},
        {2, Peachey.SCNoise(1.3f, 2.7f, 0.4f)}, {3, Peachey.VCNoise(1.3f, 2.7f, 0.4f)},
        {4, Peachey.VNoise(1.3f, 2.7f, 0.4f)},  {5, 0.0f},
    };
    for (auto const & c : arrCases)
    {
        Peachey.SetAlgorithm(static_cast<bCPeacheyNoise::bEAlgorithm>(c.algorithm));
        EXPECT_EQ(c.expected, Peachey.GetNoise(1.3f, 2.7f, 0.4f)) << c.algorithm;
    }
    Peachey.SetAlgorithm(bCPeacheyNoise::bEAlgorithm_VNoise);
    // The shorter overloads fill the missing coordinates with 0, so they give a slice of the
    // three-dimensional noise.
    EXPECT_EQ(Peachey.VNoise(1.3f, 0.0f, 0.0f), Peachey.GetNoise(1.3f));
    EXPECT_EQ(Peachey.VNoise(1.3f, 2.7f, 0.0f), Peachey.GetNoise(1.3f, 2.7f));
}

TEST(NoiseTest, KernelAndSplineEdges)
{
    PeacheyProbe Peachey;
    // The argument is the squared distance: 4.0 stands for distance 2, where the kernel ends, and
    // larger values give exactly 0.
    EXPECT_FLOAT_EQ(1.0f, Peachey.CatRom2(0.0f));
    EXPECT_EQ(0.0f, Peachey.CatRom2(4.0f));
    EXPECT_EQ(0.0f, Peachey.CatRom2(100.0f));
    EXPECT_NEAR(0.0f, Peachey.CatRom2(3.99f), 1e-3f); // the kernel ends smoothly at distance 2
    EXPECT_NEAR(0.0f, Peachey.CatRom2(1.0f), 1e-6f);  // and crosses zero at distance 1

    TSF32 const arrKnots[4] = {1.0f, 2.0f, 4.0f, 8.0f};
    // A span needs four knots; with three the result is 0 and the array is not evaluated.
    EXPECT_EQ(0.0f, PeacheyProbe::Spline(0.5f, 3, arrKnots));
    // With four knots the curve runs from the second to the third, so parameter 0 gives 2 and
    // parameter 1 gives 4. The outer knots only shape the slope.
    EXPECT_FLOAT_EQ(2.0f, PeacheyProbe::Spline(0.0f, 4, arrKnots));
    EXPECT_FLOAT_EQ(4.0f, PeacheyProbe::Spline(1.0f, 4, arrKnots));
    // Beyond 1 it uses 1 (and reads no knot past the array), below 0 it uses 0.
    EXPECT_EQ(PeacheyProbe::Spline(1.0f, 4, arrKnots), PeacheyProbe::Spline(7.0f, 4, arrKnots));
    EXPECT_EQ(PeacheyProbe::Spline(0.0f, 4, arrKnots), PeacheyProbe::Spline(-3.0f, 4, arrKnots));
    TSF32 const arrFive[5] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_FLOAT_EQ(2.0f, PeacheyProbe::Spline(0.5f, 5, arrFive)); // two spans on a straight line
    // With five knots there are two spans, from the second knot to the fourth, so the end of the
    // range gives 3 and not the last knot 4.
    EXPECT_FLOAT_EQ(3.0f, PeacheyProbe::Spline(1.0f, 5, arrFive));
}

TEST(NoiseTest, TurbulenceOctaves)
{
    Probe Noise;
    Noise.linear = true; // noise(x·2^i) / 2^i = x for every octave
    struct
    {
        // The sum starts at octave start and ends before octave count - start, so count - 2 *
        // start octaves are added: {4, 1} adds octaves 1 and 2, {4, 2} adds none, and {3, -1} adds
        // the five octaves from -1 to 3.
        TSI32 count, start;
        TSF32 expected;
    } const arrCases[] = {{4, 0, 4.0f}, {4, 1, 2.0f}, {4, 2, 0.0f}, {1, 0, 1.0f}, {0, 0, 0.0f}, {3, -1, 5.0f}};
    for (auto const & c : arrCases)
        EXPECT_FLOAT_EQ(c.expected, Noise.GetTurbulence(1.0f, c.count, c.start, bETurbulence_FractalSum,
                                                        bENoiseAmplitude_Frequency, 0.0f))
            << c.count << " " << c.start;
    // Four octaves of x = -1 add up to -4. The absolute sum takes the magnitude of each term and
    // gives 4 for the same input.
    EXPECT_FLOAT_EQ(
        -4.0f, Noise.GetTurbulence(-1.0f, 2.0f, 3.0f, 4, 0, bETurbulence_FractalSum, bENoiseAmplitude_Frequency, 0.0f));
    EXPECT_FLOAT_EQ(4.0f, Noise.GetTurbulence(bCVector(-1.0f, 2.0f, 3.0f), 4, 0, bETurbulence_FractalAbsSum,
                                              bENoiseAmplitude_Frequency, 0.0f));

    Noise.linear = false;
    Noise.value  = -1.0f;
    // Persistence weights: 1 + 0.5 + 0.25 + 0.125, each term negated.
    EXPECT_FLOAT_EQ(-1.875f,
                    Noise.GetTurbulence(0.3f, 0.2f, 4, 0, bETurbulence_FractalSum, bENoiseAmplitude_Persistence, 0.5f));
    EXPECT_FLOAT_EQ(1.875f, Noise.GetTurbulence(bCVector2(0.3f, 0.2f), 4, 0, bETurbulence_FractalAbsSum,
                                                bENoiseAmplitude_Persistence, 0.5f));
    // Absurd octave counts end instead of running for billions of octaves.
    Noise.value       = 1.0f;
    // The largest count and the smallest start also overflow 32 bits when subtracted, so the
    // octave range has to be limited before the loop. Only an end and a finite result are
    // required.
    TSF32 const fWide = Noise.GetTurbulence(0.3f, 2147483647, -2147483647 - 1, bETurbulence_FractalSum,
                                            bENoiseAmplitude_Frequency, 0.0f);
    EXPECT_TRUE(std::isfinite(fWide));
}

TEST(NoiseTest, GeneratorsKeepNoStreamedState)
{
    // Different seeds are needed here: with equal tables a copied state would go unnoticed.
    PerlinProbe A;
    PerlinProbe B;
    A.SetSeed(3);
    B.SetSeed(4);
    TSF32 const fBefore = B.Noise(1.5f, 2.5f, 3.5f);
    B                   = A; // assignment copies nothing
    EXPECT_EQ(fBefore, B.Noise(1.5f, 2.5f, 3.5f));
    // CopyFrom behaves like the assignment: B keeps the table of seed 4 and its noise at the probe
    // point stays the same.
    B.CopyFrom(A);
    EXPECT_EQ(fBefore, B.Noise(1.5f, 2.5f, 3.5f));
}
