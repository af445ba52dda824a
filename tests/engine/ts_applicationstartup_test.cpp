/*
 * Starts and shuts down a whole application inside a sandbox of files and checks what each run
 * leaves in the modules, the configuration, the window and the instance lock. The fixture tests
 * follow one path: configuration files are written, switches on the application object are set,
 * Create runs, and the results are read back through accessors or the configuration singleton.
 * Settings, modules and the list of recorded calls live in process-wide objects, so files and
 * switches must be in place before the start, and the list is cleared before a phase is compared.
 * Parameterised suites run the same start-up with different command lines, while a few static
 * helpers are tested without starting anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/gui/resources/cursor/ts_guicursorcache2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/resources/window/ts_propertyeditor2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "support/ts_scopedenv.h"
#include "ts_applicationtesting.h"
#include "ts_enginetesting.h"
#include "winframe/ts_wnd.h"

namespace
{
    std::string Setting(char const * a_pcKey)
    {
        bCString strValue;
        eCConfigAdmin::GetInstance().GetValue(bCString(a_pcKey), strValue, bCString("<none>"));
        return strValue.GetText();
    }

    std::string Caption(HWND a_hWnd)
    {
        // The zeroed buffer makes the result an empty string when the call writes nothing, as for
        // a window without a title.
        char acText[256] = {};
        GetWindowTextA(a_hWnd, acText, sizeof(acText));
        return acText;
    }

    // The member order matters: the sandbox is constructed before the application and destroyed
    // after it, so the files are still there when the application object goes, also when a test
    // ends without calling Destroy.
    class ApplicationStartup : public ::testing::Test
    {
    protected:
        // Hands back the result of Create unchanged: bEResult_Ok on success, 5 in the failing
        // tests here. The reason for a failure is kept apart and read with GetLastCreateResult.
        bEResult Start(char const * a_pcCommandLine = "")
        {
            return m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString(a_pcCommandLine));
        }

        CApplicationSandbox  m_Sandbox;
        eCStartupApplication m_App;
    };
} // namespace

TEST_F(ApplicationStartup, StartsTheModulesInOrderAndShutsDownInReverseReleasingTheWorkspace)
{
    m_Sandbox.WriteDefaults();
    g_RecordedCalls().clear();
    // The two modules differ in their numbers, 10 and 1 against 30 and 2. The lists below expect
    // Low first in the starting phases and High first in the ending ones.
    eCRecordingComponent Low("low", eCModuleAdmin::GetInstance(), 10, 1);
    eCRecordingComponent High("high", eCModuleAdmin::GetInstance(), 30, 2);

    // ASSERT rather than EXPECT, because the lines below use the console, the window and the
    // camera, which exist only after a successful start.
    ASSERT_EQ(Start(), bEResult_Ok);
    EXPECT_TRUE(eCApplication::IsInitialised());
    EXPECT_TRUE(eCApplication::IsEngineCreated());
    EXPECT_TRUE(m_App.IsWorkspaceCreated());
    // The console's four windows are made, hidden.
    eCConsole2 & Console = m_App.GetConsole2();
    EXPECT_TRUE(Console.IsValid());
    ASSERT_NE(Console.GetFrame(), nullptr);
    EXPECT_TRUE(Console.GetFrame()->IsWindow());
    EXPECT_FALSE(Console.IsVisible());
    // The casts are needed because a braced list in a range-for must have one element type, and
    // the three getters return pointers to different classes.
    for (eCGuiWindow2 * pChild :
         {static_cast<eCGuiWindow2 *>(Console.GetEdit()), static_cast<eCGuiWindow2 *>(Console.GetList()),
          static_cast<eCGuiWindow2 *>(Console.GetPropertyEditor())})
    {
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(pChild->GetParent(), Console.GetFrame());
    }
    EXPECT_FALSE(Console.GetPropertyEditor()->GetVisible());
    ASSERT_NE(m_App.GetWindowHandle(), nullptr);
    // The end of the caption is the client size, so this also shows that the configured size was
    // known when the title was made.
    EXPECT_EQ(Caption(m_App.GetWindowHandle()), "Kalder, V1.0.0 (Rev. 1) 1024x768");
    // A windowed game window has caption and system menu, no sizing border.
    EXPECT_EQ(m_App.GetWindowMode(), eCWindow::eEWindowMode_Fixed);
    EXPECT_EQ(m_App.GetClientWidth(), 1024);
    EXPECT_EQ(m_App.GetClientHeight(), 768);
    ASSERT_NE(m_App.GetCurrentCamera(), nullptr);
    // The camera holds its field of view in radians: 75 degrees * pi / 180 is about 1.309.
    EXPECT_FLOAT_EQ(m_App.GetCameraFoV(), 75.0f * 3.14159265f / 180.0f);
    EXPECT_FLOAT_EQ(m_App.GetCameraNear(), 25.0f);
    // OnSize ran with the client size.
    EXPECT_EQ(std::string(m_App.GetGuiScale().m_strNode.GetText()), "/Engine/GUI/Aspect4x3");
    // The real values depend on the machine that runs the test, so the check is merely that the
    // hardware was queried at all.
    EXPECT_GT(m_App.GetHardwareEnvironmentDesc().m_u16ProcessorCount, 0);
    EXPECT_GT(m_App.GetHardwareEnvironmentDesc().m_u64PhysicalMemoryTotal, 0u);
    // A phase is finished for both modules before the next begins: high:Initialize comes before
    // low:PostInitialize. A module may therefore rely on the others being initialised once its
    // PostInitialize runs.
    EXPECT_EQ(g_RecordedCalls(),
              (std::vector<std::string>{"low:Initialize", "high:Initialize", "low:PostInitialize",
                                        "high:PostInitialize", "low:OnAppInitialized", "high:OnAppInitialized"}));

    // Drops the start-up calls so that the next comparison sees the shut-down alone.
    g_RecordedCalls().clear();
    m_App.Destroy();
    // The ending also runs in complete phases, with the module order turned round: both
    // PreShutdown calls come before the first Shutdown.
    EXPECT_EQ(g_RecordedCalls(),
              (std::vector<std::string>{"high:PreShutdown", "low:PreShutdown", "high:Shutdown", "low:Shutdown"}));
    // The workspace made at start-up is released at the end, once.
    EXPECT_EQ(m_App.m_iWorkspaceDestroyed, 1);
    EXPECT_FALSE(m_App.IsWorkspaceCreated());
    EXPECT_FALSE(eCApplication::IsInitialised());
    EXPECT_FALSE(eCApplication::IsEngineCreated());
    EXPECT_FALSE(m_App.GetConsole2().IsValid());
    EXPECT_EQ(m_App.GetConsole2().GetFrame(), nullptr);
    EXPECT_EQ(m_App.GetWindowHandle(), nullptr);
    EXPECT_EQ(m_App.GetCurrentCamera(), nullptr);
}

// Each file replaces its layer: a Config.xml supersedes every value of
// ConfigDefault.xml, and ConfigLocal.xml fills the local layer.
TEST_F(ApplicationStartup, ConfigXmlReplacesTheDefaultsAndConfigLocalFillsTheLocalLayer)
{
    // The extra text lands inside the Engine element of ConfigDefault.xml. Both values differ from
    // what is expected further down, so a default that survived Config.xml would be noticed.
    m_Sandbox.WriteDefaults("<Debug TestMode=\"true\" LogFilterLevel=\"high\"/>");
    m_Sandbox.WriteConfig("Config.xml", "<global><Engine><Window Name=\"Other\" Right=\"640\" Bottom=\"480\"/>"
                                        "</Engine></global>");
    m_Sandbox.WriteConfig("ConfigLocal.xml", "<local><Engine><Window Bottom=\"400\"/></Engine></local>");
    m_App.m_bHeadless = TSTrue; // no display offers 640 x 400
    ASSERT_EQ(Start(), bEResult_Ok);
    EXPECT_EQ(Setting("global:/Engine/Window/Name"), "Other");
    EXPECT_EQ(Setting("global:/Engine/Debug/TestMode"), "false"); // the default's value is gone
    // The path has no layer prefix, so the local 400 wins over the global 480. Right is not set
    // locally, which is why the width below stays at the global 640.
    EXPECT_EQ(Setting("/Engine/Window/Bottom"), "400");
    // "high" would give 3. The level is 1, the one used when no known word is configured, because
    // the default file's Debug element was replaced.
    EXPECT_EQ(m_App.GetLogFilterLevel(), 1);
    EXPECT_EQ(m_App.GetClientWidth(), 640);
    EXPECT_EQ(m_App.GetClientHeight(), 400);
}

// A game back at its menu shuts the application down and starts it again in
// the same process: the file system, the configuration and the modules come
// up as at the first start.
TEST_F(ApplicationStartup, StartsAgainAfterAFullShutDownInTheSameProcess)
{
    m_Sandbox.WriteDefaults();
    eCRecordingComponent Module("module", eCModuleAdmin::GetInstance(), 10, 1);
    ASSERT_EQ(Start(), bEResult_Ok);
    m_App.Destroy();
    EXPECT_FALSE(eCApplication::IsInitialised());
    // An empty root path shows that the file system itself was taken down, so the second start has
    // to set it up anew instead of finding the old state.
    EXPECT_TRUE(eCVirtualFileSystem::GetInstance().GetVirtualRootPath().IsEmpty());

    // Written between the two runs: the name "Again" can be read later only if the second start
    // loads the files afresh.
    m_Sandbox.WriteConfig("Config.xml",
                          "<global><Engine><Window Name=\"Again\" Right=\"1024\" Bottom=\"768\"/></Engine></global>");
    // Registered after the first shut-down, so its Initialize call must come from the second
    // start.
    eCRecordingComponent Again("again", eCModuleAdmin::GetInstance(), 10, 2);
    g_RecordedCalls().clear();
    ASSERT_EQ(Start(), bEResult_Ok);
    EXPECT_TRUE(eCApplication::IsInitialised());
    EXPECT_EQ(Setting("global:/Engine/Window/Name"), "Again");
    EXPECT_TRUE(eCVirtualFileSystem::GetInstance().ExistsFile(bCString("#K4:/ini/Config.xml")));
    // Searches for one call instead of comparing the whole list, because the first module may have
    // recorded calls as well.
    EXPECT_NE(std::find(g_RecordedCalls().begin(), g_RecordedCalls().end(), "again:Initialize"),
              g_RecordedCalls().end());
    m_App.Destroy();
}

// A Config.xml alone is not enough. Create answers 5, while the stored result tells the kind of
// failure, bEResult_False. The failure comes before the workspace is made, so the destroy count
// must stay 0: nothing may be released that was never created.
TEST_F(ApplicationStartup, WithoutConfigDefaultTheStartUpFailsAndLeavesNothingRunning)
{
    m_Sandbox.WriteConfig("Config.xml", "<global><Engine/></global>");
    EXPECT_EQ(Start(), 5);
    EXPECT_EQ(m_App.GetLastCreateResult(), bEResult_False);
    EXPECT_FALSE(eCApplication::IsInitialised());
    EXPECT_FALSE(m_App.IsWorkspaceCreated());
    EXPECT_EQ(m_App.m_iWorkspaceDestroyed, 0);
    EXPECT_EQ(m_App.GetWindowHandle(), nullptr);
}

// The framework's file system starts once per process, so the lock is shown
// free again by taking it directly.
TEST_F(ApplicationStartup, ASecondInstanceIsRefusedUntilTheFirstHasShutDown)
{
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(Start(), bEResult_Ok);
    // The sandbox's "run" folder is the user's runtime folder here, so the lock has its plain name
    // without a user id.
    std::string const strLock = m_Sandbox.Files().Path("run") + "/TesselMutex.lock";
    {
        // The inner scope ends the refused application before the lock is probed. That way the
        // check below also shows that its destruction does not free the lock of the first one.
        eCStartupApplication Second;
        EXPECT_EQ(Second.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), 5);
        EXPECT_EQ(Second.GetLastCreateResult(), eCApplication::ms_enuResultOtherInstance);
        EXPECT_FALSE(Second.IsWorkspaceCreated());
    }
    // Opened without O_CREAT, so this succeeds only if the start-up made the file. A separate open
    // gives a lock owner of its own, which is why flock conflicts even inside one process.
    int const iFile = ::open(strLock.c_str(), O_RDWR);
    ASSERT_GE(iFile, 0);
    // LOCK_NB makes flock fail at once while the lock is held; without it the test would wait for
    // a lock that this same thread has to release.
    EXPECT_NE(::flock(iFile, LOCK_EX | LOCK_NB), 0);
    m_App.Destroy();
    EXPECT_EQ(::flock(iFile, LOCK_EX | LOCK_NB), 0);
    ::close(iFile);
}

// Without a runtime folder of the user's own the lock lies in the shared
// temporary folder under a name that carries the user's id; a link put in
// the lock's place is not followed (the game starts without the lock, and
// what the link points at is neither made nor locked).
TEST_F(ApplicationStartup, TheLockInASharedFolderIsTheUsersOwnAndALinkInItsPlaceIsNotFollowed)
{
    m_Sandbox.WriteDefaults();
    // The test's runtime and temporary folders are the process's again at
    // its end, however it ends.
    CScopedEnvironment const Environment{"XDG_RUNTIME_DIR", "TMPDIR"};
    // The folder must exist before TMPDIR points to it and the application starts, since the lock
    // file is created directly inside.
    m_Sandbox.Files().MakeFolder("tmp");
    std::string const strTmp = m_Sandbox.Files().Path("tmp");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", strTmp.c_str(), 1);
    ASSERT_EQ(Start(), bEResult_Ok);
    // For a user id of 1000 the name is TesselMutex-1000.lock, so two users sharing the folder do
    // not block each other.
    std::string const strOwn = strTmp + "/TesselMutex-" + std::to_string(::getuid()) + ".lock";
    int const         iOwn   = ::open(strOwn.c_str(), O_RDWR);
    ASSERT_GE(iOwn, 0);
    EXPECT_NE(::flock(iOwn, LOCK_EX | LOCK_NB), 0); // held by the running game
    // The plain name must not appear in the shared folder, where it would be common to different
    // users.
    EXPECT_NE(::access((strTmp + "/TesselMutex.lock").c_str(), F_OK), 0);
    // The first run has to end here, because the second half starts the same application object
    // again with another environment.
    m_App.Destroy();
    ::close(iOwn);

    std::string const strRun    = m_Sandbox.Files().Path("run");
    std::string const strTarget = m_Sandbox.Files().Path("tmp") + "/elsewhere";
    ::setenv("XDG_RUNTIME_DIR", strRun.c_str(), 1);
    ::unsetenv("TMPDIR");
    // The link points at a file that does not exist, so following it with a creating open would
    // bring the target into being, and the access check below would find it. The symlink call
    // itself works because the first run kept its lock in "tmp" and left this name free.
    ASSERT_EQ(::symlink(strTarget.c_str(), (strRun + "/TesselMutex.lock").c_str()), 0);
    EXPECT_EQ(Start(), bEResult_Ok);
    EXPECT_NE(::access(strTarget.c_str(), F_OK), 0);
    m_App.Destroy();
}

// Two failures one after the other on the same object, which also shows that a failed Create
// leaves it fit for another try. The second has a valid instance handle, so it gets as far as the
// workspace; as that is refused, none may be destroyed.
TEST_F(ApplicationStartup, WithoutAnInstanceHandleOrAWorkspaceTheStartUpFails)
{
    m_Sandbox.WriteDefaults();
    EXPECT_EQ(m_App.Create(nullptr, bCString("Config"), bCString("")), 5);
    EXPECT_EQ(m_App.GetLastCreateResult(), 5);
    m_App.m_enuWorkspace = bEResult_False;
    EXPECT_EQ(Start(), 5);
    EXPECT_EQ(m_App.m_iWorkspaceDestroyed, 0);
    EXPECT_FALSE(eCApplication::IsInitialised());
}

TEST_F(ApplicationStartup, WeakGraphicsHardwareStopsTheStartUpWithAMessage)
{
    m_Sandbox.WriteDefaults();
    // Replaces the shader version the application works with; it must be set before Start, which
    // does the hardware check.
    m_App.m_u32PixelShaderVersion = 0xFFFF0200;
    EXPECT_EQ(Start(), 5);
    EXPECT_EQ(m_App.GetLastCreateResult(), 5);
    // ASSERT guards the index 0 below. The application object collects its message boxes in a
    // list, so the test can read them without anyone closing a dialog.
    ASSERT_EQ(m_App.m_arrMessageBoxes.size(), 1u);
    // rfind with start position 0 can match only at the very beginning, so this is a test for the
    // prefix "Kalder: ".
    EXPECT_EQ(m_App.m_arrMessageBoxes[0].rfind("Kalder: ", 0), 0u);
    EXPECT_NE(m_App.m_arrMessageBoxes[0].find("HUD2_InsufficientGraphicsHardware"), std::string::npos);
    EXPECT_FALSE(eCApplication::IsInitialised());
    EXPECT_EQ(m_App.GetWindowHandle(), nullptr);
}

// The same path as for weak hardware: one message with the game's name in front, the key of the
// text inside it, and no running application afterwards.
TEST_F(ApplicationStartup, AParentalRefusalStopsTheStartUpWithAMessage)
{
    m_Sandbox.WriteDefaults();
    m_App.m_bParentalAllowed = TSFalse;
    EXPECT_EQ(Start(), 5);
    ASSERT_EQ(m_App.m_arrMessageBoxes.size(), 1u);
    EXPECT_EQ(m_App.m_arrMessageBoxes[0].rfind("Kalder: ", 0), 0u);
    EXPECT_NE(m_App.m_arrMessageBoxes[0].find("HUD2_ParentalControlsDenied"), std::string::npos);
    EXPECT_FALSE(eCApplication::IsInitialised());
}

// One command line with the client size and mode it must lead to.
struct SCommandLineCase
{
    char const * m_pcLine;
    TSI32        m_iWidth;
    TSI32        m_iHeight;
    TSBool       m_bFullScreen;
};

// Joins the start-up fixture with gtest's parameter interface, so a TEST_P body can use Start and
// the sandbox as well as GetParam.
class ApplicationCommandLine : public ApplicationStartup, public ::testing::WithParamInterface<SCommandLineCase>
{
};

// "res" sets the size only when both sides are positive numbers.
TEST_P(ApplicationCommandLine, ResolutionAndFullScreenOptions)
{
    m_Sandbox.WriteDefaults();
    m_App.m_bHeadless = TSTrue; // the sizes asked for, whatever a display offers
    ASSERT_EQ(Start(GetParam().m_pcLine), bEResult_Ok);
    // The size is checked twice, as taken into the window description and as the window really has
    // it, so a value lost between the two steps would show.
    EXPECT_EQ(m_App.GetSetupWindowDesc().m_iWidth, GetParam().m_iWidth);
    EXPECT_EQ(m_App.GetSetupWindowDesc().m_iHeight, GetParam().m_iHeight);
    EXPECT_EQ(m_App.GetClientWidth(), GetParam().m_iWidth);
    EXPECT_EQ(m_App.GetClientHeight(), GetParam().m_iHeight);
    EXPECT_EQ(m_App.GetSetupWindowDesc().m_bFullScreen, GetParam().m_bFullScreen);
    EXPECT_EQ(m_App.GetWindowMode(),
              GetParam().m_bFullScreen ? eCWindow::eEWindowMode_FullScreen : eCWindow::eEWindowMode_Fixed);
}

std::string CommandLineCaseName(::testing::TestParamInfo<SCommandLineCase> const & a_Info)
{
    // Named by index because gtest allows only letters, digits and underscores in test names,
    // while the command lines contain "-", "=" and blanks.
    return "Case" + std::to_string(a_Info.index);
}

// The separator may be "x" or "X". A missing side, a negative number or text after the second
// number rejects the whole option: "800x600x" leaves the configured 1024 x 768 and does not fall
// back to 800 x 600. The order of options does not matter for the full-screen case.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationCommandLine,
                         ::testing::Values(SCommandLineCase{"", 1024, 768, TSFalse},
                                           SCommandLineCase{"-res=800x600", 800, 600, TSFalse},
                                           SCommandLineCase{"-res=1280X720", 1280, 720, TSFalse},
                                           SCommandLineCase{"-res=800", 1024, 768, TSFalse},
                                           SCommandLineCase{"-res=abc", 1024, 768, TSFalse},
                                           SCommandLineCase{"-res=800x", 1024, 768, TSFalse},
                                           SCommandLineCase{"-res=x600", 1024, 768, TSFalse},
                                           SCommandLineCase{"-res=-1x-1", 1024, 768, TSFalse},
                                           SCommandLineCase{"-res=800x600x", 1024, 768, TSFalse},
                                           SCommandLineCase{"-fullscreen -res=640x480", 640, 480, TSTrue}),
                         CommandLineCaseName);

// A configured word, a command line, and the numeric level that must come out of both.
struct SLogLevelCase
{
    char const * m_pcConfigLevel;
    char const * m_pcLine;
    TSI32        m_iLevel;
};

class ApplicationLogLevel : public ApplicationStartup, public ::testing::WithParamInterface<SLogLevelCase>
{
};

// The configured level, compared without regard to case, then "dbglvl",
// which leaves it for a word it does not know.
TEST_P(ApplicationLogLevel, TheConfiguredLevelAndTheCommandLineOverride)
{
    m_Sandbox.WriteDefaults(std::string("<Debug LogFilterLevel=\"") + GetParam().m_pcConfigLevel + "\"/>");
    ASSERT_EQ(Start(GetParam().m_pcLine), bEResult_Ok);
    EXPECT_EQ(m_App.GetLogFilterLevel(), GetParam().m_iLevel);
}

std::string LogLevelCaseName(::testing::TestParamInfo<SLogLevelCase> const & a_Info)
{
    return "Case" + std::to_string(a_Info.index);
}

// The words map to low 0, normal 1, high 3 and ignore 4. An unknown word in the configuration
// gives 1, but an unknown one after "-dbglvl=" changes nothing: "high" with "foo" stays at 3.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationLogLevel,
                         ::testing::Values(SLogLevelCase{"low", "", 0}, SLogLevelCase{"HIGH", "", 3},
                                           SLogLevelCase{"ignore", "", 4}, SLogLevelCase{"whatever", "", 1},
                                           SLogLevelCase{"low", "-dbglvl=normal", 1},
                                           SLogLevelCase{"low", "-dbglvl=high", 3},
                                           SLogLevelCase{"high", "-dbglvl=foo", 3},
                                           SLogLevelCase{"normal", "-dbglvl=ignore", 4}),
                         LogLevelCaseName);

TEST_F(ApplicationStartup, NoAudioAndRenderDebugGoIntoTheOverrideLayer)
{
    m_Sandbox.WriteDefaults();
    // "-noaudio" has no value of its own and is stored as "true"; "-renderdebug" is stored because
    // its value is true.
    ASSERT_EQ(Start("-noaudio -renderdebug=true"), bEResult_Ok);
    EXPECT_EQ(Setting("override:/Engine/Audio/DisableAudio"), "true");
    EXPECT_EQ(Setting("override:/Engine/Render/RenderDebug"), "true");
    // The audio module started without a device.
    eCAudioModule * pAudio = eCAudioModule::GetInstance();
    ASSERT_NE(pAudio, nullptr);
    EXPECT_EQ(pAudio->GetSystem(), nullptr);
}

TEST_F(ApplicationStartup, WithoutOptionsTheOverrideLayerStaysEmpty)
{
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(Start("-renderdebug=false"), bEResult_Ok);
    EXPECT_EQ(Setting("override:/Engine/Audio/DisableAudio"), "<none>");
    EXPECT_EQ(Setting("override:/Engine/Render/RenderDebug"), "<none>");
    // Audio runs, on the null output.
    eCAudioModule * pAudio = eCAudioModule::GetInstance();
    ASSERT_NE(pAudio, nullptr);
    ASSERT_NE(pAudio->GetSystem(), nullptr);
    EXPECT_NE(pAudio->GetChannelGroup(eEAudioChannelGroup_Music), nullptr);
}

TEST(ApplicationWindow, TheNearestAspectNamesTheGuiSettingsAndAnEmptySizeNone)
{
    struct SCase
    {
        TSI32        m_iWidth;
        TSI32        m_iHeight;
        char const * m_pcNode;
    };
    // The ratio width / height is matched to the closest known one: 1280 / 1024 is 1.25, which is
    // 5:4 exactly, while 800 / 800 is 1.0 and lies nearest to 10:9, about 1.11. Ratios beyond the
    // widest, such as 3000 / 100 = 30, end at 16:9.
    SCase const arrCases[] = {{1280, 720, "Aspect16x9"}, {1920, 1080, "Aspect16x9"}, {1280, 1024, "Aspect5x4"},
                              {1024, 768, "Aspect4x3"},  {1000, 900, "Aspect10x9"},  {800, 800, "Aspect10x9"},
                              {3000, 100, "Aspect16x9"}};
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(eCApplication::GetAspectNode(Case.m_iWidth, Case.m_iHeight), Case.m_pcNode)
            << Case.m_iWidth << "x" << Case.m_iHeight;
    // A side of zero has no ratio, so the answer is a null pointer that callers must check before
    // using it as text.
    EXPECT_EQ(eCApplication::GetAspectNode(0, 0), nullptr);
    EXPECT_EQ(eCApplication::GetAspectNode(640, 0), nullptr);
}

TEST_F(ApplicationStartup, SizeMessagesReadTheAspectSettingsAndAMinimisedWindowKeepsTheLastOnes)
{
    // "VirtalWidth" and "VirtalHeight" are the spellings the settings are read by. Changing them
    // here would bring back the default 1024 x 768 instead of the expected 1280 x 1024.
    m_Sandbox.WriteDefaults("<GUI><Aspect5x4 VirtalWidth=\"1280\" VirtalHeight=\"1024\" EnableDrawScale=\"true\"/>"
                            "</GUI>");
    ASSERT_EQ(Start(), bEResult_Ok);
    // The second argument packs the size as a Windows size message does, height in the upper 16
    // bits and width in the lower: 1024 * 65536 + 1280.
    m_App.OnSize(0, (1024 << 16) | 1280);
    EXPECT_EQ(std::string(m_App.GetGuiScale().m_strNode.GetText()), "/Engine/GUI/Aspect5x4");
    EXPECT_EQ(m_App.GetGuiScale().m_iVirtualWidth, 1280);
    EXPECT_EQ(m_App.GetGuiScale().m_iVirtualHeight, 1024);
    EXPECT_TRUE(m_App.GetGuiScale().m_bDrawScale);
    // A minimised window reports 0 x 0, which has no aspect. The scale must keep its old values,
    // or the GUI would be laid out for an empty area.
    m_App.OnSize(0, 0);
    EXPECT_EQ(m_App.GetGuiScale().m_iWidth, 1280);
    EXPECT_EQ(m_App.GetGuiScale().m_iHeight, 1024);
    // An aspect without settings takes the defaults.
    m_App.OnSize(0, (720 << 16) | 1280);
    // 1280 x 720 is 16:9, for which nothing is configured. The virtual size goes back to 1024 x
    // 768 and drawing scale to off, so nothing of the 5:4 settings is carried over.
    EXPECT_EQ(m_App.GetGuiScale().m_iVirtualWidth, 1024);
    EXPECT_EQ(m_App.GetGuiScale().m_iVirtualHeight, 768);
    EXPECT_FALSE(m_App.GetGuiScale().m_bDrawScale);
}

TEST_F(ApplicationStartup, TheCursorIsConfinedOnlyWhenCaptureIsConfigured)
{
    // The text closes the Engine element that WriteDefaults opened and begins a second one, which
    // WriteDefaults then closes. The Window element with the capture setting thus gets an Engine
    // parent of its own.
    m_Sandbox.WriteDefaults("</Engine><Engine><Window CaptureCursor=\"true\"/>");
    ASSERT_EQ(Start(), bEResult_Ok);
    EXPECT_TRUE(m_App.GetSetupWindowDesc().m_bCaptureCursor);
    EXPECT_TRUE(winsys::IsCursorClipped());
    m_App.Destroy();
    // Called when the window is already gone: even with capture configured, the cursor must not be
    // confined again.
    m_App.ConfineCursor();
    EXPECT_FALSE(winsys::IsCursorClipped());
}

TEST_F(ApplicationStartup, FocusLossLowersThePriorityAndFocusRestoresIt)
{
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(Start(), bEResult_Ok);
    // Taken from the running thread instead of being written as a number, since the priority the
    // process starts with is up to its surroundings.
    TSI32 const iBefore = eCApplication::GetThreadPriority();
    m_App.OnSetFocus(0, 0); // nothing saved yet: unchanged
    EXPECT_EQ(eCApplication::GetThreadPriority(), iBefore);
    // Losing the focus remembers the present priority and lowers it to -15; gaining it puts the
    // remembered one back.
    m_App.OnKillFocus(0, 0);
    EXPECT_EQ(eCApplication::GetThreadPriority(), -15);
    m_App.OnSetFocus(0, 0);
    EXPECT_EQ(eCApplication::GetThreadPriority(), iBefore);
}

namespace
{
    // Gives the local date in the form that snapshot names carry. Local time is needed because a
    // UTC date would differ from it for some hours of the day.
    std::string Today()
    {
        std::time_t const Now = std::time(nullptr);
        std::tm           Date{};
        localtime_r(&Now, &Date);
        char acText[48] = {};
        // tm_year counts from 1900 and tm_mon from 0, hence the additions. Three numbers of up to
        // 11 characters, two dashes and the end mark need 36 bytes, so 48 hold any values.
        std::snprintf(acText, sizeof(acText), "%04d-%02d-%02d", Date.tm_year + 1900, Date.tm_mon + 1, Date.tm_mday);
        return acText;
    }
} // namespace

TEST_F(ApplicationStartup, SnapshotNamesSkipExistingFilesAndWrapAtTheMaximum)
{
    m_Sandbox.WriteDefaults("<Debug><Snapshots Prefix=\"Shot\" MaxSnapshots=\"4\"/></Debug>");
    std::string const strDate = Today();
    // Occupies number 1 before the start. The "data/snapshots" folder on disk is what the
    // application sees as "#K4:/snapshots".
    m_Sandbox.Files().Write("data/snapshots/Shot_" + strDate + "_0001.bmp", "x");
    m_App.m_bHeadless = TSTrue;
    ASSERT_EQ(Start(), bEResult_Ok);
    std::vector<std::string> arrNames;
    for (int i = 0; i < 4; ++i)
    {
        m_App.Snapshot();
        EXPECT_TRUE(m_App.IsSnapshotPending());
        std::string const strName = m_App.GetLastSnapshotName().GetText();
        // Keeps the last 8 characters, four digits and ".bmp", so the list below does not depend
        // on the date.
        arrNames.push_back(strName.substr(strName.size() - 8));
    }
    // 1 exists and is skipped; after 3 the counter reaches the maximum and
    // starts at 0 again.
    EXPECT_EQ(arrNames, (std::vector<std::string>{"0000.bmp", "0002.bmp", "0003.bmp", "0000.bmp"}));
    EXPECT_EQ(std::string(m_App.GetLastSnapshotName().GetText()), "#K4:/snapshots/Shot_" + strDate + "_0000.bmp");
    // A given name gets the folder and the extension, but neither prefix, date nor number.
    m_App.SnapshotEx(bCString("named"));
    EXPECT_EQ(std::string(m_App.GetLastSnapshotName().GetText()), "#K4:/snapshots/named.bmp");
    // Without a graphics module nothing is saved and the mark stays.
    m_App.DoSnapshot();
    EXPECT_TRUE(m_App.IsSnapshotPending());
}

TEST_F(ApplicationStartup, SetResolutionChangesOnlyWhatDiffersAndMarksTheChange)
{
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(Start(), bEResult_Ok);
    // Without a graphics module no mode was chosen: the first set applies.
    ASSERT_TRUE(m_App.SetResolution(800, 600, eCWindow::eEWindowMode_Fixed));
    EXPECT_TRUE(m_App.IsResolutionChanged());
    EXPECT_EQ(m_App.GetClientWidth(), 800);
    EXPECT_EQ(m_App.GetClientHeight(), 600);
    EXPECT_EQ(Caption(m_App.GetWindowHandle()), "Kalder, V1.0.0 (Rev. 1) 800x600");

    // Reads back the mode now in force, so the next call can ask for exactly the same adapter,
    // size and refresh rate.
    eCStartupApplication::eSResolution const Before = m_App.GetResolutionDesc();
    EXPECT_EQ(Before.m_u32Width, 800u);
    EXPECT_TRUE(
        m_App.SetResolutionEx(Before.m_u32Adapter, 800, 600, Before.m_u32RefreshRate, eCWindow::eEWindowMode_Fixed));
    EXPECT_TRUE(m_App.IsResolutionChanged()); // kept as it was

    // Toggling turns the present mode round, while SetFullscreen names the wanted one. Together
    // they go to full screen and back to the fixed window.
    ASSERT_TRUE(m_App.ToggleFullscreen());
    EXPECT_EQ(m_App.GetWindowMode(), eCWindow::eEWindowMode_FullScreen);
    ASSERT_TRUE(m_App.SetFullscreen(TSFalse));
    EXPECT_EQ(m_App.GetWindowMode(), eCWindow::eEWindowMode_Fixed);
}

TEST_F(ApplicationStartup, DebugResolutionsCycleThroughTheEntriesThatParse)
{
    // An entry needs width, height and a mode word, which is compared without regard to case. B is
    // no resolution and D has no mode, so A, C and E remain.
    m_Sandbox.WriteDefaults("<Debug><Resolutions A=\"800x600xWindow\" B=\"nonsense\" C=\"1280x720xFullscreen\" "
                            "D=\"640x480\" E=\"1024x768xwindow\"/></Debug>");
    ASSERT_EQ(Start(), bEResult_Ok);
    struct SStep
    {
        TSU32                  m_u32Width;
        eCWindow::eEWindowMode m_enuMode;
    };
    // The first toggle takes the first usable entry, not the second. The fourth step repeats 800
    // to show that the cycle begins again after the last one.
    SStep const arrSteps[] = {{800, eCWindow::eEWindowMode_Fixed},
                              {1280, eCWindow::eEWindowMode_FullScreen},
                              {1024, eCWindow::eEWindowMode_Fixed},
                              {800, eCWindow::eEWindowMode_Fixed}};
    for (SStep const & Step : arrSteps)
    {
        m_App.ToggleDebugResolution();
        EXPECT_EQ(m_App.GetResolutionDesc().m_u32Width, Step.m_u32Width);
        EXPECT_EQ(m_App.GetWindowMode(), Step.m_enuMode);
    }
}

TEST_F(ApplicationStartup, WithoutDebugResolutionsNothingChanges)
{
    // No Resolutions element is written, so the toggle has no entry to choose from and must leave
    // both size and change mark alone.
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(Start(), bEResult_Ok);
    m_App.ToggleDebugResolution();
    EXPECT_FALSE(m_App.IsResolutionChanged());
    EXPECT_EQ(m_App.GetClientWidth(), 1024);
}

TEST_F(ApplicationStartup, TheUserResolutionGoesIntoTheOptionsLayer)
{
    m_Sandbox.WriteDefaults();
    m_App.m_bHeadless = TSTrue; // headless there is no display mode's refresh rate
    ASSERT_EQ(Start(), bEResult_Ok);
    // The options layer is made by the test before saving, because the values below are read from
    // that layer by name.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options));
    m_App.SetResolution(1280, 720, eCWindow::eEWindowMode_Fixed);
    m_App.SaveUserResolution();
    // The size is stored as window edges: with Left at 0, Right is the width itself.
    EXPECT_EQ(Setting("options:/Engine/Window/Right"), "1280");
    EXPECT_EQ(Setting("options:/Engine/Window/Bottom"), "720");
    EXPECT_EQ(Setting("options:/Engine/Window/Left"), "0");
    EXPECT_EQ(Setting("options:/Engine/Window/RefreshRate"), "0");
}

TEST(ApplicationVersion, TheProgramsVersionAndPathComeFromTheBuild)
{
    // The odd starting values make an output that the call leaves untouched stand out in the
    // comparison with the version string.
    TSU16 u16Major = 9, u16Minor = 9, u16Build = 9, u16Revision = 9;
    ASSERT_TRUE(eCApplication::GetFileVersion(u16Major, u16Minor, u16Build, u16Revision));
    EXPECT_EQ(std::string(eCApplication::GetApplicationVersionString().GetText()),
              std::to_string(u16Major) + "." + std::to_string(u16Minor) + "." + std::to_string(u16Build) + "." +
                  std::to_string(u16Revision));
    std::string const strPath = eCApplication::GetApplicationFileName().GetText();
    // Takes what follows the last slash. Without any slash rfind gives npos, and adding 1 wraps to
    // 0, so the whole text would be compared. The expected name is that of the test program, so
    // renaming it means changing this line.
    EXPECT_EQ(strPath.substr(strPath.rfind('/') + 1), "engine_tests");
}

TEST_F(ApplicationStartup, TheGuiModuleStartsWithItsDeviceAndTheCursorLibraryAndEndsClean)
{
    m_Sandbox.WriteDefaults();
    // The data folder in the volume, for the GUI's raw and compiled files.
    m_Sandbox.Files().Write("bin/mountlist.ini",
                            g_HeadlessMountList("..", {"data", "ini=data/ini", "snapshots=data/snapshots"}));
    m_Sandbox.Files().MakeFolder("data/raw/panelkit/cursors");
    m_Sandbox.Files().MakeFolder("data/compiled/library");
    m_Sandbox.Files().Write("data/raw/panelkit/cursors/IDC_ARROW.xcur",
                            "<Cursor ClassName=\"eCGuiCursor2\" CursorName=\"IDC_ARROW\" HotSpot=\"0; 0\" "
                            "IconSize=\"32; 32\" CursorSize=\"eEGuiCursorSize_Independent\" ImgImage=\"icon_red\">"
                            "</Cursor>");
    m_Sandbox.Files().MakeFolder("data/raw/panelkit/windows");
    // The document says Visible="True", yet the frame is expected hidden further down: the module
    // decides about that, not the file.
    m_Sandbox.Files().Write("data/raw/panelkit/windows/Debug_Frame.xwnd",
                            "<Window ClassName=\"eCGuiFrame2\" Size=\"400; 300\" Visible=\"True\">"
                            "<Window ClassName=\"eCGuiStatic2\" Text=\"Kalder debug frame\"></Window></Window>");
    m_App.m_bHeadless = TSTrue;
    ASSERT_EQ(Start(), bEResult_Ok);
    eCGuiModule2 * pModule = eCGuiModule2::GetInstance();
    ASSERT_NE(pModule, nullptr);
    EXPECT_TRUE(pModule->IsActive());
    // The developer frame is loaded hidden, with its static child.
    eCGuiWindow2 * pFrame = pModule->GetDebugFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetClassName(), bCString("eCGuiFrame2"));
    EXPECT_EQ(pFrame->GetName(), bCString("Debug_Frame"));
    EXPECT_FALSE(pFrame->GetVisible());
    EXPECT_EQ(pFrame->GetSize(), bCPoint(400, 300));
    eCGuiWindow2 * pStatic = nullptr;
    // Goes through the frame's children until one maps to an eCGuiWindow2. Children for which
    // FromHandle gives null are passed over.
    for (CFXWnd * pChild = pFrame->GetWnd()->GetFirstChild(); pChild && !pStatic; pChild = pChild->GetNextSibling())
        pStatic = eCGuiWindow2::FromHandle(pChild->GetSafeHandle());
    ASSERT_NE(pStatic, nullptr);
    EXPECT_EQ(pStatic->GetClassName(), bCString("eCGuiStatic2"));
    EXPECT_EQ(bCString(pStatic->GetText()), bCString("Kalder debug frame"));
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(pDevice->GetCursorCache().GetCursorCount(), 1);
    // The GUI module's standard arrow is that document.
    IRKGuiCursor2 * pArrow = pDevice->LoadCursorA(reinterpret_cast<char const *>(std::uintptr_t{32512}), nullptr);
    // LoadCursorA was given the number 32512 in place of a name pointer, the Win32 convention for
    // the standard cursor IDC_ARROW.
    ASSERT_NE(pArrow, nullptr);
    // The cache finds the cursor by a lower-case name although the document writes it in capitals.
    // The cast brings both sides to the interface type, so the same object is compared by the same
    // pointer.
    EXPECT_EQ(pArrow, static_cast<IRKGuiCursor2 *>(pDevice->GetCursorCache().FindCursor("idc_arrow")));
    // Gives back the reference from LoadCursorA while the device and its cache still exist.
    pArrow->Release();
    // Headless frames draw nothing and go on.
    pModule->Render();
    // Ends the module together with its device, frame and cursors, so the pointers taken above
    // must not be used after this call.
    m_App.Destroy();
    EXPECT_EQ(eCGuiModule2::GetInstance(), nullptr);
}
