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
        Entity const Point = g_RoutineWorkPickRandom(a_Self, {{gEInteractionUseType_Alchemy, 2},
                                                              {gEInteractionUseType_Bookstand, 1},
                                                              {gEInteractionUseType_Cauldron, 1}});
        g_RoutineWorkBegin(a_Self, Point, "ZS_HangAround");
    }

    TSBool ZS_Alchemy(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return g_RoutineWorkStep(a_Stack, a_pUnit, &AlchemyStep);
    }

    gCScriptAIStateRegistration const s_RegZS_Alchemy("ZS_Alchemy", &ZS_Alchemy, __FILE__);
} // namespace
