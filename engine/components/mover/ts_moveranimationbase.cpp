/*
 * Runs the clock of a mover animation and blends the pose it yields into the position and rotation
 * that the mover passes from one animation to the next. Start sets the playing flag, without which
 * UpdateTime does nothing; UpdateTime then turns frame time into m_fElapsed and maps that to
 * m_fTime, and UpdateMotion hands m_fTime to the virtual GetMotion and weights the result.
 * m_fElapsed is the shared state behind pass counting, the blend ramp and HasReachedEnd. The
 * key-framed class plugs in by overriding validity, end time and GetMotion, reading them from two
 * optional interpolators.
 */
#include "engine/components/mover/ts_moveranimationbase.h"

#include <cmath>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/mover/ts_interpolator.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/core/ts_timer.h"

// The setters further down pass these same name strings to the change notifications, so an entry
// and its setter have to be renamed together.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationBase, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(eCMoverAnimationBase, m_strName, "Name");
    bTPropertyContainer<eEMoverPlayBackMode>::SetDefault(eEMoverPlayBackMode_Forward);
    TS_PROPERTY_MEMBER(eCMoverAnimationBase, m_enuPlayBackMode, "PlayBackMode")
        .AddEnumValue("eEMoverPlayBackMode_Forward", eEMoverPlayBackMode_Forward)
        .AddEnumValue("eEMoverPlayBackMode_Backward", eEMoverPlayBackMode_Backward)
        .AddEnumValue("eEMoverPlayBackMode_PingPong", eEMoverPlayBackMode_PingPong);
    TS_PROPERTY_MEMBER(eCMoverAnimationBase, m_iLoopCount, "LoopCount");
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationBase, m_fBlendTime, bCPropertyTypeConverterTimeInSec, "BlendTime");
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationBase, m_fTargetWeight, bCPropertyTypeConverterPercent, "TargetWeight");
    TS_PROPERTY_MEMBER(eCMoverAnimationBase, m_bBlendAdditive, "BlendAdditive");
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationBase, m_fSpeed, bCPropertyTypeConverterPercent, "Speed");
}

TS_IMPLEMENT_PROPERTYOBJECT(eCMoverAnimationKFBase, eCMoverAnimationBase)

// A setter of a property: the assignment between the change notifications.
#define TS_MOVER_SET_PROPERTY(NAME, MEMBER, VALUE)                                                                     \
    NotifyPropertyValueChangedEnterEx(NAME, TSFalse);                                                                  \
    MEMBER = VALUE;                                                                                                    \
    NotifyPropertyValueChangedExitEx(NAME, TSFalse)

// --- eCMoverAnimationBase ------------------------------------------------------------------

eCMoverAnimationBase::eCMoverAnimationBase()
{
    // As the class registry's binding leaves a new object.
    eCMoverAnimationBase::PostInitializeProperties();
}

eCMoverAnimationBase::~eCMoverAnimationBase() = default;

TSU16 eCMoverAnimationBase::GetVersion() const
{
    return 1;
}

// Resets the run state and leaves the properties alone. The mover's playing count is not adjusted
// here; that happens in Stop, while m_pMover is still set.
void eCMoverAnimationBase::Invalidate()
{
    m_pMover   = nullptr;
    m_fElapsed = 0.0f;
    m_fTime    = 0.0f;
    m_bPlaying = TSFalse;
    m_bPaused  = TSFalse;
}

void eCMoverAnimationBase::Destroy()
{
    bCObjectRefBase::Destroy();
    Invalidate();
}

// Makes a new animation play once (LoopCount 0) at normal speed and full weight with no ramp. The
// member initialisers leave Speed and TargetWeight at 0, which would mean a clock that stands
// still and a motion without effect.
bEResult eCMoverAnimationBase::PostInitializeProperties()
{
    m_fSpeed         = 1.0f;
    m_fBlendTime     = 0.0f;
    m_fTargetWeight  = 1.0f;
    m_bBlendAdditive = false;
    m_iLoopCount     = 0;
    return bCObjectRefBase::PostInitializeProperties();
}

// Start refuses an animation that answers false here, so a subclass has to override this to be
// playable.
TSBool eCMoverAnimationBase::IsAnimationValid() const
{
    return TSFalse;
}

void eCMoverAnimationBase::GetBoundary(bCBox & a_Box)
{
    a_Box.Invalidate();
}

void eCMoverAnimationBase::Prefetch() {}

TSBool eCMoverAnimationBase::UpdateTime()
{
    if (!IsAnimationValid() || !m_bPlaying)
        return TSFalse;
    TSF32 const fEnd = GetEndTime();
    // Leaves before the divisions by fEnd below. The elapsed time does not advance either, so a
    // blend ramp makes no progress on such an animation.
    if (fEnd == 0.0f)
        return TSTrue;
    // Pausing only holds the elapsed time. The mapping below still runs, so a changed play-back
    // mode or loop count shows while paused.
    if (!m_bPaused)
    {
        // Speed scales the elapsed time itself and with it the blend ramp: at Speed 2 a BlendTime
        // of 1 is over after half a second.
        TSF32 const fStep = eCTimer::GetInstance().GetFrameTimeInSeconds() * m_fSpeed;
        m_fElapsed += fStep;
    }
    TSI32 const  iPasses    = g_TruncToI32(static_cast<TSF64>(m_fElapsed / fEnd));
    TSF32 const  fRemainder = static_cast<TSF32>(std::fmod(static_cast<TSF64>(m_fElapsed), static_cast<TSF64>(fEnd)));
    TSI32 const  iLoops     = m_iLoopCount;
    // The first pass is not a loop, hence the strict comparison: with LoopCount 2 and an end of 2,
    // the animation is exhausted once 6 have elapsed (3 passes > 2). At that moment the remainder
    // is 0, so without this case Forward would jump back to the start.
    TSBool const bExhausted = iLoops >= 0 && iPasses > iLoops;
    switch (m_enuPlayBackMode.GetValue())
    {
    case eEMoverPlayBackMode_Forward:
        m_fTime = bExhausted ? fEnd : fRemainder;
        break;
    case eEMoverPlayBackMode_Backward:
        m_fTime = bExhausted ? 0.0f : static_cast<TSF32>(static_cast<TSF64>(fEnd) - static_cast<TSF64>(fRemainder));
        break;
    case eEMoverPlayBackMode_PingPong:
        if (bExhausted)
            // LoopCount + 1 passes were played: an odd number (LoopCount
            // even) ends forward at the end time, an even number backward at 0.
            m_fTime = (iLoops % 2 == 0) ? fEnd : 0.0f;
        else
            m_fTime = (iPasses & 1) ? fEnd - fRemainder : fRemainder;
        break;
    default:
        break;
    }
    // A negative Speed makes the elapsed time and the remainder negative. With an end of 2 and
    // -0.5 elapsed, Forward gives -0.5, raised to 0, and Backward 2.5, cut to 2.
    if (m_fTime > fEnd)
        m_fTime = fEnd;
    if (m_fTime < 0.0f)
        m_fTime = 0.0f;
    // A time that is not a number (from a NaN speed or end) would pass both
    // clamps and reach the motion.
    if (!std::isfinite(m_fTime))
        m_fTime = 0.0f;
    return TSTrue;
}

// An animation that is not playing, even one never started, counts as finished. For a playing one
// the passes are counted as in UpdateTime; a true answer does not stop it, which remains the
// caller's task.
TSBool eCMoverAnimationBase::HasReachedEnd() const
{
    if (!m_bPlaying)
        return TSTrue;
    if (m_iLoopCount < 0)
        return TSFalse;
    return m_iLoopCount < g_TruncToI32(static_cast<TSF64>(m_fElapsed / GetEndTime()));
}

// The ramp rises linearly from 0 at the start. With TargetWeight 0.8 and BlendTime 2 the rate is
// 0.4, so 0.5 elapsed gives 0.2, and from 2 on the weight stays 0.8.
TSF32 eCMoverAnimationBase::GetBlendWeight() const
{
    TSF32 fWeight = m_fTargetWeight;
    if (m_fBlendTime > 0.0f)
    {
        TSF32 const fRate = m_fTargetWeight / m_fBlendTime;
        fWeight           = fRate * m_fElapsed;
        // Written as a negation so that a weight that is not a number also ends up as
        // TargetWeight.
        if (!(fWeight < m_fTargetWeight))
            fWeight = m_fTargetWeight;
    }
    return fWeight;
}

// Both parameters are input and output: they arrive with what earlier animations produced. A
// non-additive motion of weight 1 discards that, a smaller weight keeps a share. With x at 100, a
// motion of 200 and weight 0.25, the lerp gives 125 and the additive blend 150. UpdateTime has to
// run first in the frame, or m_fTime is stale.
eEAnimationUpdate eCMoverAnimationBase::UpdateMotion(bCVector & a_vecPosition, bCQuaternion & a_quatRotation)
{
    bCVector          vecMotion(0.0f, 0.0f, 0.0f);
    bCQuaternion      quatMotion(0.0f, 0.0f, 0.0f, 1.0f);
    TSI32 const       iBits     = GetMotion(m_fTime, vecMotion, quatMotion);
    eEAnimationUpdate enuResult = static_cast<eEAnimationUpdate>(iBits);
    // Without bits the accumulated values stay untouched. Below, each part is blended only if its
    // bit is set, so a position-only animation leaves the rotation of the others alone.
    if (iBits == 0)
        return enuResult;
    TSF32 const fWeight = GetBlendWeight();
    if (iBits & eEAnimationUpdate_Position)
    {
        if (m_bBlendAdditive)
        {
            if (fWeight != 1.0f)
                vecMotion *= fWeight;
            a_vecPosition += vecMotion;
        }
        else if (fWeight == 1.0f)
            a_vecPosition = vecMotion;
        else
        {
            // Copied first because a_vecPosition is both the start of the lerp and its
            // destination; the slerp below does the same.
            bCVector const vecOld = a_vecPosition;
            a_vecPosition.SetLerp(vecOld, vecMotion, fWeight);
        }
    }
    if (iBits & eEAnimationUpdate_Rotation)
    {
        if (m_bBlendAdditive)
        {
            if (fWeight != 1.0f)
                quatMotion *= fWeight;
            a_quatRotation += quatMotion;
        }
        else if (fWeight == 1.0f)
            a_quatRotation = quatMotion;
        else
        {
            bCQuaternion const quatOld = a_quatRotation;
            a_quatRotation.SetSlerp(quatOld, quatMotion, fWeight);
        }
    }
    return enuResult;
}

eEAnimationUpdate eCMoverAnimationBase::GetMotion(TSF32, bCVector &, bCQuaternion &)
{
    return eEAnimationUpdate_None;
}

TSF32 eCMoverAnimationBase::GetEndTime() const
{
    return 0.0f;
}

// Starting an animation that already plays answers true but does not rewind it or count it twice.
// The paused flag is left as it is, so an animation paused beforehand starts held at 0 elapsed
// until Pause(TSFalse).
TSBool eCMoverAnimationBase::Start()
{
    if (!IsAnimationValid())
    {
        Stop();
        return TSFalse;
    }
    if (!m_bPlaying)
    {
        m_bPlaying = TSTrue;
        m_fElapsed = 0.0f;
        if (m_pMover)
            m_pMover->ChangePlayingCount(1);
    }
    return TSTrue;
}

// False means that nothing was playing. The count drops only on the change from playing to
// stopped, which keeps repeated calls harmless to it. m_fTime keeps its last value until the next
// UpdateTime.
TSBool eCMoverAnimationBase::Stop()
{
    if (!m_bPlaying)
        return TSFalse;
    if (m_pMover)
        m_pMover->ChangePlayingCount(-1);
    m_bPlaying = TSFalse;
    m_fElapsed = 0.0f;
    return TSTrue;
}

// A paused animation still plays: it stays in the mover's count and keeps contributing its held
// pose.
TSBool eCMoverAnimationBase::Pause(TSBool a_bPause)
{
    m_bPaused = a_bPause;
    return TSTrue;
}

void eCMoverAnimationBase::OnRenderDebug() {}

void eCMoverAnimationBase::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                           bTObjArray<eCTemplateEntityProxy> &)
{
}

void eCMoverAnimationBase::SetName(bCString const & a_strName)
{
    TS_MOVER_SET_PROPERTY("Name", m_strName, a_strName);
}

void eCMoverAnimationBase::SetPlayBackMode(bTPropertyContainer<eEMoverPlayBackMode> const & a_enuMode)
{
    TS_MOVER_SET_PROPERTY("PlayBackMode", m_enuPlayBackMode, a_enuMode);
}

// Takes effect on a running animation at the next UpdateTime, because the elapsed time goes on
// growing after exhaustion. With an end of 2, 7 elapsed and LoopCount 0 it rests; raising the
// count to 5 lets Forward go on from 1.
void eCMoverAnimationBase::SetLoopCount(bTPropertyInt<0> const & a_iCount)
{
    TS_MOVER_SET_PROPERTY("LoopCount", m_iLoopCount, a_iCount);
}

void eCMoverAnimationBase::SetBlendTime(TSF32 const & a_fTime)
{
    TS_MOVER_SET_PROPERTY("BlendTime", m_fBlendTime, a_fTime);
}

void eCMoverAnimationBase::SetTargetWeight(TSF32 const & a_fWeight)
{
    TS_MOVER_SET_PROPERTY("TargetWeight", m_fTargetWeight, a_fWeight);
}

void eCMoverAnimationBase::SetBlendAdditive(bool const & a_bAdditive)
{
    TS_MOVER_SET_PROPERTY("BlendAdditive", m_bBlendAdditive, a_bAdditive);
}

void eCMoverAnimationBase::SetSpeed(TSF32 const & a_fSpeed)
{
    TS_MOVER_SET_PROPERTY("Speed", m_fSpeed, a_fSpeed);
}

// --- eCMoverAnimationKFBase ----------------------------------------------------------------

namespace
{
    // The evaluation time of an interpolator: the time clamped to its keys.
    template <typename T> TSF32 MoverKeyTime(bTInterpolatorBase<T> const & a_Interpolator, TSF32 a_fTime)
    {
        // Position and rotation may cover different time spans, while the animation's time runs to
        // the longer end. Keys from 1 to 3 turn 0.5 into 1 and 5 into 3, so the shorter track
        // holds its last key.
        TSF32 const fStart = a_Interpolator.GetStartTime();
        TSF32 const fEnd   = a_Interpolator.GetEndTime();
        if (fStart > (a_fTime < fEnd ? a_fTime : fEnd))
            return fStart;
        if (a_fTime > fEnd)
            return fEnd;
        return a_fTime;
    }
} // namespace

eCMoverAnimationKFBase::eCMoverAnimationKFBase() = default;

eCMoverAnimationKFBase::~eCMoverAnimationKFBase() = default;

TSU16 eCMoverAnimationKFBase::GetVersion() const
{
    return 1;
}

TSBool eCMoverAnimationKFBase::IsLinear() const
{
    return TSTrue;
}

bTInterpolatorBase<bCVector> * eCMoverAnimationKFBase::GetPositionInterpolator() const
{
    return nullptr;
}

bTInterpolatorBase<bCQuaternion> * eCMoverAnimationKFBase::GetRotationInterpolator() const
{
    return nullptr;
}

// One usable track is enough; the other may be null or invalid.
TSBool eCMoverAnimationKFBase::IsAnimationValid() const
{
    bTInterpolatorBase<bCVector> const *     pPosition = GetPositionInterpolator();
    bTInterpolatorBase<bCQuaternion> const * pRotation = GetRotationInterpolator();
    return (pPosition && pPosition->IsValid()) || (pRotation && pRotation->IsValid());
}

// SetTime moves the interpolator's own state, so it has to come directly before GetValue. An
// output whose track is missing is not written, and its bit stays clear.
eEAnimationUpdate eCMoverAnimationKFBase::GetMotion(TSF32 a_fTime, bCVector & a_vecPosition,
                                                    bCQuaternion & a_quatRotation)
{
    TSI32 iBits = eEAnimationUpdate_None;
    if (bTInterpolatorBase<bCVector> * pPosition = GetPositionInterpolator(); pPosition && pPosition->IsValid())
    {
        pPosition->SetTime(MoverKeyTime(*pPosition, a_fTime));
        a_vecPosition = pPosition->GetValue();
        iBits |= eEAnimationUpdate_Position;
    }
    if (bTInterpolatorBase<bCQuaternion> * pRotation = GetRotationInterpolator(); pRotation && pRotation->IsValid())
    {
        pRotation->SetTime(MoverKeyTime(*pRotation, a_fTime));
        a_quatRotation = pRotation->GetValue();
        iBits |= eEAnimationUpdate_Rotation;
    }
    return static_cast<eEAnimationUpdate>(iBits);
}

// The later end of the valid tracks, never below 0 for ordinary numbers: ends of 2 and 3 give 3, a
// lone end of -1 gives 0.
TSF32 eCMoverAnimationKFBase::GetEndTime() const
{
    TSF32                                    fEnd      = 0.0f;
    bTInterpolatorBase<bCVector> const *     pPosition = GetPositionInterpolator();
    bTInterpolatorBase<bCQuaternion> const * pRotation = GetRotationInterpolator();
    if (pPosition && pPosition->IsValid() && !(pPosition->GetEndTime() < 0.0f))
        fEnd = pPosition->GetEndTime();
    if (pRotation && pRotation->IsValid() && !(pRotation->GetEndTime() < fEnd))
        fEnd = pRotation->GetEndTime();
    return fEnd;
}

// Spans the position keys themselves, not the path between them. Without an interpolator or keys
// the box stays invalidated.
void eCMoverAnimationKFBase::GetBoundary(bCBox & a_Box)
{
    a_Box.Invalidate();
    bTInterpolatorBase<bCVector> const * pPosition = GetPositionInterpolator();
    if (!pPosition)
        return;
    for (TSI32 i = 0; i < pPosition->GetKeyCount(); ++i)
        a_Box.Merge(pPosition->GetKeyValue(i));
}

void eCMoverAnimationKFBase::OnRenderDebug()
{
    bTInterpolatorBase<bCVector> const * pPosition = GetPositionInterpolator();
    // Straight segments between keys match the path only when the interpolation is linear, and one
    // key makes no segment.
    if (!pPosition || pPosition->GetKeyCount() < 2 || !IsLinear())
        return;
    eIDebugDrawSink * pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    bTValArray<bCVector> arrPoints;
    TSI32 const          iCount = pPosition->GetKeyCount();
    // Each segment is a separate pair of points, so inner keys appear twice: 4 keys make 3
    // segments and 6 points.
    arrPoints.Reserve(2 * iCount - 2);
    for (TSI32 i = 0; i + 1 < iCount; ++i)
    {
        arrPoints.Add(pPosition->GetKeyValue(i));
        arrPoints.Add(pPosition->GetKeyValue(i + 1));
    }
    // Opaque red, in the mover's base space (the mover set the world matrix).
    pSink->DrawLineList(arrPoints, 0xFFFF0000u, TSTrue, TSTrue);
}
