// The trees' per-frame wind:
// - BM_TreeWind_Step4: the tree module's wind step with 4 wind components
//   of different strengths and bends, the camera given, the game time
//   moving 1/60 s a step; the baseline copies 4 x 3 matrices and blends 4
//   parameter sets with equal weights in a raw loop.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bench/ts_benchscale.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_speedtreewind_ps.h"
#include "engine/components/scene/ts_camerabase.h"
#include "platform/speedtree/ts_speedtree.h"

namespace
{
    constexpr int   g_iTreeWindSteps = 10000 / c_iSizeScale;
    constexpr int   g_iTreeWinds     = 4;
    constexpr float g_fTreeWindFrame = 1.0f / 60.0f;

    void BM_TreeWind_Step4(benchmark::State & a_State)
    {
        TreeKit::ResetGlobals();
        eCSpeedTreeAdmin Admin;
        Admin.Create();
        eCSpeedTreeAdmin::SetInstance(&Admin);
        std::vector<eCSpeedTreeWind_PS *> arrWinds;
        for (int i = 0; i < g_iTreeWinds; ++i)
        {
            auto * pWind = static_cast<eCSpeedTreeWind_PS *>(eCSpeedTreeWind_PS::CreateObject());
            pWind->SetWindStrength(0.2f + 0.2f * static_cast<TSF32>(i));
            pWind->SetMaxBendAngle(10.0f + 5.0f * static_cast<TSF32>(i));
            arrWinds.push_back(pWind);
        }
        eCCameraBase Camera;
        Camera.SetPosition(bCVector(10.0f, 200.0f, 30.0f));
        TSF32 fTime = 1.0f;
        for (auto _ : a_State)
            for (int i = 0; i < g_iTreeWindSteps; ++i)
            {
                fTime += g_fTreeWindFrame;
                Admin.StepWind(fTime, &Camera);
                benchmark::DoNotOptimize(Admin.GetWindMatrices());
            }
        a_State.counters["winds"] = static_cast<double>(Admin.GetSpeedWindCount());
        for (eCSpeedTreeWind_PS * pWind : arrWinds)
            pWind->ReleaseReference();
        eCSpeedTreeAdmin::SetInstance(nullptr);
        Admin.Shutdown();
        TreeKit::ResetGlobals();
    }
    BENCHMARK(BM_TreeWind_Step4)->Unit(benchmark::kMillisecond);

    // 4 x 3 wind matrices copied and 4 parameter sets (the wind's 32 floats)
    // blended with equal weights.
    void BM_Baseline_TreeWindCopiesAndBlend(benchmark::State & a_State)
    {
        constexpr int      iFloats = static_cast<int>(sizeof(TreeKit::SpeedWind::SParams) / sizeof(float));
        std::vector<float> arrParams(static_cast<std::size_t>(g_iTreeWinds) * iFloats, 0.5f);
        std::vector<float> arrBlend(iFloats);
        bCMatrix           amatSource[g_iTreeWinds][3];
        bCMatrix           amatTarget[g_iTreeWinds][3];
        for (auto & arrRow : amatSource)
            for (bCMatrix & matSource : arrRow)
                matSource.SetIdentity();
        for (auto _ : a_State)
            for (int i = 0; i < g_iTreeWindSteps; ++i)
            {
                amatSource[i % g_iTreeWinds][0].AccessElement(0, 3) = static_cast<TSF32>(i);
                for (int w = 0; w < g_iTreeWinds; ++w)
                    for (int m = 0; m < 3; ++m)
                        amatTarget[w][m] = amatSource[w][m];
                std::memset(arrBlend.data(), 0, arrBlend.size() * sizeof(float));
                for (int w = 0; w < g_iTreeWinds; ++w)
                    for (int f = 0; f < iFloats; ++f)
                        arrBlend[static_cast<std::size_t>(f)] +=
                            arrParams[static_cast<std::size_t>(w) * iFloats + static_cast<std::size_t>(f)] *
                            (1.0f / g_iTreeWinds);
                benchmark::DoNotOptimize(amatTarget);
                benchmark::DoNotOptimize(arrBlend.data());
            }
    }
    BENCHMARK(BM_Baseline_TreeWindCopiesAndBlend)->Unit(benchmark::kMillisecond);
} // namespace
