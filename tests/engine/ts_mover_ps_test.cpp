#include "engine/components/mover/ts_mover_ps.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/components/mover/ts_moveranimationkeyframed.h"
#include "engine/components/mover/ts_moveranimationrotate.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "ts_enginetesting.h"
#include "ts_geometrytesting.h"

namespace
{
    void MoverNoSleep(TSU32, void *) {}

    std::string MoverBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return std::string(reinterpret_cast<char const *>(pBytes), u32Size);
    }

    bCVector MoverV(TSF32 a_fX, TSF32 a_fY = 0.0f, TSF32 a_fZ = 0.0f)
    {
        return bCVector(a_fX, a_fY, a_fZ);
    }

    // Frames of a fixed length without sleeping.
    class Mover : public ::testing::Test
    {
    protected:
        void SetUp() override { eCTimer::GetInstance().SetSleep(&MoverNoSleep, nullptr); }
        void TearDown() override
        {
            if (m_pEntity)
                m_pEntity->ReleaseReference();
            // The frames, the fixed frame time and the sleep go with the
            // test: the next one finds the timer as the application's
            // shut-down leaves it.
            eCTimer::GetInstance().Restart();
        }

        static void Frame(TSF32 a_fSeconds)
        {
            eCTimer::GetInstance().SetFixedFrameTime(a_fSeconds * 1000.0f);
            eCTimer::GetInstance().Update(TSFalse);
        }

        // A linear animation over [0, a_fEnd] along X from 0 to a_fTo (created, the caller holds it).
        static eCMoverAnimationLinear * NewLinear(char const * a_pcName, TSF32 a_fEnd = 2.0f, TSF32 a_fTo = 100.0f)
        {
            auto * pAnimation        = static_cast<eCMoverAnimationLinear *>(eCMoverAnimationLinear::CreateObject());
            pAnimation->AccessName() = a_pcName;
            pAnimation->AccessPosition().SetKey(0.0f, MoverV(0));
            pAnimation->AccessPosition().SetKey(a_fEnd, MoverV(a_fTo));
            return pAnimation;
        }

        // An entity at the local matrix with a mover (the entity holds the mover).
        eCMover_PS * NewMover(bCMatrix const & a_matLocal = bCMatrix::GetIdentity())
        {
            m_pEntity = new eCDynamicEntity;
            m_pEntity->Create();
            m_pEntity->SetLocalMatrix(a_matLocal);
            auto * pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
            EXPECT_TRUE(m_pEntity->AddPropertySet(pMover));
            pMover->ReleaseReference();
            return pMover;
        }

        eCDynamicEntity * m_pEntity = nullptr;
    };

    // An application whose editor or game the test switches on.
    class eCMoverTestApplication : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return m_bEditor; }
        TSBool IsGameRunning() override { return m_bGame; }

        TSBool m_bEditor = TSFalse;
        TSBool m_bGame   = TSFalse;
    };

    // The clock of one animation over frames of 0.5 s; Time after each frame.
    struct SMoverClockCase
    {
        eEMoverPlayBackMode enuMode;
        TSI32               iLoops;
        TSF32               fSpeed;
        TSF32               arrTimes[7];
        bool                arrEnded[7];
    };
} // namespace

TEST_F(Mover, TheClockFollowsThePlayBackModeAndRestsWhenThePassesAreUsedUp)
{
    SMoverClockCase const arrCases[] = {
        {eEMoverPlayBackMode_Forward, 0, 1.0f, {0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f, 2.0f}, {0, 0, 0, 0, 0, 0, 0}},
        {eEMoverPlayBackMode_Backward, 0, 1.0f, {1.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0, 0, 0, 0}},
        {eEMoverPlayBackMode_PingPong, -1, 1.0f, {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f}, {0, 0, 0, 0, 0, 0, 0}},
        // An exhausted ping-pong rests at the end after one pass, at 0 after two.
        {eEMoverPlayBackMode_PingPong, 0, 1.0f, {0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f, 2.0f}, {0, 0, 0, 0, 0, 0, 0}},
        {eEMoverPlayBackMode_PingPong, 1, 2.0f, {1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 1, 1, 1, 1}},
        {eEMoverPlayBackMode_Forward, -1, 1.0f, {0.5f, 1.0f, 1.5f, 0.0f, 0.5f, 1.0f, 1.5f}, {0, 0, 0, 0, 0, 0, 0}},
        // A negative speed makes the elapsed time fall; negative remainders clamp to 0.
        {eEMoverPlayBackMode_Forward, -1, -1.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (SMoverClockCase const & Case : arrCases)
    {
        eCMoverAnimationLinear * pAnimation = NewLinear("clock");
        pAnimation->AccessPlayBackMode()    = Case.enuMode;
        pAnimation->AccessLoopCount()       = Case.iLoops;
        pAnimation->AccessSpeed()           = Case.fSpeed;
        ASSERT_TRUE(pAnimation->Start());
        for (TSI32 i = 0; i < 7; ++i)
        {
            Frame(0.5f);
            ASSERT_TRUE(pAnimation->UpdateTime());
            EXPECT_FLOAT_EQ(pAnimation->GetTime(), Case.arrTimes[i])
                << Case.enuMode << " loops " << Case.iLoops << " frame " << i;
            // Forward and Backward with LoopCount 0 end once the elapsed time reaches 2.
            if (Case.iLoops == 0)
                EXPECT_EQ(pAnimation->HasReachedEnd(), i >= 3) << Case.enuMode << " frame " << i;
            else if (Case.iLoops > 0)
                EXPECT_EQ(pAnimation->HasReachedEnd(), Case.arrEnded[i]) << Case.enuMode << " frame " << i;
            else
                EXPECT_FALSE(pAnimation->HasReachedEnd());
        }
        pAnimation->ReleaseReference();
    }
}

TEST_F(Mover, TheClockKeepsTimeInsideTheAnimationForModesAndSpeedsItCannotUse)
{
    eCMoverAnimationLinear * pAnimation = NewLinear("odd");
    ASSERT_TRUE(pAnimation->Start());
    Frame(0.5f);
    pAnimation->UpdateTime();
    ASSERT_FLOAT_EQ(pAnimation->GetTime(), 0.5f);
    // A mode outside 0 to 2 leaves Time as it is.
    pAnimation->AccessPlayBackMode() = static_cast<eEMoverPlayBackMode>(7);
    Frame(0.5f);
    EXPECT_TRUE(pAnimation->UpdateTime());
    EXPECT_FLOAT_EQ(pAnimation->GetTime(), 0.5f);
    // A NaN speed makes the elapsed time NaN: Time counts as 0, and the motion stays finite.
    pAnimation->AccessPlayBackMode() = eEMoverPlayBackMode_Forward;
    pAnimation->AccessSpeed()        = std::numeric_limits<TSF32>::quiet_NaN();
    Frame(0.5f);
    EXPECT_TRUE(pAnimation->UpdateTime());
    EXPECT_EQ(pAnimation->GetTime(), 0.0f);
    bCVector     vecPosition(0.0f, 0.0f, 0.0f);
    bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
    pAnimation->UpdateMotion(vecPosition, quatRotation);
    EXPECT_TRUE(std::isfinite(vecPosition.GetX()));
    // A huge elapsed time: the passes beyond 32 bits do not trip anything.
    pAnimation->AccessSpeed() = 1e30f;
    Frame(0.5f);
    EXPECT_TRUE(pAnimation->UpdateTime());
    EXPECT_GE(pAnimation->GetTime(), 0.0f);
    EXPECT_LE(pAnimation->GetTime(), 2.0f);
    // An invalid animation neither starts nor runs.
    eCMoverAnimationLinear * pEmpty = static_cast<eCMoverAnimationLinear *>(eCMoverAnimationLinear::CreateObject());
    EXPECT_FALSE(pEmpty->Start());
    EXPECT_FALSE(pEmpty->IsPlaying());
    EXPECT_FALSE(pEmpty->UpdateTime());
    pEmpty->ReleaseReference();
    pAnimation->ReleaseReference();
}

TEST_F(Mover, TheWeightRampsInOverTheBlendTimeAndFreezesWithAPause)
{
    eCMoverAnimationLinear * pAnimation = NewLinear("blend");
    pAnimation->AccessBlendTime()       = 0.5f;
    pAnimation->AccessTargetWeight()    = 0.8f;
    pAnimation->AccessLoopCount()       = -1;
    ASSERT_TRUE(pAnimation->Start());
    EXPECT_EQ(pAnimation->GetBlendWeight(), 0.0f);
    Frame(0.25f);
    pAnimation->UpdateTime();
    EXPECT_FLOAT_EQ(pAnimation->GetBlendWeight(), 0.4f);
    // Paused: the clock still answers true and the ramp stands.
    EXPECT_TRUE(pAnimation->Pause(TSTrue));
    Frame(0.25f);
    EXPECT_TRUE(pAnimation->UpdateTime());
    EXPECT_FLOAT_EQ(pAnimation->GetBlendWeight(), 0.4f);
    EXPECT_FLOAT_EQ(pAnimation->GetTime(), 0.25f);
    pAnimation->Pause(TSFalse);
    Frame(0.5f);
    pAnimation->UpdateTime();
    EXPECT_FLOAT_EQ(pAnimation->GetBlendWeight(), 0.8f);
    // The interpolating blend at 0.8: lerp from the accumulator to the motion.
    bCVector     vecPosition(10.0f, 0.0f, 0.0f);
    bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(pAnimation->UpdateMotion(vecPosition, quatRotation), eEAnimationUpdate_Position);
    EXPECT_FLOAT_EQ(vecPosition.GetX(), 10.0f + (37.5f - 10.0f) * 0.8f);
    pAnimation->ReleaseReference();
}

TEST_F(Mover, AnAdditiveRotationIsTheComponentWiseSumWithTheAccumulator)
{
    auto * pAnimation = static_cast<eCMoverAnimationLinear *>(eCMoverAnimationLinear::CreateObject());
    pAnimation->AccessRotation().SetKey(0.0f, bCQuaternion(0.0f, 0.0f, 0.6f, 0.8f));
    pAnimation->AccessBlendAdditive() = true;
    pAnimation->AccessTargetWeight()  = 0.5f;
    ASSERT_TRUE(pAnimation->Start());
    bCVector     vecPosition(1.0f, 2.0f, 3.0f);
    bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(pAnimation->UpdateMotion(vecPosition, quatRotation), eEAnimationUpdate_Rotation);
    EXPECT_FLOAT_EQ(quatRotation.GetZ(), 0.3f);
    EXPECT_FLOAT_EQ(quatRotation.GetW(), 1.4f); // not normalised
    EXPECT_FLOAT_EQ(vecPosition.GetX(), 1.0f);  // no position keys: untouched
    pAnimation->ReleaseReference();
}

TEST_F(Mover, TheMotionActsInTheBaseMatrixsOwnFrame)
{
    // The base turned a quarter about Z (its X axis along world +Y) and moved to (5, 0, 0).
    bCMatrix matBase;
    matBase.SetToRotationAxisZ(1.5707964f);
    matBase.ModifyTranslation(MoverV(5));
    eCMover_PS * pMover = NewMover(matBase);
    EXPECT_TRUE(pMover->GetBaseMatrix() == matBase); // taken from the entity when it was added
    auto * pAnimation        = static_cast<eCMoverAnimationLinear *>(eCMoverAnimationLinear::CreateObject());
    pAnimation->AccessName() = "slide";
    pAnimation->AccessPosition().SetKey(0.0f, MoverV(100));
    pMover->AddAnimation(pAnimation);
    pAnimation->ReleaseReference();
    ASSERT_TRUE(pMover->StartAnimation(bCString("slide")));
    EXPECT_EQ(pMover->GetPlayingCount(), 1);
    Frame(0.1f);
    pMover->OnProcess();
    bCVector const & vecAt   = m_pEntity->GetLocalMatrix().GetTranslation();
    bCVector const   vecAxis = matBase.GetXAxis();
    EXPECT_NEAR(vecAt.GetX(), 5.0f + 100.0f * vecAxis.GetX(), 1e-3f);
    EXPECT_NEAR(vecAt.GetY(), 0.0f + 100.0f * vecAxis.GetY(), 1e-3f);
    // The mover's own write of the local matrix did not move the base matrix.
    EXPECT_TRUE(pMover->GetBaseMatrix() == matBase);
    EXPECT_FALSE(pMover->IsBaseMatrixUpdateLocked());
}

TEST_F(Mover, TheFirstAnimationOfTheListHasTheFinalSayAndTheDefaultRestarts)
{
    eCMover_PS * pMover = NewMover();
    for (TSF32 fTo : {10.0f, 20.0f})
    {
        eCMoverAnimationLinear * pAnimation = NewLinear(fTo == 10.0f ? "first" : "second", 1.0f, fTo);
        pMover->AddAnimation(pAnimation);
        pAnimation->ReleaseReference();
    }
    pMover->AccessDefaultAnimation() = "second";
    Frame(0.5f);
    pMover->OnProcess();
    EXPECT_TRUE(pMover->IsAnimationPlaying(bCString("second")));
    // Started, then advanced by the frame: 0.5 s of 1 s.
    EXPECT_FLOAT_EQ(m_pEntity->GetLocalMatrix().GetTranslation().GetX(), 10.0f);
    pMover->StartAnimation(bCString("first"));
    Frame(0.5f);
    pMover->OnProcess();
    // Walked last to first: the first animation (0.5 s: 5) overrides the second (at its end: 20).
    EXPECT_FLOAT_EQ(m_pEntity->GetLocalMatrix().GetTranslation().GetX(), 5.0f);
    pMover->StopAll();
    EXPECT_EQ(pMover->GetPlayingCount(), 0);
    // Nothing plays: the default starts again, and the entity sits at the base.
    pMover->OnProcess();
    EXPECT_EQ(pMover->GetPlayingCount(), 1);
    EXPECT_TRUE(pMover->GetAnimation(bCString("second"))->IsPlaying());
    // A default that names nothing starts nothing.
    pMover->StopAll();
    pMover->AccessDefaultAnimation() = "none";
    pMover->OnProcess();
    EXPECT_EQ(pMover->GetPlayingCount(), 0);
    EXPECT_TRUE(m_pEntity->GetLocalMatrix().IsIdentity());
}

TEST_F(Mover, LookUpsFindTheFirstByNameTheLastByPointerAndNothingOutsideTheList)
{
    eCMover_PS *             pMover = NewMover();
    eCMoverAnimationLinear * pA     = NewLinear("same");
    eCMoverAnimationLinear * pB     = NewLinear("same");
    pMover->AddAnimation(pA);
    pMover->AddAnimation(pB);
    EXPECT_EQ(pMover->GetAnimation(bCString("same")), pA);
    EXPECT_EQ(pMover->GetAnimationIndex(bCString("Same")), -1); // letter case counts
    EXPECT_EQ(pMover->GetAnimationIndex(pB), 1);
    for (TSI32 iIndex : {-1, 2, 1000, std::numeric_limits<TSI32>::min()})
        EXPECT_EQ(pMover->GetAnimationAt(iIndex), nullptr) << iIndex;
    EXPECT_FALSE(pMover->StartAnimation(bCString("other")));
    EXPECT_FALSE(pMover->StopAnimation(bCString("other")));
    EXPECT_FALSE(pMover->PauseAnimation(bCString("other"), TSTrue));
    EXPECT_FALSE(pMover->IsAnimationPlaying(bCString("other")));
    pA->ReleaseReference();
    pB->ReleaseReference();
}

TEST_F(Mover, RemovingAPlayingAnimationStopsItAndAnotherMoverTakesItOver)
{
    eCMover_PS *             pMover     = NewMover();
    eCMoverAnimationLinear * pAnimation = NewLinear("moving");
    pMover->AddAnimation(pAnimation);
    ASSERT_TRUE(pAnimation->Start());
    ASSERT_EQ(pMover->GetPlayingCount(), 1);
    pMover->RemoveAnimation(pAnimation);
    EXPECT_EQ(pMover->GetAnimationCount(), 0);
    EXPECT_EQ(pMover->GetPlayingCount(), 0);
    EXPECT_FALSE(pAnimation->IsPlaying());
    EXPECT_EQ(pAnimation->GetMover(), nullptr);
    // Without an owner it starts and stops without any count to keep.
    EXPECT_TRUE(pAnimation->Start());
    EXPECT_TRUE(pAnimation->Stop());
    EXPECT_EQ(pMover->GetPlayingCount(), 0);
    // Started without an owner and then added: it counts.
    pAnimation->Start();
    pMover->AddAnimation(pAnimation);
    EXPECT_EQ(pMover->GetPlayingCount(), 1);
    // Added to a mover while another holds it: it moves, count and all.
    eCMover_PS * pOther = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
    pOther->AddAnimation(pAnimation);
    EXPECT_EQ(pMover->GetAnimationCount(), 0);
    EXPECT_EQ(pMover->GetPlayingCount(), 0);
    EXPECT_EQ(pOther->GetAnimationCount(), 1);
    EXPECT_EQ(pAnimation->GetMover(), pOther);
    pAnimation->ReleaseReference();
    pOther->ReleaseReference(); // the last reference: the animation goes with it
}

TEST_F(Mover, DraggingFollowsTheEntityOrWritesAnAutoKey)
{
    eCMover_PS *             pMover     = NewMover();
    eCMoverAnimationLinear * pAnimation = NewLinear("path");
    pMover->AddAnimation(pAnimation);
    pAnimation->ReleaseReference();
    bCMatrix matDragged;
    matDragged.SetToRotationAxisZ(0.5f);
    matDragged.ModifyTranslation(MoverV(1, 2, 3));

    // Off: the base matrix follows.
    m_pEntity->SetLocalMatrix(matDragged);
    EXPECT_TRUE(pMover->GetBaseMatrix() == matDragged);

    // On with a valid index: a key at the key time with the move relative to the base; the base stays.
    bCMatrix const matBase = pMover->GetBaseMatrix();
    pMover->SetAutoKeyFraming(eEAnimationUpdate_PositionRotation);
    pMover->SetAutoKeyFrameAnimation(0);
    pMover->SetAutoKeyFrameTime(1.0f);
    bCMatrix matFurther = matDragged;
    matFurther.ModifyTranslation(MoverV(11, 2, 3));
    m_pEntity->SetLocalMatrix(matFurther);
    EXPECT_TRUE(pMover->GetBaseMatrix() == matBase);
    ASSERT_EQ(pAnimation->GetPosition().GetKeyCount(), 3);
    // R = inverse(base) composed with the new local: the base's own frame, so (10, 0, 0) turned back.
    bCVector const vecKey = pAnimation->GetPosition().GetKeyValue(1);
    EXPECT_NEAR(vecKey.GetX(), 10.0f * std::cos(0.5f), 1e-4f);
    EXPECT_NEAR(vecKey.GetY(), -10.0f * std::sin(0.5f), 1e-4f);
    ASSERT_EQ(pAnimation->GetRotation().GetKeyCount(), 1);
    EXPECT_NEAR(pAnimation->GetRotation().GetKeyValue(0).GetW(), 1.0f, 1e-5f);

    // An index at the count or below 0 is out of range: the base follows again.
    for (TSI32 iIndex : {1, -1})
    {
        pMover->SetAutoKeyFrameAnimation(iIndex);
        matFurther.ModifyTranslation(MoverV(static_cast<TSF32>(20 + iIndex)));
        m_pEntity->SetLocalMatrix(matFurther);
        EXPECT_TRUE(pMover->GetBaseMatrix() == matFurther) << iIndex;
    }
    EXPECT_EQ(pAnimation->GetPosition().GetKeyCount(), 3);

    // While the lock is set, nothing changes.
    pMover->SetAutoKeyFraming(eEAnimationUpdate_None);
    pMover->LockBaseMatrixUpdate(TSTrue);
    m_pEntity->SetLocalMatrix(matDragged);
    EXPECT_TRUE(pMover->GetBaseMatrix() == matFurther);
    pMover->LockBaseMatrixUpdate(TSFalse);
}

TEST_F(Mover, TheStreamHoldsTheAnimationsTheBaseMatrixAndTheBaseData)
{
    eCMover_PS * pMover = NewMover();
    bCMatrix     matBase;
    matBase.SetToRotationAxisY(0.25f);
    matBase.ModifyTranslation(MoverV(1, 2, 3));
    pMover->SetBaseMatrix(matBase);
    eCMoverAnimationLinear * pAnimation = NewLinear("stored");
    pMover->AddAnimation(pAnimation);
    pAnimation->ReleaseReference();

    bCMemoryStream Written;
    pMover->OnWrite(Written);
    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU16>(2));
    Expected.Write(static_cast<TSU32>(1));
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pAnimation)).Write(Expected);
    matBase >> Expected;
    Expected.Write(static_cast<TSU16>(2)); // the base's data: version 2 and its flag
    Expected.Write(static_cast<TSU8>(pMover->IsRenderingEnabled() ? 1 : 0));
    EXPECT_EQ(MoverBytes(Written), MoverBytes(Expected));

    // Read into another mover that holds one animation already: appended.
    eCMover_PS *             pRead = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
    eCMoverAnimationRotate * pSpin = static_cast<eCMoverAnimationRotate *>(eCMoverAnimationRotate::CreateObject());
    pRead->AddAnimation(pSpin);
    pSpin->ReleaseReference();
    Written.SetPosition(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(pRead->OnRead(Written));
    EXPECT_EQ(Written.GetRemainingSize(), 0);
    ASSERT_EQ(pRead->GetAnimationCount(), 2);
    EXPECT_EQ(pRead->GetAnimationAt(1)->GetName(), bCString("stored"));
    EXPECT_EQ(pRead->GetAnimationAt(1)->GetMover(), pRead);
    EXPECT_TRUE(pRead->GetBaseMatrix() == matBase);
    EXPECT_EQ(static_cast<eCMoverAnimationLinear *>(pRead->GetAnimationAt(1))->GetPosition().GetKeyCount(), 2);

    // A version 1 stream has no base matrix, and objects that are no animations are passed over.
    bCMemoryStream Old;
    Old.Write(static_cast<TSU16>(1));
    Old.Write(static_cast<TSU32>(2));
    eCMoverAnimationRotate * pAnimationObject =
        static_cast<eCMoverAnimationRotate *>(eCMoverAnimationRotate::CreateObject());
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pAnimationObject)).Write(Old);
    eCMover_PS * pNotAnAnimation = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pNotAnAnimation)).Write(Old);
    pNotAnAnimation->ReleaseReference();
    pAnimationObject->ReleaseReference();
    Old.Write(static_cast<TSU16>(2));
    Old.Write(static_cast<TSU8>(0));
    Old.SetPosition(0, bEStreamSeekMode_Begin);
    eCMover_PS * pOld = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
    pOld->SetBaseMatrix(matBase);
    ASSERT_TRUE(pOld->OnRead(Old));
    EXPECT_EQ(pOld->GetAnimationCount(), 1);
    EXPECT_TRUE(pOld->GetBaseMatrix() == matBase);
    EXPECT_EQ(Old.GetRemainingSize(), 0);

    // Copies clone the animations.
    eCMover_PS * pCopy = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
    pCopy->CopyFrom(*pMover, TSFalse);
    ASSERT_EQ(pCopy->GetAnimationCount(), 1);
    EXPECT_NE(pCopy->GetAnimationAt(0), pMover->GetAnimationAt(0));
    EXPECT_EQ(pCopy->GetAnimationAt(0)->GetMover(), pCopy);
    EXPECT_EQ(pMover->GetAnimationAt(0)->GetMover(), pMover);
    pCopy->ReleaseReference();
    pOld->ReleaseReference();
    pRead->ReleaseReference();
}

TEST_F(Mover, AnAnimationCountBeyondTheBytesLeftFailsTheRead)
{
    for (TSU32 u32Count : {2u, 0x10000000u, 0xFFFFFFFFu})
    {
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU16>(2));
        Stream.Write(u32Count);
        Stream.Write(static_cast<TSU16>(1));
        Stream.Write(static_cast<TSU8>(0));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        eCMover_PS * pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
        FaultCapture Capture;
        EXPECT_FALSE(pMover->OnRead(Stream)) << u32Count;
        EXPECT_TRUE(Stream.IsFailed());
        EXPECT_TRUE(Capture.Reported("cannot fit")) << u32Count;
        EXPECT_EQ(pMover->GetAnimationCount(), 0);
        pMover->ReleaseReference();
    }
}

TEST_F(Mover, TheProcessorRunsOnlyInTheProcessingRangeAndTheBoundaryOnlyInTheEditor)
{
    eCMover_PS * pMover = NewMover();
    EXPECT_FALSE(pMover->GetProcessor().IsRegistered());
    pMover->EnterProcessingRange();
    EXPECT_TRUE(pMover->GetProcessor().IsRegistered());
    EXPECT_EQ(pMover->GetProcessor().GetProcessingPriority(), 67);
    EXPECT_EQ(pMover->GetProcessor().GetProcessingMask(), 16u);
    eCMoverAnimationLinear * pAnimation = NewLinear("run");
    pMover->AddAnimation(pAnimation);
    pAnimation->ReleaseReference();
    pMover->AccessDefaultAnimation() = "run";
    eCProcessor::GetInstance().Process(16);
    EXPECT_EQ(pMover->GetPlayingCount(), 1);
    // The class-wide switch stops it.
    pMover->EnableClassProcessing(TSFalse);
    pMover->StopAll();
    eCProcessor::GetInstance().Process(16);
    EXPECT_EQ(pMover->GetPlayingCount(), 0);
    pMover->EnableClassProcessing(TSTrue);
    pMover->ExitProcessingRange();
    EXPECT_FALSE(pMover->GetProcessor().IsRegistered());
    // No editor: an empty boundary, whatever the keys.
    bCBox Box;
    pMover->GetBoundary(Box, TSFalse);
    EXPECT_FALSE(Box.IsValid());
    pAnimation->GetBoundary(Box);
    EXPECT_TRUE(Box.IsValid());
    EXPECT_FLOAT_EQ(Box.GetMax().GetX(), 100.0f);
}

TEST_F(Mover, TheRotationTurnsOnceEachLengthAboutTheAxisOfYawAndPitch)
{
    auto * pSpin = static_cast<eCMoverAnimationRotate *>(eCMoverAnimationRotate::CreateObject());
    pSpin->PostInitializeProperties();
    EXPECT_EQ(pSpin->GetLength(), 1.0f);
    pSpin->AccessLength() = 2.0f;
    bCVector     vecPosition(1.0f, 1.0f, 1.0f);
    bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_EQ(pSpin->GetMotion(0.5f, vecPosition, quatRotation), eEAnimationUpdate_Rotation);
    // A quarter turn about (0, 0, 1).
    EXPECT_NEAR(quatRotation.GetZ() * quatRotation.GetZ(), 0.5f, 1e-5f);
    EXPECT_NEAR(quatRotation.GetW(), std::cos(3.1415927f / 4.0f), 1e-5f);
    EXPECT_FLOAT_EQ(vecPosition.GetX(), 1.0f);
    // Pitch 90°: about (0, -1, 0).
    pSpin->AccessAxis().SetEulerAngles(0.0f, 1.5707964f, 0.0f);
    bCVector const vecAxis = pSpin->GetAxisDirection();
    EXPECT_NEAR(vecAxis.GetX(), 0.0f, 1e-6f);
    EXPECT_NEAR(vecAxis.GetY(), -1.0f, 1e-6f);
    EXPECT_NEAR(vecAxis.GetZ(), 0.0f, 1e-6f);
    ASSERT_EQ(pSpin->GetMotion(0.5f, vecPosition, quatRotation), eEAnimationUpdate_Rotation);
    EXPECT_NEAR(std::fabs(quatRotation.GetY()), std::sin(3.1415927f / 4.0f), 1e-5f);
    // Length 0 and a NaN axis give no rotation.
    bCQuaternion const quatBefore = quatRotation;
    pSpin->AccessAxis().SetEulerAngles(0.0f, std::numeric_limits<TSF32>::quiet_NaN(), 0.0f);
    EXPECT_EQ(pSpin->GetMotion(0.5f, vecPosition, quatRotation), eEAnimationUpdate_None);
    pSpin->AccessLength() = 0.0f;
    pSpin->AccessAxis().SetEulerAngles(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pSpin->GetMotion(0.5f, vecPosition, quatRotation), eEAnimationUpdate_None);
    EXPECT_TRUE(quatRotation == quatBefore);
    pSpin->ReleaseReference();
}

TEST_F(Mover, TheEditorDrawsEachKeyPathInRedInTheBaseSpace)
{
    bCMatrix matBase;
    matBase.SetToTranslation(MoverV(0, 0, 500));
    eCMover_PS *             pMover = NewMover(matBase);
    eCMoverAnimationLinear * pPath  = NewLinear("path");
    pPath->AccessPosition().SetKey(3.0f, MoverV(100, 50));
    pMover->AddAnimation(pPath);
    pPath->ReleaseReference();
    eCMoverAnimationLinear * pSingle = NewLinear("single");
    pSingle->AccessPosition().RemoveKey(1); // one key: no path
    pMover->AddAnimation(pSingle);
    pSingle->ReleaseReference();
    eCRecordingDebugSink Sink;
    pMover->OnRenderDebug();
    ASSERT_EQ(Sink.m_arrCalls.size(), 2u);
    EXPECT_EQ(Sink.m_arrCalls[0].m_strKind, "world other"); // the base matrix
    EXPECT_EQ(Sink.m_arrCalls[1].m_strKind, "lines");
    EXPECT_EQ(Sink.m_arrCalls[1].m_u32Colour, 0xFFFF0000u);
    // Three keys, two segments: key i to key i + 1.
    std::vector<bCVector> const arrExpected = {MoverV(0), MoverV(100), MoverV(100), MoverV(100, 50)};
    ASSERT_EQ(Sink.m_arrCalls[1].m_arrPoints.size(), arrExpected.size());
    for (std::size_t i = 0; i < arrExpected.size(); ++i)
        EXPECT_TRUE(Sink.m_arrCalls[1].m_arrPoints[i] == arrExpected[i]) << i;
}

TEST_F(Mover, TheBoundaryHoldsTheKeysOnlyInTheEditorAndTheGameDrawsNoPaths)
{
    eCMoverTestApplication Application;
    eCMover_PS *           pMover = NewMover();
    for (TSF32 fTo : {100.0f, -40.0f})
    {
        eCMoverAnimationLinear * pAnimation = NewLinear("path", 2.0f, fTo);
        pMover->AddAnimation(pAnimation);
        pAnimation->ReleaseReference();
    }
    auto * pSpin = static_cast<eCMoverAnimationRotate *>(eCMoverAnimationRotate::CreateObject());
    pMover->AddAnimation(pSpin); // no keys: no box of its own
    pSpin->ReleaseReference();
    bCBox Box;
    pMover->GetBoundary(Box, TSTrue);
    EXPECT_FALSE(Box.IsValid());
    Application.m_bEditor = TSTrue;
    pMover->GetBoundary(Box, TSTrue);
    ASSERT_TRUE(Box.IsValid());
    EXPECT_FLOAT_EQ(Box.GetMin().GetX(), -40.0f);
    EXPECT_FLOAT_EQ(Box.GetMax().GetX(), 100.0f);
    Application.m_bGame = TSTrue;
    eCRecordingDebugSink Sink;
    pMover->OnRenderDebug();
    EXPECT_TRUE(Sink.m_arrCalls.empty());
}
