/*
 * Tests the camera type, the set of tunable properties that decides how a camera moves, through
 * the update steps that use it. The first tests fix the property order and the defaults; the later
 * ones feed a state, or an old and a new state, to one step at a time and compare the result with
 * values worked out by hand. Most steps get the elapsed time as an argument, so no timer has to be
 * set up, and several are also run with zero time, where they must hold their values. The
 * speed-limited steps follow the pattern checked on its own in the approach step: a wanted value
 * is approached under limits for speed and acceleration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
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
        // Copying is deleted because each holder releases one reference in its destructor; a copy
        // would release the same one a second time.
        SHeldType(SHeldType const &)                    = delete;
        SHeldType &        operator=(SHeldType const &) = delete;
        gCCameraTypeBase * operator->() const { return p; }
        gCCameraTypeBase * p;
    };
} // namespace

TEST(CameraTypeBase, PropertiesInStreamOrder)
{
    // The position in this list is part of the check: inserting or moving a property shifts the
    // ones behind it and fails from that index on. The names are compared as exact text, so their
    // spelling, "Decceleration" included, has to stay as registered.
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
    // An ASSERT rather than an EXPECT: with fewer than 70 properties the loop below would ask for
    // property types past the end.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 70);
    for (TSI32 i = 0; i < 70; ++i)
        EXPECT_STREQ(Type.GetPropertyType(i).GetPropertyName().GetText(), arrNames[i]) << i;
    // The camera object adds no properties of its own, so the 70 above are the complete tunable
    // set registered by the type.
    EXPECT_EQ(gCCameraObject::GetThisType().GetPropertyTypeCount(), 0);
}

TEST(CameraTypeBase, NewTypeDefaults)
{
    SHeldType Type;
    // 400 and 6 agree with the speeds a state without a type falls back to: 400 cm/s, and 400 × 6
    // = 2400 when moving fast. Changing one place alone would make the free camera behave
    // differently with and without a type.
    EXPECT_EQ(Type->GetFreeCamSpeed(), 400.0f);
    EXPECT_EQ(Type->GetFreeCamSpeedModifier(), 6.0f);
    EXPECT_EQ(Type->GetFreeCamFOV(), 60.0f);
    EXPECT_EQ(Type->GetFreeCamTurnSpeedFactorLeftRight(), 1.0f);
    EXPECT_EQ(Type->GetFreeCamTurnSpeedFactorUpDown(), 1.0f);
    EXPECT_EQ(Type->GetFocalRange().GetX(), 1000.0f);
    EXPECT_EQ(Type->GetFocalRange().GetY(), 2000.0f);
    EXPECT_EQ(Type->GetFocalRange().GetZ(), 0.0f);
    // Auto focus is on by default with a range of -50 to 50, meant relative to the depth of the
    // look-at point. The fixed focal range of 1000 to 2000 only counts once auto focus is switched
    // off.
    EXPECT_TRUE(Type->GetEnableAutoFocus());
    EXPECT_EQ(Type->GetAutoFocusRange().GetX(), -50.0f);
    EXPECT_EQ(Type->GetAutoFocusRange().GetY(), 50.0f);
    EXPECT_EQ(Type->GetFocalRangeChangeSpeedMax(), 500000.0f);
    EXPECT_TRUE(Type->GetCamAdditionalOffsetCollisionTest());
    // The rest start at their type's initial value.
    EXPECT_FALSE(Type->GetCamControl_AxisX());
    EXPECT_FALSE(Type->GetCamMoveAndRotationSync());
    EXPECT_FALSE(Type->GetAxisCorrectionAllowedForPlayerTarget());
    // A new type has a field of view and a maximum target distance of 0, so a test that relies on
    // either has to set it first.
    EXPECT_EQ(Type->GetCamFOV(), 0.0f);
    EXPECT_EQ(Type->GetCamTargetMaxDistance(), 0.0f);
    EXPECT_EQ(Type->GetCamAdditionalOffset().GetY(), 0.0f);
    EXPECT_TRUE(Type->GetOverlayImageEffect().IsEmpty());

    EXPECT_EQ(Type->GetRawExt(), bCString(".xcat"));
    EXPECT_EQ(Type->GetRawPath(), bCString("#K4:/data/raw/library/cameratypes/"));

    Type->SetCamFOV(75.0f);
    EXPECT_EQ(Type->GetCamFOV(), 75.0f);
}

// GetFixTargetRotation holds three sets of distance, pitch and yaw: a base, a minimum and a
// maximum. The distance passed in picks the side of the base and how far to blend, and both angles
// use the same fraction.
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
    // For 200 the fraction is (200 - 100) / (300 - 100) = 0.5, so pitch is 20 + 0.5 × 40 = 40 and
    // yaw 10 + 0.5 × 80 = 50. For 75 it is (100 - 75) / (100 - 50) = 0.5 towards the minimum:
    // pitch 10 and yaw 10 - 20 = -10. Outside the bounds the fraction stays at 1, and a negative
    // distance skips the blend.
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
        // -99 lies outside the expected results, so an output the call failed to write would show
        // up as a mismatch.
        TSF32 fPitch = -99.0f;
        TSF32 fYaw   = -99.0f;
        EXPECT_TRUE(Type->GetFixTargetRotation(Case.fX, fPitch, fYaw));
        EXPECT_NEAR(fPitch, Case.fPitch, 1e-4f) << Case.fX;
        EXPECT_NEAR(fYaw, Case.fYaw, 1e-4f) << Case.fX;
    }
}

// Passes the state along with the target, which is how ComputeWantedCamera reaches the type and
// its FixTargetRotation switch. The call is then no pure query: it overwrites the target's angles
// with the fixed ones, so they also apply in later frames.
TEST(CameraTypeBase, FixedRotationDrivesTheWantedCamera)
{
    SHeldType     Type;
    gSCameraState State;
    State.SetCameraType("cam_fixed", Type.p, false, false);
    Type->SetFixTargetRotationPitch(0.0f);
    Type->SetFixTargetRotationYaw(90.0f);
    State.Target.Angles.SetEulerAngles(0.0f, 45.0f, 0.0f);
    // A negative distance selects the base rotation, here pitch 0 and yaw 90, so the minimum and
    // maximum sets can stay at 0.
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
    // Yaw 90 looks along +X, so the camera stands 100 on the other side of the origin, at x =
    // -100, with no height because the pitch went from 45 to 0.
    EXPECT_NEAR(vecPosition.GetX(), -100.0f, 1e-3f);
    EXPECT_NEAR(vecPosition.GetY(), 0.0f, 1e-3f);
    EXPECT_NEAR(vecPosition.GetZ(), 0.0f, 1e-3f);
}

// The state forwards these questions to its type and answers with built-in defaults when it has
// none. The defaults let the player control camera and character freely; a new type has its
// switches off and therefore answers false throughout.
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
    // Assigned directly instead of through SetCameraType, since only the forwarding matters here
    // and no clock or push has to restart.
    State.Type = Type.p;
    EXPECT_FALSE(State.GetCameraControlEnabledAxisX());
    EXPECT_FALSE(State.IsCharacterControlMoveEnabled());
    EXPECT_FALSE(State.IsCharacterRotationInCameraSpaceEnabled());
    Type->SetCharacterMoveInCameraSpace(true);
    Type->SetCamControl_AxisZ(true);
    EXPECT_TRUE(State.IsCharacterMoveInCameraSpaceEnabled());
    EXPECT_TRUE(State.GetCameraControlEnabledAxisZ());
    // Only the Z axis was switched on, so a false Y answer shows that the axis queries read
    // separate properties.
    EXPECT_FALSE(State.GetCameraControlEnabledAxisY());
}

// One step of the motion rule: aim for the speed that would cover the remaining amount in this
// frame, limit it by acceleration and top speed, and brake when the stopping distance exceeds what
// is left. The step comes back as a magnitude, so the caller has to apply the direction.
TEST(CameraTypeBase, ApproachStepWithinItsLimits)
{
    struct SCase
    {
        char const * pName;
        TSF32        fRemaining, fSpeed, fDt, fSpeedMax, fAccMax, fDecMax;
        bool         bSteady, bGuarded;
        TSF32        fStep, fNewSpeed, fAcc;
    };
    // "free" needs 10 / 0.1 = 100 per second, an acceleration of 1000. "no brake" gives 4 / 0.1 =
    // 40 and (40 - 10) / 0.1 = 300. "guarded" would reach 10 - 10 × 2 = -10, so its speed is held
    // at 0 while the reported acceleration stays -10. "guarded off" slows from 10 to 0.5 / 0.1 =
    // 5, which is -50, simply by aiming at the rest.
    SCase const Cases[] = {
        // Unlimited: covers the whole distance in one frame.
        {"free", 10.0f, 0.0f, 0.1f, 1e9f, 1e9f, 0.0f, false, false, 10.0f, 100.0f, 1000.0f},
        // The acceleration limit: v = 0 + 50 * 0.1 = 5, step 0.5.
        {"accelerate", 10.0f, 0.0f, 0.1f, 1e9f, 50.0f, 0.0f, false, false, 0.5f, 5.0f, 50.0f},
        // The speed limit: v = 20, a = (20 - 10) / 0.1.
        {"speed cap", 10.0f, 10.0f, 0.1f, 20.0f, 1e9f, 0.0f, false, false, 2.0f, 20.0f, 100.0f},
        // Braking: v^2 / (2 * 10) = 5 > 4, v = 10 - 10 * 0.1 = 9.
        {"brake", 4.0f, 10.0f, 0.1f, 1e9f, 1e9f, 10.0f, true, false, 0.9f, 9.0f, -10.0f},
        // Not steady: no braking, the rest is covered exactly.
        {"no brake", 4.0f, 10.0f, 0.1f, 1e9f, 1e9f, 10.0f, false, false, 4.0f, 40.0f, 300.0f},
        // Guarded brake never goes below speed 0.
        {"guarded", 0.001f, 10.0f, 2.0f, 1e9f, 1e9f, 10.0f, true, true, 0.0f, 0.0f, -10.0f},
        // Guarded and no deceleration: no braking at all.
        {"guarded off", 0.5f, 10.0f, 0.1f, 1e9f, 1e9f, 0.0f, true, true, 0.5f, 5.0f, -50.0f},
        // The sign of the remaining amount does not matter.
        {"negative", -10.0f, 0.0f, 0.1f, 1e9f, 50.0f, 0.0f, false, false, 0.5f, 5.0f, 50.0f},
    };
    for (SCase const & Case : Cases)
    {
        // The 7 is the acceleration from the previous frame. The rows replace it with a newly
        // computed one; it only comes back when no time has passed, as the loop below checks.
        gSCameraApproach const Step = g_CameraApproachStep(Case.fRemaining, Case.fSpeed, 7.0f, Case.fDt, Case.fSpeedMax,
                                                           Case.fAccMax, Case.fDecMax, Case.bSteady, Case.bGuarded);
        EXPECT_NEAR(Step.fStep, Case.fStep, 1e-4f) << Case.pName;
        EXPECT_NEAR(Step.fSpeed, Case.fNewSpeed, 1e-3f) << Case.pName;
        EXPECT_NEAR(Step.fAcceleration, Case.fAcc, 1e-2f) << Case.pName;
    }
    // No elapsed time: nothing moves, speed and acceleration are kept.
    for (TSF32 fDt : {0.0f, -0.1f})
    {
        // Dividing the remaining amount by a time of 0 has no usable result, and a negative time
        // would run the motion backwards. Both are treated as no step, and the stored speed and
        // acceleration come back unchanged so that the motion can resume.
        gSCameraApproach const Step = g_CameraApproachStep(10.0f, 3.0f, 7.0f, fDt, 1e9f, 1e9f, 1.0f, true, false);
        EXPECT_EQ(Step.fStep, 0.0f);
        EXPECT_EQ(Step.fSpeed, 3.0f);
        EXPECT_EQ(Step.fAcceleration, 7.0f);
    }
}

// Walks one target through the cases of the distance update in sequence: approach, limit by an
// obstruction, immediate limit, camera switch and no elapsed time. The stages share the object, so
// a stage depends on the values the previous one left.
TEST(CameraTypeBase, TargetDistanceFollowsItsWantedValue)
{
    SHeldType Type;
    Type->SetCamTargetMinDistance(100.0f);
    Type->SetCamTargetMaxDistance(500.0f);
    Type->SetCamTargetDistanceSpeedMax(1000.0f);
    // Acceleration limits of 1e6 allow a speed change of 50000 in one 0.05 s frame. The speed
    // limits alone decide the results, and speed left over from an earlier stage does not matter.
    Type->SetCamTargetDistanceAcceleration(1e6f);
    Type->SetCamTargetDistanceDecceleration(0.0f);
    Type->SetCamTargetCorrectionSpeedMax(4000.0f);
    Type->SetCamTargetCorrectionAcceleration(1e6f);

    // The wanted distance is clamped to the range and approached at the
    // speed limit.
    gSCameraTargetData Target;
    // SetDistance also sets the limit to 300, so the limit has to go back to -1 afterwards;
    // otherwise it would count as an obstruction at 300.
    Target.SetDistance(300.0f);
    Target.DistanceLimit  = -1.0f;
    Target.WantedDistance = 900.0f;
    Type->UpdateTargetDistanceOver(Target, 0.05f);
    EXPECT_EQ(Target.WantedDistance, 500.0f);
    // The wanted 900 is cut to the maximum of 500 and written back. The distance then moves by
    // 1000 × 0.05 = 50, from 300 to 350.
    EXPECT_NEAR(Target.Distance, 350.0f, 1e-3f);
    EXPECT_NEAR(Target.DistanceSpeed, 1000.0f, 1e-3f);
    EXPECT_EQ(Target.LastWantedDistance, 500.0f);

    // Going down works the same way.
    Target.WantedDistance = 0.0f;
    Type->UpdateTargetDistanceOver(Target, 0.05f);
    // The wanted distance of 0 is raised to the minimum of 100 in the same way. For the distance
    // itself only the direction of the move is checked.
    EXPECT_EQ(Target.WantedDistance, 100.0f);
    EXPECT_LT(Target.Distance, 350.0f);

    // An obstruction closer than the distance pulls it in with the
    // correction limits, never below the minimum.
    Target.SetDistance(400.0f);
    Target.WantedDistance = 400.0f;
    Target.DistanceLimit  = 50.0f;
    Type->UpdateTargetDistanceOver(Target, 0.05f);
    // The limit of 50 is raised to the minimum of 100, which becomes the goal. The correction
    // speed of 4000 applies instead of the normal 1000, so the camera covers 4000 × 0.05 = 200 and
    // stands at 400 - 200 = 200. At normal speed it would still be at 350, behind the obstruction
    // for longer.
    EXPECT_NEAR(Target.Distance, 200.0f, 1e-3f);
    EXPECT_EQ(Target.LastWantedDistance, 100.0f);

    // The immediate limit jumps and stops the motion.
    Target.DistanceLimit          = 150.0f;
    Target.DistanceLimitImmediate = true;
    Target.DistanceSpeed          = 5.0f;
    Type->UpdateTargetDistanceOver(Target, 0.05f);
    // 150 lies within the range of 100 to 500, so it is taken unchanged. The speed goes to 0,
    // since a speed kept after a jump would carry on as motion in the next frame.
    EXPECT_EQ(Target.Distance, 150.0f);
    EXPECT_EQ(Target.DistanceSpeed, 0.0f);
    Target.DistanceLimitImmediate = false;

    // A camera switch with the sync switch takes the distance at once.
    Type->SetCamMoveAndRotationSync(true);
    Target.CameraChanged  = true;
    Target.DistanceLimit  = -1.0f;
    Target.WantedDistance = 450.0f;
    Type->UpdateTargetDistanceOver(Target, 0.05f);
    // No speed limit applies on the switch. The limit reads 450 afterwards as well, the same mark
    // SetDistance leaves, so the next stage has to set its own values.
    EXPECT_EQ(Target.Distance, 450.0f);
    EXPECT_EQ(Target.DistanceLimit, 450.0f);

    // No elapsed time: the distance and its speed stay.
    Target.CameraChanged = false;
    // CameraChanged was cleared first because the sync switch is still on; otherwise the update
    // would jump straight to 400 and the hold without elapsed time could not be seen.
    Target.SetDistance(200.0f);
    Target.DistanceSpeed  = 12.0f;
    Target.WantedDistance = 400.0f;
    Type->UpdateTargetDistanceOver(Target, 0.0f);
    EXPECT_EQ(Target.Distance, 200.0f);
    EXPECT_EQ(Target.DistanceSpeed, 12.0f);
}

// The limits have three phases on the warm-up clock: warm-up values up to WarmUpTime, a linear
// blend during WarmUpOutFadeTime, then the normal values. Movement and rotation share the clock
// and the phases but have their own numbers.
TEST(CameraTypeBase, WarmUpLimitsFadeIntoTheNormalOnes)
{
    SHeldType Type;
    Type->SetWarmUpTime(1.0f);
    Type->SetWarmUpOutFadeTime(2.0f);
    Type->SetCamMoveSpeedMax(100.0f);
    Type->SetCamMoveAcceleration(200.0f);
    Type->SetCamMoveDecceleration(300.0f);
    Type->SetCamWarmUpMoveSpeedMax(10.0f);
    Type->SetCamWarmUpMoveAcceleration(20.0f);
    Type->SetCamWarmUpMoveDecceleration(30.0f);
    Type->SetCamRotationSpeedMax(90.0f);
    Type->SetCamWarmUpRotationSpeedMax(10.0f);

    struct SCase
    {
        TSF32 fClock, fSpeed, fAcc, fDec, fTurn;
    };
    // At clock 2 the blend is (2 - 1) / 2 = 0.5, so the speed is 10 + 0.5 × (100 - 10) = 55 and
    // the turn limit 10 + 0.5 × (90 - 10) = 50. The fade is complete at 1 + 2 = 3 and must not run
    // on past the normal values, which the row at 50 checks.
    SCase const Cases[] = {
        {0.0f, 10.0f, 20.0f, 30.0f, 10.0f},     // warming up
        {2.0f, 55.0f, 110.0f, 165.0f, 50.0f},   // half way through the fade
        {3.0f, 100.0f, 200.0f, 300.0f, 90.0f},  // warmed up
        {50.0f, 100.0f, 200.0f, 300.0f, 90.0f}, // long after
    };
    gSCameraState State;
    for (SCase const & Case : Cases)
    {
        State.Frame.WarmUpClock = Case.fClock;
        TSF32 fSpeed = 0.0f, fAcc = 0.0f, fDec = 0.0f;
        Type->GetMoveLimits(State, fSpeed, fAcc, fDec);
        EXPECT_NEAR(fSpeed, Case.fSpeed, 1e-4f) << Case.fClock;
        EXPECT_NEAR(fAcc, Case.fAcc, 1e-4f) << Case.fClock;
        EXPECT_NEAR(fDec, Case.fDec, 1e-4f) << Case.fClock;
        Type->GetRotationLimits(State, fSpeed, fAcc, fDec);
        EXPECT_NEAR(fSpeed, Case.fTurn, 1e-4f) << Case.fClock;
    }
}

// The step reads the current angle from the old state and writes the new angle and its speed to
// the new state. The old state is never advanced here, so each case sets its own starting angle.
TEST(CameraTypeBase, FieldOfViewFollowsWithinItsChangeSpeed)
{
    SHeldType Type;
    // The vertigo distance is still 0 at this point, which leaves CamFOV as the wanted angle
    // whatever the distance to the look-at point.
    Type->SetCamFOV(60.0f);
    Type->SetCamFOVChangeSpeedMax(100.0f);
    gSCameraState  Old;
    gSCameraState  New;
    bCVector const vecPosition(0.0f, 0.0f, -300.0f);
    bCVector const vecLookAt(0.0f, 0.0f, 0.0f);
    Old.Frame.Pose.SetToTranslation(vecPosition);

    // Limited to 100 degrees per second: 90 -> 85 in 0.05 s.
    Old.Frame.FieldOfView = 90.0f;
    Type->UpdateFieldOfViewOver(vecPosition, vecLookAt, Old, New, 0.05f);
    // Closing 30 degrees in 0.05 s would need 600 per second; the limit of 100 allows 5 degrees.
    // The speed is signed, so a narrowing view gives -100.
    EXPECT_NEAR(New.Frame.FieldOfView, 85.0f, 1e-4f);
    EXPECT_NEAR(New.Frame.FieldOfViewSpeed, -100.0f, 1e-3f);

    // Close enough to finish within the limit: lands exactly.
    Old.Frame.FieldOfView = 62.0f;
    Type->UpdateFieldOfViewOver(vecPosition, vecLookAt, Old, New, 0.05f);
    // The gap of 2 degrees needs 2 / 0.05 = 40 per second, which is below the limit, so the step
    // ends on the wanted angle without overshooting.
    EXPECT_NEAR(New.Frame.FieldOfView, 60.0f, 1e-4f);
    EXPECT_NEAR(New.Frame.FieldOfViewSpeed, -40.0f, 1e-3f);

    // Below one degree per second: snaps, no speed.
    Old.Frame.FieldOfView = 60.01f;
    Type->UpdateFieldOfViewOver(vecPosition, vecLookAt, Old, New, 0.05f);
    // 0.01 degrees in 0.05 s is 0.2 per second, under the threshold of one. Snapping ends the
    // approach exactly on the target with speed 0, instead of trailing a tiny remainder.
    EXPECT_EQ(New.Frame.FieldOfView, 60.0f);
    EXPECT_EQ(New.Frame.FieldOfViewSpeed, 0.0f);

    // A vertigo distance equal to the distance to the look-at point wants
    // CamFOV itself; twice as far away wants a narrower view.
    Type->SetCamFOVChangeSpeedMax(1e9f);
    Type->SetCamFOVVertigoDistance(300.0f);
    Old.Frame.FieldOfView = 40.0f;
    Type->UpdateFieldOfViewOver(vecPosition, vecLookAt, Old, New, 0.05f);
    EXPECT_NEAR(New.Frame.FieldOfView, 60.0f, 1e-3f);
    // Only the old state's pose moves away, while vecPosition stays where it was: the vertigo
    // distance is compared with the distance from the old pose to the look-at point.
    Old.Frame.Pose.SetToTranslation(bCVector(0.0f, 0.0f, -600.0f));
    Type->UpdateFieldOfViewOver(vecPosition, vecLookAt, Old, New, 0.05f);
    // The half angle's tangent shrinks with the distance: tan 30° × 300 / 600 ≈ 0.289, a half
    // angle of about 16.1 and a view of about 32.2 degrees. A subject at the look-at point thus
    // keeps its size on screen.
    EXPECT_NEAR(New.Frame.FieldOfView, 2.0f * std::atan(std::tan(30.0f * g_fDegToRad) * 0.5f) / g_fDegToRad, 1e-3f);

    // No elapsed time: field of view and its speed stay.
    New.Frame.FieldOfView      = 33.0f;
    // These values are planted in the new state, because with no elapsed time the step must leave
    // its outputs alone rather than copy the old state's 40 into them.
    New.Frame.FieldOfViewSpeed = 4.0f;
    Type->UpdateFieldOfViewOver(vecPosition, vecLookAt, Old, New, 0.0f);
    EXPECT_EQ(New.Frame.FieldOfView, 33.0f);
    EXPECT_EQ(New.Frame.FieldOfViewSpeed, 4.0f);
}

// MovePosition takes the wanted position in vecPosition and replaces it with the one reached. It
// returns the fraction of the way covered, and 0 when it jumped or stood still, so the caller
// cannot tell those two apart by the fraction alone.
TEST(CameraTypeBase, PositionStepJumpsWhenCloseOrFarAndHoldsWithoutTime)
{
    SHeldType Type;
    Type->SetCamMoveSpeedMax(100.0f);
    Type->SetCamMoveAcceleration(1000.0f);
    Type->SetCamMoveDecceleration(1000.0f);
    Type->SetCamJumpOnDistance(500.0f);
    struct SCase
    {
        TSF32 fWantedZ;
        TSF32 fFrameTime;
        TSF32 fReachedZ;
        TSF32 fFraction;
        bool  bMotionCleared;
    } const arrCases[] = {
        {0.5f, 0.1f, 0.5f, 0.0f, true},     // under 1 cm: taken as it is
        {800.0f, 0.1f, 800.0f, 0.0f, true}, // beyond the jump distance: taken as it is
        {50.0f, 0.1f, 10.0f, 0.2f, false},  // speed limit 100 cm/s for 0.1 s
        {50.0f, 0.0f, 0.0f, 0.0f, false},   // no time: the camera stays
    };
    for (SCase const & Case : arrCases)
    {
        gSCameraState Old;
        // Already at the speed limit, so acceleration does not shorten the step. Braking would
        // need 100² / (2 × 1000) = 5 cm, far less than the 50 left, which gives a full 100 × 0.1 =
        // 10 cm and the fraction 10 / 50 = 0.2.
        Old.Frame.MoveVelocity = bCVector(0.0f, 0.0f, 100.0f);
        gSCameraState New      = Old;
        bCVector      vecPosition(0.0f, 0.0f, Case.fWantedZ);
        bCVector      vecLookAt(0.0f, 0.0f, 1000.0f);
        TSF32 const   fFraction = Type->MovePosition(vecPosition, vecLookAt, Old, New, Case.fFrameTime);
        EXPECT_NEAR(vecPosition.GetZ(), Case.fReachedZ, 1e-3f) << Case.fWantedZ << " " << Case.fFrameTime;
        EXPECT_NEAR(fFraction, Case.fFraction, 1e-4f) << Case.fWantedZ;
        // Compares two truth values, so both directions are tested: a jump must clear the
        // velocity, while a limited step and a frame without time must not.
        EXPECT_EQ(New.Frame.MoveVelocity.GetSquareMagnitude() == 0.0f, Case.bMotionCleared) << Case.fWantedZ;
    }
}

TEST(CameraTypeBase, FocalRangeSnapsBelowOneUnitPerSecond)
{
    SHeldType Type;
    Type->SetEnableAutoFocus(false);
    Type->SetFocalRange(bCVector(1000.0f, 2000.0f, 0.0f));
    Type->SetFocalRangeChangeSpeedMax(100.0f);
    gSCameraState Old;
    // The two ends of the range are handled separately. The near end is 0.05 away from its goal
    // and the far end 1000, so one call shows both the snap and the limited move.
    Old.Frame.CurrentFocalRange = bCVector(999.95f, 1000.0f, 0.0f);
    gSCameraState  New          = Old;
    bCVector const vecPosition(0.0f, 0.0f, 0.0f);
    bCVector const vecLookAt(0.0f, 0.0f, 100.0f);
    Type->UpdateFocalRange(vecPosition, vecLookAt, Old, New, 0.1f);
    // 0.05 in 0.1 s is 0.5 per second: it snaps; the far end moves at the
    // change limit.
    EXPECT_EQ(New.Frame.CurrentFocalRange.GetX(), 1000.0f);
    EXPECT_EQ(New.Frame.FocalRangeSpeed.GetX(), 0.0f);
    // The limit of 100 per second allows 10 in 0.1 s, so the far end goes from 1000 to 1010 on its
    // way to 2000.
    EXPECT_NEAR(New.Frame.CurrentFocalRange.GetY(), 1010.0f, 1e-3f);
    EXPECT_EQ(New.Frame.FocalRangeSpeed.GetY(), 100.0f);

    // Auto focus: the range lies around the look-at point's depth.
    Type->SetEnableAutoFocus(true);
    // Raised so that the whole change fits into one step: the near end has to drop by about 950 in
    // 0.1 s, roughly 9500 per second. The goals are the depth of 100 plus the default range of -50
    // to 50, which gives 50 and 150.
    Type->SetFocalRangeChangeSpeedMax(1.0e6f);
    Type->UpdateFocalRange(vecPosition, vecLookAt, Old, New, 0.1f);
    EXPECT_NEAR(New.Frame.CurrentFocalRange.GetX(), 50.0f, 1e-3f);
    EXPECT_NEAR(New.Frame.CurrentFocalRange.GetY(), 150.0f, 1e-3f);
}

TEST(CameraTypeBase, JumpOnStartPlacesTheCameraAtOnce)
{
    SHeldType Type;
    Type->SetCamJumpOnStart(true);
    // A speed of 1 cm/s makes jumping and smoothing impossible to confuse: the wanted camera is
    // more than 200 cm away, so only a jump can reach it within one update.
    Type->SetCamMoveSpeedMax(1.0f);
    gSCameraState State;
    State.SetCameraType(bCString("cam_jump"), Type.p, true, true);
    State.Target.TargetSpace.SetToTranslation(bCVector(100.0f, 170.0f, 500.0f));
    State.Target.Distance = 300.0f;
    State.Target.Angles.Clear();
    for (bool bChanged : {true, false})
    {
        State.Target.CameraChanged = bChanged;
        // Both passes start from the origin. Without this the second pass would begin where the
        // first one landed, and its small movement could not be measured from zero.
        State.Frame.Pose.SetIdentity();
        Type->UpdateCamera(State, true);
        if (bChanged)
        {
            // Exactly the wanted camera: 300 behind the target, looking at it.
            EXPECT_EQ(State.Frame.LookAt.GetZ(), 500.0f);
            // The target is at z = 500 and the camera 300 behind it, looking along +Z, so it
            // belongs at 500 - 300 = 200. The jump needs CameraChanged as well as CamJumpOnStart;
            // with the property alone, the other pass stays smoothed.
            EXPECT_NEAR(State.Frame.Pose.GetTranslation().GetZ(), 200.0f, 1e-3f);
        }
        else
            // Smoothed: 1 cm/s at most.
            EXPECT_LT(State.Frame.Pose.GetTranslation().GetMagnitude(), 1.0f);
    }
}

// UpdateOverlayEffect reacts to the OverlayEffectChanged request and clears it whether or not an
// effect could be started. A request that stayed set after a failed lookup would be repeated on
// the following updates.
TEST(CameraOverlayEffect, TheTypeAppliesItsOverlayOnlyAfterAChange)
{
    SHeldType     Type;
    gSCameraState State;
    State.SetCameraType(bCString("cam_dream"), Type.p, true, true);
    Type->SetOverlayImageEffect(bCString("fx_dream"));
    // Set by hand here, as the request is what makes the step look at the type's overlay name at
    // all.
    State.Target.OverlayEffectChanged = true;
    // Without the effect's document nothing starts; the request is done.
    Type->UpdateOverlayEffect(State);
    EXPECT_FALSE(State.Target.OverlayEffectChanged);
    EXPECT_TRUE(State.Frame.ActiveOverlayEffect.IsEmpty());
}
