#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/movement/ts_movementtypes.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_scriptprocessingunit.h"

// The day of animals and monsters that have nothing particular to do: back
// to the place they started from, out to a random point round it, an
// ambient action, back again; asleep on the ground at night, waking up
// once the day has come. And the watchers that stand at their place facing
// whom they watch.
//
// A start position still at the origin is unset: the character's position
// the first time it is needed becomes it, so that it roams round where it
// was placed.

namespace
{
    gCScriptByName const s_AmbientRoutineTime("GetRoutineTime");
    gCScriptByName const s_AmbientTravellingWalkMode("GetTravellingWalkMode");
    gCScriptByName const s_AmbientRoamDist("GetRandomRoamDist");

    // How long an ambient sleeper sleeps before it looks whether it is day.
    constexpr float g_fAmbientSleepCheckSeconds = 60.0f;

    bCVector AmbientStartPosition(Entity const & a_Self)
    {
        PSNavigation   Navigation(a_Self);
        bCVector const vecStart = Navigation.GetStartPosition();
        if (vecStart != bCVector(0.0f) || !Navigation.IsValid())
            return vecStart;
        bCVector const vecHere = a_Self.GetPosition();
        Navigation.SetStartPosition(vecHere);
        return vecHere;
    }

    TSBool AmbientAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                         Entity const & a_Self, bCString const & a_strAction, int a_iSeconds)
    {
        static gCAICommand const s_Action("_AI_Action");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_Action>();
        if (pRecord)
            pRecord->Set(a_Self, None, a_strAction, a_iSeconds);
        return s_Action(a_Stack, a_pUnit, pRecord);
    }

    bool AmbientIsDay(Entity const & a_Self)
    {
        return s_AmbientRoutineTime.CallWithoutOther(a_Self) != 0;
    }

    TSBool ZS_Ambient(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            if (!AIIs(g_AIIsAmbientCreature, Self) && !AIIs(g_AIIsLivestock, Self))
                PSRoutine(Self).AISetTaskCallback(bCString("OnRoutine"));
            if (!g_AIStandUp(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !ReactionHold(a_Stack, a_pUnit, Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !g_AIGotoPosition(a_pUnit, Self, AmbientStartPosition(Self),
                                              s_AmbientTravellingWalkMode.CallWithoutOther(Self), gEDirection_Forward))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            if (AmbientIsDay(Self))
                PSRoutine(Self).AISetState(bCString("ZS_Ambient_Loop"));
            else
                StartAIState(Self, None, gEAIMode_Sleep, bCString("ZS_AmbientSleep"));
        }
        return TSTrue;
    }

    TSBool ZS_Ambient_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        PSNpc const   Npc(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            float const    fRadius = static_cast<float>(s_AmbientRoamDist.CallWithoutOther(Self));
            bCVector const vecGoal = Self.GetRandomNavigationPoint(AmbientStartPosition(Self), fRadius);
            // The origin is the navigation's "no point there": the walk out
            // is left out, and the character acts where it stands.
            if (vecGoal != bCVector(0.0f) &&
                !g_AIGotoPosition(a_pUnit, Self, vecGoal, gEWalkMode_Walk, gEDirection_Forward))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            gESpecies const enuSpecies = static_cast<gESpecies>(Npc.PropertySpecies);
            // Dragonflies have no ambient action: they only fly out and back.
            if (enuSpecies == gESpecies_Dragonfly)
            {
                PSRoutine(Self).AISetState(bCString("ZS_Ambient"));
                return TSTrue;
            }
            bool const bBabe =
                enuSpecies == gESpecies_Human && static_cast<gEGender>(Npc.PropertyGender) == gEGender_Female;
            int const iSeconds = ScriptActionTimer::ActAmbient(AIIs(g_AIIsSmall, Self));
            if (!AmbientAction(a_Stack, a_pUnit, Self, bBabe ? g_strAction_BabeAmbient : g_strAction_Ambient, iSeconds))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            PSRoutine(Self).AISetState(bCString("ZS_Ambient"));
        return TSTrue;
    }

    TSBool ZS_AmbientSleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_AniStateAction("_AI_AniStateAction");

        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetTaskCallback(bCString("OnAnimalSleep"));
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
            if (pRecord)
                pRecord->Set(Self, None, g_strAction_SleepGround, gEAniState_SleepGround, gEAniState_SleepGround);
            if (!s_AniStateAction(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("ZS_AmbientSleep_Loop"));
        return TSTrue;
    }

    // Every minute of sleep the sleeper looks whether it is day: then it
    // wakes into its routine, else it sleeps another minute.
    TSBool ZS_AmbientSleep_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !AmbientAction(a_Stack, a_pUnit, Self, g_strAction_Ambient, ScriptActionTimer::ActShort()))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine Routine(Self);
            if (Routine.GetStateTime() > g_fAmbientSleepCheckSeconds)
            {
                if (AmbientIsDay(Self))
                    Routine.AIContinueRoutine();
                else
                    Routine.SetStateTime(0.0f);
            }
        }
        return TSTrue;
    }

    // Started with whom to watch (the player) as the other entity.
    TSBool ZS_AmbientObserve(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_AIStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !ReactionHold(a_Stack, a_pUnit, Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            PSRoutine(Self).AISetTaskCallback(bCString("OnRoutine"));
            if (!PSNavigation(Self).IsOnDestination() &&
                !g_AIGotoPosition(a_pUnit, Self, AmbientStartPosition(Self), gEWalkMode_Walk, gEDirection_Forward))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            Entity Watcher = Self;
            Watcher.SetAlignmentTarget(AIUnitTarget(a_pUnit));
            PSRoutine(Self).AISetState(bCString("ZS_AmbientObserve_Loop"));
        }
        return TSTrue;
    }

    // The watcher stays, faces its alignment target and runs its callback.
    TSBool ZS_AmbientObserve_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    gCScriptAIStateRegistration const s_RegZS_Ambient("ZS_Ambient", &ZS_Ambient, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Ambient_Loop("ZS_Ambient_Loop", &ZS_Ambient_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_AmbientSleep("ZS_AmbientSleep", &ZS_AmbientSleep, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_AmbientSleep_Loop("ZS_AmbientSleep_Loop", &ZS_AmbientSleep_Loop,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegZS_AmbientObserve("ZS_AmbientObserve", &ZS_AmbientObserve, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_AmbientObserve_Loop("ZS_AmbientObserve_Loop", &ZS_AmbientObserve_Loop,
                                                                  __FILE__);
} // namespace
