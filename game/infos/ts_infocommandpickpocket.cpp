/*
 * Tests the player's pickpocket skill against a difficulty and starts one of two dialogue script
 * states by the result. Execute resolves the speaker through its cached proxy and the listener
 * through a temporary one, then hands both over as the dialogue roles. The cached proxies fill on
 * first use and keep their entity until Invalidate clears them. Attaching to an info, validating
 * and reading from text can each rewrite the speaker, and all of them go through SetSpeaker so
 * that the change is notified.
 */
#include "game/infos/ts_infocommandpickpocket.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/npc/ts_skills_ps.h"

// The names registered here are the ones the setters pass to the change notifications, so renaming
// a property means changing both places. The two proxies are left out because they only cache what
// the keywords resolve to.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandPickPocket, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandPickPocket, m_u32Difficulty, "Difficulty", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCInfoCommandPickPocket, m_strSpeaker, gCPropertyTypeConverterInfoEntityName, "Speaker", "",
                            "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandPickPocket, m_strListener, "Listener", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandPickPocket, m_Text, "Text", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandPickPocket, m_strSVMID, "SVMID", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandPickPocket, m_SVMText, "SVMText", "", "", bEPropertyType_Default, 0);
    // The default is set on the container type for this enum, not on m_enuGesture alone.
    bTPropertyContainer<gEInfoGesture>::SetDefault(gEInfoGesture_Ambient);
    g_AddInfoGestureNames(
        TS_PROPERTY_MEMBER(gCInfoCommandPickPocket, m_enuGesture, "Gesture", "", "", bEPropertyType_Default, 0));
}

gCInfoCommandPickPocket::gCInfoCommandPickPocket() = default;

gCInfoCommandPickPocket::gCInfoCommandPickPocket(gCInfoCommandPickPocket const & a_Source) : gCInfoCommand()
{
    // The proxies are not registered as properties, so they are copied by hand after the property
    // copy.
    CopyFrom(a_Source, TSFalse);
    m_SpeakerProxy  = a_Source.m_SpeakerProxy;
    m_ListenerProxy = a_Source.m_ListenerProxy;
}

gCInfoCommandPickPocket & gCInfoCommandPickPocket::operator=(gCInfoCommandPickPocket const & a_Source)
{
    // Takes the same steps as the copy constructor. A new member that is not a registered property
    // has to be added in both places.
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_SpeakerProxy  = a_Source.m_SpeakerProxy;
        m_ListenerProxy = a_Source.m_ListenerProxy;
    }
    return *this;
}

gCInfoCommandPickPocket::~gCInfoCommandPickPocket() = default;

gEInfoCommand gCInfoCommandPickPocket::GetCommandType()
{
    return gEInfoCommand_PickPocket;
}

gEInfoCommand gCInfoCommandPickPocket::GetCommandTypeForScript()
{
    return gEInfoCommand_PickPocket;
}

eCEntityProxy & gCInfoCommandPickPocket::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_SpeakerProxy, m_strSpeaker, a_RuntimeInfo);
}

eCEntityProxy & gCInfoCommandPickPocket::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // Returning early also spares the speaker lookup. Below, GetEntityProxy1 may fill the speaker
    // proxy as a side effect, because without a listener keyword the partner depends on who
    // speaks.
    if (m_ListenerProxy.GetEntity())
        return m_ListenerProxy;
    return g_ResolveInfoCommandPartnerProxy(m_ListenerProxy, m_strListener, GetEntityProxy1(a_RuntimeInfo).GetEntity(),
                                            a_RuntimeInfo);
}

void gCInfoCommandPickPocket::ResetProxies()
{
    Invalidate();
}

// SetSpeaker and SetListener leave the proxies alone. Once a proxy holds an entity, a new keyword
// reaches GetEntityProxy1 or GetEntityProxy2 only after this call.
void gCInfoCommandPickPocket::Invalidate()
{
    m_SpeakerProxy.Clear();
    m_ListenerProxy.Clear();
}

void gCInfoCommandPickPocket::GetTableKeys(bTObjArray<bCString> & a_arrKeys)
{
    // The ID must exist before it is read below. Asking for the keys can therefore change the
    // command itself. The key is appended, so entries already in the array stay.
    if (!m_Text.ExistsID())
        m_Text.GenerateID();
    a_arrKeys.Add(m_Text.GetID());
}

bool gCInfoCommandPickPocket::IsTooDifficultForPlayer() const
{
    auto const * pSkills = g_InfoCommandComponentOf<gCSkills_PS>(gCInfo::GetPlayer());
    // Reaching the difficulty is enough: with difficulty 40, a skill of 39 is too low and a skill
    // of 40 passes.
    return pSkills && pSkills->GetSkillValue(gESkill_Misc_Pickpocket) < static_cast<TSI32>(m_u32Difficulty);
}

bool gCInfoCommandPickPocket::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // Either script state finishes the step: the line's state reports
    // completion, the failure state ends the info.
    if (a_bResumed)
        return false;
    // This has to come before the difficulty test, which answers false for a player without skills
    // and would let the attempt go ahead as a success.
    if (!g_InfoCommandComponentOf<gCSkills_PS>(gCInfo::GetPlayer()))
        return true;
    // The negation turns "state started" into "not finished": a started state gives false and the
    // command waits, while a state that could not start gives true and the step is skipped.
    if (IsTooDifficultForPlayer())
        return !StartScriptState(bCString("IS_2_Running_NoPickPocket"));
    if (!StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // The camera's listener follows the listener rule without filling the
    // listener proxy.
    eCEntity *    pSpeaker = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    eCEntityProxy Listener;
    g_ResolveInfoCommandPartnerProxy(Listener, m_strListener, pSpeaker, a_RuntimeInfo);
    // The roles are set only once the success state has started; the failure path leaves them as
    // they were.
    g_InfoCommandSetDialogRoles(pSpeaker, Listener.GetEntity());
    return false;
}

bool gCInfoCommandPickPocket::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // Replacing the keyword comes first so that the check below sees the owner's name instead of
    // "owner". The cast is needed because validation is const, yet this writes to the command.
    if (m_strSpeaker.CompareNoCase("owner") == 0)
        const_cast<gCInfoCommandPickPocket *>(this)->SetSpeaker(a_Info.GetOwner());
    // The result is kept instead of returned at once, so a bad speaker and a missing text are both
    // reported in one pass.
    bool const bValid = g_InfoCommandCheckSpeaker(a_strMessages, a_Info, m_strSpeaker, "Say");
    if (!m_Text.ExistsID())
    {
        a_strMessages += bCString::GetFormattedString("Text-ID '%s' for command 'Say' doesn't exist in string table\n",
                                                      m_Text.GetID().GetText());
        return false;
    }
    return bValid;
}

void gCInfoCommandPickPocket::OnAttachedToInfo(gCInfo const & a_Info)
{
    bCString strSpeaker(g_pcInfoPlayer);
    // Walks backwards to find the last Say first. With three items it visits 2, 1 and 0; with none
    // the body never runs and "player" stays. The search covers the whole sequence, wherever this
    // command stands in it.
    for (int i = a_Info.GetComSeqItemCount(); i-- > 0;)
    {
        gCInfoCommand * pCommand = a_Info.GetComSeqItem(i);
        if (pCommand && pCommand->IsKindOf(&gCInfoCommandSay::GetThisType()))
        {
            // The listener is taken over as it stands, so an empty one replaces the "player"
            // default too.
            strSpeaker = static_cast<gCInfoCommandSay *>(pCommand)->GetListener();
            break;
        }
    }
    SetSpeaker(strSpeaker);
}

bCString gCInfoCommandPickPocket::ToString()
{
    return g_InfoCommandSpokenLineToString(m_strSpeaker, m_Text);
}

void gCInfoCommandPickPocket::FromString(bCString const & a_strText)
{
    bCString strTrimmed = a_strText;
    // Without trimming, a leading blank would be found at position 0 and the first word would come
    // out empty.
    strTrimmed.Trim();
    TSI32 const iBlank = strTrimmed.Find(' ');
    // For a text starting with npc and a blank, the blank is at 3 and the first three characters
    // are the speaker. Without any blank, Find gives a negative index and the whole text is the
    // speaker.
    bCString    strSpeaker(strTrimmed.GetText(), iBlank < 0 ? strTrimmed.GetLength() : iBlank);
    strSpeaker.Trim();
    if (!strSpeaker.IsEmpty())
        SetSpeaker(strSpeaker);
    // The spoken line is read from the untrimmed text, independently of the speaker found above.
    g_InfoCommandReadSpokenLine(a_strText, m_Text);
}

// The setters all follow this pattern: the assignment stands between the enter and exit
// notifications for the property's name. Writing through the reference of an Access method sends
// neither.
void gCInfoCommandPickPocket::SetDifficulty(TSU32 const & a_u32Value)
{
    NotifyPropertyValueChangedEnterEx("Difficulty", TSFalse);
    m_u32Difficulty = a_u32Value;
    NotifyPropertyValueChangedExitEx("Difficulty", TSFalse);
}

void gCInfoCommandPickPocket::SetSpeaker(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Speaker", TSFalse);
    m_strSpeaker = a_strValue;
    NotifyPropertyValueChangedExitEx("Speaker", TSFalse);
}

void gCInfoCommandPickPocket::SetListener(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Listener", TSFalse);
    m_strListener = a_strValue;
    NotifyPropertyValueChangedExitEx("Listener", TSFalse);
}

void gCInfoCommandPickPocket::SetText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Text", TSFalse);
    m_Text = a_Value;
    NotifyPropertyValueChangedExitEx("Text", TSFalse);
}

void gCInfoCommandPickPocket::SetSVMID(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("SVMID", TSFalse);
    m_strSVMID = a_strValue;
    NotifyPropertyValueChangedExitEx("SVMID", TSFalse);
}

void gCInfoCommandPickPocket::SetSVMText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("SVMText", TSFalse);
    m_SVMText = a_Value;
    NotifyPropertyValueChangedExitEx("SVMText", TSFalse);
}

void gCInfoCommandPickPocket::SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Gesture", TSFalse);
    m_enuGesture = a_enuValue;
    NotifyPropertyValueChangedExitEx("Gesture", TSFalse);
}
