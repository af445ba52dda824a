/*
 * Threads the listed components onto one doubly linked chain, sorted by ascending use type, with a
 * table of heads marking where each type's run begins. Adding and removing change the links inside
 * the components and the head table together, and the two must agree after each call. The look-ups
 * read the heads and links, and the iterator takes its start from them. Removal goes by the type
 * recorded at listing, even if the component's use type has changed since.
 */
#include "game/interaction/ts_interactionadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCInteractionAdmin, eCEngineComponentBase)

gCInteractionAdmin & gCInteractionAdmin::GetInstance()
{
    // Never destroyed: components that go away at exit still unlist safely.
    static gCInteractionAdmin * s_pAdmin = new gCInteractionAdmin;
    return *s_pAdmin;
}

gCInteractionAdmin::gCInteractionAdmin() = default;

gCInteractionAdmin::gCInteractionAdmin(gCInteractionAdmin const & a_Source) : eCEngineComponentBase(a_Source)
{
    for (TSI32 i = 0; i < gEInteractionUseType_Count; ++i)
        m_arrHeads[i] = a_Source.m_arrHeads[i];
}

gCInteractionAdmin & gCInteractionAdmin::operator=(gCInteractionAdmin const & a_Source)
{
    if (this != &a_Source)
    {
        eCEngineComponentBase::operator=(a_Source);
        for (TSI32 i = 0; i < gEInteractionUseType_Count; ++i)
            m_arrHeads[i] = a_Source.m_arrHeads[i];
    }
    return *this;
}

gCInteractionAdmin::~gCInteractionAdmin() = default;

TSBool gCInteractionAdmin::AddInteractionInROI(gCInteraction_PS * a_pInteraction)
{
    if (!a_pInteraction)
        return TSTrue;
    // Listed once: a second listing first takes it out.
    if (a_pInteraction->GetListedUseType() >= 0)
        RemoveInteractionInROI(a_pInteraction);
    // Read only after the unlisting above, which goes by the recorded type. A listed component
    // whose use type changed from 2 to 22 leaves run 2 and goes to the front of run 22; one whose
    // new type is out of range ends up unlisted.
    TSI32 const iType = static_cast<TSI32>(a_pInteraction->GetUseType());
    if (iType < 0 || iType >= gEInteractionUseType_Count)
    {
        static TSBool s_bReported = TSFalse;
        if (!s_bReported)
        {
            s_bReported = TSTrue;
            g_RKReportDataFault(bCString::GetFormattedString("gCInteractionAdmin: the use type %d is outside 0-69; "
                                                             "such a component is not listed",
                                                             iType)
                                    .GetText(),
                                "game/interaction/ts_interactionadmin", __LINE__);
        }
        return TSTrue;
    }
    // The first head at or above the type marks the insertion point. With runs for 2 and 22 only,
    // adding type 10 finds the head of 22 and goes just before it, behind the last of 2; adding
    // another 2 finds that run's own head and goes in front of it.
    gCInteraction_PS * pHead = nullptr;
    for (TSI32 j = iType; j < gEInteractionUseType_Count && !pHead; ++j)
        pHead = m_arrHeads[j];
    if (pHead)
    {
        gCInteraction_PS * pPrevious      = pHead->m_pPreviousListed;
        a_pInteraction->m_pNextListed     = pHead;
        a_pInteraction->m_pPreviousListed = pPrevious;
        pHead->m_pPreviousListed          = a_pInteraction;
        if (pPrevious)
            pPrevious->m_pNextListed = a_pInteraction;
    }
    else
    {
        // No run at or above this type exists, so the component becomes the tail. The nearest
        // lower head is a short cut: what follows it is its own run up to the end. In an empty
        // list pLast stays null and the component stands alone.
        gCInteraction_PS * pLast = nullptr;
        for (TSI32 j = iType; j-- > 0 && !pLast;)
            pLast = m_arrHeads[j];
        while (pLast && pLast->m_pNextListed)
            pLast = pLast->m_pNextListed;
        a_pInteraction->m_pPreviousListed = pLast;
        a_pInteraction->m_pNextListed     = nullptr;
        if (pLast)
            pLast->m_pNextListed = a_pInteraction;
    }
    m_arrHeads[iType]                = a_pInteraction;
    a_pInteraction->m_iListedUseType = iType;
    return TSTrue;
}

TSBool gCInteractionAdmin::RemoveInteractionInROI(gCInteraction_PS * a_pInteraction)
{
    if (!a_pInteraction || a_pInteraction->m_iListedUseType < 0)
        return TSTrue;
    TSI32 const        iType          = a_pInteraction->m_iListedUseType;
    gCInteraction_PS * pNext          = a_pInteraction->m_pNextListed;
    gCInteraction_PS * pPrev          = a_pInteraction->m_pPreviousListed;
    a_pInteraction->m_pNextListed     = nullptr;
    a_pInteraction->m_pPreviousListed = nullptr;
    a_pInteraction->m_iListedUseType  = -1;
    if (pPrev)
        pPrev->m_pNextListed = pNext;
    if (pNext)
        pNext->m_pPreviousListed = pPrev;
    // If the follower belongs to a higher type, this run is now empty and its head must become
    // null, or a walk of this type would start in another run.
    if (m_arrHeads[iType] == a_pInteraction)
        m_arrHeads[iType] = pNext && pNext->m_iListedUseType == iType ? pNext : nullptr;
    return TSTrue;
}

void gCInteractionAdmin::Invalidate()
{
    gCInteraction_PS * pCurrent = GetFirstInteractionInROI();
    while (pCurrent)
    {
        // Taken before the links are cleared, or the walk would end at the first component.
        gCInteraction_PS * pNext    = pCurrent->m_pNextListed;
        pCurrent->m_pNextListed     = nullptr;
        pCurrent->m_pPreviousListed = nullptr;
        pCurrent->m_iListedUseType  = -1;
        pCurrent                    = pNext;
    }
    for (gCInteraction_PS *& pHead : m_arrHeads)
        pHead = nullptr;
}

gCInteraction_PS * gCInteractionAdmin::GetFirstInteractionInROI(gEInteractionUseType a_enuUseType) const
{
    TSI32 const iType = static_cast<TSI32>(a_enuUseType);
    return iType >= 0 && iType < gEInteractionUseType_Count ? m_arrHeads[iType] : nullptr;
}

gCInteraction_PS * gCInteractionAdmin::GetFirstInteractionInROI() const
{
    for (gCInteraction_PS * pHead : m_arrHeads)
        if (pHead)
            return pHead;
    return nullptr;
}

gCInteraction_PS * gCInteractionAdmin::GetNextInteractionInROI(gCInteraction_PS * a_pInteraction) const
{
    return a_pInteraction ? a_pInteraction->m_pNextListed : nullptr;
}

// --- the iterator ------------------------------------------------------------------------------------------------

gCInteractionAdmin::gCIterator::gCIterator() : m_pCurrent(gCInteractionAdmin::GetInstance().GetFirstInteractionInROI())
{
}

gCInteractionAdmin::gCIterator::gCIterator(gEInteractionUseType a_enuUseType)
    : m_pCurrent(gCInteractionAdmin::GetInstance().GetFirstInteractionInROI(a_enuUseType)),
      m_iUseType(static_cast<TSI32>(a_enuUseType))
{
    // The count value, 70, has no head of its own, so the initialiser got null; here it becomes
    // the walk over the whole chain.
    if (m_iUseType == gEInteractionUseType_Count)
        m_pCurrent = gCInteractionAdmin::GetInstance().GetFirstInteractionInROI();
    else if (m_iUseType < 0 || m_iUseType > gEInteractionUseType_Count)
        m_pCurrent = nullptr;
}

gCInteractionAdmin::gCIterator gCInteractionAdmin::gCIterator::operator++(int)
{
    // The copy keeps the old component while this iterator already holds the next. Unlisting
    // clears a component's next link, so a loop that unlists as it goes must step first.
    gCIterator Old = *this;
    ++*this;
    return Old;
}
