#ifndef TS_BASEMEM_H_INCLUDED
#define TS_BASEMEM_H_INCLUDED

// The one allocator of the process. Every library allocates and frees its
// blocks, objects and object arrays through bCMemoryAdmin::GetInstance(), so
// a block made by one library may be freed by another. Each call carries an
// object name, a function name, a source file and a line for the tracking
// mode; callers without them pass null strings and line -1.

#include "bedrock/kernel/ts_atomic.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_types.h"

struct hpPool;
struct bSAllocationSummery;

// Kind of an allocation; the names are the texts the reports print.
enum bEMemoryAllocationType : TSI32
{
    bEMemoryAllocationType_Malloc      = 0, // "malloc"
    bEMemoryAllocationType_Calloc      = 1, // "calloc"
    bEMemoryAllocationType_New         = 2, // "new"
    bEMemoryAllocationType_NewArray    = 3, // "new[]"
    bEMemoryAllocationType_Realloc     = 4, // "realloc"
    bEMemoryAllocationType_Delete      = 5, // "delete"
    bEMemoryAllocationType_DeleteArray = 6, // "delete[]"
    bEMemoryAllocationType_Free        = 7, // "free"
    bEMemoryAllocationType_Count       = 8
};

// The subsystem to which a tracked block is attributed. "All" names the
// totals record and means every subsystem where an operation takes one.
enum bEMemorySubSystem : TSI32
{
    bEMemorySubSystem_None           = 0,
    bEMemorySubSystem_Global         = 1,
    bEMemorySubSystem_PropertySystem = 2,
    bEMemorySubSystem_FileSystem     = 3,
    bEMemorySubSystem_Material       = 4,
    bEMemorySubSystem_Animation      = 5,
    bEMemorySubSystem_Mesh           = 6,
    bEMemorySubSystem_Audio          = 7,
    bEMemorySubSystem_Physics        = 8,
    bEMemorySubSystem_Rendering      = 9,
    bEMemorySubSystem_Scene          = 10,
    bEMemorySubSystem_ResourceCache  = 11,
    bEMemorySubSystem_Localization   = 12,
    bEMemorySubSystem_Navigation     = 13,
    bEMemorySubSystem_GUI            = 14,
    bEMemorySubSystem_All            = 15,
    bEMemorySubSystem_Count          = 16
};

// ---------------------------------------------------------------------------
// Tracking records (only a tracking admin fills them)
// ---------------------------------------------------------------------------

// A tracked block of user size n takes n + 32 bytes from the pool: four
// words 0xBAADF00D, the caller's n bytes, four words 0xDEADC0DE.
constexpr TSU32 g_u32MemoryGuardSize      = 16;
constexpr TSU32 g_u32MemoryLowerGuardWord = 0xBAADF00Du;
constexpr TSU32 g_u32MemoryUpperGuardWord = 0xDEADC0DEu;
// Texts of a summary hold at most this many characters ("-" when none).
constexpr TSU32 g_u32MemorySummeryTextSize = 255;

// Tracking record of one live block.
struct bSAllocationItem
{
    TSU32                 m_u32HeapSize;          // n + 32
    TSI32                 m_iPtrSize;             // n
    void *                m_pHeapAddress;         // start of the heap block
    void *                m_pPtrAddress;          // address given to the caller (heap + 16)
    TSU8                  m_u8AllocationType : 3; // bEMemoryAllocationType
    TSU32                 m_u32AllocationID;      // allocation counter when made or last resized
    bSAllocationSummery * m_pSummery;             // the site that made the block
    bSAllocationItem *    m_pNext;                // next in the hash chain or in the free list
    bSAllocationItem *    m_pPrevious;            // previous in the hash chain
};

// One allocation site: subsystem, function name, source file and line. The
// object name is the one of the site's first block. Grow fields are net
// changes since the last snapshot and may be negative.
struct bSAllocationSummery
{
    TSU32                 m_u32Footprint;     // pointer bytes of the live blocks
    TSU32                 m_u32HeapFootprint; // heap bytes of the live blocks
    TSU32                 m_u32MaxFootprint;  // highest footprint seen
    TSU32                 m_u32ItemCount;     // live blocks
    TSI32                 m_iGrowSize;
    TSI32                 m_iGrowCount;
    char                  m_acSourceFile[g_u32MemorySummeryTextSize];
    char                  m_acObjectName[g_u32MemorySummeryTextSize];
    char                  m_acFunctionName[g_u32MemorySummeryTextSize];
    TSI32                 m_iLine;
    TSU32                 m_u32SubSystem;      // bEMemorySubSystem
    TSU32                 m_u32SmallAllocs;    // live blocks with heap size under 550
    TSU32                 m_u32FreeListAllocs; // 550 to 65534
    TSU32                 m_u32HeapAllocs;     // 65535 and more
    bSAllocationSummery * m_pNext;             // next in the same chain
};

// Counters of one subsystem (index 15: the totals). Grow fields are net
// changes since the last reset and may be negative.
struct bSMemoryStatistics
{
    TSU32 m_u32CurrentPtrBytes;
    TSU32 m_u32CurrentHeapBytes;
    TSU32 m_u32CurrentCount;
    TSU32 m_u32PeakPtrBytes;
    TSU32 m_u32PeakHeapBytes;
    TSU32 m_u32PeakCount;
    TSU32 m_u32AccumulatedPtrBytes;
    TSU32 m_u32AccumulatedHeapBytes;
    TSU32 m_u32AccumulatedCount;
    TSI32 m_iGrowCount;
    TSI32 m_iGrowSize;
};

// Result of bCMemoryAdmin::CheckMemoryBlock.
enum bECheckPtr : TSI32
{
    bECheckPtr_Valid       = 0, // tracked and intact
    bECheckPtr_NotTracked  = 1, // no record for this address
    bECheckPtr_Corrupted   = 2, // tracked, a guard word is overwritten
    bECheckPtr_TrackingOff = 3,
    bECheckPtr_Null        = 4
};

// Receives each line of a report with the record concerned (or null). The
// result is ignored: a report always runs to its end.
typedef bool (*bFMemoryReportCallback)(char const * a_pcText, bSAllocationItem const * a_pItem);

// A stack of subsystem tags: 256 entries and an 8-bit top index that wraps.
// The bottom entry is "Global" and a pop never removes it.
class BEDROCK_EXPORT bCMemorySubSystemStack
{
public:
    bCMemorySubSystemStack();

public:
    void              PushMemorySubSystem(bEMemorySubSystem a_enuSubSystem);
    void              PopMemorySubSystem();
    bEMemorySubSystem GetActualMemorySubSystem() const;
    TSBool            IsSubSystemActual(bEMemorySubSystem a_enuSubSystem) const;
    // The name of a tag; "" for a value outside the table.
    static char const * GetMemorySubSystemName(bEMemorySubSystem a_enuSubSystem);

private:
    bEMemorySubSystem m_arrSubSystems[256];
    TSU8              m_u8Top;
};

// Makes a subsystem current for its lifetime: pushes the tag on the calling
// thread's stack unless it is current already, and pops only what it pushed.
class BEDROCK_EXPORT bCMemoryGuard
{
public:
    explicit bCMemoryGuard(bEMemorySubSystem a_enuSubSystem);
    ~bCMemoryGuard();

    bCMemoryGuard(bCMemoryGuard const &)             = delete;
    bCMemoryGuard & operator=(bCMemoryGuard const &) = delete;

public:
    bEMemorySubSystem GetMemorySubSystem() const;

private:
    bEMemorySubSystem m_enuSubSystem;
    TSBool            m_bWasActual;
};

// Thin wrapper over the one process-wide heap pool. The pool is created by
// the first wrapper and released when the last wrapper goes.
class BEDROCK_EXPORT bCMemPool
{
public:
    bCMemPool();
    ~bCMemPool();

    bCMemPool(bCMemPool const &) = delete;
    bCMemPool & operator=(bCMemPool const &); // the wrapper has no state of its own

public:
    void * Allocate(TSU32 a_u32Size);
    void   Free(void * a_pBlock);
    // Resizes in place when the heap can, else moves the contents; null on
    // failure with the old block still valid. A null block is an allocation.
    void * Reallocate(void * a_pBlock, TSU32 a_u32Size);

public:
    static TSBool IsPoolCreated();
    // The process-wide pool of the heap library, or null.
    static hpPool * GetPoolHandle();
};

// The allocation entry behind every `new` of the system's objects: never
// returns null. When the heap is exhausted it raises a fatal error.
extern "C" BEDROCK_EXPORT void * TS_new(TSU32 a_u32Size, char const * a_pcFunctionName, char const * a_pcObjectName,
                                        char const * a_pcFile, TSI32 a_iLine);

class BEDROCK_EXPORT bCMemoryAdmin
{
public:
    static TSBool ms_bInitialized; // true from Create until Destroy
    // Bytes ahead of an array from NewObjectArray; its element count is in
    // the last 4 of them. 16 keeps the elements aligned for any type.
    static constexpr TSU32 ms_u32ArrayHeaderSize = 16;

public:
    static bCMemoryAdmin & GetInstance();
    static TSBool          IsMemoryAdminInitialized();
    // The report text of an allocation kind; "" outside the table.
    static char const * GetAllocationTypeName(bEMemoryAllocationType a_enuType);

public:
    bCMemoryAdmin();
    explicit bCMemoryAdmin(TSBool a_bTracking);
    ~bCMemoryAdmin();

    bCMemoryAdmin(bCMemoryAdmin const &)             = delete;
    bCMemoryAdmin & operator=(bCMemoryAdmin const &) = delete;

public:
    void * Malloc(TSU32 a_u32Size, char const * a_pcObjectName = nullptr, char const * a_pcFunctionName = nullptr,
                  char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    // Contents kept up to the smaller size; null on failure, and the old block
    // then stays valid. A null block makes a new one.
    void * Realloc(void * a_pBlock, TSU32 a_u32Size, char const * a_pcObjectName = nullptr,
                   char const * a_pcFunctionName = nullptr, char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    void   Free(void * a_pBlock);
    // Note the order of the two names: function first, then object.
    void * NewObject(TSU32 a_u32Size, char const * a_pcFunctionName = nullptr, char const * a_pcObjectName = nullptr,
                     char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    void   DeleteObject(void * a_pBlock);
    // Allocates a_u32Size bytes behind a header, stores the element count in
    // the 4 bytes just ahead of the returned address.
    void * NewObjectArray(TSU32 a_u32Size, TSI32 a_iCount, char const * a_pcObjectName = nullptr,
                          char const * a_pcFunctionName = nullptr, char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    void   DeleteObjectArray(void * a_pArray);
    // The element count stored ahead of an array from NewObjectArray; 0 for
    // null. A tracking admin gives -1 when the block holding the array is
    // tracked but was not made by NewObjectArray.
    TSI32 GetArrayBlockCount(void const * a_pArray) const;

    // The calling thread's subsystem stack.
    bCMemorySubSystemStack & GetMemorySubSystemStack();
    TSBool                   IsPoolValid() const;
    void                     EnableMemoryLeakReport(TSBool a_bEnable);
    void                     EnableAllocationReport(TSBool a_bEnable);
    TSBool                   IsTracking() const;
    // The lock a tracking admin holds around every allocation, reallocation
    // and free. An untracked admin leaves it out: the heap below is
    // thread-safe by itself.
    bCCriticalSection & GetLock();
    // Releases the pool. The process-wide admin empties g_strDefault first and
    // clears ms_bInitialized afterwards; later frees leave memory alone.
    void Destroy();

    // -----------------------------------------------------------------------
    // Tracking: validation and reports. An untracked admin finds nothing:
    // queries give null, 0, false or zeros, reports print nothing.
    // -----------------------------------------------------------------------

    // The record whose pointer address is the block, or null.
    bSAllocationItem * FindAllocationItem(void const * a_pBlock) const;
    bECheckPtr         CheckMemoryBlock(void const * a_pBlock) const;
    // Checks the record's guard words; one "<corrupted, ...>" line and the
    // record's text per bad word. True when intact.
    TSBool ValidateAllocationItem(bFMemoryReportCallback a_pfnCallback, bSAllocationItem const * a_pItem) const;
    // Validates every live block; true when at least one was corrupted.
    TSBool ValidateAllAllocationItems(bFMemoryReportCallback a_pfnCallback) const;
    void   DumpAllocationItem(bFMemoryReportCallback a_pfnCallback, bSAllocationItem const * a_pItem) const;
    // Leak lines of the live blocks to the debugger output and the memory
    // dialog; the line that there are none when nothing is live.
    void DumpLeakReport(bFMemoryReportCallback a_pfnCallback);
    void DumpStatisticsBySubSystem(bFMemoryReportCallback a_pfnCallback) const;
    void DumpStatisticsByItem(bFMemoryReportCallback a_pfnCallback) const;
    // The totals text. The error report prints it with the lines of
    // ValidateAllAllocationItems and CollectItemSummary as its memory section.
    void DumpHeapStatistics(bFMemoryReportCallback a_pfnCallback) const;
    // Grow lines of the sites that changed since the last snapshot, to the
    // debugger output.
    void  DumpGrowSize() const;
    TSU64 GetTotalNumAllocatedBytes() const;
    // A copy of a subsystem's counters (15: the totals); zeros outside 0-15.
    bSMemoryStatistics          GetMemoryStatistics(bEMemorySubSystem a_enuSubSystem) const;
    bSAllocationSummery const * GetAllocationSummery(TSI32 a_iIndex) const;
    TSI32                       GetAllocationSummeryHashSize() const;
    void                        MakeSummeryItemGrowSnapshot();
    void                        ResetGrowSizeAndCount(bEMemorySubSystem a_enuSubSystem);

    // The top-ten family: copies at most a_iCount summaries, largest key
    // first, into the caller's array and returns how many it copied.
    TSI32 GetSummeryFootprintTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const;
    TSI32 GetSummeryFootprintGrowTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const;
    TSI32 GetSummeryMaxFootprintTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const;
    TSI32 GetSummeryItemCountTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const;
    TSI32 GetSummeryItemCountGrowTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount) const;
    // Only sites whose source file contains the text; null text gives 0.
    TSI32 GetSummeryObservedTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount, char const * a_pcText) const;
    // These also add the key of every site to a_u32Total.
    TSI32 GetSummerySmallAllocTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount, TSU32 & a_u32Total) const;
    TSI32 GetSummeryFreeListAllocTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount, TSU32 & a_u32Total) const;
    TSI32 GetSummeryHeapAllocTopTen(bSAllocationSummery * a_pArray, TSI32 a_iCount, TSU32 & a_u32Total) const;

    // The live blocks grouped by site, each validated; false without a
    // callback or tracking.
    TSBool CollectItemSummary(bFMemoryReportCallback a_pfnCallback) const;
    // The same for the blocks made since the previous call.
    TSBool CollectItemSummaryDiff(bFMemoryReportCallback a_pfnCallback);

    // A tracking admin checks the guards of every block it frees. Damage is
    // reported line by line to this callback (null: the debugger output) and
    // the block is freed all the same.
    void SetFreeCheckCallback(bFMemoryReportCallback a_pfnCallback);

protected:
    void   Create();
    void   Invalidate();
    void * AllocatePure(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                        char const * a_pcFunctionName, bEMemoryAllocationType a_enuType, TSU32 a_u32Size);
    void * ReallocPure(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName, char const * a_pcFunctionName,
                       bEMemoryAllocationType a_enuType, TSU32 a_u32Size, void * a_pBlock);
    void   FreePure(void * a_pBlock);

private:
    struct bSProcessInstance
    {
    };
    explicit bCMemoryAdmin(bSProcessInstance);

    friend void * ::TS_new(TSU32, char const *, char const *, char const *, TSI32);

    // Tracking state (ts_basemem_tracking.cpp).
    enum bETopTenKey : TSI32;
    void   StartTracking();
    void   StopTracking();
    void * TrackedAllocate(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                           char const * a_pcFunctionName, bEMemoryAllocationType a_enuType, TSU32 a_u32Size,
                           char const *& a_pcFailure);
    void * TrackedReallocate(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                             char const * a_pcFunctionName, bEMemoryAllocationType a_enuType, TSU32 a_u32Size,
                             void * a_pBlock, char const *& a_pcFailure);
    void   TrackedFree(void * a_pBlock);
    TSI32  CollectTopTen(bETopTenKey a_enuKey, bSAllocationSummery * a_pArray, TSI32 a_iCount, char const * a_pcText,
                         TSU32 * a_pTotal) const;
    TSBool CollectItems(bFMemoryReportCallback a_pfnCallback, TSU32 a_u32FromID) const;

    TSU32                  m_u32AllocationCounter;
    TSU32                  m_u32ItemBlockCount;
    bSAllocationItem *     m_pFreeItems;
    bSAllocationItem **    m_ppItemBlocks;
    bSMemoryStatistics     m_arrStatistics[bEMemorySubSystem_Count];
    bSAllocationItem **    m_ppItemHash;    // 4096 chains of live records
    bSAllocationSummery ** m_ppSummeryHash; // 1024 chains of sites
    TSU32                  m_u32SummeryCount;
    TSU32                  m_u32DiffMark; // allocation ID of CollectItemSummaryDiff's last call
    bFMemoryReportCallback m_pfnFreeCheck;

    TSBool m_bAllocationReport;
    // Read without the lock on every allocation and free, from any thread,
    // while the admin may switch tracking off at shut-down.
    bTAtomic<TSBool>  m_bTracking;
    TSBool            m_bLeakReport;
    TSBool            m_bOwnsProcessState; // this admin set ms_bInitialized
    bCMemPool *       m_pPool;
    bCCriticalSection m_Lock;
};

#endif
