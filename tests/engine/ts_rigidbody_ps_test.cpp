// The rigid body component: its properties and their defaults, the
// run-time block, what it does while its entity is not live (start values),
// its body flags, the mover, the step poses, the rotation lock and the pivot
// velocity, and, live with an actor, the queries and commands that reach the
// physics scene.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_geometrytesting.h"

namespace
{
    eCRigidBody_PS * NewBody()
    {
        return static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
    }

    // A body that is released at the end of the scope.
    struct SBody
    {
        SBody() : m_p(NewBody()) {}
        ~SBody() { m_p->ReleaseReference(); }
        eCRigidBody_PS * operator->() const { return m_p; }
        eCRigidBody_PS * m_p;
    };

    // Little-endian bytes, field by field.
    struct SBytes
    {
        SBytes & U16(TSU16 a_u16)
        {
            m_str.append(reinterpret_cast<char const *>(&a_u16), 2);
            return *this;
        }
        SBytes & Bool(bool a_b)
        {
            m_str.push_back(a_b ? 1 : 0);
            return *this;
        }
        SBytes & F32(TSF32 a_f)
        {
            m_str.append(reinterpret_cast<char const *>(&a_f), 4);
            return *this;
        }
        SBytes & Vector(bCVector const & a_vec) { return F32(a_vec.GetX()).F32(a_vec.GetY()).F32(a_vec.GetZ()); }
        SBytes & Pose(bCVector const & a_vec, bCQuaternion const & a_quat)
        {
            return Vector(a_vec).F32(a_quat.GetX()).F32(a_quat.GetY()).F32(a_quat.GetZ()).F32(a_quat.GetW());
        }
        std::string m_str;
    };

    // The block of the version with every field that version has: the
    // booleans true, the pivot velocity (1, 2, 3), the last position
    // (4, 5, 6), the current pose at (7, 8, 9), the previous at (10, 11, 12).
    std::string RunTimeBlock(TSU16 a_u16Version)
    {
        bCQuaternion const quatTurn(0.0f, 0.0f, 1.0f, 0.0f);
        SBytes             Bytes;
        Bytes.U16(a_u16Version);
        if (a_u16Version >= 40)
            Bytes.Bool(true).Bool(true);
        if (a_u16Version >= 41)
            Bytes.Bool(true);
        if (a_u16Version >= 51)
            Bytes.Vector(bCVector(1, 2, 3)).Vector(bCVector(4, 5, 6));
        if (a_u16Version >= 55)
            Bytes.Pose(bCVector(7, 8, 9), quatTurn).Pose(bCVector(10, 11, 12), quatTurn);
        if (a_u16Version >= 65)
            Bytes.Bool(true);
        return Bytes.m_str;
    }

    bCIStream & FillBlock(bCMemoryStream & a_Stream, std::string const & a_strBytes)
    {
        g_FillStream(a_Stream, a_strBytes);
        return a_Stream;
    }

    void ExpectNearBody(bCVector const & a_vecA, bCVector const & a_vecB, char const * a_pcWhat,
                        TSF32 a_fTolerance = 1e-4f)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecA[i], a_vecB[i], a_fTolerance) << a_pcWhat << " [" << i << "]";
    }

    eERigidbody_Flag BodyFlags(TSU32 a_u32Flags)
    {
        return static_cast<eERigidbody_Flag>(a_u32Flags);
    }
} // namespace

// ---------------------------------------------------------------------------
// Properties, the base and the run-time block
// ---------------------------------------------------------------------------

TEST(RigidBodyComponent, DeclaresItsPropertiesInOrderWithTheirDefaultsAndTheBaseAnswersNeutrally)
{
    SBody Body;
    EXPECT_EQ(Body->GetPropertySetType(), eEPropertySetType_RigidBody);
    EXPECT_EQ(Body->GetVersion(), 65);
    EXPECT_TRUE(Body->IsEditorRelevant() && Body->IsPhysicRelevant() && Body->IsEntityListener());
    EXPECT_EQ(Body->GetTotalMass(), 10.0f);
    EXPECT_EQ(Body->GetLinearDamping(), 0.2f);
    EXPECT_EQ(Body->GetAngularDamping(), 0.1f);
    EXPECT_EQ(Body->GetWakeUpCounter(), 0.0f);
    EXPECT_EQ(Body->GetMaxAngularVelocity(), 0.0f);
    EXPECT_EQ(Body->GetCCDMotionTreshold(), 0.0f);
    for (bCVector const & vec : {Body->GetMassSpaceInertia(), Body->GetStartVelocity(), Body->GetStartAngularVelocity(),
                                 Body->GetStartForce(), Body->GetStartTorque(), Body->GetCenterOfMass()})
        EXPECT_EQ(vec, bCVector(0.0f));
    EXPECT_EQ(Body->GetBodyFlag(), eERigidbody_Flag_NONE);
    EXPECT_TRUE(Body->GetPhysicsEnabled());

    bCPropertyObjectTypeBase const & Type = eCRigidBody_PS::GetThisType();
    char const * const arrNames[] = {"TotalMass",      "MassSpaceInertia",   "StartVelocity", "StartAngularVelocity",
                                     "StartForce",     "StartTorque",        "WakeUpCounter", "LinearDamping",
                                     "AngularDamping", "MaxAngularVelocity", "CenterOfMass",  "CCDMotionTreshold",
                                     "BodyFlag"};
    ASSERT_EQ(Type.GetPropertyTypeCount(), 13);
    for (TSI32 i = 0; i < 13; ++i)
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyName(), bCString(arrNames[i])) << i;
    ASSERT_EQ(eCRigidBodyBase_PS::GetThisType().GetPropertyTypeCount(), 1);
    EXPECT_EQ(eCRigidBodyBase_PS::GetThisType().GetPropertyType(0).GetPropertyName(), bCString("PhysicsEnabled"));

    auto * pBase = static_cast<eCRigidBodyBase_PS *>(eCRigidBodyBase_PS::CreateObject());
    EXPECT_EQ(pBase->GetVersion(), 2);
    EXPECT_FALSE(pBase->IsEditorRelevant());
    EXPECT_TRUE(pBase->GetPhysicsEnabled());
    pBase->SetLinearVelocity(bCVector(5.0f));
    EXPECT_EQ(pBase->GetLinearVelocity(), bCVector(0.0f));
    EXPECT_EQ(pBase->GetMass(), 0.0f);
    EXPECT_FALSE(pBase->GetGravityEnabled());
    EXPECT_TRUE(pBase->GetIsSleeping());
    EXPECT_TRUE(pBase->GetPose().IsIdentity());
    bCQuaternion const quatBase = pBase->GetRotationQuat();
    EXPECT_EQ(quatBase.GetW(), 1.0f);
    bCMemoryStream Stream;
    EXPECT_TRUE(pBase->OnWrite(Stream));
    EXPECT_EQ(g_StreamBytes(Stream), SBytes().U16(2).m_str);
    pBase->ReleaseReference();
}

TEST(RigidBodyComponent, RunTimeBlockIsWrittenFieldByFieldAndRoundTrips)
{
    SBody Body;
    Body->EnableMovementControlByAI(true, false, true);
    Body->SetIsSleepingToggled(true);
    Body->SetFixedStepTranslation(bCVector(7, 8, 9));
    bCMemoryStream Stream;
    ASSERT_TRUE(Body->OnWrite(Stream));
    bCQuaternion const quatIdentity(0.0f, 0.0f, 0.0f, 1.0f);
    std::string const  strExpected = SBytes()
                                        .U16(65)
                                        .Bool(true)
                                        .Bool(false)
                                        .Bool(true)
                                        .Vector(bCVector(0.0f))
                                        .Vector(bCVector(0.0f))
                                        .Pose(bCVector(7, 8, 9), quatIdentity)
                                        .Pose(bCVector(7, 8, 9), quatIdentity)
                                        .Bool(true)
                                        .m_str;
    EXPECT_EQ(g_StreamBytes(Stream), strExpected);
    EXPECT_EQ(strExpected.size(), 2u + 3u + 24u + 56u + 1u);

    SBody          Read;
    bCMemoryStream In;
    EXPECT_TRUE(Read->OnRead(FillBlock(In, strExpected)));
    EXPECT_FALSE(In.IsFailed());
    EXPECT_TRUE(Read->IsMovementControledByAI());
    EXPECT_TRUE(Read->UpdateEntityIfControlledByAI());
    EXPECT_TRUE(Read->GetIsSleepingToggled());
    EXPECT_EQ(Read->GetStepTranslation(0.0f), bCVector(7, 8, 9));
}

TEST(RigidBodyComponent, AnOlderBlockSetsOnlyTheFieldsItsVersionHas)
{
    struct
    {
        TSU16 m_u16Version;
        bool  m_bAI, m_bToggled, m_bVectors, m_bPoses, m_bUpdateEntity;
    } const arrCases[] = {
        {39, false, false, false, false, false}, {40, true, false, false, false, false},
        {41, true, true, false, false, false},   {50, true, true, false, false, false},
        {51, true, true, true, false, false},    {54, true, true, true, false, false},
        {55, true, true, true, true, false},     {64, true, true, true, true, false},
        {65, true, true, true, true, true},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u16Version);
        SBody          Body;
        bCMemoryStream Stream;
        EXPECT_TRUE(Body->OnRead(FillBlock(Stream, RunTimeBlock(Case.m_u16Version))));
        EXPECT_FALSE(Stream.IsFailed());
        EXPECT_EQ(Body->IsMovementControledByAI(), Case.m_bAI);
        EXPECT_EQ(Body->GetIsSleepingToggled(), Case.m_bToggled);
        EXPECT_EQ(Body->GetPivotVelocity(), Case.m_bVectors ? bCVector(1, 2, 3) : bCVector(0.0f));
        EXPECT_EQ(Body->GetLastPosition(), Case.m_bVectors ? bCVector(4, 5, 6) : bCVector(0.0f));
        EXPECT_EQ(Body->GetCurrentStepPose().m_vecPosition, Case.m_bPoses ? bCVector(7, 8, 9) : bCVector(0.0f));
        EXPECT_EQ(Body->GetPreviousStepPose().m_vecPosition, Case.m_bPoses ? bCVector(10, 11, 12) : bCVector(0.0f));
        EXPECT_EQ(Body->UpdateEntityIfControlledByAI(), Case.m_bUpdateEntity);
    }

    // A newer block is read as the newest: its fields, and nothing after.
    std::string strNewer = RunTimeBlock(65);
    strNewer.replace(0, 2, SBytes().U16(70).m_str);
    strNewer += "extra";
    SBody          Body;
    bCMemoryStream Stream;
    EXPECT_TRUE(Body->OnRead(FillBlock(Stream, strNewer)));
    EXPECT_TRUE(Body->UpdateEntityIfControlledByAI());
    EXPECT_EQ(Body->GetPreviousStepPose().m_vecPosition, bCVector(10, 11, 12));
}

TEST(RigidBodyComponent, ABrokenBlockLeavesTheStreamFailedAndTheMissingFieldsAsTheyWere)
{
    std::string const strWhole = RunTimeBlock(65);
    // Cut inside the pivot velocity, inside the current pose, and before
    // the last byte.
    for (std::size_t uKeep : {std::size_t(6), std::size_t(35), strWhole.size() - 1})
    {
        SCOPED_TRACE(uKeep);
        SBody Body;
        Body->SetFixedStepTranslation(bCVector(-1.0f));
        bCMemoryStream Stream;
        EXPECT_TRUE(Body->OnRead(FillBlock(Stream, strWhole.substr(0, uKeep))));
        EXPECT_TRUE(Stream.IsFailed());
        // The booleans before the cut are taken.
        EXPECT_TRUE(Body->IsMovementControledByAI());
        EXPECT_EQ(Body->GetPivotVelocity(), uKeep > 20 ? bCVector(1, 2, 3) : bCVector(0.0f));
        EXPECT_EQ(Body->GetCurrentStepPose().m_vecPosition, uKeep > 57 ? bCVector(7, 8, 9) : bCVector(-1.0f));
        EXPECT_FALSE(Body->UpdateEntityIfControlledByAI());
    }

    // A step pose that is not a number starts from the entity's pose (here
    // the origin, the component has no entity); the rest is read.
    TSF32 const fNaN   = std::numeric_limits<TSF32>::quiet_NaN();
    std::string strNaN = SBytes()
                             .U16(65)
                             .Bool(false)
                             .Bool(false)
                             .Bool(false)
                             .Vector(bCVector(1, 2, 3))
                             .Vector(bCVector(4, 5, 6))
                             .Pose(bCVector(fNaN, 0, 0), bCQuaternion(0, 0, 0, 1))
                             .Pose(bCVector(10, 11, 12), bCQuaternion(0, 0, 0, 1))
                             .Bool(true)
                             .m_str;
    SBody Body;
    Body->SetFixedStepTranslation(bCVector(-1.0f));
    bCMemoryStream Stream;
    EXPECT_TRUE(Body->OnRead(FillBlock(Stream, strNaN)));
    EXPECT_EQ(Body->GetCurrentStepPose().m_vecPosition, bCVector(0.0f));
    EXPECT_EQ(Body->GetPreviousStepPose().m_vecPosition, bCVector(0.0f));
    EXPECT_EQ(Body->GetPivotVelocity(), bCVector(1, 2, 3));
    EXPECT_TRUE(Body->UpdateEntityIfControlledByAI());
}

// ---------------------------------------------------------------------------
// On an entity: dormant, flags, mover, steps, lock and pivot
// ---------------------------------------------------------------------------

class RigidBodyEntityTest : public DynamicTest
{
protected:
    // A dynamic entity with a rigid body; the test releases the entity.
    eCDynamicEntity * NewBodyEntity(eCRigidBody_PS *& a_pBody)
    {
        eCDynamicEntity * pEntity = NewEntity();
        a_pBody                   = NewBody();
        EXPECT_TRUE(pEntity->AddPropertySet(a_pBody));
        a_pBody->ReleaseReference();
        return pEntity;
    }
};

TEST_F(RigidBodyEntityTest, ADormantBodyKeepsVelocityForceTorqueAndMassAsStartValues)
{
    eCRigidBody_PS *  pBody   = nullptr;
    eCDynamicEntity * pEntity = NewBodyEntity(pBody);
    pBody->SetLinearVelocity(bCVector(1, 2, 3));
    EXPECT_EQ(pBody->GetStartVelocity(), bCVector(1, 2, 3));
    EXPECT_EQ(pBody->GetLinearVelocity(), bCVector(1, 2, 3));
    EXPECT_EQ(pBody->GetPointVelocity(bCVector(100.0f)), bCVector(1, 2, 3));
    // The second force replaces the first; the mode is dropped.
    pBody->AddForce(bCVector(10, 0, 0), eEForceMode_Impulse);
    pBody->AddForce(bCVector(0, 20, 0), eEForceMode_Force);
    EXPECT_EQ(pBody->GetStartForce(), bCVector(0, 20, 0));
    pBody->AddTorque(bCVector(0, 0, 5), eEForceMode_Force);
    EXPECT_EQ(pBody->GetStartTorque(), bCVector(0, 0, 5));
    // An angular velocity reaches nothing while dormant.
    pBody->SetAngularVelocity(bCVector(9.0f));
    EXPECT_EQ(pBody->GetAngularVelocity(), bCVector(0.0f));
    EXPECT_TRUE(pBody->GetIsSleeping());
    pBody->SetMass(25.0f);
    EXPECT_EQ(pBody->GetTotalMass(), 25.0f);
    EXPECT_EQ(pBody->GetMass(), 25.0f);
    // A negative mass on a component of an entity becomes 0, without an
    // entity it is kept.
    pBody->SetTotalMass(-5.0f);
    EXPECT_EQ(pBody->GetTotalMass(), 0.0f);
    SBody Detached;
    Detached->SetTotalMass(-5.0f);
    EXPECT_EQ(Detached->GetTotalMass(), -5.0f);
    // The rest of the dormant answers come from the entity.
    pEntity->SetWorldPosition(bCVector(30, 40, 50));
    EXPECT_EQ(pBody->GetPosition(), bCVector(30, 40, 50));
    EXPECT_EQ(pBody->GetPose().GetTranslation(), bCVector(30, 40, 50));
    EXPECT_EQ(pBody->GetLinearMomentum(), bCVector(0.0f));
    EXPECT_EQ(pBody->GetMassSpaceInertiaTensor(), bCVector(0.0f));
    pEntity->ReleaseReference();
}

TEST_F(RigidBodyEntityTest, BodyFlagsAreAPlainBitSetWhileDormant)
{
    eCRigidBody_PS *  pBody   = nullptr;
    eCDynamicEntity * pEntity = NewBodyEntity(pBody);
    pBody->AccessBodyFlag()   = BodyFlags(4);
    struct
    {
        TSU32 m_u32Asked;
        bool  m_bContained;
    } const arrCases[] = {{4, true}, {14, false}, {0, true}, {1, false}};
    for (auto const & Case : arrCases)
        EXPECT_EQ(pBody->ContainsBodyFlag(BodyFlags(Case.m_u32Asked)), Case.m_bContained) << Case.m_u32Asked;
    EXPECT_TRUE(pBody->GetGravityEnabled());
    pBody->SetGravityEnabled(false);
    EXPECT_EQ(static_cast<TSU32>(pBody->GetBodyFlag().GetValue()), 5u);
    EXPECT_FALSE(pBody->GetGravityEnabled());
    pBody->RemoveBodyFlag(BodyFlags(4));
    EXPECT_EQ(static_cast<TSU32>(pBody->GetBodyFlag().GetValue()), 1u);
    // Through the setter the value is taken as it is.
    pBody->SetBodyFlag(bTPropertyContainer<eERigidbody_Flag>(eERigidbody_Flag_Kinematic));
    EXPECT_EQ(pBody->GetBodyFlag(), eERigidbody_Flag_Kinematic);
    pEntity->ReleaseReference();
}

TEST_F(RigidBodyEntityTest, TheMoverSpeedFollowsTheDistanceToTheGoal)
{
    eCRigidBody_PS *  pBody   = nullptr;
    eCDynamicEntity * pEntity = NewBodyEntity(pBody);
    // The distance is the approximate length, which along one axis is 15/16
    // of the true one; the direction is divided by it. A dormant body keeps
    // the commanded velocity as its start velocity.
    struct
    {
        TSF32 m_fDistance;
        TSF32 m_fSpeed;
    } const arrCases[] = {{50.0f, 180.0f}, {500.0f, 300.0f}, {2000.0f, 1800.0f}, {5000.0f, 3300.0f}};
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_fDistance);
        TSF32 const fTrue = Case.m_fDistance / 0.9375f;
        pBody->SetMoverGoal(bCVector(fTrue, 0, 0), 300.0f);
        EXPECT_FALSE(pBody->GetMoverGoalReached());
        pBody->ProcessMovement(0.1f);
        ExpectNearBody(pBody->GetStartVelocity(), bCVector(Case.m_fSpeed * fTrue / Case.m_fDistance, 0, 0), "velocity",
                       Case.m_fSpeed * 1e-5f);
    }
    // Arrived: the distance covered reaches the distance to the goal.
    pBody->SetMoverGoal(bCVector(100, 0, 0), 300.0f);
    pEntity->SetWorldPosition(bCVector(100, 0, 0));
    pBody->ProcessMovement(0.1f);
    EXPECT_TRUE(pBody->GetMoverGoalReached());
    pEntity->ReleaseReference();
}

TEST_F(RigidBodyEntityTest, AStuckMoverAndABadSpeedCountAsReached)
{
    eCRigidBody_PS *  pBody   = nullptr;
    eCDynamicEntity * pEntity = NewBodyEntity(pBody);
    // Live without a physic object: the commands go nowhere and the body
    // reads as standing still.
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    pBody->SetMoverGoal(bCVector(1000, 0, 0), 300.0f);
    for (TSI32 i = 0; i < 4; ++i)
    {
        pBody->ProcessMovement(0.5f);
        EXPECT_FALSE(pBody->GetMoverGoalReached()) << i;
    }
    // More than 2 seconds below 2 cm/s.
    pBody->ProcessMovement(0.5f);
    EXPECT_TRUE(pBody->GetMoverGoalReached());
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);

    TSF32 const arrBad[] = {-300.0f, std::numeric_limits<TSF32>::quiet_NaN(), std::numeric_limits<TSF32>::infinity()};
    for (TSF32 fSpeed : arrBad)
    {
        SCOPED_TRACE(fSpeed);
        pBody->SetStartVelocity(bCVector(0.0f));
        pBody->SetMoverGoal(bCVector(1000, 0, 0), fSpeed);
        EXPECT_TRUE(pBody->GetMoverGoalReached());
        pBody->ProcessMovement(0.1f);
        EXPECT_EQ(pBody->GetStartVelocity(), bCVector(0.0f));
    }
    pEntity->ReleaseReference();
}

TEST_F(RigidBodyEntityTest, StepPosesBlendBetweenStepsAndFrozenRotationsStay)
{
    eCRigidBody_PS *  pBody   = nullptr;
    eCDynamicEntity * pEntity = NewBodyEntity(pBody);
    // Added at the origin: both poses there.
    EXPECT_EQ(pBody->GetStepTranslation(1.0f), bCVector(0.0f));
    // A move from outside the simulation seeds both poses.
    pEntity->SetWorldPosition(bCVector(10, 0, 0));
    EXPECT_EQ(pBody->GetStepTranslation(0.0f), bCVector(10, 0, 0));

    // While the scene places the entity, its moves are the simulation's.
    eCRecordingPhysicsScene & Scene = g_PhysicsScene();
    Scene.SetPlacingEntities(TSTrue);
    bCMatrix matTurned;
    matTurned.SetIdentity();
    matTurned.AccessXAxis()       = bCVector(0, 1, 0);
    matTurned.AccessYAxis()       = bCVector(-1, 0, 0);
    matTurned.AccessTranslation() = bCVector(30, 0, 0);
    pEntity->SetWorldMatrix(matTurned);
    pBody->SaveStep();
    EXPECT_EQ(pBody->GetStepTranslation(0.0f), bCVector(10, 0, 0));
    EXPECT_EQ(pBody->GetStepTranslation(1.0f), bCVector(30, 0, 0));
    ExpectNearBody(pBody->GetStepTranslation(0.5f), bCVector(20, 0, 0), "half way");
    bCQuaternion const quatTurned = pEntity->GetWorldRotation();
    bCQuaternion const quatEnd    = pBody->GetStepRotation(1.0f);
    EXPECT_NEAR(std::fabs(quatEnd.GetZ()), std::fabs(quatTurned.GetZ()), 1e-5f);
    EXPECT_NEAR(pBody->GetStepRotation(0.0f).GetW(), 1.0f, 1e-6f);

    // All rotation axes frozen: only the positions move on.
    pBody->AccessBodyFlag()       = BodyFlags(112);
    matTurned.AccessTranslation() = bCVector(50, 0, 0);
    matTurned.AccessXAxis()       = bCVector(-1, 0, 0);
    matTurned.AccessYAxis()       = bCVector(0, -1, 0);
    pEntity->SetWorldMatrix(matTurned);
    pBody->SaveStep();
    EXPECT_EQ(pBody->GetStepTranslation(0.0f), bCVector(30, 0, 0));
    EXPECT_EQ(pBody->GetStepTranslation(1.0f), bCVector(50, 0, 0));
    EXPECT_NEAR(pBody->GetStepRotation(0.0f).GetW(), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(pBody->GetStepRotation(1.0f).GetZ()), std::fabs(quatTurned.GetZ()), 1e-5f);
    Scene.SetPlacingEntities(TSFalse);

    pBody->SetFixedYStep(7.0f);
    EXPECT_EQ(pBody->GetStepTranslation(0.0f), bCVector(30, 7, 0));
    EXPECT_EQ(pBody->GetStepTranslation(1.0f), bCVector(50, 7, 0));
    pEntity->ReleaseReference();
}

TEST_F(RigidBodyEntityTest, ALockedRotationIsReportedAndKeptInsteadOfTheBodys)
{
    eCRigidBody_PS *  pBody   = nullptr;
    eCDynamicEntity * pEntity = NewBodyEntity(pBody);
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    pBody->SetBodyRotationDisabled(true);
    bCQuaternion const quatFixed(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f));
    pBody->SetRotation(quatFixed);
    EXPECT_EQ(pBody->GetRotationQuat().GetZ(), quatFixed.GetZ());
    EXPECT_EQ(pBody->GetStepRotation(0.3f).GetZ(), quatFixed.GetZ());
    ExpectNearBody(pBody->GetRotation().GetXAxis(), bCMatrix3(quatFixed).GetXAxis(), "locked x axis");
    // The entity itself was not turned.
    EXPECT_EQ(pEntity->GetWorldRotation().GetW(), 1.0f);
    // Unlocked, a live body without an actor answers with the entity's.
    pBody->SetBodyRotationDisabled(false);
    EXPECT_EQ(pBody->GetRotationQuat().GetW(), 1.0f);
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    pEntity->ReleaseReference();
}

TEST_F(RigidBodyEntityTest, PivotVelocityWeighsTheNewMovementByFrameTimeAndChange)
{
    eCRigidBody_PS *  pBody   = nullptr;
    eCDynamicEntity * pEntity = NewBodyEntity(pBody);
    // The moves are made without AI control, so that the entity's own
    // matrix hook (which reads the timer) leaves the estimate alone.
    pEntity->SetWorldPosition(bCVector(10, 0, 0));
    pBody->EnableMovementControlByAI(true, true, false);
    EXPECT_TRUE(pBody->IsMovementControledByAI());
    // 10 cm in one 0.0375 s frame: v = 266.67 cm/s, f = 0.7111, w = 2.2468.
    pBody->UpdatePivotVelocity(0.0375f);
    ExpectNearBody(pBody->GetPivotVelocity(), bCVector(184.5333f, 0, 0), "pivot", 1e-2f);
    EXPECT_EQ(pBody->GetLastPosition(), bCVector(10, 0, 0));
    // Standing still, and a frame without length, change nothing.
    pBody->UpdatePivotVelocity(0.0375f);
    pBody->EnableMovementControlByAI(false, true, false);
    pEntity->SetWorldPosition(bCVector(20, 0, 0));
    pBody->EnableMovementControlByAI(true, true, false);
    pBody->UpdatePivotVelocity(0.0f);
    ExpectNearBody(pBody->GetPivotVelocity(), bCVector(184.5333f, 0, 0), "pivot kept", 1e-2f);
    EXPECT_EQ(pBody->GetLastPosition(), bCVector(10, 0, 0));
    // Stopping the motion forgets it.
    g_PhysicsScene().AccessIsPhysicsEnabled() = TSTrue;
    pBody->StopMotion();
    EXPECT_EQ(pBody->GetPivotVelocity(), bCVector(0.0f));
    EXPECT_EQ(pBody->GetLastPosition(), bCVector(20, 0, 0));
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Live, with an actor
// ---------------------------------------------------------------------------

class RigidBodyLiveTest : public RigidBodyEntityTest
{
protected:
    void SetUp() override
    {
        PhysXTest_Reset();
        RigidBodyEntityTest::SetUp();
        eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Physics/Disabled"),
                                                          bCString("false")));
        ASSERT_EQ(g_PhysicsScene().Initialize(), bEResult_Ok);
        ASSERT_NE(g_PhysicsScene().GetScene(), nullptr);
        m_pEntity = NewBodyEntity(m_pBody);
        m_pEntity->SetWorldPosition(bCVector(100, 200, 300));
        // A shapeless body needs an inertia of its own to be valid.
        m_pBody->AccessMassSpaceInertia()  = bCVector(1.0f);
        m_pBody->AccessCCDMotionTreshold() = 50.0f;
        m_pBody->AccessBodyFlag()          = BodyFlags(NX_BF_DISABLE_GRAVITY);
        m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
        m_pEntity->CreatePhysicObject();
        ASSERT_NE(m_pEntity->GetPhysicObject(), nullptr);
        ASSERT_TRUE(m_pEntity->GetPhysicObject()->IsValid());
        m_pActor = m_pEntity->GetPhysicObject()->GetActor();
        ASSERT_NE(m_pActor, nullptr);
        ASSERT_TRUE(m_pActor->isDynamic());
        // Outside the game the body starts frozen; the first processing
        // frees the axes the body does not ask to keep.
        m_pEntity->GetPhysicObject()->Process();
    }
    void TearDown() override
    {
        if (m_pEntity)
        {
            m_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
            m_pEntity->DestroyPhysicObject();
            m_pEntity->ReleaseReference();
        }
        g_PhysicsScene().Shutdown();
        eCConfigAdmin::GetInstance().DropLayers();
        RigidBodyEntityTest::TearDown();
        PhysXTest_Reset();
    }

    eCDynamicEntity * m_pEntity = nullptr;
    eCRigidBody_PS *  m_pBody   = nullptr;
    NxActor *         m_pActor  = nullptr;
};

TEST_F(RigidBodyLiveTest, TheActorIsBuiltFromThePropertiesAndAnswersTheQueries)
{
    EXPECT_EQ(m_pBody->GetActor(), m_pActor);
    EXPECT_NEAR(m_pActor->getCCDMotionThreshold(), 0.5f, 1e-6f);
    EXPECT_NEAR(m_pActor->getMass(), 10.0f, 1e-5f);
    EXPECT_NEAR(m_pActor->getLinearDamping(), 0.2f, 1e-6f);
    EXPECT_NEAR(m_pActor->getAngularDamping(), 0.1f, 1e-6f);
    // The frozen axes were lifted; the body's own flag stays.
    EXPECT_FALSE(m_pActor->readBodyFlag(NX_BF_FROZEN_POS_X));
    EXPECT_TRUE(m_pActor->readBodyFlag(NX_BF_DISABLE_GRAVITY));
    EXPECT_TRUE(m_pBody->ContainsBodyFlag(BodyFlags(NX_BF_DISABLE_GRAVITY)));
    EXPECT_FALSE(m_pBody->GetGravityEnabled());

    ExpectNearBody(m_pBody->GetPosition(), bCVector(100, 200, 300), "position", 1e-3f);
    EXPECT_NEAR(m_pBody->GetMass(), 10.0f, 1e-5f);
    // Commands reach the actor in its units, and come back in ours.
    m_pBody->SetLinearVelocity(bCVector(50, 0, 0));
    EXPECT_NEAR(m_pActor->getLinearVelocity().x, 0.5f, 1e-6f);
    ExpectNearBody(m_pBody->GetLinearVelocity(), bCVector(50, 0, 0), "velocity", 1e-3f);
    EXPECT_EQ(m_pBody->GetStartVelocity(), bCVector(0.0f));
    m_pBody->SetPosition(bCVector(0, 0, 500));
    ExpectNearBody(m_pBody->GetPosition(), bCVector(0, 0, 500), "moved", 1e-3f);
    m_pBody->SetMass(4.0f);
    EXPECT_NEAR(m_pActor->getMass(), 4.0f, 1e-6f);
    EXPECT_EQ(m_pBody->GetTotalMass(), 10.0f);
    // Without rotation the velocity is the same at every point.
    ExpectNearBody(m_pBody->GetPointVelocity(bCVector(0, 300, 500)), bCVector(50, 0, 0), "point velocity", 1e-3f);
    // Turning at 1 rad/s about z, a point 100 cm along x from the centre
    // moves at 100 cm/s along y more (the point is in centimetres).
    m_pBody->SetAngularVelocity(bCVector(0, 0, 100));
    EXPECT_NEAR(m_pActor->getAngularVelocity().z, 1.0f, 1e-6f);
    ExpectNearBody(m_pBody->GetPointVelocity(bCVector(100, 0, 500)), bCVector(50, 100, 0), "turning point", 1e-2f);
    ExpectNearBody(m_pBody->GetLocalPointVelocity(bCVector(100, 0, 0)), bCVector(50, 100, 0), "local point", 1e-2f);
    m_pBody->StopRotation();

    // A body flag set through the setter becomes the actor's flags exactly.
    m_pBody->SetBodyFlag(bTPropertyContainer<eERigidbody_Flag>(eERigidbody_Flag_Kinematic));
    EXPECT_EQ(m_pBody->GetBodyFlag(), eERigidbody_Flag_Kinematic);
    EXPECT_TRUE(m_pActor->readBodyFlag(NX_BF_KINEMATIC));
    EXPECT_FALSE(m_pActor->readBodyFlag(NX_BF_DISABLE_GRAVITY));
    EXPECT_TRUE(m_pBody->GetGravityEnabled());
}

TEST_F(RigidBodyLiveTest, AIControlChangesOnlyTheActorAndEndingItRestoresTheDesignersFlags)
{
    m_pBody->SetLinearVelocity(bCVector(50, 0, 0));
    m_pBody->EnableMovementControlByAI(true, false, false);
    EXPECT_TRUE(m_pActor->readBodyFlag(NX_BF_DISABLE_GRAVITY));
    EXPECT_TRUE(m_pActor->readBodyFlag(NX_BF_FROZEN_POS_Y));
    EXPECT_TRUE(m_pActor->readBodyFlag(NX_BF_FROZEN_ROT_Z));
    EXPECT_TRUE(m_pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_EQ(m_pActor->getLinearVelocity(), NxVec3(0, 0, 0));
    // The stored flags keep the designer's value.
    EXPECT_EQ(static_cast<TSU32>(m_pBody->GetBodyFlag().GetValue()), static_cast<TSU32>(NX_BF_DISABLE_GRAVITY));

    m_pBody->EnableMovementControlByAI(false, false, false);
    // Gravity stays off (the designer's flag), the axes are free again, the
    // response is back and the body is awake.
    EXPECT_TRUE(m_pActor->readBodyFlag(NX_BF_DISABLE_GRAVITY));
    EXPECT_FALSE(m_pActor->readBodyFlag(NX_BF_FROZEN_POS_Y));
    EXPECT_FALSE(m_pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_FALSE(m_pActor->isSleeping());
    EXPECT_FALSE(m_pBody->GetIsSleeping());
}

TEST_F(RigidBodyLiveTest, EnteringTheProcessingRangeMakesTheEntityDynamicInTheScene)
{
    eCPhysicsScene & Scene = g_PhysicsScene();
    m_pBody->OnEnterProcessingRange();
    ASSERT_EQ(Scene.GetDynamicEntityCount(), 1);
    EXPECT_EQ(Scene.GetDynamicEntityAt(0), m_pEntity);
    m_pBody->OnExitProcessingRange();
    EXPECT_EQ(Scene.GetDynamicEntityCount(), 0);
    // Releasing the physic object takes the actor from the body.
    m_pEntity->DestroyPhysicObject();
    EXPECT_EQ(m_pBody->GetActor(), nullptr);
    EXPECT_TRUE(m_pBody->GetIsSleeping());
}

// A physic object taken into the scene gets the pairs remembered for its
// entity, and the body's start velocity and force act once and are spent.
TEST_F(RigidBodyLiveTest, ANewPhysicObjectGetsTheRememberedPairsAndSpendsTheStartVelocityAndForce)
{
    eCRigidBody_PS *  pOtherBody         = nullptr;
    eCDynamicEntity * pOther             = NewBodyEntity(pOtherBody);
    pOtherBody->AccessMassSpaceInertia() = bCVector(1.0f);
    pOther->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    pOther->CreatePhysicObject();
    ASSERT_NE(pOther->GetPhysicObject(), nullptr);
    NxActor * const pOtherActor = pOther->GetPhysicObject()->GetActor();
    ASSERT_NE(pOtherActor, nullptr);
    eCPhysicsScene & Scene = g_PhysicsScene();
    Scene.SetEntitiesCanCollide(*m_pEntity, *pOther, TSFalse, TSTrue);

    // A new actor knows nothing of the pair until the scene takes it in.
    m_pEntity->DestroyPhysicObject();
    m_pBody->AccessStartVelocity() = bCVector(100, 0, 0);
    m_pBody->AccessStartForce()    = bCVector(0, 600, 0);
    m_pEntity->CreatePhysicObject();
    eCPhysicObject * const pObject = m_pEntity->GetPhysicObject();
    ASSERT_NE(pObject, nullptr);
    pObject->Process();
    NxActor * const pActor = pObject->GetActor();
    ASSERT_NE(pActor, nullptr);
    // The build already took the start velocity; the scene sets it again.
    pActor->setLinearVelocity(NxVec3(0.0f));
    EXPECT_EQ(Scene.GetScene()->getActorPairFlags(*pActor, *pOtherActor) & NX_IGNORE_PAIR, 0u);

    Scene.eCPhysicsScene::AddPhysicObject(pObject);
    EXPECT_EQ(Scene.GetScene()->getActorPairFlags(*pActor, *pOtherActor) & NX_IGNORE_PAIR, NxU32(NX_IGNORE_PAIR));
    EXPECT_EQ(m_pBody->GetStartVelocity(), bCVector(0.0f));
    EXPECT_EQ(m_pBody->GetStartForce(), bCVector(0.0f));
    NxVec3 const vecVelocity = pActor->getLinearVelocity();
    EXPECT_NEAR(vecVelocity.x, 1.0f, 1e-5f);
    EXPECT_NEAR(vecVelocity.y, 0.0f, 1e-5f);
    // One step of 1/60 s under the force (6 N on 10 kg, no gravity).
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetFixedFrameTime(0);
    Timer.SetFixedFrameTimeSingleStep(20.0f);
    Timer.Update(TSFalse);
    Scene.SimulateOnce();
    Timer.SetFixedFrameTimeSingleStep(0.0f);
    EXPECT_NEAR(pActor->getLinearVelocity().y, 6.0f / 10.0f / 60.0f, 1e-3f);

    // Spent: a second hand-over changes nothing.
    pActor->setLinearVelocity(NxVec3(0.0f));
    Scene.eCPhysicsScene::AddPhysicObject(pObject);
    EXPECT_NEAR(pActor->getLinearVelocity().x, 0.0f, 1e-6f);

    pOther->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    pOther->DestroyPhysicObject();
    pOther->ReleaseReference();
}
