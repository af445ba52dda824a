/*
 * Lets a state graph act on other entities: it triggers and untriggers them, moves their state
 * graphs on, or repeats incoming events to them. The two timed actions work in OnProcess: they
 * answer TSTrue until the state time reaches the offset, act once behind m_bTriggered and answer
 * TSFalse from then on, while OnEnter rearms the flag for the next visit. The dispatcher works
 * from OnEvent instead and guards itself against re-entry. All three pick their targets with
 * SelectTargets and wrap them with TargetProxies before the first call goes out, because a
 * target's reaction may remove other targets.
 */
#include "game/stategraph/ts_stategraphactiontrigger.h"

#include <vector>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/stategraph/ts_stategraph_ps.h"

// TimeOffset is converted for its text form only; the field holds the seconds that OnProcess
// compares with the state time. m_bTriggered is not listed here, as it is run state that OnEnter
// resets.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionTrigger, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionTrigger, m_fTimeOffset, bCPropertyTypeConverterTimeInSec, "TimeOffset",
                            "Time", "The time offset for this action", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionTrigger, m_iTriggerTargetIndex, "TriggerTargetIndex", "Action",
                       "The index of the target to trigger. -1 to trigger all targets.", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionTrigger, m_bUnTriggerOnExit, "UnTriggerOnExit", "Action",
                       "Determines wheather the target should be untriggered when state was left",
                       bEPropertyType_Default, u8Patchable);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionTriggerState, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionTriggerState, m_fTimeOffset, bCPropertyTypeConverterTimeInSec,
                            "TimeOffset", "Time", "The time offset for this action", bEPropertyType_Default,
                            u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionTriggerState, m_iTriggerStateTargetIndex, "TriggerStateTargetIndex", "Action",
                       "The index of the target to triggerstate. -1 to triggerstate all targets.",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionTriggerState, m_strTriggerStateName, "TriggerStateName", "Action",
                       "Determines the target state to trigger", bEPropertyType_Default, u8Patchable);
}

// There is no time offset here: the dispatcher reacts at the moment an event arrives.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionEventDispatcher, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCStateGraphActionEventDispatcher, m_iTriggerTargetIndex, "TriggerTargetIndex", "Action",
                       "The index of the target to eventdispatcher. -1 to eventdispatcher all targets.",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionEventDispatcher, m_bDispatchEventSource, "DispatchEventSource", "Action",
                       "Dispatch the event source entity and not the owner of this state graph.",
                       bEPropertyType_Default, u8Patchable);
}

namespace
{
    // The selected targets, resolved now; entries that are no dynamic
    // entity are left out.
    std::vector<eCDynamicEntity *> SelectTargets(gCStateGraphAction const & a_Action, TSI32 a_iIndex)
    {
        std::vector<eCDynamicEntity *> arrTargets;
        gCStateGraph_PS *              pGraph = a_Action.GetGraph();
        // Without a graph the list stays empty, so the callers' loops do nothing.
        if (!pGraph)
            return arrTargets;
        bTObjArray<eCEntityProxy> const & arrProxies = pGraph->GetTriggerTargets();
        // Both selections become one half-open range. With five entries, index -1 gives 0 to 5 and
        // index 2 gives 2 to 3, a single pass.
        TSI32 const                       iFirst     = a_iIndex < 0 ? 0 : a_iIndex;
        TSI32 const                       iEnd       = a_iIndex < 0 ? arrProxies.GetCount() : a_iIndex + 1;
        // The second bound handles an index past the end: index 7 with five entries starts at 7
        // and selects nothing.
        for (TSI32 i = iFirst; i < iEnd && i < arrProxies.GetCount(); ++i)
            if (eCDynamicEntity * pTarget = arrProxies[i].GetDynamicEntity())
                arrTargets.push_back(pTarget);
        return arrTargets;
    }

    // The targets as references: an entity that a call removes is skipped.
    std::vector<eCEntityProxy> TargetProxies(std::vector<eCDynamicEntity *> const & a_arrTargets)
    {
        // The raw pointers can be relied on only until the first handler runs, so all of them are
        // wrapped before any target is called. The result is also independent of the graph's own
        // list, which a handler may change during the loop.
        std::vector<eCEntityProxy> arrProxies;
        arrProxies.reserve(a_arrTargets.size());
        for (eCDynamicEntity * pTarget : a_arrTargets)
            arrProxies.emplace_back(pTarget);
        return arrProxies;
    }
} // namespace

// --- Trigger -------------------------------------------------------------

gCStateGraphActionTrigger::gCStateGraphActionTrigger()
{
    // Virtual dispatch does not reach a derived class from a constructor; the qualified name makes
    // plain that this class's version runs.
    gCStateGraphActionTrigger::PostInitializeProperties();
}

bEResult gCStateGraphActionTrigger::PostInitializeProperties()
{
    // Puts these two fields back to their defaults, so a call after the setters discards what they
    // stored. The time offset is left as it is.
    m_iTriggerTargetIndex = -1;
    m_bUnTriggerOnExit    = TSTrue;
    return gCStateGraphAction::PostInitializeProperties();
}

void gCStateGraphActionTrigger::GetDescription(bCString & a_strText) const
{
    a_strText = "This action triggers an other entity.";
}

void gCStateGraphActionTrigger::GetActionDescription(bCString & a_strText) const
{
    a_strText.Format("%d", m_iTriggerTargetIndex);
}

// The notifications bracket the write, and the name they pass is the one registered in the
// property table. AccessTimeOffset hands out the field itself and so bypasses both calls; the
// other setters follow the same pattern.
void gCStateGraphActionTrigger::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionTrigger::SetTriggerTargetIndex(TSI32 const & a_iIndex)
{
    NotifyPropertyValueChangedEnterEx("TriggerTargetIndex", TSFalse);
    m_iTriggerTargetIndex = a_iIndex;
    NotifyPropertyValueChangedExitEx("TriggerTargetIndex", TSFalse);
}

void gCStateGraphActionTrigger::SetUnTriggerOnExit(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("UnTriggerOnExit", TSFalse);
    m_bUnTriggerOnExit = a_bValue;
    NotifyPropertyValueChangedExitEx("UnTriggerOnExit", TSFalse);
}

void gCStateGraphActionTrigger::OnEnter()
{
    // Rearms the action: without this a second visit to the state would trigger nothing, and
    // OnExit would still act on the flag of the earlier visit.
    m_bTriggered = TSFalse;
}

TSBool gCStateGraphActionTrigger::OnProcess()
{
    gCStateGraphState * pOwn = GetState();
    // The comparison is strict, so the action fires in the frame that meets the offset exactly:
    // with 0.5, a frame at 0.4 answers TSTrue and one at 0.5 triggers. Without a state the offset
    // is not considered and the targets are triggered at once.
    if (pOwn && m_fTimeOffset > pOwn->GetStateTime())
        return TSTrue;
    if (m_bTriggered)
        return TSFalse;
    // Set before the targets are called: if a handler leads back into OnProcess they are not
    // triggered twice, and if it makes the state end, OnExit already knows that there is something
    // to undo.
    m_bTriggered     = TSTrue;
    eCEntity * pSelf = GetEntity();
    // The list from SelectTargets is a temporary that is gone before the loop body runs; the loop
    // keeps alive only the vector that TargetProxies returns by value. Each entry is resolved
    // again just before its call.
    for (eCEntityProxy const & Target : TargetProxies(SelectTargets(*this, m_iTriggerTargetIndex)))
        if (eCDynamicEntity * pTarget = Target.GetDynamicEntity())
            pTarget->OnTrigger(pSelf, nullptr);
    return TSFalse;
}

void gCStateGraphActionTrigger::OnExit()
{
    // A state left before the offset was reached has triggered nothing, so nothing is untriggered.
    if (!m_bTriggered || !m_bUnTriggerOnExit)
        return;
    eCEntity * pSelf = GetEntity();
    // The targets are selected anew, from the index and the list as they are now, not as they were
    // when the trigger went out.
    for (eCEntityProxy const & Target : TargetProxies(SelectTargets(*this, m_iTriggerTargetIndex)))
        if (eCDynamicEntity * pTarget = Target.GetDynamicEntity())
            pTarget->OnUntrigger(pSelf, nullptr);
}

// --- TriggerState --------------------------------------------------------

gCStateGraphActionTriggerState::gCStateGraphActionTriggerState()
{
    gCStateGraphActionTriggerState::PostInitializeProperties();
}

bEResult gCStateGraphActionTriggerState::PostInitializeProperties()
{
    m_iTriggerStateTargetIndex = -1;
    return gCStateGraphAction::PostInitializeProperties();
}

void gCStateGraphActionTriggerState::GetDescription(bCString & a_strText) const
{
    a_strText = "This action triggerstates an other entity.";
}

void gCStateGraphActionTriggerState::GetActionDescription(bCString & a_strText) const
{
    a_strText.Format("%d", m_iTriggerStateTargetIndex);
}

void gCStateGraphActionTriggerState::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionTriggerState::SetTriggerStateTargetIndex(TSI32 const & a_iIndex)
{
    NotifyPropertyValueChangedEnterEx("TriggerStateTargetIndex", TSFalse);
    m_iTriggerStateTargetIndex = a_iIndex;
    NotifyPropertyValueChangedExitEx("TriggerStateTargetIndex", TSFalse);
}

void gCStateGraphActionTriggerState::SetTriggerStateName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("TriggerStateName", TSFalse);
    m_strTriggerStateName = a_strName;
    NotifyPropertyValueChangedExitEx("TriggerStateName", TSFalse);
}

void gCStateGraphActionTriggerState::OnEnter()
{
    m_bTriggered = TSFalse;
}

// Timing and the once-per-visit flag work as in gCStateGraphActionTrigger::OnProcess. The resolved
// target may be null here, which TriggerState checks.
TSBool gCStateGraphActionTriggerState::OnProcess()
{
    gCStateGraphState * pOwn = GetState();
    if (pOwn && m_fTimeOffset > pOwn->GetStateTime())
        return TSTrue;
    if (m_bTriggered)
        return TSFalse;
    m_bTriggered = TSTrue;
    for (eCEntityProxy const & Target : TargetProxies(SelectTargets(*this, m_iTriggerStateTargetIndex)))
        TriggerState(Target.GetDynamicEntity());
    return TSFalse;
}

// A state change sent to a target is not taken back when this state is left.
void gCStateGraphActionTriggerState::OnExit() {}

void gCStateGraphActionTriggerState::TriggerState(eCDynamicEntity * a_pTarget)
{
    if (!a_pTarget)
        return;
    eCEntityPropertySet * pSet = a_pTarget->GetPropertySet(eEPropertySetType_StateGraph);
    // The kind is checked before the cast, because the slot is typed only as a general property
    // set. A target without a state graph is passed over silently.
    if (pSet && pSet->IsKindOf(&gCStateGraph_PS::GetThisType()))
        static_cast<gCStateGraph_PS *>(pSet)->GoToState(m_strTriggerStateName);
}

// --- EventDispatcher -----------------------------------------------------

gCStateGraphActionEventDispatcher::gCStateGraphActionEventDispatcher()
{
    gCStateGraphActionEventDispatcher::PostInitializeProperties();
}

bEResult gCStateGraphActionEventDispatcher::PostInitializeProperties()
{
    m_iTriggerTargetIndex = -1;
    return gCStateGraphAction::PostInitializeProperties();
}

void gCStateGraphActionEventDispatcher::GetDescription(bCString & a_strText) const
{
    a_strText = "This action dispatches events to other entities.";
}

void gCStateGraphActionEventDispatcher::GetActionDescription(bCString & a_strText) const
{
    a_strText.Format("%d", m_iTriggerTargetIndex);
}

void gCStateGraphActionEventDispatcher::SetTriggerTargetIndex(TSI32 const & a_iIndex)
{
    NotifyPropertyValueChangedEnterEx("TriggerTargetIndex", TSFalse);
    m_iTriggerTargetIndex = a_iIndex;
    NotifyPropertyValueChangedExitEx("TriggerTargetIndex", TSFalse);
}

void gCStateGraphActionEventDispatcher::SetDispatchEventSource(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("DispatchEventSource", TSFalse);
    m_bDispatchEventSource = a_bValue;
    NotifyPropertyValueChangedExitEx("DispatchEventSource", TSFalse);
}

TSBool gCStateGraphActionEventDispatcher::FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther,
                                                      void * a_pData)
{
    // With type None the base filter is not asked at all, so its other conditions do not apply
    // either.
    if (GetEventType().GetValue() == gEStateGraphEventType_None)
        return TSTrue;
    return gCStateGraphAction::FilterEvent(a_enuType, a_pOther, a_pData);
}

void gCStateGraphActionEventDispatcher::OnEnter()
{
    // The work is done in OnEvent, so entering leaves nothing to be processed per frame.
    SetActive(TSFalse);
}

void gCStateGraphActionEventDispatcher::OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData)
{
    // Two graphs dispatching to each other would recurse without end: the
    // entity guards trigger and untrigger only.
    if (m_bDispatching)
        return;
    // An event that arrives while this flag is set is dropped, not queued for later.
    m_bDispatching = TSTrue;
    // A handler may release the last other reference to this action; this one keeps the object
    // alive until the loop and the flag write below are done.
    AddReference();
    // The targets see the graph's own entity as the source unless DispatchEventSource asks for the
    // entity that caused the event. That one can be null if the event came without one.
    eCEntity * pSource = m_bDispatchEventSource ? a_pOther : GetEntity();
    for (eCEntityProxy const & Target : TargetProxies(SelectTargets(*this, m_iTriggerTargetIndex)))
        DispatchEvent(Target.GetDynamicEntity(), a_enuType, pSource, a_pData);
    // The flag is cleared before the reference is given up, since the release may destroy the
    // object and no member may be touched after it.
    m_bDispatching = TSFalse;
    ReleaseReference();
}

void gCStateGraphActionEventDispatcher::DispatchEvent(eCDynamicEntity * a_pTarget, gEStateGraphEventType a_enuType,
                                                      eCEntity * a_pSource, void * a_pData)
{
    if (!a_pTarget)
        return;
    // Maps the event type back to the matching entity call. For trigger, untrigger, touch and
    // untouch a_pData is not read.
    switch (a_enuType)
    {
    case gEStateGraphEventType_Trigger:
        a_pTarget->OnTrigger(a_pSource, nullptr);
        break;
    case gEStateGraphEventType_Untrigger:
        a_pTarget->OnUntrigger(a_pSource, nullptr);
        break;
    case gEStateGraphEventType_Touch:
    {
        // A fresh empty iterator per call: a touch handler rewinds the one
        // it is given.
        eCContactIterator Contacts;
        a_pTarget->OnTouch(a_pSource, Contacts);
        break;
    }
    case gEStateGraphEventType_Untouch:
    {
        eCContactIterator Contacts;
        a_pTarget->OnUntouch(a_pSource, Contacts);
        break;
    }
    case gEStateGraphEventType_Damage:
    {
        // Damage without its values cannot be repeated, so it is skipped.
        if (!a_pData)
            break;
        // For this event type a_pData must point to at least two consecutive TSI32 values; the
        // cast cannot check that.
        TSI32 const *     pValues = static_cast<TSI32 const *>(a_pData);
        eCContactIterator Contacts;
        // The one source entity fills both entity arguments of the call.
        a_pTarget->OnDamage(a_pSource, a_pSource, pValues[0], pValues[1], Contacts);
        break;
    }
    // Any other event type, None included, is not passed on, even if FilterEvent let it through.
    default:
        break;
    }
}
