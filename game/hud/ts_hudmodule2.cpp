#include "game/hud/ts_hudmodule2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/hud/ts_hudsystem2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCHudModule2, eCEngineComponentBase)

gCHudModule2 * gCHudModule2::GetInstance()
{
    static eTModuleAccessor<gCHudModule2> s_Accessor("gCHudModule2");
    return s_Accessor.Get();
}

gCHudModule2::gCHudModule2()
{
    g_RegisterGameComponent(*this, "gCHudModule2");
}

gCHudModule2::~gCHudModule2()
{
    delete m_pSystem;
}

bEResult gCHudModule2::Initialize()
{
    if (!m_pSystem)
        m_pSystem = new gCHudSystem2;
    return eCEngineComponentBase::Initialize();
}

bEResult gCHudModule2::Shutdown()
{
    delete m_pSystem;
    m_pSystem = nullptr;
    return eCEngineComponentBase::Shutdown();
}
