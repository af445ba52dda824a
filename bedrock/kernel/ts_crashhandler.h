#ifndef TS_CRASHHANDLER_H_INCLUDED
#define TS_CRASHHANDLER_H_INCLUDED

// Crash handling. A hardware fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP)
// or an abort (SIGABRT) reaches a signal handler on an alternate stack, which
// writes two files into "<documents>/Kalder/Dumps", creating every missing
// folder ("<documents>" is $XDG_DOCUMENTS_DIR, else $HOME/Documents):
//  - "<computer>-YYYYMMDD-HHMMSS.dmp": our own text dump with the signal, the
//    fault address, the registers, a backtrace of the faulting thread and the
//    process's memory map (/proc/self/maps);
//  - the same name with ".log": the program's version, the description of
//    the exception code and the last lines of the message history.
// The files hold the computer name and the library paths of the process, and
// the history may hold whatever the program logged: they are personal data
// and stay in the user's own folder.
//
// The handler only uses async-signal-safe calls (open, write, mkdir, close,
// clock_gettime): the folder, the computer name, the program version and the
// time-zone offset are prepared when the handler is installed (the offset of
// that moment is used, so a change of daylight saving time in between shifts
// the file name by an hour). It never loads a library and never allocates.
// Afterwards the signal takes its default action: a fault always ends the
// process, it is never resumed.
//
// Unmasked floating-point exceptions (the FPU admin's debugging settings)
// raise SIGFPE and therefore end up here as crashes.

#include "bedrock/kernel/ts_types.h"

// What the platform knows about a fault; each pointer may be null.
struct bSExceptionPointers
{
    TSI32        m_iSignal;       // signal number
    TSI32        m_iSignalCode;   // the siginfo code (si_code)
    void const * m_pFaultAddress; // si_addr
    void const * m_pContext;      // the ucontext_t of the fault, for the registers
};

// Exception codes keep their platform values.
constexpr TSU32 g_u32ExceptionAccessViolation    = 0xC0000005;
constexpr TSU32 g_u32ExceptionInPageError        = 0xC0000006;
constexpr TSU32 g_u32ExceptionIllegalInstruction = 0xC000001D;
constexpr TSU32 g_u32ExceptionIntDivideByZero    = 0xC0000094;
constexpr TSU32 g_u32ExceptionFltDivideByZero    = 0xC000008E;
constexpr TSU32 g_u32ExceptionBreakpoint         = 0x80000003;
constexpr TSU32 g_u32ExceptionStackOverflow      = 0xC00000FD;
// What an abort raises; it has no description of its own.
constexpr TSU32 g_u32ExceptionFatalAppExit = 0x40000015;

// The code of a signal: SIGSEGV 0xC0000005 (0xC00000FD when the fault hit the
// stack's guard area), SIGBUS 0xC0000006, SIGILL 0xC000001D, SIGTRAP
// 0x80000003, SIGFPE by its siginfo code (integer divide 0xC0000094, float
// divide 0xC000008E, the other float and integer cases their own codes),
// SIGABRT 0x40000015; other signals give 0.
BEDROCK_EXPORT TSU32 g_GetExceptionCode(TSI32 a_iSignal, TSI32 a_iSignalCode, TSBool a_bStackOverflow);

// The log's description of an exception code; "Unknown Exception" for codes
// without one.
BEDROCK_EXPORT char const * g_GetExceptionDescription(TSU32 a_u32Code);

// Reads the folder, computer name, program version and time-zone offset that
// the crash files use. Installing the handler does this; call it again after
// changing the environment.
BEDROCK_EXPORT void g_PrepareCrashReport();

// Installs the handler for the calling process and an alternate signal stack
// for the calling thread; false when the platform refuses. Installing twice
// is harmless.
BEDROCK_EXPORT TSBool g_InstallCrashHandler();
// Gives the calling thread an alternate signal stack, so that a stack
// overflow on it still reaches the handler; false when the platform refuses.
BEDROCK_EXPORT TSBool g_PrepareCrashHandlerThread();
// Restores the actions that were in place before g_InstallCrashHandler.
BEDROCK_EXPORT void   g_UninstallCrashHandler();
BEDROCK_EXPORT TSBool g_IsCrashHandlerInstalled();

// Writes the dump and the log with the prepared values, using only
// async-signal-safe calls. Copies the dump folder into a_pcFolder (at most
// a_u32FolderSize characters with the terminator). Returns false when the
// dump or the log file cannot be created (one line then goes to standard
// error); a dump that could not be written completely is noted in the log.
BEDROCK_EXPORT TSBool g_WriteCrashFiles(TSU32 a_u32ExceptionCode, bSExceptionPointers const * a_pPointers,
                                        char * a_pcFolder, TSU32 a_u32FolderSize);

#endif
