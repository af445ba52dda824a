/*
 * Passes the loss and the movement of the entity that carries this component on to the dummy
 * collector admin. Destroy and SetEntity each report a loss before they call the base, while the
 * link to the entity can still be read. With no admin or no dynamic entity, nothing is reported.
 */
#include "game/navigation/dummycollector/ts_editorentitypropertyset.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/ts_dummycollectoradmin.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCEditorEntityPropertySet, eCEditorEntityPropertySet)

gCEditorEntityPropertySet::gCEditorEntityPropertySet() = default;

gCEditorEntityPropertySet::gCEditorEntityPropertySet(gCEditorEntityPropertySet const & a_Source)
    : eCEditorEntityPropertySet(a_Source)
{
}

gCEditorEntityPropertySet & gCEditorEntityPropertySet::operator=(gCEditorEntityPropertySet const & a_Source)
{
    if (this != &a_Source)
        eCEditorEntityPropertySet::operator=(a_Source);
    return *this;
}

gCEditorEntityPropertySet::~gCEditorEntityPropertySet() = default;

TSU16 gCEditorEntityPropertySet::GetVersion() const
{
    return 1;
}

bEResult gCEditorEntityPropertySet::Create()
{
    eCEditorEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCEditorEntityPropertySet::Destroy()
{
    // Null when the component has already been let go; SetEntity has then dealt with the entity,
    // and the report here is skipped.
    eCEntity * const        pEntity  = GetEntity();
    eCDynamicEntity * const pDynamic = pEntity ? pEntity->QueryDynamicEntity() : nullptr;
    if (pDynamic)
        if (gCDummyCollectorAdmin * pAdmin = gCDummyCollectorAdmin::GetInstance())
            pAdmin->RemoveEntity(*pDynamic);
    eCEditorEntityPropertySet::Destroy();
}

void gCEditorEntityPropertySet::SetEntity(eCEntity * a_pEntity)
{
    // Read before the base call replaces it. A first attachment (no old entity) and setting the
    // same entity again report nothing; a change from A to B reports A.
    eCEntity * const pOld = GetEntity();
    if (pOld && pOld != a_pEntity)
        if (eCDynamicEntity * pDynamic = pOld->QueryDynamicEntity())
            if (gCDummyCollectorAdmin * pAdmin = gCDummyCollectorAdmin::GetInstance())
                pAdmin->RemoveEntity(*pDynamic);
    eCEditorEntityPropertySet::SetEntity(a_pEntity);
}

TSBool gCEditorEntityPropertySet::IsEditorRelevant() const
{
    return TSFalse;
}

void gCEditorEntityPropertySet::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    gCDummyCollectorAdmin * const pAdmin = gCDummyCollectorAdmin::GetInstance();
    if (!pAdmin)
        return;
    eCGeometryEntity * const pGeometry = GetGeometryEntity();
    eCDynamicEntity * const  pDynamic  = pGeometry ? pGeometry->QueryDynamicEntity() : nullptr;
    if (pDynamic)
        pAdmin->OnUpdatedWorldMatrix(*pDynamic);
}
