/*
 * Catches fatal signals, writes a text dump and a log into a folder fixed in advance, and then
 * lets the default action end the process. Installation does the work that is not allowed inside a
 * signal handler: it looks up paths, host name, version and time offset, loads the unwinder,
 * creates the error admin and sets up an alternate stack. When a signal arrives, the handler maps
 * it to an exception code and passes it to g_WriteCrashFiles, which works from the prepared values
 * and fixed buffers. The signal dispositions are shared by the process, but the alternate stack
 * belongs to a single thread, so further threads have to prepare their own.
 */
#include "bedrock/kernel/ts_crashhandler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_version.h"

namespace
{
    // ------------------------------------------------------------------
    // Values prepared in advance: the handler looks nothing up.
    // ------------------------------------------------------------------
    constexpr TSU32 c_u32PathSize     = 4096;
    constexpr TSU32 c_u32ComputerSize = 61; // at most 60 characters
    constexpr TSU32 c_u32LogTextLimit = 256;

    // Holds its texts in place, without pointers to memory that could be gone or damaged by the
    // time of the crash.
    struct bSCrashPreparation
    {
        char  m_acFolder[c_u32PathSize]; // "<documents>/Kalder/Dumps"
        char  m_acComputer[c_u32ComputerSize];
        // The log prints the first three with dots between them and the last one as the revision.
        TSI32 m_arrVersion[4];
        TSI64 m_i64UtcOffset; // seconds east of UTC
        bool  m_bPrepared;
    };
    // Filled by g_PrepareCrashReport and only read while a report is written. Being static it
    // starts zeroed, so m_bPrepared is false until then.
    bSCrashPreparation s_Prepared;

    // The installing thread's stack, to tell a stack overflow on it.
    std::uintptr_t s_uStackLow = 0;

    // Alternate stacks must hold the handler with a sanitizer's frames.
    constexpr std::size_t c_uAltStackSize = 256 * 1024;

    // s_arrPrevious uses the same index, so the old action of c_arrSignals[i] is kept in
    // s_arrPrevious[i]. A signal added here also needs a case in SignalName and in
    // g_GetExceptionCode.
    int const         c_arrSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
    constexpr int     c_iSignalCount = sizeof(c_arrSignals) / sizeof(c_arrSignals[0]);
    struct sigaction  s_arrPrevious[c_iSignalCount];
    std::atomic<bool> s_bInstalled{false};
    // Counts entries into the handler and never goes down, so only the entry that finds 0 writes a
    // report.
    std::atomic<int>  s_iHandling{0};

    char const * const c_pcUnknownException = "Unknown Exception";

    struct bSExceptionText
    {
        TSU32        m_u32Code;
        char const * m_pcText;
    };
    // Searched from front to back by g_GetExceptionDescription, so the order carries no meaning.
    // The code 0, which g_GetExceptionCode gives for a signal it does not know, has no entry and
    // ends up as "Unknown Exception".
    bSExceptionText const c_arrExceptionTexts[] = {
        {0x80000001, "The thread accessed memory allocated with the PAGE_GUARD modifier."},
        {0x80000002, "The thread attempts to read or write data that is misaligned on hardware that does not provide "
                     "alignment. For example, 16-bit values must be aligned on 2-byte boundaries, 32-bit values on "
                     "4-byte boundaries, and so on."},
        {0x80000003, "A breakpoint is encountered."},
        {0x80000004, "A trace trap or other single instruction mechanism signals that one instruction is executed."},
        {0xC0000005, "The thread attempts to read from or write to a virtual address for which it does not have "
                     "access."},
        {0xC0000006, "The thread tries to access a page that is not present, and the system is unable to load the "
                     "page. For example, this exception might occur if a network connection is lost while running a "
                     "program over a network."},
        {0xC0000008, "The thread used a handle to a kernel object that was invalid (probably because it had been "
                     "closed.)"},
        {0xC000001D, "The thread tries to execute an invalid instruction."},
        {0xC0000025, "The thread attempts to continue execution after a non-continuable exception occurs."},
        {0xC0000026, "An exception handler returns an invalid disposition to the exception dispatcher. Programmers "
                     "using a high-level language such as C should never encounter this exception."},
        {0xC000008C, "The thread attempts to access an array element that is out of bounds, and the underlying "
                     "hardware supports bounds checking."},
        {0xC000008D, "One of the operands in a floating point operation is denormal. A denormal value is one that is "
                     "too small to represent as a standard floating point value."},
        {0xC000008E, "The thread attempts to divide a floating point value by a floating point divisor of 0 (zero)."},
        {0xC000008F, "The result of a floating point operation cannot be represented exactly as a decimal fraction."},
        {0xC0000090, "A floating point exception that is not included in this list."},
        {0xC0000091, "The exponent of a floating point operation is greater than the magnitude allowed by the "
                     "corresponding type."},
        {0xC0000092, "The stack has overflowed or underflowed, because of a floating point operation."},
        {0xC0000093, "The exponent of a floating point operation is less than the magnitude allowed by the "
                     "corresponding type."},
        {0xC0000094, "The thread attempts to divide an integer value by an integer divisor of 0 (zero)."},
        {0xC0000095, "The result of an integer operation causes a carry out of the most significant bit of the "
                     "result."},
        {0xC0000096, "The thread attempts to execute an instruction with an operation that is not allowed in the "
                     "current computer mode."},
        {0xC00000FD, "The thread uses up its stack."},
    };

    // ------------------------------------------------------------------
    // Async-signal-safe text building: fixed buffers, no library calls
    // beyond write().
    // ------------------------------------------------------------------
    std::size_t SafeLength(char const * a_pcText)
    {
        std::size_t u = 0;
        if (a_pcText)
            while (a_pcText[u])
                ++u;
        return u;
    }

    // Cuts a source that is too long and terminates the result whenever there is room for at least
    // one byte. A null source gives an empty text.
    void SafeCopy(char * a_pcDest, std::size_t a_uSize, char const * a_pcSource)
    {
        if (a_uSize == 0)
            return;
        std::size_t u = 0;
        for (; a_pcSource && a_pcSource[u] && u + 1 < a_uSize; ++u)
            a_pcDest[u] = a_pcSource[u];
        a_pcDest[u] = '\0';
    }

    // Builds a line in a buffer inside the object, so nothing is allocated. Text that does not fit
    // is dropped silently and the terminator always stays in place. One object takes more than 4
    // KB and g_WriteCrashFiles has several alive at once, which counts against c_uAltStackSize.
    class bCSafeText
    {
    public:
        bCSafeText() : m_uLength(0) { m_acText[0] = '\0'; }
        bCSafeText & Add(char const * a_pcText)
        {
            for (std::size_t u = 0; a_pcText && a_pcText[u] && m_uLength + 1 < sizeof(m_acText); ++u)
                m_acText[m_uLength++] = a_pcText[u];
            m_acText[m_uLength] = '\0';
            return *this;
        }
        bCSafeText & Add(char a_cChar)
        {
            char const ac[2] = {a_cChar, '\0'};
            return Add(ac);
        }
        // Collects the digits from the lowest up and then adds them in reverse. The width pads the
        // digits with zeros and does not count the sign: 7 at width 2 gives "07", and -5 at width
        // 3 gives "-005".
        bCSafeText & Decimal(TSI64 a_i64Value, TSU32 a_u32Width = 0)
        {
            char  ac[24];
            // Negates in unsigned arithmetic, because the lowest TSI64 has no positive counterpart
            // and a signed negation would overflow.
            TSU64 u = a_i64Value < 0 ? 0 - static_cast<TSU64>(a_i64Value) : static_cast<TSU64>(a_i64Value);
            TSU32 n = 0;
            // Runs at least once, so that the value 0 gives "0" and not an empty text.
            do
            {
                ac[n++] = static_cast<char>('0' + u % 10);
                u /= 10;
            } while (u && n < sizeof(ac));
            while (n < a_u32Width && n < sizeof(ac))
                ac[n++] = '0';
            if (a_i64Value < 0)
                Add('-');
            while (n)
                Add(ac[--n]);
            return *this;
        }
        // Prints exactly the given number of digits, highest first, and drops the bits above them.
        // At most 16 digits may be asked for, as more would shift by 64 bits or beyond.
        bCSafeText & Hex(TSU64 a_u64Value, TSU32 a_u32Digits)
        {
            Add("0x");
            for (TSU32 i = a_u32Digits; i-- > 0;)
                Add("0123456789ABCDEF"[(a_u64Value >> (i * 4)) & 0xF]);
            return *this;
        }
        char const * Get() const { return m_acText; }
        std::size_t  GetLength() const { return m_uLength; }

    private:
        char        m_acText[c_u32PathSize + 256];
        std::size_t m_uLength;
    };

    // Writes all of it; false when the file refused.
    bool WriteAll(int a_iFile, char const * a_pcData, std::size_t a_uLength)
    {
        // write may take only a part of the data or be interrupted by a signal, so the loop goes
        // on with the remainder until nothing is left.
        while (a_uLength > 0)
        {
            ssize_t const iWritten = write(a_iFile, a_pcData, a_uLength);
            if (iWritten < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            a_pcData += iWritten;
            a_uLength -= static_cast<std::size_t>(iWritten);
        }
        return true;
    }

    bool WriteText(int a_iFile, char const * a_pcText)
    {
        return WriteAll(a_iFile, a_pcText, SafeLength(a_pcText));
    }

    // Every text of the log is cut at 256 characters.
    bool WriteLogText(int a_iFile, char const * a_pcText, std::size_t a_uLimit = c_u32LogTextLimit)
    {
        // The limit is only a ceiling. The history entries pass their own, taken from the entry
        // size, in place of the default.
        std::size_t uLength = SafeLength(a_pcText);
        return WriteAll(a_iFile, a_pcText, uLength < a_uLimit ? uLength : a_uLimit);
    }

    void WriteStandardErrorLine(char const * a_pcText, char const * a_pcPath, char const * a_pcEnd = "")
    {
        bCSafeText Line;
        Line.Add(a_pcText).Add(a_pcPath).Add(a_pcEnd).Add('\n');
        WriteAll(STDERR_FILENO, Line.Get(), Line.GetLength());
    }

    // Creates every missing level of the folder.
    void MakeFolders(char const * a_pcFolder)
    {
        // A private copy, because the loop puts a terminator in place of each slash for a moment.
        char acPath[c_u32PathSize];
        SafeCopy(acPath, sizeof(acPath), a_pcFolder);
        // Starts behind the first character, so the root's slash is not taken for a level. The
        // folder must therefore not be empty. "/a/b" makes "/a" in the loop and "/a/b" after it.
        for (char * pc = acPath + 1; *pc; ++pc)
        {
            if (*pc != '/')
                continue;
            *pc = '\0';
            // The result is ignored: a level that exists already reports an error too, and a real
            // failure shows when the dump file cannot be opened.
            mkdir(acPath, 0700);
            *pc = '/';
        }
        mkdir(acPath, 0700);
    }

    // The civil date of a day count since 1970-01-01 (proleptic Gregorian).
    void CivilFromDays(TSI64 a_i64Days, TSI64 & a_i64Year, TSI32 & a_iMonth, TSI32 & a_iDay)
    {
        // Moves day 0 to 0000-03-01. Counting years from March puts the leap day at the end of a
        // year, so the month lengths before it are the same in all years. For 1970-01-01, day 0,
        // this gives 719468.
        a_i64Days += 719468;
        // An era is 400 years, or 146097 days. Division truncates towards zero, so negative counts
        // are shifted first to round down: -1 gives era -1, not 0. The count 719468 gives era 4
        // and leaves day 135080 within it.
        TSI64 const i64Era = (a_i64Days >= 0 ? a_i64Days : a_i64Days - 146096) / 146097;
        TSI64 const i64Doe = a_i64Days - i64Era * 146097;
        // Takes out the leap days gathered so far, so that dividing by 365 gives a year from 0 to
        // 399. Day 135080 becomes 134991 and so year 369.
        TSI64 const i64Yoe = (i64Doe - i64Doe / 1460 + i64Doe / 36524 - i64Doe / 146096) / 365;
        // The day within the year that starts in March, 0 for the first of March. The example
        // gives 135080 - 134774 = 306.
        TSI64 const i64Doy = i64Doe - (365 * i64Yoe + i64Yoe / 4 - i64Yoe / 100);
        // The month counted from March as 0. Five months from March on have 153 days together,
        // which the fraction spreads evenly. Day 306 gives 1532 / 153 = 10, which is January.
        TSI64 const i64Mp  = (5 * i64Doy + 2) / 153;
        a_iDay             = static_cast<TSI32>(i64Doy - (153 * i64Mp + 2) / 5 + 1);
        a_iMonth           = static_cast<TSI32>(i64Mp < 10 ? i64Mp + 3 : i64Mp - 9);
        // January and February close a year that began in March but belong to the next calendar
        // year. The example gives 369 + 1600 + 1 = 1970.
        a_i64Year          = i64Yoe + i64Era * 400 + (a_iMonth <= 2 ? 1 : 0);
    }

    // Returns literals from a plain switch, so it can be called while a signal is being handled.
    char const * SignalName(TSI32 a_iSignal)
    {
        switch (a_iSignal)
        {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGTRAP:
            return "SIGTRAP";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
        }
    }

    // ------------------------------------------------------------------
    // The dump: our own text form.
    // ------------------------------------------------------------------
    bool WriteRegisters(int a_iFile, void const * a_pContext)
    {
#if defined(__x86_64__)
        ucontext_t const * pContext = static_cast<ucontext_t const *>(a_pContext);
        struct bSRegister
        {
            char const * m_pcName;
            int          m_iIndex;
        };
        static bSRegister const s_arrRegisters[] = {
            {"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
            {"RDI", REG_RDI}, {"RBP", REG_RBP}, {"RSP", REG_RSP}, {"R8", REG_R8},   {"R9", REG_R9},
            {"R10", REG_R10}, {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14},
            {"R15", REG_R15}, {"RIP", REG_RIP}, {"EFL", REG_EFL}, {"ERR", REG_ERR}, {"TRAPNO", REG_TRAPNO}};
        bool bOk = WriteText(a_iFile, "Registers:\n");
        for (bSRegister const & Register : s_arrRegisters)
        {
            bCSafeText Line;
            Line.Add("  ").Add(Register.m_pcName).Add(" = ");
            Line.Hex(static_cast<TSU64>(pContext->uc_mcontext.gregs[Register.m_iIndex]), 16).Add('\n');
            // The write stands before "&& bOk" so that it still runs after an earlier failure. The
            // other way round, one failed line would suppress all that follow. WriteDump joins its
            // results the same way.
            bOk = WriteAll(a_iFile, Line.Get(), Line.GetLength()) && bOk;
        }
        return bOk;
#else
        (void)a_pContext;
        return WriteText(a_iFile, "Registers: not recorded on this architecture\n");
#endif
    }

    // Copies in blocks until read returns nothing, without asking for the size, since files under
    // /proc do not report a useful one. A source that cannot be opened leaves a note in the dump
    // and does not count as a failure.
    bool CopyFileInto(int a_iFile, char const * a_pcSource)
    {
        int const iSource = open(a_pcSource, O_RDONLY | O_CLOEXEC);
        if (iSource < 0)
            return WriteText(a_iFile, "(not readable)\n");
        char acBuffer[4096];
        bool bOk = true;
        for (;;)
        {
            ssize_t const iRead = read(iSource, acBuffer, sizeof(acBuffer));
            if (iRead < 0 && errno == EINTR)
                continue;
            if (iRead <= 0)
                break;
            bOk = WriteAll(a_iFile, acBuffer, static_cast<std::size_t>(iRead)) && bOk;
        }
        close(iSource);
        return bOk;
    }

    // Writes the sections one after the other and gives false when a write failed. Without
    // pointers, as in a report not caused by a signal, the signal lines and the registers are left
    // out.
    bool WriteDump(int a_iFile, TSU32 a_u32Code, bSExceptionPointers const * a_pPointers)
    {
        bool       bOk = WriteText(a_iFile, "Kalder crash dump\n");
        bCSafeText Head;
        Head.Add("Exception code: ").Hex(a_u32Code, 8).Add('\n');
        Head.Add("Process: ").Decimal(getpid()).Add('\n');
        Head.Add("Thread: ").Decimal(static_cast<TSI64>(syscall(SYS_gettid))).Add('\n');
        if (a_pPointers)
        {
            Head.Add("Signal: ").Decimal(a_pPointers->m_iSignal).Add(" (").Add(SignalName(a_pPointers->m_iSignal));
            Head.Add("), code ").Decimal(a_pPointers->m_iSignalCode).Add('\n');
            Head.Add("Fault address: ").Hex(reinterpret_cast<std::uintptr_t>(a_pPointers->m_pFaultAddress), 16);
            Head.Add('\n');
        }
        else
            Head.Add("Exception information: none\n");
        bOk = WriteAll(a_iFile, Head.Get(), Head.GetLength()) && bOk;
        if (a_pPointers && a_pPointers->m_pContext)
            bOk = WriteRegisters(a_iFile, a_pPointers->m_pContext) && bOk;

        bOk = WriteText(a_iFile, "Backtrace:\n") && bOk;
        // At most 64 frames are kept. The trace is taken here, so its first frames are those of
        // the report itself and the place of the crash comes after them.
        void *    arrFrames[64];
        int const iFrames = backtrace(arrFrames, 64);
        if (iFrames > 0)
            backtrace_symbols_fd(arrFrames, iFrames, a_iFile);

        bOk = WriteText(a_iFile, "Memory map:\n") && bOk;
        bOk = CopyFileInto(a_iFile, "/proc/self/maps") && bOk;
        return bOk;
    }

    // ------------------------------------------------------------------
    // The signal handler.
    // ------------------------------------------------------------------
    bool IsStackOverflow(siginfo_t const * a_pInfo, void const * a_pContext)
    {
        // The stack grows downwards, so an overflow faults below its lowest address. With the
        // recorded low end at 0x700000, a fault at 0x6FF000 is 4096 bytes below and counts. A low
        // end of 0 means that none was recorded and turns this first test off.
        std::uintptr_t const uFault = reinterpret_cast<std::uintptr_t>(a_pInfo->si_addr);
        // Below the installing thread's stack, within its guard area.
        if (s_uStackLow && uFault < s_uStackLow && s_uStackLow - uFault <= 1024 * 1024)
            return true;
#if defined(__x86_64__)
        // Any thread: a fault just below (or at) the stack pointer.
        if (a_pContext)
        {
            std::uintptr_t const uStack =
                static_cast<std::uintptr_t>(static_cast<ucontext_t const *>(a_pContext)->uc_mcontext.gregs[REG_RSP]);
            if (uFault <= uStack + 256 && uStack - uFault <= 64 * 1024)
                return true;
        }
#else
        (void)a_pContext;
#endif
        return false;
    }

    void CrashSignalHandler(int a_iSignal, siginfo_t * a_pInfo, void * a_pContext)
    {
        // One crash report per process: a fault inside the report, or on a
        // second thread, only takes the default action.
        if (s_iHandling.fetch_add(1) == 0)
        {
            // Only a SIGSEGV can be an overflow here; for the other signals si_addr is not looked
            // at.
            TSBool const        bOverflow = a_iSignal == SIGSEGV && a_pInfo && IsStackOverflow(a_pInfo, a_pContext);
            bSExceptionPointers Pointers{a_iSignal, a_pInfo ? a_pInfo->si_code : 0,
                                         a_pInfo ? a_pInfo->si_addr : nullptr, a_pContext};
            TSU32 const         u32Code = g_GetExceptionCode(a_iSignal, Pointers.m_iSignalCode, bOverflow);
            // Static to keep the path off the signal stack. The counter above lets a single entry
            // get here, so it is not shared.
            static char         s_acFolder[c_u32PathSize];
            if (g_WriteCrashFiles(u32Code, &Pointers, s_acFolder, sizeof(s_acFolder)))
            {
                // A message box cannot be shown from here; in a program
                // without a display it goes to standard error anyway.
                WriteStandardErrorLine("Terminating program now.\nDump and log have been written to ", s_acFolder, ".");
            }
        }
        // The default action ends the process (with a core where the system
        // keeps one). It takes effect when the handler returns: a fault
        // re-executes the instruction, a sent signal is raised again.
        struct sigaction Default;
        std::memset(&Default, 0, sizeof(Default));
        Default.sa_handler = SIG_DFL;
        sigemptyset(&Default.sa_mask);
        // Resets only the signal being handled. The other signals keep this handler, where the
        // counter stops a second report.
        sigaction(a_iSignal, &Default, nullptr);
        if (!a_pInfo || a_pInfo->si_code <= 0 || a_iSignal == SIGABRT || a_iSignal == SIGTRAP)
            raise(a_iSignal);
    }

    // Runs at installation because the pthread attribute calls are not meant for a signal handler.
    // On failure s_uStackLow stays as it was.
    void RecordStackOfThisThread()
    {
        pthread_attr_t Attributes;
        if (pthread_getattr_np(pthread_self(), &Attributes) != 0)
            return;
        void *      pStack = nullptr;
        std::size_t uSize  = 0;
        if (pthread_attr_getstack(&Attributes, &pStack, &uSize) == 0)
        {
            // pthread_attr_getstack gives the lowest address of the stack, which is the end that
            // an overflow runs past.
            s_uStackLow = reinterpret_cast<std::uintptr_t>(pStack);
        }
        pthread_attr_destroy(&Attributes);
    }

    // The alternate signal stack of this thread (see below).
    thread_local void * t_pAltStack = nullptr;
} // namespace

// ---------------------------------------------------------------------------

TSU32 g_GetExceptionCode(TSI32 a_iSignal, TSI32 a_iSignalCode, TSBool a_bStackOverflow)
{
    switch (a_iSignal)
    {
    case SIGSEGV:
        return a_bStackOverflow ? g_u32ExceptionStackOverflow : g_u32ExceptionAccessViolation;
    case SIGBUS:
        return g_u32ExceptionInPageError;
    case SIGILL:
        return g_u32ExceptionIllegalInstruction;
    case SIGTRAP:
        return g_u32ExceptionBreakpoint;
    case SIGABRT:
        return g_u32ExceptionFatalAppExit;
    case SIGFPE:
        // The signal code tells the kinds of arithmetic fault apart. A SIGFPE sent by a process
        // carries none of the codes listed and takes the default.
        switch (a_iSignalCode)
        {
        case FPE_INTDIV:
            return g_u32ExceptionIntDivideByZero;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return g_u32ExceptionFltDivideByZero;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0xC0000090; // invalid operation and anything else
        }
    default:
        return 0;
    }
}

char const * g_GetExceptionDescription(TSU32 a_u32Code)
{
    for (bSExceptionText const & Text : c_arrExceptionTexts)
        if (Text.m_u32Code == a_u32Code)
            return Text.m_pcText;
    return c_pcUnknownException;
}

// Looks up beforehand what a report needs, because getenv, localtime_r and the version lookup have
// no place in a signal handler. It may run again to refresh the values.
void g_PrepareCrashReport()
{
    // Built up locally and assigned at the end, so the flag arrives together with the finished
    // values and not before them.
    bSCrashPreparation Prepared{};
    char const *       pcDocuments = std::getenv("XDG_DOCUMENTS_DIR");
    bCSafeText         Folder;
    // An empty variable counts as unset. Without it the folder is "Documents" below HOME, or below
    // /tmp when HOME is missing as well.
    if (pcDocuments && *pcDocuments)
        Folder.Add(pcDocuments);
    else
    {
        char const * pcHome = std::getenv("HOME");
        Folder.Add(pcHome && *pcHome ? pcHome : "/tmp").Add("/Documents");
    }
    Folder.Add("/Kalder/Dumps");
    SafeCopy(Prepared.m_acFolder, sizeof(Prepared.m_acFolder), Folder.Get());

    char acHost[256] = {};
    // One byte less than the buffer is offered, and the buffer starts zeroed, so a name that
    // gethostname cuts is still terminated.
    if (gethostname(acHost, sizeof(acHost) - 1) != 0 || !acHost[0])
        SafeCopy(acHost, sizeof(acHost), "localhost");
    // A name is one path component.
    for (char * pc = acHost; *pc; ++pc)
        if (*pc == '/')
            *pc = '_';
    // Cuts the name to 60 characters to keep the file names built from it within bounds.
    SafeCopy(Prepared.m_acComputer, sizeof(Prepared.m_acComputer), acHost);

    if (!GetDLLVersion("kalder.exe", Prepared.m_arrVersion[0], Prepared.m_arrVersion[1], Prepared.m_arrVersion[2],
                       Prepared.m_arrVersion[3]))
        Prepared.m_arrVersion[0] = Prepared.m_arrVersion[1] = Prepared.m_arrVersion[2] = Prepared.m_arrVersion[3] = 0;

    std::time_t const Now = std::time(nullptr);
    std::tm           Local{};
    // Keeps only the offset, which the report adds to the UTC clock by plain arithmetic. A later
    // change of the offset has no effect until this function runs again.
    if (localtime_r(&Now, &Local))
        Prepared.m_i64UtcOffset = Local.tm_gmtoff;
    Prepared.m_bPrepared = true;
    s_Prepared           = Prepared;
}

// Also usable without a signal, with null pointers. False means that no preparation was made or
// that one of the files could not be created; a dump that was opened but not fully written still
// gives true and is noted in the log.
TSBool g_WriteCrashFiles(TSU32 a_u32ExceptionCode, bSExceptionPointers const * a_pPointers, char * a_pcFolder,
                         TSU32 a_u32FolderSize)
{
    bSCrashPreparation const & Prepared = s_Prepared;
    // Done before any check, so the caller has a terminated text even when the report fails.
    if (a_pcFolder && a_u32FolderSize)
        SafeCopy(a_pcFolder, a_u32FolderSize, Prepared.m_acFolder);
    if (!Prepared.m_bPrepared)
    {
        WriteStandardErrorLine("Crash report not prepared: no dump written", "");
        return TSFalse;
    }

    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    TSI64 const i64Local   = static_cast<TSI64>(Now.tv_sec) + Prepared.m_i64UtcOffset;
    TSI64       i64Days    = i64Local / 86400;
    TSI64       i64Seconds = i64Local % 86400;
    // Division truncates towards zero, so a moment before 1970 gives negative seconds. -1 becomes
    // day -1 and second 86399, the last second of the day before.
    if (i64Seconds < 0)
    {
        i64Seconds += 86400;
        --i64Days;
    }
    TSI64 i64Year = 0;
    TSI32 iMonth  = 0;
    TSI32 iDay    = 0;
    CivilFromDays(i64Days, i64Year, iMonth, iDay);

    MakeFolders(Prepared.m_acFolder);

    bCSafeText Base;
    Base.Add(Prepared.m_acFolder).Add('/').Add(Prepared.m_acComputer).Add('-');
    Base.Decimal(i64Year, 4).Decimal(iMonth, 2).Decimal(iDay, 2).Add('-');
    // Second 45296 of the day gives "123456": 45296 / 3600 = 12, 754 % 60 = 34 and 45296 % 60 =
    // 56. The fixed widths let the names of one computer sort by time.
    Base.Decimal(i64Seconds / 3600, 2).Decimal(i64Seconds / 60 % 60, 2).Decimal(i64Seconds % 60, 2);

    bCSafeText DumpPath;
    DumpPath.Add(Base.Get()).Add(".dmp");
    // Names are exact to the second, and O_TRUNC replaces a file from the same second. The mode
    // lets only the owner read the dump, which shows register contents and the memory layout.
    int const iDump = open(DumpPath.Get(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (iDump < 0)
    {
        WriteStandardErrorLine("Cannot create the crash dump ", DumpPath.Get());
        return TSFalse;
    }
    bool const bDumped = WriteDump(iDump, a_u32ExceptionCode, a_pPointers);
    // The dump is finished and closed before the log is begun, so it survives when the log cannot
    // be created.
    close(iDump);

    bCSafeText LogPath;
    LogPath.Add(Base.Get()).Add(".log");
    int const iLog = open(LogPath.Get(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (iLog < 0)
    {
        WriteStandardErrorLine("Cannot create the crash log ", LogPath.Get());
        return TSFalse;
    }
    bCSafeText Version;
    Version.Add("Kalder.exe V").Decimal(Prepared.m_arrVersion[0]).Add('.').Decimal(Prepared.m_arrVersion[1]);
    Version.Add('.').Decimal(Prepared.m_arrVersion[2]).Add(" (Rev. ").Decimal(Prepared.m_arrVersion[3]).Add(")\n");
    WriteLogText(iLog, Version.Get());
    // The outcome of the dump is known by now, so the log can say when it is incomplete.
    if (!bDumped)
        WriteLogText(iLog, "MINIDUMP FAILED!\n");
    WriteLogText(iLog, g_GetExceptionDescription(a_u32ExceptionCode));
    WriteLogText(iLog, "\n");
    WriteLogText(iLog, "\n===========================================================\n\n");
    // The ring is read as it stands; a crash needs no lock.
    if (bCErrorAdmin * pAdmin = &bCErrorAdmin::GetInstance())
    {
        TSI32 const iCount = pAdmin->GetHistoryEntryCount();
        for (TSI32 i = 0; i < iCount; ++i)
        {
            WriteLogText(iLog, pAdmin->GetHistoryEntry(i), bCErrorAdmin::ms_iHistoryEntrySize - 1);
            WriteLogText(iLog, "\n");
        }
    }
    close(iLog);
    return TSTrue;
}

// Has to be called on the thread it is meant for, since an alternate stack belongs to one thread.
// Without one the handler would run on the ordinary stack, where an overflow leaves it no room.
TSBool g_PrepareCrashHandlerThread()
{
    stack_t Current{};
    // Keeps a stack that is already enabled and large enough, so repeated calls allocate nothing
    // more. A smaller one is replaced.
    if (sigaltstack(nullptr, &Current) == 0 && !(Current.ss_flags & SS_DISABLE) && Current.ss_size >= c_uAltStackSize)
        return TSTrue;
    // Each thread keeps its stack for good: the handler may run on it at
    // any time until the thread ends.
    void * pStack = std::malloc(c_uAltStackSize);
    if (!pStack)
        return TSFalse;
    stack_t Stack{};
    Stack.ss_sp    = pStack;
    Stack.ss_size  = c_uAltStackSize;
    Stack.ss_flags = 0;
    if (sigaltstack(&Stack, nullptr) != 0)
    {
        std::free(pStack);
        return TSFalse;
    }
    // Only the kernel holds the stack otherwise: kept here, it counts as
    // reachable (no leak report at the process's end).
    t_pAltStack = pStack;
    return TSTrue;
}

// The preparations come before the first sigaction, because the handler may run as soon as that
// call returns.
TSBool g_InstallCrashHandler()
{
    g_PrepareCrashReport();
    RecordStackOfThisThread();
    // The first backtrace loads the unwinder; that must not happen inside
    // the handler.
    void * arrFrames[4];
    backtrace(arrFrames, 4);
    // The handler reaches the admin's history; make sure it exists now.
    bCErrorAdmin::GetInstance();
    if (!g_PrepareCrashHandlerThread())
        return TSFalse;
    // The steps above run on every call, so a repeated one refreshes the report values and records
    // the stack of the calling thread. The signals must not be taken twice: the second time
    // s_arrPrevious would receive this handler itself, and uninstalling would put it back.
    if (s_bInstalled.load())
        return TSTrue;
    struct sigaction Action;
    std::memset(&Action, 0, sizeof(Action));
    Action.sa_sigaction = &CrashSignalHandler;
    // SA_SIGINFO selects the handler form that receives the fault address and the registers.
    // SA_ONSTACK moves it to the alternate stack, without which a stack overflow could not be
    // reported.
    Action.sa_flags     = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&Action.sa_mask);
    for (int i = 0; i < c_iSignalCount; ++i)
    {
        if (sigaction(c_arrSignals[i], &Action, &s_arrPrevious[i]) != 0)
        {
            // Gives back the signals already taken, so a failure leaves none behind: failing at
            // index 3 restores 2, 1 and 0.
            while (i-- > 0)
                sigaction(c_arrSignals[i], &s_arrPrevious[i], nullptr);
            return TSFalse;
        }
    }
    s_bInstalled.store(true);
    return TSTrue;
}

void g_UninstallCrashHandler()
{
    // The exchange lets just one caller restore the actions, and makes a call without an
    // installation do nothing.
    if (!s_bInstalled.exchange(false))
        return;
    // Only the signal actions go back. The alternate stacks and the prepared values stay, so
    // g_WriteCrashFiles can still be called directly.
    for (int i = 0; i < c_iSignalCount; ++i)
        sigaction(c_arrSignals[i], &s_arrPrevious[i], nullptr);
}

TSBool g_IsCrashHandlerInstalled()
{
    return s_bInstalled.load();
}
