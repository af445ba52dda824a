/*
 * Finds a component by class name in the module registry and keeps the pointer in variables owned
 * by the caller. A kept pointer counts only while the departure count is unchanged; otherwise the
 * registry is searched again. The second form also remembers a failed search by the arrival count.
 */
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
    // Callers cast the result to their own type, so a component of the right name but another kind
    // is treated as absent.
    if (pModule && pModule->IsKindOf(&a_Kind))
    {
        a_pCache        = pModule;
        a_u32Departures = u32Departures;
    }
    return a_pCache;
}

eCEngineComponentBase * g_AccessModule(eCEngineComponentBase *& a_pCache, TSU32 & a_u32Departures, TSU32 & a_u32Miss,
                                       char const * a_pcClassName, bCPropertyObjectTypeBase & (*a_pfnKind)())
{
    if (!eCRuntimeState::IsInitialised())
        return nullptr;
    TSU32 const u32Departures = eCModuleAdmin::GetDepartureCount();
    if (a_pCache && a_u32Departures == u32Departures)
        return a_pCache;
    // A departure never brings a component: a search that found nothing
    // stands until one arrives.
    TSU32 const u32Arrivals = eCModuleAdmin::GetArrivalCount();
    // Misses are stored one higher, leaving 0 for "none": a miss at 4 arrivals is kept as 5 and
    // holds until the count reaches 5.
    if (!a_pCache && a_u32Miss != 0 && a_u32Miss == u32Arrivals + 1)
        return nullptr;
    a_pCache                        = nullptr;
    eCEngineComponentBase * pModule = eCModuleAdmin::GetInstance().FindModule(bCString(a_pcClassName));
    if (pModule && pModule->IsKindOf(&a_pfnKind()))
    {
        a_pCache        = pModule;
        a_u32Departures = u32Departures;
        a_u32Miss       = 0;
    }
    else
        a_u32Miss = u32Arrivals + 1;
    return a_pCache;
}
