#ifndef TS_SCRIPTACTIONTIMER_H_INCLUDED
#define TS_SCRIPTACTIONTIMER_H_INCLUDED

// ScriptActionTimer: how long an action lasts, in whole seconds of state
// time (what _AI_Action and _AI_LoopAction wait for). Each call draws one
// number from the scripts' shared generator (Entity::GetRandomNumber), so a
// seeded test or a played sequence decides it:
// - ActBriefly: 2 to 4 s (2 + a draw of 3): a glance, a quick look into
//   a chest;
// - ActShort: 5 to 10 s (5 + a draw of 6);
// - ActLong: 20 to 40 s (20 + a draw of 21);
// - ActAmbient: a small creature 3 to 6 s (3 + a draw of 4), any other
//   5 to 15 s (5 + a draw of 11).
// The test mode (off at start) keeps these durations and forbids the
// routine's breaks (CanHaveABreak answers 0 while it is on).

#include "script_export.h"

class SCRIPT_EXPORT ScriptActionTimer
{
public:
    static int ActBriefly();
    static int ActShort();
    static int ActLong();
    // How long an ambient action lasts (small creatures idle less long).
    static int ActAmbient(bool a_bSmall);

    static void SetTestMode(bool a_bTestMode);
    static bool GetTestMode();
};

#endif
