#ifndef TS_SYSTEM_H_INCLUDED
#define TS_SYSTEM_H_INCLUDED

// The root of the node tree and its volumes. The system finds the volume of
// a path by the volume's own name and passes requests on with the full path;
// it keeps the list of mounted folders, the file-name map (every file of the
// cached and packed trees by its lower-cased name), the cache switch, the
// current volume and the version-control provider.

#include <vector>

#include "archivist/ts_node.h"

class CRKMountedFolder;

struct SRKMountInfo
{
    bCString VirtualPath;
    bCString PhysicalPath;
};

struct SRKVolumeInfo
{
    bCString Name;
};

// Actions offered to the version-control provider.
constexpr TSU32 RK_VERSION_CONTROL_OPEN_READ_ONLY_FOR_WRITING = 0;
constexpr TSU32 RK_VERSION_CONTROL_FILE_CREATED               = 1;

struct SRKVersionControlAction
{
    TSU32    Action = 0;
    bCString FileName;
    bCString PhysicalFolder;
    bCString VirtualFolder;
};

class IRKVersionControlProvider2
{
public:
    virtual bool HandleVersionControlAction(const SRKVersionControlAction & a_Action) = 0;

protected:
    ~IRKVersionControlProvider2() = default;
};

// All ones: the first position of an enumeration.
#define RK_POSITION_START (reinterpret_cast<void *>(~static_cast<std::uintptr_t>(0)))

class CRKSystem : public CRKFolder
{
public:
    static constexpr TSU32 ms_FileMapBuckets = 25013;

    CRKSystem();
    ~CRKSystem() override;

    CRKSystem * AsSystem() override;
    TSU32       GetAttributes() override;
    bool        GetCreationTime(SRKFileTime & a_Time) override;
    bool        GetLastWriteTime(SRKFileTime & a_Time) override;
    bool        GetLastAccessTime(SRKFileTime & a_Time) override;
    bool        SetAttributes(TSU32 a_Attributes) override;
    bool        SetCreationTime(const SRKFileTime & a_Time) override;
    bool        SetLastWriteTime(const SRKFileTime & a_Time) override;
    bool        SetLastAccessTime(const SRKFileTime & a_Time) override;

    bool             EnableCaching() override;
    bool             DisableCaching() override;
    bool             CreateDirectory(const bCString & a_strPath) override;
    bool             RemoveDirectory(const bCString & a_strPath) override;
    TSU32            GetFileAttributes(const bCString & a_strPath) override;
    IRKFileStream2 * CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered) override;
    bool             CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             DeleteFile(const bCString & a_strPath) override;
    bool             MountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Flags) override;
    bool             UnmountAllAt(const bCString & a_strPath) override;
    bool             MountPackAt(const bCString & a_strPath, const bCString & a_strPackFile, TSU32 a_Flags) override;
    bool             UnmountPackAt(const bCString & a_strPath, const bCString & a_strPackFile) override;
    bool             UnmountAllPacksAt(const bCString & a_strPath) override;
    bool             SyncCache(const bCString & a_strPath) override;
    bool             AddListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener) override;
    bool             RemoveListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener) override;

    virtual bool                         CreateVolume(const bCString & a_strName);
    virtual void                         OnVolumeDetached(CRKVolume * a_pVolume);
    virtual CRKFindFile *                FindFirstAt(const bCString & a_strPattern, SRKFileFind & a_Find);
    virtual IRKVersionControlProvider2 * GetVersionControlProvider();

    // Volumes.
    // The volume whose root folder carries the volume part of the path
    // ("#K4:" of "#K4:/data"), case ignored; null when there is none.
    CRKVolume * FindVolume(const bCString & a_strPath);
    bool        RemoveVolume(const bCString & a_strName);
    void *      GetFirstVolumePosition();
    bool        GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info);
    bool        GetVolumeInfo(const bCString & a_strName, SRKVolumeInfo & a_Info);
    bool        SetCurrentVolume(const bCString & a_strPath);
    bCString    GetCurrentVolume();
    CRKVolume * GetCurrentVolumeNode() const { return m_pCurrentVolume; }
    // The deepest virtual folder of a full virtual path and the rest below
    // it; null when no volume or folder holds the path.
    CRKFolder * ResolveVirtualFolder(const bCString & a_strPath, bCString & a_strRest);

    // Mount list.
    bool AddMount(CRKMountedFolder * a_pFolder);
    bool RemoveMount(CRKMountedFolder * a_pFolder);
    // Drops every listed folder that is the node or lies below it.
    void                                    ForgetMountsBelow(CRKNode * a_pNode);
    const std::vector<CRKMountedFolder *> & GetMountList() const { return m_Mounts; }
    void *                                  GetFirstMountPosition();
    bool                                    GetNextMountInfo(void *& a_pPosition, SRKMountInfo & a_Info);
    bool                                    RegisterListenerWithMounts(IRKFileChangeListener2 * a_pListener);
    // A listener every folder mounted from now on receives as well (the
    // module's own, while it has listeners); null for none.
    void SetMountListener(IRKFileChangeListener2 * a_pListener) { m_pMountListener = a_pListener; }
    bool UnregisterListenerFromMounts(IRKFileChangeListener2 * a_pListener);

    // File-name map.
    static bCString GetFileMapKey(const bCString & a_strName);
    bool            AddToFileMap(CRKFile * a_pFile);
    bool            RemoveFromFileMap(CRKFile * a_pFile);
    CRKFile *       FindInFileMap(const bCString & a_strName) const;
    bool            LookupCachedVirtualPath(const bCString & a_strName, bCString & a_strOut);
    bool            LookupCachedPhysicalPath(const bCString & a_strName, bCString & a_strOut);
    void *          GetFileMapStartPosition() const;
    CRKFile *       GetNextFileMapEntry(void *& a_pPosition) const;
    TSU32           GetFileMapCount() const { return m_FileMapCount; }
    TSU32           GetFileMapBucketCount() const { return static_cast<TSU32>(m_FileMap.size()); }

    // Cache switch and version control.
    void SetCacheEnabled(bool a_bEnabled);
    bool IsCacheEnabled() const { return m_bCacheEnabled; }
    bool SetVersionControlProvider(IRKVersionControlProvider2 * a_pProvider);
    bool ClearVersionControlProvider(IRKVersionControlProvider2 * a_pProvider);

private:
    struct SFileMapEntry
    {
        bCString        Key;
        CRKFile *       File;
        TSU32           Bucket;
        SFileMapEntry * Next;
    };

    SFileMapEntry * FindEntry(const bCString & a_strKey, TSU32 a_Bucket) const;
    void            DeleteEntry(SFileMapEntry * a_pEntry);
    void            ClearFileMap();
    CRKFolder *     ForwardTarget(const bCString & a_strPath);

    std::vector<SFileMapEntry *>    m_FileMap;
    TSU32                           m_FileMapCount;
    std::vector<CRKMountedFolder *> m_Mounts;
    bool                            m_bCacheEnabled;
    CRKVolume *                     m_pCurrentVolume;
    IRKVersionControlProvider2 *    m_pProvider;
    IRKFileChangeListener2 *        m_pMountListener;
};

class CRKVirtualSystem : public CRKSystem
{
public:
    bool CreateVolume(const bCString & a_strName) override;
};

// A volume holds its tree under one root folder, its first child. Its own
// attributes, times and caching are the root's; every operation on a path
// goes to the deepest folder of the volume that holds the path (Resolve),
// with the rest of the path below it. Without a root a volume answers what
// its kind answers (the Rootless hooks).
class CRKVolume : public CRKFolder
{
public:
    CRKVolume * AsVolume() override;
    void        OnDetach() override;

    virtual CRKVolume * AsPackedVolume();

    TSU32 GetAttributes() override;
    bool  GetCreationTime(SRKFileTime & a_Time) override;
    bool  GetLastWriteTime(SRKFileTime & a_Time) override;
    bool  GetLastAccessTime(SRKFileTime & a_Time) override;
    bool  SetAttributes(TSU32 a_Attributes) override;
    bool  SetCreationTime(const SRKFileTime & a_Time) override;
    bool  SetLastWriteTime(const SRKFileTime & a_Time) override;
    bool  SetLastAccessTime(const SRKFileTime & a_Time) override;
    bool  EnableCaching() override;
    bool  DisableCaching() override;

    bool             CreateDirectory(const bCString & a_strPath) override;
    bool             RemoveDirectory(const bCString & a_strPath) override;
    TSU32            GetFileAttributes(const bCString & a_strPath) override;
    IRKFileStream2 * CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered) override;
    bool             CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             DeleteFile(const bCString & a_strPath) override;
    CRKFindFile *    FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse) override;

    // The deepest folder of the volume for the path and the rest below it;
    // null when the volume holds none.
    virtual CRKFolder * Resolve(const bCString & a_strPath, bCString & a_strRest) const = 0;

    const bCString & GetCurrentDirectoryText() const { return m_strCurrentDirectory; }
    void             SetCurrentDirectoryText(const bCString & a_strPath) { m_strCurrentDirectory = a_strPath; }

protected:
    // What a volume without a root answers: the virtual folder's attributes,
    // no times, and no changes.
    virtual TSU32 GetRootlessAttributes();
    virtual bool  GetRootlessTime(SRKFileTime & a_Time);
    virtual bool  SetRootlessTime(const SRKFileTime & a_Time);
    virtual bool  SetRootlessAttributes(TSU32 a_Attributes);

private:
    bCString m_strCurrentDirectory;
};

class CRKVirtualVolume : public CRKVolume
{
public:
    // The root folder's own name is a path of the volume too.
    TSU32 GetFileAttributes(const bCString & a_strPath) override;
    bool  MountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Flags) override;
    bool  UnmountAllAt(const bCString & a_strPath) override;
    bool  MountPackAt(const bCString & a_strPath, const bCString & a_strPackFile, TSU32 a_Flags) override;
    bool  UnmountPackAt(const bCString & a_strPath, const bCString & a_strPackFile) override;
    bool  UnmountAllPacksAt(const bCString & a_strPath) override;
    bool  SyncCache(const bCString & a_strPath) override;
    bool  AddListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener) override;
    bool  RemoveListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener) override;

    CRKFolder * GetRootFolder() const { return GetFirstChildFolder(); }
    bool        Create(const bCString & a_strName, TSU32 a_Attributes);
    // The deepest virtual folder of the path and the rest below it.
    CRKFolder * Resolve(const bCString & a_strPath, bCString & a_strRest) const override;

private:
    // The folder a mount operation applies to: the child named by the rest,
    // or the deepest folder itself for an empty rest.
    CRKFolder * MountTarget(const bCString & a_strPath);
};

#endif
