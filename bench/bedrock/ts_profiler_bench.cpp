/*
 * Times one start/stop pair of the profiler next to a baseline that reads the monotonic clock
 * twice and sums the differences in nanoseconds. Both loops count one item per iteration, so their
 * item rates compare directly.
 */
#include <ctime>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_profiler.h"

// A StartProfile/StopProfile pair on an existing section against the two
// clock_gettime calls that time the same span.

namespace
{
    char const c_pcSection[] = "BenchSection";

    void BM_Profiler_StartStop(benchmark::State & a_State)
    {
        bCProfileManager::StartProfile(c_pcSection); // create the section outside the loop
        bCProfileManager::StopProfile();
        for (auto _ : a_State)
        {
            bCProfileManager::StartProfile(c_pcSection);
            bCProfileManager::StopProfile();
        }
        benchmark::DoNotOptimize(bCProfileManager::GetLastTiming());
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Profiler_StartStop);

    void BM_Baseline_TwoClockGettime(benchmark::State & a_State)
    {
        TSI64 i64Total = 0;
        for (auto _ : a_State)
        {
            timespec Start, Stop;
            clock_gettime(CLOCK_MONOTONIC, &Start);
            clock_gettime(CLOCK_MONOTONIC, &Stop);
            // The seconds part may step while the nanoseconds wrap: from 1.999999900 s to
            // 2.000000100 s this adds 1000000000 + (100 - 999999900) = 200 ns.
            i64Total += static_cast<TSI64>(Stop.tv_sec - Start.tv_sec) * 1000000000 + (Stop.tv_nsec - Start.tv_nsec);
        }
        benchmark::DoNotOptimize(i64Total);
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_TwoClockGettime);
} // namespace
