// The prefetch admin's per-frame work: 20,000 geometry entities scattered
// over a square of 1,000,000 units, the camera moving 500 units a frame for
// 1,000 frames; each frame CacheEntities (prefetch, cache in and out) and
// UpdateProcessingRange. Baseline: the same decisions made by a loop that
// tests every entity's spheres every frame.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    constexpr int s_iEntities = 20000 / c_iSizeScale;
    constexpr int s_iFrames   = 1000 / c_iSizeScale;
    // A smaller run keeps the density: the side shrinks by the square root
    // of the scale.
    constexpr float s_fSide      = c_iSizeScale == 1 ? 1000000.0f : 1000000.0f / 3.1622777f;
    constexpr float s_fStep      = 500.0f;
    constexpr float s_fHalfBox   = 100.0f;
    constexpr float s_fROIRadius = 4000.0f;

    // The entities, placed once; the scene admin's prefetch admin holds them.
    struct SScene
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                  m_Engine;
        eCPrefetchAdmin *              m_pAdmin = nullptr;
        std::vector<eCBenchGeometry *> m_arrEntities;
        std::vector<bCVector>          m_arrCentres;

        SScene()
        {
            m_pAdmin = &m_Engine.Scene().GetPrefetchAdmin();
            m_pAdmin->SetROISphere(bCSphere(bCVector(0.0f, 0.0f, 0.0f), s_fROIRadius));
            std::mt19937                          Random(2026);
            std::uniform_real_distribution<float> Place(0.0f, s_fSide);
            for (int i = 0; i < s_iEntities; ++i)
            {
                bCVector const vecCentre(Place(Random), Place(Random), 0.0f);
                auto * const   pEntity = new eCBenchGeometry;
                pEntity->Create();
                pEntity->SetWorldTreeBoundary(bCBox(vecCentre - bCVector(s_fHalfBox, s_fHalfBox, s_fHalfBox),
                                                    vecCentre + bCVector(s_fHalfBox, s_fHalfBox, s_fHalfBox)));
                pEntity->SetCacheInRange(0.0f); // the default range: the ROI radius
                m_arrEntities.push_back(pEntity);
                m_arrCentres.push_back(vecCentre);
            }
        }
        ~SScene()
        {
            for (eCBenchGeometry * pEntity : m_arrEntities)
                g_BenchReleaseEntity(pEntity);
        }
    };

    // The camera's place in a frame: along x through the middle of the
    // square, forth in even runs and back in odd ones.
    bCVector CameraAt(int a_iRun, int a_iFrame)
    {
        float const fStart = 0.25f * s_fSide;
        float const fDone  = s_fStep * static_cast<float>(a_iRun % 2 ? s_iFrames - a_iFrame : a_iFrame);
        return bCVector(fStart + fDone, 0.5f * s_fSide, 0.0f);
    }

    void BM_Prefetch_CacheEntitiesAndRange(benchmark::State & a_State)
    {
        SScene            Scene;
        eCPrefetchAdmin & Admin  = *Scene.m_pAdmin;
        int               iRun   = 0;
        long long         llSeen = 0;
        for (auto _ : a_State)
        {
            for (int iFrame = 0; iFrame < s_iFrames; ++iFrame)
            {
                bCVector const vecCamera = CameraAt(iRun, iFrame);
                Admin.CacheEntities(vecCamera, 0, TSTrue, TSTrue);
                Admin.UpdateProcessingRange(vecCamera);
                llSeen += Admin.GetCachedInEntityCount() + Admin.GetProcessingRangeEntityCount();
            }
            ++iRun;
        }
        benchmark::DoNotOptimize(llSeen);
        a_State.counters["cached_in_frames"] =
            benchmark::Counter(static_cast<double>(llSeen), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_Prefetch_CacheEntitiesAndRange)->Unit(benchmark::kMillisecond);

    // The same decisions, every entity tested every frame: the prefetch
    // sphere against the prefetch range (once per entity), the cache-in
    // sphere against the camera, the world sphere of a cached-in entity
    // against the processing range.
    void BM_Baseline_BruteForceSpheres(benchmark::State & a_State)
    {
        SScene            Scene;
        eCPrefetchAdmin & Admin = *Scene.m_pAdmin;
        struct SEntity
        {
            bCSphere m_Prefetch;
            bCSphere m_World;
            bool     m_bPrefetched = false;
            bool     m_bCachedIn   = false;
            bool     m_bInRange    = false;
        };
        std::vector<SEntity> arrEntities(Scene.m_arrEntities.size());
        for (std::size_t i = 0; i < arrEntities.size(); ++i)
        {
            Admin.GetPrefetchSphere(Scene.m_arrEntities[i], arrEntities[i].m_Prefetch);
            arrEntities[i].m_World = Scene.m_arrEntities[i]->GetWorldNodeSphere();
        }
        float const fPrefetchRange = Admin.GetPrefetchRange();
        int         iRun           = 0;
        long long   llSeen         = 0;
        for (auto _ : a_State)
        {
            for (int iFrame = 0; iFrame < s_iFrames; ++iFrame)
            {
                bCVector const vecCamera = CameraAt(iRun, iFrame);
                bCSphere const Prefetch(vecCamera, fPrefetchRange);
                bCSphere const Range(vecCamera, s_fROIRadius);
                int            iCachedIn = 0;
                int            iInRange  = 0;
                for (SEntity & Entity : arrEntities)
                {
                    if (!Entity.m_bPrefetched && Entity.m_Prefetch.Intersects(Prefetch))
                        Entity.m_bPrefetched = true;
                    Entity.m_bCachedIn = Entity.m_Prefetch.Contains(vecCamera);
                    Entity.m_bInRange  = Entity.m_bCachedIn && Entity.m_World.Intersects(Range);
                    iCachedIn += Entity.m_bCachedIn;
                    iInRange += Entity.m_bInRange;
                }
                llSeen += iCachedIn + iInRange;
            }
            ++iRun;
        }
        benchmark::DoNotOptimize(llSeen);
        a_State.counters["cached_in_frames"] =
            benchmark::Counter(static_cast<double>(llSeen), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_Baseline_BruteForceSpheres)->Unit(benchmark::kMillisecond);
} // namespace
