/*
 * Feeds key and mouse messages through the input admin and the action admin into a character
 * movement component, then checks the position, yaw and movement mode that come out. The fixture
 * starts a game, a sample world and a session, and replaces the player's movement component with
 * one whose floor is a function the test can swap. Its Frames helper runs the frame order by hand:
 * messages, dispatch of actions, movement step, clearing of press flags. With fixed time steps the
 * expected distances and angles can be worked out on paper. Tests without the fixture build
 * components directly to check the saved chunk byte by byte, the mode and key tables, the
 * animation cache and access to properties by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_inputadmin.h"
#include "game/admin/ts_gameoptions.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/input/ts_actionadmin.h"
#include "game/input/ts_charactercontrol.h"
#include "game/movement/ts_characteranimation.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "platform/winsys/ts_winsys.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamecamera.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_testmovement.h"

namespace
{
    // Key codes of the default bindings.
    constexpr UINT g_uScanW     = 0x11;
    constexpr UINT g_uScanS     = 0x1F;
    constexpr UINT g_uScanE     = 0x12;
    constexpr UINT g_uScanShift = 0x2A;

    // A started new game whose player stands at the origin on the test's
    // floor, input through the window system's queue.
    class Movement : public ::testing::Test
    {
    protected:
        // The order matters: the world needs the running game and the sample files on disk, and
        // the session needs the world before it has a player. A failed ASSERT leaves SetUp at
        // once; GoogleTest then skips the test body but still calls TearDown.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
            m_pPlayer = m_pSession->GetPlayer();
            ASSERT_NE(m_pPlayer, nullptr);
            m_pAdmin = gCActionAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            // Messages handed to the input admin end up at its receiver. If that were another
            // object, the posted keys would not reach the action admin and the tests would fail
            // far from the cause.
            ASSERT_EQ(eCInputAdmin::GetInstance()->GetInputReceiver(), m_pAdmin);
            // The session gave the player its movement component; the test's
            // floor takes its place.
            eCEntityPropertySet * pOwn = m_pPlayer->GetPropertySet(eEPropertySetType_CharacterMovement);
            // Checks that the session really gave the player this kind of component before it is
            // taken away, so the replacement stands in for the right thing.
            ASSERT_NE(dynamic_cast<gCCharacterMovement_PS *>(pOwn), nullptr);
            ASSERT_TRUE(m_pPlayer->RemovePropertySet(pOwn));
            m_pMovement = new CFloorMovement;
            ASSERT_TRUE(m_pPlayer->AddPropertySet(m_pMovement));
            bCMatrix matStart;
            matStart.SetIdentity();
            // The identity matrix puts the player at the origin facing +Z with yaw 0, the starting
            // point for the distances and angles in the tests.
            m_pPlayer->SetWorldMatrix(matStart);
        }
        void TearDown() override
        {
            // Null when SetUp failed before it had fetched the session.
            if (m_pSession)
                m_pSession->Stop();
        }
        // Hands the queued window messages to the input admin, then runs the
        // frames of the action admin and the movement.
        void Frames(TSI32 a_iCount, TSF32 a_fStep = 0.02f)
        {
            // Messages posted before the call are drained in the first turn of the loop, so a
            // press is dispatched in frame one and the later turns run on the held state. At the
            // default step of 0.02 s, 50 frames make one second.
            for (TSI32 i = 0; i < a_iCount; ++i)
            {
                // PeekMessageA with a null window and no filter returns messages of any kind in
                // this thread's queue, including those posted without a window. PM_REMOVE is
                // needed for the loop to end.
                MSG Msg;
                while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
                    eCInputAdmin::GetInstance()->OnHandleMessage(Msg.message, Msg.wParam, Msg.lParam);
                // PreProcess turns the key states into actions, so it has to come before the step
                // that uses them. PostProcess clears the flags for keys pressed in this frame, so
                // it comes last; anything that wants to read those flags must do so before it.
                m_pAdmin->PreProcess(a_fStep);
                m_pMovement->Step(a_fStep);
                m_pAdmin->PostProcess();
            }
        }
        bCVector Position() const { return m_pPlayer->GetWorldPosition(); }
        // The player's navigation component, given to him when he has none.
        gCNavigation_PS * Navigation()
        {
            // The static_cast relies on the property set type: whatever sits under the navigation
            // type is taken to be a gCNavigation_PS without a check at run time.
            auto * pNavigation =
                static_cast<gCNavigation_PS *>(m_pPlayer->GetPropertySet(eEPropertySetType_Navigation));
            if (!pNavigation)
            {
                pNavigation = new gCNavigation_PS;
                if (!m_pPlayer->AddPropertySet(pNavigation))
                    ADD_FAILURE() << "the player takes no navigation";
                // Gives up the reference that came with new; from here on the player keeps the
                // component alive.
                pNavigation->ReleaseReference();
            }
            // Looked up again instead of returning the local pointer, whose reference is already
            // released. The result is what the player really holds, which is why the callers check
            // it for null.
            return static_cast<gCNavigation_PS *>(m_pPlayer->GetPropertySet(eEPropertySetType_Navigation));
        }

        // Members are built in this order and destroyed in reverse, so the sandbox is there before
        // the script admin and outlives it. Both exist before SetUp starts the game.
        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts;
        // The four pointers are set by SetUp and are plain pointers; only the session is stopped
        // through one of them, in TearDown.
        gCSession *            m_pSession  = nullptr;
        eCDynamicEntity *      m_pPlayer   = nullptr;
        gCActionAdmin *        m_pAdmin    = nullptr;
        CFloorMovement *       m_pMovement = nullptr;
    };
} // namespace

TEST_F(Movement, HeldForwardKeyWalksAKnownDistanceThenTheReleaseStops)
{
    // Fixes the running speed: 400 cm/s times 0.02 s gives the 8 cm per frame that the distances
    // below are built on.
    m_pMovement->SetForwardSpeedMax(400.0f);
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(50); // 1 s: the press frame and 49 held frames each move 8 cm
    EXPECT_NEAR(Position().GetZ(), 400.0f, 0.05f);
    EXPECT_NEAR(Position().GetX(), 0.0f, 1e-3f);
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-3f);
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run);
    EXPECT_TRUE(m_pAdmin->IsKeyPressed(gEActionKey_MoveForward));
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    // The release is dispatched in the first of these frames, before its movement step, so even
    // that frame adds no distance.
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 400.0f, 0.05f) << "released: no further step";
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Stand);
    // The last mode is the one left behind by the latest change, so it tells that he went straight
    // from running to standing.
    EXPECT_EQ(m_pMovement->GetLastMovementMode(), gECharMovementMode_Run);
    EXPECT_EQ(m_pAdmin->GetLastKeyUp().m_u32ActionKey, static_cast<TSU32>(gEActionKey_MoveForward));
    // The frame that dispatches the press does not count towards the time held: 50 frames minus
    // that one give 49 * 0.02 s = 0.98 s.
    EXPECT_NEAR(m_pAdmin->GetLastKeyUp().m_fTime, 0.98f, 1e-3f) << "held through 49 frame steps";
}

// Held forward in water that makes characters wade, the player walks (half
// the speed) and runs again once it is out; the player has the navigation
// component the water test needs.
TEST_F(Movement, HeldForwardKeyInWadingWaterWalksAndRunsAgainOutOfIt)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    ASSERT_NE(Navigation(), nullptr);
    // The water zone is a property set and needs an entity of its own in the current world to sit
    // on.
    eCDynamicEntity * const pLake  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    auto * const            pWater = new CTestWaterZone;
    ASSERT_TRUE(pLake->AddPropertySet(pWater));
    // The lake holds the zone now. The raw pointer stays usable as long as the lake keeps the
    // component.
    pWater->ReleaseReference();
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // A result of False means that the zone was already listed, so this call is a probe: adding
    // the component to the entity must have registered it.
    ASSERT_EQ(pAdmin->RegisterWaterZonePS(pWater), bEResult_False) << "listed when its entity took it";
    // The player stands on the water's floor, 50 below its surface up to
    // z 500, a step below the land beyond.
    m_pMovement->SetStepHeight(50.0f);
    // The rise at z 500 is 50 cm, exactly the step height set above, so he can walk out of the
    // water without being stopped by the edge.
    m_pMovement->m_Floor = [](bCVector const & a_vecAt) { return a_vecAt.GetZ() <= 500.0f ? -50.0f : 0.0f; };
    bCMatrix matStart;
    matStart.SetToTranslation(bCVector(0.0f, -50.0f, 0.0f));
    m_pPlayer->SetWorldMatrix(matStart);
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(50);
    EXPECT_TRUE(m_pMovement->IsWading());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Walk);
    EXPECT_NEAR(Position().GetZ(), 200.0f, 0.05f) << "1 s at the walking speed";
    // He is at z 200 and walks 4 cm a frame, so the 300 cm to the edge at z 500 take about 75
    // frames. That leaves some 25 of these frames to be run on land before the mode is read.
    Frames(100);
    EXPECT_FALSE(m_pMovement->IsWading());
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run) << "out of the water";
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    Frames(1);
    // Ok rather than False shows that the zone was still listed up to this point; it leaves the
    // admin's list before the world is torn down.
    EXPECT_EQ(pAdmin->DeregisterWaterZonePS(pWater), bEResult_Ok);
}

// A goto walks the player to his goal while his navigation's goto is under
// way, as it walks any character; he walks on onto the goal once the goto
// has ended near it, and after that his keys alone move him again: a goal
// without a goto, or the old goal after his keys moved him, stays where it
// is.
TEST_F(Movement, AGotoWalksThePlayerToHisGoalAndHisKeysTakeOverAfterIt)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    gCNavigation_PS * const pNavigation = Navigation();
    ASSERT_NE(pNavigation, nullptr);
    bCQuaternion const quatNone(0.0f, 0.0f, 0.0f, 1.0f);
    // Brings the player back to a known state for each part of the test: no movement left over, at
    // the origin with yaw 0, and with the given goto status.
    auto const         Start = [this, pNavigation](gEGotoStatus a_enuStatus)
    {
        m_pMovement->StopMovement(TSFalse);
        bCMatrix matStart;
        matStart.SetIdentity();
        m_pPlayer->SetWorldMatrix(matStart);
        // The status is set directly, so the movement's answer to it is tested without a real way
        // having to be found first.
        pNavigation->SetGotoStatus(a_enuStatus);
    };

    Start(gEGotoStatus_GotoIdle);
    // The goal lies 100 cm ahead. Ten frames at 8 cm would take him 80 cm towards it, so a wrongly
    // started walk could not go unnoticed.
    m_pMovement->SetGoalPose(bCMotion(bCVector(0.0f, 0.0f, 100.0f), quatNone), TSTrue, TSTrue);
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 0.0f, 1e-4f) << "a goal without a goto";

    // Each status of a goto under way: the way's direct walk, a walk to a
    // target character's place, and the player's direct walk.
    for (gEGotoStatus enuStatus :
         {gEGotoStatus_GotoRunning, gEGotoStatus_GotoRunningToSpecialTarget, gEGotoStatus_GotoRunningToPlayer})
    {
        // Start comes before SetGoalPose, because it stops the movement; in the other order the
        // stop would come after the new goal was set.
        Start(enuStatus);
        m_pMovement->SetGoalPose(bCMotion(bCVector(0.0f, 0.0f, 100.0f), quatNone), TSTrue, TSTrue);
        Frames(5);
        EXPECT_NEAR(Position().GetZ(), 40.0f, 0.05f) << "five steps of 8 cm, status " << enuStatus;
        EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run) << enuStatus;
    }

    // The goto ends short of the goal (near enough for the navigation): he
    // walks on onto it, and then a goal without a goto moves him no more.
    Frames(5);
    // The last turn of the loop left him at z 40 and five more frames brought him to z 80. The
    // goto therefore ends 20 cm short of the goal.
    pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
    // The remaining 20 cm take three frames of 8, 8 and 4 cm: the last step has to be cut short so
    // that he does not pass the goal. The other frames show that he then stays on it.
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 100.0f, 1e-3f) << "onto the goal";
    // Reaching the goal used up the walk, so a new goal with the status still idle must not start
    // another one.
    m_pMovement->SetGoalPose(bCMotion(bCVector(0.0f, 0.0f, 300.0f), quatNone), TSTrue, TSTrue);
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 100.0f, 1e-3f) << "the walk ended on the goal";

    // Keys held while the goto is under way stand in for it; once it has
    // ended they end the walk, and he stays where they left him.
    Start(gEGotoStatus_GotoRunning);
    m_pMovement->SetGoalPose(bCMotion(bCVector(0.0f, 0.0f, 100.0f), quatNone), TSTrue, TSTrue);
    winsys::PostKeyDown(nullptr, 'S', g_uScanS);
    // Five frames backwards are 40 cm at full speed. The bound of 30 cm is loose on purpose: what
    // counts is the direction, since the goto alone would have taken him to z +40.
    Frames(5);
    TSF32 const fBack = Position().GetZ();
    EXPECT_LT(fBack, -30.0f) << "backwards by the key";
    winsys::PostKeyUp(nullptr, 'S', g_uScanS);
    // Three frames at 8 cm allow up to 24 cm forwards, well over the 10 cm asked for. Releasing
    // the key is enough for the running goto to take over; no new goal is set.
    Frames(3);
    EXPECT_GT(Position().GetZ(), fBack + 10.0f) << "the goto walks him again";
    // Order matters here: the goto ends first, which on its own would let him walk on onto the
    // goal as above, and the key pressed after that has to cancel that walk.
    pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
    winsys::PostKeyDown(nullptr, 'S', g_uScanS);
    Frames(2);
    winsys::PostKeyUp(nullptr, 'S', g_uScanS);
    // Lets the release take effect before the position is noted; otherwise a last step backwards
    // could be mistaken for movement during the ten frames that follow.
    Frames(1);
    TSF32 const fLeft = Position().GetZ();
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), fLeft, 1e-4f) << "his keys ended the walk";
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Stand);
}

// A game saved while the player walks on onto his goal after the goto ended
// finishes that walk once loaded: the movement's chunk says he is on it.
TEST_F(Movement, AGotoWalkSavedOnItsWayGoesOnAfterTheLoad)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    gCNavigation_PS * const pNavigation = Navigation();
    ASSERT_NE(pNavigation, nullptr);
    pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    m_pMovement->SetGoalPose(bCMotion(bCVector(0.0f, 0.0f, 100.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f)), TSTrue,
                             TSTrue);
    // Five frames to z 40, then one more with the goto ended, to z 48. He is now on the part of
    // the walk that no goto status drives any more, which is the state the chunk has to carry.
    Frames(5);
    pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
    Frames(1);
    bCMatrix const matSaved = m_pPlayer->GetWorldMatrix();
    ASSERT_LT(matSaved.GetTranslation().GetZ(), 60.0f) << "saved on the way";
    bCMemoryStream Chunk;
    ASSERT_EQ(m_pMovement->WriteSaveGame(Chunk), bEResult_Ok);

    // The walk ends on the goal; the load puts him back where he was saved.
    Frames(10);
    // Finishing the walk first uses up the live component's own state. Whatever moves him after
    // the load can then have come only from the chunk.
    ASSERT_NEAR(Position().GetZ(), 100.0f, 1e-3f);
    // The chunk holds the movement's state but not the entity's place in the world, so the place
    // has to be put back separately.
    m_pPlayer->SetWorldMatrix(matSaved);
    // Writing left the stream at its end, so reading has to start from the beginning again.
    Chunk.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(m_pMovement->ReadSaveGame(Chunk), bEResult_Ok);
    // From z 48 the goal is 52 cm away, seven frames at 8 cm, so ten frames are enough.
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 100.0f, 1e-3f) << "the loaded walk goes on onto the goal";
}

TEST_F(Movement, WalkKeyHalvesTheSpeedAndTurnKeyAndMouseTurnThePlayer)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    // Shift is the walk key. It goes down before W so that the first moving frame is already at
    // half speed: 50 frames of 4 cm make 200 cm.
    winsys::PostKeyDown(nullptr, VK_SHIFT, g_uScanShift);
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(50);
    EXPECT_NEAR(Position().GetZ(), 200.0f, 0.05f);
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Walk);
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    winsys::PostKeyUp(nullptr, VK_SHIFT, g_uScanShift);
    // Turn right for half a second: 90 degrees.
    winsys::PostKeyDown(nullptr, 'E', g_uScanE);
    // Turning runs at 180 degrees a second, so 25 frames of 0.02 s give 90 degrees.
    Frames(25);
    winsys::PostKeyUp(nullptr, 'E', g_uScanE);
    Frames(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), 90.0f, 0.01f);
    // Distances from here on are taken relative to this point, since the first part left him at z
    // 200.
    bCVector const vecBefore = Position();
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    // Shift is up again, so this is the full speed: 25 frames of 8 cm are 200 cm, now along +X
    // because of the turn to the right.
    Frames(25);
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    Frames(1);
    EXPECT_NEAR(Position().GetX() - vecBefore.GetX(), 200.0f, 0.05f) << "forward is now +X";
    EXPECT_NEAR(Position().GetZ(), vecBefore.GetZ(), 0.01f);
    // The mouse: 360 units to the left turn back by 90 degrees.
    winsys::PostRawMouse(nullptr, -360, 0);
    Frames(1);
    // At the default sensitivity one mouse unit turns by 0.25 degrees, so -360 units take the yaw
    // from 90 back to 0. Mouse movement is used up in one frame, unlike a held key.
    EXPECT_NEAR(m_pMovement->GetYaw(), 0.0f, 0.01f);
}

TEST_F(Movement, StepsUpWithinTheStepHeightFallsOffAnEdgeAndLandsRunning)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    // The step of 20 cm lies within this limit, so he is lifted onto it instead of being blocked.
    m_pMovement->SetStepHeight(30.0f);
    // A 20 cm step at z 100.
    m_pMovement->m_Floor = [](bCVector const & a_vecPoint) { return a_vecPoint.GetZ() >= 100.0f ? 20.0f : 0.0f; };
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    // 20 frames of 8 cm reach z 160, past the step at z 100 but still short of z 200, where the
    // next floor drops.
    Frames(20);
    EXPECT_NEAR(Position().GetY(), 20.0f, 1e-3f) << "stepped up";
    // The floor drops by 120 cm beyond z 200: the player falls.
    m_pMovement->m_Floor = [](bCVector const & a_vecPoint) { return a_vecPoint.GetZ() > 200.0f ? -100.0f : 20.0f; };
    // He passes z 200 in the sixth of these frames (160 + 48 = 208) and loses the ground there.
    Frames(40);
    // Whether he is still in the air after these frames depends on how fast he falls, so both
    // outcomes count: falling now, or a fall that has already given way to another mode.
    EXPECT_TRUE(m_pMovement->IsFalling() || m_pMovement->GetLastMovementMode() == gECharMovementMode_Fall);
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    Frames(100);
    EXPECT_FALSE(m_pMovement->IsFalling());
    EXPECT_NEAR(Position().GetY(), -100.0f, 1e-3f) << "landed on the lower floor";
    // From y 20 down to y -100 are 120 cm. A frame that dropped him below the floor before lifting
    // him back would show up as a longer distance.
    EXPECT_NEAR(m_pMovement->GetFallDistance(), 120.0f, 1e-3f) << "never below the floor, not even for a frame";
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Stand);
    // Landing passes through running before standing, so the last mode is running and not falling,
    // although the key is up by now.
    EXPECT_EQ(m_pMovement->GetLastMovementMode(), gECharMovementMode_Run) << "landing sets run";

    // No ground at all: the fall goes on; without gravitation it stops.
    m_pMovement->m_Floor = [](bCVector const &) { return NAN; };
    // A floor height of NAN stands for no ground at all. With no key held he was standing still,
    // so losing the ground alone has to start the fall.
    Frames(10);
    EXPECT_TRUE(m_pMovement->IsFalling());
    TSF32 const fLow = Position().GetY();
    EXPECT_LT(fLow, -100.0f);
    m_pMovement->EnableGravitation(TSFalse);
    Frames(10);
    // The height must not change at all once gravitation is off, not even by the fall speed built
    // up in the frames before.
    EXPECT_FLOAT_EQ(Position().GetY(), fLow);
}

TEST_F(Movement, ThePlayerDoesNotMoveWhileTranslationIsDisabledOrWithoutAPlayer)
{
    m_pMovement->SetDisableTranslation(TSTrue);
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 0.0f, 1e-4f);
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    // The release is handled while translation is still disabled, so no wish to move is left over
    // when it is enabled again.
    Frames(1);
    m_pMovement->SetDisableTranslation(TSFalse);
    // Without a player, the admin dispatches nothing.
    m_pSession->SetPlayer(eCEntityProxy());
    // The entity still exists and its movement is still stepped by Frames. What has gone is the
    // player the actions were meant for, so the key has nobody to move.
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 0.0f, 1e-4f);
}

TEST_F(Movement, AutoRunMovesForwardWithoutKeysUntilToggledOffOrBackwardIsPressed)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    gCCharacterControl & Control = m_pAdmin->GetCharacterControl();
    Control.ToggleAutoRun();
    ASSERT_TRUE(Control.IsAutoRunEnabled());
    // No key message is posted: the forward wish comes from the character control itself, at the
    // same 8 cm a frame as a held key.
    Frames(10);
    EXPECT_NEAR(Position().GetZ(), 80.0f, 0.01f);
    Control.ToggleAutoRun();
    Frames(1); // the last held wish ends with this frame's step
    // Taken after the extra frame, so the comparison below covers only frames in which no wish is
    // left.
    TSF32 const fStopped = Position().GetZ();
    Frames(5);
    EXPECT_FLOAT_EQ(Position().GetZ(), fStopped);

    Control.ToggleAutoRun();
    Frames(5);
    // The press of the backward key switches auto-run off itself, so letting it go again must not
    // bring the run back. The checks below rely on that.
    winsys::PostKeyDown(nullptr, 'S', g_uScanS);
    Frames(1);
    EXPECT_FALSE(Control.IsAutoRunEnabled()) << "backward ends auto-run";
    winsys::PostKeyUp(nullptr, 'S', g_uScanS);
    Frames(1);
    // The frame before this let the release of S through, so neither the key nor auto-run should
    // be moving him now.
    TSF32 const fAfter = Position().GetZ();
    Frames(5);
    EXPECT_FLOAT_EQ(Position().GetZ(), fAfter);
}

TEST_F(Movement, DoubleTapIsAQuickSecondPressOfTheLastReleasedKey)
{
    struct SCase
    {
        // How many frames the first press is held and how many the key is then up before the
        // second press. The two are limited separately: a long hold with a short gap fails, and so
        // does a short hold with a long gap.
        TSI32  iHeldFrames, iUpFrames;
        TSBool bDoubleTap;
    };
    // Frames of 0.05 s: under 0.2 s is at most 3 frame steps.
    SCase const arrCases[] = {{2, 2, TSTrue}, {5, 2, TSFalse}, {2, 5, TSFalse}};
    for (SCase const & Case : arrCases)
    {
        // Forgets the last key and its times, so the end of one case cannot count as the first tap
        // of the next.
        m_pAdmin->GameReset();
        winsys::PostKeyDown(nullptr, 'S', g_uScanS);
        Frames(Case.iHeldFrames, 0.05f);
        winsys::PostKeyUp(nullptr, 'S', g_uScanS);
        Frames(Case.iUpFrames, 0.05f);
        winsys::PostKeyDown(nullptr, 'S', g_uScanS);
        // The messages are handed over here without Frames, because its PostProcess would clear
        // the double tap and press flags before they could be read.
        MSG Msg;
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
            eCInputAdmin::GetInstance()->OnHandleMessage(Msg.message, Msg.wParam, Msg.lParam);
        EXPECT_EQ(m_pAdmin->WasDoubleTapThisFrame(gEActionKey_MoveBackward), Case.bDoubleTap)
            << Case.iHeldFrames << " held, " << Case.iUpFrames << " up";
        EXPECT_TRUE(m_pAdmin->WasKeyPressedThisFrame(gEActionKey_MoveBackward));
        // Finishes the frame begun by hand, so that the press flag is cleared in the normal way
        // and the next case starts between frames.
        m_pAdmin->PreProcess(0.05f);
        m_pAdmin->PostProcess();
        EXPECT_FALSE(m_pAdmin->WasKeyPressedThisFrame(gEActionKey_MoveBackward)) << "cleared after the frame";
        winsys::PostKeyUp(nullptr, 'S', g_uScanS);
        Frames(1, 0.05f);
    }
}

TEST_F(Movement, TheGameKeyScriptHearsEachActionAndAnAnswerOtherThanZeroConsumesIt)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    // The script's answer decides who gets the action: 1 consumes it, 0 lets it go on to the
    // player.
    m_Scripts.m_mapAnswers["OnPlayerGameKeyPressed"] = 1;
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(5);
    EXPECT_NEAR(Position().GetZ(), 0.0f, 1e-4f) << "consumed: the character control never heard it";
    auto const arrCalls = m_Scripts.Calls("OnPlayerGameKeyPressed");
    // A held key sends an event in each frame, so five frames ask the script five times and not
    // just once for the press.
    ASSERT_EQ(arrCalls.size(), 5u) << "the press and four held events";
    for (auto const & Call : arrCalls)
    {
        EXPECT_EQ(Call.pSelf, m_pPlayer);
        EXPECT_EQ(Call.pOther, nullptr);
        EXPECT_EQ(Call.iParam, 0);
    }
    // The current event is recorded even when the script consumes the action, so it shows the
    // fifth event, a held one.
    EXPECT_EQ(m_pAdmin->GetCurrentActionEvent().m_u32ActionKey, static_cast<TSU32>(gEActionKey_MoveForward));
    EXPECT_EQ(m_pAdmin->GetCurrentActionEvent().m_u32Kind, static_cast<TSU32>(gEActionKind_Held));

    // Answer 0: the action goes on to the player.
    m_Scripts.m_mapAnswers["OnPlayerGameKeyPressed"] = 0;
    // The press itself was consumed earlier and the key is not pressed anew: a held event alone is
    // enough to start the walk, at the full 8 cm from the first frame.
    Frames(5);
    EXPECT_NEAR(Position().GetZ(), 5 * 8.0f, 0.01f);

    // Paused, the other script is asked; a replaced script is asked by its
    // new name.
    m_pSession->Pause();
    // The record is emptied after the pause began, so only calls from the paused frames are
    // counted; W is still held and supplies one event per frame.
    m_Scripts.m_arrCalls.clear();
    Frames(2);
    EXPECT_EQ(m_Scripts.Calls("OnPlayerGameKeyPressedPaused").size(), 2u);
    EXPECT_TRUE(m_Scripts.Calls("OnPlayerGameKeyPressed").empty());
    m_pSession->Resume();
    m_pAdmin->SetActionKeyScript(eCScriptProxyScript(bCString("OnMyKeys")));
    // Emptied again, so that the one frame below shows which script is asked after the
    // replacement.
    m_Scripts.m_arrCalls.clear();
    Frames(1);
    EXPECT_EQ(m_Scripts.Calls("OnMyKeys").size(), 1u);
    EXPECT_TRUE(m_Scripts.Calls("OnPlayerGameKeyPressed").empty());
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    Frames(1);
}

TEST_F(Movement, AKeyLetGoWhileTheKeyScriptHoldsTheKeysEndsTheWalk)
{
    // The game key script consumes every action while the player falls; the
    // forward key let go in the air must not leave him walking on landing.
    m_pMovement->SetForwardSpeedMax(400.0f);
    // An explicit 0 lets the action through, so he first gets a wish to move that the consumed
    // events can then leave standing.
    m_Scripts.m_mapAnswers["OnPlayerGameKeyPressed"] = 0;
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(5);
    ASSERT_NEAR(Position().GetZ(), 5 * 8.0f, 0.01f) << "walking";

    m_Scripts.m_mapAnswers["OnPlayerGameKeyPressed"] = 1;
    // The consumed held events do not reach the character control, so the wish from the fifth
    // frame stays in force and two more steps follow: 7 * 8 = 56 cm.
    Frames(2);
    EXPECT_NEAR(Position().GetZ(), 7 * 8.0f, 0.01f) << "a consumed held event keeps the wish it had";
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    // The script consumes the release as well. It still has to end the wish, or he would keep
    // walking with no key down and no later event to stop him.
    Frames(1);
    TSF32 const fAtRelease = Position().GetZ();
    EXPECT_NEAR(fAtRelease, 7 * 8.0f, 0.01f) << "the release ends the wish in its own frame";

    m_Scripts.m_mapAnswers["OnPlayerGameKeyPressed"] = 0;
    // With the script letting actions through again, a wish that had survived would show here as
    // up to 40 cm of movement.
    Frames(5);
    EXPECT_NEAR(Position().GetZ(), fAtRelease, 1e-4f) << "the key is up: he stands";
    EXPECT_FALSE(m_pAdmin->IsKeyPressed(gEActionKey_MoveForward));
}

TEST_F(Movement, WhileTheHudTakesTheKeysTheirFlagsStayReadableAndThePlayerStaysPut)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    // Building it makes it the current HUD system, which the next line checks; the action admin
    // then finds it when it asks who takes the input.
    gCHudSystem2 Hud;
    ASSERT_EQ(gCHudSystem2::GetInstance(), &Hud);
    // The page mode is the "Game" page's; the pages go before the device
    // the test pages may have put in.
    CHudTestPages const Pages(Hud);
    struct SDestroyFirst
    {
        // Locals are destroyed in reverse order, so this destructor runs first: the HUD is shut
        // down while the test pages still exist, then the pages go, then the HUD object itself.
        gCHudSystem2 & m_Hud;
        ~SDestroyFirst() { m_Hud.Destroy(); }
    } const DestroyFirst{Hud};
    // In this page mode the HUD takes the input. Actions then stop before the key script and the
    // player, while the key flags go on being kept.
    Hud.SetPageMode(gEPageMode_Lockpick, false);
    ASSERT_TRUE(Hud.TakesInput());

    // The keys the lock-picking display reads, one frame each: the flag is
    // up from the dispatch to the frame's end, for that action alone.
    struct SCase
    {
        UINT        uVirtual, uScan;
        gEActionKey enuAction;
    };
    SCase const       arrCases[] = {{'A', 0x1E, gEActionKey_MoveLeft},
                                    {'D', 0x20, gEActionKey_MoveRight},
                                    {'S', g_uScanS, gEActionKey_MoveBackward},
                                    {VK_ESCAPE, 0x01, gEActionKey_Escape},
                                    {'W', g_uScanW, gEActionKey_MoveForward}};
    gEActionKey const arrRead[]  = {gEActionKey_MoveLeft, gEActionKey_MoveRight, gEActionKey_MoveBackward,
                                    gEActionKey_Escape, gEActionKey_MoveForward};
    for (SCase const & Case : arrCases)
    {
        // The frame is run by hand, as Frames would clear the flags before they can be checked
        // between dispatch and PostProcess.
        winsys::PostKeyDown(nullptr, Case.uVirtual, Case.uScan);
        MSG Msg;
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
            eCInputAdmin::GetInstance()->OnHandleMessage(Msg.message, Msg.wParam, Msg.lParam);
        m_pAdmin->PreProcess(0.02f);
        m_pMovement->Step(0.02f);
        // Reads the flags of the five actions, so a press that raised a neighbour's flag as well
        // would be caught, not just one that raised none.
        for (gEActionKey enuRead : arrRead)
            EXPECT_EQ(m_pAdmin->WasKeyPressedThisFrame(enuRead), enuRead == Case.enuAction)
                << "pressed " << Case.enuAction << ", read " << enuRead;
        EXPECT_TRUE(m_pAdmin->IsKeyPressed(Case.enuAction));
        m_pAdmin->PostProcess();
        EXPECT_FALSE(m_pAdmin->WasKeyPressedThisFrame(Case.enuAction)) << "cleared at the frame's end";
        // The other keys are let go before the next case. W, the last case, stays down so that the
        // frames after the loop can show a held key being kept from the player.
        if (Case.enuAction != gEActionKey_MoveForward)
        {
            winsys::PostKeyUp(nullptr, Case.uVirtual, Case.uScan);
            Frames(1);
        }
    }
    // W stays held: neither the key script nor the character control hear it.
    Frames(5);
    EXPECT_TRUE(m_Scripts.Calls("OnPlayerGameKeyPressed").empty());
    EXPECT_NEAR(Position().GetX(), 0.0f, 1e-4f);
    EXPECT_NEAR(Position().GetZ(), 0.0f, 1e-4f) << "the player did not walk while picking the lock";

    // Back in a user mode the held key moves the player again.
    Hud.SetPageMode(gEPageMode_UserMax, true);
    // No new press is posted: the held events of W reach the script and the player again as soon
    // as the HUD stops taking the input.
    Frames(5);
    EXPECT_FALSE(m_Scripts.Calls("OnPlayerGameKeyPressed").empty());
    // A loose bound, since the point is that he moves at all; at full speed five frames would give
    // 40 cm.
    EXPECT_GT(Position().GetZ(), 1.0f);
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    Frames(1);
}

TEST_F(Movement, TheCombatComponentHearsThePlayersActions)
{
    struct CRecordingCombat : public gCCombatSystem_PS
    {
        // Keeps a copy of each action, since the reference is only good for the length of the
        // call.
        std::vector<gSAction> m_arrActions;
        void                  OnAction(gSAction const & a_Action) override { m_arrActions.push_back(a_Action); }
    };
    // In place of the player's own combat component.
    m_pPlayer->RemovePropertySet(bCString("gCCombatSystem_PS"));
    // The player's own component was taken off first, so that this one is the combat component the
    // actions are passed to.
    auto * pCombat = new CRecordingCombat;
    ASSERT_TRUE(m_pPlayer->AddPropertySet(pCombat));
    pCombat->ReleaseReference(); // the player holds it
    m_pMovement->SetForwardSpeedMax(400.0f);
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    winsys::PostMouseButton(nullptr, winsys::EMouseButton_Left, winsys::EMouseAction_Down, 10, 10);
    // Two frames are needed to see both kinds: the first gives the pressed event and the second
    // the held one. The release comes in the frame after.
    Frames(2);
    winsys::PostMouseButton(nullptr, winsys::EMouseButton_Left, winsys::EMouseAction_Up, 10, 10);
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    Frames(1);
    // Looks for the pair anywhere in the list, so the test depends neither on the order of key and
    // button within a frame nor on other actions in between.
    auto Has = [pCombat](TSU32 a_u32Key, TSU32 a_u32Kind)
    {
        for (gSAction const & Action : pCombat->m_arrActions)
            if (Action.m_u32ActionKey == a_u32Key && Action.m_u32Kind == a_u32Kind)
                return true;
        return false;
    };
    for (TSU32 u32Kind : {gEActionKind_Pressed, gEActionKind_Held, gEActionKind_Released})
    {
        EXPECT_TRUE(Has(gEActionKey_MoveForward, u32Kind)) << u32Kind;
        EXPECT_TRUE(Has(gEActionKey_PrimaryAction, u32Kind)) << u32Kind;
    }
}

// The game started with a camera module the test controls.
class MovementWithCamera : public Movement
{
protected:
    // Being a member, it is built before SetUp runs, so the camera admin is already in place when
    // the game starts.
    CTestCameraAdmin m_Camera;
};

TEST_F(MovementWithCamera, TheCameraHearsActionsFirstAndItsSwitchesGateMovingAndTurning)
{
    ASSERT_EQ(gCCameraAdmin::GetInstance(), &m_Camera);
    m_pMovement->SetForwardSpeedMax(400.0f);

    // A free-fly camera that is not frozen takes the actions from the player
    // (it still hears them); frozen, the player moves again.
    m_Camera.m_bFreeFly = TSTrue;
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    // The camera gets one action per frame, the press and four held ones, and hears them before
    // the script is asked.
    Frames(5);
    EXPECT_NEAR(Position().GetZ(), 0.0f, 1e-4f);
    ASSERT_EQ(m_Camera.m_arrActions.size(), 5u);
    EXPECT_EQ(m_Camera.m_arrActions[0].m_u32Kind, static_cast<TSU32>(gEActionKind_Pressed));
    EXPECT_TRUE(m_Scripts.Calls("OnPlayerGameKeyPressed").empty()) << "no script for the camera's actions";
    m_Camera.m_bFrozen = TSTrue;
    // The key is still down, so once the camera is frozen the held events reach the player: five
    // frames of 8 cm.
    Frames(5);
    EXPECT_NEAR(Position().GetZ(), 40.0f, 0.01f);
    m_Camera.m_bFreeFly = TSFalse;

    // The camera type's switches.
    m_Camera.m_bMove = TSFalse;
    // W is still held; the camera's switch holds him in place without a key going up.
    Frames(5);
    EXPECT_NEAR(Position().GetZ(), 40.0f, 0.01f) << "moves disabled";
    // The release of W arrives while moving is switched off. It still has to be passed on, or he
    // would go on walking once the switch is back; the mode check at the end covers that.
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    winsys::PostKeyDown(nullptr, 'E', g_uScanE);
    // Five frames of 0.02 s at 180 degrees a second are 18 degrees.
    Frames(5);
    EXPECT_NEAR(m_pMovement->GetYaw(), 18.0f, 0.01f) << "turning still works";
    m_Camera.m_bMove     = TSTrue;
    m_Camera.m_bRotation = TSFalse;
    // E is still down. Without the switch these frames would add another 18 degrees.
    Frames(5);
    EXPECT_NEAR(m_pMovement->GetYaw(), 18.0f, 0.01f) << "rotation disabled";
    winsys::PostKeyUp(nullptr, 'E', g_uScanE);
    Frames(1);
    m_Camera.m_bRotation = TSTrue;
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Stand) << "the released key reached the player";
}

TEST_F(MovementWithCamera, InCameraSpaceTheKeysMoveAlongTheCameraAndTheCharacterFacesItsWay)
{
    m_pMovement->SetForwardSpeedMax(400.0f);
    // With the camera turned to +X its right side points along -Z, so the expected movement below
    // is 25 frames of 8 cm towards -Z.
    m_Camera.LookAlong(90.0f); // the camera looks along +X
    m_Camera.m_bMoveInCameraSpace = TSTrue;
    // Right is the camera's right (-Z); the character turns to face it.
    winsys::PostKeyDown(nullptr, 'D', 0x20);
    Frames(25);
    winsys::PostKeyUp(nullptr, 'D', 0x20);
    Frames(1);
    EXPECT_NEAR(Position().GetZ(), -200.0f, 0.05f);
    EXPECT_NEAR(Position().GetX(), 0.0f, 0.05f);
    // Facing -Z is half a turn away from the start, although no turn key was pressed: the yaw
    // follows from the direction of the movement.
    EXPECT_NEAR(m_pMovement->GetYaw(), 180.0f, 0.01f);
    EXPECT_NEAR(m_pPlayer->GetWorldMatrix().GetZAxis().GetZ(), -1.0f, 1e-4f) << "the entity faces its way";

    // Turns in camera space: the moving character takes the camera's yaw and
    // moves along its own forward.
    m_Camera.m_bMoveInCameraSpace     = TSFalse;
    // Only one of the two camera space switches is on at a time, so each way of using the camera
    // is seen alone.
    m_Camera.m_bRotationInCameraSpace = TSTrue;
    m_Camera.LookAlong(-90.0f);
    bCVector const vecBefore = Position();
    winsys::PostKeyDown(nullptr, 'W', g_uScanW);
    Frames(25);
    winsys::PostKeyUp(nullptr, 'W', g_uScanW);
    Frames(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), -90.0f, 0.01f);
    // Yaw -90 faces -X, so the 25 frames of 8 cm count down along X; Z must not change.
    EXPECT_NEAR(Position().GetX() - vecBefore.GetX(), -200.0f, 0.05f);
    EXPECT_NEAR(Position().GetZ(), vecBefore.GetZ(), 0.05f);
    // Standing, the character keeps its yaw whatever the camera does.
    m_Camera.LookAlong(45.0f);
    Frames(3);
    EXPECT_NEAR(m_pMovement->GetYaw(), -90.0f, 0.01f);
}

TEST(ActionAdmin, OutOfRangeInputIsIgnored)
{
    gCActionAdmin Admin;
    // Numbers 0 and 36 lie just outside the valid actions 1 to 35, and the last one would be far
    // past the end of a table if it were used as an index.
    for (TSU32 u32Action : {0u, 36u, 1000u, 0xFFFFFFFFu})
    {
        Admin.KeyPressed(u32Action);
        Admin.KeyReleased(u32Action);
    }
    // The axis numbers 0 and 3 lie outside the range on either side; the mouse test below uses 2
    // for the vertical axis.
    Admin.AnalogInput(0, 5);
    Admin.AnalogInput(3, 5);
    // 128 is the first debug key refused; 127, tried further down, is the last one taken.
    Admin.DebugKeyPressed(128);
    Admin.DebugKeyPressed(0xFFFFFFFF);
    for (TSU32 u = 0; u < gCActionAdmin::ms_u32ActionCount; ++u)
        EXPECT_FALSE(Admin.IsKeyPressed(static_cast<gEActionKey>(u)));
    // Kind 0 means that no debug event has been recorded, so the two refused keys left nothing
    // behind.
    EXPECT_EQ(Admin.GetCurrentDebugEvent().m_u32Kind, 0u);
    Admin.DebugKeyPressed(127);
    EXPECT_EQ(Admin.GetCurrentDebugEvent().m_u32DebugKey, 127u);
    // Asking is as strict as pressing: a number out of range, including a negative one cast to the
    // enum, must give false rather than reach outside the key states.
    EXPECT_FALSE(Admin.IsKeyPressed(static_cast<gEActionKey>(36)));
    EXPECT_FALSE(Admin.IsKeyPressed(static_cast<gEActionKey>(-1)));
}

TEST(ActionAdmin, NamesImagesAndDirections)
{
    struct SName
    {
        char const * pcName;
        gEActionKey  enuKey;
    };
    // Names are compared without regard to case. An unknown or empty name gives gEActionKey_Count,
    // which keeps it apart from the name "Undefined", a valid entry of its own.
    for (SName const & Case : {SName{"MoveForward", gEActionKey_MoveForward}, SName{"movedown", gEActionKey_MoveDown},
                               SName{"QUICKLOAD", gEActionKey_QuickLoad}, SName{"Undefined", gEActionKey_Undefined},
                               SName{"Jump", gEActionKey_Count}, SName{"", gEActionKey_Count}})
        EXPECT_EQ(gCActionAdmin::GetActionKey(bCString(Case.pcName)), Case.enuKey) << Case.pcName;
    // 36 is one past the last action, and the lookup answers with the undefined entry instead of
    // reading past the table.
    EXPECT_STREQ(gCActionAdmin::GetActionKeyInfo(36).m_pcName, "Undefined");
    EXPECT_EQ(gCActionAdmin::GetActionKeyInfo(gEActionKey_QuickUse0 + 3).m_u8Lock, 1);
    EXPECT_EQ(gCActionAdmin::GetActionKeyInfo(gEActionKey_Map).m_u8Lock, 0);

    eCInputAdmin  Input;
    gCActionAdmin Admin;
    // Fills the bindings of the local input admin. GetScanCode is static and asks the registered
    // input admin instead, which this object is not, hence the 0 below while Input itself knows
    // the key.
    Admin.SetToDefault(Input);
    EXPECT_EQ(gCActionAdmin::GetScanCode(gEActionKey_MoveForward, 0), 0u) << "no registered input admin in this test";
    EXPECT_STREQ(gCActionAdmin::GetActionKeyImage(gEActionKey_MoveForward, 0), "img_sc_undefined");
    EXPECT_EQ(Input.GetActionKey(static_cast<eEScanCode>(0x11)), static_cast<TSU32>(gEActionKey_MoveForward));
    EXPECT_EQ(Input.GetUseIndex(static_cast<eEScanCode>(0x148)), 1);

    struct SDir
    {
        std::initializer_list<TSU32> arrKeys;
        gEDirection                  enuDirection;
    };
    // Keys 1 to 4 are forward, backward, left and right. Opposite keys cancel out (1 and 2, 3 and
    // 4), while neighbours combine into a diagonal.
    for (SDir const & Case : {SDir{{}, gEDirection_None}, SDir{{1}, gEDirection_Forward},
                              SDir{{1, 2}, gEDirection_None}, SDir{{2, 3}, gEDirection_BackwardLeft},
                              SDir{{1, 4}, gEDirection_ForwardRight}, SDir{{3, 4}, gEDirection_None}})
    {
        // Clears the keys of the case before, which are not released one by one.
        Admin.GameReset();
        for (TSU32 u32Key : Case.arrKeys)
            Admin.KeyPressed(u32Key);
        EXPECT_EQ(Admin.GetDirectionOfMovementKeys(), Case.enuDirection);
    }
}

TEST(CharacterMovement, SaveChunkRoundTripsAndRefusesShortOrBadData)
{
    gCCharacterMovement_PS Written;
    // Two changes of mode in a row, so that the current and the last mode differ and a mix-up of
    // the two fields would show.
    Written.SetMovementMode(gECharMovementMode_Sneak);
    Written.SetMovementMode(gECharMovementMode_Fall);
    Written.EnableGravitation(TSFalse);
    bCMemoryStream Stream;
    ASSERT_EQ(Written.WriteSaveGame(Stream), bEResult_Ok);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    gCCharacterMovement_PS Read;
    ASSERT_EQ(Read.ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(Read.GetMovementMode(), gECharMovementMode_Fall);
    EXPECT_EQ(Read.GetLastMovementMode(), gECharMovementMode_Sneak);
    EXPECT_FALSE(Read.IsGravitationEnabled());

    // A few cuts, from no data at all to one that stops inside or right after the first fields;
    // each must be refused as a whole.
    for (TSU32 u32Cut : {0u, 1u, 10u, 18u})
    {
        bCMemoryStream Short;
        Stream.Seek(0, bEStreamSeekMode_Begin);
        if (u32Cut > 0)
            Short.Write(Stream.GetBuffer(u32Cut), u32Cut);
        Short.Seek(0, bEStreamSeekMode_Begin);
        gCCharacterMovement_PS Target;
        EXPECT_EQ(Target.ReadSaveGame(Short), bEResult_False) << u32Cut;
        // A new component stands, so this shows that the fields read before the data ran out were
        // not taken over.
        EXPECT_EQ(Target.GetMovementMode(), gECharMovementMode_Stand) << "unchanged";
    }
    bCMemoryStream Bad;
    // The layout of version 1: version, mode, last mode, fall distance, yaw and the gravitation
    // flag, 19 bytes in all. It is complete, so the refusal can come only from the mode, whose
    // highest number is 16.
    Bad.Write(static_cast<TSU16>(1));
    Bad.Write(static_cast<TSI32>(99)); // no such mode
    Bad.Write(static_cast<TSI32>(1));
    Bad.Write(0.0f);
    Bad.Write(0.0f);
    Bad.Write(static_cast<TSU8>(1));
    Bad.Seek(0, bEStreamSeekMode_Begin);
    gCCharacterMovement_PS Target;
    EXPECT_EQ(Target.ReadSaveGame(Bad), bEResult_False);
}

namespace
{
    // Returns the whole content as a string, so chunks can be compared, cut and patched with plain
    // string operations. It rewinds the stream first and gives an empty string for an empty
    // stream.
    std::string ChunkBytes(bCMemoryStream & a_Stream)
    {
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(a_Stream.GetSize());
        TSU8 const * pBytes  = u32Size ? a_Stream.GetBuffer(u32Size) : nullptr;
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), u32Size) : std::string();
    }

    // Reads the bytes through a fresh, rewound stream, so the tests can use changed copies of a
    // chunk. Nothing is written for an empty string, which stands for a chunk without data.
    bEResult ReadChunk(std::string const & a_strBytes, gCCharacterMovement_PS & a_Target)
    {
        bCMemoryStream Stream;
        if (!a_strBytes.empty())
            Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return a_Target.ReadSaveGame(Stream);
    }

    // Overwrites sizeof(T) bytes at the offset, so the caller has to pass a value of exactly the
    // field's width; the casts in the calls below are there for that. The offset is not checked
    // and must leave room for the value. memcpy works at odd offsets such as 71.
    template <typename T> void Patch(std::string & a_strBytes, std::size_t a_Offset, T a_Value)
    {
        std::memcpy(&a_strBytes[a_Offset], &a_Value, sizeof(T));
    }
} // namespace

TEST(CharacterMovement, SaveChunkCarriesGoalsVelocityJumpAndGotoWalkAndOlderVersionsStillRead)
{
    // A quarter turn around the Y axis: sine and cosine of 45 degrees.
    bCQuaternion const     quatTurn(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    gCCharacterMovement_PS Written;
    Written.SetGoalPose(bCMotion(bCVector(1.0f, 2.0f, 3.0f), quatTurn), TSTrue, TSTrue);
    // Two goals with a different last flag. Only the first sets the latest goal, so the chunk must
    // hold (4, 5, 6) as the current one and (1, 2, 3) as the latest one.
    Written.SetGoalPose(bCMotion(bCVector(4.0f, 5.0f, 6.0f), quatTurn), TSTrue, TSFalse);
    Written.SetGroundBias(7.5f);
    Written.SetHalfSpeedTimer(1.5f);
    Written.SetAlignmentLookAt(bCVector(0.0f, 0.0f, 1.0f), TSFalse);
    // The height of 30 must not be kept; the stored vector below has 0 in its place.
    Written.SetAdditionalMovementVelo(bCVector(100.0f, 30.0f, 50.0f), 0.25f, 1.0f, 0.5f);
    bTValArray<bCMotion> arrPoses;
    arrPoses.Add(bCMotion(bCVector(10.0f, 20.0f, 30.0f), quatTurn));
    arrPoses.Add(bCMotion(bCVector(40.0f, 50.0f, 60.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f)));
    // This also changes the mode from standing to jumping, which gives the two modes expected at
    // the start of the chunk.
    ASSERT_TRUE(Written.ActivateFreeNavigationJump(arrPoses));
    bCMemoryStream Stream;
    ASSERT_EQ(Written.WriteSaveGame(Stream), bEResult_Ok);
    std::string const strChunk = ChunkBytes(Stream);

    // The stored form, field by field.
    bCMemoryStream Want;
    // The expected bytes are written value by value, not by the component's own writer, so a
    // change of order, width or version there makes the comparison fail.
    auto           Vector = [&Want](TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        Want.Write(a_fX);
        Want.Write(a_fY);
        Want.Write(a_fZ);
    };
    auto Rotation = [&Want](bCQuaternion const & a_quat)
    {
        for (TSF32 fPart : {a_quat.GetX(), a_quat.GetY(), a_quat.GetZ(), a_quat.GetW()})
            Want.Write(fPart);
    };
    Want.Write(static_cast<TSU16>(3));
    Want.Write(static_cast<TSI32>(gECharMovementMode_Jump));
    Want.Write(static_cast<TSI32>(gECharMovementMode_Stand));
    Want.Write(0.0f);                 // fall distance
    Want.Write(0.0f);                 // yaw
    Want.Write(static_cast<TSU8>(1)); // gravity
    Want.Write(0.0f);                 // fall speed
    Want.Write(static_cast<TSU8>(1)); // floor fixed
    Want.Write(static_cast<TSU8>(1)); // has goal
    Want.Write(static_cast<TSU8>(1)); // on the way
    Vector(4.0f, 5.0f, 6.0f);
    Want.Write(static_cast<TSU8>(1)); // has latest
    Vector(1.0f, 2.0f, 3.0f);
    Rotation(quatTurn);
    Want.Write(7.5f);
    Want.Write(1.5f);
    Want.Write(0.0f); // slide
    Vector(0.0f, 0.0f, 1.0f);
    Want.Write(static_cast<TSU8>(1));
    Vector(100.0f, 0.0f, 50.0f); // horizontal only
    for (TSF32 fTime : {0.25f, 1.0f, 0.5f, 0.0f})
        Want.Write(fTime);
    // The index of the pose in progress, followed by the number of poses and then the poses
    // themselves.
    Want.Write(static_cast<TSI32>(0));
    Want.Write(static_cast<TSU32>(2));
    Vector(10.0f, 20.0f, 30.0f);
    Rotation(quatTurn);
    Vector(40.0f, 50.0f, 60.0f);
    Rotation(bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    Want.Write(static_cast<TSU8>(0)); // no goto walk
    // The fixed part takes 128 bytes, a pose 28 (three floats for the position, four for the
    // rotation) and the closing flag one: 128 + 56 + 1 = 185. The patch offsets further down count
    // on this layout.
    ASSERT_EQ(strChunk.size(), 128u + 2u * 28u + 1u);
    EXPECT_EQ(strChunk, ChunkBytes(Want));

    // Read back: the same state, and it writes the same bytes.
    gCCharacterMovement_PS Read;
    ASSERT_EQ(ReadChunk(strChunk, Read), bEResult_Ok);
    EXPECT_EQ(Read.GetMovementMode(), gECharMovementMode_Jump);
    EXPECT_FLOAT_EQ(Read.GetCurGoalPosition().GetZ(), 6.0f);
    EXPECT_FLOAT_EQ(Read.GetLatestGoalPosition().GetX(), 1.0f);
    EXPECT_FLOAT_EQ(Read.GetLatestGoalRotation().GetY(), quatTurn.GetY());
    EXPECT_FLOAT_EQ(Read.GetGroundBias(), 7.5f);
    EXPECT_FLOAT_EQ(Read.GetHalfSpeedTimer(), 1.5f);
    EXPECT_FLOAT_EQ(Read.GetAlignmentLookAt().GetZ(), 1.0f);
    EXPECT_TRUE(Read.HasAdditionalMovementVelo());
    EXPECT_TRUE(Read.IsInFreeNavigationJump());
    bCMemoryStream Again;
    // Writing the loaded state again covers the fields that have no getter: one that was not read
    // back would change the bytes.
    ASSERT_EQ(Read.WriteSaveGame(Again), bEResult_Ok);
    EXPECT_EQ(ChunkBytes(Again), strChunk);

    // A chunk of version 1 still reads; the rest is as a new character's.
    bCMemoryStream Old;
    Old.Write(static_cast<TSU16>(1));
    Old.Write(static_cast<TSI32>(gECharMovementMode_Walk));
    Old.Write(static_cast<TSI32>(gECharMovementMode_Stand));
    Old.Write(12.5f);
    Old.Write(90.0f);
    Old.Write(static_cast<TSU8>(0));
    gCCharacterMovement_PS FromOld;
    // Set to something else than the default beforehand. Reading must put it back to 0, so fields
    // that version 1 does not have are reset and not left as they were.
    FromOld.SetGroundBias(3.0f);
    ASSERT_EQ(ReadChunk(ChunkBytes(Old), FromOld), bEResult_Ok);
    EXPECT_EQ(FromOld.GetMovementMode(), gECharMovementMode_Walk);
    EXPECT_FLOAT_EQ(FromOld.GetFallDistance(), 12.5f);
    EXPECT_FLOAT_EQ(FromOld.GetYaw(), 90.0f);
    EXPECT_FALSE(FromOld.IsGravitationEnabled());
    EXPECT_FLOAT_EQ(FromOld.GetGroundBias(), 0.0f);
    EXPECT_FALSE(FromOld.IsInFreeNavigationJump());
    EXPECT_FALSE(FromOld.HasAdditionalMovementVelo());

    // Refused, leaving the target as it was: every cut, and each fault.
    for (std::size_t Cut = 0; Cut < strChunk.size(); ++Cut)
    {
        // Even the cut that loses just the last byte must fail: it is as long as a chunk of
        // version 2, but its version field still says 3.
        gCCharacterMovement_PS Target;
        EXPECT_EQ(ReadChunk(strChunk.substr(0, Cut), Target), bEResult_False) << Cut;
        EXPECT_EQ(Target.GetMovementMode(), gECharMovementMode_Stand) << Cut;
    }
    struct SFault
    {
        char const *                       m_pcWhat;
        std::function<void(std::string &)> m_Patch;
    };
    // The offsets follow from the layout above: 23 is the floor fixed flag, 26 the X of the goal,
    // 71 the half-speed timer, 104 the first of the four times, 120 the pose in progress, 124 the
    // pose count, and 128 + 12 the rotation of the first pose. With two poses the valid indices
    // are 0 and 1, which is why 2 is refused.
    SFault const arrFaults[] = {
        {"a later version", [](std::string & a_str) { Patch(a_str, 0, static_cast<TSU16>(4)); }},
        {"version 0", [](std::string & a_str) { Patch(a_str, 0, static_cast<TSU16>(0)); }},
        {"a flag of 2", [](std::string & a_str) { Patch(a_str, 23, static_cast<TSU8>(2)); }},
        {"a goal that is no position", [](std::string & a_str) { Patch(a_str, 26, NAN); }},
        {"a negative half-speed timer", [](std::string & a_str) { Patch(a_str, 71, -1.0f); }},
        {"an endless fade-in", [](std::string & a_str) { Patch(a_str, 104, INFINITY); }},
        {"more poses than bytes", [](std::string & a_str) { Patch(a_str, 124, static_cast<TSU32>(3)); }},
        {"a huge pose count", [](std::string & a_str) { Patch(a_str, 124, static_cast<TSU32>(0xFFFFFFFFu)); }},
        {"a pose in progress past the poses", [](std::string & a_str) { Patch(a_str, 120, static_cast<TSI32>(2)); }},
        {"no pose in progress with poses", [](std::string & a_str) { Patch(a_str, 120, static_cast<TSI32>(-1)); }},
        {"a pose that is no rotation", [](std::string & a_str) { Patch(a_str, 128 + 12, NAN); }},
        {"a goto walk flag of 2", [](std::string & a_str) { Patch(a_str, a_str.size() - 1, static_cast<TSU8>(2)); }},
    };
    for (SFault const & Fault : arrFaults)
    {
        // A fresh copy for each fault, so that a refusal is due to this one change alone.
        std::string strBad = strChunk;
        Fault.m_Patch(strBad);
        gCCharacterMovement_PS Target;
        // A value that neither a default nor the chunk (7.5) would give, so both a partial read
        // and a reset would be noticed.
        Target.SetGroundBias(3.0f);
        EXPECT_EQ(ReadChunk(strBad, Target), bEResult_False) << Fault.m_pcWhat;
        EXPECT_EQ(Target.GetMovementMode(), gECharMovementMode_Stand) << Fault.m_pcWhat;
        EXPECT_FLOAT_EQ(Target.GetGroundBias(), 3.0f) << Fault.m_pcWhat;
    }
    // A chunk of version 2 ends with the poses; it reads without a goto walk.
    std::string strVersion2 = strChunk.substr(0, strChunk.size() - 1);
    // Dropping the last byte is not enough by itself; the version has to say 2 for the reader not
    // to expect the goto walk flag.
    Patch(strVersion2, 0, static_cast<TSU16>(2));
    gCCharacterMovement_PS FromVersion2;
    ASSERT_EQ(ReadChunk(strVersion2, FromVersion2), bEResult_Ok);
    EXPECT_TRUE(FromVersion2.IsInFreeNavigationJump());
    EXPECT_FLOAT_EQ(FromVersion2.GetGroundBias(), 7.5f);

    // No poses and none in progress is a chunk without a jump.
    std::string strNoJump = strChunk.substr(0, 128) + std::string(1, '\0');
    // Index -1 is valid only together with a count of 0. The mode field still says jump, so the
    // check below shows that the navigation jump depends on the poses and not on the mode.
    Patch(strNoJump, 120, static_cast<TSI32>(-1));
    Patch(strNoJump, 124, static_cast<TSU32>(0));
    gCCharacterMovement_PS NoJump;
    ASSERT_EQ(ReadChunk(strNoJump, NoJump), bEResult_Ok);
    EXPECT_FALSE(NoJump.IsInFreeNavigationJump());
}

TEST(CharacterMovement, ModesSpeedsAndTheMovingStates)
{
    gCCharacterMovement_PS Movement;
    Movement.SetForwardSpeedMax(400.0f);
    EXPECT_FLOAT_EQ(Movement.GetSpeedByMode(gECharMovementMode_Run), 400.0f);
    EXPECT_FLOAT_EQ(Movement.GetSpeedByMode(gECharMovementMode_Walk), 200.0f);
    EXPECT_FLOAT_EQ(Movement.GetSpeedByMode(gECharMovementMode_Stand), 0.0f);
    // NAN would spread through each later sum of the position, so the speed falls back to 0.
    Movement.SetForwardSpeedMax(NAN);
    EXPECT_FLOAT_EQ(Movement.GetSpeedByMode(gECharMovementMode_Run), 0.0f) << "a bad property never moves";
    struct SMode
    {
        TSI32  iMode;
        TSBool bMoving;
    };
    for (SMode const & Case : {SMode{1, TSFalse}, SMode{2, TSTrue}, SMode{5, TSTrue}, SMode{6, TSFalse},
                               SMode{11, TSTrue}, SMode{13, TSTrue}, SMode{15, TSFalse}})
    {
        Movement.SetMovementMode(static_cast<gECharMovementMode>(Case.iMode));
        EXPECT_EQ(Movement.IsInMovingState(), Case.bMoving) << Case.iMode;
    }
    // Walking is set first as a mode known to be good, so that a refused number can be told from
    // one that resets the mode.
    Movement.SetMovementMode(gECharMovementMode_Walk);
    Movement.SetMovementMode(static_cast<gECharMovementMode>(40));
    EXPECT_EQ(Movement.GetMovementMode(), gECharMovementMode_Walk) << "an unknown mode is refused";
    // The lowest and the highest mode by their numbers (none and the rag
    // doll), and the first number past them.
    struct SNumber
    {
        TSI32  iMode;
        TSBool bKnown;
    };
    for (SNumber const & Case : {SNumber{0, TSTrue}, SNumber{16, TSTrue}, SNumber{17, TSFalse}, SNumber{-1, TSFalse}})
    {
        Movement.SetMovementMode(gECharMovementMode_Walk);
        Movement.SetMovementMode(static_cast<gECharMovementMode>(Case.iMode));
        // 3 is the number of walking, the mode set just before. A known number replaces it and an
        // unknown one leaves it.
        EXPECT_EQ(static_cast<TSI32>(Movement.GetMovementMode()), Case.bKnown ? Case.iMode : 3) << Case.iMode;
    }
    EXPECT_EQ(static_cast<TSI32>(gECharMovementMode_None), 0);
    EXPECT_EQ(static_cast<TSI32>(gECharMovementMode_RagDoll), 16);
}

TEST_F(Movement, ARotationLimitKeepsTheTurnsAroundTheFacingAtTheCall)
{
    // The player faces +X (yaw 90) when the limit starts: 30 degrees to the
    // left, 45 to the right.
    bCMatrix matFacing;
    // An entity's forward is its Z axis, here set to +X. The X axis has to go to -Z with it to
    // keep the axes at right angles.
    matFacing.SetIdentity();
    matFacing.ModifyXAxis(bCVector(0.0f, 0.0f, -1.0f));
    matFacing.ModifyZAxis(bCVector(1.0f, 0.0f, 0.0f));
    m_pPlayer->SetWorldMatrix(matFacing);
    // The first number limits turns to the left and the second turns to the right, both measured
    // from the facing at this moment and not from yaw 0.
    m_pMovement->EnableRotationFromSPU(TSTrue, bCVector2(30.0f, 45.0f));
    EXPECT_TRUE(m_pMovement->IsRotationLimited());
    // Turning right for a second (180 degrees) stops at 90 + 45.
    winsys::PostKeyDown(nullptr, 'E', g_uScanE);
    // Unlimited, this second of turning would end at 90 + 180 = 270 degrees.
    Frames(50);
    winsys::PostKeyUp(nullptr, 'E', g_uScanE);
    Frames(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), 135.0f, 0.01f);
    // The mouse far to the left stops at 90 - 30.
    winsys::PostRawMouse(nullptr, -2000, 0);
    // At 0.25 degrees a unit this asks for a turn of 500 degrees to the left. The yaw has to stop
    // at the limit and must not wrap around and come to rest elsewhere in the range.
    Frames(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), 60.0f, 0.01f);
    // Without a limit the turn is free again.
    m_pMovement->EnableRotationFromSPU(TSTrue);
    EXPECT_FALSE(m_pMovement->IsRotationLimited());
    // From 60 degrees, 360 units to the left take off 90 and end at -30, which lies outside the
    // old limit.
    winsys::PostRawMouse(nullptr, -360, 0);
    Frames(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), -30.0f, 0.01f);
    // A zero limit, or one that is switched off, limits nothing.
    m_pMovement->EnableRotationFromSPU(TSTrue, bCVector2(0.0f, 0.0f));
    EXPECT_FALSE(m_pMovement->IsRotationLimited());
    m_pMovement->EnableRotationFromSPU(TSFalse, bCVector2(10.0f, 10.0f));
    EXPECT_FALSE(m_pMovement->IsRotationLimited());
}

TEST_F(Movement, CombatMovementAndRotationMoveAndTurnTheCharacterAndAStopLeavesNoVelocity)
{
    m_pMovement->SetKinematicTestMode(TSTrue);
    bCVector vecVelocity(100.0f, 50.0f, 0.0f);
    bCVector vecDirection(-1.0f, 0.0f, 0.0f);
    // The velocity is passed by reference and changed: its height is set to 0 in the caller's own
    // vector, so a caller must not expect the old value back.
    m_pMovement->EnableCombatMovementFromSPU(TSTrue, eCEntityProxy(), vecVelocity);
    EXPECT_FLOAT_EQ(vecVelocity.GetY(), 0.0f) << "the height is cleared";
    m_pMovement->EnableCombatRotationFromSPU(TSTrue, vecDirection);
    // For one second he is moved along +X while he is turned to face -X, which shows that the
    // combat movement does not follow the facing.
    Frames(50);
    EXPECT_NEAR(Position().GetX(), 100.0f, 0.05f);
    EXPECT_NEAR(Position().GetY(), 0.0f, 1e-3f);
    EXPECT_NEAR(m_pMovement->GetYaw(), -90.0f, 0.01f);
    EXPECT_NEAR(m_pPlayer->GetWorldMatrix().GetZAxis().GetX(), -1.0f, 1e-4f);
    EXPECT_GT(m_pMovement->GetLocalAniVelocity().GetMagnitude(), 99.0f);
    m_pMovement->StopMovement(TSFalse);
    // Compared with exact zeros below: a stop must clear the velocity and not just let it fade, or
    // the remainder would move him later.
    bCVector const vecStopped = m_pMovement->GetLocalAniVelocity();
    EXPECT_EQ(vecStopped.GetX(), 0.0f);
    EXPECT_EQ(vecStopped.GetY(), 0.0f);
    EXPECT_EQ(vecStopped.GetZ(), 0.0f);
    // Switched off, the character stays where it is.
    m_pMovement->EnableCombatMovementFromSPU(TSFalse, eCEntityProxy(), vecVelocity);
    m_pMovement->EnableCombatRotationFromSPU(TSFalse, vecDirection);
    // Taken after both switches are off, so the ten frames below must leave it unchanged.
    bCVector const vecAt = Position();
    Frames(10);
    EXPECT_NEAR(Position().GetX(), vecAt.GetX(), 1e-3f);
    EXPECT_NEAR(Position().GetZ(), vecAt.GetZ(), 1e-3f);
}

TEST(CharacterAnimation, CacheMakesOneRecordPerActorAndSetAndTheSwitchToggles)
{
    // The cache is static and shared by the tests of one process, so the counts below hold only if
    // it starts empty.
    gCCharacterAnimation::ClearCache();
    auto * pA = gCCharacterAnimation::GetRecord(bCString("Hero"), bCString("Sword"));
    ASSERT_NE(pA, nullptr);
    // Actor and set names are matched without regard to case, and the same record comes back
    // instead of a second one.
    EXPECT_EQ(gCCharacterAnimation::GetRecord(bCString("HERO"), bCString("sword")), pA);
    EXPECT_NE(gCCharacterAnimation::GetRecord(bCString("Hero"), bCString("Bow")), pA);
    EXPECT_EQ(gCCharacterAnimation::GetRecord(bCString(""), bCString("Bow")), nullptr);
    pA->m_arrMotions.Add(new bCString("Walk"));
    // Sword and Bow for the same actor. Neither the request in other letters nor the one with an
    // empty actor added a record.
    EXPECT_EQ(gCCharacterAnimation::GetRecordCount(), 2);
    gCCharacterAnimation::ClearCache();
    EXPECT_EQ(gCCharacterAnimation::GetRecordCount(), 0);
    // FindRecord only looks, where GetRecord would make the record anew and so could not show that
    // it is gone.
    EXPECT_EQ(gCCharacterAnimation::FindRecord(bCString("Hero"), bCString("Sword")), nullptr);

    // The switch is shared state and its start value is not assumed. The second toggle below puts
    // it back for the tests that follow.
    TSBool const bStart = gCCharacterAnimation::IsWalkAnimationMixingEnabled();
    EXPECT_EQ(gCCharacterAnimation::ToggleWalkAnimationMixing(), !bStart);
    EXPECT_EQ(gCCharacterAnimation::IsWalkAnimationMixingEnabled(), !bStart);
    gCCharacterAnimation::ToggleWalkAnimationMixing();
    EXPECT_EQ(gCCharacterAnimation::IsWalkAnimationMixingEnabled(), bStart);
}

namespace
{
    // Walks the bucket's linked list and compares addresses, so it finds this very object and not
    // one like it. An empty bucket has a null head and gives false.
    TSBool MovementTestIsInBucket(eCProcessible const * a_pProcessible, TSI32 a_iBucket)
    {
        for (eCProcessible const * p = eCProcessor::GetInstance().FindHead(a_iBucket); p; p = p->GetNext())
            if (p == a_pProcessible)
                return TSTrue;
        return TSFalse;
    }
} // namespace

TEST_F(Movement, TheProcessiblesSitInTheirBucketsWithTheirOwnersAndDoNothingWithoutOne)
{
    // Made without an owner: their bucket and mask, unregistered, idle.
    gCActionAdmin::CPreProcessor       Pre;
    gCActionAdmin::CPostProcessor      Post;
    gCCharacterMovement_PS::CProcessor Step;
    struct SCase
    {
        eCProcessible * m_pProcessible;
        TSU8            m_u8Priority;
        TSU32           m_u32Mask;
    } const arrCases[] = {{&Pre, 0x10, 0xFFFFFFEF}, {&Post, 0x44, 0xFFFFFFEF}, {&Step, 0x41, 0x10}};
    // The priorities 0x10, 0x41 and 0x44 rise in the same order in which Frames calls the three
    // steps: dispatch, movement, clearing of the flags.
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(Case.m_pProcessible->GetProcessingPriority(), Case.m_u8Priority);
        EXPECT_EQ(Case.m_pProcessible->GetProcessingMask(), Case.m_u32Mask);
        EXPECT_FALSE(Case.m_pProcessible->IsRegistered());
        // With no owner there is nothing to run, so the call has to return without touching one.
        Case.m_pProcessible->OnProcess();
    }
    EXPECT_EQ(Pre.GetOwner(), nullptr);
    EXPECT_EQ(Post.GetOwner(), nullptr);

    // The admin's own are registered in their buckets with it as owner, and
    // run it: the pre-processor dispatches a queued press, the
    // post-processor clears the press flag.
    EXPECT_EQ(m_pAdmin->GetPreProcessor().GetOwner(), m_pAdmin);
    EXPECT_EQ(m_pAdmin->GetPostProcessor().GetOwner(), m_pAdmin);
    EXPECT_TRUE(MovementTestIsInBucket(&m_pAdmin->GetPreProcessor(), 0x10));
    EXPECT_TRUE(MovementTestIsInBucket(&m_pAdmin->GetPostProcessor(), 0x44));
    // Goes straight to the admin without a window message. The press is only queued here; the
    // pre-processor turns it into the current event.
    m_pAdmin->KeyPressed(gEActionKey_MoveForward);
    m_pAdmin->GetPreProcessor().OnProcess();
    EXPECT_TRUE(m_pAdmin->WasKeyPressedThisFrame(gEActionKey_MoveForward));
    EXPECT_EQ(m_pAdmin->GetCurrentActionEvent().m_u32ActionKey, static_cast<TSU32>(gEActionKey_MoveForward));
    m_pAdmin->GetPostProcessor().OnProcess();
    EXPECT_FALSE(m_pAdmin->WasKeyPressedThisFrame(gEActionKey_MoveForward));
    // The post-processor clears just the flag for this frame's press. The key itself counts as
    // down until it is released.
    EXPECT_TRUE(m_pAdmin->IsKeyPressed(gEActionKey_MoveForward));
    m_pAdmin->KeyReleased(gEActionKey_MoveForward);
}

TEST_F(Movement, TheMouseTurnsByItsSensitivityAndItsInversionSwitches)
{
    eSMouseOptions const & Mouse = eSMouseOptions::GetInstance();
    struct SCase
    {
        TSF32  m_fSensitivity;
        TSBool m_bInvertX;
        // A unit turns by 0.25 degrees at a sensitivity of 0.5 and in proportion otherwise: 360 *
        // 0.25 * (1.0 / 0.5) = 180 degrees for the second case.
        TSF32  m_fYaw; // after 360 units to the left
    } const arrCases[] = {
        {0.5f, TSFalse, -90.0f},  // the default: as it is
        {1.0f, TSFalse, -180.0f}, // doubled
        {0.25f, TSFalse, -45.0f}, // halved
        {-1.0f, TSFalse, -90.0f}, // below 0: the default
        {0.5f, TSTrue, 90.0f},    // inverted
    };
    for (SCase const & Case : arrCases)
    {
        ASSERT_TRUE(Mouse.m_SensitivityX.Set(eECfgLayer_Options, Case.m_fSensitivity));
        ASSERT_TRUE(Mouse.m_InvertX.Set(eECfgLayer_Options, Case.m_bInvertX));
        bCMatrix matStart;
        matStart.SetIdentity();
        m_pPlayer->SetWorldMatrix(matStart);
        // Lets the movement take over the yaw of the new matrix, so each case turns from 0 and not
        // from where the last one ended.
        Frames(1);
        ASSERT_NEAR(m_pMovement->GetYaw(), 0.0f, 1e-3f);
        winsys::PostRawMouse(nullptr, -360, 0);
        Frames(1);
        EXPECT_NEAR(m_pMovement->GetYaw(), Case.m_fYaw, 0.01f) << Case.m_fSensitivity << " " << Case.m_bInvertX;
    }
    // The options are shared by the whole process, so the values are put back for the tests that
    // run later.
    ASSERT_TRUE(Mouse.m_SensitivityX.Set(eECfgLayer_Options, 0.5f));
    ASSERT_TRUE(Mouse.m_InvertX.Set(eECfgLayer_Options, TSFalse));

    // Up and down: either switch inverts; the action event carries the sign.
    struct SVertical
    {
        // The inversion switch of the game options and that of the mouse options. With both on the
        // result is still inverted: they do not cancel each other out.
        TSBool m_bGame, m_bMouse;
        TSF32  m_fTurnDown;
    } const arrVertical[] = {
        {TSFalse, TSFalse, 10.0f}, {TSTrue, TSFalse, -10.0f}, {TSFalse, TSTrue, -10.0f}, {TSTrue, TSTrue, -10.0f}};
    for (SVertical const & Case : arrVertical)
    {
        ASSERT_TRUE(gSGameOptions::GetInstance().m_InvertMouseY.Set(eECfgLayer_Options, Case.m_bGame));
        ASSERT_TRUE(Mouse.m_InvertY.Set(eECfgLayer_Options, Case.m_bMouse));
        m_pAdmin->AnalogInput(2, 10);
        // The event can be read right after the dispatch, so no movement step is needed here.
        m_pAdmin->PreProcess(0.02f);
        EXPECT_EQ(m_pAdmin->GetCurrentActionEvent().m_u32ActionKey, static_cast<TSU32>(gEActionKey_TurnUp));
        // Axis 2 gives a turn-up action, so 10 units downwards arrive as -10 when nothing is
        // inverted and as +10 when one of the switches is on.
        EXPECT_FLOAT_EQ(m_pAdmin->GetCurrentActionEvent().m_fValue, -Case.m_fTurnDown);
    }
    ASSERT_TRUE(gSGameOptions::GetInstance().m_InvertMouseY.Set(eECfgLayer_Options, TSFalse));
    ASSERT_TRUE(Mouse.m_InvertY.Set(eECfgLayer_Options, TSFalse));
}

// The importer makes the component by its class name; its five properties
// are reached by name through the property system.
TEST(CharacterMovement, IsMadeByItsClassNameAndItsPropertiesAreReachedByName)
{
    // The object is made from the name alone, as a loader would do it. The dynamic_cast gives null
    // if the name is unknown or belongs to another class.
    auto * pMovement =
        dynamic_cast<gCCharacterMovement_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCCharacterMovement_PS"));
    ASSERT_NE(pMovement, nullptr);
    EXPECT_EQ(static_cast<TSI32>(pMovement->GetPropertySetType()), 21);
    // The default values are checked after this call, with the properties initialized.
    pMovement->PostInitializeProperties();
    EXPECT_FLOAT_EQ(pMovement->GetForwardSpeedMax(), 400.0f);
    EXPECT_FLOAT_EQ(pMovement->GetStepHeight(), 50.0f);
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcType;
        char const * m_pcSet;
    } const arrCases[] = {
        {"ForwardSpeedMax", "float", "250"},      {"StepHeight", "float", "30"},
        {"ForceGroundAlignment", "bool", "true"}, {"DisableRotation", "bool", "true"},
        {"DisableTranslation", "bool", "true"},
    };
    for (SCase const & Case : arrCases)
    {
        // The template belongs to the class and not to an object, which is why the object to
        // change is passed to SetValueFromText. The type name has to match for the text to be read
        // in the right way.
        bCPropertyTypeBase const * pProperty =
            gCCharacterMovement_PS::GetThisType().FindPropertyTemplate(bCString(Case.m_pcName));
        ASSERT_NE(pProperty, nullptr) << Case.m_pcName;
        EXPECT_EQ(pProperty->GetValueTypeName(), bCString(Case.m_pcType)) << Case.m_pcName;
        EXPECT_TRUE(pProperty->SetValueFromText(pMovement, bCString(Case.m_pcSet))) << Case.m_pcName;
    }
    // 250 and 30 differ from the defaults of 400 and 50 checked above, so the getters prove that
    // the text reached the fields.
    EXPECT_FLOAT_EQ(pMovement->GetForwardSpeedMax(), 250.0f);
    EXPECT_FLOAT_EQ(pMovement->GetStepHeight(), 30.0f);
    EXPECT_TRUE(pMovement->GetDisableRotation());
    EXPECT_TRUE(pMovement->GetDisableTranslation());
    // No entity took this component, so the test gives up the reference it got from making it.
    pMovement->ReleaseReference();
}
