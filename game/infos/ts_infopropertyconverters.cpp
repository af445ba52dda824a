/*
 * Supplies quest names as suggestions, asking the quest manager anew on each call.
 */
#include "game/infos/ts_infopropertyconverters.h"

#include "game/quests/ts_questmanager.h"

int gCPropertyTypeConverterQuestName::GetChoiceCount()
{
    gCQuestManager const * pManager = gCQuestManager::GetInstance();
    return pManager ? pManager->GetQuestCount() : 0;
}

bCString gCPropertyTypeConverterQuestName::GetChoice(int a_iIndex)
{
    gCQuestManager const * pManager = gCQuestManager::GetInstance();
    gCQuest const *        pQuest   = pManager ? pManager->GetQuestAt(a_iIndex) : nullptr;
    // Count and choice are separate calls, so an index that no longer has a quest must still give
    // a name.
    return pQuest ? pQuest->GetName() : bCString();
}
