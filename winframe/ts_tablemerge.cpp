// Comparison of string tables and the three-way merge of two edited copies
// into their common base.

#include <algorithm>
#include <vector>

#include "winframe/ts_table.h"

namespace
{
    bool SameName(const bCUnicodeString & a_strLeft, const bCUnicodeString & a_strRight)
    {
        return a_strLeft.CompareNoCase(a_strRight) == 0;
    }

    // Whether record A of the first copy collides with record B of the second.
    bool Collides(const SFXTableDiffRecord & a_A, const SFXTableDiffRecord & a_B)
    {
        using R = SFXTableDiffRecord;
        // The first copy's record is the one given up, so each case asks whether the second copy's
        // record would clash with it. The same deletion in both copies is no collision: when the
        // second of the two is applied, nothing is left to delete.
        switch (a_A.Kind)
        {
        case R::EKind_ColumnAdded:
            return a_B.Kind == R::EKind_ColumnAdded && SameName(a_A.Column, a_B.Column);
        case R::EKind_ColumnDeleted:
            return a_B.Kind == R::EKind_ValueChanged && SameName(a_A.Column, a_B.Column);
        case R::EKind_KeyAdded:
            return a_B.Kind == R::EKind_KeyAdded && SameName(a_A.Key, a_B.Key);
        case R::EKind_KeyDeleted:
            return a_B.Kind == R::EKind_ValueChanged && SameName(a_A.Key, a_B.Key);
        // Two edits of one cell collide even when both copies wrote the same text, since the
        // values are not compared.
        case R::EKind_ValueChanged:
            return (a_B.Kind == R::EKind_ValueChanged && SameName(a_A.Column, a_B.Column) &&
                    SameName(a_A.Key, a_B.Key)) ||
                   (a_B.Kind == R::EKind_ColumnDeleted && SameName(a_A.Column, a_B.Column)) ||
                   (a_B.Kind == R::EKind_KeyDeleted && SameName(a_A.Key, a_B.Key));
        default:
            return false;
        }
    }

    void AddRecord(CFXTableDiff & a_Diff, TSI32 a_iKind, const bCUnicodeString & a_strColumn,
                   const bCUnicodeString & a_strKey, const CFXTable * a_pSource)
    {
        SFXTableDiffRecord & Record = a_Diff.AddNew();
        Record.Kind                 = a_iKind;
        Record.Column               = a_strColumn;
        Record.Key                  = a_strKey;
        // The new text is not stored: ApplyDiffs reads it from this table later, so the table must
        // live until then. A list mixed from two copies works because each record names its own
        // copy.
        Record.Source               = a_pSource;
    }
} // namespace

// Appends the steps that turn this table into a_Other. Columns and rows found on one side give
// added or deleted records; cells are compared where both tables have the column and the row.
void CFXTable::FindDiffs(const CFXTable & a_Other, CFXTableDiff & a_Diff) const
{
    using R = SFXTableDiffRecord;
    bCUnicodeString strLabel, strKey;
    // Columns are matched by label; the key columns always match each other.
    for (TSI32 i = 1; i < GetColumnCount(); ++i)
        if (GetColumnLabel(i, strLabel) && a_Other.ResolveColumn(strLabel) < 0)
            AddRecord(a_Diff, R::EKind_ColumnDeleted, strLabel, bCUnicodeString(), &a_Other);
    for (TSI32 i = 1; i < a_Other.GetColumnCount(); ++i)
        if (a_Other.GetColumnLabel(i, strLabel) && ResolveColumn(strLabel) < 0)
            AddRecord(a_Diff, R::EKind_ColumnAdded, strLabel, bCUnicodeString(), &a_Other);
    for (TSI32 r = 0; r < GetKeyCount(); ++r)
        if (GetKey(r, strKey) && a_Other.FindRowIndex(strKey) < 0)
            AddRecord(a_Diff, R::EKind_KeyDeleted, bCUnicodeString(), strKey, &a_Other);
    for (TSI32 r = 0; r < a_Other.GetKeyCount(); ++r)
        if (a_Other.GetKey(r, strKey) && FindRowIndex(strKey) < 0)
            AddRecord(a_Diff, R::EKind_KeyAdded, bCUnicodeString(), strKey, &a_Other);
    auto CellText = [](const CFXTable & a_Table, TSI32 a_iColumn, TSI32 a_iRow)
    {
        static const bCUnicodeString s_strEmpty;
        const CFXTableColumn *       pColumn = a_Table.GetColumn(a_iColumn);
        // The cast turns a negative row into a huge unsigned number, so one test covers both ends:
        // row -1 becomes 4294967295 and gives the empty text, as does a column with fewer items
        // than there are keys.
        if (!pColumn || static_cast<TSU32>(a_iRow) >= static_cast<TSU32>(pColumn->Items.GetCount()))
            return &s_strEmpty;
        const CFXTableItem::SData * pData = pColumn->Items[a_iRow].GetData();
        return pData ? &pData->Text : &s_strEmpty;
    };
    // The other table's column of each of ours, found once.
    std::vector<TSI32> OtherColumns(static_cast<std::size_t>(GetColumnCount()), -1);
    for (TSI32 i = 0; i < GetColumnCount(); ++i)
        if (GetColumnLabel(i, strLabel))
            OtherColumns[static_cast<std::size_t>(i)] =
                i == 0 ? (a_Other.GetColumn(0) ? 0 : -1) : a_Other.ResolveColumn(strLabel);
    for (TSI32 r = 0; r < GetKeyCount(); ++r)
    {
        if (!GetKey(r, strKey))
            continue;
        TSI32 iOtherRow = a_Other.FindRowIndex(strKey);
        if (iOtherRow < 0)
            continue;
        for (TSI32 i = 0; i < GetColumnCount(); ++i)
        {
            TSI32 iOtherColumn = OtherColumns[static_cast<std::size_t>(i)];
            if (iOtherColumn < 0)
                continue;
            // Exact comparison, letter case included; a missing cell is empty.
            const bCUnicodeString * pMine   = CellText(*this, i, r);
            const bCUnicodeString * pTheirs = CellText(a_Other, iOtherColumn, iOtherRow);
            // The lengths are compared first because std::equal reads as many characters from the
            // second text as the first one has.
            if (pMine->GetLength() != pTheirs->GetLength() ||
                !std::equal(pMine->GetText(), pMine->GetText() + pMine->GetLength(), pTheirs->GetText()))
            {
                // strLabel still holds what an earlier loop left in it, so the label is read
                // again.
                GetColumnLabel(i, strLabel);
                AddRecord(a_Diff, R::EKind_ValueChanged, strLabel, strKey, &a_Other);
            }
        }
    }
}

// Runs the records in the order given and finds each column and row by name at that moment,
// because earlier records can shift the indexes.
void CFXTable::ApplyDiffs(const CFXTableDiff & a_Diff)
{
    using R = SFXTableDiffRecord;
    for (const SFXTableDiffRecord & Record : a_Diff)
    {
        switch (Record.Kind)
        {
        case R::EKind_ColumnAdded:
            AddColumn(Record.Column);
            break;
        case R::EKind_ColumnDeleted:
        {
            TSI32 iColumn = FindColumnIndex(Record.Column);
            // Index 0 is the key column, which is not deleted; a negative index means that the
            // column is gone already.
            if (iColumn > 0)
                DeleteColumn(iColumn);
            break;
        }
        case R::EKind_KeyAdded:
            if (Record.Source)
                CopyKey(Record.Source, Record.Source->FindRowIndex(Record.Key), false);
            break;
        case R::EKind_KeyDeleted:
            DeleteKey(Record.Key);
            break;
        case R::EKind_ValueChanged:
        {
            TSI32 iColumn = ResolveColumn(Record.Column);
            TSI32 iRow    = FindRowIndex(Record.Key);
            if (iColumn < 0 || iRow < 0)
                break;
            bCUnicodeString strValue;
            if (Record.Source)
            {
                TSI32 iSourceColumn = Record.Source->ResolveColumn(Record.Column);
                TSI32 iSourceRow    = Record.Source->FindRowIndex(Record.Key);
                // A source cell that cannot be read counts as empty, as in FindDiffs, so the
                // target is emptied and does not keep its old text.
                if (iSourceColumn < 0 || iSourceRow < 0 ||
                    !Record.Source->LookupValue(iSourceColumn, iSourceRow, strValue))
                    strValue.Clear();
            }
            SetValue(iColumn, iRow, strValue);
            break;
        }
        default:
            break;
        }
    }
}

// This table is the common base, and the second copy wins each collision. With "a" in the base,
// "b" in the first copy and "c" in the second, both lists hold a changed value for the cell; the
// first one's record is dropped, the cell becomes "c" and 1 is returned.
TSI32 CFXTable::Merge(const CFXTable & a_First, const CFXTable & a_Second)
{
    CFXTableDiff First, Second;
    FindDiffs(a_First, First);
    FindDiffs(a_Second, Second);
    TSI32 iDropped = 0;
    for (SFXTableDiffRecord & Record : First)
    {
        for (const SFXTableDiffRecord & Other : Second)
            if (Collides(Record, Other))
            {
                // A record counts once, however many records it meets: a row deleted in the first
                // copy with three cells edited in the second adds 1.
                Record.Conflict = true;
                ++iDropped;
                break;
            }
    }
    for (const SFXTableDiffRecord & Record : First)
        if (!Record.Conflict)
            Second.Add(Record);
    // The numeric order of the kinds decides what is applied first, across both copies. std::sort
    // keeps no order among records of equal kind, so none of those may depend on another.
    std::sort(Second.begin(), Second.end(),
              [](const SFXTableDiffRecord & a_Left, const SFXTableDiffRecord & a_Right)
              { return a_Left.Kind < a_Right.Kind; });
    ApplyDiffs(Second);
    return iDropped;
}
