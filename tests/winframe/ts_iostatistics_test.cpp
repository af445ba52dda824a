/*
 * Checks the two CSV reports that CFXIOStatistics produces from file access records: a full table
 * with one row per record, and a summary with one row per physical path. The tests build records
 * in memory, write both reports into a test folder and compare the text read back byte for byte.
 * The summary is built from the full table's text cells, so the truncation and text rules of the
 * first report carry into the second. The full report also has to succeed before the summary is
 * touched, and the failure cases pin that order down.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "archivist/ts_iostatistics.h"
#include "winframe/ts_iostatistics.h"
#include "winframe/ts_tabletesting.h"
#include "winframe/ts_testfolder.h"

namespace
{
    // The expected text is compared byte by byte, so spelling, spacing and the closing CRLF count.
    // "Key" heads the column of row keys, which in this table are the record numbers counted from
    // 0.
    const std::string s_strFullHeader =
        "Key|Date|Physical path|Virtual path|Stream|Bytes read|Bytes written|Opening (ms)|Transfert (bytes / ms)|"
        "ReadFile count|Reading (ms)|SeekFile count|Seeking(ms)|WriteFile count|Writing (ms)|State\r\n";
    // Here the key is the physical path, so that column is gone. Date and State are dropped as
    // well, while "OpenFile count" (records in the group) and "Full statistics" (Yes or No) are
    // added.
    const std::string s_strSummaryHeader =
        "Key|Virtual path|Stream|Bytes read|Bytes written|OpenFile count|Opening (ms)|Transfert (bytes / ms)|"
        "ReadFile count|Reading (ms)|SeekFile count|Seeking(ms)|WriteFile count|Writing (ms)|Full statistics\r\n";

    // A closed record of a physical file with small numbers; cases change
    // what they look at.
    SRKFileStatistics Record(const char * a_pcPhysical, const char * a_pcVirtual = "#K4:/data/a.bin")
    {
        // With these defaults a row reads 100|20|4|30|2|1|1|0|3|2 from "Bytes read" to "Writing
        // (ms)". The 30 is derived: (100 + 20) bytes / 4 ms. Changing a default here shifts the
        // expected rows of most cases below.
        SRKFileStatistics Stats;
        Stats.Closed       = 1;
        Stats.StreamKind   = "Physical file";
        // FXIOStatisticsGroups searches the full table for this exact date, so its cases must
        // leave OpenTime alone.
        Stats.OpenTime     = "2026-12-17 09:30:00";
        Stats.PhysicalPath = a_pcPhysical;
        Stats.VirtualPath  = a_pcVirtual;
        Stats.BytesRead    = 100;
        Stats.BytesWritten = 20;
        Stats.OpenDuration = 4.0f;
        Stats.ReadTime     = 1.0f;
        Stats.ReadCount    = 2;
        Stats.SeekTime     = 0.0f;
        Stats.SeekCount    = 1;
        Stats.WriteTime    = 2.0f;
        Stats.WriteCount   = 3;
        return Stats;
    }

    class FXIOStatistics : public ::testing::Test
    {
    protected:
        bool Write(const std::vector<SRKFileStatistics> & a_Records)
        {
            // Full() and Summary() read these same two names back, so the three have to change
            // together.
            return CFXIOStatistics::WriteStatistics(a_Records, Folder.Path("full.csv"), Folder.Path("summary.csv"));
        }
        std::string Full() const { return Folder.Read("full.csv"); }
        std::string Summary() const { return Folder.Read("summary.csv"); }

        // GoogleTest constructs a new fixture for each test, so a test starts with a Folder object
        // of its own.
        CWFTestFolder Folder;
    };
} // namespace

// An empty list still counts as success and yields two complete files. The overload without a list
// takes its records from the process, so the first half depends on nothing in this test program
// having recorded a file before. The second half passes an empty list and uses other file names,
// so that leftovers of the first call cannot satisfy it.
TEST_F(FXIOStatistics, WithoutRecordsBothFilesHoldTheirHeaderLine)
{
    // The module of this process has recorded nothing.
    EXPECT_TRUE(CFXIOStatistics::WriteStatistics(Folder.Path("full.csv"), Folder.Path("summary.csv")));
    EXPECT_EQ(Full(), s_strFullHeader);
    EXPECT_EQ(Summary(), s_strSummaryHeader);

    EXPECT_TRUE(CFXIOStatistics::WriteStatistics({}, Folder.Path("full2.csv"), Folder.Path("summary2.csv")));
    EXPECT_EQ(Folder.Read("full2.csv"), s_strFullHeader);
    EXPECT_EQ(Folder.Read("summary2.csv"), s_strSummaryHeader);
}

// One record: its full row and the summary row of its file.
struct SOneRecordCase
{
    // Becomes the end of the test's name, so it has to be unique within the suite and may hold
    // only letters, digits and underscores.
    const char * Name;
    // A plain function pointer: the lambdas below fit because they capture nothing. It edits the
    // default record in place before the record is written.
    void (*Change)(SRKFileStatistics &);
    std::string FullRow;    // behind "0|"
    std::string SummaryRow; // behind the physical path and "|"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const SOneRecordCase & a_Case, std::ostream * a_pOut)
{
    *a_pOut << a_Case.Name;
}

// Takes WithParamInterface rather than TestWithParam, because FXIOStatistics already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class FXIOStatisticsOneRecord : public FXIOStatistics, public ::testing::WithParamInterface<SOneRecordCase>
{
};

TEST_P(FXIOStatisticsOneRecord, FullAndSummaryRows)
{
    const SOneRecordCase & Case  = GetParam();
    SRKFileStatistics      Stats = Record("/data/a.bin");
    Case.Change(Stats);
    ASSERT_TRUE(Write({Stats}));
    // The leading "0|" is the key of the first and only record.
    EXPECT_EQ(Full(), s_strFullHeader + "0|" + Case.FullRow + "\r\n");
    // The key is taken from the record as it stands, which works as long as the cases use paths
    // with '/'. Backslashes would be shown as slashes and need their own expectation, as in
    // WindowsPathsAreShownWithSlashes.
    EXPECT_EQ(Summary(),
              s_strSummaryHeader + std::string(Stats.PhysicalPath.GetText()) + "|" + Case.SummaryRow + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FXIOStatisticsOneRecord,
    ::testing::Values(
        SOneRecordCase{
            "ClosedWithTruncatedTimes",
            [](SRKFileStatistics & a_Stats)
            {
                // Times lose their fraction instead of being rounded: 12.9 gives 12, 3.7 gives 3,
                // 5.99 gives 5. The rate divides by the truncated time: 1290 / 12 = 107.5, shown
                // as 107, whereas 1290 / 12.9 would give 100.
                a_Stats.BytesRead    = 1000;
                a_Stats.BytesWritten = 290;
                a_Stats.OpenDuration = 12.9f;
                a_Stats.ReadTime     = 3.7f;
                a_Stats.SeekTime     = 0.2f;
                a_Stats.WriteTime    = 5.99f;
            },
            "2026-12-17 09:30:00|/data/a.bin|#K4:/data/a.bin|Physical file|1000|290|12|107|2|3|1|0|3|5|Closed",
            "#K4:/data/a.bin|Physical file|1000|290|1|12|107|2|3|1|0|3|5|Yes"},
        SOneRecordCase{"StillOpen",
                       [](SRKFileStatistics & a_Stats)
                       {
                           // A negative duration stands for an opening time not known yet. It is
                           // shown as -1, and the rate becomes -1 too, while the byte counts and
                           // the other times are reported as usual.
                           a_Stats.Closed       = 0;
                           a_Stats.OpenDuration = -1.0f;
                       },
                       "2026-12-17 09:30:00|/data/a.bin|#K4:/data/a.bin|Physical file|100|20|-1|-1|2|1|1|0|3|2|Opened",
                       "#K4:/data/a.bin|Physical file|100|20|1|-1|-1|2|1|1|0|3|2|Yes"},
        SOneRecordCase{"OpenedForLessThanOneMillisecond",
                       [](SRKFileStatistics & a_Stats) { a_Stats.OpenDuration = 0.5f; },
                       "2026-12-17 09:30:00|/data/a.bin|#K4:/data/a.bin|Physical file|100|20|0|-1|2|1|1|0|3|2|Closed",
                       "#K4:/data/a.bin|Physical file|100|20|1|0|-1|2|1|1|0|3|2|Yes"},
        SOneRecordCase{
            "ValuesOf2GiBAndMoreKeepTheirValue",
            [](SRKFileStatistics & a_Stats)
            {
                // These numbers would turn negative or be cut in a signed 32-bit conversion. The
                // rate needs 64 bits even before the division: 4294967295 + 2147483648 =
                // 6442450943 bytes in 1 ms. The large float times are multiples of a float's step
                // at their size, so they print exactly.
                a_Stats.BytesRead    = 0xFFFFFFFFu;
                a_Stats.BytesWritten = 0x80000000u;
                a_Stats.OpenDuration = 1.0f;
                a_Stats.ReadCount    = 0x80000000u;
                a_Stats.ReadTime     = 3.0e9f;
                a_Stats.SeekCount    = 0xFFFFFFFFu;
                a_Stats.SeekTime     = 2147483648.0f;
                a_Stats.WriteCount   = 4000000000u;
                a_Stats.WriteTime    = 5.0e9f;
            },
            "2026-12-17 09:30:00|/data/a.bin|#K4:/data/a.bin|Physical file|4294967295|2147483648|1|6442450943|"
            "2147483648|3000000000|4294967295|2147483648|4000000000|5000000000|Closed",
            "#K4:/data/a.bin|Physical file|4294967295|2147483648|1|1|6442450943|"
            "2147483648|3000000000|4294967295|2147483648|4000000000|5000000000|Yes"},
        SOneRecordCase{"FlushedWhileOpenEndsTheStatistics",
                       [](SRKFileStatistics & a_Stats)
                       {
                           // OpenAtFlush changes the State cell from "Opened" to the end mark with
                           // the flush time, and that mark is what turns the summary's last column
                           // to "No". StillOpen, without the flag, keeps "Yes".
                           a_Stats.Closed       = 0;
                           a_Stats.OpenAtFlush  = 1;
                           a_Stats.FlushTime    = "2026-12-17 10:00:00";
                           a_Stats.OpenDuration = -1.0f;
                       },
                       "2026-12-17 09:30:00|/data/a.bin|#K4:/data/a.bin|Physical file|100|20|-1|-1|2|1|1|0|3|2|"
                       "Statistics end : 2026-12-17 10:00:00",
                       "#K4:/data/a.bin|Physical file|100|20|1|-1|-1|2|1|1|0|3|2|No"},
        SOneRecordCase{
            "EightBitTextsPassByteForByte",
            [](SRKFileStatistics & a_Stats)
            {
                // The bytes E9 B4 followed by '.' are not valid UTF-8, so a detour through a UTF-8
                // decoder would alter them and show up here.
                a_Stats.PhysicalPath = "/data/caf\xE9\xB4.bin";
                a_Stats.VirtualPath  = "#K4:/data/caf\xE9\xB4.bin";
                a_Stats.StreamKind   = "Packed / Direct stream";
                a_Stats.OpenTime     = "";
            },
            "|/data/caf\xE9\xB4.bin|#K4:/data/caf\xE9\xB4.bin|Packed / Direct stream|100|20|4|30|2|1|1|0|3|2|Closed",
            "#K4:/data/caf\xE9\xB4.bin|Packed / Direct stream|100|20|1|4|30|2|1|1|0|3|2|Yes"}),
    [](const ::testing::TestParamInfo<SOneRecordCase> & a_Info) { return std::string(a_Info.param.Name); });

// Several records: the whole summary file.
struct SGroupCase
{
    const char * Name;
    // Builds the list on demand, which lets a case adjust single records before handing the list
    // over. The order matters, since the first record of a group supplies the path spelling and
    // the virtual path of its summary row.
    std::vector<SRKFileStatistics> (*Records)();
    std::string SummaryRows;
};

void PrintTo(const SGroupCase & a_Case, std::ostream * a_pOut)
{
    *a_pOut << a_Case.Name;
}

class FXIOStatisticsGroups : public FXIOStatistics, public ::testing::WithParamInterface<SGroupCase>
{
};

TEST_P(FXIOStatisticsGroups, SummaryFile)
{
    const SGroupCase &             Case    = GetParam();
    // Kept in a variable because the loop below compares the full table with the same records that
    // were written.
    std::vector<SRKFileStatistics> Records = Case.Records();
    ASSERT_TRUE(Write(Records));
    EXPECT_EQ(Summary(), s_strSummaryHeader + Case.SummaryRows);
    // The full table keeps one row per record, in their order.
    std::string strFull = Full();
    // The preceding line break ties the number to the start of a row, so "1|" cannot match inside
    // another cell. A match proves that record i has key i together with its own path.
    for (std::size_t i = 0; i < Records.size(); ++i)
        EXPECT_NE(strFull.find("\r\n" + std::to_string(i) + "|2026-12-17 09:30:00|" +
                               Records[i].PhysicalPath.GetText() + "|"),
                  std::string::npos)
            << i;
    // No row may follow the last record: with three records, a row with key 3 would be one too
    // many.
    EXPECT_EQ(strFull.find("\r\n" + std::to_string(Records.size()) + "|"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FXIOStatisticsGroups,
    ::testing::Values(
        SGroupCase{"ThreeClosedRecordsOfOneFile",
                   []
                   {
                       // The second record's "#K4:/other" does not appear in the result, since the
                       // first record of the group decides the virtual path. The third record
                       // lowers the bytes read to 100 + 100 + 5 = 205.
                       std::vector<SRKFileStatistics> Records{
                           Record("/data/a.bin"), Record("/data/a.bin", "#K4:/other"), Record("/data/a.bin")};
                       Records[1].OpenDuration = 7.9f;
                       Records[2].BytesRead    = 5;
                       return Records;
                   },
                   // 4 + 7 + 4 ms; (60 + 205) / 15 bytes per ms.
                   "/data/a.bin|#K4:/data/a.bin|Physical file|205|60|3|15|17|6|3|3|0|9|6|Yes\r\n"},
        SGroupCase{"FilesAreSortedByPathWithoutRegardToCase",
                   []
                   {
                       // Sorting by byte value would put "B" before "a", as capitals have the
                       // lower codes. The two records of c.bin are not neighbours in the list, yet
                       // they form one row that keeps "#K4:/c" from the first.
                       return std::vector<SRKFileStatistics>{
                           Record("/data/c.bin", "#K4:/c"), Record("/data/B.bin", "#K4:/b"),
                           Record("/data/c.bin", "#K4:/c2"), Record("/data/a.bin", "#K4:/a")};
                   },
                   "/data/a.bin|#K4:/a|Physical file|100|20|1|4|30|2|1|1|0|3|2|Yes\r\n"
                   "/data/B.bin|#K4:/b|Physical file|100|20|1|4|30|2|1|1|0|3|2|Yes\r\n"
                   "/data/c.bin|#K4:/c|Physical file|200|40|2|8|30|4|2|2|0|6|4|Yes\r\n"},
        SGroupCase{"OneOpenRecordMakesTheOpeningUnknown",
                   []
                   {
                       std::vector<SRKFileStatistics> Records{Record("/data/a.bin"), Record("/data/a.bin"),
                                                              Record("/data/a.bin")};
                       // One unknown opening time spoils the total: adding -1 to 4 + 4 would give
                       // a plausible but wrong 7, so the sum and the rate both become -1. Bytes,
                       // counts and the other times are still added up.
                       Records[1].Closed       = 0;
                       Records[1].OpenDuration = -1.0f;
                       return Records;
                   },
                   "/data/a.bin|#K4:/data/a.bin|Physical file|300|60|3|-1|-1|6|3|3|0|9|6|Yes\r\n"},
        SGroupCase{"AStatisticsEndRowMakesTheGroupIncomplete",
                   []
                   {
                       std::vector<SRKFileStatistics> Records{Record("/data/a.bin"), Record("/data/a.bin")};
                       // An opening time of 0 is a known value, unlike -1 in the previous case.
                       // The total stays 4 + 0 = 4 ms and the rate is 240 / 4 = 60, and only the
                       // last column reports that the group is incomplete.
                       Records[1].Closed       = 0;
                       Records[1].OpenAtFlush  = 1;
                       Records[1].FlushTime    = "2026-12-17 10:00:00";
                       Records[1].OpenDuration = 0.0f;
                       return Records;
                   },
                   "/data/a.bin|#K4:/data/a.bin|Physical file|200|40|2|4|60|4|2|2|0|6|4|No\r\n"},
        SGroupCase{"PathsDifferingInCaseFormOneGroup",
                   []
                   {
                       std::vector<SRKFileStatistics> Records{Record("/Data/Mixed.BIN", "#K4:/first"),
                                                              Record("/data/other.bin", "#K4:/other"),
                                                              Record("/data/mixed.bin", "#K4:/second")};
                       // The group rate comes from the sums and not from the rates of the rows:
                       // (101 + 40) / (4 + 6) = 14.1, shown as 14. The rows alone have 120 / 4 =
                       // 30 and 21 / 6 = 3, whose mean would be 16.
                       Records[2].BytesRead    = 1;
                       Records[2].OpenDuration = 6.0f;
                       return Records;
                   },
                   // The first spelling and virtual path, the sums of both.
                   "/Data/Mixed.BIN|#K4:/first|Physical file|101|40|2|10|14|4|2|2|0|6|4|Yes\r\n"
                   "/data/other.bin|#K4:/other|Physical file|100|20|1|4|30|2|1|1|0|3|2|Yes\r\n"},
        SGroupCase{
            "SumsBeyond32Bits",
            []
            {
                std::vector<SRKFileStatistics> Records{Record("/data/big.bin"), Record("/data/big.bin"),
                                                       Record("/data/big.bin")};
                for (SRKFileStatistics & Stats : Records)
                {
                    // Three times 4294967295 is 12884901885, while a 32-bit sum would wrap to
                    // 4294967293. The rate is 25769803770 / 12 = 2147483647.5 and loses its half.
                    Stats.BytesRead    = 0xFFFFFFFFu;
                    Stats.BytesWritten = 0xFFFFFFFFu;
                    Stats.ReadCount    = 0xFFFFFFFFu;
                }
                return Records;
            },
            // 6 * 4294967295 bytes over 12 ms.
            "/data/big.bin|#K4:/data/a.bin|Physical file|12884901885|12884901885|3|12|2147483647|12884901885|3|3|0|9|6|"
            "Yes\r\n"}),
    [](const ::testing::TestParamInfo<SGroupCase> & a_Info) { return std::string(a_Info.param.Name); });

// Calls BuildSummary directly on a hand-made table, without records or files, so the cells can
// hold text that WriteStatistics would not produce from a record.
TEST(FXIOStatisticsSummary, NumbersAreReadBackFromTheCellsIn64Bits)
{
    // A full table as another writer may have left it: cells that are not
    // integers count as 0, leading blanks and trailing text are skipped the
    // way the C library reads a number, and values beyond 32 bits survive.
    CTestTable Full({u"Date", u"Physical path", u"Virtual path", u"Stream", u"Bytes read", u"Bytes written",
                     u"Opening (ms)", u"Transfert (bytes / ms)", u"ReadFile count", u"Reading (ms)", u"SeekFile count",
                     u"Seeking(ms)", u"WriteFile count", u"Writing (ms)", u"State"},
                    {{u"0", u"d", u"/p", u"#K4:/p", u"Physical file", u"abc", u" 42xyz", u"5000000000", u"", u"7",
                      u"1.9", u"-3", u"", u"+8", u"99999999999999999999", u"Closed"},
                     {u"1", u"d", u"/P", u"#K4:/q", u"Physical file", u"10", u"", u"0", u"", u"", u"", u"", u"", u"",
                      u"", u"Opened"}});
    CTestTable Summary;
    CFXIOStatistics::BuildSummary(Full, Summary);
    ASSERT_EQ(Summary.GetKeyCount(), 1);
    // "/p" and "/P" fall into one group, and the first spelling becomes the key.
    EXPECT_EQ(Summary.KeyAt(0), u"/p");
    // Value takes the column first, counted with "Key" as 0: 1 is the virtual path, 5 the number
    // of records and 14 the completeness mark.
    EXPECT_EQ(Summary.Value(1, u"/p"), u"#K4:/p");
    // "abc" counts as 0, so the 10 of the second row is the whole sum.
    EXPECT_EQ(Summary.Value(3, u"/p"), u"10");
    EXPECT_EQ(Summary.Value(4, u"/p"), u"42");
    EXPECT_EQ(Summary.Value(5, u"/p"), u"2");
    EXPECT_EQ(Summary.Value(6, u"/p"), u"5000000000");
    EXPECT_EQ(Summary.Value(7, u"/p"), u"0"); // 52 bytes in 5000000000 ms
    EXPECT_EQ(Summary.Value(8, u"/p"), u"7");
    // Reading "1.9" stops at the point and gives 1, which matches the truncation used when times
    // are written.
    EXPECT_EQ(Summary.Value(9, u"/p"), u"1");
    EXPECT_EQ(Summary.Value(10, u"/p"), u"-3");
    EXPECT_EQ(Summary.Value(12, u"/p"), u"8");
    // The cell holds twenty nines, which is beyond the signed 64-bit range, and is read as its
    // largest value, 2^63 - 1.
    EXPECT_EQ(Summary.Value(13, u"/p"), u"9223372036854775807"); // held at the limit
    // The second row is "Opened", which does not make the group incomplete.
    EXPECT_EQ(Summary.Value(14, u"/p"), u"Yes");
}

// A full table that cannot be written: false, and the summary stays as it was.
struct SUnwritableCase
{
    const char * Name;
    // Used for the write and again for checking that no file of this name appeared.
    const char * FullName; // under the test folder
    const char * Physical;
};

void PrintTo(const SUnwritableCase & a_Case, std::ostream * a_pOut)
{
    *a_pOut << a_Case.Name;
}

class FXIOStatisticsUnwritable : public FXIOStatistics, public ::testing::WithParamInterface<SUnwritableCase>
{
};

TEST_P(FXIOStatisticsUnwritable, LeavesTheSummaryUntouched)
{
    const SUnwritableCase & Case = GetParam();
    // The old content makes interference visible: a summary that was emptied, deleted or rewritten
    // would no longer match.
    Folder.Write("summary.csv", "old summary\r\n");
    EXPECT_FALSE(CFXIOStatistics::WriteStatistics({Record(Case.Physical)}, Folder.Path(Case.FullName),
                                                  Folder.Path("summary.csv")));
    EXPECT_EQ(Summary(), "old summary\r\n");
    // Folder.Read reports "<missing>" for a file that is not there. In the separator case the
    // folder exists, so this shows that the refusal leaves no partly written table behind.
    EXPECT_EQ(Folder.Read(Case.FullName), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Cases, FXIOStatisticsUnwritable,
                         ::testing::Values(SUnwritableCase{"MissingFolder", "missing/full.csv", "/data/a.bin"},
                                           // The CSV has no quoting: a cell holding the separator refuses the write.
                                           SUnwritableCase{"SeparatorInACell", "full.csv", "/data/a|b.bin"}),
                         [](const ::testing::TestParamInfo<SUnwritableCase> & a_Info)
                         { return std::string(a_Info.param.Name); });

// The reverse of the case above: the full table is written first and stays complete on disk,
// although the missing folder of the summary makes the overall result false.
TEST_F(FXIOStatistics, AnUnwritableSummaryIsTheResult)
{
    EXPECT_FALSE(CFXIOStatistics::WriteStatistics({Record("/data/a.bin")}, Folder.Path("full.csv"),
                                                  Folder.Path("missing/summary.csv")));
    EXPECT_EQ(Full(),
              s_strFullHeader +
                  "0|2026-12-17 09:30:00|/data/a.bin|#K4:/data/a.bin|Physical file|100|20|4|30|2|1|1|0|3|2|Closed\r\n");
}

// Physical paths arrive in the Windows form; folders such as "\new" and
// "\tmp" would read back from the CSV as a line break and a tab, so the
// report shows '/' and still writes, grouping the two spellings as one file.
TEST_F(FXIOStatistics, WindowsPathsAreShownWithSlashes)
{
    // The doubled backslashes are C++ escapes for single ones. Once they are shown as '/', both
    // records have the same path, so they end up in one summary row with 200 and 40 bytes.
    ASSERT_TRUE(Write({Record("C:\\tmp\\new\\tex.bin"), Record("C:/tmp/new/tex.bin")}));
    // Starts behind the key, so the same text serves for rows 0 and 1.
    const std::string strRow =
        "|2026-12-17 09:30:00|C:/tmp/new/tex.bin|#K4:/data/a.bin|Physical file|100|20|4|30|2|1|1|0|3|2|"
        "Closed\r\n";
    EXPECT_EQ(Full(), s_strFullHeader + "0" + strRow + "1" + strRow);
    EXPECT_EQ(Summary(), s_strSummaryHeader +
                             "C:/tmp/new/tex.bin|#K4:/data/a.bin|Physical file|200|40|2|8|30|4|2|2|0|6|4|Yes\r\n");
}
