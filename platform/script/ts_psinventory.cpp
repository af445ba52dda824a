/*
 * Turns script requests into calls on the entity's inventory component, found once in the
 * constructor, and wraps its stacks, templates and entities for scripts. Readers that take an
 * index resolve the stack first and answer a neutral value when there is none. Equipping, holding,
 * dropping and visibility updates are recorded before any check, so the log shows what was asked
 * for, not what succeeded; AssureItems and TransferAmountTo record nothing.
 */
#include "platform/script/ts_psinventory.h"

#include <string>

#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "platform/script/ts_scriptlog.h"

PSInventory::PSInventory(Entity const & a_Entity)
    : m_Owner(a_Entity), m_pComponent(g_GetInventoryComponent<gCInventory_PS>(a_Entity.GetInstance()))
{
}

int PSInventory::GetStackCount() const
{
    return m_pComponent ? m_pComponent->GetStackCount() : 0;
}

gEStackType PSInventory::GetStackType(int a_iIndex) const
{
    gCInventoryStack const * pStack = m_pComponent ? m_pComponent->GetStack(a_iIndex) : nullptr;
    return pStack ? pStack->GetType().GetValue() : gEStackType_Hidden;
}

Template PSInventory::GetTemplateItem(int a_iIndex) const
{
    gCInventoryStack const * pStack = m_pComponent ? m_pComponent->GetStack(a_iIndex) : nullptr;
    return pStack ? Template(pStack->GetTemplate().GetEntity()) : Template();
}

int PSInventory::AssureItems(Template const & a_Template, int a_iAmount, gEStackType a_enuType)
{
    eCTemplateEntity const * pTemplate = a_Template.GetInstance();
    // Negative amounts must be refused before the cast below: as an unsigned 32-bit number, -1
    // would ask for 4294967295 items. An amount of 0 is passed on.
    if (!m_pComponent || !pTemplate || a_iAmount < 0)
        return -1;
    return m_pComponent->AssureItems(pTemplate->GetID(), static_cast<TSU32>(a_iAmount), a_enuType);
}

bool PSInventory::EquipStack(int a_iIndex)
{
    ScriptLog::Record("EquipStack", m_Owner, {std::to_string(a_iIndex)});
    // A negative index is refused here, after the record, so EquipStack(-1) appears in the log but
    // never reaches the component.
    return m_pComponent && a_iIndex >= 0 && m_pComponent->EquipStack(a_iIndex);
}

bool PSInventory::HoldStacks(int a_iLeftIndex, int a_iRightIndex)
{
    ScriptLog::Record("HoldStacks", m_Owner, {std::to_string(a_iLeftIndex), std::to_string(a_iRightIndex)});
    // In contrast to EquipStack, the indices are not filtered, so a -1 for either hand reaches the
    // component.
    return m_pComponent && m_pComponent->HoldStacks(a_iLeftIndex, a_iRightIndex);
}

bool PSInventory::UpdateVisibility()
{
    ScriptLog::Record("UpdateVisibility", m_Owner);
    return m_pComponent && m_pComponent->UpdateVisibility();
}

int PSInventory::GetLeftHoldStack() const
{
    return m_pComponent ? m_pComponent->FindStackIndex(gESlot_LeftHand) : -1;
}

int PSInventory::GetRightHoldStack() const
{
    return m_pComponent ? m_pComponent->FindStackIndex(gESlot_RightHand) : -1;
}

bool PSInventory::DropLeftHoldItem()
{
    ScriptLog::Record("DropLeftHoldItem", m_Owner);
    // Only whether DropSlot returned something is passed on; a script that needs the dropped
    // entity does not get it from here.
    return m_pComponent && m_pComponent->DropSlot(gESlot_LeftHand, nullptr) != nullptr;
}

bool PSInventory::DropRightHoldItem()
{
    ScriptLog::Record("DropRightHoldItem", m_Owner);
    return m_pComponent && m_pComponent->DropSlot(gESlot_RightHand, nullptr) != nullptr;
}

Entity PSInventory::GetLeftHandItem() const
{
    return Entity(m_pComponent ? m_pComponent->GetStackFromSlot(gESlot_LeftHand) : nullptr);
}

Entity PSInventory::GetRightHandItem() const
{
    return Entity(m_pComponent ? m_pComponent->GetStackFromSlot(gESlot_RightHand) : nullptr);
}

int PSInventory::GetEquipSlotStack(int a_iEquipSlot) const
{
    // The number is cast without a range check, so the caller must pass a gEEquipSlot value.
    return m_pComponent ? m_pComponent->FindStackIndex(static_cast<gEEquipSlot>(a_iEquipSlot)) : -1;
}

int PSInventory::FindStackIndex(Template const & a_Template, int a_iStackType, bool) const
{
    eCTemplateEntity const * pTemplate = a_Template.GetInstance();
    if (!m_pComponent || !pTemplate)
        return -1;
    // Any negative type, not just -1, picks the overload without a type filter; only numbers from
    // 0 up are cast to gEStackType.
    if (a_iStackType < 0)
        return m_pComponent->FindStackIndex(pTemplate->GetID(), -1);
    return m_pComponent->FindStackIndex(pTemplate->GetID(), static_cast<gEStackType>(a_iStackType), -1);
}

bool PSInventory::TransferAmountTo(Entity const & a_Other, int a_iIndex, int a_iAmount)
{
    gCInventory_PS * pTarget = g_GetInventoryComponent<gCInventory_PS>(a_Other.GetInstance());
    // Both sides need an inventory, and amounts of 0 or less are refused. The amount is not
    // compared with what the stack holds here.
    if (!m_pComponent || !pTarget || a_iAmount <= 0)
        return false;
    gCInventoryStack const * pStack = m_pComponent->GetStack(a_iIndex);
    // The stack's own type is handed over with the items. It is read as an argument, before the
    // transfer runs, so pStack is not touched once the transfer may have changed the stacks.
    return pStack && m_pComponent->TransferItemsTo(pTarget, a_iIndex, a_iAmount, pStack->GetType().GetValue());
}

int PSInventory::GetAmount(int a_iIndex) const
{
    gCInventoryStack const * pStack = m_pComponent ? m_pComponent->GetStack(a_iIndex) : nullptr;
    return pStack ? static_cast<int>(pStack->GetAmount()) : 0;
}
