// The tracking mode of the memory admin: guarded blocks, tracking records,
// allocation sites, per-subsystem statistics, validation and reports.
//
// Bookkeeping (record blocks, sites, hash tables, report scratch arrays)
// comes from the pool directly, never through the admin, so that a report
// does not count or disturb what it reports.

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // Both tables are arrays of chain heads, so a lookup costs one index computation and a walk
    // along one chain. The sizes appear only through these constants, in the allocation, the
    // clearing, the index functions and the loops, and must stay the same for as long as a table
    // lives.
    constexpr TSU32 c_u32ItemHashSize    = 4096;
    constexpr TSU32 c_u32SummeryHashSize = 1024;
    // Records are made 256 at a time and recycled through a free list, so most tracked allocations
    // need no extra pool call for their record.
    constexpr TSU32 c_u32ItemsPerBlock   = 256;
    constexpr TSU32 c_u32GuardWords      = 4;
    constexpr TSU32 c_u32TextLength      = g_u32MemorySummeryTextSize - 1; // 254
    constexpr TSU32 c_u32SmallBlockLimit = 550;
    constexpr TSU32 c_u32FreeListLimit   = 65535;
    // What the reports state as the bookkeeping cost of one site and one
    // record ("DebugHeap"): the sizes of the original 32-bit layout, kept so
    // that reports compare across builds.
    constexpr TSU32 c_u32ReportedSummerySize = 816;
    constexpr TSU32 c_u32ReportedItemSize    = 36;

    char const c_pcNoLeaks[] = "bCMemoryAdmin::DumpLeakReport -> No leaks detected!\n";
    char const c_pcNoDescriptor[] =
        "bCMemoryAdmin::AllocatePure - Unable to allocate memory for internal memory pool descriptor";
    char const c_pcAllocateFailed[]   = "bCMemoryAdmin::AllocatePure - Allocation failed. Out of memory.";
    char const c_pcNotInPool[]        = "bCMemoryAdmin::ReallocPure - Requested memory is not in internal memory pool";
    char const c_pcReallocateFailed[] = "bCMemoryAdmin::ReallocPure - Reallocation failed. Out of memory.";
    char const c_pcDashes[]           = "---------------------------------------------------------------------";

    // Whole guard images, so that validation can compare 16 bytes in one step and look at single
    // words only when that comparison fails.
    TSU32 const s_arrLowerGuard[4] = {g_u32MemoryLowerGuardWord, g_u32MemoryLowerGuardWord, g_u32MemoryLowerGuardWord,
                                      g_u32MemoryLowerGuardWord};
    TSU32 const s_arrUpperGuard[4] = {g_u32MemoryUpperGuardWord, g_u32MemoryUpperGuardWord, g_u32MemoryUpperGuardWord,
                                      g_u32MemoryUpperGuardWord};

    TSU32 ItemHashIndex(void const * a_pPtr)
    {
        // Dividing by 16 drops the low four address bits, which carry little information for
        // aligned blocks. The address 0x12345670 gives 0x1234567, and modulo 4096 that is chain
        // 0x567. Addresses 65536 bytes apart share a chain, so a match still has to compare the
        // full address.
        return static_cast<TSU32>((reinterpret_cast<std::uintptr_t>(a_pPtr) / 16) % c_u32ItemHashSize);
    }

    TSU32 SummeryHashIndex(TSI32 a_iLine)
    {
        return (static_cast<TSU32>(a_iLine) / 4) % c_u32SummeryHashSize;
    }

    // Copies at most 254 characters; "-" for null.
    void CopySiteText(char (&a_acDest)[g_u32MemorySummeryTextSize], char const * a_pcText)
    {
        if (!a_pcText)
            a_pcText = "-";
        // The scan stops after 254 characters, so a longer text is cut and the terminator written
        // below fits in the 255-byte array at index 254 at the latest.
        std::size_t Length = strnlen(a_pcText, c_u32TextLength);
        std::memcpy(a_acDest, a_pcText, Length);
        a_acDest[Length] = '\0';
    }

    // Writes both guards around a user area of the given size. The caller must have room for that
    // size plus 32 bytes from the heap address on.
    void WriteGuards(void * a_pHeap, TSU32 a_u32PtrSize)
    {
        TSU8 * pHeap = static_cast<TSU8 *>(a_pHeap);
        for (TSU32 i = 0; i < c_u32GuardWords; ++i)
        {
            // The words are copied bytewise because the upper guard follows the user bytes without
            // padding: for a size of 5 it starts at offset 16 + 5 = 21, which is not a multiple of
            // 4.
            std::memcpy(pHeap + 4 * i, &g_u32MemoryLowerGuardWord, 4);
            std::memcpy(pHeap + g_u32MemoryGuardSize + a_u32PtrSize + 4 * i, &g_u32MemoryUpperGuardWord, 4);
        }
    }

    // The size class counter of a heap size.
    TSU32 & SizeClass(bSAllocationSummery & a_Summery, TSU32 a_u32HeapSize)
    {
        // The class depends on the heap size, guards included: a request of 517 bytes gives 549
        // and counts as small, 518 gives 550 and moves to the middle class, and 65503 gives 65535
        // and is the first of the large class. The result is a reference, so callers add to or
        // subtract from the counter directly. They must pass the same heap size when removing a
        // block as when adding it.
        if (a_u32HeapSize < c_u32SmallBlockLimit)
            return a_Summery.m_u32SmallAllocs;
        if (a_u32HeapSize < c_u32FreeListLimit)
            return a_Summery.m_u32FreeListAllocs;
        return a_Summery.m_u32HeapAllocs;
    }

    // Pointers print as "0x" and at least eight hex digits.
    struct bSPointerText
    {
        char m_acText[24];
        explicit bSPointerText(void const * a_p)
        {
            // Eight digits are a minimum, not a limit. A 64-bit address takes up to 16 digits,
            // which with the prefix and the terminator makes 19 characters and fits the buffer of
            // 24.
            std::snprintf(m_acText, sizeof(m_acText), "0x%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(a_p));
        }
    };

    // The attribute lets the compiler check the arguments against the format; the positions 3 and
    // 4 count the callback and the record as the first two parameters. A null callback makes the
    // call do nothing, so most reports can pass theirs on unchecked.
    __attribute__((format(printf, 3, 4))) void Emit(bFMemoryReportCallback   a_pfnCallback,
                                                    bSAllocationItem const * a_pItem, char const * a_pcFormat, ...)
    {
        if (!a_pfnCallback)
            return;
        char    acText[2048];
        va_list Args;
        va_start(Args, a_pcFormat);
        // A text longer than 2047 characters is cut rather than overrunning the buffer. The buffer
        // lives on the stack, so a callback that wants to keep the text has to copy it.
        std::vsnprintf(acText, sizeof(acText), a_pcFormat, Args);
        va_end(Args);
        a_pfnCallback(acText, a_pItem);
    }

    __attribute__((format(printf, 1, 2))) void DebugOut(char const * a_pcFormat, ...)
    {
        char    acText[2048];
        va_list Args;
        va_start(Args, a_pcFormat);
        std::vsnprintf(acText, sizeof(acText), a_pcFormat, Args);
        va_end(Args);
        g_OutputDebugString(acText);
    }

    // A share in percent; 0 when the total is 0.
    TSF64 Share(TSU32 a_u32Part, TSU32 a_u32Total)
    {
        return a_u32Total ? 100.0 * static_cast<TSF64>(a_u32Part) / static_cast<TSF64>(a_u32Total) : 0.0;
    }

    // Stands in when no free-check callback is set. It adds a line break to each text, and its
    // result has no effect on the report.
    bool DebugOutputCallback(char const * a_pcText, bSAllocationItem const *)
    {
        g_OutputDebugString(a_pcText);
        g_OutputDebugString("\n");
        return true;
    }

    void AddToStatistics(bSMemoryStatistics & a_Stats, TSU32 a_u32Ptr, TSU32 a_u32Heap)
    {
        a_Stats.m_u32CurrentPtrBytes += a_u32Ptr;
        a_Stats.m_u32CurrentHeapBytes += a_u32Heap;
        a_Stats.m_u32CurrentCount += 1;
        // The peaks are taken after the current values have been raised, so that the new block
        // counts towards them.
        a_Stats.m_u32PeakPtrBytes  = std::max(a_Stats.m_u32PeakPtrBytes, a_Stats.m_u32CurrentPtrBytes);
        a_Stats.m_u32PeakHeapBytes = std::max(a_Stats.m_u32PeakHeapBytes, a_Stats.m_u32CurrentHeapBytes);
        a_Stats.m_u32PeakCount     = std::max(a_Stats.m_u32PeakCount, a_Stats.m_u32CurrentCount);
        a_Stats.m_u32AccumulatedPtrBytes += a_u32Ptr;
        a_Stats.m_u32AccumulatedHeapBytes += a_u32Heap;
        a_Stats.m_u32AccumulatedCount += 1;
        // The grow size is added up as an unsigned number and cast back, because unsigned
        // arithmetic wraps by definition while signed overflow is undefined.
        a_Stats.m_iGrowSize = static_cast<TSI32>(static_cast<TSU32>(a_Stats.m_iGrowSize) + a_u32Ptr);
        a_Stats.m_iGrowCount += 1;
    }

    // The counterpart of AddToStatistics. It needs the very sizes that were added for the block,
    // or the current values drift. Peaks and accumulated values stay, since they describe the
    // past.
    void RemoveFromStatistics(bSMemoryStatistics & a_Stats, TSU32 a_u32Ptr, TSU32 a_u32Heap)
    {
        a_Stats.m_u32CurrentPtrBytes -= a_u32Ptr;
        a_Stats.m_u32CurrentHeapBytes -= a_u32Heap;
        a_Stats.m_u32CurrentCount -= 1;
        a_Stats.m_iGrowSize = static_cast<TSI32>(static_cast<TSU32>(a_Stats.m_iGrowSize) - a_u32Ptr);
        a_Stats.m_iGrowCount -= 1;
    }

    // A resize: current bytes and grow size move by the difference, peaks
    // rise, growth is accumulated; counts stay.
    void ResizeInStatistics(bSMemoryStatistics & a_Stats, TSU32 a_u32OldPtr, TSU32 a_u32OldHeap, TSU32 a_u32NewPtr,
                            TSU32 a_u32NewHeap)
    {
        // Subtracting first may wrap below zero for a moment, but unsigned arithmetic brings the
        // sum back to the right value once the new size is added.
        a_Stats.m_u32CurrentPtrBytes  = a_Stats.m_u32CurrentPtrBytes - a_u32OldPtr + a_u32NewPtr;
        a_Stats.m_u32CurrentHeapBytes = a_Stats.m_u32CurrentHeapBytes - a_u32OldHeap + a_u32NewHeap;
        a_Stats.m_iGrowSize = static_cast<TSI32>(static_cast<TSU32>(a_Stats.m_iGrowSize) - a_u32OldPtr + a_u32NewPtr);
        a_Stats.m_u32PeakPtrBytes  = std::max(a_Stats.m_u32PeakPtrBytes, a_Stats.m_u32CurrentPtrBytes);
        a_Stats.m_u32PeakHeapBytes = std::max(a_Stats.m_u32PeakHeapBytes, a_Stats.m_u32CurrentHeapBytes);
        // Only growth is accumulated. A resize from 100 to 300 bytes adds 200 to the accumulated
        // bytes, while one from 300 to 100 adds nothing; without the condition the unsigned
        // difference would wrap to a huge number. The heap sizes move by the same difference,
        // because both contain the same 32 guard bytes.
        if (a_u32NewPtr > a_u32OldPtr)
        {
            a_Stats.m_u32AccumulatedPtrBytes += a_u32NewPtr - a_u32OldPtr;
            a_Stats.m_u32AccumulatedHeapBytes += a_u32NewHeap - a_u32OldHeap;
        }
    }

    bSMemoryStatistics & SubSystemStatistics(bSMemoryStatistics * a_pStats, bSAllocationSummery const * a_pSummery)
    {
        // A missing site counts under "None". So does the tag 15 or anything above it: index 15
        // holds the totals, which the callers update separately, and a block tagged with it would
        // otherwise be counted there twice.
        TSU32 u32SubSystem = a_pSummery ? a_pSummery->m_u32SubSystem : 0u;
        if (u32SubSystem >= bEMemorySubSystem_All)
            u32SubSystem = bEMemorySubSystem_None;
        return a_pStats[u32SubSystem];
    }
} // namespace

// Selects the field of a site by which CollectTopTen sorts and sums. The header only declares the
// type with its underlying type, so a new key needs a value here, a case in KeyOf and a public
// method that passes it.
enum bCMemoryAdmin::bETopTenKey : TSI32
{
    bETopTenKey_Footprint,
    bETopTenKey_GrowSize,
    bETopTenKey_MaxFootprint,
    bETopTenKey_ItemCount,
    bETopTenKey_GrowCount,
    bETopTenKey_SmallAllocs,
    bETopTenKey_FreeListAllocs,
    bETopTenKey_HeapAllocs
};

// ---------------------------------------------------------------------------
// Set-up and tear-down of the tracking tables
// ---------------------------------------------------------------------------

void bCMemoryAdmin::StartTracking()
{
    // A second call while tracking must not get past this point, since new tables would replace
    // the old ones and cut off every live record. Without a pool there is nowhere to take the
    // tables from.
    if (m_bTracking || !m_pPool)
        return;
    void * pItems     = m_pPool->Allocate(c_u32ItemHashSize * sizeof(bSAllocationItem *));
    void * pSummeries = m_pPool->Allocate(c_u32SummeryHashSize * sizeof(bSAllocationSummery *));
    if (!pItems || !pSummeries)
    {
        // Without its tables the admin keeps working untracked.
        m_pPool->Free(pItems);
        m_pPool->Free(pSummeries);
        return;
    }
    // Null is the end of a chain, so every head has to start as null before the first lookup.
    std::memset(pItems, 0, c_u32ItemHashSize * sizeof(bSAllocationItem *));
    std::memset(pSummeries, 0, c_u32SummeryHashSize * sizeof(bSAllocationSummery *));
    m_ppItemHash    = static_cast<bSAllocationItem **>(pItems);
    m_ppSummeryHash = static_cast<bSAllocationSummery **>(pSummeries);
    // The flag is read without the lock, so it goes up only when both tables are cleared and in
    // place.
    m_bTracking     = TSTrue;
}

void bCMemoryAdmin::StopTracking()
{
    if (!m_pPool)
        return;
    // Blocks still live stay with their owners; only the bookkeeping goes.
    if (m_ppSummeryHash)
    {
        for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
        {
            for (bSAllocationSummery * p = m_ppSummeryHash[i]; p;)
            {
                // The link is read before the site is released, because it lies in the memory that
                // is being freed.
                bSAllocationSummery * pNext = p->m_pNext;
                m_pPool->Free(p);
                p = pNext;
            }
        }
    }
    // Records are released by whole blocks of 256, never one by one. Live and free records both
    // lie in these blocks, so the hash chains and the free list point into freed memory from here
    // on and are dropped below.
    for (TSU32 i = 0; i < m_u32ItemBlockCount; ++i)
        m_pPool->Free(m_ppItemBlocks[i]);
    m_pPool->Free(m_ppItemBlocks);
    m_pPool->Free(m_ppItemHash);
    m_pPool->Free(m_ppSummeryHash);
    // With the pointers null and the counts zero, a repeated call finds nothing left to release,
    // and tracking can be started again with empty tables.
    m_ppItemBlocks      = nullptr;
    m_u32ItemBlockCount = 0;
    m_pFreeItems        = nullptr;
    m_ppItemHash        = nullptr;
    m_ppSummeryHash     = nullptr;
    m_u32SummeryCount   = 0;
    m_bTracking         = TSFalse;
}

void bCMemoryAdmin::SetFreeCheckCallback(bFMemoryReportCallback a_pfnCallback)
{
    m_pfnFreeCheck = a_pfnCallback;
}

// ---------------------------------------------------------------------------
// Tracked allocation, reallocation and free (the lock is held by the caller)
// ---------------------------------------------------------------------------

void * bCMemoryAdmin::TrackedAllocate(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                                      char const * a_pcFunctionName, bEMemoryAllocationType a_enuType, TSU32 a_u32Size,
                                      char const *& a_pcFailure)
{
    // The failure text is set first to the general out-of-memory message, so that the early
    // returns below need not care about it. Only a failure to get record storage replaces it.
    // After a success the caller has to ignore the text.
    a_pcFailure = c_pcAllocateFailed;
    if (!m_pPool)
        return nullptr;
    // The counter moves before anything can fail, so a failed attempt uses up a number too and the
    // IDs of live blocks can have gaps.
    ++m_u32AllocationCounter;
    bEMemorySubSystem const enuSubSystem = GetMemorySubSystemStack().GetActualMemorySubSystem();

    char acFunction[g_u32MemorySummeryTextSize];
    char acFile[g_u32MemorySummeryTextSize];
    // The texts are cut before the search, because the stored ones were cut in the same way. A
    // path of 300 characters compared at full length would never match its own 254 stored
    // characters, and each allocation from that place would create another site.
    CopySiteText(acFunction, a_pcFunctionName);
    CopySiteText(acFile, a_pcFile);

    // The site.
    TSU32 const           u32Chain = SummeryHashIndex(a_iLine);
    bSAllocationSummery * pSummery = m_ppSummeryHash[u32Chain];
    for (; pSummery; pSummery = pSummery->m_pNext)
    {
        // The cheap number comparisons come first and the string comparisons run only for
        // candidates with the same line and subsystem. The object name is not part of the key: two
        // object types allocated from the same line share one site, under the name that came
        // first.
        if (pSummery->m_iLine == a_iLine && pSummery->m_u32SubSystem == static_cast<TSU32>(enuSubSystem) &&
            std::strcmp(pSummery->m_acFunctionName, acFunction) == 0 &&
            std::strcmp(pSummery->m_acSourceFile, acFile) == 0)
            break;
    }
    if (!pSummery)
    {
        // A site is created once and stays until StopTracking, even when its last block is freed.
        // Pointers from records to sites therefore stay valid while tracking runs, and reports
        // have to expect sites with no live blocks.
        pSummery = static_cast<bSAllocationSummery *>(m_pPool->Allocate(sizeof(bSAllocationSummery)));
        if (!pSummery)
            return nullptr;
        std::memset(pSummery, 0, sizeof(bSAllocationSummery));
        std::memcpy(pSummery->m_acSourceFile, acFile, sizeof(acFile));
        CopySiteText(pSummery->m_acObjectName, a_pcObjectName);
        std::memcpy(pSummery->m_acFunctionName, acFunction, sizeof(acFunction));
        pSummery->m_iLine         = a_iLine;
        pSummery->m_u32SubSystem  = static_cast<TSU32>(enuSubSystem);
        // New sites go to the head of the chain, so no walk to its end is needed.
        pSummery->m_pNext         = m_ppSummeryHash[u32Chain];
        m_ppSummeryHash[u32Chain] = pSummery;
        ++m_u32SummeryCount;
    }

    // A record, from a new block of 256 when none is free.
    if (!m_pFreeItems)
    {
        auto * pBlock =
            static_cast<bSAllocationItem *>(m_pPool->Allocate(c_u32ItemsPerBlock * sizeof(bSAllocationItem)));
        // The list of record blocks grows by one pointer per 256 records. On the first call the
        // list is null and Reallocate acts as an allocation. When the record block itself could
        // not be had, the list is left untouched.
        auto ** ppBlocks = static_cast<bSAllocationItem **>(
            pBlock ? m_pPool->Reallocate(m_ppItemBlocks, (m_u32ItemBlockCount + 1) * sizeof(bSAllocationItem *))
                   : nullptr);
        if (!ppBlocks)
        {
            // When the list cannot grow, the old list is still valid and stays in the member; only
            // the new record block goes back, since nothing could find it later.
            m_pPool->Free(pBlock);
            a_pcFailure = c_pcNoDescriptor;
            return nullptr;
        }
        // The clearing matters beyond the links: a null heap address marks a record as free, and
        // ValidateAllAllocationItems relies on that to skip it.
        std::memset(static_cast<void *>(pBlock), 0, c_u32ItemsPerBlock * sizeof(bSAllocationItem));
        // Links record 0 to 1 and so on up to 254 to 255. The last record keeps the null link from
        // the clearing and ends the free list.
        for (TSU32 i = 0; i + 1 < c_u32ItemsPerBlock; ++i)
            pBlock[i].m_pNext = &pBlock[i + 1];
        m_pFreeItems                        = pBlock;
        m_ppItemBlocks                      = ppBlocks;
        m_ppItemBlocks[m_u32ItemBlockCount] = pBlock;
        ++m_u32ItemBlockCount;
    }

    // Checked before the addition, which would otherwise wrap. The largest size accepted is
    // 0xFFFFFFDF, giving a heap size of 0xFFFFFFFF; one byte more would give 0 and a tiny block.
    if (a_u32Size > UINT32_MAX - 2 * g_u32MemoryGuardSize)
        return nullptr;
    TSU32 const u32HeapSize = a_u32Size + 2 * g_u32MemoryGuardSize;
    void *      pHeap       = m_pPool->Allocate(u32HeapSize);
    if (!pHeap)
        return nullptr;

    // The record leaves the free list only now that the heap block exists, so a failed allocation
    // above has nothing to put back. The link has to be read before the record is cleared.
    bSAllocationItem * pItem = m_pFreeItems;
    m_pFreeItems             = pItem->m_pNext;
    std::memset(static_cast<void *>(pItem), 0, sizeof(bSAllocationItem));
    pItem->m_u32HeapSize      = u32HeapSize;
    // The size is kept in a signed field. Calculations cast it back to unsigned, which restores
    // sizes of 2 GB and more: 3000000000 is stored as -1294967296 and comes back unchanged.
    pItem->m_iPtrSize         = static_cast<TSI32>(a_u32Size);
    pItem->m_pHeapAddress     = pHeap;
    pItem->m_pPtrAddress      = static_cast<TSU8 *>(pHeap) + g_u32MemoryGuardSize;
    // The field has three bits, which exactly holds the kinds 0 to 7. A ninth kind would need a
    // wider field as well as a new mask.
    pItem->m_u8AllocationType = static_cast<TSU8>(a_enuType) & 7;
    pItem->m_u32AllocationID  = m_u32AllocationCounter;
    pItem->m_pSummery         = pSummery;

    // The record is filed under the address the caller receives, not under the heap address,
    // because that is what Free and Realloc will be given. The head is held as a reference, so the
    // assignment after the links changes the table itself.
    bSAllocationItem *& pHead = m_ppItemHash[ItemHashIndex(pItem->m_pPtrAddress)];
    pItem->m_pNext            = pHead;
    if (pHead)
        pHead->m_pPrevious = pItem;
    pHead = pItem;

    pSummery->m_u32ItemCount += 1;
    pSummery->m_u32Footprint += a_u32Size;
    pSummery->m_u32HeapFootprint += u32HeapSize;
    pSummery->m_iGrowCount += 1;
    pSummery->m_iGrowSize       = static_cast<TSI32>(static_cast<TSU32>(pSummery->m_iGrowSize) + a_u32Size);
    // Taken after the footprint has grown, so the highest value includes this block.
    pSummery->m_u32MaxFootprint = std::max(pSummery->m_u32MaxFootprint, pSummery->m_u32Footprint);
    SizeClass(*pSummery, u32HeapSize) += 1;

    // Each block is counted twice on purpose, in the totals and in its subsystem.
    // TrackedReallocate and TrackedFree update the same pair, which keeps the two in step.
    AddToStatistics(m_arrStatistics[bEMemorySubSystem_All], a_u32Size, u32HeapSize);
    AddToStatistics(SubSystemStatistics(m_arrStatistics, pSummery), a_u32Size, u32HeapSize);

    WriteGuards(pHeap, a_u32Size);
    // Only the user's bytes are cleared, so the guards written just before stay whole.
    if (a_enuType == bEMemoryAllocationType_Calloc)
        std::memset(pItem->m_pPtrAddress, 0, a_u32Size);
    return pItem->m_pPtrAddress;
}

void * bCMemoryAdmin::TrackedReallocate(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                                        char const * a_pcFunctionName, bEMemoryAllocationType a_enuType,
                                        TSU32 a_u32Size, void * a_pBlock, char const *& a_pcFailure)
{
    // A null block is handled before the counter moves, since TrackedAllocate advances it itself
    // and the call would otherwise use two numbers.
    if (!a_pBlock)
    {
        void * pBlock =
            TrackedAllocate(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName, a_enuType, a_u32Size, a_pcFailure);
        // Only the general message is exchanged for the one that names the reallocation; the
        // message about record storage passes through. Comparing the pointers is enough, because
        // the text is one of the constant arrays of this file.
        if (!pBlock && a_pcFailure == c_pcAllocateFailed)
            a_pcFailure = c_pcReallocateFailed;
        return pBlock;
    }
    ++m_u32AllocationCounter;
    bSAllocationItem * pItem = FindAllocationItem(a_pBlock);
    if (!pItem)
    {
        // An address without a record is refused and nothing is changed. This covers blocks freed
        // already, pointers into the middle of a block and blocks made elsewhere.
        a_pcFailure = c_pcNotInPool;
        return nullptr;
    }
    a_pcFailure = c_pcReallocateFailed;
    if (!m_pPool || a_u32Size > UINT32_MAX - 2 * g_u32MemoryGuardSize)
        return nullptr;
    TSU32 const u32NewHeap = a_u32Size + 2 * g_u32MemoryGuardSize;
    // The pool gets the heap address, so the lower guard moves along with the contents and the
    // user's bytes stay at offset 16. On failure the record has not been touched and still
    // describes the old block, which stays valid.
    void *      pHeap      = m_pPool->Reallocate(pItem->m_pHeapAddress, u32NewHeap);
    if (!pHeap)
        return nullptr;

    // The old values are saved before the record is overwritten: the sizes are needed to correct
    // the counters and the old address to find the old chain.
    TSU32 const           u32OldPtr  = static_cast<TSU32>(pItem->m_iPtrSize);
    TSU32 const           u32OldHeap = pItem->m_u32HeapSize;
    void * const          pOldPtr    = pItem->m_pPtrAddress;
    bSAllocationSummery * pSummery   = pItem->m_pSummery;

    pItem->m_u32HeapSize      = u32NewHeap;
    pItem->m_pHeapAddress     = pHeap;
    pItem->m_iPtrSize         = static_cast<TSI32>(a_u32Size);
    pItem->m_pPtrAddress      = static_cast<TSU8 *>(pHeap) + g_u32MemoryGuardSize;
    pItem->m_u8AllocationType = static_cast<TSU8>(a_enuType) & 7;
    // The new number makes a resized block appear in the next CollectItemSummaryDiff, even when it
    // was first made long before the mark.
    pItem->m_u32AllocationID  = m_u32AllocationCounter;

    // A block resized in place keeps its address and thus its chain, so the links need no change.
    if (pItem->m_pPtrAddress != pOldPtr)
    {
        // Move the record to the chain of its new address.
        if (pItem->m_pPrevious)
            pItem->m_pPrevious->m_pNext = pItem->m_pNext;
        else
            m_ppItemHash[ItemHashIndex(pOldPtr)] = pItem->m_pNext;
        if (pItem->m_pNext)
            pItem->m_pNext->m_pPrevious = pItem->m_pPrevious;
        bSAllocationItem *& pHead = m_ppItemHash[ItemHashIndex(pItem->m_pPtrAddress)];
        pItem->m_pPrevious        = nullptr;
        pItem->m_pNext            = pHead;
        if (pHead)
            pHead->m_pPrevious = pItem;
        pHead = pItem;
    }

    ResizeInStatistics(m_arrStatistics[bEMemorySubSystem_All], u32OldPtr, u32OldHeap, a_u32Size, u32NewHeap);
    ResizeInStatistics(SubSystemStatistics(m_arrStatistics, pSummery), u32OldPtr, u32OldHeap, a_u32Size, u32NewHeap);
    // The upper guard has to follow the new size. Growing from 100 to 300 bytes moves it from
    // offset 116 to 316; the old guard words are left in the user's bytes 100 to 115, since bytes
    // beyond the old size are not cleared.
    WriteGuards(pHeap, a_u32Size);

    // The block stays with the site that first made it. The file, line and names passed to a
    // resize are used only when the block was null, so growth shows up where the block was born.
    if (pSummery)
    {
        pSummery->m_u32Footprint     = pSummery->m_u32Footprint - u32OldPtr + a_u32Size;
        pSummery->m_u32HeapFootprint = pSummery->m_u32HeapFootprint - u32OldHeap + u32NewHeap;
        pSummery->m_iGrowSize = static_cast<TSI32>(static_cast<TSU32>(pSummery->m_iGrowSize) - u32OldPtr + a_u32Size);
        pSummery->m_u32MaxFootprint = std::max(pSummery->m_u32MaxFootprint, pSummery->m_u32Footprint);
        // The block leaves the class of its old heap size and enters that of the new one. From 500
        // to 600 user bytes the heap size goes from 532 to 632, so the small counter falls and the
        // middle one rises; within one class the two steps cancel out.
        SizeClass(*pSummery, u32OldHeap) -= 1;
        SizeClass(*pSummery, u32NewHeap) += 1;
    }
    return pItem->m_pPtrAddress;
}

void bCMemoryAdmin::TrackedFree(void * a_pBlock)
{
    bSAllocationItem * pItem = FindAllocationItem(a_pBlock);
    if (!pItem || !m_pPool)
        return; // not ours, or freed already: nothing changes
    // Damage found now is reported before the evidence goes.
    ValidateAllocationItem(m_pfnFreeCheck ? m_pfnFreeCheck : &DebugOutputCallback, pItem);

    // The record is unlinked while it still holds its address, which is needed to find the chain
    // head. After the clearing further down that address would be gone.
    if (pItem->m_pPrevious)
        pItem->m_pPrevious->m_pNext = pItem->m_pNext;
    else
        m_ppItemHash[ItemHashIndex(pItem->m_pPtrAddress)] = pItem->m_pNext;
    if (pItem->m_pNext)
        pItem->m_pNext->m_pPrevious = pItem->m_pPrevious;

    // The pool has to get the start of the heap block, 16 bytes ahead of the caller's pointer. The
    // record lies in separate memory, so its sizes can still be read afterwards.
    m_pPool->Free(pItem->m_pHeapAddress);

    TSU32 const           u32Ptr   = static_cast<TSU32>(pItem->m_iPtrSize);
    TSU32 const           u32Heap  = pItem->m_u32HeapSize;
    bSAllocationSummery * pSummery = pItem->m_pSummery;
    if (pSummery)
    {
        // Takes back what the allocation and later resizes added, with the sizes now in the
        // record. The maximum footprint is left alone, and the site stays in its chain even when
        // its count reaches 0.
        pSummery->m_u32ItemCount -= 1;
        pSummery->m_u32Footprint -= u32Ptr;
        pSummery->m_u32HeapFootprint -= u32Heap;
        pSummery->m_iGrowCount -= 1;
        pSummery->m_iGrowSize = static_cast<TSI32>(static_cast<TSU32>(pSummery->m_iGrowSize) - u32Ptr);
        SizeClass(*pSummery, u32Heap) -= 1;
    }
    RemoveFromStatistics(m_arrStatistics[bEMemorySubSystem_All], u32Ptr, u32Heap);
    RemoveFromStatistics(SubSystemStatistics(m_arrStatistics, pSummery), u32Ptr, u32Heap);

    // Clearing the heap address marks the record as free for ValidateAllAllocationItems. The
    // record then goes to the head of the free list and is the first to be used again.
    std::memset(static_cast<void *>(pItem), 0, sizeof(bSAllocationItem));
    pItem->m_pNext = m_pFreeItems;
    m_pFreeItems   = pItem;
}

// ---------------------------------------------------------------------------
// Lookup and validation
// ---------------------------------------------------------------------------

bSAllocationItem * bCMemoryAdmin::FindAllocationItem(void const * a_pBlock) const
{
    if (!m_bTracking || !m_ppItemHash || !a_pBlock)
        return nullptr;
    // Only the exact address given to the caller matches. A pointer into the middle of a block, or
    // the heap address itself, finds nothing.
    for (bSAllocationItem * p = m_ppItemHash[ItemHashIndex(a_pBlock)]; p; p = p->m_pNext)
        if (p->m_pPtrAddress == a_pBlock)
            return p;
    return nullptr;
}

bECheckPtr bCMemoryAdmin::CheckMemoryBlock(void const * a_pBlock) const
{
    // The order of the checks decides the answer: with tracking off even a null block gives
    // TrackingOff, and Null is returned only by an admin that tracks.
    if (!m_bTracking)
        return bECheckPtr_TrackingOff;
    if (!a_pBlock)
        return bECheckPtr_Null;
    bSAllocationItem const * pItem = FindAllocationItem(a_pBlock);
    if (!pItem)
        return bECheckPtr_NotTracked;
    // The null callback makes the validation silent; only its result is used.
    return ValidateAllocationItem(nullptr, pItem) ? bECheckPtr_Valid : bECheckPtr_Corrupted;
}

TSBool bCMemoryAdmin::ValidateAllocationItem(bFMemoryReportCallback   a_pfnCallback,
                                             bSAllocationItem const * a_pItem) const
{
    // The false here means "not shown to be intact" and comes without any report line. A record
    // with a null heap address is a free one and has no guards to read.
    if (!m_bTracking || !a_pItem || !a_pItem->m_pHeapAddress)
        return TSFalse;
    TSU8 const * pHeap  = static_cast<TSU8 const *>(a_pItem->m_pHeapAddress);
    TSU32 const  u32Ptr = static_cast<TSU32>(a_pItem->m_iPtrSize);
    // The common case first: both guards whole.
    if (std::memcmp(pHeap, s_arrLowerGuard, g_u32MemoryGuardSize) == 0 &&
        std::memcmp(pHeap + g_u32MemoryGuardSize + u32Ptr, s_arrUpperGuard, g_u32MemoryGuardSize) == 0)
        return TSTrue;
    TSBool bValid = TSTrue;
    for (TSU32 i = 0; i < c_u32GuardWords; ++i)
    {
        // The words are checked in pairs, lower word i and then upper word i, so the lines for the
        // two guards can alternate. A block with all eight words overwritten gives eight
        // corruption lines, each followed by the record's text.
        for (int iUpper = 0; iUpper < 2; ++iUpper)
        {
            TSU32 u32Word = 0;
            // Copied instead of read through a pointer, because the upper guard can start at any
            // address, depending on the user size.
            std::memcpy(&u32Word, pHeap + (iUpper ? g_u32MemoryGuardSize + u32Ptr : 0) + 4 * i, 4);
            if (u32Word == (iUpper ? g_u32MemoryUpperGuardWord : g_u32MemoryLowerGuardWord))
                continue;
            bValid = TSFalse;
            // Without a callback the loop still runs on to the end, but the result is already
            // settled.
            if (!a_pfnCallback)
                continue;
            bSAllocationSummery const * pSummery = a_pItem->m_pSummery;
            bSPointerText const         Ptr(a_pItem->m_pPtrAddress);
            bSPointerText const         Heap(a_pItem->m_pHeapAddress);
            Emit(a_pfnCallback, a_pItem,
                 "<corrupted, %s> Ptr: %s | Heap: %s | Ptr,HeapSize: %d, %d bytes | ClsObj: %s  #%d (%s) | "
                 "Alloctype: %s | ID: %d \n ",
                 iUpper ? "upperbound" : "lowerbound", Ptr.m_acText, Heap.m_acText, a_pItem->m_iPtrSize,
                 static_cast<TSI32>(a_pItem->m_u32HeapSize), pSummery ? pSummery->m_acObjectName : "-",
                 pSummery ? pSummery->m_iLine : -1, pSummery ? pSummery->m_acSourceFile : "-",
                 GetAllocationTypeName(static_cast<bEMemoryAllocationType>(a_pItem->m_u8AllocationType)),
                 static_cast<TSI32>(a_pItem->m_u32AllocationID));
            DumpAllocationItem(a_pfnCallback, a_pItem);
        }
    }
    return bValid;
}

TSBool bCMemoryAdmin::ValidateAllAllocationItems(bFMemoryReportCallback a_pfnCallback) const
{
    if (!m_bTracking || !m_ppItemHash)
        return TSFalse;
    // Walking the record blocks visits every live record (free ones are
    // cleared) in allocation order, which keeps the heap reads close
    // together; the hash chains would scatter them.
    TSI32 iCorrupted = 0;
    for (TSU32 b = 0; b < m_u32ItemBlockCount; ++b)
    {
        bSAllocationItem const * pBlock = m_ppItemBlocks[b];
        // The test for a heap address has to come first: validation returns false for a free
        // record, and each one would be counted as corrupted.
        for (TSU32 i = 0; i < c_u32ItemsPerBlock; ++i)
            if (pBlock[i].m_pHeapAddress && !ValidateAllocationItem(a_pfnCallback, &pBlock[i]))
                ++iCorrupted;
    }
    if (iCorrupted > 0)
        Emit(a_pfnCallback, nullptr,
             "bCMemoryAdmin::ValidateAllAllocationItems - warning: %d corrupted allocation items were found\n\n",
             iCorrupted);
    return iCorrupted > 0;
}

void bCMemoryAdmin::DumpAllocationItem(bFMemoryReportCallback a_pfnCallback, bSAllocationItem const * a_pItem) const
{
    if (!m_bTracking || !a_pfnCallback || !a_pItem)
        return;
    bSAllocationSummery const * pSummery = a_pItem->m_pSummery;
    bSPointerText const         Ptr(a_pItem->m_pPtrAddress);
    bSPointerText const         Heap(a_pItem->m_pHeapAddress);
    Emit(a_pfnCallback, a_pItem,
         " Ptr Address    : %s \n Heap Address   : %s \n PtrBlockSize   : 0x%08x (%d Bytes) \n HeapBlockSize  : "
         "0x%08x (%d Bytes) \n Classobject    : %s  #%d (%s) \n Allocationtype : %s \n Allocation ID  : %d",
         Ptr.m_acText, Heap.m_acText, static_cast<TSU32>(a_pItem->m_iPtrSize), a_pItem->m_iPtrSize,
         a_pItem->m_u32HeapSize, static_cast<TSI32>(a_pItem->m_u32HeapSize), pSummery ? pSummery->m_acObjectName : "-",
         pSummery ? pSummery->m_iLine : -1, pSummery ? pSummery->m_acSourceFile : "-",
         GetAllocationTypeName(static_cast<bEMemoryAllocationType>(a_pItem->m_u8AllocationType)),
         static_cast<TSI32>(a_pItem->m_u32AllocationID));
}

// ---------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------

void bCMemoryAdmin::DumpLeakReport(bFMemoryReportCallback a_pfnCallback)
{
    // With nothing live no dialog opens; the single line goes to the debugger output and not to
    // the callback.
    if (!m_bTracking || !m_ppItemHash || m_arrStatistics[bEMemorySubSystem_All].m_u32CurrentCount == 0)
    {
        g_OutputDebugString(c_pcNoLeaks);
        return;
    }
    bCEngineDialogs Dialogs;
    Dialogs.LoadTS3DialogLib(TSFalse);
    bCEngineDialogs::bCDialogHandle & Handle = bCEngineDialogs::GetDialogHandle();
    TSBool                            bFound = TSFalse;
    for (TSU32 i = 0; i < c_u32ItemHashSize; ++i)
    {
        for (bSAllocationItem const * p = m_ppItemHash[i]; p; p = p->m_pNext)
        {
            bFound                               = TSTrue;
            // Each block is validated as it is listed, so the callback gets the corruption lines
            // and the memory dialog gets the result together with the record.
            TSBool const                bValid   = ValidateAllocationItem(a_pfnCallback, p);
            bSAllocationSummery const * pSummery = p->m_pSummery;
            Handle.AddItemToMemoryOverview(p, bValid);
            if (pSummery)
                DebugOut("%s(%d) : %s => %s [%d]\n", pSummery->m_acSourceFile, pSummery->m_iLine,
                         pSummery->m_acFunctionName, pSummery->m_acObjectName, pSummery->m_iGrowSize);
        }
    }
    if (!bFound)
        g_OutputDebugString(c_pcNoLeaks);
    // The dialog is shown after all blocks have been handed over, and the dialog library is
    // unloaded only after this call returns.
    Handle.ShowModalMemoryDialog();
    Dialogs.UnloadTS3DialogLib();
}

void bCMemoryAdmin::DumpStatisticsBySubSystem(bFMemoryReportCallback a_pfnCallback) const
{
    if (!m_bTracking || !a_pfnCallback)
        return;
    Emit(a_pfnCallback, nullptr,
         "SubSystem | Number of elements allocated | | | | Memory allocated by application | | | | Memory allocated "
         "total (heap) | | | | Heap overhead | \nName      | Current | %% | Peak | Accumulated | Current | %% | Peak | "
         "Accumulated\t| Current | %% | Peak | Accumulated | Current | %%  \n");
    bSMemoryStatistics const & All         = m_arrStatistics[bEMemorySubSystem_All];
    // Every live block contributes exactly its 32 guard bytes to this difference, so 10 live
    // blocks give 320. It does not include the records and sites.
    TSU32 const                u32Overhead = All.m_u32CurrentHeapBytes - All.m_u32CurrentPtrBytes;
    // Runs from 1 to 14. Index 15 is printed after the loop as the totals line, and index 0 gets
    // no row: blocks under "None" show only in the totals, and the rows can then add up to less.
    for (TSI32 i = bEMemorySubSystem_Global; i < bEMemorySubSystem_All; ++i)
    {
        bSMemoryStatistics const & S            = m_arrStatistics[i];
        TSU32 const                u32Overhead_ = S.m_u32CurrentHeapBytes - S.m_u32CurrentPtrBytes;
        Emit(a_pfnCallback, nullptr, "%s|%d|%5.2f%%|%d|%d|%d|%5.2f%%|%d|%d|%d|%5.2f%%|%d|%d|%d|%5.2f%%\n",
             bCMemorySubSystemStack::GetMemorySubSystemName(static_cast<bEMemorySubSystem>(i)),
             static_cast<TSI32>(S.m_u32CurrentCount), Share(S.m_u32CurrentCount, All.m_u32CurrentCount),
             static_cast<TSI32>(S.m_u32PeakCount), static_cast<TSI32>(S.m_u32AccumulatedCount),
             static_cast<TSI32>(S.m_u32CurrentPtrBytes), Share(S.m_u32CurrentPtrBytes, All.m_u32CurrentPtrBytes),
             static_cast<TSI32>(S.m_u32PeakPtrBytes), static_cast<TSI32>(S.m_u32AccumulatedPtrBytes),
             static_cast<TSI32>(S.m_u32CurrentHeapBytes), Share(S.m_u32CurrentHeapBytes, All.m_u32CurrentHeapBytes),
             static_cast<TSI32>(S.m_u32PeakHeapBytes), static_cast<TSI32>(S.m_u32AccumulatedHeapBytes),
             static_cast<TSI32>(u32Overhead_), Share(u32Overhead_, u32Overhead));
    }
    Emit(a_pfnCallback, nullptr,
         "--|--|--|--|--|--|--|--|--|--|--|--|--|--|--\n%s|%d|100%%|%d|%d|%d|100%%|%d|%d|%d|100%%|%d|%d|%d|100%%\n",
         bCMemorySubSystemStack::GetMemorySubSystemName(bEMemorySubSystem_All),
         static_cast<TSI32>(All.m_u32CurrentCount), static_cast<TSI32>(All.m_u32PeakCount),
         static_cast<TSI32>(All.m_u32AccumulatedCount), static_cast<TSI32>(All.m_u32CurrentPtrBytes),
         static_cast<TSI32>(All.m_u32PeakPtrBytes), static_cast<TSI32>(All.m_u32AccumulatedPtrBytes),
         static_cast<TSI32>(All.m_u32CurrentHeapBytes), static_cast<TSI32>(All.m_u32PeakHeapBytes),
         static_cast<TSI32>(All.m_u32AccumulatedHeapBytes), static_cast<TSI32>(u32Overhead));
    TSU32 const u32S = m_u32SummeryCount;
    TSU32 const u32R = All.m_u32CurrentCount;
    // With 10 sites and 100 live blocks this is 816 * 10 + 36 * 100 = 11760 bytes. The line then
    // adds 16 bytes per site and record for the heap column, 11760 + 16 * 110 = 13520, and prints
    // the 1760 alone as overhead. This cost is a calculated figure and is not part of the rows
    // above.
    TSU32 const u32D = c_u32ReportedSummerySize * u32S + c_u32ReportedItemSize * u32R;
    Emit(a_pfnCallback, nullptr, "%s|%d|-|-|-|%d|-|-|-|%d|-|-|-|%d|-\n", "DebugHeap", static_cast<TSI32>(u32S + u32R),
         static_cast<TSI32>(u32D), static_cast<TSI32>(u32D + g_u32MemoryGuardSize * (u32S + u32R)),
         static_cast<TSI32>(g_u32MemoryGuardSize * (u32S + u32R)));
}

void bCMemoryAdmin::DumpStatisticsByItem(bFMemoryReportCallback a_pfnCallback) const
{
    if (!m_bTracking || !m_ppSummeryHash || !a_pfnCallback)
        return;
    // The lock keeps chains and counters still during the walk; the cast is needed because the
    // method is const. The callback runs with the lock held, so a slow one holds up tracked
    // allocations in other threads.
    bCLockSystem Lock(const_cast<bCCriticalSection &>(m_Lock));
    Emit(a_pfnCallback, nullptr,
         "SubSystem | Object | Function | File | Line | Item count | Ptr size | Heap size | Heap overhead | Debug heap "
         "size \n");
    for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
    {
        for (bSAllocationSummery const * p = m_ppSummeryHash[i]; p; p = p->m_pNext)
        {
            // Sites outlive their blocks, so those with nothing live are skipped here.
            if (p->m_u32ItemCount == 0)
                continue;
            Emit(a_pfnCallback, nullptr, "%s|%s|%s|%s|%d|%d|%d|%d|%d|%d \n",
                 bCMemorySubSystemStack::GetMemorySubSystemName(static_cast<bEMemorySubSystem>(p->m_u32SubSystem)),
                 p->m_acObjectName, p->m_acFunctionName, p->m_acSourceFile, p->m_iLine,
                 static_cast<TSI32>(p->m_u32ItemCount), static_cast<TSI32>(p->m_u32Footprint),
                 static_cast<TSI32>(p->m_u32HeapFootprint),
                 static_cast<TSI32>(p->m_u32HeapFootprint - p->m_u32Footprint),
                 static_cast<TSI32>(p->m_u32HeapFootprint + c_u32ReportedItemSize * p->m_u32ItemCount +
                                    c_u32ReportedSummerySize));
        }
    }
}

void bCMemoryAdmin::DumpHeapStatistics(bFMemoryReportCallback a_pfnCallback) const
{
    if (!m_bTracking || !a_pfnCallback)
        return;
    bSMemoryStatistics const & All = m_arrStatistics[bEMemorySubSystem_All];
    Emit(a_pfnCallback, nullptr,
         "\nCurrent:\nNumber of elements allocated         :    %d\nMemory allocated by application      :    %d "
         "bytes\nMemory allocated total (heap)        :    %d bytes\nHeapprofiler overhead                :    %d "
         "bytes\n\nPeaks:\nMaximum of allocated elements        :    %d\nMaximum memory allocation            :    "
         "%d bytes\nMaximum heap memory allocation       :    %d bytes\n\nSummary:\nAllocated elements accumulated  "
         "     :    %d\nMemory allocation accumulated        :    %d bytes\nHeap memory allocation (accumulated) :  "
         "  %d bytes\n",
         static_cast<TSI32>(All.m_u32CurrentCount), static_cast<TSI32>(All.m_u32CurrentPtrBytes),
         static_cast<TSI32>(All.m_u32CurrentHeapBytes),
         static_cast<TSI32>(All.m_u32CurrentHeapBytes - All.m_u32CurrentPtrBytes),
         static_cast<TSI32>(All.m_u32PeakCount), static_cast<TSI32>(All.m_u32PeakPtrBytes),
         static_cast<TSI32>(All.m_u32PeakHeapBytes), static_cast<TSI32>(All.m_u32AccumulatedCount),
         static_cast<TSI32>(All.m_u32AccumulatedPtrBytes), static_cast<TSI32>(All.m_u32AccumulatedHeapBytes));
}

void bCMemoryAdmin::DumpGrowSize() const
{
    if (!m_bTracking || !m_ppSummeryHash)
        return;
    // A site is listed when either value differs from 0. Freeing one block of 40 bytes and making
    // two of 20 leaves the size at 0 but the count at 1, and the site still appears.
    for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
        for (bSAllocationSummery const * p = m_ppSummeryHash[i]; p; p = p->m_pNext)
            if (p->m_iGrowSize != 0 || p->m_iGrowCount != 0)
                DebugOut("%s(%d) : %s => %s [%d]\n", p->m_acSourceFile, p->m_iLine, p->m_acFunctionName,
                         p->m_acObjectName, p->m_iGrowSize);
}

TSU64 bCMemoryAdmin::GetTotalNumAllocatedBytes() const
{
    if (!m_bTracking || !m_ppSummeryHash)
        return 0;
    bCLockSystem Lock(const_cast<bCCriticalSection &>(m_Lock));
    // The sum has 64 bits while each site's footprint has 32, so the total over all sites cannot
    // wrap at 4 GB.
    TSU64        u64Total = 0;
    for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
        for (bSAllocationSummery const * p = m_ppSummeryHash[i]; p; p = p->m_pNext)
            u64Total += p->m_u32Footprint;
    return u64Total;
}

bSMemoryStatistics bCMemoryAdmin::GetMemoryStatistics(bEMemorySubSystem a_enuSubSystem) const
{
    if (a_enuSubSystem < 0 || a_enuSubSystem >= bEMemorySubSystem_Count)
        return bSMemoryStatistics{};
    return m_arrStatistics[a_enuSubSystem];
}

bSAllocationSummery const * bCMemoryAdmin::GetAllocationSummery(TSI32 a_iIndex) const
{
    // The index is the number of a hash chain, 0 to 1023, not that of a site. The result is the
    // first site of the chain, or null when the chain is empty; the others follow through m_pNext.
    // Together with GetAllocationSummeryHashSize as the bound, a caller can visit every site.
    if (!m_bTracking || !m_ppSummeryHash || a_iIndex < 0 || a_iIndex >= static_cast<TSI32>(c_u32SummeryHashSize))
        return nullptr;
    return m_ppSummeryHash[a_iIndex];
}

TSI32 bCMemoryAdmin::GetAllocationSummeryHashSize() const
{
    return static_cast<TSI32>(c_u32SummeryHashSize);
}

// Starts a new period for DumpGrowSize and the two grow lists by clearing the grow fields of each
// site. Those of the subsystem counters are left as they are; ResetGrowSizeAndCount clears both
// kinds.
void bCMemoryAdmin::MakeSummeryItemGrowSnapshot()
{
    if (!m_bTracking || !m_ppSummeryHash)
        return;
    for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
        for (bSAllocationSummery * p = m_ppSummeryHash[i]; p; p = p->m_pNext)
            p->m_iGrowSize = p->m_iGrowCount = 0;
}

void bCMemoryAdmin::ResetGrowSizeAndCount(bEMemorySubSystem a_enuSubSystem)
{
    if (a_enuSubSystem < 0 || a_enuSubSystem >= bEMemorySubSystem_Count)
        return;
    // "All" clears every entry and every site. A single subsystem clears only its own entry and
    // its sites, and the totals keep their growth, so afterwards they need not match the sum of
    // the subsystems.
    TSBool const bAll = a_enuSubSystem == bEMemorySubSystem_All;
    for (TSI32 i = 0; i < bEMemorySubSystem_Count; ++i)
        if (bAll || i == a_enuSubSystem)
            m_arrStatistics[i].m_iGrowCount = m_arrStatistics[i].m_iGrowSize = 0;
    if (!m_bTracking || !m_ppSummeryHash)
        return;
    for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
        for (bSAllocationSummery * p = m_ppSummeryHash[i]; p; p = p->m_pNext)
            if (bAll || p->m_u32SubSystem == static_cast<TSU32>(a_enuSubSystem))
                p->m_iGrowSize = p->m_iGrowCount = 0;
}

// ---------------------------------------------------------------------------
// The top-ten family
// ---------------------------------------------------------------------------

TSI32 bCMemoryAdmin::CollectTopTen(bETopTenKey a_enuKey, bSAllocationSummery * a_pArray, TSI32 a_iCount,
                                   char const * a_pcText, TSU32 * a_pTotal) const
{
    if (!m_bTracking || !m_ppSummeryHash || !m_pPool)
        return 0;
    bCLockSystem Lock(const_cast<bCCriticalSection &>(m_Lock));
    // Keys are compared as values: grow fields as signed numbers, the
    // others as unsigned ones, so sizes above 2 GB keep their order.
    auto KeyOf = [a_enuKey](bSAllocationSummery const * p) -> TSI64
    {
        switch (a_enuKey)
        {
        case bETopTenKey_Footprint:
            return p->m_u32Footprint;
        case bETopTenKey_GrowSize:
            return p->m_iGrowSize;
        case bETopTenKey_MaxFootprint:
            return p->m_u32MaxFootprint;
        case bETopTenKey_ItemCount:
            return p->m_u32ItemCount;
        case bETopTenKey_GrowCount:
            return p->m_iGrowCount;
        case bETopTenKey_SmallAllocs:
            return p->m_u32SmallAllocs;
        case bETopTenKey_FreeListAllocs:
            return p->m_u32FreeListAllocs;
        case bETopTenKey_HeapAllocs:
            return p->m_u32HeapAllocs;
        }
        return 0;
    };
    // The total runs over every site, regardless of the text filter and the count, and comes
    // before the check of the array, so a caller can ask for the total alone. It is added to the
    // caller's variable, which therefore has to start at 0 for a plain sum.
    if (a_pTotal)
        for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
            for (bSAllocationSummery const * p = m_ppSummeryHash[i]; p; p = p->m_pNext)
                *a_pTotal += static_cast<TSU32>(KeyOf(p));
    if (!a_pArray || a_iCount <= 0 || m_u32SummeryCount == 0)
        return 0;

    // The sort works on pointers, because a site is over 800 bytes and moving the sites themselves
    // would break their chains. The array comes straight from the pool, so the query does not show
    // up in its own figures.
    auto ** ppCandidates = static_cast<bSAllocationSummery const **>(
        m_pPool->Allocate(m_u32SummeryCount * sizeof(bSAllocationSummery const *)));
    if (!ppCandidates)
        return 0;
    TSU32 u32Candidates = 0;
    // The site count sized the array, and the bound in the loop keeps the writes inside it.
    for (TSU32 i = 0; i < c_u32SummeryHashSize; ++i)
        for (bSAllocationSummery const * p = m_ppSummeryHash[i]; p && u32Candidates < m_u32SummeryCount; p = p->m_pNext)
            if (!a_pcText || std::strstr(p->m_acSourceFile, a_pcText))
                ppCandidates[u32Candidates++] = p;
    // Largest key first. The sort does not keep the order of equal keys, so sites with the same
    // value can come out in any order.
    std::sort(ppCandidates, ppCandidates + u32Candidates,
              [&](bSAllocationSummery const * l, bSAllocationSummery const * r) { return KeyOf(l) > KeyOf(r); });
    // With 7 matching sites and room for 10 the result is 7, and the other 3 entries of the
    // caller's array are left untouched.
    TSI32 const iCopied = static_cast<TSI32>(std::min<TSU32>(u32Candidates, static_cast<TSU32>(a_iCount)));
    // Whole sites are copied, so the figures stay as they were at the time of the query. The
    // m_pNext in a copy still points into the live chain and is not a link to the next array
    // entry.
    for (TSI32 i = 0; i < iCopied; ++i)
        a_pArray[i] = *ppCandidates[i];
    m_pPool->Free(ppCandidates);
    return iCopied;
}

TSI32 bCMemoryAdmin::GetSummeryFootprintTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const
{
    return CollectTopTen(bETopTenKey_Footprint, a_pArray, a_iCount, nullptr, nullptr);
}

TSI32 bCMemoryAdmin::GetSummeryFootprintGrowTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const
{
    return CollectTopTen(bETopTenKey_GrowSize, a_pArray, a_iCount, nullptr, nullptr);
}

TSI32 bCMemoryAdmin::GetSummeryMaxFootprintTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const
{
    return CollectTopTen(bETopTenKey_MaxFootprint, a_pArray, a_iCount, nullptr, nullptr);
}

TSI32 bCMemoryAdmin::GetSummeryItemCountTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const
{
    return CollectTopTen(bETopTenKey_ItemCount, a_pArray, a_iCount, nullptr, nullptr);
}

TSI32 bCMemoryAdmin::GetSummeryItemCountGrowTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const
{
    return CollectTopTen(bETopTenKey_GrowCount, a_pArray, a_iCount, nullptr, nullptr);
}

TSI32 bCMemoryAdmin::GetSummeryObservedTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount,
                                              char const * a_pcText) const
{
    // Has to be caught here, since CollectTopTen takes a null text to mean "no filter" and would
    // list every site.
    if (!a_pcText)
        return 0;
    return CollectTopTen(bETopTenKey_Footprint, a_pArray, a_iCount, a_pcText, nullptr);
}

TSI32 bCMemoryAdmin::GetSummerySmallAllocTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount,
                                                TSU32 & a_u32Total) const
{
    return CollectTopTen(bETopTenKey_SmallAllocs, a_pArray, a_iCount, nullptr, &a_u32Total);
}

TSI32 bCMemoryAdmin::GetSummeryFreeListAllocTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount,
                                                   TSU32 & a_u32Total) const
{
    return CollectTopTen(bETopTenKey_FreeListAllocs, a_pArray, a_iCount, nullptr, &a_u32Total);
}

TSI32 bCMemoryAdmin::GetSummeryHeapAllocTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount, TSU32 & a_u32Total) const
{
    return CollectTopTen(bETopTenKey_HeapAllocs, a_pArray, a_iCount, nullptr, &a_u32Total);
}

// ---------------------------------------------------------------------------
// Grouped item reports
// ---------------------------------------------------------------------------

TSBool bCMemoryAdmin::CollectItems(bFMemoryReportCallback a_pfnCallback, TSU32 a_u32FromID) const
{
    // The live count is an upper limit for the matches, so the array is large enough for any
    // starting ID. With nothing live, or when the array cannot be had, the report consists of one
    // summary line with zeros.
    TSU32 const u32Live = m_arrStatistics[bEMemorySubSystem_All].m_u32CurrentCount;
    auto **     ppItems = static_cast<bSAllocationItem const **>(
        u32Live && m_pPool ? m_pPool->Allocate(u32Live * sizeof(bSAllocationItem const *)) : nullptr);
    TSU32 u32Items = 0;
    if (ppItems)
    {
        for (TSU32 i = 0; i < c_u32ItemHashSize; ++i)
            for (bSAllocationItem const * p = m_ppItemHash[i]; p && u32Items < u32Live; p = p->m_pNext)
                if (p->m_u32AllocationID > a_u32FromID)
                    ppItems[u32Items++] = p;
        // Sorting by the address of the site brings the blocks of one site together; the order of
        // the groups themselves has no meaning. std::less is used because it orders unrelated
        // pointers reliably, which the plain operator does not promise.
        std::sort(ppItems, ppItems + u32Items,
                  [](bSAllocationItem const * l, bSAllocationItem const * r)
                  { return std::less<bSAllocationSummery const *>()(l->m_pSummery, r->m_pSummery); });
    }
    bSAllocationSummery const * pSite    = nullptr;
    TSI32                       iAllocs  = 0;
    TSI32                       iInvalid = 0;
    TSU32                       u32Heap  = 0;
    TSU32                       u32Ptr   = 0;
    for (TSU32 i = 0; i < u32Items; ++i)
    {
        bSAllocationItem const * p = ppItems[i];
        // The test for the first entry is needed because pSite starts as null: a first record
        // without a site would compare equal and its group would get no heading.
        if (i == 0 || p->m_pSummery != pSite)
        {
            // A change of site closes the previous group before the new one is opened. For blocks
            // of the sites A, A, B this prints heading A, summary A with 2 allocations and heading
            // B; the summary of B comes after the loop.
            if (i != 0)
                Emit(a_pfnCallback, nullptr, "  Summary: Allocs: %d, Invalid: %d, Heapsize: %d, Ptrsize: %d \n",
                     iAllocs, iInvalid, static_cast<TSI32>(u32Heap), static_cast<TSI32>(u32Ptr));
            pSite   = p->m_pSummery;
            iAllocs = iInvalid = 0;
            u32Heap = u32Ptr = 0;
            Emit(a_pfnCallback, nullptr, "Object: '%s' at line:%d <%s>: ", pSite ? pSite->m_acObjectName : "-",
                 pSite ? pSite->m_iLine : -1, pSite ? pSite->m_acSourceFile : "-");
        }
        ++iAllocs;
        // Corruption lines go to the same callback and so appear between the heading and the
        // summary of their group.
        if (!ValidateAllocationItem(a_pfnCallback, p))
            ++iInvalid;
        u32Heap += p->m_u32HeapSize;
        u32Ptr += static_cast<TSU32>(p->m_iPtrSize);
    }
    // Closes the last group, which no change of site has closed. It also runs when there were no
    // entries at all.
    Emit(a_pfnCallback, nullptr, "  Summary: Allocs: %d, Invalid: %d, Heapsize: %d, Ptrsize: %d \n", iAllocs, iInvalid,
         static_cast<TSI32>(u32Heap), static_cast<TSI32>(u32Ptr));
    if (ppItems)
        m_pPool->Free(ppItems);
    // Called directly, without the null check in Emit, so the callers have to reject a null
    // callback first, as both summary methods do.
    a_pfnCallback("\n", nullptr);
    a_pfnCallback(c_pcDashes, nullptr);
    return TSTrue;
}

TSBool bCMemoryAdmin::CollectItemSummary(bFMemoryReportCallback a_pfnCallback) const
{
    if (!m_bTracking || !m_ppItemHash || !a_pfnCallback)
        return TSFalse;
    // The counter is raised before an ID is assigned, so 0 as the starting point lets every live
    // block through.
    CollectItems(a_pfnCallback, 0);
    a_pfnCallback("Last allocated entries", nullptr);
    a_pfnCallback("\n", nullptr);
    return TSTrue;
}

TSBool bCMemoryAdmin::CollectItemSummaryDiff(bFMemoryReportCallback a_pfnCallback)
{
    if (!m_bTracking || !m_ppItemHash || !a_pfnCallback)
        return TSFalse;
    TSU32 const u32Mark = m_u32DiffMark;
    // Only blocks with an ID above the mark are listed. With a mark of 500 the report starts at ID
    // 501, and blocks made since then but freed again do not appear.
    CollectItems(a_pfnCallback, u32Mark);
    Emit(a_pfnCallback, nullptr, "Last allocated entries since AllocCount: %d ", static_cast<TSI32>(u32Mark));
    a_pfnCallback("\n", nullptr);
    // The mark moves only after the report has used the old one. A call that is turned away above,
    // without tracking or a callback, leaves it alone, and the next report still covers the whole
    // period.
    m_u32DiffMark = m_u32AllocationCounter;
    return TSTrue;
}
