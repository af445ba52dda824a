// The step on the scene's worker: writability, the non-blocking fetch, the
// held step, reports delivered on the fetching thread, and release while a
// step runs. These run under ThreadSanitizer too.

#include <chrono>
#include <thread>

#include "ts_physxtesthelp.h"

using namespace physxtest;

namespace
{
    class PhysXSceneThread : public CSceneTest
    {
    protected:
        void SetUp() override
        {
            CSceneTest::SetUp();
            // Must follow the base SetUp, which turns synchronous steps on.
            PhysXTest_RunSynchronously(false);
        }
        // Polls the non-blocking fetch as the engine does; false after 10 s.
        bool PollFetch()
        {
            for (int i = 0; i < 10000; ++i)
            {
                if (m_pScene->fetchResults(NX_RIGID_BODY_FINISHED, false))
                    return true;
                // Leaves the worker time to run. Sleeps may last longer than asked, so ten
                // thousand rounds take at least ten seconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return false;
        }
    };

    // The scene and calling thread must be filled in before the first step, since each report uses
    // both.
    class CRecorder : public NxUserContactReport
    {
    public:
        void onContactNotify(NxContactPair &, NxU32) override
        {
            ++m_iCalls;
            // Stays false after a single report on another thread, so one check at the end covers
            // all calls.
            m_bOnCaller = m_bOnCaller && std::this_thread::get_id() == m_Caller;
            // The reverse: a single report that finds the scene writable sets it for good.
            m_bWritable = m_bWritable || m_pScene->isWritable();
        }
        NxScene *       m_pScene = nullptr;
        std::thread::id m_Caller;
        int             m_iCalls    = 0;
        bool            m_bOnCaller = true;
        bool            m_bWritable = false;
    };
} // namespace

TEST_F(PhysXSceneThread, TheSceneIsNotWritableFromSimulateUntilTheFetch)
{
    NxActor * p = DynamicBox(NxVec3(0, 10, 0), NxVec3(0.5f));
    EXPECT_TRUE(m_pScene->isWritable());
    EXPECT_FALSE(m_pScene->fetchResults(NX_RIGID_BODY_FINISHED, false)); // nothing simulated
    m_pScene->simulate(1.0f / 60.0f);
    EXPECT_FALSE(m_pScene->isWritable());
    // Changes while it runs are refused with an error.
    size_t const n = m_Output.m_arrCodes.size();
    // Both this error and the x of 0 after the fetch matter: the move must be refused, not kept
    // and applied later.
    p->setGlobalPosition(NxVec3(5, 5, 5));
    EXPECT_GT(m_Output.m_arrCodes.size(), n);
    EXPECT_EQ(m_Output.m_arrCodes.back(), NXE_INVALID_OPERATION);
    ASSERT_TRUE(PollFetch());
    EXPECT_TRUE(m_pScene->isWritable());
    // Gravity has pulled the box below its starting height, so the fetched step really ran.
    EXPECT_LT(p->getGlobalPosition().y, 10.0f);
    EXPECT_EQ(p->getGlobalPosition().x, 0.0f);
    // Fetched once; a second fetch finds nothing.
    EXPECT_FALSE(m_pScene->fetchResults(NX_RIGID_BODY_FINISHED, false));
}

TEST_F(PhysXSceneThread, AHeldStepIsNotFetchedUntilReleased)
{
    DynamicBox(NxVec3(0, 10, 0), NxVec3(0.5f));
    // Set before simulate; otherwise the worker could finish the step before the hold took effect.
    PhysXTest_HoldStep(true);
    m_pScene->simulate(1.0f / 60.0f);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_FALSE(m_pScene->fetchResults(NX_RIGID_BODY_FINISHED, false));
        EXPECT_FALSE(m_pScene->checkResults(NX_RIGID_BODY_FINISHED, false));
        // Spreads the checks over about 20 ms, time in which a step that was not held could
        // finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(m_pScene->isWritable());
    // Without letting go, the poll below could only run into its time limit.
    PhysXTest_HoldStep(false);
    ASSERT_TRUE(PollFetch());
    EXPECT_TRUE(m_pScene->isWritable());
}

TEST_F(PhysXSceneThread, ReportsArriveOnTheFetchingThreadWhileTheSceneIsStillNotWritable)
{
    CRecorder Recorder;
    Recorder.m_pScene = m_pScene;
    Recorder.m_Caller = std::this_thread::get_id();
    m_pScene->setUserContactReport(&Recorder);
    // Both actors are in group 0, the helpers' default, so this one pair of groups covers their
    // contact.
    m_pScene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ALL);
    StaticMesh(MakePlane(*m_pSDK, 10));
    // Centre at 0.5 and half size 0.5 put the bottom face at y = 0, on the plane, so there is
    // contact from the first step.
    DynamicBox(NxVec3(0, 0.5f, 0), NxVec3(0.5f));
    for (int i = 0; i < 10; ++i)
    {
        m_pScene->simulate(1.0f / 60.0f);
        ASSERT_TRUE(PollFetch());
    }
    // One touching pair reported once a step, over ten steps.
    EXPECT_EQ(Recorder.m_iCalls, 10);
    EXPECT_TRUE(Recorder.m_bOnCaller);
    EXPECT_FALSE(Recorder.m_bWritable);
}

TEST_F(PhysXSceneThread, ReleasingTheSceneOrTheSDKWhileAStepRunsJoinsTheWorker)
{
    for (int i = 0; i < 20; ++i)
        DynamicBox(NxVec3(0, NxReal(i), 0), NxVec3(0.4f));
    m_pScene->simulate(1.0f / 60.0f);
    // Released with the step neither fetched nor waited for, so the release itself has to deal
    // with the worker.
    m_pSDK->releaseScene(*m_pScene);
    // Replaces the pointer to the released scene and sets up the second half, where the SDK is
    // released during a step.
    m_pScene = m_pSDK->createScene(NxSceneDesc());
    ASSERT_NE(m_pScene, nullptr);
    DynamicBox(NxVec3(), NxVec3(0.4f));
    m_pScene->simulate(1.0f / 60.0f);
    m_pSDK->release();
    // Keeps TearDown from releasing it again.
    m_pSDK = nullptr;
    PhysXTestCounters c;
    PhysXTest_GetCounters(&c);
    EXPECT_EQ(c.scenes, 0u);
    // Covers the twenty boxes of the first scene as well as the one in the second.
    EXPECT_EQ(c.actors, 0u);
}
