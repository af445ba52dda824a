/*
 * Pins the widths of the basic types and the results of the truncating conversions at and past the
 * ends of their ranges, where a plain cast is undefined in C++.
 */
#include "bedrock/kernel/ts_types.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(Types, FixedWidths)
{
    EXPECT_EQ(1u, sizeof(TSI8));
    EXPECT_EQ(2u, sizeof(TSU16));
    EXPECT_EQ(4u, sizeof(TSI32));
    EXPECT_EQ(8u, sizeof(TSU64));
    EXPECT_EQ(2u, sizeof(TSWChar));
}

TEST(Types, TruncationGivesTheX86IndefiniteValueOutOfRange)
{
    struct Case
    {
        double in;
        TSI32  out;
    };
    // The range applies after truncation, so 2147483647.9 still fits.
    Case const cases[] = {
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {-2147483648.0, INT32_MIN},
        {2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {1e300, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.out, g_TruncToI32(c.in)) << c.in;

    EXPECT_EQ(INT64_MIN, g_TruncToI64(1e19));
    EXPECT_EQ(INT64_MIN, g_TruncToI64(std::nan("")));
    EXPECT_EQ(4294967295u, g_TruncToU32(4294967295.0));
    // A negative input keeps the bit pattern of its signed value; it is not clamped to 0.
    EXPECT_EQ(0x80000000u, g_TruncToU32(-2147483648.0));
}
