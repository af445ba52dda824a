// The console's commands of the script library, run from the running
// program's console through the game's script admin.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_map_ps.h"
#include "game/music/ts_musicmodule2.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_session.h"
#include "game/session/ts_sessioncheats.h"
#include "game/world/ts_world.h"
#include "script_saga/ts_scriptworld.h"

namespace
{
    // Fixture for typing lines into the running program's console and reading back what it shows.
    // A test sets up entities or settings through the CScriptWorld helpers, sends a line with Run
    // or Tab, then compares the printed lines or the completed edit text, and usually the game
    // state behind them as well. Both helpers act on the one console of the application, so its
    // edit line and list carry over from call to call within a test.
    class ConsoleCommands : public CScriptWorld
    {
    protected:
        ConsoleCommands() : CScriptWorld({}) {}

        // The console belongs to the application of the test's game, so the fixture hands out a
        // reference and owns nothing.
        eCConsole2 & Console() { return m_Game.App().GetConsole2(); }

        // The lines the console printed after running the line.
        std::vector<std::string> Run(char const * a_pcLine)
        {
            eCConsoleEdit2 &     Edit = *Console().GetEdit();
            eCConsoleListCtrl2 & List = *Console().GetList();
            // Emptying the list first makes the returned lines those of this run alone. Without it
            // a test that expects index 0 to be the "done" or "failed" line would find the output
            // of an earlier command there.
            List.SetItemCount(0, 0);
            Edit.SetText(bCUnicodeString(bCString(a_pcLine)));
            // 13 is the virtual key code of Enter. The key is sent rather than posted, so the
            // command has run by the time the list is read below.
            Edit.SendMessageW(WM_KEYDOWN, 13, 0);
            std::vector<std::string> arrItems;
            for (TSI32 i = 0; i < List.GetItemCount(); ++i)
            {
                // The list hands out wide text. It is narrowed through bCString so that tests can
                // compare with plain literals; the copy into std::string outlives both
                // temporaries.
                bCUnicodeString strItem;
                List.GetItemText(i, strItem);
                arrItems.push_back(bCString(strItem).GetText());
            }
            return arrItems;
        }
        // The edit line after TAB on the line.
        std::string Tab(char const * a_pcLine)
        {
            eCConsoleEdit2 & Edit = *Console().GetEdit();
            // The list is emptied here as well, so that nothing an earlier command printed is left
            // while the completion runs. Only the edit line is returned, so whatever TAB prints
            // into the list goes unseen by the caller.
            Console().GetList()->SetItemCount(0, 0);
            Edit.SetText(bCUnicodeString(bCString(a_pcLine)));
            // 9 is the virtual key code of TAB. The completion replaces the edit's text in place,
            // which is why the result is read from the same control that was filled.
            Edit.SendMessageW(WM_KEYDOWN, 9, 0);
            return bCString(Edit.GetText()).GetText();
        }
        // The cheats belong to the session singleton and not to the fixture, so a test that
        // switches one on has to switch it off again before it ends.
        static gCSessionCheats & Cheats() { return gCSession::GetInstance()->GetCheats(); }
    };
} // namespace

TEST_F(ConsoleCommands, TheProgramsConsoleRunsTheLibrarysCommands)
{
    // The other tests of this fixture use the edit and the list without checking them; this one
    // states that the console was really set up.
    ASSERT_TRUE(Console().IsValid());
    std::vector<std::string> const arrHelp = Run("help");
    // The size is asserted and not just expected, because the checks below index up to 8 and would
    // read past the end of a shorter answer.
    ASSERT_EQ(arrHelp.size(), 10u);
    EXPECT_EQ(arrHelp[0], "'help' done.");
    EXPECT_EQ(arrHelp[1], "#######################################################");
    // The version is taken from the application at run time, so this line needs no change when the
    // version does.
    EXPECT_EQ(arrHelp[2],
              std::string(" GUI Console KALDER ") + eCApplication::GetApplicationVersionString().GetText() + ".");
    EXPECT_EQ(arrHelp[3], " use TAB for auto completion.");
    EXPECT_EQ(arrHelp[8], "#######################################################");

    // "help" as the last word asks about the parameter in its place instead of running the
    // command: after "time" that is the hour, after "time 5" the minutes, and after both there is
    // nothing left to explain.
    EXPECT_EQ(Run("time help"), (std::vector<std::string>{"please enter hour"}));
    // Asking for help leaves the command in the edit with the word "help" taken off, ready for the
    // parameter to be typed. This has to be read before the next Run, which overwrites the edit.
    EXPECT_EQ(bCString(Console().GetEdit()->GetText()), bCString("time "));
    EXPECT_EQ(Run("time 5 help"), (std::vector<std::string>{"please enter minutes"}));
    EXPECT_EQ(Run("time 5 6 help"), (std::vector<std::string>{"no help available for this parameter."}));

    // "list" names the library's commands.
    std::vector<std::string> const arrList = Run("list");
    // Just the presence of these names is checked, quotes included, so commands can be added or
    // reordered without touching this test.
    for (char const * pcName : {"'time'", "'help'", "'god'", "'set'", "'timescale'", "'invisible'"})
        EXPECT_NE(std::find(arrList.begin(), arrList.end(), pcName), arrList.end()) << pcName;
    // An unknown command gives this single line, without the quoted "failed." line that a known
    // command prints when it is refused.
    EXPECT_EQ(Run("nosuch"),
              (std::vector<std::string>{"Command can not be executed. No valid script function available."}));
}

TEST_F(ConsoleCommands, TimeAdvancesThePlayingTimeToTheNextSuchHour)
{
    struct SCase
    {
        char const * m_pcLine;
        double       m_dHours;
    };
    // At six o'clock; a minute counts a hundredth of an hour.
    for (SCase const & Case : {SCase{"time 13 30", 7.3}, SCase{"time 5", 23.0}, SCase{"time 6", 24.0}})
    {
        // Both clocks are set again for each case because the command moves them. From 6.0, "time
        // 13 30" goes to 13.30 and so adds 7.3 hours; "time 5" is already past and means the next
        // day, 24 - 6 + 5 = 23; "time 6" is the present hour and takes a full day of 24.
        Entity::InjectWorldTime(6.0f);
        // The playing time is set in seconds and read back in hours: 3600 gives the 1.0 that the
        // expectation below adds to each case.
        SetPlayingTime(3600.0);
        EXPECT_EQ(Run(Case.m_pcLine), (std::vector<std::string>{std::string("'") + Case.m_pcLine + "' done."}));
        EXPECT_NEAR(Entity::GetPlayingTime(), 1.0 + Case.m_dHours, 0.001) << Case.m_pcLine;
    }
    // A refused command prints its "failed." line first and the reason second. That is why many
    // checks in these tests look at index 1 alone.
    EXPECT_EQ(Run("time"),
              (std::vector<std::string>{"'time' failed.", "not enough or too much parameters given ( hh mm)."}));
    EXPECT_EQ(Run("time 1 2 3")[1], "not enough or too much parameters given ( hh mm).");
    // The hour completes upward and wraps at 24, the minutes at 60.
    EXPECT_EQ(Tab("time "), "time 1");
    EXPECT_EQ(Tab("time 23"), "time 0");
    // A negative hour completes to 1, the same answer as for an hour not typed yet, so counting up
    // does not pass through -3.
    EXPECT_EQ(Tab("time -4"), "time 1");
    // Only the parameter at the end of the line is completed: the minutes wrap from 59 to 0 and
    // the hour stays 5, with no carry into it.
    EXPECT_EQ(Tab("time 5 59"), "time 5 0");
}

TEST_F(ConsoleCommands, TimeScaleIsClampedAndCheatsSwitchOnAndOff)
{
    struct SScale
    {
        char const * m_pcLine;
        float        m_fScale;
    };
    // The scale is held between 0.1 and 5: 10 comes down to 5, 0 goes up to 0.1, and 2.5 passes
    // unchanged. Text that is no number ends at the lower bound just as 0 does, and is not
    // refused.
    for (SScale const & Case : {SScale{"timescale 10", 5.0f}, SScale{"timescale 0", 0.1f},
                                SScale{"timescale 2.5", 2.5f}, SScale{"timescale abc", 0.1f}})
    {
        Run(Case.m_pcLine);
        EXPECT_FLOAT_EQ(eCTimer::GetInstance().GetTimeScaling(), Case.m_fScale) << Case.m_pcLine;
    }
    EXPECT_EQ(Run("timescale"), (std::vector<std::string>{"'timescale' failed.", "no time scale given."}));
    // The timer is a singleton that other tests share, so normal speed is put back; otherwise they
    // would run at the 0.1 left by the last case.
    eCTimer::GetInstance().SetTimeScaling(1.0f);

    struct SCheat
    {
        char const * m_pcLine;
        bool         m_bGod;
        char const * m_pcMessage;
    };
    // The cases build on each other from this known start. The bare "god" follows an "off" and
    // ends enabled, while "god off on" follows an enabled state and ends disabled, so reordering
    // the table changes what those two show.
    Cheats().SetCheatGodEnabled(TSFalse);
    for (SCheat const & Case :
         {SCheat{"god yes", true, "god mode enabled"}, SCheat{"god off", false, "god mode disabled"},
          SCheat{"god", true, "god mode enabled"}, SCheat{"god off on", false, "god mode disabled"}})
    {
        std::vector<std::string> const arrLines = Run(Case.m_pcLine);
        ASSERT_EQ(arrLines.size(), 2u) << Case.m_pcLine;
        EXPECT_EQ(arrLines[1], Case.m_pcMessage) << Case.m_pcLine;
        EXPECT_EQ(Cheats().IsCheatGodEnabled() != TSFalse, Case.m_bGod) << Case.m_pcLine;
    }
    EXPECT_EQ(Run("invisible")[1], "invisible mode enabled");
    // TAB on a complete switch word moves to the other one, and on a word that is neither it falls
    // back to "on".
    EXPECT_EQ(Tab("god on"), "god off");
    EXPECT_EQ(Tab("god x"), "god on");
    // Both cheats were left enabled by the lines above and live in the session, so they are
    // switched off for whatever runs next.
    Cheats().SetCheatGodEnabled(TSFalse);
    Cheats().SetCheatInvisibleEnabled(TSFalse);
}

TEST_F(ConsoleCommands, SetShowsAValueAndWritesOnlyWithALayer)
{
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    // The options layer has to exist before a value can be put into it. The checks below depend on
    // the value being true, so that write is asserted.
    Config.CreateConfig(eECfgLayer_Options);
    ASSERT_TRUE(Config.SetValue(eECfgLayer_Options, bCString("/Game/AutoSave"), true));
    // With a path alone the command reads. No layer is needed for that, and the value is printed
    // after the "done." line.
    EXPECT_EQ(Run("set /Game/AutoSave"),
              (std::vector<std::string>{"'set /Game/AutoSave' done.", "/Game/AutoSave = true"}));
    // Writing is refused without a layer, since the path alone does not say where the value should
    // go. The message carries an example of the accepted form, layer name and colon before the
    // path.
    EXPECT_EQ(Run("set /Game/AutoSave false"),
              (std::vector<std::string>{"'set /Game/AutoSave false' failed.",
                                        "config path needs a layer ( example: options:/Game/AutoSave )."}));
    bool bValue = false;
    // The last argument is what the variable gets if the path holds no value. It is chosen
    // opposite to the expected result, here and at the second read below, so a missing value
    // cannot pass for a right one.
    Config.GetValue(bCString("/Game/AutoSave"), bValue, false);
    EXPECT_TRUE(bValue) << "nothing was written";
    EXPECT_EQ(Run("set options:/Game/AutoSave false"),
              (std::vector<std::string>{"'set options:/Game/AutoSave false' done."}));
    Config.GetValue(bCString("/Game/AutoSave"), bValue, true);
    EXPECT_FALSE(bValue);
    EXPECT_EQ(Run("set"), (std::vector<std::string>{"'set' failed.", "config path not valid."}));
}

TEST_F(ConsoleCommands, OptionCommandsWriteTheirLayersAndCompleteFromTheirLists)
{
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.CreateConfig(eECfgLayer_Options);
    // Two layers are needed: the AutoSave, Difficulty and quality settings are looked up under
    // "options:", while the profiler and draw call settings are looked up under "override:".
    Config.CreateConfig(eECfgLayer_Override);

    struct STab
    {
        char const * m_pcLine;
        char const * m_pcResult;
    };
    // A beginning completes to the entry it starts, as "st" to "Stereo". A whole entry moves on to
    // the next and wraps, as "hard" to "Easy", and text that matches nothing gives the first, as
    // "xyz" to "Mono". "ShaderQuality Medium" is different and stays as it is.
    for (STab const & Case :
         {STab{"SpeakerMode st", "SpeakerMode Stereo"}, STab{"SpeakerMode ProLogic", "SpeakerMode Raw"},
          STab{"SpeakerMode xyz", "SpeakerMode Mono"}, STab{"Difficulty hard", "Difficulty Easy"},
          STab{"ShaderQuality me", "ShaderQuality Medium"}, STab{"ShaderQuality Medium", "ShaderQuality Medium"},
          STab{"profile interval", "profile queuesize"}, STab{"profile log", "profile interval"},
          STab{"profile Interval", "profile interval"}, STab{"ignoreDrawCalls on", "ignoreDrawCalls off"}})
        EXPECT_EQ(Tab(Case.m_pcLine), Case.m_pcResult) << Case.m_pcLine;
    Tab("ShaderQuality Medium");
    EXPECT_EQ(Run("ShaderQuality Medium help"), (std::vector<std::string>{"no help available for this parameter."}));

    EXPECT_EQ(Run("Difficulty hard"), (std::vector<std::string>{"'Difficulty hard' done.", "Difficulty is now: hard"}));
    TSI32 iDifficulty = -1;
    Config.GetValue(bCString("options:/Game/Difficulty"), iDifficulty, -1);
    // The difficulty is stored as a number and not as the word typed; "hard" becomes 2. The
    // starting value and fallback of -1 would show up here if nothing had been written.
    EXPECT_EQ(iDifficulty, 2);
    // An unknown word is echoed in the message exactly as typed. Each of these commands has its
    // own wording for it, so the texts cannot be shared between them.
    EXPECT_EQ(Run("Difficulty insane")[1], "Unknown parameter: insane");
    EXPECT_EQ(Run("SpeakerMode Stereo")[1], "Speaker Mode is now: Stereo");
    EXPECT_EQ(Run("SpeakerMode nine")[1], "Invalid speaker mode: nine");
    EXPECT_EQ(Run("ShaderQuality ultra")[1], "Unknown shader quality ultra");

    // AutoSave: one parameter sets, none or two toggle.
    struct SAutoSave
    {
        char const * m_pcLine;
        bool         m_bOn;
    };
    // The toggling cases depend on this start and on the table's order: on, toggled off, toggled
    // on, set off, then toggled on by "on off". In that last case the two words are not read as a
    // setting; the state merely flips from off.
    Config.SetValue(eECfgLayer_Options, bCString("/Game/AutoSave"), true);
    for (SAutoSave const & Case : {SAutoSave{"AutoSave", false}, SAutoSave{"AutoSave", true},
                                   SAutoSave{"AutoSave off", false}, SAutoSave{"AutoSave on off", true}})
    {
        std::vector<std::string> const arrLines = Run(Case.m_pcLine);
        ASSERT_EQ(arrLines.size(), 2u);
        EXPECT_EQ(arrLines[1], std::string("AutoSave is now ") + (Case.m_bOn ? "ON" : "OFF")) << Case.m_pcLine;
        // Both the variable and the fallback hold the opposite of the expected state, so the check
        // passes only if the command really stored the value.
        bool bValue = !Case.m_bOn;
        Config.GetValue(bCString("options:/Game/AutoSave"), bValue, !Case.m_bOn);
        EXPECT_EQ(bValue, Case.m_bOn) << Case.m_pcLine;
    }

    EXPECT_EQ(Run("profile interval 100"), (std::vector<std::string>{"'profile interval 100' done."}));
    bCString strInterval;
    Config.GetValue(bCString("override:/Engine/Profiler/UpdateInterval"), strInterval, bCString());
    // The interval is read back as text, so this compares the characters "100" and not a number.
    EXPECT_STREQ(strInterval.GetText(), "100");
    // The sub-command is matched by case when it runs, so "Interval" fails, although TAB on the
    // same line offers "interval". This differs from "music", which takes "LOCK" as well.
    EXPECT_EQ(Run("profile Interval 100"),
              (std::vector<std::string>{"'profile Interval 100' failed.", "invalid or missing command / parameter."}));
    EXPECT_EQ(Run("profile interval")[1], "invalid or missing command / parameter.");

    EXPECT_EQ(Run("ignoreDrawCalls on")[1], "ignoreDrawCall is enabled");
    bool bIgnore = false;
    Config.GetValue(bCString("override:/Engine/Debug/IgnoreDrawCalls"), bIgnore, false);
    EXPECT_TRUE(bIgnore);
    // The flag sits in the shared configuration, so it is switched off again after the check.
    Run("ignoreDrawCalls off");

    EXPECT_EQ(Run("SetVegWindParams 1 2 3"),
              (std::vector<std::string>{"'SetVegWindParams 1 2 3' failed.", "invalid parameters"}));
    EXPECT_EQ(Run("FreeCamSpeed")[1], "no free cam speed given.");
    EXPECT_EQ(Run("FreeCamTurnSpeedFactor help"),
              (std::vector<std::string>{"please enter free cam turn speed factors (1. left/right 2. up/down)"}));
}

TEST_F(ConsoleCommands, GotoMovesThePlayerAndMusicTakesItsSubCommands)
{
    Entity const Hero = Player();
    // Takes out what setting up the player logged, so that the loop below looks only at lines
    // written by the command.
    ScriptLog::Take();
    EXPECT_EQ(Run("goto 100 200 300"), (std::vector<std::string>{"'goto 100 200 300' done."}));
    bool bMoved = false;
    // The log line is compared by its beginning only, as the rest of it holds further numbers
    // whose format does not matter here. The full position is checked on the entity afterwards.
    for (std::string const & strLine : ScriptLog::Take())
        bMoved = bMoved || strLine.rfind("SetPose:PC_Hero:100", 0) == 0;
    EXPECT_TRUE(bMoved);
    // The player stands there.
    EXPECT_EQ(Hero.GetPosition(), bCVector(100.0f, 200.0f, 300.0f));
    // Three numbers make a point and a single word names an entity. Two numbers are neither, and
    // the command fails without giving a reason.
    EXPECT_EQ(Run("goto 100 200"), (std::vector<std::string>{"'goto 100 200' failed."}));
    EXPECT_EQ(Run("goto Nobody")[1], "given target entity is not valid.");
    EXPECT_EQ(Run("goto")[1], "not enough parameters given ( please enter template ).");
    EXPECT_EQ(Run("goto 1 help"), (std::vector<std::string>{"please enter Y-coordinate."}));

    // "day" is completed to "daytime" as a sub-command, but after "daytime" it is already a whole
    // entry and so moves on to "night". The list to choose from depends on the place in the line.
    EXPECT_EQ(Tab("music day"), "music daytime");
    EXPECT_EQ(Tab("music stop"), "music location");
    EXPECT_EQ(Tab("music xyz"), "music location");
    EXPECT_EQ(Tab("music daytime day"), "music daytime night");
    EXPECT_EQ(Tab("music lock off"), "music lock on");
    EXPECT_EQ(Run("music lock help"), (std::vector<std::string>{">> lock (on | off)"}));
    // The next check needs the state without a music module, so its absence is asserted instead of
    // assumed.
    ASSERT_EQ(gCMusicModule2::GetInstance(), nullptr);
    EXPECT_EQ(Run("music daytime dusk"),
              (std::vector<std::string>{"'music daytime dusk' failed.", ">> Error: music system not initialized."}));
    // A music module of the test's own (it registers itself while it lives).
    auto pMusic = std::make_unique<gCMusicModule2>();
    ASSERT_EQ(gCMusicModule2::GetInstance(), pMusic.get());
    EXPECT_EQ(Run("music daytime dusk"),
              (std::vector<std::string>{"'music daytime dusk' failed.", ">> Unrecognized daytime: dusk"}));
    EXPECT_EQ(Run("music daytime")[1], ">> (syntax error)");
    // From here the module's own state is checked along with the message, since the answer is the
    // same ">> done." for locking and unlocking.
    EXPECT_EQ(Run("music lock on")[1], ">> done.");
    EXPECT_TRUE(pMusic->IsLocked());
    EXPECT_EQ(Run("music lock maybe")[1], ">> Unrecognized auto-update: maybe");
    EXPECT_EQ(Run("music LOCK off")[1], ">> done.");
    EXPECT_FALSE(pMusic->IsLocked());
    EXPECT_EQ(Run("music dance")[1], ">> (unrecognized command)");
    // Without a sub-command the line counts as done and prints nothing more, whereas an unknown
    // sub-command gets an error text.
    EXPECT_EQ(Run("music"), (std::vector<std::string>{"'music' done."}));
}

TEST_F(ConsoleCommands, StatisticsDebugModeWeatherAndQuestStatus)
{
    struct STab
    {
        char const * m_pcLine;
        char const * m_pcResult;
    };
    // A trailing space starts an empty parameter, which completes to the first entry, "All". "all"
    // equals that entry apart from case and so moves on to "AllMem", though it is also the
    // beginning of it. "SubSystems" is the last entry and wraps.
    for (STab const & Case :
         {STab{"DumpStatisics ", "DumpStatisics All"}, STab{"DumpStatisics all", "DumpStatisics AllMem"},
          STab{"DumpStatisics c", "DumpStatisics Cache"}, STab{"DumpStatisics SubSystems", "DumpStatisics All"},
          STab{"DebugMode on", "DebugMode off"}, STab{"Weather Auto", "Weather Auto"}})
        EXPECT_EQ(Tab(Case.m_pcLine), Case.m_pcResult) << Case.m_pcLine;
    EXPECT_EQ(Run("DumpStatisics filesystem"), (std::vector<std::string>{"'DumpStatisics filesystem' done."}));
    // An unknown type fails with the one line and no reason, while a missing type is explained, as
    // the next check shows.
    EXPECT_EQ(Run("DumpStatisics nothing"), (std::vector<std::string>{"'DumpStatisics nothing' failed."}));
    EXPECT_EQ(Run("DumpStatisics")[1], "not enough parameters given ( statistics type ).");

    EXPECT_EQ(Run("DebugMode on")[1], "debug mode enabled");
    EXPECT_EQ(Run("DebugMode off")[1], "debug mode disabled");
    EXPECT_EQ(Run("DebugMode")[1], "not enough parameters given ( on/off ).");

    EXPECT_EQ(Run("Weather Auto"),
              (std::vector<std::string>{"'Weather Auto' done.", "weather system reset to *PlayerPos* mode."}));
    EXPECT_EQ(Run("Weather 2 help"), (std::vector<std::string>{"no more parameters needed for this command."}));
    EXPECT_EQ(Run("Weather")[1], "not enough parameters. please enter a valid weather state.");

    EXPECT_EQ(Run("setqueststatus")[1], "quest name not valid.");
    // The quest does not exist and "dance" is no status, so this covers the general failure text
    // and does not tell which of the two was refused.
    EXPECT_EQ(Run("setqueststatus No_Such_Quest dance")[1], "failed to set quest status.");
    EXPECT_EQ(Run("setqueststatus q help"),
              (std::vector<std::string>{
                  "please enter quest status ('open', 'run', 'cancel', 'close', 'succeed' or 'fail')."}));
}

TEST_F(ConsoleCommands, DefeatKillSpawnAndBenchmark)
{
    EXPECT_EQ(Run("defeat Nobody"), (std::vector<std::string>{"'defeat Nobody' failed.", "target entity not valid."}));
    // The player is created only after the first check, which therefore also shows that an unknown
    // target is refused while no player exists.
    Player();
    Character("Wombat", gEAIMode_Routine, bCVector(300.0f, 0.0f, 0.0f));
    EXPECT_EQ(Run("defeat Wombat"), (std::vector<std::string>{"'defeat Wombat' done."}));
    // Help may take more than one line; both have to come in this order, and no "done." line
    // stands before them.
    EXPECT_EQ(Run("kill help"), (std::vector<std::string>{"please enter NPC name you want to kill.",
                                                          "no parameter will defeat current focus entity."}));
    EXPECT_EQ(Run("spawn"),
              (std::vector<std::string>{"'spawn' failed.", "not enough parameters given ( please enter template )."}));
    EXPECT_EQ(Run("spawn No_Such_Template")[1], "template not valid.");
    std::vector<std::string> const arrBench = Run("benchmark");
    ASSERT_EQ(arrBench.size(), 4u);
    EXPECT_EQ(arrBench[0], "'benchmark' done.");
    EXPECT_EQ(arrBench[1], "Benchmark results: ");
    // The measured figures differ from machine to machine and run to run, so only the fixed text
    // around them is compared: the arrow at the start and the units further on.
    EXPECT_EQ(arrBench[2].rfind("-> ", 0), 0u);
    EXPECT_NE(arrBench[2].find(" mio triangles/sec ("), std::string::npos);
    EXPECT_NE(arrBench[3].find(" fullscreens/sec)"), std::string::npos);
}

TEST_F(ConsoleCommands, TheToggleKeyShowsTheConsoleOnlyInTheTestMode)
{
    for (TSBool bTestMode : {TSFalse, TSTrue})
    {
        m_Game.App().SetAdvancedTestMode(bTestMode);
        // The message is built the way Windows sends it: the scan code 0x29 in bits 16 to 23 of
        // the last argument and a repeat count of 1 in the low word. The console reports the key
        // as handled in both modes, even when it stays hidden.
        EXPECT_TRUE(Console().OnHandleMessage(WM_KEYDOWN, 0xC0, static_cast<LPARAM>(0x29u << 16 | 1)));
        EXPECT_EQ(Console().IsVisible(), bTestMode);
        // Hidden again after each pass, so that visibility in the next one can come only from the
        // key.
        Console().Hide();
    }
}

TEST_F(ConsoleCommands, GiveAddsEveryItemKindTheTextBeginsAndCompletesItemNames)
{
    Entity Hero = Player();
    Add<gCInventory_PS>(Hero);
    MakeItemTemplate("It_Bread");
    MakeItemTemplate("It_Apple");
    MakeItemTemplate("it_cheese");
    // This name begins like the items but its template is made without the item part, so it shows
    // that "all" goes by what a template is and not by its name.
    MakeTemplate("It_NoItem");
    MakeTemplate("Wombat_Template");
    PSInventory const Inventory(Hero);
    // Looks the template up by name and counts it in the player's inventory. One PSInventory
    // serves the whole test, since it reads the live inventory and shows the amounts rising from
    // command to command.
    auto const Amount = [&](char const * a_pcName) { return Inventory.GetItemAmount(Template(bCString(a_pcName))); };

    EXPECT_EQ(Run("give all 2"), (std::vector<std::string>{"'give all 2' done.",
                                                           "3 items added to PC_Hero 's inventory ( each 2 times )."}));
    for (char const * pcName : {"It_Apple", "It_Bread", "it_cheese"})
        EXPECT_EQ(Amount(pcName), 2) << pcName;
    EXPECT_EQ(Amount("It_NoItem"), 0);
    // One named kind tops up what is there; a prefix gives each kind it begins.
    EXPECT_EQ(Run("give It_Apple")[1], "1 item added to PC_Hero 's inventory ( each 1 times ).");
    // The amounts add up over the test: 2 from "all" and 1 from this line, where the missing
    // amount counts as 1. Likewise It_Bread goes from 2 to 6 with the 4 given by the prefix
    // "It_B".
    EXPECT_EQ(Amount("It_Apple"), 3);
    EXPECT_EQ(Run("give It_B 4")[1], "1 item added to PC_Hero 's inventory ( each 4 times ).");
    EXPECT_EQ(Amount("It_Bread"), 6);
    // A prefix that begins no item is not treated as an error; the usual message reports 0 items.
    EXPECT_EQ(Run("give Nothing_ 1")[1], "0 items added to PC_Hero 's inventory ( each 1 times ).");

    EXPECT_EQ(Run("give"), (std::vector<std::string>{"'give' failed.", "not enough parameters given."}));
    EXPECT_EQ(Run("give all 1 Nobody")[1], "target entity could not be found.");
    // This character is left without an inventory on purpose. It also has to exist for the
    // completions below, which cycle the target between PC_Hero and Wombat.
    Character("Wombat", gEAIMode_Routine);
    EXPECT_EQ(Run("give all 1 Wombat")[1], "target entity has no inventory.");

    struct STab
    {
        char const * m_pcLine;
        char const * m_pcResult;
    };
    // Item templates in name order ignoring case, wrapping to the first;
    // amounts count up; the target cycles through the characters.
    for (STab const & Case : {STab{"give ", "give It_Apple"}, STab{"give It_Apple", "give It_Bread"},
                              STab{"give It_Bread", "give it_cheese"}, STab{"give it_cheese", "give It_Apple"},
                              STab{"give It_Zzz", "give It_Apple"}, STab{"give It_Apple ", "give It_Apple 1"},
                              STab{"give It_Apple 41", "give It_Apple 42"}, STab{"give a 1 ", "give a 1 PC_Hero"},
                              STab{"give a 1 PC_Hero", "give a 1 Wombat"}, STab{"give a 1 Wombat", "give a 1 PC_Hero"}})
        EXPECT_EQ(Tab(Case.m_pcLine), Case.m_pcResult) << Case.m_pcLine;
    EXPECT_EQ(Run("give help"), (std::vector<std::string>{"please enter template item. ( example: It_Apple )"}));
    // The word "help" counts as the parameter asked about.
    EXPECT_EQ(Run("give a help"), (std::vector<std::string>{"please enter item amount. ( example: 1 )"}));
    EXPECT_EQ(Run("give a 1 help"), (std::vector<std::string>{"please enter target entity. ( example: Wombat )"}));
}

TEST_F(ConsoleCommands, TheNameWalksAnswerTheNextNameIgnoringCase)
{
    MakeItemTemplate("It_Bread");
    MakeItemTemplate("It_Apple");
    MakeTemplate("It_Plain");
    MakeTemplate("Tree_Oak");
    struct SCase
    {
        char const * m_pcCurrent;
        char const * m_pcPrefix;
        int          m_iType;
        char const * m_pcNext;
    };
    // The walk answers the first name after the current one that has the prefix and, for type 39,
    // comes from an item template; 0 lets plain templates such as It_Plain through. The current
    // name need not exist, as "A" shows. At the end the current name itself comes back, empty if
    // it was empty: the walk does not wrap, unlike TAB on "give".
    for (SCase const & Case :
         {SCase{"", "It_", 39, "It_Apple"}, SCase{"It_Apple", "It_", 39, "It_Bread"},
          SCase{"It_Bread", "It_", 39, "It_Bread"}, SCase{"It_Apple", "it_", 0, "It_Bread"},
          SCase{"It_Bread", "", 0, "It_Plain"}, SCase{"it_plain", "", 0, "Tree_Oak"},
          SCase{"Tree_Oak", "", 0, "Tree_Oak"}, SCase{"", "Tree", 39, ""}, SCase{"A", "", 0, "It_Apple"}})
        EXPECT_STREQ(
            World::FindNextTemplate(bCString(Case.m_pcCurrent), bCString(Case.m_pcPrefix), Case.m_iType).GetText(),
            Case.m_pcNext)
            << Case.m_pcCurrent << " / " << Case.m_pcPrefix;
    // The world's sectors: its system sector and "Sector_A".
    EXPECT_STREQ(World::FindNextSector(bCString(""), bCString("")).GetText(), "Sector_A");
    EXPECT_STREQ(World::FindNextSector(bCString("Sector_A"), bCString("")).GetText(), "TestWorld_System");
    EXPECT_STREQ(World::FindNextSector(bCString("TestWorld_System"), bCString("")).GetText(), "TestWorld_System");
    EXPECT_STREQ(World::FindNextSector(bCString(""), bCString("testworld")).GetText(), "TestWorld_System");
    EXPECT_STREQ(World::FindNextSector(bCString(""), bCString("Dungeon")).GetText(), "");
}

// Names that share their first eight letters, differ in case only past
// them, or hold a letter above ASCII (ordered as an unsigned byte, after
// every ASCII letter) walk in the same order as with every comparison made
// on the names themselves.
TEST_F(ConsoleCommands, TheTemplateWalkOrdersLongNamesAndBytesAboveAscii)
{
    // The sorted order, ignoring case, is It_Apple, It_Apple_Pie, It_APPLE_pit, It_Apple_Plain,
    // It_Banana, It_cherry, It_\xe4pfel. "It_Apple" is exactly eight letters long, so the four
    // names that begin with it can be told apart only by what follows. The escape ends after e4
    // because "p" is no hexadecimal digit.
    for (char const * pcName : {"It_Apple_Pie", "It_Apple", "It_cherry", "It_Banana", "It_\xe4pfel", "It_APPLE_pit"})
        MakeItemTemplate(pcName);
    // A plain template sorted between items: walks with type 0 stop at it, walks with type 39 step
    // over it to It_Banana.
    MakeTemplate("It_Apple_Plain");
    struct SCase
    {
        char const * m_pcCurrent;
        char const * m_pcPrefix;
        int          m_iType;
        char const * m_pcNext;
    };
    // With the prefix "It_Apple_P" and type 39 the walk stays on It_Apple_pit, because the only
    // later name with that prefix is the plain template. The byte 0xe4 counts as 228 and sorts
    // after "z"; read as a signed char it would be negative and come before all the letters.
    for (SCase const & Case :
         {SCase{"", "It_", 39, "It_Apple"}, SCase{"It_Apple", "It_", 39, "It_Apple_Pie"},
          SCase{"it_apple_pie", "IT_", 39, "It_APPLE_pit"}, SCase{"It_Apple_pit", "it_", 0, "It_Apple_Plain"},
          SCase{"It_Apple_pit", "it_", 39, "It_Banana"}, SCase{"It_Apple_pit", "It_Apple_P", 39, "It_Apple_pit"},
          SCase{"It_Apple_P", "It_apple_p", 0, "It_Apple_Pie"}, SCase{"It_Banana", "", 0, "It_cherry"},
          SCase{"It_cherry", "", 39, "It_\xe4pfel"}, SCase{"It_\xe4pfel", "", 0, "It_\xe4pfel"},
          SCase{"", "It_Apple_Pie_", 0, ""}, SCase{"It_Apple_Pie", "It_Apple_Pie", 0, "It_Apple_Pie"}})
        EXPECT_STREQ(
            World::FindNextTemplate(bCString(Case.m_pcCurrent), bCString(Case.m_pcPrefix), Case.m_iType).GetText(),
            Case.m_pcNext)
            << Case.m_pcCurrent << " / " << Case.m_pcPrefix << " / " << Case.m_iType;
}

TEST_F(ConsoleCommands, TeachSetsEverySkillTheTagBeginsAndRefillsHitPoints)
{
    Entity Hero = Player();
    Add<gCSkills_PS>(Hero);
    PSSkills const Skills(Hero);
    EXPECT_EQ(Run("teach str 50"),
              (std::vector<std::string>{"'teach str 50' done.", "PC_Hero has learned 1 skill to level 50."}));
    EXPECT_EQ(Skills.GetBase(gESkill_Stat_STR), 50);
    // "MAXHP" and "MAXMP" refill the current points too.
    EXPECT_EQ(Run("teach MAX 500")[1], "PC_Hero has learned 2 skills to level 500.");
    // The message counts two skills, one for each tag that begins with "MAX", yet four values
    // change, as hit points and mana each have a pair of them.
    for (gESkill const enuSkill : {gESkill_Stat_HP, gESkill_Atrib_HP, gESkill_Stat_MP, gESkill_Atrib_MP})
        EXPECT_EQ(Skills.GetBase(enuSkill), 500) << enuSkill;
    EXPECT_EQ(Run("teach Magic 3")[1], "PC_Hero has learned 4 skills to level 3.");
    // "all" is a word of its own and reaches every skill the command knows. It also overwrites
    // what was taught before, so STR no longer holds its 50.
    EXPECT_EQ(Run("teach all 7")[1], "PC_Hero has learned 34 skills to level 7.");
    EXPECT_EQ(Skills.GetBase(gESkill_Stat_DEX), 7);
    EXPECT_EQ(Run("teach nothing 7")[1], "PC_Hero has learned 0 skills to level 7.");

    EXPECT_EQ(Run("teach")[1], "not enough parameters given.");
    EXPECT_EQ(Run("teach STR 1 Nobody")[1], "target entity could not be found.");
    // A character without the skills set, which is a different refusal from a target that cannot
    // be found.
    Character("Wombat", gEAIMode_Routine);
    EXPECT_EQ(Run("teach STR 1 Wombat")[1], "target entity has no valid skill PS.");
    EXPECT_EQ(Run("teach STR 1 2 help"), (std::vector<std::string>{"no help available for this parameter."}));
    EXPECT_EQ(Tab("teach "), "teach Acrobat");
    EXPECT_EQ(Tab("teach Trophy"), "teach XP");
    // The tags wrap from the last, "XP", to the first, "Acrobat", while a level simply counts up
    // from 9 to 10.
    EXPECT_EQ(Tab("teach XP"), "teach Acrobat");
    EXPECT_EQ(Tab("teach STR 9"), "teach STR 10");
}

TEST_F(ConsoleCommands, SectorSkeletonTutorialAndPropertyCommands)
{
    Entity Hero = Player();
    EXPECT_EQ(Run("sector")[1], "sector not valid.");
    // The bare command flips the state, so the checks that follow are only meaningful if the
    // sector starts out enabled.
    ASSERT_TRUE(World::GetSectorStatus(bCString("Sector_A")));
    EXPECT_EQ(Run("sector Sector_A"), (std::vector<std::string>{"'sector Sector_A' done."}));
    EXPECT_FALSE(World::GetSectorStatus(bCString("Sector_A")));
    Run("sector Sector_A");
    EXPECT_TRUE(World::GetSectorStatus(bCString("Sector_A")));
    // With a second word the state is set and not flipped. The order off, then on, makes each of
    // the two runs change something.
    Run("sector Sector_A off");
    EXPECT_FALSE(World::GetSectorStatus(bCString("Sector_A")));
    Run("sector Sector_A on");
    EXPECT_TRUE(World::GetSectorStatus(bCString("Sector_A")));
    // The status parameter toggles alone and leaves the name.
    EXPECT_EQ(Tab("sector Sector_A on"), "sector Sector_A off");
    EXPECT_EQ(Tab("sector "), "sector Sector_A");

    EXPECT_EQ(Run("ShowSkeleton")[1], "not enough parameters given ( entity   on/off ).");
    EXPECT_EQ(Run("ShowSkeleton Nobody")[1], "target entity not valid.");
    // The skeleton display is a flag of the animation set, so the player needs one before the
    // command can switch it. The pointer is kept to read the flag directly.
    auto * pAnimation = Add<eCAnimation_PS>(Hero);
    // Without "on" or "off" the display is enabled.
    EXPECT_EQ(Run("ShowSkeleton PC_Hero")[1], "debug mode for PC_Hero enabled");
    EXPECT_TRUE(pAnimation->GetShowSkeleton());
    EXPECT_EQ(Run("ShowSkeleton PC_Hero off")[1], "debug mode for PC_Hero disabled");
    EXPECT_FALSE(pAnimation->GetShowSkeleton());

    EXPECT_EQ(Run("TutorialSystem")[1], "not enough parameters given ( on/off ).");
    ScriptLog::Take();
    EXPECT_EQ(Run("TutorialSystem off")[1], "tutorial system is now disabled");
    // The whole log is compared, so the command has to make this one call and no other. The Take
    // before it removed the earlier lines.
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{"SetEnable:None:0"}));

    EXPECT_EQ(Run("edit Nobody")[1], "target entity not valid.");
    EXPECT_EQ(Run("PS_modify PC_Hero")[1], "not enough parameters given ( NPC PropertySet Attribute Value ).");
    EXPECT_EQ(Run("PS_modify Nobody a b c")[1], "target entity not valid.");
    Add<gCSkills_PS>(Hero);
    // Property sets and attributes complete from the entity; the value
    // completes to the current one.
    bCString const strSet = Hero.FindNextPropertySet(bCString());
    // An empty name asks for the first property set. If the player had none, the completion below
    // would be compared with an empty proposal and prove nothing.
    ASSERT_FALSE(strSet.IsEmpty());
    EXPECT_EQ(Tab("PS_modify PC_Hero "), std::string("PS_modify PC_Hero ") + strSet.GetText());
    // For an unknown entity there is nothing to complete from, and the line stays as typed.
    EXPECT_EQ(Tab("PS_modify Nobody x"), "PS_modify Nobody x");

    EXPECT_EQ(Run("CameraDump")[1], "enter a description for this dump.");
    EXPECT_EQ(Run("CameraDump shot one two"), (std::vector<std::string>{"'CameraDump shot one two' done."}));
    // The command only asks for the snapshot; it is still outstanding after the line has been
    // reported as done.
    EXPECT_TRUE(m_Game.App().IsSnapshotPending());
    EXPECT_EQ(Run("CameraDump help"), (std::vector<std::string>{"please enter a name for this dump."}));
}

TEST_F(ConsoleCommands, EndBossArmsThePlayerAndSetsTheTitansRoutines)
{
    Entity Hero = Player();
    Add<gCSkills_PS>(Hero);
    Add<gCInventory_PS>(Hero);
    // The command gives its equipment by these template names, so they have to exist beforehand.
    // The axe stands for all four in the check below.
    for (char const * pcItem :
         {"It_Armor_Titanlord", "It_Shield_Titanlord", "It_Axe_TitanHammer", "It_Helmet_Titanlord"})
        MakeItemTemplate(pcItem);
    Entity const Titan = Character("Titan", gEAIMode_Routine, bCVector(0.0f, 0.0f, 500.0f));
    ScriptLog::Take();
    EXPECT_EQ(Run("EndBoss 1"), (std::vector<std::string>{"'EndBoss 1' done."}));
    PSSkills const Skills(Hero);
    EXPECT_EQ(Skills.GetMaxHitPoints(), 500);
    EXPECT_EQ(Skills.GetBase(gESkill_Stat_STR), 50);
    EXPECT_EQ(Skills.GetBase(gESkill_Combat_Axe), 10);
    PSInventory const Inventory(Hero);
    EXPECT_EQ(Inventory.GetItemAmount(Template(bCString("It_Axe_TitanHammer"))), 1);
    // Variant 1 heals the titan; the player stands 1000 along its forward
    // axis.
    std::vector<std::string> const arrLog = ScriptLog::Take();
    bool                           bMoved = false;
    // The titan stands at x 0 and looks along z, so the place in front of it also has x 0. Only
    // that beginning of the log line is compared.
    for (std::string const & strLine : arrLog)
        bMoved = bMoved || strLine.rfind("MoveTo:PC_Hero:0", 0) == 0;
    EXPECT_TRUE(bMoved);
    // The routine tells the variants apart: "Rtn_Titan_02" with variant 1 and "Rtn_Titan_01"
    // without one. As the same titan is used for both runs, the second check also shows that the
    // routine is set anew.
    EXPECT_STREQ(Routine(Titan)->GetRoutine().GetScriptName().GetText(), "Rtn_Titan_02");

    // Without a variant the player is taken to the fight's start instead,
    // the titan's sector switched off.
    Make("Hlp_Story_BossFight_01", bCVector(10.0f, 0.0f, 20.0f));
    ScriptLog::Take();
    EXPECT_EQ(Run("EndBoss"), (std::vector<std::string>{"'EndBoss' done."}));
    std::vector<std::string> const arrStart = ScriptLog::Take();
    EXPECT_NE(std::find(arrStart.begin(), arrStart.end(), "Teleport:PC_Hero:Hlp_Story_BossFight_01"), arrStart.end());
    EXPECT_STREQ(Routine(Titan)->GetRoutine().GetScriptName().GetText(), "Rtn_Titan_01");
}

TEST_F(ConsoleCommands, DisplaySwitchesAndQualityPresets)
{
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.CreateConfig(eECfgLayer_Options);
    // The switch lives in the state of the script module, outside the fixture, so it is set before
    // the cases and put back after them.
    ScriptModuleState::Get().m_bFirstPersonCamera = false;
    struct SSwitch
    {
        char const * m_pcLine;
        char const * m_pcMessage;
    };
    // Starting from off, the bare command gives on and then off, and "yes" sets it on. "on off"
    // has two parameters and therefore flips, from on to off; had the first word been taken, the
    // message would say ON.
    for (SSwitch const & Case : {SSwitch{"FirstPersonCamera", "First person camera is now ON"},
                                 SSwitch{"FirstPersonCamera", "First person camera is now OFF"},
                                 SSwitch{"FirstPersonCamera yes", "First person camera is now ON"},
                                 SSwitch{"FirstPersonCamera on off", "First person camera is now OFF"},
                                 SSwitch{"FirstPersonCamera off", "First person camera is now OFF"}})
        EXPECT_EQ(Run(Case.m_pcLine)[1], Case.m_pcMessage) << Case.m_pcLine;
    EXPECT_FALSE(ScriptModuleState::Get().m_bFirstPersonCamera);
    Run("FirstPersonCamera on");
    EXPECT_TRUE(ScriptModuleState::Get().m_bFirstPersonCamera);
    ScriptModuleState::Get().m_bFirstPersonCamera = false;
    EXPECT_EQ(Run("IsoCamera on")[1], "Iso camera is now ON");
    EXPECT_EQ(Run("AmbientOcclusion off")[1], "Ambient Occlusion is now OFF");
    EXPECT_EQ(Run("SoftShadows help"), (std::vector<std::string>{"no help available for this parameter."}));

    struct STab
    {
        char const * m_pcLine;
        char const * m_pcResult;
    };
    // The entries do not follow rising quality: "High" is followed by "Low", and "ultra" by
    // "Medium".
    for (STab const & Case :
         {STab{"EffectQuality me", "EffectQuality Medium"}, STab{"EffectQuality High", "EffectQuality Low"},
          STab{"EffectQuality ultra", "EffectQuality Medium"}})
        EXPECT_EQ(Tab(Case.m_pcLine), Case.m_pcResult) << Case.m_pcLine;
    EXPECT_EQ(Run("EffectQuality Ultra"),
              (std::vector<std::string>{"'EffectQuality Ultra' done.", "Effect quality is now: Ultra"}));
    bCString strValue;
    Config.GetValue(bCString("options:/Engine/Effect/Quality"), strValue, bCString());
    // The quality is stored as its word, unlike the difficulty, which is stored as a number.
    EXPECT_STREQ(strValue.GetText(), "Ultra");
    EXPECT_EQ(Run("ShadowQuality High")[1], "Shadow quality is now High");
    Config.GetValue(bCString("options:/Engine/Render/Shadows/Quality"), strValue, bCString());
    EXPECT_STREQ(strValue.GetText(), "High");
    EXPECT_EQ(Run("VegetationQuality Low")[1], "Vegetation quality is now Low");
    EXPECT_EQ(Run("VegetationQuality"), (std::vector<std::string>{"'VegetationQuality' failed."}));
    // Key cycling walks the keys under the node.
    Config.SetValue(eECfgLayer_Options, bCString("/Engine/Vegetation/Density"), 1);
    std::string const strTab = Tab("VegetationQuality x");
    EXPECT_EQ(strTab.rfind("VegetationQuality ", 0), 0u);
    EXPECT_NE(strTab, "VegetationQuality x");
}

TEST_F(ConsoleCommands, PropertyModifyWritesAnAttributeAndMapEditCyclesTheMaps)
{
    Entity Hero = Player();
    // Known values to compare with: the flag starts opposite to what is written, and 1.0 differs
    // from the 2.5 and 7 of the refused lines, so a write that slipped through would show.
    Routine(Hero)->SetTaskTime(1.0f);
    Routine(Hero)->SetLockAIResult(false);
    EXPECT_EQ(Run("PS_modify PC_Hero gCScriptRoutine_PS LockAIResult true"),
              (std::vector<std::string>{"'PS_modify PC_Hero gCScriptRoutine_PS LockAIResult true' done."}));
    EXPECT_TRUE(Routine(Hero)->GetLockAIResult());
    // A read-only attribute, a wrong set or attribute write nothing.
    for (char const * pcLine :
         {"PS_modify PC_Hero gCScriptRoutine_PS TaskTime 2.5", "PS_modify PC_Hero gCScriptRoutine_PS NoSuch 7",
          "PS_modify PC_Hero gCNoSuch_PS TaskTime 7"})
        Run(pcLine);
    EXPECT_FLOAT_EQ(Routine(Hero)->GetTaskTime(), 1.0f);
    // The value completes to the attribute's current one.
    std::string const strValue =
        Hero.GetPropertySetAttribute(bCString("gCScriptRoutine_PS"), bCString("TaskTime")).GetText();
    ASSERT_FALSE(strValue.empty());
    // The typed "0" does not matter to the completion; it is replaced by the attribute's present
    // value, read in the same text form that the entity gives out.
    EXPECT_EQ(Tab("PS_modify PC_Hero gCScriptRoutine_PS TaskTime 0"),
              "PS_modify PC_Hero gCScriptRoutine_PS TaskTime " + strValue);
    // Attributes of the set complete in name order.
    std::string const strFirst =
        Hero.FindNextPropertySetAttribute(bCString("gCScriptRoutine_PS"), bCString()).GetText();
    ASSERT_FALSE(strFirst.empty());
    EXPECT_EQ(Tab("PS_modify PC_Hero gCScriptRoutine_PS "), "PS_modify PC_Hero gCScriptRoutine_PS " + strFirst);

    Add<gCInventory_PS>(Hero);
    // Filled in the order B, apple, A, so that the completions can show the order of the stacks:
    // sorting by name would put It_Map_A first.
    for (char const * pcName : {"It_Map_B", "It_Apple", "It_Map_A"})
    {
        eCTemplateEntity * pTemplate = MakeItemTemplate(pcName);
        if (std::string(pcName).rfind("It_Map", 0) == 0)
        {
            auto * pMap = static_cast<gCMap_PS *>(gCMap_PS::CreateObject());
            pTemplate->AddPropertySet(pMap);
            // Gives up the reference held since the set was created, once the template has taken
            // the set over. The pointer is not used after this.
            pMap->ReleaseReference();
        }
        // The map set is added to the template first, so that the item made from it here counts as
        // a map.
        PSInventory(Hero).AssureItems(Template(bCString(pcName)), 1, gEStackType_Normal);
    }
    struct STab
    {
        char const * m_pcLine;
        char const * m_pcResult;
    };
    // The maps in the order of their stacks, wrapping; the apple is passed
    // over.
    for (STab const & Case : {STab{"MapEdit insert", "MapEdit remove"}, STab{"MapEdit Remove", "MapEdit insert"},
                              STab{"MapEdit insert PC_Hero ", "MapEdit insert PC_Hero It_Map_B"},
                              STab{"MapEdit insert PC_Hero It_Map_B", "MapEdit insert PC_Hero It_Map_A"},
                              STab{"MapEdit insert PC_Hero It_Map_A", "MapEdit insert PC_Hero It_Map_B"},
                              STab{"MapEdit insert PC_Hero It_Apple", "MapEdit insert PC_Hero It_Map_A"}})
        EXPECT_EQ(Tab(Case.m_pcLine), Case.m_pcResult) << Case.m_pcLine;
    EXPECT_EQ(Run("MapEdit insert PC_Hero")[1], "not enough parameters given.");
    EXPECT_EQ(Run("MapEdit insert Nobody It_Map_A"),
              (std::vector<std::string>{"'MapEdit insert Nobody It_Map_A' failed."}));
}

// "goto" places the player: on a point (his facing kept as the point has
// none: the identity), and on an entity in its whole pose, turned as it is.
TEST_F(ConsoleCommands, GotoPlacesThePlayerWhereItsTargetStands)
{
    // The starting place differs from both targets, so each goto has to move the player for its
    // check to pass.
    Entity const      Hero  = Player(bCVector(5.0f, 0.0f, 5.0f));
    eCDynamicEntity * pStep = Make("Step");
    bCMatrix          matStep;
    matStep.SetToRotationAxisY(1.5707964f);
    matStep.AccessTranslation() = bCVector(-40.0f, 10.0f, 250.0f);
    pStep->SetWorldMatrix(matStep);
    // Reads the player's matrix afresh at each call. The return type is spelled out because a
    // lambda would otherwise deduce a value and copy the matrix.
    auto const Pose = [&Hero]() -> bCMatrix const &
    { return static_cast<eCGeometryEntity const *>(Hero.GetInstance())->GetWorldMatrix(); };
    struct SCase
    {
        char const * m_pcLine;
        bCVector     m_vecAt;
        bCVector     m_vecAhead;
    };
    // The entity faces along the axis the turn about the vertical brought
    // the forward one to.
    bCVector const vecTurned = matStep.GetZAxis();
    for (SCase const & Case : {SCase{"goto 100 200 300", bCVector(100.0f, 200.0f, 300.0f), bCVector(0.0f, 0.0f, 1.0f)},
                               SCase{"goto Step", bCVector(-40.0f, 10.0f, 250.0f), vecTurned}})
    {
        EXPECT_EQ(Run(Case.m_pcLine), (std::vector<std::string>{std::string("'") + Case.m_pcLine + "' done."}));
        // The length of the difference covers all three coordinates in one check. The facing is
        // compared the same way, with a tighter bound because axes have length 1.
        EXPECT_NEAR((Pose().GetTranslation() - Case.m_vecAt).GetMagnitude(), 0.0f, 0.01f) << Case.m_pcLine;
        EXPECT_NEAR((Pose().GetZAxis() - Case.m_vecAhead).GetMagnitude(), 0.0f, 0.001f) << Case.m_pcLine;
    }
    // A failed goto leaves him where he stands.
    EXPECT_EQ(Run("goto Nobody")[1], "given target entity is not valid.");
    // The expected place is that of "Step", the last successful goto, so the failed one must not
    // have moved the player.
    EXPECT_NEAR((Pose().GetTranslation() - bCVector(-40.0f, 10.0f, 250.0f)).GetMagnitude(), 0.0f, 0.01f);
}
