#include "bedrock/kernel/ts_thread.h"

#include <cxxabi.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>

#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // What a thread handle points at.
    struct bSThreadRecord
    {
        pthread_t                  m_Thread;
        bCThread::bFThreadFunction m_pfnFunction;
        void *                     m_pArgument;
    };

    std::atomic<bool> s_bFailThreadStarts{false};

    // The record of the thread function the calling thread runs, if any.
    thread_local bSThreadRecord const * t_pCurrentRecord = nullptr;

    // A thread being ended (EndThread, cancellation) unwinds with an exception
    // that has no object; binding it to a reference is what the runtime
    // expects, so the null-reference check is off here and in RunWork.
#define TS_FORCED_UNWIND_AWARE __attribute__((no_sanitize("null")))

    TS_FORCED_UNWIND_AWARE void * ThreadStart(void * a_pRecord)
    {
        auto * pRecord   = static_cast<bSThreadRecord *>(a_pRecord);
        t_pCurrentRecord = pRecord;
        try
        {
            pRecord->m_pfnFunction(pRecord->m_pArgument);
        }
        catch (abi::__forced_unwind &)
        {
            throw; // the thread is being ended on purpose
        }
        catch (...)
        {
            // An exception that escapes a thread function ends the thread.
        }
        return nullptr;
    }

    bSThreadRecord * AsRecord(void * a_hThread)
    {
        return static_cast<bSThreadRecord *>(a_hThread);
    }
} // namespace

// ---------------------------------------------------------------------------
// bCThread
// ---------------------------------------------------------------------------

bCThread::bCThread() : m_hThread(nullptr), m_Context{nullptr, 0} {}

bCThread::bCThread(bCThread const & a_Source) : m_hThread(nullptr), m_Context(a_Source.m_Context) {}

bCThread::~bCThread()
{
    Destroy();
}

bCThread & bCThread::operator=(bCThread const & a_Source)
{
    if (this != &a_Source)
    {
        Destroy();
        m_Context = a_Source.m_Context;
    }
    return *this;
}

TSBool bCThread::Create(bSThreadContext const & a_Context, bFThreadFunction a_pfnThreadFunction)
{
    if (!a_pfnThreadFunction)
        return TSFalse;
    Destroy();
    m_Context = a_Context;
    if (s_bFailThreadStarts.load(std::memory_order_relaxed))
        return TSFalse;
    auto * pRecord = new (std::nothrow) bSThreadRecord{pthread_t(), a_pfnThreadFunction, &m_Context};
    if (!pRecord)
        return TSFalse;
    if (pthread_create(&pRecord->m_Thread, nullptr, &ThreadStart, pRecord) != 0)
    {
        delete pRecord;
        return TSFalse;
    }
    m_hThread = pRecord;
    return TSTrue;
}

void bCThread::Destroy()
{
    if (bSThreadRecord * pRecord = AsRecord(m_hThread))
    {
        if (t_pCurrentRecord == pRecord)
        {
            // A thread cannot wait for itself; let it end on its own.
            pthread_detach(pRecord->m_Thread);
        }
        else
        {
            timespec Deadline;
            clock_gettime(CLOCK_REALTIME, &Deadline);
            Deadline.tv_sec += ms_u32DestroyWaitMs / 1000;
            Deadline.tv_nsec += static_cast<TSI64>(ms_u32DestroyWaitMs % 1000) * 1000000;
            if (Deadline.tv_nsec >= 1000000000)
            {
                Deadline.tv_sec += 1;
                Deadline.tv_nsec -= 1000000000;
            }
            if (pthread_timedjoin_np(pRecord->m_Thread, nullptr, &Deadline) == ETIMEDOUT)
            {
                g_OutputDebugString("bCThread::Destroy - the thread did not end within 3000 ms; waiting on.\n");
                pthread_join(pRecord->m_Thread, nullptr);
            }
        }
        delete pRecord;
    }
    m_hThread = nullptr;
    m_Context = bSThreadContext{nullptr, 0};
}

TSBool bCThread::IsValid() const
{
    return m_hThread != nullptr;
}

void * bCThread::GetHandle() const
{
    return m_hThread;
}

void bCThread::SetPriority(bEThreadPriority)
{
    // Thread priorities need privileges on Linux; every thread runs at the
    // default priority.
}

bCThread::bSThreadContext const & bCThread::GetContext() const
{
    return m_Context;
}

void bCThread::SetFailThreadStarts(TSBool a_bFail)
{
    s_bFailThreadStarts.store(a_bFail, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// bCThreadEx
// ---------------------------------------------------------------------------

TSBool bCThreadEx::ms_bEnableThreads = TSTrue;

bCThreadEx::bCThreadEx() : m_bRunning(TSFalse) {}

bCThreadEx::~bCThreadEx()
{
    // Wait for the worker before the lock it may hold goes away.
    Destroy();
}

TSBool bCThreadEx::StartThread()
{
    if (IsRunning())
        return TSFalse;
    Destroy();
    if (!ms_bEnableThreads)
    {
        RunWork();
        return TSTrue;
    }
    __atomic_store_n(&m_bRunning, TSTrue, __ATOMIC_RELEASE);
    if (!Create(bSThreadContext{this, 0}, &ThreadFunc))
    {
        // Nothing runs, so the object may be started again.
        __atomic_store_n(&m_bRunning, TSFalse, __ATOMIC_RELEASE);
        return TSFalse;
    }
    return TSTrue;
}

TSU32 bCThreadEx::ThreadFunc(void * a_pContext)
{
    auto * pThread = static_cast<bCThreadEx *>(static_cast<bSThreadContext *>(a_pContext)->m_pObject);
    pThread->RunWork();
    pThread->EndThread();
    return 0;
}

TS_FORCED_UNWIND_AWARE void bCThreadEx::RunWork()
{
    try
    {
        ThreadProc();
    }
    catch (abi::__forced_unwind &)
    {
        // EndThread inside the work: the flag is clear already.
        throw;
    }
    catch (...)
    {
        // An exception that escapes the work ends it.
    }
}

void bCThreadEx::EndThread()
{
    bool const bOnWorker = t_pCurrentRecord && t_pCurrentRecord->m_pArgument == &m_Context;
    __atomic_store_n(&m_bRunning, TSFalse, __ATOMIC_RELEASE);
    if (bOnWorker)
        pthread_exit(nullptr);
}

void bCThreadEx::WaitIfThreadFinished()
{
    while (IsRunning())
        sched_yield();
}

TSBool bCThreadEx::IsRunning() const
{
    return __atomic_load_n(&m_bRunning, __ATOMIC_ACQUIRE);
}

void bCThreadEx::SleepThread(TSU32 a_u32Milliseconds)
{
    timespec Wait;
    Wait.tv_sec  = a_u32Milliseconds / 1000;
    Wait.tv_nsec = static_cast<TSI64>(a_u32Milliseconds % 1000) * 1000000;
    while (nanosleep(&Wait, &Wait) != 0 && errno == EINTR)
    {
    }
}

void bCThreadEx::EnableThreads(TSBool a_bEnable)
{
    ms_bEnableThreads = a_bEnable;
}
