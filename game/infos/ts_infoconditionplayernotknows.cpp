/*
 * Holds as long as the info system has no game variable of the configured name, whatever value an
 * existing one has. A notified change of the name trims it, since the lookup takes the string as
 * it stands.
 */
#include "game/infos/ts_infoconditionplayernotknows.h"

#include <cstring>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionPlayerNotKnows, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionPlayerNotKnows, m_strPlayerNotKnows, "PlayerNotKnows");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionPlayerNotKnows)

TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionPlayerNotKnows)

bool gCInfoConditionPlayerNotKnows::IsSatisfied(gCInfo const &)
{
    gCInfoSystem * pSystem = GetInfoSystem();
    bool const     bKnown  = pSystem && pSystem->GameVariableExists(m_strPlayerNotKnows);
    // Without an info system bKnown is false, so the condition holds; the negation covers that
    // case too.
    return !bKnown;
}

TSBool gCInfoConditionPlayerNotKnows::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    static char const * const s_pcName = "PlayerNotKnows";
    // The null test guards strcmp; a change of another property leaves the name alone.
    if (a_pcName && std::strcmp(a_pcName, s_pcName) == 0)
        m_strPlayerNotKnows.Trim();
    return gCInfoCondition::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}
