/*
 * Implements the platform layer on Linux: message and debug output, checked scanning, math,
 * memory, debugger detection, library loading, thread priorities and named mutexes. Output calls
 * copy the installed sink under a lock and call it after releasing the lock, falling back to
 * standard error or silence. Library loading maps a Windows-style name to a file in one
 * configurable folder, whose stored path has its own lock. Thread priorities are only remembered
 * per thread, and a named mutex is a locked file whose open descriptor is the ownership.
 */
#include "bedrock/kernel/ts_wrappers.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include "bedrock/kernel/ts_codec.h"
namespace
{
    // The installed sinks. They are read under the lock and called outside
    // it, so a sink may itself write debug output or show a box.
    constinit std::mutex        s_SinkLock;
    constinit bSMessageBoxSink  s_MessageBoxSink  = {nullptr, nullptr};
    constinit bSDebugOutputSink s_DebugOutputSink = {nullptr, nullptr};

    // Shows the box on standard error and answers at once, so nothing ever waits for a user.
    TSI32 DefaultMessageBox(char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
    {
        std::fprintf(stderr, "%s: %s\n", a_pcCaption, a_pcText);
        std::fflush(stderr);
        return g_GetDefaultMessageBoxAnswer(a_u32Style);
    }

    // The environment is read again on each call, so no answer is cached.
    TSBool DebugOutputToStderr()
    {
        char const * pcSwitch = std::getenv("KALDER_DEBUG_OUTPUT");
        return pcSwitch && *pcSwitch && std::strcmp(pcSwitch, "0") != 0;
    }
} // namespace

bSMessageBoxSink g_SetMessageBoxSink(bSMessageBoxSink a_Sink)
{
    std::lock_guard<std::mutex> Guard(s_SinkLock);
    bSMessageBoxSink            Old = s_MessageBoxSink;
    s_MessageBoxSink                = a_Sink;
    // Without a function the context has no use; clearing it keeps a stale pointer from being
    // returned as part of the old sink by the next install.
    if (!a_Sink.m_pfnShow)
        s_MessageBoxSink.m_pContext = nullptr;
    return Old;
}

TSBool g_HasMessageBoxSink()
{
    std::lock_guard<std::mutex> Guard(s_SinkLock);
    return s_MessageBoxSink.m_pfnShow != nullptr;
}

TSI32 g_GetDefaultMessageBoxAnswer(TSU32 a_u32Style)
{
    // The mask drops icon and modality bits: MB_YESNO with MB_ICONQUESTION is 0x24, which masks to
    // 4 and answers IDNO.
    switch (a_u32Style & MB_TYPEMASK)
    {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
    case MB_CANCELTRYCONTINUE:
        return IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

TSI32 g_MessageBox(void * /*a_hWindow*/, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
{
    if (!a_pcText)
        a_pcText = "";
    if (!a_pcCaption)
        a_pcCaption = "";
    // The function and its context are copied together under the lock, so they always belong to
    // the same install. A sink replaced by another thread can still be running from such a copy,
    // so its context must outlive calls already under way.
    bSMessageBoxSink Sink;
    {
        std::lock_guard<std::mutex> Guard(s_SinkLock);
        Sink = s_MessageBoxSink;
    }
    if (Sink.m_pfnShow)
        return Sink.m_pfnShow(Sink.m_pContext, a_pcText, a_pcCaption, a_u32Style);
    return DefaultMessageBox(a_pcText, a_pcCaption, a_u32Style);
}

bSDebugOutputSink g_SetDebugOutputSink(bSDebugOutputSink a_Sink)
{
    std::lock_guard<std::mutex> Guard(s_SinkLock);
    bSDebugOutputSink           Old = s_DebugOutputSink;
    s_DebugOutputSink               = a_Sink;
    if (!a_Sink.m_pfnWrite)
        s_DebugOutputSink.m_pContext = nullptr;
    return Old;
}

namespace
{
    // A lock of its own, since the listener is independent of the two sinks. It too is released
    // before the callback runs, so a listener may install another one or produce silent output
    // itself.
    constinit std::mutex                 s_EmptyListenerLock;
    constinit bSEmptyDebugOutputListener s_EmptyListener = {nullptr, nullptr};
} // namespace

bSEmptyDebugOutputListener g_SetEmptyDebugOutputListener(bSEmptyDebugOutputListener a_Listener)
{
    std::lock_guard<std::mutex>      Guard(s_EmptyListenerLock);
    bSEmptyDebugOutputListener const Old = s_EmptyListener;
    s_EmptyListener                      = a_Listener;
    return Old;
}

void g_EmptyDebugOutput(TSI32 a_iLevel, char const * a_pcFormat, ...)
{
    bSEmptyDebugOutputListener Listener;
    {
        std::lock_guard<std::mutex> Guard(s_EmptyListenerLock);
        Listener = s_EmptyListener;
    }
    // With no listener the line costs one lock and no formatting.
    if (!Listener.m_pfnHear || !a_pcFormat)
        return;
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    va_list Measure;
    // Formatting runs twice, first to measure and then to write, and each pass consumes its
    // argument list. The measuring pass therefore works on a copy.
    va_copy(Measure, Arguments);
    int const iLength = std::vsnprintf(nullptr, 0, a_pcFormat, Measure);
    va_end(Measure);
    std::string strText;
    if (iLength > 0)
    {
        strText.resize(static_cast<size_t>(iLength));
        // The size passed includes the terminator, which lands on the string's own closing null.
        // "%d" with 42 measures 2, and the second pass may then write 3 bytes.
        std::vsnprintf(strText.data(), strText.size() + 1, a_pcFormat, Arguments);
    }
    va_end(Arguments);
    // The listener is called even when the formatted text is empty or formatting failed; it then
    // receives "". The pointer is valid only during the call.
    Listener.m_pfnHear(Listener.m_pContext, a_iLevel, strText.c_str());
}

void g_OutputDebugString(char const * a_pcText)
{
    if (!a_pcText)
        return;
    bSDebugOutputSink Sink;
    {
        std::lock_guard<std::mutex> Guard(s_SinkLock);
        Sink = s_DebugOutputSink;
    }
    // An installed sink takes the text completely; the environment switch matters only when there
    // is none.
    if (Sink.m_pfnWrite)
    {
        Sink.m_pfnWrite(Sink.m_pContext, a_pcText);
        return;
    }
    if (DebugOutputToStderr())
    {
        std::fputs(a_pcText, stderr);
        std::fflush(stderr);
    }
}

// ---------------------------------------------------------------------------
// Formatted scanning
// ---------------------------------------------------------------------------

TSI32 g_CountScanDestinations(char const * a_pcFormat)
{
    // Walks the format one conversion at a time and counts those that store something. "%d %*s
    // %8s" gives 2: the starred one stores nothing. A single unacceptable conversion makes the
    // whole format -1, so no partial count is ever returned.
    if (!a_pcFormat)
        return -1;
    TSI32        iCount = 0;
    char const * p      = a_pcFormat;
    while (*p)
    {
        if (*p++ != '%')
            continue;
        // "%" at the very end takes nothing (the scan stops there).
        if (*p == '\0')
            break;
        if (*p == '%')
        {
            ++p;
            continue;
        }
        TSBool bSkip = TSFalse;
        if (*p == '*')
        {
            bSkip = TSTrue;
            ++p;
        }
        // Only the presence of a width is noted, not its value; it is not compared with the size
        // of any destination.
        TSBool bWidth = TSFalse;
        while (*p >= '0' && *p <= '9')
        {
            bWidth = TSTrue;
            ++p;
        }
        // A positional "%n$" cannot be counted against the destinations.
        if (*p == '$')
            return -1;
        // Length modifiers; "m" (allocate the buffer) is refused: the caller
        // would have to free memory it never asked for.
        while (*p && std::strchr("hljztLq", *p))
            ++p;
        // The modifier loop tests for the terminator first because strchr would also find the null
        // that ends its own list. A format that stops inside a conversion, such as "%5" or "%*",
        // is refused here.
        char const cConversion = *p;
        if (cConversion == '\0')
            return -1;
        ++p;
        switch (cConversion)
        {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
        case 'a':
        case 'A':
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'p':
        // "%n" reads no input but writes through a pointer, so it takes a destination like the
        // rest.
        case 'n':
        case 'c':
        case 'C':
            break;
        case 's':
        case 'S':
            // A skipped text conversion needs no width, since it has no destination to overrun.
            if (!bWidth && !bSkip)
                return -1;
            break;
        case '[':
            // The scan set: a leading '^' and a leading ']' belong to it.
            if (*p == '^')
                ++p;
            if (*p == ']')
                ++p;
            // After the two leading characters the next ']' closes the set: in "%5[]a]" the first
            // ']' is a member and the second one ends it.
            while (*p && *p != ']')
                ++p;
            if (*p != ']')
                return -1;
            ++p;
            if (!bWidth && !bSkip)
                return -1;
            break;
        // Allocating "%m" ends up here, as do "%5%" and unknown letters.
        default:
            return -1;
        }
        if (!bSkip)
            ++iCount;
    }
    return iCount;
}

TSI32 g_vsscanf(char const * a_pcInput, char const * a_pcFormat, va_list a_Arguments)
{
    if (!a_pcInput || !a_pcFormat || !std::strchr(a_pcFormat, '%'))
        return 0;
    TSI32 const iDestinations = g_CountScanDestinations(a_pcFormat);
    // The check comes before any pointer is read from the argument list, so a refused format
    // leaves both the list and the destinations untouched.
    if (iDestinations < 0 || iDestinations > g_iMaxScanDestinations)
        return 0;
    return std::vsscanf(a_pcInput, a_pcFormat, a_Arguments);
}

// ---------------------------------------------------------------------------
// Single-precision math
// ---------------------------------------------------------------------------

TSF32 g_fabsf(TSF32 a_fX)
{
    return static_cast<TSF32>(std::fabs(static_cast<TSF64>(a_fX)));
}

TSF32 g_fcopysign(TSF32 a_fX, TSF32 a_fSign)
{
    // Takes the sign bit itself, so a sign argument of negative zero gives a negative result.
    return static_cast<TSF32>(std::copysign(static_cast<TSF64>(a_fX), static_cast<TSF64>(a_fSign)));
}

TSF32 g_sinf(TSF32 a_fX)
{
    return static_cast<TSF32>(std::sin(static_cast<TSF64>(a_fX)));
}

TSF32 g_cosf(TSF32 a_fX)
{
    return static_cast<TSF32>(std::cos(static_cast<TSF64>(a_fX)));
}

TSF32 g_asinf(TSF32 a_fX)
{
    // Outside -1 to 1 the result is NaN, as for g_acosf; the argument is not clamped.
    return static_cast<TSF32>(std::asin(static_cast<TSF64>(a_fX)));
}

TSF32 g_acosf(TSF32 a_fX)
{
    return static_cast<TSF32>(std::acos(static_cast<TSF64>(a_fX)));
}

TSF32 g_atan2f(TSF32 a_fY, TSF32 a_fX)
{
    // The y coordinate comes first, and both signs choose the quadrant: (1, -1) gives about 2.356,
    // where a plain y / x would lose it.
    return static_cast<TSF32>(std::atan2(static_cast<TSF64>(a_fY), static_cast<TSF64>(a_fX)));
}

TSF32 g_sqrtf(TSF32 a_fX)
{
    return static_cast<TSF32>(std::sqrt(static_cast<TSF64>(a_fX)));
}

TSF32 g_floorf(TSF32 a_fX)
{
    // Rounds toward minus infinity, not toward zero: -1.5 gives -2.
    return static_cast<TSF32>(std::floor(static_cast<TSF64>(a_fX)));
}

TSF32 g_pow(TSF32 a_fX, TSI32 a_iN)
{
    // |n| as unsigned, so that the most negative n has a magnitude too.
    TSU32 u32N = a_iN < 0 ? 0u - static_cast<TSU32>(a_iN) : static_cast<TSU32>(a_iN);
    // check-words: the powers are taken in extended precision, wider than a double
    long double ldBase = a_fX;
    // check-words: as above
    long double ldResult = 1.0L;
    // Each pass handles one bit of n, lowest first, while the base runs through x, x^2, x^4 and so
    // on. For n = 5, binary 101, the result picks up x and then x^4. At most 32 passes are needed.
    while (u32N)
    {
        if (u32N & 1u)
            ldResult *= ldBase;
        u32N >>= 1;
        ldBase *= ldBase;
    }
    // Inverting once at the end leaves a single division: x = 2 and n = -2 gives 4, then 0.25. A
    // zero base with a negative n divides by zero and gives an infinity.
    if (a_iN < 0)
        ldResult = 1.0L / ldResult;
    return static_cast<TSF32>(ldResult);
}

// ---------------------------------------------------------------------------
// Raw memory
// ---------------------------------------------------------------------------

void g_ZeroMemory(void * a_pDest, TSU32 a_u32Count)
{
    if (a_u32Count)
        std::memset(a_pDest, 0, a_u32Count);
}

void g_MemSet(void * a_pDest, TSI32 a_iValue, TSU32 a_u32Count)
{
    // Only the low byte of the value is stored, repeated: 0x1FF fills with 0xFF.
    if (a_u32Count)
        std::memset(a_pDest, a_iValue, a_u32Count);
}

void g_MemCpy(void * a_pDest, void const * a_pSource, TSU32 a_u32Count)
{
    // The two ranges must not overlap, which is memcpy's own condition.
    if (a_u32Count)
        std::memcpy(a_pDest, a_pSource, a_u32Count);
}

TSI32 g_MemCmp(void const * a_pLeft, void const * a_pRight, TSU32 a_u32Count)
{
    if (!a_u32Count)
        return 0;
    TSI32 const iResult = std::memcmp(a_pLeft, a_pRight, a_u32Count);
    // memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1 for callers that
    // compare with exact values.
    return iResult < 0 ? -1 : iResult > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Debugger
// ---------------------------------------------------------------------------

TSBool g_IsDebuggerPresent()
{
    // The kernel names the tracing process in the status file; 0 is none.
    int const hFile = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (hFile < 0)
        return TSFalse;
    // One byte is kept back for the terminator that strstr needs; read does not add one.
    char    arrBuffer[4096];
    ssize_t iRead = ::read(hFile, arrBuffer, sizeof(arrBuffer) - 1);
    ::close(hFile);
    if (iRead <= 0)
        return TSFalse;
    arrBuffer[iRead]      = '\0';
    char const * pcTracer = std::strstr(arrBuffer, "TracerPid:");
    if (!pcTracer)
        return TSFalse;
    // The label is 10 characters long, and strtol skips the blank space between it and the number.
    return std::strtol(pcTracer + 10, nullptr, 10) != 0;
}

void g_DebugBreak()
{
    // Without a tracer SIGTRAP would end the process: only stop when someone
    // is there to catch it.
    if (g_IsDebuggerPresent())
        std::raise(SIGTRAP);
}

// ---------------------------------------------------------------------------
// Modules
// ---------------------------------------------------------------------------

namespace
{
    constinit std::mutex s_ModuleFolderLock;
    // An owned strdup copy, guarded by the lock above. It is freed when replaced, so no pointer to
    // it may leave the lock.
    constinit char *     s_pcModuleFolder = nullptr; // null: the program's folder

    std::string ProgramFolder()
    {
        char    arrPath[PATH_MAX];
        ssize_t iLength = ::readlink("/proc/self/exe", arrPath, sizeof(arrPath) - 1);
        if (iLength <= 0)
            return std::string();
        // readlink adds no terminator, so the length has to come from its result.
        std::string       strPath(arrPath, static_cast<std::size_t>(iLength));
        std::size_t const uSlash = strPath.rfind('/');
        if (uSlash == std::string::npos)
            return std::string();
        // "/opt/game/app" gives "/opt/game". A program directly under the root keeps the single
        // slash, since cutting at position 0 would leave an empty path that callers take for
        // failure.
        strPath.resize(uSlash == 0 ? 1 : uSlash);
        return strPath;
    }

    std::string ModuleFolder()
    {
        {
            // The text is copied while the lock is held, because g_SetModuleFolder may free it
            // straight afterwards.
            std::lock_guard<std::mutex> Guard(s_ModuleFolderLock);
            if (s_pcModuleFolder)
                return std::string(s_pcModuleFolder);
        }
        return ProgramFolder();
    }

    // "C:\\x\\Dialogs.dll" -> "Dialogs"; "libdialogs.so" -> "dialogs".
    std::string LibraryBaseName(char const * a_pcName)
    {
        std::string       strName(a_pcName);
        std::size_t const uSlash = strName.find_last_of("/\\");
        if (uSlash != std::string::npos)
            strName.erase(0, uSlash + 1);
        // The "lib" prefix is dropped only together with ".so". In a bare name or a ".dll" name it
        // counts as part of the name, so "libdialogs" leads to the file "liblibdialogs.so".
        if (g_EndsWithNoCase(strName, ".dll"))
            strName.resize(strName.size() - 4);
        else if (g_EndsWithNoCase(strName, ".so"))
        {
            strName.resize(strName.size() - 3);
            if (strName.size() > 3 && strncasecmp(strName.c_str(), "lib", 3) == 0)
                strName.erase(0, 3);
        }
        return strName;
    }
} // namespace

void g_SetModuleFolder(char const * a_pcFolder)
{
    // The folder is copied, so the caller keeps its own text. Libraries already loaded are
    // unaffected; only later lookups use the new folder.
    std::lock_guard<std::mutex> Guard(s_ModuleFolderLock);
    std::free(s_pcModuleFolder);
    s_pcModuleFolder = a_pcFolder ? ::strdup(a_pcFolder) : nullptr;
}

TSU32 g_GetModuleFolder(char * a_pcBuffer, TSU32 a_u32Size)
{
    std::string const strFolder = ModuleFolder();
    // Unlike g_GetModuleFileName this never cuts the text: a 10-character folder needs a size of
    // at least 11, otherwise the result is 0 and the buffer is not written.
    if (strFolder.empty() || !a_pcBuffer || strFolder.size() >= a_u32Size)
        return 0;
    std::memcpy(a_pcBuffer, strFolder.c_str(), strFolder.size() + 1);
    return static_cast<TSU32>(strFolder.size());
}

void * g_LoadModule(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    std::string const strBase = LibraryBaseName(a_pcName);
    // Names that reduce to nothing or to a folder reference are refused before a file name is
    // built from them.
    if (strBase.empty() || strBase == "." || strBase == "..")
        return nullptr;
    std::string const strFolder = ModuleFolder();
    // A relative folder would make the result depend on the current directory, so only an absolute
    // one is accepted.
    if (strFolder.empty() || strFolder[0] != '/')
        return nullptr;
    std::string const strFile = "lib" + strBase + ".so";
    std::string       strPath = strFolder + "/" + strFile;
    // The exact spelling is tried first, which usually saves reading the directory. If several
    // files differ only in case, the directory's own order decides between them.
    if (::access(strPath.c_str(), F_OK) != 0)
    {
        // Names compare without regard to case: take the first match.
        strPath.clear();
        if (DIR * pDir = ::opendir(strFolder.c_str()))
        {
            while (dirent * pEntry = ::readdir(pDir))
            {
                if (strcasecmp(pEntry->d_name, strFile.c_str()) == 0)
                {
                    strPath = strFolder + "/" + pEntry->d_name;
                    break;
                }
            }
            ::closedir(pDir);
        }
        // Still empty when no entry matched or the folder could not be opened.
        if (strPath.empty())
            return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail the load here rather than at their first call, and
    // RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded later.
    return ::dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void * g_LoadModuleFromPath(char const * a_pcPath)
{
    // dlopen searches its library path for a name without a slash; demanding a leading slash rules
    // that out along with relative paths.
    if (!a_pcPath || a_pcPath[0] != '/')
        return nullptr;
    return ::dlopen(a_pcPath, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

TSBool g_UnloadModule(void * a_hModule)
{
    // The loader counts references, so each successful load needs its own unload. True says that
    // one reference was given back, not that the code is gone from memory.
    return a_hModule && ::dlclose(a_hModule) == 0;
}

void * g_GetProcAddress(void * a_hModule, char const * a_pcName)
{
    // A null handle would search every loaded library: refuse it.
    if (!a_hModule || !a_pcName)
        return nullptr;
    // The lookup also covers the libraries this one depends on, so an address found here may
    // belong to a dependency.
    return ::dlsym(a_hModule, a_pcName);
}

TSU32 g_GetModuleFileName(void * a_hModule, char * a_pcBuffer, TSU32 a_u32Size)
{
    if (!a_pcBuffer || !a_u32Size)
        return 0;
    // Emptied first, so that every later failure leaves a terminated empty text.
    a_pcBuffer[0] = '\0';
    std::string strPath;
    if (!a_hModule)
    {
        char    arrPath[PATH_MAX];
        ssize_t iLength = ::readlink("/proc/self/exe", arrPath, sizeof(arrPath) - 1);
        if (iLength <= 0)
            return 0;
        strPath.assign(arrPath, static_cast<std::size_t>(iLength));
    }
    else
    {
        link_map * pMap = nullptr;
        // The link map belongs to the loader and is only read; its name is copied before the
        // handle can be closed.
        if (::dlinfo(a_hModule, RTLD_DI_LINKMAP, &pMap) != 0 || !pMap || !pMap->l_name)
            return 0;
        strPath = pMap->l_name;
    }
    // With a size of 5, "/a/bcd" is cut to "/a/b" and 5 is returned. A complete path returns at
    // most 4 there, so the full size marks a cut without doubt.
    if (strPath.size() >= a_u32Size)
    {
        std::memcpy(a_pcBuffer, strPath.c_str(), a_u32Size - 1);
        a_pcBuffer[a_u32Size - 1] = '\0';
        return a_u32Size;
    }
    std::memcpy(a_pcBuffer, strPath.c_str(), strPath.size() + 1);
    return static_cast<TSU32>(strPath.size());
}

// ---------------------------------------------------------------------------
// Process and threads
// ---------------------------------------------------------------------------

namespace
{
    // The Windows pseudo handle of the calling thread has the value -2.
    void * const       s_hCurrentThread  = reinterpret_cast<void *>(static_cast<std::intptr_t>(-2));
    // Each thread has its own copy, which starts at normal and needs no lock.
    thread_local TSI32 s_iThreadPriority = THREAD_PRIORITY_NORMAL;
} // namespace

TSU32 g_GetCurrentProcessId()
{
    return static_cast<TSU32>(::getpid());
}

void * g_GetCurrentThread()
{
    // The same value in every thread: it means whichever thread passes it on, so handing it to
    // another thread does not refer back to this one.
    return s_hCurrentThread;
}

TSBool g_SetThreadPriority(void * a_hThread, TSI32 a_iPriority)
{
    if (!a_hThread)
        return TSFalse;
    // Accepts -2 to 2 and the two outliers -15 and 15; a value between them, such as 3, is refused
    // and leaves the recorded priority as it was.
    TSBool const bValid = (a_iPriority >= THREAD_PRIORITY_LOWEST && a_iPriority <= THREAD_PRIORITY_HIGHEST) ||
                          a_iPriority == THREAD_PRIORITY_IDLE || a_iPriority == THREAD_PRIORITY_TIME_CRITICAL;
    if (!bValid)
        return TSFalse;
    if (a_hThread == s_hCurrentThread)
        s_iThreadPriority = a_iPriority;
    return TSTrue;
}

TSI32 g_GetThreadPriority(void * a_hThread)
{
    if (!a_hThread)
        return THREAD_PRIORITY_ERROR_RETURN;
    return a_hThread == s_hCurrentThread ? s_iThreadPriority : THREAD_PRIORITY_NORMAL;
}

// ---------------------------------------------------------------------------
// Named mutexes
// ---------------------------------------------------------------------------

namespace
{
    // What a mutex handle points to. It owns the descriptor, and the lock lasts as long as that
    // stays open.
    struct bSNamedMutex
    {
        int m_hFile; // -1 for an unnamed mutex
    };

    std::string MutexLockPath(char const * a_pcName)
    {
        char const * pcFolder = std::getenv("XDG_RUNTIME_DIR");
        // A folder variable counts only when it holds an absolute path. Processes exclude each
        // other only when they arrive at the same folder, so the order of these choices is part of
        // the agreement between them.
        if (!pcFolder || pcFolder[0] != '/')
            pcFolder = std::getenv("TMPDIR");
        if (!pcFolder || pcFolder[0] != '/')
            pcFolder = "/tmp";
        // Safe characters only, then a hash of the full name so that "a/b"
        // and "a_b" stay different mutexes.
        std::string strSafe;
        TSU64       u64Hash = 14695981039346656037ULL;
        for (char const * p = a_pcName; *p; ++p)
        {
            unsigned char const c = static_cast<unsigned char>(*p);
            // The product wraps at 64 bits by design. Every byte of the name goes into the hash,
            // even past the readable part's limit, and all programs sharing a mutex must compute
            // it identically.
            u64Hash               = (u64Hash ^ c) * 1099511628211ULL;
            // The limit keeps the file name short: prefix, 64 characters, dash, 16 hash digits and
            // ".lock" come to at most 99.
            if (strSafe.size() < 64)
            {
                TSBool const bSafe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                     c == '-' || c == '_' || c == '.';
                strSafe += bSafe ? static_cast<char>(c) : '_';
            }
        }
        char arrHash[17];
        std::snprintf(arrHash, sizeof(arrHash), "%016" PRIx64, u64Hash);
        std::string strPath(pcFolder);
        // "/run/x/" and "/run/x" then give the same path text.
        while (strPath.size() > 1 && strPath.back() == '/')
            strPath.pop_back();
        return strPath + "/kalder-mutex-" + strSafe + "-" + arrHash + ".lock";
    }
} // namespace

TSU32 g_GetMutexLockPath(char const * a_pcName, char * a_pcBuffer, TSU32 a_u32Size)
{
    if (!a_pcName || !*a_pcName)
        return 0;
    std::string const strPath = MutexLockPath(a_pcName);
    if (a_pcBuffer && a_u32Size)
    {
        // Leaves room for the terminator. The full length is returned even after a cut, so a
        // result of a_u32Size or more tells the caller that the text is incomplete, and a null
        // buffer just measures.
        std::size_t const uCopy = strPath.size() < a_u32Size ? strPath.size() : a_u32Size - 1;
        std::memcpy(a_pcBuffer, strPath.c_str(), uCopy);
        a_pcBuffer[uCopy] = '\0';
    }
    return static_cast<TSU32>(strPath.size());
}

void * g_CreateMutex(char const * a_pcName)
{
    int hFile = -1;
    if (a_pcName && *a_pcName)
    {
        std::string const strPath = MutexLockPath(a_pcName);
        // The file is created if needed or reused if left behind; its mere existence does not mean
        // the mutex is held. O_CLOEXEC keeps programs started from this one from inheriting the
        // descriptor and with it the lock.
        hFile                     = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (hFile < 0)
            return nullptr;
        // Each open file description holds its own lock, so a second create
        // in this process finds the name taken just as another process does.
        if (::flock(hFile, LOCK_EX | LOCK_NB) != 0)
        {
            ::close(hFile);
            return nullptr;
        }
    }
    // Allocation failure gives null instead of an exception; the descriptor is then closed, which
    // also releases the lock just taken.
    auto * pMutex = new (std::nothrow) bSNamedMutex{hFile};
    if (!pMutex && hFile >= 0)
        ::close(hFile);
    return pMutex;
}

void g_CloseMutex(void * a_hMutex)
{
    if (!a_hMutex)
        return;
    // The handle must come from g_CreateMutex and is dead after this call. If the process ends
    // without closing it, the system closes the descriptor and the lock goes with it.
    auto * pMutex = static_cast<bSNamedMutex *>(a_hMutex);
    if (pMutex->m_hFile >= 0)
    {
        // The file stays: removing it could let a later creator lock a
        // fresh file while a third process still holds the old one.
        ::flock(pMutex->m_hFile, LOCK_UN);
        ::close(pMutex->m_hFile);
    }
    delete pMutex;
}
