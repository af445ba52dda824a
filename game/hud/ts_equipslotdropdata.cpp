/*
 * Builds, copies and recognises the drag payload for an equip slot. Spawn makes one through
 * g_SpawnDropData, and FromDataObject finds it again in a data object by asking for the kind that
 * GetDropDataKind reports.
 */
#include "game/hud/ts_equipslotdropdata.h"

gCEquipslotDropData::gCEquipslotDropData() : gCEquipslotDropData(static_cast<gEEquipSlot>(-1), -1) {}

gCEquipslotDropData::gCEquipslotDropData(gEEquipSlot a_enuEquipSlot, TSI32 a_iStackIndex)
    : gCBaseDropData(a_iStackIndex, nullptr, eCEntityProxy()), m_enuEquipSlot(a_enuEquipSlot)
{
}

gCEquipslotDropData::gCEquipslotDropData(gCEquipslotDropData const & a_Source)
    : gCBaseDropData(a_Source), m_enuEquipSlot(a_Source.m_enuEquipSlot)
{
}

gCEquipslotDropData & gCEquipslotDropData::operator=(gCEquipslotDropData const & a_Source)
{
    gCBaseDropData::operator=(a_Source);
    m_enuEquipSlot = a_Source.m_enuEquipSlot;
    return *this;
}

gCEquipslotDropData::~gCEquipslotDropData() = default;

gCEquipslotDropData * gCEquipslotDropData::Spawn(gEEquipSlot a_enuEquipSlot, TSI32 a_iStackIndex)
{
    return g_SpawnDropData<gCEquipslotDropData>(a_enuEquipSlot, a_iStackIndex);
}

gCEquipslotDropData * gCEquipslotDropData::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    // The kind is tested before the downcast because the base lookup can yield a payload of
    // another kind. The && also turns a null from the base into a null result.
    gCBaseDropData * pBase = gCBaseDropData::FromDataObject(a_pData);
    return pBase && pBase->GetDropDataKind() == gEDropDataKind_Equipslot ? static_cast<gCEquipslotDropData *>(pBase)
                                                                         : nullptr;
}

gEDropDataKind gCEquipslotDropData::GetDropDataKind() const
{
    return gEDropDataKind_Equipslot;
}
