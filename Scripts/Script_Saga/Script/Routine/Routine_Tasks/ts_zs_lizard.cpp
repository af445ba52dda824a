#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The lizard folk: the common ones stand or sit about, the priests mostly
// practise their magic or read their books.

namespace
{
    void LizardStep(Entity const & a_Self)
    {
        Entity const Point = g_RoutineWorkPickRandom(
            a_Self,
            {{gEInteractionUseType_Stand, 1}, {gEInteractionUseType_SitGround, 1}, {gEInteractionUseType_Bench, 1}});
        g_RoutineWorkBegin(a_Self, Point, "ZS_Ambient");
    }

    void LizardPriestStep(Entity const & a_Self)
    {
        Entity const Point = g_RoutineWorkPickRandom(a_Self, {{gEInteractionUseType_PracticeMagic, 3},
                                                              {gEInteractionUseType_LizardBook, 3},
                                                              {gEInteractionUseType_Stand, 1},
                                                              {gEInteractionUseType_SitGround, 1},
                                                              {gEInteractionUseType_Bench, 1}});
        g_RoutineWorkBegin(a_Self, Point, "ZS_Ambient");
    }

    TSBool ZS_Lizard(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return g_RoutineWorkStep(a_Stack, a_pUnit, &LizardStep);
    }

    TSBool ZS_LizardPriest(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return g_RoutineWorkStep(a_Stack, a_pUnit, &LizardPriestStep);
    }

    gCScriptAIStateRegistration const s_RegZS_Lizard("ZS_Lizard", &ZS_Lizard, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_LizardPriest("ZS_LizardPriest", &ZS_LizardPriest, __FILE__);
} // namespace
