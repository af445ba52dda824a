// The area admin's point query over 1,000 areas: IsInAreaWithProperty with a
// name no area holds, so every area is tested, each inverting its entity's
// world matrix on every query. Baseline: the same containment decisions with
// each area's inverse world matrix computed once and kept.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "engine/components/scene/ts_areaadmin.h"

namespace
{
    // Divided by the bench scale, so a scaled-down build has fewer areas than the benchmark names
    // say; the areas counter shows the real number.
    constexpr int   s_iAreas   = 1000 / c_iSizeScale;
    constexpr int   s_iQueries = 1000;
    constexpr float s_fSide    = 100000.0f;

    // Areas of boxes ±200 on turned and scaled entities, registered through
    // their entities' events; and the query points.
    struct SAreas
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                           m_Engine;
        eCAreaAdmin *                           m_pAdmin = nullptr;
        std::vector<eCArea_StringProperty_PS *> m_arrAreas;
        std::vector<eCEntity *>                 m_arrEntities;
        std::vector<bCVector>                   m_arrPoints;

        // The fixed seed and the fixed order of draws give both benchmarks the same areas and the
        // same points.
        SAreas()
        {
            m_pAdmin = eCAreaAdmin::GetInstance();
            std::mt19937                          Random(2026);
            std::uniform_real_distribution<float> Place(0.0f, s_fSide);
            std::uniform_real_distribution<float> Turn(0.0f, 6.28f);
            std::uniform_real_distribution<float> Scale(0.5f, 2.0f);
            bTObjArray<bCString>                  arrNames;
            arrNames.Add(bCString("Harbour"));
            bCRange3 Box;
            // The box is in the entity's own space. With scales from 0.5 to 2 its half side in the
            // world is 100 to 400 units, small against a side of 100,000, so few points fall into
            // any area.
            Box.SetMinMax(bCVector(-200.0f), bCVector(200.0f));
            for (int i = 0; i < s_iAreas; ++i)
            {
                bCMatrix matWorld;
                bCMatrix matScale;
                matWorld.SetToRotationAxisY(Turn(Random));
                matScale.SetToScaling(Scale(Random));
                matWorld *= matScale;
                // The translation is set after the rotation and the scale are multiplied, so
                // neither of them moves the entity's place.
                matWorld.AccessTranslation() = bCVector(Place(Random), 0.0f, Place(Random));
                auto * const pEntity         = new eCBenchGeometry;
                pEntity->Create();
                pEntity->SetWorldMatrix(matWorld);
                auto * const pArea = static_cast<eCArea_StringProperty_PS *>(eCArea_StringProperty_PS::CreateObject());
                // The box and the names are set before the property set joins its entity, so the
                // area is complete when it is added.
                pArea->SetAreaBox(Box);
                pArea->SetPropertyNameList(arrNames);
                pEntity->AddPropertySet(pArea);
                // Gives up the reference held since CreateObject. From here on the entity keeps
                // the area alive, and the pointer stored below is good only as long as that
                // entity.
                pArea->ReleaseReference();
                m_arrAreas.push_back(pArea);
                m_arrEntities.push_back(pEntity);
            }
            // Points and entities both lie at height 0, so a point can miss a box only sideways.
            for (int i = 0; i < s_iQueries; ++i)
                m_arrPoints.emplace_back(Place(Random), 0.0f, Place(Random));
        }
        ~SAreas()
        {
            // Only the entities are released; the areas are held through them.
            for (eCEntity * pEntity : m_arrEntities)
                g_BenchReleaseEntity(pEntity);
        }
    };

    void BM_AreaAdmin_IsInAreaWithProperty1000(benchmark::State & a_State)
    {
        SAreas         Areas;
        // The areas hold only the name Harbour, so no query can succeed and end early, not even
        // for a point inside a box. The hit count stays 0 and only keeps the calls from being
        // optimized away.
        bCString const strName("Lighthouse");
        long long      llHits = 0;
        for (auto _ : a_State)
            for (bCVector const & vecPoint : Areas.m_arrPoints)
                llHits += Areas.m_pAdmin->IsInAreaWithProperty(vecPoint, strName);
        benchmark::DoNotOptimize(llHits);
        // Read from the admin's own list, so it also shows that the areas did register.
        a_State.counters["areas"] = static_cast<double>(Areas.m_pAdmin->GetAreaStringPropertyPSList().GetCount());
    }
    BENCHMARK(BM_AreaAdmin_IsInAreaWithProperty1000)->Unit(benchmark::kMillisecond);

    // The same walk with each inverse kept: a point transform and a box test
    // per area, then the name.
    void BM_Baseline_CachedInverseAreas1000(benchmark::State & a_State)
    {
        SAreas Areas;
        // What the baseline keeps per area. The pointer is borrowed from the entities in Areas,
        // which is declared first and so outlives this list.
        struct SArea
        {
            bCMatrix                         m_matInverse;
            bCBox                            m_Box;
            eCArea_StringProperty_PS const * m_pArea;
        };
        std::vector<SArea> arrAreas;
        // Inverting ahead of the timed loop is valid only because the entities do not move
        // afterwards; a moved entity would leave a stale inverse here.
        for (eCArea_StringProperty_PS * pArea : Areas.m_arrAreas)
            arrAreas.push_back(SArea{pArea->GetGeometryEntity()->GetWorldMatrix().GetInverted(),
                                     bCBox(pArea->GetAreaBox().GetMin(), pArea->GetAreaBox().GetMax()), pArea});
        bCString const strName("Lighthouse");
        long long      llHits = 0;
        for (auto _ : a_State)
            for (bCVector const & vecPoint : Areas.m_arrPoints)
            {
                TSBool bHit = TSFalse;
                // The name is looked up only when the point is inside the box, and the first match
                // ends the walk, which is all that a yes or no answer needs.
                for (SArea const & Area : arrAreas)
                    if (Area.m_Box.Contains(Area.m_matInverse * vecPoint) &&
                        Area.m_pArea->GetPropertyNameList().Contains(strName))
                    {
                        bHit = TSTrue;
                        break;
                    }
                // Adds 0 or 1 per point, however many areas might match.
                llHits += bHit;
            }
        benchmark::DoNotOptimize(llHits);
    }
    BENCHMARK(BM_Baseline_CachedInverseAreas1000)->Unit(benchmark::kMillisecond);
} // namespace
