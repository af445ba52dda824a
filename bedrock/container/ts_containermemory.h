#ifndef TS_CONTAINERMEMORY_H_INCLUDED
#define TS_CONTAINERMEMORY_H_INCLUDED

// Element blocks and map nodes of the containers come from the memory admin,
// without type or source information. Sizes are checked here so that no
// element count can overflow the byte size handed to the admin.

#include <cstddef>
#include <new>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_types.h"

struct bSContainerMemory
{
    // The largest block a container asks for.
    static constexpr std::size_t MaxBlockSize = 0xFFFFFFFFu;

    static bool FitsBlock(std::size_t a_ElementSize, TSI32 a_iCount)
    {
        return a_iCount >= 0 && static_cast<std::size_t>(a_iCount) <= MaxBlockSize / a_ElementSize;
    }

    // A new block for a_iCount elements, or null.
    static void * Alloc(std::size_t a_ElementSize, TSI32 a_iCount)
    {
        if (!FitsBlock(a_ElementSize, a_iCount))
            return nullptr;
        return bCMemoryAdmin::GetInstance().Malloc(
            static_cast<TSU32>(a_ElementSize * static_cast<std::size_t>(a_iCount)), nullptr, nullptr, nullptr, -1);
    }

    // The block resized to a_iCount elements (contents kept up to the smaller
    // size), or null with the old block still valid.
    static void * Realloc(void * a_pBlock, std::size_t a_ElementSize, TSI32 a_iCount)
    {
        if (!FitsBlock(a_ElementSize, a_iCount))
            return nullptr;
        return bCMemoryAdmin::GetInstance().Realloc(
            a_pBlock, static_cast<TSU32>(a_ElementSize * static_cast<std::size_t>(a_iCount)), nullptr, nullptr, nullptr,
            -1);
    }

    static void Free(void * a_pBlock)
    {
        if (a_pBlock)
            bCMemoryAdmin::GetInstance().Free(a_pBlock);
    }

    // Growth the caller cannot do without (appending, inserting, copying)
    // fails like any C++ allocation.
    [[noreturn]] static void ThrowOutOfMemory() { throw std::bad_alloc(); }
};

#endif
