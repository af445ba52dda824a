/*
 * Carries out the one step of a work state: draws a point by weight, begins the interaction there
 * or starts a fallback state, and keeps the visit count in the routine's TaskPosition.
 */
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_routinework.h"

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

namespace
{
    gCScriptByName const s_RoutineWorkTime("GetRoutineTime");
    gCScriptByName const s_RoutineWorkBreak("HaveABreak");
} // namespace

TSBool g_RoutineWorkStep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                         void (*a_pfnStep)(Entity const & a_Self))
{
    gCScriptSteps Steps(a_Stack);
    // The step is recorded on the state's stack. TSTrue follows in any case, as a_pfnStep has no
    // way to ask for a wait.
    if (Steps.Run(0))
        a_pfnStep(AIUnitSelf(a_pUnit));
    return TSTrue;
}

Entity g_RoutineWorkPickRandom(Entity const & a_Self, std::initializer_list<gSRoutineWorkChoice> a_Choices,
                               float a_fRange)
{
    ScriptDestinationCollector Collector(a_Self);
    for (gSRoutineWorkChoice const & Choice : a_Choices)
        Collector.AddChoice(Choice.iUseType, Choice.iWeight, a_fRange);
    return Collector.PickRandomChoice();
}

bool g_RoutineWorkBegin(Entity const & a_Self, Entity const & a_Point, char const * a_pcFallback)
{
    // The None test comes first, so an empty draw goes straight to the fallback without trying an
    // interaction.
    if (a_Point != None && PSInteraction(a_Self).BeginInteraction(a_Point))
        return true;
    if (a_pcFallback)
        StartAIState(a_Self, None, gEAIMode_Routine, bCString(a_pcFallback));
    return false;
}

bool g_RoutineWorkBeginRandom(Entity const & a_Self, std::initializer_list<gSRoutineWorkChoice> a_Choices,
                              char const * a_pcFallback, float a_fRange)
{
    return g_RoutineWorkBegin(a_Self, g_RoutineWorkPickRandom(a_Self, a_Choices, a_fRange), a_pcFallback);
}

int g_RoutineWorkTime(Entity const & a_Self)
{
    return s_RoutineWorkTime.CallWithoutOther(a_Self);
}

TSI32 g_RoutineWorkCounter(Entity const & a_Self)
{
    TSI32 const iCounter = PSRoutine(a_Self).PropertyTaskPosition;
    // A stored -3 reads as 0, while 0 and above pass unchanged.
    return iCounter < 0 ? 0 : iCounter;
}

void g_RoutineWorkSetCounter(Entity const & a_Self, TSI32 a_iCounter)
{
    // Stores the value as given; the clamp is applied on reading only.
    PSRoutine(a_Self).PropertyTaskPosition = a_iCounter;
}

void g_RoutineWorkContinue(Entity const & a_Self)
{
    PSRoutine(a_Self).AIContinueRoutine();
}

void g_RoutineWorkHaveABreak(Entity const & a_Self)
{
    // The script's result is dropped, so a caller cannot tell whether a break was taken.
    s_RoutineWorkBreak.CallWithoutOther(a_Self);
}
