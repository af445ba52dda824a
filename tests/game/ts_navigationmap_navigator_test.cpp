// The navigator's way search over a hand-built link graph: the steps a
// search copies in either direction, the lists and statuses of the build
// operations, a closed door on the goal path, the tie rule of the pruning,
// the time guard and compiled indices that name no link.

#include <gtest/gtest.h>

#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_timer.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "ts_gametesting.h"
#include "ts_navmapentities.h"

namespace
{
    // Opens the search and the build operations.
    class CWaySearchNavigator : public gCNavigationMapNavigator
    {
    public:
        using gCNavigationMapNavigator::FindAndBuildWayAdvanced;
        using gCNavigationMapNavigator::FindAndBuildWaySimple;
        using gCNavigationMapNavigator::FindWay;
        using gCNavigationMapNavigator::gCNavigationMapNavigator;
    };

    // Zones and paths on entities with the link graph set by hand: each path
    // has a link at each end (in the zone given), a path's two links are
    // joined along it at its whole cost, the links of one zone across it at
    // the zone's cost. Areas are listed paths first, then zones.
    class CWaySearchWorld
    {
    public:
        // The members are set up in declaration order, so the game is started before the map and
        // the navigator are built. A failed start is only recorded as EXPECT, since gtest's ASSERT
        // macros return from the function and can't be used in a constructor.
        CWaySearchWorld() : m_bStarted(m_Game.Start() == bEResult_Ok), m_Navigator(m_Map) { EXPECT_TRUE(m_bStarted); }
        // The map is invalidated first, while the zones and paths it refers to still exist. Then
        // the property set and the entities go. m_Game is a member and is destroyed after this
        // body, so the engine is still up during the whole teardown.
        ~CWaySearchWorld()
        {
            m_Map.Invalidate();
            delete m_pNavigation;
            g_NavMapDestroy(m_arrEntities);
        }

        gCNavZone_PS & AddZone(TSF32 a_fX, TSF32 a_fZ, TSF32 a_fSide)
        {
            // The entity behind the zone goes into m_arrEntities, which owns it, so the returned
            // reference holds until the world is destroyed. A zone added after Finish() gets no
            // entry in the area list; one test relies on that to have a zone the map does not
            // list.
            gCNavZone_PS & Zone = g_NavMapAddZone(m_Map, m_arrEntities, a_fX, a_fZ, a_fSide);
            // Zones and paths share net 1, so that a build is not turned away with the net
            // statuses 7, 8 or 9 unless a test changes the index on purpose.
            Zone.SetNetIndex(1);
            m_arrZones.push_back(&Zone);
            return Zone;
        }

        // A path through the points whose first point is its link in zone A
        // and whose last is its link in zone B.
        gCNavPath_PS & Join(gCNavZone_PS & a_ZoneA, gCNavZone_PS & a_ZoneB, std::vector<bCVector> const & a_arrPoints)
        {
            gCNavPath_PS & Path = g_NavMapAddPath(m_Map, m_arrEntities, a_arrPoints, 50.0f, &a_ZoneA, &a_ZoneB);
            Path.SetNetIndex(1);
            m_arrPaths.push_back(&Path);
            // The two links of a path are added one after the other, zone A's first. The k-th
            // Join, counted from 0, therefore owns links 2k and 2k+1, and the tests that address
            // links by index depend on this.
            AddLink(a_arrPoints.front(), a_ZoneA, Path);
            AddLink(a_arrPoints.back(), a_ZoneB, Path);
            return Path;
        }

        // Fills the adjacency and the area lists from the links.
        void Finish()
        {
            // Call this once the last path has been joined: it reads the finished link list. The
            // cost is quadratic in the links, so the chain of 599 paths compares 1198 by 1198
            // pairs.
            bTObjArray<gSNavZonePathLink> const &    arrLinks     = m_Map.GetLinkList();
            bTObjArray<bTValArray<gSNavCellEntry>> & arrAdjacency = m_Map.AccessLinkAdjacencyLists();
            arrAdjacency.RemoveAll();
            for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
            {
                // An edge list is added for each link, even one that ends up without edges,
                // because the list at index i has to belong to link i. The reference is used only
                // until the next AddNew().
                bTValArray<gSNavCellEntry> & arrEdges = arrAdjacency.AddNew();
                for (TSI32 j = 0; j < arrLinks.GetCount(); ++j)
                {
                    // A link shares its path and its zone with itself, so without this test it
                    // would get an edge back to itself.
                    if (j == i)
                        continue;
                    gSNavCellEntry Edge;
                    Edge.m_iTarget = j;
                    // The path is compared before the zone, so two links on one path count as
                    // joined along it. In the cross, link 1 (AB's end in B) gets an edge along AB
                    // to link 0 and edges across B to links 2 and 4, while link 0 gets only the
                    // edge to link 1.
                    if (arrLinks[j].m_Path == arrLinks[i].m_Path)
                    {
                        Edge.m_bAlongPath = TSTrue;
                        // The cast relies on AddLink(), which puts only a gCNavPath_PS here. The
                        // cost does not depend on the direction, as both ends of the path are
                        // given the same whole cost.
                        Edge.m_fCost = static_cast<gCNavPath_PS *>(arrLinks[i].m_Path.GetPropertySet())->GetCosts();
                    }
                    else if (arrLinks[j].m_Zone == arrLinks[i].m_Zone)
                        Edge.m_fCost = static_cast<gCNavZone_PS *>(arrLinks[i].m_Zone.GetPropertySet())
                                           ->GetCosts(arrLinks[i].m_vecPoint, arrLinks[j].m_vecPoint);
                    else
                        continue;
                    // Reached only for a link on the same path or in the same zone; other pairs
                    // leave through the continue. As both tests are symmetric, each edge has its
                    // counterpart in the other link's list.
                    arrEdges.Add(Edge);
                }
            }
            // AddArea() scans the link list, so the links must be complete by now. For the cross
            // the entries are AB, BC, BD at 0 to 2 and A, B, C, D at 3 to 6.
            bTObjArray<gSNavProxyIndexList> & arrAreas = m_Map.AccessAreaIndexList();
            arrAreas.RemoveAll();
            for (gCNavPath_PS * pPath : m_arrPaths)
                AddArea(pPath, TSTrue);
            for (gCNavZone_PS * pZone : m_arrZones)
                AddArea(pZone, TSFalse);
            m_Map.FillIDMap();
        }

        gCNavigation_PS & Navigation()
        {
            // Made on first use and then kept, so repeated calls in one test return the same set,
            // with the lists and the goto status left by the build before. A test that counts
            // entries again has to clear them itself.
            if (!m_pNavigation)
            {
                m_pNavigation = new gCNavigation_PS;
                m_pNavigation->PostInitializeProperties();
            }
            return *m_pNavigation;
        }

        // The set must sit on an entity, as GetEntity() is used without a test. That holds for the
        // zones and paths made by AddZone() and Join(), but not for the set from Navigation(),
        // which is made without one.
        static bCPropertyID const & IDOf(eCEntityPropertySet & a_Set) { return a_Set.GetEntity()->GetID(); }

        static gCNavigationMapTypes::gSNavArea AreaOf(eCEntityPropertySet & a_Set, TSBool a_bIsPath)
        {
            gCNavigationMapTypes::gSNavArea Area;
            Area.m_Area.SetPropertySetComfort(&a_Set);
            Area.m_bIsPath = a_bIsPath;
            return Area;
        }

        // Hands the entity over to the world, which destroys it together with the zones and paths;
        // the caller must not delete it.
        void                  Keep(eCDynamicEntity * a_pEntity) { m_arrEntities.push_back(a_pEntity); }
        gCNavigationMap &     Map() { return m_Map; }
        CWaySearchNavigator & Navigator() { return m_Navigator; }

    private:
        // Both ends are stored as proxies to sets that already exist, so the zones have to be
        // added before the path that joins them.
        void AddLink(bCVector const & a_vecPoint, gCNavZone_PS & a_Zone, gCNavPath_PS & a_Path)
        {
            gSNavZonePathLink & Link = m_Map.AccessLinkList().AddNew();
            Link.m_vecPoint          = a_vecPoint;
            Link.m_Zone.SetPropertySetComfort(&a_Zone);
            Link.m_Path.SetPropertySetComfort(&a_Path);
        }

        void AddArea(eCEntityPropertySet * a_pSet, TSBool a_bIsPath)
        {
            gSNavProxyIndexList & Entry = m_Map.AccessAreaIndexList().AddNew();
            Entry.m_Area.SetPropertySetComfort(a_pSet);
            Entry.m_bIsPath                                = a_bIsPath;
            bTObjArray<gSNavZonePathLink> const & arrLinks = m_Map.GetLinkList();
            // Matches by the set's address and stores link indices in rising order. In the cross,
            // B gets links 1, 2 and 4, D gets only 5, and the path AB gets 0 and 1. The number of
            // entries matters, since the search starts from the side with fewer.
            for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
                if ((a_bIsPath ? arrLinks[i].m_Path : arrLinks[i].m_Zone).GetPropertySet() == a_pSet)
                    Entry.m_arrLinks.Add(i);
        }

        // Declared first so that it is constructed before the map and destroyed after it. Moving
        // it down would build the map before the game has started.
        CGameSandbox                   m_Game;
        TSBool                         m_bStarted;
        gCNavigationMap                m_Map;
        CWaySearchNavigator            m_Navigator;
        gCNavigation_PS *              m_pNavigation = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
        // These two lists only point at sets owned by the entities above. They keep the order of
        // creation, from which Finish() derives the order of the areas.
        std::vector<gCNavZone_PS *>    m_arrZones;
        std::vector<gCNavPath_PS *>    m_arrPaths;
    };

    // Four zones: A west of B, C east of B behind a path with a door, D north
    // of B.
    struct SWaySearchCross
    {
        // The members are initialised in the order they are declared below, whatever the order of
        // this list. The zones must therefore stay declared before the paths, whose Join() calls
        // use them. A zone's position is its low corner: A spans 0 to 1000 and AB starts on its
        // east edge at x = 1000.
        explicit SWaySearchCross(CWaySearchWorld & a_World)
            : A(a_World.AddZone(0, 0, 1000)), B(a_World.AddZone(3000, 0, 1000)), C(a_World.AddZone(6000, 0, 1000)),
              D(a_World.AddZone(3000, 3000, 1000)),
              AB(a_World.Join(A, B, {bCVector(1000, 0, 500), bCVector(3000, 0, 500)})),
              BC(a_World.Join(
                  B, C,
                  {bCVector(4000, 0, 500), bCVector(4500, 0, 500), bCVector(5500, 0, 500), bCVector(6000, 0, 500)})),
              BD(a_World.Join(B, D, {bCVector(3500, 0, 1000), bCVector(3500, 0, 3000)}))
        {
            a_World.Finish();
        }
        gCNavZone_PS & A;
        gCNavZone_PS & B;
        gCNavZone_PS & C;
        gCNavZone_PS & D;
        gCNavPath_PS & AB;
        gCNavPath_PS & BC;
        gCNavPath_PS & BD;
    };

    // A clock whose every reading lies five seconds after the last one.
    TSU64 WaySearchHastyCounter(void * a_pContext)
    {
        // The context is the test's own counter variable, so it has to stay alive for as long as
        // this function is installed as the time source.
        TSU64 & u64Now = *static_cast<TSU64 *>(a_pContext);
        // Advances before returning, so that even two readings in a row differ by the full five
        // seconds and no real waiting is needed. From 0 the first reading is 5000000000, the
        // second 10000000000.
        u64Now += 5000000000ull;
        return u64Now;
    }
} // namespace

TEST(NavigationWaySearch, AForwardBuildListsEachPointWithTheAreaEnteredThereAndTheGoalLast)
{
    CWaySearchWorld   World;
    SWaySearchCross   Cross(World);
    gCNavigation_PS & Nav = World.Navigation();
    // This is the goto target that exists before the build. It already lies at the goal, so the
    // destination list should grow by the four link points only and hold 4 + 1 = 5 motions, not 6.
    Nav.AccessDestination().Add(bCMotion(bCVector(3500, 0, 3500), bCQuaternion(0, 0, 0, 1)));
    // The two flags before the name tell whether start and goal are paths; the last one tells
    // whether the player is the target. A and D list one link each, and this tie makes the search
    // run forward.
    ASSERT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, World.IDOf(Cross.A), World.IDOf(Cross.D),
                                                        bCVector(500, 0, 500), bCVector(3500, 0, 3500), TSFalse,
                                                        TSFalse, "Goal", TSFalse),
              bEResult_Ok);
    // A, across B to the path north, into D: four link points, then the goal.
    std::vector<bCVector> const arrPoints = {bCVector(1000, 0, 500), bCVector(3000, 0, 500), bCVector(3500, 0, 1000),
                                             bCVector(3500, 0, 3000), bCVector(3500, 0, 3500)};
    // The goal adds no new area, so D appears twice: once for the link where it is entered and
    // once for the goal inside it.
    std::vector<eCEntityPropertySet *> const arrAreas = {&Cross.AB, &Cross.B, &Cross.BD, &Cross.D, &Cross.D};
    // An entry names the path walked to reach its point, not the one that begins there. The leg to
    // (1000, 500) crosses zone A and has none; the leg to (3000, 500) runs along AB.
    std::vector<gCNavPath_PS *> const        arrPaths = {nullptr, &Cross.AB, nullptr, &Cross.BD, nullptr};
    // The three lists run in parallel and are read by index below, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(Nav.GetCurrentDestination().GetCount(), 5);
    ASSERT_EQ(Nav.GetCurrentDestinationID().GetCount(), 5);
    ASSERT_EQ(Nav.GetCurrentNavPath().GetCount(), 5);
    for (TSI32 i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Nav.GetCurrentDestination()[i], arrPoints[i]) << i;
        EXPECT_EQ(Nav.GetCurrentDestinationID()[i], World.IDOf(*arrAreas[i])) << i;
        EXPECT_EQ(Nav.GetCurrentNavPath()[i], arrPaths[i]) << i;
    }
    // The way points stand in front of the goto target that was there.
    ASSERT_EQ(Nav.GetDestination().GetCount(), 5);
    for (TSI32 i = 0; i < 5; ++i)
        EXPECT_EQ(Nav.GetDestination()[i].GetPosition(), arrPoints[i]) << i;
    EXPECT_EQ(Nav.GetDestination()[0].GetRotation(), bCQuaternion(0, 0, 0, 1));
    // The build leaves nothing behind in the map's shared buffer, so a later search does not start
    // with old steps.
    EXPECT_EQ(World.Map().AccessWayBuffer().GetCount(), 0);
}

TEST(NavigationWaySearch, ABackwardSearchStillCopiesTheStepsFromStartToGoal)
{
    CWaySearchWorld World;
    SWaySearchCross Cross(World);
    // B lists three links, D one: the search runs from D.
    bTObjArray<gCNavigationMapTypes::gSWayAreaElement> arrWay;
    // Starts out true, so the check after the search shows that the search itself resets the flag.
    TSBool                                             bTimedOut  = TSTrue;
    TSBool const                                       bNoLimited = TSFalse;
    ASSERT_EQ(World.Navigator().FindWay(bCVector(3200, 0, 200), bCVector(3500, 0, 3500), World.AreaOf(Cross.B, TSFalse),
                                        World.AreaOf(Cross.D, TSFalse), arrWay, bTimedOut, bNoLimited, TSFalse),
              bEResult_Ok);
    EXPECT_FALSE(bTimedOut);
    // FindWay() returns the link points only. The goal at (3500, 3500) is not among them; it is
    // the build operations that append it.
    ASSERT_EQ(arrWay.GetCount(), 2);
    // Reading from the B side first proves that the steps found from D were turned round. The area
    // is turned too: at this point BD is entered, which a walk from D would be leaving.
    EXPECT_EQ(arrWay[0].m_vecPoint, bCVector(3500, 0, 1000));
    EXPECT_EQ(arrWay[0].m_Area.GetPropertySet(), &Cross.BD);
    EXPECT_TRUE(arrWay[0].m_bIsPath);
    EXPECT_EQ(arrWay[1].m_vecPoint, bCVector(3500, 0, 3000));
    EXPECT_EQ(arrWay[1].m_Area.GetPropertySet(), &Cross.D);
    EXPECT_FALSE(arrWay[1].m_bIsPath);

    // One component for both: success with no step; the simple build leaves
    // the goal alone.
    EXPECT_EQ(World.Navigator().FindWay(bCVector(3200, 0, 200), bCVector(3300, 0, 300), World.AreaOf(Cross.B, TSFalse),
                                        World.AreaOf(Cross.B, TSFalse), arrWay, bTimedOut, bNoLimited, TSFalse),
              bEResult_Ok);
    // The array still held the two steps of the search before, so a count of 0 also shows that a
    // search empties it first.
    EXPECT_EQ(arrWay.GetCount(), 0);
    gCNavigation_PS & Nav = World.Navigation();
    EXPECT_EQ(World.Navigator().FindAndBuildWaySimple(&Nav, World.IDOf(Cross.B), bCVector(3200, 0, 200),
                                                      bCVector(3300, 0, 300), TSFalse, "Goal"),
              bEResult_Ok);
    // The goal is the single entry, since no link has to be passed inside one zone. Its path is
    // null because the leg crosses a zone.
    ASSERT_EQ(Nav.GetCurrentDestination().GetCount(), 1);
    EXPECT_EQ(Nav.GetCurrentDestination()[0], bCVector(3300, 0, 300));
    EXPECT_EQ(Nav.GetCurrentNavPath()[0], nullptr);

    // An area the map does not list, or one that resolves to nothing.
    gCNavZone_PS & Stray = World.AddZone(9000, 9000, 100);
    // Stray was added after Finish(), so it is a valid zone with an entity but without an area
    // entry. The result is bEResult_False, the same as for a way that can't be found.
    EXPECT_EQ(World.Navigator().FindWay(bCVector(3200, 0, 200), bCVector(9050, 0, 9050), World.AreaOf(Cross.B, TSFalse),
                                        World.AreaOf(Stray, TSFalse), arrWay, bTimedOut, bNoLimited, TSFalse),
              bEResult_False);
    EXPECT_EQ(World.Navigator().FindWay(bCVector(3200, 0, 200), bCVector(9050, 0, 9050), World.AreaOf(Cross.B, TSFalse),
                                        gCNavigationMapTypes::gSNavArea(), arrWay, bTimedOut, bNoLimited, TSFalse),
              bEResult_False);
}

TEST(NavigationWaySearch, AClosedDoorBarsTheGoalPathOnlyBeyondTheDoor)
{
    CWaySearchWorld         World;
    SWaySearchCross         Cross(World);
    eCDynamicEntity * const pDoor = new eCDynamicEntity;
    pDoor->Create();
    World.Keep(pDoor);
    // The door stands at x = 5000, halfway along BC, which runs from its link in B at 4000 to its
    // link in C at 6000.
    Cross.BC.SetDoorEntity(pDoor, bCVector(5000, 0, 500));
    Cross.BC.SetOpenStatus(TSFalse);
    struct Case
    {
        char const * pcWhat;
        TSF32        fGoalX;
        bEResult     enuResult;
        TSI32        iStatus;
    };
    // Coming from A, the path is entered at x = 4000. The goal at 4700 lies before the door and
    // can be reached; 5700 lies behind it. C has no other path, so there is no way round to the
    // far end.
    Case const arrCases[] = {
        {"goal before the door", 4700, bEResult_Ok, 0},
        {"goal behind the door", 5700, bEResult_False, 10},
    };
    for (Case const & Row : arrCases)
    {
        gCNavigation_PS & Nav = World.Navigation();
        // Both rows work on the same property set. Without clearing, the four entries of the first
        // row would still be there when the second one starts.
        Nav.AccessCurrentDestination().RemoveAll();
        Nav.AccessCurrentDestinationID().RemoveAll();
        Nav.AccessCurrentNavPath().RemoveAll();
        // Reset so that the status read below comes from this row's build and not from an earlier
        // one.
        Nav.SetGotoStatus(gEGotoStatus_GotoIdle);
        EXPECT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, World.IDOf(Cross.A), World.IDOf(Cross.BC),
                                                            bCVector(500, 0, 500), bCVector(Row.fGoalX, 0, 500),
                                                            TSFalse, TSTrue, "Goal", TSFalse),
                  Row.enuResult)
            << Row.pcWhat;
        EXPECT_EQ(Nav.GetGotoStatus(), Row.iStatus) << Row.pcWhat;
        // Four entries are the links at x = 1000, 3000 and 4000 and then the goal on the path. A
        // refused way must leave the list empty, without a partial way.
        EXPECT_EQ(Nav.GetCurrentDestination().GetCount(), Row.enuResult == bEResult_Ok ? 4 : 0) << Row.pcWhat;
    }

    // In one area: the leg across the door clears the lists with status 10.
    gCNavigation_PS & Nav = World.Navigation();
    Nav.AccessCurrentDestination().RemoveAll();
    Nav.AccessCurrentDestinationID().RemoveAll();
    Nav.AccessCurrentNavPath().RemoveAll();
    // No link is passed here, so the door has to be noticed on the straight leg itself: from 4200
    // to 5800 it crosses 5000. The second call, from 4200 to 4800, stays on the near side and
    // succeeds although the door is still closed.
    EXPECT_EQ(World.Navigator().FindAndBuildWaySimple(&Nav, World.IDOf(Cross.BC), bCVector(4200, 0, 500),
                                                      bCVector(5800, 0, 500), TSTrue, "Goal"),
              bEResult_False);
    EXPECT_EQ(Nav.GetGotoStatus(), 10);
    EXPECT_EQ(Nav.GetCurrentDestination().GetCount(), 0);
    EXPECT_EQ(Nav.GetCurrentNavPath().GetCount(), 0);
    EXPECT_EQ(World.Navigator().FindAndBuildWaySimple(&Nav, World.IDOf(Cross.BC), bCVector(4200, 0, 500),
                                                      bCVector(4800, 0, 500), TSTrue, "Goal"),
              bEResult_Ok);
    ASSERT_EQ(Nav.GetCurrentNavPath().GetCount(), 1);
    // Within a path the goal's entry names that path, whereas the same simple build inside a zone
    // gives null.
    EXPECT_EQ(Nav.GetCurrentNavPath()[0], &Cross.BC);
}

TEST(NavigationWaySearch, MissingAreasNetsAndBarredGoalPathsGetTheirStatusWithoutASearch)
{
    CWaySearchWorld World;
    SWaySearchCross Cross(World);
    bCPropertyID    Unknown;
    // A fresh random id that belongs to none of the entities, so looking it up finds nothing.
    Unknown.CreateRandom();
    struct Case
    {
        char const * pcWhat;
        TSU32        u32StartNet, u32GoalNet;
        bCPropertyID StartID, GoalID;
        TSBool       bGoalIsPath;
        TSBool       bOnlyPlayer;
        TSI32        iStatus;
    };
    // Status 14 covers goals and starts that can't be used as given: unknown ids, a path passed as
    // a zone, and a path reserved for the player. The net rows use valid ids, so that only the
    // indices decide: 7 for the start, 8 for the goal, 9 when both are set but differ.
    Case const arrCases[] = {
        {"no start entity", 1, 1, Unknown, World.IDOf(Cross.D), TSFalse, TSFalse, 14},
        {"no goal entity", 1, 1, World.IDOf(Cross.A), Unknown, TSFalse, TSFalse, 14},
        {"a goal zone that is a path", 1, 1, World.IDOf(Cross.A), World.IDOf(Cross.BD), TSFalse, TSFalse, 14},
        {"a goal path for the player only", 1, 1, World.IDOf(Cross.A), World.IDOf(Cross.BD), TSTrue, TSTrue, 14},
        {"start net 0", 0, 1, World.IDOf(Cross.A), World.IDOf(Cross.D), TSFalse, TSFalse, 7},
        {"goal net 0", 1, 0, World.IDOf(Cross.A), World.IDOf(Cross.D), TSFalse, TSFalse, 8},
        {"two nets", 1, 2, World.IDOf(Cross.A), World.IDOf(Cross.D), TSFalse, TSFalse, 9},
    };
    for (Case const & Row : arrCases)
    {
        // The three settings are written for each row, so a row does not depend on what the one
        // before it left in the shared zones and the path.
        Cross.A.SetNetIndex(Row.u32StartNet);
        Cross.D.SetNetIndex(Row.u32GoalNet);
        Cross.BD.SetOnlyPlayerAsTarget(Row.bOnlyPlayer);
        gCNavigation_PS & Nav = World.Navigation();
        // Several rows in succession expect 14; without the reset, a build that set no status at
        // all would pass on the value left by its predecessor.
        Nav.SetGotoStatus(gEGotoStatus_GotoIdle);
        EXPECT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, Row.StartID, Row.GoalID, bCVector(500, 0, 500),
                                                            bCVector(3500, 0, 3500), TSFalse, Row.bGoalIsPath, "Goal",
                                                            TSFalse),
                  bEResult_False)
            << Row.pcWhat;
        EXPECT_EQ(Nav.GetGotoStatus(), Row.iStatus) << Row.pcWhat;
        EXPECT_EQ(Nav.GetCurrentDestination().GetCount(), 0) << Row.pcWhat;
    }

    // The path for the player only is passed on the way when the player is
    // the target, not otherwise: no way, status 10.
    Cross.A.SetNetIndex(1);
    // The last row left D in net 2, which would end the build with status 9 before the rule for
    // the player is tried.
    Cross.D.SetNetIndex(1);
    Cross.BD.SetOnlyPlayerAsTarget(TSTrue);
    gCNavigation_PS & Nav = World.Navigation();
    // D's only link belongs to BD, so barring that path leaves no way at all. The next call
    // differs in its last flag alone, which shows that the flag is what opens the path.
    EXPECT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, World.IDOf(Cross.A), World.IDOf(Cross.D),
                                                        bCVector(500, 0, 500), bCVector(3500, 0, 3500), TSFalse,
                                                        TSFalse, "Goal", TSFalse),
              bEResult_False);
    EXPECT_EQ(Nav.GetGotoStatus(), 10);
    EXPECT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, World.IDOf(Cross.A), World.IDOf(Cross.D),
                                                        bCVector(500, 0, 500), bCVector(3500, 0, 3500), TSFalse,
                                                        TSFalse, "Goal", TSTrue),
              bEResult_Ok);
    EXPECT_EQ(Nav.GetCurrentDestination().GetCount(), 5);
}

TEST(NavigationWaySearch, OfTwoWaysReachingOneLinkAtEqualCostTheOpenOneStays)
{
    // S has two mirrored paths to Z (north and south of the axis z = 500);
    // from Z's east side a path loops back to G, which lies west of S, so
    // that the south way is expanded before the north way goes on and
    // reaches Z's east link at exactly the north way's cost.
    CWaySearchWorld World;
    // The links at z = 800 and z = 200 both lie 300 off the axis, and the start, Z's east link and
    // the goal all have z = 500. The two ways are therefore equally long leg by leg: about 583
    // from the start to either link, 4000 along the path and about 1044 across Z.
    gCNavZone_PS &  S = World.AddZone(0, 0, 1000);
    gCNavZone_PS &  Z = World.AddZone(5000, 0, 1000);
    gCNavZone_PS &  G = World.AddZone(-3000, 0, 1000);
    gCNavZone_PS &  E = World.AddZone(-3000, -3000, 1000);
    // Joined first, so the north path's links get the indices 0 and 1 and stand before the south
    // path's in S's area list and in the edge lists. Swapping the two Join() calls would swap
    // which way is opened first.
    World.Join(S, Z, {bCVector(1000, 0, 800), bCVector(5000, 0, 800)});
    World.Join(S, Z, {bCVector(1000, 0, 200), bCVector(5000, 0, 200)});
    World.Join(Z, G,
               {bCVector(6000, 0, 500), bCVector(6500, 0, 5000), bCVector(-2500, 0, 5000), bCVector(-2500, 0, 1000)});
    // A second link in G, so that the search runs forward.
    World.Join(G, E, {bCVector(-2500, 0, 0), bCVector(-2500, 0, -2000)});
    World.Finish();
    bTObjArray<gCNavigationMapTypes::gSWayAreaElement> arrWay;
    TSBool                                             bTimedOut  = TSFalse;
    TSBool const                                       bNoLimited = TSFalse;
    // S and G list two links each, and a tie runs forward. Without the path to E, G would have one
    // link against S's two and the search would start from G, where the tie arises in another
    // place.
    ASSERT_EQ(World.Navigator().FindWay(bCVector(500, 0, 500), bCVector(-2500, 0, 500), World.AreaOf(S, TSFalse),
                                        World.AreaOf(G, TSFalse), arrWay, bTimedOut, bNoLimited, TSFalse),
              bEResult_Ok);
    // Four steps for either way, so the count can't tell them apart; only the first two points
    // show which one was kept.
    ASSERT_EQ(arrWay.GetCount(), 4);
    EXPECT_EQ(arrWay[0].m_vecPoint, bCVector(1000, 0, 800)) << "the north way, open first, kept its place";
    EXPECT_EQ(arrWay[1].m_vecPoint, bCVector(5000, 0, 800));
    EXPECT_EQ(arrWay[2].m_vecPoint, bCVector(6000, 0, 500));
    EXPECT_EQ(arrWay[3].m_vecPoint, bCVector(-2500, 0, 1000));
    EXPECT_EQ(arrWay[3].m_Area.GetPropertySet(), &G);
}

TEST(NavigationWaySearch, TheTimeGuardEndsALongSearchAtTheThousandthStepWithStatus15)
{
    // A chain of 600 zones joined west to east: its one way takes some 1200
    // steps.
    CWaySearchWorld             World;
    std::vector<gCNavZone_PS *> arrZones;
    // Zones are 1000 wide and start every 2000, which leaves a gap of 1000 that each path bridges.
    // The largest coordinate, about 1.2 million, is still exact in a 32-bit float, so the points
    // can be compared without rounding.
    for (TSI32 i = 0; i < 600; ++i)
        arrZones.push_back(&World.AddZone(i * 2000.0f, 0, 1000));
    for (TSI32 i = 0; i + 1 < 600; ++i)
        World.Join(*arrZones[i], *arrZones[i + 1],
                   {bCVector(i * 2000.0f + 1000, 0, 500), bCVector((i + 1) * 2000.0f, 0, 500)});
    World.Finish();
    bCVector const    vecGoal(599 * 2000.0f + 500, 0, 500);
    gCNavigation_PS & Nav = World.Navigation();
    // The first run uses the normal clock and must succeed. It proves that the chain is connected,
    // so the failure of the second run can only come from the clock.
    ASSERT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, World.IDOf(*arrZones[0]), World.IDOf(*arrZones[599]),
                                                        bCVector(500, 0, 500), vecGoal, TSFalse, TSFalse, "Goal",
                                                        TSFalse),
              bEResult_Ok);
    // 599 paths with two link points each make 1198, and the goal is the last entry.
    EXPECT_EQ(Nav.GetCurrentDestination().GetCount(), 2 * 599 + 1);

    TSU64              u64Now   = 0;
    // The previous source is kept and put back below. The counter holds the address of u64Now, so
    // it must not stay installed after this test returns.
    bSTimeSource const Previous = bCTimer::SetTimeSource({&WaySearchHastyCounter, &u64Now});
    Nav.AccessCurrentDestination().RemoveAll();
    Nav.AccessCurrentDestinationID().RemoveAll();
    Nav.AccessCurrentNavPath().RemoveAll();
    // The first build also put its way points here. They are dropped so that the count of 0 at the
    // end shows that the broken-off search added nothing.
    Nav.AccessDestination().RemoveAll();
    // EXPECT rather than ASSERT: a failing ASSERT would return at once and leave the hasty clock
    // installed for the tests that follow.
    EXPECT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, World.IDOf(*arrZones[0]), World.IDOf(*arrZones[599]),
                                                        bCVector(500, 0, 500), vecGoal, TSFalse, TSFalse, "Goal",
                                                        TSFalse),
              bEResult_False);
    bCTimer::SetTimeSource(Previous);
    // The way takes about 1200 steps, so the search reaches the thousandth, where the guard acts.
    // Status 15 sets this apart from 10, which stands for a way that does not exist.
    EXPECT_EQ(Nav.GetGotoStatus(), 15);
    EXPECT_EQ(Nav.GetCurrentDestination().GetCount(), 0);
    EXPECT_EQ(Nav.GetDestination().GetCount(), 0);
}

TEST(NavigationWaySearch, CompiledIndicesThatNameNoLinkArePassedOver)
{
    CWaySearchWorld World;
    SWaySearchCross Cross(World);
    // A's area list and the first link's edges gain entries beyond the link
    // list; the search finds the same way as before.
    TSI32 const iA = World.Map().GetNavAreaListIndex(World.IDOf(Cross.A));
    // The index is used to access the area list right below, so a negative one has to end the test
    // here.
    ASSERT_GE(iA, 0);
    // The list has six links, 0 to 5, so 99 lies past the end and -3 before the start. One stands
    // in front of the valid entry and one behind it, so the search has to skip an entry and go on
    // rather than stop at the first bad one.
    World.Map().AccessAreaIndexList()[iA].m_arrLinks.InsertAt(0, 99);
    World.Map().AccessAreaIndexList()[iA].m_arrLinks.Add(-3);
    gSNavCellEntry Stray;
    Stray.m_iTarget = 1000;
    // Link 0 is A's end of AB and link 1 is B's end, and both lie on the only way to D. The bad
    // edges are therefore in lists the search has to read, one in front of the good edges and one
    // after them.
    World.Map().AccessLinkAdjacencyLists()[0].InsertAt(0, Stray);
    Stray.m_iTarget = -1;
    World.Map().AccessLinkAdjacencyLists()[1].Add(Stray);
    gCNavigation_PS & Nav = World.Navigation();
    ASSERT_EQ(World.Navigator().FindAndBuildWayAdvanced(&Nav, World.IDOf(Cross.A), World.IDOf(Cross.D),
                                                        bCVector(500, 0, 500), bCVector(3500, 0, 3500), TSFalse,
                                                        TSFalse, "Goal", TSFalse),
              bEResult_Ok);
    // Four link points and the goal, the same count as with the clean graph.
    EXPECT_EQ(Nav.GetCurrentDestination().GetCount(), 5);
}

TEST(NavigationWaySearch, TheCompiledGraphOfTwoZonesAndAPathGivesTheWayAlongThePath)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    std::vector<eCDynamicEntity *> arrEntities;
    gCNavigationMap                Map;
    gCNavigationMapTester          Tester(Map);
    gCNavigationMapCompiler        Compiler(Map);
    // The compiler works with this tester, so it is set before the scene is compiled.
    Compiler.SetNavigationTester(&Tester);
    gCNavZone_PS & West = g_NavMapAddZone(Map, arrEntities, 0, 0, 1000);
    gCNavZone_PS & East = g_NavMapAddZone(Map, arrEntities, 30000, 0, 1000);
    // Here the path ends lie inside the zones, at x = 500 and 30500, not on their edges as in the
    // hand-built worlds. The compiler decides where the links go, so the checks below read the
    // points from the link list.
    gCNavPath_PS & Path =
        g_NavMapAddPath(Map, arrEntities, {bCVector(500, 0, 500), bCVector(30500, 0, 500)}, 50.0f, &West, &East);
    ASSERT_EQ(Compiler.CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    // One path between two zones gives one link at each end. Both are read by index below.
    ASSERT_EQ(Map.GetLinkList().GetCount(), 2);
    {
        // The inner block ends the navigator and the property set before the map is invalidated
        // and the entities are destroyed.
        CWaySearchNavigator Navigator(Map);
        gCNavigation_PS *   pNav = new gCNavigation_PS;
        pNav->PostInitializeProperties();
        EXPECT_EQ(Navigator.FindAndBuildWayAdvanced(pNav, West.GetEntity()->GetID(), East.GetEntity()->GetID(),
                                                    bCVector(200, 0, 200), bCVector(30200, 0, 200), TSFalse, TSFalse,
                                                    "Goal", TSFalse),
                  bEResult_Ok);
        ASSERT_EQ(pNav->GetCurrentDestination().GetCount(), 3);
        // The first point is the link in the west zone, so this also checks that the compiler
        // lists the links from the path's first zone to its second.
        EXPECT_EQ(pNav->GetCurrentDestination()[0], Map.GetLinkList()[0].m_vecPoint);
        EXPECT_EQ(pNav->GetCurrentDestination()[1], Map.GetLinkList()[1].m_vecPoint);
        EXPECT_EQ(pNav->GetCurrentDestination()[2], bCVector(30200, 0, 200));
        EXPECT_EQ(pNav->GetCurrentDestinationID()[0], Path.GetEntity()->GetID());
        EXPECT_EQ(pNav->GetCurrentDestinationID()[1], East.GetEntity()->GetID());
        // The second leg is the one along the path; the third crosses the east zone to the goal
        // and names none.
        EXPECT_EQ(pNav->GetCurrentNavPath()[1], &Path);
        EXPECT_EQ(pNav->GetCurrentNavPath()[2], nullptr);
        delete pNav;
    }
    // The same order as in the destructor of CWaySearchWorld: the map lets go of the zones and the
    // path before their entities are destroyed.
    Map.Invalidate();
    g_NavMapDestroy(arrEntities);
}
