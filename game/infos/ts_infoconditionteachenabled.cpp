/*
 * Compares a flag of the current dialogue partner with the configured one; the partner does not
 * come from the info, which goes unused.
 */
#include "game/infos/ts_infoconditionteachenabled.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_dialog_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionTeachEnabled, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionTeachEnabled, m_bTeachEnabled, "TeachEnabled");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionTeachEnabled)
TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionTeachEnabled)

bool gCInfoConditionTeachEnabled::IsSatisfied(gCInfo const &)
{
    eCEntity *   pPartner = GetDialogPartnerNPC();
    auto const * pDialog =
        pPartner ? static_cast<gCDialog_PS const *>(pPartner->GetPropertySet(eEPropertySetType_Dialog)) : nullptr;
    // A missing partner fails for either setting of the flag, so false does not stand for "nobody
    // to learn from".
    return pDialog && pDialog->GetTeachEnabled() == m_bTeachEnabled;
}
