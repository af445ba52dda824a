/*
 * Routes path requests through the root of a node tree to the volume the path names, and from
 * there to the deepest folder holding it. CRKSystem picks the volume by comparing the text up to
 * the volume terminator with the name of each volume's root folder. CRKVolume then splits the path
 * with Resolve and hands the rest to the folder found. The system also keeps a list of mounted
 * folders and a hash map from reduced file names to chains of files linked through the files
 * themselves. Volumes report their detachment to the system, so they must still be attached at
 * that moment.
 */
#include "archivist/ts_system.h"

#include <algorithm>

#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_virtualfolder.h"
#include "bedrock/container/map/ts_hash.h"

// ---------------------------------------------------------------------------
// CRKSystem
// ---------------------------------------------------------------------------

CRKSystem::CRKSystem()
    : m_FileMap(ms_FileMapBuckets, nullptr), m_FileMapCount(0), m_bCacheEnabled(false), m_pCurrentVolume(nullptr),
      m_pProvider(nullptr), m_pMountListener(nullptr)
{
}

CRKSystem::~CRKSystem()
{
    // The volumes leave while the mount list and the map still exist: their
    // folders take themselves out of both on the way.
    RemoveAllChildren();
    ClearFileMap();
}

CRKSystem * CRKSystem::AsSystem()
{
    return this;
}
TSU32 CRKSystem::GetAttributes()
{
    return RK_ATTRIBUTES_VIRTUAL_FOLDER;
}
// The system node has no times of its own: the getters return false and leave the caller's
// SRKFileTime untouched, and the setters below refuse every change.
bool CRKSystem::GetCreationTime(SRKFileTime &)
{
    return false;
}
bool CRKSystem::GetLastWriteTime(SRKFileTime &)
{
    return false;
}
bool CRKSystem::GetLastAccessTime(SRKFileTime &)
{
    return false;
}
bool CRKSystem::SetAttributes(TSU32)
{
    return false;
}
bool CRKSystem::SetCreationTime(const SRKFileTime &)
{
    return false;
}
bool CRKSystem::SetLastWriteTime(const SRKFileTime &)
{
    return false;
}
bool CRKSystem::SetLastAccessTime(const SRKFileTime &)
{
    return false;
}

// Passes the request to the direct children and ignores their answers, so one volume without a
// root does not stop the others. m_bCacheEnabled is not touched here; SetCacheEnabled sets the
// flag and then calls this.
bool CRKSystem::EnableCaching()
{
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        pChild->EnableCaching();
    return true;
}

bool CRKSystem::DisableCaching()
{
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        pChild->DisableCaching();
    return true;
}

// Common first step of the path operations below. The volume gets the path unshortened, because
// its Resolve matches again from the root folder's name. Null means that the path has no volume
// part or that no volume carries it; the callers turn that into false, a null stream or
// RK_ATTRIBUTES_UNKNOWN.
CRKFolder * CRKSystem::ForwardTarget(const bCString & a_strPath)
{
    return FindVolume(a_strPath);
}

bool CRKSystem::CreateDirectory(const bCString & a_strPath)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->CreateDirectory(a_strPath);
}

bool CRKSystem::RemoveDirectory(const bCString & a_strPath)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->RemoveDirectory(a_strPath);
}

TSU32 CRKSystem::GetFileAttributes(const bCString & a_strPath)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume ? pVolume->GetFileAttributes(a_strPath) : RK_ATTRIBUTES_UNKNOWN;
}

IRKFileStream2 * CRKSystem::CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                       TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume ? pVolume->CreateFile(a_strPath, a_Create, a_Access, a_Share, a_Flags, a_bBuffered) : nullptr;
}

// The source path alone chooses the volume. The target is passed on in full, and whether it may
// lie on another volume is left to the folder that does the copy.
bool CRKSystem::CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    CRKFolder * pVolume = ForwardTarget(a_strFrom);
    return pVolume && pVolume->CopyFile(a_strFrom, a_strTo, a_bFailIfExists);
}

bool CRKSystem::MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    CRKFolder * pVolume = ForwardTarget(a_strFrom);
    return pVolume && pVolume->MoveFile(a_strFrom, a_strTo, a_bFailIfExists);
}

bool CRKSystem::DeleteFile(const bCString & a_strPath)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->DeleteFile(a_strPath);
}

bool CRKSystem::MountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Flags)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->MountAt(a_strPath, a_strPhysicalPath, a_Flags);
}

bool CRKSystem::UnmountAllAt(const bCString & a_strPath)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->UnmountAllAt(a_strPath);
}

bool CRKSystem::MountPackAt(const bCString & a_strPath, const bCString & a_strPackFile, TSU32 a_Flags)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->MountPackAt(a_strPath, a_strPackFile, a_Flags);
}

bool CRKSystem::UnmountPackAt(const bCString & a_strPath, const bCString & a_strPackFile)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->UnmountPackAt(a_strPath, a_strPackFile);
}

bool CRKSystem::UnmountAllPacksAt(const bCString & a_strPath)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->UnmountAllPacksAt(a_strPath);
}

bool CRKSystem::SyncCache(const bCString & a_strPath)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->SyncCache(a_strPath);
}

bool CRKSystem::AddListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->AddListenerAt(a_strPath, a_pListener);
}

bool CRKSystem::RemoveListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener)
{
    CRKFolder * pVolume = ForwardTarget(a_strPath);
    return pVolume && pVolume->RemoveListenerAt(a_strPath, a_pListener);
}

// The base system creates no volumes; CRKVirtualSystem overrides this.
bool CRKSystem::CreateVolume(const bCString &)
{
    return false;
}

// Called from CRKVolume::OnDetach. m_pCurrentVolume is a plain pointer without a reference, so it
// has to be cleared here before the volume can go away.
void CRKSystem::OnVolumeDetached(CRKVolume * a_pVolume)
{
    if (m_pCurrentVolume == a_pVolume)
        m_pCurrentVolume = nullptr;
}

// Starts a fresh search: the null argument means that there is no earlier CRKFindFile to reuse.
CRKFindFile * CRKSystem::FindFirstAt(const bCString & a_strPattern, SRKFileFind & a_Find)
{
    CRKVolume * pVolume = FindVolume(a_strPattern);
    return pVolume ? pVolume->FindFirst(a_strPattern, a_Find, nullptr) : nullptr;
}

IRKVersionControlProvider2 * CRKSystem::GetVersionControlProvider()
{
    return m_pProvider;
}

// Volumes -------------------------------------------------------------------

CRKVolume * CRKSystem::FindVolume(const bCString & a_strPath)
{
    // The terminator belongs to the compared part. In "#K4:/data" it stands at index 3, so iColon
    // + 1 = 4 characters, "#K4:", are matched against the root's name. A path without a terminator
    // never finds a volume.
    TSI32 iColon = a_strPath.Find(g_cVolumeTerminator);
    if (iColon < 0)
        return nullptr;
    // The volume's part ("name:") is compared where it stands in the path.
    for (CRKFolder * pFolder = GetFirstChildFolder(); pFolder; pFolder = pFolder->GetNextSiblingFolder())
    {
        // The system may hold children that are not volumes; these are passed over.
        CRKVolume * pVolume = pFolder->AsVolume();
        if (!pVolume)
            continue;
        // A volume is known only by its root folder's name, so one without a root cannot be found
        // by path.
        CRKFolder * pRoot = pVolume->GetFirstChildFolder();
        if (pRoot && g_RKIsEqualNamePart(a_strPath.GetText(), iColon + 1, pRoot->GetNameRef()))
            return pVolume;
    }
    return nullptr;
}

bool CRKSystem::RemoveVolume(const bCString & a_strName)
{
    // Works on a copy because g_RKPathMakeVolumeRoot edits its argument in place. The conversion
    // comes first since FindVolume needs the terminator in the text.
    bCString strRoot = a_strName;
    g_RKPathMakeVolumeRoot(strRoot);
    CRKVolume * pVolume = FindVolume(strRoot);
    return pVolume && RemoveAndReleaseChild(pVolume);
}

// Null for a system without children, so a loop that runs while the position is set does not start
// at all.
void * CRKSystem::GetFirstVolumePosition()
{
    return GetFirstChildFolder() ? RK_POSITION_START : nullptr;
}

// Enumeration step: RK_POSITION_START stands for the first child, any other value is the address
// of the folder to report next, and null is the end. After the last volume the position becomes
// null although the call itself returns true.
bool CRKSystem::GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info)
{
    if (!a_pPosition)
        return false;
    CRKFolder * pVolume =
        a_pPosition == RK_POSITION_START ? GetFirstChildFolder() : static_cast<CRKFolder *>(a_pPosition);
    // A position must name a volume of this system.
    if (a_pPosition != RK_POSITION_START)
    {
        // The position may be the address of a folder removed since the last call. It is only
        // compared with the present children and not dereferenced until it is found among them;
        // otherwise the enumeration ends.
        CRKFolder * pCheck = GetFirstChildFolder();
        while (pCheck && pCheck != pVolume)
            pCheck = pCheck->GetNextSiblingFolder();
        if (!pCheck)
        {
            a_pPosition = nullptr;
            return false;
        }
    }
    // Reached when the start position was handed out but the system has no children by now.
    if (!pVolume)
    {
        a_pPosition = nullptr;
        return false;
    }
    CRKFolder * pRoot = pVolume->GetFirstChildFolder();
    a_Info.Name       = pRoot ? pRoot->GetName() : bCString();
    // The position moves on before the caller sees the result. If that next volume is removed in
    // between, the membership check above ends the next call.
    a_pPosition       = pVolume->GetNextSiblingFolder();
    return true;
}

bool CRKSystem::GetVolumeInfo(const bCString & a_strName, SRKVolumeInfo &)
{
    bCString strRoot = a_strName;
    g_RKPathMakeVolumeRoot(strRoot);
    return FindVolume(strRoot) != nullptr;
}

// A path that names no volume returns false and leaves the former current volume in place.
bool CRKSystem::SetCurrentVolume(const bCString & a_strPath)
{
    bCString strRoot = a_strPath;
    g_RKPathMakeVolumeRoot(strRoot);
    CRKVolume * pVolume = FindVolume(strRoot);
    if (!pVolume)
        return false;
    // No reference is taken; OnVolumeDetached clears the pointer when this volume leaves.
    m_pCurrentVolume = pVolume;
    return true;
}

bCString CRKSystem::GetCurrentVolume()
{
    if (!m_pCurrentVolume)
        return bCString();
    // Volumes are nameless: the volume is reported by its root folder.
    CRKFolder * pRoot = m_pCurrentVolume->GetFirstChildFolder();
    return pRoot ? pRoot->GetPath() : bCString();
}

// Does for a full path what CRKVirtualVolume::Resolve does inside one volume: the attribute filter
// limits the match to virtual folders, and what lies below the last match ends up in a_strRest.
// Needs both a volume and its root folder, otherwise null.
CRKFolder * CRKSystem::ResolveVirtualFolder(const bCString & a_strPath, bCString & a_strRest)
{
    CRKVolume * pVolume = FindVolume(a_strPath);
    if (!pVolume)
        return nullptr;
    CRKFolder * pRoot = pVolume->GetFirstChildFolder();
    if (!pRoot)
        return nullptr;
    CRKNode * pNode = pRoot->FindPrefixWithAttributes(a_strPath, a_strRest, RK_ATTRIBUTES_VIRTUAL_FOLDER);
    return pNode ? pNode->AsFolder() : nullptr;
}

// Mount list ----------------------------------------------------------------

bool CRKSystem::AddMount(CRKMountedFolder * a_pFolder)
{
    // The folder must already hang in this system's tree, since GetSystem is what ties it to this
    // list. Attach it first, then add the mount.
    if (!a_pFolder || a_pFolder->GetSystem() != this)
        return false;
    // Each folder is listed once, so a single RemoveMount is enough to drop it.
    if (std::find(m_Mounts.begin(), m_Mounts.end(), a_pFolder) != m_Mounts.end())
        return false;
    m_Mounts.push_back(a_pFolder);
    // The listener's registration does not decide the result: the folder stays listed whatever
    // AddListener returns. Folders listed before SetMountListener was called are not reached from
    // here.
    if (m_pMountListener)
        a_pFolder->AddListener(m_pMountListener);
    return true;
}

bool CRKSystem::RemoveMount(CRKMountedFolder * a_pFolder)
{
    // The folder must still be attached when it is removed, or GetSystem no longer yields this
    // system and the entry stays. ForgetMountsBelow has no such condition.
    if (!a_pFolder || a_pFolder->GetSystem() != this)
        return false;
    // Searches from the newest mount backwards.
    auto It = std::find(m_Mounts.rbegin(), m_Mounts.rend(), a_pFolder);
    if (It == m_Mounts.rend())
        return false;
    // erase needs a forward iterator, and base() of a reverse iterator points one element past the
    // one it denotes, hence the std::next. With three mounts and a hit on the last, It is
    // rbegin(), and std::next(It).base() is begin() + 2, the hit itself.
    m_Mounts.erase(std::next(It).base());
    return true;
}

void CRKSystem::ForgetMountsBelow(CRKNode * a_pNode)
{
    // Compares addresses first, so IsDescendantOf is asked only for folders other than the node
    // itself. The list holds plain pointers, so this has to run while the folders still exist.
    std::erase_if(m_Mounts, [a_pNode](CRKMountedFolder * a_pFolder)
                  { return a_pFolder == a_pNode || (a_pFolder && a_pFolder->IsDescendantOf(a_pNode)); });
}

void * CRKSystem::GetFirstMountPosition()
{
    return m_Mounts.empty() ? nullptr : RK_POSITION_START;
}

bool CRKSystem::GetNextMountInfo(void *& a_pPosition, SRKMountInfo & a_Info)
{
    // A position is the list index plus one, so that null can mean the end. With three mounts, the
    // start position reads index 0 and stores 2, 2 reads index 1 and stores 3, and 3 reads index 2
    // and stores null. For a null position the subtraction wraps around, which does no harm
    // because the next test refuses null before Index is used.
    std::uintptr_t Index = a_pPosition == RK_POSITION_START ? 0 : reinterpret_cast<std::uintptr_t>(a_pPosition) - 1;
    if (!a_pPosition || Index >= m_Mounts.size())
        return false;
    if (CRKMountedFolder * pFolder = m_Mounts[Index])
    {
        a_Info.VirtualPath  = pFolder->GetPath();
        a_Info.PhysicalPath = pFolder->GetPhysicalPath();
    }
    else
    {
        a_Info.VirtualPath.Clear();
        a_Info.PhysicalPath.Clear();
    }
    // Index + 2 is the next index, Index + 1, in the plus-one form. A mount removed between two
    // calls shifts the later ones down, so one of them can be skipped.
    a_pPosition = Index + 1 < m_Mounts.size() ? reinterpret_cast<void *>(Index + 2) : nullptr;
    return true;
}

bool CRKSystem::RegisterListenerWithMounts(IRKFileChangeListener2 * a_pListener)
{
    // Walks a copy of the list, so a mount added or removed during AddListener does not invalidate
    // the loop. The first refusal ends it with false, and the folders before it keep the listener.
    // An empty list gives true.
    for (CRKMountedFolder * pFolder : std::vector<CRKMountedFolder *>(m_Mounts))
        if (!pFolder || !pFolder->AddListener(a_pListener))
            return false;
    return true;
}

bool CRKSystem::UnregisterListenerFromMounts(IRKFileChangeListener2 * a_pListener)
{
    // Also works on a copy and stops at the first refusal; the folders after it are then not
    // asked.
    for (CRKMountedFolder * pFolder : std::vector<CRKMountedFolder *>(m_Mounts))
        if (!pFolder || !pFolder->RemoveListener(a_pListener))
            return false;
    return true;
}

// File-name map -------------------------------------------------------------

bCString CRKSystem::GetFileMapKey(const bCString & a_strName)
{
    // Names that differ only in case, or that g_RKReduceVariantName reduces to the same text,
    // share one key. Adding, removing and finding must all build the key here, or they would look
    // in different buckets.
    bCString strKey = a_strName;
    strKey.MakeLower();
    return g_RKReduceVariantName(strKey);
}

// a_Bucket must be the key's own hash modulo ms_FileMapBuckets; other buckets are not searched.
// Different keys can share a bucket, so the full key is compared.
CRKSystem::SFileMapEntry * CRKSystem::FindEntry(const bCString & a_strKey, TSU32 a_Bucket) const
{
    for (SFileMapEntry * pEntry = m_FileMap[a_Bucket]; pEntry; pEntry = pEntry->Next)
        if (pEntry->Key == a_strKey)
            return pEntry;
    return nullptr;
}

// Unlinks the entry and frees it. ppLink points at the link itself, first the bucket's head and
// then each Next, so the first entry and a later one are taken out the same way. The files of the
// chain are not touched, so the chain must be empty of them by now.
void CRKSystem::DeleteEntry(SFileMapEntry * a_pEntry)
{
    SFileMapEntry ** ppLink = &m_FileMap[a_pEntry->Bucket];
    while (*ppLink && *ppLink != a_pEntry)
        ppLink = &(*ppLink)->Next;
    if (*ppLink)
        *ppLink = a_pEntry->Next;
    delete a_pEntry;
    --m_FileMapCount;
}

// Frees the entries only. Files still filed would keep links to freed entries, which is why the
// destructor removes the children before it calls this.
void CRKSystem::ClearFileMap()
{
    for (SFileMapEntry *& pHead : m_FileMap)
    {
        while (pHead)
        {
            SFileMapEntry * pNext = pHead->Next;
            delete pHead;
            pHead = pNext;
        }
    }
    m_FileMapCount = 0;
}

bool CRKSystem::AddToFileMap(CRKFile * a_pFile)
{
    // A file needs its name and its place in this system before it is filed: the name gives the
    // key, and GetSystem must answer this system.
    if (!a_pFile || a_pFile->GetNameRef().IsEmpty() || a_pFile->GetSystem() != this)
        return false;
    // A file is in a chain once: a second entry would close the chain into
    // a ring. (The file knows its chain; walking the chain to find out made
    // a map of many equal names quadratic.)
    if (a_pFile->GetFileMapEntry())
        return false;
    bCString        strKey = GetFileMapKey(a_pFile->GetNameRef());
    TSU32           Bucket = g_GetHashValue(strKey) % ms_FileMapBuckets;
    SFileMapEntry * pEntry = FindEntry(strKey, Bucket);
    if (!pEntry)
    {
        // First file of this key: it starts a chain of one, with no neighbour on either side.
        a_pFile->SetNextSameNameFile(nullptr);
        // The initializer reads the bucket's old head as Next before the assignment replaces it,
        // so the new entry goes in front of the entries already there.
        m_FileMap[Bucket] = new SFileMapEntry{strKey, a_pFile, Bucket, m_FileMap[Bucket]};
        ++m_FileMapCount;
        a_pFile->SetFileMapLinks(m_FileMap[Bucket], nullptr);
        return true;
    }
    // Physical and cached files stand first, newest first. Packed files
    // follow the others, newest first among themselves: every one stays, so
    // a file an older volume holds is still found after a newer volume or
    // the disk file is gone.
    CRKFile * pPrev = nullptr;
    // pPrev and pFile become the neighbours of the new file. Take a chain D2, D1, P1 with D on
    // disk and P packed. A packed P2 skips D2 and D1, so pPrev is D1 and pFile is P1, giving D2,
    // D1, P2, P1. A disk file D3 skips nothing, pPrev stays null, and D3 becomes the head.
    CRKFile * pFile = pEntry->File;
    if (a_pFile->IsPackedFile())
        while (pFile && !pFile->IsPackedFile())
        {
            pPrev = pFile;
            pFile = pFile->GetNextSameNameFile();
        }
    // The chain is doubly linked: each file holds its next file, and SetFileMapLinks stores the
    // entry and the previous file. All the links below must change together, since
    // RemoveFromFileMap relies on them without walking the chain.
    a_pFile->SetNextSameNameFile(pFile);
    a_pFile->SetFileMapLinks(pEntry, pPrev);
    if (pFile)
        pFile->SetFileMapLinks(pEntry, a_pFile);
    if (pPrev)
        pPrev->SetNextSameNameFile(a_pFile);
    else
        pEntry->File = a_pFile;
    return true;
}

bool CRKSystem::RemoveFromFileMap(CRKFile * a_pFile)
{
    if (!a_pFile)
        return false;
    // The key comes from the name the file has now. To rename a filed file, remove it first,
    // change the name, then add it again; after a rename the old entry is no longer found and the
    // call returns false.
    bCString        strKey = GetFileMapKey(a_pFile->GetNameRef());
    TSU32           Bucket = g_GetHashValue(strKey) % ms_FileMapBuckets;
    SFileMapEntry * pEntry = FindEntry(strKey, Bucket);
    // Only from the chain of its present name, as it was filed.
    if (!pEntry || a_pFile->GetFileMapEntry() != pEntry)
        return false;
    CRKFile * pPrev = a_pFile->GetPrevSameNameFile();
    CRKFile * pNext = a_pFile->GetNextSameNameFile();
    if (pNext)
        pNext->SetFileMapLinks(pEntry, pPrev);
    if (pPrev)
        pPrev->SetNextSameNameFile(pNext);
    // Clearing the links also marks the file as not filed; AddToFileMap refuses a file that still
    // has an entry.
    a_pFile->SetNextSameNameFile(nullptr);
    a_pFile->SetFileMapLinks(nullptr, nullptr);
    // Only the head is known to the entry. When it leaves, the next file takes its place, and if
    // there is none the entry goes too, so an entry in the map always has a file.
    if (pEntry->File == a_pFile)
    {
        if (pNext)
            pEntry->File = pNext;
        else
            DeleteEntry(pEntry);
    }
    return true;
}

// Returns the head of the chain: the newest physical or cached file of that name, or the newest
// packed one if there is no other. No reference is added for the caller.
CRKFile * CRKSystem::FindInFileMap(const bCString & a_strName) const
{
    bCString        strKey = GetFileMapKey(a_strName);
    SFileMapEntry * pEntry = FindEntry(strKey, g_GetHashValue(strKey) % ms_FileMapBuckets);
    return pEntry ? pEntry->File : nullptr;
}

// Answers with the path of the chain's head; other files of the same name are not reported. On a
// miss a_strOut keeps its old value.
bool CRKSystem::LookupCachedVirtualPath(const bCString & a_strName, bCString & a_strOut)
{
    CRKFile * pFile = FindInFileMap(a_strName);
    if (!pFile)
        return false;
    a_strOut = pFile->GetPath();
    return true;
}

bool CRKSystem::LookupCachedPhysicalPath(const bCString & a_strName, bCString & a_strOut)
{
    CRKFile * pFile = FindInFileMap(a_strName);
    if (!pFile)
        return false;
    a_strOut = pFile->GetPhysicalPath();
    return true;
}

// Null for an empty map, so an enumeration need not walk all the empty buckets to find that out.
void * CRKSystem::GetFileMapStartPosition() const
{
    return m_FileMapCount ? RK_POSITION_START : nullptr;
}

// A position is the bucket and the place in its chain, not an entry's
// address: the map may change between two steps (a watcher thread), and a
// stale position then skips or repeats an entry instead of reading freed
// memory.
CRKFile * CRKSystem::GetNextFileMapEntry(void *& a_pPosition) const
{
    // Each call yields one file per entry, the head of its chain; further files of the same name
    // are reached through GetNextSameNameFile.
    if (!a_pPosition)
        return nullptr;
    std::uintptr_t Bucket = 0, Depth = 0;
    if (a_pPosition != RK_POSITION_START)
    {
        // Bits from 24 up hold the bucket and the lower 24 the depth, all shifted by one. Bucket 3
        // with depth 1 is stored as 50331650; minus one this is 50331649, which splits back into 3
        // and 1.
        std::uintptr_t Value = reinterpret_cast<std::uintptr_t>(a_pPosition) - 1;
        Bucket               = Value >> 24;
        Depth                = Value & 0xFFFFFF;
    }
    for (; Bucket < m_FileMap.size(); ++Bucket, Depth = 0)
    {
        // Depth counts only for the bucket the position names; the loop step resets it to 0 for
        // every later bucket. If that bucket has become shorter, pEntry ends as null and the
        // search goes on with the next one.
        SFileMapEntry * pEntry = m_FileMap[Bucket];
        for (std::uintptr_t i = 0; pEntry && i < Depth; ++i)
            pEntry = pEntry->Next;
        if (!pEntry)
            continue;
        CRKFile * pFile = pEntry->File;
        // Where the next call starts: the rest of this bucket, else the next.
        if (pEntry->Next && Depth + 1 < 0xFFFFFF)
            a_pPosition = reinterpret_cast<void *>(((Bucket << 24) | (Depth + 1)) + 1);
        else if (Bucket + 1 < m_FileMap.size())
            a_pPosition = reinterpret_cast<void *>(((Bucket + 1) << 24) + 1);
        else
            a_pPosition = nullptr;
        return pFile;
    }
    // A set position does not promise another file, since the remaining buckets may be empty.
    // Callers must check the returned file as well as the position.
    a_pPosition = nullptr;
    return nullptr;
}

// Cache switch and version control --------------------------------------------

void CRKSystem::SetCacheEnabled(bool a_bEnabled)
{
    // Setting the present state again does nothing, so the volumes are not asked twice.
    if (m_bCacheEnabled == a_bEnabled)
        return;
    // The flag changes before the tree is told, so code that asks IsCacheEnabled during the pass
    // sees the new state.
    m_bCacheEnabled = a_bEnabled;
    if (a_bEnabled)
        EnableCaching();
    else
        DisableCaching();
}

// There is one provider at a time: a second is refused until the first is cleared. The system does
// not own it, so it must stay alive until ClearVersionControlProvider is called.
bool CRKSystem::SetVersionControlProvider(IRKVersionControlProvider2 * a_pProvider)
{
    if (!a_pProvider || m_pProvider)
        return false;
    m_pProvider = a_pProvider;
    return true;
}

bool CRKSystem::ClearVersionControlProvider(IRKVersionControlProvider2 * a_pProvider)
{
    // Only the registered provider can be cleared, so one whose registration was refused cannot
    // remove the other.
    if (!a_pProvider || a_pProvider != m_pProvider)
        return false;
    m_pProvider = nullptr;
    return true;
}

// ---------------------------------------------------------------------------
// CRKVirtualSystem
// ---------------------------------------------------------------------------

bool CRKVirtualSystem::CreateVolume(const bCString & a_strName)
{
    // Builds the root name by which FindVolume knows a volume: "K4" becomes "#K4:". A name already
    // in use, also in other case, makes the call fail before anything is allocated.
    bCString strRoot;
    strRoot.Format("#%s:", a_strName.GetText());
    if (FindVolume(strRoot))
        return false;
    CRKVirtualVolume * pVolume = g_RKNewObject<CRKVirtualVolume>();
    // This reference is the tree's once AppendChild succeeds, so the success path does not release
    // it; on failure it is given back here.
    pVolume->AddRef();
    // The root is created before the volume is attached, so the volume can be found by name as
    // soon as it is in the tree.
    if (!pVolume->Create(a_strName, 0) || !AppendChild(pVolume))
    {
        pVolume->Release();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// CRKVolume
// ---------------------------------------------------------------------------

CRKVolume * CRKVolume::AsVolume()
{
    return this;
}
// A plain volume is not a packed one; a derived class can answer otherwise.
CRKVolume * CRKVolume::AsPackedVolume()
{
    return nullptr;
}

// Caching is switched off while the root folder is still in place. GetSystem must still reach the
// system, otherwise its current volume would keep pointing here.
void CRKVolume::OnDetach()
{
    DisableCaching();
    if (CRKSystem * pSystem = GetSystem())
        pSystem->OnVolumeDetached(this);
}

TSU32 CRKVolume::GetRootlessAttributes()
{
    return RK_ATTRIBUTES_VIRTUAL_FOLDER;
}
// One hook serves creation, write and access time alike, so an override cannot tell which of them
// was asked for. The same holds for SetRootlessTime.
bool CRKVolume::GetRootlessTime(SRKFileTime &)
{
    return false;
}
bool CRKVolume::SetRootlessTime(const SRKFileTime &)
{
    return false;
}
bool CRKVolume::SetRootlessAttributes(TSU32)
{
    return false;
}

TSU32 CRKVolume::GetAttributes()
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->GetAttributes() : GetRootlessAttributes();
}

bool CRKVolume::GetCreationTime(SRKFileTime & a_Time)
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->GetCreationTime(a_Time) : GetRootlessTime(a_Time);
}

bool CRKVolume::GetLastWriteTime(SRKFileTime & a_Time)
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->GetLastWriteTime(a_Time) : GetRootlessTime(a_Time);
}

bool CRKVolume::GetLastAccessTime(SRKFileTime & a_Time)
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->GetLastAccessTime(a_Time) : GetRootlessTime(a_Time);
}

bool CRKVolume::SetAttributes(TSU32 a_Attributes)
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->SetAttributes(a_Attributes) : SetRootlessAttributes(a_Attributes);
}

bool CRKVolume::SetCreationTime(const SRKFileTime & a_Time)
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->SetCreationTime(a_Time) : SetRootlessTime(a_Time);
}

bool CRKVolume::SetLastWriteTime(const SRKFileTime & a_Time)
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->SetLastWriteTime(a_Time) : SetRootlessTime(a_Time);
}

bool CRKVolume::SetLastAccessTime(const SRKFileTime & a_Time)
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot ? pRoot->SetLastAccessTime(a_Time) : SetRootlessTime(a_Time);
}

// False without a root folder. CRKSystem::EnableCaching disregards this answer.
bool CRKVolume::EnableCaching()
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot && pRoot->EnableCaching();
}

bool CRKVolume::DisableCaching()
{
    CRKFolder * pRoot = GetFirstChildFolder();
    return pRoot && pRoot->DisableCaching();
}

// Pattern of the path operations below: Resolve finds the folder and fills strRest, and the folder
// gets only that rest, because its own part of the path is already used up. A path no folder holds
// fails without any further call.
bool CRKVolume::CreateDirectory(const bCString & a_strPath)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    return pFolder && pFolder->CreateDirectory(strRest);
}

bool CRKVolume::RemoveDirectory(const bCString & a_strPath)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    return pFolder && pFolder->RemoveDirectory(strRest);
}

TSU32 CRKVolume::GetFileAttributes(const bCString & a_strPath)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    return pFolder ? pFolder->GetFileAttributes(strRest) : RK_ATTRIBUTES_UNKNOWN;
}

IRKFileStream2 * CRKVolume::CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                       TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    return pFolder ? pFolder->CreateFile(strRest, a_Create, a_Access, a_Share, a_Flags, a_bBuffered) : nullptr;
}

// Only the source is cut down to the rest. The target stays a full path, since it need not lie
// below the folder that was found.
bool CRKVolume::CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strFrom, strRest);
    return pFolder && pFolder->CopyFile(strRest, a_strTo, a_bFailIfExists);
}

bool CRKVolume::MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strFrom, strRest);
    return pFolder && pFolder->MoveFile(strRest, a_strTo, a_bFailIfExists);
}

bool CRKVolume::DeleteFile(const bCString & a_strPath)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    return pFolder && pFolder->DeleteFile(strRest);
}

CRKFindFile * CRKVolume::FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPattern, strRest);
    return pFolder ? pFolder->FindFirst(strRest, a_Find, a_pReuse) : nullptr;
}

// ---------------------------------------------------------------------------
// CRKVirtualVolume
// ---------------------------------------------------------------------------

bool CRKVirtualVolume::Create(const bCString & a_strName, TSU32 a_Attributes)
{
    // The root is initialized before it is attached, so the volume does not show a nameless root.
    // As in CRKVirtualSystem::CreateVolume, the reference stays with the tree on success and is
    // given back on failure.
    CRKVirtualFolder * pRoot = g_RKNewObject<CRKVirtualFolder>();
    pRoot->AddRef();
    if (!pRoot->InitVolumeRoot(a_strName, a_Attributes) || !AppendChild(pRoot))
    {
        pRoot->Release();
        return false;
    }
    return true;
}

CRKFolder * CRKVirtualVolume::Resolve(const bCString & a_strPath, bCString & a_strRest) const
{
    CRKFolder * pRoot = GetRootFolder();
    if (!pRoot)
        return nullptr;
    // The search starts at the root folder, whose name is the volume part of the path, so
    // a_strPath must be a full path. The filter keeps to virtual folders; names below the deepest
    // one are left in a_strRest for that folder to interpret.
    CRKNode * pNode = pRoot->FindPrefixWithAttributes(a_strPath, a_strRest, RK_ATTRIBUTES_VIRTUAL_FOLDER);
    return pNode ? pNode->AsFolder() : nullptr;
}

CRKFolder * CRKVirtualVolume::MountTarget(const bCString & a_strPath)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    if (!pFolder)
        return nullptr;
    // The separator has to go before the test for an empty rest and before the lookup, which both
    // need a bare name. A rest that names no child folder gives null, so a mount does not create
    // its own folder.
    g_RKPathRemoveUnixDirSeparator(strRest);
    return strRest.IsEmpty() ? pFolder : pFolder->FindChildFolder(strRest);
}

// The root's own name is answered here directly; other paths take the general way. The call names
// CRKVolume explicitly, since a plain virtual call would come back to this method.
TSU32 CRKVirtualVolume::GetFileAttributes(const bCString & a_strPath)
{
    CRKFolder * pRoot = GetRootFolder();
    if (pRoot && g_RKIsEqualName(a_strPath, pRoot->GetNameRef()))
        return pRoot->GetAttributes();
    return CRKVolume::GetFileAttributes(a_strPath);
}

// The mount operations below work alike: MountTarget picks the folder, and a path without one
// returns false with nothing mounted or unmounted.
bool CRKVirtualVolume::MountAt(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Flags)
{
    CRKFolder * pTarget = MountTarget(a_strPath);
    return pTarget && pTarget->Mount(a_strPhysicalPath, a_Flags);
}

bool CRKVirtualVolume::UnmountAllAt(const bCString & a_strPath)
{
    CRKFolder * pTarget = MountTarget(a_strPath);
    return pTarget && pTarget->UnmountAll();
}

bool CRKVirtualVolume::MountPackAt(const bCString & a_strPath, const bCString & a_strPackFile, TSU32 a_Flags)
{
    CRKFolder * pTarget = MountTarget(a_strPath);
    return pTarget && pTarget->MountPack(a_strPackFile, a_Flags);
}

bool CRKVirtualVolume::UnmountPackAt(const bCString & a_strPath, const bCString & a_strPackFile)
{
    CRKFolder * pTarget = MountTarget(a_strPath);
    return pTarget && pTarget->UnmountPack(a_strPackFile);
}

bool CRKVirtualVolume::UnmountAllPacksAt(const bCString & a_strPath)
{
    CRKFolder * pTarget = MountTarget(a_strPath);
    return pTarget && pTarget->UnmountAllPacks();
}

bool CRKVirtualVolume::SyncCache(const bCString & a_strPath)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    if (!pFolder)
        return false;
    // If the rest names a child folder, that child is synchronized as a whole, so it gets no
    // further path. Otherwise the deepest virtual folder receives the rest and looks for it
    // itself.
    if (CRKFolder * pChild = pFolder->FindChildFolder(strRest))
        return pChild->SyncCache(bCString());
    return pFolder->SyncCache(strRest);
}

bool CRKVirtualVolume::AddListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    if (!pFolder)
        return false;
    g_RKPathRemoveUnixDirSeparator(strRest);
    // The listener goes to the child folder the rest names. Unlike MountTarget, this does not fall
    // back to the deepest folder, so without such a child the result is false.
    CRKFolder * pChild = pFolder->FindChildFolder(strRest);
    return pChild && pChild->AddListener(a_pListener);
}

bool CRKVirtualVolume::RemoveListenerAt(const bCString & a_strPath, IRKFileChangeListener2 * a_pListener)
{
    bCString    strRest;
    CRKFolder * pFolder = Resolve(a_strPath, strRest);
    if (!pFolder)
        return false;
    g_RKPathRemoveUnixDirSeparator(strRest);
    // Finds the folder by the same steps as AddListenerAt, so the path used for adding leads back
    // to the same folder as long as the tree is unchanged.
    CRKFolder * pChild = pFolder->FindChildFolder(strRest);
    return pChild && pChild->RemoveListener(a_pListener);
}
