#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "support/ts_deathteststyle.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_mountedfolder.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    bCUnicodeString U(const char16_t * a_pText)
    {
        return bCUnicodeString(a_pText);
    }

    std::u16string S(const bCUnicodeString & a_strText)
    {
        return std::u16string(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
    }

    const char * const s_pcUiCsv  = "Key|English|German\r\n"
                                    "Title|Kalder|Kalder (de)\r\n"
                                    "Start|Start game|Spiel starten\r\n"
                                    "Blank||leer\r\n"
                                    "Cafe|Caf\xE9|Caf\xE9\r\n";
    const char * const s_pcDlgCsv = "Key|English|German\r\n"
                                    "Hello|Hello there|Hallo\r\n"
                                    "Bye|Farewell|Lebewohl\r\n";

    class CVersionControl : public IRKVersionControlProvider2
    {
    public:
        bool HandleVersionControlAction(const SRKVersionControlAction &) override
        {
            ++m_iRequests;
            return m_bAllow;
        }
        bool  m_bAllow    = true;
        TSI32 m_iRequests = 0;
    };

    // Two tables, ui and dlg (in that order), under a mounted temporary
    // folder, imported with English selected; the registrations go again
    // after each test.
    class FXLocString : public CWFMountedFolderTest
    {
    protected:
        FXLocString() : CWFMountedFolderTest("loc") {}

        void SetUp() override
        {
            CWFMountedFolderTest::SetUp();
            if (SetUpStopped())
                return;
            m_Folder.Write("loc/ui.csv", s_pcUiCsv);
            m_Folder.Write("loc/dlg.csv", s_pcDlgCsv);
            ASSERT_TRUE(m_Table.RegisterPrefixPath(U(u"ui"), bCString("#K4:/loc/ui.csv"), bCString("#K4:/loc/ui.bin")));
            ASSERT_TRUE(
                m_Table.RegisterPrefixPath(U(u"dlg"), bCString("#K4:/loc/dlg.csv"), bCString("#K4:/loc/dlg.bin")));
            ASSERT_TRUE(m_Table.Import(nullptr));
            ASSERT_TRUE(m_Table.SelectColumns(U(u"English")));
        }

        void TearDown() override
        {
            m_Table.DeleteAll();
            if (m_pProvider)
                m_System.UnregisterVersionControlProvider(m_pProvider);
        }

        // Replaces a CSV and dates it away from its cache, so that the next
        // import reads the CSV (a rewrite within one clock tick would
        // otherwise keep the cache's time stamp).
        void Rewrite(const char * a_pcName, const char * a_pcContent, TSI32 a_iSecondsAhead)
        {
            std::string strName = std::string("loc/") + a_pcName;
            m_Folder.Write(strName.c_str(), a_pcContent);
            struct timespec Times[2];
            ::clock_gettime(CLOCK_REALTIME, &Times[0]);
            Times[0].tv_sec += a_iSecondsAhead;
            Times[1] = Times[0];
            ASSERT_EQ(::utimensat(AT_FDCWD, m_Folder.Path(strName.c_str()).GetText(), Times, 0), 0);
        }

        void UseVersionControl(bool a_bAllow)
        {
            m_Provider.m_bAllow = a_bAllow;
            m_pProvider         = &m_Provider;
            ASSERT_TRUE(m_System.RegisterVersionControlProvider(m_pProvider));
        }

        CFXLocTable &     m_Table = CFXLocTable::GetInstance();
        CVersionControl   m_Provider;
        CVersionControl * m_pProvider = nullptr;
    };
} // namespace

TEST(FXLocTable, OneInstanceAndCopiesHoldNothing)
{
    CFXLocTable & Instance = CFXLocTable::GetInstance();
    EXPECT_EQ(&Instance, &CFXLocTable::GetInstance());
    EXPECT_EQ(&Instance, CFXLocTable::FindInstance());
    // The paths are only registered, never opened: no folder is needed.
    ASSERT_TRUE(Instance.RegisterPrefixPath(U(u"ui"), bCString("/tmp/none/ui.csv"), bCString("/tmp/none/ui.bin")));

    // A copy is a new, empty map; assigning leaves the target as it was.
    CFXLocTable Copy(Instance);
    EXPECT_EQ(Copy.GetTableCount(), 0);
    EXPECT_EQ(Copy.FindTableByPrefix(U(u"ui")), nullptr);
    ASSERT_TRUE(Copy.RegisterPrefixPath(U(u"dlg"), bCString("/tmp/none/dlg.csv"), bCString("/tmp/none/dlg.bin")));
    Instance = Copy;
    EXPECT_EQ(Instance.GetTableCount(), 1);
    EXPECT_NE(Instance.FindTableByPrefix(U(u"ui")), nullptr);
    EXPECT_EQ(Instance.FindTableByPrefix(U(u"dlg")), nullptr);
    Copy = Instance;
    EXPECT_NE(Copy.FindTableByPrefix(U(u"dlg")), nullptr);
    EXPECT_EQ(Copy.FindTableByPrefix(U(u"ui")), nullptr);

    Instance.DeleteAll();
}

TEST_F(FXLocString, ReadsByKey)
{
    struct SCase
    {
        const char *   Key;
        std::u16string Text;
        std::u16string Plain;
    };
    const SCase Cases[] = {
        {"ui:Start", u"Start game", u"Start game"},
        {"UI:start", u"Start game", u"Start game"}, // prefix and key without regard to case
        {"Hello", u"Hello there", u"Hello there"},  // no prefix: every table in order
        {"ui:Missing", u"N/A: ui:Missing", u""},
        {"ui:Hello", u"N/A: ui:Hello", u""}, // a known prefix searches its table only
        {"xx:Title", u"N/A: xx:Title", u""}, // an unknown prefix tries the whole key
        {"ui:Blank", u"", u""},              // an empty translation is a text
        {"", u"N/A: ", u""},
        {"ui:Cafe", u"Caf\u00E9", u"Caf\u00E9"}, // 8-bit files widen byte for byte
    };
    for (const SCase & Case : Cases)
    {
        SCOPED_TRACE(Case.Key);
        CFXLocString Text{bCString(Case.Key)};
        EXPECT_EQ(S(Text.GetKey()), S(bCString(Case.Key).GetUnicodeText()));
        EXPECT_EQ(S(Text.GetText()), Case.Text);
        EXPECT_EQ(S(Text.GetPlainText()), Case.Plain);
        EXPECT_EQ(S(static_cast<bCUnicodeString>(Text)), Case.Text);
        // Found texts are cached; a missing key stays unattached.
        EXPECT_EQ(Text.IsAttached(), Case.Text.rfind(u"N/A: ", 0) != 0);
        EXPECT_EQ(Text.IsKeyValid(), Text.IsAttached());
    }
}

TEST_F(FXLocString, EightBitForms)
{
    CFXLocString Text(bCString("ui:Cafe"));
    EXPECT_EQ(static_cast<bCString>(Text), bCString("Caf\xE9"));
    EXPECT_TRUE(Text.SetText(bCString("Th\xE9")));
    EXPECT_EQ(S(Text.GetText()), u"Th\u00E9");
    // Units above 255 have no 8-bit form: the conversion stops there.
    EXPECT_TRUE(Text.SetText(U(u"ab\u20ACcd")));
    EXPECT_EQ(static_cast<bCString>(Text), bCString("ab"));

    // A key given in 8 bits is widened byte for byte.
    CFXLocString Keyed(bCString("ui:Gr\xFC\xDF"));
    EXPECT_EQ(S(Keyed.GetKey()), u"ui:Gr\u00FC\u00DF");
    EXPECT_TRUE(Keyed.InsertText(bCString("\xC4")));
    EXPECT_EQ(S(Keyed.GetText()), u"\u00C4");
}

TEST_F(FXLocString, EditThroughAnotherHandleShowsWithoutResolve)
{
    CFXLocString Reader(bCString("ui:Start"));
    ASSERT_EQ(S(Reader.GetText()), u"Start game");
    EXPECT_FALSE(Reader.IsModified());

    CFXLocString Writer(bCString("ui:START"));
    EXPECT_TRUE(Writer.SetText(U(u"Begin")));
    EXPECT_TRUE(Reader.IsModified());
    EXPECT_EQ(S(Reader.GetText()), u"Begin");
    EXPECT_FALSE(Reader.IsModified());

    // A named column is written without touching the selected one.
    EXPECT_TRUE(Writer.SetText(U(u"German"), U(u"Los")));
    EXPECT_FALSE(Reader.IsModified());
    EXPECT_EQ(S(Reader.GetText(U(u"German"))), u"Los");
    EXPECT_EQ(S(Reader.GetText()), u"Begin");
}

TEST_F(FXLocString, ReimportRefreshesEveryHandle)
{
    CFXLocString   Title(bCString("ui:Title"));
    CFXLocString   Hello(bCString("dlg:Hello"));
    CFXLocStringEx German(U(u"dlg:Bye"), U(u"German"));
    ASSERT_EQ(S(Title.GetText()), u"Kalder");
    CFXLocString Copy(Title);
    ASSERT_EQ(S(Hello.GetText()), u"Hello there");
    ASSERT_EQ(S(German.GetText()), u"Lebewohl");
    ASSERT_TRUE(Copy.IsAttached());

    Rewrite("ui.csv", "Key|English|German\r\nTitle|Kalder II|Kalder II\r\n", 10);
    Rewrite("dlg.csv", "Key|English|German\r\nHello|Hi|Servus\r\nBye|Bye|Tsch\xFCs\r\n", -10);
    ASSERT_TRUE(m_Table.Import(nullptr));
    ASSERT_TRUE(m_Table.SelectColumns(U(u"English")));

    EXPECT_TRUE(Title.IsModified());
    EXPECT_EQ(S(Title.GetText()), u"Kalder II");
    EXPECT_EQ(S(Copy.GetText()), u"Kalder II");
    EXPECT_EQ(S(Hello.GetText()), u"Hi");
    EXPECT_EQ(S(German.GetText()), u"Tsch\u00FCs");

    // A second import reads the caches written by the first: new blocks
    // again, and the same texts.
    ASSERT_TRUE(m_Table.Import(nullptr));
    ASSERT_TRUE(m_Table.SelectColumns(U(u"English")));
    EXPECT_TRUE(Title.IsModified());
    EXPECT_EQ(S(Title.GetText()), u"Kalder II");

    // A row the new file no longer has reads as missing.
    CFXLocString Gone(bCString("ui:Start"));
    EXPECT_EQ(S(Gone.GetText()), u"N/A: ui:Start");
}

TEST_F(FXLocString, SelectingAnotherColumnAloneKeepsTheOldCell)
{
    CFXLocString Start(bCString("ui:Start"));
    ASSERT_EQ(S(Start.GetText()), u"Start game");

    ASSERT_TRUE(m_Table.SelectColumns(U(u"German")));
    EXPECT_FALSE(Start.IsModified());
    EXPECT_EQ(S(Start.GetText()), u"Start game");
    EXPECT_EQ(S(CFXLocString(bCString("ui:Start")).GetText()), u"Spiel starten"); // a new handle looks up

    Start.Resolve();
    EXPECT_EQ(S(Start.GetText()), u"Spiel starten");

    // A flagged cell is looked up again, in the column selected now.
    CFXLocString Title(bCString("ui:Title"));
    ASSERT_TRUE(m_Table.SelectColumns(U(u"English")));
    ASSERT_EQ(S(Title.GetText()), u"Kalder");
    ASSERT_TRUE(m_Table.SelectColumns(U(u"German")));
    ASSERT_TRUE(m_Table.SetValue(U(u"English"), U(u"ui:Title"), U(u"Kalder!")));
    EXPECT_TRUE(Title.IsModified());
    EXPECT_EQ(S(Title.GetText()), u"Kalder (de)");

    // A language no table has selects nothing: every key is missing.
    ASSERT_TRUE(m_Table.SelectColumns(U(u"French")));
    Start.Resolve();
    EXPECT_FALSE(Start.IsAttached());
    EXPECT_EQ(S(Start.GetText()), u"N/A: ui:Start");
}

TEST_F(FXLocString, SetKeyDropsTheCachedCell)
{
    CFXLocString Text(bCString("ui:Title"));
    ASSERT_EQ(S(Text.GetText()), u"Kalder");
    ASSERT_TRUE(Text.IsAttached());

    Text.SetKey(U(u"ui:Title"));
    EXPECT_FALSE(Text.IsAttached());
    EXPECT_EQ(S(Text.GetKey()), u"ui:Title");
    EXPECT_EQ(S(Text.GetText()), u"Kalder");

    // After a language switch the same key reads the new language at once.
    ASSERT_TRUE(m_Table.SelectColumns(U(u"German")));
    Text.SetKey(bCString("ui:Start"));
    EXPECT_EQ(S(Text.GetKey()), u"ui:Start");
    EXPECT_EQ(S(Text.GetText()), u"Spiel starten");
    Text.SetKey("dlg:Bye");
    EXPECT_EQ(S(Text.GetText()), u"Lebewohl");

    CFXLocStringEx Ex(U(u"ui:Title"), U(u"English"));
    ASSERT_EQ(S(Ex.GetText()), u"Kalder");
    Ex.SetKey(U(u"ui:Title"));
    EXPECT_FALSE(Ex.IsAttached());
    EXPECT_TRUE(Ex.GetText() == U(u"Kalder"));
    Ex.SetColumn(U(u"English"));
    EXPECT_FALSE(Ex.IsAttached());
    Ex.SetColumn("German");
    EXPECT_EQ(S(Ex.GetColumn()), u"German");
    EXPECT_EQ(S(Ex.GetText()), u"Kalder (de)");
    Ex.SetKey(bCString("ui:Start"));
    EXPECT_EQ(S(Ex.GetText()), u"Spiel starten");
}

TEST_F(FXLocString, LettingGoDoesNotMakeTheCellStaleForOthers)
{
    CFXLocString Kept(bCString("ui:Title"));
    ASSERT_EQ(S(Kept.GetText()), u"Kalder");

    // Copies, assignments, key changes, one-off reads and key checks all let
    // a handle on the same cell go.
    {
        CFXLocString Copy(Kept);
        EXPECT_TRUE(Copy.IsAttached()); // shared, without a lookup
        CFXLocString Assigned;
        Assigned = Kept;
        EXPECT_TRUE(Assigned.IsAttached());
        EXPECT_EQ(S(Assigned.GetKey()), u"ui:Title");
        Assigned = Assigned;
        EXPECT_TRUE(Assigned.IsAttached());
        CFXLocString Moved(std::move(Copy));
        EXPECT_TRUE(Moved.IsAttached());
        Assigned.SetKey(bCString("ui:Start"));
        CFXLocString Other(bCString("ui:Title"));
        EXPECT_EQ(S(Other.GetText(U(u"German"))), u"Kalder (de)");
        EXPECT_EQ(S(Other.GetText()), u"Kalder");
        Other.Resolve();
        CFXLocStringEx Checked(U(u"ui:Title"));
        EXPECT_TRUE(Checked.IsKeyValid());
        EXPECT_EQ(S(Checked.GetText()), u"Kalder");
        // Reads of the value through the map itself.
        bCUnicodeString strValue;
        ASSERT_TRUE(m_Table.LookupValue(U(u"ui:Title"), strValue));
        ASSERT_TRUE(m_Table.LookupValue(U(u"German"), U(u"ui:Title"), strValue));
        EXPECT_EQ(S(strValue), u"Kalder (de)");
    }
    EXPECT_FALSE(Kept.IsModified());

    // The table replacing the cell still flags it.
    ASSERT_TRUE(m_Table.SetValue(U(u"ui:Title"), U(u"Kalder 2")));
    EXPECT_TRUE(Kept.IsModified());
    EXPECT_EQ(S(Kept.GetText()), u"Kalder 2");
    EXPECT_FALSE(Kept.IsModified());

    // A cell the table dropped stays flagged for the handles still on it
    // when one of them lets go.
    CFXLocString Twin(Kept);
    ASSERT_TRUE(m_Table.DeleteKey(U(u"ui:Title")));
    Twin.SetKey(U(u"ui:Start"));
    EXPECT_TRUE(Kept.IsModified());
    EXPECT_EQ(S(Kept.GetText()), u"N/A: ui:Title");
}

TEST_F(FXLocString, OneOffColumnReads)
{
    struct SCase
    {
        const char *   Key;
        const char *   Column;
        std::u16string Text;
        std::u16string Plain;
    };
    const SCase Cases[] = {
        {"ui:Start", "German", u"Spiel starten", u"Spiel starten"},
        {"ui:Start", "GERMAN", u"Spiel starten", u"Spiel starten"},
        {"Bye", "German", u"Lebewohl", u"Lebewohl"},
        {"ui:Blank", "German", u"leer", u"leer"},
        {"ui:Start", "Klingon", u"N/A: ui:Start", u""},
        {"ui:Missing", "German", u"N/A: ui:Missing", u""},
        {"ui:Start", "", u"N/A: ui:Start", u""},
    };
    for (const SCase & Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.Key) + " in " + Case.Column);
        CFXLocString Text{bCString(Case.Key)};
        EXPECT_EQ(S(Text.GetText(bCString(Case.Column))), Case.Text);
        EXPECT_EQ(S(Text.GetText(bCString(Case.Column).GetUnicodeText())), Case.Text);
        EXPECT_EQ(S(Text.GetPlainText(bCString(Case.Column))), Case.Plain);
        EXPECT_EQ(S(Text.GetPlainText(bCString(Case.Column).GetUnicodeText())), Case.Plain);
        EXPECT_EQ(S(Text.GetText(Case.Column)), Case.Text);
        EXPECT_FALSE(Text.IsAttached()); // nothing cached
    }
}

TEST_F(FXLocString, ExtendedHandleReadsItsColumn)
{
    struct SCase
    {
        const char16_t * Column;
        const char16_t * Selected;
        std::u16string   Text;
    };
    const SCase Cases[] = {
        {u"", u"English", u"Start game"},
        {u"", u"German", u"Spiel starten"},
        {u"English", u"German", u"Start game"},
        {u"english", u"English", u"Start game"},
        {u"German", u"English", u"Spiel starten"},
        {u"English", u"French", u"Start game"}, // no selected column anywhere
        {u"", u"French", u"N/A: ui:Start"},
        {u"Klingon", u"English", u"N/A: ui:Start"},
    };
    for (const SCase & Case : Cases)
    {
        SCOPED_TRACE(std::string(bCUnicodeString(Case.Column).GetAnsiText()) + " / " +
                     std::string(bCUnicodeString(Case.Selected).GetAnsiText()));
        ASSERT_TRUE(m_Table.SelectColumns(U(Case.Selected)));
        CFXLocStringEx Text(U(u"ui:Start"), U(Case.Column));
        EXPECT_EQ(S(Text.GetColumn()), std::u16string(Case.Column));
        EXPECT_EQ(S(Text.GetText()), Case.Text);
        EXPECT_EQ(S(static_cast<bCUnicodeString>(Text)), Case.Text);
        bool bMissing = Case.Text.rfind(u"N/A: ", 0) == 0;
        EXPECT_EQ(S(Text.GetPlainText()), bMissing ? u"" : Case.Text);
        EXPECT_EQ(Text.IsAttached(), !bMissing);
    }
}

TEST_F(FXLocString, ExtendedHandleConstructionAndCopies)
{
    ASSERT_TRUE(m_Table.SelectColumns(U(u"German")));
    CFXLocStringEx FromAnsi(bCString("dlg:Hello"), bCString("English"));
    CFXLocStringEx FromWide(U(u"dlg:Hello"));
    CFXLocStringEx FromLiteral("dlg:Hello", "English");
    CFXLocStringEx KeyOnly("dlg:Bye");
    CFXLocStringEx KeyAnsi(bCString("dlg:Bye"));
    CFXLocStringEx Empty;
    EXPECT_EQ(S(FromAnsi.GetText()), u"Hello there");
    EXPECT_EQ(S(FromWide.GetText()), u"Hallo");
    EXPECT_EQ(static_cast<bCString>(FromLiteral), bCString("Hello there"));
    EXPECT_EQ(S(KeyOnly.GetText()), u"Lebewohl");
    EXPECT_EQ(S(KeyAnsi.GetColumn()), u"");
    EXPECT_EQ(S(Empty.GetText()), u"N/A: ");

    CFXLocStringEx Copy(FromAnsi);
    EXPECT_TRUE(Copy.IsAttached());
    EXPECT_EQ(S(Copy.GetColumn()), u"English");
    Empty = FromAnsi;
    EXPECT_TRUE(Empty.IsAttached());
    EXPECT_EQ(S(Empty.GetKey()), u"dlg:Hello");
    EXPECT_EQ(S(Empty.GetText()), u"Hello there");
    CFXLocStringEx Moved(std::move(Copy));
    EXPECT_EQ(S(Moved.GetText()), u"Hello there");
    EXPECT_FALSE(FromAnsi.IsModified());
}

TEST_F(FXLocString, KeyValidity)
{
    // A key inserted without a text has a row but no cell text.
    CFXLocString Fresh(bCString("ui:Fresh"));
    EXPECT_FALSE(Fresh.IsKeyValid());
    ASSERT_TRUE(m_Table.InsertKey(U(u"ui:Fresh")));
    EXPECT_TRUE(Fresh.IsKeyValid());
    EXPECT_EQ(S(Fresh.GetText()), u"N/A: ui:Fresh");
    EXPECT_FALSE(CFXLocStringEx(U(u"ui:Fresh")).IsKeyValid());

    // The extended handle checks the selected columns, not its own.
    CFXLocStringEx Blank(U(u"ui:Blank"), U(u"Klingon"));
    EXPECT_TRUE(Blank.IsKeyValid());
    EXPECT_EQ(S(Blank.GetText()), u"N/A: ui:Blank");
    ASSERT_TRUE(m_Table.SelectColumns(U(u"Klingon")));
    EXPECT_FALSE(Blank.IsKeyValid());
    EXPECT_TRUE(CFXLocString(bCString("ui:Blank")).IsKeyValid()); // the row is still there
    EXPECT_FALSE(CFXLocString(bCString("ui:Nothing")).IsKeyValid());
    EXPECT_FALSE(CFXLocString().IsKeyValid());
}

TEST_F(FXLocString, SetAndInsertText)
{
    struct SCase
    {
        const char * Key;
        bool         Set;    // SetText on a key that may be missing
        bool         Insert; // InsertText
    };
    const SCase Cases[] = {
        {"ui:Start", true, true},   {"ui:Brand", false, true}, // inserted into the ui table
        {"Bye", true, false},       // no prefix: set where found, but keys need a prefix to be inserted
        {"zz:Thing", false, false}, // no table for the prefix
        {"ui:", false, false},      // no key after the prefix
    };
    for (const SCase & Case : Cases)
    {
        SCOPED_TRACE(Case.Key);
        CFXLocString Text{bCString(Case.Key)};
        EXPECT_EQ(Text.SetText(U(u"set")), Case.Set);
        EXPECT_EQ(S(Text.GetPlainText()), Case.Set ? u"set" : u"");
        EXPECT_EQ(Text.InsertText(U(u"inserted")), Case.Insert);
        EXPECT_EQ(S(Text.GetPlainText()), Case.Insert ? u"inserted" : (Case.Set ? u"set" : u""));
    }

    // The column forms write that column and leave the selected one.
    CFXLocString Brand(bCString("ui:Brand2"));
    EXPECT_TRUE(Brand.InsertText(U(u"German"), U(u"Marke")));
    EXPECT_EQ(S(Brand.GetText(U(u"German"))), u"Marke");
    EXPECT_EQ(S(Brand.GetText()), u"N/A: ui:Brand2");
    EXPECT_FALSE(Brand.InsertText(U(u"Klingon"), U(u"x")));
    EXPECT_FALSE(Brand.SetText(U(u"Klingon"), U(u"x")));
    EXPECT_TRUE(Brand.SetText("brand"));
    EXPECT_EQ(S(Brand.GetText()), u"brand");
    EXPECT_TRUE(Brand.InsertText("again"));
    EXPECT_EQ(S(Brand.GetText()), u"again");
}

TEST_F(FXLocString, ExtendedHandleWritesItsColumn)
{
    // An empty column writes the selected one, so a handle can set the text
    // it reads; a named column writes that column whatever is selected.
    CFXLocStringEx Selected(U(u"ui:Start"));
    EXPECT_TRUE(Selected.SetText(U(u"Go")));
    EXPECT_EQ(S(Selected.GetText()), u"Go");
    EXPECT_EQ(S(CFXLocString(bCString("ui:Start")).GetText()), u"Go");

    CFXLocStringEx German(U(u"ui:Start"), U(u"German"));
    EXPECT_TRUE(German.SetText(bCString("Los")));
    EXPECT_EQ(S(German.GetText()), u"Los");
    EXPECT_EQ(S(Selected.GetText()), u"Go");

    CFXLocStringEx NewKey(U(u"dlg:Thanks"), U(u"German"));
    EXPECT_FALSE(NewKey.SetText(U(u"Danke")));
    EXPECT_TRUE(NewKey.InsertText(U(u"Danke")));
    EXPECT_EQ(S(NewKey.GetText()), u"Danke");
    EXPECT_EQ(S(CFXLocString(bCString("dlg:Thanks")).GetText()), u"N/A: dlg:Thanks");
    CFXLocStringEx NewSelected(U(u"dlg:Welcome"));
    EXPECT_TRUE(NewSelected.InsertText(bCString("Welcome")));
    EXPECT_EQ(S(CFXLocString(bCString("dlg:Welcome")).GetText()), u"Welcome");

    CFXLocStringEx Nowhere(U(u"ui:Start"), U(u"Klingon"));
    EXPECT_FALSE(Nowhere.SetText(U(u"x")));
    EXPECT_FALSE(Nowhere.InsertText(U(u"x")));
}

TEST_F(FXLocString, RefusedCheckOutLeavesTheText)
{
    UseVersionControl(false);
    CFXLocString   Start(bCString("ui:Start"));
    CFXLocStringEx German(U(u"ui:Start"), U(u"German"));
    EXPECT_FALSE(Start.SetText(U(u"Go")));
    EXPECT_FALSE(Start.InsertText(U(u"Go")));
    EXPECT_FALSE(CFXLocString(bCString("ui:New")).InsertText(U(u"x")));
    EXPECT_FALSE(German.SetText(U(u"Los")));
    EXPECT_GT(m_Provider.m_iRequests, 0);
    EXPECT_EQ(S(Start.GetText()), u"Start game");
    EXPECT_EQ(S(German.GetText()), u"Spiel starten");
    EXPECT_FALSE(CFXLocString(bCString("ui:New")).IsKeyValid());

    m_Provider.m_bAllow = true;
    EXPECT_TRUE(Start.SetText(U(u"Go")));
    EXPECT_EQ(S(Start.GetText()), u"Go");
}

// A handle kept in a static object can outlive the table, which is destroyed
// at process exit; it then reads as missing instead of touching a dead map.
// The handle must be made before the table, so the child is a fresh start of
// this program ("threadsafe" death tests run it anew), not a copy of a
// process whose earlier tests made the table already.
TEST(FXLocStringExit, HandleOutlivesTheTable)
{
    CThreadsafeDeathTests const FreshChild;
    EXPECT_EXIT(
        {
            struct SLate
            {
                CFXLocString Text{bCString("ui:Title")};
                ~SLate()
                {
                    // Resolves, since the cell was dropped with the table.
                    bCString strText = static_cast<bCString>(Text);
                    bool     bSetOk  = Text.SetText(U(u"x"));
                    std::fprintf(stderr, "late:[%s] set:%d valid:%d\n", strText.GetText(), bSetOk ? 1 : 0,
                                 Text.IsKeyValid() ? 1 : 0);
                }
            };
            static SLate  s_Late; // made before the table, so destroyed after it
            CFXLocTable & Table  = CFXLocTable::GetInstance();
            CFXTable *    pTable = nullptr;
            if (Table.RegisterPrefixPath(U(u"ui"), bCString("/tmp/none/ui.csv"), bCString("/tmp/none/ui.bin")))
                pTable = Table.FindTableByPrefix(U(u"ui"));
            if (pTable)
            {
                pTable->AddColumn(U(u"English"));
                pTable->SetValue(1, pTable->InsertKey(U(u"Title")), U(u"Kalder"));
                pTable->SelectColumn(1);
            }
            std::fprintf(stderr, "early:[%s]\n", static_cast<bCString>(s_Late.Text).GetText());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "early:\\[Kalder\\]\nlate:\\[N/A: ui:Title\\] set:0 valid:0");
}
