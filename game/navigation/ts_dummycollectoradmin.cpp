#include "game/navigation/ts_dummycollectoradmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/admin/ts_gamecomponents.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCDummyCollectorAdmin, eCEngineComponentBase)

gCDummyCollectorAdmin * gCDummyCollectorAdmin::GetInstance()
{
    static eTModuleAccessor<gCDummyCollectorAdmin> s_Accessor("gCDummyCollectorAdmin");
    return s_Accessor.Get();
}

gCDummyCollectorAdmin::gCDummyCollectorAdmin()
{
    g_RegisterGameComponent(*this, "gCDummyCollectorAdmin");
}

gCDummyCollectorAdmin::~gCDummyCollectorAdmin() = default;

TSU16 gCDummyCollectorAdmin::GetVersion() const
{
    return 1;
}

void gCDummyCollectorAdmin::OnDestroyWorkspace()
{
    ++m_iWorkspaceDestroyed;
}

void gCDummyCollectorAdmin::RemoveEntity(eCDynamicEntity &)
{
    ++m_iEntitiesRemoved;
}

void gCDummyCollectorAdmin::OnUpdatedWorldMatrix(eCDynamicEntity &) {}
