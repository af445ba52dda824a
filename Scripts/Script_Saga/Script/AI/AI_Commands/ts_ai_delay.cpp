/*
 * Holds an NPC back by its stored delay: step 0 waits for PropertyAIDelay, step 1 sets it to zero.
 */
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// The delay a reaction start gave the NPC (AIDelay, milliseconds), waited
// once and then spent.

namespace
{
    TSBool AI_Delay(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Delay>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_AIWait(a_pUnit, Self, PSRoutine(Self).PropertyAIDelay))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Cleared in a step of its own, after the wait, so the value stays readable while the wait
        // is running. The next call waits 0 unless a new delay has been set.
        if (Steps.Run(1))
            PSRoutine(Self).PropertyAIDelay = 0;
        return TSTrue;
    }

    gCScriptAIFunctionRegistration const s_Reg_AI_Delay("_AI_Delay", &AI_Delay, __FILE__);
} // namespace
