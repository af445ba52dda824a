// The navigator's way search on a compiled map of 23 by 23 square zones of
// 600 units, 1,000 apart, each joined by a straight path to its neighbours
// along X and Z: 1,012 paths, 2,024 link points.
//
// BM_NavigationMapNavigator_FindAndBuildWayAdvanced: 1,000 builds between
// zones drawn from a fixed seed, the lists emptied after each. Baseline: a
// Dijkstra search with std::priority_queue over the same adjacency arrays
// from the start zone's links to any goal zone link. The ratio shows the
// cost of the unsorted open list whose first-slot picks and pruning keep
// the way search's tie rules.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "tests/game/ts_navmapentities.h"

namespace
{
    constexpr int   s_iNavigatorSide     = 23;
    constexpr float s_fNavigatorSpacing  = 1000.0f;
    constexpr float s_fNavigatorZoneSide = 600.0f;
    constexpr int   s_iNavigatorSearches = 1000;

    class CBenchNavigator : public gCNavigationMapNavigator
    {
    public:
        using gCNavigationMapNavigator::FindAndBuildWayAdvanced;
        using gCNavigationMapNavigator::gCNavigationMapNavigator;
    };

    struct SNavigatorBenchWorld
    {
        SNavigatorBenchWorld() : Tester(Map), Compiler(Map), Navigator(Map)
        {
            g_BenchGameEnvironment();
            Compiler.SetNavigationTester(&Tester);
            for (int i = 0; i < s_iNavigatorSide; ++i)
                for (int j = 0; j < s_iNavigatorSide; ++j)
                    arrZones.push_back(&g_NavMapAddZone(Map, arrEntities, i * s_fNavigatorSpacing,
                                                        j * s_fNavigatorSpacing, s_fNavigatorZoneSide));
            float const fHalf = s_fNavigatorZoneSide / 2;
            auto        Join  = [&](int a_iFrom, int a_iTo)
            {
                gCNavZone_PS & From = *arrZones[a_iFrom];
                gCNavZone_PS & To   = *arrZones[a_iTo];
                g_NavMapAddPath(
                    Map, arrEntities,
                    {From.GetPoint()[0] + bCVector(fHalf, 0, fHalf), To.GetPoint()[0] + bCVector(fHalf, 0, fHalf)},
                    50.0f, &From, &To);
            };
            for (int i = 0; i < s_iNavigatorSide; ++i)
                for (int j = 0; j < s_iNavigatorSide; ++j)
                {
                    int const k = i * s_iNavigatorSide + j;
                    if (i + 1 < s_iNavigatorSide)
                        Join(k, k + s_iNavigatorSide);
                    if (j + 1 < s_iNavigatorSide)
                        Join(k, k + 1);
                }
            Compiler.CompileStaticNavigationScene(TSFalse, bCString(), TSTrue);
            std::mt19937 Random(7);
            for (int n = 0; n < s_iNavigatorSearches; ++n)
                arrPairs.emplace_back(static_cast<int>(Random() % arrZones.size()),
                                      static_cast<int>(Random() % arrZones.size()));
            Navigation.PostInitializeProperties();
        }

        bCVector Centre(int a_iZone) const
        {
            return arrZones[a_iZone]->GetPoint()[0] +
                   bCVector(s_fNavigatorZoneSide / 2 - 10, 0, s_fNavigatorZoneSide / 2 + 10);
        }

        std::vector<eCDynamicEntity *>   arrEntities;
        gCNavigationMap                  Map;
        gCNavigationMapTester            Tester;
        gCNavigationMapCompiler          Compiler;
        CBenchNavigator                  Navigator;
        gCNavigation_PS                  Navigation;
        std::vector<gCNavZone_PS *>      arrZones;
        std::vector<std::pair<int, int>> arrPairs;
    };

    SNavigatorBenchWorld & NavigatorBenchWorld()
    {
        static SNavigatorBenchWorld * s_pWorld = new SNavigatorBenchWorld;
        return *s_pWorld;
    }

    void BM_NavigationMapNavigator_FindAndBuildWayAdvanced(benchmark::State & a_State)
    {
        SNavigatorBenchWorld & World = NavigatorBenchWorld();
        for (auto _ : a_State)
        {
            int iSteps = 0;
            for (auto const & Pair : World.arrPairs)
            {
                World.Navigator.FindAndBuildWayAdvanced(
                    &World.Navigation, World.arrZones[Pair.first]->GetEntity()->GetID(),
                    World.arrZones[Pair.second]->GetEntity()->GetID(), World.Centre(Pair.first),
                    World.Centre(Pair.second), TSFalse, TSFalse, bCString(), TSFalse);
                iSteps += World.Navigation.GetCurrentDestination().GetCount();
                World.Navigation.AccessCurrentDestination().RemoveAll();
                World.Navigation.AccessCurrentDestinationID().RemoveAll();
                World.Navigation.AccessCurrentNavPath().RemoveAll();
                World.Navigation.AccessDestination().RemoveAll();
            }
            benchmark::DoNotOptimize(iSteps);
        }
    }
    BENCHMARK(BM_NavigationMapNavigator_FindAndBuildWayAdvanced)->Unit(benchmark::kMillisecond);

    void BM_Baseline_PriorityQueueDijkstra(benchmark::State & a_State)
    {
        SNavigatorBenchWorld &                         World        = NavigatorBenchWorld();
        bTObjArray<bTValArray<gSNavCellEntry>> const & arrAdjacency = World.Map.GetLinkAdjacencyLists();
        bTObjArray<gSNavZonePathLink> const &          arrLinks     = World.Map.GetLinkList();
        std::vector<float>                             arrBest(static_cast<size_t>(arrLinks.GetCount()));
        std::vector<char>                              arrGoal(arrBest.size());
        using SItem = std::pair<float, int>;
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (auto const & Pair : World.arrPairs)
            {
                gSNavProxyIndexList const & From = World.Map.GetAreaIndexList()[World.Map.GetNavAreaListIndex(
                    World.arrZones[Pair.first]->GetEntity()->GetID())];
                gSNavProxyIndexList const & To   = World.Map.GetAreaIndexList()[World.Map.GetNavAreaListIndex(
                      World.arrZones[Pair.second]->GetEntity()->GetID())];
                std::fill(arrBest.begin(), arrBest.end(), 1e30f);
                std::fill(arrGoal.begin(), arrGoal.end(), 0);
                for (int i = 0; i < To.m_arrLinks.GetCount(); ++i)
                    arrGoal[static_cast<size_t>(To.m_arrLinks[i])] = 1;
                std::priority_queue<SItem, std::vector<SItem>, std::greater<SItem>> Queue;
                bCVector const                                                      vecStart = World.Centre(Pair.first);
                for (int i = 0; i < From.m_arrLinks.GetCount(); ++i)
                {
                    int const   iLink                   = From.m_arrLinks[i];
                    float const fCost                   = (arrLinks[iLink].m_vecPoint - vecStart).GetMagnitude();
                    arrBest[static_cast<size_t>(iLink)] = fCost;
                    Queue.push({fCost, iLink});
                }
                while (!Queue.empty())
                {
                    SItem const Item = Queue.top();
                    Queue.pop();
                    if (Item.first > arrBest[static_cast<size_t>(Item.second)])
                        continue;
                    if (arrGoal[static_cast<size_t>(Item.second)])
                    {
                        fSum += Item.first;
                        break;
                    }
                    bTValArray<gSNavCellEntry> const & arrEdges = arrAdjacency[Item.second];
                    for (int e = 0; e < arrEdges.GetCount(); ++e)
                    {
                        float const fCost = Item.first + arrEdges[e].m_fCost;
                        if (fCost < arrBest[static_cast<size_t>(arrEdges[e].m_iTarget)])
                        {
                            arrBest[static_cast<size_t>(arrEdges[e].m_iTarget)] = fCost;
                            Queue.push({fCost, arrEdges[e].m_iTarget});
                        }
                    }
                }
            }
            benchmark::DoNotOptimize(fSum);
        }
    }
    BENCHMARK(BM_Baseline_PriorityQueueDijkstra)->Unit(benchmark::kMillisecond);
} // namespace
