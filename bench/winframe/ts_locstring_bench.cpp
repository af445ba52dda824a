// Localised-string reads: 1 M CFXLocString::GetText calls on cached handles
// and right after re-imports (each call then looks its key up), against a
// direct read of the same texts through pointers, in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bench/winframe/ts_benchfiles.h"
#include "winframe/ts_locstring.h"

namespace
{
#ifdef NDEBUG
    constexpr int s_Keys   = 10000;
    constexpr int s_Passes = 100; // s_Keys * s_Passes = 1 M reads per iteration
#else
    constexpr int s_Keys   = 1000; // checked builds run the benchmarks only as a smoke test
    constexpr int s_Passes = 10;
#endif

    // One table "ui" of s_Keys rows in English and German, registered in the
    // localisation table and imported with English selected, and one handle
    // per key.
    struct SData
    {
        SData()
        {
            Root               = bench_files::MakeFolder("winframe_locbench");
            std::string strCsv = "Key|English|German\r\n";
            for (int i = 0; i < s_Keys; ++i)
            {
                std::string strIndex = std::to_string(i);
                strCsv += "Key_" + strIndex + "|The English text of line " + strIndex +
                          "|Der deutsche Text der Zeile " + strIndex + "\r\n";
            }
            bench_files::Write(Root + "/ui.csv", strCsv);
            CFXLocTable & Table = CFXLocTable::GetInstance();
            if (!Table.RegisterPrefixPath(bCUnicodeString(u"ui"), bCString((Root + "/ui.csv").c_str()),
                                          bCString((Root + "/ui.bin").c_str())))
                std::abort();
            Reimport();
            for (int i = 0; i < s_Keys; ++i)
            {
                Handles.emplace_back(bCString(("ui:Key_" + std::to_string(i)).c_str()));
                Texts.push_back(Handles.back().GetText());
                if (Texts.back().GetLength() < 20) // a missing key would measure the marker
                    std::abort();
            }
            for (const bCUnicodeString & strText : Texts)
                Pointers.push_back(&strText);
        }
        ~SData()
        {
            Handles.clear();
            CFXLocTable::GetInstance().DeleteAll();
            bench_files::RemoveFolder(Root);
        }

        static void Reimport()
        {
            CFXLocTable & Table = CFXLocTable::GetInstance();
            if (!Table.Import(nullptr) || !Table.SelectColumns(bCUnicodeString(u"English")))
                std::abort();
        }

        std::string                          Root;
        std::vector<CFXLocString>            Handles;
        std::vector<bCUnicodeString>         Texts;
        std::vector<const bCUnicodeString *> Pointers;
    };

    SData & Data()
    {
        static SData s_Data;
        return s_Data;
    }

    void BM_FXLocString_GetText_Cached_1M(benchmark::State & a_State)
    {
        SData & D = Data();
        for (CFXLocString & Handle : D.Handles)
            Handle.GetText();
        for (auto _ : a_State)
        {
            TSI64 iUnits = 0;
            for (int p = 0; p < s_Passes; ++p)
                for (const CFXLocString & Handle : D.Handles)
                {
                    bCUnicodeString strText = Handle.GetText();
                    iUnits += strText.GetLength();
                }
            benchmark::DoNotOptimize(iUnits);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_Keys * s_Passes);
    }
    BENCHMARK(BM_FXLocString_GetText_Cached_1M)->Unit(benchmark::kMillisecond);

    // Before each pass the table is imported again (not timed), so every
    // handle finds its cell flagged and looks its key up on its read.
    void BM_FXLocString_GetText_AfterReimport_1M(benchmark::State & a_State)
    {
        SData & D = Data();
        for (auto _ : a_State)
        {
            TSI64 iUnits = 0;
            for (int p = 0; p < s_Passes; ++p)
            {
                a_State.PauseTiming();
                SData::Reimport();
                a_State.ResumeTiming();
                for (const CFXLocString & Handle : D.Handles)
                {
                    bCUnicodeString strText = Handle.GetText();
                    iUnits += strText.GetLength();
                }
            }
            benchmark::DoNotOptimize(iUnits);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_Keys * s_Passes);
    }
    BENCHMARK(BM_FXLocString_GetText_AfterReimport_1M)->Unit(benchmark::kMillisecond);

    // The same texts copied out through a pointer each (the copy shares the
    // buffer, as the handle's text does).
    void BM_Baseline_PointerRead_1M(benchmark::State & a_State)
    {
        SData & D = Data();
        for (auto _ : a_State)
        {
            TSI64 iUnits = 0;
            for (int p = 0; p < s_Passes; ++p)
                for (const bCUnicodeString * pText : D.Pointers)
                {
                    benchmark::DoNotOptimize(pText);
                    bCUnicodeString strText = *pText;
                    iUnits += strText.GetLength();
                }
            benchmark::DoNotOptimize(iUnits);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_Keys * s_Passes);
    }
    BENCHMARK(BM_Baseline_PointerRead_1M)->Unit(benchmark::kMillisecond);
} // namespace
