#ifndef TS_SCRIPTGAMEWORLD_H_INCLUDED
#define TS_SCRIPTGAMEWORLD_H_INCLUDED

// World: the scripting library's world object: the program's command line
// (the application's; empty without one, or what a test set).
// - SetSectorStatus: switches the current world's sector of that name on or
//   off; false without a world or such a sector.
// - GetTrader: the character the player trades with (the session's); None
//   outside a trade.
// - SaveStatistics: the session writes its statistics file (nothing
//   without a session); ExitGame: the program ends (logged, "ExitGame:
//   None", then the session's; nothing more without one).
// - AutoSave: the game is saved under that file name at the start of the
//   next frame (the HUD's file manager writes it as an automatic save,
//   whose display name is "HUD2_Savegame_" + the file name); LoadGame
//   loads such a save again the same way. Both are logged ("AutoSave:None:
//   name", "LoadGame:None:name"); an empty name, or one the save games do
//   not take, asks for nothing (AutoSave then answers false).
// - QuickSave, QuickLoad: the HUD's file manager saves the quick save at
//   the start of the next frame, or loads the newest save; logged
//   ("QuickSave:None", "QuickLoad:None").

#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class SCRIPT_EXPORT World
{
public:
    static bCString GetCommandLineA();
    static bool     SetSectorStatus(bCString const & a_strSector, bool a_bEnabled);
    static Entity   GetTrader();
    static void     SaveStatistics();
    static void     ExitGame();
    // Ends the running game (its end script runs at the end of the frame)
    // without closing the program; logged "EndGame:None".
    static void EndGame();
    static bool AutoSave(bCString const & a_strFileName);
    static void LoadGame(bCString const & a_strFileName);
    static void QuickSave();
    static void QuickLoad();
    // Loads what the player's surroundings need; the game has no prefetch
    // yet, so it is logged ("Prefetch:None").
    static void Prefetch();
    // The session's pause and its end (logged "Pause:None", "Resume:None");
    // nothing more without a session.
    static void Pause();
    static void Resume();
    // A picture of the game for the next save, and the user's configuration
    // written out: the game keeps neither apart yet, so both are logged
    // ("UpdateScreenShot:None", "SaveConfiguration:None").
    static void UpdateScreenShot();
    static void SaveConfiguration();
    // A new game started by the HUD's file manager at the start of the next
    // frame (logged "NewGame:None").
    static void NewGame();
    // Whether the session runs a game; false without one.
    static bool IsGameRunning();
    // What the player interacts with now; None without a player.
    static Entity GetInteract();
    // Whether the current world's sector of that name is on; false without
    // a world or such a sector.
    static bool GetSectorStatus(bCString const & a_strSector);
    // Name walks for completing typed names: the smallest name above the
    // current text (ignoring case) that begins with the prefix (ignoring
    // case; an empty prefix: any), or the current text itself when no name
    // follows. FindNextSector walks the current world's sectors,
    // FindNextTemplate the templates (a property-set type other than 0:
    // only templates carrying a component of that type).
    static bCString FindNextSector(bCString const & a_strCurrent, bCString const & a_strPrefix);
    static bCString FindNextTemplate(bCString const & a_strCurrent, bCString const & a_strPrefix,
                                     int a_iPropertySetType);

    // --- test controls ---
    // A command line in place of the application's; SetCommandLine(null)
    // gives the application's back.
    static void SetCommandLine(char const * a_pcCommandLine);
};

SCRIPT_EXPORT extern World world;

#endif
