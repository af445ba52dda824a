#ifndef TS_NAVMODIFICATIONTIME_H_INCLUDED
#define TS_NAVMODIFICATIONTIME_H_INCLUDED

// The modification time navigation components stamp on a live property
// change: the current UTC time in the two-second steps that stored times
// compare by.

#include "bedrock/kernel/ts_datetime.h"

inline bCDateTime g_NavModificationTime()
{
    bCDateTime Now;
    Now.Update();
    TSU64 const u64Step = 20000000ull;
    return bCDateTime(Now.GetDateTime() / u64Step * u64Step);
}

#endif
