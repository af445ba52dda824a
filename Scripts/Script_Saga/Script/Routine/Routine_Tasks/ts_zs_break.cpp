/*
 * Starting, carrying out and ending a worker's break, plus a drinking function that stands apart
 * from it. HaveABreak asks CanHaveABreak by a direct call, then either switches the worker to the
 * state ZS_Break or hands it back to its routine. ZS_Break draws one place from a weighted list
 * and falls back to the routine in the same way when the interaction does not begin.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psnavigation.h"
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
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Breaks from work: a worker whose place belongs to no anchor sits down or
// stands about near by (an anchored place is a post that is not left), and
// a drink of water after the work at some places. The action timer's test
// mode allows no break.

namespace
{
    constexpr float g_fBreakRange = 1000.0f;

    std::intptr_t CanHaveABreak(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        if (ScriptActionTimer::GetTestMode())
            return 0;
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const       Destination = PSNavigation(Call.Self).GetCurrentDestinationPoint();
        // A worker without a destination counts as free, and testing for None first keeps the
        // anchor lookup to real points. A point with an anchor gives 0, a point without one gives
        // 1.
        return Destination == None || PSInteraction(Destination).GetAnchorPoint() == None ? 1 : 0;
    }

    std::intptr_t HaveABreak(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (CanHaveABreak(a_pUnit, &Call.Self, nullptr, 0) != 0)
            StartAIState(Call.Self, None, gEAIMode_Routine, bCString("ZS_Break"));
        else
            PSRoutine(Call.Self).AIContinueRoutine();
        // The result is 1 on both paths, so a caller cannot tell from it whether a break was
        // started.
        return 1;
    }

    TSBool ZS_Break(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            ScriptDestinationCollector Collector(Self, true);
            // The second number is the weight in the draw: the chest enters with 1 against 2 for
            // the other uses, so it counts half as much as a stool or a bench.
            Collector.AddChoice(gEInteractionUseType_Stool, 2, g_fBreakRange);
            Collector.AddChoice(gEInteractionUseType_Bench, 2, g_fBreakRange);
            Collector.AddChoice(gEInteractionUseType_Stand, 2, g_fBreakRange);
            Collector.AddChoice(gEInteractionUseType_Chest, 1, g_fBreakRange);
            Collector.AddChoice(gEInteractionUseType_Fountain, 2, g_fBreakRange);
            if (!PSInteraction(Self).BeginInteraction(Collector.PickRandomChoice()))
                PSRoutine(Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // An AI function of the ordinary script record (self, other).
    TSBool HaveADrink(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Enjoy("_AI_Enjoy");
        constexpr TSI32          iDrinkValue = 5;

        // The count is checked before Top() because the stack may be empty. The cast gives null
        // for a missing record or one of another type, and the function then ends as done, since
        // there is nobody to drink.
        auto * pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr;
        if (!pArgs)
            return TSTrue;
        Entity const  Self(pArgs->SelfProxy.GetEntity());
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Enjoy>();
            if (pRecord)
                pRecord->Set(Self, Template(), Template(bCString("It_Water")), iDrinkValue);
            // TSFalse reports the drink as still unfinished; TSTrue below is reached only once the
            // command has returned true.
            if (!s_Enjoy(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    gCScriptRegistration const           s_RegCanHaveABreak("CanHaveABreak", &CanHaveABreak, __FILE__);
    gCScriptRegistration const           s_RegHaveABreak("HaveABreak", &HaveABreak, __FILE__);
    // The name here must match the string HaveABreak passes to StartAIState, or the break would
    // not find its state.
    gCScriptAIStateRegistration const    s_RegZS_Break("ZS_Break", &ZS_Break, __FILE__);
    gCScriptAIFunctionRegistration const s_RegHaveADrink("HaveADrink", &HaveADrink, __FILE__);
} // namespace
