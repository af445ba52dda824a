#ifndef TS_FXTABLEMAP_H_INCLUDED
#define TS_FXTABLEMAP_H_INCLUDED

// CFXTableMap: many string tables under short prefixes, so that one key
// space covers them all. A key written "prefix:rest" is looked up as rest in
// the table registered under prefix (prefixes compare without regard to
// case). A key whose prefix names no table (a key without ':' included) is
// tried as written in every table, in the order the tables were registered,
// and the first table that answers ends the search.
//
// Each table is one CFXTableMapItem: the virtual paths of its CSV source and
// of its binary cache, and the loaded table. Several prefixes may name the
// same item; the item lives as long as one prefix does.
//
// The map is the controller of its tables: before one of them is edited it
// asks the file system's version-control provider to check the CSV out. With
// no provider registered (the game's ordinary runs) edits are allowed; a
// provider that answers no refuses the edit.
//
// Neither class is copied: a copy would share, and free twice, the items.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "winframe/ts_table.h"
#include "winframe_export.h"

// One table of a map with the two files it is loaded from.
class WINFRAME_EXPORT CFXTableMapItem
{
public:
    CFXTableMapItem();
    CFXTableMapItem(const bCString & a_strCsvPath, const bCString & a_strBinPath);
    CFXTableMapItem(const CFXTableMapItem &)             = delete;
    CFXTableMapItem & operator=(const CFXTableMapItem &) = delete;
    ~CFXTableMapItem();

    const bCString & GetCsvPath() const { return m_strCsvPath; }
    const bCString & GetBinPath() const { return m_strBinPath; }
    CFXTable &       GetTable() { return m_Table; }
    const CFXTable & GetTable() const { return m_Table; }

    bool ReadHeader(CFXTable::SBinaryHeader & a_Header);
    bool ReadCsv(const CFXTable::SRead * a_pRead);
    bool ReadBinary(const CFXTable::SRead * a_pRead);
    // The CSV in its 8-bit form.
    bool WriteCsv();
    // True with the CSV's last-write time; when the CSV is not found, false
    // with the current time.
    bool GetCsvModTime(SRKFileTime & a_Time) const;
    // The binary cache stamped with the CSV's last-write time.
    bool WriteBinary();
    // The cache's header reads and its stamp equals the CSV's time (or the
    // CSV is not there).
    bool CanReadBinary();
    // The cache when it is current and reads whole, else the CSV; a whole
    // (unfiltered) CSV read rewrites the cache.
    bool Import(const CFXTable::SRead * a_pRead);
    // Sorts the table and writes the CSV, then the cache stamped with the
    // CSV's new time. False when either write fails; the cache is not
    // written when the CSV could not be.
    bool Export();

private:
    bCString m_strCsvPath;
    bCString m_strBinPath;
    CFXTable m_Table;
};

class WINFRAME_EXPORT CFXTableMap : public IFXTableController
{
public:
    CFXTableMap();
    CFXTableMap(const CFXTableMap &)             = delete;
    CFXTableMap & operator=(const CFXTableMap &) = delete;
    virtual ~CFXTableMap();

    // --- registration and items ---------------------------------------------
    // A new pair of paths makes a new item; both paths of one item add a
    // prefix to it. False for an empty argument, a prefix holding ':' or
    // registered already, one path known without the other, or paths of two
    // different items.
    bool RegisterPrefixPath(const bCUnicodeString & a_strPrefix, const bCString & a_strCsvPath,
                            const bCString & a_strBinPath);
    // Deletes the item when no other prefix names it.
    bool UnregisterPrefixPath(const bCUnicodeString & a_strPrefix);
    // Deletes the item and the prefixes that name it; the prefixes of later
    // items follow them down.
    bool              DeleteItem(TSI32 a_iItem);
    bool              IsOrphanedItemIndex(TSI32 a_iItem) const;
    TSI32             GetTableCount() const { return m_arrItems.GetCount(); }
    TSI32             GetPrefixItemCount() const { return m_arrItems.GetCount(); }
    CFXTableMapItem * GetItem(TSI32 a_iItem) const;
    CFXTableMapItem * GetPrefixItem(TSI32 a_iItem) const { return GetItem(a_iItem); }
    CFXTable *        GetTable(TSI32 a_iItem) const;
    TSI32             FindItemIndexByCsvPath(const bCString & a_strPath) const;
    TSI32             FindItemIndexByBinPath(const bCString & a_strPath) const;
    CFXTable *        FindTableByCsvPath(const bCString & a_strPath) const;
    CFXTable *        FindTableByBinPath(const bCString & a_strPath) const;
    CFXTableMapItem * FindPrefixItemByCsvPath(const bCString & a_strPath) const;
    CFXTableMapItem * FindPrefixItemByBinPath(const bCString & a_strPath) const;
    CFXTableMapItem * FindPrefixItem(const bCUnicodeString & a_strPrefix) const;
    CFXTable *        FindTableByPrefix(const bCUnicodeString & a_strPrefix) const;
    // Splits the key at its first ':' (without one the prefix is empty and
    // rest the whole key); the table of the prefix or null.
    CFXTable * FindTable(const bCUnicodeString & a_strKey, bCUnicodeString & a_strRest) const;
    void       DeleteAll();

    // --- keys and values (full keys; columns by label) ------------------------
    bool LookupItem(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey, CFXTableItem & a_Item) const;
    // On each table's selected column.
    bool LookupItem(const bCUnicodeString & a_strKey, CFXTableItem & a_Item) const;
    bool LookupValue(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                     bCUnicodeString & a_strValue) const;
    bool LookupValue(const bCUnicodeString & a_strKey, bCUnicodeString & a_strValue) const;
    bool SetValue(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                  const bCUnicodeString & a_strValue);
    bool SetValue(const bCUnicodeString & a_strKey, const bCUnicodeString & a_strValue);
    bool HasKey(const bCUnicodeString & a_strKey) const;
    // Needs a registered prefix and a non-empty rest.
    bool InsertKey(const bCUnicodeString & a_strKey);
    // With a registered prefix in its table, otherwise in every table.
    bool DeleteKey(const bCUnicodeString & a_strKey);
    // Both keys need a registered prefix and the source key must exist. The
    // target row ends up with the source's values (by column label when the
    // keys name different tables).
    bool CopyKey(const bCUnicodeString & a_strFrom, const bCUnicodeString & a_strTo);
    // As CopyKey, and the source row goes; the new key must not exist yet.
    bool RenameKey(const bCUnicodeString & a_strFrom, const bCUnicodeString & a_strTo);
    // "dlg:Item" gives "dlg:Item00000013" when the dlg table's largest such
    // number is 12.
    bool FindNextFreeKey(const bCUnicodeString & a_strPrefixedStem, bCUnicodeString & a_strKey) const;
    // Selects the column of that label in every table (none where missing).
    bool SelectColumns(const bCUnicodeString & a_strColumn);

    // --- files -------------------------------------------------------------
    // Imports every item (all are attempted); true when all succeeded.
    bool Import(const CFXTable::SRead * a_pRead);
    bool ImportTable(const bCUnicodeString & a_strPrefix, const CFXTable::SRead * a_pRead);
    bool ExportTable(const bCUnicodeString & a_strPrefix);
    // Asks the version-control provider to check the file out; true when no
    // provider is registered.
    bool CheckOut(const bCString & a_strCsvPath);

    bool PreTableModify(const CFXTable * a_pTable) override;

protected:
    // On one table with the key as written; false for a null table.
    bool LookupItem(const CFXTable * a_pTable, const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                    CFXTableItem & a_Item) const;
    bool LookupItem(const CFXTable * a_pTable, const bCUnicodeString & a_strKey, CFXTableItem & a_Item) const;
    bool SetValue(CFXTable * a_pTable, const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strKey,
                  const bCUnicodeString & a_strValue);
    bool SetValue(CFXTable * a_pTable, const bCUnicodeString & a_strKey, const bCUnicodeString & a_strValue);

private:
    // The tables of both keys, the source row and the rest of the target key;
    // false unless both prefixes are registered, the source row exists and
    // the target key names a row.
    bool FindKeyPair(const bCUnicodeString & a_strFrom, const bCUnicodeString & a_strTo, CFXTable *& a_pSource,
                     TSI32 & a_iFrom, CFXTable *& a_pTarget, bCUnicodeString & a_strToRest) const;
    bool CopyRowAcross(const CFXTable * a_pSource, TSI32 a_iFrom, CFXTable * a_pTarget, TSI32 a_iTo);

    bTValArray<CFXTableMapItem *>    m_arrItems;    // owned, in order of registration
    bTValMap<bCUnicodeString, TSI32> m_PrefixIndex; // lower-cased prefix to item index
};

#endif
