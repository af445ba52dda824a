#ifndef TS_SCRIPTINIT_H_INCLUDED
#define TS_SCRIPTINIT_H_INCLUDED

// ScriptInit: the script library's one entry for the host. It makes the
// registration record on first use (zero-filled, torn down when the library
// exits) and gives the same record on every later call. The registration
// objects of the library reach the record through it too, so the record is
// complete before the host can call it.

#include "game/script/ts_scriptregistry.h"

extern "C" __attribute__((visibility("default"))) gSScriptRegistry * ScriptInit();

#endif
