#include "winframe/ts_virtualfilesystem.h"

#include <cstdio>
#include <new>
#include <string>
#include <sys/stat.h>

#include "archivist/ts_filemapping.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_module.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_filetimes.h"

namespace
{
    std::string NativePath(const bCString & a_strPath)
    {
        std::string strPath(a_strPath.GetText(), static_cast<std::size_t>(a_strPath.GetLength()));
        for (char & cChar : strPath)
            if (cChar == '\\')
                cChar = '/';
        return strPath;
    }

    bool IsDots(const bCString & a_strName)
    {
        return a_strName == bCString(".") || a_strName == bCString("..");
    }
} // namespace

CFXVirtualFileSystem & CFXVirtualFileSystem::GetInstance()
{
    // Made once, never destroyed at exit: Shutdown ends it explicitly.
    static CFXVirtualFileSystem * s_pInstance = new CFXVirtualFileSystem;
    return *s_pInstance;
}

CFXVirtualFileSystem::CFXVirtualFileSystem() : m_pModule(nullptr)
{
    m_pModule = RKArchivist_QueryModule();
}

CFXVirtualFileSystem::~CFXVirtualFileSystem()
{
    Shutdown();
}

void CFXVirtualFileSystem::Shutdown()
{
    CloseManagedFileMappings();
    if (m_pModule)
    {
        m_pModule->Release();
        m_pModule = nullptr;
    }
}

bool CFXVirtualFileSystem::Startup()
{
    if (!m_pModule)
        m_pModule = RKArchivist_QueryModule();
    return m_pModule != nullptr;
}

void CFXVirtualFileSystem::CloseManagedFileMappings()
{
    // Each view is unmapped before its mapping is released.
    for (auto & Entry : m_Views)
    {
        if (IRKFileMapping2 * pMapping = Entry.GetValue())
        {
            pMapping->UnmapView(Entry.GetKey());
            pMapping->Release();
        }
        Entry.GetValue() = nullptr;
    }
    m_Views.RemoveAll();
}

void CFXVirtualFileSystem::Lock() const
{
    if (m_pModule)
        m_pModule->Lock();
}

void CFXVirtualFileSystem::Unlock() const
{
    if (m_pModule)
        m_pModule->Unlock();
}

// ---------------------------------------------------------------------------
// Forwarders
// ---------------------------------------------------------------------------

#define FX_FORWARD(a_Failure, a_Call) return m_pModule ? m_pModule->a_Call : a_Failure

IRKFileSystemNode2 * CFXVirtualFileSystem::GetRootNode() const
{
    FX_FORWARD(nullptr, GetRootNode());
}
bool CFXVirtualFileSystem::CreateVolume(const bCString & a_strName)
{
    FX_FORWARD(false, CreateVolume(a_strName));
}
bool CFXVirtualFileSystem::RemoveVolume(const bCString & a_strName)
{
    FX_FORWARD(false, RemoveVolume(a_strName));
}
void * CFXVirtualFileSystem::GetFirstVolumePosition() const
{
    FX_FORWARD(nullptr, GetFirstVolumePosition());
}
bool CFXVirtualFileSystem::GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info) const
{
    FX_FORWARD(false, GetNextVolumeInfo(a_pPosition, a_Info));
}
bool CFXVirtualFileSystem::GetVolumeInfo(const bCString & a_strName, SRKVolumeInfo & a_Info) const
{
    FX_FORWARD(false, GetVolumeInfo(a_strName, a_Info));
}
bool CFXVirtualFileSystem::CreateDirectoryA(const bCString & a_strPath)
{
    FX_FORWARD(false, CreateDirectoryA(a_strPath));
}
bool CFXVirtualFileSystem::RemoveDirectoryA(const bCString & a_strPath)
{
    FX_FORWARD(false, RemoveDirectoryA(a_strPath));
}
TSU32 CFXVirtualFileSystem::GetFileAttributesA(const bCString & a_strPath) const
{
    FX_FORWARD(0xFFFFFFFFu, GetFileAttributesA(a_strPath));
}
IRKFileStream2 * CFXVirtualFileSystem::CreateFileA(const bCString & a_strPath, ERKFileCreate a_Create,
                                                   ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                                                   SRKAsynFileReadDesc * a_pDesc)
{
    FX_FORWARD(nullptr, CreateFileA(a_strPath, a_Create, a_Access, a_Share, a_Flags, a_pDesc));
}
bool CFXVirtualFileSystem::CopyFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    FX_FORWARD(false, CopyFileA(a_strFrom, a_strTo, a_bFailIfExists));
}
bool CFXVirtualFileSystem::MoveFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    FX_FORWARD(false, MoveFileA(a_strFrom, a_strTo, a_bFailIfExists));
}
bool CFXVirtualFileSystem::DeleteFileA(const bCString & a_strPath)
{
    FX_FORWARD(false, DeleteFileA(a_strPath));
}
CRKFindFile * CFXVirtualFileSystem::FindFirstFileA(const bCString & a_strPattern, SRKFileFind & a_Find) const
{
    FX_FORWARD(nullptr, FindFirstFileA(a_strPattern, a_Find));
}
bool CFXVirtualFileSystem::FindNextFileA(CRKFindFile * a_pFind, SRKFileFind & a_Find) const
{
    FX_FORWARD(false, FindNextFileA(a_pFind, a_Find));
}
bool CFXVirtualFileSystem::FindClose(CRKFindFile * a_pFind) const
{
    FX_FORWARD(false, FindClose(a_pFind));
}
IRKPackedVolume2 * CFXVirtualFileSystem::CreatePackFile()
{
    FX_FORWARD(nullptr, CreatePackFile());
}
bool CFXVirtualFileSystem::MountDirectory(const bCString & a_strVirtualPath, const bCString & a_strPhysicalPath,
                                          TSU32 a_Flags)
{
    FX_FORWARD(false, MountDirectory(a_strVirtualPath, a_strPhysicalPath, a_Flags));
}
bool CFXVirtualFileSystem::MountPackFile(const bCString & a_strVirtualPath, const bCString & a_strPackFile,
                                         TSU32 a_Flags)
{
    FX_FORWARD(false, MountPackFile(a_strVirtualPath, a_strPackFile, a_Flags));
}
bool CFXVirtualFileSystem::UnmountDirectory(const bCString & a_strVirtualPath)
{
    FX_FORWARD(false, UnmountDirectory(a_strVirtualPath));
}
bool CFXVirtualFileSystem::UnmountPackFiles(const bCString & a_strVirtualPath)
{
    FX_FORWARD(false, UnmountPackFiles(a_strVirtualPath));
}
void * CFXVirtualFileSystem::GetFirstMountPosition() const
{
    FX_FORWARD(nullptr, GetFirstMountPosition());
}
bool CFXVirtualFileSystem::GetNextMountInfo(void *& a_pPosition, SRKMountInfo & a_Info) const
{
    FX_FORWARD(false, GetNextMountInfo(a_pPosition, a_Info));
}
bool CFXVirtualFileSystem::GetMountInfo(const bCString & a_strVirtualPath, SRKMountInfo & a_Info) const
{
    FX_FORWARD(false, GetMountInfo(a_strVirtualPath, a_Info));
}
bool CFXVirtualFileSystem::IsCacheEnabled() const
{
    FX_FORWARD(false, IsCacheEnabled());
}
void CFXVirtualFileSystem::EnableCache(bool a_bEnable)
{
    if (m_pModule)
        m_pModule->EnableCache(a_bEnable);
}
bool CFXVirtualFileSystem::LookupCachedVirtualPath(const bCString & a_strName, bCString & a_strOut) const
{
    FX_FORWARD(false, LookupCachedVirtualPath(a_strName, a_strOut));
}
bool CFXVirtualFileSystem::LookupCachedPhysicalPath(const bCString & a_strName, bCString & a_strOut) const
{
    FX_FORWARD(false, LookupCachedPhysicalPath(a_strName, a_strOut));
}
void * CFXVirtualFileSystem::GetFileMapStartPosition() const
{
    FX_FORWARD(nullptr, GetFileMapStartPosition());
}
IRKFileSystemNode2 * CFXVirtualFileSystem::GetNextFileMapNode(void *& a_pPosition) const
{
    FX_FORWARD(nullptr, GetNextFileMapNode(a_pPosition));
}
bool CFXVirtualFileSystem::SyncCache(const bCString & a_strPath)
{
    FX_FORWARD(false, SyncCache(a_strPath));
}
bool CFXVirtualFileSystem::RegisterDirectoryListener(IRKFileChangeListener2 * a_pListener)
{
    FX_FORWARD(false, RegisterDirectoryListener(a_pListener));
}
bool CFXVirtualFileSystem::UnregisterDirectoryListener(IRKFileChangeListener2 * a_pListener)
{
    FX_FORWARD(false, UnregisterDirectoryListener(a_pListener));
}
bool CFXVirtualFileSystem::RegisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider)
{
    FX_FORWARD(false, RegisterVersionControlProvider(a_pProvider));
}
bool CFXVirtualFileSystem::UnregisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider)
{
    FX_FORWARD(false, UnregisterVersionControlProvider(a_pProvider));
}
bool CFXVirtualFileSystem::RequestVersionControlAction(const SRKVersionControlAction & a_Action)
{
    FX_FORWARD(false, RequestVersionControlAction(a_Action));
}
bool CFXVirtualFileSystem::HasVersionControlProvider() const
{
    FX_FORWARD(false, HasVersionControlProvider());
}
bool CFXVirtualFileSystem::IsDeferredWritePending() const
{
    FX_FORWARD(false, IsDeferredWritePending());
}
bool CFXVirtualFileSystem::PathExists(const bCString & a_strPath) const
{
    FX_FORWARD(false, PathExists(a_strPath));
}
bool CFXVirtualFileSystem::PathCanonicalize(const bCString & a_strIn, bCString & a_strOut) const
{
    FX_FORWARD(false, PathCanonicalize(a_strIn, a_strOut));
}
bool CFXVirtualFileSystem::PhysicalToVirtualPath(const bCString & a_strPhysical, bCString & a_strVirtual) const
{
    FX_FORWARD(false, PhysicalToVirtualPath(a_strPhysical, a_strVirtual));
}
bool CFXVirtualFileSystem::VirtualToPhysicalPath(const bCString & a_strVirtual, bCString & a_strPhysical) const
{
    FX_FORWARD(false, VirtualToPhysicalPath(a_strVirtual, a_strPhysical));
}

#undef FX_FORWARD

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

bool CFXVirtualFileSystem::PathCanonicalize(bCString & a_strPath) const
{
    bCString strOut;
    if (!PathCanonicalize(a_strPath, strOut))
        return false;
    a_strPath = strOut;
    return true;
}

#define FX_PATH_CALL(a_Call)                                                                                           \
    if (!m_pModule)                                                                                                    \
        return false;                                                                                                  \
    m_pModule->a_Call;                                                                                                 \
    return true

bool CFXVirtualFileSystem::PathMakeVirtualFile(bCString & a_strPath) const
{
    FX_PATH_CALL(PathMakeVirtualFile(a_strPath));
}
bool CFXVirtualFileSystem::PathMakePhysicalFile(bCString & a_strPath) const
{
    FX_PATH_CALL(PathMakePhysicalFile(a_strPath));
}
bool CFXVirtualFileSystem::PathMakeVirtualDirectory(bCString & a_strPath) const
{
    FX_PATH_CALL(PathMakeVirtualDirectory(a_strPath));
}
bool CFXVirtualFileSystem::PathMakePhysicalDirectory(bCString & a_strPath) const
{
    FX_PATH_CALL(PathMakePhysicalDirectory(a_strPath));
}
bool CFXVirtualFileSystem::SplitVirtualPath(const bCString & a_strPath, bCString * a_pVolume, bCString * a_pDirectory,
                                            bCString * a_pTitle, bCString * a_pExtension) const
{
    FX_PATH_CALL(SplitVirtualPath(a_strPath, a_pVolume, a_pDirectory, a_pTitle, a_pExtension));
}
bool CFXVirtualFileSystem::MakeVirtualPath(bCString & a_strOut, const bCString * a_pVolume,
                                           const bCString * a_pDirectory, const bCString * a_pTitle,
                                           const bCString * a_pExtension) const
{
    FX_PATH_CALL(MakeVirtualPath(a_strOut, a_pVolume, a_pDirectory, a_pTitle, a_pExtension));
}
bool CFXVirtualFileSystem::PathGetFileExtension(const bCString & a_strPath, bCString & a_strOut) const
{
    FX_PATH_CALL(SplitVirtualPath(a_strPath, nullptr, nullptr, nullptr, &a_strOut));
}
bool CFXVirtualFileSystem::PathGetFileTitle(const bCString & a_strPath, bCString & a_strOut) const
{
    FX_PATH_CALL(SplitVirtualPath(a_strPath, nullptr, nullptr, &a_strOut, nullptr));
}

#undef FX_PATH_CALL

bool CFXVirtualFileSystem::PathGetRootDirectory(const bCString & a_strPath, bCString & a_strOut) const
{
    if (!m_pModule)
        return false;
    bCString strVolume, strDirectory;
    m_pModule->SplitVirtualPath(a_strPath, &strVolume, &strDirectory, nullptr, nullptr);
    m_pModule->MakeVirtualPath(a_strOut, &strVolume, &strDirectory, nullptr, nullptr);
    return true;
}

bool CFXVirtualFileSystem::PathGetFileName(const bCString & a_strPath, bCString & a_strOut) const
{
    if (!m_pModule)
        return false;
    bCString strTitle, strExtension;
    m_pModule->SplitVirtualPath(a_strPath, nullptr, nullptr, &strTitle, &strExtension);
    m_pModule->MakeVirtualPath(a_strOut, nullptr, nullptr, &strTitle, &strExtension);
    return true;
}

// ---------------------------------------------------------------------------
// Composed operations
// ---------------------------------------------------------------------------

bool CFXVirtualFileSystem::MakeDir(const bCString & a_strPath)
{
    for (TSI32 i = 0; i < a_strPath.GetLength(); ++i)
    {
        char cChar = a_strPath.GetAt(i);
        if ((cChar == '\\' || cChar == '/') && i > 0 && m_pModule)
            m_pModule->CreateDirectoryA(bCString(a_strPath.GetText(), i));
    }
    return CreateDirectoryA(a_strPath);
}

bool CFXVirtualFileSystem::DeleteDir(const bCString & a_strPath)
{
    if (!m_pModule || a_strPath.IsEmpty())
        return false;
    bCString strCanonical;
    if (!PathCanonicalize(a_strPath, strCanonical))
        return false;
    // A volume root or the root of everything is never deleted.
    bCString strDirectory, strTitle, strExtension;
    m_pModule->SplitVirtualPath(strCanonical, nullptr, &strDirectory, &strTitle, &strExtension);
    if (strTitle.IsEmpty() && strExtension.IsEmpty() &&
        (strDirectory.IsEmpty() || strDirectory == bCString("/") || strDirectory == bCString("\\")))
        return false;
    g_RKPathRemoveUnixDirSeparator(strCanonical);
    SRKMountInfo Mount;
    if (m_pModule->GetMountInfo(strCanonical, Mount))
        return false; // the data mounted there belongs to someone else
    return DeleteTree(strCanonical);
}

bool CFXVirtualFileSystem::DeleteTree(const bCString & a_strPath)
{
    bCString strDirectory = a_strPath;
    m_pModule->PathMakeVirtualDirectory(strDirectory);
    SRKFileFind   Next;
    CRKFindFile * pFind = m_pModule->FindFirstFileA(strDirectory + "*.*", Next);
    if (pFind)
    {
        bool bMore;
        do
        {
            SRKFileFind Entry = Next;
            bMore             = m_pModule->FindNextFileA(pFind, Next);
            if (IsDots(Entry.FileName))
                continue;
            bCString strEntry = strDirectory + Entry.FileName;
            // A link on the disk is left alone, and so are mount points: what
            // lies behind them is not part of this tree.
            struct stat Stat;
            if (!Entry.PhysicalPath.IsEmpty() && ::lstat(NativePath(Entry.PhysicalPath).c_str(), &Stat) == 0 &&
                S_ISLNK(Stat.st_mode))
                continue;
            SRKMountInfo Mount;
            if (m_pModule->GetMountInfo(strEntry, Mount))
                continue;
            if (Entry.Attributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(strEntry);
            else
                m_pModule->DeleteFileA(strEntry);
        } while (bMore);
        m_pModule->FindClose(pFind);
    }
    return m_pModule->RemoveDirectoryA(a_strPath);
}

bool CFXVirtualFileSystem::RemountDirectory(const bCString & a_strVirtualPath, const bCString & a_strPhysicalPath,
                                            TSU32 a_Flags)
{
    if (!m_pModule)
        return false;
    m_pModule->UnmountDirectory(a_strVirtualPath);
    return m_pModule->MountDirectory(a_strVirtualPath, a_strPhysicalPath, a_Flags);
}

bool CFXVirtualFileSystem::MountPackFileChain(const bCString & a_strVirtualPath, const bCString & a_strPackFile,
                                              TSU32 a_Flags)
{
    bCString strDrive, strDirectory, strName, strExtension;
    g_RKSplitPathString(a_strPackFile, &strDrive, &strDirectory, &strName, &strExtension);
    // The continuation volumes are named after the extension's first
    // letter: without one there is no chain to follow.
    if (strExtension.GetLength() < 2)
        return false;
    if (!MountPackFile(a_strVirtualPath, a_strPackFile, a_Flags))
        return false;
    // "data.pak" continues with "data.p00", "data.p01", ... each mounted
    // over the ones before it, so a newer volume overrides older ones. The
    // numbers run without gaps: the chain ends at the first one that does
    // not mount (missing or refused), and nothing after such a gap is looked
    // for, so a volume left behind past a gap is never mounted by accident.
    const char cLetter = strExtension[1];
    for (TSU32 n = 0; m_pModule && n < 0xFFFFFFFFu; ++n)
    {
        char acNext[16];
        std::snprintf(acNext, sizeof(acNext), ".%c%02u", cLetter, n);
        bCString strPath = g_RKMakePathString(strDrive.GetText(), strDirectory.GetText(), strName.GetText(), acNext);
        if (!m_pModule->MountPackFile(a_strVirtualPath, strPath, 0))
            break;
    }
    return true;
}

TSU64 CFXVirtualFileSystem::GetFileSize(const bCString & a_strPath) const
{
    if (!m_pModule)
        return 0;
    SRKFileFind   Find;
    CRKFindFile * pFind = m_pModule->FindFirstFileA(a_strPath, Find);
    if (!pFind)
        return 0;
    m_pModule->FindClose(pFind);
    return (static_cast<TSU64>(Find.FileSizeHigh) << 32) | Find.FileSizeLow;
}

bool CFXVirtualFileSystem::GetFileTimes(const bCString & a_strPath, SRKFileTime * a_pCreation,
                                        SRKFileTime * a_pModification, SRKFileTime * a_pLastAccess) const
{
    if (!m_pModule)
        return false;
    SRKFileFind   Find;
    CRKFindFile * pFind = m_pModule->FindFirstFileA(a_strPath, Find);
    if (!pFind)
        return false;
    m_pModule->FindClose(pFind);
    return g_FXGetFileTimes(Find, a_pCreation, a_pModification, a_pLastAccess);
}

void * CFXVirtualFileSystem::OpenFileView(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                          TSU32 a_Share, TSU32 a_Flags, TSU64 a_Offset, TSU32 & a_Size,
                                          TSU64 a_MappingSize)
{
    if (!m_pModule)
        return nullptr;
    IRKFileStream2 * pStream = m_pModule->CreateFileA(a_strPath, a_Create, a_Access, a_Share, a_Flags, nullptr);
    if (!pStream)
        return nullptr;
    TSU32 Size = a_Size;
    if (Size == 0)
    {
        SRKFileData Data{};
        // A whole-file view must cover the whole file: 4 GiB and more is
        // refused instead of mapped short.
        if (!pStream->GetFileInformation(Data) || Data.FileSizeHigh != 0 || Data.FileSizeLow == 0)
        {
            pStream->Release();
            return nullptr;
        }
        Size = Data.FileSizeLow;
    }
    // Writable views are shared: what is written reaches the file.
    ERKFileMapProtection Protection = a_Access == ERKFileAccess_Write || a_Access == ERKFileAccess_ReadWrite
                                          ? ERKFileMapProtection_ReadWrite
                                          : ERKFileMapProtection_ReadOnly;
    IRKFileMapping2 *    pMapping   = pStream->CreateMapping(Protection, a_MappingSize);
    pStream->Release();
    if (!pMapping)
        return nullptr;
    TSU32  Access = a_Access == ERKFileAccess_Read ? FILE_MAP_READ
                    : a_Access == ERKFileAccess_Write || a_Access == ERKFileAccess_ReadWrite
                        ? FILE_MAP_READ | FILE_MAP_WRITE
                        : FILE_MAP_READ;
    void * pView  = pMapping->MapView(Access, a_Offset, Size);
    if (!pView)
    {
        pMapping->Release();
        return nullptr;
    }
    if (m_Views.Contains(pView))
    {
        pMapping->Release();
        return nullptr;
    }
    m_Views.SetAt(pView, pMapping);
    a_Size = Size;
    return pView;
}

bool CFXVirtualFileSystem::CloseFileView(const void * a_pView)
{
    IRKFileMapping2 * pMapping = nullptr;
    if (!a_pView || !m_Views.Lookup(a_pView, pMapping) || !pMapping)
        return false;
    if (!pMapping->UnmapView(a_pView))
        return false;
    pMapping->Release();
    m_Views.Remove(a_pView);
    return true;
}
