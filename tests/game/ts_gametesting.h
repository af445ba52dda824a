#ifndef TS_GAMETESTING_H_INCLUDED
#define TS_GAMETESTING_H_INCLUDED

// The game started on a private data tree, for the game's tests and for
// those of every later part of the game:
//   - gCTestGameApp: the game's application whose game-running and
//     editor-running answers the test sets (the navigation and script tests
//     run in game, edit and editor-playing modes), headless by default (the
//     engine's and the game's start-up components without the graphics
//     module), with the benchmark's results, the scripts it calls by name,
//     the adapter's video memory and the physics scene as seams;
//   - CGameSandbox: the application sandbox of the engine's tests with the
//     game's folders mounted (workspace, projects, templates, appdata, save,
//     statistics) and a
//     ConfigDefault.xml; Start makes and starts the application;
//   - CTestWorld: a world built in memory in a started game: a project
//     "TestProject" of the workspace, its world (default "TestWorld")
//     activated with its system sector, system layer and "World_MCP", and
//     ordinary sectors of the given names, each with one dynamic layer
//     "<sector>_Dynamic". It releases the world's data when it goes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/ts_benchmark.h"
#include "engine/core/ts_runswitches.h"
#include "engine/ts_applicationtesting.h"
#include "game/admin/ts_gameapp.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"

class gCTestGameApp : public gCGameApp
{
public:
    enum class EMode
    {
        FromSession,  // the game application's own answers
        Game,         // a game runs, no editor
        Edit,         // the editor runs, no game
        EditorPlaying // the editor runs a game
    };

    // Every change of the mode raises the switches' count: the answer is
    // kept as the session's is.
    gCTestGameApp() { KeepOwnGameRunningAnswer(); }
    ~gCTestGameApp() override
    {
        if (IsInitialised())
            Destroy();
    }

    void SetMode(EMode a_enuMode)
    {
        m_enuMode = a_enuMode;
        g_RaiseRunSwitchChanges();
    }
    void SetGameRunning(TSBool a_bRunning) { SetMode(a_bRunning ? EMode::Game : EMode::FromSession); }

    TSBool IsGameRunning() override
    {
        if (m_enuMode == EMode::FromSession)
            return gCGameApp::IsGameRunning();
        return m_enuMode == EMode::Game || m_enuMode == EMode::EditorPlaying;
    }
    TSBool IsEditorRunning() override { return m_enuMode == EMode::Edit || m_enuMode == EMode::EditorPlaying; }

    void OnCreateComponents(eCStartupComponents & a_Components) override
    {
        if (!m_bHeadless)
        {
            gCGameApp::OnCreateComponents(a_Components);
            return;
        }
        std::vector<eSStartupComponent> arrList;
        for (TSI32 i = 0; i < eCStartupComponents::GetEngineListCount(); ++i)
        {
            eSStartupComponent Row = eCStartupComponents::GetEngineList()[i];
            if (std::string(Row.m_pcClassName) == "eCGfxAdmin")
                continue;
            if (m_pfnCreatePhysicsScene && std::string(Row.m_pcClassName) == "eCPhysicsScene")
                Row.m_pfnCreate = m_pfnCreatePhysicsScene;
            arrList.push_back(Row);
        }
        a_Components.Create(arrList.data(), static_cast<TSI32>(arrList.size()));
        // The game's own camera, music and HUD modules and its tutorial and
        // achievement admins only when asked: most tests bring a camera
        // admin of their own (tests/game/ts_gamecamera.h), hear the music
        // requests through a recording module (tests/game/ts_gamemusic.h),
        // make the HUD system they look at, and give tutorial and
        // achievement admins of their own what they need.
        std::vector<eSStartupComponent> arrGame;
        for (TSI32 i = 0; i < g_GetGameStartupComponentCount(); ++i)
        {
            eSStartupComponent const & Row = g_GetGameStartupComponents()[i];
            std::string const          strName(Row.m_pcClassName);
            if ((m_bCameraAdmin || strName != "gCCameraAdmin") && (m_bMusicModule || strName != "gCMusicModule2") &&
                (m_bTutorialAdmin || strName != "gCTutorialAdmin") &&
                (m_bAchievementAdmin || strName != "gCAchievementAdmin") && (m_bHudModule || strName != "gCHudModule2"))
                arrGame.push_back(Row);
        }
        a_Components.Create(arrGame.data(), static_cast<TSI32>(arrGame.size()));
    }

    using gCGameApp::CallScriptByName;
    // The device reset after a resolution change (SetResolutionEx).
    using gCGameApp::Reset;

    TSBool                                   m_bHeadless         = TSTrue;
    TSBool                                   m_bCameraAdmin      = TSFalse;
    TSBool                                   m_bMusicModule      = TSFalse;
    TSBool                                   m_bTutorialAdmin    = TSFalse;
    TSBool                                   m_bAchievementAdmin = TSFalse;
    TSBool                                   m_bHudModule        = TSFalse;
    eSBenchmarkResults                       m_Benchmark;
    std::vector<std::pair<std::string, int>> m_arrScriptCalls;
    TSU32                                    m_u32VideoMemory = 0;
    // Makes the physics scene of a headless start instead of the engine's
    // (a scene whose ray queries answer as the test says).
    bCObjectBase * (*m_pfnCreatePhysicsScene)() = nullptr;

protected:
    void  RunRenderBenchmark(eSBenchmarkResults & a_Results) override { a_Results = m_Benchmark; }
    TSI32 CallScriptByName(bCString const & a_strScript, TSI32 a_iValue) override
    {
        m_arrScriptCalls.emplace_back(a_strScript.GetText(), a_iValue);
        return 0;
    }
    TSU32 QueryVideoMemory() override { return m_u32VideoMemory; }
    TSU32 QueryPixelShaderVersion(TSI32) override { return 0xFFFF0300; }

private:
    EMode m_enuMode = EMode::FromSession;
};

class CGameSandbox
{
public:
    CGameSandbox()
    {
        for (char const * pcFolder :
             {"data/common/workspace", "data/common/projects", "data/common/templates", "data/common/meshes",
              "data/common/materials", "data/common/images", "data/common/effects", "data/common/physics",
              "data/compiled", "data/appdata", "data/save", "data/statistics"})
            m_Sandbox.Files().MakeFolder(pcFolder);
        WriteMountList({});
        m_Sandbox.WriteDefaults();
    }
    // Mounts the raw library folders as well (call before Start), for a test
    // that reads the libraries the sample world writes there.
    void MountRawLibraries()
    {
        m_Sandbox.Files().MakeFolder("data/raw/library/camera");
        m_Sandbox.Files().MakeFolder("data/compiled/library");
        WriteMountList({"data/raw"});
    }
    ~CGameSandbox() { m_pApp.reset(); }

    CApplicationSandbox &      Sandbox() { return m_Sandbox; }
    CEngineFileSandbox const & Files() const { return m_Sandbox.Files(); }
    void                       WriteConfig(std::string const & a_strName, std::string const & a_strText) const
    {
        m_Sandbox.WriteConfig(a_strName, a_strText);
    }

    // The application, made on first use.
    gCTestGameApp & App()
    {
        if (!m_pApp)
            m_pApp = std::make_unique<gCTestGameApp>();
        return *m_pApp;
    }
    // Starts the application; its result.
    bEResult Start(char const * a_pcCommandLine = "")
    {
        return App().Create(CApplicationSandbox::Instance(), bCString("Config"), bCString(a_pcCommandLine));
    }
    void Stop()
    {
        if (m_pApp && m_pApp->IsInitialised())
            m_pApp->Destroy();
    }

private:
    void WriteMountList(std::vector<std::string> const & a_arrMore) const
    {
        std::vector<std::string> arrPhysical = {
            "ini=data/ini",          "appdata=data/appdata", "save=data/save",        "statistics=data/statistics",
            "data/common/workspace", "data/common/projects", "data/common/templates", "data/common/meshes",
            "data/common/materials", "data/common/images",   "data/common/effects",   "data/common/physics",
            "data/compiled"};
        arrPhysical.insert(arrPhysical.end(), a_arrMore.begin(), a_arrMore.end());
        m_Sandbox.Files().Write("bin/mountlist.ini", g_HeadlessMountList("..", arrPhysical));
    }

    CApplicationSandbox            m_Sandbox;
    std::unique_ptr<gCTestGameApp> m_pApp;
};

class CTestWorld
{
public:
    explicit CTestWorld(std::vector<std::string> const & a_arrSectors = {"Sector_A"},
                        char const *                     a_pcWorld    = "TestWorld")
    {
        gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
        m_pProject               = pWorkspace ? pWorkspace->GetProject(bCString("TestProject")) : nullptr;
        if (!m_pProject && pWorkspace)
        {
            gCProject * pProject = new gCProject;
            pProject->SetFileBaseName(bCString("TestProject"));
            pProject->CreateData();
            pWorkspace->AddProject(pProject);
            pProject->ReleaseReference();
            m_pProject = pProject;
        }
        m_pWorld = new gCWorld;
        m_pWorld->SetFileBaseName(bCString(a_pcWorld));
        m_pWorld->CreateData();
        if (m_pProject)
            m_pProject->AddWorld(m_pWorld);
        for (std::string const & strName : a_arrSectors)
        {
            gCSector * pSector = new gCSector;
            pSector->SetFileBaseName(bCString(strName.c_str()));
            pSector->CreateData();
            pSector->InsertNewDynamicLayer(bCString((strName + "_Dynamic").c_str()), gEEntityType_Dynamic);
            m_pWorld->AddSector(pSector);
            pSector->ReleaseReference();
        }
        m_bActivated = m_pWorld->Activate();
    }
    ~CTestWorld()
    {
        m_pWorld->ReleaseData();
        m_pWorld->ReleaseReference();
    }
    CTestWorld(CTestWorld const &)             = delete;
    CTestWorld & operator=(CTestWorld const &) = delete;

    TSBool      IsActivated() const { return m_bActivated; }
    gCWorld &   World() { return *m_pWorld; }
    gCProject * Project() { return m_pProject; }
    gCSector *  Sector(char const * a_pcName) { return m_pWorld->GetSector(bCString(a_pcName)); }
    // The first dynamic layer of the named sector.
    gCDynamicLayer * Layer(char const * a_pcSector)
    {
        gCSector * pSector = Sector(a_pcSector);
        return pSector ? pSector->GetDynamicLayerAt(0) : nullptr;
    }

private:
    gCProject * m_pProject   = nullptr;
    gCWorld *   m_pWorld     = nullptr;
    TSBool      m_bActivated = TSFalse;
};

#endif
