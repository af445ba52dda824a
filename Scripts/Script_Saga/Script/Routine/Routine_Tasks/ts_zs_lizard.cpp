/*
 * Two routine tasks that differ only in their weighted lists: each step hands its list to the
 * shared routine work helper, with ZS_Ambient as the state named for both. Neither step reads a
 * counter or the time of day, so each run draws without regard to the one before.
 */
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
        g_RoutineWorkBeginRandom(
            a_Self,
            {{gEInteractionUseType_Stand, 1}, {gEInteractionUseType_SitGround, 1}, {gEInteractionUseType_Bench, 1}},
            "ZS_Ambient");
    }

    void LizardPriestStep(Entity const & a_Self)
    {
        // The weights add up to 9, so with every kind in reach magic and books together take 6
        // draws in 9.
        g_RoutineWorkBeginRandom(a_Self,
                                 {{gEInteractionUseType_PracticeMagic, 3},
                                  {gEInteractionUseType_LizardBook, 3},
                                  {gEInteractionUseType_Stand, 1},
                                  {gEInteractionUseType_SitGround, 1},
                                  {gEInteractionUseType_Bench, 1}},
                                 "ZS_Ambient");
    }

    gCScriptAIStateRegistration const s_RegZS_Lizard("ZS_Lizard", &g_RoutineWorkState<&LizardStep>, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_LizardPriest("ZS_LizardPriest", &g_RoutineWorkState<&LizardPriestStep>,
                                                           __FILE__);
} // namespace
