#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/script/ts_scriptprocessingunit.h"

// The callbacks a routine state installs so that a busy character still
// notices what goes on round it: a gate guard the player at its gate, the
// characters round the player the player, a character at its routine
// whoever it should react to, a sleeping animal a player who comes too
// close.

namespace
{
    TSBool OnGateGuard(gCScriptProcessingUnit * a_pUnit)
    {
        gSAIReaction::GetCurrent().TryStart(AIUnitSelf(a_pUnit), Entity::GetPlayer(), g_ScriptOf("AssessPlayerAtGate"));
        return TSTrue;
    }

    TSBool OnPlayer(gCScriptProcessingUnit * a_pUnit)
    {
        gSAIReaction::GetCurrent().BroadcastToNPCs(AIUnitSelf(a_pUnit), g_ScriptOf("AssessPlayer"));
        return TSTrue;
    }

    TSBool OnRoutine(gCScriptProcessingUnit * a_pUnit)
    {
        gSAIReaction::GetCurrent().TryStartAmongNPCs(AIUnitSelf(a_pUnit), g_ScriptOf("AssessActive"));
        return TSTrue;
    }

    TSBool OnSleep(gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    TSBool OnAnimalSleep(gCScriptProcessingUnit * a_pUnit)
    {
        gSAIReaction::GetCurrent().TryStart(AIUnitSelf(a_pUnit), Entity::GetPlayer(),
                                            bCString("AssessPlayerOnAnimalSleep"));
        return TSTrue;
    }

    gCScriptAICallbackRegistration const s_RegOnGateGuard("OnGateGuard", &OnGateGuard, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnPlayer("OnPlayer", &OnPlayer, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnRoutine("OnRoutine", &OnRoutine, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnSleep("OnSleep", &OnSleep, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAnimalSleep("OnAnimalSleep", &OnAnimalSleep, __FILE__);
} // namespace
