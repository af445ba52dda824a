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
// - For the other kinds the dialogue state carries out, one accessor each
//   gives the values in the shared wrapper InfoCommand: Attack (1, the
//   attacker and the attacked, the reason's name), DoTrade (10), InfoWait
//   (17, milliseconds), PickPocket (22, speaker, listener, text key, SVM
//   id as name, gesture), SayConfirm (28), SayHoldingPosition (29),
//   SayKeepItUp (30, speaker and listener each), SaySound (31, speaker,
//   the sound as name), SaySVM (32, speaker, listener, SVM id as name,
//   gesture), SetSectorStatus (42, the sector as name, enabled), Sleep
//   (48, first entity, the target hour as number), RunAIScript (64, self,
//   other, the function as name, the parameter as number).
// - Tests may put a command of their own in place of the game's current
//   one (SetTestCommand): every question above is then answered from it,
//   and OnCommandCompleted and EndInfoSystem are logged (ScriptLog
//   "OnCommandCompleted:None:0|1", "EndInfoSystem:None:0|1") instead.
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_string.h"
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

// The values of a current command of the kinds without a wrapper of their
// own (see above for which fields each kind fills).
class SCRIPT_EXPORT InfoCommand
{
public:
    bool     IsValid() const { return m_bValid; }
    Entity   GetEntity1() const { return m_Entity1; }
    Entity   GetEntity2() const { return m_Entity2; }
    bCString GetTextID() const { return m_strTextID; }
    bCString GetName() const { return m_strName; }
    int      GetGesture() const { return m_iGesture; }
    int      GetNumber() const { return m_iNumber; }
    bool     GetEnabled() const { return m_bEnabled; }

private:
    friend class InfoSystem;
    bool     m_bValid = false;
    Entity   m_Entity1;
    Entity   m_Entity2;
    bCString m_strTextID;
    bCString m_strName;
    int      m_iGesture = 0;
    int      m_iNumber  = 0;
    bool     m_bEnabled = false;
};

// A command a test puts in place of the game's current one.
struct SCRIPT_EXPORT InfoTestCommand
{
    int      Type    = 61;
    bool     Comment = false;
    Entity   NPC; // the dialogue partner GetNPC gives
    Entity   Entity1;
    Entity   Entity2;
    bCString TextID;
    bCString Name;
    int      Gesture = 0;
    int      Number  = 0;
    bool     Enabled = false;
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
    static void ResetTestControls();
    // Decides HasImportantInfo, HasNewsInfo and HasRefuseInfo for the
    // entity.
    static void SetInfoKinds(Entity const & a_Entity, bool a_bImportant, bool a_bNews, bool a_bRefuse);
    // Decides IsRunning (a dialogue runs or not), whatever the info system
    // says.
    static void        SetRunning(bool a_bRunning);
    static InfoCommand GetCurrentCommandAttack();
    static InfoCommand GetCurrentCommandDoTrade();
    static InfoCommand GetCurrentCommandInfoWait();
    static InfoCommand GetCurrentCommandPickPocket();
    static InfoCommand GetCurrentCommandSayConfirm();
    static InfoCommand GetCurrentCommandSayHoldingPosition();
    static InfoCommand GetCurrentCommandSayKeepItUp();
    static InfoCommand GetCurrentCommandSaySound();
    static InfoCommand GetCurrentCommandSaySVM();
    static InfoCommand GetCurrentCommandSetSectorStatus();
    static InfoCommand GetCurrentCommandSleep();
    static InfoCommand GetCurrentCommandRunAIScript();

    // --- tests -------------------------------------------------------------------------------------
    static void SetTestCommand(InfoTestCommand const & a_Command);
    static void ClearTestCommand();

private:
    static InfoCommand CurrentCommandOfKind(int a_iType);
};

#endif
