#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A sleeper lies down at the place its routine led it to, or else in the
// first bed or on the first patch of ground it finds.

namespace
{
    void SleepStep(Entity const & a_Self)
    {
        Entity Point = PSNavigation(a_Self).GetCurrentDestinationPoint();
        if (Point == None)
        {
            ScriptDestinationCollector Collector(a_Self);
            Collector.AddChoice(gEInteractionUseType_Bed, 1, g_fRoutineWorkRange);
            Collector.AddChoice(gEInteractionUseType_SleepGround, 1, g_fRoutineWorkRange);
            Point = Collector.PickFirstValidChoice();
        }
        g_RoutineWorkBegin(a_Self, Point, "ZS_HangAround");
    }

    gCScriptAIStateRegistration const s_RegZS_Sleep("ZS_Sleep", &g_RoutineWorkState<&SleepStep>, __FILE__);
} // namespace
