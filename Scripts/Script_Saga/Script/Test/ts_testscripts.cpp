/*
 * Drives NPCs through test walks and runs a statistics tour. Plain scripts set a task or start an
 * AI state by name; the AI states then do the work in numbered steps, returning TSFalse when an
 * action has not finished at once and TSTrue otherwise. The step object is built anew on each
 * call, so a state's progress comes from the stack passed in. The names in the strings tie the two
 * halves together and must match the registered ones.
 */
#include <cstdint>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// Scripts for test worlds: NPCs walking between named waypoints to try
// navigation and animations, an effect to look at, and a statistics run
// through three places of the world that ends the program.
//
// Gotos here run (walk mode 2) toward their goal (goto kind 1) without a
// time limit. A named waypoint loses its collision before an NPC goes
// there; a waypoint the world does not have is passed over.

namespace
{
    constexpr TSI32 g_iTestWalkRun  = 2;
    constexpr TSI32 g_iTestGotoKind = 1;

    // Where the first NPC of the navigation-offset test stood; every NPC
    // of the test roams round it.
    bCVector & TestNavOffsetStart()
    {
        // The zero vector stands for a start not recorded yet. The static lives until the program
        // ends, so later NPCs find the position the first one left.
        static bCVector s_vecStart(0.0f);
        return s_vecStart;
    }

    // True when the goto finished at once or there is no such waypoint.
    bool TestGotoWaypoint(gCScriptProcessingUnit * a_pUnit, Entity const & a_Npc, char const * a_pcWaypoint)
    {
        Entity Waypoint = Entity::GetEntity(bCString(a_pcWaypoint));
        // A missing waypoint counts as reached, so the state moves on to its next step instead of
        // waiting for a goto that was not started.
        if (Waypoint == None)
            return true;
        Waypoint.EnableCollision(false);
        return g_AIGoto(a_pUnit, a_Npc, Waypoint, g_iTestWalkRun, g_iTestGotoKind);
    }

    // AI states receive the unit but not the self and other pointers the scripts get, so self is
    // taken from it. A null unit is not dereferenced; the entity is then built from a null
    // pointer.
    Entity TestSelf(gCScriptProcessingUnit * a_pUnit)
    {
        return Entity(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
    }

    std::intptr_t TA_TEST_NavOffset(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine(Call.Self).AISetTask(bCString("ZS_NavOffset"));
        return 1;
    }

    // Stands up, walks to the bench point, then to the statue point, then to a random point round
    // the shared start. When IsOver holds between two steps, the state returns TSTrue without
    // touching the later ones.
    TSBool ZS_NavOffset(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = TestSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_AIStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Recorded before the first goto, while the NPC still stands where it began. Only a
            // zero start is overwritten: if the first NPC stood at (100, 0, 50), a second one at
            // (900, 0, 50) leaves that value and roams round it too.
            bCVector & vecStart = TestNavOffsetStart();
            if (vecStart == bCVector(0.0f))
                vecStart = Self.GetPosition();
            if (!TestGotoWaypoint(a_pUnit, Self, "K4_Object_Interact_Bench_NAV"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !TestGotoWaypoint(a_pUnit, Self, "K4_Object_Interact_Beliar_Statue_NAV"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            bCVector const vecPoint = Self.GetRandomNavigationPoint(TestNavOffsetStart(), 200.0f);
            // A zero vector is taken as no point found: there is no goto then, and the state ends
            // with TSTrue.
            if (vecPoint != bCVector(0.0f) &&
                !g_AIGotoPosition(a_pUnit, Self, vecPoint, g_iTestWalkRun, g_iTestGotoKind))
                return TSFalse;
        }
        return TSTrue;
    }

    // Sets the test's state as the task unless the NPC runs another one.
    TSI32 TestRoutine(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, char const * a_pcState)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine          Routine(Call.Self);
        bCString const     strTask = Routine.PropertyCurrentTask;
        // An NPC with another task is left alone. For ZS_Test_Nap, an empty task or ZS_Test_Nap
        // itself leads to the task being set, while ZS_NavOffset stays as it is. The answer is 1
        // in either case.
        if (strTask.IsEmpty() || strTask == bCString(a_pcState))
            Routine.AISetTask(bCString(a_pcState));
        return 1;
    }

    // Back and forth between the test's two waypoints.
    TSBool TestWalk(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                    char const * a_pcFirst, char const * a_pcSecond)
    {
        Entity const  Self = TestSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !TestGotoWaypoint(a_pUnit, Self, a_pcFirst))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // With the first waypoint missing, step 0 counts as done and the NPC can go straight to
        // this one.
        if (Steps.Run(1) && !TestGotoWaypoint(a_pUnit, Self, a_pcSecond))
            return TSFalse;
        return TSTrue;
    }

// The six tests: each name appears in its routine, its state and its two
// waypoints, with the activity tried there.
#define TS_TEST_ROUTINES(X)                                                                                            \
    X(Relief, Pee)                                                                                                     \
    X(Idle, Stand)                                                                                                     \
    X(Rest, SitGround)                                                                                                 \
    X(Nap, SleepGround)                                                                                                \
    X(Gather, PickGround)                                                                                              \
    X(Meal, EatGround)

// TS_TEST_ROUTINE(Nap, SleepGround) makes the script TA_TestRoutine_Nap, the state ZS_Test_Nap and
// a walk between TA_TestFP_Nap_SleepGround_01 and TA_TestFP_Nap_SleepGround_02. The task string
// and the registered state name are both built from NAME, so they cannot drift apart. ACTIVITY
// goes into the waypoint names only.
#define TS_TEST_ROUTINE(NAME, ACTIVITY)                                                                                \
    std::intptr_t TA_TestRoutine_##NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,             \
                                        std::intptr_t)                                                                 \
    {                                                                                                                  \
        return TestRoutine(a_pUnit, a_pSelf, a_pOther, "ZS_Test_" #NAME);                                              \
    }                                                                                                                  \
    TSBool ZS_Test_##NAME(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)           \
    {                                                                                                                  \
        return TestWalk(a_Stack, a_pUnit, "TA_TestFP_" #NAME "_" #ACTIVITY "_01",                                      \
                        "TA_TestFP_" #NAME "_" #ACTIVITY "_02");                                                       \
    }                                                                                                                  \
    gCScriptRegistration const s_RegTA_TestRoutine_##NAME("TA_TestRoutine_" #NAME, &TA_TestRoutine_##NAME, __FILE__);  \
    gCScriptAIStateRegistration const s_RegZS_Test_##NAME("ZS_Test_" #NAME, &ZS_Test_##NAME, __FILE__);
    // Six list entries give twelve registrations, a script and an AI state for each. A new test
    // takes one more entry in the list and two waypoints of matching names in the world.
    TS_TEST_ROUTINES(TS_TEST_ROUTINE)
#undef TS_TEST_ROUTINE
#undef TS_TEST_ROUTINES

    TSBool ZS_NavEval(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(TestSelf(a_pUnit));
            Routine.AIFullStop();
            Routine.AISetState(bCString("ZS_NavEval_Loop"));
        }
        return TSTrue;
    }

    // Back to the routine once the NPC has stood still for five seconds.
    TSBool ZS_NavEval_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = TestSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            // Both tests must hold: a state time of exactly 5.0 is not enough, and neither is 6.0
            // while a destination is set.
            if (static_cast<TSF32>(Routine.PropertyStateTime) > 5.0f && !PSNavigation(Self).HasAnyDestination())
                Routine.AIContinueRoutine();
        }
        return TSTrue;
    }

    std::intptr_t OnTestEffect(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        EffectSystem::StartEffect(bCString("fx_test_01"), Entity::GetPlayer());
        return 1;
    }

    std::intptr_t Routine_Statistics(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        StartAIState(Call.Self, None, gEAIMode_None, bCString("ZS_Statistics"));
        return 1;
    }

    // Ten seconds in each of three places, the statistics written in each,
    // then the program ends.
    TSBool ZS_Statistics(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        constexpr TSI32           iWaitMs       = 10000;
        static char const * const s_arrPlaces[] = {"SP_Monastery", "SP_Don", "SP_Harbour"};
        Entity const              Self          = TestSelf(a_pUnit);
        gCScriptSteps             Steps(a_Stack);
        // This wait comes before any teleport. Together with the one in each of the three places
        // it makes four waits of 10000 ms, 40 seconds in all before the exit.
        if (Steps.Run(0) && !g_AIWait(a_pUnit, Self, iWaitMs))
            return TSFalse;
        for (TSI32 i = 0; i < 3; ++i)
        {
            if (Steps.IsOver())
                return TSTrue;
            // Places 0, 1 and 2 take steps 1, 2 and 3, and the exit has step 4. Another place in
            // the array needs the loop bound raised and the exit step moved, or two actions would
            // share a step number.
            if (Steps.Run(1 + i))
            {
                Self.Teleport(Entity::GetEntity(bCString(s_arrPlaces[i])));
                World::SaveStatistics();
                if (!g_AIWait(a_pUnit, Self, iWaitMs))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            World::ExitGame();
        return TSTrue;
    }

    // These names are asked for as strings above: ZS_NavEval sets ZS_NavEval_Loop, and
    // Routine_Statistics starts ZS_Statistics. Renaming one here means changing it there too.
    gCScriptRegistration const        s_RegTA_TEST_NavOffset("TA_TEST_NavOffset", &TA_TEST_NavOffset, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_NavOffset("ZS_NavOffset", &ZS_NavOffset, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_NavEval("ZS_NavEval", &ZS_NavEval, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_NavEval_Loop("ZS_NavEval_Loop", &ZS_NavEval_Loop, __FILE__);
    gCScriptRegistration const        s_RegOnTestEffect("OnTestEffect", &OnTestEffect, __FILE__);
    gCScriptRegistration const        s_RegRoutine_Statistics("Routine_Statistics", &Routine_Statistics, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Statistics("ZS_Statistics", &ZS_Statistics, __FILE__);
} // namespace
