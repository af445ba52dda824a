/*
 * Checks three-way merging of string tables. A base and its copies start from the same or nearly
 * the same text, the copies are edited, and FindDiffs with ApplyDiffs, or Merge alone, brings the
 * edits back into the base. Merge returns the number of collisions; the tests check the base's
 * content as well, since that number doesn't tell which edit won.
 */
#include <gtest/gtest.h>

#include <string>

#include "winframe/ts_tabletesting.h"

namespace
{
    bCUnicodeString U(const char16_t * a_pText)
    {
        return bCUnicodeString(a_pText);
    }

    // Base, first and second copies read from the same CSV text, so that
    // their columns are labelled and indexed the same way.
    struct SThreeTables
    {
        CTestTable Base, First, Second;
        explicit SThreeTables(const std::string & a_strCsv)
        {
            // A constructor can't use the ASSERT forms, which return from the function, so a table
            // that fails to load is reported and the test runs on.
            EXPECT_TRUE(Base.ReadCsvFrom(a_strCsv));
            EXPECT_TRUE(First.ReadCsvFrom(a_strCsv));
            EXPECT_TRUE(Second.ReadCsvFrom(a_strCsv));
        }
    };

    // Column 0 holds the keys, English is 1 and German 2; K is row 0 and L row 1. Tests below use
    // these numbers directly.
    const char * const s_pcCsv = "Key|English|German\r\nK|one|eins\r\nL|two|zwei\r\n";
} // namespace

TEST(FXTableMerge, FindDiffsKindsAndOrder)
{
    SThreeTables T(s_pcCsv);
    T.First.DeleteColumn(2);
    T.First.AddColumn(U(u"French"));
    T.First.DeleteKey(U(u"L"));
    T.First.InsertKey(U(u"M"));
    T.First.SetValue(1, T.First.FindRowIndex(U(u"K")), U(u"ONE"));
    CFXTableDiff Diff;
    T.Base.FindDiffs(T.First, Diff);
    // German and French both sit at index 2, yet are told apart by label, which gives a deletion
    // and an addition. M was added without values and yields only its EKind_KeyAdded record.
    ASSERT_EQ(Diff.GetCount(), 5);
    EXPECT_EQ(Diff[0].Kind, SFXTableDiffRecord::EKind_ColumnDeleted);
    EXPECT_EQ(Diff[0].Column, U(u"German"));
    EXPECT_EQ(Diff[1].Kind, SFXTableDiffRecord::EKind_ColumnAdded);
    EXPECT_EQ(Diff[1].Column, U(u"French"));
    EXPECT_EQ(Diff[2].Kind, SFXTableDiffRecord::EKind_KeyDeleted);
    EXPECT_EQ(Diff[2].Key, U(u"L"));
    EXPECT_EQ(Diff[3].Kind, SFXTableDiffRecord::EKind_KeyAdded);
    EXPECT_EQ(Diff[3].Key, U(u"M"));
    EXPECT_EQ(Diff[4].Kind, SFXTableDiffRecord::EKind_ValueChanged);
    EXPECT_EQ(Diff[4].Column, U(u"English"));
    EXPECT_EQ(Diff[4].Key, U(u"K"));
    for (const SFXTableDiffRecord & Record : Diff)
        EXPECT_EQ(Record.Source, &T.First);

    // Applying the edits turns the base into the copy.
    T.Base.ApplyDiffs(Diff);
    EXPECT_EQ(T.Base.Unicode(), T.First.Unicode());
}

TEST(FXTableMerge, DeletionLosesAgainstAChangeOfTheSameKey)
{
    SThreeTables T(s_pcCsv);
    T.First.DeleteKey(U(u"K"));
    T.Second.SetValue(2, T.Second.FindRowIndex(U(u"K")), U(u"EINS"));
    EXPECT_EQ(T.Base.Merge(T.First, T.Second), 1);
    EXPECT_EQ(T.Base.Value(2, u"K"), u"EINS");
}

TEST(FXTableMerge, SameColumnAddedTwiceExistsOnce)
{
    SThreeTables T(s_pcCsv);
    T.First.AddColumn(U(u"French"));
    T.Second.AddColumn(U(u"french"));
    EXPECT_EQ(T.Base.Merge(T.First, T.Second), 1);
    EXPECT_EQ(T.Base.GetColumnCount(), 4);
    EXPECT_EQ(T.Base.Label(3), u"french"); // the second copy's record was kept
}

// Keys match without regard to case, so L and l are one key. Two deletions agree and count as
// nothing, unlike the two equal value changes tested further down.
TEST(FXTableMerge, BothDeletingAKeyIsNoCollision)
{
    SThreeTables T(s_pcCsv);
    T.First.DeleteKey(U(u"L"));
    T.Second.DeleteKey(U(u"l"));
    EXPECT_EQ(T.Base.Merge(T.First, T.Second), 0);
    EXPECT_EQ(T.Base.FindRowIndex(U(u"L")), -1);
    EXPECT_EQ(T.Base.GetKeyCount(), 1);
}

TEST(FXTableMerge, KeyInAnotherCaseIsAValueChangeThatLeavesTheKey)
{
    CTestTable Base, Other;
    ASSERT_TRUE(Base.ReadCsvFrom(s_pcCsv));
    ASSERT_TRUE(Other.ReadCsvFrom("Key|English|German\r\nk|one|eins\r\nL|two|zwei\r\n"));
    CFXTableDiff Diff;
    Base.FindDiffs(Other, Diff);
    ASSERT_EQ(Diff.GetCount(), 1);
    EXPECT_EQ(Diff[0].Kind, SFXTableDiffRecord::EKind_ValueChanged);
    EXPECT_EQ(Diff[0].Column, U(u"Key"));
    Base.ApplyDiffs(Diff);
    EXPECT_EQ(Base.KeyAt(0), u"K");
}

TEST(FXTableMerge, IdenticalChangesStillCountAsACollision)
{
    SThreeTables T(s_pcCsv);
    T.First.SetValue(1, 1, U(u"TWO"));
    T.Second.SetValue(1, 1, U(u"TWO"));
    EXPECT_EQ(T.Base.Merge(T.First, T.Second), 1);
    EXPECT_EQ(T.Base.Value(1, u"L"), u"TWO");
}

TEST(FXTableMerge, IndependentEditsOfBothCopiesAreMerged)
{
    SThreeTables T(s_pcCsv);
    T.First.SetValue(1, 0, U(u"uno"));
    T.First.InsertKey(U(u"N"));
    T.Second.SetValue(2, 1, U(u"ZWEI"));
    // This moves German from index 2 to 1, so its cell has to be set before; the merged base is
    // read at index 1 for the same reason.
    T.Second.DeleteColumn(1);
    // The first copy's change of English collides with the second deleting it.
    EXPECT_EQ(T.Base.Merge(T.First, T.Second), 1);
    // Key and German remain: a deleted column wins over a changed cell in it, the opposite of a
    // deleted key.
    EXPECT_EQ(T.Base.GetColumnCount(), 2);
    EXPECT_EQ(T.Base.Value(1, u"L"), u"ZWEI");
    EXPECT_GE(T.Base.FindRowIndex(U(u"N")), 0);
}

TEST(FXTableMerge, RefusedEditsAreSkipped)
{
    // Declared before T, so that it outlives the table it is registered with.
    struct CRefuse : IFXTableController
    {
        bool PreTableModify(const CFXTable *) override { return false; }
    } Refuse;
    SThreeTables T(s_pcCsv);
    T.First.SetValue(1, 0, U(u"uno"));
    ASSERT_TRUE(T.Base.RegisterController(&Refuse));
    // The result counts collisions, not edits left out, so a refused edit still gives 0.
    EXPECT_EQ(T.Base.Merge(T.First, T.Second), 0);
    EXPECT_EQ(T.Base.Value(1, u"K"), u"one");
}
