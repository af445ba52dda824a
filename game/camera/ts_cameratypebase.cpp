/*
 * Moves the game camera towards a wanted position and look-at point while holding it to speed,
 * acceleration and deceleration limits. UpdateCamera drives the chain: the target data computes
 * the wanted points, ApplyTargetOffset shifts them, SmoothCameraMotion limits the motion, and the
 * result goes to the main camera. Position, rotation and target distance share one stepping
 * routine, g_CameraApproachStep; field of view and focal range use simpler rate clamps. Speeds,
 * clocks and last goals persist in gSCameraState between frames, so the steps read a copy of the
 * old state and write the new one. The registered properties supply the tuning values.
 */
#include "game/camera/ts_cameratypebase.h"

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_camerastate.h"
#include "game/movement/ts_charactermovement_ps.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCameraObject, eCDocObject) {}

gCCameraObject::gCCameraObject() = default;

gCCameraObject::~gCCameraObject() = default;

// Ties the members to the names under which the property system knows them. The notes below give
// the meaning that the code in this file attaches to the values.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCameraTypeBase, gCCameraObject)
{
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamControlAxisX, "CamControl_AxisX", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamControlAxisY, "CamControl_AxisY", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamControlAxisZ, "CamControl_AxisZ", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCharacterControlMove, "CharacterControlMove", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCharacterControlRotation, "CharacterControlRotation", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCharacterMoveInCameraSpace, "CharacterMoveInCameraSpace", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCharacterRotationInCameraSpace, "CharacterRotationInCameraSpace", "", "",
                       bEPropertyType_Default, 0);
    // When set, the first update after a camera change takes the wanted pose directly instead of
    // moving there.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamJumpOnStart, "CamJumpOnStart", "", "", bEPropertyType_Default, 0);
    // Distance beyond which MovePosition jumps to the goal instead of travelling. Zero or less
    // turns the jump off.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamJumpOnDistance, "CamJumpOnDistance", "", "", bEPropertyType_Default, 0);
    // Field of view in degrees; UpdateFieldOfViewOver converts it to radians for its trigonometry.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamFOV, "CamFOV", "", "", bEPropertyType_Default, 0);
    // Distance at which the vertigo effect yields exactly CamFOV. Zero or less turns the effect
    // off.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamFOVVertigoDistance, "CamFOVVertigoDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamFOVChangeSpeedMax, "CamFOVChangeSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    // Position limits in units per second, and per second squared for the two accelerations. The
    // rotation limits further down work the same way in degrees.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamMoveSpeedMax, "CamMoveSpeedMax", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamMoveAcceleration, "CamMoveAcceleration", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamMoveDecceleration, "CamMoveDecceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamRotationSpeedMax, "CamRotationSpeedMax", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamRotationAcceleration, "CamRotationAcceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamRotationDecceleration, "CamRotationDecceleration", "", "",
                       bEPropertyType_Default, 0);
    // Makes the look-at point cover the same fraction of its way as the position does, which
    // bypasses the rotation limits while the camera is moving.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamMoveAndRotationSync, "CamMoveAndRotationSync", "", "",
                       bEPropertyType_Default, 0);
    // For WarmUpTime seconds the CamWarmUp limits replace the normal ones, then they fade into
    // them over WarmUpOutFadeTime; see BlendWarmUp.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fWarmUpTime, "WarmUpTime", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fWarmUpOutFadeTime, "WarmUpOutFadeTime", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamWarmUpMoveSpeedMax, "CamWarmUpMoveSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamWarmUpMoveAcceleration, "CamWarmUpMoveAcceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamWarmUpMoveDecceleration, "CamWarmUpMoveDecceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamWarmUpRotationSpeedMax, "CamWarmUpRotationSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamWarmUpRotationAcceleration, "CamWarmUpRotationAcceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamWarmUpRotationDecceleration, "CamWarmUpRotationDecceleration", "", "",
                       bEPropertyType_Default, 0);
    // Distance limits used in place of the CamTargetDistance ones while a distance limit forces
    // the camera closer to its target.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetCorrectionSpeedMax, "CamTargetCorrectionSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetCorrectionAcceleration, "CamTargetCorrectionAcceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetCorrectionDecceleration, "CamTargetCorrectionDecceleration", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamAdditionalOffsetWarmUpTime, "CamAdditionalOffsetWarmUpTime", "", "",
                       bEPropertyType_Default, 0);
    // Offset given in the target's own space; ApplyTargetOffset rotates it into the world before
    // use.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_vecCamAdditionalOffset, "CamAdditionalOffset", "", "",
                       bEPropertyType_Default, 0);
    // Up to this distance the additional offset applies in full. Over the blend range that follows
    // it fades to nothing.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamAdditionalOffsetTargetViewDistance,
                       "CamAdditionalOffsetTargetViewDistance", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamAdditionalOffsetTargetViewBlendRange,
                       "CamAdditionalOffsetTargetViewBlendRange", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamAdditionalOffsetPitchCorrection, "CamAdditionalOffsetPitchCorrection",
                       "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamAdditionalOffsetCollisionTest, "CamAdditionalOffsetCollisionTest", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bAxisCorrectionAllowedForPlayerTarget,
                       "AxisCorrectionAllowedForPlayerTarget", "", "", bEPropertyType_Default, 0);
    // Factor on the speed in the frame where the movement reverses: 1 leaves it alone, 0 holds the
    // camera still for that frame.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamMoveDirectionChangeSmoothing, "CamMoveDirectionChangeSmoothing", "", "",
                       bEPropertyType_Default, 0);
    // Share of the vertical motion let through at the start of the jump smoothing: 1 means no
    // damping, 0 blocks it entirely.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothing, "JumpSmoothing", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingWarmUpTime, "JumpSmoothingWarmUpTime", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingWarmUpOutFadeTime, "JumpSmoothingWarmUpOutFadeTime", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingTargetViewDistance, "JumpSmoothingTargetViewDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingTargetViewBlendRange, "JumpSmoothingTargetViewBlendRange", "",
                       "", bEPropertyType_Default, 0);
    // Bounds for the wanted distance. The upper bound is applied last, so it wins if the two are
    // set the wrong way round.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetMinDistance, "CamTargetMinDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetMaxDistance, "CamTargetMaxDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetDistanceSpeedMax, "CamTargetDistanceSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetDistanceAcceleration, "CamTargetDistanceAcceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetDistanceDecceleration, "CamTargetDistanceDecceleration", "", "",
                       bEPropertyType_Default, 0);
    // GetFixTargetRotation does not read this flag; it delivers angles whether or not it is set.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bFixTargetRotation, "FixTargetRotation", "", "", bEPropertyType_Default, 0);
    // Middle of three support points. Pitch and yaw are given here, at DistanceMin and at
    // DistanceMax, and GetFixTargetRotation interpolates between them.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationDistance, "FixTargetRotationDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationYaw, "FixTargetRotationYaw", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationPitch, "FixTargetRotationPitch", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationDistanceMin, "FixTargetRotationDistanceMin", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationYawMin, "FixTargetRotationYawMin", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationPitchMin, "FixTargetRotationPitchMin", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationDistanceMax, "FixTargetRotationDistanceMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationYawMax, "FixTargetRotationYawMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFixTargetRotationPitchMax, "FixTargetRotationPitchMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFreeCamSpeed, "FreeCamSpeed", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFreeCamSpeedModifier, "FreeCamSpeedModifier", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFreeCamFOV, "FreeCamFOV", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFreeCamTurnSpeedFactorLeftRight, "FreeCamTurnSpeedFactorLeftRight", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFreeCamTurnSpeedFactorUpDown, "FreeCamTurnSpeedFactorUpDown", "", "",
                       bEPropertyType_Default, 0);
    // Absolute focal distances, used when auto focus is off.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_vecFocalRange, "FocalRange", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bEnableAutoFocus, "EnableAutoFocus", "", "", bEPropertyType_Default, 0);
    // Offsets added to the measured focus depth, not distances in themselves, which is why the
    // first one may be negative.
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_vecAutoFocusRange, "AutoFocusRange", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fFocalRangeChangeSpeedMax, "FocalRangeChangeSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_strOverlayImageEffect, "OverlayImageEffect", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fImageEffectBlendInTime, "ImageEffectBlendInTime", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fImageEffectBlendOutTime, "ImageEffectBlendOutTime", "", "",
                       bEPropertyType_Default, 0);
}

// The qualified call names this class's own version explicitly. Virtual dispatch could not reach a
// derived override from here anyway, because the derived part does not exist yet.
gCCameraTypeBase::gCCameraTypeBase()
{
    gCCameraTypeBase::PostInitializeProperties();
}

gCCameraTypeBase::~gCCameraTypeBase() = default;

// Sets the defaults first and then hands over to the base class, whose result is returned.
bEResult gCCameraTypeBase::PostInitializeProperties()
{
    m_fFreeCamSpeed                     = 400.0f;
    m_fFreeCamSpeedModifier             = 6.0f;
    m_fFreeCamFOV                       = 60.0f;
    m_fFreeCamTurnSpeedFactorLeftRight  = 1.0f;
    m_fFreeCamTurnSpeedFactorUpDown     = 1.0f;
    m_vecFocalRange                     = bCVector(1000.0f, 2000.0f, 0.0f);
    m_bEnableAutoFocus                  = true;
    m_vecAutoFocusRange                 = bCVector(-50.0f, 50.0f, 0.0f);
    m_fFocalRangeChangeSpeedMax         = 500000.0f;
    m_bCamAdditionalOffsetCollisionTest = true;
    return gCCameraObject::PostInitializeProperties();
}

bCString gCCameraTypeBase::GetClassRawExt()
{
    return ".xcat";
}

bCString gCCameraTypeBase::GetClassRawPath()
{
    return "#K4:/data/raw/library/cameratypes/";
}

// Loads a document and accepts it if it is a gCCameraTypeBase or derived from it. A document of
// another kind is released before null is returned, as otherwise its reference would be lost. On
// success the reference is left to the caller.
gCCameraTypeBase * gCCameraTypeBase::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * const pDocument = eCDocObject::LoadRaw(a_strPath);
    if (pDocument && !pDocument->IsKindOf(&gCCameraTypeBase::GetThisType()))
    {
        pDocument->ReleaseReference();
        return nullptr;
    }
    // Also passes on a null from a failed load, since casting a null pointer gives null.
    return static_cast<gCCameraTypeBase *>(pDocument);
}

// Forwards to the class-level function, so that the instance and the class cannot report different
// values. GetRawPath does the same.
bCString gCCameraTypeBase::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCCameraTypeBase::GetRawPath() const
{
    return GetClassRawPath();
}

// Interpolates pitch and yaw piecewise linearly over the distance a_fX and holds the outer values
// beyond Min and Max. A negative distance yields the middle values. The result is TSTrue on every
// path.
TSBool gCCameraTypeBase::GetFixTargetRotation(TSF32 a_fX, TSF32 & a_fPitch, TSF32 & a_fYaw) const
{
    a_fPitch = m_fFixTargetRotationPitch;
    a_fYaw   = m_fFixTargetRotationYaw;
    if (a_fX < 0.0f)
        return TSTrue;
    if (a_fX > m_fFixTargetRotationDistance)
    {
        // Testing the end point first also keeps the division below from hitting zero: if
        // DistanceMax equals the middle distance, each larger a_fX returns here.
        if (a_fX >= m_fFixTargetRotationDistanceMax)
        {
            a_fPitch = m_fFixTargetRotationPitchMax;
            a_fYaw   = m_fFixTargetRotationYawMax;
            return TSTrue;
        }
        // k runs from 0 at the middle distance to 1 at the maximum. With 200 and 400, a distance
        // of 300 gives 1 - 100 / 200 = 0.5, halfway between the two sets of angles.
        TSF32 const k = 1.0f - (m_fFixTargetRotationDistanceMax - a_fX) /
                                   (m_fFixTargetRotationDistanceMax - m_fFixTargetRotationDistance);
        a_fPitch += (m_fFixTargetRotationPitchMax - a_fPitch) * k;
        a_fYaw += (m_fFixTargetRotationYawMax - a_fYaw) * k;
        return TSTrue;
    }
    if (a_fX <= m_fFixTargetRotationDistanceMin)
    {
        a_fPitch = m_fFixTargetRotationPitchMin;
        a_fYaw   = m_fFixTargetRotationYawMin;
        return TSTrue;
    }
    // The same blend towards the near end. At exactly the middle distance k is 0, so both halves
    // meet in the middle values without a step.
    TSF32 const k = 1.0f - (m_fFixTargetRotationDistanceMin - a_fX) /
                               (m_fFixTargetRotationDistanceMin - m_fFixTargetRotationDistance);
    a_fPitch += (m_fFixTargetRotationPitchMin - a_fPitch) * k;
    a_fYaw += (m_fFixTargetRotationYawMin - a_fYaw) * k;
    return TSTrue;
}

// Computes one frame of motion towards a goal under speed and acceleration limits. It works with
// the size of the remaining way, so the caller has to apply the direction to the step. Example:
// 100 to go from rest in 0.1 s with an acceleration limit of 1000 and a speed limit of 500.
// Arriving at once needs speed 1000, the acceleration limit allows 100, and the step is 10. The
// incoming acceleration matters only when no time has passed; otherwise it is computed afresh.
gSCameraApproach g_CameraApproachStep(TSF32 a_fRemaining, TSF32 a_fSpeed, TSF32 a_fAcceleration, TSF32 a_fFrameTime,
                                      TSF32 a_fSpeedMax, TSF32 a_fAccelerationMax, TSF32 a_fDecelerationMax,
                                      bool a_bSteady, bool a_bGuardedBrake)
{
    // Without elapsed time there is no rate to compute: nothing moves.
    if (!(a_fFrameTime > 0.0f))
        return {0.0f, a_fSpeed, a_fAcceleration};
    TSF32 const fDt    = a_fFrameTime;
    TSF32 const fD     = std::fabs(a_fRemaining);
    TSF32 const fV     = a_fSpeed;
    // The speed that would cover the whole remaining way in this frame. It is the starting wish,
    // which the limits below cut down.
    TSF32 const fVNeed = fD / fDt;
    TSF32       fA     = (fVNeed - fV) / fDt;
    TSF32       fVNew  = fVNeed;
    // Braking early makes sense only for a goal that stands still, as a moving one would leave the
    // camera lagging. The guarded form also requires a positive deceleration, because the next
    // test divides by it.
    bool const  bBrake = a_bSteady && (!a_bGuardedBrake || a_fDecelerationMax > 0.0f);
    // Compares the stopping distance v * v / (2 * a) with the way left. At speed 100 and
    // deceleration 50 it is 100, so with 80 to go braking starts, and after 0.1 s the speed is 95.
    if (bBrake && fV * (fV / a_fDecelerationMax) * 0.5f > fD)
    {
        fA    = -a_fDecelerationMax;
        fVNew = fV + fA * fDt;
        if (a_bGuardedBrake && fVNew < 0.0f)
            fVNew = 0.0f;
    }
    // Braking sets a negative acceleration, so this cap affects only speeding up.
    if (fA > a_fAccelerationMax)
    {
        fA    = a_fAccelerationMax;
        fVNew = fV + a_fAccelerationMax * fDt;
    }
    // The speed cap comes after the acceleration cap and overrides it. If the limit has dropped
    // below the current speed, the speed falls to it within this one frame.
    if (fVNew > a_fSpeedMax)
    {
        fVNew = a_fSpeedMax;
        fA    = (a_fSpeedMax - fV) / fDt;
    }
    TSF32 fStep = fVNew * fDt;
    // Do not overshoot: land exactly on the goal and report the speed and acceleration that fit
    // this shorter step.
    if (std::fabs(fStep) > fD)
    {
        fVNew = fVNeed;
        fStep = fD;
        fA    = (fVNeed - fV) / fDt;
    }
    return {fStep, fVNew, fA};
}

// Takes the frame time from the timer; UpdateTargetDistanceOver does the same work for a time
// chosen by the caller.
TSBool gCCameraTypeBase::UpdateTargetDistance(gSCameraTargetData & a_Target)
{
    return UpdateTargetDistanceOver(a_Target, eCTimer::GetInstance().GetFrameTimeInSeconds());
}

// Moves the target distance towards the wanted one, within the configured bounds and an optional
// limit. DistanceSpeed is kept as a magnitude, with the direction decided afresh from the goal,
// and LastWantedDistance shows the next call whether the goal has moved.
TSBool gCCameraTypeBase::UpdateTargetDistanceOver(gSCameraTargetData & a_Target, TSF32 a_fFrameTime)
{
    // An immediate limit skips the smoothing and also the minimum and maximum distance. Speed and
    // acceleration are cleared so that the next smooth step starts from rest.
    if (a_Target.DistanceLimitImmediate)
    {
        a_Target.Distance             = a_Target.DistanceLimit;
        a_Target.DistanceSpeed        = 0.0f;
        a_Target.DistanceAcceleration = 0.0f;
        return TSTrue;
    }
    auto const Clamp = [this](TSF32 a_fValue)
    { return std::min(std::max(a_fValue, m_fCamTargetMinDistance), m_fCamTargetMaxDistance); };
    TSF32 fWanted           = Clamp(a_Target.WantedDistance);
    // The clamped value is written back, so the stored wish cannot run outside the bounds. The
    // limit applied further down changes only the local goal and leaves the wish intact for when
    // the limit goes away.
    a_Target.WantedDistance = fWanted;
    TSF32 fSpeedMax         = m_fCamTargetDistanceSpeedMax;
    TSF32 fAcceleration     = m_fCamTargetDistanceAcceleration;
    TSF32 fDeceleration     = m_fCamTargetDistanceDecceleration;
    if (a_Target.CameraChanged && m_bCamMoveAndRotationSync)
    {
        a_Target.SetDistance(fWanted);
        return TSTrue;
    }
    // A negative limit means that there is none.
    if (a_Target.DistanceLimit >= 0.0f && fWanted > a_Target.DistanceLimit)
    {
        fWanted = a_Target.DistanceLimit;
        // The correction speeds apply only while the camera is farther out than the limit and has
        // to come in. In that case the goal is clamped again, so the minimum distance wins over a
        // smaller limit: with minimum 100 and limit 60 the goal is 100.
        if (a_Target.DistanceLimit < a_Target.Distance)
        {
            fSpeedMax     = m_fCamTargetCorrectionSpeedMax;
            fAcceleration = m_fCamTargetCorrectionAcceleration;
            fDeceleration = m_fCamTargetCorrectionDecceleration;
            fWanted       = Clamp(fWanted);
        }
    }
    // A goal that changed by no more than the frame time moves at one unit per second or less and
    // counts as standing still, which permits braking.
    bool const             bSteady = std::fabs(fWanted - a_Target.LastWantedDistance) <= a_fFrameTime;
    gSCameraApproach const Step =
        g_CameraApproachStep(fWanted - a_Target.Distance, a_Target.DistanceSpeed, a_Target.DistanceAcceleration,
                             a_fFrameTime, fSpeedMax, fAcceleration, fDeceleration, bSteady, true);
    // The step carries no direction, so the sign comes from the side on which the goal lies.
    a_Target.Distance += fWanted >= a_Target.Distance ? Step.fStep : -Step.fStep;
    a_Target.LastWantedDistance   = fWanted;
    a_Target.DistanceSpeed        = Step.fSpeed;
    a_Target.DistanceAcceleration = Step.fAcceleration;
    return TSTrue;
}

// Replaces or mixes the normal limits with the warm-up ones according to the warm-up clock. Both
// arrays must use the same order of speed, acceleration and deceleration, as they are blended
// index by index.
void gCCameraTypeBase::BlendWarmUp(gSCameraState const & a_State, TSF32 a_fNormal[3], TSF32 const a_fWarmUp[3]) const
{
    TSF32 const fClock = a_State.Frame.WarmUpClock;
    // With a fade time of zero this return and the next one cover every clock value, so the
    // division below is not reached.
    if (fClock >= m_fWarmUpTime + m_fWarmUpOutFadeTime)
        return;
    if (fClock < m_fWarmUpTime)
    {
        std::copy(a_fWarmUp, a_fWarmUp + 3, a_fNormal);
        return;
    }
    // With a warm-up of 2 s, a fade of 1 s and the clock at 2.25 s, k is 0.25: three quarters
    // warm-up limits and one quarter normal limits.
    TSF32 const k = (fClock - m_fWarmUpTime) / m_fWarmUpOutFadeTime;
    for (int i = 0; i < 3; ++i)
        a_fNormal[i] = (1.0f - k) * a_fWarmUp[i] + k * a_fNormal[i];
}

void gCCameraTypeBase::GetMoveLimits(gSCameraState const & a_State, TSF32 & a_fSpeedMax, TSF32 & a_fAcceleration,
                                     TSF32 & a_fDeceleration) const
{
    TSF32       arrLimits[3] = {m_fCamMoveSpeedMax, m_fCamMoveAcceleration, m_fCamMoveDecceleration};
    TSF32 const arrWarmUp[3] = {m_fCamWarmUpMoveSpeedMax, m_fCamWarmUpMoveAcceleration, m_fCamWarmUpMoveDecceleration};
    BlendWarmUp(a_State, arrLimits, arrWarmUp);
    a_fSpeedMax     = arrLimits[0];
    a_fAcceleration = arrLimits[1];
    a_fDeceleration = arrLimits[2];
}

void gCCameraTypeBase::GetRotationLimits(gSCameraState const & a_State, TSF32 & a_fSpeedMax, TSF32 & a_fAcceleration,
                                         TSF32 & a_fDeceleration) const
{
    TSF32       arrLimits[3] = {m_fCamRotationSpeedMax, m_fCamRotationAcceleration, m_fCamRotationDecceleration};
    TSF32 const arrWarmUp[3] = {m_fCamWarmUpRotationSpeedMax, m_fCamWarmUpRotationAcceleration,
                                m_fCamWarmUpRotationDecceleration};
    BlendWarmUp(a_State, arrLimits, arrWarmUp);
    a_fSpeedMax     = arrLimits[0];
    a_fAcceleration = arrLimits[1];
    a_fDeceleration = arrLimits[2];
}

void gCCameraTypeBase::UpdateFieldOfView(bCVector const & a_vecPosition, bCVector const & a_vecLookAt,
                                         gSCameraState const & a_OldState, gSCameraState & a_NewState)
{
    UpdateFieldOfViewOver(a_vecPosition, a_vecLookAt, a_OldState, a_NewState,
                          eCTimer::GetInstance().GetFrameTimeInSeconds());
}

// Moves the field of view towards its goal at no more than CamFOVChangeSpeedMax degrees per
// second. Without elapsed time the new state keeps its values, since the rate could not be
// computed.
void gCCameraTypeBase::UpdateFieldOfViewOver(bCVector const & a_vecPosition, bCVector const & a_vecLookAt,
                                             gSCameraState const & a_OldState, gSCameraState & a_NewState,
                                             TSF32 a_fFrameTime)
{
    (void)a_vecPosition;
    if (!(a_fFrameTime > 0.0f))
        return;
    TSF32 fWanted = m_fCamFOV;
    if (m_fCamFOVVertigoDistance > 0.0f)
    {
        TSF32 const fDistance = (a_vecLookAt - a_OldState.Frame.Pose.GetTranslation()).GetMagnitude();
        // Keeps the target at a constant size on screen while the distance changes. With CamFOV 60
        // and a vertigo distance of 300, a distance of 600 gives 2 * atan(0.577 * 0.5), about 32
        // degrees. The distance is measured from the old pose, not from the new position.
        fWanted = 2.0f * std::atan(std::tan(m_fCamFOV * 0.5f * g_fDegToRad) * m_fCamFOVVertigoDistance / fDistance) /
                  g_fDegToRad;
    }
    TSF32 const fOld  = a_OldState.Frame.FieldOfView;
    TSF32       fRate = (fWanted - fOld) / a_fFrameTime;
    // A remaining change slower than one degree per second is completed at once, so the value
    // settles exactly on the goal instead of creeping towards it.
    if (std::fabs(fRate) < 1.0f)
    {
        a_NewState.Frame.FieldOfView      = fWanted;
        a_NewState.Frame.FieldOfViewSpeed = 0.0f;
        return;
    }
    fRate = std::min(std::max(fRate, -m_fCamFOVChangeSpeedMax), m_fCamFOVChangeSpeedMax);
    if (std::fabs(fRate * a_fFrameTime) > std::fabs(fWanted - fOld))
        fRate = (fWanted - fOld) / a_fFrameTime;
    a_NewState.Frame.FieldOfView      = fOld + fRate * a_fFrameTime;
    a_NewState.Frame.FieldOfViewSpeed = fRate;
}

// The overlay image effect through the image-filter admin (none without
// it: nothing starts, nothing to stop).
TSBool g_StartCameraOverlayEffect(bCString const & a_strName, TSF32 a_fBlendIn, TSF32 a_fBlendOut)
{
    eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance();
    return pAdmin && pAdmin->StartOverlayEffect(a_strName, 0.0f, a_fBlendIn, a_fBlendOut);
}

void g_StopCameraOverlayEffect()
{
    if (eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance())
        pAdmin->StopOverlayEffect(TSTrue);
}

// --- the type's frame ------------------------------------------------------------------------

namespace
{
    // Finds the movement property set of the current camera target. It returns null if there is no
    // admin, no target, or no set of the expected kind, so callers have to check.
    gCCharacterMovement_PS * TargetMovement()
    {
        gCCameraAdmin const * const pAdmin  = gCCameraAdmin::GetInstance();
        eCEntity const * const      pTarget = pAdmin ? pAdmin->GetTarget() : nullptr;
        if (!pTarget)
            return nullptr;
        eCEntityPropertySet * const pSet =
            const_cast<eCEntity *>(pTarget)->GetPropertySet(eEPropertySetType_CharacterMovement);
        return pSet && pSet->IsKindOf(&gCCharacterMovement_PS::GetThisType())
                   ? static_cast<gCCharacterMovement_PS *>(pSet)
                   : nullptr;
    }

    // Without a movement set the answer is false for each mode.
    bool TargetInMode(gECharMovementMode a_enuMode)
    {
        gCCharacterMovement_PS const * const pMovement = TargetMovement();
        return pMovement && pMovement->GetMovementMode() == a_enuMode;
    }

    // The target is neither jumping nor climbing a step it can take at once:
    // the jump smoothing applies.
    bool JumpSmoothingMode()
    {
        gCCharacterMovement_PS const * const pMovement = TargetMovement();
        if (!pMovement)
            return false;
        gECharMovementMode const enuMode = pMovement->GetMovementMode();
        if (enuMode == gECharMovementMode_Jump)
            return false;
        // JumpUp still counts as smoothable unless the last climb test returned 1.
        return !(enuMode == gECharMovementMode_JumpUp && pMovement->GetLastClimbTestReport().m_iResult == 1);
    }

    // True while a dialog or fix camera is active. ApplyTargetOffset then skips the collision test
    // and the gradual easing of the offset.
    bool DirectedCamera()
    {
        gCCameraAdmin const * const pAdmin = gCCameraAdmin::GetInstance();
        return pAdmin && (pAdmin->IsDialogCameraActive() || pAdmin->IsFixCameraActive());
    }

    TSF32 Clamp01(TSF32 a_fValue)
    {
        return std::min(std::max(a_fValue, 0.0f), 1.0f);
    }
} // namespace

// Fade time shared by the position and look-at smoothing. It doubles in JumpUp mode when the last
// climb test returned 3, so both smoothings stretch together.
TSF32 gCCameraTypeBase::GetJumpSmoothingFadeTime() const
{
    gCCharacterMovement_PS const * const pMovement = TargetMovement();
    if (pMovement && pMovement->GetMovementMode() == gECharMovementMode_JumpUp &&
        pMovement->GetLastClimbTestReport().m_iResult == 3)
        return m_fJumpSmoothingWarmUpOutFadeTime * 2.0f;
    return m_fJumpSmoothingWarmUpOutFadeTime;
}

// Runs one camera update. With a_bFullStep false the camera still moves and turns, but overlay
// effect, field of view and focal range stay as they are. The order matters: the offset must be
// part of the goal before smoothing, and the obstruction test needs the final points.
TSBool gCCameraTypeBase::UpdateCamera(gSCameraState & a_State, bool a_bFullStep)
{
    if (a_bFullStep)
        UpdateOverlayEffect(a_State);
    bCVector vecPosition;
    bCVector vecLookAt;
    a_State.Target.ComputeWantedCamera(vecPosition, vecLookAt, &a_State);
    ApplyTargetOffset(a_State, vecPosition, vecLookAt, false);
    // Keeps the previous pose before the new points are applied to the camera.
    a_State.Frame.LastPose = a_State.Frame.Pose;
    // After a reset or a hard cut the wanted points go straight to the camera. Field of view and
    // focal range are not stepped in that frame either, since SmoothCameraMotion handles both.
    bool const bJump       = a_State.Target.ResetPending || (a_State.Target.CameraChanged && m_bCamJumpOnStart);
    if (!bJump)
        SmoothCameraMotion(vecPosition, vecLookAt, a_State, a_bFullStep);
    a_State.Frame.ApplyToMainCamera(vecPosition, vecLookAt);
    a_State.Frame.TestNearObstruction(vecPosition, vecLookAt, bCRect(-50, 30, 50, -30), a_State, false);
    g_SetMainCameraNearClip(-1.0f, 0.0f);
    return TSTrue;
}

// Compares the dynamic type, so the answer is true for a plain gCCameraTypeBase and false for an
// object of a derived class, even one that overrides nothing.
TSBool gCCameraTypeBase::IsUpdateSettledByState() const
{
    return typeid(*this) == typeid(gCCameraTypeBase);
}

// The base type performs no test and leaves the state and both vectors untouched.
TSBool gCCameraTypeBase::TestCamera(gSCameraState &, bCVector *, bCVector *)
{
    return TSFalse;
}

TSBool gCCameraTypeBase::UpdateOverlayEffect(gSCameraState & a_State)
{
    // Acts only on a camera change or an explicit request, so a running effect is not restarted
    // each frame.
    if (!a_State.Target.CameraChanged && !a_State.Target.OverlayEffectChanged)
        return TSTrue;
    if (!m_strOverlayImageEffect.IsEmpty())
    {
        // The active name is recorded only if the start succeeded; otherwise the former name
        // stays.
        if (g_StartCameraOverlayEffect(m_strOverlayImageEffect, m_fImageEffectBlendInTime, m_fImageEffectBlendOutTime))
            a_State.Frame.ActiveOverlayEffect = m_strOverlayImageEffect;
    }
    else if (!a_State.Frame.ActiveOverlayEffect.IsEmpty())
        g_StopCameraOverlayEffect();
    a_State.Target.OverlayEffectChanged = false;
    return TSTrue;
}

// Adds the additional offset to the wanted position and sets the look-at point to the target
// centre plus the same offset. Because both ends shift equally, the view keeps the direction from
// the unshifted position to the centre. The incoming look-at value is overwritten without being
// read. The offset used is stored in Frame.TargetOffset, from which the next frame eases on.
TSBool gCCameraTypeBase::ApplyTargetOffset(gSCameraState & a_State, bCVector & a_vecPosition, bCVector & a_vecLookAt,
                                           bool a_bImmediate)
{
    gSCameraTargetData & Target    = a_State.Target;
    gSCameraFrameData &  Frame     = a_State.Frame;
    bCVector const       vecCentre = Target.TargetSpace.GetTranslation();
    bCVector             vecOffset(0.0f, 0.0f, 0.0f);
    if (TargetInMode(gECharMovementMode_JumpUp))
    {
        // During JumpUp the last offset is held as it is, without fading, collision test or
        // easing.
        vecOffset = Frame.TargetOffset;
    }
    else
    {
        bCVector const vecFlat(a_vecPosition.GetX() - vecCentre.GetX(), 0.0f, a_vecPosition.GetZ() - vecCentre.GetZ());
        // The smaller of the target distance and the horizontal distance counts, so a camera
        // pulled in close or standing steeply above the target gets the near-range offset.
        TSF32 const    d = std::min(Target.Distance, vecFlat.GetMagnitude());
        if (m_fCamAdditionalOffsetTargetViewDistance + m_fCamAdditionalOffsetTargetViewBlendRange > d)
        {
            TSF32 f = 1.0f;
            // With a view distance of 200 and a blend range of 100, d = 250 gives 0.5. Below 200
            // the formula exceeds 1 and is cut to 1. A blend range of zero switches the offset
            // hard at the view distance.
            if (m_fCamAdditionalOffsetTargetViewBlendRange > 0.0f)
                f = std::min(1.0f, 1.0f - (d - m_fCamAdditionalOffsetTargetViewDistance) /
                                              m_fCamAdditionalOffsetTargetViewBlendRange);
            vecOffset = m_vecCamAdditionalOffset * f;
            // The pitch has to be applied while the offset is still in target space; after the
            // turn into the world the X axis would no longer be the target's own.
            if (m_bCamAdditionalOffsetPitchCorrection)
            {
                bCMatrix matPitch;
                matPitch.SetToRotationAxisX(Target.Angles.GetPitch() * g_fDegToRad);
                vecOffset = vecOffset.GetTransformed(matPitch);
            }
            vecOffset = vecOffset.GetTransformed(Target.TargetSpace.GetRotation());
            if (!DirectedCamera() && m_bCamAdditionalOffsetCollisionTest)
            {
                TSF32 const            fLength = vecOffset.GetMagnitude();
                eCPhysicsScene * const pScene  = eCPhysicsScene::GetInstance();
                if (pScene && fLength > 0.0f)
                {
                    bCVector const vecDir   = vecOffset / fLength;
                    // The ray starts one offset length behind the position and runs along the
                    // offset. For an offset of 50 and a hit at distance 81, the new offset is 81 -
                    // 1 - 50 = 30, which stops one unit short of the surface.
                    bCVector const vecStart = a_vecPosition - vecOffset;
                    if (pScene->TraceRayNearestHit(vecStart, vecDir * (2.0f * (fLength + 2.0f)), nullptr, 257, nullptr,
                                                   static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0)) &&
                        pScene->GetQueryReport())
                        vecOffset = vecStart + vecDir * (pScene->GetQueryReport()->m_fDistance - 1.0f) - a_vecPosition;
                }
            }
        }
        if (!a_bImmediate)
        {
            // During the warm-up the new offset is mixed with last frame's stored one. At 0.5 s of
            // 2 s, p is 0.25, so a quarter of the new offset enters in this frame. A pending reset
            // skips the mixing.
            if (m_fCamAdditionalOffsetWarmUpTime > Frame.WarmUpClock && !Target.ResetPending)
            {
                TSF32 const p = Frame.WarmUpClock / m_fCamAdditionalOffsetWarmUpTime;
                vecOffset     = vecOffset * p + Frame.TargetOffset * (1.0f - p);
            }
            else if (!DirectedCamera() && (Frame.WarmUpClock > 0.0f || !Target.ResetPending))
            {
                TSF32 const    dt      = eCTimer::GetInstance().GetFrameTimeInSeconds();
                // Covers a share of 10 * dt of the gap per frame, which is 20 percent at 0.02 s.
                bCVector const vecNext = Frame.TargetOffset + (vecOffset - Frame.TargetOffset) * (10.0f * dt);
                // The eased value is taken only if it is not longer than the wanted offset. The
                // offset therefore grows gradually but shrinks at once, for example when the
                // collision test shortens it.
                if (!(vecOffset.GetMagnitude() < vecNext.GetMagnitude()))
                    vecOffset = vecNext;
            }
            Frame.TargetOffset = vecOffset;
        }
        else
        {
            Frame.TargetOffset = vecOffset;
        }
    }
    a_vecPosition += vecOffset;
    a_vecLookAt = vecCentre + vecOffset;
    return TSTrue;
}

TSBool gCCameraTypeBase::SmoothCameraMotion(bCVector & a_vecPosition, bCVector & a_vecLookAt, gSCameraState & a_State,
                                            bool a_bFullStep)
{
    // A full copy, because the lines below overwrite the wanted points while the steps still need
    // last frame's values to tell whether the goal has moved.
    gSCameraState const Old      = a_State;
    a_State.Frame.WantedPosition = a_vecPosition;
    a_State.Frame.WantedLookAt   = a_vecLookAt;
    TSF32 const dt               = eCTimer::GetInstance().GetFrameTimeInSeconds();
    // Position first: it changes a_vecPosition in place, and the rotation needs both the moved
    // position and the fraction travelled.
    TSF32 const fFraction        = MovePosition(a_vecPosition, a_vecLookAt, Old, a_State, dt);
    MoveRotation(a_vecPosition, a_vecLookAt, Old, a_State, fFraction, dt);
    if (a_bFullStep)
    {
        UpdateFieldOfViewOver(a_vecPosition, a_vecLookAt, Old, a_State, dt);
        UpdateFocalRange(a_vecPosition, a_vecLookAt, Old, a_State, dt);
    }
    return TSTrue;
}

// Moves the position from the old pose towards the wanted one and returns the fraction of the way
// covered. Zero means either that the goal was taken directly or that no time passed; MoveRotation
// then does not follow the movement but turns under its own limits.
TSF32 gCCameraTypeBase::MovePosition(bCVector & a_vecPosition, bCVector &, gSCameraState const & a_OldState,
                                     gSCameraState & a_NewState, TSF32 a_fFrameTime)
{
    TSF32 fSpeedMax = 0.0f, fAcceleration = 0.0f, fDeceleration = 0.0f;
    GetMoveLimits(a_OldState, fSpeedMax, fAcceleration, fDeceleration);

    // Vertical smoothing after a jump, faded out over the fade time and
    // switched off in front of a near obstruction.
    TSF32       j     = 1.0f;
    TSF32 const fFade = GetJumpSmoothingFadeTime();
    TSF32 const fJump = a_OldState.Frame.JumpClock;
    // With a fade time of zero this holds only inside the warm-up, so the division by the fade
    // time below is not reached.
    if (fFade + m_fJumpSmoothingWarmUpTime > fJump && JumpSmoothingMode())
    {
        if (fJump < m_fJumpSmoothingWarmUpTime)
            j = m_fJumpSmoothing;
        else
        {
            // With warm-up 0.5, fade 1, smoothing 0.2 and the clock at 0.75, s is 0.25 to the
            // power 1.5, or 0.125, and j becomes 0.125 + 0.875 * 0.2 = 0.3. Thirty percent of the
            // vertical motion passes.
            TSF32 const s = std::pow((fJump - m_fJumpSmoothingWarmUpTime) / fFade, 1.5f);
            j             = Clamp01(s + (1.0f - s) * m_fJumpSmoothing);
        }
        TSF32       v      = 0.0f;
        TSF32 const fLimit = a_OldState.Target.DistanceLimit;
        if (fLimit >= 0.0f && m_fJumpSmoothingTargetViewDistance + m_fJumpSmoothingTargetViewBlendRange > fLimit)
            v = Clamp01((m_fJumpSmoothingTargetViewDistance - fLimit) / m_fJumpSmoothingTargetViewBlendRange);
        // v lifts j back towards 1, which means undamped motion: v = 0.5 turns a j of 0.3 into
        // 0.65.
        j = Clamp01(v + (1.0f - v) * j);
    }

    bCVector const vecFrom  = a_OldState.Frame.Pose.GetTranslation();
    bCVector const vecDelta = a_vecPosition - vecFrom;
    TSF32 const    fD       = vecDelta.GetMagnitude();
    // In both cases a_vecPosition is left at the goal, so the camera lands there. The first
    // settles the last unit and avoids dividing by a zero distance, the second jumps over long
    // ways.
    if (fD < 1.0f || (m_fCamJumpOnDistance > 0.0f && fD > m_fCamJumpOnDistance))
    {
        a_NewState.Frame.MoveVelocity     = bCVector(0.0f, 0.0f, 0.0f);
        a_NewState.Frame.MoveAcceleration = bCVector(0.0f, 0.0f, 0.0f);
        return 0.0f;
    }
    bCVector const vecDir         = vecDelta / fD;
    TSF32          k              = 1.0f;
    bCVector       vecOldVelocity = a_OldState.Frame.MoveVelocity;
    // The old velocity points away from the goal. Only its magnitude would enter the step, so it
    // is dropped; otherwise the camera would set off in the new direction at the old speed.
    if (vecOldVelocity.GetSquareMagnitude() > 0.0f && vecOldVelocity.GetDotProduct(vecDir) < 0.0f)
    {
        vecOldVelocity = bCVector(0.0f, 0.0f, 0.0f);
        k              = m_fCamMoveDirectionChangeSmoothing;
    }
    bool const bSteady =
        (a_NewState.Frame.WantedPosition - a_OldState.Frame.WantedPosition).GetMagnitude() < a_fFrameTime;
    gSCameraApproach Step =
        g_CameraApproachStep(fD, vecOldVelocity.GetMagnitude(), a_OldState.Frame.MoveAcceleration.GetMagnitude(),
                             a_fFrameTime, fSpeedMax, fAcceleration, fDeceleration, bSteady, false);
    // No time has passed, so the camera stays where it was. Without this line the caller would get
    // the wanted position and the camera would jump.
    if (!(a_fFrameTime > 0.0f))
    {
        a_vecPosition = vecFrom;
        return 0.0f;
    }
    Step.fSpeed *= k;
    Step.fAcceleration *= k;
    // The step is derived again from the scaled speed, since the one computed above does not
    // contain k.
    Step.fStep = std::min(Step.fSpeed * a_fFrameTime, fD);

    // Only the vertical part is damped. The stored velocity is damped as well, so the next frame
    // continues from the motion that really took place, while the returned fraction ignores the
    // damping.
    bCVector const vecScale(1.0f, j, 1.0f);
    auto const     Scaled = [&vecScale](bCVector const & a_vecIn)
    {
        return bCVector(a_vecIn.GetX() * vecScale.GetX(), a_vecIn.GetY() * vecScale.GetY(),
                        a_vecIn.GetZ() * vecScale.GetZ());
    };
    a_NewState.Frame.MoveVelocity     = Scaled(vecDir * Step.fSpeed);
    a_NewState.Frame.MoveAcceleration = Scaled(vecDir * Step.fAcceleration);
    a_vecPosition                     = vecFrom + Scaled(vecDir * Step.fStep);
    return Step.fStep / fD;
}

// Limits how fast the view turns by moving the look-at point; the position is only read. Either
// the look-at follows the travelled fraction, or the angle to the old view axis is stepped like a
// distance.
void gCCameraTypeBase::MoveRotation(bCVector & a_vecPosition, bCVector & a_vecLookAt, gSCameraState const & a_OldState,
                                    gSCameraState & a_NewState, TSF32 a_fFraction, TSF32 a_fFrameTime)
{
    if (m_bCamMoveAndRotationSync && a_fFraction > 0.0f)
    {
        bCVector const & vecOldLookAt = a_OldState.Frame.LookAt;
        // A zero vector stands for no earlier look-at point; the wanted one is then used
        // unblended.
        if (vecOldLookAt.GetSquareMagnitude() != 0.0f)
            a_vecLookAt = a_NewState.Frame.WantedLookAt * a_fFraction + vecOldLookAt * (1.0f - a_fFraction);
        return;
    }
    TSF32 fSpeedMax = 0.0f, fAcceleration = 0.0f, fDeceleration = 0.0f;
    GetRotationLimits(a_OldState, fSpeedMax, fAcceleration, fDeceleration);

    TSF32 const fFade = GetJumpSmoothingFadeTime();
    if (fFade > a_OldState.Frame.JumpLookClock && JumpSmoothingMode())
    {
        TSF32 const      s      = a_OldState.Frame.JumpLookClock / fFade;
        // With a fade of 1, the clock at 0.5 and smoothing 0.2, g is 0.6 and h about 0.46, so the
        // look-at point covers a little under half of its way.
        TSF32 const      g      = Clamp01(s + (1.0f - s) * m_fJumpSmoothing);
        TSF32 const      h      = Clamp01(std::pow(g, 1.5f));
        bCVector const & vecOld = a_OldState.Frame.LookAt;
        // In JumpUp the whole point lags behind; in the other modes only its height does, so
        // sideways motion stays direct.
        if (TargetInMode(gECharMovementMode_JumpUp))
            a_vecLookAt = a_vecLookAt * h + vecOld * (1.0f - h);
        else
            a_vecLookAt.SetY(a_vecLookAt.GetY() * h + vecOld.GetY() * (1.0f - h));
    }

    bCVector const vecToLook = a_vecLookAt - a_vecPosition;
    TSF32 const    fLookDist = vecToLook.GetMagnitude();
    // Position and look-at coincide, so there is no direction to turn to.
    if (!(fLookDist > 0.0f))
        return;
    bCVector const vecE = vecToLook / fLookDist;
    bCVector       vecZ = a_OldState.Frame.Pose.GetZAxis();
    vecZ.Normalize();
    TSF32 const fAlpha = vecZ.GetAngleDeg(vecE);
    // Below a tenth of a degree the wanted direction is taken as it is and the turning stops. The
    // negated test also catches an angle that is not a number.
    if (!(fAlpha >= 0.1f))
    {
        a_NewState.Frame.RotationSpeed        = 0.0f;
        a_NewState.Frame.RotationAcceleration = 0.0f;
        return;
    }
    // a_vecPosition has already been moved at this point. Braking therefore waits until the camera
    // itself has reached last frame's goal and the look-at point is unchanged.
    bool const bSteady = (a_vecPosition - a_OldState.Frame.WantedPosition).GetMagnitude() <= a_fFrameTime &&
                         a_vecLookAt == a_OldState.Frame.WantedLookAt;
    gSCameraApproach const Step =
        g_CameraApproachStep(fAlpha, a_OldState.Frame.RotationSpeed, a_OldState.Frame.RotationAcceleration,
                             a_fFrameTime, fSpeedMax, fAcceleration, fDeceleration, bSteady, false);
    a_NewState.Frame.RotationSpeed        = Step.fSpeed;
    a_NewState.Frame.RotationAcceleration = Step.fAcceleration;
    // Turn the old view axis by the step within the plane it shares with
    // the wanted direction, towards that direction.
    bCVector    vecSide   = vecE - vecZ * vecZ.GetDotProduct(vecE);
    TSF32 const fSide     = vecSide.GetMagnitude();
    bCVector    vecTurned = vecE;
    // If the step covers the whole angle, or no side direction exists because the axes are
    // parallel or opposite, the wanted direction is used directly.
    if (fSide > 0.0f && Step.fStep < fAlpha)
    {
        vecSide /= fSide;
        TSF32 const fStep = Step.fStep * g_fDegToRad;
        // Both vectors are perpendicular and of unit length, so the sum is again a unit vector,
        // turned by exactly the step angle.
        vecTurned         = vecZ * std::cos(fStep) + vecSide * std::sin(fStep);
    }
    // The original distance is kept, so only the direction of the look-at point is limited.
    a_vecLookAt = a_vecPosition + vecTurned * fLookDist;
}

// Moves the three focal values towards their goal, each one separately and at no more than
// FocalRangeChangeSpeedMax units per second.
void gCCameraTypeBase::UpdateFocalRange(bCVector const & a_vecPosition, bCVector const & a_vecLookAt,
                                        gSCameraState const & a_OldState, gSCameraState & a_NewState,
                                        TSF32 a_fFrameTime)
{
    if (!(a_fFrameTime > 0.0f))
        return;
    bCVector vecWanted = m_vecFocalRange;
    if (m_bEnableAutoFocus)
    {
        // The look-at point is the default focus, with size zero; the admin can replace the point
        // and supplies the size.
        bCVector                    vecFocus = a_vecLookAt;
        TSF32                       fSize    = 0.0f;
        gCCameraAdmin const * const pAdmin   = gCCameraAdmin::GetInstance();
        if (pAdmin)
        {
            bCVector vecOverwrite;
            if (pAdmin->GetAutoFocusTargetOverwrite(vecOverwrite))
                vecFocus = vecOverwrite;
            fSize = pAdmin->GetAutoFocusTargetSize();
        }
        // The depth along the view from the position to the look-at point.
        bCVector vecView = a_vecLookAt - a_vecPosition;
        vecView.Normalize();
        TSF32 const z = (vecFocus - a_vecPosition).GetDotProduct(vecView);
        TSF32 const h = fSize * 0.5f;
        // Moves the offsets to the focus depth and widens them by half the target size. With
        // offsets -50, 50 and 0, depth 600 and size 100, the goal is 500, 700 and 650.
        vecWanted     = bCVector(m_vecAutoFocusRange.GetX() + z - h, m_vecAutoFocusRange.GetY() + z + h,
                                 m_vecAutoFocusRange.GetZ() + z + h);
    }
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSF32 const fOld  = a_OldState.Frame.CurrentFocalRange[i];
        TSF32 const fWant = vecWanted[i];
        TSF32       fRate = (fWant - fOld) / a_fFrameTime;
        // As with the field of view, a change slower than one unit per second is completed at
        // once.
        if (std::fabs(fRate) < 1.0f)
        {
            a_NewState.Frame.CurrentFocalRange[i] = fWant;
            a_NewState.Frame.FocalRangeSpeed[i]   = 0.0f;
            continue;
        }
        fRate = std::min(std::max(fRate, -m_fFocalRangeChangeSpeedMax), m_fFocalRangeChangeSpeedMax);
        if (std::fabs(fRate * a_fFrameTime) > std::fabs(fWant - fOld))
            fRate = (fWant - fOld) / a_fFrameTime;
        a_NewState.Frame.CurrentFocalRange[i] = fOld + fRate * a_fFrameTime;
        a_NewState.Frame.FocalRangeSpeed[i]   = fRate;
    }
}
