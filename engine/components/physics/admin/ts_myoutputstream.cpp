/*
 * Formats SDK reports into single lines, writes them to the debug output and passes the more
 * serious ones on to the message admin. Errors and assertions share one path through reportError,
 * while plain prints go to the debug output alone. The code of a report decides both its wording
 * and whether it reaches the admin.
 */
#include "engine/components/physics/admin/ts_myoutputstream.h"

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // The message admin's warning level, between information and faults.
    constexpr bEMessageTypes s_enuWarning = static_cast<bEMessageTypes>(2);

    char const * Text(char const * a_pc)
    {
        // A null pointer given to a %s format is undefined, so it becomes an empty text.
        return a_pc ? a_pc : "";
    }

    void ToDebugOutput(bCString const & a_strLine)
    {
        // Codes without a line arrive here as an empty string; without this check they would print
        // a bare line break.
        if (a_strLine.IsEmpty())
            return;
        g_OutputDebugString((a_strLine + "\n").GetText());
    }
} // namespace

bCString eCMyOutputStream::FormatReport(NxErrorCode a_enuCode, char const * a_pcMessage, char const * a_pcFile,
                                        int a_iLine)
{
    char const * pcKind = nullptr;
    switch (static_cast<int>(a_enuCode))
    {
    case 1:
        pcKind = "INVALID PARAMETER - ";
        break;
    case 2:
        pcKind = "INVALID OPERATION - ";
        break;
    case 3:
        pcKind = "OUT OF MEMORY - ";
        break;
    case 4:
        pcKind = "INTERNAL ERROR - ";
        break;
    case 107:
        pcKind = "ASSERTION FAILED - ";
        break;
    case 0:
    case 205:
    case 206:
        pcKind = "";
        break;
    // No file or line here: the result has the same form as that of print.
    case 208:
        return bCString::GetFormattedString("C: physicsLib: %s ", Text(a_pcMessage));
    default:
        return bCString();
    }
    return bCString::GetFormattedString("C: physicsLib: %s%s, file: %s, line: %i", pcKind, Text(a_pcMessage),
                                        Text(a_pcFile), a_iLine);
}

void eCMyOutputStream::reportError(NxErrorCode a_enuCode, char const * a_pcMessage, char const * a_pcFile, int a_iLine)
{
    bCString const strLine = FormatReport(a_enuCode, a_pcMessage, a_pcFile, a_iLine);
    ToDebugOutput(strLine);
    int const iCode = static_cast<int>(a_enuCode);
    // Each code listed here must also have a line in FormatReport, or the admin would get an empty
    // text. Codes 0, 205 and 208 stop at the debug output.
    if ((iCode >= 1 && iCode <= 4) || iCode == 107 || iCode == 206)
        bCMessageAdmin::GetInstance().OnMessage(s_enuWarning, strLine.GetText(), nullptr, nullptr, iCode, a_iLine);
}

NxAssertResponse eCMyOutputStream::reportAssertViolation(char const * a_pcMessage, char const * a_pcFile, int a_iLine)
{
    reportError(static_cast<NxErrorCode>(107), a_pcMessage, a_pcFile, a_iLine);
    return static_cast<NxAssertResponse>(0);
}

void eCMyOutputStream::print(char const * a_pcMessage)
{
    ToDebugOutput(bCString::GetFormattedString("C: physicsLib: %s ", Text(a_pcMessage)));
}
