/*
 * Tests the info's owner against the scene's areas. The owner is looked up anew at each test and
 * the search itself is left to the area admin, so the condition holds no state but the property
 * name.
 */
#include "game/infos/ts_infoconditionownerinarea.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_areaadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionOwnerInArea, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionOwnerInArea, m_strAreaPropertyName, "AreaPropertyName");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionOwnerInArea)

TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionOwnerInArea)

bool gCInfoConditionOwnerInArea::IsSatisfied(gCInfo const & a_Info)
{
    eCGeometryEntity * pOwner = GetOwnerEntity(a_Info);
    eCAreaAdmin *      pAreas = eCAreaAdmin::GetInstance();
    // A missing area admin fails the condition just as a missing owner does; the owner is tested
    // first because the call dereferences it.
    return pOwner && pAreas && pAreas->IsInAreaWithProperty(*pOwner, m_strAreaPropertyName);
}
