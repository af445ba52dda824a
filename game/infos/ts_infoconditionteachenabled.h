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

    TS_DECLARE_INFOCONDITION(gCInfoConditionTeachEnabled)
    // IsValid: no checks, always valid.

public:
    TS_COMPONENT_PROPERTY(bool, TeachEnabled, m_bTeachEnabled)

private:
    bool m_bTeachEnabled = false;
};

#endif
