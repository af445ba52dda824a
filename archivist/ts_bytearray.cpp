/*
 * Keeps a byte buffer whose length may lie below its capacity: lengths that fit are set in place,
 * longer ones pass through GrowSlow to Reserve, which reallocates.
 */
#include "archivist/ts_bytearray.h"

#include <cstring>

#include "bedrock/kernel/ts_basemem.h"

CRKByteArray::~CRKByteArray()
{
    Free();
}

void CRKByteArray::Free()
{
    if (m_pBuffer)
        bCMemoryAdmin::GetInstance().Free(m_pBuffer);
    m_pBuffer  = nullptr;
    m_Length   = 0;
    m_Capacity = 0;
}

bool CRKByteArray::Reserve(TSU32 a_Capacity)
{
    if (a_Capacity <= m_Capacity)
        return true;
    if (a_Capacity > ms_MaxLength)
        return false;
    void * pNew = bCMemoryAdmin::GetInstance().Realloc(m_pBuffer, a_Capacity);
    if (!pNew)
        return false;
    // Pointer and capacity change only once Realloc has succeeded.
    m_pBuffer  = static_cast<TSU8 *>(pNew);
    m_Capacity = a_Capacity;
    return true;
}

bool CRKByteArray::SetLength(TSU32 a_Length)
{
    if (a_Length <= m_Capacity)
    {
        // After a shrink, old bytes remain past the length, so regrowth must zero them.
        if (a_Length > m_Length)
            std::memset(m_pBuffer + m_Length, 0, a_Length - m_Length);
        m_Length = a_Length;
        return true;
    }
    return GrowSlow(a_Length, true);
}

bool CRKByteArray::GrowSlow(TSU32 a_Length, bool a_bClear)
{
    if (a_Length > ms_MaxLength)
        return false;
    if (a_Length > m_Capacity)
    {
        // Grows by half, in 64 bits so the sum can't wrap: capacity 100 asked for 101 gives 150.
        TSU64 u64Grown = static_cast<TSU64>(m_Capacity) + m_Capacity / 2;
        if (u64Grown < 64)
            u64Grown = 64;
        if (u64Grown < a_Length)
            u64Grown = a_Length;
        if (u64Grown > ms_MaxLength)
            u64Grown = ms_MaxLength;
        // When the roomier block fails, the exact length is tried.
        if (!Reserve(static_cast<TSU32>(u64Grown)) && !Reserve(a_Length))
            return false;
    }
    if (a_bClear && a_Length > m_Length)
        std::memset(m_pBuffer + m_Length, 0, a_Length - m_Length);
    // Without a_bClear the length never shrinks and added bytes stay unset.
    if (a_Length > m_Length || a_bClear)
        m_Length = a_Length;
    return true;
}
