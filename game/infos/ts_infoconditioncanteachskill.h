#ifndef TS_INFOCONDITIONCANTEACHSKILL_H_INCLUDED
#define TS_INFOCONDITIONCANTEACHSKILL_H_INCLUDED

// gCInfoConditionCanTeachSkill: the dialogue partner teaches the skill of
// "TeachSkill" at the level the player would reach: some range of the
// partner's teach list for that skill holds the player's value plus the
// amount (both ends included). No partner, dialogue component, player or
// skills component: not satisfied.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_skillvalue.h"

class GAME_EXPORT gCInfoConditionCanTeachSkill : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionCanTeachSkill, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionCanTeachSkill)
    // IsValid: no checks, always valid.

public:
    TS_COMPONENT_PROPERTY(gCSkillValue, TeachSkill, m_TeachSkill)

private:
    gCSkillValue m_TeachSkill;
};

#endif
