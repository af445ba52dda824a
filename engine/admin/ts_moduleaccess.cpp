/*
 * Looks up an engine module by class name and keeps it in the caller's pointer, so later calls
 * skip the search; a module of another kind is not kept.
 */
#include "engine/admin/ts_moduleaccess.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/admin/ts_application.h"
#include "engine/admin/ts_moduleadmin.h"

eCEngineComponentBase * g_AccessModule(eCEngineComponentBase *& a_pCache, char const * a_pcClassName,
                                       bCPropertyObjectTypeBase & a_Kind)
{
    // Checked before the cache, so a pointer already kept is not handed out while the application
    // is not initialised.
    if (!eCApplication::IsInitialised())
        return nullptr;
    if (a_pCache)
        return a_pCache;
    eCEngineComponentBase * pModule = eCModuleAdmin::GetInstance().FindModule(bCString(a_pcClassName));
    if (pModule && pModule->IsKindOf(&a_Kind))
        a_pCache = pModule;
    return a_pCache;
}
