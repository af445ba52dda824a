/*
 * Implements five info commands that let a character speak by handing the work to a dialogue
 * script state. Each command stores keywords as properties and turns them into entities on request
 * through the shared g_InfoCommandResolve functions, with one entity proxy per role kept beside
 * the keywords. Execute starts the script state on the first call and answers false while the line
 * is running; true means that there is nothing to wait for. Three of the classes differ in name
 * and id alone and come from one macro, while SaySVM and SaySound are written out. IsValid appends
 * its findings to a message string and does not alter the command.
 */
#include "game/infos/ts_infocommandvoiceline.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_svmadmin.h"

namespace
{
    // What every voice-line command does when its turn comes: the script
    // state plays the line and completes the command.
    bool g_VoiceLineExecute(gCInfoCommand & a_Command, bool a_bResumed)
    {
        // A resumed call means that the state was started earlier. Starting it again here would
        // restart the line on each later turn, so the answer is just "not finished yet".
        if (a_bResumed)
            return false;
        // The result is turned round: a started state gives false (wait for it), a state that
        // could not be started gives true, so the command counts as done and the info is not held
        // up.
        return !a_Command.StartScriptState(bCString("IS_2_Running_ProcessInfo"));
    }
} // namespace

// Generates the whole body of a command with a speaker and a listener. NAME is pasted into the
// class name and also turned into text for the speaker check, so it must be the exact suffix used
// in the header; TYPE is the id that both type methods return. The copy operations leave the
// keywords to CopyFrom and assign the proxies by hand, because the proxies are not registered as
// properties. GetEntityProxy2 resolves the speaker only if the listener has neither an entity nor
// a keyword. A change here affects all the classes expanded below.
#define TS_IMPLEMENT_INFOCOMMAND_PARTYLINE(NAME, TYPE)                                                                 \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommand##NAME, gCInfoCommand)                                         \
    {                                                                                                                  \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_strSpeaker, "Speaker", "", "", bEPropertyType_Default, 0);           \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_strListener, "Listener", "", "", bEPropertyType_Default, 0);         \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME() = default;                                                              \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source) : gCInfoCommand()                   \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
        m_SpeakerProxy  = a_Source.m_SpeakerProxy;                                                                     \
        m_ListenerProxy = a_Source.m_ListenerProxy;                                                                    \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME & gCInfoCommand##NAME::operator=(gCInfoCommand##NAME const & a_Source)                         \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
        {                                                                                                              \
            CopyFrom(a_Source, TSFalse);                                                                               \
            m_SpeakerProxy  = a_Source.m_SpeakerProxy;                                                                 \
            m_ListenerProxy = a_Source.m_ListenerProxy;                                                                \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::~gCInfoCommand##NAME() = default;                                                             \
                                                                                                                       \
    gEInfoCommand gCInfoCommand##NAME::GetCommandType()                                                                \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    gEInfoCommand gCInfoCommand##NAME::GetCommandTypeForScript()                                                       \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommand##NAME::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)                                \
    {                                                                                                                  \
        return g_InfoCommandResolveTarget(m_SpeakerProxy, m_strSpeaker, a_RuntimeInfo);                                \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommand##NAME::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)                                \
    {                                                                                                                  \
        eCEntity * pSpeaker = m_ListenerProxy.GetEntity() || !m_strListener.IsEmpty()                                  \
                                  ? nullptr                                                                            \
                                  : GetEntityProxy1(a_RuntimeInfo).GetEntity();                                        \
        return g_InfoCommandResolveListener(m_ListenerProxy, m_strListener, pSpeaker, a_RuntimeInfo);                  \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::ResetProxies()                                                                           \
    {                                                                                                                  \
        m_SpeakerProxy.Clear();                                                                                        \
        m_ListenerProxy.Clear();                                                                                       \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::Invalidate()                                                                             \
    {                                                                                                                  \
        ResetProxies();                                                                                                \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::Execute(gCRuntimeInfo &, bool a_bResumed)                                                \
    {                                                                                                                  \
        return g_VoiceLineExecute(*this, a_bResumed);                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const                           \
    {                                                                                                                  \
        return g_InfoCommandCheckSpeaker(a_strMessages, a_Info, m_strSpeaker, #NAME);                                  \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::Destroy() {}                                                                             \
                                                                                                                       \
    void gCInfoCommand##NAME::SetSpeaker(bCString const & a_strValue)                                                  \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Speaker", TSFalse);                                                         \
        m_strSpeaker = a_strValue;                                                                                     \
        NotifyPropertyValueChangedExitEx("Speaker", TSFalse);                                                          \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::SetListener(bCString const & a_strValue)                                                 \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Listener", TSFalse);                                                        \
        m_strListener = a_strValue;                                                                                    \
        NotifyPropertyValueChangedExitEx("Listener", TSFalse);                                                         \
    }

// The id has to belong to the same name: SayConfirm with gEInfoCommand_SayConfirm reports 28. A
// mismatched pair would still compile and make the command report another command's id.
TS_IMPLEMENT_INFOCOMMAND_PARTYLINE(SayConfirm, gEInfoCommand_SayConfirm)
TS_IMPLEMENT_INFOCOMMAND_PARTYLINE(SayHoldingPosition, gEInfoCommand_SayHoldingPosition)
TS_IMPLEMENT_INFOCOMMAND_PARTYLINE(SayKeepItUp, gEInfoCommand_SayKeepItUp)

#undef TS_IMPLEMENT_INFOCOMMAND_PARTYLINE

// --- SaySVM ---------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSaySVM, gCInfoCommand)
{
    // The registered names are the ones that the setters pass to the change notifications, so a
    // rename has to be made in both places.
    TS_PROPERTY_MEMBER(gCInfoCommandSaySVM, m_strSpeaker, "Speaker", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandSaySVM, m_strListener, "Listener", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandSaySVM, m_strSVMID, "SVMID", "", "", bEPropertyType_Default, 0);
    // The text is a property like the others and so takes part in CopyFrom, although neither
    // Execute nor IsValid looks at it.
    TS_PROPERTY_MEMBER(gCInfoCommandSaySVM, m_Text, "Text", "", "", bEPropertyType_Default, 0);
    // The call names the container type and not the member, so the default is set for the
    // gEInfoGesture container type as a whole. It stands ahead of the registration of the gesture
    // property.
    bTPropertyContainer<gEInfoGesture>::SetDefault(gEInfoGesture_Ambient);
    // The registration yields the property that the gesture names are then attached to, which is
    // why the two calls are nested.
    g_AddInfoGestureNames(
        TS_PROPERTY_MEMBER(gCInfoCommandSaySVM, m_enuGesture, "Gesture", "", "", bEPropertyType_Default, 0));
}

gCInfoCommandSaySVM::gCInfoCommandSaySVM() = default;

// The base is default-constructed and not copied; its property values are left to CopyFrom, like
// those of this class.
gCInfoCommandSaySVM::gCInfoCommandSaySVM(gCInfoCommandSaySVM const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // The proxies are no properties, so they are copied by hand. With them the copy starts out
    // with the source's entities and not just its keywords. A further member that is not
    // registered as a property needs a line here and in operator=.
    m_SpeakerProxy  = a_Source.m_SpeakerProxy;
    m_ListenerProxy = a_Source.m_ListenerProxy;
}

gCInfoCommandSaySVM & gCInfoCommandSaySVM::operator=(gCInfoCommandSaySVM const & a_Source)
{
    // Assigning a command to itself leaves it untouched and skips the property copy.
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        // Same rule as in the copy constructor: without these two lines the target would keep its
        // old entities next to the new keywords.
        m_SpeakerProxy  = a_Source.m_SpeakerProxy;
        m_ListenerProxy = a_Source.m_ListenerProxy;
    }
    return *this;
}

gCInfoCommandSaySVM::~gCInfoCommandSaySVM() = default;

gEInfoCommand gCInfoCommandSaySVM::GetCommandType()
{
    return gEInfoCommand_SaySVM;
}

// Same id as GetCommandType, so that the script state handles the command as a SaySVM;
// gEInfoCommand_None (61) is the id for which it does nothing.
gEInfoCommand gCInfoCommandSaySVM::GetCommandTypeForScript()
{
    return gEInfoCommand_SaySVM;
}

// Passes the proxy together with the keyword, so the shared resolver can work from either. The
// result is a reference, not a copy, and the caller must not keep it beyond the life of the
// command.
eCEntityProxy & gCInfoCommandSaySVM::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_InfoCommandResolveTarget(m_SpeakerProxy, m_strSpeaker, a_RuntimeInfo);
}

// The second entity is the listener. With an empty keyword it depends on who speaks, so this
// method may call GetEntityProxy1 first.
eCEntityProxy & gCInfoCommandSaySVM::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // The speaker is looked up only where it is needed. With Listener "player", or with an entity
    // already in the proxy, nullptr is passed on and the speaker is not resolved; with an empty
    // Listener and an empty proxy the speaker's entity is fetched, so that the other partner can
    // be chosen.
    eCEntity * pSpeaker =
        m_ListenerProxy.GetEntity() || !m_strListener.IsEmpty() ? nullptr : GetEntityProxy1(a_RuntimeInfo).GetEntity();
    return g_InfoCommandResolveListener(m_ListenerProxy, m_strListener, pSpeaker, a_RuntimeInfo);
}

// Drops the entities but keeps the keywords, so the next GetEntityProxy call has to work from the
// keywords again.
void gCInfoCommandSaySVM::ResetProxies()
{
    m_SpeakerProxy.Clear();
    m_ListenerProxy.Clear();
}

// Nothing but the proxies depends on the running dialogue here, so invalidating the command is the
// same as resetting them.
void gCInfoCommandSaySVM::Invalidate()
{
    ResetProxies();
}

// Works like g_VoiceLineExecute, with the dialogue roles set in addition; that step needs the
// runtime info and has to come between the start and the return.
bool gCInfoCommandSaySVM::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // Has to come first: a resumed call must neither start the state a second time nor set the
    // roles anew.
    if (a_bResumed)
        return false;
    // No state was started, so nobody would report completion later. Returning true ends the
    // command at once, and the roles stay as they were.
    if (!StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // The speaker goes first, the listener second. C++ does not fix the order in which the two
    // arguments are evaluated, but that does no harm: GetEntityProxy2 fetches the speaker itself
    // if it needs it.
    g_InfoCommandSetDialogRoles(GetEntityProxy1(a_RuntimeInfo).GetEntity(), GetEntityProxy2(a_RuntimeInfo).GetEntity());
    // The script state speaks the line and completes the command.
    return false;
}

// Runs both checks even if the first one fails, so that one pass reports a wrong speaker and an
// unknown voice line together.
bool gCInfoCommandSaySVM::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    bool bValid = g_InfoCommandCheckSpeaker(a_strMessages, a_Info, m_strSpeaker, "SaySVM");
    // A negative index means that the name is not in the voice-line table; index 0 is a valid
    // entry and passes.
    if (gCSvmAdmin::GetInstance().FindSvmIndex(m_strSVMID) < 0)
    {
        // Appended and not assigned, so the message of the speaker check and those of earlier
        // commands survive. The line break at the end separates it from the next message.
        a_strMessages +=
            bCString::GetFormattedString("SVM ID '%s' doesn't exist for command 'SaySVM'\n", m_strSVMID.GetText());
        bValid = false;
    }
    // True only if both checks passed: a good SVMID does not make up for a bad speaker, since
    // bValid is not set back to true.
    return bValid;
}

// Empty because the command holds its members by value, and their own destructors release them.
void gCInfoCommandSaySVM::Destroy() {}

// The assignment must stay between the Enter and Exit calls, which both carry the registered
// property name. The proxy is not touched; ResetProxies is what clears it.
void gCInfoCommandSaySVM::SetSpeaker(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Speaker", TSFalse);
    m_strSpeaker = a_strValue;
    NotifyPropertyValueChangedExitEx("Speaker", TSFalse);
}

// An empty value is allowed and has a meaning: GetEntityProxy2 then picks the listener by way of
// the speaker.
void gCInfoCommandSaySVM::SetListener(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Listener", TSFalse);
    m_strListener = a_strValue;
    NotifyPropertyValueChangedExitEx("Listener", TSFalse);
}

// Takes any name without looking it up; an unknown one is found by IsValid.
void gCInfoCommandSaySVM::SetSVMID(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("SVMID", TSFalse);
    m_strSVMID = a_strValue;
    NotifyPropertyValueChangedExitEx("SVMID", TSFalse);
}

// Replaces the whole localized string between the two notifications, as the keyword setters do.
void gCInfoCommandSaySVM::SetText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Text", TSFalse);
    m_Text = a_Value;
    NotifyPropertyValueChangedExitEx("Text", TSFalse);
}

// Takes the property container and not the bare enum value, since that is the type of the
// registered member.
void gCInfoCommandSaySVM::SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Gesture", TSFalse);
    m_enuGesture = a_enuValue;
    NotifyPropertyValueChangedExitEx("Gesture", TSFalse);
}

// --- SaySound -------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSaySound, gCInfoCommand)
{
    // The speaker is the one entity keyword here. No listener is registered, and accordingly the
    // class does not override GetEntityProxy2.
    TS_PROPERTY_MEMBER(gCInfoCommandSaySound, m_strSpeaker, "Speaker", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandSaySound, m_strSoundName, "SoundName", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandSaySound::gCInfoCommandSaySound() = default;

gCInfoCommandSaySound::gCInfoCommandSaySound(gCInfoCommandSaySound const & a_Source) : gCInfoCommand()
{
    // Brings over the speaker keyword and the sound name; the proxy has to follow by hand, as it
    // is no property.
    CopyFrom(a_Source, TSFalse);
    m_SpeakerProxy = a_Source.m_SpeakerProxy;
}

gCInfoCommandSaySound & gCInfoCommandSaySound::operator=(gCInfoCommandSaySound const & a_Source)
{
    // Guards against self-assignment in the same way as SaySVM does.
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_SpeakerProxy = a_Source.m_SpeakerProxy;
    }
    return *this;
}

gCInfoCommandSaySound::~gCInfoCommandSaySound() = default;

gEInfoCommand gCInfoCommandSaySound::GetCommandType()
{
    return gEInfoCommand_SaySound;
}

// Equal to GetCommandType, so the script state sees 31 and can tell a named sound from the other
// voice lines.
gEInfoCommand gCInfoCommandSaySound::GetCommandTypeForScript()
{
    return gEInfoCommand_SaySound;
}

// Resolves the speaker by the same shared function as the other commands, so a keyword means the
// same entity in all of them.
eCEntityProxy & gCInfoCommandSaySound::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_InfoCommandResolveTarget(m_SpeakerProxy, m_strSpeaker, a_RuntimeInfo);
}

// One proxy is all there is to clear; the keyword stays for the next lookup.
void gCInfoCommandSaySound::ResetProxies()
{
    m_SpeakerProxy.Clear();
}

// Does the same as ResetProxies, written out. If a second proxy is ever added, both methods have
// to clear it.
void gCInfoCommandSaySound::Invalidate()
{
    m_SpeakerProxy.Clear();
}

// The runtime info has no name because it is not used: this command sets no dialogue roles and
// leaves everything to the shared helper.
bool gCInfoCommandSaySound::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    return g_VoiceLineExecute(*this, a_bResumed);
}

// Checks the speaker and nothing else. A wrong sound name gives no message here, so a true result
// says nothing about the sound.
bool gCInfoCommandSaySound::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    return g_InfoCommandCheckSpeaker(a_strMessages, a_Info, m_strSpeaker, "SaySound");
}

void gCInfoCommandSaySound::Destroy() {}

// Both notifications name "Speaker", as registered above, and enclose the change.
void gCInfoCommandSaySound::SetSpeaker(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Speaker", TSFalse);
    m_strSpeaker = a_strValue;
    NotifyPropertyValueChangedExitEx("Speaker", TSFalse);
}

// Stores the name as given, without any check that such a sound exists.
void gCInfoCommandSaySound::SetSoundName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("SoundName", TSFalse);
    m_strSoundName = a_strValue;
    NotifyPropertyValueChangedExitEx("SoundName", TSFalse);
}
