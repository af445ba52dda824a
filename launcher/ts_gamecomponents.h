#ifndef TS_GAMECOMPONENTS_H_INCLUDED
#define TS_GAMECOMPONENTS_H_INCLUDED

// The game's rows of the component table (class, level, GUID): the engine
// knows only its own components, and the game adds these before it makes
// any of its components. The GUIDs key the game's chunks in save games and
// preload blocks, so a row never changes once files were written with it.
// The rows move to the game library when it comes.

#include "bedrock/kernel/ts_types.h"

// Adds them to the component table; true when they are there.
TSBool g_AddGameComponentRows();

#endif
