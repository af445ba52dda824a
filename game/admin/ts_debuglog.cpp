/*
 * Formats a trace and passes it to one process-wide hook, or returns before any formatting when no
 * hook is set.
 */
#include "game/admin/ts_debuglog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{
    gFDebugLogCapture s_fnCapture = nullptr;
    void *            s_pContext  = nullptr;
} // namespace

void g_SetDebugLogCapture(gFDebugLogCapture a_fnCapture, void * a_pContext)
{
    s_fnCapture = a_fnCapture;
    s_pContext  = a_fnCapture ? a_pContext : nullptr;
}

void g_DebugLogF(TSI32 a_iLevel, char const * a_pcFormat, ...)
{
    if (!s_fnCapture)
        return;
    if (!a_pcFormat)
    {
        s_fnCapture(a_iLevel, "", s_pContext);
        return;
    }
    va_list Args;
    va_start(Args, a_pcFormat);
    // Measuring uses up an argument list, so it runs on a copy and Args stays fresh for the real
    // formatting.
    va_list Copy;
    va_copy(Copy, Args);
    int const iLength = std::vsnprintf(nullptr, 0, a_pcFormat, Copy);
    va_end(Copy);
    // One extra char holds the terminator: "ab" measures 2 and gets 3. An empty or failed
    // (negative) result leaves a lone terminator, so the hook gets an empty string.
    std::vector<char> arrText(iLength > 0 ? static_cast<std::size_t>(iLength) + 1 : 1, '\0');
    if (iLength > 0)
        std::vsnprintf(arrText.data(), arrText.size(), a_pcFormat, Args);
    va_end(Args);
    // The text dies with this call, so a hook that keeps it must copy it.
    s_fnCapture(a_iLevel, arrText.data(), s_pContext);
}
