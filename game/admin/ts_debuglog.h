#ifndef TS_DEBUGLOG_H_INCLUDED
#define TS_DEBUGLOG_H_INCLUDED

// g_DebugLogF: the game's leveled debug log (a level, a printf-style format
// and its arguments). This configuration builds no debug log: the text is
// discarded, so callers may leave their traces in place. A test may set a
// capture hook; while one is set, each call formats its text and hands it,
// with its level, to the hook.

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

using gFDebugLogCapture = void (*)(TSI32 a_iLevel, char const * a_pcText, void * a_pContext);

// Sets the capture hook (null removes it); the context is handed back to it.
GAME_EXPORT void g_SetDebugLogCapture(gFDebugLogCapture a_fnCapture, void * a_pContext);

GAME_EXPORT void g_DebugLogF(TSI32 a_iLevel, char const * a_pcFormat, ...)
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

#endif
