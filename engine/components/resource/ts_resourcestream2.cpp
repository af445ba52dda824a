/*
 * Gives resource kinds byte access to a window of a file through a read-only mapping. GetBuffer
 * makes the mapping on first need and keeps it until ReleaseBuffer or Close; Read and
 * GetReadPointer go through it. Read and Seek share one position, counted from the window's start.
 * The mapping covers the whole file, so the window's offset is added once, when the buffer pointer
 * is set.
 */
#include "engine/components/resource/ts_resourcestream2.h"

#include <cstring>

eCResourceInputStream2::eCResourceInputStream2() = default;

// The window is taken unchecked here; GetBuffer tests it against the file's size when the bytes
// are first needed.
eCResourceInputStream2::eCResourceInputStream2(CFXVirtualFile & a_File, TSU32 a_u32DataOffset, TSU32 a_u32DataSize,
                                               TSU32 a_u32DataRevision)
    : m_File(a_File), m_u32DataOffset(a_u32DataOffset), m_u32DataSize(a_u32DataSize),
      m_u32DataRevision(a_u32DataRevision)
{
}

eCResourceInputStream2::~eCResourceInputStream2()
{
    Close();
}

// The old file is closed first, so a failed open leaves an empty window from which Read returns 0.
bool eCResourceInputStream2::Open(bCString const & a_strPath)
{
    Close();
    if (!m_File.Create(a_strPath) || !m_File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80, nullptr))
        return false;
    m_u32DataOffset = 0;
    m_u32DataSize   = static_cast<TSU32>(m_File.GetFileSize());
    return true;
}

void eCResourceInputStream2::Close()
{
    // The order matters: the view is unmapped while its mapping is still open, and the file is
    // closed last.
    ReleaseBuffer();
    m_Mapping.Close();
    m_File.Close();
    m_u32DataOffset = 0;
    m_u32DataSize   = 0;
    m_i64Position   = 0;
}

void const * eCResourceInputStream2::GetBuffer()
{
    if (m_pBuffer)
        return m_pBuffer;
    TSU64 const u64FileSize = m_File.GetFileSize();
    // Empty files cannot be mapped, and the view's size is passed as 32 bits. The window test
    // below adds in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits and
    // pass.
    if (u64FileSize == 0 || u64FileSize > 0xFFFFFFFFull)
        return nullptr;
    // The window comes from a file header: it must lie inside the file.
    if (static_cast<TSU64>(m_u32DataOffset) + m_u32DataSize > u64FileSize)
        return nullptr;
    CFXVirtualFileMapping Mapping = m_File.GetStream().CreateMapping(ERKFileMapProtection_ReadOnly, 0);
    if (!Mapping.IsOpen())
        return nullptr;
    void * pView = nullptr;
    void * pData = nullptr;
    if (!Mapping.MapAlignedView(4, 0, static_cast<TSU32>(u64FileSize), &pView, &pData) || !pData)
        return nullptr;
    // The members are set only after every step has succeeded, so a failed call leaves the buffer
    // null and the next call tries again. The view pointer is kept apart from the data pointer
    // because UnmapView needs it.
    m_Mapping = Mapping;
    m_pView   = pView;
    m_pBuffer = static_cast<TSU8 const *>(pData) + m_u32DataOffset;
    return m_pBuffer;
}

void eCResourceInputStream2::ReleaseBuffer()
{
    if (!m_pBuffer)
        return;
    m_Mapping.UnmapView(m_pView);
    m_Mapping.Close();
    m_pView   = nullptr;
    m_pBuffer = nullptr;
}

void const * eCResourceInputStream2::GetReadPointer()
{
    TSU8 const * pBuffer = static_cast<TSU8 const *>(GetBuffer());
    return pBuffer ? pBuffer + m_i64Position : nullptr;
}

TSU32 eCResourceInputStream2::Read(void * a_pDestination, TSU32 a_u32Count)
{
    // Clamps to the window: with size 100 and position 90, a request for 20 bytes becomes 10. At
    // the end the result is 0.
    if (m_i64Position + a_u32Count > m_u32DataSize)
    {
        if (m_i64Position >= m_u32DataSize)
            return 0;
        a_u32Count = static_cast<TSU32>(m_u32DataSize - m_i64Position);
    }
    if (a_u32Count == 0)
        return 0;
    TSU8 const * pBuffer = static_cast<TSU8 const *>(GetBuffer());
    if (!pBuffer || !a_pDestination)
        return 0;
    std::memcpy(a_pDestination, pBuffer + m_i64Position, a_u32Count);
    // The position moves only after a copy, so a failed mapping does not skip data.
    m_i64Position += a_u32Count;
    return a_u32Count;
}

TSI64 eCResourceInputStream2::GetRemainingSize() const
{
    return m_i64Position < m_u32DataSize ? m_u32DataSize - m_i64Position : 0;
}

TSI64 eCResourceInputStream2::GetPosition() const
{
    return m_i64Position;
}

TSBool eCResourceInputStream2::Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode)
{
    TSI64 i64Position = m_i64Position;
    switch (a_enuMode)
    {
    case bEStreamSeekMode_Begin:
        i64Position = a_i64Offset;
        break;
    case bEStreamSeekMode_Current:
        i64Position = m_i64Position + a_i64Offset;
        break;
    case bEStreamSeekMode_End:
        // From the end the offset counts backwards: in a window of 100 bytes, 1 gives position 99,
        // while 0 gives 100 and is refused below.
        i64Position = static_cast<TSI64>(m_u32DataSize) - a_i64Offset;
        break;
    default:
        break;
    }
    // A refused seek keeps the old position. An empty window has no valid target.
    if (i64Position < 0 || i64Position >= static_cast<TSI64>(m_u32DataSize))
        return TSFalse;
    m_i64Position = i64Position;
    return TSTrue;
}

bCString eCResourceInputStream2::GetFilePath() const
{
    return m_File.GetVirtualFilePath();
}

bCString eCResourceInputStream2::GetFileName() const
{
    return m_File.GetFileName();
}

bCString eCResourceInputStream2::GetFileExtension() const
{
    return m_File.GetFileExtension();
}

bCString eCResourceInputStream2::GetFileTitleA() const
{
    bCString const strTitle = m_File.GetFileTitleA();
    TSI32 const    iPassive = strTitle.Find('%');
    return iPassive < 0 ? strTitle : strTitle.Left(iPassive);
}

bCString eCResourceInputStream2::GetPassiveNamePart() const
{
    bCString const strTitle = m_File.GetFileTitleA();
    TSI32 const    iPassive = strTitle.Find('%');
    return iPassive < 0 ? bCString() : strTitle.Mid(iPassive);
}

SRKFileTime eCResourceInputStream2::GetFileTime() const
{
    SRKFileTime Time = {};
    // A failed query gives a zeroed time, whatever the call may have written.
    if (!m_File.GetModificationTime(Time))
        Time = SRKFileTime{};
    return Time;
}

TSU64 eCResourceInputStream2::GetSize() const
{
    // This is the size of the whole file, not of the window.
    return m_File.GetFileSize();
}

eCResourceOutputStream2::eCResourceOutputStream2()  = default;
eCResourceOutputStream2::~eCResourceOutputStream2() = default;
