#ifndef TS_SCRIPTGAMEWORLD_H_INCLUDED
#define TS_SCRIPTGAMEWORLD_H_INCLUDED

// World: the scripting library's world object: the program's command line
// (the application's; empty without one, or what a test set).
// - SetSectorStatus: switches the current world's sector of that name on or
//   off; false without a world or such a sector.
// - GetTrader: the character the player trades with (the session's); None
//   outside a trade. EndTrade: the session trades with no one (once the
//   trade page has closed).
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

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "script_export.h"

class SCRIPT_EXPORT World
{
public:
    static bCString GetCommandLineA();
    static bool     SetSectorStatus(bCString const & a_strSector, bool a_bEnabled);
    static Entity   GetTrader();
    static void     EndTrade();
    static void     SaveStatistics();
    static void     ExitGame();
    // Ends the running game (its end script runs at the end of the frame)
    // without closing the program; logged "EndGame:None".
    static void EndGame();
    static bool AutoSave(bCString const & a_strFileName);
    static void LoadGame(bCString const & a_strFileName);
    static void QuickSave();
    static void QuickLoad();
    // Loads what the player's surroundings need: the HUD's file manager
    // shows the loading page and prefetches at the start of a later frame
    // (only when it has no other request pending; a paused game waits).
    // Logged ("Prefetch:None").
    static void Prefetch();
    // The session's pause and its end (logged "Pause:None", "Resume:None");
    // nothing more without a session.
    static void Pause();
    static void Resume();
    // A picture of the game for the next save: the save-game manager's
    // thumbnail of the screen, which the next save keeps and the save list
    // shows (none without graphics). Logged ("UpdateScreenShot:None").
    static void UpdateScreenShot();
    // The user's configuration (the options layer) written out through the
    // application's own save, a new file renamed over the old one (a file
    // that cannot be written is reported by the application); false
    // without an application. Logged ("SaveConfiguration:None").
    static bool SaveConfiguration();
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

    // --- the save and load pages (ts_scriptsavegames.cpp) ---
    // A save is named by the name the player gave it (its display name);
    // the look-ups also take a save's file name. SaveGameExists asks for
    // the name the player gave.
    // - GetSaveGameFileName: the file name at that place of the newest-first
    //   list; empty outside it.
    // - SaveGame: the HUD's file manager saves under that name at the start
    //   of the next frame (a save of that name is overwritten) and the
    //   visible pages hear of it once it is written; false, nothing asked
    //   for, for a name the save games refuse (empty, or holding one of
    //   # ? \ / : < > "). LoadGame loads the save of that name the same
    //   way; an unknown name loads nothing. Both logged ("SaveGame:None:
    //   name", "LoadGame:None:name").
    // - DeleteSaveGame: whether the save was deleted (logged
    //   "DeleteSaveGame:None:name").
    // - RefreshSaveGameImage: the image "gui_savegameimage" shows that
    //   save's thumbnail.
    // - GetSaveGameTime, GetSaveGamePlayTime, GetSaveGameLocation: the file
    //   manager's texts of that save; empty (the play time: its template)
    //   for an unknown name.
    static bCString        GetSaveGameFileName(int a_iIndex);
    static bool            SaveGameExists(bCUnicodeString const & a_strName);
    static bool            SaveGame(bCUnicodeString const & a_strName);
    static void            LoadGame(bCUnicodeString const & a_strName);
    static bool            DeleteSaveGame(bCUnicodeString const & a_strName);
    static void            RefreshSaveGameImage(bCUnicodeString const & a_strName);
    static bCUnicodeString GetSaveGameTime(bCUnicodeString const & a_strName);
    static bCUnicodeString GetSaveGamePlayTime(bCUnicodeString const & a_strName);
    static bCUnicodeString GetSaveGameLocation(bCUnicodeString const & a_strName);

    // --- test controls ---
    // A command line in place of the application's; SetCommandLine(null)
    // gives the application's back.
    static void SetCommandLine(char const * a_pcCommandLine);
};

SCRIPT_EXPORT extern World world;

#endif
