#ifndef TS_CACHEDFOLDER_H_INCLUDED
#define TS_CACHEDFOLDER_H_INCLUDED

// The in-memory copy of a mounted directory tree. A mounted folder holds one
// nameless cached folder while caching is on; below it, cached folders and
// files mirror the disk. Each node keeps a snapshot of its file data (access
// time and reserved words cleared) for change detection; attributes and
// times are still read from the disk on request. Cached files enter the
// system's file-name map while caching is on.

#include "archivist/ts_physicalfolder.h"

// The snapshot of a find record: access time and reserved words cleared, so
// that reading a file never counts as a change.
SRKFileData g_RKMakeSnapshot(const SRKFileData & a_Data);
bool        g_RKIsEqualSnapshot(const SRKFileData & a_Left, const SRKFileData & a_Right);

class CRKCachedFolder : public CRKPhysicalFolder
{
public:
    CRKCachedFolder();
    // A folder named and described by a find record.
    bool InitFromFind(const SRKFileFind & a_Find);

    CRKCachedFolder * AsCachedFolder() override;
    bCString          GetPhysicalPath() override;
    TSU32             GetAttributes() override;
    bool              GetFindData(SRKFileFind & a_Find) override;
    void              OnAttach() override;
    bool              EnableCaching() override;
    bool              DisableCaching() override;
    bool              Resync() override;
    void              CollectChanges(std::vector<SRKFileChange> & a_Changes, const bCString & a_strPrefix) override;

    TSU32         GetFileAttributes(const bCString & a_strName) override;
    CRKFindFile * FindFirst(const bCString & a_strMask, SRKFileFind & a_Find, CRKFindFile * a_pReuse) override;
    bool          FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find) override;
    bool          AddEntry(const bCString & a_strName) override;
    bool          RemoveEntry(const bCString & a_strName) override;
    bool          UpdateEntry(const bCString & a_strName) override;
    bool          RenameEntry(const bCString & a_strOldName, const bCString & a_strNewName) override;
    bool          OnFileChange(const SRKFileChange & a_Change) override;

    const SRKFileData & GetSnapshot() const { return m_Snapshot; }

private:
    SRKFileData m_Snapshot;
};

class CRKCachedFile : public CRKFile
{
public:
    CRKCachedFile();
    bool InitFromFind(const SRKFileFind & a_Find);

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
    bool     Resync() override;
    void     CollectChanges(std::vector<SRKFileChange> & a_Changes, const bCString & a_strPrefix) override;
    bool     IsPackedFile() override;

    const SRKFileData & GetSnapshot() const { return m_Snapshot; }

private:
    bool FindOnDisk(SRKFileFind & a_Find);

    SRKFileData m_Snapshot;
    // Whether the snapshot was taken (a file made from a find record has one
    // and needs no second look at the disk when it enters the map).
    bool m_bHasSnapshot;
};

#endif
