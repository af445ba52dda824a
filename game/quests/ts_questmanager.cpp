#include "game/quests/ts_questmanager.h"

gCQuestManager * gCQuestManager::GetInstance()
{
    return nullptr;
}

gCQuestManager::~gCQuestManager() = default;

gCQuest * gCQuestManager::GetQuest(bCString const &) const
{
    return nullptr;
}
