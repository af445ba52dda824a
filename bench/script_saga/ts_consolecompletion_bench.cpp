// The console's name completion over many templates.
//
// BM_Console_CompleteGive10k: TAB on "give It_04999" with 10,000 item
// templates (created in a shuffled order): the "CON_give" script asked for
// the completion of its first parameter, which finds the next item name in
// the templates' name index (kept for the frame). Baseline:
// std::map::upper_bound on the same names.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/core/ts_timer.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptadmin.h"

namespace
{
    // Times the step from one item name to the next in a large set, once through the console
    // script and once through a sorted map. Both benchmarks draw on a single setup, built by
    // whichever runs first and then kept, which creates the templates and fills the map with the
    // same names. The script call takes a console command by address and puts its answer back into
    // that command's argument.
    constexpr int s_iCompletionTemplates = 10000;

    // Padding to five digits makes text order equal number order, so It_05000 directly follows
    // It_04999. Unpadded, It_10 would sort before It_9.
    std::string CompletionName(int a_iIndex)
    {
        char acName[16];
        std::snprintf(acName, sizeof(acName), "It_%05d", a_iIndex);
        return acName;
    }

    struct SCompletionSetup
    {
        SCompletionSetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
            if (!pAdmin)
                pAdmin = new gCScriptAdmin;
            pAdmin->RegisterScriptDLL(SagaDLL, *ScriptInit());
            std::vector<int> arrOrder(s_iCompletionTemplates);
            for (int i = 0; i < s_iCompletionTemplates; ++i)
                arrOrder[i] = i;
            // The fixed seed repeats the same shuffle on each run of a build, so timings stay
            // comparable.
            std::shuffle(arrOrder.begin(), arrOrder.end(), std::mt19937(7));
            for (int const iIndex : arrOrder)
            {
                std::string const  strName = CompletionName(iIndex);
                eCTemplateEntity * pRoot   = eCTemplateEntity::CreateNewEntity();
                pRoot->SetAsHelperParent();
                eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
                pTemplate->SetName(bCString(strName.c_str()));
                pRoot->AttachChild(pTemplate);
                // Gives up the creating reference once the root holds the template; the item set
                // below is handed over the same way.
                pTemplate->ReleaseReference();
                auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
                pTemplate->AddPropertySet(pItem);
                pItem->ReleaseReference();
                mapNames.emplace(strName, iIndex);
            }
        }

        gSScriptDLL                SagaDLL;
        std::map<std::string, int> mapNames;
    };

    SCompletionSetup & CompletionSetup()
    {
        // Never deleted, so the registered library and the templates last until the process ends.
        static SCompletionSetup * s_pSetup = new SCompletionSetup;
        return *s_pSetup;
    }

    void BM_Console_CompleteGive10k(benchmark::State & a_State)
    {
        CompletionSetup();
        // A running game counts its frames; the name index is kept for the
        // frame.
        if (eCTimer::GetInstance().GetMasterFrameCounter() == 0)
            eCTimer::GetInstance().IncreaseMasterFrameCounter();
        eCScriptProxyScript const Script(bCString("CON_give"));
        eSConsoleCommand          Command;
        Command.m_iMode = eEConsoleCommandMode_Complete;
        Command.m_arrArguments.Add(bCUnicodeString(u"It_04999"));
        // One untimed call proves that the script is found and answers correctly. After
        // SkipWithError the loop below runs no iterations, so a broken completion reports no time.
        if (Script.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Command)) != 1 ||
            Command.m_arrArguments[0] != bCUnicodeString(u"It_05000"))
            a_State.SkipWithError("the completion did not find the next item");
        for (auto _ : a_State)
        {
            // The previous call replaced the argument with It_05000. Without this reset the passes
            // would walk on through the names instead of repeating one lookup.
            Command.m_arrArguments[0] = bCUnicodeString(u"It_04999");
            benchmark::DoNotOptimize(Script.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Command)));
        }
    }
    BENCHMARK(BM_Console_CompleteGive10k);

    void BM_Baseline_MapUpperBound10k(benchmark::State & a_State)
    {
        SCompletionSetup & Setup = CompletionSetup();
        std::string        strTyped("It_04999");
        for (auto _ : a_State)
        {
            // upper_bound finds the first name strictly greater than the typed one, so an exact
            // match moves on. Past the last name, It_09999, the search wraps to It_00000.
            auto It = Setup.mapNames.upper_bound(strTyped);
            if (It == Setup.mapNames.end())
                It = Setup.mapNames.begin();
            std::string strNext = It->first;
            benchmark::DoNotOptimize(strNext);
        }
    }
    BENCHMARK(BM_Baseline_MapUpperBound10k);
} // namespace
