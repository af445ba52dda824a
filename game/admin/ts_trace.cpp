/*
 * Formats printf-style trace messages and hands the finished text to a single capture callback.
 * The three public functions differ only in the kind they pass to CaptureTrace, and without a
 * callback they return before any formatting.
 */
#include "game/admin/ts_trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{
    gFTraceCapture s_fnTraceCapture = nullptr;
    void *         s_pTraceContext  = nullptr;

    // Declared apart from its definition because GCC does not accept the attribute on a
    // definition. The 0 says the arguments arrive as a va_list, so only the format string is
    // checked.
    void CaptureTrace(gETraceKind a_enuKind, char const * a_pcFormat, va_list a_Args)
        __attribute__((format(printf, 2, 0)));
    void CaptureTrace(gETraceKind a_enuKind, char const * a_pcFormat, va_list a_Args)
    {
        if (!a_pcFormat)
        {
            s_fnTraceCapture(a_enuKind, "", s_pTraceContext);
            return;
        }
        // The measuring pass uses up its va_list, so it works on a copy and leaves a_Args for the
        // second pass. "%d items" with 12 measures 8 characters and gets a buffer of 9 with the
        // terminator. A zero or negative length yields an empty text.
        va_list Copy;
        va_copy(Copy, a_Args);
        int const iLength = std::vsnprintf(nullptr, 0, a_pcFormat, Copy);
        va_end(Copy);
        std::vector<char> arrText(iLength > 0 ? static_cast<std::size_t>(iLength) + 1 : 1, '\0');
        if (iLength > 0)
            std::vsnprintf(arrText.data(), arrText.size(), a_pcFormat, a_Args);
        // The text lives in a local buffer, so a callback that wants to keep it must copy it.
        s_fnTraceCapture(a_enuKind, arrText.data(), s_pTraceContext);
    }
} // namespace

void g_SetTraceCapture(gFTraceCapture a_fnCapture, void * a_pContext)
{
    s_fnTraceCapture = a_fnCapture;
    s_pTraceContext  = a_fnCapture ? a_pContext : nullptr;
}

void g_TraceInfo(char const * a_pcFormat, ...)
{
    if (!s_fnTraceCapture)
        return;
    va_list Args;
    va_start(Args, a_pcFormat);
    CaptureTrace(gETraceKind_Info, a_pcFormat, Args);
    va_end(Args);
}

void g_TraceWarning(char const * a_pcFormat, ...)
{
    if (!s_fnTraceCapture)
        return;
    va_list Args;
    va_start(Args, a_pcFormat);
    CaptureTrace(gETraceKind_Warning, a_pcFormat, Args);
    va_end(Args);
}

void g_DebugWarnF(char const * a_pcFormat, ...)
{
    if (!s_fnTraceCapture)
        return;
    va_list Args;
    va_start(Args, a_pcFormat);
    CaptureTrace(gETraceKind_DebugWarn, a_pcFormat, Args);
    va_end(Args);
}
