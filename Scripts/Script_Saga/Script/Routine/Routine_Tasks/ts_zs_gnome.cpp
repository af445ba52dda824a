#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A gnome sleeps on the ground at night where it finds a place; by day, or
// without a place to sleep, it stands, sits, rummages or opens chests.

namespace
{
    void GnomeStep(Entity const & a_Self)
    {
        Entity Point;
        if (g_RoutineWorkTime(a_Self) == 0)
            Point = ScriptDestinationCollector(a_Self).Pick(gEInteractionUseType_SleepGround, g_fRoutineWorkRange);
        if (Point == None)
            Point = g_RoutineWorkPickRandom(a_Self, {{gEInteractionUseType_Stand, 1},
                                                     {gEInteractionUseType_SitGround, 1},
                                                     {gEInteractionUseType_Plunder, 1},
                                                     {gEInteractionUseType_Chest, 1}});
        g_RoutineWorkBegin(a_Self, Point, "ZS_Ambient");
    }

    gCScriptAIStateRegistration const s_RegZS_Gnome("ZS_Gnome", &g_RoutineWorkState<&GnomeStep>, __FILE__);
} // namespace
