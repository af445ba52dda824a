// The trees' per-frame wind:
// - BM_TreeWind_Step4: the tree module's wind step with 4 wind components
//   of different strengths and bends, the camera given, the game time
//   moving 1/60 s a step; the baseline copies 4 x 3 matrices and blends 4
//   parameter sets with equal weights in a raw loop;
// - BM_TreeRenderBuffer_Build5000: the render buffer's geometry build of a
//   5,000-vertex branch geometry (three levels) with software instancing on
//   the Direct3D stand-in; the baseline copies the same vertex bytes once
//   per copy with memcpy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/ts_benchscale.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_speedtreerenderbuffer.h"
#include "engine/components/environment/ts_speedtreewind_ps.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/gfx/ts_gfxcontext.h"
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

    class CBenchTreeContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    constexpr TSU32 g_u32TreeBuildVertices = 5000;

    // A branch geometry of 5,000 vertices with every array filled and
    // levels of 3,000, 2,000 and 1,000 indices.
    void TreeBuildModel(std::vector<unsigned char> & a_arrFile)
    {
        TreeKit::TreeModel        Model;
        TreeKit::BranchGeometry & Geo = Model.m_Branches;
        for (TSU32 v = 0; v < g_u32TreeBuildVertices; ++v)
        {
            float const fX = static_cast<float>(v) * 0.001f;
            Geo.m_arrPositions.insert(Geo.m_arrPositions.end(), {fX, static_cast<float>(v % 7), 0.5f});
            Geo.m_arrNormals.insert(Geo.m_arrNormals.end(), {0.0f, 0.0f, 1.0f});
            Geo.m_arrTangents.insert(Geo.m_arrTangents.end(), {1.0f, 0.0f, 0.0f});
            Geo.m_arrBinormals.insert(Geo.m_arrBinormals.end(), {0.0f, 1.0f, 0.0f});
            Geo.m_arrTexCoords.insert(Geo.m_arrTexCoords.end(), {fX, 0.5f});
            Geo.m_arrWindWeights.push_back(0.25f);
            Geo.m_arrWindMatrixIndices.push_back(static_cast<std::uint8_t>(v % 3));
            Geo.m_arrScalars.push_back(1.0f);
        }
        std::vector<std::uint32_t> arrStrip;
        for (TSU32 i = 0; i < 3000; ++i)
            arrStrip.push_back(i % g_u32TreeBuildVertices);
        for (TSU32 n : {3000u, 2000u, 1000u})
            Geo.m_arrLevels.push_back({std::vector<std::uint32_t>(arrStrip.begin(), arrStrip.begin() + n)});
        TreeKit::SpeedTreeRT::WriteTree(Model, a_arrFile);
    }

    void BM_TreeRenderBuffer_Build5000(benchmark::State & a_State)
    {
        TreeKit::ResetGlobals();
        SBenchDevice Device;
        if (!Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        CBenchTreeContexts::SetDevice(Device.m_pDevice);
        eCSpeedTreeAdmin Admin;
        Admin.Create();
        eCSpeedTreeAdmin::SetInstance(&Admin);
        std::vector<unsigned char> arrFile;
        TreeBuildModel(arrFile);
        eCWraper_SpeedTreeRT    Wrapper;
        eCSpeedTreeRenderBuffer Buffer;
        if (!Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())) || !Buffer.Create(&Wrapper) ||
            !Buffer.HasGemoetry(eCSpeedTreeRenderBuffer::eEGeometryType_Branches))
            a_State.SkipWithError("the branch geometry was not built");
        else
            for (auto _ : a_State)
                benchmark::DoNotOptimize(Buffer.CreateGeometry());
        a_State.counters["copies"] =
            static_cast<double>(Buffer.GetCopiesPerBatch(eCSpeedTreeRenderBuffer::eEGeometryType_Branches));
        Buffer.DestroyGeometry();
        eCSpeedTreeAdmin::SetInstance(nullptr);
        Admin.Shutdown();
        CBenchTreeContexts::SetDevice(nullptr);
        TreeKit::ResetGlobals();
    }
    BENCHMARK(BM_TreeRenderBuffer_Build5000)->Unit(benchmark::kMicrosecond);

    // The same vertex bytes (5,000 of 60) copied once per copy (2).
    void BM_Baseline_MemcpyTreeVertices(benchmark::State & a_State)
    {
        constexpr std::size_t      nBytes  = std::size_t{g_u32TreeBuildVertices} * 60;
        constexpr std::size_t      nCopies = 2;
        std::vector<unsigned char> arrSource(nBytes, 0x5A);
        std::vector<unsigned char> arrTarget(nBytes * nCopies);
        for (auto _ : a_State)
        {
            for (std::size_t c = 0; c < nCopies; ++c)
                std::memcpy(arrTarget.data() + c * nBytes, arrSource.data(), nBytes);
            benchmark::DoNotOptimize(arrTarget.data());
        }
    }
    BENCHMARK(BM_Baseline_MemcpyTreeVertices)->Unit(benchmark::kMicrosecond);
} // namespace
