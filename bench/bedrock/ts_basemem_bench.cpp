#include "bedrock/kernel/ts_basemem.h"

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/ts_benchheap.h"

// Malloc and Free of 8 to 512 bytes through the memory admin against glibc
// malloc/free, on 1 and 4 threads. Each thread keeps a ring of 256 live
// blocks and replaces one per step, so sizes mix the way they do in use.

namespace
{
    constexpr int c_iRing = 256;

    struct SizeTable
    {
        TSU32 m_arrSizes[c_iRing];
        SizeTable()
        {
            TSU32 u32Seed = 12345;
            for (TSU32 & u32Size : m_arrSizes)
            {
                u32Seed = u32Seed * 214013u + 2531011u;
                u32Size = 8 + (u32Seed >> 16) % 505; // 8 .. 512
            }
        }
    };
    SizeTable const s_Sizes;

    void BM_MemoryAdmin_MallocFree(benchmark::State & a_State)
    {
        bCMemoryAdmin & Admin            = bCMemoryAdmin::GetInstance();
        void *          arrLive[c_iRing] = {};
        int             i                = 0;
        for (auto _ : a_State)
        {
            Admin.Free(arrLive[i]);
            arrLive[i] = Admin.Malloc(s_Sizes.m_arrSizes[i]);
            benchmark::DoNotOptimize(arrLive[i]);
            i = (i + 1) % c_iRing;
        }
        for (void * p : arrLive)
            Admin.Free(p);
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_MemoryAdmin_MallocFree)->Threads(1)->Threads(4)->UseRealTime()->Setup(g_FixBenchHeap);

    void BM_Baseline_GlibcMallocFree(benchmark::State & a_State)
    {
        void * arrLive[c_iRing] = {};
        int    i                = 0;
        for (auto _ : a_State)
        {
            std::free(arrLive[i]);
            arrLive[i] = std::malloc(s_Sizes.m_arrSizes[i]);
            benchmark::DoNotOptimize(arrLive[i]);
            i = (i + 1) % c_iRing;
        }
        for (void * p : arrLive)
            std::free(p);
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_GlibcMallocFree)->Threads(1)->Threads(4)->UseRealTime()->Setup(g_FixBenchHeap);
} // namespace
