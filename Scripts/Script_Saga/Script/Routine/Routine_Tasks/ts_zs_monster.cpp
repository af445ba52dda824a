#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A monster wanders from its point to the points round it: first the point
// itself, then in rounds of three the next point of its anchor and two
// others of the kind nearby. Without a point it roams.

namespace
{
    constexpr TSI32 g_iMonsterRound = 3;

    void MonsterStep(Entity const & a_Self)
    {
        Entity const Current = PSNavigation(a_Self).GetCurrentDestinationPoint();
        if (Current == None)
        {
            StartAIState(a_Self, None, gEAIMode_Routine, bCString("ZS_Ambient"));
            return;
        }
        TSI32 const                      iCounter = g_RoutineWorkCounter(a_Self);
        ScriptDestinationCollector const Collector(a_Self);
        Entity                           Point = Current;
        if (iCounter == 1)
            Point = Collector.GetAlternative(Current, 0, g_fRoutineWorkRange);
        else if (iCounter == 2 || iCounter == 3)
            Point = Collector.GetAlternative(Current, 1, g_fRoutineWorkRange);
        g_RoutineWorkSetCounter(a_Self, iCounter + 1 > g_iMonsterRound ? 1 : iCounter + 1);
        g_RoutineWorkBegin(a_Self, Point, "ZS_Ambient");
    }

    gCScriptAIStateRegistration const s_RegZS_Monster("ZS_Monster", &g_RoutineWorkState<&MonsterStep>, __FILE__);
} // namespace
