#ifndef TS_DEBUGLOG_H_INCLUDED
#define TS_DEBUGLOG_H_INCLUDED

// g_DebugLogF: the game's leveled debug log (a level, a printf-style format
// and its arguments). This configuration builds no debug log: the call
// discards its arguments, so callers may leave their traces in place.

#include "bedrock/kernel/ts_types.h"

template <typename... TArgs> inline void g_DebugLogF(TSI32, char const *, TArgs const &...) {}

#endif
