// The navigation map tester on small maps: zones whose walkable areas
// overlap, touch, lie apart or at other heights, the three-stake and
// entity-less zones that are never in conflict, crossed stakes, negative
// zones in a map that was never compiled and, in the editor, negative zones
// inside, across the border of and outside their zone and one that takes
// the overlap away; and the map's choice of a zone among given zones.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "ts_gametesting.h"

namespace
{
    bTValArray<bCVector> ZoneStakes(std::vector<bCVector> const & a_arrStakes)
    {
        bTValArray<bCVector> arrResult;
        for (bCVector const & vecStake : a_arrStakes)
            arrResult.Add(vecStake);
        return arrResult;
    }

    // A square of the given corner and side, counter-clockwise or reversed.
    std::vector<bCVector> ZoneSquare(TSF32 a_fX, TSF32 a_fZ, TSF32 a_fSide, bool a_bReversed = false)
    {
        std::vector<bCVector> arrStakes = {bCVector(a_fX, 0, a_fZ), bCVector(a_fX + a_fSide, 0, a_fZ),
                                           bCVector(a_fX + a_fSide, 0, a_fZ + a_fSide),
                                           bCVector(a_fX, 0, a_fZ + a_fSide)};
        if (a_bReversed)
            std::reverse(arrStakes.begin(), arrStakes.end());
        return arrStakes;
    }

    // Opens the tester's single questions.
    class CTester : public gCNavigationMapTester
    {
    public:
        using gCNavigationMapTester::gCNavigationMapTester;
        using gCNavigationMapTester::IsNegZoneOutsider;
    };

    // Zones and negative zones on entities, registered with one map.
    class CSmallMap
    {
    public:
        ~CSmallMap()
        {
            for (gCNavZone_PS * pZone : m_arrZones)
                m_Map.DeregisterNavZonePS(pZone);
            for (gCNegZone_PS * pNegZone : m_arrNegZones)
                m_Map.DeregisterNegZonePS(pNegZone);
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
        }

        gCNavZone_PS & AddZone(std::vector<bCVector> const & a_arrStakes, TSF32 a_fHeight = 0.0f)
        {
            gCNavZone_PS * const pZone = new gCNavZone_PS;
            pZone->PostInitializeProperties();
            pZone->AccessPoint() = ZoneStakes(a_arrStakes);
            Attach(pZone, bCVector(0.0f, a_fHeight, 0.0f));
            pZone->OnStakesChanged();
            m_Map.RegisterNavZonePS(pZone);
            m_arrZones.push_back(pZone);
            return *pZone;
        }

        // The stakes about the entity's position.
        gCNegZone_PS & AddNegZone(std::vector<bCVector> const & a_arrStakes,
                                  bCVector const &              a_vecPosition = bCVector(0, 0, 0))
        {
            gCNegZone_PS * const pNegZone = new gCNegZone_PS;
            pNegZone->AccessPoint()       = ZoneStakes(a_arrStakes);
            Attach(pNegZone, a_vecPosition);
            pNegZone->OnStakesChanged();
            m_Map.RegisterNegZonePS(pNegZone);
            m_arrNegZones.push_back(pNegZone);
            return *pNegZone;
        }

        // Takes the zone off its entity (and so out of the admin's map).
        void RemoveZone(gCNavZone_PS & a_Zone)
        {
            m_Map.DeregisterNavZonePS(&a_Zone);
            m_arrZones.erase(std::find(m_arrZones.begin(), m_arrZones.end(), &a_Zone));
            EXPECT_TRUE(a_Zone.GetEntity()->RemovePropertySet(&a_Zone));
        }

        gCNavigationMap & Map() { return m_Map; }

    private:
        void Attach(eCEntityPropertySet * a_pPropertySet, bCVector const & a_vecPosition)
        {
            eCDynamicEntity * const pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetIdentity();
            matWorld.AccessTranslation() = a_vecPosition;
            pEntity->SetWorldMatrix(matWorld);
            bCPropertyID ID;
            ID.CreateFromString(bCString(("maptester entity " + std::to_string(m_arrEntities.size())).c_str()));
            pEntity->SetID(ID);
            EXPECT_TRUE(pEntity->AddPropertySet(a_pPropertySet));
            a_pPropertySet->ReleaseReference();
            m_arrEntities.push_back(pEntity);
        }

        gCNavigationMap                m_Map;
        std::vector<eCDynamicEntity *> m_arrEntities;
        std::vector<gCNavZone_PS *>    m_arrZones;
        std::vector<gCNegZone_PS *>    m_arrNegZones;
    };
} // namespace

TEST(NavigationMapTester, ZonesInConflictWhereTheirAreasOverlap)
{
    struct SCase
    {
        char const *          m_pcWhat;
        std::vector<bCVector> m_arrOther;
        TSF32                 m_fOtherHeight;
        gENavTestResult       m_enuFirst;
        gENavTestResult       m_enuOther;
    };
    std::vector<SCase> const arrCases = {
        {"overlapping", ZoneSquare(50, 50, 100), 0.0f, gENavTestResult_NavZoneInConflict,
         gENavTestResult_NavZoneInConflict},
        {"overlapping, the other wound the other way", ZoneSquare(50, 50, 100, true), 0.0f,
         gENavTestResult_NavZoneInConflict, gENavTestResult_NavZoneInConflict},
        {"inside", ZoneSquare(25, 25, 50), 0.0f, gENavTestResult_NavZoneInConflict, gENavTestResult_NavZoneInConflict},
        {"sharing a side", ZoneSquare(100, 0, 100), 0.0f, gENavTestResult_Succeeded, gENavTestResult_Succeeded},
        {"sharing a corner", ZoneSquare(100, 100, 100), 0.0f, gENavTestResult_Succeeded, gENavTestResult_Succeeded},
        {"apart", ZoneSquare(1000, 1000, 100), 0.0f, gENavTestResult_Succeeded, gENavTestResult_Succeeded},
        {"apart, wound the other way", ZoneSquare(300, 0, 100, true), 0.0f, gENavTestResult_Succeeded,
         gENavTestResult_Succeeded},
        // Above the band of the first zone: floors of a building.
        {"a floor above", ZoneSquare(50, 50, 100), 1000.0f, gENavTestResult_Succeeded, gENavTestResult_Succeeded},
        // A three-stake zone is never in conflict itself, but the zone it
        // overlaps is.
        {"a triangle overlapping",
         {bCVector(50, 0, 50), bCVector(150, 0, 50), bCVector(150, 0, 150)},
         0.0f,
         gENavTestResult_NavZoneInConflict,
         gENavTestResult_Succeeded},
        // Crossed stakes are an illegal build before any overlap.
        {"a bow tie overlapping",
         {bCVector(50, 0, 50), bCVector(150, 0, 150), bCVector(150, 0, 50), bCVector(50, 0, 150)},
         0.0f,
         gENavTestResult_NavZoneInConflict,
         gENavTestResult_NavZoneIllegalBuild},
    };
    for (SCase const & Case : arrCases)
    {
        CSmallMap             Map;
        gCNavigationMapTester Tester(Map.Map());
        gCNavZone_PS &        First = Map.AddZone(ZoneSquare(0, 0, 100));
        gCNavZone_PS &        Other = Map.AddZone(Case.m_arrOther, Case.m_fOtherHeight);
        EXPECT_EQ(Tester.TestNavZone(First), Case.m_enuFirst) << Case.m_pcWhat;
        EXPECT_EQ(Tester.TestNavZone(Other), Case.m_enuOther) << Case.m_pcWhat;
    }
}

TEST(NavigationMapTester, ZonesWithoutAnEntityOrOfTooFewStakesAreNotInConflict)
{
    CSmallMap             Map;
    gCNavigationMapTester Tester(Map.Map());
    Map.AddZone(ZoneSquare(0, 0, 100));
    // Not on an entity: never in conflict, though it overlaps.
    gCNavZone_PS Loose;
    Loose.PostInitializeProperties();
    Loose.AccessPoint() = ZoneStakes(ZoneSquare(50, 50, 100));
    Loose.OnStakesChanged();
    EXPECT_EQ(Tester.TestNavZone(Loose), gENavTestResult_Succeeded);

    // Fewer than three stakes answer illegal; a lone zone is fine.
    gCNavZone_PS & Two = Map.AddZone({bCVector(10, 0, 10), bCVector(20, 0, 20)});
    EXPECT_EQ(Tester.TestNavZone(Two), gENavTestResult_NavZoneIllegalBuild);
    CSmallMap             Lone;
    gCNavigationMapTester LoneTester(Lone.Map());
    EXPECT_EQ(LoneTester.TestNavZone(Lone.AddZone(ZoneSquare(0, 0, 100))), gENavTestResult_Succeeded);
}

TEST(NavigationMapTester, NegativeZonesOfAnUncompiledMapLieInNoZone)
{
    CSmallMap             Map;
    gCNavigationMapTester Tester(Map.Map());
    Map.AddZone(ZoneSquare(0, 0, 100));
    gCNegZone_PS & Inside = Map.AddNegZone(ZoneSquare(25, 25, 50));
    // The map's zone look-up finds nothing before a compilation: the
    // negative zone is outside every zone, its zone an invalid identifier.
    bCPropertyID ZoneID;
    EXPECT_EQ(Tester.TestNegZone(Inside, &ZoneID), gENavTestResult_NegZoneOutOfNavZone);
    EXPECT_FALSE(ZoneID.IsValid());
    EXPECT_EQ(Tester.TestNegZone(Inside, nullptr), gENavTestResult_NegZoneOutOfNavZone);

    gCNegZone_PS & BowTie =
        Map.AddNegZone({bCVector(30, 0, 30), bCVector(60, 0, 60), bCVector(60, 0, 30), bCVector(30, 0, 60)});
    EXPECT_EQ(Tester.TestNegZone(BowTie, nullptr), gENavTestResult_NegZoneIllegalBuild);

    // The zone is still not in conflict: the negative zone belongs to none.
    EXPECT_EQ(Tester.TestNavZone(*Map.Map().GetNavZonePSList()[0]), gENavTestResult_Succeeded);
}

namespace
{
    // A rectangle of stakes about the origin.
    std::vector<bCVector> ZoneRectangle(TSF32 a_fHalfX, TSF32 a_fHalfZ)
    {
        return {bCVector(-a_fHalfX, 0, -a_fHalfZ), bCVector(a_fHalfX, 0, -a_fHalfZ), bCVector(a_fHalfX, 0, a_fHalfZ),
                bCVector(-a_fHalfX, 0, a_fHalfZ)};
    }
} // namespace

TEST(NavigationMapTester, InTheEditorANegativeZoneBelongsToTheZoneAtItsPosition)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    Game.App().SetMode(gCTestGameApp::EMode::Edit);
    {
        CSmallMap          Map;
        CTester            Tester(Map.Map());
        gCNavZone_PS &     Zone   = Map.AddZone(ZoneSquare(0, 0, 100));
        bCPropertyID const ZoneID = Zone.GetEntity()->GetID();
        struct SCase
        {
            char const *          m_pcWhat;
            std::vector<bCVector> m_arrStakes;
            bCVector              m_vecPosition;
            gENavTestResult       m_enuExpected;
            bool                  m_bInZone;
        };
        std::vector<SCase> const arrCases = {
            {"inside", ZoneRectangle(10, 10), bCVector(50, 0, 50), gENavTestResult_Succeeded, true},
            {"on the inside of a side", ZoneRectangle(10, 10), bCVector(89.5f, 0, 50), gENavTestResult_Succeeded, true},
            {"across a side", ZoneRectangle(10, 10), bCVector(95, 0, 50), gENavTestResult_NegZoneOutOfNavZone, true},
            {"outside every zone", ZoneRectangle(10, 10), bCVector(500, 0, 500), gENavTestResult_NegZoneOutOfNavZone,
             false},
            // Larger than the zone: the zone is too small to hold it.
            {"larger than the zone", ZoneRectangle(80, 80), bCVector(50, 0, 50), gENavTestResult_NegZoneOutOfNavZone,
             false},
            // Fewer than three stakes are an illegal build.
            {"without stakes", {}, bCVector(50, 0, 50), gENavTestResult_NegZoneIllegalBuild, false},
            {"with crossed stakes",
             {bCVector(-10, 0, -10), bCVector(10, 0, 10), bCVector(10, 0, -10), bCVector(-10, 0, 10)},
             bCVector(50, 0, 50),
             gENavTestResult_NegZoneIllegalBuild,
             false},
        };
        for (SCase const & Case : arrCases)
        {
            gCNegZone_PS & NegZone = Map.AddNegZone(Case.m_arrStakes, Case.m_vecPosition);
            bCPropertyID   FoundID;
            EXPECT_EQ(Tester.TestNegZone(NegZone, &FoundID), Case.m_enuExpected) << Case.m_pcWhat;
            if (Case.m_enuExpected != gENavTestResult_NegZoneIllegalBuild)
            {
                EXPECT_EQ(FoundID == ZoneID, Case.m_bInZone) << Case.m_pcWhat;
            }
            EXPECT_EQ(Tester.TestNegZone(NegZone, nullptr), Case.m_enuExpected) << Case.m_pcWhat;
        }
        // Taken alone, a negative zone without stakes in a zone is no
        // outsider; outside every zone it is.
        bCPropertyID FoundID;
        EXPECT_FALSE(Tester.IsNegZoneOutsider(Map.AddNegZone({}, bCVector(50, 0, 50)), &FoundID));
        EXPECT_TRUE(FoundID == ZoneID);
        EXPECT_TRUE(Tester.IsNegZoneOutsider(Map.AddNegZone({}, bCVector(500, 0, 500)), &FoundID));
        EXPECT_FALSE(FoundID.IsValid());
    }
}

TEST(NavigationMapTester, InTheEditorAZonesOwnNegativeZoneTakesAnOverlapAway)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    Game.App().SetMode(gCTestGameApp::EMode::Edit);
    for (bool bWithNegZone : {false, true})
    {
        CSmallMap             Map;
        gCNavigationMapTester Tester(Map.Map());
        // The two overlap in the strip 80 <= x <= 100.
        gCNavZone_PS & First  = Map.AddZone(ZoneSquare(0, 0, 100));
        gCNavZone_PS & Second = Map.AddZone(ZoneSquare(80, 0, 100));
        // At (90, 50) both zones hold it; of equal sizes the first listed
        // is its zone. It covers the whole strip.
        if (bWithNegZone)
            Map.AddNegZone(ZoneRectangle(15, 60), bCVector(90, 0, 50));
        gENavTestResult const enuExpected =
            bWithNegZone ? gENavTestResult_Succeeded : gENavTestResult_NavZoneInConflict;
        EXPECT_EQ(Tester.TestNavZone(First), enuExpected) << bWithNegZone;
        EXPECT_EQ(Tester.TestNavZone(Second), enuExpected) << bWithNegZone;
    }
    // While a game runs the map's own look-up answers: uncompiled, it finds
    // no zone for the negative zone, and the overlap stays.
    Game.App().SetMode(gCTestGameApp::EMode::EditorPlaying);
    CSmallMap             Map;
    gCNavigationMapTester Tester(Map.Map());
    gCNavZone_PS &        First = Map.AddZone(ZoneSquare(0, 0, 100));
    Map.AddZone(ZoneSquare(80, 0, 100));
    gCNegZone_PS & NegZone = Map.AddNegZone(ZoneRectangle(15, 60), bCVector(90, 0, 50));
    EXPECT_EQ(Tester.TestNavZone(First), gENavTestResult_NavZoneInConflict);
    EXPECT_EQ(Tester.TestNegZone(NegZone, nullptr), gENavTestResult_NegZoneOutOfNavZone);
}

TEST(NavigationMap, TheZoneChosenAmongGivenZonesIsTheSmallestThatHoldsThePoint)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    CSmallMap      Map;
    gCNavZone_PS & Big   = Map.AddZone(ZoneSquare(0, 0, 1000));
    gCNavZone_PS & Small = Map.AddZone(ZoneSquare(100, 100, 100));
    gCNavZone_PS & Same  = Map.AddZone(ZoneSquare(100, 100, 100));
    struct SCase
    {
        char const *   m_pcWhat;
        bCVector       m_vecPoint;
        TSF32          m_fMinimumRadius;
        gCNavZone_PS * m_pExpected;
    };
    std::vector<SCase> const arrCases = {
        {"in the small zone (of two equal ones the first)", bCVector(150, 0, 150), -1.0f, &Small},
        {"in the big zone only", bCVector(500, 0, 500), -1.0f, &Big},
        {"on the small zone's corner", bCVector(100, 0, 100), -1.0f, &Small},
        {"small zones too small for the radius", bCVector(150, 0, 150), 100.0f, &Big},
        {"every zone too small", bCVector(150, 0, 150), 1000.0f, nullptr},
        {"above every band", bCVector(150, 1000, 150), -1.0f, nullptr},
        {"outside every zone", bCVector(-50, 0, 500), -1.0f, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        bCPropertyID Area;
        bool         bIsPath = true;
        EXPECT_EQ(Map.Map().GetZoneFromLists(Map.Map().GetNavZonePSList(), Map.Map().GetNavPathPSList(),
                                             Case.m_vecPoint, Area, bIsPath, true, false, Case.m_fMinimumRadius),
                  bEResult_Ok)
            << Case.m_pcWhat;
        if (Case.m_pExpected)
        {
            EXPECT_TRUE(Area == Case.m_pExpected->GetEntity()->GetID()) << Case.m_pcWhat;
            EXPECT_FALSE(bIsPath) << Case.m_pcWhat;
        }
        else
        {
            EXPECT_FALSE(Area.IsValid()) << Case.m_pcWhat;
            // Nothing found: the path flag is not written.
            EXPECT_TRUE(bIsPath) << Case.m_pcWhat;
        }
    }
    EXPECT_FALSE(Same.GetEntity()->GetID() == Small.GetEntity()->GetID());
}

TEST(NavigationMapTester, TheAdminsTesterSeesTheZonesOfTheAdminsMapComeAndGo)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    Game.App().SetMode(gCTestGameApp::EMode::Edit);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    gCNavigationMapTester & Tester = *pAdmin->GetNavigationMapTester();
    CSmallMap               Map;
    gCNavZone_PS &          First  = Map.AddZone(ZoneSquare(0, 0, 100));
    gCNavZone_PS &          Second = Map.AddZone(ZoneSquare(50, 50, 100));
    // The zones came to the admin's map through their entities.
    ASSERT_EQ(pAdmin->GetNavZonePSList().GetCount(), 2);
    EXPECT_EQ(Tester.TestNavZone(First), gENavTestResult_NavZoneInConflict);
    Map.RemoveZone(Second);
    ASSERT_EQ(pAdmin->GetNavZonePSList().GetCount(), 1);
    EXPECT_EQ(Tester.TestNavZone(First), gENavTestResult_Succeeded);
}
