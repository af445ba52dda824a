/*
 * Keeps processibles in 256 priority buckets and calls them in walks. Registering puts a
 * processible into three structures of its bucket: a linked list, an array of places and a bit per
 * place, tied together by the bucket and slot stored in the processible. Leaving or suspending
 * touches only that place, so the index a running walk holds stays valid; Compact alone renumbers
 * slots, and only when no walk runs. Process saves and restores the place of an outer walk, which
 * IsAhead relies on.
 */
#include "engine/core/ts_processor.h"

#include <cstddef>

// --- eCProcessible -----------------------------------------------------------------------------

eCProcessible::eCProcessible()
    : m_pNext(nullptr), m_pPrevious(nullptr), m_pProcessor(nullptr), m_iBucket(-1), m_iSlot(-1), m_bSuspended(TSFalse)
{
}

// Delegates to the default constructor so that links, bucket and slot are not taken over; if two
// objects named one slot, the copy's destructor would unlink the original.
eCProcessible::eCProcessible(eCProcessible const &) : eCProcessible() {}

eCProcessible & eCProcessible::operator=(eCProcessible const &)
{
    return *this;
}

// Unregister works from the stored bucket and slot, which matters here: GetProcessingPriority is
// pure virtual at this level, and the derived part that implements it is already gone.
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

eCProcessor::eCProcessor()
    : m_arrHeads{}, m_arrCounts{}, m_arrHoles{}, m_arrSuspended{}, m_u32Mask(0), m_iWalkDepth(0), m_u64WalkSerial(0),
      m_bCompactPending(TSFalse), m_u32WalkMask(0), m_iWalkBucket(-1), m_iWalkSlot(-1)
{
}

eCProcessor::~eCProcessor()
{
    // Clearing m_pProcessor keeps the destructor of a processible that outlives this processor
    // from calling into it; m_pNext is left alone because the loop still follows it.
    for (eCProcessible * pHead : m_arrHeads)
        for (eCProcessible * p = pHead; p; p = p->m_pNext)
        {
            p->m_pProcessor = nullptr;
            p->m_iBucket    = -1;
            p->m_iSlot      = -1;
            p->m_bSuspended = TSFalse;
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
    // The count is read before Add, so it is the index the new entry will get: with 5 places,
    // holes included, the slot is 5.
    a_pProcessible->m_iSlot      = m_arrWalk[iBucket].GetCount();
    if (pHead)
        pHead->m_pPrevious = a_pProcessible;
    m_arrHeads[iBucket] = a_pProcessible;
    ++m_arrCounts[iBucket];
    m_arrWalk[iBucket].Add(a_pProcessible);
    a_pProcessible->m_bSuspended = TSFalse;
    SetAwake(a_pProcessible, TSTrue);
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
    SetAwake(a_pProcessible, TSFalse);
    if (a_pProcessible->m_bSuspended)
        --m_arrSuspended[iBucket];
    a_pProcessible->m_bSuspended                = TSFalse;
    // The entry is nulled rather than removed, since removal would shift the slots after it.
    // Bucket and slot are still needed up to this point, so they are reset only afterwards.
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
    // Both conditions must hold: at least 32 holes, and holes in at least half of the places. With
    // 32 holes, an array of 64 places is closed up and one of 65 is not.
    if (iHoles < 32 || iHoles * 2 < arrWalk.GetCount())
        return;
    if (m_iWalkDepth > 0)
    {
        // Closed up once the walks are over.
        m_bCompactPending = TSTrue;
        return;
    }
    // iKept never passes i, so writing in place overwrites only entries already read: A, hole, B
    // becomes A, B, with B's slot going from 2 to 1.
    TSI32 iKept = 0;
    for (TSI32 i = 0; i < arrWalk.GetCount(); ++i)
        if (eCProcessible * p = arrWalk[i])
        {
            p->m_iSlot       = iKept;
            arrWalk[iKept++] = p;
        }
    arrWalk.SetCount(iKept);
    m_arrHoles[a_iBucket]         = 0;
    std::vector<TSU64> & arrAwake = m_arrAwake[a_iBucket];
    arrAwake.assign((static_cast<std::size_t>(iKept) + 63) / 64, 0);
    for (TSI32 i = 0; i < iKept; ++i)
        if (!arrWalk[i]->m_bSuspended)
            arrAwake[static_cast<std::size_t>(i) / 64] |= TSU64(1) << (i % 64);
}

void eCProcessor::SetAwake(eCProcessible const * a_pProcessible, TSBool a_bAwake)
{
    std::vector<TSU64> & arrAwake = m_arrAwake[a_pProcessible->m_iBucket];
    std::size_t const    uSlot    = static_cast<std::size_t>(a_pProcessible->m_iSlot);
    if (arrAwake.size() <= uSlot / 64)
        arrAwake.resize(uSlot / 64 + 1, 0);
    TSU64 const u64Bit = TSU64(1) << (uSlot % 64);
    if (a_bAwake)
        arrAwake[uSlot / 64] |= u64Bit;
    else
        arrAwake[uSlot / 64] &= ~u64Bit;
}

void eCProcessor::Suspend(eCProcessible * a_pProcessible)
{
    // One that is already suspended must return here, or m_arrSuspended would count it twice and
    // not fall back to 0 on Resume.
    if (!a_pProcessible || a_pProcessible->m_pProcessor != this || a_pProcessible->m_bSuspended)
        return;
    a_pProcessible->m_bSuspended = TSTrue;
    ++m_arrSuspended[a_pProcessible->m_iBucket];
    SetAwake(a_pProcessible, TSFalse);
}

void eCProcessor::Resume(eCProcessible * a_pProcessible)
{
    if (!a_pProcessible || a_pProcessible->m_pProcessor != this || !a_pProcessible->m_bSuspended)
        return;
    a_pProcessible->m_bSuspended = TSFalse;
    --m_arrSuspended[a_pProcessible->m_iBucket];
    SetAwake(a_pProcessible, TSTrue);
}

TSBool eCProcessor::IsAhead(eCProcessible const * a_pProcessible) const
{
    if (!a_pProcessible || m_iWalkDepth == 0 || a_pProcessible->m_pProcessor != this)
        return TSFalse;
    if (m_u32WalkMask != 0 && (a_pProcessible->GetProcessingMask() & m_u32WalkMask) == 0)
        return TSFalse;
    if (a_pProcessible->m_iBucket != m_iWalkBucket)
        return a_pProcessible->m_iBucket > m_iWalkBucket;
    // Slots are visited downwards, so ahead means a lower slot: with the walk at slot 5, slot 3 is
    // ahead while 5 and 7 are not.
    return a_pProcessible->m_iSlot < m_iWalkSlot;
}

void eCProcessor::WalkBucket(TSI32 a_iBucket, TSU32 a_u32Mask)
{
    bTPtrArray<eCProcessible *> & arrWalk = m_arrWalk[a_iBucket];
    m_iWalkBucket                         = a_iBucket;
    m_iWalkSlot                           = arrWalk.GetCount();
    if (m_arrSuspended[a_iBucket] == 0)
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
            // Stored before the call so that IsAhead can be asked from inside OnProcess; p is not
            // touched afterwards, as it may have destroyed itself.
            m_iWalkSlot       = i;
            if (p && (a_u32Mask == 0 || (p->GetProcessingMask() & a_u32Mask) != 0))
                p->OnProcess();
        }
        return;
    }
    // The same order over the awake places only; the words are read afresh
    // after each call, which may suspend, resume or unregister any of them.
    std::vector<TSU64> const & arrAwake = m_arrAwake[a_iBucket];
    for (TSI32 i = arrWalk.GetCount() - 1; i >= 0; --i)
    {
        std::size_t uWord = static_cast<std::size_t>(i) / 64;
        // Keeps only the bits at or below place i: for i = 70 the word is 1 and the shift is 57,
        // which leaves bits 0 to 6.
        TSU64       u64Bits =
            uWord < arrAwake.size() ? arrAwake[uWord] & (~TSU64(0) >> (63 - static_cast<std::size_t>(i) % 64)) : 0;
        while (u64Bits == 0 && uWord > 0)
            u64Bits = arrAwake[--uWord];
        if (u64Bits == 0)
            break;
        // Turns the highest set bit into its place: word 1 with bit 6 on top has 57 leading zeros,
        // giving 64 + 63 - 57 = 70. The builtin is undefined for 0, hence the break before it.
        i                 = static_cast<TSI32>(uWord * 64 + 63 - static_cast<std::size_t>(__builtin_clzll(u64Bits)));
        eCProcessible * p = arrWalk[i];
        m_iWalkSlot       = i;
        if (p && (a_u32Mask == 0 || (p->GetProcessingMask() & a_u32Mask) != 0))
            p->OnProcess();
    }
}

void eCProcessor::Process(TSU32 a_u32Mask)
{
    m_u32Mask = a_u32Mask;
    ++m_iWalkDepth;
    ++m_u64WalkSerial;
    // A walk started by a processible hands the outer walk's place back.
    TSU32 const u32OuterMask = m_u32WalkMask;
    TSI32 const iOuterBucket = m_iWalkBucket;
    TSI32 const iOuterSlot   = m_iWalkSlot;
    m_u32WalkMask            = a_u32Mask;
    for (TSI32 iBucket = 0; iBucket < ms_iBucketCount; ++iBucket)
        WalkBucket(iBucket, a_u32Mask);
    m_u32WalkMask = u32OuterMask;
    m_iWalkBucket = iOuterBucket;
    m_iWalkSlot   = iOuterSlot;
    // Only the end of the outermost walk may renumber slots. Compact tests each bucket again, so
    // this loop rebuilds just those with enough holes.
    if (--m_iWalkDepth == 0 && m_bCompactPending)
    {
        m_bCompactPending = TSFalse;
        for (TSI32 iBucket = 0; iBucket < ms_iBucketCount; ++iBucket)
            Compact(iBucket);
    }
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
