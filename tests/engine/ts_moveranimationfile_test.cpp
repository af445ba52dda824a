/*
 * Checks how mover animations read from a motion file turn a track into position and rotation, and
 * how the skeletal kind plays its motion on an entity's actor. Before each test the fixture writes
 * one actor and two motions as resources and replaces the timer's sleep function. One test asks an
 * eCMoverAnimationFile directly; the other two put an eCMoverAnimationSkeletal on a mover. Time is
 * advanced by Frame(), and the mover's OnProcess() has to follow it, because that call carries the
 * new time to the motion instance.
 */
#include "engine/components/mover/ts_moveranimationfile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/mover/ts_moveranimationskeletal.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "platform/emfx/ts_emfx.h"
#include "ts_animationtesting.h"

namespace
{
    // Stands in for the timer's sleep, so a frame of fixed length costs no real waiting time.
    void MoverFileNoSleep(TSU32, void *) {}

    // "hero" (three nodes), "walk" (node b1 sliding 10 along Y in 1 s) and
    // "door": track "hinge" with rotation keys only (0 s and 2 s), track
    // "slide" with position keys only (0 s and 4 s), track "empty" without
    // keys.
    class MoverFileAnimation : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            // A fatal assertion in the base SetUp() only returns from that function, so this one
            // has to ask whether to go on.
            if (SetUpStopped())
                return;
            eCTimer::GetInstance().SetSleep(&MoverFileNoSleep, nullptr);
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            WriteActor("hero", *Chain(3, 10.0f));
            WriteMotion("walk", *Slide("b1", 1.0f));
            auto * pDoor = AnimKit::New<AnimKit::SkeletalMotion>(AnimKit::MemoryCategory_Default);
            m_arrMotions.push_back(pDoor);
            AnimKit::SkeletalSubMotion & Hinge = pDoor->AddSubMotion("hinge");
            Hinge.m_arrRotKeys.push_back(AnimKit::RotationKey{0.0f, AnimKit::Quat(0, 0, 0, 1)});
            // Half a turn about Z, with the components in x, y, z, w order. Halfway between the
            // keys, at 1 s, this gives a quarter turn, whose z is sin(45°), about 0.707.
            Hinge.m_arrRotKeys.push_back(AnimKit::RotationKey{2.0f, AnimKit::Quat(0, 0, 1, 0)});
            AnimKit::SkeletalSubMotion & Slider = pDoor->AddSubMotion("slide");
            Slider.m_arrPosKeys.push_back(AnimKit::PositionKey{0.0f, AnimKit::Vec3(0, 0, 0)});
            // 40 units in 4 s are 10 per second, so the track stands at X = 20 after 2 s.
            Slider.m_arrPosKeys.push_back(AnimKit::PositionKey{4.0f, AnimKit::Vec3(40, 0, 0)});
            pDoor->AddSubMotion("empty");
            // The motion is finalized after its last track and key were added and before it is
            // written out.
            ASSERT_TRUE(pDoor->Finalize());
            WriteMotion("door", *pDoor);
            eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString("hero"));
            ASSERT_NE(pActor, nullptr);
            // The data is loaded in direct mode because the next statement already needs the actor
            // inside the resource.
            ASSERT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
        }
        // GoogleTest calls this even after SetUp() ended in a fatal failure; the entity list is
        // then empty and the loop does nothing.
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                // An entity leaves the processing range before its reference is dropped. The flag
                // is asked first, so that only entities still in range are told to leave.
                if (pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange))
                    pEntity->ExitProcessingRange();
                pEntity->ReleaseReference();
            }
            // The timer is a singleton that outlives the fixture: a fixed frame time or a sleep
            // function left in place would carry over into later tests of the same process.
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().SetSleep(nullptr, nullptr);
            CAnimationTest::TearDown();
        }

        // Advances the engine clock by one frame of exactly the given length. The timer takes
        // milliseconds, so 0.25 s is passed as 250. Nothing is processed here; the caller does
        // that afterwards.
        static void Frame(TSF32 a_fSeconds)
        {
            eCTimer::GetInstance().SetFixedFrameTime(a_fSeconds * 1000.0f);
            eCTimer::GetInstance().Update(TSFalse);
        }

        // A mover on an entity, with an animation component for "hero" when asked.
        eCMover_PS * NewMover(TSBool a_bAnimated)
        {
            eCDynamicEntity * pEntity = nullptr;
            if (a_bAnimated)
                g_NewAnimatedEntity("hero", bCVector(0.0f, 0.0f, 0.0f), pEntity);
            else
            {
                pEntity = new eCDynamicEntity;
                pEntity->Create();
            }
            // Noted before the mover is added, so TearDown() releases the entity even when a later
            // expectation fails.
            m_arrEntities.push_back(pEntity);
            auto * pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pMover));
            // The entity keeps the property set alive from here on. The returned pointer is
            // borrowed and must not be released by the test.
            pMover->ReleaseReference();
            pEntity->EnterProcessingRange();
            return pMover;
        }

        static eCMoverAnimationSkeletal * AddSkeletal(eCMover_PS & a_Mover)
        {
            auto * pWalk = static_cast<eCMoverAnimationSkeletal *>(eCMoverAnimationSkeletal::CreateObject());
            pWalk->PostInitializeProperties();
            // The name is what the tests pass to StartAnimation(), PauseAnimation() and
            // StopAnimation(); the file name picks the motion resource. They merely happen to be
            // equal here.
            pWalk->AccessName()              = "walk";
            pWalk->AccessAnimationFileName() = "walk";
            pWalk->AccessLoopCount()         = -1;
            a_Mover.AddAnimation(pWalk);
            // Only after AddAnimation() may the creation reference go, since the mover then holds
            // the animation. The caller gets a borrowed pointer.
            pWalk->ReleaseReference();
            return pWalk;
        }

        // Holds one reference for each entity made by NewMover(), given back in TearDown().
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

TEST_F(MoverFileAnimation, ATrackWithRotationKeysOnlyTurnsAndEndsAtItsLastRotationKey)
{
    auto * pFile = static_cast<eCMoverAnimationFile *>(eCMoverAnimationFile::CreateObject());
    EXPECT_FALSE(pFile->IsAnimationValid()); // no file name: it cannot start
    EXPECT_FALSE(pFile->Start());
    pFile->SetAnimationFileName(bCString("door"));
    pFile->SetTrackName(bCString("hinge"));
    EXPECT_TRUE(pFile->IsAnimationValid());
    // The track has no position keys, so the end time must come from the last rotation key, at 2
    // s.
    EXPECT_FLOAT_EQ(pFile->GetEndTime(), 2.0f);
    EXPECT_EQ(pFile->GetTrackIndex(), 0);
    // The position starts at a value no key contains, which shows below that a track without
    // position keys leaves it untouched.
    bCVector     vecPosition(7.0f, 7.0f, 7.0f);
    bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
    // The result tells which of the two outputs were written. 1 s of 2 s is half of the half turn,
    // hence the sine of a quarter of pi below.
    EXPECT_EQ(pFile->GetMotion(1.0f, vecPosition, quatRotation), eEAnimationUpdate_Rotation);
    EXPECT_FLOAT_EQ(vecPosition.GetX(), 7.0f);
    EXPECT_NEAR(quatRotation.GetZ(), std::sin(3.1415927f / 4.0f), 1e-4f);

    // A track name that is not found stays unresolved: no motion, end time 0.
    pFile->SetTrackName(bCString("door-knob"));
    EXPECT_EQ(pFile->GetMotion(1.0f, vecPosition, quatRotation), eEAnimationUpdate_None);
    EXPECT_EQ(pFile->GetEndTime(), 0.0f);
    EXPECT_EQ(pFile->GetTrackIndex(), -1);
    // A new name resolves again: position keys only.
    pFile->SetTrackName(bCString("slide"));
    // Now the position is the output that counts: 2 s of 4 s on the way from 0 to 40 gives 20.
    EXPECT_EQ(pFile->GetMotion(2.0f, vecPosition, quatRotation), eEAnimationUpdate_Position);
    EXPECT_FLOAT_EQ(vecPosition.GetX(), 20.0f);
    EXPECT_FLOAT_EQ(pFile->GetEndTime(), 4.0f);
    // A track without keys ends at 0, so the clock stands.
    pFile->SetTrackName(bCString("empty"));
    EXPECT_EQ(pFile->GetEndTime(), 0.0f);
    EXPECT_EQ(pFile->GetMotion(1.0f, vecPosition, quatRotation), eEAnimationUpdate_None);
    // Starting works even though the track is empty. The frame then moves the engine clock by 0.5
    // s, while the animation's elapsed time is held at its end, 0.
    ASSERT_TRUE(pFile->Start());
    Frame(0.5f);
    EXPECT_TRUE(pFile->UpdateTime());
    EXPECT_EQ(pFile->GetElapsedTime(), 0.0f);
    // Prefetching asks for the motion's data (the module loads at once here).
    eCMotionResource2 * pWalk = eCResource2::GetMotion(bCString("walk"));
    ASSERT_NE(pWalk, nullptr);
    // The motion must not be loaded yet, or the state after Prefetch() would prove nothing.
    ASSERT_NE(pWalk->GetResourceState(), eEResourceState_Loaded);
    pFile->SetAnimationFileName(bCString("walk"));
    pFile->Prefetch();
    EXPECT_EQ(pWalk->GetResourceState(), eEResourceState_Loaded);
    // A missing resource: nothing, no report.
    pFile->SetAnimationFileName(bCString("nowhere"));
    EXPECT_EQ(pFile->GetEMFXMotion(), nullptr);
    // The dependency is the motion's file.
    pFile->SetAnimationFileName(bCString("door"));
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pFile->GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 1);
    EXPECT_NE(arrResources[0].Find("door"), -1);
    // This animation was never given to a mover, so the test itself drops the creation reference.
    pFile->ReleaseReference();
}

TEST_F(MoverFileAnimation, ASkeletalAnimationPlaysOnTheEntitysActorUnderTheMoversClock)
{
    eCMover_PS *               pMover = NewMover(TSTrue);
    eCMoverAnimationSkeletal * pWalk  = AddSkeletal(*pMover);
    ASSERT_NE(pWalk->GetEMFXActor(), nullptr);
    EXPECT_FLOAT_EQ(pWalk->GetEndTime(), 1.0f);
    bCMatrix const matBefore = pMover->GetGeometryEntity()->GetLocalMatrix();
    ASSERT_TRUE(pMover->StartAnimation(bCString("walk")));
    Frame(0.25f);
    pMover->OnProcess();
    AnimKit::MotionInstance * pInstance = pWalk->GetEMFXMotionInstance();
    ASSERT_NE(pInstance, nullptr);
    // With a play speed of 0 the instance does not advance by itself; its current time of 0.25 s
    // is the mover's.
    EXPECT_EQ(pInstance->GetPlaySpeed(), 0.0f);
    EXPECT_FLOAT_EQ(pInstance->GetCurrentTime(), 0.25f);
    EXPECT_FLOAT_EQ(pInstance->GetWeight(), 1.0f);
    EXPECT_EQ(pInstance->GetBlendMode(), AnimKit::BlendMode_Normal);
    EXPECT_FALSE(pInstance->IsPaused());
    // It never moves the entity.
    EXPECT_TRUE(pMover->GetGeometryEntity()->GetLocalMatrix() == matBefore);

    // The ramp follows Time; additive and pause go through.
    pWalk->AccessBlendTime()     = 1.0f;
    pWalk->AccessTargetWeight()  = 0.5f;
    pWalk->AccessBlendAdditive() = true;
    // Paused before the next frame, so the elapsed time stays at 0.25 s. The weight is then 0.5 *
    // 0.25 / 1 = 0.125; had the clock run on to 0.5 s it would be 0.25.
    pMover->PauseAnimation(bCString("walk"), TSTrue);
    Frame(0.25f);
    pMover->OnProcess();
    // The changed settings reach the instance that is already playing; it is not replaced.
    EXPECT_EQ(pWalk->GetEMFXMotionInstance(), pInstance);
    EXPECT_FLOAT_EQ(pInstance->GetWeight(), 0.5f * 0.25f);
    EXPECT_EQ(pInstance->GetBlendMode(), AnimKit::BlendMode_Additive);
    EXPECT_TRUE(pInstance->IsPaused());

    // Stopped: the instance is stopped at once, and a new one plays on the next start.
    pMover->StopAnimation(bCString("walk"));
    pMover->OnProcess();
    EXPECT_TRUE(pInstance->IsStopping());
    EXPECT_EQ(pWalk->GetEMFXMotionInstance(), nullptr);
    // The pause was set before the stop, so it is lifted before the animation starts again.
    pMover->PauseAnimation(bCString("walk"), TSFalse);
    pMover->StartAnimation(bCString("walk"));
    Frame(0.25f);
    pMover->OnProcess();
    ASSERT_NE(pWalk->GetEMFXMotionInstance(), nullptr);
    EXPECT_NE(pWalk->GetEMFXMotionInstance(), pInstance);
}

TEST_F(MoverFileAnimation, ASkeletalAnimationWithoutAnAnimationComponentCreatesNoInstance)
{
    eCMover_PS *               pMover = NewMover(TSFalse);
    eCMoverAnimationSkeletal * pWalk  = AddSkeletal(*pMover);
    EXPECT_EQ(pWalk->GetEMFXActor(), nullptr);
    // Starting succeeds without an actor, as the motion file itself is valid. The lack of an actor
    // shows only in UpdateTime(), which answers false.
    ASSERT_TRUE(pMover->StartAnimation(bCString("walk")));
    Frame(0.25f);
    pMover->OnProcess();
    EXPECT_FALSE(pWalk->UpdateTime());
    EXPECT_EQ(pWalk->GetEMFXMotionInstance(), nullptr);
    EXPECT_TRUE(pMover->GetGeometryEntity()->GetLocalMatrix().IsIdentity());
    // An empty file name: invalid, it cannot start.
    pWalk->SetAnimationFileName(bCString());
    // Everything is stopped first, so the refusal below concerns a start from rest with no file
    // name.
    pMover->StopAll();
    EXPECT_FALSE(pWalk->Start());
    EXPECT_EQ(pWalk->GetEndTime(), 0.0f);
}
