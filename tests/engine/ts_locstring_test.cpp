/*
 * Checks the string handles eCLocString and eCLocStringEx, which hold a key, the extended one also
 * a column, and fetch their text through eCLocAdmin2 when asked. The fixture mounts the tables,
 * builds the admin and fixes the clock, in that order, before a test body runs. With the time
 * fixed, the tests can predict generated keys from m_strStamp and a two-digit counter.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/core/ts_locstring.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "ts_loctesting.h"

namespace
{
    // A tip string as the engine's tips use it: its keys go into the
    // "document" table.
    class eCTipString : public eCLocString
    {
    public:
        using eCLocString::eCLocString;
        // Holds the table prefix up to the colon and then the start of the key, so a generated key
        // goes into "document" and begins with "TIP_".
        bCString GetPrefix() const override { return bCString("document:TIP_"); }
    };

    // The using-declaration for GenerateID makes it callable from the tests. The prefix has no "_"
    // at its end because the extended form adds one.
    class eCTestLocStringEx : public eCLocStringEx
    {
    public:
        using eCLocStringEx::eCLocStringEx;
        using eCLocStringEx::GenerateID;
        bCString GetPrefix() const override { return bCString("document:NOTE"); }
    };

    TSI64 FixedClock()
    {
        return 1715938200; // 2024-05-17 09:30:00 UTC
    }

    std::string Text(bCUnicodeString const & a_strText)
    {
        return g_Narrow(a_strText);
    }

    // The "doc" table under the prefix "document" as well, the clock fixed.
    class LocStringTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Two sections name the same CSV, so the sandbox texts can be reached under "doc:" and
            // "document:" alike.
            std::string const strIni = g_LocIni() + "[documents]\r\nprefix=document\r\ncsv=#K4:/data/loc/doc.csv\r\n"
                                                    "bin=#K4:/data/loc/doc.bin\r\n";
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, strIni));
            eCLocAdmin2::GetInstance();
            eCLocString::SetUtcClock(&FixedClock);
            // The computer name is asked for at run time, since it differs between machines. The
            // stamp ends in "_", so a test only appends the counter, as in "00".
            m_strStamp = std::string(eCLocString::GetComputerName().GetText()) + "_2024-05-17_09-30-00_";
        }
        // The clock is static and would otherwise stay fixed for tests that run later in the
        // process.
        void TearDown() override { eCLocString::SetUtcClock(nullptr); }

        // A member rather than a local of SetUp, so that the files stay mounted during the test
        // body.
        CEngineFileSandbox m_Sandbox;
        std::string        m_strStamp;
    };
} // namespace

TEST_F(LocStringTest, AMissingKeyShowsNAAndThePlainFormsGiveNothing)
{
    eCLocString const Missing(bCString("HUD2_ParentalControlsDenied"));
    // Only GetText puts "N/A: " and the key in place of a missing text; code that must detect a
    // missing text needs one of the plain forms or ExistsID.
    EXPECT_EQ(Text(Missing.GetText()), "N/A: HUD2_ParentalControlsDenied");
    EXPECT_EQ(Text(Missing.GetPlainText()), "");
    EXPECT_EQ(Text(Missing.GetString()), "");
    EXPECT_STREQ(static_cast<bCString>(Missing).GetText(), "");
    EXPECT_FALSE(Missing.ExistsID());

    eCLocString Hello(bCString("doc:Hello"));
    EXPECT_TRUE(Hello.ExistsID());
    EXPECT_EQ(Text(Hello.GetText()), "Hi");
    EXPECT_EQ(Text(Hello.GetText(bCString("German_Text"))), "Hallo");
    EXPECT_EQ(Text(Hello.GetPlainText(bCString("French_Text"))), "");
    EXPECT_EQ(Text(static_cast<bCUnicodeString>(Hello)), "Hi");
    EXPECT_STREQ(Hello.GetID().GetText(), "doc:Hello");
    // The handle keeps no text: after the key changes, the next GetText looks up the new one.
    Hello.SetID(bCString("doc:Bye"));
    EXPECT_EQ(Text(Hello.GetText()), "Goodbye");

    eCLocStringEx const HelloGerman(bCString("doc:Hello"), bCString("German_Text"));
    EXPECT_EQ(Text(HelloGerman.GetText()), "Hallo");
    EXPECT_EQ(Text(eCLocStringEx(bCString("doc:None"), bCString("German_Text")).GetText()), "N/A: doc:None");
}

TEST_F(LocStringTest, HandlesCompareTheirKeysExactlyAndTheExtendedFormItsColumnToo)
{
    EXPECT_TRUE(eCLocString(bCString("doc:Hello")) == eCLocString(bCString("doc:Hello")));
    // Key comparison is case-sensitive, so "doc:Hello" and "doc:hello" are different handles.
    EXPECT_TRUE(eCLocString(bCString("doc:Hello")) != eCLocString(bCString("doc:hello")));
    eCLocStringEx const English(bCString("doc:Hello"), bCString("English_Text"));
    eCLocStringEx const German(bCString("doc:Hello"), bCString("German_Text"));
    EXPECT_FALSE(English == German);
    EXPECT_TRUE(English != German);
    EXPECT_TRUE(English == eCLocStringEx(English));
    eCLocStringEx Copy;
    Copy = German;
    EXPECT_TRUE(Copy == German);
}

TEST_F(LocStringTest, GeneratedKeysCarryPrefixComputerTimeAndTheFirstFreeCounter)
{
    eCTipString Tip;
    // Composing a key does not reserve it: GenerateID right after it still gets counter 00.
    EXPECT_STREQ(Tip.ComposeID(bCString("document:TIP_")).GetText(), ("document:TIP_" + m_strStamp + "00").c_str());
    ASSERT_TRUE(Tip.GenerateID());
    // The handle keeps the key without "document:", while the admin has it registered in that
    // table, as the next check shows.
    EXPECT_STREQ(Tip.GetID().GetText(), ("TIP_" + m_strStamp + "00").c_str());
    EXPECT_TRUE(eCLocAdmin2::GetInstance().ExistsID(bCString(("document:TIP_" + m_strStamp + "00").c_str())));
    eCTipString Second;
    ASSERT_TRUE(Second.GenerateID());
    // Same computer and same second, so 00 is taken and the counter moves on to 01.
    EXPECT_STREQ(Second.GetID().GetText(), ("TIP_" + m_strStamp + "01").c_str());

    // The basic form has no prefix: its key names no table and is refused.
    eCLocString Plain(bCString("old"));
    EXPECT_FALSE(Plain.GenerateID());
    // A failed GenerateID does not keep the former key: "old" is gone and the handle is empty.
    EXPECT_STREQ(Plain.GetID().GetText(), "");

    // The extended form puts "_" after the prefix and keeps the whole key.
    eCTestLocStringEx Note(bCString("x"), bCString("German_Text"));
    ASSERT_TRUE(Note.GenerateID());
    EXPECT_STREQ(Note.GetID().GetText(), ("document:NOTE_" + m_strStamp + "00").c_str());
}

TEST_F(LocStringTest, InsertTextAddsTheKeyOrGeneratesOneWhenTheKeyIsRefused)
{
    eCLocString New(bCString("doc:Fresh"));
    EXPECT_TRUE(New.InsertText(bCString("Fresh text")));
    EXPECT_EQ(Text(New.GetText()), "Fresh text");
    EXPECT_TRUE(New.InsertText(bCUnicodeString("Again"))); // the key exists: the text is replaced
    EXPECT_EQ(Text(New.GetText()), "Again");

    eCTipString Tip(bCString("no table"));
    EXPECT_TRUE(Tip.InsertText(bCString("A tip")));
    // "no table" has no prefix that names a table, so the insert is refused and a key is generated
    // from GetPrefix instead.
    EXPECT_STREQ(Tip.GetID().GetText(), ("TIP_" + m_strStamp + "00").c_str());
    // The stored key lacks its table prefix; the text is still found because such a key is tried
    // in every table.
    EXPECT_EQ(Text(Tip.GetText()), "A tip");

    eCLocString Lost(bCString("no table"));
    // The fallback fails here as well: without a prefix the generated key is refused like the
    // given one.
    EXPECT_FALSE(Lost.InsertText(bCString("Nowhere")));

    eCLocStringEx Ex(bCString("doc:Fresh"), bCString("German_Text"));
    EXPECT_TRUE(Ex.InsertText(bCString("Frisch")));
    EXPECT_EQ(Text(Ex.GetText()), "Frisch");
    // The extended handle wrote to its own German column, so the English text under the same key
    // is unchanged.
    EXPECT_EQ(Text(New.GetText()), "Again");
}

TEST_F(LocStringTest, TheStreamFormIsTheKeyAndTheColumnReadWithoutLookup)
{
    bCMemoryStream      Stream;
    eCLocString const   Hello(bCString("doc:Hello"));
    eCLocStringEx const German(bCString("doc:Hello"), bCString("German_Text"));
    Stream << Hello << German;
    // The base library's string form: u16 length, then the characters.
    EXPECT_EQ(Stream.GetSize(), 2 + 9 + 2 + 9 + 2 + 11);
    ASSERT_TRUE(Stream.Seek(0, bEStreamSeekMode_Begin));
    eCLocString   ReadHello;
    eCLocStringEx ReadGerman;
    Stream >> ReadHello >> ReadGerman;
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_TRUE(ReadHello == Hello);
    EXPECT_TRUE(ReadGerman == German);
    // Reading restores key and column without touching the tables; the lookup happens with the
    // GetText below.
    EXPECT_FALSE(ReadGerman.IsAttached());
    EXPECT_EQ(Text(ReadGerman.GetText()), "Hallo");
}
