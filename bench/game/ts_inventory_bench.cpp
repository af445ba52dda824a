// The inventory's hot paths: adding items by template, reading its own
// stream part and sorting stacks for the screens.
//
// BM_Inventory_CreateItems10000: 10,000 CreateItems of random templates
// into an inventory of 500 stacks (one per template, every call merges after
// a scan by template and type). Baseline: std::find_if over a std::vector of
// (template pointer, type) pairs with the same hits.
//
// BM_Inventory_Read200: OnRead of an own part with 200 stacks and 3 default
// entries, from memory. Baseline: memcpy of the same bytes and a raw decode
// of the counts and the object frames.
//
// BM_Inventory_MergeStacks10000: MergeStacks over 10,000 stacks of the 500
// templates (20 stacks each, in shuffled order, some of each template near
// the cap so that groups overflow into a second stack). Baseline: one pass
// over the same stacks reading each one's merge key and amount.
//
// BM_InventoryStack_Sort500: std::sort of 500 stacks with
// gCInventoryStack::Compare (category, sort value, use type, damage, then
// the localised names). Baseline: std::sort over precomputed key tuples.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"

namespace
{
    // The templates and read stacks are not scaled, only the calls and merge stacks are.
    // s_iReadStacks must not exceed s_iTemplates, as it indexes the templates directly, and the
    // default slots need the templates from 300 up.
    constexpr int s_iTemplates      = 500;
    constexpr int s_iInventoryCalls = 10000 / c_iSizeScale;
    constexpr int s_iReadStacks     = 200;
    constexpr int s_iMergeStacks    = 10000 / c_iSizeScale;

    // Item templates of every category and use type, made once.
    std::vector<eCTemplateEntity *> const & BenchItems()
    {
        // The benchmarks share these templates, and the inventories refer to them, so they are
        // made once and not released here.
        static std::vector<eCTemplateEntity *> const s_arrItems = []
        {
            g_BenchGameEnvironment();
            std::vector<eCTemplateEntity *> arrItems;
            for (int i = 0; i < s_iTemplates; ++i)
            {
                eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
                pTemplate->SetName(bCString::GetFormattedString("It_Bench_%03d", i));
                auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
                // The periods 8, 27 and 5 have no common factor, so the three values repeat
                // together only after 8 * 27 * 5 = 1080 templates. With 500, no two share all
                // three: templates 0 and 216 agree in category 0 and use type 0, but have sort
                // values 0 and 1.
                pItem->SetCategory(static_cast<gEItemCategory>(i % 8));
                pItem->SetUseType(static_cast<gEItemUseType>(i % 27));
                pItem->SetSortValue(i % 5);
                pTemplate->AddPropertySet(pItem);
                // The local reference is given up once the template has the property set; the
                // template then holds the component.
                pItem->ReleaseReference();
                arrItems.push_back(pTemplate);
            }
            return arrItems;
        }();
        return s_arrItems;
    }

    std::vector<int> const & BenchDraws()
    {
        static std::vector<int> const s_arrDraws = []
        {
            std::mt19937                    Random(17);
            // Both bounds are included, so a draw is a valid index from 0 to 499. The draws are
            // stored so that the benchmark and its baseline look for the same templates in the
            // same order.
            std::uniform_int_distribution<> Pick(0, s_iTemplates - 1);
            std::vector<int>                arrDraws;
            for (int i = 0; i < s_iInventoryCalls; ++i)
                arrDraws.push_back(Pick(Random));
            return arrDraws;
        }();
        return s_arrDraws;
    }

    void BM_Inventory_CreateItems10000(benchmark::State & a_State)
    {
        std::vector<eCTemplateEntity *> const & arrItems = BenchItems();
        std::vector<int> const &                arrDraws = BenchDraws();
        for (auto _ : a_State)
        {
            // Making and filling the inventory is not timed. One item per template gives each its
            // stack, so the timed calls find a stack to merge into and the number of stacks stays
            // at 500.
            a_State.PauseTiming();
            auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
            for (eCTemplateEntity * pTemplate : arrItems)
                pInventory->CreateItems(pTemplate, 1, gEStackType_Normal);
            a_State.ResumeTiming();
            for (int iDraw : arrDraws)
                benchmark::DoNotOptimize(pInventory->CreateItems(arrItems[iDraw], 1, gEStackType_Normal));
            // The inventory is released with the clock stopped. A new one per iteration keeps the
            // amounts from growing from one iteration to the next.
            a_State.PauseTiming();
            pInventory->ReleaseReference();
            a_State.ResumeTiming();
        }
    }
    BENCHMARK(BM_Inventory_CreateItems10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_FindIfTemplatePairs(benchmark::State & a_State)
    {
        std::vector<eCTemplateEntity *> const & arrItems = BenchItems();
        std::vector<int> const &                arrDraws = BenchDraws();
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            std::vector<std::pair<eCTemplateEntity const *, int>> arrStacks;
            std::vector<int>                                      arrAmounts;
            for (eCTemplateEntity * pTemplate : arrItems)
            {
                // The 0 stands in for the stack type, and the search compares it too, so each step
                // tests two values as a scan by template and type does.
                arrStacks.emplace_back(pTemplate, 0);
                arrAmounts.push_back(1);
            }
            a_State.ResumeTiming();
            for (int iDraw : arrDraws)
            {
                eCTemplateEntity const * pWanted = arrItems[iDraw];
                // Each template has a pair, so the search does not reach the end and the index
                // below is valid. Pairs are in template order: a draw of 120 is found after 121
                // comparisons, and an even spread of draws averages about 250.
                auto const               itFound = std::find_if(arrStacks.begin(), arrStacks.end(),
                                                                [&](auto const & a) { return a.first == pWanted && a.second == 0; });
                ++arrAmounts[itFound - arrStacks.begin()];
                benchmark::DoNotOptimize(arrAmounts.data());
            }
        }
    }
    BENCHMARK(BM_Baseline_FindIfTemplatePairs)->Unit(benchmark::kMillisecond);

    std::string const & BenchOwnPart()
    {
        static std::string const s_strBytes = []
        {
            std::vector<eCTemplateEntity *> const & arrItems = BenchItems();
            auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
            // Each stack has a different template, so none merge and 200 stacks result, with
            // amounts from 1 to 200.
            for (int i = 0; i < s_iReadStacks; ++i)
                pInventory->CreateItems(arrItems[i], 1 + i, gEStackType_Normal);
            // The index is 300 plus the slot's value and must stay below s_iTemplates. Starting at
            // 300 keeps these templates apart from the first 200 used by the stacks.
            for (gESlot enuSlot : {gESlot_Head, gESlot_Body, gESlot_Helmet})
                pInventory->GetDefaultSlot(enuSlot).AccessTemplate().SetEntity(arrItems[300 + enuSlot]);
            bCMemoryStream Stream;
            // OnWrite is called directly, without the property object accessor, so the bytes are
            // what OnRead expects and carry no outer frame.
            pInventory->OnWrite(Stream);
            pInventory->ReleaseReference();
            // The stream is at its end after writing and must go back to the start before its
            // bytes are taken. They are copied into the string, since the stream ends with the
            // lambda.
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            TSU8 const * pBytes = Stream.GetBuffer(static_cast<TSU32>(Stream.GetSize()));
            return std::string(reinterpret_cast<char const *>(pBytes), static_cast<size_t>(Stream.GetSize()));
        }();
        return s_strBytes;
    }

    void BM_Inventory_Read200(benchmark::State & a_State)
    {
        std::string const & strBytes   = BenchOwnPart();
        // One inventory takes all the reads, so from the second iteration on OnRead works on an
        // object that still holds the result of the read before.
        auto *              pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        for (auto _ : a_State)
        {
            // The stream is made and filled inside the timed loop, so one copy of the bytes is
            // part of the measured time, as the memcpy is in the baseline.
            bCMemoryStream Stream;
            Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            benchmark::DoNotOptimize(pInventory->OnRead(Stream));
        }
        pInventory->ReleaseReference();
    }
    BENCHMARK(BM_Inventory_Read200)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_InventoryBytesDecode(benchmark::State & a_State)
    {
        std::string const & strBytes = BenchOwnPart();
        std::vector<char>   arrCopy(strBytes.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrCopy.data(), strBytes.data(), strBytes.size());
            // The counts and each object's size frame (u16 version, u32 size).
            char const * p        = arrCopy.data() + 2 + 2 + 1;
            TSU32        u32Count = 0;
            std::memcpy(&u32Count, p, 4);
            p += 4;
            TSU64 u64Sum = 0;
            for (TSU32 i = 0; i < u32Count; ++i)
            {
                TSU32 u32Size = 0;
                std::memcpy(&u32Size, p + 2, 4);
                // The stored size does not include the 6 bytes of the frame itself: with a size of
                // 100 the next object starts 106 bytes further on. The size is read at p + 2,
                // behind the version. Each step depends on the size before it, so the frames can
                // only be walked in order.
                p += 6 + u32Size;
                u64Sum += u32Size;
            }
            benchmark::DoNotOptimize(u64Sum);
        }
    }
    BENCHMARK(BM_Baseline_InventoryBytesDecode)->Unit(benchmark::kMicrosecond);

    // The stacks the merge starts from, made once.
    std::vector<gCInventoryStack> const & BenchMergeStacks()
    {
        static std::vector<gCInventoryStack> const s_arrStacks = []
        {
            std::vector<eCTemplateEntity *> const & arrItems = BenchItems();
            std::mt19937                            Random(23);
            std::vector<gCInventoryStack>           arrStacks;
            for (int i = 0; i < s_iMergeStacks; ++i)
            {
                gCInventoryStack Stack;
                // The stack is a local value here, not made by CreateObject, so its properties are
                // initialised by hand before the template and amount are set.
                Stack.PostInitializeProperties();
                // Going round the templates gives each the same number of stacks at full size,
                // 10,000 / 500 = 20.
                Stack.AccessTemplate().SetEntity(arrItems[static_cast<std::size_t>(i % s_iTemplates)]);
                // As 50 divides 500, the ordinary stacks of one template have equal amounts, while
                // the large ones fall on 2 or 3 of its 20 stacks at full size. Template 0 gets
                // 1,000,000 at i = 0, 3500 and 7000 and an amount of 1 in the other 17.
                Stack.SetAmount(i % 7 == 0 ? 1000000 : 1 + i % 50);
                arrStacks.push_back(Stack);
            }
            // Shuffled so that stacks of one template do not come at regular distances, which
            // would make the access pattern too even. The generator's fixed seed keeps the order
            // the same between runs.
            std::shuffle(arrStacks.begin(), arrStacks.end(), Random);
            return arrStacks;
        }();
        return s_arrStacks;
    }

    void BM_Inventory_MergeStacks10000(benchmark::State & a_State)
    {
        std::vector<gCInventoryStack> const & arrStacks = BenchMergeStacks();
        for (auto _ : a_State)
        {
            // Merging changes the inventory, so each iteration needs a fresh one, filled while the
            // clock is stopped. AddEditorStack is used because CreateItems would merge the stacks
            // before the measured call.
            a_State.PauseTiming();
            auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
            for (gCInventoryStack const & Stack : arrStacks)
                pInventory->AddEditorStack(Stack);
            a_State.ResumeTiming();
            pInventory->MergeStacks();
            // Taking the count afterwards makes the result of the merge used inside the timed
            // part.
            benchmark::DoNotOptimize(pInventory->GetStackCount());
            a_State.PauseTiming();
            pInventory->ReleaseReference();
            a_State.ResumeTiming();
        }
    }
    BENCHMARK(BM_Inventory_MergeStacks10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MergeKeyPass10000(benchmark::State & a_State)
    {
        std::vector<gCInventoryStack> const & arrStacks = BenchMergeStacks();
        // The pass only reads, so one inventory filled before the loop serves all iterations.
        auto * pInventory                               = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        for (gCInventoryStack const & Stack : arrStacks)
            pInventory->AddEditorStack(Stack);
        for (auto _ : a_State)
        {
            std::uintptr_t uSum = 0;
            for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
            {
                gCInventoryStack const * pStack = pInventory->GetStack(i);
                // The sum has no meaning of its own; it forces a read of each field, so that the
                // pass costs what a merge must at least spend on looking at the stacks.
                uSum += reinterpret_cast<std::uintptr_t>(pStack->GetTemplate().GetEntry()) +
                        static_cast<std::uintptr_t>(pStack->GetQuickSlot() + pStack->GetType().GetValue() +
                                                    pStack->GetAmount() + (pStack->IsLinked() ? 1 : 0));
            }
            benchmark::DoNotOptimize(uSum);
        }
        pInventory->ReleaseReference();
    }
    BENCHMARK(BM_Baseline_MergeKeyPass10000)->Unit(benchmark::kMillisecond);

    gCInventory_PS * BenchSortInventory()
    {
        // Both sort benchmarks use this inventory and change only their own vectors, so the stack
        // pointers taken from it stay valid. It is not released.
        static gCInventory_PS * s_pInventory = []
        {
            std::vector<eCTemplateEntity *> const & arrItems = BenchItems();
            auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
            for (eCTemplateEntity * pTemplate : arrItems)
                pInventory->CreateItems(pTemplate, 1, gEStackType_Normal);
            return pInventory;
        }();
        return s_pInventory;
    }

    void BM_InventoryStack_Sort500(benchmark::State & a_State)
    {
        gCInventory_PS *                      pInventory = BenchSortInventory();
        std::vector<gCInventoryStack const *> arrOrder;
        for (auto _ : a_State)
        {
            // The order is rebuilt before each sort with the clock stopped; otherwise the second
            // iteration would sort a vector that is already in order. clear keeps the capacity, so
            // later refills need no allocation.
            a_State.PauseTiming();
            arrOrder.clear();
            // Filled from the last stack to the first, the same starting order as the baseline
            // gets. An empty inventory starts at -1 and skips the loop.
            for (TSI32 i = pInventory->GetStackCount() - 1; i >= 0; --i)
                arrOrder.push_back(pInventory->GetStack(i));
            a_State.ResumeTiming();
            // std::sort needs a strict order, so equal stacks must give false: Compare counts as
            // "before" only when it is negative.
            std::sort(arrOrder.begin(), arrOrder.end(),
                      [](gCInventoryStack const * a, gCInventoryStack const * b) { return a->Compare(*b) < 0; });
            benchmark::DoNotOptimize(arrOrder.data());
        }
    }
    BENCHMARK(BM_InventoryStack_Sort500)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SortKeyTuples500(benchmark::State & a_State)
    {
        gCInventory_PS *                                                       pInventory = BenchSortInventory();
        // The members stand in order of importance, since tuples compare from the first member on
        // and go to the next only on a tie.
        typedef std::tuple<int, int, int, int, std::u16string, std::u16string> CKey;
        std::vector<CKey>                                                      arrKeys;
        for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
        {
            gCInventoryStack const * pStack = pInventory->GetStack(i);
            // The component is used without a null check because BenchItems gives each template
            // one.
            gCItem_PS const *        pItem  = pStack->GetItemComponent();
            std::string const        strName(pStack->GetTemplate().GetEntity()->GetName().GetText());
            // The use type is negated so that larger values come first in an ascending sort: 26
            // becomes -26 and goes before -3. Damage is a constant 0 and the second name is empty.
            // As no two templates share category, sort value and use type, the comparison is
            // settled before it reaches the names.
            arrKeys.emplace_back(pItem->GetCategory().GetValue(), pItem->GetSortValue(),
                                 -static_cast<int>(pItem->GetUseType().GetValue()), 0,
                                 std::u16string(strName.begin(), strName.end()), std::u16string());
        }
        std::vector<CKey> arrOrder;
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            // Copied in reverse to match the starting order of the stack sort. The copy of the
            // strings is done with the clock stopped, so only the sort and its moves are timed.
            arrOrder.assign(arrKeys.rbegin(), arrKeys.rend());
            a_State.ResumeTiming();
            std::sort(arrOrder.begin(), arrOrder.end());
            benchmark::DoNotOptimize(arrOrder.data());
        }
    }
    BENCHMARK(BM_Baseline_SortKeyTuples500)->Unit(benchmark::kMicrosecond);
} // namespace
