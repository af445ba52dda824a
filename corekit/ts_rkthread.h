#ifndef TS_RKTHREAD_H_INCLUDED
#define TS_RKTHREAD_H_INCLUDED

// Threads, events, critical sections, completion ports and diagnostics of the
// framework. Thread, event and port handles are opaque pointers, null when
// invalid.

#include "bedrock/kernel/ts_types.h"
#include "corekit/ts_rkwin.h"
#include "corekit_export.h"

// Critical sections: a recursive lock built inside the record.
COREKIT_EXPORT bool g_RKInitializeCriticalSection(CRITICAL_SECTION * a_pSection);
COREKIT_EXPORT bool g_RKEnterCriticalSection(CRITICAL_SECTION * a_pSection);
COREKIT_EXPORT void g_RKLeaveCriticalSection(CRITICAL_SECTION * a_pSection);
COREKIT_EXPORT void g_RKDeleteCriticalSection(CRITICAL_SECTION * a_pSection);

class COREKIT_EXPORT CRKCriticalSection
{
public:
    CRKCriticalSection();
    ~CRKCriticalSection();
    CRKCriticalSection(const CRKCriticalSection &)             = delete;
    CRKCriticalSection & operator=(const CRKCriticalSection &) = delete;

    bool Lock();
    bool Unlock();

private:
    bool Create();
    void Destroy();

    CRITICAL_SECTION m_Section;
};

// Threads.
typedef TSU32 (*RKThreadStartRoutine)(void * a_pParam);

COREKIT_EXPORT void * g_RKCreateThread(TSU32 a_StackSize, RKThreadStartRoutine a_pStart, void * a_pParam,
                                       bool a_bSuspended, TSU32 * a_pID);
// The exit code, or 259 while the thread runs.
COREKIT_EXPORT bool g_RKGetThreadExitCode(void * a_hThread, TSU32 * a_pExitCode);
// True once the thread's start routine has returned (whatever it returned).
COREKIT_EXPORT bool g_RKIsThreadFinished(void * a_hThread);
COREKIT_EXPORT int  g_RKGetThreadPriority(void * a_hThread);
COREKIT_EXPORT bool g_RKSetThreadPriority(void * a_hThread, int a_iPriority);
// A thread can be held only before it starts (created suspended); a running
// thread cannot be suspended or resumed here: all ones.
COREKIT_EXPORT TSU32 g_RKSuspendThread(void * a_hThread);
COREKIT_EXPORT TSU32 g_RKResumeThread(void * a_hThread);
COREKIT_EXPORT bool  g_RKCloseThread(void * a_hThread);
// 0 signalled, 0x102 timed out, all ones failed; all ones as the time waits
// for ever. Waits on threads and events.
COREKIT_EXPORT TSU32 g_RKWaitForSingleObject(void * a_hObject, TSU32 a_Milliseconds);

class COREKIT_EXPORT CRKThread
{
public:
    CRKThread();
    virtual ~CRKThread();
    CRKThread(const CRKThread &)             = delete;
    CRKThread & operator=(const CRKThread &) = delete;

    virtual bool InitInstance();
    virtual int  ExitInstance();
    virtual int  Run();

    bool  CreateThread(bool a_bSuspended, TSU32 a_StackSize);
    TSU32 SuspendThread();
    TSU32 ResumeThread();
    // True while the thread has not finished. A thread that ended keeps a
    // finished mark of its own, so an exit code of 259 does not read as
    // running.
    bool IsThreadActive() const;
    int  GetThreadPriority() const;
    bool SetThreadPriority(int a_iPriority);
    void SetAutoDelete(bool a_bAutoDelete);

    void * GetThreadHandle() const { return m_hThread; }
    TSU32  GetThreadID() const { return m_ThreadID; }
    bool   GetAutoDelete() const { return m_bAutoDelete; }

protected:
    virtual void OnInit();
    virtual void OnRun();
    virtual void OnExit();
    virtual void OnDelete();

    void Delete();

private:
    static TSU32 ThreadStart(void * a_pParam);

    void * m_hThread;
    TSU32  m_ThreadID;
    bool   m_bAutoDelete;
};

// Completion ports.
COREKIT_EXPORT void * g_RKCreateIoCompletionPort(void * a_hFile, void * a_hExistingPort, void * a_pKey,
                                                 TSU32 a_Threads);
COREKIT_EXPORT bool   g_RKCloseIoCompletionPort(void * a_hPort);
COREKIT_EXPORT bool   g_RKGetQueuedCompletionStatus(void * a_hPort, TSU32 * a_pBytes, void ** a_ppKey,
                                                    OVERLAPPED ** a_ppOverlapped, TSU32 a_Milliseconds);
COREKIT_EXPORT bool   g_RKPostQueuedCompletionStatus(void * a_hPort, TSU32 a_Bytes, void * a_pKey,
                                                     OVERLAPPED * a_pOverlapped);

class COREKIT_EXPORT CRKIoCompletionPort
{
public:
    CRKIoCompletionPort();
    ~CRKIoCompletionPort();
    CRKIoCompletionPort(const CRKIoCompletionPort &)             = delete;
    CRKIoCompletionPort & operator=(const CRKIoCompletionPort &) = delete;

    bool Create(void * a_hFile, void * a_pKey, TSU32 a_Threads);
    bool Close();
    bool GetQueuedStatus(TSU32 & a_Bytes, void ** a_ppKey, OVERLAPPED ** a_ppOverlapped, TSU32 a_Milliseconds) const;
    bool PostQueuedStatus(TSU32 a_Bytes, void * a_pKey, OVERLAPPED * a_pOverlapped);

    void * GetHandle() const { return m_hPort; }

private:
    void * m_hPort;
};

// Events. Named events are shared within the process: a second creation
// with the same name returns a handle to the same event.
COREKIT_EXPORT void * g_RKCreatEvent(const char * a_pcName, bool a_bManualReset, bool a_bInitiallySet);
COREKIT_EXPORT bool   g_RKDestroyEvent(void * a_hEvent);
COREKIT_EXPORT bool   g_RKSetEvent(void * a_hEvent, bool a_bSet);

// Diagnostics. The error box goes to the base library's message-box sink
// (never a modal box); the trace goes to its debug-output sink.
COREKIT_EXPORT void g_RKMsgBoxLastError();
COREKIT_EXPORT void g_RKTrace(const char * a_pcText);
COREKIT_EXPORT void g_RKTraceF(const char * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));
// Bad data: a file that does not read as its format says. The text, which
// names the file, goes to the trace as well and is reported as a fault error
// through the base library's error admin, which logs it; the load that met
// it fails and the program goes on. The source is the reporting code's own
// file, for the report's "Filename" line.
COREKIT_EXPORT void g_RKReportDataFault(const char * a_pcText, const char * a_pcSource, TSI32 a_iLine);

constexpr TSU32 RK_TRACE_BUFFER_SIZE = 16384;

#endif
