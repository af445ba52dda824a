#ifndef TS_RUNSWITCHES_H_INCLUDED
#define TS_RUNSWITCHES_H_INCLUDED

// The count of every write that may change the two answers every script
// call asks: whether the game runs and whether the entity admin processes.
// Raised by the entity admin's processing switch, the application made or
// gone, the game application made or gone, the session's running flag and
// a session made or ended; an application that answers IsGameRunning its
// own way raises it at every change of its answer (and says so, or its
// answer is never kept). Whoever keeps both answers uses them while this
// count, the module registry's departures (an admin gone) and the
// initialised flag stand. Never 0, so that a keeper may use 0 for "nothing
// kept". Main thread only, as the switches.

#include "bedrock/kernel/ts_changecount.h"
#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

ENGINE_EXPORT extern TSU32 g_u32RunSwitchChanges;

// Raises the count, passing over 0.
inline void g_RaiseRunSwitchChanges()
{
    g_RaiseChangeCount(g_u32RunSwitchChanges);
}

#endif
