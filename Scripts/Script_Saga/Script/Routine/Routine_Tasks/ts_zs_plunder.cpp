#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A looter goes through whatever can be searched, dug up or picked up in a
// wide circle.

namespace
{
    // Looters range further than other workers.
    constexpr float g_fPlunderRange = 4000.0f;

    void PlunderStep(Entity const & a_Self)
    {
        g_RoutineWorkBeginRandom(a_Self,
                                 {{gEInteractionUseType_Plunder, 1},
                                  {gEInteractionUseType_DigGround, 1},
                                  {gEInteractionUseType_PickGround, 1},
                                  {gEInteractionUseType_Chest, 1},
                                  {gEInteractionUseType_Cupboard, 1},
                                  {gEInteractionUseType_Bookstand, 1},
                                  {gEInteractionUseType_LizardBook, 1},
                                  {gEInteractionUseType_LookAt, 1}},
                                 "ZS_HangAround", g_fPlunderRange);
    }

    gCScriptAIStateRegistration const s_RegZS_Plunder("ZS_Plunder", &g_RoutineWorkState<&PlunderStep>, __FILE__);
} // namespace
