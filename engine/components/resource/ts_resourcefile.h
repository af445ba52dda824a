#ifndef TS_RESOURCEFILE_H_INCLUDED
#define TS_RESOURCEFILE_H_INCLUDED

// The fixed 40-byte header of a compiled resource file ("GR01"), and the
// results of reading one. The file is the header, a property block (the
// resource's reflective properties) and a data block (what the kind's save
// hook wrote); all integers are little-endian:
//
//   0  u32  magic "GR01"
//   4  u32  data revision of the kind that wrote the file
//   8  u32  offset of the property block (40 as written)
//  12  u32  size of the property block
//  16  u32  offset of the data block
//  20  u32  size of the data block (never 0 as written)
//  24  u64  raw file time, low u32 then high u32
//  32  8    raw extension with its dot, NUL-padded; all zero without a raw file
//
// The offsets and sizes come from the file, so a reader checks them against
// the file's size before it touches either block.

#include "bedrock/kernel/ts_types.h"
#include "corekit/ts_rkfile.h"
#include "engine/components/resource/ts_resourcetypes.h"
#include "engine_export.h"

class bCString;

struct ENGINE_EXPORT eSResourceFileHeader
{
    static constexpr TSU32 Magic            = 0x31305247; // "GR01"
    static constexpr TSU32 Size             = 40;
    static constexpr TSU32 RawExtensionSize = 8;

    TSU32       m_u32Magic                         = 0;
    TSU32       m_u32DataRevision                  = 0;
    TSU32       m_u32PropertyOffset                = 0;
    TSU32       m_u32PropertySize                  = 0;
    TSU32       m_u32DataOffset                    = 0;
    TSU32       m_u32DataSize                      = 0;
    SRKFileTime m_RawTime                          = {};
    char        m_acRawExtension[RawExtensionSize] = {};

    // Fills the fields from the 40 bytes at a_pBytes; false (and the header
    // zeroed) when fewer than 40 bytes are given.
    bool Decode(void const * a_pBytes, TSU32 a_u32Count);
    // Writes the 40 header bytes, field by field, little-endian.
    void Encode(TSU8 (&a_au8Bytes)[Size]) const;

    // The stored extension, never more than the field holds (a field without
    // its terminating NUL gives its eight characters).
    bCString GetRawExtension() const;
    bool     HasRawExtension() const { return m_acRawExtension[0] != 0; }
    // Stores an extension of at most 7 characters, NUL-padded; a longer one
    // cannot be stored with its terminator and is refused (the field keeps
    // its old value).
    bool SetRawExtension(bCString const & a_strExtension);

    // The structural test of a header read from a file of a_u64FileSize
    // bytes: a wrong magic gives VersionMismatch; a block that starts inside
    // the header or ends past the file, an empty data block, or a file too
    // large for the 32-bit fields gives FileInvalid.
    eEResourceFileState Validate(TSU64 a_u64FileSize) const;
};

// Where Import writes the compiled file of a raw source: the first "/raw/"
// segment (any case) becomes "/compiled/" and a trailing raw extension (any
// case) becomes the compiled extension. Other text that merely contains
// either is left alone; without "/raw/" the file lies beside the raw file.
ENGINE_EXPORT bCString g_ResourceCompiledPath(bCString const & a_strRawPath, bCString const & a_strRawExtension,
                                              bCString const & a_strCompiledExtension);

#endif
