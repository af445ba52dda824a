/*
 * Exercises a map that ties prefixes to string tables, each stored as a CSV with a binary cache,
 * from registration through key edits to files and version control. A key such as dlg:Title is
 * split at its first colon: the prefix picks the table and the rest is looked up there, while a
 * key without a known prefix is searched for in the tables in order of registration. The first
 * tests work in memory on tables filled by hand. The later ones run on a mounted folder, where the
 * cache counts as current when its stamp equals the write time of the CSV. There the edits also
 * pass through a version control provider, which a test registers after filling its tables and
 * unregisters before the provider goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"
#include "bedrock/kernel/ts_string.h"
#include "winframe/ts_mountedfolder.h"
#include "winframe/ts_tablemap.h"
#include "winframe/ts_tabletesting.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

// Copies would share the items and free them twice.
static_assert(!std::is_copy_constructible_v<CFXTableMap> && !std::is_copy_assignable_v<CFXTableMap>);
static_assert(!std::is_copy_constructible_v<CFXTableMapItem> && !std::is_copy_assignable_v<CFXTableMapItem>);

namespace
{
    bCUnicodeString U(const char16_t * a_pText)
    {
        return bCUnicodeString(a_pText);
    }
    bCString S(const char * a_pcText)
    {
        return bCString(a_pcText);
    }

    // Takes the length from the string itself rather than looking for a terminator, and yields a
    // type that gtest can compare.
    std::u16string Str(const bCUnicodeString & a_strText)
    {
        return std::u16string(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
    }

    // The value a map gives for a key (or "<none>").
    std::u16string Value(const CFXTableMap & a_Map, const char16_t * a_pKey)
    {
        bCUnicodeString strValue;
        return a_Map.LookupValue(U(a_pKey), strValue) ? Str(strValue) : u"<none>";
    }
    // The column comes before the key here. Tests use this form when the table may have no
    // selected column, as after a read of the binary cache.
    std::u16string Value(const CFXTableMap & a_Map, const char16_t * a_pColumn, const char16_t * a_pKey)
    {
        bCUnicodeString strValue;
        return a_Map.LookupValue(U(a_pColumn), U(a_pKey), strValue) ? Str(strValue) : u"<none>";
    }

    // Fills a table of the map with value columns and rows, bypassing the map.
    void Fill(CFXTable * a_pTable, std::initializer_list<const char16_t *> a_Labels,
              std::initializer_list<std::vector<const char16_t *>> a_Rows)
    {
        // A fatal assertion in a helper leaves only the helper; the calling test goes on with an
        // unfilled table, though it is marked as failed.
        ASSERT_NE(a_pTable, nullptr);
        // The columns go in before the rows, so the indexes used for the values below exist by
        // then.
        for (const char16_t * pLabel : a_Labels)
            a_pTable->AddColumn(U(pLabel));
        for (const std::vector<const char16_t *> & Row : a_Rows)
        {
            // Row[0] is the key and Row[i] the value for column i, because column 0 holds the
            // keys. With {"Title", "dlg title", "Dialogtitel"}, "dlg title" lands in column 1 and
            // "Dialogtitel" in column 2.
            TSI32 iRow = a_pTable->InsertKey(U(Row[0]));
            for (std::size_t i = 1; i < Row.size(); ++i)
                a_pTable->SetValue(static_cast<TSI32>(i), iRow, U(Row[i]));
        }
        // Selects the first value column, so that lookups which name no column have one to read
        // from.
        a_pTable->SelectColumn(1);
    }

    // A map with the tables dlg and ui (in that order), each with the
    // columns English and German.
    struct SDialogMap
    {
        // The order of registration matters: dlg becomes item 0 and ui item 1, and unprefixed
        // searches meet dlg first. The results are not checked here, but a failed registration
        // would give Fill a null table and so a test failure.
        SDialogMap()
        {
            Map.RegisterPrefixPath(U(u"dlg"), S("#K4:/data/dlg.csv"), S("#K4:/data/dlg.bin"));
            Map.RegisterPrefixPath(U(u"ui"), S("#K4:/data/ui.csv"), S("#K4:/data/ui.bin"));
            Fill(Map.FindTableByPrefix(U(u"dlg")), {u"English", u"German"},
                 {{u"Title", u"dlg title", u"Dialogtitel"}, {u"Hello", u"hello", u"hallo"}});
            Fill(Map.FindTableByPrefix(U(u"ui")), {u"English", u"German"},
                 {{u"Title", u"ui title", u"Oberflächentitel"}, {u"Quit", u"quit", u"beenden"}});
        }
        // Looked up afresh on each call, so the result is null once the prefix is unregistered and
        // stays right when items change their index.
        CFXTable *  Dlg() const { return Map.FindTableByPrefix(U(u"dlg")); }
        CFXTable *  Ui() const { return Map.FindTableByPrefix(U(u"ui")); }
        CFXTableMap Map;
    };
} // namespace

// ---------------------------------------------------------------------------
// Registration and items
// ---------------------------------------------------------------------------

TEST(FXTableMapRegister, Cases)
{
    // Items is the expected number of items, not of prefixes: a prefix added to an existing item
    // leaves it as it was.
    struct SCase
    {
        const char16_t * Prefix;
        const char *     Csv;
        const char *     Bin;
        bool             Result;
        TSI32            Items; // after the call
    };
    // Starts from dlg on a.csv/a.bin.
    const SCase aCases[] = {
        {u"", "#K4:/data/b.csv", "#K4:/data/b.bin", false, 1},
        {u"x", "", "#K4:/data/b.bin", false, 1},
        {u"x", "#K4:/data/b.csv", "", false, 1},
        {u"DLG", "#K4:/data/b.csv", "#K4:/data/b.bin", false, 1}, // prefix known in any case
        {u"a:b", "#K4:/data/b.csv", "#K4:/data/b.bin", false, 1}, // no key could reach it
        {u"x", "#K4:/data/a.csv", "#K4:/data/new.bin", false, 1}, // known CSV, new binary
        {u"x", "#K4:/data/new.csv", "#K4:/data/a.bin", false, 1}, // new CSV, known binary
        {u"x", "#K4:/DATA/A.csv", "#k4:/data/a.BIN", true, 1},    // same item, names without case
        {u"y", "#K4:/data/b.csv", "#K4:/data/b.bin", true, 2},    // a new item
        {u"z", "#K4:/data/a.csv", "#K4:/data/b.bin", false, 2},   // paths of two items
    };
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"dlg"), S("#K4:/data/a.csv"), S("#K4:/data/a.bin")));
    // The cases share one map and build on each other. The last is refused only because y has put
    // b.bin on a second item, so that a.csv and b.bin then belong to different items.
    for (const SCase & Case : aCases)
    {
        SCOPED_TRACE(testing::Message() << Case.Csv << " " << Case.Bin);
        EXPECT_EQ(Map.RegisterPrefixPath(U(Case.Prefix), S(Case.Csv), S(Case.Bin)), Case.Result);
        EXPECT_EQ(Map.GetTableCount(), Case.Items);
        // Two prefixes, dlg and x, end up on item 0, yet this count stays equal to the table
        // count; it follows the items too.
        EXPECT_EQ(Map.GetPrefixItemCount(), Case.Items);
    }
    EXPECT_EQ(Map.FindPrefixItem(U(u"X")), Map.GetItem(0));
    EXPECT_EQ(Map.FindPrefixItem(U(u"y")), Map.GetItem(1));
    EXPECT_EQ(Map.FindPrefixItem(U(u"z")), nullptr);
    // The item keeps the spelling of its first registration, although x came in with the same
    // paths in other case.
    EXPECT_EQ(Map.GetItem(0)->GetCsvPath(), S("#K4:/data/a.csv"));
    EXPECT_EQ(Map.GetItem(0)->GetBinPath(), S("#K4:/data/a.bin"));
}

TEST(FXTableMapRegister, FindersByPathAndIndex)
{
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"a"), S("#K4:/data/a.csv"), S("#K4:/data/a.bin")));
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"b"), S("#K4:/data/b.csv"), S("#K4:/data/b.bin")));
    EXPECT_EQ(Map.FindItemIndexByCsvPath(S("#k4:/DATA/b.CSV")), 1);
    EXPECT_EQ(Map.FindItemIndexByBinPath(S("#K4:/data/a.bin")), 0);
    // The two path finders are separate: the path of a binary is not found among the CSV paths,
    // even though an item has it.
    EXPECT_EQ(Map.FindItemIndexByCsvPath(S("#K4:/data/a.bin")), -1);
    EXPECT_EQ(Map.FindItemIndexByBinPath(S("")), -1);
    EXPECT_EQ(Map.FindTableByCsvPath(S("#K4:/data/b.csv")), &Map.GetItem(1)->GetTable());
    EXPECT_EQ(Map.FindTableByBinPath(S("#K4:/data/b.bin")), Map.GetTable(1));
    EXPECT_EQ(Map.FindTableByCsvPath(S("#K4:/data/c.csv")), nullptr);
    EXPECT_EQ(Map.FindPrefixItemByCsvPath(S("#K4:/data/a.csv")), Map.GetPrefixItem(0));
    EXPECT_EQ(Map.FindPrefixItemByBinPath(S("#K4:/data/c.bin")), nullptr);
    // The map holds two items, so this tries the index below the range, the first one past its end
    // and the largest signed 32-bit value. The getters give null, and a refused DeleteItem leaves
    // the map as it is.
    for (TSI32 iOut : {-1, 2, 0x7FFFFFFF})
    {
        EXPECT_EQ(Map.GetItem(iOut), nullptr);
        EXPECT_EQ(Map.GetPrefixItem(iOut), nullptr);
        EXPECT_EQ(Map.GetTable(iOut), nullptr);
        EXPECT_FALSE(Map.DeleteItem(iOut));
    }
    EXPECT_EQ(Map.FindTableByPrefix(U(u"c")), nullptr);
}

TEST(FXTableMapRegister, SharedItemLivesAsLongAsOnePrefix)
{
    SDialogMap D;
    // The same pair of paths under a new prefix joins the existing item, so the table count stays
    // at two and both prefixes lead to one table.
    ASSERT_TRUE(D.Map.RegisterPrefixPath(U(u"info"), S("#K4:/data/dlg.csv"), S("#K4:/data/dlg.bin")));
    EXPECT_EQ(D.Map.GetTableCount(), 2);
    EXPECT_EQ(D.Map.FindTableByPrefix(U(u"info")), D.Dlg());
    // One cell under two names.
    EXPECT_TRUE(D.Map.SetValue(U(u"INFO:Hello"), U(u"hi")));
    EXPECT_EQ(Value(D.Map, u"dlg:hello"), u"hi");
    CFXTableItem First, Second;
    ASSERT_TRUE(D.Map.LookupItem(U(u"info:Hello"), First));
    ASSERT_TRUE(D.Map.LookupItem(U(u"dlg:Hello"), Second));
    // Equal data pointers show that both prefixes reach the very same cell, not two cells with
    // equal text.
    EXPECT_EQ(First.GetData(), Second.GetData());

    // An item is orphaned when no prefix refers to it any more. Item 0 has dlg and info here, and
    // still has info after dlg is gone.
    EXPECT_FALSE(D.Map.IsOrphanedItemIndex(0));
    EXPECT_TRUE(D.Map.UnregisterPrefixPath(U(u"DLG")));
    EXPECT_FALSE(D.Map.UnregisterPrefixPath(U(u"dlg")));
    EXPECT_FALSE(D.Map.IsOrphanedItemIndex(0));
    EXPECT_EQ(D.Map.GetTableCount(), 2);
    EXPECT_EQ(Value(D.Map, u"info:Hello"), u"hi");
    EXPECT_EQ(D.Map.FindTableByPrefix(U(u"dlg")), nullptr);

    // info was the last prefix of item 0, so unregistering it removes the item with its table as
    // well.
    EXPECT_TRUE(D.Map.UnregisterPrefixPath(U(u"info")));
    EXPECT_EQ(D.Map.GetTableCount(), 1);
    EXPECT_EQ(D.Map.GetItem(0)->GetCsvPath(), S("#K4:/data/ui.csv"));
    // The ui prefix followed its item down to index 0.
    EXPECT_EQ(D.Map.FindPrefixItem(U(u"ui")), D.Map.GetItem(0));
    EXPECT_EQ(Value(D.Map, u"ui:Quit"), u"quit");
    // Held cells outlive the table.
    EXPECT_EQ(Str(First.GetText()), u"hi");
}

TEST(FXTableMapRegister, DeleteItemDropsItsOwnPrefixesAndShiftsLaterOnes)
{
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"a"), S("a.csv"), S("a.bin")));
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"b"), S("b.csv"), S("b.bin")));
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"b2"), S("b.csv"), S("b.bin")));
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"c"), S("c.csv"), S("c.bin")));
    // Item 1 belongs to both b and b2, so both prefixes must go with it. c pointed to item 2 and
    // has to be moved to 1, or it would point past the end.
    ASSERT_TRUE(Map.DeleteItem(1));
    EXPECT_EQ(Map.GetTableCount(), 2);
    // b and b2 do not slide onto a's item.
    EXPECT_EQ(Map.FindPrefixItem(U(u"b")), nullptr);
    EXPECT_EQ(Map.FindPrefixItem(U(u"b2")), nullptr);
    EXPECT_EQ(Map.FindPrefixItem(U(u"a")), Map.GetItem(0));
    EXPECT_EQ(Map.FindPrefixItem(U(u"c")), Map.GetItem(1));
    EXPECT_EQ(Map.GetItem(1)->GetCsvPath(), S("c.csv"));
    // The freed paths may be registered again.
    EXPECT_TRUE(Map.RegisterPrefixPath(U(u"b"), S("b.csv"), S("b.bin")));
    // A new item goes to the end, behind a at 0 and c at 1; the index that b had before is not
    // given back.
    EXPECT_EQ(Map.FindPrefixItem(U(u"b")), Map.GetItem(2));

    // Clears prefixes and items together. The last registration would fail if either the prefix a
    // or its paths were still known.
    Map.DeleteAll();
    EXPECT_EQ(Map.GetTableCount(), 0);
    EXPECT_EQ(Map.FindPrefixItem(U(u"a")), nullptr);
    EXPECT_TRUE(Map.RegisterPrefixPath(U(u"a"), S("a.csv"), S("a.bin")));
}

TEST(FXTableMapRegister, TablesAreControlledByTheMap)
{
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"a"), S("a.csv"), S("a.bin")));
    // A table takes one controller: the map is it already.
    CFXTableMap Other;
    EXPECT_FALSE(Map.GetTable(0)->RegisterController(&Other));
    // A table that is none of the map's is not held back.
    CFXTable Loose;
    EXPECT_TRUE(Map.PreTableModify(&Loose));
}

TEST(FXTableMapKeys, FindTableSplitsAtTheFirstSeparator)
{
    struct SCase
    {
        const char16_t * Key;
        const char *     Table; // "dlg", "ui" or "" for none
        const char16_t * Rest;
    };
    // The rest is cut off behind the first colon even if the prefix is unknown: quest:Title gives
    // no table and Title. A caller that wants to search for the whole key must therefore keep the
    // key it passed in. Without a colon the rest is the key itself.
    const SCase aCases[] = {
        {u"dlg:Title", "dlg", u"Title"}, {u"UI:Title", "ui", u"Title"},
        {u"dlg:a:b", "dlg", u"a:b"},     {u"dlg:", "dlg", u""},
        {u"Title", "", u"Title"},        {u":Title", "", u"Title"},
        {u"quest:Title", "", u"Title"},  {u"", "", u""},
    };
    SDialogMap D;
    for (const SCase & Case : aCases)
    {
        SCOPED_TRACE(U(Case.Key).GetAnsiText().GetText());
        // Starts with other text to show that the rest is written in each case, also when no table
        // is found and when the rest is empty.
        bCUnicodeString strRest(u"unchanged");
        CFXTable *      pTable    = D.Map.FindTable(U(Case.Key), strRest);
        CFXTable *      pExpected = std::string(Case.Table) == "dlg"  ? D.Dlg()
                                    : std::string(Case.Table) == "ui" ? D.Ui()
                                                                      : nullptr;
        EXPECT_EQ(pTable, pExpected);
        EXPECT_EQ(Str(strRest), Case.Rest);
    }
}

// ---------------------------------------------------------------------------
// Keys and values
// ---------------------------------------------------------------------------

TEST(FXTableMapKeys, PrefixedLookupsAndTheSearchInOrder)
{
    SDialogMap D;
    struct SCase
    {
        const char16_t * Column; // null: the selected column
        const char16_t * Key;
        const char16_t * Value;
    };
    // Title exists in both tables and so shows the order of the search, while Quit exists only in
    // ui and shows that the search goes on after a miss. A column that is unknown or empty makes
    // the lookup fail; it does not fall back to the selected column.
    const SCase aCases[] = {
        {nullptr, u"UI:Title", u"ui title"}, // the ui table only
        {nullptr, u"dlg:TITLE", u"dlg title"},
        {nullptr, u"Title", u"dlg title"},    // dlg first, as registered
        {nullptr, u"Quit", u"quit"},          // then ui
        {nullptr, u"dlg:Quit", u"<none>"},    // a known prefix searches no other table
        {nullptr, u"quest:Title", u"<none>"}, // unknown prefix: the whole key everywhere
        {nullptr, u"", u"<none>"},
        {u"German", u"ui:title", u"Oberflächentitel"},
        {u"german", u"Title", u"Dialogtitel"},
        {u"French", u"ui:Title", u"<none>"},
        {u"French", u"Title", u"<none>"},
        {u"", u"ui:Title", u"<none>"},
    };
    for (const SCase & Case : aCases)
    {
        SCOPED_TRACE(testing::Message() << U(Case.Key).GetAnsiText().GetText() << (Case.Column ? " by column" : ""));
        EXPECT_EQ(Case.Column ? Value(D.Map, Case.Column, Case.Key) : Value(D.Map, Case.Key), Case.Value);
    }
    // A key only one table has (under the whole key, not its prefix).
    D.Ui()->InsertKey(U(u"menu:Open"));
    // Column 1 is English, which Fill has selected, so the lookup below finds the text without
    // naming a column. As menu is no registered prefix, the map searches for menu:Open as a whole,
    // passes dlg and finds it in ui.
    D.Ui()->SetValue(1, D.Ui()->FindRowIndex(U(u"menu:Open")), U(u"open"));
    EXPECT_EQ(Value(D.Map, u"menu:Open"), u"open");
    EXPECT_TRUE(D.Map.HasKey(U(u"MENU:open")));
}

TEST(FXTableMapKeys, SelectedColumnsAndNoSelection)
{
    SDialogMap D;
    D.Map.RegisterPrefixPath(U(u"misc"), S("misc.csv"), S("misc.bin"));
    Fill(D.Map.FindTableByPrefix(U(u"misc")), {u"English"}, {{u"Only", u"only english"}});
    // True although misc has no German column: one table that has it is enough here. In misc the
    // selection is cleared rather than left on English, so its old language does not show through.
    EXPECT_TRUE(D.Map.SelectColumns(U(u"GERMAN")));
    EXPECT_EQ(D.Dlg()->GetSelectedColumn(), 2);
    EXPECT_EQ(D.Map.FindTableByPrefix(U(u"misc"))->GetSelectedColumn(), -1);
    EXPECT_EQ(Value(D.Map, u"ui:Quit"), u"beenden");
    EXPECT_EQ(Value(D.Map, u"misc:Only"), u"<none>");
    // Without a selection the search goes on to the next table.
    EXPECT_EQ(Value(D.Map, u"Only"), u"<none>");
    // Writing without a column needs a selected one, just as reading does. Naming the column, as
    // in the next lookup, works without a selection.
    EXPECT_FALSE(D.Map.SetValue(U(u"misc:Only"), U(u"x")));
    EXPECT_EQ(Value(D.Map, u"English", u"Only"), u"only english");
    EXPECT_TRUE(D.Map.SelectColumns(U(u"English")));
    EXPECT_EQ(Value(D.Map, u"misc:Only"), u"only english");
}

TEST(FXTableMapKeys, SetValueHasKeyInsertAndDelete)
{
    SDialogMap D;
    EXPECT_TRUE(D.Map.SetValue(U(u"ui:Title"), U(u"new ui")));
    EXPECT_EQ(Value(D.Map, u"ui:Title"), u"new ui");
    EXPECT_EQ(Value(D.Map, u"dlg:Title"), u"dlg title");
    // The search that serves lookups also picks the table to write to: dlg has no Quit, so the
    // value goes to ui, into the German column.
    EXPECT_TRUE(D.Map.SetValue(U(u"German"), U(u"Quit"), U(u"Ende"))); // found in ui by the search
    EXPECT_EQ(Value(D.Map, u"German", u"ui:Quit"), u"Ende");
    EXPECT_FALSE(D.Map.SetValue(U(u"French"), U(u"ui:Quit"), U(u"x")));
    // SetValue changes existing rows only. With a known prefix it neither looks in ui, which has
    // Quit, nor adds a row to dlg.
    EXPECT_FALSE(D.Map.SetValue(U(u"dlg:Quit"), U(u"x")));
    EXPECT_FALSE(D.Map.SetValue(U(u"Missing"), U(u"x")));

    EXPECT_FALSE(D.Map.HasKey(U(u"")));
    EXPECT_TRUE(D.Map.HasKey(U(u"Quit")));
    EXPECT_FALSE(D.Map.HasKey(U(u"dlg:Quit")));
    EXPECT_TRUE(D.Map.HasKey(U(u"UI:QUIT")));

    // An insert needs a known prefix and a key behind it, since without a prefix nothing tells
    // which table should get the row. No table is chosen by default.
    EXPECT_FALSE(D.Map.InsertKey(U(u"")));
    EXPECT_FALSE(D.Map.InsertKey(U(u"New")));       // no prefix
    EXPECT_FALSE(D.Map.InsertKey(U(u"quest:New"))); // unknown prefix
    EXPECT_FALSE(D.Map.InsertKey(U(u"dlg:")));      // no key behind the prefix
    EXPECT_TRUE(D.Map.InsertKey(U(u"dlg:New")));
    EXPECT_TRUE(D.Map.InsertKey(U(u"dlg:NEW"))); // known already: its row
    // Title, Hello and New: the second insert, in other case, succeeded without adding a row.
    EXPECT_EQ(D.Dlg()->GetKeyCount(), 3);
    EXPECT_TRUE(D.Map.HasKey(U(u"dlg:new")));
    EXPECT_EQ(Value(D.Map, u"dlg:New"), u"");

    // Deletes with a prefix stay in its table; without, in every table.
    EXPECT_FALSE(D.Map.DeleteKey(U(u"dlg:Quit")));
    // Title is in dlg and in ui, and one call without a prefix removes both rows. One removed row
    // is enough for true, as the tables need not all have the key.
    EXPECT_TRUE(D.Map.DeleteKey(U(u"Title")));
    EXPECT_FALSE(D.Map.HasKey(U(u"dlg:Title")));
    EXPECT_FALSE(D.Map.HasKey(U(u"ui:Title")));
    EXPECT_TRUE(D.Map.DeleteKey(U(u"ui:Quit")));
    EXPECT_FALSE(D.Map.DeleteKey(U(u"ui:Quit")));
    EXPECT_FALSE(D.Map.DeleteKey(U(u"Nothing")));
    // ui began with Title and Quit; the unprefixed delete took the first and the prefixed one the
    // second.
    EXPECT_EQ(D.Ui()->GetKeyCount(), 0);
}

TEST(FXTableMapKeys, CopyAndRenameWithinOneTable)
{
    SDialogMap D;
    // A copy takes the values of all columns, not only those of the selected one, and leaves the
    // source row in place.
    EXPECT_TRUE(D.Map.CopyKey(U(u"dlg:Hello"), U(u"dlg:Greeting")));
    EXPECT_EQ(Value(D.Map, u"English", u"dlg:Greeting"), u"hello");
    EXPECT_EQ(Value(D.Map, u"German", u"dlg:Greeting"), u"hallo");
    EXPECT_EQ(Value(D.Map, u"dlg:Hello"), u"hello");
    // Onto an existing key: its values are replaced.
    EXPECT_TRUE(D.Map.CopyKey(U(u"dlg:Title"), U(u"DLG:greeting")));
    EXPECT_EQ(Value(D.Map, u"dlg:Greeting"), u"dlg title");
    // Title, Hello and Greeting. The second copy found greeting without regard to case and wrote
    // into that row instead of adding one.
    EXPECT_EQ(D.Dlg()->GetKeyCount(), 3);

    EXPECT_TRUE(D.Map.RenameKey(U(u"dlg:Hello"), U(u"dlg:Hi")));
    EXPECT_FALSE(D.Map.HasKey(U(u"dlg:Hello")));
    EXPECT_EQ(Value(D.Map, u"German", u"dlg:Hi"), u"hallo");
    // Unlike a copy, a rename never overwrites: dlg has Title already, and the key is compared
    // without case.
    EXPECT_FALSE(D.Map.RenameKey(U(u"dlg:Hi"), U(u"dlg:title"))); // taken
    EXPECT_EQ(D.Dlg()->GetKeyCount(), 3);

    struct SCase
    {
        const char16_t * From;
        const char16_t * To;
    };
    // In order: a missing source key, a source without a prefix, a target without a prefix, an
    // unknown source prefix, an unknown target prefix, and a target with nothing behind its
    // prefix. Copy and rename refuse the same ones.
    const SCase aRefused[] = {
        {u"dlg:Missing", u"dlg:X"}, {u"Hi", u"dlg:X"},       {u"dlg:Hi", u"X"},
        {u"quest:Hi", u"dlg:X"},    {u"dlg:Hi", u"quest:X"}, {u"dlg:Hi", u"dlg:"},
    };
    for (const SCase & Case : aRefused)
    {
        EXPECT_FALSE(D.Map.CopyKey(U(Case.From), U(Case.To)));
        EXPECT_FALSE(D.Map.RenameKey(U(Case.From), U(Case.To)));
    }
    // The refused calls must leave no half-made row behind, so both the count and the absence of X
    // are checked.
    EXPECT_EQ(D.Dlg()->GetKeyCount(), 3);
    EXPECT_FALSE(D.Map.HasKey(U(u"dlg:X")));
}

TEST(FXTableMapKeys, CopyAndRenameAcrossTablesUseTheNewKey)
{
    SDialogMap D;
    D.Map.RegisterPrefixPath(U(u"misc"), S("misc.csv"), S("misc.bin"));
    CFXTable * pMisc = D.Map.FindTableByPrefix(U(u"misc"));
    // German in another position, a column dlg lacks, no English.
    Fill(pMisc, {u"Notes", u"GERMAN"}, {{u"Old", u"keep me", u"alt"}});

    // Between tables the columns are matched by name without case. German finds GERMAN, English
    // has no counterpart and is left out, and Notes gets nothing from dlg and stays empty.
    // Matching by position would have put "hello" into Notes.
    EXPECT_TRUE(D.Map.CopyKey(U(u"dlg:Hello"), U(u"misc:Greeting")));
    EXPECT_EQ(Value(D.Map, u"German", u"misc:Greeting"), u"hallo");
    EXPECT_EQ(Value(D.Map, u"Notes", u"misc:Greeting"), u"");
    EXPECT_FALSE(pMisc->FindRowIndex(U(u"Hello")) >= 0); // nothing under the old key
    EXPECT_EQ(Value(D.Map, u"dlg:Hello"), u"hello");     // the source stays

    // Onto an existing row: the shared columns are replaced, the others kept.
    EXPECT_TRUE(D.Map.CopyKey(U(u"dlg:Title"), U(u"misc:Old")));
    EXPECT_EQ(Value(D.Map, u"German", u"misc:Old"), u"Dialogtitel");
    EXPECT_EQ(Value(D.Map, u"Notes", u"misc:Old"), u"keep me");

    // Across tables a rename is a copy under the new key followed by the removal of the old row.
    // Both tables have English and German, so both values move along.
    EXPECT_TRUE(D.Map.RenameKey(U(u"ui:Quit"), U(u"dlg:Leave")));
    EXPECT_FALSE(D.Map.HasKey(U(u"ui:Quit")));
    EXPECT_FALSE(D.Dlg()->FindRowIndex(U(u"Quit")) >= 0);
    EXPECT_EQ(Value(D.Map, u"English", u"dlg:Leave"), u"quit");
    EXPECT_EQ(Value(D.Map, u"German", u"dlg:Leave"), u"beenden");
    // Only Title is left in ui.
    EXPECT_EQ(D.Ui()->GetKeyCount(), 1);

    // A rename onto a key the target has already changes nothing.
    EXPECT_FALSE(D.Map.RenameKey(U(u"ui:Title"), U(u"dlg:Hello")));
    EXPECT_EQ(Value(D.Map, u"ui:Title"), u"ui title");
    EXPECT_EQ(Value(D.Map, u"dlg:Hello"), u"hello");
}

TEST(FXTableMapKeys, FindNextFreeKeyKeepsThePrefixAsWritten)
{
    SDialogMap D;
    D.Map.RegisterPrefixPath(U(u"ab"), S("ab.csv"), S("ab.bin"));
    // A table may hold keys that begin with the text of its own prefix. The stem ab:ab must then
    // be split once, into the prefix ab and the stem ab, and the next number after 4 is 5.
    Fill(D.Map.FindTableByPrefix(U(u"ab")), {u"English"}, {{u"ab00000004", u"x"}});
    D.Dlg()->InsertKey(U(u"Item00000007"));
    D.Dlg()->InsertKey(U(u"ITEM00000012"));
    struct SCase
    {
        const char16_t * Stem;
        bool             Result;
        const char16_t * Key;
    };
    // The result is the highest number in use for the stem plus one, in eight digits. Item has 7
    // and 12, counted without regard to case, so the next is 00000013; the gaps below are not
    // filled. Prefix and stem come back in the caller's spelling, and a stem without a known
    // prefix leaves the output untouched.
    const SCase aCases[] = {
        {u"dlg:Item", true, u"dlg:Item00000013"},
        {u"DLG:item", true, u"DLG:item00000013"},
        {u"dlg:Other", true, u"dlg:Other00000001"},
        {u"ab:ab", true, u"ab:ab00000005"}, // rest equal to the prefix
        {u"ui:", true, u"ui:00000001"},
        {u"Item", false, u"unchanged"},
        {u"quest:Item", false, u"unchanged"},
    };
    for (const SCase & Case : aCases)
    {
        bCUnicodeString strKey(u"unchanged");
        EXPECT_EQ(D.Map.FindNextFreeKey(U(Case.Stem), strKey), Case.Result);
        EXPECT_EQ(Str(strKey), Case.Key);
    }
    // After 99999999 the next number would need a ninth digit, so the call fails instead of
    // returning a longer key or starting again at 1.
    D.Dlg()->InsertKey(U(u"Item99999999"));
    bCUnicodeString strKey;
    EXPECT_FALSE(D.Map.FindNextFreeKey(U(u"dlg:Item"), strKey));
}

// ---------------------------------------------------------------------------
// Files and version control, on real files under #K4:/data
// ---------------------------------------------------------------------------

namespace
{
    // Gives access to the same files in two ways: a file written through m_Folder as data/t.csv is
    // the one the map opens as #K4:/data/t.csv. The helpers produce and compare the time stamps
    // that decide whether a cache is current.
    class FXTableMapFiles : public CWFMountedFolderTest
    {
    protected:
        // The file's last-write time as the file system reports it.
        SRKFileTime CsvTime(const char * a_pcVirtual)
        {
            SRKFileTime Time{};
            EXPECT_TRUE(m_System.GetFileTimes(S(a_pcVirtual), nullptr, &Time, nullptr));
            return Time;
        }
        // Reads the stamp out of the header of a binary, without loading its rows. It takes a name
        // relative to the test folder, whereas CsvTime takes a virtual path.
        SRKFileTime StampOf(const char * a_pcName)
        {
            CFXTable                Table;
            CFXTable::SBinaryHeader Header{};
            EXPECT_TRUE(Table.ReadBinaryHeader(m_Folder.Path(a_pcName), Header));
            return Header.Time;
        }
        static std::string Binary(CTestTable & a_Table, const SRKFileTime & a_Time)
        {
            return a_Table.Binary(a_Time.LowDateTime, a_Time.HighDateTime);
        }
    };

    bool SameTime(const SRKFileTime & a_Left, const SRKFileTime & a_Right)
    {
        return a_Left.LowDateTime == a_Right.LowDateTime && a_Left.HighDateTime == a_Right.HighDateTime;
    }

    // Joins the two 32-bit halves, adds the ticks and splits the sum again, so that a carry
    // reaches the upper half: high 1, low 0xFFFFFFFF and one tick give high 2, low 0. A negative
    // offset becomes a large unsigned value, and the wrap of the 64-bit sum makes it a
    // subtraction.
    SRKFileTime Shifted(const SRKFileTime & a_Time, TSI64 a_iTicks)
    {
        TSU64 Value =
            ((static_cast<TSU64>(a_Time.HighDateTime) << 32) | a_Time.LowDateTime) + static_cast<TSU64>(a_iTicks);
        return SRKFileTime{static_cast<TSU32>(Value), static_cast<TSU32>(Value >> 32)};
    }

    // Records what it was asked and answers as told.
    struct CTestProvider : IRKVersionControlProvider2
    {
        bool HandleVersionControlAction(const SRKVersionControlAction & a_Action) override
        {
            Actions.push_back(a_Action);
            return Answer;
        }
        // Refuses until a test sets it to true.
        bool                                 Answer = false;
        std::vector<SRKVersionControlAction> Actions;
    };
} // namespace

TEST_F(FXTableMapFiles, ImportOfAChangedCsvRefreshesTheCacheAndTheNextImportReadsIt)
{
    // The binary's stamp later, earlier, or absent.
    for (TSI64 iOffset : {10000000LL, -10000000LL, 0LL})
    {
        SCOPED_TRACE(iOffset);
        m_Folder.Write("data/t.csv", "Key|English\r\nk|from csv\r\n");
        ::unlink((m_Folder.Root() + "/data/t.bin").c_str());
        // Read after the CSV has been written, as each round writes the file again and may change
        // its time.
        SRKFileTime Csv = CsvTime("#K4:/data/t.csv");
        if (iOffset != 0)
        {
            CTestTable Stale({u"English"}, {{u"k", u"stale"}});
            m_Folder.Write("data/t.bin", Binary(Stale, Shifted(Csv, iOffset)));
        }
        CFXTableMap Map;
        ASSERT_TRUE(Map.RegisterPrefixPath(U(u"t"), S("#K4:/data/t.csv"), S("#K4:/data/t.bin")));
        // The prefix is found without regard to case here as well; the null argument means that no
        // filter is applied.
        ASSERT_TRUE(Map.ImportTable(U(u"T"), nullptr));
        EXPECT_EQ(Value(Map, u"t:k"), u"from csv");
        // The import has written the cache anew and given it the time of the CSV, not the time of
        // the import. Otherwise the stamps would differ and the cache would never be used.
        EXPECT_TRUE(SameTime(StampOf("data/t.bin"), Csv));
        EXPECT_TRUE(Map.GetItem(0)->CanReadBinary());

        // The cache is what the next import reads: give it other rows under
        // the same stamp.
        CTestTable Cached({u"English"}, {{u"k", u"from cache"}});
        // The CSV still says "from csv", so the text found below can only have come from the
        // binary.
        m_Folder.Write("data/t.bin", Binary(Cached, Csv));
        ASSERT_TRUE(Map.Import(nullptr));
        // (A binary read selects no column.)
        EXPECT_EQ(Value(Map, u"English", u"t:k"), u"from cache");
        EXPECT_FALSE(Map.GetTable(0)->IsModified());
    }
}

TEST_F(FXTableMapFiles, FilteredImportNeverWritesTheCache)
{
    m_Folder.Write("data/t.csv", "Key|English|German\r\nk|yes|ja\r\n");
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"t"), S("#K4:/data/t.csv"), S("#K4:/data/t.bin")));
    // The filter names the one value column to load.
    CFXTable::SRead German{U(u"German")};
    ASSERT_TRUE(Map.Import(&German));
    // The key column and German; English was not loaded.
    EXPECT_EQ(Map.GetTable(0)->GetColumnCount(), 2);
    EXPECT_EQ(Value(Map, u"t:k"), u"ja");
    // A cache made from a filtered table would lack English but carry the stamp of the CSV, and a
    // later full import would take it as complete.
    EXPECT_EQ(m_Folder.Read("data/t.bin"), "<missing>");

    // A stale cache stays as it was.
    CTestTable  Stale({u"English"}, {{u"k", u"stale"}});
    // A single tick of difference is enough to make the cache stale.
    std::string strStale = Binary(Stale, Shifted(CsvTime("#K4:/data/t.csv"), 1));
    m_Folder.Write("data/t.bin", strStale);
    ASSERT_TRUE(Map.Import(&German));
    EXPECT_EQ(Value(Map, u"t:k"), u"ja");
    EXPECT_EQ(m_Folder.Read("data/t.bin"), strStale);

    // A current cache serves a filtered import too.
    CTestTable Cached({u"English", u"German"}, {{u"k", u"yes", u"ja (cache)"}});
    m_Folder.Write("data/t.bin", Binary(Cached, CsvTime("#K4:/data/t.csv")));
    // The filter applies to the cache too: the binary has English and German, but the table ends
    // up with two columns, the keys and German. The column is named in the lookup because a binary
    // read selects none.
    ASSERT_TRUE(Map.Import(&German));
    EXPECT_EQ(Value(Map, u"German", u"t:k"), u"ja (cache)");
    EXPECT_EQ(Map.GetTable(0)->GetColumnCount(), 2);
}

TEST_F(FXTableMapFiles, ACurrentCacheCutShortFallsBackToTheCsvAndIsRewritten)
{
    m_Folder.Write("data/t.csv", "Key|English\r\nk|from csv\r\nl|more\r\n");
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"t"), S("#K4:/data/t.csv"), S("#K4:/data/t.bin")));
    ASSERT_TRUE(Map.Import(nullptr));
    std::string strWhole = m_Folder.Read("data/t.bin");
    // Makes sure that the fixed cuts at 16 and 20 bytes really shorten the file and that the last
    // cut is a different one.
    ASSERT_GT(strWhole.size(), 24u);
    for (std::size_t Cut : {std::size_t{16}, std::size_t{20}, strWhole.size() - 1})
    {
        SCOPED_TRACE(Cut);
        m_Folder.Write("data/t.bin", strWhole.substr(0, Cut));
        // CanReadBinary judges by the header, which is whole even in the first 16 bytes. A true
        // result therefore does not promise that the rows can be read, and the import has to cope
        // with a failure after it.
        ASSERT_TRUE(Map.GetItem(0)->CanReadBinary()); // the stamp still matches
        ASSERT_TRUE(Map.Import(nullptr));
        EXPECT_EQ(Value(Map, u"t:l"), u"more");
        // The cache is rewritten byte for byte, so the next round and the next import start from a
        // whole file.
        EXPECT_EQ(m_Folder.Read("data/t.bin"), strWhole);
    }
}

TEST_F(FXTableMapFiles, ImportFailuresAndTheCsvTimeWithoutACsv)
{
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"a"), S("#K4:/data/a.csv"), S("#K4:/data/a.bin")));
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"b"), S("#K4:/data/b.csv"), S("#K4:/data/b.bin")));
    m_Folder.Write("data/b.csv", "Key|English\r\nk|bee\r\n");
    // a has neither file; b still loads.
    EXPECT_FALSE(Map.Import(nullptr));
    EXPECT_EQ(Value(Map, u"b:k"), u"bee");
    EXPECT_FALSE(Map.ImportTable(U(u"a"), nullptr));
    EXPECT_TRUE(Map.ImportTable(U(u"b"), nullptr));
    EXPECT_FALSE(Map.ImportTable(U(u"c"), nullptr));
    EXPECT_FALSE(Map.ExportTable(U(u"c")));

    // Without the CSV: false with the current time, and any readable cache
    // is current.
    SRKFileTime Before{}, Time{}, After{};
    g_RKGetCurrentFileTime(Before);
    EXPECT_FALSE(Map.GetItem(0)->GetCsvModTime(Time));
    g_RKGetCurrentFileTime(After);
    EXPECT_LE(g_RKCompareFileTime(Before, Time), 0);
    EXPECT_LE(g_RKCompareFileTime(Time, After), 0);
    EXPECT_FALSE(Map.GetItem(0)->CanReadBinary());
    CTestTable Only({u"English"}, {{u"k", u"cache only"}});
    m_Folder.Write("data/a.bin", Binary(Only, SRKFileTime{1, 2}));
    // The stamp {1, 2} is far from the current time that GetCsvModTime gives for a missing CSV.
    // The cache is accepted because there is no CSV to be compared with, not because the stamps
    // agree.
    EXPECT_TRUE(Map.GetItem(0)->CanReadBinary());
    EXPECT_TRUE(Map.ImportTable(U(u"a"), nullptr));
    EXPECT_EQ(Value(Map, u"English", u"a:k"), u"cache only");
    // A header that does not pass is no cache.
    m_Folder.Write("data/a.bin", "TAB1" + Binary(Only, SRKFileTime{1, 2}).substr(4));
    // Just the first four bytes differ from the file that was accepted above, so it is they that
    // make the header fail.
    EXPECT_FALSE(Map.GetItem(0)->CanReadBinary());
}

TEST_F(FXTableMapFiles, ExportSortsWritesBothAndReportsFailures)
{
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"t"), S("#K4:/data/t.csv"), S("#K4:/data/t.bin")));
    Fill(Map.GetTable(0), {u"English"}, {{u"zeta", u"z"}, {u"Alpha", u"a"}});
    ASSERT_TRUE(Map.ExportTable(U(u"t")));
    // The rows were entered as zeta, Alpha and come out sorted by key.
    EXPECT_EQ(m_Folder.Read("data/t.csv"), "Key|English\r\nAlpha|a\r\nzeta|z\r\n");
    // The stamp is the write time of the finished CSV, so the CSV has to be written before the
    // binary.
    EXPECT_TRUE(SameTime(StampOf("data/t.bin"), CsvTime("#K4:/data/t.csv")));
    // A second map starts with empty tables, so what it finds after the import has come from the
    // files.
    CFXTableMap Again;
    ASSERT_TRUE(Again.RegisterPrefixPath(U(u"t"), S("#K4:/data/t.csv"), S("#K4:/data/t.bin")));
    ASSERT_TRUE(Again.GetItem(0)->CanReadBinary());
    ASSERT_TRUE(Again.Import(nullptr));
    EXPECT_EQ(Value(Again, u"English", u"t:Alpha"), u"a");
    EXPECT_EQ(Again.GetTable(0)->GetKeyCount(), 2);

    // A cell the CSV cannot hold: nothing is written, the cache stays.
    std::string strCsv = m_Folder.Read("data/t.csv"), strBin = m_Folder.Read("data/t.bin");
    // The bar separates the cells in the CSV, so "a|b" would come back as two cells. The export
    // must find this out before it opens either file, as the unchanged contents below show.
    ASSERT_TRUE(Map.SetValue(U(u"t:zeta"), U(u"a|b")));
    EXPECT_FALSE(Map.ExportTable(U(u"t")));
    EXPECT_EQ(m_Folder.Read("data/t.csv"), strCsv);
    EXPECT_EQ(m_Folder.Read("data/t.bin"), strBin);

    // The CSV written but the cache not: reported as a failure.
    CFXTableMap Lost;
    // The folder missing does not exist, so the binary cannot be created while the CSV beside it
    // can. The export then returns false although the CSV is complete.
    ASSERT_TRUE(Lost.RegisterPrefixPath(U(u"t"), S("#K4:/data/l.csv"), S("#K4:/data/missing/l.bin")));
    Fill(Lost.GetTable(0), {u"English"}, {{u"k", u"v"}});
    EXPECT_FALSE(Lost.ExportTable(U(u"t")));
    EXPECT_EQ(m_Folder.Read("data/l.csv"), "Key|English\r\nk|v\r\n");
}

TEST_F(FXTableMapFiles, WithoutAProviderEditsAreAllowed)
{
    ASSERT_FALSE(m_System.HasVersionControlProvider());
    SRKVersionControlAction Action;
    // The bare request is false when there is no provider, the same answer as a refusal. CheckOut
    // must tell the two apart, or no edit would be possible without version control.
    EXPECT_FALSE(m_System.RequestVersionControlAction(Action)); // unchanged for its other callers
    SDialogMap D;
    EXPECT_TRUE(D.Map.CheckOut(S("#K4:/data/dlg.csv")));
    EXPECT_TRUE(D.Map.InsertKey(U(u"dlg:New")));
    EXPECT_TRUE(D.Map.SetValue(U(u"dlg:New"), U(u"v")));
    EXPECT_TRUE(D.Map.RenameKey(U(u"dlg:New"), U(u"dlg:Newer")));
    EXPECT_EQ(Value(D.Map, u"dlg:Newer"), u"v");
}

TEST_F(FXTableMapFiles, ARefusingProviderBlocksEditsButNotNewColumns)
{
    SDialogMap    D; // filled before the provider comes
    CTestProvider Provider;
    ASSERT_TRUE(m_System.RegisterVersionControlProvider(&Provider));
    EXPECT_TRUE(m_System.HasVersionControlProvider());

    // Each way of editing through the map has to ask first and stop at the refusal. The checks
    // that follow make sure that no new row was left in either table and that the old value is
    // still there.
    EXPECT_FALSE(D.Map.InsertKey(U(u"dlg:New")));
    EXPECT_FALSE(D.Map.SetValue(U(u"dlg:Hello"), U(u"x")));
    EXPECT_FALSE(D.Map.SetValue(U(u"German"), U(u"dlg:Hello"), U(u"x")));
    EXPECT_FALSE(D.Map.RenameKey(U(u"dlg:Hello"), U(u"dlg:Hi")));
    EXPECT_FALSE(D.Map.CopyKey(U(u"dlg:Hello"), U(u"ui:Hello")));
    EXPECT_FALSE(D.Map.RenameKey(U(u"dlg:Hello"), U(u"ui:Hello")));
    EXPECT_FALSE(D.Map.DeleteKey(U(u"dlg:Hello")));
    EXPECT_FALSE(D.Map.HasKey(U(u"dlg:New")));
    EXPECT_FALSE(D.Map.HasKey(U(u"ui:Hello")));
    EXPECT_EQ(Value(D.Map, u"dlg:Hello"), u"hello");
    // Shows that the edits failed because the provider was asked and said no, not for some other
    // reason.
    EXPECT_FALSE(Provider.Actions.empty());
    // Called on the table itself. French gets index 3, after the keys at 0, English at 1 and
    // German at 2.
    EXPECT_GE(D.Dlg()->AddColumn(U(u"French")), 0);
    EXPECT_EQ(D.Dlg()->FindColumnIndex(U(u"french")), 3);

    EXPECT_TRUE(m_System.UnregisterVersionControlProvider(&Provider));
    EXPECT_FALSE(m_System.HasVersionControlProvider());
    // With the provider gone the same edit that was refused above goes through.
    EXPECT_TRUE(D.Map.SetValue(U(u"dlg:Hello"), U(u"x")));
}

TEST_F(FXTableMapFiles, ARenameAcrossTablesChangesBothOrNeither)
{
    // Only ui.csv may be checked out: the copy into ui succeeds, the removal
    // from dlg is refused, and the copy is taken back.
    struct CUiOnly : IRKVersionControlProvider2
    {
        bool HandleVersionControlAction(const SRKVersionControlAction & a_Action) override
        {
            // The file name arrives without its folder, so the bare name is enough to tell the two
            // tables apart.
            return a_Action.FileName == bCString("ui.csv");
        }
    } Provider;
    SDialogMap D;
    ASSERT_TRUE(m_System.RegisterVersionControlProvider(&Provider));
    EXPECT_FALSE(D.Map.RenameKey(U(u"dlg:Hello"), U(u"ui:Hello")));
    EXPECT_EQ(Value(D.Map, u"dlg:Hello"), u"hello");
    EXPECT_FALSE(D.Map.HasKey(U(u"ui:Hello")));
    // Title and Quit, as at the start: the row copied into ui has been removed again.
    EXPECT_EQ(D.Ui()->GetKeyCount(), 2);
    // A copy needs only the target.
    EXPECT_TRUE(D.Map.CopyKey(U(u"dlg:Hello"), U(u"ui:Hello")));
    EXPECT_EQ(Value(D.Map, u"ui:Hello"), u"hello");
    // The reverse direction writes to dlg, whose CSV the provider refuses, so nothing is copied.
    EXPECT_FALSE(D.Map.CopyKey(U(u"ui:Quit"), U(u"dlg:Quit")));
    EXPECT_FALSE(D.Map.HasKey(U(u"dlg:Quit")));
    m_System.UnregisterVersionControlProvider(&Provider);
}

TEST_F(FXTableMapFiles, AnAgreeingProviderGetsTheCheckOutOfTheCsv)
{
    CFXTableMap Map;
    ASSERT_TRUE(Map.RegisterPrefixPath(U(u"t"), S("#K4:/data/t.csv"), S("#K4:/data/t.bin")));
    // Filled before the provider is registered, so that the number of requests checked below
    // covers only the three edits.
    Fill(Map.GetTable(0), {u"English"}, {{u"k", u"v"}});
    CTestProvider Provider;
    Provider.Answer = true;
    ASSERT_TRUE(m_System.RegisterVersionControlProvider(&Provider));
    EXPECT_TRUE(Map.SetValue(U(u"t:k"), U(u"w")));
    EXPECT_TRUE(Map.InsertKey(U(u"t:m")));
    EXPECT_TRUE(Map.RenameKey(U(u"t:m"), U(u"t:n")));
    EXPECT_EQ(Value(Map, u"t:k"), u"w");
    // SetValue, InsertKey and RenameKey ask once each. The rename stays within one table, so it
    // does not ask a second time for the removal of the old key.
    EXPECT_EQ(Provider.Actions.size(), 3u); // one request per edit
    // Physical paths come in their Windows form.
    std::string strPhysical = m_Folder.Root() + "/data/";
    for (char & cChar : strPhysical)
        if (cChar == '/')
            cChar = '\\';
    for (const SRKVersionControlAction & Action : Provider.Actions)
    {
        EXPECT_EQ(Action.Action, 0u);
        EXPECT_EQ(Action.FileName, S("t.csv"));
        EXPECT_EQ(Action.VirtualFolder, S("#K4:/data/"));
        EXPECT_EQ(std::string(Action.PhysicalFolder.GetText()), strPhysical);
    }
    m_System.UnregisterVersionControlProvider(&Provider);
}
