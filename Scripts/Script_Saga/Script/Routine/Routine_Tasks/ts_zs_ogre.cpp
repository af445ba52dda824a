#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// An ogre stands or sits about by day and sleeps on the ground at night;
// with no place to sleep in reach it roams instead.

namespace
{
    void OgreStep(Entity const & a_Self)
    {
        Entity const Point =
            g_RoutineWorkTime(a_Self) != 0
                ? g_RoutineWorkPickRandom(a_Self,
                                          {{gEInteractionUseType_Stand, 1}, {gEInteractionUseType_SitGround, 1}})
                : ScriptDestinationCollector(a_Self).Pick(gEInteractionUseType_SleepGround, g_fRoutineWorkRange);
        g_RoutineWorkBegin(a_Self, Point, "ZS_Ambient");
    }

    gCScriptAIStateRegistration const s_RegZS_Ogre("ZS_Ogre", &g_RoutineWorkState<&OgreStep>, __FILE__);
} // namespace
