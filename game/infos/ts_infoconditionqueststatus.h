#ifndef TS_INFOCONDITIONQUESTSTATUS_H_INCLUDED
#define TS_INFOCONDITIONQUESTSTATUS_H_INCLUDED

// gCInfoConditionQuestStatus: the status of the quest named "Quest" is (or,
// with IsCurrentStatus false, is not) the one "CondType" names: overtime,
// open (and ready to run: its finished quests final, the chapter in range),
// running, succeeded, failed, cancelled, ready (not final), lost, won, not
// yet finished (open or running) or finished (final). An empty name or no
// quest of the name: not satisfied; any other CondType always holds.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionQuestStatus : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionQuestStatus, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionQuestStatus)
    // IsValid: no checks, always valid.

public:
    TS_COMPONENT_PROPERTY(bCString, Quest, m_strQuest)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEInfoCondType>, CondType, m_enuCondType)
    TS_COMPONENT_PROPERTY(bool, IsCurrentStatus, m_bIsCurrentStatus)

private:
    bCString                            m_strQuest;
    bTPropertyContainer<gEInfoCondType> m_enuCondType;
    bool                                m_bIsCurrentStatus = false;
};

#endif
