// The navigation admin as a game module: made with the game, found through
// its accessor, and the registration rule of its lists and of the map's
// (a second registration answers 0, removal from the end keeps the order,
// an interaction leaves the flee list with the interaction list). A zone
// joins the map when its entity takes it and leaves when it is removed.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"

namespace
{
    // Turns the address of an int into a typed pointer that serves as an identity only. It must
    // never be dereferenced, so it suits only lists that store and compare pointers. Different
    // array slots give different identities.
    template <typename T> T * Fake(int & a_iStorage)
    {
        return reinterpret_cast<T *>(&a_iStorage);
    }
} // namespace

// No CGameSandbox exists here, so no game has made the admin and the accessor has to answer null
// instead of creating one. Callers outside a running game must therefore expect null.
TEST(NavigationAdmin, IsAbsentWithoutAGame)
{
    EXPECT_EQ(gCNavigationAdmin::GetInstance(), nullptr);
}

// Works on a map of its own, without a game or an admin, so the rule is tested on the lists alone.
// bEResult_Ok means the list changed, bEResult_False that it did not.
TEST(NavigationAdmin, ListsFollowTheRegistrationRule)
{
    gCNavigationMap Map;
    int             arrStorage[3] = {};
    // Every list of the map keeps one rule; a table over three of them and
    // the interaction list with its flee list below.
    gCNavZone_PS * const pZoneA = Fake<gCNavZone_PS>(arrStorage[0]);
    gCNavZone_PS * const pZoneB = Fake<gCNavZone_PS>(arrStorage[1]);
    gCNavZone_PS * const pZoneC = Fake<gCNavZone_PS>(arrStorage[2]);
    EXPECT_EQ(Map.RegisterNavZonePS(pZoneA), bEResult_Ok);
    EXPECT_EQ(Map.RegisterNavZonePS(pZoneB), bEResult_Ok);
    EXPECT_EQ(Map.RegisterNavZonePS(pZoneC), bEResult_Ok);
    // The duplicate must not be appended: three zones less the one removed next leave exactly two.
    EXPECT_EQ(Map.RegisterNavZonePS(pZoneB), bEResult_False);
    EXPECT_EQ(Map.DeregisterNavZonePS(pZoneA), bEResult_Ok);
    ASSERT_EQ(Map.GetNavZonePSList().GetCount(), 2);
    // Removing the first entry moves the others up without reordering them: B goes from index 1 to
    // 0 and C from 2 to 1. Swapping the last entry into the gap would put C first.
    EXPECT_EQ(Map.GetNavZonePSList()[0], pZoneB);
    EXPECT_EQ(Map.GetNavZonePSList()[1], pZoneC);
    EXPECT_EQ(Map.DeregisterNavZonePS(pZoneA), bEResult_False);

    // Reuses the address that pZoneA had. The list of negative zones is separate from that of the
    // zones, so the same address is new to it.
    gCNegZone_PS * const pNeg = Fake<gCNegZone_PS>(arrStorage[0]);
    EXPECT_EQ(Map.RegisterNegZonePS(pNeg), bEResult_Ok);
    EXPECT_EQ(Map.RegisterNegZonePS(pNeg), bEResult_False);
    EXPECT_EQ(Map.DeregisterNegZonePS(pNeg), bEResult_Ok);
    EXPECT_EQ(Map.DeregisterNegZonePS(pNeg), bEResult_False);
    gCNavOffset_PS * const pOffset = Fake<gCNavOffset_PS>(arrStorage[1]);
    EXPECT_EQ(Map.RegisterNavOffsetPS(pOffset), bEResult_Ok);
    EXPECT_EQ(Map.RegisterNavOffsetPS(pOffset), bEResult_False);
    // A count of 1 shows that the refused second registration added nothing.
    EXPECT_EQ(Map.GetNavOffsetPSList().GetCount(), 1);

    gCInteraction_PS * const pUse  = Fake<gCInteraction_PS>(arrStorage[0]);
    gCInteraction_PS * const pFlee = Fake<gCInteraction_PS>(arrStorage[1]);
    EXPECT_EQ(Map.RegisterInteractionPS(pUse), bEResult_Ok);
    EXPECT_EQ(Map.RegisterInteractionPS(pFlee), bEResult_Ok);
    // The flee entry is added by hand, and only for pFlee. Deregistering the interaction must then
    // clear both lists, or the flee list would keep a pointer to an interaction that has left the
    // map.
    Map.AccessFleeList().Add(pFlee);
    EXPECT_EQ(Map.DeregisterInteractionPS(pFlee), bEResult_Ok);
    EXPECT_EQ(Map.GetFleeList().GetCount(), 0);
    ASSERT_EQ(Map.GetInteractionPSList().GetCount(), 1);
    EXPECT_EQ(Map.GetInteractionPSList()[0], pUse);
    EXPECT_EQ(Map.DeregisterInteractionPS(pFlee), bEResult_False);

    // An uncompiled map finds no zone and writes nothing.
    bCPropertyID Area;
    // Starts as true, so a false written by a query without a result would show.
    bool         bIsPath = true;
    EXPECT_EQ(Map.GetZone(bCVector(0, 0, 0), Area, bIsPath, false, true, -1.0f), bEResult_False);
    EXPECT_TRUE(bIsPath);
}

TEST(NavigationAdmin, IsAGameModuleAndZonesRegisterThroughTheirEntity)
{
    CGameSandbox Game;
    // The game has to start first, because the admin is made with it. The sandbox must outlive
    // each use of pAdmin below.
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);

    // The doors and the navigation are fakes in a local array. Each is deregistered again before
    // the test goes on to a real zone, so the admin keeps no pointer into this stack frame.
    int               arrStorage[2] = {};
    gCDoor_PS * const pDoorA        = Fake<gCDoor_PS>(arrStorage[0]);
    gCDoor_PS * const pDoorB        = Fake<gCDoor_PS>(arrStorage[1]);
    EXPECT_EQ(pAdmin->RegisterDoorPS(pDoorA), bEResult_Ok);
    EXPECT_EQ(pAdmin->RegisterDoorPS(pDoorB), bEResult_Ok);
    EXPECT_EQ(pAdmin->RegisterDoorPS(pDoorA), bEResult_False);
    EXPECT_EQ(pAdmin->DeregisterDoorPS(pDoorA), bEResult_Ok);
    EXPECT_EQ(pAdmin->DeregisterDoorPS(pDoorA), bEResult_False);
    EXPECT_EQ(pAdmin->DeregisterDoorPS(pDoorB), bEResult_Ok);
    EXPECT_EQ(pAdmin->DeregisterDoorPS(pDoorB), bEResult_False) << "an empty list answers 0";
    gCNavigation_PS * const pNavigation = Fake<gCNavigation_PS>(arrStorage[0]);
    EXPECT_EQ(pAdmin->RegisterNavigationPS(pNavigation), bEResult_Ok);
    EXPECT_EQ(pAdmin->RegisterNavigationPS(pNavigation), bEResult_False);
    // The region-of-interest list is separate from the main one: it accepts a pointer that the
    // main list already holds, and still has it to remove after the main list has let it go.
    EXPECT_EQ(pAdmin->RegisterNavigationPSInROI(pNavigation), bEResult_Ok);
    EXPECT_EQ(pAdmin->DeregisterNavigationPS(pNavigation), bEResult_Ok);
    EXPECT_EQ(pAdmin->DeregisterNavigationPSInROI(pNavigation), bEResult_Ok);
    EXPECT_EQ(pAdmin->GetNavigationPSList().GetCount(), 0);

    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pZone));
    // Gives up the reference that came with new. The entity's own reference keeps the zone alive,
    // so pZone stays usable while the entity holds the set.
    pZone->ReleaseReference();
    ASSERT_EQ(pAdmin->GetNavZonePSList().GetCount(), 1);
    EXPECT_EQ(pAdmin->GetNavZonePSList()[0], pZone);
    // The refusal proves that AddPropertySet has already registered the zone; nothing in this test
    // did so by hand.
    EXPECT_EQ(pAdmin->RegisterNavZonePS(pZone), bEResult_False);
    // The entity held the remaining reference, so pZone must not be used after this line. The list
    // is checked by its count only.
    ASSERT_TRUE(pEntity->RemovePropertySet(pZone));
    EXPECT_EQ(pAdmin->GetNavZonePSList().GetCount(), 0);
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

TEST(NavigationAdmin, InTheEditorTheZoneFollowsItsEntityAndInTheGameItKeepsThePlaceItWasAddedAt)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    // Runs the same steps once per mode, each with a fresh entity and zone, so nothing carries
    // over from the editor pass to the game pass.
    for (gCTestGameApp::EMode enuMode : {gCTestGameApp::EMode::Edit, gCTestGameApp::EMode::Game})
    {
        Game.App().SetMode(enuMode);
        bool const              bEditor = enuMode == gCTestGameApp::EMode::Edit;
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        gCNavZone_PS * const pZone = new gCNavZone_PS;
        // The stakes form a triangle with corners (0, 0), (100, 0) and (100, 100) in XZ. They are
        // added before the entity takes the zone, since in the game the zone keeps the place it
        // had at that moment.
        for (bCVector const & vecStake : {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100)})
            pZone->AccessPoint().Add(vecStake);
        ASSERT_TRUE(pEntity->AddPropertySet(pZone));
        pZone->ReleaseReference();
        // The point (80, 20) lies inside because its z is smaller than its x and its x is below
        // 100. It holds in both modes, as the entity has not moved yet.
        EXPECT_TRUE(pZone->Test3DPointInZone(bCVector(80.0f, 0.0f, 20.0f), TSFalse));
        bCMatrix matMoved;
        matMoved.SetIdentity();
        matMoved.AccessTranslation() = bCVector(5000.0f, 0.0f, 0.0f);
        pEntity->SetWorldMatrix(matMoved);
        // The entity has moved 5000 along x, so the point to test becomes (5080, 20). In the
        // editor only the new place is inside, in the game only the old one; the two checks
        // together rule out a zone that covers both.
        EXPECT_EQ(bool(pZone->Test3DPointInZone(bCVector(5080.0f, 0.0f, 20.0f), TSFalse)), bEditor);
        EXPECT_EQ(bool(pZone->Test3DPointInZone(bCVector(80.0f, 0.0f, 20.0f), TSFalse)), !bEditor);
        pEntity->Destroy();
        pEntity->ReleaseReference();
    }
}

TEST(NavigationAdmin, AZoneLeavesTheMapWhenItsEntityIsDestroyed)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pZone));
    pZone->ReleaseReference();
    ASSERT_EQ(pAdmin->GetNavZonePSList().GetCount(), 1);
    // The set is not removed first: destroying the entity must take the zone off the list by
    // itself. The count is checked before the entity's last reference goes, so leaving depends on
    // Destroy and not on the destructor.
    pEntity->Destroy();
    EXPECT_EQ(pAdmin->GetNavZonePSList().GetCount(), 0);
    pEntity->ReleaseReference();

    // A zone destroyed on its own leaves the map as well.
    gCNavZone_PS * const pLoose = new gCNavZone_PS;
    // This zone has no entity to register it, so the test does it by hand.
    ASSERT_EQ(pAdmin->RegisterNavZonePS(pLoose), bEResult_Ok);
    // The test still holds its reference here, so the object exists until ReleaseReference below.
    // It is Destroy that deregisters it.
    pLoose->Destroy();
    EXPECT_EQ(pAdmin->GetNavZonePSList().GetCount(), 0);
    pLoose->ReleaseReference();
}

TEST(NavigationAdmin, TheWorldANewGamePlaysBringsItsZoneTheHoleRoundTheFountainAndTheStonesCircle)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    // Writing the sample world builds real entities in the running game, zones included. They must
    // be gone before the world is started, or the counts below would include them.
    ASSERT_TRUE(g_WriteSampleWorld());
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // The generator's own zone left with its entities.
    EXPECT_EQ(pAdmin->GetNavZonePSList().GetCount(), 0);
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName()), nullptr);

    // The entities are looked up by the same name constants that the generator's header provides.
    eCEntity * const pZoneEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleNavZoneName));
    eCEntity * const pHoleEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleNegZoneName));
    ASSERT_NE(pZoneEntity, nullptr);
    ASSERT_NE(pHoleEntity, nullptr);
    // GetPropertySet answers with the base type, and the enumerator passed must match the type
    // cast to. A null result stays null through static_cast, so the assertions below still catch a
    // missing set.
    auto * const pZone = static_cast<gCNavZone_PS *>(pZoneEntity->GetPropertySet(eEPropertySetType_NavZone));
    auto * const pHole = static_cast<gCNegZone_PS *>(pHoleEntity->GetPropertySet(eEPropertySetType_NegZone));
    ASSERT_NE(pZone, nullptr);
    ASSERT_NE(pHole, nullptr);
    // The village's zone and those of the crafts', the travel's, the
    // thieving's and the sleepers' sites, the reading room, the shrine, the
    // tomb, the smithy, the workers' places and the seven grounds of the
    // other folk's work, each round its own place (their stakes in their
    // entity's space).
    ASSERT_EQ(pAdmin->GetNavZonePSList().GetCount(), 17);
    // The village's zone comes first in the list. The table below names the 16 others, which makes
    // 17.
    EXPECT_EQ(pAdmin->GetNavZonePSList()[0], pZone);
    // Pairs the name of each zone entity with a world position that has to lie in that zone.
    for (auto const & Site :
         {std::pair<char const *, bCVector>{"Sample_CraftsZone", bCVector(3000.0f, 0.0f, -1580.0f)},
          std::pair<char const *, bCVector>{"Sample_TravelZone", bCVector(3000.0f, 0.0f, 1400.0f)},
          std::pair<char const *, bCVector>{"Sample_ThievingZone", bCVector(2000.0f, 0.0f, -2600.0f)},
          std::pair<char const *, bCVector>{"Sample_SlumberZone", bCVector(4450.0f, 0.0f, -1500.0f)},
          std::pair<char const *, bCVector>{"Sample_ReadingZone", bCVector(3250.0f, 0.0f, -2770.0f)},
          std::pair<char const *, bCVector>{"Sample_ShrineZone", bCVector(-500.0f, 0.0f, -2600.0f)},
          std::pair<char const *, bCVector>{"Sample_TombZone", bCVector(1150.0f, 0.0f, -3380.0f)},
          std::pair<char const *, bCVector>{"Sample_SmithyZone", bCVector(-500.0f, 0.0f, -3380.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkZone", bCVector(3975.0f, 0.0f, -3600.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkGround1", bCVector(3500.0f, 0.0f, 4350.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkGround2", bCVector(4650.0f, 0.0f, 4350.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkGround3", bCVector(3500.0f, 0.0f, 3200.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkGround4", bCVector(4650.0f, 0.0f, 3200.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkGround5", bCVector(3500.0f, 0.0f, 2050.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkGround6", bCVector(4650.0f, 0.0f, 2050.0f)},
          std::pair<char const *, bCVector>{"Sample_WorkGround7", bCVector(4650.0f, 0.0f, 900.0f)}})
    {
        eCEntity * const pSite = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(Site.first));
        // A missing entity becomes a null zone instead of a crash, and the assertion then prints
        // the name of the site.
        auto * const     pStake =
            pSite ? static_cast<gCNavZone_PS *>(pSite->GetPropertySet(eEPropertySetType_NavZone)) : nullptr;
        ASSERT_NE(pStake, nullptr) << Site.first;
        EXPECT_TRUE(pStake->Test3DPointInZone(Site.second, TSFalse)) << Site.first;
        // The point (0, 300) is the start position in the village. With the next check it shows
        // that neither zone covers the other's sample point, so the site is not simply part of the
        // village.
        EXPECT_FALSE(pStake->Test3DPointInZone(bCVector(0.0f, 0.0f, 300.0f), TSFalse)) << Site.first;
        EXPECT_FALSE(pZone->Test3DPointInZone(Site.second, TSFalse)) << Site.first;
    }
    ASSERT_EQ(pAdmin->GetNavigationMap().GetNegZonePSList().GetCount(), 1);
    EXPECT_EQ(pAdmin->GetNavigationMap().GetNegZonePSList()[0], pHole);
    // The hole refers to its zone through a proxy to the zone's entity, and that link must survive
    // writing and loading the world.
    EXPECT_EQ(pHole->GetZoneEntityProxy().GetEntity(), pZoneEntity);

    // The stake update ran before the zone was written: centre, radius and
    // winding came along; the start position and the stone lie in the zone,
    // the fountain in the hole.
    EXPECT_TRUE(pZone->GetZoneIsCCW());
    // The radius reaches from the stakes' mean (-466.67, 866.67) to the
    // farthest stake, the north-east corner (1000, 2000).
    EXPECT_NEAR(pZone->GetRadius(), std::sqrt(4400.0f / 3.0f * (4400.0f / 3.0f) + 3400.0f / 3.0f * (3400.0f / 3.0f)),
                0.01f);
    EXPECT_TRUE(pZone->Test3DPointInZone(bCVector(0.0f, 0.0f, 300.0f), TSFalse));
    EXPECT_TRUE(pZone->Test3DPointInZone(bCVector(0.0f, 0.0f, 1500.0f), TSFalse));
    // This point lies about 1699 from the stakes' mean, less than the radius of about 1853.5. The
    // radius alone would let it in, so the answer has to come from the outline itself.
    EXPECT_FALSE(pZone->Test3DPointInZone(bCVector(0.0f, 0.0f, 2500.0f), TSFalse));
    // The yard in the south-west corner is walkable; north of it is not.
    EXPECT_TRUE(pZone->Test3DPointInZone(bCVector(-1200.0f, 0.0f, 300.0f), TSFalse));
    // Also well within the radius, at about 734 from the mean, yet outside: the outline turns
    // inward here.
    EXPECT_FALSE(pZone->Test3DPointInZone(bCVector(-1200.0f, 0.0f, 900.0f), TSFalse));
    EXPECT_FLOAT_EQ(pZone->GetZoneTopHeight(), 150.0f);
    EXPECT_TRUE(pHole->Test3DPointInZone(bCVector(0.0f, 0.0f, 1200.0f), TSFalse));
    // The start position must stay clear of the hole, or a new game would begin on ground cut out
    // of the zone.
    EXPECT_FALSE(pHole->Test3DPointInZone(bCVector(0.0f, 0.0f, 300.0f), TSFalse));
    EXPECT_EQ(pHole->GetPSObject(), nullptr) << "no compilation has run";

    // The stone is an obstacle of one circle.
    eCEntity * const pStone = eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Sample_Stone"));
    ASSERT_NE(pStone, nullptr);
    auto * const pCircle =
        static_cast<gCCollisionCircle_PS *>(pStone->GetPropertySet(eEPropertySetType_CollisionCircle));
    ASSERT_NE(pCircle, nullptr);
    // The stone's is the only collision circle set registered in the whole world, so the entry at
    // index 0 must be the set found through the entity.
    ASSERT_EQ(pAdmin->GetNavigationMap().GetCollisionCirclePSList().GetCount(), 1);
    EXPECT_EQ(pAdmin->GetNavigationMap().GetCollisionCirclePSList()[0], pCircle);
    EXPECT_TRUE(pCircle->GetEnabledAsObstacle());
    EXPECT_EQ(pCircle->GetCircleCount(), 1u);
    // Stops the test before the index below if the radius list is empty. The list must hold one
    // entry for the one circle counted above.
    ASSERT_EQ(pCircle->GetRadius().GetCount(), 1);
    EXPECT_EQ(pCircle->GetRadius()[0], 80.0f);
}
