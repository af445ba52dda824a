/*
 * Registers gCCameraAdmin as an abstract property object type and hands out the instance that
 * g_FindModule returns.
 */
#include "game/camera/ts_cameraadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/admin/ts_findmodule.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(gCCameraAdmin, eCEngineComponentBase)

gCCameraAdmin * gCCameraAdmin::GetInstance()
{
    return g_FindModule<gCCameraAdmin>();
}

gCCameraAdmin::~gCCameraAdmin() = default;
