/*
 * Holds a state or changes entities while it is active: one action untriggers targets, one sets or
 * fades the render alpha of the graph's geometry entity, and one only waits. Each answers TSTrue
 * from OnProcess while it still has something to wait for and TSFalse once it is done. They
 * measure time by the state time, read through StateGraphWaitStateTime, so offsets count from the
 * start of the visit. OnEnter resets the per-visit fields of the first two; the waiting action
 * keeps none and decides afresh in each call.
 */
#include "game/stategraph/ts_stategraphactionwait.h"

#include <cmath>
#include <vector>

#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/ts_combatmove.h"
#include "game/stategraph/ts_stategraph_ps.h"

// The once-per-visit flag m_bSent is run state and is not listed.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionUnTrigger, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionUnTrigger, m_fTimeOffset, bCPropertyTypeConverterTimeInSec, "TimeOffset",
                            "Time", "The time offset for this action", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionUnTrigger, m_iTriggerTargetIndex, "TriggerTargetIndex", "Action",
                       "The index of the target to trigger. -1 to trigger all targets.", bEPropertyType_Default,
                       u8Patchable);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionVisibility, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionVisibility, m_fTimeOffset, bCPropertyTypeConverterTimeInSec, "TimeOffset",
                            "Time", "The time to wait in this state", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionVisibility, m_fAlpha, "Alpha", "Visibility", "The target alpha value",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionVisibility, m_fFadeTime, bCPropertyTypeConverterTimeInSec, "FadeTime",
                            "Visibility", "The fading time to reach the other state", bEPropertyType_Default,
                            u8Patchable);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionWait, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionWait, m_fWaitTime, bCPropertyTypeConverterTimeInSec, "WaitTime", "Time",
                            "The time to wait in this state", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionWait, m_bWaitWhileTouching, "WaitWhileTouching", "Flag",
                       "Waits for touch event count == 0", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionWait, m_bWaitWhileTriggered, "WaitWhileTriggered", "Flag",
                       "Waits for trigger event count == 0", bEPropertyType_Default, u8Patchable);
}

namespace
{
    TSF32 StateGraphWaitStateTime(gCStateGraphAction const & a_Action)
    {
        // Without a state the time counts as 0, so an action with a positive offset or wait time
        // keeps answering TSTrue, while one with 0 goes ahead.
        gCStateGraphState * pState = a_Action.GetState();
        return pState ? pState->GetStateTime() : 0.0f;
    }

    // The chosen targets as references, resolved once more per call: a
    // target that an earlier call removed is skipped.
    std::vector<eCEntityProxy> StateGraphUnTriggerTargets(gCStateGraphAction const & a_Action, TSI32 a_iIndex)
    {
        std::vector<eCEntityProxy> arrTargets;
        gCStateGraph_PS *          pGraph = a_Action.GetGraph();
        if (!pGraph)
            return arrTargets;
        // Entries are copied unresolved, including those that are no dynamic entity; the callers
        // resolve each one right before its call and skip the empty ones. Working on a copy also
        // lets a handler change the graph's list during the loop.
        bTObjArray<eCEntityProxy> const & arrProxies = pGraph->GetTriggerTargets();
        TSI32 const                       iFirst     = a_iIndex < 0 ? 0 : a_iIndex;
        // With four entries, index -1 covers 0 to 4 and index 1 covers 1 to 2; index 6 fails the
        // count check in the loop and selects nothing.
        TSI32 const                       iEnd       = a_iIndex < 0 ? arrProxies.GetCount() : a_iIndex + 1;
        for (TSI32 i = iFirst; i < iEnd && i < arrProxies.GetCount(); ++i)
            arrTargets.push_back(arrProxies[i]);
        return arrTargets;
    }
} // namespace

// --- UnTrigger -----------------------------------------------------------

gCStateGraphActionUnTrigger::gCStateGraphActionUnTrigger()
{
    gCStateGraphActionUnTrigger::PostInitializeProperties();
}

gCStateGraphActionUnTrigger::~gCStateGraphActionUnTrigger() = default;

bEResult gCStateGraphActionUnTrigger::PostInitializeProperties()
{
    // Selects all targets again, so a call after SetTriggerTargetIndex discards the chosen index.
    m_iTriggerTargetIndex = -1;
    return gCStateGraphAction::PostInitializeProperties();
}

void gCStateGraphActionUnTrigger::GetDescription(bCString & a_strText) const
{
    a_strText = "This action untriggers an other entity.";
}

void gCStateGraphActionUnTrigger::GetActionDescription(bCString & a_strText) const
{
    a_strText.Format("%d", m_iTriggerTargetIndex);
}

void gCStateGraphActionUnTrigger::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionUnTrigger::SetTriggerTargetIndex(TSI32 const & a_iIndex)
{
    NotifyPropertyValueChangedEnterEx("TriggerTargetIndex", TSFalse);
    m_iTriggerTargetIndex = a_iIndex;
    NotifyPropertyValueChangedExitEx("TriggerTargetIndex", TSFalse);
}

void gCStateGraphActionUnTrigger::SetTriggerOnExit(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("TriggerOnExit", TSFalse);
    m_bTriggerOnExit = a_bValue;
    NotifyPropertyValueChangedExitEx("TriggerOnExit", TSFalse);
}

void gCStateGraphActionUnTrigger::OnEnter()
{
    // Without this reset a second visit would send nothing, and OnExit would act on the flag of
    // the earlier visit.
    m_bSent = TSFalse;
}

TSBool gCStateGraphActionUnTrigger::OnProcess()
{
    // Strict comparison: with an offset of 1.0, the frame at exactly 1.0 already sends.
    if (m_fTimeOffset > StateGraphWaitStateTime(*this))
        return TSTrue;
    if (m_bSent)
        return TSFalse;
    // Set before the calls, so a handler that leads back into OnProcess does not send a second
    // time, and an exit during the loop finds the flag set.
    m_bSent          = TSTrue;
    eCEntity * pSelf = GetEntity();
    for (eCEntityProxy const & Target : StateGraphUnTriggerTargets(*this, m_iTriggerTargetIndex))
        if (eCDynamicEntity * pTarget = Target.GetDynamicEntity())
            pTarget->OnUntrigger(pSelf, nullptr);
    return TSFalse;
}

void gCStateGraphActionUnTrigger::OnExit()
{
    // The reverse call is made only if this visit really untriggered the targets; leaving before
    // the offset changes nothing.
    if (!m_bSent || !m_bTriggerOnExit)
        return;
    eCEntity * pSelf = GetEntity();
    // Selected anew, so the index and list at the time of leaving decide who is triggered.
    for (eCEntityProxy const & Target : StateGraphUnTriggerTargets(*this, m_iTriggerTargetIndex))
        if (eCDynamicEntity * pTarget = Target.GetDynamicEntity())
            pTarget->OnTrigger(pSelf, nullptr);
}

// --- Visibility ----------------------------------------------------------

gCStateGraphActionVisibility::gCStateGraphActionVisibility()  = default;
gCStateGraphActionVisibility::~gCStateGraphActionVisibility() = default;

void gCStateGraphActionVisibility::GetDescription(bCString & a_strText) const
{
    a_strText = "This action changes object visibility.";
}

void gCStateGraphActionVisibility::GetActionDescription(bCString & a_strText) const
{
    bCString strTime;
    bCPropertyTypeConverterTimeInSec::ValueToText(m_fFadeTime, strTime);
    // Format takes variable arguments: it needs the character pointer, not the string object, and
    // %g reads a double.
    a_strText.Format("%g %s", static_cast<TSF64>(m_fAlpha), strTime.GetText());
}

void gCStateGraphActionVisibility::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionVisibility::SetAlpha(TSF32 const & a_fAlpha)
{
    NotifyPropertyValueChangedEnterEx("Alpha", TSFalse);
    m_fAlpha = a_fAlpha;
    NotifyPropertyValueChangedExitEx("Alpha", TSFalse);
}

void gCStateGraphActionVisibility::SetFadeTime(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("FadeTime", TSFalse);
    m_fFadeTime = a_fSeconds;
    NotifyPropertyValueChangedExitEx("FadeTime", TSFalse);
}

void gCStateGraphActionVisibility::OnEnter()
{
    // State times start at 0, so a negative value marks a fade that has not begun in this visit.
    m_fFadeStart = -1.0f;
}

// Sets the alpha directly or moves it along a fade from the value found at the start. Example:
// offset 1, fade time 2, first due frame at 1.0. At state time 2.0 fPart is (2 - 1) / 2 = 0.5;
// from 3.0 on it is 1 and the target alpha is reached.
TSBool gCStateGraphActionVisibility::OnProcess()
{
    TSF32 const fTime = StateGraphWaitStateTime(*this);
    if (m_fTimeOffset > fTime)
        return TSTrue;
    gCStateGraph_PS *  pGraph  = GetGraph();
    eCGeometryEntity * pEntity = pGraph ? pGraph->GetGeometryEntity() : nullptr;
    // With no geometry entity there is nothing to fade, so the state is not held.
    if (!pEntity)
        return TSFalse;
    TSF32 const fCurrent = pEntity->GetRenderAlphaValue();
    TSF32       fAlpha   = m_fAlpha;
    // A fade time of 0 or less skips the fade: fAlpha keeps the target value, and the return below
    // reports done in the same call.
    if (m_fFadeTime > 0.0f)
    {
        if (m_fFadeStart < 0.0f)
        {
            // The fade counts from the first frame that reached the offset, not from the offset
            // itself, so a late frame does not cut off its beginning. The start alpha is stored
            // once, because each later frame reads back a value that this action has already
            // changed.
            m_fFadeStart      = fTime;
            m_fFadeStartAlpha = fCurrent;
        }
        TSF32 fPart = (fTime - m_fFadeStart) / m_fFadeTime;
        // Clamped so that a frame after the end of the fade cannot carry the alpha past its
        // target.
        fPart       = fPart < 0.0f ? 0.0f : (fPart > 1.0f ? 1.0f : fPart);
        fAlpha      = g_Interpolate(fPart, m_fFadeStartAlpha, m_fAlpha);
    }
    pEntity->SetRenderAlphaValue(fAlpha);
    // Rendering follows the alpha: it is switched off at 0 and on again as soon as a fade-in rises
    // above it. The first frame of a fade from 0 has fPart 0 and therefore still leaves it off.
    pEntity->EnableRendering(fAlpha > 0.0f);
    // Compared with a tolerance, since the interpolated value need not match the target bit for
    // bit. A fade whose start already equals its target is done in its first frame.
    return std::fabs(m_fAlpha - fAlpha) > g_fEpsilon;
}

// --- Wait ----------------------------------------------------------------

gCStateGraphActionWait::gCStateGraphActionWait()
{
    gCStateGraphActionWait::PostInitializeProperties();
}

gCStateGraphActionWait::~gCStateGraphActionWait() = default;

bEResult gCStateGraphActionWait::PostInitializeProperties()
{
    // Both extra conditions are off by default, which leaves the wait time alone to decide.
    m_bWaitWhileTouching  = TSFalse;
    m_bWaitWhileTriggered = TSFalse;
    return bEResult_Ok;
}

void gCStateGraphActionWait::GetDescription(bCString & a_strText) const
{
    a_strText = "This action waits the given time to keep the state working.";
}

void gCStateGraphActionWait::GetActionDescription(bCString & a_strText) const
{
    bCPropertyTypeConverterTimeInSec::ValueToText(m_fWaitTime, a_strText);
}

void gCStateGraphActionWait::SetWaitTime(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("WaitTime", TSFalse);
    m_fWaitTime = a_fSeconds;
    NotifyPropertyValueChangedExitEx("WaitTime", TSFalse);
}

void gCStateGraphActionWait::SetWaitWhileTouching(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("WaitWhileTouching", TSFalse);
    m_bWaitWhileTouching = a_bValue;
    NotifyPropertyValueChangedExitEx("WaitWhileTouching", TSFalse);
}

void gCStateGraphActionWait::SetWaitWhileTriggered(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("WaitWhileTriggered", TSFalse);
    m_bWaitWhileTriggered = a_bValue;
    NotifyPropertyValueChangedExitEx("WaitWhileTriggered", TSFalse);
}

// The conditions add up: the time must have passed and each enabled count must be down to 0. With
// a wait time of 2 and WaitWhileTriggered, a trigger count of 1 at 2.0 still holds the state; the
// first call after that which finds 0 lets it go.
TSBool gCStateGraphActionWait::OnProcess()
{
    if (m_fWaitTime > StateGraphWaitStateTime(*this))
        return TSTrue;
    gCStateGraph_PS * pGraph = GetGraph();
    // The counts belong to the graph; without one, only the time is waited for.
    if (!pGraph)
        return TSFalse;
    // Nothing is remembered between calls, so a count that rises again before the state is left
    // makes this action answer TSTrue once more.
    if (m_bWaitWhileTriggered && pGraph->GetTriggerEventCount() > 0)
        return TSTrue;
    if (m_bWaitWhileTouching && pGraph->GetTouchEventCount() > 0)
        return TSTrue;
    return TSFalse;
}
