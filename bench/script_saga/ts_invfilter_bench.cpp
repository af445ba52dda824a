// The inventory list's filter pass: the list asks its filter script once a
// stack whenever it is rebuilt.
//
// BM_ScriptSaga_InvFilterPass500: "InvFilter_Category_Weapon" called through
// the script proxy for each of 500 stacks (500 item templates of the eight
// categories in turn) of one owner: the base filter by name, the category,
// the select limit set to the amount, the remaining count.
// Baseline: the same answers and limits from a direct loop over the
// owner's inventory component.

#include <benchmark/benchmark.h>

#include <vector>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/script_saga/ts_benchscriptentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    // Number of templates and also of expected stacks: the filter is called with the indices 0 to
    // 499, so the inventory must end up with exactly this many.
    constexpr int s_iFilterStacks = 500;

    struct SFilterSetup
    {
        // The inventory is attached to the owner before it is filled. The filter script receives
        // only the owner and a stack index, so it has to reach the inventory through the owner.
        SFilterSetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
            if (!pAdmin)
                pAdmin = new gCScriptAdmin;
            pAdmin->RegisterScriptDLL(SagaDLL, *ScriptInit());
            pOwner     = g_BenchScriptEntity(arrEntities, bCString("Bench_Owner"), bCVector(0.0f));
            pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
            pOwner->AddPropertySet(pInventory);
            // The owner keeps the set alive after this release, which is why the raw pInventory
            // can still be used in the loop and by the benchmarks.
            pInventory->ReleaseReference();
            for (int i = 0; i < s_iFilterStacks; ++i)
            {
                // Each stack gets a template of its own, since items of one template could be
                // merged into a single stack. The root's reference is not released here, so the
                // templates stay for the process.
                eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
                pRoot->SetAsHelperParent();
                eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
                pTemplate->SetName(bCString::GetFormattedString("Bench_Item_%03d", i));
                pRoot->AttachChild(pTemplate);
                pTemplate->ReleaseReference();
                auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
                // The categories go round with the index. As 500 is 62 times 8 plus 4, the values
                // 0 to 3 get 63 stacks each and 4 to 7 get 62.
                pItem->SetCategory(static_cast<gEItemCategory>(i % 8));
                pTemplate->AddPropertySet(pItem);
                pItem->ReleaseReference();
                auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                pTemplate->AddPropertySet(pInteraction);
                pInteraction->ReleaseReference();
                // Amounts run from 1 to 5: stack 7, for instance, holds 3. None is empty, so a
                // weapon stack has something left to select.
                pInventory->CreateItems(pTemplate, static_cast<TSU32>(1 + i % 5), gEStackType_Normal);
            }
        }

        gSScriptDLL                    SagaDLL;
        std::vector<eCDynamicEntity *> arrEntities;
        eCDynamicEntity *              pOwner     = nullptr;
        gCInventory_PS *               pInventory = nullptr;
    };

    // One inventory serves both benchmarks, so the select limits set by one are still there for
    // the other. Both set the limit to the full amount again on each pass, so the order they run
    // in does not matter.
    SFilterSetup & FilterSetup()
    {
        static SFilterSetup * s_pSetup = new SFilterSetup;
        return *s_pSetup;
    }

    void BM_ScriptSaga_InvFilterPass500(benchmark::State & a_State)
    {
        SFilterSetup &            Setup = FilterSetup();
        eCScriptProxyScript const Filter(bCString("InvFilter_Category_Weapon"));
        // Merged stacks would leave indices past the end of the list, and the pass would no longer
        // be one over 500 stacks.
        if (Setup.pInventory->GetStackCount() != s_iFilterStacks)
            a_State.SkipWithError("the stacks were merged");
        std::intptr_t iShown = 0;
        // An untimed pass counts the stacks that the filter shows, with a negative answer meaning
        // hidden. If none were shown, the benchmark would time only the short path of refusals.
        for (int i = 0; i < s_iFilterStacks; ++i)
            iShown += Filter.CallScript(Setup.pOwner, nullptr, i) >= 0 ? 1 : 0;
        if (iShown == 0)
            a_State.SkipWithError("no weapon shown");
        for (auto _ : a_State)
        {
            std::intptr_t iRows = 0;
            // The sum only gives the answers a use, so that the calls are not dropped. It mixes
            // remaining counts with the -1 of hidden stacks and is no row count.
            for (int i = 0; i < s_iFilterStacks; ++i)
                iRows += Filter.CallScript(Setup.pOwner, nullptr, i);
            benchmark::DoNotOptimize(iRows);
        }
    }
    BENCHMARK(BM_ScriptSaga_InvFilterPass500);

    void BM_Baseline_InvFilterDirect500(benchmark::State & a_State)
    {
        SFilterSetup &   Setup     = FilterSetup();
        gCInventory_PS & Inventory = *Setup.pInventory;
        for (auto _ : a_State)
        {
            std::intptr_t iRows = 0;
            for (int i = 0; i < Inventory.GetStackCount(); ++i)
            {
                // A stack of another category adds -1, the hidden answer, and its select limit is
                // left alone.
                if (Inventory.GetStackCategory(i) != gEItemCategory_Weapon)
                {
                    iRows += -1;
                    continue;
                }
                // The limit is set before the remaining count is read, because that count depends
                // on it.
                Inventory.SetSelectLimit(i, Inventory.GetAmount(i), TSTrue);
                TSI32 const iRemain = Inventory.GetSelectRemain(i);
                // A remainder of 3 adds 3, while 0 or less adds -1, so an exhausted weapon stack
                // counts as hidden just like one of another category.
                iRows += iRemain > 0 ? iRemain : -1;
            }
            benchmark::DoNotOptimize(iRows);
        }
    }
    BENCHMARK(BM_Baseline_InvFilterDirect500);
} // namespace
