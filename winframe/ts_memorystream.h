#ifndef TS_FXMEMORYSTREAM_H_INCLUDED
#define TS_FXMEMORYSTREAM_H_INCLUDED

// CFXMemoryStream: a CFXIOStream over a growable block of memory. Writing at
// the end grows the block; writing inside overwrites. Positions run from 0 to
// the size; a seek outside that range fails and leaves the position alone.

#include <vector>

#include "winframe/ts_iostream.h"

class WINFRAME_EXPORT CFXMemoryStream : public CFXIOStream
{
public:
    CFXMemoryStream() = default;
    // A stream holding a copy of the bytes, positioned at 0.
    CFXMemoryStream(const void * a_pData, TSU32 a_Size);
    ~CFXMemoryStream() override = default;

    using CFXIOStream::Read;
    using CFXIOStream::Write;

    TSU32 Read(void * a_pBuffer, TSU32 a_Bytes) const override;
    TSU32 Write(const void * a_pBuffer, TSU32 a_Bytes) override;
    bool  GetPosition(TSI64 & a_Position) const override;
    bool  SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;

    const TSU8 * GetData() const { return m_Data.data(); }
    TSU32        GetSize() const { return static_cast<TSU32>(m_Data.size()); }
    // Makes room for a_Size bytes in all, so that writes up to there do not
    // move the block.
    void Reserve(TSU32 a_Size) { m_Data.reserve(a_Size); }
    // Empties the stream and rewinds it.
    void Clear();

private:
    std::vector<TSU8> m_Data;
    mutable TSU32     m_Position = 0;
};

#endif
