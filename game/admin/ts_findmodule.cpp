#include "game/admin/ts_findmodule.h"

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_runtimestate.h"

eCEngineComponentBase * g_FindModuleStep(eCEngineComponentBase *& a_pCache, TSBool & a_bLooked, TSU32 & a_u32Departures,
                                         TSU32 & a_u32Miss, bCPropertyObjectTypeBase & a_Kind)
{
    if (!eCRuntimeState::IsInitialised())
        return nullptr;
    TSU32 const u32Departures = eCModuleAdmin::GetDepartureCount();
    if (a_bLooked && a_u32Departures == u32Departures)
        return a_pCache;
    // A departure never brings a component: a search that found nothing
    // stands until one arrives, so that a caller that asked before the
    // module was made (a page opened early) finds it on a later call.
    TSU32 const u32Arrivals = eCModuleAdmin::GetArrivalCount();
    if (!a_bLooked && a_u32Miss != 0 && a_u32Miss == u32Arrivals + 1)
        return nullptr;
    a_pCache                        = nullptr;
    a_bLooked                       = TSFalse;
    eCEngineComponentBase * pModule = eCModuleAdmin::GetInstance().FindModule(a_Kind.GetClassName());
    if (!pModule || !pModule->IsKindOf(&a_Kind))
    {
        a_u32Miss = u32Arrivals + 1;
        return nullptr;
    }
    a_pCache        = pModule;
    a_bLooked       = TSTrue;
    a_u32Departures = u32Departures;
    a_u32Miss       = 0;
    return a_pCache;
}
