#ifndef TS_CHARACTERMOVEMENT_PS_H_INCLUDED
#define TS_CHARACTERMOVEMENT_PS_H_INCLUDED

// gCCharacterMovement_PS: a character's movement (component type 21). Each
// frame (bucket 0x41, mask 0x10) a player-controlled character moves by its
// held movement keys at the speed of its movement mode (forward, backward
// and sideways, the diagonal no faster than straight), turns by the turn keys
// (ms_fTurnSpeed degrees a second) and the mouse axis (ms_fMouseTurn degrees
// a unit), and is placed on the ground the ray down finds: a ground within
// StepHeight below or above is stepped onto; without a ground the character
// falls (mode 15) under gravity until a ground is found, then runs (mode 4).
// The ground is the nearest surface the physics scene's ray finds below (the
// character's own shapes ignored), cast from a step above the point so that
// a ground the character can step up onto answers a negative distance;
// without a physics scene the floor is where the character stands, so it
// keeps its height. "DisableTranslation" and "DisableRotation" hold the
// character's position and turn.
//
// Walls: a walking character's body (its entity's capsule of the movement's
// shape group, else ms_fDefaultBodyRadius and ms_fDefaultBodyHeight) is
// swept along its way, from the step height up, against the shapes of the
// groups the scene's table lets the movement's group collide with (static
// and dynamic alike; shapes that are off, ignored by rays or triggers do
// not count, nor other characters, which the navigation keeps apart). It
// stops ms_fWallGap short of what it meets and slides along it for the rest
// of the way; what lies within the step height is not met and the ground
// search steps onto it. A body that stands in a shape at the start of a
// move leaves it freely and is pushed out of it by the gap each step it
// walks on into it. A climb, a lift and a free-navigation jump go their own
// ways.
//
// Goals: a character that is not the player walks to its current goal pose
// at the speed of its mode (run unless a moving mode is set), facing its
// way; it counts as reached within ms_fGoalRadius (horizontally; the height
// within the step height unless ignored), and a goal that is not "on the
// way" (the last of a way) stops it there (mode 1) and turns it to the
// facing of the latest goal pose. A free-navigation jump
// carries it along its poses at the speed of the jump, then it runs on, or
// falls. An additional velocity ramps up over its fade-in, holds and ramps
// down over its fade-out, horizontally, averaged over each frame; a new one
// replaces it, and modes 7 and 10 end it. The half-speed timer halves every
// speed while it runs. Every change of the mode runs the script
// "OnMovementModeChanged" with the character as self.
//
// The player walks to his goals too while a goto walks him: from a step in
// which his navigation's goto is under way (status 1 to 3) until he stands
// on the goal, unless his movement keys move him, which end the walk (held
// while the goto is under way, they only stand in for it).
//
// Stuck: a character with a goal it has not reached that moves less than
// ms_fStuckDistance in ms_fStuckTime of steps logs "C: character %s got
// stuck at position (%f/%f/%f)" once and is stuck until it moves or gets
// another goal.
//
// Line of sight asks the physics' ray query (free without a scene); the
// surroundings count as free. The way to a goal is walkable when the goal's
// position has ground and a free line of sight.
//
// Climbing (mode 7 after a climb test found a ledge) rises to the ledge's
// height, then moves onto it; levitation (mode 13) rises while MoveUp is
// held, up to its bounds, sinks otherwise and ends (mode 4) when the
// character lands after having been aloft; a lift raises the character to
// a height above the ground while moving it forward. A character standing
// on a floor entity with a damage component is hurt by it once a second. A
// stuck character whose navigation runs a goto is marked to be placed at
// its next goal.
//
// Water: each step (and each search of the spatial state now) asks the
// navigation admin's water test for the character's navigation component;
// a character touching water whose zone says "UseWadeMovement" wades: it
// walks (mode 3) where it would run or sprint, and a character walking to
// its goal only because it waded runs again once out of the water. The end
// of a combat move asks the navigation to look the character's zone up
// again.
//
// A dead character (its NPC component says so) takes no keys, goals,
// turns or pushes and still falls onto the ground. A character with a rigid
// body keeps it as the movement places it (see SyncBody); in the rag-doll
// mode the simulation moves it and the movement leaves it alone. A move of
// the entity by anyone else than this component or the physics scene's
// placement is a teleport: the ground and facing are searched again.
//
// Queries and commands are virtual, so tests put a recording or answering
// component in its place. Its save chunk (version 2; version 1 is read
// too): u16 version, the mode, the last mode (i32), the fall distance, the
// yaw (f32), the gravity switch (u8); then the fall speed (f32), floor
// fixed (u8), has goal, on the way (u8), the goal (3 f32), has latest goal
// (u8), the latest goal pose (3 + 4 f32), the ground bias, the half-speed
// timer, the slide distance (f32), the look-at (3 f32), the additional
// velocity's switch (u8), velocity (3 f32), fade-in, duration, fade-out
// and age (f32), the jump's pose in progress (i32, -1 none), the count of
// its poses (u32) and the poses (3 + 4 f32 each).

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "game/movement/ts_movementtypes.h"
#include "game_export.h"

class bCMatrix;
class eCGeometryEntity;
class gCNavigation_PS;
class eCRigidBody_PS;

// What CanWalkToGoal found of the way: its horizontal length, the goal's
// height over the start and the mode the character would have at the goal.
struct gSWayDescription
{
    TSF32              m_fDistance = 0.0f;
    TSF32              m_fHeight   = 0.0f;
    gECharMovementMode m_enuMode   = gECharMovementMode_None;
};

class GAME_EXPORT gCCharacterMovement_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCCharacterMovement_PS, eCEntityPropertySet, eEPropertySetType_CharacterMovement)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 0x41;
    static constexpr TSU32 ms_u32ProcessingMask    = 0x10;
    static constexpr TSF32 ms_fTurnSpeed           = 180.0f; // degrees a second
    static constexpr TSF32 ms_fMouseTurn           = 0.25f;  // degrees a unit
    static constexpr TSF32 ms_fGravity             = 981.0f; // cm/s^2
    static constexpr TSF32 ms_fMaxFallSpeed        = 3000.0f;
    static constexpr TSF32 ms_fDefaultSpeed        = 400.0f;
    static constexpr TSF32 ms_fDefaultStepHeight   = 50.0f;
    static constexpr TSF32 ms_fGoalRadius          = 25.0f; // cm
    static constexpr TSF32 ms_fExactGoalRadius     = 1.0f;  // cm
    // Climbing: the ledge is looked for this far ahead, up to this height;
    // modes 1 and 2 up to the heights below, 3 above.
    static constexpr TSF32 ms_fClimbReach     = 60.0f;
    static constexpr TSF32 ms_fClimbMaxHeight = 250.0f;
    static constexpr TSF32 ms_fClimbLow       = 120.0f;
    static constexpr TSF32 ms_fClimbMiddle    = 180.0f;
    static constexpr TSF32 ms_fStuckTime      = 2.0f; // s
    static constexpr TSF32 ms_fStuckDistance  = 1.0f; // cm
    // A jump's hop height (cm).
    static constexpr TSF32 ms_fJumpHeight = 50.0f;
    // A climb rises over its flight time (at this speed without one) and
    // then moves onto the ledge at this speed.
    static constexpr TSF32 ms_fClimbSpeed = 200.0f; // cm/s
    // Levitation: held MoveUp rises at the up speed, else the character
    // sinks; the bounds are this height above the ground.
    static constexpr TSF32 ms_fLevitationUpSpeed   = 200.0f; // cm/s
    static constexpr TSF32 ms_fLevitationSinkSpeed = 50.0f;  // cm/s
    static constexpr TSF32 ms_fLevitationMaxHeight = 800.0f; // cm
    // The ground ray reaches this far below the point (cm), and looks at
    // static and dynamic shapes for the hit's distance and impact.
    static constexpr TSF32 ms_fGroundRayLength  = 10000.0f;
    static constexpr TSU32 ms_u32GroundRayFlags = 0x183;
    // The body flags a character's rigid body is held with (frozen height,
    // all positions, all rotations).
    static constexpr TSU32 ms_u32BodyFrozenHeight    = 4;
    static constexpr TSU32 ms_u32BodyFrozenPositions = 14;
    static constexpr TSU32 ms_u32BodyFrozenRotations = 112;
    // A damaging floor hurts a character standing on it once a second.
    static constexpr TSF32 ms_fFloorDamageInterval = 1.0f; // s
    // The walker's body when its entity has no capsule of the movement's
    // shape group: its radius and the height of its top over its feet (cm).
    // A walker stops this far short of a wall.
    static constexpr TSF32 ms_fDefaultBodyRadius = 30.0f;
    static constexpr TSF32 ms_fDefaultBodyHeight = 180.0f;
    static constexpr TSF32 ms_fWallGap           = 1.0f;

    // The component's processible: the movement's step of each frame.
    class GAME_EXPORT CProcessor : public eTOwnedProcessible<gCCharacterMovement_PS>
    {
    public:
        CProcessor() : eTOwnedProcessible(ms_u8ProcessingPriority, ms_u32ProcessingMask) {}
    };

public:
    gCCharacterMovement_PS();
    ~gCCharacterMovement_PS() override;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    void                  OnProcess() override;
    // A move of the entity by anyone but this component and the physics
    // scene's placement (a teleport): the ground and the facing are searched
    // again at the next step, a fall's speed ends and the stuck watch starts
    // there.
    void OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    // ForwardSpeedMax 400 cm/s, StepHeight 50 cm.
    bEResult PostInitializeProperties() override;

public:
    // --- actions ------------------------------------------------------------------------------
    // Takes the player's action into the movement wishes.
    virtual void OnAction(gSAction const & a_Action);
    // One movement step of the given seconds (the processor's frame time).
    virtual void Step(TSF32 a_fSeconds);

    // --- queries ------------------------------------------------------------------------------
    virtual TSF32              GetSpeedByMode(gECharMovementMode a_enuMode) const;
    virtual gECharMovementMode GetMovementMode() const { return m_enuMode; }
    virtual gECharMovementMode GetLastMovementMode() const { return m_enuLastMode; }
    virtual TSBool             IsInMovingState() const;
    virtual TSBool             IsFalling() const { return m_enuMode == gECharMovementMode_Fall; }
    virtual TSBool             GetMovementIsControledByPlayer() const;
    // The movement places the character itself (by the player's keys or by
    // its goals); in the rag-doll mode the simulation does.
    virtual TSBool GetMovementIsSelfControled() const { return m_enuMode != gECharMovementMode_RagDoll; }
    // The character's height is held by a move of the movement's own that
    // the ground does not carry (a climb, a lift, levitation or a
    // free-navigation jump), so nobody else may put it onto the ground. A
    // character standing or walking on the ground is not held: the
    // navigation puts it onto the ground when it enters the processing
    // range. (The saved "floor fixed" flag is another thing: whether the
    // last step found the character on the ground.)
    virtual TSBool IsFloorFixed() const
    {
        return m_iClimbStage != 0 || m_Lift.m_bActive || IsLevitating() || IsInFreeNavigationJump();
    }
    // The distance from the point down to the ground (negative for a
    // ground up to a step above it); false when there is none (distance
    // unchanged). Without a physics scene the ground is at the point.
    virtual TSBool GetDistToGround(bCVector const & a_vecPoint, TSF32 & a_fDistance, TSBool a_bIgnoreSelf);
    // A copy; (0, 0, 0) without a goal.
    virtual bCVector GetGoalPosition() const { return m_bHasGoal ? m_vecGoal : bCVector(0.0f, 0.0f, 0.0f); }
    virtual TSF32    GetFallDistance() const { return m_fFallDistance; }
    virtual void     ResetFallDistance() { m_fFallDistance = 0.0f; }
    virtual TSBool   CanBePushedWhileIdle() const { return TSFalse; }
    TSF32            GetYaw() const { return m_fYaw; }
    // Whether the latest or the current goal is reached (true without one);
    // exact: within ms_fExactGoalRadius.
    virtual TSBool               GetGoalReached(TSBool a_bLatest, TSBool a_bIgnoreHeight, TSBool a_bExact) const;
    virtual bCVector const &     GetLatestGoalPosition() const { return m_LatestGoal.GetPosition(); }
    virtual bCQuaternion const & GetLatestGoalRotation() const { return m_LatestGoal.GetRotation(); }
    virtual bCVector const &     GetCurGoalPosition() const { return m_vecGoal; }
    // The last step's velocity in the character's own space (cm/s; z
    // forward, x right).
    virtual bCVector GetLocalAniVelocity() const { return m_vecLocalVelocity; }
    // A step ran since the last reset.
    virtual TSBool GetIsProcessing() const { return m_bProcessing; }
    virtual void   ResetIsProcessing() { m_bProcessing = TSFalse; }
    // The mode the character would have standing there: fall without ground
    // within the step height, else stand; the ground distance into the
    // pointer when it is given and ground was found.
    virtual gECharMovementMode GetMovementModeAtPosition(bCVector const & a_vecPoint, TSF32 * a_pDistance);
    virtual TSBool             IsFreeLOSAndSurrounding(eCEntity const * a_pTarget, TSBool a_bFollower);
    virtual TSBool IsFreeLOSAndSurrounding(bCVector const & a_vecFrom, bCVector const & a_vecTo, TSBool a_bFollower,
                                           eCEntity const * a_pIgnore);
    virtual TSBool CanWalkToGoal(bCMotion const & a_Pose, eCEntity const * a_pTarget, gSWayDescription & a_Way,
                                 TSBool a_bZoneKnown);
    virtual TSBool IsInFreeNavigationJump() const { return m_iJumpPose >= 0; }
    virtual gSClimbTestReport const & GetLastClimbTestReport() const { return m_ClimbReport; }
    // Zero when none.
    virtual bCVector const & GetAlignmentLookAt() const { return m_vecAlignLookAt; }
    // Null when none.
    virtual eCEntity * GetAlignmentTarget() const { return m_AlignTarget.GetEntity(); }
    virtual TSBool     GetDebugMode() const { return m_bDebugMode; }
    virtual TSBool     HasAdditionalMovementVelo() const { return m_AddVelo.m_bActive; }
    virtual TSF32      GetHalfSpeedTimer() const { return m_fHalfSpeedTimer; }
    virtual TSBool     GetSlideStartedFrontally() const { return m_bSlideFrontally; }
    TSBool             IsMovementFromSPUEnabled() const { return m_bMoveFromSPU; }
    TSBool             IsRotationFromSPUEnabled() const { return m_bRotateFromSPU; }
    bCVector2 const &  GetRotationLimitFromSPU() const { return m_vecRotationLimit; }
    TSBool             IsSpatialStateInited() const { return m_bSpatialInited; }
    // The navigation's water test found the character in water at the last
    // step (or search), and that water's zone makes it wade.
    virtual TSBool HasWaterContact() const { return m_bWaterContact; }
    virtual TSBool IsWading() const { return m_bWading; }
    TSBool         IsRotationLimited() const { return m_bRotationLimited; }

    // --- ground, jumps and climbs (the scripts' operations) -----------------------------------
    // The ground's height below the character; its own height without one.
    virtual TSF32 GetFloorY();
    // The height of the nearest surface the physics scene's ray finds above
    // the character (its own shapes ignored); without one (or without a
    // physics scene) its height plus ms_fGroundRayLength.
    virtual TSF32 GetCeilingY();
    // The distance down to the ground; a negative value without one.
    virtual TSF32 GetDistanceToGround();
    // Onto the ground below at any depth (plus the ground bias); false, and
    // not moved, without ground.
    virtual TSBool PutToGround();
    // Onto the ground below plus the offset; with stop, the movement stops.
    virtual TSBool PlaceOnGround(bCVector const & a_vecOffset, TSBool a_bStop);
    // Kept between the feet and the ground.
    virtual void SetGroundBias(TSF32 a_fBias);
    TSF32        GetGroundBias() const { return m_fGroundBias; }
    // Ground within the step height at the pose's position.
    virtual TSBool CanStandAtPose(bCMotion const & a_Pose);
    // On fixed ground, not falling, jumping, climbing or in a jump.
    virtual TSBool CanJump();
    // The climb mode for a ledge in the direction (relative to the facing;
    // none is forward): the highest climbable ground within ms_fClimbReach
    // ahead and ms_fClimbMaxHeight up; 0 when it is within the step height,
    // higher than the reach or absent. Ground of an entity whose collision
    // shapes answer IsClimbable false (an object of a template not marked
    // "IsClimbable"; level geometry is climbable) is no ledge; ground whose
    // entity the ground query does not name is. Fills the climb test report.
    virtual gEClimbMode DetectClimbMode(gEDirection a_enuDirection);
    // 1 when the character can jump (CanJump; the direction is not looked
    // at), 0 otherwise; the flight time of the hop is kept, and the jump's
    // end is reached when a character in mode 6 stands on ground again.
    virtual TSI32  DetectJumpMode(gEDirection a_enuDirection);
    virtual TSBool HasReachedJumpEnd() const { return m_bJumpEndReached; }
    gEClimbMode    GetLastCTRClimbMode() const { return static_cast<gEClimbMode>(m_ClimbReport.m_iResult); }
    TSF32          GetLastCTRClimbFlightDuration() const { return m_fClimbFlight; }
    TSBool         GetLastCTRClimbEdgeDetected() const { return m_ClimbReport.m_iResult != 0; }
    TSF32          GetLastJTRJumpFlightDuration() const { return m_fJumpFlight; }
    void           SetClimbBeginPlayed(TSBool a_bPlayed) { m_bClimbBeginPlayed = a_bPlayed; }
    // The distance slid in mode 14 since the last reset.
    TSF32  GetSlideDistance() const { return m_fSlideDistance; }
    void   ResetSlideDistance() { m_fSlideDistance = 0.0f; }
    TSBool IsLevitating() const { return m_enuMode == gECharMovementMode_Levitate; }
    // At (or over) ms_fLevitationMaxHeight above the ground, or without
    // ground below, while levitating.
    virtual TSBool HasReachedLevitationBounds() const { return IsLevitating() && m_bLevitationBounds; }
    // The last step's rise in parts of ms_fLevitationUpSpeed (0 to 1); 0
    // unless levitating.
    virtual TSF32 GetLevitationUpVeloPercentage() const { return IsLevitating() ? m_fLevitationUp : 0.0f; }
    // A climb in mode 7 first rises to the ledge's height above where it
    // started (the jump target), then moves onto the ledge (the final
    // target); true when no climb runs.
    virtual TSBool HasReachedClimbJumpTarget() const { return m_iClimbStage != 1; }
    virtual TSBool HasReachedClimbFinalTarget() const { return m_iClimbStage == 0; }
    // Lifts the character until it is at least the height above the ground
    // (rising at the up speed) while it moves forward at the forward speed
    // (cm and cm/s), without gravity. Start begins a lift; a lift goes on
    // while it is called again before every step (start false continues a
    // running one only) and ends at the first step without a call. False
    // for bad values or when nothing runs.
    virtual TSBool LiftUpToMinHeightAndMoveFwd(TSF32 a_fMinHeight, TSF32 a_fUpSpeed, TSF32 a_fForwardSpeed,
                                               TSBool a_bStart);
    TSBool         IsLifting() const { return m_Lift.m_bActive; }
    // The entity whose ground the character stood on at the last step
    // (null when unknown or not on ground).
    eCEntity *     GetFloorEntity() const { return m_FloorEntity.GetEntity(); }
    virtual TSBool IsStuck() const { return m_bStuck; }

    // --- commands -----------------------------------------------------------------------------
    // Changes the mode; the previous becomes the last mode.
    virtual void SetMovementMode(gECharMovementMode a_enuMode);
    // Stops every wish; settle also makes the goal pose the current position
    // and facing (the current and the latest goal) and places the rigid body
    // there at rest.
    virtual void StopMovement(TSBool a_bSettle);
    virtual void EnableGravitation(TSBool a_bEnable) { m_bGravitation = a_bEnable; }
    // The next goal; on the way: more goals follow (no stop there); latest:
    // it is also the way's last goal.
    virtual void SetGoalPose(bCMotion const & a_Pose, TSBool a_bOnTheWay, TSBool a_bLatest);
    virtual void SetHalfSpeedTimer(TSF32 a_fSeconds);
    // Starts a jump along the poses; false (nothing starts) without poses.
    virtual TSBool ActivateFreeNavigationJump(bTValArray<bCMotion> const & a_arrPoses);
    // A non-zero direction clears the target; zero with keep false clears
    // the look-at.
    virtual void SetAlignmentLookAt(bCVector const & a_vecDirection, TSBool a_bKeep);
    // A target clears the look-at; clearing the target with stop set stops
    // a standing character.
    virtual void SetAlignmentTarget(eCEntity const * a_pTarget, TSBool a_bStop);
    virtual void SetDebugMode(TSBool a_bOn) { m_bDebugMode = a_bOn; }
    // Ramps up over the fade-in, holds for the duration, ramps down over the
    // fade-out; non-finite or negative times refuse it.
    virtual void SetAdditionalMovementVelo(bCVector const & a_vecVelocity, TSF32 a_fFadeIn, TSF32 a_fDuration,
                                           TSF32 a_fFadeOut);
    // The position and ground are searched again (now, or at the next step).
    virtual void MarkSpatialStateAsUninited(TSBool a_bSearchNow);
    virtual void EnableMovementFromSPU(TSBool a_bOn) { m_bMoveFromSPU = a_bOn; }
    // Without a limit the character turns freely again.
    virtual void EnableRotationFromSPU(TSBool a_bOn)
    {
        m_bRotateFromSPU   = a_bOn;
        m_bRotationLimited = TSFalse;
    }
    // On with a limit of non-zero length, the character's own turning (keys,
    // mouse, camera) stays within the limit around the facing it has now:
    // up to X degrees to the left and Y degrees to the right.
    virtual void EnableRotationFromSPU(TSBool a_bOn, bCVector2 const & a_vecLimit);
    // Clears the velocity's height and moves the character by it while on.
    virtual void EnableCombatMovementFromSPU(TSBool a_bOn, eCEntityProxy const & a_Target, bCVector & a_vecVelocity);
    // Turns the character to the direction while on.
    virtual void EnableCombatRotationFromSPU(TSBool a_bOn, bCVector & a_vecDirection);
    virtual void SetClimbLoopPlayed(TSBool a_bPlayed) { m_bClimbLoopPlayed = a_bPlayed; }
    TSBool       IsGravitationEnabled() const { return m_bGravitation; }
    // The deterministic kinematic test mode: no ground search, no falling.
    void SetKinematicTestMode(TSBool a_bOn) { m_bKinematicTest = a_bOn; }

    // --- properties ---------------------------------------------------------------------------
    TSF32  GetForwardSpeedMax() const { return m_fForwardSpeedMax; }
    void   SetForwardSpeedMax(TSF32 a_fSpeed) { m_fForwardSpeedMax = a_fSpeed; }
    TSF32  GetStepHeight() const { return m_fStepHeight; }
    void   SetStepHeight(TSF32 a_fHeight) { m_fStepHeight = a_fHeight; }
    TSBool GetForceGroundAlignment() const { return m_bForceGroundAlignment; }
    void   SetForceGroundAlignment(TSBool a_bOn) { m_bForceGroundAlignment = a_bOn; }
    TSBool GetDisableRotation() const { return m_bDisableRotation; }
    void   SetDisableRotation(TSBool a_bOn) { m_bDisableRotation = a_bOn; }
    TSBool GetDisableTranslation() const { return m_bDisableTranslation; }
    void   SetDisableTranslation(TSBool a_bOn) { m_bDisableTranslation = a_bOn; }

private:
    eCGeometryEntity * GetGeometryEntity();
    TSF32              SpeedFactor() const;
    // The additional velocity's share this frame (0 to 1, averaged).
    bCVector TakeAdditionalVelocity(TSF32 a_fSeconds);
    // Moves towards the goal or along the jump; true when it moved the
    // position.
    TSBool StepTowardsGoal(bCVector & a_vecPos, TSF32 a_fSeconds);
    // The horizontal way from a_vecFrom towards a_vecTo that the walker's
    // body makes among the shapes it collides with: it stops ms_fWallGap
    // short of what it meets and slides along it for the rest of the way.
    // The body is swept from the step height up, so that what the step
    // height climbs is left to the ground search. a_vecTo's height is kept.
    bCVector SlideAlongShapes(bCVector const & a_vecFrom, bCVector const & a_vecTo);
    // The walker's body: the radius and the top over the feet of its
    // entity's first capsule of the movement's shape group, or the defaults.
    void GetBody(TSF32 & a_fRadius, TSF32 & a_fTop);
    // At the way's last goal: turns towards the facing of the latest goal
    // pose at ms_fTurnSpeed, unless an alignment or DisableRotation rules
    // the facing.
    void TurnToLatestGoal(TSF32 a_fSeconds);
    // The direction in the world, horizontal and of length 1.
    bCVector WorldDirection(gEDirection a_enuDirection) const;
    // The ground searched from far above the point down to far below it.
    TSBool FindGroundY(bCVector const & a_vecPoint, TSF32 & a_fY);
    // The climb, lift and levitation steps; true when they placed the
    // character this step (no ground search or fall then).
    TSBool StepClimb(bCVector & a_vecPos, TSF32 a_fSeconds);
    TSBool StepLift(bCVector & a_vecPos, TSF32 a_fSeconds);
    TSBool StepLevitation(bCVector & a_vecPos, TSF32 a_fSeconds);
    // Hurts the character once a second while it stands on a floor with a
    // damage component.
    void StepFloorDamage(eCEntity * a_pFloor, TSF32 a_fSeconds);
    // A stuck character whose goto runs asks its navigation to place it at
    // its next goal.
    void WantJumpToNextNavPoint();
    // The entity's navigation component; null without one.
    gCNavigation_PS * GetNavigation();
    // Starts the player's goto walk while his navigation's goto is under
    // way, and ends it once he stands on the goal or has none.
    void UpdateGotoWalk();
    // The player's keys move him, but for his goto walk.
    TSBool IsMovedByKeys() const { return GetMovementIsControledByPlayer() && !m_bGotoWalk; }
    // Asks the navigation admin whether the character at the position
    // touches water and whether that water makes it wade.
    void DetectWater(bCVector const & a_vecPosition);
    // The mode a moving character takes: walk when asked to or wading, run
    // otherwise.
    gECharMovementMode GetMovingMode(TSBool a_bWalk) const;
    // The ground at the point belongs to no entity with collision shapes
    // that are not climbable.
    TSBool IsClimbableGround(bCVector const & a_vecPoint);
    // The entity's NPC component says it is dead.
    TSBool           IsOwnerDead() const;
    eCRigidBody_PS * GetRigidBody();
    // Holds the entity's rigid body as the movement places it: rotations
    // frozen, locked and without gravity; all positions frozen while it
    // stands, its height while it walks on the ground, none while it falls
    // or rises; its step poses at the placed position. A rag-doll's body is
    // the simulation's: free, with gravity and its own rotation.
    void SyncBody(eCRigidBody_PS & a_Body, bCVector const & a_vecPos);
    // Sets the entity's matrix as the movement's own move.
    void PlaceEntity(eCGeometryEntity & a_Entity, bCMatrix const & a_matWorld);

protected:
    // The entity whose surface the ground ray found below the point; null
    // without one or without a physics scene.
    virtual eCEntity * GetGroundEntity(bCVector const & a_vecPoint);
    // The ground ray: true with the distance (and the entity hit, when
    // asked) when ground lies below the point.
    TSBool TraceGround(bCVector const & a_vecPoint, TSBool a_bIgnoreSelf, TSF32 & a_fDistance, eCEntity ** a_ppEntity);

private:
    void WatchProgress(bCVector const & a_vecPos, TSF32 a_fSeconds);

    CProcessor m_Processor;
    // Properties.
    // ms_fDefaultSpeed and ms_fDefaultStepHeight from
    // PostInitializeProperties, which the constructor runs as well.
    TSF32  m_fForwardSpeedMax      = 0.0f;
    TSF32  m_fStepHeight           = 0.0f;
    TSBool m_bForceGroundAlignment = TSFalse;
    TSBool m_bDisableRotation      = TSFalse;
    TSBool m_bDisableTranslation   = TSFalse;
    // State.
    gECharMovementMode m_enuMode     = gECharMovementMode_Stand;
    gECharMovementMode m_enuLastMode = gECharMovementMode_None;
    bCVector           m_vecGoal{0.0f, 0.0f, 0.0f};
    TSF32              m_fYaw           = 0.0f; // degrees, turning right is positive
    TSBool             m_bYawKnown      = TSFalse;
    TSF32              m_fFallSpeed     = 0.0f;
    TSF32              m_fFallDistance  = 0.0f;
    TSBool             m_bFloorFixed    = TSTrue;
    TSBool             m_bGravitation   = TSTrue;
    TSBool             m_bKinematicTest = TSFalse;
    // Wishes of this frame: -1, 0 or 1, and the turn in degrees.
    TSI32  m_iForward                   = 0;
    TSI32  m_iRight                     = 0;
    TSBool m_bWalk                      = TSFalse;
    TSF32  m_fTurnKeys                  = 0.0f; // -1 .. 1 from the turn keys
    TSF32  m_fTurnAxis                  = 0.0f; // degrees from the mouse
    TSBool m_arrHeld[gEActionKey_Count] = {};
    // Goals.
    TSBool               m_bHasGoal   = TSFalse;
    TSBool               m_bOnTheWay  = TSFalse;
    TSBool               m_bGotoWalk  = TSFalse; // the player's goto walk
    bCMotion             m_LatestGoal = bCMotion(bCVector(0.0f, 0.0f, 0.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    TSBool               m_bHasLatest = TSFalse;
    TSI32                m_iJumpPose  = -1;
    bTValArray<bCMotion> m_arrJumpPoses;
    // Queries' state.
    bCVector          m_vecLocalVelocity{0.0f, 0.0f, 0.0f};
    TSBool            m_bProcessing = TSFalse;
    gSClimbTestReport m_ClimbReport;
    bCVector          m_vecAlignLookAt{0.0f, 0.0f, 0.0f};
    eCEntityProxy     m_AlignTarget;
    TSBool            m_bDebugMode       = TSFalse;
    TSF32             m_fHalfSpeedTimer  = 0.0f;
    TSBool            m_bSlideFrontally  = TSFalse;
    TSBool            m_bClimbLoopPlayed = TSFalse;
    TSBool            m_bMoveFromSPU     = TSFalse;
    TSBool            m_bRotateFromSPU   = TSFalse;
    bCVector2         m_vecRotationLimit{0.0f, 0.0f};
    TSBool            m_bRotationLimited   = TSFalse;
    TSF32             m_fRotationLimitFrom = 0.0f; // the facing's yaw at the call
    TSBool            m_bSpatialInited     = TSTrue;
    TSBool            m_bWaterContact      = TSFalse;
    TSBool            m_bWading            = TSFalse;
    TSBool            m_bWadeWalk          = TSFalse; // walking to a goal because it wades
    TSBool            m_bCombatMove        = TSFalse;
    bCVector          m_vecCombatVelocity{0.0f, 0.0f, 0.0f};
    TSBool            m_bCombatTurn       = TSFalse;
    TSF32             m_fGroundBias       = 0.0f;
    TSF32             m_fClimbFlight      = 0.0f;
    TSF32             m_fJumpFlight       = 0.0f;
    TSBool            m_bJumpEndReached   = TSFalse;
    TSBool            m_bClimbBeginPlayed = TSFalse;
    TSF32             m_fSlideDistance    = 0.0f;
    bCVector          m_vecStuckFrom{0.0f, 0.0f, 0.0f};
    TSF32             m_fStuckTime = 0.0f;
    TSBool            m_bStuck     = TSFalse;
    bCVector          m_vecCombatDirection{0.0f, 0.0f, 0.0f};
    // Climb: 0 none or done, 1 rising, 2 onto the ledge.
    TSI32    m_iClimbStage = 0;
    TSBool   m_bClimbReady = TSFalse; // a climb test found a ledge
    bCVector m_vecClimbFrom{0.0f, 0.0f, 0.0f};
    TSBool   m_bLevitationBounds = TSFalse;
    TSBool   m_bLevitationAloft  = TSFalse; // has been above the step height
    TSF32    m_fLevitationUp     = 0.0f;
    struct SLift
    {
        TSBool m_bActive = TSFalse, m_bCalled = TSFalse;
        TSF32  m_fMinHeight = 0.0f, m_fUpSpeed = 0.0f, m_fForwardSpeed = 0.0f;
    } m_Lift;
    eCEntityProxy m_FloorEntity;
    TSF32         m_fFloorDamageTime = 0.0f;
    TSBool        m_bPlacing         = TSFalse; // the movement sets the matrix
    struct SAddVelo
    {
        TSBool   m_bActive = TSFalse;
        bCVector m_vecVelocity{0.0f, 0.0f, 0.0f};
        TSF32    m_fFadeIn = 0.0f, m_fDuration = 0.0f, m_fFadeOut = 0.0f, m_fAge = 0.0f;
    } m_AddVelo;
};

#endif
