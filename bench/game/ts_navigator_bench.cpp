// The navigator's way search on a compiled map of 23 by 23 square zones of
// 600 units, 1,000 apart, each joined by a straight path to its neighbours
// along X and Z: 1,012 paths, 2,024 link points.
//
// BM_NavigationMapNavigator_RunNPCNavigation: one frame of 500 characters
// walking gotos across their zones (a new goto once one ends), each moved
// 10 units towards its pending goal after its step. Baseline: the same 500
// plain steps of 10 units towards a point.
//
// BM_NavigationMapNavigator_DetectEvades: the evasion test of a stretch
// across a zone holding 100 collision circles, the circle in the way last
// in the list. Baseline: a plain loop testing the stretch against the 100
// circles.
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
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "tests/game/ts_navmapentities.h"

namespace
{
    constexpr int   s_iNavigatorSide     = 23;
    constexpr float s_fNavigatorSpacing  = 1000.0f;
    constexpr float s_fNavigatorZoneSide = 600.0f;
    constexpr int   s_iNavigatorSearches = 1000 / c_iSizeScale;

    // The using declarations stand under public, so the benchmarks can call the two search steps
    // directly. The third one inherits the constructors, which lets the world structs build the
    // navigator from a map.
    class CBenchNavigator : public gCNavigationMapNavigator
    {
    public:
        using gCNavigationMapNavigator::DetectEvades;
        using gCNavigationMapNavigator::FindAndBuildWayAdvanced;
        using gCNavigationMapNavigator::gCNavigationMapNavigator;
    };

    // The compiled grid and the list of searches, shared by the way search, its Dijkstra baseline
    // and the walkers. Map is declared before Tester, Compiler and Navigator because members are
    // constructed in declaration order and all three take the map.
    struct SNavigatorBenchWorld
    {
        SNavigatorBenchWorld() : Tester(Map), Compiler(Map), Navigator(Map)
        {
            g_BenchGameEnvironment();
            Compiler.SetNavigationTester(&Tester);
            // The zone in column i along X and row j along Z gets index i * 23 + j. The joins
            // below and the walkers rely on this order.
            for (int i = 0; i < s_iNavigatorSide; ++i)
                for (int j = 0; j < s_iNavigatorSide; ++j)
                    arrZones.push_back(&g_NavMapAddZone(Map, arrEntities, i * s_fNavigatorSpacing,
                                                        j * s_fNavigatorSpacing, s_fNavigatorZoneSide));
            // Point 0 of a zone is taken as its low corner, so adding half the side along X and Z
            // gives the centre. A zone with its corner at (1000, 0, 2000) has its centre at (1300,
            // 0, 2300).
            float const fHalf = s_fNavigatorZoneSide / 2;
            // Adds one straight path of two points, from the centre of one zone to the centre of
            // the other, with both zones as its ends.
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
                    // Only neighbours with a higher index are joined, so no pair gets two paths.
                    // Zone 0 is joined to 23 along X and to 1 along Z. The checks stop at the last
                    // column and row, which leaves 22 * 23 = 506 paths in each direction.
                    int const k = i * s_iNavigatorSide + j;
                    if (i + 1 < s_iNavigatorSide)
                        Join(k, k + s_iNavigatorSide);
                    if (j + 1 < s_iNavigatorSide)
                        Join(k, k + 1);
                }
            // Runs once all zones and paths are registered. The link list, the adjacency lists and
            // the area index lists that the baseline reads describe the map as compiled here.
            Compiler.CompileStaticNavigationScene(TSFalse, bCString(), TSTrue);
            // With a fixed seed each run searches the same pairs, and both benchmarks use the same
            // list. Start and goal are drawn independently, so a pair may name the same zone
            // twice.
            std::mt19937 Random(7);
            for (int n = 0; n < s_iNavigatorSearches; ++n)
                arrPairs.emplace_back(static_cast<int>(Random() % arrZones.size()),
                                      static_cast<int>(Random() % arrZones.size()));
            Navigation.PostInitializeProperties();
        }

        // A point near the middle of the zone, 10 units off along both axes. For a corner at
        // (1000, 0, 2000) it is (1290, 0, 2310), so it doesn't coincide with the path ends, which
        // lie at the exact centre.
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
        // Built on first use, outside the timed loops, and never deleted. Changes a benchmark
        // makes to the world stay for those that run after it.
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
                // The start and goal zones are passed by entity ID together with a point in each.
                // The way is left in the lists of World.Navigation, which serves all searches in
                // turn.
                World.Navigator.FindAndBuildWayAdvanced(
                    &World.Navigation, World.arrZones[Pair.first]->GetEntity()->GetID(),
                    World.arrZones[Pair.second]->GetEntity()->GetID(), World.Centre(Pair.first),
                    World.Centre(Pair.second), TSFalse, TSFalse, bCString(), TSFalse);
                // The length of the way has to be read before the lists are emptied. The sum also
                // gives the loop a result that depends on each build.
                iSteps += World.Navigation.GetCurrentDestination().GetCount();
                // All four lists are emptied, so the next build doesn't start with entries of the
                // last one. The emptying is part of the measured time.
                World.Navigation.AccessCurrentDestination().RemoveAll();
                World.Navigation.AccessCurrentDestinationID().RemoveAll();
                World.Navigation.AccessCurrentNavPath().RemoveAll();
                World.Navigation.AccessDestination().RemoveAll();
            }
            benchmark::DoNotOptimize(iSteps);
        }
    }
    BENCHMARK(BM_NavigationMapNavigator_FindAndBuildWayAdvanced)->Unit(benchmark::kMillisecond);

    // A Dijkstra search that leaves outdated entries in the queue instead of lowering their cost
    // in place. It sums the cost up to the first goal link reached and records no way, so it does
    // less than the search it is compared with.
    void BM_Baseline_PriorityQueueDijkstra(benchmark::State & a_State)
    {
        SNavigatorBenchWorld &                         World        = NavigatorBenchWorld();
        bTObjArray<bTValArray<gSNavCellEntry>> const & arrAdjacency = World.Map.GetLinkAdjacencyLists();
        bTObjArray<gSNavZonePathLink> const &          arrLinks     = World.Map.GetLinkList();
        // Both arrays are indexed by link and allocated once. They are refilled for each pair, so
        // the filling counts as search time but the allocation doesn't.
        std::vector<float>                             arrBest(static_cast<size_t>(arrLinks.GetCount()));
        std::vector<char>                              arrGoal(arrBest.size());
        using SItem = std::pair<float, int>;
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (auto const & Pair : World.arrPairs)
            {
                // The zone's entity ID leads to its index in the area list, and the entry there
                // holds the indices of the links that belong to the zone.
                gSNavProxyIndexList const & From = World.Map.GetAreaIndexList()[World.Map.GetNavAreaListIndex(
                    World.arrZones[Pair.first]->GetEntity()->GetID())];
                gSNavProxyIndexList const & To   = World.Map.GetAreaIndexList()[World.Map.GetNavAreaListIndex(
                      World.arrZones[Pair.second]->GetEntity()->GetID())];
                // 1e30 stands for a link not reached yet. It must stay above any real way cost, or
                // the comparison further down would reject a valid first visit.
                std::fill(arrBest.begin(), arrBest.end(), 1e30f);
                std::fill(arrGoal.begin(), arrGoal.end(), 0);
                // Flagging the goal zone's links up front makes the goal test in the loop a single
                // array access.
                for (int i = 0; i < To.m_arrLinks.GetCount(); ++i)
                    arrGoal[static_cast<size_t>(To.m_arrLinks[i])] = 1;
                // std::greater turns the queue round so that the cheapest item is on top. Pairs
                // compare by cost first, so equal costs are taken in order of link index.
                std::priority_queue<SItem, std::vector<SItem>, std::greater<SItem>> Queue;
                bCVector const                                                      vecStart = World.Centre(Pair.first);
                for (int i = 0; i < From.m_arrLinks.GetCount(); ++i)
                {
                    int const   iLink                   = From.m_arrLinks[i];
                    // The start point isn't a link itself, so each link of the start zone enters
                    // with its straight distance from that point. If the zone has no links the
                    // queue stays empty and the pair adds nothing to the sum.
                    float const fCost                   = (arrLinks[iLink].m_vecPoint - vecStart).GetMagnitude();
                    arrBest[static_cast<size_t>(iLink)] = fCost;
                    Queue.push({fCost, iLink});
                }
                while (!Queue.empty())
                {
                    SItem const Item = Queue.top();
                    Queue.pop();
                    // A link may be queued more than once. If it was pushed at 900 and later at
                    // 700, the 700 entry comes out first and is expanded; when the 900 entry comes
                    // out it is above the stored 700 and is skipped.
                    if (Item.first > arrBest[static_cast<size_t>(Item.second)])
                        continue;
                    // The test is made when a link is taken out, not when it is pushed. With no
                    // negative edge costs, nothing left in the queue can then be cheaper. The
                    // stretch from this link to the goal point isn't included in the cost.
                    if (arrGoal[static_cast<size_t>(Item.second)])
                    {
                        fSum += Item.first;
                        break;
                    }
                    bTValArray<gSNavCellEntry> const & arrEdges = arrAdjacency[Item.second];
                    for (int e = 0; e < arrEdges.GetCount(); ++e)
                    {
                        float const fCost = Item.first + arrEdges[e].m_fCost;
                        // Only a strictly lower cost is stored and pushed. An equal one would
                        // bring the same link back without any gain.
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

    // Walker i uses zone i, so this number must not exceed the 23 * 23 = 529 zones of the world.
    constexpr int   s_iNavigatorWalkers = 500;
    constexpr float s_fNavigatorStep    = 10.0f;

    // 500 characters, one in each of the first zones, walking from corner
    // to corner of it.
    struct SNavigatorWalkers
    {
        SNavigatorWalkers()
        {
            SNavigatorBenchWorld & World = NavigatorBenchWorld();
            for (int i = 0; i < s_iNavigatorWalkers; ++i)
            {
                gCNavigation_PS * const pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
                // The entity is listed in the world's array as well as in this struct's own. It
                // starts at the near corner, which matches the false pushed for its turn below.
                arrEntities.push_back(g_NavMapPlace(World.arrEntities, Corner(i, false), {pNavigation}));
                arrNavigations.push_back(pNavigation);
                arrTurns.push_back(false);
                // Has to follow the pushes, since Issue indexes the arrays with i. It flips the
                // turn from false to true, so the first goto leads to the far corner.
                Issue(i);
            }
        }
        // Both corners lie 50 units inside the zone's edges, at 50 and 550 from the low corner
        // along X and Z. The diagonal between them is about 707 units, or some 71 steps of 10.
        static bCVector Corner(int a_iWalker, bool a_bFar)
        {
            bCVector const vecLow = NavigatorBenchWorld().arrZones[a_iWalker]->GetPoint()[0];
            return a_bFar ? vecLow + bCVector(s_fNavigatorZoneSide - 50, 0, s_fNavigatorZoneSide - 50)
                          : vecLow + bCVector(50, 0, 50);
        }
        // A new goto to the other corner.
        void Issue(int a_iWalker)
        {
            // The turn is flipped before it is read, so each goto leads to the corner opposite the
            // last one.
            arrTurns[a_iWalker]          = !arrTurns[a_iWalker];
            gCNavigation_PS & Navigation = *arrNavigations[a_iWalker];
            Navigation.AccessDestination().Add(
                bCMotion(Corner(a_iWalker, arrTurns[a_iWalker]), bCQuaternion(0, 0, 0, 1)));
            // The status must be set to running again along with the new destination, because the
            // benchmark issues another goto as soon as it finds any other status.
            Navigation.SetGotoStatus(gEGotoStatus_GotoRunning);
        }

        // The three arrays run in parallel: index i is the same walker in each of them, and its
        // zone in the world.
        std::vector<eCDynamicEntity *> arrEntities;
        std::vector<gCNavigation_PS *> arrNavigations;
        std::vector<bool>              arrTurns;
    };

    // The entity moved the step towards the point; true when it is there.
    bool NavigatorStep(eCDynamicEntity & a_Entity, bCVector const & a_vecTo)
    {
        bCVector const vecAt         = a_Entity.GetWorldPosition();
        bCVector       vecToward     = a_vecTo - vecAt;
        float const    fLength       = vecToward.GetMagnitude();
        // A distance of at most one step counts as arrival and puts the entity exactly on the
        // point. From 25 units away the calls leave 15, then 5, and the third arrives. It also
        // covers a distance of zero, so the division below never has a zero divisor.
        bool const     bThere        = fLength <= s_fNavigatorStep;
        // The whole matrix is taken and only its translation replaced, so the entity keeps its
        // rotation.
        bCMatrix       matWorld      = a_Entity.GetWorldMatrix();
        matWorld.AccessTranslation() = bThere ? a_vecTo : vecAt + vecToward * (s_fNavigatorStep / fLength);
        a_Entity.SetWorldMatrix(matWorld);
        return bThere;
    }

    void BM_NavigationMapNavigator_RunNPCNavigation(benchmark::State & a_State)
    {
        SNavigatorBenchWorld &   World = NavigatorBenchWorld();
        // Static, because the library may call this function several times while it looks for an
        // iteration count. The walkers are built once and carry on from where the previous call
        // left them.
        static SNavigatorWalkers s_Walkers;
        int                      iEnded = 0;
        for (auto _ : a_State)
        {
            for (int i = 0; i < s_iNavigatorWalkers; ++i)
            {
                gCNavigation_PS & Navigation = *s_Walkers.arrNavigations[static_cast<size_t>(i)];
                World.Navigator.RunNPCNavigation(&Navigation, nullptr, TSFalse);
                // The order of the conditions matters: the entity moves only while a valid goal is
                // pending, and the goal is marked as reached only by the step that arrives. The
                // navigator sees that mark at its next call.
                if (Navigation.GetGoalPoseValid() && !Navigation.GetGoalReached() &&
                    NavigatorStep(*s_Walkers.arrEntities[static_cast<size_t>(i)],
                                  Navigation.GetGoalPose().GetPosition()))
                    Navigation.SetGoalReached();
                // Any status but running counts as an end, whatever the reason. A new goto follows
                // at once, so the load stays at 500 walkers in each frame.
                if (Navigation.GetGotoStatus() != gEGotoStatus_GotoRunning)
                {
                    ++iEnded;
                    s_Walkers.Issue(i);
                }
            }
        }
        // The total over all frames of the run, not an average, so it grows with the number of
        // iterations.
        a_State.counters["ended"] = static_cast<double>(iEnded);
    }
    BENCHMARK(BM_NavigationMapNavigator_RunNPCNavigation)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_PlainSteps(benchmark::State & a_State)
    {
        std::vector<eCDynamicEntity *> arrEntities;
        std::vector<bCVector>          arrGoals;
        // The turns start as true because the first goals are the far corners while the entities
        // stand at the near ones.
        std::vector<bool>              arrTurns(static_cast<size_t>(s_iNavigatorWalkers), true);
        for (int i = 0; i < s_iNavigatorWalkers; ++i)
        {
            // These entities are placed without a navigation component, at the same starting
            // corners as the walkers. The timed loop moves them with the same NavigatorStep, so
            // the difference is the cost of the navigator.
            arrEntities.push_back(
                g_NavMapPlace(NavigatorBenchWorld().arrEntities, SNavigatorWalkers::Corner(i, false), {}));
            arrGoals.push_back(SNavigatorWalkers::Corner(i, true));
        }
        for (auto _ : a_State)
            for (size_t i = 0; i < arrEntities.size(); ++i)
                if (NavigatorStep(*arrEntities[i], arrGoals[i]))
                {
                    // Flipped first, so that the new goal is the corner opposite the one just
                    // reached.
                    arrTurns[i] = !arrTurns[i];
                    arrGoals[i] = SNavigatorWalkers::Corner(static_cast<int>(i), arrTurns[i]);
                }
    }
    BENCHMARK(BM_Baseline_PlainSteps)->Unit(benchmark::kMicrosecond);

    constexpr int s_iNavigatorCircles = 100;

    // A zone of 10,000 units with 100 circles of 40 in a grid in its west
    // half, in list order from west to east, and the stretch along z = 9,000
    // that only the last crosses.
    struct SNavigatorCircleZone
    {
        SNavigatorCircleZone() : Tester(Map), Compiler(Map), Navigator(Map)
        {
            g_BenchGameEnvironment();
            Compiler.SetNavigationTester(&Tester);
            gCNavZone_PS & Zone = g_NavMapAddZone(Map, arrEntities, 0, 0, 10000);
            // The first 99 circles stand 400 apart in rows of ten, so number 37 is at x = 500 + 7
            // * 400 = 3300 and z = 500 + 3 * 400 = 1700. None lies beyond z = 4100. The last one
            // is put at (5000, 0, 9000) instead, with its centre on the stretch.
            for (int i = 0; i < s_iNavigatorCircles; ++i)
            {
                gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
                pCircle->PostInitializeProperties();
                bCVector const vecAt = i + 1 == s_iNavigatorCircles
                                           ? bCVector(5000, 0, 9000)
                                           : bCVector(500.0f + 400.0f * static_cast<float>(i % 10), 0,
                                                      500.0f + 400.0f * static_cast<float>(i / 10));
                pCircle->AccessOffset().Add(vecAt);
                pCircle->AccessRadius().Add(40.0f);
                arrEntities.push_back(g_NavMapAttach(pCircle));
                // The circle is tied to its zone and registered before the map is compiled below,
                // so the compilation has it in place.
                pCircle->AccessZoneEntityProxies().AddNew().SetEntity(Zone.GetEntity());
                Map.RegisterCollisionCirclePS(pCircle);
                // The baseline tests these centres, in the same order as the circles were
                // registered.
                arrCentres.push_back(vecAt);
            }
            Compiler.CompileStaticNavigationScene(TSFalse, bCString(), TSTrue);
            Navigation.PostInitializeProperties();
            Walker = g_NavMapPlace(arrEntities, bCVector(1000, 0, 9000), {});
            Navigation.SetOnTheWay(TSTrue);
            // The stretch runs from this target to the destination added below. The baseline
            // repeats both points as vecFrom and vecTo, so a change here has to be made there too.
            Navigation.SetCurrentTarget(bCVector(1000, 0, 9000));
            Navigation.AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
            Navigation.AccessDestination().Add(bCMotion(bCVector(9000, 0, 9000), bCQuaternion(0, 0, 0, 1)));
        }

        std::vector<eCDynamicEntity *> arrEntities;
        gCNavigationMap                Map;
        gCNavigationMapTester          Tester;
        gCNavigationMapCompiler        Compiler;
        CBenchNavigator                Navigator;
        gCNavigation_PS                Navigation;
        eCDynamicEntity *              Walker = nullptr;
        std::vector<bCVector>          arrCentres;
    };

    SNavigatorCircleZone & NavigatorCircleZone()
    {
        static SNavigatorCircleZone * s_pZone = new SNavigatorCircleZone;
        return *s_pZone;
    }

    void BM_NavigationMapNavigator_DetectEvades(benchmark::State & a_State)
    {
        SNavigatorCircleZone & Zone    = NavigatorCircleZone();
        int                    iEvades = 0;
        for (auto _ : a_State)
        {
            // The evade list and the last obstacle are reset before each call, so each one starts
            // from the same state and the count below covers that call alone. The reset is inside
            // the measured time.
            Zone.Navigation.AccessEvade().RemoveAll();
            Zone.Navigation.SetLastObstacleID(bCPropertyID());
            Zone.Navigator.DetectEvades(&Zone.Navigation, nullptr, nullptr, TSTrue);
            iEvades += Zone.Navigation.GetEvade().GetCount();
        }
        // kAvgIterations divides the total by the number of iterations, so the counter shows the
        // evades found per call.
        a_State.counters["evades"] =
            benchmark::Counter(static_cast<double>(iEvades), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_NavigationMapNavigator_DetectEvades)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_StretchAgainstCircles(benchmark::State & a_State)
    {
        SNavigatorCircleZone & Zone = NavigatorCircleZone();
        bCVector const         vecFrom(1000, 0, 9000);
        bCVector const         vecTo(9000, 0, 9000);
        for (auto _ : a_State)
        {
            int            iHits    = 0;
            bCVector const vecAlong = vecTo - vecFrom;
            float const    fSquare  = vecAlong.GetSquareMagnitude();
            for (bCVector const & vecCentre : Zone.arrCentres)
            {
                // The position of the centre's nearest point along the stretch, as a fraction of
                // its length. The last circle gives 4000 * 8000 / 8000² = 0.5, which is its own
                // centre, so it is hit. The first, at x = 500, gives -0.0625 and is clamped to 0,
                // the start point, which is far more than 40 away.
                float fS = (vecCentre - vecFrom).GetDotProduct(vecAlong) / fSquare;
                fS       = fS < 0 ? 0 : (fS > 1 ? 1 : fS);
                // Squared distances are compared to avoid the root. The loop doesn't stop at a
                // hit, so it tests all 100 circles in each pass.
                iHits += (vecFrom + vecAlong * fS - vecCentre).GetSquareMagnitude() < 40.0f * 40.0f ? 1 : 0;
            }
            benchmark::DoNotOptimize(iHits);
        }
    }
    BENCHMARK(BM_Baseline_StretchAgainstCircles)->Unit(benchmark::kMicrosecond);
} // namespace
