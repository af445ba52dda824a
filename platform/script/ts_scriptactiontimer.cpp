/*
 * Holds one flag for the whole program, read and written without any locking.
 */
#include "platform/script/ts_scriptactiontimer.h"

namespace
{
    bool g_bActionTimerTestMode = false;
} // namespace

void ScriptActionTimer::SetTestMode(bool a_bTestMode)
{
    g_bActionTimerTestMode = a_bTestMode;
}

bool ScriptActionTimer::GetTestMode()
{
    return g_bActionTimerTestMode;
}
