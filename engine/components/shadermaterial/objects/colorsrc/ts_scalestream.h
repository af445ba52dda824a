#ifndef TS_SCALESTREAM_H_INCLUDED
#define TS_SCALESTREAM_H_INCLUDED

// The stored frame every value scale shares (colour, float and vector
// scales): u32 version (or tag), u32 size of what follows, then, for the
// scale's own version and a size other than 0, u32 count and count keys of
// one fixed size. g_ReadScaleFrame reads the frame up to the keys:
// - Failed: a short stream or a size beyond the bytes left (the stream is
//   failed);
// - Skipped: another version, or a count above the cap or one that does
//   not match the size, whose bytes were passed over (the scale empties);
// - Empty: the own version with size 0 (the scale keeps its keys);
// - Keys: the count is read and the keys follow.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCIStream;

enum class eEScaleFrame : TSI32
{
    Failed,
    Skipped,
    Empty,
    Keys
};

ENGINE_EXPORT eEScaleFrame g_ReadScaleFrame(bCIStream & a_Stream, TSU32 a_u32Version, TSU32 a_u32KeySize,
                                            TSU32 a_u32MaxKeys, TSU32 & a_u32Count);

#endif
