#ifndef TS_ROUTINEWORK_H_INCLUDED
#define TS_ROUTINEWORK_H_INCLUDED

// What the work and species states share. Each of them has one step: it
// chooses an interaction point round the character and begins the
// interaction with it, and the interaction drives the character from then
// on; when it cannot begin, the state hands over to its fallback state. The
// states that count their visits keep the count in the task's TaskPosition,
// which a new task (StartAIState) sets back to 0 and a run of the same
// task's state keeps.

#include <initializer_list>

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_types.h"

class gCScriptProcessingUnit;
struct gScriptRunTimeSingleState;
template <typename T> class bTObjStack;

// One use type to choose among, and its weight.
struct gSRoutineWorkChoice
{
    int iUseType;
    int iWeight;
};

// How far round the character the states look for points.
inline constexpr float g_fRoutineWorkRange = 1000.0f;

// The state's one step: a_pfnStep runs for the unit's self; the state is
// then finished.
TSBool g_RoutineWorkStep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                         void (*a_pfnStep)(Entity const & a_Self));

// The AI state whose one step is STEP, to register under the state's name:
//   gCScriptAIStateRegistration const s_RegZS_X("ZS_X", &g_RoutineWorkState<&XStep>, __FILE__);
template <void (*STEP)(Entity const &)>
TSBool g_RoutineWorkState(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
{
    return g_RoutineWorkStep(a_Stack, a_pUnit, STEP);
}

// A point of one of the use types within the range, drawn by weight among
// the use types that have one; None when none has.
Entity g_RoutineWorkPickRandom(Entity const & a_Self, std::initializer_list<gSRoutineWorkChoice> a_Choices,
                               float a_fRange = g_fRoutineWorkRange);

// Self begins its interaction with the point. When it cannot (no point, or
// the point will not have it) it starts the fallback state with other None
// in AI mode Routine; a null fallback starts nothing. Whether the
// interaction began.
bool g_RoutineWorkBegin(Entity const & a_Self, Entity const & a_Point, char const * a_pcFallback);
// The same with a point drawn as g_RoutineWorkPickRandom draws it.
bool g_RoutineWorkBeginRandom(Entity const & a_Self, std::initializer_list<gSRoutineWorkChoice> a_Choices,
                              char const * a_pcFallback, float a_fRange = g_fRoutineWorkRange);

// The character's routine time (GetRoutineTime): 0 at night.
int g_RoutineWorkTime(Entity const & a_Self);

// The task's visit counter (TaskPosition). Nothing here counts below 0; a
// count below 0 (a damaged save game's) reads as 0, a new round.
TSI32 g_RoutineWorkCounter(Entity const & a_Self);
void  g_RoutineWorkSetCounter(Entity const & a_Self, TSI32 a_iCounter);

// The character goes back to its routine, or takes a break where it may
// (HaveABreak, which goes back to the routine otherwise).
void g_RoutineWorkContinue(Entity const & a_Self);
void g_RoutineWorkHaveABreak(Entity const & a_Self);

#endif
