#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A trader minds the stall, and between customers looks through a book,
// at the goods or into the chest.

namespace
{
    void TraderStep(Entity const & a_Self)
    {
        Entity const Point = g_RoutineWorkPickRandom(a_Self, {{gEInteractionUseType_Trader, 3},
                                                              {gEInteractionUseType_Bookstand, 1},
                                                              {gEInteractionUseType_LookAt, 1},
                                                              {gEInteractionUseType_Chest, 1}});
        g_RoutineWorkBegin(a_Self, Point, "ZS_HangAround");
    }

    TSBool ZS_Trader(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return g_RoutineWorkStep(a_Stack, a_pUnit, &TraderStep);
    }

    gCScriptAIStateRegistration const s_RegZS_Trader("ZS_Trader", &ZS_Trader, __FILE__);
} // namespace
