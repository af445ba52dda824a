/*
 * Binds the life of one effect system to that of the module. The methods share m_pSystem and test
 * it for null before use, so calls before Initialize or after Shutdown skip the system and still
 * reach the base class where they have one.
 */
#include "game/effects/ts_effectmodule.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_timer.h"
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
    m_Processor.SetOwner(this);
}

gCEffectModule::~gCEffectModule()
{
    // Unregisters first, since m_Processor is a member and the processor must not keep its address
    // once this object is gone.
    eCProcessor::GetInstance().Unregister(&m_Processor);
    delete m_pSystem;
    m_pSystem = nullptr;
}

bEResult gCEffectModule::Initialize()
{
    // A system already held, such as one set by ReplaceSystem, is kept.
    if (!m_pSystem)
        m_pSystem = CreateSystem();
    return eCEffectModuleBase::Initialize();
}

bEResult gCEffectModule::PostInitialize()
{
    if (m_pSystem)
        m_pSystem->ReadEffects();
    return eCEffectModuleBase::PostInitialize();
}

bEResult gCEffectModule::Shutdown()
{
    delete m_pSystem;
    // Cleared so that the destructor's delete finds null after a Shutdown.
    m_pSystem = nullptr;
    return eCEffectModuleBase::Shutdown();
}

void gCEffectModule::ApplyConfiguration()
{
    if (m_pSystem)
        m_pSystem->ApplyConfiguration();
    eCEffectModuleBase::ApplyConfiguration();
}

void gCEffectModule::Process()
{
    if (m_pSystem)
        m_pSystem->Process(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

eCEffectSystemBase * gCEffectModule::GetSystemBase()
{
    return m_pSystem;
}

gCEffectSystem * gCEffectModule::ReplaceSystem(gCEffectSystem * a_pSystem)
{
    gCEffectSystem * pOld = m_pSystem;
    m_pSystem             = a_pSystem;
    return pOld;
}

gCEffectSystem * gCEffectModule::CreateSystem()
{
    return new gCEffectSystem;
}
