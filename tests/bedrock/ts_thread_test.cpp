/*
 * Exercises the reentrant lock, the thread object and the worker base class with real threads,
 * mostly by letting a second thread act while the test thread holds or waits for something.
 * Results cross threads through atomics, or through plain locals that are read only after a join.
 * The switches for failing starts and for disabling threads are static, so a test that changes one
 * must set it back before the next test runs. Assertions about finished work come after Destroy,
 * WaitIfThreadFinished or a join, since before that the values may still change.
 */
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_thread.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // Collects debug output for as long as it lives and then puts the former sink back, so nested
    // captures must end in reverse order. The sink holds a pointer to this object, so it has to
    // stay at its address.
    class CaptureDebugOutput
    {
    public:
        // Installed in the body, after the mutex and the text are constructed, so output arriving
        // at once finds them ready.
        CaptureDebugOutput() { m_Old = g_SetDebugOutputSink({&OnWrite, this}); }
        ~CaptureDebugOutput() { g_SetDebugOutputSink(m_Old); }
        std::string Text()
        {
            std::lock_guard<std::mutex> Lock(m_Mutex);
            return m_Text;
        }

    private:
        // Static, so that its address fits a plain callback; the context pointer brings the object
        // back. The lock is needed because output may come from a thread other than the one
        // calling Text().
        static void OnWrite(void * a_pContext, char const * a_pcText)
        {
            auto *                      pThis = static_cast<CaptureDebugOutput *>(a_pContext);
            std::lock_guard<std::mutex> Lock(pThis->m_Mutex);
            pThis->m_Text += a_pcText;
        }
        std::mutex        m_Mutex;
        std::string       m_Text;
        bSDebugOutputSink m_Old;
    };
} // namespace

// ---------------------------------------------------------------------------
// Locks
// ---------------------------------------------------------------------------

TEST(CriticalSection, IsReentrantAndCountsItsEntries)
{
    bCCriticalSection Section;
    EXPECT_EQ(0, Section.GetLockCount());
    Section.Acquire();
    Section.Acquire();
    // A TryAcquire by the owning thread counts as an entry like the others: two Acquire calls and
    // this one make 3, so three releases are needed to get back to 0.
    EXPECT_TRUE(Section.TryAcquire());
    EXPECT_EQ(3, Section.GetLockCount());
    Section.Release();
    Section.Release();
    Section.Release();
    EXPECT_EQ(0, Section.GetLockCount());
}

TEST(CriticalSection, TryAcquireFailsAtOnceWhileAnotherThreadHoldsIt)
{
    bCCriticalSection Section;
    Section.Acquire();
    // Starts as true, so the false checked below can only come from the attempt.
    TSBool bTaken = TSTrue;
    auto   Start  = std::chrono::steady_clock::now();
    // The attempt needs another thread, since the owner would simply enter again. The join makes
    // bTaken readable without a race. If TryAcquire waited for the section, the join would never
    // return, because this thread releases only afterwards.
    std::thread([&] { bTaken = Section.TryAcquire(); }).join();
    EXPECT_FALSE(bTaken);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2));
    Section.Release();

    std::thread(
        [&]
        {
            bTaken = Section.TryAcquire();
            // The section belongs to the thread that took it, so that thread must release it
            // before it ends.
            if (bTaken)
                Section.Release();
        })
        .join();
    EXPECT_TRUE(bTaken);
}

TEST(CriticalSection, SpinCountIsKept)
{
    bCCriticalSection Section;
    Section.SetSpinCount(4000);
    EXPECT_EQ(4000u, Section.GetSpinCount());
}

TEST(CriticalSection, LockSystemHoldsTheSectionForItsScope)
{
    bCCriticalSection Section;
    {
        bCLockSystem Outer(Section);
        bCLockSystem Inner(Section);
        // The count is that of the section, not of the one lock object: Outer and Inner together
        // give 2, and leaving the block brings it to 0.
        EXPECT_EQ(2, Inner.GetLockCount());
        TSBool bTaken = TSTrue;
        std::thread([&] { bTaken = Section.TryAcquire(); }).join();
        EXPECT_FALSE(bTaken);
    }
    EXPECT_EQ(0, Section.GetLockCount());
}

TEST(CriticalSection, SerialisesThreads)
{
    bCCriticalSection        Section;
    TSI32                    iCounter = 0;
    std::vector<std::thread> Threads;
    for (int t = 0; t < 4; ++t)
        Threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    bCLockSystem Lock(Section);
                    // A plain read and write on a non-atomic variable, guarded by the section
                    // alone. Four threads with 20000 rounds each must give 80000; a lost update
                    // would leave the sum lower.
                    iCounter = iCounter + 1;
                }
            });
    for (std::thread & Thread : Threads)
        Thread.join();
    EXPECT_EQ(80000, iCounter);
}

// ---------------------------------------------------------------------------
// bCThread
// ---------------------------------------------------------------------------

namespace
{
    std::atomic<void const *> s_pSeenContext{nullptr};
    std::atomic<TSU32>        s_u32SeenValue{0};
    std::atomic<bool>         s_bFinished{false};

    TSU32 RecordContext(void * a_pContext)
    {
        s_pSeenContext = a_pContext;
        // The thread function receives the address of the context, not of the m_pObject stored in
        // it, which is what makes this cast valid.
        s_u32SeenValue = static_cast<bCThread::bSThreadContext *>(a_pContext)->m_u32Value;
        return 0;
    }

    TSU32 SleepThenFinish(void *)
    {
        // Deliberately 300 ms longer than the 3000 ms limit named in the message the test looks
        // for.
        std::this_thread::sleep_for(std::chrono::milliseconds(3300));
        s_bFinished = true;
        return 0;
    }
} // namespace

TEST(Thread, CreateRunsTheFunctionOnTheContextInsideTheObject)
{
    bCThread Thread;
    EXPECT_FALSE(Thread.IsValid());
    int iObject = 0;
    ASSERT_TRUE(Thread.Create({&iObject, 42}, &RecordContext));
    EXPECT_TRUE(Thread.IsValid());
    EXPECT_NE(nullptr, Thread.GetHandle());
    // Comparing this address with the one the thread saw shows that the thread worked on the copy
    // inside Thread, not on the braced temporary, which is gone once Create returns.
    void const * pInside = &Thread.GetContext();
    Thread.SetPriority(bCThread::bEThreadPriority_AboveNormal);
    // Waits for the thread, so the recorded values are final when read. It also clears the context
    // to null and 0.
    Thread.Destroy();
    EXPECT_EQ(pInside, s_pSeenContext.load());
    EXPECT_EQ(42u, s_u32SeenValue.load());
    EXPECT_FALSE(Thread.IsValid());
    EXPECT_EQ(nullptr, Thread.GetContext().m_pObject);
    EXPECT_EQ(0u, Thread.GetContext().m_u32Value);
}

TEST(Thread, FailedStartReportsFalse)
{
    bCThread Thread;
    bCThread::SetFailThreadStarts(TSTrue);
    // An EXPECT rather than an ASSERT, so that a failure here still reaches the line that turns
    // the switch off again.
    EXPECT_FALSE(Thread.Create({nullptr, 1}, &RecordContext));
    bCThread::SetFailThreadStarts(TSFalse);
    EXPECT_FALSE(Thread.IsValid());
    // Fails for a different reason than the first call: the switch is off again, but there is no
    // function to run.
    EXPECT_FALSE(Thread.Create({nullptr, 1}, nullptr));
}

TEST(Thread, DestroyWaitsForARunningThreadBeyondItsLimit)
{
    // Declared outside the inner block, so the sink is still installed when the destructor of
    // Thread writes its message.
    CaptureDebugOutput Output;
    {
        bCThread Thread;
        ASSERT_TRUE(Thread.Create({nullptr, 0}, &SleepThenFinish));
        // The destructor must not leave the thread running on a dead context.
    }
    // Passing the limit only produces the message; the destructor goes on waiting until the
    // function has returned.
    EXPECT_TRUE(s_bFinished.load());
    EXPECT_NE(std::string::npos, Output.Text().find("did not end within 3000 ms"));
}

TEST(Thread, CopyTakesTheContextButNotTheThread)
{
    bCThread Thread;
    ASSERT_TRUE(Thread.Create({nullptr, 7}, &RecordContext));
    bCThread Copy(Thread);
    EXPECT_FALSE(Copy.IsValid());
    EXPECT_EQ(7u, Copy.GetContext().m_u32Value);
    bCThread Assigned;
    Assigned = Thread;
    EXPECT_FALSE(Assigned.IsValid());
    EXPECT_EQ(7u, Assigned.GetContext().m_u32Value);
    // RecordContext may have returned long ago. IsValid() tells that the object holds a thread,
    // not that the thread is still running.
    EXPECT_TRUE(Thread.IsValid());
}

// ---------------------------------------------------------------------------
// bCThreadEx
// ---------------------------------------------------------------------------

namespace
{
    class Worker : public bCThreadEx
    {
    public:
        // The thread must end while the flags and the ThreadProc override still exist; by the time
        // the base destructor runs, both are gone.
        ~Worker() override { Destroy(); }

        std::atomic<int>             m_iRuns{0};
        std::atomic<bool>            m_bHold{false};
        std::atomic<bool>            m_bThrow{false};
        std::atomic<bool>            m_bEndEarly{false};
        std::atomic<bool>            m_bPastEnd{false};
        std::atomic<std::thread::id> m_RanOn{};

    protected:
        void ThreadProc() override
        {
            m_RanOn = std::this_thread::get_id();
            ++m_iRuns;
            while (m_bHold)
                SleepThread(1);
            if (m_bThrow)
                throw std::runtime_error("work failed");
            if (m_bEndEarly)
            {
                // On the worker's own thread this call does not come back, so m_bPastEnd stays
                // false. On any other thread it returns and the flag is set.
                EndThread();
                m_bPastEnd = true;
            }
        }
    };

    // Restores the thread switch whatever a test does.
    struct ThreadsSwitch
    {
        ~ThreadsSwitch() { bCThreadEx::EnableThreads(TSTrue); }
    };
} // namespace

TEST(ThreadEx, RunsTheWorkOnAThreadOfItsOwnAndCanStartAgain)
{
    Worker Work;
    // Set before the start, otherwise the work could finish before IsRunning() and the second
    // StartThread() are checked. It has to be cleared before the wait, or the work would never
    // end.
    Work.m_bHold = true;
    ASSERT_TRUE(Work.StartThread());
    EXPECT_TRUE(Work.IsRunning());
    EXPECT_FALSE(Work.StartThread()); // still running
    Work.m_bHold = false;
    Work.WaitIfThreadFinished();
    EXPECT_FALSE(Work.IsRunning());
    EXPECT_EQ(1, Work.m_iRuns.load());
    EXPECT_NE(std::this_thread::get_id(), Work.m_RanOn.load());

    ASSERT_TRUE(Work.StartThread());
    Work.WaitIfThreadFinished();
    EXPECT_EQ(2, Work.m_iRuns.load());
}

TEST(ThreadEx, WithThreadsDisabledTheWorkRunsBeforeStartReturns)
{
    // Declared before the worker, so threads are enabled again only after the worker is destroyed.
    ThreadsSwitch Restore;
    EXPECT_TRUE(bCThreadEx::ms_bEnableThreads);
    bCThreadEx::EnableThreads(TSFalse);
    Worker Work;
    EXPECT_TRUE(Work.StartThread());
    EXPECT_EQ(1, Work.m_iRuns.load());
    // The same thread id shows that StartThread called the work directly; no thread was made,
    // hence IsValid() is false below.
    EXPECT_EQ(std::this_thread::get_id(), Work.m_RanOn.load());
    EXPECT_FALSE(Work.IsRunning());
    EXPECT_FALSE(Work.IsValid());
}

TEST(ThreadEx, AFailedStartLeavesTheObjectStartable)
{
    Worker Work;
    bCThread::SetFailThreadStarts(TSTrue);
    EXPECT_FALSE(Work.StartThread());
    bCThread::SetFailThreadStarts(TSFalse);
    // A running flag left set by the failed start would make the next StartThread refuse, as it
    // does for work still in progress.
    EXPECT_FALSE(Work.IsRunning());
    ASSERT_TRUE(Work.StartThread());
    Work.WaitIfThreadFinished();
    EXPECT_EQ(1, Work.m_iRuns.load());
}

TEST(ThreadEx, AnExceptionEndsTheWorkAndClearsRunning)
{
    ThreadsSwitch Restore;
    Worker        Work;
    Work.m_bThrow = true;
    ASSERT_TRUE(Work.StartThread());
    Work.WaitIfThreadFinished();
    EXPECT_FALSE(Work.IsRunning());

    bCThreadEx::EnableThreads(TSFalse);
    // m_bThrow is still set, so the work now throws on the calling thread. StartThread must keep
    // the exception in and still report true; the second run brings the count to 2.
    EXPECT_TRUE(Work.StartThread());
    EXPECT_EQ(2, Work.m_iRuns.load());
}

TEST(ThreadEx, EndThreadEndsTheWorkerThread)
{
    Worker Work;
    Work.m_bEndEarly = true;
    ASSERT_TRUE(Work.StartThread());
    Work.WaitIfThreadFinished();
    // Waits for the thread itself, not just for the running flag, so m_bPastEnd can no longer
    // change when it is read.
    Work.Destroy();
    EXPECT_FALSE(Work.m_bPastEnd.load());
}

TEST(ThreadEx, EndThreadOffTheWorkerOnlyClearsTheFlag)
{
    ThreadsSwitch Restore;
    bCThreadEx::EnableThreads(TSFalse);
    Worker Work;
    Work.m_bEndEarly = true;
    EXPECT_TRUE(Work.StartThread());
    // The calling thread goes on: the work came back past EndThread.
    EXPECT_TRUE(Work.m_bPastEnd.load());
    EXPECT_FALSE(Work.IsRunning());
}

TEST(ThreadEx, SleepThreadSleeps)
{
    auto Start = std::chrono::steady_clock::now();
    bCThreadEx::SleepThread(20);
    // Only a lower bound is checked, since a sleep may last longer than asked under load.
    EXPECT_GE(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(20));
}
