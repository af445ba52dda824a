/*
 * Connects stacks with quick slots and equip slots, and sorts them. Indices and slots are screened
 * here before the component does the work, and the three changing methods record the call first,
 * refused or not.
 */
#include <string>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/inventory/ts_inventory_ps.h"

namespace
{
    // EquipStackToSlot accepts the slot values from this one to the next, both included, so the
    // check depends on the numeric order of gEEquipSlot.
    constexpr int g_iQuickSlotLowestEquip  = gEEquipSlot_MeleeWeapon;
    constexpr int g_iQuickSlotHighestEquip = gEEquipSlot_Head;
} // namespace

int PSInventory::FindStackIndexByQuickSlot(int a_iSlot) const
{
    if (!m_pComponent || a_iSlot < 0)
        return -1;
    return m_pComponent->FindStackIndexByHotKey(a_iSlot);
}

bool PSInventory::EquipStackToSlot(int a_iIndex, int a_iEquipSlot)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("EquipStackToSlot", m_Owner, {std::to_string(a_iIndex), std::to_string(a_iEquipSlot)});
    // The slot is compared as an int, so an out-of-range number is refused before it is cast to
    // the enum.
    if (!m_pComponent || !m_pComponent->IsValidIndex(a_iIndex) || a_iEquipSlot < g_iQuickSlotLowestEquip ||
        a_iEquipSlot > g_iQuickSlotHighestEquip)
        return false;
    return m_pComponent->EquipStackToSlot(a_iIndex, static_cast<gEEquipSlot>(a_iEquipSlot));
}

bool PSInventory::AssignStackToQuickSlot(int a_iIndex, int a_iSlot)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("AssignStackToQuickSlot", m_Owner, {std::to_string(a_iIndex), std::to_string(a_iSlot)});
    if (!m_pComponent || !m_pComponent->IsValidIndex(a_iIndex))
        return false;
    // A negative slot is "none": the stack leaves its quick slot and no
    // other stack loses one.
    m_pComponent->SetStackHotKey(a_iIndex, a_iSlot < 0 ? 0xFFFFFFFFu : static_cast<TSU32>(a_iSlot));
    return true;
}

void PSInventory::ArrangeStacks()
{
    ScriptLog::Record("ArrangeStacks", m_Owner, {});
    if (m_pComponent)
        m_pComponent->SortStacks();
}
