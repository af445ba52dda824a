/*
 * Keeps processibles in doubly linked lists, one per priority bucket, and calls them bucket by
 * bucket in ascending index. The links live in the processible itself, so registering and
 * unregistering allocate nothing and need no search. A processible belongs to at most one
 * processor, and its destructor takes it out of its list. Process keeps the next node of its walk
 * in m_pWalkNext, which Unregister adjusts as well.
 */
#include "engine/admin/ts_processor.h"

// --- eCProcessible -----------------------------------------------------------------------------

eCProcessible::eCProcessible() : m_pNext(nullptr), m_pPrevious(nullptr), m_pProcessor(nullptr), m_iBucket(-1) {}

// A copy starts unregistered: copied links would leave two objects claiming one place in the list.
eCProcessible::eCProcessible(eCProcessible const &) : eCProcessible() {}

eCProcessible & eCProcessible::operator=(eCProcessible const &)
{
    // The target keeps its own registration; the source's links are not taken over.
    return *this;
}

eCProcessible::~eCProcessible()
{
    if (m_pProcessor)
        m_pProcessor->Unregister(this);
}

void eCProcessible::OnProcess() {}

// --- eCProcessor ---------------------------------------------------------------------------------

eCProcessor & eCProcessor::GetInstance()
{
    // Never destroyed: processibles of every library may leave it at exit.
    static eCProcessor * const s_pInstance = new eCProcessor;
    return *s_pInstance;
}

eCProcessor::eCProcessor() : m_arrHeads{}, m_arrCounts{}, m_u32Mask(0), m_pWalkNext(nullptr) {}

eCProcessor::~eCProcessor()
{
    // Survivors are detached, so their destructors do not call into a processor that is gone.
    for (eCProcessible * pHead : m_arrHeads)
        for (eCProcessible * p = pHead; p; p = p->m_pNext)
        {
            p->m_pProcessor = nullptr;
            p->m_iBucket    = -1;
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
    // Remembered because Unregister must use the same list and count even if GetProcessingPriority
    // answers differently by then.
    a_pProcessible->m_iBucket    = iBucket;
    if (pHead)
        pHead->m_pPrevious = a_pProcessible;
    // New entries go in front: after registering A and then B in one bucket, Process calls B
    // first.
    m_arrHeads[iBucket] = a_pProcessible;
    ++m_arrCounts[iBucket];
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
    a_pProcessible->m_pProcessor = nullptr;
    a_pProcessible->m_iBucket    = -1;
    // A walk that was to visit it next visits its successor instead.
    if (m_pWalkNext == a_pProcessible)
        m_pWalkNext = pNext;
}

void eCProcessor::Process(TSU32 a_u32Mask)
{
    eCProcessible * const pOuterNext = m_pWalkNext; // a walk started from inside a walk
    m_u32Mask                        = a_u32Mask;
    for (eCProcessible * pHead : m_arrHeads)
    {
        for (eCProcessible * p = pHead; p; p = m_pWalkNext)
        {
            // Taken before the call: the processible may unregister or
            // destroy itself; Unregister moves it on past a processible
            // that leaves the bucket ahead of the walk.
            m_pWalkNext = p->m_pNext;
            // A zero mask calls everyone; otherwise one shared bit is enough: mask 6 reaches a
            // processible with 4, but not one with 1.
            if (a_u32Mask == 0 || (p->GetProcessingMask() & a_u32Mask) != 0)
                p->OnProcess();
        }
    }
    m_pWalkNext = pOuterNext;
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
