#include "winframe/ts_table.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "winframe/ts_fxmemory.h"
#include "winframe/ts_tableinternal.h"

// ---------------------------------------------------------------------------
// CFXTableItem
// ---------------------------------------------------------------------------

CFXTableItem::CFXTableItem(const CFXTableItem & a_Other) : m_pData(a_Other.m_pData)
{
    if (m_pData)
        ++m_pData->RefCount;
}

CFXTableItem & CFXTableItem::operator=(const CFXTableItem & a_Other)
{
    if (m_pData == a_Other.m_pData)
        return *this;
    ReleaseData();
    m_pData = a_Other.m_pData;
    if (m_pData)
        ++m_pData->RefCount;
    return *this;
}

CFXTableItem & CFXTableItem::operator=(CFXTableItem && a_Other) noexcept
{
    if (this != &a_Other)
    {
        ReleaseData();
        m_pData         = a_Other.m_pData;
        a_Other.m_pData = nullptr;
    }
    return *this;
}

CFXTableItem::~CFXTableItem()
{
    ReleaseData();
}

CFXTableItem::SData * CFXTableItem::EnsureData()
{
    if (!m_pData)
        m_pData = g_FXNew<SData>();
    return m_pData;
}

void CFXTableItem::AddDataRef()
{
    if (m_pData)
        ++m_pData->RefCount;
}

bCUnicodeString CFXTableItem::GetText() const
{
    return m_pData ? m_pData->Text : bCUnicodeString();
}

void CFXTableItem::SetText(const bCUnicodeString & a_strText)
{
    if (m_pData)
        m_pData->Modified = true;
    ReleaseData();
    m_pData       = g_FXNew<SData>();
    m_pData->Text = a_strText;
}

void CFXTableItem::ReleaseData()
{
    if (!m_pData)
        return;
    if (m_pData->RefCount < 2)
        g_FXDelete(m_pData);
    else
    {
        m_pData->Modified = true;
        --m_pData->RefCount;
    }
    m_pData = nullptr;
}

void CFXTableItem::DetachQuietly()
{
    if (!m_pData)
        return;
    if (m_pData->RefCount < 2)
        g_FXDelete(m_pData);
    else
        --m_pData->RefCount;
    m_pData = nullptr;
}

// ---------------------------------------------------------------------------
// CFXTable: queries
// ---------------------------------------------------------------------------

CFXTable::CFXTable()
{
    m_RowIndex.SetSize(NewRowBucketCount);
    m_ColumnIndex.SetSize(NewColumnBucketCount);
}

CFXTable::~CFXTable()
{
    DeleteColumns();
}

void CFXTable::DeleteColumns()
{
    // Cells are given up row by row, in the order in which a read made them:
    // the heap then merges neighbouring blocks as they come back instead of
    // sorting out a scattered free list.
    TSI32 iRows = 0;
    for (CFXTableColumn * pColumn : m_arrColumns)
        if (pColumn && pColumn->Items.GetCount() > iRows)
            iRows = pColumn->Items.GetCount();
    for (TSI32 r = 0; r < iRows; ++r)
        for (CFXTableColumn * pColumn : m_arrColumns)
            if (pColumn && r < pColumn->Items.GetCount())
                pColumn->Items[r].ReleaseData();
    for (CFXTableColumn * pColumn : m_arrColumns)
        g_FXDelete(pColumn);
    m_arrColumns.RemoveAll();
}

CFXTableColumn * CFXTable::GetColumn(TSI32 a_iColumn) const
{
    if (static_cast<TSU32>(a_iColumn) >= static_cast<TSU32>(m_arrColumns.GetCount()))
        return nullptr;
    return m_arrColumns[a_iColumn];
}

bool CFXTable::GetColumnLabel(TSI32 a_iColumn, bCUnicodeString & a_strLabel) const
{
    CFXTableColumn * pColumn = GetColumn(a_iColumn);
    if (!pColumn)
        return false;
    a_strLabel = pColumn->Label;
    return true;
}

TSI32 CFXTable::GetKeyCount() const
{
    CFXTableColumn * pKeys = GetColumn(0);
    return pKeys ? pKeys->Items.GetCount() : 0;
}

bool CFXTable::GetKey(TSI32 a_iRow, bCUnicodeString & a_strKey) const
{
    CFXTableColumn * pKeys = GetColumn(0);
    if (!pKeys || static_cast<TSU32>(a_iRow) >= static_cast<TSU32>(pKeys->Items.GetCount()))
        return false;
    a_strKey = pKeys->Items[a_iRow].GetText();
    return true;
}

TSI32 CFXTable::FindColumnIndex(const bCUnicodeString & a_strLabel) const
{
    TSI32 iColumn = -1;
    return m_ColumnIndex.Lookup(g_FXLower(a_strLabel), iColumn) ? iColumn : -1;
}

TSI32 CFXTable::FindRowIndex(const bCUnicodeString & a_strKey) const
{
    TSI32 iRow = -1;
    return m_RowIndex.Lookup(g_FXLower(a_strKey), iRow) ? iRow : -1;
}

bool CFXTable::LookupItem(TSI32 a_iColumn, TSI32 a_iRow, CFXTableItem & a_Item) const
{
    CFXTableColumn * pColumn = GetColumn(a_iColumn < 0 ? m_iSelectedColumn : a_iColumn);
    if (!pColumn || static_cast<TSU32>(a_iRow) >= static_cast<TSU32>(pColumn->Items.GetCount()))
        return false;
    a_Item = pColumn->Items[a_iRow];
    return true;
}

bool CFXTable::LookupItem(TSI32 a_iRow, CFXTableItem & a_Item) const
{
    return LookupItem(m_iSelectedColumn, a_iRow, a_Item);
}

bool CFXTable::LookupValue(TSI32 a_iColumn, TSI32 a_iRow, bCUnicodeString & a_strValue) const
{
    CFXTableColumn * pColumn = GetColumn(a_iColumn < 0 ? m_iSelectedColumn : a_iColumn);
    if (!pColumn || static_cast<TSU32>(a_iRow) >= static_cast<TSU32>(pColumn->Items.GetCount()))
        return false;
    a_strValue = pColumn->Items[a_iRow].GetText();
    return true;
}

bool CFXTable::LookupValue(TSI32 a_iRow, bCUnicodeString & a_strValue) const
{
    return LookupValue(m_iSelectedColumn, a_iRow, a_strValue);
}

bool CFXTable::FindNextFreeKey(const bCUnicodeString & a_strPrefix, bCUnicodeString & a_strKey) const
{
    constexpr TSU32  s_MaxNumber = 99999999;
    CFXTableColumn * pKeys       = GetColumn(0);
    if (!pKeys)
        return false;
    bCUnicodeString strPrefix = g_FXLower(a_strPrefix);
    TSI32           iPrefix   = strPrefix.GetLength();
    TSU32           Largest   = 0;
    for (const CFXTableItem & Item : pKeys->Items)
    {
        const CFXTableItem::SData * pData = Item.GetData();
        if (!pData || pData->Text.GetLength() < iPrefix)
            continue;
        bCUnicodeString strKey  = g_FXLower(pData->Text);
        const TSWChar * pText   = strKey.GetText();
        TSI32           iLength = strKey.GetLength();
        if (iLength < iPrefix || !std::equal(pText, pText + iPrefix, strPrefix.GetText()))
            continue;
        // The number behind the prefix as "%08u" scans it: blanks, then at
        // most 8 characters of an optional '+' and digits.
        TSI32 i = iPrefix;
        while (i < iLength && (pText[i] == u' ' || (pText[i] >= u'\t' && pText[i] <= u'\r')))
            ++i;
        TSI32 iEnd = std::min(i + 8, iLength);
        if (i < iEnd && pText[i] == u'+')
            ++i;
        TSU32 Number  = 0;
        bool  bDigits = false;
        for (; i < iEnd && pText[i] >= u'0' && pText[i] <= u'9'; ++i)
        {
            Number  = Number * 10 + static_cast<TSU32>(pText[i] - u'0');
            bDigits = true;
        }
        if (bDigits && Number > Largest)
            Largest = Number;
    }
    if (Largest >= s_MaxNumber)
        return false;
    TSU32   Next = Largest + 1;
    TSWChar aDigits[8];
    for (TSI32 i = 7; i >= 0; --i, Next /= 10)
        aDigits[i] = static_cast<TSWChar>(u'0' + Next % 10);
    a_strKey = a_strPrefix + bCUnicodeString(aDigits, 8);
    return true;
}

// ---------------------------------------------------------------------------
// CFXTable: edits
// ---------------------------------------------------------------------------

bool CFXTable::RequestCheckOut()
{
    return !m_pController || m_pController->PreTableModify(this);
}

CFXTableColumn * CFXTable::EnsureKeyColumn()
{
    if (m_arrColumns.GetCount() == 0)
        m_arrColumns.Add(nullptr);
    if (!m_arrColumns[0])
    {
        m_arrColumns[0]        = g_FXNew<CFXTableColumn>();
        m_arrColumns[0]->Label = bCUnicodeString(u"Key");
    }
    return m_arrColumns[0];
}

void CFXTable::EnterRow(const bCUnicodeString & a_strKey, TSI32 a_iRow)
{
    m_RowIndex.SetAt(g_FXLower(a_strKey), a_iRow);
    // Grown before the chains get long, so lookups stay near constant time.
    if (m_RowIndex.GetCount() > m_RowIndex.GetBucketCount())
        m_RowIndex.SetSize(g_FXNextPrime(static_cast<TSU32>(m_RowIndex.GetCount()) * 2));
}

void CFXTable::RemoveRowEntry(const bCUnicodeString & a_strLowerKey, TSI32 a_iRow)
{
    TSI32 iRow = -1;
    if (m_RowIndex.Lookup(a_strLowerKey, iRow) && iRow == a_iRow)
        m_RowIndex.Remove(a_strLowerKey);
}

void CFXTable::FitRowIndex()
{
    TSI32 iCount = m_RowIndex.GetCount();
    if (iCount > m_RowIndex.GetBucketCount())
        m_RowIndex.SetSize(g_FXNextPrime(static_cast<TSU32>(iCount)));
}

bool CFXTable::SelectColumn(TSI32 a_iColumn)
{
    m_iSelectedColumn = a_iColumn > 0 && a_iColumn < GetColumnCount() ? a_iColumn : -1;
    return true;
}

TSI32 CFXTable::AddColumn(const bCUnicodeString & a_strLabel)
{
    EnsureKeyColumn();
    if (a_strLabel.IsEmpty())
        return -1;
    TSI32 iExisting = FindColumnIndex(a_strLabel);
    if (iExisting >= 0)
        return iExisting;
    CFXTableColumn * pColumn = g_FXNew<CFXTableColumn>();
    pColumn->Label           = a_strLabel;
    pColumn->Items.SetCount(GetKeyCount());
    TSI32 iColumn = m_arrColumns.GetCount();
    m_arrColumns.Add(pColumn);
    m_ColumnIndex.SetAt(g_FXLower(a_strLabel), iColumn);
    return iColumn;
}

bool CFXTable::DeleteColumn(TSI32 a_iColumn)
{
    if (a_iColumn == 0 || static_cast<TSU32>(a_iColumn) >= static_cast<TSU32>(GetColumnCount()))
        return false;
    CFXTableColumn * pColumn = m_arrColumns[a_iColumn];
    m_arrColumns.RemoveAt(a_iColumn);
    if (pColumn)
    {
        bCUnicodeString strLabel = g_FXLower(pColumn->Label);
        TSI32           iIndexed = -1;
        if (m_ColumnIndex.Lookup(strLabel, iIndexed) && iIndexed == a_iColumn)
            m_ColumnIndex.Remove(strLabel);
        g_FXDelete(pColumn);
    }
    for (auto & Entry : m_ColumnIndex)
        if (Entry.GetValue() > a_iColumn)
            --Entry.GetValue();
    m_iSelectedColumn = -1;
    return true;
}

TSI32 CFXTable::InsertKey(const bCUnicodeString & a_strKey)
{
    if (!RequestCheckOut())
        return -1;
    CFXTableColumn * pKeys     = EnsureKeyColumn();
    TSI32            iExisting = FindRowIndex(a_strKey);
    if (iExisting >= 0)
        return iExisting;
    g_FXReserveFor(pKeys->Items, pKeys->Items.GetCount() + 1);
    pKeys->Items.AddNew().SetText(a_strKey);
    TSI32 iRow   = pKeys->Items.GetCount() - 1;
    TSI32 iCount = iRow + 1;
    for (TSI32 i = 1; i < GetColumnCount(); ++i)
        if (CFXTableColumn * pColumn = m_arrColumns[i])
        {
            g_FXReserveFor(pColumn->Items, iCount);
            pColumn->Items.SetCount(iCount);
        }
    EnterRow(a_strKey, iRow);
    m_bModified = true;
    return iRow;
}

bool CFXTable::RenameKey(TSI32 a_iRow, const bCUnicodeString & a_strKey)
{
    if (!RequestCheckOut())
        return false;
    CFXTableColumn * pKeys = GetColumn(0);
    if (!pKeys || static_cast<TSU32>(a_iRow) >= static_cast<TSU32>(pKeys->Items.GetCount()))
        return false;
    if (FindRowIndex(a_strKey) >= 0)
        return false;
    RemoveRowEntry(g_FXLower(pKeys->Items[a_iRow].GetText()), a_iRow);
    EnterRow(a_strKey, a_iRow);
    pKeys->Items[a_iRow].SetText(a_strKey);
    m_bModified = true;
    return true;
}

bool CFXTable::SetValue(TSI32 a_iColumn, TSI32 a_iRow, const bCUnicodeString & a_strValue)
{
    if (!RequestCheckOut())
        return false;
    if (a_iColumn < 0)
        a_iColumn = m_iSelectedColumn;
    if (a_iColumn == 0)
        return RenameKey(a_iRow, a_strValue);
    CFXTableColumn * pColumn = GetColumn(a_iColumn);
    if (!pColumn || static_cast<TSU32>(a_iRow) >= static_cast<TSU32>(pColumn->Items.GetCount()))
        return false;
    pColumn->Items[a_iRow].SetText(a_strValue);
    m_bModified = true;
    return true;
}

bool CFXTable::SetValue(TSI32 a_iRow, const bCUnicodeString & a_strValue)
{
    return SetValue(m_iSelectedColumn, a_iRow, a_strValue);
}

bool CFXTable::DeleteRow(TSI32 a_iRow)
{
    if (!RequestCheckOut())
        return false;
    TSI32 iKeys = GetKeyCount();
    if (a_iRow < 0 || a_iRow > iKeys)
        return false;
    m_bModified = true;
    if (a_iRow == iKeys)
        return true;
    RemoveRowEntry(g_FXLower(m_arrColumns[0]->Items[a_iRow].GetText()), a_iRow);
    for (CFXTableColumn * pColumn : m_arrColumns)
        if (pColumn && a_iRow < pColumn->Items.GetCount())
            pColumn->Items.RemoveAt(a_iRow);
    for (auto & Entry : m_RowIndex)
        if (Entry.GetValue() > a_iRow)
            --Entry.GetValue();
    return true;
}

bool CFXTable::DeleteKey(const bCUnicodeString & a_strKey)
{
    TSI32 iRow = FindRowIndex(a_strKey);
    return iRow >= 0 && DeleteRow(iRow);
}

bool CFXTable::CopyRow(TSI32 a_iFrom, TSI32 a_iTo)
{
    if (!RequestCheckOut())
        return false;
    for (TSI32 i = 1; i < GetColumnCount(); ++i)
    {
        CFXTableColumn * pColumn = m_arrColumns[i];
        TSU32            Count   = pColumn ? static_cast<TSU32>(pColumn->Items.GetCount()) : 0;
        if (static_cast<TSU32>(a_iFrom) < Count && static_cast<TSU32>(a_iTo) < Count && a_iFrom != a_iTo)
        {
            pColumn->Items[a_iTo] = pColumn->Items[a_iFrom];
            m_bModified           = true;
        }
    }
    return true;
}

TSI32 CFXTable::CopyKey(const CFXTable * a_pSource, TSI32 a_iRow, bool a_bAddColumns)
{
    if (!RequestCheckOut())
        return -1;
    bCUnicodeString strKey;
    if (!a_pSource || a_pSource == this || !a_pSource->GetKey(a_iRow, strKey))
        return -1;
    TSI32 iRow = InsertKey(strKey);
    if (iRow < 0)
        return -1;
    // The key column is matched by position, whatever its label: the key
    // itself was entered above.
    for (TSI32 i = 1; i < a_pSource->GetColumnCount(); ++i)
    {
        bCUnicodeString strLabel;
        a_pSource->GetColumnLabel(i, strLabel);
        TSI32 iColumn = ResolveColumn(strLabel);
        if (iColumn == 0)
            continue;
        if (iColumn < 0)
        {
            if (!a_bAddColumns)
                continue;
            iColumn = AddColumn(strLabel);
            if (iColumn < 0)
                continue;
        }
        bCUnicodeString strValue;
        if (a_pSource->LookupValue(i, a_iRow, strValue))
            SetValue(iColumn, iRow, strValue);
    }
    m_bModified = true;
    return iRow;
}

TSI32 CFXTable::MoveKey(CFXTable * a_pSource, TSI32 a_iRow, bool a_bAddColumns)
{
    TSI32 iRow = CopyKey(a_pSource, a_iRow, a_bAddColumns);
    if (iRow >= 0)
        a_pSource->DeleteRow(a_iRow);
    return iRow;
}

void CFXTable::DeleteAll()
{
    DeleteColumns();
    m_RowIndex.RemoveAll();
    m_ColumnIndex.RemoveAll();
    m_RowIndex.SetSize(ClearedBucketCount);
    m_ColumnIndex.SetSize(ClearedBucketCount);
    m_iSelectedColumn = -1;
    m_bModified       = true;
}

void CFXTable::Sort()
{
    CFXTableColumn * pKeys = GetColumn(0);
    if (!pKeys || pKeys->Items.GetCount() < 2)
        return;
    TSI32                                iCount = pKeys->Items.GetCount();
    static const bCUnicodeString         s_strEmpty;
    std::vector<const bCUnicodeString *> Texts(static_cast<std::size_t>(iCount));
    for (TSI32 i = 0; i < iCount; ++i)
    {
        const CFXTableItem::SData * pData  = pKeys->Items[i].GetData();
        Texts[static_cast<std::size_t>(i)] = pData ? &pData->Text : &s_strEmpty;
    }
    // Order[new row] = old row.
    std::vector<TSI32> Order(static_cast<std::size_t>(iCount));
    std::iota(Order.begin(), Order.end(), 0);
    std::sort(Order.begin(), Order.end(),
              [&](TSI32 a_iLeft, TSI32 a_iRight) {
                  return Texts[static_cast<std::size_t>(a_iLeft)]->CompareNoCase(
                             *Texts[static_cast<std::size_t>(a_iRight)]) < 0;
              });
    // The blocks move to their new rows; no holder loses its cell.
    for (CFXTableColumn * pColumn : m_arrColumns)
    {
        if (!pColumn || pColumn->Items.GetCount() != iCount)
            continue;
        bTObjArray<CFXTableItem> Sorted;
        Sorted.SetCount(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
            Sorted[i] = std::move(pColumn->Items[Order[static_cast<std::size_t>(i)]]);
        pColumn->Items.Swap(Sorted);
    }
    TSI32 iBuckets = m_RowIndex.GetBucketCount();
    m_RowIndex.RemoveAll();
    m_RowIndex.SetSize(iBuckets);
    for (TSI32 i = 0; i < iCount; ++i)
        m_RowIndex.SetAt(g_FXLower(pKeys->Items[i].GetText()), i);
}

bool CFXTable::RegisterController(IFXTableController * a_pController)
{
    if (m_pController)
        return false;
    m_pController = a_pController;
    return true;
}

TSI32 CFXTable::ResolveColumn(const bCUnicodeString & a_strLabel) const
{
    TSI32 iColumn = FindColumnIndex(a_strLabel);
    if (iColumn >= 0)
        return iColumn;
    // A key column made on demand is not in the column index.
    CFXTableColumn * pKeys = GetColumn(0);
    if (pKeys && !a_strLabel.IsEmpty() && pKeys->Label.CompareNoCase(a_strLabel) == 0)
        return 0;
    return -1;
}

// ---------------------------------------------------------------------------
// CFXTableItemProxy
// ---------------------------------------------------------------------------

CFXTableItemProxy::CFXTableItemProxy(const CFXTable * a_pTable, const bCString & a_strKey)
    : m_pTable(a_pTable), m_strKey(a_strKey.GetUnicodeText())
{
}

void CFXTableItemProxy::Resolve()
{
    if (!m_pTable)
        return;
    if (!m_pTable->LookupItem(m_pTable->FindRowIndex(m_strKey), m_Item))
        m_Item.Detach();
}

void CFXTableItemProxy::Update()
{
    if (m_Item.IsModified())
        Resolve();
}

bCUnicodeString CFXTableItemProxy::GetText()
{
    Update();
    return m_Item.GetText();
}
