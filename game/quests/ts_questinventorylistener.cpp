/*
 * Forwards the stack events to the quest without the index, so creation, change and deletion all
 * run the same check; the quest pointer is used untested and has to outlive the listener.
 */
#include "game/quests/ts_questinventorylistener.h"

#include "game/quests/ts_quest.h"

void gCQuestInventoryListener::OnStackCreate(TSI32, gCInventoryStack const * a_pStack)
{
    m_pQuest->OnInventoryStackChange(a_pStack);
}

void gCQuestInventoryListener::OnStackChange(TSI32, gCInventoryStack const * a_pStack)
{
    m_pQuest->OnInventoryStackChange(a_pStack);
}

void gCQuestInventoryListener::OnStackDelete(TSI32, gCInventoryStack const * a_pStack)
{
    m_pQuest->OnInventoryStackChange(a_pStack);
}

void gCQuestInventoryListener::OnDestroyInventory()
{
    // The quest deletes this listener: nothing may follow the call.
    m_pQuest->RemoveInventoryListener();
}
