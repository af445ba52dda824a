// Ini lookups: 100,000 GetValue calls on a file of 2,000 keys (20 sections
// of 100), names in another letter case than stored, against std::map
// lookups of the same (lower-cased) names.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/io/physical/ts_configfile.h"

namespace
{
    // Lookups(), FileText() and the baseline's map all build their names from these two ranges, so
    // each generated lookup has an entry among the 20 * 100 = 2,000 keys.
    constexpr int ms_iSections = 20;
    constexpr int ms_iKeys     = 100;
    constexpr int ms_iLookups  = 100000;

    struct SLookup
    {
        bCString    m_strSection;
        bCString    m_strKey;
        // Lower-cased section, a NUL and the lower-cased key: the form the std::map baseline
        // stores, so a plain case-sensitive find hits.
        std::string m_strFolded;
    };

    std::vector<SLookup> const & Lookups()
    {
        // Built on the first call and kept, so both benchmarks look up one sequence and neither
        // builds names while it is timed.
        static std::vector<SLookup> const s_arrLookups = []
        {
            std::vector<SLookup> arrLookups;
            unsigned             uState = 99;
            for (int i = 0; i < ms_iLookups; ++i)
            {
                // Unsigned arithmetic wraps, and the fixed seed repeats the sequence in each run.
                // The first state is 23718298: shifted by 8 and taken modulo 20 it gives section
                // 9, shifted by 16 and taken modulo 100 it gives key 61.
                uState                       = uState * 214013u + 2531011u;
                int const         iSection   = static_cast<int>((uState >> 8) % ms_iSections);
                int const         iKey       = static_cast<int>((uState >> 16) % ms_iKeys);
                std::string const strSection = "SECTION" + std::to_string(iSection);
                std::string const strKey     = "SETTINGNAME" + std::to_string(iKey);
                arrLookups.push_back(
                    {bCString(strSection.c_str()), bCString(strKey.c_str()),
                     "section" + std::to_string(iSection) + '\0' + "settingname" + std::to_string(iKey)});
            }
            return arrLookups;
        }();
        return s_arrLookups;
    }

    std::string FileText()
    {
        std::string strText;
        for (int s = 0; s < ms_iSections; ++s)
        {
            strText += "[Section" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < ms_iKeys; ++k)
                strText += "SettingName" + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\r\n";
        }
        return strText;
    }
} // namespace

static void BM_ConfigFile_GetValue(benchmark::State & a_State)
{
    std::string const strText = FileText();
    bCMemoryStream    Stream;
    Stream.Write(strText.data(), static_cast<TSU32>(strText.size()));
    // Writing leaves the position at the end; reading has to start at byte 0.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCConfigFile File;
    File.ReadFile(Stream);
    std::vector<SLookup> const & arrLookups = Lookups();
    for (auto _ : a_State)
    {
        TSI64 i64Sum = 0;
        for (SLookup const & Lookup : arrLookups)
            i64Sum += File.GetValue(Lookup.m_strSection, Lookup.m_strKey).GetLength();
        benchmark::DoNotOptimize(i64Sum);
    }
    // Checked after the timing: the file object counts one section more than the 20 in the text,
    // so 21 means that the lookups left the list as it was.
    if (File.GetSectionArray().GetCount() != ms_iSections + 1)
        a_State.SkipWithError("a lookup added a section");
    a_State.SetItemsProcessed(a_State.iterations() * ms_iLookups);
}
BENCHMARK(BM_ConfigFile_GetValue)->Unit(benchmark::kMillisecond);

static void BM_Baseline_StdMapLookup(benchmark::State & a_State)
{
    std::map<std::string, std::string> mapValues;
    for (int s = 0; s < ms_iSections; ++s)
        for (int k = 0; k < ms_iKeys; ++k)
            mapValues["section" + std::to_string(s) + '\0' + "settingname" + std::to_string(k)] =
                std::to_string(s * 1000 + k);
    std::vector<SLookup> const & arrLookups = Lookups();
    for (auto _ : a_State)
    {
        TSI64 i64Sum = 0;
        // The result of find is used unchecked, which holds because the map has each name that
        // Lookups() can generate.
        for (SLookup const & Lookup : arrLookups)
            i64Sum += static_cast<TSI64>(mapValues.find(Lookup.m_strFolded)->second.size());
        benchmark::DoNotOptimize(i64Sum);
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iLookups);
}
BENCHMARK(BM_Baseline_StdMapLookup)->Unit(benchmark::kMillisecond);
