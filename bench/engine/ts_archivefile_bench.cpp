// The archive file's string table against the same strings in legacy
// (plain) mode: 200,000 strings, 20,000 of them distinct, written into a
// memory-backed archive file and read back. The strings are copies of the
// 20,000 (as names of classes and properties are), or each a text of its
// own (as strings read from elsewhere are).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/io/archivesystem/ts_archivefile.h"
#include "winframe/ts_memorystream.h"

namespace
{
    constexpr int ms_iStrings  = 200000;
    constexpr int ms_iDistinct = 20000;

    // Names as the data has them: a handful of prefixes and a number.
    std::vector<bCString> const & Strings(bool a_bShared)
    {
        // Built once, on the first call, and kept for all four benchmarks, so making the strings
        // stays out of the timed loops.
        static std::vector<bCString> const s_arrShared = []
        {
            char const * const    arrPrefixes[] = {"Mesh_", "Material_Stone_", "Entity_", "Sound_Ambient_", "Tpl_"};
            std::vector<bCString> arrDistinct;
            // 100003 is a prime above the count, so the numbers do not repeat and all 20,000 names
            // differ. The largest product, 19999 * 7919, still fits an int. For i = 13 the name is
            // Sound_Ambient_2944.
            for (int i = 0; i < ms_iDistinct; ++i)
                arrDistinct.push_back(bCString((arrPrefixes[i % 5] + std::to_string(i * 7919 % 100003)).c_str()));
            std::vector<bCString> arrAll;
            unsigned              uState = 12345;
            for (int i = 0; i < ms_iStrings; ++i)
            {
                // A linear congruential step with a fixed start; unsigned overflow wraps, so the
                // sequence is the same in every run. The shift drops the low bits, which repeat
                // after short periods. The first draw picks name 10162.
                uState = uState * 214013u + 2531011u;
                arrAll.push_back(arrDistinct[(uState >> 8) % ms_iDistinct]);
            }
            return arrAll;
        }();
        static std::vector<bCString> const s_arrOwn = []
        {
            std::vector<bCString> arrOwn;
            for (bCString const & strShared : s_arrShared)
                arrOwn.push_back(bCString(strShared.GetText(), strShared.GetLength()));
            return arrOwn;
        }();
        return a_bShared ? s_arrShared : s_arrOwn;
    }

    // The same a_bTable must be used for writing and reading, as it decides the form of the
    // stream. Each iteration starts with an empty stream, and its making and its reserve of
    // 4,194,304 bytes are timed too.
    void WriteAndRead(benchmark::State & a_State, TSBool a_bTable, bool a_bShared = true)
    {
        std::vector<bCString> const & arrStrings = Strings(a_bShared);
        for (auto _ : a_State)
        {
            CFXMemoryStream Stream;
            Stream.Reserve(4u << 20);
            {
                // The inner scope ends the writer before the reader opens the same stream.
                eCArchiveFile Writer;
                Writer.OpenFromStream(Stream, bEArchiveFileAccessMode_Write, a_bTable);
                for (bCString const & strValue : arrStrings)
                    Writer << strValue;
                // SkipWithError marks the run as failed but does not leave the current iteration;
                // the read below still runs once.
                if (!Writer.Close())
                    a_State.SkipWithError("the archive was not written");
            }
            eCArchiveFile Reader;
            Reader.OpenFromStream(Stream, bEArchiveFileAccessMode_Read, a_bTable);
            bCString strValue;
            TSI64    i64Length = 0;
            for (int i = 0; i < ms_iStrings; ++i)
            {
                // One string object takes all the values in turn. Summing the lengths makes use of
                // each value read.
                Reader >> strValue;
                i64Length += strValue.GetLength();
            }
            // Failure is looked at once, after all the reads, so that no check per string adds to
            // the time.
            if (Reader.IsFailed())
                a_State.SkipWithError("the archive did not read back");
            benchmark::DoNotOptimize(i64Length);
            // Set anew in each iteration, so the last size is reported; it shows the difference in
            // size between the two modes beside the times.
            a_State.counters["bytes"] = static_cast<double>(Stream.GetSize());
        }
        // A string counts as one item although it is both written and read.
        a_State.SetItemsProcessed(a_State.iterations() * ms_iStrings);
    }
} // namespace

static void BM_ArchiveFile_StringTableWriteRead(benchmark::State & a_State)
{
    WriteAndRead(a_State, TSTrue);
}
BENCHMARK(BM_ArchiveFile_StringTableWriteRead)->Unit(benchmark::kMillisecond);

static void BM_Baseline_ArchiveFile_LegacyWriteRead(benchmark::State & a_State)
{
    WriteAndRead(a_State, TSFalse);
}
BENCHMARK(BM_Baseline_ArchiveFile_LegacyWriteRead)->Unit(benchmark::kMillisecond);

static void BM_ArchiveFile_StringTableWriteRead_OwnTexts(benchmark::State & a_State)
{
    WriteAndRead(a_State, TSTrue, false);
}
BENCHMARK(BM_ArchiveFile_StringTableWriteRead_OwnTexts)->Unit(benchmark::kMillisecond);

static void BM_Baseline_ArchiveFile_LegacyWriteRead_OwnTexts(benchmark::State & a_State)
{
    WriteAndRead(a_State, TSFalse, false);
}
BENCHMARK(BM_Baseline_ArchiveFile_LegacyWriteRead_OwnTexts)->Unit(benchmark::kMillisecond);
