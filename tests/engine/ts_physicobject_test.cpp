// The physic object: the actor it builds for its entity (the scene's default
// actor when its own description is not valid), the skeleton form with its
// step poses, activation, release; and the scene's default actor, editor
// simulation list and frozen test it relies on.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_quaternion.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_enginetesting.h"
#include "ts_geometrytesting.h"

namespace
{
    // An application whose editor and game state a test chooses.
    class eCModeApplication : public eCTestApplication
    {
    public:
        eCModeApplication(bool a_bEditor, bool a_bGame) : m_bEditor(a_bEditor), m_bGame(a_bGame)
        {
            // The scene answers only while an application is initialised.
            SetInitialised(TSTrue);
        }
        TSBool IsEditorRunning() override { return m_bEditor; }
        TSBool IsGameRunning() override { return m_bGame; }

    private:
        bool m_bEditor, m_bGame;
    };

    NxU32 LiveActors()
    {
        PhysXTestCounters c;
        PhysXTest_GetCounters(&c);
        return c.actors;
    }

    class PhysicObject : public DynamicTest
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
            ASSERT_NE(g_PhysicsScene().GetScene(), nullptr);
            m_pEntity = NewEntity("Crate");
        }
        void TearDown() override
        {
            // A test's own application ends the initialised state with it.
            eCTestApplication::SetInitialised(TSTrue);
            m_pEntity->ReleaseReference();
            g_PhysicsScene().Shutdown();
            eCConfigAdmin::GetInstance().DropLayers();
            DynamicTest::TearDown();
            PhysXTest_Reset();
        }

        // A dynamic box actor of the SDK scene at the position (metres).
        static NxActor * NewBone(NxVec3 const & a_vecPosition)
        {
            NxBodyDesc     Body;
            NxBoxShapeDesc Box;
            Box.dimensions = NxVec3(0.1f, 0.1f, 0.1f);
            NxActorDesc Desc;
            Desc.body         = &Body;
            Desc.density      = 1.0f;
            Desc.globalPose.t = a_vecPosition;
            Desc.pushShape(&Box);
            return g_PhysicsScene().GetScene()->createActor(Desc);
        }

        eCDynamicEntity * m_pEntity = nullptr;
    };

    // What reaches the debug output while one is alive.
    struct SPhysicObjectDebugLines
    {
        SPhysicObjectDebugLines() : m_Before(g_SetDebugOutputSink({&Write, this})) {}
        ~SPhysicObjectDebugLines() { g_SetDebugOutputSink(m_Before); }
        static void Write(void * a_pContext, char const * a_pcText)
        {
            static_cast<SPhysicObjectDebugLines *>(a_pContext)->m_strText += a_pcText;
        }
        bSDebugOutputSink m_Before;
        std::string       m_strText;
    };

    void ExpectNear(bCVector const & a_vecActual, bCVector const & a_vecExpected)
    {
        EXPECT_NEAR(a_vecActual.GetX(), a_vecExpected.GetX(), 1e-3f);
        EXPECT_NEAR(a_vecActual.GetY(), a_vecExpected.GetY(), 1e-3f);
        EXPECT_NEAR(a_vecActual.GetZ(), a_vecExpected.GetZ(), 1e-3f);
    }
} // namespace

TEST_F(PhysicObject, WithPhysicsDisabledNothingIsBuiltAndNothingIsReleased)
{
    g_PhysicsScene().SetIsPhysicsEnabled(TSFalse);
    NxU32 const    u32Before = LiveActors();
    eCPhysicObject Object(*m_pEntity);
    EXPECT_EQ(Object.GetActor(), nullptr);
    EXPECT_FALSE(Object.IsValid());
    EXPECT_EQ(Object.Create(), bEResult_Ok);
    EXPECT_EQ(LiveActors(), u32Before);
    bTPtrArray<NxActor *> arrNone;
    EXPECT_EQ(Object.Create(arrNone), bEResult_Ok);
    EXPECT_EQ(Object.GetNumBones(), 0u);
    Object.Process();
    EXPECT_FALSE(Object.IsActivated());
    g_PhysicsScene().SetIsPhysicsEnabled(TSTrue);
}

// An entity without shapes or body cannot be built into an actor of its own:
// it gets the default actor, a frozen, shapeless body of mass 1 standing
// where the entity stands (without its scale, in metres).
TEST_F(PhysicObject, AnEntityWithoutShapesGetsTheFrozenDefaultActorAtItsPose)
{
    struct SCase
    {
        char const * m_pcName;
        TSF32        m_fScale;
    } const arrCases[] = {{"unscaled", 1.0f}, {"scaled", 2.5f}};
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // Turned a quarter about Y: the engine's X axis becomes -Z.
        bCMatrix matWorld;
        matWorld.SetToRotationAxisY(static_cast<TSF32>(M_PI / 2.0));
        for (TSI32 i = 0; i < 9; ++i)
            matWorld.AccessElement(i / 3, i % 3) *= c.m_fScale;
        matWorld.AccessElement(3, 0) = 150.0f;
        matWorld.AccessElement(3, 1) = -20.0f;
        matWorld.AccessElement(3, 2) = 300.0f;
        m_pEntity->SetWorldMatrix(matWorld);

        NxU32 const    u32Before = LiveActors();
        eCPhysicObject Object(*m_pEntity);
        EXPECT_FALSE(Object.IsValid());
        NxActor * const pActor = Object.GetActor();
        ASSERT_NE(pActor, nullptr);
        EXPECT_TRUE(pActor->isDynamic());
        EXPECT_EQ(pActor->getNbShapes(), 0u);
        EXPECT_FLOAT_EQ(pActor->getMass(), 1.0f);
        NxVec3 const vecInertia = pActor->getMassSpaceInertiaTensor();
        EXPECT_NEAR(vecInertia.x, 0.57735f, 1e-5f);
        EXPECT_NEAR(vecInertia.z, 0.57735f, 1e-5f);
        for (NxBodyFlag f : {NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Z, NX_BF_FROZEN_ROT_Y, NX_BF_VISUALIZATION})
            EXPECT_TRUE(pActor->readBodyFlag(f)) << f;
        EXPECT_EQ(pActor->userData, static_cast<void *>(m_pEntity));
        EXPECT_STREQ(pActor->getName(), "Crate");
        NxVec3 const vecPosition = pActor->getGlobalPosition();
        EXPECT_NEAR(vecPosition.x, 1.5f, 1e-5f);
        EXPECT_NEAR(vecPosition.y, -0.2f, 1e-5f);
        EXPECT_NEAR(vecPosition.z, 3.0f, 1e-5f);
        // The SDK turns column vectors: its X axis image is our X row.
        NxVec3 const     vecX    = pActor->getGlobalOrientation() * NxVec3(1.0f, 0.0f, 0.0f);
        bCVector const & vecRowX = matWorld.GetXAxis();
        EXPECT_NEAR(vecX.x, vecRowX.GetX() / c.m_fScale, 1e-5f);
        EXPECT_NEAR(vecX.z, vecRowX.GetZ() / c.m_fScale, 1e-5f);
        EXPECT_NEAR(vecX.magnitude(), 1.0f, 1e-5f) << "the scale stays out of the pose";
        EXPECT_EQ(LiveActors(), u32Before + 1);
        // A new build after a release answers the refusal of the entity's
        // own description.
        Object.Destroy();
        EXPECT_EQ(Object.GetActor(), nullptr);
        EXPECT_EQ(LiveActors(), u32Before);
        EXPECT_EQ(Object.Create(), eCPhysicObject::ms_enuResultInvalid);
        EXPECT_NE(Object.GetActor(), nullptr);
    }
}

TEST_F(PhysicObject, AnEntityPoseThatIsNotFiniteLeavesTheObjectWithoutAnActor)
{
    bCMatrix matWorld;
    matWorld.SetIdentity();
    matWorld.AccessElement(3, 1) = std::numeric_limits<TSF32>::quiet_NaN();
    m_pEntity->SetWorldMatrix(matWorld);
    NxU32 const    u32Before = LiveActors();
    eCPhysicObject Object(*m_pEntity);
    EXPECT_EQ(Object.GetActor(), nullptr);
    EXPECT_FALSE(Object.IsValid());
    EXPECT_EQ(Object.Create(), eCPhysicObject::ms_enuResultInvalid);
    EXPECT_EQ(LiveActors(), u32Before);
    // Without an actor a new matrix only is kept.
    Object.SetWorldMatrix(g_Translation(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Object.GetWorldMatrix().GetTranslation(), bCVector(1.0f, 2.0f, 3.0f));
}

TEST_F(PhysicObject, DestroyGivesTheActorBackAndForgetsTheEntity)
{
    NxU32 const      u32Before = LiveActors();
    eCPhysicObject * pObject   = new eCPhysicObject(*m_pEntity);
    NxActor * const  pActor    = pObject->GetActor();
    ASSERT_NE(pActor, nullptr);
    EXPECT_EQ(LiveActors(), u32Before + 1);
    pObject->Destroy();
    EXPECT_EQ(pObject->GetActor(), nullptr);
    EXPECT_EQ(LiveActors(), u32Before);
    delete pObject; // a second release would fail the counter below
    EXPECT_EQ(LiveActors(), u32Before);
}

TEST_F(PhysicObject, SetWorldMatrixMovesTheActorWithoutTheEntityScale)
{
    // The entity's own object: the pose goes through its state buffer,
    // which takes the actor from the entity.
    m_pEntity->CreatePhysicObject();
    ASSERT_NE(m_pEntity->GetPhysicObject(), nullptr);
    eCPhysicObject & Object = *m_pEntity->GetPhysicObject();
    NxActor * const  pActor = Object.GetActor();
    ASSERT_NE(pActor, nullptr);
    bCMatrix matWorld;
    matWorld.SetToScaling(2.0f);
    matWorld.AccessElement(3, 0) = 400.0f;
    m_pEntity->SetWorldMatrix(matWorld);
    Object.SetWorldMatrix(matWorld);
    EXPECT_NEAR(pActor->getGlobalPosition().x, 4.0f, 1e-5f);
    NxVec3 const vecX = pActor->getGlobalOrientation() * NxVec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(vecX.x, 1.0f, 1e-5f);
    m_pEntity->DestroyPhysicObject();
}

// The skeleton form seeds both poses of each bone from its actor (metres to
// centimetres); each step moves the current pose of an awake bone to the
// previous one; a sleeping bone keeps both.
TEST_F(PhysicObject, BonesInterpolateBetweenTheirLastTwoStepsAndSleepingBonesKeepTheirPoses)
{
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, TSTrue);
    NxU32 const           u32Before = LiveActors();
    bTPtrArray<NxActor *> arrBones;
    arrBones.Add(NewBone(NxVec3(1.0f, 2.0f, 3.0f)));
    arrBones.Add(NewBone(NxVec3(-1.0f, 0.0f, 0.0f)));
    ASSERT_NE(arrBones[0], nullptr);
    ASSERT_NE(arrBones[1], nullptr);
    {
        eCPhysicObject Object(*m_pEntity, arrBones);
        ASSERT_EQ(Object.GetNumBones(), 2u);
        EXPECT_EQ(g_PhysicsScene().GetSkeletonCount(), 1);
        EXPECT_EQ(g_PhysicsScene().GetSkeletonAt(0), &Object);
        EXPECT_FALSE(Object.IsValid());
        EXPECT_TRUE(Object.IsActivated());
        ExpectNear(Object.GetBonePosition(0, 0.0f), bCVector(100.0f, 200.0f, 300.0f));
        ExpectNear(Object.GetBonePosition(0, 1.0f), bCVector(100.0f, 200.0f, 300.0f));

        arrBones[0]->setGlobalPosition(NxVec3(2.0f, 2.0f, 3.0f));
        NxQuat const quatTurned(0.0f, std::sin(0.5f), 0.0f, std::cos(0.5f)); // 1 radian about Y
        arrBones[0]->setGlobalOrientationQuat(quatTurned);
        arrBones[1]->putToSleep();
        arrBones[1]->setGlobalPosition(NxVec3(5.0f, 5.0f, 5.0f));
        arrBones[1]->putToSleep();
        ASSERT_TRUE(arrBones[1]->isSleeping());
        Object.SaveStep();
        ExpectNear(Object.GetBonePosition(0, 0.25f), bCVector(125.0f, 200.0f, 300.0f));
        bCQuaternion const quatHalf = Object.GetBoneOrientation(0, 0.5f);
        EXPECT_NEAR(quatHalf.GetY(), std::sin(0.25f), 1e-4f);
        EXPECT_NEAR(quatHalf.GetW(), std::cos(0.25f), 1e-4f);
        ExpectNear(Object.GetBonePosition(1, 1.0f), bCVector(-100.0f, 0.0f, 0.0f));

        // A bone index beyond the bones answers neutral values.
        ExpectNear(Object.GetBonePosition(2, 0.5f), bCVector(0.0f, 0.0f, 0.0f));
        bCQuaternion const quatNone = Object.GetBoneOrientation(7, 0.5f);
        EXPECT_EQ(quatNone.GetW(), 1.0f);
        EXPECT_EQ(quatNone.GetY(), 0.0f);
    }
    EXPECT_EQ(g_PhysicsScene().GetSkeletonCount(), 0);
    EXPECT_EQ(LiveActors(), u32Before);
}

// Activation: the first Process of an object the scene does not hold frozen
// lifts the restrictions of the bones (collision, frozen axes) and wakes
// them; in the editor an entity outside the editor simulation stays frozen.
TEST_F(PhysicObject, ProcessReleasesTheBonesUnlessTheEditorHoldsTheEntityFrozen)
{
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, TSTrue);
    struct SCase
    {
        char const * m_pcName;
        bool         m_bEditor, m_bGame, m_bSimulated;
        bool         m_bActivated;
    } const arrCases[] = {
        {"game", false, true, false, true},
        {"editor", true, false, false, false},
        {"editor simulating the entity", true, false, true, true},
        {"editor with the game", true, true, false, true},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        eCModeApplication App(c.m_bEditor, c.m_bGame);
        if (c.m_bSimulated)
            g_PhysicsScene().AddEditorSimulationEntity(*m_pEntity);
        EXPECT_EQ(g_PhysicsScene().IsEntityFrozen(*m_pEntity) == TSTrue, !c.m_bActivated);
        bTPtrArray<NxActor *> arrBones;
        arrBones.Add(NewBone(NxVec3(0.0f, 0.0f, 0.0f)));
        ASSERT_NE(arrBones[0], nullptr);
        arrBones[0]->raiseBodyFlag(NX_BF_FROZEN);
        arrBones[0]->raiseActorFlag(c.m_bEditor ? NX_AF_DISABLE_RESPONSE : NX_AF_DISABLE_COLLISION);
        arrBones[0]->putToSleep();
        eCPhysicObject Object(*m_pEntity, arrBones);
        EXPECT_EQ(Object.IsActivated(), c.m_bActivated);
        EXPECT_EQ(arrBones[0]->readBodyFlag(NX_BF_FROZEN_ROT_X), !c.m_bActivated);
        EXPECT_EQ(arrBones[0]->readActorFlag(c.m_bEditor ? NX_AF_DISABLE_RESPONSE : NX_AF_DISABLE_COLLISION),
                  !c.m_bActivated);
        EXPECT_EQ(arrBones[0]->isSleeping(), !c.m_bActivated);
        // Once activated, a later Process only wakes the bones.
        arrBones[0]->putToSleep();
        Object.Process();
        EXPECT_EQ(arrBones[0]->isSleeping(), !c.m_bActivated);
        Object.Destroy();
        if (c.m_bSimulated)
            g_PhysicsScene().RemoveEditorSimulationEntity(*m_pEntity);
        EXPECT_FALSE(g_PhysicsScene().IsEditorSimulationEntity(*m_pEntity));
    }
}

// The editor simulation rebuilds the entity's object and lets its actor
// move; leaving it freezes the actor again and puts it to sleep.
TEST_F(PhysicObject, TheEditorSimulationUnfreezesTheEntityActorAndLeavingItFreezesItAgain)
{
    eCModeApplication App(true, false);
    m_pEntity->CreatePhysicObject();
    eCPhysicObject * const pFirst = m_pEntity->GetPhysicObject();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pFirst->GetActor(), nullptr);
    EXPECT_TRUE(pFirst->GetActor()->readBodyFlag(NX_BF_FROZEN_POS_Y));

    g_PhysicsScene().AddEditorSimulationEntity(*m_pEntity);
    EXPECT_TRUE(g_PhysicsScene().IsEditorSimulationEntity(*m_pEntity));
    EXPECT_FALSE(g_PhysicsScene().IsEntityFrozen(*m_pEntity));
    NxActor * const pActor = m_pEntity->GetPhysicObject()->GetActor();
    ASSERT_NE(pActor, nullptr);
    for (NxBodyFlag f : {NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Y, NX_BF_FROZEN_POS_Z, NX_BF_FROZEN_ROT_X,
                         NX_BF_FROZEN_ROT_Y, NX_BF_FROZEN_ROT_Z})
        EXPECT_FALSE(pActor->readBodyFlag(f)) << f;
    EXPECT_FALSE(pActor->isSleeping());

    g_PhysicsScene().RemoveEditorSimulationEntity(*m_pEntity);
    EXPECT_FALSE(g_PhysicsScene().IsEditorSimulationEntity(*m_pEntity));
    EXPECT_TRUE(g_PhysicsScene().IsEntityFrozen(*m_pEntity));
    EXPECT_TRUE(pActor->readBodyFlag(NX_BF_FROZEN_ROT_Z));
    EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_TRUE(pActor->isSleeping());
    m_pEntity->DestroyPhysicObject();
}

namespace
{
    void NextFrame(TSF32 a_fMilliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        // While the game runs the timer moves once per processed frame.
        Timer.IncreaseMasterFrameCounter();
        Timer.SetFixedFrameTimeSingleStep(a_fMilliseconds);
        Timer.Update(TSFalse);
    }
} // namespace

// A bone gliding at 1 m/s without gravity: after a frame the two poses of
// the bone are those after the last two steps (none moves them without a
// step).
TEST_F(PhysicObject, TheFrameStepSavesTheBonePosesOfItsLastTwoSteps)
{
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, TSTrue);
    eCTimer::GetInstance().SetMinFPS(0);
    struct SCase
    {
        TSF32 m_fFrameMs;
        TSF32 m_fPrevious, m_fCurrent; // centimetres along X
    } const arrCases[] = {
        {10.0f, 0.0f, 0.0f},
        {20.0f, 0.0f, 100.0f / 60.0f},
        {34.0f, 100.0f / 60.0f, 200.0f / 60.0f},
        {100.0f, 500.0f / 60.0f, 600.0f / 60.0f},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_fFrameMs);
        g_PhysicsScene().Shutdown();
        g_PhysicsScene().Destroy(); // an empty accumulator
        ASSERT_EQ(g_PhysicsScene().Initialize(), bEResult_Ok);
        NxActor * const pBone = NewBone(NxVec3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(pBone, nullptr);
        pBone->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
        pBone->setLinearVelocity(NxVec3(1.0f, 0.0f, 0.0f));
        bTPtrArray<NxActor *> arrBones;
        arrBones.Add(pBone);
        eCPhysicObject Object(*m_pEntity, arrBones);
        NextFrame(c.m_fFrameMs);
        g_PhysicsScene().Simulate(TSFalse);
        EXPECT_NEAR(Object.GetBonePosition(0, 0.0f).GetX(), c.m_fPrevious, 1e-2f);
        EXPECT_NEAR(Object.GetBonePosition(0, 1.0f).GetX(), c.m_fCurrent, 1e-2f);
        Object.Destroy();
    }
    eCTimer::GetInstance().SetMinFPS(0);
}

// Hovering: an entity outside the dynamic list gets a new, processed
// physic object and joins the list; a second call keeps a second entry but
// rebuilds nothing; a kill takes one entry out.
TEST_F(PhysicObject, AHoverEntityIsRebuiltOnceJoinsTheDynamicEntitiesAndLeavesTheListWhenKilled)
{
    eCModeApplication App(false, true);
    eCPhysicsScene &  Scene = g_PhysicsScene();
    Scene.AddHoverEntity(nullptr);
    EXPECT_EQ(Scene.GetHoverEntityCount(), 0);

    m_pEntity->CreatePhysicObject();
    eCPhysicObject const * const pFirst = m_pEntity->GetPhysicObject();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_FALSE(pFirst->IsActivated());
    Scene.AddHoverEntity(m_pEntity);
    eCPhysicObject const * const pSecond = m_pEntity->GetPhysicObject();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->IsActivated()) << "the new object is processed once";
    ASSERT_EQ(Scene.GetDynamicEntityCount(), 1);
    EXPECT_EQ(Scene.GetDynamicEntityAt(0), m_pEntity);
    Scene.AddHoverEntity(m_pEntity);
    EXPECT_EQ(m_pEntity->GetPhysicObject(), pSecond) << "a listed entity with a dynamic actor keeps its object";
    EXPECT_EQ(Scene.GetDynamicEntityCount(), 1);
    ASSERT_EQ(Scene.GetHoverEntityCount(), 2);
    EXPECT_EQ(Scene.GetHoverEntityAt(1), m_pEntity);

    Scene.EntityAdminKillsEntity(m_pEntity);
    EXPECT_EQ(Scene.GetHoverEntityCount(), 1);
    Scene.EntityAdminKillsEntity(m_pEntity);
    EXPECT_EQ(Scene.GetHoverEntityCount(), 0);
    Scene.RemoveDynamicEntity(m_pEntity);
    m_pEntity->DestroyPhysicObject();
}

TEST_F(PhysicObject, EnablingTheEditorSimulationReplacesItsEntitiesAndAKillInTheEditorTakesOneOut)
{
    eCModeApplication App(true, false);
    eCPhysicsScene &  Scene  = g_PhysicsScene();
    eCDynamicEntity * pOther = NewEntity("Barrel");
    Scene.AddDynamicEntity(pOther);

    Scene.EnableEditorSimulation(*m_pEntity);
    EXPECT_TRUE(Scene.IsEditorSimulationEntity(*m_pEntity));
    EXPECT_FALSE(Scene.IsEditorSimulationEntity(*pOther));
    // Whatever the switch says, the dynamic entities make the new list.
    Scene.EnableEditorSimulation(TSFalse);
    EXPECT_FALSE(Scene.IsEditorSimulationEntity(*m_pEntity));
    EXPECT_TRUE(Scene.IsEditorSimulationEntity(*pOther));
    bTPtrArray<eCGeometryEntity *> arrBoth;
    arrBoth.Add(m_pEntity);
    arrBoth.Add(nullptr);
    arrBoth.Add(m_pEntity);
    Scene.EnableEditorSimulation(arrBoth);
    EXPECT_FALSE(Scene.IsEditorSimulationEntity(*pOther));
    EXPECT_FALSE(Scene.IsEntityFrozen(*m_pEntity));
    // Listed twice: one kill leaves one entry.
    Scene.EntityAdminKillsEntity(m_pEntity);
    EXPECT_TRUE(Scene.IsEditorSimulationEntity(*m_pEntity));
    Scene.EntityAdminKillsEntity(m_pEntity);
    EXPECT_FALSE(Scene.IsEditorSimulationEntity(*m_pEntity));
    EXPECT_TRUE(Scene.IsEntityFrozen(*m_pEntity));

    Scene.RemoveDynamicEntity(pOther);
    pOther->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Shapes and body from the entity's components
// ---------------------------------------------------------------------------

namespace
{
    eCCollisionShape_PS * AttachShapes(eCEntity & a_Entity)
    {
        auto * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        EXPECT_TRUE(a_Entity.AddPropertySet(pShapes));
        pShapes->ReleaseReference();
        return pShapes;
    }

    eCRigidBody_PS * AttachBody(eCEntity & a_Entity)
    {
        auto * pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
        EXPECT_TRUE(a_Entity.AddPropertySet(pBody));
        pBody->ReleaseReference();
        return pBody;
    }

    // The actor's SDK shape whose user data is the collision shape.
    NxShape * SDKShapeOf(NxActor & a_Actor, eCCollisionShape * a_pShape)
    {
        for (NxU32 u = 0; u < a_Actor.getNbShapes(); ++u)
            if (a_Actor.getShapes()[u]->userData == a_pShape)
                return a_Actor.getShapes()[u];
        return nullptr;
    }
} // namespace

TEST_F(PhysicObject, EachShapeOfTheComponentBecomesAnSDKShapeOfItsKindSizeAndFlags)
{
    eCCollisionShape_PS * pShapes      = AttachShapes(*m_pEntity);
    pShapes->AccessGroup()             = eECollisionGroup_Interactable;
    pShapes->AccessIgnoredByTraceRay() = true;
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(100, 0, 0), bCVector(50, 60, 70));
    eCCollisionShape * pBox = pShapes->GetShapeAtIndex(0);
    pBox->SetMaterial(eEShapeMaterial_Stone);
    pBox->SetTriggersOnTouch(true);
    pShapes->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Static, bCVector(0.0f), bCVector(10, 80, 0));
    eCCollisionShape * pCapsule = pShapes->GetShapeAtIndex(1);
    pCapsule->SetMaterial(eEShapeMaterial_Movement);
    pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0, 0, -50), bCVector(20, 0, 0));
    pShapes->AddPointShape(eEShapeGroup_Static, bCVector(1.0f));
    // A mesh whose resource does not exist gets no SDK shape.
    pShapes->AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pShapes->GetShapeAtIndex(4)->SetShape(bCString("nowhere_COL._xcom"), 0, TSFalse);

    m_pEntity->CreatePhysicObject();
    eCPhysicObject * pObject = m_pEntity->GetPhysicObject();
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsValid());
    NxActor * pActor = pObject->GetActor();
    ASSERT_NE(pActor, nullptr);
    // Without a rigid body the actor is static; it takes the group.
    EXPECT_FALSE(pActor->isDynamic());
    EXPECT_EQ(pActor->getGroup(), static_cast<NxActorGroup>(eECollisionGroup_Interactable));
    ASSERT_EQ(pActor->getNbShapes(), 3u);

    NxShape * pSDKBox = SDKShapeOf(*pActor, pBox);
    ASSERT_NE(pSDKBox, nullptr);
    ASSERT_TRUE(pSDKBox->isBox());
    EXPECT_EQ(pBox->GetProprietaryShape(), pSDKBox);
    EXPECT_TRUE(pBox->GetIsCachedIn());
    NxVec3 const vecDims = pSDKBox->asBox()->getDimensions();
    EXPECT_NEAR(vecDims.x, 0.5f, 1e-6f);
    EXPECT_NEAR(vecDims.y, 0.6f, 1e-6f);
    EXPECT_NEAR(vecDims.z, 0.7f, 1e-6f);
    EXPECT_NEAR(pSDKBox->getLocalPosition().x, 1.0f, 1e-6f);
    EXPECT_EQ(pSDKBox->getGroup(), static_cast<NxCollisionGroup>(eEShapeGroup_Dynamic));
    EXPECT_EQ(pSDKBox->getMaterial(), static_cast<NxMaterialIndex>(eEShapeMaterial_Stone + 1));
    EXPECT_TRUE(pSDKBox->getFlag(NX_TRIGGER_ON_ENTER));
    EXPECT_TRUE(pSDKBox->getFlag(NX_SF_VISUALIZATION));
    // The component's IgnoredByTraceRay reaches every shape.
    EXPECT_TRUE(pSDKBox->getFlag(NX_SF_DISABLE_RAYCASTING));
    EXPECT_FALSE(pSDKBox->getFlag(NX_SF_DISABLE_COLLISION));

    // A movement capsule is swept and turned half about z.
    NxShape * pSDKCapsule = SDKShapeOf(*pActor, pCapsule);
    ASSERT_NE(pSDKCapsule, nullptr);
    ASSERT_TRUE(pSDKCapsule->isCapsule());
    EXPECT_EQ(pSDKCapsule->asCapsule()->getFlags2(), static_cast<NxU32>(NX_SWEPT_SHAPE));
    EXPECT_NEAR(pSDKCapsule->asCapsule()->getRadius(), 0.1f, 1e-6f);
    EXPECT_NEAR(pSDKCapsule->asCapsule()->getHeight(), 0.8f, 1e-6f);
    NxMat34 const matCapsule = pSDKCapsule->getLocalPose();
    EXPECT_NEAR(matCapsule.M.m[0][0], -1.0f, 1e-6f);
    EXPECT_NEAR(matCapsule.M.m[1][1], -1.0f, 1e-6f);
    EXPECT_NEAR(matCapsule.M.m[2][2], 1.0f, 1e-6f);

    NxShape * pSDKSphere = SDKShapeOf(*pActor, pShapes->GetShapeAtIndex(2));
    ASSERT_NE(pSDKSphere, nullptr);
    EXPECT_NEAR(pSDKSphere->asSphere()->getRadius(), 0.2f, 1e-6f);
    EXPECT_NEAR(pSDKSphere->getLocalPosition().z, -0.5f, 1e-6f);
    // Points and missing meshes stay out.
    EXPECT_FALSE(pShapes->GetShapeAtIndex(3)->GetIsCachedIn());
    EXPECT_FALSE(pShapes->GetShapeAtIndex(4)->GetIsCachedIn());
    EXPECT_EQ(pShapes->GetShapeAtIndex(4)->GetProprietaryShape(), nullptr);

    // Destroying the object unlinks every shape.
    m_pEntity->DestroyPhysicObject();
    for (TSI32 i = 0; i < 5; ++i)
    {
        EXPECT_EQ(pShapes->GetShapeAtIndex(i)->GetProprietaryShape(), nullptr) << i;
        EXPECT_FALSE(pShapes->GetShapeAtIndex(i)->GetIsCachedIn()) << i;
    }
}

TEST_F(PhysicObject, AScaledEntityScalesItsShapesAndTheirPlaces)
{
    eCCollisionShape_PS * pShapes = AttachShapes(*m_pEntity);
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(100, 0, 0), bCVector(50.0f));
    bCMatrix matWorld;
    matWorld.SetIdentity();
    matWorld.AccessXAxis() = bCVector(2, 0, 0);
    matWorld.AccessYAxis() = bCVector(0, 2, 0);
    matWorld.AccessZAxis() = bCVector(0, 0, 2);
    m_pEntity->SetWorldMatrix(matWorld);
    ASSERT_NEAR(m_pEntity->GetUniformScaling(), 2.0f, 1e-6f);
    m_pEntity->CreatePhysicObject();
    NxActor * pActor = m_pEntity->GetPhysicObject()->GetActor();
    ASSERT_NE(pActor, nullptr);
    ASSERT_EQ(pActor->getNbShapes(), 1u);
    NxShape * pSDKBox = pActor->getShapes()[0];
    EXPECT_NEAR(pSDKBox->asBox()->getDimensions().x, 1.0f, 1e-6f);
    EXPECT_NEAR(pSDKBox->getLocalPosition().x, 2.0f, 1e-6f);
    m_pEntity->DestroyPhysicObject();
}

TEST_F(PhysicObject, TheRigidBodyMakesADynamicActorUnlessItIsAStaticBodyOfTheRunningGame)
{
    struct
    {
        char const * m_pcName;
        bool         m_bGame;
        bool         m_bItem;
        bool         m_bDynamic;
        bool         m_bResponseOff;
        bool         m_bCollisionOff;
    } const arrCases[] = {
        // Outside the game the body is held (frozen, collision off).
        {"body outside the game", false, false, true, false, true},
        // In the game a static-group body does not move and does not respond.
        {"static body in the game", true, false, false, true, false},
        // An item lying in the world: a static actor without collision.
        {"static item in the game", true, true, false, true, true},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCModeApplication     Application(false, Case.m_bGame);
        eCDynamicEntity *     pEntity = NewEntity("Barrel");
        eCCollisionShape_PS * pShapes = AttachShapes(*pEntity);
        pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(10, 0, 0));
        eCRigidBody_PS * pBody   = AttachBody(*pEntity);
        pBody->AccessTotalMass() = 3.0f;
        if (Case.m_bItem)
        {
            auto * pItem = static_cast<gCProbeItem_PS *>(gCProbeItem_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pItem));
            pItem->ReleaseReference();
        }
        pEntity->CreatePhysicObject();
        NxActor * pActor = pEntity->GetPhysicObject()->GetActor();
        ASSERT_NE(pActor, nullptr);
        EXPECT_EQ(pActor->isDynamic(), Case.m_bDynamic);
        EXPECT_EQ(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE), Case.m_bResponseOff);
        EXPECT_EQ(pActor->readActorFlag(NX_AF_DISABLE_COLLISION), Case.m_bCollisionOff);
        if (Case.m_bDynamic && !Case.m_bItem)
        {
            EXPECT_NEAR(pActor->getMass(), 3.0f, 1e-5f);
            EXPECT_TRUE(pActor->readBodyFlag(NX_BF_FROZEN_POS_X));
            EXPECT_EQ(pBody->GetActor(), pActor);
        }
        pEntity->DestroyPhysicObject();
        EXPECT_EQ(pBody->GetActor(), nullptr);
        pEntity->ReleaseReference();
    }
}

TEST_F(PhysicObject, ShapeCommandsOfALiveEntityChangeItsSDKShapesAtOnce)
{
    eCCollisionShape_PS * pShapes                    = AttachShapes(*m_pEntity);
    AttachBody(*m_pEntity)->AccessMassSpaceInertia() = bCVector(1.0f);
    pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(10, 0, 0));
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    m_pEntity->CreatePhysicObject();
    NxActor * pActor = m_pEntity->GetPhysicObject()->GetActor();
    ASSERT_NE(pActor, nullptr);
    ASSERT_TRUE(pActor->isDynamic());
    ASSERT_EQ(pActor->getNbShapes(), 1u);

    // Added shapes reach the actor at once, each once.
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(20.0f));
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(50.0f), bCVector(20.0f));
    ASSERT_EQ(pActor->getNbShapes(), 3u);
    EXPECT_EQ(pShapes->GetProprietaryShapeAtIndex(2), pActor->getShapes()[2]);
    EXPECT_EQ(pShapes->GetProprietaryShapeAtIndex(3), nullptr);
    // The mass stays the body's while the shapes change.
    EXPECT_NEAR(pActor->getMass(), 10.0f, 1e-4f);
    // A group goes, by the SDK shapes' group.
    pShapes->RemoveShapes(eEShapeGroup_Dynamic);
    ASSERT_EQ(pActor->getNbShapes(), 1u);
    EXPECT_TRUE(pActor->getShapes()[0]->isSphere());
    EXPECT_EQ(pShapes->GetNumShapes(), 1u);
    // A shape by index; the last one of a dynamic actor goes too.
    pShapes->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Static, bCVector(0.0f), bCVector(5, 10, 0));
    ASSERT_EQ(pActor->getNbShapes(), 2u);
    pShapes->RemoveShapeAt(0);
    ASSERT_EQ(pActor->getNbShapes(), 1u);
    EXPECT_TRUE(pActor->getShapes()[0]->isCapsule());
    pShapes->RemoveShapes(eECollisionShapeType_Capsule);
    EXPECT_EQ(pActor->getNbShapes(), 0u);
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    m_pEntity->DestroyPhysicObject();
}

// ---------------------------------------------------------------------------
// The frame's passes and the placement of dynamic entities
// ---------------------------------------------------------------------------

// A body gliding at 100 cm/s without gravity or damping: a 34 ms frame
// takes two steps of 1/60 s, both save, and the entity is placed between
// them by the fraction of a step left over.
TEST_F(PhysicObject, TheFramePlacesADynamicEntityBetweenItsBodysLastTwoSteps)
{
    eCModeApplication App(false, true);
    eCTimer::GetInstance().SetMinFPS(0);
    eCCollisionShape_PS * pShapes = AttachShapes(*m_pEntity);
    pShapes->AccessGroup()        = eECollisionGroup_Dynamic;
    pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(10, 0, 0));
    eCRigidBody_PS * pBody        = AttachBody(*m_pEntity);
    pBody->AccessBodyFlag()       = eERigidbody_Flag_DISABLE_GRAVITY;
    pBody->AccessLinearDamping()  = 0.0f;
    pBody->AccessAngularDamping() = 0.0f;
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    m_pEntity->CreatePhysicObject();
    ASSERT_TRUE(m_pEntity->GetPhysicObject()->GetActor()->isDynamic());
    m_pEntity->GetPhysicObject()->Process();
    pBody->OnEnterProcessingRange();
    ASSERT_EQ(g_PhysicsScene().GetDynamicEntityCount(), 1);
    pBody->SetLinearVelocity(bCVector(100, 0, 0));

    NextFrame(34.0f);
    g_PhysicsScene().Simulate(TSFalse);
    TSF32 const fStep  = 100.0f / 60.0f;
    TSF32 const fAlpha = g_PhysicsScene().GetStateAlpha();
    EXPECT_NEAR(fAlpha, 0.04f, 0.01f);
    EXPECT_NEAR(pBody->GetStepTranslation(0.0f).GetX(), fStep, 1e-2f);
    EXPECT_NEAR(pBody->GetStepTranslation(1.0f).GetX(), 2.0f * fStep, 1e-2f);
    EXPECT_NEAR(m_pEntity->GetWorldPosition().GetX(), fStep * (1.0f + fAlpha), 1e-2f);
    EXPECT_FALSE(g_PhysicsScene().IsPlacingEntities());

    // An AI-moved body is left where it is unless it asks for the update.
    pBody->EnableMovementControlByAI(true, true, false);
    bCVector const vecBefore = m_pEntity->GetWorldPosition();
    pBody->SetLinearVelocity(bCVector(100, 0, 0));
    NextFrame(34.0f);
    g_PhysicsScene().Simulate(TSFalse);
    EXPECT_EQ(m_pEntity->GetWorldPosition(), vecBefore);

    pBody->OnExitProcessingRange();
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    m_pEntity->DestroyPhysicObject();
}

TEST_F(PhysicObject, TheFrameRunsMoversUntilTheyArriveAndTurnsARestingContinuousBodyStatic)
{
    eCModeApplication App(false, true);
    eCTimer::GetInstance().SetMinFPS(0);
    eCPhysicsScene & Scene = g_PhysicsScene();

    // A mover far from its goal stays in the list and is driven there.
    eCRigidBody_PS * pBody          = AttachBody(*m_pEntity);
    pBody->AccessBodyFlag()         = eERigidbody_Flag_DISABLE_GRAVITY;
    pBody->AccessMassSpaceInertia() = bCVector(1.0f);
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    m_pEntity->CreatePhysicObject();
    Scene.AddHoverEntity(m_pEntity);
    ASSERT_EQ(Scene.GetHoverEntityCount(), 1);
    pBody->SetMoverGoal(bCVector(1000, 0, 0), 300.0f);
    NextFrame(34.0f);
    Scene.Simulate(TSFalse);
    EXPECT_EQ(Scene.GetHoverEntityCount(), 1);
    EXPECT_GT(pBody->GetPosition().GetX(), 1.0f);
    // Arrived (here: a run that cannot start), it leaves the list.
    pBody->SetMoverGoal(bCVector(1000, 0, 0), -1.0f);
    NextFrame(34.0f);
    Scene.Simulate(TSFalse);
    EXPECT_EQ(Scene.GetHoverEntityCount(), 0);
    Scene.RemoveDynamicEntity(m_pEntity);

    // A continuous-collision body that fell asleep comes to rest as a
    // static object (in the game a static-group body has no body).
    eCDynamicEntity *     pOther  = NewEntity("Arrow");
    eCCollisionShape_PS * pShapes = AttachShapes(*pOther);
    pShapes->AccessGroup()        = eECollisionGroup_Dynamic;
    pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(10, 0, 0));
    eCRigidBody_PS * pArrow = AttachBody(*pOther);
    pOther->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    pOther->CreatePhysicObject();
    ASSERT_TRUE(pOther->GetPhysicObject()->GetActor()->isDynamic());
    Scene.AddCCDEntity(pOther);
    ASSERT_EQ(Scene.GetCCDEntityCount(), 1);
    // Awake, it stays.
    NextFrame(10.0f);
    Scene.Simulate(TSFalse);
    EXPECT_EQ(Scene.GetCCDEntityCount(), 1);
    pArrow->SetIsSleeping(true);
    ASSERT_TRUE(pArrow->GetIsSleeping());
    NextFrame(10.0f);
    Scene.Simulate(TSFalse);
    EXPECT_EQ(Scene.GetCCDEntityCount(), 0);
    EXPECT_EQ(pShapes->GetGroup(), eECollisionGroup_Static);
    ASSERT_NE(pOther->GetPhysicObject(), nullptr);
    ASSERT_NE(pOther->GetPhysicObject()->GetActor(), nullptr);
    EXPECT_FALSE(pOther->GetPhysicObject()->GetActor()->isDynamic());

    pOther->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    pOther->DestroyPhysicObject();
    pOther->ReleaseReference();
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    m_pEntity->DestroyPhysicObject();
}

// A body whose mass is not a usable number cannot be built: the object
// answers 5 and the scene's default actor stands in.
TEST_F(PhysicObject, ABodyWithAMassThatIsNotANumberGetsTheDefaultActor)
{
    TSF32 const arrMasses[] = {std::numeric_limits<TSF32>::quiet_NaN(), std::numeric_limits<TSF32>::infinity(), -1.0f};
    for (TSF32 fMass : arrMasses)
    {
        SCOPED_TRACE(fMass);
        eCDynamicEntity *     pEntity = NewEntity("Keg");
        eCCollisionShape_PS * pShapes = AttachShapes(*pEntity);
        pShapes->AccessGroup()        = eECollisionGroup_Dynamic;
        pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(10, 0, 0));
        AttachBody(*pEntity)->AccessTotalMass() = fMass;
        SPhysicObjectDebugLines Lines;
        eCPhysicObject          Object(*pEntity);
        EXPECT_FALSE(Object.IsValid());
        EXPECT_EQ(Lines.m_strText, "eCPhysicObject::eCPhysicObject -> could not create physic object: actor "
                                   "descriptor is invalid for entity Keg!\n");
        // Built again: the same answer.
        Object.Destroy();
        EXPECT_EQ(Object.Create(), eCPhysicObject::ms_enuResultInvalid);
        ASSERT_NE(Object.GetActor(), nullptr);
        EXPECT_TRUE(Object.GetActor()->readBodyFlag(NX_BF_FROZEN_POS_X));
        Object.Destroy();
        pEntity->ReleaseReference();
    }
}

// A static actor keeps its last shape: removing it caches the entity out
// instead of leaving an actor without shapes.
TEST_F(PhysicObject, RemovingTheLastShapeOfAStaticActorCachesTheEntityOut)
{
    eCCollisionShape_PS * pShapes = AttachShapes(*m_pEntity);
    pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(10, 0, 0));
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSTrue);
    m_pEntity->CreatePhysicObject();
    NxActor * pActor = m_pEntity->GetPhysicObject()->GetActor();
    ASSERT_NE(pActor, nullptr);
    ASSERT_FALSE(pActor->isDynamic());
    ASSERT_EQ(pActor->getNbShapes(), 1u);
    pShapes->RemoveShapes(eECollisionShapeType_Sphere);
    EXPECT_EQ(pShapes->GetNumShapes(), 0u);
    EXPECT_EQ(pActor->getNbShapes(), 1u);
    EXPECT_FALSE(m_pEntity->IsCachedIn());
    m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    m_pEntity->DestroyPhysicObject();
}

// A dropped item lying in the world goes back onto the ground when its actor
// goes: one ray straight down from the top of its box over static shapes;
// when that finds nothing, nearest-hit rays from 100, 300, ... 9,900 units
// higher, and the item is put 5 units over the first impact (and stays
// without one). Killed items and other groups send no ray.
TEST_F(PhysicObject, ADroppedWorldItemIsPutBackOntoTheGroundWhenItsActorGoes)
{
    TSU32 const       u32NearestFlags = 161; // static shapes, face normal, impact
    bCVector const    vecDown(0, -50000, 0);
    bCVector const    vecImpact(118, -3, -41);
    eCDynamicEntity * pGround = NewEntity("Ground");
    struct SCase
    {
        char const *     m_pcName;
        eECollisionGroup m_enuGroup;
        bool             m_bKilled;
        bool             m_bGroundBelow; // the first ray finds ground
        bool             m_bNearestHit;  // the raised rays find ground
        size_t           m_uFirstRays;
        size_t           m_uNearestRays;
        bCVector         m_vecExpected;
    } const arrCases[] = {
        {"ground below", eECollisionGroup_Item_World, false, true, true, 1, 0, bCVector(120, -1000, -40)},
        {"fell through", eECollisionGroup_Item_World, false, false, true, 1, 1, vecImpact + bCVector(0, 5, 0)},
        {"nothing anywhere", eECollisionGroup_Item_World, false, false, false, 1, 50, bCVector(120, -1000, -40)},
        {"killed", eECollisionGroup_Item_World, true, false, true, 0, 0, bCVector(120, -1000, -40)},
        {"not an item", eECollisionGroup_Dynamic, false, false, true, 0, 0, bCVector(120, -1000, -40)},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        eCDynamicEntity *     pItem   = NewEntity("Coin");
        eCCollisionShape_PS * pShapes = AttachShapes(*pItem);
        pShapes->AccessGroup()        = c.m_enuGroup;
        pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(5, 0, 0));
        pItem->SetWorldPosition(bCVector(120, -1000, -40));
        pItem->CreatePhysicObject();
        ASSERT_NE(pItem->GetPhysicObject(), nullptr);
        bCBox const &             boxNode = pItem->GetLocalNodeBoundary();
        TSF32 const               fStartY = -1000.0f + (boxNode.IsValid() ? boxNode.GetHeight() : 5.0f);
        eCRecordingPhysicsScene & Scene   = g_PhysicsScene();
        Scene.m_arrRays.clear();
        Scene.m_arrNearestRays.clear();
        Scene.m_mapNearestHits.clear();
        Scene.m_bHit = c.m_bGroundBelow;
        if (c.m_bNearestHit)
            Scene.m_mapNearestHits[u32NearestFlags] = pGround;
        Scene.m_vecNearestImpact = vecImpact;
        if (c.m_bKilled)
            pItem->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSTrue);
        pItem->DestroyPhysicObject();

        ExpectNear(pItem->GetWorldPosition(), c.m_vecExpected);
        ASSERT_EQ(Scene.m_arrRays.size(), c.m_uFirstRays);
        if (c.m_uFirstRays)
        {
            ExpectNear(Scene.m_arrRays[0].m_vecOrigin, bCVector(120, fStartY, -40));
            ExpectNear(Scene.m_arrRays[0].m_vecRay, vecDown);
            EXPECT_EQ(Scene.m_arrRays[0].m_u32Flags, 1u);
        }
        ASSERT_EQ(Scene.m_arrNearestRays.size(), c.m_uNearestRays);
        for (size_t k = 0; k < Scene.m_arrNearestRays.size(); ++k)
        {
            ExpectNear(Scene.m_arrNearestRays[k].m_vecOrigin,
                       bCVector(120, fStartY + 100.0f * static_cast<TSF32>(2 * k + 1), -40));
            ExpectNear(Scene.m_arrNearestRays[k].m_vecRay, vecDown);
            EXPECT_EQ(Scene.m_arrNearestRays[k].m_u32Flags, u32NearestFlags);
        }
        pItem->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSFalse);
        pItem->ReleaseReference();
    }
    g_PhysicsScene().m_bHit = TSFalse;
    g_PhysicsScene().m_mapNearestHits.clear();
    pGround->ReleaseReference();
}

// The default actor takes what the entity's components say of it: the rigid
// body's mass, inertia and flags (still frozen on every axis), the collision
// shape component's flags and group; a mass that cannot be used falls back to
// a unit mass and inertia.
TEST_F(PhysicObject, TheDefaultActorTakesTheComponentsMassFlagsAndGroup)
{
    TSF32 const fUnit = 1.0f / std::sqrt(3.0f);
    struct SCase
    {
        char const * m_pcName;
        bool         m_bBody;
        TSF32        m_fMass;
        bCVector     m_vecInertia;
        bool         m_bShapes;
        bool         m_bWithShape;
        TSF32        m_fExpectedMass;
        NxVec3       m_vecExpectedInertia;
        bool         m_bResponse, m_bCollision; // the actor flags expected
        NxActorGroup m_u16Group;
    } const arrCases[] = {
        {"no components", false, 0, bCVector(0.0f), false, false, 1.0f, NxVec3(fUnit), false, false, 0},
        {"body with mass", true, 5, bCVector(1, 2, 3), false, false, 5.0f, NxVec3(1, 2, 3), false, false, 0},
        {"body without mass", true, 0, bCVector(0.0f), false, false, 1.0f, NxVec3(fUnit), false, false, 0},
        {"body, mass NaN", true, std::numeric_limits<TSF32>::quiet_NaN(), bCVector(1.0f), false, false, 1.0f,
         NxVec3(fUnit), false, false, 0},
        {"shapes component", false, 0, bCVector(0.0f), true, true, 1.0f, NxVec3(fUnit), true, true,
         NxActorGroup(eECollisionGroup_Interactable)},
        {"empty shapes component", false, 0, bCVector(0.0f), true, false, 1.0f, NxVec3(fUnit), true, true,
         NxActorGroup(eECollisionGroup_Interactable)},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        eCDynamicEntity * pEntity = NewEntity("Default");
        pEntity->SetWorldPosition(bCVector(100, 200, 300));
        if (c.m_bBody)
        {
            eCRigidBody_PS * pBody          = AttachBody(*pEntity);
            pBody->AccessTotalMass()        = c.m_fMass;
            pBody->AccessMassSpaceInertia() = c.m_vecInertia;
            pBody->AccessBodyFlag()         = static_cast<eERigidbody_Flag>(NX_BF_DISABLE_GRAVITY);
        }
        if (c.m_bShapes)
        {
            eCCollisionShape_PS * pShapes     = AttachShapes(*pEntity);
            pShapes->AccessGroup()            = eECollisionGroup_Interactable;
            pShapes->AccessDisableResponse()  = true;
            pShapes->AccessDisableCollision() = true;
            if (c.m_bWithShape)
                pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Dynamic, bCVector(0.0f),
                                  bCVector(10, 0, 0));
        }
        NxActor * pActor = g_PhysicsScene().CreateDefaultActor(*pEntity);
        ASSERT_NE(pActor, nullptr);
        EXPECT_TRUE(pActor->isDynamic());
        EXPECT_EQ(pActor->getNbShapes(), 0u);
        EXPECT_NEAR(pActor->getMass(), c.m_fExpectedMass, 1e-5f);
        NxVec3 const vecInertia = pActor->getMassSpaceInertiaTensor();
        EXPECT_NEAR(vecInertia.x, c.m_vecExpectedInertia.x, 1e-5f);
        EXPECT_NEAR(vecInertia.y, c.m_vecExpectedInertia.y, 1e-5f);
        EXPECT_NEAR(vecInertia.z, c.m_vecExpectedInertia.z, 1e-5f);
        for (NxU32 u32Bit = NX_BF_FROZEN_POS_X; u32Bit <= NX_BF_FROZEN_ROT_Z; u32Bit <<= 1)
            EXPECT_TRUE(pActor->readBodyFlag(static_cast<NxBodyFlag>(u32Bit))) << u32Bit;
        EXPECT_EQ(pActor->readBodyFlag(NX_BF_DISABLE_GRAVITY), c.m_bBody);
        EXPECT_EQ(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE), c.m_bResponse);
        EXPECT_EQ(pActor->readActorFlag(NX_AF_DISABLE_COLLISION), c.m_bCollision);
        EXPECT_EQ(pActor->getGroup(), c.m_u16Group);
        EXPECT_NEAR(pActor->getGlobalPosition().y, 2.0f, 1e-6f);
        g_PhysicsScene().ReleaseActor(*pActor);
        pEntity->ReleaseReference();
    }
}

// In the editor's simulation a body keeps the frozen axes its rigid body asks
// for, and a static entity moves with the dynamic group (actor and shapes)
// until it leaves the simulation.
TEST_F(PhysicObject, TheEditorSimulationKeepsTheBodysFrozenAxesAndMovesAStaticEntityAsDynamic)
{
    eCModeApplication     App(true, false);
    eCCollisionShape_PS * pShapes = AttachShapes(*m_pEntity);
    pShapes->AccessGroup()        = eECollisionGroup_Static;
    pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(10, 0, 0));
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f), bCVector(10, 10, 10));
    AttachBody(*m_pEntity)->AccessBodyFlag() = static_cast<eERigidbody_Flag>(NX_BF_FROZEN_ROT_X | NX_BF_FROZEN_ROT_Z);
    m_pEntity->CreatePhysicObject();
    ASSERT_NE(m_pEntity->GetPhysicObject(), nullptr);

    g_PhysicsScene().AddEditorSimulationEntity(*m_pEntity);
    NxActor * const pActor = m_pEntity->GetPhysicObject()->GetActor();
    ASSERT_NE(pActor, nullptr);
    ASSERT_TRUE(pActor->isDynamic());
    for (NxBodyFlag f : {NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Y, NX_BF_FROZEN_POS_Z, NX_BF_FROZEN_ROT_Y})
        EXPECT_FALSE(pActor->readBodyFlag(f)) << f;
    EXPECT_TRUE(pActor->readBodyFlag(NX_BF_FROZEN_ROT_X));
    EXPECT_TRUE(pActor->readBodyFlag(NX_BF_FROZEN_ROT_Z));
    EXPECT_FALSE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_EQ(pActor->getGroup(), NxActorGroup(eECollisionGroup_Dynamic));
    ASSERT_EQ(pActor->getNbShapes(), 2u);
    for (NxU32 u = 0; u < pActor->getNbShapes(); ++u)
        EXPECT_EQ(pActor->getShapes()[u]->getGroup(), NxCollisionGroup(eECollisionGroup_Dynamic));

    g_PhysicsScene().RemoveEditorSimulationEntity(*m_pEntity);
    EXPECT_TRUE(pActor->readBodyFlag(NX_BF_FROZEN_POS_Y));
    EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_EQ(pActor->getGroup(), NxActorGroup(eECollisionGroup_Static));
    for (NxU32 u = 0; u < pActor->getNbShapes(); ++u)
        EXPECT_EQ(pActor->getShapes()[u]->getGroup(), NxCollisionGroup(eECollisionGroup_Static));
    EXPECT_TRUE(pActor->isSleeping());
    m_pEntity->DestroyPhysicObject();
}

// ---------------------------------------------------------------------------
// Collision switched outside the processing range
// ---------------------------------------------------------------------------

namespace
{
    // A barrier: a sphere of the static group whose physic object lives as
    // its range says; an entity outside the processing range.
    eCCollisionShape_PS * MakeBarrier(eCDynamicEntity & a_Entity, eEPhysicRangeType a_enuRange, bool a_bStartsOff)
    {
        eCCollisionShape_PS * pShapes = AttachShapes(a_Entity);
        pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(10, 0, 0));
        pShapes->AccessDisableCollision()  = a_bStartsOff;
        pShapes->AccessIgnoredByTraceRay() = a_bStartsOff;
        if (a_enuRange == eEPhysicRangeType_VisibilityRange)
            a_Entity.GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSTrue);
        pShapes->SetRange(a_enuRange);
        return pShapes;
    }

    // Collision and trace rays together, as the collision events switch them.
    void SwitchCollision(eCDynamicEntity & a_Entity, eCCollisionShape_PS & a_Shapes, bool a_bEnable)
    {
        a_Entity.EnableCollision(a_bEnable);
        a_Shapes.SetIgnoredByTraceRay(!a_bEnable);
    }

    // What the actor of the entity's physic object does: collide, and take
    // rays on its shape.
    void ExpectActorCollides(eCDynamicEntity & a_Entity, bool a_bCollides)
    {
        ASSERT_NE(a_Entity.GetPhysicObject(), nullptr);
        NxActor * const pActor = a_Entity.GetPhysicObject()->GetActor();
        ASSERT_NE(pActor, nullptr);
        EXPECT_EQ(pActor->readActorFlag(NX_AF_DISABLE_COLLISION), !a_bCollides);
        ASSERT_EQ(pActor->getNbShapes(), 1u);
        EXPECT_EQ(pActor->getShapes()[0]->getFlag(NX_SF_DISABLE_RAYCASTING), !a_bCollides);
    }
} // namespace

// A gate opened (or closed) while the player is far away is as it was left
// when he comes near: whether its physic object was kept outside the range
// (world, visibility) or is built on entering. Every switch below is made
// outside the range, the entities' switches in turn with each other's, and
// the save written then holds the last one.
TEST_F(PhysicObject, ACollisionSwitchMadeOutsideTheProcessingRangeIsWhatTheActorHasOnEntering)
{
    struct SCase
    {
        char const *      m_pcName;
        bool              m_bStartsOff;
        std::vector<bool> m_arrSwitches; // EnableCollision's argument, in order
        bool              m_bCollides;
    } const arrCases[] = {
        {"off", false, {false}, false},
        {"on", true, {true}, true},
        {"off then on", false, {false, true}, true},
        {"on then off", true, {true, false}, false},
        {"off, on, off", false, {false, true, false}, false},
        {"off while off", true, {false}, false},
    };
    for (eEPhysicRangeType enuRange :
         {eEPhysicRangeType_World, eEPhysicRangeType_VisibilityRange, eEPhysicRangeType_ProcessingRange})
    {
        SCOPED_TRACE(enuRange == eEPhysicRangeType_World             ? "world range"
                     : enuRange == eEPhysicRangeType_VisibilityRange ? "visibility range"
                                                                     : "processing range");
        eCModeApplication                  Application(false, true);
        std::vector<eCDynamicEntity *>     arrEntities;
        std::vector<eCCollisionShape_PS *> arrShapes;
        for (SCase const & c : arrCases)
        {
            arrEntities.push_back(NewEntity(c.m_pcName));
            arrShapes.push_back(MakeBarrier(*arrEntities.back(), enuRange, c.m_bStartsOff));
            // Only the processing range waits for the entering to build one.
            EXPECT_EQ(arrEntities.back()->GetPhysicObject() != nullptr, enuRange != eEPhysicRangeType_ProcessingRange);
        }
        for (size_t uStep = 0; uStep < 3; ++uStep)
            for (size_t i = 0; i < std::size(arrCases); ++i)
                if (uStep < arrCases[i].m_arrSwitches.size())
                    SwitchCollision(*arrEntities[i], *arrShapes[i], arrCases[i].m_arrSwitches[uStep]);
        for (size_t i = 0; i < std::size(arrCases); ++i)
        {
            SCOPED_TRACE(arrCases[i].m_pcName);
            eCDynamicEntity & Entity = *arrEntities[i];
            ASSERT_FALSE(Entity.IsInProcessingRange());
            // The save of the component holds the switch.
            bCMemoryStream Save;
            ASSERT_EQ(arrShapes[i]->WriteSaveGame(Save), bEResult_Ok);
            Save.Seek(0, bEStreamSeekMode_Begin);
            eCCollisionShape_PS * pLoaded = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
            ASSERT_EQ(pLoaded->ReadSaveGame(Save), bEResult_Ok);
            EXPECT_EQ(pLoaded->GetDisableCollision(), !arrCases[i].m_bCollides);
            EXPECT_EQ(pLoaded->GetIgnoredByTraceRay(), !arrCases[i].m_bCollides);
            pLoaded->ReleaseReference();

            Entity.EnterProcessingRange();
            ExpectActorCollides(Entity, arrCases[i].m_bCollides);
            EXPECT_EQ(Entity.GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled), arrCases[i].m_bCollides);
            Entity.ExitProcessingRange();
            Entity.DestroyPhysicObject();
            Entity.GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
            Entity.ReleaseReference();
        }
    }
}

// A switch made in the range reaches the actor at once and stays through
// leaving the range and entering it again, kept or built anew.
TEST_F(PhysicObject, ACollisionSwitchMadeInTheRangeOutlastsLeavingAndEnteringAgain)
{
    eCModeApplication Application(false, true);
    for (eEPhysicRangeType enuRange : {eEPhysicRangeType_World, eEPhysicRangeType_ProcessingRange})
    {
        SCOPED_TRACE(enuRange == eEPhysicRangeType_World ? "world range" : "processing range");
        eCDynamicEntity *     pEntity = NewEntity("Gate");
        eCCollisionShape_PS * pShapes = MakeBarrier(*pEntity, enuRange, false);
        pEntity->EnterProcessingRange();
        ExpectActorCollides(*pEntity, true);
        SwitchCollision(*pEntity, *pShapes, false);
        ExpectActorCollides(*pEntity, false);
        pEntity->ExitProcessingRange();
        EXPECT_EQ(pEntity->GetPhysicObject() != nullptr, enuRange == eEPhysicRangeType_World);
        pEntity->EnterProcessingRange();
        ExpectActorCollides(*pEntity, false);
        pEntity->ExitProcessingRange();
        pEntity->DestroyPhysicObject();
        pEntity->ReleaseReference();
    }
}

// A save read into a world whose barrier was built with the world (its
// physic object already there) gives the actor the saved switches: at once
// in the range, on entering it outside.
TEST_F(PhysicObject, ASaveReadIntoABuiltBarrierGivesItsActorTheSavedSwitches)
{
    eCModeApplication Application(false, true);
    for (bool bOpen : {true, false})
        for (bool bInRange : {true, false})
        {
            SCOPED_TRACE(std::string(bOpen ? "saved open" : "saved closed") +
                         (bInRange ? ", read in the range" : ", read outside it"));
            // The save: the barrier opened (collision off) or closed as the
            // player left it.
            eCDynamicEntity *     pSaved       = NewEntity("Saved");
            eCCollisionShape_PS * pSavedShapes = MakeBarrier(*pSaved, eEPhysicRangeType_World, bOpen);
            bCMemoryStream        Save;
            ASSERT_EQ(pSavedShapes->WriteSaveGame(Save), bEResult_Ok);
            Save.Seek(0, bEStreamSeekMode_Begin);
            pSaved->DestroyPhysicObject();
            pSaved->ReleaseReference();

            // The world's barrier, built the other way.
            eCDynamicEntity *     pEntity = NewEntity("Barrier");
            eCCollisionShape_PS * pShapes = MakeBarrier(*pEntity, eEPhysicRangeType_World, !bOpen);
            if (bInRange)
                pEntity->EnterProcessingRange();
            ExpectActorCollides(*pEntity, bOpen);
            ASSERT_EQ(pShapes->ReadSaveGame(Save), bEResult_Ok);
            ExpectActorCollides(*pEntity, bInRange ? !bOpen : bOpen);
            if (!bInRange)
                pEntity->EnterProcessingRange();
            ExpectActorCollides(*pEntity, !bOpen);
            pEntity->ExitProcessingRange();
            pEntity->DestroyPhysicObject();
            pEntity->ReleaseReference();
        }
}

// The response and the group are switched the same way: outside the range
// a kept actor keeps its own until the entity enters it.
TEST_F(PhysicObject, AResponseOrGroupChangeMadeOutsideTheRangeReachesTheKeptActorOnEntering)
{
    eCModeApplication     Application(false, true);
    eCDynamicEntity *     pEntity = NewEntity("Lever");
    eCCollisionShape_PS * pShapes = MakeBarrier(*pEntity, eEPhysicRangeType_World, false);
    ASSERT_NE(pEntity->GetPhysicObject(), nullptr);
    NxActor * const pActor = pEntity->GetPhysicObject()->GetActor();
    ASSERT_NE(pActor, nullptr);
    NxActorGroup const enuBuilt = pActor->getGroup();
    ASSERT_NE(enuBuilt, NxActorGroup(eECollisionGroup_Interactable));
    pShapes->SetDisableResponse(true);
    pShapes->SetGroup(eECollisionGroup_Interactable);
    EXPECT_FALSE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_EQ(pActor->getGroup(), enuBuilt);
    pEntity->EnterProcessingRange();
    EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_EQ(pActor->getGroup(), NxActorGroup(eECollisionGroup_Interactable));
    pEntity->ExitProcessingRange();
    pEntity->DestroyPhysicObject();
    pEntity->ReleaseReference();
}
