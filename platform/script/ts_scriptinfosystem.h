#ifndef TS_SCRIPTINFOSYSTEM_H_INCLUDED
#define TS_SCRIPTINFOSYSTEM_H_INCLUDED

// InfoSystem: the scripting library's access to the game's dialogue
// runtime (the info module's info system). Every call does nothing, or
// answers none, false or 0, while the game has no info system.
// - StartInfoSystem(a, b): starts a dialogue of the two.
// - OnCommandCompleted(abort): the dialogue state carried out the current
//   command (abort: a refusal state finished); the current running info
//   goes on.
// - EndInfoSystem(force): ends the dialogue (the current info's).
// - The game variables: set, read (0 for an unknown name), exists, remove.
// - IsRunning, GetNPC (the partner that is not the player), and of the
//   current command: whether there is one, and the type the dialogue state
//   carries out (61 for none); GetCurrentInfoIsComment.
//
// Main thread only.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class bCString;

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
};

#endif
