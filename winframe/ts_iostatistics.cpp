/*
 * Formats recorded stream statistics into a table of text cells, sums that table per physical path
 * into a second one, and writes both as CSV. BuildSummary sees nothing of the records: it finds
 * the columns of the full table by label and parses the numbers back out of the cells. The label
 * array is therefore the contract between the two build steps, and the full table has to exist
 * first. The WriteStatistics overloads run the steps in that order, the one without records
 * fetching them from the archivist module. The helpers in the unnamed namespace fix how numbers,
 * paths and durations are converted, including what happens at the 64-bit limits.
 */
#include "winframe/ts_iostatistics.h"

#include <charconv>
#include <cstdint>

#include "archivist/ts_iostatistics.h"
#include "archivist/ts_module.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "corekit/ts_rkfile.h"
#include "winframe/ts_table.h"

namespace
{
    // Column labels of the two tables, in their order.
    const char16_t * const s_apFullLabels[] = {
        u"Date",           u"Physical path", u"Virtual path",           u"Stream",         u"Bytes read",
        u"Bytes written",  u"Opening (ms)",  u"Transfert (bytes / ms)", u"ReadFile count", u"Reading (ms)",
        u"SeekFile count", u"Seeking(ms)",   u"WriteFile count",        u"Writing (ms)",   u"State"};

    // The physical path has no label here because it becomes the row key of the summary. The order
    // must match the cell array in BuildSummary, which is filled by position.
    const char16_t * const s_apSummaryLabels[] = {u"Virtual path",           u"Stream",         u"Bytes read",
                                                  u"Bytes written",          u"OpenFile count", u"Opening (ms)",
                                                  u"Transfert (bytes / ms)", u"ReadFile count", u"Reading (ms)",
                                                  u"SeekFile count",         u"Seeking(ms)",    u"WriteFile count",
                                                  u"Writing (ms)",           u"Full statistics"};

    constexpr TSI32 s_iFullColumns    = static_cast<TSI32>(sizeof(s_apFullLabels) / sizeof(s_apFullLabels[0]));
    constexpr TSI32 s_iSummaryColumns = static_cast<TSI32>(sizeof(s_apSummaryLabels) / sizeof(s_apSummaryLabels[0]));
    // Ties the label counts to the cell arrays below. A label added without its cell would still
    // compile there, since missing initializers give default strings, and the later columns could
    // shift unnoticed.
    static_assert(s_iFullColumns == 15 && s_iSummaryColumns == 14);

    // BuildFullTable writes these two words and BuildSummary compares against them, so both must
    // keep using the same constants.
    const char16_t * const s_pcClosed        = u"Closed";
    const char16_t * const s_pcOpened        = u"Opened";
    // Put before the flush time in the state cell. The summary does not look for this prefix: it
    // takes any state other than the two words above as not full.
    const char * const     s_pcStatisticsEnd = "Statistics end : ";

    bCUnicodeString Number(TSI64 a_iValue)
    {
        // The longest 64-bit value, -9223372036854775808, has 20 characters, so the conversion
        // cannot run out of room and its error code needs no test. No terminator is written, which
        // is why the length is passed on.
        char                 acDigits[24];
        std::to_chars_result Result = std::to_chars(acDigits, acDigits + sizeof(acDigits), a_iValue);
        return bCUnicodeString(acDigits, static_cast<TSI32>(Result.ptr - acDigits));
    }

    // Physical paths come in the Windows form, where a folder such as "\new"
    // or "\tmp" reads as an escape that the CSV cannot hold, and the whole
    // report would fail: the report shows them with '/', which names the same
    // file to every layer of the system.
    bCString PathText(const bCString & a_strPath)
    {
        // The conversion works in place, so it gets a copy and the caller's record keeps its own
        // spelling.
        bCString strPath = a_strPath;
        g_RKPathMakeUnix(strPath);
        return strPath;
    }

    bCUnicodeString Text(const bCString & a_strText)
    {
        bCUnicodeString strWide;
        strWide.SetAnsiText(a_strText);
        return strWide;
    }

    // Milliseconds truncated toward zero; out of range and NaN give the x86
    // result, as every float-to-integer conversion of the system does.
    TSI64 Milliseconds(TSF32 a_fValue)
    {
        // Widening to double is exact, so the truncation sees the recorded value: 12.9 gives 12
        // and -0.5 gives 0.
        return g_TruncToI64(static_cast<TSF64>(a_fValue));
    }

    // Sums stay at the 64-bit limits instead of wrapping.
    TSI64 Add(TSI64 a_iLeft, TSI64 a_iRight)
    {
        TSI64 iSum = 0;
        // The builtin returns true on overflow and leaves the wrapped sum in iSum, which is then
        // not used.
        if (!__builtin_add_overflow(a_iLeft, a_iRight, &iSum))
            return iSum;
        // A sum overflows only when both operands have the same sign, so the sign of one tells the
        // limit: INT64_MAX plus 1 stays INT64_MAX.
        return a_iRight > 0 ? INT64_MAX : INT64_MIN;
    }

    // Bytes per millisecond, -1 without a whole millisecond to divide by.
    TSI64 Transfer(TSI64 a_iBytes, TSI64 a_iOpening)
    {
        // The test covers zero as well as the -1 of an unknown opening. The division drops the
        // fraction: 5000 bytes in 3 ms give 1666.
        return a_iOpening >= 1 ? a_iBytes / a_iOpening : -1;
    }

    // Decimal text to a 64-bit integer the way the C library reads one:
    // leading white space, a sign, then digits up to the first other
    // character; no digits give 0, values past the limits stay at them.
    TSI64 ReadInteger(const bCUnicodeString & a_strText)
    {
        const TSWChar * pText   = a_strText.GetText();
        TSI32           iLength = a_strText.GetLength();
        TSI32           i       = 0;
        // Tab to carriage return are the codes 9 to 13, which together with the space are the
        // white space of the C locale.
        while (i < iLength && (pText[i] == u' ' || (pText[i] >= u'\t' && pText[i] <= u'\r')))
            ++i;
        bool bNegative = false;
        // The index moves past the sign whichever it is. Just one sign is taken: in "--5" the
        // second one ends the digit loop at once and the result is 0.
        if (i < iLength && (pText[i] == u'+' || pText[i] == u'-'))
            bNegative = pText[i++] == u'-';
        // Accumulated as a negative number, which reaches INT64_MIN.
        TSI64 iValue = 0;
        // Stays set once a step overflows. The builtins store the wrapped value, so without the
        // flag a later digit could seem to fit again and give a wrong number.
        bool  bOver  = false;
        for (; i < iLength && pText[i] >= u'0' && pText[i] <= u'9'; ++i)
        {
            TSI64 iDigit = pText[i] - u'0';
            // For "42" the value goes 0, -4, -42 and is negated at the end; for "-42" it is
            // returned as it is.
            if (bOver || __builtin_mul_overflow(iValue, TSI64(10), &iValue) ||
                __builtin_sub_overflow(iValue, iDigit, &iValue))
                bOver = true;
        }
        if (bOver)
            return bNegative ? INT64_MIN : INT64_MAX;
        if (bNegative)
            return iValue;
        // INT64_MIN has no positive counterpart. The text "9223372036854775808" reaches it without
        // an overflow in the loop, so it is caught here and held at INT64_MAX.
        return iValue == INT64_MIN ? INT64_MAX : -iValue;
    }

    // One physical file of the summary, in the row order of the summary.
    struct SGroup
    {
        // The path and the stream come from the first row of the group; later rows with other
        // values do not change them.
        bCUnicodeString VirtualPath;
        bCUnicodeString Stream;
        TSI64           BytesRead    = 0;
        TSI64           BytesWritten = 0;
        // Number of full-table rows merged into the group, shown as the OpenFile count.
        TSI64           Count        = 0;
        // Sum in milliseconds, or -1 from the first row with a negative opening onwards.
        TSI64           Opening      = 0;
        TSI64           ReadCount    = 0;
        TSI64           ReadTime     = 0;
        TSI64           SeekCount    = 0;
        TSI64           SeekTime     = 0;
        TSI64           WriteCount   = 0;
        TSI64           WriteTime    = 0;
        // Holds while the state of each row so far is one of the two plain words; a single other
        // state clears it for good.
        bool            Full         = true;
    };
} // namespace

CFXIOStatistics::~CFXIOStatistics() = default;

void CFXIOStatistics::BuildFullTable(const std::vector<SRKFileStatistics> & a_Records, CFXTable & a_Full)
{
    // Keeps the indices that AddColumn returns, so the cells land in the right columns whatever
    // numbering the table uses.
    TSI32 aiColumn[s_iFullColumns];
    for (TSI32 c = 0; c < s_iFullColumns; ++c)
        aiColumn[c] = a_Full.AddColumn(bCUnicodeString(s_apFullLabels[c]));
    for (std::size_t r = 0; r < a_Records.size(); ++r)
    {
        const SRKFileStatistics & Record = a_Records[r];
        // The position makes the key, so several records of the same path each keep a row of their
        // own.
        TSI32                     iRow   = a_Full.InsertKey(Number(static_cast<TSI64>(r)));
        // A negative index means the table gave no row; that record is left out and the others go
        // on.
        if (iRow < 0)
            continue;
        // Truncated before the rate is computed, so the rate agrees with the opening shown beside
        // it: 600 bytes and 2.9 ms give 600 / 2 = 300. An opening below one millisecond gives a
        // rate of -1.
        TSI64           iOpening = Milliseconds(Record.OpenDuration);
        TSI64           iBytes   = static_cast<TSI64>(Record.BytesRead) + static_cast<TSI64>(Record.BytesWritten);
        bCUnicodeString strState;
        // Tested before Closed, so a record with both flags set shows the flush time.
        if (Record.OpenAtFlush)
            strState = Text(bCString(s_pcStatisticsEnd) + Record.FlushTime);
        else
            strState = bCUnicodeString(Record.Closed ? s_pcClosed : s_pcOpened);
        // Cell c goes under label c of s_apFullLabels, so the two lists must change together.
        const bCUnicodeString astrCells[s_iFullColumns] = {Text(Record.OpenTime),
                                                           Text(PathText(Record.PhysicalPath)),
                                                           Text(Record.VirtualPath),
                                                           Text(Record.StreamKind),
                                                           Number(Record.BytesRead),
                                                           Number(Record.BytesWritten),
                                                           Number(iOpening),
                                                           Number(Transfer(iBytes, iOpening)),
                                                           Number(Record.ReadCount),
                                                           Number(Milliseconds(Record.ReadTime)),
                                                           Number(Record.SeekCount),
                                                           Number(Milliseconds(Record.SeekTime)),
                                                           Number(Record.WriteCount),
                                                           Number(Milliseconds(Record.WriteTime)),
                                                           strState};
        for (TSI32 c = 0; c < s_iFullColumns; ++c)
            a_Full.SetValue(aiColumn[c], iRow, astrCells[c]);
    }
}

// Collects the sums in Groups first and writes them as cells afterwards. Between the two steps a
// group's index in the vector is its row index in the summary, and nothing may reorder the rows
// until the cells are written.
void CFXIOStatistics::BuildSummary(const CFXTable & a_Full, CFXTable & a_Summary)
{
    // Positions in s_apFullLabels. The jump to 8 leaves out the rate at position 7, which cannot
    // be summed and is computed again from the totals.
    enum EFull : TSI32
    {
        Physical = 1,
        Virtual,
        Stream,
        BytesRead,
        BytesWritten,
        Opening,
        ReadCount = 8,
        ReadTime,
        SeekCount,
        SeekTime,
        WriteCount,
        WriteTime,
        State
    };
    // The full table's columns by label; one it lacks reads as empty cells.
    TSI32 aiFull[s_iFullColumns];
    // Looked up once before the rows are read; a negative index marks a missing column.
    for (TSI32 c = 0; c < s_iFullColumns; ++c)
        aiFull[c] = a_Full.FindColumnIndex(bCUnicodeString(s_apFullLabels[c]));
    auto Cell = [&](TSI32 a_iField, TSI32 a_iRow)
    {
        bCUnicodeString strValue;
        if (aiFull[a_iField] >= 0)
            a_Full.LookupValue(aiFull[a_iField], a_iRow, strValue);
        return strValue;
    };
    // An empty cell has no digits and reads as 0, so a missing column adds nothing to a sum.
    auto Integer = [&](TSI32 a_iField, TSI32 a_iRow) { return ReadInteger(Cell(a_iField, a_iRow)); };

    TSI32 aiColumn[s_iSummaryColumns];
    for (TSI32 c = 0; c < s_iSummaryColumns; ++c)
        aiColumn[c] = a_Summary.AddColumn(bCUnicodeString(s_apSummaryLabels[c]));

    // The summary's own key lookup groups the rows: it ignores case and
    // keeps the spelling of the key that came first.
    std::vector<SGroup> Groups;
    TSI32               iRows = a_Full.GetKeyCount();
    for (TSI32 r = 0; r < iRows; ++r)
    {
        bCUnicodeString strPhysical = Cell(Physical, r);
        TSI32           iGroup      = a_Summary.FindRowIndex(strPhysical);
        if (iGroup < 0)
        {
            iGroup = a_Summary.InsertKey(strPhysical);
            // A row whose key the summary refuses is left out of all sums.
            if (iGroup < 0)
                continue;
            // Relies on new keys getting the next free row, so that the vector grows by one and
            // index and row stay equal.
            Groups.resize(static_cast<std::size_t>(iGroup) + 1);
            SGroup & First    = Groups[static_cast<std::size_t>(iGroup)];
            First.VirtualPath = Cell(Virtual, r);
            First.Stream      = Cell(Stream, r);
        }
        // Taken anew for each row, since the resize above may move the groups in memory.
        SGroup & Group     = Groups[static_cast<std::size_t>(iGroup)];
        Group.BytesRead    = Add(Group.BytesRead, Integer(BytesRead, r));
        Group.BytesWritten = Add(Group.BytesWritten, Integer(BytesWritten, r));
        Group.Count        = Add(Group.Count, 1);
        // An opening that is not known (still open) makes the group's unknown.
        TSI64 iOpening           = Integer(Opening, r);
        // The total is tested too, which makes the -1 stick: openings of 5, -1 and 7 give 5, -1
        // and -1.
        Group.Opening            = (Group.Opening < 0 || iOpening < 0) ? -1 : Add(Group.Opening, iOpening);
        Group.ReadCount          = Add(Group.ReadCount, Integer(ReadCount, r));
        Group.ReadTime           = Add(Group.ReadTime, Integer(ReadTime, r));
        Group.SeekCount          = Add(Group.SeekCount, Integer(SeekCount, r));
        Group.SeekTime           = Add(Group.SeekTime, Integer(SeekTime, r));
        Group.WriteCount         = Add(Group.WriteCount, Integer(WriteCount, r));
        Group.WriteTime          = Add(Group.WriteTime, Integer(WriteTime, r));
        bCUnicodeString strState = Cell(State, r);
        // An empty state, as from a missing column, also clears the flag.
        if (strState.Compare(s_pcClosed) != 0 && strState.Compare(s_pcOpened) != 0)
            Group.Full = false;
    }

    for (std::size_t g = 0; g < Groups.size(); ++g)
    {
        const SGroup &        Group                        = Groups[g];
        // Filled in the order of s_apSummaryLabels. The rate comes from the totals, not from the
        // row rates: 100 bytes in 1 ms and 100 bytes in 4 ms give 200 / 5 = 40. An unknown opening
        // makes it -1.
        const bCUnicodeString astrCells[s_iSummaryColumns] = {
            Group.VirtualPath,
            Group.Stream,
            Number(Group.BytesRead),
            Number(Group.BytesWritten),
            Number(Group.Count),
            Number(Group.Opening),
            Number(Transfer(Add(Group.BytesWritten, Group.BytesRead), Group.Opening)),
            Number(Group.ReadCount),
            Number(Group.ReadTime),
            Number(Group.SeekCount),
            Number(Group.SeekTime),
            Number(Group.WriteCount),
            Number(Group.WriteTime),
            bCUnicodeString(Group.Full ? u"Yes" : u"No")};
        for (TSI32 c = 0; c < s_iSummaryColumns; ++c)
            a_Summary.SetValue(aiColumn[c], static_cast<TSI32>(g), astrCells[c]);
    }
    // Has to come last: sorting moves the rows, after which g would no longer name the row of its
    // group.
    a_Summary.Sort();
}

bool CFXIOStatistics::WriteStatistics(const std::vector<SRKFileStatistics> & a_Records, const bCString & a_strFullPath,
                                      const bCString & a_strSummaryPath)
{
    CFXTable Full;
    BuildFullTable(a_Records, Full);
    if (!Full.WriteCsv(a_strFullPath, CFXTable::EEncoding_Ascii))
        return false;
    CFXTable Summary;
    // Works on the table in memory and does not read the file back, so characters the 8-bit
    // encoding cannot hold do not affect the grouping.
    BuildSummary(Full, Summary);
    return Summary.WriteCsv(a_strSummaryPath, CFXTable::EEncoding_Ascii);
}

bool CFXIOStatistics::WriteStatistics(const bCString & a_strFullPath, const bCString & a_strSummaryPath)
{
    // The records live in this array alone and go with it on every way out.
    std::vector<SRKFileStatistics> Records;
    // Without a module the array stays empty and the report still runs, giving tables with columns
    // and no rows.
    if (IRKModuleArchivist * pModule = RKArchivist_QueryModule())
    {
        pModule->GetStatistics(Records);
        // Gives back the reference that the query handed out; the pointer is not used after this.
        pModule->Release();
    }
    return WriteStatistics(Records, a_strFullPath, a_strSummaryPath);
}
