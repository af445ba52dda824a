#include "bedrock/kernel/ts_basemem.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <unistd.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "platform/heap/ts_heap.h"

namespace
{
    // Pool flags and small-block threshold; the threshold matches the size
    // classes the tracking statistics count.
    constexpr TSU32       c_u32PoolFlags    = 0x8002;
    constexpr std::size_t c_SmallBlockSize  = 550;
    constexpr TSU32       c_u32ResizeFlags  = 4;
    constexpr TSU32       c_u32SpinCount    = 4000;
    constexpr char const  c_pcSourcePath[]  = "bedrock/kernel/ts_basemem";
    constexpr TSI32       c_iNewFailureLine = 2450;

    // The process-wide pool, shared by every bCMemPool wrapper. It is created
    // by the first wrapper and released with the last one, so that a second
    // wrapper going away cannot pull the pool from under the admin.
    std::mutex                s_PoolMutex;
    std::atomic<hpPoolHandle> s_hPool{nullptr}; // read on every allocation without the mutex
    // The heap's failure-hook flag, set before the pool is published.
    std::atomic<std::atomic<int> const *> s_pHookFlag{nullptr};
    TSU32                                 s_u32PoolWrappers = 0;
    TSBool                                s_bHeapStarted    = TSFalse;

    // Subsystem tags are per thread: tags pushed by one thread never show up
    // in the attribution of another thread's blocks.
    thread_local bCMemorySubSystemStack t_SubSystemStack;

    char const * const s_arrSubSystemNames[bEMemorySubSystem_Count] = {
        "None",    "Global",    "PropertySystem", "FileSystem",    "Material",     "Animation",  "Mesh",     "Audio",
        "Physics", "Rendering", "Scene",          "ResourceCache", "Localization", "Navigation", "GUI v3.0", "All"};

    char const * const s_arrAllocationTypeNames[bEMemoryAllocationType_Count] = {
        "malloc", "calloc", "new", "new[]", "realloc", "delete", "delete[]", "free"};

    char const * OrNull(char const * a_pcText)
    {
        return a_pcText ? a_pcText : "(null)";
    }

    // Reports a failed allocation or reallocation; a_pcWhere names the path
    // in the message the user sees. Kept out of line: the allocation paths
    // that call it stay small.
    [[gnu::noinline, gnu::cold]] void ReportAllocationFailure(char const * a_pcWhere, char const * a_pcCause)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText), "bCMemoryAdmin::%s error: %s", a_pcWhere, a_pcCause);
        g_MessageBox(nullptr, acText, "Memory error", MB_ICONERROR);
    }

    // Tool runs in silent log mode skip the leak report at shut-down.
    TSBool IsSilentLogMode()
    {
        return bCMessageAdmin::IsInSilentLogMode();
    }

    char const c_pcAllocateFailed[] = "bCMemoryAdmin::AllocatePure - Allocation failed. Out of memory.";
    char const c_pcReallocFailed[]  = "bCMemoryAdmin::ReallocPure - Allocation failed. Out of memory.";

    // A `new` that cannot be served is a fatal error. Whatever the answer to
    // the report, no constructor may run on a null block: when the report
    // returns, the process ends with the exit code of a fatal error.
    [[noreturn]] void RaiseNewFailure(char const * a_pcFunctionName, char const * a_pcObjectName, char const * a_pcFile,
                                      TSI32 a_iLine)
    {
        char acText[1024];
        std::snprintf(acText, sizeof(acText),
                      "Constructor: %s (%s) -> couldn\xB4t allocate the specified object using new operator. "
                      "File: %s - #Line: %d",
                      OrNull(a_pcFunctionName), OrNull(a_pcObjectName), OrNull(a_pcFile), a_iLine);
        bCErrorAdmin::GetInstance().CallFatalError(acText, "Critical memory error", c_pcSourcePath, c_iNewFailureLine);
        std::fflush(nullptr);
        _exit(bCErrorAdmin::ms_iTerminateExitCode);
    }

    // Empties the process-wide default string while the pool still exists.
    void EmptyDefaultString()
    {
        g_strDefault.Clear();
    }

    // The untracked path, kept to a few inline steps: no lock, no record,
    // and the pool's blocks straight from the heap library's inline calls.
    // a_pPool is the admin's pool wrapper (null once the admin is destroyed:
    // then nothing is allocated).
    inline void * UntrackedAllocate(bCMemPool const * a_pPool, TSU32 a_u32Size)
    {
        void * pBlock = nullptr;
        if (a_pPool)
        {
            hpPoolHandle const hPool = s_hPool.load(std::memory_order_acquire);
            pBlock                   = hpAllocInline(hPool, a_u32Size, s_pHookFlag.load(std::memory_order_relaxed));
        }
        if (!pBlock)
            ReportAllocationFailure("AllocatePure", c_pcAllocateFailed);
        return pBlock;
    }
    // Blocks outliving the pool wrapper at exit are freed by block alone.
    inline void UntrackedFree(void * a_pBlock)
    {
        hpFreeInline(a_pBlock);
    }
} // namespace

// ---------------------------------------------------------------------------
// bCMemorySubSystemStack
// ---------------------------------------------------------------------------

bCMemorySubSystemStack::bCMemorySubSystemStack() : m_arrSubSystems{}, m_u8Top(0)
{
    m_arrSubSystems[0] = bEMemorySubSystem_Global;
}

void bCMemorySubSystemStack::PushMemorySubSystem(bEMemorySubSystem a_enuSubSystem)
{
    ++m_u8Top; // 255 + 1 wraps to 0 and overwrites the bottom entry
    m_arrSubSystems[m_u8Top] = a_enuSubSystem;
}

void bCMemorySubSystemStack::PopMemorySubSystem()
{
    if (m_u8Top == 0)
        return;
    m_arrSubSystems[m_u8Top] = bEMemorySubSystem_None;
    --m_u8Top;
}

bEMemorySubSystem bCMemorySubSystemStack::GetActualMemorySubSystem() const
{
    return m_arrSubSystems[m_u8Top];
}

TSBool bCMemorySubSystemStack::IsSubSystemActual(bEMemorySubSystem a_enuSubSystem) const
{
    return m_arrSubSystems[m_u8Top] == a_enuSubSystem;
}

char const * bCMemorySubSystemStack::GetMemorySubSystemName(bEMemorySubSystem a_enuSubSystem)
{
    if (a_enuSubSystem < 0 || a_enuSubSystem >= bEMemorySubSystem_Count)
        return "";
    return s_arrSubSystemNames[a_enuSubSystem];
}

// ---------------------------------------------------------------------------
// bCMemoryGuard
// ---------------------------------------------------------------------------

bCMemoryGuard::bCMemoryGuard(bEMemorySubSystem a_enuSubSystem) : m_enuSubSystem(a_enuSubSystem), m_bWasActual(TSFalse)
{
    bCMemorySubSystemStack & Stack = bCMemoryAdmin::GetInstance().GetMemorySubSystemStack();
    m_bWasActual                   = Stack.IsSubSystemActual(a_enuSubSystem);
    if (!m_bWasActual)
        Stack.PushMemorySubSystem(a_enuSubSystem);
}

bCMemoryGuard::~bCMemoryGuard()
{
    if (!m_bWasActual)
        bCMemoryAdmin::GetInstance().GetMemorySubSystemStack().PopMemorySubSystem();
}

bEMemorySubSystem bCMemoryGuard::GetMemorySubSystem() const
{
    return m_enuSubSystem;
}

// ---------------------------------------------------------------------------
// bCMemPool
// ---------------------------------------------------------------------------

bCMemPool::bCMemPool()
{
    std::lock_guard<std::mutex> Lock(s_PoolMutex);
    ++s_u32PoolWrappers;
    if (s_hPool.load())
        return;
    if (!s_bHeapStarted)
        s_bHeapStarted = hpInitialize() != 0;
    hpPoolHandle hPool = hpPoolCreate(c_u32PoolFlags);
    if (hPool)
        hpPoolSetSmallBlockSize(hPool, c_SmallBlockSize);
    s_pHookFlag.store(hpGetFailureHookFlag(), std::memory_order_relaxed);
    s_hPool.store(hPool, std::memory_order_release);
    // glibc's heap needs no switch to a low-fragmentation mode.
}

bCMemPool::~bCMemPool()
{
    std::lock_guard<std::mutex> Lock(s_PoolMutex);
    if (s_u32PoolWrappers == 0 || --s_u32PoolWrappers != 0)
        return;
    if (hpPoolHandle hPool = s_hPool.exchange(nullptr))
        hpPoolFree(hPool);
    if (s_bHeapStarted)
        hpShutdown();
    s_bHeapStarted = TSFalse;
}

bCMemPool & bCMemPool::operator=(bCMemPool const &)
{
    return *this;
}

void * bCMemPool::Allocate(TSU32 a_u32Size)
{
    hpPoolHandle hPool = s_hPool.load(std::memory_order_acquire);
    return hPool ? hpAlloc(hPool, a_u32Size, 0) : nullptr;
}

void bCMemPool::Free(void * a_pBlock)
{
    if (a_pBlock)
        hpFree(a_pBlock);
}

void * bCMemPool::Reallocate(void * a_pBlock, TSU32 a_u32Size)
{
    if (!a_pBlock)
        return Allocate(a_u32Size);
    if (void * pResized = hpRealloc(a_pBlock, a_u32Size, c_u32ResizeFlags))
        return pResized;
    std::size_t const CurrentSize = hpSize(a_pBlock);
    if (CurrentSize == 0)
        return nullptr;
    void * pNew = Allocate(a_u32Size);
    if (!pNew)
        return nullptr;
    std::memcpy(pNew, a_pBlock, CurrentSize < a_u32Size ? CurrentSize : a_u32Size);
    hpFree(a_pBlock);
    return pNew;
}

TSBool bCMemPool::IsPoolCreated()
{
    return GetPoolHandle() != nullptr;
}

hpPool * bCMemPool::GetPoolHandle()
{
    std::lock_guard<std::mutex> Lock(s_PoolMutex);
    return s_hPool.load();
}

// ---------------------------------------------------------------------------
// bCMemoryAdmin
// ---------------------------------------------------------------------------

TSBool bCMemoryAdmin::ms_bInitialized = TSFalse;

bCMemoryAdmin & bCMemoryAdmin::GetInstance()
{
    // Made on first use, during static start-up before a second thread
    // exists; destroyed at exit after every static constructed later.
    static bCMemoryAdmin s_Admin{bSProcessInstance{}};
    return s_Admin;
}

TSBool bCMemoryAdmin::IsMemoryAdminInitialized()
{
    return ms_bInitialized;
}

char const * bCMemoryAdmin::GetAllocationTypeName(bEMemoryAllocationType a_enuType)
{
    if (a_enuType < 0 || a_enuType >= bEMemoryAllocationType_Count)
        return "";
    return s_arrAllocationTypeNames[a_enuType];
}

bCMemoryAdmin::bCMemoryAdmin()
    : m_u32AllocationCounter(0), m_u32ItemBlockCount(0), m_pFreeItems(nullptr),
      m_ppItemBlocks(nullptr), m_arrStatistics{}, m_ppItemHash(nullptr), m_ppSummeryHash(nullptr), m_u32SummeryCount(0),
      m_u32DiffMark(0), m_pfnFreeCheck(nullptr), m_bAllocationReport(TSFalse), m_bTracking(TSFalse),
      m_bLeakReport(TSTrue), m_bOwnsProcessState(TSFalse), m_pPool(nullptr)
{
    Create();
}

bCMemoryAdmin::bCMemoryAdmin(TSBool a_bTracking) : bCMemoryAdmin()
{
    if (a_bTracking)
        StartTracking();
}

bCMemoryAdmin::bCMemoryAdmin(bSProcessInstance)
    : m_u32AllocationCounter(0), m_u32ItemBlockCount(0), m_pFreeItems(nullptr),
      m_ppItemBlocks(nullptr), m_arrStatistics{}, m_ppItemHash(nullptr), m_ppSummeryHash(nullptr), m_u32SummeryCount(0),
      m_u32DiffMark(0), m_pfnFreeCheck(nullptr), m_bAllocationReport(TSFalse), m_bTracking(TSFalse),
      m_bLeakReport(TSTrue), m_bOwnsProcessState(TSTrue), m_pPool(nullptr)
{
    Create();
}

bCMemoryAdmin::~bCMemoryAdmin()
{
    Destroy();
}

void bCMemoryAdmin::Create()
{
    // The process-wide admin is set up once per process; Destroy does not
    // make it come back. Other admins (tests) get a wrapper of the same pool.
    static TSBool s_bProcessCreated = TSFalse;
    if (m_bOwnsProcessState)
    {
        if (s_bProcessCreated)
            return;
        s_bProcessCreated = TSTrue;
    }
    Invalidate();
    // The wrapper itself comes from the ordinary allocator, not from us.
    m_pPool = new (std::nothrow) bCMemPool;
    if (m_bOwnsProcessState)
        ms_bInitialized = TSTrue;
    m_Lock.SetSpinCount(c_u32SpinCount);
}

void bCMemoryAdmin::Invalidate()
{
    // The record blocks and sites are released by StopTracking; this only
    // forgets them.
    m_u32AllocationCounter = 0;
    m_u32ItemBlockCount    = 0;
    m_pFreeItems           = nullptr;
    m_ppItemBlocks         = nullptr;
    std::memset(m_arrStatistics, 0, sizeof(m_arrStatistics));
    m_ppItemHash        = nullptr;
    m_ppSummeryHash     = nullptr;
    m_u32SummeryCount   = 0;
    m_u32DiffMark       = 0;
    m_pfnFreeCheck      = nullptr;
    m_bAllocationReport = TSFalse;
    m_bTracking         = TSFalse;
    m_bLeakReport       = TSTrue;
}

void bCMemoryAdmin::Destroy()
{
    if (m_bOwnsProcessState ? !ms_bInitialized : !m_pPool)
        return;
    if (m_bOwnsProcessState)
        EmptyDefaultString();
    if (m_bLeakReport && !IsSilentLogMode())
        DumpLeakReport(nullptr);
    bCMemPool * pPool = nullptr;
    {
        bCLockSystem Lock(m_Lock);
        StopTracking();
        pPool = __atomic_exchange_n(&m_pPool, nullptr, __ATOMIC_ACQ_REL);
    }
    delete pPool;
    Invalidate();
    if (m_bOwnsProcessState)
        ms_bInitialized = TSFalse;
}

void * bCMemoryAdmin::AllocatePure(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                                   char const * a_pcFunctionName, bEMemoryAllocationType a_enuType, TSU32 a_u32Size)
{
    if (m_bTracking)
    {
        char const * pcFailure = c_pcAllocateFailed;
        void *       pBlock    = nullptr;
        {
            bCLockSystem Lock(m_Lock);
            pBlock =
                TrackedAllocate(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName, a_enuType, a_u32Size, pcFailure);
        }
        if (!pBlock)
            ReportAllocationFailure("AllocatePure", pcFailure);
        return pBlock;
    }
    void * pBlock = UntrackedAllocate(__atomic_load_n(&m_pPool, __ATOMIC_ACQUIRE), a_u32Size);
    if (pBlock && a_enuType == bEMemoryAllocationType_Calloc)
        std::memset(pBlock, 0, a_u32Size);
    return pBlock;
}

void * bCMemoryAdmin::ReallocPure(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                                  char const * a_pcFunctionName, bEMemoryAllocationType a_enuType, TSU32 a_u32Size,
                                  void * a_pBlock)
{
    if (m_bTracking)
    {
        char const * pcFailure = c_pcReallocFailed;
        void *       pBlock    = nullptr;
        {
            bCLockSystem Lock(m_Lock);
            pBlock = TrackedReallocate(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName, a_enuType, a_u32Size,
                                       a_pBlock, pcFailure);
        }
        if (!pBlock)
            ReportAllocationFailure("ReallocatePure", pcFailure);
        return pBlock;
    }
    void * pBlock = nullptr;
    if (bCMemPool * pPool = __atomic_load_n(&m_pPool, __ATOMIC_ACQUIRE))
        pBlock = pPool->Reallocate(a_pBlock, a_u32Size);
    if (!pBlock)
    {
        ReportAllocationFailure("ReallocatePure", c_pcReallocFailed);
        return nullptr;
    }
    return pBlock;
}

void bCMemoryAdmin::FreePure(void * a_pBlock)
{
    if (!a_pBlock)
        return;
    if (m_bTracking)
    {
        bCLockSystem Lock(m_Lock);
        TrackedFree(a_pBlock);
        return;
    }
    UntrackedFree(a_pBlock);
}

// Malloc, Free, NewObject and DeleteObject take the untracked path without
// a further call: they are the hot path of every container and string.
void * bCMemoryAdmin::Malloc(TSU32 a_u32Size, char const * a_pcObjectName, char const * a_pcFunctionName,
                             char const * a_pcFile, TSI32 a_iLine)
{
    if (!m_bTracking)
        return UntrackedAllocate(__atomic_load_n(&m_pPool, __ATOMIC_ACQUIRE), a_u32Size);
    return AllocatePure(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName, bEMemoryAllocationType_Malloc, a_u32Size);
}

void * bCMemoryAdmin::Realloc(void * a_pBlock, TSU32 a_u32Size, char const * a_pcObjectName,
                              char const * a_pcFunctionName, char const * a_pcFile, TSI32 a_iLine)
{
    return ReallocPure(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName, bEMemoryAllocationType_Realloc, a_u32Size,
                       a_pBlock);
}

void bCMemoryAdmin::Free(void * a_pBlock)
{
    if (!m_bTracking)
        UntrackedFree(a_pBlock);
    else
        FreePure(a_pBlock);
}

void * bCMemoryAdmin::NewObject(TSU32 a_u32Size, char const * a_pcFunctionName, char const * a_pcObjectName,
                                char const * a_pcFile, TSI32 a_iLine)
{
    if (!m_bTracking)
        return UntrackedAllocate(__atomic_load_n(&m_pPool, __ATOMIC_ACQUIRE), a_u32Size);
    return AllocatePure(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName, bEMemoryAllocationType_New, a_u32Size);
}

void bCMemoryAdmin::DeleteObject(void * a_pBlock)
{
    if (!m_bTracking)
        UntrackedFree(a_pBlock);
    else
        FreePure(a_pBlock);
}

void * bCMemoryAdmin::NewObjectArray(TSU32 a_u32Size, TSI32 a_iCount, char const * a_pcObjectName,
                                     char const * a_pcFunctionName, char const * a_pcFile, TSI32 a_iLine)
{
    if (a_u32Size > UINT32_MAX - ms_u32ArrayHeaderSize)
    {
        ReportAllocationFailure("AllocatePure", c_pcAllocateFailed);
        return nullptr;
    }
    TSU8 * pBlock =
        static_cast<TSU8 *>(AllocatePure(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName,
                                         bEMemoryAllocationType_NewArray, a_u32Size + ms_u32ArrayHeaderSize));
    if (!pBlock)
        return nullptr;
    TSU8 * pArray = pBlock + ms_u32ArrayHeaderSize;
    std::memcpy(pArray - sizeof(TSI32), &a_iCount, sizeof(TSI32));
    return pArray;
}

void bCMemoryAdmin::DeleteObjectArray(void * a_pArray)
{
    if (!a_pArray)
        return;
    FreePure(static_cast<TSU8 *>(a_pArray) - ms_u32ArrayHeaderSize);
}

TSI32 bCMemoryAdmin::GetArrayBlockCount(void const * a_pArray) const
{
    if (!a_pArray)
        return 0;
    if (m_bTracking)
    {
        bSAllocationItem const * pItem =
            FindAllocationItem(static_cast<TSU8 const *>(a_pArray) - ms_u32ArrayHeaderSize);
        if (pItem && pItem->m_u8AllocationType != bEMemoryAllocationType_NewArray)
            return -1;
    }
    TSI32 iCount = 0;
    std::memcpy(&iCount, static_cast<TSU8 const *>(a_pArray) - sizeof(TSI32), sizeof(TSI32));
    return iCount;
}

bCMemorySubSystemStack & bCMemoryAdmin::GetMemorySubSystemStack()
{
    return t_SubSystemStack;
}

TSBool bCMemoryAdmin::IsPoolValid() const
{
    return __atomic_load_n(&m_pPool, __ATOMIC_ACQUIRE) != nullptr;
}

void bCMemoryAdmin::EnableMemoryLeakReport(TSBool a_bEnable)
{
    m_bLeakReport = a_bEnable;
}

void bCMemoryAdmin::EnableAllocationReport(TSBool a_bEnable)
{
    m_bAllocationReport = a_bEnable;
}

TSBool bCMemoryAdmin::IsTracking() const
{
    return m_bTracking;
}

bCCriticalSection & bCMemoryAdmin::GetLock()
{
    return m_Lock;
}

extern "C" void * TS_new(TSU32 a_u32Size, char const * a_pcFunctionName, char const * a_pcObjectName,
                         char const * a_pcFile, TSI32 a_iLine)
{
    void * pBlock = bCMemoryAdmin::GetInstance().AllocatePure(a_pcFile, a_iLine, a_pcObjectName, a_pcFunctionName,
                                                              bEMemoryAllocationType_New, a_u32Size);
    if (!pBlock)
        RaiseNewFailure(a_pcFunctionName, a_pcObjectName, a_pcFile, a_iLine);
    return pBlock;
}
