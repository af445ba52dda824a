/*
 * Crafts a recipe's result out of the stacks in the owner's inventory. Synthesize works in rounds:
 * CraftHeldAmount checks the ingredients, CraftTakeAmount removes them, and the component then
 * creates the result. HasItems uses the same count, so it follows the crafting rule that hidden
 * stacks do not contribute. The selection methods only read and write the picked number on a
 * stack; Synthesize does not look at it and takes its count from the caller.
 */
#include <string>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"

namespace
{
    // More than a page can pick; a count from data beyond it (a recipe
    // without ingredients would run through every one) is cut to it.
    constexpr int g_iCraftMaxCount = 999;

    // The items of the template in stacks that are not hidden.
    TSI32 CraftHeldAmount(gCInventory_PS const & a_Inventory, eCTemplateEntity const * a_pTemplate)
    {
        TSI32 iAmount = 0;
        for (TSI32 i = 0; i < a_Inventory.GetStackCount(); ++i)
        {
            gCInventoryStack const * pStack = a_Inventory.GetStack(i);
            // CraftTakeAmount skips stacks by the same conditions. The two must stay in step, or a
            // round could pass the check on items that are then not taken.
            if (pStack && pStack->GetType().GetValue() != gEStackType_Hidden &&
                pStack->GetTemplate().GetEntity() == a_pTemplate)
                iAmount += pStack->GetAmount();
        }
        return iAmount;
    }

    // Takes that many from the last matching stacks first, so that the
    // indices still to visit stay where they are when a stack goes.
    void CraftTakeAmount(gCInventory_PS & a_Inventory, eCTemplateEntity const * a_pTemplate, TSI32 a_iAmount)
    {
        for (TSI32 i = a_Inventory.GetStackCount() - 1; i >= 0 && a_iAmount > 0; --i)
        {
            gCInventoryStack const * pStack = a_Inventory.GetStack(i);
            if (!pStack || pStack->GetType().GetValue() == gEStackType_Hidden ||
                pStack->GetTemplate().GetEntity() != a_pTemplate)
                continue;
            // Takes the whole stack or just the rest still needed. For 5 items with 4 in stack 1
            // and 3 in stack 3, stack 3 gives 3 first and stack 1 gives the remaining 2.
            TSI32 const iTake = pStack->GetAmount() < a_iAmount ? pStack->GetAmount() : a_iAmount;
            // The rest shrinks only when the deletion succeeded; otherwise the loop tries to cover
            // the same amount from lower stacks.
            if (iTake > 0 && a_Inventory.DeleteItems(i, static_cast<TSU32>(iTake)))
                a_iAmount -= iTake;
        }
    }
} // namespace

int PSInventory::GetSelection(int a_iIndex) const
{
    return m_pComponent ? m_pComponent->GetSelection(a_iIndex) : 0;
}

void PSInventory::SetSelection(int a_iIndex, int a_iValue)
{
    if (!m_pComponent || !m_pComponent->IsValidIndex(a_iIndex))
        return;
    // The limit is raised before the selection is set, and it is never lowered here: a limit of 5
    // becomes 8 for a value of 8, while a limit of 10 stays.
    if (m_pComponent->GetSelectLimit(a_iIndex) < a_iValue)
        m_pComponent->SetSelectLimit(a_iIndex, a_iValue, TSFalse);
    m_pComponent->SetSelection(a_iIndex, a_iValue, TSTrue);
}

int PSInventory::Synthesize(Template const & a_Recipe, int a_iCount)
{
    auto const *             pRecipe = g_GetInventoryComponent<gCRecipe_PS>(a_Recipe.GetInstance());
    eCTemplateEntity const * pResult = pRecipe ? pRecipe->GetResultItem().GetEntity() : nullptr;
    int                      iMade   = 0;
    if (m_pComponent && pResult)
    {
        bTObjArray<gCCraftIngredient> const & arrIngredients = pRecipe->GetCraftIngredients();
        TSU32 const u32Yield = pRecipe->GetResultAmount() > 0 ? pRecipe->GetResultAmount() : 1u;
        // Only the upper end is cut. A zero or negative count passes through, the loop does not
        // run, and 0 is returned.
        int const   iCount   = a_iCount < g_iCraftMaxCount ? a_iCount : g_iCraftMaxCount;
        for (; iMade < iCount; ++iMade)
        {
            // All ingredients are checked before any is taken, so a round that fails removes
            // nothing. Amounts are counted afresh in each round because the previous one changed
            // the stacks. With one ingredient needed 3 times, 7 held and a count of 5, the rounds
            // leave 4 and then 1, and the result is 2.
            bool bComplete = true;
            for (TSI32 i = 0; i < arrIngredients.GetCount() && bComplete; ++i)
            {
                eCTemplateEntity const * pItem = arrIngredients[i].GetItemTemplate().GetEntity();
                // An ingredient whose template is missing fails the round, so such a recipe is not
                // crafted at all.
                bComplete                      = pItem && CraftHeldAmount(*m_pComponent, pItem) >=
                                         static_cast<TSI32>(arrIngredients[i].GetItemAmount());
            }
            if (!bComplete)
                break;
            for (TSI32 i = 0; i < arrIngredients.GetCount(); ++i)
                CraftTakeAmount(*m_pComponent, arrIngredients[i].GetItemTemplate().GetEntity(),
                                static_cast<TSI32>(arrIngredients[i].GetItemAmount()));
            m_pComponent->CreateItems(pResult, u32Yield, gEStackType_Normal);
        }
    }
    // Recorded after the loop because the number made is part of the record; attempts that made
    // nothing are recorded with 0.
    if (ScriptLog::IsRecording())
        ScriptLog::Record("Synthesize", m_Owner,
                          {a_Recipe.GetName().GetText(), std::to_string(a_iCount), std::to_string(iMade)});
    return iMade;
}

bool PSInventory::HasItems(Template const & a_Template, int a_iAmount) const
{
    // For a valid template an amount of 0 or less is always met, even when none is held.
    return m_pComponent && a_Template.IsValid() &&
           CraftHeldAmount(*m_pComponent, a_Template.GetInstance()) >= a_iAmount;
}
