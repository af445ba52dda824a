#ifndef TS_NAVMODIFICATIONTIME_H_INCLUDED
#define TS_NAVMODIFICATIONTIME_H_INCLUDED

// The modification time navigation components stamp on a live property
// change: the current UTC time in the two-second steps that stored times
// compare by; and its reading from class data.

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_stream.h"

inline bCDateTime g_NavModificationTime()
{
    bCDateTime Now;
    Now.Update();
    TSU64 const u64Step = 20000000ull;
    return bCDateTime(Now.GetDateTime() / u64Step * u64Step);
}

// Data of a version that stores the time reads it; older data has the time
// 0. A time cut short fails the stream and the read.
inline TSBool g_ReadNavModificationTime(bCIStream & a_Stream, TSBool a_bStored, bCDateTime & a_Time)
{
    a_Time = bCDateTime();
    if (!a_bStored)
        return TSTrue;
    bCDateTime Time;
    if (a_Stream.Read(Time) != 8)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    a_Time = Time;
    return TSTrue;
}

#endif
