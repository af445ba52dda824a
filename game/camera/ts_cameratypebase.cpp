#include "game/camera/ts_cameratypebase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_timer.h"
#include "game/camera/ts_camerastate.h"

#include <algorithm>
#include <cmath>

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCameraObject, eCDocObject) {}

gCCameraObject::gCCameraObject() = default;

gCCameraObject::~gCCameraObject() = default;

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
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamJumpOnStart, "CamJumpOnStart", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamJumpOnDistance, "CamJumpOnDistance", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamFOV, "CamFOV", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamFOVVertigoDistance, "CamFOVVertigoDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamFOVChangeSpeedMax, "CamFOVChangeSpeedMax", "", "",
                       bEPropertyType_Default, 0);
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
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bCamMoveAndRotationSync, "CamMoveAndRotationSync", "", "",
                       bEPropertyType_Default, 0);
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
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetCorrectionSpeedMax, "CamTargetCorrectionSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetCorrectionAcceleration, "CamTargetCorrectionAcceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamTargetCorrectionDecceleration, "CamTargetCorrectionDecceleration", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamAdditionalOffsetWarmUpTime, "CamAdditionalOffsetWarmUpTime", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_vecCamAdditionalOffset, "CamAdditionalOffset", "", "",
                       bEPropertyType_Default, 0);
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
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fCamMoveDirectionChangeSmoothing, "CamMoveDirectionChangeSmoothing", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothing, "JumpSmoothing", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingWarmUpTime, "JumpSmoothingWarmUpTime", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingWarmUpOutFadeTime, "JumpSmoothingWarmUpOutFadeTime", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingTargetViewDistance, "JumpSmoothingTargetViewDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_fJumpSmoothingTargetViewBlendRange, "JumpSmoothingTargetViewBlendRange", "",
                       "", bEPropertyType_Default, 0);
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
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bFixTargetRotation, "FixTargetRotation", "", "", bEPropertyType_Default, 0);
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
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_vecFocalRange, "FocalRange", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraTypeBase, m_bEnableAutoFocus, "EnableAutoFocus", "", "", bEPropertyType_Default, 0);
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

gCCameraTypeBase::gCCameraTypeBase()
{
    gCCameraTypeBase::PostInitializeProperties();
}

gCCameraTypeBase::~gCCameraTypeBase() = default;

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

bCString gCCameraTypeBase::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCCameraTypeBase::GetRawPath() const
{
    return GetClassRawPath();
}

TSBool gCCameraTypeBase::GetFixTargetRotation(TSF32 a_fX, TSF32 & a_fPitch, TSF32 & a_fYaw) const
{
    a_fPitch = m_fFixTargetRotationPitch;
    a_fYaw   = m_fFixTargetRotationYaw;
    if (a_fX < 0.0f)
        return TSTrue;
    if (a_fX > m_fFixTargetRotationDistance)
    {
        if (a_fX >= m_fFixTargetRotationDistanceMax)
        {
            a_fPitch = m_fFixTargetRotationPitchMax;
            a_fYaw   = m_fFixTargetRotationYawMax;
            return TSTrue;
        }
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
    TSF32 const k = 1.0f - (m_fFixTargetRotationDistanceMin - a_fX) /
                               (m_fFixTargetRotationDistanceMin - m_fFixTargetRotationDistance);
    a_fPitch += (m_fFixTargetRotationPitchMin - a_fPitch) * k;
    a_fYaw += (m_fFixTargetRotationYawMin - a_fYaw) * k;
    return TSTrue;
}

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
    TSF32 const fVNeed = fD / fDt;
    TSF32       fA     = (fVNeed - fV) / fDt;
    TSF32       fVNew  = fVNeed;
    bool const  bBrake = a_bSteady && (!a_bGuardedBrake || a_fDecelerationMax > 0.0f);
    if (bBrake && fV * (fV / a_fDecelerationMax) * 0.5f > fD)
    {
        fA    = -a_fDecelerationMax;
        fVNew = fV + fA * fDt;
        if (a_bGuardedBrake && fVNew < 0.0f)
            fVNew = 0.0f;
    }
    if (fA > a_fAccelerationMax)
    {
        fA    = a_fAccelerationMax;
        fVNew = fV + a_fAccelerationMax * fDt;
    }
    if (fVNew > a_fSpeedMax)
    {
        fVNew = a_fSpeedMax;
        fA    = (a_fSpeedMax - fV) / fDt;
    }
    TSF32 fStep = fVNew * fDt;
    if (std::fabs(fStep) > fD)
    {
        fVNew = fVNeed;
        fStep = fD;
        fA    = (fVNeed - fV) / fDt;
    }
    return {fStep, fVNew, fA};
}

TSBool gCCameraTypeBase::UpdateTargetDistance(gSCameraTargetData & a_Target)
{
    return UpdateTargetDistanceOver(a_Target, eCTimer::GetInstance().GetFrameTimeInSeconds());
}

TSBool gCCameraTypeBase::UpdateTargetDistanceOver(gSCameraTargetData & a_Target, TSF32 a_fFrameTime)
{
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
    a_Target.WantedDistance = fWanted;
    TSF32 fSpeedMax         = m_fCamTargetDistanceSpeedMax;
    TSF32 fAcceleration     = m_fCamTargetDistanceAcceleration;
    TSF32 fDeceleration     = m_fCamTargetDistanceDecceleration;
    if (a_Target.CameraChanged && m_bCamMoveAndRotationSync)
    {
        a_Target.SetDistance(fWanted);
        return TSTrue;
    }
    if (a_Target.DistanceLimit >= 0.0f && fWanted > a_Target.DistanceLimit)
    {
        fWanted = a_Target.DistanceLimit;
        if (a_Target.DistanceLimit < a_Target.Distance)
        {
            fSpeedMax     = m_fCamTargetCorrectionSpeedMax;
            fAcceleration = m_fCamTargetCorrectionAcceleration;
            fDeceleration = m_fCamTargetCorrectionDecceleration;
            fWanted       = Clamp(fWanted);
        }
    }
    bool const             bSteady = std::fabs(fWanted - a_Target.LastWantedDistance) <= a_fFrameTime;
    gSCameraApproach const Step =
        g_CameraApproachStep(fWanted - a_Target.Distance, a_Target.DistanceSpeed, a_Target.DistanceAcceleration,
                             a_fFrameTime, fSpeedMax, fAcceleration, fDeceleration, bSteady, true);
    a_Target.Distance += fWanted >= a_Target.Distance ? Step.fStep : -Step.fStep;
    a_Target.LastWantedDistance   = fWanted;
    a_Target.DistanceSpeed        = Step.fSpeed;
    a_Target.DistanceAcceleration = Step.fAcceleration;
    return TSTrue;
}

void gCCameraTypeBase::BlendWarmUp(gSCameraState const & a_State, TSF32 a_fNormal[3], TSF32 const a_fWarmUp[3]) const
{
    TSF32 const fClock = a_State.Frame.WarmUpClock;
    if (fClock >= m_fWarmUpTime + m_fWarmUpOutFadeTime)
        return;
    if (fClock < m_fWarmUpTime)
    {
        std::copy(a_fWarmUp, a_fWarmUp + 3, a_fNormal);
        return;
    }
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
        fWanted = 2.0f * std::atan(std::tan(m_fCamFOV * 0.5f * g_fDegToRad) * m_fCamFOVVertigoDistance / fDistance) /
                  g_fDegToRad;
    }
    TSF32 const fOld  = a_OldState.Frame.FieldOfView;
    TSF32       fRate = (fWanted - fOld) / a_fFrameTime;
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
