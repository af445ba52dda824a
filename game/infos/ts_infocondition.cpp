/*
 * Supplies what the info conditions share: a name taken from the class, copying through the
 * runtime type, and lookups of the info system, dialogue partner and owner. The lookups pass a
 * null on at each stage, so derived IsSatisfied methods have to test the result before using it.
 */
#include "game/infos/ts_infocondition.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/admin/ts_trace.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoCondition, bCObjectRefBase)

namespace
{
    void ReportConditionImproperUse(char const * a_pcMethod)
    {
        g_DebugWarnF("The method %s detected an improper usage! \nHint:%s ", a_pcMethod,
                     "Implement this method in derived classes.");
    }
} // namespace

gCInfoCondition::gCInfoCondition()  = default;
gCInfoCondition::~gCInfoCondition() = default;

bCString gCInfoCondition::GetConditionName()
{
    // The class name is read at run time, so gCInfoConditionItemAmount gives "ItemAmount" without
    // an override.
    bCString strName = GetClassName();
    strName.Replace("gCInfoCondition", "");
    return strName;
}

bool gCInfoCondition::IsSatisfied(gCInfo const &)
{
    ReportConditionImproperUse("gCInfoCondition::IsSatisfied");
    return false;
}

bool gCInfoCondition::IsValid(bCString &, gCInfo const &) const
{
    ReportConditionImproperUse("gCInfoCondition::IsValid");
    return false;
}

gCInfoCondition * gCInfoCondition::Clone() const
{
    // The runtime type creates the object, so a derived class needs no Clone of its own as long as
    // CopyFrom carries its state.
    bCObjectBase * pObject = GetObjectType()->CreateNewObject();
    if (!pObject)
        return nullptr;
    // The kind is checked before the static_cast below; an object of another kind is discarded
    // here, as nobody else holds it.
    if (!pObject->IsKindOf(&gCInfoCondition::GetThisType()))
    {
        bCObjectBase::DiscardObject(pObject);
        return nullptr;
    }
    pObject->CopyFrom(*this, TSFalse);
    return static_cast<gCInfoCondition *>(pObject);
}

void gCInfoCondition::Destroy() {}

gCInfoSystem * gCInfoCondition::GetInfoSystem()
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    return pModule ? pModule->GetSystem() : nullptr;
}

eCEntity * gCInfoCondition::GetDialogPartnerNPC()
{
    gCInfoSystem * pSystem = GetInfoSystem();
    return pSystem ? pSystem->GetDialogPartnerNPC() : nullptr;
}

eCGeometryEntity * gCInfoCondition::GetOwnerEntity(gCInfo const & a_Info)
{
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    // The owner is looked up by name on each call and not cached.
    eCEntity *     pEntity = pScene ? pScene->GetEntityByName(a_Info.GetOwner()) : nullptr;
    return pEntity ? pEntity->QueryGeometryEntity() : nullptr;
}
