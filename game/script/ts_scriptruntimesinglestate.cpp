#include "game/script/ts_scriptruntimesinglestate.h"

#include <cstddef>
#include <new>
#include <utility>

#include "game/script/ts_argsforscriptbase.h"

// Under AddressSanitizer a record used after its deletion is still
// reported: a kept block's record part is poisoned until it is handed out
// again.
#if defined(__SANITIZE_ADDRESS__)
#define TS_ARGS_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TS_ARGS_POOL_POISON 1
#endif
#endif
#if defined(TS_ARGS_POOL_POISON)
#include <sanitizer/asan_interface.h>
#define TS_ARGS_POISON(ADDRESS, SIZE) ASAN_POISON_MEMORY_REGION(ADDRESS, SIZE)
#define TS_ARGS_UNPOISON(ADDRESS, SIZE) ASAN_UNPOISON_MEMORY_REGION(ADDRESS, SIZE)
#else
#define TS_ARGS_POISON(ADDRESS, SIZE) static_cast<void>(0)
#define TS_ARGS_UNPOISON(ADDRESS, SIZE) static_cast<void>(0)
#endif

#if defined(TS_ARGS_POOL_POISON)
gSArgsForScriptBase::SPool gSArgsForScriptBase::ms_Pool = {{}, {}, {}, true};
#else
gSArgsForScriptBase::SPool gSArgsForScriptBase::ms_Pool = {{}, {}, {}, false};
#endif

void * gSArgsForScriptBase::NewBlockNoThrow(std::size_t a_uSize) noexcept
{
    if (void * pRecord = TakeKept(a_uSize))
    {
        // The class word is written again on taking, before the record.
        std::size_t const uClass =
            *reinterpret_cast<std::size_t *>(static_cast<unsigned char *>(pRecord) - ms_uPoolHeader);
        TS_ARGS_UNPOISON(pRecord, GetBlockSize(uClass) - ms_uPoolHeader);
        static_cast<void>(uClass);
        return pRecord;
    }
    std::size_t const uClass = a_uSize == 0 ? 0 : (a_uSize - 1) / ms_uPoolGrain;
    // A record too large for the lists carries the class past the last.
    std::size_t const uBlock = uClass >= ms_uPoolClasses ? ms_uPoolHeader + a_uSize : GetBlockSize(uClass);
    auto * const      pBlock = static_cast<unsigned char *>(::operator new(uBlock, std::nothrow));
    if (!pBlock)
        return nullptr;
    *reinterpret_cast<std::size_t *>(pBlock) = uClass >= ms_uPoolClasses ? ms_uPoolClasses : uClass;
    return pBlock + ms_uPoolHeader;
}

void * gSArgsForScriptBase::NewBlock(std::size_t a_uSize)
{
    void * const pRecord = NewBlockNoThrow(a_uSize);
    if (!pRecord)
        throw std::bad_alloc();
    return pRecord;
}

void gSArgsForScriptBase::FreeBlock(void * a_pRecord) noexcept
{
    if (!a_pRecord)
        return;
    unsigned char * const pBlock = static_cast<unsigned char *>(a_pRecord) - ms_uPoolHeader;
    std::size_t const     uClass = *reinterpret_cast<std::size_t *>(pBlock);
    if (!Keep(a_pRecord))
    {
        ::operator delete(pBlock);
        return;
    }
    TS_ARGS_POISON(a_pRecord, GetBlockSize(uClass) - ms_uPoolHeader);
    static_cast<void>(uClass);
}

std::size_t gSArgsForScriptBase::GetPooledBlockCount()
{
    std::size_t uCount = 0;
    for (std::size_t const uClassCount : ms_Pool.m_arrCounts)
        uCount += uClassCount;
    for (SKeptBlock const * const pLast : ms_Pool.m_arrLast)
        uCount += pLast ? 1 : 0;
    return uCount;
}

gScriptRunTimeSingleState::gScriptRunTimeSingleState(gScriptRunTimeSingleState && a_Source) noexcept
{
    *this = std::move(a_Source);
}

gScriptRunTimeSingleState & gScriptRunTimeSingleState::operator=(gScriptRunTimeSingleState && a_Source) noexcept
{
    if (this == &a_Source)
        return *this;
    // A lent name becomes a reference of the element's own: the moved
    // element may outlive the command's run.
    ForgetLentFunction();
    a_Source.KeepLentFunction();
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

gScriptRunTimeSingleState & bTObjStack<gScriptRunTimeSingleState>::PushNewGrowing()
{
    // The slot first, so that a failing allocation leaks no element. A
    // slot made is null; one there holds the element kept at the count, or
    // null when none is.
    TSI32 const iCount = m_arrElements.GetCount();
    m_arrElements.Reserve(iCount + 1);
    T *& pSlot = m_arrElements.GetArray()[iCount];
    if (!pSlot)
        pSlot = new T;
    m_arrElements.SetCountOver(iCount + 1);
    m_pNext = nullptr;
    return *pSlot;
}

void bTObjStack<gScriptRunTimeSingleState>::RemoveAll()
{
    while (!IsEmpty())
        Pop();
    T ** const ppSlots = m_arrElements.GetArray();
    for (TSI32 i = 0; i < m_arrElements.GetCapacity() && ppSlots[i]; ++i)
    {
        DeleteElement(ppSlots[i]);
        ppSlots[i] = nullptr;
    }
    m_arrElements.RemoveAll();
    m_pNext = nullptr;
}

TSI32 bTObjStack<gScriptRunTimeSingleState>::GetSpareCount() const
{
    TSI32 iSpare = 0;
    for (TSI32 i = m_arrElements.GetCount(); i < m_arrElements.GetCapacity() && m_arrElements.GetArray()[i]; ++i)
        ++iSpare;
    return iSpare;
}

void bTObjStack<gScriptRunTimeSingleState>::DeleteElement(T * a_pElement)
{
    delete a_pElement;
}
