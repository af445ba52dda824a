// Option reads as the frame makes them: 1 M reads of the debug options'
// switches through their records, against four layers of about 300 keys
// each, and the same number of lookups of the same keys in one
// std::unordered_map<std::string, std::string> with the same text parse.
// A third benchmark reads right after a change of the store, which empties
// the read cache: the walk down the layers' trees.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"

namespace
{
    constexpr int ms_iReads = 1000000 / c_iSizeScale;

    // 300 keys per layer: 30 groups of 10 under /Engine, the debug switches
    // among them in every layer but the options. Filled at each benchmark's
    // start: another benchmark's application drops the layers when it shuts
    // down.
    void FillStore()
    {
        bool const bFilled = []
        {
            eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
            for (int iLayer = 0; iLayer < eECfgLayer_Count; ++iLayer)
            {
                eECfgLayer const enuLayer = static_cast<eECfgLayer>(iLayer);
                Admin.CreateConfig(enuLayer);
                for (int g = 0; g < 30; ++g)
                    for (int k = 0; k < 10; ++k)
                        Admin.SetValue(
                            enuLayer,
                            bCString(("/Engine/Group" + std::to_string(g) + "/Key" + std::to_string(k)).c_str()),
                            g * 10 + k);
                if (enuLayer != eECfgLayer_Options)
                {
                    Admin.SetValue(enuLayer, bCString("/Engine/Debug/IgnoreDrawCalls"), iLayer == 3);
                    Admin.SetValue(enuLayer, bCString("/Engine/Debug/DisplayEntities"), false);
                    Admin.SetValue(enuLayer, bCString("/Engine/Debug/TestMode"), false);
                    Admin.SetValue(enuLayer, bCString("/Engine/Debug/MemoryCorruptionMonitor"), false);
                }
            }
            eSDebugOptions::GetInstance();
            return true;
        }();
        benchmark::DoNotOptimize(bFilled);
    }

    bool ParseBool(std::string const & a_strText)
    {
        if (a_strText.size() != 4)
            return false;
        char const * pcTrue = "true";
        for (std::size_t i = 0; i < 4; ++i)
            if ((a_strText[i] | 0x20) != pcTrue[i])
                return false;
        return true;
    }
} // namespace

static void BM_ConfigAdmin_DebugOptionReads(benchmark::State & a_State)
{
    FillStore();
    eSDebugOptions const &    Options      = eSDebugOptions::GetInstance();
    eTCfgOption<bool> const * arrRecords[] = {&Options.m_IgnoreDrawCalls, &Options.m_DisplayEntities,
                                              &Options.m_TestMode, &Options.m_MemoryCorruptionMonitor};
    for (auto _ : a_State)
    {
        int iTrue = 0;
        for (int i = 0; i < ms_iReads; ++i)
            iTrue += arrRecords[i & 3]->Get() ? 1 : 0;
        benchmark::DoNotOptimize(iTrue);
        if (iTrue != ms_iReads / 4)
        {
            a_State.SkipWithError("the override layer's value was not read");
            break;
        }
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iReads);
}
BENCHMARK(BM_ConfigAdmin_DebugOptionReads)->Unit(benchmark::kMillisecond);

static void BM_Baseline_UnorderedMapBoolReads(benchmark::State & a_State)
{
    std::unordered_map<std::string, std::string> mapValues;
    for (int iLayer = 0; iLayer < eECfgLayer_Count; ++iLayer)
        for (int g = 0; g < 30; ++g)
            for (int k = 0; k < 10; ++k)
                mapValues[std::to_string(iLayer) + "/Engine/Group" + std::to_string(g) + "/Key" + std::to_string(k)] =
                    std::to_string(g * 10 + k);
    mapValues["/Engine/Debug/IgnoreDrawCalls"]         = "true";
    mapValues["/Engine/Debug/DisplayEntities"]         = "false";
    mapValues["/Engine/Debug/TestMode"]                = "false";
    mapValues["/Engine/Debug/MemoryCorruptionMonitor"] = "false";
    std::string const arrKeys[] = {"/Engine/Debug/IgnoreDrawCalls", "/Engine/Debug/DisplayEntities",
                                   "/Engine/Debug/TestMode", "/Engine/Debug/MemoryCorruptionMonitor"};
    for (auto _ : a_State)
    {
        int iTrue = 0;
        for (int i = 0; i < ms_iReads; ++i)
        {
            auto const itValue = mapValues.find(arrKeys[i & 3]);
            iTrue += itValue != mapValues.end() && ParseBool(itValue->second) ? 1 : 0;
        }
        benchmark::DoNotOptimize(iTrue);
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iReads);
}
BENCHMARK(BM_Baseline_UnorderedMapBoolReads)->Unit(benchmark::kMillisecond);

// Each read follows a write to another key, so it walks the layers.
static void BM_ConfigAdmin_ReadAfterChange(benchmark::State & a_State)
{
    FillStore();
    eCConfigAdmin &           Admin  = eCConfigAdmin::GetInstance();
    eTCfgOption<bool> const & Record = eSDebugOptions::GetInstance().m_MemoryCorruptionMonitor;
    bCString const            strOther("/Engine/Group29/Key9");
    int const                 iReads = ms_iReads / 10;
    for (auto _ : a_State)
    {
        int iTrue = 0;
        for (int i = 0; i < iReads; ++i)
        {
            Admin.SetValue(eECfgLayer_Options, strOther, i);
            iTrue += Record.Get() ? 1 : 0;
        }
        benchmark::DoNotOptimize(iTrue);
    }
    a_State.SetItemsProcessed(a_State.iterations() * iReads);
}
BENCHMARK(BM_ConfigAdmin_ReadAfterChange)->Unit(benchmark::kMillisecond);
