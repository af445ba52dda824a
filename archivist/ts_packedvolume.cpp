#include "archivist/ts_packedvolume.h"

#include <algorithm>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_iostatistics.h"
#include "archivist/ts_module.h"
#include "archivist/ts_modulelock.h"
#include "archivist/ts_packedfolder.h"
#include "archivist/ts_virtualfolder.h"
#include "corekit/ts_rkthread.h"

namespace
{
    constexpr TSU32 ms_ChainAttributes = RKFILE_ATTRIBUTE_PACKED | RK_PACK_ATTRIBUTE_DIRECTORY; // 0x20010

    // The volume files open in the process, by file identity, so that no
    // volume is saved over a mounted one.
    struct SOpenVolumes
    {
        std::mutex                           Lock;
        std::vector<std::pair<TSU64, TSU64>> Files;
    };
    SOpenVolumes & OpenVolumes()
    {
        static SOpenVolumes * s_pVolumes = new SOpenVolumes;
        return *s_pVolumes;
    }

    bool IdentityOfHandle(void * a_hFile, std::pair<TSU64, TSU64> & a_Identity)
    {
        std::intptr_t iFd = reinterpret_cast<std::intptr_t>(a_hFile);
        struct stat   Stat;
        if (!g_RKIsValidFileHandle(a_hFile) || iFd < 0 || iFd > 0x7FFFFFFF ||
            ::fstat(static_cast<int>(iFd), &Stat) != 0)
            return false;
        a_Identity = {static_cast<TSU64>(Stat.st_dev), static_cast<TSU64>(Stat.st_ino)};
        return true;
    }

    // The path of a file relative to a volume's root: "a/b/" for a folder.
    bCString RelativeFolderPath(CRKNode * a_pFolder, CRKNode * a_pRoot)
    {
        std::vector<CRKNode *> Chain;
        for (CRKNode * pNode = a_pFolder; pNode && pNode != a_pRoot; pNode = pNode->GetParentNode())
            Chain.push_back(pNode);
        bCString strPath;
        for (auto it = Chain.rbegin(); it != Chain.rend(); ++it)
            strPath += (*it)->GetNameRef() + "/";
        return strPath;
    }
} // namespace

// ---------------------------------------------------------------------------
// CRKPackedVolume
// ---------------------------------------------------------------------------

CRKPackedVolume::CRKPackedVolume()
    : m_MountFlags(0), m_pFile(nullptr), m_pProgress(nullptr), m_pSaving(nullptr), m_OwnTime{0, 0},
      m_OwnAttributes(ms_ChainAttributes)
{
}

CRKPackedVolume::~CRKPackedVolume()
{
    CloseFile();
    RemoveAllChildren();
}

TSU32 CRKPackedVolume::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKPackedVolume2)
        return g_RKAnswerInterface(static_cast<IRKPackedVolume2 *>(this), a_ppOut);
    return CRKVolume::QueryInterface(a_ID, a_ppOut);
}

void CRKPackedVolume::CloseFile()
{
    m_strPackPath.Clear();
    if (!m_pFile)
        return;
    std::pair<TSU64, TSU64> Identity;
    if (IdentityOfHandle(m_pFile->GetHandle(), Identity))
    {
        SOpenVolumes &              Volumes = OpenVolumes();
        std::lock_guard<std::mutex> Guard(Volumes.Lock);
        auto                        it = std::find(Volumes.Files.begin(), Volumes.Files.end(), Identity);
        if (it != Volumes.Files.end())
            Volumes.Files.erase(it);
    }
    m_pFile->Release();
    m_pFile = nullptr;
}

bool CRKPackedVolume::IsMountedPath(const bCString & a_strPath)
{
    void * hFile = g_RKCreateFile(a_strPath.GetText(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0, nullptr);
    std::pair<TSU64, TSU64> Identity;
    bool                    bKnown = IdentityOfHandle(hFile, Identity);
    if (g_RKIsValidFileHandle(hFile))
        g_RKCloseFile(hFile);
    if (!bKnown)
        return false;
    SOpenVolumes &              Volumes = OpenVolumes();
    std::lock_guard<std::mutex> Guard(Volumes.Lock);
    return std::find(Volumes.Files.begin(), Volumes.Files.end(), Identity) != Volumes.Files.end();
}

bCString CRKPackedVolume::GetPhysicalPath()
{
    return m_strPackPath;
}

TSU32 CRKPackedVolume::GetRootlessAttributes()
{
    return ms_ChainAttributes;
}

bool CRKPackedVolume::GetRootlessTime(SRKFileTime & a_Time)
{
    a_Time = m_OwnTime;
    return true;
}

bool CRKPackedVolume::SetRootlessTime(const SRKFileTime & a_Time)
{
    m_OwnTime = a_Time;
    return true;
}

bool CRKPackedVolume::SetRootlessAttributes(TSU32 a_Attributes)
{
    m_OwnAttributes = a_Attributes;
    return true;
}

CRKFolder * CRKPackedVolume::Resolve(const bCString & a_strPath, bCString & a_strRest) const
{
    CRKPackedFolder * pRoot = GetRootFolder();
    CRKNode *         pNode = pRoot ? pRoot->FindPrefix(a_strPath, a_strRest) : nullptr;
    return pNode ? pNode->AsFolder() : nullptr;
}

IRKFileStream2 * CRKPackedVolume::CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                             TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
{
    if (!(m_MountFlags & RK_PACK_MOUNT_BUFFERED))
        a_Flags |= RK_PACK_FLAG_DIRECT;
    return CRKVolume::CreateFile(a_strPath, a_Create, a_Access, a_Share, a_Flags, a_bBuffered);
}

CRKFindFile * CRKPackedVolume::FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse)
{
    bCString    strMask;
    CRKFolder * pFolder = Resolve(a_strPattern, strMask);
    if (!pFolder)
        return nullptr;
    CRKFindFile * pFind = TakeFind(a_pReuse);
    pFind->SetDelegateFolder(this);
    pFind->SetFolder(pFolder);
    pFind->SetCurrentNode(pFolder->GetFirstChildNode());
    pFind->SetMask(strMask);
    return ReadFirstEntry(pFind, a_pReuse, a_Find);
}

bool CRKPackedVolume::IsShadowed(CRKFindFile * a_pFind, const SRKFileFind & a_Find)
{
    bCString strPath = RelativeFolderPath(a_pFind->GetFolder(), GetRootFolder()) + a_Find.FileName;
    for (CRKFolder * pNext = GetNextSiblingFolder(); pNext; pNext = pNext->GetNextSiblingFolder())
        if (pNext->GetFileAttributes(strPath) != RK_ATTRIBUTES_UNKNOWN)
            return true;
    return false;
}

bool CRKPackedVolume::FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    if (!a_pFind)
        return false;
    if (a_pFind->GetDelegateFolder() != this)
        return CRKFolder::FindNext(a_pFind, a_Find);
    while (CRKNode * pNode = a_pFind->GetCurrentNode())
    {
        a_pFind->SetCurrentNode(pNode->GetNextSiblingNode());
        if (g_RKPathMatchSpec(pNode->GetNameRef().GetText(), a_pFind->GetMask().GetText()) &&
            pNode->GetFindData(a_Find) && !IsShadowed(a_pFind, a_Find))
            return true;
    }
    // This volume is done: the next one of the chain goes on in the same
    // folder, and reports what no later volume holds.
    CRKFolder * pNext = GetNextSiblingFolder();
    if (!pNext)
        return false;
    bCString strPattern = RelativeFolderPath(a_pFind->GetFolder(), GetRootFolder()) + a_pFind->GetMask();
    return pNext->FindFirst(strPattern, a_Find, a_pFind) != nullptr;
}

CRKVolume * CRKPackedVolume::AsPackedVolume()
{
    return this;
}

CRKPackedFolder * CRKPackedVolume::GetRootFolder() const
{
    CRKFolder * pFolder = GetFirstChildFolder();
    return pFolder ? pFolder->AsPackedFolder() : nullptr;
}

bool CRKPackedVolume::Reset(TSU32 a_MountFlags, TSU32 a_RootAttributes)
{
    CloseFile();
    RemoveAllChildren();
    m_MountFlags            = a_MountFlags;
    m_Header                = SRKPackedVolumeHeader();
    CRKPackedFolder * pRoot = g_RKNewObject<CRKPackedFolder>();
    pRoot->AddRef();
    pRoot->SetAttributes(a_RootAttributes);
    SRKFileTime Now;
    g_RKGetCurrentFileTime(Now);
    pRoot->SetCreationTime(Now);
    pRoot->SetLastAccessTime(Now);
    pRoot->SetLastWriteTime(Now);
    if (!InsertFirstChild(pRoot))
    {
        pRoot->Release();
        return false;
    }
    return true;
}

bool CRKPackedVolume::Open(const bCString & a_strPackFile, TSU32 a_MountFlags)
{
    if (!Reset(a_MountFlags, 0))
        return false;
    CRKPhysicalFileStream * pFile = g_RKNewObject<CRKPhysicalFileStream>();
    pFile->AddRef();
    if (!pFile->Open(a_strPackFile, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
    {
        g_RKTraceF("Archivist: packed volume \"%s\" cannot be opened\n", a_strPackFile.GetText());
        pFile->Release();
        return false;
    }
    m_strPackPath = a_strPackFile;
    m_pFile       = pFile;
    std::pair<TSU64, TSU64> Identity;
    if (IdentityOfHandle(pFile->GetHandle(), Identity))
    {
        SOpenVolumes &              Volumes = OpenVolumes();
        std::lock_guard<std::mutex> Guard(Volumes.Lock);
        Volumes.Files.push_back(Identity);
    }
    if (!ReadHeader() || !ReadDirectory())
        return false;
    CRKSystem * pSystem = GetSystem();
    if (pSystem && pSystem->IsCacheEnabled())
        EnableCaching();
    return true;
}

bool CRKPackedVolume::ReportRefusal(const CRKPackDirectory & a_Directory) const
{
    RKModuleLock::ReportDataFault(bCString::GetFormattedString("Archivist: packed volume \"%s\" refused: %s",
                                                               m_strPackPath.GetText(),
                                                               a_Directory.GetRefusal().GetText()),
                                  "archivist/ts_packedvolume", __LINE__);
    return false;
}

bool CRKPackedVolume::ReadHeader()
{
    void * hFile = GetFileHandle();
    if (!g_RKIsValidFileHandle(hFile))
        return false;
    CRKPackDirectory  Directory;
    CRKPackFileSource Source(hFile);
    if (!Directory.ReadHeader(Source, m_strPackPath.GetText()))
        return ReportRefusal(Directory);
    m_Header = Directory.GetHeader();
    return true;
}

bool CRKPackedVolume::ReadDirectory()
{
    void *            hFile = GetFileHandle();
    CRKPackedFolder * pRoot = GetRootFolder();
    if (!g_RKIsValidFileHandle(hFile) || !pRoot)
        return false;
    CRKPackDirectory  Directory;
    CRKPackFileSource Source(hFile);
    Directory.AccessHeader() = m_Header;
    if (!Directory.ReadDirectory(Source, m_strPackPath.GetText()))
        return ReportRefusal(Directory);
    // The root keeps its empty name whatever the record says.
    pRoot->SetRecord(Directory.GetEntry(CRKPackDirectory::ms_Root));
    return pRoot->BuildFrom(Directory, CRKPackDirectory::ms_Root, m_MountFlags);
}

IRKFileStream2 * CRKPackedVolume::GetFileStream() const
{
    return m_pFile;
}

void * CRKPackedVolume::GetFileHandle() const
{
    return m_pFile ? m_pFile->GetHandle() : nullptr;
}

bool CRKPackedVolume::AddFolder(const bCString & a_strPath, const SRKFileData & a_Data)
{
    bCString strPath = a_strPath;
    g_RKPathMakeUnixFile(strPath);
    bCString    strRest;
    CRKFolder * pFolder = Resolve(strPath, strRest);
    if (!pFolder || !pFolder->CreateDirectory(strRest))
        return false;
    CRKFolder * pNew = pFolder->FindChildFolder(strRest);
    if (!pNew)
        return false;
    pNew->SetAttributes(a_Data.Attributes);
    pNew->SetCreationTime(a_Data.CreationTime);
    pNew->SetLastWriteTime(a_Data.LastWriteTime);
    pNew->SetLastAccessTime(a_Data.LastAccessTime);
    return true;
}

bool CRKPackedVolume::AddFile(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Attributes,
                              TSU32 a_Encryption, TSU32 a_Compression)
{
    bCString strPath = a_strPath;
    g_RKPathMakeUnixFile(strPath);
    bCString          strRest;
    CRKFolder *       pFolder = Resolve(strPath, strRest);
    CRKPackedFolder * pPacked = pFolder ? pFolder->AsPackedFolder() : nullptr;
    return pPacked && pPacked->AddProxyFile(strRest, a_strPhysicalPath, a_Attributes, a_Encryption, a_Compression);
}

bool CRKPackedVolume::Save(const bCString & a_strPackFile, const SRKPackOptions & a_Options)
{
    CRKPackedFolder * pRoot = GetRootFolder();
    if (!pRoot)
        return false;
    if (IsMountedPath(a_strPackFile))
    {
        g_RKTraceF("Archivist: saving packed volume \"%s\" refused: the volume is mounted\n", a_strPackFile.GetText());
        return false;
    }
    CRKPackDirectory Directory;
    SRKPackEntry &   Root = Directory.AccessEntry(CRKPackDirectory::ms_Root);
    pRoot->GetCreationTime(Root.CreationTime);
    pRoot->GetLastAccessTime(Root.LastAccessTime);
    pRoot->GetLastWriteTime(Root.LastWriteTime);
    Root.Attributes = pRoot->GetAttributes();
    std::vector<CRKNode *> Nodes;
    if (!pRoot->CollectInto(Directory, CRKPackDirectory::ms_Root, &Nodes))
    {
        g_RKTraceF("Archivist: saving packed volume \"%s\" refused: the tree holds entries that cannot be written\n",
                   a_strPackFile.GetText());
        return false;
    }
    // Content without a source is refused before the disk is touched; the
    // volume is written to a temporary file that replaces the target only
    // when it is whole.
    if (a_strPackFile.IsEmpty() || !Directory.CheckSources(a_strPackFile))
        return false;
    CloseFile();
    CRKPhysicalFileStream * pFile = g_RKNewObject<CRKPhysicalFileStream>();
    pFile->AddRef();
    if (!pFile->Open(g_RKPackTemporaryPath(a_strPackFile), ERKFileCreate_CreateAlways, ERKFileAccess_ReadWrite, 1,
                     0x80))
    {
        pFile->Release();
        return g_RKPackCommitTemporary(a_strPackFile, false);
    }
    m_pFile                    = pFile;
    m_strPackPath              = a_strPackFile;
    m_Header.Reserved0         = a_Options.Reserved0;
    m_Header.Reserved1         = a_Options.Reserved1;
    m_Header.ScrambleDirectory = a_Options.ScrambleDirectory;
    m_Header.Reserved2         = a_Options.Reserved2;
    m_pSaving                  = &Directory;
    bool bWritten              = WriteVolume();
    m_pSaving                  = nullptr;
    bWritten                   = m_pFile->Close() && bWritten;
    CloseFile();
    if (!g_RKPackCommitTemporary(a_strPackFile, bWritten))
        return false;
    // The volume keeps the path of what it saved, but no open file.
    m_strPackPath = a_strPackFile;
    for (TSU32 i = 1; i < Nodes.size() && i < Directory.GetEntryCount(); ++i)
    {
        CRKPackedProxyFile * pProxy = dynamic_cast<CRKPackedProxyFile *>(Nodes[i]);
        const SRKPackEntry & Entry  = Directory.GetEntry(i);
        if (pProxy)
            pProxy->SetStored(Entry.DataOffset, Entry.StoredSize, Entry.DecodedSize);
    }
    return true;
}

bool CRKPackedVolume::WriteVolume()
{
    if (!m_pFile || !m_pSaving)
        return false;
    m_VolumeProgress.Kind         = 0;
    m_VolumeProgress.Name         = GetNameRef();
    m_VolumeProgress.Path         = GetPath();
    m_VolumeProgress.PhysicalPath = m_strPackPath;
    m_VolumeProgress.NodeCount    = static_cast<TSI32>(m_pSaving->CountNodes());
    if (m_pProgress)
    {
        m_VolumeProgress.Phase = 3;
        m_VolumeProgress.Step  = 0;
        m_pProgress->OnPackProgress(&m_VolumeProgress);
    }
    m_Header.Version   = RK_PACK_VERSION;
    m_Header.DataStart = m_Header.DirectoryStart = m_Header.DirectoryEnd = RK_PACK_HEADER_SIZE;
    // The directory writes the steps and keeps the positions they give.
    m_pSaving->AccessHeader() = m_Header;
    bool bWritten             = WriteData() && WriteDirectory() && WriteHeader();
    m_Header                  = m_pSaving->GetHeader();
    return bWritten;
}

bool CRKPackedVolume::WriteData()
{
    return m_pFile && m_pSaving && m_pSaving->WriteData(m_pFile->GetHandle(), m_pProgress);
}

bool CRKPackedVolume::WriteDirectory()
{
    return m_pFile && m_pSaving && m_pSaving->WriteDirectory(m_pFile->GetHandle(), m_pProgress, m_VolumeProgress);
}

bool CRKPackedVolume::WriteHeader()
{
    return m_pFile && m_pSaving && m_pSaving->WriteHeader(m_pFile->GetHandle(), m_pProgress, m_VolumeProgress);
}

void CRKPackedVolume::SetProgressCallback(IRKPackProgress * a_pProgress)
{
    m_pProgress = a_pProgress;
}

// ---------------------------------------------------------------------------
// CRKPackedVolumeChain
// ---------------------------------------------------------------------------

TSU32 CRKPackedVolumeChain::GetAttributes()
{
    return ms_ChainAttributes;
}
bool CRKPackedVolumeChain::GetCreationTime(SRKFileTime &)
{
    return false;
}
bool CRKPackedVolumeChain::GetLastWriteTime(SRKFileTime &)
{
    return false;
}
bool CRKPackedVolumeChain::GetLastAccessTime(SRKFileTime &)
{
    return false;
}
bool CRKPackedVolumeChain::SetAttributes(TSU32)
{
    return false;
}
bool CRKPackedVolumeChain::SetCreationTime(const SRKFileTime &)
{
    return false;
}
bool CRKPackedVolumeChain::SetLastWriteTime(const SRKFileTime &)
{
    return false;
}
bool CRKPackedVolumeChain::SetLastAccessTime(const SRKFileTime &)
{
    return false;
}

bool CRKPackedVolumeChain::EnableCaching()
{
    for (CRKFolder * pVolume = GetFirstChildFolder(); pVolume; pVolume = pVolume->GetNextSiblingFolder())
        if (!pVolume->EnableCaching())
            return false;
    return true;
}

bool CRKPackedVolumeChain::DisableCaching()
{
    for (CRKFolder * pVolume = GetFirstChildFolder(); pVolume; pVolume = pVolume->GetNextSiblingFolder())
        if (!pVolume->DisableCaching())
            return false;
    return true;
}

bool CRKPackedVolumeChain::CreateDirectory(const bCString &)
{
    return false;
}
bool CRKPackedVolumeChain::RemoveDirectory(const bCString &)
{
    return false;
}
bool CRKPackedVolumeChain::CopyFile(const bCString &, const bCString &, bool)
{
    return false;
}
bool CRKPackedVolumeChain::MoveFile(const bCString &, const bCString &, bool)
{
    return false;
}
bool CRKPackedVolumeChain::DeleteFile(const bCString &)
{
    return false;
}

TSU32 CRKPackedVolumeChain::GetFileAttributes(const bCString & a_strPath)
{
    for (CRKFolder * pVolume = GetLastChildFolder(); pVolume; pVolume = pVolume->GetPrevSiblingFolder())
    {
        TSU32 Attributes = pVolume->GetFileAttributes(a_strPath);
        if (Attributes != RK_ATTRIBUTES_UNKNOWN)
            return Attributes;
    }
    return RK_ATTRIBUTES_UNKNOWN;
}

IRKFileStream2 * CRKPackedVolumeChain::CreateFile(const bCString & a_strPath, ERKFileCreate a_Create,
                                                  ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                                                  bool a_bBuffered)
{
    for (CRKFolder * pVolume = GetLastChildFolder(); pVolume; pVolume = pVolume->GetPrevSiblingFolder())
        if (IRKFileStream2 * pStream =
                pVolume->CreateFile(a_strPath, a_Create, a_Access, a_Share, a_Flags, a_bBuffered))
            return pStream;
    return nullptr;
}

CRKFindFile * CRKPackedVolumeChain::FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find,
                                              CRKFindFile * a_pReuse)
{
    CRKFolder * pFirst = GetFirstChildFolder();
    return pFirst ? pFirst->FindFirst(a_strPattern, a_Find, a_pReuse) : nullptr;
}

bool CRKPackedVolumeChain::MountPack(const bCString & a_strPackFile, TSU32 a_Flags)
{
    for (CRKFolder * pVolume = GetFirstChildFolder(); pVolume; pVolume = pVolume->GetNextSiblingFolder())
        if (g_RKIsEqualName(pVolume->GetPhysicalPath(), a_strPackFile))
            return false;
    CRKPackedVolume * pVolume = g_RKNewObject<CRKPackedVolume>();
    pVolume->AddRef();
    if (!pVolume->Open(a_strPackFile, a_Flags) || !AppendChild(pVolume))
    {
        pVolume->Release();
        return false;
    }
    // Linked only now: its files enter the name map when the tree caches.
    CRKSystem * pSystem = GetSystem();
    if (pSystem && pSystem->IsCacheEnabled())
        pVolume->EnableCaching();
    return true;
}

bool CRKPackedVolumeChain::UnmountPack(const bCString & a_strPackFile)
{
    for (CRKFolder * pVolume = GetFirstChildFolder(); pVolume; pVolume = pVolume->GetNextSiblingFolder())
        if (g_RKIsEqualName(pVolume->GetPhysicalPath(), a_strPackFile))
            return RemoveAndReleaseChild(pVolume);
    return false;
}

bool CRKPackedVolumeChain::UnmountAllPacks()
{
    while (CRKNode * pChild = GetFirstChildNode())
        if (!RemoveAndReleaseChild(pChild))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Services lent to the module
// ---------------------------------------------------------------------------

namespace
{
    CRKFolder * MakeChain()
    {
        CRKPackedVolumeChain * pChain = g_RKNewObject<CRKPackedVolumeChain>();
        pChain->AddRef();
        return pChain;
    }

    IRKPackedVolume2 * MakePackFile()
    {
        CRKPackedVolume * pVolume = g_RKNewObject<CRKPackedVolume>();
        pVolume->AddRef();
        if (!pVolume->Reset(0, 0))
        {
            pVolume->Release();
            return nullptr;
        }
        return pVolume;
    }

    IRKFileStream2 * MakeLazyStream(const bCString & a_strPath, ERKFileAccess a_Access, SRKAsynFileReadDesc * a_pDesc)
    {
        if (!a_pDesc)
            return nullptr;
        return CRKLazyBufferedFileStream::Create(a_strPath, a_Access, *a_pDesc);
    }

    // The virtual path of a statistics record. A path inside a volume file
    // ("<folder>\x.pak\a\b": ".pak" looked for first, then ".PAK") is that
    // of the volume file without its extension ("<folder>\x") and then the
    // inner path ("a/b"), one '/' between them.
    void GetStatistics(IRKModuleArchivist * a_pModule, std::vector<SRKFileStatistics> & a_Records)
    {
        std::size_t First = a_Records.size();
        CRKIOStatistics::GetInstance().Collect(a_Records);
        for (std::size_t i = First; i < a_Records.size(); ++i)
        {
            SRKFileStatistics & Record      = a_Records[i];
            bCString            strPhysical = Record.PhysicalPath;
            bCString            strInner;
            TSI32               iExtension = strPhysical.Find(".pak");
            if (iExtension < 0)
                iExtension = strPhysical.Find(".PAK");
            if (iExtension >= 0)
            {
                strInner    = strPhysical.Mid(iExtension + 4);
                strInner    = strInner.IsEmpty() ? strInner : strInner.Mid(1);
                strPhysical = strPhysical.Left(iExtension);
            }
            bCString strVirtual;
            if (a_pModule && a_pModule->PhysicalToVirtualPath(strPhysical, strVirtual))
            {
                if (!strInner.IsEmpty())
                {
                    g_RKPathMakeUnix(strInner);
                    if (strVirtual.IsEmpty() || strVirtual[strVirtual.GetLength() - 1] != '/')
                        strVirtual += '/';
                    strVirtual += strInner;
                }
                Record.VirtualPath = strVirtual;
            }
        }
    }

    void DropStatistics()
    {
        CRKIOStatistics::GetInstance().DropPending();
    }

    bool ResolveStatisticsPath(const bCString & a_strVirtual, bCString & a_strPhysical)
    {
        IRKModuleArchivist * pModule = RKArchivist_QueryModule();
        if (!pModule)
            return false;
        bool bOk = pModule->VirtualToPhysicalPath(a_strVirtual, a_strPhysical);
        pModule->Release();
        return bOk;
    }

    // The file-access thread opens through the tree of the module that
    // exists, under the module lock; it never makes a module.
    class CModuleFileAccessHost : public CRKFileAccessHost
    {
    public:
        IRKFileStream2 * OpenForRead(const bCString & a_strPath) override
        {
            return g_RKOpenInLiveModule(a_strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, true);
        }
        IRKFileStream2 * OpenForWrite(const bCString & a_strPath) override
        {
            return g_RKOpenInLiveModule(a_strPath, ERKFileCreate_CreateAlways, ERKFileAccess_Write, false);
        }
        CRKStaticMemoryStream * GetSharedStream() override { return &g_RKGetSharedMemoryStream(); }
    };
} // namespace

void g_RKRegisterPackedServices()
{
    static CModuleFileAccessHost * s_pHost = new CModuleFileAccessHost;
    g_RKSetPackedVolumeChainFactory(&MakeChain);
    SRKPackedServices Services;
    Services.CreatePackFile   = &MakePackFile;
    Services.CreateLazyStream = &MakeLazyStream;
    Services.GetStatistics    = &GetStatistics;
    Services.DropStatistics   = &DropStatistics;
    Services.StopFileAccess   = &CRKFileAccessManager::Shutdown;
    g_RKSetPackedServices(Services);
    CRKFileAccessManager::SetDefaultHost(s_pHost);
    CRKIOStatistics::SetDefaultPathResolver(&ResolveStatisticsPath);
}

namespace
{
    // The module finds the packed-volume code through these hooks from the
    // moment the library is loaded.
    const bool s_bPackedServicesRegistered = (g_RKRegisterPackedServices(), true);
} // namespace
