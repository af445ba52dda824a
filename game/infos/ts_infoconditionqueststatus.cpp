/*
 * Looks the named quest up at each test and compares its state with the configured one. Most cases
 * compare one status through a small lambda; open, ready, not yet finished and finished combine
 * several facts about the quest. The flag m_bIsCurrentStatus chooses between the plain and the
 * negated question.
 */
#include "game/infos/ts_infoconditionqueststatus.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionQuestStatus, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionQuestStatus, m_strQuest, "Quest");
    // The info's default, whichever of the two classes registers first.
    bTPropertyContainer<gEInfoCondType>::SetDefault(gEInfoCondType_Open);
    TS_PROPERTY_MEMBER(gCInfoConditionQuestStatus, m_enuCondType, "CondType")
        .AddEnumValue("gEInfoCondType_Open", gEInfoCondType_Open)
        .AddEnumValue("gEInfoCondType_Overtime", gEInfoCondType_Overtime)
        .AddEnumValue("gEInfoCondType_Running", gEInfoCondType_Running)
        .AddEnumValue("gEInfoCondType_Success", gEInfoCondType_Success)
        .AddEnumValue("gEInfoCondType_Failed", gEInfoCondType_Failed)
        .AddEnumValue("gEInfoCondType_Cancelled", gEInfoCondType_Cancelled)
        .AddEnumValue("gEInfoCondType_Ready", gEInfoCondType_Ready)
        .AddEnumValue("gEInfoCondType_Lost", gEInfoCondType_Lost)
        .AddEnumValue("gEInfoCondType_Won", gEInfoCondType_Won)
        .AddEnumValue("gEInfoCondType_NotYetFinished", gEInfoCondType_NotYetFinished)
        .AddEnumValue("gEInfoCondType_Finished", gEInfoCondType_Finished);
    TS_PROPERTY_MEMBER(gCInfoConditionQuestStatus, m_bIsCurrentStatus, "IsCurrentStatus");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionQuestStatus)

TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionQuestStatus)

bool gCInfoConditionQuestStatus::IsSatisfied(gCInfo const &)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    gCQuest const *  pQuest   = pManager && !m_strQuest.IsEmpty() ? pManager->GetQuest(m_strQuest) : nullptr;
    // This comes before the flag is looked at, so the negated form fails as well: an unknown quest
    // does not count as "not running".
    if (!pQuest)
        return false;
    gEQuestStatus const enuStatus = pQuest->GetStatus().GetValue();
    bool const          bCurrent  = m_bIsCurrentStatus;
    // Equality with the flag serves as an optional negation. For a running quest asked about
    // success, the inner comparison is false: with the flag false the result is true, with the
    // flag true it is false.
    auto                Is        = [&](gEQuestStatus a_enuStatus) { return (enuStatus == a_enuStatus) == bCurrent; };
    switch (m_enuCondType.GetValue())
    {
    case gEInfoCondType_Overtime:
        // The flag turns only the running test; IsOvertime has to hold either way.
        return Is(gEQuestStatus_Running) && pQuest->IsOvertime();
    case gEInfoCondType_Open:
    {
        // The three tests form one answer before the flag applies. With the flag false, an open
        // quest outside its chapter range therefore satisfies the condition.
        bool const bOpen =
            enuStatus == gEQuestStatus_Open && pQuest->AreFinishedQuestsFinished() && pQuest->IsInChapterRange();
        return bOpen == bCurrent;
    }
    case gEInfoCondType_Running:
        return Is(gEQuestStatus_Running);
    case gEInfoCondType_Success:
        return Is(gEQuestStatus_Success);
    case gEInfoCondType_Failed:
        return Is(gEQuestStatus_Failed);
    case gEInfoCondType_Cancelled:
        return Is(gEQuestStatus_Cancelled);
    case gEInfoCondType_Ready:
        // Ready is the opposite of final, hence the != here and the == for finished; a running
        // quest that is not final counts as ready too.
        return pQuest->IsInFinalState() != bCurrent;
    case gEInfoCondType_Lost:
        return Is(gEQuestStatus_Lost);
    case gEInfoCondType_Won:
        return Is(gEQuestStatus_Won);
    case gEInfoCondType_NotYetFinished:
        return (enuStatus == gEQuestStatus_Open || enuStatus == gEQuestStatus_Running) == bCurrent;
    case gEInfoCondType_Finished:
        return pQuest->IsInFinalState() == bCurrent;
    default:
        // The flag has no influence here.
        return true;
    }
}
