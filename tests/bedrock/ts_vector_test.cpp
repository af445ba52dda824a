/*
 * Exercises the float vector type and its scalar helpers, comparing results with values worked out
 * by hand. Where the order of roundings is part of the contract, the comparison goes down to the
 * bit pattern through ExpectBits; results that pass through roots or trigonometry get a tolerance
 * through ExpectNear. Each test builds its own vectors, so the tests can run in any order. The one
 * shared value they change is the global g_fFOV, and the test that writes it puts the old value
 * back.
 */
#include "bedrock/math/ts_vector.h"

#include "bedrock/kernel/ts_string.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

namespace
{
    float const kNaN = std::numeric_limits<float>::quiet_NaN();
    // A true infinity is needed beside g_fPosInfinity, which is the largest finite float and so
    // cannot show that infinities are rejected.
    float const kInf = std::numeric_limits<float>::infinity();

    // Comparing the bits makes a last-place rounding difference fail, and tells 0 from -0, which
    // == does not. The checks are EXPECT, not ASSERT, so one run reports all three components.
    void ExpectBits(bCVector const & a_vecExpected, bCVector const & a_vecActual)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<TSU32>(a_vecExpected[i]), std::bit_cast<TSU32>(a_vecActual[i]))
                << "component " << i << ": " << a_vecExpected[i] << " vs " << a_vecActual[i];
    }

    // The tolerance is absolute and applies to each component, so the default suits results of
    // about unit size. A NaN component fails, because no comparison with NaN holds.
    void ExpectNear(bCVector const & a_vecExpected, bCVector const & a_vecActual, float a_fTolerance = 1e-6f)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecExpected[i], a_vecActual[i], a_fTolerance) << "component " << i;
    }
} // namespace

TEST(Vector, LayoutIsThreeContiguousFloats)
{
    // These fail at compile time. Trivial copying is what makes the memcpy below well defined;
    // trivial default construction means that a plain "bCVector v;" leaves its coordinates unset,
    // so it must be filled before it is read.
    static_assert(std::is_standard_layout_v<bCVector>);
    static_assert(std::is_trivially_copyable_v<bCVector>);
    static_assert(std::is_trivially_default_constructible_v<bCVector>);
    bCVector const vec(1.0f, 2.0f, 3.0f);
    float          arrRaw[3];
    std::memcpy(arrRaw, &vec, sizeof(arrRaw));
    EXPECT_EQ(1.0f, arrRaw[0]);
    EXPECT_EQ(2.0f, arrRaw[1]);
    EXPECT_EQ(3.0f, arrRaw[2]);
    // Both accessors must point at the same float inside the vector, not at a copy.
    EXPECT_EQ(&vec.GetCoordinates()[0], &vec[0]);
}

TEST(Vector, ConstantsHaveTheirBitPatterns)
{
    struct Case
    {
        char const * name;
        float        value;
        TSU32        bits;
    };
    Case const cases[] = {
        {"g_fPI", g_fPI, 0x40490FDB},
        {"g_fPIDiv2", g_fPIDiv2, 0x3FC90FDB},
        {"g_fPIDiv4", g_fPIDiv4, 0x3F490FDB},
        {"g_fInvPI", g_fInvPI, 0x3EA2F983},
        {"g_fDegToRad", g_fDegToRad, 0x3C8EFA35},
        {"g_fRadToDeg", g_fRadToDeg, 0x42652EE1},
        {"g_fSqrt2", g_fSqrt2, 0x3FB504F3},
        {"g_fEpsilon", g_fEpsilon, 0x3727C5AC},
        {"g_fInvEpsilon", g_fInvEpsilon, 0x47C35000},
        {"g_fHuge", g_fHuge, 0x5D5E0B6B},
        {"g_fPosInfinity", g_fPosInfinity, 0x7F7FFFFF},
        {"g_fNegInfinity", g_fNegInfinity, 0xFF7FFFFF},
        {"g_fZNear", g_fZNear, 0x3F800000},
        {"g_fZFar", g_fZFar, 0x44FA0000},
        {"g_fFOV", g_fFOV, 0x3F060A92},
    };
    // Bits are compared because two neighbouring floats can print alike; the name tells which row
    // failed.
    for (Case const & c : cases)
        EXPECT_EQ(c.bits, std::bit_cast<TSU32>(c.value)) << c.name;
    // The "infinities" are finite: boxes start from them and must stay comparable.
    EXPECT_TRUE(std::isfinite(g_fPosInfinity));
    EXPECT_EQ(std::numeric_limits<float>::max(), g_fPosInfinity);
}

TEST(Vector, FieldOfViewIsWritable)
{
    // The old value has to come back: the bit pattern table above reads the same global and would
    // fail if it ran after this test, for instance in a shuffled or repeated run.
    float const fOld = g_fFOV;
    g_fFOV           = 1.0f;
    EXPECT_EQ(1.0f, g_fFOV);
    g_fFOV = fOld;
}

TEST(Vector, InvSqrtApproxFollowsTheBitPatternFormula)
{
    for (float fValue : {0.25f, 1.0f, 2.0f, 3.0f, 100.0f, 1e-10f, 1e20f, 12345.678f})
    {
        // The formula spelled out independently: magic estimate, one Newton step.
        TSU32 const uBits  = std::bit_cast<TSU32>(fValue);
        // Halving the bits halves the exponent, and subtracting from the constant negates it,
        // which gives a first guess of the inverse root. For 1.0f: 0x5F3759DF - 0x1FC00000 =
        // 0x3F7759DF, about 0.9662; the Newton step then gives 0.9662 * 1.5 - 0.5 * 0.9662^3,
        // about 0.9983.
        float const fGuess = std::bit_cast<float>(0x5F3759DFu - (uBits >> 1));
        float const fHalf  = fValue * 0.5f;
        // The products run from left to right and the subtraction comes last. Another grouping may
        // round differently in the last bit, and the exact comparison below would fail.
        float const fCube  = fHalf * fGuess * fGuess * fGuess;
        float const fRef   = fGuess * 1.5f - fCube;
        EXPECT_EQ(std::bit_cast<TSU32>(fRef), std::bit_cast<TSU32>(g_InvSqrtApprox(fValue))) << fValue;
        // Dividing the tolerance by the root makes it relative, 0.18 percent. For 1e-10f the
        // result is about 100000 and may be off by 180, while for 1e20f it is about 1e-10 and the
        // allowance shrinks with it.
        EXPECT_NEAR(1.0 / std::sqrt(static_cast<double>(fValue)), g_InvSqrtApprox(fValue),
                    0.0018 / std::sqrt(static_cast<double>(fValue)))
            << fValue;
    }
}

TEST(Vector, SqrtApproxIsZeroForZeroAndCloseOtherwise)
{
    // Both zeros are compared by value, so a result of either sign of zero passes.
    EXPECT_EQ(0.0f, g_SqrtApprox(0.0f));
    EXPECT_EQ(0.0f, g_SqrtApprox(-0.0f));
    EXPECT_NEAR(3.0f, g_SqrtApprox(9.0f), 3.0f * 0.0018f);
    // The root is x times the approximate inverse root, so it carries the same relative error; for
    // 9 that allows 3 * 0.0018 = 0.0054.
    EXPECT_EQ(9.0f * g_InvSqrtApprox(9.0f), g_SqrtApprox(9.0f));
}

TEST(Vector, RoundToIntRoundsHalfToEven)
{
    struct Case
    {
        float in;
        TSI32 out;
    };
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Values beyond
    // the integer range and NaN give INT32_MIN, which is also the correct result for
    // -2147483648.0f, so a caller cannot tell the two apart from the result.
    Case const cases[] = {{0.5f, 0}, {1.5f, 2},   {2.5f, 2},         {-0.5f, 0},        {-1.5f, -2},
                          {1.4f, 1}, {-1.6f, -2}, {3e9f, INT32_MIN}, {kNaN, INT32_MIN}, {-2147483648.0f, INT32_MIN}};
    for (Case const & c : cases)
        EXPECT_EQ(c.out, g_RoundToInt(c.in)) << c.in;
}

TEST(Vector, ConstructionAndAccess)
{
    float const arr[3] = {4.0f, 5.0f, 6.0f};
    bCVector    vec(arr);
    EXPECT_EQ(bCVector(4.0f, 5.0f, 6.0f), vec);
    EXPECT_EQ(bCVector(7.0f, 7.0f, 7.0f), bCVector(7.0f));

    // The Access functions and operator[] return references, so these writes change the vector
    // itself: (4, 5, 6) becomes (5, 9, 10).
    vec.AccessY() = 9.0f;
    vec[2]        = 10.0f;
    vec.AccessCoordinate(0) += 1.0f;
    EXPECT_EQ(bCVector(5.0f, 9.0f, 10.0f), vec);

    float fX, fY, fZ;
    vec.GetCoordinates(fX, fY, fZ);
    EXPECT_EQ(5.0f, fX);
    EXPECT_EQ(9.0f, fY);
    EXPECT_EQ(10.0f, fZ);
    float arrOut[3];
    vec.GetCoordinates(arrOut);
    EXPECT_EQ(10.0f, arrOut[2]);
    vec.GetCoordinate(1, fY);
    EXPECT_EQ(9.0f, fY);

    vec.SetCoordinate(1, -1.0f);
    vec.SetZ(-2.0f);
    EXPECT_EQ(bCVector(5.0f, -1.0f, -2.0f), vec);
    vec.SetVector(3.0f);
    EXPECT_EQ(bCVector(3.0f, 3.0f, 3.0f), vec);
    vec.Clear();
    EXPECT_EQ(bCVector(0.0f, 0.0f, 0.0f), vec);
}

TEST(Vector, ArithmeticFamily)
{
    bCVector const a(1.0f, 2.0f, 3.0f);
    bCVector const b(4.0f, -5.0f, 8.0f);

    EXPECT_EQ(bCVector(-1.0f, -2.0f, -3.0f), -a);
    EXPECT_EQ(bCVector(5.0f, -3.0f, 11.0f), a + b);
    EXPECT_EQ(bCVector(-3.0f, 7.0f, -5.0f), a - b);
    EXPECT_EQ(bCVector(2.0f, 4.0f, 6.0f), a * 2.0f);
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(bCVector(4.0f, -10.0f, 24.0f), a * b);
    // Component by component division: 1/4, 2/-5 and 3/8. A single rounded division of 2 by -5
    // gives the same float as the literal -0.4f, so exact equality holds.
    EXPECT_EQ(bCVector(0.25f, -0.4f, 0.375f), a.GetInvScaled(b));
    EXPECT_EQ(bCVector(3.0f, 4.0f, 5.0f), a.GetTranslated(2.0f));
    EXPECT_EQ(bCVector(0.0f, 1.0f, 2.0f), a.GetInvTranslated(1.0f));

    // Small integers and halves are exact in binary, so a + b - a returns b without rounding error
    // and the chain can be compared exactly.
    bCVector c(a);
    c += b;
    c -= a;
    EXPECT_EQ(b, c);
    c *= 0.5f;
    EXPECT_EQ(bCVector(2.0f, -2.5f, 4.0f), c);
    // Invert negates the vector in place; it does not take reciprocals.
    c.Invert();
    EXPECT_EQ(bCVector(-2.0f, 2.5f, -4.0f), c);
}

TEST(Vector, ScalarDivisionMultipliesByTheReciprocal)
{
    // 1/3 rounded once, then three products: differs from three divisions.
    bCVector const vec(1.0f, 7.0f, 10.0f);
    float const    fInv = 1.0f / 3.0f;
    ExpectBits(bCVector(1.0f * fInv, 7.0f * fInv, 10.0f * fInv), vec / 3.0f);
    // The in-place operator has to round exactly like the binary one, so that replacing one with
    // the other never changes a result.
    bCVector vecInPlace(vec);
    vecInPlace /= 3.0f;
    ExpectBits(vec / 3.0f, vecInPlace);
    // The vector form divides.
    ExpectBits(bCVector(1.0f / 3.0f, 7.0f / 3.0f, 10.0f / 3.0f), vec.GetInvScaled(bCVector(3.0f)));
}

TEST(Vector, DotAndCrossProducts)
{
    bCVector const a(1.0f, 2.0f, 3.0f);
    bCVector const b(4.0f, 5.0f, 6.0f);
    // 1*4 + 2*5 + 3*6 = 32; the static form is called with the operands swapped, as the order does
    // not matter.
    EXPECT_EQ(32.0f, a.GetDotProduct(b));
    EXPECT_EQ(32.0f, bCVector::DotProduct(b, a));

    // right x up = forward in this frame.
    EXPECT_EQ(bCVector::GetForward(), bCVector::CrossProduct(bCVector::GetRight(), bCVector::GetUp()));
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3). Unlike the dot product, swapping the
    // operands flips the sign.
    EXPECT_EQ(bCVector(-3.0f, 6.0f, -3.0f), a.GetCrossProduct(b));

    // Left unset on purpose: SetCrossProduct must write all three coordinates.
    bCVector vecSet;
    vecSet.SetCrossProduct(a, b);
    EXPECT_EQ(bCVector(-3.0f, 6.0f, -3.0f), vecSet);

    // The in-place form works through a temporary: this may be an operand.
    bCVector vecSelf(a);
    // With one argument CrossProduct overwrites the vector it is called on with the product; the
    // static form with two arguments leaves both operands alone.
    vecSelf.CrossProduct(b);
    EXPECT_EQ(bCVector(-3.0f, 6.0f, -3.0f), vecSelf);
}

TEST(Vector, Magnitudes)
{
    bCVector const vec(3.0f, 7.0f, 4.0f);
    EXPECT_EQ(74.0f, vec.GetSquareMagnitude());
    EXPECT_EQ(std::sqrt(74.0f), vec.GetMagnitude());
    // The coordinate named is the one left out, not one that is kept: Y gives 9 + 16 = 25, X gives
    // 49 + 16 = 65 and Z gives 9 + 49 = 58.
    EXPECT_EQ(25.0f, vec.GetSquareMagnitude2D(bCVector::bECoordinate_Y));
    EXPECT_EQ(65.0f, vec.GetSquareMagnitude2D(bCVector::bECoordinate_X));
    EXPECT_EQ(58.0f, vec.GetSquareMagnitude2D(bCVector::bECoordinate_Z));
    EXPECT_EQ(5.0f, vec.GetMagnitude2D(bCVector::bECoordinate_Y));
    // A value that is no axis yields -1, which no sum of squares can be, so callers can recognise
    // it.
    EXPECT_EQ(-1.0f, vec.GetSquareMagnitude2D(static_cast<bCVector::bECoordinate>(3)));

    bCVector vecNorm(3.0f, 0.0f, 4.0f);
    // Returns the length from before the call and normalises in place. The components are
    // multiplied by the reciprocal 0.2f rather than divided by 5, which the bit comparison below
    // pins down.
    EXPECT_EQ(5.0f, vecNorm.GetMagnitudeNormalize());
    ExpectBits(bCVector(3.0f * 0.2f, 0.0f, 4.0f * 0.2f), vecNorm);
}

TEST(Vector, MagnitudeApproxWeighsTheLargestComponent)
{
    struct Case
    {
        bCVector vec;
        float    expected;
    };
    // The largest absolute component weighs 0.9375 and the other two 0.375 each. (-2, 8, 2) gives
    // 8 * 0.9375 + (2 + 2) * 0.375 = 9, where the true length is about 8.49. Both weights are
    // exact in binary, so the results can be compared with ==.
    Case const cases[] = {
        {bCVector(1.0f, 0.0f, 0.0f), 0.9375f},      {bCVector(0.0f, 0.0f, -1.0f), 0.9375f},
        {bCVector(1.0f, 1.0f, 1.0f), 1.6875f},      {bCVector(0.0f, 0.0f, 0.0f), 0.0f},
        {bCVector(-2.0f, 8.0f, 2.0f), 7.5f + 1.5f},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.expected, c.vec.GetMagnitudeApprox()) << c.vec[0] << " " << c.vec[1] << " " << c.vec[2];
}

TEST(Vector, NormalizeLeavesTheZeroVector)
{
    bCVector vec(0.0f, 0.0f, 0.0f);
    // Scaling by the reciprocal of a zero length would give 0 * infinity, which is NaN, so the
    // zero vector has to come through unchanged.
    vec.Normalize();
    EXPECT_EQ(bCVector(0.0f, 0.0f, 0.0f), vec);
    vec.NormalizeApprox();
    EXPECT_EQ(bCVector(0.0f, 0.0f, 0.0f), vec);

    bCVector const vecSource(0.0f, 3.0f, 4.0f);
    float const    fInv = 1.0f / 5.0f;
    ExpectBits(bCVector(0.0f, 3.0f * fInv, 4.0f * fInv), vecSource.GetNormalized());
    // The approximate form starts from the squared length, 9 + 16 = 25, and needs no square root.
    float const fApprox = g_InvSqrtApprox(25.0f);
    // NormalizeApprox works in place and returns the vector, so the const source is copied first.
    ExpectBits(bCVector(0.0f, 3.0f * fApprox, 4.0f * fApprox), bCVector(vecSource).NormalizeApprox());
}

TEST(Vector, NormalizeSafeWorksFromTheDominantComponent)
{
    struct Case
    {
        bCVector in;
        bCVector out;
    };
    float const fHuge   = 3e38f; // its square overflows
    // The other components are divided by the largest one before anything is squared. That way
    // 3e38f does not overflow and -1e-40f does not vanish: its ratios are 0 and its sign is kept,
    // giving -1. The zero vector becomes (1, 0, 0) here, whereas Normalize leaves it zero, so the
    // result has unit length in every row.
    Case const  cases[] = {
         {bCVector(0.0f, 0.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f)},
         {bCVector(0.0f, -3.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f)},
         {bCVector(0.0f, 0.0f, 7.0f), bCVector(0.0f, 0.0f, 1.0f)},
         {bCVector(2.0f, 2.0f, 1.0f), bCVector(2.0f / 3.0f, 2.0f / 3.0f, 1.0f / 3.0f)},
         {bCVector(fHuge, fHuge, 0.0f), bCVector(0.70710678f, 0.70710678f, 0.0f)},
         {bCVector(-1e-40f, 0.0f, 0.0f), bCVector(-1.0f, 0.0f, 0.0f)},
    };
    for (Case const & c : cases)
    {
        bCVector vec(c.in);
        vec.NormalizeSafe();
        ExpectNear(c.out, vec);
        ExpectNear(c.out, c.in.GetNormalizedSafe());
    }

    // Ties go to X: for (2, 2, 1) the dominant is X, so p = 1, q = 0.5.
    float const fL = 1.0f / std::sqrt(1.0f * 1.0f + 0.5f * 0.5f + 1.0f);
    ExpectBits(bCVector(fL, 1.0f * fL, 0.5f * fL), bCVector(2.0f, 2.0f, 1.0f).NormalizeSafe());
    // The sign of a negative zero dominant survives: (-0, 0, 0) is the zero
    // vector and becomes (1, 0, 0) like any other.
    ExpectBits(bCVector(1.0f, 0.0f, 0.0f), bCVector(-0.0f, 0.0f, 0.0f).NormalizeSafe());
}

TEST(Vector, AnglesClampTheCosine)
{
    // A unit vector whose dot product with itself rounds above 1.
    bCVector vecUnit(0.50012219f, 0.865954876f, 0.0f);
    // Checks the premise: if the dot product did not exceed 1, the next line would pass without
    // the clamp. The arc cosine of a value above 1 is NaN.
    ASSERT_GT(vecUnit.GetDotProduct(vecUnit), 1.0f);
    EXPECT_EQ(0.0f, vecUnit.GetAngleUnitRad(vecUnit));

    // A zero vector has no direction; its cosine counts as 0, so the angle to another vector is 90
    // degrees.
    EXPECT_FLOAT_EQ(g_fPIDiv2, bCVector(0.0f, 0.0f, 0.0f).GetAngleRad(bCVector(0.0f, 1.0f, 0.0f)));
    // Neither vector has unit length: -10 / (2 * 5) = -1, hence pi.
    EXPECT_FLOAT_EQ(g_fPI, bCVector(2.0f, 0.0f, 0.0f).GetAngleRad(bCVector(-5.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(90.0f, bCVector::GetRight().GetAngleUnitDeg(bCVector::GetForward()));
    EXPECT_FLOAT_EQ(45.0f, bCVector(1.0f, 1.0f, 0.0f).GetAngleDeg(bCVector(3.0f, 0.0f, 0.0f)));
}

TEST(Vector, AzimuthAndElevation)
{
    struct Case
    {
        bCVector vec;
        float    azimuth;
        float    elevation;
    };
    // Azimuth is measured from +Z towards +X, negative towards -X, and elevation from the XZ plane
    // towards +Y. Straight up has no heading, and its azimuth is 0.
    Case const cases[] = {
        {bCVector(0.0f, 0.0f, 1.0f), 0.0f, 0.0f},        {bCVector(1.0f, 0.0f, 0.0f), g_fPIDiv2, 0.0f},
        {bCVector(-1.0f, 0.0f, 0.0f), -g_fPIDiv2, 0.0f}, {bCVector(0.0f, 1.0f, 0.0f), 0.0f, g_fPIDiv2},
        {bCVector(0.0f, 0.0f, -1.0f), g_fPI, 0.0f},
    };
    for (Case const & c : cases)
    {
        // -99 lies outside the range of both angles, so an output that is never written fails the
        // check.
        float fAzimuth = -99.0f, fElevation = -99.0f;
        c.vec.GetAziElevUnit(fAzimuth, fElevation);
        EXPECT_NEAR(c.azimuth, fAzimuth, 1e-6f);
        EXPECT_NEAR(c.elevation, fElevation, 1e-6f);
        // Scaled copies give the same angles through the magnitude forms.
        (c.vec * 4.0f).GetAziElev(fAzimuth, fElevation);
        EXPECT_NEAR(c.azimuth, fAzimuth, 1e-6f);
        EXPECT_NEAR(c.elevation, fElevation, 1e-6f);
    }

    float fAzimuth = -99.0f, fElevation = -99.0f;
    // The zero vector must write 0 to both outputs, neither leaving them as they were nor
    // producing NaN.
    bCVector(0.0f, 0.0f, 0.0f).GetAziElev(fAzimuth, fElevation);
    EXPECT_EQ(0.0f, fAzimuth);
    EXPECT_EQ(0.0f, fElevation);
    fAzimuth = fElevation = -99.0f;
    bCVector(0.0f, 0.0f, 0.0f).GetAziElevApprox(fAzimuth, fElevation);
    EXPECT_EQ(0.0f, fAzimuth);
    EXPECT_EQ(0.0f, fElevation);

    // The approximate form divides by the approximate magnitude: a direction
    // along an axis comes out exactly.
    bCVector(3.0f, 0.0f, 0.0f).GetAziElevApprox(fAzimuth, fElevation);
    EXPECT_NEAR(g_fPIDiv2, fAzimuth, 1e-6f);
}

TEST(Vector, ReflectAndDecompose)
{
    bCVector vec(1.0f, 1.0f, 0.0f);
    // The part along the axis is kept and the rest is negated: 2 * (v.n) * n - v = (0, 2, 0) - (1,
    // 1, 0) = (-1, 1, 0). A bounce off a surface with normal n would be the negative of this.
    EXPECT_EQ(bCVector(-1.0f, 1.0f, 0.0f), bCVector(vec).Reflect(bCVector::GetUp()));

    bCVector vecParallel, vecPerpendicular;
    // The parts belong to the normalised vector, here (0.7071, 0.7071, 0). The perpendicular part
    // runs from that unit vector to its parallel part, so the unit vector is parallel minus
    // perpendicular, not their sum.
    vec.Decompose(bCVector::GetUp(), vecParallel, vecPerpendicular);
    ExpectNear(bCVector(0.0f, 0.70710678f, 0.0f), vecParallel);
    ExpectNear(bCVector(-0.70710678f, 0.0f, 0.0f), vecPerpendicular);
}

TEST(Vector, RemovingADimension)
{
    bCVector const vec(3.0f, 4.0f, 12.0f);
    EXPECT_EQ(bCVector(3.0f, 0.0f, 12.0f), vec.GetRemovedByDimension(bCVector::bECoordinate_Y));
    EXPECT_EQ(bCVector(0.0f, 4.0f, 12.0f), vec.GetRemovedByDimension(bCVector::bECoordinate_X));
    // A value that is no axis removes nothing and gives the vector back unchanged.
    EXPECT_EQ(vec, vec.GetRemovedByDimension(static_cast<bCVector::bECoordinate>(7)));

    ExpectNear(bCVector(0.6f, 0.8f, 0.0f), vec.GetRemovedByDimensionNormalize(bCVector::bECoordinate_Z));
    // Nothing left: no normalisation, the zero vector stays.
    EXPECT_EQ(bCVector(0.0f, 0.0f, 0.0f),
              bCVector(0.0f, 5.0f, 0.0f).GetRemovedByDimensionNormalize(bCVector::bECoordinate_Y));
    EXPECT_EQ(vec, vec.GetRemovedByDimensionNormalize(static_cast<bCVector::bECoordinate>(-1)));
}

TEST(Vector, RemovingADimensionKeepsTheMagnitude)
{
    struct Case
    {
        bCVector               in;
        bCVector::bECoordinate dropped;
        TSBool                 result;
        bCVector               out;
    };
    // The rest is stretched to the old length: dropping Y from (3, 4, 0) leaves 3, scaled by 5/3
    // to 5. (0, 4, 0) has nothing left to stretch, so it becomes zero and reports TSFalse; a
    // vector that was zero to begin with has no length to lose and reports TSTrue. TSFalse
    // therefore does not tell whether the vector was changed.
    Case const cases[] = {
        {bCVector(3.0f, 4.0f, 0.0f), bCVector::bECoordinate_Y, TSTrue, bCVector(5.0f, 0.0f, 0.0f)},
        {bCVector(0.0f, 4.0f, 0.0f), bCVector::bECoordinate_Y, TSFalse, bCVector(0.0f, 0.0f, 0.0f)},
        {bCVector(0.0f, 0.0f, 0.0f), bCVector::bECoordinate_X, TSTrue, bCVector(0.0f, 0.0f, 0.0f)},
        {bCVector(0.0f, 3.0f, 4.0f), bCVector::bECoordinate_X, TSTrue, bCVector(0.0f, 3.0f, 4.0f)},
        // Not an axis: refused, the vector is not touched (no NaN).
        {bCVector(1.0f, 2.0f, 2.0f), static_cast<bCVector::bECoordinate>(5), TSFalse, bCVector(1.0f, 2.0f, 2.0f)},
    };
    for (Case const & c : cases)
    {
        bCVector vec(c.in);
        EXPECT_EQ(c.result, vec.RemoveDimensionKeepMagnitude(c.dropped));
        ExpectNear(c.out, vec);
        // The const form must give the same vector, but has no way to report failure.
        ExpectNear(c.out, c.in.GetRemovedByDimensionKeepMagnitude(c.dropped));
    }
}

TEST(Vector, ZeroTests)
{
    // 1e-23 squared is 1e-46, less than half the smallest subnormal float, so it rounds to 0. The
    // exact test takes this vector for zero, while the Approx test still sees its component.
    bCVector const vecTiny(1e-23f, 0.0f, 0.0f); // its square underflows
    EXPECT_TRUE(vecTiny.HasZeroMagnitude());
    EXPECT_FALSE(vecTiny.HasZeroMagnitudeApprox());
    EXPECT_TRUE(bCVector(0.0f, -0.0f, 0.0f).HasZeroMagnitudeApprox());

    bCVector const vecUp(0.0f, 5.0f, 0.0f);
    EXPECT_TRUE(vecUp.HasZeroMagnitude2D(bCVector::bECoordinate_Y));
    EXPECT_FALSE(vecUp.HasZeroMagnitude2D(bCVector::bECoordinate_X));
    EXPECT_TRUE(vecUp.HasZeroMagnitude2DApprox(bCVector::bECoordinate_Y));
    EXPECT_FALSE(vecUp.HasZeroMagnitude2DApprox(bCVector::bECoordinate_Z));
    bCVector const vecZero(0.0f, 0.0f, 0.0f);
    // An invalid axis answers false even for the zero vector, so false does not prove that there
    // is any length.
    EXPECT_FALSE(vecZero.HasZeroMagnitude2D(static_cast<bCVector::bECoordinate>(3)));
    EXPECT_FALSE(vecZero.HasZeroMagnitude2DApprox(static_cast<bCVector::bECoordinate>(3)));
}

TEST(Vector, EqualityIsExactAndNaNIsNeverEqual)
{
    bCVector const vec(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(vec == bCVector(1.0f, 2.0f, 3.0f));
    // nextafter gives the neighbouring float, the smallest possible change, so the comparison has
    // no tolerance.
    EXPECT_TRUE(vec != bCVector(1.0f, 2.0f, std::nextafter(3.0f, 4.0f)));
    bCVector const vecNaN(1.0f, kNaN, 3.0f);
    EXPECT_FALSE(vecNaN == vecNaN);
    EXPECT_TRUE(vecNaN != vecNaN);
    EXPECT_FALSE(vecNaN.IsEqual(vecNaN));
}

TEST(Vector, IsValidRejectsNaNAndInfinity)
{
    // g_fPosInfinity is finite and therefore valid.
    EXPECT_TRUE(bCVector(1.0f, -2.0f, g_fPosInfinity).IsValid());
    EXPECT_TRUE(bCVector(1.0f, -2.0f, 3.0f).IsValid(bCString("position")));
    EXPECT_FALSE(bCVector(1.0f, kNaN, 3.0f).IsValid(bCString("position")));
    // Puts each bad value in each position, so a check that skipped a component or looked only for
    // NaN would fail.
    for (TSI32 i = 0; i < 3; ++i)
    {
        for (float fBad : {kNaN, kInf, -kInf})
        {
            bCVector vec(1.0f, 2.0f, 3.0f);
            vec[i] = fBad;
            EXPECT_FALSE(vec.IsValid()) << i << " " << fBad;
        }
    }
}

TEST(Vector, LerpRoundsEachProduct)
{
    bCVector const a(1.0f, 0.1f, -3.0f);
    bCVector const b(2.0f, 0.7f, 5.0f);
    float const    t = 0.3f;
    float const    s = 1.0f - t;
    // Computed as a * (1 - t) + b * t with each product rounded on its own; a fused multiply-add
    // could change the last bit.
    ExpectBits(bCVector(1.0f * s + 2.0f * t, 0.1f * s + 0.7f * t, -3.0f * s + 5.0f * t), a.GetLerp(b, t));
    // At t = 0 and t = 1 one weight is exactly 1 and the other 0, so the ends are hit exactly. The
    // form a + (b - a) * t does not guarantee that for b.
    EXPECT_EQ(a, a.GetLerp(b, 0.0f));
    EXPECT_EQ(b, a.GetLerp(b, 1.0f));
}

TEST(Vector, SlerpTakesTheShorterArc)
{
    // Opposite vectors: a is flipped, then the two are parallel and the
    // weights are linear, so the result is b for every t.
    bCVector vec;
    vec.SetSlerp(bCVector(1.0f, 0.0f, 0.0f), bCVector(-1.0f, 0.0f, 0.0f), 0.25f);
    EXPECT_EQ(bCVector(-1.0f, 0.0f, 0.0f), vec);

    // A right angle: halfway is the diagonal, a third of the way is 30 degrees.
    ExpectNear(bCVector(0.70710678f, 0.0f, 0.70710678f), bCVector::GetRight().GetSlerp(bCVector::GetForward(), 0.5f));
    // Linear weights of 2/3 and 1/3 would give about 26.6 degrees and a shortened vector, so this
    // case tells true arc weights from linear ones.
    bCVector const vecThird = bCVector::GetRight().GetSlerp(bCVector::GetForward(), 1.0f / 3.0f);
    ExpectNear(bCVector(std::cos(g_fPI / 6.0f), 0.0f, std::sin(g_fPI / 6.0f)), vecThird);

    // More than 90 degrees apart: interpolates from the flipped start.
    bCVector const a(1.0f, 0.0f, 0.0f);
    bCVector const b(-0.6f, 0.8f, 0.0f); // cos = -0.6
    bCVector const vecMid = a.GetSlerp(b, 0.5f);
    // The start becomes (-1, 0, 0), and the sum with b is (-1.6, 0.8, 0). Two unit vectors have
    // their sum halfway between them, so normalising it gives the expected (-0.894, 0.447, 0).
    ExpectNear((bCVector(-1.0f, 0.0f, 0.0f) + b).GetNormalized(), vecMid, 1e-6f);

    // Nearly parallel (1 - d < 0.05): plain linear weights.
    bCVector const c(1.0f, 0.0f, 0.0f);
    bCVector const d(0.99f, 0.14106736f, 0.0f);
    // The cosine is 0.99, so 1 - 0.99 = 0.01 falls under the limit. The linear result is not
    // normalised again: its length is about 0.9975.
    bCVector const vecLinear = c.GetSlerp(d, 0.5f);
    ExpectBits(bCVector(0.5f * 1.0f + 0.5f * 0.99f, 0.5f * 0.0f + 0.5f * 0.14106736f, 0.0f), vecLinear);
}

TEST(Vector, ConstantVectors)
{
    EXPECT_EQ(bCVector(0.0f, 0.0f, 0.0f), bCVector::GetZero());
    EXPECT_EQ(bCVector(1.0f, 1.0f, 1.0f), bCVector::GetUnit());
    EXPECT_EQ(bCVector(0.0f, 1.0f, 0.0f), bCVector::GetUp());
    EXPECT_EQ(bCVector(0.0f, 0.0f, 1.0f), bCVector::GetForward());
    EXPECT_EQ(bCVector(1.0f, 0.0f, 0.0f), bCVector::GetRight());
    // Equal addresses show that the getter returns a reference to one lasting object, not a new
    // vector for each call.
    EXPECT_EQ(&bCVector::GetUp(), &bCVector::GetUp());
}

TEST(Vector, ToStringWritesFixedPointNumbers)
{
    struct Case
    {
        bCVector     vec;
        TSI32        precision;
        char const * text;
    };
    Case const cases[] = {
        {bCVector(1.0f, 2.0f, 3.0f), 3, "1.000 2.000 3.000"},
        {bCVector(1.5f, -2.0f, 0.25f), 2, "1.50 -2.00 0.25"},
        {bCVector(1.5f, -2.0f, 0.25f), 0, "2 -2 0"}, // half to even, as printf rounds
        {bCVector(-0.0f, 1e-7f, 123456.0f), 1, "-0.0 0.0 123456.0"},
    };
    for (Case const & c : cases)
        EXPECT_STREQ(c.text, c.vec.ToString(c.precision).GetText());
    // The largest float has 39 digits: the text still fits.
    EXPECT_EQ(3u * 39u + 2u, std::strlen(bCVector(g_fPosInfinity).ToString(0).GetText()));
}
