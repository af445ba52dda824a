#include "bedrock/kernel/ts_wrappers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
    // The installed sinks. They are read under the lock and called outside
    // it, so a sink may itself write debug output or show a box.
    constinit std::mutex        s_SinkLock;
    constinit bSMessageBoxSink  s_MessageBoxSink  = {nullptr, nullptr};
    constinit bSDebugOutputSink s_DebugOutputSink = {nullptr, nullptr};

    TSI32 DefaultMessageBox(char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
    {
        std::fprintf(stderr, "%s: %s\n", a_pcCaption, a_pcText);
        std::fflush(stderr);
        return g_GetDefaultMessageBoxAnswer(a_u32Style);
    }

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
    if (!a_Sink.m_pfnShow)
        s_MessageBoxSink.m_pContext = nullptr;
    return Old;
}

TSI32 g_GetDefaultMessageBoxAnswer(TSU32 a_u32Style)
{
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

void g_OutputDebugString(char const * a_pcText)
{
    if (!a_pcText)
        return;
    bSDebugOutputSink Sink;
    {
        std::lock_guard<std::mutex> Guard(s_SinkLock);
        Sink = s_DebugOutputSink;
    }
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
        char const cConversion = *p;
        if (cConversion == '\0')
            return -1;
        ++p;
        switch (cConversion)
        {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        case 'a': case 'A': case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
        case 'p': case 'n': case 'c': case 'C':
            break;
        case 's': case 'S':
            if (!bWidth && !bSkip)
                return -1;
            break;
        case '[':
            // The scan set: a leading '^' and a leading ']' belong to it.
            if (*p == '^')
                ++p;
            if (*p == ']')
                ++p;
            while (*p && *p != ']')
                ++p;
            if (*p != ']')
                return -1;
            ++p;
            if (!bWidth && !bSkip)
                return -1;
            break;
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
    if (iDestinations < 0 || iDestinations > g_iMaxScanDestinations)
        return 0;
    return std::vsscanf(a_pcInput, a_pcFormat, a_Arguments);
}
