// The physics scene module: its start with and without physics, the SDK and
// scene it asks for, failures that leave physics absent, the debug switches,
// and the SDK adapters.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/physics/admin/ts_myallocator.h"
#include "engine/components/physics/admin/ts_myoutputstream.h"
#include "engine/components/physics/admin/ts_novodexmeshdatastream.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_applicationtesting.h"
#include "ts_enginetesting.h"

namespace
{
    // Captures the debug output and the message admin's messages.
    class CCapture
    {
    public:
        // The message callback carries no context pointer, unlike the debug sink, so it finds its
        // object through ms_pActive. Only one capture can be alive at a time, because the
        // destructor clears that pointer instead of restoring an earlier one.
        CCapture()
        {
            m_Old      = g_SetDebugOutputSink(bSDebugOutputSink{&CCapture::Write, this});
            ms_pActive = this;
            bCMessageAdmin::GetInstance().RegisterCallback(&CCapture::Message, bEMessageCallbackPriority_Low, 0);
        }
        ~CCapture()
        {
            // The callback is unregistered before ms_pActive is cleared, and the previous sink is
            // put back so that later output no longer reaches this object's strings.
            bCMessageAdmin::GetInstance().UnregisterCallback(&CCapture::Message);
            g_SetDebugOutputSink(m_Old);
            ms_pActive = nullptr;
        }
        static void Write(void * a_pContext, char const * a_pcText)
        {
            static_cast<CCapture *>(a_pContext)->m_strDebug += a_pcText;
        }
        static TSBool Message(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                              char const *, TSI32, TSI32)
        {
            // The numeric type goes in front of the text, so a message of type 2 with the text
            // "abc" is kept as "2:abc". Tests can then check severity and wording in one
            // comparison.
            if (ms_pActive)
                ms_pActive->m_arrMessages.push_back(std::to_string(int(a_enuType)) + ":" + a_pcText);
            return TSTrue;
        }
        std::string              m_strDebug;
        std::vector<std::string> m_arrMessages;

    private:
        bSDebugOutputSink        m_Old;
        static inline CCapture * ms_pActive = nullptr;
    };

    // Gives each test a freshly reset physics library, a global configuration layer with physics
    // switched on, and a scene object that is constructed but not yet initialised. Tests call
    // Initialize themselves, so they can change the configuration, the timer or the library's
    // behaviour first.
    class PhysicsScene : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PhysXTest_Reset();
            // The layer has to exist before SetDisabled writes its value into it.
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            SetDisabled(false);
        }
        void TearDown() override
        {
            // The scene lets go of its SDK objects before the library's state is reset beneath
            // them. Shutdown also follows tests that never initialised the scene or already shut
            // it down.
            m_Scene.Shutdown();
            // A test may set the process's timer a longest frame.
            eCTimer::GetInstance().Restart();
            eCConfigAdmin::GetInstance().DropLayers();
            PhysXTest_Reset();
        }
        static void SetDisabled(bool a_bDisabled)
        {
            // A failed ASSERT leaves only this helper, not the calling test, which would then run
            // on with the old setting.
            ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Physics/Disabled"),
                                                              bCString(a_bDisabled ? "true" : "false")));
        }
        eCPhysicsScene m_Scene;
    };

    // The step count is a running total since the last reset. Tests that may already have stepped
    // therefore compare differences, while the sdks, scenes and actors counters fall again on
    // release.
    NxU32 Steps()
    {
        PhysXTestCounters c;
        PhysXTest_GetCounters(&c);
        return c.steps;
    }

    // Copies the bit pattern so that a float can be compared exactly. memcpy is used because
    // reading the float through an integer pointer would break the aliasing rules.
    TSU32 Bits(TSF32 a_f)
    {
        TSU32 u;
        std::memcpy(&u, &a_f, 4);
        return u;
    }
} // namespace

TEST_F(PhysicsScene, WithPhysicsDisabledNothingIsCreatedAndShutdownTouchesNothing)
{
    // The setting must be in place before Initialize. Being disabled counts as a successful start,
    // so the return value alone does not tell a caller whether physics exists.
    SetDisabled(true);
    EXPECT_EQ(m_Scene.Initialize(), bEResult_Ok);
    EXPECT_EQ(m_Scene.GetSDK(), nullptr);
    EXPECT_EQ(m_Scene.GetScene(), nullptr);
    EXPECT_FALSE(m_Scene.GetIsPhysicsEnabled());
    EXPECT_EQ(m_Scene.Shutdown(), bEResult_Ok);
    // Without a scene the gravity is the zero vector, so callers get a usable value and need no
    // check for a null scene.
    EXPECT_EQ(m_Scene.GetGravityVector(), bCVector(0.0f));
    // The debug switches find nothing to switch.
    m_Scene.ToggleVisualDebugger();
    m_Scene.EnableRenderDebug(TSTrue);
    PhysXTestCounters c;
    PhysXTest_GetCounters(&c);
    EXPECT_EQ(c.sdks, 0u);
}

TEST_F(PhysicsScene, InitializeAsksForTheSDKTheSceneAndTheMaterialsAsGiven)
{
    // Must come before Initialize, because the scene's iteration limit is worked out from the
    // longest frame when the scene is created: 0.1 s at 1/60 s a step gives the 6 expected in
    // maxIter.
    eCTimer::GetInstance().SetMinFPS(10); // the longest frame: 100 ms
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    ASSERT_NE(m_Scene.GetSDK(), nullptr);
    ASSERT_NE(m_Scene.GetScene(), nullptr);
    EXPECT_TRUE(m_Scene.GetIsPhysicsEnabled());
    PhysXTestLastCalls Last;
    PhysXTest_GetLastCalls(&Last);
    EXPECT_EQ(Last.sdkVersion, 0x02080100u);
    EXPECT_EQ(Last.sdkDesc.hwPageSize, 65536u);
    EXPECT_EQ(Last.sdkDesc.hwPageMax, 256u);
    EXPECT_EQ(Last.sdkDesc.hwConvexMax, 2048u);
    EXPECT_EQ(Last.sdkDesc.cookerThreadMask, 0u);
    EXPECT_EQ(Last.sdkDesc.flags, 0u);
    NxSceneDesc const & d = Last.sceneDesc;
    EXPECT_NEAR(d.gravity.y, -9.81f, 1e-6f);
    // 0x3C888889 is the float nearest to 1/60. The comparison is by bits, so a step rounded
    // differently in its last place would fail.
    EXPECT_EQ(Bits(d.maxTimestep), 0x3C888889u);
    EXPECT_EQ(d.maxIter, 6u);
    EXPECT_EQ(d.timeStepMethod, NX_TIMESTEP_VARIABLE);
    EXPECT_EQ(d.simType, NX_SIMULATION_SW);
    EXPECT_EQ(d.flags, 0x44u);
    EXPECT_EQ(d.subdivisionLevel, 5u);
    EXPECT_EQ(d.staticStructure, NX_PRUNING_STATIC_AABB_TREE);
    EXPECT_EQ(d.dynamicStructure, NX_PRUNING_NONE);
    EXPECT_EQ(d.dynamicTreeRebuildRateHint, 100u);
    EXPECT_EQ(d.bpType, NX_BP_TYPE_SAP_SINGLE);
    EXPECT_EQ(d.solverBatchSize, 32u);
    EXPECT_EQ(d.simThreadPriority, NX_TP_NORMAL);
    EXPECT_EQ(d.workerThreadPriority, NX_TP_NORMAL);
    EXPECT_EQ(d.backgroundThreadPriority, NX_TP_NORMAL);
    EXPECT_NE(d.userContactReport, nullptr);
    EXPECT_NE(d.userTriggerReport, nullptr);
    // The reports named in the descriptor must also be the ones attached to the live scene, since
    // contacts and triggers are delivered through those.
    EXPECT_EQ(m_Scene.GetScene()->getUserContactReport(), d.userContactReport);
    EXPECT_EQ(m_Scene.GetScene()->getUserTriggerReport(), d.userTriggerReport);
    // The parameters, the last one set being the visualisation scale.
    NxPhysicsSDK & SDK = *m_Scene.GetSDK();
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_CONTINUOUS_CD), 1);
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_CCD_EPSILON), 0.0001f);
    // The thresholds are stored squared: 2.25 is a linear speed of 1.5 and 1.96 is an angular
    // speed of 1.4.
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 2.25f);
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 1.96f);
    EXPECT_EQ(Last.parameter, NX_VISUALIZATION_SCALE);
    // Material index = shape material + 1 (0 is the scene's default).
    NxScene & Scene = *m_Scene.GetScene();
    // One more than the shape materials, because the scene's own default keeps index 0. If a
    // material were created out of order, the index + 1 lookup below would return another one's
    // friction.
    ASSERT_EQ(Scene.getNbMaterials(), NxU32(eEShapeMaterial_Count + 1));
    struct SCase
    {
        eEShapeMaterial m_iMaterial;
        TSF32           m_fFriction;
    } const arrCases[] = {{eEShapeMaterial_None, 0.6f}, {eEShapeMaterial_Wood, 0.8f},
                          {eEShapeMaterial_Ice, 0.05f}, {eEShapeMaterial_Leather, 1.0f},
                          {eEShapeMaterial_Sand, 0.3f}, {eEShapeMaterial_Movement, 0.0f},
                          {eEShapeMaterial_Axe, 0.8f},  {eEShapeMaterial_Grass, 0.5f},
                          {eEShapeMaterial_Snow, 0.3f}, {eEShapeMaterial_Damage, 0.6f}};
    for (SCase const & c : arrCases)
    {
        NxMaterialDesc m;
        Scene.getMaterialFromIndex(NxMaterialIndex(c.m_iMaterial + 1))->saveToDesc(m);
        EXPECT_FLOAT_EQ(m.dynamicFriction, c.m_fFriction) << c.m_iMaterial;
        // Static and dynamic friction share one table value, so a surface grips equally whether or
        // not it is already sliding.
        EXPECT_FLOAT_EQ(m.staticFriction, c.m_fFriction) << c.m_iMaterial;
        EXPECT_EQ(m.restitution, 0.0f);
        EXPECT_EQ(m.frictionCombineMode, NX_CM_AVERAGE);
    }
    bCVector const g = m_Scene.GetGravityVector();
    // The scene holds -9.81 while the engine side sees -981, so GetGravityVector scales by 100.
    // Mixing the two units would make forces wrong by that factor.
    EXPECT_NEAR(g.GetY(), -981.0f, 1e-3f);
    EXPECT_EQ(g.GetX(), 0.0f);
    // Shut down: SDK and scene are given back.
    EXPECT_EQ(m_Scene.Shutdown(), bEResult_Ok);
    EXPECT_EQ(m_Scene.GetSDK(), nullptr);
    PhysXTestCounters c;
    PhysXTest_GetCounters(&c);
    // These counters hold live objects, so zero shows that Shutdown released both the scene and
    // the SDK instead of merely dropping its pointers.
    EXPECT_EQ(c.sdks, 0u);
    EXPECT_EQ(c.scenes, 0u);
}

TEST_F(PhysicsScene, WithoutALongestFrameTheSceneStillGetsOneIteration)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    PhysXTestLastCalls Last;
    PhysXTest_GetLastCalls(&Last);
    // With no longest frame set there is no time to divide into steps, so the count is held at a
    // minimum of 1 and does not become 0.
    EXPECT_EQ(Last.sceneDesc.maxIter, 1u);
    EXPECT_NE(m_Scene.GetScene(), nullptr);
}

// A physics library that cannot start leaves physics absent: a fault is
// reported and the program goes on.
TEST_F(PhysicsScene, AnSDKOrSceneThatCannotBeMadeLeavesPhysicsAbsent)
{
    struct SCase
    {
        char const * m_pcName;
        // A plain function pointer is enough here because the lambdas capture nothing.
        void (*m_pfnBreak)();
        char const * m_pcFault;
    } const arrCases[] = {
        {"no SDK", [] { PhysXTest_FailNext(PHYSXTEST_FAIL_SDK); }, "failed to Create Physics SDK!"},
        {"a wrong version", [] { PhysXTest_SetAcceptedVersion(0x02070000); }, "failed to Create Physics SDK!"},
        {"no scene", [] { PhysXTest_FailNext(PHYSXTEST_FAIL_SCENE); }, "could not create scene!"},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // Undoes the previous case's failure. The third case depends on it: the scene fault can
        // only be reached if the SDK is created first, which the version set by the second case
        // would prevent.
        PhysXTest_Reset();
        c.m_pfnBreak();
        CCapture Capture;
        // A failed start still returns Ok, so the fault message and the null pointers are the only
        // signs of it.
        EXPECT_EQ(m_Scene.Initialize(), bEResult_Ok);
        EXPECT_EQ(m_Scene.GetSDK(), nullptr);
        EXPECT_EQ(m_Scene.GetScene(), nullptr);
        EXPECT_FALSE(m_Scene.GetIsPhysicsEnabled());
        bool bFault = false;
        for (std::string const & s : Capture.m_arrMessages)
            bFault = bFault || s.find(c.m_pcFault) != std::string::npos;
        EXPECT_TRUE(bFault);
        PhysXTestCounters Counters;
        PhysXTest_GetCounters(&Counters);
        // In the "no scene" case an SDK had already been made. Zero shows that it was released
        // again when the scene failed, leaving no half-started state.
        EXPECT_EQ(Counters.sdks, 0u);
        // Shutdown must also succeed after a failed start, and the same scene object is then
        // initialised again by the next case.
        EXPECT_EQ(m_Scene.Shutdown(), bEResult_Ok);
    }
}

TEST_F(PhysicsScene, TheDebugSwitchesFlipTheirParametersAndTheDebuggerState)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NxPhysicsSDK & SDK    = *m_Scene.GetSDK();
    // The starting value is read and not assumed, so the test checks only that one toggle changes
    // it and a second restores it.
    TSF32 const    fFirst = SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES);
    m_Scene.ToggleRenderCollisionShapes();
    EXPECT_NE(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), fFirst);
    m_Scene.ToggleRenderCollisionShapes();
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), fFirst);
    // Zeroed first, so that the 1 read back below can only have been written by EnableRenderDebug.
    SDK.setParameter(NX_VISUALIZATION_SCALE, 0);
    m_Scene.EnableRenderDebug(TSTrue);
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), 1.0f);
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZATION_SCALE), 1.0f);
    m_Scene.EnableRenderDebug(TSFalse);
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), 0.0f);
    // The debugger belongs to the foundation SDK beneath the physics SDK, not to the scene.
    NxRemoteDebugger & Debugger = *SDK.getFoundationSDK().getRemoteDebugger();
    m_Scene.ToggleVisualDebugger();
    EXPECT_TRUE(Debugger.isConnected());
    EXPECT_EQ(Debugger.getPort(), 5425);
    EXPECT_EQ(Debugger.getMask(), 0xFFFFFFFFu);
    m_Scene.ToggleVisualDebugger();
    EXPECT_FALSE(Debugger.isConnected());
    // Debug triangles are kept and emptied by the drawing, never drawn.
    bCTriangle t;
    m_Scene.Debug_VisualizeTriangle(t);
    EXPECT_EQ(m_Scene.GetDebugTriangleCount(), 1);
    m_Scene.DebugRender();
    EXPECT_EQ(m_Scene.GetDebugTriangleCount(), 0);
}

TEST_F(PhysicsScene, ItsProcessibleRunsAtIndex80ForStateMask16)
{
    // The fixture's own m_Scene is already registered at index 80, so the test compares with the
    // count it finds instead of expecting 0 or 1.
    eCProcessor & Processor = eCProcessor::GetInstance();
    TSI32 const   iBefore   = Processor.GetCount(80);
    {
        // Construction alone registers the processible, without Initialize, and leaving this block
        // removes it. An entry left behind would have the processor call a destroyed object.
        eCPhysicsScene Other;
        EXPECT_EQ(Processor.GetCount(80), iBefore + 1);
        EXPECT_EQ(Processor.FindHead(80)->GetProcessingMask(), 16u);
        EXPECT_EQ(Other.GetProcessingIndex(), 80);
    }
    EXPECT_EQ(Processor.GetCount(80), iBefore);
}

// ---------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------

namespace
{
    // The next frame lasts exactly this long.
    void NextFrame(TSF32 a_fMilliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        // Clears a lasting fixed frame time first, so that the single-step value decides the next
        // Update.
        Timer.SetFixedFrameTime(0);
        Timer.SetFixedFrameTimeSingleStep(a_fMilliseconds);
        Timer.Update(TSFalse);
        // Confirms the length the timer really reports, in seconds, before a test relies on it; a
        // longest frame set by the test could otherwise cut it short. 20 ms must read back as
        // 0.02.
        ASSERT_FLOAT_EQ(Timer.GetFrameTimeInSeconds(), a_fMilliseconds / 1000.0f);
    }

    // While one of these exists, the scene sees an editor that is running. Constructing it is
    // enough, as the test below shows.
    class eCEditorApplication : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };
} // namespace

TEST_F(PhysicsScene, EachFrameTakesTheWholeFixedStepsItsTimeHoldsAndKeepsTheRest)
{
    // Each case starts from an empty accumulator at 1/60 s a step.
    struct SCase
    {
        TSF32 m_fFrameMs;
        NxU32 m_u32Steps;
        // The alpha is the unspent part of a step, as a fraction of one. A 34 ms frame holds two
        // steps of 16.67 ms and leaves 0.67 ms, which is 0.04 of a step; 20 ms leaves 3.33 ms, or
        // 0.2.
        TSF32 m_fAlpha;
    } const arrCases[] = {
        {10.0f, 0, 0.6f},
        {34.0f, 2, 0.04f},
        // After five subtractions the float accumulator still holds a step.
        {100.0f, 6, 0.0f},
        {20.0f, 1, 0.2f},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_fFrameMs);
        ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
        ASSERT_NE(m_Scene.GetScene(), nullptr);
        NxU32 const u32Before = Steps();
        NextFrame(c.m_fFrameMs);
        m_Scene.Simulate(TSFalse);
        EXPECT_EQ(Steps() - u32Before, c.m_u32Steps);
        EXPECT_NEAR(m_Scene.GetStateAlpha(), c.m_fAlpha, 1e-3f);
        // Simulate fetches the results of the steps it starts before it returns, so the scene can
        // be changed again between frames.
        EXPECT_FALSE(m_Scene.IsLocked());
        if (c.m_u32Steps > 0)
        {
            PhysXTestLastCalls Last;
            PhysXTest_GetLastCalls(&Last);
            // The SDK gets the exact fixed step, not the frame time or the remainder, which keeps
            // the simulation independent of the frame rate.
            EXPECT_EQ(Last.simulateStep, 1.0f / 60.0f);
        }
        // Shutdown gives back the SDK objects and Destroy then clears the accumulator. Without
        // that, the 10 ms of the first case would join the 34 ms of the second, and the alpha
        // would be 0.64 instead of 0.04.
        m_Scene.Shutdown();
        m_Scene.Destroy(); // an empty accumulator again
    }
}

TEST_F(PhysicsScene, TheRestOfAFrameCarriesIntoTheNext)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NxU32 const u32Before = Steps();
    NextFrame(10.0f);
    m_Scene.Process();
    // 10 ms is less than one step of 16.67 ms, so the time is only saved. Dropping it would make
    // the simulation run slow at high frame rates.
    EXPECT_EQ(Steps(), u32Before);
    NextFrame(10.0f); // 20 ms in all: one step, 3.33 ms left
    m_Scene.Process();
    EXPECT_EQ(Steps(), u32Before + 1);
    EXPECT_NEAR(m_Scene.GetStateAlpha(), 0.2f, 1e-3f);
}

TEST_F(PhysicsScene, NoStepIsTakenWithoutPhysicsOrWhileTheEditorRunsUnlessForced)
{
    // Disabled: the frame takes the lock and returns.
    SetDisabled(true);
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NextFrame(100.0f);
    m_Scene.Simulate(TSFalse);
    // Forcing a step overrides the editor check further down, but it cannot stand in for a missing
    // scene.
    m_Scene.SimulateOnce();
    EXPECT_EQ(Steps(), 0u);
    EXPECT_EQ(m_Scene.GetStateAlpha(), 0.0f);
    // IsLocked answers true when there is no scene, so a caller that checks only the lock keeps
    // away from a null scene.
    EXPECT_TRUE(m_Scene.IsLocked()); // no scene
    m_Scene.Shutdown();
    m_Scene.Destroy();
    // The editor: only a forced step runs.
    SetDisabled(false);
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NextFrame(20.0f);
    eCEditorApplication App;
    m_Scene.Simulate(TSFalse);
    EXPECT_EQ(Steps(), 0u);
    // The editor's frame is not saved up either: had the 20 ms been accumulated, an alpha of 0.2
    // would show here. Leaving the editor therefore causes no burst of overdue steps.
    EXPECT_EQ(m_Scene.GetStateAlpha(), 0.0f);
    m_Scene.SimulateOnce();
    EXPECT_EQ(Steps(), 1u);
}

TEST_F(PhysicsScene, TheLockIsHeldWhileAStepRunsAndTheSimulationRateSetsTheTiming)
{
    eCTimer::GetInstance().SetMinFPS(10); // the longest frame: 100 ms
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NxScene & Scene = *m_Scene.GetScene();
    // A step started and held by the SDK: the scene is locked until it is
    // fetched.
    PhysXTest_HoldStep(true);
    // The step is started on the SDK scene directly, past the module. IsLocked still reports it,
    // so the lock follows the SDK scene's own state and not just a flag set in Simulate.
    Scene.simulate(1.0f / 60.0f);
    EXPECT_TRUE(m_Scene.IsLocked());
    PhysXTest_HoldStep(false);
    // The hold is lifted before this blocking fetch. In the other order the only thread able to
    // lift it would be waiting here.
    ASSERT_TRUE(Scene.fetchResults(NX_RIGID_BODY_FINISHED, true));
    EXPECT_FALSE(m_Scene.IsLocked());
    // The rate.
    NxReal           fStep   = 0;
    NxU32            u32Iter = 0;
    NxTimeStepMethod enuMethod;
    Scene.setTiming(1.0f / 60.0f, 6, NX_TIMESTEP_FIXED);
    // Zero, negative and NaN rates are ignored and leave both the SDK's timing and the module's
    // step as they were. NaN needs its own case because it compares false with everything, so a
    // check for "less than or equal to zero" alone would let it through.
    for (TSF32 fFPS : {0.0f, -30.0f, std::nanf("")})
    {
        m_Scene.SetSimulationFPS(fFPS);
        Scene.getTiming(fStep, u32Iter, enuMethod, nullptr);
        EXPECT_EQ(fStep, 1.0f / 60.0f) << fFPS;
        EXPECT_EQ(u32Iter, 6u) << fFPS;
        EXPECT_EQ(m_Scene.GetFixedStep(), 1.0f / 60.0f) << fFPS;
    }
    m_Scene.SetSimulationFPS(30.0f);
    Scene.getTiming(fStep, u32Iter, enuMethod, nullptr);
    EXPECT_EQ(fStep, 1.0f / 30.0f);
    // The iteration limit follows the rate: the longest frame of 0.1 s holds 3 steps of 1/30 s.
    // The timestep method set above must survive the change.
    EXPECT_EQ(u32Iter, 3u);
    EXPECT_EQ(enuMethod, NX_TIMESTEP_FIXED);
    EXPECT_EQ(m_Scene.GetFixedStep(), 1.0f / 30.0f);
    // The frame now steps at 1/30 s.
    NxU32 const u32Before = Steps();
    NextFrame(70.0f);
    m_Scene.Simulate(TSFalse);
    // 70 ms holds two steps of 33.33 ms and leaves 3.33 ms. At the old rate it would have given
    // four steps.
    EXPECT_EQ(Steps() - u32Before, 2u);
    PhysXTestLastCalls Last;
    PhysXTest_GetLastCalls(&Last);
    EXPECT_EQ(Last.simulateStep, 1.0f / 30.0f);
}

TEST_F(PhysicsScene, AFetchWaitsForAStepHeldPastFiveSecondsAndReportsItOnce)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    CCapture Capture;
    // The hold is set before Simulate, so the step cannot finish until the second thread lifts it.
    PhysXTest_HoldStep(true);
    std::thread Releaser(
        []
        {
            // 6.5 s lies past the five seconds after which the fault is reported, so the wait both
            // triggers the message and goes on after it.
            std::this_thread::sleep_for(std::chrono::milliseconds(6500));
            PhysXTest_HoldStep(false);
        });
    NxU32 const u32Before = Steps();
    NextFrame(20.0f);
    m_Scene.Simulate(TSFalse); // returns only once the step is fetched
    // No ASSERT in the test body may stand between the thread's start and this join, because
    // destroying a thread that is still joinable ends the program.
    Releaser.join();
    EXPECT_EQ(Steps(), u32Before + 1);
    EXPECT_FALSE(m_Scene.IsLocked());
    EXPECT_TRUE(m_Scene.GetScene()->isWritable());
    TSI32 iFaults = 0;
    for (std::string const & s : Capture.m_arrMessages)
        iFaults += s.find("has not finished after 5 seconds") != std::string::npos ? 1 : 0;
    // One fault for the whole wait, although the step stayed held for more than a second after it
    // was reported.
    EXPECT_EQ(iFaults, 1);
}

// ---------------------------------------------------------------------------
// Actors and meshes
// ---------------------------------------------------------------------------

namespace
{
    NxU32 LiveActors()
    {
        PhysXTestCounters c;
        PhysXTest_GetCounters(&c);
        return c.actors;
    }
    // Adds triangle and convex meshes together, so a mesh of either kind left behind by a refused
    // stream shows up.
    NxU32 LiveMeshes()
    {
        PhysXTestCounters c;
        PhysXTest_GetCounters(&c);
        return c.triangleMeshes + c.convexMeshes;
    }

    // A contact report that tries to change the scene from inside the fetch
    // that delivers it.
    class CChangingReport : public NxUserContactReport
    {
    public:
        explicit CChangingReport(eCPhysicsScene & a_Scene) : m_Scene(a_Scene) {}
        void onContactNotify(NxContactPair &, NxU32) override
        {
            ++m_iCalls;
            // The descriptor is a valid one, so a null result can only mean that the change was
            // refused. The position, 50 units away, keeps the new box clear of the two that are
            // touching.
            NxBoxShapeDesc Shape;
            Shape.dimensions = NxVec3(1, 1, 1);
            NxActorDesc Desc;
            Desc.globalPose.t = NxVec3(50, 0, 0);
            Desc.pushShape(&Shape);
            m_arrActors.push_back(m_Scene.CreateActor(Desc));
        }
        eCPhysicsScene &       m_Scene;
        TSI32                  m_iCalls = 0;
        std::vector<NxActor *> m_arrActors;
    };
    // Lets go of the first pair's second actor from inside the fetch.
    class CReleasingReport : public NxUserContactReport
    {
    public:
        explicit CReleasingReport(eCPhysicsScene & a_Scene) : m_Scene(a_Scene) {}
        void onContactNotify(NxContactPair & a_Pair, NxU32) override
        {
            // Only the first notification releases, since a second call could hand the same actor
            // over twice.
            if (m_iCalls++ == 0)
                m_Scene.ReleaseActor(*a_Pair.actors[1]);
        }
        eCPhysicsScene & m_Scene;
        TSI32            m_iCalls = 0;
    };

    // A static ground box and a dynamic box already touching it.
    void BuildTouchingBoxes(eCPhysicsScene & a_Scene)
    {
        // Box dimensions are half extents. The ground's top is at 0.5 and the dynamic box's
        // underside at 0.995 - 0.5 = 0.495, an overlap of 0.005, so the touch begins in the very
        // first step with no time spent falling.
        NxBoxShapeDesc Ground;
        Ground.dimensions = NxVec3(5, 0.5f, 5);
        NxActorDesc GroundActor;
        GroundActor.pushShape(&Ground);
        ASSERT_NE(a_Scene.CreateActor(GroundActor), nullptr);
        NxBoxShapeDesc Box;
        Box.dimensions = NxVec3(0.5f);
        NxBodyDesc  Body;
        NxActorDesc BoxActor;
        BoxActor.globalPose.t = NxVec3(0, 0.995f, 0);
        // The body is what makes the actor dynamic; the ground has none and stays static. The
        // descriptor only points to the body and the shape, so both must live until CreateActor
        // returns.
        BoxActor.body         = &Body;
        BoxActor.density      = 1;
        BoxActor.pushShape(&Box);
        ASSERT_NE(a_Scene.CreateActor(BoxActor), nullptr);
    }
} // namespace

TEST_F(PhysicsScene, ActorsAndMeshesAreMadeOnlyFromValidInputAndWithAScene)
{
    NxBoxShapeDesc Shape;
    Shape.dimensions = NxVec3(1, 1, 1);
    NxActorDesc Valid;
    Valid.pushShape(&Shape);
    NxActorDesc NoShape; // a static actor without shapes
    // Without a scene nothing is made.
    EXPECT_EQ(m_Scene.CreateActor(Valid), nullptr);
    NxVec3 const       v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    NxU32 const        t[3] = {0, 1, 2};
    NxTriangleMeshDesc d;
    d.numVertices = 3, d.numTriangles = 1, d.points = v, d.triangles = t;
    eCNovodexMeshDataStream Cooked;
    ASSERT_TRUE(NxCookTriangleMesh(d, Cooked));
    // Cooking leaves the stream positioned at its end, so it has to be rewound before it can be
    // read.
    Cooked.Rewind();
    EXPECT_EQ(m_Scene.CreateTriangleMesh(Cooked), nullptr);

    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    EXPECT_EQ(m_Scene.CreateActor(NoShape), nullptr);
    EXPECT_EQ(LiveActors(), 0u);
    NxActor * pActor = m_Scene.CreateActor(Valid);
    ASSERT_NE(pActor, nullptr);
    EXPECT_EQ(LiveActors(), 1u);
    m_Scene.ReleaseActor(*pActor);
    EXPECT_EQ(LiveActors(), 0u);
    // Between frames the release happens at once and nothing is queued.
    EXPECT_EQ(m_Scene.GetPendingActorReleaseCount(), 0);

    Cooked.Rewind();
    NxTriangleMesh * pMesh = m_Scene.CreateTriangleMesh(Cooked);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(LiveMeshes(), 1u);
    m_Scene.ReleaseTriangleMesh(*pMesh);
    EXPECT_EQ(LiveMeshes(), 0u);
    // A convex stream that is not one.
    Cooked.Rewind();
    // The bytes are a valid cooked triangle mesh, so the refusal comes from the kind of data and
    // not from a damaged or empty stream. No partly built mesh may stay alive.
    EXPECT_EQ(m_Scene.CreateConvexMesh(Cooked), nullptr);
    EXPECT_EQ(LiveMeshes(), 0u);
}

TEST_F(PhysicsScene, AnActorLetGoOfWhileAStepIsFetchedIsReleasedByTheNextFrame)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NxScene &        Scene = *m_Scene.GetScene();
    CReleasingReport Report(m_Scene);
    // Takes the place of the module's own contact report. The flags on the next line are needed
    // too, since without them the pair of group 0 would send no notification.
    Scene.setUserContactReport(&Report);
    Scene.setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH);
    BuildTouchingBoxes(m_Scene);
    NextFrame(20.0f);
    m_Scene.Simulate(TSFalse);
    // Let go of inside the fetch: kept until the next frame.
    ASSERT_EQ(Report.m_iCalls, 1);
    // An actor cannot be removed while the fetch is still delivering its contacts, so ReleaseActor
    // puts it in a queue. Both actors are therefore still alive here.
    EXPECT_EQ(m_Scene.GetPendingActorReleaseCount(), 1);
    EXPECT_EQ(LiveActors(), 2u);
    // Detached before the local report goes out of scope, because the scene lives on until
    // TearDown and would keep a dangling pointer.
    Scene.setUserContactReport(nullptr);
    // The 3.33 ms left from the 20 ms frame plus these 5 ms make 8.33 ms, less than a step. The
    // queue is thus emptied by the frame itself, even when nothing is simulated.
    NextFrame(5.0f); // no step, but the pending release
    m_Scene.Simulate(TSFalse);
    EXPECT_EQ(LiveActors(), 1u);
    EXPECT_EQ(m_Scene.GetPendingActorReleaseCount(), 0);
    // Between frames a release is at once.
    NxActor * pGround = Scene.getActors()[0];
    m_Scene.ReleaseActor(*pGround);
    EXPECT_EQ(LiveActors(), 0u);
}

TEST_F(PhysicsScene, AChangeFromInsideTheScenesOwnReportsIsRefusedInsteadOfWaitingForever)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NxScene &       Scene = *m_Scene.GetScene();
    CChangingReport Report(m_Scene);
    Scene.setUserContactReport(&Report);
    Scene.setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH);
    BuildTouchingBoxes(m_Scene);
    CCapture Capture;
    NextFrame(20.0f);
    m_Scene.Simulate(TSFalse);
    ASSERT_GE(Report.m_iCalls, 1);
    // The reports run on the thread that is fetching. Waiting there for the scene to unlock would
    // wait for that same fetch, so CreateActor returns null and reports a fault, and callers must
    // expect null.
    for (NxActor * p : Report.m_arrActors)
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(LiveActors(), 2u);
    TSBool bFault = TSFalse;
    for (std::string const & s : Capture.m_arrMessages)
        bFault = bFault || s.find("eCPhysicsScene::CreateActor: the physics scene cannot change inside its own") !=
                               std::string::npos;
    EXPECT_TRUE(bFault);
    // Outside the reports the same change goes through.
    Scene.setUserContactReport(nullptr);
    NxBoxShapeDesc Shape;
    Shape.dimensions = NxVec3(1, 1, 1);
    NxActorDesc Later;
    Later.pushShape(&Shape);
    // The refusal is tied to the delivery of reports and leaves no lasting state behind.
    EXPECT_NE(m_Scene.CreateActor(Later), nullptr);
}

TEST(PhysicsSceneInstance, IsNullUntilTheApplicationIsInitialisedAndThenOneObject)
{
    // The scene is constructed before there is an application, yet GetInstance stays null until
    // the application counts as initialised. Afterwards it returns this existing object and makes
    // no new one.
    eCPhysicsScene Scene;
    EXPECT_EQ(eCPhysicsScene::GetInstance(), nullptr);
    eCTestApplication App;
    eCTestApplication::SetInitialised(TSTrue);
    EXPECT_EQ(eCPhysicsScene::GetInstance(), &Scene);
    EXPECT_EQ(eCPhysicsScene::GetInstance(), &Scene);
}

TEST(PhysicsSceneStartup, TheHeadlessProgramRunsWithPhysics)
{
    CApplicationSandbox Sandbox;
    // The defaults have to be written before Create reads the configuration, and the sandbox is
    // declared first so that it outlives the application.
    Sandbox.WriteDefaults();
    eCStartupApplication App;
    App.m_bHeadless = TSTrue;
    ASSERT_EQ(App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    ASSERT_NE(pScene, nullptr);
    EXPECT_TRUE(pScene->GetIsPhysicsEnabled());
    EXPECT_NE(pScene->GetSDK(), nullptr);
    EXPECT_NE(pScene->GetScene(), nullptr);
    EXPECT_NE(pScene->GetQueryReport(), nullptr);
    // The program's frame steps the scene: 60 ms hold three steps of 1/60 s
    // and 0.6 of one more.
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetFixedFrameTime(60.0f);
    Timer.Update(TSFalse);
    // The fixed time is cleared only after Update, so the current frame keeps its 60 ms while
    // later frames run normally again.
    Timer.SetFixedFrameTime(0.0f);
    ASSERT_FLOAT_EQ(Timer.GetFrameTimeInSeconds(), 0.06f);
    NxU32 const u32Before = Steps();
    App.Process();
    EXPECT_EQ(Steps() - u32Before, 3u);
    EXPECT_NEAR(pScene->GetStateAlpha(), 0.6f, 1e-3f);
}

TEST(PhysicsSceneStartup, PhysicsDisabledInTheConfigurationStartsWithoutAnSDK)
{
    CApplicationSandbox Sandbox;
    Sandbox.WriteDefaults("<Physics Disabled=\"true\"/>");
    eCStartupApplication App;
    App.m_bHeadless = TSTrue;
    ASSERT_EQ(App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    // The scene object exists even with physics disabled. A non-null instance therefore says
    // nothing about physics; callers have to ask GetIsPhysicsEnabled or check the SDK pointer.
    ASSERT_NE(pScene, nullptr);
    EXPECT_FALSE(pScene->GetIsPhysicsEnabled());
    EXPECT_EQ(pScene->GetSDK(), nullptr);
}

// ---------------------------------------------------------------------------
// The SDK adapters
// ---------------------------------------------------------------------------

TEST(PhysicsAdapters, TheAllocatorGoesThroughTheMemoryAdminAndIgnoresNull)
{
    eCMyAllocator Allocator;
    void *        p = Allocator.malloc(16);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, 16);
    p = Allocator.realloc(p, 64);
    ASSERT_NE(p, nullptr);
    // Byte 15 is the last one written before the block grew, so its value shows that realloc
    // carried the whole old content over.
    EXPECT_EQ(static_cast<unsigned char *>(p)[15], 0xAB);
    Allocator.free(p);
    Allocator.free(nullptr);
    void * q = Allocator.mallocDEBUG(8, "file", 1);
    EXPECT_NE(q, nullptr);
    // Memory from mallocDEBUG goes back through the same free as ordinary blocks.
    Allocator.free(q);
}

TEST(PhysicsAdapters, TheOutputStreamFormatsTheCodeTable)
{
    struct SCase
    {
        int          m_iCode;
        char const * m_pcLine;
        // Codes fall into three groups: those written to the debug output and also sent as a
        // warning, those written to the debug output only, and those such as 5 and 300 that
        // produce nothing. Code 208 leaves out file and line and ends in a space.
        bool         m_bWarning;
    } const arrCases[] = {
        {1, "C: physicsLib: INVALID PARAMETER - msg, file: f.cpp, line: 7", true},
        {2, "C: physicsLib: INVALID OPERATION - msg, file: f.cpp, line: 7", true},
        {3, "C: physicsLib: OUT OF MEMORY - msg, file: f.cpp, line: 7", true},
        {4, "C: physicsLib: INTERNAL ERROR - msg, file: f.cpp, line: 7", true},
        {107, "C: physicsLib: ASSERTION FAILED - msg, file: f.cpp, line: 7", true},
        {206, "C: physicsLib: msg, file: f.cpp, line: 7", true},
        {0, "C: physicsLib: msg, file: f.cpp, line: 7", false},
        {205, "C: physicsLib: msg, file: f.cpp, line: 7", false},
        {208, "C: physicsLib: msg ", false},
        {5, "", false},
        {300, "", false},
    };
    eCMyOutputStream Output;
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_iCode);
        CCapture Capture;
        Output.reportError(static_cast<NxErrorCode>(c.m_iCode), "msg", "f.cpp", 7);
        // The debug output gets a line break that the message does not, so the two are compared
        // separately. An empty table line means that not even the line break is written.
        EXPECT_EQ(Capture.m_strDebug, c.m_pcLine[0] ? std::string(c.m_pcLine) + "\n" : std::string());
        if (c.m_bWarning)
        {
            ASSERT_EQ(Capture.m_arrMessages.size(), 1u);
            EXPECT_EQ(Capture.m_arrMessages[0], std::string("2:") + c.m_pcLine);
        }
        else
            EXPECT_TRUE(Capture.m_arrMessages.empty());
    }
    CCapture Capture;
    EXPECT_EQ(Output.reportAssertViolation("x", "f.cpp", 1), 0);
    Output.print("hello");
    // Searches instead of comparing the whole text, because the assertion reported just before
    // goes to the same capture. Printed text takes the form of code 208, with the space before the
    // line break.
    EXPECT_NE(Capture.m_strDebug.find("C: physicsLib: hello \n"), std::string::npos);
}

namespace
{
    // Counts the single-byte reads, which shows whether readBuffer goes through the virtual
    // readByte. The counter is mutable because readByte is const.
    class CCountingStream : public eCNovodexMeshDataStream
    {
    public:
        NxU8 readByte() const override
        {
            ++m_iReads;
            return eCNovodexMeshDataStream::readByte();
        }
        mutable int m_iReads = 0;
    };
} // namespace

TEST(PhysicsAdapters, TheMeshDataStreamStoresLittleEndianAndFailsPastItsEnd)
{
    CCountingStream s;
    s.storeWord(0x1234).storeFloat(1.0f);
    s.storeBuffer(nullptr, 4);
    // Two bytes for the word and four for the float. Storing from a null buffer adds nothing,
    // whatever count is given.
    ASSERT_EQ(s.GetMemoryStream().GetSize(), 6);
    s.Rewind();
    TSU8 const * p = s.GetMemoryStream().GetBuffer(6);
    ASSERT_NE(p, nullptr);
    // 0x1234 is stored low byte first as 34 12, and 1.0f, whose bits are 3F800000, as 00 00 80 3F.
    unsigned char const arrExpected[6] = {0x34, 0x12, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(std::memcmp(p, arrExpected, 6), 0);
    s.Rewind();
    EXPECT_EQ(s.readWord(), 0x1234);
    EXPECT_EQ(s.readFloat(), 1.0f);
    EXPECT_FALSE(s.HasFailed());
    s.Rewind();
    unsigned char arrBuffer[3];
    s.readBuffer(arrBuffer, 3);
    EXPECT_EQ(s.m_iReads, 3);
    s.readBuffer(nullptr, 3);
    // A null destination reads nothing and does not move the position, so three of the six bytes
    // are still unread.
    EXPECT_EQ(s.m_iReads, 3);
    // Past the end: 0, and the flag stays.
    EXPECT_EQ(s.readDword(), 0u);
    EXPECT_TRUE(s.HasFailed());
    s.Rewind();
    EXPECT_FALSE(s.HasFailed());
    EXPECT_EQ(s.getRemaining(), 6u);
}

TEST(PhysicsAdapters, AMeshCookedIntoTheStreamIsReadBackByTheSDK)
{
    eCMyAllocator  Allocator;
    // Meshes need only the SDK, so no scene is made here. The allocator is declared first and must
    // outlive the SDK, which is released at the end of the test.
    NxPhysicsSDK * pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
    ASSERT_NE(pSDK, nullptr);
    NxVec3 const       v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    NxU32 const        t[3] = {0, 1, 2};
    NxTriangleMeshDesc d;
    d.numVertices = 3, d.numTriangles = 1, d.points = v, d.triangles = t;
    eCNovodexMeshDataStream s;
    ASSERT_TRUE(NxCookTriangleMesh(d, s));
    s.Rewind();
    NxTriangleMesh * pMesh = pSDK->createTriangleMesh(s);
    EXPECT_NE(pMesh, nullptr);
    // Cut short: refused without reading into nothing.
    eCNovodexMeshDataStream Short;
    Short.storeBuffer(s.GetMemoryStream().GetBuffer(0), 0);
    bCMemoryStream Cut;
    s.Rewind();
    // Keeps only the first 20 bytes of the cooked mesh: the beginning is genuine, but the data
    // ends early.
    Cut.Write(s.GetMemoryStream().GetBuffer(20), 20);
    Short = Cut;
    Short.Rewind();
    // The stream answers reads past its end with zeros and a failure flag, and the result must be
    // a null mesh, not one built from those zeros.
    EXPECT_EQ(pSDK->createTriangleMesh(Short), nullptr);
    pSDK->release();
}
