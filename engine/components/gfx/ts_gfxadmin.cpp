#include "engine/components/gfx/ts_gfxadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/admin/ts_componenttable.h"
#include "engine/admin/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGfxAdmin, eCEngineComponentBase)

eCAPIDevice * eCGfxContextAdmin::ms_pAPIDevice = nullptr;

bEResult eCGfxContextAdmin::IsResetNeeded(bool &) const
{
    // No device exists to have been lost.
    return bEResult_False;
}

eCGfxAdmin * eCGfxAdmin::GetInstance()
{
    static eTModuleAccessor<eCGfxAdmin> s_Accessor("eCGfxAdmin");
    return s_Accessor.Get();
}

eCGfxAdmin::eCGfxAdmin()
{
    g_RegisterEngineComponent(*this, "eCGfxAdmin");
}

eCGfxAdmin::~eCGfxAdmin() = default;
