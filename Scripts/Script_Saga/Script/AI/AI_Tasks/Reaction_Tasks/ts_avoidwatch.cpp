/*
 * Lets an NPC back off from a threat or nuisance, or look on at a fight, and supplies the test of
 * who is fighting. ZS_Avoid and ZS_Watch first work through delay, standing up and their own
 * preparation, then name a task callback and a state to go on with. Those states start the walks,
 * local callbacks end them at a distance, and the task callbacks decide when the whole reaction is
 * over. Task time, task position and the last distance to the target carry information between the
 * calls, so each must be set before the callback that reads it runs.
 */
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/movement/ts_movementtypes.h"
#include "game/npc/ts_walkmode.h"

// Keeping away from what an NPC will not fight (Avoid: it backs off below
// 400 until beyond 600, and warns once), and watching a fight (Watch: it
// keeps 500 to 700 away, stops at 600, cheers and waits for a fleeing
// fighter). The task callbacks but the wait for a fleeing fighter first let
// the NPC find a stronger reaction (AssessActive).

namespace
{
    // Whether the entity is fighting now: the player while some NPC
    // attacks him; anyone else while attacking a target that is still in
    // the fight.
    std::intptr_t IsFighter(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // Wraps the raw script arguments; only self is examined, and the result is 1 or 0.
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // The player is judged by whether an attacker can be found for him, not by an AI mode of
        // his own.
        if (Call.Self.IsPlayer())
            return FindNearestAttacker(Call.Self) != None ? 1 : 0;
        if (AIModeOf(Call.Self) != gEAIMode_Attack)
            return 0;
        Entity const Target = AITargetOf(Call.Self);
        if (Target == None)
            return 0;
        // An attacker whose target is down, dead, or in mode None or Sender no longer counts as
        // fighting. Every other mode of the target does, even if the target does not strike back.
        switch (AIModeOf(Target))
        {
        case gEAIMode_None:
        case gEAIMode_Sender:
        case gEAIMode_Down:
        case gEAIMode_Dead:
            return 0;
        default:
            return 1;
        }
    }

    gCScriptByName const s_WatchGetElapsedFollowTime("GetElapsedFollowTime");
    gCScriptByName const s_WatchCheerFight("CheerFight");

    // Ends the avoidance of a threat once it is far off or has long enough been without a
    // dangerous weapon.
    TSBool OnAvoidDamage(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        PSRoutine Routine(Self);
        // A dangerous weapon sets the clock back on every call, so the 5 seconds run from the
        // moment it is no longer there. If it goes away 20 seconds in, the NPC resumes shortly
        // after 25.
        if (g_AIHasDangerousWeapon(Target, None) == 1)
            Routine.SetTaskTime(0.0f);
        // Distance counts only against a target in melee mode, and then even with the weapon still
        // out. A target in another combat mode is avoided at any distance until the time has run
        // out.
        if ((PSCombatSystem(Target).GetCombatMode() == gECombatMode_Melee && Self.GetDistanceTo(Target) > 1000.0f) ||
            Routine.GetTaskTime() > 5.0f)
            AIResume(Self);
        return TSTrue;
    }

    // One warning, after 4 seconds; it counts whether or not the limiter
    // let it be heard.
    TSBool OnAvoidNuisance(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        PSRoutine Routine(Self);
        // The order decides: a target beyond 1000 is let go even if it is fighting, and a fighter
        // busy with someone else is watched, not warned. One that is fighting this NPC falls
        // through to the warning.
        if (Self.GetDistanceTo(Target) > 1000.0f)
        {
            AILetGo(Self, Target, gEReason_Nuisance);
        }
        else if (AIIs(g_AIIsFighter, Target) && AITargetOf(Target) != Self)
            StartAIReactionDefault(Self, Target, gEAIMode_Watch, gEReason_Fighter);
        else if (Routine.PropertyTaskPosition == 0 && Routine.GetTaskTime() > 4.0f)
        {
            bool const bHumanoid = g_AIIsHumanoid(Target, None) == 1;
            SaySVMLimitedByReasonSingle(Self, Target, bCString(bHumanoid ? "LeaveMeAloneNow" : "LeaveMeMonsterNow"), 5,
                                        3.0f);
            // Marks the warning as given. Without it the branch would be taken again on each later
            // call, as the task time stays above 4.
            Routine.PropertyTaskPosition = 1;
        }
        return TSTrue;
    }

    // Ends the retreat begun by ZS_Avoid_Stand. As that starts below 400 and this stops beyond
    // 600, the target must come 200 nearer before the NPC backs off again.
    TSBool OnAvoid_GoBack(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        if (Self.GetDistanceTo(AIUnitTarget(a_pUnit)) > 600.0f)
            AIStopGoto(Self);
        return TSTrue;
    }

    // Cheers while the fight is young (its follow time at most 3 seconds)
    // and nobody waits for a fleeing fighter; a fight over ends the watch.
    TSBool OnWatchFighter(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        // Tested before the cheer, so nobody cheers a fight that has ended; the watcher goes back
        // to what it did before.
        if (!AIIs(g_AIIsFighter, Target))
        {
            AIResume(Self);
            return TSTrue;
        }
        // Follow time and task position are read from the entity returned here, which for a player
        // is meant to be his attacker, while the cheer itself is called with the watched target.
        Entity const Fighter = GetPlayerAttackerOrSelf(Target);
        if (s_WatchGetElapsedFollowTime(Fighter, None) <= 3 && PSRoutine(Fighter).PropertyTaskPosition != 3)
            s_WatchCheerFight(Self, Target);
        return TSTrue;
    }

    TSBool OnWatch_Goto(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        PSRoutine    Routine(Self);
        // ZS_Watch_Loop sets the task time to 0 as the run starts, so this limits one run to 5
        // seconds. It is tested before the distance: at 5.2 seconds the watcher changes to waiting
        // even if it is only 550 away.
        if (Routine.GetTaskTime() > 5.0f)
        {
            Routine.AIFullStop();
            // Takes OnWatchFighter off before the change of state; ZS_Watch_WaitForFlee names
            // OnWatchWaitForFlee in its place.
            Routine.AISetTaskCallback(bCString());
            Routine.AISetState(bCString("ZS_Watch_WaitForFlee"));
        }
        else if (Self.GetDistanceTo(AIUnitTarget(a_pUnit)) <= 600.0f)
            AIStopGoto(Self);
        return TSTrue;
    }

    TSBool OnWatch_GoBack(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        // Stops at 600, the middle of the band from 500 to 700, so the fight can shift by about
        // 100 either way before the watcher moves again.
        if (Self.GetDistanceTo(AIUnitTarget(a_pUnit)) > 600.0f)
            AIStopGoto(Self);
        return TSTrue;
    }

    // The first look only stores the distance (it starts at 0).
    TSBool OnWatchWaitForFlee(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self      = AIUnitSelf(a_pUnit);
        float const  fDistance = Self.GetDistanceTo(AIUnitTarget(a_pUnit));
        PSNpc        Npc(Self);
        // Compares each look with the one before. Distances of 750 and then 800 are stored as a
        // fight moving away; 790 after that, or 800 again, returns to ZS_Watch. Beyond 1000 the
        // watcher gives up, even on the first look.
        if (fDistance > 1000.0f)
            AIResume(Self);
        else if (Npc.PropertyLastDistToTarget.Get() >= fDistance)
            PSRoutine(Self).AISetState(bCString("ZS_Watch"));
        else
            Npc.PropertyLastDistToTarget = fDistance;
        return TSTrue;
    }

    // The strings are what AIGoOn, AISetState and the callback setters refer to, so both sides
    // must be changed together.
    gCScriptRegistration const           s_RegIsFighter("IsFighter", &IsFighter, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAvoidDamage("OnAvoidDamage", &OnAvoidDamage, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAvoidNuisance("OnAvoidNuisance", &OnAvoidNuisance, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAvoid_GoBack("OnAvoid_GoBack", &OnAvoid_GoBack, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnWatchFighter("OnWatchFighter", &OnWatchFighter, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnWatch_Goto("OnWatch_Goto", &OnWatch_Goto, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnWatch_GoBack("OnWatch_GoBack", &OnWatch_GoBack, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnWatchWaitForFlee("OnWatchWaitForFlee", &OnWatchWaitForFlee, __FILE__);
    // --- states ----------------------------------------------------------------------------------------------

    gCScriptByName const s_WatchEndGoto("EndGoto");

    // Arena spectators' places.
    constexpr int g_iWatchSpectatorUseType = 41;

    // Prepares the avoidance in four steps, each finished before the next: delay, standing up,
    // turning and drawing, then the handover to the callback and ZS_Avoid_Stand.
    TSBool ZS_Avoid(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !ReactionDelay(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !ReactionStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Livestock and ambient creatures neither turn nor draw.
        if (Steps.Run(2) && !AIIs(g_AIIsLivestock, Self) && !AIIs(g_AIIsAmbientCreature, Self))
        {
            AIAlignTo(Self, Target);
            if (!ReactionSelectWeapon(a_Stack, a_pUnit, Self, Target))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Starts the clock for the 4 and 5 second limits in the callbacks, so the time spent
            // on the delay, standing up and drawing does not count towards them.
            PSRoutine(Self).SetTaskTime(0.0f);
            // Every reason other than Nuisance is handled by OnAvoidDamage.
            AIGoOn(Self, AIReasonOf(Self) == gEReason_Nuisance ? "OnAvoidNuisance" : "OnAvoidDamage", "ZS_Avoid_Stand");
        }
        return TSTrue;
    }

    // Backs away below 400 (OnAvoid_GoBack stops beyond 600).
    TSBool ZS_Avoid_Stand(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // At 400 or more the NPC simply stands. At 380 it walks backwards until it is past 600;
        // the local callback is named before the goto because nothing else here ends the retreat
        // at that distance.
        if (Steps.Run(0) && Self.GetDistanceTo(Target) < 400.0f)
        {
            PSRoutine(Self).AISetLocalCallback(bCString("OnAvoid_GoBack"));
            if (!ReactionGotoExt(a_Stack, a_pUnit, Self, Target, gEWalkMode_Walk, gEDirection_Backward))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool ZS_Watch(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !ReactionDelay(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !ReactionStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Watching includes a hold before the NPC turns to the fight, where ZS_Avoid selects a
        // weapon instead.
        if (Steps.Run(2) && !ReactionHold(a_Stack, a_pUnit, Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // For a player the reason is taken from his nearest attacker. An arena fighter attacks
            // with gEReason_Arena, passed on by OnArena, and that sends the watcher to the
            // spectator places.
            gEReason const enuFight = AIReasonOf(Target.IsPlayer() ? FindNearestAttacker(Target) : Target);
            AIAlignTo(Self, Target);
            AIGoOn(Self, "OnWatchFighter", enuFight == gEReason_Arena ? "ZS_Watch_Arena" : "ZS_Watch_Loop");
        }
        return TSTrue;
    }

    // Keeps 500 to 700 away from the fight.
    TSBool ZS_Watch_Loop(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            float const fDistance = Self.GetDistanceTo(Target);
            PSRoutine   Routine(Self);
            // At 750 the watcher runs up until it is within 600, at 450 it walks backwards until
            // beyond 600, and from 500 to 700 inclusive it stays where it is.
            if (fDistance > 700.0f)
            {
                // Needed for the 5 second limit in OnWatch_Goto; without it the time already spent
                // watching would end the run at once. Backing away has no such limit and leaves
                // the clock alone.
                Routine.SetTaskTime(0.0f);
                Routine.AISetLocalCallback(bCString("OnWatch_Goto"));
                if (!ReactionGotoExt(a_Stack, a_pUnit, Self, Target, gEWalkMode_Run, gEDirection_Forward))
                    return TSFalse;
            }
            else if (fDistance < 500.0f)
            {
                Routine.AISetLocalCallback(bCString("OnWatch_GoBack"));
                if (!ReactionGotoExt(a_Stack, a_pUnit, Self, Target, gEWalkMode_Walk, gEDirection_Backward))
                    return TSFalse;
            }
        }
        return TSTrue;
    }

    TSBool ZS_Watch_WaitForFlee(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Must be 0 before the first look. A value of 900 left from an earlier wait would make
            // a fighter now at 800 seem to be coming back, and the watcher would return to
            // ZS_Watch too soon.
            PSNpc(Self).PropertyLastDistToTarget = 0.0f;
            AIGoOn(Self, "OnWatchWaitForFlee", "ZS_Watch_WaitForFlee_Loop");
        }
        return TSTrue;
    }

    // The idle loops: the callbacks decide.
    TSBool ZS_Watch_Idle(CReactionStack &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // A free spectator place within 1000, sprinted to; without one the
    // watcher faces the fight where it stands.
    TSBool ZS_Watch_Arena(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity const Place = ScriptDestinationCollector(Self, true).Pick(g_iWatchSpectatorUseType, 1000.0f);
            if (Place == None)
            {
                AIAlignTo(Self, Target);
                PSRoutine(Self).AISetState(bCString("ZS_Watch_Arena_Loop"));
                // Leaves within step 0, as without a place there is no walk whose end the next
                // step would have to check.
                return TSTrue;
            }
            if (!ReactionGotoExt(a_Stack, a_pUnit, Self, Place, gEWalkMode_Sprint, gEDirection_Forward))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The watcher turns to the fight and starts its idle loop only if EndGoto returns
        // something other than 0; otherwise the state is left as it is.
        if (Steps.Run(1) && s_WatchEndGoto(Self, None) != 0)
        {
            AIAlignTo(Self, Target);
            PSRoutine(Self).AISetState(bCString("ZS_Watch_Arena_Loop"));
        }
        return TSTrue;
    }

    gCScriptAIStateRegistration const s_RegZS_Avoid("ZS_Avoid", &ZS_Avoid, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Avoid_Stand("ZS_Avoid_Stand", &ZS_Avoid_Stand, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Watch("ZS_Watch", &ZS_Watch, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Watch_Loop("ZS_Watch_Loop", &ZS_Watch_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Watch_Arena("ZS_Watch_Arena", &ZS_Watch_Arena, __FILE__);
    // Two names share one function, yet they stay apart as states: OnWatchFighter goes with the
    // arena loop, OnWatchWaitForFlee with the other.
    gCScriptAIStateRegistration const s_RegZS_Watch_Arena_Loop("ZS_Watch_Arena_Loop", &ZS_Watch_Idle, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Watch_WaitForFlee("ZS_Watch_WaitForFlee", &ZS_Watch_WaitForFlee,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Watch_WaitForFlee_Loop("ZS_Watch_WaitForFlee_Loop", &ZS_Watch_Idle,
                                                                     __FILE__);
} // namespace
