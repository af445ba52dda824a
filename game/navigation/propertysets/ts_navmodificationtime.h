#ifndef TS_NAVMODIFICATIONTIME_H_INCLUDED
#define TS_NAVMODIFICATIONTIME_H_INCLUDED

// The modification time navigation components stamp on a live property
// change: the current UTC time in the two-second steps that stored times
// compare by; the hold the map compiler keeps while it stores its results;
// and its reading from class data.

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_stream.h"

inline bCDateTime g_NavModificationTime()
{
    bCDateTime Now;
    Now.Update();
    TSU64 const u64Step = 20000000ull;
    return bCDateTime(Now.GetDateTime() / u64Step * u64Step);
}

// While the navigation map is compiled or read from its file, the values it
// stores on the zones, paths and circles (verdicts, intersection points) are
// its results, not edits of the sources: a component changed meanwhile keeps
// its modification time, so that the next start finds the sources as the
// compiled file saw them. Main thread only, as the compiler.
class gCNavModificationTimeHold
{
public:
    gCNavModificationTimeHold() { ++Holds(); }
    ~gCNavModificationTimeHold() { --Holds(); }
    gCNavModificationTimeHold(gCNavModificationTimeHold const &)             = delete;
    gCNavModificationTimeHold & operator=(gCNavModificationTimeHold const &) = delete;

    static TSBool IsHeld() { return Holds() > 0; }

private:
    static TSI32 & Holds()
    {
        static TSI32 s_iHolds = 0;
        return s_iHolds;
    }
};

// A live property change stamps the time, unless a hold is in place.
inline void g_StampNavModificationTime(bCDateTime & a_Time)
{
    if (!gCNavModificationTimeHold::IsHeld())
        a_Time = g_NavModificationTime();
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
