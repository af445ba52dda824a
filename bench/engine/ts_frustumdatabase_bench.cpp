// Outdoor extraction: 100,000 drawable entities scattered over a square of
// 100,000 units, each a leaf of the prefetch admin's scene sphere tree; the
// camera in the middle looks along +z, 90 degrees wide, far clip 10,000.
// One pass is the frustum database's Extract (filter update, scene-tree
// query, each visible entity appended once). Baseline: the frustum filter's
// CullCamera on every entity's box and sphere, the visible ones appended to
// a list.
//
// Request and execute: over the same extraction (about a tenth of the
// entities visible), the database's Request (each visible entity's render
// context appends one solid op with one of 300 materials) and Execute (the
// solid list sorted, each op drawn through its context, which only counts).
// Baseline: sorting a copy of the same requested ops alone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_renderop2.h"

// One solid op per request, its material picked by the entity's place in
// the scene; drawing only counts.
class eCBenchRenderContext : public eCRenderContext
{
public:
    explicit eCBenchRenderContext(TSU32 a_u32Material) { m_Key.m_u32MaterialID = a_u32Material; }

    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask) override
    {
        if (!(a_u16Mask & eERenderRequest_Solid))
            return;
        eCRenderOp2 Op;
        Op.Create(&m_Key, this, 0, m_Key.m_u32MaterialID * 7919u);
        a_Database.GetRenderElementsSolid().Add(Op);
    }
    void Render(eCRenderOp2 &, eCFrustumDatabase &) override { ++ms_i64Draws; }

    static inline TSI64 ms_i64Draws = 0;

private:
    eSMaterialSortKey m_Key;
};

// A component that gives its entity one render context that draws nothing.
class eCBenchVisual_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCBenchVisual_PS, eCEntityPropertySet, eEPropertySetType_Skydome)

public:
    eCRenderContext * CreateRenderContext() override
    {
        static TSU32            s_u32Made = 0;
        eCRenderContext * const pContext  = new eCBenchRenderContext((s_u32Made++ * 2654435761u >> 8) % 300u);
        pContext->Create(GetGeometryEntity(), this);
        pContext->SetPassMask(eERenderRequest_Solid);
        return pContext;
    }
};

TS_IMPLEMENT_PROPERTYOBJECT(eCBenchVisual_PS, eCEntityPropertySet)

namespace
{
    constexpr int   s_iEntities = 100000 / c_iSizeScale;
    constexpr float s_fSide     = c_iSizeScale == 1 ? 100000.0f : 100000.0f / 3.1622777f;
    constexpr float s_fHalfBox  = 20.0f;
    constexpr float s_fFar      = 10000.0f;

    class eCFrustumBenchApplication : public eCApplication
    {
    };

    struct SScene
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                  m_Engine;
        std::vector<eCBenchGeometry *> m_arrEntities;
        eCCameraBase *                 m_pCamera = nullptr;
        eCApplication *                m_pApp    = nullptr;

        // The pass culls against the current application's camera: false
        // (and the benchmark skipped) when another application took over.
        bool Ready(benchmark::State & a_State) const
        {
            if (eCApplication::GetInstance() == m_pApp)
                return true;
            a_State.SkipWithError("another application is the current one");
            return false;
        }

        SScene()
        {
            eCFrustumBenchApplication * const pApp = new eCFrustumBenchApplication;
            m_pApp                                 = pApp;
            eCSceneAdmin & Scene                   = m_Engine.Scene();
            m_pCamera                              = MakeCamera(bCVector(0.5f * s_fSide, 0.0f, 0.5f * s_fSide));
            pApp->SetCurrentCamera(m_pCamera);

            eCPrefetchAdmin::eCSceneTree &        Tree = Scene.GetPrefetchAdmin().AccessSceneTree();
            std::mt19937                          Random(2026);
            std::uniform_real_distribution<float> Place(0.0f, s_fSide);
            for (int i = 0; i < s_iEntities; ++i)
            {
                bCVector const vecCentre(Place(Random), 0.0f, Place(Random));
                auto * const   pEntity = new eCBenchGeometry;
                pEntity->Create();
                eCBenchVisual_PS * const pSet = static_cast<eCBenchVisual_PS *>(eCBenchVisual_PS::CreateObject());
                pEntity->AddPropertySet(pSet);
                pSet->ReleaseReference();
                pEntity->SetWorldTreeBoundary(bCBox(vecCentre - bCVector(s_fHalfBox, s_fHalfBox, s_fHalfBox),
                                                    vecCentre + bCVector(s_fHalfBox, s_fHalfBox, s_fHalfBox)));
                eSEntityFlags & Flags = pEntity->GetEntityFlags();
                Flags.Set(eSEntityFlags::ms_u32RenderingEnabled | eSEntityFlags::ms_u32Enabled |
                              eSEntityFlags::ms_u32CachedIn | eSEntityFlags::ms_u32WorldNodeBoundaryValid,
                          TSTrue);
                pEntity->GetFrustumElementItem().CacheIn();
                eCPrefetchAdmin::eSSceneTreeObject Object;
                Object.m_pEntity       = pEntity;
                Object.m_u32SceneFlags = eCPrefetchAdmin::eESceneFlag_Visual;
                Tree.Add(pEntity->GetWorldNodeSphere(), Object);
                m_arrEntities.push_back(pEntity);
            }
            Tree.ProcessRecomputeQueue();
            Tree.ProcessIntegrationQueue();
        }
        ~SScene()
        {
            for (eCBenchGeometry * pEntity : m_arrEntities)
            {
                // Cached in by hand above, and out again the same way.
                pEntity->GetFrustumElementItem().CacheOut();
                pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
                pEntity->ReleaseReference();
            }
            delete m_pApp;
            m_pCamera->ReleaseReference();
        }
        SScene(SScene const &)             = delete;
        SScene & operator=(SScene const &) = delete;

        // Looking along +z, 90 degrees wide, clip depths 1 to s_fFar.
        static eCCameraBase * MakeCamera(bCVector const & a_vecPosition)
        {
            eCCameraBase * const pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
            pCamera->SetPosition(a_vecPosition);
            pCamera->SetClipDepth(bCVector2(1.0f, s_fFar));
            bCMatrix matView;
            matView.SetIdentity();
            matView.AccessElement(3, 0) = -a_vecPosition.GetX();
            matView.AccessElement(3, 1) = -a_vecPosition.GetY();
            matView.AccessElement(3, 2) = -a_vecPosition.GetZ();
            pCamera->SetViewMatrix(matView);
            bCMatrix matProjection;
            matProjection.SetIdentity();
            matProjection.AccessElement(2, 2) = s_fFar / (s_fFar - 1.0f);
            matProjection.AccessElement(3, 2) = -s_fFar / (s_fFar - 1.0f);
            matProjection.AccessElement(2, 3) = 1.0f;
            matProjection.AccessElement(3, 3) = 0.0f;
            pCamera->SetProjectionMatrix(matProjection);
            return pCamera;
        }
    };

    void BM_FrustumDatabase_OutdoorExtraction(benchmark::State & a_State)
    {
        SScene const Scene;
        if (!Scene.Ready(a_State))
            return;
        eCFrustumDatabase Database;
        Database.SetCamera(Scene.m_pCamera);
        TSI64 i64Seen = 0;
        for (auto _ : a_State)
        {
            Database.Extract();
            i64Seen += Database.GetExtractedItems().GetCount();
        }
        benchmark::DoNotOptimize(i64Seen);
        a_State.counters["extracted"] =
            benchmark::Counter(static_cast<double>(i64Seen), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_FrustumDatabase_OutdoorExtraction)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_BruteForceCullCamera(benchmark::State & a_State)
    {
        SScene const Scene;
        if (!Scene.Ready(a_State))
            return;
        eCFrustumDatabase Database;
        Database.SetCamera(Scene.m_pCamera);
        eCFrustumFilter &                   Filter = Database.GetFrustumFilter();
        std::vector<eCFrustumElementItem *> arrVisible;
        arrVisible.reserve(Scene.m_arrEntities.size());
        TSI64 i64Seen = 0;
        for (auto _ : a_State)
        {
            Database.Update();
            arrVisible.clear();
            for (eCBenchGeometry * pEntity : Scene.m_arrEntities)
                if (Filter.CullCamera(pEntity->GetWorldNodeBoundary(), pEntity->GetWorldNodeSphere(), 0.0f) !=
                    eCFrustumFilter::eECullStatus_Outside)
                    arrVisible.push_back(&pEntity->GetFrustumElementItem());
            i64Seen += static_cast<TSI64>(arrVisible.size());
        }
        benchmark::DoNotOptimize(i64Seen);
        a_State.counters["extracted"] =
            benchmark::Counter(static_cast<double>(i64Seen), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_Baseline_BruteForceCullCamera)->Unit(benchmark::kMicrosecond);

    // The database over the scene, extracted once; false (and skipped)
    // when nothing came out. The scene outlives the database.
    bool ExtractOnce(benchmark::State & a_State, SScene const & a_Scene, eCFrustumDatabase & a_Database)
    {
        if (!a_Scene.Ready(a_State))
            return false;
        a_Database.SetCamera(a_Scene.m_pCamera);
        a_Database.Extract();
        if (a_Database.GetExtractedItems().IsEmpty())
        {
            a_State.SkipWithError("nothing extracted");
            return false;
        }
        return true;
    }

    void BM_FrustumDatabase_RequestExecute(benchmark::State & a_State)
    {
        SScene const      Scene;
        eCFrustumDatabase Database;
        if (!ExtractOnce(a_State, Scene, Database))
            return;
        TSI64 const i64DrawsBefore = eCBenchRenderContext::ms_i64Draws;
        TSI64       i64Ops         = 0;
        for (auto _ : a_State)
        {
            Database.Request();
            i64Ops += Database.GetSolidElementCount();
            Database.Execute(nullptr);
        }
        if (eCBenchRenderContext::ms_i64Draws - i64DrawsBefore != i64Ops)
            a_State.SkipWithError("not every requested op was drawn");
        a_State.SetItemsProcessed(i64Ops);
    }
    BENCHMARK(BM_FrustumDatabase_RequestExecute)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SortRequestedOps(benchmark::State & a_State)
    {
        SScene const      Scene;
        eCFrustumDatabase Database;
        if (!ExtractOnce(a_State, Scene, Database))
            return;
        Database.Request();
        bTValArray<eCRenderOp2> const arrRequested = Database.GetRenderElementsSolid();
        bTValArray<eCRenderOp2>       arrOps       = arrRequested;
        TSI64                         i64Ops       = 0;
        for (auto _ : a_State)
        {
            arrOps = arrRequested;
            eCFrustumDatabase::Sort(arrOps);
            benchmark::DoNotOptimize(arrOps.GetArray());
            i64Ops += arrOps.GetCount();
        }
        a_State.SetItemsProcessed(i64Ops);
    }
    BENCHMARK(BM_Baseline_SortRequestedOps)->Unit(benchmark::kMicrosecond);
} // namespace
