#ifndef TS_BENCHSTREAMCOPY_H_INCLUDED
#define TS_BENCHSTREAMCOPY_H_INCLUDED

// The baseline of the stream benchmarks: a plain copy of the same number of
// bytes, written into a memory stream as 32-bit values and read back.

#include "bedrock/kernel/ts_memorystream.h"

// The sum of the values read back, for the benchmark to keep.
inline TSU32 g_CopyThroughMemoryStream(TSU32 a_u32Values)
{
    bCMemoryStream Stream;
    for (TSU32 u = 0; u < a_u32Values; ++u)
        Stream.Write(u);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU32 u32Sum = 0;
    for (TSU32 u = 0; u < a_u32Values; ++u)
    {
        TSU32 u32Value = 0;
        Stream.Read(u32Value);
        u32Sum += u32Value;
    }
    return u32Sum;
}

#endif
