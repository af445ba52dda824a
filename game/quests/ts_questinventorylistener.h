#ifndef TS_QUESTINVENTORYLISTENER_H_INCLUDED
#define TS_QUESTINVENTORYLISTENER_H_INCLUDED

// gCQuestInventoryListener: what a HasItems or Plunder quest hears of its
// destination's inventory. Every stack created, changed or deleted goes to
// the quest's stack check; a sort means nothing; the inventory's end makes
// the quest drop (and delete) the listener. The quest owns it.

#include "game/inventory/ts_inventory_ps.h"
#include "game_export.h"

class gCQuest;

class GAME_EXPORT gCQuestInventoryListener : public gCInventoryListener
{
public:
    explicit gCQuestInventoryListener(gCQuest * a_pQuest) : m_pQuest(a_pQuest) {}
    ~gCQuestInventoryListener() override = default;

public:
    void OnStackCreate(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void OnStackChange(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void OnStackDelete(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void OnSortInventory() override {}
    void OnDestroyInventory() override;

private:
    gCQuest * m_pQuest;
};

#endif
