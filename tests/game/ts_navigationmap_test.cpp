// The navigation map's compiled part: a map after Invalidate, the quad grid,
// the link graph and the nets the compiler builds from zones and paths on
// entities, the border cells of the zone look-up and the intersection points
// at a path's ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "platform/heap/ts_heap.h"
#include "ts_gametesting.h"
#include "ts_navmapentities.h"
#include "ts_navtesting.h"

namespace
{
    // Opens the compiler's steps.
    class CNavMapCompiler : public gCNavigationMapCompiler
    {
    public:
        using gCNavigationMapCompiler::gCNavigationMapCompiler;
        using gCNavigationMapCompiler::RecompileStaticNavigationScene;
    };

    // Zones and paths on entities, registered with one map, and a compiler
    // with its tester over that map.
    class CNavMapWorld
    {
    public:
        // m_Game is declared first, so Start has already run inside the initialiser of m_bStarted
        // when the map, the tester and the compiler are constructed. The initialiser list depends
        // on that declaration order and can't change it.
        CNavMapWorld() : m_bStarted(m_Game.Start() == bEResult_Ok), m_Tester(m_Map), m_Compiler(m_Map)
        {
            // An expectation cannot stop a constructor's caller, so a failed start is reported
            // here and the test body still runs on.
            EXPECT_TRUE(m_bStarted);
            // A forced compilation returns bEResult_False without a tester, so every test that
            // uses this world gets one before its first compilation.
            m_Compiler.SetNavigationTester(&m_Tester);
        }
        // The members still exist while this body runs. The map is invalidated first, so that it
        // lets go of the registered zones and paths before their entities are destroyed.
        ~CNavMapWorld()
        {
            m_Map.Invalidate();
            g_NavMapDestroy(m_arrEntities);
        }

        // A square zone of the given corner and side.
        gCNavZone_PS & AddZone(TSF32 a_fX, TSF32 a_fZ, TSF32 a_fSide)
        {
            // The new entity joins m_arrEntities, which the destructor destroys. The order of the
            // calls matters to the tests: the map's lists and area indices follow the order of
            // registration.
            return g_NavMapAddZone(m_Map, m_arrEntities, a_fX, a_fZ, a_fSide);
        }

        // A path of the points (radius 50 each) whose ends name the zones.
        gCNavPath_PS & AddPath(std::vector<bCVector> const & a_arrPoints, gCNavZone_PS * a_pZoneA,
                               gCNavZone_PS * a_pZoneB)
        {
            // Either zone may be null, which leaves that end without a named zone. The radius of
            // 50 is what later tests rely on when they place ends near a border or check the
            // margins.
            return g_NavMapAddPath(m_Map, m_arrEntities, a_arrPoints, 50.0f, a_pZoneA, a_pZoneB);
        }

        // A circle of one centre whose zone proxies name the entity given.
        gCCollisionCircle_PS & AddCircle(bCVector const & a_vecCentre, eCEntity * a_pZone)
        {
            // The raw pointer is attached to an entity that the world keeps, so the returned
            // reference stays valid until the world is destroyed. Offsets and radii are parallel
            // arrays and must have the same length.
            gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
            pCircle->PostInitializeProperties();
            pCircle->AccessOffset() = g_NavList<bCVector>({a_vecCentre});
            pCircle->AccessRadius() = g_NavList<TSF32>({20.0f});
            m_arrEntities.push_back(g_NavMapAttach(pCircle));
            // One proxy is added even when a_pZone is null; the entity may also be that of a path.
            // Both cases occur below, so callers must not take the argument for a zone.
            pCircle->AccessZoneEntityProxies().AddNew().SetEntity(a_pZone);
            // Registration comes last, when the centre, the radius and the entity are in place.
            // The map's circle list keeps this order, which is how a test can pick a circle by
            // index.
            m_Map.RegisterCollisionCirclePS(pCircle);
            return *pCircle;
        }

        // Takes over an entity made outside the Add methods, so that the destructor destroys it
        // with the others. An entity must be handed over once only.
        void              Keep(eCDynamicEntity * a_pEntity) { m_arrEntities.push_back(a_pEntity); }
        gCNavigationMap & Map() { return m_Map; }
        CNavMapCompiler & Compiler() { return m_Compiler; }

    private:
        // The application first: entities register their identifiers with
        // its scene admin.
        CGameSandbox                   m_Game;
        // Must stay between m_Game and m_Map: its initialiser starts the application, and members
        // are initialised in the order of their declaration.
        TSBool                         m_bStarted;
        gCNavigationMap                m_Map;
        gCNavigationMapTester          m_Tester;
        CNavMapCompiler                m_Compiler;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };

    // Two answers come back: the identifier, invalid when no area holds the point, and the result
    // code. The code tells an uncompiled map (bEResult_False) from a compiled one that simply
    // found nothing (bEResult_Ok).
    bCPropertyID NavMapFound(gCNavigationMap & a_Map, bCVector const & a_vecPoint, bEResult & a_enuResult)
    {
        bCPropertyID Found;
        bool         bIsPath = true;
        a_enuResult          = a_Map.GetZone(a_vecPoint, Found, bIsPath, false, false, -1.0f);
        return Found;
    }
} // namespace

TEST(NavigationMap, AfterInvalidateTheMapHasItsSettingsAndNoZoneIsFound)
{
    gCNavigationMap Map;
    // Six different values other than 0, so that the zeros read after Invalidate can only come
    // from the reset.
    Map.SetBounds(1, 2, 3, 4, 5, 6);
    Map.SetRunningWithCompiledData(TSTrue);
    Map.Invalidate();
    EXPECT_EQ(std::string(Map.GetOutOfNavAreaID().GetText().GetText()), "{16d3d9a3-0713-49d7-b566-13feb4785801}");
    EXPECT_EQ(Map.GetBackTrailLimit(), 5u);
    EXPECT_FALSE(Map.IsRunningWithCompiledData());
    EXPECT_EQ(Map.GetMinX(), 0.0f);
    EXPECT_EQ(Map.GetCellSizeZ(), 0.0f);
    // The small table of a map that holds nothing. A compilation enlarges it to 997 buckets, even
    // for an empty world, as the compiler's first test shows.
    EXPECT_EQ(Map.GetIDMapBucketCount(), 43u);
    // Starts with the opposite of the expected value, which proves that the look-up writes its
    // result. The other look-up tests set their result variables in the same way.
    bEResult enuResult = bEResult_Ok;
    EXPECT_FALSE(NavMapFound(Map, bCVector(0, 0, 0), enuResult).IsValid());
    EXPECT_EQ(enuResult, bEResult_False);
}

TEST(NavigationMapDeathTest, AMapThatFindsNoMemoryIsAFatalErrorNamingItsCaller)
{
    // Made with new, the map is an ordinary one.
    gCNavigationMap * const pMap = new ("gCNavigationMap", "Map", __FILE__, __LINE__) gCNavigationMap;
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->GetBackTrailLimit(), 5u);
    delete pMap;
    // The memory admin is created before the child process installs its failure hook; once the
    // hook is in place, an instance made on first use would meet the same failure.
    bCMemoryAdmin::GetInstance();
    // The statement runs in a child process, so the failing hook can't reach later tests. The exit
    // code tells the outcomes apart: 100 is the fatal error, 3 a null block handed back without
    // one, and 0 an allocation that succeeded. The file and line in the pattern are the arguments
    // given to new.
    EXPECT_EXIT(
        {
            bCErrorAdmin::GetInstance();
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            gCNavigationMap * const pLost = new ("gCNavigationMap", "Map", "nav.cpp", 12) gCNavigationMap;
            // Never reached: no constructor runs on a null block.
            std::exit(pLost ? 0 : 3);
        },
        testing::ExitedWithCode(100),
        "Module: Constructor: Map \\(gCNavigationMap\\) -> couldn.t allocate the specified object using new "
        "operator\\. File: nav\\.cpp - #Line: 12 --> \\(Critical memory error\\)\n.*");
}

// Runs the same failure for each of the three worker classes. Besides the message with the
// caller's file and line, the output must hold a second line that names a header of the navigation
// admin.
TEST(NavigationMapDeathTest, TheAdminsWorkersThatFindNoMemoryAreFatalErrorsNamingTheirHeaders)
{
    struct SCase
    {
        char const * m_pcClass;
        char const * m_pcHeader;
        // Selects the new expression in the child. A table can carry the class name as text but
        // not the type itself, hence the number.
        int          m_iWhich;
    };
    // The third header is ts_navigationadmin and does not follow the class name as the other two
    // do, so it can't be derived from m_pcClass.
    for (SCase const & Case : {SCase{"gCNavigationMapCompiler", "ts_navigationmap_compiler", 0},
                               SCase{"gCNavigationMapNavigator", "ts_navigationmap_navigator", 1},
                               SCase{"gCNavigationMapTester", "ts_navigationadmin", 2}})
    {
        bCMemoryAdmin::GetInstance();
        // The error admin and the map are built before the hook is set, which leaves the worker as
        // the allocation under test. pLost is a void pointer because the three branches yield
        // unrelated types.
        EXPECT_EXIT(
            {
                bCErrorAdmin::GetInstance();
                gCNavigationMap Map;
                hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
                void const * pLost = nullptr;
                if (Case.m_iWhich == 0)
                    pLost = new (Case.m_pcClass, "Worker", "admin.cpp", 40) gCNavigationMapCompiler(Map);
                else if (Case.m_iWhich == 1)
                    pLost = new (Case.m_pcClass, "Worker", "admin.cpp", 40) gCNavigationMapNavigator(Map);
                else
                    pLost = new (Case.m_pcClass, "Worker", "admin.cpp", 40) gCNavigationMapTester(Map);
                // Never reached: no constructor runs on a null block.
                std::exit(pLost ? 0 : 3);
            },
            testing::ExitedWithCode(100),
            std::string("Constructor: Worker \\(") + Case.m_pcClass +
                "\\) -> couldn.t allocate the specified object using new operator\\. File: admin\\.cpp - #Line: 40 "
                "--> \\(Critical memory error\\)\n\\[error\\] Filename:<game.navigation/admin/" +
                Case.m_pcHeader + ">")
            << Case.m_pcClass;
    }
}

// Even with nothing registered the grid has one cell, so code that indexes cell [0][0] after a
// compilation has something to find.
TEST(NavigationMapCompiler, AnEmptyWorldGetsOneEmptyCellAndNoLinks)
{
    CNavMapWorld World;
    EXPECT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    gCNavigationMap & Map = World.Map();
    ASSERT_EQ(Map.GetQuadGrid().GetCount(), 1);
    ASSERT_EQ(Map.GetQuadGrid()[0].GetCount(), 1);
    EXPECT_EQ(Map.GetQuadGrid()[0][0].m_arrZones.GetCount(), 0);
    EXPECT_EQ(Map.GetLinkList().GetCount(), 0);
    EXPECT_EQ(Map.GetAreaIndexList().GetCount(), 0);
    EXPECT_EQ(Map.GetIDMapBucketCount(), 997u);
    // The regular cell side. With it a coordinate of 30500 falls in the fourth column counted from
    // 0, which is the scale of the zone distances in the tests below.
    EXPECT_EQ(Map.GetCellSizeX(), 10000.0f);
    // A compiled map answers success, with no area found.
    bEResult enuResult = bEResult_False;
    EXPECT_FALSE(NavMapFound(Map, bCVector(5, 0, 5), enuResult).IsValid());
    EXPECT_EQ(enuResult, bEResult_Ok);
}

TEST(NavigationMapCompiler, WithoutATesterARequestedRecompilationFails)
{
    gCNavigationMap         Map;
    gCNavigationMapCompiler Compiler(Map);
    // The same compiler is used for both calls, so this also shows that a refused recompilation
    // does not block the ordinary start after it.
    EXPECT_EQ(Compiler.CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_False);
    // The session's start asks for no recompilation and still succeeds.
    EXPECT_EQ(Compiler.CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
}

TEST(NavigationMapCompiler, TwoZonesJoinedThroughAPathShareANetAndTheGraphRunsBothWays)
{
    CNavMapWorld   World;
    // West covers 0 to 1000 on both axes, East 30000 to 31000 in x, and Apart the same range in z.
    // The gaps are wider than a cell, so the zones lie in different cells and only the path can
    // join two of them.
    gCNavZone_PS & West  = World.AddZone(0, 0, 1000);
    gCNavZone_PS & East  = World.AddZone(30000, 0, 1000);
    gCNavZone_PS & Apart = World.AddZone(0, 30000, 1000);
    gCNavPath_PS & Path  = World.AddPath({bCVector(500, 0, 500), bCVector(30500, 0, 500)}, &West, &East);
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    gCNavigationMap & Map = World.Map();

    // Bounds from the zones' circles and the path's point circles; three
    // columns of 100 m and more.
    EXPECT_GE(Map.GetQuadGrid().GetCount(), 4);
    // Areas: the path first, then the zones.
    ASSERT_EQ(Map.GetAreaIndexList().GetCount(), 4);
    // With the path at index 0, the zones follow in registration order: West is 1, East 2 and
    // Apart 3. The indices used below rest on this.
    EXPECT_TRUE(Map.GetAreaIndexList()[0].m_bIsPath);
    // A path holds one link for each of its two ends, while a zone holds one for each path end
    // that enters it: one for West, none for Apart.
    EXPECT_EQ(Map.GetAreaIndexList()[0].m_arrLinks.GetCount(), 2);
    EXPECT_EQ(Map.GetAreaIndexList()[1].m_arrLinks.GetCount(), 1);
    EXPECT_EQ(Map.GetAreaIndexList()[3].m_arrLinks.GetCount(), 0);
    ASSERT_EQ(Map.GetLinkList().GetCount(), 2);
    // Links are made in the order of the ends: link 0 belongs to end A and its zone, link 1 to end
    // B.
    EXPECT_EQ(Map.GetLinkList()[0].m_Zone.GetPropertySet(), &West);
    EXPECT_EQ(Map.GetLinkList()[1].m_Zone.GetPropertySet(), &East);
    // The adjacency lists run parallel to the link list. List i holds the edges that leave link i,
    // and m_iTarget is again an index into the link list, so 0 points to 1 and 1 back to 0.
    ASSERT_EQ(Map.GetLinkAdjacencyLists().GetCount(), 2);
    ASSERT_EQ(Map.GetLinkAdjacencyLists()[0].GetCount(), 1);
    ASSERT_EQ(Map.GetLinkAdjacencyLists()[1].GetCount(), 1);
    EXPECT_EQ(Map.GetLinkAdjacencyLists()[0][0].m_iTarget, 1);
    EXPECT_EQ(Map.GetLinkAdjacencyLists()[1][0].m_iTarget, 0);
    EXPECT_TRUE(Map.GetLinkAdjacencyLists()[0][0].m_bAlongPath);
    // The cost is the path's own value in both directions, without any further arithmetic, so an
    // exact comparison of floats holds here.
    EXPECT_EQ(Map.GetLinkAdjacencyLists()[0][0].m_fCost, Path.GetCosts());
    EXPECT_EQ(Map.GetLinkAdjacencyLists()[1][0].m_fCost, Path.GetCosts());
    // The identifier look-up must give the index of the area list, where the path has taken place
    // 0 and moved East to 2.
    EXPECT_EQ(Map.GetNavAreaListIndex(East.GetEntity()->GetID()), 2);

    // One net for the joined zones and the path, a second for the zone
    // apart.
    EXPECT_EQ(West.GetNetIndex(), 1u);
    EXPECT_EQ(East.GetNetIndex(), 1u);
    EXPECT_EQ(Path.GetNetIndex(), 1u);
    EXPECT_EQ(Apart.GetNetIndex(), 2u);

    // The look-up through the grid, also for a point beyond the bounds
    // (the border cell).
    bEResult enuResult = bEResult_False;
    EXPECT_EQ(NavMapFound(Map, bCVector(30500, 0, 500), enuResult), East.GetEntity()->GetID());
    EXPECT_EQ(NavMapFound(Map, bCVector(200, 0, 30200), enuResult), Apart.GetEntity()->GetID());
    // Far to the left of the bounds the look-up still ends in a border cell, but the zones listed
    // there are tested for the point itself, so nothing is found and the result remains a success.
    EXPECT_FALSE(NavMapFound(Map, bCVector(-1e9f, 0, 500), enuResult).IsValid());
    EXPECT_EQ(enuResult, bEResult_Ok);

    // A second compilation numbers only zones still at 0.
    gCNavZone_PS & Later = World.AddZone(60000, 60000, 1000);
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    EXPECT_EQ(West.GetNetIndex(), 1u);
    EXPECT_EQ(Apart.GetNetIndex(), 2u);
    // Counting starts at 1 again in each compilation, so Later gets the number West already has
    // although no path joins them. Net numbers given in different compilations can't be compared.
    EXPECT_EQ(Later.GetNetIndex(), 1u);
}

TEST(NavigationMapCompiler, AOnePointPathHasOneLinkAndNoEdge)
{
    CNavMapWorld   World;
    gCNavZone_PS & Zone = World.AddZone(0, 0, 1000);
    // End B names no zone. With a single point both ends would be the same place anyway.
    gCNavPath_PS & Path = World.AddPath({bCVector(500, 0, 500)}, &Zone, nullptr);
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    // The tester's verdict: a path of one point is built illegally, and its
    // zone proxies are emptied.
    EXPECT_EQ(static_cast<gENavTestResult>(Path.GetNavTestResult()), gENavTestResult_NavPathIllegalBuild);
    EXPECT_FALSE(Path.GetZoneAEntityProxy().GetEntityID().IsValid());
    // The link survives although the zone proxy is emptied. An edge needs two links, so the
    // adjacency list for link 0 exists but is empty.
    ASSERT_EQ(World.Map().GetLinkList().GetCount(), 1);
    EXPECT_EQ(World.Map().GetLinkAdjacencyLists()[0].GetCount(), 0);
    ASSERT_EQ(World.Map().GetAreaIndexList().GetCount(), 2);
    // The link hangs on the path, which is area 0. The zone, area 1, is no longer named by the
    // path and gets none.
    EXPECT_EQ(World.Map().GetAreaIndexList()[0].m_arrLinks.GetCount(), 1);
    EXPECT_EQ(World.Map().GetAreaIndexList()[1].m_arrLinks.GetCount(), 0);
}

TEST(NavigationMapTester, PathEndsThatLeaveTheirZoneAreDeadEnds)
{
    CNavMapWorld   World;
    gCNavZone_PS & West = World.AddZone(0, 0, 1000);
    gCNavZone_PS & East = World.AddZone(30000, 0, 1000);
    // The zones are compiled before any path exists, so the paths added below are judged by the
    // local tester alone and not by the compiler.
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    gCNavigationMapTester Tester(World.Map());
    struct SCase
    {
        char const *          m_pcWhat;
        std::vector<bCVector> m_arrPoints;
        gENavTestResult       m_enuResult;
    };
    // Each point carries a circle of radius 50. The end at z = 980 lies inside its zone, but 980 +
    // 50 = 1030 passes the border at 1000, which makes it a dead end. The points at x = 5000 and
    // 20000 lie in the gap between the zones.
    std::vector<SCase> const arrCases = {
        {"both ends inside", {bCVector(500, 0, 500), bCVector(30500, 0, 500)}, gENavTestResult_Succeeded},
        {"one end on a border",
         {bCVector(500, 0, 980), bCVector(30500, 0, 500)},
         gENavTestResult_NavPathWithOneDeadEnd},
        {"both ends outside",
         {bCVector(5000, 0, 500), bCVector(20000, 0, 500)},
         gENavTestResult_NavPathWithTwoDeadEnds},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // Both zones are null, so the tester has to find them from the positions of the ends.
        gCNavPath_PS & Path = World.AddPath(Case.m_arrPoints, nullptr, nullptr);
        bCPropertyID   ZoneA, ZoneB;
        EXPECT_EQ(Tester.TestNavPath(Path, &ZoneA, &ZoneB), Case.m_enuResult);
        // The first identifier is filled as long as at least one end is good. With two dead ends
        // it stays invalid.
        EXPECT_EQ(ZoneA.IsValid(), Case.m_enuResult == gENavTestResult_Succeeded ||
                                       Case.m_enuResult == gENavTestResult_NavPathWithOneDeadEnd);
        if (Case.m_enuResult == gENavTestResult_Succeeded)
        {
            EXPECT_EQ(ZoneA, West.GetEntity()->GetID());
            EXPECT_EQ(ZoneB, East.GetEntity()->GetID());
        }
    }
}

TEST(NavigationMapCompiler, APathEndThatCrossesNoBorderLiesOneAndAHalfBehindItsEndPoint)
{
    CNavMapWorld   World;
    gCNavZone_PS & Zone = World.AddZone(0, 0, 1000);
    // Both ends in the one zone; the first segment runs inside it.
    gCNavPath_PS & Path = World.AddPath({bCVector(100, 0, 500), bCVector(400, 0, 500)}, &Zone, &Zone);
    // The first argument selects the end: TSTrue works on end A, TSFalse on end B. The step needs
    // no compiled map; the path and the zone are enough.
    ASSERT_EQ(World.Compiler().RunIntersectionDetection(TSTrue, &Path, &Zone), bEResult_Ok);
    ASSERT_EQ(World.Compiler().RunIntersectionDetection(TSFalse, &Path, &Zone), bEResult_Ok);
    // The centre moves outwards along the end segment, away from the path: 100 - 1.5 = 98.5 at end
    // A and 400 + 1.5 = 401.5 at end B.
    EXPECT_NEAR(Path.GetZoneAIntersectionCenter().GetX(), 98.5f, 1e-3f);
    EXPECT_NEAR(Path.GetZoneBIntersectionCenter().GetX(), 401.5f, 1e-3f);
    // The margins run beside the centre line at the point radius.
    EXPECT_NEAR(std::abs(Path.GetZoneAIntersectionMargin1().GetZ() - 500.0f), 50.0f, 1e-3f);
    // Either margin may be the one at 450 or at 550, hence the absolute value above. The sum of
    // 1000 shows that the two lie on opposite sides of z = 500.
    EXPECT_NEAR(Path.GetZoneAIntersectionMargin1().GetZ() + Path.GetZoneAIntersectionMargin2().GetZ(), 1000.0f, 1e-3f);

    // A segment of 0.1 or less gives the end point itself; coincident
    // points still give defined margins.
    gCNavPath_PS & Short = World.AddPath({bCVector(100, 0, 500), bCVector(100.05f, 0, 500)}, &Zone, &Zone);
    ASSERT_EQ(World.Compiler().RunIntersectionDetection(TSTrue, &Short, &Zone), bEResult_Ok);
    EXPECT_EQ(Short.GetZoneAIntersectionCenter().GetX(), 100.0f);
    gCNavPath_PS & Same = World.AddPath({bCVector(100, 0, 500), bCVector(100, 0, 500)}, &Zone, &Zone);
    ASSERT_EQ(World.Compiler().RunIntersectionDetection(TSTrue, &Same, &Zone), bEResult_Ok);
    // Two equal points have no direction to normalise, yet the margin is a real number: 500 + 50 =
    // 550, beside the end point as for a path along x.
    EXPECT_EQ(Same.GetZoneAIntersectionMargin1().GetZ(), 550.0f);
}

TEST(NavigationMapCompiler, TheClusterReportCountsOnlyZonesAndTheCircleReportGoesOnInHundreds)
{
    CNavMapWorld   World;
    CTestWorld     Test;
    gCNavZone_PS & West = World.AddZone(0, 0, 1000);
    gCNavZone_PS & East = World.AddZone(30000, 0, 1000);
    gCNavPath_PS & Path = World.AddPath({bCVector(500, 0, 500), bCVector(30500, 0, 500)}, &West, &East);
    // The circles stand at x = 1100 to 2100 on the path's centre line, between the zones and
    // inside its corridor. There are 101 of them, one more than a piece of the report holds, so
    // that a second piece must begin.
    for (TSI32 i = 0; i < 101; ++i)
        World.AddCircle(bCVector(1100.0f + 10.0f * i, 0, 500), Path.GetEntity());
    // Registered after the other 101, so this circle has index 101 in the map's lists. The checks
    // on enabled flags and records below use that index.
    World.AddCircle(bCVector(200, 0, 200), West.GetEntity());
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_Ok);
    // Circles that name the path's entity are not entered in the zone, so only the last one counts
    // here.
    EXPECT_EQ(West.GetCollisionCirclePSObjects().GetCount(), 1);

    std::string const strClusters = g_NavMapReport("_NavZoneClusters.txt");
    std::string const strDashes   = "\n" + std::string(49, '-');
    std::string const strWest     = West.GetEntity()->GetID().GetText().GetText();
    // The cluster holds three areas, but the count is 2 because the path is left out. The position
    // and the identifier are those of West, the zone registered first.
    EXPECT_EQ(strClusters, "|\nLIST OF ALL NAVZONE-CLUSTERS" + strDashes +
                               "\n\n\nCLUSTERS\n(Zu jedem Cluster ist der NetIndex, die Anzahl der beteiligten "
                               "Zonen und die Position einer Zone des Clusters angegeben.)\nLIST ENTRIES:"
                               "\n  Cluster-No.: 1  ->  Number of clustered NavZones: 2; position: X=0, Y=0, Z=0; "
                               "sector name: N/A; Entity-ID: " +
                               strWest + "\n\n\nEND OF LIST");

    std::string const strCircles = g_NavMapReport("_CriticalCollisionCircles.txt");
    // The first piece ends with the 100th line; the next one starts anew.
    std::size_t const uNext = strCircles.find("|\n--Next 100 entries:\n  Critical collision circle");
    ASSERT_NE(uNext, std::string::npos);
    std::size_t uLines = 0;
    // Counts the report lines before the second piece. When no further line is found, find returns
    // npos, which is not below uNext, and the loop ends.
    for (std::size_t u = strCircles.find("Critical collision circle ->"); u < uNext;
         u             = strCircles.find("Critical collision circle ->", u + 1))
        ++uLines;
    EXPECT_EQ(uLines, 100u);
    // The search starts 5 characters into the match, just behind the N of Next, so it can't find
    // the same heading again. One line is left over after the first hundred, which is not enough
    // for a third piece.
    EXPECT_EQ(strCircles.find("Next 100", uNext + 5), std::string::npos);
    // The umlaut is one byte, FC, because the report is written in a single-byte encoding. A
    // literal ü in a UTF-8 source would be two bytes and would not match.
    EXPECT_NE(strCircles.find("d\xFCrfen nicht in Pfade hineinragen"), std::string::npos);
    EXPECT_NE(strCircles.find("\n  Critical nav path -> position: X=0, Y=0, Z=0; sector name: N/A; name: ; "
                              "Entity-ID: "),
              std::string::npos);
    // This report has no closing line, unlike the cluster and object reports, so a reader can't
    // use that line to tell whether it is complete.
    EXPECT_EQ(strCircles.find("END OF LIST"), std::string::npos);

    std::string const strObjects = g_NavMapReport("_CriticalNavObjects.txt");
    EXPECT_NE(strObjects.find("geh\xF6ren sollte hat keine ausreichende Ausdehnung in der H\xF6he."),
              std::string::npos);
    EXPECT_NE(strObjects.find("\n\n\nILLEGAL NAVIGATION ZONES"), std::string::npos);
    // The 14 characters are three line breaks and the 11 of END OF LIST, so nothing may follow the
    // closing line.
    EXPECT_EQ(strObjects.substr(strObjects.size() - 14), "\n\n\nEND OF LIST");

    // The forced compilation wrote the compiled map, which the next start
    // reads; its header matches the registered objects.
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    EXPECT_TRUE(World.Map().IsRunningWithCompiledData());
    // 101 circles on the path and one in West, restored in registration order. Record i belongs to
    // the component at index i of GetCollisionCirclePSList.
    EXPECT_EQ(World.Map().GetCollisionCirclePSObjList().GetCount(), 102);
    EXPECT_EQ(World.Map().GetLinkList().GetCount(), 2);
    EXPECT_EQ(West.GetCollisionCirclePSObjects().GetCount(), 1);
    // After a read the zone refers to the map's own records and no longer to the object of the
    // circle component. Its list is filled anew, since the count is still one.
    EXPECT_EQ(West.GetCollisionCirclePSObjects()[0], World.Map().GetCollisionCirclePSObjList()[101]);
    // The records of the read follow their entities' enabled flag.
    gCCollisionCircle_PSObj * const pRecord = World.Map().GetCollisionCirclePSObjList()[101];
    eCEntity * const                pCircle = World.Map().GetCollisionCirclePSList()[101]->GetEntity();
    // Both flags matter: a disabled entity switches its record off only while it is also dynamic.
    // Once the dynamic flag is cleared, the record counts as enabled again although the entity's
    // enabled flag is still unset.
    pCircle->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, TSTrue);
    pCircle->GetEntityFlags().Set(eSEntityFlags::ms_u32Enabled, TSFalse);
    ASSERT_EQ(World.Map().UpdateNavigationEnabledFlags(), bEResult_Ok);
    EXPECT_FALSE(pRecord->GetEnabled());
    // The neighbouring record stays enabled, which shows that the update matches each record with
    // its own entity.
    EXPECT_TRUE(World.Map().GetCollisionCirclePSObjList()[100]->GetEnabled());
    pCircle->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, TSFalse);
    World.Map().UpdateNavigationEnabledFlags();
    EXPECT_TRUE(pRecord->GetEnabled());

    // A forced compilation drops the records of the read again.
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_Ok);
    EXPECT_FALSE(World.Map().IsRunningWithCompiledData());
    // The record list is empty from here on, so pRecord must not be used any more. The zone must
    // refer to the component's object again, or it would keep a pointer to a dropped record.
    EXPECT_EQ(World.Map().GetCollisionCirclePSObjList().GetCount(), 0);
    ASSERT_EQ(West.GetCollisionCirclePSObjects().GetCount(), 1);
    EXPECT_EQ(West.GetCollisionCirclePSObjects()[0], World.Map().GetCollisionCirclePSList()[101]->GetPSObject());
}

TEST(NavigationMapCompiler, OnlyTheForcedCompilationWritesTheReports)
{
    CNavMapWorld World;
    CTestWorld   Test;
    World.AddZone(0, 0, 1000);
    char const * const arrReports[] = {"_CriticalNavObjects.txt", "_CriticalCollisionCircles.txt",
                                       "_NavZoneClusters.txt"};
    // A start without a compiled file builds the map in memory and leaves
    // the disk alone.
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    EXPECT_FALSE(World.Map().IsRunningWithCompiledData());
    EXPECT_EQ(World.Map().GetNavZonePSList()[0]->GetNetIndex(), 1u) << "the nets are still numbered";
    // g_NavMapReport returns this fixed text when there is no report, so a report that is merely
    // empty would fail the comparison.
    for (char const * pcReport : arrReports)
        EXPECT_EQ(g_NavMapReport(pcReport), "<no report>") << pcReport;
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_Ok);
    for (char const * pcReport : arrReports)
        EXPECT_NE(g_NavMapReport(pcReport).find("\nLIST OF ALL "), std::string::npos) << pcReport;
}

TEST(NavigationMapCompiler, ACircleOfThreeCentresIsMatchedToZonesByItsFirstTwo)
{
    CNavMapWorld           World;
    gCNavZone_PS &         West   = World.AddZone(0, 0, 1000);
    gCNavZone_PS &         East   = World.AddZone(30000, 0, 1000);
    gCNavZone_PS &         Apart  = World.AddZone(0, 30000, 1000);
    gCCollisionCircle_PS & Circle = World.AddCircle(bCVector(500, 0, 500), nullptr);
    // Replaces the single centre and radius set by AddCircle with three of each. The centres lie
    // in West, East and Apart in that order, and this must happen before the compilation that
    // assigns the zones.
    Circle.AccessOffset() =
        g_NavList<bCVector>({bCVector(500, 0, 500), bCVector(30500, 0, 500), bCVector(500, 0, 30500)});
    Circle.AccessRadius() = g_NavList<TSF32>({20.0f, 20.0f, 20.0f});
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    // AddCircle had added one proxy without an entity. A count of 2 shows that the compiler
    // rebuilds the list and does not append to it; the third centre, in Apart, adds nothing.
    ASSERT_EQ(Circle.GetZoneEntityProxies().GetCount(), 2);
    EXPECT_EQ(Circle.GetZoneEntityProxies()[0].GetEntity(), West.GetEntity());
    EXPECT_EQ(Circle.GetZoneEntityProxies()[1].GetEntity(), East.GetEntity());
    // The component's object carries the same two zones as identifiers, in the same order as the
    // proxies.
    ASSERT_EQ(Circle.GetPSObject()->GetNavZoneEntityIDs().GetCount(), 2);
    EXPECT_EQ(Circle.GetPSObject()->GetNavZoneEntityIDs()[1], East.GetEntity()->GetID());
    EXPECT_EQ(West.GetCollisionCirclePSObjects().GetCount(), 1);
    EXPECT_EQ(East.GetCollisionCirclePSObjects().GetCount(), 1);
    EXPECT_EQ(Apart.GetCollisionCirclePSObjects().GetCount(), 0);

    // The look-ups of a circle: the zone it lies in, the probe that hit.
    bTObjArray<bCPropertyID> arrAreas;
    bTValArray<bool>         arrIsPath;
    bCVector                 vecHit;
    // The centre lies 10 to the left of the zone, but a probe at the radius reaches -10 + 20 = 10,
    // inside it. That probe's position comes back in vecHit.
    ASSERT_EQ(World.Map().GetZone(bCVector(-10, 0, 500), 20.0f, arrAreas, arrIsPath, true, false, &vecHit),
              bEResult_Ok);
    ASSERT_EQ(arrAreas.GetCount(), 1);
    EXPECT_EQ(arrAreas[0], West.GetEntity()->GetID());
    EXPECT_EQ(vecHit.GetX(), 10.0f);
    // One step further out the probe reaches only -30 + 20 = -10, so the circle does not touch the
    // zone.
    EXPECT_FALSE(World.Map().IsInZone(bCVector(-30, 0, 500), 20.0f, West.GetEntity()->GetID(), true, false, nullptr));
}

TEST(NavigationMapCompiler, AreasThatAreNotFiniteStayOutAndAFarAreaGetsAGridWithinTheCap)
{
    CNavMapWorld   World;
    gCNavZone_PS & Near = World.AddZone(0, 0, 1000);
    gCNavZone_PS & Bad  = World.AddZone(5000, 0, 1000);
    // Set after registration, so the map already knows this zone and the compiler itself has to
    // leave it out.
    Bad.AccessRadius()  = std::numeric_limits<TSF32>::quiet_NaN();
    // With cells of 10000 a zone at 1e9 would need about 100000 columns and as many rows. The
    // compiler has to use a coarser or smaller grid to keep the number of cells within 1048576.
    World.AddZone(1e9f, 1e9f, 1000);
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    bTObjArray<bTObjArray<gSNavQuadEntry>> const & arrGrid = World.Map().GetQuadGrid();
    ASSERT_GE(arrGrid.GetCount(), 1);
    // Widened to 64 bits before the multiplication, so that a grid far above the cap can't
    // overflow the product and pass by accident. All columns have the length of the first.
    EXPECT_LE(static_cast<TSI64>(arrGrid.GetCount()) * arrGrid[0].GetCount(), 1048576);
    // Counts the entries of the zone with the NaN radius over all cells; a single one would mean
    // that it got into the look-up.
    TSI32 iBad = 0;
    for (TSI32 i = 0; i < arrGrid.GetCount(); ++i)
        for (TSI32 j = 0; j < arrGrid[i].GetCount(); ++j)
            for (TSI32 k = 0; k < arrGrid[i][j].m_arrZones.GetCount(); ++k)
                iBad += arrGrid[i][j].m_arrZones[k].GetEntity() == Bad.GetEntity() ? 1 : 0;
    EXPECT_EQ(iBad, 0);
    // The near zone is still found in its (border) cell.
    bEResult enuResult = bEResult_False;
    EXPECT_EQ(NavMapFound(World.Map(), bCVector(500, 0, 500), enuResult), Near.GetEntity()->GetID());
}

TEST(NavigationMapTester, AnOffsetIsAnOutsiderUnlessAPoseLiesInAnArea)
{
    CNavMapWorld   World;
    gCNavZone_PS & Zone = World.AddZone(0, 0, 1000);
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok);
    gCNavigationMapTester Tester(World.Map());
    // The identity rotation, with the real part last: the poses differ by position alone.
    bCQuaternion const    quatNone(0.0f, 0.0f, 0.0f, 1.0f);
    struct SCase
    {
        char const *          m_pcWhat;
        std::vector<bCVector> m_arrPoses;
        TSBool                m_bCircle;
        gENavTestResult       m_enuResult;
    };
    // One pose inside an area is enough, wherever it stands in the list. The entity stands at the
    // origin in all four cases, yet the first three ignore it: its position counts only when the
    // circle flag is set.
    std::vector<SCase> const arrCases = {
        {"no poses", {}, TSFalse, gENavTestResult_NavOffsetOutOfNavArea},
        {"poses outside", {bCVector(5000, 0, 5000)}, TSFalse, gENavTestResult_NavOffsetOutOfNavArea},
        {"the second pose inside",
         {bCVector(5000, 0, 5000), bCVector(500, 0, 500)},
         TSFalse,
         gENavTestResult_Succeeded},
        // A circle counts its entity's position, at the origin: on the
        // zone's corner.
        {"circle", {bCVector(5000, 0, 5000)}, TSTrue, gENavTestResult_Succeeded},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        gCNavOffset_PS * const pOffset = new gCNavOffset_PS;
        for (bCVector const & vecPose : Case.m_arrPoses)
            pOffset->AccessOffsetPose().Add(bCMotion(vecPose, quatNone));
        pOffset->AccessOffsetCircle() = Case.m_bCircle;
        // The component needs its entity before the test runs, because the circle case reads the
        // entity's position.
        World.Keep(g_NavMapAttach(pOffset));
        bCPropertyID Area;
        // Starts as true, so the false expected below must have been written by the tester.
        bool         bIsPath = true;
        EXPECT_EQ(Tester.TestNavOffset(*pOffset, &Area, &bIsPath), Case.m_enuResult);
        if (Case.m_enuResult == gENavTestResult_Succeeded)
        {
            EXPECT_EQ(Area, Zone.GetEntity()->GetID());
            EXPECT_FALSE(bIsPath);
        }
    }
}

namespace
{
    // A new entity at the position with the components; the world keeps
    // it.
    eCDynamicEntity * NavMapPlace(CNavMapWorld & a_World, bCVector const & a_vecPosition,
                                  std::initializer_list<eCEntityPropertySet *> a_arrSets)
    {
        // g_NavMapPlace adds to a vector, and the world's own is private. The local one only takes
        // the pointer; it owns nothing, and Keep passes the entity on to the list that is
        // destroyed.
        std::vector<eCDynamicEntity *> arrPlaced;
        eCDynamicEntity * const        pEntity = g_NavMapPlace(arrPlaced, a_vecPosition, a_arrSets);
        a_World.Keep(pEntity);
        return pEntity;
    }
} // namespace

TEST(NavigationMapCompiler, TheInteractionPassGivesStillObjectsTheirZoneAndReportsCriticalFreePoints)
{
    CNavMapWorld   World;
    CTestWorld     Test;
    gCNavZone_PS & Zone = World.AddZone(0, 0, 1000);
    // The circle of an interactive object at (600, 600).
    auto * const pCircle = new gCCollisionCircle_PS;
    pCircle->PostInitializeProperties();
    // The offset is relative to the entity, so the circle is centred on (600, 600). In AddCircle
    // the entity stands at the origin, which is why offsets there read like world positions.
    pCircle->AccessOffset() = g_NavList<bCVector>({bCVector(0, 0, 0)});
    pCircle->AccessRadius() = g_NavList<TSF32>({50.0f});
    auto * const pBench     = new gCInteraction_PS;
    // The circle and the interaction sit on one entity, which makes the circle that of an
    // interactive object. Both are then registered separately, since the map keeps a list for each
    // kind.
    NavMapPlace(World, bCVector(600, 0, 600), {pCircle, pBench});
    World.Map().RegisterCollisionCirclePS(pCircle);
    World.Map().RegisterInteractionPS(pBench);

    struct SCase
    {
        char const * pcWhat;
        bCVector     vecPosition;
        bool         bFreePoint, bNPC, bFlee;
        TSI32        iVerdict; // of the free point
        char const * pcLine;   // the start of its report line, or null
        bool         bInZone;  // the interaction holds the zone
        bool         bOutside; // the interaction is marked out of every area
    };
    // The third free point is about 14 from the bench's centre, well within the circle's 50. It
    // therefore counts as out of every area although the zone covers it, and its line starts with
    // two asterisks. The first is about 283 away and passes. A plain object outside is marked as
    // well but gets no report line.
    SCase const arrCases[] = {
        {"free point on open ground", bCVector(400, 0, 800), true, false, false, 0, nullptr, true, false},
        {"free point outside every zone", bCVector(5000, 0, 5000), true, false, true, 12, "\n   Critical freepoint",
         false, true},
        {"free point in the bench's circle", bCVector(590, 0, 610), true, false, false, 15, "\n** Critical freepoint",
         false, true},
        {"plain object in the zone", bCVector(300, 0, 300), false, false, true, 0, nullptr, true, false},
        {"plain object outside", bCVector(-3000, 0, 0), false, false, false, 0, nullptr, false, true},
        {"NPC in the zone", bCVector(200, 0, 200), false, true, true, 0, nullptr, false, false},
    };
    std::vector<gCInteraction_PS *>        arrInteractions;
    std::vector<gCAIHelper_FreePoint_PS *> arrPoints;
    for (SCase const & Case : arrCases)
    {
        auto * const pInteraction = new gCInteraction_PS;
        if (Case.bFlee)
            pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Flee));
        // Stays null for objects without a free point and is stored all the same, so that
        // arrPoints and arrInteractions keep the indices of arrCases.
        gCAIHelper_FreePoint_PS * pPoint = nullptr;
        if (Case.bFreePoint)
        {
            pPoint = new gCAIHelper_FreePoint_PS;
            NavMapPlace(World, Case.vecPosition, {pInteraction, pPoint});
            World.Map().RegisterFreePointPS(pPoint);
        }
        else if (Case.bNPC)
            NavMapPlace(World, Case.vecPosition, {pInteraction, new gCNavigation_PS});
        else
            NavMapPlace(World, Case.vecPosition, {pInteraction});
        // Called in the order of the cases, which later fixes the order of the flee list.
        World.Map().RegisterInteractionPS(pInteraction);
        arrInteractions.push_back(pInteraction);
        arrPoints.push_back(pPoint);
    }
    // Forced, because an unforced compilation writes no report to compare with.
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_Ok);

    std::string const strObjects = g_NavMapReport("_CriticalNavObjects.txt");
    for (std::size_t i = 0; i < std::size(arrCases); ++i)
    {
        SCase const &            Case        = arrCases[i];
        gCInteraction_PS const & Interaction = *arrInteractions[i];
        std::string const        strID       = Interaction.GetEntity()->GetID().GetText().GetText();
        // Searches for the identifier alone, so a line of any kind about this object counts, also
        // one with an unexpected heading.
        bool const               bHasLine    = strObjects.find(strID) != std::string::npos;
        if (arrPoints[i])
        {
            EXPECT_EQ(static_cast<TSI32>(static_cast<gENavTestResult>(arrPoints[i]->GetNavTestResult())), Case.iVerdict)
                << Case.pcWhat;
        }
        EXPECT_EQ(bHasLine, Case.pcLine != nullptr) << Case.pcWhat;
        if (Case.pcLine)
        {
            bCVector const &  vecAt = Case.vecPosition;
            // The whole start of the line is put together, from the heading to the identifier, so
            // the position printed must belong to the same object. The casts are needed because %d
            // takes an integer, not a float.
            std::string const strLine =
                std::string(Case.pcLine) +
                bCString::GetFormattedString(" -> position: X=%d, Y=0, Z=%d; sector name: N/A; name: ; Entity-ID: ",
                                             static_cast<TSI32>(vecAt.GetX()), static_cast<TSI32>(vecAt.GetZ()))
                    .GetText() +
                strID;
            EXPECT_NE(strObjects.find(strLine), std::string::npos) << Case.pcWhat;
        }
        EXPECT_EQ(Interaction.IsOutOfNavigationArea(), Case.bOutside) << Case.pcWhat;
        EXPECT_EQ(Interaction.GetNavigationZoneID() == Zone.GetEntity()->GetID(), Case.bInZone) << Case.pcWhat;
        // The NPC moves: the pass leaves it without any zone.
        if (Case.bNPC)
        {
            // A third state beside a stored zone and the outside mark: the identifier is empty,
            // which makes the map look the entity up by its position each time.
            EXPECT_FALSE(Interaction.GetNavigationZoneID().IsValid());
        }
    }
    // The flee list: the flee interactions in interaction-list order.
    bTValArray<gCInteraction_PS *> const & arrFlee = World.Map().GetFleeList();
    // Cases 1, 3 and 5 have the flee use type. An object enters the list whether it lies outside
    // every area, in a zone or on an NPC.
    ASSERT_EQ(arrFlee.GetCount(), 3);
    EXPECT_EQ(arrFlee[0], arrInteractions[1]);
    EXPECT_EQ(arrFlee[1], arrInteractions[3]);
    EXPECT_EQ(arrFlee[2], arrInteractions[5]);

    // The entity look-up honours the stored zone first: the object marked
    // outside answers no area although a zone lies under it now.
    gCNavZone_PS & Wide = World.AddZone(-4000, -500, 2000);
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_Ok);
    eCEntityProxy Area;
    bool          bIsPath = true;
    // No area is still a success, as in the look-up by point. The second compilation has kept the
    // outside mark, so the new zone is not seen.
    ASSERT_EQ(World.Map().GetZone(*arrInteractions[4]->GetEntity(), Area, bIsPath, false, false), bEResult_Ok);
    EXPECT_EQ(Area.GetEntity(), nullptr);
    EXPECT_FALSE(bIsPath);
    // An empty identifier removes the stored answer, and the next look-up goes by position and
    // finds Wide.
    arrInteractions[4]->SetNavigationZoneID(bCPropertyID());
    ASSERT_EQ(World.Map().GetZone(*arrInteractions[4]->GetEntity(), Area, bIsPath, false, false), bEResult_Ok);
    EXPECT_EQ(Area.GetEntity(), Wide.GetEntity());
    // A stored zone answers without a look-up.
    arrInteractions[4]->SetNavigationZone(Zone.GetEntity());
    arrInteractions[4]->SetNavigationZoneIsPath(TSTrue);
    ASSERT_EQ(World.Map().GetZone(*arrInteractions[4]->GetEntity(), Area, bIsPath, false, false), bEResult_Ok);
    EXPECT_EQ(Area.GetEntity(), Zone.GetEntity());
    EXPECT_TRUE(bIsPath);
}

TEST(NavigationMap, TheNearestFleePointLiesInTheSelfsNetAndOnItsSideOfTheThreat)
{
    CNavMapWorld World;
    CTestWorld   Test;
    World.AddZone(0, 0, 1000);
    World.AddZone(50000, 0, 1000); // another net
    std::vector<eCEntity *> arrFlee;
    // Seen from the self at x = 500 the distances are 100, 200, 400, 50000 and 10. The fourth
    // point lies in the other net.
    for (bCVector const & vecAt : {bCVector(600, 0, 500), bCVector(300, 0, 500), bCVector(900, 0, 500),
                                   bCVector(50500, 0, 500), bCVector(510, 0, 500)})
    {
        auto * const pInteraction = new gCInteraction_PS;
        pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Flee));
        arrFlee.push_back(NavMapPlace(World, vecAt, {pInteraction}));
        World.Map().RegisterInteractionPS(pInteraction);
    }
    eCEntity * const pSelf    = NavMapPlace(World, bCVector(500, 0, 500), {});
    eCEntity * const pOutside = NavMapPlace(World, bCVector(5000, 0, 500), {});
    // The flee list is built by the compilation, so the points have to be placed and registered
    // before it.
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_Ok);
    // The list holds the points of every net; leaving out those of another net is up to the query.
    ASSERT_EQ(World.Map().GetFleeList().GetCount(), 5);

    struct SCase
    {
        char const * pcWhat;
        eCEntity *   pSelf;
        bool         bThreat;
        bCVector     vecThreat;
        TSF32        fMinimum;
        TSI32        iAnswer; // index into the flee points, -1 for none
    };
    // A point counts only if it is nearer to the self than to the threat. With the threat at 700,
    // the point at 600 is 100 from both and drops out, while the one at 300 is 200 from the self
    // and 400 from the threat. A threat on the self's own position makes all distances equal, so
    // no point is left.
    SCase const arrCases[] = {
        {"the nearest beyond the minimum, in the same net", pSelf, false, bCVector(0, 0, 0), 50.0f, 0},
        {"no minimum: the nearest of all", pSelf, false, bCVector(0, 0, 0), 0.0f, 4},
        {"a threat beside the nearest: the next on the self's side", pSelf, true, bCVector(700, 0, 500), 50.0f, 1},
        {"a threat behind the self: the nearest", pSelf, true, bCVector(0, 0, 500), 50.0f, 0},
        {"every point nearer to the threat", pSelf, true, bCVector(500, 0, 500), 50.0f, -1},
        {"the self outside every area", pOutside, false, bCVector(0, 0, 0), 0.0f, -1},
    };
    for (SCase const & Case : arrCases)
    {
        eCEntity * pThreat = nullptr;
        if (Case.bThreat)
            pThreat = NavMapPlace(World, Case.vecThreat, {});
        // Starts with a real entity, so a null answer must have been written by the query. Finding
        // no point is still bEResult_Ok, and callers have to check the pointer.
        eCEntity * pAnswer = pSelf;
        EXPECT_EQ(World.Map().GetNearestFleePoint(*Case.pSelf, pThreat, pAnswer, Case.fMinimum), bEResult_Ok)
            << Case.pcWhat;
        EXPECT_EQ(pAnswer, Case.iAnswer < 0 ? nullptr : arrFlee[Case.iAnswer]) << Case.pcWhat;
    }
}

TEST(NavigationMap, ATargetCanBeCorrectedInAnAreaOutsideItsCirclesAndAStrayNPCIsMovedBackIntoItsZone)
{
    CNavMapWorld   World;
    CTestWorld     Test;
    gCNavZone_PS & Zone = World.AddZone(0, 0, 1000);
    World.AddCircle(bCVector(700, 0, 700), Zone.GetEntity());
    ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(TSTrue, "", TSTrue), bEResult_Ok);

    struct SCase
    {
        char const * pcWhat;
        bCVector     vecNPC, vecTarget;
        bool         bCurrentZone;
        bool         bAnswer;
        TSF32        fPlacedX; // where the NPC stands afterwards
    };
    // An NPC inside an area needs no current zone, a stray one does. For the stray NPC a step of
    // 20 reaches 7 and one of 14 reaches 1, both inside; the next, 9.8, would end at -3.2, so it
    // is placed at 1. From -500 a step of 20 is not enough. A target 5 from the circle's centre
    // lies within its radius of 20.
    SCase const arrCases[] = {
        {"both inside", bCVector(500, 0, 500), bCVector(300, 0, 300), false, true, 500.0f},
        {"a target outside every area", bCVector(500, 0, 500), bCVector(3000, 0, 300), true, false, 500.0f},
        {"a target in a collision circle", bCVector(500, 0, 500), bCVector(705, 0, 700), false, false, 500.0f},
        // Only the step towards the target lands inside; it is shortened
        // while the NPC stays inside: 20 × 0.7 from -13.
        {"a stray NPC near the border", bCVector(-13, 0, 500), bCVector(500, 0, 500), true, true, 1.0f},
        {"a stray NPC without a current zone", bCVector(-13, 0, 500), bCVector(500, 0, 500), false, false, -13.0f},
        {"a stray NPC too far out", bCVector(-500, 0, 500), bCVector(500, 0, 500), true, false, -500.0f},
    };
    for (SCase const & Case : arrCases)
    {
        auto * const     pNavigation = new gCNavigation_PS;
        eCEntity * const pNPC        = NavMapPlace(World, Case.vecNPC, {pNavigation});
        // The world position is read from the geometry entity. The cast is checked before the
        // first use below.
        auto * const     pGeometry   = dynamic_cast<eCGeometryEntity *>(pNPC);
        if (Case.bCurrentZone)
            pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
        // The call may move the NPC as well as answer, so the position is checked in every case,
        // also where the answer is false and the NPC must stay put.
        EXPECT_EQ(World.Map().CanCorrectTarget(pNavigation, Case.vecTarget, false), Case.bAnswer) << Case.pcWhat;
        ASSERT_NE(pGeometry, nullptr);
        EXPECT_NEAR(pGeometry->GetWorldPosition().GetX(), Case.fPlacedX, 0.01f) << Case.pcWhat;
        // The stray NPC and its target share z = 500, so the step runs along x and z stays exact.
        EXPECT_EQ(pGeometry->GetWorldPosition().GetZ(), 500.0f) << Case.pcWhat;
    }
    // No navigation component is a valid question with the answer no, even for a target inside the
    // zone.
    EXPECT_FALSE(World.Map().CanCorrectTarget(nullptr, bCVector(300, 0, 300), false));
}
