#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psrecipe.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/kernel/ts_types.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_hudrecords.h"
#include "game/interaction/ts_interaction.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"

// The trade rules the HUD's inventory screens may ask by name: a trader
// never sells armour, the player fills containers but hands nothing to
// people this way, and a stack's price is its gold value, 0.3 of it when
// the player sells, never below 1 gold. And what the screens ask done: use
// a stack, craft a recipe, give a stack a quick slot, flip the entity debug
// display. Of the rules, the trade list asks only whether its owner sells a
// stack; the prices it shows and pays follow the trader's own modifiers,
// the loot page moves stacks without asking, and the crafting stations
// synthesize directly.

namespace
{
    constexpr float g_fHudSellFactor = 0.3f;

    std::intptr_t OnWantsToSell(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                std::intptr_t a_iStack)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self.IsPlayer())
            return 1;
        if (a_iStack < 0 || a_iStack > 0x7fffffff)
            return 0;
        return PSInventory(Call.Self).GetUseType(static_cast<int>(a_iStack)) != gEItemUseType_Armor ? 1 : 0;
    }

    std::intptr_t OnPlayerCanTransfer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return Call.Self.IsPlayer() && PSNavigation::IsValidFor(Call.Other) ? 0 : 1;
    }

    std::intptr_t OnPlayerGetGoldCost(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iStack)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Owner  = Call.Other;
        int const    iStack = a_iStack >= 0 && a_iStack <= 0x7fffffff ? static_cast<int>(a_iStack) : -1;
        PSItem const Item(PSInventory(Owner).GetTemplateItem(iStack));
        float const  fValue = Item.IsValid() ? static_cast<float>(Item.GetComponent()->GetGoldValue()) : 0.0f;
        float const  fPrice = fValue * (Owner.IsPlayer() ? g_fHudSellFactor : 1.0f);
        TSI32 const  iPrice = g_TruncToI32(fPrice);
        return iPrice < 1 ? 1 : iPrice;
    }

    // Whether the owner carries, outside his hidden stacks, a recipe of the
    // station's craft category (the integer).
    std::intptr_t HasRecipes(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iCraft)
    {
        gSScriptCall      Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory const Inventory(Call.Self);
        if (!Inventory.IsValid() || !PSInteraction(Call.Other).IsValid())
            return 0;
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
        {
            if (Inventory.GetStackType(i) == gEStackType_Hidden)
                continue;
            PSRecipe const Recipe(Inventory.GetTemplateItem(i));
            if (Recipe.IsValid() && static_cast<std::intptr_t>(Recipe.GetCraft()) == a_iCraft)
                return 1;
        }
        return 0;
    }

    gCScriptByName const s_HudGetCurrentHoldQuickSlot("GetCurrentHoldQuickSlot");
    gCScriptByName const s_HudSetCurrentHoldQuickSlot("SetCurrentHoldQuickSlot");

    // The stack index of an integer argument; -1 for one no int holds.
    int HudStackIndex(std::intptr_t a_iStack)
    {
        return a_iStack >= 0 && a_iStack <= 0x7fffffff ? static_cast<int>(a_iStack) : -1;
    }

    std::intptr_t OnPlayerUseStack(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iStack)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return PSInteraction(Call.Self).PlayerUseStack(HudStackIndex(a_iStack)) ? 1 : 0;
    }

    // The recipe the screen names: an item template itself, or the
    // template an item entity was made from.
    Template HudRecipeOf(Entity const & a_Recipe)
    {
        eCEntity const * pEntity = a_Recipe.GetInstance();
        if (!pEntity)
            return Template();
        if (pEntity->IsKindOf(&eCTemplateEntity::GetThisType()))
            return Template(static_cast<eCTemplateEntity const *>(pEntity));
        return Template(pEntity->GetCreator());
    }

    // The count the screen hands: how many to craft (> 0), or why nothing
    // can be (< 0 a missing skill, 0 missing ingredients).
    std::intptr_t OnPlayerSynthRecipe(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iCount)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (a_iCount > 0)
        {
            int const      iCount = a_iCount > 0x7fffffff ? 0x7fffffff : static_cast<int>(a_iCount);
            Template const Recipe = HudRecipeOf(Call.Other);
            PSInventory(Call.Self).Synthesize(Recipe, iCount);
            bCUnicodeString strText = eCLocString(bCString("HUD_Production")).GetText();
            strText.Replace(bCUnicodeString("$(name)").GetText(),
                            PSInteraction(PSRecipe(Recipe).GetResultItem()).GetFocusName().GetText());
            strText.Replace(bCUnicodeString("$(value)").GetText(),
                            bCUnicodeString(bCString::GetFormattedString("%d ", iCount).GetText()).GetText());
            Panelkit::PrintGameLog(strText, 0);
            return 1;
        }
        bool const bSkill = a_iCount < 0;
        PlayerSaySVMLine(bCString(bSkill ? "MissingSkill" : "MissingIngredients"));
        Panelkit::PrintGameLog(eCLocString(bCString(bSkill ? "HUD_MissingSkill" : "HUD_NoIngredients")).GetText(), 1);
        return 0;
    }

    // Quick slot 0 takes the melee weapon (or shield), 1 the ranged weapon
    // (or ammunition); the quick bar's slots take what the player can use
    // from it, and the hold slot follows the stack it named.
    std::intptr_t OnPlayerAssignStackKey(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iRecord)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        auto const * pArg = reinterpret_cast<gSStackSlotArg const *>(a_iRecord);
        if (!pArg)
            return 0;
        PSInventory Inventory(Call.Self);
        int const   iStack = pArg->m_iStackIndex;
        int const   iSlot  = pArg->m_iSlot;
        if (iStack < 0 || iStack >= Inventory.GetStackCount())
            return 0;
        if (Inventory.FindStackIndexByQuickSlot(iSlot) == iStack)
            return 0;
        if (iSlot == 0)
            return Inventory.EquipStackToSlot(iStack, gEEquipSlot_MeleeWeapon) ||
                           Inventory.EquipStackToSlot(iStack, gEEquipSlot_MeleeShield)
                       ? 1
                       : 0;
        if (iSlot == 1)
            return Inventory.EquipStackToSlot(iStack, gEEquipSlot_RangedWeapon) ||
                           Inventory.EquipStackToSlot(iStack, gEEquipSlot_RangedAmmo)
                       ? 1
                       : 0;
        if (!PSInteraction(Inventory.GetTemplateItem(iStack)).HasInteractionOfType(gEInteractionType_QuickUse_Player))
            return 0;
        TSI32 const iHold = s_HudGetCurrentHoldQuickSlot(None, None, 0);
        if (Inventory.FindStackIndexByQuickSlot(iHold) == iStack)
            s_HudSetCurrentHoldQuickSlot(None, None, iSlot == -1 ? 0 : iSlot);
        Inventory.AssignStackToQuickSlot(iStack, iSlot);
        Inventory.ArrangeStacks();
        return 1;
    }

    std::intptr_t OnToggleEntityDebug(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Panelkit::ToggleEntityDebug();
        return 1;
    }

    gCScriptRegistration const s_RegHasRecipes("HasRecipes", &HasRecipes, __FILE__);
    gCScriptRegistration const s_RegOnWantsToSell("OnWantsToSell", &OnWantsToSell, __FILE__);
    gCScriptRegistration const s_RegOnPlayerCanTransfer("OnPlayerCanTransfer", &OnPlayerCanTransfer, __FILE__);
    gCScriptRegistration const s_RegOnPlayerGetGoldCost("OnPlayerGetGoldCost", &OnPlayerGetGoldCost, __FILE__);
    gCScriptRegistration const s_RegOnPlayerUseStack("OnPlayerUseStack", &OnPlayerUseStack, __FILE__);
    gCScriptRegistration const s_RegOnPlayerSynthRecipe("OnPlayerSynthRecipe", &OnPlayerSynthRecipe, __FILE__);
    gCScriptRegistration const s_RegOnPlayerAssignStackKey("OnPlayerAssignStackKey", &OnPlayerAssignStackKey, __FILE__);
    gCScriptRegistration const s_RegOnToggleEntityDebug("OnToggleEntityDebug", &OnToggleEntityDebug, __FILE__);
} // namespace
