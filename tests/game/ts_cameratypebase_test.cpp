#include <gtest/gtest.h>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypebase.h"

namespace
{
    // One counted reference to a new camera type, released at the end of the
    // scope.
    struct SHeldType
    {
        SHeldType() : p(static_cast<gCCameraTypeBase *>(gCCameraTypeBase::CreateObject())) {}
        ~SHeldType() { p->ReleaseReference(); }
        SHeldType(SHeldType const &)                    = delete;
        SHeldType &        operator=(SHeldType const &) = delete;
        gCCameraTypeBase * operator->() const { return p; }
        gCCameraTypeBase * p;
    };
} // namespace

TEST(CameraTypeBase, PropertiesInStreamOrder)
{
    char const * const               arrNames[] = {"CamControl_AxisX",
                                                   "CamControl_AxisY",
                                                   "CamControl_AxisZ",
                                                   "CharacterControlMove",
                                                   "CharacterControlRotation",
                                                   "CharacterMoveInCameraSpace",
                                                   "CharacterRotationInCameraSpace",
                                                   "CamJumpOnStart",
                                                   "CamJumpOnDistance",
                                                   "CamFOV",
                                                   "CamFOVVertigoDistance",
                                                   "CamFOVChangeSpeedMax",
                                                   "CamMoveSpeedMax",
                                                   "CamMoveAcceleration",
                                                   "CamMoveDecceleration",
                                                   "CamRotationSpeedMax",
                                                   "CamRotationAcceleration",
                                                   "CamRotationDecceleration",
                                                   "CamMoveAndRotationSync",
                                                   "WarmUpTime",
                                                   "WarmUpOutFadeTime",
                                                   "CamWarmUpMoveSpeedMax",
                                                   "CamWarmUpMoveAcceleration",
                                                   "CamWarmUpMoveDecceleration",
                                                   "CamWarmUpRotationSpeedMax",
                                                   "CamWarmUpRotationAcceleration",
                                                   "CamWarmUpRotationDecceleration",
                                                   "CamTargetCorrectionSpeedMax",
                                                   "CamTargetCorrectionAcceleration",
                                                   "CamTargetCorrectionDecceleration",
                                                   "CamAdditionalOffsetWarmUpTime",
                                                   "CamAdditionalOffset",
                                                   "CamAdditionalOffsetTargetViewDistance",
                                                   "CamAdditionalOffsetTargetViewBlendRange",
                                                   "CamAdditionalOffsetPitchCorrection",
                                                   "CamAdditionalOffsetCollisionTest",
                                                   "AxisCorrectionAllowedForPlayerTarget",
                                                   "CamMoveDirectionChangeSmoothing",
                                                   "JumpSmoothing",
                                                   "JumpSmoothingWarmUpTime",
                                                   "JumpSmoothingWarmUpOutFadeTime",
                                                   "JumpSmoothingTargetViewDistance",
                                                   "JumpSmoothingTargetViewBlendRange",
                                                   "CamTargetMinDistance",
                                                   "CamTargetMaxDistance",
                                                   "CamTargetDistanceSpeedMax",
                                                   "CamTargetDistanceAcceleration",
                                                   "CamTargetDistanceDecceleration",
                                                   "FixTargetRotation",
                                                   "FixTargetRotationDistance",
                                                   "FixTargetRotationYaw",
                                                   "FixTargetRotationPitch",
                                                   "FixTargetRotationDistanceMin",
                                                   "FixTargetRotationYawMin",
                                                   "FixTargetRotationPitchMin",
                                                   "FixTargetRotationDistanceMax",
                                                   "FixTargetRotationYawMax",
                                                   "FixTargetRotationPitchMax",
                                                   "FreeCamSpeed",
                                                   "FreeCamSpeedModifier",
                                                   "FreeCamFOV",
                                                   "FreeCamTurnSpeedFactorLeftRight",
                                                   "FreeCamTurnSpeedFactorUpDown",
                                                   "FocalRange",
                                                   "EnableAutoFocus",
                                                   "AutoFocusRange",
                                                   "FocalRangeChangeSpeedMax",
                                                   "OverlayImageEffect",
                                                   "ImageEffectBlendInTime",
                                                   "ImageEffectBlendOutTime"};
    bCPropertyObjectTypeBase const & Type       = gCCameraTypeBase::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), 70);
    for (TSI32 i = 0; i < 70; ++i)
        EXPECT_STREQ(Type.GetPropertyType(i).GetPropertyName().GetText(), arrNames[i]) << i;
    EXPECT_EQ(gCCameraObject::GetThisType().GetPropertyTypeCount(), 0);
}

TEST(CameraTypeBase, NewTypeDefaults)
{
    SHeldType Type;
    EXPECT_EQ(Type->GetFreeCamSpeed(), 400.0f);
    EXPECT_EQ(Type->GetFreeCamSpeedModifier(), 6.0f);
    EXPECT_EQ(Type->GetFreeCamFOV(), 60.0f);
    EXPECT_EQ(Type->GetFreeCamTurnSpeedFactorLeftRight(), 1.0f);
    EXPECT_EQ(Type->GetFreeCamTurnSpeedFactorUpDown(), 1.0f);
    EXPECT_EQ(Type->GetFocalRange().GetX(), 1000.0f);
    EXPECT_EQ(Type->GetFocalRange().GetY(), 2000.0f);
    EXPECT_EQ(Type->GetFocalRange().GetZ(), 0.0f);
    EXPECT_TRUE(Type->GetEnableAutoFocus());
    EXPECT_EQ(Type->GetAutoFocusRange().GetX(), -50.0f);
    EXPECT_EQ(Type->GetAutoFocusRange().GetY(), 50.0f);
    EXPECT_EQ(Type->GetFocalRangeChangeSpeedMax(), 500000.0f);
    EXPECT_TRUE(Type->GetCamAdditionalOffsetCollisionTest());
    // The rest start at their type's initial value.
    EXPECT_FALSE(Type->GetCamControl_AxisX());
    EXPECT_FALSE(Type->GetCamMoveAndRotationSync());
    EXPECT_FALSE(Type->GetAxisCorrectionAllowedForPlayerTarget());
    EXPECT_EQ(Type->GetCamFOV(), 0.0f);
    EXPECT_EQ(Type->GetCamTargetMaxDistance(), 0.0f);
    EXPECT_EQ(Type->GetCamAdditionalOffset().GetY(), 0.0f);
    EXPECT_TRUE(Type->GetOverlayImageEffect().IsEmpty());

    EXPECT_EQ(Type->GetRawExt(), bCString(".xcat"));
    EXPECT_EQ(Type->GetRawPath(), bCString("#K4:/data/raw/library/cameratypes/"));

    Type->SetCamFOV(75.0f);
    EXPECT_EQ(Type->GetCamFOV(), 75.0f);
}

TEST(CameraTypeBase, FixedRotationBlendsTowardsItsBounds)
{
    SHeldType Type;
    Type->SetFixTargetRotationDistance(100.0f);
    Type->SetFixTargetRotationPitch(20.0f);
    Type->SetFixTargetRotationYaw(10.0f);
    Type->SetFixTargetRotationDistanceMin(50.0f);
    Type->SetFixTargetRotationPitchMin(0.0f);
    Type->SetFixTargetRotationYawMin(-30.0f);
    Type->SetFixTargetRotationDistanceMax(300.0f);
    Type->SetFixTargetRotationPitchMax(60.0f);
    Type->SetFixTargetRotationYawMax(90.0f);

    struct SCase
    {
        TSF32 fX;
        TSF32 fPitch;
        TSF32 fYaw;
    };
    SCase const Cases[] = {
        {-1.0f, 20.0f, 10.0f},  // negative: the base values
        {100.0f, 20.0f, 10.0f}, // at the reference
        {200.0f, 40.0f, 50.0f}, // half way to the max
        {300.0f, 60.0f, 90.0f}, // at the max
        {900.0f, 60.0f, 90.0f}, // beyond it
        {75.0f, 10.0f, -10.0f}, // half way to the min
        {50.0f, 0.0f, -30.0f},  // at the min
        {0.0f, 0.0f, -30.0f},   // below it
    };
    for (SCase const & Case : Cases)
    {
        TSF32 fPitch = -99.0f;
        TSF32 fYaw   = -99.0f;
        EXPECT_TRUE(Type->GetFixTargetRotation(Case.fX, fPitch, fYaw));
        EXPECT_NEAR(fPitch, Case.fPitch, 1e-4f) << Case.fX;
        EXPECT_NEAR(fYaw, Case.fYaw, 1e-4f) << Case.fX;
    }
}

TEST(CameraTypeBase, FixedRotationDrivesTheWantedCamera)
{
    SHeldType     Type;
    gSCameraState State;
    State.SetCameraType("cam_fixed", Type.p, false, false);
    Type->SetFixTargetRotationPitch(0.0f);
    Type->SetFixTargetRotationYaw(90.0f);
    State.Target.Angles.SetEulerAngles(0.0f, 45.0f, 0.0f);
    State.Target.FixRotationDistance = -1.0f;
    State.Target.Distance            = 100.0f;
    bCVector vecPosition;
    bCVector vecLookAt;

    // Without the switch the target's own angles hold.
    State.Target.ComputeWantedCamera(vecPosition, vecLookAt, &State);
    EXPECT_EQ(State.Target.Angles.GetYaw(), 0.0f);
    EXPECT_EQ(State.Target.Angles.GetPitch(), 45.0f);

    // With it the type's fixed rotation replaces and is kept in the angles.
    Type->SetFixTargetRotation(true);
    State.Target.ComputeWantedCamera(vecPosition, vecLookAt, &State);
    EXPECT_EQ(State.Target.Angles.GetYaw(), 90.0f);
    EXPECT_EQ(State.Target.Angles.GetPitch(), 0.0f);
    EXPECT_NEAR(vecPosition.GetX(), -100.0f, 1e-3f);
    EXPECT_NEAR(vecPosition.GetY(), 0.0f, 1e-3f);
    EXPECT_NEAR(vecPosition.GetZ(), 0.0f, 1e-3f);
}

TEST(CameraTypeBase, StateSwitchesAnswerTheTypeOrTheirDefaults)
{
    gSCameraState State;
    EXPECT_TRUE(State.GetCameraControlEnabledAxisX());
    EXPECT_TRUE(State.GetCameraControlEnabledAxisY());
    EXPECT_TRUE(State.GetCameraControlEnabledAxisZ());
    EXPECT_TRUE(State.IsCharacterControlMoveEnabled());
    EXPECT_TRUE(State.IsCharacterControlRotationEnabled());
    EXPECT_FALSE(State.IsCharacterMoveInCameraSpaceEnabled());
    EXPECT_TRUE(State.IsCharacterRotationInCameraSpaceEnabled());

    SHeldType Type;
    State.Type = Type.p;
    EXPECT_FALSE(State.GetCameraControlEnabledAxisX());
    EXPECT_FALSE(State.IsCharacterControlMoveEnabled());
    EXPECT_FALSE(State.IsCharacterRotationInCameraSpaceEnabled());
    Type->SetCharacterMoveInCameraSpace(true);
    Type->SetCamControl_AxisZ(true);
    EXPECT_TRUE(State.IsCharacterMoveInCameraSpaceEnabled());
    EXPECT_TRUE(State.GetCameraControlEnabledAxisZ());
    EXPECT_FALSE(State.GetCameraControlEnabledAxisY());
}
