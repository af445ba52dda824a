/*
 * Compares the distance between the info's owner and one configured entity with a fixed limit.
 * IsSatisfied and IsValid both ask the same proxy, so an entity that IsValid reports as not found
 * also fails the test.
 */
#include "game/infos/ts_infoconditionownernearentity.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/infos/ts_info.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionOwnerNearEntity, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionOwnerNearEntity, m_Entity, "Entity");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionOwnerNearEntity)
bool gCInfoConditionOwnerNearEntity::IsSatisfied(gCInfo const & a_Info)
{
    eCEntity * pEntity = m_Entity.GetEntity();
    // The limit is inclusive: 500 holds, 500.5 does not.
    return pEntity && a_Info.GetDistOwnerToEntity(*pEntity) <= 500.0f;
}

bool gCInfoConditionOwnerNearEntity::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    if (m_Entity.GetEntity())
        return true;
    // Appended, so that text already in the caller's string stays.
    a_strMessages += "Entity couldn't be found\n";
    return false;
}
