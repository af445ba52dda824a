/*
 * Exercises the per-camera state with Google Test: its resets and copies, the equality rule of its
 * target data, the geometry of the wanted camera, the smoothing of collision pushes and the
 * per-frame update. The early tests fill a state with marker values, run one operation and compare
 * what was cleared with what survived. The update tests instead pin the global timer to a fixed
 * frame length, so that distances and clocks come out as exact products of speed and time. Those
 * tests must fix the time before they call the update and put the timer back afterwards, because
 * the timer is a singleton shared by the whole test process.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/math/ts_rect.h"
#include "engine/core/ts_timer.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypebase.h"

namespace
{
    // Compares component by component, so a failure names the axis that is off. A tolerance of
    // 0.0f demands exact equality; the reset tests pass it because a reset writes constants and
    // involves no rounding, while computed positions use the default 1e-4f or a wider value.
    void ExpectVector(bCVector const & a_vecActual, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fTolerance = 1e-4f)
    {
        EXPECT_NEAR(a_vecActual.GetX(), a_fX, a_fTolerance);
        EXPECT_NEAR(a_vecActual.GetY(), a_fY, a_fTolerance);
        EXPECT_NEAR(a_vecActual.GetZ(), a_fZ, a_fTolerance);
    }

    // Leaves every field the resets touch away from its reset value.
    void Disturb(gSCameraState & a_State)
    {
        gSCameraFrameData & Frame = a_State.Frame;
        Frame.Pose.SetToTranslation(bCVector(1.0f, 2.0f, 3.0f));
        Frame.LastPose.SetToTranslation(bCVector(4.0f, 5.0f, 6.0f));
        Frame.MoveVelocity = Frame.MoveAcceleration = Frame.WantedPosition = Frame.WantedLookAt =
            bCVector(7.0f, 7.0f, 7.0f);
        Frame.CurrentFocalRange = Frame.FocalRangeSpeed = bCVector(8.0f, 8.0f, 8.0f);
        Frame.RotationSpeed = Frame.RotationAcceleration = Frame.FieldOfViewSpeed = Frame.WarmUpClock = 9.0f;
        Frame.FieldOfView                                                                             = 45.0f;
        Frame.JumpClock = Frame.JumpLookClock = 2.0f;
        // CollisionPush holds one value per push side; all of them get 0.5, so a reset that
        // skipped a single side would still be noticed by the loops that check for 0.
        for (TSF32 & fPush : Frame.CollisionPush)
            fPush = 0.5f;
        Frame.LookAt              = bCVector(10.0f, 11.0f, 12.0f);
        Frame.TargetOffset        = bCVector(13.0f, 14.0f, 15.0f);
        Frame.ActiveOverlayEffect = "fx_overlay";

        gSCameraTargetData & Target = a_State.Target;
        Target.TargetSpace.SetToTranslation(bCVector(1.0f, 0.0f, 0.0f));
        Target.CollisionIgnoreList.AddNew();
        Target.OcclusionIgnoreList.AddNew();
        // 300 differs from both reset values in use here: 0 for the distances and -1 for
        // DistanceLimit.
        Target.WantedDistance = Target.Distance = Target.DistanceSpeed = Target.DistanceAcceleration =
            Target.LastWantedDistance = Target.FixRotationDistance = Target.DistanceLimit = 300.0f;
        Target.Angles.SetEulerAngles(10.0f, 20.0f, 0.0f);
        Target.FreeAngles.SetEulerAngles(1.0f, 2.0f, 0.0f);
        Target.Mirrored = Target.DistanceLimitImmediate = Target.CameraChanged = Target.OverlayEffectChanged =
            Target.ResetPending = Target.TargetAirborne = Target.ExternalCamera = Target.ExternalCameraFrozen =
                Target.MoveForward = Target.MoveBackward = Target.MoveLeft = Target.MoveRight = Target.MoveUp =
                    Target.MoveDown = Target.MoveFast = true;
        a_State.Name                                  = "cam_normal";
        // The state's own address serves as a non-null marker. No camera type object lives there,
        // so tests built on Disturb may compare the pointer but must not run anything that calls
        // through it.
        a_State.Type                                  = reinterpret_cast<gCCameraTypeBase *>(&a_State);
    }
} // namespace

TEST(CameraState, NewStateIsCleared)
{
    gSCameraState State;
    EXPECT_TRUE(State.Name.IsEmpty());
    EXPECT_EQ(State.Type, nullptr);
    EXPECT_TRUE(State.Frame.Pose.IsIdentity());
    EXPECT_TRUE(State.Frame.LastPose.IsIdentity());
    // The cleared state is not all zeros: the field of view starts at 120 and both jump clocks at
    // 1000, while the warm-up clock starts at 0. A reset that merely zeroed the memory would fail
    // here.
    EXPECT_EQ(State.Frame.FieldOfView, 120.0f);
    EXPECT_EQ(State.Frame.JumpClock, 1000.0f);
    EXPECT_EQ(State.Frame.JumpLookClock, 1000.0f);
    EXPECT_EQ(State.Frame.WarmUpClock, 0.0f);
    ExpectVector(State.Frame.LookAt, 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectVector(State.Frame.TargetOffset, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(State.Target.TargetSpace.IsIdentity());
    // The distance limit uses -1 for "no limit", since 0 would be a real limit right on the
    // target.
    EXPECT_EQ(State.Target.DistanceLimit, -1.0f);
    EXPECT_EQ(State.Target.Distance, 0.0f);
    EXPECT_FALSE(State.Target.Mirrored);
    EXPECT_FALSE(State.Target.ResetPending);
}

// Runs the two strengths of reset one after the other on a disturbed state. The plain reset must
// leave LastPose, LookAt, TargetOffset and ActiveOverlayEffect at their marker values; ResetAll on
// the frame data then clears the first three as well.
TEST(CameraState, ResetKeepsLastPoseLookAtOffsetAndOverlay)
{
    gSCameraState State;
    Disturb(State);
    State.Reset();

    EXPECT_TRUE(State.Name.IsEmpty());
    EXPECT_EQ(State.Type, nullptr);
    gSCameraFrameData const & Frame = State.Frame;
    EXPECT_TRUE(Frame.Pose.IsIdentity());
    ExpectVector(Frame.MoveVelocity, 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectVector(Frame.WantedLookAt, 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectVector(Frame.CurrentFocalRange, 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectVector(Frame.FocalRangeSpeed, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Frame.RotationSpeed, 0.0f);
    EXPECT_EQ(Frame.FieldOfViewSpeed, 0.0f);
    EXPECT_EQ(Frame.WarmUpClock, 0.0f);
    EXPECT_EQ(Frame.FieldOfView, 120.0f);
    EXPECT_EQ(Frame.JumpClock, 1000.0f);
    EXPECT_EQ(Frame.JumpLookClock, 1000.0f);
    for (TSF32 fPush : Frame.CollisionPush)
        EXPECT_EQ(fPush, 0.0f);
    // What a plain reset leaves alone.
    ExpectVector(Frame.LastPose.GetTranslation(), 4.0f, 5.0f, 6.0f, 0.0f);
    ExpectVector(Frame.LookAt, 10.0f, 11.0f, 12.0f, 0.0f);
    ExpectVector(Frame.TargetOffset, 13.0f, 14.0f, 15.0f, 0.0f);
    EXPECT_EQ(Frame.ActiveOverlayEffect, bCString("fx_overlay"));

    gSCameraTargetData const & Target = State.Target;
    EXPECT_TRUE(Target.TargetSpace.IsIdentity());
    EXPECT_EQ(Target.CollisionIgnoreList.GetCount(), 0);
    EXPECT_EQ(Target.OcclusionIgnoreList.GetCount(), 0);
    EXPECT_EQ(Target.DistanceLimit, -1.0f);
    EXPECT_EQ(Target.WantedDistance, 0.0f);
    EXPECT_EQ(Target.LastWantedDistance, 0.0f);
    EXPECT_EQ(Target.FixRotationDistance, 0.0f);
    EXPECT_EQ(Target.Angles.GetYaw(), 0.0f);
    EXPECT_EQ(Target.FreeAngles.GetPitch(), 0.0f);
    // The flags are joined into one condition, so a single flag left set fails the check, but the
    // message does not tell which one it was.
    EXPECT_FALSE(Target.Mirrored || Target.DistanceLimitImmediate || Target.CameraChanged ||
                 Target.OverlayEffectChanged || Target.ResetPending || Target.TargetAirborne || Target.ExternalCamera ||
                 Target.ExternalCameraFrozen || Target.MoveForward || Target.MoveFast);

    // Works on the state the plain reset has just left, so the surviving fields still hold 4/5/6,
    // 10/11/12 and 13/14/15. That is what makes the following zero checks prove something about
    // ResetAll.
    State.Frame.ResetAll();
    EXPECT_TRUE(State.Frame.LastPose.IsIdentity());
    ExpectVector(State.Frame.LookAt, 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectVector(State.Frame.TargetOffset, 0.0f, 0.0f, 0.0f, 0.0f);
}

// ResetFrameFlags drops the requests and movement inputs that belong to one frame, together with
// the free angles, and keeps what describes the target from frame to frame. Clearing a distance or
// the main angles here would make the camera lose its place after each frame.
TEST(CameraState, FrameFlagResetKeepsTheTargetsShape)
{
    gSCameraState State;
    Disturb(State);
    State.Target.ResetFrameFlags();
    gSCameraTargetData const & Target = State.Target;
    EXPECT_FALSE(Target.CameraChanged || Target.OverlayEffectChanged || Target.ResetPending ||
                 Target.DistanceLimitImmediate || Target.ExternalCamera || Target.ExternalCameraFrozen ||
                 Target.MoveForward || Target.MoveBackward || Target.MoveLeft || Target.MoveRight || Target.MoveUp ||
                 Target.MoveDown || Target.MoveFast);
    EXPECT_EQ(Target.FreeAngles.GetYaw(), 0.0f);
    EXPECT_EQ(Target.FreeAngles.GetPitch(), 0.0f);
    // Not a frame flag: airborne, mirrored, the distances and the angles.
    EXPECT_TRUE(Target.TargetAirborne);
    EXPECT_TRUE(Target.Mirrored);
    EXPECT_EQ(Target.Distance, 300.0f);
    EXPECT_EQ(Target.DistanceLimit, 300.0f);
    // Disturb called SetEulerAngles(10, 20, 0), so a yaw of 10 also shows the argument order: yaw
    // first, pitch second.
    EXPECT_EQ(Target.Angles.GetYaw(), 10.0f);
}

// Checks the copy constructor and the assignment operator separately, with fields picked from the
// name and type, the frame data and the target data. A member added to the state needs handling in
// both ways of copying.
TEST(CameraState, CopyCopiesAllThreeParts)
{
    gSCameraState Source;
    Disturb(Source);
    gSCameraState Copy(Source);
    EXPECT_EQ(Copy.Name, bCString("cam_normal"));
    EXPECT_EQ(Copy.Type, Source.Type);
    EXPECT_EQ(Copy.Frame.ActiveOverlayEffect, bCString("fx_overlay"));
    EXPECT_EQ(Copy.Frame.CollisionPush[gECameraPushSide_Back], 0.5f);
    EXPECT_EQ(Copy.Target.CollisionIgnoreList.GetCount(), 1);
    EXPECT_TRUE(Copy.Target.IsEqual(Source.Target));

    gSCameraState Assigned;
    Assigned = Source;
    // Resetting the source after the assignment proves that the assigned state has its own name
    // and lists. If the list storage were shared, emptying the source would also bring Assigned's
    // count from 1 to 0.
    Source.Reset();
    EXPECT_EQ(Assigned.Name, bCString("cam_normal"));
    EXPECT_EQ(Assigned.Target.OcclusionIgnoreList.GetCount(), 1);
    // The reset source has limit -1, which matches any limit, so the inequality has to come from
    // other compared fields, such as a wanted distance of 300 against 0 or a yaw of 10 against 0.
    EXPECT_FALSE(Assigned.Target.IsEqual(Source.Target));
}

// SetCameraType has two independent reasons to touch the clocks: a change of the type pointer puts
// JumpLookClock back to 1000, and the two switches restart the warm-up and drop the pushes. The
// three calls separate these effects.
TEST(CameraState, SetCameraTypeRestartsClocksOnlyAsAsked)
{
    gSCameraState State;
    // Both pointers are bare addresses used only as distinct identities. They have to differ, so
    // Frame must not sit at offset 0 of the state; otherwise the switch to pSecond would count as
    // the same type and JumpLookClock would stay at 3.
    auto * const  pFirst                             = reinterpret_cast<gCCameraTypeBase *>(&State);
    auto * const  pSecond                            = reinterpret_cast<gCCameraTypeBase *>(&State.Frame);
    State.Type                                       = pFirst;
    State.Frame.JumpLookClock                        = 3.0f;
    State.Frame.WarmUpClock                          = 4.0f;
    State.Frame.CollisionPush[gECameraPushSide_Left] = 0.4f;

    // Same type, no switches: only the name changes.
    State.SetCameraType("cam_a", pFirst, false, false);
    EXPECT_EQ(State.Name, bCString("cam_a"));
    EXPECT_EQ(State.Frame.JumpLookClock, 3.0f);
    EXPECT_EQ(State.Frame.WarmUpClock, 4.0f);
    EXPECT_EQ(State.Frame.CollisionPush[gECameraPushSide_Left], 0.4f);

    // Another type: the jump look clock is at rest again.
    State.SetCameraType("cam_b", pSecond, false, false);
    EXPECT_EQ(State.Type, pSecond);
    EXPECT_EQ(State.Frame.JumpLookClock, 1000.0f);
    EXPECT_EQ(State.Frame.WarmUpClock, 4.0f);

    // Lowered from 1000 again, because the next call keeps the type and only a value away from
    // rest can show that the clock was left alone.
    State.Frame.JumpLookClock = 3.0f;
    // Both switches go on together, so clearing the warm-up clock and clearing the pushes are
    // checked as a pair. The 0.4 on the left side has survived the two earlier calls and is what
    // the loop sees removed.
    State.SetCameraType("cam_b", pSecond, true, true);
    EXPECT_EQ(State.Frame.JumpLookClock, 3.0f);
    EXPECT_EQ(State.Frame.WarmUpClock, 0.0f);
    for (TSF32 fPush : State.Frame.CollisionPush)
        EXPECT_EQ(fPush, 0.0f);
}

TEST(CameraState, SetDistanceAndEquality)
{
    gSCameraTargetData A;
    // SetDistance writes four fields at once: the wanted, current and last wanted distance and
    // also the limit. Code that wants no limit afterwards has to set DistanceLimit back to -1
    // itself.
    A.SetDistance(250.0f);
    EXPECT_EQ(A.WantedDistance, 250.0f);
    EXPECT_EQ(A.Distance, 250.0f);
    EXPECT_EQ(A.LastWantedDistance, 250.0f);
    EXPECT_EQ(A.DistanceLimit, 250.0f);

    gSCameraTargetData B(A);
    EXPECT_TRUE(A.IsEqual(B));
    // Either limit at -1 (none) matches any limit; two set limits must agree.
    B.DistanceLimit = -1.0f;
    EXPECT_TRUE(A.IsEqual(B));
    EXPECT_TRUE(B.IsEqual(A));
    B.DistanceLimit = 100.0f;
    EXPECT_FALSE(A.IsEqual(B));

    // Fields outside the comparison do not matter; those inside do.
    gSCameraTargetData C(A);
    C.ResetPending = true;
    C.CollisionIgnoreList.AddNew();
    C.FreeAngles.SetYaw(5.0f);
    EXPECT_TRUE(A.IsEqual(C));

    struct SCase
    {
        char const * pName;
        void (*pChange)(gSCameraTargetData &);
    };
    // One row for each compared field, DistanceLimit aside, which has its own rule above. The
    // lambdas capture nothing, so they convert to the plain function pointer. A field added to
    // IsEqual needs a row here, or dropping it later would go unnoticed.
    SCase const Cases[] = {
        {"TargetSpace", [](gSCameraTargetData & a_T) { a_T.TargetSpace.SetToTranslation(bCVector(0.0f, 1.0f, 0.0f)); }},
        {"WantedDistance", [](gSCameraTargetData & a_T) { a_T.WantedDistance += 1.0f; }},
        {"DistanceLimitImmediate", [](gSCameraTargetData & a_T) { a_T.DistanceLimitImmediate = true; }},
        {"Yaw", [](gSCameraTargetData & a_T) { a_T.Angles.SetYaw(1.0f); }},
        {"Pitch", [](gSCameraTargetData & a_T) { a_T.Angles.SetPitch(1.0f); }},
        {"Mirrored", [](gSCameraTargetData & a_T) { a_T.Mirrored = true; }},
        {"FixRotationDistance", [](gSCameraTargetData & a_T) { a_T.FixRotationDistance = 2.0f; }},
        {"Distance", [](gSCameraTargetData & a_T) { a_T.Distance += 1.0f; }},
        {"DistanceSpeed", [](gSCameraTargetData & a_T) { a_T.DistanceSpeed = 1.0f; }},
        {"DistanceAcceleration", [](gSCameraTargetData & a_T) { a_T.DistanceAcceleration = 1.0f; }},
        {"LastWantedDistance", [](gSCameraTargetData & a_T) { a_T.LastWantedDistance += 1.0f; }},
    };
    for (SCase const & Case : Cases)
    {
        // Starts from a fresh copy of A in each round; with a shared object the first change would
        // already make it unequal and hide a field that the comparison ignores.
        gSCameraTargetData D(A);
        Case.pChange(D);
        EXPECT_FALSE(A.IsEqual(D)) << Case.pName;
    }
}

TEST(CameraState, WantedCameraOrbitsTheTarget)
{
    gSCameraTargetData Target;
    Target.TargetSpace.SetToTranslation(bCVector(100.0f, 50.0f, -20.0f));
    bCVector vecPosition;
    bCVector vecLookAt;

    // Distance 0: on the target, looking one unit ahead along +Z.
    Target.Distance = 0.0f;
    // At distance 0 the camera stands on the target itself, so a look-at point on the target would
    // leave no view direction. That is why the look-at z is -20 + 1 = -19 here, while at 200 it is
    // the target's own -20.
    EXPECT_TRUE(Target.ComputeWantedCamera(vecPosition, vecLookAt, nullptr));
    ExpectVector(vecPosition, 100.0f, 50.0f, -20.0f);
    ExpectVector(vecLookAt, 100.0f, 50.0f, -19.0f);

    // Straight behind the target at the distance, looking at it.
    Target.Distance = 200.0f;
    Target.ComputeWantedCamera(vecPosition, vecLookAt, nullptr);
    ExpectVector(vecPosition, 100.0f, 50.0f, -220.0f);
    ExpectVector(vecLookAt, 100.0f, 50.0f, -20.0f);

    // Yaw 90: the view turns from +Z to +X; mirrored turns it to -X.
    Target.Angles.SetEulerAngles(90.0f, 0.0f, 0.0f);
    Target.ComputeWantedCamera(vecPosition, vecLookAt, nullptr);
    // The camera sits opposite to the view direction: looking along +X from 200 behind gives x =
    // 100 - 200 = -100. When mirrored, the view runs along -X and x becomes 100 + 200 = 300.
    ExpectVector(vecPosition, -100.0f, 50.0f, -20.0f);
    Target.Mirrored = true;
    Target.ComputeWantedCamera(vecPosition, vecLookAt, nullptr);
    ExpectVector(vecPosition, 300.0f, 50.0f, -20.0f);
    Target.Mirrored = false;

    // A positive pitch looks down on the target: the camera is above it.
    Target.Angles.SetEulerAngles(0.0f, 30.0f, 0.0f);
    Target.ComputeWantedCamera(vecPosition, vecLookAt, nullptr);
    // With sin 30° = 0.5 the camera is 200 × 0.5 = 100 higher, at y = 150, and about 173.2 behind,
    // at z ≈ -193.2. The distance to the target stays 200, since pitch moves the camera on a
    // sphere around it.
    ExpectVector(vecPosition, 100.0f, 50.0f + 200.0f * std::sin(30.0f * g_fDegToRad),
                 -20.0f - 200.0f * std::cos(30.0f * g_fDegToRad));

    // The angles are measured in the target space's own frame.
    Target.TargetSpace.SetToRotationAxisY(90.0f * g_fDegToRad);
    // Written after the rotation, so the space ends up at the origin whatever the rotation call
    // does to the translation.
    Target.TargetSpace.AccessTranslation() = bCVector(0.0f, 0.0f, 0.0f);
    Target.Angles.Clear();
    Target.ComputeWantedCamera(vecPosition, vecLookAt, nullptr);
    // The space itself is turned by 90 degrees and the angles are zero, which gives the same
    // offset as yaw 90 in an unturned space: 0 - 200 = -200 on X.
    ExpectVector(vecPosition, -200.0f, 0.0f, 0.0f);
    ExpectVector(vecLookAt, 0.0f, 0.0f, 0.0f);
}

// Moves a single side's push towards its wanted value for one time step and shifts the position by
// the result. Rising depends on the gap, the marked and fast switches and the side; falling has
// its own slower rate per side and ignores the switches in the rows tested.
TEST(CameraState, CollisionPushFollowsItsWantedValue)
{
    TSF32 const dt = 0.05f;
    struct SCase
    {
        char const *     pName;
        gECameraPushSide eSide;
        TSF32            fCurrent;
        TSF32            fWanted;
        bool             bMarked;
        bool             bFast;
        TSF32            fExpected;
    };
    // Worked values for dt = 0.05: the slow marked left push goes to 0.9 - 0.25 = 0.65, the fast
    // one to 0.05 × 0.9 × 8 = 0.36, and the unmarked one to only 0.3 × 0.05 = 0.015. The bottom
    // case clamps 5 to 1, leaving a gap of 0.05 and a step of 0.02. "falls to wanted" would reach
    // 0.485 at the decay rate but is held at 0.49.
    SCase const Cases[] = {
        // A marked left push far from its wanted value closes to within 0.25.
        {"left marked slow", gECameraPushSide_Left, 0.0f, 0.9f, true, false, 0.65f},
        // Fast: the full rate of the gap.
        {"left marked fast", gECameraPushSide_Left, 0.0f, 0.9f, true, true, dt * 0.9f * 8.0f},
        // Unmarked: the slow rise only.
        {"left unmarked", gECameraPushSide_Left, 0.0f, 0.9f, false, false, 0.3f * dt},
        // A small gap on the left side rises at the full rate.
        {"left small gap", gECameraPushSide_Left, 0.0f, 0.2f, true, false, dt * 0.2f * 8.0f},
        // A gap between 0.25 and 0.5 rises by 0.25.
        {"right medium gap", gECameraPushSide_Right, 0.0f, 0.4f, true, false, 0.25f},
        // Top: its small-gap bound is large, so marked means the full rate.
        {"top marked", gECameraPushSide_Top, 0.0f, 0.9f, true, false, dt * 0.9f * 8.0f},
        // Top and bottom wanted values are clamped to 1.
        {"bottom clamp", gECameraPushSide_Bottom, 0.95f, 5.0f, true, true, 0.95f + dt * 0.05f * 8.0f},
        {"back marked", gECameraPushSide_Back, 0.0f, 0.5f, true, false, dt * 0.5f * 12.0f},
        {"back unmarked", gECameraPushSide_Back, 0.0f, 0.5f, false, false, 0.6f * dt},
        // Falls at most by the decay rate, and never below the wanted value.
        {"left falls", gECameraPushSide_Left, 0.5f, 0.0f, true, true, 0.5f - 0.3f * dt},
        {"back falls", gECameraPushSide_Back, 0.5f, 0.0f, false, false, 0.5f - 2.0f * dt},
        {"falls to wanted", gECameraPushSide_Top, 0.5f, 0.49f, false, false, 0.49f},
        // A slow rise stops at the wanted value.
        {"rise stops", gECameraPushSide_Top, 0.5f, 0.505f, false, false, 0.505f},
    };
    for (SCase const & Case : Cases)
    {
        gSCameraFrameData Frame;
        Frame.CollisionPush[Case.eSide] = Case.fCurrent;
        bCVector       vecPosition(10.0f, 20.0f, 30.0f);
        // Deliberately not of unit length: the shift is the direction times the push, so a push of
        // 0.65 moves z from 30 to 30 - 2 × 0.65 = 28.7. A function that normalised the direction
        // would fail.
        bCVector const vecDirection(0.0f, 0.0f, 2.0f);
        TSBool const   bPushed = g_SmoothCollisionPush(Frame, Case.eSide, Case.fWanted, vecDirection, Case.bMarked,
                                                       Case.bFast, vecPosition, dt);
        EXPECT_NEAR(Frame.CollisionPush[Case.eSide], Case.fExpected, 1e-6f) << Case.pName;
        // The result is true in the falling cases too, because a part of the push is still held
        // after the step and the position has been moved by it.
        EXPECT_TRUE(bPushed) << Case.pName;
        ExpectVector(vecPosition, 10.0f, 20.0f, 30.0f - 2.0f * Frame.CollisionPush[Case.eSide]);
        // A call may change only its own side's entry; the callers keep the sides apart in one
        // array.
        for (int iSide = 0; iSide < gECameraPushSide_Count; ++iSide)
        {
            if (iSide != Case.eSide)
            {
                EXPECT_EQ(Frame.CollisionPush[iSide], 0.0f) << Case.pName;
            }
        }
    }

    // Nothing wanted and nothing held: no push and the position stays.
    gSCameraFrameData Frame;
    // A separate frame with no held pushes. The function reports false and must leave the position
    // bit for bit as it was, hence the zero tolerance below.
    bCVector          vecPosition(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(g_SmoothCollisionPush(Frame, gECameraPushSide_Right, 0.0f, bCVector(1.0f, 0.0f, 0.0f), true, true,
                                       vecPosition, dt));
    ExpectVector(vecPosition, 1.0f, 2.0f, 3.0f, 0.0f);
    // A side outside the five changes nothing.
    EXPECT_FALSE(g_SmoothCollisionPush(Frame, gECameraPushSide_Count, 1.0f, bCVector(1.0f, 0.0f, 0.0f), true, true,
                                       vecPosition, dt));
}

TEST(CameraState, RunningEffectDefaultsToTheDocumentsValues)
{
    // The object is const and has no initialiser, so the values checked can only come from the
    // struct's own constructor or member initialisers. The times and radii start at -1, which no
    // real time or radius has, so they stay distinct from an explicit 0.
    gSRunningCameraEffect const Effect;
    EXPECT_TRUE(Effect.Name.IsEmpty());
    EXPECT_EQ(Effect.Weight, 1.0f);
    EXPECT_EQ(Effect.Duration, -1.0f);
    EXPECT_EQ(Effect.WarmUp, -1.0f);
    EXPECT_EQ(Effect.CoolDown, -1.0f);
    EXPECT_EQ(Effect.InnerRadius, -1.0f);
    EXPECT_EQ(Effect.OuterRadius, -1.0f);
    EXPECT_TRUE(Effect.Origin.IsIdentity());
    EXPECT_EQ(Effect.Elapsed, 0.0f);
}

namespace
{
    // Makes one timer frame of the given length pass. The empty sleep function keeps the update
    // from waiting in real time, the fixed frame time is given in milliseconds (0.05 s becomes
    // 50), and Update has to come last so that the new length applies to the current frame.
    void SetFrameSeconds(TSF32 a_fSeconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetSleep([](TSU32, void *) {}, nullptr);
        Timer.SetFixedFrameTime(a_fSeconds * 1000.0f);
        Timer.Update(TSFalse);
    }

    // Scope guard for the frame length. It is the first local in the tests that use it, so it is
    // destroyed last, after the states and types that were updated with it. The destructor sets
    // the fixed time to 0 and restarts the timer, so later tests do not inherit the frame length.
    struct SFrameTime
    {
        explicit SFrameTime(TSF32 a_fSeconds) { SetFrameSeconds(a_fSeconds); }
        ~SFrameTime()
        {
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().Restart();
        }
    };

    // Owns the reference that CreateObject returns and gives it back in the destructor. Copying is
    // deleted because two holders would release the same reference twice.
    struct SType
    {
        SType() : p(static_cast<gCCameraTypeBase *>(gCCameraTypeBase::CreateObject())) {}
        ~SType() { p->ReleaseReference(); }
        SType(SType const &)                        = delete;
        SType &            operator=(SType const &) = delete;
        gCCameraTypeBase * operator->() const { return p; }
        gCCameraTypeBase * p;
    };
} // namespace

TEST(CameraStateUpdate, FreeCameraSpeeds)
{
    SFrameTime const Time(0.05f);
    struct SCase
    {
        TSF32 fSpeed;
        TSF32 fFactor;
        bool  bFast;
        TSF32 fCentimetresPerSecond;
    } const arrCases[] = {{0.0f, 0.0f, false, 400.0f}, {0.0f, 0.0f, true, 2400.0f}, {100.0f, 3.0f, true, 300.0f}};
    // Without a type, a speed or factor of 0 selects 400 cm/s and a factor of 6, so fast movement
    // gives 400 × 6 = 2400. Explicit values give 100 × 3 = 300. In a frame of 0.05 s the camera
    // travels 20, 120 and 15 cm along +Z.
    for (SCase const & Case : arrCases)
    {
        gSCameraState State;
        State.Target.MoveForward = true;
        State.Target.MoveFast    = Case.bFast;
        State.MoveFreeCamera(Case.fSpeed, Case.fFactor);
        ExpectVector(State.Frame.Pose.GetTranslation(), 0.0f, 0.0f, Case.fCentimetresPerSecond * 0.05f, 1e-3f);
    }
    // Left and right move level, up and down along the world's up axis.
    gSCameraState State;
    // The camera is rolled by 0.5 radians. Moving along its own tilted right axis would change y
    // by about 20 × sin 0.5 ≈ 9.6 cm; the expected 0 shows that the sideways direction is
    // levelled, and the length of 20 that it is still a full-speed step.
    State.Frame.Pose.SetToRotationAxisZ(0.5f);
    State.Target.MoveRight = true;
    State.MoveFreeCamera(0.0f, 0.0f);
    EXPECT_NEAR(State.Frame.Pose.GetTranslation().GetY(), 0.0f, 1e-5f);
    EXPECT_NEAR(State.Frame.Pose.GetTranslation().GetMagnitude(), 20.0f, 1e-3f);
}

// Follows one complete update with a real type: the pending reset picks the distance, the camera
// jumps, the one-frame requests are consumed and the clocks advance. Without a type, Update does
// nothing of this and returns false.
TEST(CameraStateUpdate, TypeSteps)
{
    SFrameTime const Time(0.05f);
    gSCameraState    Without;
    EXPECT_FALSE(Without.Update(true));

    SType Type;
    Type->SetCamTargetMinDistance(100.0f);
    Type->SetCamTargetMaxDistance(400.0f);
    Type->SetCamJumpOnStart(true);
    gSCameraState State;
    State.SetCameraType(bCString("cam_normal"), Type.p, true, true);
    State.Target.TargetSpace.SetToTranslation(bCVector(0.0f, 170.0f, 0.0f));
    State.Target.ResetPending   = true;
    State.Target.CameraChanged  = true;
    State.Target.TargetAirborne = true;
    // The jump clock rests at 1000, so it is set to 0 to make the advance by one frame, to 0.05,
    // visible.
    State.Frame.JumpClock       = 0.0f;
    ASSERT_TRUE(State.Update(true));
    // The reset distance: min + 0.33 × (max − min); the camera jumps there.
    EXPECT_NEAR(State.Target.Distance, 199.0f, 1e-3f);
    EXPECT_NEAR(State.Target.WantedDistance, 199.0f, 1e-3f);
    ExpectVector(State.Frame.LookAt, 0.0f, 170.0f, 0.0f);
    EXPECT_FALSE(State.Target.ResetPending);
    EXPECT_FALSE(State.Target.CameraChanged);
    // ResetFrameFlags alone leaves the airborne flag set, so Update has to clear it in a step of
    // its own. Whoever sets it must do so again before the next update.
    EXPECT_FALSE(State.Target.TargetAirborne);
    EXPECT_EQ(State.Target.DistanceLimit, -1.0f);
    EXPECT_NEAR(State.Frame.WarmUpClock, 0.05f, 1e-6f);
    EXPECT_NEAR(State.Frame.JumpClock, 0.05f, 1e-6f);
    // A later iteration of the same frame leaves the clocks.
    State.Update(false);
    EXPECT_NEAR(State.Frame.WarmUpClock, 0.05f, 1e-6f);
}

TEST(CameraStateUpdate, FrozenFreeCameraKeepsItsPose)
{
    SFrameTime const Time(0.05f);
    SType            Type;
    gSCameraState    State;
    State.SetCameraType(bCString("cam_normal"), Type.p, true, true);
    State.Frame.Pose.SetToTranslation(bCVector(5.0f, 6.0f, 7.0f));
    State.Frame.FieldOfView = 80.0f;
    // The frozen pass has to come first: it checks that the starting pose and the field of view of
    // 80 are untouched, and the second pass then moves on from there. The flags are set inside the
    // loop because an update consumes them.
    for (bool bFrozen : {true, false})
    {
        State.Target.ExternalCamera       = true;
        State.Target.ExternalCameraFrozen = bFrozen;
        State.Target.MoveUp               = true;
        State.Target.CameraChanged        = true;
        ASSERT_TRUE(State.Update(true));
        EXPECT_FALSE(State.Target.CameraChanged);
        if (bFrozen)
        {
            ExpectVector(State.Frame.Pose.GetTranslation(), 5.0f, 6.0f, 7.0f);
            EXPECT_EQ(State.Frame.FieldOfView, 80.0f);
            // A frozen camera does not read the movement input, and the input stays set; only the
            // moving pass clears it. CameraChanged is cleared in both.
            EXPECT_TRUE(State.Target.MoveUp);
        }
        else
        {
            // Moving up for 0.05 s at the type's default 400 cm/s adds 20 to y: 6 + 20 = 26. The
            // field of view switches to the free camera's default of 60.
            ExpectVector(State.Frame.Pose.GetTranslation(), 5.0f, 26.0f, 7.0f, 1e-3f);
            EXPECT_EQ(State.Frame.FieldOfView, 60.0f);
            EXPECT_FALSE(State.Target.MoveUp);
        }
    }
}

TEST(CameraStateUpdate, NearProbeWithoutObstaclesLetsPushesDecay)
{
    // A long frame of half a second makes the two decay rates easy to tell apart: one push is only
    // lowered, the other reaches its floor.
    SFrameTime const  Time(0.5f);
    gSCameraFrameData Frame;
    Frame.CollisionPush[gECameraPushSide_Left] = 0.5f;
    Frame.CollisionPush[gECameraPushSide_Back] = 0.5f;
    gSCameraState State;
    bCVector      vecPosition(0.0f, 0.0f, 0.0f);
    bCVector      vecLookAt(0.0f, 0.0f, 100.0f);
    // The probe rectangle spans x from -50 to 50 around the view axis. The push left on the left
    // side is applied as a share of that extent, so 0.35 × 50 moves the camera 17.5 to the right.
    Frame.TestNearObstruction(vecPosition, vecLookAt, bCRect(-50, 30, 50, -30), State, false);
    // The left falls by 0.3 × dt, the back by 2 × dt (to 0).
    EXPECT_NEAR(Frame.CollisionPush[gECameraPushSide_Left], 0.35f, 1e-5f);
    // 0.5 - 2 × 0.5 would be -0.5; the push stops at its wanted value of 0 and never turns into a
    // pull.
    EXPECT_EQ(Frame.CollisionPush[gECameraPushSide_Back], 0.0f);
    // A camera looking along +Z has its right axis along +X: the left push
    // moves it away from the left, to +X.
    EXPECT_NEAR(vecPosition.GetX(), -(-50.0f * 0.35f), 1e-3f);
    // The look-at point is set 10 cm ahead of the pushed camera.
    ExpectVector(vecLookAt, vecPosition.GetX(), 0.0f, 10.0f, 1e-3f);
}
