/*
 * Registers speaker, text and gesture as properties and runs the command by starting a dialogue
 * script state. The speaker keyword is turned into an entity on demand and kept in a proxy beside
 * the properties until ResetProxies empties it. Two calls that look like queries can change the
 * command: IsValid may rewrite the speaker, and GetTableKeys may generate an ID for the text.
 */
#include "game/infos/ts_infocommandthink.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_runtimeinfo.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandThink, gCInfoCommand)
{
    TS_PROPERTY_MEMBER_CONV(gCInfoCommandThink, m_strSpeaker, gCPropertyTypeConverterInfoEntityName, "Speaker", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandThink, m_Text, "Text", "", "", bEPropertyType_Default, 0);
    // The default is set on the container type, not on this one property, so it is shared by
    // whatever else holds a gEInfoGesture container.
    bTPropertyContainer<gEInfoGesture>::SetDefault(gEInfoGesture_Ambient);
    g_AddInfoGestureNames(
        TS_PROPERTY_MEMBER(gCInfoCommandThink, m_enuGesture, "Gesture", "", "", bEPropertyType_Default, 0));
}

gCInfoCommandThink::gCInfoCommandThink() = default;

gCInfoCommandThink::gCInfoCommandThink(gCInfoCommandThink const & a_Source) : gCInfoCommand()
{
    // CopyFrom brings over the properties; the proxy is not registered as one, so it needs its own
    // assignment here and in operator=.
    CopyFrom(a_Source, TSFalse);
    m_SpeakerProxy = a_Source.m_SpeakerProxy;
}

gCInfoCommandThink & gCInfoCommandThink::operator=(gCInfoCommandThink const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_SpeakerProxy = a_Source.m_SpeakerProxy;
    }
    return *this;
}

gCInfoCommandThink::~gCInfoCommandThink() = default;

gEInfoCommand gCInfoCommandThink::GetCommandType()
{
    return gEInfoCommand_Think;
}

gEInfoCommand gCInfoCommandThink::GetCommandTypeForScript()
{
    return gEInfoCommand_Think;
}

eCEntityProxy & gCInfoCommandThink::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    // The keyword is looked up only while the proxy holds no entity, so a changed speaker takes
    // effect after ResetProxies.
    if (!m_SpeakerProxy.GetEntity() && !m_strSpeaker.IsEmpty())
        m_SpeakerProxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(m_strSpeaker));
    return m_SpeakerProxy;
}

void gCInfoCommandThink::ResetProxies()
{
    m_SpeakerProxy.Clear();
}

void gCInfoCommandThink::GetTableKeys(bTObjArray<bCString> & a_arrKeys)
{
    if (!m_Text.ExistsID())
        m_Text.GenerateID();
    a_arrKeys.Add(m_Text.GetID());
}

bool gCInfoCommandThink::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    if (a_bResumed)
        return false;
    // The result is inverted: a started state means "not finished yet" (false), a state that could
    // not start means "finished" (true), so the dialogue does not wait for it.
    return !StartScriptState(bCString("IS_2_Running_ProcessInfo"));
}

bool gCInfoCommandThink::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // "owner" in any letter case is replaced for good by the info's own owner, through the setter
    // so that the change is notified, before the keyword is checked.
    if (m_strSpeaker.CompareNoCase("owner") == 0)
        const_cast<gCInfoCommandThink *>(this)->SetSpeaker(a_Info.GetOwner());
    bool bValid = true;
    if (!a_Info.IsValidEntityKeyword(m_strSpeaker))
    {
        a_strMessages +=
            bCString::GetFormattedString("Speaker (%s) doesn't exist for command 'Think'\n", m_strSpeaker.GetText());
        bValid = false;
    }
    if (!m_Text.ExistsID())
    {
        a_strMessages += bCString::GetFormattedString(
            "Text-ID '%s' for command 'Think' doesn't exist in string table\n", m_Text.GetID().GetText());
        bValid = false;
    }
    return bValid;
}

void gCInfoCommandThink::Destroy() {}

void gCInfoCommandThink::SetSpeaker(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Speaker", TSFalse);
    m_strSpeaker = a_strValue;
    NotifyPropertyValueChangedExitEx("Speaker", TSFalse);
}

void gCInfoCommandThink::SetText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Text", TSFalse);
    m_Text = a_Value;
    NotifyPropertyValueChangedExitEx("Text", TSFalse);
}

void gCInfoCommandThink::SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Gesture", TSFalse);
    m_enuGesture = a_enuValue;
    NotifyPropertyValueChangedExitEx("Gesture", TSFalse);
}
