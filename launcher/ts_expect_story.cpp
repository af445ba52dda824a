/*
 * Compares the quest manager's current chapter with the one a script step expects.
 */
#include "launcher/ts_expect_story.h"

#include "game/quests/ts_questmanager.h"

std::string g_PlayCheckChapter(TSI32 a_iChapter)
{
    gCQuestManager const * pManager = gCQuestManager::GetInstance();
    if (!pManager)
        return "no quest manager";
    TSU32 const u32Chapter = pManager->GetCurrentChapter();
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    return a_iChapter >= 0 && u32Chapter == static_cast<TSU32>(a_iChapter) ? std::string() : std::to_string(u32Chapter);
}
