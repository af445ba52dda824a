#include "engine/core/ts_moduleaccess.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_runtimestate.h"

eCEngineComponentBase * g_AccessModule(eCEngineComponentBase *& a_pCache, TSU32 & a_u32Departures,
                                       char const * a_pcClassName, bCPropertyObjectTypeBase & a_Kind)
{
    if (!eCRuntimeState::IsInitialised())
        return nullptr;
    TSU32 const u32Departures = eCModuleAdmin::GetDepartureCount();
    if (a_pCache && a_u32Departures == u32Departures)
        return a_pCache;
    a_pCache                        = nullptr;
    eCEngineComponentBase * pModule = eCModuleAdmin::GetInstance().FindModule(bCString(a_pcClassName));
    if (pModule && pModule->IsKindOf(&a_Kind))
    {
        a_pCache        = pModule;
        a_u32Departures = u32Departures;
    }
    return a_pCache;
}
