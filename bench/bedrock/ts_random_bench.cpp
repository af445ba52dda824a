/*
 * Measures one 32-bit draw from the shared twister against std::mt19937, both seeded with 5489.
 * The first 100,000 draws are compared before timing, and a mismatch aborts the process, so no
 * rate is reported for a different sequence.
 */
#include "bedrock/math/ts_random.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include <benchmark/benchmark.h>

namespace
{
    // The generator is only worth measuring if it is the reference sequence.
    void RequireReferenceSequence()
    {
        bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
        bCMersenneTwister::SetSeed(5489u);
        std::mt19937 Reference(5489u);
        for (int i = 0; i < 100000; ++i)
        {
            if (Twister.RandU32() != Reference())
            {
                std::fprintf(stderr, "bCMersenneTwister differs from std::mt19937 at draw %d\n", i);
                std::abort();
            }
        }
    }

    void BM_MersenneTwister_RandU32(benchmark::State & a_State)
    {
        RequireReferenceSequence();
        bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
        // The check has already advanced the generator by 100,000 draws; seeding again starts the
        // timed loop where the baseline starts.
        bCMersenneTwister::SetSeed(5489u);
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Twister.RandU32());
    }
    BENCHMARK(BM_MersenneTwister_RandU32);

    void BM_Baseline_StdMt19937(benchmark::State & a_State)
    {
        std::mt19937 Reference(5489u);
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Reference());
    }
    BENCHMARK(BM_Baseline_StdMt19937);
} // namespace
