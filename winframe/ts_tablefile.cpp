// The two file forms of a string table: the '|' separated CSV text and the
// binary "TAB0" cache.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/ts_rkthread.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_fileopen.h"
#include "winframe/ts_filewrite.h"
#include "winframe/ts_fxmemory.h"
#include "winframe/ts_iostreaminternal.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_table.h"
#include "winframe/ts_tableinternal.h"

namespace
{
    // Passed as the share mode by each open in this code, so a table that another process holds
    // open for writing can still be read.
    constexpr TSU32   s_ShareReadWrite = 3;
    constexpr TSWChar s_Separator      = u'|';

    // "\r", "\n", "\t" (backslash and letter) for CR, LF, TAB.
    void ReplaceEscape(std::u16string & a_strText, TSWChar a_Letter, TSWChar a_Control)
    {
        // The result is built in a second string, since each match shrinks the text by one unit. A
        // backslash at the very end or before another letter is copied as it is, so "a\b" stays
        // "a\b".
        std::u16string strOut;
        strOut.reserve(a_strText.size());
        for (std::size_t i = 0; i < a_strText.size(); ++i)
        {
            if (a_strText[i] == u'\\' && i + 1 < a_strText.size() && a_strText[i + 1] == a_Letter)
            {
                strOut.push_back(a_Control);
                // Steps over the letter, which belongs to the escape and must not be copied as
                // text.
                ++i;
            }
            else
                strOut.push_back(a_strText[i]);
        }
        a_strText.swap(strOut);
    }

    // Three passes in a row cannot disturb each other: a pass only puts in control characters,
    // never a backslash or a letter, so it cannot form a new escape for the next pass. There is no
    // escape for the backslash itself, which is why FieldSurvives has to test texts that hold one.
    void Unescape(std::u16string & a_strText)
    {
        if (a_strText.find(u'\\') == std::u16string::npos)
            return;
        ReplaceEscape(a_strText, u'r', u'\r');
        ReplaceEscape(a_strText, u'n', u'\n');
        ReplaceEscape(a_strText, u't', u'\t');
    }

    // Appends to what is already in the output, so that a writer can build a whole line field by
    // field. Backslashes are copied unchanged, so a typed backslash and n looks the same in the
    // output as an escaped LF.
    void AppendEscaped(std::u16string & a_strOut, const TSWChar * a_pText, TSI32 a_iLength)
    {
        for (TSI32 i = 0; i < a_iLength; ++i)
        {
            TSWChar Char = a_pText[i];
            if (Char == u'\r')
                a_strOut += u"\\r";
            else if (Char == u'\n')
                a_strOut += u"\\n";
            else if (Char == u'\t')
                a_strOut += u"\\t";
            else
                a_strOut.push_back(Char);
        }
    }

    // Whether a field comes back from the CSV exactly as it is.
    bool FieldSurvives(const TSWChar * a_pText, TSI32 a_iLength, bool a_bEightBit)
    {
        bool bBackslash = false;
        for (TSI32 i = 0; i < a_iLength; ++i)
        {
            // In the 8-bit form a unit above 0xFF has no byte. The raw text is enough to test
            // here, because escaping adds only ASCII characters.
            if (a_pText[i] == s_Separator || (a_bEightBit && a_pText[i] > 0xFF))
                return false;
            bBackslash = bBackslash || a_pText[i] == u'\\';
        }
        // Without a backslash in the text, every backslash in the escaped form comes from a
        // control character and turns back into it, so the costly round trip below can be left
        // out.
        if (!bBackslash)
            return true;
        // Runs the real round trip and compares. "C:\new" has 6 units and is escaped to itself,
        // but reading turns its backslash and n into LF, which leaves 5 units, so the field is
        // refused. "a\b" comes back unchanged and passes.
        std::u16string strEscaped;
        AppendEscaped(strEscaped, a_pText, a_iLength);
        Unescape(strEscaped);
        return strEscaped.size() == static_cast<std::size_t>(a_iLength) &&
               std::memcmp(strEscaped.data(), a_pText, strEscaped.size() * sizeof(TSWChar)) == 0;
    }

    // 8-bit text is ISO 8859-1: byte b is the unit b.
    void Widen(const std::string & a_strLine, std::u16string & a_strOut)
    {
        // Sets the size both ways, so the output string can be reused from line to line with
        // nothing left of a longer earlier line. The cast to an unsigned byte below keeps byte
        // 0xE9 at 0x00E9; a signed char would be extended to 0xFFE9.
        a_strOut.resize(a_strLine.size());
        for (std::size_t i = 0; i < a_strLine.size(); ++i)
            a_strOut[i] = static_cast<TSU8>(a_strLine[i]);
    }

    std::u16string Widen(const bCString & a_strLine)
    {
        std::u16string strOut;
        Widen(std::string(a_strLine.GetText(), static_cast<std::size_t>(a_strLine.GetLength())), strOut);
        return strOut;
    }

    // UTF-8 after a UTF-8 mark; a byte that starts no valid sequence stands
    // for itself, as in the 8-bit form.
    void DecodeUtf8(const std::string & a_strLine, std::u16string & strOut)
    {
        // Bytes are read as unsigned, as the range tests on the lead byte would fail for negative
        // values of a signed char.
        const TSU8 * pText   = reinterpret_cast<const TSU8 *>(a_strLine.data());
        std::size_t  uLength = a_strLine.size();
        strOut.clear();
        for (std::size_t i = 0; i < uLength;)
        {
            // The lead byte gives the number of continuation bytes and the top bits of the code
            // point; each continuation byte then adds 6 bits. E2 82 AC starts with 2, becomes 0x82
            // after the second byte and 0x20AC after the third.
            TSU8  u8Lead    = pText[i];
            TSU32 Extra     = 0;
            TSU32 CodePoint = u8Lead;
            if (u8Lead >= 0xC2 && u8Lead <= 0xDF)
                Extra = 1, CodePoint = u8Lead & 0x1Fu;
            else if (u8Lead >= 0xE0 && u8Lead <= 0xEF)
                Extra = 2, CodePoint = u8Lead & 0x0Fu;
            else if (u8Lead >= 0xF0 && u8Lead <= 0xF4)
                Extra = 3, CodePoint = u8Lead & 0x07u;
            // A lead of 0x80 to 0xC1 or above 0xF4 keeps Extra at 0 and fails here, as does a
            // sequence cut off by the end of the line.
            bool bValid = Extra == 0 ? u8Lead < 0x80 : i + Extra < uLength;
            for (TSU32 k = 1; bValid && k <= Extra; ++k)
            {
                if (i + k >= uLength || (pText[i + k] & 0xC0) != 0x80)
                    bValid = false;
                else
                    CodePoint = (CodePoint << 6) | (pText[i + k] & 0x3Fu);
            }
            // Refuses code points written with more bytes than they need, surrogate values and
            // values above 0x10FFFF. Two-byte sequences need no such test, since the leads C0 and
            // C1 were not accepted above.
            if (bValid && ((Extra == 2 && (CodePoint < 0x800 || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))) ||
                           (Extra == 3 && (CodePoint < 0x10000 || CodePoint > 0x10FFFF))))
                bValid = false;
            if (!bValid)
            {
                // Only the lead byte is consumed, so decoding resumes at the very next byte and a
                // valid sequence right after a bad byte is still found.
                strOut.push_back(u8Lead);
                ++i;
                continue;
            }
            if (CodePoint >= 0x10000)
            {
                // Splits the code point into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
                // whose upper part 0x3D gives D83D and whose lower 10 bits 0x200 give DE00.
                CodePoint -= 0x10000;
                strOut.push_back(static_cast<TSWChar>(0xD800 + (CodePoint >> 10)));
                strOut.push_back(static_cast<TSWChar>(0xDC00 + (CodePoint & 0x3FF)));
            }
            else
                strOut.push_back(static_cast<TSWChar>(CodePoint));
            i += Extra + 1;
        }
    }

    bCUnicodeString MakeText(const std::u16string & a_strText)
    {
        return bCUnicodeString(a_strText.data(), static_cast<TSI32>(a_strText.size()));
    }

    // Splits a line at every '|' and unescapes the fields.
    std::vector<std::u16string> SplitFields(const TSWChar * a_pText, TSI32 a_iLength)
    {
        // Starts with one field, so an empty line yields one empty field and "a|" yields "a" and
        // an empty one: there is always one field more than separators.
        std::vector<std::u16string> Fields(1);
        for (TSI32 i = 0; i < a_iLength; ++i)
        {
            if (a_pText[i] == s_Separator)
                Fields.emplace_back();
            else
                Fields.back().push_back(a_pText[i]);
        }
        for (std::u16string & strField : Fields)
            Unescape(strField);
        return Fields;
    }

    // A counted UTF-16 string of the binary form, read whole or not at all.
    bool ReadUnits(const CFXIOStream & a_Stream, bCUnicodeString & a_strText)
    {
        // The count is in units, not bytes, and has 16 bits. On failure the caller's text keeps
        // its former value, but the stream has moved on, so the callers give up the whole read.
        TSU16 u16Count = 0;
        if (a_Stream.Read(u16Count) != 2)
            return false;
        if (u16Count == 0)
        {
            a_strText.Clear();
            return true;
        }
        std::u16string strBuffer(u16Count, u'\0');
        // Widened before doubling, since 65,535 units take 131,070 bytes, more than 16 bits can
        // hold.
        TSU32          Bytes = static_cast<TSU32>(u16Count) * 2;
        if (a_Stream.Read(strBuffer.data(), Bytes) != Bytes)
            return false;
        a_strText = MakeText(strBuffer);
        return true;
    }

    // Path reads load the whole file into memory first: one system call per
    // block instead of several per line or cell. Larger files are read
    // straight from the file.
    constexpr TSU64 s_MaxLoadedSize = 256ull * 1024 * 1024;

    // Returns false for a file that is too large or does not fit into the memory stream. The file
    // may then be partly consumed, so ReadFile moves it back to its start before using it
    // directly.
    bool LoadFile(CFXAnyFile & a_File, CFXMemoryStream & a_Memory)
    {
        TSU64 u64Size = a_File.GetFileSize();
        if (u64Size > s_MaxLoadedSize)
            return false;
        a_Memory.Reserve(static_cast<TSU32>(u64Size));
        std::vector<char> Block(1024 * 1024);
        for (;;)
        {
            TSU32 Got = a_File.Stream().Read(Block.data(), static_cast<TSU32>(Block.size()));
            if (Got && a_Memory.Write(Block.data(), Got) != Got)
                return false;
            // A block that is not filled marks the end. A file whose size is an exact multiple of
            // the block takes one more read, which returns 0 bytes.
            if (Got < Block.size())
                break;
        }
        // Writing left the position at the end of the data, and the reader has to begin at the
        // first byte.
        return a_Memory.SetPosition(0, ERKFileSeek_Begin);
    }

    // A file that does not open is no bad data; one that opens and does not
    // read as the form says is reported with its name.
    template <typename Reader> bool ReadFile(const bCString & a_strPath, const char * a_pcForm, Reader && a_Reader)
    {
        // The reader runs at most once, on the memory copy or on the file itself, so it must work
        // with either kind of stream. If the open fails it does not run at all, and the table
        // keeps its content.
        CFXAnyFile File(a_strPath);
        if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, s_ShareReadWrite, FILE_ATTRIBUTE_NORMAL))
            return false;
        CFXMemoryStream Memory;
        bool            bRead = false;
        if (LoadFile(File, Memory))
            bRead = a_Reader(static_cast<CFXIOStream &>(Memory));
        else
            bRead = File.Stream().SetPosition(0, ERKFileSeek_Begin) && a_Reader(File.Stream());
        if (!bRead)
            g_RKReportDataFault(bCString::GetFormattedString("Winframe: string table \"%s\" is corrupt: it does not "
                                                             "read as %s",
                                                             a_strPath.GetText(), a_pcForm),
                                "winframe/ts_tablefile", __LINE__);
        return bRead;
    }
} // namespace

// Lower-cases the wanted label once, so that the readers can compare it with lower-cased labels by
// plain equality. No options, or an empty column, means that all columns are loaded.
CFXTable::SReadFilter CFXTable::MakeFilter(const SRead * a_pOptions)
{
    SReadFilter Filter;
    if (a_pOptions)
        Filter.Column = g_FXLower(a_pOptions->Column);
    return Filter;
}

// ---------------------------------------------------------------------------
// CSV reading
// ---------------------------------------------------------------------------

bool CFXTable::ReadCsv(const bCString & a_strPath, const SRead * a_pOptions)
{
    SReadFilter Filter = MakeFilter(a_pOptions);
    return ReadFile(a_strPath, "a CSV table", [&](CFXIOStream & a_Stream) { return ReadCsv(a_Stream, Filter); });
}

// The old content goes first, so the header line meets an empty table and creates its columns
// there. The content is gone even when the read fails; a failed read leaves an empty table, not a
// partly filled one.
bool CFXTable::ReadCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter)
{
    DeleteAll();
    if (!AppendCsv(a_Stream, a_Filter))
    {
        DeleteAll();
        return false;
    }
    // Done once after the last row, when the number of keys is known.
    FitRowIndex();
    m_bModified = false;
    // Column 0 holds the keys, so the first value column is 1. A table with keys only, or an empty
    // file, ends without a selection.
    SelectColumn(GetColumnCount() >= 2 ? 1 : -1);
    return true;
}

// Chooses the text form by its first bytes. Fewer than 3 bytes may arrive: a file of just FF FE is
// a valid Unicode table without lines. The probe has consumed data, so each of the two readers
// sets its own start position.
bool CFXTable::AppendCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter)
{
    TSU8  au8Mark[3] = {};
    TSU32 Got        = a_Stream.Read(au8Mark, 3);
    if (Got >= 2 && au8Mark[0] == 0xFF && au8Mark[1] == 0xFE)
        return AppendUnicodeCsv(a_Stream, a_Filter);
    if (Got >= 2 && au8Mark[0] == 0xFE && au8Mark[1] == 0xFF)
        return false; // big-endian UTF-16 is no form of ours
    if (Got == 3 && au8Mark[0] == 0xEF && au8Mark[1] == 0xBB && au8Mark[2] == 0xBF)
        return AppendAsciiCsv(a_Stream, a_Filter, true);
    return AppendAsciiCsv(a_Stream, a_Filter, false);
}

bool CFXTable::AppendUnicodeCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter)
{
    // The probe read 3 bytes but the mark has only 2. Going on from there would pair up the wrong
    // bytes for each unit.
    if (!a_Stream.SetPosition(2, ERKFileSeek_Begin))
        return false;
    std::u16string strLine;
    // No line at all is a valid, empty table without columns, not an error.
    if (g_FXReadLine(a_Stream, strLine) == 0)
        return true;
    if (!InitFromFields(strLine.data(), static_cast<TSI32>(strLine.size()), a_Filter))
        return false;
    while (g_FXReadLine(a_Stream, strLine) != 0)
        AppendFields(strLine.data(), static_cast<TSI32>(strLine.size()), a_Filter);
    return true;
}

bool CFXTable::AppendAsciiCsv(CFXIOStream & a_Stream, SReadFilter & a_Filter, bool a_bUtf8)
{
    // Starts behind the 3-byte UTF-8 mark, or at byte 0 when there was no mark and the probed
    // bytes are already text.
    if (!a_Stream.SetPosition(a_bUtf8 ? 3 : 0, ERKFileSeek_Begin))
        return false;
    std::string    strLine;
    std::u16string strWide;
    if (g_FXReadLine(a_Stream, strLine) == 0)
        return true;
    a_bUtf8 ? DecodeUtf8(strLine, strWide) : Widen(strLine, strWide);
    if (!InitFromFields(strWide.data(), static_cast<TSI32>(strWide.size()), a_Filter))
        return false;
    while (g_FXReadLine(a_Stream, strLine) != 0)
    {
        a_bUtf8 ? DecodeUtf8(strLine, strWide) : Widen(strLine, strWide);
        AppendFields(strWide.data(), static_cast<TSI32>(strWide.size()), a_Filter);
    }
    return true;
}

bool CFXTable::InitFromLine(const bCUnicodeString & a_strLine, SReadFilter & a_Filter)
{
    return InitFromFields(a_strLine.GetText(), a_strLine.GetLength(), a_Filter);
}

bool CFXTable::InitFromLine(const bCString & a_strLine, SReadFilter & a_Filter)
{
    std::u16string strWide = Widen(a_strLine);
    return InitFromFields(strWide.data(), static_cast<TSI32>(strWide.size()), a_Filter);
}

void CFXTable::AppendLine(const bCUnicodeString & a_strLine, const SReadFilter & a_Filter)
{
    AppendFields(a_strLine.GetText(), a_strLine.GetLength(), a_Filter);
}

void CFXTable::AppendLine(const bCString & a_strLine, const SReadFilter & a_Filter)
{
    std::u16string strWide = Widen(a_strLine);
    AppendFields(strWide.data(), static_cast<TSI32>(strWide.size()), a_Filter);
}

// Turns the header line into columns. With a filter only the key column and the matching one are
// created, and FileColumn records where the match stands in the file. For "Key|English|German" and
// the filter "german", German becomes table column 1 and FileColumn 2. If nothing matches, the
// table has only its key column.
bool CFXTable::InitFromFields(const TSWChar * a_pText, TSI32 a_iLength, SReadFilter & a_Filter)
{
    std::vector<std::u16string> Fields = SplitFields(a_pText, a_iLength);
    for (std::size_t u = 0; u < Fields.size(); ++u)
    {
        TSI32           i        = static_cast<TSI32>(u);
        bCUnicodeString strField = MakeText(Fields[u]);
        if (i < GetColumnCount())
        {
            // Appending to a table: the header must repeat its labels.
            CFXTableColumn * pColumn = m_arrColumns[i];
            // The comparison is exact, including case, unlike lookups by label. The lengths are
            // tested first because std::equal reads as many units from the label as the field has.
            if (!pColumn || pColumn->Label.GetLength() != strField.GetLength() ||
                !std::equal(Fields[u].begin(), Fields[u].end(), pColumn->Label.GetText()))
                return false;
            continue;
        }
        bCUnicodeString strLower     = g_FXLower(strField);
        bool            bFilterMatch = !a_Filter.Column.IsEmpty() && a_Filter.Column == strLower;
        // Field 0 is exempt from the filter, since rows cannot be found without their keys.
        if (i != 0 && !a_Filter.Column.IsEmpty() && !bFilterMatch)
            continue;
        CFXTableColumn * pColumn = g_FXNew<CFXTableColumn>();
        pColumn->Label           = strField;
        TSI32 iColumn            = m_arrColumns.GetCount();
        m_arrColumns.Add(pColumn);
        m_ColumnIndex.SetAt(strLower, iColumn);
        if (bFilterMatch)
            a_Filter.FileColumn = i;
    }
    return true;
}

// Adds one row. Each field goes to the column of the same number, or, with a filter in force,
// field FileColumn goes to column 1 and the others except the key are passed over. With FileColumn
// 2, "k1|Hello|Hallo" puts k1 into column 0 and Hallo into column 1.
void CFXTable::AppendFields(const TSWChar * a_pText, TSI32 a_iLength, const SReadFilter & a_Filter)
{
    // An empty line makes no row, not even one with an empty key. CanWriteCsv relies on this when
    // it refuses a row that would come out as an empty line.
    if (a_iLength == 0)
        return;
    std::u16string  strScratch;
    const TSWChar * pEnd   = a_pText + a_iLength;
    const TSWChar * pField = a_pText;
    for (TSI32 i = 0;; ++i)
    {
        const TSWChar * pFieldEnd = std::find(pField, pEnd, s_Separator);
        // FileColumn is also -1 when a filter matched no header field. All fields then count as
        // taken, but only column 0 exists, so just the keys are stored.
        TSI32           iTarget   = i == 0 || a_Filter.FileColumn == -1 ? i : 1;
        bool            bTaken    = i == 0 || a_Filter.FileColumn == -1 || i == a_Filter.FileColumn;
        if (CFXTableColumn * pColumn = bTaken ? GetColumn(iTarget) : nullptr)
        {
            bCUnicodeString strText;
            // Fields without a backslash are copied straight from the line; only the others go
            // through the scratch string, which is kept across the fields to save allocations.
            if (std::find(pField, pFieldEnd, u'\\') == pFieldEnd)
                strText = bCUnicodeString(pField, static_cast<TSI32>(pFieldEnd - pField));
            else
            {
                strScratch.assign(pField, pFieldEnd);
                Unescape(strScratch);
                strText = MakeText(strScratch);
            }
            g_FXReserveFor(pColumn->Items, pColumn->Items.GetCount() + 1);
            pColumn->Items.AddNew().SetText(strText);
            // The row number is the position of the key cell just added, so the map entry can only
            // be made after the cell.
            if (i == 0)
                EnterRow(strText, pColumn->Items.GetCount() - 1);
        }
        // Fields beyond the last column find no column and are dropped.
        if (pFieldEnd == pEnd)
            break;
        // For a line ending in a separator this is the end of the text, and the next pass stores
        // the empty last field before it stops.
        pField = pFieldEnd + 1;
    }
    // A line with fewer fields than the header still fills its row, so the
    // cells of later rows stay in their rows.
    TSI32 iKeys = GetKeyCount();
    // Starts at 1, as the key column sets the length that the others are brought up to. After a
    // line "k2" in a table of three columns, columns 1 and 2 each get one cell here.
    for (TSI32 i = 1; i < GetColumnCount(); ++i)
        if (CFXTableColumn * pColumn = m_arrColumns[i])
            if (pColumn->Items.GetCount() < iKeys)
            {
                g_FXReserveFor(pColumn->Items, iKeys);
                pColumn->Items.SetCount(iKeys);
            }
}

// ---------------------------------------------------------------------------
// CSV writing
// ---------------------------------------------------------------------------

namespace
{
    // Every line of the CSV form, the header first; a line per row while any
    // column has a cell there. The callback gets the fields of a line.
    template <typename Visit> bool VisitCsvLines(const bTValArray<CFXTableColumn *> & a_arrColumns, Visit && a_Visit)
    {
        // The longest column decides the number of rows, so cells beyond the last key are written
        // too, with an empty key field.
        TSI32 iRows      = 0;
        bool  bAnyColumn = false;
        for (CFXTableColumn * pColumn : a_arrColumns)
            if (pColumn)
            {
                bAnyColumn = true;
                if (pColumn->Items.GetCount() > iRows)
                    iRows = pColumn->Items.GetCount();
            }
        // Without columns there is not even a header line, and the callback is never called.
        // Writing such a table succeeds and gives an empty file, or just the mark in the Unicode
        // form.
        if (!bAnyColumn)
            return true;
        // Holds pointers to the table's own texts, so that no text is copied per line. The list is
        // refilled for each line and is good only during the callback.
        std::vector<const bCUnicodeString *> Fields;
        static const bCUnicodeString         s_strEmpty;
        for (TSI32 r = -1; r < iRows; ++r)
        {
            Fields.clear();
            for (CFXTableColumn * pColumn : a_arrColumns)
            {
                // An empty slot leaves no trace in the text, so the columns behind it move up:
                // Key, empty slot, Name is written as "Key|Name", and Name is column 1 when read
                // back. The binary form keeps the slot.
                if (!pColumn)
                    continue;
                // Row -1 stands for the header, which lets one loop deliver labels and cells
                // alike.
                if (r < 0)
                    Fields.push_back(&pColumn->Label);
                else if (r < pColumn->Items.GetCount() && pColumn->Items[r].GetData())
                    Fields.push_back(&pColumn->Items[r].GetData()->Text);
                else
                    Fields.push_back(&s_strEmpty);
            }
            if (!a_Visit(r, Fields))
                return false;
        }
        return true;
    }
} // namespace

// A dry run over the same lines that WriteCsvLines will produce, so both see the same fields.
// Labels are tested as well as cells.
bool CFXTable::CanWriteCsv(EEncoding a_Encoding) const
{
    bool bEightBit = a_Encoding == EEncoding_Ascii;
    return VisitCsvLines(m_arrColumns,
                         [&](TSI32 a_iRow, const std::vector<const bCUnicodeString *> & a_Fields)
                         {
                             for (const bCUnicodeString * pField : a_Fields)
                                 if (!FieldSurvives(pField->GetText(), pField->GetLength(), bEightBit))
                                     return false;
                             // A data line that comes out empty would be skipped by the reader.
                             return !(a_iRow >= 0 && a_Fields.size() == 1 && a_Fields[0]->IsEmpty());
                         });
}

bool CFXTable::WriteCsvLines(CFXIOStream & a_Stream, bool a_bUnicode)
{
    // Has to come before the mark is written, because a refused table must leave the stream
    // untouched.
    if (!CanWriteCsv(a_bUnicode ? EEncoding_Unicode : EEncoding_Ascii))
        return false;
    if (a_bUnicode)
    {
        const TSU8 au8Mark[2] = {0xFF, 0xFE};
        if (a_Stream.Write(au8Mark, 2) != 2)
            return false;
    }
    std::u16string strLine;
    std::string    strNarrow;
    bool           bOk = VisitCsvLines(m_arrColumns,
                                       [&](TSI32, const std::vector<const bCUnicodeString *> & a_Fields)
                                       {
                                 strLine.clear();
                                 for (std::size_t u = 0; u < a_Fields.size(); ++u)
                                 {
                                     if (u)
                                         strLine.push_back(s_Separator);
                                     AppendEscaped(strLine, a_Fields[u]->GetText(), a_Fields[u]->GetLength());
                                 }
                                 TSI32 iLength = static_cast<TSI32>(strLine.size());
                                 // WriteLine must report the text plus its line end of two
                                 // characters: "a|b" has 3 units and gives 10 bytes here and 5 in
                                 // the 8-bit form below. A smaller number is a short write and
                                 // ends the output.
                                 if (a_bUnicode)
                                     return a_Stream.WriteLine(bCUnicodeString(strLine.data(), iLength)) ==
                                            static_cast<TSU32>(iLength) * 2 + 4;
                                 strNarrow.assign(strLine.size(), '\0');
                                 // The narrowing loses nothing, since CanWriteCsv has refused
                                 // units above 0xFF.
                                 for (std::size_t u = 0; u < strLine.size(); ++u)
                                     strNarrow[u] = static_cast<char>(strLine[u]);
                                 return a_Stream.WriteLine(bCString(strNarrow.data(), iLength)) ==
                                        static_cast<TSU32>(iLength) + 2;
                             });
    if (bOk)
        m_bModified = false;
    return bOk;
}

bool CFXTable::WriteAsciiCsv(CFXIOStream & a_Stream)
{
    return WriteCsvLines(a_Stream, false);
}

bool CFXTable::WriteUnicodeCsv(CFXIOStream & a_Stream)
{
    return WriteCsvLines(a_Stream, true);
}

bool CFXTable::WriteCsv(const bCString & a_strPath, EEncoding a_Encoding)
{
    if (a_Encoding != EEncoding_Ascii && a_Encoding != EEncoding_Unicode)
        return false;
    // Tested here as well as in WriteCsvLines, so that a table that cannot be written never begins
    // the replacement of the file.
    if (!CanWriteCsv(a_Encoding))
        return false;
    // The stream writer clears the flag as soon as the stream has taken all lines, but replacing
    // the old file can still fail after that. The former state is kept so that it can be put back.
    bool bModified = m_bModified;
    if (g_FXWriteReplacing(
            a_strPath, [&](CFXIOStream & a_Stream)
            { return a_Encoding == EEncoding_Unicode ? WriteUnicodeCsv(a_Stream) : WriteAsciiCsv(a_Stream); }))
        return true;
    m_bModified = bModified; // nothing reached the file
    return false;
}

// ---------------------------------------------------------------------------
// Binary form
// ---------------------------------------------------------------------------

bool CFXTable::ReadBinaryHeader(const bCString & a_strPath, SBinaryHeader & a_Header)
{
    CFXAnyFile File(a_strPath);
    if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, s_ShareReadWrite, FILE_ATTRIBUTE_NORMAL))
        return false;
    return ReadBinaryHeader(File.Stream(), a_Header);
}

// Reads from the current position and does not touch the table. The caller's header is filled only
// when all checks pass.
bool CFXTable::ReadBinaryHeader(const CFXIOStream & a_Stream, SBinaryHeader & a_Header)
{
    SBinaryHeader Header{};
    // The fields are read one by one and their byte counts summed: 4 + 2 + 2 + 4 + 4 = 16. A short
    // read in one of them makes the sum too small, so a single test covers them all.
    TSU32         Got = a_Stream.Read(Header.Magic, 4);
    Got += a_Stream.Read(Header.Version);
    Got += a_Stream.Read(Header.Version2);
    Got += a_Stream.Read(Header.Time.LowDateTime);
    Got += a_Stream.Read(Header.Time.HighDateTime);
    if (Got != 16 || std::memcmp(Header.Magic, "TAB0", 4) != 0 || Header.Version != 1 || Header.Version2 != 1)
        return false;
    a_Header = Header;
    return true;
}

bool CFXTable::ReadBinary(const bCString & a_strPath, const SRead * a_pOptions)
{
    SReadFilter Filter = MakeFilter(a_pOptions);
    return ReadFile(a_strPath, "a binary table", [&](CFXIOStream & a_Stream) { return ReadBinary(a_Stream, Filter); });
}

// The header is checked before the table is emptied, so a stream of another form leaves the
// content alone. Once the header has been accepted, a failure leaves the table empty.
bool CFXTable::ReadBinary(CFXIOStream & a_Stream, SReadFilter & a_Filter)
{
    SBinaryHeader Header;
    if (!ReadBinaryHeader(a_Stream, Header))
        return false;
    DeleteAll();
    CFXTableColumn * pColumn = nullptr;
    // Captures pColumn by reference: it is the column being built, which the table does not own
    // yet. Once a column has been handed to m_arrColumns, the pointer has to be reset before the
    // next possible failure, or the column would be deleted twice.
    auto             Fail    = [&]()
    {
        g_FXDelete(pColumn);
        DeleteAll();
        a_Stream.SetFailed(); // a sound header, a corrupt body
        return false;
    };
    TSI32 iCount = 0;
    if (a_Stream.Read(iCount) != 4 || iCount < 0)
        return Fail();
    for (TSI32 e = 0; e < iCount; ++e)
    {
        // The previous column now belongs to the table or has been deleted, so Fail must not see
        // it again.
        pColumn        = nullptr;
        TSU8 u8Present = 0;
        // The byte tells a column from an empty slot; other values than 0 and 1 mean damaged data.
        if (a_Stream.Read(u8Present) != 1 || u8Present > 1)
            return Fail();
        if (u8Present)
        {
            TSU16 u16Version = 0;
            if (a_Stream.Read(u16Version) != 2 || u16Version != 1)
                return Fail();
            pColumn      = g_FXNew<CFXTableColumn>();
            TSI32 iItems = 0;
            if (!ReadUnits(a_Stream, pColumn->Label) || a_Stream.Read(iItems) != 4 || iItems < 0)
                return Fail();
            // The count is not trusted for a reservation: cells are added as
            // they arrive, and a count beyond the data ends in a short read.
            bCUnicodeString strText;
            for (TSI32 i = 0; i < iItems; ++i)
            {
                if (!ReadUnits(a_Stream, strText))
                    return Fail();
                g_FXReserveFor(pColumn->Items, i + 1);
                pColumn->Items.AddNew().SetText(strText);
            }
        }
        bCUnicodeString strLower = pColumn ? g_FXLower(pColumn->Label) : bCUnicodeString();
        // Unwanted columns are dropped only after they have been read in full, because the file
        // holds no sizes by which to skip them. Damage in such a column therefore fails the read
        // too. Empty slots are kept only without a filter, so a wanted column then follows the key
        // column directly.
        bool            bKeep    = e == 0 || a_Filter.Column.IsEmpty() || (pColumn && strLower == a_Filter.Column);
        if (!bKeep)
        {
            g_FXDelete(pColumn);
            continue;
        }
        TSI32 iColumn = m_arrColumns.GetCount();
        m_arrColumns.Add(pColumn);
        // An empty slot keeps its number in the array but has no label to be found by.
        if (pColumn)
            m_ColumnIndex.SetAt(strLower, iColumn);
    }
    pColumn = nullptr;
    // The file stores whole columns, not rows, so the keys are entered in the map once everything
    // has been read; the position of a key cell is its row.
    if (CFXTableColumn * pKeys = GetColumn(0))
        for (TSI32 r = 0; r < pKeys->Items.GetCount(); ++r)
            EnterRow(pKeys->Items[r].GetText(), r);
    FitRowIndex();
    m_bModified       = false;
    // No column is selected after a binary read, whereas the CSV reader selects column 1 if there
    // is one. Code that needs a certain selection after Read has to set it itself.
    m_iSelectedColumn = -1;
    return true;
}

// Lengths are stored in 16 bits: 65,535 units still fit, while 65,536 would be stored as 0 and
// shift everything behind it.
bool CFXTable::CanWriteBinary() const
{
    for (CFXTableColumn * pColumn : m_arrColumns)
    {
        if (!pColumn)
            continue;
        if (pColumn->Label.GetLength() > MaxBinaryStringLength)
            return false;
        for (const CFXTableItem & Item : pColumn->Items)
            if (Item.GetData() && Item.GetData()->Text.GetLength() > MaxBinaryStringLength)
                return false;
    }
    return true;
}

bool CFXTable::WriteBinary(CFXIOStream & a_Stream, const SBinaryHeader & a_Header)
{
    if (!CanWriteBinary())
        return false;
    TSU32 Put = a_Stream.Write(a_Header.Magic, 4);
    Put += a_Stream.Write(a_Header.Version);
    Put += a_Stream.Write(a_Header.Version2);
    Put += a_Stream.Write(a_Header.Time.LowDateTime);
    Put += a_Stream.Write(a_Header.Time.HighDateTime);
    if (Put != 16)
        return false;
    // Counts empty slots too, as each of them gets its own entry below.
    if (a_Stream.Write(static_cast<TSI32>(m_arrColumns.GetCount())) != 4)
        return false;
    static const bCUnicodeString s_strEmpty;
    for (CFXTableColumn * pColumn : m_arrColumns)
    {
        if (!pColumn)
        {
            // One zero byte stands for an empty slot, which keeps the numbers of the columns
            // behind it when the file is read back.
            if (a_Stream.Write(static_cast<TSU8>(0)) != 1)
                return false;
            continue;
        }
        // The presence byte, the column version, the label's length and units, and the cell count.
        // For the label "Key" that is 1 + 2 + 2 + 6 + 4 = 15 bytes.
        TSU32 Expected = 1 + 2 + 2 + static_cast<TSU32>(pColumn->Label.GetLength()) * 2 + 4;
        Put            = a_Stream.Write(static_cast<TSU8>(1));
        Put += a_Stream.Write(static_cast<TSU16>(1));
        Put += a_Stream.Write(pColumn->Label);
        Put += a_Stream.Write(static_cast<TSI32>(pColumn->Items.GetCount()));
        if (Put != Expected)
            return false;
        for (const CFXTableItem & Item : pColumn->Items)
        {
            // A cell without a block is written as an empty text; the file does not tell the two
            // apart, and reading gives the cell a block with an empty text.
            const bCUnicodeString & strText = Item.GetData() ? Item.GetData()->Text : s_strEmpty;
            if (a_Stream.Write(strText) != 2 + static_cast<TSU32>(strText.GetLength()) * 2)
                return false;
        }
    }
    m_bModified = false;
    return true;
}

bool CFXTable::WriteBinary(const bCString & a_strPath, const SWrite * a_pOptions)
{
    // Tested before the replacement begins, so that a text that is too long leaves the existing
    // file alone.
    if (!CanWriteBinary())
        return false;
    SBinaryHeader Header;
    std::memcpy(Header.Magic, "TAB0", 4);
    Header.Version  = 1;
    Header.Version2 = 1;
    if (a_pOptions)
        Header.Time = a_pOptions->Time;
    else
        g_RKGetCurrentFileTime(Header.Time);
    // Kept for the same reason as in WriteCsv: the flag is cleared before the new file has taken
    // the place of the old one.
    bool bModified = m_bModified;
    // The binary form is a compiled table, which every program on the volume
    // that finds it stale writes: the temporary is this process's own.
    std::string const strSuffix = std::to_string(g_GetCurrentProcessId()) + ".new";
    if (g_FXWriteReplacing(
            a_strPath, [&](CFXIOStream & a_Stream) { return WriteBinary(a_Stream, Header); }, strSuffix.c_str()))
        return true;
    m_bModified = bModified; // nothing reached the file
    return false;
}

// ---------------------------------------------------------------------------
// Either form
// ---------------------------------------------------------------------------

bool CFXTable::Read(const bCString & a_strPath, const SRead * a_pOptions)
{
    // One filter serves both attempts, and ReadFile reports a fault only when neither form could
    // be read.
    SReadFilter Filter = MakeFilter(a_pOptions);
    return ReadFile(a_strPath, "a binary or CSV table", [&](CFXIOStream & a_Stream) { return Read(a_Stream, Filter); });
}

bool CFXTable::Read(CFXIOStream & a_Stream, SReadFilter & a_Filter)
{
    // The binary form is tried first because it can be told by its magic. The 8-bit CSV has no
    // mark and would accept the bytes of a binary table as text.
    if (ReadBinary(a_Stream, a_Filter))
        return true;
    if (!a_Stream.SetPosition(0, ERKFileSeek_Begin))
        return false;
    // A binary read that fails behind its header marks the stream as failed, and that state must
    // not carry over to the second attempt.
    a_Stream.ClearFailed(); // the same bytes, read as the other form
    // The field position belongs to the CSV header that is about to be read, and -1 is the state
    // in which InitFromFields expects it.
    a_Filter.FileColumn = -1;
    return ReadCsv(a_Stream, a_Filter);
}
