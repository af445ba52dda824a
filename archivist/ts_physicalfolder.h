#ifndef TS_PHYSICALFOLDER_H_INCLUDED
#define TS_PHYSICALFOLDER_H_INCLUDED

// Folders that stand for a directory on disk. A physical folder performs
// directory, file and find operations through Corekit and reports each change
// it makes; a mounted folder is the physical folder a virtual folder receives
// when a directory is mounted: it is listed in the system's mount list, keeps
// a cached copy of its tree while caching is on, watches the directory and
// passes changes on to its listeners.

#include "archivist/ts_modulelock.h"
#include "archivist/ts_node.h"

class CRKPhysicalObserver;
class CRKDirectoryChangeReader;
class CRKCachedFolder;

// Mount flag: never watch the directory.
constexpr TSU32 RK_MOUNT_NO_WATCH = 0x4;

class CRKPhysicalFolder : public CRKFolder
{
public:
    CRKPhysicalFolder();

    // Stores the directory in Windows form with a trailing '\'.
    void SetPhysicalPathDirect(const bCString & a_strPath);

    bCString GetPhysicalPath() override;
    TSU32    GetAttributes() override;
    bool     GetCreationTime(SRKFileTime & a_Time) override;
    bool     GetLastWriteTime(SRKFileTime & a_Time) override;
    bool     GetLastAccessTime(SRKFileTime & a_Time) override;
    bool     GetFindData(SRKFileFind & a_Find) override;

    bool SetAttributes(TSU32 a_Attributes) override;
    bool SetCreationTime(const SRKFileTime & a_Time) override;
    bool SetLastWriteTime(const SRKFileTime & a_Time) override;
    bool SetLastAccessTime(const SRKFileTime & a_Time) override;
    void OnAttach() override;

    bool             CreateDirectory(const bCString & a_strPath) override;
    bool             RemoveDirectory(const bCString & a_strPath) override;
    TSU32            GetFileAttributes(const bCString & a_strPath) override;
    IRKFileStream2 * CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered) override;
    bool             CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             DeleteFile(const bCString & a_strPath) override;
    CRKFindFile *    FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse) override;
    bool             FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find) override;

protected:
    // The find record of the directory itself; false when it cannot be read.
    bool FindSelf(SRKFileFind & a_Find);
    bool CopyOrMove(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists, bool a_bMove);
    void RequestVersionControl(TSU32 a_Action, const bCString & a_strFileName);

    bCString m_strPhysicalPath;
};

class CRKMountedFolder : public CRKPhysicalFolder
{
public:
    CRKMountedFolder(const bCString & a_strPhysicalPath, TSU32 a_Flags);
    ~CRKMountedFolder() override;

    CRKMountedFolder * AsMountedFolder() override;
    void               OnAttach() override;
    void               OnDetach() override;
    bool               EnableCaching() override;
    bool               DisableCaching() override;
    bool               Resync() override;
    bool               SyncCache(const bCString & a_strPath) override;
    bool               FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find) override;
    bool               OnFileChange(const SRKFileChange & a_Change) override;
    bool               AddListener(IRKFileChangeListener2 * a_pListener) override;
    bool               RemoveListener(IRKFileChangeListener2 * a_pListener) override;

    // Forgets the observer without stopping it.
    virtual void DetachObserver();
    // Entries of the observer's thread (called with the module lock held).
    virtual bool OnObservedChange(CRKDirectoryChangeReader * a_pObserver, const SRKFileChange & a_Change);
    virtual bool OnObservedOverflow(CRKDirectoryChangeReader * a_pObserver);

    bool StartWatching();
    // The observer is cut off at once and joined once no module lock is held.
    void                  StopWatching();
    bool                  IsWatching() const { return m_pObserver != nullptr; }
    CRKPhysicalObserver * GetObserver() const { return m_pObserver; }
    TSU32                 GetMountFlags() const { return m_Flags; }
    CRKCachedFolder *     GetCachedChild() const;
    bool HasListener(IRKFileChangeListener2 * a_pListener) const { return m_Listeners.Contains(a_pListener); }

private:
    bool SyncSubtree(CRKNode * a_pNode);
    void NotifyListeners(const SRKFileChange & a_Change);

    CRKPhysicalObserver * m_pObserver;
    CRKListenerList       m_Listeners;
    TSU32                 m_Flags;
};

#endif
