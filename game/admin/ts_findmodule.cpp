#include "game/admin/ts_findmodule.h"

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_runtimestate.h"

eCEngineComponentBase * g_FindModuleStep(eCEngineComponentBase *& a_pCache, TSBool & a_bLooked, TSU32 & a_u32Departures,
                                         bCPropertyObjectTypeBase & a_Kind)
{
    if (!eCRuntimeState::IsInitialised())
        return nullptr;
    TSU32 const u32Departures = eCModuleAdmin::GetDepartureCount();
    if (a_bLooked && a_u32Departures == u32Departures)
        return a_pCache;
    // Only a found module is kept: a caller that asked before the module was
    // made (a page opened early) finds it on a later call.
    a_pCache                        = nullptr;
    a_bLooked                       = TSFalse;
    eCEngineComponentBase * pModule = eCModuleAdmin::GetInstance().FindModule(a_Kind.GetClassName());
    if (!pModule || !pModule->IsKindOf(&a_Kind))
        return nullptr;
    a_pCache        = pModule;
    a_bLooked       = TSTrue;
    a_u32Departures = u32Departures;
    return a_pCache;
}
