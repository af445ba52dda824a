#include <cstdint>

#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/quests/ts_quest.h"

// Every quest's status change passes here (the quest hands the address of
// its change record): a quest that succeeds is reported to the
// achievements. The answer is not used.

namespace
{
    std::intptr_t OnQuestChange(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iRecord)
    {
        auto const * pChange = reinterpret_cast<gSQuestChange const *>(a_iRecord);
        if (pChange && pChange->m_iNewStatus == gEQuestStatus_Success)
            Achievement::OnHandleQuestSuccess(pChange->m_strName);
        return 0;
    }

    gCScriptRegistration const s_RegOnQuestChange("OnQuestChange", &OnQuestChange, __FILE__);
} // namespace
