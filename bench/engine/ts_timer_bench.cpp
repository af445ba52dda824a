// The timer's per-frame step with an injected clock (16 ms per frame),
// 10 M updates, against an empty loop of as many steps: a sanity check that
// an update stays a handful of float operations.

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr int ms_iUpdates = 10000000 / c_iSizeScale;

    TSU32 SteppingClock(void * a_pContext)
    {
        TSU32 & u32Now = *static_cast<TSU32 *>(a_pContext);
        u32Now += 16;
        return u32Now;
    }
} // namespace

static void BM_Timer_Update(benchmark::State & a_State)
{
    TSU32   u32Now = 0;
    eCTimer Timer;
    Timer.SetClock(&SteppingClock, &u32Now);
    Timer.SetMinFPS(10.0f);
    for (auto _ : a_State)
    {
        for (int i = 0; i < ms_iUpdates; ++i)
            Timer.Update(TSFalse);
        benchmark::DoNotOptimize(Timer.GetFrameTime());
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iUpdates);
}
BENCHMARK(BM_Timer_Update)->Unit(benchmark::kMillisecond);

static void BM_Baseline_EmptyLoop(benchmark::State & a_State)
{
    for (auto _ : a_State)
    {
        for (int i = 0; i < ms_iUpdates; ++i)
            benchmark::DoNotOptimize(i);
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iUpdates);
}
BENCHMARK(BM_Baseline_EmptyLoop)->Unit(benchmark::kMillisecond);
