/*
 * Runs one AI command as three numbered steps, each of which may call another AI command with an
 * argument record made for that call. A sub-command that returns TSFalse makes this one return
 * TSFalse at once, while TSTrue tells the caller it may go on. The order of the steps matters: the
 * action is changed first, and the animation state read afterwards decides whether anything is
 * left to do.
 */
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// Standing up out of whatever the character does: its action ends, its
// hands are emptied when it does not fight, and it takes up standing (the
// player sneaking when he holds the sneak key and may sneak).

namespace
{
    TSBool AI_StandUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_ChangeAction("_AI_ChangeAction");
        static gCAICommand const    s_HoldInventoryItems("_AI_HoldInventoryItems");
        static gCAICommand const    s_AniStateAction("_AI_AniStateAction");
        static gCScriptByName const s_CanSneak("CanSneak");

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_StandUp>(a_Stack);
        // Without a record there is no entity to work on, so the command counts as done.
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_ChangeAction>();
            if (pRecord)
                pRecord->Set(Self, None, g_strAction_None, PSRoutine(Self).PropertyActionString);
            if (!s_ChangeAction(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Read after the action change. A character already in gEAniState_Stand ends here,
            // which also skips the emptying of the hands below.
            if (static_cast<gEAniState>(PSRoutine(Self).PropertyAniState) == gEAniState_Stand)
                return TSTrue;
            if (PSCombatSystem(Self).GetCombatMode() == 0)
            {
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
                if (pRecord)
                    pRecord->Set(Self, -1, -1, false);
                if (!s_HoldInventoryItems(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            constexpr gEActionKey enuSneakKey = gEActionKey_MoveDown;
            // The tests run left to right, so the key and CanSneak are asked for the player only.
            // With the key down and CanSneak returning 1, gEAniState_Sneak goes into both AniState
            // and AniStateParam; with another result it is gEAniState_Stand.
            bool const  bSneak  = Self.IsPlayer() && Input::IsKeyPressed(enuSneakKey) && s_CanSneak(Self, None) == 1;
            TSI32 const iState  = bSneak ? gEAniState_Sneak : gEAniState_Stand;
            auto *      pRecord = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
            if (pRecord)
                pRecord->Set(Self, None, g_strAction_Stand, iState, iState);
            if (!s_AniStateAction(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    // g_AIStandUp builds its command from this same string, so the two must change together.
    gCScriptAIFunctionRegistration const s_Reg_AI_StandUp("_AI_StandUp", &AI_StandUp, __FILE__);
} // namespace
