#ifndef TS_INVENTORYDROPDATA_H_INCLUDED
#define TS_INVENTORYDROPDATA_H_INCLUDED

// gCInventoryDropData: a stack payload that keeps the stack, the inventory
// entity, the stack's item template and the source window in fields of its
// own; the base stays at -1, no sender and no owner.

#include "game/hud/ts_basedropdata.h"

class GAME_EXPORT gCInventoryDropData : public gCBaseDropData
{
    template <class T, class... A> friend T * g_SpawnDropData(A &&... a_Args);

public:
    gCInventoryDropData(gCInventoryDropData const & a_Source);
    gCInventoryDropData & operator=(gCInventoryDropData const & a_Source);
    ~gCInventoryDropData() override;

    static gCInventoryDropData * Spawn(TSU32 a_u32Stack, eCEntity * a_pInventory, eCGuiWindow2 * a_pSourceWindow);
    // This payload or the craft payload; null for any other.
    static gCInventoryDropData * FromDataObject(IRKGuiDataObject2 * a_pData);

    gEDropDataKind GetDropDataKind() const override;

    TSI32          GetStack() const { return static_cast<TSI32>(m_u32Stack); }
    eCEntity *     GetTemplate() const { return m_Template.GetEntity(); }
    eCEntity *     GetInventory() const { return m_Inventory.GetEntity(); }
    eCGuiWindow2 * GetSourceWindow() const { return m_pSourceWindow; }

protected:
    // The template is the item template of the inventory's stack, when the
    // entity has an inventory with such a stack; otherwise none.
    gCInventoryDropData(TSU32 a_u32Stack, eCEntity * a_pInventory, eCGuiWindow2 * a_pSourceWindow);

    void SetTemplate(eCEntity * a_pTemplate) { m_Template.SetEntity(a_pTemplate); }

private:
    TSU32          m_u32Stack;
    eCEntityProxy  m_Inventory;
    eCEntityProxy  m_Template;
    eCGuiWindow2 * m_pSourceWindow;
};

#endif
