// The actor-instance wrapper: its kit instance from the motion-actor
// resource, the eight channels with their priorities, holds and fades, the
// matrices and the bounds.
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/core/ts_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "engine/components/animation2/ts_animationcollisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "platform/heap/ts_heap.h"

#include "ts_animationtesting.h"

using namespace eAnimShared;

namespace
{
    // Shared fixture: a two-node actor "hero" with b1 ten units along X, two loaded motions of one
    // second each, and a wrapper that already holds a kit instance when the test body starts.
    // Tests that need other data write their own files on top of it.
    class WrapperTest : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            // A fatal assertion in the base SetUp returns from that function alone, so the stop
            // has to be asked for here before anything is built on a half-made environment.
            CAnimationTest::SetUp();
            if (SetUpStopped())
                return;
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            AnimKit::Actor * pActor = Chain(2, 10.0f);
            // Set before WriteActor so that the written actor carries the repositioning node; the
            // wrapper works from the loaded copy and not from pActor.
            pActor->SetRepositioningNode(1);
            WriteActor("hero", *pActor);
            // Both motions last one second. The tests count on it: ten frames of 0.1 reach the
            // end, and 1.5 seconds is halfway through the second loop.
            WriteMotion("walk", *Slide("b1", 1.0f));
            WriteMotion("wave", *Slide("b1", 1.0f, 4.0f));
            m_pWalk = LoadedMotion("walk");
            m_pWave = LoadedMotion("wave");
            ASSERT_NE(m_pWalk->GetEMFX3Motion(), nullptr);
            m_Wrapper.SetActorName(bCString("hero"));
            eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString("hero"));
            ASSERT_NE(pResource, nullptr);
            // Direct mode has the data in place when the call returns, so the actor can be
            // registered and instanced on the next lines without waiting.
            ASSERT_EQ(pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(pResource->GetActor());
            ASSERT_TRUE(m_Wrapper.RequestResources());
        }
        void TearDown() override
        {
            // The wrapper is a member, so its destructor runs only after TearDown is done. The
            // explicit Destroy lets its instance go before the base class takes down what it was
            // made from.
            m_Wrapper.Destroy();
            CAnimationTest::TearDown();
        }
        // One frame as the component runs it: hold the last frames, then let the kit move.
        void Frame(TSF32 a_fDelta)
        {
            // Both calls get the same delta and the order matters: stop prevention has to see how
            // much time is left before the update uses it up. Swapped, a motion could end in the
            // update before it was held.
            m_Wrapper.RunStopPrevention(a_fDelta);
            m_Wrapper.UpdateTransformations(a_fDelta, TSTrue);
        }
        // The tests pass -1 loops for a motion that keeps repeating and 1 for one that plays
        // through once. The blend-in defaults to zero, so full weight needs no frames to build up.
        static eSMotionPlayBackDesc Desc(TSI32 a_iLoops, TSF32 a_fBlendIn = 0.0f)
        {
            eSMotionPlayBackDesc Desc;
            Desc.m_iLoopCount   = a_iLoops;
            Desc.m_fBlendInTime = a_fBlendIn;
            return Desc;
        }

        eCWrapper_emfx3ActorInstance m_Wrapper;
        eCMotionResource2 *          m_pWalk = nullptr;
        eCMotionResource2 *          m_pWave = nullptr;
    };
} // namespace

TEST_F(WrapperTest, TheClassOperatorNewMakesAWrapperThatCopiesAsANewOne)
{
    // The class's own operator new takes a type name, a label and the source position in front of
    // the type. TheAllocationWithInformationMakesAWrapper uses the same form without any fixture.
    auto * pWrapper = new ("eCWrapper_emfx3ActorInstance", "Wrapper", __FILE__, __LINE__) eCWrapper_emfx3ActorInstance;
    ASSERT_NE(pWrapper, nullptr);
    pWrapper->SetActorName(bCString("hero"));
    ASSERT_TRUE(pWrapper->RequestResources());
    EXPECT_EQ(pWrapper->GetVersion(), 1);
    // A copy is a new wrapper with the properties: no instance of its own until it asks.
    eCWrapper_emfx3ActorInstance Copy(*pWrapper);
    EXPECT_EQ(Copy.GetInstance(), nullptr);
    delete pWrapper;
    // Copy is still alive here, so a count of one shows two things: the delete removed the
    // instance of pWrapper, and the copy made none.
    EXPECT_EQ(AnimKit::GetActorManager()->GetNumActorInstances(), 1u) << "only the fixture's instance is left";
}

TEST_F(WrapperTest, RequestResourcesMakesTheInstanceFromTheLoadedResource)
{
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    ASSERT_NE(pInstance, nullptr);
    // The custom data leads from the kit instance back to its wrapper, so it has to be the address
    // of this very object.
    EXPECT_EQ(pInstance->GetCustomData(), &m_Wrapper);
    EXPECT_EQ(pInstance->GetCreateFlag(), 1);
    EXPECT_EQ(pInstance->GetFlags() & 0x05, 0) << "bits 0x01 and 0x04 cleared";
    eCMotionActorResource2 * pResource = m_Wrapper.GetResourceActor();
    EXPECT_EQ(pResource->GetLockCount(), 1u);
    // A repeated request succeeds without making anything new. The lock count shows it further
    // down: two requests, one release, and the count is back at 0.
    EXPECT_TRUE(m_Wrapper.RequestResources()) << "an instance exists";
    // The loaded actor leaves its root out of the bounds: the one child is a point, no box.
    bCBox Box;
    m_Wrapper.UpdateBoundary(0, eEBoundsType_Nodes);
    EXPECT_FALSE(m_Wrapper.GetBoundary(Box));
    EXPECT_TRUE(m_Wrapper.ReleaseResources());
    EXPECT_EQ(m_Wrapper.GetInstance(), nullptr);
    EXPECT_EQ(pResource->GetLockCount(), 0u);
    EXPECT_EQ(m_Wrapper.GetResourceActor(), pResource) << "the resolved resource stays";
    // A new name counts only once the resource is forgotten.
    m_Wrapper.SetActorName(bCString("nobody"));
    EXPECT_TRUE(m_Wrapper.RequestResources());
    m_Wrapper.Destroy();
    m_Wrapper.SetActorName(bCString("nobody"));
    EXPECT_FALSE(m_Wrapper.RequestResources());
    m_Wrapper.SetActorName(bCString());
    EXPECT_FALSE(m_Wrapper.RequestResources());
}

// Replacing a motion on an occupied channel: the channel shows the new instance at once, while the
// kit still lists the old one until its next update.
TEST_F(WrapperTest, PlayingOnALiveChannelStopsTheOldMotionAtOnce)
{
    eSMotionPlayBackDesc Walk = Desc(-1);
    m_Wrapper.PlayMotion(eEMotionType_Primary2, m_pWalk, &Walk, TSFalse);
    AnimKit::MotionInstance * pOld = m_Wrapper.GetMotionInstance(eEMotionType_Primary2);
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(pOld->GetPriority(), 2u);
    EXPECT_TRUE(pOld->GetMix());
    Frame(0.1f);
    m_Wrapper.PlayMotion(eEMotionType_Primary2, m_pWave, &Walk, TSFalse);
    // pOld may still be read here because no update has run since the second PlayMotion. After the
    // next Frame the pointer must not be used.
    EXPECT_TRUE(pOld->IsStopping());
    EXPECT_FLOAT_EQ(pOld->GetWeight(), 0.0f) << "no fade";
    EXPECT_NE(m_Wrapper.GetMotionInstance(eEMotionType_Primary2), pOld);
    // A frame of zero length is enough to drop the old instance, since its weight is already 0 and
    // no fade has to run down.
    Frame(0.0f);
    EXPECT_EQ(m_Wrapper.GetInstance()->GetMotionSystem().GetNumMotionInstances(), 1u);
}

TEST_F(WrapperTest, ChannelsGiveTheirPrioritiesAndIgnoreNumbersOutsideTheTable)
{
    // Indexed by channel number. The priority is not simply the number plus one: channel 4 has 7,
    // channel 5 has 6 and channel 6 has 5, so a change to the channel order has to be matched
    // here.
    TSU32 const aPriorities[] = {1, 2, 3, 4, 7, 6, 5, 8};
    for (TSI32 i = 0; i < 8; ++i)
    {
        eSMotionPlayBackDesc Walk = Desc(-1);
        m_Wrapper.PlayMotion(static_cast<eEMotionType>(i), m_pWalk, &Walk, TSFalse);
        ASSERT_NE(m_Wrapper.GetMotionInstance(static_cast<eEMotionType>(i)), nullptr) << i;
        EXPECT_EQ(m_Wrapper.GetMotionInstance(static_cast<eEMotionType>(i))->GetPriority(), aPriorities[i]) << i;
    }
    eSMotionPlayBackDesc Walk = Desc(-1);
    // The values are one below the first channel, the first one past the last, and one far
    // outside. Each must be refused on playing and read as empty afterwards.
    for (TSI32 i : {-1, 8, 100})
    {
        m_Wrapper.PlayMotion(static_cast<eEMotionType>(i), m_pWalk, &Walk, TSFalse);
        EXPECT_FALSE(m_Wrapper.HasMotionInstance(static_cast<eEMotionType>(i)));
        EXPECT_EQ(m_Wrapper.GetPlaySpeed(static_cast<eEMotionType>(i)), 0.0f);
    }
    // Counted in the kit and not through the wrapper: the three refused calls must not have left
    // an instance that no channel refers to.
    EXPECT_EQ(m_Wrapper.GetInstance()->GetMotionSystem().GetNumMotionInstances(), 8u);
    // Blend mode 2 is the kit's additive mode, backward play mode plays backward.
    Walk.m_iBlendMode  = 2;
    Walk.m_enuPlayMode = eEMotionPlayMode_Backward;
    m_Wrapper.PlayMotion(eEMotionType_Primary1, m_pWalk, &Walk, TSFalse);
    EXPECT_EQ(m_Wrapper.GetMotionInstance(eEMotionType_Primary1)->GetBlendMode(), AnimKit::BlendMode_Additive);
    EXPECT_EQ(m_Wrapper.GetMotionInstance(eEMotionType_Primary1)->GetPlayMode(), AnimKit::PlayMode_Backward);
    // The play mode is also read back through the wrapper, which has to turn the kit's value into
    // the engine's own enumeration again.
    EXPECT_EQ(m_Wrapper.GetPrimary1PlayMode(), eEMotionPlayMode_Backward);
}

TEST_F(WrapperTest, AHeldMotionEndsOnItsLastFrameAndStaysThere)
{
    eSMotionPlayBackDesc Walk = Desc(1);
    // The last argument is the hold flag. With it a motion of one loop stays on its channel after
    // its time is up.
    m_Wrapper.PlayMotion(eEMotionType_Primary2, m_pWalk, &Walk, TSTrue);
    // Thirty frames of 0.1 make 3 seconds for a motion of 1 second, so the hold has to last for
    // many frames and not just for the one in which the end is reached.
    for (int i = 0; i < 30; ++i)
        Frame(0.1f);
    ASSERT_TRUE(m_Wrapper.HasMotionInstance(eEMotionType_Primary2));
    EXPECT_FLOAT_EQ(m_Wrapper.GetPlaySpeed(eEMotionType_Primary2), 0.0f);
    // The hold parks the motion 0.00001 seconds before its end with a play speed of 0, so later
    // updates cannot carry it over the end.
    EXPECT_NEAR(m_Wrapper.GetPlayTime(eEMotionType_Primary2), 1.0 - 0.00001, 1e-6);
    EXPECT_NEAR(m_Wrapper.GetWorldMatrices()[1].GetTranslation().GetY(), 10.0f, 1e-3f) << "the last frame's pose";
    // Without the hold flag the motion ends and the channel reads as empty.
    m_Wrapper.PlayMotion(eEMotionType_Primary3, m_pWave, &Walk, TSFalse);
    // 1.2 seconds pass for a motion of 1 second. The held motion on Primary2 stays in place
    // meanwhile, so the hold belongs to the channel it was asked for.
    for (int i = 0; i < 12; ++i)
        Frame(0.1f);
    EXPECT_FALSE(m_Wrapper.HasMotionInstance(eEMotionType_Primary3));
    // Getters on an empty channel give neutral values, 0 and an empty text, so callers may ask
    // without checking for an instance first.
    EXPECT_EQ(m_Wrapper.GetMaxTime(eEMotionType_Primary3), 0.0);
    EXPECT_STREQ(m_Wrapper.GetMotionName(eEMotionType_Primary3).GetText(), "");
}

TEST_F(WrapperTest, AnEndingOverlayHoldsOneMoreFrameThenFadesOverTwoTenths)
{
    // Stop prevention runs while a primary motion plays.
    eSMotionPlayBackDesc Walk = Desc(-1);
    // This endless primary must be playing before the overlay ends; without it the overlay would
    // get neither the hold nor the fade that the test counts.
    m_Wrapper.PlayMotion(eEMotionType_Primary1, m_pWalk, &Walk, TSFalse);
    eSMotionPlayBackDesc Wave = Desc(1);
    m_Wrapper.PlayMotion(eEMotionType_Overlay1, m_pWave, &Wave, TSFalse);
    AnimKit::MotionInstance * pOverlay = m_Wrapper.GetMotionInstance(eEMotionType_Overlay1);
    ASSERT_NE(pOverlay, nullptr);
    // Taken while the instance is known to exist. The address alone could later belong to another
    // instance, so IsListed is asked with pointer and serial together.
    std::uint64_t const u64Serial = pOverlay->GetSerial();
    EXPECT_FLOAT_EQ(pOverlay->GetBlendOutTime(), 0.0f) << "no blend-out on the overlay";
    int iFrames = 0;
    // The loop ends when the channel lets go of the overlay, not when the kit does. The limit of
    // 30 turns a hold that never ends into a failed count instead of a hang.
    while (m_Wrapper.HasMotionInstance(eEMotionType_Overlay1) && iFrames < 30)
    {
        Frame(0.1f);
        ++iFrames;
    }
    // Frame 10 sees 0.1 left and holds the end; frame 11 holds once more and starts the 0.2 s fade.
    EXPECT_EQ(iFrames, 11);
    ASSERT_TRUE(m_Wrapper.GetInstance()->GetMotionSystem().IsListed(pOverlay, u64Serial));
    EXPECT_TRUE(pOverlay->IsStopping());
    EXPECT_NEAR(pOverlay->GetCurrentTime(), 1.0f - 0.00001f, 1e-6f);
    // The fade of 0.2 seconds begins in frame 11 and that frame's update already uses 0.1 of it,
    // which leaves half the weight. One more frame of 0.1 uses up the rest and the kit drops the
    // instance.
    EXPECT_NEAR(pOverlay->GetWeight(), 0.5f, 1e-4f);
    Frame(0.1f);
    EXPECT_FALSE(m_Wrapper.GetInstance()->GetMotionSystem().IsListed(pOverlay, u64Serial));
    EXPECT_EQ(m_Wrapper.GetInstance()->GetMotionSystem().GetNumMotionInstances(), 1u) << "the primary plays on";
}

// A standing blend positioned by a fraction of its length and weighted in
// one call: the same time and weight as SetPlayTime(GetMaxTime() x the
// fraction) and SetTargetWeight, on that channel alone; an empty channel
// takes nothing.
TEST_F(WrapperTest, APlayFractionAndWeightSetTheChannelsTimeAndWeightAlone)
{
    // A length of 2.5 seconds keeps fraction and time apart: 0.7 has to become 1.75 seconds. With
    // a one-second motion, a fraction written straight into the time would go unnoticed.
    WriteMotion("draw", *Slide("b1", 2.5f));
    eCMotionResource2 * pDraw = LoadedMotion("draw");
    ASSERT_NE(pDraw, nullptr);
    eSMotionPlayBackDesc Hold = Desc(-1);
    m_Wrapper.PlayMotion(eEMotionType_Overlay1, pDraw, &Hold, TSFalse);
    m_Wrapper.PlayMotion(eEMotionType_Overlay2, m_pWalk, &Hold, TSFalse);
    AnimKit::MotionInstance * pHeld  = m_Wrapper.GetMotionInstance(eEMotionType_Overlay1);
    AnimKit::MotionInstance * pOther = m_Wrapper.GetMotionInstance(eEMotionType_Overlay2);
    ASSERT_NE(pHeld, nullptr);
    ASSERT_NE(pOther, nullptr);
    // Time and weight that no case below uses, so a call that reaches the wrong channel shows up.
    m_Wrapper.SetPlayTime(eEMotionType_Overlay2, 0.125f);
    m_Wrapper.SetTargetWeight(eEMotionType_Overlay2, 0.75f, 0.0f);
    struct SCase
    {
        TSF64 fFraction;
        TSF32 fWeight;
    };
    for (SCase const & Case : {SCase{0.0, 1e-5f}, SCase{1.0 / 3.0, 0.3f}, SCase{0.7, 0.9f}, SCase{1.0, 1.0f}})
    {
        // Multiplied in TSF64 and narrowed once at the end. The comparison below is exact, so a
        // product formed in TSF32 could differ in the last bit and fail.
        TSF32 const fTime = static_cast<TSF32>(m_Wrapper.GetMaxTime(eEMotionType_Overlay1) * Case.fFraction);
        m_Wrapper.SetPlayFractionAndTargetWeight(eEMotionType_Overlay1, Case.fFraction, Case.fWeight, 0.0f);
        EXPECT_EQ(pHeld->GetCurrentTime(), fTime) << Case.fFraction;
        EXPECT_EQ(pHeld->GetTargetWeight(), Case.fWeight) << Case.fFraction;
        EXPECT_EQ(pHeld->GetWeight(), Case.fWeight) << "no blend time: at once";
        EXPECT_EQ(pOther->GetCurrentTime(), 0.125f) << "the other channel as it was";
        EXPECT_EQ(pOther->GetTargetWeight(), 0.75f);
    }
    EXPECT_NEAR(pHeld->GetCurrentTime(), 2.5f, 1e-4f) << "the fraction is of the channel's own length";
    // With a blend time the weight moves there over it.
    m_Wrapper.SetPlayFractionAndTargetWeight(eEMotionType_Overlay1, 0.5, 0.0f, 0.5f);
    EXPECT_EQ(pHeld->GetTargetWeight(), 0.0f);
    EXPECT_EQ(pHeld->GetWeight(), 1.0f) << "not yet moved";
    // An empty channel takes nothing and stays empty.
    m_Wrapper.SetPlayFractionAndTargetWeight(eEMotionType_Primary3, 0.5, 0.5f, 0.0f);
    EXPECT_FALSE(m_Wrapper.HasMotionInstance(eEMotionType_Primary3));
    EXPECT_EQ(m_Wrapper.GetTargetWeight(eEMotionType_Primary3), 0.0f);
}

TEST_F(WrapperTest, SwitchFadeOutSlowsAMotionThatWouldEndBeforeItsFade)
{
    struct Case
    {
        // The speed is the time left divided by the fade time, at most 1. With 0.2 left and a fade
        // of 0.5 it is 0.4, so the motion lasts as long as its fade; 0.8 / 0.5 would be 1.6 and
        // stays at 1.
        TSF32 left, fade, speed;
    } const aCases[] = {{0.2f, 0.5f, 0.4f}, {0.5f, 0.5f, 1.0f}, {0.8f, 0.5f, 1.0f}};
    for (Case const & c : aCases)
    {
        eSMotionPlayBackDesc Walk = Desc(1);
        m_Wrapper.PlayMotion(eEMotionType_Primary1, m_pWalk, &Walk, TSFalse);
        // The motion is one second long, so starting at 1 - left leaves exactly that much to play.
        m_Wrapper.SetPlayTime(eEMotionType_Primary1, 1.0f - c.left);
        AnimKit::MotionInstance * pMoved = m_Wrapper.GetMotionInstance(eEMotionType_Primary1);
        m_Wrapper.SwitchFadeOut(eEMotionType_Primary1, TSFalse, c.fade);
        EXPECT_FALSE(m_Wrapper.HasMotionInstance(eEMotionType_Primary1));
        // The same instance moves to the fade-out channel, it is not started anew. It takes that
        // channel's priority 5 in place of the 1 it had on Primary1.
        ASSERT_EQ(m_Wrapper.GetMotionInstance(eEMotionType_FadeOut), pMoved);
        EXPECT_NEAR(pMoved->GetPlaySpeed(), c.speed, 1e-5f) << c.left;
        EXPECT_EQ(pMoved->GetPriority(), 5u);
        EXPECT_FLOAT_EQ(pMoved->GetTargetWeight(), 0.0f);
    }
}

TEST_F(WrapperTest, StopAtLoopEndAndStopMotionEndTheChannel)
{
    eSMotionPlayBackDesc Walk = Desc(-1);
    m_Wrapper.PlayMotion(eEMotionType_Primary2, m_pWalk, &Walk, TSTrue);
    Frame(1.5f);
    m_Wrapper.StopAtLoopEnd(eEMotionType_Primary2);
    // After 1.5 seconds one loop is complete and the second is running, so ending at the loop's
    // end means a total of 2 loops in place of the endless -1.
    EXPECT_EQ(m_Wrapper.GetMotionInstance(eEMotionType_Primary2)->GetNumLoops(), 2);
    m_Wrapper.StopMotion(eEMotionType_Primary2, 0.3f, TSTrue);
    EXPECT_FALSE(m_Wrapper.HasMotionInstance(eEMotionType_Primary2));
    // The channel is empty at once, but the kit keeps the instance for the 0.3 second fade. It is
    // therefore read from the motion system by index, with a target weight of 0.
    EXPECT_EQ(m_Wrapper.GetInstance()->GetMotionSystem().GetMotionInstance(0)->GetTargetWeight(), 0.0f);
}

TEST_F(WrapperTest, RenderMatricesAreInverseBindTimesWorldOncePerStamp)
{
    // Bend b1 a quarter about Z at its joint (10, 0, 0): a point of the
    // bind pose at (20, 0, 0) on b1 goes to (10, 10, 0).
    AnimKit::SkeletalMotion * pBend = AnimKit::New<AnimKit::SkeletalMotion>(0);
    // Put into the fixture's own list of motions, since it is made here by hand and not by a
    // helper such as Slide.
    m_arrMotions.push_back(pBend);
    pBend->AddSubMotion("b1").m_arrRotKeys = {{0.0f, AnimKit::FromAxisAngle(AnimKit::Vec3(0, 0, 1), 1.5707964f)}};
    ASSERT_TRUE(pBend->Finalize());
    WriteMotion("bend", *pBend);
    eSMotionPlayBackDesc Bend = Desc(-1);
    m_Wrapper.PlayMotion(eEMotionType_Primary1, LoadedMotion("bend"), &Bend, TSFalse);
    Frame(0.1f);
    ASSERT_TRUE(m_Wrapper.UpdateRenderMatrices(7));
    bTValArray<bCMatrix> const & arrSkin = m_Wrapper.GetRenderMatrices();
    ASSERT_EQ(arrSkin.GetCount(), 2);
    // Vectors stand on the left, so inverse bind comes first: (20, 0, 0) becomes (10, 0, 0)
    // relative to the joint, the quarter turn makes it (0, 10, 0), and the joint's place adds 10
    // on X, giving (10, 10, 0).
    bCVector const vecPoint = bCVector(20.0f, 0.0f, 0.0f) * arrSkin[1];
    EXPECT_NEAR(vecPoint.GetX(), 10.0f, 1e-4f);
    EXPECT_NEAR(vecPoint.GetY(), 10.0f, 1e-4f);
    // The root has not moved, so its inverse bind and world matrices cancel out and any point must
    // come back unchanged.
    bCVector const vecRoot = bCVector(3.0f, 4.0f, 0.0f) * arrSkin[0];
    EXPECT_NEAR(vecRoot.GetX(), 3.0f, 1e-4f);
    // The same stamp keeps the matrices; a new one rebuilds them.
    m_Wrapper.StopMotion(eEMotionType_Primary1, 0.0f, TSFalse);
    Frame(0.1f);
    // The pose has changed by now, yet stamp 7 was already used, so the call reports success and
    // leaves the bent matrices. Callers that want the current pose have to pass a different stamp,
    // as the next call does with 8.
    ASSERT_TRUE(m_Wrapper.UpdateRenderMatrices(7));
    EXPECT_NEAR((bCVector(20.0f, 0.0f, 0.0f) * m_Wrapper.GetRenderMatrices()[1]).GetY(), 10.0f, 1e-4f);
    ASSERT_TRUE(m_Wrapper.UpdateRenderMatrices(8));
    EXPECT_NEAR((bCVector(20.0f, 0.0f, 0.0f) * m_Wrapper.GetRenderMatrices()[1]).GetY(), 0.0f, 1e-4f);
}

TEST_F(WrapperTest, WorldMatricesAreReadAndWrittenOnlyWhole)
{
    bTValArray<bCMatrix> arrWorld;
    ASSERT_TRUE(m_Wrapper.GetWorldMatrices(arrWorld));
    ASSERT_EQ(arrWorld.GetCount(), 2);
    EXPECT_EQ(arrWorld[1].GetTranslation(), bCVector(10.0f, 0.0f, 0.0f));
    bTValArray<bCMatrix> arrShort;
    arrShort.SetCount(1);
    arrShort[0].SetIdentity();
    // The translation sits in row 3, so element (3, 0) is its X part.
    arrShort[0].AccessElement(3, 0) = 55.0f;
    EXPECT_FALSE(m_Wrapper.SetWorldMatrices(arrShort)) << "fewer matrices than nodes";
    EXPECT_EQ(m_Wrapper.GetWorldMatrices()[0].GetTranslation(), bCVector(0.0f, 0.0f, 0.0f)) << "nothing written";
    // The rejected matrix goes into a full set of two this time. The same data is accepted, which
    // shows that the count was the reason for the refusal.
    arrWorld[0] = arrShort[0];
    EXPECT_TRUE(m_Wrapper.SetWorldMatrices(arrWorld));
    EXPECT_EQ(m_Wrapper.GetWorldMatrices()[0].GetTranslation(), bCVector(55.0f, 0.0f, 0.0f));
    EXPECT_STREQ(m_Wrapper.GetBoneName(1).GetText(), "b1");
    // Index 2 is the first one past the two nodes; the name comes back empty.
    EXPECT_STREQ(m_Wrapper.GetBoneName(2).GetText(), "");
    // Without a mesh node the mesh matrix is all zeros, which moves every point to the origin: no transform to use.
    bCMatrix const matMesh = m_Wrapper.GetMeshNodeMatrix();
    for (TSI32 i = 0; i < 16; ++i)
        EXPECT_EQ(matMesh.GetElement(i), 0.0f) << i;
}

TEST_F(WrapperTest, RepositioningWithoutAFrameTimeIsZeroAndDegenerateBoundsAreAZeroBox)
{
    // A precondition on state shared by the whole process: the repositioning vector is a division
    // by the last frame time, and this case needs that time to be 0. A test that runs the timer
    // earlier in the same process would break it.
    ASSERT_EQ(eCTimer::GetInstance().GetLastFrameTimeInSeconds(), 0.0f) << "the process's timer has run no frame";
    m_Wrapper.UpdateRepositioning(TSTrue);
    EXPECT_EQ(m_Wrapper.GetRepositioningVector(), bCVector(0.0f, 0.0f, 0.0f)) << "no frame time yet: no division";
    // A one-node actor's bounds are a single point.
    WriteActor("dot", *Chain(1));
    // Dot and Line are locals, so they are destroyed at the end of the test body, before the
    // fixture's TearDown.
    eCWrapper_emfx3ActorInstance Dot;
    Dot.SetActorName(bCString("dot"));
    eCMotionActorResource2 * pDot = eCResource2::GetMotionActor(bCString("dot"));
    ASSERT_EQ(pDot->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
    eCAnimationActorFactory::RegisterMasterActor(pDot->GetActor());
    ASSERT_TRUE(Dot.RequestResources());
    Dot.UpdateBoundary(-1, eEBoundsType_Nodes);
    bCBox Box;
    EXPECT_FALSE(Dot.GetBoundary(Box));
    // Bounds come back in the instance's own space, whatever its placement
    // (the root of the three-node line is left out: b1 and b2).
    WriteActor("line", *Chain(3));
    eCWrapper_emfx3ActorInstance Line;
    Line.SetActorName(bCString("line"));
    ASSERT_EQ(eCResource2::GetMotionActor(bCString("line"))->RequestData(eEResourceLoadMode_Direct),
              eEResourceState_Loaded);
    ASSERT_TRUE(Line.RequestResources());
    Line.GetInstance()->SetPosition(AnimKit::Vec3(100.0f, 0.0f, 0.0f));
    // The new position reaches the node matrices only through an update; the zero delta moves no
    // motion. In world space the nodes b1 and b2 are then at X 110 and 120, but the box has to
    // read 10 to 20.
    Line.UpdateTransformations(0.0f, TSTrue);
    Line.UpdateBoundary(-1, eEBoundsType_Nodes);
    ASSERT_TRUE(Line.GetBoundary(Box));
    EXPECT_NEAR(Box.GetMin().GetX(), 10.0f, 1e-4f);
    EXPECT_NEAR(Box.GetMax().GetX(), 20.0f, 1e-4f);
}

namespace
{
    // A 20 x 10 quad in the XY plane (z 0) on two bones, its vertices at x 20
    // weighted 0.25/0.75 toward b1, and a collision triangle at z 5 on b0.
    class WrapperMeshTest : public WrapperTest
    {
    protected:
        void SetUp() override
        {
            WrapperTest::SetUp();
            // An ASSERT that fails in the parent's SetUp does not stop this one, so both ways of
            // failing are checked before the mesh is built.
            if (SetUpStopped() || HasFatalFailure())
                return;
            AnimKit::Actor * pActor    = Chain(2, 10.0f);
            auto *           pMesh     = AnimKit::New<AnimKit::Mesh>(0);
            pMesh->m_arrPositions      = {AnimKit::Vec3(0, -5, 0), AnimKit::Vec3(0, 5, 0), AnimKit::Vec3(20, -5, 0),
                                          AnimKit::Vec3(20, 5, 0)};
            pMesh->m_arrOrgVertices    = {0, 1, 2, 3};
            pMesh->m_u32NumOrgVertices = 4;
            // Both triangles are wound so that their normals point to +Z: for (2, 1, 0) the edges
            // (-20, 10) and (-20, 0) give a positive cross product of 200. The random-point test
            // depends on this facing.
            pMesh->m_arrIndices        = {2, 1, 0, 1, 2, 3};
            AnimKit::SubMesh Sub;
            Sub.m_u32NumVertices = 4;
            Sub.m_u32NumIndices  = 6;
            pMesh->m_arrSubMeshes.push_back(Sub);
            // Influences are added vertex by vertex in the order of the positions: two vertices
            // fully on node 0, then two shared between the nodes. The weights of each vertex add
            // up to 1.
            AnimKit::SkinInfluence const aRoot[] = {{1.0f, 0}};
            AnimKit::SkinInfluence const aTip[]  = {{0.25f, 0}, {0.75f, 1}};
            pMesh->AddInfluences(aRoot, 1);
            pMesh->AddInfluences(aRoot, 1);
            pMesh->AddInfluences(aTip, 2);
            pMesh->AddInfluences(aTip, 2);
            ASSERT_TRUE(pActor->SetMesh(0, 0, pMesh));
            AnimKit::CollisionMesh & Collision = pActor->AccessCollisionMesh(0);
            Collision.m_iNode                  = 0;
            // Lies five units above the render mesh, so the distance of a hit tells which of the
            // two meshes was tested.
            Collision.m_arrPositions = {AnimKit::Vec3(0, -5, 5), AnimKit::Vec3(0, 5, 5), AnimKit::Vec3(20, 0, 5)};
            Collision.m_arrIndices   = {0, 2, 1};
            ASSERT_TRUE(pActor->Finalize());
            WriteActor("quad", *pActor);
            m_Quad.SetActorName(bCString("quad"));
            eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString("quad"));
            ASSERT_EQ(pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(pResource->GetActor());
            ASSERT_TRUE(m_Quad.RequestResources());
            // No mesh test runs a frame on m_Quad, so this one update gives the pose that all of
            // them work with.
            m_Quad.UpdateTransformations(0.0f, TSTrue);
        }
        void TearDown() override
        {
            m_Quad.Destroy();
            WrapperTest::TearDown();
        }
        // Builds the query in world space. The extension decides whether the direction is a
        // segment with an end or a ray without one, and with it the unit of the distances that
        // come back.
        static eSRayIntersectionDesc Ray(bCVector const & a_vecOrigin, bCVector const & a_vecDirection,
                                         bCUnitedRay::bERayExtension a_enuExtension, TSU32 a_u32Mode)
        {
            eSRayIntersectionDesc Desc;
            Desc.m_WorldRay = bCUnitedRay(a_vecOrigin, a_vecDirection, a_enuExtension);
            Desc.m_HitMode  = a_u32Mode;
            return Desc;
        }

        eCWrapper_emfx3ActorInstance m_Quad;
    };
} // namespace

TEST_F(WrapperMeshTest, RayDistancesAreFractionsOfASegmentAndUnitsAlongARay)
{
    m_pApplication->m_bEditor = TSTrue; // the render mesh
    struct Case
    {
        bCUnitedRay::bERayExtension extension;
        // The start is at z 10 and the mesh at z 0. A segment of length 40 is hit after 10 / 40 =
        // 0.25 of it, whereas the ray gives 10 units, not the 5 direction lengths of 2, so its
        // direction is normalised.
        bCVector                    direction;
        TSF32                       distance;
    } const aCases[] = {{bCUnitedRay::bERayExtension_None, bCVector(0, 0, -40), 0.25f},
                        {bCUnitedRay::bERayExtension_Positive, bCVector(0, 0, -2), 10.0f}};
    for (Case const & c : aCases)
    {
        eSRayIntersectionDesc Desc = Ray(bCVector(5, -2, 10), c.direction, c.extension, 0);
        // Starts as null in each pass, so the call has to supply the record. The reference that
        // comes with it is released at the end of the pass.
        eCCollisionDesc *     pHit = nullptr;
        ASSERT_TRUE(m_Quad.IntersectsRay(Desc, &pHit));
        ASSERT_NE(pHit, nullptr);
        auto & Record = static_cast<eCAnimationCollisionDesc &>(*pHit);
        EXPECT_EQ(Record.GetCollisionDescType(), eCCollisionDesc::eECollisionDescType_Animation);
        ASSERT_EQ(Record.GetIntersectionCount(), 1u);
        EXPECT_NEAR(Record.GetIntersectionDistance(0), c.distance, 1e-4f);
        EXPECT_NEAR(Record.GetWorldIntersectionPoint(Desc.m_WorldRay, 0).GetZ(), 0.0f, 1e-3f);
        // Corners in the order first, third, second index of the hit triangle (2, 1, 0).
        EXPECT_EQ(Record.AccessTriangles()[0].m_Triangle.GetVector(0), bCVector(20, -5, 0));
        EXPECT_EQ(Record.AccessTriangles()[0].m_Triangle.GetVector(1), bCVector(0, -5, 0));
        EXPECT_EQ(Record.AccessTriangles()[0].m_Triangle.GetVector(2), bCVector(0, 5, 0));
        EXPECT_EQ(Record.AccessTriangles()[0].m_iMaterial, -1) << "no material yet";
        // The first corner is vertex 2, whose influences are 0.25 on node 0 and 0.75 on node 1.
        // One node is reported per hit, even where a triangle is shared.
        EXPECT_EQ(Record.GetNodeIndex(), 1u) << "the first corner's largest influence (0.75 on b1)";
        pHit->ReleaseReference();
    }
}

TEST_F(WrapperMeshTest, NearestModeKeepsTheNearestHitAndOutsideTheEditorTheCollisionMeshCounts)
{
    // Mode 2 is the nearest mode. From z 10 over a length of 20 the collision triangle at z 5 is
    // at 5 / 20 = 0.25 and the render mesh at z 0 is at 10 / 20 = 0.5.
    eSRayIntersectionDesc Desc = Ray(bCVector(5, 0, 10), bCVector(0, 0, -20), bCUnitedRay::bERayExtension_None, 2);
    eCCollisionDesc *     pHit = nullptr;
    ASSERT_TRUE(m_Quad.IntersectsRay(Desc, &pHit)) << "the collision triangle at z 5";
    auto & Record = static_cast<eCAnimationCollisionDesc &>(*pHit);
    EXPECT_NEAR(Record.GetIntersectionDistance(0), 0.25f, 1e-4f);
    // The hit distance is written back into the query and becomes the limit for the next call with
    // it. This lets one query run over several objects and keep the nearest hit.
    EXPECT_NEAR(Desc.m_fMaxDistance, 0.25f, 1e-4f);
    m_pApplication->m_bEditor = TSTrue;
    EXPECT_FALSE(m_Quad.IntersectsRay(Desc, &pHit)) << "the render mesh at z 0 lies farther";
    // The limit has to be lifted by hand before the query is used afresh; otherwise the render
    // mesh at 0.5 stays behind the 0.25 kept from the first hit.
    Desc.m_fMaxDistance = g_fPosInfinity;
    ASSERT_TRUE(m_Quad.IntersectsRay(Desc, &pHit));
    // pHit was passed in already set, so the existing record is used again. That is why Record,
    // bound before these calls, still refers to the current result.
    EXPECT_EQ(Record.GetIntersectionCount(), 1u) << "record 0 overwritten";
    EXPECT_NEAR(Record.GetIntersectionDistance(0), 0.5f, 1e-4f);
    eSRayIntersectionDesc None = Ray(bCVector(5, 0, 10), bCVector(0, 0, 0), bCUnitedRay::bERayExtension_Positive, 0);
    EXPECT_FALSE(m_Quad.IntersectsRay(None, &pHit)) << "no direction, no hit";
    pHit->ReleaseReference();
}

TEST_F(WrapperMeshTest, RandomPointsLieOnTheMeshAndFacingTrianglesAreDrawnOnce)
{
    bCVector aPoints[50];
    // Without a direction the full number asked for is delivered, 50 points from just two
    // triangles, so triangles may be drawn repeatedly.
    EXPECT_EQ(m_Quad.GetRandomPointsOnMesh(aPoints, 50, nullptr, 0.0f), 50);
    for (bCVector const & vecPoint : aPoints)
    {
        EXPECT_NEAR(vecPoint.GetZ(), 0.0f, 1e-4f);
        EXPECT_GE(vecPoint.GetX(), -1e-4f);
        EXPECT_LE(vecPoint.GetX(), 20.0001f);
        EXPECT_LE(std::fabs(vecPoint.GetY()), 5.0001f);
    }
    EXPECT_EQ(m_Quad.GetRandomPointsOnMesh(aPoints, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(m_Quad.GetRandomPointsOnMesh(aPoints, -3, nullptr, 0.0f), 0);
    // Both triangles face +Z: with a direction each gives one point at most.
    bCVector vecDown(0, 0, -1);
    bCVector vecUp(0, 0, 1);
    // Five points are asked for but only two triangles face the direction, so the return value is
    // 2. Callers have to go by that value and not by the count they passed.
    EXPECT_EQ(m_Quad.GetRandomPointsOnMesh(aPoints, 5, &vecUp, 0.1f), 2);
    EXPECT_EQ(m_Quad.GetRandomPointsOnMesh(aPoints, 5, &vecDown, 0.1f), 0);
    EXPECT_EQ(m_Quad.GetRandomPointsOnMesh(aPoints, 5, &vecUp, 1.0f), 0) << "a tolerance of 1 leaves no threshold";
    // The two-bone actor of the fixture has no mesh.
    EXPECT_EQ(m_Wrapper.GetRandomPointsOnMesh(aPoints, 5, nullptr, 0.0f), 0);
}

TEST(ActorInstanceWrapperDeathTest, FailedNewIsAFatalErrorUnderTheWrappersModulePath)
{
    bCMemoryAdmin::GetInstance();
    // The statement runs in a child process, so the failure hook set there does not reach other
    // tests. Code 100 is the fatal error's exit; 3 would mean that execution went on with a null
    // pointer, and 0 that the allocation succeeded. The expected text also pins the reported
    // module path and Line:#60, so it has to follow if that line number moves.
    EXPECT_EXIT(
        {
            bCErrorAdmin::GetInstance();
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            auto * pWrapper = new ("eCWrapper_emfx3ActorInstance", "Actor", "anim.cpp", 9) eCWrapper_emfx3ActorInstance;
            // Never reached: no constructor runs on a null block.
            std::exit(pWrapper ? 0 : 3);
        },
        testing::ExitedWithCode(100),
        "Module: Constructor: Actor \\(eCWrapper_emfx3ActorInstance\\) -> couldn.t allocate the specified object "
        "using new operator\\. File: anim\\.cpp - #Line: 9 --> \\(Critical memory error\\)\n.*"
        "Filename:<engine.components.animation2.wrapper.ts_wrapper_emfx3ActorInstance>, Line:#60");
}

// Runs without the fixture: making and deleting a wrapper needs neither a loaded actor nor an
// initialised admin, as long as no resources are requested.
TEST(ActorInstanceWrapper, TheAllocationWithInformationMakesAWrapper)
{
    auto * pWrapper = new ("eCWrapper_emfx3ActorInstance", "Actor", __FILE__, __LINE__) eCWrapper_emfx3ActorInstance;
    ASSERT_NE(pWrapper, nullptr);
    EXPECT_EQ(pWrapper->GetVersion(), 1);
    delete pWrapper;
}
