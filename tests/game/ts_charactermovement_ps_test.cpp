// The character movement of a character that is not the player: goals, the
// free-navigation jump, the additional velocity, the half-speed timer,
// alignment, the ground and line-of-sight queries, and the mode-change
// script; and the recording movement that the tests of what drives a
// character use in its place.

#include <gtest/gtest.h>
#include <initializer_list>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/combat/ts_damage_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_testmovement.h"

namespace
{
    bCQuaternion const g_quatNone(0.0f, 0.0f, 0.0f, 1.0f);

    bCMotion Pose(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        return bCMotion(bCVector(a_fX, a_fY, a_fZ), g_quatNone);
    }

    // A started game with one character at the origin of a flat floor (y 0),
    // running at 400 cm/s with a 50 cm step, stepped by the test.
    class NpcMovement : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            ASSERT_NE(gCWorld::GetCurrentWorld(), nullptr);
            m_pNpc = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_NE(m_pNpc, nullptr);
            m_pMovement = new CFloorMovement;
            ASSERT_TRUE(m_pNpc->AddPropertySet(m_pMovement));
            m_pMovement->SetForwardSpeedMax(400.0f);
            m_pMovement->SetStepHeight(50.0f);
            Place(0.0f, 0.0f, 0.0f);
        }
        void Place(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
        {
            bCMatrix matPose;
            matPose.SetIdentity();
            matPose.AccessTranslation() = bCVector(a_fX, a_fY, a_fZ);
            m_pNpc->SetWorldMatrix(matPose);
        }
        void Steps(TSI32 a_iCount, TSF32 a_fSeconds = 0.1f)
        {
            for (TSI32 i = 0; i < a_iCount; ++i)
                m_pMovement->Step(a_fSeconds);
        }
        bCVector Position() const { return m_pNpc->GetWorldPosition(); }

        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts;
        eCDynamicEntity *      m_pNpc      = nullptr;
        CFloorMovement *       m_pMovement = nullptr;
    };

    void ExpectNear(bCVector const & a_vecIs, bCVector const & a_vecWant, TSF32 a_fTolerance, char const * a_pcWhat)
    {
        EXPECT_NEAR(a_vecIs.GetX(), a_vecWant.GetX(), a_fTolerance) << a_pcWhat;
        EXPECT_NEAR(a_vecIs.GetY(), a_vecWant.GetY(), a_fTolerance) << a_pcWhat;
        EXPECT_NEAR(a_vecIs.GetZ(), a_vecWant.GetZ(), a_fTolerance) << a_pcWhat;
    }
} // namespace

TEST_F(NpcMovement, ACharacterRunsToItsGoalStopsAtTheLastAndRunsOnThroughGoalsOnTheWay)
{
    EXPECT_TRUE(m_pMovement->GetGoalReached(false, true, false)) << "no goal counts as reached";
    ExpectNear(m_pMovement->GetGoalPosition(), bCVector(0.0f, 0.0f, 0.0f), 0.0f, "no goal");
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 100.0f), TSFalse, TSTrue);
    EXPECT_FALSE(m_pMovement->GetGoalReached(false, true, false));
    Steps(2);
    ExpectNear(Position(), bCVector(0.0f, 0.0f, 80.0f), 1e-3f, "two steps at 400 cm/s");
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run);
    ExpectNear(m_pMovement->GetLocalAniVelocity(), bCVector(0.0f, 0.0f, 400.0f), 1e-2f, "forward in its own space");
    EXPECT_TRUE(m_pMovement->GetGoalReached(false, true, false)) << "within the goal radius";
    EXPECT_FALSE(m_pMovement->GetGoalReached(false, true, true)) << "not exactly";
    Steps(1);
    ExpectNear(Position(), bCVector(0.0f, 0.0f, 100.0f), 1e-3f, "never past the goal");
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Stand) << "the last goal stops it";
    EXPECT_TRUE(m_pMovement->GetGoalReached(true, true, true));

    // A goal on the way: no stop there, and the latest goal stays the way's
    // last one.
    m_pMovement->SetGoalPose(Pose(100.0f, 0.0f, 100.0f), TSTrue, TSFalse);
    Steps(3);
    ExpectNear(Position(), bCVector(100.0f, 0.0f, 100.0f), 1e-3f, "on the way");
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run) << "runs on";
    EXPECT_NEAR(m_pMovement->GetYaw(), 90.0f, 1e-3f) << "faced its way";
    ExpectNear(m_pMovement->GetLatestGoalPosition(), bCVector(0.0f, 0.0f, 100.0f), 0.0f, "latest unchanged");
    EXPECT_FALSE(m_pMovement->GetGoalReached(true, true, false));
    EXPECT_TRUE(m_pMovement->GetGoalReached(false, true, false));

    // A goal that is no position is refused.
    m_pMovement->SetGoalPose(Pose(NAN, 0.0f, 0.0f), TSFalse, TSTrue);
    ExpectNear(m_pMovement->GetCurGoalPosition(), bCVector(100.0f, 0.0f, 100.0f), 0.0f, "kept");

    // Every mode change ran the script with the character as self.
    auto const arrCalls = m_Scripts.Calls("OnMovementModeChanged");
    ASSERT_GE(arrCalls.size(), 3u);
    for (auto const & Call : arrCalls)
        EXPECT_EQ(Call.pSelf, m_pNpc);

    // A settling stop makes the goal the position; a plain one drops it.
    m_pMovement->SetGoalPose(Pose(500.0f, 0.0f, 100.0f), TSFalse, TSTrue);
    Steps(1);
    m_pMovement->StopMovement(TSTrue);
    ExpectNear(m_pMovement->GetGoalPosition(), Position(), 0.0f, "settled");
    EXPECT_TRUE(m_pMovement->GetGoalReached(false, false, true));
    m_pMovement->StopMovement(TSFalse);
    ExpectNear(m_pMovement->GetGoalPosition(), bCVector(0.0f, 0.0f, 0.0f), 0.0f, "no goal");
}

TEST_F(NpcMovement, GoalReachedCountsTheRadiusAndTheHeightAsAsked)
{
    struct SCase
    {
        bCVector     m_vecGoal;
        TSBool       m_bIgnoreHeight, m_bExact, m_bReached;
        char const * m_pcWhy;
    };
    SCase const arrCases[] = {
        {bCVector(20.0f, 0.0f, 0.0f), TSTrue, TSFalse, TSTrue, "20 cm off"},
        {bCVector(20.0f, 0.0f, 0.0f), TSTrue, TSTrue, TSFalse, "20 cm off, exact"},
        {bCVector(0.5f, 0.0f, 0.0f), TSTrue, TSTrue, TSTrue, "half a cm off, exact"},
        {bCVector(30.0f, 0.0f, 0.0f), TSTrue, TSFalse, TSFalse, "30 cm off"},
        {bCVector(0.0f, 45.0f, 0.0f), TSFalse, TSFalse, TSTrue, "within the step height above"},
        {bCVector(0.0f, 200.0f, 0.0f), TSFalse, TSFalse, TSFalse, "a floor above"},
        {bCVector(0.0f, 200.0f, 0.0f), TSTrue, TSFalse, TSTrue, "a floor above, height ignored"},
    };
    for (SCase const & Case : arrCases)
    {
        m_pMovement->SetGoalPose(bCMotion(Case.m_vecGoal, g_quatNone), TSFalse, TSTrue);
        EXPECT_EQ(m_pMovement->GetGoalReached(false, Case.m_bIgnoreHeight, Case.m_bExact), Case.m_bReached)
            << Case.m_pcWhy;
        EXPECT_EQ(m_pMovement->GetGoalReached(true, Case.m_bIgnoreHeight, Case.m_bExact), Case.m_bReached)
            << Case.m_pcWhy << " (latest)";
    }
}

TEST_F(NpcMovement, HalfSpeedTimerHalvesTheSpeedWhileItRuns)
{
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 1000.0f), TSFalse, TSTrue);
    m_pMovement->SetHalfSpeedTimer(0.2f);
    Steps(2);
    EXPECT_NEAR(Position().GetZ(), 40.0f, 1e-3f) << "two steps at half speed";
    Steps(1);
    EXPECT_NEAR(Position().GetZ(), 80.0f, 1e-3f) << "full speed after it";
    for (TSF32 fBad : {-1.0f, NAN, INFINITY})
    {
        m_pMovement->SetHalfSpeedTimer(fBad);
        EXPECT_EQ(m_pMovement->GetHalfSpeedTimer(), 0.0f) << fBad;
    }
}

TEST_F(NpcMovement, AdditionalVelocityRampsHoldsAndFadesHorizontallyAndClimbingEndsIt)
{
    // 0.2 s up, 0.2 s held, 0.2 s down at 100 cm/s: 40 cm in all, the mean
    // of the ramp in each 0.1 s step.
    m_pMovement->SetAdditionalMovementVelo(bCVector(100.0f, 50.0f, 0.0f), 0.2f, 0.2f, 0.2f);
    ASSERT_TRUE(m_pMovement->HasAdditionalMovementVelo());
    TSF32 const arrSteps[] = {2.5f, 7.5f, 10.0f, 10.0f, 7.5f, 2.5f};
    TSF32       fX         = 0.0f;
    for (TSF32 fStep : arrSteps)
    {
        Steps(1);
        fX += fStep;
        EXPECT_NEAR(Position().GetX(), fX, 1e-3f);
        EXPECT_NEAR(Position().GetY(), 0.0f, 1e-4f) << "horizontal only";
    }
    EXPECT_FALSE(m_pMovement->HasAdditionalMovementVelo());
    Steps(1);
    EXPECT_NEAR(Position().GetX(), 40.0f, 1e-3f) << "over";

    // A new one replaces the running one; a climb ends it at once.
    m_pMovement->SetAdditionalMovementVelo(bCVector(100.0f, 0.0f, 0.0f), 0.0f, 1.0f, 0.0f);
    m_pMovement->SetAdditionalMovementVelo(bCVector(0.0f, 0.0f, 100.0f), 0.0f, 1.0f, 0.0f);
    Steps(1);
    EXPECT_NEAR(Position().GetX(), 40.0f, 1e-3f);
    EXPECT_NEAR(Position().GetZ(), 10.0f, 1e-3f);
    m_pMovement->SetMovementMode(gECharMovementMode_JumpUp);
    EXPECT_FALSE(m_pMovement->HasAdditionalMovementVelo());
    // Refused: none starts in a climb, nor with a bad time or velocity.
    m_pMovement->SetAdditionalMovementVelo(bCVector(100.0f, 0.0f, 0.0f), 0.0f, 1.0f, 0.0f);
    EXPECT_FALSE(m_pMovement->HasAdditionalMovementVelo()) << "mode 7";
    m_pMovement->SetMovementMode(gECharMovementMode_Stand);
    for (TSF32 fBad : {-0.1f, NAN})
    {
        m_pMovement->SetAdditionalMovementVelo(bCVector(100.0f, 0.0f, 0.0f), fBad, 1.0f, 0.0f);
        EXPECT_FALSE(m_pMovement->HasAdditionalMovementVelo()) << fBad;
    }
    m_pMovement->SetAdditionalMovementVelo(bCVector(NAN, 0.0f, 0.0f), 0.0f, 1.0f, 0.0f);
    EXPECT_FALSE(m_pMovement->HasAdditionalMovementVelo());
    m_pMovement->SetAdditionalMovementVelo(bCVector(100.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m_pMovement->HasAdditionalMovementVelo()) << "no time at all";
}

TEST_F(NpcMovement, AFreeNavigationJumpFollowsItsPosesThenRunsOnOrFalls)
{
    EXPECT_FALSE(m_pMovement->ActivateFreeNavigationJump(bTValArray<bCMotion>()));
    EXPECT_FALSE(m_pMovement->IsInFreeNavigationJump());
    bTValArray<bCMotion> arrPoses;
    arrPoses.Add(Pose(0.0f, 30.0f, 40.0f)); // 50 cm away
    arrPoses.Add(Pose(0.0f, 30.0f, 100.0f));
    ASSERT_TRUE(m_pMovement->ActivateFreeNavigationJump(arrPoses));
    EXPECT_TRUE(m_pMovement->IsInFreeNavigationJump());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Jump);
    Steps(1, 0.1f); // 40 cm of the first 50
    ExpectNear(Position(), bCVector(0.0f, 24.0f, 32.0f), 1e-3f, "in the air, no fall");
    Steps(1, 0.1f); // 10 cm to the first pose, 30 cm towards the second
    ExpectNear(Position(), bCVector(0.0f, 30.0f, 70.0f), 1e-3f, "through the first pose");
    Steps(1, 0.1f);
    EXPECT_FALSE(m_pMovement->IsInFreeNavigationJump());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run) << "landed within the step height";
    Steps(1, 0.1f);
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-3f) << "on the floor";

    // A jump that ends above no floor falls.
    m_pMovement->m_Floor = [](bCVector const &) { return NAN; };
    arrPoses.RemoveAll();
    arrPoses.Add(Pose(0.0f, 0.0f, 110.0f));
    ASSERT_TRUE(m_pMovement->ActivateFreeNavigationJump(arrPoses));
    Steps(2, 0.1f);
    EXPECT_TRUE(m_pMovement->IsFalling());
}

TEST_F(NpcMovement, AStandingCharacterFacesItsLookAtOrItsTargetAndClearingTheTargetStopsIt)
{
    eCDynamicEntity * pOther = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pOther, nullptr);
    bCMatrix matOther;
    matOther.SetIdentity();
    matOther.AccessTranslation() = bCVector(-100.0f, 0.0f, 0.0f);
    pOther->SetWorldMatrix(matOther);

    m_pMovement->SetAlignmentLookAt(bCVector(1.0f, 0.0f, 0.0f), TSFalse);
    Steps(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), 90.0f, 1e-3f);
    m_pMovement->SetAlignmentTarget(pOther, TSFalse);
    ExpectNear(m_pMovement->GetAlignmentLookAt(), bCVector(0.0f, 0.0f, 0.0f), 0.0f, "a target clears the look-at");
    EXPECT_EQ(m_pMovement->GetAlignmentTarget(), pOther);
    Steps(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), -90.0f, 1e-3f) << "faces the target";
    m_pMovement->SetAlignmentLookAt(bCVector(0.0f, 0.0f, 1.0f), TSFalse);
    EXPECT_EQ(m_pMovement->GetAlignmentTarget(), nullptr) << "a look-at clears the target";
    m_pMovement->SetAlignmentLookAt(bCVector(0.0f, 0.0f, 0.0f), TSTrue);
    ExpectNear(m_pMovement->GetAlignmentLookAt(), bCVector(0.0f, 0.0f, 1.0f), 0.0f, "zero and keep: kept");
    m_pMovement->SetAlignmentLookAt(bCVector(0.0f, 0.0f, 0.0f), TSFalse);
    ExpectNear(m_pMovement->GetAlignmentLookAt(), bCVector(0.0f, 0.0f, 0.0f), 0.0f, "zero: cleared");

    // Clearing the target with stop set stops a standing character (the
    // recording movement sees the base's call in order).
    CRecordingMovement Recorder;
    Recorder.SetAlignmentTarget(pOther, TSTrue);
    Recorder.SetAlignmentTarget(nullptr, TSFalse);
    Recorder.SetAlignmentTarget(pOther, TSTrue);
    Recorder.SetAlignmentTarget(nullptr, TSTrue);
    Recorder.SetAlignmentTarget(nullptr, TSTrue);
    EXPECT_EQ(Recorder.Names(),
              (std::vector<std::string>{"SetAlignmentTarget", "SetAlignmentTarget", "SetAlignmentTarget",
                                        "SetAlignmentTarget", "StopMovement", "SetAlignmentTarget"}))
        << "only clearing a target that was there, with stop, stops";
    ASSERT_EQ(Recorder.Commands("StopMovement").size(), 1u);
    EXPECT_FALSE(Recorder.Commands("StopMovement")[0].m_bFirst);
}

TEST_F(NpcMovement, GroundLineOfSightAndTheWayToAGoal)
{
    // Ground below 40 cm: standing there; no ground: falling.
    TSF32 fDistance = -1.0f;
    EXPECT_EQ(m_pMovement->GetMovementModeAtPosition(bCVector(0.0f, 40.0f, 0.0f), &fDistance),
              gECharMovementMode_Stand);
    EXPECT_NEAR(fDistance, 40.0f, 1e-4f);
    EXPECT_EQ(m_pMovement->GetMovementModeAtPosition(bCVector(0.0f, 80.0f, 0.0f), nullptr), gECharMovementMode_Fall)
        << "deeper than a step";
    m_pMovement->m_Floor = [](bCVector const & a_vecPoint) { return a_vecPoint.GetX() > 500.0f ? NAN : 0.0f; };
    EXPECT_EQ(m_pMovement->GetMovementModeAtPosition(bCVector(600.0f, 0.0f, 0.0f), nullptr), gECharMovementMode_Fall);

    gSWayDescription Way;
    EXPECT_TRUE(m_pMovement->CanWalkToGoal(Pose(300.0f, 20.0f, 400.0f), nullptr, Way, TSFalse));
    EXPECT_NEAR(Way.m_fDistance, 500.0f, 1e-3f);
    EXPECT_NEAR(Way.m_fHeight, 20.0f, 1e-4f);
    EXPECT_EQ(Way.m_enuMode, gECharMovementMode_Stand);
    EXPECT_FALSE(m_pMovement->CanWalkToGoal(Pose(600.0f, 0.0f, 0.0f), nullptr, Way, TSFalse)) << "no ground there";
    EXPECT_EQ(Way.m_enuMode, gECharMovementMode_Fall);

    EXPECT_FALSE(m_pMovement->IsFreeLOSAndSurrounding(static_cast<eCEntity const *>(nullptr), TSFalse)) << "no target";
    eCDynamicEntity * pOther = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pOther, nullptr);
    EXPECT_TRUE(m_pMovement->IsFreeLOSAndSurrounding(pOther, TSFalse)) << "nothing in between";
}

TEST_F(NpcMovement, ASpatialStateMarkedUninitedIsSearchedAgain)
{
    Place(0.0f, 30.0f, 0.0f);
    m_pMovement->MarkSpatialStateAsUninited(TSFalse);
    EXPECT_FALSE(m_pMovement->IsSpatialStateInited());
    EXPECT_NEAR(Position().GetY(), 30.0f, 1e-4f) << "not yet";
    m_pMovement->SetKinematicTestMode(TSTrue); // only the search places it
    Steps(1);
    EXPECT_TRUE(m_pMovement->IsSpatialStateInited());
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-4f);
    Place(0.0f, 20.0f, 0.0f);
    m_pMovement->MarkSpatialStateAsUninited(TSTrue);
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-4f) << "at once";
}

TEST_F(NpcMovement, TheGroundOperationsFindPlaceAndStandOnTheFloor)
{
    m_pMovement->m_Floor = [](bCVector const & a_vecPoint) { return a_vecPoint.GetX() > 500.0f ? NAN : 10.0f; };
    Place(0.0f, 300.0f, 0.0f);
    EXPECT_NEAR(m_pMovement->GetFloorY(), 10.0f, 1e-4f);
    EXPECT_NEAR(m_pMovement->GetDistanceToGround(), 290.0f, 1e-4f);
    m_pMovement->SetGroundBias(5.0f);
    ASSERT_TRUE(m_pMovement->PutToGround());
    EXPECT_NEAR(Position().GetY(), 15.0f, 1e-4f) << "the floor plus the bias";
    ASSERT_TRUE(m_pMovement->PlaceOnGround(bCVector(0.0f, 2.0f, 0.0f), TSTrue));
    EXPECT_NEAR(Position().GetY(), 17.0f, 1e-4f);
    ExpectNear(m_pMovement->GetGoalPosition(), Position(), 0.0f, "stopped where it was placed");
    m_pMovement->SetGroundBias(NAN);
    EXPECT_EQ(m_pMovement->GetGroundBias(), 0.0f);

    // No ground: nothing moves, the floor is the character's own height.
    Place(600.0f, 300.0f, 0.0f);
    EXPECT_NEAR(m_pMovement->GetFloorY(), 300.0f, 1e-4f);
    EXPECT_LT(m_pMovement->GetDistanceToGround(), 0.0f);
    EXPECT_FALSE(m_pMovement->PutToGround());
    EXPECT_NEAR(Position().GetY(), 300.0f, 1e-4f);
    EXPECT_TRUE(m_pMovement->CanStandAtPose(Pose(0.0f, 40.0f, 0.0f)));
    EXPECT_FALSE(m_pMovement->CanStandAtPose(Pose(0.0f, 100.0f, 0.0f))) << "deeper than a step";
    EXPECT_FALSE(m_pMovement->CanStandAtPose(Pose(600.0f, 10.0f, 0.0f))) << "no ground";
}

TEST_F(NpcMovement, ClimbModesFollowTheLedgeHeightAhead)
{
    struct SCase
    {
        TSF32       m_fLedge; // height of the floor from 30 cm ahead
        gEClimbMode m_enuMode;
    };
    SCase const arrCases[] = {{0.0f, gEClimbMode_None},        {40.0f, gEClimbMode_None},
                              {100.0f, gEClimbMode_Standard1}, {150.0f, gEClimbMode_Standard2},
                              {220.0f, gEClimbMode_High},      {400.0f, gEClimbMode_None}};
    for (SCase const & Case : arrCases)
    {
        TSF32 const fLedge   = Case.m_fLedge;
        m_pMovement->m_Floor = [fLedge](bCVector const & a_vecPoint)
        { return a_vecPoint.GetZ() >= 30.0f ? fLedge : 0.0f; };
        EXPECT_EQ(m_pMovement->DetectClimbMode(gEDirection_Forward), Case.m_enuMode) << fLedge;
        EXPECT_EQ(m_pMovement->GetLastCTRClimbMode(), Case.m_enuMode) << fLedge;
        EXPECT_EQ(m_pMovement->GetLastCTRClimbEdgeDetected(), Case.m_enuMode != gEClimbMode_None) << fLedge;
        EXPECT_EQ(m_pMovement->GetLastClimbTestReport().m_iResult, static_cast<TSI32>(Case.m_enuMode)) << fLedge;
        if (Case.m_enuMode != gEClimbMode_None)
        {
            EXPECT_NEAR(m_pMovement->GetLastClimbTestReport().m_vecClimbPosition.GetY(), fLedge, 1e-3f);
            EXPECT_GT(m_pMovement->GetLastCTRClimbFlightDuration(), 0.0f);
        }
    }
    // The direction is taken from the facing: the ledge is behind.
    m_pMovement->m_Floor = [](bCVector const & a_vecPoint) { return a_vecPoint.GetZ() <= -30.0f ? 100.0f : 0.0f; };
    EXPECT_EQ(m_pMovement->DetectClimbMode(gEDirection_Forward), gEClimbMode_None);
    EXPECT_EQ(m_pMovement->DetectClimbMode(gEDirection_Backward), gEClimbMode_Standard1);
}

TEST_F(NpcMovement, JumpsStartOnlyFromFixedGroundAndEndOnLanding)
{
    struct SCase
    {
        gECharMovementMode m_enuMode;
        TSBool             m_bCanJump;
    };
    for (SCase const & Case : {SCase{gECharMovementMode_Stand, TSTrue}, SCase{gECharMovementMode_Run, TSTrue},
                               SCase{gECharMovementMode_Jump, TSFalse}, SCase{gECharMovementMode_JumpUp, TSFalse},
                               SCase{gECharMovementMode_Fall, TSFalse}, SCase{gECharMovementMode_Slide, TSFalse}})
    {
        m_pMovement->SetMovementMode(Case.m_enuMode);
        EXPECT_EQ(m_pMovement->CanJump(), Case.m_bCanJump) << Case.m_enuMode;
        EXPECT_EQ(m_pMovement->DetectJumpMode(gEDirection_None), Case.m_bCanJump ? 1 : 0) << Case.m_enuMode;
    }
    m_pMovement->SetMovementMode(gECharMovementMode_Stand);
    ASSERT_EQ(m_pMovement->DetectJumpMode(gEDirection_Forward), 1);
    EXPECT_GT(m_pMovement->GetLastJTRJumpFlightDuration(), 0.0f);
    EXPECT_FALSE(m_pMovement->HasReachedJumpEnd());
    m_pMovement->SetMovementMode(gECharMovementMode_Jump);
    Steps(1);
    EXPECT_TRUE(m_pMovement->HasReachedJumpEnd()) << "on the ground again";
}

namespace
{
    std::vector<std::string> g_arrLogLines;
    TSBool RecordLine(bEMessageTypes, char const * a_pcText, char const *, std::uintptr_t, char const *, TSI32, TSI32)
    {
        if (a_pcText)
            g_arrLogLines.push_back(a_pcText);
        return TSTrue;
    }
    TSI32 StuckLines()
    {
        TSI32 iCount = 0;
        for (std::string const & strLine : g_arrLogLines)
            iCount +=
                strLine.find("C: character ") == 0 && strLine.find(" got stuck at position (") != std::string::npos;
        return iCount;
    }
} // namespace

TEST_F(NpcMovement, ACharacterThatMakesNoHeadwayToItsGoalIsReportedStuckOnce)
{
    g_arrLogLines.clear();
    ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RecordLine, bEMessageCallbackPriority_Low, 0));
    // Running freely to a far goal: never stuck.
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 5000.0f), TSFalse, TSTrue);
    Steps(30);
    EXPECT_FALSE(m_pMovement->IsStuck());
    // Held in place: stuck after two seconds, reported once.
    m_pMovement->SetDisableTranslation(TSTrue);
    Steps(19);
    EXPECT_FALSE(m_pMovement->IsStuck()) << "1.9 s";
    Steps(2);
    EXPECT_TRUE(m_pMovement->IsStuck());
    Steps(30);
    EXPECT_EQ(StuckLines(), 1);
    EXPECT_NE(std::find_if(g_arrLogLines.begin(), g_arrLogLines.end(),
                           [](std::string const & a_strLine)
                           { return a_strLine.find("(0.000000/0.000000/1200.000000)") != std::string::npos; }),
              g_arrLogLines.end())
        << "the position where it stopped";
    // Moving again ends it; reaching the goal is no headway problem.
    m_pMovement->SetDisableTranslation(TSFalse);
    Steps(1);
    EXPECT_FALSE(m_pMovement->IsStuck());
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 1300.0f), TSFalse, TSTrue);
    Steps(40);
    EXPECT_FALSE(m_pMovement->IsStuck()) << "standing at its goal";
    EXPECT_EQ(StuckLines(), 1);
    bCMessageAdmin::GetInstance().UnregisterCallback(&RecordLine);
}

// A character running to a goal behind a wall: its body (the default one,
// its entity has no capsule) stops short of the wall's face by its radius
// and the gap, and it is reported stuck there; with the wall's collision
// off it runs through to the goal.
TEST_F(NpcMovement, AWallBetweenACharacterAndItsGoalStopsItAtTheWallsFace)
{
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    ASSERT_TRUE(pScene && pScene->GetScene());
    Place(-4000.0f, 0.0f, 2000.0f);
    eCDynamicEntity * pWall = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pWall, nullptr);
    bCMatrix matPose;
    matPose.SetIdentity();
    // 2 m high, its near face 3 m ahead of the character.
    matPose.AccessTranslation() = bCVector(-4000.0f, 100.0f, 2325.0f);
    pWall->SetWorldMatrix(matPose);
    auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    pShapes->AccessGroup() = eECollisionGroup_Static;
    ASSERT_EQ(pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f, 0.0f, 0.0f),
                                bCVector(300.0f, 100.0f, 25.0f)),
              bEResult_Ok);
    ASSERT_TRUE(pWall->AddPropertySet(pShapes));
    pShapes->ReleaseReference();
    pWall->CreatePhysicObject();
    g_arrLogLines.clear();
    ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RecordLine, bEMessageCallbackPriority_Low, 0));
    m_pMovement->SetGoalPose(Pose(-4000.0f, 0.0f, 2600.0f), TSFalse, TSTrue);
    // At the wall within a second, then two seconds without headway.
    Steps(40);
    TSF32 const fStop = 2300.0f - gCCharacterMovement_PS::ms_fDefaultBodyRadius - gCCharacterMovement_PS::ms_fWallGap;
    ExpectNear(Position(), bCVector(-4000.0f, 0.0f, fStop), 0.05f, "at the wall");
    EXPECT_TRUE(m_pMovement->IsStuck());
    EXPECT_EQ(StuckLines(), 1);
    EXPECT_FALSE(m_pMovement->GetGoalReached(false, true, false));
    bCMessageAdmin::GetInstance().UnregisterCallback(&RecordLine);
    // The wall out of the collision, as an opened gate's script takes it,
    // in the processing range the game keeps round the player.
    pWall->EnterProcessingRange();
    pWall->EnableCollision(TSFalse);
    Steps(10);
    ExpectNear(Position(), bCVector(-4000.0f, 0.0f, 2600.0f), 1e-3f, "through to the goal");
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Stand);
}

TEST_F(NpcMovement, AClimbRisesToTheLedgeOverItsFlightTimeThenMovesOntoIt)
{
    // Nothing climbed yet, or mode 7 without a climb test: both targets
    // count as reached, so a script waiting for them goes on.
    EXPECT_TRUE(m_pMovement->HasReachedClimbJumpTarget());
    EXPECT_TRUE(m_pMovement->HasReachedClimbFinalTarget());
    m_pMovement->SetMovementMode(gECharMovementMode_JumpUp);
    EXPECT_TRUE(m_pMovement->HasReachedClimbFinalTarget());
    m_pMovement->SetMovementMode(gECharMovementMode_Stand);

    // A ledge 100 cm high from 30 cm ahead: the climb position is the first
    // probe on it, 40 cm ahead.
    m_pMovement->m_Floor = [](bCVector const & a_vecPoint) { return a_vecPoint.GetZ() >= 30.0f ? 100.0f : 0.0f; };
    ASSERT_EQ(m_pMovement->DetectClimbMode(gEDirection_Forward), gEClimbMode_Standard1);
    TSF32 const fFlight = m_pMovement->GetLastCTRClimbFlightDuration();
    ASSERT_GT(fFlight, 0.3f);
    ASSERT_LT(fFlight, 0.5f);
    // As the climbing script does: the goal becomes the position, the
    // movement stops, no gravity, mode 7.
    m_pMovement->StopMovement(TSTrue);
    m_pMovement->EnableGravitation(TSFalse);
    m_pMovement->SetMovementMode(gECharMovementMode_JumpUp);
    EXPECT_FALSE(m_pMovement->HasReachedClimbJumpTarget());
    EXPECT_FALSE(m_pMovement->HasReachedClimbFinalTarget());
    Steps(1, 0.1f);
    EXPECT_NEAR(Position().GetY(), 100.0f * 0.1f / fFlight, 1e-2f) << "rising at the flight's pace";
    EXPECT_NEAR(Position().GetZ(), 0.0f, 1e-4f) << "straight up";
    Steps(4, 0.1f);
    EXPECT_NEAR(Position().GetY(), 100.0f, 1e-3f);
    EXPECT_TRUE(m_pMovement->HasReachedClimbJumpTarget());
    EXPECT_FALSE(m_pMovement->HasReachedClimbFinalTarget());
    Steps(1, 0.1f);
    ExpectNear(Position(), bCVector(0.0f, 100.0f, 20.0f), 1e-3f, "onto the ledge at 200 cm/s");
    Steps(1, 0.1f);
    ExpectNear(Position(), bCVector(0.0f, 100.0f, 40.0f), 1e-3f, "at the climb position");
    EXPECT_TRUE(m_pMovement->HasReachedClimbFinalTarget());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_JumpUp) << "the script ends the climb";
    EXPECT_TRUE(m_pMovement->PutToGround());
    EXPECT_NEAR(Position().GetY(), 100.0f, 1e-3f);

    // One climb test starts one climb: mode 7 again climbs nothing.
    m_pMovement->SetMovementMode(gECharMovementMode_Stand);
    m_pMovement->SetMovementMode(gECharMovementMode_JumpUp);
    EXPECT_TRUE(m_pMovement->HasReachedClimbFinalTarget());
    // The settled goal came up with it: it does not walk back down.
    m_pMovement->EnableGravitation(TSTrue);
    m_pMovement->SetMovementMode(gECharMovementMode_Stand);
    Steps(5, 0.1f);
    ExpectNear(Position(), bCVector(0.0f, 100.0f, 40.0f), 1e-3f, "stays on the ledge");
}

TEST_F(NpcMovement, AClimbTestsLedgeStaysReadyOnTheGroundAndIsDroppedInTheAir)
{
    // Between the climb test (the jump key's script) and the climbing
    // script's mode 7 the player's states set his running mode and the
    // movement his standing one, each frame: the ledge stays ready on the
    // ground. Off the ground (a jump, a fall) it is gone.
    struct SCase
    {
        std::initializer_list<gECharMovementMode> m_Between;
        bool                                      m_bClimbs;
    };
    SCase const arrCases[] = {
        {{}, true},
        {{gECharMovementMode_Run, gECharMovementMode_Stand}, true},
        {{gECharMovementMode_Walk, gECharMovementMode_Sneak, gECharMovementMode_Sprint}, true},
        {{gECharMovementMode_Run, gECharMovementMode_Fall, gECharMovementMode_Stand}, false},
        {{gECharMovementMode_Jump, gECharMovementMode_Stand}, false},
    };
    m_pMovement->m_Floor = [](bCVector const & a_vecPoint) { return a_vecPoint.GetZ() >= 30.0f ? 100.0f : 0.0f; };
    int iCase            = 0;
    for (SCase const & Case : arrCases)
    {
        m_pMovement->SetMovementMode(gECharMovementMode_Stand);
        ASSERT_EQ(m_pMovement->DetectClimbMode(gEDirection_Forward), gEClimbMode_Standard1) << iCase;
        for (gECharMovementMode enuMode : Case.m_Between)
            m_pMovement->SetMovementMode(enuMode);
        m_pMovement->StopMovement(TSTrue);
        m_pMovement->SetMovementMode(gECharMovementMode_JumpUp);
        EXPECT_EQ(m_pMovement->HasReachedClimbFinalTarget(), !Case.m_bClimbs) << iCase;
        ++iCase;
    }
}

TEST_F(NpcMovement, ALiftRisesToItsHeightMovingForwardWhileItIsCalledAndEndsWithoutACall)
{
    // Refused: bad values, and a continuation without a running lift.
    EXPECT_FALSE(m_pMovement->LiftUpToMinHeightAndMoveFwd(150.0f, 1000.0f, 600.0f, TSFalse));
    for (TSF32 fBad : {-1.0f, NAN, INFINITY})
        EXPECT_FALSE(m_pMovement->LiftUpToMinHeightAndMoveFwd(fBad, 1000.0f, 600.0f, TSTrue)) << fBad;
    EXPECT_FALSE(m_pMovement->IsLifting());

    ASSERT_TRUE(m_pMovement->LiftUpToMinHeightAndMoveFwd(150.0f, 1000.0f, 600.0f, TSTrue));
    Steps(1, 0.1f);
    ExpectNear(Position(), bCVector(0.0f, 100.0f, 60.0f), 1e-3f, "up at 1000 cm/s, forward at 600 cm/s");
    ASSERT_TRUE(m_pMovement->LiftUpToMinHeightAndMoveFwd(150.0f, 1000.0f, 600.0f, TSFalse));
    Steps(1, 0.1f);
    ExpectNear(Position(), bCVector(0.0f, 150.0f, 120.0f), 1e-3f, "no higher than asked");
    ASSERT_TRUE(m_pMovement->LiftUpToMinHeightAndMoveFwd(150.0f, 1000.0f, 600.0f, TSFalse));
    Steps(1, 0.1f);
    ExpectNear(Position(), bCVector(0.0f, 150.0f, 180.0f), 1e-3f, "held: on at that height");
    EXPECT_NE(m_pMovement->GetMovementMode(), gECharMovementMode_Fall) << "no gravity while lifted";
    // No call before the step: the lift is over and the character falls.
    Steps(1, 0.1f);
    EXPECT_FALSE(m_pMovement->IsLifting());
    EXPECT_TRUE(m_pMovement->IsFalling());
    EXPECT_LT(Position().GetY(), 150.0f);
    EXPECT_NEAR(Position().GetZ(), 180.0f, 1e-3f) << "no longer moved forward";
}

TEST_F(NpcMovement, LevitationRisesWhileMoveUpIsHeldUpToItsBoundsAndEndsOnLanding)
{
    m_pMovement->SetMovementMode(gECharMovementMode_Levitate);
    ASSERT_TRUE(m_pMovement->IsLevitating());
    Steps(3, 0.1f);
    EXPECT_TRUE(m_pMovement->IsLevitating()) << "standing on the ground is no landing";
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_pMovement->GetLevitationUpVeloPercentage(), 0.0f);

    m_pMovement->OnAction(gSAction(gEActionKey_MoveUp, gEActionKind_Pressed, 0.0f));
    Steps(1, 0.5f);
    EXPECT_NEAR(Position().GetY(), 100.0f, 1e-3f) << "up at 200 cm/s";
    EXPECT_FLOAT_EQ(m_pMovement->GetLevitationUpVeloPercentage(), 1.0f);
    EXPECT_FALSE(m_pMovement->HasReachedLevitationBounds());
    Steps(1, 0.4f);
    Steps(6, 0.5f);
    EXPECT_NEAR(Position().GetY(), 780.0f, 1e-3f);
    EXPECT_FALSE(m_pMovement->HasReachedLevitationBounds());
    Steps(1, 0.5f);
    EXPECT_NEAR(Position().GetY(), 800.0f, 1e-3f) << "no higher than the bounds";
    EXPECT_NEAR(m_pMovement->GetLevitationUpVeloPercentage(), 0.2f, 1e-4f) << "a fifth of a full rise";
    EXPECT_TRUE(m_pMovement->HasReachedLevitationBounds());
    Steps(1, 0.5f);
    EXPECT_FLOAT_EQ(m_pMovement->GetLevitationUpVeloPercentage(), 0.0f) << "no more rise";
    EXPECT_TRUE(m_pMovement->HasReachedLevitationBounds());

    // Released: it sinks at 50 cm/s and lands running.
    m_pMovement->OnAction(gSAction(gEActionKey_MoveUp, gEActionKind_Released, 0.0f));
    Steps(1, 1.0f);
    EXPECT_NEAR(Position().GetY(), 750.0f, 1e-3f);
    EXPECT_FALSE(m_pMovement->HasReachedLevitationBounds());
    Place(0.0f, 30.0f, 0.0f);
    Steps(1, 1.0f);
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-4f);
    EXPECT_FALSE(m_pMovement->IsLevitating());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run);
    EXPECT_FALSE(m_pMovement->HasReachedLevitationBounds()) << "only while levitating";

    // Over no ground the bounds count as reached, and nothing rises.
    m_pMovement->m_Floor = [](bCVector const &) { return NAN; };
    m_pMovement->SetMovementMode(gECharMovementMode_Levitate);
    m_pMovement->OnAction(gSAction(gEActionKey_MoveUp, gEActionKind_Pressed, 0.0f));
    Steps(1, 0.1f);
    EXPECT_TRUE(m_pMovement->HasReachedLevitationBounds());
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-4f);
}

TEST_F(NpcMovement, ADamagingFloorHurtsTheCharacterOnItOnceASecondWithTheFloorAsAggressor)
{
    eCDynamicEntity * pFloor = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pFloor, nullptr);
    auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
    ASSERT_TRUE(pFloor->AddPropertySet(pDamage));
    pDamage->ReleaseReference(); // the floor holds it
    pDamage->AccessDamageScript() = bCString("Floor_Burns");
    eSScriptBase * pEntry         = pDamage->AccessDamageScript().GetScript();
    ASSERT_NE(pEntry, nullptr);
    int iLibrary            = 0;
    pEntry->m_pScriptModule = &iLibrary;

    // Quarter-second steps (exact in binary): the first hit after a second
    // on the floor, then one every second.
    m_pMovement->m_pGround = pFloor;
    Steps(3, 0.25f);
    EXPECT_EQ(m_pMovement->GetFloorEntity(), pFloor);
    EXPECT_TRUE(m_Scripts.Calls("Floor_Burns").empty()) << "0.75 s";
    Steps(1, 0.25f);
    ASSERT_EQ(m_Scripts.Calls("Floor_Burns").size(), 1u);
    auto const Hit = m_Scripts.Calls("Floor_Burns")[0];
    EXPECT_EQ(Hit.pSelf, pFloor) << "the floor deals it";
    EXPECT_EQ(Hit.pOther, m_pNpc);
    EXPECT_EQ(Hit.iParam, 10);
    EXPECT_EQ(pDamage->GetAgressor().GetEntity(), pFloor) << "and is the aggressor";
    Steps(4, 0.25f);
    EXPECT_EQ(m_Scripts.Calls("Floor_Burns").size(), 2u);

    // Off the floor the count starts again; a floor without a damage
    // component and the air hurt nobody.
    eCDynamicEntity * pStone = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    m_pMovement->m_pGround   = pStone;
    Steps(8, 0.25f);
    EXPECT_EQ(m_pMovement->GetFloorEntity(), pStone);
    m_pMovement->m_pGround = pFloor;
    Steps(3, 0.25f);
    EXPECT_EQ(m_Scripts.Calls("Floor_Burns").size(), 2u);
    m_pMovement->m_Floor = [](bCVector const &) { return NAN; };
    Steps(8, 0.25f);
    EXPECT_TRUE(m_pMovement->IsFalling());
    EXPECT_EQ(m_pMovement->GetFloorEntity(), nullptr) << "nothing below";
    EXPECT_EQ(m_Scripts.Calls("Floor_Burns").size(), 2u);
    pEntry->m_pScriptModule = nullptr;
}

TEST_F(NpcMovement, AStuckCharacterWhoseGotoRunsIsMarkedToJumpToItsNextNavPoint)
{
    auto * pNavigation = new gCNavigation_PS;
    ASSERT_TRUE(m_pNpc->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference(); // the character holds it
    struct SCase
    {
        gEGotoStatus m_enuStatus;
        TSBool       m_bMarked;
    };
    for (SCase const & Case : {SCase{gEGotoStatus_GotoIdle, TSFalse}, SCase{gEGotoStatus_GotoFree, TSFalse},
                               SCase{gEGotoStatus_GotoRunning, TSTrue}})
    {
        pNavigation->SetJumpToNextNavPointWanted(TSFalse);
        pNavigation->SetGotoStatus(Case.m_enuStatus);
        m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 5000.0f), TSFalse, TSTrue);
        m_pMovement->SetDisableTranslation(TSTrue);
        Steps(19);
        EXPECT_FALSE(pNavigation->GetJumpToNextNavPointWanted()) << Case.m_enuStatus << ": not stuck yet";
        Steps(2);
        ASSERT_TRUE(m_pMovement->IsStuck()) << Case.m_enuStatus;
        EXPECT_EQ(pNavigation->GetJumpToNextNavPointWanted(), Case.m_bMarked) << Case.m_enuStatus;
    }
}

namespace
{
    // A navigation component that counts the zone look-ups asked of it.
    class CMovementZoneNavigation : public gCNavigation_PS
    {
    public:
        void UpdateZoneIDs(TSBool a_bInsertPassed) override { m_arrAsked.push_back(a_bInsertPassed); }

        std::vector<TSBool> m_arrAsked;
    };
} // namespace

// The water the navigation admin finds decides: a character of a zone that
// makes it wade walks to its goal at walking speed and runs again on
// leaving the water; one of a zone that does not, or above the surface,
// deeper than the zone reaches, or without a navigation component, runs.
TEST_F(NpcMovement, WaterOfAWadingZoneMakesTheCharacterWalkUntilItLeavesTheWater)
{
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCDynamicEntity * const pLake  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    auto * const            pWater = new CTestWaterZone;
    ASSERT_TRUE(pLake->AddPropertySet(pWater));
    pWater->ReleaseReference();
    EXPECT_TRUE(pWater->GetUseWadeMovement()) << "a new zone makes characters wade";
    EXPECT_FLOAT_EQ(pWater->GetDepthRange(), 200.0f);
    // Without a navigation component the admin is not asked: no water.
    ASSERT_EQ(pAdmin->RegisterWaterZonePS(pWater), bEResult_False) << "listed when its entity took it";
    Place(0.0f, -50.0f, 0.0f);
    m_pMovement->m_Floor = [](bCVector const &) { return -50.0f; };
    m_pMovement->SetGoalPose(Pose(0.0f, -50.0f, 2000.0f), TSFalse, TSTrue);
    Steps(1);
    EXPECT_FALSE(m_pMovement->HasWaterContact());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run);

    auto * const pNavigation = new gCNavigation_PS;
    ASSERT_TRUE(m_pNpc->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    struct SCase
    {
        char const *       m_pcWhat;
        TSF32              m_fFloor; // the ground and the character's height
        TSBool             m_bWade;  // the zone's switch
        TSBool             m_bContact;
        gECharMovementMode m_enuMode;
    };
    for (SCase const & Case :
         {SCase{"in the water", -50.0f, TSTrue, TSTrue, gECharMovementMode_Walk},
          SCase{"in water that does not make it wade", -50.0f, TSFalse, TSTrue, gECharMovementMode_Run},
          SCase{"above the surface", 10.0f, TSTrue, TSFalse, gECharMovementMode_Run},
          SCase{"deeper than the zone reaches", -250.0f, TSTrue, TSFalse, gECharMovementMode_Run}})
    {
        pWater->SetUseWadeMovement(Case.m_bWade);
        TSF32 const fFloor   = Case.m_fFloor;
        m_pMovement->m_Floor = [fFloor](bCVector const &) { return fFloor; };
        m_pMovement->StopMovement(TSFalse);
        m_pMovement->SetMovementMode(gECharMovementMode_Stand);
        Place(0.0f, fFloor, 0.0f);
        m_pMovement->SetGoalPose(Pose(0.0f, fFloor, 2000.0f), TSFalse, TSTrue);
        Steps(1);
        EXPECT_EQ(m_pMovement->HasWaterContact(), Case.m_bContact) << Case.m_pcWhat;
        EXPECT_EQ(m_pMovement->IsWading(), Case.m_bContact && Case.m_bWade) << Case.m_pcWhat;
        EXPECT_EQ(m_pMovement->GetMovementMode(), Case.m_enuMode) << Case.m_pcWhat;
        EXPECT_NEAR(Position().GetZ(), m_pMovement->GetSpeedByMode(Case.m_enuMode) * 0.1f, 0.01f) << Case.m_pcWhat;
        // The admin's test leaves the depth and the zone with the character.
        EXPECT_FLOAT_EQ(pNavigation->GetUnderWaterDepth(), Case.m_bContact ? fFloor : 0.0f) << Case.m_pcWhat;
        if (Case.m_bContact)
        {
            EXPECT_EQ(pNavigation->GetLastWaterContactEntityProxy().GetEntity(), pLake) << Case.m_pcWhat;
        }
    }

    // Wading across: it walks while in the water (to z 500) and runs again
    // beyond it.
    pWater->SetUseWadeMovement(TSTrue);
    m_pMovement->m_Floor = [](bCVector const & a_vecAt) { return a_vecAt.GetZ() <= 500.0f ? -50.0f : 0.0f; };
    m_pMovement->StopMovement(TSFalse);
    m_pMovement->SetMovementMode(gECharMovementMode_Stand);
    Place(0.0f, -50.0f, 0.0f);
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 2000.0f), TSFalse, TSTrue);
    Steps(20);
    EXPECT_TRUE(m_pMovement->IsWading());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Walk);
    EXPECT_NEAR(Position().GetZ(), 400.0f, 0.1f) << "20 steps at 200 cm/s";
    Steps(10);
    EXPECT_FALSE(m_pMovement->HasWaterContact());
    EXPECT_FALSE(m_pMovement->IsWading());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run) << "out of the water";
    EXPECT_FLOAT_EQ(pNavigation->GetUnderWaterDepth(), 0.0f);
    // A character that walks by its own choice keeps walking out of the
    // water.
    m_pMovement->SetMovementMode(gECharMovementMode_Walk);
    Steps(2);
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Walk);

    // A search of the spatial state now asks for the water too.
    Place(0.0f, -50.0f, 100.0f);
    m_pMovement->MarkSpatialStateAsUninited(TSTrue);
    EXPECT_TRUE(m_pMovement->HasWaterContact());
    EXPECT_EQ(pAdmin->DeregisterWaterZonePS(pWater), bEResult_Ok);
    m_pMovement->MarkSpatialStateAsUninited(TSTrue);
    EXPECT_FALSE(m_pMovement->HasWaterContact()) << "no water zone, no water";
}

// The navigation admin's water test itself: zones in registration order,
// the first touched answers; the depth pointer and the component are
// optional.
TEST_F(NpcMovement, TheNavigationAdminsWaterTestAnswersTheFirstZoneTouched)
{
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCDynamicEntity * const pEmpty = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    eCDynamicEntity * const pLake  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    auto * const            pNone  = new gCWaterZone_PS; // no surface yet
    auto * const            pWater = new CTestWaterZone;
    ASSERT_TRUE(pEmpty->AddPropertySet(pNone));
    ASSERT_TRUE(pLake->AddPropertySet(pWater));
    pNone->ReleaseReference();
    pWater->ReleaseReference();
    ASSERT_EQ(pAdmin->RegisterWaterZonePS(pNone), bEResult_False) << "listed when its entity took it";
    ASSERT_EQ(pAdmin->RegisterWaterZonePS(pWater), bEResult_False) << "listed when its entity took it";
    gCNavigation_PS Navigation;
    TSF32           fDepth = 1.0f;
    EXPECT_TRUE(pAdmin->DetectWaterContact(&Navigation, bCVector(50.0f, -30.0f, 50.0f), &fDepth));
    EXPECT_FLOAT_EQ(fDepth, -30.0f);
    EXPECT_FLOAT_EQ(Navigation.GetUnderWaterDepth(), -30.0f);
    EXPECT_EQ(Navigation.GetLastWaterContactEntityProxy().GetEntity(), pLake);
    EXPECT_TRUE(pAdmin->DetectWaterContact(nullptr, bCVector(50.0f, -199.0f, 50.0f), nullptr)) << "within the range";
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecAt;
    };
    for (SCase const & Case : {SCase{"on the surface", bCVector(50.0f, 0.0f, 50.0f)},
                               SCase{"at the depth range", bCVector(50.0f, -200.0f, 50.0f)},
                               SCase{"beside the water", bCVector(150.0f, -30.0f, 50.0f)}})
    {
        fDepth = 1.0f;
        EXPECT_FALSE(pAdmin->DetectWaterContact(&Navigation, Case.m_vecAt, &fDepth)) << Case.m_pcWhat;
        EXPECT_EQ(fDepth, 0.0f) << Case.m_pcWhat;
        EXPECT_EQ(Navigation.GetUnderWaterDepth(), 0.0f) << Case.m_pcWhat;
        EXPECT_EQ(Navigation.GetLastWaterContactEntityProxy().GetEntity(), pLake)
            << Case.m_pcWhat << ": the last zone touched stays";
    }
    EXPECT_EQ(pAdmin->DeregisterWaterZonePS(pWater), bEResult_Ok);
    EXPECT_EQ(pAdmin->DeregisterWaterZonePS(pNone), bEResult_Ok);
    EXPECT_FALSE(pAdmin->DetectWaterContact(&Navigation, bCVector(50.0f, -30.0f, 50.0f), &fDepth));
}

// The end of a combat move, and only its end, asks the navigation to look
// the character's zone up again.
TEST_F(NpcMovement, TheEndOfACombatMoveAsksTheNavigationForTheZoneAgain)
{
    bCVector vecVelocity(100.0f, 0.0f, 0.0f);
    m_pMovement->EnableCombatMovementFromSPU(TSFalse, eCEntityProxy(), vecVelocity); // no navigation: nothing asked
    auto * const pNavigation = new CMovementZoneNavigation;
    ASSERT_TRUE(m_pNpc->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    m_pMovement->EnableCombatMovementFromSPU(TSTrue, eCEntityProxy(), vecVelocity);
    Steps(2);
    EXPECT_TRUE(pNavigation->m_arrAsked.empty()) << "while it runs";
    m_pMovement->EnableCombatMovementFromSPU(TSFalse, eCEntityProxy(), vecVelocity);
    EXPECT_EQ(pNavigation->m_arrAsked, std::vector<TSBool>{TSFalse});
    // The plain component looks nothing up before the map is compiled.
    gCNavigation_PS Plain;
    Plain.UpdateZoneIDs(TSFalse);
    EXPECT_EQ(Plain.GetUnderWaterDepth(), 0.0f);
}

TEST(RecordingMovement, RecordsTheScriptUnitSwitchesAndVelocityCallsInOrderAndAnswersWhatIsSet)
{
    CRecordingMovement       Recorder;
    gCCharacterMovement_PS & Movement = Recorder;
    bCVector                 vecVelocity(3.0f, 4.0f, 5.0f);
    bCVector                 vecDirection(0.0f, 0.0f, -1.0f);
    Movement.EnableMovementFromSPU(TSFalse);
    Movement.EnableRotationFromSPU(TSFalse);
    Movement.EnableRotationFromSPU(TSTrue, bCVector2(20.0f, 40.0f));
    Movement.EnableCombatMovementFromSPU(TSTrue, eCEntityProxy(), vecVelocity);
    Movement.EnableCombatRotationFromSPU(TSTrue, vecDirection);
    Movement.MarkSpatialStateAsUninited(TSFalse);
    Movement.StopMovement(TSTrue);
    Movement.SetAdditionalMovementVelo(bCVector(100.0f, 0.0f, 0.0f), 0.25f, 1.5f, 0.75f);
    EXPECT_EQ(Recorder.Names(),
              (std::vector<std::string>{"EnableMovementFromSPU", "EnableRotationFromSPU", "EnableRotationFromSPU",
                                        "EnableCombatMovementFromSPU", "EnableCombatRotationFromSPU",
                                        "MarkSpatialStateAsUninited", "StopMovement", "SetAdditionalMovementVelo"}));
    auto const & arrCommands = Recorder.m_arrCommands;
    ASSERT_EQ(arrCommands.size(), 8u);
    EXPECT_FALSE(arrCommands[0].m_bFirst);
    EXPECT_FALSE(arrCommands[1].m_bFirst);
    EXPECT_FALSE(arrCommands[1].m_bSecond) << "no limit";
    EXPECT_TRUE(arrCommands[2].m_bFirst);
    EXPECT_TRUE(arrCommands[2].m_bSecond);
    EXPECT_FLOAT_EQ(arrCommands[2].m_vecValue.GetX(), 20.0f);
    EXPECT_FLOAT_EQ(arrCommands[2].m_vecValue.GetY(), 40.0f);
    EXPECT_TRUE(arrCommands[3].m_bFirst);
    EXPECT_FLOAT_EQ(arrCommands[3].m_vecValue.GetX(), 3.0f);
    EXPECT_FLOAT_EQ(arrCommands[3].m_vecValue.GetY(), 4.0f) << "as handed in, before the movement clears the height";
    EXPECT_FLOAT_EQ(vecVelocity.GetY(), 0.0f) << "then carried out";
    EXPECT_TRUE(arrCommands[4].m_bFirst);
    EXPECT_FLOAT_EQ(arrCommands[4].m_vecValue.GetZ(), -1.0f);
    EXPECT_FALSE(arrCommands[5].m_bFirst);
    EXPECT_TRUE(arrCommands[6].m_bFirst);
    EXPECT_FLOAT_EQ(arrCommands[7].m_vecValue.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(arrCommands[7].m_Times.GetX(), 0.25f);
    EXPECT_FLOAT_EQ(arrCommands[7].m_Times.GetY(), 1.5f);
    EXPECT_FLOAT_EQ(arrCommands[7].m_Times.GetZ(), 0.75f);
    // Carried out: the switches and the velocity took effect.
    EXPECT_FALSE(Recorder.IsMovementFromSPUEnabled());
    EXPECT_TRUE(Recorder.IsRotationFromSPUEnabled());
    EXPECT_TRUE(Recorder.HasAdditionalMovementVelo());
    EXPECT_FALSE(Recorder.IsSpatialStateInited());

    // Answers: the real ones until the test sets its own.
    EXPECT_FALSE(Movement.IsFalling());
    EXPECT_EQ(Movement.GetAlignmentTarget(), nullptr);
    Movement.SetMovementMode(gECharMovementMode_Walk);
    EXPECT_EQ(Movement.GetMovementMode(), gECharMovementMode_Walk);
    EXPECT_EQ(Movement.GetLastMovementMode(), gECharMovementMode_Stand);
    EXPECT_EQ(Movement.GetLastClimbTestReport().m_iResult, 0);
    eCEntity * const  pSomebody = reinterpret_cast<eCEntity *>(&Recorder); // compared only, never used
    gSClimbTestReport Report;
    Report.m_iResult              = 2;
    Report.m_iCount               = 7;
    Recorder.m_optFalling         = TSTrue;
    Recorder.m_optAlignmentTarget = pSomebody;
    Recorder.m_optMode            = gECharMovementMode_RagDoll;
    Recorder.m_optLastMode        = gECharMovementMode_Slide;
    Recorder.m_optClimbReport     = Report;
    EXPECT_TRUE(Movement.IsFalling());
    EXPECT_EQ(Movement.GetAlignmentTarget(), pSomebody);
    EXPECT_EQ(Movement.GetMovementMode(), gECharMovementMode_RagDoll);
    EXPECT_EQ(Movement.GetLastMovementMode(), gECharMovementMode_Slide);
    EXPECT_EQ(Movement.GetLastClimbTestReport().m_iResult, 2);
    EXPECT_EQ(Movement.GetLastClimbTestReport().m_iCount, 7);
    // The ground distance answers from the probes in turn.
    Recorder.m_arrGroundProbes = {12.0f, NAN};
    TSF32 fDistance            = 0.0f;
    EXPECT_TRUE(Movement.GetDistToGround(bCVector(0.0f, 0.0f, 0.0f), fDistance, TSTrue));
    EXPECT_FLOAT_EQ(fDistance, 12.0f);
    EXPECT_FALSE(Movement.GetDistToGround(bCVector(0.0f, 0.0f, 0.0f), fDistance, TSTrue));
}

TEST_F(NpcMovement, ADeadCharacterTakesNoGoalTurnOrPushButStillFallsOntoTheGround)
{
    g_arrLogLines.clear();
    ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RecordLine, bEMessageCallbackPriority_Low, 0));
    auto * pNpc = new gCNPC_PS;
    ASSERT_TRUE(m_pNpc->AddPropertySet(pNpc));
    pNpc->ReleaseReference();
    auto * pRoutine = new gCScriptRoutine_PS;
    ASSERT_TRUE(m_pNpc->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    pRoutine->SetAIMode(gEAIMode_Dead);
    ASSERT_TRUE(pNpc->IsDead());

    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 500.0f), TSFalse, TSTrue);
    m_pMovement->SetAdditionalMovementVelo(bCVector(100.0f, 0.0f, 0.0f), 0.0f, 5.0f, 0.0f);
    m_pMovement->SetAlignmentLookAt(bCVector(1.0f, 0.0f, 0.0f), TSFalse);
    gSAction const Forward(gEActionKey_MoveForward, gEActionKind_Pressed, 0.0f);
    m_pMovement->OnAction(Forward);
    Steps(30);
    ExpectNear(Position(), bCVector(0.0f, 0.0f, 0.0f), 1e-3f, "no goal, key, velocity");
    EXPECT_NEAR(m_pMovement->GetYaw(), 0.0f, 1e-3f) << "no turn to the look-at";
    EXPECT_FALSE(m_pMovement->HasAdditionalMovementVelo()) << "dropped";
    EXPECT_EQ(StuckLines(), 0) << "a dead character is not stuck";
    // The floor drops away: the body falls and lands.
    m_pMovement->m_Floor = [](bCVector const &) { return -100.0f; };
    Steps(20);
    EXPECT_FALSE(m_pMovement->IsFalling());
    EXPECT_NEAR(Position().GetY(), -100.0f, 1e-3f);

    // Alive again, it walks to its goal.
    pRoutine->SetAIMode(gEAIMode_Routine);
    Steps(2);
    EXPECT_GT(Position().GetZ(), 1.0f);
    bCMessageAdmin::GetInstance().UnregisterCallback(&RecordLine);
}

TEST_F(NpcMovement, ARigidBodyIsHeldAsTheMovementPlacesItAndLeftToTheSimulationAsARagDoll)
{
    auto * pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
    ASSERT_TRUE(m_pNpc->AddPropertySet(pBody));
    pBody->ReleaseReference();
    auto            Flags      = [pBody]() { return static_cast<TSU32>(pBody->GetBodyFlag().GetValue()); };
    constexpr TSU32 u32Gravity = 1, u32Height = 4, u32Positions = 14, u32Rotations = 112;

    struct SCase
    {
        char const * m_pcWhat;
        TSU32        m_u32Set;   // every bit set
        TSU32        m_u32Clear; // every bit clear
    };
    // Standing on the ground.
    Steps(1);
    SCase const Standing{"standing", u32Gravity | u32Positions | u32Rotations, 0};
    // Walking to a goal: free on the ground, held at its height.
    SCase const Walking{"walking", u32Gravity | u32Height | u32Rotations, u32Positions & ~u32Height};
    // Falling: no position held.
    SCase const Falling{"falling", u32Gravity | u32Rotations, u32Positions};
    auto        Check = [&](SCase const & a_Case)
    {
        EXPECT_EQ(Flags() & a_Case.m_u32Set, a_Case.m_u32Set) << a_Case.m_pcWhat;
        EXPECT_EQ(Flags() & a_Case.m_u32Clear, 0u) << a_Case.m_pcWhat;
        EXPECT_TRUE(pBody->IsBodyRotationDisabled()) << a_Case.m_pcWhat;
        EXPECT_FALSE(pBody->GetGravityEnabled()) << a_Case.m_pcWhat;
        ExpectNear(pBody->GetCurrentStepPose().m_vecPosition, Position(), 1e-3f, a_Case.m_pcWhat);
        ExpectNear(pBody->GetPreviousStepPose().m_vecPosition, Position(), 1e-3f, a_Case.m_pcWhat);
    };
    Check(Standing);
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 1000.0f), TSFalse, TSTrue);
    Steps(2);
    ASSERT_GT(Position().GetZ(), 1.0f);
    Check(Walking);
    // A settling stop on the way: the goal pose (current and latest) is
    // where it stands, as it faces, and the body is placed there.
    m_pMovement->SetAlignmentLookAt(bCVector(1.0f, 0.0f, 0.0f), TSFalse);
    m_pMovement->StopMovement(TSTrue);
    Steps(1);
    m_pMovement->StopMovement(TSTrue);
    ExpectNear(m_pMovement->GetLatestGoalPosition(), Position(), 0.0f, "latest goal");
    ExpectNear(m_pMovement->GetCurGoalPosition(), Position(), 0.0f, "current goal");
    bCQuaternion const   quatFacing(m_pNpc->GetWorldMatrix().GetRotation());
    bCQuaternion const & quatGoal = m_pMovement->GetLatestGoalRotation();
    EXPECT_NEAR(std::fabs(quatGoal.GetX() * quatFacing.GetX() + quatGoal.GetY() * quatFacing.GetY() +
                          quatGoal.GetZ() * quatFacing.GetZ() + quatGoal.GetW() * quatFacing.GetW()),
                1.0f, 1e-4f)
        << "the facing";
    EXPECT_NEAR(std::fabs(quatGoal.GetY()), std::sin(45.0f * 3.14159265f / 180.0f), 1e-3f) << "turned to +X";
    ExpectNear(pBody->GetCurrentStepPose().m_vecPosition, Position(), 1e-3f, "body placed");
    m_pMovement->SetAlignmentLookAt(bCVector(0.0f, 0.0f, 0.0f), TSFalse);
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 1000.0f), TSFalse, TSTrue);
    Steps(1);
    m_pMovement->m_Floor = [](bCVector const &) { return NAN; };
    Steps(2);
    ASSERT_TRUE(m_pMovement->IsFalling());
    Check(Falling);
    m_pMovement->m_Floor = [](bCVector const &) { return 0.0f; };
    Place(0.0f, 0.0f, 0.0f);
    m_pMovement->StopMovement(TSFalse);
    Steps(1);
    Check(Standing);

    // A rag-doll: the body is free, with gravity and its own rotation, and
    // the movement leaves the entity where the simulation puts it.
    m_pMovement->SetGoalPose(Pose(0.0f, 0.0f, 1000.0f), TSFalse, TSTrue);
    m_pMovement->SetMovementMode(gECharMovementMode_RagDoll);
    Place(0.0f, 200.0f, 0.0f);
    Steps(5);
    ExpectNear(Position(), bCVector(0.0f, 200.0f, 0.0f), 0.0f, "not placed by the movement");
    EXPECT_EQ(Flags() & (u32Positions | u32Rotations), 0u);
    EXPECT_TRUE(pBody->GetGravityEnabled());
    EXPECT_FALSE(pBody->IsBodyRotationDisabled());
    // Up again: the movement has the body once more; it falls 2 m and
    // stands.
    m_pMovement->SetMovementMode(gECharMovementMode_Stand);
    m_pMovement->StopMovement(TSFalse);
    Steps(1);
    Check(Falling);
    Steps(20);
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-3f) << "fell back onto the ground";
    Steps(1);
    Check(Standing);
}

// A character falls from 20 m above the floor and is put 3 m above it on
// the way down (a script parks the player far below the world and brings
// him back): the move tells no landing, and the fall it then lands from is
// the 3 m after the move, not the way down before it. The physics scene's placement is the fall itself.
TEST_F(NpcMovement, AMoveDuringAFallMeasuresTheFallFromTheNewPlace)
{
    Place(0.0f, 2000.0f, 0.0f);
    Steps(5);
    ASSERT_TRUE(m_pMovement->IsFalling());
    TSF32 const fBefore = m_pMovement->GetFallDistance();
    EXPECT_GT(fBefore, 100.0f) << "fallen on the way";
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    ASSERT_NE(pScene, nullptr);
    pScene->SetPlacingEntities(TSTrue);
    Place(0.0f, Position().GetY() - 10.0f, 0.0f);
    pScene->SetPlacingEntities(TSFalse);
    EXPECT_EQ(m_pMovement->GetFallDistance(), fBefore) << "the physics placement goes on with the fall";
    std::size_t const uToldBefore = m_Scripts.Calls("OnMovementModeChanged").size();
    Place(0.0f, 300.0f, 0.0f);
    EXPECT_EQ(m_pMovement->GetFallDistance(), 0.0f);
    EXPECT_FALSE(m_pMovement->IsFalling()) << "put down, not landed";
    EXPECT_EQ(m_Scripts.Calls("OnMovementModeChanged").size(), uToldBefore) << "no landing told";
    Steps(1);
    EXPECT_TRUE(m_pMovement->IsFalling());
    Steps(20);
    EXPECT_FALSE(m_pMovement->IsFalling());
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-3f) << "on the floor";
    EXPECT_NEAR(m_pMovement->GetFallDistance(), 300.0f, 1e-2f);
}

TEST_F(NpcMovement, AMoveByAnyoneElseIsSearchedAgainButThePhysicsPlacementIsNot)
{
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    ASSERT_NE(pScene, nullptr);
    // Turned to +X by a look-at, which is then cleared.
    m_pMovement->SetAlignmentLookAt(bCVector(1.0f, 0.0f, 0.0f), TSFalse);
    Steps(1);
    ASSERT_NEAR(m_pMovement->GetYaw(), 90.0f, 1e-3f);
    m_pMovement->SetAlignmentLookAt(bCVector(0.0f, 0.0f, 0.0f), TSFalse);
    // The physics scene's placement moves the entity (facing +Z): the
    // movement keeps its facing and places it again.
    pScene->SetPlacingEntities(TSTrue);
    Place(10.0f, 0.0f, 0.0f);
    pScene->SetPlacingEntities(TSFalse);
    EXPECT_TRUE(m_pMovement->IsSpatialStateInited());
    Steps(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), 90.0f, 1e-3f) << "kept";
    EXPECT_NEAR(Position().GetX(), 10.0f, 1e-3f);
    // A teleport (facing +Z, 30 cm above the floor): searched again, the
    // facing read from the new matrix, set down on the floor.
    Place(50.0f, 30.0f, 0.0f);
    EXPECT_FALSE(m_pMovement->IsSpatialStateInited());
    Steps(1);
    EXPECT_TRUE(m_pMovement->IsSpatialStateInited());
    EXPECT_NEAR(m_pMovement->GetYaw(), 0.0f, 1e-3f) << "the teleport's facing";
    ExpectNear(Position(), bCVector(50.0f, 0.0f, 0.0f), 1e-3f, "on the floor");
    // The movement's own steps are no teleport.
    m_pMovement->SetGoalPose(Pose(50.0f, 0.0f, 100.0f), TSFalse, TSTrue);
    Steps(1);
    EXPECT_TRUE(m_pMovement->IsSpatialStateInited());
}
