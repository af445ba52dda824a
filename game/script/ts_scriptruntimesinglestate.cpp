#include "game/script/ts_scriptruntimesinglestate.h"

#include <cstddef>
#include <new>
#include <utility>

#include "game/script/ts_argsforscriptbase.h"

gSArgsForScriptBase::~gSArgsForScriptBase() = default;

gSArgsForScriptBase::SPool gSArgsForScriptBase::ms_Pool = {};

void * gSArgsForScriptBase::NewBlockNoThrow(std::size_t a_uSize) noexcept
{
    if (void * pRecord = TakeKept(a_uSize))
        return pRecord;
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
    if (!Keep(a_pRecord))
        ::operator delete(static_cast<unsigned char *>(a_pRecord) - ms_uPoolHeader);
}

std::size_t gSArgsForScriptBase::GetPooledBlockCount()
{
    std::size_t uCount = 0;
    for (std::size_t const uClassCount : ms_Pool.m_arrCounts)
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

gScriptRunTimeSingleState & bTObjStack<gScriptRunTimeSingleState>::PushNewGrowing()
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

void bTObjStack<gScriptRunTimeSingleState>::DeleteElement(T * a_pElement)
{
    delete a_pElement;
}
