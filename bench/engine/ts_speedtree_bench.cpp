// The trees' per-frame wind:
// - BM_TreeWind_Step4: the tree module's wind step with 4 wind components
//   of different strengths and bends, the camera given, the game time
//   moving 1/60 s a step; the baseline copies 4 x 3 matrices and blends 4
//   parameter sets with equal weights in a raw loop;
// - BM_TreeRenderBuffer_Build5000: the render buffer's geometry build of a
//   5,000-vertex branch geometry (three levels) with software instancing on
//   the Direct3D stand-in; the baseline copies the same vertex bytes once
//   per copy with memcpy;
// - BM_Trees_Draw2000: 2,000 queued trees of one model (30 vertices, 50
//   copies a batch) at 3 levels and 4 light lists: queueing, the queue's
//   sort and the branch batches with their slot constants on the Direct3D
//   stand-in; the baseline stable-sorts 2,000 (level, light list, flag)
//   keys and writes 2,000 x 4 matrices.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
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
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "platform/speedtree/ts_speedtree.h"

namespace
{
    // Runs three parts of the tree code, each followed by a baseline of raw copies, blends or
    // sorts. The engine benchmarks share one frame: the tree kit's globals are reset, a local
    // admin is published as the instance, the work is timed, and then everything is withdrawn in
    // turn. The two that render also set the static device pointer first and clear it before the
    // device goes away. Tree models are written to a byte buffer and read back, so the geometry
    // comes in through the wrapper's own reader.
    constexpr int   g_iTreeWindSteps = 10000 / c_iSizeScale;
    constexpr int   g_iTreeWinds     = 4;
    constexpr float g_fTreeWindFrame = 1.0f / 60.0f;

    void BM_TreeWind_Step4(benchmark::State & a_State)
    {
        // The tree kit keeps global state, so it is reset at both ends; otherwise one benchmark
        // would start with what another left behind.
        TreeKit::ResetGlobals();
        eCSpeedTreeAdmin Admin;
        Admin.Create();
        // No line here passes the winds to Admin, so the instance is set before they are created
        // and withdrawn only after they are released.
        eCSpeedTreeAdmin::SetInstance(&Admin);
        std::vector<eCSpeedTreeWind_PS *> arrWinds;
        for (int i = 0; i < g_iTreeWinds; ++i)
        {
            auto * pWind = static_cast<eCSpeedTreeWind_PS *>(eCSpeedTreeWind_PS::CreateObject());
            // The four winds get strengths 0.2, 0.4, 0.6 and 0.8 with bend angles 10, 15, 20 and
            // 25, so no two of them are alike.
            pWind->SetWindStrength(0.2f + 0.2f * static_cast<TSF32>(i));
            pWind->SetMaxBendAngle(10.0f + 5.0f * static_cast<TSF32>(i));
            arrWinds.push_back(pWind);
        }
        eCCameraBase Camera;
        Camera.SetPosition(bCVector(10.0f, 200.0f, 30.0f));
        // The time runs on across iterations and is never set back, so each step sees a later time
        // than the one before. At a size scale of 1, one iteration covers 10,000 / 60, about 167
        // seconds of game time.
        TSF32 fTime = 1.0f;
        for (auto _ : a_State)
            for (int i = 0; i < g_iTreeWindSteps; ++i)
            {
                fTime += g_fTreeWindFrame;
                Admin.StepWind(fTime, &Camera);
                benchmark::DoNotOptimize(Admin.GetWindMatrices());
            }
        // Read while the winds are still held, since they are released on the next lines.
        a_State.counters["winds"] = static_cast<double>(Admin.GetSpeedWindCount());
        for (eCSpeedTreeWind_PS * pWind : arrWinds)
            pWind->ReleaseReference();
        // The instance pointer is cleared before Shutdown, so nothing can reach the local admin
        // through it while it closes down or after it has left the stack.
        eCSpeedTreeAdmin::SetInstance(nullptr);
        Admin.Shutdown();
        TreeKit::ResetGlobals();
    }
    BENCHMARK(BM_TreeWind_Step4)->Unit(benchmark::kMillisecond);

    // 4 x 3 wind matrices copied and 4 parameter sets (the wind's 32 floats)
    // blended with equal weights.
    void BM_Baseline_TreeWindCopiesAndBlend(benchmark::State & a_State)
    {
        // The number of floats follows from the size of the parameter structure, so the blend
        // keeps pace if that structure changes.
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
                // One source matrix changes at each step, so the copies below do not repeat
                // identical data: step 6 writes 6 into the first matrix of wind 6 % 4 = 2.
                amatSource[i % g_iTreeWinds][0].AccessElement(0, 3) = static_cast<TSF32>(i);
                for (int w = 0; w < g_iTreeWinds; ++w)
                    for (int m = 0; m < 3; ++m)
                        amatTarget[w][m] = amatSource[w][m];
                // The blend adds onto the target, so it must start at zero at each step. Four sets
                // of 0.5 with weight 0.25 then give 0.5 again; without the reset the values would
                // grow without end.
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

    // Deriving from eCGfxContextAdmin gives access to its static device pointer; no object of this
    // class is created here. The pointer does not own the device, so the benchmarks set it to null
    // before their local device is destroyed.
    class CBenchTreeContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Shared with the memcpy baseline, so both move the same number of vertices.
    constexpr TSU32 g_u32TreeBuildVertices = 5000;

    // A branch geometry of 5,000 vertices with every array filled and
    // levels of 3,000, 2,000 and 1,000 indices.
    void TreeBuildModel(std::vector<unsigned char> & a_arrFile)
    {
        TreeKit::TreeModel        Model;
        TreeKit::BranchGeometry & Geo = Model.m_Branches;
        for (TSU32 v = 0; v < g_u32TreeBuildVertices; ++v)
        {
            // Each vertex appends one entry to every array, which keeps the arrays in step by
            // index. Vertex 8, for instance, gets x = 0.008, y = 8 % 7 = 1 and z = 0.5.
            float const fX = static_cast<float>(v) * 0.001f;
            Geo.m_arrPositions.insert(Geo.m_arrPositions.end(), {fX, static_cast<float>(v % 7), 0.5f});
            Geo.m_arrNormals.insert(Geo.m_arrNormals.end(), {0.0f, 0.0f, 1.0f});
            Geo.m_arrTangents.insert(Geo.m_arrTangents.end(), {1.0f, 0.0f, 0.0f});
            Geo.m_arrBinormals.insert(Geo.m_arrBinormals.end(), {0.0f, 1.0f, 0.0f});
            Geo.m_arrTexCoords.insert(Geo.m_arrTexCoords.end(), {fX, 0.5f});
            Geo.m_arrWindWeights.push_back(0.25f);
            // The indices run 0, 1, 2, 0 and so on, so neighbouring vertices refer to different
            // wind matrices.
            Geo.m_arrWindMatrixIndices.push_back(static_cast<std::uint8_t>(v % 3));
            Geo.m_arrScalars.push_back(1.0f);
        }
        std::vector<std::uint32_t> arrStrip;
        // The modulo keeps an index within the vertex array; with 3,000 indices and 5,000 vertices
        // it changes nothing.
        for (TSU32 i = 0; i < 3000; ++i)
            arrStrip.push_back(i % g_u32TreeBuildVertices);
        // Each level is a prefix of the same strip, so the coarser levels use a subset of the
        // finest level's vertices and need none of their own.
        for (TSU32 n : {3000u, 2000u, 1000u})
            Geo.m_arrLevels.push_back({std::vector<std::uint32_t>(arrStrip.begin(), arrStrip.begin() + n)});
        TreeKit::SpeedTreeRT::WriteTree(Model, a_arrFile);
    }

    void BM_TreeRenderBuffer_Build5000(benchmark::State & a_State)
    {
        TreeKit::ResetGlobals();
        // Declared before the admin, wrapper and buffer, so it is destroyed after them when the
        // function ends.
        SBenchDevice Device;
        if (!Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        // Has to be in place before the buffer creates any geometry and stay there until
        // DestroyGeometry has run.
        CBenchTreeContexts::SetDevice(Device.m_pDevice);
        eCSpeedTreeAdmin Admin;
        Admin.Create();
        eCSpeedTreeAdmin::SetInstance(&Admin);
        std::vector<unsigned char> arrFile;
        TreeBuildModel(arrFile);
        eCWraper_SpeedTreeRT    Wrapper;
        eCSpeedTreeRenderBuffer Buffer;
        // The conditions run from left to right and stop at the first failure: the file is read,
        // the buffer is created from the wrapper, and only then is it asked for branches. A
        // failure skips the timed loop but still runs the cleanup below. In the loop
        // CreateGeometry is called again and again with no DestroyGeometry between, so from the
        // second call on it starts with geometry already built.
        if (!Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())) || !Buffer.Create(&Wrapper) ||
            !Buffer.HasGemoetry(eCSpeedTreeRenderBuffer::eEGeometryType_Branches))
            a_State.SkipWithError("the branch geometry was not built");
        else
            for (auto _ : a_State)
                benchmark::DoNotOptimize(Buffer.CreateGeometry());
        // Shows how many copies the buffer put in a batch. The memcpy baseline has this number
        // fixed at 2, so the two are comparable only while the counter agrees.
        a_State.counters["copies"] =
            static_cast<double>(Buffer.GetCopiesPerBatch(eCSpeedTreeRenderBuffer::eEGeometryType_Branches));
        // The geometry goes while the device pointer and the admin instance are still set; both
        // are withdrawn right after.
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
        // 5,000 * 60 = 300,000 bytes for one copy, so the target below holds 600,000.
        constexpr std::size_t      nBytes  = std::size_t{g_u32TreeBuildVertices} * 60;
        constexpr std::size_t      nCopies = 2;
        std::vector<unsigned char> arrSource(nBytes, 0x5A);
        std::vector<unsigned char> arrTarget(nBytes * nCopies);
        for (auto _ : a_State)
        {
            // Copy 0 starts at byte 0 and copy 1 at byte 300,000, so they lie end to end.
            for (std::size_t c = 0; c < nCopies; ++c)
                std::memcpy(arrTarget.data() + c * nBytes, arrSource.data(), nBytes);
            benchmark::DoNotOptimize(arrTarget.data());
        }
    }
    BENCHMARK(BM_Baseline_MemcpyTreeVertices)->Unit(benchmark::kMicrosecond);

    // Used by the draw benchmark and the sorting baseline alike, so both handle the same number of
    // trees.
    constexpr int g_iTreeDrawInstances = 2000;

    void BM_Trees_Draw2000(benchmark::State & a_State)
    {
        using eCBuffer = eCSpeedTreeRenderBuffer;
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
        {
            // The inner block ends the lives of the wrapper, buffer, material and instances before
            // the admin and the device are withdrawn below it.
            TreeKit::TreeModel        Model;
            TreeKit::BranchGeometry & Geo = Model.m_Branches;
            for (TSU32 v = 0; v < 30; ++v)
            {
                // The 30 points lie on one line along x with equal attributes. Their values add no
                // variety, so the time depends on the number of trees and batches rather than on
                // the shape.
                Geo.m_arrPositions.insert(Geo.m_arrPositions.end(), {static_cast<float>(v) * 0.01f, 0.0f, 0.0f});
                Geo.m_arrNormals.insert(Geo.m_arrNormals.end(), {0.0f, 0.0f, 1.0f});
                Geo.m_arrTangents.insert(Geo.m_arrTangents.end(), {1.0f, 0.0f, 0.0f});
                Geo.m_arrBinormals.insert(Geo.m_arrBinormals.end(), {0.0f, 1.0f, 0.0f});
                Geo.m_arrTexCoords.insert(Geo.m_arrTexCoords.end(), {0.0f, 0.0f});
                Geo.m_arrWindWeights.push_back(0.0f);
                Geo.m_arrWindMatrixIndices.push_back(0);
                Geo.m_arrScalars.push_back(1.0f);
            }
            std::vector<std::uint32_t> arrStrip;
            for (std::uint32_t i = 0; i < 30; ++i)
                arrStrip.push_back(i);
            // Again prefixes of one strip: 30, 20 and 10 indices, one level for each of the three
            // detail values used below.
            for (std::size_t n : {30, 20, 10})
                Geo.m_arrLevels.push_back({std::vector<std::uint32_t>(arrStrip.begin(), arrStrip.begin() + n)});
            std::vector<unsigned char> arrFile;
            TreeKit::SpeedTreeRT::WriteTree(Model, arrFile);
            eCWraper_SpeedTreeRT Wrapper;
            eCBuffer             Buffer;
            eCMaterialResource2  Material;
            // The new shader comes with a reference of its own, which is released once the
            // material has been given the shader. After that pShader must not be used here again.
            auto *               pShader = new eCShaderDefault;
            pShader->SetTransformationType(eEShaderMaterialTransformation_Tree_Branches);
            Material.SetShader(pShader);
            pShader->ReleaseReference();
            if (!Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())) ||
                !Buffer.Create(&Wrapper) || !Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches))
                a_State.SkipWithError("the branch geometry was not built");
            else
            {
                Buffer.SetMaterial(eCBuffer::eEGeometryType_Branches, &Material);
                // The queue entries hold plain pointers into these containers. Instances are
                // allocated one by one, so their addresses stay put as the vector grows; lights
                // and matrices are sized up front and never resized. Growing either of those while
                // filling the queue would leave earlier entries dangling.
                std::vector<std::unique_ptr<eCWraper_SpeedTreeRT>> arrInstances;
                std::vector<eSShaderMaterialIllumination>          arrLights(4);
                std::vector<bCMatrix>                              arrMatrices(g_iTreeDrawInstances);
                std::vector<eCBuffer::eSRenderInstance>            arrQueue;
                TSF32 const                                        afLevels[3] = {1.0f, 0.5f, 0.2f};
                // The four light lists are the bare addresses 0x1000 to 0x4000. No object lies
                // behind them, so they can serve only as distinct values to compare and must never
                // be dereferenced.
                for (std::size_t i = 0; i < arrLights.size(); ++i)
                    arrLights[i].m_pLightList =
                        reinterpret_cast<eSShaderMaterialLightList const *>(std::uintptr_t{0x1000} * (i + 1));
                for (int i = 0; i < g_iTreeDrawInstances; ++i)
                {
                    arrInstances.push_back(std::make_unique<eCWraper_SpeedTreeRT>());
                    arrInstances.back()->CopyFrom(Wrapper);
                    // 7 leaves remainder 1 when divided by 3, so the levels simply cycle 1.0, 0.5,
                    // 0.2 from tree to tree. The lights cycle through four in the same way, since
                    // 5 % 4 = 1. Together they give 12 combinations, and neighbours in the queue
                    // always differ in both, so the sort has real work to do.
                    arrInstances.back()->SetLoD(afLevels[(i * 7) % 3]);
                    arrMatrices[static_cast<std::size_t>(i)].SetToTranslation(
                        bCVector(static_cast<TSF32>(i), 0.0f, 0.0f));
                    eCBuffer::eSRenderInstance Entry;
                    Entry.m_pInstance     = arrInstances.back().get();
                    Entry.m_pIllumination = &arrLights[static_cast<std::size_t>(i * 5) % arrLights.size()];
                    Entry.m_pWorldMatrix  = &arrMatrices[static_cast<std::size_t>(i)];
                    arrQueue.push_back(Entry);
                }
                for (auto _ : a_State)
                {
                    // Clearing comes first, as the queue would otherwise grow by 2,000 entries per
                    // iteration. Done here rather than at the end, it also leaves the queue filled
                    // when its size is read below.
                    Buffer.ClearRenderQueue();
                    for (eCBuffer::eSRenderInstance const & Entry : arrQueue)
                        Buffer.AddRenderInstance(Entry);
                    // Sorted before rendering, so trees of equal level and light list stand next
                    // to each other and can share a batch. With 2,000 trees in 12 combinations,
                    // each group has 166 or 167 trees, which is four batches at 50 copies each.
                    Buffer.SortRenderInstances();
                    Buffer.RenderInstances(eCBuffer::eEGeometryType_Branches);
                    benchmark::DoNotOptimize(Buffer.GetRenderQueueSize());
                }
                // The draw calls are summed over the whole run and divided by the iterations to
                // give batches per iteration; the lower bound of 1 keeps the divisor from being
                // zero.
                a_State.counters["batches"] = static_cast<double>(Admin.GetFrameRecord().m_u32DrawCalls) /
                                              static_cast<double>(std::max<std::int64_t>(1, a_State.iterations()));
            }
            // Stands outside the if and else, so it runs after a failed build as well.
            Buffer.DestroyGeometry();
        }
        eCSpeedTreeAdmin::SetInstance(nullptr);
        Admin.Shutdown();
        CBenchTreeContexts::SetDevice(nullptr);
        TreeKit::ResetGlobals();
    }
    BENCHMARK(BM_Trees_Draw2000)->Unit(benchmark::kMicrosecond);

    // 2,000 keys of the draw order sorted stably, then 4 matrices written per
    // tree.
    void BM_Baseline_StableSortTreeKeys(benchmark::State & a_State)
    {
        // Holds the sort key by value, so comparing two keys follows no pointers.
        struct SKey
        {
            float          m_fLevel;
            std::uintptr_t m_uList;
            std::uint8_t   m_u8Flag;
        };
        std::vector<SKey> arrSource;
        // Levels and lists cycle as in the draw benchmark. Tree 5 gets level 0.5 * (35 % 3) = 1.0,
        // list 0x1000 * (25 % 4 + 1) = 0x2000 and flag 1. Only 12 distinct keys arise, so the sort
        // meets many ties.
        for (int i = 0; i < g_iTreeDrawInstances; ++i)
            arrSource.push_back({0.5f * static_cast<float>((i * 7) % 3), std::uintptr_t{0x1000} * ((i * 5) % 4 + 1),
                                 static_cast<std::uint8_t>(i % 2)});
        std::vector<SKey>     arrKeys;
        std::vector<bCMatrix> arrOut(static_cast<std::size_t>(g_iTreeDrawInstances) * 4);
        bCMatrix              matSource;
        matSource.SetIdentity();
        for (auto _ : a_State)
        {
            // Restores the unsorted order; without it every iteration after the first would sort
            // data that is already in order.
            arrKeys = arrSource;
            std::stable_sort(arrKeys.begin(), arrKeys.end(),
                             [](SKey const & a_Left, SKey const & a_Right)
                             {
                                 // Level decides first, then the list, then the flag. Full ties
                                 // compare as not less in either direction, as a strict ordering
                                 // requires, and the stable sort leaves them in their original
                                 // order.
                                 if (a_Left.m_fLevel != a_Right.m_fLevel)
                                     return a_Left.m_fLevel < a_Right.m_fLevel;
                                 if (a_Left.m_uList != a_Right.m_uList)
                                     return a_Left.m_uList < a_Right.m_uList;
                                 return a_Left.m_u8Flag < a_Right.m_u8Flag;
                             });
            for (std::size_t i = 0; i < arrOut.size(); ++i)
            {
                // One element changes with each write, so the 8,000 matrices are not all the same.
                matSource.AccessElement(0, 3) = static_cast<TSF32>(i);
                arrOut[i]                     = matSource;
            }
            benchmark::DoNotOptimize(arrKeys.data());
            benchmark::DoNotOptimize(arrOut.data());
        }
    }
    BENCHMARK(BM_Baseline_StableSortTreeKeys)->Unit(benchmark::kMicrosecond);
} // namespace
