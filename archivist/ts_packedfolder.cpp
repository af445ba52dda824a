#include "archivist/ts_packedfolder.h"

#include <cstring>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_modulelock.h"
#include "archivist/ts_packedvolume.h"
#include "archivist/ts_packformat.h"
#include "corekit/ts_rkthread.h"

namespace
{
    constexpr TSU32 ms_FolderClear   = RKFILE_ATTRIBUTE_VIRTUAL;
    constexpr TSU32 ms_FolderSet     = RKFILE_ATTRIBUTE_PACKED | RK_PACK_ATTRIBUTE_DIRECTORY;
    constexpr TSU32 ms_CompleteClear = RK_PACK_ATTRIBUTE_DIRECTORY | RK_PACK_ATTRIBUTE_COMPRESSED |
                                       RK_PACK_ATTRIBUTE_ENCRYPTED | RKFILE_ATTRIBUTE_VIRTUAL | RKFILE_ATTRIBUTE_CACHED;
    constexpr TSU32 ms_SparseClear = RK_PACK_ATTRIBUTE_DIRECTORY | RKFILE_ATTRIBUTE_VIRTUAL | RKFILE_ATTRIBUTE_CACHED;

    SRKFileTime Now()
    {
        SRKFileTime Time;
        g_RKGetCurrentFileTime(Time);
        return Time;
    }

    CRKPackedVolume * FindPackedVolume(CRKNode * a_pNode)
    {
        for (CRKNode * pNode = a_pNode; pNode; pNode = pNode->GetParentNode())
        {
            CRKVolume * pVolume = pNode->AsVolume();
            if (pVolume && pVolume->AsPackedVolume())
                return static_cast<CRKPackedVolume *>(pVolume->AsPackedVolume());
        }
        return nullptr;
    }

    bCString ParentPhysicalPath(CRKNode * a_pNode)
    {
        CRKNode * pParent = a_pNode->GetParentNode();
        if (!pParent)
            return bCString();
        bCString strPath = pParent->GetPhysicalPath();
        if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] != '\\')
            strPath += '\\';
        return strPath;
    }

    bool IsDeleted(CRKPackedFile * a_pFile)
    {
        return (a_pFile->GetAttributes() & RKFILE_ATTRIBUTE_DELETED) != 0;
    }

    // Content files of both forms.
    bool EnableContentCaching(CRKFile * a_pFile)
    {
        CRKSystem * pSystem = a_pFile->GetSystem();
        return pSystem && pSystem->AddToFileMap(a_pFile);
    }

    bool DisableContentCaching(CRKFile * a_pFile)
    {
        CRKSystem * pSystem = a_pFile->GetSystem();
        return pSystem && pSystem->RemoveFromFileMap(a_pFile);
    }

    CRKMemoryStream * LoadContentOf(CRKPackedFile * a_pFile)
    {
        if (IsDeleted(a_pFile) || !a_pFile->IsReadable())
            return nullptr;
        CRKPackedVolume * pVolume = FindPackedVolume(a_pFile);
        void *            hFile   = pVolume ? pVolume->GetFileHandle() : nullptr;
        if (!g_RKIsValidFileHandle(hFile))
            return nullptr;
        SRKPackContent Content;
        Content.DataOffset        = a_pFile->GetDataOffset();
        Content.StoredSize        = a_pFile->GetStoredSize();
        Content.DecodedSize       = a_pFile->GetDecodedSize();
        Content.Encryption        = a_pFile->GetEncryption();
        Content.Compression       = a_pFile->GetCompression();
        CRKMemoryStream * pMemory = g_RKNewObject<CRKMemoryStream>();
        pMemory->AddRef();
        CRKPackFileSource Source(hFile);
        if (!g_RKPackDecodeContent(Source, Content, *pMemory))
        {
            RKModuleLock::ReportDataFault(
                bCString::GetFormattedString("Archivist: packed file \"%s\" cannot be decoded from \"%s\"",
                                             a_pFile->GetNameRef().GetText(), pVolume->GetPhysicalPath().GetText()),
                "archivist/ts_packedfolder", __LINE__);
            pMemory->Release();
            return nullptr;
        }
        pMemory->SetPosition(0, ERKFileSeek_Begin);
        return pMemory;
    }

    IRKFileStream2 * CreateContentStream(CRKPackedFile * a_pFile, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                         TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
    {
        if (IsDeleted(a_pFile))
            return nullptr;
        if (!a_pFile->IsReadable())
        {
            CRKPackedVolume * pVolume = FindPackedVolume(a_pFile);
            RKModuleLock::ReportDataFault(
                bCString::GetFormattedString(
                    "Archivist: packed file \"%s\" in \"%s\" is unreadable: its stored range or codes are wrong",
                    a_pFile->GetNameRef().GetText(), pVolume ? pVolume->GetPhysicalPath().GetText() : ""),
                "archivist/ts_packedfolder", __LINE__);
            return nullptr;
        }
        bool bDirect = !a_bBuffered && (a_Flags & RK_PACK_FLAG_DIRECT) && a_pFile->GetEncryption() == 0 &&
                       a_pFile->GetCompression() == 0;
        CRKPackedFileStream * pStream =
            bDirect ? static_cast<CRKPackedFileStream *>(g_RKNewObject<CRKPackedDirectFileStream>())
                    : static_cast<CRKPackedFileStream *>(g_RKNewObject<CRKPackedBufferedFileStream>());
        pStream->AddRef();
        if (!pStream->Open(a_pFile, a_Create, a_Access, a_Share, a_Flags))
        {
            pStream->Release();
            return nullptr;
        }
        return pStream;
    }

    void FillFindData(CRKNode * a_pNode, SRKFileFind & a_Find, const SRKFileTime & a_Creation,
                      const SRKFileTime & a_LastAccess, const SRKFileTime & a_LastWrite, TSU32 a_Size,
                      TSU32 a_Attributes)
    {
        a_Find.CreationTime   = a_Creation;
        a_Find.LastAccessTime = a_LastAccess;
        a_Find.LastWriteTime  = a_LastWrite;
        a_Find.FileSizeHigh   = 0;
        a_Find.FileSizeLow    = a_Size;
        a_Find.Reserved0      = 0;
        a_Find.Reserved1      = 0;
        a_Find.Attributes     = a_Attributes;
        a_Find.FileName       = a_pNode->GetNameRef();
        a_Find.PhysicalPath   = a_pNode->GetPhysicalPath();
    }

    // Where the data region of the node's volume ends; 0 outside a volume,
    // so that no stored range can pass.
    TSU64 DirectoryStartOf(CRKNode * a_pNode)
    {
        CRKPackedVolume * pVolume = FindPackedVolume(a_pNode);
        return pVolume ? pVolume->GetHeader().DirectoryStart : 0;
    }

    // A node for an entry read from a volume, with one reference.
    CRKNode * NewNodeFor(const SRKPackEntry & a_Entry, TSU32 a_MountFlags)
    {
        if (a_Entry.bFolder)
        {
            CRKPackedFolder * pFolder = g_RKNewObject<CRKPackedFolder>();
            pFolder->AddRef();
            pFolder->SetFromEntry(a_Entry);
            return pFolder;
        }
        if (a_MountFlags & RK_PACK_MOUNT_SPARSE)
        {
            CRKSparsePackedContentFile * pFile = g_RKNewObject<CRKSparsePackedContentFile>();
            pFile->AddRef();
            pFile->SetFromEntry(a_Entry);
            return pFile;
        }
        CRKCompletePackedContentFile * pFile = g_RKNewObject<CRKCompletePackedContentFile>();
        pFile->AddRef();
        pFile->SetFromEntry(a_Entry);
        return pFile;
    }

    bool ReadWord(IRKFileStream2 * a_pIn, TSU32 & a_Value, TSI32 & a_ByteCount)
    {
        TSU8  ab[4];
        TSU32 Read = a_pIn->Read(ab, 4);
        a_ByteCount += static_cast<TSI32>(Read);
        if (Read != 4)
            return false;
        a_Value = static_cast<TSU32>(ab[0]) | static_cast<TSU32>(ab[1]) << 8 | static_cast<TSU32>(ab[2]) << 16 |
                  static_cast<TSU32>(ab[3]) << 24;
        return true;
    }

    void ReportRecord(CRKNode * a_pNode, TSU32 a_Kind, IRKPackProgress * a_pProgress)
    {
        if (!a_pProgress)
            return;
        SRKPackProgress Progress;
        Progress.Kind         = a_Kind;
        Progress.Phase        = 1;
        Progress.Step         = 0;
        Progress.Name         = a_pNode->GetNameRef();
        Progress.Path         = a_pNode->GetPath();
        Progress.PhysicalPath = a_pNode->GetPhysicalPath();
        a_pProgress->OnPackProgress(&Progress);
    }

    bool WriteRecord(IRKFileStream2 * a_pOut, const SRKPackEntry & a_Entry, TSI32 & a_ByteCount)
    {
        CRKByteArray Record;
        if (!a_pOut || !g_RKPackEncodeRecord(a_Entry, Record))
            return false;
        TSU32 Written = a_pOut->Write(Record.GetBuffer(), Record.GetLength());
        a_ByteCount += static_cast<TSI32>(Written);
        return Written == Record.GetLength();
    }
} // namespace

// ---------------------------------------------------------------------------
// CRKPackedFolder
// ---------------------------------------------------------------------------

CRKPackedFolder::CRKPackedFolder()
    : m_CreationTime{0, 0}, m_LastAccessTime{0, 0}, m_LastWriteTime{0, 0}, m_Attributes(ms_FolderSet)
{
}

bCString CRKPackedFolder::GetPhysicalPath()
{
    bCString strPath = ParentPhysicalPath(this);
    if (!GetNameRef().IsEmpty())
        strPath += GetNameRef() + "\\";
    return strPath;
}

TSU32 CRKPackedFolder::GetAttributes()
{
    return m_Attributes;
}

bool CRKPackedFolder::GetCreationTime(SRKFileTime & a_Time)
{
    a_Time = m_CreationTime;
    return true;
}

bool CRKPackedFolder::GetLastWriteTime(SRKFileTime & a_Time)
{
    a_Time = m_LastWriteTime;
    return true;
}

bool CRKPackedFolder::GetLastAccessTime(SRKFileTime & a_Time)
{
    a_Time = m_LastAccessTime;
    return true;
}

bool CRKPackedFolder::GetFindData(SRKFileFind & a_Find)
{
    FillFindData(this, a_Find, m_CreationTime, m_LastAccessTime, m_LastWriteTime, 0, m_Attributes);
    return true;
}

bool CRKPackedFolder::SetAttributes(TSU32 a_Attributes)
{
    m_Attributes = (a_Attributes & ~ms_FolderClear) | ms_FolderSet;
    return true;
}

bool CRKPackedFolder::SetCreationTime(const SRKFileTime & a_Time)
{
    m_CreationTime = a_Time;
    return true;
}

bool CRKPackedFolder::SetLastWriteTime(const SRKFileTime & a_Time)
{
    m_LastWriteTime = a_Time;
    return true;
}

bool CRKPackedFolder::SetLastAccessTime(const SRKFileTime & a_Time)
{
    m_LastAccessTime = a_Time;
    return true;
}

bool CRKPackedFolder::EnableCaching()
{
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        pChild->EnableCaching();
    return true;
}

bool CRKPackedFolder::DisableCaching()
{
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        pChild->DisableCaching();
    return true;
}

bool CRKPackedFolder::IsValidName(const bCString & a_strName)
{
    return g_RKPackIsValidName(a_strName.GetText(), static_cast<TSU32>(a_strName.GetLength()));
}

void CRKPackedFolder::SetFromEntry(const SRKPackEntry & a_Entry)
{
    SetNameDirect(a_Entry.Name);
    SetRecord(a_Entry);
}

void CRKPackedFolder::SetRecord(const SRKPackEntry & a_Entry)
{
    m_CreationTime   = a_Entry.CreationTime;
    m_LastAccessTime = a_Entry.LastAccessTime;
    m_LastWriteTime  = a_Entry.LastWriteTime;
    m_Attributes     = a_Entry.Attributes;
}

bool CRKPackedFolder::BuildFrom(const CRKPackDirectory & a_Directory, TSU32 a_Folder, TSU32 a_MountFlags)
{
    RemoveAllChildren();
    const SRKPackEntry & Folder = a_Directory.GetEntry(a_Folder);
    // Each child goes in front of the ones read before it: the folder lists
    // its children in the reverse of the stored order.
    for (TSU32 Index : Folder.Children)
    {
        const SRKPackEntry & Entry = a_Directory.GetEntry(Index);
        CRKNode *            pNode = NewNodeFor(Entry, a_MountFlags);
        if (Entry.bFolder && !static_cast<CRKPackedFolder *>(pNode)->BuildFrom(a_Directory, Index, a_MountFlags))
        {
            pNode->Release();
            return false;
        }
        if (!InsertFirstChild(pNode))
        {
            pNode->Release();
            return false;
        }
    }
    return true;
}

bool CRKPackedFolder::CollectInto(CRKPackDirectory & a_Directory, TSU32 a_Folder, std::vector<CRKNode *> * a_pNodes)
{
    // Linking puts each entry in front, so the children go in from the last:
    // the directory then enumerates them in this folder's order.
    for (CRKNode * pChild = GetLastChildNode(); pChild; pChild = pChild->GetPrevSiblingNode())
    {
        SRKFileTime Creation{0, 0}, LastAccess{0, 0}, LastWrite{0, 0};
        pChild->GetCreationTime(Creation);
        pChild->GetLastAccessTime(LastAccess);
        pChild->GetLastWriteTime(LastWrite);
        TSU32 Index = CRKPackDirectory::ms_Invalid;
        if (CRKFolder * pFolder = pChild->AsFolder())
        {
            CRKPackedFolder * pPacked = pFolder->AsPackedFolder();
            if (!pPacked)
                return false;
            Index = a_Directory.AddFolder(a_Folder, pChild->GetNameRef(), pPacked->m_Attributes, Creation, LastAccess,
                                          LastWrite);
            if (Index == CRKPackDirectory::ms_Invalid)
                return false;
            a_Directory.AccessEntry(Index).Attributes = pPacked->m_Attributes;
            if (a_pNodes)
            {
                a_pNodes->resize(Index + 1, nullptr);
                (*a_pNodes)[Index] = pChild;
            }
            if (!pPacked->CollectInto(a_Directory, Index, a_pNodes))
                return false;
            continue;
        }
        CRKPackedFile * pFile = dynamic_cast<CRKPackedFile *>(pChild);
        if (!pFile)
            return false;
        CRKPackedProxyFile * pProxy = dynamic_cast<CRKPackedProxyFile *>(pFile);
        TSU32 Attributes = pFile->GetAttributes() & ~(RK_PACK_ATTRIBUTE_COMPRESSED | RK_PACK_ATTRIBUTE_ENCRYPTED);
        if (CRKCompletePackedFile * pComplete = dynamic_cast<CRKCompletePackedFile *>(pFile))
            Attributes = pComplete->GetStoredAttributes();
        Index = a_Directory.AddFile(a_Folder, pChild->GetNameRef(), pProxy ? pProxy->GetSourcePath() : bCString(),
                                    Attributes, pFile->GetEncryption(), pFile->GetCompression(), Creation, LastAccess,
                                    LastWrite);
        if (Index == CRKPackDirectory::ms_Invalid)
            return false;
        SRKPackEntry & Entry = a_Directory.AccessEntry(Index);
        Entry.Attributes     = Attributes;
        Entry.DataOffset     = pFile->GetDataOffset();
        Entry.StoredSize     = pFile->GetStoredSize();
        Entry.DecodedSize    = pFile->GetDecodedSize();
        if (a_pNodes)
        {
            a_pNodes->resize(Index + 1, nullptr);
            (*a_pNodes)[Index] = pChild;
        }
    }
    return true;
}

bool CRKPackedFolder::ReadEntry(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount)
{
    // Only a volume's root may be nameless: one without a parent, or the
    // one right below its volume.
    CRKNode *    pParent = GetParentNode();
    SRKPackEntry Entry;
    Entry.bFolder = true;
    if (!g_RKPackReadRecord(a_pIn, Entry, !pParent || pParent->AsVolume(), 0, a_ByteCount))
        return false;
    SetFromEntry(Entry);
    return true;
}

bool CRKPackedFolder::WriteEntry(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress)
{
    if (!a_pOut)
        return false;
    ReportRecord(this, 1, a_pProgress);
    SRKPackEntry Entry;
    Entry.bFolder        = true;
    Entry.Name           = GetNameRef();
    Entry.CreationTime   = m_CreationTime;
    Entry.LastAccessTime = m_LastAccessTime;
    Entry.LastWriteTime  = m_LastWriteTime;
    Entry.Attributes     = m_Attributes;
    return WriteRecord(a_pOut, Entry, a_ByteCount);
}

bool CRKPackedFolder::WriteContent(IRKFileStream2 * a_pOut, CRKMemoryStream * a_pScratch, TSU64 & a_Position,
                                   TSU32 & a_DataSize, IRKPackProgress * a_pProgress)
{
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        if (!pChild->WriteContent(a_pOut, a_pScratch, a_Position, a_DataSize, a_pProgress))
            return false;
    return true;
}

bool CRKPackedFolder::ReadTree(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount, TSU32 a_MountFlags)
{
    RemoveAllChildren();
    if (!a_pIn || !ReadEntry(a_pIn, a_ByteCount))
        return false;
    // Outside a volume no stored range can be checked: every file reads as
    // unreadable.
    return ReadChildren(a_pIn, a_ByteCount, a_MountFlags, DirectoryStartOf(this), 0);
}

bool CRKPackedFolder::ReadChildren(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount, TSU32 a_MountFlags,
                                   TSU64 a_DirectoryStart, TSU32 a_Depth)
{
    TSU32 Count = 0;
    if (!ReadWord(a_pIn, Count, a_ByteCount))
        return false;
    if (Count != 0 && a_Depth + 1 > RK_PACK_MAX_DEPTH)
        return false;
    // A count larger than the records that follow ends at the first short
    // read: nothing is reserved for it.
    for (TSU32 i = 0; i < Count; ++i)
    {
        TSU32 Word = 0xFFFFFFFFu;
        if (!ReadWord(a_pIn, Word, a_ByteCount))
            return false;
        SRKPackEntry Entry;
        Entry.bFolder = (Word & RK_PACK_ATTRIBUTE_DIRECTORY) != 0;
        if (!g_RKPackReadRecord(a_pIn, Entry, false, a_DirectoryStart, a_ByteCount))
            return false;
        CRKNode * pNode = NewNodeFor(Entry, a_MountFlags);
        if (!InsertFirstChild(pNode))
        {
            pNode->Release();
            return false;
        }
        if (Entry.bFolder && !static_cast<CRKPackedFolder *>(pNode)->ReadChildren(a_pIn, a_ByteCount, a_MountFlags,
                                                                                  a_DirectoryStart, a_Depth + 1))
            return false;
    }
    std::vector<const bCString *> Names;
    for (CRKNode * pChild = GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
        Names.push_back(&pChild->GetNameRef());
    return !g_RKPackHasRepeatedName(Names);
}

bool CRKPackedFolder::WriteTree(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress)
{
    if (!a_pOut)
        return false;
    CRKPackDirectory Directory;
    SRKPackEntry &   Root = Directory.AccessEntry(CRKPackDirectory::ms_Root);
    Root.Name             = GetNameRef();
    Root.CreationTime     = m_CreationTime;
    Root.LastAccessTime   = m_LastAccessTime;
    Root.LastWriteTime    = m_LastWriteTime;
    Root.Attributes       = m_Attributes;
    CRKByteArray Records;
    if (!CollectInto(Directory, CRKPackDirectory::ms_Root, nullptr) || !Directory.EncodeDirectory(Records, a_pProgress))
        return false;
    if (a_pOut->Write(Records.GetBuffer(), Records.GetLength()) != Records.GetLength())
        return false;
    a_ByteCount += static_cast<TSI32>(Records.GetLength());
    return true;
}

CRKPackedFolder * CRKPackedFolder::AsPackedFolder()
{
    return this;
}

bool CRKPackedFolder::CreateDirectory(const bCString & a_strName)
{
    if (FindChild(a_strName) || !IsValidName(a_strName))
        return false;
    CRKPackedFolder * pFolder = g_RKNewObject<CRKPackedFolder>();
    pFolder->AddRef();
    pFolder->SetNameDirect(a_strName);
    pFolder->SetAttributes(0);
    SRKFileTime Time        = Now();
    pFolder->m_CreationTime = pFolder->m_LastAccessTime = pFolder->m_LastWriteTime = Time;
    if (!InsertFirstChild(pFolder))
    {
        pFolder->Release();
        return false;
    }
    return true;
}

bool CRKPackedFolder::RemoveDirectory(const bCString & a_strName)
{
    CRKFolder * pFolder = FindChildFolder(a_strName);
    if (!pFolder || pFolder->GetFirstChildNode())
        return false;
    return RemoveAndReleaseChild(pFolder);
}

TSU32 CRKPackedFolder::GetFileAttributes(const bCString & a_strName)
{
    CRKNode * pChild = FindChild(a_strName);
    return pChild ? pChild->GetAttributes() : RK_ATTRIBUTES_UNKNOWN;
}

IRKFileStream2 * CRKPackedFolder::CreateFile(const bCString & a_strName, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                             TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
{
    CRKFile * pFile = FindChildFile(a_strName);
    return pFile ? pFile->CreateStream(a_Create, a_Access, a_Share, a_Flags, a_bBuffered) : nullptr;
}

bool CRKPackedFolder::CopyFile(const bCString &, const bCString &, bool)
{
    return false;
}
bool CRKPackedFolder::MoveFile(const bCString &, const bCString &, bool)
{
    return false;
}

bool CRKPackedFolder::DeleteFile(const bCString & a_strName)
{
    CRKFile * pFile = FindChildFile(a_strName);
    return pFile && RemoveAndReleaseChild(pFile);
}

CRKFindFile * CRKPackedFolder::FindFirst(const bCString & a_strMask, SRKFileFind & a_Find, CRKFindFile * a_pReuse)
{
    return FindFirstChild(a_strMask, a_Find, a_pReuse);
}

bool CRKPackedFolder::FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    if (!a_pFind)
        return false;
    CRKFolder * pDelegate = a_pFind->GetDelegateFolder();
    if ((pDelegate && pDelegate != this) || a_pFind->GetFolder() != this)
        return CRKFolder::FindNext(a_pFind, a_Find);
    while (CRKNode * pNode = a_pFind->GetCurrentNode())
    {
        a_pFind->SetCurrentNode(pNode->GetNextSiblingNode());
        if (g_RKPathMatchSpec(pNode->GetNameRef().GetText(), a_pFind->GetMask().GetText()) &&
            pNode->GetFindData(a_Find))
            return true;
    }
    return false;
}

bool CRKPackedFolder::AddProxyFile(const bCString & a_strName, const bCString & a_strPhysicalPath, TSU32 a_Attributes,
                                   TSU32 a_Encryption, TSU32 a_Compression)
{
    if (FindChild(a_strName))
        return false;
    CRKPackedProxyFile * pProxy = g_RKNewObject<CRKPackedProxyFile>();
    pProxy->AddRef();
    if (!pProxy->Init(a_strName, a_strPhysicalPath, a_Attributes, a_Encryption, a_Compression) ||
        !InsertFirstChild(pProxy))
    {
        pProxy->Release();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Complete files
// ---------------------------------------------------------------------------

CRKCompletePackedFile::CRKCompletePackedFile()
    : m_CreationTime{0, 0}, m_LastAccessTime{0, 0}, m_LastWriteTime{0, 0}, m_Attributes(RKFILE_ATTRIBUTE_PACKED),
      m_Encryption(0), m_Compression(0)
{
}

TSU32 CRKCompletePackedFile::GetAttributes()
{
    TSU32 Attributes = m_Attributes;
    if (m_Encryption != 0)
        Attributes |= RK_PACK_ATTRIBUTE_ENCRYPTED;
    if (m_Compression != 0)
        Attributes |= RK_PACK_ATTRIBUTE_COMPRESSED;
    return Attributes;
}

bool CRKCompletePackedFile::GetCreationTime(SRKFileTime & a_Time)
{
    a_Time = m_CreationTime;
    return true;
}

bool CRKCompletePackedFile::GetLastWriteTime(SRKFileTime & a_Time)
{
    a_Time = m_LastWriteTime;
    return true;
}

bool CRKCompletePackedFile::GetLastAccessTime(SRKFileTime & a_Time)
{
    a_Time = m_LastAccessTime;
    return true;
}

bool CRKCompletePackedFile::GetFindData(SRKFileFind & a_Find)
{
    FillFindData(this, a_Find, m_CreationTime, m_LastAccessTime, m_LastWriteTime, m_DecodedSize, m_Attributes);
    return true;
}

bool CRKCompletePackedFile::SetAttributes(TSU32 a_Attributes)
{
    m_Attributes = (a_Attributes & ~ms_CompleteClear) | RKFILE_ATTRIBUTE_PACKED;
    return true;
}

bool CRKCompletePackedFile::SetCreationTime(const SRKFileTime & a_Time)
{
    m_CreationTime = a_Time;
    return true;
}

bool CRKCompletePackedFile::SetLastWriteTime(const SRKFileTime & a_Time)
{
    m_LastWriteTime = a_Time;
    return true;
}

bool CRKCompletePackedFile::SetLastAccessTime(const SRKFileTime & a_Time)
{
    m_LastAccessTime = a_Time;
    return true;
}

IRKFileStream2 * CRKCompletePackedFile::GetVolumeStream()
{
    CRKPackedVolume * pVolume = FindPackedVolume(this);
    return pVolume ? pVolume->GetFileStream() : nullptr;
}

bool CRKCompletePackedFile::ReadEntry(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount)
{
    SRKPackEntry Entry;
    if (!g_RKPackReadRecord(a_pIn, Entry, false, DirectoryStartOf(this), a_ByteCount))
        return false;
    SetFromEntry(Entry);
    return true;
}

bool CRKCompletePackedFile::WriteEntry(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress)
{
    if (!a_pOut)
        return false;
    ReportRecord(this, 2, a_pProgress);
    SRKPackEntry Entry;
    FillEntry(Entry);
    return WriteRecord(a_pOut, Entry, a_ByteCount);
}

void CRKCompletePackedFile::FillEntry(SRKPackEntry & a_Entry) const
{
    a_Entry.bFolder        = false;
    a_Entry.Name           = GetNameRef();
    a_Entry.DataOffset     = m_DataOffset;
    a_Entry.StoredSize     = m_StoredSize;
    a_Entry.DecodedSize    = m_DecodedSize;
    a_Entry.bReadable      = m_bReadable;
    a_Entry.CreationTime   = m_CreationTime;
    a_Entry.LastAccessTime = m_LastAccessTime;
    a_Entry.LastWriteTime  = m_LastWriteTime;
    a_Entry.Attributes     = m_Attributes;
    a_Entry.Encryption     = m_Encryption;
    a_Entry.Compression    = m_Compression;
}

void CRKCompletePackedFile::SetFromEntry(const SRKPackEntry & a_Entry)
{
    SetNameDirect(a_Entry.Name);
    m_DataOffset     = a_Entry.DataOffset;
    m_StoredSize     = a_Entry.StoredSize;
    m_DecodedSize    = a_Entry.DecodedSize;
    m_bReadable      = a_Entry.bReadable;
    m_CreationTime   = a_Entry.CreationTime;
    m_LastAccessTime = a_Entry.LastAccessTime;
    m_LastWriteTime  = a_Entry.LastWriteTime;
    m_Attributes     = a_Entry.Attributes;
    m_Encryption     = a_Entry.Encryption;
    m_Compression    = a_Entry.Compression;
}

bCString CRKCompletePackedContentFile::GetPhysicalPath()
{
    return ParentPhysicalPath(this) + GetNameRef();
}
bool CRKCompletePackedContentFile::EnableCaching()
{
    return EnableContentCaching(this);
}
bool CRKCompletePackedContentFile::DisableCaching()
{
    return DisableContentCaching(this);
}

IRKFileStream2 * CRKCompletePackedContentFile::CreateStream(ERKFileCreate a_Create, ERKFileAccess a_Access,
                                                            TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered)
{
    return CreateContentStream(this, a_Create, a_Access, a_Share, a_Flags, a_bBuffered);
}

CRKMemoryStream * CRKCompletePackedContentFile::LoadContent()
{
    return LoadContentOf(this);
}

// ---------------------------------------------------------------------------
// Proxy files
// ---------------------------------------------------------------------------

bCString CRKPackedProxyFile::GetPhysicalPath()
{
    return m_strSourcePath;
}

bool CRKPackedProxyFile::Init(const bCString & a_strName, const bCString & a_strPhysicalPath, TSU32 a_Attributes,
                              TSU32 a_Encryption, TSU32 a_Compression)
{
    if (!g_RKPackIsValidName(a_strName.GetText(), static_cast<TSU32>(a_strName.GetLength())))
        return false;
    // Only the codes a reader knows are written.
    if ((a_Encryption != RK_PACK_ENCRYPTION_NONE && a_Encryption != RK_PACK_ENCRYPTION_SCRAMBLE) ||
        (a_Compression != RK_PACK_COMPRESSION_NONE && a_Compression != RK_PACK_COMPRESSION_ZIP))
        return false;
    if (a_Attributes & RKFILE_ATTRIBUTE_DELETED)
    {
        m_CreationTime = m_LastAccessTime = m_LastWriteTime = Now();
    }
    else
    {
        void * hFile = g_RKCreateFile(a_strPhysicalPath.GetText(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3,
                                      0x80, nullptr);
        if (!g_RKIsValidFileHandle(hFile))
            return false;
        bool bTimes = g_RKGetFileTime(hFile, &m_CreationTime, &m_LastAccessTime, &m_LastWriteTime);
        g_RKCloseFile(hFile);
        if (!bTimes)
            return false;
    }
    SetNameDirect(a_strName);
    m_strSourcePath = a_strPhysicalPath;
    SetAttributes(a_Attributes);
    m_DataOffset  = 0;
    m_StoredSize  = 0;
    m_DecodedSize = 0;
    m_Encryption  = a_Encryption;
    m_Compression = a_Compression;
    return true;
}

bool CRKPackedProxyFile::WriteContent(IRKFileStream2 * a_pOut, CRKMemoryStream * a_pScratch, TSU64 & a_Position,
                                      TSU32 & a_DataSize, IRKPackProgress * a_pProgress)
{
    m_DataOffset  = a_Position;
    m_StoredSize  = 0;
    m_DecodedSize = 0;
    if (m_Attributes & RKFILE_ATTRIBUTE_DELETED)
        return true;
    if (!a_pOut)
        return false;
    SRKPackProgress Progress;
    Progress.Kind         = 2;
    Progress.Name         = GetNameRef();
    Progress.Path         = GetPath();
    Progress.PhysicalPath = m_strSourcePath;
    CRKByteArray         LocalScratch;
    CRKByteArray         Packed;
    CRKByteArray &       Scratch = a_pScratch ? a_pScratch->AccessArray() : LocalScratch;
    const CRKByteArray * pData   = nullptr;
    TSU32                Size    = 0;
    if (!g_RKPackEncodeSource(m_strSourcePath, m_Encryption, m_Compression, Scratch, Packed, pData, Size, a_pProgress,
                              Progress))
        return false;
    TSU32 Length  = Size ? pData->GetLength() : 0;
    TSU32 Written = Length ? a_pOut->Write(pData->GetBuffer(), Length) : 0;
    // The scratch bytes were filled past the stream's own size: empty it.
    if (a_pScratch)
        a_pScratch->SetSize(0);
    a_Position += Written;
    a_DataSize += Written;
    if (Written != Length)
        return false;
    m_StoredSize  = Length;
    m_DecodedSize = Size;
    return true;
}

void CRKPackedProxyFile::SetStored(TSU64 a_DataOffset, TSU32 a_StoredSize, TSU32 a_DecodedSize)
{
    m_DataOffset  = a_DataOffset;
    m_StoredSize  = a_StoredSize;
    m_DecodedSize = a_DecodedSize;
}

// ---------------------------------------------------------------------------
// Sparse files
// ---------------------------------------------------------------------------

CRKSparsePackedFile::CRKSparsePackedFile() : m_Attributes(RKFILE_ATTRIBUTE_PACKED) {}

TSU32 CRKSparsePackedFile::GetAttributes()
{
    return m_Attributes;
}

bool CRKSparsePackedFile::GetFindData(SRKFileFind & a_Find)
{
    SRKFileTime Zero{0, 0};
    FillFindData(this, a_Find, Zero, Zero, Zero, m_DecodedSize, m_Attributes);
    return true;
}

bool CRKSparsePackedFile::SetAttributes(TSU32 a_Attributes)
{
    m_Attributes = (a_Attributes & ~ms_SparseClear) | RKFILE_ATTRIBUTE_PACKED;
    return true;
}

TSU32 CRKSparsePackedFile::GetEncryption()
{
    return (m_Attributes & RK_PACK_ATTRIBUTE_ENCRYPTED) ? 1 : 0;
}
TSU32 CRKSparsePackedFile::GetCompression()
{
    return (m_Attributes & RK_PACK_ATTRIBUTE_COMPRESSED) ? 2 : 0;
}

IRKFileStream2 * CRKSparsePackedFile::GetVolumeStream()
{
    CRKPackedVolume * pVolume = FindPackedVolume(this);
    return pVolume ? pVolume->GetFileStream() : nullptr;
}

bool CRKSparsePackedFile::ReadEntry(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount)
{
    SRKPackEntry Entry;
    if (!g_RKPackReadRecord(a_pIn, Entry, false, DirectoryStartOf(this), a_ByteCount))
        return false;
    SetFromEntry(Entry);
    return true;
}

void CRKSparsePackedFile::SetFromEntry(const SRKPackEntry & a_Entry)
{
    SetNameDirect(a_Entry.Name);
    m_DataOffset  = a_Entry.DataOffset;
    m_StoredSize  = a_Entry.StoredSize;
    m_DecodedSize = a_Entry.DecodedSize;
    m_bReadable   = a_Entry.bReadable;
    // The codes fold into the attributes; the reader has refused codes it
    // does not know, so the fold cannot turn one code into another.
    m_Attributes = a_Entry.GetReportedAttributes();
}

bCString CRKSparsePackedContentFile::GetPhysicalPath()
{
    return ParentPhysicalPath(this) + GetNameRef();
}
bool CRKSparsePackedContentFile::EnableCaching()
{
    return EnableContentCaching(this);
}
bool CRKSparsePackedContentFile::DisableCaching()
{
    return DisableContentCaching(this);
}

IRKFileStream2 * CRKSparsePackedContentFile::CreateStream(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
                                                          TSU32 a_Flags, bool a_bBuffered)
{
    return CreateContentStream(this, a_Create, a_Access, a_Share, a_Flags, a_bBuffered);
}

CRKMemoryStream * CRKSparsePackedContentFile::LoadContent()
{
    return LoadContentOf(this);
}
