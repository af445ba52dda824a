// The interaction admin's list, the component's stored read and its focus
// name.
//
// BM_InteractionAdmin_EnterLeave: 10,000 listed components of random use
// types; 1,000,000 times a random one leaves and enters again
// (RemoveInteractionInROI, AddInteractionInROI). Baseline: one std::vector
// per use type, push_back to enter and swap-erase through a stored index
// to leave.
//
// BM_InteractionAdmin_WalkUseType: 10,000 listed components, 500 of them
// of use type 2; 100,000 walks of use type 2 with gCIterator. Baseline:
// the same walks over a std::vector of the same 500 pointers.
//
// BM_InteractionPS_Read10000: 10,000 interaction components with 4
// interactions and 2 slots each, read as property objects from one memory
// stream. Baseline: memcpy of the same bytes.
//
// BM_InteractionPS_PlainFocusName1000: GetPlainFocusName of 1,000 named
// entities whose names the "focus" table holds. Baseline: a
// std::unordered_map<std::string, std::u16string> look-up of the same
// composed keys ("focus_unique:FO_" missing, then "focus:FO_").

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_table.h"

namespace
{
    // Integer division scales each count, so the divisor must not exceed 500: past that s_iWalked
    // becomes 0 and the walk measures nothing. With a scale of 100 there are 100 components,
    // 10,000 churn steps, 5 walked components and 1,000 walks. s_iWalked must also stay at or
    // below s_iComponents, because the walk benchmarks take the first s_iWalked components.
    constexpr int s_iComponents = 10000 / c_iSizeScale;
    constexpr int s_iChurn      = 1000000 / c_iSizeScale;
    constexpr int s_iWalked     = 500 / c_iSizeScale;
    constexpr int s_iWalks      = 100000 / c_iSizeScale;

    // The components of the list benchmarks, unlisted, with their use types.
    struct SInteractionList
    {
        SInteractionList()
        {
            // The fixed seed gives the same types and picks in each run, so timings stay
            // comparable. Types and picks come from one generator in turn, so a change to the
            // component count also shifts the picks.
            std::mt19937 Random(20261219);
            for (int i = 0; i < s_iComponents; ++i)
            {
                auto * pComponent           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                // The modulo is taken on the generator's unsigned value, so the result lies
                // between 0 and gEInteractionUseType_Count - 1 and can index the baseline's lists.
                int    iType                = static_cast<int>(Random() % gEInteractionUseType_Count);
                pComponent->AccessUseType() = static_cast<gEInteractionUseType>(iType);
                arrComponents.push_back(pComponent);
                arrTypes.push_back(iType);
            }
            // The picks are drawn ahead of the timed loops, so neither side pays for random
            // numbers and both work through the same sequence.
            for (int i = 0; i < s_iChurn; ++i)
                arrPicks.push_back(static_cast<int>(Random() % s_iComponents));
        }
        // The three vectors belong together: arrTypes[i] is the drawn type of arrComponents[i],
        // and arrPicks holds indices into both. arrTypes stays unchanged when a benchmark sets
        // other types on the components, so it serves to restore them.
        std::vector<gCInteraction_PS *> arrComponents;
        std::vector<int>                arrTypes;
        std::vector<int>                arrPicks;
    };

    SInteractionList & InteractionList()
    {
        // Built at the first call and never deleted, so the list benchmarks share one set of
        // components that outlives static destruction. They must leave the components unlisted and
        // with their drawn types.
        static SInteractionList * s_pList = new SInteractionList;
        return *s_pList;
    }

    void BM_InteractionAdmin_EnterLeave(benchmark::State & a_State)
    {
        SInteractionList &   List  = InteractionList();
        gCInteractionAdmin & Admin = gCInteractionAdmin::GetInstance();
        // Listing happens before the timed loop. The admin's list has to be empty here, or the
        // count after the loop would not match s_iComponents.
        for (gCInteraction_PS * pComponent : List.arrComponents)
            Admin.AddInteractionInROI(pComponent);
        for (auto _ : a_State)
            for (int iPick : List.arrPicks)
            {
                // Leaving and entering come as a pair, so the list is back at its full size after
                // each pick, and a component picked twice in a row is listed again by the second
                // time.
                gCInteraction_PS * pComponent = List.arrComponents[iPick];
                Admin.RemoveInteractionInROI(pComponent);
                Admin.AddInteractionInROI(pComponent);
            }
        // An iterator made without a use type walks the whole list. The count, done outside the
        // timed loop, shows whether the churn dropped or doubled a component.
        int iListed = 0;
        for (gCInteractionAdmin::gCIterator It; It.IsValid(); ++It)
            ++iListed;
        if (iListed != s_iComponents)
            a_State.SkipWithError("the list lost a component");
        // The benchmark library may call this function several times while it looks for an
        // iteration count, and each call lists the components anew, so the list is cleared before
        // returning.
        Admin.Invalidate();
        a_State.SetItemsProcessed(a_State.iterations() * s_iChurn);
    }
    BENCHMARK(BM_InteractionAdmin_EnterLeave)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VectorPerUseType(benchmark::State & a_State)
    {
        // Each list element is the component with its number, and each
        // number's stored index is its place in its list.
        struct SListed
        {
            // The number travels with the pointer so that an element moved by the swap-erase can
            // find its own entry in arrIndex.
            gCInteraction_PS * pComponent;
            int                iNumber;
        };
        SInteractionList &                List = InteractionList();
        std::vector<std::vector<SListed>> arrLists(gEInteractionUseType_Count);
        std::vector<std::size_t>          arrIndex(List.arrComponents.size());
        for (std::size_t i = 0; i < List.arrComponents.size(); ++i)
        {
            // The index is taken before the push_back, when the list's size equals the place the
            // new element will get.
            arrIndex[i] = arrLists[List.arrTypes[i]].size();
            arrLists[List.arrTypes[i]].push_back({List.arrComponents[i], static_cast<int>(i)});
        }
        for (auto _ : a_State)
            for (int iPick : List.arrPicks)
            {
                std::vector<SListed> & arrList = arrLists[List.arrTypes[iPick]];
                std::size_t const      uAt     = arrIndex[iPick];
                // Swap-erase: the last element fills the gap, its index is updated, and the now
                // doubled tail is dropped. With A, B, C and a pick of A at place 0, C moves to 0,
                // the list becomes C, B, and A is pushed at place 2. If the pick is itself the
                // last element, it is assigned to itself, popped and pushed back at the same
                // place.
                arrList[uAt]                   = arrList.back();
                arrIndex[arrList[uAt].iNumber] = uAt;
                arrList.pop_back();
                // The size after the pop is the place of the coming push_back, so the index must
                // be stored between the two.
                arrIndex[iPick] = arrList.size();
                arrList.push_back({List.arrComponents[iPick], iPick});
            }
        benchmark::DoNotOptimize(arrLists.data());
        a_State.SetItemsProcessed(a_State.iterations() * s_iChurn);
    }
    BENCHMARK(BM_Baseline_VectorPerUseType)->Unit(benchmark::kMillisecond);

    void BM_InteractionAdmin_WalkUseType(benchmark::State & a_State)
    {
        SInteractionList &   List  = InteractionList();
        gCInteractionAdmin & Admin = gCInteractionAdmin::GetInstance();
        for (int i = 0; i < s_iComponents; ++i)
        {
            // The first 500 are of use type 2, the others of any other type.
            int const iType                        = i < s_iWalked ? 2 : (List.arrTypes[i] == 2 ? 3 : List.arrTypes[i]);
            // The type is set before the component is listed, as the admin is walked by use type.
            // At full size, component 499 gets type 2 whatever it drew, component 600 with a drawn
            // 2 gets 3, and with a drawn 5 it keeps 5. So exactly s_iWalked components have type
            // 2.
            List.arrComponents[i]->AccessUseType() = static_cast<gEInteractionUseType>(iType);
            Admin.AddInteractionInROI(List.arrComponents[i]);
        }
        for (auto _ : a_State)
        {
            // Summing the pointer values makes the loop depend on each element it visits, so the
            // walk cannot be optimised away. The sum is unsigned and may wrap without harm.
            std::size_t uSum = 0;
            for (int i = 0; i < s_iWalks; ++i)
                for (gCInteractionAdmin::gCIterator It(gEInteractionUseType_NPC); It.IsValid(); ++It)
                    uSum += reinterpret_cast<std::uintptr_t>(*It);
            benchmark::DoNotOptimize(uSum);
        }
        // This check also ties the number 2 used above to gEInteractionUseType_NPC: if the two
        // differed, the walk would visit another group and its count would normally not match.
        int iWalked = 0;
        for (gCInteractionAdmin::gCIterator It(gEInteractionUseType_NPC); It.IsValid(); ++It)
            ++iWalked;
        if (iWalked != s_iWalked)
            a_State.SkipWithError("the walk missed a component");
        // The list is cleared first and the types restored after, so a type does not change under
        // a listed component. Without the restore, a later enter and leave run would work on a
        // different mix of types.
        Admin.Invalidate();
        for (int i = 0; i < s_iComponents; ++i)
            List.arrComponents[i]->AccessUseType() = static_cast<gEInteractionUseType>(List.arrTypes[i]);
        // One item is one visited component: at full size 100,000 walks of 500 make 50,000,000
        // items per iteration. The product starts from the library's 64-bit iteration count.
        a_State.SetItemsProcessed(a_State.iterations() * s_iWalks * s_iWalked);
    }
    BENCHMARK(BM_InteractionAdmin_WalkUseType)->Unit(benchmark::kMillisecond);

    void BM_Baseline_WalkVector(benchmark::State & a_State)
    {
        SInteractionList &              List = InteractionList();
        // These are the same components that the admin walk gives use type 2, so both sides sum
        // the same pointers. The vector needs no type change, since it never looks at the type.
        std::vector<gCInteraction_PS *> arrWalked(List.arrComponents.begin(), List.arrComponents.begin() + s_iWalked);
        for (auto _ : a_State)
        {
            std::size_t uSum = 0;
            for (int i = 0; i < s_iWalks; ++i)
            {
                // Letting the data pointer escape on each walk keeps the compiler from working out
                // one sum and reusing it for all the walks.
                benchmark::DoNotOptimize(arrWalked.data());
                for (gCInteraction_PS * pComponent : arrWalked)
                    uSum += reinterpret_cast<std::uintptr_t>(pComponent);
            }
            benchmark::DoNotOptimize(uSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iWalks * s_iWalked);
    }
    BENCHMARK(BM_Baseline_WalkVector)->Unit(benchmark::kMillisecond);

    // The stored components: 4 interactions and 2 slots each.
    std::string const & StoredComponents()
    {
        // The lambda runs once, at the first call, so the read benchmark and its memcpy baseline
        // use identical bytes and neither times the writing.
        static std::string const s_strBytes = []
        {
            bCMemoryStream Stream;
            for (int i = 0; i < s_iComponents; ++i)
            {
                auto * pComponent           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                pComponent->AccessUseType() = gEInteractionUseType_Bench;
                pComponent->AccessSlots().SetCount(2);
                for (int j = 0; j < 4; ++j)
                {
                    // Each interaction gets one of the type values 0 to 3. The local reference is
                    // released after AddInteraction, which leaves the component as the holder
                    // until it is written.
                    auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
                    pInteraction->AccessType() = static_cast<gEInteractionType>(j);
                    pInteraction->AccessPostInteractScript() = bCString("PostUse_Bench");
                    pComponent->AddInteraction(pInteraction);
                    pInteraction->ReleaseReference();
                }
                // Written through the property object accessor because the benchmark reads with
                // the same accessor; the two must match in format. Components follow each other in
                // the stream without a count, so the reader relies on s_iComponents.
                bCAccessorPropertyObject(static_cast<bCObjectBase *>(pComponent)).Write(Stream);
                pComponent->ReleaseReference();
            }
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            // After the writes the stream stands at its end, so it goes back to the start before
            // the bytes are taken. The string is built with an explicit length because the data
            // may contain zero bytes.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            TSU8 const * pBytes = Stream.GetBuffer(u32Size);
            return std::string(reinterpret_cast<char const *>(pBytes), u32Size);
        }();
        return s_strBytes;
    }

    void BM_InteractionPS_Read10000(benchmark::State & a_State)
    {
        std::string const & strBytes = StoredComponents();
        // The stream is filled once and only rewound in the loop, so the copy into it is not part
        // of the measured time.
        bCMemoryStream      Stream;
        Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        for (auto _ : a_State)
        {
            Stream.Seek(0, bEStreamSeekMode_Begin);
            int iInteractions = 0;
            for (int i = 0; i < s_iComponents; ++i)
            {
                // A new accessor for each component, so each read starts without an object from
                // the one before. The component is used only while its accessor is alive.
                bCAccessorPropertyObject Read;
                Read.Read(Stream);
                auto * pComponent = static_cast<gCInteraction_PS *>(Read.GetPropertyObject());
                // A missing component or a wrong slot count adds nothing, so either shows up as a
                // shortfall in the sum below. At full size the sum must be 4 * 10,000 = 40,000.
                if (pComponent && pComponent->GetSlots().GetCount() == 2)
                    iInteractions += pComponent->GetInteractionCount();
            }
            if (iInteractions != 4 * s_iComponents)
                a_State.SkipWithError("a component did not read back");
            benchmark::DoNotOptimize(iInteractions);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iComponents);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_InteractionPS_Read10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InteractionBytesMemcpy(benchmark::State & a_State)
    {
        std::string const & strBytes = StoredComponents();
        std::vector<char>   arrTarget(strBytes.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), strBytes.data(), strBytes.size());
            // The escaped pointer together with ClobberMemory makes the copied bytes count as
            // used, so the memcpy is not removed.
            benchmark::DoNotOptimize(arrTarget.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iComponents);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_Baseline_InteractionBytesMemcpy)->Unit(benchmark::kMillisecond);

    constexpr int s_iNamed = 1000 / c_iSizeScale;

    // 1,000 named entities with an interaction component, their focus names
    // in the "focus" table.
    struct SFocusBench
    {
        SFocusBench()
        {
            // The game environment comes first, as the entities and the table below are made
            // inside it.
            g_BenchGameEnvironment();
            eCLocAdmin2::GetInstance();
            CFXLocTable & Tables = CFXLocTable::GetInstance();
            Tables.RegisterPrefixPath(bCString("focus").GetUnicodeText(), bCString("#K4:/data/loc/bench_focus.csv"),
                                      bCString("#K4:/data/loc/bench_focus.bin"));
            // If the table is not found, no columns are made here, and the benchmark's check for
            // an empty first name ends it with an error. The column returned by the second
            // AddColumn is selected at once, so English_Text is the current column.
            if (CFXTable * pTable = Tables.FindTableByPrefix(bCString("focus").GetUnicodeText()))
            {
                pTable->AddColumn(bCString("ID").GetUnicodeText());
                pTable->SelectColumn(pTable->AddColumn(bCString("English_Text").GetUnicodeText()));
            }
            for (int i = 0; i < s_iNamed; ++i)
            {
                bCString const strName = bCString::GetFormattedString("Bench_Object_%04d", i);
                auto *         pEntity = new eCDynamicEntity;
                pEntity->Create();
                // The entity is named and given the component before SetFocusName, because the
                // look-up key contains the entity's name.
                pEntity->SetName(strName);
                auto * pComponent = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                pEntity->AddPropertySet(pComponent);
                pComponent->ReleaseReference();
                bCString const strText = bCString::GetFormattedString("A bench object %d", i);
                pComponent->SetFocusName(strText.GetUnicodeText());
                arrComponents.push_back(pComponent);
                arrNames.push_back(strName.GetText());
                bCUnicodeString const strStored = strText.GetUnicodeText();
                // The cast and the length treat the stored text as 16-bit units. Only "focus:FO_"
                // keys go into the map, so the baseline's first look-up misses on purpose.
                mapNames["focus:FO_" + arrNames.back()] =
                    std::u16string(reinterpret_cast<char16_t const *>(strStored.GetText()),
                                   static_cast<std::size_t>(strStored.GetLength()));
            }
        }
        std::vector<gCInteraction_PS *>                 arrComponents;
        std::vector<std::string>                        arrNames;
        std::unordered_map<std::string, std::u16string> mapNames;
    };

    SFocusBench & FocusBench()
    {
        // The entities are built at the first call, ahead of the timed loop, and stay alive for
        // the process because arrComponents holds plain pointers.
        static SFocusBench * s_pBench = new SFocusBench;
        return *s_pBench;
    }

    void BM_InteractionPS_PlainFocusName1000(benchmark::State & a_State)
    {
        SFocusBench & Bench = FocusBench();
        // Only the first name is tested, outside the timed loop. Without this, an empty table
        // would give a fast but meaningless result.
        if (Bench.arrComponents.empty() || Bench.arrComponents[0]->GetPlainFocusName().IsEmpty())
        {
            a_State.SkipWithError("the focus table holds no names");
            return;
        }
        for (auto _ : a_State)
        {
            TSI32 iLength = 0;
            for (gCInteraction_PS * pComponent : Bench.arrComponents)
                iLength += pComponent->GetPlainFocusName().GetLength();
            benchmark::DoNotOptimize(iLength);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iNamed);
    }
    BENCHMARK(BM_InteractionPS_PlainFocusName1000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_UnorderedMapFocusName(benchmark::State & a_State)
    {
        SFocusBench & Bench = FocusBench();
        for (auto _ : a_State)
        {
            std::size_t uLength = 0;
            for (std::string const & strName : Bench.arrNames)
            {
                // Each name costs two composed keys and two look-ups, a miss and then a hit, to
                // mirror the order of keys in the measured call.
                auto itFound = Bench.mapNames.find("focus_unique:FO_" + strName);
                if (itFound == Bench.mapNames.end())
                    itFound = Bench.mapNames.find("focus:FO_" + strName);
                if (itFound != Bench.mapNames.end())
                    uLength += std::u16string(itFound->second).size();
            }
            benchmark::DoNotOptimize(uLength);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iNamed);
    }
    BENCHMARK(BM_Baseline_UnorderedMapFocusName)->Unit(benchmark::kMicrosecond);
} // namespace
