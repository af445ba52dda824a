#ifndef TS_SCRIPTACTIONTIMER_H_INCLUDED
#define TS_SCRIPTACTIONTIMER_H_INCLUDED

// ScriptActionTimer: how long an action lasts, in seconds of state time.
// Ours: a short action 5 s, a long one 20 s. The test mode (off at
// start) keeps these durations and forbids the routine's breaks.

#include "script_export.h"

class SCRIPT_EXPORT ScriptActionTimer
{
public:
    static int ActShort() { return 5; }
    static int ActLong() { return 20; }
    // How long an ambient action lasts (small creatures idle less long).
    static int ActAmbient(bool a_bSmall);

    static void SetTestMode(bool a_bTestMode);
    static bool GetTestMode();
};

#endif
