#ifndef TS_GAMEAPP_H_INCLUDED
#define TS_GAMEAPP_H_INCLUDED

// gCGameApp: the engine's application as the game runs it. On top of the
// engine's start-up it
//   - loads the user's options: after the engine's configuration files,
//     <configuration name>User.xml into the "options:" layer (an empty layer
//     when /Game/IgnoreUserOptions is set or the file is missing), ahead of
//     the override layer, so that the command line still wins; and writes
//     that layer back to "#K4:/appdata/<name>User.xml" (beside the old
//     file, then renamed) unless the editor runs or user options are
//     ignored;
//   - makes the game's start-up components after the engine's;
//   - imports the workspace the options name, creating it when it has no
//     file yet; the workspace then counts as created, and its destruction
//     releases the world's data and empties it;
//   - answers the data folders from the workspace's current database
//     (virtual paths ending with "/"; empty without a database);
//   - answers IsGameRunning and GetEditorEntity from the session (false and
//     null without one).
// After the engine is made it checks the hardware (/Game/Hardware/AutoDetect)
// and runs the benchmark when the options ask for it (AutoBenchmark).

#include "engine/app/ts_application.h"
#include "game_export.h"

struct eSBenchmarkResults;
class gCWorld;

class GAME_EXPORT gCGameApp : public eCApplication
{
    TS_DECLARE_PROPERTYOBJECT(gCGameApp, eCApplication)

public:
    // The application when it is a game application; null otherwise. The
    // live game application (the one made last and not yet destroyed) is
    // answered inline: every script call asks it.
    static gCGameApp * GetInstance()
    {
        eCApplication * const pApplication = eCApplication::GetInstance();
        if (pApplication && pApplication == static_cast<eCApplication *>(ms_pLive))
            return ms_pLive;
        return FindInstance(pApplication);
    }
    // The preset files of the hardware check.
    static char const * const ms_pcPresetNormal; // "ConfigPerformanceVideoMemoryNormal.xml"
    static char const * const ms_pcPresetLow;    // "ConfigPerformanceVideoMemoryLow.xml"

    // Whether the answer IsGameRunning just gave may be kept until the
    // switches' count or the registries' departures change: the session's
    // answer alone, or an application's own whose every change raises the
    // count. Cleared before the question, asked after it.
    static void ClearSessionAnswered() { ms_bSessionAnswered = TSFalse; }
    TSBool      IsGameRunningAnswerKept() const { return m_bOwnAnswerKept || ms_bSessionAnswered; }

private:
    // GetInstance for an application that is not the live game one.
    static gCGameApp * FindInstance(eCApplication * a_pApplication);
    static gCGameApp * ms_pLive;
    static TSBool      ms_bSessionAnswered; // set by the session's answer
    TSBool             m_bOwnAnswerKept = TSFalse;

public:
    // The game's component rows are added to the engine's table.
    gCGameApp();
    ~gCGameApp() override;

public:
    // The engine's; then empty backup and script folder names become
    // "Backup" and "Scripts" (in the override layer, for this run).
    bEResult Create() override;
    using eCApplication::Create;

    eCEntity * GetEditorEntity() override;
    // The session's answer. A script call keeps it until a switch changes
    // (engine/core/ts_runswitches.h); an application that answers its own
    // way (not only this one) is asked anew at every call unless it keeps
    // its own answer (KeepOwnGameRunningAnswer).
    TSBool   IsGameRunning() override;
    bCString GetCompiledMeshPath() override;
    bCString GetMaterialPath() override;
    bCString GetCompiledAnimationPath() override;
    bCString GetRawAnimationPath() override;
    bCString GetCompiledImagePath() override;
    bCString GetCompiledSoundPath() override;
    bCString GetRawSoundPath() override;
    bCString GetCompiledPhysicPath() override;
    bCString GetCommonPhysicPath() override;
    bCString GetLightmapPath() override;
    // AutoBenchmark.
    void OnEngineReadyForBenchmark() override;
    void OnEngineCreated() override;
    // The current world's data is released, the dummy collector hears of
    // it (when it runs), and the workspace is emptied.
    void OnDestroyWorkspace() override;
    // The engine's, then the hardware check when configured.
    bEResult OnInitializeEngine() override;
    void     OnCreateComponents(eCStartupComponents & a_Components) override;
    // 1; see above. 0 when the workspace component is absent or its file
    // exists but does not load (a fault report names it).
    bEResult CreateWorkspace() override;
    TSBool   OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    TSBool   LoadConfiguration() override;
    TSBool   SaveConfiguration() override;
    // The engine's, then the HUD takes the new client size.
    LRESULT OnSize(WPARAM a_wParam, LPARAM a_lParam) override;

    // Whether the application writes its output now (a tool's batch
    // output); a game never does: false.
    virtual TSBool IsInOutputStage();

    // When /Game/Benchmark/Enabled is set: runs the render benchmark and
    // calls one script by name for the pixel rate and one for the triangle
    // rate, each with the measured value, by the limits of the options
    // (OnBenchmarkResult_LowestPixelPerSec, _LowPixelPerSec,
    // _MediumPixelPerSec; OnBenchmarkResult_LowTrianglesPerSec,
    // _MediumTrianglesPerSec). A rate at or above the highest limit calls
    // nothing.
    void AutoBenchmark();
    // The hardware check (see above); the preset file merged, or none.
    bCString AutoDetectHardware();

    // The program's start in game mode: the project of that name is loaded
    // from the workspace and made current, and its world of that name is
    // activated; the world, or null when either does not load.
    gCWorld * StartWorld(bCString const & a_strProject, bCString const & a_strWorld);

    // Where the user's options are written.
    bCString GetUserOptionsPath() const;

protected:
    // An application that answers IsGameRunning its own way and raises
    // g_u32RunSwitchChanges (engine/core/ts_runswitches.h) at every change
    // of that answer says so here: its answer is then kept as the
    // session's is. An application whose own answer goes to the session's
    // in some mode raises the count whenever that mode changes.
    void KeepOwnGameRunningAnswer() { m_bOwnAnswerKept = TSTrue; }

    // The seams of the benchmark and the hardware check, which tests set.
    virtual void  RunRenderBenchmark(eSBenchmarkResults & a_Results);
    virtual TSI32 CallScriptByName(bCString const & a_strScript, TSI32 a_iValue);
    virtual TSU32 QueryVideoMemory(); // megabytes of the configured adapter; 0 unknown
};

#endif
