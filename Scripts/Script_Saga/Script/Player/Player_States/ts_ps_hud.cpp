#include <cstdint>

#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/kernel/ts_types.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "platform/script/ts_psinteraction.h"
#include "platform/script/ts_psinventory.h"
#include "platform/script/ts_psitem.h"
#include "platform/script/ts_psnavigation.h"
#include "platform/script/ts_psrecipe.h"
#include "platform/script/ts_scripttemplate.h"

// The trade rules the HUD's inventory screens ask by name: a trader never
// sells armour, the player fills containers but hands nothing to people
// this way, and a stack's price is its gold value, 0.3 of it when the
// player sells, never below 1 gold.

namespace
{
    constexpr float g_fHudSellFactor = 0.3f;

    TSI32 OnWantsToSell(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iStack)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self.IsPlayer())
            return 1;
        if (a_iStack < 0 || a_iStack > 0x7fffffff)
            return 0;
        return PSInventory(Call.Self).GetUseType(static_cast<int>(a_iStack)) != gEItemUseType_Armor ? 1 : 0;
    }

    TSI32 OnPlayerCanTransfer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return Call.Self.IsPlayer() && PSNavigation::IsValidFor(Call.Other) ? 0 : 1;
    }

    TSI32 OnPlayerGetGoldCost(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iStack)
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
    TSI32 HasRecipes(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iCraft)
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

    gCScriptRegistration const s_RegHasRecipes("HasRecipes", &HasRecipes, __FILE__);
    gCScriptRegistration const s_RegOnWantsToSell("OnWantsToSell", &OnWantsToSell, __FILE__);
    gCScriptRegistration const s_RegOnPlayerCanTransfer("OnPlayerCanTransfer", &OnPlayerCanTransfer, __FILE__);
    gCScriptRegistration const s_RegOnPlayerGetGoldCost("OnPlayerGetGoldCost", &OnPlayerGetGoldCost, __FILE__);
} // namespace
