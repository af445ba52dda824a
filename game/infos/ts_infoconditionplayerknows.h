#ifndef TS_INFOCONDITIONPLAYERKNOWS_H_INCLUDED
#define TS_INFOCONDITIONPLAYERKNOWS_H_INCLUDED

// gCInfoConditionPlayerKnows: the info system holds a game variable of the
// name "PlayerKnows". Setting the name through the property-change
// notification trims it; a stored name is used as stored.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionPlayerKnows : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionPlayerKnows, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionPlayerKnows)
    // IsValid: no checks, always valid.

public:
    TS_COMPONENT_PROPERTY(bCString, PlayerKnows, m_strPlayerKnows)

protected:
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

private:
    bCString m_strPlayerKnows;
};

#endif
