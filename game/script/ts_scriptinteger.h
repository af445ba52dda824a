#ifndef TS_SCRIPTINTEGER_H_INCLUDED
#define TS_SCRIPTINTEGER_H_INCLUDED

// The integer argument a script receives for a measured value (a time in
// milliseconds, a weight x 100): truncated toward zero and saturated, so a
// value past the 32-bit range arrives as the nearest limit with its sign
// kept; NaN arrives as 0.

#include <cstdint>

#include "bedrock/kernel/ts_types.h"

inline TSI32 g_SaturateScriptInteger(TSF64 a_dValue)
{
    if (a_dValue != a_dValue)
        return 0;
    if (a_dValue <= static_cast<TSF64>(INT32_MIN))
        return INT32_MIN;
    if (a_dValue >= static_cast<TSF64>(INT32_MAX))
        return INT32_MAX;
    return static_cast<TSI32>(a_dValue);
}

#endif
