/*
 * Runs the player while he levitates: a setup state prepares input, camera, movement mode, hands
 * and animation, and a loop state then watches for a reason to stop. The input script turns a
 * press of the secondary action into an entry in gSPlayerActionBuffer, which the loop reads on a
 * later run. The loop does not continue the routine itself; it calls StopLevitating and leaves the
 * rest to the end of the effect. Input script and states are linked by their registered names.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player floating under the levitation effect: "MoveUp" lifts him
// while he levitates; landing, the bounds, an anti-magic area or the
// player's cancel (secondary action, weapon mode) end the effect, whose end
// gives the routine back.

namespace
{
    // The first is compared with and set as the movement mode; the second fills both number
    // arguments of the "Levitate" animation record.
    constexpr int g_iLevitateMode     = 13;
    constexpr int g_iLevitateAniState = 29;

    // The order of the tests matters. A key refused by CanHandleInput returns 1, and stumbling
    // returns 0 before the secondary action is looked at, so he cannot cancel that way while he
    // stumbles. Keys not dealt with here go to OnPlayerGameKeyPressed.
    std::intptr_t OnLevitateHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_CanHandle("CanHandleInput");
        static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanHandle(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        if (PSCombatSystem(Call.Self).IsStumbling())
            return 0;
        gSAction const Event = Input::GetCurrentActionEvent();
        // While he levitates, 0 leaves the key to lift him; otherwise 1 takes it.
        if (Event.m_u32ActionKey == gEActionKey_MoveUp)
            return PSCharacterMovement(Call.Self).IsLevitating() ? 0 : 1;
        if (Event.m_u32ActionKey == gEActionKey_SecondaryAction)
        {
            // Only the press makes a request, yet other kinds of the event are taken too. Pressing
            // and letting go thus gives one Secondary action, and both events return 1.
            if (Event.m_u32Kind == gEActionKind_Pressed)
                gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_Secondary);
            return 1;
        }
        return s_KeyPressed(Call.Self, Call.Other, a_iArgument);
    }

    // Four steps in fixed order. Each of the three commands can end the call with TSFalse, so the
    // loop state is set only after the hold and animation commands have succeeded.
    TSBool PS_Levitate(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_StandUp("_AI_StandUp");
        static gCAICommand const    s_Hold("_AI_HoldInventoryItems");
        static gCAICommand const    s_AniState("_AI_AniStateAction");
        static gCScriptByName const s_Destination("SetCurrentDestinationPoint");
        Entity                      Self = AIUnitSelf(a_pUnit);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            Input::SetActionKeyScript(bCString("OnLevitateHandleInput"));
            Panelkit::SetPageMode(4, false);
            Entity::SetCameraTarget(Self, Self, true, bCVector(0.0f), false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_normal"), false);
            Focus::SetFocusMode(bCString("none"));
            Focus::SetFocusEntity(None);
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            PSCharacterMovement Movement(Self);
            // If the mode is already set, both the change and the stand-up command are skipped and
            // the step simply finishes.
            if (Movement.GetMovementMode() != g_iLevitateMode)
            {
                Movement.SetMovementMode(g_iLevitateMode);
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_StandUp>();
                if (pRecord)
                    pRecord->Set(Self);
                if (!s_StandUp(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // Both stack arguments are -1, with no exception for a torch as in PS_Inventory.
            if (pRecord)
                pRecord->Set(Self, -1, -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
            if (pRecord)
                pRecord->Set(Self, None, bCString("Levitate"), g_iLevitateAniState, g_iLevitateAniState);
            if (!s_AniState(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            s_Destination(Self, None, 0);
            // From here on PS_Levitate_Loop decides when the levitation ends.
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnPlayer"));
            Routine.AISetState(bCString("PS_Levitate_Loop"));
        }
        return TSTrue;
    }

    // Collects the reasons to stop in bStop, so StopLevitating is called at most once per run even
    // if several apply, such as a cancel inside an anti-magic area.
    TSBool PS_Levitate_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Stop("StopLevitating");
        Entity const                Self    = AIUnitSelf(a_pUnit);
        TSI32 const                 iAction = gSPlayerActionBuffer::GetAction(Self);
        // The entry is removed whatever it was, so an action that does not cancel is dropped and
        // cannot hold up a later one.
        gSPlayerActionBuffer::RemoveFirst(Self);
        bool bStop = false;
        if (iAction == gEPlayerAction_Secondary || iAction == gEPlayerAction_WeaponMode)
        {
            // Reached only when the player cancels; landing, the bounds or an anti-magic area do
            // not stop this tutorial event here.
            Tutorial::StopEvent(bCString("levitateend"), true);
            bStop = true;
        }
        PSCharacterMovement const Movement(Self);
        // One of the three is enough. No longer levitating counts as well, so the stop script also
        // runs after a landing.
        if (!Movement.IsLevitating() || Movement.HasReachedLevitationBounds() ||
            Self.IsInAreaWithProperty(bCString("Antimagic")))
            bStop = true;
        if (bStop)
            s_Stop.CallWithoutOther(Self);
        return TSTrue;
    }

    // "OnLevitateHandleInput" and "PS_Levitate_Loop" must match the strings used in PS_Levitate,
    // which finds both by name.
    gCScriptRegistration const s_RegOnLevitateHandleInput("OnLevitateHandleInput", &OnLevitateHandleInput, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Levitate("PS_Levitate", &PS_Levitate, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Levitate_Loop("PS_Levitate_Loop", &PS_Levitate_Loop, __FILE__);
} // namespace
