/*
 * Drives the profiler with a counter moved by hand, so that times can be checked exactly.
 * StartProfile and StopProfile move a current node through a tree of sections and add calls and
 * time to it. NextFrame turns these sums into one record per node once profiling runs, and
 * PrepareStats derives averages, shares and peaks from the records. EnableProfiling is a request
 * that NextFrame carries out. All of this state is static, which is why the fixture calls Shutdown
 * around each test.
 */
#include "bedrock/kernel/ts_profiler.h"

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_timer.h"

// The profiler's state is static: each test starts from the state at the
// library's load and leaves it so (bCProfileManager::Shutdown).

namespace
{
    // A counter the test moves by hand, in ticks of 1 ns.
    struct FakeCounter
    {
        // Installed as the timer's source for its own lifetime. The destructor has to put the old
        // source back, since the timer holds a pointer to this object. As a local variable it is
        // gone before TearDown runs, so Shutdown already sees the old source.
        TSU64        m_u64Now = 0;
        bSTimeSource m_Old;
        FakeCounter() { m_Old = bCTimer::SetTimeSource({&Read, this}); }
        ~FakeCounter() { bCTimer::SetTimeSource(m_Old); }
        void         Advance(TSU64 a_u64Ticks) { m_u64Now += a_u64Ticks; }
        static TSU64 Read(void * a_pContext) { return static_cast<FakeCounter *>(a_pContext)->m_u64Now; }
    };

    // Sections are told apart by the address of their name, not by its text. Named arrays give
    // each name one fixed address, which repeated literals would not guarantee.
    char const c_pcA[] = "A";
    char const c_pcB[] = "B";

    // Looks through the direct children, not deeper levels, and compares addresses as the profiler
    // does. Returns null if there is no such section.
    bCProfileNode * Child(bCProfileNode * a_pParent, char const * a_pcName)
    {
        for (bCProfileNode * p = a_pParent->GetChild(); p; p = p->GetSibling())
            if (p->GetName() == a_pcName)
                return p;
        return nullptr;
    }

    // Enables profiling and runs the start frame, which records nothing.
    void StartProfiling()
    {
        // The order matters: the request alone starts nothing, and the NextFrame after it is the
        // one that switches profiling on.
        bCProfileManager::EnableProfiling(TSTrue);
        bCProfileManager::NextFrame();
    }

    // Shutdown runs on both sides, so a test neither inherits nodes, records or the queue length
    // nor leaves any behind.
    class Profiler : public ::testing::Test
    {
    protected:
        void SetUp() override { bCProfileManager::Shutdown(); }
        void TearDown() override { bCProfileManager::Shutdown(); }
    };
} // namespace

TEST_F(Profiler, NothingIsRecordedBeforeProfilingStarts)
{
    FakeCounter Counter;
    EXPECT_STREQ("Root", bCProfileManager::GetRootNode()->GetName());
    EXPECT_EQ(64, bCProfileManager::GetQueueLength());
    // Without a request, frames pass uncounted and the root gets no records.
    bCProfileManager::NextFrame();
    bCProfileManager::NextFrame();
    EXPECT_FALSE(bCProfileManager::IsProfilingEnabled());
    EXPECT_EQ(0, bCProfileManager::GetFrameCount());
    EXPECT_EQ(0, bCProfileManager::GetRootNode()->GetFrameCount());

    // A start that is withdrawn before the next frame does not happen.
    bCProfileManager::EnableProfiling(TSTrue);
    bCProfileManager::EnableProfiling(TSFalse);
    bCProfileManager::NextFrame();
    EXPECT_FALSE(bCProfileManager::IsProfilingEnabled());

    // The frame in which profiling starts records nothing; each later frame
    // adds one record to every node.
    StartProfiling();
    EXPECT_TRUE(bCProfileManager::IsProfilingEnabled());
    EXPECT_EQ(0, bCProfileManager::GetFrameCount());
    EXPECT_EQ(0, bCProfileManager::GetRootNode()->GetFrameCount());
    // The root spans the whole frame, so its record shows all 1000 ticks and one call although no
    // section was started.
    Counter.Advance(1000);
    bCProfileManager::NextFrame();
    EXPECT_EQ(1, bCProfileManager::GetFrameCount());
    ASSERT_EQ(1, bCProfileManager::GetRootNode()->GetFrameCount());
    EXPECT_EQ(1000, bCProfileManager::GetRootNode()->GetFrame(0)->m_i64Time);
    EXPECT_EQ(1, bCProfileManager::GetRootNode()->GetFrame(0)->m_iCalls);
    // Withdrawing a start after profiling began changes nothing.
    bCProfileManager::EnableProfiling(TSFalse);
    // The frame is still counted: once profiling runs, EnableProfiling(TSFalse) does not stop it.
    bCProfileManager::NextFrame();
    EXPECT_TRUE(bCProfileManager::IsProfilingEnabled());
    EXPECT_EQ(2, bCProfileManager::GetFrameCount());
}

TEST_F(Profiler, SectionsNestAndTimeTheirSpan)
{
    FakeCounter Counter;
    StartProfiling();
    bCProfileManager::StartProfile(c_pcA);
    Counter.Advance(100);
    bCProfileManager::StartProfile(c_pcB);
    Counter.Advance(30);
    bCProfileManager::StopProfile();
    // The time of the section just closed, 130 - 100 = 30 ticks, independent of the sum kept in
    // its node.
    EXPECT_EQ(30, bCProfileManager::GetLastTiming());
    // Entering the running section again (recursion) counts a call and
    // times one span.
    bCProfileManager::StartProfile(c_pcA);
    Counter.Advance(20);
    bCProfileManager::StopProfile();
    EXPECT_EQ(Child(bCProfileManager::GetRootNode(), c_pcA), bCProfileManager::GetCurrentNode());
    bCProfileManager::StopProfile();
    // From the first start to the last stop: 100 + 30 + 20. The time spent in B is part of A's
    // time.
    EXPECT_EQ(150, bCProfileManager::GetLastTiming());
    EXPECT_EQ(bCProfileManager::GetRootNode(), bCProfileManager::GetCurrentNode());

    bCProfileNode * pA = Child(bCProfileManager::GetRootNode(), c_pcA);
    ASSERT_NE(nullptr, pA);
    bCProfileNode * pB = Child(pA, c_pcB);
    ASSERT_NE(nullptr, pB);
    EXPECT_EQ(2, pA->GetCalls());
    EXPECT_EQ(150, pA->GetTime());
    EXPECT_EQ(1, pB->GetCalls());
    EXPECT_EQ(30, pB->GetTime());
    EXPECT_TRUE(pB->IsChildOf(pA));
    // IsChildOf looks at all ancestors, not just the direct parent, and answers false for null.
    EXPECT_TRUE(pB->IsChildOf(bCProfileManager::GetRootNode()));
    EXPECT_FALSE(pA->IsChildOf(pB));
    EXPECT_FALSE(pA->IsChildOf(nullptr));

    // Another pointer to the same text is another section.
    char const acOtherA[] = "A";
    bCProfileManager::StartProfile(acOtherA);
    bCProfileManager::StopProfile();
    EXPECT_NE(pA, Child(bCProfileManager::GetRootNode(), acOtherA));
    EXPECT_NE(nullptr, Child(bCProfileManager::GetRootNode(), acOtherA));

    Counter.Advance(50);
    // Closing the frame moves the running sums into a record and sets them back to 0, which is why
    // GetCalls is 0 below. The root's record is 150 ticks inside A plus 50 outside, 200 in all.
    bCProfileManager::NextFrame();
    ASSERT_EQ(1, pA->GetFrameCount());
    EXPECT_EQ(150, pA->GetFrame(0)->m_i64Time);
    EXPECT_EQ(2, pA->GetFrame(0)->m_iCalls);
    EXPECT_EQ(0, pA->GetFrame(0)->m_iReserved);
    EXPECT_EQ(0, pA->GetCalls());
    EXPECT_EQ(200, bCProfileManager::GetRootNode()->GetFrame(0)->m_i64Time);
}

TEST_F(Profiler, StopWithoutAStartLeavesTheRootCurrent)
{
    FakeCounter     Counter;
    bCProfileNode * pRoot = bCProfileManager::GetRootNode();
    // With the root current there is nothing to leave. Further stops must neither move above the
    // root nor push its depth below 0.
    bCProfileManager::StopProfile();
    bCProfileManager::StopProfile();
    EXPECT_EQ(pRoot, bCProfileManager::GetCurrentNode());
    EXPECT_EQ(0, pRoot->GetDepth());
    // Stopping an absolute section that never ran still creates its node, with a depth of 0 and
    // not -1.
    bCProfileManager::StopProfileAbsolute(c_pcA);
    bCProfileNode * pA = Child(pRoot, c_pcA);
    ASSERT_NE(nullptr, pA);
    EXPECT_EQ(0, pA->GetDepth());
    // Later sections are timed normally.
    bCProfileManager::StartProfile(c_pcB);
    Counter.Advance(7);
    bCProfileManager::StopProfile();
    // Profiling was never enabled here: sections sum up calls and time regardless, and just the
    // records per frame depend on it.
    EXPECT_EQ(7, Child(pRoot, c_pcB)->GetTime());
    EXPECT_EQ(pRoot, bCProfileManager::GetCurrentNode());
}

TEST_F(Profiler, AbsoluteSectionsHangOffTheRoot)
{
    FakeCounter Counter;
    StartProfiling();
    bCProfileManager::StartProfile(c_pcA);
    // Started while A is running, yet the node is placed under the root. The check further down
    // makes sure that A did not get a child B as well.
    bCProfileManager::StartProfileAbsolute(c_pcB);
    Counter.Advance(40);
    bCProfileManager::StopProfileAbsolute(c_pcB);
    bCProfileManager::StopProfile();
    bCProfileNode * pRoot = bCProfileManager::GetRootNode();
    bCProfileNode * pB    = Child(pRoot, c_pcB);
    ASSERT_NE(nullptr, pB);
    EXPECT_TRUE(pB->IsAbsolute());
    EXPECT_EQ(40, pB->GetTime());
    EXPECT_EQ(nullptr, Child(Child(pRoot, c_pcA), c_pcB));
    // A hierarchical child of the root with the name is used as it is.
    bCProfileManager::StartProfileAbsolute(c_pcA);
    bCProfileManager::StopProfileAbsolute(c_pcA);
    EXPECT_FALSE(Child(pRoot, c_pcA)->IsAbsolute());
    // No frame has ended since the first start of A, so both calls are still in the running sum.
    EXPECT_EQ(2, Child(pRoot, c_pcA)->GetCalls());
}

TEST_F(Profiler, RingsKeepTheLastFramesAndOnlyGrow)
{
    FakeCounter Counter;
    StartProfiling();
    // Frame i lasts i ticks, so a record's time tells which frame it came from.
    for (int i = 1; i <= 100; ++i)
    {
        bCProfileManager::StartProfile(c_pcA);
        Counter.Advance(static_cast<TSU64>(i));
        bCProfileManager::StopProfile();
        bCProfileManager::NextFrame();
    }
    bCProfileNode * pA = Child(bCProfileManager::GetRootNode(), c_pcA);
    ASSERT_EQ(64, pA->GetFrameCount());
    // Index 0 is the oldest record. Of 100 frames the ring keeps the last 64, that is frames 37 to
    // 100.
    EXPECT_EQ(37, pA->GetFrame(0)->m_i64Time);
    EXPECT_EQ(100, pA->GetFrame(63)->m_i64Time);

    // Growing keeps the records in order.
    bCProfileManager::SetQueueLength(80);
    EXPECT_EQ(80, pA->GetQueueCapacity());
    ASSERT_EQ(64, pA->GetFrameCount());
    EXPECT_EQ(37, pA->GetFrame(0)->m_i64Time);
    EXPECT_EQ(100, pA->GetFrame(63)->m_i64Time);
    // A smaller length leaves the rings alone until a reset rebuilds them.
    bCProfileManager::SetQueueLength(16);
    EXPECT_EQ(80, pA->GetQueueCapacity());
    EXPECT_EQ(64, pA->GetFrameCount());
    bCProfileManager::ResetOnNextFrame();
    bCProfileManager::NextFrame();
    // The reset rebuilds the ring with the length set before and drops the old records; the frame
    // that carries it out then adds its own, hence a count of 1.
    EXPECT_EQ(16, pA->GetQueueCapacity());
    EXPECT_EQ(1, pA->GetFrameCount());
    // Values that make no sense are refused.
    for (TSI32 iBad : {0, -4, bCProfileManager::ms_iMaxQueueLength + 1})
    {
        bCProfileManager::SetQueueLength(iBad);
        EXPECT_EQ(16, bCProfileManager::GetQueueLength()) << iBad;
    }
}

TEST_F(Profiler, StatsAverageOverTheParentsFramesAndKeepPeaks)
{
    FakeCounter Counter;
    StartProfiling();
    bCProfileNode * pRoot = bCProfileManager::GetRootNode();
    // 64 frames of 1 ms each; a section appears in the last 10 with 0.25 ms.
    for (int i = 0; i < 64; ++i)
    {
        if (i >= 54)
        {
            bCProfileManager::StartProfile(c_pcA);
            Counter.Advance(250000);
            bCProfileManager::StopProfile();
            Counter.Advance(750000);
        }
        else
            Counter.Advance(1000000);
        bCProfileManager::NextFrame();
    }
    // GetStats returns what PrepareStats last computed, so this call has to come before the
    // statistics are looked at.
    bCProfileManager::PrepareStats();
    bSProfileStats const & R = pRoot->GetStats();
    EXPECT_EQ(64, R.m_iWindowFrames);
    EXPECT_NEAR(0.001f, R.m_fLastTime, 1e-7f);
    EXPECT_NEAR(0.064f, R.m_fWindowTime, 1e-6f);
    EXPECT_NEAR(0.001f, R.m_fAverageTime, 1e-7f);
    EXPECT_FLOAT_EQ(1.0f, R.m_fAverageCalls);
    EXPECT_EQ(0.0f, R.m_fLastTimeShare); // no parent

    bCProfileNode * pA = Child(pRoot, c_pcA);
    ASSERT_EQ(10, pA->GetFrameCount());
    bSProfileStats const & S = pA->GetStats();
    // The window is that of the parent, 64 frames, though A has 10 records. The average is
    // therefore 0.0025 s / 64, about 0.00004 s, and not the 0.00025 s of a frame in which A ran.
    EXPECT_EQ(64, S.m_iWindowFrames);
    EXPECT_NEAR(0.0025f, S.m_fWindowTime, 1e-7f);
    EXPECT_NEAR(0.0025f / 64, S.m_fAverageTime, 1e-9f);
    EXPECT_FLOAT_EQ(10.0f / 64, S.m_fAverageCalls);
    EXPECT_EQ(10, S.m_iWindowCalls);
    EXPECT_EQ(1, S.m_iMaxCalls);
    // Shares are percentages of the parent's time: 0.25 ms of 1 ms is 25 in the last frame, and
    // 2.5 ms of 64 ms is about 3.9 over the window.
    EXPECT_NEAR(25.0f, S.m_fLastTimeShare, 1e-3f);
    EXPECT_NEAR(0.0025f / 0.064f * 100, S.m_fWindowTimeShare, 1e-3f);

    // Peaks survive a reset and a window without the section.
    bCProfileManager::ResetOnNextFrame();
    bCProfileManager::NextFrame();
    bCProfileManager::PrepareStats();
    // After the reset the window consists of one frame in which A did not run, so its maximum is
    // 0, while the peak still shows the 0.25 ms from before.
    EXPECT_EQ(0.0f, pA->GetStats().m_fMaxTime);
    EXPECT_NEAR(0.00025f, pA->GetStats().m_fPeakTime, 1e-8f);
    EXPECT_EQ(1, pA->GetStats().m_iPeakCalls);
}

TEST_F(Profiler, StatsWithoutRecordsAreZeroExceptPeaks)
{
    FakeCounter Counter;
    // Profiling is off, so the section has a call but no record. With a window of 0 frames the
    // averages must come out as 0 and not as the result of a division by zero.
    bCProfileManager::StartProfile(c_pcA);
    bCProfileManager::StopProfile();
    bCProfileManager::PrepareStats();
    bSProfileStats const & S = Child(bCProfileManager::GetRootNode(), c_pcA)->GetStats();
    EXPECT_EQ(0, S.m_iWindowFrames);
    EXPECT_EQ(0.0f, S.m_fAverageTime);
    EXPECT_EQ(0.0f, S.m_fPeakTime);
    EXPECT_EQ(0, S.m_iWindowCalls);
}

TEST_F(Profiler, TimeStampCountsFromItsOriginWithFullPrecision)
{
    FakeCounter Counter;
    // Eleven days of uptime: as float seconds since boot, a millisecond
    // would be lost.
    Counter.Advance(1000000000000000ull);
    bCProfileManager::SetUpTimeStamp();
    Counter.Advance(1500000); // 1.5 ms
    EXPECT_NEAR(0.0015f, bCProfileManager::GetTimeStamp(), 1e-7f);
    Counter.Advance(2000000000); // 2 s
    EXPECT_NEAR(2.0015f, bCProfileManager::GetTimeStamp(), 1e-6f);
}

TEST_F(Profiler, CopiedNodesHaveTheirOwnRecordsAndNoChildren)
{
    FakeCounter Counter;
    StartProfiling();
    bCProfileManager::StartProfile(c_pcA);
    bCProfileManager::StartProfile(c_pcB);
    bCProfileManager::StopProfile();
    bCProfileManager::StopProfile();
    bCProfileManager::NextFrame();
    bCProfileNode * pA = Child(bCProfileManager::GetRootNode(), c_pcA);
    {
        bCProfileNode Copy(*pA);
        EXPECT_EQ(c_pcA, Copy.GetName());
        EXPECT_EQ(nullptr, Copy.GetChild());
        // A copy keeps the name and parent pointers but is not linked into the tree, so it has
        // neither children nor siblings.
        EXPECT_EQ(nullptr, Copy.GetSibling());
        EXPECT_EQ(pA->GetParent(), Copy.GetParent());
        ASSERT_EQ(1, Copy.GetFrameCount());
        // Different addresses with equal contents: the records were copied, and each node has
        // storage of its own.
        EXPECT_NE(pA->GetFrame(0), Copy.GetFrame(0));
        EXPECT_EQ(pA->GetFrame(0)->m_iCalls, Copy.GetFrame(0)->m_iCalls);
        // Created as absolute and without a parent, so that the assignment has a flag to
        // overwrite.
        bCProfileNode Other(c_pcB, nullptr, TSTrue);
        Other = *pA;
        EXPECT_FALSE(Other.IsAbsolute());
        EXPECT_EQ(1, Other.GetFrameCount());
    }
    // The source keeps its child after the copies are gone.
    EXPECT_NE(nullptr, Child(pA, c_pcB));
}

// An engine shut down and started again in the same process: the profiler
// starts over from its state at load and profiles again.
TEST_F(Profiler, ShutdownReturnsToTheStateAtLoadAndProfilingStartsAgain)
{
    FakeCounter Counter;
    // Queue length, nodes, records and a peak are all moved away from their initial values first,
    // so that each check after Shutdown can tell a reset from a value that never changed.
    bCProfileManager::SetQueueLength(128);
    StartProfiling();
    bCProfileManager::StartProfile(c_pcA);
    Counter.Advance(10);
    bCProfileManager::StopProfile();
    Counter.Advance(10);
    bCProfileManager::NextFrame();
    ASSERT_NE(nullptr, Child(bCProfileManager::GetRootNode(), c_pcA));
    bCProfileManager::PrepareStats();
    ASSERT_GT(bCProfileManager::GetRootNode()->GetStats().m_fPeakTime, 0.0f);

    bCProfileManager::Shutdown();
    EXPECT_FALSE(bCProfileManager::IsProfilingEnabled());
    EXPECT_EQ(0, bCProfileManager::GetFrameCount());
    EXPECT_EQ(64, bCProfileManager::GetQueueLength());
    // The sections are gone from the tree, so nodes are looked up again from here on and no
    // earlier pointer is used.
    EXPECT_EQ(nullptr, bCProfileManager::GetRootNode()->GetChild());
    EXPECT_EQ(bCProfileManager::GetRootNode(), bCProfileManager::GetCurrentNode());
    EXPECT_EQ(0, bCProfileManager::GetRootNode()->GetFrameCount());
    // The root's ring is back at 64 from 128, although setting a smaller length alone would not
    // shrink it.
    EXPECT_EQ(64, bCProfileManager::GetRootNode()->GetQueueCapacity());
    EXPECT_EQ(0.0f, bCProfileManager::GetRootNode()->GetStats().m_fPeakTime);

    StartProfiling();
    bCProfileManager::StartProfile(c_pcB);
    Counter.Advance(5);
    bCProfileManager::StopProfile();
    bCProfileManager::NextFrame();
    // Counting starts from zero again: one frame, with B's 5 ticks and no trace of A.
    EXPECT_EQ(1, bCProfileManager::GetFrameCount());
    bCProfileNode * pB = Child(bCProfileManager::GetRootNode(), c_pcB);
    ASSERT_NE(nullptr, pB);
    ASSERT_EQ(1, pB->GetFrameCount());
    EXPECT_EQ(5, pB->GetFrame(0)->m_i64Time);
    EXPECT_EQ(nullptr, Child(bCProfileManager::GetRootNode(), c_pcA));
}
