// The script library's hands on bodies: the rigid body wrapper, the push
// and the freeze, on an entity whose body is in the physics scene, on one
// whose body is not (its start values), and on entities without a full
// body, which nothing changes and nothing breaks.

#include <gtest/gtest.h>

#include <limits>

#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/core/ts_timer.h"
#include "ts_scriptworld.h"

namespace
{
    class RigidBodyFacade : public CScriptWorld
    {
    protected:
        RigidBodyFacade() : CScriptWorld({}) {}

        // Every body operation of the scripts, with the values given.
        static void Drive(Entity a_Entity, bCVector const & a_vecVelocity)
        {
            PSRigidBody Body(a_Entity);
            Body.EnableControlByAI(true);
            Body.SetFlag(eERigidbody_Flag_FROZEN, false);
            Body.SetFlag(eERigidbody_Flag_Kinematic, true);
            Body.SetPhysicObjectFlag(eEPhysicObjectFlag_DisableCollision, true);
            Body.SetIsSleeping(false);
            Body.SetLinearVelocity(a_vecVelocity);
            Body.SetAngularVelocity(a_vecVelocity);
            a_Entity.SetRigidBodyControlledByAI(false);
            PSAnimation Animation(a_Entity);
            Animation.AddForceAtPos(a_vecVelocity, bCVector(0.0f, 100.0f, 0.0f));
            Animation.SaveStaticPose();
            Animation.SetActorFrozen(true);
            Animation.ClearStaticPose();
        }
    };
} // namespace

// None, an entity without a body and one with only the neutral base of the
// component: every operation is taken (under the sanitizers: without a
// fault) and moves nothing; the frozen flag needs only the entity.
TEST_F(RigidBodyFacade, EntitiesWithoutAFullBodyAreLeftAlone)
{
    Entity const Bare(Make("Bare", bCVector(0.0f, 0.0f, 50.0f)));
    Entity const Based(Make("Based", bCVector(0.0f, 0.0f, 50.0f)));
    auto *       pBase = static_cast<eCRigidBodyBase_PS *>(eCRigidBodyBase_PS::CreateObject());
    ASSERT_TRUE(Based.GetInstance()->AddPropertySet(pBase));
    pBase->ReleaseReference();
    for (Entity Target : {None, Bare, Based})
    {
        SCOPED_TRACE(ScriptLog::NameOf(Target));
        Drive(Target, bCVector(100.0f, 0.0f, 0.0f));
        Target.SetFrozen(true);
        EXPECT_EQ(Target.IsFrozen(), Target.GetInstance() != nullptr) << "the flag needs only the entity";
        if (Target.GetInstance())
        {
            EXPECT_EQ(Target.GetPosition(), bCVector(0.0f, 0.0f, 50.0f));
        }
    }
    EXPECT_FALSE(PSRigidBody(Bare).IsValid());
}

// A body outside the simulation keeps what it is given for its start: the
// linear velocity as its start velocity (never one that is no number),
// the flags in its stored flags,
// the AI's hand-over as its switch; the animation component freezes its
// actor without one loaded.
TEST_F(RigidBodyFacade, ABodyOutsideTheSimulationKeepsItsStartValues)
{
    Entity Crate(Make("Crate"));
    auto * pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
    pBody->PostInitializeProperties();
    ASSERT_TRUE(Crate.GetInstance()->AddPropertySet(pBody));
    pBody->ReleaseReference();
    auto * pAnimation = Add<eCAnimation_PS>(Crate);

    PSRigidBody Body(Crate);
    ASSERT_TRUE(Body.IsValid());
    Body.SetLinearVelocity(bCVector(0.0f, 0.0f, 300.0f));
    EXPECT_EQ(pBody->GetStartVelocity(), bCVector(0.0f, 0.0f, 300.0f));
    // A start velocity that is no number would be stored, and saved.
    Body.SetLinearVelocity(bCVector(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    Body.SetLinearVelocity(bCVector(0.0f, std::numeric_limits<float>::infinity(), 0.0f));
    EXPECT_EQ(pBody->GetStartVelocity(), bCVector(0.0f, 0.0f, 300.0f));
    Body.SetFlag(eERigidbody_Flag_Kinematic, true);
    Body.SetFlag(eERigidbody_Flag_DISABLE_GRAVITY, true);
    EXPECT_EQ(static_cast<TSI32>(pBody->GetBodyFlag().GetValue()),
              static_cast<TSI32>(eERigidbody_Flag_Kinematic | eERigidbody_Flag_DISABLE_GRAVITY));
    Body.SetFlag(eERigidbody_Flag_DISABLE_GRAVITY, false);
    EXPECT_EQ(static_cast<TSI32>(pBody->GetBodyFlag().GetValue()), static_cast<TSI32>(eERigidbody_Flag_Kinematic));
    Body.EnableControlByAI(true);
    EXPECT_TRUE(pBody->IsMovementControledByAI());
    Crate.SetRigidBodyControlledByAI(false);
    EXPECT_FALSE(pBody->IsMovementControledByAI());

    PSAnimation Animation(Crate);
    Animation.SetActorFrozen(true);
    EXPECT_TRUE(pAnimation->IsFrozen());
    Animation.SetActorFrozen(false);
    EXPECT_FALSE(pAnimation->IsFrozen());
}

// Values that are not numbers never reach the simulation: the body in the
// scene keeps its velocities and takes no push.
TEST_F(RigidBodyFacade, VelocitiesAndPushesThatAreNoNumbersAreDropped)
{
    Entity const           Ball(Make("Ball"));
    eCRigidBody_PS * const pBody = LiveBody(Ball);
    ASSERT_NE(pBody, nullptr);
    PSRigidBody Body(Ball);
    Body.SetLinearVelocity(bCVector(0.0f, 0.0f, 200.0f));
    Body.SetAngularVelocity(bCVector(0.0f, 100.0f, 0.0f));
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    for (bCVector const & vecBad :
         {bCVector(fNaN, 0.0f, 0.0f), bCVector(0.0f, fInf, 0.0f), bCVector(0.0f, 0.0f, -fInf)})
    {
        Body.SetLinearVelocity(vecBad);
        Body.SetAngularVelocity(vecBad);
        PSAnimation(Ball).AddForceAtPos(vecBad, bCVector(0.0f));
        PSAnimation(Ball).AddForceAtPos(bCVector(0.0f, 1000.0f, 0.0f), vecBad);
    }
    bCVector const vecLinear  = pBody->GetLinearVelocity();
    bCVector const vecAngular = pBody->GetAngularVelocity();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(vecLinear[i], i == 2 ? 200.0f : 0.0f, 1e-3f) << i;
        EXPECT_NEAR(vecAngular[i], i == 1 ? 100.0f : 0.0f, 1e-3f) << i;
    }
    // A push that is a number reaches the body at once as a pending force:
    // the next step moves it.
    PSAnimation(Ball).AddForceAtPos(bCVector(0.0f, 1000.0f, 0.0f), bCVector(0.0f));
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetFixedFrameTime(50.0f);
    Timer.Update(TSFalse);
    eCPhysicsScene::GetInstance()->SimulateOnce();
    EXPECT_GT(pBody->GetLinearVelocity().GetY(), 0.0f);
}

// A body the scripts send hovering (the telekinesis spell's pull) is
// carried there by its mover frame by frame, and reaches the goal; one
// without a full body has nothing to carry it and counts as there once
// it stands within reach.
TEST_F(RigidBodyFacade, AHoveringBodyIsCarriedToItsGoal)
{
    Entity const           Stone(Make("Stone"));
    eCRigidBody_PS * const pBody = LiveBody(Stone);
    ASSERT_NE(pBody, nullptr);
    bCVector const vecGoal(0.0f, 150.0f, 100.0f);
    PSRigidBody    Body(Stone);
    // The pull takes its collision off first.
    Entity(Stone).EnableCollision(false);
    Body.HoverTo(vecGoal, 220.0f);
    EXPECT_FALSE(Body.HasHoverGoalReached());
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetFixedFrameTime(16.0f);
    int iFrames = 0;
    for (; iFrames < 300 && !Body.HasHoverGoalReached(); ++iFrames)
    {
        Timer.Update(TSFalse);
        eCPhysicsScene::GetInstance()->SimulateOnce();
    }
    EXPECT_TRUE(Body.HasHoverGoalReached()) << "after " << iFrames << " frames";
    EXPECT_LT((Stone.GetPosition() - vecGoal).GetMagnitude(), 30.0f) << "it flew there, not stuck on the way";
    EXPECT_GT(iFrames, 10) << "180 cm at 220 cm a second or less";

    Entity const Bare(Make("Bare"));
    PSRigidBody  Loose(Bare);
    Loose.HoverTo(vecGoal, 220.0f);
    EXPECT_FALSE(Loose.HasHoverGoalReached());
    PSRigidBody::ForgetHovers();
    EXPECT_TRUE(Loose.HasHoverGoalReached()) << "no goal left";
}
