#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A short round from the routine's point: the point itself, the next one
// of its anchor, another of its kind, then back to the routine.

namespace
{
    void CircleStep(Entity const & a_Self)
    {
        TSI32 const                      iCounter = g_RoutineWorkCounter(a_Self);
        ScriptDestinationCollector const Collector(a_Self);
        Entity const                     Current = PSNavigation(a_Self).GetCurrentDestinationPoint();
        Entity                           Point;
        if (iCounter == 0)
            Point = Current;
        else if (iCounter == 1)
            Point = Collector.GetAlternative(Current, 0, g_fRoutineWorkRange);
        else if (iCounter == 2)
            Point = Collector.GetAlternative(Current, 1, g_fRoutineWorkRange);
        if (Point == None)
        {
            g_RoutineWorkContinue(a_Self);
            return;
        }
        g_RoutineWorkSetCounter(a_Self, iCounter + 1);
        g_RoutineWorkBegin(a_Self, Point, "ZS_HangAround");
    }

    gCScriptAIStateRegistration const s_RegZS_Circle("ZS_Circle", &g_RoutineWorkState<&CircleStep>, __FILE__);
} // namespace
