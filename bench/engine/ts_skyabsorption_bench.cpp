// The cloud absorption image of a 512 × 512 cloud image: the sky's sliding
// sums against the straightforward four 32-texel loops per texel (128
// reads a texel), which give the same bytes.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/components/environment/ts_skydome_ps.h"

namespace
{
    // Measures the sky's absorption builder and a direct version of the same sums on one generated
    // image. Both benchmarks take their input from the same seeded generator, so they work on
    // equal bytes, and both allocate input and output before the timing. The direct version packs
    // four averages into one 32-bit value per texel, while the builder writes to a byte buffer
    // with a given row pitch.
    constexpr TSU32 g_u32AbsorptionBenchSize = 512;

    std::vector<TSU8> AbsorptionBenchClouds()
    {
        // Four bytes a texel: 512 * 512 * 4 = 1,048,576 bytes. The fixed seed makes each call
        // return the same image.
        std::vector<TSU8> arrImage(static_cast<size_t>(g_u32AbsorptionBenchSize) * g_u32AbsorptionBenchSize * 4);
        std::mt19937      Random(5);
        for (TSU8 & u8Byte : arrImage)
            u8Byte = static_cast<TSU8>(Random());
        return arrImage;
    }

    void BM_SkyAbsorption_512(benchmark::State & a_State)
    {
        std::vector<TSU8> const arrClouds = AbsorptionBenchClouds();
        std::vector<TSU8>       arrOut(arrClouds.size());
        TSU32 const             n = g_u32AbsorptionBenchSize;
        for (auto _ : a_State)
        {
            // The pitch is in bytes, 4 * 512 = 2,048, for source and target alike.
            benchmark::DoNotOptimize(
                eCSkydome_PS::BuildAbsorptionTexels(arrClouds.data(), 4 * n, n, n, arrOut.data(), 4 * n));
            benchmark::DoNotOptimize(arrOut.data());
        }
    }
    BENCHMARK(BM_SkyAbsorption_512)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SkyAbsorptionFourLoops(benchmark::State & a_State)
    {
        std::vector<TSU8> const arrClouds = AbsorptionBenchClouds();
        std::vector<TSU32>      arrOut(arrClouds.size() / 4);
        // Signed, because y - i and x - i go below zero at the upper and left edges.
        TSI64 const             n   = g_u32AbsorptionBenchSize;
        auto                    Red = [&](TSI64 a_iX, TSI64 a_iY)
        {
            // Coordinates wrap around the image. The remainder of a negative number is negative in
            // C++, hence the added n: x = -1 gives (-1 + 512) % 512 = 511. Byte 2 of the texel is
            // read, so Red(-1, 0) reads byte 511 * 4 + 2 = 2046.
            return static_cast<TSF32>(
                arrClouds[static_cast<size_t>((((a_iY % n) + n) % n * n + ((a_iX % n) + n) % n) * 4 + 2)]);
        };
        for (auto _ : a_State)
        {
            for (TSI64 y = 0; y < n; ++y)
                for (TSI64 x = 0; x < n; ++x)
                {
                    TSF32 fUp = 0.0f, fRight = 0.0f, fDown = 0.0f, fLeft = 0.0f;
                    // All four sums start at i = 0, so the texel itself counts once in each
                    // direction.
                    for (TSI64 i = 0; i < 32; ++i)
                        fUp += Red(x, y - i);
                    for (TSI64 i = 0; i < 32; ++i)
                        fRight += Red(x + i, y);
                    for (TSI64 i = 0; i < 32; ++i)
                        fDown += Red(x, y + i);
                    for (TSI64 i = 0; i < 32; ++i)
                        fLeft += Red(x - i, y);
                    // 0.03125 is 1/32, which turns each sum into an average, cut to a whole
                    // number: a sum of 100 gives 3.125 and stores 3. The largest sum, 32 * 255 =
                    // 8,160, gives 255, so no average spills into the neighbouring byte.
                    arrOut[static_cast<size_t>(y * n + x)] =
                        (static_cast<TSU32>(fUp * 0.03125f) << 24) | (static_cast<TSU32>(fRight * 0.03125f) << 16) |
                        (static_cast<TSU32>(fDown * 0.03125f) << 8) | static_cast<TSU32>(fLeft * 0.03125f);
                }
            benchmark::DoNotOptimize(arrOut.data());
        }
    }
    BENCHMARK(BM_Baseline_SkyAbsorptionFourLoops)->Unit(benchmark::kMillisecond);
} // namespace
