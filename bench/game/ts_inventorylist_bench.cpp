// The inventory list's refill and its change in place.
//
// BM_InventoryList_Refill500: one refill of a live inventory list bound to
// a character with 500 stacks (500 item templates of the eight categories
// in turn, some equipped, some on quick slots): the filter script asked
// for each stack (it leaves the written items out), the rows made (icon,
// amount text, overlay), sorted in the stacks' own order and set into the
// list.
// BM_Baseline_SortKeyTuplesFill500: the same stacks as precomputed key
// tuples; the filter's answer taken from a precomputed category, the
// passing keys sorted with std::sort and a vector of rows (icon, amount
// text, overlay, index) filled in that order.
// BM_InventoryList_StackChange: the change of one listed stack (its amount
// moved by one) heard by the same list, which rewrites the stack's row in
// place; its pair is the full refill above (the in-place path stays
// constant time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"
#include "panelkit/ts_guimodule.h"

namespace
{
    constexpr int s_iInvListStacks = 500;

    // The inventory the filter reads.
    gCInventory_PS * s_pInvListBenchInventory = nullptr;

    // The category filter: a stack's amount, or -1 (not listed) for the
    // written items.
    std::intptr_t InvList_BenchFilter(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iStack)
    {
        gCInventoryStack * pStack =
            s_pInvListBenchInventory ? s_pInvListBenchInventory->GetStack(static_cast<TSI32>(a_iStack)) : nullptr;
        gCItem_PS const * pItem = pStack ? pStack->GetItemComponent() : nullptr;
        if (!pItem || pItem->GetCategory().GetValue() == gEItemCategory_Written)
            return -1;
        pStack->SetSelectLimit(pStack->GetAmount());
        return pStack->GetAmount();
    }

    struct SInvListBench
    {
        SInvListBench()
        {
            g_BenchGameEnvironment();
            pModule = RKPanelkit_QueryModule();
            if (!pModule)
                std::abort();
            // The filter joins the script admin the game has (another
            // benchmark of the run may have made it), or one made for it;
            // scripts run while entities are processed, as in a game.
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance() ? gCScriptAdmin::GetInstance() : new gCScriptAdmin;
            gSScriptRegistryEntry Entry;
            Entry.m_strName     = "InvList_BenchFilter";
            Entry.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(&InvList_BenchFilter);
            Registry.m_arrScripts.Add(Entry);
            DLL.m_strFileName = "bench_inventorylist";
            if (!pAdmin->RegisterScriptDLL(DLL, Registry))
                std::abort();
            for (int i = 0; i < s_iInvListStacks; ++i)
            {
                eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
                pTemplate->SetName(bCString::GetFormattedString("It_InvList_%03d", i));
                auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
                pItem->SetCategory(static_cast<gEItemCategory>(i % 8));
                pItem->SetUseType(static_cast<gEItemUseType>(i % 27));
                pItem->SetSortValue(i % 5);
                pItem->AccessIconImage().SetName(bCString::GetFormattedString("It_InvList_Icon_%03d", i));
                pTemplate->AddPropertySet(pItem);
                pItem->ReleaseReference();
                // Written once, as the game's templates come from their
                // files: its content is then its own, and reading a
                // component asks no file for it.
                bCMemoryStream Written;
                pTemplate->OnWrite(Written);
                arrTemplates.push_back(pTemplate);
            }
            pOwner = new eCDynamicEntity;
            pOwner->Create();
            pOwner->SetName(bCString("InvList_Bench_Owner"));
            pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
            pOwner->AddPropertySet(pInventory);
            pInventory->ReleaseReference();
            for (int i = 0; i < s_iInvListStacks; ++i)
            {
                TSI32 const iIndex =
                    pInventory->CreateItems(arrTemplates[static_cast<std::size_t>(i)], 1 + i % 7, gEStackType_Normal);
                if (iIndex < 0)
                    std::abort();
                if (i % 11 == 0)
                    pInventory->GetStack(iIndex)->AccessEquipSlot() = gEEquipSlot_Armor;
                else if (i % 13 == 0)
                    pInventory->GetStack(iIndex)->SetQuickSlot(i % 10);
            }
            s_pInvListBenchInventory = pInventory;

            pList = new gCInventoryList;
            pList->PostInitializeProperties();
            if (!pList->Create("bench", bCPoint(0, 0), nullptr))
                std::abort();
            pList->AccessCategoryFilter() = eCScriptProxyScript(bCString("InvList_BenchFilter"));
            Bind();
            pList->OnPopulate();
            if (pList->GetItemCount() <= 0 || pList->GetItemCount() >= s_iInvListStacks)
                std::abort();
        }
        // The list binds to the player of the session while its page shows;
        // the owner is the player only for that moment, and a session made
        // for it goes again, so that later benchmarks find the game as it
        // was.
        void Bind()
        {
            gCSession * pMade    = gCSession::GetInstance() ? nullptr : new gCSession;
            gCSession * pSession = gCSession::GetInstance();
            if (!pSession)
                std::abort();
            eCEntityProxy const Previous(pSession->GetPlayer());
            pSession->SetPlayer(eCEntityProxy(pOwner));
            pList->OnGameMessage(gEHudMessage_PageShown, 0, 0);
            pSession->SetPlayer(Previous);
            delete pMade;
            if (pList->GetBoundInventory() != pInventory)
                std::abort();
        }
        IRKModulePanelkit *             pModule = nullptr;
        gSScriptRegistry                Registry{};
        gSScriptDLL                     DLL;
        std::vector<eCTemplateEntity *> arrTemplates;
        eCDynamicEntity *               pOwner     = nullptr;
        gCInventory_PS *                pInventory = nullptr;
        gCInventoryList *               pList      = nullptr;
    };

    SInvListBench & InvListBench()
    {
        static SInvListBench * s_pBench = new SInvListBench;
        return *s_pBench;
    }

    void BM_InventoryList_Refill500(benchmark::State & a_State)
    {
        SInvListBench & Bench = InvListBench();
        for (auto _ : a_State)
        {
            Bench.pList->OnPopulate();
            benchmark::DoNotOptimize(Bench.pList->GetItemCount());
        }
        // The written items (one in eight) are filtered out.
        if (Bench.pList->GetItemCount() != s_iInvListStacks - (s_iInvListStacks + 1) / 8)
            a_State.SkipWithError("the filter did not filter");
        a_State.SetItemsProcessed(a_State.iterations() * s_iInvListStacks);
    }
    BENCHMARK(BM_InventoryList_Refill500)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SortKeyTuplesFill500(benchmark::State & a_State)
    {
        SInvListBench &                                                             Bench = InvListBench();
        typedef std::tuple<int, int, int, int, std::u16string, std::u16string, int> CInvListKey;
        struct SInvListRow
        {
            std::string    m_strImage;
            std::u16string m_strAmount;
            int            m_iOverlay;
            int            m_iStackIndex;
        };
        std::vector<CInvListKey> arrKeys;
        std::vector<int>         arrCategories;
        std::vector<SInvListRow> arrSource;
        for (TSI32 i = 0; i < Bench.pInventory->GetStackCount(); ++i)
        {
            gCInventoryStack const * pStack = Bench.pInventory->GetStack(i);
            gCItem_PS const *        pItem  = pStack->GetItemComponent();
            std::string const        strName(pStack->GetTemplate().GetEntity()->GetName().GetText());
            arrKeys.emplace_back(pItem->GetCategory().GetValue(), pItem->GetSortValue(),
                                 -static_cast<int>(pItem->GetUseType().GetValue()), 0,
                                 std::u16string(strName.begin(), strName.end()), std::u16string(), i);
            arrCategories.push_back(pItem->GetCategory().GetValue());
            std::string const strAmount = std::to_string(pStack->GetAmount());
            arrSource.push_back(
                {pItem->GetIconImage().GetName().GetText(),
                 pStack->GetAmount() >= 2 ? std::u16string(strAmount.begin(), strAmount.end()) : std::u16string(),
                 i % 11 == 0 ? 1 : (i % 13 == 0 ? 2 : 0), i});
        }
        int (*volatile pfnFilter)(int) = [](int a_iCategory) { return a_iCategory == gEItemCategory_Written ? -1 : 1; };
        std::vector<CInvListKey> arrOrder;
        std::vector<SInvListRow> arrRows;
        for (auto _ : a_State)
        {
            arrOrder.clear();
            for (std::size_t i = 0; i < arrKeys.size(); ++i)
                if (pfnFilter(arrCategories[i]) != -1)
                    arrOrder.push_back(arrKeys[i]);
            std::sort(arrOrder.begin(), arrOrder.end());
            arrRows.clear();
            for (CInvListKey const & Key : arrOrder)
                arrRows.push_back(arrSource[static_cast<std::size_t>(std::get<6>(Key))]);
            benchmark::DoNotOptimize(arrRows.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iInvListStacks);
    }
    BENCHMARK(BM_Baseline_SortKeyTuplesFill500)->Unit(benchmark::kMicrosecond);

    void BM_InventoryList_StackChange(benchmark::State & a_State)
    {
        SInvListBench & Bench = InvListBench();
        Bench.pList->OnPopulate();
        // A listed stack (not a written item), its amount moved up and down
        // by one between the changes.
        TSI32 const        iIndex = 1;
        gCInventoryStack * pStack = Bench.pInventory->GetStack(iIndex);
        TSI32 const        iRow   = Bench.pList->GetRowOfStack(iIndex);
        if (!pStack || iRow < 0)
        {
            a_State.SkipWithError("the stack is not listed");
            return;
        }
        TSI32 const iAmount = pStack->GetAmount();
        TSI32       iStep   = 0;
        for (auto _ : a_State)
        {
            pStack->SetAmount(iAmount + (iStep++ & 1));
            Bench.pList->OnStackChange(iIndex, pStack);
            benchmark::DoNotOptimize(Bench.pList->GetRowOfStack(iIndex));
        }
        pStack->SetAmount(iAmount);
        if (Bench.pList->GetRowOfStack(iIndex) != iRow || !Bench.pList->IsPopulated())
            a_State.SkipWithError("the change was not made in place");
    }
    BENCHMARK(BM_InventoryList_StackChange)->Unit(benchmark::kMicrosecond);
} // namespace
