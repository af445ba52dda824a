#include "archivist/ts_cachedfolder.h"

#include <cstring>
#include <sys/stat.h>

#include "archivist/ts_findfile.h"
#include "archivist/ts_system.h"

SRKFileData g_RKMakeSnapshot(const SRKFileData & a_Data)
{
    SRKFileData Snapshot    = a_Data;
    Snapshot.LastAccessTime = SRKFileTime{0, 0};
    Snapshot.Reserved0      = 0;
    Snapshot.Reserved1      = 0;
    return Snapshot;
}

bool g_RKIsEqualSnapshot(const SRKFileData & a_Left, const SRKFileData & a_Right)
{
    SRKFileData Left  = g_RKMakeSnapshot(a_Left);
    SRKFileData Right = g_RKMakeSnapshot(a_Right);
    return std::memcmp(&Left, &Right, sizeof(SRKFileData)) == 0;
}

namespace
{
    bool IsDots(const bCString & a_strName)
    {
        return a_strName == "." || a_strName == "..";
    }

    // One entry of the disk by its exact path (no wildcards in the name).
    bool FindEntry(const bCString & a_strPath, SRKFileFind & a_Find)
    {
        if (a_strPath.IsEmpty() || a_strPath.ContainsOneOf("*?"))
            return false;
        void * hFind = g_RKFindFirstFile(a_strPath.GetText(), a_Find);
        if (!g_RKIsValidFindHandle(hFind))
            return false;
        g_RKFindClose(hFind);
        return true;
    }

    // A folder's physical path as the disk takes it: separators of the
    // system, no closing one (so that a link is asked about itself).
    std::string DiskPath(bCString a_strPath)
    {
        g_RKPathMakeUnix(a_strPath);
        std::string strPath = a_strPath.GetText() ? a_strPath.GetText() : "";
        while (strPath.size() > 1 && strPath.back() == '/')
            strPath.pop_back();
        return strPath;
    }

    bool SameFolder(struct stat const & a_Left, struct stat const & a_Right)
    {
        return a_Left.st_dev == a_Right.st_dev && a_Left.st_ino == a_Right.st_ino;
    }

    // True for a folder reached through a link that leads back to itself or
    // to a cached folder above it: its listing would hold that folder again,
    // and so on without end (a link to a folder elsewhere is followed). Only
    // a link is looked at, so a plain folder costs one query.
    bool LeadsBackUp(CRKCachedFolder & a_Folder)
    {
        std::string const strPath = DiskPath(a_Folder.GetPhysicalPath());
        struct stat       Link;
        if (strPath.empty() || ::lstat(strPath.c_str(), &Link) != 0 || !S_ISLNK(Link.st_mode))
            return false;
        struct stat Target;
        if (::stat(strPath.c_str(), &Target) != 0)
            return false;
        for (CRKNode * pNode                                                          = a_Folder.GetParentNode();
             pNode && pNode->AsFolder() && pNode->AsFolder()->AsCachedFolder(); pNode = pNode->GetParentNode())
        {
            struct stat       Above;
            std::string const strAbove = DiskPath(pNode->GetPhysicalPath());
            if (!strAbove.empty() && ::stat(strAbove.c_str(), &Above) == 0 && SameFolder(Above, Target))
                return true;
        }
        return false;
    }
} // namespace

// ---------------------------------------------------------------------------
// CRKCachedFolder
// ---------------------------------------------------------------------------

CRKCachedFolder::CRKCachedFolder() : m_Snapshot{} {}

bool CRKCachedFolder::InitFromFind(const SRKFileFind & a_Find)
{
    if (!IsValidName(a_Find.FileName))
        return false;
    SetNameDirect(a_Find.FileName);
    m_Snapshot = g_RKMakeSnapshot(a_Find);
    return true;
}

CRKCachedFolder * CRKCachedFolder::AsCachedFolder()
{
    return this;
}

bCString CRKCachedFolder::GetPhysicalPath()
{
    CRKNode * pParent = GetParentNode();
    bCString  strBase = pParent ? pParent->GetPhysicalPath() : bCString();
    if (GetNameRef().IsEmpty())
        return strBase;
    if (strBase.IsEmpty())
        return bCString();
    return strBase + GetNameRef() + '\\';
}

TSU32 CRKCachedFolder::GetAttributes()
{
    return CRKPhysicalFolder::GetAttributes() | RKFILE_ATTRIBUTE_CACHED;
}

bool CRKCachedFolder::GetFindData(SRKFileFind & a_Find)
{
    if (!CRKPhysicalFolder::GetFindData(a_Find))
        return false;
    a_Find.Attributes |= RKFILE_ATTRIBUTE_CACHED;
    return true;
}

// Its parent builds it (EnableCaching) when caching starts.
void CRKCachedFolder::OnAttach() {}

bool CRKCachedFolder::EnableCaching()
{
    if (GetFirstChildNode())
        return false;
    bCString strPath = GetPhysicalPath();
    if (strPath.IsEmpty())
        return false;
    // A link back up stays an empty folder: the folder it leads to is
    // mirrored once, where it is.
    if (LeadsBackUp(*this))
        return true;
    SRKFileFind Find{};
    void *      hFind = g_RKFindFirstFile((strPath + "*.*").GetText(), Find);
    if (!g_RKIsValidFindHandle(hFind))
        return true;
    do
    {
        if (Find.Attributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (IsDots(Find.FileName))
                continue;
            CRKCachedFolder * pFolder = g_RKNewObject<CRKCachedFolder>();
            pFolder->AddRef();
            if (!pFolder->InitFromFind(Find) || !InsertFirstChild(pFolder))
            {
                pFolder->Release();
                continue;
            }
            pFolder->EnableCaching();
        }
        else
        {
            CRKCachedFile * pFile = g_RKNewObject<CRKCachedFile>();
            pFile->AddRef();
            if (!pFile->InitFromFind(Find) || !InsertFirstChild(pFile))
            {
                pFile->Release();
                continue;
            }
            pFile->EnableCaching();
        }
    } while (g_RKFindNextFile(hFind, Find));
    g_RKFindClose(hFind);
    return true;
}

bool CRKCachedFolder::DisableCaching()
{
    RemoveAllChildren();
    return true;
}

bool CRKCachedFolder::Resync()
{
    SRKFileFind Find{};
    if (!FindSelf(Find))
        return false;
    m_Snapshot = g_RKMakeSnapshot(Find);
    return true;
}

void CRKCachedFolder::CollectChanges(std::vector<SRKFileChange> & a_Changes, const bCString & a_strPrefix)
{
    const bCString & strName = GetNameRef();
    if (!strName.IsEmpty())
    {
        SRKFileFind Find{};
        if (!FindSelf(Find) || !(Find.Attributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            a_Changes.push_back(SRKFileChange{RK_CHANGE_REMOVED, a_strPrefix + strName, bCString()});
            return;
        }
        if (!g_RKIsEqualSnapshot(Find, m_Snapshot))
            a_Changes.push_back(SRKFileChange{RK_CHANGE_MODIFIED, a_strPrefix + strName, bCString()});
    }
    bCString strChildPrefix = strName.IsEmpty() ? a_strPrefix : a_strPrefix + strName + '/';
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        pChild->CollectChanges(a_Changes, strChildPrefix);

    bCString strPath = GetPhysicalPath();
    if (strPath.IsEmpty() || LeadsBackUp(*this))
        return;
    SRKFileFind Find{};
    void *      hFind = g_RKFindFirstFile((strPath + "*.*").GetText(), Find);
    if (!g_RKIsValidFindHandle(hFind))
        return;
    do
    {
        TSU32 Attributes = g_RKGetFileAttributes((strPath + Find.FileName).GetText());
        bool  bDirectory = Attributes == RK_ATTRIBUTES_UNKNOWN || (Attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (bDirectory && IsDots(Find.FileName))
            continue;
        CRKNode * pChild    = FindChild(Find.FileName);
        bool      bSameKind = pChild && ((pChild->AsFolder() != nullptr) == bDirectory);
        if (!bSameKind)
            a_Changes.push_back(SRKFileChange{RK_CHANGE_ADDED, strChildPrefix + Find.FileName, bCString()});
    } while (g_RKFindNextFile(hFind, Find));
    g_RKFindClose(hFind);
}

TSU32 CRKCachedFolder::GetFileAttributes(const bCString & a_strName)
{
    CRKNode * pChild = FindChild(a_strName);
    return pChild ? pChild->GetAttributes() : RK_ATTRIBUTES_UNKNOWN;
}

CRKFindFile * CRKCachedFolder::FindFirst(const bCString & a_strMask, SRKFileFind & a_Find, CRKFindFile * a_pReuse)
{
    return FindFirstChild(a_strMask, a_Find, a_pReuse);
}

bool CRKCachedFolder::FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    if (!a_pFind || !a_pFind->GetFolder())
        return false;
    if (a_pFind->GetFolder() != this)
        return CRKFolder::FindNext(a_pFind, a_Find);
    while (CRKNode * pNode = a_pFind->GetCurrentNode())
    {
        // The find's reference moves on to the next node: hold this one
        // while it is looked at.
        pNode->AddRef();
        a_pFind->SetCurrentNode(pNode->GetNextSiblingNode());
        bool bMatch = g_RKPathMatchSpec(pNode->GetNameRef().GetText(), a_pFind->GetMask().GetText()) &&
                      pNode->GetFindData(a_Find);
        pNode->Release();
        if (bMatch)
            return true;
    }
    return false;
}

bool CRKCachedFolder::AddEntry(const bCString & a_strName)
{
    bCString strPath = GetPhysicalPath();
    if (a_strName.IsEmpty() || strPath.IsEmpty() || !IsValidName(a_strName) || LeadsBackUp(*this))
        return false;
    SRKFileFind Find{};
    if (!FindEntry(strPath + a_strName, Find) || FindChild(Find.FileName))
        return false;
    if (Find.Attributes & FILE_ATTRIBUTE_DIRECTORY)
    {
        CRKCachedFolder * pFolder = g_RKNewObject<CRKCachedFolder>();
        pFolder->AddRef();
        if (!pFolder->InitFromFind(Find) || !InsertFirstChild(pFolder))
        {
            pFolder->Release();
            return false;
        }
        return pFolder->EnableCaching();
    }
    CRKCachedFile * pFile = g_RKNewObject<CRKCachedFile>();
    pFile->AddRef();
    if (!pFile->InitFromFind(Find) || !InsertFirstChild(pFile))
    {
        pFile->Release();
        return false;
    }
    return pFile->EnableCaching();
}

bool CRKCachedFolder::RemoveEntry(const bCString & a_strName)
{
    CRKNode * pChild = FindChild(a_strName);
    return pChild && RemoveAndReleaseChild(pChild);
}

bool CRKCachedFolder::UpdateEntry(const bCString & a_strName)
{
    CRKNode * pChild = FindChild(a_strName);
    if (!pChild)
        return false;
    pChild->Resync();
    return true;
}

bool CRKCachedFolder::RenameEntry(const bCString & a_strOldName, const bCString & a_strNewName)
{
    CRKNode * pChild = FindChild(a_strOldName);
    if (!pChild)
        return AddEntry(a_strNewName);
    if (pChild->SetName(a_strNewName))
        return true;
    // The rename could not be applied in place (the new name is taken or
    // not valid): drop the old entry and read the new name from the disk.
    RemoveAndReleaseChild(pChild);
    if (FindChild(a_strNewName))
        return UpdateEntry(a_strNewName);
    return AddEntry(a_strNewName);
}

bool CRKCachedFolder::OnFileChange(const SRKFileChange & a_Change)
{
    bCString strName = a_Change.Name;
    g_RKPathMakeUnixFile(strName);
    bCString    strRest;
    CRKNode *   pNode   = FindPrefix(strName, strRest);
    CRKFolder * pFolder = pNode ? pNode->AsFolder() : nullptr;
    if (!pFolder || strRest.Contains('/'))
        return false;
    switch (a_Change.Action)
    {
    case RK_CHANGE_ADDED:
        return pFolder->AddEntry(strRest);
    case RK_CHANGE_REMOVED:
        return pFolder->RemoveEntry(strRest);
    case RK_CHANGE_MODIFIED:
        return pFolder->UpdateEntry(strRest);
    case RK_CHANGE_RENAMED:
    {
        bCString strNewName = a_Change.NewName;
        g_RKPathMakeUnixFile(strNewName);
        bCString    strNewRest;
        CRKNode *   pNewNode   = FindPrefix(strNewName, strNewRest);
        CRKFolder * pNewFolder = pNewNode ? pNewNode->AsFolder() : nullptr;
        if (strName.IsEmpty()) // only the new half is known
            return pNewFolder && !strNewRest.Contains('/') && pNewFolder->AddEntry(strNewRest);
        if (strNewName.IsEmpty()) // only the old half is known
            return pFolder->RemoveEntry(strRest);
        if (pNewFolder == pFolder)
            return pFolder->RenameEntry(strRest, strNewRest);
        // Moved to another folder of the tree: it leaves one and enters the
        // other.
        pFolder->RemoveEntry(strRest);
        return pNewFolder && !strNewRest.Contains('/') && pNewFolder->AddEntry(strNewRest);
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// CRKCachedFile
// ---------------------------------------------------------------------------

CRKCachedFile::CRKCachedFile() : m_Snapshot{}, m_bHasSnapshot(false) {}

bool CRKCachedFile::InitFromFind(const SRKFileFind & a_Find)
{
    if (!IsValidName(a_Find.FileName))
        return false;
    SetNameDirect(a_Find.FileName);
    m_Snapshot     = g_RKMakeSnapshot(a_Find);
    m_bHasSnapshot = true;
    return true;
}

bCString CRKCachedFile::GetPhysicalPath()
{
    CRKNode * pParent = GetParentNode();
    if (!pParent)
        return GetNameRef();
    return pParent->GetPhysicalPath() + GetNameRef();
}

bool CRKCachedFile::FindOnDisk(SRKFileFind & a_Find)
{
    if (!GetParentNode())
        return false;
    return FindEntry(GetPhysicalPath(), a_Find);
}

TSU32 CRKCachedFile::GetAttributes()
{
    TSU32 Attributes = g_RKGetFileAttributes(GetPhysicalPath().GetText());
    return Attributes == RK_ATTRIBUTES_UNKNOWN ? Attributes : Attributes | RKFILE_ATTRIBUTE_CACHED;
}

bool CRKCachedFile::GetCreationTime(SRKFileTime & a_Time)
{
    SRKFileFind Find{};
    if (!FindOnDisk(Find))
        return false;
    a_Time = Find.CreationTime;
    return true;
}

bool CRKCachedFile::GetLastWriteTime(SRKFileTime & a_Time)
{
    SRKFileFind Find{};
    if (!FindOnDisk(Find))
        return false;
    a_Time = Find.LastWriteTime;
    return true;
}

bool CRKCachedFile::GetLastAccessTime(SRKFileTime & a_Time)
{
    SRKFileFind Find{};
    if (!FindOnDisk(Find))
        return false;
    a_Time = Find.LastAccessTime;
    return true;
}

bool CRKCachedFile::GetFindData(SRKFileFind & a_Find)
{
    if (!FindOnDisk(a_Find))
        return false;
    a_Find.FileName     = GetName();
    a_Find.PhysicalPath = GetPhysicalPath();
    a_Find.Attributes |= RKFILE_ATTRIBUTE_CACHED;
    return true;
}

bool CRKCachedFile::SetAttributes(TSU32 a_Attributes)
{
    return g_RKSetFileAttributes(GetPhysicalPath().GetText(), a_Attributes);
}
bool CRKCachedFile::SetCreationTime(const SRKFileTime &)
{
    return false;
}
bool CRKCachedFile::SetLastWriteTime(const SRKFileTime &)
{
    return false;
}
bool CRKCachedFile::SetLastAccessTime(const SRKFileTime &)
{
    return false;
}
bool CRKCachedFile::IsPackedFile()
{
    return false;
}

bool CRKCachedFile::EnableCaching()
{
    CRKSystem * pSystem = GetSystem();
    if (!pSystem)
        return false;
    // A file made from a find record already holds its snapshot.
    if (!m_bHasSnapshot)
        Resync();
    return pSystem->AddToFileMap(this);
}

bool CRKCachedFile::DisableCaching()
{
    CRKSystem * pSystem = GetSystem();
    m_bHasSnapshot      = false;
    return pSystem && pSystem->RemoveFromFileMap(this);
}

bool CRKCachedFile::Resync()
{
    SRKFileFind Find{};
    if (!FindOnDisk(Find))
        return false;
    m_Snapshot     = g_RKMakeSnapshot(Find);
    m_bHasSnapshot = true;
    return true;
}

void CRKCachedFile::CollectChanges(std::vector<SRKFileChange> & a_Changes, const bCString & a_strPrefix)
{
    SRKFileFind Find{};
    if (!FindOnDisk(Find) || (Find.Attributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        a_Changes.push_back(SRKFileChange{RK_CHANGE_REMOVED, a_strPrefix + GetNameRef(), bCString()});
        return;
    }
    if (!g_RKIsEqualSnapshot(Find, m_Snapshot))
        a_Changes.push_back(SRKFileChange{RK_CHANGE_MODIFIED, a_strPrefix + GetNameRef(), bCString()});
}
