#include <new>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptproxyaifunction.h"

// The frame every use of an object runs through. An NPC's routine enters
// ZS_Interact, which begins the interaction with the routine's target; a
// begun interaction puts its user into ZS_Interact_PreInteract, which runs
// the interaction's pre-interaction (the walk, the pose) and passes on to
// ZS_Interact_Interact, which runs the interaction itself again each time
// it finishes, until something else changes the user's state.

namespace
{
    // Calls the AI function with a new record (self, target, parameter):
    // true when it finished within the call.
    TSBool ZSInteractCall(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                          gCScriptProxyAIFunction const & a_Function, Entity const & a_Self)
    {
        PSInteraction const Interaction(a_Self);
        auto *              pArgs = new (std::nothrow) gSAIScriptArgs(
                         a_Self.GetInstance(), Interaction.GetCurrentTarget().GetInstance(), Interaction.GetCurrentIntParam());
        if (!pArgs)
            return TSTrue;
        return a_pUnit->CallAIFunction(a_Function, a_Stack, a_pUnit, pArgs);
    }

    TSBool ZS_Interact(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (a_pUnit && Steps.Run(0))
        {
            // Not looked at: when the beginning fails the state starts
            // again on a later frame and tries once more.
            PSInteraction(AIUnitSelf(a_pUnit)).BeginInteraction(AIUnitTarget(a_pUnit));
        }
        return TSTrue;
    }

    TSBool ZS_Interact_PreInteract(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        if (!a_pUnit)
            return TSTrue;
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            if (Self == Entity::GetPlayer() && Self != None)
                Focus::SetFocusEntity(None);
            gCScriptProxyAIFunction const     Function = PSInteraction(Self).GetCurrentPreInteractScript();
            gScriptRunTimeSingleState const * pOwn     = &a_Stack.Top();
            if (Function.IsScriptValid())
            {
                if (!ZSInteractCall(a_Stack, a_pUnit, Function, Self))
                    return TSFalse;
                // A pre-interaction that gave up (the routine chose anew)
                // left a fresh element in place of this state's.
                if (a_Stack.GetCount() == 0 || &a_Stack.Top() != pOwn || a_Stack.Top().m_iStep == 0)
                    return TSTrue;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("ZS_Interact_Interact"));
        return TSTrue;
    }

    TSBool ZS_Interact_Interact(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        if (!a_pUnit)
            return TSTrue;
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            gCScriptProxyAIFunction const Function = PSInteraction(Self).GetCurrentInteractScript();
            if (!Function.IsScriptValid())
                PSRoutine(Self).AIContinueRoutine();
            else if (!ZSInteractCall(a_Stack, a_pUnit, Function, Self))
                return TSFalse;
        }
        return TSTrue;
    }

    gCScriptAIStateRegistration const s_RegZS_Interact("ZS_Interact", &ZS_Interact, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Interact_PreInteract("ZS_Interact_PreInteract", &ZS_Interact_PreInteract,
                                                                   __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Interact_Interact("ZS_Interact_Interact", &ZS_Interact_Interact,
                                                                __FILE__);
} // namespace
