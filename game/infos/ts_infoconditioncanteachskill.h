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

public:
    gCInfoConditionCanTeachSkill();
    gCInfoConditionCanTeachSkill(gCInfoConditionCanTeachSkill const & a_Source);
    gCInfoConditionCanTeachSkill & operator=(gCInfoConditionCanTeachSkill const & a_Source);
    ~gCInfoConditionCanTeachSkill() override;

public:
    bool IsSatisfied(gCInfo const & a_Info) override;
    // No checks: always valid.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override; // nothing
    void Invalidate() {}

public:
    TS_COMPONENT_PROPERTY(gCSkillValue, TeachSkill, m_TeachSkill)

private:
    gCSkillValue m_TeachSkill;
};

#endif
