/*
 * Exercises an in-memory string table whose column 0 holds the keys and whose further columns hold
 * values, with row and column indexes that ignore case. Cells are handles on reference-counted
 * blocks: a new text gets a new block and the old one is flagged, which is how holders and proxies
 * notice that they are stale. Edits to keys and cells first ask a registered controller, while
 * adding and deleting columns does not. Several short calls work on the selected column and fail
 * when there is none. The tests follow how the indexes, column lengths and selection stay in step
 * as rows and columns come and go.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_string.h"
#include "winframe/ts_tabletesting.h"

namespace
{
    // Refuses until m_bAllow is set, and records who asked and how often, so a test can tell a
    // veto from an edit that never asked.
    class CRefusingController : public IFXTableController
    {
    public:
        bool PreTableModify(const CFXTable * a_pTable) override
        {
            m_pAsked = a_pTable;
            ++m_iCalls;
            return m_bAllow;
        }
        bool             m_bAllow = false;
        TSI32            m_iCalls = 0;
        const CFXTable * m_pAsked = nullptr;
    };

    bCUnicodeString U(const char16_t * a_pText)
    {
        return bCUnicodeString(a_pText);
    }
} // namespace

TEST(FXTableItem, SharingAndStaleness)
{
    CFXTableItem Cell;
    EXPECT_FALSE(Cell.IsAttached());
    // A handle without a block counts as modified, so a holder that has read nothing yet knows it
    // must fetch.
    EXPECT_TRUE(Cell.IsModified());
    EXPECT_TRUE(Cell.GetText().IsEmpty());
    Cell.SetText(U(u"one"));
    EXPECT_FALSE(Cell.IsModified());

    // Copying a handle shares the block instead of the text: both point to the same data and the
    // count goes to 2.
    CFXTableItem Holder(Cell);
    EXPECT_EQ(Holder.GetData(), Cell.GetData());
    EXPECT_EQ(Cell.GetData()->RefCount, 2u);
    Holder = Holder; // assigning a handle to itself changes nothing
    EXPECT_EQ(Cell.GetData()->RefCount, 2u);

    // Replacing the text flags the block the holder still shares.
    Cell.SetText(U(u"two"));
    // The new text went into a fresh block. The holder keeps "one" in the old block, now flagged
    // and with its count down from 2 to 1.
    EXPECT_TRUE(Holder.IsModified());
    EXPECT_EQ(Holder.GetText(), U(u"one"));
    EXPECT_FALSE(Cell.IsModified());
    EXPECT_EQ(Holder.GetData()->RefCount, 1u);

    // Giving up a shared block flags it for the others too.
    CFXTableItem Second(Cell);
    Second.ReleaseData();
    EXPECT_FALSE(Second.IsAttached());
    // Staleness belongs to the block, not the handle: Cell reads as modified although its own text
    // was never replaced.
    EXPECT_TRUE(Cell.IsModified());
    EXPECT_EQ(Cell.GetData()->RefCount, 1u);
}

TEST(FXTable, NewTableAndKeyColumnOnDemand)
{
    CTestTable Table;
    EXPECT_EQ(Table.GetRowBucketCount(), 3989);
    EXPECT_EQ(Table.GetColumnBucketCount(), 17);
    EXPECT_EQ(Table.GetKeyCount(), 0);
    EXPECT_EQ(Table.GetSelectedColumn(), -1);
    EXPECT_FALSE(Table.IsModified());

    // The first key in a table without columns creates the key column and returns row 0.
    EXPECT_EQ(Table.InsertKey(U(u"HELLO")), 0);
    EXPECT_EQ(Table.GetColumnCount(), 1);
    EXPECT_EQ(Table.Label(0), u"Key");
    EXPECT_EQ(Table.FindColumnIndex(U(u"Key")), -1); // the made key column is not indexed
    EXPECT_EQ(Table.InsertKey(U(u"Hello")), 0);      // known in another case
    EXPECT_EQ(Table.KeyAt(0), u"HELLO");
    EXPECT_EQ(Table.FindRowIndex(U(u"hello")), 0);
    EXPECT_TRUE(Table.IsModified());

    Table.DeleteAll();
    // Clearing rebuilds both indexes with 43 buckets instead of going back to the 3989 and 17 of a
    // new table.
    EXPECT_EQ(Table.GetRowBucketCount(), 43);
    EXPECT_EQ(Table.GetColumnBucketCount(), 43);
    EXPECT_EQ(Table.GetColumnCount(), 0);
}

TEST(FXTable, ColumnsAndValues)
{
    // The labels name the value columns, which start at index 1 behind the key column. Each row
    // gives its key first, and k2 leaves its German cell unset.
    CTestTable Table({u"English", u"German"}, {{u"k1", u"one", u"eins"}, {u"k2", u"two"}});
    EXPECT_EQ(Table.GetColumnCount(), 3);
    EXPECT_EQ(Table.AddColumn(U(u"ENGLISH")), 1); // known label
    EXPECT_EQ(Table.AddColumn(U(u"")), -1);
    EXPECT_EQ(Table.FindColumnIndex(U(u"german")), 2);
    EXPECT_EQ(Table.Value(2, u"K1"), u"eins");
    EXPECT_EQ(Table.Value(2, u"k2"), u""); // a cell never set reads empty
    // The helper's marker for a column that does not exist, distinct from the empty text of an
    // unset cell.
    EXPECT_EQ(Table.Value(3, u"k1"), u"<none>");

    EXPECT_TRUE(Table.SelectColumn(2));
    bCUnicodeString strValue;
    // The form without a column uses the selected one, here column 2, so row 0 gives "eins".
    EXPECT_TRUE(Table.LookupValue(0, strValue));
    EXPECT_EQ(strValue, U(u"eins"));
    EXPECT_TRUE(Table.SetValue(1, U(u"zwei")));
    EXPECT_EQ(Table.Value(2, u"k2"), u"zwei");

    // An invalid choice does not keep the old selection: column 2 was selected before and now none
    // is. Index 3 below does the same, as the columns run from 0 to 2.
    Table.SelectColumn(0); // the key column cannot be selected
    EXPECT_EQ(Table.GetSelectedColumn(), -1);
    CFXTableItem Item;
    EXPECT_FALSE(Table.LookupItem(0, Item));
    EXPECT_FALSE(Table.LookupValue(0, strValue));
    Table.SelectColumn(3);
    EXPECT_EQ(Table.GetSelectedColumn(), -1);
    EXPECT_FALSE(Table.LookupValue(-1, 0, strValue));
    // Arguments are column, row and text. Column 5 is out of range here, and in the next call row
    // 7 is, with only rows 0 and 1 present.
    EXPECT_FALSE(Table.SetValue(5, 0, U(u"x")));
    EXPECT_FALSE(Table.SetValue(1, 7, U(u"x")));

    // New keys bring every value column to the key count.
    TSI32 iRow = Table.InsertKey(U(u"k3"));
    EXPECT_EQ(iRow, 2);
    EXPECT_EQ(Table.GetColumn(2)->Items.GetCount(), 3);
    // A column added late is filled at once with a cell for each of the three keys, so row numbers
    // stay valid in it.
    EXPECT_EQ(Table.AddColumn(U(u"French")), 3);
    EXPECT_EQ(Table.GetColumn(3)->Items.GetCount(), 3);
}

TEST(FXTable, RenameKeyRefusesEveryKnownSpelling)
{
    CTestTable Table({u"V"}, {{u"alpha", u"1"}, {u"beta", u"2"}});
    EXPECT_FALSE(Table.RenameKey(0, U(u"ALPHA")));  // only the case
    // Setting a cell in column 0 is a rename and follows the same rule, since two rows with one
    // key could not both be found by it.
    EXPECT_FALSE(Table.SetValue(0, 0, U(u"Beta"))); // another row's key
    EXPECT_FALSE(Table.RenameKey(2, U(u"gamma")));
    EXPECT_TRUE(Table.SetValue(0, 0, U(u"Gamma")));
    // A rename moves the index entry from the old spelling to the new one. Row 0 and its value
    // cell "1" stay where they are.
    EXPECT_EQ(Table.FindRowIndex(U(u"alpha")), -1);
    EXPECT_EQ(Table.FindRowIndex(U(u"gamma")), 0);
    EXPECT_EQ(Table.KeyAt(0), u"Gamma");
    EXPECT_EQ(Table.Value(1, u"GAMMA"), u"1");
}

TEST(FXTable, DeleteColumnRenumbersTheLabels)
{
    CTestTable Table({u"A", u"B", u"C"}, {{u"k", u"a", u"b", u"c"}});
    Table.SelectColumn(1);
    EXPECT_FALSE(Table.DeleteColumn(0));
    EXPECT_FALSE(Table.DeleteColumn(4));
    // Removing B moves C from 3 to 2, so the label index has to be renumbered or "c" would point
    // past the last column.
    EXPECT_TRUE(Table.DeleteColumn(2));
    EXPECT_EQ(Table.FindColumnIndex(U(u"c")), 2);
    EXPECT_EQ(Table.FindColumnIndex(U(u"b")), -1);
    // The selection is dropped although column 1 lies before the deleted one and kept its number.
    EXPECT_EQ(Table.GetSelectedColumn(), -1);
    EXPECT_EQ(Table.Value(2, u"k"), u"c");
}

TEST(FXTable, DeleteRowAndKey)
{
    CTestTable Table({u"V"}, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
    CTestTable Untouched({u"V"}, {{u"a", u"1"}});
    TSI32      iKeys = Table.GetKeyCount();
    EXPECT_FALSE(Table.DeleteRow(-1));
    EXPECT_FALSE(Table.DeleteRow(iKeys + 1));
    // The row just past the end is accepted as an empty deletion: with 3 keys, 3 returns true and
    // 4 is refused.
    EXPECT_TRUE(Table.DeleteRow(iKeys)); // removes nothing
    EXPECT_EQ(Table.GetKeyCount(), 3);
    EXPECT_TRUE(Table.DeleteKey(U(u"B")));
    EXPECT_FALSE(Table.DeleteKey(U(u"b")));
    EXPECT_EQ(Table.GetKeyCount(), 2);
    // Deleting row 1 moves "c" from row 2 to 1. Index and value column have to follow, or the key
    // would read another row's value.
    EXPECT_EQ(Table.FindRowIndex(U(u"c")), 1);
    EXPECT_EQ(Table.Value(1, u"c"), u"3");
    EXPECT_EQ(Table.GetColumn(1)->Items.GetCount(), 2);
}

TEST(FXTable, ControllerVetoesEditsButNotColumns)
{
    CTestTable          Table({u"V"}, {{u"a", u"1"}});
    CRefusingController Controller;
    EXPECT_TRUE(Table.RegisterController(&Controller));
    // A controller that is already registered is refused a second time.
    EXPECT_FALSE(Table.RegisterController(&Controller));
    EXPECT_EQ(Table.InsertKey(U(u"b")), -1);
    EXPECT_FALSE(Table.SetValue(1, 0, U(u"x")));
    EXPECT_FALSE(Table.RenameKey(0, U(u"z")));
    EXPECT_FALSE(Table.DeleteRow(0));
    EXPECT_FALSE(Table.CopyRow(0, 0));
    EXPECT_EQ(Table.GetKeyCount(), 1);
    EXPECT_EQ(Table.Value(1, u"a"), u"1");
    EXPECT_EQ(Controller.m_pAsked, &Table);

    TSI32 iCalls = Controller.m_iCalls;
    EXPECT_EQ(Table.AddColumn(U(u"W")), 2);
    EXPECT_TRUE(Table.DeleteColumn(2));
    // The unchanged count shows that column edits did not ask, not merely that they ignored the
    // answer.
    EXPECT_EQ(Controller.m_iCalls, iCalls);

    Controller.m_bAllow = true;
    EXPECT_EQ(Table.InsertKey(U(u"b")), 1);
}

TEST(FXTable, ProxyFindsARowAddedLaterWithoutResolve)
{
    CTestTable Table({u"V"});
    Table.SelectColumn(1);
    // The proxy keeps the key and looks for its row when read, so it may be made before that row
    // exists. Its value comes from the selected column 1.
    CFXTableItemProxy Proxy(&Table, bCString("later"));
    EXPECT_TRUE(Proxy.GetText().IsEmpty());
    TSI32 iRow = Table.InsertKey(U(u"Later"));
    EXPECT_TRUE(Table.SetValue(1, iRow, U(u"value")));
    EXPECT_EQ(Proxy.GetText(), U(u"value"));
    EXPECT_EQ(static_cast<bCString>(Proxy), bCString("value"));
    EXPECT_FALSE(Proxy.IsModified());

    // A change through the table reaches the proxy on its next read.
    Table.SetValue(1, iRow, U(u"changed"));
    // SetValue replaced the cell's block, so the one the proxy holds is flagged until GetText
    // fetches the new one.
    EXPECT_TRUE(Proxy.IsModified());
    EXPECT_EQ(Proxy.GetText(), U(u"changed"));

    CFXTableItemProxy Orphan(nullptr, bCString("x"));
    EXPECT_TRUE(Orphan.GetText().IsEmpty());
}

TEST(FXTable, FindNextFreeKey)
{
    CTestTable      Table({u"V"}, {{u"item00000007"}, {u"ITEM00000012"}, {u"other00000099"}, {u"Itemzz"}});
    bCUnicodeString strKey;
    // Takes the highest number behind the prefix and adds one: 7 and 12 give 13, and the gap at 8
    // is not filled. "other00000099" has another prefix and "Itemzz" no number. The result keeps
    // the spelling asked for.
    EXPECT_TRUE(Table.FindNextFreeKey(U(u"Item"), strKey));
    EXPECT_EQ(strKey, U(u"Item00000013"));
    EXPECT_TRUE(Table.FindNextFreeKey(U(u"Fresh"), strKey));
    EXPECT_EQ(strKey, U(u"Fresh00000001"));

    CTestTable Full({u"V"}, {{u"n99999999"}});
    EXPECT_FALSE(Full.FindNextFreeKey(U(u"n"), strKey)); // no 8-digit number left

    CTestTable Empty;
    // A table without columns fails, unlike one that has columns but no matching key, which starts
    // at 1.
    EXPECT_FALSE(Empty.FindNextFreeKey(U(u"Item"), strKey));
}

TEST(FXTable, SortOrdersRowsWithoutRegardToCase)
{
    CTestTable Table({u"V", u"Short"}, {{u"pear", u"3"}, {u"Apple", u"1"}, {u"banana", u"2"}});
    // With 2 items against 3 keys this column cannot follow the new row order, so Sort has to
    // leave it as it is.
    Table.GetColumn(2)->Items.SetCount(2); // a column of another length
    Table.SetValue(2, 0, U(u"first"));
    Table.SetValue(2, 1, U(u"second"));
    CFXTableItem Holder;
    ASSERT_TRUE(Table.LookupItem(1, 0, Holder)); // the cell "3"
    bool bModified = Table.IsModified();

    Table.Sort();
    // The rows pear, Apple, banana take the order 1, 2, 0. The key index must be renewed with
    // them, as the lookup of "PEAR" below checks.
    EXPECT_EQ(Table.KeyAt(0), u"Apple");
    EXPECT_EQ(Table.KeyAt(1), u"banana");
    EXPECT_EQ(Table.KeyAt(2), u"pear");
    EXPECT_EQ(Table.FindRowIndex(U(u"PEAR")), 2);
    EXPECT_EQ(Table.Value(1, u"apple"), u"1");
    EXPECT_EQ(Table.Value(1, u"pear"), u"3");
    bCUnicodeString strValue;
    Table.LookupValue(2, 0, strValue);
    EXPECT_EQ(strValue, U(u"first"));  // kept its order
    EXPECT_FALSE(Holder.IsModified()); // the cell only moved
    EXPECT_EQ(Table.IsModified(), bModified);
}

TEST(FXTable, CopyRowSharesTheCells)
{
    CTestTable Table({u"V"}, {{u"a", u"1"}, {u"b", u"2"}});
    EXPECT_TRUE(Table.CopyRow(0, 1));
    EXPECT_EQ(Table.Value(1, u"b"), u"1");
    // Equal pointers prove that the block is shared and not just the text equal. The key is left
    // out of the copy, or two rows would both be "a".
    EXPECT_EQ(Table.GetColumn(1)->Items[0].GetData(), Table.GetColumn(1)->Items[1].GetData());
    EXPECT_EQ(Table.KeyAt(1), u"b");
}

TEST(FXTable, CopyAndMoveKeysBetweenTables)
{
    CTestTable Source({u"English", u"German"}, {{u"k", u"one", u"eins"}, {u"m", u"two", u"zwei"}});
    CTestTable Target({u"german"});
    // Columns are matched by label without regard to case. With false, a source column missing in
    // the target is skipped, so "one" is not taken over and the target keeps two columns.
    EXPECT_EQ(Target.CopyKey(&Source, 0, false), 0);
    EXPECT_EQ(Target.GetColumnCount(), 2);
    EXPECT_EQ(Target.Value(1, u"k"), u"eins");
    EXPECT_EQ(Target.CopyKey(&Source, 1, true), 1);
    EXPECT_EQ(Target.GetColumnCount(), 3); // English added, no second key column
    EXPECT_EQ(Target.Value(Target.FindColumnIndex(U(u"english")), u"m"), u"two");
    // A row outside the source, the table itself and a null source are all refused with -1.
    EXPECT_EQ(Target.CopyKey(&Source, 5, false), -1);
    EXPECT_EQ(Target.CopyKey(&Target, 0, false), -1);
    EXPECT_EQ(Target.CopyKey(nullptr, 0, false), -1);

    // A move is a copy followed by removing the key from the source, which keeps only "m".
    EXPECT_EQ(Target.MoveKey(&Source, 0, false), 0); // exists: values overwritten
    EXPECT_EQ(Source.GetKeyCount(), 1);
    EXPECT_EQ(Source.FindRowIndex(U(u"k")), -1);
}

TEST(FXTable, RowIndexGrowsWithTheKeys)
{
    CTestTable Table({u"V"});
    for (TSI32 i = 0; i < 10000; ++i)
        ASSERT_EQ(Table.InsertKey(bCUnicodeString(i)), i);
    // The keys outgrow the 3989 buckets of a new table, so the index must have been rebuilt on the
    // way without losing earlier rows.
    EXPECT_GE(Table.GetRowBucketCount(), 10000);
    for (TSI32 i = 0; i < 10000; i += 997)
        EXPECT_EQ(Table.FindRowIndex(bCUnicodeString(i)), i);
}

TEST(FXTable, KeysWithZeroUnitsAreFound)
{
    // Wide strings compare only up to their first 0 unit; the index uses the
    // same part of a key, so such a key still finds its row.
    CTestTable    Table({u"V"});
    // The length is passed along because the text starts with 0. The compared part is empty here
    // and "a" in the second key, so the two count as different and get rows 0 and 1.
    const TSWChar aKey[2] = {0, u'x'};
    TSI32         iRow    = Table.InsertKey(bCUnicodeString(aKey, 2));
    ASSERT_EQ(iRow, 0);
    EXPECT_EQ(Table.FindRowIndex(bCUnicodeString(aKey, 2)), 0);
    const TSWChar aOther[3] = {u'a', 0, u'b'};
    EXPECT_EQ(Table.InsertKey(bCUnicodeString(aOther, 3)), 1);
    EXPECT_EQ(Table.FindRowIndex(bCUnicodeString(aOther, 3)), 1);
}
