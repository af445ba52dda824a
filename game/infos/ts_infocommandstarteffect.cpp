/*
 * Starts an effect by name on an entity that is looked up by keyword when first needed. Execute
 * gets the effect system through the module singleton and the entity through GetEntityProxy1,
 * which keeps its result until ResetProxies or Invalidate empties it. IsValid works on the stored
 * strings alone: it asks the info about the keyword and the effect system about the name, without
 * filling the proxy.
 */
#include "game/infos/ts_infocommandstarteffect.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_runtimeinfo.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandStartEffect, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandStartEffect, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCInfoCommandStartEffect, m_strEffectName, gCPropertyTypeConverterEffectString,
                            "EffectName", "", "", bEPropertyType_Default, 0);
}

namespace
{
    // Null when there is no effect module, so both callers test the result before using it.
    gCEffectSystem * StartEffectSystem()
    {
        gCEffectModule * pModule = gCEffectModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }
} // namespace

gCInfoCommandStartEffect::gCInfoCommandStartEffect() = default;

gCInfoCommandStartEffect::~gCInfoCommandStartEffect() = default;

gEInfoCommand gCInfoCommandStartEffect::GetCommandType()
{
    return gEInfoCommand_StartEffect;
}

eCEntityProxy & gCInfoCommandStartEffect::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    // The lookup runs just while the proxy is empty and a keyword is set. An empty keyword
    // therefore leaves the proxy as it is, and Execute then passes on whatever entity the proxy
    // gives, which may be null.
    if (!m_Entity1Proxy.GetEntity() && !m_strEntity1.IsEmpty())
        m_Entity1Proxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(m_strEntity1));
    return m_Entity1Proxy;
}

void gCInfoCommandStartEffect::ResetProxies()
{
    // After this the next GetEntityProxy1 resolves the keyword again, so a later run can get a
    // different entity.
    m_Entity1Proxy.Clear();
}

void gCInfoCommandStartEffect::Invalidate()
{
    m_Entity1Proxy.Clear();
}

bool gCInfoCommandStartEffect::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // If the script state can't be started, the command ends and no effect is requested.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    gCEffectSystem * pSystem = StartEffectSystem();
    if (!pSystem)
        return true;
    // The handle is not kept; a refused start is the effect system's affair.
    pSystem->StartEffect(m_strEffectName, GetEntityProxy1(a_RuntimeInfo).GetEntity(), nullptr, nullptr, TSFalse);
    return true;
}

bool gCInfoCommandStartEffect::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // Both checks run even if the first one fails, so a single pass can report a bad entity and a
    // bad effect together.
    bool bValid = true;
    if (!a_Info.IsValidEntityKeyword(m_strEntity1))
    {
        a_strMessages += bCString::GetFormattedString("Entity 1 (%s) doesn't exist for command 'StartEffect'\n",
                                                      m_strEntity1.GetText());
        bValid = false;
    }
    // The lookup uses a lower-cased copy; the message below still shows the name as it was
    // entered.
    bCString strKey = m_strEffectName;
    strKey.ToLower();
    gCEffectSystem const * pSystem = StartEffectSystem();
    // Without an effect system no name can be confirmed, so the effect is reported as unknown.
    if (!pSystem || !pSystem->GetItems().Find(strKey))
    {
        a_strMessages += bCString::GetFormattedString("Effect '%s' doesn't exist for command 'StartEffect\n",
                                                      m_strEffectName.GetText());
        bValid = false;
    }
    return bValid;
}

void gCInfoCommandStartEffect::Destroy() {}

void gCInfoCommandStartEffect::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandStartEffect::SetEffectName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("EffectName", TSFalse);
    m_strEffectName = a_strValue;
    NotifyPropertyValueChangedExitEx("EffectName", TSFalse);
}
