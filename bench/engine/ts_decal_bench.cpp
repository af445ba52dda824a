// Decal creation on a floor grid of 100,352 triangles (224 x 224 cells,
// with its triangle hierarchy): the box form through the hierarchy against
// clipping every triangle of the mesh with the same box.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchresourcestate.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "tests/engine/ts_meshpstesting.h"
#include "tests/engine/ts_meshtesting.h"

namespace
{
    constexpr TSU32 g_u32DecalGridCells = 224;

    class eCDecalBenchEntity : public eCGeometryEntity
    {
    };

    class eCBenchDecal : public eCDecal
    {
    public:
        using eCDecal::ClipMesh;
    };

    struct SDecalScene
    {
        SDecalScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchGfxContexts::SetDevice(m_Device.m_pDevice);
            std::vector<TSF32> arrPositions;
            TSU32 const        n = g_u32DecalGridCells;
            for (TSU32 z = 0; z <= n; ++z)
                for (TSU32 x = 0; x <= n; ++x)
                    arrPositions.insert(arrPositions.end(), {static_cast<TSF32>(x), 0.0f, static_cast<TSF32>(z)});
            for (TSU32 z = 0; z < n; ++z)
                for (TSU32 x = 0; x < n; ++x)
                {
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
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(static_cast<TSU32>(m_arrIndices.size()));
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(m_Mesh.GetVertexCount());
            m_Mesh.UpdateSubMeshes();
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
            // The reordered indices the hierarchy wrote back.
            eTIndexBufferArray<TSU32> const Indices = m_Mesh.GetIndexData(true);
            for (TSU32 i = 0; i < Indices.GetCount(); ++i)
                m_arrIndices[i] = Indices[i];
            Indices.UnLock();
            m_pEntity = new eCDecalBenchEntity;
            m_pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetIdentity();
            m_pEntity->SetWorldMatrix(matWorld);
            eCMesh_PS * pSet = new eCMesh_PS;
            pSet->PostInitializeProperties();
            eCMesh_PSTestAccess::SetLoDs(*pSet, {&m_Mesh});
            m_pEntity->AddPropertySet(pSet);
            pSet->ReleaseReference();
            m_bReady = m_Mesh.GetSubMeshes()[0].HasHierarchy();
        }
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
        a_State.counters["vertices"] = static_cast<double>(Decal.GetVertices().GetCount());
    }
    BENCHMARK(BM_Decal_CreateHierarchy100kTris)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_DecalClipAllTriangles(benchmark::State & a_State)
    {
        SDecalScene Scene;
        if (!Scene.Ready(a_State))
            return;
        bCFrustum Volume;
        eCDecal::GetBoxPlanes(g_vecDecalAt, g_vecDecalDown, g_vecDecalSide, g_vecDecalSize, Volume);
        eCDecal::eSMeshSource Source;
        Source.m_Positions = Scene.m_Mesh.GetPositionData(true);
        Source.m_Positions.Lock();
        TSI32 iVertices = 0;
        for (auto _ : a_State)
        {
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
} // namespace
