/*
 * Runs the player's crossbow as a set of script states that hand over to each other by name.
 * PS_CrossBow takes the weapon and checks for bolts, then PS_CrossBow_Loop reads one request per
 * pass from the action buffer and picks the shot, the reload or the sniper state. Shot and sniper
 * state both lead to the reload, which returns to the loop or to the sniper state by the flag in
 * ScriptModuleState. While the reload and sniper moves run, local callbacks handle the buffer in
 * place of the loop.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's crossbow: a press of the primary key queues a shot, a
// press of the secondary key toggles the sniper mode (its own camera, the
// sniper move); the loop reloads when no bolt is loaded. A shot cannot be
// queued during the reload.

namespace
{
    // Each name serves both the gCScriptByName lookups and the registration below, so the two
    // cannot drift apart.
    constexpr char g_acCrossBowSniper[] = "CrossBowEnterSniperMode";
    constexpr char g_acCrossBowNormal[] = "CrossBowEnterNormalMode";

    bool CrossBowSniper()
    {
        return ScriptModuleState::Get().m_bCrossBowSniper;
    }

    std::intptr_t OnCrossBowHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iArgument)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return g_RangedHandleInput(Call.Self, Call.Other, a_iArgument, true);
    }

    // Runs on every loop pass that a stumble does not cut short, and from the reload callback, so
    // it has to bear being repeated while the mode is unchanged.
    std::intptr_t CrossBowEnterNormalMode(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        g_RangedCameraByName(Call.Self, "cam_ranged", true);
        g_RangedStand(Call.Self, 4);
        return 1;
    }

    // Leaves the sniper flag alone: calling it changes camera and stance, but not which state the
    // reload picks next.
    std::intptr_t CrossBowEnterSniperMode(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        g_RangedCameraByName(Call.Self, "cam_ranged_crossbow", true);
        g_RangedStand(Call.Self, 3);
        return 1;
    }

    // The crosshair is never faded.
    std::intptr_t OnCalcCrossBowCrossHairFade(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        auto * pFade = reinterpret_cast<TSF32 *>(a_iArgument);
        if (!pFade)
            return 0;
        *pFade = 1.0f;
        return 1;
    }

    // Entry state in two steps. Locals are rebuilt on every call, so progress is kept through
    // a_Stack: TSFalse from the first step leaves the state waiting, and a later call goes on to
    // the ammunition check.
    TSBool PS_CrossBow(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Panelkit::Open(1);
            Panelkit::RestoreUserPageMode();
            // A sniper mode left on from an earlier use must not carry over, else the loop would
            // go to PS_CrossBow_Sniper as soon as a bolt is loaded.
            ScriptModuleState::Get().m_bCrossBowSniper = false;
            Input::SetActionKeyScript(bCString("OnCrossBowHandleInput"));
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            bool bNormal = false;
            if (!g_RangedTakeWeapon(a_Stack, a_pUnit, Self, gEItemUseType_CrossBow, bNormal))
                return TSFalse;
            if (bNormal)
                return TSTrue;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The mode is tested first, so the bolt check is reached only in ranged mode. Either
            // failure goes back to normal, and from here the loop is entered only when both tests
            // pass.
            if (PSCombatSystem(Self).GetCombatMode() != gECombatMode_Ranged ||
                !g_RangedAssureAmmo(Self, gEItemUseType_Bolt, "It_Bolt", "NoBolt", "GO_NoBolt"))
            {
                g_RangedBackToNormal(Self);
                return TSTrue;
            }
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnPlayer"));
            Routine.AISetState(bCString("PS_CrossBow_Loop"));
        }
        return TSTrue;
    }

    // Skips the move when a bolt is already held, as can happen when the sniper move ends without
    // a shot; the state then only picks the next one.
    TSBool PS_CrossBow_Reload(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetLocalCallback(bCString("OnCrossBowReload"));
            Focus::SetFocusMode(bCString("ranged"));
            if (!g_RangedHolds(Self, gEItemUseType_Bolt))
            {
                if (!g_RangedSlotsFilled(Self))
                {
                    PlayerSaySVMLine(bCString("LastBolt"));
                    g_RangedBackToNormal(Self);
                    return TSTrue;
                }
                if (!g_RangedStartMove(a_Stack, a_pUnit, Self, 40))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        // The flag is read after the move, so a toggle made during the reload still decides
        // between the sniper state and the loop.
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString(CrossBowSniper() ? "PS_CrossBow_Sniper" : "PS_CrossBow_Loop"));
        return TSTrue;
    }

    // Keeps no steps: each call starts from the top and decides anew. The order of the tests is
    // the priority: shot, common requests, reload, sniper mode.
    TSBool PS_CrossBow_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Normal(g_acCrossBowNormal);
        Entity                      Self = AIUnitSelf(a_pUnit);
        // Returning before the buffer is read keeps a request made during a stumble for a later
        // pass.
        if (PSCombatSystem(Self).IsStumbling())
            return TSTrue;
        s_Normal.CallWithoutOther(Self);
        Focus::SetFocusMode(bCString("ranged"));
        UpdatePlayerMovementMode(Self, false, false);
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        // The request is taken out whatever it is, so one that no branch below handles is dropped
        // and not seen again on the next pass.
        gSPlayerActionBuffer::RemoveFirst(Self);
        PSRoutine Routine(Self);
        if (iAction == gEPlayerAction_Attack)
        {
            Routine.AIFullStop();
            Routine.AISetState(bCString("PS_CrossBow_Shoot"));
            return TSTrue;
        }
        // These requests stop the routine before g_RangedCommonRequest gets them. The range test
        // relies on the enum order: a value added between gEPlayerAction_WeaponMode and
        // gEPlayerAction_QuickUse0 would be included too.
        bool const bMoves = iAction == gEPlayerAction_JumpBack || iAction == gEPlayerAction_StrafeLeft ||
                            iAction == gEPlayerAction_StrafeRight || iAction == gEPlayerAction_Jump ||
                            iAction == gEPlayerAction_JumpUp ||
                            (iAction >= gEPlayerAction_WeaponMode && iAction <= gEPlayerAction_QuickUse0);
        if (bMoves)
            Routine.AIFullStop();
        if (g_RangedCommonRequest(Self, iAction))
            return TSTrue;
        // An empty crossbow is reloaded before the sniper flag counts. With the flag set and no
        // bolt held, the way is PS_CrossBow_Reload, move 40, then PS_CrossBow_Sniper; with a bolt
        // held it goes there directly.
        if (!g_RangedHolds(Self, gEItemUseType_Bolt))
            Routine.AISetState(bCString("PS_CrossBow_Reload"));
        else if (CrossBowSniper())
        {
            Routine.AIFullStop();
            Routine.AISetState(bCString("PS_CrossBow_Sniper"));
        }
        return TSTrue;
    }

    TSBool PS_CrossBow_Shoot(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_RangedStartMove(a_Stack, a_pUnit, Self, 1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_CrossBow_Reload"));
        return TSTrue;
    }

    // Holds the aim for the length of move 39, while OnCrossBowSniper watches the buffer. When the
    // move ends, the second step goes through the reload, which comes back here as long as the
    // sniper flag is set.
    TSBool PS_CrossBow_Sniper(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Sniper(g_acCrossBowSniper);
        Entity                      Self = AIUnitSelf(a_pUnit);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            if (PSCombatSystem(Self).IsStumbling())
                return TSTrue;
            s_Sniper.CallWithoutOther(Self);
            Focus::SetFocusMode(bCString("ranged_crossbow_aim"));
            UpdatePlayerFocusTarget(Self, false, false);
            PSRoutine(Self).AISetLocalCallback(bCString("OnCrossBowSniper"));
            if (!g_RangedStartMove(a_Stack, a_pUnit, Self, 39))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_CrossBow_Reload"));
        return TSTrue;
    }

    // Local callback of the reload state. It peeks at the buffer and removes only shots and the
    // weapon and quick-use requests; others, the sniper toggle included, stay for the loop to
    // read.
    TSBool OnCrossBowReload(gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Sniper(g_acCrossBowSniper);
        static gCScriptByName const s_Normal(g_acCrossBowNormal);
        Entity const                Self = AIUnitSelf(a_pUnit);
        UpdatePlayerFocusTarget(Self, false, false);
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        // A shot asked for during the reload is thrown away; left in the buffer, it would make the
        // loop fire as soon as the reload ended.
        if (iAction == gEPlayerAction_Attack)
            gSPlayerActionBuffer::RemoveFirst(Self);
        else if (iAction == gEPlayerAction_ToggleSniper)
            (CrossBowSniper() ? s_Sniper : s_Normal).CallWithoutOther(Self);
        else if (iAction >= gEPlayerAction_WeaponMode && iAction <= gEPlayerAction_QuickUse0)
        {
            PSRoutine(Self).AIFullStop();
            gSPlayerActionBuffer::RemoveFirst(Self);
            g_RangedCommonRequest(Self, iAction);
        }
        return TSTrue;
    }

    // Local callback of the sniper state. A shot starts move 1 straight from the aim, without
    // passing through PS_CrossBow_Shoot. When the flag has been switched off, it stops the routine
    // but names no new state itself.
    TSBool OnCrossBowSniper(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        UpdatePlayerFocusTarget(Self, false, false);
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        PSRoutine   Routine(Self);
        if (iAction == gEPlayerAction_Attack)
        {
            gSPlayerActionBuffer::RemoveFirst(Self);
            PSCombatSystem(Self).StartComboMove(1);
        }
        else if (iAction == gEPlayerAction_Jump || iAction == gEPlayerAction_JumpUp ||
                 (iAction >= gEPlayerAction_WeaponMode && iAction <= gEPlayerAction_QuickUse0) ||
                 iAction == gEPlayerAction_Inventory || iAction == gEPlayerAction_Map ||
                 iAction == gEPlayerAction_Equipment)
        {
            // The request is not removed here, since the loop has to read it: an inventory press
            // stops the aim, sets the loop, and the loop passes it to g_RangedCommonRequest.
            Routine.AIFullStop();
            Routine.AISetState(bCString("PS_CrossBow_Loop"));
        }
        else if (!CrossBowSniper())
            Routine.AIFullStop();
        return TSTrue;
    }

    // The registration type follows the signature: plain scripts take self, other and an argument,
    // AI callbacks only the unit, AI states the stack and the unit. The names must match the
    // strings used above, which the compiler does not check.
    gCScriptRegistration const s_RegOnCrossBowHandleInput("OnCrossBowHandleInput", &OnCrossBowHandleInput, __FILE__);
    gCScriptRegistration const s_RegOnCalcCrossBowCrossHairFade("OnCalcCrossBowCrossHairFade",
                                                                &OnCalcCrossBowCrossHairFade, __FILE__);
    gCScriptRegistration const s_RegCrossBowEnterNormalMode(g_acCrossBowNormal, &CrossBowEnterNormalMode, __FILE__);
    gCScriptRegistration const s_RegCrossBowEnterSniperMode(g_acCrossBowSniper, &CrossBowEnterSniperMode, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnCrossBowReload("OnCrossBowReload", &OnCrossBowReload, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnCrossBowSniper("OnCrossBowSniper", &OnCrossBowSniper, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_CrossBow("PS_CrossBow", &PS_CrossBow, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_CrossBow_Reload("PS_CrossBow_Reload", &PS_CrossBow_Reload, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_CrossBow_Loop("PS_CrossBow_Loop", &PS_CrossBow_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_CrossBow_Shoot("PS_CrossBow_Shoot", &PS_CrossBow_Shoot, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_CrossBow_Sniper("PS_CrossBow_Sniper", &PS_CrossBow_Sniper, __FILE__);
} // namespace
