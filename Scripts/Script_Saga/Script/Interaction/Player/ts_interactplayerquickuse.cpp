/*
 * Carries out the player's use of items as script functions registered by name at the bottom. The
 * QuickUse functions receive a quick-slot number in Param and turn it into a stack index first,
 * while the InventoryUse functions receive the stack index itself. Where a function has to wait
 * for another command, its work is split into numbered steps: it returns TSFalse while the command
 * runs, and the next step follows once the command is done. The helpers at the top look up stacks,
 * start those commands and hand the player back through one of two resume scripts.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Using items from the quick-slot bar and the inventory pages: weapons put
// on or taken off and the player switched into melee or ranged, the crystal
// and spell already in hand put away, the torch lit (using up an unlit one)
// or put away, equipment worn or taken off, containers opened and written
// items shown. The player's state is given back through the player's
// resumption scripts.

namespace
{
    void QuickResume(Entity const & a_Player)
    {
        // A function-local static, so the script reference is built on the first call and reused
        // afterwards.
        static gCScriptByName const s_ResumePlayerTask("ResumePlayerTask");
        s_ResumePlayerTask(a_Player, None, 0);
    }

    // The counterpart for a cast stack put away and for written items. Written items also store
    // the combat mode in InteractCombatMode beforehand, which the plain resume above is not paired
    // with.
    void QuickResumeAfterInteract(Entity const & a_Player)
    {
        static gCScriptByName const s_ResumeAfterInteract("ResumePlayerTaskAfterInteract");
        s_ResumeAfterInteract(a_Player, None, 0);
    }

    // Gives -1 for a slot without a stack, which callers have to rule out before they compare the
    // result with another index.
    int QuickStackOfSlot(Entity const & a_Player, TSI32 a_iSlot)
    {
        return PSInventory(a_Player).FindStackIndexByQuickSlot(a_iSlot);
    }

    // A player without an inventory component, or an index without a stack, counts as not
    // equipped. The callers then take their equip branch, so a missing stack is never sent to be
    // unequipped.
    bool QuickIsEquipped(Entity const & a_Player, int a_iStack)
    {
        gCInventory_PS const * const   pInventory = PSInventory(a_Player).GetComponent();
        gCInventoryStack const * const pStack     = pInventory ? pInventory->GetStack(a_iStack) : nullptr;
        return pStack && pStack->IsEquipped();
    }

    // Calls the AI function with the player, the other entity and the
    // stack; false while it runs.
    TSBool QuickCall(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                     gCAICommand const & a_Function, Entity const & a_Player, Entity const & a_Other, int a_iStack)
    {
        // Allocated without throwing, so when memory runs out the command gets a null record
        // instead of an exception leaving the script. The record is handed over to the command and
        // is not deleted here.
        return a_Function(a_Stack, a_pUnit,
                          new (std::nothrow) gSAIScriptArgs(a_Player.GetInstance(), a_Other.GetInstance(), a_iStack));
    }

    // Puts the stacks a_iLeft and a_iRight into the player's hands; -1 stands for an empty hand.
    // Returns false while the hold command runs, so the caller has to return TSFalse and wait for
    // it.
    TSBool QuickHold(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                     Entity const & a_Player, int a_iLeft, int a_iRight)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
        // The record may be null. The command is still called then, only without the hands filled
        // in.
        if (pRecord)
            pRecord->Set(a_Player, a_iLeft, a_iRight, false);
        return s_Hold(a_Stack, a_pUnit, pRecord);
    }

    // "eff_item_<material>_use_01" of the stack's template on the player.
    void QuickUseEffect(Entity const & a_Player, int a_iStack)
    {
        // The index must still name the item when this runs, as the effect's name is built from
        // the item's material. Callers that use the item up must therefore call this before they
        // delete it.
        PSItem const   Item(PSInventory(a_Player).GetTemplate(a_iStack));
        bCString const strEffect = bCString("eff_item_") + Item.GetEffectMaterial() + bCString("_use_01");
        EffectSystem::StartEffect(strEffect, a_Player);
    }

    TSBool QuickUse_Player(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // When PlayerUseStack accepts the stack, nothing more is done here and the use it started
        // takes its own course. When it refuses, for instance because the slot gave -1, no such
        // use exists, so the player has to be resumed here.
        if (Steps.Run(0) && !PSInteraction(Args.Self).PlayerUseStack(QuickStackOfSlot(Args.Self, Args.Param)))
            QuickResume(Args.Self);
        return TSTrue;
    }

    // Works as a toggle. Using the slot whose stack is already in the magic equip slot, while the
    // combat mode is 4, sends the player back to PS_Normal; in every other case the stack is used.
    TSBool QuickUse_Player_Crystal(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        static gCScriptByName const s_SetHoldQuickSlot("SetCurrentHoldQuickSlot");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            int const iStack = QuickStackOfSlot(Args.Self, Args.Param);
            // The test against -1 comes first because an empty quick slot gives -1, and it must
            // not pass as a match should the equip slot report -1 too. The combat mode is needed
            // as well: a crystal that is equipped while the player is in another mode is used, not
            // put away.
            if (iStack != -1 && iStack == PSInventory(Args.Self).GetEquipSlotStack(gEEquipSlot_Magic) &&
                PSCombatSystem(Args.Self).GetCombatMode() == 4)
                StartAIState(Args.Self, None, gEAIMode_Routine, bCString("PS_Normal"));
            else
            {
                // The held slot is recorded before the use starts, and it stays recorded even if
                // the use is refused. The put-away branch above leaves it as it was.
                s_SetHoldQuickSlot(None, None, Args.Param);
                if (!PSInteraction(Args.Self).PlayerUseStack(iStack))
                    QuickResume(Args.Self);
            }
        }
        return TSTrue;
    }

    // The same toggle for the cast equip slot and combat mode 5. Putting away goes through the
    // resume script for after an interaction instead of starting PS_Normal, and the held quick
    // slot is not touched.
    TSBool QuickUse_Player_Cast(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            int const iStack = QuickStackOfSlot(Args.Self, Args.Param);
            // As with the crystal, -1 is ruled out first so that an empty quick slot cannot match
            // an empty equip slot.
            if (iStack != -1 && iStack == PSInventory(Args.Self).GetEquipSlotStack(gEEquipSlot_Cast) &&
                PSCombatSystem(Args.Self).GetCombatMode() == 5)
                QuickResumeAfterInteract(Args.Self);
            else if (!PSInteraction(Args.Self).PlayerUseStack(iStack))
                QuickResume(Args.Self);
        }
        return TSTrue;
    }

    // What the left hand holds decides, not what the quick slot names: with a torch in hand it is
    // put away, otherwise the slot's stack is used.
    TSBool QuickUse_PlayerTorch(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSInventory const Inventory(Args.Self);
            if (Inventory.GetUseType(Inventory.GetLeftHoldStack()) == gEItemUseType_Torch)
            {
                // The torch goes away; the right hand keeps what it holds.
                if (!QuickHold(a_Stack, a_pUnit, Args.Self, -1, Inventory.GetRightHoldStack()))
                    return TSFalse;
            }
            else if (PSInteraction(Args.Self).PlayerUseStack(QuickStackOfSlot(Args.Self, Args.Param)))
                return TSTrue;
        }
        // Two ways lead here: the torch has been put away, or PlayerUseStack refused the stack.
        // Both need the resume in step 1, whereas an accepted use has already returned above.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            QuickResume(Args.Self);
        return TSTrue;
    }

    // Shared by QuickUse_Player_MeleeWeapon (true) and QuickUse_Player_RangedWeapon (false). Step
    // 0 puts the weapon on and step 1 switches the player over, so the switch never comes before
    // the equip command has finished. Each instantiation has its own copy of the statics.
    template <bool MELEE>
    TSBool QuickUseWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_Equip("Player_EquipWeapon");
        static gCScriptByName const s_SetHoldQuickSlot("SetCurrentHoldQuickSlot");
        static gCScriptByName const s_ResumeRanged("ResumePlayerRangedTask");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        // The quick slot is turned into a stack index here, because Player_EquipWeapon takes its
        // Param as a stack index. Passing the slot on unchanged would equip whichever stack
        // happens to have that number.
        if (Steps.Run(0) &&
            !QuickCall(a_Stack, a_pUnit, s_Equip, Args.Self, Args.Other, QuickStackOfSlot(Args.Self, Args.Param)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            if (MELEE)
            {
                // Melee records held slot 0 and ranged records slot 1, whatever slot the player
                // used. Using a melee weapon from slot 5, for example, still records 0.
                s_SetHoldQuickSlot(None, None, 0);
                StartAIState(Args.Self, None, gEAIMode_Routine, bCString("PS_Melee"));
            }
            else
            {
                s_SetHoldQuickSlot(None, None, 1);
                s_ResumeRanged(Args.Self, None, 0);
            }
        }
        return TSTrue;
    }

    // The command that QuickUseWeapon and InventoryUse_Player_Weapon start by name. Param is a
    // stack index, and the single step keeps the stack from being equipped again if the function
    // is entered once more.
    TSBool Player_EquipWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
            PSInventory(Args.Self).EquipStack(Args.Param);
        return TSTrue;
    }

    TSBool Player_UnEquipWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
            PSInventory(Args.Self).UnEquipStack(Args.Param);
        return TSTrue;
    }

    // Toggles the weapon and then resumes the player as he was; unlike QuickUseWeapon it neither
    // records a held slot nor switches him to melee or ranged.
    TSBool InventoryUse_Player_Weapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Equip("Player_EquipWeapon");
        static gCAICommand const s_UnEquip("Player_UnEquipWeapon");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        // Param is already a stack index here, so it goes to the command without a quick-slot
        // lookup.
        if (Steps.Run(0) && !QuickCall(a_Stack, a_pUnit, QuickIsEquipped(Args.Self, Args.Param) ? s_UnEquip : s_Equip,
                                       Args.Self, Args.Other, Args.Param))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            QuickResume(Args.Self);
        return TSTrue;
    }

    // Worn equipment comes off; other equipment is put on.
    TSBool InventoryUse_Player_Equipment(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSInventory Inventory(Args.Self);
            if (QuickIsEquipped(Args.Self, Args.Param))
                Inventory.UnEquipStack(Args.Param);
            else
                Inventory.EquipStack(Args.Param);
            // Both inventory calls are done when they return, so the resume can follow in the same
            // step; no command has to be waited for as with weapons.
            QuickResume(Args.Self);
        }
        return TSTrue;
    }

    TSBool InventoryUse_Player_Torch(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSInventory Inventory(Args.Self);
            // A torch already in the left hand ends the use before anything is taken from the
            // inventory, so no unlit torch is lost. The resume is called here because the early
            // return skips step 1.
            if (Inventory.GetUseType(Inventory.GetLeftHoldStack()) == gEItemUseType_Torch)
            {
                PlayerSaySVMLine(bCString("Unnecessary"));
                QuickResume(Args.Self);
                return TSTrue;
            }
            Entity Light = Entity::GetEntity(bCString("UniquePlayerLight"));
            if (Light != None)
                Light.Kill();
            // One unlit torch is exchanged for a burning one in a hidden stack: from a stack of
            // three, two remain. Param is used before the burning torch is added, and that torch's
            // index is looked up only after both changes, so neither index is out of date.
            Inventory.DeleteItems(Args.Param, 1);
            Template const Burning(bCString("It_Torch_Burning"));
            Inventory.AssureItems(Burning, 1, gEStackType_Hidden);
            EffectSystem::StartEffect(bCString("eff_item_torch_use_01"), Args.Self);
            // The burning torch goes into the left hand and the right hand is emptied, whereas
            // putting a torch away in QuickUse_PlayerTorch keeps the right hand's item.
            if (!QuickHold(a_Stack, a_pUnit, Args.Self, Inventory.FindStackIndex(Burning, gEStackType_Hidden, true),
                           -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            QuickResume(Args.Self);
        return TSTrue;
    }

    TSBool InventoryUse_Player_ContainerBase(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && Args.Self != None)
        {
            // The effect comes before the deletion because its name is read from the stack, which
            // may be gone once its last item is deleted.
            QuickUseEffect(Args.Self, Args.Param);
            PSInventory(Args.Self).DeleteItems(Args.Param, 1);
        }
        return TSTrue;
    }

    TSBool InventoryUse_Player_Written(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && Args.Self != None)
        {
            // The combat mode is stored before the item is shown and before the player is resumed,
            // so it records the mode he was in when he opened the item.
            InfoSystem::SetGameVariable(bCString("InteractCombatMode"), PSCombatSystem(Args.Self).GetCombatMode());
            Template const Item = PSInventory(Args.Self).GetTemplateItem(Args.Param);
            // The template's instance pointer travels as an integer message parameter, so the
            // receiver has to cast it back to the same type.
            Panelkit::SendGameMessage(32839, reinterpret_cast<std::intptr_t>(Item.GetInstance()), 0,
                                      gEHudPage_Inventory, true);
            QuickUseEffect(Args.Self, Args.Param);
            QuickResumeAfterInteract(Args.Self);
        }
        return TSTrue;
    }

    // Answers yes without looking at its arguments. It backs the three Can checks registered
    // below, so refusals have to come from the use functions themselves.
    std::intptr_t QuickAllow(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    // These objects register while static objects are initialised. The names are the link to the
    // callers: s_Equip and s_UnEquip above find their functions by the strings
    // "Player_EquipWeapon" and "Player_UnEquipWeapon", so a renamed string must be changed in both
    // places.
    gCScriptRegistration const s_RegCanQuickUse_Player("CanQuickUse_Player", &QuickAllow, __FILE__);
    gCScriptRegistration const s_RegCanInventoryUse_Player_Weapon("CanInventoryUse_Player_Weapon", &QuickAllow,
                                                                  __FILE__);
    gCScriptRegistration const s_RegCanInventoryUse_Player_Equipment("CanInventoryUse_Player_Equipment", &QuickAllow,
                                                                     __FILE__);
    gCScriptAIFunctionRegistration const s_RegQuickUse_Player("QuickUse_Player", &QuickUse_Player, __FILE__);
    gCScriptAIFunctionRegistration const s_RegQuickUse_Player_Crystal("QuickUse_Player_Crystal",
                                                                      &QuickUse_Player_Crystal, __FILE__);
    gCScriptAIFunctionRegistration const s_RegQuickUse_Player_Cast("QuickUse_Player_Cast", &QuickUse_Player_Cast,
                                                                   __FILE__);
    gCScriptAIFunctionRegistration const s_RegQuickUse_PlayerTorch("QuickUse_PlayerTorch", &QuickUse_PlayerTorch,
                                                                   __FILE__);
    gCScriptAIFunctionRegistration const s_RegQuickUse_Player_MeleeWeapon("QuickUse_Player_MeleeWeapon",
                                                                          &QuickUseWeapon<true>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegQuickUse_Player_RangedWeapon("QuickUse_Player_RangedWeapon",
                                                                           &QuickUseWeapon<false>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Torch("InventoryUse_Player_Torch",
                                                                        &InventoryUse_Player_Torch, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Weapon("InventoryUse_Player_Weapon",
                                                                         &InventoryUse_Player_Weapon, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPlayer_EquipWeapon("Player_EquipWeapon", &Player_EquipWeapon, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPlayer_UnEquipWeapon("Player_UnEquipWeapon", &Player_UnEquipWeapon,
                                                                   __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Equipment("InventoryUse_Player_Equipment",
                                                                            &InventoryUse_Player_Equipment, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_ContainerBase("InventoryUse_Player_ContainerBase",
                                                                                &InventoryUse_Player_ContainerBase,
                                                                                __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Written("InventoryUse_Player_Written",
                                                                          &InventoryUse_Player_Written, __FILE__);
} // namespace
