#ifndef TS_HUDFILEMANAGER_H_INCLUDED
#define TS_HUDFILEMANAGER_H_INCLUDED

// gCHUDFileManager (game/hud/ts_hudfilemanager.h, .cpp): the stand-in for the
// game's front end between the menus and the game's starts, saves and
// loads; the HUD's work replaces this class and its files whole. Callers post one request (an event); the front end
// carries it out at the start of a later frame from its own processible
// (bucket 0, every application state but 16), so a start never runs inside
// the frame that asked for it.
//
// This is the front end without its screens: it starts a new game, saves
// and loads, in the game's own order:
//   new game: stop the session and forget its player, end running
//             interactions, release the current world unless it is the
//             world to play (then its quests are read again and the info
//             system is reset), restart that world (the "worldfile" option,
//             else "World") from its files, start the session (new game),
//             the player to the start position, request application state 2
//             (prefetching);
//   save:     (display name) the file of the save with that display name,
//             else the first free "Kalder_Save_%04d"; saved with overwrite;
//   load:     (display name) when the save can be loaded: stop the session,
//             load the save (the modules' chunks are read then, before the
//             game starts), the camera admin's ResetCameraEntity, start the
//             session (loaded save), the player to the loaded position,
//             request state 2;
//   auto save (file name; "QuickSave" for a quick save): the save-game
//             manager's quick save;
//   quick load: the latest save (the newest, or the one written last).
//   prefetch: (kept while the game is paused) the loading page and state 2.
// Every request of state 2 also makes the next prefetch query take every
// entity in range again.
// Saves and loads wait (the event is kept) while a deferred write is still
// pending; the front end renames a written save into place each frame.
// From the start of a new game or load to its end it hears the world's load
// events and keeps the loading progress in percent (the screen that shows it
// is not built yet), and effects, voices and ambience are muted with the
// mute locked; at the end of a new game's progress the video "Intro.bik"
// plays with the music muted.
// and when the application leaves state 2 (the engine says so through its
// state-change message, which the session hands on) the world's init script
// runs, after a new game then its start script.
// A process-wide singleton made on first use; main thread only.

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_processor.h"
#include "game/world/ts_worldeventsource.h"
#include "game_export.h"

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

    static gCHUDFileManager & GetInstance();

public:
    void PostNewGame();
    void PostSave(bCString const & a_strDisplayName);
    void PostLoad(bCString const & a_strDisplayName);
    void PostAutoSave(bCString const & a_strFileName);
    void PostQuickSave();
    void PostQuickLoad();
    // Only when nothing is pending; carried out once the game is not paused:
    // the loading page and application state 2 (prefetching) until the
    // resources are in.
    void PostPrefetch();
    // Forgets a posted request.
    void ClearGameEvent();

    gEEventID        GetPendingEvent() const { return m_enuPending; }
    gEEventID        GetLastEvent() const { return m_enuLast; }
    bCString const & GetEventArgument() const { return m_strArgument; }

    // The save list of the menus: every readable save's header, and the
    // latest save (the newest).
    void UpdateSaveGameList();
    // Empties the list (its thumbnails are images of the graphics device,
    // which goes after the session).
    void             ForgetSaveGameList();
    TSI32            GetSaveGameCount() const;
    bCString const & GetLatestSaveGame() const { return m_strLatest; }
    // The file name of the save with that display name; empty when none.
    bCString FindFileName(bCString const & a_strDisplayName) const;
    // The first free "Kalder_Save_%04d" (0 to 9999); false when none is.
    TSBool GenerateSaveGameName(bCString & a_strFileName) const;

    // The loading progress in percent; -1 before the first load event.
    static TSI32 GetLoadingProgress();
    // The percentage of a load event: truncate(100 * (min(pass, passes - 1)
    // / passes + ((min(item, items - 1) + 1) / items) / passes)) in single
    // precision; -1 when either count is 0.
    static TSI32 ComputeLoadingProgress(gSWorldEventLoad const & a_Event);
    // Load events (type 1) update the progress.
    void OnWorldEvent(TSU32 a_u32Type, void * a_pSender, void * a_pData) override;

    // The application's state changed (from the engine's message).
    void OnAppStateChanged(TSU32 a_u32NewState, TSU32 a_u32OldState);

    // Carries out the posted request (the processible's call).
    void OnProcessEvent();
    // The frame's step.
    void OnProcess() { OnProcessEvent(); }

private:
    gCHUDFileManager();
    ~gCHUDFileManager() override;

    void   Post(gEEventID a_enuEvent, bCString const & a_strArgument);
    TSBool NewGame();
    TSBool LoadGame(bCString const & a_strFileName);
    void   AfterSave(bCString const & a_strFileName);
    void   BeginProgress();
    void   BeginPrefetch();
    void   Prefetch();
    void   EndPrefetch();
    void   EndProgress();

    eTOwnedProcessible<gCHUDFileManager> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    gEEventID                            m_enuPending = gEEventID_None;
    gEEventID                            m_enuLast    = gEEventID_None;
    bCString                             m_strArgument;
    bCString                             m_strLatest;
    struct gSSaveList;
    gSSaveList * m_pSaves;
};

#endif
