#ifndef TS_THREAD_H_INCLUDED
#define TS_THREAD_H_INCLUDED

// Worker threads. bCThread starts a thread function on a context copied into
// the object; bCThreadEx runs a work function that the derived class
// supplies, once per StartThread.

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_types.h"

class BEDROCK_EXPORT bCThread
{
public:
    // The thread's argument. The thread function receives its address inside
    // the object.
    struct bSThreadContext
    {
        void * m_pObject;
        TSU32  m_u32Value;
    };

    // Priorities keep their platform values; the Linux stand-in ignores them.
    enum bEThreadPriority : TSI32
    {
        bEThreadPriority_Idle         = -15,
        bEThreadPriority_Lowest       = -2,
        bEThreadPriority_BelowNormal  = -1,
        bEThreadPriority_Normal       = 0,
        bEThreadPriority_AboveNormal  = 1,
        bEThreadPriority_Highest      = 2,
        bEThreadPriority_TimeCritical = 15
    };

    typedef TSU32 (*bFThreadFunction)(void * a_pContext);

    // How long Destroy waits before it says so on the debug output. It waits
    // on after that: the running thread still uses the context in here.
    static constexpr TSU32 ms_u32DestroyWaitMs = 3000;

public:
    bCThread();
    // A copy takes the context but no thread: one thread has one owner.
    bCThread(bCThread const & a_Source);
    virtual ~bCThread();
    bCThread & operator=(bCThread const & a_Source);

public:
    // Copies the context into the object and starts the thread function on
    // its address; false when the platform cannot start a thread. A thread
    // the object still owns is waited for first.
    TSBool Create(bSThreadContext const & a_Context, bFThreadFunction a_pfnThreadFunction);
    // Waits for the thread to end, then forgets handle and context.
    void                    Destroy();
    TSBool                  IsValid() const;
    void *                  GetHandle() const;
    void                    SetPriority(bEThreadPriority a_enuPriority);
    bSThreadContext const & GetContext() const;

    // For tests: makes every thread start fail as when the platform has no
    // resources left.
    static void SetFailThreadStarts(TSBool a_bFail);

protected:
    void *          m_hThread;
    bSThreadContext m_Context;
};

class BEDROCK_EXPORT bCThreadEx : public bCThread
{
public:
    static TSBool ms_bEnableThreads; // false: StartThread does the work on the caller

public:
    bCThreadEx();
    ~bCThreadEx() override;

    bCThreadEx(bCThreadEx const &)             = delete;
    bCThreadEx & operator=(bCThreadEx const &) = delete;

public:
    // Starts the work on a thread of its own; false while the work runs or
    // when no thread could be started.
    TSBool StartThread();
    // Ends the work: clears the running flag and, on the worker thread
    // itself, ends that thread.
    void EndThread();
    // Yields until the work has finished.
    void         WaitIfThreadFinished();
    TSBool       IsRunning() const;
    static void  SleepThread(TSU32 a_u32Milliseconds);
    static void  EnableThreads(TSBool a_bEnable);
    static TSU32 ThreadFunc(void * a_pContext);

protected:
    // The work; every derived class supplies it. A derived class whose work
    // reads its own members waits for the work (WaitIfThreadFinished or
    // Destroy) in its own destructor.
    virtual void ThreadProc() = 0;

protected:
    bCCriticalSection m_CriticalSection; // for the derived classes

private:
    void RunWork();

    TSBool m_bRunning;
};

#endif
