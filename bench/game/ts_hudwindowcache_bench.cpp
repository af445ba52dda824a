// The HUD's window caches look a document up by name.
//
// BM_HudWindowCache_FindByName: 300 frame documents (no live windows) in a
// HUD window cache, each name looked up once per iteration in a mixed
// case, as callers name dialogs; the name is lower-cased for each look-up.
//
// BM_Baseline_UnorderedMapFind: the same 300 names, already lower case,
// found in a std::unordered_map<std::string, T *>.

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/hud/ts_windowcache2.h"

namespace
{
    constexpr int s_iHudBenchDocuments = 300;

    std::vector<std::string> HudBenchNames()
    {
        std::vector<std::string> arrNames;
        for (int i = 0; i < s_iHudBenchDocuments; ++i)
        {
            char acName[32];
            std::snprintf(acName, sizeof(acName), "HUD_Window_%03d", i);
            arrNames.push_back(acName);
        }
        return arrNames;
    }
} // namespace

static void BM_HudWindowCache_FindByName(benchmark::State & a_State)
{
    std::vector<std::string> const arrNames = HudBenchNames();
    eCDocArchive                   Archive;
    for (std::string const & strName : arrNames)
    {
        auto * pFrame = new eCGuiFrame2;
        pFrame->SetFileTitleA(bCString(strName.c_str()));
        Archive.GetDocuments().Add(pFrame);
        pFrame->ReleaseReference();
    }
    gCWindowCache2<eCGuiFrame2> Cache;
    Cache.Load(Archive);
    std::vector<bCString> arrKeys;
    for (std::string const & strName : arrNames)
        arrKeys.push_back(bCString(strName.c_str()));
    for (auto _ : a_State)
        for (bCString const & strKey : arrKeys)
            benchmark::DoNotOptimize(Cache.FindByName(strKey));
    a_State.SetItemsProcessed(a_State.iterations() * s_iHudBenchDocuments);
}
BENCHMARK(BM_HudWindowCache_FindByName);

static void BM_Baseline_UnorderedMapFind(benchmark::State & a_State)
{
    std::vector<std::string> const                 arrNames = HudBenchNames();
    std::vector<eCGuiFrame2 *>                     arrFrames;
    std::unordered_map<std::string, eCGuiFrame2 *> mapFrames;
    std::vector<std::string>                       arrKeys;
    for (std::string const & strName : arrNames)
    {
        arrFrames.push_back(new eCGuiFrame2);
        std::string strKey = strName;
        for (char & c : strKey)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        mapFrames[strKey] = arrFrames.back();
        arrKeys.push_back(strKey);
    }
    for (auto _ : a_State)
        for (std::string const & strKey : arrKeys)
            benchmark::DoNotOptimize(mapFrames.find(strKey));
    a_State.SetItemsProcessed(a_State.iterations() * s_iHudBenchDocuments);
    for (eCGuiFrame2 * pFrame : arrFrames)
        pFrame->ReleaseReference();
}
BENCHMARK(BM_Baseline_UnorderedMapFind);
