#ifndef TS_SESSION_H_INCLUDED
#define TS_SESSION_H_INCLUDED

// gCSession: the game session, the module (level 40) that starts, pauses,
// resumes and ends a game in the current world and knows the player.
//
//   - Start (a new game or a loaded save) sets the application's advanced
//     test mode from "/Engine/Debug/TestMode", asks the music module (outside
//     the editor) for the location "Menue", day theme, situation 0, makes
//     the camera entity, compiles
//     the navigation scene, sets the world clock of "World_MCP" (the hour of
//     the "time" option when given, factor 12, running, one step), resets
//     the weather of a new game, installs the skill-change callback, makes
//     sure the player "PC_Hero" exists (a new game makes it from the
//     template "PC_Hero" when the world has none) and marks the game
//     running. It fails without a current world.
//   - Pause and Resume act only in the other state: the application state
//     (1 paused, 0 running), the world clock and the world's pause scripts
//     follow; Resume installs the skill-change callback again.
//   - Stop runs the world's end script and marks the game stopped.
//   - StartGame hands over to the front end: the save list is refreshed,
//     then "-nomenu" (or a game without a HUD to show the main menu in)
//     posts a new game; otherwise the HUD shows "Menu_Main".
//   - Per frame (its processible, bucket 0x30, mask 0x10) while a game runs
//     and is not paused: the script "OnPlayerTick" with the player as self,
//     and the weather hears of the player's position.
//   - The playing time is the world clock's seconds played.
//   - Its save chunk: u16 version 1, the player and the original player as
//     entity references; its preload chunk names the templates it loaded.
// Subsystems the game does not have yet (camera, music, navigation, weather,
// HUD) answer null; the session then does without them.

#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_processor.h"
#include "game_export.h"

class eCDynamicEntity;
class eCEntity;
class eCTemplateEntity;
class gCClock_PS;
class gCGameScript_PS;
class gCSessionCheats;
class gCSkills_PS;
enum gESkill : TSI32;

enum gESession_StartMode : TSI32
{
    gESession_StartMode_NewGame  = 0,
    gESession_StartMode_LoadGame = 1
};

class GAME_EXPORT gCSession : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCSession, eCEngineComponentBase)

public:
    // The player's own entity and template.
    static char const * const ms_pcPlayerName; // "PC_Hero"
    // The identifier of the player a new game makes.
    static char const * const ms_pcPlayerID;
    static constexpr TSU8     ms_u8ProcessingPriority = 0x30;
    static constexpr TSU32    ms_u32ProcessingMask    = 0x10;
    // Where a spawn without a pose goes: this far along the view.
    static constexpr TSF32 ms_fSpawnDistance = 350.0f;
    // How far below a spawn without a pose the ground is looked for, and the
    // ray query's flags (static shapes).
    static constexpr TSF32 ms_fGroundRayLength  = 1000.0f;
    static constexpr TSU32 ms_u32GroundRayFlags = 1;

    // Null while the application is not initialised or no session runs.
    static gCSession * GetInstance();

public:
    // Registers with the module registry (level 40) and the processor.
    gCSession();
    ~gCSession() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Shutdown() override;
    void     Process() override;
    // Hands the application's state changes (message 23) on to the front
    // end, as the HUD module will.
    void EngineMessageProc(eSEngineMessage & a_Message) override;
    // The chunk of save games (see above).
    bEResult ReadSaveGame(bCIStream & a_Stream) override;
    bEResult WriteSaveGame(bCOStream & a_Stream) override;
    // The preload chunk of save games: the templates the session has loaded
    // (u16 version 1, u32 count, their names), loaded again on reading
    // before the world's entities are, so that entities made from them come
    // back. A count the chunk cannot hold or a name that is no file name
    // fails the read, keeping the templates read before it.
    bEResult OnReadPreLoadData(bCIStream & a_Stream) override;
    bEResult OnWritePreLoadData(bCOStream & a_Stream) override;

    // --- the game ---------------------------------------------------------------------------
    // See above; false without a current world.
    TSBool Start(gESession_StartMode a_enuMode);
    void   StartGame();
    void   Stop();
    void   Pause();
    void   Resume();
    TSBool IsPaused() const { return m_bPaused; }
    // True between the start and the end of a game.
    virtual TSBool IsGameRunning() const;
    // Whether the navigation scene compiled at the last start.
    TSBool IsNavigationCompiled() const { return m_bNavigationCompiled; }
    // The entity the editor works on: without an editor, the focus
    // module's focus entity; null without either.
    virtual eCEntity * GetEditorEntity();
    // Ends the program: the application's message loop ends and it shuts
    // down in order.
    void ExitGame();
    // Ends the running game and keeps the program running (a script opens
    // a page after it): a paused game resumes first, the game stops (its
    // end script runs) and the player is forgotten. Nothing without a
    // running game.
    void EndGame();
    // The world a new game plays: the "worldfile" option, else "World".
    static bCString GetDefaultWorldName();

    // --- the player -------------------------------------------------------------------------
    // The entity the player steers now; null without one.
    eCDynamicEntity * GetPlayer() const;
    // The entity the player reference resolved to while that answer
    // stands, with no call (it is the player when it is a dynamic one);
    // null when GetPlayer must resolve it again. The scripts ask whether
    // an entity is the player of nearly every character they judge.
    eCEntity * GetKeptPlayerEntity() const { return m_Player.GetKeptEntity(); }
    // The player's own entity while the player steers another; else null.
    eCDynamicEntity * GetOriginalPlayer() const;
    // An empty proxy forgets the player (and the original player).
    void SetPlayer(eCEntityProxy const & a_Player);
    // Control passes to the entity: the first change away from the
    // player's own entity keeps it as the original player; control back to
    // it forgets the original.
    void OnControlEntity(eCDynamicEntity * a_pEntity);
    // False while the free-fly camera is on and not frozen.
    TSBool CanPlayerMove() const;
    // Whether the player's character component says it is dead (no game is
    // saved then); false without a player or that component.
    TSBool IsPlayerDead() const;
    // The player to the current world's start position (its ini file) /
    // where the save put it. False without a player.
    TSBool GotoStartPosition();
    TSBool GotoLoadedPosition();
    // The trader the player deals with; null outside a trade.
    eCDynamicEntity * GetTrader() const;
    void              SetTrader(eCDynamicEntity * a_pTrader);

    // --- time -------------------------------------------------------------------------------
    // The world clock's time played (days and seconds), in hours (0 without
    // a world clock). Setting it takes whole seconds; negative times count
    // as 0.
    TSF32 GetNumHoursPlayed() const;
    void  SetSecondsPlayed(TSF64 a_dSeconds);
    // The playing time: the world clock's world time (year, day, hour,
    // minute, second) in hours since year 0 (0 without a world clock).
    // Setting it moves the clock; false without a clock or for a negative
    // or non-finite time.
    TSF32  GetPlayingTime() const;
    TSBool SetPlayingTime(TSF32 a_fHours);
    // Moves the playing time on to the next time the day reaches the hour
    // and minute (0-23, 0-59): later today, else tomorrow; the present
    // time of day is a whole day on. False without a world clock or for a
    // time outside a day.
    TSBool AdvanceToTimeOfDay(TSI32 a_iHour, TSI32 a_iMinute);
    // Moves the world clock's world time on (or back) by that many seconds,
    // rounded to whole ones; the day, and after the last day of the year the
    // year, turns with it. A time before year 0 stops there. False without
    // a world clock or for a non-finite amount.
    TSBool MoveWorldTime(TSF64 a_dSeconds);

    // --- automatic saves --------------------------------------------------------------------
    // A script's save: "#K4:/save/<name>.save", over an existing one, made
    // at the end of the frame in which it was asked for (the processible of
    // the last bucket, 255), so that the frame's own changes are in it. A
    // later request in the same frame replaces the name; false (nothing
    // changes) for a name the save games refuse (empty, or holding one of
    // # ? \ / : < > ").
    TSBool           RequestAutoSave(bCString const & a_strName);
    bCString const & GetPendingAutoSave() const { return m_strAutoSave; }
    // Makes the requested save, if any (the frame's end calls it).
    void OnFrameEnd();

    // --- spawning and cheats ----------------------------------------------------------------
    // A new entity of the template (by name, "<name>.tple" loaded on first
    // use) in the current world: at the pose; without one, ms_fSpawnDistance
    // along the camera's view at the camera's height, else at the player,
    // else at the origin, and there a character (an entity with an
    // inventory) stops its movement while anything else drops to the ground
    // (DropToGround). Marked temporary on request. Null for an unknown
    // template or without a current world.
    eCDynamicEntity * SpawnEntity(bCString const & a_strTemplate, bCMatrix const * a_pPose, TSBool a_bTemporary);
    // Moves the entity down onto the first static surface the physics finds
    // within ms_fGroundRayLength below it (the entity itself ignored); false
    // (the entity stays) without a physics scene or ground.
    static TSBool DropToGround(eCDynamicEntity & a_Entity);
    // The template of that name (loaded once and kept); null when unknown.
    eCTemplateEntity * GetTemplate(bCString const & a_strName);
    // Loads the templates a game needs (the player's) ahead of the world.
    void              Prefetch();
    gCSessionCheats & GetCheats();

    // --- statistics -------------------------------------------------------------------------
    // Each writes one text file "#K4:/statistics/<yyyy-mm-dd>_<n>.txt" (the
    // next free number of the day) and answers its path, empty when it
    // could not be written. All: objects, resources, subsystems and the file
    // system; MemStatsAll: the first three.
    bCString DumpStatsAll();
    bCString DumpMemStatsAll();
    bCString DumpCacheStats();
    bCString DumpFileSysStats();
    bCString DumpMemStatsObjects();
    bCString DumpMemStatsResources();
    bCString DumpMemStatsSubSystems();

    // The world entity's clock and game scripts; null without them.
    static gCClock_PS *      GetWorldClock();
    static gCGameScript_PS * GetWorldGameScript();

private:
    static void OnSkillChanged(gCSkills_PS * a_pSkills, gESkill a_enuSkill);
    TSBool      EnsurePlayer();
    // Every write of the player reference goes through these two, which
    // raise g_u32SessionPlayerChanges (game/session/ts_playerchanges.h).
    void        SetPlayerReference(eCEntityProxy const & a_Player);
    void        SetPlayerEntity(eCEntity * a_pEntity);
    static void EnsurePlayerMovement(eCDynamicEntity * a_pPlayer);
    bCString    WriteStatistics(TSU32 a_u32Sections);
    void        ReleaseTemplates();

    eTOwnedProcessible<gCSession> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    // The frame's end: the last bucket.
    class CFrameEnd : public eCProcessible
    {
    public:
        gCSession * m_pOwner = nullptr;
        TSU8        GetProcessingPriority() const override { return 0xFF; }
        TSU32       GetProcessingMask() const override { return ms_u32ProcessingMask; }
        void        OnProcess() override
        {
            if (m_pOwner)
                m_pOwner->OnFrameEnd();
        }
    };
    CFrameEnd         m_FrameEnd;
    bCString          m_strAutoSave;
    eCEntityProxy     m_Player;
    eCEntityProxy     m_OriginalPlayer;
    eCEntityProxy     m_Trader;
    gCSessionCheats * m_pCheats             = nullptr;
    TSBool            m_bRunning            = TSFalse; // every write raises g_u32RunSwitchChanges
    TSBool            m_bPaused             = TSFalse;
    TSBool            m_bNavigationCompiled = TSFalse;
    struct gSTemplates;
    gSTemplates * m_pTemplates = nullptr;
};

// The session's one accessor, shared by every library, so that each caller
// checks its kept answer inline instead of calling out.
GAME_EXPORT extern eTModuleAccessor<gCSession> g_SessionAccessor;

inline gCSession * gCSession::GetInstance()
{
    return g_SessionAccessor.Get();
}

#endif
