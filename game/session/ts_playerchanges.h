#ifndef TS_PLAYERCHANGES_H_INCLUDED
#define TS_PLAYERCHANGES_H_INCLUDED

// The count of every change of the session's player reference: set (a new
// game's player, another entity steered, a reference handed in), cleared (a
// shutdown), read from a save, and a session made or ended. Never 0, so that
// a keeper may use 0 for "nothing kept". Whoever keeps whether an entity is
// the player may use the answer while this count, the scene admin's entry
// generation (the player's entity destroyed or another registered in its
// place) and the module registry's departures (the session gone) stand.
// Main thread only, as the session.

#include "bedrock/kernel/ts_changecount.h"
#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

GAME_EXPORT extern TSU32 g_u32SessionPlayerChanges;

// Raises the count, passing over 0.
inline void g_RaiseSessionPlayerChanges()
{
    g_RaiseChangeCount(g_u32SessionPlayerChanges);
}

#endif
