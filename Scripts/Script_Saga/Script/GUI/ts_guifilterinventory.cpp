#include <cstdint>

#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psrecipe.h"
#include "Scripts/Script_Saga/Script/GUI/ts_guiinventory.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"

// The inventory lists' filters: called once a stack with the list owner
// and the stack index, each answers how many of the stack's items the row
// shows (-1 leaves the stack out) and, where it shows one, bounds what the
// player may mark of it. An index that names no stack is left out.

namespace
{
    constexpr std::intptr_t g_iFilterLeaveOut  = -1;
    constexpr int           g_iFilterUseStaff  = 12;
    constexpr int           g_iFilterGoldsmith = 4;

    // The remaining count as the row's amount; -1 when nothing is left.
    std::intptr_t FilterRemain(PSInventory const & a_Inventory, int a_iStack)
    {
        int const iRemain = a_Inventory.GetSelectRemain(a_iStack);
        return iRemain > 0 ? iRemain : g_iFilterLeaveOut;
    }

    // The base filter: the amount of a stack of any category but None.
    // The other filters ask it directly rather than through the script
    // admin: the answer is the same, and a list asks once a stack.
    std::intptr_t FilterBase(PSInventory const & a_Inventory, int a_iStack)
    {
        if (a_iStack < 0 || a_Inventory.GetCategory(a_iStack) == gEItemCategory_None)
            return g_iFilterLeaveOut;
        return a_Inventory.GetAmount(a_iStack);
    }

    std::intptr_t InvFilter_Base(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t a_iStack)
    {
        PSInventory Inventory(GuiSelf(a_pUnit, a_pSelf));
        return FilterBase(Inventory, GuiStackOf(Inventory, a_iStack));
    }

    // Whether the owner offers the stack for sale: the trade rules' answer
    // (a trader keeps his armour), asked by name so that the rules, not
    // the list, decide what a trader shows.
    gCScriptByName const s_FilterWantsToSell("OnWantsToSell");

    // A stack that passes the base filter and, for a category of -1 any
    // and else that one (and, where asked, the trade's stack type and the
    // owner's will to sell it), shows what is left of it, all of it
    // selectable.
    std::intptr_t FilterCategory(Entity const & a_Self, std::intptr_t a_iStack, int a_iCategory, bool a_bTrade)
    {
        PSInventory Inventory(a_Self);
        int const   iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack < 0)
            return g_iFilterLeaveOut;
        // The base filter's test on the category read once: a list asks
        // once a stack, and each read resolves the stack's template and
        // its item component.
        int const iCategory = Inventory.GetCategory(iStack);
        if (iCategory == gEItemCategory_None || (a_iCategory >= 0 && iCategory != a_iCategory))
            return g_iFilterLeaveOut;
        if (a_bTrade &&
            (Inventory.GetStackType(iStack) != gEStackType_Trade || s_FilterWantsToSell(a_Self, None, iStack) == 0))
            return g_iFilterLeaveOut;
        Inventory.SetSelectLimit(iStack, Inventory.GetAmount(iStack));
        return FilterRemain(Inventory, iStack);
    }

#define TS_FILTER_CATEGORY(NAME, CATEGORY, TRADE)                                                                      \
    std::intptr_t InvFilter_##NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t a_iStack)   \
    {                                                                                                                  \
        return FilterCategory(GuiSelf(a_pUnit, a_pSelf), a_iStack, CATEGORY, TRADE);                                   \
    }                                                                                                                  \
    gCScriptRegistration const s_RegInvFilter##NAME("InvFilter_" #NAME, &InvFilter_##NAME, __FILE__);

    TS_FILTER_CATEGORY(Category_None, -1, false)
    TS_FILTER_CATEGORY(Category_Weapon, gEItemCategory_Weapon, false)
    TS_FILTER_CATEGORY(Category_Armor, gEItemCategory_Armor, false)
    TS_FILTER_CATEGORY(Category_Consumable, gEItemCategory_Consumable, false)
    TS_FILTER_CATEGORY(Category_Magic, gEItemCategory_Magic, false)
    TS_FILTER_CATEGORY(Category_Misc, gEItemCategory_Misc, false)
    TS_FILTER_CATEGORY(Category_Written, gEItemCategory_Written, false)
    TS_FILTER_CATEGORY(Trade, -1, true)

#undef TS_FILTER_CATEGORY

    std::intptr_t InvFilter_Selection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t a_iStack)
    {
        PSInventory Inventory(GuiSelf(a_pUnit, a_pSelf));
        int const   iStack     = GuiStackOf(Inventory, a_iStack);
        int const   iSelection = iStack >= 0 ? Inventory.GetSelection(iStack) : 0;
        return iSelection > 0 ? iSelection : g_iFilterLeaveOut;
    }

    // A recipe of the station's category: how often it can be made, or at
    // most once where the station makes one piece at a time.
    std::intptr_t FilterCraft(Entity const & a_Self, std::intptr_t a_iStack, int a_iCraft, bool a_bOnce)
    {
        PSInventory Inventory(a_Self);
        int const   iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack < 0)
            return g_iFilterLeaveOut;
        Template const Item = Inventory.GetTemplateItem(iStack);
        PSRecipe const Recipe(Item);
        if (!Recipe.IsValid() || Recipe.GetCraft() != a_iCraft)
            return g_iFilterLeaveOut;
        int iLimit = Inventory.CanSynthesize(Item);
        if (a_bOnce && iLimit > 1)
            iLimit = 1;
        Inventory.SetSelectLimit(iStack, iLimit);
        return iLimit;
    }

#define TS_FILTER_CRAFT(NAME, CRAFT, ONCE)                                                                             \
    std::intptr_t InvFilter_Craft_##NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,                     \
                                         std::intptr_t a_iStack)                                                       \
    {                                                                                                                  \
        return FilterCraft(GuiSelf(a_pUnit, a_pSelf), a_iStack, CRAFT, ONCE);                                          \
    }                                                                                                                  \
    gCScriptRegistration const s_RegInvFilterCraft##NAME("InvFilter_Craft_" #NAME, &InvFilter_Craft_##NAME, __FILE__);

    TS_FILTER_CRAFT(Alchemy, 0, false)
    TS_FILTER_CRAFT(Cooking, 1, false)
    TS_FILTER_CRAFT(Frying, 3, false)
    TS_FILTER_CRAFT(Goldsmith, 4, false)
    TS_FILTER_CRAFT(WriteScroll, 5, false)
    TS_FILTER_CRAFT(Forge, 6, true)
    TS_FILTER_CRAFT(Anvil, 7, true)
    TS_FILTER_CRAFT(CoolWeapon, 8, true)
    TS_FILTER_CRAFT(GrindStone, 9, true)

#undef TS_FILTER_CRAFT

    // What an altar does not take although it is of the miscellaneous kind.
    bool FilterAltarRefuses(bCString const & a_strName)
    {
        static char const * const s_arrRefused[] = {"It_Saw",          "It_Recipe_Horn", "It_Recipe_Rotworm",
                                                    "It_Recipe_Sting", "It_Recipe_Tusk", "It_Recipe_Wing"};
        for (char const * pcName : s_arrRefused)
            if (a_strName == bCString(pcName))
                return true;
        return false;
    }

    std::intptr_t InvFilter_Altar(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t a_iStack)
    {
        PSInventory Inventory(GuiSelf(a_pUnit, a_pSelf));
        int const   iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack < 0)
            return g_iFilterLeaveOut;
        std::intptr_t const iBase = FilterBase(Inventory, iStack);
        if (iBase == g_iFilterLeaveOut)
            return g_iFilterLeaveOut;
        Inventory.SetSelectLimit(iStack, iBase < 1 ? static_cast<int>(iBase) : 1);
        Template const Item = Inventory.GetTemplateItem(iStack);
        PSRecipe const Recipe(Item);
        if (Inventory.GetCategory(iStack) != gEItemCategory_Misc || FilterAltarRefuses(Item.GetName()) ||
            Inventory.GetUseType(iStack) == g_iFilterUseStaff ||
            (Recipe.IsValid() && Recipe.GetCraft() != g_iFilterGoldsmith))
            return g_iFilterLeaveOut;
        return FilterRemain(Inventory, iStack);
    }

    // What can be taken from a container or a victim: normal stacks and
    // mission items, of a kind, or gold.
    std::intptr_t FilterTakeable(Entity const & a_Self, std::intptr_t a_iStack)
    {
        PSInventory Inventory(a_Self);
        int const   iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack < 0)
            return g_iFilterLeaveOut;
        Template const Item     = Inventory.GetTemplateItem(iStack);
        bool const     bMission = PSItem(Item).IsMissionItem();
        if (Inventory.GetStackType(iStack) != gEStackType_Normal && !bMission)
            return g_iFilterLeaveOut;
        if (Inventory.GetCategory(iStack) == gEItemCategory_None && !bMission &&
            !(Item.GetName() == bCString("It_Gold")))
            return g_iFilterLeaveOut;
        Inventory.SetSelectLimit(iStack, Inventory.GetAmount(iStack));
        return FilterRemain(Inventory, iStack);
    }

    std::intptr_t InvFilter_Pickpocket(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t a_iStack)
    {
        return FilterTakeable(GuiSelf(a_pUnit, a_pSelf), a_iStack);
    }

    std::intptr_t InvFilter_Loot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t a_iStack)
    {
        return FilterTakeable(GuiSelf(a_pUnit, a_pSelf), a_iStack);
    }

    gCScriptRegistration const s_RegInvFilterBase("InvFilter_Base", &InvFilter_Base, __FILE__);
    gCScriptRegistration const s_RegInvFilterSelection("InvFilter_Selection", &InvFilter_Selection, __FILE__);
    gCScriptRegistration const s_RegInvFilterAltar("InvFilter_Altar", &InvFilter_Altar, __FILE__);
    gCScriptRegistration const s_RegInvFilterPickpocket("InvFilter_Pickpocket", &InvFilter_Pickpocket, __FILE__);
    gCScriptRegistration const s_RegInvFilterLoot("InvFilter_Loot", &InvFilter_Loot, __FILE__);
} // namespace
