#include "winframe/ts_tablemap.h"

#include "archivist/ts_system.h"
#include "bedrock/container/array/ts_objarray.h"
#include "corekit/ts_rkfile.h"
#include "winframe/ts_fxmemory.h"
#include "winframe/ts_tableinternal.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    constexpr TSWChar s_PrefixSeparator   = u':';
    constexpr TSI32   s_PrefixBucketCount = 43;
    constexpr TSU32   s_ActionCheckOut    = 0;
} // namespace

// ---------------------------------------------------------------------------
// CFXTableMapItem
// ---------------------------------------------------------------------------

CFXTableMapItem::CFXTableMapItem() = default;

CFXTableMapItem::CFXTableMapItem(const bCString & a_strCsvPath, const bCString & a_strBinPath)
    : m_strCsvPath(a_strCsvPath), m_strBinPath(a_strBinPath)
{
}

CFXTableMapItem::~CFXTableMapItem() = default;

bool CFXTableMapItem::ReadHeader(CFXTable::SBinaryHeader & a_Header)
{
    return m_Table.ReadBinaryHeader(m_strBinPath, a_Header);
}

bool CFXTableMapItem::ReadCsv(const CFXTable::SRead * a_pRead)
{
    return m_Table.ReadCsv(m_strCsvPath, a_pRead);
}

bool CFXTableMapItem::ReadBinary(const CFXTable::SRead * a_pRead)
{
    return m_Table.ReadBinary(m_strBinPath, a_pRead);
}

bool CFXTableMapItem::WriteCsv()
{
    return m_Table.WriteCsv(m_strCsvPath, CFXTable::EEncoding_Ascii);
}

bool CFXTableMapItem::GetCsvModTime(SRKFileTime & a_Time) const
{
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    SRKFileFind            Find;
    if (CRKFindFile * pFind = System.FindFirstFileA(m_strCsvPath, Find))
    {
        System.FindClose(pFind);
        a_Time = Find.LastWriteTime;
        return true;
    }
    g_RKGetCurrentFileTime(a_Time);
    return false;
}

bool CFXTableMapItem::WriteBinary()
{
    CFXTable::SWrite Options;
    GetCsvModTime(Options.Time);
    return m_Table.WriteBinary(m_strBinPath, &Options);
}

bool CFXTableMapItem::CanReadBinary()
{
    CFXTable::SBinaryHeader Header;
    if (!ReadHeader(Header))
        return false;
    SRKFileTime CsvTime;
    return !GetCsvModTime(CsvTime) || g_RKCompareFileTime(CsvTime, Header.Time) == 0;
}

bool CFXTableMapItem::Import(const CFXTable::SRead * a_pRead)
{
    // A current cache whose body is cut short or corrupt is no reason to
    // fail: the CSV is read instead, and rewrites it.
    if (CanReadBinary() && ReadBinary(a_pRead))
        return true;
    if (!ReadCsv(a_pRead))
        return false;
    // Only a whole table may become the cache; a filtered read holds a part.
    if (!a_pRead)
        WriteBinary();
    return true;
}

bool CFXTableMapItem::Export()
{
    m_Table.Sort();
    // A cache stamped with the time of a CSV that does not hold its rows
    // would be taken for current: without the CSV the old cache stays.
    if (!WriteCsv())
        return false;
    return WriteBinary();
}

// ---------------------------------------------------------------------------
// CFXTableMap: registration and items
// ---------------------------------------------------------------------------

CFXTableMap::CFXTableMap()
{
    m_PrefixIndex.SetSize(s_PrefixBucketCount);
}

CFXTableMap::~CFXTableMap()
{
    DeleteAll();
}

bool CFXTableMap::RegisterPrefixPath(const bCUnicodeString & a_strPrefix, const bCString & a_strCsvPath,
                                     const bCString & a_strBinPath)
{
    if (a_strPrefix.IsEmpty() || a_strCsvPath.IsEmpty() || a_strBinPath.IsEmpty())
        return false;
    bCUnicodeString strLower = g_FXLower(a_strPrefix);
    // A prefix holding the separator could never be reached by a key.
    if (strLower.IsEmpty() || strLower.Contains(s_PrefixSeparator) || m_PrefixIndex.Contains(strLower))
        return false;
    TSI32 iCsv = FindItemIndexByCsvPath(a_strCsvPath);
    TSI32 iBin = FindItemIndexByBinPath(a_strBinPath);
    if (iCsv < 0 && iBin < 0)
    {
        CFXTableMapItem * pItem = g_FXNew<CFXTableMapItem>(a_strCsvPath, a_strBinPath);
        pItem->GetTable().RegisterController(this);
        m_arrItems.Add(pItem);
        m_PrefixIndex.SetAt(strLower, m_arrItems.GetCount() - 1);
        return true;
    }
    if (iCsv != iBin)
        return false;
    m_PrefixIndex.SetAt(strLower, iCsv);
    return true;
}

bool CFXTableMap::UnregisterPrefixPath(const bCUnicodeString & a_strPrefix)
{
    bCUnicodeString strLower = g_FXLower(a_strPrefix);
    TSI32           iItem    = -1;
    if (!m_PrefixIndex.Lookup(strLower, iItem))
        return false;
    m_PrefixIndex.Remove(strLower);
    if (IsOrphanedItemIndex(iItem))
        DeleteItem(iItem);
    return true;
}

bool CFXTableMap::DeleteItem(TSI32 a_iItem)
{
    CFXTableMapItem * pItem = GetItem(a_iItem);
    if (!pItem)
        return false;
    m_arrItems.RemoveAt(a_iItem);
    g_FXDelete(pItem);
    // Prefixes of the deleted item itself fall with it, so none names a
    // neighbour by mistake.
    bTObjArray<bCUnicodeString> arrStale;
    for (auto & Entry : m_PrefixIndex)
    {
        if (Entry.GetValue() == a_iItem)
            arrStale.Add(Entry.GetKey());
        else if (Entry.GetValue() > a_iItem)
            --Entry.GetValue();
    }
    for (const bCUnicodeString & strPrefix : arrStale)
        m_PrefixIndex.Remove(strPrefix);
    return true;
}

bool CFXTableMap::IsOrphanedItemIndex(TSI32 a_iItem) const
{
    for (const auto & Entry : m_PrefixIndex)
        if (Entry.GetValue() == a_iItem)
            return false;
    return true;
}

CFXTableMapItem * CFXTableMap::GetItem(TSI32 a_iItem) const
{
    if (static_cast<TSU32>(a_iItem) >= static_cast<TSU32>(m_arrItems.GetCount()))
        return nullptr;
    return m_arrItems[a_iItem];
}

CFXTable * CFXTableMap::GetTable(TSI32 a_iItem) const
{
    CFXTableMapItem * pItem = GetItem(a_iItem);
    return pItem ? &pItem->GetTable() : nullptr;
}

TSI32 CFXTableMap::FindItemIndexByCsvPath(const bCString & a_strPath) const
{
    for (TSI32 i = 0; i < m_arrItems.GetCount(); ++i)
        if (g_RKIsEqualName(m_arrItems[i]->GetCsvPath(), a_strPath))
            return i;
    return -1;
}

TSI32 CFXTableMap::FindItemIndexByBinPath(const bCString & a_strPath) const
{
    for (TSI32 i = 0; i < m_arrItems.GetCount(); ++i)
        if (g_RKIsEqualName(m_arrItems[i]->GetBinPath(), a_strPath))
            return i;
    return -1;
}

CFXTable * CFXTableMap::FindTableByCsvPath(const bCString & a_strPath) const
{
    return GetTable(FindItemIndexByCsvPath(a_strPath));
}

CFXTable * CFXTableMap::FindTableByBinPath(const bCString & a_strPath) const
{
    return GetTable(FindItemIndexByBinPath(a_strPath));
}

CFXTableMapItem * CFXTableMap::FindPrefixItemByCsvPath(const bCString & a_strPath) const
{
    return GetItem(FindItemIndexByCsvPath(a_strPath));
}

CFXTableMapItem * CFXTableMap::FindPrefixItemByBinPath(const bCString & a_strPath) const
{
    return GetItem(FindItemIndexByBinPath(a_strPath));
}

CFXTableMapItem * CFXTableMap::FindPrefixItem(const bCUnicodeString & a_strPrefix) const
{
    TSI32 iItem = -1;
    return m_PrefixIndex.Lookup(g_FXLower(a_strPrefix), iItem) ? GetItem(iItem) : nullptr;
}

CFXTable * CFXTableMap::FindTableByPrefix(const bCUnicodeString & a_strPrefix) const
{
    CFXTableMapItem * pItem = FindPrefixItem(a_strPrefix);
    return pItem ? &pItem->GetTable() : nullptr;
}

CFXTable * CFXTableMap::FindTable(const bCUnicodeString & a_strKey, bCUnicodeString & a_strRest) const
{
    // Found unit by unit: the string's own search stops at a 0 unit.
    const TSWChar * pText   = a_strKey.GetText();
    TSI32           iLength = a_strKey.GetLength();
    TSI32           iColon  = 0;
    while (iColon < iLength && pText[iColon] != s_PrefixSeparator)
        ++iColon;
    if (iColon == iLength)
    {
        a_strRest = a_strKey;
        return FindTableByPrefix(bCUnicodeString());
    }
    a_strRest = bCUnicodeString(pText + iColon + 1, iLength - iColon - 1);
    // The index form of the prefix made in place (as g_FXLower makes it: cut
    // at a 0 unit, lower-cased): this runs for every prefixed lookup.
    TSI32 iPrefix = 0;
    while (iPrefix < iColon && pText[iPrefix] != 0)
        ++iPrefix;
    bCUnicodeString strPrefix(pText, iPrefix);
    strPrefix.ToLower();
    TSI32 iItem = -1;
    return m_PrefixIndex.Lookup(strPrefix, iItem) ? GetTable(iItem) : nullptr;
}

void CFXTableMap::DeleteAll()
{
    for (CFXTableMapItem * pItem : m_arrItems)
        g_FXDelete(pItem);
    m_arrItems.RemoveAll();
    m_PrefixIndex.RemoveAll();
    m_PrefixIndex.SetSize(s_PrefixBucketCount);
}

// ---------------------------------------------------------------------------
// CFXTableMap: keys and values
// ---------------------------------------------------------------------------

bool CFXTableMap::LookupItem(const CFXTable * a_pTable, const bCUnicodeString & a_strColumn,
                             const bCUnicodeString & a_strKey, CFXTableItem & a_Item) const
{
    if (!a_pTable)
        return false;
    // A negative column would mean the selected one to the table.
    TSI32 iColumn = a_pTable->FindColumnIndex(a_strColumn);
    TSI32 iRow    = a_pTable->FindRowIndex(a_strKey);
    return iColumn >= 0 && iRow >= 0 && a_pTable->LookupItem(iColumn, iRow, a_Item);
}

bool CFXTableMap::LookupItem(const CFXTable * a_pTable, const bCUnicodeString & a_strKey, CFXTableItem & a_Item) const
{
    if (!a_pTable)
        return false;
    TSI32 iRow = a_pTable->FindRowIndex(a_strKey);
    return iRow >= 0 && a_pTable->LookupItem(iRow, a_Item);
}

bool CFXTableMap::SetValue(CFXTable * a_pTable, const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                           const bCUnicodeString & a_strValue)
{
    if (!a_pTable)
        return false;
    TSI32 iColumn = a_pTable->FindColumnIndex(a_strColumn);
    TSI32 iRow    = a_pTable->FindRowIndex(a_strKey);
    return iColumn >= 0 && iRow >= 0 && a_pTable->SetValue(iColumn, iRow, a_strValue);
}

bool CFXTableMap::SetValue(CFXTable * a_pTable, const bCUnicodeString & a_strKey, const bCUnicodeString & a_strValue)
{
    if (!a_pTable || a_pTable->GetSelectedColumn() < 0)
        return false;
    TSI32 iRow = a_pTable->FindRowIndex(a_strKey);
    return iRow >= 0 && a_pTable->SetValue(iRow, a_strValue);
}

bool CFXTableMap::LookupItem(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                             CFXTableItem & a_Item) const
{
    bCUnicodeString strRest;
    if (const CFXTable * pTable = FindTable(a_strKey, strRest))
        return LookupItem(pTable, a_strColumn, strRest, a_Item);
    for (const CFXTableMapItem * pItem : m_arrItems)
        if (LookupItem(&pItem->GetTable(), a_strColumn, a_strKey, a_Item))
            return true;
    return false;
}

bool CFXTableMap::LookupItem(const bCUnicodeString & a_strKey, CFXTableItem & a_Item) const
{
    bCUnicodeString strRest;
    if (const CFXTable * pTable = FindTable(a_strKey, strRest))
        return LookupItem(pTable, strRest, a_Item);
    for (const CFXTableMapItem * pItem : m_arrItems)
        if (LookupItem(&pItem->GetTable(), a_strKey, a_Item))
            return true;
    return false;
}

bool CFXTableMap::LookupValue(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                              bCUnicodeString & a_strValue) const
{
    CFXTableItem Item;
    bool         bFound = LookupItem(a_strColumn, a_strKey, Item);
    if (bFound)
        a_strValue = Item.GetText();
    // Only read: the cell stays current for its other holders.
    Item.DetachQuietly();
    return bFound;
}

bool CFXTableMap::LookupValue(const bCUnicodeString & a_strKey, bCUnicodeString & a_strValue) const
{
    CFXTableItem Item;
    bool         bFound = LookupItem(a_strKey, Item);
    if (bFound)
        a_strValue = Item.GetText();
    // Only read: the cell stays current for its other holders.
    Item.DetachQuietly();
    return bFound;
}

bool CFXTableMap::SetValue(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                           const bCUnicodeString & a_strValue)
{
    bCUnicodeString strRest;
    if (CFXTable * pTable = FindTable(a_strKey, strRest))
        return SetValue(pTable, a_strColumn, strRest, a_strValue);
    for (CFXTableMapItem * pItem : m_arrItems)
        if (SetValue(&pItem->GetTable(), a_strColumn, a_strKey, a_strValue))
            return true;
    return false;
}

bool CFXTableMap::SetValue(const bCUnicodeString & a_strKey, const bCUnicodeString & a_strValue)
{
    bCUnicodeString strRest;
    if (CFXTable * pTable = FindTable(a_strKey, strRest))
        return SetValue(pTable, strRest, a_strValue);
    for (CFXTableMapItem * pItem : m_arrItems)
        if (SetValue(&pItem->GetTable(), a_strKey, a_strValue))
            return true;
    return false;
}

bool CFXTableMap::HasKey(const bCUnicodeString & a_strKey) const
{
    if (a_strKey.IsEmpty())
        return false;
    bCUnicodeString strRest;
    if (const CFXTable * pTable = FindTable(a_strKey, strRest))
        return pTable->FindRowIndex(strRest) >= 0;
    for (const CFXTableMapItem * pItem : m_arrItems)
        if (pItem->GetTable().FindRowIndex(a_strKey) >= 0)
            return true;
    return false;
}

bool CFXTableMap::InsertKey(const bCUnicodeString & a_strKey)
{
    if (a_strKey.IsEmpty())
        return false;
    bCUnicodeString strRest;
    CFXTable *      pTable = FindTable(a_strKey, strRest);
    // "dlg:" names no key: an empty key would be a row that no file keeps.
    return pTable && !strRest.IsEmpty() && pTable->InsertKey(strRest) >= 0;
}

bool CFXTableMap::DeleteKey(const bCUnicodeString & a_strKey)
{
    bCUnicodeString strRest;
    if (CFXTable * pTable = FindTable(a_strKey, strRest))
        return pTable->DeleteKey(strRest);
    bool bDeleted = false;
    for (CFXTableMapItem * pItem : m_arrItems)
        if (pItem->GetTable().DeleteKey(a_strKey))
            bDeleted = true;
    return bDeleted;
}

bool CFXTableMap::CopyRowAcross(const CFXTable * a_pSource, TSI32 a_iFrom, CFXTable * a_pTarget, TSI32 a_iTo)
{
    // The target's value columns, each filled from the source column of the
    // same label; columns the source lacks keep what they hold.
    bool bAll = true;
    for (TSI32 i = 1; i < a_pTarget->GetColumnCount(); ++i)
    {
        bCUnicodeString strLabel;
        if (!a_pTarget->GetColumnLabel(i, strLabel))
            continue;
        TSI32           iSource = a_pSource->FindColumnIndex(strLabel);
        bCUnicodeString strValue;
        if (iSource <= 0 || !a_pSource->LookupValue(iSource, a_iFrom, strValue))
            continue;
        if (!a_pTarget->SetValue(i, a_iTo, strValue))
            bAll = false;
    }
    return bAll;
}

bool CFXTableMap::FindKeyPair(const bCUnicodeString & a_strFrom, const bCUnicodeString & a_strTo, CFXTable *& a_pSource,
                              TSI32 & a_iFrom, CFXTable *& a_pTarget, bCUnicodeString & a_strToRest) const
{
    bCUnicodeString strFrom;
    a_pSource = FindTable(a_strFrom, strFrom);
    a_pTarget = FindTable(a_strTo, a_strToRest);
    if (!a_pSource || !a_pTarget || a_strToRest.IsEmpty())
        return false;
    a_iFrom = a_pSource->FindRowIndex(strFrom);
    return a_iFrom >= 0;
}

bool CFXTableMap::CopyKey(const bCUnicodeString & a_strFrom, const bCUnicodeString & a_strTo)
{
    CFXTable *      pSource = nullptr;
    CFXTable *      pTarget = nullptr;
    TSI32           iFrom   = -1;
    bCUnicodeString strTo;
    if (!FindKeyPair(a_strFrom, a_strTo, pSource, iFrom, pTarget, strTo))
        return false;
    TSI32 iTo = pTarget->InsertKey(strTo);
    if (iTo < 0)
        return false;
    if (pSource == pTarget)
        return pTarget->CopyRow(iFrom, iTo);
    return CopyRowAcross(pSource, iFrom, pTarget, iTo);
}

bool CFXTableMap::RenameKey(const bCUnicodeString & a_strFrom, const bCUnicodeString & a_strTo)
{
    CFXTable *      pSource = nullptr;
    CFXTable *      pTarget = nullptr;
    TSI32           iFrom   = -1;
    bCUnicodeString strTo;
    if (!FindKeyPair(a_strFrom, a_strTo, pSource, iFrom, pTarget, strTo))
        return false;
    if (pSource == pTarget)
        return pSource->RenameKey(iFrom, strTo);
    // As within one table, a rename never lands on a key that exists.
    if (pTarget->FindRowIndex(strTo) >= 0)
        return false;
    TSI32 iTo = pTarget->InsertKey(strTo);
    if (iTo < 0)
        return false;
    // Either both tables change or neither does.
    if (!CopyRowAcross(pSource, iFrom, pTarget, iTo) || !pSource->DeleteRow(iFrom))
    {
        pTarget->DeleteRow(iTo);
        return false;
    }
    return true;
}

bool CFXTableMap::FindNextFreeKey(const bCUnicodeString & a_strPrefixedStem, bCUnicodeString & a_strKey) const
{
    bCUnicodeString  strRest;
    const CFXTable * pTable = FindTable(a_strPrefixedStem, strRest);
    bCUnicodeString  strKey;
    if (!pTable || !pTable->FindNextFreeKey(strRest, strKey))
        return false;
    // The prefix and its separator as the caller wrote them; a table was
    // found, so the stem holds a separator in front of rest.
    a_strKey =
        bCUnicodeString(a_strPrefixedStem.GetText(), a_strPrefixedStem.GetLength() - strRest.GetLength()) + strKey;
    return true;
}

bool CFXTableMap::SelectColumns(const bCUnicodeString & a_strColumn)
{
    for (CFXTableMapItem * pItem : m_arrItems)
    {
        CFXTable & Table = pItem->GetTable();
        Table.SelectColumn(Table.FindColumnIndex(a_strColumn));
    }
    return true;
}

// ---------------------------------------------------------------------------
// CFXTableMap: files and check-out
// ---------------------------------------------------------------------------

bool CFXTableMap::Import(const CFXTable::SRead * a_pRead)
{
    bool bAll = true;
    for (CFXTableMapItem * pItem : m_arrItems)
        if (!pItem->Import(a_pRead))
            bAll = false;
    return bAll;
}

bool CFXTableMap::ImportTable(const bCUnicodeString & a_strPrefix, const CFXTable::SRead * a_pRead)
{
    CFXTableMapItem * pItem = FindPrefixItem(a_strPrefix);
    return pItem && pItem->Import(a_pRead);
}

bool CFXTableMap::ExportTable(const bCUnicodeString & a_strPrefix)
{
    CFXTableMapItem * pItem = FindPrefixItem(a_strPrefix);
    return pItem && pItem->Export();
}

bool CFXTableMap::CheckOut(const bCString & a_strCsvPath)
{
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    // Without a provider nobody keeps the files under version control, and
    // tables stay editable.
    if (!System.HasVersionControlProvider())
        return true;
    bCString strVolume, strDirectory, strTitle, strExtension;
    System.SplitVirtualPath(a_strCsvPath, &strVolume, &strDirectory, &strTitle, &strExtension);
    bCString strVirtual, strPhysical;
    System.MakeVirtualPath(strVirtual, &strVolume, &strDirectory, nullptr, nullptr);
    System.VirtualToPhysicalPath(strVirtual, strPhysical);
    SRKVersionControlAction Action;
    Action.Action         = s_ActionCheckOut;
    Action.FileName       = strTitle + strExtension;
    Action.PhysicalFolder = strPhysical;
    Action.VirtualFolder  = strVirtual;
    return System.RequestVersionControlAction(Action);
}

bool CFXTableMap::PreTableModify(const CFXTable * a_pTable)
{
    for (CFXTableMapItem * pItem : m_arrItems)
        if (&pItem->GetTable() == a_pTable)
            return CheckOut(pItem->GetCsvPath());
    return true;
}
