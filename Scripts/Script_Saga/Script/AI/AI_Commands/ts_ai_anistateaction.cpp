/*
 * Puts an NPC into the animation state given in the argument record and plays the transition to
 * it. Step 0 takes the interrupt lock, sets the ground bias, changes the state and plays; step 1
 * releases the lock once the play is over. If the NPC is in that state already, the bias is still
 * set but nothing is played.
 */
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// Taking up an animation state (standing, sitting, kneeling ...): the
// transition is played from the state the character had, on the object
// it uses; the NPC may not be interrupted meanwhile.

namespace
{
    TSBool AI_AniStateAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self   = pArgs->Self;
        Entity const  Target = pArgs->Target;
        PSRoutine     Routine(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Routine.PropertyLockAIInterrupt = true;
            PSInteraction const Interaction(Target);
            Entity              Walker = Self;
            // A target that asks for no ground bias, or has no interaction, clears whatever bias
            // was set before.
            Walker.SetGroundBias(Interaction.IsValid() && Interaction.GetGroundBias() ? Target : None);
            // Must be read before SetAniState replaces it, since the animation is looked up by the
            // state being left: from standing to sitting, GetAni is given standing. Running this
            // step a second time would find the states equal and play nothing.
            gEAniState const enuBefore = Routine.PropertyAniState;
            if (enuBefore != static_cast<gEAniState>(pArgs->AniState))
            {
                Routine.SetAniState(static_cast<gEAniState>(pArgs->AniState), gEAniState_Dummy0);
                bCString const strAni =
                    Self.GetAni(pArgs->Action, g_AILeftUseType(Self), 0, g_strPhase_Begin,
                                PSAnimation(Self).GetDirection(), false, 0, static_cast<int>(enuBefore), false);
                if (!g_AIPlay(a_pUnit, Self, Target, strAni, false, 1.0f))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            Routine.PropertyLockAIInterrupt = false;
        return TSTrue;
    }

    gCScriptAIFunctionRegistration const s_Reg_AI_AniStateAction("_AI_AniStateAction", &AI_AniStateAction, __FILE__);
} // namespace
