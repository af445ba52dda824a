#include "archivist/ts_fileaccess.h"

#include <mutex>

#include "archivist/ts_filestream.h"

// ---------------------------------------------------------------------------
// CRKLazyBufferedFileStream
// ---------------------------------------------------------------------------

CRKLazyBufferedFileStream::CRKLazyBufferedFileStream(const SRKAsynFileReadDesc & a_Desc)
    : m_pInner(nullptr), m_pfnRead(a_Desc.ReadCallback), m_pfnWrite(a_Desc.WriteCallback), m_UserData(a_Desc.UserData),
      m_Mode(ms_ModeRead), m_AtomicState(1), m_pWriteResult(std::make_shared<SWriteResult>())
{
}

CRKLazyBufferedFileStream::CRKLazyBufferedFileStream(const CRKLazyBufferedFileStream & a_Other)
    : m_strPath(a_Other.m_strPath), m_pInner(a_Other.AcquireInner()), m_pfnRead(a_Other.m_pfnRead),
      m_pfnWrite(a_Other.m_pfnWrite), m_UserData(a_Other.m_UserData), m_Mode(a_Other.m_Mode), m_AtomicState(0),
      m_pWriteResult(a_Other.m_pWriteResult), m_pShared(a_Other.m_pShared), m_bWriteBehind(true)
{
    if (IRKFileStream2 * pInner = AcquireInner())
        pInner->AddRef();
}

CRKLazyBufferedFileStream::~CRKLazyBufferedFileStream()
{
    Close();
}

CRKLazyBufferedFileStream * CRKLazyBufferedFileStream::Create(const bCString & a_strPath, ERKFileAccess a_Access,
                                                              const SRKAsynFileReadDesc & a_Desc)
{
    CRKLazyBufferedFileStream * pStream = g_RKNewObject<CRKLazyBufferedFileStream>(a_Desc);
    pStream->AddRef();
    if (!pStream->Open(a_strPath, a_Access))
    {
        pStream->Release();
        return nullptr;
    }
    return pStream;
}

void CRKLazyBufferedFileStream::ReleaseInner()
{
    if (IRKFileStream2 * pInner = m_pInner.exchange(nullptr, std::memory_order_acq_rel))
        pInner->Release();
}

bool CRKLazyBufferedFileStream::Open(const bCString & a_strPath, ERKFileAccess a_Access)
{
    if (a_Access != ERKFileAccess_Read && a_Access != ERKFileAccess_Write)
        return false;
    Close();
    SetState(0);
    m_strPath                      = a_strPath;
    m_Mode                         = static_cast<TSU32>(a_Access);
    CRKFileAccessManager & Manager = CRKFileAccessManager::GetInstance();
    if (m_Mode == ms_ModeRead)
    {
        if (!Manager.Enqueue(this))
        { // the queue takes its own reference
            SetState(1);
            return false;
        }
        return true;
    }
    CRKFileAccessHost *     pHost   = Manager.GetHost();
    CRKStaticMemoryStream * pShared = pHost ? pHost->GetSharedStream() : nullptr;
    if (!pShared || !pShared->LockShared())
    {
        SetState(1);
        return false;
    }
    pShared->SetPosition(0, ERKFileSeek_Begin);
    m_pShared = pShared;
    m_pInner.store(pShared, std::memory_order_release); // the shared stream is not counted
    m_pWriteResult->Value.store(ERKAsynWriteResult_None, std::memory_order_relaxed);
    return true;
}

void CRKLazyBufferedFileStream::Close()
{
    SetState(1);
    if (m_Mode == ms_ModeWrite && !m_bWriteBehind && AcquireInner())
    {
        m_pWriteResult->Value.store(ERKAsynWriteResult_Pending, std::memory_order_release);
        CRKLazyBufferedFileStream * pRequest = g_RKNewObject<CRKLazyBufferedFileStream>(*this);
        pRequest->AddRef();
        if (!CRKFileAccessManager::GetInstance().Enqueue(pRequest))
            CRKFileAccessManager::FailRequest(pRequest);
        pRequest->Release();
    }
    ReleaseInner();
}

TSU32 CRKLazyBufferedFileStream::GetState()
{
    return m_AtomicState.load(std::memory_order_acquire);
}

ERKAsynWriteResult CRKLazyBufferedFileStream::GetWriteResult() const
{
    return static_cast<ERKAsynWriteResult>(m_pWriteResult->Value.load(std::memory_order_acquire));
}

bool CRKLazyBufferedFileStream::GetFileInformation(SRKFileData & a_Data)
{
    if (GetState() == 0)
        return false;
    IRKFileStream2 * pInner = AcquireInner();
    return pInner && pInner->GetFileInformation(a_Data);
}

IRKFileMapping2 * CRKLazyBufferedFileStream::CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)
{
    IRKFileStream2 * pInner = AcquireInner();
    return pInner ? pInner->CreateMapping(a_Protection, a_Size) : nullptr;
}

bool CRKLazyBufferedFileStream::GetPosition(TSI64 & a_Position)
{
    IRKFileStream2 * pInner = AcquireInner();
    return pInner && pInner->GetPosition(a_Position);
}

bool CRKLazyBufferedFileStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    IRKFileStream2 * pInner = AcquireInner();
    return pInner && pInner->SetPosition(a_Offset, a_Origin);
}

TSU32 CRKLazyBufferedFileStream::Read(void * a_pBuffer, TSU32 a_Size)
{
    IRKFileStream2 * pInner = AcquireInner();
    return pInner ? pInner->Read(a_pBuffer, a_Size) : 0;
}

TSU32 CRKLazyBufferedFileStream::Write(const void * a_pBuffer, TSU32 a_Size)
{
    IRKFileStream2 * pInner = AcquireInner();
    return pInner ? pInner->Write(a_pBuffer, a_Size) : 0;
}

// ---------------------------------------------------------------------------
// CRKFileAccessManager::CRKFileReadThread
// ---------------------------------------------------------------------------

CRKFileAccessManager::CRKFileReadThread::CRKFileReadThread(CRKFileAccessManager & a_Manager)
    // Unnamed: the event belongs to this process alone.
    : m_Manager(a_Manager), m_hEvent(g_RKCreatEvent(nullptr, true, false)), m_bStop(false)
{
    SetAutoDelete(false);
}

CRKFileAccessManager::CRKFileReadThread::~CRKFileReadThread()
{
    if (m_hEvent)
        g_RKDestroyEvent(m_hEvent);
}

void CRKFileAccessManager::CRKFileReadThread::RequestStop()
{
    m_bStop.store(true, std::memory_order_release);
    g_RKSetEvent(m_hEvent, true);
}

namespace
{
    // Set on the file-access thread: a callback there may shut file access
    // down, and a thread cannot join itself.
    thread_local bool t_bFileAccessThread = false;
} // namespace

void CRKFileAccessManager::CRKFileReadThread::OnRun()
{
    t_bFileAccessThread = true;
    while (!m_bStop.load(std::memory_order_acquire))
    {
        if (CRKLazyBufferedFileStream * pRequest = m_Manager.TakeNext(m_hEvent))
        {
            m_Manager.ProcessRequest(pRequest);
            pRequest->Release(); // the queue's reference
        }
        if (m_bStop.load(std::memory_order_acquire))
            break;
        g_RKWaitForSingleObject(m_hEvent, RK_INFINITE);
    }
}

// ---------------------------------------------------------------------------
// CRKFileAccessManager
// ---------------------------------------------------------------------------

namespace
{
    std::mutex & InstanceLock()
    {
        static std::mutex * s_pLock = new std::mutex;
        return *s_pLock;
    }
    std::atomic<CRKFileAccessManager *> s_pInstance{nullptr};
} // namespace

CRKFileAccessManager & CRKFileAccessManager::GetInstance()
{
    CRKFileAccessManager * pManager = s_pInstance.load(std::memory_order_acquire);
    if (pManager)
        return *pManager;
    std::lock_guard<std::mutex> Guard(InstanceLock());
    pManager = s_pInstance.load(std::memory_order_acquire);
    if (!pManager)
    {
        pManager = new CRKFileAccessManager;
        s_pInstance.store(pManager, std::memory_order_release);
    }
    return *pManager;
}

void CRKFileAccessManager::Shutdown()
{
    CRKFileAccessManager * pManager = nullptr;
    {
        std::lock_guard<std::mutex> Guard(InstanceLock());
        pManager = s_pInstance.exchange(nullptr, std::memory_order_acq_rel);
    }
    if (pManager)
    {
        pManager->Stop();
        delete pManager;
    }
}

bool CRKFileAccessManager::IsRunning()
{
    std::lock_guard<std::mutex> Guard(InstanceLock());
    CRKFileAccessManager *      pManager = s_pInstance.load(std::memory_order_acquire);
    if (!pManager)
        return false;
    pManager->m_Lock.Lock();
    bool bRunning = pManager->m_pThread != nullptr;
    pManager->m_Lock.Unlock();
    return bRunning;
}

CRKFileAccessManager::CRKFileAccessManager() : m_pThread(nullptr), m_pHost(nullptr), m_bStopping(false)
{
    m_pThread = g_RKNewObject<CRKFileReadThread>(*this);
    if (!m_pThread->GetEvent() || !m_pThread->CreateThread(false, 0))
    {
        g_RKTraceF("Archivist: the file-access thread cannot be started\n");
        g_RKDeleteObject(m_pThread);
        m_pThread   = nullptr;
        m_bStopping = true; // every request fails at once
    }
}

CRKFileAccessManager::~CRKFileAccessManager()
{
    Stop();
}

void CRKFileAccessManager::SetHost(CRKFileAccessHost * a_pHost)
{
    m_pHost.store(a_pHost, std::memory_order_release);
}

namespace
{
    std::atomic<CRKFileAccessHost *> s_pDefaultHost{nullptr};
} // namespace

void CRKFileAccessManager::SetDefaultHost(CRKFileAccessHost * a_pHost)
{
    s_pDefaultHost.store(a_pHost, std::memory_order_release);
}

CRKFileAccessHost * CRKFileAccessManager::GetHost() const
{
    CRKFileAccessHost * pHost = m_pHost.load(std::memory_order_acquire);
    return pHost ? pHost : s_pDefaultHost.load(std::memory_order_acquire);
}

bool CRKFileAccessManager::Enqueue(CRKLazyBufferedFileStream * a_pStream)
{
    if (!a_pStream)
        return false;
    m_Lock.Lock();
    if (m_bStopping || !m_pThread)
    {
        m_Lock.Unlock();
        return false;
    }
    a_pStream->AddRef();
    if (a_pStream->m_Mode == CRKLazyBufferedFileStream::ms_ModeRead)
        m_Queue.push_back(a_pStream);
    else
        m_Queue.insert(m_Queue.begin(), a_pStream);
    g_RKSetEvent(m_pThread->GetEvent(), true);
    m_Lock.Unlock();
    return true;
}

TSU32 CRKFileAccessManager::GetPendingCount()
{
    m_Lock.Lock();
    TSU32 Count = static_cast<TSU32>(m_Queue.size());
    m_Lock.Unlock();
    return Count;
}

bool CRKFileAccessManager::IsStopping()
{
    m_Lock.Lock();
    bool bStopping = m_bStopping;
    m_Lock.Unlock();
    return bStopping;
}

CRKLazyBufferedFileStream * CRKFileAccessManager::TakeNext(void * a_hEvent)
{
    CRKLazyBufferedFileStream * pRequest = nullptr;
    m_Lock.Lock();
    if (!m_Queue.empty())
    {
        // The first entry is served; the last one takes its place.
        pRequest   = m_Queue.front();
        m_Queue[0] = m_Queue.back();
        m_Queue.pop_back();
    }
    g_RKSetEvent(a_hEvent, !m_Queue.empty());
    m_Lock.Unlock();
    return pRequest;
}

void CRKFileAccessManager::ProcessRequest(CRKLazyBufferedFileStream * a_pStream)
{
    CRKFileAccessHost * pHost   = GetHost();
    const bCString &    strPath = a_pStream->m_strPath;
    if (a_pStream->m_Mode == CRKLazyBufferedFileStream::ms_ModeRead)
    {
        IRKFileStream2 * pInner = pHost ? pHost->OpenForRead(strPath) : nullptr;
        if (IRKFileStream2 * pOld = a_pStream->m_pInner.exchange(pInner, std::memory_order_acq_rel))
            pOld->Release();
        if (!pInner)
            g_RKTraceF("Archivist: asynchronous open of \"%s\" failed\n", strPath.GetText());
        if (a_pStream->m_pfnRead)
            a_pStream->m_pfnRead(pInner ? a_pStream : nullptr, a_pStream->m_UserData, strPath);
        a_pStream->SetState(1);
        return;
    }
    CRKStaticMemoryStream * pShared  = a_pStream->m_pShared;
    IRKFileStream2 *        pInner   = a_pStream->AcquireInner();
    bool                    bWritten = false;
    if (pShared && pInner == pShared)
    {
        IRKFileStream2 * pTarget = pHost ? pHost->OpenForWrite(strPath) : nullptr;
        pShared->SetPosition(0, ERKFileSeek_Begin);
        if (a_pStream->m_pfnWrite)
        {
            a_pStream->m_pfnWrite(pTarget, pShared, a_pStream->m_UserData, strPath);
            bWritten = pTarget != nullptr;
        }
        else if (pTarget)
        {
            TSU32 Length = pShared->GetLength();
            bWritten     = pTarget->Write(pShared->GetBuffer(), Length) == Length;
        }
        if (pTarget)
            pTarget->Release();
        a_pStream->ReleaseInner();
        pShared->UnlockShared();
    }
    if (!bWritten)
        g_RKTraceF("Archivist: asynchronous write of \"%s\" failed\n", strPath.GetText());
    a_pStream->m_pWriteResult->Value.store(bWritten ? ERKAsynWriteResult_Written : ERKAsynWriteResult_Failed,
                                           std::memory_order_release);
    a_pStream->SetState(1);
}

void CRKFileAccessManager::FailRequest(CRKLazyBufferedFileStream * a_pStream)
{
    const bCString & strPath = a_pStream->m_strPath;
    if (a_pStream->m_Mode == CRKLazyBufferedFileStream::ms_ModeRead)
    {
        g_RKTraceF("Archivist: asynchronous open of \"%s\" dropped: the file-access thread stopped\n",
                   strPath.GetText());
        if (a_pStream->m_pfnRead)
            a_pStream->m_pfnRead(nullptr, a_pStream->m_UserData, strPath);
        a_pStream->SetState(1);
        return;
    }
    g_RKTraceF("Archivist: asynchronous write of \"%s\" dropped: the file-access thread stopped\n", strPath.GetText());
    CRKStaticMemoryStream * pShared = a_pStream->m_pShared;
    IRKFileStream2 *        pInner  = a_pStream->AcquireInner();
    if (a_pStream->m_pfnWrite)
        a_pStream->m_pfnWrite(nullptr, pInner, a_pStream->m_UserData, strPath);
    a_pStream->ReleaseInner();
    if (pShared && pInner == pShared)
        pShared->UnlockShared();
    a_pStream->m_pWriteResult->Value.store(ERKAsynWriteResult_Failed, std::memory_order_release);
    a_pStream->SetState(1);
}

void CRKFileAccessManager::Stop()
{
    CRKFileReadThread * pThread = nullptr;
    m_Lock.Lock();
    m_bStopping = true;
    pThread     = m_pThread;
    m_pThread   = nullptr;
    if (pThread)
        pThread->RequestStop();
    m_Lock.Unlock();
    // Joined outside the lock: the thread may be finishing a request that
    // enqueues another.
    if (pThread && t_bFileAccessThread)
    {
        // Stopped from one of its own callbacks: it ends after the request
        // in hand, touching nothing of the manager, and deletes itself.
        pThread->SetAutoDelete(true);
    }
    else if (pThread)
    {
        g_RKWaitForSingleObject(pThread->GetThreadHandle(), RK_INFINITE);
        g_RKDeleteObject(pThread);
    }
    // What is still queued is settled here, in queue order: a save would be
    // lost otherwise, so it is written now; a read is of no use to a caller
    // that is shutting down, so it fails.
    std::vector<CRKLazyBufferedFileStream *> Pending;
    m_Lock.Lock();
    Pending.swap(m_Queue);
    m_Lock.Unlock();
    for (CRKLazyBufferedFileStream * pRequest : Pending)
    {
        if (pRequest->m_Mode == CRKLazyBufferedFileStream::ms_ModeWrite)
            ProcessRequest(pRequest);
        else
            FailRequest(pRequest);
        pRequest->Release();
    }
}
