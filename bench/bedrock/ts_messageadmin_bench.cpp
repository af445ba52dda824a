/*
 * Measures what a message costs on its way through the admin, once delivered to a callback and
 * once stopped by the filter. A guard object registers the counting callback for the length of a
 * benchmark and puts the previous setup back afterwards. The callback adds its arguments to a
 * global sum, which keeps the calls observable and lets the filtered run prove that none came
 * through.
 */
#include "bedrock/kernel/ts_messageadmin.h"

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_erroradmin.h"

// Message dispatch: OnMessage above the filter with one callback against a
// direct call of the same callback, and OnMessage below the filter against an
// empty loop. The error admin's history listener is taken away first, so
// that exactly one callback runs.

namespace
{
    // A running sum, not a count: a dispatched message adds 3 + 1 + 1 + 2 = 7. It may wrap, which
    // does no harm because it is only tested for change.
    TSU32 g_u32Calls = 0;

    // Kept out of line so that the direct baseline pays for a real call too.
    __attribute__((noinline)) TSBool CountingCallback(bEMessageTypes a_enuType, char const * a_pcText,
                                                      char const * a_pcDescription, std::uintptr_t a_uUserData,
                                                      char const * a_pcText2, TSI32 a_iValue1, TSI32 a_iValue2)
    {
        benchmark::DoNotOptimize(a_pcText);
        benchmark::DoNotOptimize(a_pcDescription);
        benchmark::DoNotOptimize(a_pcText2);
        g_u32Calls += static_cast<TSU32>(a_enuType) + static_cast<TSU32>(a_uUserData) + static_cast<TSU32>(a_iValue1) +
                      static_cast<TSU32>(a_iValue2);
        return TSTrue;
    }

    // Must live as long as the timed loop, since its destructor unregisters the callback and
    // creates the error admin again.
    struct OneCallback
    {
        bCMessageAdmin & Admin = bCMessageAdmin::GetInstance();
        OneCallback()
        {
            bCErrorAdmin::GetInstance().Destroy(); // drops the history listener
            Admin.RegisterCallback(&CountingCallback, bEMessageCallbackPriority_Normal, 1);
        }
        ~OneCallback()
        {
            Admin.UnregisterCallback(&CountingCallback);
            bCErrorAdmin::GetInstance().Create();
        }
    };

    void BM_MessageAdmin_Dispatch(benchmark::State & a_State)
    {
        OneCallback Setup;
        for (auto _ : a_State)
            Setup.Admin.OnMessage(static_cast<bEMessageTypes>(3), "text", "description", nullptr, 1, 2);
        benchmark::DoNotOptimize(g_u32Calls);
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_MessageAdmin_Dispatch);

    void BM_Baseline_DirectCall(benchmark::State & a_State)
    {
        // Being volatile, the pointer is loaded anew for each call, so the compiler cannot replace
        // it with the known target. The user data comes fourth here, while OnMessage takes none;
        // it was given at registration.
        bFMessageCallback volatile pfnCallback = &CountingCallback;
        for (auto _ : a_State)
            pfnCallback(static_cast<bEMessageTypes>(3), "text", "description", 1, nullptr, 1, 2);
        benchmark::DoNotOptimize(g_u32Calls);
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_DirectCall);

    void BM_MessageAdmin_Filtered(benchmark::State & a_State)
    {
        OneCallback Setup;
        TSU32 const u32Before = g_u32Calls;
        for (auto _ : a_State)
        {
            TSBool const bResult =
                Setup.Admin.OnMessage(static_cast<bEMessageTypes>(1), "text", "description", nullptr, 1, 2);
            benchmark::DoNotOptimize(bResult);
        }
        // Type 1 would add 1 + 1 + 1 + 2 = 5, so a single message that got through shows up here,
        // and the result is reported as an error.
        if (g_u32Calls != u32Before)
            a_State.SkipWithError("a filtered message reached the callback");
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_MessageAdmin_Filtered);

    void BM_Baseline_EmptyLoop(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            TSBool const bResult = TSTrue;
            benchmark::DoNotOptimize(bResult);
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_EmptyLoop);
} // namespace
