#ifndef TS_SCRIPTACTIONTIMER_H_INCLUDED
#define TS_SCRIPTACTIONTIMER_H_INCLUDED

// ScriptActionTimer: how long an action lasts, in seconds of state time.
// Ours: a short action 5 s, a long one 20 s.

#include "script_export.h"

class SCRIPT_EXPORT ScriptActionTimer
{
public:
    static int ActShort() { return 5; }
    static int ActLong() { return 20; }
};

#endif
