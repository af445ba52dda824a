#include "game/focus/ts_focusmodule2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/admin/ts_findmodule.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusModule2, eCEngineComponentBase)

gCFocusModule2 * gCFocusModule2::GetInstance()
{
    return g_FindModule<gCFocusModule2>();
}

gCFocusModule2::~gCFocusModule2() = default;

eCEntity * gCFocusModule2::GetFocusEntity() const
{
    return nullptr;
}
