#include "game/camera/ts_cameratypebase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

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
