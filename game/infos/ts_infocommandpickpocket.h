#ifndef TS_INFOCOMMANDPICKPOCKET_H_INCLUDED
#define TS_INFOCOMMANDPICKPOCKET_H_INCLUDED

// gCInfoCommandPickPocket (22): the player tries to pick a character's
// pocket. A spoken line (speaker, listener, localised text or a standard
// voice line, gesture) and a skill test in one: when the player's
// pickpocket skill reaches "Difficulty", the dialogue script state
// "IS_2_Running_ProcessInfo" says the line and opens the pickpocket screen,
// else the failure state "IS_2_Running_NoPickPocket" ends the info. Either
// state finishes the command; until then every resumed call answers false.
// Without a session, a player or the player's skills the step is skipped.
// An empty listener is the other dialogue partner. Inserted into an info,
// the speaker is the listener of the info's last Say command ("player"
// when there is none). The running info makes the same test before the
// info's first command.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infolocstring.h"

class GAME_EXPORT gCInfoCommandPickPocket : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandPickPocket, gCInfoCommand)

public:
    gCInfoCommandPickPocket();
    gCInfoCommandPickPocket(gCInfoCommandPickPocket const & a_Source);
    gCInfoCommandPickPocket & operator=(gCInfoCommandPickPocket const & a_Source);
    ~gCInfoCommandPickPocket() override;

public:
    gEInfoCommand   GetCommandType() override;          // 22
    gEInfoCommand   GetCommandTypeForScript() override; // 22
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    // The text's key, generated first when the table lacks it (the voice
    // line's text has no row).
    void GetTableKeys(bTObjArray<bCString> & a_arrKeys) override;
    bool Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // A speaker "owner" (any case) becomes the info's owner for good; then
    // the speaker keyword and the text's key are checked, with the messages
    // of the Say command.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void OnAttachedToInfo(gCInfo const & a_Info) override;
    // Speaker, the line in double quotes, the stage direction in double
    // quotes, separated by blanks.
    bCString ToString() override;
    // The first word is the speaker (no word keeps it); the pieces between
    // double quotes are the line and the stage direction (missing pieces
    // change nothing).
    void FromString(bCString const & a_strText) override;

    // True when the player has a skills component whose pickpocket value
    // is below the difficulty (signed); false without a player or skills.
    bool IsTooDifficultForPlayer() const;
    // Empties both proxies.
    void Invalidate();

public:
    TSU32 const &                              GetDifficulty() const { return m_u32Difficulty; }
    TSU32 &                                    AccessDifficulty() { return m_u32Difficulty; }
    void                                       SetDifficulty(TSU32 const & a_u32Value);
    bCString const &                           GetSpeaker() const { return m_strSpeaker; }
    bCString &                                 AccessSpeaker() { return m_strSpeaker; }
    void                                       SetSpeaker(bCString const & a_strValue);
    bCString const &                           GetListener() const { return m_strListener; }
    bCString &                                 AccessListener() { return m_strListener; }
    void                                       SetListener(bCString const & a_strValue);
    gCInfoLocString const &                    GetText() const { return m_Text; }
    gCInfoLocString &                          AccessText() { return m_Text; }
    void                                       SetText(gCInfoLocString const & a_Value);
    bCString const &                           GetSVMID() const { return m_strSVMID; }
    bCString &                                 AccessSVMID() { return m_strSVMID; }
    void                                       SetSVMID(bCString const & a_strValue);
    gCInfoLocString const &                    GetSVMText() const { return m_SVMText; }
    gCInfoLocString &                          AccessSVMText() { return m_SVMText; }
    void                                       SetSVMText(gCInfoLocString const & a_Value);
    bTPropertyContainer<gEInfoGesture> const & GetGesture() const { return m_enuGesture; }
    bTPropertyContainer<gEInfoGesture> &       AccessGesture() { return m_enuGesture; }
    void                                       SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue);

private:
    TSU32                              m_u32Difficulty = 0;
    bCString                           m_strSpeaker;
    bCString                           m_strListener;
    gCInfoLocString                    m_Text;
    bCString                           m_strSVMID;
    gCInfoLocString                    m_SVMText;
    bTPropertyContainer<gEInfoGesture> m_enuGesture;
    eCEntityProxy                      m_SpeakerProxy;
    eCEntityProxy                      m_ListenerProxy;
};

#endif
