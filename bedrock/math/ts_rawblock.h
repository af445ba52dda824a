#ifndef TS_RAWBLOCK_H_INCLUDED
#define TS_RAWBLOCK_H_INCLUDED

// The stream form shared by the plain math values: the fields as one raw
// block, little-endian, no version or tag. Only for the math .cpp files.

#include "bedrock/kernel/ts_stream.h"

#include <bit>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "raw blocks are the little-endian stream form");

// Reads the block of a_Value; a short read sets the stream's fail flag and
// leaves the value unchanged.
template <typename T>
bCIStream & g_ReadRawBlock(bCIStream & a_Stream, T & a_Value)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>);
    unsigned char arrBlock[sizeof(T)];
    if (a_Stream.Read(static_cast<void *>(arrBlock), static_cast<TSU32>(sizeof(T))) < sizeof(T))
        a_Stream.SetFailed();
    else
        std::memcpy(static_cast<void *>(&a_Value), arrBlock, sizeof(T));
    return a_Stream;
}

template <typename T>
bCOStream & g_WriteRawBlock(bCOStream & a_Stream, T const & a_Value)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>);
    if (a_Stream.Write(static_cast<void const *>(&a_Value), static_cast<TSU32>(sizeof(T))) < sizeof(T))
        a_Stream.SetWriteFailed();
    return a_Stream;
}

#endif
