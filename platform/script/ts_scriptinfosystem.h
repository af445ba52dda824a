#ifndef TS_SCRIPTINFOSYSTEM_H_INCLUDED
#define TS_SCRIPTINFOSYSTEM_H_INCLUDED

// InfoSystem: the scripting library's access to the game's dialogue
// runtime (the info module's info system). Every call does nothing, or
// answers none, false or 0, while the game has no info system.
// - StartInfoSystem(a, b): starts a dialogue of the two (logged as
//   "StartInfoSystem:a:b").
// - OnCommandCompleted(abort): the dialogue state carried out the current
//   command (abort: a refusal state finished); the current running info
//   goes on.
// - EndInfoSystem(force): ends the dialogue (the current info's).
// - The game variables: set, read (0 for an unknown name), exists, remove.
// - IsRunning, GetNPC (the partner that is not the player), and of the
//   current command: whether there is one, and the type the dialogue state
//   carries out (61 for none); GetCurrentInfoIsComment.
// - One accessor per command kind the dialogue state carries out, giving
//   the current command's values in a wrapper of that kind: its entities
//   (resolved through the running info's keywords, as the command's own
//   proxies are), its text key and its gesture. A wrapper is not valid
//   (IsValid false, every value empty) when the current command is of
//   another kind or there is none. The kinds whose commands the game has:
//   Say (27), Think (54) and Heal (16).
//
// Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCInfoCommand;

// A spoken line: speaker, listener, the key of its text, its gesture.
class SCRIPT_EXPORT InfoCommandSay
{
public:
    bool     IsValid() const { return m_bValid; }
    Entity   GetSpeaker() const { return m_Speaker; }
    Entity   GetListener() const { return m_Listener; }
    bCString GetTextID() const { return m_strTextID; }
    int      GetGesture() const { return m_iGesture; }

private:
    friend class InfoSystem;
    bool     m_bValid = false;
    Entity   m_Speaker;
    Entity   m_Listener;
    bCString m_strTextID;
    int      m_iGesture = 0;
};

// A thought: speaker, the key of its text, its gesture.
class SCRIPT_EXPORT InfoCommandThink
{
public:
    bool     IsValid() const { return m_bValid; }
    Entity   GetSpeaker() const { return m_Speaker; }
    bCString GetTextID() const { return m_strTextID; }
    int      GetGesture() const { return m_iGesture; }

private:
    friend class InfoSystem;
    bool     m_bValid = false;
    Entity   m_Speaker;
    bCString m_strTextID;
    int      m_iGesture = 0;
};

// A healing: the healer (first entity) and the one healed (second).
class SCRIPT_EXPORT InfoCommandHeal
{
public:
    bool   IsValid() const { return m_bValid; }
    Entity GetEntity1() const { return m_Entity1; }
    Entity GetEntity2() const { return m_Entity2; }

private:
    friend class InfoSystem;
    bool   m_bValid = false;
    Entity m_Entity1;
    Entity m_Entity2;
};

class SCRIPT_EXPORT InfoSystem
{
public:
    static bool StartInfoSystem(Entity const & a_First, Entity const & a_Second);
    static bool OnCommandCompleted(bool a_bAbort);
    static void EndInfoSystem(bool a_bForce);

    static void SetGameVariable(bCString const & a_strName, int a_iValue);
    static int  GetGameVariable(bCString const & a_strName);
    static bool ExistsGameVariable(bCString const & a_strName);
    static bool RemoveGameVariable(bCString const & a_strName);

    static bool   IsRunning();
    static Entity GetNPC();
    static bool   GetCurrentCommandIsValid();
    static int    GetCurrentCommandType();
    static bool   GetCurrentInfoIsComment();

    static InfoCommandSay   GetCurrentCommandSay();
    static InfoCommandThink GetCurrentCommandThink();
    static InfoCommandHeal  GetCurrentCommandHeal();

    // --- test controls ------------------------------------------------------------------------------
    // Decides Entity::HasInfo for the entity, whatever the info system has.
    static void SetHasInfo(Entity const & a_Entity, bool a_bHasInfo);
    // Decides HasImportantInfo, HasNewsInfo and HasRefuseInfo for the
    // entity.
    static void SetInfoKinds(Entity const & a_Entity, bool a_bImportant, bool a_bNews, bool a_bRefuse);
    // Decides IsRunning (a dialogue runs or not), whatever the info system
    // says.
    static void SetRunning(bool a_bRunning);
    static void ResetTestControls();
};

#endif
