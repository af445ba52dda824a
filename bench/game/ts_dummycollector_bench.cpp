// The navigation view's frame collection over a scene of 20,000 entities,
// 4,000 of them inside the region of interest and 2,000 of those carrying a
// navigation zone, after the first build made their dummies.
//
// BM_DummyCollector_CollectProcessingRange: the admin's collection of the
// processing range (stale entities, the automatic collection, the scene
// tree's walk and every found entity offered to the zone collector, which
// finds it collected). Baseline: the scene tree's Visit alone with the same
// sphere test, keeping the dynamic entities.

#include <benchmark/benchmark.h>

#include <vector>

#include "bedrock/math/ts_sphere.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/navigation/dummycollector/ts_dummycollectors.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/ts_dummycollectoradmin.h"
#include "game/world/ts_world.h"
#include "tests/game/ts_navmapentities.h"

namespace
{
    // The counts shrink with c_iSizeScale. At a scale of 1 there are 20,000 entities, 4,000 of
    // them inside; the grid spacing and the radius do not change.
    constexpr int   s_iEntities     = 20000 / c_iSizeScale;
    constexpr int   s_iInside       = s_iEntities / 5;
    constexpr float s_fDummySpacing = 200.0f;
    constexpr float s_fROI          = 8000.0f;

    // The using declaration makes the collection public here, so the benchmark can time this step
    // without the rest of Process.
    class CDummyBenchAdmin : public gCDummyCollectorAdmin
    {
    public:
        using gCDummyCollectorAdmin::CollectProcessingRange;
    };

    struct SDummyBenchScene
    {
        // Builds the world, the region of interest, the entities and the scene tree, and ends with
        // the first Process. That build is thus done before any timing starts.
        SDummyBenchScene()
        {
            g_BenchGameEnvironment();
            pWorld = new gCWorld;
            pWorld->SetFileBaseName(bCString("DummyBenchWorld"));
            pWorld->CreateData();
            pWorld->Activate();
            eCPrefetchAdmin & Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
            Prefetch.SetROISphere(bCSphere(bCVector(0.0f, 0.0f, 0.0f), s_fROI));
            int const iRow = 64;
            for (int i = 0; i < s_iEntities; ++i)
            {
                // The first ones fill a square round the centre, the others
                // stand far outside.
                bool const  bInside = i < s_iInside;
                // Inside, the spacing is halved to 100: columns 0 to 63 give x from -3200 to 3100.
                // At full size the rows reach from z = -3200 to 3000, so even a corner, about
                // 4,525 from the centre, lies well within the radius of 8000. The others begin at
                // x = 50000.
                float const fX =
                    bInside ? (i % iRow - iRow / 2) * s_fDummySpacing * 0.5f : 50000.0f + (i % iRow) * s_fDummySpacing;
                float const fZ =
                    bInside ? (i / iRow - iRow / 2) * s_fDummySpacing * 0.5f : (i / iRow) * s_fDummySpacing;
                eCDynamicEntity * const pEntity = pWorld->CreateDynamicEntity();
                if (!pEntity)
                    continue;
                bCMatrix matPlace;
                matPlace.SetIdentity();
                matPlace.AccessTranslation() = bCVector(fX, 0.0f, fZ);
                pEntity->SetLocalMatrix(matPlace);
                // Every second inside entity gets a zone, which is where the s_iInside / 2 entries
                // checked by the benchmark come from.
                if (bInside && i % 2 == 0)
                {
                    gCNavZone_PS * const pZone = new gCNavZone_PS;
                    pZone->PostInitializeProperties();
                    pZone->AccessPoint() = g_NavMapSquare(0.0f, 0.0f, 50.0f);
                    pEntity->AddPropertySet(pZone);
                    // Gives back the reference held here since the new; pZone is not used after
                    // this.
                    pZone->ReleaseReference();
                }
                // Set on the far entities too, so this flag does not tell the two groups apart;
                // their place does.
                pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
                eCPrefetchAdmin::eSSceneTreeObject Object;
                Object.m_pEntity = pEntity;
                Prefetch.AccessSceneTree().Add(bCSphere(bCVector(fX, 0.0f, fZ), 50.0f), Object);
            }
            // Runs once after the last Add and before the first Process, so that the collection
            // and the baseline walk work on the finished tree.
            Prefetch.AccessSceneTree().ProcessIntegrationQueue();
            pAdmin = new CDummyBenchAdmin;
            pAdmin->SetShowPropertyset_Entities(TSFalse);
            pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
            pAdmin->Process();
        }
        gCWorld *          pWorld = nullptr;
        CDummyBenchAdmin * pAdmin = nullptr;
    };

    SDummyBenchScene & DummyBenchScene()
    {
        // Held through a pointer that is never deleted, so no destructor of the scene runs at
        // exit. Both benchmarks share it, and whichever runs first builds it.
        static SDummyBenchScene * s_pScene = new SDummyBenchScene;
        return *s_pScene;
    }

    struct SDummyBenchQuery
    {
        eCPrefetchAdmin::eCSceneTree const * m_pTree;
        bCSphere                             m_Sphere;
        std::vector<eCDynamicEntity *> *     m_pOut;
    };

    // Visitor for the tree's walk; the query comes in through the untyped user pointer. A node
    // whose sphere misses the region is skipped with all below it, which spares the walk the far
    // entities. Only a leaf in use is asked for its object, and an object without a dynamic entity
    // is passed over.
    TSI32 DummyBenchVisit(TSI32 a_iNode, void * a_pUser)
    {
        SDummyBenchQuery & Query = *static_cast<SDummyBenchQuery *>(a_pUser);
        if (!Query.m_pTree->GetSphere(a_iNode).Intersects(Query.m_Sphere))
            return eCSphereTreeBase::eEVisitResult_Skip;
        if (Query.m_pTree->IsLeafInUse(a_iNode))
            if (eCGeometryEntity * pGeometry = Query.m_pTree->GetObject(a_iNode).m_pEntity)
                if (eCDynamicEntity * pEntity = pGeometry->QueryDynamicEntity())
                    Query.m_pOut->push_back(pEntity);
        return eCSphereTreeBase::eEVisitResult_Enter;
    }
} // namespace

static void BM_DummyCollector_CollectProcessingRange(benchmark::State & a_State)
{
    SDummyBenchScene &                      Scene  = DummyBenchScene();
    gCDummyCollectorPSet_Base const * const pZones = Scene.pAdmin->GetCollector(eEPropertySetType_NavZone);
    // Guards the measurement: with a missing collector or a wrong count (2,000 is right at full
    // size) the loop would time some other amount of work. SkipWithError does not leave the
    // function, hence the return.
    if (!pZones || pZones->GetEntryCount() != s_iInside / 2)
    {
        a_State.SkipWithError("the first build did not collect every zone");
        return;
    }
    for (auto _ : a_State)
        Scene.pAdmin->CollectProcessingRange();
    // Read after the loop, so a collection that added entries again would show up as a count above
    // the one checked before it.
    a_State.counters["entries"] = pZones->GetEntryCount();
}
BENCHMARK(BM_DummyCollector_CollectProcessingRange)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_SphereTreeVisitROI(benchmark::State & a_State)
{
    // Called only for its effect of building the scene; without it, this benchmark run alone would
    // walk a tree that nobody filled.
    DummyBenchScene();
    eCPrefetchAdmin const &        Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
    std::vector<eCDynamicEntity *> arrFound;
    for (auto _ : a_State)
    {
        // Empties the vector but keeps its capacity, so passes after the first need no new
        // allocations for the same result.
        arrFound.clear();
        SDummyBenchQuery Query{&Prefetch.GetSceneTree(), Prefetch.GetROISphere(), &arrFound};
        Prefetch.GetSceneTree().Visit(&DummyBenchVisit, &Query);
        benchmark::DoNotOptimize(arrFound.data());
    }
    // Counts the last pass. Entities with and without a zone are both kept, so it is about twice
    // the entries counter of the other benchmark.
    a_State.counters["found"] = static_cast<double>(arrFound.size());
}
BENCHMARK(BM_Baseline_SphereTreeVisitROI)->Unit(benchmark::kMicrosecond);
