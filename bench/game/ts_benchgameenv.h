#ifndef TS_BENCHGAMEENV_H_INCLUDED
#define TS_BENCHGAMEENV_H_INCLUDED

// The game application as a running game sees it, with the engine's
// components (the scene admin among them), made once per process for every
// benchmark of bench_game that needs them.

#include "engine/app/ts_startupcomponents.h"
#include "game/admin/ts_gameapp.h"

class gCBenchGameApp : public gCGameApp
{
public:
    gCBenchGameApp()
    {
        ms_bInitialised = TSTrue;
        // A constant answer: nothing to raise.
        KeepOwnGameRunningAnswer();
    }
    TSBool IsGameRunning() override { return TSTrue; }
};

struct SBenchGameEnvironment
{
    SBenchGameEnvironment() { Components.CreateEngineComponents(); }
    gCBenchGameApp      App;
    eCStartupComponents Components;
};

inline SBenchGameEnvironment & g_BenchGameEnvironment()
{
    static SBenchGameEnvironment * s_pEnvironment = new SBenchGameEnvironment;
    return *s_pEnvironment;
}

#endif
