#ifndef TS_CAMERASTATE_H_INCLUDED
#define TS_CAMERASTATE_H_INCLUDED

// The camera's plain state records. The camera admin keeps one complete
// state for the current camera and one scratch state for trying a camera
// type without disturbing it, and hands a state to the current camera type
// once or several times per frame.
//
// gSCameraFrameData holds what the camera is doing (pose, speeds, clocks,
// near-plane pushes), gSCameraTargetData what it looks at and how (target
// space, distance, angles, control flags), gSCameraState binds the two to
// the camera type in use. Angles are in degrees, distances in centimetres,
// times in seconds.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

class bCRect;
class gCCameraTypeBase;
class gSCameraState;

// The five near-plane push sides, in the order the pushes are kept.
enum gECameraPushSide
{
    gECameraPushSide_Top    = 0,
    gECameraPushSide_Bottom = 1,
    gECameraPushSide_Left   = 2,
    gECameraPushSide_Right  = 3,
    gECameraPushSide_Back   = 4,
    gECameraPushSide_Count  = 5
};

struct GAME_EXPORT gSCameraFrameData
{
    gSCameraFrameData();
    gSCameraFrameData(gSCameraFrameData const & a_Source);
    ~gSCameraFrameData();
    gSCameraFrameData & operator=(gSCameraFrameData const & a_Source);

    // Clears the motion: identity pose, zero speeds, field of view 120, the
    // jump clocks at 1000, no pushes. The last pose, the look-at point, the
    // target offset and the overlay effect's name stay.
    void Reset();
    // Reset, and the last pose, the look-at point and the target offset too
    // (the state a new record starts in).
    void ResetAll();
    // Points the engine's main camera from the position at the look-at
    // point (kept in LookAt), takes its pose back from its view matrix and
    // gives it this record's field of view and focal range.
    TSBool ApplyToMainCamera(bCVector const & a_vecPosition, bCVector const & a_vecLookAt);
    // The near-plane probe: boxes swept from the camera towards the near
    // rectangle's edges and from behind; the pushes that follow from it
    // move the position (and the main camera) away from what is hit. The
    // answer is whether the top or right probe met a steep surface (and
    // something pushed). Nothing happens under a dialogue or fixed camera.
    TSBool TestNearObstruction(bCVector & a_vecPosition, bCVector & a_vecLookAt, bCRect const & a_NearRect,
                               gSCameraState & a_State, bool a_bNoMargin);

    bCMatrix Pose;
    bCMatrix LastPose;
    bCVector MoveVelocity;
    bCVector MoveAcceleration;
    TSF32    RotationSpeed        = 0.0f;
    TSF32    RotationAcceleration = 0.0f;
    TSF32    FieldOfView          = 120.0f;
    TSF32    FieldOfViewSpeed     = 0.0f;
    bCVector WantedPosition;
    bCVector WantedLookAt;
    TSF32    WarmUpClock   = 0.0f;
    TSF32    JumpClock     = 1000.0f;
    TSF32    JumpLookClock = 1000.0f;
    bCVector LookAt;
    bCVector TargetOffset;
    TSF32    CollisionPush[gECameraPushSide_Count] = {};
    bCVector CurrentFocalRange;
    bCVector FocalRangeSpeed;
    bCString ActiveOverlayEffect;
};

struct GAME_EXPORT gSCameraTargetData
{
    gSCameraTargetData();
    gSCameraTargetData(gSCameraTargetData const & a_Source);
    ~gSCameraTargetData();
    gSCameraTargetData & operator=(gSCameraTargetData const & a_Source);

    // Every flag cleared, no distance limit (-1), all distances 0, identity
    // target space, empty ignore lists, zero angles, not mirrored.
    void Reset();
    // Clears the flags that describe one frame: the switch, overlay and
    // reset flags, the immediate distance limit, the free-fly flags, the
    // free-fly keys and the free-fly angle increments.
    void ResetFrameFlags();
    // The wanted, current and last wanted distance and the distance limit
    // all become the value.
    void SetDistance(TSF32 a_fDistance);
    // Equal in target space, distances, angles and switches; the two
    // distance limits match when equal or when either is -1 (none).
    TSBool IsEqual(gSCameraTargetData const & a_Other) const;
    // The camera position and look-at point the target asks for: the camera
    // orbits the target space's translation at Distance, turned by yaw and
    // pitch within the target space. A distance of exactly 0 puts the
    // camera on the target looking one unit ahead. A camera type of the
    // state with a fixed rotation gives the angles (and they are kept).
    TSBool ComputeWantedCamera(bCVector & a_vecPosition, bCVector & a_vecLookAt, gSCameraState const * a_pState);

    bTObjArray<eCEntityProxy> CollisionIgnoreList;
    bTObjArray<eCEntityProxy> OcclusionIgnoreList;
    bCMatrix                  TargetSpace;
    TSF32                     WantedDistance         = 0.0f;
    TSF32                     DistanceLimit          = -1.0f;
    bool                      DistanceLimitImmediate = false;
    bCEulerAngles             Angles;
    bool                      Mirrored             = false;
    TSF32                     FixRotationDistance  = 0.0f;
    TSF32                     Distance             = 0.0f;
    TSF32                     DistanceSpeed        = 0.0f;
    TSF32                     DistanceAcceleration = 0.0f;
    TSF32                     LastWantedDistance   = 0.0f;
    bool                      CameraChanged        = false;
    bool                      OverlayEffectChanged = false;
    bool                      ResetPending         = false;
    bool                      TargetAirborne       = false;
    bool                      ExternalCamera       = false;
    bool                      ExternalCameraFrozen = false;
    bool                      MoveForward          = false;
    bool                      MoveBackward         = false;
    bool                      MoveLeft             = false;
    bool                      MoveRight            = false;
    bool                      MoveUp               = false;
    bool                      MoveDown             = false;
    bool                      MoveFast             = false;
    bCEulerAngles             FreeAngles;
};

class GAME_EXPORT gSCameraState
{
public:
    gSCameraState();
    gSCameraState(gSCameraState const & a_Source);
    ~gSCameraState();
    gSCameraState & operator=(gSCameraState const & a_Source);

public:
    // No name, no type, and both records reset.
    void Reset();
    // Makes the named type current. A type other than the current one
    // restarts the jump look clock at 1000; the switches restart the
    // warm-up clock and clear the five near-plane pushes.
    void SetCameraType(bCString const & a_strName, gCCameraTypeBase * a_pType, bool a_bRestartWarmUp,
                       bool a_bClearPushes);
    // The type's control switches; without a type all answer true but
    // IsCharacterMoveInCameraSpaceEnabled.
    TSBool GetCameraControlEnabledAxisX() const;
    TSBool GetCameraControlEnabledAxisY() const;
    TSBool GetCameraControlEnabledAxisZ() const;
    TSBool IsCharacterControlMoveEnabled() const;
    TSBool IsCharacterControlRotationEnabled() const;
    TSBool IsCharacterMoveInCameraSpaceEnabled() const;
    TSBool IsCharacterRotationInCameraSpaceEnabled() const;

    // One camera update: the free-fly step, or the reset of the distance,
    // the jump clocks and the type's update; then the frame's flags are
    // cleared and, on a full step, the clocks advance by the frame time.
    // False without a type.
    TSBool Update(bool a_bFullStep);
    // The free-fly step: the held keys move the pose (speed 0 means 400
    // cm/s, factor 0 means 6 with MoveFast), the collected angles turn it.
    void             MoveFreeCamera(TSF32 a_fSpeed, TSF32 a_fSpeedFactor);
    bCMatrix const & GetPose() const { return Frame.Pose; }
    bCMatrix const & GetTargetSpace() const { return Target.TargetSpace; }

    // The process-wide latch of the jump clocks (shared by every state):
    // a climb step with several holds has restarted the clocks once.
    static bool & AccessJumpLatch();

public:
    bCString           Name;
    gCCameraTypeBase * Type = nullptr;
    gSCameraFrameData  Frame;
    gSCameraTargetData Target;
};

// One running camera effect of the camera admin: the effect document's
// name, the scale, and the duration, warm-up, cool-down and radii that
// override the document's own (negative: the document's value), where it
// runs and how long it has been running.
struct GAME_EXPORT gSRunningCameraEffect
{
    gSRunningCameraEffect() { Origin.SetIdentity(); }

    bCString Name;
    TSF32    Weight      = 1.0f;
    TSF32    Duration    = -1.0f;
    TSF32    WarmUp      = -1.0f;
    TSF32    CoolDown    = -1.0f;
    TSF32    InnerRadius = -1.0f;
    TSF32    OuterRadius = -1.0f;
    bCMatrix Origin;
    TSF32    Elapsed = 0.0f;
};

// How a near-plane push of one side follows its wanted value in one frame
// of a_fFrameTime seconds: it falls slowly, rises slowly, and rises fast
// towards a marked obstruction. The new push is stored in the frame record;
// when it is above 0 the position moves against the direction by it, and
// the answer is true.
GAME_EXPORT TSBool g_SmoothCollisionPush(gSCameraFrameData & a_Frame, gECameraPushSide a_eSide, TSF32 a_fWanted,
                                         bCVector const & a_vecDirection, bool a_bMarked, bool a_bFast,
                                         bCVector & a_vecPosition, TSF32 a_fFrameTime);

// Gives the main camera the configured near clip depth (/Engine/Render/
// zNear, 25), or that depth blended towards the near clip given when it is
// not negative and the blend above 0.
GAME_EXPORT TSBool g_SetMainCameraNearClip(TSF32 a_fNearClip, TSF32 a_fBlend);

#endif
