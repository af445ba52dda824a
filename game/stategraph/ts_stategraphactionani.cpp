/*
 * Starts, pauses and stops named mover animations while a state graph state is entered, processed
 * and left. Each callback that touches an animation fetches the mover again through
 * g_GetStateGraphMover, so no pointer to it is kept between frames. For the playing action OnEnter
 * has to come first in a visit, since it resets m_bStarted, which OnProcess then uses to start the
 * animation only once. OnProcess answers whether the state must be held: TSTrue holds it, TSFalse
 * means this action has no more need of it. The pausing action remembers nothing per visit and
 * does all its work in OnProcess.
 */
#include "game/stategraph/ts_stategraphactionani.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/stategraph/ts_stategraphstate.h"

// The property names registered here are repeated as plain strings in the setters' change
// notifications, so a rename has to be made in both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionPlayAni, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionPlayAni, m_fTimeOffset, bCPropertyTypeConverterTimeInSec, "TimeOffset",
                            "Time", "The time offset for this action", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionPlayAni, m_strAnimation, "Animation", "Action",
                       "The animation to play could be a node or a character animation", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionPlayAni, m_bWait, "Wait", "Time",
                       "Determines if the state should wait if the ani is still playing", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionPlayAni, m_bPauseAnimation, "PauseAnimation", "Action",
                       "Determines if the ani should be paused at frame zero", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionPlayAni, m_bStopAnimation, "StopAnimation", "Action",
                       "Determines if the ani should be stoped when state was left", bEPropertyType_Default,
                       u8Patchable);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionPauseAni, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionPauseAni, m_fTimeOffset, bCPropertyTypeConverterTimeInSec, "TimeOffset",
                            "Time", "The time offset for this action", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionPauseAni, m_strAnimation, "Animation", "Action",
                       "The animation to play could be a node or a character animation", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionPauseAni, m_bPause, "Pause", "Action",
                       "Determines if the ani should be paused or unpaused", bEPropertyType_Default, u8Patchable);
}

eCMover_PS * g_GetStateGraphMover(gCStateGraphAction const & a_Action)
{
    eCEntity * pEntity = a_Action.GetEntity();
    if (!pEntity)
        return nullptr;
    eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_Mover);
    // The property set is fetched by its type slot, not by its class, so the class has to be
    // checked before the static_cast; a set of another class yields null just as a missing one
    // does.
    return pSet && pSet->IsKindOf(&eCMover_PS::GetThisType()) ? static_cast<eCMover_PS *>(pSet) : nullptr;
}

namespace
{
    // Without a state the time reads 0.0, so an offset of 0.0 counts as reached while a positive
    // one does not.
    TSF32 StateGraphAniStateTime(gCStateGraphAction const & a_Action)
    {
        gCStateGraphState * pState = a_Action.GetState();
        return pState ? pState->GetStateTime() : 0.0f;
    }
} // namespace

// --- PlayAni -------------------------------------------------------------

gCStateGraphActionPlayAni::gCStateGraphActionPlayAni()  = default;
gCStateGraphActionPlayAni::~gCStateGraphActionPlayAni() = default;

void gCStateGraphActionPlayAni::GetDescription(bCString & a_strText) const
{
    a_strText = "This action plays an animation from the mover property set.";
}

void gCStateGraphActionPlayAni::GetActionDescription(bCString & a_strText) const
{
    a_strText = m_strAnimation;
}

// The two notifications bracket the assignment, and the write has to stay between them; the other
// setters follow the same pattern. AccessTimeOffset hands out a plain reference, so a write
// through it notifies nobody.
void gCStateGraphActionPlayAni::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionPlayAni::SetAnimation(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("Animation", TSFalse);
    m_strAnimation = a_strName;
    NotifyPropertyValueChangedExitEx("Animation", TSFalse);
}

void gCStateGraphActionPlayAni::SetPauseAnimation(TSBool const & a_bPause)
{
    NotifyPropertyValueChangedEnterEx("PauseAnimation", TSFalse);
    m_bPauseAnimation = a_bPause;
    NotifyPropertyValueChangedExitEx("PauseAnimation", TSFalse);
}

void gCStateGraphActionPlayAni::SetWait(TSBool const & a_bWait)
{
    NotifyPropertyValueChangedEnterEx("Wait", TSFalse);
    m_bWait = a_bWait;
    NotifyPropertyValueChangedExitEx("Wait", TSFalse);
}

void gCStateGraphActionPlayAni::SetStopAnimation(TSBool const & a_bStop)
{
    NotifyPropertyValueChangedEnterEx("StopAnimation", TSFalse);
    m_bStopAnimation = a_bStop;
    NotifyPropertyValueChangedExitEx("StopAnimation", TSFalse);
}

// An action bound to an event starts here whatever its offset is. One without an event starts here
// only if the offset has been reached, as with offset 0.0 at state time 0.0; otherwise the start
// is left to OnProcess.
void gCStateGraphActionPlayAni::OnEnter()
{
    eCMover_PS * pMover = g_GetStateGraphMover(*this);
    if (!pMover)
        return;
    // Cleared on each entry; if it stayed set from an earlier visit, OnProcess would take the
    // animation as started and skip it.
    m_bStarted = TSFalse;
    if (GetEventType().GetValue() != gEStateGraphEventType_None || StateGraphAniStateTime(*this) >= m_fTimeOffset)
    {
        pMover->StartAnimation(m_strAnimation);
        m_bStarted = TSTrue;
        pMover->PauseAnimation(m_strAnimation, m_bPauseAnimation);
    }
}

TSBool gCStateGraphActionPlayAni::OnProcess()
{
    eCMover_PS * pMover = g_GetStateGraphMover(*this);
    if (!pMover)
        return TSFalse;
    eCMoverAnimationBase * pAnimation = pMover->GetAnimation(m_strAnimation);
    if (!pAnimation)
        return TSFalse;
    // This applies to a started animation too: an event action with offset 2.0 that was activated
    // at state time 0.5 plays at once, yet holds the state until 2.0.
    if (m_fTimeOffset > StateGraphAniStateTime(*this))
        return TSTrue;
    // Reached when OnEnter came too early for the offset. With offset 1.5, a frame at 1.4 has
    // returned above and the first frame at 1.5 or later starts the animation.
    if (!m_bStarted)
    {
        pAnimation->Start();
        m_bStarted = TSTrue;
        pAnimation->Pause(m_bPauseAnimation);
    }
    // Without Wait the state is released as soon as the animation has been started, and the
    // animation is left running.
    return m_bWait ? pMover->IsAnimationPlaying(m_strAnimation) : TSFalse;
}

// m_bStarted is not consulted, so with StopAnimation set the stop is sent even if the state is
// left before the offset was reached.
void gCStateGraphActionPlayAni::OnExit()
{
    if (!m_bStopAnimation)
        return;
    if (eCMover_PS * pMover = g_GetStateGraphMover(*this))
        pMover->StopAnimation(m_strAnimation);
}

// --- PauseAni ------------------------------------------------------------

gCStateGraphActionPauseAni::gCStateGraphActionPauseAni()  = default;
gCStateGraphActionPauseAni::~gCStateGraphActionPauseAni() = default;

void gCStateGraphActionPauseAni::GetDescription(bCString & a_strText) const
{
    a_strText = "This action pause or unpause an animation from the mover property set.";
}

void gCStateGraphActionPauseAni::GetActionDescription(bCString & a_strText) const
{
    a_strText = m_strAnimation;
}

void gCStateGraphActionPauseAni::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionPauseAni::SetAnimation(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("Animation", TSFalse);
    m_strAnimation = a_strName;
    NotifyPropertyValueChangedExitEx("Animation", TSFalse);
}

void gCStateGraphActionPauseAni::SetPause(TSBool const & a_bPause)
{
    NotifyPropertyValueChangedEnterEx("Pause", TSFalse);
    m_bPause = a_bPause;
    NotifyPropertyValueChangedExitEx("Pause", TSFalse);
}

// Nothing to prepare, as no flag is carried from one frame or visit to the next.
void gCStateGraphActionPauseAni::OnEnter() {}

TSBool gCStateGraphActionPauseAni::OnProcess()
{
    eCMover_PS * pMover = g_GetStateGraphMover(*this);
    if (!pMover)
        return TSFalse;
    eCMoverAnimationBase * pAnimation = pMover->GetAnimation(m_strAnimation);
    if (!pAnimation)
        return TSFalse;
    if (m_fTimeOffset > StateGraphAniStateTime(*this))
        return TSTrue;
    // The flag is written again on each call past the offset, so while this action is processed it
    // overrides a different pause setting made elsewhere. The state is not held for it.
    pAnimation->Pause(m_bPause);
    return TSFalse;
}

void gCStateGraphActionPauseAni::OnExit() {}
