/*
 * Wraps the virtual file system's streams, mappings and searches in objects that hold and release
 * them. A file keeps a path and a stream; its reads, writes and seeks pass through the stream to a
 * read-ahead entry, which all holders of one module stream share through a global registry.
 * Because of the block read ahead, the module's position may stand past the logical one, so the
 * block is dropped before a write, a seek outside it or direct use of the module's stream. The
 * registry's lock covers entries and holder counts, the entry's lock the block and its positions.
 */
#include "winframe/ts_virtualfile.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "archivist/ts_filemapping.h"
#include "archivist/ts_filestream.h"
#include "winframe/ts_filetimes.h"
#include "winframe/ts_fxmemory.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // This value has all bits set, so it would pass a test for any attribute; callers must compare
    // against it before they look at single bits.
    constexpr TSU32 s_NoAttributes = 0xFFFFFFFF;
    constexpr TSU32 s_StateReady   = 1;

    CFXVirtualFileSystem & System()
    {
        return CFXVirtualFileSystem::GetInstance();
    }
} // namespace

// ---------------------------------------------------------------------------
// CFXVirtualFileMapping
// ---------------------------------------------------------------------------

CFXVirtualFileMapping::CFXVirtualFileMapping(IRKFileMapping2 * a_pMapping) : m_pMapping(a_pMapping)
{
    if (m_pMapping)
        m_pMapping->AddRef();
}

CFXVirtualFileMapping::CFXVirtualFileMapping(const CFXVirtualFileMapping & a_Other)
    : CFXVirtualFileMapping(a_Other.m_pMapping)
{
}

CFXVirtualFileMapping & CFXVirtualFileMapping::operator=(const CFXVirtualFileMapping & a_Other)
{
    // The new reference is taken before the old one is released. With a self-assignment the other
    // order could end the mapping before it is taken again.
    if (a_Other.m_pMapping)
        a_Other.m_pMapping->AddRef();
    Close();
    m_pMapping = a_Other.m_pMapping;
    return *this;
}

CFXVirtualFileMapping::~CFXVirtualFileMapping()
{
    Close();
}

void CFXVirtualFileMapping::Close()
{
    if (m_pMapping)
        m_pMapping->Release();
    // The null pointer makes a second Close, such as the destructor's after an explicit one, do
    // nothing.
    m_pMapping = nullptr;
}

void * CFXVirtualFileMapping::MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size)
{
    return m_pMapping ? m_pMapping->MapView(a_Access, a_Offset, a_Size) : nullptr;
}

bool CFXVirtualFileMapping::MapAlignedView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size, void ** a_ppView,
                                           void ** a_ppData)
{
    return m_pMapping && m_pMapping->MapAlignedView(a_Access, a_Offset, a_Size, a_ppView, a_ppData);
}

bool CFXVirtualFileMapping::UnmapView(const void * a_pView)
{
    return m_pMapping && m_pMapping->UnmapView(a_pView);
}

// ---------------------------------------------------------------------------
// The read-ahead block of a module stream
// ---------------------------------------------------------------------------

// One per module stream held by at least one CFXVirtualFileStream, found
// through the registry by the stream's address. Holders are counted under
// the registry's lock; the block and its positions under the entry's own,
// since copies of one file may be used on different threads.
struct SFXVirtualReadAhead
{
    // Takes no reference of its own: the entry exists while it has holders, and each holder keeps
    // a reference of the stream.
    explicit SFXVirtualReadAhead(IRKFileStream2 * a_pStream) : pStream(a_pStream) {}
    ~SFXVirtualReadAhead() { delete[] pBlock; }

    // Moves the module's position back to the logical one and forgets the
    // bytes read ahead.
    bool Drop()
    {
        TSU32 Unread = ReadEnd - ReadPos;
        ReadPos      = 0;
        ReadEnd      = 0;
        // The cast comes before the minus because Unread is unsigned. With 1000 bytes in the block
        // and 300 of them consumed, Unread is 700 and the module is moved by -700; negated as 32
        // bits it would be 4294966596.
        return Unread == 0 || pStream->SetPosition(-static_cast<TSI64>(Unread), ERKFileSeek_Current);
    }

    // Serves what the block still has, then fetches the rest. With 30 bytes left and 100 asked
    // for, 30 are copied, Rest is 70, the block is refilled, 70 more are copied and ReadPos ends
    // at 70. A short refill gives a short count.
    TSU32 Read(char * a_pOut, TSU32 a_Bytes)
    {
        TSU32 Done = ReadEnd - ReadPos < a_Bytes ? ReadEnd - ReadPos : a_Bytes;
        // Before the first refill pBlock is null; Done is 0 then and the copy is skipped.
        if (Done)
        {
            std::memcpy(a_pOut, pBlock + ReadPos, Done);
            ReadPos += Done;
        }
        TSU32 Rest = a_Bytes - Done;
        if (Rest == 0)
            return Done;
        // The block is used up here, so the module stands at the logical
        // position; the block is emptied, since a read past it leaves its
        // bytes behind the position (a seek back must not land in them).
        ReadPos = 0;
        ReadEnd = 0;
        // Large reads go straight to the caller's memory; a stream that
        // cannot seek back could not give back what was read ahead.
        if (bNoBlock || Rest >= CFXVirtualFileStream::ReadAheadSize || !pStream->SetPosition(0, ERKFileSeek_Current))
            return Done + pStream->Read(a_pOut + Done, Rest);
        // The block is allocated by the first small read, so a stream read in large pieces has
        // none. If memory runs out, the read goes to the module directly and still succeeds.
        if (!pBlock)
            pBlock = new (std::nothrow) char[CFXVirtualFileStream::ReadAheadSize];
        if (!pBlock)
            return Done + pStream->Read(a_pOut + Done, Rest);
        TSU32 Got = pStream->Read(pBlock, CFXVirtualFileStream::ReadAheadSize);
        if (Got > CFXVirtualFileStream::ReadAheadSize)
            Got = 0; // a stream reporting more than asked for is not trusted
        // At the end of the file Got is 0, both positions stay 0 and the caller receives just the
        // bytes in Done.
        ReadPos = Got < Rest ? Got : Rest;
        ReadEnd = Got;
        std::memcpy(a_pOut + Done, pBlock, ReadPos);
        return Done + ReadPos;
    }

    bool SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
    {
        // Inside the block read ahead: no call into the module.
        if (a_Origin == ERKFileSeek_Current && ReadEnd != 0 &&
            (a_Offset < 0 ? -a_Offset <= static_cast<TSI64>(ReadPos)
                          : a_Offset <= static_cast<TSI64>(ReadEnd - ReadPos)))
        {
            // With ReadPos 300 and ReadEnd 1000, offsets from -300 to 700 stay in the block. Bytes
            // already consumed can be read again, since the block keeps them until the next refill
            // or drop.
            ReadPos = static_cast<TSU32>(static_cast<TSI64>(ReadPos) + a_Offset);
            return true;
        }
        // A seek from the current position is relative to where the module stands, which is ahead
        // by the unread bytes. It has to be moved back first, or the seek would land too far on.
        if (!Drop())
            return false;
        return pStream->SetPosition(a_Offset, a_Origin);
    }

    bool GetPosition(TSI64 & a_Position)
    {
        TSI64 i64Module = 0;
        if (!pStream->GetPosition(i64Module))
            return false;
        // With the module at 5000 and 700 bytes unread, the logical position is 4300.
        a_Position = i64Module - static_cast<TSI64>(ReadEnd - ReadPos);
        return true;
    }

    IRKFileStream2 * const pStream;
    TSU32                  Holders = 0;
    std::mutex             Lock;
    char *                 pBlock  = nullptr;
    // ReadPos <= ReadEnd holds throughout. The bytes from ReadPos up to ReadEnd are read but not
    // yet handed out, and the module's position matches ReadEnd; both are 0 when nothing is held.
    TSU32                  ReadPos = 0;
    TSU32                  ReadEnd = 0;
    // Set for good once a read-write mapping was handed out: bytes written
    // through its views must show in every later read.
    bool bNoBlock = false;
};

namespace
{
    struct SReadAheadRegistry
    {
        std::mutex                                                  Lock;
        // The address can serve as key because the holders keep the stream alive for as long as
        // its entry is listed.
        std::unordered_map<IRKFileStream2 *, SFXVirtualReadAhead *> Entries;
    };

    // Made on first use and never destroyed, so that files closed by static
    // destructors still find it.
    SReadAheadRegistry & Registry()
    {
        static SReadAheadRegistry * s_pRegistry = new SReadAheadRegistry;
        return *s_pRegistry;
    }
} // namespace

// ---------------------------------------------------------------------------
// CFXVirtualFileStream
// ---------------------------------------------------------------------------

CFXVirtualFileStream::CFXVirtualFileStream(IRKFileStream2 * a_pStream) : m_pStream(nullptr), m_pShared(nullptr)
{
    if (a_pStream)
    {
        // Attach takes over a reference, so one is added for it; the caller keeps its own.
        a_pStream->AddRef();
        Attach(a_pStream);
    }
}

// The copy joins the same entry, so both objects share one position: a read through one moves the
// other on.
CFXVirtualFileStream::CFXVirtualFileStream(const CFXVirtualFileStream & a_Other)
    : CFXVirtualFileStream(a_Other.m_pStream)
{
}

CFXVirtualFileStream & CFXVirtualFileStream::operator=(const CFXVirtualFileStream & a_Other)
{
    if (this == &a_Other)
        return *this;
    IRKFileStream2 * pStream = a_Other.m_pStream;
    if (pStream)
        pStream->AddRef();
    Close();
    if (pStream)
        Attach(pStream);
    return *this;
}

CFXVirtualFileStream::~CFXVirtualFileStream()
{
    Close();
}

// Takes over one reference from the caller, which the matching Close releases. The object must be
// closed before, since the old pointers are overwritten without being released.
void CFXVirtualFileStream::Attach(IRKFileStream2 * a_pStream)
{
    SReadAheadRegistry &        Reg = Registry();
    std::lock_guard<std::mutex> Guard(Reg.Lock);
    // A stream not listed yet gets a null entry from operator[], which the test below fills
    // through the reference.
    SFXVirtualReadAhead *&      pEntry = Reg.Entries[a_pStream];
    if (!pEntry)
        pEntry = g_FXNew<SFXVirtualReadAhead>(a_pStream);
    ++pEntry->Holders;
    m_pShared = pEntry;
    m_pStream = a_pStream;
}

bool CFXVirtualFileStream::Create(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                  TSU32 a_Share, TSU32 a_Flags, SRKAsynFileReadDesc * a_pDesc)
{
    // The old stream goes first, so a failed Create leaves the object closed and not on its former
    // file.
    Close();
    // The module's reference is the one held.
    IRKFileStream2 * pStream = System().CreateFileA(a_strPath, a_Create, a_Access, a_Share, a_Flags, a_pDesc);
    if (pStream)
        Attach(pStream);
    return m_pStream != nullptr;
}

// An object without a stream counts as ready, so this does not tell whether a file is open.
bool CFXVirtualFileStream::IsReady() const
{
    return !m_pStream || m_pStream->GetState() == s_StateReady;
}

void CFXVirtualFileStream::Close()
{
    if (!m_pStream)
        return;
    {
        SReadAheadRegistry &        Reg = Registry();
        std::lock_guard<std::mutex> Guard(Reg.Lock);
        if (--m_pShared->Holders == 0)
        {
            // The entry leaves the registry before the stream is released. Afterwards a new stream
            // could get the same address and would find the old entry with its stale positions.
            Reg.Entries.erase(m_pStream);
            // Whoever still holds the module's stream finds it at the
            // logical position.
            m_pShared->Drop();
            // The entry's own lock is not needed here: this was the last holder, and a new one
            // would have to pass the registry's lock, which is held.
            g_FXDelete(m_pShared);
        }
    }
    // Released after the entry is gone, because its Drop still seeks in the stream.
    m_pStream->Release();
    m_pStream = nullptr;
    m_pShared = nullptr;
}

// Returns the stream without adding a reference. The module stands at the logical position on
// return, but a later Read through this class can move it ahead again, so the pointer has to be
// fetched anew before each direct use.
IRKFileStream2 * CFXVirtualFileStream::GetInterface() const
{
    if (m_pStream)
    {
        std::lock_guard<std::mutex> Guard(m_pShared->Lock);
        m_pShared->Drop();
    }
    return m_pStream;
}

bool CFXVirtualFileStream::GetFileInformation(SRKFileData & a_Data) const
{
    return m_pStream && m_pStream->GetFileInformation(a_Data);
}

TSU32 CFXVirtualFileStream::Read(void * a_pBuffer, TSU32 a_Bytes) const
{
    if (!m_pStream || !a_pBuffer || a_Bytes == 0)
        return 0;
    std::lock_guard<std::mutex> Guard(m_pShared->Lock);
    TSU32 const                 Got = m_pShared->Read(static_cast<char *>(a_pBuffer), a_Bytes);
    // A read that ends short before the file's known length is a read
    // error (a volume cut under its mount, a failing device), not the end.
    SRKFileData Data{};
    TSI64       i64Position = 0;
    // In a file of 1000 bytes, a short read that stops at 600 sets the failed flag; one that stops
    // at 1000 is the ordinary end. If the length or the position cannot be had, the flag is left
    // alone.
    if (Got < a_Bytes && m_pStream->GetFileInformation(Data) && m_pShared->GetPosition(i64Position) &&
        i64Position < static_cast<TSI64>((static_cast<TSU64>(Data.FileSizeHigh) << 32) | Data.FileSizeLow))
        SetFailed();
    return Got;
}

TSU32 CFXVirtualFileStream::Write(const void * a_pBuffer, TSU32 a_Bytes)
{
    if (!m_pStream)
        return 0;
    std::lock_guard<std::mutex> Guard(m_pShared->Lock);
    // Without this the bytes would land where the read-ahead stopped: with 1000 bytes read ahead
    // and 300 consumed, at 1000 and not at 300. It also discards the block, whose bytes the write
    // may make stale.
    if (!m_pShared->Drop())
        return 0;
    return m_pStream->Write(a_pBuffer, a_Bytes);
}

bool CFXVirtualFileStream::GetPosition(TSI64 & a_Position) const
{
    if (!m_pStream)
        return false;
    std::lock_guard<std::mutex> Guard(m_pShared->Lock);
    return m_pShared->GetPosition(a_Position);
}

bool CFXVirtualFileStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    if (!m_pStream)
        return false;
    std::lock_guard<std::mutex> Guard(m_pShared->Lock);
    return m_pShared->SetPosition(a_Offset, a_Origin);
}

CFXVirtualFileMapping CFXVirtualFileStream::CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)
{
    if (!m_pStream)
        return CFXVirtualFileMapping();
    IRKFileMapping2 * pMapping = nullptr;
    {
        std::lock_guard<std::mutex> Guard(m_pShared->Lock);
        pMapping = m_pStream->CreateMapping(a_Protection, a_Size);
        // The block is given up on the shared entry, so the copies of this stream stop using it
        // too. Mappings of another protection leave it in use.
        if (pMapping && a_Protection == ERKFileMapProtection_ReadWrite)
        {
            m_pShared->Drop();
            m_pShared->bNoBlock = true;
        }
    }
    CFXVirtualFileMapping Mapping(pMapping); // adds a reference
    if (pMapping)
        pMapping->Release(); // the module's own, so that exactly one is held
    return Mapping;
}

// ---------------------------------------------------------------------------
// CFXVirtualFile
// ---------------------------------------------------------------------------

CFXVirtualFile::CFXVirtualFile() = default;

CFXVirtualFile::CFXVirtualFile(const bCString & a_strPath) : m_strPath(a_strPath) {}

CFXVirtualFile::CFXVirtualFile(const CFXVirtualFileStream & a_Stream, const bCString & a_strPath)
    : m_strPath(a_strPath), m_Stream(a_Stream)
{
}

// Path and stream are taken over, while the CFXIOStream base starts fresh. Both files then read
// and write at one common position.
CFXVirtualFile::CFXVirtualFile(const CFXVirtualFile & a_Other)
    : CFXIOStream(), m_strPath(a_Other.m_strPath), m_Stream(a_Other.m_Stream)
{
}

CFXVirtualFile & CFXVirtualFile::operator=(const CFXVirtualFile & a_Other)
{
    m_strPath = a_Other.m_strPath;
    m_Stream  = a_Other.m_Stream;
    return *this;
}

CFXVirtualFile::~CFXVirtualFile()
{
    m_Stream.Close();
}

// Sets the path and opens nothing, so it returns true for a path that names no file as well; that
// shows when Open is called.
bool CFXVirtualFile::Create(const bCString & a_strPath)
{
    m_Stream.Close();
    m_strPath = a_strPath;
    return true;
}

void CFXVirtualFile::Destroy()
{
    m_Stream.Close();
    m_strPath.Clear();
}

// When opening fails, the file is closed but keeps its path, so the queries by path still work.
bool CFXVirtualFile::Open(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                          SRKAsynFileReadDesc * a_pDesc)
{
    m_Stream.Close();
    return m_Stream.Create(m_strPath, a_Create, a_Access, a_Share, a_Flags, a_pDesc);
}

TSU32 CFXVirtualFile::Read(void * a_pBuffer, TSU32 a_Bytes) const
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

TSU32 CFXVirtualFile::Write(const void * a_pBuffer, TSU32 a_Bytes)
{
    return m_Stream.Write(a_pBuffer, a_Bytes);
}

bool CFXVirtualFile::GetPosition(TSI64 & a_Position) const
{
    return m_Stream.GetPosition(a_Position);
}

bool CFXVirtualFile::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    return m_Stream.SetPosition(a_Offset, a_Origin);
}

// An open file is asked through its stream, a closed one by its path. Failure gives s_NoAttributes
// either way.
TSU32 CFXVirtualFile::GetAttributes() const
{
    if (m_Stream.IsOpen())
    {
        SRKFileData Data{};
        return m_Stream.GetFileInformation(Data) ? Data.Attributes : s_NoAttributes;
    }
    return System().GetFileAttributesA(m_strPath);
}

bool CFXVirtualFile::MatchesMask(TSU32 a_Mask) const
{
    TSU32 Attributes = GetAttributes();
    // All bits of the mask must be set, whereas TestAttribute is content with one. For attributes
    // 1 and mask 3 this is false and TestAttribute true; for mask 0 this is true for a file that
    // is found and TestAttribute false.
    return Attributes != s_NoAttributes && (Attributes & a_Mask) == a_Mask;
}

bool CFXVirtualFile::Exists() const
{
    return m_Stream.IsOpen() || GetAttributes() != s_NoAttributes;
}

bool CFXVirtualFile::TestAttribute(TSU32 a_Bit) const
{
    TSU32 Attributes = GetAttributes();
    return Attributes != s_NoAttributes && (Attributes & a_Bit) != 0;
}

bCString CFXVirtualFile::GetVirtualRootPath() const
{
    bCString strRoot;
    System().PathGetRootDirectory(m_strPath, strRoot);
    return strRoot;
}

bCString CFXVirtualFile::GetPhysicalRootPath() const
{
    bCString strPhysical;
    System().VirtualToPhysicalPath(GetVirtualRootPath(), strPhysical);
    return strPhysical;
}

bCString CFXVirtualFile::GetFileName() const
{
    bCString strName;
    System().PathGetFileName(m_strPath, strName);
    return strName;
}

bCString CFXVirtualFile::GetFileTitleA() const
{
    bCString strTitle;
    System().PathGetFileTitle(GetFileName(), strTitle);
    return strTitle;
}

bCString CFXVirtualFile::GetFileExtension() const
{
    bCString strExtension;
    System().PathGetFileExtension(GetFileName(), strExtension);
    return strExtension;
}

bCString CFXVirtualFile::GetPhysicalFilePath() const
{
    bCString strPhysical;
    // The output is cleared on failure, so an empty string tells the caller that there is no
    // physical path.
    if (!System().VirtualToPhysicalPath(m_strPath, strPhysical))
        strPhysical.Clear();
    return strPhysical;
}

bool CFXVirtualFile::GetFileTimes(SRKFileTime * a_pCreation, SRKFileTime * a_pModification,
                                  SRKFileTime * a_pLastAccess) const
{
    if (!m_Stream.IsOpen())
        return System().GetFileTimes(m_strPath, a_pCreation, a_pModification, a_pLastAccess);
    SRKFileData Data{};
    if (!m_Stream.GetFileInformation(Data))
        return false;
    return g_FXGetFileTimes(Data, a_pCreation, a_pModification, a_pLastAccess);
}

// For an open file, 0 stands for an empty file and for a failed query alike.
TSU64 CFXVirtualFile::GetFileSize() const
{
    if (!m_Stream.IsOpen())
        return System().GetFileSize(m_strPath);
    SRKFileData Data{};
    if (!m_Stream.GetFileInformation(Data))
        return 0;
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
    // High 1 and low 5 give 4294967301.
    return (static_cast<TSU64>(Data.FileSizeHigh) << 32) | Data.FileSizeLow;
}

// ---------------------------------------------------------------------------
// CFXVirtualFileFind
// ---------------------------------------------------------------------------

CFXVirtualFileFind::CFXVirtualFileFind() : m_pFind(nullptr) {}

CFXVirtualFileFind::~CFXVirtualFileFind()
{
    Close();
}

bool CFXVirtualFileFind::FindFile(const bCString & a_strPattern)
{
    Close();
    // The path calls below change their argument in place, so they work on a copy.
    bCString strPattern = a_strPattern;
    System().PathMakeVirtualFile(strPattern);
    System().PathCanonicalize(strPattern);
    // StartEntries supplies the record that the first match is written to. If nothing matches,
    // m_pFind is null and FindNext answers false.
    m_pFind = System().FindFirstFileA(strPattern, StartEntries());
    if (!m_pFind)
        return false;
    System().PathGetRootDirectory(a_strPattern, m_strRootPath);
    return true;
}

bool CFXVirtualFileFind::FindFile(const bCString & a_strDirectory, const bCString & a_strMask)
{
    bCString strPattern = a_strDirectory;
    System().PathMakeVirtualDirectory(strPattern);
    // An empty mask stands for "*.*". The mask is appended as it is, so the separator has to come
    // from PathMakeVirtualDirectory.
    strPattern += a_strMask.IsEmpty() ? bCString("*.*") : a_strMask;
    return FindFile(strPattern);
}

bool CFXVirtualFileFind::FindNext()
{
    if (!m_pFind)
        return false;
    // The next match goes into the entry that AdvanceEntries hands out; when there is none, the
    // search stops with false.
    SRKFileFind * pNext = AdvanceEntries();
    return pNext && System().FindNextFileA(m_pFind, *pNext);
}

// Ends the search and then gives up its entries. It may be called without a search running, as
// FindFile does before each new one.
void CFXVirtualFileFind::Close()
{
    if (m_pFind)
        System().FindClose(m_pFind);
    m_pFind = nullptr;
    ReleaseEntries();
}

bCString CFXVirtualFileFind::GetPhysicalRootPath() const
{
    bCString strPhysical;
    System().VirtualToPhysicalPath(m_strRootPath, strPhysical);
    return strPhysical;
}

bCString CFXVirtualFileFind::GetFileTitleA() const
{
    bCString strTitle;
    System().PathGetFileTitle(GetFileNameA(), strTitle);
    return strTitle;
}

bCString CFXVirtualFileFind::GetFileExtensionA() const
{
    bCString strExtension;
    System().PathGetFileExtension(GetFileNameA(), strExtension);
    return strExtension;
}

bCString CFXVirtualFileFind::GetPhysicalFilePath() const
{
    // There may be no current entry, for instance before a search; the path is then empty.
    const SRKFileFind * pCurrent = GetCurrent();
    return pCurrent ? pCurrent->PhysicalPath : bCString();
}
