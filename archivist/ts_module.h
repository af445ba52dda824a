#ifndef TS_ARCHIVIST_MODULE_H_INCLUDED
#define TS_ARCHIVIST_MODULE_H_INCLUDED

// The file-system module object: the one object of the process behind
// RKArchivist_QueryModule. It owns the root of the node tree and turns each
// interface operation into a call on that root under the module lock, after
// bringing path arguments into canonical form; virtual paths that could
// leave the tree (empty, "." or ".." components, NUL, drive-like names) are
// refused. It relays directory changes to registered listeners, keeps the
// version-control provider, lends out one shared memory stream and hands out
// the module's compressor.

#include <vector>

#include "archivist/ts_modulelock.h"
#include "archivist/ts_system.h"
#include "archivist_export.h"

class IRKFileStream2;
class IRKCompressor2;
class IRKPackedVolume2;
struct SRKAsynFileReadDesc;
struct SRKFileStatistics;
class CRKVirtualSystem;

// {842E0AAF-C883-4B09-BF9F-581C134B047E}
constexpr RKGUID IID_IRKModuleArchivist = {
    0x842E0AAF, 0xC883, 0x4B09, {0xBF, 0x9F, 0x58, 0x1C, 0x13, 0x4B, 0x04, 0x7E}};

class IRKModuleArchivist : public virtual IRKUnknown
{
public:
    virtual IRKFileSystemNode2 * GetRootNode()                                                              = 0; // 0
    virtual bool                 CreateVolume(const bCString & a_strName)                                   = 0; // 1
    virtual bool                 RemoveVolume(const bCString & a_strName)                                   = 0; // 2
    virtual void *               GetFirstVolumePosition()                                                   = 0; // 3
    virtual bool                 GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info)             = 0; // 4
    virtual bool                 GetVolumeInfo(const bCString & a_strName, SRKVolumeInfo & a_Info)          = 0; // 5
    virtual bCString             GetCurrentVolume()                                                         = 0; // 6
    virtual bool                 SetCurrentVolume(const bCString & a_strPath)                               = 0; // 7
    virtual bool                 CreateDirectoryA(const bCString & a_strPath)                               = 0; // 8
    virtual bool                 RemoveDirectoryA(const bCString & a_strPath)                               = 0; // 9
    virtual TSU32                GetFileAttributesA(const bCString & a_strPath)                             = 0; // 10
    virtual IRKFileStream2 *     CreateFileA(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                             TSU32 a_Share, TSU32 a_Flags, SRKAsynFileReadDesc * a_pDesc)   = 0; // 11
    virtual IRKFileStream2 *     LockSharedMemoryStream()                                                   = 0; // 12
    virtual void                 UnlockSharedMemoryStream()                                                 = 0; // 13
    virtual bool                 IsSharedMemoryStreamLocked()                                               = 0; // 14
    virtual bool CopyFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)      = 0; // 15
    virtual bool MoveFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)      = 0; // 16
    virtual bool DeleteFileA(const bCString & a_strPath)                                                    = 0; // 17
    virtual CRKFindFile *        FindFirstFileA(const bCString & a_strPattern, SRKFileFind & a_Find)        = 0; // 18
    virtual bool                 FindNextFileA(CRKFindFile * a_pFind, SRKFileFind & a_Find)                 = 0; // 19
    virtual bool                 FindClose(CRKFindFile * a_pFind)                                           = 0; // 20
    virtual IRKPackedVolume2 *   CreatePackFile()                                                           = 0; // 21
    virtual bool                 MountDirectory(const bCString & a_strVirtualPath, const bCString & a_strPhysicalPath,
                                                TSU32 a_Flags)                                              = 0; // 22
    virtual bool                 MountPackFile(const bCString & a_strVirtualPath, const bCString & a_strPackFile,
                                               TSU32 a_Flags)                                               = 0; // 23
    virtual bool                 UnmountDirectory(const bCString & a_strVirtualPath)                        = 0; // 24
    virtual bool                 UnmountPackFiles(const bCString & a_strVirtualPath)                        = 0; // 25
    virtual void *               GetFirstMountPosition()                                                    = 0; // 26
    virtual bool                 GetNextMountInfo(void *& a_pPosition, SRKMountInfo & a_Info)               = 0; // 27
    virtual bool                 GetMountInfo(const bCString & a_strVirtualPath, SRKMountInfo & a_Info)     = 0; // 28
    virtual bool                 IsCacheEnabled()                                                           = 0; // 29
    virtual void                 EnableCache(bool a_bEnable)                                                = 0; // 30
    virtual bool                 LookupCachedVirtualPath(const bCString & a_strName, bCString & a_strOut)   = 0; // 31
    virtual bool                 LookupCachedPhysicalPath(const bCString & a_strName, bCString & a_strOut)  = 0; // 32
    virtual void *               GetFileMapStartPosition()                                                  = 0; // 33
    virtual IRKFileSystemNode2 * GetNextFileMapNode(void *& a_pPosition)                                    = 0; // 34
    virtual bool                 SyncCache(const bCString & a_strPath)                                      = 0; // 35
    virtual bool                 RegisterDirectoryListener(IRKFileChangeListener2 * a_pListener)            = 0; // 36
    virtual bool                 UnregisterDirectoryListener(IRKFileChangeListener2 * a_pListener)          = 0; // 37
    virtual bool                 RegisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider)   = 0; // 38
    virtual bool                 UnregisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider) = 0; // 39
    virtual bool                 RequestVersionControlAction(const SRKVersionControlAction & a_Action)      = 0; // 40
    virtual bool                 PathExists(const bCString & a_strPath)                                     = 0; // 41
    virtual bool                 PathCanonicalize(const bCString & a_strIn, bCString & a_strOut)            = 0; // 42
    virtual void                 PathMakeUnix(bCString & a_strPath)                                         = 0; // 43
    virtual void                 PathMakeWindows(bCString & a_strPath)                                      = 0; // 44
    virtual void                 PathMakeVirtualFile(bCString & a_strPath)                                  = 0; // 45
    virtual void                 PathMakePhysicalFile(bCString & a_strPath)                                 = 0; // 46
    virtual void                 PathMakeVirtualDirectory(bCString & a_strPath)                             = 0; // 47
    virtual void                 PathMakePhysicalDirectory(bCString & a_strPath)                            = 0; // 48
    virtual void                 SplitVirtualPath(const bCString & a_strPath, bCString * a_pVolume, bCString * a_pDir,
                                                  bCString * a_pName, bCString * a_pExt)                    = 0; // 49
    virtual void             MakeVirtualPath(bCString & a_strOut, const bCString * a_pVolume, const bCString * a_pDir,
                                             const bCString * a_pName, const bCString * a_pExt)             = 0; // 50
    virtual bool             PhysicalToVirtualPath(const bCString & a_strPhysical, bCString & a_strOut)     = 0; // 51
    virtual bool             VirtualToPhysicalPath(const bCString & a_strVirtual, bCString & a_strOut)      = 0; // 52
    virtual IRKCompressor2 * GetCompressor()                                                                = 0; // 53
    virtual void             Lock()                                                                         = 0; // 54
    virtual void             Unlock()                                                                       = 0; // 55
    virtual void             GetStatistics(std::vector<SRKFileStatistics> & a_Records)                      = 0; // 56
    // Whether a version-control provider is registered: RequestVersionControlAction
    // answers false both when the provider refuses and when there is none.
    virtual bool HasVersionControlProvider() = 0; // 57
    // Whether a deferred write (a file opened for writing with a descriptor,
    // as save games are written) still holds the module's one shared memory
    // stream: true from the open until the file-access thread has written it
    // out; a further deferred write cannot open meanwhile.
    virtual bool IsDeferredWritePending() = 0; // 58

protected:
    ~IRKModuleArchivist() = default;
};

// What the packed-volume code lends the module: packed volumes to build,
// lazily buffered streams for asynchronous reads, and the I/O statistics.
// Each entry may be null; the operation then answers its failure value.
struct SRKPackedServices
{
    IRKPackedVolume2 * (*CreatePackFile)() = nullptr;
    // A stream with one reference for the caller.
    IRKFileStream2 * (*CreateLazyStream)(const bCString & a_strPath, ERKFileAccess a_Access,
                                         SRKAsynFileReadDesc * a_pDesc) = nullptr;
    // Fills the records, virtual paths included (the module's
    // PhysicalToVirtualPath derives them).
    void (*GetStatistics)(IRKModuleArchivist * a_pModule, std::vector<SRKFileStatistics> & a_Records) = nullptr;
    // Drops the records still pending (module shut-down).
    void (*DropStatistics)() = nullptr;
    // Stops the file-access thread and settles what is still queued (module
    // shut-down, no module lock held).
    void (*StopFileAccess)() = nullptr;
};
void g_RKSetPackedServices(const SRKPackedServices & a_Services);
class CRKStaticMemoryStream;
// The module's one shared memory stream (lives for the process).
CRKStaticMemoryStream &   g_RKGetSharedMemoryStream();
const SRKPackedServices & g_RKGetPackedServices();
// Opens a file through the tree of the module that exists, under the module
// lock (share mode 3, flags 0x80), for the file-access thread: a stream with
// one reference, or null, also when no module exists (none is made) or the
// module is shutting down past its file access.
IRKFileStream2 * g_RKOpenInLiveModule(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                      bool a_bBuffered);

class CRKFileSystemModule2 : public CRKUnknown, public IRKModuleArchivist, public IRKFileChangeListener2
{
public:
    CRKFileSystemModule2();
    ~CRKFileSystemModule2() override;

    // False when the root could not be made.
    bool Init();

    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;

    IRKFileSystemNode2 * GetRootNode() override;
    bool                 CreateVolume(const bCString & a_strName) override;
    bool                 RemoveVolume(const bCString & a_strName) override;
    void *               GetFirstVolumePosition() override;
    bool                 GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info) override;
    bool                 GetVolumeInfo(const bCString & a_strName, SRKVolumeInfo & a_Info) override;
    bCString             GetCurrentVolume() override;
    bool                 SetCurrentVolume(const bCString & a_strPath) override;
    bool                 CreateDirectoryA(const bCString & a_strPath) override;
    bool                 RemoveDirectoryA(const bCString & a_strPath) override;
    TSU32                GetFileAttributesA(const bCString & a_strPath) override;
    IRKFileStream2 *     CreateFileA(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                     TSU32 a_Share, TSU32 a_Flags, SRKAsynFileReadDesc * a_pDesc) override;
    IRKFileStream2 *     LockSharedMemoryStream() override;
    void                 UnlockSharedMemoryStream() override;
    bool                 IsSharedMemoryStreamLocked() override;
    bool                 CopyFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool                 MoveFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool                 DeleteFileA(const bCString & a_strPath) override;
    CRKFindFile *        FindFirstFileA(const bCString & a_strPattern, SRKFileFind & a_Find) override;
    bool                 FindNextFileA(CRKFindFile * a_pFind, SRKFileFind & a_Find) override;
    bool                 FindClose(CRKFindFile * a_pFind) override;
    IRKPackedVolume2 *   CreatePackFile() override;
    bool MountDirectory(const bCString & a_strVirtualPath, const bCString & a_strPhysicalPath, TSU32 a_Flags) override;
    bool MountPackFile(const bCString & a_strVirtualPath, const bCString & a_strPackFile, TSU32 a_Flags) override;
    bool UnmountDirectory(const bCString & a_strVirtualPath) override;
    bool UnmountPackFiles(const bCString & a_strVirtualPath) override;
    void *               GetFirstMountPosition() override;
    bool                 GetNextMountInfo(void *& a_pPosition, SRKMountInfo & a_Info) override;
    bool                 GetMountInfo(const bCString & a_strVirtualPath, SRKMountInfo & a_Info) override;
    bool                 IsCacheEnabled() override;
    void                 EnableCache(bool a_bEnable) override;
    bool                 LookupCachedVirtualPath(const bCString & a_strName, bCString & a_strOut) override;
    bool                 LookupCachedPhysicalPath(const bCString & a_strName, bCString & a_strOut) override;
    void *               GetFileMapStartPosition() override;
    IRKFileSystemNode2 * GetNextFileMapNode(void *& a_pPosition) override;
    bool                 SyncCache(const bCString & a_strPath) override;
    bool                 RegisterDirectoryListener(IRKFileChangeListener2 * a_pListener) override;
    bool                 UnregisterDirectoryListener(IRKFileChangeListener2 * a_pListener) override;
    bool                 RegisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider) override;
    bool                 UnregisterVersionControlProvider(IRKVersionControlProvider2 * a_pProvider) override;
    bool                 RequestVersionControlAction(const SRKVersionControlAction & a_Action) override;
    bool                 PathExists(const bCString & a_strPath) override;
    bool                 PathCanonicalize(const bCString & a_strIn, bCString & a_strOut) override;
    void                 PathMakeUnix(bCString & a_strPath) override;
    void                 PathMakeWindows(bCString & a_strPath) override;
    void                 PathMakeVirtualFile(bCString & a_strPath) override;
    void                 PathMakePhysicalFile(bCString & a_strPath) override;
    void                 PathMakeVirtualDirectory(bCString & a_strPath) override;
    void                 PathMakePhysicalDirectory(bCString & a_strPath) override;
    void SplitVirtualPath(const bCString & a_strPath, bCString * a_pVolume, bCString * a_pDir, bCString * a_pName,
                          bCString * a_pExt) override;
    void MakeVirtualPath(bCString & a_strOut, const bCString * a_pVolume, const bCString * a_pDir,
                         const bCString * a_pName, const bCString * a_pExt) override;
    bool PhysicalToVirtualPath(const bCString & a_strPhysical, bCString & a_strOut) override;
    bool VirtualToPhysicalPath(const bCString & a_strVirtual, bCString & a_strOut) override;
    IRKCompressor2 * GetCompressor() override;
    void             Lock() override;
    void             Unlock() override;
    void             GetStatistics(std::vector<SRKFileStatistics> & a_Records) override;
    bool             HasVersionControlProvider() override;
    bool             IsDeferredWritePending() override;

    // The listener interface of the module: every record goes to the
    // registered listeners in registration order.
    void OnFileChanged(const SRKFileChangeEx & a_Change) override;

    CRKVirtualSystem * GetRootSystem() const { return m_pRoot; }
    CRKFile *          GetNextFileMapFile(void *& a_pPosition);
    virtual bCString   GetCurrentDirectory();
    virtual bool       SetCurrentDirectory(const bCString & a_strPath);

private:
    CRKVirtualSystem * m_pRoot;
    CRKListenerList    m_Listeners;
};

// The module of the process, one reference added per call; null when it
// cannot be made (a later call tries again). The last Release shuts the
// module down: file access (saves still queued are written), then the
// watchers, then the tree; it joins their threads and so must not come while
// the releasing thread holds the module lock (Lock).
extern "C" ARCHIVIST_EXPORT IRKModuleArchivist * RKArchivist_QueryModule();

#endif
