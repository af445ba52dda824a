#ifndef TS_INFOCONDITIONTEACHENABLED_H_INCLUDED
#define TS_INFOCONDITIONTEACHENABLED_H_INCLUDED

// gCInfoConditionTeachEnabled: the dialogue partner's "TeachEnabled" equals
// the condition's (false holds for a partner that does not teach). No
// partner or no dialogue component: not satisfied.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionTeachEnabled : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionTeachEnabled, gCInfoCondition)

public:
    gCInfoConditionTeachEnabled();
    gCInfoConditionTeachEnabled(gCInfoConditionTeachEnabled const & a_Source);
    gCInfoConditionTeachEnabled & operator=(gCInfoConditionTeachEnabled const & a_Source);
    ~gCInfoConditionTeachEnabled() override;

public:
    bool IsSatisfied(gCInfo const & a_Info) override;
    // No checks: always valid.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override; // nothing
    void Invalidate() {}

public:
    TS_COMPONENT_PROPERTY(bool, TeachEnabled, m_bTeachEnabled)

private:
    bool m_bTeachEnabled = false;
};

#endif
