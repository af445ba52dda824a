#ifndef TS_CONTAINERTESTSTREAMS_H_INCLUDED
#define TS_CONTAINERTESTSTREAMS_H_INCLUDED

// Byte streams for the container tests: a writer that collects what it is
// given, and a reader over fixed bytes that may or may not tell how many
// bytes remain (file-like streams cannot always say).

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bedrock/kernel/ts_stream.h"

class ByteWriter : public bCOStream
{
public:
    using bCOStream::Write;
    TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override
    {
        // Grown, then copied into: the compiler sees the room it copies into.
        std::size_t const uOld = m_Bytes.size();
        m_Bytes.resize(uOld + a_u32Count);
        if (a_u32Count)
            std::memcpy(m_Bytes.data() + uOld, a_pSource, a_u32Count);
        return a_u32Count;
    }
    std::vector<TSU8> m_Bytes;
};

class ByteReader : public bCIStream
{
public:
    explicit ByteReader(std::vector<TSU8> a_Bytes, bool a_bKnowsSize = true)
        : m_Bytes(std::move(a_Bytes)), m_bKnowsSize(a_bKnowsSize)
    {
    }
    using bCIStream::Read;
    TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override
    {
        std::size_t const Count = std::min<std::size_t>(a_u32Count, m_Bytes.size() - m_Position);
        if (Count)
            std::memcpy(a_pDestination, m_Bytes.data() + m_Position, Count);
        m_Position += Count;
        return static_cast<TSU32>(Count);
    }
    TSI64 GetRemainingSize() const override
    {
        return m_bKnowsSize ? static_cast<TSI64>(m_Bytes.size() - m_Position) : -1;
    }
    std::size_t GetPosition() const { return m_Position; }

private:
    std::vector<TSU8> m_Bytes;
    std::size_t       m_Position = 0;
    bool              m_bKnowsSize;
};

// Little-endian pieces for building expected stream forms field by field.
inline void AppendU8(std::vector<TSU8> & a_Bytes, TSU8 a_u8Value)
{
    a_Bytes.push_back(a_u8Value);
}
inline void AppendU16(std::vector<TSU8> & a_Bytes, TSU16 a_u16Value)
{
    a_Bytes.push_back(static_cast<TSU8>(a_u16Value));
    a_Bytes.push_back(static_cast<TSU8>(a_u16Value >> 8));
}
inline void AppendU32(std::vector<TSU8> & a_Bytes, TSU32 a_u32Value)
{
    for (int i = 0; i < 4; ++i)
        a_Bytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
}
inline void AppendBytes(std::vector<TSU8> & a_Bytes, std::initializer_list<TSU8> a_Values)
{
    a_Bytes.insert(a_Bytes.end(), a_Values);
}

#endif
