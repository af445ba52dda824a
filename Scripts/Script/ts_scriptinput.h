#ifndef TS_SCRIPTINPUT_H_INCLUDED
#define TS_SCRIPTINPUT_H_INCLUDED

// Input: the scripting library's view of the player's action keys, from
// the game's action admin: whether a key is held, the last key released
// (its event: the key and how long it was held), and how long a key has
// been up since its release; the event being handed to the action-key
// script now (GetCurrentActionEvent), and which script that is
// (SetActionKeyScript, by name). Without an action admin no key is held,
// the last release and the current event are none (key 0), every key has
// been up for 0 s and setting the script does nothing.
//
// Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "game/movement/ts_movementtypes.h"

class bCString;
struct gSActionKeyInfo;
#include "script_export.h"

class SCRIPT_EXPORT Input
{
public:
    static bool IsKeyPressed(gEActionKey a_enuKey);
    // The key went down in this frame (also while the HUD takes the keys,
    // as on the lock-picking page).
    static bool     WasKeyPressedThisFrame(gEActionKey a_enuKey);
    static gSAction GetLastKeyUp();
    static float    GetKeyReleasedDuration(gEActionKey a_enuKey);
    // How long the key has been held; 0 when it is up.
    static float GetKeyHeldDuration(gEActionKey a_enuKey);
    // Lifts every action (a new or loaded game); logged ("Input.GameReset:
    // None").
    static void GameReset();
    // The script the action admin calls for each action key.
    static void     SetActionKeyScript(bCString const & a_strName);
    static bCString GetActionKeyScript();
    // The debug key event the action admin is running a script for (key
    // 0, kind 0 without one): kind 1 pressed, 2 released, 3 held.
    static gSDebugAction GetCurrentDebugEvent();
    // --- tests: an event in place of the admin's; ClearDebugEvent gives
    // the admin's back.
    static void SetDebugEvent(TSU32 a_u32Key, TSU32 a_u32Kind);
    static void ClearDebugEvent();
    // The action event being dispatched (key 0, kind 0 without one).
    static gSAction GetCurrentActionEvent();
    // --- tests: an action event in place of the admin's; ClearActionEvent
    // gives the admin's back.
    static void SetActionEvent(gSAction const & a_Event);
    static void ClearActionEvent();
    // From the held movement keys (none when they cancel out or without an
    // action admin).
    static gEDirection GetDirectionOfMovementKeys();
    // --- the key-binding page ---
    // The action bound to the key code (0 none), the action admin's entry
    // for an action (entry 0 for one out of range), the texts of the keys,
    // and the built-in bindings set again (nothing without an action admin).
    static TSU32                   GetActionKey(TSU32 a_u32Code);
    static gSActionKeyInfo const & GetActionKeyInfo(TSU32 a_u32Action);
    static bCUnicodeString         GetActionKeyDescription(TSU32 a_u32Action);
    static bCUnicodeString         GetScanCodeDescription(TSU32 a_u32Code);
    static void                    SetToDefault();
};

#endif
