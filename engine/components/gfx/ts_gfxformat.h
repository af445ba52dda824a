#ifndef TS_GFXFORMAT_H_INCLUDED
#define TS_GFXFORMAT_H_INCLUDED

// What the graphics code knows of a Direct3D 9 format code (a
// four-character code as its 32-bit little-endian value): its name, its bits
// per pixel and the bytes of a mip chain in it. The memory gauges and the
// image data both count through here, so they never disagree on a size.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

// The format's name ("A8R8G8B8", "DXT1"); null for a code no format has.
ENGINE_EXPORT char const * g_GfxFormatName(TSU32 a_u32Format);
// Bits per pixel; 0 for a code without a fixed size per pixel (MET1, NULL,
// VERTEXDATA) or no format at all. DXT1 is 4, DXT2 to DXT5 8, the packed
// YUY2 and UYVY 16.
ENGINE_EXPORT TSU32 g_GfxBitsPerPixel(TSU32 a_u32Format);
// The bytes of the levels a_u32First to a_u32Levels - 1 of a mip chain whose
// level 0 is a_u32Width x a_u32Height, times a_u32Depth slices for a volume
// (0 for a flat image). Each level halves every side (integer division)
// down to 1, never 0, so a side that has reached 1 stays 1 while the others
// go on; the chain ends after its 1 x 1 level however many levels are asked
// for, and an image with a side of 0 has none. A DXT level is stored in
// blocks of 4 x 4 pixels, at least one each way (8 bytes for DXT1, 16 for
// DXT2 to DXT5); any other level has its pixels times bits / 8 bytes.
ENGINE_EXPORT TSU64 g_GfxMipChainBytes(TSU32 a_u32Format, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth,
                                       TSU32 a_u32Levels, TSU32 a_u32First);

#endif
