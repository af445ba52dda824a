#include "engine/components/illumination/ts_illuminationadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCIlluminationAdmin, eCEngineComponentBase)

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
