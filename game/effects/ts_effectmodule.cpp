#include "game/effects/ts_effectmodule.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/admin/ts_findmodule.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/effects/ts_effectsystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectModule, eCEffectModuleBase)

gCEffectModule * gCEffectModule::GetInstance()
{
    return g_FindModule<gCEffectModule>();
}

gCEffectModule::gCEffectModule()
{
    g_RegisterGameComponent(*this, "gCEffectModule");
}

gCEffectModule::~gCEffectModule()
{
    delete m_pSystem;
}

bEResult gCEffectModule::Initialize()
{
    if (!m_pSystem)
        m_pSystem = CreateSystem();
    return eCEffectModuleBase::Initialize();
}

bEResult gCEffectModule::Shutdown()
{
    delete m_pSystem;
    m_pSystem = nullptr;
    return eCEffectModuleBase::Shutdown();
}

eCEffectSystemBase * gCEffectModule::GetSystemBase()
{
    return m_pSystem;
}

gCEffectSystem * gCEffectModule::CreateSystem()
{
    return new gCEffectSystem;
}
