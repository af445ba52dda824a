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
        g_RoutineWorkBeginRandom(a_Self,
                                 {{gEInteractionUseType_Trader, 3},
                                  {gEInteractionUseType_Bookstand, 1},
                                  {gEInteractionUseType_LookAt, 1},
                                  {gEInteractionUseType_Chest, 1}},
                                 "ZS_HangAround");
    }

    gCScriptAIStateRegistration const s_RegZS_Trader("ZS_Trader", &g_RoutineWorkState<&TraderStep>, __FILE__);
} // namespace
