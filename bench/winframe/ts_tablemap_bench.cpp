// Prefixed lookups through a table map of 4 tables against nested standard
// hash maps over the same keys and texts, in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "winframe/ts_tablemap.h"

namespace
{
#ifdef NDEBUG
    // With 4 tables this makes 4 * 12,500 = 50,000 rows, the count in the benchmark names; a
    // checked build loads 4 * 1,250 = 5,000 rows under the same names.
    constexpr int s_RowsPerTable = 12500;
#else
    constexpr int s_RowsPerTable = 1250; // checked builds run the benchmarks only as a smoke test
#endif
    // The position in this array is also the number SData passes to GetTable, so "quest" goes with
    // table 2. s_Tables must not exceed the number of entries, or the filling loop reads past the
    // end.
    const char * const s_apcPrefixes[] = {"dlg", "ui", "quest", "item"};
    constexpr int      s_Tables        = 4;

    // Fills the table map and the standard maps from the same strings in one pass, so that both
    // sides look up equal keys in equal order.
    struct SData
    {
        SData()
        {
            for (int t = 0; t < s_Tables; ++t)
            {
                std::string strPrefix = s_apcPrefixes[t];
                if (!Map.RegisterPrefixPath(bCUnicodeString(strPrefix.c_str()),
                                            bCString(("#K4:/bench/" + strPrefix + ".csv").c_str()),
                                            bCString(("#K4:/bench/" + strPrefix + ".bin").c_str())))
                    std::abort();
                // Takes registration order as table order: the prefix registered in pass t has to
                // be table t, or its rows would land under another prefix.
                CFXTable * pTable = Map.GetTable(t);
                // SetValue below names a row but no column, so the column is added and selected
                // before the first row goes in.
                pTable->AddColumn(bCUnicodeString(u"English"));
                pTable->SelectColumn(1);
                // Widening char by char is right only for ASCII, which the prefixes, keys and
                // texts here are.
                auto & Rows = Baseline[std::u16string(strPrefix.begin(), strPrefix.end())];
                for (int r = 0; r < s_RowsPerTable; ++r)
                {
                    // The multiplication scatters the numbers so that keys do not come in rising
                    // order: r = 13 gives 102947 % 100003 = 2944, hence "Key_2944_13". The row
                    // number at the end keeps the keys distinct within a table, and the largest
                    // product, 12,499 * 7919, still fits an int.
                    std::string strKey   = "Key_" + std::to_string(r * 7919 % 100003) + "_" + std::to_string(r);
                    std::string strValue = "Text " + std::to_string(r) + " of " + strPrefix;
                    TSI32       iRow     = pTable->InsertKey(bCUnicodeString(strKey.c_str()));
                    pTable->SetValue(iRow, bCUnicodeString(strValue.c_str()));
                    std::string strFull = strPrefix + ":" + strKey;
                    Prefixed.emplace_back(strFull.c_str());
                    PrefixedU16.emplace_back(strFull.begin(), strFull.end());
                    if (t == s_Tables - 1)
                        LastTableKeys.emplace_back(strKey.c_str());
                    Rows.emplace(std::u16string(strKey.begin(), strKey.end()),
                                 std::u16string(strValue.begin(), strValue.end()));
                }
            }
        }
        CFXTableMap                                                                            Map;
        std::vector<bCUnicodeString>                                                           Prefixed;
        std::vector<bCUnicodeString>                                                           LastTableKeys;
        std::vector<std::u16string>                                                            PrefixedU16;
        std::unordered_map<std::u16string, std::unordered_map<std::u16string, std::u16string>> Baseline;
    };

    SData & Data()
    {
        // A static local is built once, on the first call, so the benchmarks share one set of rows
        // whichever of them runs first.
        static SData * s_pData = new SData; // kept to the end: the map's tables outlive every run
        return *s_pData;
    }

    void BM_FXTableMap_LookupPrefixed_50000(benchmark::State & a_State)
    {
        SData & D = Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            TSI64           i64Length = 0;
            bCUnicodeString strValue;
            for (const bCUnicodeString & strKey : D.Prefixed)
            {
                // A miss ends the program, so no time is reported for look-ups that failed.
                if (!D.Map.LookupValue(strKey, strValue))
                    std::abort();
                i64Length += strValue.GetLength();
            }
            // Handing over the sum makes the results count as used; otherwise the compiler might
            // drop work whose outcome nobody reads.
            benchmark::DoNotOptimize(i64Length);
        }
    }
    // One iteration is a whole pass over the keys: in an NDEBUG build 1 ms means 20 ns a look-up.
    BENCHMARK(BM_FXTableMap_LookupPrefixed_50000)->Unit(benchmark::kMillisecond);

    // Keys without prefix that only the last table holds: each one is tried
    // in every table.
    void BM_FXTableMap_LookupUnprefixedLastTable_12500(benchmark::State & a_State)
    {
        SData & D = Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            TSI64           i64Length = 0;
            bCUnicodeString strValue;
            for (const bCUnicodeString & strKey : D.LastTableKeys)
            {
                if (!D.Map.LookupValue(strKey, strValue))
                    std::abort();
                i64Length += strValue.GetLength();
            }
            benchmark::DoNotOptimize(i64Length);
        }
    }
    // A pass here covers one table's keys, a quarter of the prefixed pass, so compare the two by
    // time per look-up and not by time per iteration.
    BENCHMARK(BM_FXTableMap_LookupUnprefixedLastTable_12500)->Unit(benchmark::kMillisecond);

    // Split at ':', find the prefix's map, then the key, and copy the text
    // (case-sensitive: the map folds case, this does not).
    void BM_Baseline_NestedUnorderedMapLookup_50000(benchmark::State & a_State)
    {
        SData & D = Data(); // made before the timed loop
        for (auto _ : a_State)
        {
            TSI64          i64Length = 0;
            std::u16string strValue;
            for (const std::u16string & strKey : D.PrefixedU16)
            {
                // For "quest:Key_2944_13" the colon is at 5: the first 5 characters select the
                // inner map and the text from 6 on is the key. Both substr calls build new
                // strings, which is part of the measured time.
                std::size_t uColon = strKey.find(u':');
                auto        Table  = D.Baseline.find(strKey.substr(0, uColon));
                if (Table == D.Baseline.end())
                    std::abort();
                auto Row = Table->second.find(strKey.substr(uColon + 1));
                if (Row == Table->second.end())
                    std::abort();
                // A copy, not a reference, because the table map's look-up also delivers its text
                // into the caller's string.
                strValue = Row->second;
                i64Length += static_cast<TSI64>(strValue.size());
            }
            benchmark::DoNotOptimize(i64Length);
        }
    }
    BENCHMARK(BM_Baseline_NestedUnorderedMapLookup_50000)->Unit(benchmark::kMillisecond);
} // namespace
