#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_zs_titan.h"

#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The final fight against the Titan: the arena and its plate controller,
// the Titan's attack cycles, and its weapons. The three parts talk to each
// other only through the fight state and through scripts and states called
// by name.

gSTitanFightState & GetTitanFightState()
{
    static gSTitanFightState s_State;
    return s_State;
}

void ResetTitanFightState()
{
    GetTitanFightState() = gSTitanFightState();
}

// ---------------------------------------------------------------------------
// The arena: the entry cut scene, the routine entries of the Titan and of the
// plate controller, the plates and their patterns, and the player's defeat.
// ---------------------------------------------------------------------------

namespace
{
} // namespace

// ---------------------------------------------------------------------------
// The Titan: its phases, attack cycles, turns, stumbles, death and the
// finishing attack.
// ---------------------------------------------------------------------------

namespace
{
} // namespace

// ---------------------------------------------------------------------------
// The Titan's weapons: projectiles, falling stones, the laser beam, the shock
// wave and the damage scripts.
// ---------------------------------------------------------------------------

namespace
{
} // namespace
