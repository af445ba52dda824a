#ifndef TS_CAMERATYPEBASE_H_INCLUDED
#define TS_CAMERATYPEBASE_H_INCLUDED

// gCCameraObject: the document base of the camera library's entries (camera
// types and camera effects); it adds nothing to the document.
//
// gCCameraTypeBase: one camera type ("cam_normal" for the player,
// "cam_cinema" for fixed shots, the dialogue shots, ...): the motion rules
// a camera follows while the type is current. Distances are in centimetres,
// angles in degrees, times in seconds, speeds per second, accelerations per
// second squared.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game_export.h"

class bCVector;
class gSCameraState;
struct gSCameraTargetData;

// One step of the smoothing shared by the distance, position and turn:
// cover the remaining amount within the speed, acceleration and braking
// limits. The answer is how far to move this frame and the new speed and
// acceleration. With the guarded brake (the distance) braking runs only
// with a deceleration above 0 and never brakes below speed 0. A frame time
// of 0 or less moves nothing and keeps the speed and acceleration given.
struct gSCameraApproach
{
    TSF32 fStep;
    TSF32 fSpeed;
    TSF32 fAcceleration;
};
GAME_EXPORT gSCameraApproach g_CameraApproachStep(TSF32 a_fRemaining, TSF32 a_fSpeed, TSF32 a_fAcceleration,
                                                  TSF32 a_fFrameTime, TSF32 a_fSpeedMax, TSF32 a_fAccelerationMax,
                                                  TSF32 a_fDecelerationMax, bool a_bSteady, bool a_bGuardedBrake);

// The overlay image effect of a camera type: started by name with its
// blend-in and blend-out times (false when it cannot start), and faded out.
GAME_EXPORT TSBool g_StartCameraOverlayEffect(bCString const & a_strName, TSF32 a_fBlendIn, TSF32 a_fBlendOut);
GAME_EXPORT void   g_StopCameraOverlayEffect();

class GAME_EXPORT gCCameraObject : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraObject, eCDocObject)

public:
    gCCameraObject();
    ~gCCameraObject() override;
};

#define TS_CAMERATYPE_PROPERTY(TYPE, NAME, MEMBER)                                                                     \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        SetNotified(#NAME, MEMBER, a_Value);                                                                           \
    }

class GAME_EXPORT gCCameraTypeBase : public gCCameraObject
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraTypeBase, gCCameraObject)

public:
    gCCameraTypeBase();
    ~gCCameraTypeBase() override;

public:
    // The free-fly speeds, field of view and turn factors, the focal range
    // and auto focus, and the additional offset's collision test.
    bEResult PostInitializeProperties() override;
    bCString GetRawExt() const override;  // ".xcat"
    bCString GetRawPath() const override; // "#K4:/data/raw/library/cameratypes/"

public:
    // The type's frame: the overlay effect on a full step, the wanted
    // camera with the additional offset, the smoothed motion (or a jump on
    // a reset or a switch of a type that jumps on start), the main camera
    // pointed and probed for near obstructions, the near clip restored.
    virtual TSBool UpdateCamera(gSCameraState & a_State, bool a_bFullStep);
    // Whether an update after the first of a frame reads nothing but the
    // state record, the type's settings, the main camera, the camera
    // admin's target values and the world's queries, and writes nothing but
    // those of them the admin compares: an update that leaves them as it
    // found them would then leave them so again. True for this type's own
    // update only; a derived type (whose overrides may keep state of their
    // own, as the constraints' caches of a solving type do) answers false.
    TSBool IsUpdateSettledByState() const;
    // Evaluates a camera without showing it; this type cannot (false).
    virtual TSBool TestCamera(gSCameraState & a_State, bCVector * a_pPosition, bCVector * a_pLookAt);
    // After a switch or a change request: starts the type's overlay image
    // effect, or fades out the one the camera started.
    virtual TSBool UpdateOverlayEffect(gSCameraState & a_State);
    // The additional offset (faded by distance, turned with the target
    // space, kept in front of obstacles and grown in after a switch) moves
    // the position and the look-at point.
    virtual TSBool ApplyTargetOffset(gSCameraState & a_State, bCVector & a_vecPosition, bCVector & a_vecLookAt,
                                     bool a_bImmediate);
    // The position, turn, field of view (full step) and focal range (full
    // step) follow the wanted camera within the type's limits.
    virtual TSBool SmoothCameraMotion(bCVector & a_vecPosition, bCVector & a_vecLookAt, gSCameraState & a_State,
                                      bool a_bFullStep);

public:
    // Moves the position towards the wanted one (a_vecPosition in: wanted,
    // out: reached); the answer is the fraction of the way covered.
    TSF32 MovePosition(bCVector & a_vecPosition, bCVector & a_vecLookAt, gSCameraState const & a_OldState,
                       gSCameraState & a_NewState, TSF32 a_fFrameTime);
    // Turns the view towards the look-at point (in: wanted, out: reached).
    void MoveRotation(bCVector & a_vecPosition, bCVector & a_vecLookAt, gSCameraState const & a_OldState,
                      gSCameraState & a_NewState, TSF32 a_fFraction, TSF32 a_fFrameTime);
    // The focal range follows the type's range, or with auto focus the
    // depth of the look-at point (or the admin's auto-focus point).
    void UpdateFocalRange(bCVector const & a_vecPosition, bCVector const & a_vecLookAt,
                          gSCameraState const & a_OldState, gSCameraState & a_NewState, TSF32 a_fFrameTime);
    // JumpSmoothingWarmUpOutFadeTime, doubled while the camera target
    // climbs up a wall.
    TSF32 GetJumpSmoothingFadeTime() const;

public:
    // Smooths the target's distance towards its wanted distance, clamped to
    // this type's range and held below an obstruction's limit, over the
    // frame time (the timer's, or the one given).
    virtual TSBool UpdateTargetDistance(gSCameraTargetData & a_Target);
    TSBool         UpdateTargetDistanceOver(gSCameraTargetData & a_Target, TSF32 a_fFrameTime);
    // The field of view follows CamFOV (or, with a vertigo distance, the
    // angle that keeps the look-at point's framing) at most at the change
    // speed limit; a rate below one degree per second snaps. Over the
    // timer's frame time or the one given; no elapsed time changes nothing.
    void UpdateFieldOfView(bCVector const & a_vecPosition, bCVector const & a_vecLookAt,
                           gSCameraState const & a_OldState, gSCameraState & a_NewState);
    void UpdateFieldOfViewOver(bCVector const & a_vecPosition, bCVector const & a_vecLookAt,
                               gSCameraState const & a_OldState, gSCameraState & a_NewState, TSF32 a_fFrameTime);
    // The position and turn limits at the state's warm-up clock: the
    // warm-up limits during the warm-up time, the normal ones after its
    // fade, and a blend in between.
    void GetMoveLimits(gSCameraState const & a_State, TSF32 & a_fSpeedMax, TSF32 & a_fAcceleration,
                       TSF32 & a_fDeceleration) const;
    void GetRotationLimits(gSCameraState const & a_State, TSF32 & a_fSpeedMax, TSF32 & a_fAcceleration,
                           TSF32 & a_fDeceleration) const;

public:
    static bCString GetClassRawExt();
    static bCString GetClassRawPath();
    // The raw document of the file as a camera type: a document of another
    // class is released and the answer is null.
    static gCCameraTypeBase * LoadRaw(bCString const & a_strPath);

public:
    // Pitch and yaw of the fixed rotation at the parameter: the base values
    // for a negative parameter, blended towards the Max values above the
    // reference distance and towards the Min values at or below it, and
    // the Max or Min values themselves at and beyond their bounds.
    TSBool GetFixTargetRotation(TSF32 a_fX, TSF32 & a_fPitch, TSF32 & a_fYaw) const;

public:
    TS_CAMERATYPE_PROPERTY(bool, CamControl_AxisX, m_bCamControlAxisX)
    TS_CAMERATYPE_PROPERTY(bool, CamControl_AxisY, m_bCamControlAxisY)
    TS_CAMERATYPE_PROPERTY(bool, CamControl_AxisZ, m_bCamControlAxisZ)
    TS_CAMERATYPE_PROPERTY(bool, CharacterControlMove, m_bCharacterControlMove)
    TS_CAMERATYPE_PROPERTY(bool, CharacterControlRotation, m_bCharacterControlRotation)
    TS_CAMERATYPE_PROPERTY(bool, CharacterMoveInCameraSpace, m_bCharacterMoveInCameraSpace)
    TS_CAMERATYPE_PROPERTY(bool, CharacterRotationInCameraSpace, m_bCharacterRotationInCameraSpace)
    TS_CAMERATYPE_PROPERTY(bool, CamJumpOnStart, m_bCamJumpOnStart)
    TS_CAMERATYPE_PROPERTY(TSF32, CamJumpOnDistance, m_fCamJumpOnDistance)
    TS_CAMERATYPE_PROPERTY(TSF32, CamFOV, m_fCamFOV)
    TS_CAMERATYPE_PROPERTY(TSF32, CamFOVVertigoDistance, m_fCamFOVVertigoDistance)
    TS_CAMERATYPE_PROPERTY(TSF32, CamFOVChangeSpeedMax, m_fCamFOVChangeSpeedMax)
    TS_CAMERATYPE_PROPERTY(TSF32, CamMoveSpeedMax, m_fCamMoveSpeedMax)
    TS_CAMERATYPE_PROPERTY(TSF32, CamMoveAcceleration, m_fCamMoveAcceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamMoveDecceleration, m_fCamMoveDecceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamRotationSpeedMax, m_fCamRotationSpeedMax)
    TS_CAMERATYPE_PROPERTY(TSF32, CamRotationAcceleration, m_fCamRotationAcceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamRotationDecceleration, m_fCamRotationDecceleration)
    TS_CAMERATYPE_PROPERTY(bool, CamMoveAndRotationSync, m_bCamMoveAndRotationSync)
    TS_CAMERATYPE_PROPERTY(TSF32, WarmUpTime, m_fWarmUpTime)
    TS_CAMERATYPE_PROPERTY(TSF32, WarmUpOutFadeTime, m_fWarmUpOutFadeTime)
    TS_CAMERATYPE_PROPERTY(TSF32, CamWarmUpMoveSpeedMax, m_fCamWarmUpMoveSpeedMax)
    TS_CAMERATYPE_PROPERTY(TSF32, CamWarmUpMoveAcceleration, m_fCamWarmUpMoveAcceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamWarmUpMoveDecceleration, m_fCamWarmUpMoveDecceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamWarmUpRotationSpeedMax, m_fCamWarmUpRotationSpeedMax)
    TS_CAMERATYPE_PROPERTY(TSF32, CamWarmUpRotationAcceleration, m_fCamWarmUpRotationAcceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamWarmUpRotationDecceleration, m_fCamWarmUpRotationDecceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetCorrectionSpeedMax, m_fCamTargetCorrectionSpeedMax)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetCorrectionAcceleration, m_fCamTargetCorrectionAcceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetCorrectionDecceleration, m_fCamTargetCorrectionDecceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamAdditionalOffsetWarmUpTime, m_fCamAdditionalOffsetWarmUpTime)
    TS_CAMERATYPE_PROPERTY(bCVector, CamAdditionalOffset, m_vecCamAdditionalOffset)
    TS_CAMERATYPE_PROPERTY(TSF32, CamAdditionalOffsetTargetViewDistance, m_fCamAdditionalOffsetTargetViewDistance)
    TS_CAMERATYPE_PROPERTY(TSF32, CamAdditionalOffsetTargetViewBlendRange, m_fCamAdditionalOffsetTargetViewBlendRange)
    TS_CAMERATYPE_PROPERTY(bool, CamAdditionalOffsetPitchCorrection, m_bCamAdditionalOffsetPitchCorrection)
    TS_CAMERATYPE_PROPERTY(bool, CamAdditionalOffsetCollisionTest, m_bCamAdditionalOffsetCollisionTest)
    TS_CAMERATYPE_PROPERTY(bool, AxisCorrectionAllowedForPlayerTarget, m_bAxisCorrectionAllowedForPlayerTarget)
    TS_CAMERATYPE_PROPERTY(TSF32, CamMoveDirectionChangeSmoothing, m_fCamMoveDirectionChangeSmoothing)
    TS_CAMERATYPE_PROPERTY(TSF32, JumpSmoothing, m_fJumpSmoothing)
    TS_CAMERATYPE_PROPERTY(TSF32, JumpSmoothingWarmUpTime, m_fJumpSmoothingWarmUpTime)
    TS_CAMERATYPE_PROPERTY(TSF32, JumpSmoothingWarmUpOutFadeTime, m_fJumpSmoothingWarmUpOutFadeTime)
    TS_CAMERATYPE_PROPERTY(TSF32, JumpSmoothingTargetViewDistance, m_fJumpSmoothingTargetViewDistance)
    TS_CAMERATYPE_PROPERTY(TSF32, JumpSmoothingTargetViewBlendRange, m_fJumpSmoothingTargetViewBlendRange)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetMinDistance, m_fCamTargetMinDistance)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetMaxDistance, m_fCamTargetMaxDistance)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetDistanceSpeedMax, m_fCamTargetDistanceSpeedMax)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetDistanceAcceleration, m_fCamTargetDistanceAcceleration)
    TS_CAMERATYPE_PROPERTY(TSF32, CamTargetDistanceDecceleration, m_fCamTargetDistanceDecceleration)
    TS_CAMERATYPE_PROPERTY(bool, FixTargetRotation, m_bFixTargetRotation)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationDistance, m_fFixTargetRotationDistance)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationYaw, m_fFixTargetRotationYaw)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationPitch, m_fFixTargetRotationPitch)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationDistanceMin, m_fFixTargetRotationDistanceMin)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationYawMin, m_fFixTargetRotationYawMin)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationPitchMin, m_fFixTargetRotationPitchMin)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationDistanceMax, m_fFixTargetRotationDistanceMax)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationYawMax, m_fFixTargetRotationYawMax)
    TS_CAMERATYPE_PROPERTY(TSF32, FixTargetRotationPitchMax, m_fFixTargetRotationPitchMax)
    TS_CAMERATYPE_PROPERTY(TSF32, FreeCamSpeed, m_fFreeCamSpeed)
    TS_CAMERATYPE_PROPERTY(TSF32, FreeCamSpeedModifier, m_fFreeCamSpeedModifier)
    TS_CAMERATYPE_PROPERTY(TSF32, FreeCamFOV, m_fFreeCamFOV)
    TS_CAMERATYPE_PROPERTY(TSF32, FreeCamTurnSpeedFactorLeftRight, m_fFreeCamTurnSpeedFactorLeftRight)
    TS_CAMERATYPE_PROPERTY(TSF32, FreeCamTurnSpeedFactorUpDown, m_fFreeCamTurnSpeedFactorUpDown)
    TS_CAMERATYPE_PROPERTY(bCVector, FocalRange, m_vecFocalRange)
    TS_CAMERATYPE_PROPERTY(bool, EnableAutoFocus, m_bEnableAutoFocus)
    TS_CAMERATYPE_PROPERTY(bCVector, AutoFocusRange, m_vecAutoFocusRange)
    TS_CAMERATYPE_PROPERTY(TSF32, FocalRangeChangeSpeedMax, m_fFocalRangeChangeSpeedMax)
    TS_CAMERATYPE_PROPERTY(bCString, OverlayImageEffect, m_strOverlayImageEffect)
    TS_CAMERATYPE_PROPERTY(TSF32, ImageEffectBlendInTime, m_fImageEffectBlendInTime)
    TS_CAMERATYPE_PROPERTY(TSF32, ImageEffectBlendOutTime, m_fImageEffectBlendOutTime)

private:
    void BlendWarmUp(gSCameraState const & a_State, TSF32 a_fNormal[3], TSF32 const a_fWarmUp[3]) const;
    template <typename T> void SetNotified(char const * a_pcName, T & a_Member, T const & a_Value)
    {
        NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
        a_Member = a_Value;
        NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
    }

private:
    bool     m_bCamControlAxisX                         = false;
    bool     m_bCamControlAxisY                         = false;
    bool     m_bCamControlAxisZ                         = false;
    bool     m_bCharacterControlMove                    = false;
    bool     m_bCharacterControlRotation                = false;
    bool     m_bCharacterMoveInCameraSpace              = false;
    bool     m_bCharacterRotationInCameraSpace          = false;
    bool     m_bCamJumpOnStart                          = false;
    TSF32    m_fCamJumpOnDistance                       = 0.0f;
    TSF32    m_fCamFOV                                  = 0.0f;
    TSF32    m_fCamFOVVertigoDistance                   = 0.0f;
    TSF32    m_fCamFOVChangeSpeedMax                    = 0.0f;
    TSF32    m_fCamMoveSpeedMax                         = 0.0f;
    TSF32    m_fCamMoveAcceleration                     = 0.0f;
    TSF32    m_fCamMoveDecceleration                    = 0.0f;
    TSF32    m_fCamRotationSpeedMax                     = 0.0f;
    TSF32    m_fCamRotationAcceleration                 = 0.0f;
    TSF32    m_fCamRotationDecceleration                = 0.0f;
    bool     m_bCamMoveAndRotationSync                  = false;
    TSF32    m_fWarmUpTime                              = 0.0f;
    TSF32    m_fWarmUpOutFadeTime                       = 0.0f;
    TSF32    m_fCamWarmUpMoveSpeedMax                   = 0.0f;
    TSF32    m_fCamWarmUpMoveAcceleration               = 0.0f;
    TSF32    m_fCamWarmUpMoveDecceleration              = 0.0f;
    TSF32    m_fCamWarmUpRotationSpeedMax               = 0.0f;
    TSF32    m_fCamWarmUpRotationAcceleration           = 0.0f;
    TSF32    m_fCamWarmUpRotationDecceleration          = 0.0f;
    TSF32    m_fCamTargetCorrectionSpeedMax             = 0.0f;
    TSF32    m_fCamTargetCorrectionAcceleration         = 0.0f;
    TSF32    m_fCamTargetCorrectionDecceleration        = 0.0f;
    TSF32    m_fCamAdditionalOffsetWarmUpTime           = 0.0f;
    bCVector m_vecCamAdditionalOffset                   = bCVector(0.0f, 0.0f, 0.0f);
    TSF32    m_fCamAdditionalOffsetTargetViewDistance   = 0.0f;
    TSF32    m_fCamAdditionalOffsetTargetViewBlendRange = 0.0f;
    bool     m_bCamAdditionalOffsetPitchCorrection      = false;
    bool     m_bCamAdditionalOffsetCollisionTest        = false;
    bool     m_bAxisCorrectionAllowedForPlayerTarget    = false;
    TSF32    m_fCamMoveDirectionChangeSmoothing         = 0.0f;
    TSF32    m_fJumpSmoothing                           = 0.0f;
    TSF32    m_fJumpSmoothingWarmUpTime                 = 0.0f;
    TSF32    m_fJumpSmoothingWarmUpOutFadeTime          = 0.0f;
    TSF32    m_fJumpSmoothingTargetViewDistance         = 0.0f;
    TSF32    m_fJumpSmoothingTargetViewBlendRange       = 0.0f;
    TSF32    m_fCamTargetMinDistance                    = 0.0f;
    TSF32    m_fCamTargetMaxDistance                    = 0.0f;
    TSF32    m_fCamTargetDistanceSpeedMax               = 0.0f;
    TSF32    m_fCamTargetDistanceAcceleration           = 0.0f;
    TSF32    m_fCamTargetDistanceDecceleration          = 0.0f;
    bool     m_bFixTargetRotation                       = false;
    TSF32    m_fFixTargetRotationDistance               = 0.0f;
    TSF32    m_fFixTargetRotationYaw                    = 0.0f;
    TSF32    m_fFixTargetRotationPitch                  = 0.0f;
    TSF32    m_fFixTargetRotationDistanceMin            = 0.0f;
    TSF32    m_fFixTargetRotationYawMin                 = 0.0f;
    TSF32    m_fFixTargetRotationPitchMin               = 0.0f;
    TSF32    m_fFixTargetRotationDistanceMax            = 0.0f;
    TSF32    m_fFixTargetRotationYawMax                 = 0.0f;
    TSF32    m_fFixTargetRotationPitchMax               = 0.0f;
    TSF32    m_fFreeCamSpeed                            = 0.0f;
    TSF32    m_fFreeCamSpeedModifier                    = 0.0f;
    TSF32    m_fFreeCamFOV                              = 0.0f;
    TSF32    m_fFreeCamTurnSpeedFactorLeftRight         = 0.0f;
    TSF32    m_fFreeCamTurnSpeedFactorUpDown            = 0.0f;
    bCVector m_vecFocalRange                            = bCVector(0.0f, 0.0f, 0.0f);
    bool     m_bEnableAutoFocus                         = false;
    bCVector m_vecAutoFocusRange                        = bCVector(0.0f, 0.0f, 0.0f);
    TSF32    m_fFocalRangeChangeSpeedMax                = 0.0f;
    bCString m_strOverlayImageEffect;
    TSF32    m_fImageEffectBlendInTime  = 0.0f;
    TSF32    m_fImageEffectBlendOutTime = 0.0f;
};

#undef TS_CAMERATYPE_PROPERTY

#endif
