/*
 * Declares the commands as subclasses of gCInfoCommand, with the same set of overrides for
 * identity, entity lookup, execution and validation. The members of each class fall into two
 * groups: registered properties, which describe the command, and entity proxies, which hold what
 * the keywords led to in the running dialogue. The GetEntityProxy methods go from the first group
 * to the second, and ResetProxies empties the second without touching the first. Three classes of
 * the same shape are produced by a macro, and the other two are written out because their
 * properties differ.
 */
#ifndef TS_INFOCOMMANDVOICELINE_H_INCLUDED
#define TS_INFOCOMMANDVOICELINE_H_INCLUDED

// Commands by which a character speaks a line that is no text of the info
// itself: a standard voice line (SaySVM), a party confirmation (SayConfirm, SayHoldingPosition), an
// encouragement (SayKeepItUp) or a named sound (SaySound). Each only
// starts the dialogue script state "IS_2_Running_ProcessInfo", which picks
// and plays the line and reports completion; until then every resumed call
// answers false, and without an info system the command is done at once.
// Only SaySVM gives the dialogue camera its roles (when the player takes
// part). Validation checks the speaker keyword, and SaySVM its line's
// name in the voice-line table (case ignored).
//
//   class                                 type  properties
//   gCInfoCommandSaySVM                    32   Speaker, Listener, SVMID,
//                                               Text, Gesture
//   gCInfoCommandSayConfirm                28   Speaker, Listener
//   gCInfoCommandSayHoldingPosition        29   Speaker, Listener
//   gCInfoCommandSayKeepItUp               30   Speaker, Listener
//   gCInfoCommandSaySound                  31   Speaker, SoundName
//
// An empty listener is the other dialogue partner. SaySound has no
// listener: its second entity is always empty. SaySVM's "Text" is carried
// and written with the command but neither checked, keyed nor played.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infolocstring.h"

// Declares one command with a speaker and a listener. It has to match the implementing macro in
// the source file method by method: a method added here needs its body there. The expansion ends
// with the class's own semicolon, so the uses below carry none.
#define TS_DECLARE_INFOCOMMAND_PARTYLINE(NAME)                                                                         \
    class GAME_EXPORT gCInfoCommand##NAME : public gCInfoCommand                                                       \
    {                                                                                                                  \
        TS_DECLARE_PROPERTYOBJECT(gCInfoCommand##NAME, gCInfoCommand)                                                  \
                                                                                                                       \
    public:                                                                                                            \
        gCInfoCommand##NAME();                                                                                         \
        gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source);                                                     \
        gCInfoCommand##NAME & operator=(gCInfoCommand##NAME const & a_Source);                                         \
        ~gCInfoCommand##NAME() override;                                                                               \
                                                                                                                       \
    public:                                                                                                            \
        gEInfoCommand   GetCommandType() override;                                                                     \
        gEInfoCommand   GetCommandTypeForScript() override;                                                            \
        eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;                                       \
        eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;                                       \
        void            ResetProxies() override;                                                                       \
        bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                              \
        bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;                       \
        void            Destroy() override;                                                                            \
        void            Invalidate();                                                                                  \
                                                                                                                       \
    public:                                                                                                            \
        bCString const & GetSpeaker() const { return m_strSpeaker; }                                                   \
        bCString &       AccessSpeaker() { return m_strSpeaker; }                                                      \
        void             SetSpeaker(bCString const & a_strValue);                                                      \
        bCString const & GetListener() const { return m_strListener; }                                                 \
        bCString &       AccessListener() { return m_strListener; }                                                    \
        void             SetListener(bCString const & a_strValue);                                                     \
                                                                                                                       \
    private:                                                                                                           \
        bCString      m_strSpeaker;                                                                                    \
        bCString      m_strListener;                                                                                   \
        eCEntityProxy m_SpeakerProxy;                                                                                  \
        eCEntityProxy m_ListenerProxy;                                                                                 \
    };

// Each use creates a full class of its own and not an alias, so the three stay distinct types for
// the property system. The macro is removed right after the last use and cannot be used by files
// that include this header.
TS_DECLARE_INFOCOMMAND_PARTYLINE(SayConfirm)
TS_DECLARE_INFOCOMMAND_PARTYLINE(SayHoldingPosition)
TS_DECLARE_INFOCOMMAND_PARTYLINE(SayKeepItUp)

#undef TS_DECLARE_INFOCOMMAND_PARTYLINE

class GAME_EXPORT gCInfoCommandSaySVM : public gCInfoCommand
{
    // The class and base named here must be the same two as in the
    // TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES block of the source file, where the properties are
    // registered.
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSaySVM, gCInfoCommand)

public:
    gCInfoCommandSaySVM();
    // Written by hand because the property values go through CopyFrom while the proxies are
    // assigned directly.
    gCInfoCommandSaySVM(gCInfoCommandSaySVM const & a_Source);
    gCInfoCommandSaySVM & operator=(gCInfoCommandSaySVM const & a_Source);
    ~gCInfoCommandSaySVM() override;

public:
    gEInfoCommand   GetCommandType() override;          // 32
    gEInfoCommand   GetCommandTypeForScript() override; // 32
    // The speaker's entity. Not const, since looking it up works on the stored proxy.
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    // The listener's entity; with an empty listener keyword this may resolve the speaker as well.
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    // Empties both proxies and keeps the keywords, so that the command can be used with other
    // entities.
    void            ResetProxies() override;
    // True means done, false means still running. a_bResumed is false on the call that starts the
    // line and true on the later ones.
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Adds to a_strMessages and does not clear it, so one string can gather the messages of many
    // commands.
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void            Destroy() override;
    // Declared without override, unlike its neighbours; it forwards to ResetProxies.
    void            Invalidate();

public:
    bCString const &                           GetSpeaker() const { return m_strSpeaker; }
    // Gives write access to the member itself. A change made this way sends no property
    // notifications, in contrast to SetSpeaker.
    bCString &                                 AccessSpeaker() { return m_strSpeaker; }
    void                                       SetSpeaker(bCString const & a_strValue);
    // An empty string is a regular value and stands for the other partner, not for a missing
    // setting.
    bCString const &                           GetListener() const { return m_strListener; }
    bCString &                                 AccessListener() { return m_strListener; }
    void                                       SetListener(bCString const & a_strValue);
    // The name that IsValid looks up in gCSvmAdmin.
    bCString const &                           GetSVMID() const { return m_strSVMID; }
    bCString &                                 AccessSVMID() { return m_strSVMID; }
    void                                       SetSVMID(bCString const & a_strValue);
    gCInfoLocString const &                    GetText() const { return m_Text; }
    // Like the other Access methods, this passes by the notifications that SetText sends.
    gCInfoLocString &                          AccessText() { return m_Text; }
    void                                       SetText(gCInfoLocString const & a_Value);
    // Returns the container, not the plain enum value. Its default is gEInfoGesture_Ambient, set
    // where the properties are registered.
    bTPropertyContainer<gEInfoGesture> const & GetGesture() const { return m_enuGesture; }
    bTPropertyContainer<gEInfoGesture> &       AccessGesture() { return m_enuGesture; }
    void                                       SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue);

private:
    // The members from here to the gesture are registered properties and are copied by CopyFrom.
    bCString                           m_strSpeaker;
    bCString                           m_strListener;
    bCString                           m_strSVMID;
    gCInfoLocString                    m_Text;
    bTPropertyContainer<gEInfoGesture> m_enuGesture;
    // Not registered as properties. The copy constructor and operator= have to copy the proxies
    // explicitly, and ResetProxies has to clear them.
    eCEntityProxy                      m_SpeakerProxy;
    eCEntityProxy                      m_ListenerProxy;
};

// Differs from SaySVM in having no listener, and so a single proxy, no dialogue roles and no
// GetEntityProxy2 of its own.
class GAME_EXPORT gCInfoCommandSaySound : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSaySound, gCInfoCommand)

public:
    gCInfoCommandSaySound();
    // Copies the properties by CopyFrom and the one proxy by hand.
    gCInfoCommandSaySound(gCInfoCommandSaySound const & a_Source);
    gCInfoCommandSaySound & operator=(gCInfoCommandSaySound const & a_Source);
    ~gCInfoCommandSaySound() override;

public:
    gEInfoCommand   GetCommandType() override;          // 31
    gEInfoCommand   GetCommandTypeForScript() override; // 31
    // The speaker's entity, the one entity that this command looks up.
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    // Goes through the same helper as the three party lines; the runtime info is not used.
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Looks at the speaker keyword alone; the sound name is not checked.
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void            Destroy() override;
    // Clears the proxy directly and does not call ResetProxies, so the two have to be kept in
    // step.
    void            Invalidate();

public:
    bCString const & GetSpeaker() const { return m_strSpeaker; }
    bCString &       AccessSpeaker() { return m_strSpeaker; }
    void             SetSpeaker(bCString const & a_strValue);
    bCString const & GetSoundName() const { return m_strSoundName; }
    // Direct access without notifications; SetSoundName is the way that announces the change.
    bCString &       AccessSoundName() { return m_strSoundName; }
    void             SetSoundName(bCString const & a_strValue);

private:
    bCString      m_strSpeaker;
    bCString      m_strSoundName;
    // Holds an entity and no setting: it is not registered, and a changed speaker keyword does not
    // clear it by itself.
    eCEntityProxy m_SpeakerProxy;
};

#endif
