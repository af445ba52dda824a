#ifndef TS_PHYSXMEMORYSTREAM_H_INCLUDED
#define TS_PHYSXMEMORYSTREAM_H_INCLUDED

// PhysXMemoryStream: cooked bytes held in memory on their way from the
// cooker to the SDK (or to a test). Stores append; reads take the bytes in
// order from one read position, and a read past the end gives zeros.

#include <vector>

#include "platform/physx/ts_physx.h"

class PhysXMemoryStream : public NxStream
{
public:
    NxU8 readByte() const override
    {
        NxU8 b = 0;
        readBuffer(&b, 1);
        return b;
    }
    NxU16 readWord() const override
    {
        NxU16 w = 0;
        readBuffer(&w, 2);
        return w;
    }
    NxU32 readDword() const override
    {
        NxU32 d = 0;
        readBuffer(&d, 4);
        return d;
    }
    NxF32 readFloat() const override
    {
        NxF32 f = 0;
        readBuffer(&f, 4);
        return f;
    }
    NxF64 readDouble() const override
    {
        NxF64 f = 0;
        readBuffer(&f, 8);
        return f;
    }
    void readBuffer(void * a_pBuffer, NxU32 a_u32Size) const override
    {
        for (NxU32 i = 0; i < a_u32Size; ++i)
            static_cast<NxU8 *>(a_pBuffer)[i] = m_u32Read < m_arrBytes.size() ? m_arrBytes[m_u32Read++] : 0;
    }
    NxStream & storeByte(NxU8 b) override { return storeBuffer(&b, 1); }
    NxStream & storeWord(NxU16 w) override { return storeBuffer(&w, 2); }
    NxStream & storeDword(NxU32 d) override { return storeBuffer(&d, 4); }
    NxStream & storeFloat(NxF32 f) override { return storeBuffer(&f, 4); }
    NxStream & storeDouble(NxF64 f) override { return storeBuffer(&f, 8); }
    NxStream & storeBuffer(void const * a_pBuffer, NxU32 a_u32Size) override
    {
        auto const * p = static_cast<NxU8 const *>(a_pBuffer);
        m_arrBytes.insert(m_arrBytes.end(), p, p + a_u32Size);
        return *this;
    }
    NxU32 getRemaining() const override
    {
        return m_u32Read < m_arrBytes.size() ? NxU32(m_arrBytes.size() - m_u32Read) : 0;
    }

    std::vector<NxU8> m_arrBytes;
    mutable NxU32     m_u32Read = 0;
};

#endif
