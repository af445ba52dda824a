// Mesh component requests: RequestRenderOps of 1,000 entities drawing one
// mesh of 2 sub-meshes (5,000 scattered triangles each, with their octree)
// with sub-mesh culling on, half of each sub-mesh inside the camera's
// frustum, into the solid and depth-pass lists of a frustum database.
// Baseline: std::vector::push_back of as many render operations.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchresourcestate.h"
#include "bench/ts_benchscale.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/mesh/ts_rendercontextmesh.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "tests/engine/ts_frustumdatabasetesting.h"
#include "tests/engine/ts_meshpstesting.h"
#include "tests/engine/ts_meshtesting.h"

namespace
{
    // Corners are not shared between triangles, so a sub-mesh takes 15,000 vertices and 15,000
    // indices, and the two together fill 30,000 of both.
    TSU32 const g_u32TrianglesPerSubMesh = 5000;
    TSU32 const g_u32SubMeshes           = 2;

    // Integer division rounds down: a scale of 1 gives 1,000 entities and a scale of 16 gives 62.
    // Both benchmarks count their items with this, so their rates stay comparable at any one
    // scale.
    TSU32 Entities()
    {
        return 1000u / static_cast<TSU32>(c_iSizeScale);
    }

    // A solid material that draws nothing.
    class eCMeshBenchShader : public eCShaderBase
    {
    public:
        bool IsBlended() const override { return false; }
    };

    class eCMeshBenchEntity : public eCGeometryEntity
    {
    public:
        // The fixed sphere covers the whole mesh whatever the entity's matrix. The farthest
        // possible corner lies about 889 units from the centre (offsets of 520, 520 and 500),
        // within the radius of 900.
        bCSphere const & GetWorldNodeSphere() const override { return m_Sphere; }
        bCSphere         m_Sphere = bCSphere(bCVector(500.0f, 500.0f, 500.0f), 900.0f);
    };

    // Triangles of 20 units facing z, scattered over a 1,000-unit cube, the
    // second sub-mesh's after the first's.
    std::vector<TSF32> ScatteredPositions()
    {
        std::vector<TSF32> arrPositions;
        TSU32              u32State = 4711;
        // The state wraps modulo 2^32, and its upper 24 bits, which a float holds exactly, become
        // a fraction below 1 that is scaled to the cube. The fixed seed gives the same triangles
        // in every run, so timings and operation counts can be compared.
        auto               Next     = [&u32State]
        {
            u32State = u32State * 1664525u + 1013904223u;
            return static_cast<TSF32>(u32State >> 8) / static_cast<TSF32>(1u << 24) * 1000.0f;
        };
        for (TSU32 t = 0; t < g_u32TrianglesPerSubMesh * g_u32SubMeshes; ++t)
        {
            // Declarators in one declaration are evaluated left to right, so x, y and z take three
            // successive draws in a fixed order. As arguments of one function call their order
            // would be unspecified.
            TSF32 const fX = Next(), fY = Next(), fZ = Next();
            // Nine floats per triangle: a corner and two legs of 20 units along x and y, all at
            // the same z.
            arrPositions.insert(arrPositions.end(), {fX, fY, fZ, fX + 20.0f, fY, fZ, fX, fY + 20.0f, fZ});
        }
        return arrPositions;
    }

    // A camera at the cube's centre looking along +z: it sees the half of
    // the cube in front of it.
    eCCameraBase * MakeCamera()
    {
        return g_MakeTestCamera(bCVector(500.0f, 500.0f, 500.0f), 1.5f, 1.0f, 5000.0f);
    }

    // The constructor builds everything the two benchmarks need and sets m_bReady as its last
    // step; callers check Ready before touching the contexts. An early return still leaves a
    // complete object, so the destructor also runs on a half-filled scene.
    struct SMeshScene
    {
        SMeshScene()
        {
            if (!m_Device.m_pDevice)
                return;
            // The mesh reads its vertex and index data into device buffers, so the device has to
            // be in place before ReadDataBlock.
            eCBenchGfxContexts::SetDevice(m_Device.m_pDevice);
            std::vector<TSF32> const arrPositions = ScatteredPositions();
            // Two zero coordinates per vertex: 90,000 position floats are 30,000 vertices and give
            // 60,000 UV floats.
            std::vector<TSF32>       arrUVs(arrPositions.size() / 3 * 2, 0.0f);
            std::vector<TSU32>       arrIndices(arrPositions.size() / 3);
            for (TSU32 i = 0; i < arrIndices.size(); ++i)
                arrIndices[i] = i;
            std::string const strBlock = SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices).Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            // Writing leaves the position at the end of the stream, so it is rewound before the
            // mesh reads from it.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            if (!m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("bench._xmsh")))
                return;
            m_pShader = new eCMeshBenchShader;
            m_Material.SetShader(m_pShader);
            // Gives up the reference that came with new. The material keeps the shader from here
            // on, and m_pShader is a plain pointer that must not be released again.
            m_pShader->ReleaseReference();
            TSU32 const u32Indices = g_u32TrianglesPerSubMesh * 3;
            for (TSU32 s = 0; s < g_u32SubMeshes; ++s)
            {
                eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
                SubMesh.SetMaterial(&m_Material);
                // Sub-mesh 0 starts at index 0 and sub-mesh 1 at index 15,000, which matches the
                // order in which the triangles were scattered.
                SubMesh.SetFirstIndex(u32Indices * s);
                SubMesh.SetIndexCount(u32Indices);
                // Indices count from the start of the mesh, so both sub-meshes span all its
                // vertices; the second one uses vertices 15,000 to 29,999.
                SubMesh.SetFirstVertex(0);
                SubMesh.SetVertexCount(m_Mesh.GetVertexCount());
            }
            m_Mesh.UpdateSubMeshes();
            // The trees are built in a second loop, once both sub-meshes have their index ranges
            // and UpdateSubMeshes has run.
            for (TSU32 s = 0; s < g_u32SubMeshes; ++s)
                m_Mesh.AccessSubMeshes()[s].UpdateQuadTree(&m_Mesh);
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
            eCResource2TestAccess::SetState(m_Material, eEResourceState_Loaded);

            m_pCamera = MakeCamera();
            m_Database.SetCamera(m_pCamera);
            // Camera and entities stay put, so updating the filter once here serves all later
            // passes.
            m_Database.GetFrustumFilter().UpdateFrameDependencies(*m_pCamera, TSFalse);
            for (TSU32 e = 0; e < Entities(); ++e)
            {
                eCMeshBenchEntity * pEntity = new eCMeshBenchEntity;
                pEntity->Create();
                bCMatrix matWorld;
                // With the identity matrix mesh positions are world positions. All entities lie on
                // top of each other and pose the same culling problem.
                matWorld.SetIdentity();
                pEntity->SetWorldMatrix(matWorld);
                eCMesh_PS * pSet = new eCMesh_PS;
                pSet->PostInitializeProperties();
                pSet->SetSubMeshCulling(TSTrue);
                eCMesh_PSTestAccess::SetLoDs(*pSet, {&m_Mesh});
                pEntity->AddPropertySet(pSet);
                pSet->ReleaseReference();
                m_arrEntities.push_back(pEntity);
                // The scene owns the returned context and deletes it in the destructor. The cast
                // is unchecked and relies on eCMesh_PS creating an eCRenderContextMesh.
                m_arrContexts.push_back(static_cast<eCRenderContextMesh *>(pSet->CreateRenderContext()));
            }
            m_bReady = true;
        }
        // Tears down from the users to what they use: contexts before entities, the database's
        // camera pointer before the camera, and the mesh and material data before the device is
        // cleared. After an early return the lists are empty and the camera is null, so those
        // steps do nothing.
        ~SMeshScene()
        {
            for (eCRenderContextMesh * pContext : m_arrContexts)
                delete pContext;
            for (eCMeshBenchEntity * pEntity : m_arrEntities)
                pEntity->ReleaseReference();
            m_Database.SetCamera(nullptr);
            if (m_pCamera)
                m_pCamera->ReleaseReference();
            m_Database.Destroy();
            m_Mesh.OnUnloadData();
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Unloaded);
            m_Material.OnUnloadData();
            eCBenchGfxContexts::SetDevice(nullptr);
        }
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError("no device or no mesh");
            return m_bReady;
        }
        // Requests append to the lists, so without this call before a pass the operations would
        // pile up and Ops would grow with the iteration count.
        void Clear()
        {
            m_Database.GetRenderElementsSolid().RemoveAll();
            m_Database.GetRenderElementsZPass().RemoveAll();
            m_Database.GetRenderElementsAlpha().RemoveAll();
        }
        TSI32 Ops()
        {
            return m_Database.GetRenderElementsSolid().GetCount() + m_Database.GetRenderElementsZPass().GetCount();
        }

        // Members are destroyed in reverse order, so the device, declared first, outlives the
        // mesh, the material and the database.
        SBenchDevice                       m_Device;
        eCMeshResource2                    m_Mesh;
        eCMaterialResource2                m_Material;
        eCMeshBenchShader *                m_pShader = nullptr;
        eCCameraBase *                     m_pCamera = nullptr;
        eCFrustumDatabase                  m_Database;
        std::vector<eCMeshBenchEntity *>   m_arrEntities;
        std::vector<eCRenderContextMesh *> m_arrContexts;
        bool                               m_bReady = false;
    };

    void BM_Mesh_RequestRenderOpsCulled1000(benchmark::State & a_State)
    {
        SMeshScene Scene;
        if (!Scene.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            Scene.Clear();
            for (eCRenderContextMesh * pContext : Scene.m_arrContexts)
                pContext->RequestRenderOps(Scene.m_Database, 1.0f, eERenderRequest_Solid | eERenderRequest_ZPass);
            benchmark::DoNotOptimize(Scene.Ops());
        }
        // The lists are cleared at the start of a pass and not at its end, so after the loop they
        // still hold the operations of the last pass alone.
        a_State.counters["ops/pass"]   = static_cast<double>(Scene.Ops());
        a_State.counters["ops/entity"] = static_cast<double>(Scene.Ops()) / Entities();
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * Entities());
    }
    BENCHMARK(BM_Mesh_RequestRenderOpsCulled1000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_PushBackRenderOps1000(benchmark::State & a_State)
    {
        // As many operations as the culled request gives, counted on the
        // same scene before the timing.
        TSI32 iOps = 0;
        {
            SMeshScene Scene;
            if (!Scene.Ready(a_State))
                return;
            for (eCRenderContextMesh * pContext : Scene.m_arrContexts)
                pContext->RequestRenderOps(Scene.m_Database, 1.0f, eERenderRequest_Solid | eERenderRequest_ZPass);
            // The count is copied out because the scene, with its device and entities, is
            // destroyed at the end of this block, before the timed loop.
            iOps = Scene.Ops();
        }
        std::vector<eCRenderOp2> arrOps;
        for (auto _ : a_State)
        {
            // clear keeps the capacity, so the vector grows during the first pass and later passes
            // measure construction and copying without reallocation.
            arrOps.clear();
            for (TSI32 i = 0; i < iOps; ++i)
                arrOps.push_back(eCRenderOp2());
            benchmark::DoNotOptimize(arrOps.data());
        }
        a_State.counters["ops/pass"] = static_cast<double>(iOps);
        // Counts entities rather than operations, so that the item rate can be set directly
        // against that of the culled request.
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * Entities());
    }
    BENCHMARK(BM_Baseline_PushBackRenderOps1000)->Unit(benchmark::kMicrosecond);
} // namespace
