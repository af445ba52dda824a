/*
 * Drives the player's bow through four AI states that hand over to each other by name. PS_Bow
 * prepares weapon and arrows and passes to PS_Bow_Reload, which goes on to PS_Bow_Aim while the
 * primary key is down and to PS_Bow_Loop otherwise; the loop enters the aim on that key, and the
 * aim ends in the reload again. A state returns TSFalse while a hold command or combat move still
 * has to finish. The functions ahead of the anonymous namespace take use types or flags as
 * parameters, so other ranged states can call them too.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's bow: the entry takes the bow into the left hand and makes
// sure arrows are equipped; the reload puts the next arrow on the string;
// holding the primary key aims (the aim move), releasing it looses the
// shot, and the loop carries out the other requests meanwhile.

bool g_RangedTakeWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                        Entity const & a_Self, int a_iWeaponUse, bool & a_bNormal)
{
    static gCAICommand const s_Hold("_AI_HoldInventoryItems");
    a_bNormal = false;
    PSInventory          Inventory(a_Self);
    PSCombatSystem const Combat(a_Self);
    int const            iLeft = Inventory.GetLeftHoldStack();
    // Both the mode and the item count: a matching weapon in the left hand outside the ranged mode
    // still goes through the hold command. Testing iLeft first keeps a negative index away from
    // GetUseType.
    if (Combat.GetCombatMode() == gECombatMode_Ranged && iLeft >= 0 && Inventory.GetUseType(iLeft) == a_iWeaponUse)
        return true;
    int const iWeapon = Inventory.GetEquipSlotStack(gEEquipSlot_RangedWeapon);
    if (iWeapon < 0 || Inventory.GetUseType(iWeapon) != a_iWeaponUse)
    {
        // This case also returns true, because there is nothing to wait for. The caller must
        // therefore look at a_bNormal before it goes on, as the routine has already been sent to
        // another state.
        a_bNormal = true;
        g_RangedBackToNormal(a_Self);
        return true;
    }
    auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
    if (pRecord)
        pRecord->Set(a_Self, iWeapon, -1, false);
    return s_Hold(a_Stack, a_pUnit, pRecord) != TSFalse;
}

bool g_RangedAssureAmmo(Entity const & a_Self, int a_iAmmoUse, char const * a_pcTemplate, char const * a_pcNoAmmo,
                        char const * a_pcLogText)
{
    PSInventory Inventory(a_Self);
    int const   iAmmo = Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo);
    // A filled slot is not enough, the use type must match: with bolts in the slot and arrows
    // wanted, the code goes on to unequip the bolts.
    if (iAmmo >= 0 && Inventory.GetUseType(iAmmo) == a_iAmmoUse)
        return true;
    Inventory.UnEquipStack(iAmmo);
    // The slot is read again instead of being taken as empty. If the old stack is still there, no
    // search is made and the call ends as having no ammunition.
    if (Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo) < 0)
    {
        int const iFound = Inventory.FindStackIndex(Template(bCString(a_pcTemplate)), -1, true);
        if (iFound >= 0 && Inventory.EquipStack(iFound))
            return true;
    }
    // Reached when the slot could not be emptied, when no stack of the template was found, or when
    // equipping it failed.
    PlayerSaySVMLine(bCString(a_pcNoAmmo));
    Panelkit::PrintGameLog(eCLocString(bCString(a_pcLogText)).GetText(), 1, true);
    return false;
}

bool g_RangedHolds(Entity const & a_Self, int a_iUseType)
{
    PSInventory const Inventory(a_Self);
    int const         iRight = Inventory.GetRightHoldStack();
    // The ranged weapon is held in the left hand and its ammunition in the right, so this tells
    // whether a piece is ready to shoot.
    return iRight >= 0 && Inventory.GetUseType(iRight) == a_iUseType;
}

bool g_RangedSlotsFilled(Entity const & a_Self)
{
    PSInventory const Inventory(a_Self);
    // Only the presence of the two stacks is tested here, not their use types; g_RangedTakeWeapon
    // and g_RangedAssureAmmo compare those.
    return Inventory.GetEquipSlotStack(gEEquipSlot_RangedWeapon) >= 0 &&
           Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo) >= 0;
}

void g_RangedStand(Entity const & a_Self, int a_iMovementMode)
{
    PSRoutine(a_Self).SetAniState(gEAniState_Stand, gEAniState_Dummy0);
    PSCharacterMovement(a_Self).SetMovementMode(a_iMovementMode);
}

TSI32 g_RangedHandleInput(Entity const & a_Self, Entity const & a_Other, std::intptr_t a_iArgument, bool a_bCrossBow)
{
    static gCScriptByName const s_CanHandle("CanHandleInput");
    static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
    if (s_CanHandle(a_Self, a_Other, a_iArgument) == 0)
        return 1;
    // This block stands before the stumble test, so a crossbow press made during a stumble is
    // still queued or still toggles the sniper mode.
    if (a_bCrossBow)
    {
        gSAction const Event = Input::GetCurrentActionEvent();
        if (Event.m_u32ActionKey == gEActionKey_PrimaryAction && Event.m_u32Kind == gEActionKind_Pressed)
            gSPlayerActionBuffer::SetAction(a_Self, gEPlayerAction_Attack);
        else if (Event.m_u32ActionKey == gEActionKey_SecondaryAction && Event.m_u32Kind == gEActionKind_Pressed)
        {
            // The flag is flipped before the action is queued, so code that takes the action from
            // the buffer finds the new mode already set.
            bool & bSniper = ScriptModuleState::Get().m_bCrossBowSniper;
            bSniper        = !bSniper;
            gSPlayerActionBuffer::SetAction(a_Self, gEPlayerAction_ToggleSniper);
        }
    }
    PSCombatSystem const Combat(a_Self);
    // A stumble swallows the key only while the current move cannot be interrupted; otherwise the
    // key reaches OnPlayerGameKeyPressed, whose result is returned.
    if (Combat.IsStumbling() && !Combat.IsMoveInteruptable())
        return 1;
    return s_KeyPressed(a_Self, a_Other, a_iArgument);
}

namespace
{
    // The false leaves out the queueing of key presses: the bow states ask for the primary key
    // themselves with Input::IsKeyPressed.
    std::intptr_t OnBowHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iArgument)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return g_RangedHandleInput(Call.Self, Call.Other, a_iArgument, false);
    }

    TSBool PS_Bow(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Panelkit::Open(1);
            Panelkit::RestoreUserPageMode();
            Input::SetActionKeyScript(bCString("OnBowHandleInput"));
            g_RangedCameraByName(Self, "cam_ranged", false);
            Focus::SetFocusMode(bCString("ranged_bow_aim"));
            Focus::SetFocusEntity(None);
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            bool bNormal = false;
            // The wait is tested before bNormal. While the hands are busy the state must come
            // back; once they are done, bNormal tells whether it was abandoned.
            if (!g_RangedTakeWeapon(a_Stack, a_pUnit, Self, gEItemUseType_Bow, bNormal))
                return TSFalse;
            if (bNormal)
                return TSTrue;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The mode is tested again because the hold command may have ended without reaching
            // it. It stands first so that the ammunition is searched for, and its absence
            // announced, only in the ranged mode.
            if (PSCombatSystem(Self).GetCombatMode() != gECombatMode_Ranged ||
                !g_RangedAssureAmmo(Self, gEItemUseType_Arrow, "It_Arrow", "NoArrow", "GO_NoArrow"))
            {
                g_RangedBackToNormal(Self);
                return TSTrue;
            }
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnPlayer"));
            Routine.AISetState(bCString("PS_Bow_Reload"));
        }
        return TSTrue;
    }

    TSBool PS_Bow_Reload(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            g_RangedStand(Self, 4);
            // An arrow that is still in the right hand, for instance after an aim that ended
            // without a shot, needs no reload move, and the state goes straight on to the next
            // step.
            if (!g_RangedHolds(Self, gEItemUseType_Arrow))
            {
                // Without a weapon or ammunition stack in the slots the move would have nothing to
                // load, so the state is left before it starts.
                if (!g_RangedSlotsFilled(Self))
                {
                    PlayerSaySVMLine(bCString("LastArrow"));
                    g_RangedBackToNormal(Self);
                    return TSTrue;
                }
                if (!g_RangedStartMove(a_Stack, a_pUnit, Self, 40))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The key's state at the end of the reload decides. If it is still held, the next aim
            // follows without passing through the loop, and the camera is left as it is.
            if (Input::IsKeyPressed(gEActionKey_PrimaryAction))
                PSRoutine(Self).AISetState(bCString("PS_Bow_Aim"));
            else
            {
                g_RangedCameraByName(Self, "cam_ranged", false);
                PSRoutine(Self).AISetState(bCString("PS_Bow_Loop"));
            }
        }
        return TSTrue;
    }

    TSBool PS_Bow_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity Self = AIUnitSelf(a_pUnit);
        UpdatePlayerMovementMode(Self, false, false);
        // This returns before the action buffer is touched, so a queued request stays there while
        // the aim takes over.
        if (Input::IsKeyPressed(gEActionKey_PrimaryAction))
        {
            PSRoutine(Self).AISetState(bCString("PS_Bow_Aim"));
            return TSTrue;
        }
        // The action has to be read before RemoveFirst drops it. The result of
        // g_RangedCommonRequest is not used, so a request it does not know is gone from the buffer
        // as well.
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        gSPlayerActionBuffer::RemoveFirst(Self);
        g_RangedCommonRequest(Self, iAction);
        return TSTrue;
    }

    TSBool PS_Bow_Aim(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // With true, nothing happens if this camera is already current, so repeated shots with
            // the key held do not set it again.
            g_RangedCameraByName(Self, "cam_ranged_bow", true);
            if (PSCombatSystem(Self).IsStumbling())
                return TSTrue;
            g_RangedStand(Self, 3);
            // Set before the move starts, so that a release of the key is noticed while the move
            // runs.
            PSRoutine(Self).AISetLocalCallback(bCString("OnBowAim"));
            if (!g_RangedStartMove(a_Stack, a_pUnit, Self, 38))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The reload follows whether or not an arrow was loosed; it looks into the right hand
        // itself to find out if a new one is needed.
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_Bow_Reload"));
        return TSTrue;
    }

    // Releasing the key looses the shot.
    TSBool OnBowAim(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        UpdatePlayerFocusTarget(Self, false, false);
        // The key's state is tested, not a release event, so a key let go before this callback
        // first ran still looses the shot.
        if (!Input::IsKeyPressed(gEActionKey_PrimaryAction))
            PSCombatSystem(Self).StartComboMove(1);
        return TSTrue;
    }

    // These names are the same strings that AISetState, AISetLocalCallback and SetActionKeyScript
    // are given above; renaming one means changing both places.
    gCScriptRegistration const           s_RegOnBowHandleInput("OnBowHandleInput", &OnBowHandleInput, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnBowAim("OnBowAim", &OnBowAim, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Bow("PS_Bow", &PS_Bow, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Bow_Reload("PS_Bow_Reload", &PS_Bow_Reload, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Bow_Loop("PS_Bow_Loop", &PS_Bow_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Bow_Aim("PS_Bow_Aim", &PS_Bow_Aim, __FILE__);
} // namespace
