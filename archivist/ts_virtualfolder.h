#ifndef TS_VIRTUALFOLDER_H_INCLUDED
#define TS_VIRTUALFOLDER_H_INCLUDED

// Folders that exist only in memory: the root folder of every volume and the
// tree below it, and the mount points of the tree. A virtual folder holds
// either virtual subfolders, or a mounted directory and a packed-volume chain
// (both nameless); file operations ask the mount first and the chain second,
// so a directory on disk shadows packed data mounted at the same place.

#include "archivist/ts_node.h"

class CRKVirtualFolder : public CRKFolder
{
public:
    CRKVirtualFolder();

    bCString GetPhysicalPath() override;
    TSU32    GetAttributes() override;
    bool     GetCreationTime(SRKFileTime & a_Time) override;
    bool     GetLastWriteTime(SRKFileTime & a_Time) override;
    bool     GetLastAccessTime(SRKFileTime & a_Time) override;
    bool     GetFindData(SRKFileFind & a_Find) override;
    bool     SetAttributes(TSU32 a_Attributes) override;
    bool     SetCreationTime(const SRKFileTime & a_Time) override;
    bool     SetLastWriteTime(const SRKFileTime & a_Time) override;
    bool     SetLastAccessTime(const SRKFileTime & a_Time) override;
    bool     EnableCaching() override;
    bool     DisableCaching() override;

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
    bool             Mount(const bCString & a_strPhysicalPath, TSU32 a_Flags) override;
    bool             MountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Flags) override;
    bool             Unmount(const bCString & a_strPhysicalPath) override;
    bool             UnmountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath) override;
    bool             UnmountAll() override;
    bool             UnmountAllAt(const bCString & a_strPath) override;
    bool             MountPack(const bCString & a_strPackFile, TSU32 a_Flags) override;
    bool             MountPackAt(const bCString & a_strPath, const bCString & a_strPackFile, TSU32 a_Flags) override;
    bool             UnmountPack(const bCString & a_strPackFile) override;
    bool             UnmountPackAt(const bCString & a_strPath, const bCString & a_strPackFile) override;
    bool             UnmountAllPacks() override;
    bool             UnmountAllPacksAt(const bCString & a_strPath) override;
    bool             UnmountEverythingAt(const bCString & a_strPath) override;
    bool             SyncCache(const bCString & a_strPath) override;
    bool             OnFileChange(const SRKFileChange & a_Change) override;
    bool             AddListener(IRKFileChangeListener2 * a_pListener) override;
    bool             AddListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener) override;
    bool             RemoveListener(IRKFileChangeListener2 * a_pListener) override;
    bool             RemoveListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener) override;

    bool InitFolder(const bCString & a_strName, TSU32 a_Attributes);
    bool InitVolumeRoot(const bCString & a_strName, TSU32 a_Attributes);
    bool CreateSubfolder(const bCString & a_strName);

    // The mounted directory: the first child folder that is a physical
    // directory. The chain: the first child folder that is a packed
    // directory. Null when absent.
    CRKFolder * GetMount() const;
    CRKFolder * GetChain() const;
    bool        HasVirtualSubfolder() const;

private:
    SRKFileTime m_CreationTime;
    SRKFileTime m_LastAccessTime;
    SRKFileTime m_LastWriteTime;
    TSU32       m_Attributes;
};

// The packed-volume chain is built by the packed-volume code: it registers
// how to make one. Without a factory, packed volumes cannot be mounted.
using RKPackedVolumeChainFactory = CRKFolder * (*)();
void                       g_RKSetPackedVolumeChainFactory(RKPackedVolumeChainFactory a_pFactory);
RKPackedVolumeChainFactory g_RKGetPackedVolumeChainFactory();

#endif
