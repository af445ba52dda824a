#include "game/camera/ts_camerastate.h"

#include <algorithm>
#include <iterator>

#include "game/camera/ts_cameratypebase.h"

namespace
{
    TSF32 const s_fNoDistanceLimit  = -1.0f;
    TSF32 const s_fResetFieldOfView = 120.0f;
    TSF32 const s_fClockAtRest      = 1000.0f;

    bCMatrix RotationAxisY(TSF32 a_fDegrees)
    {
        bCMatrix matResult;
        matResult.SetToRotationAxisY(a_fDegrees * g_fDegToRad);
        return matResult;
    }

    bCMatrix RotationAxisX(TSF32 a_fDegrees)
    {
        bCMatrix matResult;
        matResult.SetToRotationAxisX(a_fDegrees * g_fDegToRad);
        return matResult;
    }
} // namespace

// gSCameraFrameData

gSCameraFrameData::gSCameraFrameData()
{
    ResetAll();
}

gSCameraFrameData::gSCameraFrameData(gSCameraFrameData const & a_Source) = default;

gSCameraFrameData::~gSCameraFrameData() = default;

gSCameraFrameData & gSCameraFrameData::operator=(gSCameraFrameData const & a_Source) = default;

void gSCameraFrameData::Reset()
{
    Pose.SetIdentity();
    MoveVelocity         = bCVector(0.0f, 0.0f, 0.0f);
    MoveAcceleration     = bCVector(0.0f, 0.0f, 0.0f);
    WantedPosition       = bCVector(0.0f, 0.0f, 0.0f);
    WantedLookAt         = bCVector(0.0f, 0.0f, 0.0f);
    CurrentFocalRange    = bCVector(0.0f, 0.0f, 0.0f);
    FocalRangeSpeed      = bCVector(0.0f, 0.0f, 0.0f);
    RotationSpeed        = 0.0f;
    RotationAcceleration = 0.0f;
    FieldOfViewSpeed     = 0.0f;
    WarmUpClock          = 0.0f;
    FieldOfView          = s_fResetFieldOfView;
    JumpClock            = s_fClockAtRest;
    JumpLookClock        = s_fClockAtRest;
    std::fill(std::begin(CollisionPush), std::end(CollisionPush), 0.0f);
}

void gSCameraFrameData::ResetAll()
{
    Reset();
    LastPose.SetIdentity();
    LookAt       = bCVector(0.0f, 0.0f, 0.0f);
    TargetOffset = bCVector(0.0f, 0.0f, 0.0f);
}

// gSCameraTargetData

gSCameraTargetData::gSCameraTargetData()
{
    Reset();
}

gSCameraTargetData::gSCameraTargetData(gSCameraTargetData const & a_Source) = default;

gSCameraTargetData::~gSCameraTargetData() = default;

gSCameraTargetData & gSCameraTargetData::operator=(gSCameraTargetData const & a_Source) = default;

void gSCameraTargetData::Reset()
{
    ResetFrameFlags();
    TargetAirborne         = false;
    DistanceLimit          = s_fNoDistanceLimit;
    DistanceLimitImmediate = false;
    Distance               = 0.0f;
    DistanceSpeed          = 0.0f;
    DistanceAcceleration   = 0.0f;
    LastWantedDistance     = 0.0f;
    WantedDistance         = 0.0f;
    FixRotationDistance    = 0.0f;
    TargetSpace.SetIdentity();
    CollisionIgnoreList.RemoveAll();
    OcclusionIgnoreList.RemoveAll();
    Angles.Clear();
    Mirrored = false;
}

void gSCameraTargetData::ResetFrameFlags()
{
    CameraChanged          = false;
    OverlayEffectChanged   = false;
    ResetPending           = false;
    DistanceLimitImmediate = false;
    ExternalCamera         = false;
    ExternalCameraFrozen   = false;
    MoveForward            = false;
    MoveBackward           = false;
    MoveLeft               = false;
    MoveRight              = false;
    MoveUp                 = false;
    MoveDown               = false;
    MoveFast               = false;
    FreeAngles.Clear();
}

void gSCameraTargetData::SetDistance(TSF32 a_fDistance)
{
    WantedDistance     = a_fDistance;
    Distance           = a_fDistance;
    LastWantedDistance = a_fDistance;
    DistanceLimit      = a_fDistance;
}

TSBool gSCameraTargetData::IsEqual(gSCameraTargetData const & a_Other) const
{
    bool const bLimitsMatch = DistanceLimit == a_Other.DistanceLimit || DistanceLimit == s_fNoDistanceLimit ||
                              a_Other.DistanceLimit == s_fNoDistanceLimit;
    return TargetSpace == a_Other.TargetSpace && WantedDistance == a_Other.WantedDistance &&
           DistanceLimitImmediate == a_Other.DistanceLimitImmediate && Angles.GetYaw() == a_Other.Angles.GetYaw() &&
           Angles.GetPitch() == a_Other.Angles.GetPitch() && Angles.GetRoll() == a_Other.Angles.GetRoll() &&
           Mirrored == a_Other.Mirrored && FixRotationDistance == a_Other.FixRotationDistance &&
           Distance == a_Other.Distance && DistanceSpeed == a_Other.DistanceSpeed &&
           DistanceAcceleration == a_Other.DistanceAcceleration && LastWantedDistance == a_Other.LastWantedDistance &&
           bLimitsMatch;
}

TSBool gSCameraTargetData::ComputeWantedCamera(bCVector & a_vecPosition, bCVector & a_vecLookAt,
                                               gSCameraState const * a_pState)
{
    TSF32 const fSign = Mirrored ? -1.0f : 1.0f;
    if (a_pState && a_pState->Type && a_pState->Type->GetFixTargetRotation())
    {
        TSF32 fPitch = 0.0f;
        TSF32 fYaw   = 0.0f;
        a_pState->Type->GetFixTargetRotation(FixRotationDistance, fPitch, fYaw);
        Angles.SetYaw(fYaw);
        Angles.SetPitch(fPitch);
    }
    TSF32 const fYaw   = Angles.GetYaw();
    TSF32 const fPitch = Angles.GetPitch();

    bCMatrix const matTurn     = RotationAxisY(fYaw * fSign) * RotationAxisX(fPitch);
    bCMatrix const matRotation = TargetSpace.GetRotation() * matTurn;
    bCVector const vecForward  = matRotation.GetZAxis();
    bCVector const vecTarget   = TargetSpace.GetTranslation();

    a_vecPosition = vecTarget - vecForward * Distance;
    a_vecLookAt   = vecTarget;
    if (Distance == 0.0f)
        a_vecLookAt += vecForward;
    return TSTrue;
}

// gSCameraState

gSCameraState::gSCameraState() = default;

gSCameraState::gSCameraState(gSCameraState const & a_Source) = default;

gSCameraState::~gSCameraState() = default;

gSCameraState & gSCameraState::operator=(gSCameraState const & a_Source) = default;

void gSCameraState::Reset()
{
    Name.Clear();
    Type = nullptr;
    Frame.Reset();
    Target.Reset();
}

void gSCameraState::SetCameraType(bCString const & a_strName, gCCameraTypeBase * a_pType, bool a_bRestartWarmUp,
                                  bool a_bClearPushes)
{
    Name = a_strName;
    if (a_pType != Type)
        Frame.JumpLookClock = s_fClockAtRest;
    Type = a_pType;
    if (a_bRestartWarmUp)
        Frame.WarmUpClock = 0.0f;
    if (a_bClearPushes)
        std::fill(std::begin(Frame.CollisionPush), std::end(Frame.CollisionPush), 0.0f);
}

// The rise, decay and slow-rise rates of each side, and the difference
// below which a marked side rises at its full rate.
namespace
{
    struct SPushRates
    {
        TSF32 fRise;
        TSF32 fDecay;
        TSF32 fSlow;
        TSF32 fSmallBound;
    };

    SPushRates const s_PushRates[gECameraPushSide_Count] = {
        {8.0f, 0.3f, 0.3f, 1000.0f},  // top
        {8.0f, 0.3f, 0.3f, 1000.0f},  // bottom
        {8.0f, 0.3f, 0.3f, 0.3f},     // left
        {8.0f, 0.3f, 0.3f, 0.3f},     // right
        {12.0f, 2.0f, 0.6f, 1000.0f}, // back
    };
} // namespace

TSBool g_SmoothCollisionPush(gSCameraFrameData & a_Frame, gECameraPushSide a_eSide, TSF32 a_fWanted,
                             bCVector const & a_vecDirection, bool a_bMarked, bool a_bFast, bCVector & a_vecPosition,
                             TSF32 a_fFrameTime)
{
    if (a_eSide < gECameraPushSide_Top || a_eSide >= gECameraPushSide_Count)
        return TSFalse;
    SPushRates const & Rates   = s_PushRates[a_eSide];
    TSF32              fWanted = a_fWanted;
    if (a_eSide == gECameraPushSide_Top || a_eSide == gECameraPushSide_Bottom)
        fWanted = std::min(fWanted, 1.0f);

    TSF32 &     fPush = a_Frame.CollisionPush[a_eSide];
    TSF32 const fGap  = fWanted - fPush;
    if (fGap < 0.0f)
    {
        fPush = std::max(fWanted, fPush - Rates.fDecay * a_fFrameTime);
    }
    else
    {
        TSF32 fStep = Rates.fSlow * a_fFrameTime;
        if (a_bMarked && fGap > 0.0f)
        {
            if (a_bFast || fGap < Rates.fSmallBound)
                fStep = a_fFrameTime * fGap * Rates.fRise;
            else if (fGap - 0.25f < 0.25f)
                fStep = 0.25f;
            else
                fStep = fGap - 0.25f;
        }
        fPush += std::min(fGap, fStep);
    }

    if (fPush <= 0.0f)
        return TSFalse;
    a_vecPosition -= a_vecDirection * fPush;
    return TSTrue;
}

TSBool gSCameraState::GetCameraControlEnabledAxisX() const
{
    return Type ? Type->GetCamControl_AxisX() : TSTrue;
}

TSBool gSCameraState::GetCameraControlEnabledAxisY() const
{
    return Type ? Type->GetCamControl_AxisY() : TSTrue;
}

TSBool gSCameraState::GetCameraControlEnabledAxisZ() const
{
    return Type ? Type->GetCamControl_AxisZ() : TSTrue;
}

TSBool gSCameraState::IsCharacterControlMoveEnabled() const
{
    return Type ? Type->GetCharacterControlMove() : TSTrue;
}

TSBool gSCameraState::IsCharacterControlRotationEnabled() const
{
    return Type ? Type->GetCharacterControlRotation() : TSTrue;
}

TSBool gSCameraState::IsCharacterMoveInCameraSpaceEnabled() const
{
    return Type ? Type->GetCharacterMoveInCameraSpace() : TSFalse;
}

TSBool gSCameraState::IsCharacterRotationInCameraSpaceEnabled() const
{
    return Type ? Type->GetCharacterRotationInCameraSpace() : TSTrue;
}
