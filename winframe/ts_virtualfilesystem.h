#ifndef TS_FXVIRTUALFILESYSTEM_H_INCLUDED
#define TS_FXVIRTUALFILESYSTEM_H_INCLUDED

// CFXVirtualFileSystem: Winframe's entry into the file-system module. The
// first GetInstance binds the module (RKArchivist_QueryModule) and keeps one
// reference until Shutdown; every module operation the rest of the system
// needs is offered under the same name. Without a module (not bound, or
// after Shutdown) every operation answers false, 0 or null, until Startup
// binds a module again: a program that shuts its engine down and starts it
// anew in the same process (back to its menu) starts it again. When Shutdown
// dropped the module's last reference, the module made then is a fresh one,
// with no volume, mount or listener of the run before.
//
// The instance is made once (also when the first calls come from several
// threads) and never destroyed by a static destructor: Shutdown is the
// explicit end, as for every registry of the system.
//
// Beyond forwarding: folder trees made and deleted, sizes and times through
// a find, a chain of numbered pack files, and memory views of whole files
// managed by address. Views opened for writing are shared read-write views,
// so writes reach the file; files of 4 GiB or more are refused rather than
// mapped short. A recursive deletion refuses an empty path, a volume root
// and a mount point, does not enter mount points or symbolic links inside
// the tree, and so never reaches data mounted from elsewhere.

#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"
#include "winframe_export.h"

class IRKModuleArchivist;
class IRKFileSystemNode2;
class IRKFileStream2;
class IRKFileMapping2;
class IRKPackedVolume2;
class IRKFileChangeListener2;
class IRKVersionControlProvider2;
class CRKFindFile;
struct SRKVolumeInfo;
struct SRKMountInfo;
struct SRKVersionControlAction;
struct SRKAsynFileReadDesc;

class WINFRAME_EXPORT CFXVirtualFileSystem
{
public:
    static CFXVirtualFileSystem & GetInstance();

    CFXVirtualFileSystem(const CFXVirtualFileSystem &)             = delete;
    CFXVirtualFileSystem & operator=(const CFXVirtualFileSystem &) = delete;

    // Closes the managed views and drops the module; the instance stays and
    // answers with failures from then on.
    void Shutdown();
    // Binds the module again after Shutdown (nothing to do while one is
    // held); whether a module is held now.
    bool                 Startup();
    IRKModuleArchivist * GetInterface() const { return m_pModule; }
    void                 Lock() const;
    void                 Unlock() const;

    IRKFileSystemNode2 * GetRootNode() const;
    bool                 CreateVolume(const bCString & a_strName);
    bool                 RemoveVolume(const bCString & a_strName);
    void *               GetFirstVolumePosition() const;
    bool                 GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info) const;
    bool                 GetVolumeInfo(const bCString & a_strName, SRKVolumeInfo & a_Info) const;
    bool                 CreateDirectoryA(const bCString & a_strPath);
    bool                 RemoveDirectoryA(const bCString & a_strPath);
    TSU32                GetFileAttributesA(const bCString & a_strPath) const;
    IRKFileStream2 *     CreateFileA(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                     TSU32 a_Share, TSU32 a_Flags, SRKAsynFileReadDesc * a_pDesc);
    bool                 CopyFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists);
    bool                 MoveFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists);
    bool                 DeleteFileA(const bCString & a_strPath);
    CRKFindFile *        FindFirstFileA(const bCString & a_strPattern, SRKFileFind & a_Find) const;
    bool                 FindNextFileA(CRKFindFile * a_pFind, SRKFileFind & a_Find) const;
    bool                 FindClose(CRKFindFile * a_pFind) const;
    IRKPackedVolume2 *   CreatePackFile();
    bool   MountDirectory(const bCString & a_strVirtualPath, const bCString & a_strPhysicalPath, TSU32 a_Flags);
    bool   MountPackFile(const bCString & a_strVirtualPath, const bCString & a_strPackFile, TSU32 a_Flags);
    bool   UnmountDirectory(const bCString & a_strVirtualPath);
    bool   UnmountPackFiles(const bCString & a_strVirtualPath);
    void * GetFirstMountPosition() const;
    bool   GetNextMountInfo(void *& a_pPosition, SRKMountInfo & a_Info) const;
    bool   GetMountInfo(const bCString & a_strVirtualPath, SRKMountInfo & a_Info) const;
    bool   IsCacheEnabled() const;
    void   EnableCache(bool a_bEnable);
    bool   LookupCachedVirtualPath(const bCString & a_strName, bCString & a_strOut) const;
    bool   LookupCachedPhysicalPath(const bCString & a_strName, bCString & a_strOut) const;
    void * GetFileMapStartPosition() const;
    IRKFileSystemNode2 * GetNextFileMapNode(void *& a_pPosition) const;
    bool                 SyncCache(const bCString & a_strPath);
    bool                 RegisterDirectoryListener(IRKFileChangeListener2 * a_pListener);
    bool                 UnregisterDirectoryListener(IRKFileChangeListener2 * a_pListener);
    bool                 RegisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider);
    bool                 UnregisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider);
    bool                 RequestVersionControlAction(const SRKVersionControlAction & a_Action);
    // False without a module or without a registered provider.
    bool HasVersionControlProvider() const;
    // False without a module (IRKModuleArchivist::IsDeferredWritePending).
    bool IsDeferredWritePending() const;
    bool PathExists(const bCString & a_strPath) const;
    bool PathCanonicalize(const bCString & a_strIn, bCString & a_strOut) const;
    bool PathCanonicalize(bCString & a_strPath) const;
    bool PhysicalToVirtualPath(const bCString & a_strPhysical, bCString & a_strVirtual) const;
    bool VirtualToPhysicalPath(const bCString & a_strVirtual, bCString & a_strPhysical) const;

    // True whenever a module is held.
    bool PathMakeVirtualFile(bCString & a_strPath) const;
    bool PathMakePhysicalFile(bCString & a_strPath) const;
    bool PathMakeVirtualDirectory(bCString & a_strPath) const;
    bool PathMakePhysicalDirectory(bCString & a_strPath) const;
    bool SplitVirtualPath(const bCString & a_strPath, bCString * a_pVolume, bCString * a_pDirectory,
                          bCString * a_pTitle, bCString * a_pExtension) const;
    bool MakeVirtualPath(bCString & a_strOut, const bCString * a_pVolume, const bCString * a_pDirectory,
                         const bCString * a_pTitle, const bCString * a_pExtension) const;
    bool PathGetRootDirectory(const bCString & a_strPath, bCString & a_strOut) const;
    bool PathGetFileName(const bCString & a_strPath, bCString & a_strOut) const;
    bool PathGetFileTitle(const bCString & a_strPath, bCString & a_strOut) const;
    bool PathGetFileExtension(const bCString & a_strPath, bCString & a_strOut) const;

    bool MakeDir(const bCString & a_strPath);
    bool DeleteDir(const bCString & a_strPath);
    bool RemountDirectory(const bCString & a_strVirtualPath, const bCString & a_strPhysicalPath, TSU32 a_Flags);
    // 'data.pak', then 'data.p00', 'data.p01', ... while they mount. The
    // pack file must have an extension; false when it has none or when the
    // first volume does not mount.
    bool  MountPackFileChain(const bCString & a_strVirtualPath, const bCString & a_strPackFile, TSU32 a_Flags);
    TSU64 GetFileSize(const bCString & a_strPath) const;
    bool  GetFileTimes(const bCString & a_strPath, SRKFileTime * a_pCreation, SRKFileTime * a_pModification,
                       SRKFileTime * a_pLastAccess) const;
    // A view of the file (a_Size 0: the whole file, written back on success).
    void * OpenFileView(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
                        TSU32 a_Flags, TSU64 a_Offset, TSU32 & a_Size, TSU64 a_MappingSize);
    bool   CloseFileView(const void * a_pView);
    // The number of views opened and not yet closed.
    TSI32 GetFileViewCount() const { return m_Views.GetCount(); }

protected:
    CFXVirtualFileSystem();
    ~CFXVirtualFileSystem();
    void CloseManagedFileMappings();

private:
    bool DeleteTree(const bCString & a_strPath);

    IRKModuleArchivist *                      m_pModule;
    bTValMap<const void *, IRKFileMapping2 *> m_Views;
};

#endif
