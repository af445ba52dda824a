// The class registry at 1,000, 10,000 and 100,000 extra classes:
//  - registering that many records (each registration looks its name up
//    first, to report a name registered twice) against filling an
//    unordered_map of the names;
//  - FromName of every registered name in turn against an unordered_map of
//    string_view keys.
// bench/run_pairs.py runs each benchmark of a pair in a fresh process.

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/ts_benchheap.h"

namespace
{
#ifdef NDEBUG
    constexpr int c_iScale = 1;
#else
    // Without NDEBUG the three sizes shrink to 10, 100 and 1,000 records.
    constexpr int c_iScale = 100;
#endif

    void RegistrySizes(benchmark::internal::Benchmark * a_pBenchmark)
    {
        // The benchmark library calls the Setup function before each run, outside the timed loop.
        a_pBenchmark->Arg(1000 / c_iScale)->Arg(10000 / c_iScale)->Arg(100000 / c_iScale)->Setup(g_FixBenchHeap);
    }

    std::vector<std::string> MakeNames(int a_iCount, char const * a_pcPrefix)
    {
        std::vector<std::string> Names;
        Names.reserve(static_cast<std::size_t>(a_iCount));
        // Multiplying by 7919 modulo the prime 1000003 scatters the numbers without repeats for
        // any count up to 1000003: i = 126 gives 997794, i = 127 gives 1005713 - 1000003 = 5710.
        // The product is a signed int, so i must stay at or below 271181; the largest size used
        // here reaches 99999.
        for (int i = 0; i < a_iCount; ++i)
            Names.push_back(a_pcPrefix + std::to_string(i * 7919 % 1000003) + "_PS");
        return Names;
    }

    // Registering: the records are built in place and unlinked again, newest
    // first, outside the timed part.
    void BM_Registry_Register(benchmark::State & a_State)
    {
        int const                      iCount = static_cast<int>(a_State.range(0));
        // All names are formatted before the loop, so the timed part holds no string building.
        std::vector<std::string> const Names  = MakeNames(iCount, "gCRegisterBench");
        using Storage = std::aligned_storage_t<sizeof(bCPropertyObjectTypeBase), alignof(bCPropertyObjectTypeBase)>;
        // Raw memory with the size and alignment of a record. It is allocated once, so the loop
        // times the constructors and not an allocation per record, and the array frees bytes only:
        // each record's destructor has to be called by hand.
        std::unique_ptr<Storage[]> arrStorage(new Storage[static_cast<std::size_t>(iCount)]);
        bCPropertyObjectTypeBase * pBase = &bCObjectBase::GetThisType();
        for (auto _ : a_State)
        {
            for (int i = 0; i < iCount; ++i)
                ::new (static_cast<void *>(&arrStorage[static_cast<std::size_t>(i)])) bCPropertyObjectTypeBase(
                    Names[static_cast<std::size_t>(i)].c_str(), nullptr, nullptr, pBase, nullptr, nullptr, 0);
            // Every record must be gone before the next iteration, which constructs into the same
            // storage under the same names. Leaving them would overwrite live records and register
            // each name a second time.
            a_State.PauseTiming();
            for (int i = iCount - 1; i >= 0; --i)
                std::launder(reinterpret_cast<bCPropertyObjectTypeBase *>(&arrStorage[static_cast<std::size_t>(i)]))
                    ->~bCPropertyObjectTypeBase();
            a_State.ResumeTiming();
        }
        a_State.SetItemsProcessed(a_State.iterations() * iCount);
    }
    BENCHMARK(BM_Registry_Register)->Apply(RegistrySizes)->Unit(benchmark::kMillisecond);

    void BM_Baseline_UnorderedMapRegister(benchmark::State & a_State)
    {
        int const                      iCount = static_cast<int>(a_State.range(0));
        std::vector<std::string> const Names  = MakeNames(iCount, "gCRegisterBench");
        for (auto _ : a_State)
        {
            // The map lives on the heap so that its destruction can fall in the paused part; a
            // local map would be destroyed while the clock runs. It starts empty with no reserve,
            // so the cost of rehashing as it grows is measured too.
            auto * pMap = new std::unordered_map<std::string, void *>;
            for (int i = 0; i < iCount; ++i)
                pMap->emplace(Names[static_cast<std::size_t>(i)], pMap);
            a_State.PauseTiming();
            delete pMap;
            a_State.ResumeTiming();
        }
        a_State.SetItemsProcessed(a_State.iterations() * iCount);
    }
    BENCHMARK(BM_Baseline_UnorderedMapRegister)->Apply(RegistrySizes)->Unit(benchmark::kMillisecond);

    // Records for the look-ups: they stay registered for the rest of the
    // process, and each size adds to what the smaller ones registered.
    struct Registered
    {
        // Names in the order they were registered. The length of this list is also the count of
        // records made so far, which GrowTo uses as its starting point.
        std::vector<std::string>                                         m_arrNames;
        // The keys are views and own no characters, so the text that GetName returned must stay
        // valid as long as the map.
        std::unordered_map<std::string_view, bCPropertyObjectTypeBase *> m_mapBaseline;

        void GrowTo(int a_iCount)
        {
            std::vector<std::string> const Names = MakeNames(a_iCount, "gCLookupBench");
            // MakeNames gives the same leading names for any count, so only the tail is new: with
            // 1,000 held, a request for 10,000 adds indices 1,000 to 9,999. A request for no more
            // than is held adds nothing, which keeps a name from being registered twice.
            for (std::size_t i = m_arrNames.size(); i < Names.size(); ++i)
            {
                m_arrNames.push_back(Names[i]);
                auto * pRecord = new bCPropertyObjectTypeBase(Names[i].c_str(), nullptr, nullptr,
                                                              &bCObjectBase::GetThisType(), nullptr, nullptr, 0);
                m_mapBaseline.emplace(std::string_view(pRecord->GetName()), pRecord);
            }
        }
    };

    Registered & GetRegistered(int a_iCount)
    {
        // Created on the first call and never deleted, so both look-up benchmarks share one set of
        // records when they run in the same process. Growth happens on each call, which the
        // callers make before their timed loop.
        static Registered * s_pRegistered = new Registered;
        s_pRegistered->GrowTo(a_iCount);
        return *s_pRegistered;
    }

    void BM_Registry_FromName(benchmark::State & a_State)
    {
        int const    iCount = static_cast<int>(a_State.range(0));
        Registered & Reg    = GetRegistered(iCount);
        std::size_t  i      = 0;
        for (auto _ : a_State)
        {
            benchmark::DoNotOptimize(bCPropertyObjectTypeBase::FromName(Reg.m_arrNames[i].c_str()));
            // Wraps at this run's size and not at the length of the list, which may be longer if a
            // larger size ran earlier.
            i = (i + 1) % static_cast<std::size_t>(iCount);
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Registry_FromName)->Apply(RegistrySizes);

    void BM_Baseline_UnorderedMapFind(benchmark::State & a_State)
    {
        int const    iCount = static_cast<int>(a_State.range(0));
        Registered & Reg    = GetRegistered(iCount);
        std::size_t  i      = 0;
        for (auto _ : a_State)
        {
            // The view is built from a bare C string, so its length is counted on each look-up;
            // FromName is handed the same kind of pointer.
            auto it = Reg.m_mapBaseline.find(std::string_view(Reg.m_arrNames[i].c_str()));
            // There is no test for end(): the loop relies on GrowTo having entered each of these
            // names.
            benchmark::DoNotOptimize(it->second);
            i = (i + 1) % static_cast<std::size_t>(iCount);
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_UnorderedMapFind)->Apply(RegistrySizes);
} // namespace
