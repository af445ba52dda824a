#ifndef TS_INFOCONDITIONOWNERINAREA_H_INCLUDED
#define TS_INFOCONDITIONOWNERINAREA_H_INCLUDED

// gCInfoConditionOwnerInArea: the info's owner stands in an area carrying
// the property "AreaPropertyName" (any string-property area for an empty
// name). An owner not in the scene: not satisfied.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionOwnerInArea : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionOwnerInArea, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionOwnerInArea)
    // IsValid: no checks, always valid.

public:
    TS_COMPONENT_PROPERTY(bCString, AreaPropertyName, m_strAreaPropertyName)

private:
    bCString m_strAreaPropertyName;
};

#endif
