// Motion instances: time, loops, play-until, events, weights, stopping and
// the serials that tell a live instance from a new one at the same address.
#include "ts_emfxtesting.h"

#include <cstdlib>
#include <cstring>

using namespace emfxtest;

namespace
{
    // Each test starts with one actor instance of a two-node chain: n0 at the origin and n1 ten
    // units along X. Motions come from Slide, so the base class keeps them and deletes them after
    // the kit has shut down.
    class EmfxMotionInstance : public KitTest
    {
    protected:
        void SetUp() override
        {
            // The base must run first: it starts the kit, and Instance() needs the actor manager
            // that exists only after that start.
            KitTest::SetUp();
            m_pInstance = Instance(Chain(2));
        }
        // Fills in the loop count, blend times and play mode; the other settings keep the defaults
        // of PlayBackInfo. A loop count of -1 plays without end. With no blend-in the instance has
        // its full weight from the start, which the fade tests rely on.
        MotionInstance * Play(Motion * a_pMotion, std::int32_t a_iLoops, float a_fBlendIn = 0.0f,
                              float a_fBlendOut = 0.0f, PlayMode a_enuMode = PlayMode_Forward)
        {
            PlayBackInfo Info;
            Info.m_iNumLoops     = a_iLoops;
            Info.m_fBlendInTime  = a_fBlendIn;
            Info.m_fBlendOutTime = a_fBlendOut;
            Info.m_enuPlayMode   = a_enuMode;
            return m_pInstance->GetMotionSystem().PlayMotion(a_pMotion, &Info);
        }
        // Looks an instance up by address and serial together. The serial has to be read while the
        // instance is alive, because after a deletion the pointer may be compared but not
        // dereferenced.
        bool Listed(MotionInstance * a_pInstance, std::uint64_t a_u64Serial)
        {
            return m_pInstance->GetMotionSystem().IsListed(a_pInstance, a_u64Serial);
        }
        ActorInstance * m_pInstance = nullptr;
    };
} // namespace

TEST_F(EmfxMotionInstance, TimeAdvancesBySpeedAndLoopsAreCountedUntilTheLastEnds)
{
    MotionInstance *    pMotion   = Play(Slide("n1", 1.0f, 10.0f), 3);
    std::uint64_t const u64Serial = pMotion->GetSerial();
    pMotion->SetPlaySpeed(2.0f);
    struct Step
    {
        float time;
        int   loop;
    } const aSteps[] = {{0.8f, 0}, {0.6f, 1}, {0.4f, 2}};
    // Speed 2 turns each 0.4 update into 0.8 of motion time. The running totals 0.8, 1.6 and 2.4
    // on a motion of length 1 give the times 0.8, 0.6, 0.4 in loops 0, 1, 2.
    for (Step const & s : aSteps)
    {
        m_pInstance->UpdateTransformations(0.4f); // 0.8 of the motion each
        // An assertion that stops the test, since the next lines read through the pointer.
        ASSERT_TRUE(Listed(pMotion, u64Serial));
        EXPECT_NEAR(pMotion->GetCurrentTime(), s.time, 1e-5f);
        EXPECT_EQ(pMotion->GetCurrentLoop(), s.loop);
        // The passed time counts across the wrap: from 0.8 to 0.6 it is still 0.8 and not -0.2.
        EXPECT_NEAR(pMotion->GetPassedTime(), 0.8f, 1e-5f);
    }
    m_pInstance->UpdateTransformations(0.4f); // 3.2 > 3 loops: ends, deleted in the same update
    EXPECT_FALSE(Listed(pMotion, u64Serial));
    EXPECT_EQ(What(), (std::vector<std::string>{"start", "stop", "delete"}));
}

TEST_F(EmfxMotionInstance, EndlessLoopsNeverEndAndBackwardPlayRunsDown)
{
    MotionInstance * pEndless = Play(Slide("n1", 1.0f, 10.0f), -1);
    // 60 steps of 0.25 make 15 seconds, which is 15 full loops of a motion of length 1 and leaves
    // the time back at 0.
    for (int i = 0; i < 60; ++i)
        m_pInstance->UpdateTransformations(0.25f);
    EXPECT_TRUE(Listed(pEndless, pEndless->GetSerial()));
    EXPECT_EQ(pEndless->GetCurrentLoop(), 15);
    EXPECT_NEAR(pEndless->GetCurrentTime(), 0.0f, 1e-3f);
    MotionInstance * pBack = Play(Slide("n0", 2.0f, 10.0f, "back"), 1, 0.0f, 0.0f, PlayMode_Backward);
    // Backward play begins at the end of the motion, here at 2.0, and its passed time is negative.
    EXPECT_FLOAT_EQ(pBack->GetCurrentTime(), 2.0f);
    m_pInstance->UpdateTransformations(0.5f);
    EXPECT_NEAR(pBack->GetCurrentTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(pBack->GetPassedTime(), -0.5f, 1e-5f);
    // At time 1.5 of 2.0 the slide from 0 to 10 stands at 7.5. n0 is the root, so its world
    // translation equals the key value.
    ExpectNear(Translation(m_pInstance->GetWorldMatrices()[0]), Vec3(0, 7.5f, 0));
    // A huge step wraps by the remainder instead of looping step by step.
    m_pInstance->UpdateTransformations(1e6f + 0.25f);
    // pBack had a single loop of 2 seconds and ended in that step, so it must not be read from
    // here on.
    EXPECT_TRUE(Listed(pEndless, pEndless->GetSerial()));
    EXPECT_GE(pEndless->GetCurrentTime(), 0.0f);
    EXPECT_LT(pEndless->GetCurrentTime(), 1.0f);
}

TEST_F(EmfxMotionInstance, APlayUntilTimeEndsTheInstance)
{
    MotionInstance * pMotion = Play(Slide("n1", 4.0f, 10.0f), -1);
    // The motion is 4 seconds long and loops without end, so nothing but this limit can end it:
    // 1.0 lies below 1.5, and the second update passes it.
    pMotion->SetMaxPlayTime(1.5f);
    m_pInstance->UpdateTransformations(1.0f);
    EXPECT_TRUE(Listed(pMotion, pMotion->GetSerial()));
    m_pInstance->UpdateTransformations(1.0f);
    EXPECT_EQ(m_pInstance->GetMotionSystem().GetNumMotionInstances(), 0u);
}

TEST_F(EmfxMotionInstance, EventsBetweenThePreviousAndTheCurrentTimeFireOncePerPassWithStartAndEnd)
{
    SkeletalMotion * pSlide = Slide("n1", 1.0f, 10.0f);
    // An event whose start and end times are equal reports both its start and its end in the same
    // update.
    pSlide->AddEvent(0.0f, 0.0f, 0, "at0");
    pSlide->AddEvent(0.5f, 0.7f, 0, "mid");
    MotionInstance * pMotion = Play(pSlide, 2);
    // Drops the "start" report of Play, so that the lists below hold events alone.
    m_Log.clear();
    m_pInstance->UpdateTransformations(0.6f); // (start, 0.6]: at0 +/-, mid start
    EXPECT_EQ(What(), (std::vector<std::string>{"event:at0+", "event:at0-", "event:mid+"}));
    m_Log.clear();
    // The time runs from 0.6 to 1.2, which is 0.2 in the second pass. That crosses the end of mid
    // at 0.7 and at0 again, but not the start of mid at 0.5.
    m_pInstance->UpdateTransformations(0.6f); // (0.6, 1], then the second pass (0, 0.2]
    EXPECT_EQ(What(), (std::vector<std::string>{"event:mid-", "event:at0+", "event:at0-"})) << "the second pass";
    m_Log.clear();
    pMotion->SetCurrentTime(0.9f);
    // Setting the time moves the last time along with it, so the span searched for events is
    // empty.
    EXPECT_FLOAT_EQ(pMotion->GetLastTime(), 0.9f);
    EXPECT_FLOAT_EQ(pMotion->GetPassedTime(), 0.0f);
    m_pInstance->UpdateTransformations(0.0f);
    EXPECT_TRUE(What().empty()) << "a jump fires nothing";
    // Five seconds would finish both loops and delete the instance; while paused it stays alive
    // and can still be read.
    pMotion->SetPause(true);
    m_pInstance->UpdateTransformations(5.0f);
    EXPECT_FLOAT_EQ(pMotion->GetCurrentTime(), 0.9f) << "paused";
    EXPECT_TRUE(What().empty());
}

TEST_F(EmfxMotionInstance, TheWeightBlendsInLinearlyAndOutBeforeAFiniteEnd)
{
    MotionInstance * pMotion = Play(Slide("n1", 1.0f, 10.0f), 1, 0.4f, 0.25f);
    EXPECT_FLOAT_EQ(pMotion->GetWeight(), 0.0f);
    EXPECT_FLOAT_EQ(pMotion->GetTargetWeight(), 1.0f);
    float const aIn[] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Each step of 0.1 is a quarter of the 0.4 blend-in, so the weight climbs by 0.25.
    for (float fExpected : aIn)
    {
        m_pInstance->UpdateTransformations(0.1f);
        EXPECT_NEAR(pMotion->GetWeight(), fExpected, 1e-5f);
    }
    m_pInstance->UpdateTransformations(0.4f); // time 0.8: 0.2 left <= 0.25: blend out over the rest
    // The update that starts the fade still shows the full weight. The fade takes the 0.2 that is
    // left instead of the 0.25 asked for, so the weight reaches 0 together with the end of the
    // motion.
    EXPECT_NEAR(pMotion->GetWeight(), 1.0f, 1e-5f);
    m_pInstance->UpdateTransformations(0.1f); // time 0.9: half of the 0.2
    EXPECT_NEAR(pMotion->GetWeight(), 0.5f, 1e-5f);
    m_pInstance->UpdateTransformations(0.1f);
    EXPECT_EQ(m_pInstance->GetMotionSystem().GetNumMotionInstances(), 0u);
    // SetWeight moves toward any target over its time.
    MotionInstance * pOther = Play(Slide("n1", 1.0f, 10.0f), -1);
    // From 1.0 to 0.2 over 0.4 seconds is -0.2 for each 0.1, hence 0.8 after one update.
    pOther->SetWeight(0.2f, 0.4f);
    m_pInstance->UpdateTransformations(0.1f);
    EXPECT_NEAR(pOther->GetWeight(), 0.8f, 1e-5f);
}

TEST_F(EmfxMotionInstance, AStoppedInstanceIsDeletedOnceItsFadeHasFinished)
{
    MotionInstance * pMotion   = Play(Slide("n1", 1.0f, 10.0f), -1);
    std::uint64_t    u64Serial = pMotion->GetSerial();
    pMotion->Stop(0.2f);
    EXPECT_TRUE(pMotion->IsStopping());
    // Half of the 0.2 fade: the weight is 0.5 and the instance must still be listed.
    m_pInstance->UpdateTransformations(0.1f);
    EXPECT_TRUE(Listed(pMotion, u64Serial));
    EXPECT_NEAR(pMotion->GetWeight(), 0.5f, 1e-5f);
    m_pInstance->UpdateTransformations(0.1f);
    EXPECT_FALSE(Listed(pMotion, u64Serial));
    EXPECT_EQ(What(), (std::vector<std::string>{"start", "stop", "delete"}));
    // Stop(0): weight 0 at once, gone with the next update.
    pMotion   = Play(Slide("n1", 1.0f, 10.0f), -1);
    u64Serial = pMotion->GetSerial();
    pMotion->Stop(0.0f);
    EXPECT_FLOAT_EQ(pMotion->GetWeight(), 0.0f);
    // An update of zero length is enough to remove an instance whose weight is already 0.
    m_pInstance->UpdateTransformations(0.0f);
    EXPECT_FALSE(Listed(pMotion, u64Serial));
}

namespace
{
    // A heap that hands a freed block of the same size out again at once, as
    // a real heap may: the case a bare pointer comparison gets wrong.
    // Never destroyed: blocks freed through it after the test stay reachable until the process ends.
    std::vector<std::pair<void *, std::size_t>> & g_arrFreed = *new std::vector<std::pair<void *, std::size_t>>;
    // The free function gets a bare pointer, so the size of each block handed out is kept here for
    // the later match.
    std::vector<std::pair<void *, std::size_t>> & g_arrLive  = *new std::vector<std::pair<void *, std::size_t>>;

    // Returns the oldest freed block of exactly the requested size and turns to malloc when there
    // is none. A block of 64 bytes that was just freed is thus the answer to the next request for
    // 64, unless an older one of that size is waiting.
    void * ReuseAllocate(std::size_t a_Size)
    {
        for (std::size_t u = 0; u < g_arrFreed.size(); ++u)
            if (g_arrFreed[u].second == a_Size)
            {
                void * p = g_arrFreed[u].first;
                g_arrFreed.erase(g_arrFreed.begin() + static_cast<std::ptrdiff_t>(u));
                g_arrLive.emplace_back(p, a_Size);
                return p;
            }
        void * p = std::malloc(a_Size);
        g_arrLive.emplace_back(p, a_Size);
        return p;
    }
    // Moves the block from the live list to the freed list and gives nothing back to the C heap. A
    // pointer that is not in the live list is ignored.
    void ReuseFree(void * a_pBlock)
    {
        for (std::size_t u = 0; u < g_arrLive.size(); ++u)
            if (g_arrLive[u].first == a_pBlock)
            {
                g_arrFreed.push_back(g_arrLive[u]);
                g_arrLive.erase(g_arrLive.begin() + static_cast<std::ptrdiff_t>(u));
                return;
            }
    }
    // Takes the new block before freeing the old one, so the two never overlap and the copy reads
    // memory that is still live.
    void * ReuseReallocate(void * a_pBlock, std::size_t a_Size)
    {
        void *      p    = ReuseAllocate(a_Size);
        std::size_t uOld = 0;
        for (auto const & Live : g_arrLive)
            if (Live.first == a_pBlock)
                uOld = Live.second;
        // Copies the smaller of the two sizes: growing from 8 to 4096 bytes copies 8.
        std::memcpy(p, a_pBlock, uOld < a_Size ? uOld : a_Size);
        ReuseFree(a_pBlock);
        return p;
    }
} // namespace

TEST_F(EmfxMotionInstance, AnAddressReusedAfterDeletionIsNotTheOldInstance)
{
    // The fixture has already started the kit on the C heap. From here on, new blocks come from
    // the reusing heap, while the older ones still go back where they came from.
    ASSERT_TRUE(CoreStart(&ReuseAllocate, &ReuseReallocate, &ReuseFree));
    SkeletalMotion * pSlide = Slide("n1", 1.0f, 10.0f);
    MotionInstance * pOld   = Play(pSlide, -1);
    std::uint64_t    u64Old = pOld->GetSerial();
    pOld->Stop(0.0f);
    // Deletes pOld and so puts its block on the freed list, where the next instance of the same
    // size finds it.
    m_pInstance->UpdateTransformations(0.0f);
    MotionInstance * pNew = Play(pSlide, -1);
    // Without the same address the two checks below would prove nothing, so the test stops here if
    // it differs.
    ASSERT_EQ(pNew, pOld) << "the heap hands the address out again";
    EXPECT_TRUE(Listed(pNew, pNew->GetSerial()));
    EXPECT_FALSE(Listed(pOld, u64Old)) << "same pointer, other serial";
    CoreShutdown();
}

TEST_F(EmfxMotionInstance, PlayBackSettingsAreKeptAndTheMixFlagOnlyRecorded)
{
    PlayBackInfo Info;
    Info.m_fPlaySpeed       = 1.5f;
    Info.m_u32Priority      = 7;
    Info.m_enuBlendMode     = BlendMode_Additive;
    Info.m_bMix             = true;
    Info.m_fBlendInTime     = 0.0f;
    SkeletalMotion * pSlide = Slide("n1", 1.0f, 10.0f);
    MotionInstance * pMix   = m_pInstance->GetMotionSystem().PlayMotion(pSlide, &Info);
    EXPECT_FLOAT_EQ(pMix->GetPlaySpeed(), 1.5f);
    EXPECT_EQ(pMix->GetPriority(), 7u);
    EXPECT_EQ(pMix->GetBlendMode(), BlendMode_Additive);
    EXPECT_TRUE(pMix->GetMix());
    // The loop count was left unset, so this is the default: endless.
    EXPECT_EQ(pMix->GetNumLoops(), -1);
    m_pInstance->UpdateTransformations(0.2f);
    // A copy, because the next update writes the world matrices again.
    Mat44 const WithMix = m_pInstance->GetWorldMatrices()[1];
    pMix->Stop(0.0f);
    Info.m_bMix = false;
    // Starts at time 0 like the first instance, so both poses are sampled at 0.2 * 1.5 = 0.3 and
    // can differ only through the mix flag.
    m_pInstance->GetMotionSystem().PlayMotion(pSlide, &Info)->SetCurrentTime(0.0f);
    m_pInstance->UpdateTransformations(0.2f);
    ExpectNear(Translation(m_pInstance->GetWorldMatrices()[1]), Translation(WithMix));
    EXPECT_EQ(m_pInstance->GetMotionSystem().PlayMotion(nullptr, &Info), nullptr);
}
