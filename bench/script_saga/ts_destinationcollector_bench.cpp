// The destination collector's weighted draw.
//
// BM_Collector_PickRandomChoice5Of200: a loiterer's pick: five choices
// (stool, waterpipe, bench, sitting on the ground, standing place; weight 1,
// range 1000 each) over 200 free interaction points, 40 of each kind, all
// within range of the character; the nearest point of each kind, then one
// draw by weight, with the entity list kept for the frame as a running
// game has it. Baseline: the brute-force nearest of the same 200 points
// (their handles kept in a list, one distance each).

#include <benchmark/benchmark.h>

#include <vector>

#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/script_saga/ts_benchscriptentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "game/interaction/ts_interaction_ps.h"

namespace
{
    constexpr int s_iCollectorPoints = 200;

    gEInteractionUseType const s_arrCollectorUses[] = {gEInteractionUseType_Stool, gEInteractionUseType_Waterpipe,
                                                       gEInteractionUseType_Bench, gEInteractionUseType_SitGround,
                                                       gEInteractionUseType_Stand};

    struct SCollectorSetup
    {
        SCollectorSetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            Self = Entity(CollectorMake(bCString("Loiterer"), bCVector(0.0f)));
            for (int i = 0; i < s_iCollectorPoints; ++i)
            {
                // On a grid of 20 by 10, 40 apart, round the loiterer: the
                // farthest corner is about 430 away.
                bCVector const    vecAt(static_cast<float>(i % 20 - 10) * 40.0f, 0.0f,
                                        static_cast<float>(i / 20 - 5) * 40.0f);
                eCDynamicEntity * pPoint       = CollectorMake(bCString::GetFormattedString("Seat_%03d", i), vecAt);
                auto *            pInteraction = new gCInteraction_PS;
                pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(s_arrCollectorUses[i % 5]));
                pPoint->AddPropertySet(pInteraction);
                pInteraction->ReleaseReference();
                arrPoints.push_back(Entity(pPoint));
            }
            // A frame has run, so that the entity list is kept for it as in
            // the running game (it is gathered again while no frame has).
            if (eCTimer::GetInstance().GetMasterFrameCounter() == 0)
                eCTimer::GetInstance().IncreaseMasterFrameCounter();
        }

        eCDynamicEntity * CollectorMake(bCString const & a_strName, bCVector const & a_vecPosition)
        {
            return g_BenchScriptEntity(arrEntities, a_strName, a_vecPosition);
        }

        Entity                         Self;
        std::vector<Entity>            arrPoints;
        std::vector<eCDynamicEntity *> arrEntities;
    };

    SCollectorSetup & CollectorSetup()
    {
        static SCollectorSetup * s_pSetup = new SCollectorSetup;
        return *s_pSetup;
    }

    void BM_Collector_PickRandomChoice5Of200(benchmark::State & a_State)
    {
        SCollectorSetup &          Setup = CollectorSetup();
        ScriptDestinationCollector Collector(Setup.Self);
        for (gEInteractionUseType const enuUse : s_arrCollectorUses)
            Collector.AddChoice(enuUse, 1, 1000.0f);
        int iFound = 0;
        for (auto _ : a_State)
            iFound += Collector.PickRandomChoice() != None;
        benchmark::DoNotOptimize(iFound);
        if (iFound == 0)
            a_State.SkipWithError("no point was picked");
    }
    BENCHMARK(BM_Collector_PickRandomChoice5Of200);

    void BM_Baseline_NearestOf200(benchmark::State & a_State)
    {
        SCollectorSetup & Setup = CollectorSetup();
        for (auto _ : a_State)
        {
            Entity const * pNearest = nullptr;
            float          fNearest = 0.0f;
            for (Entity const & Point : Setup.arrPoints)
            {
                float const fDistance = Setup.Self.GetDistanceTo(Point);
                if (!pNearest || fDistance < fNearest)
                {
                    pNearest = &Point;
                    fNearest = fDistance;
                }
            }
            benchmark::DoNotOptimize(pNearest);
        }
    }
    BENCHMARK(BM_Baseline_NearestOf200);
} // namespace
