#ifndef TS_RAWBLOCK_H_INCLUDED
#define TS_RAWBLOCK_H_INCLUDED

// The stream form of the math values: their fields in order as one block of
// little-endian numbers, with no tag or version. A value whose layout is that
// form (vector, point, rect, range, a matrix's element array) goes as itself;
// one whose members are not (a box of two corners, a sphere written radius
// first) gathers its fields into a local array and moves that. Only for the
// math .cpp files.

#include "bedrock/kernel/ts_stream.h"

#include <bit>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "raw blocks are the little-endian stream form");

template <typename T>
constexpr bool g_IsRawBlock = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && !std::is_pointer_v<T>;

// Reads the block of a_Value and returns true. A short read sets the stream's
// fail flag, leaves the value unchanged and returns false, so a caller that
// rebuilds its members from the block does so only on success.
template <typename T> TSBool g_ReadRawBlock(bCIStream & a_Stream, T & a_Value)
{
    static_assert(g_IsRawBlock<T>, "a raw block is a plain record or array of numbers");
    unsigned char arrBlock[sizeof(T)];
    if (a_Stream.Read(static_cast<void *>(arrBlock), static_cast<TSU32>(sizeof(T))) < sizeof(T))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    std::memcpy(static_cast<void *>(&a_Value), arrBlock, sizeof(T));
    return TSTrue;
}

// Writes the block of a_Value; a write the stream cannot complete sets its
// write-fail flag.
template <typename T> void g_WriteRawBlock(bCOStream & a_Stream, T const & a_Value)
{
    static_assert(g_IsRawBlock<T>, "a raw block is a plain record or array of numbers");
    if (a_Stream.Write(static_cast<void const *>(&a_Value), static_cast<TSU32>(sizeof(T))) < sizeof(T))
        a_Stream.SetWriteFailed();
}

#endif
