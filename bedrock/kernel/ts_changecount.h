#ifndef TS_CHANGECOUNT_H_INCLUDED
#define TS_CHANGECOUNT_H_INCLUDED

// A count of changes that a keeper compares with the count it kept an
// answer at. It is raised at every change and passes over 0, so that a
// keeper may use 0 for "nothing kept".

#include "bedrock/kernel/ts_types.h"

inline void g_RaiseChangeCount(TSU32 & a_u32Count)
{
    if (++a_u32Count == 0)
        a_u32Count = 1;
}

#endif
