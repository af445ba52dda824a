#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A smith's round: the forge, the anvil, the cooling trough and the grind
// stone once each, then a break. The round is counted in the task, so it
// goes on only while the smith keeps the task.

namespace
{
    gEInteractionUseType const g_arrSmithRound[] = {gEInteractionUseType_Forge, gEInteractionUseType_Anvil,
                                                    gEInteractionUseType_CoolWeapon, gEInteractionUseType_GrindStone};
    constexpr TSI32 g_iSmithRoundLength = static_cast<TSI32>(sizeof(g_arrSmithRound) / sizeof(g_arrSmithRound[0]));

    void SmithStep(Entity const & a_Self)
    {
        TSI32 const iCounter = g_RoutineWorkCounter(a_Self);
        if (iCounter >= g_iSmithRoundLength)
        {
            g_RoutineWorkHaveABreak(a_Self);
            return;
        }
        Entity const Point = ScriptDestinationCollector(a_Self).Pick(g_arrSmithRound[iCounter], g_fRoutineWorkRange);
        g_RoutineWorkSetCounter(a_Self, iCounter + 1);
        g_RoutineWorkBegin(a_Self, Point, "ZS_HangAround");
    }

    gCScriptAIStateRegistration const s_RegZS_Smith("ZS_Smith", &g_RoutineWorkState<&SmithStep>, __FILE__);
} // namespace
