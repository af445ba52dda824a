#include "archivist/ts_dirwatch.h"

#include <cstring>
#include <thread>

#include "archivist/ts_modulelock.h"
#include "archivist/ts_physicalfolder.h"

CRKDirectoryChangeReader::CRKDirectoryChangeReader()
    : m_Overlapped{}, m_ResyncOverlapped{}, m_Filter(0), m_bSubtree(false), m_hDirectory(RK_INVALID_HANDLE_VALUE),
      m_bStop(false), m_bStarted(false)
{
    // The owner destroys the reader after joining it.
    SetAutoDelete(false);
    m_ResyncOverlapped.Internal = RK_STATUS_NOTIFY_ENUM_DIR;
}

CRKDirectoryChangeReader::~CRKDirectoryChangeReader()
{
    if (m_bStarted.load())
        Stop();
    void * hDirectory = m_hDirectory.exchange(RK_INVALID_HANDLE_VALUE);
    if (g_RKIsValidFileHandle(hDirectory))
        g_RKCloseFile(hDirectory);
    m_Port.Close();
}

bool CRKDirectoryChangeReader::CreateChangeHandles(const SRKWatchRequest & a_Request)
{
    bCString strDiagnostic;
    if (g_RKIsValidFileHandle(m_hDirectory.load()) || m_bStarted.load())
    {
        strDiagnostic.Format(
            "CRKDirectoryChangeReader::CreateChangeHandles -> Handle already established for directory: %s.\n",
            a_Request.Directory.GetText());
        return false;
    }
    void * hDirectory = g_RKOpenDirectory(a_Request.Directory.GetText(), true);
    if (!g_RKIsValidFileHandle(hDirectory))
    {
        strDiagnostic.Format(
            "CRKDirectoryChangeReader::CreateChangeHandles -> Could not open handle for directory: %s.\n",
            a_Request.Directory.GetText());
        return false;
    }
    if (!m_Port.Create(hDirectory, this, 0))
    {
        strDiagnostic.Format(
            "CRKDirectoryChangeReader::CreateChangeHandles -> Could not create completion port for directory: %s.\n",
            a_Request.Directory.GetText());
        g_RKCloseFile(hDirectory);
        return false;
    }
    m_hDirectory.store(hDirectory);
    return true;
}

bool CRKDirectoryChangeReader::Start(const SRKWatchRequest & a_Request)
{
    if (!CreateChangeHandles(a_Request))
    {
        Delete();
        return false;
    }
    m_strDirectory = a_Request.Directory;
    m_Filter       = a_Request.Filter;
    m_bSubtree     = a_Request.Subtree;
    m_bStop.store(false);
    if (!CreateThread(false, 0))
    {
        void * hDirectory = m_hDirectory.exchange(RK_INVALID_HANDLE_VALUE);
        g_RKCloseFile(hDirectory);
        m_Port.Close();
        return false;
    }
    m_bStarted.store(true);
    return true;
}

void CRKDirectoryChangeReader::RequestStop()
{
    if (m_bStop.exchange(true))
        return;
    // The empty completion wakes the thread out of its wait.
    m_Port.PostQueuedStatus(0, nullptr, nullptr);
}

void CRKDirectoryChangeReader::Join()
{
    if (!m_bStarted.load())
        return;
    if (GetThreadHandle() && !IsOwnThread())
        g_RKWaitForSingleObject(GetThreadHandle(), RK_INFINITE);
    m_bStarted.store(false);
}

void CRKDirectoryChangeReader::Stop()
{
    RequestStop();
    Join();
}

bool CRKDirectoryChangeReader::IsOwnThread() const
{
    return m_OwnThread.load() == std::this_thread::get_id();
}

bool CRKDirectoryChangeReader::PostResync()
{
    if (!IsWatching())
        return false;
    return m_Port.PostQueuedStatus(0, this, &m_ResyncOverlapped);
}

bool CRKDirectoryChangeReader::IsWatching() const
{
    return m_bStarted.load() && !m_bStop.load();
}

bool CRKDirectoryChangeReader::InitInstance()
{
    RKModuleLock::MarkWatcherThread();
    m_OwnThread.store(std::this_thread::get_id());
    if (!m_Buffer.SetLength(RK_WATCH_BUFFER_SIZE))
        return false;
    std::memset(m_Buffer.GetBuffer(), 0, RK_WATCH_BUFFER_SIZE);
    return CRKThread::InitInstance();
}

int CRKDirectoryChangeReader::ExitInstance()
{
    void * hDirectory = m_hDirectory.exchange(RK_INVALID_HANDLE_VALUE);
    if (g_RKIsValidFileHandle(hDirectory))
        g_RKCloseFile(hDirectory);
    return CRKThread::ExitInstance();
}

void CRKDirectoryChangeReader::OnRun()
{
    bCString strDiagnostic;
    while (!m_bStop.load())
    {
        void * hDirectory = m_hDirectory.load();
        if (!g_RKIsValidFileHandle(hDirectory))
            break;
        if (!g_RKReadDirectoryChanges(hDirectory, m_Buffer.GetBuffer(), m_Buffer.GetLength(), m_bSubtree, m_Filter,
                                      nullptr, &m_Overlapped, nullptr))
            strDiagnostic.Format("CRKDirectoryChangeReader::OnRun -> Could not read directoy changes: %s.\n",
                                 m_strDirectory.GetText());
        TSU32        Bytes       = 0;
        void *       pKey        = nullptr;
        OVERLAPPED * pOverlapped = nullptr;
        if (!m_Port.GetQueuedStatus(Bytes, &pKey, &pOverlapped, RK_INFINITE))
        {
            strDiagnostic.Format(
                "CRKDirectoryChangeReader::WaitForChanges -> Could not get completion port's status: %s.\n",
                m_strDirectory.GetText());
            if (!pOverlapped)
                break; // the port itself failed: waiting again would spin
            continue;
        }
        if (m_bStop.load())
            break;
        if (Bytes != 0)
        {
            ProcessNotifications(m_Buffer.GetBuffer(), Bytes < m_Buffer.GetLength() ? Bytes : m_Buffer.GetLength());
        }
        else if ((pOverlapped == &m_Overlapped || pOverlapped == &m_ResyncOverlapped) &&
                 pOverlapped->Internal == RK_STATUS_NOTIFY_ENUM_DIR)
        {
            OnOverflow();
        }
        else
        {
            strDiagnostic.Format("CRKDirectoryChangeReader::WaitForChanges -> [Shutdown] %s.\n",
                                 m_strDirectory.GetText());
        }
    }
}

namespace
{
    TSU32 ReadU32(const TSU8 * a_pData)
    {
        TSU32 Value;
        std::memcpy(&Value, a_pData, 4);
        return Value;
    }

    // Names arrive as UTF-16 widened byte for byte from 8-bit names: each
    // unit becomes one byte again.
    bCString NarrowName(const TSU8 * a_pData, TSU32 a_Bytes)
    {
        TSU32    Count = a_Bytes / 2;
        bCString strName;
        if (Count == 0)
            return strName;
        char * pOut = strName.GetBufferSetLength(static_cast<TSI32>(Count));
        for (TSU32 i = 0; i < Count; ++i)
        {
            TSU16 Unit;
            std::memcpy(&Unit, a_pData + 2 * i, 2);
            pOut[i] = static_cast<char>(Unit & 0xFF);
        }
        strName.ReleaseBuffer(static_cast<TSI32>(Count));
        return strName;
    }
} // namespace

void CRKDirectoryChangeReader::ProcessNotifications(const TSU8 * a_pBuffer, TSU32 a_Size)
{
    if (!a_pBuffer)
        return;
    TSU32 Offset = 0;
    // Reads the entry at Offset; false when it does not lie in the buffer.
    auto ReadEntry = [&](TSU32 a_Offset, TSU32 & a_Next, TSU32 & a_Action, bCString & a_strName)
    {
        if (a_Size < 12 || a_Offset > a_Size - 12)
            return false;
        a_Next         = ReadU32(a_pBuffer + a_Offset);
        a_Action       = ReadU32(a_pBuffer + a_Offset + 4);
        TSU32 NameSize = ReadU32(a_pBuffer + a_Offset + 8);
        if (NameSize > a_Size - a_Offset - 12)
            return false;
        a_strName = NarrowName(a_pBuffer + a_Offset + 12, NameSize);
        return true;
    };
    for (;;)
    {
        TSU32    Next = 0, Action = 0;
        bCString strName;
        if (!ReadEntry(Offset, Next, Action, strName))
            return;
        SRKFileChange Change;
        if (Action == FILE_ACTION_RENAMED_OLD_NAME)
        {
            Change.Action = RK_CHANGE_RENAMED;
            Change.Name   = strName;
            if (Next != 0 && Next <= a_Size - Offset)
            {
                Offset += Next;
                TSU32    Next2 = 0, Action2 = 0;
                bCString strName2;
                if (!ReadEntry(Offset, Next2, Action2, strName2))
                {
                    OnDirectoryChange(Change);
                    return;
                }
                Next = Next2;
                if (Action2 == FILE_ACTION_RENAMED_NEW_NAME)
                {
                    Change.NewName = strName2;
                }
                else
                {
                    Change.Action = Action2;
                    Change.Name   = strName2;
                }
            }
            else
            {
                Next = 0;
            }
        }
        else if (Action == FILE_ACTION_RENAMED_NEW_NAME)
        {
            Change.Action  = RK_CHANGE_RENAMED;
            Change.NewName = strName;
        }
        else
        {
            Change.Action = Action;
            Change.Name   = strName;
        }
        OnDirectoryChange(Change);
        if (Next == 0 || Next > a_Size - Offset)
            return;
        Offset += Next;
    }
}

void CRKDirectoryChangeReader::OnDirectoryChange(const SRKFileChange &) {}
void CRKDirectoryChangeReader::OnOverflow() {}

// ---------------------------------------------------------------------------
// CRKPhysicalObserver
// ---------------------------------------------------------------------------

CRKPhysicalObserver::CRKPhysicalObserver(CRKMountedFolder * a_pFolder) : m_pFolder(a_pFolder) {}

void CRKPhysicalObserver::OnDelete()
{
    CRKModuleLockGuard Guard;
    if (CRKMountedFolder * pFolder = m_pFolder.exchange(nullptr))
        pFolder->DetachObserver();
}

void CRKPhysicalObserver::OnDirectoryChange(const SRKFileChange & a_Change)
{
    CRKModuleLockGuard Guard;
    if (CRKMountedFolder * pFolder = m_pFolder.load())
        pFolder->OnObservedChange(this, a_Change);
}

void CRKPhysicalObserver::OnOverflow()
{
    CRKModuleLockGuard Guard;
    if (CRKMountedFolder * pFolder = m_pFolder.load())
        pFolder->OnObservedOverflow(this);
}
