#include <cstdint>
#include <cstdio>

#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/core/ts_timer.h"

// The console's commands: the console calls "CON_" + the command's name with
// the address of its command record, in one of three modes. A command
// answers 1 when it did what was asked and 0 otherwise; a call without a
// record does nothing.

namespace
{
    eSConsoleCommand * ConsoleRecord(std::intptr_t a_iArgument)
    {
        return reinterpret_cast<eSConsoleCommand *>(a_iArgument);
    }

    // "time": the engine's running time.
    std::intptr_t ConsoleTime(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pCommand = ConsoleRecord(a_iArgument);
        if (!pCommand)
            return 0;
        switch (pCommand->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            pCommand->m_strOutput = bCUnicodeString(u"time: shows the engine's running time.");
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            eCTimer const & Timer = eCTimer::GetInstance();
            char            acText[96];
            std::snprintf(acText, sizeof(acText), "engine time: %u ms (game time %u ms)",
                          static_cast<unsigned>(Timer.GetTotalTime()), static_cast<unsigned>(Timer.GetGameTime()));
            pCommand->m_strOutput = bCUnicodeString(bCString(acText));
            return 1;
        }
        default:
            // Nothing to complete: the command takes no parameter.
            return 0;
        }
    }

    // "help": how to use the console.
    std::intptr_t ConsoleHelp(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pCommand = ConsoleRecord(a_iArgument);
        if (!pCommand)
            return 0;
        switch (pCommand->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            pCommand->m_strOutput = bCUnicodeString(u"help: shows how to use the console.");
            return 1;
        case eEConsoleCommandMode_Execute:
            pCommand->m_strOutput = bCUnicodeString(u"'list' names every command, 'clear' empties the output.\n"
                                                    u"Tab completes, Up and Down walk the history,\n"
                                                    u"a command followed by 'help' explains it.");
            return 1;
        default:
            return 0;
        }
    }

    gCScriptRegistration const s_RegConsoleTime("CON_time", &ConsoleTime, __FILE__);
    gCScriptRegistration const s_RegConsoleHelp("CON_help", &ConsoleHelp, __FILE__);
} // namespace
