#ifndef TS_EMFXMEMORY_H_INCLUDED
#define TS_EMFXMEMORY_H_INCLUDED

// The animation kit's core: its start and stop with the host's three memory
// functions, and every allocation of the kit. Each block carries the free
// function of the functions that made it, so a block made before the core
// started (the C heap) or by another set of functions is always given back
// to the heap it came from. The containers of the kit allocate through
// Allocator<T>, objects through New/Delete.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "emfx_export.h"

namespace AnimKit
{
    using AllocateFunction   = void * (*)(std::size_t a_Size);
    using ReallocateFunction = void * (*)(void * a_pBlock, std::size_t a_Size);
    using FreeFunction       = void (*)(void * a_pBlock);

    // Memory categories the engine passes for the objects it hands the kit.
    enum MemoryCategory : std::uint32_t
    {
        MemoryCategory_Default        = 0,
        MemoryCategory_EventHandler   = 308,
        MemoryCategory_UpdateCallBack = 603,
        MemoryCategory_ManagerSupport = 604
    };

    // Installs the functions; false when one is missing, when the core runs
    // already or when the test control makes it fail.
    EMFX_EXPORT bool CoreStart(AllocateFunction a_pfnAllocate, ReallocateFunction a_pfnReallocate,
                               FreeFunction a_pfnFree);
    // Goes back to the C heap for new blocks.
    EMFX_EXPORT void CoreShutdown();
    EMFX_EXPORT bool IsCoreStarted();

    // Null when the size is 0, the alignment is above 16 or is no power of
    // two, or the allocate function fails.
    EMFX_EXPORT void * Allocate(std::size_t a_Size, std::uint32_t a_u32Category = MemoryCategory_Default,
                                std::uint32_t a_u32Alignment = 4);
    EMFX_EXPORT void * Reallocate(void * a_pBlock, std::size_t a_Size);
    EMFX_EXPORT void   Free(void * a_pBlock);

    template <typename T, typename... A> T * New(std::uint32_t a_u32Category, A &&... a_Args)
    {
        void * pBlock = Allocate(sizeof(T), a_u32Category, alignof(T) < 4 ? 4 : alignof(T));
        return pBlock ? new (pBlock) T(std::forward<A>(a_Args)...) : nullptr;
    }
    template <typename T> void Delete(T * a_pObject)
    {
        if (!a_pObject)
            return;
        a_pObject->~T();
        Free(a_pObject);
    }

    template <typename T> struct Allocator
    {
        using value_type = T;
        Allocator()      = default;
        template <typename U> Allocator(Allocator<U> const &) {}
        T * allocate(std::size_t a_Count)
        {
            if (a_Count > static_cast<std::size_t>(-1) / 2 / sizeof(T))
                throw std::bad_alloc();
            void * pBlock = Allocate(a_Count * sizeof(T), MemoryCategory_Default, alignof(T) < 4 ? 4 : alignof(T));
            if (!pBlock)
                throw std::bad_alloc();
            return static_cast<T *>(pBlock);
        }
        void                       deallocate(T * a_pBlock, std::size_t) { Free(a_pBlock); }
        template <typename U> bool operator==(Allocator<U> const &) const { return true; }
        template <typename U> bool operator!=(Allocator<U> const &) const { return false; }
    };
} // namespace AnimKit

#endif
