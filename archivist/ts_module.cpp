/*
 * Implements the archivist module: one object that puts a virtual file tree behind a single
 * interface and serialises calls into that tree with the module lock. A typical call takes the
 * lock, brings the caller's path into '/' form, rejects it if it would leave the tree, and hands
 * it to the root. The factory at RKArchivist_QueryModule gives callers one shared instance,
 * guarded by its own mutex. Packed files, deferred file access and statistics are reached through
 * a table of function pointers that has to be installed first. Destruction follows a strict order,
 * because other threads may still be opening files through the live root.
 */
#include "archivist/ts_module.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "archivist/ts_compressor.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_vfspath.h"
#include "corekit/ts_rkthread.h"

namespace
{
    // Made on first use, so another file's static initialiser may install services before this
    // file's own statics are set up. An entry left null means that service is absent, and the
    // callers below test the pointer before each use.
    SRKPackedServices & Services()
    {
        static SRKPackedServices s_Services;
        return s_Services;
    }

    // Allocated and never deleted: a module released during process exit still locks this mutex in
    // its destructor, when an ordinary static could already be destroyed.
    std::mutex & FactoryMutex()
    {
        static std::mutex * s_pMutex = new std::mutex;
        return *s_pMutex;
    }

    // Holds no reference of its own. RKArchivist_QueryModule adds one for each caller, and the
    // destructor empties the slot, so a query after that builds a new module. Guarded by
    // FactoryMutex.
    IRKModuleArchivist * s_pModuleInstance = nullptr;

    // The tree the file-access thread opens files in: the module's root from
    // its creation until its shut-down has settled file access. Guarded by
    // the module lock.
    CRKVirtualSystem * s_pLiveRoot = nullptr;

    // Virtual paths are brought into '/' form and must stay inside the tree.
    bool MakeFile(const bCString & a_strPath, bCString & a_strOut, bool a_bPattern = false)
    {
        // The conversion has to come before the check, which judges the '/' form. a_strOut is
        // overwritten even when the result is false, so the return value decides whether it names
        // a place in the tree.
        a_strOut = a_strPath;
        g_RKPathMakeUnixFile(a_strOut);
        return g_RKIsSafeVirtualPath(a_strOut, a_bPattern);
    }

    bool MakeDir(const bCString & a_strPath, bCString & a_strOut)
    {
        a_strOut = a_strPath;
        g_RKPathMakeUnixDir(a_strOut);
        return g_RKIsSafeVirtualPath(a_strOut, false);
    }

    bool MakePattern(const bCString & a_strPath, bCString & a_strOut)
    {
        // Neither the file nor the directory form is forced here, since the text is a search
        // pattern. The true passed to the check tells it to judge the path as a pattern.
        a_strOut = a_strPath;
        g_RKPathMakeUnix(a_strOut);
        return g_RKIsSafeVirtualPath(a_strOut, true);
    }

    // An explicit physical path: a drive, or a leading separator.
    bool IsAbsolutePhysical(const bCString & a_strPath)
    {
        if (g_RKPathIsAbsPhysical(a_strPath))
            return true;
        // A leading separator is enough, so "/data/a.txt" is opened from the disk by CreateFileA
        // and never looked up in the tree. Only CreateFileA makes this distinction; the other
        // calls treat the same text as a tree path.
        return !a_strPath.IsEmpty() && (a_strPath[0] == '/' || a_strPath[0] == '\\');
    }

    bool IsVirtual(const bCString & a_strPath)
    {
        // Looks at the first character only. It tells that the caller meant a tree path, not that
        // the volume exists or that the path is well formed.
        return !a_strPath.IsEmpty() && a_strPath[0] == g_cVolumeNamePrefix;
    }

    IRKFileStream2 * OpenPhysical(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                  TSU32 a_Share, TSU32 a_Flags)
    {
        // The reference taken here passes to the caller with the stream. If Open fails it is given
        // back and null is returned, so no half-open stream leaves this function.
        CRKPhysicalFileStream * pStream = g_RKNewObject<CRKPhysicalFileStream>();
        pStream->AddRef();
        if (!pStream->Open(a_strPath, a_Create, a_Access, a_Share, a_Flags))
        {
            pStream->Release();
            return nullptr;
        }
        return pStream;
    }

    // The deepest node of a virtual path inside its volume, and the rest.
    CRKNode * FindDeepest(CRKSystem * a_pRoot, const bCString & a_strPath, bCString & a_strRest)
    {
        // Null comes back for a missing root as well as for a path whose volume is unknown; in
        // both cases a_strRest keeps what it held.
        CRKVolume * pVolume = a_pRoot ? a_pRoot->FindVolume(a_strPath) : nullptr;
        return pVolume ? pVolume->FindPrefix(a_strPath, a_strRest) : nullptr;
    }
} // namespace

void g_RKSetPackedServices(const SRKPackedServices & a_Services)
{
    // Replaces the whole table, so an entry left null in a_Services switches that service off even
    // if it was set before. No lock covers the copy: install the services before other threads use
    // the module.
    Services() = a_Services;
}
const SRKPackedServices & g_RKGetPackedServices()
{
    return Services();
}

IRKFileStream2 * g_RKOpenInLiveModule(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                      bool a_bBuffered)
{
    // The lock is held from the test of s_pLiveRoot to the end of the open. The destructor clears
    // the pointer under the same lock before it releases the tree, so the root cannot vanish in
    // the middle of an open; later calls get null.
    CRKModuleLockGuard Guard;
    return s_pLiveRoot ? s_pLiveRoot->CreateFile(a_strPath, a_Create, a_Access, 3, 0x80, a_bBuffered) : nullptr;
}

CRKStaticMemoryStream & g_RKGetSharedMemoryStream()
{
    // Never deleted, like the factory mutex: the file-access thread or a late module destructor
    // may still ask for the stream while the process is ending.
    static CRKStaticMemoryStream * s_pStream = new CRKStaticMemoryStream;
    return *s_pStream;
}

// ---------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------

CRKFileSystemModule2::CRKFileSystemModule2() : m_pRoot(nullptr) {}

bool CRKFileSystemModule2::Init()
{
    // A second call changes nothing and succeeds. The module owns the one reference taken below
    // and drops it in the destructor; s_pLiveRoot is only a borrowed copy of the pointer.
    if (m_pRoot)
        return true;
    m_pRoot = g_RKNewObject<CRKVirtualSystem>();
    m_pRoot->AddRef();
    CRKModuleLockGuard Guard;
    s_pLiveRoot = m_pRoot;
    return true;
}

CRKFileSystemModule2::~CRKFileSystemModule2()
{
    // A write still open holds the shared stream until it is closed and its
    // save is served.
    CRKStaticMemoryStream & Shared = g_RKGetSharedMemoryStream();
    if (Shared.IsLockedShared())
    {
        // Waits at most 6000 rounds of 5 ms, so 30 seconds or slightly more, then goes on so that
        // a stuck writer cannot block shut-down for good. No module lock is held while sleeping,
        // because the thread serving the save needs that lock to open its file.
        for (TSU32 i = 0; i < 6000 && Shared.IsLockedShared(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (Shared.IsLockedShared())
            g_RKTrace("CRKFileSystemModule2: the shared memory stream is still in use at shut-down; going on.\n");
    }
    // Shut-down in a fixed order, each thread joined with no module lock
    // held (it may be waiting for that lock right now):
    // 1. file access: saves still queued are written through the tree,
    //    which is still whole; then no request reaches this tree any more;
    if (Services().StopFileAccess)
        Services().StopFileAccess();
    // 2. the watchers of the mounted folders;
    {
        CRKModuleLockGuard Guard;
        // Cleared only if it still points at this module's tree; if another module has set its own
        // root in the meantime, that one stays live.
        if (s_pLiveRoot == m_pRoot)
            s_pLiveRoot = nullptr;
        if (m_pRoot)
        {
            // The listener goes first, so that folders mounted later no longer refer to this
            // module. StopWatching runs under the lock, but the threads are joined only after the
            // block has ended: a watcher waiting for the lock could otherwise never finish.
            m_pRoot->SetMountListener(nullptr);
            for (CRKMountedFolder * pMount : m_pRoot->GetMountList())
                pMount->StopWatching();
        }
    }
    RKModuleLock::JoinDeferred();
    // 3. the tree.
    {
        CRKModuleLockGuard Guard;
        if (m_pRoot)
        {
            // Gives back the reference taken in Init. Clearing m_pRoot under the lock makes the
            // wrappers below answer with their failure value instead of using a dead tree.
            m_pRoot->Release();
            m_pRoot = nullptr;
        }
    }
    // A second join is needed because taking the tree down can leave further threads to be joined,
    // and the first join ran before that.
    RKModuleLock::JoinDeferred();
    if (Services().DropStatistics)
        Services().DropStatistics();
    // Taken only after the module lock has been left. RKArchivist_QueryModule locks in the order
    // factory mutex, then module lock (through Init); taking them the other way round here could
    // deadlock.
    std::lock_guard<std::mutex> Guard(FactoryMutex());
    if (s_pModuleInstance == this)
        s_pModuleInstance = nullptr;
}

TSU32 CRKFileSystemModule2::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    // Without an out pointer there is nowhere to put the interface, so the call is refused early.
    // IDs other than the module's own go to the base class.
    if (!a_ppOut)
        return RK_E_NOINTERFACE;
    if (a_ID == IID_IRKModuleArchivist)
        return g_RKAnswerInterface(static_cast<IRKModuleArchivist *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

extern "C" IRKModuleArchivist * RKArchivist_QueryModule()
{
    // Held for the whole function, so two threads asking at the same moment cannot build two
    // modules. The slot is filled only after Init has succeeded, and each successful call adds one
    // reference that the caller must release.
    std::lock_guard<std::mutex> Guard(FactoryMutex());
    if (!s_pModuleInstance)
    {
        CRKFileSystemModule2 * pModule = nullptr;
        try
        {
            pModule = g_RKNewObject<CRKFileSystemModule2>();
            if (!pModule->Init())
            {
                g_RKDeleteObject(pModule);
                return nullptr;
            }
        }
        catch (...)
        {
            return nullptr;
        }
        s_pModuleInstance = pModule;
    }
    s_pModuleInstance->AddRef();
    return s_pModuleInstance;
}

// ---------------------------------------------------------------------------
// Volumes
// ---------------------------------------------------------------------------

IRKFileSystemNode2 * CRKFileSystemModule2::GetRootNode()
{
    // Handed out without the lock and without an added reference: the pointer is borrowed and
    // stays good only as long as the module keeps its tree.
    return m_pRoot;
}

bool CRKFileSystemModule2::CreateVolume(const bCString & a_strName)
{
    // The lock comes before the first look at m_pRoot, here and in the similar calls below, since
    // the destructor clears that pointer under the same lock. With no root these calls answer
    // false, null or an empty value.
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->CreateVolume(a_strName);
}

bool CRKFileSystemModule2::RemoveVolume(const bCString & a_strName)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->RemoveVolume(a_strName);
}

void * CRKFileSystemModule2::GetFirstVolumePosition()
{
    // The lock covers this one call only. Between the calls of a walk the position is in the
    // caller's hands, and another thread may change the volumes meanwhile.
    CRKModuleLockGuard Guard;
    return m_pRoot ? m_pRoot->GetFirstVolumePosition() : nullptr;
}

bool CRKFileSystemModule2::GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->GetNextVolumeInfo(a_pPosition, a_Info);
}

bool CRKFileSystemModule2::GetVolumeInfo(const bCString & a_strName, SRKVolumeInfo & a_Info)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->GetVolumeInfo(a_strName, a_Info);
}

bCString CRKFileSystemModule2::GetCurrentVolume()
{
    CRKModuleLockGuard Guard;
    return m_pRoot ? m_pRoot->GetCurrentVolume() : bCString();
}

bool CRKFileSystemModule2::SetCurrentVolume(const bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->SetCurrentVolume(a_strPath);
}

bCString CRKFileSystemModule2::GetCurrentDirectory()
{
    CRKModuleLockGuard Guard;
    // The directory text belongs to the volume, not to the module, so switching the current volume
    // also switches the directory reported here.
    CRKVolume *        pVolume = m_pRoot ? m_pRoot->GetCurrentVolumeNode() : nullptr;
    return pVolume ? pVolume->GetCurrentDirectoryText() : bCString();
}

bool CRKFileSystemModule2::SetCurrentDirectory(const bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    CRKVolume *        pVolume = m_pRoot ? m_pRoot->GetCurrentVolumeNode() : nullptr;
    bCString           strPath;
    // The path must lie in the current volume; a directory of another volume is refused, and
    // SetCurrentVolume has to be called first.
    if (!pVolume || !MakeDir(a_strPath, strPath) || m_pRoot->FindVolume(strPath) != pVolume)
        return false;
    // Attributes are asked for without the trailing separator, while the text stored below keeps
    // it. Both forms are needed, hence the copy.
    bCString strFile = strPath;
    g_RKPathRemoveUnixDirSeparator(strFile);
    if (!g_RKAttrIsDirectory(m_pRoot->GetFileAttributes(strFile)))
        return false;
    pVolume->SetCurrentDirectoryText(strPath);
    return true;
}

// ---------------------------------------------------------------------------
// Directories and files
// ---------------------------------------------------------------------------

bool CRKFileSystemModule2::CreateDirectoryA(const bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    bCString           strPath;
    return m_pRoot && MakeFile(a_strPath, strPath) && m_pRoot->CreateDirectory(strPath);
}

bool CRKFileSystemModule2::RemoveDirectoryA(const bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    bCString           strPath;
    return m_pRoot && MakeFile(a_strPath, strPath) && m_pRoot->RemoveDirectory(strPath);
}

TSU32 CRKFileSystemModule2::GetFileAttributesA(const bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    bCString           strPath;
    // A missing root and an unsafe path give the same answer as an unknown file, which is why
    // PathExists can report false for all three.
    if (!m_pRoot || !MakeFile(a_strPath, strPath))
        return RK_ATTRIBUTES_UNKNOWN;
    return m_pRoot->GetFileAttributes(strPath);
}

IRKFileStream2 * CRKFileSystemModule2::CreateFileA(const bCString & a_strPath, ERKFileCreate a_Create,
                                                   ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                                                   SRKAsynFileReadDesc * a_pDesc)
{
    CRKModuleLockGuard Guard;
    // Comes before the test for a root, so explicit disk paths can be opened even when the module
    // has no tree.
    if (IsAbsolutePhysical(a_strPath))
        return OpenPhysical(a_strPath, a_Create, a_Access, a_Share, a_Flags);
    if (!m_pRoot)
    {
        if (!IsVirtual(a_strPath) && g_RKIsFile(a_strPath.GetText()))
            return OpenPhysical(a_strPath, a_Create, a_Access, a_Share, a_Flags);
        return nullptr;
    }
    bCString strPath;
    bool     bSafe = MakeFile(a_strPath, strPath);
    // A path with the volume prefix that fails the check ends here. Going on would let it reach
    // the file tests further down, which are meant for plain relative names.
    if (IsVirtual(a_strPath) && !bSafe)
        return nullptr;
    // A descriptor asks for a lazy stream: the request goes to the service and returns its answer,
    // with no attempt at the tree or the disk. a_Create, a_Share and a_Flags are not passed on.
    if (a_pDesc)
    {
        if (!Services().CreateLazyStream)
            return nullptr;
        return Services().CreateLazyStream(strPath, a_Access, a_pDesc);
    }
    if (bSafe)
        if (IRKFileStream2 * pStream = m_pRoot->CreateFile(strPath, a_Create, a_Access, a_Share, a_Flags, false))
            return pStream;
    // A path of the tree never falls back to the disk outside it; a plain
    // relative path names a file of the working folder.
    if (!IsVirtual(a_strPath) && g_RKIsFile(a_strPath.GetText()))
        return OpenPhysical(a_strPath, a_Create, a_Access, a_Share, a_Flags);
    return nullptr;
}

IRKFileStream2 * CRKFileSystemModule2::LockSharedMemoryStream()
{
    CRKStaticMemoryStream & Shared = g_RKGetSharedMemoryStream();
    // Null means the stream is already taken, so the result must be tested. No module lock is
    // used: the stream keeps its own lock state, and the file-access thread may need the module
    // lock to finish with it.
    return Shared.LockShared() ? static_cast<IRKFileStream2 *>(&Shared) : nullptr;
}

void CRKFileSystemModule2::UnlockSharedMemoryStream()
{
    g_RKGetSharedMemoryStream().UnlockShared();
}
bool CRKFileSystemModule2::IsSharedMemoryStreamLocked()
{
    return g_RKGetSharedMemoryStream().IsLockedShared();
}

bool CRKFileSystemModule2::IsDeferredWritePending()
{
    // Deferred writes go through the shared stream, which the file-access
    // thread gives back once the file is written (or its write failed).
    return g_RKGetSharedMemoryStream().IsLockedShared();
}

bool CRKFileSystemModule2::CopyFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    CRKModuleLockGuard Guard;
    bCString           strFrom, strTo;
    return m_pRoot && MakeFile(a_strFrom, strFrom) && MakeFile(a_strTo, strTo) &&
           m_pRoot->CopyFile(strFrom, strTo, a_bFailIfExists);
}

bool CRKFileSystemModule2::MoveFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    CRKModuleLockGuard Guard;
    bCString           strFrom, strTo;
    return m_pRoot && MakeFile(a_strFrom, strFrom) && MakeFile(a_strTo, strTo) &&
           m_pRoot->MoveFile(strFrom, strTo, a_bFailIfExists);
}

bool CRKFileSystemModule2::DeleteFileA(const bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    bCString           strPath;
    return m_pRoot && MakeFile(a_strPath, strPath) && m_pRoot->DeleteFile(strPath);
}

// ---------------------------------------------------------------------------
// Finds
// ---------------------------------------------------------------------------

CRKFindFile * CRKFileSystemModule2::FindFirstFileA(const bCString & a_strPattern, SRKFileFind & a_Find)
{
    CRKModuleLockGuard Guard;
    bCString           strPattern;
    if (!m_pRoot || !MakePattern(a_strPattern, strPattern))
        return nullptr;
    return m_pRoot->FindFirstAt(strPattern, a_Find);
}

bool CRKFileSystemModule2::FindNextFileA(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->FindNext(a_pFind, a_Find);
}

bool CRKFileSystemModule2::FindClose(CRKFindFile * a_pFind)
{
    CRKModuleLockGuard Guard;
    if (!m_pRoot)
        return false;
    return m_pRoot->FindClose(a_pFind);
}

// ---------------------------------------------------------------------------
// Mounts
// ---------------------------------------------------------------------------

IRKPackedVolume2 * CRKFileSystemModule2::CreatePackFile()
{
    CRKModuleLockGuard Guard;
    if (!m_pRoot || !Services().CreatePackFile)
        return nullptr;
    return Services().CreatePackFile();
}

bool CRKFileSystemModule2::MountDirectory(const bCString & a_strVirtualPath, const bCString & a_strPhysicalPath,
                                          TSU32 a_Flags)
{
    CRKModuleLockGuard Guard;
    bCString           strVirtual;
    bCString           strPhysical = a_strPhysicalPath;
    // The two sides get opposite forms: the disk folder becomes a Windows directory path, the
    // mount point a '/' directory path. MountPackFile differs in using the file form, since a pack
    // is a file.
    g_RKPathMakeWindowsDir(strPhysical);
    return m_pRoot && MakeDir(a_strVirtualPath, strVirtual) && m_pRoot->MountAt(strVirtual, strPhysical, a_Flags);
}

bool CRKFileSystemModule2::MountPackFile(const bCString & a_strVirtualPath, const bCString & a_strPackFile,
                                         TSU32 a_Flags)
{
    CRKModuleLockGuard Guard;
    bCString           strVirtual;
    bCString           strPack = a_strPackFile;
    g_RKPathMakeWindowsFile(strPack);
    return m_pRoot && MakeDir(a_strVirtualPath, strVirtual) && m_pRoot->MountPackAt(strVirtual, strPack, a_Flags);
}

bool CRKFileSystemModule2::UnmountDirectory(const bCString & a_strVirtualPath)
{
    CRKModuleLockGuard Guard;
    bCString           strVirtual;
    return m_pRoot && MakeDir(a_strVirtualPath, strVirtual) && m_pRoot->UnmountAllAt(strVirtual);
}

bool CRKFileSystemModule2::UnmountPackFiles(const bCString & a_strVirtualPath)
{
    CRKModuleLockGuard Guard;
    bCString           strVirtual;
    return m_pRoot && MakeDir(a_strVirtualPath, strVirtual) && m_pRoot->UnmountAllPacksAt(strVirtual);
}

void * CRKFileSystemModule2::GetFirstMountPosition()
{
    CRKModuleLockGuard Guard;
    return m_pRoot ? m_pRoot->GetFirstMountPosition() : nullptr;
}

bool CRKFileSystemModule2::GetNextMountInfo(void *& a_pPosition, SRKMountInfo & a_Info)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->GetNextMountInfo(a_pPosition, a_Info);
}

bool CRKFileSystemModule2::GetMountInfo(const bCString & a_strVirtualPath, SRKMountInfo & a_Info)
{
    CRKModuleLockGuard Guard;
    bCString           strPath, strRest;
    if (!m_pRoot || !MakeFile(a_strVirtualPath, strPath))
        return false;
    CRKNode * pNode = FindDeepest(m_pRoot, strPath, strRest);
    // Climbs from the deepest node found to the nearest one marked virtual, and the remainder of
    // the path is then looked up as a child folder there. a_Info is written only when that child
    // exists.
    while (pNode && !g_RKAttrIsVirtual(pNode->GetAttributes()))
        pNode = pNode->GetParentNode();
    if (!pNode)
        return false;
    g_RKPathMakeUnixFile(strRest);
    CRKFolder * pChild = pNode->FindChildFolder(strRest);
    if (!pChild)
        return false;
    a_Info.VirtualPath  = pChild->GetPath();
    a_Info.PhysicalPath = pChild->GetPhysicalPath();
    return true;
}

// ---------------------------------------------------------------------------
// Cache and file-name map
// ---------------------------------------------------------------------------

bool CRKFileSystemModule2::IsCacheEnabled()
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->IsCacheEnabled();
}

void CRKFileSystemModule2::EnableCache(bool a_bEnable)
{
    CRKModuleLockGuard Guard;
    if (m_pRoot)
        m_pRoot->SetCacheEnabled(a_bEnable);
}

bool CRKFileSystemModule2::LookupCachedVirtualPath(const bCString & a_strName, bCString & a_strOut)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->LookupCachedVirtualPath(a_strName, a_strOut);
}

bool CRKFileSystemModule2::LookupCachedPhysicalPath(const bCString & a_strName, bCString & a_strOut)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->LookupCachedPhysicalPath(a_strName, a_strOut);
}

void * CRKFileSystemModule2::GetFileMapStartPosition()
{
    CRKModuleLockGuard Guard;
    return m_pRoot ? m_pRoot->GetFileMapStartPosition() : nullptr;
}

CRKFile * CRKFileSystemModule2::GetNextFileMapFile(void *& a_pPosition)
{
    CRKModuleLockGuard Guard;
    return m_pRoot ? m_pRoot->GetNextFileMapEntry(a_pPosition) : nullptr;
}

IRKFileSystemNode2 * CRKFileSystemModule2::GetNextFileMapNode(void *& a_pPosition)
{
    // The same walk as GetNextFileMapFile, seen through the interface type; the two can share one
    // position. The lock is taken inside that call.
    return GetNextFileMapFile(a_pPosition);
}

bool CRKFileSystemModule2::SyncCache(const bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    bCString           strPath;
    return m_pRoot && MakeFile(a_strPath, strPath) && m_pRoot->SyncCache(strPath);
}

// ---------------------------------------------------------------------------
// Listeners and version control
// ---------------------------------------------------------------------------

bool CRKFileSystemModule2::RegisterDirectoryListener(IRKFileChangeListener2 * a_pListener)
{
    CRKModuleLockGuard Guard;
    // Null and duplicate listeners are refused, so one Unregister always balances one Register.
    if (!m_pRoot || !a_pListener || m_Listeners.Contains(a_pListener))
        return false;
    // The module itself listens to the mounts, once, on behalf of all its listeners. With A and
    // then B registered, only A attaches it; removing A keeps it attached and removing B detaches
    // it. If attaching fails partway, the mounts already reached are undone and A is not added.
    if (m_Listeners.IsEmpty())
    {
        if (!m_pRoot->RegisterListenerWithMounts(this))
        {
            m_pRoot->UnregisterListenerFromMounts(this);
            return false;
        }
        // Folders mounted from now on hear of the module as well.
        m_pRoot->SetMountListener(this);
    }
    return m_Listeners.Add(a_pListener);
}

bool CRKFileSystemModule2::UnregisterDirectoryListener(IRKFileChangeListener2 * a_pListener)
{
    CRKModuleLockGuard Guard;
    if (!m_pRoot || !m_Listeners.Remove(a_pListener))
        return false;
    if (!m_Listeners.IsEmpty())
        return true;
    m_pRoot->SetMountListener(nullptr);
    return m_pRoot->UnregisterListenerFromMounts(this);
}

void CRKFileSystemModule2::OnFileChanged(const SRKFileChangeEx & a_Change)
{
    // Works on a snapshot and takes no module lock, so the list may change while listeners run. A
    // listener removed during the loop may therefore still get this change.
    RKListenerSnapshot pListeners = m_Listeners.GetSnapshot();
    for (IRKFileChangeListener2 * pListener : *pListeners)
        if (pListener)
            pListener->OnFileChanged(a_Change);
}

bool CRKFileSystemModule2::RegisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->SetVersionControlProvider(a_pProvider);
}

bool CRKFileSystemModule2::UnregisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider)
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->ClearVersionControlProvider(a_pProvider);
}

bool CRKFileSystemModule2::RequestVersionControlAction(const SRKVersionControlAction & a_Action)
{
    CRKModuleLockGuard           Guard;
    IRKVersionControlProvider2 * pProvider = m_pRoot ? m_pRoot->GetVersionControlProvider() : nullptr;
    // The provider runs with the module lock held. A handler that waits for another thread which
    // needs this module would block both.
    return pProvider && pProvider->HandleVersionControlAction(a_Action);
}

bool CRKFileSystemModule2::HasVersionControlProvider()
{
    CRKModuleLockGuard Guard;
    return m_pRoot && m_pRoot->GetVersionControlProvider() != nullptr;
}

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

bool CRKFileSystemModule2::PathExists(const bCString & a_strPath)
{
    return GetFileAttributesA(a_strPath) != RK_ATTRIBUTES_UNKNOWN;
}

bool CRKFileSystemModule2::PathCanonicalize(const bCString & a_strIn, bCString & a_strOut)
{
    CRKModuleLockGuard Guard;
    bCString           strIn = a_strIn;
    g_RKPathMakeWindows(strIn);
    char acOut[RK_MAX_PATH];
    // Gives the buffer a defined empty text in case the canonicaliser writes nothing. a_strOut is
    // replaced even when the result is false.
    acOut[0]     = '\0';
    bool bResult = g_RKPathCanonicalize(acOut, strIn.GetText());
    a_strOut     = acOut;
    g_RKPathMakeUnix(a_strOut);
    return bResult;
}

void CRKFileSystemModule2::PathMakeUnix(bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    g_RKPathMakeUnix(a_strPath);
}

void CRKFileSystemModule2::PathMakeWindows(bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    g_RKPathMakeWindows(a_strPath);
}

void CRKFileSystemModule2::PathMakeVirtualFile(bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    g_RKPathMakeUnixFile(a_strPath);
}

void CRKFileSystemModule2::PathMakePhysicalFile(bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    g_RKPathMakeWindowsFile(a_strPath);
}

void CRKFileSystemModule2::PathMakeVirtualDirectory(bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    g_RKPathMakeUnixDir(a_strPath);
}

void CRKFileSystemModule2::PathMakePhysicalDirectory(bCString & a_strPath)
{
    CRKModuleLockGuard Guard;
    g_RKPathMakeWindowsDir(a_strPath);
}

void CRKFileSystemModule2::SplitVirtualPath(const bCString & a_strPath, bCString * a_pVolume, bCString * a_pDir,
                                            bCString * a_pName, bCString * a_pExt)
{
    CRKModuleLockGuard Guard;
    // An empty path leaves all outputs as they were. Likewise a_pVolume is untouched when the path
    // has no volume terminator, so callers should pass in empty strings if they rely on that.
    if (a_strPath.IsEmpty())
        return;
    // The path is split where it stands, up to its first NUL: the splitter
    // takes either separator, and the folder it gives is made Unix-style
    // below, so only the volume's part is copied (and made Windows-style).
    char const * const pcPath  = a_strPath.GetText();
    char const * const pcColon = std::strchr(pcPath, g_cVolumeTerminator);
    char const *       pcRest  = pcPath;
    if (pcColon)
    {
        if (a_pVolume)
        {
            *a_pVolume = bCString(pcPath, static_cast<TSI32>(pcColon + 1 - pcPath));
            g_RKPathMakeWindows(*a_pVolume);
        }
        pcRest = pcColon + 1;
    }
    char acDir[RK_MAX_PATH];
    char acName[RK_SPLIT_PART_SIZE];
    char acExt[RK_SPLIT_PART_SIZE];
    g_RKSplitPath(pcRest, nullptr, acDir, acName, acExt);
    if (a_pDir)
    {
        *a_pDir = acDir;
        g_RKPathMakeUnix(*a_pDir);
    }
    if (a_pName)
        *a_pName = acName;
    if (a_pExt)
        *a_pExt = acExt;
}

void CRKFileSystemModule2::MakeVirtualPath(bCString & a_strOut, const bCString * a_pVolume, const bCString * a_pDir,
                                           const bCString * a_pName, const bCString * a_pExt)
{
    CRKModuleLockGuard Guard;
    bCString           strDir;
    if (a_pDir)
    {
        // strDir is declared outside this block because the pointer from GetText is used by
        // g_RKMakePath below and the string has to live until then.
        strDir = *a_pDir;
        g_RKPathMakeWindows(strDir);
    }
    char acOut[RK_MAX_PATH];
    acOut[0] = '\0';
    g_RKMakePath(acOut, nullptr, a_pDir ? strDir.GetText() : nullptr, a_pName ? a_pName->GetText() : nullptr,
                 a_pExt ? a_pExt->GetText() : nullptr);
    a_strOut = acOut;
    g_RKPathMakeUnix(a_strOut);
    // The volume is put in front last, so its text is taken over unchanged. By then a_strOut has
    // been overwritten, so a_pVolume must not point to the same string.
    if (a_pVolume)
        a_strOut = *a_pVolume + a_strOut;
}

bool CRKFileSystemModule2::PhysicalToVirtualPath(const bCString & a_strPhysical, bCString & a_strOut)
{
    CRKModuleLockGuard Guard;
    if (!m_pRoot)
        return false;
    bCString strPath = a_strPhysical;
    g_RKPathMakeUnixFile(strPath);
    for (CRKMountedFolder * pMount : m_pRoot->GetMountList())
    {
        if (!pMount)
            continue;
        // Both sides are brought into the same '/' file form before comparing. The mounts are
        // tried in list order and the first match wins, even if a later mount lies deeper.
        bCString strMount = pMount->GetPhysicalPath();
        g_RKPathMakeUnixFile(strMount);
        bCString strVirtual = pMount->GetPath();
        g_RKPathAddUnixDirSeparator(strVirtual);
        if (g_RKIsEqualName(strMount, strPath))
        {
            a_strOut = strVirtual;
            return true;
        }
        // The separator keeps a folder from matching a longer name. With mount "d:/data/" (8
        // characters), "d:/data/a/b.txt" matches on its first 8 and leaves "a/b.txt" for the
        // virtual side, while "d:/data2/x" fails because its eighth character is '2'.
        strMount += '/';
        if (strPath.GetLength() > strMount.GetLength() && g_RKIsEqualName(strPath.Left(strMount.GetLength()), strMount))
        {
            a_strOut = strVirtual + strPath.Mid(strMount.GetLength());
            return true;
        }
    }
    return false;
}

bool CRKFileSystemModule2::VirtualToPhysicalPath(const bCString & a_strVirtual, bCString & a_strOut)
{
    CRKModuleLockGuard Guard;
    bCString           strPath, strRest;
    if (!m_pRoot || !MakeFile(a_strVirtual, strPath))
        return false;
    CRKNode * pNode = FindDeepest(m_pRoot, strPath, strRest);
    if (!pNode)
        return false;
    // Climbs to the nearest node marked virtual or cached, whose physical path is the one to build
    // on. Running out of parents means there is no such place, and a_strOut stays as it was.
    while (pNode)
    {
        TSU32 Attributes = pNode->GetAttributes();
        if (g_RKAttrIsVirtual(Attributes) || g_RKAttrIsCached(Attributes))
            break;
        pNode = pNode->GetParentNode();
    }
    if (!pNode)
        return false;
    g_RKPathMakeUnixFile(strRest);
    // A known child supplies its own physical path. An empty remainder never takes this branch;
    // like an unknown name it goes to the join below, so a true result does not prove that the
    // file exists.
    if (CRKNode * pChild = pNode->FindChild(strRest); pChild && !strRest.IsEmpty())
    {
        a_strOut = pChild->GetPhysicalPath();
        return true;
    }
    // A folder with no place on disk has no physical path to offer.
    bCString strJoined;
    if (!g_RKJoinPhysicalPath(pNode->GetPhysicalPath(), strRest, strJoined))
        return false;
    g_RKPathMakeWindowsFile(strJoined);
    a_strOut = strJoined;
    return true;
}

// ---------------------------------------------------------------------------
// Compressor, lock, statistics
// ---------------------------------------------------------------------------

IRKCompressor2 * CRKFileSystemModule2::GetCompressor()
{
    // The lambda runs once, even if several threads arrive together, as the language guarantees
    // for local statics. Each call returns the same pointer and adds no reference for the caller.
    static CRKZipCompressor * s_pCompressor = []
    {
        CRKZipCompressor * pCompressor = g_RKNewObject<CRKZipCompressor>();
        pCompressor->AddRef(); // the module's: it lives for the process
        return pCompressor;
    }();
    return s_pCompressor;
}

void CRKFileSystemModule2::Lock()
{
    // Each Lock needs its Unlock. While it is held, the file-access thread cannot open files in
    // the tree, so waiting here for IsDeferredWritePending to turn false may never end.
    RKModuleLock::Enter();
}
void CRKFileSystemModule2::Unlock()
{
    RKModuleLock::Leave();
}

void CRKFileSystemModule2::GetStatistics(std::vector<SRKFileStatistics> & a_Records)
{
    // Without the service a_Records is left as it is. This call takes no module lock itself.
    if (Services().GetStatistics)
        Services().GetStatistics(this, a_Records);
}
