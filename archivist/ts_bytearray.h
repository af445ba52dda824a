#ifndef TS_BYTEARRAY_H_INCLUDED
#define TS_BYTEARRAY_H_INCLUDED

// The growable byte array behind memory streams: buffer, length and capacity,
// allocated through the memory administrator. Capacity grows geometrically
// (many small writes stay linear) and every byte that a growth of the length
// exposes is zero, whether it was inside the capacity or newly allocated.

#include "bedrock/kernel/ts_types.h"

class CRKByteArray
{
public:
    // The largest length: stream positions are 31-bit.
    static constexpr TSU32 ms_MaxLength = 0x7FFFFFFF;

    CRKByteArray() = default;
    ~CRKByteArray();
    CRKByteArray(const CRKByteArray &)             = delete;
    CRKByteArray & operator=(const CRKByteArray &) = delete;

    // Sets the length; false (nothing changed) beyond ms_MaxLength or when
    // memory cannot be had. Shrinking keeps the allocation.
    bool SetLength(TSU32 a_Length);
    // Sets a greater length whose new bytes the caller overwrites at once,
    // so they are not cleared first (the length is never left exposing old
    // bytes). False as SetLength.
    bool GrowForOverwrite(TSU32 a_Length)
    {
        if (a_Length <= m_Capacity)
        {
            if (a_Length > m_Length)
                m_Length = a_Length;
            return true;
        }
        return GrowSlow(a_Length, false);
    }
    // Makes room for at least a_Capacity bytes without changing the length.
    bool Reserve(TSU32 a_Capacity);
    void Free();

    TSU8 *       GetBuffer() { return m_pBuffer; }
    const TSU8 * GetBuffer() const { return m_pBuffer; }
    TSU32        GetLength() const { return m_Length; }
    TSU32        GetCapacity() const { return m_Capacity; }

private:
    bool GrowSlow(TSU32 a_Length, bool a_bClear);

    TSU8 * m_pBuffer  = nullptr;
    TSU32  m_Length   = 0;
    TSU32  m_Capacity = 0;
};

#endif
