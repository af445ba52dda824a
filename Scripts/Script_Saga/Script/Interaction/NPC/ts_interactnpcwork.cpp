/*
 * Binds script names to NPC interactions and runs them as numbered steps. For a work place, a
 * template index picks one constant table row; step 0 gives the order that row asks for, step 1
 * serves the bathtub alone, and step 2 hands the NPC back to its routine. The species dispatchers
 * do no work themselves: they look at the NPC and call another registered function by name with
 * the same NPC and place. A false answer from an AI command or a variant goes straight back to the
 * caller, so the later steps do not run in that call. The rows are constant and shared by all
 * NPCs, so nothing about a single NPC may be stored in them.
 */
#include <new>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// The places where NPCs work and rest in their routines: one order each
// (a pose, the tools in the hands, an action for a while), then an ending
// (the routine goes on, the task starts again, or a break); the generic
// walk to a place; the dispatchers that send each species to its own
// variant of a place.

namespace
{
    // A kind of duration instead of a number: the table stays constant, and WorkTime asks
    // ScriptActionTimer when the order's record is filled.
    enum EWorkTime
    {
        EWorkTime_Ten,
        EWorkTime_Briefly,
        EWorkTime_Short,
        EWorkTime_Long
    };

    // The first three endings do the same whatever the NPC's task is; the last two look at the
    // current task before they choose between those outcomes.
    enum EWorkEnding
    {
        EWorkEnding_Continue,
        EWorkEnding_RestartTask,
        EWorkEnding_Break,
        EWorkEnding_Study,
        EWorkEnding_Cauldron
    };

    // Decides which AI command step 0 gives and which fields of the row are read. Interact and
    // Stance share a branch and differ only in how the action is chosen.
    enum EWorkOrder
    {
        EWorkOrder_Interact, // pose, hands, action
        EWorkOrder_Action,   // the action alone
        EWorkOrder_Bathtub,  // into the tub, then the action
        EWorkOrder_Stance    // pose and a stance chosen by gender and chance
    };

    // One row holds all that distinguishes one place from another, so a new place needs a row and
    // a registration but no new function, as long as an existing order and ending fit.
    struct SWorkPlace
    {
        EWorkOrder       enuOrder;
        // The address of a shared action string, not a copy; it is read when the place runs. A
        // Stance row may replace the action for that one run.
        bCString const * pAction;
        // The pose that goes with the action. Rows with the Action order hold -1 here, and their
        // branch does not read it.
        int              iAniState;
        // Name of the item template for the left hand; null means no tool there.
        char const *     pcLeft;
        char const *     pcRight;
        // Length of the action. For the bathtub it belongs to the action of step 1, not to getting
        // into the tub.
        EWorkTime        enuTime;
        // Read in the last step, when the row's orders are behind the NPC.
        EWorkEnding      enuEnding;
        int              iSecondAniState; // the record's unread second value
    };

    // In the order of the registrations below.
    SWorkPlace const g_arrWorkPlaces[] = {
        {EWorkOrder_Interact, &g_strAction_DrinkWaterBarrel, gEAniState_Stand, nullptr, nullptr, EWorkTime_Ten,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_Alchemy, gEAniState_Stand, nullptr, "It_EmptyFlask", EWorkTime_Short,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_Bookstand, gEAniState_Stand, nullptr, nullptr, EWorkTime_Short,
         EWorkEnding_Study, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_LizardBook, gEAniState_Stand, nullptr, nullptr, EWorkTime_Short,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_Cauldron, gEAniState_Stand, nullptr, "It_Scoop", EWorkTime_Short,
         EWorkEnding_Cauldron, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_PlayGuitar, gEAniState_Stand, "It_Saringda", "It_Saringda_Fiddlestick",
         EWorkTime_Long, EWorkEnding_Break, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_Barbecue, gEAniState_Stand, nullptr, nullptr, EWorkTime_Short,
         EWorkEnding_Break, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_SawLog, gEAniState_Stand, nullptr, "It_Saw", EWorkTime_Long,
         EWorkEnding_Break, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_RakeField, gEAniState_Stand, "It_Rake", nullptr, EWorkTime_Short,
         EWorkEnding_RestartTask, gEAniState_Stand},
        // The plunderer stands: the kneeling value is the one the order
        // does not read.
        {EWorkOrder_Interact, &g_strAction_Plunder, gEAniState_Stand, nullptr, nullptr, EWorkTime_Short,
         EWorkEnding_Continue, gEAniState_Kneel},
        {EWorkOrder_Interact, &g_strAction_CleanFloor, gEAniState_Stand, "It_Broom", nullptr, EWorkTime_Short,
         EWorkEnding_RestartTask, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_OpenChest, gEAniState_Kneel, nullptr, nullptr, EWorkTime_Briefly,
         EWorkEnding_Continue, gEAniState_Kneel},
        {EWorkOrder_Interact, &g_strAction_OpenCupboard, gEAniState_Stand, nullptr, nullptr, EWorkTime_Briefly,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_SitThrone, gEAniState_SitThrone, nullptr, nullptr, EWorkTime_Long,
         EWorkEnding_Continue, gEAniState_SitThrone},
        {EWorkOrder_Interact, &g_strAction_Stove, gEAniState_Stand, nullptr, "It_Pan", EWorkTime_Short,
         EWorkEnding_RestartTask, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_Think, gEAniState_Stand, nullptr, nullptr, EWorkTime_Briefly,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_PlayFlute, gEAniState_SitGround, nullptr, "It_Flute", EWorkTime_Long,
         EWorkEnding_Continue, gEAniState_SitGround},
        {EWorkOrder_Interact, &g_strAction_Waterpipe, gEAniState_SitGround, nullptr, nullptr, EWorkTime_Long,
         EWorkEnding_Continue, gEAniState_SitGround},
        {EWorkOrder_Interact, &g_strAction_Pee, gEAniState_Stand, nullptr, nullptr, EWorkTime_Briefly,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Stance, &g_strAction_HandsOnHips, gEAniState_Stand, nullptr, nullptr, EWorkTime_Short,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_Think, gEAniState_Stand, nullptr, nullptr, EWorkTime_Briefly,
         EWorkEnding_RestartTask, gEAniState_Stand},
        {EWorkOrder_Stance, &g_strAction_HandsOnHips, gEAniState_Stand, nullptr, nullptr, EWorkTime_Short,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_Goldsmith, gEAniState_Stand, "It_Goldsmith_Tong", "It_Goldsmith_Hammer",
         EWorkTime_Short, EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Interact, &g_strAction_WriteScroll, gEAniState_Stand, nullptr, "It_Quill", EWorkTime_Long,
         EWorkEnding_Continue, gEAniState_Stand},
        {EWorkOrder_Action, &g_strAction_PracticeMagic, -1, nullptr, nullptr, EWorkTime_Short, EWorkEnding_Continue,
         -1},
        {EWorkOrder_Action, &g_strAction_Ambient, -1, nullptr, nullptr, EWorkTime_Short, EWorkEnding_Continue, -1},
        {EWorkOrder_Bathtub, &g_strAction_Ambient, gEAniState_SitBathtub, nullptr, nullptr, EWorkTime_Long,
         EWorkEnding_Continue, gEAniState_SitBathtub},
    };

    // Asks the timer anew at each call. A value outside the enumeration falls to the same branch
    // as EWorkTime_Ten and gives 10.
    int WorkTime(EWorkTime a_enuTime)
    {
        switch (a_enuTime)
        {
        case EWorkTime_Briefly:
            return ScriptActionTimer::ActBriefly();
        case EWorkTime_Short:
            return ScriptActionTimer::ActShort();
        case EWorkTime_Long:
            return ScriptActionTimer::ActLong();
        case EWorkTime_Ten:
        default:
            return 10;
        }
    }

    // A null name becomes a default Template, so a row can leave a hand without a tool and no null
    // reaches the bCString constructor. The sawing row, for example, gives an empty left Template
    // and one for It_Saw on the right.
    Template WorkTool(char const * a_pcName)
    {
        return a_pcName ? Template(bCString(a_pcName)) : Template();
    }

    // Decides what the NPC does after the place. Exactly one call is made per ending: the task set
    // again, the routine continued, or the break script.
    void WorkEnding(Entity const & a_Npc, EWorkEnding a_enuEnding)
    {
        static gCScriptByName const s_HaveABreak("HaveABreak");
        PSRoutine                   Routine(a_Npc);
        // The task name is taken into a local string before the state is set, so the argument does
        // not hang on the property that belongs to the routine being changed.
        bCString const              strTask = Routine.PropertyCurrentTask;
        switch (a_enuEnding)
        {
        // Setting the state to the task already running makes that task begin anew, which keeps a
        // sweeper or field worker at the same task.
        case EWorkEnding_RestartTask:
            Routine.AISetState(strTask);
            return;
        case EWorkEnding_Break:
            s_HaveABreak(a_Npc, None, 0);
            return;
        // An NPC whose task is ZS_Study starts studying again; one that came to the bookstand in
        // any other task goes on with its routine.
        case EWorkEnding_Study:
            if (strTask == bCString("ZS_Study"))
                Routine.AISetState(strTask);
            else
                Routine.AIContinueRoutine();
            return;
        // With the task ZS_Alchemy the routine goes on; any other user of the cauldron takes a
        // break.
        case EWorkEnding_Cauldron:
            if (strTask == bCString("ZS_Alchemy"))
                Routine.AIContinueRoutine();
            else
                s_HaveABreak(a_Npc, None, 0);
            return;
        // An ending without a case of its own also continues the routine, so the NPC is not left
        // without a next step.
        case EWorkEnding_Continue:
        default:
            Routine.AIContinueRoutine();
            return;
        }
    }

    // The row index is a template argument because a registration takes a plain function pointer
    // with no room for extra data. Each index therefore gets a function of its own, with the same
    // steps.
    template <int PLACE>
    TSBool InteractWorkPlace(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // These statics exist once per instantiation and are built at its first call, all three of
        // them, whichever order the row uses.
        static gCAICommand const s_InteractAction("_AI_InteractAction");
        static gCAICommand const s_Action("_AI_Action");
        static gCAICommand const s_AniState("_AI_AniStateAction");
        SWorkPlace const &       Place = g_arrWorkPlaces[PLACE];
        gSInteractArgs const     Args(a_Stack);
        // Code outside the Run blocks is executed at every entry of the function. Orders, random
        // draws and other effects therefore belong inside a numbered step.
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Getting into the tub is an order of its own, and the action waits for step 1, so the
            // NPC sits before it begins. The row's pose fills both pose values of the record.
            if (Place.enuOrder == EWorkOrder_Bathtub)
            {
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
                if (pRecord)
                    pRecord->Set(Args.Self, Args.Other, g_strAction_SitBathtub, Place.iAniState, Place.iAniState);
                if (!s_AniState(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
            else if (Place.enuOrder == EWorkOrder_Action)
            {
                // Practising magic and roaming go this way: no pose and no tools are handed over,
                // so the -1 and null entries of their rows stay unread.
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Action>();
                if (pRecord)
                    pRecord->Set(Args.Self, Args.Other, *Place.pAction, WorkTime(Place.enuTime));
                if (!s_Action(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
            else
            {
                // A local copy, because a Stance row may swap the action while the table stays
                // constant.
                bCString strAction = *Place.pAction;
                // The tests run left to right, so the number is drawn only for a male in a Stance
                // row. A draw of 30 makes him cross his arms, a draw of 70 leaves hands on hips;
                // an NPC of another gender keeps the row's action without a draw.
                if (Place.enuOrder == EWorkOrder_Stance && PSNpc(Args.Self).PropertyGender == gEGender_Male &&
                    Entity::GetRandomNumber(100) < 50)
                    strAction = g_strAction_ArmsCrossed;
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_InteractAction>();
                // The second pose value comes before the real one in this call. For the plunder
                // row the record gets Kneel first and Stand after it; swapping the two would
                // change the pose.
                if (pRecord)
                    pRecord->Set(Args.Self, Args.Other, strAction, Place.iSecondAniState, Place.iAniState,
                                 WorkTool(Place.pcLeft), WorkTool(Place.pcRight), WorkTime(Place.enuTime));
                // A false answer leaves the function here, so the ending cannot be reached before
                // this order has succeeded.
                if (!s_InteractAction(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        // Asked between the steps so that an interaction that is over gets neither another order
        // nor an ending that would change its routine.
        if (Steps.IsOver())
            return TSTrue;
        // The order is compared first, so the other places do not ask for step 1 at all and go
        // from step 0 to step 2.
        if (Place.enuOrder == EWorkOrder_Bathtub && Steps.Run(1))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Action>();
            if (pRecord)
                pRecord->Set(Args.Self, Args.Other, *Place.pAction, WorkTime(Place.enuTime));
            if (!s_Action(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The ending has its own step so that it comes after the action and not beside it. It
        // gives no AI command to this unit, so there is no result to pass on.
        if (Steps.Run(2))
            WorkEnding(Args.Self, Place.enuEnding);
        return TSTrue;
    }

    // The default way to a place: it hands the NPC and the place on to PreInteract_NPC_Goto and
    // passes a false answer back. The guard's approach ends with the same command.
    TSBool PreInteract_NPC(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Goto("PreInteract_NPC_Goto");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0) &&
            !s_Goto(a_Stack, a_pUnit,
                    new (std::nothrow) gSAIScriptArgs(Args.Self.GetInstance(), Args.Other.GetInstance(), 0)))
            return TSFalse;
        return TSTrue;
    }

    // Serves as template argument of the dispatcher, one value per generic place name registered
    // at the end.
    enum EWorkDispatch
    {
        EWorkDispatch_Plunder,
        EWorkDispatch_Chest,
        EWorkDispatch_PracticeSword,
        EWorkDispatch_Bench,
        EWorkDispatch_SitGround,
        EWorkDispatch_Stand
    };

    // The variant of the place for the species.
    char const * WorkVariant(EWorkDispatch a_enuPlace, gESpecies a_enuSpecies)
    {
        bool const bGnome  = a_enuSpecies == gESpecies_Gnome;
        bool const bLizard = a_enuSpecies == gESpecies_Lizard;
        // Both ogre species count as one, so a tame ogre uses the same variants as a wild one.
        bool const bOgre   = a_enuSpecies == gESpecies_Ogre || a_enuSpecies == gESpecies_Ogre_Tame;
        switch (a_enuPlace)
        {
        // A species without a variant of its own falls back to the human one. A lizard at a
        // plunder place thus gets Interact_Human_Plunder, the row with index 9.
        case EWorkDispatch_Plunder:
            return bGnome ? "Interact_Gnome_Plunder" : "Interact_Human_Plunder";
        case EWorkDispatch_Chest:
            return bGnome ? "Interact_Gnome_Chest" : "Interact_Human_Chest";
        case EWorkDispatch_PracticeSword:
            return bLizard ? "Interact_Lizard_PracticeSword" : "Interact_Human_PracticeSword";
        case EWorkDispatch_Bench:
            return bLizard ? "Interact_Lizard_Bench" : "Interact_Human_Bench";
        // Sitting on the ground and standing tell four groups apart; the other places know one
        // special species each. The returned names are literals, so the caller has nothing to
        // free.
        case EWorkDispatch_SitGround:
            return bLizard  ? "Interact_Lizard_SitGround"
                   : bGnome ? "Interact_Gnome_SitGround"
                   : bOgre  ? "Interact_Ogre_SitGround"
                            : "Interact_Human_SitGround";
        // An unknown place is treated as a standing place, so the result is never null and can go
        // straight into a bCString.
        case EWorkDispatch_Stand:
        default:
            return bLizard  ? "Interact_Lizard_Stand"
                   : bGnome ? "Interact_Gnome_Stand"
                   : bOgre  ? "Interact_Ogre_Stand"
                            : "Interact_Human_Stand";
        }
    }

    // Carries out a generic place by calling the species' own function through the unit. The
    // species is read when the step runs, so nothing has to be registered per NPC.
    template <EWorkDispatch PLACE>
    TSBool InteractWorkDispatch(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // The call goes through the unit, so without one nothing is dispatched and the function
        // reports TSTrue.
        if (Steps.Run(0) && a_pUnit)
        {
            gESpecies const               enuSpecies = PSNpc(Args.Self).PropertySpecies;
            gCScriptProxyAIFunction const Variant(bCString(WorkVariant(PLACE, enuSpecies)));
            // The variant gets the same NPC and the same place, so it acts as if it had been
            // called directly. A failed allocation gives null here, and the call is then left out.
            auto * pArgs = new (std::nothrow) gSAIScriptArgs(Args.Self.GetInstance(), Args.Other.GetInstance(), 0);
            if (pArgs && !a_pUnit->CallAIFunction(Variant, a_Stack, a_pUnit, pArgs))
                return TSFalse;
        }
        return TSTrue;
    }

// NAME becomes both the script name and part of the variable's name, so it must be unique within
// this namespace and spelled exactly as the scripts call it.
#define TS_WORK_PLACE(NAME, INDEX)                                                                                     \
    gCScriptAIFunctionRegistration const s_Reg##NAME(#NAME, &InteractWorkPlace<INDEX>, __FILE__);
    // The number ties a name to a row: 4 is the fifth row, with the scoop and the cauldron ending.
    // A row inserted in the middle shifts all later ones, and the assertion below would notice a
    // changed count but not a changed order.
    TS_WORK_PLACE(Interact_NPC_Fountain, 0)
    TS_WORK_PLACE(Interact_NPC_Alchemy, 1)
    TS_WORK_PLACE(Interact_NPC_Bookstand, 2)
    TS_WORK_PLACE(Interact_NPC_LizardBook, 3)
    TS_WORK_PLACE(Interact_NPC_Cauldron, 4)
    TS_WORK_PLACE(Interact_NPC_Bard, 5)
    TS_WORK_PLACE(Interact_NPC_Barbecue, 6)
    TS_WORK_PLACE(Interact_NPC_SawLog, 7)
    TS_WORK_PLACE(Interact_NPC_Fieldwork, 8)
    TS_WORK_PLACE(Interact_Human_Plunder, 9)
    TS_WORK_PLACE(Interact_NPC_SweepFloor, 10)
    TS_WORK_PLACE(Interact_Human_Chest, 11)
    TS_WORK_PLACE(Interact_NPC_Cupboard, 12)
    TS_WORK_PLACE(Interact_NPC_Throne, 13)
    TS_WORK_PLACE(Interact_NPC_Stove, 14)
    TS_WORK_PLACE(Interact_NPC_LookAt, 15)
    TS_WORK_PLACE(Interact_NPC_Flute, 16)
    TS_WORK_PLACE(Interact_NPC_Waterpipe, 17)
    TS_WORK_PLACE(Interact_NPC_Pee, 18)
    TS_WORK_PLACE(Interact_NPC_Boss_Stand, 19)
    TS_WORK_PLACE(Interact_NPC_Boss_Pace, 20)
    TS_WORK_PLACE(Interact_NPC_Trader, 21)
    TS_WORK_PLACE(Interact_NPC_Goldsmith, 22)
    TS_WORK_PLACE(Interact_NPC_WriteScroll, 23)
    TS_WORK_PLACE(Interact_NPC_PracticeMagic, 24)
    TS_WORK_PLACE(Interact_NPC_Monster_Roam, 25)
    TS_WORK_PLACE(Interact_NPC_Bathtub, 26)
#undef TS_WORK_PLACE
    static_assert(sizeof(g_arrWorkPlaces) / sizeof(g_arrWorkPlaces[0]) == 27, "one row per registered place");

    // Registered by hand because it has neither a table row nor a species variant.
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC("PreInteract_NPC", &PreInteract_NPC, __FILE__);
#define TS_WORK_DISPATCH(NAME, PLACE)                                                                                  \
    gCScriptAIFunctionRegistration const s_Reg##NAME(#NAME, &InteractWorkDispatch<PLACE>, __FILE__);
    // These are the generic names. Interact_NPC_Chest, for instance, leads a gnome to
    // Interact_Gnome_Chest and all others to Interact_Human_Chest.
    TS_WORK_DISPATCH(Interact_NPC_Plunder, EWorkDispatch_Plunder)
    TS_WORK_DISPATCH(Interact_NPC_Chest, EWorkDispatch_Chest)
    TS_WORK_DISPATCH(Interact_NPC_PracticeSword, EWorkDispatch_PracticeSword)
    TS_WORK_DISPATCH(Interact_NPC_Bench, EWorkDispatch_Bench)
    TS_WORK_DISPATCH(Interact_NPC_SitGround, EWorkDispatch_SitGround)
    TS_WORK_DISPATCH(Interact_NPC_Stand, EWorkDispatch_Stand)
#undef TS_WORK_DISPATCH
} // namespace
