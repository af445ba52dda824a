#ifndef TS_INFOCONDITIONPLAYERNOTKNOWS_H_INCLUDED
#define TS_INFOCONDITIONPLAYERNOTKNOWS_H_INCLUDED

// gCInfoConditionPlayerNotKnows: the info system holds no game variable of
// the name "PlayerNotKnows". Setting the name through the property-change
// notification trims it; a stored name is used as stored.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionPlayerNotKnows : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionPlayerNotKnows, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionPlayerNotKnows)
    // IsValid: no checks, always valid.

public:
    TS_COMPONENT_PROPERTY(bCString, PlayerNotKnows, m_strPlayerNotKnows)

protected:
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

private:
    bCString m_strPlayerNotKnows;
};

#endif
