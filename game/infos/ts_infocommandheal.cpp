/*
 * Starts a dialogue script state and leaves the healing to it, while offering the two resolved
 * participants through the proxy getters. The entity names are registered properties; the proxies
 * are a cache filled on demand from those names and emptied by ResetProxies. The second
 * participant may depend on the first, so its getter resolves the first one before it looks for
 * the partner.
 */
#include "game/infos/ts_infocommandheal.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_runtimeinfo.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandHeal, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandHeal, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandHeal, m_strEntity2, "Entity2", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandHeal::gCInfoCommandHeal() = default;

gCInfoCommandHeal::gCInfoCommandHeal(gCInfoCommandHeal const & a_Source) : gCInfoCommand()
{
    // CopyFrom is followed by explicit proxy copies because the proxies are not registered as
    // properties.
    CopyFrom(a_Source, TSFalse);
    m_Proxy1 = a_Source.m_Proxy1;
    m_Proxy2 = a_Source.m_Proxy2;
}

gCInfoCommandHeal & gCInfoCommandHeal::operator=(gCInfoCommandHeal const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
        m_Proxy2 = a_Source.m_Proxy2;
    }
    return *this;
}

gCInfoCommandHeal::~gCInfoCommandHeal() = default;

gEInfoCommand gCInfoCommandHeal::GetCommandType()
{
    return gEInfoCommand_Heal;
}

gEInfoCommand gCInfoCommandHeal::GetCommandTypeForScript()
{
    return gEInfoCommand_Heal;
}

eCEntityProxy & gCInfoCommandHeal::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

eCEntityProxy & gCInfoCommandHeal::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // A partner that is already resolved is returned at once, which also spares resolving the
    // first proxy again.
    if (m_Proxy2.GetEntity())
        return m_Proxy2;
    return g_ResolveInfoCommandPartnerProxy(m_Proxy2, m_strEntity2, GetEntityProxy1(a_RuntimeInfo).GetEntity(),
                                            a_RuntimeInfo);
}

void gCInfoCommandHeal::ResetProxies()
{
    Invalidate();
}

void gCInfoCommandHeal::Invalidate()
{
    // The names stay, so the next getter call can resolve both entities afresh.
    m_Proxy1.Clear();
    m_Proxy2.Clear();
}

bool gCInfoCommandHeal::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    if (a_bResumed)
        return false;
    // The result is negated: a started state gives false, meaning keep waiting, and a failed start
    // gives true, so the dialogue is not held up by a state that never runs.
    return !StartScriptState(bCString("IS_2_Running_ProcessInfo"));
}

bool gCInfoCommandHeal::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandHeal::Destroy() {}

void gCInfoCommandHeal::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandHeal::SetEntity2(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity2", TSFalse);
    m_strEntity2 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity2", TSFalse);
}
