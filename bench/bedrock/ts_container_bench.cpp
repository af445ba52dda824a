// Container costs against the standard containers, each baseline in the same
// binary and at three sizes a factor of ten apart, so that a cost that grows
// faster than the size shows as a ratio that grows with it:
//  - appends to value, pointer and object arrays against std::vector of the
//    same element type, also on a heap that other work left fragmented;
//  - hash maps (integer, string and GUID keys; insert and look up, insert
//    and remove) against std::unordered_map;
//  - the array map (insert, look up, then walk the pairs in key order)
//    against std::unordered_map plus one sort of its keys.
// bench/run_pairs.py runs each benchmark of a pair in a fresh process, and
// each starts from the same heap policy (ts_benchheap.h).

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_string.h"
#include "bench/ts_benchheap.h"

namespace
{
    // The measured sizes. A checked build (the CI's sanitizer tree) runs the
    // same code on sizes a hundred times smaller so that its one short pass
    // stays short.
#ifdef NDEBUG
    constexpr TSI32 c_iScale = 1;
#else
    constexpr TSI32 c_iScale = 100;
#endif

    void ArraySizes(benchmark::internal::Benchmark * a_pBenchmark)
    {
        a_pBenchmark->Arg(10000 / c_iScale)->Arg(100000 / c_iScale)->Arg(1000000 / c_iScale);
        a_pBenchmark->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);
    }

    void MapSizes(benchmark::internal::Benchmark * a_pBenchmark)
    {
        a_pBenchmark->Arg(1000 / c_iScale)->Arg(10000 / c_iScale)->Arg(100000 / c_iScale);
        a_pBenchmark->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);
    }

    std::vector<std::string> MakeTexts(TSI32 a_iCount, char const * a_pcPrefix)
    {
        std::vector<std::string> Texts;
        Texts.reserve(static_cast<std::size_t>(a_iCount));
        for (TSI32 i = 0; i < a_iCount; ++i)
            Texts.push_back(a_pcPrefix + std::to_string(i));
        return Texts;
    }

    std::vector<bCString> MakeStrings(TSI32 a_iCount, char const * a_pcPrefix)
    {
        std::vector<bCString> Strings;
        Strings.reserve(static_cast<std::size_t>(a_iCount));
        for (std::string const & strText : MakeTexts(a_iCount, a_pcPrefix))
            Strings.emplace_back(strText.c_str());
        return Strings;
    }

    // --- arrays ---------------------------------------------------------------------

    void const * DataOf(bTArrayBase<TSI32> const & a_Array)
    {
        return a_Array.GetArray();
    }
    void const * DataOf(bTArrayBase<void *> const & a_Array)
    {
        return a_Array.GetArray();
    }
    void const * DataOf(bTArrayBase<bCString> const & a_Array)
    {
        return a_Array.GetArray();
    }
    template <typename T> void const * DataOf(std::vector<T> const & a_Array)
    {
        return a_Array.data();
    }

    // a_iCount appends (a_Append(array, i)) to a new array per iteration.
    template <typename Array, typename Append> void AppendAll(benchmark::State & a_State, Append a_Append)
    {
        TSI32 const iCount = static_cast<TSI32>(a_State.range(0));
        for (auto _ : a_State)
        {
            Array Values;
            for (TSI32 i = 0; i < iCount; ++i)
                a_Append(Values, i);
            benchmark::DoNotOptimize(DataOf(Values));
        }
        a_State.SetItemsProcessed(a_State.iterations() * iCount);
    }

    void BM_ValArray_Append(benchmark::State & a_State)
    {
        AppendAll<bTValArray<TSI32>>(a_State, [](auto & a_Values, TSI32 a_i) { a_Values.Add(a_i); });
    }
    BENCHMARK(BM_ValArray_Append)->Apply(ArraySizes);

    void BM_Baseline_VectorPushBack(benchmark::State & a_State)
    {
        AppendAll<std::vector<TSI32>>(a_State, [](auto & a_Values, TSI32 a_i) { a_Values.push_back(a_i); });
    }
    BENCHMARK(BM_Baseline_VectorPushBack)->Apply(ArraySizes);

    // A heap that other work left behind: many small blocks alive with gaps
    // between them, so that a growing block seldom finds room behind itself.
    class FragmentedHeap
    {
    public:
        FragmentedHeap()
        {
            std::vector<void *> arrLarge; // blocks that took the heap's top before
            for (int i = 0; i < 64; ++i)
                arrLarge.push_back(std::malloc(static_cast<std::size_t>(64 << 10)));
            std::vector<void *> arrAll;
            for (int i = 0; i < 200000; ++i)
                arrAll.push_back(std::malloc(static_cast<std::size_t>(16 + i % 7 * 24)));
            for (std::size_t i = 0; i < arrAll.size(); ++i)
            {
                if (i % 3 == 0)
                    std::free(arrAll[i]);
                else
                    m_arrLive.push_back(arrAll[i]);
            }
            for (void * p : arrLarge)
                std::free(p);
        }
        ~FragmentedHeap()
        {
            for (void * p : m_arrLive)
                std::free(p);
        }

    private:
        std::vector<void *> m_arrLive;
    };

    void BM_ValArray_Append_Fragmented(benchmark::State & a_State)
    {
        FragmentedHeap const Heap;
        BM_ValArray_Append(a_State);
    }
    BENCHMARK(BM_ValArray_Append_Fragmented)->Apply(ArraySizes);

    void BM_Baseline_VectorPushBack_Fragmented(benchmark::State & a_State)
    {
        FragmentedHeap const Heap;
        BM_Baseline_VectorPushBack(a_State);
    }
    BENCHMARK(BM_Baseline_VectorPushBack_Fragmented)->Apply(ArraySizes);

    void BM_PtrArray_Append(benchmark::State & a_State)
    {
        AppendAll<bTPtrArray<void *>>(a_State, [](auto & a_Pointers, TSI32 a_i) { a_Pointers.Add(&a_Pointers + a_i); });
    }
    BENCHMARK(BM_PtrArray_Append)->Apply(ArraySizes);

    void BM_Baseline_VectorPointerPushBack(benchmark::State & a_State)
    {
        AppendAll<std::vector<void *>>(a_State,
                                       [](auto & a_Pointers, TSI32 a_i) { a_Pointers.push_back(&a_Pointers + a_i); });
    }
    BENCHMARK(BM_Baseline_VectorPointerPushBack)->Apply(ArraySizes);

    // Object arrays of strings: appends of copies of existing strings. The
    // baseline holds the same element type, so only the array differs.
    std::vector<bCString> const & StringPool()
    {
        static std::vector<bCString> const s_Pool = MakeStrings(1000, "item number ");
        return s_Pool;
    }

    void BM_ObjArray_StringAppend(benchmark::State & a_State)
    {
        std::vector<bCString> const & Pool = StringPool();
        AppendAll<bTObjArray<bCString>>(a_State, [&Pool](auto & a_Texts, TSI32 a_i)
                                        { a_Texts.Add(Pool[static_cast<std::size_t>(a_i % 1000)]); });
    }
    BENCHMARK(BM_ObjArray_StringAppend)->Apply(ArraySizes);

    void BM_Baseline_VectorStringPushBack(benchmark::State & a_State)
    {
        std::vector<bCString> const & Pool = StringPool();
        AppendAll<std::vector<bCString>>(a_State, [&Pool](auto & a_Texts, TSI32 a_i)
                                         { a_Texts.push_back(Pool[static_cast<std::size_t>(a_i % 1000)]); });
    }
    BENCHMARK(BM_Baseline_VectorStringPushBack)->Apply(ArraySizes);

    // --- hash maps ------------------------------------------------------------------

    // Every key inserted through operator[], then every key looked up
    // (a_Lookup gives a number from the entry found).
    template <typename Map, typename Key, typename Fill, typename Lookup>
    void InsertLookup(benchmark::State & a_State, std::vector<Key> const & a_Keys, Fill a_Fill, Lookup a_Lookup)
    {
        std::size_t const uKeys = a_Keys.size();
        for (auto _ : a_State)
        {
            Map Entries;
            for (std::size_t i = 0; i < uKeys; ++i)
                a_Fill(Entries[a_Keys[i]], i);
            TSI64 i64Sum = 0;
            for (std::size_t i = 0; i < uKeys; ++i)
                i64Sum += a_Lookup(Entries, a_Keys[i]);
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<TSI64>(uKeys));
    }

    // Integer keys (step 7): 16 consecutive keys share a bucket hash.
    std::vector<TSI32> IntKeys(benchmark::State const & a_State)
    {
        std::vector<TSI32> Keys(static_cast<std::size_t>(a_State.range(0)));
        for (std::size_t i = 0; i < Keys.size(); ++i)
            Keys[i] = static_cast<TSI32>(i) * 7;
        return Keys;
    }
    auto const c_FillIndex = [](auto & a_Value, std::size_t a_i) { a_Value = static_cast<TSI32>(a_i); };

    void BM_ValMap_IntInsertLookup(benchmark::State & a_State)
    {
        InsertLookup<bTValMap<TSI32, TSI32>>(a_State, IntKeys(a_State), c_FillIndex,
                                             [](auto & a_Map, TSI32 a_iKey) { return a_Map.Find(a_iKey)->m_Value; });
    }
    BENCHMARK(BM_ValMap_IntInsertLookup)->Apply(MapSizes);

    void BM_Baseline_UnorderedMapIntInsertLookup(benchmark::State & a_State)
    {
        InsertLookup<std::unordered_map<TSI32, TSI32>>(a_State, IntKeys(a_State), c_FillIndex,
                                                       [](auto & a_Map, TSI32 a_iKey)
                                                       { return a_Map.find(a_iKey)->second; });
    }
    BENCHMARK(BM_Baseline_UnorderedMapIntInsertLookup)->Apply(MapSizes);

    // String keys, object values (a string of another key).
    auto FillOtherKey(std::vector<bCString> const & a_Keys)
    {
        return [&a_Keys](bCString & a_strValue, std::size_t a_i) { a_strValue = a_Keys[a_Keys.size() - 1 - a_i]; };
    }

    void BM_StringObjMap_InsertLookup(benchmark::State & a_State)
    {
        std::vector<bCString> const Keys = MakeStrings(static_cast<TSI32>(a_State.range(0)), "key/");
        InsertLookup<bTStringObjMap<bCString>>(a_State, Keys, FillOtherKey(Keys),
                                               [](auto & a_Map, bCString const & a_strKey)
                                               { return a_Map.Find(a_strKey)->m_Value.GetLength(); });
    }
    BENCHMARK(BM_StringObjMap_InsertLookup)->Apply(MapSizes);

    // The same element type as ours (a shared-buffer string per key and value).
    struct StringHash
    {
        std::size_t operator()(bCString const & a_strKey) const
        {
            return std::hash<std::string_view>()(
                std::string_view(a_strKey.GetText(), static_cast<std::size_t>(a_strKey.GetLength())));
        }
    };

    void BM_Baseline_UnorderedMapStringInsertLookup(benchmark::State & a_State)
    {
        std::vector<bCString> const Keys = MakeStrings(static_cast<TSI32>(a_State.range(0)), "key/");
        InsertLookup<std::unordered_map<bCString, bCString, StringHash>>(
            a_State, Keys, FillOtherKey(Keys),
            [](auto & a_Map, bCString const & a_strKey) { return a_Map.find(a_strKey)->second.GetLength(); });
    }
    BENCHMARK(BM_Baseline_UnorderedMapStringInsertLookup)->Apply(MapSizes);

    // String keys, plain values: insert all, then remove all in another order.
    template <typename Map, typename Remove> void InsertRemove(benchmark::State & a_State, Remove a_Remove)
    {
        TSI32 const                 iKeys = static_cast<TSI32>(a_State.range(0));
        std::vector<bCString> const Keys  = MakeStrings(iKeys, "key/");
        for (auto _ : a_State)
        {
            Map Entries;
            for (TSI32 i = 0; i < iKeys; ++i)
                Entries[Keys[static_cast<std::size_t>(i)]] = i;
            TSI32 iRemoved = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                iRemoved += a_Remove(Entries, Keys[static_cast<std::size_t>(i * 7919 % iKeys)]) ? 1 : 0;
            benchmark::DoNotOptimize(iRemoved);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }

    void BM_StringValMap_InsertRemove(benchmark::State & a_State)
    {
        InsertRemove<bTStringValMap<TSI32>>(a_State, [](auto & a_Map, bCString const & a_strKey)
                                            { return a_Map.Remove(a_strKey) != TSFalse; });
    }
    BENCHMARK(BM_StringValMap_InsertRemove)->Apply(MapSizes);

    void BM_Baseline_UnorderedMapStringInsertRemove(benchmark::State & a_State)
    {
        InsertRemove<std::unordered_map<bCString, TSI32, StringHash>>(
            a_State, [](auto & a_Map, bCString const & a_strKey) { return a_Map.erase(a_strKey) == 1; });
    }
    BENCHMARK(BM_Baseline_UnorderedMapStringInsertRemove)->Apply(MapSizes);

    // GUID keys: every GUID has the bucket hash 0, so a GUID-keyed map is one
    // chain.
    bSGuidData MakeGuidData(TSU32 a_u32Index)
    {
        bSGuidData Data{};
        Data.m_u32Data1 = a_u32Index * 2654435761u;
        Data.m_u16Data2 = static_cast<TSU16>(a_u32Index);
        Data.m_u16Data3 = 0x4000;
        for (int i = 0; i < 8; ++i)
            Data.m_arrData4[i] = static_cast<TSU8>(a_u32Index >> (i % 4 * 8));
        return Data;
    }

    void BM_GuidObjMap_InsertLookup(benchmark::State & a_State)
    {
        std::vector<bCGuid> Keys;
        for (TSI32 i = 0; i < static_cast<TSI32>(a_State.range(0)); ++i)
            Keys.emplace_back(MakeGuidData(static_cast<TSU32>(i)));
        InsertLookup<bTObjMap<bCGuid, TSI32>>(
            a_State, Keys, c_FillIndex, [](auto & a_Map, bCGuid const & a_Key) { return a_Map.Find(a_Key)->m_Value; });
    }
    BENCHMARK(BM_GuidObjMap_InsertLookup)->Apply(MapSizes);

    struct GuidBytesHash
    {
        std::size_t operator()(std::array<TSU8, 16> const & a_Bytes) const
        {
            std::uint64_t u64Hash = 1469598103934665603ull; // FNV-1a over the 16 bytes
            for (TSU8 u8Byte : a_Bytes)
                u64Hash = (u64Hash ^ u8Byte) * 1099511628211ull;
            return static_cast<std::size_t>(u64Hash);
        }
    };

    void BM_Baseline_UnorderedMapGuidInsertLookup(benchmark::State & a_State)
    {
        std::vector<std::array<TSU8, 16>> Keys(static_cast<std::size_t>(a_State.range(0)));
        for (std::size_t i = 0; i < Keys.size(); ++i)
        {
            bSGuidData const Data = MakeGuidData(static_cast<TSU32>(i));
            std::memcpy(Keys[i].data(), &Data, 16);
        }
        InsertLookup<std::unordered_map<std::array<TSU8, 16>, TSI32, GuidBytesHash>>(
            a_State, Keys, c_FillIndex, [](auto & a_Map, auto const & a_Key) { return a_Map.find(a_Key)->second; });
    }
    BENCHMARK(BM_Baseline_UnorderedMapGuidInsertLookup)->Apply(MapSizes);

    // --- array map --------------------------------------------------------------------

    // Keys in a scrambled order: access each (insert), find each, then walk
    // the pairs, which come in key order after the finds.
    void BM_ArrayMap_InsertFindWalk(benchmark::State & a_State)
    {
        TSI32 const                 iKeys = static_cast<TSI32>(a_State.range(0));
        std::vector<bCString> const Keys  = MakeStrings(iKeys, "attribute");
        for (auto _ : a_State)
        {
            bTArrayMap<bCString, TSI32> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[Keys[static_cast<std::size_t>(i * 7919 % iKeys)]] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.Find(Keys[static_cast<std::size_t>(i)])->m_Value;
            for (TSI32 i = 0; i < Map.GetCount(); ++i)
                i64Sum += Map.GetAt(i).m_Key.GetLength();
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_ArrayMap_InsertFindWalk)->Apply(MapSizes);

    void BM_Baseline_UnorderedMapInsertFindSortedWalk(benchmark::State & a_State)
    {
        TSI32 const                 iKeys = static_cast<TSI32>(a_State.range(0));
        std::vector<bCString> const Keys  = MakeStrings(iKeys, "attribute");
        for (auto _ : a_State)
        {
            std::unordered_map<bCString, TSI32, StringHash> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[Keys[static_cast<std::size_t>(i * 7919 % iKeys)]] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.find(Keys[static_cast<std::size_t>(i)])->second;
            std::vector<std::pair<bCString, TSI32>> Sorted(Map.begin(), Map.end());
            std::sort(Sorted.begin(), Sorted.end(),
                      [](auto const & a_Left, auto const & a_Right) { return a_Left.first < a_Right.first; });
            for (auto const & Pair : Sorted)
                i64Sum += Pair.first.GetLength();
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_Baseline_UnorderedMapInsertFindSortedWalk)->Apply(MapSizes);
} // namespace
