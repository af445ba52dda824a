/*
 * Checks the two- and four-component vectors, mostly by exact comparison. Where rounding matters,
 * the expected value is therefore built with the same operations as the tested code, for example
 * by multiplying with a reciprocal instead of dividing. The two types differ in places: Normalize
 * accepts a zero vector for two components but not for four, and their approximate magnitudes use
 * different formulas.
 */
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"

#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

// Both properties together allow a vector to be copied bytewise and to be laid out like a plain C
// struct.
static_assert(std::is_standard_layout_v<bCVector2> && std::is_trivially_copyable_v<bCVector2>);
static_assert(std::is_standard_layout_v<bCVector4> && std::is_trivially_copyable_v<bCVector4>);

TEST(Vector2, ArithmeticAndProducts)
{
    bCVector2 const a(1.0f, 2.0f);
    bCVector2 const b(3.0f, -4.0f);
    EXPECT_EQ(bCVector2(4.0f, -2.0f), a + b);
    EXPECT_EQ(bCVector2(-2.0f, 6.0f), a - b);
    EXPECT_EQ(bCVector2(-1.0f, -2.0f), -a);
    EXPECT_EQ(bCVector2(2.0f, 4.0f), 2.0f * a);
    EXPECT_EQ(bCVector2(3.0f, -8.0f), a.GetScaled(b));
    EXPECT_EQ(bCVector2(2.0f, 3.0f), a.GetTranslated(1.0f));
    EXPECT_EQ(-5.0f, bCVector2::DotProduct(a, b));
    EXPECT_EQ(25.0f, b.GetSquareMagnitude());
    EXPECT_EQ(5.0f, b.GetMagnitude());
    // The one-argument constructor fills both components, so this is 7 / 14 and 7 / 7.
    EXPECT_EQ(bCVector2(0.5f, 1.0f), bCVector2(7.0f).GetInvScaled(bCVector2(14.0f, 7.0f)));
    // Division by a scalar multiplies with the reciprocal; writing 2.0f / 3.0f here could differ
    // in the last bit.
    float const fInv = 1.0f / 3.0f;
    EXPECT_EQ(bCVector2(1.0f * fInv, 2.0f * fInv), a / 3.0f);

    // Runs through (4, -2), then (8, -4), and ends at exactly zero.
    bCVector2 c(a);
    c += b;
    c *= 2.0f;
    c -= bCVector2(8.0f, -4.0f);
    EXPECT_EQ(bCVector2(0.0f, 0.0f), c);
}

TEST(Vector2, Normalisation)
{
    bCVector2 vecZero(0.0f, 0.0f);
    EXPECT_EQ(bCVector2(0.0f, 0.0f), vecZero.Normalize());
    EXPECT_EQ(bCVector2(0.0f, 0.0f), vecZero.NormalizeSafe());
    EXPECT_EQ(bCVector2(0.0f, 0.0f), vecZero.NormalizeApprox());

    // The length is 5 and its reciprocal 0.2f. The products are spelled out because 0.6f and 0.8f
    // need not have the same bits.
    EXPECT_EQ(bCVector2(3.0f * 0.2f, 4.0f * 0.2f), bCVector2(3.0f, 4.0f).NormalizeSafe());
    EXPECT_EQ(bCVector2(3.0f * 0.2f, 4.0f * 0.2f), bCVector2(3.0f, 4.0f).GetNormalized());
    float const fApprox = g_InvSqrtApprox(25.0f);
    EXPECT_EQ(bCVector2(3.0f * fApprox, 4.0f * fApprox), bCVector2(3.0f, 4.0f).NormalizeApprox());

    bCVector2 vec(0.0f, -2.0f);
    // Returns the length from before the call and normalises the vector in the same step.
    EXPECT_EQ(2.0f, vec.GetMagnitudeNormalize());
    EXPECT_EQ(bCVector2(0.0f, -1.0f), vec);
}

TEST(Vector2, MagnitudeApprox)
{
    EXPECT_EQ(0.0f, bCVector2(0.0f, 0.0f).GetMagnitudeApprox());
    EXPECT_NEAR(5.0f, bCVector2(3.0f, 4.0f).GetMagnitudeApprox(), 5.0f * 0.002f);
    // The approximation is the squared length times its approximate inverse root, here 25 * (about
    // 1/5).
    EXPECT_EQ(25.0f * g_InvSqrtApprox(25.0f), bCVector2(3.0f, 4.0f).GetMagnitudeApprox());
}

TEST(Vector2, CrossProductHasNoInPlanePart)
{
    bCVector2 const a(1.0f, 2.0f);
    bCVector2 const b(3.0f, 5.0f);
    // The true product, 1 * 5 - 2 * 3 = -1, points out of the plane, and two components have no
    // place for it.
    EXPECT_EQ(bCVector2(0.0f, 0.0f), bCVector2::CrossProduct(a, b));
    EXPECT_EQ(bCVector2(0.0f, 0.0f), a.GetCrossProduct(b));
    bCVector2 c(a);
    c.CrossProduct(b);
    EXPECT_EQ(bCVector2(0.0f, 0.0f), c);
    // c is already zero here; without the reset the next check would pass even if SetCrossProduct
    // did nothing.
    c = a;
    c.SetCrossProduct(a, b);
    EXPECT_EQ(bCVector2(0.0f, 0.0f), c);
}

TEST(Vector2, AccessAndEquality)
{
    bCVector2 vec(bCVector2(5.0f));
    vec.AccessX() = 1.0f;
    vec[1]        = 2.0f;
    float fX, fY;
    vec.GetCoordinates(fX, fY);
    EXPECT_EQ(1.0f, fX);
    EXPECT_EQ(2.0f, fY);
    float const arr[2] = {7.0f, 8.0f};
    vec.SetCoordinates(arr);
    EXPECT_EQ(bCVector2(arr), vec);
    EXPECT_NE(bCVector2(7.0f, 8.5f), vec);
    // Equality follows float rules, so a vector holding NaN differs even from itself; a bytewise
    // comparison would break this.
    bCVector2 const vecNaN(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    EXPECT_FALSE(vecNaN == vecNaN);
    vec.Clear();
    EXPECT_EQ(bCVector2(0.0f, 0.0f), vec);
}

TEST(Vector4, ArithmeticAndProducts)
{
    bCVector4 const a(1.0f, 2.0f, 3.0f, 4.0f);
    bCVector4 const b(-1.0f, 0.5f, 2.0f, -2.0f);
    EXPECT_EQ(bCVector4(0.0f, 2.5f, 5.0f, 2.0f), a + b);
    EXPECT_EQ(bCVector4(2.0f, 1.5f, 1.0f, 6.0f), a - b);
    EXPECT_EQ(bCVector4(-1.0f, 1.0f, 6.0f, -8.0f), a.GetScaled(b));
    EXPECT_EQ(bCVector4(-1.0f, 4.0f, 1.5f, -2.0f), a.GetInvScaled(b));
    EXPECT_EQ(a * 3.0f, 3.0f * a);
    EXPECT_EQ(-1.0f + 1.0f + 6.0f - 8.0f, a.GetDotProduct(b));
    EXPECT_EQ(30.0f, a.GetSquareMagnitude());
    EXPECT_EQ(bCVector4(0.0f, 1.0f, 2.0f, 3.0f), a.GetInvTranslated(1.0f));
    EXPECT_EQ(bCVector4(-1.0f, -2.0f, -3.0f, -4.0f), -a);
}

TEST(Vector4, MagnitudeApproxSortsTheComponents)
{
    // With the magnitudes sorted as a >= b >= c >= d, the result is a + (25 b + 19 c + 16 d) / 60.
    // Four ones give 1 + 60 / 60 = 2, which is the exact length.
    struct Case
    {
        bCVector4 vec;
        float     expected;
    };
    Case const cases[] = {
        {bCVector4(-2.0f, 0.0f, 0.0f, 0.0f), 2.0f},
        {bCVector4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f},
        {bCVector4(1.0f, 1.0f, 0.0f, 0.0f), 1.0f + 25.0f / 60.0f},
        {bCVector4(1.0f, 1.0f, 1.0f, 0.0f), 1.0f + 44.0f / 60.0f},
        {bCVector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f},
    };
    for (Case const & c : cases)
        EXPECT_FLOAT_EQ(c.expected, c.vec.GetMagnitudeApprox());

    // Every order of the same magnitudes gives the same bits: a + (25 b + 19 c + 16 d) / 60.
    float const fExpected = 4.0f + (25.0f * 3.0f + 19.0f * 2.0f + 16.0f * 1.0f) / 60.0f;
    float       arr[4]    = {1.0f, 2.0f, 3.0f, 4.0f};
    // Decodes iPerm into one of the 24 orders by taking remainders by 4, 3, 2 and 1 as picks from
    // a shrinking pool. For iPerm = 5 the picks are 1, 1, 0, 0, which gives 2, 3, 1, 4; odd
    // positions are then negated to 2, -3, 1, -4.
    for (TSI32 iPerm = 0; iPerm < 24; ++iPerm)
    {
        float arrPerm[4];
        float arrPool[4] = {arr[0], arr[1], arr[2], arr[3]};
        TSI32 iCode      = iPerm;
        TSI32 iLeft      = 4;
        for (TSI32 i = 0; i < 4; ++i)
        {
            TSI32 const iPick = iCode % iLeft;
            iCode /= iLeft;
            arrPerm[i] = (i % 2) ? -arrPool[iPick] : arrPool[iPick];
            // Closes the gap left by the pick, so the first iLeft - 1 entries are again the unused
            // values.
            for (TSI32 j = iPick; j + 1 < iLeft; ++j)
                arrPool[j] = arrPool[j + 1];
            --iLeft;
        }
        // Compares bits, not values within a tolerance: the sum must be formed in sorted order, or
        // rounding could depend on the order of the components.
        EXPECT_EQ(std::bit_cast<TSU32>(fExpected), std::bit_cast<TSU32>(bCVector4(arrPerm).GetMagnitudeApprox()))
            << arrPerm[0] << " " << arrPerm[1] << " " << arrPerm[2] << " " << arrPerm[3];
    }
}

TEST(Vector4, Normalisation)
{
    EXPECT_EQ(bCVector4(1.0f, 0.0f, 0.0f, 0.0f), bCVector4(2.0f, 0.0f, 0.0f, 0.0f).NormalizeApprox());
    bCVector4 vecZero(0.0f);
    EXPECT_EQ(bCVector4(0.0f), vecZero.NormalizeApprox());
    EXPECT_EQ(bCVector4(0.0f), vecZero.NormalizeSafe());
    // The length of (3, 3, 3, 3) is the root of 36, so each component becomes 3 / 6.
    EXPECT_EQ(bCVector4(0.5f), bCVector4(3.0f).NormalizeSafe());
    EXPECT_EQ(bCVector4(0.0f, 0.0f, -1.0f, 0.0f), bCVector4(0.0f, 0.0f, -4.0f, 0.0f).GetNormalized());
    // Normalize does not test for zero: callers pass a non-zero vector.
    bCVector4 vecBad(0.0f);
    vecBad.Normalize();
    EXPECT_TRUE(std::isnan(vecBad.GetX()));

    bCVector4 vec(0.0f, 3.0f, 0.0f, 4.0f);
    EXPECT_EQ(5.0f, vec.GetMagnitudeNormalize());
    EXPECT_EQ(bCVector4(0.0f, 3.0f * 0.2f, 0.0f, 4.0f * 0.2f), vec);
}

TEST(Vector4, AccessAndEquality)
{
    bCVector4 vec(0.0f);
    vec.AccessW() = 4.0f;
    vec.SetZ(3.0f);
    vec.SetCoordinate(1, 2.0f);
    vec[0] = 1.0f;
    EXPECT_EQ(bCVector4(1.0f, 2.0f, 3.0f, 4.0f), vec);
    float arr[4];
    vec.GetCoordinates(arr);
    EXPECT_EQ(bCVector4(arr), vec);
    EXPECT_NE(bCVector4(1.0f, 2.0f, 3.0f, 4.5f), vec);
    bCVector4 const vecNaN(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(vecNaN != vecNaN);
}
