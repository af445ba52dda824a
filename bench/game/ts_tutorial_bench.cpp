// The tutorial admin's choice of an automatic event.
//
// BM_TutorialAdmin_StartNextEvent500: what the admin's per-frame processing
// runs while no event runs, over 500 automatic events (valid, permanent or
// run once, sort values spread): the walk of the event map, the sort of
// the candidates (run-once first, then the smaller sort value) and the
// condition of each (none holds, so every frame tries all of them; with no
// script admin a condition answers 0 without running a script). Baseline:
// std::sort of a copy of 500 unsorted integers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"

namespace
{
    constexpr int s_iTutorialEvents = 500 / c_iSizeScale;

    // A script entry bound to no library but counted as usable; its holders
    // never bring its count to zero.
    eSScriptBase & TutorialBenchScript()
    {
        static bCString const s_strName("Tut_Bench_Condition");
        static int            s_iModule = 0;
        static eSScriptBase   s_Entry{INT_MAX / 2, &s_strName, bCString(), &s_iModule, nullptr, nullptr, 0};
        return s_Entry;
    }

    class CTutorialBenchAdmin : public gCTutorialAdmin
    {
    public:
        using gCTutorialAdmin::StartNextEvent;

        CTutorialBenchAdmin()
        {
            Enable(true);
            TSU32 u32Seed = 12345;
            for (int i = 0; i < s_iTutorialEvents; ++i)
            {
                auto * pEvent = static_cast<gCTutorialEvent *>(gCTutorialEvent::CreateObject());
                pEvent->SetName(bCString::GetFormattedString("Tut_Bench_%04d", i));
                u32Seed = u32Seed * 1664525u + 1013904223u;
                pEvent->SetSortValue(u32Seed >> 20);
                pEvent->SetIsPermanent(i % 3 != 0);
                pEvent->SetCondition(eCScriptProxyScript(&TutorialBenchScript()));
                pEvent->SetCompleted(eCScriptProxyScript(&TutorialBenchScript()));
                m_mapEvents.AddDoc(pEvent);
                pEvent->ReleaseReference();
            }
        }
    };

    void BM_TutorialAdmin_StartNextEvent500(benchmark::State & a_State)
    {
        g_BenchGameEnvironment();
        CTutorialBenchAdmin Admin;
        if (Admin.GetEventCount() != s_iTutorialEvents || !Admin.GetEvent(bCString("Tut_Bench_0001"))->IsValid())
        {
            a_State.SkipWithError("the events were not set up");
            return;
        }
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Admin.StartNextEvent());
        if (Admin.GetCurrentEvent())
            a_State.SkipWithError("an event started");
    }
    BENCHMARK(BM_TutorialAdmin_StartNextEvent500)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SortIntegers500(benchmark::State & a_State)
    {
        std::vector<int> arrSource(static_cast<std::size_t>(s_iTutorialEvents));
        unsigned         uSeed = 12345;
        for (int & iValue : arrSource)
        {
            uSeed  = uSeed * 1664525u + 1013904223u;
            iValue = static_cast<int>(uSeed >> 20);
        }
        std::vector<int> arrWork;
        for (auto _ : a_State)
        {
            arrWork = arrSource;
            std::sort(arrWork.begin(), arrWork.end());
            benchmark::DoNotOptimize(arrWork.data());
        }
    }
    BENCHMARK(BM_Baseline_SortIntegers500)->Unit(benchmark::kMicrosecond);
} // namespace
