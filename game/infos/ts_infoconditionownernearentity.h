#ifndef TS_INFOCONDITIONOWNERNEARENTITY_H_INCLUDED
#define TS_INFOCONDITIONOWNERNEARENTITY_H_INCLUDED

// gCInfoConditionOwnerNearEntity: the named entity ("Entity") is at most
// 500 units (5 m) from the info's owner. An owner not found is far away
// (the info's distance of 99999).

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionOwnerNearEntity : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionOwnerNearEntity, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionOwnerNearEntity)

public:
    TS_COMPONENT_PROPERTY(eCEntityStringProxy, Entity, m_Entity)

private:
    eCEntityStringProxy m_Entity;
};

#endif
