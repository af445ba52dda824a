#include "game/infos/ts_infomodule.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoModule, eCEngineComponentBase)

gCInfoModule * gCInfoModule::GetInstance()
{
    static eTModuleAccessor<gCInfoModule> s_Accessor("gCInfoModule");
    return s_Accessor.Get();
}

gCInfoModule::gCInfoModule()
{
    g_RegisterGameComponent(*this, "gCInfoModule");
}

gCInfoModule::~gCInfoModule()
{
    delete m_pSystem;
}

bEResult gCInfoModule::Initialize()
{
    if (!m_pSystem)
        m_pSystem = new gCInfoSystem;
    return eCEngineComponentBase::Initialize();
}

bEResult gCInfoModule::Shutdown()
{
    delete m_pSystem;
    m_pSystem = nullptr;
    return eCEngineComponentBase::Shutdown();
}
