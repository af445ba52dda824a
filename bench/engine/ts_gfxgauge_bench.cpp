// Gauges: 100,000 executes of one visual (a shader of a material with two
// texture blocks, indexed quad) on the Direct3D stand-in while the gauges
// count everything (modus 3: the execute callbacks of the object classes,
// the device's switch and draw hooks) against the same executes with every
// hook removed (modus 0). The cached states are reset before each execute,
// so every execute sends its material and blocks and passes all the hooks
// a full frame would. Both report the gauge's draw calls per execute.

#include <benchmark/benchmark.h>

#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchshader.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxshader.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "tests/engine/ts_gfxquad.h"

namespace
{
    typedef eCGfxShared G;

    class eCBenchContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    constexpr TSU32 g_u32Executes = 100000;

    void RunVisualExecutes(benchmark::State & a_State, G::eEGaugeModus a_enuModus)
    {
        SBenchDevice Device;
        if (!Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        eCBenchContexts::SetDevice(Device.m_pDevice);
        Device.m_pDevice->GetHandle()->BeginScene();
        eCGfxShader * pShader = g_MakeBenchShader();
        eCGfxVisual * pVisual = g_MakeQuadVisual();
        pVisual->AttachShader(pShader);

        eCGfxGaugeAdmin Gauge;
        Gauge.Create();
        Gauge.SetModus(a_enuModus);
        for (auto _ : a_State)
        {
            for (TSU32 i = 0; i < g_u32Executes; ++i)
            {
                eCGfxMaterial::sResetCachedStates();
                eCGfxTextureBlock::sResetCachedStates();
                eCGfxShader::sResetCachedStates();
                benchmark::DoNotOptimize(pVisual->Execute());
            }
        }
        a_State.counters["gauge_draws_per_execute"] = benchmark::Counter(
            static_cast<double>(eCGfxGaugeAdmin::GetDrawCalls()) / g_u32Executes, benchmark::Counter::kAvgIterations);
        Gauge.SetModus(G::eEGaugeModus_Off);
        Gauge.Destroy();

        pVisual->ReleaseReference();
        pShader->ReleaseReference();
        Device.m_pDevice->GetHandle()->EndScene();
        eCBenchContexts::SetDevice(nullptr);
    }

    void BM_VisualExecuteGaugeModus3(benchmark::State & a_State)
    {
        RunVisualExecutes(a_State, G::eEGaugeModus_Device);
    }
    BENCHMARK(BM_VisualExecuteGaugeModus3)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VisualExecuteGaugeModus0(benchmark::State & a_State)
    {
        RunVisualExecutes(a_State, G::eEGaugeModus_Off);
    }
    BENCHMARK(BM_Baseline_VisualExecuteGaugeModus0)->Unit(benchmark::kMillisecond);
} // namespace
