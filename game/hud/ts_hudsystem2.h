#ifndef TS_HUDSYSTEM2_H_INCLUDED
#define TS_HUDSYSTEM2_H_INCLUDED

// gCHudSystem2: the heart of the HUD. It loads every window document of
// the HUD once from the window library and sorts them into four caches
// (pages, pop-ups, dialog templates, other frame templates), initialises
// them, attaches the pop-ups to the pages as tooltips, makes its own two
// windows (the entity debug text and the picture with its subtitle),
// installs itself as the GUI module's message handler and restores the
// player's page mode. The game opens and closes pages by their value; the
// visible pages may refuse (0x802F, 0x8030) and the page change offers the
// change to every other page (0x8037, 0x8038), which may follow in turn,
// strictly first in, first out. Escape and the right mouse button become
// page messages (0x802E, 0x802D); a modal dialog, while one runs, takes the
// HUD's messages in place of the pages.
//
// A page is open exactly while its loaded window shows: a value no loaded
// page has is never open, whatever the game asked. The game-log lines live
// in the "Game" page's game log control alone. The picture and its
// subtitle live in the picture window alone: without it nothing shows.
//
// A page mode that takes the keys for the HUD's own use (Lockpick: the
// lock-picking display reads the movement keys) keeps the actions from the
// player; the action admin still records every key's state.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "game/hud/ts_huddialog2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudpopup2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/hud/ts_windowcache2.h"
#include "game_export.h"

class eCEntity;
class gCEntityDebugStatic2;
class gCLockpickStatic2;
class gCLootStatic2;
class gCPictureStatic2;
class IRKGuiBitmap2;

class GAME_EXPORT gCHudSystem2 : public eIGuiMessageHandler2
{
public:
    // The HUD system; null while there is none (the first one made while
    // none lives).
    static gCHudSystem2 * GetInstance();

    // The window library's place.
    static bCString const & GetLibraryFolder();
    static bCString const & GetRawFolder();

    // A page change gives up after this many records per loaded page.
    static constexpr TSI32 ms_iPageChangeLimitPerPage = 64;

    gCHudSystem2();
    virtual ~gCHudSystem2();
    gCHudSystem2(gCHudSystem2 const &)             = delete;
    gCHudSystem2 & operator=(gCHudSystem2 const &) = delete;

public:
    // Loads and prepares everything; true even when the library does not
    // load (then no page is known).
    bool Create();
    // The caches from a loaded archive (tests and tools); the documents of
    // the four classes leave it. Then as Create after its load.
    bool CreateFromArchive(eCDocArchive & a_Archive);
    // The own windows, the pop-ups and the pages go, the handler is
    // removed; templates stay until destruction.
    void Destroy();
    void OnInit() {}
    void OnAppInitialized() {}
    void OnWorldActivate() {}

    gCHudDialog2 * CloneDialog(bCString const & a_strName);
    eCGuiFrame2 *  CloneFrame(bCString const & a_strName);
    // Pages and dialog templates to (0, 0) and the size, laid out.
    virtual void ReSize(TSI32 a_iWidth, TSI32 a_iHeight);
    bool         IsEditing() const;
    void         DumpPageReport() const;

    bool OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam) override;
    bool PreHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam) override;

    gCHudPage2 * FindPage(gEHudPage a_enuPage) const;
    bool         IsVisible(gEHudPage a_enuPage) const;
    bool         IsLoading() const;
    // Visibility without page messages; always false.
    bool Show(gEHudPage a_enuPage, bool a_bVisible);
    // True when the page change took place (also for a page none has).
    virtual bool Open(gEHudPage a_enuPage);
    virtual bool Close(gEHudPage a_enuPage);
    // Whether a loaded page of the value shows (never for a value no
    // loaded page has).
    bool      IsPageOpen(gEHudPage a_enuPage) const;
    bool      IsBrowsing() const;
    bool      IsBrowsingMap() const;
    bool      IsBrowsingGame() const;
    bool      IsBrowsingMenu() const;
    gEHudMode GetMode() const;

    // The "Game" page's mode; None without that page (setting a mode then
    // only stores a user mode).
    virtual gEPageMode GetPageMode() const;
    virtual void       SetPageMode(gEPageMode const & a_enuMode, bool a_bSetUserMode);
    void               RestoreUserPageMode();
    gEPageMode         GetUserPageMode() const { return m_enuUserPageMode; }
    // True while the page mode takes the keys for the HUD (Lockpick).
    TSBool TakesInput() const { return GetPageMode() == gEPageMode_Lockpick; }

    // To the running modal dialog alone; else to every page (-1; visible
    // ones only when asked) until one answers, or to the one page.
    bool SendGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB, gEHudPage a_enuPage,
                         bool a_bOnlyVisible);

    // Runs a copy of the named dialog modally; true when one ran, with its
    // result. A dialog run from inside another's loop routes the HUD's
    // messages to itself and gives them back to the outer one when it ends.
    bool           DoModal(bCString const & a_strName, TSI32 & a_iResult, void * a_pUserData);
    gCHudDialog2 * GetModalDialog() const { return m_pModalDialog; }

    // Adds a line to the game log: to the "Game" page (or the running
    // modal dialog), with the colour of its kind; the answer is the
    // receiver's (false without either: the line is lost).
    virtual bool PrintGameLog(bCUnicodeString const & a_strText, gELogMessageType a_enuType, IRKGuiBitmap2 * a_pIcon,
                              bool a_bLarge, char * a_pcEffect);
    bool         PrintItemLog(eCEntity * a_pItem, TSI32 a_iAmount);
    bool         ClearGameLog();
    // The "Game" page's game log control, the first one in its window
    // tree; null without either.
    gCLootStatic2 * FindGameLog() const;
    // Its lock-picking display, the first one in its window tree; null
    // without either.
    gCLockpickStatic2 * FindLockpickDisplay() const;

    // The picture window: showing a picture empties the text, loads the
    // image and shows the window exactly when the image has data; a
    // subtitle replaces only the text.
    virtual void ShowPicture(bCString const & a_strFileName);
    virtual void HidePicture();
    virtual void ShowSubtitle(bCUnicodeString const & a_strText);
    // Whether the picture window shows; its subtitle (empty without it).
    bool            IsPictureVisible() const;
    bCUnicodeString GetPictureText() const;

    // Each frame: in application state 16 the loading page in front.
    void OnProcess();

    // What the caches hold.
    gCWindowCache2<gCHudPage2> const &   GetPages() const { return m_Pages; }
    gCWindowCache2<gCHudPopUp2> const &  GetPopUps() const { return m_PopUps; }
    gCWindowCache2<gCHudDialog2> const & GetDialogs() const { return m_Dialogs; }
    gCWindowCache2<eCGuiFrame2> const &  GetFrames() const { return m_Frames; }
    TSI32                                GetLoadedWindowCount() const { return m_iLoadedWindows; }
    gCPictureStatic2 *                   GetPictureWindow() const { return m_pPictureWindow; }
    gCEntityDebugStatic2 *               GetEntityDebugWindow() const { return m_pEntityDebugWindow; }

protected:
    // Loads the named image into the picture window; true when it has
    // image data afterwards (false without the window).
    virtual bool LoadPicture(bCString const & a_strFileName);

private:
    bool LoadWindows();
    void TakeWindows(eCDocArchive & a_Archive);
    void Prepare();
    void HandlePageChange(gEHudPage a_enuPage, bool a_bVisible);
    bool PictureBlocks() const;
    void WriteUserPageMode(bool a_bSetUserMode) const;

private:
    gCWindowCache2<gCHudPage2>   m_Pages;
    gCWindowCache2<gCHudPopUp2>  m_PopUps;
    gCWindowCache2<gCHudDialog2> m_Dialogs;
    gCWindowCache2<eCGuiFrame2>  m_Frames;
    gCHudDialog2 *               m_pModalDialog       = nullptr;
    gCEntityDebugStatic2 *       m_pEntityDebugWindow = nullptr;
    gCPictureStatic2 *           m_pPictureWindow     = nullptr;
    gEPageMode                   m_enuUserPageMode    = gEPageMode_UserMax;
    TSI32                        m_iLoadedWindows     = 0;
    bool                         m_bHandlerInstalled  = false;
};

#endif
