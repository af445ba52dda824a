/*
 * Times the memory admin's allocation and validation calls against plain C library equivalents.
 * RunAdmin serves both tracking cases, so they differ only in the flag given to the admin's
 * constructor. File names and sizes come from one constant table built at program start, which
 * gives the admin and the malloc baseline the same sequence of sizes. Each benchmark owns its
 * blocks and frees them after the timed loop, while the admin that made them still exists.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_basemem.h"

// Tracked allocation: Malloc/Free of 8 to 512 bytes from 50 call sites with
// tracking on, with tracking off, and glibc malloc/free directly. Each run
// keeps a ring of 256 live blocks and replaces one per step.
//
// Validation: ValidateAllAllocationItems over 100k tracked blocks against a
// memcmp of the same guard words.

namespace
{
    constexpr int c_iRing  = 256;
    constexpr int c_iSites = 50;

    struct Sites
    {
        // Each site has its own buffer, so the sites differ by pointer as well as by text.
        // "bench/site_49.cpp" takes 17 characters and a terminator, which fits in 24.
        char  m_arrFiles[c_iSites][24];
        // One size per ring slot, so a slot is refilled with the same size on every lap.
        TSU32 m_arrSizes[c_iRing];
        Sites()
        {
            for (int i = 0; i < c_iSites; ++i)
                std::snprintf(m_arrFiles[i], sizeof(m_arrFiles[i]), "bench/site_%02d.cpp", i);
            TSU32 u32Seed = 12345;
            for (TSU32 & u32Size : m_arrSizes)
            {
                u32Seed = u32Seed * 214013u + 2531011u;
                // The upper 16 bits are used because the low bits of such a generator repeat
                // quickly. The remainder is 0 to 504, so sizes run from 8 to 512: the first seed
                // becomes 2644521496, its upper half is 40352, 40352 % 505 = 457, and the size is
                // 465.
                u32Size = 8 + (u32Seed >> 16) % 505;
            }
        }
    };
    Sites const s_Sites;

    void RunAdmin(benchmark::State & a_State, TSBool a_bTracking)
    {
        bCMemoryAdmin Admin(a_bTracking);
        // The slots start out null, so the first lap passes null to Free, as does the final loop
        // for slots that were never reached.
        void *        arrLive[c_iRing] = {};
        int           i = 0, iSite = 0;
        for (auto _ : a_State)
        {
            Admin.Free(arrLive[i]);
            arrLive[i] = Admin.Malloc(s_Sites.m_arrSizes[i], "Obj", "Func", s_Sites.m_arrFiles[iSite], iSite * 7);
            benchmark::DoNotOptimize(arrLive[i]);
            i     = (i + 1) % c_iRing;
            // Ring and site advance separately, so a slot is not tied to one site: slot 0 gets
            // site 0 first and site 256 % 50 = 6 on the next lap.
            iSite = (iSite + 1) % c_iSites;
        }
        for (void * p : arrLive)
            Admin.Free(p);
        a_State.SetItemsProcessed(a_State.iterations());
    }

    void BM_Tracking_MallocFree_On(benchmark::State & a_State)
    {
        RunAdmin(a_State, TSTrue);
    }
    BENCHMARK(BM_Tracking_MallocFree_On);

    void BM_Tracking_MallocFree_Off(benchmark::State & a_State)
    {
        RunAdmin(a_State, TSFalse);
    }
    BENCHMARK(BM_Tracking_MallocFree_Off);

    void BM_Baseline_Tracking_GlibcMallocFree(benchmark::State & a_State)
    {
        void * arrLive[c_iRing] = {};
        int    i                = 0;
        for (auto _ : a_State)
        {
            std::free(arrLive[i]);
            arrLive[i] = std::malloc(s_Sites.m_arrSizes[i]);
            benchmark::DoNotOptimize(arrLive[i]);
            i = (i + 1) % c_iRing;
        }
        for (void * p : arrLive)
            std::free(p);
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_Tracking_GlibcMallocFree);

    constexpr int c_iValidateBlocks = 100000;

    void BM_Tracking_ValidateAll(benchmark::State & a_State)
    {
        bCMemoryAdmin       Admin(TSTrue);
        std::vector<void *> Blocks;
        Blocks.reserve(c_iValidateBlocks);
        // Sizes cycle through 16 to 79 bytes; block 100 has 16 + 36 = 52 bytes and comes from site
        // 0.
        for (int i = 0; i < c_iValidateBlocks; ++i)
            Blocks.push_back(Admin.Malloc(16 + i % 64, "Obj", "Func", s_Sites.m_arrFiles[i % c_iSites], i % c_iSites));
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Admin.ValidateAllAllocationItems(nullptr));
        for (void * p : Blocks)
            Admin.Free(p);
        // One item is one block, so the rate reads as blocks validated per second.
        a_State.SetItemsProcessed(a_State.iterations() * c_iValidateBlocks);
    }
    BENCHMARK(BM_Tracking_ValidateAll)->Unit(benchmark::kMillisecond);

    // The same guard words checked with memcmp, block by block in allocation
    // order (the admin walks its hash chains instead).
    void BM_Baseline_Tracking_MemcmpGuards(benchmark::State & a_State)
    {
        TSU32 arrLower[4], arrUpper[4];
        for (int i = 0; i < 4; ++i)
        {
            arrLower[i] = g_u32MemoryLowerGuardWord;
            arrUpper[i] = g_u32MemoryUpperGuardWord;
        }
        struct Block
        {
            TSU8 * m_pHeap;
            TSU32  m_u32Size;
        };
        std::vector<Block> Blocks;
        Blocks.reserve(c_iValidateBlocks);
        for (int i = 0; i < c_iValidateBlocks; ++i)
        {
            TSU32 const u32Size = 16 + i % 64;
            // Layout: 16 bytes of lower guard, the payload, 16 bytes of upper guard. A payload of
            // 20 takes 52 bytes with the upper guard at offset 36. The payload is never written or
            // read.
            auto *      pHeap   = static_cast<TSU8 *>(std::malloc(u32Size + 32));
            std::memcpy(pHeap, arrLower, 16);
            std::memcpy(pHeap + 16 + u32Size, arrUpper, 16);
            Blocks.push_back({pHeap, u32Size});
        }
        for (auto _ : a_State)
        {
            int iBad = 0;
            // Both guards of every block are compared even after a mismatch, so the work per pass
            // is constant; a block adds 0, 1 or 2 to the count.
            for (Block const & B : Blocks)
                iBad += (std::memcmp(B.m_pHeap, arrLower, 16) != 0) +
                        (std::memcmp(B.m_pHeap + 16 + B.m_u32Size, arrUpper, 16) != 0);
            benchmark::DoNotOptimize(iBad);
        }
        for (Block const & B : Blocks)
            std::free(B.m_pHeap);
        a_State.SetItemsProcessed(a_State.iterations() * c_iValidateBlocks);
    }
    BENCHMARK(BM_Baseline_Tracking_MemcmpGuards)->Unit(benchmark::kMillisecond);
} // namespace
