#ifndef TS_TRACE_H_INCLUDED
#define TS_TRACE_H_INCLUDED

// The developer traces of the game: g_TraceInfo and g_TraceWarning (a
// message naming the calling operation) and g_DebugWarnF (the warning of a
// base operation that a class should have overridden). They are formatted
// and have no other effect: they are no error handling. A test may set a
// capture hook; while one is set, each call formats its text and hands it,
// with its kind, to the hook.

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

enum gETraceKind : TSI32
{
    gETraceKind_Info      = 0,
    gETraceKind_Warning   = 1,
    gETraceKind_DebugWarn = 2
};

using gFTraceCapture = void (*)(gETraceKind a_enuKind, char const * a_pcText, void * a_pContext);

// Sets the capture hook (null removes it); the context is handed back to it.
GAME_EXPORT void g_SetTraceCapture(gFTraceCapture a_fnCapture, void * a_pContext);

#if defined(__GNUC__) || defined(__clang__)
#define TS_TRACE_FORMAT(INDEX, FIRST) __attribute__((format(printf, INDEX, FIRST)))
#else
#define TS_TRACE_FORMAT(INDEX, FIRST)
#endif

GAME_EXPORT void g_TraceInfo(char const * a_pcFormat, ...) TS_TRACE_FORMAT(1, 2);
GAME_EXPORT void g_TraceWarning(char const * a_pcFormat, ...) TS_TRACE_FORMAT(1, 2);
GAME_EXPORT void g_DebugWarnF(char const * a_pcFormat, ...) TS_TRACE_FORMAT(1, 2);

#undef TS_TRACE_FORMAT

#endif
