/*
 * Handles what is marked on stacks and what follows from the marks: looting, trading, prices and
 * money, next to lookups of a stack's ID, category and slots. The component does the marking and
 * moving; for the other party the entity is first resolved to its inventory by SelectComponentOf,
 * or handed over as it is for the price queries. CanSynthesize predicts a crafting count without
 * changing any stack.
 */
#include <string>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"

// The selections the HUD's pages mark on stacks, the moves they make of
// them, the trade's amounts and money, and the stack questions the slot
// and filter scripts ask.

namespace
{
    // The most times a recipe is offered, as the crafting's own cap.
    constexpr int g_iSelectCraftCap = 999;
    // The ceiling at which SelectHeldAmount stops adding; it lies well below the largest int.
    constexpr int g_iSelectHeldCap  = 0x3fffffff;

    // The wrapper is a temporary, but the pointer it returns belongs to the entity's inventory and
    // stays usable afterwards. It is null when the entity has no inventory.
    gCInventory_PS * SelectComponentOf(Entity const & a_Entity)
    {
        return PSInventory(a_Entity).GetComponent();
    }

    // Sums the template's items outside hidden stacks, stopping at g_iSelectHeldCap. The room left
    // is compared by subtraction, so the sum itself cannot overflow: with 10 held, a stack of the
    // cap minus 5 exceeds the remaining room of the cap minus 10, and the cap is returned.
    int SelectHeldAmount(gCInventory_PS const & a_Inventory, eCTemplateEntity const * a_pTemplate)
    {
        int iHeld = 0;
        for (TSI32 i = 0; i < a_Inventory.GetStackCount(); ++i)
        {
            gCInventoryStack const * pStack = a_Inventory.GetStack(i);
            // Counted up to a bound no stack sum can overflow past.
            if (pStack && pStack->GetType().GetValue() != gEStackType_Hidden &&
                pStack->GetTemplate().GetEntity() == a_pTemplate && pStack->GetAmount() > 0)
                iHeld =
                    pStack->GetAmount() >= g_iSelectHeldCap - iHeld ? g_iSelectHeldCap : iHeld + pStack->GetAmount();
        }
        return iHeld;
    }
} // namespace

int PSInventory::GetSelectLimit(int a_iIndex) const
{
    return m_pComponent ? m_pComponent->GetSelectLimit(a_iIndex) : 0;
}

void PSInventory::SetSelectLimit(int a_iIndex, int a_iValue)
{
    if (m_pComponent)
        m_pComponent->SetSelectLimit(a_iIndex, a_iValue, TSTrue);
}

int PSInventory::GetSelectRemain(int a_iIndex) const
{
    return m_pComponent ? m_pComponent->GetSelectRemain(a_iIndex) : 0;
}

void PSInventory::SetMinSelection()
{
    if (m_pComponent)
        m_pComponent->SetMinSelection();
}

void PSInventory::SetMaxSelection()
{
    if (m_pComponent)
        m_pComponent->SetMaxSelection();
}

bool PSInventory::LootSelections(Entity const & a_Source)
{
    // The move runs before the record because its outcome is logged as 1 or 0. Without an own
    // inventory the source is not even looked up, and 0 is recorded.
    bool const bMoved = m_pComponent && m_pComponent->LootSelections(SelectComponentOf(a_Source));
    ScriptLog::Record("LootSelections", m_Owner, {ScriptLog::NameOf(a_Source), bMoved ? "1" : "0"});
    return bMoved;
}

bool PSInventory::TradeSelections(Entity const & a_Trader)
{
    bool const bMoved = m_pComponent && m_pComponent->TradeSelections(SelectComponentOf(a_Trader));
    ScriptLog::Record("TradeSelections", m_Owner, {ScriptLog::NameOf(a_Trader), bMoved ? "1" : "0"});
    return bMoved;
}

bool PSInventory::CanTradeSelections(Entity const & a_Trader) const
{
    return m_pComponent && m_pComponent->CanTradeSelections(SelectComponentOf(a_Trader));
}

float PSInventory::GetSaleAmount(Entity const & a_Trader) const
{
    return m_pComponent ? m_pComponent->GetSaleAmount(a_Trader.GetInstance()) : 0.0f;
}

float PSInventory::GetPurchaseAmount(Entity const & a_Trader) const
{
    // The amount is computed from the trader alone through a static call; the own component serves
    // only as the condition that the owner has an inventory.
    return m_pComponent ? gCInventory_PS::GetPurchaseAmount(a_Trader.GetInstance()) : 0.0f;
}

float PSInventory::GetMoneyAmount() const
{
    return m_pComponent ? m_pComponent->GetMoneyAmount() : 0.0f;
}

void PSInventory::SetMoneyAmount(int a_iAmount)
{
    // Leaves before the record, so unlike most recorded operations a call without an inventory is
    // not logged.
    if (!m_pComponent)
        return;
    m_pComponent->SetMoneyAmount(a_iAmount);
    ScriptLog::Record("SetMoneyAmount", m_Owner, {std::to_string(a_iAmount)});
}

int PSInventory::StackToID(int a_iIndex) const
{
    gCInventoryStack const * pStack = m_pComponent ? m_pComponent->GetStack(a_iIndex) : nullptr;
    return pStack ? static_cast<int>(pStack->GetSerial()) : -1;
}

int PSInventory::GetCategory(int a_iIndex) const
{
    // The index is validated first, so the component is asked for a category only when the stack
    // exists.
    return m_pComponent && m_pComponent->IsValidIndex(a_iIndex) ? m_pComponent->GetStackCategory(a_iIndex)
                                                                : gEItemCategory_None;
}

bool PSInventory::CanEquipStackToSlot(int a_iIndex, int a_iEquipSlot) const
{
    return m_pComponent && m_pComponent->IsValidIndex(a_iIndex) &&
           m_pComponent->CanEquipStackToSlot(a_iIndex, static_cast<gEEquipSlot>(a_iEquipSlot));
}

int PSInventory::GetEquipSlotFromStack(int a_iIndex) const
{
    gCInventoryStack const * pStack = m_pComponent ? m_pComponent->GetStack(a_iIndex) : nullptr;
    // The slot is read only while the stack reports itself equipped; otherwise the answer is None,
    // whatever slot value the stack carries.
    return pStack && pStack->IsEquipped() ? pStack->GetEquipSlot().GetValue() : gEEquipSlot_None;
}

int PSInventory::UnEquipStackFromSlot(int a_iEquipSlot)
{
    // None is not a slot that could be emptied, so it is refused here, before anything is
    // recorded.
    if (!m_pComponent || a_iEquipSlot == gEEquipSlot_None)
        return -1;
    ScriptLog::Record("UnEquipStackFromSlot", m_Owner, {std::to_string(a_iEquipSlot)});
    return m_pComponent->UnEquipStackFromSlot(static_cast<gEEquipSlot>(a_iEquipSlot));
}

int PSInventory::GetQuickslotFromStack(int a_iIndex) const
{
    gCInventoryStack const * pStack = m_pComponent ? m_pComponent->GetStack(a_iIndex) : nullptr;
    return pStack ? pStack->GetQuickSlot() : -1;
}

// Each ingredient allows held divided by needed rounds, rounded down, and the smallest of these
// wins. With 2 and 3 needed and 9 and 7 held, 9 / 2 gives 4 and 7 / 3 gives 2, so the answer is 2.
// A recipe without ingredients keeps the starting cap of 999.
int PSInventory::CanSynthesize(Template const & a_Recipe) const
{
    auto const * pRecipe = g_GetInventoryComponent<gCRecipe_PS>(a_Recipe.GetInstance());
    if (!m_pComponent || !pRecipe || !pRecipe->GetResultItem().GetEntity())
        return 0;
    bTObjArray<gCCraftIngredient> const & arrIngredients = pRecipe->GetCraftIngredients();
    int                                   iTimes         = g_iSelectCraftCap;
    for (TSI32 i = 0; i < arrIngredients.GetCount(); ++i)
    {
        eCTemplateEntity const * pItem   = arrIngredients[i].GetItemTemplate().GetEntity();
        int const                iNeeded = static_cast<int>(arrIngredients[i].GetItemAmount());
        // One unresolved ingredient rules the recipe out, matching Synthesize, which fails its
        // first round in that case.
        if (!pItem)
            return 0;
        // An ingredient needed zero times sets no limit, and skipping it keeps the division below
        // from dividing by zero.
        if (iNeeded <= 0)
            continue;
        int const iCan = SelectHeldAmount(*m_pComponent, pItem) / iNeeded;
        iTimes         = iCan < iTimes ? iCan : iTimes;
    }
    return iTimes;
}
