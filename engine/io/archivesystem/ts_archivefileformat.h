#ifndef TS_ARCHIVEFILEFORMAT_H_INCLUDED
#define TS_ARCHIVEFILEFORMAT_H_INCLUDED

// The layout of an engine archive file, for every writer and reader of one
// (archive files themselves, resource bundles, templates, layers, save games,
// compiled libraries). All numbers are little-endian.
//
//   offset 0   8 bytes  magic "TESSLFLE" (two 32-bit words)
//   offset 8   u16      version 1 (read, not judged)
//   offset 10  u32      absolute offset of the trailer (0 until closed)
//   offset 14  ...      body; a string is a u16 index into the table
//   trailer    u32      guard 0xC0DE7A11: the trailer is complete
//              u8       string-table version 1 (read, not judged)
//              u32      string count
//              ...      each string as u16 length + bytes, in index order
//
// The trailer offset is 32 bits wide, so a file ends below 4 GiB; the index
// is 16 bits wide, so a file holds at most 65,536 distinct strings. Writers
// refuse to go past either limit instead of wrapping.

#include "bedrock/kernel/ts_types.h"

struct eSArchiveFileFormat
{
    static constexpr TSU32 MagicLow            = 0x53534554; // "TESS"
    static constexpr TSU32 MagicHigh           = 0x454C464C; // "LFLE"
    static constexpr TSU16 Version             = 1;
    static constexpr TSU32 TrailerOffsetAt     = 10;
    static constexpr TSU32 HeaderSize          = 14;
    static constexpr TSU32 TrailerGuard        = 0xC0DE7A11;
    static constexpr TSU8  StringTableVersion  = 1;
    static constexpr TSU32 TrailerFixedSize    = 9; // guard, table version, count
    static constexpr TSU32 MaxStrings          = 0x10000;
    static constexpr TSU32 MaxStringLength     = 0xFFFF;
    static constexpr TSI64 MaxTrailerOffset    = 0xFFFFFFFFll;
    static constexpr TSU32 MinStoredStringSize = 2; // the u16 length of an empty string
};

#endif
