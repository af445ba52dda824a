/*
 * Forwards the SDK's memory calls to the engine's memory admin, after checking that each requested
 * size survives the narrowing to 32 bits.
 */
#include "engine/components/physics/admin/ts_myallocator.h"

#include "bedrock/kernel/ts_basemem.h"

namespace
{
    // The memory admin counts in 32 bits: a larger request fails as an
    // allocation failure would.
    bool Fits(size_t a_Size)
    {
        // 0xFFFFFFFF still passes; 0x100000000 would become 0 in the cast and yield a block far
        // too small.
        return a_Size <= 0xFFFFFFFFu;
    }
} // namespace

void * eCMyAllocator::mallocDEBUG(size_t a_Size, char const *, int)
{
    return malloc(a_Size);
}

void * eCMyAllocator::malloc(size_t a_Size)
{
    if (!Fits(a_Size))
        return nullptr;
    return bCMemoryAdmin::GetInstance().Malloc(static_cast<TSU32>(a_Size), nullptr, nullptr, nullptr, -1);
}

void * eCMyAllocator::realloc(void * a_pMemory, size_t a_Size)
{
    // Refused before the admin is called, so the old block stays allocated and unchanged.
    if (!Fits(a_Size))
        return nullptr;
    return bCMemoryAdmin::GetInstance().Realloc(a_pMemory, static_cast<TSU32>(a_Size), nullptr, nullptr, nullptr, -1);
}

void eCMyAllocator::free(void * a_pMemory)
{
    if (a_pMemory)
        bCMemoryAdmin::GetInstance().Free(a_pMemory);
}
