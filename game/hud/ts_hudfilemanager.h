#ifndef TS_HUDFILEMANAGER_H_INCLUDED
#define TS_HUDFILEMANAGER_H_INCLUDED

// gCHUDFileManager: the game's front end between the menus and the
// save-game manager. Menus, the session and scripts never save or load
// themselves: they post one request (an event), and the front end carries it
// out at the start of a later frame from its own processible (bucket 0, every
// application state but 16), so a start never runs inside the GUI or script
// call that asked for it. A later post replaces a pending one, except a
// prefetch, which is taken only when nothing is pending.
//
// Beside the requests it keeps the save list of the load and save menus
// (headers keyed by file name, and the file names newest first: the index
// the menus use), makes the file names of new saves ("Kalder_Save_%04d", the
// first free of 0 to 9999), and drives the loading screen: the "Loading"
// page instead of "Game", effects, voices and ambience muted with the mute
// locked, the progress from the world's load events (the GUI drawn at once
// on each), the intro video after a new game, and the world's init (and,
// after a new game, start) scripts once prefetching ends.
//
// Saves, loads, automatic saves and quick loads wait (the event is kept)
// while the file system still holds the previous save's deferred write; a
// prefetch waits while the game is paused.
//
// A process-wide singleton made on first use; main thread only. Shutdown
// (the HUD module's) empties the lists, detaches the processible and leaves
// the world's event clients; a later post attaches it again.

#include <cstdint>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/core/ts_processor.h"
#include "game/world/ts_worldeventsource.h"
#include "game_export.h"

class gCSaveGame;
template <typename T> class bTObjArray;

class GAME_EXPORT gCHUDFileManager : public gIWorldEventClient
{
public:
    enum gEEventID : TSI32
    {
        gEEventID_None      = -1,
        gEEventID_NewGame   = 0,
        gEEventID_Save      = 1,
        gEEventID_Load      = 2,
        gEEventID_AutoSave  = 3,
        gEEventID_QuickLoad = 4,
        gEEventID_Prefetch  = 5
    };
    static constexpr TSU8  ms_u8ProcessingPriority = 0;
    static constexpr TSU32 ms_u32ProcessingMask    = ~static_cast<TSU32>(16);
    // The game message the visible pages get when the save list changed.
    static constexpr TSI32 ms_iSaveListChanged = 0x8029;
    // The clear colour of the loading screen's immediate draw.
    static constexpr TSU32 ms_u32LoadingClearColour = 0x007F0000;

    static gCHUDFileManager & GetInstance();

public:
    // Empties both lists, detaches the processible and leaves the world's
    // event clients.
    void Shutdown();

    // --- posting -----------------------------------------------------------
    void PostNewGame();
    void PostSave(bCUnicodeString const & a_strDisplayName);
    void PostSave(bCString const & a_strDisplayName) { PostSave(a_strDisplayName.GetUnicodeText()); }
    void PostLoad(bCUnicodeString const & a_strDisplayName);
    void PostLoad(bCString const & a_strDisplayName) { PostLoad(a_strDisplayName.GetUnicodeText()); }
    void PostAutoSave(bCString const & a_strFileName);
    void PostQuickSave();
    void PostQuickLoad();
    // Only when nothing is pending.
    void PostPrefetch();
    // Forgets a posted request.
    void ClearGameEvent();

    gEEventID               GetPendingEvent() const { return m_enuPending; }
    gEEventID               GetLastEvent() const { return m_enuLast; }
    bCUnicodeString const & GetEventArgument() const { return m_strArgument; }

    // --- the save list (a file name is the save's name in the save folder,
    // without path and extension) -------------------------------------------
    // Everything anew from the save folder; the newest save becomes the
    // latest (when any exists); the visible pages hear of it.
    void RefreshSaveGameList();
    // The same, under the name the launcher knows.
    void UpdateSaveGameList() { RefreshSaveGameList(); }
    // The file names newest first, from the headers held.
    void RefreshIndexToNameMap();
    // Empties both lists (their thumbnails are images of the graphics device,
    // which goes before the front end).
    void ForgetSaveGameList();

    TSI32            GetSaveGameCount() const;
    bCString const & GetLatestSaveGame() const { return m_strLatest; }
    // The file name at that place of the newest-first list; empty outside it.
    bCString GetSaveGameFileName(TSI32 a_iIndex) const;
    // The first save (in file-name order) of exactly that display name.
    TSBool GetSaveGameFileName(bCUnicodeString const & a_strDisplayName, bCString & a_strFileName) const;
    // The same; empty when none.
    bCString FindFileName(bCString const & a_strDisplayName) const;
    TSBool   SaveGameExists(bCString const & a_strFileName) const;
    TSBool   GetSaveGame(bCString const & a_strFileName, gCSaveGame & a_Info) const;
    // The display name; an unknown file name comes back itself.
    bCUnicodeString GetSaveGameName(bCString const & a_strFileName) const;
    // The save's date and time texts; empty for an unknown file name.
    bCString        GetSaveGameDate(bCString const & a_strFileName) const;
    bCUnicodeString GetSaveGameDateW(bCString const & a_strFileName) const;
    bCString        GetSaveGameDateShort(bCString const & a_strFileName) const;
    bCString        GetSaveGameTime(bCString const & a_strFileName) const;
    // "HUD2_PlayTime" with "MM" (minutes of the hour), "HH" (hours of the
    // day) and "DD" (days) replaced in this order; for an unknown file name
    // the text unchanged.
    bCUnicodeString GetSaveGamePlayTime(bCString const & a_strFileName) const;
    // The text of "HUD2_Capter<chapter>"; empty for an unknown file name.
    bCUnicodeString GetSaveGameLocation(bCString const & a_strFileName) const;
    // The cached record of the file name, for a caller that reads several of
    // its texts with one look-up; null for an unknown file name. It stays
    // valid until the list is refreshed or forgotten.
    gCSaveGame const * FindSaveGame(bCString const & a_strFileName) const;
    // The cached record at that place of the newest-first list (the record
    // of GetSaveGameFileName's name there) without a look-up by name; null
    // outside it. Valid as long as the record found by name.
    gCSaveGame const * FindSaveGameAt(TSI32 a_iIndex) const;
    // The texts above of a record found so (null: of an unknown file name).
    static bCUnicodeString GetSaveGameName(gCSaveGame const * a_pSave, bCString const & a_strFileName);
    static bCUnicodeString GetSaveGameDateW(gCSaveGame const * a_pSave);
    static bCString        GetSaveGameTime(gCSaveGame const * a_pSave);
    // GetSaveGameDateW's and GetSaveGameTime's texts of a record, both wide,
    // from one conversion to local time, into buffers of
    // g_iDateTimeTextUnits characters (both empty for null).
    static void            GetSaveGameDateAndTimeW(gCSaveGame const * a_pSave, TSWChar * a_pDate, TSWChar * a_pTime);
    static bCUnicodeString GetSaveGamePlayTime(gCSaveGame const * a_pSave);
    static bCUnicodeString GetSaveGameLocation(gCSaveGame const * a_pSave);
    // The same two for a list of many records, with their localised texts
    // looked up once: the play time from the form "HUD2_PlayTime" gives
    // (GetSaveGamePlayTimeForm), the location as the text of the record's
    // chapter (GetSaveGameChapter, GetChapterText).
    static bCUnicodeString GetSaveGamePlayTimeForm();
    static bCUnicodeString GetSaveGamePlayTime(gCSaveGame const * a_pSave, bCUnicodeString const & a_strForm);
    // Read as the signed number it was written from.
    static TSI32           GetSaveGameChapter(gCSaveGame const & a_Save);
    static bCUnicodeString GetChapterText(TSI32 a_iChapter);
    // Gives the image "gui_savegameimage" the save's thumbnail (when known).
    void RefreshSaveGameImage(bCString const & a_strFileName);
    // Deletes the save of that display name and refreshes the list.
    TSBool DeleteSaveGame(bCUnicodeString const & a_strDisplayName);
    // A new thumbnail of the current screen for the next save.
    void UpdateScreenshot();
    // Every file name the save folder holds, sorted by name without regard
    // to case, the last first; true.
    TSBool GetSaveGames(bTObjArray<bCString> & a_arrFileNames) const;
    // The first free "Kalder_Save_%04d" (0 to 9999); false, the output
    // unchanged, when none is.
    TSBool GenerateSaveGameName(bCString & a_strFileName) const;

    // --- loading -----------------------------------------------------------
    // The loading progress in percent; -1 before the first load event.
    static TSI32 GetLoadingProgress();
    // The percentage of a load event: truncate(100 * (min(pass, passes - 1)
    // / passes + ((min(item, items - 1) + 1) / items) / passes)) in single
    // precision, held to 0 to 100; -1 when either count is 0.
    static TSI32 ComputeLoadingProgress(gSWorldEventLoad const & a_Event);
    // Load events (type 1) update the progress and draw the GUI at once.
    void OnWorldEvent(TSU32 a_u32Type, void * a_pSender, void * a_pData) override;

    // The application's state changed (from the engine's message).
    void OnAppStateChanged(TSU32 a_u32NewState, TSU32 a_u32OldState);

    // Carries out the posted request (the processible's call).
    void OnProcessEvent();
    // The frame's step.
    void OnProcess() { OnProcessEvent(); }
    // Whether the processible is attached to the engine's processor.
    TSBool IsAttached() const { return m_bAttached; }

private:
    gCHUDFileManager();
    ~gCHUDFileManager() override;

    void   PostGameEvent(gEEventID a_enuEvent, bCUnicodeString const & a_strArgument);
    void   Attach();
    void   FindLatestSaveGame();
    void   AfterSave(bCString const & a_strFileName, gCSaveGame const & a_Info);
    void   NotifySaveListChanged();
    TSBool NewGame();
    TSBool LoadGame(bCString const & a_strFileName);
    void   BeginProgress();
    void   BeginPrefetch();
    void   Prefetch();
    void   EndPrefetch();
    void   EndProgress();

    eTOwnedProcessible<gCHUDFileManager> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    TSBool                               m_bAttached  = TSFalse;
    gEEventID                            m_enuLast    = gEEventID_None;
    gEEventID                            m_enuPending = gEEventID_None;
    bCUnicodeString                      m_strArgument;
    bCString                             m_strLatest;
    struct gSSaveList;
    gSSaveList * m_pSaves;
};

#endif
