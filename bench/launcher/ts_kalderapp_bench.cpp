// The program's frame: one frame of the started engine through the full path
// on the recording Direct3D device. The application is started as the
// program starts it (its start-up components, a display context of the
// headless window, the device through the graphics module), then a scene of 1,000, 10,000 or 100,000
// entities with visuals in a grid ahead of the camera, all in view. A frame
// is the application's OnRun: processing, the camera's extraction, requests,
// sorting and its passes (one triangle per entity through the mixer), the
// GUI's scene and the present. Baseline: the processor's walk over as many
// processibles, the cheapest thing a frame does per entity.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "tests/support/ts_headlessmountlist.h"

namespace
{
    // One solid operation per entity; drawn, one triangle in front of the
    // entity through the mixer.
    class eCBenchFrameContext : public eCRenderContext
    {
    public:
        void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask) override
        {
            if (!(a_u16Mask & eERenderRequest_Solid))
                return;
            eSMaterialSortKey Key;
            Key.m_u32MaterialID = m_u32Material;
            Key.m_bHasShader    = TSTrue;
            eCRenderOp2 Op;
            Op.Create(&Key, this, 0, m_u32Material);
            a_Database.GetRenderElementsSolid().Add(Op);
        }
        void Render(eCRenderOp2 &, eCFrustumDatabase &) override
        {
            eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
            if (!pGfx)
                return;
            bCVector const       vecAt = GetEntity()->GetWorldPosition();
            bTValArray<bCVector> arrTriangle;
            arrTriangle.Add(vecAt);
            arrTriangle.Add(vecAt + bCVector(1.0f, 0.0f, 0.0f));
            arrTriangle.Add(vecAt + bCVector(0.0f, 1.0f, 0.0f));
            pGfx->GetAccessToMixer().DrawTriangleList(arrTriangle, 0xFF808080, true, true);
        }

        TSU32 m_u32Material = 0;
    };
} // namespace

class eCBenchFrameVisual_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCBenchFrameVisual_PS, eCEntityPropertySet, eEPropertySetType_Mesh)

public:
    eCRenderContext * CreateRenderContext() override
    {
        eCBenchFrameContext * const pContext = new eCBenchFrameContext;
        pContext->Create(GetGeometryEntity(), this);
        pContext->SetPassMask(eERenderRequest_Solid);
        pContext->m_u32Material = m_u32Material;
        return pContext;
    }
    void GetBoundary(bCBox & a_Box, TSBool) override { a_Box = bCBox(bCVector(-1.0f), bCVector(1.0f)); }

    TSU32 m_u32Material = 0;
};

TS_IMPLEMENT_PROPERTYOBJECT(eCBenchFrameVisual_PS, eCEntityPropertySet)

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

    // At the process's end the application shuts down in order: the
    // benchmark library calls a benchmark several times at one size (while it
    // finds the iteration count, and once a repetition), so no size knows it
    // is the last.
    void ShutDownApplication()
    {
        if (!s_pApp)
            return;
        s_pApp->Destroy();
        delete s_pApp;
        s_pApp = nullptr;
    }

    eCBenchFrameApp * StartedApplication()
    {
        if (s_pApp)
            return s_pApp;
        s_pApp = []() -> eCBenchFrameApp *
        {
            std::filesystem::path const Root =
                std::filesystem::temp_directory_path() / ("kalder_frame_bench_" + std::to_string(::getpid()));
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
                return nullptr;
            eCGfxAdmin::GetInstance()->GetAccessToGauge().SetModus(eCGfxShared::eEGaugeModus_Device);
            eCTimer::GetInstance().SetSleep(&NoSleep, nullptr);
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
                auto * const pVisual   = static_cast<eCBenchFrameVisual_PS *>(eCBenchFrameVisual_PS::CreateObject());
                pVisual->m_u32Material = static_cast<TSU32>(i % 64);
                pEntity->AddPropertySet(pVisual);
                pVisual->ReleaseReference();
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
        for (auto _ : a_State)
        {
            eCGfxAdmin::GetInstance()->GetAccessToGauge().Reset();
            pApp->OnRun();
        }
        TSU32 const u32Draws      = eCGfxGaugeAdmin::GetDrawCalls();
        a_State.counters["draws"] = static_cast<double>(u32Draws);
        if (u32Draws < static_cast<TSU32>(iEntities))
            a_State.SkipWithError("not every entity was drawn");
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
