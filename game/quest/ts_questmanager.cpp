/*
 * GetInstance returns null, so callers must handle having no manager.
 */
#include "game/quest/ts_questmanager.h"

gCQuestManager * gCQuestManager::GetInstance()
{
    return nullptr;
}

gCQuestManager::~gCQuestManager() = default;
