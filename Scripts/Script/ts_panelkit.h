#ifndef TS_PANELKIT_H_INCLUDED
#define TS_PANELKIT_H_INCLUDED

// Panelkit: the scripting library's wrapper of the game's HUD pages. The
// game log takes a line through the HUD system of the running game
// (gCHudSystem2, which hands it to the "Game" page's game log); without
// either the line is lost and PrintGameLog answers false. Open (a gEHudPage value) and
// SetPageMode (a gEPageMode value) act on that HUD system too and are
// logged ("Open:None:page", "SetPageMode:None:mode:0|1").
//
// Main thread only.

#include <cstdint>

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_point.h"
#include "script_export.h"

class Template;

// The script data of the general confirmation dialog ("MOD_ACTIONACCEPT"):
// what is to be confirmed (0 new game, 1 quit, 2 override, 3 save, 4 load,
// 5 delete, 6 defaults, 8 closing a page) and the subject its text names.
struct gSActionAcceptRecord
{
    TSU32           m_u32Kind = 0;
    bCUnicodeString m_strSubject;
};

// The script data of the stack-amount dialog: the slider's range, the
// amount chosen (the callers' start value, read back by them when the
// dialog was accepted) and the text above the slider.
struct gSStackAmountRecord
{
    TSI32           m_iMinimum = 1;
    TSI32           m_iMaximum = 1;
    TSI32           m_iValue   = 1;
    bCUnicodeString m_strCaption;
};

class Template;

class SCRIPT_EXPORT Panelkit
{
public:
    // The text with a message type (the HUD's look of the line), whether
    // it shows large, and the name of an effect to start with it.
    static bool PrintGameLog(bCUnicodeString const & a_strText, int a_iType, bool a_bLarge = false,
                             char const * a_pcEffect = nullptr);
    // The game log's line of items received: that many of the template
    // (logged "PrintItemLog:None:template:amount"); false without a HUD or
    // template.
    static bool PrintItemLog(Template const & a_Template, int a_iAmount);
    // Readies the pages for a new or loaded game: the user's page mode that
    // RestoreUserPageMode gives back is None again and the pickpocket screen
    // counts as closed. Logged ("Panelkit.Init:None").
    static void Init();
    // Whether the HUD page of that number (a gEHudPage value) is open;
    // false without a HUD.
    static bool IsPageVisible(int a_iPage);
    // The HUD's page mode (a gEPageMode value; 0 without a HUD); a mode set
    // as the user's is remembered here, and RestoreUserPageMode sets it
    // again (None when none was set).
    static int  GetPageMode();
    static void SetPageMode(int a_iMode, bool a_bSetUserMode);
    static void RestoreUserPageMode();
    static bool Open(int a_iPage);
    // Plays a video through the application (logged
    // "PlayVideo:None:path:0|1"); returns when it has finished, at once
    // without an application or when the video cannot be opened.
    static void PlayVideo(bCString const & a_strPath, bool a_bSkippable);
    // Closes the page (logged "Close:None:page"); false without a HUD or
    // when a page vetoes. Show shows or hides it without asking the pages
    // (logged "Show:None:page:0|1").
    static bool Close(int a_iPage);
    static bool Show(int a_iPage, bool a_bVisible);
    // Mutes or unmutes one channel group of the audio module (an
    // eEAudioChannelGroup value), logged "Mute:None:group:0|1"; nothing
    // more without an audio module.
    static void MuteChannelGroup(int a_iGroup, bool a_bMute);
    // A game message to the windows of one page (-1: every page, only the
    // visible ones when the flag is set); whether a window answered. Logged
    // ("SendGameMessage:None:message:a:b:page:0|1"); false without a HUD.
    static bool SendGameMessage(TSI32 a_iMessage, std::intptr_t a_iParamA, std::intptr_t a_iParamB, int a_iPage,
                                bool a_bOnlyVisible);

    // --- modal dialogs ---
    // Runs the HUD dialog of that name with the script data; false when no
    // such dialog runs (the result is left alone). Logged ("DoModal:None:
    // name").
    static bool DoModal(bCString const & a_strName, int & a_iResult, void * a_pData);
    // The confirmations: the dialog's result, above 0 when the player
    // accepted; -1 when no dialog could be shown, so nothing counts as
    // accepted without the player. ModalClosePage asks before the page
    // (a gEHudPage value) closes.
    static int ModalNewGame();
    static int ModalQuitGame();
    static int ModalClosePage(int a_iPage);
    // Whether the application's console is open over the game; false
    // without an application.
    static bool IsConsoleVisible();
    // Whether the player looks at a page other than the game's (any page
    // but None and Game open), and at the map; false without a HUD.
    static bool IsBrowsing();
    static bool IsBrowsingMap();
    // Shows or hides the application's console; it shows only in the
    // application's advanced test mode. Nothing without an application.
    static void SetConsoleVisible(bool a_bVisible);

    // The talk display of a speaker's line: StartTalk opens the HUD's
    // "Talk" page (unless it is open) and hands the speaker and the line's
    // text key to its subtitle views, replacing the line shown; StopTalk
    // clears them and closes the page. Both are logged ("StartTalk:speaker:
    // key", "StopTalk"); without a HUD nothing more happens.
    // The pickpocket screen (logged "OpenPickpocket:victim:ms"): it opens
    // the HUD's "Pickpocket" page when the HUD has one, and is browsed from
    // OpenPickpocket until it is closed (ClosePickpocket, which closes the
    // page), the player closes the page, or the next game begins (Init).
    // Without a HUD or its page it counts as open all the same, so the
    // victim's wait for it still ends with ClosePickpocket. The victim is
    // the one being browsed (None while no screen is open).
    static void   StartTalk(Entity const & a_Speaker, bCString const & a_strTextKey);
    static void   StopTalk();
    static void   OpenPickpocket(Entity const & a_Victim, int a_iWaitTime);
    static bool   IsBrowsingPickpocket();
    static Entity GetPickpocketVictim();
    static void   ClosePickpocket();

    // --- the craft-select page (ts_panelkitcraft.cpp) ---
    // Each opener opens the page (gEHudPage CraftSelect, 6) with the recipes
    // of its station's category: every inventory list on the page is given
    // that station's filter ("InvFilter_Craft_Anvil", ...) first; logged
    // ("OpenForge:None", ...). The page is
    // open for choosing while IsBrowsingCraftSelect answers true; false
    // without a HUD.
    static bool OpenForge();
    static bool OpenAnvil();
    static bool OpenCoolWeapon();
    static bool OpenGrindStone();
    static bool OpenGoldsmith();
    static bool OpenCooking();
    static bool OpenAlchemy();
    static bool OpenFrying();
    static bool OpenWriteScroll();
    static bool IsBrowsingCraftSelect();
    // The altar's item-selection page (gEHudPage ItemSelect, 7), logged
    // ("OpenAltar:None"); browsed while IsBrowsingItemSelect answers true.
    static bool OpenAltar();
    static bool IsBrowsingItemSelect();
    static void CloseItemSelect();
    // The page closed (the player chose, or left it).
    static void CloseCraftSelect();

    // --- the developer's entity debug display (ts_panelkitdebug.cpp) ---
    // Flips the engine's switch that shows entity debug information;
    // logged ("ToggleEntityDebug:None:0|1", the switch as it is after).
    // Nothing without the engine's debug module.
    static void ToggleEntityDebug();

    // --- the lock-picking and loot pages (ts_panelkitlock.cpp) ---
    // Hands the lock, the position reached and the move just made (-1 for
    // none; the lock None when the picking ends, which hides the row) to
    // the lock-picking display of the "Game" page; false while it does not
    // take them (its lock-out after a wrong move), true without a HUD or a
    // display. Logged ("SendLockpickInfo:lock:position:move"). Tests set an
    // answer that refuses before the display is asked (true at the start).
    static bool SendLockpickInfo(Entity const & a_Lock, int a_iPosition, int a_iMove);
    static void SetLockpickInfoAnswer(bool a_bAccepted);
    // The loot page (gEHudPage Loot, 8) opened for the interaction's
    // object (logged "OpenLoot:None"); open while IsBrowsingLoot answers
    // true; false without a HUD.
    static bool OpenLoot();
    static bool IsBrowsingLoot();
    static void CloseLoot();
    // --- the video page's pending display mode (ts_panelkitoptions.cpp) ---
    // The HUD's resolution list: its entries, the size of one ((0, 0) out
    // of range), its refresh rates (0 out of range), and the entry and rate
    // chosen but not yet applied (-1 sets them back to the current mode).
    static int     GetNumResolutions();
    static bCPoint GetResolution(int a_iIndex);
    static int     GetNumRefreshRates(int a_iResolution);
    static int     GetRefreshRate(int a_iResolution, int a_iRate);
    static int     GetPendingResolution();
    static void    SetPendingResolution(int a_iIndex);
    static int     GetPendingRefreshRate();
    static void    SetPendingRefreshRate(int a_iRate);
    // The confirmation before every key binding is set back to its
    // default: the dialog's result as the other confirmations.
    static int ModalResetKeyboard();

    // --- the amount question of the inventory pages (ts_panelkitinventory.cpp) ---
    // Counts above the threshold are asked with the slider.
    static int GetSliderThreshold();
    // Asks how many, from the minimum to the maximum, starting at the
    // value, with the caption above the slider (the dialog
    // "MOD_STACKAMOUNT"); above 0 when the player accepted, the chosen
    // amount then in the value; 0 (the value untouched) when cancelled,
    // for an empty range or when no dialog could be shown. Logged
    // ("ModalStackAmount:None:min:max:value:caption").
    static int ModalStackAmount(int a_iMinimum, int a_iMaximum, int & a_iValue, bCUnicodeString const & a_strCaption);
    // While switched off, lines for the game log are dropped (PrintGameLog
    // answers false).
    static void SetEnableLogMessages(bool a_bEnabled);
    static bool IsLogMessagesEnabled();
    // Test controls: the threshold (5 at the start), a scripted answer of
    // the amount question in place of the dialog, and both as at start
    // with the log lines switched on.
    static void SetSliderThreshold(int a_iThreshold);
    static void SetStackAmountAnswer(int a_iResult, int a_iValue);
    static void ResetAmountControls();

    // --- the main menu (ts_panelkitmenu.cpp) ---
    // Whether there is a game to go on with: the running one, else the
    // newest save. Continue goes back to the running game's page, or loads
    // the newest save (logged "Continue:None"); nothing without either.
    static bool CanContinue();
    static void Continue();
    // The display mode chosen on the video page: switched to (true when a
    // change was started), kept or taken back; logged ("ApplyResolution:
    // None:0|1", "AcceptResolution:None", "RestoreResolution:None").
    // ModalAcceptResolution asks the player to keep it ("MOD_TIMED"):
    // non-zero when he did; 0 when he did not or no dialog could ask.
    static bool ApplyResolution();
    static void AcceptResolution();
    static void RestoreResolution();
    static int  ModalAcceptResolution();

    // --- the save and load pages (ts_panelkitsaveload.cpp) ---
    // The confirmations before a save is overwritten, loaded or deleted,
    // naming it (logged "ModalOverride:None:name" and so on); as the other
    // confirmations, above 0 when the player accepted, -1 when no dialog
    // could be shown.
    static int ModalOverride(bCUnicodeString const & a_strName);
    static int ModalLoad(bCUnicodeString const & a_strName);
    static int ModalDelete(bCUnicodeString const & a_strName);
    // Tells the page (a gEHudPage value) that a save was selected (message
    // 32812 with the name's address) or that the set of saves changed
    // (32809); logged ("SendSetSaveGameSelect:None:name:page",
    // "SendSaveGameChanged:None:page").
    static void SendSetSaveGameSelect(bCUnicodeString const & a_strName, int a_iPage);
    static void SendSaveGameChanged(int a_iPage);
    // Test controls: these three confirmations answer that value without
    // a dialog until ClearConfirmationAnswer; and SendGameMessage answers
    // through the function (which may fill what the message points to)
    // instead of the HUD until it is given null.
    typedef bool (*FGameMessageAnswer)(TSI32 a_iMessage, std::intptr_t a_iParamA, std::intptr_t a_iParamB, int a_iPage);
    static void SetConfirmationAnswer(int a_iAnswer);
    static void ClearConfirmationAnswer();
    static void SetGameMessageAnswer(FGameMessageAnswer a_pfnAnswer);
};

#endif
