// String tables of 50,000 rows and 8 columns against plain standard-library
// work on the same data, in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bench/winframe/ts_benchfiles.h"
#include "winframe/ts_table.h"

namespace
{
#ifdef NDEBUG
    // Times a table's reading, key lookup, sorting and merging, and next to each a baseline on
    // standard containers or raw bytes. One data object, built on first use, writes the same table
    // as CSV and as binary and keeps the keys in row order; the benchmarks load their tables from
    // these files. Nothing may reorder those keys, since the lookups are checked by row number.
    // Work that would distort a figure, such as loading before a sort or merge, is done before the
    // loop or with the timer paused.
    constexpr int s_Rows = 50000;
#else
    constexpr int s_Rows = 5000; // checked builds run the benchmarks only as a smoke test
#endif
    // The key is column 0, so loops over the values run from 1 to 7.
    constexpr int s_Columns = 8; // the key and 7 value columns

    // Reads in blocks of 64 KiB until read returns 0 and gives back the bytes undecoded, so the
    // binary baseline times nothing but reading and storing them.
    std::string ReadAll(const std::string & a_strPath)
    {
        std::string strContent;
        int         iFd = ::open(a_strPath.c_str(), O_RDONLY);
        char        acBlock[1 << 16];
        ssize_t     iGot;
        while ((iGot = ::read(iFd, acBlock, sizeof(acBlock))) > 0)
            strContent.append(acBlock, static_cast<std::size_t>(iGot));
        ::close(iFd);
        return strContent;
    }

    struct SData
    {
        SData()
        {
            Root   = bench_files::MakeFolder("winframe_tablebench");
            Csv    = Root + "/table.csv";
            Binary = Root + "/table.bin";
            CFXTable Table;
            for (int c = 1; c < s_Columns; ++c)
                Table.AddColumn(bCUnicodeString(("Language" + std::to_string(c)).c_str()));
            unsigned uSeed = 7;
            for (int r = 0; r < s_Rows; ++r)
            {
                // The fixed seed gives the same keys in every run, in scrambled order, so that the
                // sort has work to do. The row number at the end keeps keys unique even if the
                // first number repeats. Row 0 becomes "Key_641477_0".
                uSeed              = uSeed * 1103515245u + 12345u;
                std::string strKey = "Key_" + std::to_string(uSeed % 1000003) + "_" + std::to_string(r);
                // Widens character by character, which is enough because the keys are plain ASCII.
                Keys.emplace_back(strKey.begin(), strKey.end());
                TSI32 iRow = Table.InsertKey(bCUnicodeString(strKey.c_str()));
                for (int c = 1; c < s_Columns; ++c)
                    Table.SetValue(c, iRow,
                                   bCUnicodeString(("Text of row " + std::to_string(r) + " in language " +
                                                    std::to_string(c) + " \xE4\xF6\xFC")
                                                       .c_str()));
            }
            // BM_Baseline_ReadSplitU16 decodes this CSV by hand as 2-byte units, low byte first,
            // after a 2-byte mark. Another encoding here would break it.
            if (!Table.WriteCsv(bCString(Csv.c_str()), CFXTable::EEncoding_Unicode) ||
                !Table.WriteBinary(bCString(Binary.c_str()), nullptr))
                std::abort();
        }
        ~SData() { bench_files::RemoveFolder(Root); }
        std::string                 Root, Csv, Binary;
        std::vector<std::u16string> Keys;
    };

    SData & Data()
    {
        static SData s_Data;
        return s_Data;
    }

    void BM_FXTable_ReadCsv_50000x8(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            CFXTable Table;
            // The row count shows that the whole file was parsed. The table is new each time, so
            // its construction and destruction are timed as well.
            if (!Table.ReadCsv(bCString(Data().Csv.c_str()), nullptr) || Table.GetKeyCount() != s_Rows)
                std::abort();
        }
    }
    BENCHMARK(BM_FXTable_ReadCsv_50000x8)->Unit(benchmark::kMillisecond);

    void BM_Baseline_ReadSplitU16(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            std::string    strBytes = ReadAll(Data().Csv);
            // Leaves out the 2-byte mark at the start: 10 bytes give 4 units, the first from bytes
            // 2 and 3, the last from bytes 8 and 9.
            std::u16string strText(strBytes.size() / 2 - 1, u'\0');
            // The casts to unsigned char keep a byte from 0x80 up from being sign-extended, which
            // would fill the high half with ones: E4 00 must give 0x00E4.
            for (std::size_t i = 0; i < strText.size(); ++i)
                strText[i] = static_cast<char16_t>(static_cast<unsigned char>(strBytes[2 + 2 * i]) |
                                                   (static_cast<unsigned char>(strBytes[3 + 2 * i]) << 8));
            std::vector<std::vector<std::u16string>> Lines;
            std::size_t                              uStart = 0;
            while (uStart < strText.size())
            {
                std::size_t uEnd = strText.find(u'\n', uStart);
                // A last line without a line feed ends with the text.
                if (uEnd == std::u16string::npos)
                    uEnd = strText.size();
                // Each field made once from its range; carriage returns
                // (only the one before the line feed, in practice) dropped.
                std::vector<std::u16string> & Fields = Lines.emplace_back();
                for (std::size_t uField = uStart;;)
                {
                    std::size_t uBar = strText.find(u'|', uField);
                    // The search doesn't stop at the line's end, so a bar found beyond it belongs
                    // to a later line, and the field ends at uEnd instead. In "A|B" with CR LF the
                    // bar at 1 ends "A"; the second field runs to the line feed at 4 and loses its
                    // CR.
                    if (uBar == std::u16string::npos || uBar > uEnd)
                        uBar = uEnd;
                    std::u16string & strField = Fields.emplace_back(strText, uField, uBar - uField);
                    if (strField.find(u'\r') != std::u16string::npos)
                        strField.erase(std::remove(strField.begin(), strField.end(), u'\r'), strField.end());
                    if (uBar == uEnd)
                        break;
                    uField = uBar + 1;
                }
                // Steps over the line feed. After a final one uStart equals the size and the loop
                // ends, so no empty line is added.
                uStart = uEnd + 1;
            }
            // One line more than the rows, for the column headings.
            if (Lines.size() != s_Rows + 1)
                std::abort();
            benchmark::DoNotOptimize(Lines.data());
        }
    }
    BENCHMARK(BM_Baseline_ReadSplitU16)->Unit(benchmark::kMillisecond);

    void BM_FXTable_ReadBinary_50000x8(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            CFXTable Table;
            if (!Table.ReadBinary(bCString(Data().Binary.c_str()), nullptr) || Table.GetKeyCount() != s_Rows)
                std::abort();
        }
    }
    BENCHMARK(BM_FXTable_ReadBinary_50000x8)->Unit(benchmark::kMillisecond);

    void BM_Baseline_RawReadBinary(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            std::string strBytes = ReadAll(Data().Binary);
            benchmark::DoNotOptimize(strBytes.data());
        }
    }
    BENCHMARK(BM_Baseline_RawReadBinary)->Unit(benchmark::kMillisecond);

    void BM_FXTable_FindRowIndex_50000(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        CFXTable Table;
        if (!Table.ReadCsv(bCString(Data().Csv.c_str()), nullptr))
            std::abort();
        // Converted before the loop, so that only the lookups are timed.
        std::vector<bCUnicodeString> Keys;
        for (const std::u16string & strKey : Data().Keys)
            Keys.emplace_back(strKey.c_str(), static_cast<TSI32>(strKey.size()));
        for (auto _ : a_State)
        {
            TSI64 i64Sum = 0;
            for (const bCUnicodeString & strKey : Keys)
                i64Sum += Table.FindRowIndex(strKey);
            // Each key must be found at the row where it was inserted, so the rows add up to 0 + 1
            // + ... + 49,999 = 1,249,975,000. The cast comes first because 50,000 * 49,999 doesn't
            // fit in 32 signed bits.
            if (i64Sum != static_cast<TSI64>(s_Rows) * (s_Rows - 1) / 2)
                std::abort();
        }
    }
    BENCHMARK(BM_FXTable_FindRowIndex_50000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_UnorderedMapFind_50000(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        std::unordered_map<std::u16string, int> Map;
        for (int i = 0; i < s_Rows; ++i)
            Map.emplace(Data().Keys[static_cast<std::size_t>(i)], i);
        for (auto _ : a_State)
        {
            TSI64 i64Sum = 0;
            // The result is used without a test against end(), as the map was filled from these
            // same keys.
            for (const std::u16string & strKey : Data().Keys)
                i64Sum += Map.find(strKey)->second;
            if (i64Sum != static_cast<TSI64>(s_Rows) * (s_Rows - 1) / 2)
                std::abort();
        }
    }
    BENCHMARK(BM_Baseline_UnorderedMapFind_50000)->Unit(benchmark::kMillisecond);

    void BM_FXTable_Sort_50000(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            // Sort works in place, so each iteration needs a freshly loaded, unsorted table, and
            // loading it must not count.
            a_State.PauseTiming();
            CFXTable Table;
            if (!Table.ReadBinary(bCString(Data().Binary.c_str()), nullptr))
                std::abort();
            a_State.ResumeTiming();
            Table.Sort();
            a_State.PauseTiming();
            // Emptied while the timer is paused, because the destructor runs only at the end of
            // the scope, after timing has resumed.
            Table.DeleteAll(); // not timed
            a_State.ResumeTiming();
        }
    }
    BENCHMARK(BM_FXTable_Sort_50000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_StdSortKeys_50000(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            // Sorts a copy, since the shared keys must stay in row order for the lookups. The
            // copying is timed.
            std::vector<std::u16string> Keys = Data().Keys;
            std::sort(Keys.begin(), Keys.end(),
                      [](const std::u16string & a_Left, const std::u16string & a_Right)
                      {
                          return std::lexicographical_compare(
                              a_Left.begin(), a_Left.end(), a_Right.begin(), a_Right.end(),
                              [](char16_t a_L, char16_t a_R)
                              {
                                  // Only A to Z are folded: 'K' (75) becomes 'k' (107). Digits
                                  // compare as characters, so "Key_10_2" comes before "Key_9_1".
                                  auto Fold = [](char16_t a_C)
                                  { return a_C >= u'A' && a_C <= u'Z' ? char16_t(a_C + 32) : a_C; };
                                  return Fold(a_L) < Fold(a_R);
                              });
                      });
            benchmark::DoNotOptimize(Keys.data());
        }
    }
    BENCHMARK(BM_Baseline_StdSortKeys_50000)->Unit(benchmark::kMillisecond);

    // Two copies of the table with 1% of their cells changed each.
    struct SCopies
    {
        SCopies()
        {
            if (!First.ReadBinary(bCString(Data().Binary.c_str()), nullptr) ||
                !Second.ReadBinary(bCString(Data().Binary.c_str()), nullptr))
                std::abort();
            for (int r = 0; r < s_Rows; r += 100)
            {
                // One cell in every hundredth row, 500 per copy at 50,000 rows. The remainder by 7
                // plus 1 stays within columns 1 to 7, so keys are never edited. For r = 100, First
                // changes column 3 of row 100 and Second column 6 of row 150. The 50 rows between
                // them keep the copies from ever editing the same row.
                First.SetValue(1 + r % (s_Columns - 1), r, bCUnicodeString(u"first edit"));
                Second.SetValue(1 + (r + 3) % (s_Columns - 1), r + 50, bCUnicodeString(u"second edit"));
            }
        }
        CFXTable First, Second;
    };

    void BM_FXTable_Merge_50000(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        // Static, so the two copies are loaded and edited once, outside the timed loop, even if
        // the function is called several times.
        static SCopies s_Copies;
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            // Read anew so that every merge starts from the unedited table.
            CFXTable Base;
            if (!Base.ReadBinary(bCString(Data().Binary.c_str()), nullptr))
                std::abort();
            a_State.ResumeTiming();
            // 0 is expected because no row is edited in both copies.
            if (Base.Merge(s_Copies.First, s_Copies.Second) != 0)
                std::abort();
            a_State.PauseTiming();
            Base.DeleteAll();
            a_State.ResumeTiming();
        }
    }
    BENCHMARK(BM_FXTable_Merge_50000)->Unit(benchmark::kMillisecond);

    // The least a merge must do: find every row of the copies by key and
    // compare every cell, on standard containers.
    void BM_Baseline_GridCompare_50000(benchmark::State & a_State)
    {
        Data(); // made before the timed loop
        using Grid = std::vector<std::vector<std::u16string>>;
        Grid Base(s_Rows, std::vector<std::u16string>(s_Columns, u"Text of a row in a language"));
        for (int r = 0; r < s_Rows; ++r)
            Base[static_cast<std::size_t>(r)][0] = Data().Keys[static_cast<std::size_t>(r)];
        // Copied after the keys are set and before the edits, so the grids differ only in the
        // edited cells.
        Grid First = Base, Second = Base;
        for (int r = 0; r < s_Rows; r += 100)
        {
            First[static_cast<std::size_t>(r)][1]       = u"first edit";
            Second[static_cast<std::size_t>(r + 50)][2] = u"second edit";
        }
        std::unordered_map<std::u16string, int> FirstIndex, SecondIndex;
        for (int r = 0; r < s_Rows; ++r)
        {
            FirstIndex.emplace(First[static_cast<std::size_t>(r)][0], r);
            SecondIndex.emplace(Second[static_cast<std::size_t>(r)][0], r);
        }
        for (auto _ : a_State)
        {
            int iChanges = 0;
            for (const Grid * pCopy : {&First, &Second})
            {
                const auto & Index = pCopy == &First ? FirstIndex : SecondIndex;
                for (int r = 0; r < s_Rows; ++r)
                {
                    const auto & Row   = Base[static_cast<std::size_t>(r)];
                    // Looked up by key, although the row number is the same here, because the
                    // lookup is part of the work to be timed.
                    const auto & Other = (*pCopy)[static_cast<std::size_t>(Index.find(Row[0])->second)];
                    for (int c = 0; c < s_Columns; ++c)
                        iChanges += Row[static_cast<std::size_t>(c)] != Other[static_cast<std::size_t>(c)];
                }
            }
            // 500 edited cells in each copy make 1000, or 100 in all at 5,000 rows. The key column
            // is compared too but adds nothing.
            if (iChanges != 2 * s_Rows / 100)
                std::abort();
        }
    }
    BENCHMARK(BM_Baseline_GridCompare_50000)->Unit(benchmark::kMillisecond);
} // namespace
