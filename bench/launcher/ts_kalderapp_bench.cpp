// The program's frame: one frame of the started engine through the full path
// on the recording Direct3D device. The application is started as the
// program starts it (its start-up components, a display context of the
// headless window, the device through the graphics module), then a scene of 1,000, 10,000 or 100,000
// entities in a grid ahead of the camera, all in view, each with a mesh
// component and an illumination component. The entities share one mesh (a
// triangle, instancing on) and its one material, as the copies of a prop
// do: the mesh's render context collects them as render instances, and they
// are drawn in batches of the material's instance capacity. A frame is the
// application's OnRun: processing, the camera's extraction, requests,
// sorting and its passes, the GUI's scene and the present. Baseline: the
// processor's walk over as many processibles, the cheapest thing a frame
// does per entity.
//
// The material is the default one with one pass that sets no device state
// (each batch's matrices go into its instance registers, its draw reaches
// the device): what is measured is the engine's side of a frame, not a
// shader compiler's. The mesh and the material are held outside the resource
// caches, which have no files for them here.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/engine/ts_benchresourcestate.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "tests/engine/ts_meshtesting.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tests/support/ts_tempfolder.h"

// Gives a mesh component its mesh, as SetMeshFileName finds it in a cache.
class eCMesh_PSTestAccess
{
public:
    static void SetMesh(eCMesh_PS & a_Set, eCMeshResource2 * a_pMesh)
    {
        a_Set.ClearLoDs();
        a_Set.m_apLoDs[0]  = a_pMesh;
        a_Set.m_u8LoDCount = 1;
    }
};

namespace
{
    // The default material with one pass that leaves the device alone; it
    // counts the copies its main passes draw (a batch's copies are the
    // matrices it was given since the last draw; the depth pass, which has
    // no special pass here, draws nothing).
    class eCBenchFrameShader : public eCShaderDefault
    {
    public:
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool a_bInstanced, TSU8) override
        {
            m_u32Copies += a_bInstanced ? m_u32Matrices : 1;
            m_u32Matrices = 0;
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }
        bool ExecuteSpecialPass(bool a_bFlag) override
        {
            m_u32Matrices = 0;
            return eCShaderDefault::ExecuteSpecialPass(a_bFlag);
        }
        void SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot) override
        {
            ++m_u32Matrices;
            eCShaderDefault::SetWorldMatrix(a_matWorld, a_iSlot);
        }

        TSU32 m_u32Copies   = 0;
        TSU32 m_u32Matrices = 0;
    };

    // The mesh the entities share: one triangle in front of the entity, one
    // sub-mesh with the material; made once the device exists, kept to the
    // process's end.
    struct SSharedMesh
    {
        bool Make()
        {
            SMeshBlock Block  = SMeshBlock::Triangles({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {0, 1, 2});
            Block.bInstancing = true;
            std::string const strBlock = Block.Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            if (!m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("bench_frame._xmsh")) ||
                !m_Mesh.IsInstancingEnabled())
                return false;
            m_pShader = new eCBenchFrameShader;
            m_pShader->PostInitializeProperties();
            m_pShader->Create();
            m_Material.SetShader(m_pShader);
            m_pShader->ReleaseReference();
            eCResource2TestAccess::SetState(m_Material, eEResourceState_Loaded);
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetMaterial(&m_Material);
            SubMesh.SetIndexCount(3);
            SubMesh.SetVertexCount(3);
            m_Mesh.UpdateSubMeshes();
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
            return true;
        }

        eCMeshResource2      m_Mesh;
        eCMaterialResource2  m_Material;
        eCBenchFrameShader * m_pShader = nullptr;
    };

    SSharedMesh * s_pSharedMesh = nullptr;
} // namespace

namespace
{
    // The timer's frame pacing would sleep: not the frame's work.
    void NoSleep(TSU32, void *) {}

    class eCBenchFrameApp : public eCApplication
    {
    public:
        bEResult CreateWorkspace() override { return bEResult_Ok; }
        using eCApplication::OnRun;
    };

    // The application started once per process in a data folder of its own
    // (mount list and settings: a 640 x 480 window, so that the device's clears
    // of its back buffer and depth stay small, and no render debug view, which
    // the engine's defaults switch on), kept to the end; null when it cannot
    // start.
    int               s_iInstance = 0;
    eCBenchFrameApp * s_pApp      = nullptr;
    // The application's data tree and lock folder, and the lock folder the
    // process had before ("" for none): both go when the application does.
    CScopedTempFolder * s_pRoot = nullptr;
    std::string         s_strPreviousRuntime;
    bool                s_bHadRuntime = false;

    void RemoveApplicationFolder()
    {
        if (s_bHadRuntime)
            ::setenv("XDG_RUNTIME_DIR", s_strPreviousRuntime.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        delete s_pRoot;
        s_pRoot = nullptr;
    }

    // At the process's end the application shuts down in order: the
    // benchmark library calls a benchmark several times at one size (while it
    // finds the iteration count, and once a repetition), so no size knows it
    // is the last.
    void ShutDownApplication()
    {
        if (!s_pApp)
            return;
        if (s_pSharedMesh)
        {
            // The mesh's buffers and the material go before the device.
            s_pSharedMesh->m_Mesh.OnUnloadData();
            eCResource2TestAccess::SetState(s_pSharedMesh->m_Mesh, eEResourceState_Unloaded);
            s_pSharedMesh->m_Material.OnUnloadData();
            delete s_pSharedMesh;
            s_pSharedMesh = nullptr;
        }
        s_pApp->Destroy();
        delete s_pApp;
        s_pApp = nullptr;
        RemoveApplicationFolder();
    }

    eCBenchFrameApp * StartedApplication()
    {
        if (s_pApp)
            return s_pApp;
        s_pApp = []() -> eCBenchFrameApp *
        {
            s_pRoot = new CScopedTempFolder("kalder_frame_bench_");
            if (char const * pcRuntime = std::getenv("XDG_RUNTIME_DIR"))
            {
                s_bHadRuntime        = true;
                s_strPreviousRuntime = pcRuntime;
            }
            std::filesystem::path const Root = s_pRoot->Path();
            std::filesystem::create_directories(Root / "bin" / "ini");
            std::filesystem::create_directories(Root / "run");
            std::ofstream(Root / "bin" / "mountlist.ini") << g_HeadlessMountList("..", {"ini=bin/ini"});
            std::ofstream(Root / "bin" / "ini" / "ConfigDefault.xml")
                << "<global><Engine><Window Name=\"Kalder\" Right=\"640\" Bottom=\"480\"/>"
                   "<Render FoV=\"90\" zNear=\"1\" ViewDistance=\"3\" RenderDebug=\"false\"/></Engine></global>";
            ::setenv("XDG_RUNTIME_DIR", (Root / "run").c_str(), 1);
            std::filesystem::path const Previous = std::filesystem::current_path();
            std::filesystem::current_path(Root / "bin");
            eCBenchFrameApp * const pApp = new eCBenchFrameApp;
            bEResult const          enuResult =
                pApp->Create(reinterpret_cast<HINSTANCE>(&s_iInstance), bCString("Config"), bCString(""));
            std::filesystem::current_path(Previous);
            if (enuResult != bEResult_Ok || !eCGfxAdmin::GetInstance())
            {
                RemoveApplicationFolder();
                return nullptr;
            }
            eCGfxAdmin::GetInstance()->GetAccessToGauge().SetModus(eCGfxShared::eEGaugeModus_Device);
            eCTimer::GetInstance().SetSleep(&NoSleep, nullptr);
            s_pSharedMesh = new SSharedMesh;
            if (!s_pSharedMesh->Make())
            {
                delete s_pSharedMesh;
                s_pSharedMesh = nullptr;
                pApp->Destroy();
                delete pApp;
                RemoveApplicationFolder();
                return nullptr;
            }
            return pApp;
        }();
        if (s_pApp)
            std::atexit(ShutDownApplication);
        return s_pApp;
    }

    // The entities in a square grid 2 units apart, 100 ahead of the camera
    // (which stands at the origin looking along +z), under one root.
    struct SScene
    {
        explicit SScene(int a_iEntities)
        {
            m_pRoot = new eCDynamicEntity;
            m_pRoot->Create();
            int iSide = 1;
            while (iSide * iSide < a_iEntities)
                ++iSide;
            for (int i = 0; i < a_iEntities; ++i)
            {
                eCDynamicEntity * const pEntity = new eCDynamicEntity;
                pEntity->Create();
                bCMatrix matWorld;
                matWorld.SetToTranslation(bCVector(static_cast<TSF32>(i % iSide - iSide / 2) * 2.0f,
                                                   static_cast<TSF32>(i / iSide - iSide / 2) * 2.0f,
                                                   100.0f + 2.0f * static_cast<TSF32>(iSide)));
                pEntity->SetWorldMatrix(matWorld);
                auto * const pVisual = static_cast<eCMesh_PS *>(eCMesh_PS::CreateObject());
                eCMesh_PSTestAccess::SetMesh(*pVisual, &s_pSharedMesh->m_Mesh);
                pEntity->AddPropertySet(pVisual);
                pVisual->ReleaseReference();
                auto * const pLit = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
                pEntity->AddPropertySet(pLit);
                pLit->ReleaseReference();
                pEntity->SetCacheInRange(1.0e7f);
                pEntity->SetViewRange(1.0e7f);
                m_pRoot->AttachChild(pEntity);
                pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
                pEntity->UpdateBoundary();
                m_arrEntities.push_back(pEntity);
            }
        }
        ~SScene()
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                if (pEntity->IsInProcessingRange())
                    pEntity->ExitProcessingRange();
                pEntity->OnCacheOut();
                m_pRoot->DetachChild(pEntity);
                pEntity->ReleaseReference();
            }
            m_pRoot->ReleaseReference();
        }

        eCDynamicEntity *              m_pRoot = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };

    void BM_Frame_FullPathHeadless(benchmark::State & a_State)
    {
        eCBenchFrameApp * const pApp = StartedApplication();
        if (!pApp)
        {
            a_State.SkipWithError("the application did not start");
            return;
        }
        int const iEntities = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        SScene    Scene(iEntities);
        pApp->OnRun(); // caches the scene in
        TSU32 & u32Copies = s_pSharedMesh->m_pShader->m_u32Copies;
        for (auto _ : a_State)
        {
            eCGfxAdmin::GetInstance()->GetAccessToGauge().Reset();
            u32Copies = 0;
            pApp->OnRun();
        }
        TSU32 const u32Draws       = eCGfxGaugeAdmin::GetDrawCalls();
        a_State.counters["draws"]  = static_cast<double>(u32Draws);
        a_State.counters["copies"] = static_cast<double>(u32Copies);
        if (u32Copies != static_cast<TSU32>(iEntities))
            a_State.SkipWithError(("not every entity was drawn once: " + std::to_string(u32Copies) + " copies, " +
                                   std::to_string(u32Draws) + " draws")
                                      .c_str());
        else if (u32Draws >= static_cast<TSU32>(iEntities))
            a_State.SkipWithError("the entities were not drawn in batches");
        a_State.SetItemsProcessed(a_State.iterations() * iEntities);
    }
    BENCHMARK(BM_Frame_FullPathHeadless)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

    class eCBenchWalkItem : public eCProcessible
    {
    public:
        TSU8  GetProcessingPriority() const override { return 0x30; }
        TSU32 GetProcessingMask() const override { return 0xFFFFFFFF; }
        void  OnProcess() override { ++m_u32Calls; }

        TSU32 m_u32Calls = 0;
    };

    void BM_Baseline_ProcessorWalkPerEntity(benchmark::State & a_State)
    {
        int const                    iEntities = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        std::vector<eCBenchWalkItem> arrItems(static_cast<std::size_t>(iEntities));
        for (eCBenchWalkItem & Item : arrItems)
            eCProcessor::GetInstance().Register(&Item);
        for (auto _ : a_State)
            eCProcessor::GetInstance().Process(0);
        for (eCBenchWalkItem & Item : arrItems)
            eCProcessor::GetInstance().Unregister(&Item);
        a_State.SetItemsProcessed(a_State.iterations() * iEntities);
    }
    BENCHMARK(BM_Baseline_ProcessorWalkPerEntity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
