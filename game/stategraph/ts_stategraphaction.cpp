/*
 * Runs the part of a state-graph action that every action shares: it decides when the action
 * becomes active, passes the state's calls on to the overridable hooks, and stores and copies its
 * event filters. On entry an action of type None becomes active at once; another type stays
 * inactive until an event gets through its filters. Processing, finishing and leaving then reach
 * the hooks only while the active flag is set. The filters are reference-counted: plain assignment
 * shares them, while the copy operations make new ones. Becoming active or being assigned also
 * wakes the owning state, which the action points to without holding a reference.
 */
#include "game/stategraph/ts_stategraphaction.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "game/stategraph/ts_stategraphstream.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCStateGraphEventFilter, bCObjectRefBase)

namespace
{
    // Returned by GetVersion and written by OnWrite at the head of the data block, ahead of the
    // filter count.
    constexpr TSU16 g_u16StateGraphActionVersion = 1;

    // Arrays of reference-counted objects have no text form.
    struct gCStateGraphFilterListText
    {
        static constexpr bool ms_bHasTextForm = true;
        static void   ValueToText(gCStateGraphEventFilterList const &, bCString & a_strText) { a_strText.Clear(); }
        static TSBool TextToValue(bCString const & a_strText, gCStateGraphEventFilterList &)
        {
            // Only an empty text is accepted, matching what ValueToText produces; the list itself
            // is left untouched.
            return a_strText.IsEmpty();
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphAction, bCObjectRefBase)
{
    bTPropertyContainer<gEStateGraphEventType>::SetDefault(gEStateGraphEventType_None);
    TS_PROPERTY_MEMBER(gCStateGraphAction, m_enuEventType, "EventType", "Event",
                       "The type of the event to activate this action", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable)
        .AddEnumValue("gEStateGraphEventType_None", gEStateGraphEventType_None)
        .AddEnumValue("gEStateGraphEventType_Trigger", gEStateGraphEventType_Trigger)
        .AddEnumValue("gEStateGraphEventType_Untrigger", gEStateGraphEventType_Untrigger)
        .AddEnumValue("gEStateGraphEventType_Touch", gEStateGraphEventType_Touch)
        .AddEnumValue("gEStateGraphEventType_Untouch", gEStateGraphEventType_Untouch)
        .AddEnumValue("gEStateGraphEventType_Damage", gEStateGraphEventType_Damage);
    // Registered without the patchable attribute that EventType carries; OnCopyPatchableOnly
    // copies the filters itself.
    TS_PROPERTY_MEMBER_CONV(gCStateGraphAction, m_arrEventFilter, gCStateGraphFilterListText, "EventFilter", "Event",
                            "The the filter for the given event", bEPropertyType_Default, 0);
}

// --- gCStateGraphEventFilter -------------------------------------------

gCStateGraphEventFilter::~gCStateGraphEventFilter() = default;

bEResult gCStateGraphEventFilter::Create()
{
    return bCObjectRefBase::Create();
}

void gCStateGraphEventFilter::Destroy()
{
    bCObjectRefBase::Destroy();
}

TSBool gCStateGraphEventFilter::FilterEvent(gEStateGraphEventType, eCEntity *, eCEntity *, void *)
{
    return TSTrue;
}

TSBool gCStateGraphEventFilterList::operator==(gCStateGraphEventFilterList const & a_Other) const
{
    if (GetCount() != a_Other.GetCount())
        return TSFalse;
    // Compares pointers, not contents: two lists are equal only when they share the same filters
    // in the same order, so a deep copy differs from its source unless both are empty.
    for (TSI32 i = 0; i < GetCount(); ++i)
        if (GetAt(i) != a_Other.GetAt(i))
            return TSFalse;
    return TSTrue;
}

// --- gCStateGraphAction ------------------------------------------------

gCStateGraphAction::gCStateGraphAction(gCStateGraphAction const & a_Source)
    : bCObjectRefBase(a_Source), m_enuEventType(a_Source.m_enuEventType), m_arrEventFilter(a_Source.m_arrEventFilter),
      m_pState(a_Source.m_pState), m_bActive(a_Source.m_bActive)
{
}

gCStateGraphAction & gCStateGraphAction::operator=(gCStateGraphAction const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectRefBase::operator=(a_Source);
    m_enuEventType   = a_Source.m_enuEventType;
    m_arrEventFilter = a_Source.m_arrEventFilter;
    m_pState         = a_Source.m_pState;
    m_bActive        = a_Source.m_bActive;
    // The new type, filters or active flag may give a sleeping state something to do.
    if (m_pState)
        m_pState->WakeUp();
    return *this;
}

gCStateGraphAction::~gCStateGraphAction() = default;

TSU16 gCStateGraphAction::GetVersion() const
{
    return g_u16StateGraphActionVersion;
}

TSBool gCStateGraphAction::OnRead(bCIStream & a_Stream)
{
    // The version is read to move the stream on to the count; its value is not examined.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    TSU32 u32Count = 0;
    if (a_Stream.IsFailed() || !g_ReadStateGraphCount(a_Stream, u32Count, "event filters"))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCObjectBase * pObject = g_ReadStateGraphObject(a_Stream, gCStateGraphEventFilter::GetThisType());
        // Tested before the null check because an object can come back even though the stream
        // failed. Filters read earlier stay in the list.
        if (a_Stream.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            return TSFalse;
        }
        // Nothing was created but the stream is intact, so reading goes on with the next record.
        if (!pObject)
            continue;
        auto * pFilter = static_cast<gCStateGraphEventFilter *>(pObject);
        m_arrEventFilter.Add(pFilter);
        // The list now holds its own reference, so the one from creation is given up; without this
        // the filter would never be freed.
        pFilter->ReleaseReference();
    }
    return TSTrue;
}

TSBool gCStateGraphAction::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16StateGraphActionVersion);
    a_Stream.Write(static_cast<TSU32>(m_arrEventFilter.GetCount()));
    for (gCStateGraphEventFilter * pFilter : m_arrEventFilter)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, pFilter);
    return !a_Stream.IsWriteFailed();
}

bEResult gCStateGraphAction::Create()
{
    return bCObjectRefBase::Create();
}

// Cuts the link to the state. From here on GetGraph and GetEntity return null and the Do*
// operations reach no hook until the action is entered or activated again.
void gCStateGraphAction::Invalidate()
{
    m_pState  = nullptr;
    m_bActive = TSFalse;
}

void gCStateGraphAction::Destroy()
{
    Invalidate();
    bCObjectRefBase::Destroy();
}

TSBool gCStateGraphAction::OnCopyFrom(bCObjectBase const & a_Source)
{
    if (!a_Source.IsKindOf(&gCStateGraphAction::GetThisType()))
        return TSFalse;
    return CopyEventFilterFrom(static_cast<gCStateGraphAction const *>(&a_Source), TSFalse);
}

TSBool gCStateGraphAction::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    if (!a_Source.IsKindOf(&gCStateGraphAction::GetThisType()))
        return TSFalse;
    return CopyEventFilterFrom(static_cast<gCStateGraphAction const *>(&a_Source), TSTrue);
}

// Replaces the filters with new objects; event type, state and active flag are not touched here. A
// null source returns false and leaves the list as it was.
TSBool gCStateGraphAction::CopyEventFilterFrom(gCStateGraphAction const * a_pSource, TSBool a_bPatchableOnly)
{
    if (!a_pSource)
        return TSFalse;
    // The source may be this action, or share the filters: copy from a
    // snapshot that keeps them alive.
    gCStateGraphEventFilterList arrSource;
    static_cast<bTRefPtrArray<gCStateGraphEventFilter *> &>(arrSource) = a_pSource->m_arrEventFilter;
    // When an action with two filters copies from itself, the snapshot still holds both after this
    // call, and the list ends up with two fresh copies.
    m_arrEventFilter.RemoveAll();
    for (gCStateGraphEventFilter * pSource : arrSource)
    {
        if (!pSource)
            continue;
        // Creating through the source's own object type keeps the derived class of the filter. One
        // that cannot be created is left out, and the result is still true.
        bCObjectBase * pObject = pSource->GetObjectType()->CreateNewObject();
        if (!pObject)
            continue;
        pObject->CopyFrom(*pSource, a_bPatchableOnly);
        auto * pFilter = static_cast<gCStateGraphEventFilter *>(pObject);
        m_arrEventFilter.Add(pFilter);
        pFilter->ReleaseReference();
    }
    return TSTrue;
}

void gCStateGraphAction::GetDescription(bCString &) const {}

void gCStateGraphAction::GetActionDescription(bCString &) const {}

// An action waiting for Touch (3) refuses Trigger (1) without asking a filter. For Touch, the
// filters are asked in order and the first refusal ends the search; null entries are passed over.
TSBool gCStateGraphAction::FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData)
{
    if (a_enuType != m_enuEventType.GetValue())
        return TSFalse;
    if (m_arrEventFilter.GetCount() == 0)
        return TSTrue;
    // A filter may change this action's list while it answers.
    gCStateGraphEventFilterList arrFilters;
    static_cast<bTRefPtrArray<gCStateGraphEventFilter *> &>(arrFilters) = m_arrEventFilter;
    eCEntity * pSelf                                                    = GetEntity();
    for (gCStateGraphEventFilter * pFilter : arrFilters)
        if (pFilter && !pFilter->FilterEvent(a_enuType, pSelf, a_pOther, a_pData))
            return TSFalse;
    return TSTrue;
}

void gCStateGraphAction::OnEnter() {}

// False means the action does not hold its state, so one that needs several frames must override
// this.
TSBool gCStateGraphAction::OnProcess()
{
    return TSFalse;
}

void gCStateGraphAction::OnStateFinished() {}

void gCStateGraphAction::OnExit() {}

void gCStateGraphAction::OnEvent(gEStateGraphEventType, eCEntity *, void *) {}

void gCStateGraphAction::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                         bTObjArray<eCTemplateEntityProxy> &)
{
}

gCStateGraph_PS * gCStateGraphAction::GetGraph() const
{
    return m_pState ? m_pState->GetGraph() : nullptr;
}

eCEntity * gCStateGraphAction::GetEntity() const
{
    gCStateGraph_PS * pGraph = GetGraph();
    return pGraph ? pGraph->GetEntity() : nullptr;
}

// The new type does not change the active flag; it counts from the next event or entry.
void gCStateGraphAction::SetEventType(bTPropertyContainer<gEStateGraphEventType> const & a_enuType)
{
    NotifyPropertyValueChangedEnterEx("EventType", TSFalse);
    m_enuEventType = a_enuType;
    NotifyPropertyValueChangedExitEx("EventType", TSFalse);
}

// Shares the given filters by reference, unlike CopyEventFilterFrom, which duplicates them.
void gCStateGraphAction::SetEventFilter(gCStateGraphEventFilterList const & a_arrFilters)
{
    NotifyPropertyValueChangedEnterEx("EventFilter", TSFalse);
    static_cast<bTRefPtrArray<gCStateGraphEventFilter *> &>(m_arrEventFilter) = a_arrFilters;
    NotifyPropertyValueChangedExitEx("EventFilter", TSFalse);
}

// Runs no hook in either direction, and deactivating does not wake the state.
void gCStateGraphAction::SetActive(TSBool a_bActive)
{
    m_bActive = a_bActive;
    if (a_bActive && m_pState)
        m_pState->WakeUp();
}

// Sets the flag afresh from the event type, so whatever an earlier visit left in it is dropped.
void gCStateGraphAction::DoEnter()
{
    m_bActive = m_enuEventType.GetValue() == gEStateGraphEventType_None;
    if (m_bActive && m_pState)
        m_pState->WakeUp();
    if (m_bActive)
        OnEnter();
}

// An action already active ignores the event, and its filters are not even asked.
void gCStateGraphAction::DoEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData)
{
    if (m_bActive || !FilterEvent(a_enuType, a_pOther, a_pData))
        return;
    // Set before OnEvent runs, so a matching event sent from inside that hook returns at the check
    // above instead of recursing.
    m_bActive = TSTrue;
    if (m_pState)
        m_pState->WakeUp();
    OnEvent(a_enuType, a_pOther, a_pData);
    // OnEvent may have cleared the flag through SetActive; OnEnter is then skipped.
    if (m_bActive)
        OnEnter();
}

// An inactive action reports false, so one still waiting for its event does not hold the state.
TSBool gCStateGraphAction::DoProcess()
{
    return m_bActive ? OnProcess() : TSFalse;
}

void gCStateGraphAction::DoStateFinished()
{
    if (m_bActive)
        OnStateFinished();
}

// Leaves the flag as it is; the next DoEnter decides it anew.
void gCStateGraphAction::DoExit()
{
    if (m_bActive)
        OnExit();
}
