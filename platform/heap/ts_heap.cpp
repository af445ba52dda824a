/*
 * Serves a pool-style heap interface straight from the C runtime's malloc family. A pool is a
 * small record of settings that allocation checks only for null, so blocks are not tied to it and
 * outlast its release. A counted initialisation gates pool creation, and an optional hook can
 * refuse allocations and reallocations. The shared state is held in atomics, with no lock.
 */
#include "ts_heap.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <mutex>

struct hpPool
{
    std::uint32_t m_u32Flags;
    std::size_t   m_SmallBlockSize;
};

namespace
{
    std::atomic<int>           s_iInitCount{0};
    std::atomic<std::uint32_t> s_u32PoolCount{0};
    std::atomic<hpFailureHook> s_pHook{nullptr};
    std::atomic<void *>        s_pHookUser{nullptr};
    std::atomic<int>           s_iHookInstalled{0};

    // A non-zero answer from the hook makes the caller return null. The acquire load pairs with
    // the release store in hpSetFailureHook, so a thread that sees a new hook also sees the user
    // pointer stored before it.
    bool HookRefuses(std::size_t a_Size)
    {
        hpFailureHook pHook = s_pHook.load(std::memory_order_acquire);
        return pHook && pHook(a_Size, s_pHookUser.load(std::memory_order_acquire)) != 0;
    }
} // namespace

extern "C"
{

    int hpInitialize(void)
    {
        s_iInitCount.fetch_add(1);
        return 1;
    }

    int hpShutdown(void)
    {
        int iCount = s_iInitCount.load();
        // A failed exchange reloads iCount, so the loop retries until it succeeds or finds zero.
        // The count thus never goes negative, and an unmatched call returns 0.
        while (iCount > 0 && !s_iInitCount.compare_exchange_weak(iCount, iCount - 1))
        {
        }
        return iCount > 0;
    }

    int hpIsInitialized(void)
    {
        return s_iInitCount.load() > 0;
    }

    hpPoolHandle hpPoolCreate(std::uint32_t a_u32Flags)
    {
        if (!hpIsInitialized())
            return nullptr;
        hpPool * pPool = static_cast<hpPool *>(std::malloc(sizeof(hpPool)));
        if (!pPool)
            return nullptr;
        pPool->m_u32Flags       = a_u32Flags;
        pPool->m_SmallBlockSize = 0;
        // Counts creations, and hpPoolFree does not lower it.
        s_u32PoolCount.fetch_add(1);
        return pPool;
    }

    int hpPoolFree(hpPoolHandle a_hPool)
    {
        if (!a_hPool)
            return 0;
        std::free(a_hPool);
        return 1;
    }

    int hpPoolSetSmallBlockSize(hpPoolHandle a_hPool, std::size_t a_Size)
    {
        if (!a_hPool)
            return 0;
        a_hPool->m_SmallBlockSize = a_Size;
        return 1;
    }

    std::uint32_t hpPoolGetFlags(hpPoolHandle a_hPool)
    {
        return a_hPool ? a_hPool->m_u32Flags : 0;
    }

    std::size_t hpPoolGetSmallBlockSize(hpPoolHandle a_hPool)
    {
        return a_hPool ? a_hPool->m_SmallBlockSize : 0;
    }

    std::uint32_t hpPoolCreateCount(void)
    {
        return s_u32PoolCount.load();
    }

    void * hpAlloc(hpPoolHandle a_hPool, std::size_t a_Size, std::uint32_t)
    {
        if (!a_hPool || HookRefuses(a_Size))
            return nullptr;
        // A zero size asks for one byte, because malloc(0) may return null and look like a
        // failure.
        return std::malloc(a_Size ? a_Size : 1);
    }

    int hpFree(void * a_pBlock)
    {
        if (!a_pBlock)
            return 0;
        std::free(a_pBlock);
        return 1;
    }

    void * hpRealloc(void * a_pBlock, std::size_t a_Size, std::uint32_t)
    {
        // A null block is refused rather than treated as a new allocation. When the hook refuses,
        // the old block stays valid and unchanged.
        if (!a_pBlock || HookRefuses(a_Size))
            return nullptr;
        // realloc with size zero may free the block, so one byte is requested instead.
        return std::realloc(a_pBlock, a_Size ? a_Size : 1);
    }

    std::size_t hpSize(void const * a_pBlock)
    {
        // The usable size can be larger than the size requested.
        return a_pBlock ? malloc_usable_size(const_cast<void *>(a_pBlock)) : 0;
    }

    void hpSetFailureHook(hpFailureHook a_pHook, void * a_pUser)
    {
        // The user pointer goes first, so that a new hook is not seen without it.
        s_pHookUser.store(a_pUser, std::memory_order_release);
        s_pHook.store(a_pHook, std::memory_order_release);
        s_iHookInstalled.store(a_pHook != nullptr, std::memory_order_release);
    }
}

// The address stays the same for the whole run, so a caller can keep it and poll for a hook
// without a call.
std::atomic<int> const * hpGetFailureHookFlag()
{
    return &s_iHookInstalled;
}
