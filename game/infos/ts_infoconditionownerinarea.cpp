#include "game/infos/ts_infoconditionownerinarea.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_areaadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionOwnerInArea, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionOwnerInArea, m_strAreaPropertyName, "AreaPropertyName");
}

gCInfoConditionOwnerInArea::gCInfoConditionOwnerInArea() = default;

gCInfoConditionOwnerInArea::gCInfoConditionOwnerInArea(gCInfoConditionOwnerInArea const & a_Source) : gCInfoCondition()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoConditionOwnerInArea & gCInfoConditionOwnerInArea::operator=(gCInfoConditionOwnerInArea const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoConditionOwnerInArea::~gCInfoConditionOwnerInArea() = default;

void gCInfoConditionOwnerInArea::Destroy() {}

bool gCInfoConditionOwnerInArea::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

bool gCInfoConditionOwnerInArea::IsSatisfied(gCInfo const & a_Info)
{
    eCGeometryEntity * pOwner = GetOwnerEntity(a_Info);
    eCAreaAdmin *      pAreas = eCAreaAdmin::GetInstance();
    return pOwner && pAreas && pAreas->IsInAreaWithProperty(*pOwner, m_strAreaPropertyName);
}
