/*
 * Moves bytes between a caller's buffer and one vector, at a single cursor that reads and writes
 * share. The cursor never passes the end of the block: reads are cut to what is left, and seeks
 * beyond it are refused. The subtractions of cursor from size rely on that.
 */
#include "winframe/ts_memorystream.h"

#include <cstring>

CFXMemoryStream::CFXMemoryStream(const void * a_pData, TSU32 a_Size)
{
    if (a_pData && a_Size)
        m_Data.assign(static_cast<const TSU8 *>(a_pData), static_cast<const TSU8 *>(a_pData) + a_Size);
}

TSU32 CFXMemoryStream::Read(void * a_pBuffer, TSU32 a_Bytes) const
{
    if (!a_pBuffer)
        return 0;
    // Zero at the end, so a read there returns 0.
    TSU32 Left  = GetSize() - m_Position;
    TSU32 Count = a_Bytes < Left ? a_Bytes : Left;
    if (Count)
        std::memcpy(a_pBuffer, m_Data.data() + m_Position, Count);
    m_Position += Count;
    return Count;
}

TSU32 CFXMemoryStream::Write(const void * a_pBuffer, TSU32 a_Bytes)
{
    if (!a_pBuffer || a_Bytes == 0)
        return 0;
    // The size stays within 32 bits, as positions do.
    TSU32 Room  = 0xFFFFFFFFu - m_Position;
    TSU32 Count = a_Bytes < Room ? a_Bytes : Room;
    // Bytes inside the block are overwritten; the rest is appended, so the
    // block grows geometrically and no byte is zeroed only to be copied over.
    const TSU8 * pBytes  = static_cast<const TSU8 *>(a_pBuffer);
    TSU32        Inside  = GetSize() - m_Position;
    // With 10 bytes held and the cursor at 8, writing 5 overwrites 2 and appends 3, leaving size
    // and cursor at 13.
    TSU32        Overlap = Count < Inside ? Count : Inside;
    if (Overlap)
        std::memcpy(m_Data.data() + m_Position, pBytes, Overlap);
    m_Data.insert(m_Data.end(), pBytes + Overlap, pBytes + Count);
    m_Position += Count;
    return Count;
}

bool CFXMemoryStream::GetPosition(TSI64 & a_Position) const
{
    a_Position = m_Position;
    return true;
}

bool CFXMemoryStream::SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)
{
    TSI64 i64Base;
    switch (a_Origin)
    {
    case ERKFileSeek_Begin:
        i64Base = 0;
        break;
    case ERKFileSeek_Current:
        i64Base = m_Position;
        break;
    case ERKFileSeek_End:
        i64Base = GetSize();
        break;
    default:
        return false;
    }
    // Tested before adding, so a huge offset cannot overflow the sum. With 10 bytes and the cursor
    // at 4, Current accepts -4 to 6.
    if (a_Offset < -i64Base || a_Offset > static_cast<TSI64>(GetSize()) - i64Base)
        return false;
    m_Position = static_cast<TSU32>(i64Base + a_Offset);
    return true;
}

void CFXMemoryStream::Clear()
{
    m_Data.clear();
    m_Position = 0;
}
