/*
 * Hands out memory blocks through a replaceable set of three functions and counts the traffic for
 * TestControl. CoreStart installs the caller's functions and CoreShutdown puts the C heap back,
 * while Allocate works in either state. Each block records the functions in force when it was
 * made, so Reallocate and Free still reach the right ones after a switch. Trace shares the same
 * state and passes formatted text to an optional sink.
 */
#include "platform/emfx/ts_emfxmemory.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/emfx/ts_emfxcontrol.h"

namespace AnimKit
{
    namespace
    {
        // Every block starts with this header (16 bytes, so the caller's part
        // keeps the heap's 16-byte alignment): the functions that made it.
        struct BlockHeader
        {
            ReallocateFunction m_pfnRealloc;
            FreeFunction       m_pfnFree;
        };
        // The caller's pointer lies a fixed 16 bytes past the block's start, so a header that
        // outgrew this would be overwritten by the caller's data.
        static_assert(sizeof(BlockHeader) <= 16);
        constexpr std::size_t g_HeaderSize = 16;

        void * HeapAllocate(std::size_t a_Size)
        {
            return std::malloc(a_Size);
        }
        void * HeapReallocate(void * a_pBlock, std::size_t a_Size)
        {
            return std::realloc(a_pBlock, a_Size);
        }
        void HeapFree(void * a_pBlock)
        {
            std::free(a_pBlock);
        }

        // The defaults make allocation usable before CoreStart has been called.
        struct CoreState
        {
            AllocateFunction   m_pfnAllocate   = &HeapAllocate;
            ReallocateFunction m_pfnReallocate = &HeapReallocate;
            FreeFunction       m_pfnFree       = &HeapFree;
            bool               m_bStarted      = false;
            bool               m_bFailNext     = false;
            std::size_t        m_AllocateCalls = 0;
            std::size_t        m_ReallocCalls  = 0;
            std::size_t        m_FreeCalls     = 0;
            std::size_t        m_LiveBlocks    = 0;
            // Counts of the categories the engine uses, and of every other one together.
            std::size_t            m_aCategories[4] = {};
            TestControl::TraceSink m_pfnTrace       = nullptr;
        };

        CoreState & State()
        {
            // Being local to the function, the state is built on first use, so static initialisers
            // in other sources can already allocate.
            static CoreState s_State;
            return s_State;
        }

        std::size_t & CategorySlot(std::uint32_t a_u32Category)
        {
            CoreState & S = State();
            switch (a_u32Category)
            {
            case MemoryCategory_EventHandler:
                return S.m_aCategories[0];
            case MemoryCategory_UpdateCallBack:
                return S.m_aCategories[1];
            case MemoryCategory_ManagerSupport:
                return S.m_aCategories[2];
            // Unlisted categories share this slot, so asking for the count of one of them returns
            // the total of all.
            default:
                return S.m_aCategories[3];
            }
        }
    } // namespace

    bool CoreStart(AllocateFunction a_pfnAllocate, ReallocateFunction a_pfnReallocate, FreeFunction a_pfnFree)
    {
        CoreState & S = State();
        // The requested failure is used up by the next call whatever its arguments are, and it
        // leaves the installed functions alone.
        if (S.m_bFailNext)
        {
            S.m_bFailNext = false;
            return false;
        }
        // A second start without a shutdown in between is refused, and the three functions are
        // accepted only as a complete set.
        if (S.m_bStarted || !a_pfnAllocate || !a_pfnReallocate || !a_pfnFree)
            return false;
        S.m_pfnAllocate   = a_pfnAllocate;
        S.m_pfnReallocate = a_pfnReallocate;
        S.m_pfnFree       = a_pfnFree;
        S.m_bStarted      = true;
        return true;
    }

    // Blocks still alive are not released. They go back later through the functions in their
    // headers, which must therefore stay callable after shutdown. Counters, the trace sink and a
    // pending start failure are kept.
    void CoreShutdown()
    {
        CoreState & S     = State();
        S.m_pfnAllocate   = &HeapAllocate;
        S.m_pfnReallocate = &HeapReallocate;
        S.m_pfnFree       = &HeapFree;
        S.m_bStarted      = false;
    }

    bool IsCoreStarted()
    {
        return State().m_bStarted;
    }

    void * Allocate(std::size_t a_Size, std::uint32_t a_u32Category, std::uint32_t a_u32Alignment)
    {
        // Only powers of two up to 16 pass: 8 & 7 is 0, while 12 & 11 is 8 and is refused. The
        // size limit keeps the header addition below from wrapping. Refused requests are not
        // counted.
        if (a_Size == 0 || a_u32Alignment == 0 || a_u32Alignment > 16 || (a_u32Alignment & (a_u32Alignment - 1)) != 0 ||
            a_Size > static_cast<std::size_t>(-1) / 2)
            return nullptr;
        CoreState & S = State();
        // Counted before the attempt, so a failed allocation still shows as a call, whereas the
        // live count rises only on success.
        ++S.m_AllocateCalls;
        ++CategorySlot(a_u32Category);
        // A request for 100 bytes asks for 116. The caller's alignment relies on the installed
        // function returning blocks aligned to 16 bytes.
        auto * pBlock = static_cast<unsigned char *>(S.m_pfnAllocate(a_Size + g_HeaderSize));
        if (!pBlock)
            return nullptr;
        auto * pHeader        = reinterpret_cast<BlockHeader *>(pBlock);
        pHeader->m_pfnRealloc = S.m_pfnReallocate;
        pHeader->m_pfnFree    = S.m_pfnFree;
        ++S.m_LiveBlocks;
        return pBlock + g_HeaderSize;
    }

    void * Reallocate(void * a_pBlock, std::size_t a_Size)
    {
        // This path counts as an allocation, not as a reallocation.
        if (!a_pBlock)
            return Allocate(a_Size);
        if (a_Size == 0)
        {
            Free(a_pBlock);
            return nullptr;
        }
        CoreState & S       = State();
        auto *      pBase   = static_cast<unsigned char *>(a_pBlock) - g_HeaderSize;
        auto *      pHeader = reinterpret_cast<BlockHeader *>(pBase);
        ++S.m_ReallocCalls;
        // The header is part of the resized block, so its function pointers move along with the
        // contents and need no rewriting. The number of live blocks does not change.
        auto * pNew = static_cast<unsigned char *>(pHeader->m_pfnRealloc(pBase, a_Size + g_HeaderSize));
        return pNew ? pNew + g_HeaderSize : nullptr;
    }

    // Accepts only pointers from Allocate or Reallocate, since it steps back 16 bytes to find the
    // header. Null is ignored and not counted.
    void Free(void * a_pBlock)
    {
        if (!a_pBlock)
            return;
        CoreState & S       = State();
        auto *      pBase   = static_cast<unsigned char *>(a_pBlock) - g_HeaderSize;
        auto *      pHeader = reinterpret_cast<BlockHeader *>(pBase);
        ++S.m_FreeCalls;
        --S.m_LiveBlocks;
        pHeader->m_pfnFree(pBase);
    }

    namespace TestControl
    {
        void FailNextCoreStart()
        {
            State().m_bFailNext = true;
        }
        std::size_t GetAllocateCalls()
        {
            return State().m_AllocateCalls;
        }
        std::size_t GetReallocateCalls()
        {
            return State().m_ReallocCalls;
        }
        std::size_t GetFreeCalls()
        {
            return State().m_FreeCalls;
        }
        std::size_t GetLiveBlocks()
        {
            return State().m_LiveBlocks;
        }
        std::size_t GetCategoryCount(std::uint32_t a_u32Category)
        {
            return CategorySlot(a_u32Category);
        }
        // The live block count is left out on purpose of balance: blocks still in use will
        // decrement it when freed, and from zero the unsigned value would wrap.
        void ResetCounters()
        {
            CoreState & S     = State();
            S.m_AllocateCalls = 0;
            S.m_ReallocCalls  = 0;
            S.m_FreeCalls     = 0;
            for (std::size_t & Count : S.m_aCategories)
                Count = 0;
        }
        void SetTraceSink(TraceSink a_pfnSink)
        {
            State().m_pfnTrace = a_pfnSink;
        }
    } // namespace TestControl

    void Trace(char const * a_pcFormat, ...)
    {
        TestControl::TraceSink pfnSink = State().m_pfnTrace;
        // Without a sink the formatting is skipped altogether.
        if (!pfnSink)
            return;
        char    acText[512];
        va_list Arguments;
        va_start(Arguments, a_pcFormat);
        // Longer text is cut to 511 characters plus the terminator. The buffer lives on the stack,
        // so a sink that wants to keep the text must copy it before returning.
        std::vsnprintf(acText, sizeof(acText), a_pcFormat, Arguments);
        va_end(Arguments);
        pfnSink(acText);
    }
} // namespace AnimKit
