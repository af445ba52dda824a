#ifndef TS_SCRIPTINIT_H_INCLUDED
#define TS_SCRIPTINIT_H_INCLUDED

// ScriptInit: the script library's one entry for the host. The
// registration record is made on first use (zero-filled, torn down when the
// library exits) and is the same on every later call; the registration
// objects of the library fill it as the library loads, so the record is
// complete before the host can call ScriptInit.

#include "game/script/ts_scriptregistry.h"

extern "C" __attribute__((visibility("default"))) gSScriptRegistry * ScriptInit();

// The record alone, for the registration objects, which fill it while the
// library loads (before the host's ScriptInit, which also adds the
// library's options with their defaults where no layer holds them).
gSScriptRegistry * g_GetScriptRegistry();

#endif
