#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Loitering: a human with nothing to do takes a seat or a standing place
// near by, or starts a smalltalk with another loiterer; with no place to
// take it smokes where it stands and then goes on with its routine.
//
// StatePosition marks that a smalltalk was tried and nobody came: the next
// run chooses among the seats and standing places only (a new state clears
// it).

namespace
{
    gCScriptByName const s_HangAroundSetDestination("SetCurrentDestinationPoint");

    constexpr float g_fHangAroundRange = 1000.0f;

    // Takes the smalltalk point with a partner at its own point; false when
    // nobody is there to talk to.
    bool HangAroundStartSmalltalk(Entity const & a_Self, Entity const & a_Point)
    {
        Entity Partner;
        Entity PartnerPoint;
        if (!FindSmalltalkPartner(a_Self, a_Point, Partner, PartnerPoint))
            return false;
        PSRoutine(Partner).AIFullStop();
        s_HangAroundSetDestination(Partner, PartnerPoint);
        StartAIState(Partner, a_Self, gEAIMode_Routine, bCString("ZS_Smalltalk_Partner"));
        s_HangAroundSetDestination(a_Self, a_Point);
        StartAIState(a_Self, Partner, gEAIMode_Routine, bCString("ZS_Smalltalk_Leader"));
        return true;
    }

    TSBool ZS_HangAround(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine                  Routine(Self);
            ScriptDestinationCollector Collector(Self);
            for (int const iUse :
                 {gEInteractionUseType_Stool, gEInteractionUseType_Waterpipe, gEInteractionUseType_Bench,
                  gEInteractionUseType_SitGround, gEInteractionUseType_Stand})
                Collector.AddChoice(iUse, 1, g_fHangAroundRange);
            if (Routine.PropertyStatePosition == 0)
                Collector.AddChoice(gEInteractionUseType_Smalltalk, 1, g_fHangAroundRange);
            Entity const Point = Collector.PickRandomChoice();
            if (PSInteraction(Point).GetUseType() == gEInteractionUseType_Smalltalk)
            {
                if (!HangAroundStartSmalltalk(Self, Point))
                    Routine.PropertyStatePosition = 1;
            }
            else if (!PSInteraction(Self).BeginInteraction(Point))
            {
                Routine.AISetTaskCallback(bCString("OnRoutine"));
                Routine.AISetState(bCString("ZS_HangAround_Stand"));
            }
        }
        return TSTrue;
    }

    // One smoke where it stands, then back to the routine.
    TSBool ZS_HangAround_Stand(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Enjoy("_AI_Enjoy");

        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_AIStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Enjoy>();
            if (pRecord)
                pRecord->Set(Self, Template(), Template(bCString("It_Joint")), ScriptActionTimer::ActLong());
            if (!s_Enjoy(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    gCScriptAIStateRegistration const s_RegZS_HangAround("ZS_HangAround", &ZS_HangAround, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_HangAround_Stand("ZS_HangAround_Stand", &ZS_HangAround_Stand, __FILE__);
} // namespace
