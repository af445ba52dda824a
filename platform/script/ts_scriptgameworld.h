#ifndef TS_SCRIPTGAMEWORLD_H_INCLUDED
#define TS_SCRIPTGAMEWORLD_H_INCLUDED

// World: the scripting library's access to the running game's world.
// - SetSectorStatus: switches the current world's sector of that name on or
//   off; false without a world or such a sector.
// - GetTrader: the character the player trades with (the session's); None
//   outside a trade.
//
// Main thread only.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class bCString;

class SCRIPT_EXPORT World
{
public:
    static bool   SetSectorStatus(bCString const & a_strSector, bool a_bEnabled);
    static Entity GetTrader();
};

#endif
