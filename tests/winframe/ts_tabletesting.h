/*
 * Lets a test feed a table from bytes in memory and get bytes back. Input goes from a std::string
 * through a memory stream into one of the table's readers; output takes the opposite way through
 * one of its writers, so no file is needed. The accessors turn a cell, label or key into a
 * std::u16string that can be compared with a literal.
 */
#ifndef TS_WINFRAME_TABLETESTING_H_INCLUDED
#define TS_WINFRAME_TABLETESTING_H_INCLUDED

// Helpers of the string-table tests: a table whose stream forms are open to
// the tests, and tables built from rows of text.

#include <initializer_list>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_table.h"

class CTestTable : public CFXTable
{
public:
    using CFXTable::ApplyDiffs;
    using CFXTable::FindDiffs;
    using CFXTable::GetColumn;
    using CFXTable::Read;
    using CFXTable::ReadBinary;
    using CFXTable::ReadCsv;
    using CFXTable::WriteAsciiCsv;
    using CFXTable::WriteBinary;
    using CFXTable::WriteUnicodeCsv;

    // Value columns with their labels, then one row per key.
    CTestTable(std::initializer_list<const char16_t *>              a_Labels = {},
               std::initializer_list<std::vector<const char16_t *>> a_Rows   = {})
    {
        // Columns come first because values are set by index. Column 0 holds the keys, so the
        // first label becomes column 1: with {u"English"} and {{u"K", u"one"}}, "one" goes to
        // column 1 of K's row.
        for (const char16_t * pLabel : a_Labels)
            AddColumn(bCUnicodeString(pLabel));
        for (const std::vector<const char16_t *> & Row : a_Rows)
        {
            // A row must hold at least its key. One shorter than the labels leaves its last cells
            // unset.
            TSI32 iRow = InsertKey(bCUnicodeString(Row[0]));
            for (std::size_t i = 1; i < Row.size(); ++i)
                SetValue(static_cast<TSI32>(i), iRow, bCUnicodeString(Row[i]));
        }
    }

    bool ReadCsvFrom(const std::string & a_strBytes, const char16_t * a_pColumn = u"")
    {
        // The size is given explicitly because UTF-16 content holds zero bytes, at which a C
        // string would end.
        CFXMemoryStream Stream(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        SReadFilter     Filter;
        Filter.Column = bCUnicodeString(a_pColumn);
        // In lower case, u"German" and u"GERMAN" give the same filter.
        Filter.Column.ToLower();
        return ReadCsv(Stream, Filter);
    }

    bool ReadBinaryFrom(const std::string & a_strBytes, const char16_t * a_pColumn = u"")
    {
        CFXMemoryStream Stream(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        SReadFilter     Filter;
        Filter.Column = bCUnicodeString(a_pColumn);
        Filter.Column.ToLower();
        return ReadBinary(Stream, Filter);
    }

    bool ReadFrom(const std::string & a_strBytes)
    {
        CFXMemoryStream Stream(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        SReadFilter     Filter;
        return Read(Stream, Filter);
    }

    std::string Unicode(bool * a_pbOk = nullptr)
    {
        CFXMemoryStream Stream;
        bool            bOk = WriteUnicodeCsv(Stream);
        // The bytes are returned even when writing fails; only this flag tells, so a test of a
        // failure has to pass a pointer.
        if (a_pbOk)
            *a_pbOk = bOk;
        return std::string(reinterpret_cast<const char *>(Stream.GetData()), Stream.GetSize());
    }

    std::string Ascii(bool * a_pbOk = nullptr)
    {
        CFXMemoryStream Stream;
        bool            bOk = WriteAsciiCsv(Stream);
        if (a_pbOk)
            *a_pbOk = bOk;
        return std::string(reinterpret_cast<const char *>(Stream.GetData()), Stream.GetSize());
    }

    std::string Binary(TSU32 a_TimeLow = 0x11223344, TSU32 a_TimeHigh = 0x55667788, bool * a_pbOk = nullptr)
    {
        SBinaryHeader Header;
        Header.Magic[0] = 'T';
        Header.Magic[1] = 'A';
        Header.Magic[2] = 'B';
        Header.Magic[3] = '0';
        Header.Version  = 1;
        Header.Version2 = 1;
        // The time is a parameter with fixed defaults instead of the clock, so that the output
        // doesn't vary from run to run.
        Header.Time     = SRKFileTime{a_TimeLow, a_TimeHigh};
        CFXMemoryStream Stream;
        bool            bOk = WriteBinary(Stream, Header);
        if (a_pbOk)
            *a_pbOk = bOk;
        return std::string(reinterpret_cast<const char *>(Stream.GetData()), Stream.GetSize());
    }

    std::u16string Value(TSI32 a_iColumn, const char16_t * a_pKey) const
    {
        bCUnicodeString strValue(u"<none>");
        LookupValue(a_iColumn, FindRowIndex(bCUnicodeString(a_pKey)), strValue);
        return std::u16string(strValue.GetText(), static_cast<std::size_t>(strValue.GetLength()));
    }

    std::u16string Label(TSI32 a_iColumn) const
    {
        bCUnicodeString strLabel(u"<none>");
        GetColumnLabel(a_iColumn, strLabel);
        return std::u16string(strLabel.GetText(), static_cast<std::size_t>(strLabel.GetLength()));
    }

    std::u16string KeyAt(TSI32 a_iRow) const
    {
        bCUnicodeString strKey(u"<none>");
        GetKey(a_iRow, strKey);
        return std::u16string(strKey.GetText(), static_cast<std::size_t>(strKey.GetLength()));
    }
};

// UTF-16 LE bytes of a text, with the mark when asked.
inline std::string Utf16(const std::u16string & a_strText, bool a_bMark = true)
{
    std::string strBytes;
    if (a_bMark)
        strBytes += "\xFF\xFE";
    for (char16_t Unit : a_strText)
    {
        // Low byte first, whatever the host's byte order: 0x20AC becomes AC 20. Units are taken
        // one by one, so a surrogate pair gives four bytes.
        strBytes.push_back(static_cast<char>(Unit & 0xFF));
        strBytes.push_back(static_cast<char>(Unit >> 8));
    }
    return strBytes;
}

#endif
