/*
 * Checks how the localisation admin builds itself from loc.ini and the CSV tables named there, and
 * how it picks languages, edits texts and shuts down. A test mounts its file sandbox first and
 * calls GetInstance afterwards, because the first use reads the files mounted at that moment. The
 * admin registers its tables in CFXLocTable, takes its languages from their column labels and
 * answers lookups through the selected column. The admin, the table map and the configuration
 * layers are shared by the whole process, so anything a test leaves behind would reach the next
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ts_configadmin.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "ts_enginetesting.h"
#include "ts_loctesting.h"
#include "winframe/ts_locstring.h"

namespace
{
    // The object is not handed to anything: a test declares one as a local, and the editor counts
    // as running while it lives.
    class eCEditorApplication : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };

    std::string Text(bCUnicodeString const & a_strText)
    {
        return g_Narrow(a_strText);
    }

    // Looks at the table at index 0 only, which is enough for tests whose loc.ini registers one
    // table. The -1 keeps "no table" apart from a table without columns.
    TSI32 ColumnCount()
    {
        CFXTable const * pTable = CFXLocTable::GetInstance().GetTable(0);
        return pTable ? pTable->GetColumnCount() : -1;
    }

    // The language settings in the global layer.
    void Configure(char const * a_pcSubtitles, char const * a_pcVoice, bool a_bComplete)
    {
        // The layer is created before the values are set in it. The tests call ApplyConfiguration
        // afterwards to bring the values into the admin.
        eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
        Admin.CreateConfig(eECfgLayer_Global);
        Admin.SetValue(eECfgLayer_Global, bCString("/Game/Language/SubtitleLanguage"), bCString(a_pcSubtitles));
        Admin.SetValue(eECfgLayer_Global, bCString("/Game/Language/VoiceLanguage"), bCString(a_pcVoice));
        Admin.SetValue(eECfgLayer_Global, bCString("/Game/Language/CompleteLocTable"), a_bComplete);
    }

    // The sandbox of each test shuts the admin down at its end; the
    // configuration layers a test made go too.
    class LocAdmin2 : public ::testing::Test
    {
    protected:
        // The sandbox is a local of the test body, so it is destroyed before this fixture member:
        // the admin goes first, the layers after it.
        SDropConfigLayers const m_Drop;
    };
} // namespace

TEST_F(LocAdmin2, LanguagesComeFromTheTextColumnsAndTheFirstIsSelected)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox));
    eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
    ASSERT_EQ(Admin.GetLanguageCount(), 2);
    EXPECT_STREQ(Admin.FindLanguage(0).GetText(), "English");
    EXPECT_STREQ(Admin.FindLanguage(1).GetText(), "German");
    // An index outside the list, above or below, gives an empty string, so callers need no range
    // check of their own.
    EXPECT_STREQ(Admin.FindLanguage(5).GetText(), "");
    EXPECT_STREQ(Admin.FindLanguage(-1).GetText(), "");
    // The lookup by name ignores case: "english" finds "English" at 0. An unknown name gives -1,
    // which FindLanguage in turn answers with an empty string.
    EXPECT_EQ(Admin.FindLanguageIndex(bCString("english")), 0);
    EXPECT_EQ(Admin.FindLanguageIndex(bCString("French")), -1);
    // Nothing was configured here, so both text and voice fall back to language 0.
    EXPECT_STREQ(Admin.GetTextLanguage().GetText(), "English");
    EXPECT_STREQ(Admin.GetVoiceLanguage().GetText(), "English");
    EXPECT_FALSE(eCLocAdmin2::IsCompleteTableRequested());

    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Hello"))), "Hi");
    EXPECT_EQ(Text(Admin.GetString(bCString("Hello"))), "Hi"); // tried in every table
    // This form of GetString takes a full column label, whereas the two-argument GetStageDirection
    // below takes a language name and derives the column from it. Mixing the two up finds no
    // column and gives an empty text.
    EXPECT_EQ(Text(Admin.GetString(bCString("German_Text"), bCString("doc:Hello"))), "Hallo");
    EXPECT_EQ(Text(Admin.GetStageDirection(bCString("doc:Hello"))), "(waves)");
    EXPECT_EQ(Text(Admin.GetStageDirection(bCString("German"), bCString("doc:Hello"))), ""); // no such column
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Nothing"))), "");
    EXPECT_EQ(Text(CFXLocString(bCString("doc:Bye")).GetText()), "Goodbye"); // the column is selected

    // A column of exactly the given label.
    EXPECT_TRUE(Admin.ExistsLanguage(bCString("english_text")));
    EXPECT_FALSE(Admin.ExistsLanguage(bCString("Klingon_Text")));

    bCString strColumn;
    // The column helpers are static and only join name and suffix: French is no language of this
    // sandbox and still gets its labels.
    eCLocAdmin2::LanguageToTextColumn(bCString("French"), strColumn);
    EXPECT_STREQ(strColumn.GetText(), "French_Text");
    eCLocAdmin2::LanguageToStageDirectionColumn(bCString("French"), strColumn);
    EXPECT_STREQ(strColumn.GetText(), "French_StageDir");
    EXPECT_TRUE(Admin.Read());
    EXPECT_TRUE(Admin.Write());
    EXPECT_FALSE(Admin.IsModified());
}

TEST_F(LocAdmin2, EverySectionOfLocIniRegistersItsTableTheLinesBeforeTheFirstHeaderToo)
{
    CEngineFileSandbox Sandbox;
    // The test writes a CSV but no ui.bin, so the texts of this table have to come from the CSV.
    Sandbox.Write("data/loc/ui.csv", "ID|English_Text|French_Text\r\nTitle|Kalder|Kalder (fr)\r\n");
    // These three lines must stand in front of g_LocIni(), whose text opens with a section header;
    // placed after it they would belong to that section.
    std::string const strIni =
        "prefix=ui\r\ncsv=#K4:/data/loc/ui.csv\r\nbin=#K4:/data/loc/ui.bin\r\n" + g_LocIni() + "[empty]\r\n";
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, strIni));
    eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
    // The head lines and [strings]; [empty] has no prefix or paths, and the
    // table map refuses such a registration.
    EXPECT_EQ(CFXLocTable::GetInstance().GetTableCount(), 2);
    EXPECT_EQ(Text(Admin.GetString(bCString("ui:Title"))), "Kalder");
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Hello"))), "Hi");
    // English stands in both tables but is listed once: ui gives English and French, then doc adds
    // German.
    ASSERT_EQ(Admin.GetLanguageCount(), 3); // in the order found: ui first
    EXPECT_STREQ(Admin.FindLanguage(0).GetText(), "English");
    EXPECT_STREQ(Admin.FindLanguage(1).GetText(), "French");
    EXPECT_STREQ(Admin.FindLanguage(2).GetText(), "German");
}

TEST_F(LocAdmin2, ASingleSectionGivesTwoEntriesTheEmptyOneOfTheLinesBeforeItsHeader)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox));
    bTObjArray<eSLocTablePaths> arrTables;
    // ReadLocConfig is static and can be called before the admin exists; it parses the file into
    // the array and reports the entries as found, the empty one included.
    ASSERT_TRUE(eCLocAdmin2::ReadLocConfig(bCString("loc.ini"), arrTables));
    ASSERT_EQ(arrTables.GetCount(), 2);
    EXPECT_STREQ(arrTables[0].m_strPrefix.GetText(), "");
    EXPECT_STREQ(arrTables[0].m_strCsvPath.GetText(), "");
    EXPECT_STREQ(arrTables[1].m_strPrefix.GetText(), "doc");
    EXPECT_STREQ(arrTables[1].m_strCsvPath.GetText(), "#K4:/data/loc/doc.csv");
    EXPECT_STREQ(arrTables[1].m_strBinPath.GetText(), "#K4:/data/loc/doc.bin");
    // Both are registered; the table map refuses the empty one, which would
    // otherwise take every key without a prefix.
    eCLocAdmin2::GetInstance();
    EXPECT_EQ(CFXLocTable::GetInstance().GetTableCount(), 1);
    EXPECT_FALSE(eCLocAdmin2::ReadLocConfig(bCString("missing.ini"), arrTables));
}

TEST_F(LocAdmin2, WithoutLocIniTheTablesStayEmptyAndTheLanguagesAreGermanAndEnglish)
{
    CEngineFileSandbox Sandbox;
    // The mount list needs the data folder; left empty, it gives a valid mount in which loc.ini
    // cannot be found.
    Sandbox.MakeFolder("data");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
    EXPECT_EQ(CFXLocTable::GetInstance().GetTableCount(), 0);
    ASSERT_EQ(Admin.GetLanguageCount(), 2);
    // The built-in order is German, then English, the reverse of the sandbox's columns. As the
    // first language is selected, the text language here is German.
    EXPECT_STREQ(Admin.FindLanguage(0).GetText(), "German");
    EXPECT_STREQ(Admin.FindLanguage(1).GetText(), "English");
    EXPECT_STREQ(Admin.GetTextLanguage().GetText(), "German");
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Hello"))), "");
    // With no table registered, no prefix can be resolved, so a key cannot be reserved either.
    EXPECT_FALSE(Admin.ReserveID(bCString("doc:Hello")));
}

TEST_F(LocAdmin2, WithoutTheCompleteTableApplyConfigurationImportsOnlyTheSubtitleColumn)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox));
    eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
    // The first build imports the whole CSV; the narrowing to one language comes with
    // ApplyConfiguration below.
    EXPECT_EQ(ColumnCount(), 4);
    Configure("German", "English", false);
    Admin.ApplyConfiguration();
    EXPECT_STREQ(Admin.GetTextLanguage().GetText(), "German");
    EXPECT_STREQ(Admin.GetVoiceLanguage().GetText(), "English");
    EXPECT_FALSE(eCLocAdmin2::IsCompleteTableRequested());
    // The tables were imported again with the German text column alone beside the keys, so the
    // count falls from 4 to 2. The English texts are gone from memory, not merely deselected, as
    // the empty lookup below shows.
    EXPECT_EQ(ColumnCount(), 2);
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Hello"))), "Hallo");
    EXPECT_EQ(Text(Admin.GetString(bCString("English_Text"), bCString("doc:Hello"))), "");

    // Asking for the complete table once sets the flag for good: later
    // choices only select their column.
    Admin.SetTextLanguage(bCString("German"), TSTrue, TSTrue); // skipped import: the flag stays off
    EXPECT_FALSE(eCLocAdmin2::IsCompleteTableRequested());
    Admin.SetTextLanguage(bCString("English"), TSTrue, TSFalse);
    EXPECT_TRUE(eCLocAdmin2::IsCompleteTableRequested());
    Admin.SetTextLanguage(bCString("German"), TSFalse, TSFalse);
    EXPECT_TRUE(eCLocAdmin2::IsCompleteTableRequested());
    EXPECT_STREQ(Admin.GetTextLanguage().GetText(), "German");
}

TEST_F(LocAdmin2, WithTheCompleteTableApplyConfigurationOnlySelectsTheColumn)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox));
    eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
    Configure("German", "German", true);
    Admin.ApplyConfiguration();
    // The flag comes from the CompleteLocTable value this time, and with it the reimport that
    // would cut the table to 2 columns does not happen.
    EXPECT_TRUE(eCLocAdmin2::IsCompleteTableRequested());
    EXPECT_EQ(ColumnCount(), 4);
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Hello"))), "Hallo");
    // CFXLocString is given no language, so this shows that the selection reached the table map
    // itself.
    EXPECT_EQ(Text(CFXLocString(bCString("doc:Hello")).GetText()), "Hallo");
}

TEST_F(LocAdmin2, WithTheEditorRunningTheTablesKeepEveryColumn)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox));
    // Has to exist before ApplyConfiguration runs, since the same settings without an editor
    // reduce the table to 2 columns.
    eCEditorApplication Editor;
    eCLocAdmin2 &       Admin = eCLocAdmin2::GetInstance();
    Configure("German", "German", false);
    Admin.ApplyConfiguration();
    // The columns stay although the flag is off: a running editor is a condition of its own and
    // does not work by setting the request.
    EXPECT_FALSE(eCLocAdmin2::IsCompleteTableRequested());
    EXPECT_EQ(ColumnCount(), 4);
    Admin.SetTextLanguage(bCString("English"), TSFalse, TSFalse);
    EXPECT_EQ(ColumnCount(), 4);
}

TEST_F(LocAdmin2, IdentifiersAndTextsAreEditedThroughTheTableMap)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox));
    eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
    EXPECT_TRUE(Admin.ExistsID(bCString("doc:Hello")));
    EXPECT_FALSE(Admin.ExistsID(bCString("doc:New")));
    // Reserving creates the key without giving it a text; "New" turns up in the list at the end
    // for this reason.
    EXPECT_TRUE(Admin.ReserveID(bCString("doc:New")));
    EXPECT_TRUE(Admin.CloneID(bCString("doc:Hello"), bCString("doc:Hello2")));
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Hello2"))), "Hi");
    EXPECT_TRUE(Admin.RenameID(bCString("doc:Hello2"), bCString("doc:Hello3")));
    EXPECT_FALSE(Admin.ExistsID(bCString("doc:Hello2")));
    EXPECT_TRUE(Admin.RemoveID(bCString("doc:Hello3")));
    EXPECT_FALSE(Admin.ExistsID(bCString("doc:Hello3")));

    // Without a language the pair goes to the selected one, English. The key was not reserved
    // before: SetPair adds it.
    EXPECT_TRUE(Admin.SetPair(bCString("doc:Pair"), bCUnicodeString("Well"), bCUnicodeString("(nods)")));
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Pair"))), "Well");
    EXPECT_EQ(Text(Admin.GetStageDirection(bCString("doc:Pair"))), "(nods)");
    EXPECT_TRUE(Admin.SetString(bCString("German_Text"), bCString("doc:Pair"), bCUnicodeString("Nun")));
    EXPECT_EQ(Text(Admin.GetString(bCString("German_Text"), bCString("doc:Pair"))), "Nun");
    // German has no stage directions: the pair fails though its text is set.
    EXPECT_FALSE(
        Admin.SetPair(bCString("German"), bCString("doc:Pair"), bCUnicodeString("Also"), bCUnicodeString("(x)")));
    // The text is written before the stage direction and is not rolled back: "Nun" has become
    // "Also" despite the false result. A caller must not take false to mean that nothing changed.
    EXPECT_EQ(Text(Admin.GetString(bCString("German_Text"), bCString("doc:Pair"))), "Also");
    EXPECT_FALSE(Admin.SetString(bCString("English_Text"), bCString("nowhere:Key"), bCUnicodeString("x")));

    bTObjArray<bCString> arrIDs;
    EXPECT_TRUE(Admin.GetIDList(arrIDs));
    std::vector<std::string> arrKeys;
    for (TSI32 i = 0; i < arrIDs.GetCount(); ++i)
        arrKeys.push_back(arrIDs[i].GetText());
    // Sorted so that the test does not depend on the order of the list. The keys come without
    // "doc:"; Hello2 and Hello3 are missing because one was renamed and the other removed.
    std::sort(arrKeys.begin(), arrKeys.end());
    EXPECT_EQ(arrKeys, (std::vector<std::string>{"Bye", "Hello", "New", "Pair"}));
}

// A shut-down forgets the admin, its tables and the complete-table request;
// the next use builds it again from the files mounted then (an application
// started again in one process).
TEST_F(LocAdmin2, AfterShutdownTheNextUseBuildsTheAdminFromTheFilesMountedThen)
{
    {
        // The inner scope ends this sandbox before the second one is mounted.
        CEngineFileSandbox Sandbox;
        ASSERT_TRUE(g_MountLocSandbox(Sandbox));
        eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
        // Sets up state that must not survive: a selected language other than the first, and the
        // complete-table request.
        Admin.SetTextLanguage(bCString("German"), TSTrue, TSFalse);
        EXPECT_TRUE(eCLocAdmin2::IsCompleteTableRequested());
        // Admin refers to the instance that ends here, so the checks below use static calls and
        // the table map.
        eCLocAdmin2::Shutdown();
        EXPECT_FALSE(eCLocAdmin2::IsCompleteTableRequested());
        EXPECT_EQ(CFXLocTable::GetInstance().GetTableCount(), 0);
        eCLocAdmin2::Shutdown(); // without an admin: nothing happens
    }
    CEngineFileSandbox Sandbox;
    // Prefix, columns and text all differ from the first sandbox, so anything carried over would
    // show: a German text language, or an answer for "doc:Hello".
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, g_LocIni("other"), "ID|French_Text\r\nHello|Salut\r\n"));
    eCLocAdmin2 & Admin = eCLocAdmin2::GetInstance();
    ASSERT_EQ(Admin.GetLanguageCount(), 1);
    EXPECT_STREQ(Admin.GetTextLanguage().GetText(), "French");
    EXPECT_EQ(Text(Admin.GetString(bCString("other:Hello"))), "Salut");
    EXPECT_EQ(Text(Admin.GetString(bCString("doc:Hello"))), "");
}

// Tables another party registered in the table map stay when the admin goes.
TEST_F(LocAdmin2, AShutdownUnregistersOnlyTheTablesOfTheAdmin)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox));
    Sandbox.Write("data/loc/own.csv", "ID|English_Text\r\nKey|Own\r\n");
    CFXLocTable & Table = CFXLocTable::GetInstance();
    // Registered before the admin is built, so the admin finds the map already in use and has to
    // add its own table beside this one.
    ASSERT_TRUE(Table.RegisterPrefixPath(u"own", bCString("#K4:/data/loc/own.csv"), bCString("#K4:/data/loc/own.bin")));
    eCLocAdmin2::GetInstance();
    EXPECT_EQ(Table.GetTableCount(), 2);
    eCLocAdmin2::Shutdown();
    ASSERT_EQ(Table.GetTableCount(), 1);
    EXPECT_NE(Table.FindTableByPrefix(u"own"), nullptr);
    EXPECT_EQ(Table.FindTableByPrefix(u"doc"), nullptr);
    // The shutdown leaves this table in place, so the test has to remove it; otherwise the table
    // counts expected by later tests would be one too high.
    EXPECT_TRUE(Table.UnregisterPrefixPath(u"own"));
}
