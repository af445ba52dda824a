// The console's "list" over 2,000 registered "CON_" scripts: the console
// walks the script function map from name to name (each step asks the map
// for the next name with the prefix), against sorting the same 2,000 names
// once with a case-insensitive comparison.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/core/ts_scriptproxy.h"
#include "ts_benchapplication.h"

namespace
{
    constexpr int g_iConsoleCommands = 2000;

    // The names in a shuffled order, mixed case, under the prefix.
    std::vector<std::string> const & ConsoleBenchNames()
    {
        static std::vector<std::string> const s_arrNames = []
        {
            std::vector<std::string> arrNames;
            char                     acName[32];
            for (int i = 0; i < g_iConsoleCommands; ++i)
            {
                std::snprintf(acName, sizeof(acName), "CON_%c%04dcmd", (i % 2) ? 'A' + i % 26 : 'a' + i % 26, i);
                arrNames.push_back(acName);
            }
            std::shuffle(arrNames.begin(), arrNames.end(), std::mt19937(7));
            return arrNames;
        }();
        return s_arrNames;
    }

    // The names held in the script function map for as long as the binary runs.
    void HoldConsoleBenchScripts()
    {
        static std::vector<std::unique_ptr<eCScriptProxyScript>> const s_arrHeld = []
        {
            std::vector<std::unique_ptr<eCScriptProxyScript>> arrHeld;
            for (std::string const & strName : ConsoleBenchNames())
                arrHeld.push_back(std::make_unique<eCScriptProxyScript>(bCString(strName.c_str())));
            return arrHeld;
        }();
        (void)s_arrHeld;
    }

    void BM_Console_List2000(benchmark::State & a_State)
    {
        eCBenchApplication::Open();
        HoldConsoleBenchScripts();
        // Without a window the list is walked and not printed.
        eCConsoleEdit2 * pEdit = new eCConsoleEdit2;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(pEdit->DoBuiltInCommand(bCUnicodeString(u"list")));
        pEdit->ReleaseReference();
    }
    BENCHMARK(BM_Console_List2000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SortNoCase2000(benchmark::State & a_State)
    {
        std::vector<std::string> const & arrNames = ConsoleBenchNames();
        for (auto _ : a_State)
        {
            std::vector<std::string> arrSorted = arrNames;
            std::sort(arrSorted.begin(), arrSorted.end(),
                      [](std::string const & a_Left, std::string const & a_Right)
                      { return strcasecmp(a_Left.c_str(), a_Right.c_str()) < 0; });
            benchmark::DoNotOptimize(arrSorted.data());
        }
    }
    BENCHMARK(BM_Baseline_SortNoCase2000)->Unit(benchmark::kMillisecond);
} // namespace
