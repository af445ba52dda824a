#ifndef TS_CODEC_H_INCLUDED
#define TS_CODEC_H_INCLUDED

// Small helpers that readers of files and names need everywhere, in one
// place: little-endian numbers in byte buffers, and ASCII case folding.
//
// Every file format of the system is little-endian field by field; a reader
// that decodes a record from a buffer it already holds (a header, a
// directory block, a pixel) takes its numbers with g_GetU16LE..g_GetU64LE
// and writes them with g_PutU16LE..g_PutU64LE, whatever the host's byte
// order. Readers that go through a stream use the stream's typed reads
// instead.
//
// Names compare without regard to case by ASCII folding, the same
// everywhere and independent of any locale: only 'A'..'Z' and 'a'..'z'
// change, every other byte (UTF-8 included) stays as it is.

#include <string_view>

#include "bedrock/kernel/ts_types.h"

// ---------------------------------------------------------------------------
// Little-endian numbers
// ---------------------------------------------------------------------------

inline TSU16 g_GetU16LE(void const * a_pBytes)
{
    TSU8 const * p = static_cast<TSU8 const *>(a_pBytes);
    return static_cast<TSU16>(p[0] | (p[1] << 8));
}

inline TSU32 g_GetU32LE(void const * a_pBytes)
{
    TSU8 const * p = static_cast<TSU8 const *>(a_pBytes);
    return static_cast<TSU32>(p[0]) | (static_cast<TSU32>(p[1]) << 8) | (static_cast<TSU32>(p[2]) << 16) |
           (static_cast<TSU32>(p[3]) << 24);
}

inline TSU64 g_GetU64LE(void const * a_pBytes)
{
    TSU8 const * p = static_cast<TSU8 const *>(a_pBytes);
    return g_GetU32LE(p) | (static_cast<TSU64>(g_GetU32LE(p + 4)) << 32);
}

inline void g_PutU16LE(void * a_pBytes, TSU16 a_u16Value)
{
    TSU8 * p = static_cast<TSU8 *>(a_pBytes);
    p[0]     = static_cast<TSU8>(a_u16Value);
    p[1]     = static_cast<TSU8>(a_u16Value >> 8);
}

inline void g_PutU32LE(void * a_pBytes, TSU32 a_u32Value)
{
    TSU8 * p = static_cast<TSU8 *>(a_pBytes);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<TSU8>(a_u32Value >> (8 * i));
}

inline void g_PutU64LE(void * a_pBytes, TSU64 a_u64Value)
{
    TSU8 * p = static_cast<TSU8 *>(a_pBytes);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<TSU8>(a_u64Value >> (8 * i));
}

// ---------------------------------------------------------------------------
// ASCII case
// ---------------------------------------------------------------------------

constexpr unsigned char g_AsciiToLower(unsigned char a_c)
{
    return (a_c >= 'A' && a_c <= 'Z') ? static_cast<unsigned char>(a_c + ('a' - 'A')) : a_c;
}
constexpr unsigned char g_AsciiToUpper(unsigned char a_c)
{
    return (a_c >= 'a' && a_c <= 'z') ? static_cast<unsigned char>(a_c - ('a' - 'A')) : a_c;
}
constexpr char g_AsciiToLower(char a_c)
{
    return static_cast<char>(g_AsciiToLower(static_cast<unsigned char>(a_c)));
}
constexpr char g_AsciiToUpper(char a_c)
{
    return static_cast<char>(g_AsciiToUpper(static_cast<unsigned char>(a_c)));
}

// Whether the text ends with the ending, case folded, with at least one
// character before it: a name "x.dll" ends with ".dll", the name ".dll"
// alone has nothing before its extension and does not.
constexpr bool g_EndsWithNoCase(std::string_view a_Text, std::string_view a_End)
{
    if (a_Text.size() <= a_End.size())
        return false;
    std::string_view const Tail = a_Text.substr(a_Text.size() - a_End.size());
    for (std::size_t i = 0; i < a_End.size(); ++i)
        if (g_AsciiToLower(Tail[i]) != g_AsciiToLower(a_End[i]))
            return false;
    return true;
}

#endif
