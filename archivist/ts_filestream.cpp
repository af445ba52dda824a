/*
 * Implements the streams behind one common interface: growing memory, plain files, files loaded
 * whole into memory, and packed files that are either loaded or read in place from their volume.
 * The loaded kinds fill a memory stream when opened and then serve reads from it with a position
 * of their own. Streams that read in place add the file's offset in the volume and use positioned
 * reads where the volume is a plain file, otherwise a seek and read under a lock. Reads and writes
 * return the count of bytes moved, so 0 stands for failure as well as for the end. A mapping made
 * from a file stream refers back to that stream and keeps it alive.
 */
#include "archivist/ts_filestream.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "archivist/ts_compressor.h"
#include "archivist/ts_filemapping.h"
#include "archivist/ts_packedfile.h"

namespace
{
    // The seek rule of the memory, buffered and direct streams: Begin takes
    // the offset, Current adds it, End counts it back from the end.
    bool ComputePosition(TSU64 a_Current, TSU64 a_Size, TSI64 a_Offset, ERKFileSeek a_Origin, TSI64 & a_Result)
    {
        // An End offset is subtracted, so a positive one moves towards the start: size 100 and
        // offset 10 give 90. The result may be negative or past the end; the callers check that.
        switch (a_Origin)
        {
        case ERKFileSeek_Begin:
            a_Result = a_Offset;
            return true;
        case ERKFileSeek_Current:
            // The builtin returns true on overflow, which turns into a failed seek.
            if (__builtin_add_overflow(static_cast<TSI64>(a_Current), a_Offset, &a_Result))
                return false;
            return true;
        case ERKFileSeek_End:
            if (__builtin_sub_overflow(static_cast<TSI64>(a_Size), a_Offset, &a_Result))
                return false;
            return true;
        default:
            return false;
        }
    }

    // Positions of the buffered and direct streams: the high word must be 0
    // and the size not passed.
    bool SeekBounded(TSU64 & a_Position, TSU32 a_Size, TSI64 a_Offset, ERKFileSeek a_Origin)
    {
        // The result goes to a local first, so a refused seek leaves the position as it was.
        TSI64 iResult;
        if (!ComputePosition(a_Position, a_Size, a_Offset, a_Origin, iResult))
            return false;
        // A position equal to the size is valid; it is the end, where reads return 0.
        if (iResult < 0 || (static_cast<TSU64>(iResult) >> 32) != 0 || static_cast<TSU64>(iResult) > a_Size)
            return false;
        a_Position = static_cast<TSU64>(iResult);
        return true;
    }

    // Records of a few bytes are the common write: they are copied inline
    // (two overlapping fixed-size moves) instead of through a library call.
    inline void CopySmallOrLarge(TSU8 * a_pTarget, const void * a_pSource, TSU32 a_Size)
    {
        const TSU8 * pSource = static_cast<const TSU8 *>(a_pSource);
        // For 11 bytes the head covers bytes 0 to 7 and the tail bytes 3 to 10; the shared bytes 3
        // to 7 are written twice with the same values. Below 8 bytes the tail would start before
        // the source, so smaller sizes need the next branch.
        if (a_Size >= 8 && a_Size <= 16)
        {
            TSU64 u64Head, u64Tail;
            std::memcpy(&u64Head, pSource, 8);
            std::memcpy(&u64Tail, pSource + a_Size - 8, 8);
            std::memcpy(a_pTarget, &u64Head, 8);
            std::memcpy(a_pTarget + a_Size - 8, &u64Tail, 8);
        }
        else if (a_Size >= 4 && a_Size < 8)
        {
            // The same scheme with 4-byte moves: for 5 bytes, bytes 0 to 3 and bytes 1 to 4.
            TSU32 Head, Tail;
            std::memcpy(&Head, pSource, 4);
            std::memcpy(&Tail, pSource + a_Size - 4, 4);
            std::memcpy(a_pTarget, &Head, 4);
            std::memcpy(a_pTarget + a_Size - 4, &Tail, 4);
        }
        else if (a_Size < 4)
        {
            for (TSU32 i = 0; i < a_Size; ++i)
                a_pTarget[i] = pSource[i];
        }
        else
        {
            std::memcpy(a_pTarget, pSource, a_Size);
        }
    }

    // Corekit's file handles are the descriptors themselves cast to pointers.
    int DescriptorOf(void * a_hFile)
    {
        if (!g_RKIsValidFileHandle(a_hFile))
            return -1;
        std::intptr_t iValue = reinterpret_cast<std::intptr_t>(a_hFile);
        // Values outside the range of an int would be cut by the cast and could name another
        // descriptor.
        return iValue < 0 || iValue > 0x7FFFFFFF ? -1 : static_cast<int>(iValue);
    }

    // The lock under which a volume stream without positioned reads is
    // sought and read: one of a few, chosen by the stream's address, so that
    // the direct streams of one volume always take the same one. The locks
    // are never destroyed; nothing else is taken while one is held.
    std::mutex & SeekAndReadLock(const IRKFileStream2 * a_pStream)
    {
        constexpr std::size_t s_Count  = 16;
        static std::mutex *   s_pLocks = new std::mutex[s_Count];
        std::uintptr_t        Key      = reinterpret_cast<std::uintptr_t>(a_pStream);
        // The lowest four bits are dropped before the choice, as aligned addresses differ little
        // there. Address 0x1230 gives 0x123 and so lock 3. Two volumes may share a lock, which
        // costs waiting but does no harm to the result.
        return s_pLocks[(Key >> 4) % s_Count];
    }

    // Moves the memory stream to the caller's position before reading, so whatever position it had
    // does not matter. The caller's position advances by the bytes really read.
    TSU32 ReadFromMemory(CRKMemoryStream * a_pMemory, TSU64 & a_Position, void * a_pBuffer, TSU32 a_Size)
    {
        if (!a_pMemory || !a_pMemory->SetPosition(static_cast<TSI64>(a_Position), ERKFileSeek_Begin))
            return 0;
        TSU32 Read = a_pMemory->Read(a_pBuffer, a_Size);
        a_Position += Read;
        return Read;
    }
} // namespace

// ---------------------------------------------------------------------------
// CRKStream
// ---------------------------------------------------------------------------

CRKStream::CRKStream() : m_State(1) {}

TSU32 CRKStream::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKFileStream2)
        return g_RKAnswerInterface(static_cast<IRKFileStream2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

TSU32 CRKStream::GetState()
{
    return m_State;
}

bool CRKStream::CompressFrom(IRKFileStream2 * a_pSource, IRKCompressor2 * a_pCompressor)
{
    if (!a_pSource || !a_pCompressor)
        return false;
    // This stream is the target, the argument the source; the compressor drives both.
    return a_pCompressor->Compress(a_pSource, this);
}

bool CRKStream::DecompressFrom(IRKFileStream2 * a_pSource, IRKCompressor2 * a_pCompressor)
{
    if (!a_pSource || !a_pCompressor)
        return false;
    return a_pCompressor->Decompress(a_pSource, this);
}

// ---------------------------------------------------------------------------
// CRKMemoryStream
// ---------------------------------------------------------------------------

CRKMemoryStream::CRKMemoryStream() : m_Position(0) {}

CRKMemoryStream::~CRKMemoryStream() = default;

TSU32 CRKMemoryStream::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    // Asking for this ID yields the class pointer itself, so the caller must cast the result back
    // to exactly this class. The added reference belongs to the caller.
    if (a_ppOut && a_ID == IID_CRKMemoryStream)
    {
        AddRef();
        *a_ppOut = this;
        return RK_S_OK;
    }
    return CRKStream::QueryInterface(a_ID, a_ppOut);
}

bool CRKMemoryStream::GetFileInformation(SRKFileData & a_Data)
{
    // Only the size is filled in; times and attributes keep what the caller had in them.
    a_Data.FileSizeHigh = 0;
    a_Data.FileSizeLow  = m_Array.GetLength();
    return true;
}

// Memory streams offer no mapping; the buffered file streams build theirs over the buffer instead.
IRKFileMapping2 * CRKMemoryStream::CreateMapping(ERKFileMapProtection, TSU64)
{
    return nullptr;
}

bool CRKMemoryStream::GetPosition(TSI64 & a_Position)
{
    a_Position = static_cast<TSI64>(m_Position);
    return true;
}

bool CRKMemoryStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    TSI64 iResult;
    if (!ComputePosition(m_Position, m_Array.GetLength(), a_Offset, a_Origin, iResult))
        return false;
    // Keeps the position within the length, which Write relies on. The length itself is allowed,
    // so that a write there appends.
    if (iResult < 0 || static_cast<TSU64>(iResult) > m_Array.GetLength())
        return false;
    m_Position = static_cast<TSU64>(iResult);
    return true;
}

TSU32 CRKMemoryStream::Read(void * a_pBuffer, TSU32 a_Size)
{
    TSU32 Length = m_Array.GetLength();
    if (m_Position >= Length || !a_pBuffer)
        return 0;
    // Cannot go below zero, as the position was just found to be less than the length.
    TSU64 u64Available = Length - m_Position;
    TSU32 Count        = a_Size < u64Available ? a_Size : static_cast<TSU32>(u64Available);
    std::memcpy(a_pBuffer, m_Array.GetBuffer() + m_Position, Count);
    m_Position += Count;
    return Count;
}

// Overwrites from the position on and extends the array when needed. It is all or nothing: a
// failure returns 0 and leaves the position alone.
TSU32 CRKMemoryStream::Write(const void * a_pBuffer, TSU32 a_Size)
{
    if (a_Size == 0 || !a_pBuffer)
        return 0;
    // The position never lies beyond the length, so every byte that the
    // write exposes is written at once and needs no clearing first.
    TSU64 u64New = m_Position + a_Size;
    if (u64New > CRKByteArray::ms_MaxLength || !m_Array.GrowForOverwrite(static_cast<TSU32>(u64New)))
        return 0;
    CopySmallOrLarge(m_Array.GetBuffer() + m_Position, a_pBuffer, a_Size);
    m_Position = u64New;
    return a_Size;
}

// Makes room for bytes at the position and steps over them, so the caller can fill them in
// directly. The pointer should be used before the array changes size again, since that may move
// the buffer.
TSU8 * CRKMemoryStream::Reserve(TSU32 a_Size)
{
    TSU64 u64New = m_Position + a_Size;
    if (u64New > CRKByteArray::ms_MaxLength)
        return nullptr;
    // The length is set only to grow. At position 20 of 100 bytes, reserving 10 must leave the
    // length at 100 rather than cut it to 30.
    if (u64New > m_Array.GetLength() && !m_Array.SetLength(static_cast<TSU32>(u64New)))
        return nullptr;
    TSU64 u64Old = m_Position;
    m_Position   = u64New;
    return m_Array.GetBuffer() + u64Old;
}

// The reading counterpart of Reserve: returns the bytes in place without a copy. Unlike Read it
// gives nothing at all when fewer bytes remain than asked for.
TSU8 * CRKMemoryStream::Take(TSU32 a_Size)
{
    if (m_Position + a_Size > m_Array.GetLength())
        return nullptr;
    TSU64 u64Old = m_Position;
    m_Position += a_Size;
    return m_Array.GetBuffer() + u64Old;
}

bool CRKMemoryStream::SetSize(TSU32 a_Size)
{
    if (!m_Array.SetLength(a_Size))
        return false;
    // Shrinking pulls the position back to the new end, so it stays within the length.
    if (m_Position > a_Size)
        m_Position = a_Size;
    return true;
}

bool CRKMemoryStream::Encrypt(CRKEncryptor * a_pEncryptor)
{
    // Works in place on the whole buffer, wherever the position stands.
    return a_pEncryptor && a_pEncryptor->Encrypt(m_Array.GetBuffer(), m_Array.GetLength());
}

bool CRKMemoryStream::Decrypt(CRKEncryptor * a_pEncryptor)
{
    return a_pEncryptor && a_pEncryptor->Decrypt(m_Array.GetBuffer(), m_Array.GetLength());
}

bool CRKMemoryStream::CompressBuffer(const void * a_pData, TSU32 a_Size, CRKCompressor * a_pCompressor,
                                     TSU32 & a_CompressedSize)
{
    a_CompressedSize = 0;
    if (!a_pCompressor)
        return false;
    bool bOk         = a_pCompressor->CompressBuffer(a_pData, a_Size, m_Array);
    // The size is that of the whole array and is set on failure too, so the return value has to be
    // checked first.
    a_CompressedSize = m_Array.GetLength();
    // The array may have become shorter, with or without success, so the position is brought back
    // inside.
    if (m_Position > m_Array.GetLength())
        m_Position = m_Array.GetLength();
    return bOk;
}

bool CRKMemoryStream::DecompressBuffer(const void * a_pData, TSU32 a_Size, CRKCompressor * a_pCompressor,
                                       TSU32 a_DecodedSize)
{
    if (!a_pCompressor)
        return false;
    bool bOk = a_pCompressor->DecompressBuffer(a_pData, a_Size, m_Array, a_DecodedSize);
    // As in CompressBuffer, the position must not lie beyond the decoded data.
    if (m_Position > m_Array.GetLength())
        m_Position = m_Array.GetLength();
    return bOk;
}

// ---------------------------------------------------------------------------
// CRKStaticMemoryStream
// ---------------------------------------------------------------------------

CRKStaticMemoryStream::CRKStaticMemoryStream() : m_bInUse(false)
{
    m_Array.Reserve(ms_InitialCapacity);
}

// References are not counted here: holders may pair AddRef and Release as with other streams
// without destroying the shared object. Use is governed by LockShared and UnlockShared instead.
TSU32 CRKStaticMemoryStream::AddRef()
{
    return 1;
}

TSU32 CRKStaticMemoryStream::Release()
{
    return 1;
}

bool CRKStaticMemoryStream::LockShared()
{
    // The file-access thread and the callers race for the stream: the flag
    // is taken in one atomic step.
    if (m_bInUse.Exchange(true, bEAtomicOrder_Acquire))
        return false;
    // Cleared only once the flag is won; a caller that lost must not wipe the holder's data. This
    // also sets the position to 0.
    SetSize(0);
    return true;
}

void CRKStaticMemoryStream::UnlockShared()
{
    // The release order pairs with the acquire in LockShared, so the next holder sees the finished
    // changes of this one. There is no check of who calls, so only the holder may do it.
    m_bInUse.Store(false, bEAtomicOrder_Release);
}

bool CRKStaticMemoryStream::IsLockedShared() const
{
    // Only a snapshot: another thread may take or free the stream right after. To claim it, use
    // the result of LockShared.
    return m_bInUse.Load(bEAtomicOrder_Acquire);
}

// ---------------------------------------------------------------------------
// CRKPhysicalFileStream
// ---------------------------------------------------------------------------

CRKPhysicalFileStream::CRKPhysicalFileStream() : m_hFile(RK_INVALID_HANDLE_VALUE) {}

CRKPhysicalFileStream::~CRKPhysicalFileStream()
{
    if (g_RKIsValidFileHandle(m_hFile))
        g_RKCloseFile(m_hFile);
}

bool CRKPhysicalFileStream::GetFileInformation(SRKFileData & a_Data)
{
    return g_RKGetFileInformation(m_hFile, a_Data);
}

IRKFileMapping2 * CRKPhysicalFileStream::CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)
{
    if (!g_RKIsValidFileHandle(m_hFile))
        return nullptr;
    void * hMapping = g_RKCreateFileMapping(m_hFile, a_Protection, a_Size, nullptr);
    if (!hMapping)
        return nullptr;
    // The mapping takes over the system handle and adds a reference on this stream, so the file
    // stays open as long as the mapping exists. The caller receives one reference on the mapping.
    CRKPhysicalFileMapping * pMapping = g_RKNewObject<CRKPhysicalFileMapping>(hMapping, this);
    pMapping->AddRef();
    return pMapping;
}

bool CRKPhysicalFileStream::GetPosition(TSI64 & a_Position)
{
    return g_RKGetFilePointer(m_hFile, a_Position);
}

bool CRKPhysicalFileStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    // The origin is passed on as it is; the position lives in the file handle, not in this object.
    return g_RKSetFilePointer(m_hFile, a_Offset, nullptr, a_Origin);
}

TSU32 CRKPhysicalFileStream::Read(void * a_pBuffer, TSU32 a_Size)
{
    TSU32 Read = 0;
    // A failure and the end of the file both return 0 and cannot be told apart by the caller.
    if (!g_RKReadFile(m_hFile, a_pBuffer, a_Size, &Read))
        return 0;
    return Read;
}

TSU32 CRKPhysicalFileStream::Write(const void * a_pBuffer, TSU32 a_Size)
{
    TSU32 Written = 0;
    if (!g_RKWriteFile(m_hFile, a_pBuffer, a_Size, &Written))
        return 0;
    return Written;
}

// Reads at an absolute offset without using or moving the file pointer. It repeats short reads
// until the size is reached or the file ends: asked for 100 bytes with 60 left, it returns 60.
TSU32 CRKPhysicalFileStream::ReadAt(TSU64 a_Offset, void * a_pBuffer, TSU32 a_Size)
{
    int iFd = DescriptorOf(m_hFile);
    // The last test keeps offset plus size within the signed 64-bit range, so the sums in the loop
    // cannot overflow.
    if (iFd < 0 || (!a_pBuffer && a_Size > 0) || a_Offset > static_cast<TSU64>(INT64_MAX) - a_Size)
        return 0;
    TSU32 Done = 0;
    while (Done < a_Size)
    {
        ssize_t iRead =
            ::pread(iFd, static_cast<char *>(a_pBuffer) + Done, a_Size - Done, static_cast<off_t>(a_Offset + Done));
        if (iRead < 0)
        {
            // A signal interrupted the call before any byte was read; the same piece is tried
            // again.
            if (errno == EINTR)
                continue;
            // An error discards the count even if earlier rounds read something, so the caller
            // does not take a broken read for the end of the file.
            return 0;
        }
        if (iRead == 0)
            break;
        Done += static_cast<TSU32>(iRead);
    }
    return Done;
}

// On success the stream owns the handle and closes it in its destructor. If a file is already open
// the call is refused and the new handle stays with the caller.
bool CRKPhysicalFileStream::Attach(void * a_hFile)
{
    if (g_RKIsValidFileHandle(m_hFile))
        return false;
    m_hFile = a_hFile;
    return g_RKIsValidFileHandle(m_hFile);
}

bool CRKPhysicalFileStream::Open(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                 TSU32 a_Share, TSU32 a_Flags)
{
    if (g_RKIsValidFileHandle(m_hFile))
        return false;
    // A name with a NUL inside would open the file named by its first part.
    if (std::strlen(a_strPath.GetText()) != static_cast<std::size_t>(a_strPath.GetLength()))
        return false;
    void * hFile =
        g_RKCreateFile(a_strPath.GetText(), a_Create, a_Access, a_Share, a_Flags | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (!g_RKIsValidFileHandle(hFile))
        return false;
    m_hFile = hFile;
    return true;
}

bool CRKPhysicalFileStream::Close()
{
    if (!g_RKIsValidFileHandle(m_hFile))
        return false;
    bool bOk = g_RKCloseFile(m_hFile);
    // The handle is forgotten even when closing failed, so the destructor does not close it a
    // second time.
    g_RKInvalidateFileHandle(m_hFile);
    return bOk;
}

// ---------------------------------------------------------------------------
// CRKPhysicalBufferedFileStream
// ---------------------------------------------------------------------------

CRKPhysicalBufferedFileStream::CRKPhysicalBufferedFileStream() : m_pMemory(nullptr), m_Position(0), m_Size(0) {}

CRKPhysicalBufferedFileStream::~CRKPhysicalBufferedFileStream()
{
    if (m_pMemory)
        m_pMemory->Release();
}

IRKFileMapping2 * CRKPhysicalBufferedFileStream::CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)
{
    CRKPhysicalBufferedFileMapping * pMapping = g_RKNewObject<CRKPhysicalBufferedFileMapping>();
    // The reference is taken before SetStream, so the Release on failure frees the new object. A
    // stream that is not open has no memory and is refused there.
    pMapping->AddRef();
    if (!pMapping->SetStream(this, static_cast<TSU32>(a_Protection), a_Size))
    {
        pMapping->Release();
        return nullptr;
    }
    return pMapping;
}

bool CRKPhysicalBufferedFileStream::GetPosition(TSI64 & a_Position)
{
    a_Position = static_cast<TSI64>(m_Position);
    return true;
}

bool CRKPhysicalBufferedFileStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    return SeekBounded(m_Position, m_Size, a_Offset, a_Origin);
}

TSU32 CRKPhysicalBufferedFileStream::Read(void * a_pBuffer, TSU32 a_Size)
{
    return ReadFromMemory(m_pMemory, m_Position, a_pBuffer, a_Size);
}

TSU32 CRKPhysicalBufferedFileStream::Write(const void *, TSU32)
{
    return 0;
}

// Loads the whole file into a new memory stream, which becomes this stream's content only after
// the read is complete. The file handle stays open until the stream is closed or destroyed.
bool CRKPhysicalBufferedFileStream::Open(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                         TSU32 a_Share, TSU32 a_Flags)
{
    if (a_Create != ERKFileCreate_OpenExisting || a_Access != ERKFileAccess_Read)
        return false;
    if (!CRKPhysicalFileStream::Open(a_strPath, a_Create, a_Access, a_Share, a_Flags))
        return false;
    TSI64 iSize = 0;
    // The memory holds 31 bits: larger files are refused rather than cut.
    if (!g_RKGetFileSize(m_hFile, iSize) || iSize < 0 || iSize > static_cast<TSI64>(CRKByteArray::ms_MaxLength))
    {
        // The base version is named because only the handle has to be undone here; no memory has
        // been installed yet.
        CRKPhysicalFileStream::Close();
        return false;
    }
    CRKMemoryStream * pMemory = g_RKNewObject<CRKMemoryStream>();
    pMemory->AddRef();
    TSU32 Size = static_cast<TSU32>(iSize);
    TSU32 Read = 0;
    // The read loops until the whole file is in; a file that shrank in the
    // meantime fails the open.
    if (!pMemory->SetSize(Size) || !g_RKReadFile(m_hFile, pMemory->GetBuffer(), Size, &Read) || Read != Size)
    {
        pMemory->Release();
        CRKPhysicalFileStream::Close();
        return false;
    }
    if (m_pMemory)
        m_pMemory->Release();
    m_pMemory  = pMemory;
    m_Position = 0;
    // From here on this size bounds seeks, while reads are bounded by the memory itself.
    m_Size     = m_pMemory->GetLength();
    return true;
}

bool CRKPhysicalBufferedFileStream::Close()
{
    if (m_pMemory)
    {
        m_pMemory->Release();
        m_pMemory = nullptr;
    }
    // With size 0 and no memory, later reads return 0 and only position 0 can be sought.
    m_Position = 0;
    m_Size     = 0;
    return CRKPhysicalFileStream::Close();
}

// ---------------------------------------------------------------------------
// Packed streams
// ---------------------------------------------------------------------------

CRKPackedFileStream::CRKPackedFileStream() : m_pFile(nullptr) {}

CRKPackedFileStream::~CRKPackedFileStream()
{
    SetFile(nullptr);
}

bool CRKPackedFileStream::GetFileInformation(SRKFileData & a_Data)
{
    if (!m_pFile)
        return false;
    SRKFileFind Find;
    // Seeded with the caller's data, so a field that GetFindData does not set comes back
    // unchanged.
    static_cast<SRKFileData &>(Find) = a_Data;
    if (!m_pFile->GetFindData(Find))
        return false;
    a_Data.CreationTime   = Find.CreationTime;
    a_Data.LastAccessTime = Find.LastAccessTime;
    a_Data.LastWriteTime  = Find.LastWriteTime;
    a_Data.FileSizeHigh   = Find.FileSizeHigh;
    a_Data.FileSizeLow    = Find.FileSizeLow;
    a_Data.Attributes     = Find.Attributes;
    return true;
}

TSU32 CRKPackedFileStream::Write(const void *, TSU32)
{
    return 0;
}

void CRKPackedFileStream::SetFile(CRKPackedFile * a_pFile)
{
    // The new file is referenced before the old one is released, so passing the current file again
    // is fine. Null just drops the file.
    if (a_pFile)
        a_pFile->AddRef();
    if (m_pFile)
        m_pFile->Release();
    m_pFile = a_pFile;
}

CRKPackedBufferedFileStream::CRKPackedBufferedFileStream() : m_pMemory(nullptr), m_Position(0), m_Size(0) {}

CRKPackedBufferedFileStream::~CRKPackedBufferedFileStream()
{
    if (m_pMemory)
        m_pMemory->Release();
}

IRKFileMapping2 * CRKPackedBufferedFileStream::CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)
{
    CRKPackedBufferedFileMapping * pMapping = g_RKNewObject<CRKPackedBufferedFileMapping>();
    pMapping->AddRef();
    if (!pMapping->SetStream(this, static_cast<TSU32>(a_Protection), a_Size))
    {
        pMapping->Release();
        return nullptr;
    }
    return pMapping;
}

bool CRKPackedBufferedFileStream::GetPosition(TSI64 & a_Position)
{
    a_Position = static_cast<TSI64>(m_Position);
    return true;
}

bool CRKPackedBufferedFileStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    return SeekBounded(m_Position, m_Size, a_Offset, a_Origin);
}

TSU32 CRKPackedBufferedFileStream::Read(void * a_pBuffer, TSU32 a_Size)
{
    return ReadFromMemory(m_pMemory, m_Position, a_pBuffer, a_Size);
}

bool CRKPackedBufferedFileStream::Open(CRKPackedFile * a_pFile, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32,
                                       TSU32)
{
    if (!a_pFile || a_Create != ERKFileCreate_OpenExisting || a_Access != ERKFileAccess_Read ||
        a_pFile->GetDecodedSize() == 0)
        return false;
    // The returned reference passes to this stream, which is why the failure path below has to
    // release it.
    CRKMemoryStream * pMemory = a_pFile->LoadContent();
    if (!pMemory)
        return false;
    // Content of another length than the file entry states is refused, so the size matches what
    // the entry announces. The earlier content is still in place at this point.
    if (pMemory->GetLength() != a_pFile->GetDecodedSize())
    {
        pMemory->Release();
        return false;
    }
    if (m_pMemory)
        m_pMemory->Release();
    SetFile(a_pFile);
    m_pMemory  = pMemory;
    m_Position = 0;
    m_Size     = pMemory->GetLength();
    return true;
}

CRKPackedDirectFileStream::CRKPackedDirectFileStream()
    : m_pVolumeStream(nullptr), m_pVolumeFile(nullptr), m_BaseOffset(0), m_Position(0), m_Size(0)
{
}

CRKPackedDirectFileStream::~CRKPackedDirectFileStream()
{
    ReleaseAll();
}

void CRKPackedDirectFileStream::ReleaseAll()
{
    if (m_pVolumeStream)
        m_pVolumeStream->Release();
    m_pVolumeStream = nullptr;
    // This points to the same object as the volume stream and holds no reference of its own, so it
    // must be cleared together with it.
    m_pVolumeFile   = nullptr;
    SetFile(nullptr);
}

IRKFileMapping2 * CRKPackedDirectFileStream::CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)
{
    TSU32 Protection = static_cast<TSU32>(a_Protection);
    // The size is checked here because the mapping's SetStream ignores it and covers the file to
    // its end.
    if ((Protection != ERKFileMapProtection_ReadOnly && Protection != 0x20) || (a_Size >> 32) != 0 || a_Size > m_Size)
        return nullptr;
    CRKPackedDirectFileMapping * pMapping = g_RKNewObject<CRKPackedDirectFileMapping>();
    pMapping->AddRef();
    if (!pMapping->SetStream(this, a_Protection, a_Size))
    {
        pMapping->Release();
        return nullptr;
    }
    return pMapping;
}

bool CRKPackedDirectFileStream::GetPosition(TSI64 & a_Position)
{
    a_Position = static_cast<TSI64>(m_Position);
    return true;
}

bool CRKPackedDirectFileStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    return SeekBounded(m_Position, m_Size, a_Offset, a_Origin);
}

// Reads from the volume at base offset plus position. With base 4096, size 1000 and position 990,
// a request for 20 bytes is cut to 10 at volume offset 5086. The position is advanced outside any
// lock, so one such stream must not be read by two threads at once.
TSU32 CRKPackedDirectFileStream::Read(void * a_pBuffer, TSU32 a_Size)
{
    if (!m_pVolumeStream)
        return 0;
    const TSI64 iOffset = static_cast<TSI64>(m_BaseOffset + m_Position);
    TSU32       Read    = 0;
    if (m_pVolumeFile)
    {
        // A positioned read: the volume file's pointer is neither used nor
        // moved, so other streams of the volume may read at the same time.
        // An offset the file could not be sought to reads nothing, as a
        // failing seek would.
        if (iOffset < 0 || m_Position >= m_Size)
            return 0;
        // Without this cut the read would run on into whatever follows this file in the volume.
        if (m_Position + a_Size >= m_Size)
            a_Size = static_cast<TSU32>(m_Size - m_Position);
        if (a_Size == 0)
            return 0;
        Read = m_pVolumeFile->ReadAt(static_cast<TSU64>(iOffset), a_pBuffer, a_Size);
    }
    else
    {
        // Seek and read in one step under the volume stream's lock.
        std::lock_guard<std::mutex> Guard(SeekAndReadLock(m_pVolumeStream));
        // Other streams of the same volume move this shared position too, so it is set anew before
        // each read.
        if (!m_pVolumeStream->SetPosition(iOffset, ERKFileSeek_Begin))
            return 0;
        if (m_Position >= m_Size)
            return 0;
        if (m_Position + a_Size >= m_Size)
            a_Size = static_cast<TSU32>(m_Size - m_Position);
        if (a_Size == 0)
            return 0;
        Read = m_pVolumeStream->Read(a_pBuffer, a_Size);
    }
    // Advances by what was really read, so a short read can be continued from the right place.
    m_Position += Read;
    return Read;
}

bool CRKPackedDirectFileStream::Open(CRKPackedFile * a_pFile, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32,
                                     TSU32)
{
    if (!a_pFile)
        return false;
    IRKFileStream2 * pVolume = a_pFile->GetVolumeStream();
    // The bytes are handed out just as they lie in the volume, so only files stored without
    // compression or encryption, with equal stored and decoded size, qualify. Empty files are
    // refused as well.
    if (!pVolume || a_Create != ERKFileCreate_OpenExisting || a_Access != ERKFileAccess_Read ||
        a_pFile->GetDecodedSize() == 0 || a_pFile->GetDecodedSize() != a_pFile->GetStoredSize() ||
        a_pFile->GetCompression() != 0 || a_pFile->GetEncryption() != 0)
        return false;
    // The volume may be the one already held; this reference keeps it alive through ReleaseAll.
    pVolume->AddRef();
    a_pFile->AddRef(); // held across ReleaseAll, which may drop the last other reference
    ReleaseAll();
    SetFile(a_pFile);
    a_pFile->Release();
    m_pVolumeStream = pVolume;
    // A buffered physical stream reads from its memory, not the handle: it
    // is read like any other stream.
    m_pVolumeFile = dynamic_cast<CRKPhysicalFileStream *>(pVolume);
    // A null pointer here makes Read take the locked seek-and-read path.
    if (m_pVolumeFile && dynamic_cast<CRKPhysicalBufferedFileStream *>(pVolume))
        m_pVolumeFile = nullptr;
    m_BaseOffset = a_pFile->GetDataOffset();
    m_Position   = 0;
    m_Size       = a_pFile->GetDecodedSize();
    return true;
}
