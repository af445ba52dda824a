/*
 * Checks the camera admin and its dumps, from single input actions up to whole frames in a running
 * game. Actions and target calls change the current state's Target record; Process turns that into
 * the Frame record, and from there the pose reaches the main camera and the camera entity. The
 * first tests use a bare admin, the later ones a sandbox game with a sample world and, for the
 * orbit point, physics scenes that answer and record rays. Frame time and process values are
 * shared by the process, so tests that fix the frame time set it back at their end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/app/ts_application.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_cameradump.h"
#include "game/camera/ts_cameraeffectbase.h"
#include "game/movement/ts_movementtypes.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"
#include "ts_testmovement.h"

namespace
{
    // The next frames last the milliseconds.
    void SetFrameTime(TSF32 a_fMilliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        // The sleep callback does nothing, so no test waits in real time for its frames.
        Timer.SetSleep([](TSU32, void *) {}, nullptr);
        Timer.SetFixedFrameTime(a_fMilliseconds);
        // One update puts the new length in force at once; code that asks the timer for the frame
        // time right after this call already gets it.
        Timer.Update(TSFalse);
    }

    // One counted reference to a new document of the class, released at the
    // end of the scope.
    template <typename T> struct SHeld
    {
        // CreateObject returns the base type with one reference already counted, so the holder
        // only casts it and must not add another.
        SHeld() : p(static_cast<T *>(T::CreateObject())) {}
        ~SHeld() { p->ReleaseReference(); }
        // Two holders of the same pointer would release the one reference twice.
        SHeld(SHeld const &)             = delete;
        SHeld & operator=(SHeld const &) = delete;
        T *     operator->() const { return p; }
        // Open to the tests, which hand it to the admin's maps. The holder still gives back only
        // its own reference.
        T *     p;
    };

    // Each test gets a new admin, frames of 20 ms and fresh process values. No game or world is
    // started, so what these tests see comes from the admin and the timer alone.
    class CameraAdminTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // These values are static and outlive an admin; without the reset a test would begin
            // with what the previous one left behind.
            gCCameraAdmin::ResetProcessValues();
            SetFrameTime(20.0f);
        }
        void TearDown() override
        {
            // Zero takes back the fixed frame time, which the timer would otherwise carry into
            // later tests.
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().Restart();
        }

        // A type under the name in the admin's map, made current.
        gCCameraTypeBase * AddType(char const * a_pcName, bool a_bCurrent)
        {
            // The holder releases its reference when the function returns. The pointer handed back
            // is therefore borrowed from the admin's map and is good only while the type stays in
            // it.
            SHeld<gCCameraTypeBase> Type;
            Type->SetFileTitleA(bCString(a_pcName));
            m_Admin.GetCameraTypes().Add(Type.p);
            // Being in the map does not make a type current: with false, the state's Type stays
            // null until a switch by name or a fixed camera picks one.
            if (a_bCurrent)
                m_Admin.AccessCurrentState().SetCameraType(bCString(a_pcName), Type.p, true, true);
            return Type.p;
        }

        // Declared as a member, so it is built anew for each test, and its maps and state start
        // empty.
        gCCameraAdmin m_Admin;
    };
} // namespace

TEST(CameraAdminFrame, IterationsPerFrame)
{
    // Without a reset a frame runs one iteration. With one, the rows fit two seconds of frames, at
    // most 50: 2 / 0.05 = 40, 2 / 0.1 = 20 and 2 / 1.0 = 2, while 2 / 0.03 = 66.7 is cut to 50. A
    // frame time of zero also gives 50 and must not be divided by.
    struct SCase
    {
        bool  bReset;
        TSF32 fFrameTime;
        TSI32 iCount;
    } const arrCases[] = {
        {false, 0.05f, 1}, {true, 0.05f, 40}, {true, 0.005f, 50}, {true, 0.01f, 50},
        {true, 0.03f, 50}, {true, 0.1f, 20},  {true, 1.0f, 2},    {true, 0.0f, 50},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(gCCameraAdmin::GetIterationCount(Case.bReset, Case.fFrameTime), Case.iCount)
            << Case.bReset << " " << Case.fFrameTime;
}

TEST_F(CameraAdminTest, SaveChunkIsVersionTwoThenTheMatrix)
{
    EXPECT_EQ(m_Admin.GetVersion(), 2);
    bCMatrix matSpace;
    matSpace.SetToTranslation(bCVector(100.0f, 170.0f, -50.0f));
    m_Admin.SetCameraTargetSpace(matSpace);
    // The chunk is written from the saved space, not from the live one. Process copies the live
    // space over, so it has to run before the write.
    m_Admin.Process();
    bCMemoryStream Stream;
    ASSERT_EQ(m_Admin.WriteSaveGame(Stream), bEResult_Ok);
    // Four bytes of version, then 16 floats of four bytes each. Stored saves depend on this size
    // and order.
    ASSERT_EQ(Stream.GetSize(), 4 + 64);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU32 u32Version = 0;
    Stream.Read(u32Version);
    EXPECT_EQ(u32Version, 2u);
    for (TSI32 i = 0; i < 16; ++i)
    {
        // The floats come in GetElement order and are compared exactly, since they are stored as
        // they are and not as text.
        TSF32 fElement = 0.0f;
        Stream.Read(fElement);
        EXPECT_EQ(fElement, matSpace.GetElement(i)) << i;
    }

    // Read into another admin: the saved space is restored.
    gCCameraAdmin::ResetProcessValues();
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    // The live space is overwritten with zeros before the read, so that it differs from the one in
    // the stream.
    m_Admin.SetCameraTargetSpace(bCMatrix(0.0f));
    m_Admin.WorldDeactivate();
    ASSERT_EQ(m_Admin.ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_TRUE(m_Admin.GetSavedTargetSpace() == matSpace);
}

TEST_F(CameraAdminTest, ForeignOrShortChunkClearsTheSavedSpace)
{
    bCMatrix matSpace;
    matSpace.SetToTranslation(bCVector(1.0f, 2.0f, 3.0f));
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    // Two rows have a full matrix under a version just below and just above 2; the other two have
    // the right version with 5 floats or none. A matrix that is read in part must not be kept
    // either.
    struct SCase
    {
        TSU32 u32Version;
        TSI32 iMatrixBytes;
    } const arrCases[] = {{1, 64}, {3, 64}, {2, 20}, {2, 0}};
    for (SCase const & Case : arrCases)
    {
        // Puts a matrix other than the identity into the saved space before each row. Without it,
        // the identity left by the row before would let a read that does nothing pass.
        m_Admin.SetCameraTargetSpace(matSpace);
        m_Admin.Process();
        ASSERT_TRUE(m_Admin.GetSavedTargetSpace() == matSpace);
        bCMemoryStream Stream;
        Stream.Write(Case.u32Version);
        // Four bytes of 0x3f make a float of about 0.747, found neither in the identity nor in
        // matSpace, so any element taken from a refused chunk would show.
        for (TSI32 i = 0; i < Case.iMatrixBytes; ++i)
            Stream.Write(static_cast<TSU8>(0x3f));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        m_Admin.ReadSaveGame(Stream);
        EXPECT_TRUE(m_Admin.GetSavedTargetSpace() == matIdentity) << Case.u32Version << " " << Case.iMatrixBytes;
    }
    // A chunk without even its version: reported, nothing restored.
    FaultCapture const Capture;
    bCMemoryStream     Empty;
    m_Admin.ReadSaveGame(Empty);
    EXPECT_TRUE(m_Admin.GetSavedTargetSpace() == matIdentity);
    EXPECT_TRUE(Capture.Reported("the camera chunk ends early"));
}

TEST_F(CameraAdminTest, TurnLeftPressedTurnsTheTargetYaw)
{
    gCCameraTypeBase * const pType = AddType("cam_normal", true);
    pType->SetCamControl_AxisX(true);
    gSCameraTargetData & Target = m_Admin.AccessCurrentState().Target;
    Target.Angles.Clear();
    // b = 0.02 × 1 × −550 = −11; the yaw moves by 0.075 × b.
    EXPECT_EQ(m_Admin.OnAction(gSAction(gEActionKey_TurnLeft, gEActionKind_Pressed, 0.0f, 1.0f)), -1);
    EXPECT_NEAR(Target.Angles.GetYaw(), -0.825f, 1e-5f);
    // An axis gives its value directly: b = −value.
    EXPECT_EQ(m_Admin.OnAction(gSAction(gEActionKey_TurnLeft, gEActionKind_Axis, 0.0f, 2.0f)), -1);
    EXPECT_NEAR(Target.Angles.GetYaw(), -0.825f - 0.15f, 1e-5f);

    // Without the axis switch the camera returns behind the target.
    pType->SetCamControl_AxisX(false);
    // With the switch off, a turn to the right does not add to the yaw; it sets it to zero,
    // whatever had been collected.
    m_Admin.OnAction(gSAction(gEActionKey_TurnRight, gEActionKind_Held, 0.0f, 1.0f));
    EXPECT_EQ(Target.Angles.GetYaw(), 0.0f);
}

TEST_F(CameraAdminTest, PitchIsClampedAndZoomStaysAtZero)
{
    gCCameraTypeBase * const pType  = AddType("cam_normal", true);
    gSCameraTargetData &     Target = m_Admin.AccessCurrentState().Target;
    Target.Angles.Clear();
    // Without the pitch switch a held TurnUp changes nothing.
    m_Admin.OnAction(gSAction(gEActionKey_TurnUp, gEActionKind_Axis, 0.0f, 100.0f));
    EXPECT_EQ(Target.Angles.GetPitch(), 0.0f);
    pType->SetCamControl_AxisY(true);
    m_Admin.OnAction(gSAction(gEActionKey_TurnDown, gEActionKind_Axis, 0.0f, 10000.0f));
    // The limits are not symmetrical: looking down ends at 75 and looking up at -65. The input of
    // 10000 is far beyond both, so the results are the limits themselves and compare exactly.
    EXPECT_EQ(Target.Angles.GetPitch(), 75.0f);
    m_Admin.OnAction(gSAction(gEActionKey_TurnUp, gEActionKind_Axis, 0.0f, 10000.0f));
    EXPECT_EQ(Target.Angles.GetPitch(), -65.0f);

    pType->SetCamControl_AxisZ(true);
    Target.WantedDistance = 300.0f;
    m_Admin.OnAction(gSAction(gEActionKey_ZoomIn, gEActionKind_Axis, 0.0f, 500.0f));
    // Zooming in by 500 from 300 stops at zero; the wanted distance must not become negative, or
    // the camera would pass to the other side of its target.
    EXPECT_EQ(Target.WantedDistance, 0.0f);
    m_Admin.OnAction(gSAction(gEActionKey_ZoomOut, gEActionKind_Pressed, 0.0f, 1.0f));
    // A pressed key is scaled by the frame time here too: 20 in a frame of 0.02 s, that is 1000 a
    // second.
    EXPECT_NEAR(Target.WantedDistance, 20.0f, 1e-4f);

    // Movement keys set and clear the free-fly flags.
    m_Admin.OnAction(gSAction(gEActionKey_MoveLeft, gEActionKind_Pressed, 0.0f));
    // The walk key sets MoveFast, not a flag of its own. Pressed and Held both switch a flag on;
    // Released clears it.
    m_Admin.OnAction(gSAction(gEActionKey_Walk, gEActionKind_Held, 0.0f));
    EXPECT_TRUE(Target.MoveLeft);
    EXPECT_TRUE(Target.MoveFast);
    m_Admin.OnAction(gSAction(gEActionKey_MoveLeft, gEActionKind_Released, 0.0f));
    EXPECT_FALSE(Target.MoveLeft);
}

TEST_F(CameraAdminTest, ResetCurrentCameraAndSwitchByName)
{
    gCCameraTypeBase * const pType = AddType("cam_normal", false);
    pType->SetCamFOV(70.0f);
    // An unknown name is refused before the state is touched, so Type is still null and not some
    // fallback.
    EXPECT_FALSE(m_Admin.SetCurrentCameraByName(bCString("cam_unknown"), true, false));
    EXPECT_EQ(m_Admin.AccessCurrentState().Type, nullptr);

    // The lookup ignores letter case: "CAM_Normal" finds the type filed as "cam_normal".
    ASSERT_TRUE(m_Admin.SetCurrentCameraByName(bCString("CAM_Normal"), false, false));
    gSCameraState & State = m_Admin.AccessCurrentState();
    EXPECT_EQ(State.Type, pType);
    // A switch and a reset are kept apart: the switch marks the camera as changed, but leaves
    // ResetPending off when it was not asked to reset.
    EXPECT_TRUE(State.Target.CameraChanged);
    EXPECT_FALSE(State.Target.ResetPending);
    EXPECT_EQ(State.Target.FixRotationDistance, 0.0f);

    // Three different angles, none of them zero, so that each one shows whether the reset really
    // writes it.
    State.Target.Angles.SetEulerAngles(30.0f, 10.0f, 5.0f);
    m_Admin.ResetCurrentCamera();
    EXPECT_TRUE(State.Target.ResetPending);
    EXPECT_EQ(State.Target.Angles.GetYaw(), 0.0f);
    EXPECT_EQ(State.Target.Angles.GetRoll(), 0.0f);
    // The reset gives a pitch of 25, not zero, so that the camera looks down on its target. The
    // field of view is taken from the type at once, without waiting for a frame.
    EXPECT_EQ(State.Target.Angles.GetPitch(), 25.0f);
    EXPECT_EQ(State.Frame.FieldOfView, 70.0f);
}

TEST_F(CameraAdminTest, FixCameraFromAPointWritesTheCinemaType)
{
    // The type must be in the map under this name before SetFixCamera is called, since the call
    // writes its values into that very object and makes it current.
    gCCameraTypeBase * const pCinema = AddType("cam_cinema", false);
    bCMatrix                 matLook;
    matLook.SetToTranslation(bCVector(0.0f, 0.0f, 300.0f));
    // The look-at point lies 300 along Z from the camera at the origin, which gives the target
    // distance of 300.
    m_Admin.SetFixCamera(matLook, bCVector(0.0f, 0.0f, 0.0f), true, 55.0f, 30.0f, 500.0f, 360.0f, 1000.0f, 900.0f,
                         30.0f, 180.0f, false);
    EXPECT_TRUE(m_Admin.IsFixCameraActive());
    EXPECT_EQ(m_Admin.AccessCurrentState().Type, pCinema);
    EXPECT_TRUE(pCinema->GetFixTargetRotation());
    EXPECT_NEAR(pCinema->GetFixTargetRotationDistance(), 300.0f, 1e-3f);
    // The allowed range is the distance give or take 1: 299 to 301. That leaves the zoom almost no
    // room while the fixed camera is on.
    EXPECT_NEAR(pCinema->GetCamTargetMinDistance(), 299.0f, 1e-3f);
    EXPECT_NEAR(pCinema->GetCamTargetMaxDistance(), 301.0f, 1e-3f);
    EXPECT_EQ(pCinema->GetCamFOV(), 55.0f);
    EXPECT_EQ(pCinema->GetCamMoveDecceleration(), 900.0f);
    gSCameraTargetData const & Target = m_Admin.AccessCurrentState().Target;
    EXPECT_NEAR(Target.Distance, 300.0f, 1e-3f);
    // The camera stands in front of the look-at point: it looks along +Z.
    EXPECT_NEAR(Target.Angles.GetYaw(), 0.0f, 1e-3f);
    EXPECT_NEAR(Target.Angles.GetPitch(), 0.0f, 1e-3f);

    // A target that is not forced is ignored under the fixed camera, even
    // its offset.
    bCVector      vecOffset;
    eCEntityProxy Rotation;
    // Starts as true, so that the false below proves that the getter wrote it.
    bool          bHead = true;
    m_Admin.SetCameraTargets(nullptr, nullptr, true, bCVector(1.0f, 2.0f, 3.0f), false, nullptr, -1.0f);
    m_Admin.GetCameraTargets(Rotation, bHead, vecOffset);
    EXPECT_FALSE(bHead);
    EXPECT_EQ(vecOffset.GetSquareMagnitude(), 0.0f);
    // The same call with the fifth argument, the force flag, set to true: now head and offset are
    // taken although the fixed camera is active.
    m_Admin.SetCameraTargets(nullptr, nullptr, true, bCVector(1.0f, 2.0f, 3.0f), true, nullptr, -1.0f);
    m_Admin.GetCameraTargets(Rotation, bHead, vecOffset);
    EXPECT_TRUE(bHead);
    EXPECT_EQ(vecOffset.GetY(), 2.0f);

    // Stopping returns to "cam_normal" when there is one.
    gCCameraTypeBase * const pNormal = AddType("cam_normal", false);
    // "cam_normal" was added only after the camera was fixed, so the stop has to look the type up
    // by name at this moment.
    m_Admin.StopFixCamera();
    EXPECT_FALSE(m_Admin.IsFixCameraActive());
    EXPECT_EQ(m_Admin.AccessCurrentState().Type, pNormal);
    // The reset is only marked here; the next frame carries it out.
    EXPECT_TRUE(m_Admin.AccessCurrentState().Target.ResetPending);
}

TEST_F(CameraAdminTest, CameraEffectsRunFromTheLast)
{
    SHeld<gCCameraEffectBase> Effect;
    Effect->SetFileTitleA(bCString("quake"));
    m_Admin.GetCameraEffects().Add(Effect.p);
    EXPECT_FALSE(Effect->GetActive());

    bCMatrix matOrigin;
    matOrigin.SetToTranslation(bCVector(5.0f, 0.0f, 0.0f));
    // Each start adds an entry of its own, even for a name that is running already or that no
    // effect has. That makes three entries here, and nothing checks the name at this point.
    m_Admin.StartCameraEffect(matOrigin, bCString("Quake"), 0.5f, 2.0f, 0.1f, 0.2f, 800.0f, 300.0f);
    m_Admin.StartCameraEffect(matOrigin, bCString("nothing"), 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    m_Admin.StartCameraEffect(matOrigin, bCString("Quake"), 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // A reference to the admin's live list, so the later checks see what stopping and running do
    // to it. The order is the order of the starts.
    auto const & arrRunning = m_Admin.GetRunningCameraEffects();
    ASSERT_EQ(arrRunning.GetCount(), 3);
    EXPECT_EQ(arrRunning[0].OuterRadius, 800.0f);
    EXPECT_EQ(arrRunning[0].InnerRadius, 300.0f);
    EXPECT_EQ(arrRunning[0].Elapsed, 0.0f);
    EXPECT_EQ(arrRunning[0].Weight, 0.5f);

    // The exact name only: "quake" stops nothing of "Quake".
    m_Admin.StopCameraEffect(bCString("quake"));
    EXPECT_EQ(arrRunning.GetCount(), 3);
    // Takes out both "Quake" entries, which are not neighbours: the first and the third of the
    // list. The entry between them must survive and move to the front.
    m_Admin.StopCameraEffect(bCString("Quake"));
    ASSERT_EQ(arrRunning.GetCount(), 1);
    EXPECT_TRUE(arrRunning[0].Name == bCString("nothing"));

    // An unknown effect and the base effect both run one frame.
    m_Admin.StartCameraEffect(matOrigin, bCString("Quake"), 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // Both remaining entries end within this one call. Entries are taken out while the list is
    // being run, which is why the order from last to first matters: a removal then does not shift
    // an entry that is still to come.
    m_Admin.RunCameraEffects();
    EXPECT_EQ(arrRunning.GetCount(), 0);
}

TEST_F(CameraAdminTest, ChangedRawFilesQueueOnceByExtension)
{
    struct SCase
    {
        char const * pcPath;
        bool         bType;
        bool         bEffect;
    } const arrCases[] = {
        {"#K4:/data/raw/library/cameratypes/Dummy.XCAT", true, false},
        {"C:\\raw\\Quake.xcae", false, true},
        {"/raw/Other.xml", false, false},
        {"noextension", false, false},
    };
    for (SCase const & Case : arrCases)
    {
        // A new admin for each row, so that its queues hold nothing but the path under test.
        gCCameraAdmin Admin;
        Admin.OnFileChanged(bCString(Case.pcPath));
        Admin.OnFileChanged(bCString(Case.pcPath));
        // Reloading loads nothing here (no such raw files), but a queued
        // type is reported as reloaded, once.
        EXPECT_EQ(bool(Admin.ReloadDirtyFiles()), Case.bType) << Case.pcPath;
        // The first call emptied the queue. A path noted twice must not leave an entry for this
        // second call.
        EXPECT_FALSE(Admin.ReloadDirtyFiles()) << Case.pcPath;
    }
}

TEST_F(CameraAdminTest, AReloadRebindsTheCurrentTypeByName)
{
    gCCameraTypeBase * const pType = AddType("cam_normal", true);
    gSCameraState &          State = m_Admin.AccessCurrentState();
    // Any value above the limit checked below will do; it stands for a camera that has been
    // running for a while.
    State.Frame.WarmUpClock        = 3.0f;
    // A changed file of a type: the current camera takes its type again by
    // name (the warm-up restarts).
    m_Admin.SetCameraTypeFileDirty(bCString("cam_normal"));
    m_Admin.Process();
    EXPECT_EQ(State.Type, pType);
    EXPECT_STREQ(State.Name.GetText(), "cam_normal");
    // Below 1 and not exactly 0, since the Process call that restarts the clock may already have
    // added its own 20 ms.
    EXPECT_LT(State.Frame.WarmUpClock, 1.0f);
    // A current name the map no longer has: "NO_CAMERA" without a type, and
    // the state then does nothing.
    State.Name = "cam_gone";
    // A type other than the current one is marked as changed. That is enough: after any type was
    // reloaded, the current one is looked up again by its name, and "cam_gone" is not found.
    m_Admin.SetCameraTypeFileDirty(bCString("cam_other"));
    m_Admin.Process();
    EXPECT_STREQ(State.Name.GetText(), "NO_CAMERA");
    EXPECT_EQ(State.Type, nullptr);
    // With no type the update reports false and must not reach through the null pointer.
    EXPECT_FALSE(State.Update(true));
}

TEST_F(CameraAdminTest, FreeFlyAndFrozenCameras)
{
    gCCameraTypeBase * const pType = AddType("cam_normal", true);
    gSCameraState &          State = m_Admin.AccessCurrentState();
    // A pose with three different values, so that the copy into TargetSpace below can be told from
    // a default.
    State.Frame.Pose.SetToTranslation(bCVector(10.0f, 200.0f, -300.0f));
    m_Admin.OnToggleFreeFlyCam();
    EXPECT_TRUE(m_Admin.IsFreeFlyCamEnabled());
    EXPECT_FALSE(m_Admin.IsFreeFlyCamFrozen());
    EXPECT_TRUE(State.Target.TargetSpace == State.Frame.Pose);
    // A held key moves the free camera at the type's speed (20 ms: 8 cm);
    // the tuning writes the current type.
    m_Admin.SetFreeCamSpeed(400.0f);
    m_Admin.SetFreeCamFOV(50.0f);
    m_Admin.SetFreeCamTurnSpeedFactor(2.0f, 3.0f);
    EXPECT_EQ(pType->GetFreeCamFOV(), 50.0f);
    EXPECT_EQ(pType->GetFreeCamTurnSpeedFactorUpDown(), 3.0f);
    m_Admin.OnAction(gSAction(gEActionKey_MoveUp, gEActionKind_Held, 0.0f));
    m_Admin.Process();
    EXPECT_NEAR(State.Frame.Pose.GetTranslation().GetY(), 208.0f, 1e-3f);
    EXPECT_EQ(State.Frame.FieldOfView, 50.0f);
    // Turning the free camera collects its angles, scaled by the factor.
    m_Admin.OnAction(gSAction(gEActionKey_TurnRight, gEActionKind_Pressed, 0.0f, 1.0f));
    // Worked out: 0.025 × 0.02 × 550 × 2 = 0.55. The first factor applies to turning sideways and
    // the second, 3, to up and down. The angles go to FreeAngles, not to the orbit angles.
    EXPECT_NEAR(State.Target.FreeAngles.GetYaw(), 0.025f * 0.02f * 550.0f * 2.0f, 1e-5f);
    // Off again: the camera resets behind its target.
    m_Admin.OnToggleFreeFlyCam();
    EXPECT_FALSE(m_Admin.IsFreeFlyCamEnabled());
    EXPECT_TRUE(State.Target.ResetPending);
    // From the normal camera a single call both switches the free camera on and freezes it; there
    // is no need to toggle the free camera first.
    m_Admin.OnToggleFixedCam();
    EXPECT_TRUE(m_Admin.IsFreeFlyCamEnabled());
    EXPECT_TRUE(m_Admin.IsFreeFlyCamFrozen());
}

TEST_F(CameraAdminTest, ListenerCallsFromAnotherThreadWhileProcessing)
{
    // The watcher's loop ends only through this flag. It is atomic because one thread writes it
    // while the other reads it.
    std::atomic<bool> bStop{false};
    std::thread       Watcher(
        [&]
        {
            TSI32 i = 0;
            while (!bStop.load())
            {
                // Seven type names and five effect names come round again and again, so new
                // entries, duplicates and the emptying of the queues by Process fall together in
                // varying order.
                m_Admin.OnFileChanged(bCString::GetFormattedString("cam_%d.xcat", i % 7));
                m_Admin.OnFileChanged(bCString::GetFormattedString("fx_%d.xcae", i % 5));
                ++i;
            }
        });
    for (TSI32 i = 0; i < 200; ++i)
        m_Admin.Process();
    // The order matters: join before the flag is set would wait forever. The thread also has to
    // end before the fixture destroys m_Admin, which it uses by reference.
    bStop.store(true);
    Watcher.join();
    // After the join no more names can arrive, so one reload takes whatever is left and the next
    // finds nothing.
    m_Admin.ReloadDirtyFiles();
    EXPECT_FALSE(m_Admin.ReloadDirtyFiles());
}

TEST_F(CameraAdminTest, DialogRolesNeedNavigation)
{
    // Without speakers nothing is held and the dialog camera stays off; the null entities have to
    // be accepted, not followed.
    m_Admin.SetDialogRoles(nullptr, nullptr, false, false);
    EXPECT_EQ(m_Admin.GetDialogHold(), 0);
    EXPECT_FALSE(m_Admin.IsDialogCameraActive());
    gSDialogCameraState & Dialogue = m_Admin.AccessDialogue();
    EXPECT_FALSE(Dialogue.IsMirrored());
    m_Admin.EnableAutoFocusTargetOverwrite(bCVector(1.0f, 2.0f, 3.0f));
    m_Admin.SetAutoFocusTargetSize(40.0f);
    // Stopping the dialogue also drops the focus point and its size, which were set on the admin
    // and not on the dialogue state. Left in place, they would outlast the dialogue.
    Dialogue.Stop(&m_Admin);
    bCVector vecPoint(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m_Admin.GetAutoFocusTargetOverwrite(vecPoint));
    EXPECT_EQ(m_Admin.GetAutoFocusTargetSize(), 0.0f);
}

TEST_F(CameraAdminTest, IsoCameraRaisesTheSharedMaximumDistance)
{
    gCCameraTypeBase * const pType = AddType("cam_normal", true);
    pType->SetCamTargetMaxDistance(400.0f);
    gSCameraTargetData & Target = m_Admin.AccessCurrentState().Target;
    Target.Angles.SetPitch(10.0f);
    m_Admin.SetIsoCameraEnabled(true);
    m_Admin.UpdateCameraActions();
    // The isometric view keeps the pitch between 35 and 55: 10 is raised to the lower limit here,
    // and 80 is lowered to the upper one further down.
    EXPECT_EQ(Target.Angles.GetPitch(), 35.0f);
    // The maximum is written into the type object itself, so anything else that uses this type
    // sees 1000 instead of 400 from now on.
    EXPECT_EQ(pType->GetCamTargetMaxDistance(), 1000.0f);
    Target.Angles.SetPitch(80.0f);
    m_Admin.UpdateCameraActions();
    EXPECT_EQ(Target.Angles.GetPitch(), 55.0f);
}

TEST(CameraDump, EveryCharacterOfADescriptionReadsBackOrIsRefused)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCCameraAdmin Admin;
    // Every 8-bit character of a description reads back as written, those
    // above 0x7F included; the control characters XML cannot carry are
    // refused and write no file.
    std::u16string strEvery;
    // Starts at 1, because a zero would end the null-terminated description.
    for (TSU32 u32Char = 1; u32Char <= 0xFF; ++u32Char)
    {
        // Below 0x20, XML 1.0 allows only tab, line feed and carriage return; the other control
        // characters cannot be written even as a character reference.
        bool const     bCarried = u32Char >= 0x20 || u32Char == '\t' || u32Char == '\n' || u32Char == '\r';
        // The brackets need escaping, and the trailing space would be lost if the reader trimmed
        // the value. White space in an attribute is also turned into blanks unless it is written
        // as a reference, which is what tab and the line ends test.
        std::u16string strText  = u"<";
        strText += static_cast<char16_t>(u32Char);
        strText += u"> ";
        std::string const strName = "byte" + std::to_string(u32Char);
        EXPECT_EQ(Admin.SaveDump(bCUnicodeString(strName.c_str()), bCUnicodeString(strText.c_str())) != 0, bCarried)
            << u32Char;
        // A refused save must not leave an empty or half-written file behind, as that would later
        // be listed as a dump.
        EXPECT_EQ(Game.Sandbox().Files().Exists("data/appdata/" + strName + ".xdmp"), bCarried) << u32Char;
        if (!bCarried)
            continue;
        // Collects the accepted characters, so that they are tested once more side by side in a
        // single description.
        strEvery += static_cast<char16_t>(u32Char);
        gSCameraDumpData Read;
        ASSERT_TRUE(Admin.LoadDump(bCString(strName.c_str()), &Read)) << u32Char;
        // Built with the stored length, not up to a terminator, so a wrong length shows as well as
        // a wrong character.
        EXPECT_EQ(std::u16string(Read.Description.GetText(), static_cast<std::size_t>(Read.Description.GetLength())),
                  strText)
            << u32Char;
    }
    ASSERT_TRUE(Admin.SaveDump(bCUnicodeString(u"every"), bCUnicodeString(strEvery.c_str())));
    gSCameraDumpData Every;
    ASSERT_TRUE(Admin.LoadDump(bCString("every"), &Every));
    EXPECT_EQ(std::u16string(Every.Description.GetText(), static_cast<std::size_t>(Every.Description.GetLength())),
              strEvery);
    Game.Stop();
}

TEST(CameraDump, SaveAndLoadAStoredView)
{
    CGameSandbox Game;
    // The blanks around the semicolons are uneven on purpose: "90;0; 0" has to be read as three
    // numbers.
    Game.Sandbox().Files().Write("data/appdata/view1.xdmp",
                                 "<CameraDump Pos=\"10; 20; 30\" Rot=\"90;0; 0\" Description=\"by the well\"/>");
    Game.Sandbox().Files().Write("data/appdata/nopos.xdmp", "<CameraDump Rot=\"0; 0; 0\" Description=\"x\"/>");
    Game.Sandbox().Files().Write("data/appdata/tworot.xdmp",
                                 "<CameraDump Pos=\"1; 2; 3\" Rot=\"0; 0\" Description=\"x\"/>");
    Game.Sandbox().Files().Write("data/appdata/words.xdmp",
                                 "<CameraDump Pos=\"a; b; c\" Rot=\"0; 0; 0\" Description=\"x\"/>");
    // A number past the floats: read, it would be written as "inf".
    Game.Sandbox().Files().Write("data/appdata/huge.xdmp",
                                 "<CameraDump Pos=\"1e300; 0; 0\" Rot=\"0; 0; 0\" Description=\"x\"/>");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCCameraAdmin Admin;

    // The name is accepted with and without its extension and leads to the same file.
    for (char const * pcName : {"view1.xdmp", "view1"})
    {
        gSCameraDumpData Data;
        ASSERT_TRUE(Admin.LoadDump(bCString(pcName), &Data)) << pcName;
        EXPECT_EQ(Data.Position.GetX(), 10.0f);
        EXPECT_EQ(Data.Position.GetY(), 20.0f);
        EXPECT_EQ(Data.Position.GetZ(), 30.0f);
        // The file gives the angles in degrees, while the loaded rotation holds radians.
        EXPECT_NEAR(Data.Rotation.GetYaw(), 90.0f * g_fDegToRad, 1e-6f);
        EXPECT_EQ(Data.Description.GetLength(), 11);
    }
    // What is missing or unreadable leaves the data alone.
    for (char const * pcName : {"nopos", "tworot", "words", "huge", "absent", "", "../view1"})
    {
        gSCameraDumpData Data;
        // A marker value: if a failed load wrote even the first coordinate, the 7 would be gone.
        Data.Position = bCVector(7.0f, 7.0f, 7.0f);
        EXPECT_FALSE(Admin.LoadDump(bCString(pcName), &Data)) << pcName;
        EXPECT_EQ(Data.Position.GetX(), 7.0f) << pcName;
    }

    // A saved view reads back: the pose's position (no camera entity) and
    // the description's characters above 0xFF as '?'.
    bCMatrix matPose;
    matPose.SetToTranslation(bCVector(100.0f, 250.0f, -40.5f));
    Admin.AccessCurrentState().Frame.Pose = matPose;
    // The third character is above 0xFF and comes back as a question mark, so the length stays 3
    // and the text does not shift.
    TSWChar const arrDescription[]        = {u'O', u'k', 0x2192, 0};
    ASSERT_TRUE(Admin.SaveDump(bCUnicodeString(u"saved"), bCUnicodeString(arrDescription)));
    gSCameraDumpData Saved;
    ASSERT_TRUE(Admin.LoadDump(bCString("saved"), &Saved));
    EXPECT_EQ(Saved.Position.GetY(), 250.0f);
    EXPECT_EQ(Saved.Position.GetZ(), -40.5f);
    ASSERT_EQ(Saved.Description.GetLength(), 3);
    EXPECT_EQ(Saved.Description.GetAt(2), u'?');
    // A name may not be empty or contain two dots in a row, not even in the middle as in "a..b",
    // where no folder would be left.
    for (char16_t const * pcName : {u"", u"../up", u"a..b"})
        EXPECT_FALSE(Admin.SaveDump(bCUnicodeString(pcName), bCUnicodeString(u"x")));
    TSWChar const arrWithNul[] = {u'a', 0, u'b'};
    // The length of 3 is given so that the zero stays inside the name. Without it the name would
    // end after "a" and be accepted.
    EXPECT_FALSE(Admin.SaveDump(bCUnicodeString(arrWithNul, 3), bCUnicodeString(u"x")));

    // The statistics page lists a page per dump; a dump's page shows where
    // its screen shot is and its position, and its view is a fixed camera
    // 100 cm before the stored view.
    eCStatistic * const pMain = Admin.CreateStatistics();
    ASSERT_NE(pMain, nullptr);
    EXPECT_STREQ(pMain->GetTitle().GetText(), "CameraDump");
    gCCameraDump * pView1 = nullptr;
    TSI32          iPages = 0;
    for (eCStatistic * pChild = pMain->GetFirstChild(); pChild; pChild = pChild->GetNextSibling(), ++iPages)
        if (pChild->GetTitle() == bCString("view1"))
            pView1 = static_cast<gCCameraDump *>(pChild);
    // Five files were written by hand and "saved" was added by the admin; the refused names left
    // nothing. The files that cannot be loaded are counted too, since a page is made for each file
    // and not for each readable view.
    EXPECT_EQ(iPages, 6);
    ASSERT_NE(pView1, nullptr);
    // The page has its items only after an update, so this has to come before the count and the
    // texts.
    pView1->Update();
    ASSERT_EQ(pView1->GetItemCount(), 5);
    EXPECT_STREQ(pView1->GetItemAt(2).m_strText.GetText(), "by the well");
    EXPECT_STREQ(pView1->GetItemAt(3).m_strText.GetText(),
                 "you find the screen shot image here: #K4:/appdata/view1.bmp");
    EXPECT_STREQ(pView1->GetItemAt(4).m_strText.GetText(), "Position: X: 10.00 | Y: 20.00 | Z: 30.00");
    // The stored view becomes a fixed camera, so it goes through the same state as SetFixCamera:
    // IsFixCameraActive is true, and the target distance is the 100 cm.
    pView1->ShowStoredView();
    EXPECT_TRUE(Admin.IsFixCameraActive());
    EXPECT_NEAR(Admin.AccessCurrentState().Target.Distance, 100.0f, 1e-3f);
    // The caller owns the page tree. pView1 is one of its pages, so it must not be used after
    // this, and the tree goes before the game stops.
    delete pMain;
    Game.Stop();
}

TEST(CameraAdminInGame, ANewGamesCameraStandsBehindThePlayer)
{
    CGameSandbox Game;
    Game.Sandbox().Files().MakeFolder("data/compiled/library");
    // Makes the game create its own admin, the one GetInstance returns below. It has to be set
    // before Start.
    Game.App().m_bCameraAdmin = TSTrue;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCCameraAdmin * const pCamera = gCCameraAdmin::GetInstance();
    ASSERT_NE(pCamera, nullptr);
    // The player's camera: 200 to 500 cm from him.
    SHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Type->SetCamTargetMinDistance(200.0f);
    Type->SetCamTargetMaxDistance(500.0f);
    // The type must be in the map before the session starts, since the new game selects
    // "cam_normal" by name.
    pCamera->GetCameraTypes().Add(Type.p);
    gCCameraAdmin::ResetProcessValues();

    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * const pPlayer = pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_NE(pCamera->GetCamera(), nullptr);
    EXPECT_STREQ(pCamera->GetCamera()->GetName().GetText(), "PC_Camera");
    EXPECT_STREQ(pCamera->GetCurrentCameraName().GetText(), "cam_normal");
    EXPECT_EQ(pCamera->GetTarget(), pPlayer);
    EXPECT_TRUE(pCamera->AccessCurrentState().Target.ResetPending);

    // The reset frame places the camera behind the player, above the
    // orbit point 170 cm over his feet, and writes the pose into PC_Camera.
    SetFrameTime(50.0f);
    pCamera->Process();
    bCVector const vecPlayer = pPlayer->GetWorldPosition();
    bCVector const vecCamera = pCamera->GetCameraPose().GetTranslation();
    // The dot product with the player's Z axis, his forward direction, is negative behind him: the
    // camera is more than 100 cm back along that axis, whichever way he faces.
    EXPECT_LT((vecCamera - vecPlayer).GetDotProduct(pPlayer->GetWorldMatrix().GetZAxis()), -100.0f);
    EXPECT_GT(vecCamera.GetY(), vecPlayer.GetY() + 170.0f);
    EXPECT_NEAR(pCamera->GetCameraTargetSpace().GetTranslation().GetY(), vecPlayer.GetY() + 170.0f, 1e-2f);
    EXPECT_FALSE(pCamera->AccessCurrentState().Target.ResetPending);
    bCVector const vecEntity = pCamera->GetCamera()->GetWorldPosition();
    EXPECT_NEAR((vecEntity - vecCamera).GetMagnitude(), 0.0f, 1e-2f);
    // Process has also copied the live target space into the saved one, so a save made now would
    // hold this frame's space.
    EXPECT_TRUE(pCamera->GetSavedTargetSpace() == pCamera->GetCameraTargetSpace());

    // An upside-down pose (its Y axis pointing down) is not written into
    // the camera entity.
    bCMatrix matUpsideDown;
    // Half a turn about Z points the Y axis straight down. The translation is changed as well, so
    // that a pose written by mistake would show in the entity's position.
    matUpsideDown.SetToRotationAxisZ(g_fPI);
    matUpsideDown.ModifyTranslation(bCVector(5.0f, 5.0f, 5.0f));
    pCamera->AccessCurrentState().Frame.Pose = matUpsideDown;
    pCamera->UpdateCameraHelper();
    EXPECT_NEAR((pCamera->GetCamera()->GetWorldPosition() - vecCamera).GetMagnitude(), 0.0f, 1e-2f);
    // 0.25 rad tilts the camera, but its Y axis still points up (cos 0.25 is about 0.97), so this
    // pose is written.
    matUpsideDown.SetToRotationAxisZ(0.25f);
    matUpsideDown.ModifyTranslation(bCVector(5.0f, 5.0f, 5.0f));
    pCamera->AccessCurrentState().Frame.Pose = matUpsideDown;
    pCamera->UpdateCameraHelper();
    EXPECT_NEAR((pCamera->GetCamera()->GetWorldPosition() - bCVector(5.0f, 5.0f, 5.0f)).GetMagnitude(), 0.0f, 1e-2f);

    // A second "PC_Camera" is a fault; the first stays bound and the game
    // goes on.
    eCDynamicEntity * const pFirst  = pCamera->GetCamera();
    eCDynamicEntity *       pSecond = new eCDynamicEntity;
    pSecond->Create();
    pSecond->SetName(bCString("PC_Camera"));
    {
        // The capture lasts for this block only, so the expected fault is caught here and later
        // ones are not hidden.
        FaultCapture const Capture;
        pCamera->CreateCameraEntity();
        EXPECT_TRUE(Capture.Reported("current world has more than one camera entity with name 'PC_Camera' !"));
    }
    EXPECT_EQ(pCamera->GetCamera(), pFirst);
    // The reference from new belongs to the test and is given back once the check is done.
    pSecond->ReleaseReference();
    pSession->Stop();
    eCTimer::GetInstance().SetFixedFrameTime(0.0f);
}

TEST(CameraAdminInGame, MovementCorrectionsOfTheTargetSpace)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
    eCDynamicEntity * const pTarget = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pTarget, nullptr);
    auto * const pMovement = new CRecordingMovement;
    ASSERT_TRUE(pTarget->AddPropertySet(pMovement));
    // The entity holds a reference of its own after AddPropertySet, so the one from new can go.
    // pMovement stays usable as long as the entity keeps the set.
    pMovement->ReleaseReference();
    auto * const pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
    ASSERT_TRUE(pTarget->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    // Puts the target's feet at the given height on the Y axis, with no rotation, so that the
    // expected heights below are plain sums.
    auto const Place = [&](TSF32 a_fY)
    {
        bCMatrix matAt;
        matAt.SetToTranslation(bCVector(0.0f, a_fY, 0.0f));
        pTarget->SetWorldMatrix(matAt);
    };
    Place(0.0f);

    gCCameraAdmin Camera;
    gCCameraAdmin::ResetProcessValues();
    SHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Type->SetCamJumpOnDistance(1000.0f);
    Camera.GetCameraTypes().Add(Type.p);
    Camera.AccessCurrentState().SetCameraType(bCString("cam_normal"), Type.p, true, true);
    Camera.SetCameraTargets(pTarget, pTarget, false, bCVector(0.0f, 170.0f, 0.0f), false, nullptr, -1.0f);
    SetFrameTime(100.0f);
    gSCameraTargetData & Target = Camera.AccessCurrentState().Target;
    // Reads the orbit point's height from the live state at each call, not a value captured once.
    auto const           Y      = [&] { return Target.TargetSpace.GetTranslation().GetY(); };

    // Standing: the orbit point 170 cm above the feet; not airborne.
    pMovement->m_optMode = gECharMovementMode_Stand;
    Camera.UpdateCameraActions();
    EXPECT_NEAR(Y(), 170.0f, 1e-3f);
    EXPECT_FALSE(Target.TargetAirborne);

    // A jump 100 cm up with the ground 100 cm below the feet: the orbit
    // point holds at the ground's height (at least the last height, within
    // 400 cm/s of it); the ground is asked below the target's position.
    pMovement->m_optMode         = gECharMovementMode_Jump;
    // The answer for the next ground query: ground 100 below feet at 100 is a height of 0, so the
    // orbit point is expected at 0 + 170 and not at 100 + 170.
    pMovement->m_arrGroundProbes = {100.0f};
    Place(100.0f);
    Camera.UpdateCameraActions();
    EXPECT_TRUE(Target.TargetAirborne);
    EXPECT_NEAR(Y(), 170.0f, 1e-3f);
    // Exactly one ground query per update, and none while the target was standing; the list has
    // not been cleared since the start.
    ASSERT_EQ(pMovement->m_arrGroundQueries.size(), 1u);
    EXPECT_NEAR(pMovement->m_arrGroundQueries[0].GetY(), 100.0f, 1e-3f);

    // Falling after a walk: the orbit point does not rise above the last
    // height.
    Target.TargetAirborne    = false;
    pMovement->m_optMode     = gECharMovementMode_Fall;
    pMovement->m_optLastMode = gECharMovementMode_Walk;
    // Feet at 50 would put the point at 220. After a walk it is held at the last height, 170, so
    // stepping off an edge does not jerk the camera upwards.
    Place(50.0f);
    Camera.UpdateCameraActions();
    EXPECT_TRUE(Target.TargetAirborne);
    EXPECT_NEAR(Y(), 170.0f, 1e-3f);

    // Sliding restarts the warm-up once.
    pMovement->m_optMode                          = gECharMovementMode_Slide;
    Camera.AccessCurrentState().Frame.WarmUpClock = 5.0f;
    Camera.UpdateCameraActions();
    EXPECT_EQ(Camera.AccessCurrentState().Frame.WarmUpClock, 0.0f);
    // The second sliding frame leaves the clock alone: only the change into sliding restarts it.
    // Otherwise the warm-up would never get past its start during a long slide.
    Camera.AccessCurrentState().Frame.WarmUpClock = 5.0f;
    Camera.UpdateCameraActions();
    EXPECT_EQ(Camera.AccessCurrentState().Frame.WarmUpClock, 5.0f);

    // Under water deeper than 0.1 the orbit point stays 50 above the depth.
    pMovement->m_optMode = gECharMovementMode_Stand;
    // The offset is lowered to 20 so that the water rule decides the height: 20 is well below the
    // 200 expected under water.
    Camera.SetCameraTargets(pTarget, pTarget, false, bCVector(0.0f, 20.0f, 0.0f), false, nullptr, -1.0f);
    // A depth of -150 gives 150 + 50 = 200. The 0.05 set next is under the limit of 0.1, and the
    // plain 0 + 20 applies again.
    pNavigation->SetUnderWaterDepth(-150.0f);
    Place(0.0f);
    Camera.UpdateCameraActions();
    EXPECT_NEAR(Y(), 200.0f, 1e-3f);
    pNavigation->SetUnderWaterDepth(0.05f);
    Camera.UpdateCameraActions();
    EXPECT_NEAR(Y(), 20.0f, 1e-3f);

    // Both ignore lists hold the target.
    ASSERT_EQ(Target.CollisionIgnoreList.GetCount(), 1);
    EXPECT_EQ(Target.CollisionIgnoreList[0].GetEntity(), pTarget);
    EXPECT_EQ(Target.OcclusionIgnoreList.GetCount(), 1);
    eCTimer::GetInstance().SetFixedFrameTime(0.0f);
    pTarget->Kill();
}

namespace
{
    // A physics scene with one wall: the plane x = s_fWall (to the player's
    // right). Nearest-hit rays that cross it hit it at their distance; every
    // ray is recorded with its flags.
    class CCameraWallScene : public eCPhysicsScene
    {
    public:
        // Matches the factory pointer that the game calls to make its scene. The object comes from
        // a plain new, so its type is bound here before it is handed out.
        static bCObjectBase * Make()
        {
            auto * pScene = new CCameraWallScene;
            pScene->BindPOType();
            return pScene;
        }
        TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                  TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            // Recorded before any return, so the list also holds rays that hit nothing. The tests
            // count on that.
            s_arrRays.push_back({a_vecOrigin, a_vecRay, a_u32Flags});
            eCPhysicQueryReport * const pReport = GetQueryReport();
            // A ray that does not run towards +X can never reach the wall, and the test also keeps
            // the division below away from zero.
            if (!pReport || a_vecRay.GetX() <= 0.0f)
                return TSFalse;
            // The share of the ray in front of the wall times its length: from x = 0, a ray of 40
            // straight to the right gives 30 / 40 × 40 = 30. A negative result means the wall lies
            // behind the origin, a result above the length that the ray ends before it.
            TSF32 const fDistance = (s_fWall - a_vecOrigin.GetX()) / a_vecRay.GetX() * a_vecRay.GetMagnitude();
            if (fDistance < 0.0f || fDistance > a_vecRay.GetMagnitude())
                return TSFalse;
            pReport->m_fDistance = fDistance;
            return TSTrue;
        }
        struct SRay
        {
            bCVector m_vecOrigin;
            bCVector m_vecRay;
            TSU32    m_u32Flags;
        };
        // Static because the game creates the scene itself and the test holds no pointer to it.
        // The list therefore carries over between calls and has to be cleared before a count.
        static inline std::vector<SRay> s_arrRays;
        static inline TSF32             s_fWall = 30.0f;
    };
} // namespace

TEST(CameraAdminInGame, ThePlayersOrbitPointKeepsClearOfASideWall)
{
    CGameSandbox Game;
    // The factory has to be set before Start, or the game makes its own physics scene and no ray
    // is recorded.
    Game.App().m_pfnCreatePhysicsScene = &CCameraWallScene::Make;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * const pPlayer = pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);

    gCCameraAdmin           Camera;
    SHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Camera.GetCameraTypes().Add(Type.p);
    Camera.AccessCurrentState().SetCameraType(bCString("cam_normal"), Type.p, true, true);
    Camera.SetCameraTargets(pPlayer, pPlayer, false, bCVector(0.0f, 170.0f, 0.0f), false, nullptr, -1.0f);
    bCMatrix const & matPlayer = pPlayer->GetWorldMatrix();

    // Without the type's switch: no ray, the offset as it is.
    CCameraWallScene::s_arrRays.clear();
    bCVector vecOffset = Camera.CalculateTargetPositionOffset(matPlayer);
    EXPECT_TRUE(CCameraWallScene::s_arrRays.empty());
    EXPECT_NEAR(vecOffset.GetX(), 0.0f, 1e-4f);

    // With it: the far half (85 cm up, 110 cm long) meets nothing; the side
    // rays of 40 cm (flags 257) find the wall 30 cm to the right, and the
    // orbit point moves 10 cm away from it.
    Type->SetAxisCorrectionAllowedForPlayerTarget(true);
    vecOffset = Camera.CalculateTargetPositionOffset(matPlayer);
    // The wall takes 10 of the 40 cm of the side ray: 40 - 30 = 10, to the left and therefore
    // negative. The height stays at 170.
    EXPECT_NEAR(vecOffset.GetX(), -10.0f, 1e-3f);
    EXPECT_NEAR(vecOffset.GetY(), 170.0f, 1e-3f);
    // One ray upwards and one to each side. The first begins at half the height, 170 / 2 = 85, and
    // its 110 reach up to 195, which is 25 above the orbit point.
    ASSERT_EQ(CCameraWallScene::s_arrRays.size(), 3u);
    EXPECT_NEAR(CCameraWallScene::s_arrRays[0].m_vecOrigin.GetY() - matPlayer.GetTranslation().GetY(), 85.0f, 1e-3f);
    EXPECT_NEAR(CCameraWallScene::s_arrRays[0].m_vecRay.GetMagnitude(), 110.0f, 1e-3f);
    for (auto const & Ray : CCameraWallScene::s_arrRays)
        EXPECT_EQ(Ray.m_u32Flags, 257u);
    EXPECT_NEAR(CCameraWallScene::s_arrRays[1].m_vecRay.GetMagnitude(), 40.0f, 1e-3f);
    pSession->Stop();
}

namespace
{
    // A physics scene of planes given in the player's frame: a plane is the
    // points whose offset from the player, along the normal, equals the
    // plane's distance. A plane may answer only rays with some flag bits;
    // every ray is recorded with its flags.
    class CShoulderPlaneScene : public eCPhysicsScene
    {
    public:
        // u32Flags is a mask: the plane answers a ray that shares at least one bit with it. A
        // plane with 257 (256 + 1) meets rays of 257 and of 1, a plane with 256 only the former.
        struct SPlane
        {
            bCVector vecNormal;
            TSF32    fDistance;
            TSU32    u32Flags;
        };
        static bCObjectBase * Make()
        {
            auto * pScene = new CShoulderPlaneScene;
            pScene->BindPOType();
            return pScene;
        }
        TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                  TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            s_arrRays.push_back({a_vecOrigin, a_vecRay, a_u32Flags});
            eCPhysicQueryReport * const pReport = GetQueryReport();
            TSF32 const                 fLength = a_vecRay.GetMagnitude();
            // Negative means no hit so far; a real hit distance is above zero.
            TSF32                       fBest   = -1.0f;
            for (SPlane const & Plane : s_arrPlanes)
            {
                if (!(Plane.u32Flags & a_u32Flags))
                    continue;
                // The normal is given in the player's frame and only turned into the world; the
                // player's position is taken off the ray's origin instead.
                bCVector const vecNormal = Plane.vecNormal.GetTransformed(s_matFrame.GetRotation());
                TSF32 const    fStart =
                    (a_vecOrigin - s_matFrame.GetTranslation()).GetDotProduct(vecNormal) - Plane.fDistance;
                TSF32 const fEnd = fStart + a_vecRay.GetDotProduct(vecNormal);
                // No hit if the ray begins on the plane or both its ends are on the same side.
                // That also makes sure that fStart and fEnd differ, so the division below has no
                // zero divisor.
                if (fStart == 0.0f || (fStart > 0.0f) == (fEnd > 0.0f))
                    continue;
                // For the ceiling at 150 and the ray from 85, 110 long: fStart = -65, fEnd = 45,
                // and -65 / -110 × 110 = 65 up to the hit.
                TSF32 const fHit = fStart / (fStart - fEnd) * fLength;
                if (fBest < 0.0f || fHit < fBest)
                    fBest = fHit;
            }
            // The report is written only for a hit; after a miss it keeps its old distance, so the
            // caller has to go by the return value.
            if (!pReport || fBest < 0.0f)
                return TSFalse;
            pReport->m_fDistance = fBest;
            return TSTrue;
        }
        struct SRay
        {
            bCVector m_vecOrigin;
            bCVector m_vecRay;
            TSU32    m_u32Flags;
        };
        static inline std::vector<SRay>   s_arrRays;
        // The planes of the current case and the frame they are measured in. Both have to be set
        // before a calculation, and since they are static they stay until they are replaced.
        static inline std::vector<SPlane> s_arrPlanes;
        static inline bCMatrix            s_matFrame;
    };
} // namespace

TEST(CameraAdminInGame, ThePlayersOrbitPointGivesWayUnderACeiling)
{
    CGameSandbox Game;
    Game.App().m_pfnCreatePhysicsScene = &CShoulderPlaneScene::Make;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * const pPlayer = pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);

    gCCameraAdmin           Camera;
    SHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Type->SetAxisCorrectionAllowedForPlayerTarget(true);
    Camera.GetCameraTypes().Add(Type.p);
    Camera.AccessCurrentState().SetCameraType(bCString("cam_normal"), Type.p, true, true);
    Camera.SetCameraTargets(pPlayer, pPlayer, false, bCVector(0.0f, 170.0f, 0.0f), false, nullptr, -1.0f);
    Camera.AccessCurrentState().Target.Angles.Clear();
    bCMatrix const & matPlayer      = pPlayer->GetWorldMatrix();
    // A copy of the player's matrix, taken after the session has placed him. It must be the matrix
    // later passed to the calculation, or planes and rays would be measured in different frames.
    CShoulderPlaneScene::s_matFrame = matPlayer;
    // Turns a world vector into the player's frame by its dot products with his axes. Only the
    // rotation is undone, which is right for offsets and ray directions but not for points.
    auto const Local                = [&](bCVector const & a_vecWorld)
    {
        bCMatrix const matTurn = matPlayer.GetRotation();
        return bCVector(a_vecWorld.GetDotProduct(matTurn.GetXAxis()), a_vecWorld.GetDotProduct(matTurn.GetYAxis()),
                        a_vecWorld.GetDotProduct(matTurn.GetZAxis()));
    };

    // The ceiling 150 up stops the far half (from 85 up, 110 long) at 65:
    // the orbit point is pulled in to 125, 45 short, so the step behind it
    // is min(4 × 45, 80) = 80. A wall 50 behind lets the point give way
    // 45 backwards, unless the way from the free side to the backward point
    // is shorter; both sides blocked, it stays.
    using SPlane           = CShoulderPlaneScene::SPlane;
    SPlane const Ceiling   = {bCVector(0.0f, 1.0f, 0.0f), 150.0f, 257};
    SPlane const BackWall  = {bCVector(0.0f, 0.0f, 1.0f), -50.0f, 257};
    SPlane const LeftWall  = {bCVector(1.0f, 0.0f, 0.0f), -60.0f, 257};
    SPlane const RightWall = {bCVector(1.0f, 0.0f, 0.0f), 60.0f, 257};
    // Placed like LeftWall but with 256 alone: the step to the side, cast with flag 1, passes
    // through it, while the way across, cast with 257, is stopped.
    SPlane const LeftPost  = {bCVector(1.0f, 0.0f, 0.0f), -60.0f, 256};
    // The free side is 80 to the left and the post at 60, so the 45-degree way back covers 20
    // sideways before it is cut, 20·√2 = 28.28 along it. Less the margin of 5 that is 23.28, which
    // is shorter than the 45 left by the wall behind.
    TSF32 const  fAcross   = 20.0f * std::sqrt(2.0f) - 5.0f;
    struct SCase
    {
        char const *        pcName;
        std::vector<SPlane> arrPlanes;
        bCVector            vecOffset;
        // The flags of the rays in the order they are cast: up, back, with a wall behind one or
        // two steps to the side (flag 1), then the way across if a side is free, and last the two
        // side rays. The list shows which path was taken even where two cases end at the same
        // offset.
        std::vector<TSU32>  arrFlags;
    } const arrCases[] = {
        {"ceiling only", {Ceiling}, bCVector(0.0f, 125.0f, 0.0f), {257, 257, 257, 257}},
        {"wall behind", {Ceiling, BackWall}, bCVector(0.0f, 125.0f, -45.0f), {257, 257, 1, 257, 257, 257}},
        {"left blocked",
         {Ceiling, BackWall, LeftWall},
         bCVector(0.0f, 125.0f, -45.0f),
         {257, 257, 1, 1, 257, 257, 257}},
        {"both blocked",
         {Ceiling, BackWall, LeftWall, RightWall},
         bCVector(0.0f, 125.0f, 0.0f),
         {257, 257, 1, 1, 257, 257}},
        // A post only the 257 rays meet: the side step is free, the way
        // across to the backward point is cut 20·√2 along it.
        {"across cut", {Ceiling, BackWall, LeftPost}, bCVector(0.0f, 125.0f, -fAcross), {257, 257, 1, 257, 257, 257}},
    };
    for (SCase const & Case : arrCases)
    {
        // Replaces the planes and drops the rays of the previous case; the scene itself stays the
        // same through the whole loop.
        CShoulderPlaneScene::s_arrPlanes = Case.arrPlanes;
        CShoulderPlaneScene::s_arrRays.clear();
        bCVector const vecOffset = Local(Camera.CalculateTargetPositionOffset(matPlayer));
        EXPECT_NEAR(vecOffset.GetX(), Case.vecOffset.GetX(), 1e-2f) << Case.pcName;
        EXPECT_NEAR(vecOffset.GetY(), Case.vecOffset.GetY(), 1e-2f) << Case.pcName;
        EXPECT_NEAR(vecOffset.GetZ(), Case.vecOffset.GetZ(), 1e-2f) << Case.pcName;
        std::vector<TSU32> arrFlags;
        for (auto const & Ray : CShoulderPlaneScene::s_arrRays)
            arrFlags.push_back(Ray.m_u32Flags);
        EXPECT_EQ(arrFlags, Case.arrFlags) << Case.pcName;
    }
    // The step behind is 80 long, from the pulled-in point backwards.
    CShoulderPlaneScene::s_arrPlanes = {Ceiling, BackWall};
    CShoulderPlaneScene::s_arrRays.clear();
    Camera.CalculateTargetPositionOffset(matPlayer);
    // An assert, because the lines below index the list and must not run with fewer rays.
    ASSERT_GE(CShoulderPlaneScene::s_arrRays.size(), 3u);
    EXPECT_NEAR(CShoulderPlaneScene::s_arrRays[1].m_vecRay.GetMagnitude(), 80.0f, 1e-3f);
    EXPECT_NEAR(Local(CShoulderPlaneScene::s_arrRays[1].m_vecRay).GetZ(), -80.0f, 1e-3f);
    EXPECT_NEAR(Local(CShoulderPlaneScene::s_arrRays[2].m_vecRay).GetX(), -80.0f, 1e-3f);
    // The planes are static: left in place, they would still stop rays while the session shuts
    // down and in any later test that uses this scene.
    CShoulderPlaneScene::s_arrPlanes.clear();
    pSession->Stop();
}

TEST(CameraAdminInGame, ActionsAreIgnoredWhileTheConsoleIsShown)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    SetFrameTime(20.0f);
    gCCameraAdmin           Camera;
    SHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Type->SetCamControl_AxisX(true);
    Camera.GetCameraTypes().Add(Type.p);
    Camera.AccessCurrentState().SetCameraType(bCString("cam_normal"), Type.p, true, true);
    bCEulerAngles & Angles = Camera.AccessCurrentState().Target.Angles;
    Angles.Clear();
    eCConsole2 & Console = Game.App().GetConsole2();
    Game.App().SetAdvancedTestMode(TSTrue);
    Console.Show();
    // Makes sure the console really is open; otherwise an unchanged yaw would not show that it
    // blocks the action.
    ASSERT_TRUE(Console.IsVisible());
    EXPECT_EQ(Camera.OnAction(gSAction(gEActionKey_TurnLeft, gEActionKind_Pressed, 0.0f, 1.0f)), -1);
    // The return value is -1 with and without the console, so only the yaw tells whether the
    // action was dropped.
    EXPECT_EQ(Angles.GetYaw(), 0.0f);
    Console.Hide();
    EXPECT_EQ(Camera.OnAction(gSAction(gEActionKey_TurnLeft, gEActionKind_Pressed, 0.0f, 1.0f)), -1);
    // The same press once the console is hidden: 0.02 × -550 × 0.075 = -0.825, with nothing made
    // up for the dropped one.
    EXPECT_NEAR(Angles.GetYaw(), -0.825f, 1e-5f);
    eCTimer::GetInstance().SetFixedFrameTime(0.0f);
}

TEST(CameraAdminInGame, SettingTheSameTargetsAgainKeepsTheCameraWhereItIs)
{
    CGameSandbox Game;
    Game.Sandbox().Files().MakeFolder("data/compiled/library");
    Game.App().m_bCameraAdmin = TSTrue;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCCameraAdmin * const pCamera = gCCameraAdmin::GetInstance();
    ASSERT_NE(pCamera, nullptr);
    SHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Type->SetCamTargetMinDistance(200.0f);
    Type->SetCamTargetMaxDistance(500.0f);
    pCamera->GetCameraTypes().Add(Type.p);
    gCCameraAdmin::ResetProcessValues();
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * const pPlayer = pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    SetFrameTime(50.0f);
    pCamera->Process();
    // The first frame did the reset; 30 frames of 16 ms, about half a second, then let the camera
    // settle, so that the values taken below no longer drift by themselves.
    SetFrameTime(16.0f);
    for (TSI32 i = 0; i < 30; ++i)
        pCamera->Process();

    // The orbit point 170 above the feet: each new call keeps the camera's
    // wanted place, pitch and distance, so the camera does not climb.
    gSCameraTargetData const & Target    = pCamera->AccessCurrentState().Target;
    TSF32 const                fPitch    = Target.Angles.GetPitch();
    TSF32 const                fDistance = Target.WantedDistance;
    TSF32 const                fHeight   = pCamera->GetCameraPose().GetTranslation().GetY();
    for (TSI32 iCall = 0; iCall < 3; ++iCall)
    {
        pCamera->SetCameraTargets(pPlayer, pPlayer, false, bCVector(0.0f, 170.0f, 0.0f), false, nullptr, -1.0f);
        // Checked before the next Process: the call itself must already put the orbit point at 170
        // above the feet, not leave it for a frame to correct.
        EXPECT_NEAR(pCamera->GetCameraTargetSpace().GetTranslation().GetY(),
                    pPlayer->GetWorldPosition().GetY() + 170.0f, 1e-2f)
            << iCall;
        // Ten frames after each of the three calls give a small error time to show, and errors
        // would add up, since the comparison is always with the values from before the first call.
        for (TSI32 i = 0; i < 10; ++i)
            pCamera->Process();
        EXPECT_NEAR(Target.Angles.GetPitch(), fPitch, 0.05f) << iCall;
        EXPECT_NEAR(Target.WantedDistance, fDistance, 0.05f) << iCall;
        EXPECT_NEAR(pCamera->GetCameraPose().GetTranslation().GetY(), fHeight, 0.5f) << iCall;
    }
    pSession->Stop();
    eCTimer::GetInstance().SetFixedFrameTime(0.0f);
}

// A reset frame may stop repeating its iteration once one gives back what
// it was given; the camera it leaves must be the one all of the frame's
// iterations make, bit for bit: the frame record, the target record and
// the main camera, with the target's offset standing or still moving
// towards the wanted one, and with the head bone asked for or not.
TEST(CameraAdminInGame, AResetFrameEndsWhereEveryIterationWouldHaveTakenIt)
{
    CGameSandbox Game;
    Game.Sandbox().Files().MakeFolder("data/compiled/library");
    Game.App().m_bCameraAdmin = TSTrue;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCCameraAdmin * const pCamera = gCCameraAdmin::GetInstance();
    ASSERT_NE(pCamera, nullptr);
    SHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Type->SetCamTargetMinDistance(200.0f);
    Type->SetCamTargetMaxDistance(500.0f);
    Type->SetCamMoveSpeedMax(2000.0f);
    Type->SetCamMoveAcceleration(4000.0f);
    Type->SetCamMoveDecceleration(4000.0f);
    pCamera->GetCameraTypes().Add(Type.p);
    gCCameraAdmin::ResetProcessValues();
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * const pPlayer = pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    eCCameraBase * const pMain = eCApplication::GetInstance()->GetMainCamera();
    ASSERT_NE(pMain, nullptr);
    SetFrameTime(16.0f);
    for (TSI32 i = 0; i < 5; ++i)
        pCamera->Process();

    struct SCase
    {
        bool  bHeadBone;
        // With -1 the new offset applies at once. With 40 cm/s and 5 ms an iteration moves it by
        // 0.2 cm, so 50 iterations cover 10 of the 30 cm and the offset is still moving when the
        // frame ends.
        TSF32 fOffsetSpeed;
    } const arrCases[] = {{false, -1.0f}, {false, 40.0f}, {true, -1.0f}, {true, 40.0f}};
    for (SCase const & Case : arrCases)
    {
        // The same start for both runs: the targets set again (the offset
        // moving from 150 towards 180 cm at the case's speed), a reset, and
        // the records as they were then.
        auto const Prepare = [&](gSCameraState const * a_pStart)
        {
            pCamera->SetCameraTargets(pPlayer, pPlayer, Case.bHeadBone, bCVector(0.0f, 150.0f, 0.0f), false, nullptr,
                                      -1.0f);
            // The first call, with speed -1, sets the offset to 150 at once, so that this second
            // one begins from the same height in both runs.
            pCamera->SetCameraTargets(pPlayer, pPlayer, Case.bHeadBone, bCVector(0.0f, 180.0f, 0.0f), false, nullptr,
                                      Case.fOffsetSpeed);
            pCamera->ResetCurrentCamera();
            // Puts back the exact records of the first run. The calls above begin from what the
            // previous run left, so their results alone need not match to the last bit.
            if (a_pStart)
                pCamera->AccessCurrentState() = *a_pStart;
            // The static process values are not part of the copied state, so they are reset
            // separately; a rest of the first run would otherwise flow into the second.
            gCCameraAdmin::ResetProcessValues();
        };
        SetFrameTime(5.0f);
        Prepare(nullptr);
        gSCameraState const Start = pCamera->AccessCurrentState();
        TSI32 const iCount = gCCameraAdmin::GetIterationCount(true, eCTimer::GetInstance().GetFrameTimeInSeconds());
        // 2 / 0.005 = 400, cut to the upper limit of 50. A different count would compare two
        // frames of unequal length.
        ASSERT_EQ(iCount, 50);
        for (TSI32 i = 0; i < iCount; ++i)
        {
            // The reference run: the steps of a reset frame done by hand, actions before the
            // update each time and none left out. Only the first update is told that it begins the
            // frame.
            pCamera->UpdateCameraActions();
            pCamera->AccessCurrentState().Update(i == 0);
        }
        // Taken by value, because the second run writes to the same state and the same main
        // camera.
        gSCameraState const Every   = pCamera->AccessCurrentState();
        bCMatrix const      matView = pMain->GetViewMatrix();
        bCVector2 const     vecClip = pMain->GetClipDepth();
        TSF32 const         fFOV    = pMain->GetFieldOfView();

        Prepare(&Start);
        // The run under test: Process sees the pending reset and may leave its loop early.
        pCamera->Process();
        gSCameraState const & Frame = pCamera->AccessCurrentState();
        // Compares bytes, not values: 0.0 and -0.0 count as different, and a rounding error in the
        // last bit is found. It is applied field by field, so a failure names the part that
        // differs.
        auto const            Same  = [](auto const & a_Left, auto const & a_Right)
        { return std::memcmp(&a_Left, &a_Right, sizeof(a_Left)) == 0; };
        std::string const strCase = std::to_string(Case.bHeadBone) + " " + std::to_string(Case.fOffsetSpeed);
        EXPECT_TRUE(Same(Frame.Frame.Pose, Every.Frame.Pose)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.LastPose, Every.Frame.LastPose)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.LookAt, Every.Frame.LookAt)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.TargetOffset, Every.Frame.TargetOffset)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.MoveVelocity, Every.Frame.MoveVelocity)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.WantedPosition, Every.Frame.WantedPosition)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.RotationSpeed, Every.Frame.RotationSpeed)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.CollisionPush, Every.Frame.CollisionPush)) << strCase;
        EXPECT_TRUE(Same(Frame.Frame.WarmUpClock, Every.Frame.WarmUpClock)) << strCase;
        EXPECT_TRUE(Same(Frame.Target.TargetSpace, Every.Target.TargetSpace)) << strCase;
        EXPECT_TRUE(Same(Frame.Target.Distance, Every.Target.Distance)) << strCase;
        EXPECT_TRUE(Same(Frame.Target.Angles, Every.Target.Angles)) << strCase;
        EXPECT_TRUE(Same(pMain->GetViewMatrix(), matView)) << strCase;
        EXPECT_TRUE(Same(pMain->GetClipDepth(), vecClip)) << strCase;
        EXPECT_TRUE(Same(pMain->GetFieldOfView(), fFOV)) << strCase;
        // The camera stands behind the player's orbit point, not at it.
        EXPECT_GT((Frame.Frame.Pose.GetTranslation() - Frame.Target.TargetSpace.GetTranslation()).GetMagnitude(),
                  100.0f)
            << strCase;
    }
    pSession->Stop();
    eCTimer::GetInstance().SetFixedFrameTime(0.0f);
}
