/*
 * Carries a character up a ledge by playing the climb's phases one after another while the
 * movement moves it. AI_JumpUp reads the detected climb mode and passes the work to
 * AI_JumpUpStandard or AI_JumpUpHigh, which advance through numbered steps and return TSFalse
 * while a step is still pending. ClimbStart names AI_JumpUpExit as exit script before collision,
 * gravitation and rotation are switched off, and that script switches them on again. The phases
 * and the movement are tied together by the flags for the played begin and loop phases and by
 * polling for the jump and final targets.
 */
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Climbing up a ledge the movement detected, low (standard) or high, each
// phase stretched or played while the movement carries the character; the
// exit script of both puts collision, gravitation and rotation back however
// the climb is left, and lets a character left in the air fall.

namespace
{
    constexpr int g_iClimbModeStandardA = 1;
    constexpr int g_iClimbModeStandardB = 2;
    constexpr int g_iClimbModeHigh      = 3;
    constexpr int g_iClimbMovementMode  = 7;
    constexpr int g_iClimbWalk          = 3;
    constexpr int g_iClimbFall          = 15;
    constexpr int g_iClimbRagDoll       = 16;

    bCString ClimbAni(Entity const & a_Self, bCString const & a_strAction, bCString const & a_strPhase, int a_iSide)
    {
        return a_Self.GetAni(a_strAction, 0, 0, a_strPhase, a_iSide, false, 0, 30, false);
    }

    void ClimbStart(Entity const & a_Self, gCScriptProcessingUnit * a_pUnit)
    {
        // Registered first, so that the script which undoes the changes is in place before
        // rotation, collision and gravitation are touched.
        if (a_pUnit)
            a_pUnit->AISetExitScript(bCString("AI_JumpUpExit"));
        PSRoutine(a_Self).SetAniState(gEAniState_Stand, gEAniState_Dummy0);
        PSCharacterMovement Movement(a_Self);
        Movement.DisableRotation(true);
        // The goal is moved to the character itself and the movement stopped, so that an earlier
        // walking goal does not compete with the climb.
        Movement.SetGoalToSelf();
        Movement.StopMovement();
    }

    void ClimbSetUp(Entity const & a_Self)
    {
        // EnableCollision is called on a non-const copy, since a_Self is const. AI_JumpUpExit is
        // the counterpart that turns collision on again.
        Entity Climber = a_Self;
        Climber.EnableCollision(false);
        PSCharacterMovement Movement(a_Self);
        Movement.EnableGravitation(false);
        Movement.SetMovementMode(g_iClimbMovementMode);
    }

    // A phase stretched over the climb's flight, or at its own speed when
    // the flight takes no time.
    bool ClimbPlayFlight(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strMotion)
    {
        float const fFlight = PSCharacterMovement(a_Self).GetLastCTRClimbFlightDuration();
        // A flight of 0.8 is passed as 0.8 with fitting on; a flight of 0 is passed as 1.0 with
        // fitting off, where the same argument is a plain speed.
        bool const  bFit    = fFlight > 0.0f;
        return g_AIPlay(a_pUnit, a_Self, None, a_strMotion, false, bFit ? fFlight : 1.0f, false, bFit);
    }

    TSBool AI_JumpUpStandard(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_JumpUpStandard>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const        Self = pArgs->Self;
        PSCharacterMovement Movement(Self);
        // Read anew on each call of the command and not kept from step 0. With mode 0 the
        // animations are skipped, but the wait for the final target and the grounding still run.
        bool const          bClimbs = Movement.GetLastCTRClimbMode() != 0;
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            ClimbStart(Self, a_pUnit);
            if (bClimbs)
            {
                ClimbSetUp(Self);
                if (!g_AIPlay(a_pUnit, Self, None, ClimbAni(Self, g_strAction_ClimbLow, g_strPhase_Begin, 1), false,
                              1.0f))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Installed only now, after the begin phase, so OnJumpUp can cut short the jump phase
            // but not the begin phase.
            if (a_pUnit)
                a_pUnit->AISetLocalCallback(bCString("OnJumpUp"));
            Movement.SetClimbBeginPlayed(true);
            if (bClimbs)
            {
                // Applied a second time, so that collision, gravitation and the climb mode are as
                // the flight needs them even if something changed them during the begin phase.
                ClimbSetUp(Self);
                if (!ClimbPlayFlight(a_pUnit, Self, ClimbAni(Self, g_strAction_ClimbLow, g_strPhase_Jump, 1)))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        // A poll: while the final target is not reached, the command is set back to step 2 and
        // gives up its turn. The animation ending first therefore does not end the climb.
        if (Steps.Run(2) && !Movement.HasReachedClimbFinalTarget())
        {
            g_AIRepeatFrom(a_Stack, 2);
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The final target is reached by now, so OnJumpUp's condition would hold and its full
            // stop could hit the short wait below. The callback is removed before that wait
            // starts.
            if (a_pUnit)
                a_pUnit->AISetLocalCallback(bCString("NULL"));
            Movement.PutToGround();
            if (!g_AIWait(a_pUnit, Self, 1))
                return TSFalse;
        }
        return TSTrue;
    }

    // The edge's side first; when its animation cannot be played (the
    // instruction finishes at once), the other side's.
    bool ClimbPlayHigh(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strPhase,
                       bool a_bFlight)
    {
        // The sides are numbered 1 and 2, so 3 - iSide gives the other one: 1 leads to the order
        // 1, 2 and 2 leads to 2, 1.
        int const iSide = PSCharacterMovement(a_Self).GetLastCTRClimbEdgeDetected() ? 1 : 2;
        for (int iTry : {iSide, 3 - iSide})
        {
            bCString const strMotion = ClimbAni(a_Self, g_strAction_ClimbHigh, a_strPhase, iTry);
            bool const     bAtOnce   = a_bFlight ? ClimbPlayFlight(a_pUnit, a_Self, strMotion)
                                                 : g_AIPlay(a_pUnit, a_Self, None, strMotion, false, 1.0f);
            // False means that a phase is now playing and the caller has to return TSFalse. True
            // is returned only when both sides finished at once, and the caller then goes on to
            // its next step without a pause.
            if (!bAtOnce)
                return false;
        }
        return true;
    }

    // The high climb goes through begin, jump, a wait for the jump target, loop, end and a wait
    // for the final target. Unlike the standard climb it installs no local callback, so reaching a
    // target does not cut a phase short; the targets are only looked at in steps 2 and 6.
    TSBool AI_JumpUpHigh(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_JumpUpHigh>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const        Self = pArgs->Self;
        PSCharacterMovement Movement(Self);
        bool const          bClimbs = Movement.GetLastCTRClimbMode() != 0;
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            ClimbStart(Self, a_pUnit);
            if (bClimbs)
            {
                ClimbSetUp(Self);
                // Cleared at the start, because step 4 sets it once the loop phase is over and a
                // value left from an earlier climb would report that too soon.
                Movement.SetClimbLoopPlayed(false);
                if (!ClimbPlayHigh(a_pUnit, Self, g_strPhase_Begin, false))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Movement.SetClimbBeginPlayed(true);
            // With no climb detected the command ends here, after the begin phase has been marked
            // as played, and does not wait for targets.
            if (!bClimbs)
                return TSTrue;
            if (!ClimbPlayHigh(a_pUnit, Self, g_strPhase_Jump, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Holds the character in step 2 until the jump target is reached, so the loop phase does
        // not start in mid-flight.
        if (Steps.Run(2) && !Movement.HasReachedClimbJumpTarget())
        {
            g_AIRepeatFrom(a_Stack, 2);
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3) && !ClimbPlayHigh(a_pUnit, Self, g_strPhase_Loop, false))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // Marked as played only after step 3 is over, followed by a wait before the end phase
            // begins.
            Movement.SetClimbLoopPlayed(true);
            if (!g_AIWait(a_pUnit, Self, 1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            // The running animation is stopped first, so that the end phase does not have to
            // follow on from the loop.
            PSAnimation(Self).StopAni(1, 0);
            if (!ClimbPlayHigh(a_pUnit, Self, g_strPhase_End, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The same poll as in step 2, but for the final target: the end phase may be over before
        // the character has arrived, and grounding it earlier would put it down beside its goal.
        if (Steps.Run(6) && !Movement.HasReachedClimbFinalTarget())
        {
            g_AIRepeatFrom(a_Stack, 6);
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(7))
        {
            Movement.PutToGround();
            if (!g_AIWait(a_pUnit, Self, 1))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool AI_JumpUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Standard("_AI_JumpUpStandard");
        static gCAICommand const s_High("_AI_JumpUpHigh");

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_JumpUp>(a_Stack);
        if (!pArgs)
            return TSTrue;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Modes 1 and 2 go to the standard climb and 3 to the high one. With another value,
            // such as 0, nothing is called and the command finishes at once.
            int const iMode = PSCharacterMovement(pArgs->Self).GetLastCTRClimbMode();
            if (iMode == g_iClimbModeStandardA || iMode == g_iClimbModeStandardB)
            {
                // Only Set is guarded against a null record; the command is called with the
                // pointer either way.
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_JumpUpStandard>();
                if (pRecord)
                    pRecord->Set(pArgs->Self, pArgs->Target);
                // A sub-command that is still pending makes this command pending too, so whoever
                // called AI_JumpUp waits for the whole climb.
                if (!s_Standard(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
            else if (iMode == g_iClimbModeHigh)
            {
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_JumpUpHigh>();
                if (pRecord)
                    pRecord->Set(pArgs->Self, pArgs->Target);
                if (!s_High(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        return TSTrue;
    }

    TSBool OnJumpUp(gCScriptProcessingUnit * a_pUnit)
    {
        if (!a_pUnit)
            return TSTrue;
        Entity const Self(a_pUnit->GetSelfEntity());
        // Ends the jump phase as soon as the character has arrived, even if its animation has time
        // left. Before that the callback changes nothing.
        if (PSCharacterMovement(Self).HasReachedClimbFinalTarget())
            PSRoutine(Self).AIFullStop();
        return TSTrue;
    }

    std::intptr_t AI_JumpUpExit(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        Entity              Self = Call.Self;
        PSCharacterMovement Movement(Self);
        // Collision, gravitation and rotation come back before the first return, so each way out
        // of this script restores them.
        Self.EnableCollision(true);
        Movement.EnableGravitation(true);
        Movement.DisableRotation(false);
        // A character that has become a ragdoll keeps that mode; setting walk or fall here would
        // take it out of it.
        if (Movement.GetMovementMode() == g_iClimbRagDoll)
            return 1;
        // The height above the floor decides. With a step height of 50 and the floor at 100, a
        // position at 250 is 150 up and falls (mode 15), while one at 130 is 30 up and walks (mode
        // 3).
        float const fHeight = Self.GetPosition().GetY() - Movement.GetFloorY();
        if (fHeight > Movement.GetStepHeight())
        {
            Movement.SetMovementMode(g_iClimbFall);
            return 1;
        }
        Movement.SetMovementMode(g_iClimbWalk);
        // As in ClimbStart, the goal is set to the character's own position, so that walk mode
        // does not set off for a goal from before the climb.
        Movement.SetGoalToSelf();
        Movement.StopMovement();
        return 1;
    }

    // These strings are the link between the parts: AI_JumpUp calls the two climbs by name, and
    // ClimbStart and step 1 of the standard climb name the exit script and the callback. Renaming
    // one means changing both places.
    gCScriptAIFunctionRegistration const s_Reg_AI_JumpUp("_AI_JumpUp", &AI_JumpUp, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_JumpUpStandard("_AI_JumpUpStandard", &AI_JumpUpStandard, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_JumpUpHigh("_AI_JumpUpHigh", &AI_JumpUpHigh, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnJumpUp("OnJumpUp", &OnJumpUp, __FILE__);
    gCScriptRegistration const           s_RegAI_JumpUpExit("AI_JumpUpExit", &AI_JumpUpExit, __FILE__);
} // namespace
