// The sample sky's cloud pictures: grey and opaque, tiling without a seam
// (the dome repeats them), with clear sky between the clouds, the same on
// every run and different for the two layers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/sampleworld/ts_sample_clouds.h"

namespace
{
    TSI32 Density(TSU32 a_u32Pixel)
    {
        return static_cast<TSI32>((a_u32Pixel >> 16) & 0xFFu);
    }
} // namespace

TEST(SampleClouds, EachLayerIsGreyTilesWithoutASeamAndLeavesClearSky)
{
    TSU32 const n = g_u32SampleCloudsSide;
    for (TSI32 const iLayer : {1, 2})
    {
        SCOPED_TRACE(iLayer);
        std::vector<TSU32> const arrPixels = g_DrawSampleClouds(iLayer);
        ASSERT_EQ(arrPixels.size(), static_cast<size_t>(n) * n);
        EXPECT_EQ(g_DrawSampleClouds(iLayer), arrPixels) << "the same picture on every run";
        auto const At = [&](TSU32 x, TSU32 y) { return arrPixels[static_cast<size_t>(y) * n + x]; };

        TSU32 u32Clear = 0, u32Dense = 0;
        TSI32 iInnerStep = 0, iEdgeStep = 0;
        for (TSU32 y = 0; y < n; ++y)
            for (TSU32 x = 0; x < n; ++x)
            {
                TSU32 const u32Pixel = At(x, y);
                ASSERT_EQ(u32Pixel >> 24, 0xFFu) << x << ", " << y;
                ASSERT_EQ((u32Pixel >> 8) & 0xFFu, (u32Pixel >> 16) & 0xFFu) << x << ", " << y;
                ASSERT_EQ(u32Pixel & 0xFFu, (u32Pixel >> 16) & 0xFFu) << x << ", " << y;
                u32Clear += Density(u32Pixel) == 0;
                u32Dense += Density(u32Pixel) >= 128;
                // The step to the right and down neighbour, wrapping round
                // the edges.
                for (TSU32 const u32Next : {At((x + 1) % n, y), At(x, (y + 1) % n)})
                {
                    TSI32 const iStep = std::abs(Density(u32Next) - Density(u32Pixel));
                    TSI32 &     iMost = (x + 1 == n || y + 1 == n) ? iEdgeStep : iInnerStep;
                    iMost             = std::max(iMost, iStep);
                }
            }
        EXPECT_LE(iEdgeStep, iInnerStep) << "no seam where the picture wraps";
        EXPECT_LE(iInnerStep, 64) << "soft clouds";
        EXPECT_GE(u32Clear, n * n / 5) << "clear sky between the clouds";
        EXPECT_GE(u32Dense, n * n / 20) << "dense clouds";
    }
    EXPECT_NE(g_DrawSampleClouds(1), g_DrawSampleClouds(2));
}

TEST(SampleClouds, EachLayersAbsorptionImageAveragesThirtyTwoWrappedDensitiesInEachDirection)
{
    // The sky reads each channel as the average red of the 32 texels from
    // this one: alpha toward decreasing rows, red toward increasing
    // columns, green toward increasing rows, blue toward decreasing columns.
    TSI32 const n = static_cast<TSI32>(g_u32SampleCloudsSide);
    for (TSI32 const iLayer : {1, 2})
    {
        SCOPED_TRACE(iLayer);
        std::vector<TSU32> const arrClouds     = g_DrawSampleClouds(iLayer);
        std::vector<TSU32> const arrAbsorption = g_DrawSampleCloudsAbsorption(iLayer);
        ASSERT_EQ(arrAbsorption.size(), arrClouds.size());
        auto const Red = [&](TSI32 x, TSI32 y)
        { return Density(arrClouds[static_cast<size_t>(((y % n + n) % n) * n + (x % n + n) % n)]); };
        TSI32 iLit = 0;
        for (TSI32 y = 0; y < n; ++y)
            for (TSI32 x = 0; x < n; ++x)
            {
                TSI32 aiSums[4] = {}; // alpha, red, green, blue
                for (TSI32 i = 0; i < 32; ++i)
                {
                    aiSums[0] += Red(x, y - i);
                    aiSums[1] += Red(x + i, y);
                    aiSums[2] += Red(x, y + i);
                    aiSums[3] += Red(x - i, y);
                }
                TSU32 const u32Expected = static_cast<TSU32>(aiSums[0] / 32) << 24 |
                                          static_cast<TSU32>(aiSums[1] / 32) << 16 |
                                          static_cast<TSU32>(aiSums[2] / 32) << 8 | static_cast<TSU32>(aiSums[3] / 32);
                ASSERT_EQ(arrAbsorption[static_cast<size_t>(y * n + x)], u32Expected) << x << ", " << y;
                iLit += u32Expected != 0;
            }
        EXPECT_GT(iLit, 0) << "the clouds absorb";
    }
}
