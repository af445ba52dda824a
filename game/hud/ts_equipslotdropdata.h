#ifndef TS_EQUIPSLOTDROPDATA_H_INCLUDED
#define TS_EQUIPSLOTDROPDATA_H_INCLUDED

// gCEquipslotDropData: a stack payload that also names an equip slot; the
// base keeps the stack index, with no sender and no owner.

#include "game/hud/ts_basedropdata.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"

class GAME_EXPORT gCEquipslotDropData : public gCBaseDropData
{
public:
    gCEquipslotDropData();
    gCEquipslotDropData(gEEquipSlot a_enuEquipSlot, TSI32 a_iStackIndex);
    gCEquipslotDropData(gCEquipslotDropData const & a_Source);
    gCEquipslotDropData & operator=(gCEquipslotDropData const & a_Source);
    ~gCEquipslotDropData() override;

    static gCEquipslotDropData * Spawn(gEEquipSlot a_enuEquipSlot, TSI32 a_iStackIndex);
    // Null for any other payload.
    static gCEquipslotDropData * FromDataObject(IRKGuiDataObject2 * a_pData);

    gEDropDataKind GetDropDataKind() const override;
    gEEquipSlot    GetEquipslot() const { return m_enuEquipSlot; }

private:
    gEEquipSlot m_enuEquipSlot;
};

#endif
