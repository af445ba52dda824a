/*
 * Lets a character use items from its inventory, chosen by stack index or by quick slot. Both
 * paths log the call, resolve the choice to an item template, check that the template offers the
 * fitting interaction type and then begin that interaction on the character's own component. The
 * check wraps the template in a temporary PSInteraction, built by the constructor below.
 */
#include <string>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"

// Only the component is set; m_Entity stays default constructed, so methods that rely on the
// entity have none to work with here.
PSInteraction::PSInteraction(Template const & a_Template)
    : m_pComponent(a_Template.GetInstance() ? static_cast<gCInteraction_PS *>(a_Template.GetInstance()->GetPropertySet(
                                                  eEPropertySetType_Interaction))
                                            : nullptr)
{
}

bool PSInteraction::HasInteractionOfType(int a_iType) const
{
    if (!m_pComponent)
        return false;
    for (TSI32 i = 0; i < m_pComponent->GetInteractionCount(); ++i)
    {
        gCInteraction const * pInteraction = m_pComponent->GetInteractionAt(i);
        // Empty entries are skipped, and the first match ends the search.
        if (pInteraction && static_cast<int>(pInteraction->GetType().GetValue()) == a_iType)
            return true;
    }
    return false;
}

bool PSInteraction::PlayerUseStack(int a_iStack)
{
    ScriptLog::Record("PlayerUseStack", m_Entity, {std::to_string(a_iStack)});
    if (!m_pComponent)
        return false;
    PSInventory const Inventory(m_Entity);
    // Valid indices run from 0 to the count less one: with three stacks, 2 passes while 3 and -1
    // are refused.
    if (a_iStack < 0 || a_iStack >= Inventory.GetStackCount())
        return false;
    eCTemplateEntity * pItem = Inventory.GetTemplateItem(a_iStack).GetInstance();
    if (!pItem ||
        !PSInteraction(Inventory.GetTemplateItem(a_iStack)).HasInteractionOfType(gEInteractionType_InventoryUse_Player))
        return false;
    return m_pComponent->BeginInteraction(pItem, gEInteractionType_InventoryUse_Player, a_iStack);
}

bool PSInteraction::PlayerUseQuickSlot(int a_iSlot)
{
    ScriptLog::Record("PlayerUseQuickSlot", m_Entity, {std::to_string(a_iSlot)});
    if (!m_pComponent || a_iSlot < 0)
        return false;
    PSInventory const Inventory(m_Entity);
    // Slot and stack index are different numbers. If stack 7 lies in slot 4, a call with 4 finds 7
    // here, takes the item from stack 7 and begins the interaction with 4.
    int const         iStack = Inventory.FindStackIndexByQuickSlot(a_iSlot);
    if (iStack < 0 || iStack >= Inventory.GetStackCount())
        return false;
    Template const     Item  = Inventory.GetTemplateItem(iStack);
    eCTemplateEntity * pItem = Item.GetInstance();
    if (!pItem || !PSInteraction(Item).HasInteractionOfType(gEInteractionType_QuickUse_Player))
        return false;
    // The quick-use functions find the stack again by the slot they are
    // given, so the slot is the interaction's integer.
    return m_pComponent->BeginInteraction(pItem, gEInteractionType_QuickUse_Player, a_iSlot);
}
