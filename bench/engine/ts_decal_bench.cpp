// Decal creation on a floor grid of 100,352 triangles (224 x 224 cells,
// with its triangle hierarchy): the box form through the hierarchy against
// clipping every triangle of the mesh with the same box.
//
// The decal admin's draw of 2,000 static opaque decals of 40 vertices and
// 42 indices each (twelve triangles and a quad), on 100 owners, sharing 4
// materials: the queue, its order, the batching into the dynamic buffers
// and the draw calls, against a memcpy of all their vertices and indices.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchresourcestate.h"
#include "bench/ts_benchscale.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "tests/engine/ts_meshpstesting.h"
#include "tests/engine/ts_meshtesting.h"

namespace
{
    constexpr TSU32 g_u32DecalGridCells = 224;

    class eCDecalBenchEntity : public eCGeometryEntity
    {
    };

    // Makes the two building steps of a decal callable from here: ClipMesh for the baseline that
    // bypasses the hierarchy, AddPolygon for the quad that the render scene adds to each decal.
    class eCBenchDecal : public eCDecal
    {
    public:
        using eCDecal::AddPolygon;
        using eCDecal::ClipMesh;
    };

    // A material shader of one pass that sets nothing: the benchmark times
    // the admin's work and the draw calls, not a shader.
    class eCDecalBenchShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCDecalBenchShader, eCShaderBase)

    public:
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            // One pass, left as AddNew() makes it. Together with ExecutePass() returning true,
            // this reports a usable pass without setting any render state.
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }
    };

    // Builds the grid mesh and an entity that carries it. The constructor returns early when a
    // step fails and leaves m_bReady false, so a benchmark has to ask Ready() before it touches
    // the scene; the destructor copes with a half-built one.
    struct SDecalScene
    {
        SDecalScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchGfxContexts::SetDevice(m_Device.m_pDevice);
            std::vector<TSF32> arrPositions;
            TSU32 const        n = g_u32DecalGridCells;
            // One vertex more than cells on each side: 225 * 225 = 50,625 vertices, stored row by
            // row along x.
            for (TSU32 z = 0; z <= n; ++z)
                for (TSU32 x = 0; x <= n; ++x)
                    arrPositions.insert(arrPositions.end(), {static_cast<TSF32>(x), 0.0f, static_cast<TSF32>(z)});
            for (TSU32 z = 0; z < n; ++z)
                for (TSU32 x = 0; x < n; ++x)
                {
                    // The cell's first corner; the next row starts n + 1 = 225 vertices later. For
                    // x = 3, z = 2 this is 2 * 225 + 3 = 453, and the cell's triangles are 453,
                    // 678, 454 and 454, 678, 679.
                    TSU32 const v = z * (n + 1) + x;
                    m_arrIndices.insert(m_arrIndices.end(), {v, v + n + 1, v + 1, v + 1, v + n + 1, v + n + 2});
                }
            std::vector<TSF32> arrUVs(arrPositions.size() / 3 * 2, 0.0f);
            std::string const  strBlock = SMeshBlock::Triangles(arrPositions, arrUVs, m_arrIndices).Version2();
            bCMemoryStream     Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            if (!m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("decal._xmsh")))
                return;
            // A single submesh spans the whole mesh. Its ranges are set before UpdateSubMeshes(),
            // and it is the submesh whose hierarchy decides at the end whether the scene is ready.
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(static_cast<TSU32>(m_arrIndices.size()));
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(m_Mesh.GetVertexCount());
            m_Mesh.UpdateSubMeshes();
            // The data came straight from a stream and not through a resource load, so the state
            // is set by hand; the destructor sets it back in the same way.
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
            // The reordered indices the hierarchy wrote back.
            eTIndexBufferArray<TSU32> const Indices = m_Mesh.GetIndexData(true);
            // The baseline clips from this copy, so it has to hold the triangles in the mesh's
            // present order. The array is not resized: the mesh must still have the 301,056
            // indices it was given.
            for (TSU32 i = 0; i < Indices.GetCount(); ++i)
                m_arrIndices[i] = Indices[i];
            Indices.UnLock();
            m_pEntity = new eCDecalBenchEntity;
            m_pEntity->Create();
            bCMatrix matWorld;
            // With an identity matrix world and mesh space coincide, so the baseline can clip the
            // untransformed mesh positions with planes made from the same world-space box.
            matWorld.SetIdentity();
            m_pEntity->SetWorldMatrix(matWorld);
            eCMesh_PS * pSet = new eCMesh_PS;
            pSet->PostInitializeProperties();
            eCMesh_PSTestAccess::SetLoDs(*pSet, {&m_Mesh});
            m_pEntity->AddPropertySet(pSet);
            // Drops the reference held since new; from here on the set lives through the entity,
            // whose release in the destructor is the only one left to make.
            pSet->ReleaseReference();
            m_bReady = m_Mesh.GetSubMeshes()[0].HasHierarchy();
        }
        // The entity goes first because its mesh set refers to m_Mesh. The device is taken out of
        // the graphics contexts last, while m_Device is still alive: members are destroyed after
        // this body has run.
        ~SDecalScene()
        {
            if (m_pEntity)
                m_pEntity->ReleaseReference();
            m_Mesh.OnUnloadData();
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Unloaded);
            eCBenchGfxContexts::SetDevice(nullptr);
        }
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError("no device, no mesh or no hierarchy");
            return m_bReady;
        }

        // Declared before the mesh and so destroyed after it.
        SBenchDevice         m_Device;
        eCMeshResource2      m_Mesh;
        std::vector<TSU32>   m_arrIndices;
        eCDecalBenchEntity * m_pEntity = nullptr;
        bool                 m_bReady  = false;
    };

    // A box of 6 x 6 cells at the grid's middle, looking down.
    bCVector const g_vecDecalAt(112.5f, 0.0f, 112.5f);
    bCVector const g_vecDecalDown(0.0f, -1.0f, 0.0f);
    bCVector const g_vecDecalSide(1.0f, 0.0f, 0.0f);
    // Six cells wide around 112.5, the box runs from 109.5 to 115.5 along x and z. Its sides cut
    // through the middle of cells, so there are triangles to clip as well as whole ones to take:
    // it reaches into 7 * 7 = 49 of the 50,176 cells.
    bCVector const g_vecDecalSize(6.0f, 6.0f, 2.0f);

    void BM_Decal_CreateHierarchy100kTris(benchmark::State & a_State)
    {
        SDecalScene Scene;
        if (!Scene.Ready(a_State))
            return;
        eCDecal Decal;
        for (auto _ : a_State)
        {
            Decal.Create(g_vecDecalAt, g_vecDecalDown, g_vecDecalSide, g_vecDecalSize, Scene.m_pEntity, 0.25f);
            benchmark::DoNotOptimize(Decal.GetVertices().GetCount());
        }
        // Taken from the last Create(); the baseline reports a counter of the same name, so the
        // two results can be compared.
        a_State.counters["vertices"] = static_cast<double>(Decal.GetVertices().GetCount());
    }
    BENCHMARK(BM_Decal_CreateHierarchy100kTris)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_DecalClipAllTriangles(benchmark::State & a_State)
    {
        SDecalScene Scene;
        if (!Scene.Ready(a_State))
            return;
        bCFrustum Volume;
        // The planes, the position source and its lock are prepared once, outside the timed loop;
        // what is timed is the clipping of all 100,352 triangles.
        eCDecal::GetBoxPlanes(g_vecDecalAt, g_vecDecalDown, g_vecDecalSide, g_vecDecalSize, Volume);
        eCDecal::eSMeshSource Source;
        Source.m_Positions = Scene.m_Mesh.GetPositionData(true);
        Source.m_Positions.Lock();
        TSI32 iVertices = 0;
        for (auto _ : a_State)
        {
            // A new decal for each iteration, so that every pass starts without vertices. It dies
            // with the iteration, which is why the count is kept in iVertices outside the loop.
            eCBenchDecal Decal;
            Decal.ClipMesh(Volume, Scene.m_arrIndices.data(), static_cast<TSU32>(Scene.m_arrIndices.size()), Source,
                           0.25f);
            iVertices = Decal.GetVertices().GetCount();
            benchmark::DoNotOptimize(iVertices);
        }
        Source.m_Positions.UnLock();
        a_State.counters["vertices"] = static_cast<double>(iVertices);
    }
    BENCHMARK(BM_Baseline_DecalClipAllTriangles)->Unit(benchmark::kMicrosecond);

    // Decals and owners shrink together with the size scale, while materials and the decal's shape
    // stay fixed. At a scale of 1 there are 2000 / 100 = 20 decals on each owner.
    constexpr TSI32 g_iRenderDecals        = 2000 / c_iSizeScale;
    constexpr TSI32 g_iRenderOwners        = 100 / c_iSizeScale;
    constexpr TSI32 g_iRenderMaterials     = 4;
    constexpr TSI32 g_iDecalTriangles      = 12;
    // The twelve triangles share no vertices and give 36; the quad adds 4 vertices and, as two
    // triangles, 6 indices. That makes 40 and 42, which the constructor checks on each decal.
    constexpr TSI32 g_iDecalVertices       = 3 * g_iDecalTriangles + 4;
    constexpr TSI32 g_iDecalIndices        = 3 * g_iDecalTriangles + 6;
    constexpr TSU32 g_u32DecalVertexStride = eCDecalAdmin::ms_u32VertexStride;

    // The decals on floor meshes of twelve separate triangles inside the
    // unit box, each with a quad added: 40 vertices, 42 indices.
    struct SDecalRenderScene
    {
        SDecalRenderScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchGfxContexts::SetDevice(m_Device.m_pDevice);
            m_pAdmin = eCDecalAdmin::GetInstance();
            // Runs after the device has been handed to the graphics contexts. A failure here
            // leaves the scene not ready, and the destructor still shuts the admin down if there
            // is one.
            if (!m_pAdmin || m_pAdmin->PostInitialize() != bEResult_Ok)
                return;
            std::vector<TSF32> arrPositions;
            std::vector<TSU32> arrIndices;
            for (TSI32 t = 0; t < g_iDecalTriangles; ++t)
            {
                // The strips start at -0.45 and the last at -0.45 + 11 * 0.075 = 0.375, ending at
                // 0.425; z stays within 0.4 of the middle. All lie inside the unit box's half
                // width of 0.5, so clipping cuts none and the vertex count stays exact.
                TSF32 const x = -0.45f + 0.075f * static_cast<TSF32>(t);
                TSU32 const v = static_cast<TSU32>(arrPositions.size() / 3);
                arrPositions.insert(arrPositions.end(), {x, 0.0f, -0.4f, x, 0.0f, 0.4f, x + 0.05f, 0.0f, 0.4f});
                arrIndices.insert(arrIndices.end(), {v, v + 1, v + 2});
            }
            std::vector<TSF32> arrUVs(arrPositions.size() / 3 * 2, 0.0f);
            std::string const  strBlock = SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices).Version2();
            bCMemoryStream     Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            if (!m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("decals._xmsh")))
                return;
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(static_cast<TSU32>(arrIndices.size()));
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(m_Mesh.GetVertexCount());
            m_Mesh.UpdateSubMeshes();
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
            for (eCMaterialResource2 & Material : m_arrMaterials)
            {
                eCDecalBenchShader * pShader = new eCDecalBenchShader;
                Material.SetShader(pShader);
                // The material keeps the shader from here on; this gives up the reference from
                // new.
                pShader->ReleaseReference();
                eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
            }
            eCDecal::eSClipPolygon Quad;
            bCVector const         arrCorners[4] = {
                        {0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.1f}};
            for (TSI32 i = 0; i < 4; ++i)
            {
                Quad.m_arrPositions[i] = arrCorners[i];
                Quad.m_arrNormals[i]   = bCVector(0.0f, 1.0f, 0.0f);
                Quad.m_arrTangents[i]  = bCVector(1.0f, 0.0f, 0.0f);
                Quad.m_arrAlphas[i]    = 1.0f;
            }
            for (TSI32 o = 0; o < g_iRenderOwners; ++o)
            {
                eCDynamicEntity * pOwner = new eCDynamicEntity;
                pOwner->Create();
                bCMatrix matWorld;
                // Owners stand 10 units apart, owner 3 at x = 30, so each has a world matrix of
                // its own and the unit boxes of different owners do not overlap.
                matWorld.SetToTranslation(bCVector(10.0f * static_cast<TSF32>(o), 0.0f, 0.0f));
                pOwner->SetWorldMatrix(matWorld);
                eCMesh_PS * pSet = new eCMesh_PS;
                pSet->PostInitializeProperties();
                eCMesh_PSTestAccess::SetLoDs(*pSet, {&m_Mesh});
                pOwner->AddPropertySet(pSet);
                pSet->ReleaseReference();
                eCIlluminated_PS * pLit = new eCIlluminated_PS;
                // The illumination set is attached to the frustum element directly and not added
                // as a property set. The scene keeps the pointer in m_arrLit because it has to
                // detach and release the set itself.
                pOwner->GetFrustumElementItem().SetIlluminationPS(pLit);
                m_arrOwners.push_back(pOwner);
                m_arrLit.push_back(pLit);
            }
            for (TSI32 d = 0; d < g_iRenderDecals; ++d)
            {
                // Decals are dealt out in turn: decal 105 goes to owner 5 and gets material 105 %
                // 4 = 1. With 100 owners, a multiple of 4, all decals of one owner share a
                // material; neighbours in creation order differ in both.
                eCDynamicEntity * pOwner = m_arrOwners[static_cast<size_t>(d % g_iRenderOwners)];
                eCBenchDecal *    pDecal = new eCBenchDecal;
                // Stored before Create() is tried, so that the destructor also deletes a decal at
                // which the constructor gave up.
                m_arrDecals.push_back(pDecal);
                if (!pDecal->Create(pOwner->GetWorldMatrix().GetTranslation(), bCVector(0.0f, -1.0f, 0.0f),
                                    bCVector(1.0f, 0.0f, 0.0f), bCVector(1.0f, 1.0f, 1.0f), pOwner, 0.25f) ||
                    !pDecal->AddPolygon(4, Quad))
                    return;
                pDecal->SetMaterial(&m_arrMaterials[static_cast<size_t>(d % g_iRenderMaterials)]);
                // More than a sanity check: the memcpy baseline sizes its buffers from these
                // constants but copies by each decal's own counts, so a larger decal would write
                // past their end.
                if (pDecal->GetVertices().GetCount() != g_iDecalVertices ||
                    pDecal->GetIndices().GetCount() != g_iDecalIndices)
                    return;
            }
            // The decals were not handed to the admin here, yet its list must hold exactly this
            // many. Decals missing from it, or others still in it, would change what is drawn and
            // make the scene not ready.
            m_bReady = m_pAdmin->GetDecals().GetCount() == g_iRenderDecals;
        }
        // Takes the scene down from its users to what they use: decals before the owners they lie
        // on, the admin once the decals are gone, then materials and mesh. It also runs after an
        // early return, when the lists may be short or empty.
        ~SDecalRenderScene()
        {
            for (eCDecal * pDecal : m_arrDecals)
                delete pDecal;
            for (eCDynamicEntity * pOwner : m_arrOwners)
            {
                // The element's pointer is cleared before the set is released further down, so the
                // owner never holds a released set.
                pOwner->GetFrustumElementItem().SetIlluminationPS(nullptr);
                pOwner->Kill();
                pOwner->ReleaseReference();
            }
            for (eCIlluminated_PS * pLit : m_arrLit)
                pLit->ReleaseReference();
            if (m_pAdmin)
                m_pAdmin->Shutdown();
            for (eCMaterialResource2 & Material : m_arrMaterials)
                Material.OnUnloadData();
            m_Mesh.OnUnloadData();
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Unloaded);
            eCBenchGfxContexts::SetDevice(nullptr);
        }
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError("no device, no decal admin or decals of another size");
            return m_bReady;
        }

        eCBenchEngine                   m_Engine; // goes last
        // Second in the order, so the device outlives the mesh and materials below it and is
        // destroyed before the engine.
        SBenchDevice                    m_Device;
        eCDecalAdmin *                  m_pAdmin = nullptr;
        eCMeshResource2                 m_Mesh;
        eCMaterialResource2             m_arrMaterials[g_iRenderMaterials];
        std::vector<eCDynamicEntity *>  m_arrOwners;
        std::vector<eCIlluminated_PS *> m_arrLit;
        std::vector<eCDecal *>          m_arrDecals;
        bool                            m_bReady = false;
    };

    void BM_DecalAdmin_Render2000(benchmark::State & a_State)
    {
        SDecalRenderScene Scene;
        if (!Scene.Ready(a_State))
            return;
        // A draw that reports failure ends the benchmark with an error, since a time for drawing
        // nothing would look like a very fast result.
        for (auto _ : a_State)
            if (!Scene.m_pAdmin->RenderDecals(nullptr))
            {
                a_State.SkipWithError("the admin drew nothing");
                return;
            }
        // The number of draw calls in the last frame, which shows how far the 2,000 decals were
        // batched.
        a_State.counters["draws"] = static_cast<double>(Scene.m_pAdmin->GetLastDrawCount());
    }
    BENCHMARK(BM_DecalAdmin_Render2000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_DecalMemcpy2000(benchmark::State & a_State)
    {
        SDecalRenderScene Scene;
        if (!Scene.Ready(a_State))
            return;
        // Allocated once, outside the timing. At full scale there is room for 2000 * 40 = 80,000
        // vertices and 2000 * 42 = 84,000 indices, the latter 168,000 bytes.
        std::vector<TSU8> arrVertices(static_cast<size_t>(g_iRenderDecals * g_iDecalVertices) * g_u32DecalVertexStride);
        std::vector<TSU16> arrIndices(static_cast<size_t>(g_iRenderDecals * g_iDecalIndices));
        for (auto _ : a_State)
        {
            TSU8 *  pVertex = arrVertices.data();
            TSU16 * pIndex  = arrIndices.data();
            for (eCDecal const * pDecal : Scene.m_arrDecals)
            {
                // The byte count uses the admin's vertex stride on the decal's own array, so this
                // relies on a decal's vertex being as large as the admin's.
                size_t const uVertexBytes =
                    static_cast<size_t>(pDecal->GetVertices().GetCount()) * g_u32DecalVertexStride;
                std::memcpy(pVertex, pDecal->GetVertices().GetArray(), uVertexBytes);
                pVertex += uVertexBytes;
                size_t const uIndexBytes = static_cast<size_t>(pDecal->GetIndices().GetCount()) * sizeof(TSU16);
                std::memcpy(pIndex, pDecal->GetIndices().GetArray(), uIndexBytes);
                pIndex += pDecal->GetIndices().GetCount();
            }
            benchmark::DoNotOptimize(arrVertices.data());
            benchmark::DoNotOptimize(arrIndices.data());
            // Makes the compiler treat the copied bytes as read, so that it cannot drop the
            // copies, whose results nothing else uses.
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_DecalMemcpy2000)->Unit(benchmark::kMicrosecond);
} // namespace

// Completes the declaration made inside the class. It stands after the unnamed namespace has
// closed, where the class can still be named because it is the same source file.
TS_IMPLEMENT_PROPERTYOBJECT(eCDecalBenchShader, eCShaderBase)
