#ifndef TS_NODE_H_INCLUDED
#define TS_NODE_H_INCLUDED

// The node tree of the file-system module: the interface every node shows to
// clients, the base class with the intrusive tree links and lookups, the file
// base and the folder base that declares every folder operation with a
// default answer. Concrete folders override what they support; a request
// travels down the tree by calling the same operation on the child that is
// responsible for the rest of the path.

#include <vector>

#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkunknown.h"

class IRKFileStream2;
class IRKPackProgress;
class CRKMemoryStream;
class CRKFile;
class CRKFolder;
class CRKVolume;
struct SRKChildIndex;
class CRKSystem;
class CRKFindFile;
class CRKPackedFolder;
class CRKMountedFolder;
class CRKCachedFolder;

// {60B8F34C-1847-414B-8072-E88834B3AD08}
constexpr RKGUID IID_IRKFileSystemNode2 = {
    0x60B8F34C, 0x1847, 0x414B, {0x80, 0x72, 0xE8, 0x88, 0x34, 0xB3, 0xAD, 0x08}};

// Attribute words of the tree: all ones means unknown, and every test below
// is false for it.
constexpr TSU32 RK_ATTRIBUTES_UNKNOWN        = 0xFFFFFFFF;
constexpr TSU32 RK_ATTRIBUTES_VIRTUAL_FOLDER = FILE_ATTRIBUTE_DIRECTORY | RKFILE_ATTRIBUTE_VIRTUAL; // 0x10010

inline bool g_RKAttrIsKnown(TSU32 a)
{
    return a != RK_ATTRIBUTES_UNKNOWN;
}
inline bool g_RKAttrIsDirectory(TSU32 a)
{
    return g_RKAttrIsKnown(a) && (a & FILE_ATTRIBUTE_DIRECTORY);
}
inline bool g_RKAttrIsDeleted(TSU32 a)
{
    return g_RKAttrIsKnown(a) && (a & RKFILE_ATTRIBUTE_DELETED);
}
inline bool g_RKAttrIsVirtual(TSU32 a)
{
    return g_RKAttrIsKnown(a) && (a & RKFILE_ATTRIBUTE_VIRTUAL);
}
inline bool g_RKAttrIsPacked(TSU32 a)
{
    return g_RKAttrIsKnown(a) && (a & RKFILE_ATTRIBUTE_PACKED);
}
inline bool g_RKAttrIsCached(TSU32 a)
{
    return g_RKAttrIsKnown(a) && (a & RKFILE_ATTRIBUTE_CACHED);
}
// Physical: not virtual, and either unknown or not packed.
inline bool g_RKAttrIsPhysical(TSU32 a)
{
    return !g_RKAttrIsVirtual(a) && !g_RKAttrIsPacked(a);
}

// Change actions of directory notifications.
constexpr TSU32 RK_CHANGE_ADDED    = 1;
constexpr TSU32 RK_CHANGE_REMOVED  = 2;
constexpr TSU32 RK_CHANGE_MODIFIED = 3;
constexpr TSU32 RK_CHANGE_RENAMED  = 4;
constexpr TSU32 RK_CHANGE_NEW_NAME = 5;

// A change inside a folder: Name is relative to the folder that reports it.
struct SRKFileChange
{
    TSU32    Action = 0;
    bCString Name;
    bCString NewName;
};

// A change as listeners receive it: the mounted folder's virtual and
// physical paths added.
struct SRKFileChangeEx
{
    TSU32    Action = 0;
    bCString Name;
    bCString NewName;
    bCString VirtualFolder;
    bCString PhysicalFolder;
};

// Receiver of directory changes. Calls come on watcher threads as well as on
// the thread of a module operation, never while the module lock is held.
class IRKFileChangeListener2
{
public:
    virtual void OnFileChanged(const SRKFileChangeEx & a_Change) = 0;

protected:
    ~IRKFileChangeListener2() = default;
};

class IRKFileSystemNode2 : public virtual IRKUnknown
{
public:
    virtual bCString             GetName()                               = 0;
    virtual bCString             GetPath()                               = 0;
    virtual bCString             GetPhysicalPath()                       = 0;
    virtual TSU32                GetAttributes()                         = 0;
    virtual bool                 GetCreationTime(SRKFileTime & a_Time)   = 0;
    virtual bool                 GetLastWriteTime(SRKFileTime & a_Time)  = 0;
    virtual bool                 GetLastAccessTime(SRKFileTime & a_Time) = 0;
    virtual bool                 GetFindData(SRKFileFind & a_Find)       = 0;
    virtual IRKFileSystemNode2 * GetParent()                             = 0;
    virtual IRKFileSystemNode2 * GetPrevSibling()                        = 0;
    virtual IRKFileSystemNode2 * GetNextSibling()                        = 0;
    virtual IRKFileSystemNode2 * GetFirstChild()                         = 0;
    virtual IRKFileSystemNode2 * GetNextSameName()                       = 0;

protected:
    ~IRKFileSystemNode2() = default;
};

// The file-name map's key reduction: a name with '%' keeps its base name up
// to the first '%' and its extension ("texture%2.dds" -> "texture.dds").
bCString g_RKReduceVariantName(const bCString & a_strName);

class CRKNode : public CRKUnknown, public IRKFileSystemNode2
{
public:
    CRKNode();
    ~CRKNode() override;

    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;

    // Node interface.
    bCString             GetName() override;
    bCString             GetPath() override;
    bCString             GetPhysicalPath() override;
    bool                 GetFindData(SRKFileFind & a_Find) override;
    IRKFileSystemNode2 * GetParent() override;
    IRKFileSystemNode2 * GetPrevSibling() override;
    IRKFileSystemNode2 * GetNextSibling() override;
    IRKFileSystemNode2 * GetFirstChild() override;
    IRKFileSystemNode2 * GetNextSameName() override;

    virtual CRKFile *   AsFile();
    virtual CRKFolder * AsFolder();
    virtual CRKVolume * AsVolume();
    virtual CRKSystem * AsSystem();
    virtual void        OnAttach();
    virtual void        OnDetach();
    virtual bool        SetAttributes(TSU32 a_Attributes)             = 0;
    virtual bool        SetCreationTime(const SRKFileTime & a_Time)   = 0;
    virtual bool        SetLastWriteTime(const SRKFileTime & a_Time)  = 0;
    virtual bool        SetLastAccessTime(const SRKFileTime & a_Time) = 0;
    virtual bool        IsValidName(const bCString & a_strName);
    virtual bool        SetName(const bCString & a_strName);
    virtual bool        EnableCaching();
    virtual bool        DisableCaching();
    virtual bool        Resync();
    virtual void        CollectChanges(std::vector<SRKFileChange> & a_Changes, const bCString & a_strRelativePath);
    // Directory records of packed volumes.
    virtual bool ReadEntry(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount);
    virtual bool WriteEntry(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress);
    virtual bool ReadTree(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount, TSU32 a_MountFlags);
    virtual bool WriteTree(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress);
    virtual bool WriteContent(IRKFileStream2 * a_pOut, CRKMemoryStream * a_pScratch, TSU64 & a_Position,
                              TSU32 & a_DataSize, IRKPackProgress * a_pProgress);

    // Tree operations.
    bool        AppendChild(CRKNode * a_pNode);
    bool        InsertFirstChild(CRKNode * a_pNode);
    bool        RemoveChild(CRKNode * a_pNode);
    bool        RemoveAndReleaseChild(CRKNode * a_pNode);
    void        RemoveAllChildren();
    bool        MoveToFront();
    bool        MoveToBack();
    CRKNode *   FindChild(const bCString & a_strName) const;
    CRKFile *   FindChildFile(const bCString & a_strName) const;
    CRKFolder * FindChildFolder(const bCString & a_strName) const;
    CRKNode *   FindSibling(const bCString & a_strName) const;
    CRKNode *   FindPrefix(const bCString & a_strPath, bCString & a_strRest);
    CRKNode *   FindPrefixWithAttributes(const bCString & a_strPath, bCString & a_strRest, TSU32 a_Mask);
    CRKNode *   GetTop();
    CRKSystem * GetSystem();
    CRKFolder * GetParentFolder() const;
    CRKFolder * GetFirstChildFolder() const;
    CRKFolder * GetNextSiblingFolder() const;
    CRKFolder * GetPrevSiblingFolder() const;
    CRKFolder * GetLastChildFolder() const;
    bool        IsDescendantOf(const CRKNode * a_pNode) const;
    TSU32       CountAncestors() const;
    TSU32       CountChildren() const;
    TSU32       CountFollowingSiblings() const;
    TSU32       CountDescendants() const;

    // The links as node objects.
    CRKNode *        GetParentNode() const { return m_pParent; }
    CRKNode *        GetPrevSiblingNode() const { return m_pPrevSibling; }
    CRKNode *        GetNextSiblingNode() const { return m_pNextSibling; }
    CRKNode *        GetFirstChildNode() const { return m_pFirstChild; }
    CRKNode *        GetLastChildNode() const;
    const bCString & GetNameRef() const { return m_strName; }
    // The node's part of a path: its name and '/', nothing for a nameless
    // node (GetPath joins the names in the same way).
    bCString GetPathPrefix();

protected:
    // The path below an ancestor (without the ancestor's own part).
    bCString GetPathTail(const CRKNode * a_pAncestor);
    // Stores the name without any check (initialisation of new nodes).
    void SetNameDirect(const bCString & a_strName);

private:
    bool CanLink(CRKNode * a_pNode) const;
    // The walk below this node for the part of a_strPath from a_iFrom on.
    CRKNode * FindPrefixImpl(const bCString & a_strPath, TSI32 a_iFrom, bCString & a_strRest, TSU32 a_Mask,
                             bool a_bUseMask);
    // The first child in child order whose name equals the name without
    // regard to case, a_pExcept left out.
    CRKNode * LookupChild(const bCString & a_strName, const CRKNode * a_pExcept) const;
    // Bookkeeping of a child that was just linked or is about to be unlinked.
    void OnChildLinked(CRKNode * a_pChild);
    void OnChildUnlinking(CRKNode * a_pChild);

    CRKNode * m_pParent;
    CRKNode * m_pPrevSibling;
    CRKNode * m_pNextSibling;
    CRKNode * m_pFirstChild;
    CRKNode * m_pLastChild;
    bCString  m_strName;
    // Children by case-folded name, made once a folder holds enough of them
    // that walking the list costs more than the index.
    SRKChildIndex * m_pChildIndex;
    TSU32           m_ChildCount;
    // The place among the siblings (smaller stands earlier); the ends of the
    // children's places.
    TSI64 m_i64Order;
    TSI64 m_i64FirstChildOrder;
    TSI64 m_i64LastChildOrder;
};

class CRKFile : public CRKNode
{
public:
    CRKFile();

    CRKFile *            AsFile() override;
    IRKFileSystemNode2 * GetNextSameName() override;

    virtual IRKFileStream2 * CreateStream(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                                          bool a_bBuffered);
    // Whether the file lies in a packed volume (the file-name map keeps
    // packed files behind the others).
    virtual bool IsPackedFile();

    CRKFile * GetNextSameNameFile() const { return m_pNextSameName; }
    void      SetNextSameNameFile(CRKFile * a_pFile) { m_pNextSameName = a_pFile; }
    // The file-name map's bookkeeping: the entry whose chain holds the file
    // (null when none) and the file before it in that chain.
    void *    GetFileMapEntry() const { return m_pFileMapEntry; }
    CRKFile * GetPrevSameNameFile() const { return m_pPrevSameName; }
    void      SetFileMapLinks(void * a_pEntry, CRKFile * a_pPrev)
    {
        m_pFileMapEntry = a_pEntry;
        m_pPrevSameName = a_pPrev;
    }

private:
    CRKFile * m_pNextSameName;
    CRKFile * m_pPrevSameName = nullptr;
    void *    m_pFileMapEntry = nullptr;
};

class CRKFolder : public CRKNode
{
public:
    CRKFolder * AsFolder() override;
    TSU32       GetAttributes() override;

    virtual CRKPackedFolder * AsPackedFolder();
    // The mounted directory of a virtual folder answers itself.
    virtual CRKMountedFolder * AsMountedFolder();
    virtual CRKCachedFolder *  AsCachedFolder();
    virtual bool               CreateDirectory(const bCString & a_strPath);
    virtual bool               RemoveDirectory(const bCString & a_strPath);
    virtual TSU32              GetFileAttributes(const bCString & a_strPath);
    virtual IRKFileStream2 *   CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                          TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered);
    virtual bool               CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists);
    virtual bool               MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists);
    virtual bool               DeleteFile(const bCString & a_strPath);
    virtual CRKFindFile *      FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse);
    virtual bool               FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find);
    virtual bool               FindClose(CRKFindFile * a_pFind);
    virtual bool               Mount(const bCString & a_strPhysicalPath, TSU32 a_Flags);
    virtual bool               MountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Flags);
    virtual bool               Unmount(const bCString & a_strPhysicalPath);
    virtual bool               UnmountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath);
    virtual bool               UnmountAll();
    virtual bool               UnmountAllAt(const bCString & a_strPath);
    virtual bool               MountPack(const bCString & a_strPackFile, TSU32 a_Flags);
    virtual bool               MountPackAt(const bCString & a_strPath, const bCString & a_strPackFile, TSU32 a_Flags);
    virtual bool               UnmountPack(const bCString & a_strPackFile);
    virtual bool               UnmountPackAt(const bCString & a_strPath, const bCString & a_strPackFile);
    virtual bool               UnmountAllPacks();
    virtual bool               UnmountAllPacksAt(const bCString & a_strPath);
    virtual bool               UnmountEverything();
    virtual bool               UnmountEverythingAt(const bCString & a_strPath);
    // Cached folders keep their children current with these four.
    virtual bool AddEntry(const bCString & a_strName);
    virtual bool RemoveEntry(const bCString & a_strName);
    virtual bool UpdateEntry(const bCString & a_strName);
    virtual bool RenameEntry(const bCString & a_strOldName, const bCString & a_strNewName);
    virtual bool SyncCache(const bCString & a_strPath);
    virtual bool OnFileChange(const SRKFileChange & a_Change);
    virtual bool AddListener(IRKFileChangeListener2 * a_pListener);
    virtual bool AddListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener);
    virtual bool RemoveListener(IRKFileChangeListener2 * a_pListener);
    virtual bool RemoveListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener);

protected:
    // The find object a FindFirst works with: the reused one with its system
    // find closed, or a new one holding one reference.
    static CRKFindFile * TakeFind(CRKFindFile * a_pReuse);
    // Reads the first entry through FindNext; when there is none, a find
    // that TakeFind made is released again and null returned.
    CRKFindFile * ReadFirstEntry(CRKFindFile * a_pFind, CRKFindFile * a_pReuse, SRKFileFind & a_Find);
    // The FindFirst of a folder that lists its own child nodes: the find
    // starts at the first child with the mask, and FindNext walks on.
    CRKFindFile * FindFirstChild(const bCString & a_strMask, SRKFileFind & a_Find, CRKFindFile * a_pReuse);
};

#endif
