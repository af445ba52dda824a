// One headless frame of the application (no graphics module) against the
// processor's walk alone over the same 1,000 processibles; and the profiler's
// refresh of 1,000 sections against the profile manager's PrepareStats alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_profiler.h"
#include "engine/app/ts_application.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_profileradmin.h"

namespace
{
    // Stands in for a real processible at the lowest cost: all mask bits are set, and the work is
    // one increment, so the time measured is mostly that of the walk.
    class eCBenchProcessible : public eCProcessible
    {
    public:
        explicit eCBenchProcessible(TSU8 a_u8Priority) : m_u8Priority(a_u8Priority) {}
        TSU8  GetProcessingPriority() const override { return m_u8Priority; }
        TSU32 GetProcessingMask() const override { return 0xFFFFFFFF; }
        void  OnProcess() override { ++m_u32Calls; }

        TSU8  m_u8Priority;
        TSU32 m_u32Calls = 0;
    };

    // The using declaration makes OnRun public here, so that the benchmark can call single frames
    // directly.
    class eCFrameBenchApplication : public eCApplication
    {
    public:
        using eCApplication::OnRun;
    };

    // Keeps 1,000 processibles registered for as long as it lives. The processor is a singleton
    // that outlasts this object, so whatever is registered here must be taken out again.
    struct SProcessibles
    {
        SProcessibles()
        {
            for (int i = 0; i < 1000; ++i)
            {
                // Priorities cycle through 0 to 63, so neighbours in registration order differ in
                // priority; 0 to 39 occur 16 times and the rest 15 times. Each item has its own
                // allocation, so the registered pointer stays valid when the vector grows.
                m_arrItems.push_back(std::make_unique<eCBenchProcessible>(static_cast<TSU8>(i % 64)));
                eCProcessor::GetInstance().Register(m_arrItems.back().get());
            }
        }
        ~SProcessibles()
        {
            // The destructor body runs before the members are destroyed, so each item is
            // unregistered while it still exists.
            for (auto & pItem : m_arrItems)
                eCProcessor::GetInstance().Unregister(pItem.get());
        }
        std::vector<std::unique_ptr<eCBenchProcessible>> m_arrItems;
    };

    void BM_ApplicationFrame_OnRun(benchmark::State & a_State)
    {
        SProcessibles           Items;
        eCFrameBenchApplication App;
        for (auto _ : a_State)
            App.OnRun();
        // An item here is one whole frame, not one processible; the baseline counts the same way,
        // so the two rates compare directly.
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_ApplicationFrame_OnRun);

    void BM_Baseline_ProcessorWalk(benchmark::State & a_State)
    {
        SProcessibles Items;
        for (auto _ : a_State)
            eCProcessor::GetInstance().Process(0);
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_ProcessorWalk);

    // 1,000 sections: 10 below the root, each with 99 children; every one is
    // opened and closed once a frame.
    struct SSections
    {
        // The global configuration layer is created before the options are set on it. Profiling is
        // switched on last, and the frame step then opens the first frame.
        SSections()
        {
            for (int i = 0; i < 1000; ++i)
                m_arrNames.push_back("Section" + std::to_string(i));
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            eSProfilerOptions const & Options = eSProfilerOptions::GetInstance();
            Options.m_UpdateInterval.Set(eECfgLayer_Global, -1);
            Options.m_RecursionDepth.Set(eECfgLayer_Global, 2);
            Options.m_HideBelow.Set(eECfgLayer_Global, 0.0f);
            Options.m_MaxNodesPerLevel.Set(eECfgLayer_Global, 0);
            bCProfileManager::EnableProfiling(TSTrue);
            bCProfileManager::NextFrame();
        }
        // Starts and stops must pair up, since nesting alone makes the tree. For i = 3, Section300
        // is opened, Section301 to Section399 are opened and closed inside it, and then Section300
        // is closed.
        void Frame() const
        {
            for (int i = 0; i < 10; ++i)
            {
                bCProfileManager::StartProfile(m_arrNames[i * 100].c_str());
                for (int j = 1; j < 100; ++j)
                {
                    bCProfileManager::StartProfile(m_arrNames[i * 100 + j].c_str());
                    bCProfileManager::StopProfile();
                }
                bCProfileManager::StopProfile();
            }
        }
        std::vector<std::string> m_arrNames;
    };

    // Both profiler benchmarks share this one object. It is built on the first call, so profiling
    // is not switched on at program start, and the names stay at fixed addresses until the program
    // ends.
    SSections & Sections()
    {
        static SSections s_Sections;
        return s_Sections;
    }

    void BM_Profiler_Refresh(benchmark::State & a_State)
    {
        SSections const & Tree = Sections();
        eCProfilerAdmin   Admin;
        Admin.Initialize();
        Tree.Frame();
        for (auto _ : a_State)
        {
            // Each refresh ends its frame, so the tree has to be recorded again for every
            // iteration. That happens with the timer stopped, which leaves the cost of the 2,000
            // start and stop calls out.
            a_State.PauseTiming();
            Tree.Frame();
            a_State.ResumeTiming();
            Admin.NextFrame(); // refreshes every frame: PrepareStats, both lists, the frame step
        }
        benchmark::DoNotOptimize(Admin.GetEntries().GetCount());
    }
    BENCHMARK(BM_Profiler_Refresh);

    void BM_Baseline_PrepareStats(benchmark::State & a_State)
    {
        SSections const & Tree = Sections();
        Tree.Frame();
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            Tree.Frame();
            a_State.ResumeTiming();
            // The statistics are prepared before the frame step, while the recorded frame is still
            // the current one. The step is timed here as well because the admin's NextFrame
            // includes it.
            bCProfileManager::PrepareStats();
            bCProfileManager::NextFrame();
        }
    }
    BENCHMARK(BM_Baseline_PrepareStats);
} // namespace
