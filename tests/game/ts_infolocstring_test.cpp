/*
 * Checks the keys and texts of info strings against small tables mounted in a sandbox. The fixture
 * mounts an "info" and an "npcInfo" table, selects English and fixes the clock, so that a composed
 * key depends only on the table, the machine's name and a known time. The tests then compose and
 * reserve keys, switch the language under a living string, and take away the table or the column
 * it needs. The region names at the end need none of this and run without the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/infos/ts_infolocation.h"
#include "game/infos/ts_infolocstring.h"
#include "game/infos/ts_npcinfolocstring.h"
#include "winframe/ts_locstring.h"

namespace
{
    // The "info" table with one line in two languages (text and stage
    // direction each) and an empty "npcInfo" table; the clock fixed.
    char const * const g_pcInfoTable = "ID|English_Text|English_StageDir|German_Text|German_StageDir\r\n"
                                       "INFO_Line|Hi|(waves)|Hallo|(winkt)\r\n";

    TSI64 FixedClock()
    {
        return 1715938200; // 2024-05-17 09:30:00 UTC
    }

    class InfoLocStringTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Written before the mount, because the ini text below already names this file.
            m_Sandbox.Write("data/loc/npcinfo.csv", "ID|English_Text\r\n");
            std::string const strIni = g_LocIni("info") +
                                       "[npcinfos]\r\nprefix=npcInfo\r\ncsv=#K4:/data/loc/npcinfo.csv\r\n"
                                       "bin=#K4:/data/loc/npcinfo.bin\r\n";
            // A failed assertion leaves SetUp here; the test body is then skipped, but TearDown
            // still runs.
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, strIni, g_pcInfoTable));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            eCLocString::SetUtcClock(&FixedClock);
            // Generated keys contain this name, so the expected keys are built from it and hold on
            // any machine.
            m_strHost = eCLocString::GetComputerName().GetText();
        }
        void TearDown() override
        {
            // The clock is shared by the whole process; without this, later tests would still get
            // the fixed time.
            eCLocString::SetUtcClock(nullptr);
            eCLocAdmin2::Shutdown();
        }

        CEngineFileSandbox m_Sandbox;
        std::string        m_strHost;
    };
} // namespace

TEST_F(InfoLocStringTest, NewInfoKeysCarryTheComputerNameAndTheTablesNextFreeNumber)
{
    gCInfoLocString Line;
    EXPECT_STREQ(Line.GetPrefix().GetText(), "info:INFO_");
    // The table's one key, INFO_Line, carries no number, so counting starts at 00000001.
    EXPECT_STREQ(Line.ComposeID(Line.GetPrefix()).GetText(), ("info:INFO_" + m_strHost + "_00000001").c_str());

    // Generating stores the key without its table part and reserves it, so
    // the next key composed on this machine differs.
    ASSERT_TRUE(Line.GenerateID());
    EXPECT_STREQ(Line.GetID().GetText(), ("INFO_" + m_strHost + "_00000001").c_str());
    EXPECT_TRUE(eCLocAdmin2::GetInstance().ExistsID(bCString(("info:INFO_" + m_strHost + "_00000001").c_str())));
    gCInfoLocString Next;
    ASSERT_TRUE(Next.GenerateID());
    EXPECT_STREQ(Next.GetID().GetText(), ("INFO_" + m_strHost + "_00000002").c_str());

    // Copies keep the key.
    gCInfoLocString Copy(Next);
    EXPECT_STREQ(Copy.GetID().GetText(), Next.GetID().GetText());
    Copy = Line;
    EXPECT_STREQ(Copy.GetID().GetText(), Line.GetID().GetText());
}

TEST_F(InfoLocStringTest, WithoutAnInfoTableNoKeyIsMadeAndGenerationFails)
{
    // TearDown shuts the tables down once more after this, so a second Shutdown has to be
    // harmless.
    eCLocAdmin2::Shutdown();
    ASSERT_EQ(CFXLocTable::GetInstance().FindTableByPrefix(bCString("info").GetUnicodeText()), nullptr);
    // The string starts with a key so that the last check can show a failed GenerateID empties it
    // and does not leave "old" behind.
    gCInfoLocString Line(bCString("old"));
    EXPECT_STREQ(Line.ComposeID(Line.GetPrefix()).GetText(), "");
    EXPECT_FALSE(Line.GenerateID());
    EXPECT_STREQ(Line.GetID().GetText(), "");
}

TEST_F(InfoLocStringTest, NPCInfoKeysAreComposedAsEveryLocalisedStringsAre)
{
    gCNPCInfoLocString Note;
    EXPECT_STREQ(Note.GetPrefix().GetText(), "npcInfo:NPCINFO_");
    ASSERT_TRUE(Note.GenerateID());
    // Unlike the numbered info keys, this one carries the time: FixedClock's 1715938200 becomes
    // 2024-05-17_09-30-00.
    EXPECT_STREQ(Note.GetID().GetText(), ("NPCINFO_" + m_strHost + "_2024-05-17_09-30-00_00").c_str());
}

TEST_F(InfoLocStringTest, TheStageDirectionFollowsTheSelectedLanguage)
{
    gCInfoLocString Line(bCString("INFO_Line"));
    EXPECT_EQ(g_Narrow(Line.GetText()), "Hi");
    EXPECT_EQ(g_Narrow(Line.GetStageDirection()), "(waves)");

    // The same string object is asked again: the stage direction is looked up at each call, so a
    // language switch needs no new string.
    eCLocAdmin2::GetInstance().SetTextLanguage(bCString("German"), TSFalse, TSTrue);
    EXPECT_EQ(g_Narrow(Line.GetStageDirection()), "(winkt)");
    Line.SetStageDirection(bCString("(nickt)").GetUnicodeText());
    EXPECT_EQ(g_Narrow(Line.GetStageDirection()), "(nickt)");
    // Only the German stage direction changed.
    EXPECT_EQ(g_Narrow(Line.GetText(bCString("German_Text"))), "Hallo");
    EXPECT_EQ(g_Narrow(Line.GetText(bCString("English_StageDir"))), "(waves)");
    EXPECT_EQ(g_Narrow(Line.GetText(bCString("German_StageDir"))), "(nickt)");
}

TEST_F(InfoLocStringTest, WithoutASelectedColumnTheStageDirectionIsTheEmptyColumnsCell)
{
    gCInfoLocString Line(bCString("INFO_Line"));
    CFXLocTable::GetInstance().SelectColumns(bCString("NoSuchColumn").GetUnicodeText());
    // The expected text is not spelled out: whatever the lookup gives for an empty column name,
    // the stage direction must match it.
    EXPECT_EQ(g_Narrow(Line.GetStageDirection()), g_Narrow(Line.GetText(bCString())));
    // Rules out a fall back to English, which was selected before.
    EXPECT_NE(g_Narrow(Line.GetStageDirection()), "(waves)");
    // Writing goes nowhere: no column of that name exists.
    Line.SetStageDirection(bCString("(shouts)").GetUnicodeText());
    EXPECT_EQ(g_Narrow(Line.GetText(bCString("English_StageDir"))), "(waves)");
    EXPECT_EQ(g_Narrow(Line.GetText(bCString("German_StageDir"))), "(winkt)");
}

TEST(InfoLocation, RegionsHaveTheirLocationIDsAndOthersNone)
{
    struct SCase
    {
        TSI32        m_iValue;
        char const * m_pcID;
    };
    // 4 and -1 lie just outside the named regions 0 to 3 and must give an empty name.
    for (SCase const & Case :
         {SCase{0, "Main"}, SCase{1, "Harbor"}, SCase{2, "Monastery"}, SCase{3, "Don"}, SCase{4, ""}, SCase{-1, ""}})
        EXPECT_STREQ(g_GetInfoLocationID(static_cast<gEInfoLocation>(Case.m_iValue)).GetText(), Case.m_pcID)
            << Case.m_iValue;
}
