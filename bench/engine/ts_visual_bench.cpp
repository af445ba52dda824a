// Visuals: 10,000 executes of one visual with the class-wide state skipping
// on (from the second execute only the draw reaches the device) against the
// same executes with the cached states reset before each (every material
// and texture-block state sent again); and one batch of a visual
// collection, 5,000 entries with 4 instances each, against executing the
// same 20,000 instances one by one. Both report the calls that reached the
// Direct3D stand-in per iteration.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchshader.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxshader.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_gfxquad.h"

namespace
{
    class eCBenchContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    TSU64 DeviceCalls()
    {
        TSU64 u64Calls = 0;
        // Relies on the values of ECall running from 0 without gaps, with Count after the last of
        // them.
        for (TSU32 i = 0; i < static_cast<TSU32>(d3d9::ECall::Count); ++i)
            u64Calls += d3d9::GetCallCount(static_cast<d3d9::ECall>(i));
        return u64Calls;
    }

    // A device in a scene, current for new graphics objects, and a shader
    // of a material with two texture blocks.
    struct SScene
    {
        SScene() : m_pDevice(m_Device.m_pDevice)
        {
            // Without a device the shader stays null and no scene is begun; the destructor tests
            // both pointers for this case, and Ready reports it.
            if (!m_pDevice)
                return;
            // The device must be current before the shader is made, as new graphics objects take
            // it from there.
            eCBenchContextAdmin::SetDevice(m_pDevice);
            m_pDevice->GetHandle()->BeginScene();
            m_pShader = g_MakeBenchShader();
        }
        ~SScene()
        {
            // Releases in the reverse order of creation: visuals, shader, then the scene and the
            // current pointer. m_Device itself goes after this body, so the device is still there
            // for these calls.
            for (eCGfxVisual * pVisual : m_arrVisuals)
                pVisual->ReleaseReference();
            if (m_pShader)
                m_pShader->ReleaseReference();
            if (m_pDevice)
            {
                m_pDevice->GetHandle()->EndScene();
                eCBenchContextAdmin::SetDevice(nullptr);
            }
        }

        eCGfxVisual * MakeVisual()
        {
            eCGfxVisual * pVisual = g_MakeQuadVisual();
            pVisual->AttachShader(m_pShader);
            // The scene keeps the reference and releases it at its end; callers borrow the pointer
            // and must not release it.
            m_arrVisuals.push_back(pVisual);
            return pVisual;
        }

        // On false the benchmark is already marked as failed, and the caller must return before
        // using the scene.
        bool Ready(benchmark::State & a_State)
        {
            if (!m_pDevice)
                a_State.SkipWithError("no device");
            return m_pDevice != nullptr;
        }

        // Must stay declared above m_pDevice, which is initialised from it; members are
        // initialised in the order of declaration.
        SBenchDevice               m_Device;
        eCDX9Device *              m_pDevice = nullptr;
        eCGfxShader *              m_pShader = nullptr;
        std::vector<eCGfxVisual *> m_arrVisuals;
    };

    constexpr TSU32 g_u32Executes = 10000;

    void ResetCachedStates()
    {
        eCGfxMaterial::sResetCachedStates();
        eCGfxTextureBlock::sResetCachedStates();
        eCGfxShader::sResetCachedStates();
    }

    void ReportCalls(benchmark::State & a_State, TSU64 a_u64Calls, TSU32 a_u32Executes)
    {
        // Divides twice: here by the executes of one iteration, then by the iterations through
        // kAvgIterations. With 30,000 calls, 10,000 executes and 3 iterations, 3 becomes 1 call
        // per execute.
        a_State.counters["device_calls_per_execute"] =
            benchmark::Counter(static_cast<double>(a_u64Calls) / a_u32Executes, benchmark::Counter::kAvgIterations);
    }

    void BM_VisualExecuteSkippingStates(benchmark::State & a_State)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        eCGfxVisual * pVisual = Scene.MakeVisual();
        // Starts from unknown states, then one uncounted execute sends them, so that the timed
        // executes find them already set.
        ResetCachedStates();
        pVisual->Execute();
        d3d9::ClearCalls();
        for (auto _ : a_State)
        {
            for (TSU32 i = 0; i < g_u32Executes; ++i)
                benchmark::DoNotOptimize(pVisual->Execute());
        }
        ReportCalls(a_State, DeviceCalls(), g_u32Executes);
    }
    BENCHMARK(BM_VisualExecuteSkippingStates)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VisualExecuteWithResetStates(benchmark::State & a_State)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        eCGfxVisual * pVisual = Scene.MakeVisual();
        d3d9::ClearCalls();
        for (auto _ : a_State)
        {
            for (TSU32 i = 0; i < g_u32Executes; ++i)
            {
                // Inside the inner loop on purpose: the time therefore holds the cost of the
                // resets as well as that of the extra device calls.
                ResetCachedStates();
                benchmark::DoNotOptimize(pVisual->Execute());
            }
        }
        ReportCalls(a_State, DeviceCalls(), g_u32Executes);
    }
    BENCHMARK(BM_Baseline_VisualExecuteWithResetStates)->Unit(benchmark::kMillisecond);

    // 5,000 entries over 50 visuals give 100 entries to a visual; times 4 instances they make the
    // 20,000 executes used as the divisor.
    constexpr TSU32 g_u32Entries   = 5000;
    constexpr TSU32 g_u32Instances = 4;
    constexpr TSU32 g_u32Visuals   = 50;

    void BM_VisualCollectionBatch(benchmark::State & a_State)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        for (TSU32 i = 0; i < g_u32Visuals; ++i)
            Scene.MakeVisual();
        eCGfxVisualCollection * pCollection = new eCGfxVisualCollection;
        pCollection->Create();
        std::vector<void *> arrEntries;
        // Entries 0, 50, 100 and so on share visual 0, while the second argument differs for each
        // entry. The returned pointers are kept as handles for BatchInstance.
        for (TSU32 i = 0; i < g_u32Entries; ++i)
            arrEntries.push_back(pCollection->AddVisual(Scene.m_arrVisuals[i % g_u32Visuals], static_cast<TSI32>(i)));
        d3d9::ClearCalls();
        for (auto _ : a_State)
        {
            pCollection->BeginBatch();
            for (void * pEntry : arrEntries)
                for (TSU32 k = 0; k < g_u32Instances; ++k)
                    pCollection->BatchInstance(pEntry, nullptr, nullptr);
            // Stays inside the timed loop, so that work done on closing the batch is timed and
            // counted too.
            pCollection->EndBatch();
        }
        ReportCalls(a_State, DeviceCalls(), g_u32Entries * g_u32Instances);
        // Comes before Scene releases the visuals that the entries were made from.
        pCollection->ReleaseReference();
    }
    BENCHMARK(BM_VisualCollectionBatch)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VisualExecutesOneByOne(benchmark::State & a_State)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        for (TSU32 i = 0; i < g_u32Visuals; ++i)
            Scene.MakeVisual();
        d3d9::ClearCalls();
        for (auto _ : a_State)
        {
            // Walks the visuals in the order of the batch entries, 4 executes of one visual in a
            // row. Nothing resets the cached states here, so repeated states may be skipped in
            // this baseline too.
            for (TSU32 i = 0; i < g_u32Entries; ++i)
                for (TSU32 k = 0; k < g_u32Instances; ++k)
                    benchmark::DoNotOptimize(Scene.m_arrVisuals[i % g_u32Visuals]->Execute());
        }
        ReportCalls(a_State, DeviceCalls(), g_u32Entries * g_u32Instances);
    }
    BENCHMARK(BM_Baseline_VisualExecutesOneByOne)->Unit(benchmark::kMillisecond);
} // namespace
