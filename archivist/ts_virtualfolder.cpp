/*
 * Implements a folder that has no storage of its own: it answers name, time and attribute queries
 * from its fields and hands file work to child folders. The mount and the chain are not kept in
 * members but looked up among the children on each call, so adding or removing a child changes the
 * routing at once. The guards in Mount, MountPack and CreateSubfolder keep virtual subfolders
 * apart from mounted content. The methods ending in At resolve a child folder first and then call
 * its plain counterpart. A factory shared by all folders supplies the chain when a folder receives
 * its first pack.
 */
#include "archivist/ts_virtualfolder.h"

#include "archivist/ts_findfile.h"
#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"

namespace
{
    // Read only when a folder has no chain yet, so it must be registered before the first
    // MountPack. A folder that already has a chain goes on accepting packs without it.
    RKPackedVolumeChainFactory s_pChainFactory = nullptr;

    // Accepts null and nodes that are not folders, answering false for both, so callers can pass a
    // lookup result or a list cursor directly.
    bool IsMount(CRKNode * a_pNode)
    {
        CRKFolder * pFolder = a_pNode ? a_pNode->AsFolder() : nullptr;
        return pFolder && pFolder->AsMountedFolder();
    }

    // Works on a copy because the conversion edits its argument in place. Mount and Unmount both
    // pass their paths through here, so a directory is compared in the same form it was mounted
    // with.
    bCString WindowsDir(const bCString & a_strPath)
    {
        bCString strPath = a_strPath;
        g_RKPathMakeWindowsDir(strPath);
        return strPath;
    }
} // namespace

void g_RKSetPackedVolumeChainFactory(RKPackedVolumeChainFactory a_pFactory)
{
    s_pChainFactory = a_pFactory;
}
RKPackedVolumeChainFactory g_RKGetPackedVolumeChainFactory()
{
    return s_pChainFactory;
}

// Sets the attributes directly, so the folder already counts as virtual before InitFolder runs;
// the name and the real times come only from there.
CRKVirtualFolder::CRKVirtualFolder()
    : m_CreationTime{}, m_LastAccessTime{}, m_LastWriteTime{}, m_Attributes(RK_ATTRIBUTES_VIRTUAL_FOLDER)
{
}

CRKFolder * CRKVirtualFolder::GetMount() const
{
    for (CRKFolder * pFolder = GetFirstChildFolder(); pFolder; pFolder = pFolder->GetNextSiblingFolder())
        if (pFolder->AsMountedFolder())
            return pFolder;
    return nullptr;
}

// A mount is skipped before its attributes are looked at, so it can't be taken for the chain
// whatever bits it reports. Both the packed and the directory bit are required of the rest.
CRKFolder * CRKVirtualFolder::GetChain() const
{
    for (CRKFolder * pFolder = GetFirstChildFolder(); pFolder; pFolder = pFolder->GetNextSiblingFolder())
    {
        if (pFolder->AsMountedFolder())
            continue;
        TSU32 Attributes = pFolder->GetAttributes();
        if (g_RKAttrIsPacked(Attributes) && g_RKAttrIsDirectory(Attributes))
            return pFolder;
    }
    return nullptr;
}

// Guards Mount and MountPack: while one virtual subfolder exists, neither may attach content here.
// CreateSubfolder enforces the same rule from the other side.
bool CRKVirtualFolder::HasVirtualSubfolder() const
{
    for (CRKFolder * pFolder = GetFirstChildFolder(); pFolder; pFolder = pFolder->GetNextSiblingFolder())
        if (!pFolder->AsMountedFolder() && g_RKAttrIsVirtual(pFolder->GetAttributes()))
            return true;
    return false;
}

// Empty when nothing is mounted here, since the folder itself has no place on disk.
bCString CRKVirtualFolder::GetPhysicalPath()
{
    CRKFolder * pMount = GetMount();
    return pMount ? pMount->GetPhysicalPath() : bCString();
}

TSU32 CRKVirtualFolder::GetAttributes()
{
    return m_Attributes;
}

bool CRKVirtualFolder::GetCreationTime(SRKFileTime & a_Time)
{
    a_Time = m_CreationTime;
    return true;
}

bool CRKVirtualFolder::GetLastWriteTime(SRKFileTime & a_Time)
{
    a_Time = m_LastWriteTime;
    return true;
}

bool CRKVirtualFolder::GetLastAccessTime(SRKFileTime & a_Time)
{
    a_Time = m_LastAccessTime;
    return true;
}

// Always succeeds, with size zero. The name is the virtual folder's own, while the physical path
// is that of the mount and stays empty without one.
bool CRKVirtualFolder::GetFindData(SRKFileFind & a_Find)
{
    a_Find.CreationTime   = m_CreationTime;
    a_Find.LastAccessTime = m_LastAccessTime;
    a_Find.LastWriteTime  = m_LastWriteTime;
    a_Find.FileSizeHigh   = 0;
    a_Find.FileSizeLow    = 0;
    a_Find.Attributes     = m_Attributes;
    a_Find.FileName       = GetName();
    a_Find.PhysicalPath   = GetPhysicalPath();
    return true;
}

// The caller's bits are kept except packed and cached, and the virtual folder bits are forced back
// in. Without this a caller could make the folder look like a chain to GetChain. Passing 0, as
// CreateSubfolder does, leaves exactly RK_ATTRIBUTES_VIRTUAL_FOLDER.
bool CRKVirtualFolder::SetAttributes(TSU32 a_Attributes)
{
    m_Attributes = (a_Attributes & ~(RKFILE_ATTRIBUTE_PACKED | RKFILE_ATTRIBUTE_CACHED)) | RK_ATTRIBUTES_VIRTUAL_FOLDER;
    return true;
}

bool CRKVirtualFolder::SetCreationTime(const SRKFileTime & a_Time)
{
    m_CreationTime = a_Time;
    return true;
}

bool CRKVirtualFolder::SetLastWriteTime(const SRKFileTime & a_Time)
{
    m_LastWriteTime = a_Time;
    return true;
}

bool CRKVirtualFolder::SetLastAccessTime(const SRKFileTime & a_Time)
{
    m_LastAccessTime = a_Time;
    return true;
}

// Stops at the first child that refuses; children before it keep the new state, as nothing is
// rolled back. A folder without children succeeds.
bool CRKVirtualFolder::EnableCaching()
{
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        if (!pChild->EnableCaching())
            return false;
    return true;
}

bool CRKVirtualFolder::DisableCaching()
{
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        if (!pChild->DisableCaching())
            return false;
    return true;
}

bool CRKVirtualFolder::CreateDirectory(const bCString & a_strPath)
{
    CRKFolder * pMount = GetMount();
    if (pMount && pMount->CreateDirectory(a_strPath))
        return true;
    // Reached also when the mount refused, but CreateSubfolder turns down a folder that has a
    // mount or a chain. A virtual folder is therefore made only where no content is attached.
    return CreateSubfolder(a_strPath);
}

bool CRKVirtualFolder::RemoveDirectory(const bCString & a_strPath)
{
    CRKFolder * pMount = GetMount();
    if (pMount && pMount->RemoveDirectory(a_strPath))
        return true;
    CRKNode * pChild = FindChild(a_strPath);
    // A mount must leave through Unmount, so it is excluded here even if its name matches. The
    // child must also be both a directory and virtual.
    if (pChild && !IsMount(pChild))
    {
        TSU32 Attributes = pChild->GetAttributes();
        if (g_RKAttrIsDirectory(Attributes) && g_RKAttrIsVirtual(Attributes))
            return RemoveAndReleaseChild(pChild);
    }
    return false;
}

// Children in memory are asked before the mount, and the mount before the chain.
// RK_ATTRIBUTES_UNKNOWN from the mount means it has no answer, so the search goes on; the chain's
// answer is final.
TSU32 CRKVirtualFolder::GetFileAttributes(const bCString & a_strPath)
{
    if (CRKNode * pChild = FindChild(a_strPath))
        return pChild->GetAttributes();
    if (CRKFolder * pMount = GetMount())
    {
        TSU32 Attributes = pMount->GetFileAttributes(a_strPath);
        if (Attributes != RK_ATTRIBUTES_UNKNOWN)
            return Attributes;
    }
    if (CRKFolder * pChain = GetChain())
        return pChain->GetFileAttributes(a_strPath);
    return RK_ATTRIBUTES_UNKNOWN;
}

// Any null from the mount, whatever the reason, passes the same request on to the chain. The
// chain's result is returned as it is.
IRKFileStream2 * CRKVirtualFolder::CreateFile(const bCString & a_strPath, ERKFileCreate a_Create,
                                              ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
{
    if (CRKFolder * pMount = GetMount())
        if (IRKFileStream2 * pStream = pMount->CreateFile(a_strPath, a_Create, a_Access, a_Share, a_Flags, a_bBuffered))
            return pStream;
    if (CRKFolder * pChain = GetChain())
        return pChain->CreateFile(a_strPath, a_Create, a_Access, a_Share, a_Flags, a_bBuffered);
    return nullptr;
}

// Copying, like moving, deleting, cache syncing and listening below, goes to the mount alone.
// Without one it fails, even if a chain is present.
bool CRKVirtualFolder::CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    CRKFolder * pMount = GetMount();
    return pMount && pMount->CopyFile(a_strFrom, a_strTo, a_bFailIfExists);
}

bool CRKVirtualFolder::MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    CRKFolder * pMount = GetMount();
    return pMount && pMount->MoveFile(a_strFrom, a_strTo, a_bFailIfExists);
}

bool CRKVirtualFolder::DeleteFile(const bCString & a_strPath)
{
    CRKFolder * pMount = GetMount();
    return pMount && pMount->DeleteFile(a_strPath);
}

bool CRKVirtualFolder::SyncCache(const bCString & a_strPath)
{
    CRKFolder * pMount = GetMount();
    return pMount && pMount->SyncCache(a_strPath);
}

bool CRKVirtualFolder::OnFileChange(const SRKFileChange & a_Change)
{
    CRKFolder * pMount = GetMount();
    return pMount && pMount->OnFileChange(a_Change);
}

bool CRKVirtualFolder::AddListener(IRKFileChangeListener2 * a_pListener)
{
    CRKFolder * pMount = GetMount();
    return pMount && pMount->AddListener(a_pListener);
}

bool CRKVirtualFolder::RemoveListener(IRKFileChangeListener2 * a_pListener)
{
    CRKFolder * pMount = GetMount();
    return pMount && pMount->RemoveListener(a_pListener);
}

CRKFindFile * CRKVirtualFolder::FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse)
{
    return FindFirstChild(a_strPattern, a_Find, a_pReuse);
}

// The find's current node is the next one to examine, not the last one returned. Virtual children
// are matched here one by one until one fits. With the mask "*.txt" and virtual children "a.txt"
// then "b.dat", one call returns the first and leaves the cursor on the second; the next call
// skips that, finds no node and returns false.
bool CRKVirtualFolder::FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    if (!a_pFind || !a_pFind->GetFolder())
        return false;
    // The find is positioned in another folder, so this folder's child list doesn't apply to it;
    // the base class carries it on.
    if (a_pFind->GetFolder() != this)
        return CRKFolder::FindNext(a_pFind, a_Find);
    for (;;)
    {
        CRKNode * pNode = a_pFind->GetCurrentNode();
        if (!pNode)
            return false;
        if (IsMount(pNode) || !g_RKAttrIsVirtual(pNode->GetAttributes()))
        {
            // The mount or the chain takes the find over; the listing goes
            // on there and in the folders behind it.
            CRKFolder * pFolder = pNode->AsFolder();
            if (!pFolder)
                return false;
            // The reference keeps the folder alive through its own FindFirst once the find no
            // longer points to it. The mask is copied because the find object it comes from is
            // handed over for reuse in the same call.
            pFolder->AddRef();
            a_pFind->SetCurrentNode(nullptr);
            const bCString strMask = a_pFind->GetMask();
            bool           bFound  = pFolder->FindFirst(strMask, a_Find, a_pFind) != nullptr;
            pFolder->Release();
            return bFound;
        }
        // Held because the node is still read after the cursor has moved past it. The cursor
        // advances before matching, so a node that doesn't fit is not examined again.
        pNode->AddRef();
        a_pFind->SetCurrentNode(pNode->GetNextSiblingNode());
        // The name is tested first, so find data is fetched only for a node that matches. A node
        // that matches but can't supply its data is skipped like a mismatch.
        bool bMatch = g_RKPathMatchSpec(pNode->GetNameRef().GetText(), a_pFind->GetMask().GetText()) &&
                      pNode->GetFindData(a_Find);
        pNode->Release();
        if (bMatch)
            return true;
    }
}

// Needs an existing directory, no virtual subfolders and no mount yet. A chain may already be
// present, as the two can share a folder.
bool CRKVirtualFolder::Mount(const bCString & a_strPhysicalPath, TSU32 a_Flags)
{
    if (HasVirtualSubfolder() || GetMount() || !g_RKIsDirectory(a_strPhysicalPath.GetText()))
        return false;
    bCString strPath = WindowsDir(a_strPhysicalPath);
    // One directory is mounted once: a second mount would watch and map the
    // same files twice.
    if (CRKSystem * pSystem = GetSystem())
        for (CRKMountedFolder * pMounted : pSystem->GetMountList())
            if (pMounted && g_RKIsEqualName(pMounted->GetPhysicalPath(), strPath))
                return false;
    CRKMountedFolder * pFolder = g_RKNewObject<CRKMountedFolder>(strPath, a_Flags);
    // This reference passes to the child list when the append succeeds, and RemoveAndReleaseChild
    // gives it up later. If the append fails it is dropped here.
    pFolder->AddRef();
    if (!AppendChild(pFolder))
    {
        pFolder->Release();
        return false;
    }
    return true;
}

// Returns right after the removal, because the loop must not step on from a folder that may be
// gone.
bool CRKVirtualFolder::Unmount(const bCString & a_strPhysicalPath)
{
    bCString strPath = WindowsDir(a_strPhysicalPath);
    for (CRKFolder * pFolder = GetFirstChildFolder(); pFolder; pFolder = pFolder->GetNextSiblingFolder())
        if (pFolder->AsMountedFolder() && g_RKIsEqualName(pFolder->GetPhysicalPath(), strPath))
            return RemoveAndReleaseChild(pFolder);
    return false;
}

bool CRKVirtualFolder::UnmountAll()
{
    CRKFolder * pFolder = GetFirstChildFolder();
    while (pFolder)
    {
        // Taken before the removal, which unlinks the folder and may destroy it.
        CRKFolder * pNext = pFolder->GetNextSiblingFolder();
        if (pFolder->AsMountedFolder())
            RemoveAndReleaseChild(pFolder);
        pFolder = pNext;
    }
    // True even if nothing was mounted, so callers can use it as plain cleanup. The chain is left
    // alone.
    return true;
}

// The first pack creates the chain and later ones join it. The factory's folder arrives with a
// reference that the child list takes over, or that is released here if it can't be appended.
bool CRKVirtualFolder::MountPack(const bCString & a_strPackFile, TSU32 a_Flags)
{
    if (HasVirtualSubfolder())
        return false;
    CRKFolder * pChain = GetChain();
    if (!pChain)
    {
        if (!s_pChainFactory)
            return false;
        pChain = s_pChainFactory();
        if (!pChain)
            return false;
        if (!AppendChild(pChain))
        {
            pChain->Release();
            return false;
        }
    }
    return pChain->MountPack(a_strPackFile, a_Flags);
}

bool CRKVirtualFolder::UnmountPack(const bCString & a_strPackFile)
{
    CRKFolder * pChain = GetChain();
    return pChain && pChain->UnmountPack(a_strPackFile);
}

bool CRKVirtualFolder::UnmountAllPacks()
{
    CRKFolder * pChain = GetChain();
    return pChain && pChain->UnmountAllPacks();
}

// The lookup covers folders only, and an unknown path gives false rather than creating the folder.
// The call is virtual, so the child decides how to mount.
bool CRKVirtualFolder::MountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Flags)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->Mount(a_strPhysicalPath, a_Flags);
}

bool CRKVirtualFolder::UnmountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->Unmount(a_strPhysicalPath);
}

bool CRKVirtualFolder::UnmountAllAt(const bCString & a_strPath)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->UnmountAll();
}

bool CRKVirtualFolder::MountPackAt(const bCString & a_strPath, const bCString & a_strPackFile, TSU32 a_Flags)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->MountPack(a_strPackFile, a_Flags);
}

bool CRKVirtualFolder::UnmountPackAt(const bCString & a_strPath, const bCString & a_strPackFile)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->UnmountPack(a_strPackFile);
}

bool CRKVirtualFolder::UnmountAllPacksAt(const bCString & a_strPath)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->UnmountAllPacks();
}

bool CRKVirtualFolder::UnmountEverythingAt(const bCString & a_strPath)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->UnmountEverything();
}

// For a child that is itself a virtual folder, the listener ends up at that child's mount, so
// registration fails until a directory is mounted there.
bool CRKVirtualFolder::AddListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->AddListener(a_pListener);
}

bool CRKVirtualFolder::RemoveListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener)
{
    CRKFolder * pChild = FindChildFolder(a_strPath);
    return pChild && pChild->RemoveListener(a_pListener);
}

// The name is checked before anything is written, so a refused name leaves the folder as it was.
// The clock is read once, which makes the three times equal.
bool CRKVirtualFolder::InitFolder(const bCString & a_strName, TSU32 a_Attributes)
{
    if (!IsValidName(a_strName))
        return false;
    SetNameDirect(a_strName);
    SetAttributes(a_Attributes);
    SRKFileTime Now;
    g_RKGetCurrentFileTime(Now);
    SetCreationTime(Now);
    SetLastWriteTime(Now);
    SetLastAccessTime(Now);
    return true;
}

// The bare name is validated first and then replaced by its volume form, which is set without a
// second check. For example, "data" becomes "#data:", the form a virtual path starts with.
bool CRKVirtualFolder::InitVolumeRoot(const bCString & a_strName, TSU32 a_Attributes)
{
    if (!InitFolder(a_strName, a_Attributes))
        return false;
    bCString strRoot;
    strRoot.Format("#%s:", a_strName.GetText());
    SetNameDirect(strRoot);
    return true;
}

// Refused where a mount or chain is attached, or where the name is taken. The new folder is
// initialised before it is inserted, so a folder with an invalid name never enters the tree;
// either failure releases it.
bool CRKVirtualFolder::CreateSubfolder(const bCString & a_strName)
{
    if (GetMount() || GetChain() || FindChild(a_strName))
        return false;
    CRKVirtualFolder * pFolder = g_RKNewObject<CRKVirtualFolder>();
    pFolder->AddRef();
    if (!pFolder->InitFolder(a_strName, 0) || !InsertFirstChild(pFolder))
    {
        pFolder->Release();
        return false;
    }
    return true;
}
