#ifndef TS_GAMECOMPONENTS_H_INCLUDED
#define TS_GAMECOMPONENTS_H_INCLUDED

// The game's rows of the component table (class, level, GUID) and the
// components the game starts with. The engine knows only its own
// components: the game adds its rows before it makes any of its
// components (every game component's constructor makes sure of it), and
// its application makes the start-up list after the engine's. The GUIDs key
// the game's chunks in save games and preload blocks, so a row never changes
// once files were written with it.

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class eCEngineComponentBase;
struct eSStartupComponent;

// Adds the rows to the component table; true when they are there (a second
// call adds nothing and succeeds).
GAME_EXPORT TSBool g_AddGameComponentRows();

// The rows, then the component's registration under its row.
GAME_EXPORT TSBool g_RegisterGameComponent(eCEngineComponentBase & a_Component, char const * a_pcClassName);

// The components the game's application makes after the engine's, in order.
GAME_EXPORT eSStartupComponent const * g_GetGameStartupComponents();
GAME_EXPORT TSI32                      g_GetGameStartupComponentCount();

#endif
