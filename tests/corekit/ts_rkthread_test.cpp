/*
 * Exercises the threading, event, completion port, diagnostics and reference counting wrappers
 * with real threads and handles. The thread tests run a recording subclass on a worker; its hooks
 * append to a log owned by the test, which then waits on a flag or on the thread handle before it
 * reads the log. The handle tests call the free functions directly and also check what a closed or
 * destroyed handle answers. The diagnostics tests swap a capturing sink into a global slot and put
 * the previous one back, so they leave the slot as they found it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"
#include "corekit/ts_rkunknown.h"

namespace
{
    // Written by the worker and read by the test thread, so Calls is reached through the mutex and
    // Destroyed is atomic. The log has to outlive the thread object, because that object's
    // destructor still writes to it.
    struct SHookLog
    {
        std::mutex               Mutex;
        std::vector<std::string> Calls;
        std::atomic<bool>        Destroyed{false};

        void Add(const char * a_pcCall)
        {
            std::lock_guard<std::mutex> Guard(Mutex);
            Calls.push_back(a_pcCall);
        }
        // Returns a copy made under the lock, so the caller compares a fixed list even if a hook
        // adds to the log meanwhile.
        std::vector<std::string> Get()
        {
            std::lock_guard<std::mutex> Guard(Mutex);
            return Calls;
        }
    };

    // Reports its life through a reference to the log and keeps no results of its own, since with
    // auto delete the object is gone before the test looks. The two result members let a test
    // choose what InitInstance and Run hand back.
    class CRecordingThread : public CRKThread
    {
    public:
        CRecordingThread(SHookLog & a_Log, bool a_bInitResult, int a_iRunResult = -1)
            : m_Log(a_Log), m_bInitResult(a_bInitResult), m_iRunResult(a_iRunResult)
        {
        }
        // The flag is raised after the last hook that can reach this class, so a test that sees it
        // true can compare the complete list of calls.
        ~CRecordingThread() override { m_Log.Destroyed = true; }

        // The base is called for its effect, the OnInit hook, and its answer is dropped in favour
        // of the configured one. A false result makes the thread skip Run, which the failed init
        // test relies on.
        bool InitInstance() override
        {
            CRKThread::InitInstance();
            return m_bInitResult;
        }
        // A negative wanted result, the default -1, keeps the base's own result; zero or more
        // replaces it as the exit code.
        int Run() override
        {
            int iWanted = m_iRunResult; // the object may be gone after the base Run
            int iResult = CRKThread::Run();
            return iWanted >= 0 ? iWanted : iResult;
        }

    protected:
        void OnInit() override { m_Log.Add("OnInit"); }
        void OnRun() override { m_Log.Add("OnRun"); }
        void OnExit() override { m_Log.Add("OnExit"); }
        void OnDelete() override { m_Log.Add("OnDelete"); }

    private:
        SHookLog & m_Log;
        bool       m_bInitResult;
        int        m_iRunResult;
    };

    // Polls about once per millisecond and gives up after 10000 tries, so a condition that stays
    // false fails the test instead of hanging it. Used where no handle can be waited on because
    // the thread object frees itself.
    bool WaitUntil(const std::function<bool()> & a_Ready)
    {
        for (int i = 0; i < 10000; ++i)
        { // up to about 10 s on a loaded machine
            if (a_Ready())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
} // namespace

// The same thread takes the lock twice, so the count is 2 and it needs two unlocks before another
// thread gets in.
TEST(RKCriticalSection, IsReentrantAndExclusive)
{
    CRKCriticalSection Lock;
    ASSERT_TRUE(Lock.Lock());
    ASSERT_TRUE(Lock.Lock());
    std::atomic<bool> bEntered{false};
    std::thread       Other(
        [&]
        {
            Lock.Lock();
            bEntered = true;
            Lock.Unlock();
        });
    // Gives the other thread time to reach its blocked Lock. If it starts later than that,
    // bEntered is still false, so a slow machine cannot fail the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Lock.Unlock());
    EXPECT_FALSE(bEntered); // still held once
    EXPECT_TRUE(Lock.Unlock());
    Other.join();
    EXPECT_TRUE(bEntered);

    CRITICAL_SECTION Section;
    ASSERT_TRUE(g_RKInitializeCriticalSection(&Section));
    EXPECT_TRUE(g_RKEnterCriticalSection(&Section));
    g_RKLeaveCriticalSection(&Section);
    g_RKDeleteCriticalSection(&Section);
    // Entering a deleted section is expected to report false rather than block, so callers can
    // test the result.
    EXPECT_FALSE(g_RKEnterCriticalSection(&Section));
}

TEST(RKThread, HooksRunInOrderAndAutoDeleteFreesTheObject)
{
    SHookLog Log;
    // Created on the heap because the worker frees it. Once CreateThread has succeeded the pointer
    // may already dangle, so the test goes on through Log alone, and waits for Destroyed before
    // Log leaves scope.
    auto *   pThread = g_RKNewObject<CRecordingThread>(Log, true);
    ASSERT_TRUE(pThread->CreateThread(false, 0));
    ASSERT_TRUE(WaitUntil([&] { return Log.Destroyed.load(); }));
    EXPECT_EQ(Log.Get(), (std::vector<std::string>{"OnInit", "OnRun", "OnExit", "OnDelete"}));
}

TEST(RKThread, FailedInitSkipsRunButStillExits)
{
    // With InitInstance returning false the list lacks OnRun, yet OnExit and OnDelete still come,
    // so cleanup placed in those hooks also runs after a failed start.
    SHookLog Log;
    auto *   pThread = g_RKNewObject<CRecordingThread>(Log, false);
    ASSERT_TRUE(pThread->CreateThread(false, 64 * 1024));
    ASSERT_TRUE(WaitUntil([&] { return Log.Destroyed.load(); }));
    EXPECT_EQ(Log.Get(), (std::vector<std::string>{"OnInit", "OnExit", "OnDelete"}));
}

TEST(RKThread, WithoutAutoDeleteTheObjectSurvivesItsThread)
{
    SHookLog         Log;
    CRecordingThread Thread(Log, true);
    // Must come before CreateThread: the object lives on the stack, and a worker with auto delete
    // on would try to free it.
    Thread.SetAutoDelete(false);
    EXPECT_EQ(Thread.GetThreadID(), 0xFFFFFFFFu);
    EXPECT_FALSE(Thread.IsThreadActive());
    ASSERT_TRUE(Thread.CreateThread(false, 0));
    EXPECT_NE(Thread.GetThreadID(), 0xFFFFFFFFu);
    // Waiting on the handle returns once the thread has ended, so the log and the exit code are
    // final from here on. OnDelete is missing from the list because nothing deleted the object.
    EXPECT_EQ(g_RKWaitForSingleObject(Thread.GetThreadHandle(), RK_INFINITE), RK_WAIT_OBJECT_0);
    EXPECT_FALSE(Thread.IsThreadActive());
    EXPECT_FALSE(Log.Destroyed);
    EXPECT_EQ(Log.Get(), (std::vector<std::string>{"OnInit", "OnRun", "OnExit"}));
    // Starts at 1 so that the 0 expected below has to come from the call.
    TSU32 ExitCode = 1;
    EXPECT_TRUE(g_RKGetThreadExitCode(Thread.GetThreadHandle(), &ExitCode));
    EXPECT_EQ(ExitCode, 0u);
}

TEST(RKThread, AThreadReturningTheActiveCodeIsNotActiveOnceFinished)
{
    // The worker ends with the very code that GetThreadExitCode also gives for a running thread.
    // Activity therefore cannot be decided from the exit code alone: the code reads
    // RK_STILL_ACTIVE while IsThreadActive must already say false.
    SHookLog         Log;
    CRecordingThread Thread(Log, true, static_cast<int>(RK_STILL_ACTIVE));
    Thread.SetAutoDelete(false);
    ASSERT_TRUE(Thread.CreateThread(false, 0));
    ASSERT_EQ(g_RKWaitForSingleObject(Thread.GetThreadHandle(), RK_INFINITE), RK_WAIT_OBJECT_0);
    TSU32 ExitCode = 0;
    ASSERT_TRUE(g_RKGetThreadExitCode(Thread.GetThreadHandle(), &ExitCode));
    EXPECT_EQ(ExitCode, RK_STILL_ACTIVE);
    EXPECT_TRUE(g_RKIsThreadFinished(Thread.GetThreadHandle()));
    EXPECT_FALSE(Thread.IsThreadActive());
}

TEST(RKThread, SuspendedThreadStartsOnResume)
{
    std::atomic<int> iRuns{0};
    // Captures nothing, so it converts to the plain function pointer the call needs; the counter
    // travels through the void pointer instead.
    auto             Start = [](void * a_pParam) -> TSU32
    {
        ++*static_cast<std::atomic<int> *>(a_pParam);
        return 7;
    };
    TSU32  ID      = 0;
    void * hThread = g_RKCreateThread(0, Start, &iRuns, true, &ID);
    ASSERT_NE(hThread, nullptr);
    // The wait timing out and the counter still at 0 show together that the thread exists but has
    // not entered its function. Its exit code can be read already and is RK_STILL_ACTIVE.
    EXPECT_EQ(g_RKWaitForSingleObject(hThread, 30), RK_WAIT_TIMEOUT);
    EXPECT_EQ(iRuns, 0);
    TSU32 ExitCode = 0;
    EXPECT_TRUE(g_RKGetThreadExitCode(hThread, &ExitCode));
    EXPECT_EQ(ExitCode, RK_STILL_ACTIVE);
    // Suspend and resume return the count from before the call. Created suspended, the thread
    // stands at 1: suspending returns 1 and makes it 2, the first resume returns 2 and leaves 1,
    // the second returns 1 and lets it run.
    EXPECT_EQ(g_RKSuspendThread(hThread), 1u);
    EXPECT_EQ(g_RKResumeThread(hThread), 2u);
    EXPECT_EQ(g_RKResumeThread(hThread), 1u);
    EXPECT_EQ(g_RKWaitForSingleObject(hThread, RK_INFINITE), RK_WAIT_OBJECT_0);
    EXPECT_EQ(iRuns, 1);
    EXPECT_TRUE(g_RKGetThreadExitCode(hThread, &ExitCode));
    EXPECT_EQ(ExitCode, 7u);
    // A thread that runs (or ran) cannot be held here.
    EXPECT_EQ(g_RKSuspendThread(hThread), 0xFFFFFFFFu);
    EXPECT_EQ(g_RKResumeThread(hThread), 0xFFFFFFFFu);
    EXPECT_TRUE(g_RKSetThreadPriority(hThread, 2));
    EXPECT_EQ(g_RKGetThreadPriority(hThread), 2);
    // A handle closes once. Afterwards a second close returns false and a wait reports
    // RK_WAIT_FAILED at once, while creating a thread without a function gives no handle.
    EXPECT_TRUE(g_RKCloseThread(hThread));
    EXPECT_FALSE(g_RKCloseThread(hThread));
    EXPECT_EQ(g_RKWaitForSingleObject(hThread, 0), RK_WAIT_FAILED);
    EXPECT_EQ(g_RKCreateThread(0, nullptr, nullptr, false, nullptr), nullptr);
}

TEST(RKEvent, ManualAndAutomaticReset)
{
    // The second argument selects manual reset, the third the initial state. A manual event stays
    // signalled through two waits until it is reset by passing false to g_RKSetEvent.
    void * hManual = g_RKCreatEvent(nullptr, true, false);
    ASSERT_NE(hManual, nullptr);
    EXPECT_EQ(g_RKWaitForSingleObject(hManual, 0), RK_WAIT_TIMEOUT);
    EXPECT_TRUE(g_RKSetEvent(hManual, true));
    EXPECT_EQ(g_RKWaitForSingleObject(hManual, 0), RK_WAIT_OBJECT_0);
    EXPECT_EQ(g_RKWaitForSingleObject(hManual, 0), RK_WAIT_OBJECT_0);
    EXPECT_TRUE(g_RKSetEvent(hManual, false));
    EXPECT_EQ(g_RKWaitForSingleObject(hManual, 0), RK_WAIT_TIMEOUT);
    EXPECT_TRUE(g_RKDestroyEvent(hManual));
    EXPECT_FALSE(g_RKSetEvent(hManual, true));

    // Automatic reset, signalled from the start: the first wait succeeds and consumes the signal,
    // so the second times out.
    void * hAuto = g_RKCreatEvent(nullptr, false, true);
    EXPECT_EQ(g_RKWaitForSingleObject(hAuto, 0), RK_WAIT_OBJECT_0);
    EXPECT_EQ(g_RKWaitForSingleObject(hAuto, 0), RK_WAIT_TIMEOUT);
    std::thread Setter(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            g_RKSetEvent(hAuto, true);
        });
    // The limit of 5000 ms turns a lost signal into a failure instead of an endless wait.
    EXPECT_EQ(g_RKWaitForSingleObject(hAuto, 5000), RK_WAIT_OBJECT_0);
    Setter.join();
    EXPECT_TRUE(g_RKDestroyEvent(hAuto));
}

TEST(RKEvent, NamedEventsAreShared)
{
    // Both calls name the same event, so a signal through one handle is seen through the other.
    // Destroying the first handle leaves the event alive for the second; once both are gone the
    // name gives a new, unsignalled event.
    void * hFirst  = g_RKCreatEvent("FileAccessEvent", true, false);
    void * hSecond = g_RKCreatEvent("FileAccessEvent", true, false);
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_TRUE(g_RKSetEvent(hFirst, true));
    EXPECT_EQ(g_RKWaitForSingleObject(hSecond, 0), RK_WAIT_OBJECT_0);
    EXPECT_TRUE(g_RKDestroyEvent(hFirst));
    EXPECT_EQ(g_RKWaitForSingleObject(hSecond, 0), RK_WAIT_OBJECT_0);
    EXPECT_TRUE(g_RKDestroyEvent(hSecond));
    void * hThird = g_RKCreatEvent("FileAccessEvent", true, false);
    EXPECT_EQ(g_RKWaitForSingleObject(hThird, 0), RK_WAIT_TIMEOUT);
    EXPECT_TRUE(g_RKDestroyEvent(hThird));
}

TEST(RKIoCompletionPort, CreateCloseAndPackets)
{
    CRKIoCompletionPort Port;
    EXPECT_TRUE(Port.Close()); // never created
    // An invalid file handle asks for a new port, a real one associates that file with the
    // existing port under the given key.
    ASSERT_TRUE(Port.Create(RK_INVALID_HANDLE_VALUE, nullptr, 0));
    void * hFirst = Port.GetHandle();
    ASSERT_NE(hFirst, nullptr);
    // Associating a file keeps the port.
    void * hFile = g_RKCreateFile("/dev/null", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_TRUE(Port.Create(hFile, reinterpret_cast<void *>(5), 0));
    EXPECT_EQ(Port.GetHandle(), hFirst);
    // Asking for a second new port on an existing one fails and keeps it.
    EXPECT_FALSE(Port.Create(RK_INVALID_HANDLE_VALUE, nullptr, 0));
    EXPECT_EQ(Port.GetHandle(), hFirst);
    g_RKCloseFile(hFile);

    TSU32        Bytes       = 0;
    void *       pKey        = nullptr;
    // Starts as a non-null value so the check after the timeout proves that the call itself wrote
    // nullptr.
    OVERLAPPED * pOverlapped = reinterpret_cast<OVERLAPPED *>(1);
    EXPECT_FALSE(Port.GetQueuedStatus(Bytes, &pKey, &pOverlapped, 10));
    EXPECT_EQ(pOverlapped, nullptr);
    OVERLAPPED Record{};
    ASSERT_TRUE(Port.PostQueuedStatus(12, reinterpret_cast<void *>(3), &Record));
    // A packet of 0 bytes with null key and record is still a packet: the call returns true for
    // it, and it arrives second, after the one posted before it.
    ASSERT_TRUE(Port.PostQueuedStatus(0, nullptr, nullptr));
    ASSERT_TRUE(Port.GetQueuedStatus(Bytes, &pKey, &pOverlapped, RK_INFINITE));
    EXPECT_EQ(Bytes, 12u);
    EXPECT_EQ(pKey, reinterpret_cast<void *>(3));
    EXPECT_EQ(pOverlapped, &Record);
    ASSERT_TRUE(Port.GetQueuedStatus(Bytes, &pKey, &pOverlapped, RK_INFINITE));
    EXPECT_EQ(Bytes, 0u);
    EXPECT_EQ(pOverlapped, nullptr);

    // A waiting thread receives a packet posted by another.
    std::thread Poster([&] { g_RKPostQueuedCompletionStatus(hFirst, 99, nullptr, nullptr); });
    ASSERT_TRUE(Port.GetQueuedStatus(Bytes, &pKey, &pOverlapped, 5000));
    EXPECT_EQ(Bytes, 99u);
    Poster.join();

    EXPECT_TRUE(Port.Close());
    EXPECT_EQ(Port.GetHandle(), nullptr);
    // hFirst still holds the old handle value, and posting to it or closing it again must be
    // refused after Close.
    EXPECT_FALSE(g_RKPostQueuedCompletionStatus(hFirst, 1, nullptr, nullptr));
    EXPECT_FALSE(g_RKCloseIoCompletionPort(hFirst));
}

namespace
{
    // Passed to both sinks as the context pointer. Trace text is appended, whereas a message box
    // replaces the text and adds one to Boxes.
    struct SCapture
    {
        std::string Text;
        std::string Caption;
        int         Boxes = 0;
    };
    void CaptureOutput(void * a_pContext, const char * a_pcText)
    {
        static_cast<SCapture *>(a_pContext)->Text += a_pcText;
    }
    TSI32 CaptureBox(void * a_pContext, const char * a_pcText, const char * a_pcCaption, TSU32)
    {
        auto * pCapture   = static_cast<SCapture *>(a_pContext);
        pCapture->Text    = a_pcText;
        pCapture->Caption = a_pcCaption;
        ++pCapture->Boxes;
        return IDOK;
    }
} // namespace

TEST(RKDiagnostics, TraceIsCutAtTheBufferSize)
{
    SCapture          Capture;
    // The sink is global and points at a local, so the previous one has to return before Capture
    // goes out of scope.
    bSDebugOutputSink Previous = g_SetDebugOutputSink(bSDebugOutputSink{&CaptureOutput, &Capture});
    g_RKTraceF("value %d and %s\n", 42, "text");
    EXPECT_EQ(Capture.Text, "value 42 and text\n");
    Capture.Text.clear();
    // Longer than the trace buffer, so the output is cut to RK_TRACE_BUFFER_SIZE - 1 characters,
    // one place being left for the terminator.
    std::string strLong(20000, 'x');
    g_RKTraceF("%s", strLong.c_str());
    EXPECT_EQ(Capture.Text.size(), RK_TRACE_BUFFER_SIZE - 1);
    Capture.Text.clear();
    // This variant takes text, not a format: the %s has no argument and must come out unchanged.
    g_RKTrace("plain %s");
    EXPECT_EQ(Capture.Text, "plain %s");
    g_SetDebugOutputSink(Previous);
}

TEST(RKDiagnostics, LastErrorGoesToTheMessageBoxSink)
{
    SCapture         Capture;
    bSMessageBoxSink Previous = g_SetMessageBoxSink(bSMessageBoxSink{&CaptureBox, &Capture});
    // Set directly before the call, because other library calls in between could overwrite errno.
    errno                     = ENOENT;
    g_RKMsgBoxLastError();
    g_SetMessageBoxSink(Previous);
    EXPECT_EQ(Capture.Boxes, 1);
    EXPECT_EQ(Capture.Caption, "Error");
    EXPECT_EQ(Capture.Text, std::string(std::strerror(ENOENT)));
}

namespace
{
    // Counts into variables of the test through references, so they can still be read after the
    // object has deleted itself. OnFinalRelease checks that it runs before the destructor.
    class CCounted : public CRKUnknown
    {
    public:
        explicit CCounted(int & a_iFinal, int & a_iDestroyed) : m_iFinal(a_iFinal), m_iDestroyed(a_iDestroyed) {}
        ~CCounted() override { ++m_iDestroyed; }

    protected:
        void OnFinalRelease() override
        {
            ++m_iFinal;
            EXPECT_EQ(m_iDestroyed, 0);
        }

    private:
        int & m_iFinal;
        int & m_iDestroyed;
    };
} // namespace

TEST(RKUnknown, CountingAndQueries)
{
    int        iFinal = 0, iDestroyed = 0;
    CCounted * pObject = g_RKNewObject<CCounted>(iFinal, iDestroyed);
    // The result 1 shows that a new object starts with no reference, so the creator has to take
    // the first one.
    EXPECT_EQ(pObject->AddRef(), 1u);
    void * pOut = reinterpret_cast<void *>(1);
    EXPECT_EQ(pObject->QueryInterface(IID_IRKUnknown, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKUnknown *>(pObject));
    EXPECT_EQ(pObject->GetRefCount(), 2u);
    // An unknown interface clears the output pointer and takes no reference, while the successful
    // query above raised the count from 1 to 2.
    const RKGUID Other = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(pObject->QueryInterface(Other, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(pObject->GetRefCount(), 2u);

    // Counts from several threads at once stay exact.
    std::vector<std::thread> Threads;
    for (int t = 0; t < 4; ++t)
        Threads.emplace_back(
            [pObject]
            {
                // Each pass adds and drops one reference, 40000 pairs over the four threads. The
                // two references held by the test keep the count from reaching 0, so the object
                // cannot be deleted in the middle.
                for (int i = 0; i < 10000; ++i)
                {
                    pObject->AddRef();
                    pObject->Release();
                }
            });
    for (auto & Thread : Threads)
        Thread.join();
    EXPECT_EQ(pObject->GetRefCount(), 2u);
    EXPECT_EQ(pObject->Release(), 1u);
    EXPECT_EQ(iDestroyed, 0);
    // The second release takes the count from 1 to 0, which runs OnFinalRelease and then the
    // destructor; pObject must not be used after this.
    EXPECT_EQ(pObject->Release(), 0u);
    EXPECT_EQ(iFinal, 1);
    EXPECT_EQ(iDestroyed, 1);
}
