// The sun's cascade: RenderShadowMaps of 4 splits (512 texels) over a
// camera looking along +z (far clip 10,000) with 5,000 detail shadow
// casters scattered in front of it, on the recording device: each split
// is aimed, its target bound and cleared, its casters extracted from the
// scene tree through the split's light frustum and drawn (the casters'
// render context only counts). Baseline: appending as many draw records
// to a vector as the cascade drew, counted in a first render.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_renderop2.h"

// One depth op per shadow request; drawing only counts.
class eCCascadeBenchContext : public eCRenderContext
{
public:
    // Answers a request with the shadow map bit by adding one op to the z-pass list, and leaves
    // other requests without an op. The op names this context, through which RenderZPass is
    // reached when the list is drawn.
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask) override
    {
        if (!(a_u16Mask & eERenderRequest_ShadowMap))
            return;
        eCRenderOp2 Op;
        Op.Create(&m_Key, this, 0, 0);
        a_Database.GetRenderElementsZPass().Add(Op);
    }
    void RenderZPass(eCRenderOp2 &, eCFrustumDatabase &) override { ++ms_i64Draws; }

    // One counter for all contexts, and it is never set back. SCascadeScene::Render therefore
    // takes the difference around a render.
    static inline TSI64 ms_i64Draws = 0;

private:
    // A member rather than a local in RequestRenderOps, because the op is given its address.
    eSMaterialSortKey m_Key;
};

// A component that gives its entity the counting shadow context.
class eCCascadeBenchCaster_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCCascadeBenchCaster_PS, eCEntityPropertySet, eEPropertySetType_Skydome)

public:
    // Makes the context tied to this entity and component and hands it to the caller. The pass
    // mask limits it to shadow map requests, the same bit that RequestRenderOps tests.
    eCRenderContext * CreateRenderContext() override
    {
        eCRenderContext * const pContext = new eCCascadeBenchContext;
        pContext->Create(GetGeometryEntity(), this);
        pContext->SetPassMask(eERenderRequest_ShadowMap);
        return pContext;
    }
};

TS_IMPLEMENT_PROPERTYOBJECT(eCCascadeBenchCaster_PS, eCEntityPropertySet)

namespace
{
    // Integer division, so a scale of 10 leaves 500 casters. A scale above 5,000 would leave none;
    // the first render would then draw nothing and Ready would skip the benchmark.
    constexpr int   s_iCascadeCasters = 5000 / c_iSizeScale;
    constexpr float s_fCascadeFar     = 10000.0f;

    class eCCascadeBenchApplication : public eCApplication
    {
    };

    // A small scene with a camera, casters and a cascade, complete after the constructor if
    // m_bReady is true. The raw pointers are owned here and let go in the destructor, so the
    // struct cannot be copied.
    struct SCascadeScene
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                  m_Engine;
        std::vector<eCBenchGeometry *> m_arrEntities;
        eCCameraBase *                 m_pCamera  = nullptr;
        eCApplication *                m_pApp     = nullptr;
        eCCascadeShadowMap *           m_pCascade = nullptr;
        bool                           m_bReady   = false;

        // False (and the benchmark skipped) without a device, or when
        // another application took over.
        bool Ready(benchmark::State & a_State) const
        {
            // m_bReady is also false when the device was made but the first render drew nothing.
            // The second test matters because the camera was set on m_pApp, so another current
            // application would not bring that camera with it.
            if (!m_bReady)
                a_State.SkipWithError("no device for the shadow maps");
            else if (eCApplication::GetInstance() != m_pApp)
                a_State.SkipWithError("another application is the current one");
            else
                return true;
            return false;
        }

        // One render of the cascade: the draws it made.
        TSI64 Render()
        {
            // The counter runs on across renders and scenes, so the difference is what belongs to
            // this render. A caster drawn into two splits counts as two draws.
            TSI64 const i64Before = eCCascadeBenchContext::ms_i64Draws;
            m_pCascade->RenderShadowMaps();
            return eCCascadeBenchContext::ms_i64Draws - i64Before;
        }

        SCascadeScene()
        {
            eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
            // Leaving here keeps the pointers null and the entity list empty, a state the
            // destructor can handle.
            if (!pGfx || !MakeDevice(*pGfx))
                return;
            eCCascadeBenchApplication * const pApp = new eCCascadeBenchApplication;
            m_pApp                                 = pApp;
            eCSceneAdmin & Scene                   = m_Engine.Scene();
            m_pCamera                              = MakeCamera();
            // The camera is the application's current one from here on, and so has to stay alive
            // until the application is gone.
            pApp->SetCurrentCamera(m_pCamera);

            eCPrefetchAdmin::eCSceneTree &        Tree = Scene.GetPrefetchAdmin().AccessSceneTree();
            // A fixed seed, so that runs with the same standard library scatter the casters alike
            // and their timings can be compared.
            std::mt19937                          Random(2026);
            std::uniform_real_distribution<float> Across(-2000.0f, 2000.0f);
            std::uniform_real_distribution<float> Ahead(10.0f, 6000.0f);
            for (int i = 0; i < s_iCascadeCasters; ++i)
            {
                // Depths stop at 6,000, inside the cascade's maximum distance of 8,000. The view
                // is 90 degrees wide, so at depth 1,000 it reaches from x = -1,000 to 1,000: a
                // caster at x = 500 is in view there, one at x = 1,500 is not.
                bCVector const vecCentre(Across(Random), 0.0f, Ahead(Random));
                auto * const   pEntity = new eCBenchGeometry;
                pEntity->Create();
                auto * const pSet = static_cast<eCCascadeBenchCaster_PS *>(eCCascadeBenchCaster_PS::CreateObject());
                pEntity->AddPropertySet(pSet);
                // The creating reference is given back after the component is attached, so the
                // entity's release at the end is enough for both.
                pSet->ReleaseReference();
                // A cube with edges of 20 around the centre. It has to be set before the entity is
                // added to the tree, since Tree.Add takes the sphere from the entity.
                pEntity->SetWorldTreeBoundary(bCBox(vecCentre - bCVector(10.0f), vecCentre + bCVector(10.0f)));
                eSEntityFlags & Flags = pEntity->GetEntityFlags();
                // These entities do not come in through a scene layer, so the flags for enabled,
                // rendering, cached in and a valid boundary are set by hand.
                Flags.Set(eSEntityFlags::ms_u32RenderingEnabled | eSEntityFlags::ms_u32Enabled |
                              eSEntityFlags::ms_u32CachedIn | eSEntityFlags::ms_u32WorldNodeBoundaryValid,
                          TSTrue);
                pEntity->GetFrustumElementItem().CacheIn();
                eCPrefetchAdmin::eSSceneTreeObject Object;
                Object.m_pEntity = pEntity;
                // The second flag marks the entity as a detail shadow caster for the directional
                // light, the kind this cascade is meant to draw.
                Object.m_u32SceneFlags =
                    eCPrefetchAdmin::eESceneFlag_Visual | eCPrefetchAdmin::eESceneFlag_DirLightDetailShadowCaster;
                Tree.Add(pEntity->GetWorldNodeSphere(), Object);
                m_arrEntities.push_back(pEntity);
            }
            // The tree works through queues, so the 5,000 adds are settled here in one go. This
            // comes before the first render, so that queued work does not end up in a measured
            // one.
            Tree.ProcessRecomputeQueue();
            Tree.ProcessIntegrationQueue();

            m_pCascade = static_cast<eCCascadeShadowMap *>(eCCascadeShadowMap::CreateObject());
            m_pCascade->Create();
            m_pCascade->SetShadowMapSize(512);
            m_pCascade->SetSplitCount(4);
            // Ends the shadows at 8,000, short of the camera's far clip of 10,000.
            m_pCascade->SetMaxDistance(8000.0f);
            // A trial render proves that the whole chain from tree to draw works, and keeps the
            // cost of a first render out of the timing. No draws means not ready.
            m_bReady = Render() > 0;
        }
        // The cascade goes before the casters it draws, and the application before the camera it
        // holds as current. The null checks cover a constructor that returned early, and deleting
        // a null m_pApp does nothing.
        ~SCascadeScene()
        {
            if (m_pCascade)
                m_pCascade->ReleaseReference();
            for (eCBenchGeometry * pEntity : m_arrEntities)
            {
                // Cached in by hand above, and out again the same way.
                pEntity->GetFrustumElementItem().CacheOut();
                pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
                pEntity->ReleaseReference();
            }
            delete m_pApp;
            if (m_pCamera)
                m_pCamera->ReleaseReference();
        }
        SCascadeScene(SCascadeScene const &)             = delete;
        SCascadeScene & operator=(SCascadeScene const &) = delete;

    private:
        // The device the application's start-up makes: the first context
        // of the stand-in, then the gauges and the mixer.
        static bool MakeDevice(eCGfxAdmin & a_Gfx)
        {
            // The steps build on each other, and && stops at the first failure: Direct3D 9 is
            // chosen, its first context is read into Context, the device is made from that
            // description, then gauges and mixer. The window handle is a bare number, as no window
            // is made here.
            typedef eCGfxShared G;
            G::eSGfxContextDesc Context = {};
            return a_Gfx.Create(G::eEAPIType_DX9) == bEResult_Ok && a_Gfx.EnumContext(0, Context) == bEResult_Ok &&
                   a_Gfx.GetAccessToContext().Create(Context, reinterpret_cast<HWND>(0x4321),
                                                     G::eEContextCreate_HardwareVertexProcessing, true,
                                                     G::eEMultiSample_None, G::eEDepthFormat_D24S8) == bEResult_Ok &&
                   a_Gfx.GetAccessToGauge().Create() == bEResult_Ok &&
                   a_Gfx.GetAccessToMixer().Create() == bEResult_Ok && a_Gfx.IsValid();
        }

        // At the origin looking along +z, 90 degrees wide, clip depths 1 to
        // the far clip.
        static eCCameraBase * MakeCamera()
        {
            eCCameraBase * const pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
            pCamera->SetPosition(bCVector(0.0f, 0.0f, 0.0f));
            pCamera->SetClipDepth(bCVector2(1.0f, s_fCascadeFar));
            bCMatrix matView;
            matView.SetIdentity();
            pCamera->SetViewMatrix(matView);
            bCMatrix matProjection;
            matProjection.SetIdentity();
            // With these four elements depth z becomes f / (f - 1) * (z - 1) and w becomes z,
            // where f is the far clip. At z = 1 that gives 0, and at z = 10,000 it gives 10,000 /
            // 10,000 = 1, the Direct3D depth range. The scales for x and y stay 1 from the
            // identity, so the view's edge lies at x = z, which makes it 90 degrees wide.
            matProjection.AccessElement(2, 2) = s_fCascadeFar / (s_fCascadeFar - 1.0f);
            matProjection.AccessElement(3, 2) = -s_fCascadeFar / (s_fCascadeFar - 1.0f);
            matProjection.AccessElement(2, 3) = 1.0f;
            matProjection.AccessElement(3, 3) = 0.0f;
            pCamera->SetProjectionMatrix(matProjection);
            return pCamera;
        }
    };

    void BM_CascadeShadowMap_RenderShadowMaps(benchmark::State & a_State)
    {
        SCascadeScene Scene;
        if (!Scene.Ready(a_State))
            return;
        TSI64 i64All = 0;
        for (auto _ : a_State)
            i64All += Scene.Render();
        // The sum is divided by the number of iterations, so the counter shows draws per render.
        a_State.counters["draws"] = benchmark::Counter(static_cast<double>(i64All), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_CascadeShadowMap_RenderShadowMaps)->Unit(benchmark::kMicrosecond);

    struct SDrawRecord
    {
        void const * m_pContext;
        TSU32        m_u32Key;
        TSU32        m_u32Split;
    };

    void BM_Baseline_AppendCascadeDrawRecords(benchmark::State & a_State)
    {
        SCascadeScene Scene;
        if (!Scene.Ready(a_State))
            return;
        // The scene is needed just for this number. The render happens before the loop and stays
        // out of the timing.
        TSI64 const              i64Draws = Scene.Render();
        std::vector<SDrawRecord> arrRecords;
        for (auto _ : a_State)
        {
            // clear keeps the memory, so after the first iteration the loop measures appending
            // without growth.
            arrRecords.clear();
            for (TSI64 i = 0; i < i64Draws; ++i)
                arrRecords.push_back({&arrRecords, static_cast<TSU32>(i), static_cast<TSU32>(i & 3)});
            benchmark::DoNotOptimize(arrRecords.data());
        }
        a_State.counters["draws"] = static_cast<double>(i64Draws);
    }
    BENCHMARK(BM_Baseline_AppendCascadeDrawRecords)->Unit(benchmark::kMicrosecond);
} // namespace
