// The program's entry, the game's launcher: the command line, lower-cased
// (an empty one means "-mnt=mountlist_packed.ini -projectfile=Projects
// -worldfile=World"), starts the game on the project's data (the working
// folder holds the mount list, found by the file system's search): the three compilers are made, the application is
// created, the save folder's physical path goes to the user's registry
// ("Software/Stonebridge Media/Kalder", "SAVEGAME_DIR"), the project ("projectfile", default "Projects") and its start
// world "K4_Startup" load, and the session starts the game (with "-nomenu" the front end posts a new game, otherwise
// the HUD's main menu opens and no game starts; KALDER_LOAD=<name> loads the save "<name>" instead). The game runs
// until its window closes (SIGINT, SIGTERM or the frame limit of KALDER_FRAMES close it through the message queue);
// KALDER_SAVE=<name> then saves the game as "#K4:/save/<name>.save" before the ordered shut-down;
// KALDER_FIXED_STEP_MS=<n> makes every frame advance the engine timer by
// exactly n ms (the base library's time stamps, and with them the world's clock, follow it), every resource
// load when asked for and the shared random generators start from a fixed seed; KALDER_PLAY=<file> plays a script of
// steps by frame (keys of bound actions through the window system's input queue, turns, saves and expectations on the
// game's state; ts_playscript.h): a bad line exits 2 before the first frame, a failed save 1, a failed expectation 3
// (KALDER_PLAY_GO_ON=1 plays on past each, printing it, and exits 3 at the end);
// KALDER_WALK=<n> is short for holding the forward key for the first n frames. The summary names the player's
// position, the infos told, the quests by status, the player's items, the world clock and, at its end, the HUD's
// window documents loaded and its visible page. KALDER_PROBE_GROUND=1 traces
// the scene straight down from 10 m above the player at the end of the run and names the nearest entity hit on a line
// of its own before the summary. KALDER_SCRIPT_REPORT=<file> writes, at the end of a run, every script the script
// admin registered with the calls the run made of it (a report that cannot be written exits 1; the file's form is
// gCScriptAdmin::WriteCallReport's, tools/script-coverage.sh merges them). Unless "disablecrashdumps" is given, the
// base library's crash handler writes a dump of a crash. One summary line goes to standard output; with -dbglvl=high
// the initialised modules are listed there first, by class name and level.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_crashhandler.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/math/ts_ray.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_profileradmin.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/hud/controls/ts_lootstatic2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_project.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"
#include "importer/compilers/ts_compileroptions.h"
#include "importer/compilers/ts_democompiler.h"
#include "importer/compilers/ts_resourcecompiler.h"
#include "importer/compilers/ts_scenecompiler.h"
#include "launcher/play/ts_playscript.h"
#include "launcher/ts_registry.h"
#include "launcher/ts_zuviveridapp.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "platform/winsys/ts_winsys.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    std::atomic<int> s_iCloseRequested{0};

    extern "C" void OnCloseSignal(int)
    {
        s_iCloseRequested.store(1);
    }

    void InstallSignals()
    {
        struct sigaction Action
        {
        };
        Action.sa_handler = &OnCloseSignal;
        sigemptyset(&Action.sa_mask);
        sigaction(SIGINT, &Action, nullptr);
        sigaction(SIGTERM, &Action, nullptr);
    }

    // The world a game starts in.
    char const * const s_pcStartWorld = "K4_Startup";

    // What an empty command line means: the packed data's mount list (the
    // file system falls back to "mountlist.ini" where it is not there), the
    // project and the world of a new game.
    char const * const s_pcDefaultCommandLine = "-mnt=mountlist_packed.ini -projectfile=Projects -worldfile=World";

    void ListModules()
    {
        eCModuleAdmin const & Registry = eCModuleAdmin::GetInstance();
        for (TSI32 i = 0; i < Registry.GetModuleCount(); ++i)
            if (eCEngineComponentBase const * pModule = Registry.GetModule(i))
                std::printf("kalder: module %s, level %d\n", pModule->GetClassName().GetText(),
                            static_cast<int>(pModule->GetModuleLevel()));
    }

    // A save name of KALDER_SAVE or KALDER_LOAD: empty when unset; false for
    // a name the save games refuse.
    TSBool GetSaveName(char const * a_pcVariable, bCString & a_strName)
    {
        char const * pcValue = std::getenv(a_pcVariable);
        a_strName            = bCString(pcValue ? pcValue : "");
        if (a_strName.IsEmpty() || gCSaveGameManager::IsValidFileName(a_strName))
            return TSTrue;
        std::fprintf(stderr, "kalder: %s=\"%s\" is no save name (empty or holding # ? \\ / : < > \")\n", a_pcVariable,
                     pcValue);
        return TSFalse;
    }

    int RunGame(bCString const & strLine, bCCommandLine const & CommandLine);
} // namespace

int main(int a_iArgCount, char ** a_ppcArgs)
{
    // First, so that a signal at any time closes the program in order.
    InstallSignals();
    bCString strLine;
    for (int i = 1; i < a_iArgCount; ++i)
    {
        if (i > 1)
            strLine += " ";
        strLine += a_ppcArgs[i];
    }
    strLine.ToLower();
    if (strLine.IsEmpty())
        strLine = s_pcDefaultCommandLine;
    bCCommandLine const CommandLine(strLine);
    // A tool switch makes this a silent tool run: the compilers do their
    // work and the program ends without starting the game.
    if (g_IsToolRun(CommandLine))
        bCMessageAdmin::GetInstance().EnableSilentLogMode();

    // Crashes leave a dump unless asked not to; the whole game runs inside.
    TSBool const bCrashDumps = !CommandLine.GetOptions().Find(bCString("disablecrashdumps"));
    if (bCrashDumps)
        g_InstallCrashHandler();
    int iResult = 1;
    try
    {
        iResult = RunGame(strLine, CommandLine);
    }
    catch (...)
    {
        std::fprintf(stderr, "kalder: the game ended with an exception it did not handle\n");
        iResult = 3;
    }
    if (bCrashDumps)
        g_UninstallCrashHandler();
    return iResult;
}

namespace
{
    eCEntity * g_pProbeIgnored = nullptr;

    bool ProbeNotThePlayer(eCEntity * a_pEntity, eCIterator &)
    {
        return a_pEntity != g_pProbeIgnored;
    }

    // The names of the HUD's visible pages by their value ("+" between
    // two), "none" when no page is visible.
    bCString VisibleHudPage(gCHudSystem2 const & a_Hud)
    {
        bCString strPages;
        for (TSI32 iPage = gEHudPage_Game; iPage < gEHudPage_Count; ++iPage)
            if (a_Hud.IsVisible(static_cast<gEHudPage>(iPage)))
            {
                if (!strPages.IsEmpty())
                    strPages += "+";
                strPages += g_GetPageID(static_cast<gEHudPage>(iPage));
            }
        return strPages.IsEmpty() ? bCString("none") : strPages;
    }

    // The nearest entity a trace with the exact test meets straight down
    // from 10 m above the player, the player left out.
    bCString ProbeBelowPlayer(eCEntity * a_pPlayer)
    {
        eCGeometryEntity * const pPlayer = a_pPlayer ? a_pPlayer->QueryGeometryEntity() : nullptr;
        if (!pPlayer)
            return bCString("no player");
        eCIterator Iterator;
        g_pProbeIgnored = a_pPlayer;
        Iterator.EnableEntityFilter(true, &ProbeNotThePlayer);
        bCUnitedRay const Ray(pPlayer->GetWorldPosition() + bCVector(0.0f, 1000.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f),
                              bCUnitedRay::bERayExtension_Positive);
        bool const bHit = Iterator.TraceRayNearestHit(Ray, eIterator::eEHitSubType_Exact, nullptr, g_fPosInfinity);
        g_pProbeIgnored = nullptr;
        eCEntity * const pHit = bHit ? Iterator.AccessIteratorReportAtIndex(0).GetCollisionEntity() : nullptr;
        return pHit ? pHit->GetName() : bCString("nothing");
    }

    // A refused play script's reasons, each on a line of its own.
    void PrintPlayErrors(char const * a_pcPlay, std::string const & a_strErrors)
    {
        std::size_t uStart = 0;
        while (uStart <= a_strErrors.size())
        {
            std::size_t const uEnd = std::min(a_strErrors.find('\n', uStart), a_strErrors.size());
            std::fprintf(stderr, "kalder: KALDER_PLAY=%s: %s\n", a_pcPlay,
                         a_strErrors.substr(uStart, uEnd - uStart).c_str());
            uStart = uEnd + 1;
        }
    }

    int RunGame(bCString const & strLine, bCCommandLine const & CommandLine)
    {
        // A frame count of 1 to 2^31 - 1; anything else is refused.
        TSI32        iFrameLimit = 0;
        char const * pcFrames    = std::getenv("KALDER_FRAMES");
        if (pcFrames && *pcFrames && !eCApplication::ParsePositiveNumber(pcFrames, 0x7FFFFFFF, iFrameLimit))
        {
            std::fprintf(stderr, "kalder: KALDER_FRAMES=\"%s\" is not a frame count\n", pcFrames);
            return 2;
        }
        // The file system's own search; the built-in list it falls back to
        // names no data of this project.
        bCString strMountList, strMountListPath;
        CommandLine.GetOptions().Lookup(bCString("mnt"), strMountList);
        if (!eCVirtualFileSystem::FindMountList(strMountList, strMountListPath))
        {
            char       acFolder[4096] = {};
            bool const bFolder        = ::getcwd(acFolder, sizeof(acFolder)) != nullptr;
            std::fprintf(stderr,
                         "kalder: no mount list (%s%smountlist.ini or ini/mountlist.ini) in %s; run it in the "
                         "project's data folder, as tools/run.sh does\n",
                         strMountList.GetText(), strMountList.IsEmpty() ? "" : ", ",
                         bFolder ? acFolder : "the working folder");
            return 1;
        }
        TSI32        iFixedStep = 0;
        char const * pcStep     = std::getenv("KALDER_FIXED_STEP_MS");
        if (pcStep && *pcStep && !eCApplication::ParsePositiveNumber(pcStep, 60000, iFixedStep))
        {
            std::fprintf(stderr, "kalder: KALDER_FIXED_STEP_MS=\"%s\" is not a step of 1 to 60000 ms\n", pcStep);
            return 2;
        }
        TSI32        iWalk  = 0;
        char const * pcWalk = std::getenv("KALDER_WALK");
        if (pcWalk && *pcWalk && !eCApplication::ParsePositiveNumber(pcWalk, 0x7FFFFFFF, iWalk))
        {
            std::fprintf(stderr, "kalder: KALDER_WALK=\"%s\" is not a frame count\n", pcWalk);
            return 2;
        }
        // The play script's form is checked before anything starts, its
        // names once the game is there, before the first frame.
        aCPlayScript Play;
        // Past a failed expectation the run goes on when asked: one start
        // then checks many expectations, each failure on a line of its own;
        // a refused script then names every bad line, not the first only.
        if (char const * pcGoOn = std::getenv("KALDER_PLAY_GO_ON"); pcGoOn && *pcGoOn && std::string(pcGoOn) != "0")
            Play.SetGoingOn(TSTrue);
        char const * pcPlay = std::getenv("KALDER_PLAY");
        std::string  strPlayError;
        if (pcPlay && *pcPlay && !Play.Load(pcPlay, strPlayError))
        {
            PrintPlayErrors(pcPlay, strPlayError);
            return 2;
        }
        if (iWalk > 0)
            Play.AddWalk(static_cast<TSU32>(iWalk));
        bCString strSave, strLoad;
        if (!GetSaveName("KALDER_SAVE", strSave) || !GetSaveName("KALDER_LOAD", strLoad))
            return 2;
        bCString strConfig("Config");
        if (auto const * pNode = CommandLine.GetOptions().Find(bCString("config")))
            if (!pNode->GetValue().IsEmpty())
                strConfig = pNode->GetValue();

        if (iFixedStep > 0)
            aCZuvivEridApp::UseFixedBaseClock();
        static int       s_iInstance = 0;
        aCZuvivEridApp * pApp        = new aCZuvivEridApp;
        // The compilers come before the application is created.
        auto * pSceneCompiler    = new iCSceneCompiler;
        auto * pResourceCompiler = new iCResourceCompiler;
        auto * pDemoCompiler     = new iCDemoCompiler;
        auto   DeleteCompilers   = [&]()
        {
            delete pDemoCompiler;
            delete pResourceCompiler;
            delete pSceneCompiler;
        };
        pApp->SetFrameLimit(static_cast<TSU32>(iFrameLimit));
        bEResult const enuResult = pApp->Create(reinterpret_cast<HINSTANCE>(&s_iInstance), strConfig, strLine);
        if (enuResult != bEResult_Ok)
        {
            bEResult const enuReason = pApp->GetLastCreateResult();
            delete pApp;
            DeleteCompilers();
            if (enuReason == eCApplication::ms_enuResultOtherInstance)
            {
                std::fprintf(stderr, "kalder: another instance is running\n");
                return -1;
            }
            std::fprintf(stderr, "kalder: start-up failed (result %d)\n", static_cast<int>(enuReason));
            return 1;
        }
        if (iFixedStep > 0)
            pApp->SetFixedStep(static_cast<TSU32>(iFixedStep));
        if (!Play.Resolve(strPlayError))
        {
            PrintPlayErrors(pcPlay ? pcPlay : "", strPlayError);
            pApp->Destroy();
            pApp->SetFixedStep(0);
            delete pApp;
            DeleteCompilers();
            return 2;
        }
        pApp->SetPlayScript(&Play);
        // Where the saves are, for the tools outside the game.
        bCString strSaveFolder;
        if (CFXVirtualFileSystem::GetInstance().VirtualToPhysicalPath(bCString("#K4:/save"), strSaveFolder))
        {
            // The file system spells physical paths with backslashes.
            std::string strFolder(strSaveFolder.GetText());
            for (char & c : strFolder)
                if (c == '\\')
                    c = '/';
            g_SetRegistryValue("Software/Stonebridge Media/Kalder", "SAVEGAME_DIR", strFolder);
        }
        bCString strProject("Projects");
        if (auto const * pNode = CommandLine.GetOptions().Find(bCString("projectfile")))
            if (!pNode->GetValue().IsEmpty())
                strProject = pNode->GetValue();
        // A run that compiles a world works on the project of the command
        // line: it is the current project while the compilers run.
        TSBool const bToolRun = g_IsToolRun(CommandLine);
        if (bToolRun || CommandLine.GetOptions().Find(bCString(iNCompilerOption::g_pcCompileWorld)) ||
            CommandLine.GetOptions().Find(bCString(iNCompilerOption::g_pcPackFilePathes)))
            if (gCWorkspace * pWorkspace = gCWorkspace::GetInstance())
                if (gCProject * pProject = pWorkspace->GetProject(strProject))
                    pProject->MakeCurrent();
        pSceneCompiler->ParseCommandLine(CommandLine);
        pResourceCompiler->ParseCommandLine(CommandLine);
        pDemoCompiler->ParseCommandLine(CommandLine);
        if (bToolRun)
        {
            // Exit 4 when a compiler that was asked for work reported an error.
            iECompilerRun const arrRuns[]   = {pSceneCompiler->GetRunState(), pResourceCompiler->GetRunState(),
                                               pDemoCompiler->GetRunState()};
            int                 iToolResult = 0;
            for (iECompilerRun enuRun : arrRuns)
                if (enuRun == iECompilerRun_Failed)
                    iToolResult = 4;
            std::printf("kalder: tool run, world compiler %s, resource compiler %s, demo builder %s\n",
                        g_GetCompilerRunName(arrRuns[0]), g_GetCompilerRunName(arrRuns[1]),
                        g_GetCompilerRunName(arrRuns[2]));
            std::fflush(stdout);
            pApp->SetPlayScript(nullptr);
            pApp->Destroy();
            pApp->SetFixedStep(0);
            delete pApp;
            DeleteCompilers();
            return iToolResult;
        }
        TSI32 const iModules = eCModuleAdmin::GetInstance().GetModuleCount();
        if (pApp->GetLogFilterLevel() == 3)
            ListModules();

        // Signals close the window from the message queue, on the main thread.
        HWND const        hWnd = pApp->GetWindowHandle();
        std::atomic<bool> bStop{false};
        std::thread       Watcher(
            [&bStop, hWnd]()
            {
                TSBool bPosted = TSFalse;
                while (!bStop.load())
                {
                    if (!bPosted && s_iCloseRequested.load())
                    {
                        PostMessageA(hWnd, WM_CLOSE, 0, 0);
                        bPosted = TSTrue;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
        // The project and its start world; the program runs without them, as a
        // sample scene.
        TSBool const bWorld = pApp->StartWorld(strProject, bCString(s_pcStartWorld)) != nullptr;
        if (!bWorld)
            std::fprintf(stderr, "kalder: the project \"%s\" or its world \"%s\" does not load\n", strProject.GetText(),
                         s_pcStartWorld);
        gCSession * pSession = gCSession::GetInstance();
        int         iResult  = 0;
        if (pSession)
            pSession->GotoStartPosition();
        pApp->ConfineCursor();
        pApp->PlayIntros();
        if (!strLoad.IsEmpty())
        {
            // The save instead of a new game, through the front end.
            gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
            FrontEnd.UpdateSaveGameList();
            gCSaveGame Info;
            if (bWorld && gCSaveGameManager::GetInstance().CanLoad(strLoad) &&
                gCSaveGameManager::GetInstance().GetInfo(strLoad, Info) &&
                FrontEnd.FindFileName(Info.GetName()) == strLoad)
                FrontEnd.PostLoad(Info.GetName());
            else
            {
                std::fprintf(stderr, "kalder: the save \"%s\" does not load\n", strLoad.GetText());
                iResult = 1;
                PostMessageA(hWnd, WM_CLOSE, 0, 0);
            }
        }
        else if (pSession && bWorld)
            pSession->StartGame();
        pApp->Run();
        bStop.store(true);
        Watcher.join();

        pApp->SetPlayScript(nullptr);
        if (Play.HasFailed() && iResult == 0)
        {
            std::fprintf(stderr, "kalder: %s\n", Play.GetFailure().c_str());
            iResult = Play.GetFailureExitCode();
        }
        else if (Play.GetExpectationsGonePast() > 0 && iResult == 0)
        {
            std::fprintf(stderr, "kalder: play script: %d failed expectations gone past\n",
                         static_cast<int>(Play.GetExpectationsGonePast()));
            iResult = 3;
        }

        // Beside the last frame's picture, the camera it was drawn through
        // (<file.png>.camera), which the picture check projects with.
        char const * const pcShot = std::getenv("KALDER_SCREENSHOT");
        if (pcShot && *pcShot && !pApp->WriteLastFrameCamera((std::string(pcShot) + ".camera").c_str()))
            std::fprintf(stderr, "kalder: no camera of the last frame written beside %s\n", pcShot);
        // The scripts the run called, for the coverage of the play scripts.
        char const * const pcReport = std::getenv("KALDER_SCRIPT_REPORT");
        if (pcReport && *pcReport)
        {
            gCScriptAdmin const * pScripts = gCScriptAdmin::GetInstance();
            bCString              strWhy("no script admin");
            if (!pScripts || !pScripts->WriteCallReport(pcReport, strWhy))
            {
                std::fprintf(stderr, "kalder: KALDER_SCRIPT_REPORT=%s: %s\n", pcReport, strWhy.GetText());
                if (iResult == 0)
                    iResult = 1;
            }
        }
        char const * const pcProbe = std::getenv("KALDER_PROBE_GROUND");
        if (pcProbe && *pcProbe)
            std::printf("kalder: below the player: %s\n",
                        ProbeBelowPlayer(pSession ? pSession->GetPlayer() : nullptr).GetText());
        bCString strSummary;
        if (gCWorld const * pWorld = gCWorld::GetCurrentWorld())
            strSummary = bCString::GetFormattedString(", world %s", pWorld->GetFileBaseName().GetText());
        if (pSession && pSession->GetPlayer())
        {
            bCVector const & vecAt = pSession->GetPlayer()->GetWorldPosition();
            strSummary +=
                bCString::GetFormattedString(", player at (%.1f/%.1f/%.1f)", vecAt.GetX(), vecAt.GetY(), vecAt.GetZ());
        }
        strSummary += aCPlayScript::DescribeGame().c_str();
        if (!strSave.IsEmpty() && iResult == 0)
        {
            TSU64 u64Size = 0;
            if (aCPlayScript::SaveGame(strSave.GetText(), u64Size))
                strSummary +=
                    bCString::GetFormattedString(", saved %s (%" PRIu64 " bytes)", strSave.GetText(), u64Size);
            else
            {
                std::fprintf(stderr, "kalder: the game could not be saved as \"%s\"\n", strSave.GetText());
                iResult = 1;
            }
        }
        if (gCHudSystem2 const * pHud = gCHudModule2::GetSystem())
            strSummary += bCString::GetFormattedString(", hud %d windows, page %s",
                                                       static_cast<int>(pHud->GetLoadedWindowCount()),
                                                       VisibleHudPage(*pHud).GetText());
        std::printf(
            "kalder: %u frames, mean frame time %.3f ms, %d modules initialised, %u draw calls in the last frame%s\n",
            pApp->GetFramesRun(), pApp->GetMeanFrameTime(), static_cast<int>(iModules), pApp->GetLastFrameDrawCalls(),
            strSummary.GetText());
        // The frames the Direct3D stand-in drew in software, of those it
        // presented (KALDER_RASTER=0 draws only the pictured ones).
        std::printf("kalder: %u of %u presented frames drawn in software\n", d3d9::GetDrawnPresentCount(),
                    d3d9::GetPresentCount());
        // The "Game" page's game log: the lines it took in this run, then
        // the text of each line it still shows, one line each.
        if (gCHudSystem2 const * pHud = gCHudModule2::GetSystem())
            if (gCLootStatic2 const * pLog = pHud->FindGameLog())
            {
                std::printf("kalder: game log %d lines\n", static_cast<int>(pLog->GetReceivedCount()));
                for (gCLootStatic2::gSLootEntry const & Line : pLog->GetLines())
                    std::printf("kalder: game log line: %s\n", Line.m_strText.GetAnsiText().GetText());
            }
        std::fflush(stdout);
        pApp->ConfineCursor();
        pApp->Destroy();
        pApp->SetFixedStep(0);
        delete pApp;
        DeleteCompilers();
        return iResult;
    }
} // namespace
