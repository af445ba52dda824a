/*
 * Runs the use of an object as four sub-commands in a fixed order, each given a fresh argument
 * record built from the caller's. A TSFalse from one of them is passed up at once, so the next
 * does not start in that call. The items come after the state change because the first step may
 * empty the hands.
 */
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// Using an interactive object: empty hands when the animation state
// changes, the state taken up, the items of the use held, then the action.

namespace
{
    TSBool AI_InteractAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_HoldInventoryItems("_AI_HoldInventoryItems");
        static gCAICommand const s_AniStateAction("_AI_AniStateAction");
        static gCAICommand const s_HoldItems("_AI_HoldItems");
        static gCAICommand const s_Action("_AI_Action");

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_InteractAction>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        gCScriptSteps Steps(a_Stack);
        // Run(0) is asked first, so the state is compared only in this step. A character already
        // in the wanted state keeps what it holds.
        if (Steps.Run(0) &&
            static_cast<TSI32>(static_cast<gEAniState>(PSRoutine(Self).PropertyAniState)) != pArgs->AniState)
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // Two stacks of -1 ask for both hands to be emptied.
            if (pRecord)
                pRecord->Set(Self, -1, -1, false);
            if (!s_HoldInventoryItems(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // This also runs when the state already matches; only the emptying of the hands depends on
        // the difference.
        if (Steps.Run(1))
        {
            // The state's name from the game's table; a state read from data
            // outside it has no name.
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
            if (pRecord)
                pRecord->Set(Self, pArgs->Target, bCString(g_GetAniStateString(pArgs->AniState)), pArgs->AniState,
                             pArgs->AniState);
            if (!s_AniStateAction(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // If both items are the same, _AI_HoldItems provides two of them, one for each hand.
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldItems>();
            if (pRecord)
                pRecord->Set(Self, pArgs->LeftItem, pArgs->RightItem);
            if (!s_HoldItems(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Comes last, so the action begins with the state taken up and the items in hand.
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Action>();
            if (pRecord)
                pRecord->Set(Self, pArgs->Target, pArgs->Action, pArgs->Time);
            if (!s_Action(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    gCScriptAIFunctionRegistration const s_Reg_AI_InteractAction("_AI_InteractAction", &AI_InteractAction, __FILE__);
} // namespace
