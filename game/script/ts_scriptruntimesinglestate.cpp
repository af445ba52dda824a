#include "game/script/ts_scriptruntimesinglestate.h"

#include <cstddef>
#include <new>
#include <utility>

#include "game/script/ts_argsforscriptbase.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TS_ARGS_POOL_POISON 1
#endif
#endif
#if !defined(TS_ARGS_POOL_POISON) && defined(__SANITIZE_ADDRESS__)
#define TS_ARGS_POOL_POISON 1
#endif
#if defined(TS_ARGS_POOL_POISON)
#include <sanitizer/asan_interface.h>
// A record used after its deletion is still reported: a kept block's
// record part is poisoned until it is handed out again.
#define TS_ARGS_POISON(ADDRESS, SIZE) ASAN_POISON_MEMORY_REGION(ADDRESS, SIZE)
#define TS_ARGS_UNPOISON(ADDRESS, SIZE) ASAN_UNPOISON_MEMORY_REGION(ADDRESS, SIZE)
#else
#define TS_ARGS_POISON(ADDRESS, SIZE) static_cast<void>(0)
#define TS_ARGS_UNPOISON(ADDRESS, SIZE) static_cast<void>(0)
#endif

gSArgsForScriptBase::~gSArgsForScriptBase() = default;

namespace
{
    // Every block carries its size class in front of the record (the
    // maximum alignment of new), so that the unsized delete knows its list.
    constexpr std::size_t g_uArgsHeader  = alignof(std::max_align_t);
    constexpr std::size_t g_uArgsGrain   = 32;
    constexpr std::size_t g_uArgsClasses = gSArgsForScriptBase::ms_uPooledSize / g_uArgsGrain;
    constexpr std::size_t g_uArgsHeapUse = g_uArgsClasses; // the class of a record too large for the lists

    struct SArgsFreeBlock
    {
        SArgsFreeBlock * m_pNext;
    };

    struct SArgsPool
    {
        SArgsFreeBlock * m_arrHeads[g_uArgsClasses]  = {};
        std::size_t      m_arrCounts[g_uArgsClasses] = {};
    };

    // Made on first use and never destroyed: records may go at any time
    // until the process ends.
    SArgsPool & ArgsPool()
    {
        static SArgsPool * const s_pPool = new SArgsPool;
        return *s_pPool;
    }

    std::size_t ArgsBlockSize(std::size_t a_uClass)
    {
        return g_uArgsHeader + (a_uClass + 1) * g_uArgsGrain;
    }

    void * ArgsAllocate(std::size_t a_uSize) noexcept
    {
        std::size_t const uClass = a_uSize == 0 ? 0 : (a_uSize - 1) / g_uArgsGrain;
        unsigned char *   pBlock = nullptr;
        if (uClass >= g_uArgsClasses)
        {
            pBlock = static_cast<unsigned char *>(::operator new(g_uArgsHeader + a_uSize, std::nothrow));
            if (!pBlock)
                return nullptr;
            *reinterpret_cast<std::size_t *>(pBlock) = g_uArgsHeapUse;
            return pBlock + g_uArgsHeader;
        }
        SArgsPool & Pool = ArgsPool();
        if (SArgsFreeBlock * pFree = Pool.m_arrHeads[uClass])
        {
            Pool.m_arrHeads[uClass] = pFree->m_pNext;
            --Pool.m_arrCounts[uClass];
            pBlock = reinterpret_cast<unsigned char *>(pFree);
            TS_ARGS_UNPOISON(pBlock + g_uArgsHeader, ArgsBlockSize(uClass) - g_uArgsHeader);
        }
        else
        {
            pBlock = static_cast<unsigned char *>(::operator new(ArgsBlockSize(uClass), std::nothrow));
            if (!pBlock)
                return nullptr;
        }
        *reinterpret_cast<std::size_t *>(pBlock) = uClass;
        return pBlock + g_uArgsHeader;
    }

    void ArgsFree(void * a_pRecord) noexcept
    {
        if (!a_pRecord)
            return;
        unsigned char * const pBlock = static_cast<unsigned char *>(a_pRecord) - g_uArgsHeader;
        std::size_t const     uClass = *reinterpret_cast<std::size_t *>(pBlock);
        SArgsPool &           Pool   = ArgsPool();
        if (uClass >= g_uArgsClasses || Pool.m_arrCounts[uClass] >= gSArgsForScriptBase::ms_uPoolDepth)
        {
            ::operator delete(pBlock);
            return;
        }
        auto * const pFree      = reinterpret_cast<SArgsFreeBlock *>(pBlock);
        pFree->m_pNext          = Pool.m_arrHeads[uClass];
        Pool.m_arrHeads[uClass] = pFree;
        ++Pool.m_arrCounts[uClass];
        TS_ARGS_POISON(pBlock + g_uArgsHeader, ArgsBlockSize(uClass) - g_uArgsHeader);
    }
} // namespace

void * gSArgsForScriptBase::operator new(std::size_t a_uSize)
{
    void * const pRecord = ArgsAllocate(a_uSize);
    if (!pRecord)
        throw std::bad_alloc();
    return pRecord;
}

void * gSArgsForScriptBase::operator new(std::size_t a_uSize, std::nothrow_t const &) noexcept
{
    return ArgsAllocate(a_uSize);
}

void gSArgsForScriptBase::operator delete(void * a_pBlock) noexcept
{
    ArgsFree(a_pBlock);
}

void gSArgsForScriptBase::operator delete(void * a_pBlock, std::nothrow_t const &) noexcept
{
    ArgsFree(a_pBlock);
}

std::size_t gSArgsForScriptBase::GetPooledBlockCount()
{
    std::size_t uCount = 0;
    for (std::size_t const uClassCount : ArgsPool().m_arrCounts)
        uCount += uClassCount;
    return uCount;
}

gSAIScriptArgs::gSAIScriptArgs(eCEntity * a_pSelf, eCEntity * a_pOther, TSI32 a_iParam)
    : OtherProxy(a_pOther), Param(a_iParam), SelfProxy(a_pSelf)
{
}

gSAIScriptArgs::~gSAIScriptArgs() = default;

gScriptRunTimeSingleState::gScriptRunTimeSingleState(gScriptRunTimeSingleState && a_Source) noexcept
{
    *this = std::move(a_Source);
}

gScriptRunTimeSingleState & gScriptRunTimeSingleState::operator=(gScriptRunTimeSingleState && a_Source) noexcept
{
    if (this == &a_Source)
        return *this;
    m_iStep = a_Source.m_iStep;
    m_AIState.CopyFrom(a_Source.m_AIState);
    m_AIFunction.CopyFrom(a_Source.m_AIFunction);
    SetArguments(std::exchange(a_Source.m_pArguments, nullptr));
    m_LocalCallback.CopyFrom(a_Source.m_LocalCallback);
    m_fCallbackTime = a_Source.m_fCallbackTime;
    m_ExitScript.CopyFrom(a_Source.m_ExitScript);
    a_Source.m_AIState.Clear();
    a_Source.m_AIFunction.Clear();
    a_Source.m_LocalCallback.Clear();
    a_Source.m_ExitScript.Clear();
    a_Source.m_iStep         = 0;
    a_Source.m_fCallbackTime = 1000.0f;
    return *this;
}

void gScriptRunTimeSingleState::ReplaceArguments(gSArgsForScriptBase * a_pArguments)
{
    delete m_pArguments;
    m_pArguments = a_pArguments;
}

gScriptRunTimeSingleState & bTObjStack<gScriptRunTimeSingleState>::PushNew()
{
    // The slot first, so that a failing allocation leaks no element; the
    // room for the kept storage too, so that a pop never allocates.
    m_arrElements.Reserve(m_arrElements.GetCount() + 1);
    if (m_arrSpare.GetCapacity() < ms_iSpareDepth)
        m_arrSpare.Reserve(ms_iSpareDepth);
    T * pElement = nullptr;
    if (TSI32 const iSpare = m_arrSpare.GetCount(); iSpare > 0)
    {
        void * pStorage = m_arrSpare[iSpare - 1];
        m_arrSpare.RemoveAt(iSpare - 1);
        pElement = ::new (pStorage) T;
    }
    else
        pElement = new T;
    m_arrElements.Add(pElement);
    return *pElement;
}

void bTObjStack<gScriptRunTimeSingleState>::Pop()
{
    TSI32 const iCount = m_arrElements.GetCount();
    if (iCount == 0)
        return;
    T * pElement = m_arrElements[iCount - 1];
    m_arrElements.RemoveAt(iCount - 1);
    if (m_arrSpare.GetCount() >= ms_iSpareDepth)
    {
        delete pElement;
        return;
    }
    pElement->~T();
    // Never allocates: the room was reserved when the element was pushed.
    m_arrSpare.Add(pElement);
}
