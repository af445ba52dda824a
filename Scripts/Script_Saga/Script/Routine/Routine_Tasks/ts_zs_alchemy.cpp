#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// An alchemist at work: mostly at the alchemy table, now and then at a
// book stand or a cauldron.

namespace
{
    void AlchemyStep(Entity const & a_Self)
    {
        g_RoutineWorkBeginRandom(a_Self,
                                 {{gEInteractionUseType_Alchemy, 2},
                                  {gEInteractionUseType_Bookstand, 1},
                                  {gEInteractionUseType_Cauldron, 1}},
                                 "ZS_HangAround");
    }

    gCScriptAIStateRegistration const s_RegZS_Alchemy("ZS_Alchemy", &g_RoutineWorkState<&AlchemyStep>, __FILE__);
} // namespace
