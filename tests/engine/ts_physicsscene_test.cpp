// The physics scene module: its start with and without physics, the SDK and
// scene it asks for, failures that leave physics absent, the debug switches,
// and the SDK adapters.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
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
        CCapture()
        {
            m_Old      = g_SetDebugOutputSink(bSDebugOutputSink{&CCapture::Write, this});
            ms_pActive = this;
            bCMessageAdmin::GetInstance().RegisterCallback(&CCapture::Message, bEMessageCallbackPriority_Low, 0);
        }
        ~CCapture()
        {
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

    class PhysicsScene : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PhysXTest_Reset();
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            SetDisabled(false);
        }
        void TearDown() override
        {
            m_Scene.Shutdown();
            // A test may set the process's timer a longest frame.
            eCTimer::GetInstance().Restart();
            eCConfigAdmin::GetInstance().DropLayers();
            PhysXTest_Reset();
        }
        static void SetDisabled(bool a_bDisabled)
        {
            ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Physics/Disabled"),
                                                              bCString(a_bDisabled ? "true" : "false")));
        }
        eCPhysicsScene m_Scene;
    };

    TSU32 Bits(TSF32 a_f)
    {
        TSU32 u;
        std::memcpy(&u, &a_f, 4);
        return u;
    }
} // namespace

TEST_F(PhysicsScene, WithPhysicsDisabledNothingIsCreatedAndShutdownTouchesNothing)
{
    SetDisabled(true);
    EXPECT_EQ(m_Scene.Initialize(), bEResult_Ok);
    EXPECT_EQ(m_Scene.GetSDK(), nullptr);
    EXPECT_EQ(m_Scene.GetScene(), nullptr);
    EXPECT_FALSE(m_Scene.GetIsPhysicsEnabled());
    EXPECT_EQ(m_Scene.Shutdown(), bEResult_Ok);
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
    EXPECT_EQ(m_Scene.GetScene()->getUserContactReport(), d.userContactReport);
    EXPECT_EQ(m_Scene.GetScene()->getUserTriggerReport(), d.userTriggerReport);
    // The parameters, the last one set being the visualisation scale.
    NxPhysicsSDK & SDK = *m_Scene.GetSDK();
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_CONTINUOUS_CD), 1);
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_CCD_EPSILON), 0.0001f);
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 2.25f);
    EXPECT_FLOAT_EQ(SDK.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 1.96f);
    EXPECT_EQ(Last.parameter, NX_VISUALIZATION_SCALE);
    // Material index = shape material + 1 (0 is the scene's default).
    NxScene & Scene = *m_Scene.GetScene();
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
        EXPECT_FLOAT_EQ(m.staticFriction, c.m_fFriction) << c.m_iMaterial;
        EXPECT_EQ(m.restitution, 0.0f);
        EXPECT_EQ(m.frictionCombineMode, NX_CM_AVERAGE);
    }
    bCVector const g = m_Scene.GetGravityVector();
    EXPECT_NEAR(g.GetY(), -981.0f, 1e-3f);
    EXPECT_EQ(g.GetX(), 0.0f);
    // Shut down: SDK and scene are given back.
    EXPECT_EQ(m_Scene.Shutdown(), bEResult_Ok);
    EXPECT_EQ(m_Scene.GetSDK(), nullptr);
    PhysXTestCounters c;
    PhysXTest_GetCounters(&c);
    EXPECT_EQ(c.sdks, 0u);
    EXPECT_EQ(c.scenes, 0u);
}

TEST_F(PhysicsScene, WithoutALongestFrameTheSceneStillGetsOneIteration)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    PhysXTestLastCalls Last;
    PhysXTest_GetLastCalls(&Last);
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
        PhysXTest_Reset();
        c.m_pfnBreak();
        CCapture Capture;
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
        EXPECT_EQ(Counters.sdks, 0u);
        EXPECT_EQ(m_Scene.Shutdown(), bEResult_Ok);
    }
}

TEST_F(PhysicsScene, TheDebugSwitchesFlipTheirParametersAndTheDebuggerState)
{
    ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
    NxPhysicsSDK & SDK    = *m_Scene.GetSDK();
    TSF32 const    fFirst = SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES);
    m_Scene.ToggleRenderCollisionShapes();
    EXPECT_NE(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), fFirst);
    m_Scene.ToggleRenderCollisionShapes();
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), fFirst);
    SDK.setParameter(NX_VISUALIZATION_SCALE, 0);
    m_Scene.EnableRenderDebug(TSTrue);
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), 1.0f);
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZATION_SCALE), 1.0f);
    m_Scene.EnableRenderDebug(TSFalse);
    EXPECT_EQ(SDK.getParameter(NX_VISUALIZE_COLLISION_SHAPES), 0.0f);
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
    eCProcessor & Processor = eCProcessor::GetInstance();
    TSI32 const   iBefore   = Processor.GetCount(80);
    {
        eCPhysicsScene Other;
        EXPECT_EQ(Processor.GetCount(80), iBefore + 1);
        EXPECT_EQ(Processor.FindHead(80)->GetProcessingMask(), 16u);
        EXPECT_EQ(Other.GetProcessingIndex(), 80);
    }
    EXPECT_EQ(Processor.GetCount(80), iBefore);
}

TEST(PhysicsSceneInstance, IsNullUntilTheApplicationIsInitialisedAndThenOneObject)
{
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
}

TEST(PhysicsSceneStartup, PhysicsDisabledInTheConfigurationStartsWithoutAnSDK)
{
    CApplicationSandbox Sandbox;
    Sandbox.WriteDefaults("<Physics Disabled=\"true\"/>");
    eCStartupApplication App;
    App.m_bHeadless = TSTrue;
    ASSERT_EQ(App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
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
    EXPECT_EQ(static_cast<unsigned char *>(p)[15], 0xAB);
    Allocator.free(p);
    Allocator.free(nullptr);
    void * q = Allocator.mallocDEBUG(8, "file", 1);
    EXPECT_NE(q, nullptr);
    Allocator.free(q);
}

TEST(PhysicsAdapters, TheOutputStreamFormatsTheCodeTable)
{
    struct SCase
    {
        int          m_iCode;
        char const * m_pcLine;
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
    EXPECT_NE(Capture.m_strDebug.find("C: physicsLib: hello \n"), std::string::npos);
}

namespace
{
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
    ASSERT_EQ(s.GetMemoryStream().GetSize(), 6);
    s.Rewind();
    TSU8 const * p = s.GetMemoryStream().GetBuffer(6);
    ASSERT_NE(p, nullptr);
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
    Cut.Write(s.GetMemoryStream().GetBuffer(20), 20);
    Short = Cut;
    Short.Rewind();
    EXPECT_EQ(pSDK->createTriangleMesh(Short), nullptr);
    pSDK->release();
}
