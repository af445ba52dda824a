#include "engine/components/illumination/ts_illuminationadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCIlluminationAdmin, eCEngineComponentBase)

namespace
{
    // Geometry entities ask the registered admin for their lights; without
    // one they have none.
    eCLightSet * QueryLightSetOfAdmin(eCGeometryEntity * a_pEntity)
    {
        eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetInstance();
        return pAdmin ? pAdmin->QueryLightSet(a_pEntity) : nullptr;
    }

    [[maybe_unused]] bool const g_bLightSetQueryInstalled =
        (eCGeometryEntity::SetLightSetQuery(&QueryLightSetOfAdmin), true);
} // namespace

eCIlluminationAdmin * eCIlluminationAdmin::GetInstance()
{
    static eTModuleAccessor<eCIlluminationAdmin> s_Accessor("eCIlluminationAdmin");
    return s_Accessor.Get();
}

eCIlluminationAdmin::eCIlluminationAdmin()
{
    g_RegisterEngineComponent(*this, "eCIlluminationAdmin");
}

eCIlluminationAdmin::~eCIlluminationAdmin() = default;

TSU16 eCIlluminationAdmin::GetVersion() const
{
    return 1;
}

eCLightSet * eCIlluminationAdmin::QueryLightSet(eCGeometryEntity *)
{
    return nullptr;
}
