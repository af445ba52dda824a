/*
 * Builds the payload of an inventory stack and looks up its item template once, during
 * construction; a later change of the stack does not renew it. Recognition builds on the base
 * class and then narrows by kind.
 */
#include "game/hud/ts_inventorydropdata.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"

gCInventoryDropData::gCInventoryDropData(TSU32 a_u32Stack, eCEntity * a_pInventory, eCGuiWindow2 * a_pSourceWindow)
    : gCBaseDropData(-1, nullptr, eCEntityProxy()), m_u32Stack(a_u32Stack), m_Inventory(a_pInventory),
      m_pSourceWindow(a_pSourceWindow)
{
    // Without an entity the template stays empty, but the stack number and the source window are
    // kept.
    if (!a_pInventory)
        return;
    // The craft payload casts a signed stack number, so -1 arrives as 0xFFFFFFFF; the limit below
    // stops it before GetStack, and the template stays empty.
    auto * pInventory = static_cast<gCInventory_PS *>(a_pInventory->GetPropertySet(eEPropertySetType_Inventory));
    // A stack number beyond the signed range is no index of any stack.
    gCInventoryStack const * pStack =
        pInventory && a_u32Stack <= 0x7FFFFFFFu ? pInventory->GetStack(static_cast<TSI32>(a_u32Stack)) : nullptr;
    if (pStack)
        m_Template.SetEntity(pStack->GetTemplate().GetEntity());
}

// The template is copied rather than looked up again, so both payloads name the same item.
gCInventoryDropData::gCInventoryDropData(gCInventoryDropData const & a_Source)
    : gCBaseDropData(a_Source), m_u32Stack(a_Source.m_u32Stack), m_Inventory(a_Source.m_Inventory),
      m_Template(a_Source.m_Template), m_pSourceWindow(a_Source.m_pSourceWindow)
{
}

gCInventoryDropData & gCInventoryDropData::operator=(gCInventoryDropData const & a_Source)
{
    gCBaseDropData::operator=(a_Source);
    m_u32Stack      = a_Source.m_u32Stack;
    m_Inventory     = a_Source.m_Inventory;
    m_Template      = a_Source.m_Template;
    m_pSourceWindow = a_Source.m_pSourceWindow;
    return *this;
}

gCInventoryDropData::~gCInventoryDropData() = default;

gCInventoryDropData * gCInventoryDropData::Spawn(TSU32 a_u32Stack, eCEntity * a_pInventory,
                                                 eCGuiWindow2 * a_pSourceWindow)
{
    return g_SpawnDropData<gCInventoryDropData>(a_u32Stack, a_pInventory, a_pSourceWindow);
}

gCInventoryDropData * gCInventoryDropData::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    gCBaseDropData * pBase = gCBaseDropData::FromDataObject(a_pData);
    if (!pBase)
        return nullptr;
    // The kind is virtual and names the real class. The craft payload derives from this class, so
    // the cast holds for both kinds; a further derived class with its own kind gets null until it
    // is added here.
    gEDropDataKind const enuKind = pBase->GetDropDataKind();
    return enuKind == gEDropDataKind_Inventory || enuKind == gEDropDataKind_InventoryCraft
               ? static_cast<gCInventoryDropData *>(pBase)
               : nullptr;
}

gEDropDataKind gCInventoryDropData::GetDropDataKind() const
{
    return gEDropDataKind_Inventory;
}
