#include "engine/core/ts_processor.h"

// --- eCProcessible -----------------------------------------------------------------------------

eCProcessible::eCProcessible()
    : m_pNext(nullptr), m_pPrevious(nullptr), m_pProcessor(nullptr), m_iBucket(-1), m_iSlot(-1)
{
}

eCProcessible::eCProcessible(eCProcessible const &) : eCProcessible() {}

eCProcessible & eCProcessible::operator=(eCProcessible const &)
{
    return *this;
}

eCProcessible::~eCProcessible()
{
    if (m_pProcessor)
        m_pProcessor->Unregister(this);
}

void eCProcessible::OnProcess() {}

namespace
{
    constexpr TSI32 g_iPrefetchDistance = 8;
}

// --- eCProcessor ---------------------------------------------------------------------------------

eCProcessor & eCProcessor::GetInstance()
{
    // Never destroyed: processibles of every library may leave it at exit.
    static eCProcessor * const s_pInstance = new eCProcessor;
    return *s_pInstance;
}

eCProcessor::eCProcessor() : m_arrHeads{}, m_arrCounts{}, m_arrHoles{}, m_u32Mask(0), m_iWalkDepth(0) {}

eCProcessor::~eCProcessor()
{
    for (eCProcessible * pHead : m_arrHeads)
        for (eCProcessible * p = pHead; p; p = p->m_pNext)
        {
            p->m_pProcessor = nullptr;
            p->m_iBucket    = -1;
            p->m_iSlot      = -1;
        }
}

void eCProcessor::Register(eCProcessible * a_pProcessible)
{
    if (!a_pProcessible || a_pProcessible->m_pProcessor)
        return;
    TSI32 const     iBucket      = a_pProcessible->GetProcessingPriority();
    eCProcessible * pHead        = m_arrHeads[iBucket];
    a_pProcessible->m_pPrevious  = nullptr;
    a_pProcessible->m_pNext      = pHead;
    a_pProcessible->m_pProcessor = this;
    a_pProcessible->m_iBucket    = iBucket;
    a_pProcessible->m_iSlot      = m_arrWalk[iBucket].GetCount();
    if (pHead)
        pHead->m_pPrevious = a_pProcessible;
    m_arrHeads[iBucket] = a_pProcessible;
    ++m_arrCounts[iBucket];
    m_arrWalk[iBucket].Add(a_pProcessible);
}

void eCProcessor::Unregister(eCProcessible * a_pProcessible)
{
    if (!a_pProcessible || a_pProcessible->m_pProcessor != this)
        return;
    TSI32 const     iBucket   = a_pProcessible->m_iBucket;
    eCProcessible * pNext     = a_pProcessible->m_pNext;
    eCProcessible * pPrevious = a_pProcessible->m_pPrevious;
    if (pPrevious)
        pPrevious->m_pNext = pNext;
    else
        m_arrHeads[iBucket] = pNext;
    if (pNext)
        pNext->m_pPrevious = pPrevious;
    --m_arrCounts[iBucket];
    // A hole, which a walk passes over.
    m_arrWalk[iBucket][a_pProcessible->m_iSlot] = nullptr;
    ++m_arrHoles[iBucket];
    a_pProcessible->m_pProcessor = nullptr;
    a_pProcessible->m_iBucket    = -1;
    a_pProcessible->m_iSlot      = -1;
    Compact(iBucket);
}

void eCProcessor::Compact(TSI32 a_iBucket)
{
    bTPtrArray<eCProcessible *> & arrWalk = m_arrWalk[a_iBucket];
    TSI32 const                   iHoles  = m_arrHoles[a_iBucket];
    if (m_iWalkDepth > 0 || iHoles < 32 || iHoles * 2 < arrWalk.GetCount())
        return;
    TSI32 iKept = 0;
    for (TSI32 i = 0; i < arrWalk.GetCount(); ++i)
        if (eCProcessible * p = arrWalk[i])
        {
            p->m_iSlot       = iKept;
            arrWalk[iKept++] = p;
        }
    arrWalk.SetCount(iKept);
    m_arrHoles[a_iBucket] = 0;
}

void eCProcessor::Process(TSU32 a_u32Mask)
{
    m_u32Mask = a_u32Mask;
    ++m_iWalkDepth;
    for (bTPtrArray<eCProcessible *> & arrWalk : m_arrWalk)
    {
        // From the last registered to the first. The array may grow while a
        // processible is called (those added are not walked now) and its
        // entries may turn into holes; it is not closed up meanwhile.
        for (TSI32 i = arrWalk.GetCount() - 1; i >= 0; --i)
        {
            // The processibles lie anywhere in memory: ask for the ones a few
            // places ahead while this one runs.
            if (i >= g_iPrefetchDistance)
                __builtin_prefetch(arrWalk[i - g_iPrefetchDistance]);
            eCProcessible * p = arrWalk[i];
            if (p && (a_u32Mask == 0 || (p->GetProcessingMask() & a_u32Mask) != 0))
                p->OnProcess();
        }
    }
    if (--m_iWalkDepth == 0)
        for (TSI32 iBucket = 0; iBucket < ms_iBucketCount; ++iBucket)
            Compact(iBucket);
}

eCProcessible * eCProcessor::FindHead(TSI32 a_iBucket) const
{
    if (a_iBucket < 0 || a_iBucket >= ms_iBucketCount)
        return nullptr;
    return m_arrHeads[a_iBucket];
}

TSI32 eCProcessor::GetCount(TSI32 a_iBucket) const
{
    if (a_iBucket < 0 || a_iBucket >= ms_iBucketCount)
        return 0;
    return m_arrCounts[a_iBucket];
}
