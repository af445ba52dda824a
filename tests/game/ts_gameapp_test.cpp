/*
 * Starts a headless game application inside a sandbox and checks what start-up, import, saving and
 * shutdown leave behind in the modules, the configuration layers and the files on disk. Most tests
 * follow one path: write configuration files or set fields of the test application, call Start(),
 * then compare the singletons, the sandbox files and configuration keys read back as text. The
 * inputs have to be in place before Start(), because start-up reads them. The singletons belong to
 * a running application, so pointers to them are fetched again after Stop() and a new Start(). The
 * later tests cover option objects, module look-up, the debug log hook, a bare camera admin and
 * the tutorial's saved hint position.
 */
#include <cstring>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "game/admin/ts_debuglog.h"
#include "game/admin/ts_findmodule.h"
#include "game/admin/ts_gameoptions.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/movement/ts_movementtypes.h"
#include "game/navigation/ts_dummycollectoradmin.h"
#include "game/session/ts_session.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/world/ts_database.h"
#include "game/world/ts_workspace.h"
#include "ts_gamecamera.h"
#include "ts_gametesting.h"

namespace
{
    bCString Value(char const * a_pcKey)
    {
        bCString strValue;
        eCConfigAdmin::GetInstance().GetValue(bCString(a_pcKey), strValue, bCString("<none>"));
        return strValue;
    }
} // namespace

// The two starts take different routes through the same code: the first finds no workspace file
// and makes one, the second finds that file and imports it. Both must end with a current database.
TEST(GameApp, StartsHeadlessImportsItsWorkspaceAndCountsItCreated)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    EXPECT_TRUE(Game.App().IsWorkspaceCreated());
    EXPECT_EQ(gCGameApp::GetInstance(), &Game.App());
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    ASSERT_NE(pWorkspace, nullptr);
    ASSERT_NE(pWorkspace->GetCurrentDatabase(), nullptr);
    EXPECT_STREQ(pWorkspace->GetName().GetText(), "Workspace");
    // No file before: the start-up made one, and a second start imports it.
    EXPECT_TRUE(Game.Files().Exists("data/common/workspace/Workspace.wdb"));
    // Stop() removes the workspace singleton but leaves the sandbox's files. pWorkspace is
    // therefore not used after this line, and the instance is asked for anew after the second
    // start.
    Game.Stop();
    EXPECT_EQ(gCWorkspace::GetInstance(), nullptr);
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_NE(gCWorkspace::GetInstance(), nullptr);
    EXPECT_NE(gCWorkspace::GetInstance()->GetCurrentDatabase(), nullptr);
}

// Uses the variable "Gate_Open" as a marker for whether an import reloaded the info system. An
// import that loads the library wipes the marker; one that fails before loading leaves it in
// place.
TEST(GameApp, TheGameStartsTheInfoModuleAndMakingTheWorkspaceDatabaseLoadsTheInfoSystem)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    ASSERT_NE(pWorkspace, nullptr);
    // The game starts the info module with its system.
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    gCInfoSystem * pSystem = pModule->GetSystem();
    ASSERT_NE(pSystem, nullptr);
    pSystem->SetGameVariable(bCString("Gate_Open"), 1);
    int iValue = 0;
    ASSERT_TRUE(pSystem->GetGameVariable(bCString("Gate_Open"), iValue));
    EXPECT_EQ(iValue, 1);
    // Loading the library starts the dialogue state afresh: the variable of
    // the game before goes.
    EXPECT_TRUE(pWorkspace->Import(bCString("Workspace")));
    EXPECT_FALSE(pSystem->GameVariableExists(bCString("Gate_Open")));
    EXPECT_FALSE(pSystem->GetGameVariable(bCString("Gate_Open"), iValue));
    // iValue still holds the 1 from the successful read above, so a failed look-up that wrote a
    // zero would show here.
    EXPECT_EQ(iValue, 1) << "a missing variable leaves the output alone";

    // A database that is not there makes no data and loads nothing.
    pSystem->SetGameVariable(bCString("Gate_Open"), 2);
    // The marker was set again just before, since the previous import cleared it. Its survival
    // shows that the name is checked before the dialogue state is reset.
    EXPECT_FALSE(pWorkspace->Import(bCString("NoSuchWorkspace")));
    EXPECT_TRUE(pSystem->GameVariableExists(bCString("Gate_Open")));

    // Without its system the library is not loaded, and importing goes on.
    pModule->Shutdown();
    // The module object outlives its system: Shutdown() drops the system and Initialize() below
    // makes one again on the same object. pSystem is not touched from here on.
    EXPECT_EQ(pModule->GetSystem(), nullptr);
    EXPECT_TRUE(pWorkspace->Import(bCString("Workspace")));
    ASSERT_EQ(pModule->Initialize(), bEResult_Ok);
    EXPECT_NE(pModule->GetSystem(), nullptr);
}

// The configured name decides both the name of the workspace and the name of its file. The last
// check makes sure that the default file is not made alongside.
TEST(GameApp, TheWorkspaceNameComesFromTheOptions)
{
    CGameSandbox Game;
    Game.WriteConfig("ConfigLocal.xml", "<local><Game><Workspace Name=\"Other\"/></Game></local>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    EXPECT_STREQ(gCWorkspace::GetInstance()->GetName().GetText(), "Other");
    EXPECT_TRUE(Game.Files().Exists("data/common/workspace/Other.wdb"));
    EXPECT_FALSE(Game.Files().Exists("data/common/workspace/Workspace.wdb"));
}

// A missing file and an unreadable one are treated differently. The missing one is created at
// start-up, but a file that exists and cannot be read must stop the start, with its bytes kept, or
// a damaged workspace would be replaced by an empty one.
TEST(GameApp, ACorruptWorkspaceFileFailsTheStartUpWithAReportAndIsNotWrittenOver)
{
    CGameSandbox Game;
    Game.Files().Write("data/common/workspace/Workspace.wdb", "TESSLFLE-not-a-database");
    // The capture has to exist before Start(), as the fault is reported during that call. The
    // collected text is printed if the expected file name is not in it.
    FaultCapture Capture;
    EXPECT_NE(Game.Start(), bEResult_Ok);
    EXPECT_FALSE(Game.App().IsInitialised());
    EXPECT_TRUE(Capture.Reported("Workspace.wdb")) << g_strReport;
    EXPECT_EQ(Game.Files().Read("data/common/workspace/Workspace.wdb"), "TESSLFLE-not-a-database");
}

// An empty string counts as a present key, so filling in missing keys does not help here. The
// folder names have to be replaced because they are empty, and the plain path must then give the
// new names although the local file still sets "".
TEST(GameApp, CreateFillsEmptyBackupAndScriptFolderNames)
{
    CGameSandbox Game;
    Game.WriteConfig("ConfigLocal.xml", "<local><Game><Workspace BackupFolder=\"\" ScriptFolder=\"\"/></Game></local>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    EXPECT_STREQ(Value("/Game/Workspace/BackupFolder").GetText(), "Backup");
    EXPECT_STREQ(Value("/Game/Workspace/ScriptFolder").GetText(), "Scripts");
}

// The counterpart of the test above: names that are not empty must pass through start-up
// unchanged.
TEST(GameApp, FolderNamesThatAreSetStay)
{
    CGameSandbox Game;
    Game.WriteConfig("ConfigLocal.xml",
                     "<local><Game><Workspace BackupFolder=\"Old\" ScriptFolder=\"Code\"/></Game></local>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    EXPECT_STREQ(Value("/Game/Workspace/BackupFolder").GetText(), "Old");
    EXPECT_STREQ(Value("/Game/Workspace/ScriptFolder").GetText(), "Code");
}

// --- configuration layers ------------------------------------------------------------------

TEST(GameApp, TheUserFileFillsTheOptionsLayerAndTheCommandLineStillWins)
{
    CGameSandbox Game;
    Game.WriteConfig("ConfigUser.xml",
                     "<options><Game ShowSubtitles=\"false\"/><Engine><Window Name=\"User\"/></Engine></options>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // The global default of this option is true, so false can only have come from the user file.
    // Reading the "options:" path next confirms which layer holds it.
    EXPECT_FALSE(gSGameOptions::GetInstance().m_ShowSubtitles.Get());
    EXPECT_STREQ(Value("options:/Game/ShowSubtitles").GetText(), "false");
    // The override layer is consulted before the options layer.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Override, bCString("/Game/ShowSubtitles"), true));
    // The same option answered false a moment ago. Get() follows a value set later, so no restart
    // is needed for a change to take effect.
    EXPECT_TRUE(gSGameOptions::GetInstance().m_ShowSubtitles.Get());
}

// IgnoreUserOptions works in both directions: the user file is not read into the options layer at
// start, and the layer is not written out on saving.
TEST(GameApp, IgnoredUserOptionsLeaveTheOptionsLayerEmptyAndAreNotWritten)
{
    CGameSandbox Game;
    Game.WriteConfig("ConfigDefault.xml",
                     "<global><Engine><Window Name=\"Kalder\"/></Engine><Game IgnoreUserOptions=\"true\"/></global>");
    Game.WriteConfig("ConfigUser.xml", "<options><Game ShowSubtitles=\"false\"/></options>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // The user file says false and the default is true, so true here means that the file was
    // passed over.
    EXPECT_TRUE(gSGameOptions::GetInstance().m_ShowSubtitles.Get());
    EXPECT_STREQ(Value("options:/Game/ShowSubtitles").GetText(), "<none>");
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/InvertMouseY"), true));
    // A skipped save still answers true. The return value therefore does not tell whether a file
    // was written, and the check for the file has to do that.
    EXPECT_TRUE(Game.App().SaveConfiguration());
    EXPECT_FALSE(Game.Files().Exists("data/appdata/ConfigUser.xml"));
}

TEST(GameApp, MissingKeysGetTheirDefaultsInTheGlobalLayer)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // Values are compared in the text form the configuration gives, "true" or "7". The "global:"
    // prefix matters: without it a value from another layer could hide a default that was never
    // written.
    std::vector<std::pair<char const *, char const *>> const arrCases = {
        {"global:/Game/Workspace/ScriptAutoLoading", "true"},
        {"global:/Game/Workspace/ScriptFolder", "Scripts"},
        {"global:/Game/RetroQuestMessageSystem", "false"},
        {"global:/Game/ShowFocusHighlights", "true"},
        {"global:/Game/ShowFocusNames", "true"},
        {"global:/Game/ShowSubtitles", "true"},
        {"global:/Game/InvertMouseY", "false"},
        {"global:/Game/UserPageMode", "7"},
        {"global:/Game/EnableAchievementGameLog", "true"},
        {"global:/Game/EnableTutorialSystem", "true"},
        {"global:/Game/AutoSave", "true"},
        {"global:/Game/IgnoreUserOptions", "false"},
    };
    for (auto const & Case : arrCases)
        EXPECT_STREQ(Value(Case.first).GetText(), Case.second) << Case.first;
}

TEST(GameApp, SaveConfigurationWritesTheOptionsLayerUnlessTheEditorRuns)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/InvertMouseY"), true));
    // In Edit mode the application reports the editor as running, which makes saving a successful
    // no-op. The same call in Game mode below writes the file, with nothing else changed in
    // between.
    Game.App().SetMode(gCTestGameApp::EMode::Edit);
    EXPECT_TRUE(Game.App().SaveConfiguration());
    EXPECT_FALSE(Game.Files().Exists("data/appdata/ConfigUser.xml"));
    Game.App().SetMode(gCTestGameApp::EMode::Game);
    EXPECT_TRUE(Game.App().SaveConfiguration());
    ASSERT_TRUE(Game.Files().Exists("data/appdata/ConfigUser.xml"));
    std::string const strText = Game.Files().Read("data/appdata/ConfigUser.xml");
    EXPECT_NE(strText.find("<options>"), std::string::npos) << strText;
    EXPECT_NE(strText.find("InvertMouseY=\"true\""), std::string::npos) << strText;
    // Only the user's layer: no default of the global layer.
    EXPECT_EQ(strText.find("UserPageMode"), std::string::npos) << strText;

    // The next start reads it back.
    Game.Stop();
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // The default of this option is false, so true cannot have come from the global layer.
    EXPECT_TRUE(gSGameOptions::GetInstance().m_InvertMouseY.Get());
}

// Saves once to get a good file, makes the next save fail, then clears the obstacle and saves
// again. The failure must cost nothing: the old content stays, and the changed option is still
// there to be written by the last save.
TEST(GameApp, AUserFileThatCannotBeWrittenLeavesTheOldOneAsItWas)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    Game.App().SetMode(gCTestGameApp::EMode::Game);
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/InvertMouseY"), true));
    ASSERT_TRUE(Game.App().SaveConfiguration());
    std::string const strOld = Game.Files().Read("data/appdata/ConfigUser.xml");
    ASSERT_NE(strOld.find("InvertMouseY=\"true\""), std::string::npos) << strOld;

    // The new file is written beside the old one and renamed over it: where
    // it cannot be written, the old file stays whole and a fault is reported.
    Game.Files().MakeFolder("data/appdata/ConfigUser.xml.new");
    // Sets the opposite value before the failing save, so that old and new content differ. With
    // the same value, an unchanged file would prove nothing.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/InvertMouseY"), false));
    {
        FaultCapture Capture;
        // The answer of this call is not checked; the report and the untouched old file are what
        // the test relies on.
        Game.App().SaveConfiguration();
        EXPECT_TRUE(Capture.Reported("the user options could not be written")) << g_strReport;
    }
    EXPECT_EQ(Game.Files().Read("data/appdata/ConfigUser.xml"), strOld);
    // The folder held the name of the temporary file and so blocked it from being created. Once it
    // is gone the save works, and the final check shows that the rename left no temporary file
    // behind.
    std::filesystem::remove(Game.Files().Path("data/appdata/ConfigUser.xml.new"));
    ASSERT_TRUE(Game.App().SaveConfiguration());
    EXPECT_NE(Game.Files().Read("data/appdata/ConfigUser.xml").find("InvertMouseY=\"false\""), std::string::npos);
    EXPECT_FALSE(Game.Files().Exists("data/appdata/ConfigUser.xml.new"));
}

// --- answers -------------------------------------------------------------------------------

TEST(GameApp, DataFoldersComeFromTheCurrentDatabase)
{
    CGameSandbox    Game;
    gCTestGameApp & App = Game.App();
    // A pointer to a member function lets the table name each getter, so that the same rows can be
    // run before and after the start. The call is made through (App.*pointer)().
    typedef bCString (gCGameApp::*FGetter)();
    std::vector<std::tuple<char const *, FGetter, char const *>> const arrCases = {
        {"material", &gCGameApp::GetMaterialPath, "#K4:/Data/common/materials/"},
        {"lightmap", &gCGameApp::GetLightmapPath, "#K4:/Data/raw/images/lightmaps/"},
        {"compiled mesh", &gCGameApp::GetCompiledMeshPath, "#K4:/Data/common/meshes/"},
        {"common physics", &gCGameApp::GetCommonPhysicPath, "#K4:/Data/common/physics/"},
        {"compiled physics", &gCGameApp::GetCompiledPhysicPath, "#K4:/Data/compiled/physics/"},
        {"raw animation", &gCGameApp::GetRawAnimationPath, "#K4:/Data/raw/animations/"},
        {"compiled animation", &gCGameApp::GetCompiledAnimationPath, "#K4:/Data/compiled/animations/"},
        {"compiled image", &gCGameApp::GetCompiledImagePath, "#K4:/Data/compiled/images/"},
        {"compiled sound", &gCGameApp::GetCompiledSoundPath, "#K4:/Data/compiled/sounds/"},
        {"raw sound", &gCGameApp::GetRawSoundPath, "#K4:/Data/raw/sounds/"},
    };
    // Without a workspace every answer is empty, but for the animation
    // folders: the animation module lists its motions at the engine's
    // start-up, before the workspace is made.
    for (auto const & Case : arrCases)
    {
        bCString const strAnswer  = (App.*std::get<1>(Case))();
        // The label decides the expected answer here, it is not just text for messages. A row
        // whose label contains "animation" must give its folder before the start, the others an
        // empty string, so renaming a label changes what is tested.
        bool const     bAnimation = std::strstr(std::get<0>(Case), "animation") != nullptr;
        EXPECT_STREQ(strAnswer.GetText(), bAnimation ? std::get<2>(Case) : "") << std::get<0>(Case);
    }
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    for (auto const & Case : arrCases)
        EXPECT_STREQ((App.*std::get<1>(Case))().GetText(), std::get<2>(Case)) << std::get<0>(Case);
    // The template path has no closing slash, unlike the folders in the table. Code that appends a
    // file name to it has to add the separator.
    EXPECT_STREQ(gCDatabase::GetTemplatePath().GetText(), "#K4:/Data/common/templates");
    EXPECT_STREQ(gCWorkspace::GetInstance()->GetCurrentDatabase()->GetImagePath().GetText(), "#K4:/Data/raw/images/");
}

TEST(GameApp, GameRunningAndEditorEntityAnswerFromTheSession)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // The session runs from the start, without a game yet: no game, no
    // editor entity.
    gCSession * pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    EXPECT_FALSE(Game.App().IsGameRunning());
    EXPECT_EQ(Game.App().GetEditorEntity(), nullptr);
    EXPECT_FALSE(Game.App().IsInOutputStage());
    // A game in the in-memory world: the application says so.
    {
        // The world is made before the session starts and lives in an inner scope. The session is
        // stopped before that scope ends, so no game is running when the world goes.
        CTestWorld World;
        ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
        EXPECT_TRUE(Game.App().IsGameRunning());
        pSession->Stop();
        EXPECT_FALSE(Game.App().IsGameRunning());
    }
    Game.Stop();
    EXPECT_EQ(gCSession::GetInstance(), nullptr);
}

// The running and editor flags are independent: EditorPlaying answers true to both, while Edit
// answers true to the editor alone. FromSession gives false for running because the session has no
// game at this point.
TEST(GameApp, TheTestApplicationAnswersTheModesItIsSetTo)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // The queries go through the base class, so the test covers the overridden answers that engine
    // code gets when it knows just the runtime state.
    eCRuntimeState &                                                Runtime  = Game.App();
    std::vector<std::tuple<gCTestGameApp::EMode, bool, bool>> const arrCases = {
        {gCTestGameApp::EMode::Game, true, false},
        {gCTestGameApp::EMode::Edit, false, true},
        {gCTestGameApp::EMode::EditorPlaying, true, true},
        {gCTestGameApp::EMode::FromSession, false, false},
    };
    for (auto const & Case : arrCases)
    {
        Game.App().SetMode(std::get<0>(Case));
        EXPECT_EQ(Runtime.IsGameRunning(), std::get<1>(Case));
        EXPECT_EQ(Runtime.IsEditorRunning(), std::get<2>(Case));
    }
}

// The collector refers to objects of the workspace, so it must let go of them when the workspace
// is destroyed. It is filled first, as otherwise an empty collector at the end would show nothing.
TEST(GameApp, TheDummyCollectorHearsThatTheWorkspaceGoes)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCDummyCollectorAdmin * const pCollector = gCDummyCollectorAdmin::GetInstance();
    ASSERT_NE(pCollector, nullptr) << "the program makes the navigation view at start-up";
    CTestWorld World;
    ASSERT_TRUE(World.IsActivated());
    pCollector->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    // Process() has to run after the property set is enabled; the root and the two collectors are
    // checked after this call.
    pCollector->Process();
    ASSERT_NE(pCollector->GetRoot(), nullptr);
    ASSERT_EQ(pCollector->GetCollectorCount(), 2);
    Game.App().DestroyWorkspace();
    EXPECT_EQ(pCollector->GetRoot(), nullptr);
    EXPECT_EQ(pCollector->GetCollectorCount(), 0);
    // DestroyWorkspace() takes away the database, not the workspace module: GetInstance() is still
    // valid here and its current database is null.
    EXPECT_EQ(gCWorkspace::GetInstance()->GetCurrentDatabase(), nullptr);
}

// --- benchmark and hardware check -----------------------------------------------------------

TEST(GameApp, AutoBenchmarkCallsOneScriptPerRateByTheLimits)
{
    CGameSandbox Game;
    // Three pixel limits and two triangle limits, set before Start(). A rate picks the first limit
    // that it is below; a rate equal to a limit belongs to the next step up.
    Game.WriteConfig("ConfigLocal.xml", "<local><Game><Benchmark Enabled=\"true\" LowestPixelsPerSec=\"100\" "
                                        "LowPixelsPerSec=\"200\" MediumPixelsPerSec=\"300\" LowTrianglesPerSec=\"10\" "
                                        "MediumTrianglesPerSec=\"20\"/></Game></local>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    struct SCase
    {
        TSU32       m_u32Pixels;
        TSU32       m_u32Triangles;
        std::string m_strExpected;
    };
    // With these limits 99 pixels is below 100 and gives Lowest, 100 gives Low, and 299 is still
    // below 300 and gives Medium. 300 is below none of them, so no pixel script runs. Triangles
    // work the same way with 10 and 20. The last row shows that the two rates are judged
    // separately: 300 pixels call nothing, while 5 triangles still give Low. Where both call a
    // script, the pixel result comes first.
    std::vector<SCase> const arrCases = {
        {0, 0, "OnBenchmarkResult_LowestPixelPerSec=0 OnBenchmarkResult_LowTrianglesPerSec=0 "},
        {99, 9, "OnBenchmarkResult_LowestPixelPerSec=99 OnBenchmarkResult_LowTrianglesPerSec=9 "},
        {100, 10, "OnBenchmarkResult_LowPixelPerSec=100 OnBenchmarkResult_MediumTrianglesPerSec=10 "},
        {299, 19, "OnBenchmarkResult_MediumPixelPerSec=299 OnBenchmarkResult_MediumTrianglesPerSec=19 "},
        {300, 20, ""},
        {300, 5, "OnBenchmarkResult_LowTrianglesPerSec=5 "},
    };
    for (SCase const & Case : arrCases)
    {
        // The calls are collected in a list on the application, so it is emptied for each case;
        // otherwise the calls of earlier rows would end up in this row's text.
        Game.App().m_arrScriptCalls.clear();
        Game.App().m_Benchmark.m_u32PixelsPerSecond    = Case.m_u32Pixels;
        Game.App().m_Benchmark.m_u32TrianglesPerSecond = Case.m_u32Triangles;
        Game.App().AutoBenchmark();
        std::string strCalls;
        for (auto const & Call : Game.App().m_arrScriptCalls)
            strCalls += Call.first + "=" + std::to_string(Call.second) + " ";
        EXPECT_EQ(strCalls, Case.m_strExpected) << Case.m_u32Pixels << " / " << Case.m_u32Triangles;
    }
}

// The configuration has no Benchmark entry here, so the check also covers the default: without
// Enabled set, no script may be called.
TEST(GameApp, AutoBenchmarkDoesNothingUnlessEnabled)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    Game.App().AutoBenchmark();
    EXPECT_TRUE(Game.App().m_arrScriptCalls.empty());
}

// Covers the check twice: once run by Start() because AutoDetect is set, then by direct calls
// around the limit between the two presets.
TEST(GameApp, HardwareCheckMergesThePresetOfTheVideoMemory)
{
    CGameSandbox Game;
    Game.WriteConfig(gCGameApp::ms_pcPresetLow, "<global><Engine><Quality Preset=\"Low\"/></Engine></global>");
    Game.WriteConfig(gCGameApp::ms_pcPresetNormal, "<global><Engine><Quality Preset=\"Normal\"/></Engine></global>");
    Game.WriteConfig("ConfigLocal.xml", "<local><Game><Hardware AutoDetect=\"true\"/></Game></local>");
    // Has to be set before Start(), which runs the check itself. 128 is below 256, so the Low
    // preset is already merged when the start returns.
    Game.App().m_u32VideoMemory = 128;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    EXPECT_STREQ(Value("/Engine/Quality/Preset").GetText(), "Low");
    // The merge keeps what the defaults hold.
    EXPECT_STREQ(Value("/Engine/Window/Name").GetText(), "Kalder");
    struct SCase
    {
        TSU32        m_u32Memory;
        char const * m_pcPreset;
    };
    // The limit is 256: 255 gives Low and 256 gives Normal. Zero is a special case that gives
    // Normal, although 1 gives Low. The order matters too, since a merged preset stays: the change
    // to Normal at 256 and back to Low at 1 shows that a later merge replaces the earlier value.
    for (SCase const & Case : {SCase{255, "Low"}, SCase{256, "Normal"}, SCase{0, "Normal"}, SCase{1, "Low"}})
    {
        Game.App().m_u32VideoMemory = Case.m_u32Memory;
        EXPECT_FALSE(Game.App().AutoDetectHardware().IsEmpty());
        EXPECT_STREQ(Value("/Engine/Quality/Preset").GetText(), Case.m_pcPreset) << Case.m_u32Memory;
    }
}

TEST(GameApp, HardwareCheckWithoutPresetFilesChangesNothing)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // 64 would choose the Low preset, but there is no preset file. The answer is then empty, where
    // a merged preset gives a non-empty one, and the key stays missing.
    Game.App().m_u32VideoMemory = 64;
    EXPECT_TRUE(Game.App().AutoDetectHardware().IsEmpty());
    EXPECT_STREQ(Value("/Engine/Quality/Preset").GetText(), "<none>");
}

// --- options and module look-up -------------------------------------------------------------

TEST(GameOptions, AStringOptionWritesItsDefaultOnlyWhenTheKeyIsMissing)
{
    CGameSandbox Game;
    Game.WriteConfig("ConfigLocal.xml", "<local><Game><Language SubtitleLanguage=\"English\"/></Game></local>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // Constructing the option does the work: it looks the key up and, where it is missing, stores
    // the default in the global layer. The subtitle option below finds "English" in the local file
    // and keeps it over its own default.
    gSStringOption const Voice("/Game/Credits/Voice", "German");
    EXPECT_STREQ(Voice.m_strValue.GetText(), "German");
    EXPECT_STREQ(Value("global:/Game/Credits/Voice").GetText(), "German");
    gSStringOption const Subtitles("/Game/Language/SubtitleLanguage", "German");
    EXPECT_STREQ(Subtitles.m_strValue.GetText(), "English");
    ASSERT_TRUE(
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/Credits/Voice"), bCString("Polish")));
    // m_strValue was filled when the option was made, while Get() answers with the present
    // configuration. The new value sits in the options layer, which is consulted before the global
    // layer holding "German".
    EXPECT_STREQ(Voice.Get().GetText(), "Polish");
}

TEST(GameOptions, EffectQualityDefaultsToHigh)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    EXPECT_STREQ(gSEffectOptions::GetInstance().m_Quality.Get().GetText(), "High");
    EXPECT_STREQ(Value("global:/Engine/Effect/Quality").GetText(), "High");
}

// The look-up remembers what it found, so this walks through a whole life cycle: nothing before
// the start, also not with a sandbox that has not been started, then the module, then null again
// after Stop(). Without forgetting, the second start could hand out a pointer to the workspace
// that is gone.
TEST(FindModule, IsNullBeforeStartFindsAfterAndForgetsAModuleThatWent)
{
    EXPECT_EQ(g_FindModule<gCWorkspace>(), nullptr);
    CGameSandbox Game;
    EXPECT_EQ(g_FindModule<gCWorkspace>(), nullptr);
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCWorkspace * pFirst = g_FindModule<gCWorkspace>();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, gCWorkspace::GetInstance());
    // An absent module: null.
    EXPECT_EQ(g_FindModule<gCTutorialAdmin>(), nullptr);
    Game.Stop();
    EXPECT_EQ(g_FindModule<gCWorkspace>(), nullptr);
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    EXPECT_EQ(g_FindModule<gCWorkspace>(), gCWorkspace::GetInstance());
    EXPECT_NE(g_FindModule<gCWorkspace>(), nullptr);
}

// A null answer must not be remembered. If it were, the two early questions would hide the camera
// admin that is made afterwards.
TEST(FindModule, ANullAnswerIsNotKeptSoAModuleMadeLaterIsFound)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // Asked before the module exists (a page opened early): null, twice.
    EXPECT_EQ(gCCameraAdmin::GetInstance(), nullptr);
    EXPECT_EQ(gCCameraAdmin::GetInstance(), nullptr);
    {
        CTestCameraAdmin Camera;
        EXPECT_EQ(gCCameraAdmin::GetInstance(), &Camera);
        EXPECT_EQ(gCCameraAdmin::GetInstance(), &Camera);
    }
    // The module left: the kept answer is dropped.
    EXPECT_EQ(gCCameraAdmin::GetInstance(), nullptr);
    // A second object, made after the first has gone, must be found by its own address and not
    // through the answer kept for the first.
    CTestCameraAdmin Again;
    EXPECT_EQ(gCCameraAdmin::GetInstance(), &Again);
}

TEST(DebugLog, DiscardsItsTextButHandsItFormattedToACaptureHook)
{
    // Without a hook the call does nothing (and must not fault on its format).
    g_DebugLogF(1, "nobody hears %d", 1);
    std::vector<std::pair<TSI32, std::string>> arrHeard;
    // The lambda captures nothing, so it converts to a plain function pointer. The list reaches it
    // through the context pointer, and the type in the cast must match the object passed as the
    // last argument.
    g_SetDebugLogCapture(
        [](TSI32 a_iLevel, char const * a_pcText, void * a_pContext)
        { static_cast<std::vector<std::pair<TSI32, std::string>> *>(a_pContext)->emplace_back(a_iLevel, a_pcText); },
        &arrHeard);
    g_DebugLogF(3, "entity %s at %.1f/%d", "Hero", 2.5, -7);
    g_DebugLogF(0, "%s", std::string(600, 'x').c_str()); // longer than any fixed buffer
    // A null format is accepted and still reaches the hook, with its level and an empty text. It
    // accounts for the third entry below.
    g_DebugLogF(2, nullptr);
    // The hook holds a pointer to the local list, so it is removed before the list goes out of
    // scope. The call after it must not be heard, which keeps the count at three.
    g_SetDebugLogCapture(nullptr, nullptr);
    g_DebugLogF(1, "after the hook went");
    ASSERT_EQ(arrHeard.size(), 3u);
    EXPECT_EQ(arrHeard[0], std::make_pair(TSI32(3), std::string("entity Hero at 2.5/-7")));
    EXPECT_EQ(arrHeard[1], std::make_pair(TSI32(0), std::string(600, 'x')));
    EXPECT_EQ(arrHeard[2], std::make_pair(TSI32(2), std::string()));
}

// Pins down the answers of the plain base class, made without a sandbox. Controls count as enabled
// and free-fly as off, so a character stays controllable when no camera type has a say. Note the
// pair for camera space: rotation answers true, move answers false.
TEST(CameraAdminWithoutType, AnswersAsWithoutACameraType)
{
    gCCameraAdmin Least;
    using FSwitch                                                         = TSBool (gCCameraAdmin::*)() const;
    std::vector<std::tuple<char const *, FSwitch, TSBool>> const arrCases = {
        {"axis x", &gCCameraAdmin::GetCameraControlEnabledAxisX, TSTrue},
        {"axis y", &gCCameraAdmin::GetCameraControlEnabledAxisY, TSTrue},
        {"axis z", &gCCameraAdmin::GetCameraControlEnabledAxisZ, TSTrue},
        {"move", &gCCameraAdmin::IsCharacterControlMoveEnabled, TSTrue},
        {"rotation", &gCCameraAdmin::IsCharacterControlRotationEnabled, TSTrue},
        {"move in camera space", &gCCameraAdmin::IsCharacterMoveInCameraSpaceEnabled, TSFalse},
        {"rotation in camera space", &gCCameraAdmin::IsCharacterRotationInCameraSpaceEnabled, TSTrue},
        {"free-fly", &gCCameraAdmin::IsFreeFlyCamEnabled, TSFalse},
        {"free-fly frozen", &gCCameraAdmin::IsFreeFlyCamFrozen, TSFalse},
    };
    for (auto const & Case : arrCases)
        EXPECT_EQ((Least.*std::get<1>(Case))(), std::get<2>(Case)) << std::get<0>(Case);
    // An action that is not handled gives -1, whatever its kind.
    for (TSU32 u32Kind : {gEActionKind_Pressed, gEActionKind_Released, gEActionKind_Held, gEActionKind_Axis})
        EXPECT_EQ(Least.OnAction(gSAction(gEActionKey_MoveForward, u32Kind, 0.5f)), -1);
    bCMatrix matCamera;
    EXPECT_FALSE(Least.GetCameraMatrix(matCamera));
    // Before the application is initialised no module is found.
    EXPECT_EQ(gCCameraAdmin::GetInstance(), nullptr);
}

// Reading and writing the hint position deal with the options layer alone. The test puts different
// numbers into the global and options layers, so that each result shows which one was used.
TEST(TutorialAdmin, TheDefaultHintPositionLivesInTheOptionsLayerOnly)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // WriteConfigUser() also saves the user file, and saving writes nothing while the editor runs,
    // so the mode is set to Game first.
    Game.App().SetMode(gCTestGameApp::EMode::Game);
    // Not a game option: no layer gets a default.
    EXPECT_STREQ(Value("global:/Game/Tutorial/DefaultHintDone").GetText(), "<none>");
    EXPECT_STREQ(Value("/Game/Tutorial/DefaultHintDone").GetText(), "<none>");

    gCTutorialAdmin Tutorial;
    EXPECT_EQ(Tutorial.GetDefaultHintIndex(), -1);
    EXPECT_FALSE(Tutorial.ReadConfigUser()) << "no key";
    EXPECT_EQ(Tutorial.GetDefaultHintIndex(), -1);
    // Another layer's value is not read.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Game/Tutorial/DefaultHintDone"),
                                                      bCString("9")));
    // The 9 in the global layer makes a plain look-up succeed, yet the read must answer false and
    // leave the index at -1.
    EXPECT_FALSE(Tutorial.ReadConfigUser());
    EXPECT_EQ(Tutorial.GetDefaultHintIndex(), -1);
    // Found; without default hints any position starts the cycle over.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/Tutorial/DefaultHintDone"),
                                                      bCString("5")));
    // Starting from 3 makes the effect visible: the read answers true because the key is found,
    // but with no default hints loaded neither the old 3 nor the stored 5 is kept, and the index
    // returns to -1.
    Tutorial.SetDefaultHintIndex(3);
    EXPECT_TRUE(Tutorial.ReadConfigUser());
    EXPECT_EQ(Tutorial.GetDefaultHintIndex(), -1);

    // Written as a string to the options layer, and the user file saved.
    Tutorial.SetDefaultHintIndex(-1);
    EXPECT_TRUE(Tutorial.WriteConfigUser());
    EXPECT_STREQ(Value("options:/Game/Tutorial/DefaultHintDone").GetText(), "-1");
    EXPECT_STREQ(Value("global:/Game/Tutorial/DefaultHintDone").GetText(), "9") << "the global layer is left alone";
    // The second write replaces the "-1" stored before. The new number must appear both in the
    // options layer and in the saved file.
    Tutorial.SetDefaultHintIndex(12);
    EXPECT_TRUE(Tutorial.WriteConfigUser());
    ASSERT_TRUE(Game.Files().Exists("data/appdata/ConfigUser.xml"));
    std::string const strText = Game.Files().Read("data/appdata/ConfigUser.xml");
    EXPECT_NE(strText.find("DefaultHintDone=\"12\""), std::string::npos) << strText;
    EXPECT_STREQ(Value("options:/Game/Tutorial/DefaultHintDone").GetText(), "12");
}
