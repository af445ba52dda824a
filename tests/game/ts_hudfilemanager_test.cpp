// The save and load front end over a save folder of headers written by the
// test: the list newest first, the look-ups and their fallbacks, the play
// time and chapter texts, deletion, file-name generation, posting, the
// loading progress and the processible's life.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/core/ts_processor.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "tests/engine/ts_loctesting.h"
#include "tests/support/ts_headlessmountlist.h"

namespace
{
    char const * const g_pcFrontEndLocTable = "ID|English_Text|English_StageDir\r\n"
                                              "HUD2_PlayTime|DD HH MM|\r\n"
                                              "HUD2_Capter2|The second chapter|\r\n"
                                              "HUD2_Capter0|The prologue|\r\n"
                                              "HUD2_Capter10|The tenth chapter|\r\n"
                                              "HUD2_Capter-3|Three before the first|\r\n"
                                              "HUD2_Capter-2147483648|The lowest chapter|\r\n";

    // One save header as it lies in the save folder.
    struct SSaveFile
    {
        char const * m_pcFile;
        char const * m_pcDisplay;
        TSU64        m_u64Date;
        TSU32        m_u32Seconds;
        TSU32        m_u32Days;
        TSU32        m_u32Chapter;
    };

    gSWorldEventLoad LoadEvent(TSI32 a_iPass, TSI32 a_iPassCount, TSI32 a_iItem, TSI32 a_iItemCount)
    {
        gSWorldEventLoad Event;
        Event.m_iPass      = a_iPass;
        Event.m_iPassCount = a_iPassCount;
        Event.m_iItem      = a_iItem;
        Event.m_iItemCount = a_iItemCount;
        return Event;
    }

    // A day in file-time units, far above the comparison's step.
    constexpr TSU64 g_u64Day  = 864000000000ull;
    constexpr TSU64 g_u64Base = 133000000000000000ull;

    class HudFileManager : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/save");
            FrontEnd().ClearGameEvent();
        }
        // The file system knows the files there at its mount: the saves are
        // written first.
        void Mount()
        {
            m_Sandbox.Write("data/loc.ini", g_LocIni("hud"));
            m_Sandbox.Write("data/loc/doc.csv", g_pcFrontEndLocTable);
            ASSERT_TRUE(m_Sandbox.Mount(g_HeadlessMountList("..", {"data", "save=data/save"})));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        void TearDown() override
        {
            FrontEnd().ClearGameEvent();
            FrontEnd().ForgetSaveGameList();
            eCLocAdmin2::Shutdown();
        }
        static gCHUDFileManager & FrontEnd() { return gCHUDFileManager::GetInstance(); }

        void WriteSave(SSaveFile const & a_File) const
        {
            gCSaveGame Info;
            Info.SetName(bCString(a_File.m_pcDisplay));
            Info.SetWorldName(bCString("World"));
            Info.SetDateTime(bCDateTime(a_File.m_u64Date));
            Info.SetAdvanceData(a_File.m_u32Seconds, a_File.m_u32Days, a_File.m_u32Chapter);
            bCMemoryStream Stream;
            Stream.Write(gCSaveGameManager::ms_u32Magic);
            Stream.Write(gCSaveGameManager::ms_u32Tag);
            Stream.Write(gCSaveGameManager::ms_u16Version);
            ASSERT_TRUE(Info.Write(Stream));
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            std::string strBytes(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size);
            m_Sandbox.Write(std::string("data/save/") + a_File.m_pcFile + ".save", strBytes);
        }
        // Three saves whose file-name order is not their date order.
        void WriteThree() const
        {
            WriteSave({"Alpha", "First trip", g_u64Base, 3725, 2, 2});
            WriteSave({"Bravo", "Latest trip", g_u64Base + 3 * g_u64Day, 60, 0, 1});
            WriteSave({"Charlie", "Middle trip", g_u64Base + g_u64Day, 0, 0, 0});
        }
        static std::vector<std::string> Index()
        {
            std::vector<std::string> arrNames;
            for (TSI32 i = 0; i < FrontEnd().GetSaveGameCount(); ++i)
                arrNames.push_back(FrontEnd().GetSaveGameFileName(i).GetText());
            return arrNames;
        }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(HudFileManager, TheListIsNewestFirstAndTheNewestBecomesTheLatestSave)
{
    WriteThree();
    // A file that is no save stays out of the list.
    m_Sandbox.Write("data/save/Broken.save", "not a save at all");
    Mount();
    FrontEnd().RefreshSaveGameList();
    EXPECT_EQ(Index(), (std::vector<std::string>{"Bravo", "Charlie", "Alpha"}));
    EXPECT_STREQ(FrontEnd().GetLatestSaveGame().GetText(), "Bravo");
    EXPECT_TRUE(FrontEnd().SaveGameExists(bCString("Alpha")));
    EXPECT_FALSE(FrontEnd().SaveGameExists(bCString("Broken")));
    gCSaveGame Info;
    ASSERT_TRUE(FrontEnd().GetSaveGame(bCString("Charlie"), Info));
    EXPECT_STREQ(Info.GetName().GetText(), "Middle trip");
    EXPECT_FALSE(FrontEnd().GetSaveGame(bCString("Delta"), Info));
}

TEST_F(HudFileManager, LookUpsByIndexAndNameGiveTheirFallbacksOutsideTheList)
{
    WriteThree();
    Mount();
    FrontEnd().RefreshSaveGameList();
    struct SIndexCase
    {
        TSI32        m_iIndex;
        char const * m_pcFile;
    } const arrIndexCases[] = {{0, "Bravo"}, {2, "Alpha"}, {-1, ""}, {3, ""}, {1 << 30, ""}};
    for (SIndexCase const & Case : arrIndexCases)
    {
        EXPECT_STREQ(FrontEnd().GetSaveGameFileName(Case.m_iIndex).GetText(), Case.m_pcFile) << Case.m_iIndex;
        // The record at a place is the one its file name finds.
        gCSaveGame const * const pExpected =
            *Case.m_pcFile ? FrontEnd().FindSaveGame(bCString(Case.m_pcFile)) : nullptr;
        EXPECT_EQ(FrontEnd().FindSaveGameAt(Case.m_iIndex), pExpected) << Case.m_iIndex;
    }
    // A list read again holds new records, and each place answers the new
    // one; a forgotten list answers none, and a deletion leaves the rest in
    // their places.
    FrontEnd().RefreshSaveGameList();
    for (TSI32 i = 0; i < 3; ++i)
    {
        ASSERT_NE(FrontEnd().FindSaveGameAt(i), nullptr) << i;
        EXPECT_EQ(FrontEnd().FindSaveGameAt(i), FrontEnd().FindSaveGame(FrontEnd().GetSaveGameFileName(i))) << i;
    }
    FrontEnd().ForgetSaveGameList();
    EXPECT_EQ(FrontEnd().FindSaveGameAt(0), nullptr);
    FrontEnd().RefreshSaveGameList();
    ASSERT_TRUE(FrontEnd().DeleteSaveGame(bCUnicodeString(u"Latest trip")));
    ASSERT_EQ(Index(), (std::vector<std::string>{"Charlie", "Alpha"}));
    ASSERT_NE(FrontEnd().FindSaveGameAt(1), nullptr);
    EXPECT_STREQ(FrontEnd().FindSaveGameAt(1)->GetName().GetText(), "First trip");
    EXPECT_EQ(FrontEnd().FindSaveGameAt(2), nullptr);
    FrontEnd().RefreshSaveGameList();

    struct SNameCase
    {
        char16_t const * m_pDisplay;
        bool             m_bFound;
        char const *     m_pcFile;
    } const arrNameCases[] = {{u"Middle trip", true, "Charlie"},
                              {u"First trip", true, "Alpha"},
                              {u"middle trip", false, ""},
                              {u"", false, ""}};
    for (SNameCase const & Case : arrNameCases)
    {
        bCString strFile;
        EXPECT_EQ(FrontEnd().GetSaveGameFileName(bCUnicodeString(Case.m_pDisplay), strFile) == TSTrue, Case.m_bFound)
            << g_Narrow(Case.m_pDisplay);
        EXPECT_STREQ(strFile.GetText(), Case.m_pcFile) << g_Narrow(Case.m_pDisplay);
    }

    EXPECT_EQ(g_Narrow(FrontEnd().GetSaveGameName(bCString("Alpha"))), "First trip");
    EXPECT_EQ(g_Narrow(FrontEnd().GetSaveGameName(bCString("Nowhere"))), "Nowhere");
    EXPECT_FALSE(FrontEnd().GetSaveGameDate(bCString("Alpha")).IsEmpty());
    EXPECT_FALSE(FrontEnd().GetSaveGameDateW(bCString("Alpha")).IsEmpty());
    EXPECT_FALSE(FrontEnd().GetSaveGameTime(bCString("Alpha")).IsEmpty());
    EXPECT_TRUE(FrontEnd().GetSaveGameDate(bCString("Nowhere")).IsEmpty());
    EXPECT_TRUE(FrontEnd().GetSaveGameDateW(bCString("Nowhere")).IsEmpty());
    EXPECT_TRUE(FrontEnd().GetSaveGameDateShort(bCString("Nowhere")).IsEmpty());
    EXPECT_TRUE(FrontEnd().GetSaveGameTime(bCString("Nowhere")).IsEmpty());
    EXPECT_EQ(g_Narrow(FrontEnd().GetSaveGamePlayTime(bCString("Nowhere"))), "DD HH MM");
    EXPECT_TRUE(FrontEnd().GetSaveGameLocation(bCString("Nowhere")).IsEmpty());
}

TEST_F(HudFileManager, ThePlayTimeAndTheChapterFormatEvenExtremeAdvanceData)
{
    struct SCase
    {
        TSU32        m_u32Seconds;
        TSU32        m_u32Days;
        TSU32        m_u32Chapter;
        char const * m_pcPlayTime;
        char const * m_pcLocation;
    } const arrCases[] = {
        {3725, 2, 2, "2 1 2", "The second chapter"},
        {86399, 0, 2, "0 23 59", "The second chapter"},
        {0, 0, 2, "0 0 0", "The second chapter"},
        // Hours wrap at a day; the largest numbers do not overflow.
        {0xFFFFFFFFu, 0xFFFFFFFFu, 2, "4294967295 6 28", "The second chapter"},
        // A chapter of -1 asks for a key nobody wrote: no text.
        {60, 1, 0xFFFFFFFFu, "1 0 1", ""},
        // The chapter's key carries its number in decimal, a sign before a
        // negative one.
        {7200, 10, 0, "10 2 0", "The prologue"},
        {59, 100, 10, "100 0 0", "The tenth chapter"},
        {600, 0, 0xFFFFFFFDu, "0 0 10", "Three before the first"},
        {0, 0, 0x80000000u, "0 0 0", "The lowest chapter"},
    };
    std::vector<std::string> arrFiles;
    for (SCase const & Case : arrCases)
    {
        arrFiles.push_back("Extreme_" + std::to_string(arrFiles.size()));
        WriteSave(
            {arrFiles.back().c_str(), "Extreme", g_u64Base, Case.m_u32Seconds, Case.m_u32Days, Case.m_u32Chapter});
    }
    Mount();
    FrontEnd().RefreshSaveGameList();
    for (size_t i = 0; i < arrFiles.size(); ++i)
    {
        bCString const strFile(arrFiles[i].c_str());
        EXPECT_EQ(g_Narrow(FrontEnd().GetSaveGamePlayTime(strFile)), arrCases[i].m_pcPlayTime) << arrFiles[i];
        EXPECT_EQ(g_Narrow(FrontEnd().GetSaveGameLocation(strFile)), arrCases[i].m_pcLocation) << arrFiles[i];
    }
}

TEST_F(HudFileManager, DeletingBySomeDisplayNameRefreshesTheListAndTheLatestSave)
{
    WriteThree();
    Mount();
    FrontEnd().RefreshSaveGameList();
    EXPECT_FALSE(FrontEnd().DeleteSaveGame(bCUnicodeString(u"Nobody's trip")));
    EXPECT_EQ(Index(), (std::vector<std::string>{"Bravo", "Charlie", "Alpha"}));
    EXPECT_TRUE(FrontEnd().DeleteSaveGame(bCUnicodeString(u"Latest trip")));
    EXPECT_FALSE(gCSaveGameManager::GetInstance().Exists(bCString("Bravo")));
    EXPECT_EQ(Index(), (std::vector<std::string>{"Charlie", "Alpha"}));
    EXPECT_STREQ(FrontEnd().GetLatestSaveGame().GetText(), "Charlie");
}

TEST_F(HudFileManager, ANewSaveNameIsTheFirstFreeNumber)
{
    WriteSave({"Kalder_Save_0000", "Zero", g_u64Base, 0, 0, 0});
    WriteSave({"Kalder_Save_0001", "One", g_u64Base, 0, 0, 0});
    WriteSave({"Kalder_Save_0003", "Three", g_u64Base, 0, 0, 0});
    Mount();
    bCString strName("unchanged");
    ASSERT_TRUE(FrontEnd().GenerateSaveGameName(strName));
    EXPECT_STREQ(strName.GetText(), "Kalder_Save_0002");
}

TEST_F(HudFileManager, TheFileNamesComeLastFirstWithoutRegardToCase)
{
    // Neither the date order nor the byte order of the names.
    WriteSave({"bravo", "B", g_u64Base + 3 * g_u64Day, 0, 0, 0});
    WriteSave({"Alpha", "A", g_u64Base + 2 * g_u64Day, 0, 0, 0});
    WriteSave({"Charlie", "C", g_u64Base, 0, 0, 0});
    WriteSave({"charlie_2", "C2", g_u64Base + g_u64Day, 0, 0, 0});
    Mount();
    bTObjArray<bCString> arrNames;
    arrNames.Add(bCString("stale"));
    ASSERT_TRUE(FrontEnd().GetSaveGames(arrNames));
    std::vector<std::string> arrSeen;
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
        arrSeen.push_back(arrNames[i].GetText());
    EXPECT_EQ(arrSeen, (std::vector<std::string>{"charlie_2", "Charlie", "bravo", "Alpha"}));
}

TEST_F(HudFileManager, ALaterPostReplacesAPendingOneAndAPrefetchOnlyFillsAnEmptySlot)
{
    Mount();
    typedef gCHUDFileManager FM;
    struct SCase
    {
        char const *            m_pcName;
        std::vector<void (*)()> m_arrPosts;
        FM::gEEventID           m_enuPending;
        char const *            m_pcArgument;
    } const arrCases[] = {
        {"save then load",
         {[] { FrontEnd().PostSave(bCUnicodeString(u"A")); }, [] { FrontEnd().PostLoad(bCUnicodeString(u"B")); }},
         FM::gEEventID_Load,
         "B"},
        {"new game then prefetch",
         {[] { FrontEnd().PostNewGame(); }, [] { FrontEnd().PostPrefetch(); }},
         FM::gEEventID_NewGame,
         ""},
        {"prefetch alone", {[] { FrontEnd().PostPrefetch(); }}, FM::gEEventID_Prefetch, ""},
        {"quick save", {[] { FrontEnd().PostQuickSave(); }}, FM::gEEventID_AutoSave, "QuickSave"},
        {"auto save", {[] { FrontEnd().PostAutoSave(bCString("Auto_1")); }}, FM::gEEventID_AutoSave, "Auto_1"},
        {"load then quick load",
         {[] { FrontEnd().PostLoad(bCUnicodeString(u"B")); }, [] { FrontEnd().PostQuickLoad(); }},
         FM::gEEventID_QuickLoad,
         ""},
        {"cleared", {[] { FrontEnd().PostNewGame(); }, [] { FrontEnd().ClearGameEvent(); }}, FM::gEEventID_None, ""},
    };
    for (SCase const & Case : arrCases)
    {
        FrontEnd().ClearGameEvent();
        for (auto pfnPost : Case.m_arrPosts)
            pfnPost();
        EXPECT_EQ(FrontEnd().GetPendingEvent(), Case.m_enuPending) << Case.m_pcName;
        EXPECT_EQ(g_Narrow(FrontEnd().GetEventArgument()), Case.m_pcArgument) << Case.m_pcName;
    }
}

TEST_F(HudFileManager, ASaveThenALoadInOneFrameCarriesOutOnlyTheLoad)
{
    WriteThree();
    Mount();
    FrontEnd().RefreshSaveGameList();
    FrontEnd().PostSave(bCUnicodeString(u"A"));
    FrontEnd().PostLoad(bCUnicodeString(u"No such trip"));
    FrontEnd().OnProcessEvent();
    EXPECT_EQ(FrontEnd().GetLastEvent(), gCHUDFileManager::gEEventID_Load);
    EXPECT_EQ(FrontEnd().GetPendingEvent(), gCHUDFileManager::gEEventID_None);
    EXPECT_FALSE(gCSaveGameManager::GetInstance().Exists(bCString("Kalder_Save_0000"))) << "nothing was saved";
    EXPECT_EQ(Index(), (std::vector<std::string>{"Bravo", "Charlie", "Alpha"}));
}

TEST(HudFileManagerProgress, TheLoadingPercentageKeepsToItsRange)
{
    struct SCase
    {
        TSI32 m_iPass, m_iPassCount, m_iItem, m_iItemCount;
        TSI32 m_iPercent;
    } const arrCases[] = {
        {2, 3, 0, 4, 75},
        {0, 1, 0, 1, 100},
        {9, 3, 9, 4, 100},
        {0, 4, 0, 4, 6},
        // Before the first pass the sum would be negative.
        {-1, 3, 0, 4, 0},
        {-5, 3, -5, 4, 0},
        {0, 0, 0, 4, -1},
        {0, 3, 0, 0, -1},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(gCHUDFileManager::ComputeLoadingProgress(
                      LoadEvent(Case.m_iPass, Case.m_iPassCount, Case.m_iItem, Case.m_iItemCount)),
                  Case.m_iPercent)
            << Case.m_iPass << "/" << Case.m_iPassCount << " " << Case.m_iItem << "/" << Case.m_iItemCount;

    // The world's load events move it; an event without counts or of
    // another type leaves it.
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    gSWorldEventLoad   Event    = LoadEvent(2, 3, 0, 4);
    FrontEnd.OnWorldEvent(gEWorldEvent_Load, nullptr, &Event);
    EXPECT_EQ(gCHUDFileManager::GetLoadingProgress(), 75);
    gSWorldEventLoad Empty = LoadEvent(0, 0, 0, 0);
    FrontEnd.OnWorldEvent(gEWorldEvent_Load, nullptr, &Empty);
    EXPECT_EQ(gCHUDFileManager::GetLoadingProgress(), 75);
    gSWorldEventLoad Full = LoadEvent(0, 1, 0, 1);
    FrontEnd.OnWorldEvent(gEWorldEvent_Load + 1, nullptr, &Full);
    FrontEnd.OnWorldEvent(gEWorldEvent_Load, nullptr, nullptr);
    EXPECT_EQ(gCHUDFileManager::GetLoadingProgress(), 75);
}

TEST(HudFileManagerLife, ShutdownDetachesTheFrameStepAndALaterPostAttachesItAgain)
{
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostPrefetch();
    FrontEnd.ClearGameEvent();
    EXPECT_TRUE(FrontEnd.IsAttached());
    FrontEnd.Shutdown();
    EXPECT_FALSE(FrontEnd.IsAttached());
    EXPECT_EQ(FrontEnd.GetSaveGameCount(), 0);
    FrontEnd.ClearGameEvent();
    EXPECT_FALSE(FrontEnd.IsAttached()) << "clearing is no request";
    FrontEnd.PostNewGame();
    EXPECT_TRUE(FrontEnd.IsAttached());
    FrontEnd.ClearGameEvent();
}
