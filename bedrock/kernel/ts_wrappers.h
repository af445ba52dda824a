#ifndef TS_WRAPPERS_H_INCLUDED
#define TS_WRAPPERS_H_INCLUDED

// The flat g_ functions through which every library of the system reaches the
// platform: message boxes and debugger output, formatted scanning, raw memory,
// single-precision math, modules, threads, dates, GUIDs, UTF-16 strings and
// named mutexes. No other library calls the platform for these directly.

#include <cstdarg>

#include "bedrock/kernel/ts_types.h"

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

// Styles and answers keep their Windows values: callers combine them exactly
// as they always did.
constexpr TSU32 MB_OK                = 0x00000000;
constexpr TSU32 MB_OKCANCEL          = 0x00000001;
constexpr TSU32 MB_ABORTRETRYIGNORE  = 0x00000002;
constexpr TSU32 MB_YESNOCANCEL       = 0x00000003;
constexpr TSU32 MB_YESNO             = 0x00000004;
constexpr TSU32 MB_RETRYCANCEL       = 0x00000005;
constexpr TSU32 MB_CANCELTRYCONTINUE = 0x00000006;
constexpr TSU32 MB_TYPEMASK          = 0x0000000F;
constexpr TSU32 MB_ICONHAND          = 0x00000010;
constexpr TSU32 MB_ICONERROR         = MB_ICONHAND;
constexpr TSU32 MB_ICONSTOP          = MB_ICONHAND;
constexpr TSU32 MB_ICONQUESTION      = 0x00000020;
constexpr TSU32 MB_ICONEXCLAMATION   = 0x00000030;
constexpr TSU32 MB_ICONWARNING       = MB_ICONEXCLAMATION;
constexpr TSU32 MB_ICONASTERISK      = 0x00000040;
constexpr TSU32 MB_ICONINFORMATION   = MB_ICONASTERISK;
constexpr TSU32 MB_SYSTEMMODAL       = 0x00001000;
constexpr TSU32 MB_TASKMODAL         = 0x00002000;
constexpr TSU32 MB_SETFOREGROUND     = 0x00010000;
constexpr TSU32 MB_TOPMOST           = 0x00040000;

constexpr TSI32 IDOK       = 1;
constexpr TSI32 IDCANCEL   = 2;
constexpr TSI32 IDABORT    = 3;
constexpr TSI32 IDRETRY    = 4;
constexpr TSI32 IDIGNORE   = 5;
constexpr TSI32 IDYES      = 6;
constexpr TSI32 IDNO       = 7;
constexpr TSI32 IDTRYAGAIN = 10;
constexpr TSI32 IDCONTINUE = 11;

// The program runs without a display, so a message box goes to a sink. The
// default sink writes "<caption>: <text>" to standard error and returns the
// default answer; tests install their own to capture boxes. The sink's
// answer is the box's result.
typedef TSI32 (*bFMessageBoxSink)(void * a_pContext, char const * a_pcText, char const * a_pcCaption,
                                  TSU32 a_u32Style);

struct bSMessageBoxSink
{
    bFMessageBoxSink m_pfnShow;  // null: the default sink
    void *           m_pContext; // handed to m_pfnShow unchanged
};

// Installs a sink (a null function restores the default) and returns the one
// it replaces.
BEDROCK_EXPORT bSMessageBoxSink g_SetMessageBoxSink(bSMessageBoxSink a_Sink);

// The answer nobody pressed: OK for a box that only has OK, No wherever No
// is offered, Cancel wherever Cancel is offered (and no No), Abort for
// abort/retry/ignore. An unattended program never agrees to anything.
BEDROCK_EXPORT TSI32 g_GetDefaultMessageBoxAnswer(TSU32 a_u32Style);

// Shows a message box through the sink; the window is ignored. Null texts
// count as empty.
BEDROCK_EXPORT TSI32 g_MessageBox(void * a_hWindow, char const * a_pcText, char const * a_pcCaption,
                                  TSU32 a_u32Style);

// ---------------------------------------------------------------------------
// Debugger output
// ---------------------------------------------------------------------------

// Debugger output goes to a sink as well. The default sink discards it,
// unless the environment variable KALDER_DEBUG_OUTPUT is set to a value other
// than "" or "0"; then it goes to standard error. The text is written as is
// (callers end their lines themselves).
typedef void (*bFDebugOutputSink)(void * a_pContext, char const * a_pcText);

struct bSDebugOutputSink
{
    bFDebugOutputSink m_pfnWrite; // null: the default sink
    void *            m_pContext;
};

BEDROCK_EXPORT bSDebugOutputSink g_SetDebugOutputSink(bSDebugOutputSink a_Sink);

// Passes the text to the debug-output sink; null is ignored.
BEDROCK_EXPORT void g_OutputDebugString(char const * a_pcText);

// ---------------------------------------------------------------------------
// Formatted scanning
// ---------------------------------------------------------------------------

// The most destinations one scan may fill.
constexpr TSI32 g_iMaxScanDestinations = 16;

// Scans `a_pcInput` with the C-locale scanf rules and the destination pointers
// in `a_Arguments`; returns the number of fields assigned (or -1 when the
// input ended before the first conversion, as vsscanf does).
// Returns 0 without scanning when:
//  - the input or format is null, or the format holds no '%';
//  - the format takes more than 16 destinations ("%%" and "%*..." take none);
//  - a "%s", "%ls" or "%[...]" conversion has no field width (it could run
//    past its destination), or the format uses a form that cannot be checked
//    (positional "%n$", allocating "%m", an unknown conversion).
BEDROCK_EXPORT TSI32 g_vsscanf(char const * a_pcInput, char const * a_pcFormat, va_list a_Arguments)
    __attribute__((format(scanf, 2, 0)));

// The number of destination pointers the format takes, or -1 when it is not
// an acceptable scan format (the rules of g_vsscanf above).
BEDROCK_EXPORT TSI32 g_CountScanDestinations(char const * a_pcFormat);

#endif
