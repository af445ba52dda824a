#ifndef TS_WINDOWS_H_INCLUDED
#define TS_WINDOWS_H_INCLUDED

// Windows-shaped records and constants of the platform interface, declared
// here with the widths and values the platform gives them, so that code
// written against them (and bytes stored from them) stay the same on Linux.

#include "bedrock/kernel/ts_types.h"

// A point in screen or window coordinates: 32-bit x, then y.
typedef struct tagPOINT
{
    TSI32 x;
    TSI32 y;
} POINT;

// A rectangle in screen or window coordinates: right and bottom are the
// first column and row outside it.
typedef struct tagRECT
{
    TSI32 left;
    TSI32 top;
    TSI32 right;
    TSI32 bottom;
} RECT;

static_assert(sizeof(tagPOINT) == 8 && sizeof(tagRECT) == 16, "platform records keep their 32-bit layout");

#endif
