#ifndef TS_WALKMODE_H_INCLUDED
#define TS_WALKMODE_H_INCLUDED

// gEWalkMode: how fast a character moves to a target (a guide leading the
// player, a move instruction).

#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

enum gEWalkMode : TSI32
{
    gEWalkMode_Sneak  = 0,
    gEWalkMode_Walk   = 1,
    gEWalkMode_Run    = 2,
    gEWalkMode_Sprint = 3
};
TS_DECLARE_PROPERTY_ENUM(gEWalkMode)
// Instantiated once, with the navigation component; every user sees this
// declaration, so no file makes a hidden copy of its own.
extern template class GAME_EXPORT bTPropertyContainer<gEWalkMode>;

#endif
