/*
 * Runs an NPC's action as three step-driven AI commands: AI_Action has AI_ChangeAction carry the
 * NPC from its current action to the requested one, then has AI_LoopAction play the new one until
 * its time is up. Returning TSFalse after a play or a nested command leaves a command unfinished,
 * to be entered again at the step kept on the run-time stack; the locals are rebuilt from the
 * argument record on each entry. What the three share lies in the routine: the action string, the
 * action target, the command time and the flag for the last ambient choice.
 */
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"

// Actions: ending one and beginning the next, and looping an action for a
// while with now and then an ambient variation. None, Ambient and
// BabeAmbient are neutral: changing from or to one plays nothing of it (an
// empty action, a routine's before its first, is none).
// While an open-container action ends or begins, the NPC may not be
// interrupted.

namespace
{
    bool ActionIsNeutral(bCString const & a_strAction)
    {
        return a_strAction.IsEmpty() || a_strAction == g_strAction_None || a_strAction == g_strAction_Ambient ||
               a_strAction == g_strAction_BabeAmbient;
    }

    Entity ActionInteraction(Entity const & a_Entity)
    {
        return PSInteraction(a_Entity).IsValid() ? a_Entity : None;
    }

    // The animation of an action in a phase, in the animation's current
    // direction.
    bCString ActionAni(Entity const & a_Self, bCString const & a_strAction, bCString const & a_strPhase)
    {
        constexpr int iAnyAniState = 30;
        return a_Self.GetAni(a_strAction, a_strPhase, PSAnimation(a_Self).GetDirection(), false, 0, iAnyAniState);
    }

    // Leaves the old action in steps 0 and 1, enters the new one in step 2 and releases the
    // interrupt lock in step 3. When both names are equal no animation plays and only the lock is
    // set and released. From None to another action the two leaving plays drop out and just the
    // begin phase of the new one is played.
    TSBool AI_ChangeAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_ChangeAction>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const   Self           = pArgs->Self;
        bCString const strNew         = pArgs->NewAction;
        // Taken from the record, not from the routine: step 0 sets the routine's action string to
        // None, so a later entry could no longer read the old action there.
        bCString const strOld         = pArgs->OldAction;
        bool const     bDifferent     = strNew != strOld;
        bool const     bEndsSomething = bDifferent && !ActionIsNeutral(strOld);
        PSRoutine      Routine(Self);
        gCScriptSteps  Steps(a_Stack);
        if (Steps.Run(0))
        {
            Routine.PropertyLockAIInterrupt = IsOpenContainerAction(strOld);
            if (bDifferent)
            {
                Entity const Target          = Routine.GetActionTarget();
                Routine.PropertyActionString = g_strAction_None;
                // The ground bias was set for the object being left, so it is dropped unless the
                // requested target is the same one.
                if (Target != pArgs->Target)
                {
                    Entity Walker = Self;
                    Walker.SetGroundBias(None);
                }
            }
            if (bEndsSomething && !g_AIPlay(a_pUnit, Self, ActionInteraction(Routine.GetActionTarget()),
                                            ActionAni(Self, strOld, g_strPhase_End), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Leaving takes two plays: the end phase in step 0, then the begin phase of the same
        // action with the fifth argument set to true.
        if (Steps.Run(1) && bEndsSomething &&
            !g_AIPlay(a_pUnit, Self, ActionInteraction(Routine.GetActionTarget()),
                      ActionAni(Self, strOld, g_strPhase_Begin), true, 1.0f))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Replaces the lock set for the old action, so going from an open container to an
            // ordinary action allows interruption from here on, while the new action begins.
            Routine.PropertyLockAIInterrupt = IsOpenContainerAction(strNew);
            if (bDifferent)
            {
                // The new action target is the navigation's current destination point, not the
                // record's Target, which serves only the comparison in step 0. The old target is
                // read before it is overwritten, because the ground bias is set only when the
                // target changes.
                Entity const Point  = PSNavigation(Self).GetCurrentDestinationPoint();
                Entity const Target = Routine.GetActionTarget();
                Routine.SetActionTarget(Point);
                Routine.PropertyActionString = strNew;
                if (!ActionIsNeutral(strNew))
                {
                    PSInteraction const Interaction(Point);
                    if (Target != Point && Interaction.IsValid() && Interaction.GetGroundBias())
                    {
                        Entity Walker = Self;
                        Walker.SetGroundBias(Point);
                    }
                    if (!g_AIPlay(a_pUnit, Self, ActionInteraction(Point), ActionAni(Self, strNew, g_strPhase_Begin),
                                  false, 1.0f))
                        return TSFalse;
                }
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            Routine.PropertyLockAIInterrupt = false;
        return TSTrue;
    }

    // Plays one loop or ambient animation per round and checks the time only after it, so a round
    // is played even for a Time of 0, and the last one may run past the requested time.
    TSBool AI_LoopAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_IsSitting("IsSitting");
        constexpr int               iAmbientChance = 20;

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_LoopAction>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        PSRoutine     Routine(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity const Target = ActionInteraction(Routine.GetActionTarget());
            bCString     strPhase;
            // One time in five after a loop, and never while sitting, an
            // ambient variation other than the last one.
            if (s_IsSitting(Self, None) != 0 || !Routine.GetLastAmbientWasLoop() ||
                Entity::GetRandomNumber(100) >= iAmbientChance)
            {
                // Setting this flag opens the chance of an ambient in the next round, and clearing
                // it below forces a loop after each ambient, so two ambients never follow each
                // other.
                Routine.SetLastAmbientWasLoop(true);
                strPhase = g_strPhase_Loop;
            }
            else
            {
                Routine.SetLastAmbientWasLoop(false);
                PSAnimation(Self).UseAmbientVariationExclusionForNextAnimation();
                strPhase = g_strPhase_Ambient;
            }
            if (!g_AIPlay(a_pUnit, Self, Target, ActionAni(Self, pArgs->Action, strPhase), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The command time was stored as a whole number, so its lost fraction counts as time
            // passed. Begun at state time 12.7 it is 12; at 15.2 the result is 3.2, which ends a
            // Time of 3 but sends a Time of 4 back to step 0 for another round.
            TSF32 const fPassed = static_cast<TSF32>(Routine.PropertyStateTime) -
                                  static_cast<TSF32>(static_cast<TSI32>(Routine.PropertyCommandTime));
            if (static_cast<TSF32>(pArgs->Time) > fPassed)
            {
                g_AIRepeatFrom(a_Stack, 0);
                return TSFalse;
            }
        }
        return TSTrue;
    }

    TSBool AI_Action(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_ChangeAction("_AI_ChangeAction");
        static gCAICommand const s_LoopAction("_AI_LoopAction");

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Action>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        PSRoutine     Routine(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_ChangeAction>();
            if (pRecord)
                pRecord->Set(Self, pArgs->Target, pArgs->Action, Routine.PropertyActionString);
            if (!s_ChangeAction(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Cleared so that the first round is a loop: the ambient branch needs the flag set.
            Routine.SetLastAmbientWasLoop(false);
            // Started only after the change is complete, so the transition animations do not use
            // up the loop's time.
            Routine.PropertyCommandTime = static_cast<TSI32>(static_cast<TSF32>(Routine.PropertyStateTime));
            auto * pRecord              = g_MakeAIArgs<gSArgsFor__AI_LoopAction>();
            if (pRecord)
                pRecord->Set(Self, pArgs->Action, pArgs->Time);
            if (!s_LoopAction(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    gCScriptAIFunctionRegistration const s_Reg_AI_Action("_AI_Action", &AI_Action, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_ChangeAction("_AI_ChangeAction", &AI_ChangeAction, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_LoopAction("_AI_LoopAction", &AI_LoopAction, __FILE__);
} // namespace
