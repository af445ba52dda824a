// The achievement admin: its records, counters and totals, the display
// order, achieving with its game-log line, the body of the progress file
// and of the library, and the start-up that copies the library to a new
// user's progress file and leaves a damaged one alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/admin/ts_debuglog.h"
#include "game/combat/ts_liveservice.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/music/ts_achievement.h"
#include "game/music/ts_achievementadmin.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "tests/support/ts_headlessmountlist.h"
#include "ts_gametesting.h"

namespace
{
    // Gives the tests direct access to the maps, the body reader and writer and the file hooks of
    // the real admin, and adds helpers that fill the maps without going through an import or a
    // file. What a test puts in with Add or AddCounter is therefore raw map content, and the
    // totals follow only after a body is read.
    class CAchievementAdminUnderTest : public gCAchievementAdmin
    {
    public:
        using gCAchievementAdmin::Invalidate;
        using gCAchievementAdmin::m_mapAchievements;
        using gCAchievementAdmin::m_mapImages;
        using gCAchievementAdmin::m_mapProperties;
        using gCAchievementAdmin::OnImportAchievements;
        using gCAchievementAdmin::OnReadAchievements;
        using gCAchievementAdmin::OnWriteAchievements;
        using gCAchievementAdmin::ReadBody;
        using gCAchievementAdmin::WriteBody;

        // Fills the record and its image entry straight in the maps, creating or overwriting what
        // stands under the ID. The image ID is the record's ID plus 100, so record 5 gets image
        // 105 named "Img_5". The credit totals are not recalculated here: after Add(9, "Kept", 1)
        // the total is still 0.
        gCAchievement & Add(TSU32 a_u32ID, char const * a_pcName, TSU32 a_u32Credits, bool a_bAchieved = false,
                            bool a_bShow = true)
        {
            gCAchievement & Record        = m_mapAchievements[a_u32ID];
            Record.AccessID()             = a_u32ID;
            Record.AccessFriendlyName()   = a_pcName;
            Record.AccessCredits()        = a_u32Credits;
            Record.AccessAchieved()       = a_bAchieved;
            Record.AccessShowUnachieved() = a_bShow;
            Record.AccessImageID()        = a_u32ID + 100;
            m_mapImages[a_u32ID + 100]    = bCString::GetFormattedString("Img_%u", a_u32ID);
            return Record;
        }
        // Sets ID, type and name but not the value, so a new counter keeps the value it is created
        // with, which the tests expect to read as 0. Calling it again for the same ID changes the
        // type and name and leaves the value.
        void AddCounter(TSU32 a_u32ID, gEPropertyType a_enuType, char const * a_pcName)
        {
            gSAchievementProperty & Counter = m_mapProperties[a_u32ID];
            Counter.m_u32ID                 = a_u32ID;
            Counter.m_enuType               = a_enuType;
            Counter.m_strFriendlyName       = a_pcName;
        }
        // The body written to a memory stream, read back into the maps.
        std::string Body() const
        {
            // The size is taken before the stream is rewound, and the bytes are then fetched from
            // position 0. The explicit length matters because the body holds zero bytes, at which
            // a plain C string would end. A null buffer gives an empty string.
            bCMemoryStream Stream;
            WriteBody(Stream);
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            TSU8 const * pBytes = Stream.GetBuffer(u32Size);
            return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), u32Size) : std::string();
        }
        // Feeds a body to ReadBody as if it came from a file. Writing moves the stream's position
        // to the end, so it must be rewound before the read. An empty string skips the write and
        // hands over a stream without a single byte, which ReadBody has to refuse.
        bool ReadBytes(std::string const & a_strBytes)
        {
            bCMemoryStream Stream;
            if (!a_strBytes.empty())
                Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            return ReadBody(Stream);
        }
    };

    // Counts the fault reports holding a text while it lives.
    class CAchievementFaults
    {
    public:
        // Starts with an empty list, so faults of earlier tests are not counted. The list is
        // shared by all objects of this class, so a second one created while the first lives would
        // clear what the first has gathered.
        CAchievementFaults()
        {
            ms_arrLines.clear();
            bCMessageAdmin::GetInstance().RegisterCallback(&CAchievementFaults::Record, bEMessageCallbackPriority_Low,
                                                           0);
        }
        // The callback sits in the global message admin, so without this it would go on recording
        // after the object is gone.
        ~CAchievementFaults() { bCMessageAdmin::GetInstance().UnregisterCallback(&CAchievementFaults::Record); }
        // Counts reports, not occurrences: a line that holds the text twice counts as one. The
        // text may stand anywhere in the line, so a test can leave out whatever the report puts
        // around it.
        std::size_t Count(char const * a_pcText) const
        {
            std::size_t uCount = 0;
            for (std::string const & strLine : ms_arrLines)
                uCount += strLine.find(a_pcText) != std::string::npos ? 1 : 0;
            return uCount;
        }

    private:
        // Keeps the fault errors that have a text and ignores the other message types. It returns
        // true for every message, whether recorded or not.
        static TSBool Record(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                             char const *, TSI32, TSI32)
        {
            if (a_enuType == bEMessageTypes_FaultError && a_pcText)
                ms_arrLines.push_back(a_pcText);
            return TSTrue;
        }
        // Static because the callback is a plain function registered without an object, so it has
        // no other place to put its lines.
        static inline std::vector<std::string> ms_arrLines;
    };

    std::vector<std::string> g_arrAchievementLog;
    void                     AchievementLogCapture(TSI32 a_iLevel, char const * a_pcText, void *)
    {
        // The level goes in front of the text, so one string comparison checks both: a line logged
        // at level 1 is stored as "1 " followed by the text.
        g_arrAchievementLog.push_back(std::to_string(a_iLevel) + " " + a_pcText);
    }

    // Holds a started game and one admin that is the current instance. The HUD is left out until a
    // test calls StartHud, since only the game-log test needs it.
    class Achievements : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The game has to run before the admin is built, and the second check proves that the
            // constructor made this object the one GetInstance returns. Code that reaches the
            // admin through the singleton, such as the user-statistics service, then meets the
            // same object as the test.
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pAdmin = std::make_unique<CAchievementAdminUnderTest>();
            ASSERT_EQ(gCAchievementAdmin::GetInstance(), m_pAdmin.get());
        }
        void TearDown() override
        {
            // Only a test that called StartHud has a module to take down. The HUD goes first and
            // the admin after it, both while the sandbox is still running.
            if (m_pHudModule)
            {
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                m_pHudPages.reset();
            }
            m_pAdmin.reset();
        }
        // Uses EXPECT and not ASSERT because an ASSERT macro returns without a value, which does
        // not compile in a function that returns a pointer. The module stays in the fixture, and
        // TearDown gives up its reference.
        gCHudSystem2 * StartHud()
        {
            m_pHudModule = new gCHudModule2;
            EXPECT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            m_pHudPages = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
            return m_pHudModule->GetSystem();
        }

        // Declared first so that it is destroyed last: members go in reverse order, and the admin
        // and the HUD pages must not outlive the game they work with.
        CGameSandbox                                m_Game;
        std::unique_ptr<CAchievementAdminUnderTest> m_pAdmin;
        gCHudModule2 *                              m_pHudModule = nullptr;
        std::unique_ptr<CHudTestPages>              m_pHudPages;
    };
} // namespace

TEST(AchievementRecord, ANewRecordIsVisibleUnachievedAndEqualsAnotherOfItsID)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // A record can come from the object factory or from its constructor, and both ways must give
    // the same defaults. The factory's object belongs to the caller, hence the delete at the end
    // of the test.
    auto *        pMade = static_cast<gCAchievement *>(gCAchievement::CreateObject());
    gCAchievement Constructed;
    for (gCAchievement const * pRecord :
         {static_cast<gCAchievement const *>(pMade), static_cast<gCAchievement const *>(&Constructed)})
    {
        EXPECT_FALSE(pRecord->GetAchieved());
        EXPECT_TRUE(pRecord->GetShowUnachieved());
        EXPECT_EQ(pRecord->GetID(), 0u);
        EXPECT_EQ(pRecord->GetCredits(), 0u);
        EXPECT_TRUE(pRecord->GetFriendlyName().IsEmpty());
        EXPECT_TRUE(pRecord->GetTitle().GetID().IsEmpty());
    }
    pMade->SetID(7);
    pMade->AccessCredits() = 30;
    gCAchievement Other;
    Other.SetID(7);
    EXPECT_TRUE(Other == *pMade) << "the ID alone";
    Other.SetID(8);
    EXPECT_FALSE(Other == *pMade);
    // Equality looks at the ID alone, so comparing the copy with the original would not show
    // whether the other fields came along. The credits are therefore checked directly.
    gCAchievement const Copy(*pMade);
    EXPECT_EQ(Copy.GetCredits(), 30u);
    delete pMade;
}

TEST_F(Achievements, TheSecretAndUnachievedTextsAndImagesHaveTheirKeys)
{
    EXPECT_STREQ(m_pAdmin->GetSecretName().GetID().GetText(), "ACH_Secret_NAME");
    EXPECT_STREQ(m_pAdmin->GetSecretDesc().GetID().GetText(), "ACH_Secret_DESC");
    EXPECT_STREQ(m_pAdmin->GetImgSecretName().GetText(), "img_secret");
    EXPECT_STREQ(m_pAdmin->GetImgUnachievedName().GetText(), "img_unachieved");
    EXPECT_TRUE(m_pAdmin->IsGameLogEnable()) << "the option's default";
    m_pAdmin->EnableGameLog(false);
    // Starts as true so that the false checked below can only come from the stored option. This
    // shows that EnableGameLog changes the configuration itself and not just a flag in the admin.
    bool bStored = true;
    EXPECT_TRUE(
        eCConfigAdmin::GetInstance().GetValue<bool>(bCString("options:/Game/EnableAchievementGameLog"), bStored, true));
    EXPECT_FALSE(bStored);
    EXPECT_FALSE(m_pAdmin->IsGameLogEnable());
}

TEST_F(Achievements, AchievingCountsOnceAndWritesOneGameLogLine)
{
    gCHudSystem2 * pHud = StartHud();
    ASSERT_NE(pHud, nullptr);
    m_pAdmin->Add(1, "First", 20);
    m_pAdmin->Add(2, "Second", 15, true);
    m_pAdmin->Invalidate();
    // The body of an admin without records is not an empty string: it still holds its counts, so
    // it reads successfully where zero bytes would fail. Reading it replaces the maps, which drops
    // both records added above, and this is why record 1 is added again and the count is then 1.
    ASSERT_TRUE(m_pAdmin->ReadBytes(CAchievementAdminUnderTest().Body())) << "an empty body reads";
    m_pAdmin->Add(1, "First", 20);
    ASSERT_EQ(m_pAdmin->GetAchievementCount(), 1u);
    // The log may already hold lines from the start-up, so the test compares against this number
    // and not against zero.
    std::size_t const uLines = HudLogLines(*pHud).GetCount();
    // The first call marks the record and adds its 20 credits. The second finds it already
    // achieved, and the third names an ID without a record. Neither may add credits or a line, so
    // the totals stay at 20 credits and one achievement.
    m_pAdmin->SetAchieved(1);
    m_pAdmin->SetAchieved(1);
    m_pAdmin->SetAchieved(99);
    EXPECT_TRUE(m_pAdmin->GetAchieved(1));
    EXPECT_FALSE(m_pAdmin->GetAchieved(99));
    EXPECT_EQ(m_pAdmin->GetCreditsAchieved(), 20u);
    EXPECT_EQ(m_pAdmin->GetAchievedCount(), 1u);
    EXPECT_TRUE(m_pAdmin->IsDirty());
    ASSERT_EQ(static_cast<std::size_t>(HudLogLines(*pHud).GetCount()), uLines + 1) << "one line";
    gSGameLogLine const & Line = HudLogLines(*pHud)[HudLogLines(*pHud).GetCount() - 1];
    // The empty title padded to 30 units, the credits and a blank, then the
    // (here missing) score text.
    EXPECT_EQ(bCString(Line.m_strText), bCString((std::string(30, ' ') + "20 ").c_str()));
    EXPECT_EQ(static_cast<TSI32>(Line.m_enuType), 3);

    // With the log off it still counts, without a line.
    m_pAdmin->Add(3, "Third", 5);
    // The switch governs the line only, not the counting: the credits go from 20 to 25 while the
    // number of lines stays where the first achievement left it.
    m_pAdmin->EnableGameLog(false);
    m_pAdmin->SetAchieved(3);
    EXPECT_EQ(m_pAdmin->GetCreditsAchieved(), 25u);
    EXPECT_EQ(static_cast<std::size_t>(HudLogLines(*pHud).GetCount()), uLines + 1);
}

// The titles come from a string table of the sandbox.
TEST(AchievementOrder, AchievedThenVisibleThenSecretEachByTitleIgnoringCase)
{
    CGameSandbox Game;
    // The mount list and the string table must be on disk before Start, which sets up the game's
    // folders from them.
    Game.Files().Write(
        "bin/mountlist.ini",
        g_HeadlessMountList("..", {"ini=data/ini", "appdata=data/appdata", "save=data/save",
                                   "statistics=data/statistics", "data/common/workspace", "data/common/projects",
                                   "data/common/templates", "data/compiled", "data/loc"}));
    Game.Files().Write("data/loc/loc.ini",
                       "[strings]\r\nprefix=ach_unique\r\ncsv=#K4:/data/loc/doc.csv\r\nbin=#K4:/data/loc/doc.bin\r\n");
    Game.Files().Write("data/loc/doc.csv",
                       "ID|English_Text\r\nACH_T_b|b\r\nACH_T_a|a\r\nACH_T_c|c\r\nACH_T_A|A\r\nACH_T_B2|B\r\n");
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    // The string-table admin is a singleton, so it is shut down here and again at the end of the
    // test. Its state is then not carried into this test or out of it.
    eCLocAdmin2::Shutdown();
    eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
    struct SRecord
    {
        TSU32        u32ID;
        char const * pcKey;
        bool         bAchieved;
        bool         bShow;
    };
    struct SCase
    {
        std::vector<SRecord> arrRecords;
        std::vector<TSU32>   arrOrder;
    };
    // Each row gives the records and the IDs in the order expected. The last row shows that case
    // is ignored: both records are achieved, with the titles "B" and "a", and the answer is 8 then
    // 7. A comparison of character codes would put the capital "B" first and give 7 then 8.
    std::vector<SCase> const arrCases = {
        // b achieved, a secret, c visible, A achieved: A, b, c, a.
        {{{1, "ACH_T_b", true, true},
          {2, "ACH_T_a", false, false},
          {3, "ACH_T_c", false, true},
          {4, "ACH_T_A", true, true}},
         {4, 1, 3, 2}},
        // Within the secret group by title too; visible before secret
        // whatever the titles.
        {{{1, "ACH_T_c", false, false}, {2, "ACH_T_b", false, false}, {3, "ACH_T_c", false, true}}, {3, 2, 1}},
        {{{7, "ACH_T_B2", true, true}, {8, "ACH_T_a", true, true}}, {8, 7}},
    };
    for (SCase const & Case : arrCases)
    {
        CAchievementAdminUnderTest Admin;
        for (SRecord const & Record : Case.arrRecords)
            Admin.Add(Record.u32ID, Record.pcKey, 10, Record.bAchieved, Record.bShow)
                .AccessTitle()
                .SetID(bCString(Record.pcKey));
        // Guards the order checks below: if the table were not loaded, the titles would be empty
        // and the sorting by title would not be tested.
        ASSERT_FALSE(Admin.m_mapAchievements.begin()->second.GetTitle().GetPlainText().IsEmpty())
            << "the table is read";
        bTObjArray<gCAchievement> arrSorted;
        // The result is the array's count after the call, not the number of records added. The
        // first call on an empty array gives 4 for four records, and the second call further down
        // gives 8, because the array is not cleared.
        ASSERT_EQ(Admin.GetAchievements(arrSorted), static_cast<TSI32>(Case.arrRecords.size()));
        std::vector<TSU32> arrIDs;
        for (TSI32 i = 0; i < arrSorted.GetCount(); ++i)
            arrIDs.push_back(arrSorted[i].GetID());
        EXPECT_EQ(arrIDs, Case.arrOrder);
        // Appended to what the array held.
        EXPECT_EQ(Admin.GetAchievements(arrSorted), 2 * static_cast<TSI32>(Case.arrRecords.size()));
    }
    eCLocAdmin2::Shutdown();
}

TEST_F(Achievements, CountersAnswerOnlyForTheirOwnTypeAndAChangeIsWrittenOnTheNextFrame)
{
    m_pAdmin->AddCounter(0x10, gEPropertyType_Int32, "Kills");
    m_pAdmin->AddCounter(0x20, gEPropertyType_Int64, "Gold");
    m_pAdmin->AddCounter(0x30, gEPropertyType_Float, "Distance");
    m_pAdmin->AddCounter(0x40, gEPropertyType_Double, "Time");
    struct SCase
    {
        TSU32 u32ID;
        bool  bInt32, bInt64, bFloat, bDouble;
    };
    // Each counter is asked in all four types and must answer in its own alone. The last row,
    // 0x99, has no counter and must refuse all of them.
    for (SCase const & Case : {SCase{0x10, true, false, false, false}, SCase{0x20, false, true, false, false},
                               SCase{0x30, false, false, true, false}, SCase{0x40, false, false, false, true},
                               SCase{0x99, false, false, false, false}})
    {
        // 77 is a value that no counter holds. A refused read leaves it in place, while an
        // accepted one replaces it with the new counter's 0, so the two outcomes cannot be
        // confused.
        TSI32 iValue   = 77;
        TSI64 i64Value = 77;
        TSF32 fValue   = 77.0f;
        TSF64 dValue   = 77.0;
        EXPECT_EQ(bool(m_pAdmin->GetProperty(Case.u32ID, iValue)), Case.bInt32) << Case.u32ID;
        EXPECT_EQ(bool(m_pAdmin->GetProperty(Case.u32ID, i64Value)), Case.bInt64) << Case.u32ID;
        EXPECT_EQ(bool(m_pAdmin->GetProperty(Case.u32ID, fValue)), Case.bFloat) << Case.u32ID;
        EXPECT_EQ(bool(m_pAdmin->GetProperty(Case.u32ID, dValue)), Case.bDouble) << Case.u32ID;
        EXPECT_EQ(iValue, Case.bInt32 ? 0 : 77) << "a refusal leaves the value";
        EXPECT_EQ(fValue, Case.bFloat ? 0.0f : 77.0f);
        // Comes after the reads, so those still see 0. Only two of the calls in the whole loop
        // succeed: 0x10 takes the 5 and 0x40 takes the 0.5, and these are the values looked for
        // later.
        EXPECT_EQ(bool(m_pAdmin->SetProperty(Case.u32ID, TSI32(5))), Case.bInt32);
        EXPECT_EQ(bool(m_pAdmin->SetProperty(Case.u32ID, TSF64(0.5))), Case.bDouble);
    }
    EXPECT_EQ(m_pAdmin->GetPropertyType(0x99), gEPropertyType_Unknown);
    EXPECT_EQ(m_pAdmin->GetPropertyType(0x30), gEPropertyType_Float);
    EXPECT_TRUE(m_pAdmin->IsDirty());
    TSI32 iKills = 0;
    EXPECT_TRUE(m_pAdmin->GetProperty(0x10, iKills));
    EXPECT_EQ(iKills, 5);

    // The next frame writes the progress file and clears the flag.
    EXPECT_FALSE(m_Game.Files().Exists("data/appdata/achievements.bin"));
    // Process stands for one frame. Setting a value only marks the admin dirty, and the file
    // appears here, not at the moment of the change.
    m_pAdmin->Process();
    EXPECT_FALSE(m_pAdmin->IsDirty());
    EXPECT_TRUE(m_Game.Files().Exists("data/appdata/achievements.bin"));
    CAchievementAdminUnderTest Reader;
    // False selects the user's progress file, where true stands for the library. The separate
    // admin starts empty, so what it answers must come from disk. Its four counters also show that
    // asking for 0x99 and setting it did not create a fifth.
    ASSERT_TRUE(Reader.OnReadAchievements(false));
    EXPECT_EQ(Reader.GetPropertyCount(), 4u);
    TSF64 dTime = 0.0;
    EXPECT_TRUE(Reader.GetProperty(0x40, dTime));
    EXPECT_EQ(dTime, 0.5);
}

// Counting an event: the whole-number counter found by its designer's name
// (case ignored) goes up by one, the achievement of that name is marked
// once its count is reached (once only: its credits count once), and both
// come back from the progress file the next frame writes. A counter of
// another type, an unknown name or a count at its largest changes nothing.
TEST_F(Achievements, CountingUpFindsTheCounterByNameAndAchievesAtTheCountNeeded)
{
    m_pAdmin->Add(7, "FirstKill", 15);
    m_pAdmin->Add(8, "TenKills", 40);
    m_pAdmin->AddCounter(0x10000003, gEPropertyType_Int32, "PROPERTY_MONSTERS_KILLED");
    m_pAdmin->AddCounter(0x50000002, gEPropertyType_Double, "PROPERTY_DISTANCE_WALKED");
    m_pAdmin->AddCounter(0x10000004, gEPropertyType_Int32, "PROPERTY_FULL");
    // At the largest 32-bit value one more step would overflow, so CountUp has to refuse it
    // instead of wrapping round to a negative count.
    ASSERT_TRUE(m_pAdmin->SetProperty(0x10000004, std::numeric_limits<TSI32>::max()));
    // Setting the full counter made the admin dirty. Writing now clears the flag, so the refusals
    // below can be seen to leave it clear.
    m_pAdmin->Process();
    ASSERT_FALSE(m_pAdmin->IsDirty());

    TSU32 u32Found = 0;
    EXPECT_TRUE(m_pAdmin->FindProperty(bCString("property_monsters_killed"), u32Found));
    EXPECT_EQ(u32Found, 0x10000003u);
    EXPECT_FALSE(m_pAdmin->FindProperty(bCString("FirstKill"), u32Found)) << "an achievement is no counter";

    struct SRefused
    {
        char const * pcCounter;
        char const * pcWhy;
    };
    for (SRefused const & Case :
         {SRefused{"PROPERTY_DISTANCE_WALKED", "a counter of another type"},
          SRefused{"PROPERTY_NOTHING", "no such counter"}, SRefused{"PROPERTY_FULL", "a count at its largest"}})
    {
        // The count needed is 1, so a single accepted step would achieve FirstKill at once. The
        // result -1 marks a refusal and cannot be mistaken for a count, since a successful call
        // returns the new value.
        EXPECT_EQ(m_pAdmin->CountUp(bCString(Case.pcCounter), bCString("FirstKill"), 1), -1) << Case.pcWhy;
        EXPECT_FALSE(m_pAdmin->GetAchieved(7)) << Case.pcWhy;
        EXPECT_FALSE(m_pAdmin->IsDirty()) << Case.pcWhy;
    }

    // The first kill achieves the first, not yet the tenth.
    EXPECT_EQ(m_pAdmin->CountUp(bCString("PROPERTY_MONSTERS_KILLED"), bCString("FirstKill"), 1), 1);
    // The same counter serves both achievements. The call before took it from 0 to 1, which is
    // enough for FirstKill, and this one takes it to 2, still short of the 10 that TenKills needs.
    EXPECT_EQ(m_pAdmin->CountUp(bCString("PROPERTY_MONSTERS_KILLED"), bCString("TenKills"), 10), 2);
    EXPECT_TRUE(m_pAdmin->GetAchieved(7));
    EXPECT_FALSE(m_pAdmin->GetAchieved(8));
    // TenKills is achieved when the count reaches 10. The step to 11 is above the limit and meets
    // an achievement already marked, so the counter rises and the credits do not.
    for (TSI32 i = 3; i <= 11; ++i)
        EXPECT_EQ(m_pAdmin->CountUp(bCString("PROPERTY_MONSTERS_KILLED"), bCString("TenKills"), 10), i);
    // FirstKill is named again with its limit long passed. The counter still goes up to 12, but
    // its 15 credits are not added twice, so the sum stays at 15 + 40 = 55.
    EXPECT_EQ(m_pAdmin->CountUp(bCString("PROPERTY_MONSTERS_KILLED"), bCString("FirstKill"), 1), 12);
    // An empty achievement name is allowed: the counter goes up and no achievement is looked at.
    EXPECT_EQ(m_pAdmin->CountUp(bCString("PROPERTY_MONSTERS_KILLED"), bCString(), 1), 13) << "counts alone";
    EXPECT_TRUE(m_pAdmin->GetAchieved(8));
    EXPECT_EQ(m_pAdmin->GetAchievedCount(), 2u);
    EXPECT_EQ(m_pAdmin->GetCreditsAchieved(), 55u) << "each achievement's credits once";

    m_pAdmin->Process();
    CAchievementAdminUnderTest Reader;
    ASSERT_TRUE(Reader.OnReadAchievements(false));
    TSI32 iKills = 0;
    EXPECT_TRUE(Reader.GetProperty(0x10000003, iKills));
    EXPECT_EQ(iKills, 13);
    EXPECT_TRUE(Reader.GetAchieved(7));
    EXPECT_TRUE(Reader.GetAchieved(8));
    EXPECT_EQ(Reader.GetCreditsAchieved(), 55u);
}

TEST_F(Achievements, TheBodyRoundTripsACounterWithoutTypeHasNoValueBytes)
{
    m_pAdmin->Add(5, "Five", 10, true);
    m_pAdmin->Add(6, "Six", 30, false, false);
    m_pAdmin->AddCounter(1, gEPropertyType_Unknown, "None");
    m_pAdmin->AddCounter(2, gEPropertyType_Int32, "Next");
    m_pAdmin->SetProperty(2, TSI32(-3));
    std::string const strBody = m_pAdmin->Body();
    // The typeless counter: type, ID, name, and the next counter at once.
    std::string const strCounters = std::string("\x02\x00\x00\x00", 4) + std::string("\xFF\xFF\xFF\xFF", 4) +
                                    std::string("\x01\x00\x00\x00", 4) + std::string("\x04\x00", 2) + "None" +
                                    std::string("\x00\x00\x00\x00", 4) + std::string("\x02\x00\x00\x00", 4) +
                                    std::string("\x04\x00", 2) + "Next" + std::string("\xFD\xFF\xFF\xFF", 4);
    // Without this check a shorter body would make the subtraction below wrap round, and substr
    // would throw. The counters are the last part of the body, so comparing its tail is enough.
    ASSERT_GE(strBody.size(), strCounters.size());
    EXPECT_EQ(strBody.substr(strBody.size() - strCounters.size()), strCounters);

    CAchievementAdminUnderTest Other;
    ASSERT_TRUE(Other.ReadBytes(strBody));
    EXPECT_EQ(Other.GetAchievementCount(), 2u);
    EXPECT_EQ(Other.GetImageCount(), 2u);
    EXPECT_EQ(Other.GetPropertyCount(), 2u);
    // The totals are worked out again from the records read: 10 + 30 = 40 in all, and 10 achieved
    // because only record 5 carries the flag.
    EXPECT_EQ(Other.GetCreditsTotal(), 40u);
    EXPECT_EQ(Other.GetCreditsAchieved(), 10u);
    EXPECT_EQ(Other.GetAchievedCount(), 1u);
    EXPECT_EQ(Other.GetPropertyType(1), gEPropertyType_Unknown);
    gCAchievement Six;
    ASSERT_TRUE(Other.GetAchievement(bCString("SIX"), Six)) << "by name, case ignored";
    EXPECT_FALSE(Six.GetShowUnachieved());
    bCString strImage;
    EXPECT_TRUE(Other.GetImage(bCString("img_5"), strImage));
    EXPECT_STREQ(strImage.GetText(), "Img_5");
    // Writing the body again must give the same bytes, which also covers the fields not asked for
    // one by one above.
    EXPECT_EQ(Other.Body(), strBody);
}

TEST_F(Achievements, ADamagedBodyFailsAndLeavesTheMapsAsTheyWere)
{
    m_pAdmin->Add(5, "Five", 10);
    m_pAdmin->AddCounter(2, gEPropertyType_Int64, "Big");
    std::string const strBody = m_pAdmin->Body();
    // Gives the four bytes of a number as they lie in memory, to be put in place of the record
    // count at the start of a body.
    auto const Count = [](TSU32 a_u32Count) { return std::string(reinterpret_cast<char const *>(&a_u32Count), 4); };
    // The second row claims three records where one is stored. The third claims 65537 but is
    // followed by 1,540,000 zero bytes, so there is plenty of data and the cap has to stop it. The
    // last two take 3 and 20 bytes off the end, where the counter lies.
    std::vector<std::pair<char const *, std::string>> const arrCases = {
        {"empty", std::string()},
        {"records above the bytes", Count(3) + strBody.substr(4)},
        {"records above the cap", Count(65537) + std::string(70000 * 22, '\0')},
        {"cut in the last value", strBody.substr(0, strBody.size() - 3)},
        {"cut before the counters", strBody.substr(0, strBody.size() - 20)},
    };
    for (auto const & Case : arrCases)
    {
        // Each case gets its own admin with one record, so a read that cleared or partly filled
        // the maps before failing would show. The total stays at 0 because Add does not calculate
        // it and a failed read must not either.
        CAchievementAdminUnderTest Other;
        Other.Add(9, "Kept", 1);
        EXPECT_FALSE(Other.ReadBytes(Case.second)) << Case.first;
        EXPECT_EQ(Other.GetAchievementCount(), 1u) << Case.first;
        EXPECT_EQ(Other.GetPropertyCount(), 0u) << Case.first;
        EXPECT_EQ(Other.GetCreditsTotal(), 0u) << Case.first;
    }
}

TEST_F(Achievements, TheDumpListsRecordsTotalsAndCountersAtLevelOne)
{
    m_pAdmin->Add(5, "Five", 10, true);
    m_pAdmin->AddCounter(2, gEPropertyType_Int64, "Big");
    // 5000000000 does not fit in 32 bits, so the dump has to format the whole 64-bit value to give
    // the expected line.
    m_pAdmin->SetProperty(2, TSI64(5000000000));
    m_pAdmin->AddCounter(3, gEPropertyType_Float, "Far");
    m_pAdmin->SetProperty(3, TSF32(2.5f));
    // Reads the admin's own body back into it so that the totals are calculated. Add alone would
    // leave them out of step with the records, and the dump would not show 10 / 10.
    ASSERT_TRUE(m_pAdmin->ReadBytes(m_pAdmin->Body()));
    g_arrAchievementLog.clear();
    // The capture is set just before the dump and removed right after it, so lines logged by other
    // code are not gathered. The whole list is compared, and an extra or missing line fails the
    // test too.
    g_SetDebugLogCapture(&AchievementLogCapture, nullptr);
    m_pAdmin->Dump();
    g_SetDebugLogCapture(nullptr, nullptr);
    std::vector<std::string> const arrExpected = {
        "1 ID:          5 | ImageID:   105 | Points:    10 | Achieved: Yes   | Name: Five",
        "1 Total achievement count 1 (1 achieved) | Credits ( 10 / 10 ).",
        "1 ID:          2 | Type/Value: Int64 / 5000000000             | Name: Big",
        "1 ID:          3 | Type/Value: Float / 2.50                   | Name: Far",
        "1 Total property count 2.",
    };
    EXPECT_EQ(g_arrAchievementLog, arrExpected);
}

// The start-up with the files it finds: the library copied for a new user,
// an empty progress file without library and import, a damaged progress
// file left as it was.
TEST(AchievementStartUp, ANewUserGetsACopyOfTheLibraryAndADamagedFileIsLeftAlone)
{
    std::string strLibrary;
    {
        // The library is made once by a real admin in a sandbox of its own, and its bytes are
        // kept. The inner scope ends that sandbox before the cases start theirs.
        CGameSandbox Game;
        ASSERT_EQ(Game.Start(), bEResult_Ok);
        CAchievementAdminUnderTest Maker;
        Maker.Add(1, "One", 10);
        Maker.Add(2, "Two", 20, false, false);
        Maker.AddCounter(3, gEPropertyType_Float, "Far");
        ASSERT_TRUE(Maker.OnWriteAchievements(true));
        strLibrary = Game.Files().Read("data/compiled/library/compiled_achievements.bin");
        ASSERT_FALSE(strLibrary.empty());
    }
    enum EFiles
    {
        EFiles_LibraryOnly,
        EFiles_Neither,
        EFiles_DamagedProgress,
        EFiles_LibraryOnlySilent
    };
    struct SCase
    {
        EFiles enuFiles;
        TSU32  u32Records;
        bool   bProgressAfter;
    };
    // A damaged progress file gives no records even though a good library lies beside it: the
    // library is not used as a fallback. In silent mode the library's two records are loaded, but
    // no progress file is written.
    for (SCase const & Case : {SCase{EFiles_LibraryOnly, 2, true}, SCase{EFiles_Neither, 0, true},
                               SCase{EFiles_DamagedProgress, 0, true}, SCase{EFiles_LibraryOnlySilent, 2, false}})
    {
        CGameSandbox      Game;
        std::string const strDamaged = strLibrary.substr(0, strLibrary.size() / 2);
        if (Case.enuFiles != EFiles_Neither)
            Game.Files().Write("data/compiled/library/compiled_achievements.bin", strLibrary);
        if (Case.enuFiles == EFiles_DamagedProgress)
            Game.Files().Write("data/appdata/achievements.bin", strDamaged);
        // Must be set before Start, because here the game creates the admin itself and runs its
        // normal start-up, unlike the tests that build one by hand.
        Game.App().m_bAchievementAdmin = TSTrue;
        // The mode belongs to the global message admin and not to the sandbox, so it is set before
        // the start and switched off again at the end of the case.
        if (Case.enuFiles == EFiles_LibraryOnlySilent)
            bCMessageAdmin::GetInstance().EnableSilentLogMode();
        ASSERT_EQ(Game.Start(), bEResult_Ok) << Case.enuFiles;
        gCAchievementAdmin * pAdmin = gCAchievementAdmin::GetInstance();
        ASSERT_NE(pAdmin, nullptr);
        EXPECT_EQ(pAdmin->GetModuleLevel(), 40) << "the start-up keeps the level";
        EXPECT_EQ(pAdmin->GetAchievementCount(), Case.u32Records) << Case.enuFiles;
        EXPECT_EQ(Game.Files().Exists("data/appdata/achievements.bin"), Case.bProgressAfter) << Case.enuFiles;
        if (Case.enuFiles == EFiles_DamagedProgress)
        {
            // A change does not write over the user's file either.
            pAdmin->SetAchieved(1);
            pAdmin->Process();
            EXPECT_EQ(Game.Files().Read("data/appdata/achievements.bin"), strDamaged);
        }
        if (Case.enuFiles == EFiles_LibraryOnly)
        {
            // The user's copy holds the library's records; the next start
            // reads it, whatever the library says by then.
            pAdmin->SetAchieved(2);
            pAdmin->Process();
            Game.Stop();
            // An empty library cannot supply any records, so the two found after the restart, with
            // record 2 achieved and its 20 credits, must come from the user's own file.
            Game.Files().Write("data/compiled/library/compiled_achievements.bin", std::string());
            ASSERT_EQ(Game.Start(), bEResult_Ok);
            // The instance is fetched again because the earlier pointer belongs to the game that
            // was stopped.
            pAdmin = gCAchievementAdmin::GetInstance();
            ASSERT_NE(pAdmin, nullptr);
            EXPECT_EQ(pAdmin->GetAchievementCount(), 2u);
            EXPECT_TRUE(pAdmin->GetAchieved(2));
            EXPECT_EQ(pAdmin->GetCreditsAchieved(), 20u);
        }
        if (Case.enuFiles == EFiles_LibraryOnlySilent)
            bCMessageAdmin::GetInstance().DisableSilentLogMode();
    }
}

// The user-statistics service's entry points over the real admin.
TEST_F(Achievements, TheUserStatisticsServiceReachesTheRealAdmin)
{
    m_pAdmin->AddCounter(0x30, gEPropertyType_Float, "Distance");
    m_pAdmin->AddCounter(0x20, gEPropertyType_Int64, "Gold");
    m_pAdmin->SetProperty(0x30, TSF32(2.5f));
    // Writes the values set up above so that the admin is no longer dirty. The later check that a
    // refused write leaves the flag clear depends on this.
    m_pAdmin->Process();
    ASSERT_FALSE(m_pAdmin->IsDirty());

    // Too small a record: 122 and the size it needs; with it, a float is
    // type 5 in the value's first four bytes.
    _XUSER_PROPERTY Property{};
    Property.dwPropertyId = 0x30;
    // The variable goes in and out: the first call finds 16 too small and puts 24 into it, so the
    // second call succeeds without the test setting the size itself.
    TSU32 u32Size         = 16;
    EXPECT_EQ(XUserGetProperty(0, &u32Size, &Property, nullptr), 122u);
    EXPECT_EQ(u32Size, 24u);
    EXPECT_EQ(XUserGetProperty(0, &u32Size, &Property, nullptr), 0u);
    EXPECT_EQ(Property.bType, 5);
    TSF32 fValue = 0.0f;
    // The value field is an array of raw bytes, so the float is copied out and not read through a
    // cast pointer.
    std::memcpy(&fValue, Property.abValue, 4);
    EXPECT_EQ(fValue, 2.5f);

    // A 64-bit counter is not written with four bytes.
    TSI32 const iSmall = 9;
    XUserSetProperty(0, 0x20, 4, &iSmall);
    // Starts at -1 so that the 0 below shows two things: the counter was really read, and the
    // refused write of 9 did not reach it.
    TSI64 i64Gold = -1;
    EXPECT_TRUE(m_pAdmin->GetProperty(0x20, i64Gold));
    EXPECT_EQ(i64Gold, 0);
    EXPECT_FALSE(m_pAdmin->IsDirty());

    // With an overlapped record: pending, and already achieved.
    m_pAdmin->Add(11, "Eleven", 5);
    static TSU8             s_arrOverlapped[32] = {};
    XUSER_ACHIEVEMENT const Record{0, 11};
    // 997 is the Windows code for an operation still pending. The achievement is marked by the
    // time the call returns all the same, so nothing has to wait for a completion.
    EXPECT_EQ(XUserWriteAchievements(1, &Record, reinterpret_cast<_XOVERLAPPED *>(s_arrOverlapped)), 997u);
    EXPECT_TRUE(m_pAdmin->GetAchieved(11));
    EXPECT_TRUE(m_pAdmin->IsDirty());
}

// The raw project's import: the string table and image collection written
// where missing and never overwritten, the records, images and counters.
TEST(AchievementImport, TheProjectGivesRecordsImagesCountersTheStringTableAndTheImageCollection)
{
    CGameSandbox      Game;
    // Each irregular entry serves a check below: string 2 has no translation, string 3 is not
    // below nextId, achievement 2 has no name and names a title that is not listed, and the image
    // path mixes capitals and folders. The properties vary the size, the decimals and the case of
    // the hexadecimal digits.
    std::string const strProject =
        "<Project><GameConfigProject>\n"
        "<LocalizedStrings nextId=\"3\">\n"
        "<LocalizedString id=\"0\"><Translation>Zero</Translation></LocalizedString>\n"
        "<LocalizedString id=\"1\"><Translation>One</Translation></LocalizedString>\n"
        "<LocalizedString id=\"2\"/>\n"
        "<LocalizedString id=\"3\"><Translation>Three</Translation></LocalizedString>\n"
        "</LocalizedStrings>\n"
        "<Images><Image id=\"7\" friendlyName=\"ach_01\"><Path>Textures\\GUI\\Ach_01.PNG</Path></Image></Images>\n"
        "<Achievements>\n"
        "<Achievement id=\"1\" cred=\"10\" imageId=\"7\" friendlyName=\"First\" titleStringId=\"0\"/>\n"
        "<Achievement id=\"2\" cred=\"25\" showUnachieved=\"false\" titleStringId=\"12\"/>\n"
        "</Achievements>\n"
        "<Properties nextId=\"3\">\n"
        "<Property id=\"0x10000001\" dataSize=\"8\"><Format decimals=\"2\"/></Property>\n"
        "<Property id=\"0x10000002\" dataSize=\"8\"><Format/></Property>\n"
        "<Property id=\"0x1000000A\" dataSize=\"2\" friendlyName=\"Odd\"/>\n"
        "<Property id=\"0x20000001\" dataSize=\"4\"/>\n"
        "<Property id=\"0x3000000a\" dataSize=\"4\"/>\n"
        "<Property id=\"0x10000003\" dataSize=\"4\"/>\n"
        "</Properties>\n"
        "</GameConfigProject></Project>\n";
    Game.Files().Write("data/raw/library/achievement/KalderAchievements.xlast", strProject);
    // The import writes the string table and the image collection into these two folders, so they
    // are created, and the raw libraries mounted, before the game starts.
    Game.Files().MakeFolder("data/raw/strings");
    Game.Files().MakeFolder("data/raw/panelkit/imagelists");
    Game.MountRawLibraries();
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    CAchievementAdminUnderTest Admin;
    ASSERT_TRUE(Admin.OnImportAchievements());

    std::string const strTable = Game.Files().Read("data/raw/strings/achievements.csv");
    // ACH_00002 must be there although the project gives it no translation, and the two secret
    // keys although the project does not contain them.
    for (char const * pcKey : {"ACH_Secret_NAME", "ACH_Secret_DESC", "ACH_00000", "ACH_00001", "ACH_00002"})
        EXPECT_NE(strTable.find(pcKey), std::string::npos) << pcKey << ": " << strTable;
    EXPECT_EQ(strTable.find("ACH_00003"), std::string::npos) << "id 3 is not below nextId";
    EXPECT_NE(strTable.find("German_Text"), std::string::npos);
    EXPECT_NE(strTable.find("NAME_SECRET"), std::string::npos);
    EXPECT_NE(strTable.find("Zero"), std::string::npos);
    std::string const strImages = Game.Files().Read("data/raw/panelkit/imagelists/IMC_Achievements.ximc");
    // The texture is listed by its bare file name in small letters: "Textures\GUI\Ach_01.PNG"
    // becomes "ach_01.png".
    EXPECT_NE(strImages.find("\"ach_01.png\""), std::string::npos) << strImages;
    EXPECT_NE(strImages.find("\"img_secret.png\""), std::string::npos);
    EXPECT_NE(strImages.find("\"0; 0; 64; 64\""), std::string::npos);

    EXPECT_EQ(Admin.GetAchievementCount(), 2u);
    EXPECT_EQ(Admin.GetCreditsTotal(), 35u);
    gCAchievement Second;
    ASSERT_TRUE(Admin.GetAchievement(2, Second));
    EXPECT_FALSE(Second.GetShowUnachieved());
    // The key is made from the number alone, filled up to five digits: 12 gives ACH_00012 although
    // no such string is listed. The missing description attribute counts as 0 and gives ACH_00000.
    EXPECT_STREQ(Second.GetTitle().GetID().GetText(), "ACH_00012");
    EXPECT_STREQ(Second.GetDescription().GetID().GetText(), "ACH_00000") << "an absent id";
    bCString strImage;
    EXPECT_TRUE(Admin.GetImage(7, strImage));
    EXPECT_STREQ(strImage.GetText(), "ach_01");
    // Low 16 bits below 3 only; small letters read as 0.
    struct SCounter
    {
        TSU32          u32ID;
        gEPropertyType enuType;
    };
    // A size of 8 gives a Double if the format has decimals and an Int64 if not, and a size of 4
    // gives an Int32. The ID 0x3000000a is stored as 0x30000000, because its small "a" reads as 0,
    // and its low half is then below 3.
    for (SCounter const & Counter :
         {SCounter{0x10000001, gEPropertyType_Double}, SCounter{0x10000002, gEPropertyType_Int64},
          SCounter{0x20000001, gEPropertyType_Int32}, SCounter{0x30000000, gEPropertyType_Int32}})
        EXPECT_EQ(Admin.GetPropertyType(Counter.u32ID), Counter.enuType) << std::hex << Counter.u32ID;
    EXPECT_EQ(Admin.GetPropertyCount(), 4u) << "0x1000000A and 0x10000003 are not below nextId";

    // The files stay as they are on the next import.
    Game.Files().Write("data/raw/strings/achievements.csv", "mine");
    Game.Files().Write("data/raw/panelkit/imagelists/IMC_Achievements.ximc", "mine too");
    Game.Stop();
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    CAchievementAdminUnderTest Again;
    ASSERT_TRUE(Again.OnImportAchievements());
    EXPECT_EQ(Game.Files().Read("data/raw/strings/achievements.csv"), "mine");
    EXPECT_EQ(Game.Files().Read("data/raw/panelkit/imagelists/IMC_Achievements.ximc"), "mine too");
    EXPECT_EQ(Again.GetImageCount(), 1u) << "the image map is filled anyway";
}

TEST(AchievementImport, CounterIdsAndTextureNames)
{
    struct SID
    {
        char const * pcText;
        TSU32        u32ID;
    };
    // Digits fill the number from the top, so "0x1" gives 0x10000000 and not 1. A character that
    // is no capital hexadecimal digit counts as 0 but keeps its place: "0x1G2H3I4J" gives
    // 0x10203040, and "0xabcd1234" keeps only its lower half. An empty text gives 0.
    for (SID const & Case :
         {SID{"0x10000001", 0x10000001u}, SID{"0xFFFF0000", 0xFFFF0000u}, SID{"0xabcd1234", 0x00001234u},
          SID{"0x1", 0x10000000u}, SID{"", 0u}, SID{"0x1G2H3I4J", 0x10203040u}})
        EXPECT_EQ(gCAchievementAdmin::ParsePropertyID(bCString(Case.pcText)), Case.u32ID) << Case.pcText;
    struct SPath
    {
        char const * pcPath;
        char const * pcName;
    };
    // Both kinds of slash end the folder part, and the rest is put in small letters. A separator
    // that is the very first character is not cut off, so "\Top.png" gives "\top.png".
    for (SPath const & Case : {SPath{"Textures\\GUI\\Ach_01.PNG", "ach_01.png"}, SPath{"ACH_02.png", "ach_02.png"},
                               SPath{"gui/Ach_03.png", "ach_03.png"}, SPath{"\\Top.png", "\\top.png"}})
        EXPECT_STREQ(gCAchievementAdmin::TextureName(bCString(Case.pcPath)).GetText(), Case.pcName) << Case.pcPath;
}

// A progress file that cannot be written is reported once, tried again
// every frame and written once it can be.
TEST_F(Achievements, AFailedWriteIsReportedOnceAndTriedAgainUntilItSucceeds)
{
    m_pAdmin->AddCounter(0x10, gEPropertyType_Int32, "Kills");
    // A folder where the file should be: every write fails.
    std::filesystem::create_directories(m_Game.Files().Path("data/appdata/achievements.bin/held"));
    ASSERT_TRUE(m_pAdmin->SetProperty(0x10, TSI32(3)));
    // Created before the first frame, so the report of the first failure is not missed. It lives
    // to the end of the test, so the counts below add up: 1 after the first failure and 2 after
    // the second.
    CAchievementFaults Faults;
    // Three frames fail in a row. The admin stays dirty, which makes it try again each time, but
    // only the first failure is reported, so a lasting fault does not fill the log.
    for (int i = 0; i < 3; ++i)
        m_pAdmin->Process();
    EXPECT_TRUE(m_pAdmin->IsDirty());
    EXPECT_EQ(Faults.Count("the progress file cannot be written"), 1u);
    // With the folder out of the way the next frame succeeds, without any new change to the
    // counter, because the admin is still dirty from the first one.
    std::filesystem::remove_all(m_Game.Files().Path("data/appdata/achievements.bin"));
    m_pAdmin->Process();
    EXPECT_FALSE(m_pAdmin->IsDirty());
    CAchievementAdminUnderTest Reader;
    ASSERT_TRUE(Reader.OnReadAchievements(false));
    TSI32 iKills = 0;
    EXPECT_TRUE(Reader.GetProperty(0x10, iKills));
    EXPECT_EQ(iKills, 3);
    // A later failure is reported again.
    std::filesystem::remove_all(m_Game.Files().Path("data/appdata/achievements.bin"));
    // The successful write in between makes the admin ready to report again. The file it wrote had
    // to be removed first, since a folder of that name cannot be made beside it.
    std::filesystem::create_directories(m_Game.Files().Path("data/appdata/achievements.bin/held"));
    ASSERT_TRUE(m_pAdmin->SetProperty(0x10, TSI32(4)));
    m_pAdmin->Process();
    EXPECT_EQ(Faults.Count("the progress file cannot be written"), 2u);
    // Takes the blocking folder away again before the fixture shuts the admin and the game down.
    std::filesystem::remove_all(m_Game.Files().Path("data/appdata/achievements.bin"));
}
