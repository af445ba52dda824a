// The program's entry: the command line, lower-cased, starts the engine on
// the project's data (the working folder holds the mount list); the engine
// runs until its window closes (SIGINT, SIGTERM or the frame limit of
// KALDER_FRAMES close it through the message queue), then shuts down in
// order. One summary line goes to standard output; with -dbglvl=high the
// initialised modules are listed there first, by class name and level.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_profileradmin.h"
#include "launcher/ts_kalderapp.h"
#include "platform/winsys/ts_winsys.h"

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

    // Tool runs need the compilers, which this program does not carry yet:
    // they log silently and end at once.
    char const * const s_arrToolOptions[] = {"skipmain",         "compileoptions",    "compilelibrary",
                                             "compilematerials", "compilenavigation", "importanis",
                                             "importimages",     "importsounds",      "builddemo"};

    // The world a game starts in.
    char const * const s_pcStartWorld = "K4_Startup";

    // Where the file system looks for the mount list when the command line
    // names none (-mnt=<file>): the working folder.
    TSBool HasMountList(char const * a_pcFolder)
    {
        std::string const strFolder(a_pcFolder);
        for (char const * pcName : {"/mountlist.ini", "/ini/mountlist.ini"})
            if (::access((strFolder + pcName).c_str(), R_OK) == 0)
                return TSTrue;
        return TSFalse;
    }

    void ListModules()
    {
        eCModuleAdmin const & Registry = eCModuleAdmin::GetInstance();
        for (TSI32 i = 0; i < Registry.GetModuleCount(); ++i)
            if (eCEngineComponentBase const * pModule = Registry.GetModule(i))
                std::printf("kalder: module %s, level %d\n", pModule->GetClassName().GetText(),
                            static_cast<int>(pModule->GetModuleLevel()));
    }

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
    bCCommandLine const CommandLine(strLine);
    for (char const * pcTool : s_arrToolOptions)
        if (CommandLine.GetOptions().Find(bCString(pcTool)))
        {
            bCMessageAdmin::GetInstance().EnableSilentLogMode();
            std::fprintf(stderr, "kalder: \"%s\" needs the compilers, which this build does not have\n", pcTool);
            return 0;
        }

    // A frame count of 1 to 2^31 - 1; anything else is refused.
    TSI32        iFrameLimit = 0;
    char const * pcFrames    = std::getenv("KALDER_FRAMES");
    if (pcFrames && *pcFrames && !eCApplication::ParsePositiveNumber(pcFrames, 0x7FFFFFFF, iFrameLimit))
    {
        std::fprintf(stderr, "kalder: KALDER_FRAMES=\"%s\" is not a frame count\n", pcFrames);
        return 2;
    }
    if (!CommandLine.GetOptions().Find(bCString("mnt")))
    {
        char       acFolder[4096] = {};
        bool const bFolder        = ::getcwd(acFolder, sizeof(acFolder)) != nullptr;
        if (!bFolder || !HasMountList(acFolder))
        {
            std::fprintf(stderr,
                         "kalder: no mountlist.ini in %s; run it in the project's data folder, as tools/run.sh does\n",
                         bFolder ? acFolder : "the working folder");
            return 1;
        }
    }
    bCString strConfig("Config");
    if (auto const * pNode = CommandLine.GetOptions().Find(bCString("config")))
        if (!pNode->GetValue().IsEmpty())
            strConfig = pNode->GetValue();

    static int    s_iInstance = 0;
    aCKalderApp * pApp        = new aCKalderApp;
    pApp->SetFrameLimit(static_cast<TSU32>(iFrameLimit));
    bEResult const enuResult = pApp->Create(reinterpret_cast<HINSTANCE>(&s_iInstance), strConfig, strLine);
    if (enuResult != bEResult_Ok)
    {
        bEResult const enuReason = pApp->GetLastCreateResult();
        delete pApp;
        if (enuReason == eCApplication::ms_enuResultOtherInstance)
        {
            std::fprintf(stderr, "kalder: another instance is running\n");
            return -1;
        }
        std::fprintf(stderr, "kalder: start-up failed (result %d)\n", static_cast<int>(enuReason));
        return 1;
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
    bCString strProject("Projects");
    if (auto const * pNode = CommandLine.GetOptions().Find(bCString("projectfile")))
        if (!pNode->GetValue().IsEmpty())
            strProject = pNode->GetValue();
    if (!pApp->StartWorld(strProject, bCString(s_pcStartWorld)))
        std::fprintf(stderr, "kalder: the project \"%s\" or its world \"%s\" does not load\n", strProject.GetText(),
                     s_pcStartWorld);
    pApp->ConfineCursor();
    pApp->PlayIntros();
    pApp->Run();
    bStop.store(true);
    Watcher.join();

    std::printf("kalder: %u frames, mean frame time %.3f ms, %d modules initialised, %u draw calls in the last frame\n",
                pApp->GetFramesRun(), pApp->GetMeanFrameTime(), static_cast<int>(iModules),
                pApp->GetLastFrameDrawCalls());
    std::fflush(stdout);
    pApp->ConfineCursor();
    pApp->Destroy();
    delete pApp;
    return 0;
}
