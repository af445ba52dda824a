// The state buffer of a physic object: changes applied at once while the
// scene is writable, recorded while a step holds it and executed by the next
// step (once kinds at their first place with their last value, list kinds
// all at the place of their first entry), the kinematic forms, the shape
// flag for ray casts, the default buffer and copying. A frame step held on
// its own thread keeps the scene locked while commands are recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_enginetesting.h"
#include "ts_geometrytesting.h"

namespace
{
    eEForceMode Mode(NxForceMode a_enuMode)
    {
        return static_cast<eEForceMode>(a_enuMode);
    }

    eERigidbody_Flag BodyFlag(NxBodyFlag a_enuFlag)
    {
        return static_cast<eERigidbody_Flag>(a_enuFlag);
    }

    bCMatrix Translation(TSF32 a_fX)
    {
        bCMatrix matPose;
        matPose.SetIdentity();
        matPose.AccessElement(3, 0) = a_fX;
        return matPose;
    }

    class PhysicObjectStateBufferThread : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            PhysXTest_Reset();
            DynamicTest::SetUp();
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Physics/Disabled"),
                                                              bCString("false")));
            ASSERT_EQ(g_PhysicsScene().Initialize(), bEResult_Ok);
            m_pEntity = NewEntity("Crate");
            m_pEntity->CreatePhysicObject();
            ASSERT_NE(m_pEntity->GetPhysicObject(), nullptr);
            m_pActor = m_pEntity->GetPhysicObject()->GetActor();
            ASSERT_NE(m_pActor, nullptr);
            m_pBuffer = &m_pEntity->GetPhysicObject()->GetBuffer();
            ASSERT_EQ(m_pBuffer->GetActor(), m_pActor);
            // A free body without gravity: velocities read back exactly.
            m_pBuffer->RemoveBodyFlag(BodyFlag(NX_BF_FROZEN));
            m_pBuffer->AddBodyFlag(BodyFlag(NX_BF_DISABLE_GRAVITY));
        }
        void TearDown() override
        {
            Release();
            m_pEntity->DestroyPhysicObject();
            m_pEntity->ReleaseReference();
            g_PhysicsScene().Shutdown();
            eCConfigAdmin::GetInstance().DropLayers();
            DynamicTest::TearDown();
            PhysXTest_Reset();
        }

        // A frame step of the scene on its own thread, held by the SDK:
        // until Release the scene is locked, as for every writer while a
        // step runs.
        void Hold()
        {
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(0);
            Timer.SetFixedFrameTimeSingleStep(20.0f); // one step of 1/60 s
            Timer.Update(TSFalse);
            PhysXTest_HoldStep(true);
            m_Stepper        = std::thread([] { g_PhysicsScene().SimulateOnce(); });
            auto const Start = std::chrono::steady_clock::now();
            while (!g_PhysicsScene().IsLocked() && std::chrono::steady_clock::now() - Start < std::chrono::seconds(10))
                std::this_thread::yield();
            ASSERT_TRUE(g_PhysicsScene().IsLocked());
        }
        void Release()
        {
            PhysXTest_HoldStep(false);
            if (m_Stepper.joinable())
                m_Stepper.join();
            ASSERT_FALSE(g_PhysicsScene().IsLocked());
        }
        // What the next step does first, under the scene's lock.
        static void ExecuteAsTheStepDoes()
        {
            bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
            Lock.Acquire();
            eCPhysicObject::ExecuteBuffers();
            Lock.Release();
        }
        static void Step()
        {
            g_PhysicsScene().GetScene()->simulate(1.0f / 60.0f);
            ASSERT_TRUE(g_PhysicsScene().GetScene()->fetchResults(NX_RIGID_BODY_FINISHED, true));
        }

        eCDynamicEntity *           m_pEntity = nullptr;
        NxActor *                   m_pActor  = nullptr;
        eCPhysicObjectStateBuffer * m_pBuffer = nullptr;
        std::thread                 m_Stepper;
    };
} // namespace

TEST_F(PhysicObjectStateBufferThread, WhileLockedAOnceCommandKeepsItsFirstPlaceAndItsLastValue)
{
    // Two positions: only the second is applied, once.
    Hold();
    m_pBuffer->SetPosition(bCVector(100.0f, 0.0f, 0.0f));
    m_pBuffer->SetPosition(bCVector(200.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_pBuffer->HasPendingCommands());
    Release();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 0.0f, 1e-5f) << "nothing reaches the actor before the step";
    ExecuteAsTheStepDoes();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 2.0f, 1e-5f);
    EXPECT_FALSE(m_pBuffer->HasPendingCommands());

    // Pose, position, pose: the pose runs at its first place (with the last
    // pose), then the position, which therefore wins.
    Hold();
    m_pBuffer->SetPose(Translation(500.0f));
    m_pBuffer->SetPosition(bCVector(300.0f, 0.0f, 0.0f));
    m_pBuffer->SetPose(Translation(700.0f));
    Release();
    ExecuteAsTheStepDoes();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 3.0f, 1e-5f);
}

TEST_F(PhysicObjectStateBufferThread, WhileLockedAListCommandRunsAllItsItemsAtItsFirstPlace)
{
    // Add, remove, add: both adds run at the first place, then the remove.
    Hold();
    m_pBuffer->AddActorFlag(eEPhysicObjectFlag_DisableResponse);
    m_pBuffer->RemoveActorFlag(eEPhysicObjectFlag_DisableResponse);
    m_pBuffer->AddActorFlag(eEPhysicObjectFlag_DisableResponse);
    m_pBuffer->EnableCollisionDetection(false);
    Release();
    EXPECT_FALSE(m_pActor->readActorFlag(NX_AF_DISABLE_COLLISION));
    ExecuteAsTheStepDoes();
    EXPECT_FALSE(m_pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_TRUE(m_pActor->readActorFlag(NX_AF_DISABLE_COLLISION));

    Hold();
    m_pBuffer->EnableCollisionDetection(true);
    m_pBuffer->AddActorFlag(eEPhysicObjectFlag_DisableResponse);
    Release();
    ExecuteAsTheStepDoes();
    EXPECT_FALSE(m_pActor->readActorFlag(NX_AF_DISABLE_COLLISION));
    EXPECT_TRUE(m_pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
}

TEST_F(PhysicObjectStateBufferThread, ForcesAreScaledToTheSDKAndActTheSameAtOnceAndWhenRecorded)
{
    // Recorded: two velocity changes in centimetres add up in metres.
    Hold();
    m_pBuffer->AddForce(bCVector(100.0f, 0.0f, 0.0f), Mode(NX_VELOCITY_CHANGE));
    m_pBuffer->AddForce(bCVector(0.0f, 0.0f, 300.0f), Mode(NX_VELOCITY_CHANGE));
    Release();
    EXPECT_NEAR(m_pActor->getLinearVelocity().magnitude(), 0.0f, 1e-5f);
    ExecuteAsTheStepDoes();
    EXPECT_NEAR(m_pActor->getLinearVelocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(m_pActor->getLinearVelocity().z, 3.0f, 1e-4f);

    // A torque with a mode other than force: the same change either way.
    m_pBuffer->SetAngularVelocity(bCVector(0.0f, 0.0f, 0.0f));
    m_pBuffer->AddTorque(bCVector(0.0f, 50.0f, 0.0f), Mode(NX_VELOCITY_CHANGE));
    NxVec3 const vecAtOnce = m_pActor->getAngularVelocity();
    EXPECT_GT(vecAtOnce.y, 0.1f);
    m_pBuffer->SetAngularVelocity(bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(m_pActor->getAngularVelocity().y, 0.0f, 1e-6f);
    Hold();
    m_pBuffer->AddTorque(bCVector(0.0f, 50.0f, 0.0f), Mode(NX_VELOCITY_CHANGE));
    Release();
    ExecuteAsTheStepDoes();
    EXPECT_NEAR(m_pActor->getAngularVelocity().y, vecAtOnce.y, 1e-5f);

    // A mode the SDK does not know: the command is dropped.
    m_pBuffer->SetLinearVelocity(bCVector(0.0f, 0.0f, 0.0f));
    m_pBuffer->AddForce(bCVector(100.0f, 0.0f, 0.0f), static_cast<eEForceMode>(9));
    EXPECT_NEAR(m_pActor->getLinearVelocity().x, 0.0f, 1e-6f);
}

TEST_F(PhysicObjectStateBufferThread, ALinearVelocityMovesAKinematicTargetFromTheCurrentPosition)
{
    m_pBuffer->AddBodyFlag(BodyFlag(NX_BF_KINEMATIC));
    ASSERT_TRUE(m_pActor->readBodyFlag(NX_BF_KINEMATIC));
    m_pBuffer->SetLinearVelocity(bCVector(50.0f, 0.0f, 0.0f));
    Step();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 0.5f, 1e-4f);

    Hold();
    m_pBuffer->SetLinearVelocity(bCVector(50.0f, 0.0f, 0.0f));
    Release();
    ExecuteAsTheStepDoes();
    Step();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 1.0f, 1e-4f);
}

TEST_F(PhysicObjectStateBufferThread, IgnoredByTraceRayIsAFlagOfEveryShapeAndNotOfTheActor)
{
    NxBoxShapeDesc Box;
    Box.dimensions          = NxVec3(0.5f, 0.5f, 0.5f);
    NxShape * const pFirst  = m_pActor->createShape(Box);
    NxShape * const pSecond = m_pActor->createShape(Box);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);

    m_pBuffer->AddActorFlag(eEPhysicObjectFlag_IgnoredByTraceRay);
    EXPECT_TRUE(pFirst->getFlag(NX_SF_DISABLE_RAYCASTING));
    EXPECT_TRUE(pSecond->getFlag(NX_SF_DISABLE_RAYCASTING));
    EXPECT_FALSE(m_pActor->readActorFlag(NX_AF_DISABLE_COLLISION));
    EXPECT_FALSE(m_pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));

    Hold();
    m_pBuffer->RemoveActorFlag(eEPhysicObjectFlag_IgnoredByTraceRay);
    Release();
    EXPECT_TRUE(pFirst->getFlag(NX_SF_DISABLE_RAYCASTING));
    ExecuteAsTheStepDoes();
    EXPECT_FALSE(pFirst->getFlag(NX_SF_DISABLE_RAYCASTING));
    EXPECT_FALSE(pSecond->getFlag(NX_SF_DISABLE_RAYCASTING));
}

TEST_F(PhysicObjectStateBufferThread, EntitiesThatCannotTakeChangesGetTheDefaultBufferWhichIgnoresThem)
{
    // Outside the processing range: the shared default buffer.
    ASSERT_FALSE(m_pEntity->IsInProcessingRange());
    eCPhysicObjectStateBuffer & Default = eCPhysicObjectStateBuffer::GetBuffer(*m_pEntity);
    EXPECT_NE(&Default, m_pBuffer);
    EXPECT_EQ(Default.GetActor(), nullptr);
    Default.SetPosition(bCVector(900.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Default.HasPendingCommands());
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 0.0f, 1e-5f);

    // An entity without a physic object leaves a buffer without an actor.
    eCDynamicEntity * const   pBare = NewEntity("Bare");
    eCPhysicObjectStateBuffer Buffer;
    Buffer.SetEntity(*pBare);
    EXPECT_EQ(Buffer.GetActor(), nullptr);
    Hold();
    Buffer.SetPosition(bCVector(900.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Buffer.HasPendingCommands());
    Release();
    pBare->ReleaseReference();
}

TEST_F(PhysicObjectStateBufferThread, ACopyTakesTheValuesButNotTheCommandOrder)
{
    Hold();
    m_pBuffer->SetPosition(bCVector(400.0f, 0.0f, 0.0f));
    eCPhysicObjectStateBuffer Copy(*m_pBuffer);
    EXPECT_EQ(Copy.GetActor(), m_pActor);
    EXPECT_FALSE(Copy.HasPendingCommands());

    // An assigned buffer keeps its own order, pending or empty.
    eCPhysicObjectStateBuffer Pending(*m_pBuffer);
    Pending.SetLinearVelocity(bCVector(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Pending.HasPendingCommands());
    Pending = Copy;
    EXPECT_TRUE(Pending.HasPendingCommands());
    Copy = *m_pBuffer;
    EXPECT_FALSE(Copy.HasPendingCommands());
    Pending.Reset();
    Release();
    // The copy's value is the recorded one: executing the copy's own
    // (empty) order changes nothing, the original's moves the actor.
    Copy.Execute();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 0.0f, 1e-5f);
    ExecuteAsTheStepDoes();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 4.0f, 1e-5f);
}

TEST_F(PhysicObjectStateBufferThread, TheSimulationStepExecutesRecordedWorldMatricesAndDestroyUnlistsTheBuffer)
{
    Hold();
    m_pEntity->GetPhysicObject()->SetWorldMatrix(Translation(250.0f));
    Release();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 0.0f, 1e-5f);
    g_PhysicsScene().SimulateOnce();
    EXPECT_NEAR(m_pActor->getGlobalPosition().x, 2.5f, 1e-3f);

    ASSERT_GE(eCPhysicObject::ms_arrBuffers.Find(m_pBuffer), 0);
    m_pEntity->DestroyPhysicObject();
    EXPECT_LT(eCPhysicObject::ms_arrBuffers.Find(m_pBuffer), 0);
}

// Shape commands recorded while a step runs reach the SDK when the next step
// walks the buffer: removals and group changes at their place, the new
// shapes made after the walk.
TEST_F(PhysicObjectStateBufferThread, RecordedShapeCommandsChangeTheSDKShapesWhenTheStepExecutesThem)
{
    auto * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    ASSERT_TRUE(m_pEntity->AddPropertySet(pShapes));
    pShapes->ReleaseReference();
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    ASSERT_EQ(&eCPhysicObjectStateBuffer::GetBuffer(*m_pEntity), m_pBuffer);
    NxU32 const u32Before = m_pActor->getNbShapes();

    Hold();
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(20.0f));
    pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(10, 0, 0));
    EXPECT_TRUE(m_pBuffer->HasPendingCommands());
    Release();
    EXPECT_EQ(m_pActor->getNbShapes(), u32Before);
    ExecuteAsTheStepDoes();
    ASSERT_EQ(m_pActor->getNbShapes(), u32Before + 2);
    EXPECT_NE(pShapes->GetShapeAtIndex(0)->GetProprietaryShape(), nullptr);
    EXPECT_NE(pShapes->GetShapeAtIndex(1)->GetProprietaryShape(), nullptr);

    // A group change waits for the step too.
    Hold();
    pShapes->SetShapeGroup(eEShapeGroup_Static, eEShapeGroup_Dynamic);
    Release();
    NxShape * const pSDKSphere = pShapes->GetShapeAtIndex(1)->GetProprietaryShape();
    EXPECT_EQ(pSDKSphere->getGroup(), static_cast<NxCollisionGroup>(eEShapeGroup_Static));
    ExecuteAsTheStepDoes();
    EXPECT_EQ(pSDKSphere->getGroup(), static_cast<NxCollisionGroup>(eEShapeGroup_Dynamic));

    Hold();
    pShapes->RemoveShapes(eECollisionShapeType_Box);
    Release();
    EXPECT_EQ(m_pActor->getNbShapes(), u32Before + 2);
    ExecuteAsTheStepDoes();
    ASSERT_EQ(m_pActor->getNbShapes(), u32Before + 1);
    EXPECT_TRUE(m_pActor->getShapes()[u32Before]->isSphere());
    EXPECT_FALSE(m_pBuffer->HasPendingCommands());
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
}
