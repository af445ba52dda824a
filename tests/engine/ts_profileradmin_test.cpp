/*
 * Checks how the profiler admin turns the profiler's section tree into coloured text lines, a log
 * file and nested statistics. The fixture resets bCProfileManager and the global configuration
 * layer around its tests, because both are reached statically and would carry state from one test
 * to the next. A test writes options into that layer, lets the admin take them over through
 * Initialize or ApplyConfiguration, then runs sleeping sections and advances frames until there
 * are entries to inspect. Exact timings are not compared; the checks rest on names, levels,
 * colours and clear differences in duration.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_profiler.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_profileradmin.h"
#include "engine/core/ts_statistic.h"
#include "support/ts_headlessmountlist.h"
#include "ts_filesandbox.h"

namespace
{
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its caller
    // carries on. The tests follow a change with Initialize or ApplyConfiguration so that the
    // admin picks it up.
    void Set(char const * a_pcKey, char const * a_pcValue)
    {
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString(a_pcKey), bCString(a_pcValue)));
    }

    // Sleeping gives a lower bound only; the scheduler may add to it, so the tests compare shares
    // that lie far apart instead of exact times.
    void Busy(int a_iMilliseconds)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(a_iMilliseconds));
    }

    // Names live as long as the program: sections are told apart by address.
    char const * const s_pcA   = "Alpha";
    char const * const s_pcA1  = "AlphaOne";
    char const * const s_pcA1x = "AlphaOneDeep";
    char const * const s_pcB   = "Beta";
    char const * const s_pcAbs = "Absolute";

    // One frame of the work the tests profile: Alpha (with AlphaOne and its
    // child inside it) takes most of it, Beta nearly nothing.
    void ProfiledFrame()
    {
        // At the least, Alpha lasts 2 + 1 + 1 = 4 ms, of which AlphaOne has 2 ms and AlphaOneDeep
        // 1 ms. With the 1 ms of Absolute the frame takes 5 ms or more.
        bCProfileManager::StartProfile(s_pcA);
        Busy(2);
        bCProfileManager::StartProfile(s_pcA1);
        Busy(1);
        bCProfileManager::StartProfile(s_pcA1x);
        Busy(1);
        // StopProfile takes no name, so the stops must mirror the starts: these three close
        // AlphaOneDeep, AlphaOne and Alpha in that order. One too few would put Beta inside Alpha.
        bCProfileManager::StopProfile();
        bCProfileManager::StopProfile();
        bCProfileManager::StopProfile();
        bCProfileManager::StartProfile(s_pcB);
        bCProfileManager::StopProfile();
        // An absolute section is stopped by name and does not nest, so it needs the same pointer
        // at both ends. It runs after Beta is closed, and its time therefore belongs to neither
        // Alpha nor Beta.
        bCProfileManager::StartProfileAbsolute(s_pcAbs);
        Busy(1);
        bCProfileManager::StopProfileAbsolute(s_pcAbs);
    }

    struct SLine
    {
        std::string m_strText;
        TSI32       m_iLevel;
        TSU32       m_u32Color;
    };

    // Reduces each entry to its level and the text before the first colon, such as "1 AlphaOne",
    // because what follows holds timings that differ from run to run. A text without a colon is
    // kept whole, since substr then receives npos as its length.
    std::vector<std::string> Heads(bTObjArray<eCProfilerAdmin::eCPerformanceEntry> const & a_arrEntries)
    {
        std::vector<std::string> arrOut;
        for (TSI32 i = 0; i < a_arrEntries.GetCount(); ++i)
        {
            std::string const strText = a_arrEntries[i].m_strText.GetText();
            arrOut.push_back(std::to_string(a_arrEntries[i].m_iLevel) + " " + strText.substr(0, strText.find(':')));
        }
        return arrOut;
    }

    // The profiler as the library's load left it (nothing profiled, no
    // frame counted) and the global configuration layer, both put back at
    // the end.
    class ProfilerAdmin : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            bCProfileManager::Shutdown();
            // The layer has to exist before Set can write into it, and the options object is
            // requested before the first value is set.
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            eSProfilerOptions::GetInstance();
            // With -1 the lines are refreshed by frame count, on every frame, so a test needs only
            // a few frames to see entries. Tests of other intervals overwrite this value.
            Set("/Engine/Profiler/UpdateInterval", "-1");
        }
        void TearDown() override
        {
            bCProfileManager::Shutdown();
            eCConfigAdmin::GetInstance().DropLayers();
        }
        // Profiling on, the admin initialised, then frames of profiled work.
        void Run(TSI32 a_iFrames)
        {
            // Enabling takes effect at the next frame, so one frame is advanced before any work is
            // profiled; otherwise the first ProfiledFrame would go unrecorded. Calling Run again
            // continues with the tree already built.
            bCProfileManager::EnableProfiling(TSTrue);
            bCProfileManager::NextFrame();
            for (TSI32 i = 0; i < a_iFrames; ++i)
            {
                ProfiledFrame();
                // The admin's NextFrame closes the frame, so the work must come before it to be
                // part of what is refreshed.
                m_Admin.NextFrame();
            }
        }
        eCProfilerAdmin m_Admin;
    };

    // The log's test makes its own admins on a mounted sandbox.
    using ProfilerLog = ProfilerAdmin;
} // namespace

// A positive interval is in milliseconds and gives one queue slot per 5 ms, rounded down: 1000
// gives 200 and 999 gives 199. A negative one counts frames and is used without its sign, but not
// below the frame queue: -100 gives 100, while -10 gives 64.
TEST(ProfilerQueue, TheQueueLengthFollowsTheIntervalAndIsClamped)
{
    struct SCase
    {
        TSI32 m_iInterval;
        TSI32 m_iFrameQueue;
        TSI32 m_iLength;
    };
    // The edge cases: 4 / 5 is 0 and is raised to 1, so the queue is never empty. Zero falls back
    // to the frame queue of 64. The lowest 32-bit integer has no positive counterpart, yet must
    // end at the maximum; it is written as a subtraction because 2147483648 does not fit an int.
    // With a frame queue of -3, the 5 frames of the interval win.
    SCase const arrCases[] = {{1000, 64, 200},
                              {-10, 64, 64},
                              {-100, 64, 100},
                              {0, 64, 64},
                              {500, 64, 100},
                              {1500, 64, 300},
                              {2500, 64, 500},
                              {999, 64, 199},
                              {4, 64, 1},
                              {5, 64, 1},
                              {6, 64, 1},
                              {10, 64, 2},
                              {1000000000, 64, bCProfileManager::ms_iMaxQueueLength},
                              {-2147483647 - 1, 64, bCProfileManager::ms_iMaxQueueLength},
                              {-5, -3, 5}};
    for (SCase const & Case : arrCases)
        EXPECT_EQ(eCProfilerAdmin::GetQueueLengthFor(Case.m_iInterval, Case.m_iFrameQueue), Case.m_iLength)
            << Case.m_iInterval << " " << Case.m_iFrameQueue;
}

TEST_F(ProfilerAdmin, ApplyingTheConfigurationSetsTheProfileQueue)
{
    // Initialize applies the configuration itself, so the value must be set before it; later
    // changes need an explicit ApplyConfiguration. 1000 ms gives 200 slots, -100 gives 100 frames,
    // and the huge interval ends at the maximum.
    Set("/Engine/Profiler/UpdateInterval", "1000");
    m_Admin.Initialize();
    EXPECT_EQ(bCProfileManager::GetQueueLength(), 200);
    EXPECT_EQ(m_Admin.GetCurrentRoot(), bCProfileManager::GetRootNode());
    Set("/Engine/Profiler/UpdateInterval", "-100");
    m_Admin.ApplyConfiguration();
    EXPECT_EQ(bCProfileManager::GetQueueLength(), 100);
    Set("/Engine/Profiler/UpdateInterval", "1000000000");
    m_Admin.ApplyConfiguration();
    EXPECT_EQ(bCProfileManager::GetQueueLength(), bCProfileManager::ms_iMaxQueueLength);
}

TEST_F(ProfilerAdmin, ColoursFollowWatchPeakRedAndYellowInThatOrder)
{
    Set("/Engine/Profiler/WatchString", "Sound");
    // The peak alert is a factor on the average, while the red and yellow alerts are percentages
    // of share. With an average of 1.0, a maximum of 4.0 exceeds 3 x 1.0 and is a peak; exactly
    // 3.0 is not.
    Set("/Engine/Profiler/PeakAlert", "3");
    Set("/Engine/Profiler/RedAlert", "20");
    Set("/Engine/Profiler/YellowAlert", "5");
    m_Admin.ApplyConfiguration();
    struct SCase
    {
        char const * m_pcName;
        TSF32        m_fShare;
        TSF32        m_fAverage;
        TSF32        m_fMax;
        TSU32        m_u32Color;
    };
    // Each row satisfies a rule that a later one would also claim, or sits on a limit. SoundMix is
    // watched, peaking and red at once, and watch wins. Shares of 20.0 and 5.0 still reach red and
    // yellow, whereas 19.9 and 4.9 drop to the next colour.
    SCase const arrCases[] = {{"SoundMix", 50.0f, 1.0f, 10.0f, eCProfilerAdmin::ms_u32ColorWatch},
                              {"sound", 50.0f, 1.0f, 1.0f, eCProfilerAdmin::ms_u32ColorRed}, // case-sensitive
                              {"Render", 50.0f, 1.0f, 4.0f, eCProfilerAdmin::ms_u32ColorPeak},
                              {"Render", 50.0f, 1.0f, 3.0f, eCProfilerAdmin::ms_u32ColorRed},
                              {"Render", 20.0f, 1.0f, 1.0f, eCProfilerAdmin::ms_u32ColorRed},
                              {"Render", 19.9f, 1.0f, 1.0f, eCProfilerAdmin::ms_u32ColorYellow},
                              {"Render", 5.0f, 1.0f, 1.0f, eCProfilerAdmin::ms_u32ColorYellow},
                              {"Render", 4.9f, 1.0f, 1.0f, eCProfilerAdmin::ms_u32ColorWhite}};
    for (SCase const & Case : arrCases)
        EXPECT_EQ(m_Admin.GetNodeColor(Case.m_pcName, Case.m_fShare, Case.m_fAverage, Case.m_fMax), Case.m_u32Color)
            << Case.m_pcName << " " << Case.m_fShare << " " << Case.m_fMax;
    // A peak alert of 0 is off; so is a yellow alert of 0.
    Set("/Engine/Profiler/PeakAlert", "0");
    Set("/Engine/Profiler/YellowAlert", "0");
    m_Admin.ApplyConfiguration();
    // The maximum is 40 times the average, which would be a peak under the earlier factor of 3.
    // With peaks off, only the share counts: 50 is red, and 10 is white because yellow is off too.
    EXPECT_EQ(m_Admin.GetNodeColor("Render", 50.0f, 1.0f, 40.0f), eCProfilerAdmin::ms_u32ColorRed);
    EXPECT_EQ(m_Admin.GetNodeColor("Render", 10.0f, 1.0f, 40.0f), eCProfilerAdmin::ms_u32ColorWhite);
}

TEST_F(ProfilerAdmin, TheTreeShowsTwoLevelsHidesSmallSectionsAndSumsTheRestAsOther)
{
    // A depth of 1 admits levels 0 and 1, and sections below one percent are hidden. Both must be
    // set before Initialize reads them.
    Set("/Engine/Profiler/RecursionDepth", "1");
    Set("/Engine/Profiler/HideBelow", "1.0");
    m_Admin.Initialize();
    // Alpha's own 2 ms outside AlphaOne become "1 Other (0 hidden)", since no child of Alpha was
    // hidden for its size. At the top level the rest includes Beta, which gives "0 Other (1
    // hidden)".
    Run(4);
    // Beta takes nearly nothing (hidden), AlphaOneDeep lies below the
    // recursion depth (not visited), Absolute is no part of the tree.
    EXPECT_EQ(Heads(m_Admin.GetEntries()), (std::vector<std::string>{"0 Total", "0 Alpha", "1 AlphaOne",
                                                                     "1 Other (0 hidden)", "0 Other (1 hidden)"}));
    auto const & arrEntries = m_Admin.GetEntries();
    EXPECT_EQ(arrEntries[0].m_u32Color, eCProfilerAdmin::ms_u32ColorWhite);
    EXPECT_EQ(arrEntries[1].m_u32Color, eCProfilerAdmin::ms_u32ColorWhite); // level 0: always white
    EXPECT_EQ(arrEntries[4].m_u32Color, eCProfilerAdmin::ms_u32ColorOther);
    // A line for the rest stands for no single section, so code that reads m_pSection must allow
    // for null.
    EXPECT_EQ(arrEntries[4].m_pSection, nullptr);
    EXPECT_NE(std::string(arrEntries[0].m_strText.GetText()).find("fps, "), std::string::npos);
    EXPECT_NE(std::string(arrEntries[1].m_strText.GetText()).find("x)  avg:"), std::string::npos);
    // The absolute sections: the total and Absolute, sorted by average time.
    EXPECT_EQ(Heads(m_Admin.GetEntriesEx()), (std::vector<std::string>{"0 Total", "1 Absolute"}));
}

TEST_F(ProfilerAdmin, AWatchedOrExpandedSectionIsShownWhateverItsShare)
{
    // Beta has almost no time and would normally be hidden. Being watched brings it back as a line
    // of its own, so the hidden count of the top level falls from 1 to 0.
    Set("/Engine/Profiler/WatchString", "Beta");
    m_Admin.Initialize();
    Run(3);
    std::vector<std::string> const arrHeads = Heads(m_Admin.GetEntries());
    EXPECT_NE(std::find(arrHeads.begin(), arrHeads.end(), "0 Beta"), arrHeads.end());
    EXPECT_NE(std::find(arrHeads.begin(), arrHeads.end(), "0 Other (0 hidden)"), arrHeads.end());

    // Expanding AlphaOne shows its child at depth 1 below it.
    bCProfileNode const * pAlpha = bCProfileManager::GetRootNode()->GetChild();
    while (pAlpha && std::string(pAlpha->GetName()) != s_pcA)
        pAlpha = pAlpha->GetSibling();
    ASSERT_NE(pAlpha, nullptr);
    // Alpha's only child is AlphaOne. Making it the current root opens the tree one level further
    // there, and the next frames rebuild the entries with AlphaOneDeep at level 2.
    m_Admin.SetCurrentRoot(pAlpha->GetChild());
    Run(2);
    std::vector<std::string> const arrExpanded = Heads(m_Admin.GetEntries());
    EXPECT_NE(std::find(arrExpanded.begin(), arrExpanded.end(), "2 AlphaOneDeep"), arrExpanded.end());
}

TEST_F(ProfilerAdmin, WithoutProfilingTheFrameOnlyAdvances)
{
    m_Admin.Initialize();
    // Profiling was never enabled here, so even an interval of one frame produces no entries.
    for (int i = 0; i < 3; ++i)
        m_Admin.NextFrame();
    EXPECT_EQ(m_Admin.GetEntries().GetCount(), 0);
}

TEST_F(ProfilerAdmin, AMillisecondIntervalRefreshesAtMostOncePerInterval)
{
    Set("/Engine/Profiler/UpdateInterval", "300");
    m_Admin.Initialize();
    bCProfileManager::EnableProfiling(TSTrue);
    bCProfileManager::NextFrame();
    // The interval counts from the profiler's time origin.
    for (int i = 0; i < 400 && m_Admin.GetEntries().GetCount() == 0; ++i)
    {
        ProfiledFrame();
        m_Admin.NextFrame();
    }
    ASSERT_GT(m_Admin.GetEntries().GetCount(), 0);
    std::string const strFirst = m_Admin.GetEntries()[0].m_strText.GetText();
    // Three more frames take about 15 ms, far less than 300 ms, so the line must still hold the
    // same timings. A refresh would almost surely change its text.
    for (int i = 0; i < 3; ++i)
    {
        ProfiledFrame();
        m_Admin.NextFrame();
    }
    EXPECT_EQ(std::string(m_Admin.GetEntries()[0].m_strText.GetText()), strFirst);
}

TEST_F(ProfilerLog, RefreshedLinesAreAppendedToTheLogAndAnUnopenableLogSwitchesLoggingOff)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data");
    Sandbox.MakeFolder("appdata");
    ASSERT_TRUE(Sandbox.Mount(g_HeadlessMountList("..", {"appdata"})));
    // A line already in the file shows that logging appends and does not truncate.
    Sandbox.Write("appdata/ProfileLog.csv", "earlier\r\n");
    // The configuration is set up again now that the sandbox is mounted, and the values the test
    // depends on are written afterwards.
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
    eSProfilerOptions::GetInstance();
    Set("/Engine/Profiler/UpdateInterval", "-1");
    Set("/Engine/Profiler/LogToFile", "true");
    {
        eCProfilerAdmin Admin;
        Admin.Initialize();
        ASSERT_TRUE(Admin.IsLogging());
        bCProfileManager::EnableProfiling(TSTrue);
        bCProfileManager::NextFrame();
        for (int i = 0; i < 2; ++i)
        {
            ProfiledFrame();
            Admin.NextFrame();
        }
        Set("/Engine/Profiler/LogToFile", "false");
        // Closing the log here ensures that buffered lines reach the disk before the file is read
        // below.
        Admin.ApplyConfiguration(); // closes the file
        EXPECT_FALSE(Admin.IsLogging());
    }
    std::ifstream            File(Sandbox.Path("appdata/ProfileLog.csv"));
    std::vector<std::string> arrLines;
    for (std::string strLine; std::getline(File, strLine);)
        arrLines.push_back(strLine);
    ASSERT_GE(arrLines.size(), 3u);
    // getline removes the line feed only, so the carriage return stays at the end. The admin's own
    // lines start at index 1, with the root first and Alpha next.
    EXPECT_EQ(arrLines[0], "earlier\r");
    EXPECT_NE(arrLines[1].find(",Root,"), std::string::npos);
    EXPECT_NE(arrLines[2].find(",Alpha,"), std::string::npos);
    EXPECT_NE(arrLines[2].find("%,"), std::string::npos);

    // The folder is gone: the file cannot be made and logging stays off.
    eCProfilerAdmin Other;
    // The option is switched on again because it was set to false above; the folder must be gone
    // before Initialize tries to open the file.
    Set("/Engine/Profiler/LogToFile", "true");
    std::filesystem::remove_all(Sandbox.Path("appdata"));
    Other.Initialize();
    EXPECT_FALSE(Other.IsLogging());
}

TEST_F(ProfilerAdmin, ThePerformanceStatisticListsTheEntriesAndGrowsChildrenForSectionsWithChildren)
{
    m_Admin.Initialize();
    // Profiling is switched off, and a frame advanced to make that take effect, so that the later
    // check proves CreateStatistics turned it on.
    bCProfileManager::EnableProfiling(TSFalse);
    bCProfileManager::NextFrame();
    ASSERT_FALSE(bCProfileManager::IsProfilingEnabled());
    eCStatistic * pStatistic = m_Admin.CreateStatistics();
    ASSERT_NE(pStatistic, nullptr);
    // Asking for the statistics switches profiling on (from the next frame).
    bCProfileManager::NextFrame();
    EXPECT_TRUE(bCProfileManager::IsProfilingEnabled());
    EXPECT_STREQ(pStatistic->GetTitle().GetText(), "Performance");
    ASSERT_NE(pStatistic->GetFirstChild(), nullptr);
    EXPECT_STREQ(pStatistic->GetFirstChild()->GetTitle().GetText(), "EXTRA");
    Run(3);

    // The cast to a reference throws if the statistic is of another type, which ends the test at
    // once.
    auto & Performance = dynamic_cast<eCStatisticText &>(*pStatistic);
    Performance.Update();
    // Alpha has children, Beta has none: only Alpha gets a statistic, put
    // first; a second update finds it and adds nothing.
    ASSERT_NE(pStatistic->GetFirstChild(), nullptr);
    EXPECT_STREQ(pStatistic->GetFirstChild()->GetTitle().GetText(), "Alpha");
    Performance.Update();
    EXPECT_STREQ(pStatistic->GetFirstChild()->GetNextSibling()->GetTitle().GetText(), "EXTRA");
    // Exactly two children remain, Alpha and EXTRA: Beta got none, and the second update made no
    // duplicate of Alpha.
    EXPECT_EQ(pStatistic->GetFirstChild()->GetNextSibling()->GetNextSibling(), nullptr);
    // One line per entry, indented 15 pixels per level, in the entry's colour.
    auto const & arrEntries = m_Admin.GetEntries();
    // The counts must match before the loop indexes both sides. No frame is advanced between the
    // updates and this point, so the entries are still those the items were made from. AlphaOne,
    // at level 1, is indented by 15 pixels.
    ASSERT_EQ(Performance.GetItemCount(), arrEntries.GetCount());
    for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
    {
        EXPECT_EQ(Performance.GetItemAt(i).m_strText, arrEntries[i].m_strText);
        EXPECT_EQ(Performance.GetItemAt(i).m_iIndent, arrEntries[i].m_iLevel * 15);
        EXPECT_EQ(Performance.GetItemAt(i).m_u32Color, arrEntries[i].m_u32Color);
    }

    // Descending into Alpha makes it the profiler's current root; the Alpha
    // statistic grows a child for AlphaOne, which has a child itself.
    auto & Alpha = dynamic_cast<eCStatisticText &>(*pStatistic->GetFirstChild());
    // Updating a child statistic changes state in the admin, not just its own items: the current
    // root moves from the top to Alpha.
    Alpha.Update();
    ASSERT_NE(m_Admin.GetCurrentRoot(), nullptr);
    EXPECT_STREQ(m_Admin.GetCurrentRoot()->GetName(), "Alpha");
    ASSERT_NE(Alpha.GetFirstChild(), nullptr);
    EXPECT_STREQ(Alpha.GetFirstChild()->GetTitle().GetText(), "AlphaOne");

    // EXTRA shows the absolute sections and leaves the current root.
    auto & Extra = dynamic_cast<eCStatisticText &>(*pStatistic->GetFirstChild()->GetNextSibling());
    Extra.Update();
    EXPECT_EQ(Extra.GetItemCount(), m_Admin.GetEntriesEx().GetCount());
    EXPECT_STREQ(m_Admin.GetCurrentRoot()->GetName(), "Alpha");
    // The test owns the statistic tree and releases it while the admin it was created from still
    // exists.
    delete pStatistic;
}
