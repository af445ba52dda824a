// The navigation admin's frame: its workers, the routine serving with its
// cursor, the re-issue of gotos after a reset, the path search in range,
// the stepped movement out of range with its caps, the pause, the doors'
// paths, the free-navigation token and the dynamic circles' pair tests, as
// a recording path search sees them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/interaction/ts_door_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/session/ts_session.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_navadmintesting.h"
#include "ts_navmapentities.h"
#include "ts_testmovement.h"

namespace
{
    // Records the path search's calls in order.
    class CRecordingNavigator : public gCNavigationMapNavigator
    {
    public:
        // m_pcWhat points at a string literal, so a record owns nothing and copying it is cheap.
        // The navigation pointers are kept for comparison by address.
        struct SCall
        {
            char const *      m_pcWhat;
            gCNavigation_PS * m_pA;
            gCNavigation_PS * m_pB;
            TSI32             m_iValue; // inRange, or the index
        };
        using gCNavigationMapNavigator::gCNavigationMapNavigator;
        // Answers Ok without moving anything, so any change of position a test sees comes from the
        // admin itself. The range flag is kept as 1 or 0, which lets a test tell the in-range pass
        // from the stepped one.
        bEResult RunNPCNavigation(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS *, TSBool a_bInRange) override
        {
            m_arrCalls.push_back({"RunNPCNavigation", a_pNavigation, nullptr, a_bInRange ? 1 : 0});
            return bEResult_Ok;
        }
        // Keeps the index and the two navigation sets and drops the circles. No corrected pose is
        // written, so overlapping characters still overlap on the next frame and would be reported
        // again.
        bEResult CorrectDCCPositions(gCNavigationAdmin *, TSI32 a_iIndex, gCNavigation_PS * a_pA,
                                     gCDynamicCollisionCircle_PS *, gCNavigation_PS * a_pB,
                                     gCDynamicCollisionCircle_PS *) override
        {
            m_arrCalls.push_back({"CorrectDCCPositions", a_pA, a_pB, a_iIndex});
            return bEResult_Ok;
        }
        // Returns copies in call order, so a result stays usable after m_arrCalls is cleared.
        // Names are compared by content, since equal literals need not share an address.
        std::vector<SCall> Calls(char const * a_pcWhat) const
        {
            std::vector<SCall> arrFound;
            for (SCall const & Call : m_arrCalls)
                if (std::string(Call.m_pcWhat) == a_pcWhat)
                    arrFound.push_back(Call);
            return arrFound;
        }
        // Both kinds of call share this one list, so an empty list proves that neither happened.
        // Tests clear it between phases to count afresh.
        std::vector<SCall> m_arrCalls;
    };

    // Plain pointers into one placed character. Copying the struct copies the addresses, not the
    // character, so copies in a test's vector refer to the same entity.
    struct SNavAdminNpc
    {
        eCDynamicEntity *    m_pEntity     = nullptr;
        gCNavigation_PS *    m_pNavigation = nullptr;
        CRecordingMovement * m_pMovement   = nullptr;
    };

    // Puts a recording path search in place of the admin's own and builds characters whose scripts
    // and movement commands can be read back. Tests drive the admin by calling Process() or a
    // single pass directly.
    class NavigationAdminFrame : public CNavAdminGameTest
    {
    protected:
        void SetUp() override
        {
            CNavAdminGameTest::SetUp();
            // A fatal failure inside the base SetUp() returns from that function alone. Without
            // this check the next line would go on to use an admin that may not have been made.
            if (HasFatalFailure())
                return;
            // The admin is handed the object while the fixture keeps a raw pointer for reading the
            // records, and nothing here deletes it. After a test installs another navigator,
            // m_pNavigator should not be read.
            m_pNavigator = new CRecordingNavigator(m_pAdmin->GetNavigationMap());
            m_pAdmin->InstallNavigator(m_pNavigator);
        }
        void TearDown() override
        {
            CNavAdminGameTest::TearDown();
            // The timer is a single instance shared by all tests in the process, so it is
            // restarted after each test and not just after the one that installs its own clock.
            eCTimer::GetInstance().Restart();
        }

        // The order of calls matters: the tests expect the admin to serve characters in the order
        // in which they were made here.
        SNavAdminNpc Npc(bCVector const & a_vecAt)
        {
            SNavAdminNpc Result;
            // Bound and created, as the class registry makes them.
            Result.m_pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
            Result.m_pMovement   = new CRecordingMovement;
            Result.m_pEntity     = g_NavMapPlace(m_arrEntities, a_vecAt, {Result.m_pNavigation, Result.m_pMovement});
            return Result;
        }

        // The character's circle of 40 cm, the character in the processing
        // range; null when the circle is not taken up.
        gCDynamicCollisionCircle_PS * AddCircle(SNavAdminNpc const & a_Npc)
        {
            // The creating reference is released once the entity has been offered the circle, so
            // from then on the circle lives by the entity's hold on it. If the entity refused it,
            // the pointer may be dead, and the return line then gives null without using it.
            gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
            pCircle->SetRadius(40.0f);
            TSBool const bAdded = a_Npc.m_pEntity->AddPropertySet(pCircle);
            pCircle->ReleaseReference();
            a_Npc.m_pNavigation->SetIsInProcessingRange(TSTrue);
            return bAdded && a_Npc.m_pNavigation->GetDCC() == pCircle ? pCircle : nullptr;
        }

        // m_mapAnswers sets what a script returns and stays in force when m_arrCalls is cleared,
        // so an answer given early in a test still applies in its later phases.
        gCRecordingScriptAdmin m_Scripts;
        CRecordingNavigator *  m_pNavigator = nullptr;
    };

    // Time stands still until a test adds to this value, which makes the length of a frame exact
    // and repeatable.
    TSU32 g_u32NavAdminClock = 0;
    TSU32 NavAdminClock(void *)
    {
        return g_u32NavAdminClock;
    }
} // namespace

// SetUp() has already installed the recorder, so calling Initialize() on a valid admin must answer
// Ok and leave that navigator where it is.
TEST_F(NavigationAdminFrame, TheAdminMakesItsWorkersAndStopsWithoutAPathSearch)
{
    EXPECT_TRUE(m_pAdmin->IsValid());
    EXPECT_EQ(m_pAdmin->Initialize(), bEResult_Ok);
    EXPECT_NE(m_pAdmin->GetNavigationMapCompiler(), nullptr);
    EXPECT_NE(m_pAdmin->GetNavigationMapTester(), nullptr);
    EXPECT_EQ(m_pAdmin->GetNavigationMapNavigator(), m_pNavigator);
    EXPECT_EQ(gCNavigationAdmin::CProcessor::ms_u8Priority, 48);
    EXPECT_EQ(gCNavigationAdmin::CProcessor::ms_u32Mask, 16u);
    SNavAdminNpc A = Npc(bCVector(0, 0, 0));
    // The goal is set before the first frame, while the admin's initial reset is still pending.
    // The single recorded call shows that the goal outlives the re-issue and is acted on in the
    // same frame.
    A.m_pNavigation->SetGoalPose(bCMotion(bCVector(500, 0, 0), bCQuaternion(0, 0, 0, 1)), TSFalse);
    m_pAdmin->Process();
    EXPECT_EQ(m_pNavigator->Calls("RunNPCNavigation").size(), 1u);
    EXPECT_FALSE(m_pAdmin->IsResetPending()) << "the first frame re-issued";

    // Without a game running nothing happens.
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    // The records are not cleared, so a count that stays at 1 means this frame added nothing.
    m_pAdmin->Process();
    EXPECT_EQ(m_pNavigator->Calls("RunNPCNavigation").size(), 1u);
    m_Game.App().SetMode(gCTestGameApp::EMode::Game);
    m_pAdmin->InstallNavigator(nullptr);
    // There is nothing to expect here but a return: a frame with no navigator must pass without
    // calling through the null pointer, although A still has a goal.
    m_pAdmin->Process();
}

TEST_F(NavigationAdminFrame, RoutinesAreServedOneAFrameFromTheCursorAndPassedOverWhenNotWorthIt)
{
    // This frame also uses up the initial reset, so the following frames show the routine serving
    // alone.
    m_pAdmin->Process();
    EXPECT_EQ(m_pAdmin->GetRoutineCursor(), 0) << "an empty list";
    SNavAdminNpc A = Npc(bCVector(0, 0, 0));
    SNavAdminNpc B = Npc(bCVector(100, 0, 0));
    ASSERT_EQ(m_pAdmin->GetNavigationPSList().GetCount(), 2);

    // "OnProcessFollowing" 0 and one routine with one point: passed over,
    // both examined each frame, "OnProcessRoutine" never asked.
    ASSERT_EQ(A.m_pNavigation->GetRoutines().GetCount(), 1) << "the start routine";
    // The start routine has three kinds of point in play at most here, and setting the working
    // point alone leaves it with one, which is not enough to have its script asked.
    A.m_pNavigation->AccessRoutines()[0].m_WorkingPoint.SetEntity(B.m_pEntity);
    m_pAdmin->Process();
    m_pAdmin->Process();
    // Two characters over two frames make four questions. Since none was served, each frame went
    // through the whole list instead of stopping at the first.
    EXPECT_EQ(m_Scripts.Calls("OnProcessFollowing").size(), 4u);
    EXPECT_TRUE(m_Scripts.Calls("OnProcessRoutine").empty());

    // Two points set: worth a routine script; an answer of 1 serves.
    A.m_pNavigation->AccessRoutines()[0].m_RelaxingPoint.SetEntity(B.m_pEntity);
    m_Scripts.m_mapAnswers["OnProcessRoutine"] = 1;
    m_Scripts.m_arrCalls.clear();
    m_pAdmin->Process();
    ASSERT_EQ(m_Scripts.Calls("OnProcessRoutine").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("OnProcessRoutine")[0].pSelf, A.m_pEntity);
    // A is asked first, its routine script answers 1, and the search stops before B. The cursor is
    // left at 1, so B comes first in the next frame.
    EXPECT_EQ(m_Scripts.Calls("OnProcessFollowing").size(), 1u) << "served: the search ends";
    EXPECT_EQ(m_pAdmin->GetRoutineCursor(), 1);

    // Following serves each in turn; the cursor wraps.
    m_Scripts.m_mapAnswers["OnProcessFollowing"] = 1;
    m_Scripts.m_arrCalls.clear();
    m_pAdmin->Process();
    m_pAdmin->Process();
    auto const arrFollowing = m_Scripts.Calls("OnProcessFollowing");
    ASSERT_EQ(arrFollowing.size(), 2u);
    EXPECT_EQ(arrFollowing[0].pSelf, B.m_pEntity);
    EXPECT_EQ(arrFollowing[1].pSelf, A.m_pEntity);
    EXPECT_EQ(m_pAdmin->GetRoutineCursor(), 1);

    // Characters in range are not served.
    A.m_pNavigation->SetIsInProcessingRange(TSTrue);
    B.m_pNavigation->SetIsInProcessingRange(TSTrue);
    m_Scripts.m_arrCalls.clear();
    m_pAdmin->Process();
    EXPECT_TRUE(m_Scripts.Calls("OnProcessFollowing").empty());
}

TEST_F(NavigationAdminFrame, AResetReissuesEveryGotoKeepingItsDestinationModeStatusAndTarget)
{
    // Uses up the initial reset while the list is empty, so that the re-issue checked below comes
    // from the explicit ResetNavigation().
    m_pAdmin->Process();
    SNavAdminNpc   Walker = Npc(bCVector(10, 0, 20));
    SNavAdminNpc   Idle   = Npc(bCVector(-10, 0, 0));
    bCMotion const Far(bCVector(900, 0, 900), bCQuaternion(0, 0, 0, 1));
    // Two destinations are queued so that the re-issue has something to drop: of (1, 0, 1) and
    // Far, only the last may remain.
    Walker.m_pNavigation->AccessDestination().Add(bCMotion(bCVector(1, 0, 1), bCQuaternion(0, 0, 0, 1)));
    Walker.m_pNavigation->AccessDestination().Add(Far);
    Walker.m_pNavigation->SetWishedMovementMode(gECharMovementMode_Sprint);
    Walker.m_pNavigation->SetGotoStatus(gEGotoStatus(2));
    eCEntityProxy Target;
    Target.SetEntity(Idle.m_pEntity);
    // The wished and the reached target are given the same entity, so the checks can tell them
    // apart by outcome: the wish is kept, the reached one is cleared.
    Walker.m_pNavigation->SetWishedTargetEntityProxy(Target);
    Walker.m_pNavigation->SetReachedTargetEntityProxy(Target);
    // Idle has a status but no destination. With no goto to re-issue it is merely reset, and its
    // status goes from 1 to 4 where the walker keeps its 2.
    Idle.m_pNavigation->SetGotoStatus(gEGotoStatus(1));

    m_pAdmin->ResetNavigation();
    m_pAdmin->Process();
    gCNavigation_PS const & W = *Walker.m_pNavigation;
    ASSERT_EQ(W.GetDestination().GetCount(), 1);
    EXPECT_EQ(W.GetDestination()[0].GetPosition(), Far.GetPosition());
    EXPECT_EQ(W.GetWishedMovementMode(), gECharMovementMode_Sprint);
    EXPECT_EQ(W.GetGotoStatus(), gEGotoStatus(2));
    EXPECT_EQ(W.GetWishedTargetEntityProxy().GetEntity(), Idle.m_pEntity);
    EXPECT_EQ(W.GetReachedTargetEntityProxy().GetEntity(), nullptr);
    // The walked path starts again from where the character stands. More points may follow the
    // first, so the count is checked as a minimum.
    ASSERT_GE(W.GetPassed().GetCount(), 1);
    EXPECT_EQ(W.GetPassed()[0], bCVector(10, 0, 20));
    EXPECT_EQ(W.GetCurrentTarget(), bCVector(10, 0, 20));
    EXPECT_EQ(Idle.m_pNavigation->GetGotoStatus(), gEGotoStatus(4)) << "only reset";
    EXPECT_FALSE(m_pAdmin->IsResetPending());
}

TEST_F(NavigationAdminFrame, TheSteppedMovementMovesTwentyAFrameAndTheOthersGatherTheirTime)
{
    eCTimer & Timer    = eCTimer::GetInstance();
    g_u32NavAdminClock = 1000;
    // The clock must be in place before the timer is updated, or the frame time would depend on
    // how fast the test runs.
    Timer.SetClock(&NavAdminClock, nullptr);
    m_pAdmin->Process();
    std::vector<SNavAdminNpc> arrNpcs;
    // Five more than the cap of 20, so that one frame cannot serve the list and the second has a
    // remainder to pick up.
    for (TSI32 i = 0; i < 25; ++i)
    {
        arrNpcs.push_back(Npc(bCVector(100.0f * i, 0, 0)));
        arrNpcs.back().m_pMovement->SetForwardSpeedMax(400.0f);
        // The goal lies 5000 ahead along Z, far beyond two frames of walking. A step cut short by
        // arrival would spoil the comparison of distances below.
        arrNpcs.back().m_pNavigation->SetGoalPose(bCMotion(bCVector(100.0f * i, 0, 5000), bCQuaternion(0, 0, 0, 1)),
                                                  TSFalse);
        arrNpcs.back().m_pNavigation->SetWishedMovementMode(gECharMovementMode_Run);
    }
    g_u32NavAdminClock += 100;
    Timer.Update(TSFalse);
    // With a frame time of zero nobody would move and the gathered time would be zero too, so the
    // later checks would say nothing.
    ASSERT_GT(Timer.GetFrameTimeInSeconds(), 0.0f);
    m_pAdmin->Process();
    // Served in list order from the cursor: 20 moved, the rest waited.
    auto const arrSteps = m_pNavigator->Calls("RunNPCNavigation");
    ASSERT_EQ(arrSteps.size(), 20u);
    for (std::size_t i = 0; i < arrSteps.size(); ++i)
    {
        EXPECT_EQ(arrSteps[i].m_pA, arrNpcs[i].m_pNavigation);
        EXPECT_EQ(arrSteps[i].m_iValue, 0) << "out of range";
    }
    EXPECT_EQ(m_pAdmin->GetSimpleNavigationCursor(), 20);
    EXPECT_EQ(arrNpcs[0].m_pNavigation->GetSimpleMovementTime(), 0.0f) << "spent on its step";
    EXPECT_GT(arrNpcs[0].m_pEntity->GetWorldPosition().GetZ(), 0.0f);
    // The character at index 20 is the first beyond the cap: it holds exactly one frame's time and
    // has not moved.
    EXPECT_FLOAT_EQ(arrNpcs[20].m_pNavigation->GetSimpleMovementTime(), Timer.GetFrameTimeInSeconds());
    EXPECT_EQ(arrNpcs[20].m_pEntity->GetWorldPosition().GetZ(), 0.0f);

    // The next frame serves the waiting ones first, with the time of two
    // frames; the cursor then starts over.
    m_pNavigator->m_arrCalls.clear();
    g_u32NavAdminClock += 100;
    Timer.Update(TSFalse);
    m_pAdmin->Process();
    // Indices 20 to 24 are served and the pass ends with the list, although the cap would allow 15
    // more. It does not wrap round to the first characters within the same frame.
    ASSERT_EQ(m_pNavigator->Calls("RunNPCNavigation").size(), 5u);
    EXPECT_EQ(m_pNavigator->Calls("RunNPCNavigation")[0].m_pA, arrNpcs[20].m_pNavigation);
    // Character 20 moves once with two frames' time. Character 0 moved once with one frame's time
    // and was not served again, so its distance is the measure to double.
    EXPECT_NEAR(arrNpcs[20].m_pEntity->GetWorldPosition().GetZ(),
                2.0f * arrNpcs[0].m_pEntity->GetWorldPosition().GetZ(), 1e-2f);
    EXPECT_EQ(m_pAdmin->GetSimpleNavigationCursor(), 0);
}

TEST_F(NavigationAdminFrame, PauseStopsTheNavigationButNotRoutinesDoorsOrFlags)
{
    m_pAdmin->Process();
    SNavAdminNpc Out = Npc(bCVector(0, 0, 0));
    Out.m_pNavigation->SetGoalPose(bCMotion(bCVector(0, 0, 900), bCQuaternion(0, 0, 0, 1)), TSFalse);
    SNavAdminNpc In               = Npc(bCVector(500, 0, 0));
    // These settings and the registration put In among the characters served in range. Out gets
    // none of them and is left to the stepped movement.
    In.m_pMovement->m_bProcessing = TSTrue;
    In.m_pNavigation->SetIsInProcessingRange(TSTrue);
    In.m_pNavigation->SetIsFloorDetectionFailed(TSFalse);
    ASSERT_EQ(m_pAdmin->RegisterNavigationPSInROI(In.m_pNavigation), bEResult_Ok);

    // A door whose path is open only while the door is.
    gCNavPath_PS & Path = g_NavMapAddPath(m_pAdmin->GetNavigationMap(), m_arrEntities,
                                          {bCVector(0, 0, 0), bCVector(500, 0, 0)}, 100, nullptr, nullptr);
    // The path starts open against its closed door, so that the frame has a visible change to
    // make.
    Path.SetOpenStatus(TSTrue);
    gCDoor_PS * const pDoor = new gCDoor_PS;
    g_NavMapPlace(m_arrEntities, bCVector(250, 0, 0), {pDoor});
    eCEntityProxy PathProxy;
    PathProxy.SetEntity(Path.GetEntity());
    pDoor->SetNavPathEntityProxy(PathProxy);
    pDoor->AccessStatus() = gEDoorStatus_Closed;
    EXPECT_EQ(m_pAdmin->GetDoorPSList().GetCount(), 1) << "listed when its entity took it";

    EXPECT_EQ(m_pAdmin->PauseProcessing(TSTrue), bEResult_Ok);
    m_pAdmin->Process();
    EXPECT_TRUE(m_pNavigator->m_arrCalls.empty()) << "no advanced, simple or dynamic work";
    // Two characters exist, but In is in processing range and so is not asked. The one call
    // belongs to Out.
    EXPECT_EQ(m_Scripts.Calls("OnProcessFollowing").size(), 1u) << "the routine is served";
    EXPECT_FALSE(Path.GetOpenStatus()) << "the door closed its path";
    Out.m_pEntity->Enable(TSFalse);
    // This call only marks the flags as dirty. The copy from entity to navigation set happens in
    // the next Process(), which must do it even while paused.
    m_pAdmin->UpdateEnabledFlags();
    EXPECT_TRUE(m_pAdmin->AreEnabledFlagsDirty());
    m_pAdmin->Process();
    EXPECT_FALSE(m_pAdmin->AreEnabledFlagsDirty());
    EXPECT_FALSE(Out.m_pNavigation->GetEnabled()) << "the entity's flag copied";
    EXPECT_TRUE(m_pNavigator->m_arrCalls.empty());

    // Called while the admin is paused, this ends the pause, as the next check shows.
    m_pAdmin->PauseNavigation();
    EXPECT_FALSE(m_pAdmin->IsPaused());
    Out.m_pEntity->Enable(TSTrue);
    m_pAdmin->UpdateEnabledFlags();
    pDoor->AccessStatus() = gEDoorStatus_Open;
    m_pAdmin->Process();
    EXPECT_TRUE(Path.GetOpenStatus());
    auto const arrSteps = m_pNavigator->Calls("RunNPCNavigation");
    ASSERT_EQ(arrSteps.size(), 2u);
    // Out was made before In, so this order comes from the in-range pass running ahead of the
    // stepped one, not from the order of the list.
    EXPECT_EQ(arrSteps[0].m_pA, In.m_pNavigation);
    EXPECT_EQ(arrSteps[0].m_iValue, 1) << "in range first";
    EXPECT_EQ(arrSteps[1].m_pA, Out.m_pNavigation);
    EXPECT_EQ(arrSteps[1].m_iValue, 0);
}

TEST_F(NavigationAdminFrame, OneCharacterAFrameRunsFreeNavigationTheLongestWaitingNext)
{
    // The three characters are nothing but distinct addresses of ints. The test holds as long as
    // the token's code compares these pointers and reads nothing through them.
    int                     arrStorage[3] = {};
    gCNavigation_PS * const pA            = reinterpret_cast<gCNavigation_PS *>(&arrStorage[0]);
    gCNavigation_PS * const pB            = reinterpret_cast<gCNavigation_PS *>(&arrStorage[1]);
    gCNavigation_PS * const pC            = reinterpret_cast<gCNavigation_PS *>(&arrStorage[2]);
    EXPECT_TRUE(m_pAdmin->FreeNavigationAllowedForNPC(pA, 500, TSTrue));
    EXPECT_TRUE(m_pAdmin->FreeNavigationAllowedForNPC(pA, 500, TSTrue)) << "the holder again";
    // The smaller number wins the wait: B is queued with 300, then C with 100 takes its place. B's
    // later 50 would beat both, but its last argument is false, so C stays the candidate.
    EXPECT_FALSE(m_pAdmin->FreeNavigationAllowedForNPC(pB, 300, TSTrue));
    EXPECT_FALSE(m_pAdmin->FreeNavigationAllowedForNPC(pC, 100, TSTrue));
    EXPECT_FALSE(m_pAdmin->FreeNavigationAllowedForNPC(pB, 50, TSFalse)) << "not queued";
    EXPECT_EQ(m_pAdmin->GetFreeNavigationCandidate(), pC);
    // Hands the token from A to the waiting candidate and empties the candidate's place. A, the
    // former holder, is then refused like anyone else.
    m_pAdmin->UpdateFreeNavigationOpt();
    EXPECT_EQ(m_pAdmin->GetFreeNavigationHolder(), pC);
    EXPECT_EQ(m_pAdmin->GetFreeNavigationCandidate(), nullptr);
    EXPECT_FALSE(m_pAdmin->FreeNavigationAllowedForNPC(pA, 500, TSTrue));
    // Without a holder the next to ask gets the token at once, whatever its number.
    m_pAdmin->ResetFreeNavigationOpt();
    EXPECT_TRUE(m_pAdmin->FreeNavigationAllowedForNPC(pB, 1, TSTrue));
}

TEST_F(NavigationAdminFrame, OverlappingCirclesInOneZoneAreCorrectedByThePathSearch)
{
    m_pAdmin->Process();
    std::vector<SNavAdminNpc>                  arrNpcs;
    std::vector<gCDynamicCollisionCircle_PS *> arrCircles;
    // Two radii of 40 make 80, so the pair 50 apart overlaps, while the third character is 2950
    // from its nearest neighbour.
    for (bCVector const & vecAt : {bCVector(0, 0, 0), bCVector(50, 0, 0), bCVector(3000, 0, 0)})
    {
        // The local variable hides the fixture's method of the same name, hence the call through
        // this.
        SNavAdminNpc                        Npc     = this->Npc(vecAt);
        gCDynamicCollisionCircle_PS * const pCircle = AddCircle(Npc);
        ASSERT_NE(pCircle, nullptr);
        ASSERT_EQ(m_pAdmin->RegisterNavigationPSInROI(Npc.m_pNavigation), bEResult_Ok);
        arrNpcs.push_back(Npc);
        arrCircles.push_back(pCircle);
    }
    m_pAdmin->Process();
    auto arrCorrections = m_pNavigator->Calls("CorrectDCCPositions");
    ASSERT_EQ(arrCorrections.size(), 1u) << "only the close pair";
    EXPECT_EQ(arrCorrections[0].m_iValue, 1) << "the index of the later one";
    EXPECT_EQ(arrCorrections[0].m_pA, arrNpcs[1].m_pNavigation);
    EXPECT_EQ(arrCorrections[0].m_pB, arrNpcs[0].m_pNavigation);

    // In different zones, or wishing to reach each other, they are not
    // tested.
    gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    // Only the first character gets the zone. The second still has none, and that difference is
    // enough to keep the overlapping pair from being tested.
    arrNpcs[0].m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    m_pNavigator->m_arrCalls.clear();
    m_pAdmin->Process();
    EXPECT_TRUE(m_pNavigator->Calls("CorrectDCCPositions").empty());
    // Both now share the zone again, so the wish set below is the one remaining reason for the
    // pair to be left out.
    arrNpcs[1].m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    eCEntityProxy Target;
    Target.SetEntity(arrNpcs[0].m_pEntity);
    arrNpcs[1].m_pNavigation->SetWishedTargetEntityProxy(Target);
    m_pAdmin->Process();
    EXPECT_TRUE(m_pNavigator->Calls("CorrectDCCPositions").empty());

    // A corrected pose is taken up: the next inter pose, the goal pose and
    // the wanted pose; the corrected poses are used up.
    arrNpcs[1].m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy());
    bCMotion const Aside(bCVector(50, 0, 120), bCQuaternion(0, 0, 0, 1));
    m_pNavigator->m_arrCalls.clear();
    // The recording navigator writes no corrections, so the pose is placed by hand as a real path
    // search would leave it.
    arrCircles[2]->AccessCorrectedPose().Add(Aside);
    // Earlier frames may have added passed points, so the check is for one more than now and not
    // for a fixed count.
    TSI32 const iPassed = arrNpcs[2].m_pNavigation->GetPassed().GetCount();
    // Runs the dynamic pass alone, so the poses checked below cannot come from another part of the
    // frame.
    m_pAdmin->RunDynamicNavigation();
    EXPECT_EQ(arrCircles[2]->GetCorrectedPose().GetCount(), 0);
    ASSERT_EQ(arrNpcs[2].m_pNavigation->GetCurrentInterPose().GetCount(), 1);
    EXPECT_EQ(arrNpcs[2].m_pNavigation->GetCurrentInterPose()[0].GetPosition(), Aside.GetPosition());
    EXPECT_TRUE(arrNpcs[2].m_pNavigation->GetNewInterPose());
    EXPECT_EQ(arrNpcs[2].m_pNavigation->GetPassed().GetCount(), iPassed + 1);
    EXPECT_EQ(arrCircles[2]->GetWantedPose().GetPosition(), Aside.GetPosition());
    auto const arrGoals = arrNpcs[2].m_pMovement->Commands("SetGoalPose");
    ASSERT_EQ(arrGoals.size(), 1u);
    EXPECT_EQ(arrGoals[0].m_Pose.GetPosition(), Aside.GetPosition());
    EXPECT_FALSE(arrGoals[0].m_bFirst);
    EXPECT_TRUE(arrGoals[0].m_bSecond);
}

TEST_F(NavigationAdminFrame, ADoorBesideAPathIsBoundThroughTheGridAndTheForcedCompileReportsTheRest)
{
    CTestWorld     World;
    gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, 150, 1500);
    gCNavPath_PS & Path = g_NavMapAddPath(m_pAdmin->GetNavigationMap(), m_arrEntities,
                                          {bCVector(0, 0, 0), bCVector(500, 0, 0)}, 100, &Zone, nullptr);
    // Each door stands in the zone 250 cm and 400 cm beside the path, or
    // outside every area; the grid reaches half the door's smaller side.
    struct SDoor
    {
        char const * m_pcWhat;
        bCVector     m_vecAt;
        TSF32        m_fHalfSide;
        bool         m_bBound;
        // Last and with a default, so the table rows can give four values and the loop below fills
        // in the door.
        gCDoor_PS *  m_pDoor = nullptr;
    };
    SDoor arrDoors[] = {{"a 4 m door 2.5 m beside the path", bCVector(250, 0, 250), 200.0f, true},
                        {"a 1 m door 4 m beside it", bCVector(250, 0, 400), 50.0f, false},
                        {"a door outside every area", bCVector(5000, 0, 5000), 200.0f, false}};
    for (SDoor & Door : arrDoors)
    {
        Door.m_pDoor                  = new gCDoor_PS;
        eCDynamicEntity * const pBody = g_NavMapPlace(m_arrEntities, Door.m_vecAt, {Door.m_pDoor});
        bCVector const          vecHalf(Door.m_fHalfSide, Door.m_fHalfSide, Door.m_fHalfSide);
        // The door's size is read from this box, so it must be set before the compile. The first
        // door's box runs from (50, -200, 50) to (450, 200, 450).
        pBody->SetWorldNodeBoundary(bCBox(Door.m_vecAt - vecHalf, Door.m_vecAt + vecHalf));
    }
    SNavAdminNpc const Lost = Npc(bCVector(5000, 0, 0));

    // An ordinary start binds the doors and writes no report.
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
    for (SDoor const & Door : arrDoors)
        EXPECT_EQ(Door.m_pDoor->GetNavPathEntityProxy().GetEntity(), Door.m_bBound ? Path.GetEntity() : nullptr)
            << Door.m_pcWhat;
    EXPECT_EQ(Path.GetDoorEntity(), arrDoors[0].m_pDoor->GetEntity());
    // Must be checked before the forced compile, which writes the report under this same name.
    EXPECT_EQ(g_NavMapReport("_CriticalNPCs.txt"), "<no report>");

    // The forced compilation lists the character and the two unbound doors.
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSTrue, bCString(), TSFalse), bEResult_Ok);
    std::string const strReport = g_NavMapReport("_CriticalNPCs.txt");
    // Builds one expected entry. It begins with its own line break, so entries can be joined
    // straight after the list's heading. Name and ID are read from the entity, and the coordinates
    // are cut to whole numbers.
    auto const        Line      = [](char const * a_pcKind, bCVector const & a_vecAt, eCEntity const & a_Entity)
    {
        return std::string("\n  Critical ") + a_pcKind +
               bCString::GetFormattedString(
                   " -> position: X=%d, Y=%d, Z=%d; sector name: N/A; name: ", static_cast<int>(a_vecAt.GetX()),
                   static_cast<int>(a_vecAt.GetY()), static_cast<int>(a_vecAt.GetZ()))
                   .GetText() +
               a_Entity.GetName().GetText() + "; Entity-ID: " + a_Entity.GetID().GetText().GetText();
    };
    // The whole report is compared, so spacing and order count: the doors appear in the order they
    // were made. The umlauts are single bytes, not UTF-8 pairs, and each escape ends where it
    // should because h and r are not hex digits.
    EXPECT_EQ(strReport,
              "|\nLIST OF ALL CRITICAL NPCS AND DOORS\n" + std::string(49, '-') +
                  "\n\n\nCRITICAL NPCS\n(Zu diesen NPCs konnte keine NavZone bzw. NavPath ermittelt werden.\n "
                  "Typische Baufehler:\n + Der NPC steht ausserhalb des Nav-Bereichs.\n + Der NPC steht nicht "
                  "innerhalb der H\xF6hentoleranz einer NavZone.)\nLIST ENTRIES:" +
                  Line("NPC", bCVector(5000, 0, 0), *Lost.m_pEntity) +
                  "\n\n\nCRITICAL DOORS\n(Zu diesen Doors konnte kein NavPath ermittelt werden.\n Typische "
                  "Baufehler:\n + Die T\xFCr steht neben einem NavPath.)\nLIST ENTRIES:" +
                  Line("Door", arrDoors[1].m_vecAt, *arrDoors[1].m_pDoor->GetEntity()) +
                  Line("Door", arrDoors[2].m_vecAt, *arrDoors[2].m_pDoor->GetEntity()) + "\n\n\nEND OF LIST");

    // Nothing critical: both lists say so.
    bTObjArray<bCString> arrNone;
    bCString             strFolder;
    EXPECT_EQ(m_pAdmin->WriteCriticalNPCs(strFolder, arrNone, arrNone), bEResult_Ok);
    std::string const strEmpty = g_NavMapReport("_CriticalNPCs.txt");
    // Equal positions mean the first list itself is the empty one. Both searches would also agree
    // if neither text were found, which the next check rules out.
    EXPECT_EQ(strEmpty.find("LIST ENTRIES:\n  None\n\n\nCRITICAL DOORS"), strEmpty.find("LIST ENTRIES:"));
    EXPECT_NE(strEmpty.find("LIST ENTRIES:\n  None\n\n\nEND OF LIST"), std::string::npos);
}

TEST_F(NavigationAdminFrame, ThePlayersCircleIsTestedWithIndexMinusOneOnlyInTheSameZone)
{
    m_pAdmin->Process();
    std::vector<SNavAdminNpc> arrNpcs;
    for (bCVector const & vecAt : {bCVector(0, 0, 0), bCVector(50, 0, 0)})
    {
        SNavAdminNpc const Npc = this->Npc(vecAt);
        ASSERT_NE(AddCircle(Npc), nullptr);
        arrNpcs.push_back(Npc);
    }
    // The player is not in the in-range list; the other character is.
    SNavAdminNpc const & Player = arrNpcs[0];
    SNavAdminNpc const & Other  = arrNpcs[1];
    ASSERT_EQ(m_pAdmin->RegisterNavigationPSInROI(Other.m_pNavigation), bEResult_Ok);
    // The session is a single shared instance, so the player is taken out again at the end, before
    // the entity goes away with the fixture.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Player.m_pEntity));
    gCNavZone_PS & Zone  = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    gCNavZone_PS & Apart = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, 2000, -500, 1000);
    Player.m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    struct SCase
    {
        char const *   m_pcWhat;
        gCNavZone_PS * m_pOtherZone;
        bool           m_bTested;
    };
    // The characters stay 50 apart with radii of 40 in both cases, so they overlap each time and
    // the zone alone decides whether they are tested.
    for (SCase const & Case : {SCase{"the same zone", &Zone, true}, SCase{"another zone", &Apart, false}})
    {
        Other.m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Case.m_pOtherZone->GetEntity());
        m_pNavigator->m_arrCalls.clear();
        m_pAdmin->RunDynamicNavigation();
        auto const arrCorrections = m_pNavigator->Calls("CorrectDCCPositions");
        // A fatal check, because the lines after it read the first element.
        ASSERT_EQ(arrCorrections.size(), Case.m_bTested ? 1u : 0u) << Case.m_pcWhat;
        if (!Case.m_bTested)
            continue;
        // The player has no place in the in-range list, so -1 is passed for the index. The listed
        // character comes first and the player second.
        EXPECT_EQ(arrCorrections[0].m_iValue, -1);
        EXPECT_EQ(arrCorrections[0].m_pA, Other.m_pNavigation);
        EXPECT_EQ(arrCorrections[0].m_pB, Player.m_pNavigation);
    }
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
}
