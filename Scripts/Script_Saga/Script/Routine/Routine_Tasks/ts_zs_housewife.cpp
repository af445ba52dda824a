#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A housewife cooks or sweeps once and then takes a break (or goes back to
// her routine when she may not). Once her count has gone past the break
// she does nothing more in this task: the count only rises from outside,
// and she is left to what raised it.

namespace
{
    void HousewifeStep(Entity const & a_Self)
    {
        TSI32 const iCounter = g_RoutineWorkCounter(a_Self);
        if (iCounter == 0)
        {
            g_RoutineWorkSetCounter(a_Self, 1);
            g_RoutineWorkBeginRandom(a_Self, {{gEInteractionUseType_Stove, 1}, {gEInteractionUseType_SweepFloor, 1}},
                                     nullptr);
        }
        else if (iCounter == 1)
            g_RoutineWorkHaveABreak(a_Self);
    }

    gCScriptAIStateRegistration const s_RegZS_Housewife("ZS_Housewife", &g_RoutineWorkState<&HousewifeStep>, __FILE__);
} // namespace
