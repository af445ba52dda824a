#ifndef TS_FXTABLE_H_INCLUDED
#define TS_FXTABLE_H_INCLUDED

// CFXTable: the string table of the framework, a grid of UTF-16 texts with
// one key column (column 0) and any number of named value columns. Rows are
// found by key and columns by label, both without regard to case, through
// hash maps over the lower-cased texts (h = h * 33 + unit over the UTF-16
// units). A new table has 3,989 row and 17 column buckets, a cleared one 43;
// the row map grows with the keys (to a prime about twice their number), so
// lookups stay fast in tables of any size. Row order is the order in which
// keys were added (or sorted); the maps never change it.
//
// Every cell is held through a CFXTableItem, a counted handle on a shared
// text block, so that outside holders (localised strings, item proxies) keep
// a cheap reference and notice when the table replaced or dropped the cell:
// a block given up by one holder while another still shares it is flagged,
// and the other holder then looks its key up again.
//
// File forms: a CSV text ('|' separated, UTF-16 LE with its mark or 8-bit
// ISO 8859-1) and a binary cache ("TAB0"). The CSV has no quoting: a write
// whose cell holds a '|', a text that would unescape differently ("\n" typed
// as backslash and n), a unit that the 8-bit form cannot hold, or a row that
// would read back as an empty line fails before anything is written. Short
// or corrupt binary files fail their read, and Read then falls back to the
// CSV. Strings longer than 65,535 units cannot be stored in the binary form;
// such a write fails.
//
// Tables are not copied.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "corekit/ts_rkfile.h"
#include "winframe_export.h"

class CFXIOStream;
class CFXTable;

// A counted handle on a shared cell text.
class WINFRAME_EXPORT CFXTableItem
{
public:
    struct SData
    {
        bCUnicodeString Text;
        bool            Modified = false; // a holder gave the block up or replaced it
        TSU32           RefCount = 1;
    };

public:
    CFXTableItem() noexcept : m_pData(nullptr) {}
    CFXTableItem(const CFXTableItem & a_Other);
    CFXTableItem(CFXTableItem && a_Other) noexcept : m_pData(a_Other.m_pData) { a_Other.m_pData = nullptr; }
    CFXTableItem & operator=(const CFXTableItem & a_Other);
    CFXTableItem & operator=(CFXTableItem && a_Other) noexcept;
    ~CFXTableItem();

    SData * GetData() const { return m_pData; }
    SData * EnsureData();
    void    AddDataRef();
    bool    IsAttached() const { return m_pData != nullptr; }
    // True when unattached, else the block's flag.
    bool            IsModified() const { return !m_pData || m_pData->Modified; }
    bCUnicodeString GetText() const;
    // Flags the current block, gives it up and takes a new one with the text.
    void SetText(const bCUnicodeString & a_strText);
    // A block whose count is below 2 is deleted; otherwise it is flagged and
    // its count decremented. The handle becomes unattached.
    void ReleaseData();
    void Detach() { ReleaseData(); }
    // Gives the block up without flagging it: for a holder that only read
    // the cell (a one-off lookup, a handle going away), whose leaving changes
    // nothing about the cell. Flagging there would send every other holder
    // of the cell into a fresh lookup on each read for as long as the table
    // keeps it.
    void DetachQuietly();

private:
    SData * m_pData;
};

struct CFXTableColumn
{
    bCUnicodeString          Label;
    bTObjArray<CFXTableItem> Items; // item i belongs to row i
};

// Asked before most edits of a table; false refuses the edit.
class IFXTableController
{
public:
    virtual bool PreTableModify(const CFXTable * a_pTable) = 0;

protected:
    ~IFXTableController() = default;
};

// One edit that turns a table into another.
struct SFXTableDiffRecord
{
    enum EKind : TSI32
    {
        EKind_ColumnAdded   = 0,
        EKind_ColumnDeleted = 1,
        EKind_KeyAdded      = 2,
        EKind_KeyDeleted    = 3,
        EKind_ValueChanged  = 4
    };

    TSI32            Kind = EKind_ColumnAdded;
    bCUnicodeString  Column;             // kinds 0, 1, 4
    bCUnicodeString  Key;                // kinds 2, 3, 4
    const CFXTable * Source   = nullptr; // the table the values come from
    bool             Conflict = false;
};

class CFXTableDiff : public bTObjArray<SFXTableDiffRecord>
{
};

class WINFRAME_EXPORT CFXTable
{
public:
    enum EEncoding : TSI32
    {
        EEncoding_Ascii   = 0, // 8-bit text, ISO 8859-1
        EEncoding_Unicode = 1  // UTF-16 LE with the mark FF FE
    };

    // Read options: the one value column to load (empty: all).
    struct SRead
    {
        bCUnicodeString Column;
    };

    // The reader's working copy: the column lower-cased and its field
    // position in the CSV header (-1 until found).
    struct SReadFilter
    {
        bCUnicodeString Column;
        TSI32           FileColumn = -1;
    };

    // Write options: the time stamped into a binary file.
    struct SWrite
    {
        SRKFileTime Time;
    };

    // The first 16 bytes of a binary table.
    struct SBinaryHeader
    {
        char        Magic[4];
        TSU16       Version;
        TSU16       Version2;
        SRKFileTime Time;
    };

    static constexpr TSI32 NewRowBucketCount     = 3989;
    static constexpr TSI32 NewColumnBucketCount  = 17;
    static constexpr TSI32 ClearedBucketCount    = 43;
    static constexpr TSI32 MaxBinaryStringLength = 0xFFFF;

public:
    CFXTable();
    CFXTable(const CFXTable &)             = delete;
    CFXTable & operator=(const CFXTable &) = delete;
    virtual ~CFXTable();

    // --- queries ------------------------------------------------------------
    bool  IsModified() const { return m_bModified; }
    TSI32 GetSelectedColumn() const { return m_iSelectedColumn; }
    TSI32 GetColumnCount() const { return m_arrColumns.GetCount(); }
    bool  GetColumnLabel(TSI32 a_iColumn, bCUnicodeString & a_strLabel) const;
    TSI32 GetKeyCount() const;
    bool  GetKey(TSI32 a_iRow, bCUnicodeString & a_strKey) const;
    TSI32 FindColumnIndex(const bCUnicodeString & a_strLabel) const;
    TSI32 FindRowIndex(const bCUnicodeString & a_strKey) const;
    // A negative column is the selected one.
    bool LookupItem(TSI32 a_iColumn, TSI32 a_iRow, CFXTableItem & a_Item) const;
    bool LookupItem(TSI32 a_iRow, CFXTableItem & a_Item) const;
    bool LookupValue(TSI32 a_iColumn, TSI32 a_iRow, bCUnicodeString & a_strValue) const;
    bool LookupValue(TSI32 a_iRow, bCUnicodeString & a_strValue) const;
    // The prefix followed by 8 digits, one above the largest number found
    // behind the prefix (in any case) among the keys: Item00000013 after
    // item00000007 and ITEM00000012. False without key column, and when the
    // largest number is already 99999999 (no 8-digit number is left).
    bool FindNextFreeKey(const bCUnicodeString & a_strPrefix, bCUnicodeString & a_strKey) const;

    // The bucket counts of the two maps.
    TSI32 GetRowBucketCount() const { return m_RowIndex.GetBucketCount(); }
    TSI32 GetColumnBucketCount() const { return m_ColumnIndex.GetBucketCount(); }

    // --- edits --------------------------------------------------------------
    // Column 0 cannot be selected: anything out of 1 .. count-1 selects none.
    bool SelectColumn(TSI32 a_iColumn);
    // Neither asks the controller nor marks the table modified.
    TSI32 AddColumn(const bCUnicodeString & a_strLabel);
    bool  DeleteColumn(TSI32 a_iColumn);
    // The row of the key; an existing key keeps its case. -1 when refused.
    TSI32 InsertKey(const bCUnicodeString & a_strKey);
    // Fails when the new key is known in any case, this row's own included.
    bool RenameKey(TSI32 a_iRow, const bCUnicodeString & a_strKey);
    // Column 0 renames the key; a negative column is the selected one.
    bool SetValue(TSI32 a_iColumn, TSI32 a_iRow, const bCUnicodeString & a_strValue);
    bool SetValue(TSI32 a_iRow, const bCUnicodeString & a_strValue);
    // A row equal to the key count removes nothing and returns true.
    bool DeleteRow(TSI32 a_iRow);
    bool DeleteKey(const bCUnicodeString & a_strKey);
    // Every value column's cell 'to' shares the block of cell 'from'.
    bool CopyRow(TSI32 a_iFrom, TSI32 a_iTo);
    // The key of the source row with its values for the columns this table
    // has (or all of them with a_bAddColumns); the new row or -1.
    TSI32 CopyKey(const CFXTable * a_pSource, TSI32 a_iRow, bool a_bAddColumns);
    TSI32 MoveKey(CFXTable * a_pSource, TSI32 a_iRow, bool a_bAddColumns);
    void  DeleteAll();
    // Orders the rows by key without regard to case. Value columns whose
    // length differs from the key count keep their order.
    void Sort();
    bool RegisterController(IFXTableController * a_pController);

    // --- files -------------------------------------------------------------------
    // Paths are virtual ('#K4:/...', through the file-system module) or
    // physical.
    bool ReadCsv(const bCString & a_strPath, const SRead * a_pOptions);
    bool ReadBinary(const bCString & a_strPath, const SRead * a_pOptions);
    bool ReadBinaryHeader(const bCString & a_strPath, SBinaryHeader & a_Header);
    bool ReadBinaryHeader(const CFXIOStream & a_Stream, SBinaryHeader & a_Header);
    // The binary form, and the CSV when that fails.
    bool Read(const bCString & a_strPath, const SRead * a_pOptions);
    // Path writes go to a new file that then replaces the old one.
    bool WriteCsv(const bCString & a_strPath, EEncoding a_Encoding);
    bool WriteBinary(const bCString & a_strPath, const SWrite * a_pOptions);

    // --- comparison and merge ------------------------------------------------
    // Merges the edits of two edited copies of this table into it; the second
    // copy wins every collision. Returns the number of dropped edits of the
    // first copy (two copies making the same change count as a collision).
    TSI32 Merge(const CFXTable & a_First, const CFXTable & a_Second);

protected:
    CFXTableColumn * GetColumn(TSI32 a_iColumn) const;
    bool             RequestCheckOut();
    CFXTableColumn * EnsureKeyColumn();

    bool ReadCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter);
    bool AppendCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter);
    bool AppendUnicodeCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter);
    // a_bUtf8: the text after a UTF-8 mark is decoded as UTF-8.
    bool AppendAsciiCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter, bool a_bUtf8 = false);
    bool InitFromLine(const bCUnicodeString & a_strLine, SReadFilter & a_Filter);
    bool InitFromLine(const bCString & a_strLine, SReadFilter & a_Filter);
    void AppendLine(const bCUnicodeString & a_strLine, const SReadFilter & a_Filter);
    void AppendLine(const bCString & a_strLine, const SReadFilter & a_Filter);
    bool ReadBinary(CFXIOStream & a_Stream, SReadFilter & a_Filter);
    bool Read(CFXIOStream & a_Stream, SReadFilter & a_Filter);
    bool WriteAsciiCsv(CFXIOStream & a_Stream);
    bool WriteUnicodeCsv(CFXIOStream & a_Stream);
    bool WriteBinary(CFXIOStream & a_Stream, const SBinaryHeader & a_Header);

    void FindDiffs(const CFXTable & a_Other, CFXTableDiff & a_Diff) const;
    void ApplyDiffs(const CFXTableDiff & a_Diff);

private:
    static SReadFilter MakeFilter(const SRead * a_pOptions);
    void               DeleteColumns();
    bool               CanWriteCsv(EEncoding a_Encoding) const;
    bool               WriteCsvLines(CFXIOStream & a_Stream, bool a_bUnicode);
    bool               CanWriteBinary() const;
    void               EnterRow(const bCUnicodeString & a_strKey, TSI32 a_iRow);
    void               RemoveRowEntry(const bCUnicodeString & a_strLowerKey, TSI32 a_iRow);
    void               FitRowIndex();
    void               AppendFields(const TSWChar * a_pText, TSI32 a_iLength, const SReadFilter & a_Filter);
    bool               InitFromFields(const TSWChar * a_pText, TSI32 a_iLength, SReadFilter & a_Filter);
    TSI32              ResolveColumn(const bCUnicodeString & a_strLabel) const;

    bTValMap<bCUnicodeString, TSI32> m_RowIndex;
    bTValMap<bCUnicodeString, TSI32> m_ColumnIndex;
    bTValArray<CFXTableColumn *>     m_arrColumns; // null: an empty slot
    TSI32                            m_iSelectedColumn = -1;
    bool                             m_bModified       = false;
    IFXTableController *             m_pController     = nullptr;
};
static_assert(sizeof(CFXTable::SBinaryHeader) == 16, "the binary header is 16 bytes");

// A named reference to one cell of the selected column of a table.
class WINFRAME_EXPORT CFXTableItemProxy
{
public:
    CFXTableItemProxy(const CFXTable * a_pTable, const bCString & a_strKey);
    CFXTableItemProxy(const CFXTableItemProxy &)             = default;
    CFXTableItemProxy & operator=(const CFXTableItemProxy &) = default;

    const bCUnicodeString & GetKey() const { return m_strKey; }
    bool                    IsModified() const { return m_Item.IsModified(); }
    void                    Resolve();
    void                    Update();
    bCUnicodeString         GetText();
                            operator bCUnicodeString() { return GetText(); }
                            operator bCString() { return GetText().GetAnsiText(); }

private:
    CFXTableItem     m_Item;
    const CFXTable * m_pTable;
    bCUnicodeString  m_strKey;
};

#endif
