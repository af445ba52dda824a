// Mesh resource: loading a data block with 1 MB of vertex data (the record
// checked, the bytes read straight into the locked device buffers, every
// index checked) against a plain copy of the same block; drawing 1,000
// render instances of equal keys with an instance capacity of 64 against
// the per-record path (the draw calls that reached the Direct3D stand-in are
// reported per iteration); and the UV charts of a 50,000-triangle grid
// against the weld alone through the fixed 43-bucket map of positions; and
// the lightmap preparation of a 100,000-triangle grid (charts, pages,
// placement and page coordinates) against its UV charts alone.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bench/engine/ts_benchdx9device.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_meshtesting.h"

// The state a cache gives a resource, for resources measured without their cache.
class eCResource2TestAccess
{
public:
    // Writes the state field and nothing else; no data is loaded or freed. Callers therefore set
    // Loaded after filling the resource themselves, and Unloaded after OnUnloadData.
    static void SetState(eCResource2 & a_Resource, eEResourceState a_enuState) { a_Resource.m_enuState = a_enuState; }
};

namespace
{
    // Deriving from the admin gives access to its static device pointer. The pointer is shared by
    // the whole process, so whoever sets it must set it back to null before the device goes away,
    // as SScene does.
    class eCBenchContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // One pass per draw, 64 instances per batch.
    class eCBenchMeshShader : public eCShaderBase
    {
    public:
        // At this capacity 1,000 equal instances need at least 16 batches: 15 full ones make 960,
        // and the last takes the remaining 40.
        TSU8 GetMaxInstanceCount() const override { return 64; }
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            // One entry means one pass, so the number of draw calls is not multiplied by the
            // shader. The other arguments do not matter here.
            a_arrPasses.AddNew();
            return true;
        }
        // Reports success without setting any device state, which keeps shader work out of the
        // measured time.
        bool ExecutePass(TSI32) override { return true; }
    };

    // Holds the device for one benchmark run, installs it as the current one and keeps a Direct3D
    // scene open meanwhile. The benchmarks declare it before their mesh, so that the mesh is
    // destroyed while the device still exists.
    struct SScene
    {
        SScene() : m_pDevice(m_Device.m_pDevice)
        {
            if (!m_pDevice)
                return;
            eCBenchContextAdmin::SetDevice(m_pDevice);
            m_pDevice->GetHandle()->BeginScene();
        }
        ~SScene()
        {
            // Mirrors the constructor: without a device no scene was begun and nothing was
            // installed, so there is nothing to undo.
            if (m_pDevice)
            {
                m_pDevice->GetHandle()->EndScene();
                eCBenchContextAdmin::SetDevice(nullptr);
            }
        }
        // Marks the run as skipped when there is no device; the caller must then return without
        // loading a mesh.
        bool Ready(benchmark::State & a_State)
        {
            if (!m_pDevice)
                a_State.SkipWithError("no device");
            return m_pDevice != nullptr;
        }

        // Must stay declared before m_pDevice. Members are initialised in declaration order, and
        // the constructor reads the pointer out of this one.
        SBenchDevice  m_Device;
        eCDX9Device * m_pDevice = nullptr;
    };

    // 52,428 vertices of 20 bytes (1 MB) and 32-bit indices over them.
    std::string const & LargeBlock()
    {
        // Built once, on the first call, and shared by the load benchmark and its copy baseline.
        // Both fetch it before their timed loop, so building it is not measured.
        static std::string const s_strBlock = []
        {
            // 1,048,576 / 20 is 52,428 with a remainder of 16, so the vertex data comes to
            // 1,048,560 bytes, just under 1 MB.
            TSU32 const        u32Vertices = (1u << 20) / 20;
            std::vector<TSF32> arrPositions, arrUVs;
            std::vector<TSU32> arrIndices;
            for (TSU32 v = 0; v < u32Vertices; ++v)
            {
                // x is the vertex number, so no two positions are equal; z runs through 0 to 6 and
                // repeats.
                arrPositions.insert(arrPositions.end(), {static_cast<TSF32>(v), 0.0f, static_cast<TSF32>(v % 7)});
                arrUVs.insert(arrUVs.end(), {static_cast<TSF32>(v % 13), 0.5f});
            }
            // Testing t + 2 keeps the last triangle inside the vertex range. As 52,428 divides by
            // 3, the result is 17,476 triangles that use each vertex exactly once.
            for (TSU32 t = 0; t + 2 < u32Vertices; t += 3)
                arrIndices.insert(arrIndices.end(), {t, t + 1, t + 2});
            return SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices, 6).Version2();
        }();
        return s_strBlock;
    }

    void BM_MeshResource_Load1MB(benchmark::State & a_State)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        std::string const & strBlock = LargeBlock();
        bCMemoryStream      Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        // One mesh object serves all passes. The unload at the end of a pass empties it for the
        // next read, so the measured time is that of a load and an unload together.
        eCMeshResource2 Mesh;
        for (auto _ : a_State)
        {
            // The previous pass left the stream at the end of the block, so it has to be rewound
            // before each read.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            if (!Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("bench._xmsh")))
                a_State.SkipWithError("the block did not load");
            Mesh.OnUnloadData();
        }
        // Counts the whole block, indices and header data included, not just the vertices. The
        // copy baseline uses the same size, so the two byte rates compare directly.
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(strBlock.size()));
    }
    BENCHMARK(BM_MeshResource_Load1MB)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_MeshResource_CopyBlock(benchmark::State & a_State)
    {
        // A plain copy touches no device buffers, so no SScene is set up here.
        std::string const & strBlock = LargeBlock();
        bCMemoryStream      Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        for (auto _ : a_State)
        {
            Stream.Seek(0, bEStreamSeekMode_Begin);
            // A new vector per pass puts its allocation and zero fill into the measured time, next
            // to the read itself.
            std::vector<TSU8> arrCopy(strBlock.size());
            Stream.Read(arrCopy.data(), static_cast<TSU32>(arrCopy.size()));
            benchmark::DoNotOptimize(arrCopy.data());
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(strBlock.size()));
    }
    BENCHMARK(BM_Baseline_MeshResource_CopyBlock)->Unit(benchmark::kMicrosecond);

    constexpr TSI32 g_iInstances = 1000;

    // Both instance benchmarks run through this function and differ in the block's instancing flag
    // alone, so a difference in time or draw calls comes from that flag.
    void ExecuteInstances(benchmark::State & a_State, bool a_bInstanced)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        SMeshBlock Block           = SMeshBlock::Triangles({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {0, 1, 2});
        // Has to be set before Version2 turns the block into bytes; the mesh learns of the flag
        // through the data it reads.
        Block.bInstancing          = a_bInstanced;
        std::string const strBlock = Block.Version2();
        bCMemoryStream    Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCMeshResource2 Mesh;
        if (!Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("bench._xmsh")))
        {
            a_State.SkipWithError("the block did not load");
            return;
        }
        // The mesh was filled straight from a stream, so its state is set by hand, and likewise
        // the material's below once it has its shader.
        eCResource2TestAccess::SetState(Mesh, eEResourceState_Loaded);
        eCMaterialResource2 Material;
        eCBenchMeshShader * pShader = new eCBenchMeshShader;
        Material.SetShader(pShader);
        // Drops the reference from new; the material keeps the shader alive for the rest of the
        // function.
        pShader->ReleaseReference();
        eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
        eCSubMesh & SubMesh = Mesh.AccessSubMeshes().AddNew();
        SubMesh.SetMaterial(&Material);
        // The sub-mesh covers the whole block: one triangle with three indices and three vertices,
        // starting at the default offsets.
        SubMesh.SetIndexCount(3);
        SubMesh.SetVertexCount(3);
        // Instances are given the address of this one object, so it must outlive the drawing loop,
        // and sharing it helps keep their keys equal.
        eSShaderMaterialIllumination Illumination;
        // All arguments are the same for each record, which gives the equal keys that batching
        // depends on. A different illumination pointer, for example, would no longer describe
        // 1,000 interchangeable instances.
        for (TSI32 i = 0; i < g_iInstances; ++i)
            Mesh.AddRenderInstance(bCMatrix(), 0, &Illumination, 0);
        // Sorting comes after the last record is added and before the first draw. It is done once,
        // outside the timed loop.
        Mesh.SortRenderInstances();
        // Drops the calls recorded while the scene was opened and the mesh loaded, so that the
        // counter below covers the timed loop alone.
        d3d9::ClearCalls();
        // The records are not added again between passes, so each pass draws the same sorted list.
        for (auto _ : a_State)
            Mesh.ExecuteRenderInstances(0);
        // kAvgIterations divides the total by the number of iterations: 1,600 calls over 100
        // iterations would be reported as 16.
        a_State.counters["draw_calls"] =
            benchmark::Counter(static_cast<double>(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive)),
                               benchmark::Counter::kAvgIterations);
        // The data is released before the state says Unloaded, and both happen while the device is
        // still installed, since Scene is destroyed last.
        Mesh.OnUnloadData();
        eCResource2TestAccess::SetState(Mesh, eEResourceState_Unloaded);
        Material.OnUnloadData();
    }

    void BM_MeshResource_ExecuteRenderInstances1000(benchmark::State & a_State)
    {
        ExecuteInstances(a_State, true);
    }
    BENCHMARK(BM_MeshResource_ExecuteRenderInstances1000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_MeshResource_RenderPerRecord1000(benchmark::State & a_State)
    {
        ExecuteInstances(a_State, false);
    }
    BENCHMARK(BM_Baseline_MeshResource_RenderPerRecord1000)->Unit(benchmark::kMicrosecond);

    // A grid of 125 x 200 quads, 50,000 triangles over 25,326 shared vertices.
    std::string const & GridBlock()
    {
        static std::string const s_strBlock = []
        {
            TSU32 const        u32Columns = 125, u32Rows = 200;
            std::vector<TSF32> arrPositions, arrUVs;
            std::vector<TSU32> arrIndices;
            // Both loops include the upper bound because a row of 125 quads has 126 vertices and
            // 200 rows of quads have 201 rows of vertices.
            for (TSU32 y = 0; y <= u32Rows; ++y)
                for (TSU32 x = 0; x <= u32Columns; ++x)
                {
                    arrPositions.insert(arrPositions.end(), {static_cast<TSF32>(x), static_cast<TSF32>(y), 0.0f});
                    arrUVs.insert(arrUVs.end(), {x / 125.0f, y / 200.0f});
                }
            for (TSU32 y = 0; y < u32Rows; ++y)
                for (TSU32 x = 0; x < u32Columns; ++x)
                {
                    // A row of vertices is 126 long. For x = 2, y = 1 this gives v = 128, and the
                    // quad becomes the triangles 128, 129, 254 and 129, 255, 254. Both wind the
                    // same way and share the edge from 129 to 254.
                    TSU32 const v = y * (u32Columns + 1) + x;
                    arrIndices.insert(arrIndices.end(), {v, v + 1, v + u32Columns + 1});
                    arrIndices.insert(arrIndices.end(), {v + 1, v + u32Columns + 2, v + u32Columns + 1});
                }
            return SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices, 6).Version2();
        }();
        return s_strBlock;
    }

    void BM_MeshResource_BuildUVGroups50k(benchmark::State & a_State)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        std::string const & strBlock = GridBlock();
        bCMemoryStream      Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCMeshResource2 Mesh;
        if (!Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("grid._xmsh")))
        {
            a_State.SkipWithError("the grid did not load");
            return;
        }
        for (auto _ : a_State)
        {
            // A fresh array per pass keeps groups of earlier passes out of the count below; its
            // destruction is part of the measured time.
            bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrGroups;
            Mesh.BuildUVGroups(arrGroups, 6, false);
            // The grid is flat and its triangles are joined through shared vertices, so one chart
            // is the expected result. Any other count marks the run as failed instead of reporting
            // a time for different work.
            if (arrGroups.GetCount() != 1)
                a_State.SkipWithError("the grid is one chart");
        }
        Mesh.OnUnloadData();
    }
    BENCHMARK(BM_MeshResource_BuildUVGroups50k)->Unit(benchmark::kMillisecond);

    // The same grid's vertices welded through 43 fixed buckets of the
    // position rule, each bucket a list compared entry by entry.
    void BM_Baseline_MeshResource_Weld43Buckets50k(benchmark::State & a_State)
    {
        // Rebuilds the 126 x 201 positions of GridBlock directly, so this baseline needs neither a
        // mesh nor a device.
        std::vector<bCVector> arrPositions;
        for (TSU32 y = 0; y <= 200; ++y)
            for (TSU32 x = 0; x <= 125; ++x)
                arrPositions.push_back(bCVector(static_cast<TSF32>(x), static_cast<TSF32>(y), 0.0f));
        for (auto _ : a_State)
        {
            // Buckets and weld numbers start empty in each pass, so their allocations are timed as
            // well. Spread evenly, 25,326 positions would put about 589 entries into each of the
            // 43 buckets.
            std::vector<std::vector<TSU32>> arrBuckets(43);
            std::vector<TSU32>              arrWeld(arrPositions.size());
            TSU32                           u32Next = 0;
            for (TSU32 i = 0; i < arrPositions.size(); ++i)
            {
                // The count passed to GetWeldBucket must match the size of arrBuckets, as its
                // result is used as an index without a check.
                std::vector<TSU32> & arrBucket = arrBuckets[eCMeshResource2::GetWeldBucket(arrPositions[i], 43)];
                // Marks a position as not found. Weld numbers count up from 0 and stay below
                // 25,326, so none of them can equal this value.
                TSU32                u32Found  = 0xFFFFFFFFu;
                for (TSU32 k : arrBucket)
                    if (arrPositions[k] == arrPositions[i])
                    {
                        // Bucket entries are indices of earlier vertices, so their weld number has
                        // already been written. Grid positions lie a whole unit apart, so this
                        // branch is not taken here and each search runs through its entire bucket.
                        u32Found = arrWeld[k];
                        break;
                    }
                if (u32Found == 0xFFFFFFFFu)
                {
                    // A new position gets the next free number and enters the bucket. A repeated
                    // one would reuse the number found and not be added, so a bucket lists a
                    // position once.
                    u32Found = u32Next++;
                    arrBucket.push_back(i);
                }
                arrWeld[i] = u32Found;
            }
            benchmark::DoNotOptimize(arrWeld.data());
        }
    }
    BENCHMARK(BM_Baseline_MeshResource_Weld43Buckets50k)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
    // A grid of 250 x 200 quads, 100,000 triangles, one chart of 250 x 200
    // world units.
    std::string const & LargeGridBlock()
    {
        static std::string const s_strBlock = []
        {
            // 251 x 201 vertices, 50,451 in all, for 50,000 quads.
            TSU32 const        u32Columns = 250, u32Rows = 200;
            std::vector<TSF32> arrPositions, arrUVs;
            std::vector<TSU32> arrIndices;
            for (TSU32 y = 0; y <= u32Rows; ++y)
                for (TSU32 x = 0; x <= u32Columns; ++x)
                {
                    arrPositions.insert(arrPositions.end(), {static_cast<TSF32>(x), static_cast<TSF32>(y), 0.0f});
                    arrUVs.insert(arrUVs.end(), {x / 250.0f, y / 200.0f});
                }
            for (TSU32 y = 0; y < u32Rows; ++y)
                for (TSU32 x = 0; x < u32Columns; ++x)
                {
                    // The row length is 251 here, so the quad at x = 0, y = 1 starts at vertex 251
                    // and its upper corners are 502 and 503.
                    TSU32 const v = y * (u32Columns + 1) + x;
                    arrIndices.insert(arrIndices.end(), {v, v + 1, v + u32Columns + 1});
                    arrIndices.insert(arrIndices.end(), {v + 1, v + u32Columns + 2, v + u32Columns + 1});
                }
            return SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices, 6).Version2();
        }();
        return s_strBlock;
    }

    class eCBenchLightmapPreprocessor : public eCLightmapPreprocessor
    {
    public:
        using eCLightmapPreprocessor::PrepareLightMap;
        // GetLightmaps hands out a const list, while PrepareLightMap needs a lightmap it can
        // change, hence the cast. The index must belong to a lightmap already added with
        // AddLightmap.
        eSLightmap & AccessLightmap(TSI32 a_iIndex) { return const_cast<eSLightmap &>(GetLightmaps()[a_iIndex]); }
    };

    // With a_bPrepare the whole preparation, else the charts alone.
    void LightmapGrid(benchmark::State & a_State, bool a_bPrepare)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        std::string const & strBlock = LargeGridBlock();
        bCMemoryStream      Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCMeshResource2 Mesh;
        if (!Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("grid._xmsh")))
        {
            a_State.SkipWithError("the grid did not load");
            return;
        }
        bCMatrix matWorld;
        // With the identity matrix the grid keeps its size of 250 x 200 in world units, which
        // determines how many texels its chart needs.
        matWorld.SetIdentity();
        for (auto _ : a_State)
        {
            if (a_bPrepare)
            {
                // The preprocessor is made anew for each pass, so preparation starts from nothing
                // every time; adding the lightmap and the mesh is timed along with it.
                eCBenchLightmapPreprocessor Preprocessor;
                Preprocessor.AddLightmap(bCString("Bench"));
                // The mesh goes into lightmap 0, the one added just above. At two texels per unit
                // the grid covers about 500 x 400 texels.
                Preprocessor.AddMesh(0, &Mesh, 2.0f, matWorld, false);
                // The images are counted only if the preparation succeeded, as the second test is
                // skipped when the first one fails.
                if (!Preprocessor.PrepareLightMap(Preprocessor.AccessLightmap(0)) ||
                    Preprocessor.AccessLightmap(0).m_arrImages.GetCount() != 1)
                    a_State.SkipWithError("the grid is one chart on one page");
            }
            else
            {
                bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrGroups;
                Mesh.BuildUVGroups(arrGroups, 6, true);
                if (arrGroups.GetCount() != 1)
                    a_State.SkipWithError("the grid is one chart");
            }
        }
        Mesh.OnUnloadData();
    }

    void BM_LightmapPreprocessor_Prepare100k(benchmark::State & a_State)
    {
        LightmapGrid(a_State, true);
    }
    BENCHMARK(BM_LightmapPreprocessor_Prepare100k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MeshResource_BuildUVGroups100k(benchmark::State & a_State)
    {
        LightmapGrid(a_State, false);
    }
    BENCHMARK(BM_Baseline_MeshResource_BuildUVGroups100k)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
    // A grid of 250 x 100 quads, 50,000 triangles, prepared at four texels
    // per unit: one chart of 1002 x 402 texels on one page.
    class eCBenchGBufferPreprocessor : public eCLightmapPreprocessor
    {
    public:
        using eCLightmapPreprocessor::FillGBuffer;
        using eCLightmapPreprocessor::PrepareLightMap;
        eSLightmap & AccessLightmap(TSI32 a_iIndex) { return const_cast<eSLightmap &>(GetLightmaps()[a_iIndex]); }
    };

    std::string const & GBufferGridBlock()
    {
        static std::string const s_strBlock = []
        {
            TSU32 const        u32Columns = 250, u32Rows = 100;
            std::vector<TSF32> arrPositions, arrUVs;
            std::vector<TSU32> arrIndices;
            for (TSU32 y = 0; y <= u32Rows; ++y)
                for (TSU32 x = 0; x <= u32Columns; ++x)
                {
                    arrPositions.insert(arrPositions.end(), {static_cast<TSF32>(x), static_cast<TSF32>(y), 0.0f});
                    // Both coordinates are divided by 250, so v ends at 0.4 and the UV layout
                    // keeps the grid's proportion of 250 to 100.
                    arrUVs.insert(arrUVs.end(), {x / 250.0f, y / 250.0f});
                }
            for (TSU32 y = 0; y < u32Rows; ++y)
                for (TSU32 x = 0; x < u32Columns; ++x)
                {
                    // Rows are 251 vertices long, as the column count is again 250; the 101 rows
                    // give 25,351 vertices.
                    TSU32 const v = y * (u32Columns + 1) + x;
                    arrIndices.insert(arrIndices.end(), {v, v + 1, v + u32Columns + 1});
                    arrIndices.insert(arrIndices.end(), {v + 1, v + u32Columns + 2, v + u32Columns + 1});
                }
            return SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices, 6).Version2();
        }();
        return s_strBlock;
    }

    // With a_bFill the page's geometry buffer (rasterised and stored), else
    // the four images cleared and every triangle's bounding rectangle
    // visited in a plain loop.
    void LightmapGBuffer(benchmark::State & a_State, bool a_bFill)
    {
        SScene Scene;
        if (!Scene.Ready(a_State))
            return;
        std::string const & strBlock = GBufferGridBlock();
        bCMemoryStream      Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCMeshResource2 Mesh;
        if (!Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("grid._xmsh")))
        {
            a_State.SkipWithError("the grid did not load");
            return;
        }
        bCMatrix matWorld;
        matWorld.SetIdentity();
        {
            // The inner block ends the life of the preprocessor, which was given a pointer to the
            // mesh, and of the index array before the mesh data is unloaded at the end of the
            // function.
            eCBenchGBufferPreprocessor Preprocessor;
            Preprocessor.AddLightmap(bCString("Bench"));
            Preprocessor.AddMesh(0, &Mesh, 4.0f, matWorld, false);
            eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
            // Preparation is done once, before timing, because both modes need its lightmap
            // coordinates. The check for exactly one image also makes the access to page 0 below
            // valid.
            if (!Preprocessor.PrepareLightMap(Lightmap) || Lightmap.m_arrImages.GetCount() != 1)
            {
                a_State.SkipWithError("the grid is one chart on one page");
                // This return bypasses the unload at the end of the function, so the mesh is
                // unloaded here.
                Mesh.OnUnloadData();
                return;
            }
            eCLightmapPreprocessor::eSLightmapImage & Page   = Lightmap.m_arrImages[0];
            eCLightmapPreprocessor::eSLightmapMesh &  Record = Lightmap.m_arrMeshes[0];
            TSI32 const                               iT     = Preprocessor.GetTextureSize();
            // Sixteen bytes per texel for the position; with the three images below it comes to 25
            // bytes per texel. The cast makes the product a size_t: at a side of 16,384 it would
            // be 2^32, too large for a 32-bit int.
            std::vector<TSU8>                         arrPosition(std::size_t(iT) * iT * 16);
            std::vector<TSU32>                        arrNormal(std::size_t(iT) * iT), arrTangent(arrNormal.size());
            std::vector<TSU8>                         arrIds(arrNormal.size());
            eTIndexBufferArray<TSU32> const           Indices = Mesh.GetIndexData(true);
            for (auto _ : a_State)
            {
                if (a_bFill)
                {
                    // A new stream per pass starts empty, so the size test looks at what this pass
                    // wrote and not at an earlier result.
                    bCMemoryStream Geometry;
                    if (!Preprocessor.FillGBuffer(Page, Geometry) || Geometry.GetSize() == 0)
                        a_State.SkipWithError("no geometry buffer");
                    benchmark::DoNotOptimize(Geometry.GetSize());
                    // Skips the baseline work below. The mode stays the same for the whole run, so
                    // one run measures just one of the two.
                    continue;
                }
                // The four images are cleared in each pass, as the baseline stands for the least
                // memory traffic of filling a page.
                std::memset(arrPosition.data(), 0, arrPosition.size());
                std::memset(arrNormal.data(), 0, arrNormal.size() * 4);
                std::memset(arrTangent.data(), 0, arrTangent.size() * 4);
                std::memset(arrIds.data(), 0, arrIds.size());
                for (TSU32 t = 0; t < Indices.GetCount() / 3; ++t)
                {
                    // Lightmap coordinates are stored per mesh vertex as fractions of the page, so
                    // they are looked up through the index and multiplied by the page's side to
                    // get texels.
                    bCVector2 const p0 = Record.m_arrLightmapUVs[TSI32(Indices[3 * t])] * TSF32(iT);
                    bCVector2 const p1 = Record.m_arrLightmapUVs[TSI32(Indices[3 * t + 1])] * TSF32(iT);
                    bCVector2 const p2 = Record.m_arrLightmapUVs[TSI32(Indices[3 * t + 2])] * TSF32(iT);
                    // The rectangle is rounded outwards, widened by one texel and clamped to the
                    // page. Corners between x = 10.3 and 14.2 give columns 9 to 16, while a
                    // smallest x of 0.5 would give -1 and is raised to 0.
                    TSI32 const x0 = std::max(TSI32(std::floor(std::min({p0.GetX(), p1.GetX(), p2.GetX()}))) - 1, 0);
                    TSI32 const x1 =
                        std::min(TSI32(std::ceil(std::max({p0.GetX(), p1.GetX(), p2.GetX()}))) + 1, iT - 1);
                    TSI32 const y0 = std::max(TSI32(std::floor(std::min({p0.GetY(), p1.GetY(), p2.GetY()}))) - 1, 0);
                    TSI32 const y1 =
                        std::min(TSI32(std::ceil(std::max({p0.GetY(), p1.GetY(), p2.GetY()}))) + 1, iT - 1);
                    // Both bounds are inclusive, which is why the upper ones are clamped to iT - 1
                    // and not to iT.
                    for (TSI32 y = y0; y <= y1; ++y)
                        for (TSI32 x = x0; x <= x1; ++x)
                            arrIds[std::size_t(y) * iT + x] = TSU8(t);
                }
                benchmark::DoNotOptimize(arrIds.data());
            }
        }
        Mesh.OnUnloadData();
    }

    void BM_LightmapPreprocessor_FillGBuffer50k(benchmark::State & a_State)
    {
        LightmapGBuffer(a_State, true);
    }
    BENCHMARK(BM_LightmapPreprocessor_FillGBuffer50k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_ClearAndVisitTriangleRects50k(benchmark::State & a_State)
    {
        LightmapGBuffer(a_State, false);
    }
    BENCHMARK(BM_Baseline_ClearAndVisitTriangleRects50k)->Unit(benchmark::kMillisecond);
} // namespace
