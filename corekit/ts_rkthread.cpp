// Threads, events, locks and completion ports over pthreads and the standard
// library's mutexes and condition variables. Every handle is a box that is
// registered while it lives, so a closed or foreign handle fails cleanly
// instead of being dereferenced.

#include "corekit/ts_rkthread.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <set>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/posix/ts_posix.h"
#include "corekit/ts_rkunknown.h"

namespace
{
    // Kept in each object so that a handle can be checked before its object is cast to the
    // concrete type.
    enum class EKind : TSU32
    {
        Thread,
        Event,
        Port
    };

    // Common base that lets one handle table and one wait function serve threads, events and ports
    // alike. The kind is fixed at construction, so it can be read without taking the object's own
    // mutex.
    struct SKernelObject
    {
        explicit SKernelObject(EKind a_Kind) : Kind(a_Kind) {}
        virtual ~SKernelObject() = default;
        // Waits until signalled; false on time-out.
        virtual bool Wait(TSU32 a_Milliseconds) = 0;
        const EKind  Kind;
    };

    // A handle is the address of one of these boxes, not of the object itself. Two handles can
    // therefore share one object, as two creations of the same named event do, and each is closed
    // on its own.
    struct SHandleBox
    {
        std::shared_ptr<SKernelObject> Object;
    };

    // Every live handle box. Never destroyed: threads may still close
    // handles while the process ends.
    std::mutex & HandleLock()
    {
        // This mutex guards the set of live handles and also the map of named events. It is not
        // recursive, so code that holds it must not call MakeHandle, LookUp or CloseHandleOfKind.
        static std::mutex * s_pLock = new std::mutex;
        return *s_pLock;
    }
    std::set<void *> & LiveHandles()
    {
        static std::set<void *> * s_pHandles = new std::set<void *>;
        return *s_pHandles;
    }

    // The object must not be null, because closing reads its kind through the box without a check.
    // The box belongs to the live set until CloseHandleOfKind removes and deletes it.
    void * MakeHandle(std::shared_ptr<SKernelObject> a_pObject)
    {
        SHandleBox *                pBox = new SHandleBox{std::move(a_pObject)};
        std::lock_guard<std::mutex> Guard(HandleLock());
        LiveHandles().insert(pBox);
        return pBox;
    }

    std::shared_ptr<SKernelObject> LookUp(void * a_hHandle)
    {
        if (!a_hHandle)
            return nullptr;
        std::lock_guard<std::mutex> Guard(HandleLock());
        // Membership is tested on the pointer value alone, and the box is read only after it is
        // found.
        if (LiveHandles().count(a_hHandle) == 0)
            return nullptr;
        // The shared pointer is copied while the lock is held. The caller then owns a reference,
        // so the object outlives a close made by another thread in the middle of a call or a wait.
        return static_cast<SHandleBox *>(a_hHandle)->Object;
    }

    template <class T> std::shared_ptr<T> LookUpKind(void * a_hHandle, EKind a_Kind)
    {
        std::shared_ptr<SKernelObject> pObject = LookUp(a_hHandle);
        // The kind check is what makes the unchecked static cast below valid: T must be the type
        // that is built with this kind.
        if (!pObject || pObject->Kind != a_Kind)
            return nullptr;
        return std::static_pointer_cast<T>(pObject);
    }

    // Drops one handle, not necessarily the object. A null or unknown handle, or one of another
    // kind, gives false and leaves the table as it was.
    bool CloseHandleOfKind(void * a_hHandle, EKind a_Kind)
    {
        SHandleBox * pBox = nullptr;
        {
            std::lock_guard<std::mutex> Guard(HandleLock());
            if (!a_hHandle || LiveHandles().count(a_hHandle) == 0)
                return false;
            pBox = static_cast<SHandleBox *>(a_hHandle);
            if (pBox->Object->Kind != a_Kind)
                return false;
            // Check and removal happen under one lock, so of two threads closing the same handle
            // only one gets past this point to delete the box.
            LiveHandles().erase(a_hHandle);
        }
        // Deleting the box may release the last reference and run the object's destructor, so it
        // is done after the table lock is released.
        delete pBox;
        return true;
    }

    // The caller must hold a_Lock, and holds it again on return, so it can act on the state the
    // predicate saw. The predicate is tested again after each wake-up, which absorbs spurious
    // ones. A time of 0 tests once and returns without blocking.
    template <class Predicate>
    bool WaitFor(std::condition_variable & a_Condition, std::unique_lock<std::mutex> & a_Lock, TSU32 a_Milliseconds,
                 Predicate a_Ready)
    {
        if (a_Milliseconds == RK_INFINITE)
        {
            a_Condition.wait(a_Lock, a_Ready);
            return true;
        }
        return a_Condition.wait_for(a_Lock, std::chrono::milliseconds(a_Milliseconds), a_Ready);
    }

    // ---------------------------------------------------------------------
    // Threads
    // ---------------------------------------------------------------------

    struct SThread : SKernelObject
    {
        SThread() : SKernelObject(EKind::Thread) {}

        bool Wait(TSU32 a_Milliseconds) override
        {
            std::unique_lock<std::mutex> Lock(Mutex);
            // Finished is never cleared, so once the thread has ended each later wait succeeds at
            // once, for any number of waiters.
            return WaitFor(Condition, Lock, a_Milliseconds, [this] { return Finished; });
        }

        // Guards the fields below that change while the thread lives. Start and Param are written
        // before the native thread exists and are only read afterwards, so they are used without
        // it.
        std::mutex              Mutex;
        // Shared by two kinds of waiter: the new thread waiting for its suspend count to reach 0,
        // and other threads waiting for it to finish.
        std::condition_variable Condition;
        // The start routine is entered only when this is 0. It has no effect once Started is set.
        TSU32                   SuspendCount = 0;
        bool                    Started      = false; // the start routine has been entered
        bool                    Finished     = false;
        TSU32                   ExitCode     = RK_STILL_ACTIVE;
        int                     Priority     = 0;
        RKThreadStartRoutine    Start        = nullptr;
        void *                  Param        = nullptr;
    };

    // Carries a reference of its own into the new thread, so the SThread stays alive even if the
    // creator closes the handle at once.
    struct SThreadStart
    {
        std::shared_ptr<SThread> Thread;
    };

    void * ThreadEntry(void * a_pArgument)
    {
        // From here the new thread owns the start record. The creator deletes it only when
        // pthread_create fails, in which case this function never runs.
        std::unique_ptr<SThreadStart> pStart(static_cast<SThreadStart *>(a_pArgument));
        std::shared_ptr<SThread>      pThread = std::move(pStart->Thread);
        {
            std::unique_lock<std::mutex> Lock(pThread->Mutex);
            pThread->Condition.wait(Lock, [&] { return pThread->SuspendCount == 0; });
            // Set under the same lock as the count test, so a suspend call either raises the count
            // before this point and holds the thread, or sees Started and is refused.
            pThread->Started = true;
        }
        // Runs without the mutex, so other threads can query the state or wait with a time-out in
        // the meantime.
        TSU32 ExitCode = pThread->Start(pThread->Param);
        {
            std::lock_guard<std::mutex> Guard(pThread->Mutex);
            // Exit code and finished mark change together under the lock, so a reader that sees
            // Finished also sees the final code.
            pThread->ExitCode = ExitCode;
            pThread->Finished = true;
        }
        pThread->Condition.notify_all();
        return nullptr;
    }

    // Identifiers are a running count starting at 1, and are not the native pthread identifiers.
    std::atomic<TSU32> s_NextThreadID{1};

    // ---------------------------------------------------------------------
    // Events
    // ---------------------------------------------------------------------

    struct SEvent : SKernelObject
    {
        SEvent(bool a_bManual, bool a_bSet) : SKernelObject(EKind::Event), Manual(a_bManual), Set(a_bSet) {}

        bool Wait(TSU32 a_Milliseconds) override
        {
            std::unique_lock<std::mutex> Lock(Mutex);
            if (!WaitFor(Condition, Lock, a_Milliseconds, [this] { return Set; }))
                return false;
            // An automatic event is consumed by the wait that succeeds. The lock is still held
            // from the test, so of several woken waiters one takes the signal and the rest find
            // Set false and go on waiting.
            if (!Manual)
                Set = false;
            return true;
        }

        std::mutex              Mutex;
        std::condition_variable Condition;
        const bool              Manual;
        bool                    Set;
        // Empty for an unnamed event. It is written before the event is reachable through a handle
        // and not changed later, so it is read without the event's mutex.
        std::string             Name;
    };

    // Guarded by HandleLock. The weak pointers let a name be found without keeping its event
    // alive: the event ends with its last handle or running wait.
    std::map<std::string, std::weak_ptr<SEvent>> & NamedEvents()
    {
        static auto * s_pEvents = new std::map<std::string, std::weak_ptr<SEvent>>;
        return *s_pEvents;
    }

    // ---------------------------------------------------------------------
    // Completion ports
    // ---------------------------------------------------------------------

    struct SPacket
    {
        TSU32        Bytes;
        void *       Key;
        OVERLAPPED * Overlapped;
    };

    struct SPort : SKernelObject
    {
        SPort() : SKernelObject(EKind::Port) {}

        // Present only because the base demands it. g_RKWaitForSingleObject turns ports away
        // before calling Wait; packets are fetched with g_RKGetQueuedCompletionStatus.
        bool Wait(TSU32) override { return false; }

        void Post(const SPacket & a_Packet)
        {
            {
                std::lock_guard<std::mutex> Guard(Mutex);
                Packets.push_back(a_Packet);
            }
            // One packet can satisfy only one reader, so a single waiter is woken.
            Condition.notify_one();
        }

        std::mutex              Mutex;
        std::condition_variable Condition;
        std::deque<SPacket>     Packets;
    };
} // namespace

// ---------------------------------------------------------------------------
// Critical sections
// ---------------------------------------------------------------------------

static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::Storage));
// The lock is constructed inside the record's own storage, so the build stops on a platform whose
// recursive mutex needs more room or a stricter alignment.
static_assert(alignof(std::recursive_mutex) <= 16);

bool g_RKInitializeCriticalSection(CRITICAL_SECTION * a_pSection)
{
    if (!a_pSection)
        return false;
    // Placement new allocates nothing. The non-null Lock pointer also marks the section as
    // initialised, which is what the enter, leave and delete functions test. Call this only on a
    // section that holds no live lock.
    a_pSection->Lock = ::new (a_pSection->Storage) std::recursive_mutex;
    return true;
}

bool g_RKEnterCriticalSection(CRITICAL_SECTION * a_pSection)
{
    if (!a_pSection || !a_pSection->Lock)
        return false;
    // Blocks until the lock is free. The owning thread may enter again, and must then leave as
    // many times as it entered.
    static_cast<std::recursive_mutex *>(a_pSection->Lock)->lock();
    return true;
}

void g_RKLeaveCriticalSection(CRITICAL_SECTION * a_pSection)
{
    if (a_pSection && a_pSection->Lock)
        static_cast<std::recursive_mutex *>(a_pSection->Lock)->unlock();
}

void g_RKDeleteCriticalSection(CRITICAL_SECTION * a_pSection)
{
    if (!a_pSection || !a_pSection->Lock)
        return;
    // The mutex lives in the record, so only its destructor is run and no memory is freed. No
    // thread may hold the lock at this point. Clearing the pointer makes a second delete do
    // nothing and a later enter return false.
    static_cast<std::recursive_mutex *>(a_pSection->Lock)->~recursive_mutex();
    a_pSection->Lock = nullptr;
}

// The record is value-initialised before Create builds the lock in it, and the lock lasts as long
// as this object.
CRKCriticalSection::CRKCriticalSection() : m_Section{}
{
    Create();
}

CRKCriticalSection::~CRKCriticalSection()
{
    Destroy();
}

bool CRKCriticalSection::Lock()
{
    return g_RKEnterCriticalSection(&m_Section);
}

bool CRKCriticalSection::Unlock()
{
    g_RKLeaveCriticalSection(&m_Section);
    // Leaving a section reports no result, so this is true even if there was no lock to release.
    return true;
}

bool CRKCriticalSection::Create()
{
    return g_RKInitializeCriticalSection(&m_Section);
}

void CRKCriticalSection::Destroy()
{
    g_RKDeleteCriticalSection(&m_Section);
}

// ---------------------------------------------------------------------------
// Threads
// ---------------------------------------------------------------------------

void * g_RKCreateThread(TSU32 a_StackSize, RKThreadStartRoutine a_pStart, void * a_pParam, bool a_bSuspended,
                        TSU32 * a_pID)
{
    if (!a_pStart)
        return nullptr;
    auto pThread          = std::make_shared<SThread>();
    pThread->Start        = a_pStart;
    pThread->Param        = a_pParam;
    // The native thread is started in either case; a suspended one waits in ThreadEntry until
    // g_RKResumeThread brings this count to 0.
    pThread->SuspendCount = a_bSuspended ? 1 : 0;

    pthread_attr_t Attributes;
    if (::pthread_attr_init(&Attributes) != 0)
        return nullptr;
    ::pthread_attr_setdetachstate(&Attributes, PTHREAD_CREATE_DETACHED);
    if (a_StackSize != 0)
    {
        // A size of 0 keeps the system default. Other sizes are raised to the platform minimum and
        // rounded up to whole pages, since pthread_attr_setstacksize may refuse other values. With
        // 4096-byte pages, 20000 gives (20000 + 4095) / 4096 = 5 pages, or 20480 bytes.
        std::size_t uStack = a_StackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : a_StackSize;
        std::size_t uPage  = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        uStack             = (uStack + uPage - 1) / uPage * uPage;
        ::pthread_attr_setstacksize(&Attributes, uStack);
    }
    // The identifier is given out before the thread can run: a thread
    // object may already be gone when the creation returns.
    TSU32 ID = s_NextThreadID.fetch_add(1);
    if (a_pID)
        *a_pID = ID;
    auto *    pStart = new SThreadStart{pThread};
    pthread_t Native;
    int       iResult = ::pthread_create(&Native, &Attributes, &ThreadEntry, pStart);
    ::pthread_attr_destroy(&Attributes);
    if (iResult != 0)
    {
        // ThreadEntry did not run, so the start record still belongs to this function.
        delete pStart;
        // The pthread functions return their error instead of setting errno. It is copied there so
        // that g_RKMsgBoxLastError can show it.
        errno = iResult;
        return nullptr;
    }
    // The thread may already be running, or even finished, by now. Its state is kept in the
    // SThread, so the handle still reports the right result.
    return MakeHandle(pThread);
}

bool g_RKGetThreadExitCode(void * a_hThread, TSU32 * a_pExitCode)
{
    auto pThread = LookUpKind<SThread>(a_hThread, EKind::Thread);
    if (!pThread || !a_pExitCode)
        return false;
    std::lock_guard<std::mutex> Guard(pThread->Mutex);
    *a_pExitCode = pThread->Finished ? pThread->ExitCode : RK_STILL_ACTIVE;
    return true;
}

bool g_RKIsThreadFinished(void * a_hThread)
{
    auto pThread = LookUpKind<SThread>(a_hThread, EKind::Thread);
    if (!pThread)
        return false;
    std::lock_guard<std::mutex> Guard(pThread->Mutex);
    return pThread->Finished;
}

int g_RKGetThreadPriority(void * a_hThread)
{
    auto pThread = LookUpKind<SThread>(a_hThread, EKind::Thread);
    // The error value is itself an int, so a caller must not record it as a priority if it wants
    // to tell the two apart.
    if (!pThread)
        return 0x7FFFFFFF; // the Windows error value of a priority query
    std::lock_guard<std::mutex> Guard(pThread->Mutex);
    return pThread->Priority;
}

bool g_RKSetThreadPriority(void * a_hThread, int a_iPriority)
{
    // Priorities are recorded only: the scheduler is left alone.
    auto pThread = LookUpKind<SThread>(a_hThread, EKind::Thread);
    if (!pThread)
        return false;
    std::lock_guard<std::mutex> Guard(pThread->Mutex);
    pThread->Priority = a_iPriority;
    return true;
}

TSU32 g_RKSuspendThread(void * a_hThread)
{
    auto pThread = LookUpKind<SThread>(a_hThread, EKind::Thread);
    if (!pThread)
        return 0xFFFFFFFF;
    std::lock_guard<std::mutex> Guard(pThread->Mutex);
    if (pThread->Started)
        return 0xFFFFFFFF;
    // Returns the count before the call. For a thread created suspended, a suspend returns 1 and
    // leaves 2; two resumes then return 2 and 1, and only the second lets the thread start.
    return pThread->SuspendCount++;
}

TSU32 g_RKResumeThread(void * a_hThread)
{
    auto pThread = LookUpKind<SThread>(a_hThread, EKind::Thread);
    if (!pThread)
        return 0xFFFFFFFF;
    TSU32 Previous;
    {
        std::lock_guard<std::mutex> Guard(pThread->Mutex);
        // A count of 0 is refused as well, which keeps the unsigned count from wrapping round.
        if (pThread->Started || pThread->SuspendCount == 0)
            return 0xFFFFFFFF;
        Previous = pThread->SuspendCount--;
    }
    // All waiters are woken because threads waiting for the end use the same condition. Waking
    // just one could pick such a waiter and leave the new thread asleep.
    pThread->Condition.notify_all();
    return Previous;
}

bool g_RKCloseThread(void * a_hThread)
{
    return CloseHandleOfKind(a_hThread, EKind::Thread);
}

TSU32 g_RKWaitForSingleObject(void * a_hObject, TSU32 a_Milliseconds)
{
    std::shared_ptr<SKernelObject> pObject = LookUp(a_hObject);
    // A port has no signalled state to wait for, so it counts as a failure, like an unknown
    // handle, and not as a time-out.
    if (!pObject || pObject->Kind == EKind::Port)
        return RK_WAIT_FAILED;
    // A successful wait on an automatic event also resets it, so this call can change the object's
    // state.
    return pObject->Wait(a_Milliseconds) ? RK_WAIT_OBJECT_0 : RK_WAIT_TIMEOUT;
}

CRKThread::CRKThread() : m_hThread(nullptr), m_ThreadID(0xFFFFFFFF), m_bAutoDelete(true) {}

CRKThread::~CRKThread()
{
    // Closes the handle only. It neither stops the thread nor waits for it, and the thread's own
    // reference keeps its SThread alive, so a thread can destroy its own object here.
    if (m_hThread)
        g_RKCloseThread(m_hThread);
}

bool CRKThread::InitInstance()
{
    OnInit();
    return true;
}

int CRKThread::ExitInstance()
{
    OnExit();
    // With automatic deletion on, this object may be gone after this call, so nothing after it may
    // use a member. An override that calls this base version must keep to the same rule.
    Delete();
    return 0;
}

int CRKThread::Run()
{
    // A false result from InitInstance skips OnRun but not ExitInstance, so OnExit and the
    // deletion still take place. ExitInstance comes last because it may delete this object.
    if (InitInstance())
        OnRun();
    return ExitInstance();
}

bool CRKThread::CreateThread(bool a_bSuspended, TSU32 a_StackSize)
{
    // The thread is held until the handle is stored: a thread that deletes
    // its object when it ends must find the handle to close. Once it is let
    // go, this object is not touched again.
    void * hThread = g_RKCreateThread(a_StackSize, &CRKThread::ThreadStart, this, true, &m_ThreadID);
    if (!hThread)
        return false;
    m_hThread = hThread;
    // When the caller asked for a suspended thread, the hold is left in place and ResumeThread
    // must be called to start it.
    if (!a_bSuspended)
        g_RKResumeThread(hThread);
    return true;
}

TSU32 CRKThread::SuspendThread()
{
    return g_RKSuspendThread(m_hThread);
}

TSU32 CRKThread::ResumeThread()
{
    return g_RKResumeThread(m_hThread);
}

bool CRKThread::IsThreadActive() const
{
    if (!m_hThread)
        return false;
    TSU32 ExitCode = 0;
    if (!g_RKGetThreadExitCode(m_hThread, &ExitCode))
        return false;
    // The two queries lock separately, so the thread may finish between them. The code then still
    // reads as active, but the second test sees the end and the result is false.
    return ExitCode == RK_STILL_ACTIVE && !g_RKIsThreadFinished(m_hThread);
}

int CRKThread::GetThreadPriority() const
{
    return g_RKGetThreadPriority(m_hThread);
}

bool CRKThread::SetThreadPriority(int a_iPriority)
{
    return g_RKSetThreadPriority(m_hThread, a_iPriority);
}

void CRKThread::SetAutoDelete(bool a_bAutoDelete)
{
    // Deletion is on by default. An object that was not made by the memory administrator needs
    // this switched off before its thread reaches ExitInstance.
    m_bAutoDelete = a_bAutoDelete;
}

void CRKThread::OnInit() {}
void CRKThread::OnRun() {}
void CRKThread::OnExit() {}
void CRKThread::OnDelete() {}

void CRKThread::Delete()
{
    if (!m_bAutoDelete)
        return;
    // The hook runs while the object is still whole, so an override can still use its members.
    OnDelete();
    // The object lives in memory of the memory administrator.
    g_RKDeleteObject(this);
}

TSU32 CRKThread::ThreadStart(void * a_pParam)
{
    if (!a_pParam)
        return 0;
    // The object may no longer exist when Run returns, so only the returned value is used. It
    // becomes the thread's exit code.
    return static_cast<TSU32>(static_cast<CRKThread *>(a_pParam)->Run());
}

// ---------------------------------------------------------------------------
// Completion ports
// ---------------------------------------------------------------------------

void * g_RKCreateIoCompletionPort(void * a_hFile, void * a_hExistingPort, void * a_pKey, TSU32)
{
    // The invalid handle value means that no file is given. With no existing port either, the call
    // just makes an empty port; with one there is nothing to do and it fails.
    bool   bNoFile = a_hFile == RK_INVALID_HANDLE_VALUE;
    void * hPort   = a_hExistingPort;
    if (hPort)
    {
        if (bNoFile || !LookUpKind<SPort>(hPort, EKind::Port))
            return nullptr;
    }
    if (!bNoFile)
    {
        int iFd = g_RKFdFromHandle(a_hFile);
        if (iFd < 0)
            return nullptr;
        bool bCreated = false;
        if (!hPort)
        {
            hPort    = MakeHandle(std::make_shared<SPort>());
            // Remembers who made the port, so that a failure below closes only a port made by this
            // call and leaves the caller's own one open.
            bCreated = true;
        }
        // Only directory watches complete through a port on this platform;
        // other files are read synchronously and need no association.
        if (!g_RKAssociateDirectoryWatch(iFd, hPort, a_pKey) && ::fcntl(iFd, F_GETFD) < 0)
        {
            if (bCreated)
                g_RKCloseIoCompletionPort(hPort);
            return nullptr;
        }
        return hPort;
    }
    return MakeHandle(std::make_shared<SPort>());
}

bool g_RKCloseIoCompletionPort(void * a_hPort)
{
    return CloseHandleOfKind(a_hPort, EKind::Port);
}

bool g_RKGetQueuedCompletionStatus(void * a_hPort, TSU32 * a_pBytes, void ** a_ppKey, OVERLAPPED ** a_ppOverlapped,
                                   TSU32 a_Milliseconds)
{
    // The reference keeps the port and its queue alive during the wait, even if its handle is
    // closed meanwhile.
    auto pPort = LookUpKind<SPort>(a_hPort, EKind::Port);
    if (!pPort)
        return false;
    std::unique_lock<std::mutex> Lock(pPort->Mutex);
    if (!WaitFor(pPort->Condition, Lock, a_Milliseconds, [&] { return !pPort->Packets.empty(); }))
    {
        // A null overlapped pointer marks the time-out; the byte count and key are left untouched.
        // With an invalid port none of the outputs is written.
        if (a_ppOverlapped)
            *a_ppOverlapped = nullptr;
        return false;
    }
    // The lock is still held from the wait, so no other reader can take the packet between the
    // test and the removal. Packets leave in the order they were posted.
    SPacket Packet = pPort->Packets.front();
    pPort->Packets.pop_front();
    if (a_pBytes)
        *a_pBytes = Packet.Bytes;
    if (a_ppKey)
        *a_ppKey = Packet.Key;
    if (a_ppOverlapped)
        *a_ppOverlapped = Packet.Overlapped;
    return true;
}

bool g_RKPostQueuedCompletionStatus(void * a_hPort, TSU32 a_Bytes, void * a_pKey, OVERLAPPED * a_pOverlapped)
{
    auto pPort = LookUpKind<SPort>(a_hPort, EKind::Port);
    if (!pPort)
        return false;
    pPort->Post(SPacket{a_Bytes, a_pKey, a_pOverlapped});
    return true;
}

bool g_RKPostToPort(void * a_hPort, TSU32 a_Bytes, void * a_pKey, OVERLAPPED * a_pOverlapped)
{
    return g_RKPostQueuedCompletionStatus(a_hPort, a_Bytes, a_pKey, a_pOverlapped);
}

bool g_RKIsCompletionPort(void * a_hPort)
{
    return LookUpKind<SPort>(a_hPort, EKind::Port) != nullptr;
}

CRKIoCompletionPort::CRKIoCompletionPort() : m_hPort(nullptr) {}

CRKIoCompletionPort::~CRKIoCompletionPort()
{
    Close();
}

bool CRKIoCompletionPort::Create(void * a_hFile, void * a_pKey, TSU32 a_Threads)
{
    // The first call makes the port; later calls pass it in again and tie further files to it. On
    // failure m_hPort keeps its earlier value.
    void * hPort = g_RKCreateIoCompletionPort(a_hFile, m_hPort, a_pKey, a_Threads);
    if (!hPort)
        return false;
    m_hPort = hPort;
    return true;
}

bool CRKIoCompletionPort::Close()
{
    // Closing without a port counts as success, so the destructor can call this after an explicit
    // Close.
    if (!m_hPort)
        return true;
    if (!g_RKCloseIoCompletionPort(m_hPort))
        return false;
    m_hPort = nullptr;
    return true;
}

bool CRKIoCompletionPort::GetQueuedStatus(TSU32 & a_Bytes, void ** a_ppKey, OVERLAPPED ** a_ppOverlapped,
                                          TSU32 a_Milliseconds) const
{
    return g_RKGetQueuedCompletionStatus(m_hPort, &a_Bytes, a_ppKey, a_ppOverlapped, a_Milliseconds);
}

bool CRKIoCompletionPort::PostQueuedStatus(TSU32 a_Bytes, void * a_pKey, OVERLAPPED * a_pOverlapped)
{
    return g_RKPostQueuedCompletionStatus(m_hPort, a_Bytes, a_pKey, a_pOverlapped);
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void * g_RKCreatEvent(const char * a_pcName, bool a_bManualReset, bool a_bInitiallySet)
{
    if (!a_pcName || !*a_pcName)
        return MakeHandle(std::make_shared<SEvent>(a_bManualReset, a_bInitiallySet));
    // Held from the name lookup until the new handle is registered, so two threads creating the
    // same name get the same event. MakeHandle takes this lock itself, so its steps are repeated
    // below.
    std::lock_guard<std::mutex> Guard(HandleLock());
    auto &                      Events = NamedEvents();
    // Indexing adds an empty entry for a new name. That entry, like one whose event has already
    // ended, yields null here and is filled below.
    std::shared_ptr<SEvent>     pEvent = Events[a_pcName].lock();
    // When the event already exists, the reset mode and initial state passed in are ignored and it
    // keeps its own.
    if (!pEvent)
    {
        pEvent           = std::make_shared<SEvent>(a_bManualReset, a_bInitiallySet);
        pEvent->Name     = a_pcName;
        Events[a_pcName] = pEvent;
    }
    SHandleBox * pBox = new SHandleBox{pEvent};
    LiveHandles().insert(pBox);
    return pBox;
}

bool g_RKDestroyEvent(void * a_hEvent)
{
    std::string strName;
    {
        // The inner block drops this reference before the expiry test below; otherwise the event
        // would still count as alive and its name would stay in the map.
        auto pEvent = LookUpKind<SEvent>(a_hEvent, EKind::Event);
        if (!pEvent)
            return false;
        strName = pEvent->Name;
    }
    if (!CloseHandleOfKind(a_hEvent, EKind::Event))
        return false;
    if (!strName.empty())
    {
        std::lock_guard<std::mutex> Guard(HandleLock());
        auto                        It = NamedEvents().find(strName);
        // The name is removed only when no one holds the event. With two handles to it, closing
        // the first leaves the entry and closing the second removes it.
        if (It != NamedEvents().end() && It->second.expired())
            NamedEvents().erase(It);
    }
    return true;
}

bool g_RKSetEvent(void * a_hEvent, bool a_bSet)
{
    auto pEvent = LookUpKind<SEvent>(a_hEvent, EKind::Event);
    if (!pEvent)
        return false;
    {
        std::lock_guard<std::mutex> Guard(pEvent->Mutex);
        // This is a flag, not a count: setting an automatic event twice before anyone waits lets
        // one waiter through, not two.
        pEvent->Set = a_bSet;
    }
    // All waiters are woken since a manual event releases every one of them; for an automatic
    // event they recheck the flag in Wait. Clearing gives nobody a reason to wake.
    if (a_bSet)
        pEvent->Condition.notify_all();
    return true;
}

// ---------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------

void g_RKMsgBoxLastError()
{
    // Read first, because later library calls may overwrite errno.
    int          iError = errno;
    char         acText[256];
    // This relies on the GNU form of strerror_r, which returns the text and may leave acText
    // unused, so the returned pointer is what must be shown.
    const char * pcText = ::strerror_r(iError, acText, sizeof(acText));
    g_MessageBox(nullptr, pcText, "Error", MB_OK | MB_ICONINFORMATION);
}

void g_RKTrace(const char * a_pcText)
{
    if (a_pcText)
        g_OutputDebugString(a_pcText);
}

namespace
{
    struct STraceBuffer
    {
        CRKCriticalSection Lock;
        char               Text[RK_TRACE_BUFFER_SIZE];
    };

    // Made on first use and never destroyed, so that a trace from any thread
    // during shut-down still finds it.
    STraceBuffer & TraceBuffer()
    {
        static STraceBuffer * s_pBuffer = new STraceBuffer;
        return *s_pBuffer;
    }
} // namespace

void g_RKTraceF(const char * a_pcFormat, ...)
{
    if (!a_pcFormat)
        return;
    STraceBuffer & Buffer = TraceBuffer();
    // There is one buffer for all threads, so the lock is held from the clearing until the text
    // has been handed to the output sink.
    Buffer.Lock.Lock();
    std::memset(Buffer.Text, 0, sizeof(Buffer.Text));
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    // Longer text is cut to 16383 characters plus the terminating zero.
    std::vsnprintf(Buffer.Text, sizeof(Buffer.Text), a_pcFormat, Arguments);
    va_end(Arguments);
    g_OutputDebugString(Buffer.Text);
    Buffer.Lock.Unlock();
}

void g_RKReportDataFault(const char * a_pcText, const char * a_pcSource, TSI32 a_iLine)
{
    // The text is passed to a %s conversion below, which must not receive a null pointer.
    if (!a_pcText)
        a_pcText = "";
    // The text goes in as an argument and not as the format, so a percent sign in a file name is
    // printed as it stands.
    g_RKTraceF("%s\n", a_pcText);
    bCErrorAdmin::GetInstance().CallFaultError(a_pcText, a_pcSource, a_iLine);
}
