/*
 * Has a character speak a line: the command resolves the speaker and listener keywords to
 * entities, starts the dialogue script state and leaves the speaking to it. Resolved entities are
 * cached in two proxies, which GetEntityProxy1 and GetEntityProxy2 fill on demand and ResetProxies
 * empties. ToString and FromString turn the command into text and back, and IsValid reports an
 * unknown speaker or text key. Attaching, parsing and validating all change the speaker through
 * SetSpeaker, so the change notifications are sent in each case.
 */
#include "game/infos/ts_infocommandsay.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSay, gCInfoCommand)
{
    TS_PROPERTY_MEMBER_CONV(gCInfoCommandSay, m_strSpeaker, gCPropertyTypeConverterInfoEntityName, "Speaker", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandSay, m_strListener, "Listener", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandSay, m_Text, "Text", "", "", bEPropertyType_Default, 0);
    bTPropertyContainer<gEInfoGesture>::SetDefault(gEInfoGesture_Ambient);
    g_AddInfoGestureNames(
        TS_PROPERTY_MEMBER(gCInfoCommandSay, m_enuGesture, "Gesture", "", "", bEPropertyType_Default, 0));
}

gCInfoCommandSay::gCInfoCommandSay() = default;

gCInfoCommandSay::gCInfoCommandSay(gCInfoCommandSay const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // The proxies are not registered as properties, so they are copied by hand next to CopyFrom;
    // another unregistered field would need the same here and in operator=.
    m_SpeakerProxy  = a_Source.m_SpeakerProxy;
    m_ListenerProxy = a_Source.m_ListenerProxy;
}

gCInfoCommandSay & gCInfoCommandSay::operator=(gCInfoCommandSay const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_SpeakerProxy  = a_Source.m_SpeakerProxy;
        m_ListenerProxy = a_Source.m_ListenerProxy;
    }
    return *this;
}

gCInfoCommandSay::~gCInfoCommandSay() = default;

gEInfoCommand gCInfoCommandSay::GetCommandType()
{
    return gEInfoCommand_Say;
}

gEInfoCommand gCInfoCommandSay::GetCommandTypeForScript()
{
    return gEInfoCommand_Say;
}

eCEntityProxy & gCInfoCommandSay::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    // The keyword is looked up only while the proxy holds no entity, so a found speaker is reused
    // and a failed lookup is tried again on the next call. An empty keyword leaves the proxy as it
    // is.
    if (!m_SpeakerProxy.GetEntity() && !m_strSpeaker.IsEmpty())
        m_SpeakerProxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(m_strSpeaker));
    return m_SpeakerProxy;
}

// The speaker is resolved only when it is needed to work out the partner; with a cached or named
// listener the resolver gets null for it.
eCEntityProxy & gCInfoCommandSay::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // No listener named: the other dialogue partner.
    eCEntity * pSpeaker =
        m_ListenerProxy.GetEntity() || !m_strListener.IsEmpty() ? nullptr : GetEntityProxy1(a_RuntimeInfo).GetEntity();
    return g_InfoCommandResolveListener(m_ListenerProxy, m_strListener, pSpeaker, a_RuntimeInfo);
}

void gCInfoCommandSay::ResetProxies()
{
    m_SpeakerProxy.Clear();
    m_ListenerProxy.Clear();
}

void gCInfoCommandSay::GetTableKeys(bTObjArray<bCString> & a_arrKeys)
{
    if (!m_Text.ExistsID())
        m_Text.GenerateID();
    a_arrKeys.Add(m_Text.GetID());
}

bool gCInfoCommandSay::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    if (a_bResumed)
        return false;
    // Fills m_SpeakerProxy, which is read directly once the state has started.
    GetEntityProxy1(a_RuntimeInfo);
    // A state that does not start ends the command at once, with no dialogue roles set.
    if (!StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    g_InfoCommandSetDialogRoles(m_SpeakerProxy.GetEntity(), GetEntityProxy2(a_RuntimeInfo).GetEntity());
    // The line is spoken by the script state, which reports completion.
    return false;
}

bool gCInfoCommandSay::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // The replacement comes before the keyword check, so the check sees the owner and not the word
    // "owner". It changes the command itself, hence the cast in a const method.
    if (m_strSpeaker.CompareNoCase("owner") == 0)
        const_cast<gCInfoCommandSay *>(this)->SetSpeaker(a_Info.GetOwner());
    bool bValid = true;
    if (!a_Info.IsValidEntityKeyword(m_strSpeaker))
    {
        a_strMessages +=
            bCString::GetFormattedString("Speaker (%s) doesn't exist for command 'Say'\n", m_strSpeaker.GetText());
        bValid = false;
    }
    if (!m_Text.ExistsID())
    {
        a_strMessages += bCString::GetFormattedString("Text-ID '%s' for command 'Say' doesn't exist in string table\n",
                                                      m_Text.GetID().GetText());
        bValid = false;
    }
    return bValid;
}

void gCInfoCommandSay::OnAttachedToInfo(gCInfo const & a_Info)
{
    bCString strSpeaker(g_pcInfoPlayer);
    // Scans backwards and stops at the nearest match: three items are visited as 2, 1, 0. The
    // command skips itself because it may already be in the sequence.
    for (int i = a_Info.GetComSeqItemCount(); i-- > 0;)
    {
        gCInfoCommand * pCommand = a_Info.GetComSeqItem(i);
        if (pCommand && pCommand != this && pCommand->IsKindOf(&gCInfoCommandSay::GetThisType()))
        {
            strSpeaker = static_cast<gCInfoCommandSay *>(pCommand)->GetSpeaker();
            break;
        }
    }
    SetSpeaker(strSpeaker);
}

bCString gCInfoCommandSay::ToString()
{
    return g_InfoCommandSpokenLineToString(m_strSpeaker, m_Text);
}

void gCInfoCommandSay::FromString(bCString const & a_strText)
{
    // For the text: player "Hello" "calm", the blank is found at 6 and the speaker is the first
    // six characters. Without a blank the whole text is the speaker.
    TSI32 const iBlank = a_strText.Find(' ');
    bCString    strSpeaker(a_strText.GetText(), iBlank < 0 ? a_strText.GetLength() : iBlank);
    strSpeaker.Trim();
    SetSpeaker(strSpeaker);
    g_InfoCommandReadSpokenLine(a_strText, m_Text);
}

void gCInfoCommandSay::Destroy() {}

TSBool gCInfoCommandSay::HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                                  bCIStream & a_Stream)
{
    // Any other name or type is refused before the stream is touched, so nothing of it is consumed
    // here.
    if (!(a_strName == "Text") || !(a_strTypeName == "eCLocString"))
        return TSFalse;
    // The qualified call picks the base class reader, which matches the stored type.
    m_Text.eCLocString::Read(a_Stream);
    return TSTrue;
}

void gCInfoCommandSay::Invalidate()
{
    m_SpeakerProxy.Clear();
    m_ListenerProxy.Clear();
}

bool gCInfoCommandSay::IsNearAndCanSee(eCGeometryEntity const * a_pFirst, eCGeometryEntity const * a_pSecond)
{
    // A missing entity counts as near.
    if (!a_pFirst || !a_pSecond)
        return true;
    bCVector const vecApart = a_pFirst->GetWorldPosition() - a_pSecond->GetWorldPosition();
    // The squared distance is compared, so no root is taken: 25 units apart give 625 and true, 26
    // give 676 and false.
    TSF32 const    fSquared =
        vecApart.GetX() * vecApart.GetX() + vecApart.GetY() * vecApart.GetY() + vecApart.GetZ() * vecApart.GetZ();
    return fSquared <= 640.0f;
}

// The two notifications must enclose the assignment and carry the registered property name.
// AccessSpeaker hands out the field without them.
void gCInfoCommandSay::SetSpeaker(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Speaker", TSFalse);
    m_strSpeaker = a_strValue;
    NotifyPropertyValueChangedExitEx("Speaker", TSFalse);
}

void gCInfoCommandSay::SetListener(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Listener", TSFalse);
    m_strListener = a_strValue;
    NotifyPropertyValueChangedExitEx("Listener", TSFalse);
}

void gCInfoCommandSay::SetText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Text", TSFalse);
    m_Text = a_Value;
    NotifyPropertyValueChangedExitEx("Text", TSFalse);
}

void gCInfoCommandSay::SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Gesture", TSFalse);
    m_enuGesture = a_enuValue;
    NotifyPropertyValueChangedExitEx("Gesture", TSFalse);
}
