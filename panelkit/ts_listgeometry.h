#ifndef TS_LISTGEOMETRY_H_INCLUDED
#define TS_LISTGEOMETRY_H_INCLUDED

// The arithmetic of the list control's views: positions are computed in 64
// bits and saturate at the 32-bit edges when they become rectangles, so that
// large item counts, cell sizes and scroll positions neither wrap nor
// overflow.

#include <algorithm>
#include <climits>

#include "platform/wintypes/ts_wintypes.h"

inline TSI32 g_RKSaturate32(TSI64 a_iValue)
{
    return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, INT_MIN, INT_MAX));
}

inline tagRECT g_RKMakeRect(TSI64 a_iLeft, TSI64 a_iTop, TSI64 a_iRight, TSI64 a_iBottom)
{
    return {g_RKSaturate32(a_iLeft), g_RKSaturate32(a_iTop), g_RKSaturate32(a_iRight), g_RKSaturate32(a_iBottom)};
}

// The right and bottom edges are outside.
inline bool g_RKRectContains(tagRECT const & a_Rect, tagPOINT a_Point)
{
    return a_Point.x >= a_Rect.left && a_Point.x < a_Rect.right && a_Point.y >= a_Rect.top && a_Point.y < a_Rect.bottom;
}

#endif
