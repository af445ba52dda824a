/*
 * Plays the two ways the water takes the player, and the way back to land in which both end. Each
 * sequence is a stepped state that waits on animations or timers, while a local callback reads the
 * state time and adds the splashes. With the tideworm two states run side by side: the worm's
 * state leads and writes a stage number into the player's routine, and the player's state waits
 * for that number. What must outlast a single call, such as the landing point and the worm's
 * victim, is kept in ScriptModuleState.
 */
#include <cstdint>
#include <vector>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/core/ts_timer.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player in deep water: he drowns in a short sequence of splashes and
// a fade to black; in flat water a tideworm rises, swallows him and dives.
// The return to land puts him at the nearest landing
// point (the harbour's when he was at the harbour), where he stands up in
// a small cut-scene.

namespace
{
    // Starts a water sequence only if it is not already the current task. Without this test a
    // second call during the sequence would put it back to its beginning. The result is false when
    // nothing was started.
    bool WaterRoutineStart(Entity const & a_Self, char const * a_pcState)
    {
        if (bCString(PSRoutine(a_Self).PropertyCurrentTask) == bCString(a_pcState))
            return false;
        StartAIState(a_Self, None, gEAIMode_None, bCString(a_pcState));
        return true;
    }

    // A water effect of the last water contact at the player, on the
    // water surface.
    void WaterSplash(Entity const & a_Player, char const * a_pcKind, char const * a_pcSize)
    {
        // The kind of water decides the effect, so its name is asked of the water last touched. An
        // empty name means there is nothing to show for this kind and size.
        Entity const   Water   = PSNavigation(a_Player).GetLastWaterContact();
        bCString const strName = Water.GetWaterEffect(bCString(a_pcKind), bCString(a_pcSize));
        if (strName.IsEmpty())
            return;
        // Works on a copy of the pose, so the player himself is not moved. Only the height
        // changes: a player at (120, -85, 40) gets his splash at (120, 0, 40), with his own
        // rotation.
        bCMatrix matPose = a_Player.GetPose();
        bCVector vecAt   = matPose.GetTranslation();
        vecAt.AccessY()  = 0.0f;
        matPose.ModifyTranslation(vecAt);
        EffectSystem::StartEffect(strName, matPose);
    }

    // Switches three things together: turning, moving, and control of the body by the AI. Each
    // call with true needs a later one with false; here the last step of the two water sequences
    // makes it, just before the player goes to PS_ReturnToLand.
    void HoldStill(Entity const & a_Self, bool a_bStill)
    {
        PSCharacterMovement Movement(a_Self);
        Movement.DisableRotation(a_bStill);
        Movement.DisableTranslation(a_bStill);
        PSRigidBody(a_Self).EnableControlByAI(a_bStill);
    }

    std::intptr_t Rtn_DeepWater_Player(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        WaterRoutineStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, "PS_DeepWater");
        return 1;
    }

    // The drowning itself. The first step prepares the player and waits in the animation,
    // OnDeepWater runs the timed part meanwhile, and the second step tidies up and hands over to
    // the return to land.
    TSBool PS_DeepWater(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSInventory(Self).HoldStacks(-1, -1);
            ScriptModuleState::Get().m_uWaterFrame = eCTimer::GetInstance().GetMasterFrameCounter();
            HoldStill(Self, true);
            static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
            Entity::SetCameraTarget(Self, None, false, s_vecOffset, false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_free"), false);
            PSRoutine Routine(Self);
            // Time and position go back to zero before the callback is named, because it reads
            // both. A time of 6 left over would end the drowning on the first call, and a position
            // of 1003 would suppress all the splashes.
            Routine.SetStateTime(0.0f);
            Routine.PropertyStatePosition = 0;
            Routine.AISetLocalCallback(bCString("OnDeepWater"));
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("Drowning"), g_strPhase_Begin, 0, false, 0, 0),
                          false, 1.0f, false, false, -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine Routine(Self);
            // The callback goes first, so that OnDeepWater cannot add a splash or another stop
            // while the state is being cleared away.
            Routine.AISetLocalCallback(bCString("NULL"));
            Self.StopPlayAni();
            PSAnimation(Self).StopAni(1, 0.0f);
            Routine.AIFullStop();
            // The player must be free again before the next state, which places him and sets a new
            // goal pose for his movement.
            HoldStill(Self, false);
            Routine.AISetState(bCString("PS_ReturnToLand"));
        }
        return TSTrue;
    }

    // Three medium splashes (before 2 s, before 4 s, after), one big one
    // with the fade to black from 3 s, the end at 5.5 s. The state
    // position counts the medium splashes; the big one adds 1000, so that
    // it comes once and the third medium splash still follows it.
    constexpr TSI32 g_iWaterBigSplash = 1000;

    // Works out from time and position what is due. Position 0 gives a splash and becomes 1; at 2
    // s it becomes 2; at 3 s the big splash makes it 1002; at 4 s the medium count 2 is below 3,
    // so it ends at 1003.
    TSBool OnDeepWater(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        PSRoutine    Routine(Self);
        float const  fTime     = Routine.GetStateTime();
        TSI32 const  iPosition = Routine.PropertyStatePosition;
        bool const   bBig      = iPosition >= g_iWaterBigSplash;
        // Takes the 1000 off again, so the tests below see the plain count of medium splashes
        // whether or not the big one has come.
        TSI32        iMedium   = bBig ? iPosition - g_iWaterBigSplash : iPosition;
        if ((fTime < 2.0f && iMedium <= 0) || (fTime >= 2.0f && fTime < 4.0f && iMedium < 2) ||
            (fTime >= 4.0f && iMedium < 3))
        {
            // One splash at most in a call. If calls come late, for example at 4.5 s with a count
            // of 1, the missing ones follow on the next calls one at a time.
            WaterSplash(Self, "enter", "medium");
            ++iMedium;
        }
        bool bBigNow = bBig;
        if (fTime >= 3.0f)
        {
            // Tests the flag as it was read at the start, so the fade is started once, on the
            // first call at 3 s or later.
            if (!bBig)
            {
                WaterSplash(Self, "enter", "big");
                EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 2.0f, 2.0f);
                bBigNow = true;
            }
            // Cuts short the wait in PS_DeepWater, whose second step then takes over; the length
            // of the drowning is set here and not by the animation.
            if (fTime >= 5.5f)
                Routine.AIFullStop();
        }
        // Puts both parts back into one number: 2 medium splashes and the big one are stored as
        // 1002.
        Routine.PropertyStatePosition = iMedium + (bBigNow ? g_iWaterBigSplash : 0);
        return TSTrue;
    }

    // The nearest landing point of the kind (a strictly nearer one wins,
    // so the first of equal ones stays); None when there is none.
    Entity NearestLandingPoint(Entity const & a_Player)
    {
        // The player's own property picks the kind of landing point, so a beach that lies nearer
        // is not considered for a player marked with "Harbour".
        bCString const strName(a_Player.HasPropertyName(bCString("Harbour")) ? "SP_EnterHarbour" : "SP_EnterBeach");
        Entity         Nearest;
        float          fNearest = 0.0f;
        for (Entity const & Candidate : Entity::GetEntities())
        {
            if (Candidate.GetName() != strName)
                continue;
            float const fDistance = a_Player.GetDistanceTo(Candidate);
            // The first match is taken without a comparison, since the starting distance of 0
            // would otherwise beat every candidate. Distances of 900, 400 and 650 leave the one at
            // 400.
            if (!Nearest.GetInstance() || fDistance < fNearest)
            {
                Nearest  = Candidate;
                fNearest = fDistance;
            }
        }
        return Nearest;
    }

    // Brings the player ashore while the screen is still black, then plays his waking as a
    // cut-scene in steps and at last gives control back. Locals are made anew on each call, so the
    // landing point chosen in the first step is read from State in the fifth.
    TSBool PS_ReturnToLand(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity                Self = AIUnitSelf(a_pUnit);
        gCScriptSteps         Steps(a_Stack);
        PSCharacterMovement   Movement(Self);
        ScriptModuleState &   State = ScriptModuleState::Get();
        static bCVector const s_vecZero(0.0f);
        if (Steps.Run(0))
        {
            Entity const Landing = NearestLandingPoint(Self);
            State.m_LandingPoint = Landing;
            // With no landing point in the world he goes to his last position on the navigation.
            // Only the translation is replaced, so he keeps the direction he had.
            if (!Landing.GetInstance())
            {
                bCMatrix matPose = Self.GetPose();
                matPose.ModifyTranslation(PSNavigation(Self).GetLastNavigationPosition());
                Self.MoveTo(matPose);
                Self.SetPose(matPose);
            }
            else
                Self.Teleport(Landing);
            // His movement still has a goal from before the move; setting it to the new pose keeps
            // him from being drawn towards the old one.
            Movement.SetGoalPose(Self.GetPose());
            Self.SetAlignmentTarget(None);
            // Held only until the next step, which allows turning again once the animations have
            // been reset.
            Movement.DisableRotation(true);
            if (!g_AIWait(a_pUnit, Self, 500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity::SetCameraTarget(Self, Self, false, s_vecZero, false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_CS_ReturnToBeach_01"), true);
            // Everything left from the water is stopped on each of these layers before the lying
            // loop starts, so that no remnant of the drowning or the tideworm mixes into it.
            Self.StopPlayAni();
            PSAnimation Animation(Self);
            for (int const iLayer : {1, 2, 3, 4, 255})
                Animation.StopAni(iLayer, 0.0f);
            PSRoutine(Self).AIFullStop();
            Self.StartPlayAni(Self.GetAni(bCString("GameStart"), bCString("Loop"), 0, false, 0, 0), -1, false, 1.0f,
                              false, 0);
            Movement.DisableRotation(false);
            // Stays on while he lies and looks up, and is taken back when the step with "StandUp"
            // begins.
            Movement.SetForceGroundAlignment(true);
            if (!g_AIWait(a_pUnit, Self, 500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The black screen was started by the water sequence. It is lifted only now, with
            // place, camera and pose already settled, so the move ashore is not seen.
            EffectSystem::StopImageEffect();
            if (!g_AIWait(a_pUnit, Self, 2500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // From here the cut-scene runs by its animations: each step waits until its own has ended
        // before the next camera is set.
        if (Steps.Run(3))
        {
            Self.SetCurrentCameraByName(bCString("cam_CS_ReturnToBeach_02"), false);
            PlayerSaySVMLine(bCString("GamestartSigh"));
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("GameStart"), bCString("LookUp"), 0, false, 0, 0),
                          false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            Movement.SetForceGroundAlignment(false);
            // The landing point, when it is still there, is looked at last.
            Entity::SetCameraTarget(Self, State.m_LandingPoint, false, s_vecZero, false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_CS_ReturnToBeach_03"), false);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("GameStart"), bCString("StandUp"), 0, false, 0, 0),
                          false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            // The shared entry has done its work after the last camera and is emptied, so that no
            // later use finds the old point.
            State.m_LandingPoint = None;
            PSNpc(Self).SetCurrentTarget(None);
            PSRoutine Routine(Self);
            Routine.PropertyAmbientAction = static_cast<gEAmbientAction>(0);
            // Keys pressed during the cut-scene may have left requests behind; they are thrown
            // away so that he does not act on them as soon as he is free.
            gSPlayerActionBuffer::Clear(Self);
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            PSNavigation(Self).SetDCCEnabled(true);
            Self.EnableCollision(true);
            // The group depends on whether this entity is the player: 3 if it is, otherwise 4.
            // Collision itself is switched on just before.
            Self.SetCollisionGroup(Self.IsPlayer() ? 3 : 4);
            // The routine is named before the state is started, so PS_Normal begins with
            // Rtn_Player already in place as his routine.
            Routine.SetRoutine(bCString("Rtn_Player"));
            StartAIState(Self, None, gEAIMode_Routine, bCString("PS_Normal"));
        }
        return TSTrue;
    }

    // --- the tideworm in flat water ---
    std::intptr_t Rtn_FlatWater_Player(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        Achievement::OnHandleDeadByTideworm();
        // Sets only the player's half going. The tideworm's half has a routine of its own, and
        // ZS_FlatWater later puts the player into this same state again with a stage.
        WaterRoutineStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, "PS_FlatWater");
        return 1;
    }

    // Starts the leading half, on the tideworm itself.
    std::intptr_t Rtn_FlatWater_Tideworm(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        WaterRoutineStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, "ZS_FlatWater");
        return 1;
    }

    // The tideworm's pose with its x and z axes turned round: the player
    // faces it.
    bCMatrix FacingTideworm(Entity const & a_Tideworm)
    {
        // Turning two axes round is a half turn about y: x (1, 0, 0) becomes (-1, 0, 0) and z (0,
        // 0, 1) becomes (0, 0, -1). Changing the sign of only one would mirror the pose. The
        // translation stays the worm's, so a caller who wants another place must replace it.
        bCMatrix const matWorm = a_Tideworm.GetPose();
        bCMatrix       matPose = matWorm;
        matPose.AccessXAxis()  = -matWorm.GetXAxis();
        matPose.AccessZAxis()  = -matWorm.GetZAxis();
        return matPose;
    }

    // Puts the player on the tideworm's own position, turned to face it, so that the paired
    // animations of the two start from one spot.
    void FaceTideworm(Entity const & a_Tideworm, Entity const & a_Player)
    {
        bCMatrix const matPose = FacingTideworm(a_Tideworm);
        Entity         Player  = a_Player;
        Player.MoveTo(matPose);
        Player.SetPose(matPose);
    }

    // The target is followed from a point a_fHeight above it, and the camera is set on that same
    // entity. The sequence looks first at the worm and afterwards at the player.
    void TidewormCamera(Entity const & a_Target, float a_fHeight, char const * a_pcCamera)
    {
        Entity::SetCameraTarget(a_Target, a_Target, false, bCVector(0.0f, a_fHeight, 0.0f), false, None, -1.0f);
        Entity Camera = a_Target;
        Camera.SetCurrentCameraByName(bCString(a_pcCamera), false);
    }

    // Tells the player's half which stage has been reached. The stage is written after the state
    // is set, so it is the value PS_FlatWater finds when it next runs.
    void PlayerToFlatWater(Entity const & a_Player, TSI32 a_iPosition)
    {
        PSRoutine Routine(a_Player);
        Routine.AISetState(bCString("PS_FlatWater"));
        Routine.PropertyStatePosition = a_iPosition;
    }

    // The tideworm's half, which leads. It raises the player's stage from 0 to 1 to 2 as the worm
    // rises, swallows and dives, then fades the screen, sends the player ashore and gives the worm
    // over to its last state.
    TSBool ZS_FlatWater(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity              Self  = AIUnitSelf(a_pUnit);
        ScriptModuleState & State = ScriptModuleState::Get();
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity Player          = Entity::GetPlayer();
            // Kept outside the call, since the later steps and OnFlatWater both need the same
            // player. It has to be set before the callback is named below.
            State.m_TidewormPlayer = Player;
            Self.EnableRendering(true);
            State.m_uWaterFrame = eCTimer::GetInstance().GetMasterFrameCounter();
            PSInventory(Player).HoldStacks(-1, -1);
            PlayerToFlatWater(Player, 0);
            // The first animation of the player is started from here, which is why PS_FlatWater
            // has nothing to play at stage 0 and only waits.
            Player.StartPlayAni(Player.GetAni(bCString("Tideworm"), g_strPhase_Begin, 0, false, 0, 0), 1.0f, false);
            TidewormCamera(Self, 350.0f, "cam_tideworm_begin_new");
            PSRoutine Routine(Self);
            // This position is the worm's own and counts splashes for OnFlatWater. The player's
            // routine uses the same property for the stage, so the two numbers must not be mixed
            // up.
            Routine.SetStateTime(0.0f);
            Routine.PropertyStatePosition = 0;
            Routine.AISetLocalCallback(bCString("OnFlatWater"));
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("Tideworm"), g_strPhase_Begin, 0, false, 0, 0),
                          false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Fetched again on each call, because the variable of the first step is gone when the
        // state goes on after a wait.
        Entity const Player = State.m_TidewormPlayer;
        if (Steps.Run(1))
        {
            FaceTideworm(Self, Player);
            // From here the worm carries the player: his own actions and movement are stopped and
            // he is held until the last step lets him go.
            PSRoutine(Player).AIFullStop();
            PSCharacterMovement(Player).StopMovement();
            HoldStill(Player, true);
            PSNavigation const Navigation(Player);
            bCString const     strOnEnter = Navigation.GetOnEnterWaterScript();
            // If the player's navigation names a script for entering water, it is called by hand
            // at the swallowing, with the player and the water last touched. An empty name is
            // passed over.
            if (!strOnEnter.IsEmpty())
                eCScriptProxyScript(strOnEnter)
                    .CallScript(Player.GetInstance(), Navigation.GetLastWaterContact().GetInstance(), 0);
            WaterSplash(Player, "enter", "big");
            PlayerToFlatWater(Player, 1);
            TidewormCamera(Player, 200.0f, "cam_tideworm_loop_new");
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("Tideworm"), g_strPhase_Loop, 0, false, 0, 0),
                          false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Places the player once more, so that the diving animations of both begin from the
            // same pose again.
            FaceTideworm(Self, Player);
            WaterSplash(Player, "leave", "medium");
            PlayerToFlatWater(Player, 2);
            TidewormCamera(Player, 400.0f, "cam_tideworm_end_new");
            // PS_FlatWater plays the player's part at the same speed of 0.75; changing one without
            // the other would pull the two apart. The animation is not waited for, so the fade of
            // the next step can fall into the dive.
            Self.StartPlayAni(Self.GetAni(bCString("Tideworm"), g_strPhase_End, 0, false, 0, 0), 0.75f, false);
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The splashes end here, before the next step clears m_TidewormPlayer, which the
            // callback uses on each call.
            PSRoutine(Self).AISetLocalCallback(bCString("NULL"));
            EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 2.0f, 2.0f);
            // Leaves the fade time to close over the dive. The black picture stays for
            // PS_ReturnToLand, which stops it.
            if (!g_AIWait(a_pUnit, Self, 2500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // The player is stopped and released before his next state is named, as at the end of
            // the deep water. The worm gets the same treatment afterwards.
            Player.StopPlayAni();
            PSRoutine PlayerRoutine(Player);
            PlayerRoutine.AIFullStop();
            HoldStill(Player, false);
            PlayerRoutine.AISetState(bCString("PS_ReturnToLand"));
            Self.StopPlayAni();
            PSRoutine Routine(Self);
            Routine.AIFullStop();
            Routine.AISetState(bCString("ZS_FlatWater_Loop"));
            // Emptied last, when neither the steps nor the callback need the player any more.
            State.m_TidewormPlayer = None;
        }
        return TSTrue;
    }

    // Adds a medium splash in each stretch of two seconds and turns the player to the worm. The
    // count goes from 0 to 1 at once, then to 2, 3, 4 and 5 at 2, 4, 6 and 8 s; at 5 no test fits,
    // so it ends there.
    TSBool OnFlatWater(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Player = ScriptModuleState::Get().m_TidewormPlayer;
        PSRoutine    Routine(Self);
        float const  fTime     = Routine.GetStateTime();
        TSI32        iPosition = Routine.PropertyStatePosition;
        if ((fTime < 2.0f && iPosition <= 0) || (fTime >= 2.0f && fTime < 4.0f && iPosition <= 1) ||
            (fTime >= 4.0f && fTime < 6.0f && iPosition <= 2) || (fTime >= 6.0f && fTime < 8.0f && iPosition <= 3) ||
            (fTime >= 8.0f && iPosition <= 4))
        {
            WaterSplash(Player, "enter", "medium");
            ++iPosition;
            // Tested after the count has gone up, so the first splash leaves the player as he is.
            // From the second on he gets a goal pose that faces the worm.
            if (iPosition > 1)
            {
                Entity Held = Player;
                Held.SetAlignmentTarget(None);
                bCMatrix matGoal = FacingTideworm(Self);
                // The pose from FacingTideworm carries the worm's place; with his own position put
                // in, he only turns and is not sent to the worm.
                matGoal.ModifyTranslation(Player.GetPosition());
                PSCharacterMovement(Player).SetGoalPose(matGoal);
            }
        }
        Routine.PropertyStatePosition = iPosition;
        PSRoutine PlayerRoutine(Player);
        if (iPosition < 1 && PlayerRoutine.IsValid() &&
            bCString(PlayerRoutine.PropertyCurrentState) != bCString("PS_FlatWater"))
            PlayerRoutine.AISetState(bCString("PS_FlatWater"));
        return TSTrue;
    }

    // The player's part follows the tideworm's stages: the step waits (the
    // cursor stays) until the stage is reached.
    TSBool PS_FlatWater(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // Works whether it is resumed or begun afresh. Begun with stage 2, it passes the first
        // wait, skips the loop animation because the stage is not 1, passes the second wait and
        // plays the end.
        Entity        Self = AIUnitSelf(a_pUnit);
        PSRoutine     Routine(Self);
        gCScriptSteps Steps(a_Stack);
        // Reads the property each time it is asked, since the tideworm's state changes it from
        // outside.
        auto const    Stage = [&Routine]() { return static_cast<TSI32>(Routine.PropertyStatePosition); };
        if (Steps.Run(0) && Stage() < 1)
        {
            // Run has already moved the cursor on, so it is put back by hand; otherwise the next
            // call would go past the wait with the stage still at 0.
            a_Stack.Top().m_iStep = 0;
            return TSFalse;
        }
        if (Steps.Run(1) && Stage() == 1)
            Self.StartPlayAni(Self.GetAni(bCString("Tideworm"), g_strPhase_Loop, 0, false, 0, 0), 1.0f, false);
        if (Steps.Run(2) && Stage() < 2)
        {
            // The same wait for stage 2, going back to this step and not to the start, so the loop
            // animation is not started again.
            a_Stack.Top().m_iStep = 2;
            return TSFalse;
        }
        if (Steps.Run(3) && Stage() == 2)
            Self.StartPlayAni(Self.GetAni(bCString("Tideworm"), g_strPhase_End, 0, false, 0, 0), 0.75f, false);
        return TSTrue;
    }

    // Last state of the tideworm. The first pass removes it from the world and returns TSFalse; a
    // later pass would do nothing more.
    TSBool ZS_FlatWater_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Self.Kill();
            return TSFalse;
        }
        return TSTrue;
    }

    // Three kinds of registration are used, one for each function shape: routines, states with a
    // stack, and callbacks that take only the unit. The callback names must match those given to
    // AISetLocalCallback, and the state names those given to AISetState and WaterRoutineStart.
    gCScriptRegistration const s_RegRtn_DeepWater_Player("Rtn_DeepWater_Player", &Rtn_DeepWater_Player, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_DeepWater("PS_DeepWater", &PS_DeepWater, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnDeepWater("OnDeepWater", &OnDeepWater, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_ReturnToLand("PS_ReturnToLand", &PS_ReturnToLand, __FILE__);
    gCScriptRegistration const s_RegRtn_FlatWater_Player("Rtn_FlatWater_Player", &Rtn_FlatWater_Player, __FILE__);
    gCScriptRegistration const s_RegRtn_FlatWater_Tideworm("Rtn_FlatWater_Tideworm", &Rtn_FlatWater_Tideworm, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_FlatWater("ZS_FlatWater", &ZS_FlatWater, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnFlatWater("OnFlatWater", &OnFlatWater, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_FlatWater("PS_FlatWater", &PS_FlatWater, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_FlatWater_Loop("ZS_FlatWater_Loop", &ZS_FlatWater_Loop, __FILE__);
} // namespace
