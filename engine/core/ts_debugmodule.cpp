/*
 * Holds one developer switch: off at construction, set from the configuration in PostInitialize,
 * then changed through the inline setters or by assignment.
 */
#include "engine/core/ts_debugmodule.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCDebugModule, eCEngineComponentBase)

eCDebugModule * eCDebugModule::GetInstance()
{
    static eTModuleAccessor<eCDebugModule> s_Accessor("eCDebugModule");
    return s_Accessor.Get();
}

eCDebugModule::eCDebugModule() : m_bVisibleEntities(TSFalse)
{
    // GetInstance looks the module up with the same literal, so change both together.
    g_RegisterEngineComponent(*this, "eCDebugModule");
}

eCDebugModule::eCDebugModule(eCDebugModule const & a_Source)
    : eCEngineComponentBase(a_Source), m_bVisibleEntities(a_Source.m_bVisibleEntities)
{
}

eCDebugModule & eCDebugModule::operator=(eCDebugModule const & a_Source)
{
    eCEngineComponentBase::operator=(a_Source);
    m_bVisibleEntities = a_Source.m_bVisibleEntities;
    return *this;
}

eCDebugModule::~eCDebugModule() = default;

bEResult eCDebugModule::PostInitialize()
{
    // Overwrites anything ShowEntities set earlier; a later change of the setting has no effect
    // here until this runs again.
    m_bVisibleEntities = eSDebugOptions::GetInstance().m_DisplayEntities.Get();
    return bEResult_Ok;
}
