#include "archivist/ts_physicalfolder.h"

#include "archivist/ts_cachedfolder.h"
#include "archivist/ts_dirwatch.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_system.h"
#include "archivist/ts_vfspath.h"

// ---------------------------------------------------------------------------
// CRKPhysicalFolder
// ---------------------------------------------------------------------------

CRKPhysicalFolder::CRKPhysicalFolder() {}

void CRKPhysicalFolder::SetPhysicalPathDirect(const bCString & a_strPath)
{
    m_strPhysicalPath = a_strPath;
    g_RKPathMakeWindowsDir(m_strPhysicalPath);
}

bCString CRKPhysicalFolder::GetPhysicalPath()
{
    return m_strPhysicalPath;
}

TSU32 CRKPhysicalFolder::GetAttributes()
{
    TSU32 Attributes = g_RKGetFileAttributes(GetPhysicalPath().GetText());
    return Attributes == RK_ATTRIBUTES_UNKNOWN ? FILE_ATTRIBUTE_DIRECTORY : Attributes;
}

bool CRKPhysicalFolder::FindSelf(SRKFileFind & a_Find)
{
    bCString strPath = GetPhysicalPath();
    if (strPath.IsEmpty())
        return false;
    void * hFind = g_RKFindFirstFile((strPath + ".").GetText(), a_Find);
    if (!g_RKIsValidFindHandle(hFind))
        return false;
    g_RKFindClose(hFind);
    return true;
}

bool CRKPhysicalFolder::GetCreationTime(SRKFileTime & a_Time)
{
    SRKFileFind Find{};
    if (!FindSelf(Find))
        return false;
    a_Time = Find.CreationTime;
    return true;
}

bool CRKPhysicalFolder::GetLastWriteTime(SRKFileTime & a_Time)
{
    SRKFileFind Find{};
    if (!FindSelf(Find))
        return false;
    a_Time = Find.LastWriteTime;
    return true;
}

bool CRKPhysicalFolder::GetLastAccessTime(SRKFileTime & a_Time)
{
    SRKFileFind Find{};
    if (!FindSelf(Find))
        return false;
    a_Time = Find.LastAccessTime;
    return true;
}

bool CRKPhysicalFolder::GetFindData(SRKFileFind & a_Find)
{
    if (!FindSelf(a_Find))
        return false;
    a_Find.FileName     = GetName();
    a_Find.PhysicalPath = GetPhysicalPath();
    return true;
}

bool CRKPhysicalFolder::SetAttributes(TSU32 a_Attributes)
{
    return g_RKSetFileAttributes(GetPhysicalPath().GetText(), a_Attributes);
}
bool CRKPhysicalFolder::SetCreationTime(const SRKFileTime &)
{
    return false;
}
bool CRKPhysicalFolder::SetLastWriteTime(const SRKFileTime &)
{
    return false;
}
bool CRKPhysicalFolder::SetLastAccessTime(const SRKFileTime &)
{
    return false;
}

void CRKPhysicalFolder::OnAttach()
{
    CRKSystem * pSystem = GetSystem();
    if (pSystem && pSystem->IsCacheEnabled())
        EnableCaching();
}

bool CRKPhysicalFolder::CreateDirectory(const bCString & a_strPath)
{
    bCString strFull;
    if (a_strPath.IsEmpty() || !g_RKJoinPhysicalPath(GetPhysicalPath(), a_strPath, strFull))
        return false;
    if (!g_RKCreateDirectory(strFull.GetText()))
        return false;
    OnFileChange(SRKFileChange{RK_CHANGE_ADDED, a_strPath, bCString()});
    return true;
}

bool CRKPhysicalFolder::RemoveDirectory(const bCString & a_strPath)
{
    bCString strFull;
    if (a_strPath.IsEmpty() || !g_RKJoinPhysicalPath(GetPhysicalPath(), a_strPath, strFull))
        return false;
    if (!g_RKRemoveDirectory(strFull.GetText()))
        return false;
    OnFileChange(SRKFileChange{RK_CHANGE_REMOVED, a_strPath, bCString()});
    return true;
}

bool CRKPhysicalFolder::DeleteFile(const bCString & a_strPath)
{
    bCString strFull;
    if (a_strPath.IsEmpty() || !g_RKJoinPhysicalPath(GetPhysicalPath(), a_strPath, strFull))
        return false;
    if (!g_RKDeleteFile(strFull.GetText()))
        return false;
    OnFileChange(SRKFileChange{RK_CHANGE_REMOVED, a_strPath, bCString()});
    return true;
}

TSU32 CRKPhysicalFolder::GetFileAttributes(const bCString & a_strPath)
{
    bCString strFull;
    if (!g_RKJoinPhysicalPath(GetPhysicalPath(), a_strPath, strFull))
        return RK_ATTRIBUTES_UNKNOWN;
    return g_RKGetFileAttributes(strFull.GetText());
}

void CRKPhysicalFolder::RequestVersionControl(TSU32 a_Action, const bCString & a_strFileName)
{
    CRKSystem *                  pSystem   = GetSystem();
    IRKVersionControlProvider2 * pProvider = pSystem ? pSystem->GetVersionControlProvider() : nullptr;
    if (!pProvider)
        return;
    SRKVersionControlAction Action;
    Action.Action         = a_Action;
    Action.FileName       = a_strFileName;
    Action.PhysicalFolder = GetPhysicalPath();
    Action.VirtualFolder  = GetPath();
    pProvider->HandleVersionControlAction(Action);
}

IRKFileStream2 * CRKPhysicalFolder::CreateFile(const bCString & a_strPath, ERKFileCreate a_Create,
                                               ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
{
    bCString strFull;
    if (a_strPath.IsEmpty() || !g_RKJoinPhysicalPath(GetPhysicalPath(), a_strPath, strFull))
        return nullptr;
    // A file opened as it is, only to read, is neither made nor written:
    // its attributes (a read-only file's version control, a new file's
    // change note) play no part, and asking for them walked the path and
    // asked the disk once more on every read.
    bool const  bOnlyReads = a_Create == ERKFileCreate_OpenExisting && !(a_Access & ERKFileAccess_Write);
    TSU32 const Attributes = bOnlyReads ? 0 : g_RKGetFileAttributes(strFull.GetText());
    bool const  bExisted =
        bOnlyReads || (Attributes != RK_ATTRIBUTES_UNKNOWN && !(Attributes & FILE_ATTRIBUTE_DIRECTORY));
    if ((a_Access & ERKFileAccess_Write) && bExisted && (Attributes & FILE_ATTRIBUTE_READONLY))
        RequestVersionControl(RK_VERSION_CONTROL_OPEN_READ_ONLY_FOR_WRITING, a_strPath);

    CRKPhysicalFileStream * pStream =
        a_bBuffered ? g_RKNewObject<CRKPhysicalBufferedFileStream>() : g_RKNewObject<CRKPhysicalFileStream>();
    pStream->AddRef();
    if (!pStream->Open(strFull, a_Create, a_Access, a_Share, a_Flags))
    {
        pStream->Release();
        return nullptr;
    }
    if (!bExisted && g_RKIsFile(strFull.GetText()))
    {
        OnFileChange(SRKFileChange{RK_CHANGE_ADDED, a_strPath, bCString()});
        RequestVersionControl(RK_VERSION_CONTROL_FILE_CREATED, a_strPath);
    }
    return pStream;
}

bool CRKPhysicalFolder::CopyOrMove(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists,
                                   bool a_bMove)
{
    CRKSystem * pSystem = GetSystem();
    if (!pSystem)
        return false;
    bCString    strRest;
    CRKFolder * pTarget = pSystem->ResolveVirtualFolder(a_strTo, strRest);
    if (!pTarget)
        return false;
    // A target folder without a mount has no place on disk: nothing is
    // touched.
    bCString strSource, strTarget;
    if (a_strFrom.IsEmpty() || strRest.IsEmpty() || !g_RKJoinPhysicalPath(GetPhysicalPath(), a_strFrom, strSource) ||
        !g_RKJoinPhysicalPath(pTarget->GetPhysicalPath(), strRest, strTarget))
        return false;
    bool bDone = a_bMove ? g_RKMoveFile(strSource.GetText(), strTarget.GetText(), a_bFailIfExists)
                         : g_RKCopyFile(strSource.GetText(), strTarget.GetText(), a_bFailIfExists);
    if (!bDone)
        return false;
    if (a_bMove)
        OnFileChange(SRKFileChange{RK_CHANGE_REMOVED, a_strFrom, bCString()});
    pTarget->OnFileChange(SRKFileChange{RK_CHANGE_ADDED, strRest, bCString()});
    return true;
}

bool CRKPhysicalFolder::CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    return CopyOrMove(a_strFrom, a_strTo, a_bFailIfExists, false);
}

bool CRKPhysicalFolder::MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    return CopyOrMove(a_strFrom, a_strTo, a_bFailIfExists, true);
}

CRKFindFile * CRKPhysicalFolder::FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse)
{
    CRKFindFile * pFind = TakeFind(a_pReuse);
    pFind->SetFolder(this);
    pFind->SetCurrentNode(nullptr);
    pFind->SetMask(a_strPattern);
    return ReadFirstEntry(pFind, a_pReuse, a_Find);
}

bool CRKPhysicalFolder::FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    if (!a_pFind || !a_pFind->GetFolder())
        return false;
    if (a_pFind->GetFolder() != this)
        return CRKFolder::FindNext(a_pFind, a_Find);
    const bCString strMask = a_pFind->GetMask();
    if (!g_RKIsValidFindHandle(a_pFind->GetSystemFind()))
    {
        bCString strPattern;
        if (strMask.IsEmpty() || !g_RKJoinPhysicalPath(GetPhysicalPath(), strMask, strPattern, true))
            return false;
        void * hFind = g_RKFindFirstFile(strPattern.GetText(), a_Find);
        if (!g_RKIsValidFindHandle(hFind))
            return false;
        a_pFind->SetSystemFind(hFind);
    }
    else if (!g_RKFindNextFile(a_pFind->GetSystemFind(), a_Find))
    {
        return false;
    }
    bCString strDir;
    TSI32    iSlash = strMask.ReverseFindOneOf("/\\");
    if (iSlash >= 0)
        strDir = strMask.Left(iSlash + 1);
    bCString strPhysical = GetPhysicalPath() + strDir;
    g_RKPathMakeWindows(strPhysical);
    a_Find.PhysicalPath = strPhysical + a_Find.FileName;
    return true;
}

// ---------------------------------------------------------------------------
// CRKMountedFolder
// ---------------------------------------------------------------------------

CRKMountedFolder::CRKMountedFolder(const bCString & a_strPhysicalPath, TSU32 a_Flags)
    : m_pObserver(nullptr), m_Flags(a_Flags)
{
    SetPhysicalPathDirect(a_strPhysicalPath);
}

CRKMountedFolder::~CRKMountedFolder()
{
    CRKModuleLockGuard Guard;
    StopWatching();
    RemoveAllChildren();
}

CRKMountedFolder * CRKMountedFolder::AsMountedFolder()
{
    return this;
}

void CRKMountedFolder::OnAttach()
{
    if (CRKSystem * pSystem = GetSystem())
        pSystem->AddMount(this);
    CRKPhysicalFolder::OnAttach();
}

void CRKMountedFolder::OnDetach()
{
    DisableCaching();
    if (CRKSystem * pSystem = GetSystem())
        pSystem->RemoveMount(this);
}

CRKCachedFolder * CRKMountedFolder::GetCachedChild() const
{
    for (CRKFolder * pFolder = GetFirstChildFolder(); pFolder; pFolder = pFolder->GetNextSiblingFolder())
        if (CRKCachedFolder * pCached = pFolder->AsCachedFolder())
            return pCached;
    return nullptr;
}

bool CRKMountedFolder::EnableCaching()
{
    if (GetCachedChild())
        return true;
    CRKCachedFolder * pCached = g_RKNewObject<CRKCachedFolder>();
    pCached->AddRef();
    if (!AppendChild(pCached))
    {
        pCached->Release();
        return false;
    }
    pCached->EnableCaching();
    StartWatching();
    return true;
}

bool CRKMountedFolder::DisableCaching()
{
    CRKCachedFolder * pCached = GetCachedChild();
    if (!pCached)
        return true;
    StopWatching();
    pCached->DisableCaching();
    RemoveAndReleaseChild(pCached);
    return true;
}

bool CRKMountedFolder::StartWatching()
{
    if (m_Flags & RK_MOUNT_NO_WATCH)
        return true;
    if (m_pObserver)
        return true;
    CRKPhysicalObserver * pObserver = g_RKNewObject<CRKPhysicalObserver>(this);
    SRKWatchRequest       Request;
    Request.Directory = GetPhysicalPath();
    Request.Filter    = RK_WATCH_FILTER_ALL;
    Request.Subtree   = true;
    if (!pObserver->Start(Request))
    {
        // The folder stays unwatched (no handle, or the system's watch
        // limit is reached).
        g_RKDeleteObject(pObserver);
        return false;
    }
    m_pObserver = pObserver;
    return true;
}

void CRKMountedFolder::StopWatching()
{
    CRKPhysicalObserver * pObserver = m_pObserver;
    if (!pObserver)
        return;
    m_pObserver = nullptr;
    // The observer is cut off at once; its thread is joined once no module
    // lock is held, since it may be waiting for that lock right now.
    pObserver->DetachFolder();
    pObserver->RequestStop();
    RKModuleLock::DeferStop(pObserver);
}

void CRKMountedFolder::DetachObserver()
{
    m_pObserver = nullptr;
}

bool CRKMountedFolder::Resync()
{
    CRKCachedFolder * pCached = GetCachedChild();
    return pCached && SyncSubtree(pCached);
}

bool CRKMountedFolder::SyncCache(const bCString & a_strPath)
{
    CRKCachedFolder * pCached = GetCachedChild();
    if (!pCached)
        return false;
    bCString strPath = a_strPath;
    g_RKPathMakeUnixFile(strPath);
    bCString  strRest;
    CRKNode * pNode = pCached->FindPrefix(strPath, strRest);
    if (!pNode)
        return false;
    CRKNode * pTarget = strRest.IsEmpty() ? nullptr : pNode->FindChild(strRest);
    return SyncSubtree(pTarget ? pTarget : pNode);
}

bool CRKMountedFolder::SyncSubtree(CRKNode * a_pNode)
{
    if (!a_pNode)
        return false;
    bCString strPrefix;
    for (CRKNode * pNode = a_pNode->GetParentNode(); pNode && pNode != this; pNode = pNode->GetParentNode())
        if (!pNode->GetNameRef().IsEmpty())
            strPrefix = pNode->GetNameRef() + '/' + strPrefix;
    std::vector<SRKFileChange> Changes;
    a_pNode->CollectChanges(Changes, strPrefix);
    for (const SRKFileChange & Change : Changes)
        OnFileChange(Change);
    return true;
}

bool CRKMountedFolder::FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    if (a_pFind && a_pFind->GetFolder() == this)
    {
        if (CRKPhysicalFolder::FindNext(a_pFind, a_Find))
            return true;
        // The disk has no further entry: the folder behind the mount (the
        // packed-volume chain) goes on with the same find.
        CRKFolder * pNext = GetNextSiblingFolder();
        if (!pNext)
            return false;
        // The find lets go of this folder when the next one takes over.
        AddRef();
        pNext->AddRef();
        const bCString strMask = a_pFind->GetMask();
        bool           bFound  = pNext->FindFirst(strMask, a_Find, a_pFind) != nullptr;
        pNext->Release();
        Release();
        return bFound;
    }
    return CRKPhysicalFolder::FindNext(a_pFind, a_Find);
}

bool CRKMountedFolder::OnFileChange(const SRKFileChange & a_Change)
{
    bool bResult = true;
    {
        CRKModuleLockGuard Guard;
        if (CRKCachedFolder * pCached = GetCachedChild())
            bResult = pCached->OnFileChange(a_Change);
        // The record goes out once no module lock is held.
        NotifyListeners(a_Change);
    }
    return bResult;
}

void CRKMountedFolder::NotifyListeners(const SRKFileChange & a_Change)
{
    RKListenerSnapshot pListeners = m_Listeners.GetSnapshot();
    if (!pListeners || pListeners->empty())
        return;
    SRKFileChangeEx Change;
    Change.Action         = a_Change.Action;
    Change.Name           = a_Change.Name;
    Change.NewName        = a_Change.NewName;
    Change.VirtualFolder  = GetPath();
    Change.PhysicalFolder = GetPhysicalPath();
    RKModuleLock::Notify(pListeners, Change);
}

bool CRKMountedFolder::AddListener(IRKFileChangeListener2 * a_pListener)
{
    if (!m_Listeners.Add(a_pListener))
        return false;
    // A folder that cannot be watched still takes the listener: it hears of
    // the changes the module makes itself.
    StartWatching();
    return true;
}

bool CRKMountedFolder::RemoveListener(IRKFileChangeListener2 * a_pListener)
{
    return m_Listeners.Remove(a_pListener);
}

bool CRKMountedFolder::OnObservedChange(CRKDirectoryChangeReader * a_pObserver, const SRKFileChange & a_Change)
{
    if (!a_pObserver || a_pObserver != static_cast<CRKDirectoryChangeReader *>(m_pObserver))
        return false;
    return OnFileChange(a_Change);
}

bool CRKMountedFolder::OnObservedOverflow(CRKDirectoryChangeReader * a_pObserver)
{
    if (!a_pObserver || a_pObserver != static_cast<CRKDirectoryChangeReader *>(m_pObserver))
        return false;
    // Changes were lost: compare the cached copy with the disk again.
    return Resync();
}
