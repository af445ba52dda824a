// The engine's motion-event handler keeps the motion resource of every
// running kit motion instance locked, keyed by (instance, serial); the
// actor update callback skips instances without an owning component.
#include "engine/components/animation2/ts_motioneventhandler.h"

#include <gtest/gtest.h>

#include "engine/components/animation2/ts_actorupdatecallback.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "ts_animationtesting.h"

namespace
{
    // Exercises the link between running motion instances and the lock count of their motion
    // resource, and the actor update callback that the admin's Process drives. The fixture
    // initializes the admin, loads one motion and creates one actor instance from a registered
    // master actor. The first test plays that motion and follows reference count and lock count
    // side by side; the second changes the instance's custom data between two passes and reads the
    // callback's counters.
    class MotionEventHandler : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            // A stop inside the base set-up leaves just that function, so this one has to ask and
            // return by itself.
            if (SetUpStopped())
                return;
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            WriteMotion("walk", *Slide("b0", 1.0f));
            m_pWalk = LoadedMotion("walk");
            ASSERT_NE(m_pWalk->GetEMFX3Motion(), nullptr);
            AnimKit::Actor * pActor = Chain(1);
            eCAnimationActorFactory::RegisterMasterActor(pActor);
            m_pInstance = m_Admin.GetActorFactory()->CreateActorInstance(pActor, 1);
            ASSERT_NE(m_pInstance, nullptr);
        }
        void TearDown() override
        {
            // GoogleTest runs TearDown even after a failed SetUp, so the pointer may still be null
            // here. The instance goes back to the factory before the base tears down.
            if (m_pInstance)
                m_Admin.GetActorFactory()->ReleaseActorInstance(m_pInstance);
            CAnimationTest::TearDown();
        }
        eCMotionResource2 *      m_pWalk     = nullptr;
        AnimKit::ActorInstance * m_pInstance = nullptr;
    };
} // namespace

TEST_F(MotionEventHandler, APlayingInstanceLocksItsMotionOnceUntilTheMatchingReleases)
{
    AnimKit::MotionInstance * pPlaying = m_pInstance->GetMotionSystem().PlayMotion(m_pWalk->GetEMFX3Motion());
    EXPECT_EQ(m_pWalk->GetLockCount(), 1u) << "the kit reported the new instance";
    EXPECT_EQ(TSMotionEventHandler::GetReferenceCount(pPlaying), 1);
    TSMotionEventHandler::AddReference(pPlaying);
    EXPECT_EQ(m_pWalk->GetLockCount(), 1u) << "a second report locks nothing more";
    EXPECT_EQ(TSMotionEventHandler::GetReferenceCount(pPlaying), 2);
    TSMotionEventHandler::ReleaseReference(pPlaying);
    EXPECT_EQ(m_pWalk->GetLockCount(), 1u);
    // The stop report releases the last reference; the delete report then finds nothing.
    pPlaying->Stop(0.0f);
    EXPECT_EQ(m_pWalk->GetLockCount(), 0u);
    // A zero-length update is enough for the kit to drop the stopped instance, so pPlaying is not
    // used after this.
    m_pInstance->UpdateTransformations(0.0f, true);
    EXPECT_EQ(m_pInstance->GetMotionSystem().GetNumMotionInstances(), 0u);
    EXPECT_EQ(m_pWalk->GetLockCount(), 0u) << "never below zero";
    // Null is accepted; the check is that the call returns.
    TSMotionEventHandler::ReleaseReference(nullptr);
}

TEST_F(MotionEventHandler, AnInstanceWithoutAWrapperOrOwnerIsSkippedWithoutCounting)
{
    TSActorUpdateCallBack & CallBack = *m_Admin.GetActorUpdateCallBack();
    CallBack.ResetStatistics();
    m_Admin.Process();
    eCWrapper_emfx3ActorInstance Wrapper;
    m_pInstance->SetCustomData(&Wrapper);
    m_Admin.Process();
    EXPECT_EQ(CallBack.GetProcessedRootActors(), 0u);
    EXPECT_EQ(CallBack.GetProcessedAttachments(), 0u);
    EXPECT_EQ(CallBack.GetVisibleRootActors(), 0u);
    // Wrapper is a local, while the instance lives until TearDown, so the pointer must be cleared
    // before the body ends.
    m_pInstance->SetCustomData(nullptr);
}
