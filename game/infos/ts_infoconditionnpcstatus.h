#ifndef TS_INFOCONDITIONNPCSTATUS_H_INCLUDED
#define TS_INFOCONDITIONNPCSTATUS_H_INCLUDED

// gCInfoConditionNPCStatus: a named character ("SecondaryNPC", with an NPC
// component) is alive, unharmed, defeated by the player, dead, or has (not)
// talked to the player (which needs its dialogue component). A status
// outside the enumeration always holds.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionNPCStatus : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionNPCStatus, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionNPCStatus)

public:
    TS_COMPONENT_PROPERTY(eCEntityStringProxy, SecondaryNPC, m_SecondaryNPC)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEInfoNPCStatus>, SecondaryNPCStatus, m_enuSecondaryNPCStatus)

private:
    eCEntityStringProxy                  m_SecondaryNPC;
    bTPropertyContainer<gEInfoNPCStatus> m_enuSecondaryNPCStatus;
};

#endif
