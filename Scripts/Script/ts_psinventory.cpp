/*
 * Gives scripts guarded access to one entity's inventory. Calls go through the component pointer
 * that the constructor looks up, and when it is null they answer a neutral value such as 0, -1,
 * false, None or an empty object, or do nothing. Queries read the component, a stack or the
 * stack's item; operations screen their arguments and then forward them. Where an operation is
 * recorded through ScriptLog, that happens before the checks, so a refused call shows up in the
 * log too; AssureItems and TransferAmountTo record nothing.
 */
#include "Scripts/Script/ts_psinventory.h"

#include <string>

#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"

// The component is looked up once and kept as a raw pointer that the class neither refreshes nor
// frees, so a wrapper must not be used after the entity's inventory is gone. The owner is kept for
// the log records.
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
    // Zero passes here, unlike in CreateItems. A negative amount has to be turned away before the
    // cast, since -1 as TSU32 would ask for 4294967295 items.
    if (!m_pComponent || !pTemplate || a_iAmount < 0)
        return -1;
    return m_pComponent->AssureItems(pTemplate->GetID(), static_cast<TSU32>(a_iAmount), a_enuType);
}

int PSInventory::CreateItems(Template const & a_Template, int a_iAmount, gEStackType a_enuType)
{
    eCTemplateEntity const * pTemplate = a_Template.GetInstance();
    // IsRecording is asked first so that the strings are built only when they are wanted. The name
    // comes from a_Template because pTemplate may still be null at this point.
    if (ScriptLog::IsRecording())
        ScriptLog::Record("CreateItems", m_Owner,
                          {std::string(a_Template.GetName().GetText()), std::to_string(a_iAmount),
                           std::to_string(static_cast<int>(a_enuType))});
    if (!m_pComponent || !pTemplate || a_iAmount < 1)
        return -1;
    return m_pComponent->CreateItems(pTemplate, static_cast<TSU32>(a_iAmount), a_enuType);
}

bool PSInventory::DeleteItems(int a_iIndex, int a_iAmount)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("DeleteItems", m_Owner, {std::to_string(a_iIndex), std::to_string(a_iAmount)});
    // The amount is tested before the cast, so zero and negative amounts do not reach the
    // component; whether the index names a stack is left to the component.
    return m_pComponent && a_iAmount > 0 && m_pComponent->DeleteItems(a_iIndex, static_cast<TSU32>(a_iAmount));
}

bool PSInventory::EquipStack(int a_iIndex)
{
    ScriptLog::Record("EquipStack", m_Owner, {std::to_string(a_iIndex)});
    return m_pComponent && a_iIndex >= 0 && m_pComponent->EquipStack(a_iIndex);
}

bool PSInventory::HoldStacks(int a_iLeftIndex, int a_iRightIndex)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("HoldStacks", m_Owner, {std::to_string(a_iLeftIndex), std::to_string(a_iRightIndex)});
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
    return m_pComponent ? m_pComponent->FindStackIndex(static_cast<gEEquipSlot>(a_iEquipSlot)) : -1;
}

namespace
{
    // Resolves an index to the item component for the use type, hold type and effect material
    // queries. Null covers three cases alike: no inventory, no stack at the index, and a stack
    // without an item component.
    gCItem_PS const * InventoryItemOf(gCInventory_PS * a_pComponent, int a_iIndex)
    {
        gCInventoryStack const * pStack = a_pComponent ? a_pComponent->GetStack(a_iIndex) : nullptr;
        return pStack ? pStack->GetItemComponent() : nullptr;
    }
} // namespace

bool PSInventory::IsHoldingLeft(int a_iIndex) const
{
    // A plain comparison, so -1 matches whenever GetLeftHoldStack answers -1, for instance without
    // an inventory.
    return GetLeftHoldStack() == a_iIndex;
}

bool PSInventory::IsHoldingRight(int a_iIndex) const
{
    return GetRightHoldStack() == a_iIndex;
}

bool PSInventory::IsHoldingStacks(int a_iLeftIndex, int a_iRightIndex) const
{
    return IsHoldingLeft(a_iLeftIndex) && IsHoldingRight(a_iRightIndex);
}

bool PSInventory::HoldLeftStack(int a_iIndex)
{
    ScriptLog::Record("HoldLeftStack", m_Owner, {std::to_string(a_iIndex)});
    return m_pComponent && m_pComponent->HoldStackLeftHand(a_iIndex);
}

bool PSInventory::HoldRightStack(int a_iIndex)
{
    ScriptLog::Record("HoldRightStack", m_Owner, {std::to_string(a_iIndex)});
    return m_pComponent && m_pComponent->HoldStackRightHand(a_iIndex);
}

void PSInventory::SwapHoldSlots()
{
    ScriptLog::Record("SwapHoldSlots", m_Owner);
    // The right hand's stack is passed as the left one and the reverse. Both indices are read as
    // arguments before HoldStacks changes anything, so no temporary is needed: with 3 on the left
    // and 5 on the right the call is HoldStacks(5, 3).
    if (m_pComponent)
        m_pComponent->HoldStacks(GetRightHoldStack(), GetLeftHoldStack());
}

int PSInventory::SplitStack(int a_iIndex, int a_iAmount)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("SplitStack", m_Owner, {std::to_string(a_iIndex), std::to_string(a_iAmount)});
    // The component writes the new stack's index into iNew. It is returned only when the split
    // succeeds; a refused split answers -1 whatever iNew holds by then.
    TSI32 iNew = -1;
    if (!m_pComponent || a_iAmount <= 0 || !m_pComponent->SplitStack(a_iIndex, static_cast<TSU32>(a_iAmount), iNew))
        return -1;
    return iNew;
}

void PSInventory::MergeStacks()
{
    ScriptLog::Record("MergeStacks", m_Owner);
    if (m_pComponent)
        m_pComponent->MergeStacks();
}

bool PSInventory::ConsumeItems(int a_iIndex, int a_iAmount)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("ConsumeItems", m_Owner, {std::to_string(a_iIndex), std::to_string(a_iAmount)});
    return m_pComponent && a_iAmount > 0 && m_pComponent->ConsumeItems(a_iIndex, static_cast<TSU32>(a_iAmount));
}

int PSInventory::GetAmount(int a_iIndex) const
{
    // The index is validated before the component is asked, and the 0 for a missing stack lets
    // GetItemAmount add the answer as it is.
    return m_pComponent && m_pComponent->IsValidIndex(a_iIndex) ? m_pComponent->GetAmount(a_iIndex) : 0;
}

void PSInventory::SetAmount(int a_iIndex, int a_iAmount)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("SetAmount", m_Owner, {std::to_string(a_iIndex), std::to_string(a_iAmount)});
    if (m_pComponent && m_pComponent->IsValidIndex(a_iIndex))
        m_pComponent->SetAmount(a_iIndex, a_iAmount, TSTrue);
}

int PSInventory::GetUseType(int a_iIndex) const
{
    gCItem_PS const * pItem = InventoryItemOf(m_pComponent, a_iIndex);
    return pItem ? static_cast<int>(pItem->GetUseType()) : 0;
}

int PSInventory::GetHoldType(int a_iIndex) const
{
    gCItem_PS const * pItem = InventoryItemOf(m_pComponent, a_iIndex);
    return pItem ? static_cast<int>(pItem->GetHoldType().GetValue()) : 0;
}

bCString PSInventory::GetEffectMaterial(int a_iIndex) const
{
    gCItem_PS const * pItem = InventoryItemOf(m_pComponent, a_iIndex);
    return pItem ? pItem->GetEffectMaterial() : bCString();
}

Entity PSInventory::DropLeftHoldItem()
{
    ScriptLog::Record("DropLeftHoldItem", m_Owner);
    // The getter checks the component itself, so it may be called before the test below; a
    // negative index then covers both an empty hand and a missing inventory. The 1 passed to the
    // drop asks for a single item, however many the stack holds.
    int const iLeft = GetLeftHoldStack();
    if (!m_pComponent || iLeft < 0)
        return None;
    return Entity(m_pComponent->DropItemsFromStack(iLeft, 1, nullptr));
}

int PSInventory::InsertStack(Entity const & a_Item)
{
    ScriptLog::Record("InsertStack", m_Owner, {ScriptLog::NameOf(a_Item)});
    return m_pComponent && a_Item.GetInstance() ? m_pComponent->InsertStack(a_Item.GetInstance()) : -1;
}

Entity PSInventory::DropRightHoldItem()
{
    ScriptLog::Record("DropRightHoldItem", m_Owner);
    int const iRight = GetRightHoldStack();
    if (!m_pComponent || iRight < 0)
        return None;
    return Entity(m_pComponent->DropItemsFromStack(iRight, 1, nullptr));
}

int PSInventory::FindStackIndex(Template const & a_Template, int a_iStackType, bool) const
{
    eCTemplateEntity const * pTemplate = a_Template.GetInstance();
    if (!m_pComponent || !pTemplate)
        return -1;
    // A negative type selects the overload that takes no type. Cast to gEStackType instead, -1
    // would be searched for as if it were a real stack type.
    if (a_iStackType < 0)
        return m_pComponent->FindStackIndex(pTemplate->GetID(), -1);
    return m_pComponent->FindStackIndex(pTemplate->GetID(), static_cast<gEStackType>(a_iStackType), -1);
}

bool PSInventory::TransferAmountTo(Entity const & a_Other, int a_iIndex, int a_iAmount)
{
    gCInventory_PS * pTarget = g_GetInventoryComponent<gCInventory_PS>(a_Other.GetInstance());
    if (!m_pComponent || !pTarget || a_iAmount <= 0)
        return false;
    // The stack is fetched for its type, which is handed to the transfer along with the amount.
    // Without a stack at the index there is no type to pass, and the transfer is not attempted.
    gCInventoryStack const * pStack = m_pComponent->GetStack(a_iIndex);
    return pStack && m_pComponent->TransferItemsTo(pTarget, a_iIndex, a_iAmount, pStack->GetType().GetValue());
}

bool PSInventory::UnEquipStack(int a_iIndex)
{
    ScriptLog::Record("UnEquipStack", m_Owner, {std::to_string(a_iIndex)});
    return m_pComponent && a_iIndex >= 0 && m_pComponent->UnEquipStack(a_iIndex, TSTrue);
}

int PSInventory::IDToStack(int a_iID) const
{
    // Serials are compared as unsigned values, so without this test an ID of -1 would be searched
    // for as 4294967295.
    if (!m_pComponent || a_iID < 0)
        return -1;
    // The index found holds only until stacks are removed or reordered; callers that keep a
    // reference to a stack across such changes should keep the ID and resolve it again.
    for (TSI32 i = 0; i < m_pComponent->GetStackCount(); ++i)
        if (gCInventoryStack const * pStack = m_pComponent->GetStack(i))
            if (pStack->GetSerial() == static_cast<TSU32>(a_iID))
                return i;
    return -1;
}

int PSInventory::GetItemAmount(Template const & a_Template) const
{
    // An empty template has to leave here, because its null instance would compare equal to that
    // of any stack whose template is missing.
    if (!a_Template.GetInstance())
        return 0;
    int iAmount = 0;
    // Hidden stacks are counted as well, unlike in HasItems. Stacks of 3 and 4 of the template
    // with a different one between them give 7.
    for (int i = 0; i < GetStackCount(); ++i)
        if (GetTemplateItem(i).GetInstance() == a_Template.GetInstance())
            iAmount += GetAmount(i);
    return iAmount;
}
