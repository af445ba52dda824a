// The navigation component's movement along the way: the back trail, the
// water scripts of a frame, the zone bookkeeping, the stepped movement, the
// next poses filled from a navigation path, the height correction and the
// free navigation after the player or the party leader.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/session/ts_session.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_infotesting.h"
#include "ts_navadmintesting.h"
#include "ts_navmapentities.h"
#include "ts_testmovement.h"

namespace
{
    class NavigationMovement : public CNavAdminGameTest
    {
    protected:
        void SetUp() override
        {
            CNavAdminGameTest::SetUp();
            // A failed ASSERT in the base SetUp returns from that function alone, so without this
            // check the set-up would go on with a game that did not start.
            if (HasFatalFailure())
                return;
            m_pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
            m_pMovement   = new CRecordingMovement;
            // The stepped movement test works out its waiting time from this 400, so the two
            // numbers have to change together.
            m_pMovement->SetForwardSpeedMax(400.0f);
            m_pNpc = g_NavMapPlace(m_arrEntities, bCVector(0, 0, 0), {m_pNavigation, m_pMovement});
        }
        // Replaces the base TearDown without calling it. The loop is the same, so calling both
        // would release each entity twice.
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
        }
        // Sets the whole matrix, not just the position: a turn left over from an earlier step is
        // reset to the identity rotation.
        void            Place(bCVector const & a_vecAt) { m_pNpc->SetWorldMatrix(g_NavMapPose(a_vecAt)); }
        static bCMatrix g_NavMapPose(bCVector const & a_vecAt)
        {
            bCMatrix matPose;
            matPose.SetIdentity();
            matPose.AccessTranslation() = a_vecAt;
            return matPose;
        }

        // Keeps the script calls in order in m_arrCalls and gives the answers a test puts into
        // m_mapAnswers, so script limits can be set without real scripts.
        gCRecordingScriptAdmin m_Scripts;
        gCNavigation_PS *      m_pNavigation = nullptr;
        CRecordingMovement *   m_pMovement   = nullptr;
        eCDynamicEntity *      m_pNpc        = nullptr;
    };

    // The forward axis of a rotation.
    bCVector NavMoveForward(bCQuaternion const & a_quatRotation)
    {
        bCMatrix matRotation;
        matRotation.SetToRotation(a_quatRotation);
        // The Z axis counts as forward, so a character with the identity rotation faces along +Z
        // and a facing of X = 1 means it was turned.
        return matRotation.GetZAxis();
    }
} // namespace

// Follows one trail through its life: seeded outside the area, grown by distance, dropped inside
// the area and finally filled beyond its cap.
TEST_F(NavigationMovement, TheBackTrailGrowsBySteps25CmAndStartsAtTheLastUseablePosition)
{
    gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    // The position lies 100 cm from the character, so the seeded element and the character's own
    // element can be told apart. With no current zone, the character counts as outside the area.
    m_pNavigation->SetLastUseableNavPosition(bCVector(-100, 0, 0), Zone.GetEntity()->GetID(), TSFalse);
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    m_pNavigation->OnProcess();
    auto const & arrTrail = m_pNavigation->GetBackTrail();
    ASSERT_EQ(arrTrail.GetCount(), 2) << "the last useable position, then the character";
    EXPECT_EQ(arrTrail[0].m_Pose.GetPosition(), bCVector(-100, 0, 0));
    bCVector const vecFacing = NavMoveForward(arrTrail[0].m_Pose.GetRotation());
    EXPECT_NEAR(vecFacing.GetX(), 1.0f, 1e-5f) << "facing the character";
    EXPECT_EQ(arrTrail[1].m_Pose.GetPosition(), bCVector(0, 0, 0));
    EXPECT_EQ(arrTrail[1].m_enuMovementMode, m_pMovement->GetMovementMode());
    EXPECT_FALSE(arrTrail[1].m_bFlag);

    // Standing still adds nothing, 20 cm neither, 30 cm one element.
    m_pNavigation->OnProcess();
    // 20 cm is under the 25 cm step. As nothing is stored here, the next distance is still
    // measured from the element at the origin, which gives 30 cm and not the way from X 20.
    Place(bCVector(20, 0, 0));
    m_pNavigation->OnProcess();
    EXPECT_EQ(arrTrail.GetCount(), 2);
    Place(bCVector(0, 0, 30));
    m_pNavigation->OnProcess();
    ASSERT_EQ(arrTrail.GetCount(), 3);
    EXPECT_EQ(arrTrail[2].m_Pose.GetPosition(), bCVector(0, 0, 30));

    // Inside an area an NPC loses its trail the next frame.
    m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    m_pNavigation->OnProcess();
    EXPECT_EQ(arrTrail.GetCount(), 0);

    // Capped at 600 for characters other than the player.
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    m_pNavigation->AccessLastUseableNavigationZoneProxy().Destroy();
    // The 30 cm between positions is above the step of 25, so each call adds an element. Of the
    // 650, the oldest are dropped: index 599 holds i = 649, at Z 19470, and index 0 holds i = 50.
    for (TSI32 i = 0; i < 650; ++i)
    {
        Place(bCVector(0, 0, 30.0f * i));
        m_pNavigation->UpdateBackTrail();
    }
    ASSERT_EQ(arrTrail.GetCount(), 600);
    EXPECT_EQ(arrTrail[599].m_Pose.GetPosition(), bCVector(0, 0, 30.0f * 649)) << "the newest kept";
}

// The script depends on the contact kept from the frame before and the depth of this one: newly
// under runs the enter script, newly out the leave script, and under in both the water script.
TEST_F(NavigationMovement, DivingAndLeavingInTwoFramesRunsEnterThenLeaveNeverTheWaterScript)
{
    m_pNavigation->AccessOnEnterWater() = bCString("Water_Dive");
    m_pNavigation->AccessOnWater()      = bCString("Water_Swim");
    m_pNavigation->AccessOnLeaveWater() = bCString("Water_Surface");
    // The fraction shows how the script parameter is made: -30.7 becomes -30, cut towards zero,
    // where rounding down would give -31.
    m_pNavigation->SetUnderWaterDepth(-30.7f);
    m_pNavigation->OnProcess();
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 2u) << "nothing else that frame";
    EXPECT_EQ(m_Scripts.m_arrCalls[0].strName, "CheckAutoLootWater");
    EXPECT_EQ(m_Scripts.m_arrCalls[0].iParam, -30);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pSelf, m_pNpc);
    EXPECT_EQ(m_Scripts.m_arrCalls[1].strName, "Water_Dive");
    EXPECT_TRUE(m_pNavigation->GetHasWaterContact());
    // A depth of 0 counts as out of the water. The recorded calls are not cleared between frames,
    // so the leave script is the third entry.
    m_pNavigation->SetUnderWaterDepth(0.0f);
    m_pNavigation->OnProcess();
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 3u);
    EXPECT_EQ(m_Scripts.m_arrCalls[2].strName, "Water_Surface");
    EXPECT_TRUE(m_Scripts.Calls("Water_Swim").empty());
    EXPECT_FALSE(m_pNavigation->GetHasWaterContact());
    // Staying under: the water script each frame.
    m_pNavigation->SetUnderWaterDepth(-5.0f);
    // The contact was lost above, so the first of these two frames enters the water again and the
    // second is the first one to run the water script. That is why two frames give one call.
    m_pNavigation->OnProcess();
    m_pNavigation->OnProcess();
    EXPECT_EQ(m_Scripts.Calls("Water_Swim").size(), 1u);
}

// Runs the same goal logic with no waited time, with too little and with more than enough, and
// then in the processing range, where the stepped movement must leave the character alone.
TEST_F(NavigationMovement, TheSteppedMovementSnapsStepsAndFacesItsGoal)
{
    // A quarter turn about the Y axis, so that the goal's rotation differs from the identity
    // rotation that Place gives.
    bCQuaternion const quatTurned(0.0f, 0.7071068f, 0.0f, 0.7071068f);
    m_pNavigation->SetWishedMovementMode(gECharMovementMode_Run);
    EXPECT_FALSE(m_pNavigation->RunSimpleMovement()) << "no goal";
    // Time 0 and a goal farther than the snap: placed at once, turned.
    m_pNavigation->SetGoalPose(bCMotion(bCVector(0, 0, 500), quatTurned), TSFalse);
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(0, 0, 500));
    EXPECT_TRUE(m_pNavigation->GetGoalReached());
    // A step short of the goal: on the straight line, facing it.
    Place(bCVector(0, 0, 0));
    m_pNavigation->SetGoalPose(bCMotion(bCVector(1000, 0, 0), quatTurned), TSFalse);
    // The time for a step of 300 cm: speed of the mode x "ForwardSpeedMax"
    // x the time waited.
    TSF32 const fTime = 300.0f / (m_pMovement->GetSpeedByMode(gECharMovementMode_Run) * 400.0f);
    // The step is speed x 400 x fTime, and fTime was divided by the same product, so it comes out
    // at 300 cm whatever speed the mode has.
    m_pNavigation->UpdateSimpleMovementTime(fTime, TSFalse);
    TSF32 const fStep = 300.0f;
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    // 300 of the 1000 cm are covered. The position is compared with a tolerance because the step
    // went through a division and a multiplication, while a reached goal is compared exactly.
    EXPECT_NEAR(m_pNpc->GetWorldPosition().GetX(), fStep, 0.1f);
    EXPECT_NEAR(m_pNpc->GetWorldMatrix().GetZAxis().GetX(), 1.0f, 1e-5f) << "facing the goal";
    EXPECT_FALSE(m_pNavigation->GetGoalReached());
    // The step uses up the waited time. If it stayed, the next call would walk the same 300 cm
    // once more.
    EXPECT_EQ(m_pNavigation->GetSimpleMovementTime(), 0.0f);
    // Within a step: reached exactly, with the goal's rotation.
    m_pNavigation->UpdateSimpleMovementTime(100.0f, TSFalse);
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(1000, 0, 0));
    EXPECT_TRUE(m_pNavigation->GetGoalReached());
    // In the processing range nothing moves.
    m_pNavigation->SetGoalPose(bCMotion(bCVector(0, 0, 0), quatTurned), TSFalse);
    // The call still returns true here, so its result does not tell whether the character moved;
    // the unchanged position does.
    m_pNavigation->SetIsInProcessingRange(TSTrue);
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(1000, 0, 0));
}

// The path's points run towards +X while the walk goes from X 3500 to 500, so both the order of
// the points and the facing have to be turned round.
TEST_F(NavigationMovement, APathWalkedDownItsPointsFacesAlongThePath)
{
    gCNavPath_PS & Path = g_NavMapAddPath(
        m_pAdmin->GetNavigationMap(), m_arrEntities,
        {bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(2000, 0, 0), bCVector(3000, 0, 0), bCVector(4000, 0, 0)},
        200, nullptr, nullptr);
    // Start and target lie beside the line of the points. Facing from the start (3500, 0, 60) to a
    // point at X 3000 would give X of about -0.993, which the tolerance below rejects; along the
    // path it is -1.
    bCVector const vecFrom(3500, 0, 60), vecTo(500, 0, -30);
    bCMatrix       matWorld;
    TSI32          iStart = -1, iEnd = -1;
    // Asks the path itself for the start and end points, so the checks below follow its choice and
    // need no fixed indices.
    ASSERT_TRUE(Path.UseNavigationPath(vecFrom, vecTo, matWorld, iStart, iEnd));
    ASSERT_GT(iStart, iEnd) << "down the points";
    ASSERT_GE(iEnd, 0);
    EXPECT_FALSE(m_pNavigation->FillNextForNavigationPath(vecFrom, vecTo)) << "no path";
    m_pNavigation->SetNavigationPath(&Path);
    ASSERT_TRUE(m_pNavigation->FillNextForNavigationPath(vecFrom, vecTo));
    auto const & arrNext = m_pNavigation->GetNext();
    // The points from iStart down to iEnd are iStart - iEnd + 1 poses, and the target adds one.
    // From point 3 to point 1, for example, it is 3 + 1 = 4.
    ASSERT_EQ(arrNext.GetCount(), iStart - iEnd + 2);
    // The next poses are stored backwards: the last element is walked to first, and index 0 is the
    // final target.
    bCMotion const & First = arrNext[arrNext.GetCount() - 1];
    EXPECT_EQ(First.GetPosition(), bCVector(1000.0f * iStart, 0, 0));
    bCVector const vecFacing = NavMoveForward(First.GetRotation());
    EXPECT_NEAR(vecFacing.GetX(), -1.0f, 1e-5f) << "along the path, not from the start";
    EXPECT_EQ(arrNext[0].GetPosition(), vecTo) << "the target last";
}

// Moves the character out of the zone and back in, then on within it, and checks after each
// look-up what was replaced and what was remembered.
TEST_F(NavigationMovement, TheZoneLookUpFollowsTheCharacterAndRemembersEachNet)
{
    gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
    EXPECT_EQ(m_pNavigation->GetCurrentZoneEntityProxy().GetEntity(), Zone.GetEntity()) << "placed by the compile";
    Place(bCVector(3000, 0, 0));
    // The compile may already have left entries, so the count is compared with this one and not
    // with a fixed number.
    TSI32 const iPassed = m_pNavigation->GetPassed().GetCount();
    m_pNavigation->UpdateZoneIDs(TSTrue);
    EXPECT_EQ(m_pNavigation->GetCurrentZoneEntityProxy().GetEntity(), nullptr);
    // On leaving, the zone moves from the current to the last proxy, and the new position is put
    // at the front of the passed ones.
    EXPECT_EQ(m_pNavigation->GetLastZoneEntityProxy().GetEntity(), Zone.GetEntity());
    ASSERT_EQ(m_pNavigation->GetPassed().GetCount(), iPassed + 1);
    EXPECT_EQ(m_pNavigation->GetPassed()[0], bCVector(3000, 0, 0));
    Place(bCVector(100, 0, 100));
    m_pNavigation->UpdateZoneIDs(TSFalse);
    EXPECT_EQ(m_pNavigation->GetCurrentZoneEntityProxy().GetEntity(), Zone.GetEntity());
    EXPECT_EQ(m_pNavigation->GetLastUseableNavPosition(), bCVector(100, 0, 100));
    ASSERT_EQ(m_pNavigation->GetVisitedNavClusters().GetCount(), 1);
    EXPECT_EQ(m_pNavigation->GetVisitedNavClusters()[0].m_vecPosition, bCVector(100, 0, 100));
    // Still the same zone: the element of the first visit gets the new position and no second one
    // is added, so the list holds the latest position in a net.
    Place(bCVector(200, 0, 100));
    m_pNavigation->UpdateZoneIDs(TSFalse);
    ASSERT_EQ(m_pNavigation->GetVisitedNavClusters().GetCount(), 1) << "one element a net";
    EXPECT_EQ(m_pNavigation->GetVisitedNavClusters()[0].m_vecPosition, bCVector(200, 0, 100));
}

// The first part measures how far the character may be from its last useable position before it is
// placed back; the second shows the states in which it stays where it is.
TEST_F(NavigationMovement, AStrandedCharacterIsPlacedBackAtItsLastUseablePosition)
{
    gCNavZone_PS & Zone           = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    m_pMovement->m_bSelfControl   = TSTrue;
    m_pMovement->m_bFloorFixedNow = TSFalse;
    m_pNavigation->SetLastUseableNavPosition(bCVector(100, 0, 100), Zone.GetEntity()->GetID(), TSFalse);
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecAt;
        bool         m_bPlaced;
    };
    // The first case is about 5.8 cm away level and 50 cm up, and is left alone. The second is
    // exactly 10 cm away, so the limit itself already counts as stranded. The third has no level
    // distance at all and is placed because of its 100 cm of height.
    for (SCase const & Case :
         {SCase{"within 10 cm", bCVector(105, 50, 103), false}, SCase{"10 cm away", bCVector(110, 0, 100), true},
          SCase{"1 m above", bCVector(100, 100, 100), true}})
    {
        // The character starts turned, so the forward check below shows that being placed back
        // also resets the rotation.
        m_pNpc->SetWorldMatrix(bCMatrix(bCQuaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f), Case.m_vecAt));
        // The commands pile up over the cases; without clearing them, the third case would count
        // the stop of the second as well.
        m_pMovement->m_arrCommands.clear();
        EXPECT_EQ(m_pNavigation->RunNPCTeleportToNavArea(-1), Case.m_bPlaced) << Case.m_pcWhat;
        if (!Case.m_bPlaced)
            continue;
        EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(100, 0, 100)) << Case.m_pcWhat;
        EXPECT_NEAR(m_pNpc->GetWorldMatrix().GetZAxis().GetZ(), 1.0f, 1e-6f) << "no turn";
        EXPECT_EQ(m_pMovement->Commands("StopMovement").size(), 1u) << Case.m_pcWhat;
    }
    // Not while the character has a goto or stands in an area, and not
    // without a game.
    m_pNpc->SetWorldMatrix(bCMatrix(bCQuaternion(0, 0, 0, 1), bCVector(400, 0, 0)));
    // At X 400 the character is more than 3 m from the last useable position, so distance is no
    // reason to stay. Each guard is taken away again before the next is tried, so that a refusal
    // has one cause.
    m_pNavigation->AccessDestination().Add(bCMotion(bCVector(0, 0, 0), bCQuaternion(0, 0, 0, 1)));
    EXPECT_FALSE(m_pNavigation->RunNPCTeleportToNavArea(-1));
    m_pNavigation->AccessDestination().RemoveAll();
    m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    EXPECT_FALSE(m_pNavigation->RunNPCTeleportToNavArea(-1));
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    EXPECT_FALSE(m_pNavigation->RunNPCTeleportToNavArea(-1));
    // Checked once for the three refusals together, as any of them moving the character would
    // leave it somewhere else.
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(400, 0, 0));
}

namespace
{
    // The traces holding the text.
    int NavMoveTraceCount(CTraceCapture const & a_Capture, char const * a_pcText)
    {
        // Counts texts, not hits within a text, and counts from the start of the capture, so later
        // expectations include the messages of earlier steps.
        int iFound = 0;
        for (std::string const & strText : a_Capture.m_arrTexts)
            iFound += strText.find(a_pcText) != std::string::npos ? 1 : 0;
        return iFound;
    }

    // A physics scene whose rays hit when the test says so; each ray's
    // start, vector and group are kept.
    class CNavFreeRayScene : public eCPhysicsScene
    {
    public:
        // Has the form the application's scene factory pointer expects. BindPOType is called on
        // the finished object before it is handed out.
        static bCObjectBase * Make()
        {
            auto * pScene = new CNavFreeRayScene;
            pScene->BindPOType();
            return pScene;
        }
        // Ignores the entities and the filters it is given: the answer is s_bHit for each ray, so
        // a test decides between hit and free for the whole call.
        TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                TSU32, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup a_enuGroup) override
        {
            s_arrRays.push_back({a_vecOrigin, a_vecRay, static_cast<TSI32>(a_enuGroup)});
            return s_bHit;
        }
        struct SRay
        {
            bCVector m_vecOrigin;
            bCVector m_vecRay;
            TSI32    m_iGroup;
        };
        // Static because the application makes the scene through the factory and the test holds no
        // pointer to it. The values outlive a test, so the fixture has to reset them.
        static inline std::vector<SRay> s_arrRays;
        static inline TSBool            s_bHit = TSFalse;
    };

    // Free navigation: the character of the movement tests, a target that
    // is the session's player (with its own navigation component) and the
    // ray scene.
    class NavigationFree : public NavigationMovement
    {
    protected:
        // The factory pointer has to be in place before the base SetUp, which starts the game; set
        // afterwards, it would come too late for the scene made at the start.
        void SetUp() override
        {
            CNavFreeRayScene::s_arrRays.clear();
            CNavFreeRayScene::s_bHit             = TSFalse;
            m_Game.App().m_pfnCreatePhysicsScene = &CNavFreeRayScene::Make;
            NavigationMovement::SetUp();
            if (HasFatalFailure())
                return;
            m_pTargetNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
            m_pTarget           = g_NavMapPlace(m_arrEntities, bCVector(300, 0, 0), {m_pTargetNavigation});
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(m_pTarget));
            m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(m_pTarget));
        }
        void TearDown() override
        {
            // The player is taken out of the session before the base destroys the entities, so the
            // session does not go on naming an entity that is gone. The session may be missing if
            // the start failed.
            if (gCSession * const pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            NavigationMovement::TearDown();
        }
        // Builds a trail element with the identity rotation. m_bFlag is left at its default, so a
        // flag found set later comes from the navigation.
        static gCNavigation_PS::gSTrailElement Element(bCVector const &   a_vecAt,
                                                       gECharMovementMode a_enuMode = gECharMovementMode_Run)
        {
            gCNavigation_PS::gSTrailElement Element;
            Element.m_Pose            = bCMotion(a_vecAt, bCQuaternion(0, 0, 0, 1));
            Element.m_enuMovementMode = a_enuMode;
            return Element;
        }
        // Replaces the whole trail and keeps the given order. That order matters: a back trail
        // runs from oldest to newest, while a free goto trail starts with the element to be walked
        // to next.
        static void Fill(bTObjArray<gCNavigation_PS::gSTrailElement> &        a_arrTrail,
                         std::vector<gCNavigation_PS::gSTrailElement> const & a_arrElements)
        {
            a_arrTrail.RemoveAll();
            for (gCNavigation_PS::gSTrailElement const & Element : a_arrElements)
                a_arrTrail.Add(Element);
        }

        gCNavigation_PS * m_pTargetNavigation = nullptr;
        eCDynamicEntity * m_pTarget           = nullptr;
    };
} // namespace

TEST_F(NavigationMovement, TheHeightCorrectionPutsTheCharacterOnTheGroundOrRetriesEachFrame)
{
    gCNavZone_PS & Zone           = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    m_pMovement->m_bSelfControl   = TSTrue;
    m_pMovement->m_bFloorFixedNow = TSFalse;
    TSF32 const   fBottom         = Zone.GetZoneBottomHeight();
    CTraceCapture Trace;

    // Inside the zone, ground below its bottom: the message each frame, the
    // character stays and keeps the flag.
    m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    // The callback returns how far the ground lies below the probe, so this one puts the ground at
    // fBottom - 50 wherever the probe starts.
    m_pMovement->m_Ground = [&](bCVector const & a_vecProbe) { return a_vecProbe.GetY() - (fBottom - 50.0f); };
    for (int iFrame = 0; iFrame < 2; ++iFrame)
        m_pNavigation->RunHeightCorrectionInProcessingRange();
    EXPECT_TRUE(m_pNavigation->GetIsFloorDetectionFailed());
    EXPECT_EQ(NavMoveTraceCount(Trace, "Floordetection for NPC: "), 2);
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(0, 0, 0));
    ASSERT_EQ(m_pMovement->m_arrGroundQueries.size(), 2u);
    // The feet are at Y 0, so the probe starts almost 150 cm above them; ground slightly over the
    // feet is still found from there.
    EXPECT_NEAR(m_pMovement->m_arrGroundQueries[0].GetY(), 149.99f, 1e-3f) << "probed from above the feet";

    // Ground within the zone: placed there, the flag cleared and the
    // pending goal handed on again.
    m_pMovement->m_Ground = [](bCVector const & a_vecProbe) { return a_vecProbe.GetY() + 20.0f; };
    bCMotion const Goal(bCVector(200, 0, 0), bCQuaternion(0, 0, 0, 1));
    m_pNavigation->SetGoalPose(Goal, TSFalse);
    m_pNavigation->RunHeightCorrectionInProcessingRange();
    EXPECT_FALSE(m_pNavigation->GetIsFloorDetectionFailed());
    // A distance of probe + 20 means ground at Y -20, and the character is moved down onto it.
    EXPECT_NEAR(m_pNpc->GetWorldPosition().GetY(), -20.0f, 1e-3f);
    auto const arrGoals = m_pMovement->Commands("SetGoalPose");
    ASSERT_EQ(arrGoals.size(), 1u);
    EXPECT_EQ(arrGoals[0].m_Pose, Goal);
    EXPECT_FALSE(arrGoals[0].m_bFirst);
    EXPECT_FALSE(arrGoals[0].m_bSecond);

    // Outside the area, under the ground: the probe climbs by 100 m steps,
    // then 10 m and 1.67 m ones from one step below, and lands on it.
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    Place(bCVector(3000, 0, 0));
    m_pMovement->m_arrGroundQueries.clear();
    // Below Y 25000 the callback answers NaN, which stands for no ground under the probe. From
    // 25000 up it gives the distance down to that height.
    m_pMovement->m_Ground = [](bCVector const & a_vecProbe)
    { return a_vecProbe.GetY() >= 25000.0f ? a_vecProbe.GetY() - 25000.0f : std::nanf(""); };
    m_pNavigation->RunHeightCorrectionInProcessingRange();
    // The first probe is at 149.99. Three 100 m steps reach 30149.99; from 20149.99, five 10 m
    // steps reach 25149.99; from 24149.99, five steps of 1.67 m end at about 24983 and the sixth
    // passes 25000. Together that is 15 probes.
    EXPECT_EQ(m_pMovement->m_arrGroundQueries.size(), 1u + 3u + 5u + 6u);
    EXPECT_NEAR(m_pNpc->GetWorldPosition().GetY(), 25000.0f, 0.01f);
    EXPECT_FALSE(m_pNavigation->GetIsFloorDetectionFailed());

    // No ground at all: 1 + 20 probes, then the message.
    m_pMovement->m_arrGroundQueries.clear();
    m_pMovement->m_Ground = [](bCVector const &) { return std::nanf(""); };
    m_pNavigation->RunHeightCorrectionInProcessingRange();
    // Without a hit in the coarse steps there is nothing to refine, so the finer probes are not
    // made.
    EXPECT_EQ(m_pMovement->m_arrGroundQueries.size(), 21u);
    EXPECT_TRUE(m_pNavigation->GetIsFloorDetectionFailed());
    // Two messages come from the first part and one from this failure; the two corrections that
    // succeeded in between wrote none.
    EXPECT_EQ(NavMoveTraceCount(Trace, "Floordetection for NPC: "), 3);
}

// The return value tells whether the character still has to walk: false once the target is
// reached, true when a new goal was set.
TEST_F(NavigationFree, ATargetWithinBothCirclesAnd10CmIsReached)
{
    struct SCase
    {
        TSF32 m_fDistance;
        bool  m_bReached;
    };
    // The first two distances close in on the limit, which lies between 11.0 and 11.5 cm with the
    // circles of these two characters.
    for (SCase const & Case : {SCase{11.0f, true}, SCase{11.5f, false}, SCase{200.0f, false}})
    {
        // The first case ends with the target reached, so the state is reset and the wished target
        // set again before the next distance is tried.
        m_pNavigation->Reset(TSFalse, TSFalse, TSFalse);
        m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(m_pTarget));
        m_pTarget->SetWorldMatrix(g_NavMapPose(bCVector(Case.m_fDistance, 0, 0)));
        m_pMovement->m_arrCommands.clear();
        // Starts at a value other than 0, so the 0 expected below must have been written by the
        // call.
        TSF32    fReAim = 150.0f;
        bCVector vecDirection(1, 0, 0);
        EXPECT_EQ(m_pNavigation->GoalCorrectionForFreeGoto(fReAim, Case.m_fDistance, vecDirection, m_pTarget),
                  !Case.m_bReached)
            << Case.m_fDistance;
        if (Case.m_bReached)
        {
            EXPECT_EQ(m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoIdle);
            EXPECT_TRUE(m_pNavigation->GetIsOnDestination());
            EXPECT_EQ(m_pNavigation->GetReachedTargetEntityProxy().GetEntity(), m_pTarget);
            EXPECT_TRUE(m_pMovement->Commands("SetGoalPose").empty());
            continue;
        }
        EXPECT_EQ(m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoFree) << Case.m_fDistance;
        EXPECT_EQ(m_pNavigation->GetWishedTargetEntityProxy().GetEntity(), m_pTarget) << "the target kept";
        EXPECT_EQ(fReAim, 0.0f);
        auto const arrGoals = m_pMovement->Commands("SetGoalPose");
        ASSERT_EQ(arrGoals.size(), 1u);
        // For 11.5 the goal is at X 10.5, for 200 at X 199. The same pose must stand in the follow
        // trail and in the command, or the two would disagree about where the character is going.
        EXPECT_NEAR(arrGoals[0].m_Pose.GetPosition().GetX(), Case.m_fDistance - 1.0f, 1e-4f) << "1 cm short";
        ASSERT_EQ(m_pNavigation->GetFreeGotoTrail().GetCount(), 1);
        EXPECT_EQ(m_pNavigation->GetFreeGotoTrail()[0].m_Pose, arrGoals[0].m_Pose);
    }
}

// The same climb is tried twice, first without a party and then with the target as party leader,
// so the party link is what makes the difference.
TEST_F(NavigationFree, OnlyAPartyFollowerClimbsASlopeOf2OrMoreStraightAtThePlayer)
{
    // The player 250 cm up over 100 cm: a slope of 2.5.
    m_pTarget->SetWorldMatrix(g_NavMapPose(bCVector(100, 250, 0)));
    TSF32 fReAim = 0.0f;
    EXPECT_FALSE(m_pNavigation->RunFreeNavigation(fReAim)) << "a plain character gives up";
    EXPECT_EQ(m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoFree);
    EXPECT_EQ(m_pMovement->Commands("StopMovement").size(), 1u);

    gCParty_PS * const pParty = new gCParty_PS;
    m_pNpc->AddPropertySet(pParty);
    // Gives back the reference from new. The entity keeps its own, which is why pParty can still
    // be used below.
    pParty->ReleaseReference();
    gCParty_PS * const pLeaderParty = new gCParty_PS;
    m_pTarget->AddPropertySet(pLeaderParty);
    pLeaderParty->ReleaseReference();
    pParty->SetPartyLeaderEntity(eCEntityProxy(m_pTarget));
    // Makes sure the leader link was taken; otherwise the follower part would fail for a reason
    // that has nothing to do with the slope.
    ASSERT_EQ(pParty->GetPartyLeaderEntity().GetEntity(), m_pTarget);
    m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(m_pTarget));
    // Removes the stop recorded for the plain character, so that the empty check below speaks for
    // the follower alone.
    m_pMovement->m_arrCommands.clear();
    EXPECT_TRUE(m_pNavigation->RunFreeNavigation(fReAim)) << "the follower goes on";
    EXPECT_TRUE(m_pMovement->Commands("StopMovement").empty());
}

// The first call has to throw away the follow trail and build a new one from the character's back
// trail; the second has to see that this was already done.
TEST_F(NavigationFree, ATargetBackInTheAreaSendsTheCharacterBackAlongItsOwnTrail)
{
    gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, 200, -500, 1000);
    m_pTargetNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    // Oldest first: the character left the area at X -100 and came by -50 and -25, so the way back
    // is this list in reverse.
    Fill(m_pNavigation->AccessBackTrail(),
         {Element(bCVector(-100, 0, 0)), Element(bCVector(-50, 0, 0)), Element(bCVector(-25, 0, 0))});
    // A follow trail the character can walk no further along, and no jump
    // within the scripts' limits (0).
    Fill(m_pNavigation->AccessFreeGotoTrail(), {Element(bCVector(0, 0, 0)), Element(bCVector(60, 0, 0)),
                                                Element(bCVector(120, 0, 0)), Element(bCVector(180, 0, 0))});
    // With walking ruled out and the jump limits at 0, the follow trail offers no next step and
    // the way back is what remains.
    m_pMovement->m_bCanWalk = TSFalse;
    EXPECT_TRUE(m_pNavigation->RunNextFreeGotoStep(m_pTarget, TSFalse, TSFalse));
    bTObjArray<gCNavigation_PS::gSTrailElement> const & arrTrail = m_pNavigation->GetFreeGotoTrail();
    // The four follow elements are gone. The new trail is -25, -50, -100, and the first goal
    // handed to the movement is its index 0.
    ASSERT_EQ(arrTrail.GetCount(), 3);
    EXPECT_EQ(arrTrail[0].m_Pose.GetPosition(), bCVector(-25, 0, 0)) << "newest first";
    EXPECT_EQ(arrTrail[2].m_Pose, m_pNavigation->GetBackTrail()[0].m_Pose) << "ends where it left the area";
    // Element left the flags at their default, so the navigation set them while copying the back
    // trail.
    for (TSI32 i = 0; i < arrTrail.GetCount(); ++i)
        EXPECT_TRUE(arrTrail[i].m_bFlag);
    EXPECT_EQ(m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoFree);
    EXPECT_EQ(m_pNavigation->GetWishedTargetEntityProxy().GetEntity(), m_pTarget);
    auto const arrGoals = m_pMovement->Commands("SetGoalPose");
    ASSERT_EQ(arrGoals.size(), 1u);
    EXPECT_EQ(arrGoals[0].m_Pose.GetPosition(), bCVector(-25, 0, 0));
    // Walking back, the trail already ends at the back trail: nothing anew.
    m_pMovement->m_arrCommands.clear();
    // Tells the navigation that the movement has not arrived yet. The call then returns true
    // without a command, since a second goal would start the walk again.
    m_pMovement->m_bGoalReachedLatest = m_pMovement->m_bGoalReachedCurrent = TSFalse;
    EXPECT_TRUE(m_pNavigation->RunNextFreeGotoStep(m_pTarget, TSFalse, TSFalse)) << "still walking";
    EXPECT_TRUE(m_pMovement->Commands("SetGoalPose").empty());
}

TEST_F(NavigationFree, JumpElementsOfTheTargetsTrailAreNeverWalkGoals)
{
    // The two newest elements are jumps, so the nearest place to walk to is the one at X 150,
    // although X 250 is closer to the target.
    Fill(m_pTargetNavigation->AccessBackTrail(), {Element(bCVector(100, 0, 0)), Element(bCVector(150, 0, 0)),
                                                  Element(bCVector(200, 0, 0), gECharMovementMode_Jump),
                                                  Element(bCVector(250, 0, 0), gECharMovementMode_Jump)});
    TSBool bStarted = TSFalse;
    EXPECT_TRUE(m_pNavigation->ExtendFreeGotoTrail(m_pTarget, bStarted, TSFalse));
    EXPECT_TRUE(bStarted);
    // The elements at 150, 200 and 250 are taken over. The jumps stay in the trail behind the
    // walkable start, but the goal given to the movement is the start.
    ASSERT_EQ(m_pNavigation->GetFreeGotoTrail().GetCount(), 3) << "from the newest walkable element on";
    EXPECT_EQ(m_pNavigation->GetFreeGotoTrail()[0].m_Pose.GetPosition(), bCVector(150, 0, 0));
    auto const arrGoals = m_pMovement->Commands("SetGoalPose");
    ASSERT_EQ(arrGoals.size(), 1u);
    EXPECT_EQ(arrGoals[0].m_Pose.GetPosition(), bCVector(150, 0, 0));
    EXPECT_EQ(m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoFree);

    // The follow trail then grows towards the target by more than 50 cm.
    m_pTarget->SetWorldMatrix(g_NavMapPose(bCVector(290, 0, 0)));
    // Measured from the trail's last element at X 250: a target at 290 is 40 cm on and adds
    // nothing, one at 301 is 51 cm on and adds an element.
    EXPECT_TRUE(m_pNavigation->ExtendFreeGotoTrail(m_pTarget, bStarted, TSFalse));
    EXPECT_EQ(m_pNavigation->GetFreeGotoTrail().GetCount(), 3) << "40 cm: nothing added";
    m_pTarget->SetWorldMatrix(g_NavMapPose(bCVector(301, 0, 0)));
    EXPECT_TRUE(m_pNavigation->ExtendFreeGotoTrail(m_pTarget, bStarted, TSFalse));
    ASSERT_EQ(m_pNavigation->GetFreeGotoTrail().GetCount(), 4);
    EXPECT_EQ(m_pNavigation->GetFreeGotoTrail()[3].m_Pose.GetPosition(), bCVector(301, 0, 0));
}

// Tries the same jump three times and changes one condition at a time: nothing in the way, a ray
// that hits, and a height limit that fails.
TEST_F(NavigationFree, AJumpRunsOnlyWithinTheScriptLimitsAndWhenNoRayHits)
{
    m_Scripts.m_mapAnswers["GetMaxFreeNavJumpXZDiff"] = 500;
    // Decides where the first ray starts: 50 + 10 gives the Y 60 checked below.
    m_pMovement->SetStepHeight(50.0f);
    // The trail is filled anew for each case, so that a jump carried out in one case cannot change
    // what the next one starts from.
    auto const FillJumpTrail = [&]
    {
        Fill(m_pNavigation->AccessFreeGotoTrail(),
             {Element(bCVector(50, 40, 0), gECharMovementMode_Jump), Element(bCVector(100, 0, 0)),
              Element(bCVector(150, 0, 0)), Element(bCVector(200, 0, 0))});
    };
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bHit;
        TSI32        m_iHeightLimit;
        TSBool       m_bJumps;
    };
    for (SCase const & Case : {SCase{"free", TSFalse, 100, TSTrue}, SCase{"a ray hits", TSTrue, 100, TSFalse},
                               SCase{"above the height limit", TSFalse, -1, TSFalse}})
    {
        FillJumpTrail();
        m_Scripts.m_mapAnswers["GetMaxFreeNavJumpHeightDiff"] = Case.m_iHeightLimit;
        CNavFreeRayScene::s_bHit                              = Case.m_bHit;
        CNavFreeRayScene::s_arrRays.clear();
        m_pMovement->m_arrCommands.clear();
        // 99 is no index of this trail of four, so the 2 expected below must have been written by
        // the call.
        TSI32 iChosen = 99;
        EXPECT_EQ(m_pNavigation->ActivateFreeNavigationJump(bCVector(0, 0, 0), TSFalse, iChosen), Case.m_bJumps)
            << Case.m_pcWhat;
        EXPECT_EQ(m_pMovement->Commands("ActivateFreeNavigationJump").size(), Case.m_bJumps ? 1u : 0u) << Case.m_pcWhat;
        if (Case.m_iHeightLimit < 0)
        {
            EXPECT_TRUE(CNavFreeRayScene::s_arrRays.empty()) << "no ray before the limits pass";
            continue;
        }
        // One segment (the one into the landing pose is not tested): up,
        // then across, from the step height + 10 to 60 cm over the end.
        ASSERT_EQ(CNavFreeRayScene::s_arrRays.size(), Case.m_bHit ? 1u : 2u) << Case.m_pcWhat;
        // From Y 60 the ray goes up 40 to Y 100, which is 60 over the segment's end at Y 40. If it
        // hits, the ray across is not cast, hence one ray in that case and two in the free one.
        EXPECT_EQ(CNavFreeRayScene::s_arrRays[0].m_vecOrigin, bCVector(0, 60, 0));
        EXPECT_EQ(CNavFreeRayScene::s_arrRays[0].m_vecRay, bCVector(0, 40, 0));
        EXPECT_EQ(CNavFreeRayScene::s_arrRays[0].m_iGroup, 27);
        if (!Case.m_bJumps)
            continue;
        EXPECT_EQ(CNavFreeRayScene::s_arrRays[1].m_vecOrigin, bCVector(0, 100, 0));
        EXPECT_EQ(CNavFreeRayScene::s_arrRays[1].m_vecRay, bCVector(50, 0, 0));
        // Index 2 is the element at X 150. The movement gets two poses, the jump element and the
        // landing, and then the landing pose as its goal as well.
        EXPECT_EQ(iChosen, 2);
        auto const arrJumps = m_pMovement->Commands("ActivateFreeNavigationJump");
        ASSERT_EQ(arrJumps[0].m_arrPoses.size(), 2u);
        EXPECT_EQ(arrJumps[0].m_arrPoses[1].GetPosition(), bCVector(150, 10, 0)) << "landing 10 cm up";
        auto const arrGoals = m_pMovement->Commands("SetGoalPose");
        ASSERT_EQ(arrGoals.size(), 1u);
        EXPECT_EQ(arrGoals[0].m_Pose.GetPosition(), bCVector(150, 10, 0));
    }
}

// The wish to jump on is used up by one call: the character is moved, the flag is cleared, and the
// call still reports waiting because the goal is not reached.
TEST_F(NavigationFree, AStuckCharacterIsPutAtMostAMetreOnTowardsItsGoal)
{
    m_pMovement->m_bGoalReachedLatest = m_pMovement->m_bGoalReachedCurrent = TSFalse;
    m_pMovement->m_vecLatestGoal                                           = bCVector(300, 0, 0);
    m_pNavigation->SetJumpToNextNavPointWanted(TSTrue);
    EXPECT_TRUE(m_pNavigation->WaitingForNextFreeGoalReached());
    EXPECT_FALSE(m_pNavigation->GetJumpToNextNavPointWanted());
    // The goal is 300 cm away, but the character is moved 100 cm along X and no further.
    EXPECT_NEAR(m_pNpc->GetWorldPosition().GetX(), 100.0f, 1e-3f);
    // Both goals reached: no more waiting.
    m_pMovement->m_bGoalReachedLatest = m_pMovement->m_bGoalReachedCurrent = TSTrue;
    EXPECT_FALSE(m_pNavigation->WaitingForNextFreeGoalReached());
}
