#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A scholar moves on from the study point the routine led him to: to the
// next one of its anchor, to two others of its kind, to something to look
// at, and then back to the routine.

namespace
{
    void StudyStep(Entity const & a_Self)
    {
        TSI32 const iCounter = g_RoutineWorkCounter(a_Self);
        if (iCounter > 3)
        {
            g_RoutineWorkContinue(a_Self);
            return;
        }
        ScriptDestinationCollector const Collector(a_Self);
        Entity const                     Current = PSNavigation(a_Self).GetCurrentDestinationPoint();
        Entity                           Point;
        if (iCounter == 0)
            Point = Collector.GetAlternative(Current, 0, g_fRoutineWorkRange);
        else if (iCounter <= 2)
            Point = Collector.GetAlternative(Current, 1, g_fRoutineWorkRange);
        else
            Point = Collector.Pick(gEInteractionUseType_LookAt, g_fRoutineWorkRange);
        g_RoutineWorkSetCounter(a_Self, iCounter + 1);
        g_RoutineWorkBegin(a_Self, Point, nullptr);
    }

    gCScriptAIStateRegistration const s_RegZS_Study("ZS_Study", &g_RoutineWorkState<&StudyStep>, __FILE__);
} // namespace
