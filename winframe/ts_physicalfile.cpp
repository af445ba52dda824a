/*
 * Implements buffered file reading over a system handle, mappings, a file made of a path and a
 * stream, and a folder search. An open stream has two positions: the system's, and the logical
 * one, which lags behind by the bytes read ahead but not yet handed out. Read fills and drains the
 * block, and Write and most seeks first pull the system's position back to the logical one.
 * CFXPhysicalFile passes reading and writing to its stream and answers queries from the open
 * handle, or by path through the CFXPhysicalFileSystem instance when closed. The search goes
 * through that instance too and keeps its entries in the base class.
 */
#include "winframe/ts_physicalfile.h"

#include <cstring>
#include <sys/stat.h>

#include "corekit/ts_rkwin.h"
#include "winframe/ts_filetimes.h"
#include "winframe/ts_fxmemory.h"
#include "winframe/ts_physicalfilesystem.h"

namespace
{
    // The attribute value that stands for a failed query. It has every bit set, so it would pass
    // any bit test and must be ruled out before one.
    constexpr TSU32 s_NoAttributes = 0xFFFFFFFF;
} // namespace

// ---------------------------------------------------------------------------
// CFXPhysicalFileStream
// ---------------------------------------------------------------------------

CFXPhysicalFileStream::CFXPhysicalFileStream() : m_hFile(RK_INVALID_HANDLE_VALUE) {}

// The stream takes over the handle and will close it. The block starts empty, so reading begins
// wherever the handle's position is now.
CFXPhysicalFileStream::CFXPhysicalFileStream(void * a_hFile) : m_hFile(a_hFile) {}

CFXPhysicalFileStream::~CFXPhysicalFileStream()
{
    Close();
    // Close keeps the block so that a stream opened again can reuse it; it is freed only here. The
    // pointer is still null if no small read ever took place.
    delete[] m_pReadAhead;
}

bool CFXPhysicalFileStream::Create(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                   TSU32 a_Share, TSU32 a_Flags)
{
    // The old handle goes first, so a failed open leaves the stream closed, not on the previous
    // file.
    Close();
    m_hFile = CFXPhysicalFileSystem::GetInstance().CreateFileA(a_strPath, a_Create, a_Access, a_Share, a_Flags);
    return IsOpen();
}

bool CFXPhysicalFileStream::IsOpen() const
{
    return m_hFile != RK_INVALID_HANDLE_VALUE;
}

void CFXPhysicalFileStream::Close()
{
    if (IsOpen())
        g_RKCloseFile(m_hFile);
    // The invalid value makes a second Close harmless. Unread bytes are dropped without a seek,
    // because the position ends with the handle.
    m_hFile   = RK_INVALID_HANDLE_VALUE;
    m_ReadPos = 0;
    m_ReadEnd = 0;
}

bool CFXPhysicalFileStream::DropReadAhead() const
{
    // With 65536 bytes in the block and 100 handed out, Unread is 65436, and seeking back by that
    // much puts the system at 100. The cast comes before the minus sign, since negating the
    // unsigned value would give a large forward offset.
    TSU32 Unread = m_ReadEnd - m_ReadPos;
    m_ReadPos    = 0;
    m_ReadEnd    = 0;
    return Unread == 0 || g_RKSetFilePointer(m_hFile, -static_cast<TSI64>(Unread), nullptr, ERKFileSeek_Current);
}

bool CFXPhysicalFileStream::GetFileInformation(SRKFileData & a_Data) const
{
    if (!IsOpen())
        return false;
    // A local takes the answer, so a failed query leaves a_Data untouched.
    SRKFileData Data;
    if (!g_RKGetFileInformation(m_hFile, Data))
        return false;
    // The reserved words stay as the caller had them.
    a_Data.CreationTime   = Data.CreationTime;
    a_Data.LastAccessTime = Data.LastAccessTime;
    a_Data.LastWriteTime  = Data.LastWriteTime;
    a_Data.FileSizeHigh   = Data.FileSizeHigh;
    a_Data.FileSizeLow    = Data.FileSizeLow;
    a_Data.Attributes     = Data.Attributes;
    return true;
}

// Serves what the block still holds, then gets the rest from the system. With 30 bytes left and
// 100 wanted, 30 are copied, the block is refilled and 70 more come from its start. A failed
// system read counts as 0 bytes, so the result is then just what the block supplied.
TSU32 CFXPhysicalFileStream::Read(void * a_pBuffer, TSU32 a_Bytes) const
{
    if (!IsOpen() || !a_pBuffer)
        return 0;
    char * pOut = static_cast<char *>(a_pBuffer);
    TSU32  Done = m_ReadEnd - m_ReadPos < a_Bytes ? m_ReadEnd - m_ReadPos : a_Bytes;
    if (Done)
    {
        std::memcpy(pOut, m_pReadAhead + m_ReadPos, Done);
        m_ReadPos += Done;
    }
    TSU32 Rest = a_Bytes - Done;
    if (Rest == 0)
        return Done;
    // The block is used up; a read past it leaves its bytes behind the
    // position, where a seek back must not find them.
    m_ReadPos = 0;
    m_ReadEnd = 0;
    TSU32 Got = 0;
    // The block stays empty on this path, so the system's position and the logical one are equal
    // afterwards.
    if (Rest >= ReadAheadSize)
    {
        // Large reads go straight to the caller's memory.
        if (!g_RKReadFile(m_hFile, pOut + Done, Rest, &Got))
            Got = 0;
        return Done + Got;
    }
    // Allocated on the first small read; streams that only write or read in large pieces never
    // need it.
    if (!m_pReadAhead)
        m_pReadAhead = new char[ReadAheadSize];
    if (!g_RKReadFile(m_hFile, m_pReadAhead, ReadAheadSize, &Got))
        Got = 0;
    // Near the end of the file Got can be less than Rest: with 70 wanted and 20 read, both
    // counters become 20, and the next read asks the system again.
    m_ReadPos = Got < Rest ? Got : Rest;
    m_ReadEnd = Got;
    std::memcpy(pOut + Done, m_pReadAhead, m_ReadPos);
    return Done + m_ReadPos;
}

TSU32 CFXPhysicalFileStream::Write(const void * a_pBuffer, TSU32 a_Bytes)
{
    TSU32 Written = 0;
    // The order matters: the read-ahead must be dropped before the write. After reading 100 bytes
    // the system may stand at 65536, and the data would land there instead of at 100.
    if (!IsOpen() || !DropReadAhead() || !g_RKWriteFile(m_hFile, a_pBuffer, a_Bytes, &Written))
        return 0;
    return Written;
}

bool CFXPhysicalFileStream::GetPosition(TSI64 & a_Position) const
{
    TSI64 i64System = 0;
    if (!IsOpen() || !g_RKGetFilePointer(m_hFile, i64System))
        return false;
    // System position 65536 with 65436 bytes unread gives 100, the position the caller knows.
    // a_Position is set only on success.
    a_Position = i64System - static_cast<TSI64>(m_ReadEnd - m_ReadPos);
    return true;
}

// Relative seeks within the block just move m_ReadPos. With m_ReadPos 100 and m_ReadEnd 65536,
// offsets from -100 to 65436 qualify; the upper end leaves nothing unread, so the next read
// refills. Seeks from the beginning or the end go to the system even if the target lies in the
// block.
bool CFXPhysicalFileStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    if (!IsOpen() || (a_Origin != ERKFileSeek_Begin && a_Origin != ERKFileSeek_Current && a_Origin != ERKFileSeek_End))
        return false;
    // Inside the block read ahead: no system call.
    if (a_Origin == ERKFileSeek_Current && m_ReadEnd != 0 &&
        (a_Offset < 0 ? -a_Offset <= static_cast<TSI64>(m_ReadPos)
                      : a_Offset <= static_cast<TSI64>(m_ReadEnd - m_ReadPos)))
    {
        m_ReadPos = static_cast<TSU32>(static_cast<TSI64>(m_ReadPos) + a_Offset);
        return true;
    }
    // A relative offset is meant from the logical position, so the system must be moved back there
    // first. Dropping the block also keeps later reads from serving bytes of the old place.
    if (!DropReadAhead())
        return false;
    return g_RKSetFilePointer(m_hFile, a_Offset, nullptr, a_Origin);
}

void * CFXPhysicalFileStream::CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)
{
    // A refusal is the null result alone: nothing is shown.
    if (!IsOpen())
        return nullptr;
    return g_RKCreateFileMappingQuiet(m_hFile, a_Protection, a_Size);
}

// ---------------------------------------------------------------------------
// CFXPhysicalFileMapping
// ---------------------------------------------------------------------------

CFXPhysicalFileMapping::CFXPhysicalFileMapping(void * a_hMapping) : m_hMapping(a_hMapping) {}

CFXPhysicalFileMapping::~CFXPhysicalFileMapping()
{
    Close();
}

// A closed mapping is marked by null, unlike a stream, which uses RK_INVALID_HANDLE_VALUE. Views
// are not tracked or unmapped here.
void CFXPhysicalFileMapping::Close()
{
    if (m_hMapping)
        g_RKCloseFileMapping(m_hMapping);
    m_hMapping = nullptr;
}

void * CFXPhysicalFileMapping::MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size)
{
    if (!m_hMapping)
        return nullptr;
    return g_RKMapViewOfFileQuiet(m_hMapping, a_Access, a_Offset, a_Size);
}

// Works only while the mapping is open, so views have to be unmapped before Close.
bool CFXPhysicalFileMapping::UnmapView(const void * a_pView)
{
    if (!m_hMapping || !a_pView)
        return false;
    return g_RKUnmapViewOfFile(a_pView);
}

// ---------------------------------------------------------------------------
// CFXPhysicalFile
// ---------------------------------------------------------------------------

CFXPhysicalFile::CFXPhysicalFile() = default;

CFXPhysicalFile::CFXPhysicalFile(const bCString & a_strPath) : m_strPath(a_strPath) {}

// The base is built afresh, so the other file's stream state is not taken over.
CFXPhysicalFile::CFXPhysicalFile(const CFXPhysicalFile & a_Other) : CFXIOStream(), m_strPath(a_Other.m_strPath) {}

CFXPhysicalFile & CFXPhysicalFile::operator=(const CFXPhysicalFile & a_Other)
{
    // Without this test, assigning a file to itself would close its stream.
    if (this != &a_Other)
    {
        m_Stream.Close();
        m_strPath = a_Other.m_strPath;
    }
    return *this;
}

CFXPhysicalFile::~CFXPhysicalFile()
{
    m_Stream.Close();
}

// Only records the path; the disk is first touched by Open or by a query.
bool CFXPhysicalFile::Create(const bCString & a_strPath)
{
    m_Stream.Close();
    m_strPath = a_strPath;
    return true;
}

void CFXPhysicalFile::Destroy()
{
    m_Stream.Close();
    m_strPath.Clear();
}

bool CFXPhysicalFile::Open(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags)
{
    m_Stream.Close();
    return m_Stream.Create(m_strPath, a_Create, a_Access, a_Share, a_Flags);
}

TSU32 CFXPhysicalFile::Read(void * a_pBuffer, TSU32 a_Bytes) const
{
    TSU32 const Got = m_Stream.Read(a_pBuffer, a_Bytes);
    if (m_Stream.IsFailed())
    {
        // A read error of the stream is the file's: the flag moves up, so
        // that the file's ClearFailed clears it.
        m_Stream.ClearFailed();
        SetFailed();
    }
    return Got;
}

TSU32 CFXPhysicalFile::Write(const void * a_pBuffer, TSU32 a_Bytes)
{
    return m_Stream.Write(a_pBuffer, a_Bytes);
}

bool CFXPhysicalFile::GetPosition(TSI64 & a_Position) const
{
    return m_Stream.GetPosition(a_Position);
}

bool CFXPhysicalFile::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    return m_Stream.SetPosition(a_Offset, a_Origin);
}

TSU32 CFXPhysicalFile::GetAttributes() const
{
    if (m_Stream.IsOpen())
    {
        SRKFileData Data{};
        return m_Stream.GetFileInformation(Data) ? Data.Attributes : s_NoAttributes;
    }
    return CFXPhysicalFileSystem::GetInstance().GetFileAttributesA(m_strPath);
}

// True when all bits of the mask are set, whereas TestAttribute is content with one. For
// attributes 0x1 and mask 0x3 this gives false and TestAttribute true.
bool CFXPhysicalFile::MatchesMask(TSU32 a_Mask) const
{
    TSU32 Attributes = GetAttributes();
    return Attributes != s_NoAttributes && (Attributes & a_Mask) == a_Mask;
}

bool CFXPhysicalFile::Exists() const
{
    // An open stream is proof enough and saves the query by path.
    return m_Stream.IsOpen() || GetAttributes() != s_NoAttributes;
}

bool CFXPhysicalFile::TestAttribute(TSU32 a_Bit) const
{
    TSU32 Attributes = GetAttributes();
    // Without the first test a missing path would count as read-only, hidden and a directory at
    // once.
    return Attributes != s_NoAttributes && (Attributes & a_Bit) != 0;
}

bCString CFXPhysicalFile::GetPhysicalRootPath() const
{
    bCString strRoot;
    CFXPhysicalFileSystem::GetInstance().PathGetRootDirectory(m_strPath, strRoot);
    return strRoot;
}

bCString CFXPhysicalFile::GetFileName() const
{
    bCString strName;
    CFXPhysicalFileSystem::GetInstance().PathGetFileName(m_strPath, strName);
    return strName;
}

bCString CFXPhysicalFile::GetFileTitleA() const
{
    bCString strTitle;
    CFXPhysicalFileSystem::GetInstance().PathGetFileTitle(GetFileName(), strTitle);
    return strTitle;
}

bCString CFXPhysicalFile::GetFileTitle2() const
{
    return GetFileTitleA();
}

bCString CFXPhysicalFile::GetFileExtension() const
{
    bCString strExtension;
    CFXPhysicalFileSystem::GetInstance().PathGetFileExtension(GetFileName(), strExtension);
    return strExtension;
}

bool CFXPhysicalFile::GetFileTimes(SRKFileTime * a_pCreation, SRKFileTime * a_pModification,
                                   SRKFileTime * a_pLastAccess) const
{
    if (!m_Stream.IsOpen())
        return CFXPhysicalFileSystem::GetInstance().GetFileTimes(m_strPath, a_pCreation, a_pModification,
                                                                 a_pLastAccess);
    SRKFileData Data{};
    if (!m_Stream.GetFileInformation(Data))
        return false;
    return g_FXGetFileTimes(Data, a_pCreation, a_pModification, a_pLastAccess);
}

// Returns 0 both for an empty file and when the size can't be had, so 0 alone does not tell them
// apart.
TSU64 CFXPhysicalFile::GetFileSize() const
{
    if (!m_Stream.IsOpen())
        return CFXPhysicalFileSystem::GetInstance().GetFileSize(m_strPath);
    SRKFileData Data{};
    if (!m_Stream.GetFileInformation(Data))
        return 0;
    // The cast widens the high half before the shift, which would be undefined on 32 bits. High 1
    // and low 5 give 4294967301.
    return (static_cast<TSU64>(Data.FileSizeHigh) << 32) | Data.FileSizeLow;
}

// ---------------------------------------------------------------------------
// CFXPhysicalFileFind
// ---------------------------------------------------------------------------

CFXPhysicalFileFind::CFXPhysicalFileFind() : m_hFind(RK_INVALID_HANDLE_VALUE) {}

CFXPhysicalFileFind::~CFXPhysicalFileFind()
{
    Close();
}

// Ends any running search first, then fetches the first entry into the base's storage. The root
// path is set only on success.
bool CFXPhysicalFileFind::FindFile(const bCString & a_strPattern)
{
    Close();
    m_hFind = CFXPhysicalFileSystem::GetInstance().FindFirstFileA(a_strPattern, StartEntries());
    if (m_hFind == RK_INVALID_HANDLE_VALUE)
    {
        m_hFind = nullptr;
        return false;
    }
    CFXPhysicalFileSystem::GetInstance().PathGetRootDirectory(a_strPattern, m_strRootPath);
    return true;
}

bool CFXPhysicalFileFind::FindFile(const bCString & a_strDirectory, const bCString & a_strMask)
{
    // Works on a copy, because g_RKPathMakeWindowsDir changes its argument in place.
    bCString strPattern = a_strDirectory;
    g_RKPathMakeWindowsDir(strPattern);
    strPattern += a_strMask.IsEmpty() ? bCString("*.*") : a_strMask;
    return FindFile(strPattern);
}

bool CFXPhysicalFileFind::FindNext()
{
    if (!m_hFind || m_hFind == RK_INVALID_HANDLE_VALUE)
        return false;
    // The entries advance before the fetch, so the current entry has moved on even when the fetch
    // finds nothing more and false is returned.
    SRKFileFind * pNext = AdvanceEntries();
    return pNext && CFXPhysicalFileSystem::GetInstance().FindNextFileA(m_hFind, *pNext);
}

void CFXPhysicalFileFind::Close()
{
    // Two values mean no search: the constructor sets the invalid handle, while Close and a failed
    // FindFile leave null.
    if (m_hFind && m_hFind != RK_INVALID_HANDLE_VALUE)
        CFXPhysicalFileSystem::GetInstance().FindClose(m_hFind);
    ReleaseEntries();
    m_hFind = nullptr;
}

bCString CFXPhysicalFileFind::GetFileTitleA() const
{
    bCString strTitle;
    CFXPhysicalFileSystem::GetInstance().PathGetFileTitle(GetFileName(), strTitle);
    return strTitle;
}

bCString CFXPhysicalFileFind::GetFileExtension() const
{
    bCString strExtension;
    CFXPhysicalFileSystem::GetInstance().PathGetFileExtension(GetFileName(), strExtension);
    return strExtension;
}
