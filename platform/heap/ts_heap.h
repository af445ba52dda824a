#ifndef TS_HEAP_H_INCLUDED
#define TS_HEAP_H_INCLUDED

// The heap library the memory admin sits on. It offers one kind of pool with
// the operations the admin calls: initialise, create a pool, set its
// small-block threshold, allocate, free, resize, query a block's size, free
// the pool and shut down. Blocks come from glibc; the pool records the flags
// and threshold it was given so that callers can be checked.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "heap_export.h"

extern "C"
{

    typedef struct hpPool * hpPoolHandle;

    // Initialises the library; returns nonzero on success. Calls nest.
    HEAP_EXPORT int hpInitialize(void);
    // Shuts the library down; returns nonzero when it was initialised.
    HEAP_EXPORT int hpShutdown(void);
    HEAP_EXPORT int hpIsInitialized(void);

    // A new pool, or null when the library is not initialised.
    HEAP_EXPORT hpPoolHandle hpPoolCreate(std::uint32_t a_u32Flags);
    HEAP_EXPORT int          hpPoolFree(hpPoolHandle a_hPool);
    HEAP_EXPORT int          hpPoolSetSmallBlockSize(hpPoolHandle a_hPool, std::size_t a_Size);
    HEAP_EXPORT std::uint32_t hpPoolGetFlags(hpPoolHandle a_hPool);
    HEAP_EXPORT std::size_t hpPoolGetSmallBlockSize(hpPoolHandle a_hPool);
    // Number of pools created since the library was loaded (for tests).
    HEAP_EXPORT std::uint32_t hpPoolCreateCount(void);

    // A block of at least `a_Size` bytes, or null. A size of 0 gives a valid
    // block of its own.
    HEAP_EXPORT void * hpAlloc(hpPoolHandle a_hPool, std::size_t a_Size, std::uint32_t a_u32Flags);
    HEAP_EXPORT int    hpFree(void * a_pBlock);
    // The block resized (it may move; contents kept up to the smaller size), or
    // null with the block left valid.
    HEAP_EXPORT void * hpRealloc(void * a_pBlock, std::size_t a_Size, std::uint32_t a_u32Flags);
    // The usable size of a block; 0 for null.
    HEAP_EXPORT std::size_t hpSize(void const * a_pBlock);

    // Test hook: called before every allocation and resize with the requested
    // size; when it returns nonzero the request fails. Null removes the hook.
    typedef int (*hpFailureHook)(std::size_t a_Size, void * a_pUser);
    HEAP_EXPORT void hpSetFailureHook(hpFailureHook a_pHook, void * a_pUser);
}

// The address of a word that is nonzero while a failure hook is installed;
// it stays valid while the library is loaded.
HEAP_EXPORT std::atomic<int> const * hpGetFailureHookFlag();

// The allocation and free of the pool as inline calls for the admin's
// untracked path: while no failure hook is installed (a_pHookFlag, from
// hpGetFailureHookFlag) they go straight to the C library, where the pool's
// blocks come from.
inline void * hpAllocInline(hpPoolHandle a_hPool, std::size_t a_Size, std::atomic<int> const * a_pHookFlag)
{
    if (!a_hPool || !a_pHookFlag || a_pHookFlag->load(std::memory_order_acquire))
        return hpAlloc(a_hPool, a_Size, 0);
    return std::malloc(a_Size ? a_Size : 1);
}
inline void hpFreeInline(void * a_pBlock)
{
    std::free(a_pBlock);
}

#endif
