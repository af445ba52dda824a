/*
 * Times three loops over the same rising coordinate: two noise functions of the one object that
 * GetPerlinNoise returns, and a masked read from a table filled before the timing starts. The
 * coordinates come from the loop counter alone, so each iteration samples the same points. Each
 * loop hands its sum to DoNotOptimize, without which the compiler could drop the work.
 */
#include "bedrock/math/ts_noise.h"
#include "bench/ts_benchscale.h"

#include <vector>

#include <benchmark/benchmark.h>

// 10M samples of the improved noise in 3D against the classic noise and, as
// the floor of any table-driven noise, a loop reading a 64k-float table.

namespace
{
    constexpr int c_iSamples = 10000000 / c_iSizeScale;

    void BM_Noise_Improved3D_10M(benchmark::State & a_State)
    {
        bCPerlinNoise const & Perlin = bCNoise::GetPerlinNoise();
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (int i = 0; i < c_iSamples; ++i)
            {
                // Ten million is below 2^24, so the counter converts to float without rounding; i
                // = 1000 gives 13.7.
                float const fT = static_cast<float>(i) * 0.0137f;
                fSum += Perlin.ImprovedNoise(fT, fT * 0.71f + 3.0f, fT * 0.37f + 7.0f);
            }
            benchmark::DoNotOptimize(fSum);
        }
    }
    BENCHMARK(BM_Noise_Improved3D_10M)->Unit(benchmark::kMillisecond);

    void BM_Noise_Classic3D_10M(benchmark::State & a_State)
    {
        bCPerlinNoise const & Perlin = bCNoise::GetPerlinNoise();
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (int i = 0; i < c_iSamples; ++i)
            {
                float const fT = static_cast<float>(i) * 0.0137f;
                fSum += Perlin.Noise(fT, fT * 0.71f + 3.0f, fT * 0.37f + 7.0f);
            }
            benchmark::DoNotOptimize(fSum);
        }
    }
    BENCHMARK(BM_Noise_Classic3D_10M)->Unit(benchmark::kMillisecond);

    void BM_Baseline_TableRead64k_10M(benchmark::State & a_State)
    {
        std::vector<float> arrTable(65536);
        for (size_t i = 0; i < arrTable.size(); ++i)
            arrTable[i] = static_cast<float>(i % 251) * 0.01f;
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (int i = 0; i < c_iSamples; ++i)
            {
                float const fT = static_cast<float>(i) * 0.0137f;
                // The mask wraps the index into the 65536 entries: i = 1000 reads entry 219 (13.7
                // * 16 = 219.2), while i = 300002 gives 65760 and reads entry 224.
                fSum += arrTable[static_cast<unsigned>(static_cast<int>(fT * 16.0f)) & 0xFFFFu];
            }
            benchmark::DoNotOptimize(fSum);
        }
    }
    BENCHMARK(BM_Baseline_TableRead64k_10M)->Unit(benchmark::kMillisecond);
} // namespace
