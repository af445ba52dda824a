#ifndef TS_EFFECTITEMSTREAM_H_INCLUDED
#define TS_EFFECTITEMSTREAM_H_INCLUDED

// The frame of a stored item list of the effect commands (the sound's
// samples, the spawn list's and switch's templates): u8 version, u32 count.
// A count above 65,536, or one the bytes left cannot hold, fails the stream
// with a fault report naming the list before anything is allocated.

#include "bedrock/container/ts_containerstream.h"
#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class bCIStream;

inline constexpr TSU32 c_u32EffectItemListCap = 65536;
GAME_EXPORT bool       g_ReadEffectItemListHeader(bCIStream & a_Stream, TSI32 & a_iCount, char const * a_pcWhat);

#define TS_EFFECT_ITEM_LIST_HEADER(ITEM, WHAT)                                                                         \
    template <> struct bTContainerReadHeader<ITEM>                                                                     \
    {                                                                                                                  \
        static bool Read(bCIStream & a_Stream, TSI32 & a_iCount)                                                       \
        {                                                                                                              \
            return g_ReadEffectItemListHeader(a_Stream, a_iCount, WHAT);                                               \
        }                                                                                                              \
    };

#endif
