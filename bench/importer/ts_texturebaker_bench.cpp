// The texture baker's edge fill on a 2048 × 2048 bake texture on a device of
// the Direct3D 9 stand-in: a quarter of the texels claimed in 64-texel
// squares on a checkerboard, so that every square has a ring to fill.
//
// BM_TextureBaker_FillTextureEdges/<side>: FillTextureEdges on the copy
// image. Baseline BM_Baseline_NeighbourLoop/<side>: the same average of the
// marked 3 × 3 neighbours in a plain loop over a std::vector<uint32_t>.
//
// BM_TextureBaker_FindBestHighPolyFace/<texels>: that many searches (query
// points spread over the surface, normal +z) against a flat grid mesh of
// about 100,000 triangles. Baseline BM_Baseline_BruteForceRayTriangles:
// the same segments against every triangle by Möller–Trumbore.
//
// BM_TextureBaker_BakeSamplePair/<size>: the sample pair's bake at that
// size (the flat quad over the dome of 2,048 triangles, 320 units wide, a
// texel density that fills most of the texture): collection and packing,
// the graphics objects, claiming and drawing the texels, the read-back and
// the edge fill, without the file writes. Baseline
// BM_Baseline_BakeSampling/<size>: the claiming of the texels alone (the
// same bake with nothing to draw into).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "importer/baker/ts_texturebaker.h"
#include "tests/support/ts_dx9devicesupport.h"

namespace
{
    // Derives from the context administration only to reach its static device pointer; the
    // benchmarks make no object of it. The setting holds for the whole process.
    class CBakeBenchContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Owns the device from creation to release. Copying is deleted so that it is released exactly
    // once.
    struct SBakeBenchDevice
    {
        SBakeBenchDevice()
        {
            m_pDevice = g_MakeDX9Device();
            // There is no benchmark state here to report an error to, and everything built later
            // needs the device, so the process ends.
            if (!m_pDevice)
                std::abort();
            CBakeBenchContexts::SetDevice(m_pDevice);
        }
        ~SBakeBenchDevice()
        {
            // The shared pointer is cleared before the release, so nobody can pick up a device
            // that is already gone.
            CBakeBenchContexts::SetDevice(nullptr);
            g_ReleaseDX9Device(m_pDevice);
        }
        SBakeBenchDevice(SBakeBenchDevice const &)             = delete;
        SBakeBenchDevice & operator=(SBakeBenchDevice const &) = delete;

        eCAPIDevice * m_pDevice = nullptr;
    };

    void EnsureBakeDevice()
    {
        // Created on the first call and destroyed at exit. The mesh holders call this function at
        // the start of their own constructors. The device is therefore complete before them and,
        // as statics go in reverse order, destroyed after them.
        static SBakeBenchDevice const s_Device;
    }

    // Opens the baker's inner steps and fields to the benchmarks, so that single stages can be
    // timed and their input prepared by hand.
    class CBenchTextureBaker : public iCTextureBaker
    {
    public:
        using iCTextureBaker::Create;
        using iCTextureBaker::Destroy;
        using iCTextureBaker::FillTextureEdges;
        using iCTextureBaker::FindBestHighPolyFace;
        using iCTextureBaker::m_arrBakeTextures;
        using iCTextureBaker::m_arrTexelMarks;
        using iCTextureBaker::m_pCopyImage;
        using iCTextureBaker::m_pRenderTarget;
        using iCTextureBaker::ProcessBakeTexture;
        using iCTextureBaker::RestoreMeshes;
    };

    bool BakeBenchMarked(int x, int y)
    {
        // Marks 45 × 45 texels in every second 64-texel square, 2025 of 8192 or about a quarter.
        // Texel (44, 44) is marked, (45, 0) lies in the gap, (64, 0) falls in an odd square and
        // (64, 64) is marked again. The gaps give each patch a border to fill.
        return ((x / 64) + (y / 64)) % 2 == 0 && (x % 64) < 45 && (y % 64) < 45;
    }

    std::uint32_t BakeBenchColor(int x, int y)
    {
        // Opaque alpha on top, then three channels that change from texel to texel, each cut to
        // its low byte. For (10, 20) they are 70, 260 & 0xFF = 4 and 10 ^ 20 = 30, which gives
        // 0xFF46041E.
        return 0xFF000000u | (std::uint32_t(x * 7) & 0xFF) << 16 | (std::uint32_t(y * 13) & 0xFF) << 8 |
               (std::uint32_t(x ^ y) & 0xFF);
    }
    // A flat grid at z = 0 over [0, side]², two triangles a cell.
    constexpr int g_iBakeGridSide = 224; // 100,352 triangles

    std::vector<float> const & BakeGridPositions()
    {
        // Built once and shared by the mesh and by the brute-force baseline, so both search the
        // same triangles. It holds 225 * 225 = 50625 vertices row by row, and vertex (x, y) has
        // index y * 225 + x.
        static std::vector<float> const s_arrPositions = []
        {
            std::vector<float> arrPositions;
            for (int y = 0; y <= g_iBakeGridSide; ++y)
                for (int x = 0; x <= g_iBakeGridSide; ++x)
                    arrPositions.insert(arrPositions.end(), {float(x), float(y), 0.0f});
            return arrPositions;
        }();
        return s_arrPositions;
    }

    std::vector<std::uint32_t> const & BakeGridIndices()
    {
        static std::vector<std::uint32_t> const s_arrIndices = []
        {
            std::vector<std::uint32_t> arrIndices;
            std::uint32_t const        w = g_iBakeGridSide + 1;
            for (std::uint32_t y = 0; y < std::uint32_t(g_iBakeGridSide); ++y)
                for (std::uint32_t x = 0; x < std::uint32_t(g_iBakeGridSide); ++x)
                {
                    // The cell's diagonal runs from v + 1 to v + w. Cell x = 1, y = 0 gives the
                    // triangles 1, 2, 226 and 2, 227, 226. BakeBenchQuery relies on this split to
                    // keep its points off the diagonal.
                    std::uint32_t const v = y * w + x;
                    arrIndices.insert(arrIndices.end(), {v, v + 1, v + w, v + 1, v + w + 1, v + w});
                }
            return arrIndices;
        }();
        return s_arrIndices;
    }

    // The grid as a mesh with one sub-mesh and a material with a shader.
    struct SBakeBenchMesh
    {
        SBakeBenchMesh()
        {
            // Has to come first: the buffers below are created on the device, and this order also
            // makes the device outlive the mesh.
            EnsureBakeDevice();
            std::vector<float> const &         arrPositions   = BakeGridPositions();
            std::vector<std::uint32_t> const & arrIndices     = BakeGridIndices();
            // Zeroed, so fields not set below are 0. Create receives no element count; the second
            // entry closes the list.
            eCGfxShared::eSGfxDclElement       arrElements[2] = {};
            arrElements[0].m_u8Type                           = 2;
            arrElements[1].m_u16Stream                        = 0xFF;
            arrElements[1].m_u8Type                           = 17;
            auto *                          pVisual           = new eCGfxVisual;
            auto *                          pData             = new eCGfxVertexData;
            auto *                          pIndex            = new eCGfxIndexData;
            auto *                          pDecl             = new eCGfxVertexDecl;
            eCGfxShared::eSGfxVertexBufDesc VertexDesc;
            // Sizes are in bytes. The 50625 vertices of three floats need 607500 bytes, and the
            // stride of 12 is one such vertex.
            VertexDesc.m_u32Size   = std::uint32_t(arrPositions.size() * 4);
            VertexDesc.m_u32Usage  = 8;
            VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
            VertexDesc.m_u32Stride = 12;
            eCGfxShared::eSGfxIndexBufDesc IndexDesc;
            IndexDesc.m_u32Size   = std::uint32_t(arrIndices.size() * 4);
            IndexDesc.m_u32Usage  = 8;
            IndexDesc.m_u32Format = 102;
            IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
            TSU8 * pBytes         = nullptr;
            // The conditions run from left to right and stop at the first failure, so a buffer is
            // locked only after it has been created, and pBytes is used only after a successful
            // lock.
            if (pVisual->Create() != bEResult_Ok || pDecl->Create(arrElements) != bEResult_Ok ||
                pData->Create(VertexDesc) != bEResult_Ok || pData->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok)
                std::abort();
            // Fills the whole buffer, since the size was taken from the same vector. The copy has
            // to be finished before the unlock, after which pBytes must no longer be used.
            std::memcpy(pBytes, arrPositions.data(), VertexDesc.m_u32Size);
            pData->UnlockBuffer();
            if (pIndex->Create(IndexDesc) != bEResult_Ok || pIndex->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok)
                std::abort();
            std::memcpy(pBytes, arrIndices.data(), IndexDesc.m_u32Size);
            pIndex->UnlockBuffer();
            pVisual->AttachVertexData(0, pData);
            pVisual->AttachIndexData(pIndex);
            pVisual->AttachVertexDecl(pDecl);
            // The local references are given up only once the visual has the parts; released
            // earlier, they could be freed before being attached.
            pData->ReleaseReference();
            pIndex->ReleaseReference();
            pDecl->ReleaseReference();
            m_Mesh.SetVisual(pVisual);
            pVisual->ReleaseReference();
            // The shader's properties are initialised before the material receives it, and the
            // local reference goes last.
            auto * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
            pShader->PostInitializeProperties();
            m_Material.SetShader(pShader);
            pShader->ReleaseReference();
            eCSubMesh SubMesh;
            // One range over everything: 301056 indices and 50625 vertices. The position array
            // counts floats, hence the division by three.
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(std::uint32_t(arrIndices.size()));
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(std::uint32_t(arrPositions.size() / 3));
            m_Mesh.AccessSubMeshes().Add(SubMesh);
            // The material is set on the entry inside the mesh's array, after Add, rather than on
            // the local SubMesh. UpdateSubMeshes follows when ranges and material are complete.
            m_Mesh.AccessSubMeshes()[0].SetMaterial(&m_Material);
            m_Mesh.UpdateSubMeshes();
        }
        // Declared before m_Mesh and so destroyed after it, because the sub-mesh is given its
        // address.
        eCMaterialResource2 m_Material;
        eCMeshResource2     m_Mesh;
    };

    // A mesh of 48-byte vertices (position, normal, sets 0 and 6) with one
    // sub-mesh of the material.
    void BakeBenchBuild(eCMeshResource2 & a_Mesh, std::vector<float> const & a_arrVertices,
                        std::vector<std::uint32_t> const & a_arrIndices, eCMaterialResource2 * a_pMaterial)
    {
        eCGfxShared::eSGfxDclElement arrElements[5] = {};
        // The four tables are read by column: entry e of each describes element e. The two texture
        // sets share usage 5 and differ only in their usage index, 0 and 6.
        TSU16 const                  au16Offsets[4] = {0, 12, 24, 32};
        TSU8 const                   au8Types[4]    = {2, 2, 1, 1};
        TSU8 const                   au8Usages[4]   = {0, 3, 5, 5};
        TSU8 const                   au8Indices[4]  = {0, 0, 0, 6};
        for (int e = 0; e < 4; ++e)
        {
            arrElements[e].m_u16Offset    = au16Offsets[e];
            arrElements[e].m_u8Type       = au8Types[e];
            arrElements[e].m_u8Usage      = au8Usages[e];
            arrElements[e].m_u8UsageIndex = au8Indices[e];
        }
        // The fifth entry closes the list, as in SBakeBenchMesh.
        arrElements[4].m_u16Stream              = 0xFF;
        arrElements[4].m_u8Type                 = 17;
        auto *                          pVisual = new eCGfxVisual;
        auto *                          pData   = new eCGfxVertexData;
        auto *                          pIndex  = new eCGfxIndexData;
        auto *                          pDecl   = new eCGfxVertexDecl;
        eCGfxShared::eSGfxVertexBufDesc VertexDesc;
        VertexDesc.m_u32Size   = std::uint32_t(a_arrVertices.size() * 4);
        VertexDesc.m_u32Usage  = 8;
        VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        // One vertex is ten floats: three for the position, three for the normal and two for each
        // texture set, which gives the offsets 0, 12, 24 and 32. Callers must supply the floats in
        // this order.
        VertexDesc.m_u32Stride = 40;
        eCGfxShared::eSGfxIndexBufDesc IndexDesc;
        IndexDesc.m_u32Size   = std::uint32_t(a_arrIndices.size() * 4);
        IndexDesc.m_u32Usage  = 8;
        IndexDesc.m_u32Format = 102;
        IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        TSU8 * pBytes         = nullptr;
        // As in SBakeBenchMesh, a failure ends the process, because no later step could work with
        // a half-built mesh.
        if (pVisual->Create() != bEResult_Ok || pDecl->Create(arrElements) != bEResult_Ok ||
            pData->Create(VertexDesc) != bEResult_Ok || pData->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok)
            std::abort();
        std::memcpy(pBytes, a_arrVertices.data(), VertexDesc.m_u32Size);
        pData->UnlockBuffer();
        if (pIndex->Create(IndexDesc) != bEResult_Ok || pIndex->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok)
            std::abort();
        std::memcpy(pBytes, a_arrIndices.data(), IndexDesc.m_u32Size);
        pIndex->UnlockBuffer();
        pVisual->AttachVertexData(0, pData);
        pVisual->AttachIndexData(pIndex);
        pVisual->AttachVertexDecl(pDecl);
        pData->ReleaseReference();
        pIndex->ReleaseReference();
        pDecl->ReleaseReference();
        a_Mesh.SetVisual(pVisual);
        pVisual->ReleaseReference();
        eCSubMesh SubMesh;
        SubMesh.SetIndexCount(std::uint32_t(a_arrIndices.size()));
        // Ten floats a vertex, so the divisor has to follow the layout above if that changes.
        SubMesh.SetVertexCount(std::uint32_t(a_arrVertices.size() / 10));
        a_Mesh.AccessSubMeshes().Add(SubMesh);
        a_Mesh.AccessSubMeshes()[0].SetMaterial(a_pMaterial);
        a_Mesh.UpdateSubMeshes();
    }

    // The sample pair: a 2-triangle quad and a dome of 32 × 32 cells over it.
    struct SBakeBenchPair
    {
        SBakeBenchPair()
        {
            // Must come before the meshes are built and also makes the device outlive this pair.
            EnsureBakeDevice();
            auto * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
            pShader->PostInitializeProperties();
            m_Material.SetShader(pShader);
            pShader->ReleaseReference();
            std::vector<float> arrLow;
            for (int v = 0; v < 4; ++v)
            {
                // The two bits of v are the corner's coordinates: 0, 1, 2 and 3 give (0, 0), (1,
                // 0), (0, 1) and (1, 1). The position is this times 320, and both texture sets use
                // it directly.
                float const x = float(v & 1), y = float(v >> 1);
                arrLow.insert(arrLow.end(), {x * 320.0f, y * 320.0f, 0.0f, 0, 0, 1, x, y, x, y});
            }
            BakeBenchBuild(m_Low, arrLow, {0, 1, 2, 1, 3, 2}, &m_Material);
            // Remembers the original texture values, which Reset writes back before every bake.
            for (int v = 0; v < 4; ++v)
                m_arrLowUVs.push_back(m_Low.GetUVData(0, true).Get(std::uint32_t(v)));
            std::vector<float>         arrHigh;
            std::vector<std::uint32_t> arrIndices;
            for (int y = 0; y <= 32; ++y)
                for (int x = 0; x <= 32; ++x)
                {
                    // Maps the 33 × 33 points to -1 to 1 in both directions. The height is 40 * (1
                    // - r) inside the unit circle and 0 outside: point (16, 16) is the top at 40,
                    // point (24, 16) has r = 0.25 and height 30, and the corners lie flat. The
                    // dome spans the same 320 units as the quad, and its normals all point
                    // straight up.
                    float const u = float(x) / 16.0f - 1.0f, v = float(y) / 16.0f - 1.0f;
                    float const r = u * u + v * v;
                    arrHigh.insert(arrHigh.end(),
                                   {float(x) * 10.0f, float(y) * 10.0f, r < 1.0f ? 40.0f * (1.0f - r) : 0.0f, 0, 0, 1,
                                    float(x) / 32.0f, float(y) / 32.0f, 0, 0});
                }
            for (std::uint32_t y = 0; y < 32; ++y)
                for (std::uint32_t x = 0; x < 32; ++x)
                {
                    // A row has 33 vertices, so a + 34 is the opposite corner of the cell. Cell x
                    // = 0, y = 1 gives 33, 34, 67 and 67, 66, 33. The 1024 cells make 2048
                    // triangles.
                    std::uint32_t const a = y * 33 + x;
                    arrIndices.insert(arrIndices.end(), {a, a + 1, a + 34, a + 34, a + 33, a});
                }
            BakeBenchBuild(m_High, arrHigh, arrIndices, &m_Material);
        }
        // Set 0 of the low-poly mesh as it was, for the next bake.
        void Reset()
        {
            // Covers the four vertices of the quad, the same four that the constructor saved.
            eTVertexBufferArray<bCVector2> UVs = m_Low.GetUVData(0, false);
            for (std::uint32_t v = 0; v < 4; ++v)
                UVs.Set(v, m_arrLowUVs[v]);
        }
        eCMaterialResource2    m_Material;
        eCMeshResource2        m_Low;
        eCMeshResource2        m_High;
        std::vector<bCVector2> m_arrLowUVs;
    };

    SBakeBenchPair & BakeBenchPair()
    {
        // Built on first use and shared by both bake benchmarks, which is why each bake begins
        // with Reset.
        static SBakeBenchPair s_Pair;
        return s_Pair;
    }

    // One bake of the pair. a_bWhole: collection, packing and the graphics
    // objects, the claiming, the read-back and the edge fill; otherwise the
    // claiming alone, on a baker prepared outside the timing.
    void BakeBenchRun(benchmark::State & a_State, bool a_bWhole)
    {
        SBakeBenchPair & Pair  = BakeBenchPair();
        int const        iSize = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        // Each iteration uses a new baker on the shared pair. What belongs to the measured stage
        // depends on a_bWhole; the preparation and the final cleaning up are off the clock in both
        // cases.
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            Pair.Reset();
            CBenchTextureBaker Baker;
            Baker.AddMeshPair(&Pair.m_Low, &Pair.m_High);
            Baker.m_iTextureSize    = iSize;
            // The density follows the texture size, so the quad fills the same share at any size.
            // At 512 it is 1.28 texels a unit, and the 320 units take about 410 of the 512 texels,
            // which leaves room around them.
            Baker.m_fTexelDensity   = float(iSize) / 400.0f;
            // Larger than the dome's height of 40, so its top can still be reached from the quad
            // at z = 0.
            Baker.m_fSearchDistance = 50.0f;
            bool bReady             = true;
            // The claiming-only run creates its objects while the clock is stopped; the whole run
            // does the same call below with the clock running. Either way the size, density and
            // distance have been set before.
            if (!a_bWhole)
                bReady = Baker.Create() == bEResult_Ok;
            a_State.ResumeTiming();
            if (a_bWhole)
                bReady = Baker.Create() == bEResult_Ok;
            // The pair is expected to give exactly one bake texture, and entry 0 is used without a
            // further check below.
            if (!bReady || Baker.m_arrBakeTextures.GetCount() != 1)
            {
                a_State.SkipWithError("no bake texture");
                return;
            }
            Baker.ProcessBakeTexture(Baker.m_arrBakeTextures[0]);
            if (a_bWhole)
            {
                // The drawn texels are brought into the copy image first, because the edge fill
                // works on that image.
                Baker.m_pRenderTarget->GetRenderTargetData(eCGfxShared::eECubeMapFace_None, Baker.m_pCopyImage, 0);
                Baker.FillTextureEdges();
                Baker.Destroy();
            }
            a_State.PauseTiming();
            // Needed in both modes, as the meshes are shared with the next iteration. The whole
            // run has already called Destroy within the timing; the call below serves the
            // claiming-only run.
            Baker.RestoreMeshes();
            Baker.Destroy();
            a_State.ResumeTiming();
        }
    }

    SBakeBenchMesh & BakeBenchMesh()
    {
        // One mesh for the process, so its construction is paid for once and before the timed
        // loop.
        static SBakeBenchMesh s_Mesh;
        return s_Mesh;
    }

    // Query point n of the texel run: inside a cell, off its edges and its
    // diagonal.
    void BakeBenchQuery(int a_iQuery, float & a_fX, float & a_fY)
    {
        // The factors 37 and 53 have no common divisor with 224, so the points step through all
        // columns and rows before they repeat after 224 queries. Query 10 gives 146.3 and 82.2.
        // The offsets 0.3 and 0.2 add up to less than 1, which keeps the point inside the first
        // triangle of its cell.
        a_fX = float((a_iQuery * 37) % g_iBakeGridSide) + 0.3f;
        a_fY = float((a_iQuery * 53) % g_iBakeGridSide) + 0.2f;
    }
} // namespace

static void BM_TextureBaker_FindBestHighPolyFace(benchmark::State & a_State)
{
    SBakeBenchMesh &   Mesh = BakeBenchMesh();
    CBenchTextureBaker Baker;
    // The query points lie 0.1 above the grid, well within this distance, so every search should
    // hit.
    Baker.m_fSearchDistance = 0.5f;
    int const iQueries      = static_cast<int>(a_State.range(0)) / c_iSizeScale;
    int       iFound        = 0;
    for (auto _ : a_State)
    {
        // Reset in each iteration, so the check after the loop compares the hits of a single round
        // with the number of queries.
        iFound = 0;
        for (int q = 0; q < iQueries; ++q)
        {
            float x = 0, y = 0;
            BakeBenchQuery(q, x, y);
            iFound += Baker.FindBestHighPolyFace(&Mesh.m_Mesh, bCVector(x, y, 0.1f), bCVector(0.0f, 0.0f, 1.0f));
        }
        benchmark::DoNotOptimize(iFound);
    }
    // Guards the measurement: a search that misses might be quicker, and its time would not be
    // comparable with the baseline.
    if (iFound != iQueries)
        a_State.SkipWithError("a search found no face");
    a_State.SetItemsProcessed(a_State.iterations() * iQueries);
}
BENCHMARK(BM_TextureBaker_FindBestHighPolyFace)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_Baseline_BruteForceRayTriangles(benchmark::State & a_State)
{
    std::vector<float> const &         arrPositions = BakeGridPositions();
    std::vector<std::uint32_t> const & arrIndices   = BakeGridIndices();
    int const                          iQueries     = static_cast<int>(a_State.range(0)) / c_iSizeScale;
    int                                iFound       = 0;
    for (auto _ : a_State)
    {
        iFound = 0;
        for (int q = 0; q < iQueries; ++q)
        {
            float x = 0, y = 0;
            BakeBenchQuery(q, x, y);
            // The segment starts 0.5 below the query point and has length 1, so it covers z from
            // -0.4 to 0.6. This is the search distance of 0.5 to both sides, with the query point
            // at parameter 0.5.
            float const o[3] = {x, y, 0.1f - 0.5f}, d[3] = {0.0f, 0.0f, 1.0f};
            float       fBest = 1e30f;
            int         iBest = -1;
            for (std::size_t t = 0; t + 2 < arrIndices.size(); t += 3)
            {
                float const * p0    = &arrPositions[3 * arrIndices[t]];
                float const * p1    = &arrPositions[3 * arrIndices[t + 1]];
                float const * p2    = &arrPositions[3 * arrIndices[t + 2]];
                float const   e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
                float const   e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
                // The cross product of the direction and the second edge. Its dot product with the
                // first edge is the determinant a, near zero when the segment runs parallel to the
                // triangle. Both signs are accepted, so the facing of a triangle does not matter.
                float const   h[3]  = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                                       d[0] * e2[1] - d[1] * e2[0]};
                float const   a     = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
                if (a > -1e-12f && a < 1e-12f)
                    continue;
                float const f    = 1.0f / a;
                float const s[3] = {o[0] - p0[0], o[1] - p0[1], o[2] - p0[2]};
                // First barycentric coordinate. For a query in the first triangle of its cell, a
                // is -1 and u comes out as 0.3, the offset along x; v below becomes 0.2.
                float const u    = f * (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]);
                if (u < 0.0f || u > 1.0f)
                    continue;
                float const qv[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                                     s[0] * e1[1] - s[1] * e1[0]};
                float const v     = f * (d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2]);
                if (v < 0.0f || u + v > 1.0f)
                    continue;
                // Position along the segment. The grid at z = 0 is met at 0.4, and values outside
                // 0 to 1 lie beyond the search distance.
                float const fT = f * (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]);
                if (fT < 0.0f || fT > 1.0f)
                    continue;
                // Distance from the query point, in either direction: 0.4 gives 0.1. The strict
                // comparison below keeps the earlier triangle when two are equally near.
                float const fDistance = fT > 0.5f ? fT - 0.5f : 0.5f - fT;
                if (fDistance < fBest)
                {
                    fBest = fDistance;
                    iBest = int(t / 3);
                }
            }
            iFound += iBest >= 0;
        }
        benchmark::DoNotOptimize(iFound);
    }
    if (iFound != iQueries)
        a_State.SkipWithError("a search found no face");
    a_State.SetItemsProcessed(a_State.iterations() * iQueries);
}
// A single iteration, since 10000 queries against 100352 triangles already make about a billion
// tests.
BENCHMARK(BM_Baseline_BruteForceRayTriangles)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_TextureBaker_BakeSamplePair(benchmark::State & a_State)
{
    // The whole bake, with the creation of the objects inside the timing.
    BakeBenchRun(a_State, true);
}
BENCHMARK(BM_TextureBaker_BakeSamplePair)->Arg(512)->Unit(benchmark::kMillisecond);

static void BM_Baseline_BakeSampling(benchmark::State & a_State)
{
    BakeBenchRun(a_State, false);
}
// Takes the same size as the whole bake, so the two times can be set side by side.
BENCHMARK(BM_Baseline_BakeSampling)->Arg(512)->Unit(benchmark::kMillisecond);

static void BM_TextureBaker_FillTextureEdges(benchmark::State & a_State)
{
    // No mesh is built here that would set up the device, so it is requested directly before
    // Create needs it.
    EnsureBakeDevice();
    int const          iSide = static_cast<int>(a_State.range(0)) / c_iSizeScale;
    CBenchTextureBaker Baker;
    // Set before Create, which makes the image for this size. No mesh pair is added; image and
    // marks are filled by hand below.
    Baker.m_iTextureSize = iSide;
    if (Baker.Create() != bEResult_Ok || !Baker.m_pCopyImage)
    {
        a_State.SkipWithError("no bake texture");
        return;
    }
    eCGfxShared::eSGfxLockedRect Locked;
    if (Baker.m_pCopyImage->LockRect(eCGfxShared::eECubeMapFace_None, 0, &Locked, nullptr, 0) != bEResult_Ok)
    {
        a_State.SkipWithError("no lock");
        return;
    }
    for (int y = 0; y < iSide; ++y)
        for (int x = 0; x < iSide; ++x)
        {
            // Unmarked texels start as 0, so only the fill can give them a colour.
            std::uint32_t const u32Color = BakeBenchMarked(x, y) ? BakeBenchColor(x, y) : 0u;
            // Rows are addressed through the pitch, because a locked row may be longer than its
            // texels. The marks have no such gap and use y * iSide + x.
            std::memcpy(static_cast<unsigned char *>(Locked.m_pBits) + std::size_t(y) * Locked.m_iPitch + 4 * x,
                        &u32Color, 4);
            Baker.m_arrTexelMarks[y * iSide + x] = BakeBenchMarked(x, y) ? 1 : 0;
        }
    // The image has to be unlocked before the fill, which works on it itself.
    Baker.m_pCopyImage->UnlockRect(eCGfxShared::eECubeMapFace_None, 0);
    for (auto _ : a_State)
    {
        // The image is not restored between iterations; each one runs on what the last has left.
        Baker.FillTextureEdges();
        benchmark::ClobberMemory();
    }
    a_State.SetItemsProcessed(a_State.iterations() * iSide * iSide);
    Baker.Destroy();
}
BENCHMARK(BM_TextureBaker_FillTextureEdges)->Arg(2048)->Unit(benchmark::kMillisecond);

static void BM_Baseline_NeighbourLoop(benchmark::State & a_State)
{
    int const                  iSide = static_cast<int>(a_State.range(0)) / c_iSizeScale;
    // The side is widened before the multiplication, so the product is not formed in int.
    std::vector<std::uint32_t> arrPixels(std::size_t(iSide) * iSide);
    std::vector<std::uint8_t>  arrMarks(arrPixels.size());
    for (int y = 0; y < iSide; ++y)
        for (int x = 0; x < iSide; ++x)
        {
            // The same marks and colours as in the benchmark of the baker, so both loops have the
            // same patches to work on.
            arrMarks[std::size_t(y) * iSide + x]  = BakeBenchMarked(x, y) ? 1 : 0;
            arrPixels[std::size_t(y) * iSide + x] = BakeBenchMarked(x, y) ? BakeBenchColor(x, y) : 0u;
        }
    for (auto _ : a_State)
    {
        for (int y = 0; y < iSide; ++y)
            for (int x = 0; x < iSide; ++x)
            {
                // Marked texels keep their colour and serve only as sources.
                if (arrMarks[std::size_t(y) * iSide + x])
                    continue;
                double adSum[4] = {0, 0, 0, 0};
                int    iCount   = 0;
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    for (int nx = x - 1; nx <= x + 1; ++nx)
                    {
                        // The bounds are tested before the mark is read, so texels at the border
                        // simply have fewer neighbours. The centre needs no exception, since it is
                        // unmarked here.
                        if (nx < 0 || ny < 0 || nx >= iSide || ny >= iSide || !arrMarks[std::size_t(ny) * iSide + nx])
                            continue;
                        std::uint32_t const u32 = arrPixels[std::size_t(ny) * iSide + nx];
                        // Takes the channels from the top byte down: b = 0 shifts by 24 and b = 3
                        // by 0. The packing below uses the same shifts.
                        for (int b = 0; b < 4; ++b)
                            adSum[b] += double((u32 >> (24 - 8 * b)) & 0xFF) / 255.0;
                        ++iCount;
                    }
                // Without a marked neighbour there is nothing to average and the division below
                // would be by zero. Such texels stay as they are.
                if (iCount == 0)
                    continue;
                std::uint32_t u32 = 0;
                // The conversion to int cuts off the fraction, so an average of 11.5 is stored as
                // 11.
                for (int b = 0; b < 4; ++b)
                    u32 |= std::uint32_t(int(adSum[b] / iCount * 255.0)) << (24 - 8 * b);
                // Written in place but not marked, so a filled texel never becomes a source for
                // the next one. The filled ring stays one texel wide, and every iteration does the
                // same work.
                arrPixels[std::size_t(y) * iSide + x] = u32;
            }
        benchmark::DoNotOptimize(arrPixels.data());
        benchmark::ClobberMemory();
    }
    // Counts all texels, marked ones included, as the benchmark of the baker does, so the two
    // rates can be compared.
    a_State.SetItemsProcessed(a_State.iterations() * iSide * iSide);
}
BENCHMARK(BM_Baseline_NeighbourLoop)->Arg(2048)->Unit(benchmark::kMillisecond);
