// Cameras: 10,000 executes of one camera with attached camera states and
// optimisation on (from the second execute the unchanged camera sends no
// matrices, only its states are executed) against the same executes with
// optimisation off (view and projection sent every time). Both report the
// calls that reached the Direct3D stand-in per iteration.

#include <benchmark/benchmark.h>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "platform/d3d9/ts_d3d9control.h"

namespace
{
    class eCBenchContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    constexpr int s_iExecutes = 10000;

    void RunCameraExecutes(benchmark::State & a_State, bool a_bOptimize)
    {
        SBenchDevice Device;
        if (!Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        eCBenchContextAdmin::SetDevice(Device.m_pDevice);
        {
            eCGfxCamera         Camera;
            eCGfxCameraStates * pStates = new eCGfxCameraStates;
            pStates->Create();
            Camera.Create();
            Camera.AttachCameraStates(pStates);
            pStates->ReleaseReference();
            bCMatrix matView;
            matView.SetIdentity();
            matView(3, 2) = 10.0f;
            Camera.SetViewMatrix(matView);
            if (a_bOptimize)
            {
                eCGfxCamera::sEnableOptimization();
                eCGfxCameraStates::sEnableOptimization();
            }
            else
            {
                eCGfxCamera::sDisableOptimization();
                eCGfxCameraStates::sDisableOptimization();
            }
            eCGfxCamera::sResetCachedStates();
            eCGfxCameraStates::sResetCachedStates();
            TSU64 const u64Before = d3d9::GetCallCount(d3d9::ECall::SetTransform);
            for (auto _ : a_State)
                for (int i = 0; i < s_iExecutes; ++i)
                    benchmark::DoNotOptimize(Camera.Execute());
            a_State.counters["SetTransform/iteration"] =
                static_cast<double>(d3d9::GetCallCount(d3d9::ECall::SetTransform) - u64Before) /
                static_cast<double>(a_State.iterations());
            eCGfxCamera::sDisableOptimization();
            eCGfxCameraStates::sDisableOptimization();
        }
        eCBenchContextAdmin::SetDevice(nullptr);
    }

    void BM_CameraExecuteOptimised(benchmark::State & a_State)
    {
        RunCameraExecutes(a_State, true);
    }
    BENCHMARK(BM_CameraExecuteOptimised)->Unit(benchmark::kMicrosecond);

    // Baseline: every execute sends view and projection.
    void BM_CameraExecuteUnoptimised(benchmark::State & a_State)
    {
        RunCameraExecutes(a_State, false);
    }
    BENCHMARK(BM_CameraExecuteUnoptimised)->Unit(benchmark::kMicrosecond);
} // namespace
