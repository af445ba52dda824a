#ifndef TS_FLOATBLOCK_H_INCLUDED
#define TS_FLOATBLOCK_H_INCLUDED

// The stream form of the math value types: their floats in order, each as
// four little-endian bytes of the IEEE single, moved as one block with no
// tag or version. Internal to the library.

#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;

namespace bNFloatBlock
{
    // Up to this many floats per block.
    constexpr TSU32 c_u32MaxFloats = 16;

    // Writes the floats; a write the stream cannot complete marks it failed.
    void Write(bCOStream & a_Stream, TSF32 const * a_pValues, TSU32 a_u32Count);

    // Reads the floats. When the stream ends first, the values are left
    // unchanged, the stream is marked failed and the result is false.
    TSBool Read(bCIStream & a_Stream, TSF32 * a_pValues, TSU32 a_u32Count);
} // namespace bNFloatBlock

#endif
