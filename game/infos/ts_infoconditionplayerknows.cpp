/*
 * Asks the info system whether a game variable exists; its value plays no part. The lookup takes
 * the configured name as it stands, which is why a notified change of the name trims it first.
 */
#include "game/infos/ts_infoconditionplayerknows.h"

#include <cstring>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionPlayerKnows, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionPlayerKnows, m_strPlayerKnows, "PlayerKnows");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionPlayerKnows)

TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionPlayerKnows)

bool gCInfoConditionPlayerKnows::IsSatisfied(gCInfo const &)
{
    gCInfoSystem * pSystem = GetInfoSystem();
    // Without an info system nothing counts as known and the condition fails.
    bool const     bKnown  = pSystem && pSystem->GameVariableExists(m_strPlayerKnows);
    return bKnown;
}

TSBool gCInfoConditionPlayerKnows::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    static char const * const s_pcName = "PlayerKnows";
    // The property name may be null, which strcmp must not be given.
    if (a_pcName && std::strcmp(a_pcName, s_pcName) == 0)
        m_strPlayerKnows.Trim();
    // Called for every property, also those not handled here, and after the trim.
    return gCInfoCondition::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}
