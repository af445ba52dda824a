/*
 * Puts an NPC to bed and wakes it when its routine time comes. The PreInteract template walks
 * there by running PreInteract_NPC_Goto as a command, then switches to sleep and lies down, in
 * three steps on the state stack. Interact_NPC_Sleep then does the waiting; it measures by the
 * routine's state time, which it resets after each look that finds it too early.
 */
#include <new>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// NPCs asleep in beds and on the ground: the walk there, the AI mode Sleep,
// empty hands, lying down; then a look about once a minute of state time
// whether the species' waking hours have come.

namespace
{
    // The comparison is strict, so a look happens only once the state time has passed 60, not at
    // exactly 60.
    constexpr float g_fSleepCheckSeconds = 60.0f;

    // BED chooses only the action and the pose of the last step; walk, AI mode and hands are the
    // same for bed and ground.
    template <bool BED>
    TSBool PreInteractNpcSleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Goto("PreInteract_NPC_Goto");
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        static gCAICommand const s_AniState("_AI_AniStateAction");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        // The arguments are allocated without exceptions, so a failed allocation hands null to the
        // command instead of throwing.
        if (Steps.Run(0) &&
            !s_Goto(a_Stack, a_pUnit,
                    new (std::nothrow) gSAIScriptArgs(Args.Self.GetInstance(), Args.Other.GetInstance(), 0)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Mode and callback change only after the walk. PreInteract_NPC_Goto sets the callback
            // to OnRoutine on its way, so OnSleep has to be set after it to stay in force.
            ChangeAIMode(Args.Self, gEAIMode_Sleep);
            PSRoutine(Args.Self).AISetTaskCallback(bCString("OnSleep"));
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // Both stack indices are -1, which leaves the hands empty for lying down.
            if (pRecord)
                pRecord->Set(Args.Self, -1, -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Action and pose must come from the same side of BED, and the pose is passed twice.
            TSI32 const iState  = BED ? gEAniState_SleepBed : gEAniState_SleepGround;
            auto *      pRecord = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
            if (pRecord)
                pRecord->Set(Args.Self, Args.Other, BED ? g_strAction_SleepBed : g_strAction_SleepGround, iState,
                             iState);
            if (!s_AniState(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool Interact_NPC_Sleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        static gCScriptByName const s_RoutineTime("GetRoutineTime");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Args.Self);
            // Example: at a state time of 61 GetRoutineTime is asked. If it answers 0, the time
            // goes back to 0 and the next look comes after another 60 seconds; any other answer
            // lets the routine continue. Without the reset, each later call would ask again.
            if (Routine.GetStateTime() > g_fSleepCheckSeconds)
            {
                if (s_RoutineTime(Args.Self, None, 0) != 0)
                    Routine.AIContinueRoutine();
                else
                    Routine.SetStateTime(0.0f);
            }
        }
        return TSTrue;
    }

    // Both names lead to the one template, and Interact_NPC_Sleep below has no variant, since
    // waking doesn't depend on where the NPC lies.
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC_SleepBed("PreInteract_NPC_SleepBed",
                                                                       &PreInteractNpcSleep<true>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC_SleepGround("PreInteract_NPC_SleepGround",
                                                                          &PreInteractNpcSleep<false>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Sleep("Interact_NPC_Sleep", &Interact_NPC_Sleep, __FILE__);
} // namespace
