#ifndef TS_HUDRECORDS_H_INCLUDED
#define TS_HUDRECORDS_H_INCLUDED

// Plain records the HUD's controls hand to the scripts they call by name,
// passed by address as the script's integer and valid during the call.

#include <cstdint>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"

class eCEntity;
class gCQuest;
struct gSNPCInfo;

// What a page hands its "PageControl" script: the page message and its two
// parameters (for 0x8037 and 0x8038 the second is the address of the bool
// in which the script states the visibility it wants for its page).
struct gSHudPageMessage
{
    TSI32         message;
    std::intptr_t first;
    std::intptr_t second;
};

// A stack of the owner's inventory and the quick slot to give it: 0 the
// melee weapon, 1 the ranged weapon, 2 to 9 the quick bar, -1 none (the
// stack leaves its quick slot). Read by "OnPlayerAssignStackKey".
struct gSStackSlotArg
{
    TSI32 m_iStackIndex;
    TSI32 m_iSlot;
};

// The subject of a log row: a quest or a note about a character (the other
// member null). Handed to the log's select scripts and read by the views
// that follow the log's selection.
struct gSLogSubject
{
    gCQuest const *   quest;
    gSNPCInfo const * info;
};

// What the map view asks its filter scripts about: the entity and the quest
// whose map is wanted (either may be empty).
struct gSMapFilterRequest
{
    bCString entityName;
    bCString questName;
};

// One lockpicking try shown by the lock display: the lock's entity, the
// step of the combination reached and the direction turned.
struct gSLockpickInfo
{
    eCEntity * lock;
    TSI32      step;
    TSI32      direction;
};

#endif
