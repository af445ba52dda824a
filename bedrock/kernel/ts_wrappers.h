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
typedef TSI32 (*bFMessageBoxSink)(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style);

struct bSMessageBoxSink
{
    bFMessageBoxSink m_pfnShow;  // null: the default sink
    void *           m_pContext; // handed to m_pfnShow unchanged
};

// Installs a sink (a null function restores the default) and returns the one
// it replaces.
BEDROCK_EXPORT bSMessageBoxSink g_SetMessageBoxSink(bSMessageBoxSink a_Sink);
// True while a sink of someone's own is installed: a box then reaches
// somebody who answers it. Callers that would otherwise stop an unattended
// program on the default answer ask this first.
BEDROCK_EXPORT TSBool g_HasMessageBoxSink();

// The answer nobody pressed: OK for a box that only has OK, No wherever No
// is offered, Cancel wherever Cancel is offered (and no No), Abort for
// abort/retry/ignore. An unattended program never agrees to anything.
BEDROCK_EXPORT TSI32 g_GetDefaultMessageBoxAnswer(TSU32 a_u32Style);

// Shows a message box through the sink; the window is ignored. Null texts
// count as empty.
BEDROCK_EXPORT TSI32 g_MessageBox(void * a_hWindow, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style);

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

// The silent debug output: a diagnostic line with its level, format and
// arguments that is discarded. Nothing reaches the debug-output sink.
BEDROCK_EXPORT void g_EmptyDebugOutput(TSI32 a_iLevel, char const * a_pcFormat, ...)
    __attribute__((format(printf, 2, 3)));

// A listener on the silent output, for diagnostics tools and tests: while
// one is set, each line is formatted and handed to it with its level (the
// debug-output sink still sees nothing). None by default. Answers the one
// replaced.
typedef void (*bFEmptyDebugOutputListener)(void * a_pContext, TSI32 a_iLevel, char const * a_pcText);
struct bSEmptyDebugOutputListener
{
    bFEmptyDebugOutputListener m_pfnHear; // null: none
    void *                     m_pContext;
};
BEDROCK_EXPORT bSEmptyDebugOutputListener g_SetEmptyDebugOutputListener(bSEmptyDebugOutputListener a_Listener);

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

// ---------------------------------------------------------------------------
// Dates and times
// ---------------------------------------------------------------------------

// Dates travel as the 64-bit file time: 100-nanosecond units since
// 1601-01-01 00:00 UTC. These convert from and to Unix time.
constexpr TSU64 g_u64FileTimeUnixEpoch = 116444736000000000ULL;

BEDROCK_EXPORT TSU64 g_UnixTimeToFileTime(TSI64 a_i64Seconds, TSU32 a_u32Nanoseconds);
// Whole seconds since 1970 (rounded down).
BEDROCK_EXPORT TSI64 g_FileTimeToUnixTime(TSU64 a_u64FileTime);

// Stores the current UTC time in the argument and returns it.
BEDROCK_EXPORT TSU64 & g_GetSystemTime(TSU64 & a_u64FileTime);

// The date and time texts are written in fixed forms that do not depend on
// the user's locale: "YYYY-MM-DD" for the long and the short date, "HH:MM:SS"
// for the time of day, all in local time. The buffers hold at least 256
// characters. The result counts the characters written with the terminator
// (11 for a date, 9 for a time), or 0 when the time cannot be converted (the
// buffer then holds an empty text).
BEDROCK_EXPORT TSI32 g_DateToChar(TSU64 a_u64FileTime, char * a_pcBuffer);
BEDROCK_EXPORT TSI32 g_DateToCharW(TSU64 a_u64FileTime, TSWChar * a_pBuffer);
BEDROCK_EXPORT TSI32 g_TimeToChar(TSU64 a_u64FileTime, char * a_pcBuffer);
BEDROCK_EXPORT TSI32 g_GetShortDateChar(TSU64 a_u64FileTime, char * a_pcBuffer);

// The date and the time texts above from one conversion to local time, as
// wide text into two buffers of g_iDateTimeTextUnits characters each (a
// list of files shows both, and the conversion is most of either). False,
// with both texts empty, when the time cannot be converted.
constexpr TSI32       g_iDateTimeTextUnits = 16;
BEDROCK_EXPORT TSBool g_DateAndTimeToCharW(TSU64 a_u64FileTime, TSWChar * a_pDate, TSWChar * a_pTime);

// Writes the file's last-write time as "YYYY.MM.DD - hh:mm" (UTC) into the
// buffer (cut to `a_u32Size` characters with the terminator) and returns the
// length of the full text. A file that cannot be opened for reading gives -1
// and an empty buffer.
BEDROCK_EXPORT TSI32 g_GetFileDate(char const * a_pcPath, char * a_pcBuffer, TSU32 a_u32Size);

// ---------------------------------------------------------------------------
// GUIDs
// ---------------------------------------------------------------------------

// A GUID in its platform layout (the first three fields little-endian in
// memory, as the text form reads them).
struct bSGuidData
{
    TSU32 m_u32Data1;
    TSU16 m_u16Data2;
    TSU16 m_u16Data3;
    TSU8  m_arrData4[8];
};
static_assert(sizeof(bSGuidData) == 16, "a GUID is 16 bytes");

BEDROCK_EXPORT TSBool g_IsEqualGUID(bSGuidData const & a_Left, bSGuidData const & a_Right);
// A new random (version 4) GUID; false when the system gave no randomness.
BEDROCK_EXPORT TSBool g_CoCreateGuid(bSGuidData & a_Guid);
// From now on the GUIDs g_CoCreateGuid makes are a sequence the seed
// repeats (still version 4, the seed's own random bits), so that two runs
// that make the same objects in the same order give them the same
// identities; g_RandomGuids goes back to the system's randomness.
BEDROCK_EXPORT void g_SeedGuids(TSU64 a_u64Seed);
BEDROCK_EXPORT void g_RandomGuids();
BEDROCK_EXPORT void g_CopyGUID(bSGuidData & a_Dest, bSGuidData const & a_Source);
// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits of either case,
// nothing before or after). On failure the GUID is left unchanged.
BEDROCK_EXPORT TSBool g_IIDFromString(TSWChar const * a_pText, bSGuidData & a_Guid);
// Writes the text form in braces with upper-case digits; returns its length
// with the terminator (39), or 0 when the buffer holds fewer than 39 units.
BEDROCK_EXPORT TSI32 g_StringFromGUID2(bSGuidData const & a_Guid, TSWChar * a_pBuffer, TSI32 a_iBufferLength);

// ---------------------------------------------------------------------------
// Single-precision math: computed in double precision, rounded to float.
// ---------------------------------------------------------------------------

BEDROCK_EXPORT TSF32 g_fabsf(TSF32 a_fX);
BEDROCK_EXPORT TSF32 g_fcopysign(TSF32 a_fX, TSF32 a_fSign);
BEDROCK_EXPORT TSF32 g_sinf(TSF32 a_fX);
BEDROCK_EXPORT TSF32 g_cosf(TSF32 a_fX);
BEDROCK_EXPORT TSF32 g_asinf(TSF32 a_fX);
BEDROCK_EXPORT TSF32 g_acosf(TSF32 a_fX);
BEDROCK_EXPORT TSF32 g_atan2f(TSF32 a_fY, TSF32 a_fX);
BEDROCK_EXPORT TSF32 g_sqrtf(TSF32 a_fX);
BEDROCK_EXPORT TSF32 g_floorf(TSF32 a_fX);
// x to the whole power n by repeated squaring in extended precision;
// g_pow(x, 0) is 1 and a negative n gives 1 / x^|n|.
BEDROCK_EXPORT TSF32 g_pow(TSF32 a_fX, TSI32 a_iN);

// ---------------------------------------------------------------------------
// Raw memory. A count of 0 touches nothing (null pointers are then allowed).
// ---------------------------------------------------------------------------

BEDROCK_EXPORT void g_ZeroMemory(void * a_pDest, TSU32 a_u32Count);
BEDROCK_EXPORT void g_MemSet(void * a_pDest, TSI32 a_iValue, TSU32 a_u32Count);
BEDROCK_EXPORT void g_MemCpy(void * a_pDest, void const * a_pSource, TSU32 a_u32Count);
// 0 when equal, otherwise -1 or 1 by the first differing byte (unsigned).
BEDROCK_EXPORT TSI32 g_MemCmp(void const * a_pLeft, void const * a_pRight, TSU32 a_u32Count);

// ---------------------------------------------------------------------------
// Debugger, modules, process and threads
// ---------------------------------------------------------------------------

// True when a tracer (debugger) is attached to the process.
BEDROCK_EXPORT TSBool g_IsDebuggerPresent();
// Stops in the debugger when one is attached; does nothing otherwise.
BEDROCK_EXPORT void g_DebugBreak();

// Libraries are only ever loaded from the program's own folder, by absolute
// path, never through the search path. The name's folder is ignored and a
// Windows name is mapped: "dialogs.dll", "libdialogs.so" and "dialogs" all
// load "<program folder>/libdialogs.so" (an exact spelling first, then the
// first spelling that matches without regard to case). Null when absent.
BEDROCK_EXPORT void * g_LoadModule(char const * a_pcName);
// Loads the library at an absolute physical path (a relative path, or any
// path the loader would search for, gives null) and keeps its code mapped
// for the life of the process: g_UnloadModule then only gives the handle
// back, so objects made by the library stay usable after it is unloaded.
BEDROCK_EXPORT void * g_LoadModuleFromPath(char const * a_pcPath);
// True when the library was released; null gives false.
BEDROCK_EXPORT TSBool g_UnloadModule(void * a_hModule);
// The address of an export or null (a null module gives null).
BEDROCK_EXPORT void * g_GetProcAddress(void * a_hModule, char const * a_pcName);
// The full path of a loaded library, or of the program for a null module,
// cut to fit the buffer and always terminated. Returns the length written
// without the terminator; `a_u32Size` when the path was cut; 0 on failure.
BEDROCK_EXPORT TSU32 g_GetModuleFileName(void * a_hModule, char * a_pcBuffer, TSU32 a_u32Size);
// The folder libraries are loaded from (no trailing slash). Tests may point
// it elsewhere with g_SetModuleFolder; null restores the program's folder.
BEDROCK_EXPORT TSU32 g_GetModuleFolder(char * a_pcBuffer, TSU32 a_u32Size);
BEDROCK_EXPORT void  g_SetModuleFolder(char const * a_pcFolder);

BEDROCK_EXPORT TSU32 g_GetCurrentProcessId();

// Thread priorities keep their Windows values. They are recorded but not
// applied: the system does not rely on the scheduler's order.
constexpr TSI32 THREAD_PRIORITY_IDLE          = -15;
constexpr TSI32 THREAD_PRIORITY_LOWEST        = -2;
constexpr TSI32 THREAD_PRIORITY_BELOW_NORMAL  = -1;
constexpr TSI32 THREAD_PRIORITY_NORMAL        = 0;
constexpr TSI32 THREAD_PRIORITY_ABOVE_NORMAL  = 1;
constexpr TSI32 THREAD_PRIORITY_HIGHEST       = 2;
constexpr TSI32 THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr TSI32 THREAD_PRIORITY_ERROR_RETURN  = 0x7FFFFFFF;

// The pseudo handle that stands for the calling thread.
BEDROCK_EXPORT void * g_GetCurrentThread();
// Records the priority. False for a null thread or a value outside the
// Windows priorities. The value set through the pseudo handle is the calling
// thread's own; other handles are accepted and not tracked.
BEDROCK_EXPORT TSBool g_SetThreadPriority(void * a_hThread, TSI32 a_iPriority);
// The calling thread's recorded priority for the pseudo handle, normal for
// other handles, THREAD_PRIORITY_ERROR_RETURN for null.
BEDROCK_EXPORT TSI32 g_GetThreadPriority(void * a_hThread);

// ---------------------------------------------------------------------------
// Named mutexes: an exclusive lock on a file in $XDG_RUNTIME_DIR (else the
// temp folder). The name is reduced to safe characters plus a hash of the
// full name, so different names never share a file.
// ---------------------------------------------------------------------------

// A mutex owned by the caller, or null when a mutex of that name is already
// held (by this or another process) or the lock file cannot be made. A null
// or empty name gives an unnamed mutex, which always succeeds.
BEDROCK_EXPORT void * g_CreateMutex(char const * a_pcName);
// Releases and closes it; null is ignored.
BEDROCK_EXPORT void g_CloseMutex(void * a_hMutex);
// The lock file a name maps to (for tests and diagnostics); returns the full
// length, writing at most `a_u32Size` characters with the terminator.
BEDROCK_EXPORT TSU32 g_GetMutexLockPath(char const * a_pcName, char * a_pcBuffer, TSU32 a_u32Size);

// ---------------------------------------------------------------------------
// Text conversion between UTF-16 and 8-bit text
// ---------------------------------------------------------------------------

constexpr TSU32 CP_ACP    = 0;     // the system's own 8-bit text: ISO 8859-1
constexpr TSU32 CP_OEMCP  = 1;     // the same
constexpr TSU32 CP_LATIN1 = 28591; // ISO 8859-1
constexpr TSU32 CP_UTF8   = 65001; // names at the operating-system boundary

// The Windows conversions with their argument lists. A length of -1 means
// "up to and with the terminator"; an output size of 0 asks for the size
// needed. Returns the units written (or needed), 0 on failure (an output too
// small, a null input, an unknown code page). Latin-1 maps unit b to byte b;
// units above 0xFF become the default character ("?" when none is given) and
// set *a_pbUsedDefault. UTF-8 decoding turns malformed sequences into U+FFFD,
// encoding turns unpaired surrogates into U+FFFD.
BEDROCK_EXPORT TSI32 g_WideCharToMultiByte(TSU32 a_u32CodePage, TSU32 a_u32Flags, TSWChar const * a_pWide,
                                           TSI32 a_iWideLength, char * a_pcOut, TSI32 a_iOutSize,
                                           char const * a_pcDefaultChar, TSBool * a_pbUsedDefault);
BEDROCK_EXPORT TSI32 g_MultiByteToWideChar(TSU32 a_u32CodePage, TSU32 a_u32Flags, char const * a_pcText,
                                           TSI32 a_iTextLength, TSWChar * a_pOut, TSI32 a_iOutSize);

// ---------------------------------------------------------------------------
// UTF-16 strings and characters. Case mapping and character classes are the
// same in every locale: ASCII and Latin-1 letters have cases; digits are
// 0-9. Null strings count as empty.
// ---------------------------------------------------------------------------

BEDROCK_EXPORT TSU32 g_wcslen(TSWChar const * a_pText);
// -1, 0 or 1, comparing units as unsigned numbers.
BEDROCK_EXPORT TSI32 g_wcscmp(TSWChar const * a_pLeft, TSWChar const * a_pRight);
BEDROCK_EXPORT TSI32 g_wcsncmp(TSWChar const * a_pLeft, TSWChar const * a_pRight, TSU32 a_u32Count);
// Compares the lower-case forms; the sign of the first difference.
BEDROCK_EXPORT TSI32           g_wcsicmp(TSWChar const * a_pLeft, TSWChar const * a_pRight);
BEDROCK_EXPORT TSWChar const * g_wcsstr(TSWChar const * a_pText, TSWChar const * a_pFind);
BEDROCK_EXPORT TSWChar const * g_wcschr(TSWChar const * a_pText, TSWChar a_Char);
BEDROCK_EXPORT TSWChar const * g_wcsrchr(TSWChar const * a_pText, TSWChar a_Char);
BEDROCK_EXPORT TSWChar const * g_wcspbrk(TSWChar const * a_pText, TSWChar const * a_pSet);
BEDROCK_EXPORT TSU32           g_wcscspn(TSWChar const * a_pText, TSWChar const * a_pSet);
BEDROCK_EXPORT TSU32           g_wcsspn(TSWChar const * a_pText, TSWChar const * a_pSet);
// Decimal floating point in the C locale (leading blanks, sign, digits,
// point, exponent, "inf"/"nan"); *a_ppEnd gets the first unused unit.
BEDROCK_EXPORT TSF64 g_wcstod(TSWChar const * a_pText, TSWChar const ** a_ppEnd);
// A 32-bit integer as strtol reads it (base 0 or 2-36), saturated to the
// 32-bit range.
BEDROCK_EXPORT TSI32 g_wcstol(TSWChar const * a_pText, TSWChar const ** a_ppEnd, TSI32 a_iBase);

inline TSWChar * g_wcsstr(TSWChar * a_pText, TSWChar const * a_pFind)
{
    return const_cast<TSWChar *>(g_wcsstr(static_cast<TSWChar const *>(a_pText), a_pFind));
}
inline TSWChar * g_wcschr(TSWChar * a_pText, TSWChar a_Char)
{
    return const_cast<TSWChar *>(g_wcschr(static_cast<TSWChar const *>(a_pText), a_Char));
}
inline TSWChar * g_wcsrchr(TSWChar * a_pText, TSWChar a_Char)
{
    return const_cast<TSWChar *>(g_wcsrchr(static_cast<TSWChar const *>(a_pText), a_Char));
}
inline TSWChar * g_wcspbrk(TSWChar * a_pText, TSWChar const * a_pSet)
{
    return const_cast<TSWChar *>(g_wcspbrk(static_cast<TSWChar const *>(a_pText), a_pSet));
}

BEDROCK_EXPORT TSWChar g_towupper(TSWChar a_Char);
BEDROCK_EXPORT TSWChar g_towlower(TSWChar a_Char);
BEDROCK_EXPORT TSBool  g_iswspace(TSWChar a_Char);
BEDROCK_EXPORT TSBool  g_iswascii(TSWChar a_Char);
BEDROCK_EXPORT TSBool  g_iswdigit(TSWChar a_Char);
// Letters: ASCII and Latin-1 letters, and beyond Latin-1 the letters of the
// Latin extensions, Greek, Cyrillic, kana, Hangul and the CJK ideographs.
BEDROCK_EXPORT TSBool g_iswalpha(TSWChar a_Char);
BEDROCK_EXPORT TSBool g_iswalnum(TSWChar a_Char);
BEDROCK_EXPORT TSBool g_iswupper(TSWChar a_Char);
BEDROCK_EXPORT TSBool g_iswlower(TSWChar a_Char);

#endif
