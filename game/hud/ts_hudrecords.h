#ifndef TS_HUDRECORDS_H_INCLUDED
#define TS_HUDRECORDS_H_INCLUDED

// Plain records the HUD's controls hand to the scripts they call by name,
// passed by address as the script's integer and valid during the call.

#include "bedrock/kernel/ts_types.h"

// A stack of the owner's inventory and the quick slot to give it: 0 the
// melee weapon, 1 the ranged weapon, 2 to 9 the quick bar, -1 none (the
// stack leaves its quick slot). Read by "OnPlayerAssignStackKey".
struct gSStackSlotArg
{
    TSI32 m_iStackIndex;
    TSI32 m_iSlot;
};

#endif
