// Container costs against the standard containers, each baseline in the same
// run. The hash maps keep 43 buckets and never rehash (their walk and stream
// order depend on it); the map benchmarks show what that costs as they fill.

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    // The measured sizes. A checked build (the CI's sanitizer tree, where
    // every reallocation copies) runs the same code on small sizes so that
    // its one short pass stays short.
#ifdef NDEBUG
    constexpr TSI32 c_iScale = 1;
#else
    constexpr TSI32 c_iScale = 100;
#endif

    constexpr TSI32 c_iValueAppends = 10000000 / c_iScale;

    void BM_ValArray_Append(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            bTValArray<TSI32> Values;
            for (TSI32 i = 0; i < c_iValueAppends; ++i)
                Values.Add(i);
            benchmark::DoNotOptimize(Values.GetArray());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iValueAppends);
    }
    BENCHMARK(BM_ValArray_Append)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VectorPushBack(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            std::vector<TSI32> Values;
            for (TSI32 i = 0; i < c_iValueAppends; ++i)
                Values.push_back(i);
            benchmark::DoNotOptimize(Values.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iValueAppends);
    }
    BENCHMARK(BM_Baseline_VectorPushBack)->Unit(benchmark::kMillisecond);

    // Integer keys: 16 consecutive keys share a hash, and 43 buckets hold
    // them all, so chains grow with the map.
    void BM_ValMap_IntInsertLookup(benchmark::State & a_State)
    {
        TSI32 const iKeys = static_cast<TSI32>(a_State.range(0));
        for (auto _ : a_State)
        {
            bTValMap<TSI32, TSI32> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[i * 7] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.Find(i * 7)->m_Value;
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_ValMap_IntInsertLookup)->Arg(1000 / c_iScale)->Arg(10000 / c_iScale)->Unit(benchmark::kMillisecond);

    void BM_Baseline_UnorderedMapIntInsertLookup(benchmark::State & a_State)
    {
        TSI32 const iKeys = static_cast<TSI32>(a_State.range(0));
        for (auto _ : a_State)
        {
            std::unordered_map<TSI32, TSI32> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[i * 7] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.find(i * 7)->second;
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_Baseline_UnorderedMapIntInsertLookup)
        ->Arg(1000 / c_iScale)
        ->Arg(10000 / c_iScale)
        ->Unit(benchmark::kMillisecond);

    // Object arrays of strings: 1M appends of copies of existing strings.
    constexpr TSI32 c_iStringAppends = 1000000 / c_iScale;

    std::vector<std::string> MakeTexts(TSI32 a_iCount, char const * a_pcPrefix)
    {
        std::vector<std::string> Texts;
        Texts.reserve(static_cast<std::size_t>(a_iCount));
        for (TSI32 i = 0; i < a_iCount; ++i)
            Texts.push_back(a_pcPrefix + std::to_string(i));
        return Texts;
    }

    void BM_ObjArray_StringAppend(benchmark::State & a_State)
    {
        std::vector<bCString> Pool;
        for (std::string const & strText : MakeTexts(1000, "item number "))
            Pool.emplace_back(strText.c_str());
        for (auto _ : a_State)
        {
            bTObjArray<bCString> Texts;
            for (TSI32 i = 0; i < c_iStringAppends; ++i)
                Texts.Add(Pool[static_cast<std::size_t>(i % 1000)]);
            benchmark::DoNotOptimize(Texts.GetArray());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iStringAppends);
    }
    BENCHMARK(BM_ObjArray_StringAppend)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VectorStringPushBack(benchmark::State & a_State)
    {
        std::vector<std::string> const Pool = MakeTexts(1000, "item number ");
        for (auto _ : a_State)
        {
            std::vector<std::string> Texts;
            for (TSI32 i = 0; i < c_iStringAppends; ++i)
                Texts.push_back(Pool[static_cast<std::size_t>(i % 1000)]);
            benchmark::DoNotOptimize(Texts.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iStringAppends);
    }
    BENCHMARK(BM_Baseline_VectorStringPushBack)->Unit(benchmark::kMillisecond);

    // String maps: every key inserted, then every key looked up. With 43
    // buckets and 100k keys a chain holds about 2,300 entries.
    void BM_StringObjMap_InsertLookup(benchmark::State & a_State)
    {
        TSI32 const           iKeys = static_cast<TSI32>(a_State.range(0));
        std::vector<bCString> Keys;
        for (std::string const & strText : MakeTexts(iKeys, "key/"))
            Keys.emplace_back(strText.c_str());
        for (auto _ : a_State)
        {
            bTStringObjMap<TSI32> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[Keys[static_cast<std::size_t>(i)]] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.Find(Keys[static_cast<std::size_t>(i)])->m_Value;
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_StringObjMap_InsertLookup)
        ->Arg(1000 / c_iScale)
        ->Arg(100000 / c_iScale)
        ->Unit(benchmark::kMillisecond);

    void BM_Baseline_UnorderedMapStringInsertLookup(benchmark::State & a_State)
    {
        TSI32 const                    iKeys = static_cast<TSI32>(a_State.range(0));
        std::vector<std::string> const Keys  = MakeTexts(iKeys, "key/");
        for (auto _ : a_State)
        {
            std::unordered_map<std::string, TSI32> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[Keys[static_cast<std::size_t>(i)]] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.find(Keys[static_cast<std::size_t>(i)])->second;
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_Baseline_UnorderedMapStringInsertLookup)
        ->Arg(1000 / c_iScale)
        ->Arg(100000 / c_iScale)
        ->Unit(benchmark::kMillisecond);

    // GUID keys: every GUID hashes to 0, so a GUID-keyed map is one chain
    // and each insertion or lookup walks half of it.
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
        TSI32 const         iKeys = static_cast<TSI32>(a_State.range(0));
        std::vector<bCGuid> Keys;
        for (TSI32 i = 0; i < iKeys; ++i)
            Keys.emplace_back(MakeGuidData(static_cast<TSU32>(i)));
        for (auto _ : a_State)
        {
            bTObjMap<bCGuid, TSI32> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[Keys[static_cast<std::size_t>(i)]] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.Find(Keys[static_cast<std::size_t>(i)])->m_Value;
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_GuidObjMap_InsertLookup)->Arg(1000 / c_iScale)->Arg(10000 / c_iScale)->Unit(benchmark::kMillisecond);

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
        TSI32 const                       iKeys = static_cast<TSI32>(a_State.range(0));
        std::vector<std::array<TSU8, 16>> Keys(static_cast<std::size_t>(iKeys));
        for (TSI32 i = 0; i < iKeys; ++i)
        {
            bSGuidData const Data = MakeGuidData(static_cast<TSU32>(i));
            std::memcpy(Keys[static_cast<std::size_t>(i)].data(), &Data, 16);
        }
        for (auto _ : a_State)
        {
            std::unordered_map<std::array<TSU8, 16>, TSI32, GuidBytesHash> Map;
            for (TSI32 i = 0; i < iKeys; ++i)
                Map[Keys[static_cast<std::size_t>(i)]] = i;
            TSI64 i64Sum = 0;
            for (TSI32 i = 0; i < iKeys; ++i)
                i64Sum += Map.find(Keys[static_cast<std::size_t>(i)])->second;
            benchmark::DoNotOptimize(i64Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iKeys);
    }
    BENCHMARK(BM_Baseline_UnorderedMapGuidInsertLookup)
        ->Arg(1000 / c_iScale)
        ->Arg(10000 / c_iScale)
        ->Unit(benchmark::kMillisecond);
} // namespace
