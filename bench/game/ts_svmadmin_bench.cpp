// The voice-line table: reading k4.svm, finding a line by name and filling
// the "svm" localisation table.
//
// BM_SvmAdmin_Read3000: gCSvmAdmin's read of a table of 3,000 lines, 150
// groups of 20 lines and 60 voices of every group, in its archive form
// (header, strings as table indexes, trailer) from memory. Baseline: read()
// of the same file's bytes from disk into memory.
//
// BM_SvmAdmin_FindSvmIndex100000: 100,000 look-ups of the 3,000 line names
// in mixed case. Baseline: std::unordered_map<std::string, int> on the
// lower-cased names, each name lower-cased per look-up.
//
// BM_SvmAdmin_PopulateSvmTable: gCSvmAdmin::PopulateSvmTable for 60 voices
// each reaching the 3,000 lines (180,000 rows) in the two languages the
// localisation admin offers without tables of its own: per row the German
// stage direction, the two sample files and the three appendix cells.
// Baseline: the same keys and six values written directly with
// CFXTable::InsertKey and SetValue.

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/infos/ts_svmadmin.h"
#include "tests/support/ts_tempfolder.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_table.h"

namespace
{
    // Builds one large voice-line table and measures reading it from its archive form, searching
    // it by name and expanding it into localisation rows. The table, its archive bytes, the
    // queries and the localisation table are each made on first use by a function-local static and
    // then shared, so a benchmark can run alone or after others. Each benchmark fetches this
    // shared data before its timed loop, which keeps the building out of the result. The archive
    // bytes are written from the shared table, and both the archive read and the plain disk read
    // use them.
    constexpr int s_iSvmLines  = 3000 / c_iSizeScale;
    constexpr int s_iSvmGroups = 150 / c_iSizeScale;
    constexpr int s_iSvmVoices = 60 / c_iSizeScale;
    constexpr int s_iSvmFinds  = 100000 / c_iSizeScale;

    // The using declarations make Read and Write callable from the benchmarks.
    struct CBenchSvmTable : gCSvmAdmin
    {
        using gCSvmAdmin::Read;
        using gCSvmAdmin::Write;
    };

    // The table is allocated once and not deleted, so the returned reference stays valid until the
    // process ends.
    CBenchSvmTable & BenchSvmTable()
    {
        static CBenchSvmTable * s_pTable = []
        {
            auto * pTable = new CBenchSvmTable;
            for (int i = 0; i < s_iSvmLines; ++i)
            {
                // The loops below pass their counters as line and group indexes, which relies on a
                // fresh table numbering its entries from 0 in the order they are added.
                TSI32 const iSvm = pTable->AddSvm(bCString::GetFormattedString("Line_%04d", i));
                pTable->SetSvmStageDirection(iSvm, bCUnicodeString("(quietly)"));
            }
            for (int g = 0; g < s_iSvmGroups; ++g)
            {
                TSI32 const iGroup = pTable->AddGroup(bCString::GetFormattedString("Group_%03d", g));
                for (int i = g; i < s_iSvmLines; i += s_iSvmGroups)
                    pTable->GroupAddSvm(iGroup, i);
            }
            for (int v = 0; v < s_iSvmVoices; ++v)
            {
                TSI32 const iVoice = pTable->AddVoice(bCString::GetFormattedString("Voice_%02d", v));
                // Groups do not overlap, so a voice that has all of them reaches each line once.
                for (int g = 0; g < s_iSvmGroups; ++g)
                    pTable->VoiceAddGroup(iVoice, g);
            }
            return pTable;
        }();
        return *s_pTable;
    }

    std::string const & BenchSvmFile()
    {
        static std::string const s_strBytes = []
        {
            CFXMemoryStream Content;
            {
                // The inner scope ends the archive file before the bytes are taken, while Content
                // outlives it.
                eCArchiveFile File;
                if (File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
                {
                    BenchSvmTable().Write(File);
                    File.Close();
                }
            }
            // The length is passed explicitly because binary data may contain zero bytes, at which
            // a plain C string would end.
            return std::string(reinterpret_cast<char const *>(Content.GetData()), Content.GetSize());
        }();
        return s_strBytes;
    }

    void BM_SvmAdmin_Read3000(benchmark::State & a_State)
    {
        std::string const & strFile = BenchSvmFile();
        for (auto _ : a_State)
        {
            // Stream, archive and table are new in each pass, so a read starts at the first byte
            // and fills an empty table. Constructing and destroying them is part of the measured
            // time.
            CFXMemoryStream Content(strFile.data(), static_cast<TSU32>(strFile.size()));
            eCArchiveFile   File;
            CBenchSvmTable  Table;
            // The order matters: Read is tried once the open has succeeded, and the count is
            // compared after that, which also catches a read that reports success with the wrong
            // number of lines.
            if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read) || !Table.Read(File) ||
                Table.GetSvmCount() != s_iSvmLines)
                a_State.SkipWithError("the table did not read");
            benchmark::DoNotOptimize(Table.GetVoiceCount());
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(strFile.size()));
    }
    BENCHMARK(BM_SvmAdmin_Read3000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SvmFileReadIntoMemory(benchmark::State & a_State)
    {
        std::string const & strFile = BenchSvmFile();
        // mkstemp needs the six trailing X characters and replaces them in place, so it gets the
        // string's own writable buffer. acPath stays valid as long as strPath is not changed.
        std::string         strPath = g_TempRoot() + "/kalder_bench_svm_XXXXXX";
        char * const        acPath  = strPath.data();
        int const           iOut    = mkstemp(acPath);
        // A write that stores fewer bytes than asked counts as a failure too, as the later reads
        // expect the full size.
        if (iOut < 0 || write(iOut, strFile.data(), strFile.size()) != static_cast<ssize_t>(strFile.size()))
        {
            a_State.SkipWithError("no temporary file");
            return;
        }
        close(iOut);
        std::vector<char> arrBytes(strFile.size());
        for (auto _ : a_State)
        {
            // Opening and closing belong to each pass. The file was written just before, so its
            // bytes usually come from the system's page cache rather than from the disk.
            int const iIn = open(acPath, O_RDONLY);
            if (iIn < 0 || read(iIn, arrBytes.data(), arrBytes.size()) != static_cast<ssize_t>(arrBytes.size()))
                a_State.SkipWithError("the file did not read");
            close(iIn);
            benchmark::DoNotOptimize(arrBytes.data());
        }
        unlink(acPath);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(strFile.size()));
    }
    BENCHMARK(BM_Baseline_SvmFileReadIntoMemory)->Unit(benchmark::kMillisecond);

    // The line names in mixed case, in a scattered order.
    std::vector<bCString> const & BenchSvmQueries()
    {
        static std::vector<bCString> const s_arrQueries = []
        {
            std::vector<bCString> arrQueries;
            for (int i = 0; i < s_iSvmFinds; ++i)
            {
                // 7919 is prime and does not divide 3000, so the full-size sequence visits every
                // line before it repeats: 0, 1919, 838 and so on. The largest product, 99999 *
                // 7919, is about 792 million and fits an int.
                int const iLine = (i * 7919) % s_iSvmLines;
                // Odd queries are upper case and even ones lower case, so none has the stored
                // spelling: query 1 is "LINE_1919" while the table holds "Line_1919". A
                // case-sensitive search would miss them all.
                arrQueries.push_back(bCString::GetFormattedString(i % 2 ? "LINE_%04d" : "line_%04d", iLine));
            }
            return arrQueries;
        }();
        return s_arrQueries;
    }

    void BM_SvmAdmin_FindSvmIndex100000(benchmark::State & a_State)
    {
        CBenchSvmTable const &        Table    = BenchSvmTable();
        std::vector<bCString> const & arrNames = BenchSvmQueries();
        for (auto _ : a_State)
        {
            TSI32 iSum = 0;
            // Adding up the indexes makes every result count. Even 100,000 times the highest
            // index, 2999, stays below 300 million and fits 32 bits.
            for (bCString const & strName : arrNames)
                iSum += Table.FindSvmIndex(strName);
            benchmark::DoNotOptimize(iSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iSvmFinds);
    }
    BENCHMARK(BM_SvmAdmin_FindSvmIndex100000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_UnorderedMapLowerCase(benchmark::State & a_State)
    {
        std::unordered_map<std::string, int> mapNames;
        // The keys are stored in lower case, so a look-up has to lower only the query.
        for (int i = 0; i < s_iSvmLines; ++i)
            mapNames.emplace(bCString::GetFormattedString("line_%04d", i).GetText(), i);
        std::vector<bCString> const & arrNames = BenchSvmQueries();
        for (auto _ : a_State)
        {
            int iSum = 0;
            for (bCString const & strName : arrNames)
            {
                std::string strLower(strName.GetText());
                for (char & c : strLower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                auto const itFound = mapNames.find(strLower);
                // A missing name adds -1 and the end iterator is not dereferenced.
                iSum += itFound == mapNames.end() ? -1 : itFound->second;
            }
            benchmark::DoNotOptimize(iSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iSvmFinds);
    }
    BENCHMARK(BM_Baseline_UnorderedMapLowerCase)->Unit(benchmark::kMillisecond);

    // Registers the "svm" prefix once and returns its table, or null if none is found. That result
    // is kept for the rest of the process, so a failure is not retried and both callers check for
    // null.
    CFXTable * BenchSvmLocTable()
    {
        static CFXTable * s_pTable = []() -> CFXTable *
        {
            // The return value is unused; the call is there to have the localisation admin in
            // place before the prefix is registered.
            eCLocAdmin2::GetInstance();
            CFXLocTable * pTables = &CFXLocTable::GetInstance();
            pTables->RegisterPrefixPath(bCString("svm").GetUnicodeText(), bCString("#K4:/data/loc/bench_svm.csv"),
                                        bCString("#K4:/data/loc/bench_svm.bin"));
            CFXTable * pTable = pTables->FindTableByPrefix(bCString("svm").GetUnicodeText());
            if (pTable)
                pTable->AddColumn(bCString("ID").GetUnicodeText());
            return pTable;
        }();
        return s_pTable;
    }

    void BM_SvmAdmin_PopulateSvmTable(benchmark::State & a_State)
    {
        CFXTable * pTable = BenchSvmLocTable();
        // The null check comes first. The row content described for this benchmark assumes exactly
        // two languages, so another count skips the run.
        if (!pTable || eCLocAdmin2::GetInstance().GetLanguageCount() != 2)
        {
            a_State.SkipWithError("no svm table with two languages");
            return;
        }
        CBenchSvmTable const & Table = BenchSvmTable();
        // The loop itself clears nothing between passes, and the same localisation table also
        // serves the baseline.
        for (auto _ : a_State)
        {
            if (!Table.PopulateSvmTable())
                a_State.SkipWithError("the table was not filled");
            benchmark::DoNotOptimize(pTable->GetKeyCount());
        }
        // One item is one voice and line pair: 60 * 3000 = 180,000 per pass at full size.
        a_State.SetItemsProcessed(a_State.iterations() * s_iSvmVoices * s_iSvmLines);
    }
    BENCHMARK(BM_SvmAdmin_PopulateSvmTable)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SvmTableInsertKeySetValue(benchmark::State & a_State)
    {
        CFXTable * pTable = BenchSvmLocTable();
        if (!pTable)
        {
            a_State.SkipWithError("no svm table");
            return;
        }
        bTObjArray<gCSvmAdmin::SCombination> arrCombinations;
        // Generated before the loop, so the baseline's time covers inserting keys and setting
        // values but not building the keys.
        BenchSvmTable().GenerateCombinations(arrCombinations);
        char const * const arrColumns[6] = {"German_StageDir", "German_WaveFile", "English_WaveFile",
                                            "Voice",           "Group",           "Svm"};
        TSI32              arrColumn[6];
        // Resolves the column indexes once, so the loop does not look up columns by name.
        for (int i = 0; i < 6; ++i)
            arrColumn[i] = pTable->AddColumn(bCString(arrColumns[i]).GetUnicodeText());
        // The same text goes into all six cells, so no string has to be composed while the clock
        // runs.
        bCUnicodeString const strValue = bCString("SVM_Voice_00_Line_0000_German.wav").GetUnicodeText();
        for (auto _ : a_State)
        {
            int iWritten = 0;
            for (TSI32 i = 0; i < arrCombinations.GetCount(); ++i)
            {
                // The row index is used at once for the cells of its own key, before the next
                // insertion.
                TSI32 const iRow = pTable->InsertKey(arrCombinations[i].m_strWideKey);
                for (TSI32 iColumn : arrColumn)
                    iWritten += pTable->SetValue(iColumn, iRow, strValue) ? 1 : 0;
            }
            benchmark::DoNotOptimize(iWritten);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iSvmVoices * s_iSvmLines);
    }
    BENCHMARK(BM_Baseline_SvmTableInsertKeySetValue)->Unit(benchmark::kMillisecond);
} // namespace
