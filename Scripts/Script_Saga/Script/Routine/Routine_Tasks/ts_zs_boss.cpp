#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// A boss sits on his throne, holds court or paces. Once he has paced he
// asks for the alternative of no point, up to five times, and goes back to
// his routine when there is none; the destination collector answers None
// for no point, so today he goes back at once.

namespace
{
    constexpr TSI32 g_iBossMostPaces = 5;

    void BossStep(Entity const & a_Self)
    {
        TSI32 const iCounter = g_RoutineWorkCounter(a_Self);
        Entity      Point;
        if (iCounter == 0)
        {
            Point = g_RoutineWorkPickRandom(
                a_Self,
                {{gEInteractionUseType_Throne, 1}, {gEInteractionUseType_Boss, 1}, {gEInteractionUseType_Pace, 1}});
            if (PSInteraction(Point).GetUseType() == gEInteractionUseType_Pace)
                g_RoutineWorkSetCounter(a_Self, iCounter + 1);
        }
        else
        {
            Point = ScriptDestinationCollector(a_Self).GetAlternative(None, 0, g_fRoutineWorkRange);
            if (iCounter > g_iBossMostPaces || Point == None)
            {
                g_RoutineWorkContinue(a_Self);
                return;
            }
            g_RoutineWorkSetCounter(a_Self, iCounter + 1);
        }
        g_RoutineWorkBegin(a_Self, Point, "ZS_HangAround");
    }

    gCScriptAIStateRegistration const s_RegZS_Boss("ZS_Boss", &g_RoutineWorkState<&BossStep>, __FILE__);
} // namespace
