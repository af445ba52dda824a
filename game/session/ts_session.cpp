#include "game/session/ts_session.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/admin/ts_gamecomponents.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCSession, eCEngineComponentBase)

gCSession * gCSession::GetInstance()
{
    static eTModuleAccessor<gCSession> s_Accessor("gCSession");
    return s_Accessor.Get();
}

gCSession::gCSession()
{
    g_RegisterGameComponent(*this, "gCSession");
}

gCSession::~gCSession() = default;

TSU16 gCSession::GetVersion() const
{
    return 1;
}

TSBool gCSession::IsGameRunning() const
{
    // No game is started in this session yet.
    return TSFalse;
}

eCEntity * gCSession::GetEditorEntity()
{
    return nullptr;
}
