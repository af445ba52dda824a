/*
 * Moves blocks of floats to and from a stream as little-endian IEEE singles, so the bytes do not
 * depend on the host's byte order.
 */
#include "bedrock/math/ts_floatblock.h"

#include <bit>

#include "bedrock/kernel/ts_stream.h"

void bNFloatBlock::Write(bCOStream & a_Stream, TSF32 const * a_pValues, TSU32 a_u32Count)
{
    // Room for 16 floats (64 bytes); the caller keeps a_u32Count within that.
    TSU8 arrBlock[4 * c_u32MaxFloats];
    for (TSU32 i = 0; i < a_u32Count; ++i)
    {
        // 1.0f has the bits 0x3F800000 and goes out as 00 00 80 3F.
        TSU32 const u32Bits = std::bit_cast<TSU32>(a_pValues[i]);
        for (TSU32 b = 0; b < 4; ++b)
            arrBlock[4 * i + b] = static_cast<TSU8>(u32Bits >> (8 * b));
    }
    TSU32 const u32Size = 4 * a_u32Count;
    if (a_Stream.Write(arrBlock, u32Size) != u32Size)
        a_Stream.SetWriteFailed();
}

TSBool bNFloatBlock::Read(bCIStream & a_Stream, TSF32 * a_pValues, TSU32 a_u32Count)
{
    TSU8        arrBlock[4 * c_u32MaxFloats];
    TSU32 const u32Size = 4 * a_u32Count;
    if (a_Stream.Read(arrBlock, u32Size) != u32Size)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    for (TSU32 i = 0; i < a_u32Count; ++i)
    {
        TSU32 u32Bits = 0;
        for (TSU32 b = 0; b < 4; ++b)
            u32Bits |= static_cast<TSU32>(arrBlock[4 * i + b]) << (8 * b);
        a_pValues[i] = std::bit_cast<TSF32>(u32Bits);
    }
    return TSTrue;
}
