/*
 * Saves the running game under a name and puts its progress into one line of text. The methods are
 * static and read the game's singletons, not the script's steps, so they give the state at the
 * moment of the call. DescribeGame appends one part after another and takes its number of won
 * fights from CountFightsWon, which walks the scene anew each time.
 */
#include "launcher/play/ts_playscript.h"

#include <array>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "launcher/play/ts_playfinders.h"
#include "launcher/play/ts_playparse.h"
#include "winframe/ts_virtualfilesystem.h"

// The summary of a run: what the game has come to, and its save.

TSBool aCPlayScript::SaveGame(std::string const & a_strName, TSU64 & a_u64Size)
{
    bCString const      strName(a_strName.c_str());
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    gCSaveGame          Info;
    // A write still pending is completed before the new save starts, so that the result read below
    // belongs to this save.
    Manager.CompleteDeferredWrite(TSTrue);
    Manager.UpdateThumbnail();
    // The order matters: Save may leave its write deferred, so the write is completed before its
    // result is asked for. On failure a_u64Size keeps the caller's value.
    if (!Manager.Save(strName, strName, TSTrue, Info) || !Manager.CompleteDeferredWrite(TSTrue) ||
        !Manager.GetLastWriteResult())
        return TSFalse;
    // Measured only after the completed write, since the file might not have its full size before.
    a_u64Size =
        static_cast<TSU64>(CFXVirtualFileSystem::GetInstance().GetFileSize(gCSaveGameManager::GetFilePath(strName)));
    return TSTrue;
}

TSI32 aCPlayScript::CountFightsWon()
{
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return 0;
    bTPtrArray<eCEntity *> arrEntities;
    pScene->GetEntitiesByPartName(bCString(), arrEntities, eEEntityType_Node);
    TSI32 iWon = 0;
    for (eCEntity * pEntity : arrEntities)
    {
        eCEntityPropertySet * pSet = pEntity ? pEntity->GetPropertySet(eEPropertySetType_NPC) : nullptr;
        // The kind is checked before the cast; null entities and those without an NPC set are
        // passed over.
        if (pSet && pSet->IsKindOf(&gCNPC_PS::GetThisType()) &&
            static_cast<gCNPC_PS const *>(pSet)->GetDefeatedByPlayer())
            ++iWon;
    }
    return iWon;
}

std::string aCPlayScript::DescribeGame()
{
    // Each part brings its own leading comma, so the text is meant to follow other words; it stays
    // empty when no part applies.
    std::string strText;
    if (gCInfoSystem * pInfos = PlayInfoSystem())
    {
        TSI32 iTold = 0;
        for (gCInfo const * pInfo : pInfos->GetAllInfos())
            if (pInfo && pInfo->GetInfoGiven())
                ++iTold;
        strText += ", infos told " + std::to_string(iTold);
    }
    if (gCQuestManager const * pQuests = gCQuestManager::GetInstance())
    {
        std::array<TSI32, gEQuestStatus_Count> arrCounts{};
        for (TSI32 i = 0; i < pQuests->GetQuestCount(); ++i)
            if (gCQuest const * pQuest = pQuests->GetQuestAt(i))
            {
                TSI32 const iStatus = static_cast<TSI32>(pQuest->GetStatus().GetValue());
                // The status indexes the array, so a value outside it is left uncounted.
                if (iStatus >= 0 && iStatus < gEQuestStatus_Count)
                    ++arrCounts[static_cast<std::size_t>(iStatus)];
            }
        strText += ", quests " + std::to_string(arrCounts[gEQuestStatus_Success]) + " succeeded, " +
                   std::to_string(arrCounts[gEQuestStatus_Running]) + " running";
        // The remaining statuses appear only when not zero, worded by g_arrPlayStatusSummary,
        // which must keep the order of the status values.
        for (std::size_t u = 0; u < arrCounts.size(); ++u)
            if (arrCounts[u] != 0 && u != gEQuestStatus_Success && u != gEQuestStatus_Running)
                strText += ", " + std::to_string(arrCounts[u]) + " " + g_arrPlayStatusSummary[u];
    }
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    if (auto const * pInventory =
            pPlayer ? static_cast<gCInventory_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory))
                    : nullptr)
    {
        strText += ", player items " + std::to_string(PlayItemCount(*pInventory));
    }
    // The fights hang on the player's skills too: without that set neither level nor fights are
    // shown.
    if (auto const * pSkills =
            pPlayer ? static_cast<gCSkills_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr)
        strText += ", level " + std::to_string(pSkills->GetSkillValue(gESkill_Stat_LV)) + ", fights " +
                   std::to_string(CountFightsWon()) + " won";
    // The time is passed as the minute of the day: 14:05 gives 14 * 60 + 5 = 845.
    if (gCClock_PS const * pClock = gCSession::GetWorldClock())
        strText += ", " + PlayClockText(static_cast<TSI32>(pClock->GetDay()),
                                        static_cast<TSI32>(pClock->GetHour() * 60 + pClock->GetMinute()));
    return strText;
}
