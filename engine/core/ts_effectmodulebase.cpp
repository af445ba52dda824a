/*
 * Gives the base module no effect system and finds the registered module by its class name.
 */
#include "engine/core/ts_effectmodulebase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCEffectModuleBase, eCEngineComponentBase)

char const * const eCEffectModuleBase::ms_pcModuleName = "gCEffectModule";

eCEffectSystemBase * eCEffectModuleBase::GetSystemBase()
{
    return nullptr;
}

eCEffectModuleBase * eCEffectModuleBase::Find()
{
    eCEngineComponentBase * pModule = eCModuleAdmin::GetInstance().FindModule(bCString(ms_pcModuleName));
    // The look-up goes by name alone, and static_cast checks nothing, so the type test has to come
    // first.
    if (!pModule || !pModule->IsKindOf(&eCEffectModuleBase::GetThisType()))
        return nullptr;
    return static_cast<eCEffectModuleBase *>(pModule);
}
