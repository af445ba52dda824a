#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Two loitering characters chatting: the leader walks to its point, waits
// there for its partner and then drives ten standard voice lines, the even
// ones its own, the odd ones the partner's, with a pause after each; the
// partner walks to its own point and only listens. Either side goes back to
// its routine as soon as the other one turns to somebody else. A dialogue
// with the player silences the lines but not the pauses, so the chat still
// comes to its end.

namespace
{
    constexpr TSI32 g_iSmalltalkLines    = 10;
    constexpr TSI32 g_iSmalltalkPauseMs  = 2000;
    constexpr int   g_iSmalltalkGestures = 5;

    // "Smalltalk00" to "Smalltalk09": the line of that number.
    bCString FormatSmalltalkVoiceLine(TSI32 a_iLine)
    {
        bCString strLine;
        strLine.Format("%s%02i", "Smalltalk", a_iLine);
        return strLine;
    }

    // "Ambient00" to "Ambient04", drawn anew for every line: the phase of the
    // say animation.
    bCString FormatSmalltalkGesture()
    {
        bCString strGesture;
        strGesture.Format("%s%02i", "Ambient", Entity::GetRandomNumber(g_iSmalltalkGestures));
        return strGesture;
    }

    // The other one still has self as its target: the chat goes on.
    bool SmalltalkIsHeld(Entity const & a_Self, Entity const & a_Partner)
    {
        return AITargetOf(a_Partner) == a_Self;
    }

    TSBool SmalltalkGotoPoint(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                              Entity const & a_Self)
    {
        static gCAICommand const s_Goto("_AI_Goto_Ext");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_Goto_Ext>();
        if (pRecord)
            pRecord->Set(a_Self, PSNavigation(a_Self).GetCurrentDestinationPoint(), 1, 1);
        return s_Goto(a_Stack, a_pUnit, pRecord);
    }

    // The line of the leader's count, unless a dialogue runs; true when
    // nothing is left to wait for.
    TSBool SmalltalkSay(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                        Entity const & a_Speaker, Entity const & a_Listener, TSI32 a_iLine)
    {
        static gCAICommand const s_SaySVM("_AI_SaySVM");
        if (InfoSystem::IsRunning())
            return TSTrue;
        auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_SaySVM>();
        if (pRecord)
            pRecord->Set(a_Speaker, a_Listener, 0, FormatSmalltalkGesture(), FormatSmalltalkVoiceLine(a_iLine), false,
                         false);
        return s_SaySVM(a_Stack, a_pUnit, pRecord);
    }

    // Counts the line just said and pauses after it.
    bool SmalltalkPause(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self)
    {
        PSRoutine Routine(a_Self);
        Routine.PropertyStatePosition = Routine.PropertyStatePosition + 1;
        return g_AIWait(a_pUnit, a_Self, g_iSmalltalkPauseMs);
    }

    // Either side's way to its own point (self's destination point), the
    // other one as the target: the shared callback, empty hands, the walk,
    // then facing the other one; the partner listens from then on, the
    // leader only once the partner is there too. Facing changes nothing
    // else: the leader waits for the partner's arrival on its point.
    TSBool SmalltalkTakePlace(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                              char const * a_pcNextState, bool a_bListen)
    {
        Entity        Self  = AIUnitSelf(a_pUnit);
        Entity const  Other = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetTaskCallback(bCString("OnSmalltalk"));
            if (!ReactionHold(a_Stack, a_pUnit, Self, -1, -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !SmalltalkGotoPoint(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            Self.SetAlignmentTarget(Other);
            PSRoutine Routine(Self);
            if (a_bListen)
                Routine.PropertyAmbientAction = gEAmbientAction_Listen;
            Routine.AISetState(bCString(a_pcNextState));
        }
        return TSTrue;
    }

    TSBool ZS_Smalltalk_Leader(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return SmalltalkTakePlace(a_Stack, a_pUnit, "ZS_Smalltalk_Leader_WaitForPartner", false);
    }

    // Waits, without a limit, for the partner to stand on its point: the
    // state ends at once and runs again on the next update. Only the
    // callback ends the wait when the partner never comes.
    TSBool ZS_Smalltalk_Leader_WaitForPartner(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                              gCScriptProcessingUnit *                a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && PSNavigation(AIUnitTarget(a_pUnit)).IsOnDestination())
        {
            PSRoutine Routine(AIUnitSelf(a_pUnit));
            Routine.PropertyAmbientAction = gEAmbientAction_Listen;
            Routine.AISetState(bCString("ZS_Smalltalk_Leader_Loop"));
        }
        return TSTrue;
    }

    // One round of two lines; the state starts over until the count has
    // reached ten.
    TSBool ZS_Smalltalk_Leader_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self    = AIUnitSelf(a_pUnit);
        Entity const  Partner = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !SmalltalkSay(a_Stack, a_pUnit, Self, Partner, PSRoutine(Self).PropertyStatePosition))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !SmalltalkPause(a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (!SmalltalkIsHeld(Self, Partner))
            {
                AIResume(Self);
                return TSTrue;
            }
            if (!SmalltalkSay(a_Stack, a_pUnit, Partner, Self, PSRoutine(Self).PropertyStatePosition))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3) && !SmalltalkPause(a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4) && PSRoutine(Self).PropertyStatePosition >= g_iSmalltalkLines)
        {
            AIResume(Self);
            AIResume(Partner);
        }
        return TSTrue;
    }

    TSBool ZS_Smalltalk_Partner(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return SmalltalkTakePlace(a_Stack, a_pUnit, "ZS_Smalltalk_Partner_Loop", true);
    }

    // Stands, faces the leader and leaves the rest to the callback.
    TSBool ZS_Smalltalk_Partner_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gCScriptSteps Steps(a_Stack);
        Steps.Run(0);
        return TSTrue;
    }

    // Both sides' task callback: back to the routine when the other one
    // left the chat, else the character still notices what goes on.
    TSBool OnSmalltalk(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        if (!SmalltalkIsHeld(Self, AITargetOf(Self)))
            AIResume(Self);
        else
            AIReperceive(Self);
        return TSTrue;
    }

    gCScriptAIStateRegistration const s_RegZS_Smalltalk_Leader("ZS_Smalltalk_Leader", &ZS_Smalltalk_Leader, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Smalltalk_Leader_WaitForPartner("ZS_Smalltalk_Leader_WaitForPartner",
                                                                              &ZS_Smalltalk_Leader_WaitForPartner,
                                                                              __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Smalltalk_Leader_Loop("ZS_Smalltalk_Leader_Loop",
                                                                    &ZS_Smalltalk_Leader_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Smalltalk_Partner("ZS_Smalltalk_Partner", &ZS_Smalltalk_Partner,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Smalltalk_Partner_Loop("ZS_Smalltalk_Partner_Loop",
                                                                     &ZS_Smalltalk_Partner_Loop, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnSmalltalk("OnSmalltalk", &OnSmalltalk, __FILE__);
} // namespace
