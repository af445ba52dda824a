/*
 * Drives the player's crafting stations through three scripts per station, each instantiated from
 * a template on an EStation value that also picks the row of g_arrProductionStations.
 * CanInteractStation refuses or admits, PreInteractStation clears the shared choice, opens the
 * page or notes a carried piece and walks the player up, and InteractStation (smithing) or
 * InteractCraft (the rest) does the work in numbered steps. The step functions are entered again
 * and again until they return TSTrue, so what must outlast a call sits in the script stack or in
 * CraftChoice(). The recipe is fixed in step 1 and compared again just before Synthesize. The
 * static objects at the end bind each instantiation to its script name.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psrecipe.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The production stations: the smithing chain (forge, anvil, cooling
// trough, grind stone) and the goldsmith bench, cauldron, alchemy bench,
// campfire, stove and scroll desk. Each has a test, a pre-interaction (camera, the
// craft-select page unless the player carries a piece of the station's
// own category, the walk) and an interaction: wait for the choice, take
// the first picked recipe (or the carried one, once), hold it, play the
// station's work, hold the result and craft.
//
// The choice lives from one pre-interaction to the next and is shared by
// all stations (one player crafts at a time); nothing of it is saved.

namespace
{
    struct SCraftChoice
    {
        // Inventory stack index of the recipe to craft, -1 while nothing is chosen.
        // PreInteractStation puts it back to -1 and ChooseCraft fills it in.
        TSI32 m_iCraftStack         = -1;
        // How many times the recipe is crafted: the amount selected on the page, or 1 for a
        // carried piece. Below 1 counts as no choice.
        TSI32 m_iCraftCount         = 0;
        // Stack index of a fitting piece found in the left hand, else -1. Only stations with
        // bCarried write it, so at other stations it may still hold an index from an earlier visit
        // and must not be read there.
        TSI32 m_iCarriedRecipeStack = -1;
        // What the chosen stack held when it was chosen: crafting begins
        // frames later, and the stack may have changed meanwhile.
        Template m_ChosenRecipe;
    };

    // The single instance behind all stations. As a function-local static it is built on first
    // use, so it exists for whoever calls first, whatever order the static objects of the program
    // are set up in.
    SCraftChoice & CraftChoice()
    {
        static SCraftChoice s_Choice;
        return s_Choice;
    }

    // Assigning a fresh SCraftChoice brings back the member defaults: both stack indexes to -1,
    // the count to 0 and an empty template.
    void ResetCraftChoice()
    {
        CraftChoice() = SCraftChoice();
    }

    // Hands the reset function over by address. Without it the static choice would keep its stack
    // indexes and template for as long as the module is loaded.
    gCScriptModuleReset const s_ResetCraftChoice(&ResetCraftChoice);

    // The values are row numbers of g_arrProductionStations, so both must keep the same order:
    // EStation_Stove is 8 and takes the ninth row. A station added in the middle of one needs its
    // row at the same place in the other.
    enum EStation
    {
        EStation_Forge,
        EStation_Anvil,
        EStation_CoolWeapon,
        EStation_GrindStone,
        EStation_Goldsmith,
        EStation_Cauldron,
        EStation_Alchemy,
        EStation_Campfire,
        EStation_Stove,
        EStation_WriteScroll
    };

    // Which skill CanInteractStation asks for. None is not a skill check that is skipped but one
    // that StationSkill answers with 1, so it passes.
    enum ESkillNeeded
    {
        ESkillNeeded_None,
        ESkillNeeded_Smith,
        ESkillNeeded_Alchemy,
        ESkillNeeded_Scribe
    };

    // One row per station, filled by position in the table below: a field added or moved here
    // shifts the values of every row. pcRightHand, iLoops and bGrind are read by InteractStation
    // alone; the stations run by InteractCraft take their tools and phases from CraftOf.
    struct SStation
    {
        ESkillNeeded     enuSkill;
        // Spoken when the skill value is 0 or less. Null is fine only together with
        // ESkillNeeded_None, whose value of 1 never leads to this line.
        char const *     pcNoSkillLine;
        // Used twice: HasRecipes is asked for this category, and a carried recipe must have it to
        // skip the page.
        gERecipeCategory enuCategory;
        char const *     pcNoRecipeLine;
        char const *     pcTool;       // owned to pass the test, or null
        char const *     pcSecondTool; // owned as well, or null
        char const *     pcNoToolLine; // said when one is missing
        // Chooses the second argument of SetCameraTarget during the pre-interaction: the station
        // when true, the player when false.
        bool             bCameraOnStation;
        // Height of the camera offset while the player walks up and chooses. After the choice
        // AimAtStation uses the fixed offset instead.
        float            fCameraHeight;
        char const *     pcCamera;
        // Opens the craft-select page for this station. It is called without a null test, so each
        // row has to name one.
        bool (*pfnOpenPage)();
        bool         bCarried;    // a carried piece of the category skips the page
        char const * pcRightHand; // held in the right hand while working, or null
        // InteractStation plays Loop once in step 3 and once more in step 4 if this is above 1, so
        // the table can ask for one or two rounds.
        TSI32        iLoops;      // how often the Loop phase plays
        bool         bGrind;      // the grind stone's ending
    };

    // Indexed directly by the STATION template argument, without a range check. Campfire and stove
    // share the Frying category, the pan and the page, and differ in the camera: the campfire's
    // looks from a height of 50 and targets the player, the stove's from 110 and targets the
    // station.
    SStation const g_arrProductionStations[] = {
        {ESkillNeeded_Smith, "NoSkillSmithing", gERecipeCategory_Smith_Forge, "NoRawBlade", nullptr, nullptr, nullptr,
         true, 110.0f, "cam_interact_fix", &Panelkit::OpenForge, false, nullptr, 1, false},
        {ESkillNeeded_Smith, "NoSkillSmithing", gERecipeCategory_Smith_Anvil, "NoRedHotRawBlade", "It_SmithHammer",
         nullptr, "NoSmithHammer", false, 110.0f, "cam_interact_cauldron", &Panelkit::OpenAnvil, true, "It_SmithHammer",
         2, false},
        {ESkillNeeded_Smith, "NoSkillSmithing", gERecipeCategory_Smith_CoolWeapon, "NoRedHotBlade", nullptr, nullptr,
         nullptr, false, 110.0f, "cam_interact_cauldron", &Panelkit::OpenCoolWeapon, true, nullptr, 1, false},
        {ESkillNeeded_Smith, "NoSkillSmithing", gERecipeCategory_Smith_GrindStone, "NoDullBlade", nullptr, nullptr,
         nullptr, true, 110.0f, "cam_interact_fix", &Panelkit::OpenGrindStone, true, nullptr, 1, true},
        // There is no goldsmith skill of its own: the bench asks for smithing.
        {ESkillNeeded_Smith, "NoSkillGoldsmith", gERecipeCategory_Goldsmith, "NoGem", "It_Goldsmith_Hammer",
         "It_Goldsmith_Tong", "NoGoldsmithTools", true, 110.0f, "cam_interact_fix", &Panelkit::OpenGoldsmith, false,
         nullptr, 1, false},
        {ESkillNeeded_None, nullptr, gERecipeCategory_Cooking, "NoRecipe", "It_Scoop", nullptr, "NoScoop", false,
         110.0f, "cam_interact_cauldron", &Panelkit::OpenCooking, false, nullptr, 1, false},
        {ESkillNeeded_Alchemy, "NoSkillAlchemy", gERecipeCategory_Alchemy, "NoRecipe", nullptr, nullptr, nullptr, true,
         110.0f, "cam_interact_fix", &Panelkit::OpenAlchemy, false, nullptr, 1, false},
        {ESkillNeeded_None, nullptr, gERecipeCategory_Frying, "NoRawMeat", "It_Pan", nullptr, "NoPan", false, 50.0f,
         "cam_interact_campfire", &Panelkit::OpenFrying, false, nullptr, 1, false},
        {ESkillNeeded_None, nullptr, gERecipeCategory_Frying, "NoRawMeat", "It_Pan", nullptr, "NoPan", true, 110.0f,
         "cam_interact_fix", &Panelkit::OpenFrying, false, nullptr, 1, false},
        {ESkillNeeded_Scribe, "NoSkillScribe", gERecipeCategory_WriteScroll, "NoRune", "It_Quill", nullptr, "NoQuill",
         true, 110.0f, "cam_interact_fix", &Panelkit::OpenWriteScroll, false, nullptr, 1, false},
    };

    // Gives the player's value in the needed skill. The caller refuses at 0 or less, so a station
    // without a skill gets the constant 1 and passes for everyone.
    int StationSkill(Entity const & a_Player, ESkillNeeded a_enuSkill)
    {
        PSSkills const Skills(a_Player);
        switch (a_enuSkill)
        {
        case ESkillNeeded_Smith:
            return Skills.GetSmith();
        case ESkillNeeded_Alchemy:
            return Skills.GetAlchemy();
        case ESkillNeeded_Scribe:
            return Skills.GetScribe();
        case ESkillNeeded_None:
        default:
            return 1;
        }
    }

    // A null name counts as owned. That lets the caller test both tool fields of a row without
    // asking first whether the station needs one tool, two or none.
    bool OwnsStationTool(Entity const & a_Player, char const * a_pcTool)
    {
        if (!a_pcTool)
            return true;
        PSInventory const Inventory(a_Player);
        TSI32 const       iTool = Inventory.FindStackIndex(Template(bCString(a_pcTool)), -1, false);
        // The index is tested first, so GetAmount is not asked about a negative index when no
        // stack was found.
        return iTool >= 0 && Inventory.GetAmount(iTool) >= 1;
    }

    // Gives the action name from which the work animations are built. The campfire plays the Fry
    // action while the stove has one of its own, though both cook from the same category. The
    // result refers to a global string, so callers may keep the reference for the whole call.
    bCString const & ProductionAction(EStation a_enuStation)
    {
        switch (a_enuStation)
        {
        case EStation_Anvil:
            return g_strAction_Anvil;
        case EStation_CoolWeapon:
            return g_strAction_CoolWeapon;
        case EStation_GrindStone:
            return g_strAction_GrindStone;
        case EStation_Goldsmith:
            return g_strAction_Goldsmith;
        case EStation_Cauldron:
            return g_strAction_Cauldron;
        case EStation_Alchemy:
            return g_strAction_Alchemy;
        case EStation_Campfire:
            return g_strAction_Fry;
        case EStation_Stove:
            return g_strAction_Stove;
        case EStation_WriteScroll:
            return g_strAction_WriteScroll;
        case EStation_Forge:
        default:
            return g_strAction_Forge;
        }
    }

    // Offset for the time after the choice, the same for all stations. At the campfire the camera
    // therefore goes from 50 while choosing to 110 once the work starts; at the other stations the
    // height stays 110.
    bCVector const g_vecProductionCameraOffset(0.0f, 110.0f, 0.0f);

    // Offset for the time before the choice, with the height from the station's row.
    bCVector ProductionPreCameraOffset(SStation const & a_Station)
    {
        return bCVector(0.0f, a_Station.fCameraHeight, 0.0f);
    }

    // Answers 1 when the player (Self) may use the station, else 0. The tests run in a fixed
    // order: the general player test, the skill, the recipes, the tools. The first that fails ends
    // the function, so the player speaks at most one line, and a refusal by the general test is
    // silent here. The shared choice is not touched.
    template <EStation STATION>
    std::intptr_t CanInteractStation(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // Each instantiation keeps its own pair of these by-name script handles and builds them on
        // its first call only.
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        static gCScriptByName const s_HasRecipes("HasRecipes");
        SStation const &            Station = g_arrProductionStations[STATION];
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanInteract(Call.Self, Call.Other, 0) == 0)
            return 0;
        if (StationSkill(Call.Self, Station.enuSkill) <= 0)
        {
            PlayerSaySVMLine(bCString(Station.pcNoSkillLine));
            return 0;
        }
        if (s_HasRecipes(Call.Self, Call.Other, Station.enuCategory) == 0)
        {
            PlayerSaySVMLine(bCString(Station.pcNoRecipeLine));
            return 0;
        }
        // Either missing tool gives the same line: at the goldsmith bench, hammer without tong and
        // tong without hammer both end in "NoGoldsmithTools". A row without tools passes both
        // calls and never reaches its null line.
        if (!OwnsStationTool(Call.Self, Station.pcTool) || !OwnsStationTool(Call.Self, Station.pcSecondTool))
        {
            PlayerSaySVMLine(bCString(Station.pcNoToolLine));
            return 0;
        }
        return 1;
    }

    // Prepares the visit in one step. The page is opened before the walk starts, so the player can
    // already browse on the way, and the wait for the page to close is left to step 0 of the
    // interaction. TSFalse means the walk still needs further calls.
    template <EStation STATION>
    TSBool PreInteractStation(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        SStation const &     Station = g_arrProductionStations[STATION];
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity Player = Args.Self;
            // Names the script for a cancelled interaction before the page opens and the walk
            // begins, so it is in place for both.
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            Panelkit::SetPageMode(4, false);
            Entity::SetCameraTarget(Args.Other, Station.bCameraOnStation ? Args.Other : Player, false,
                                    ProductionPreCameraOffset(Station), false, None, -1.0f);
            Player.SetCurrentCameraByName(bCString(Station.pcCamera), false);
            // The previous visit's choice has to go here. ChooseCraft leaves the index alone when
            // nothing is selected, so an old stack 7 with count 3 would otherwise be crafted again
            // after the page was closed without a pick.
            SCraftChoice & Choice = CraftChoice();
            Choice.m_iCraftStack  = -1;
            Choice.m_iCraftCount  = 0;
            bool bPage            = true;
            // A piece in the left hand whose recipe belongs to this station's category is worked
            // on directly. InteractStation leaves a result in the left hand except at the grind
            // stone, so a forged piece of the anvil's category can be taken straight to the anvil.
            if (Station.bCarried)
            {
                // Cleared before the hand is looked at, so a piece noted on an earlier visit does
                // not count when the hand now holds something else or nothing.
                Choice.m_iCarriedRecipeStack = -1;
                PSInventory const Inventory(Player);
                TSI32 const       iLeft = Inventory.GetLeftHoldStack();
                PSRecipe const    Carried(Inventory.GetTemplateItem(iLeft));
                // All three must hold: something is held, it is a recipe, and its craft category
                // is that of the station. A held sword at the cooling trough fails here and the
                // page opens as usual.
                if (iLeft >= 0 && Carried.IsValid() && Carried.GetCraft() == Station.enuCategory)
                {
                    Choice.m_iCarriedRecipeStack = iLeft;
                    bPage                        = false;
                }
            }
            if (bPage)
                Station.pfnOpenPage();
            // The walk is started last, after the choice is cleared and the page decided, because
            // leaving with TSFalse ends this call.
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, Args.Other))
                return TSFalse;
        }
        return TSTrue;
    }

    // Nothing to craft after all: the page and camera go back, the routine
    // chooses again.
    void ProductionEndEarly(Entity const & a_Player)
    {
        // The first call closes the interaction without touching the routine, which is why the
        // routine is continued by hand afterwards. Callers return TSTrue next, so no later step
        // runs.
        g_InteractEndWithoutRoutine(a_Player);
        PSRoutine(a_Player).AIContinueRoutine();
    }

    // The carried piece once, or the first stack picked on the page, as
    // often as picked; false when there is none.
    bool ChooseCraft(SStation const & a_Station, Entity const & a_Player, SCraftChoice & a_Choice)
    {
        PSInventory const Inventory(a_Player);
        // bCarried is asked as well as the index, because only such stations clear the index.
        // After a visit to the anvil with a piece from stack 4, the forge would still see 4 here
        // and must take the page's selection instead.
        if (a_Station.bCarried && a_Choice.m_iCarriedRecipeStack != -1)
        {
            a_Choice.m_iCraftStack = a_Choice.m_iCarriedRecipeStack;
            a_Choice.m_iCraftCount = 1;
        }
        else
        {
            for (TSI32 i = 0; i < Inventory.GetStackCount(); ++i)
            {
                // The lowest stack with a selection wins and the search stops there. With 2
                // selected in stack 5 and 1 in stack 9, stack 5 is crafted twice and stack 9 is
                // ignored.
                if (Inventory.GetSelection(i) > 0)
                {
                    a_Choice.m_iCraftStack = i;
                    a_Choice.m_iCraftCount = Inventory.GetSelection(i);
                    break;
                }
            }
        }
        // Also catches the page closed without a pick: the loop then wrote nothing and the index
        // is still -1 from PreInteractStation.
        if (a_Choice.m_iCraftStack < 0 || a_Choice.m_iCraftCount < 1)
            return false;
        // Remembers the content and not only the index, since an index may refer to something else
        // once the inventory changes. IsStillChosen compares against this before crafting.
        a_Choice.m_ChosenRecipe = Inventory.GetTemplate(a_Choice.m_iCraftStack);
        return true;
    }

    // Moves the view from the choosing camera to the working one. The player is passed by const
    // reference, so the camera is set through a local Entity copied from it.
    void AimAtStation(Entity const & a_Player, Entity const & a_Station)
    {
        Entity::SetCameraTarget(a_Station, None, false, g_vecProductionCameraOffset, false, None, -1.0f);
        Entity Camera = a_Player;
        Camera.SetCurrentCameraByName(bCString("cam_interact_free"), false);
    }

    // The chosen stack still holds what was chosen frames ago.
    bool IsStillChosen(Template const & a_Recipe, SCraftChoice const & a_Choice)
    {
        // Validity comes first, so a stack that has become empty is no match, whatever the
        // comparison would say about two invalid templates.
        return a_Recipe.IsValid() && a_Recipe == a_Choice.m_ChosenRecipe;
    }

    // The work at forge, anvil, cooling trough and grind stone, resumed call by call. Locals are
    // rebuilt on each entry, so a later step may rely only on the step number in the stack and on
    // CraftChoice(). TSFalse means call again, TSTrue means finished. Steps that do not concern a
    // station fall through within the same call.
    template <EStation STATION>
    TSBool InteractStation(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_HoldInventory("_AI_HoldInventoryItems");
        SStation const &         Station   = g_arrProductionStations[STATION];
        bCString const &         strAction = ProductionAction(STATION);
        gSInteractArgs const     Args(a_Stack);
        Entity const &           Player     = Args.Self;
        // Only the grind stone takes part in the animations as partner; at the other smithing
        // stations the player plays alone.
        Entity const             Partner    = Station.bGrind ? Args.Other : None;
        SCraftChoice &           Choice     = CraftChoice();
        int const                iDirection = Player.GetCurrentAniDirection();
        gCScriptSteps            Steps(a_Stack);

        // 0: wait while the player chooses.
        if (Steps.Run(0) && Panelkit::IsBrowsingCraftSelect())
        {
            // The step number is put back to 0 so that the next call asks the page again instead
            // of moving on to step 1. With a carried piece no page was opened by the
            // pre-interaction.
            a_Stack.Top().m_iStep = 0;
            return TSFalse;
        }
        // Asked between the steps. Leaving here skips the remaining ones, and as crafting is the
        // last step, nothing is crafted on this way out.
        if (Steps.IsOver())
            return TSTrue;
        // 1: the recipe and how often; hold it.
        if (Steps.Run(1))
        {
            // Must come after the wait in step 0, because the selection is final only when the
            // page is closed.
            if (!ChooseCraft(Station, Player, Choice))
            {
                ProductionEndEarly(Player);
                return TSTrue;
            }
            AimAtStation(Player, Args.Other);
            // The left hand gets the chosen piece itself, the right hand the station's tool. Only
            // the anvil names one; the others pass an empty template.
            Template const Right = Station.pcRightHand ? Template(bCString(Station.pcRightHand)) : Template();
            if (!g_InteractHoldTools(a_Stack, a_pUnit, Player, Choice.m_ChosenRecipe, Right))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Begin, Loop and End are separate steps, so each animation can take as many calls as it
        // needs without starting the one before it again.
        if (Steps.Run(2) && !g_InteractPlay(a_pUnit, Player, Partner,
                                            g_InteractPlainAni(Player, strAction, g_strPhase_Begin, iDirection)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3) && !g_InteractPlay(a_pUnit, Player, Partner,
                                            g_InteractPlainAni(Player, strAction, g_strPhase_Loop, iDirection)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Second round of the Loop phase, for the anvil with its iLoops of 2. At the other
        // stations the condition fails and the call goes on to step 5.
        if (Steps.Run(4) && Station.iLoops > 1 &&
            !g_InteractPlay(a_pUnit, Player, Partner,
                            g_InteractPlainAni(Player, strAction, g_strPhase_Loop, iDirection)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // 5: the result in the left hand.
        if (Steps.Run(5))
        {
            // The grind stone switches to the reward camera before End plays, so the finished
            // weapon is already in view when step 7 has the player inspect it.
            if (Station.bGrind)
            {
                Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, Args.Other, -1.0f);
                Entity Camera = Player;
                Camera.SetCurrentCameraByName(bCString("cam_interact_reward"), true);
            }
            PSInventory    Inventory(Player);
            Template const Result = PSRecipe(Inventory.GetTemplate(Choice.m_iCraftStack)).GetResultItem();
            // Makes sure one piece of the result exists, in a hidden stack, so that it can be
            // shown in the hand before Synthesize has run. When no stack can be had, the hand
            // keeps what it held and the work goes on.
            TSI32 const    iHeld  = Inventory.AssureItems(Result, 1, gEStackType_Hidden);
            if (iHeld >= 0)
                Inventory.HoldLeftStack(iHeld);
            if (!g_InteractPlay(a_pUnit, Player, Partner,
                                g_InteractPlainAni(Player, strAction, g_strPhase_End, iDirection)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // 6: the anvil's hammer put away, the result kept in hand.
        if (Steps.Run(6) && Station.pcRightHand)
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // Names the stack now in the left hand again and gives -1 for the right, so the hammer
            // goes and the result put there in step 5 stays.
            if (pRecord)
                pRecord->Set(Player, PSInventory(Player).GetLeftHoldStack(), -1, false);
            if (!s_HoldInventory(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // 7: the player looks at the finished weapon.
        if (Steps.Run(7) && Station.bGrind &&
            !g_InteractPlay(a_pUnit, Player, None,
                            g_InteractPlainAni(Player, bCString("InspectWeapon"), g_strPhase_Begin, iDirection)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // 8: craft.
        if (Steps.Run(8))
        {
            PSInventory    Inventory(Player);
            Template const Recipe = Inventory.GetTemplate(Choice.m_iCraftStack);
            // The animations took many frames since step 1. If the stack no longer holds the
            // chosen recipe, the visit ends without crafting, so neither the wrong recipe is used
            // up nor the achievement counted.
            if (!IsStillChosen(Recipe, Choice))
            {
                ProductionEndEarly(Player);
                return TSTrue;
            }
            // Only the grind stone speaks, reports the achievement and empties both hands. The
            // earlier stations of the chain leave the piece held, which is what PreInteractStation
            // looks for at the next one.
            if (Station.bGrind)
            {
                Achievement::OnHandleForgeWeapon();
                PlayerSaySVM(bCString("Produce"), 3);
                Inventory.HoldStacks(-1, -1);
            }
            // The count applies here alone: with 3 selected the animations still play once, and
            // all three are crafted in this call.
            Inventory.Synthesize(Recipe, Choice.m_iCraftCount);
            g_InteractEnd(Player, "cam_normal");
        }
        return TSTrue;
    }

    // What the six other stations hold and play, and what the player says
    // when the work is done.
    struct SCraft
    {
        char const *     pcLeftHand;  // "" for none
        char const *     pcRightHand; // null: the result of the chosen recipe
        // Number of entries used in arrPhases. InteractCraft runs entry i as step 4 + i, and step
        // 9 is already the campfire's, so five phases (steps 4 to 8) are the most that fit.
        TSI32            iPhases;
        // Pointers to the global phase names, in playing order. Entries beyond iPhases are null
        // and must not be read.
        bCString const * arrPhases[5];
        // Spoken once per visit; InteractCraft decides at which moment, depending on the station.
        char const *     pcDoneLine;
    };

    // Picks the tools and phases for InteractCraft. Campfire and stove share one set through the
    // default, so a new station run by InteractCraft needs a case of its own or it will fry with
    // the pan. The sets are static, so the returned reference stays good.
    SCraft const & CraftOf(EStation a_enuStation)
    {
        static SCraft const s_Goldsmith{"It_Goldsmith_Tong",
                                        "It_Goldsmith_Hammer",
                                        3,
                                        {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_End},
                                        "Produce"};
        static SCraft const s_Cauldron{
            "", "It_Scoop", 3, {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_End}, "Cook"};
        static SCraft const s_Alchemy{
            "", nullptr, 3, {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_End}, "Produce"};
        // The longest sequence: Loop is played twice with Ambient between, which fills steps 4 to
        // 8 completely.
        static SCraft const s_Fry{
            "",
            "It_Pan",
            5,
            {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_Ambient, &g_strPhase_Loop, &g_strPhase_End},
            "Cook"};
        static SCraft const s_WriteScroll{
            "", "It_Quill", 3, {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_End}, "Produce"};
        switch (a_enuStation)
        {
        case EStation_Goldsmith:
            return s_Goldsmith;
        case EStation_Cauldron:
            return s_Cauldron;
        case EStation_Alchemy:
            return s_Alchemy;
        case EStation_WriteScroll:
            return s_WriteScroll;
        case EStation_Campfire:
        case EStation_Stove:
        default:
            return s_Fry;
        }
    }

    // Goldsmith bench, cauldron, alchemy bench, campfire, stove and scroll
    // desk: the first picked recipe, the station's tools, its work, the line
    // and the crafting with both hands emptied. The stove speaks before its
    // End; the campfire kneels first, and speaks and stands up before the
    // crafting.
    template <EStation STATION>
    TSBool InteractCraft(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // Known at compile time, but used in ordinary conditions: the campfire and stove branches
        // are compiled for each station and must be valid code for all of them.
        constexpr bool       bCampfire = STATION == EStation_Campfire;
        constexpr bool       bStove    = STATION == EStation_Stove;
        SStation const &     Station   = g_arrProductionStations[STATION];
        SCraft const &       Craft     = CraftOf(STATION);
        bCString const &     strAction = ProductionAction(STATION);
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player     = Args.Self;
        SCraftChoice &       Choice     = CraftChoice();
        int const            iDirection = Player.GetCurrentAniDirection();
        gCScriptSteps        Steps(a_Stack);

        // 0: wait while the player chooses.
        if (Steps.Run(0) && Panelkit::IsBrowsingCraftSelect())
        {
            // Keeps the function in its waiting step, so the page is asked again on the next call.
            a_Stack.Top().m_iStep = 0;
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // 1: the recipe and how often; the station's tools (the campfire's
        // hands are emptied to kneel first).
        if (Steps.Run(1))
        {
            // Without a valid pick nothing has been put into the hands yet, so ending the
            // interaction is enough.
            if (!ChooseCraft(Station, Player, Choice))
            {
                ProductionEndEarly(Player);
                return TSTrue;
            }
            PSInventory const Inventory(Player);
            Template const    Recipe = Inventory.GetTemplateItem(Choice.m_iCraftStack);
            // The station is tested first, so the name is compared only at the scroll desk. The
            // variable is set with the choice in step 1, ahead of the crafting in step 10.
            if (STATION == EStation_WriteScroll && Recipe.GetName() == bCString("It_Ru_Light"))
                InfoSystem::SetGameVariable(bCString("LightScrollProduced"), 1);
            AimAtStation(Player, Args.Other);
            if (bCampfire)
            {
                // The pan is not given here: the campfire's cook kneels with empty hands in step 2
                // and takes it in step 3.
                if (!g_InteractEmptyHands(a_Stack, a_pUnit, Player))
                    return TSFalse;
            }
            else
            {
                // The alchemist holds what he brews.
                Template const Right = Craft.pcRightHand ? Template(bCString(Craft.pcRightHand))
                                                         : Template(PSRecipe(Choice.m_ChosenRecipe).GetResultItem());
                if (!g_InteractHoldTools(a_Stack, a_pUnit, Player, Template(bCString(Craft.pcLeftHand)), Right))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        // Steps 2 and 3 do something at the campfire only; elsewhere bCampfire is false and the
        // call goes straight on to the phases.
        if (Steps.Run(2) && bCampfire &&
            !g_InteractAniStateAction(a_Stack, a_pUnit, Player, Args.Other, g_strAction_Kneel, gEAniState_Kneel))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3) && bCampfire &&
            !g_InteractHoldTools(a_Stack, a_pUnit, Player, Template(), Template(bCString(Craft.pcRightHand))))
            return TSFalse;
        // The loop starts at 0 on each call, and Steps.Run picks out the phase that is due. With
        // three phases the steps are 4, 5 and 6, and 7 and 8 have no work; the frying stations use
        // 4 to 8.
        for (TSI32 i = 0; i < Craft.iPhases; ++i)
        {
            if (Steps.IsOver())
                return TSTrue;
            if (Steps.Run(4 + i))
            {
                bCString const & strPhase = *Craft.arrPhases[i];
                // The last phase is End, entry 4 and so step 8 for the stove. The line is said
                // before the animation starts, so both run together.
                if (bStove && i == Craft.iPhases - 1)
                    PlayerSaySVM(bCString(Craft.pcDoneLine), 3);
                if (!g_InteractPlay(a_pUnit, Player, None, g_InteractPlainAni(Player, strAction, strPhase, iDirection)))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        // 9: the campfire's cook says his line, puts the pan away and gets up.
        if (Steps.Run(9) && bCampfire)
        {
            PlayerSaySVM(bCString(Craft.pcDoneLine), 3);
            // Both hands are emptied before he gets up, which is why step 10 leaves them alone for
            // the campfire.
            PSInventory(Player).HoldStacks(-1, -1);
            if (!g_AIStandUp(a_Stack, a_pUnit, Player))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // 10: craft.
        if (Steps.Run(10))
        {
            PSInventory    Inventory(Player);
            Template const Recipe = Inventory.GetTemplate(Choice.m_iCraftStack);
            // Same check as in InteractStation: the phases took time, and a stack that changed
            // meanwhile ends the visit with nothing crafted.
            if (!IsStillChosen(Recipe, Choice))
            {
                ProductionEndEarly(Player);
                return TSTrue;
            }
            // The campfire spoke in step 9 and the stove before its End, so a line here would be
            // their second.
            if (!bCampfire && !bStove)
                PlayerSaySVM(bCString(Craft.pcDoneLine), 3);
            // Crafts the whole selected amount at once, however many phases were played.
            Inventory.Synthesize(Recipe, Choice.m_iCraftCount);
            if (!bCampfire)
                Inventory.HoldStacks(-1, -1);
            g_InteractEnd(Player, "cam_normal");
        }
        return TSTrue;
    }

    // The registrations are namespace-scope objects, so they run when the module's statics are set
    // up. The string is the name the script is known by and the template argument the station it
    // serves; the two must agree, since nothing checks that they do.
    gCScriptRegistration const           s_RegCanInteract_Player_Forge("CanInteract_Player_Forge",
                                                                       &CanInteractStation<EStation_Forge>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Anvil("CanInteract_Player_Anvil",
                                                                       &CanInteractStation<EStation_Anvil>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_CoolWeapon("CanInteract_Player_CoolWeapon",
                                                                            &CanInteractStation<EStation_CoolWeapon>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_GrindStone("CanInteract_Player_GrindStone",
                                                                            &CanInteractStation<EStation_GrindStone>, __FILE__);
    // The step functions take the script stack and are registered with the AI function class,
    // unlike the tests, which return a number at once.
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Forge("PreInteract_Player_Forge",
                                                                       &PreInteractStation<EStation_Forge>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Anvil("PreInteract_Player_Anvil",
                                                                       &PreInteractStation<EStation_Anvil>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_CoolWeapon("PreInteract_Player_CoolWeapon",
                                                                            &PreInteractStation<EStation_CoolWeapon>,
                                                                            __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_GrindStone("PreInteract_Player_GrindStone",
                                                                            &PreInteractStation<EStation_GrindStone>,
                                                                            __FILE__);
    // The four smithing stations use InteractStation, which reads tool, loops and the grinding end
    // from the station's row.
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Forge("Interact_Player_Forge",
                                                                    &InteractStation<EStation_Forge>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Anvil("Interact_Player_Anvil",
                                                                    &InteractStation<EStation_Anvil>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_CoolWeapon("Interact_Player_CoolWeapon", &InteractStation<EStation_CoolWeapon>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_GrindStone("Interact_Player_GrindStone", &InteractStation<EStation_GrindStone>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Goldsmith("CanInteract_Player_Goldsmith",
                                                                           &CanInteractStation<EStation_Goldsmith>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Goldsmith("PreInteract_Player_Goldsmith",
                                                                           &PreInteractStation<EStation_Goldsmith>,
                                                                           __FILE__);
    // From the goldsmith bench on, the interaction is InteractCraft with its data from CraftOf,
    // while test and pre-interaction remain the same templates as for smithing.
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Goldsmith("Interact_Player_Goldsmith",
                                                                        &InteractCraft<EStation_Goldsmith>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Cauldron("CanInteract_Player_Cauldron",
                                                                          &CanInteractStation<EStation_Cauldron>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Cauldron("PreInteract_Player_Cauldron",
                                                                          &PreInteractStation<EStation_Cauldron>,
                                                                          __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Cauldron("Interact_Player_Cauldron",
                                                                       &InteractCraft<EStation_Cauldron>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Alchemy("CanInteract_Player_Alchemy",
                                                                         &CanInteractStation<EStation_Alchemy>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegPreInteract_Player_Alchemy("PreInteract_Player_Alchemy", &PreInteractStation<EStation_Alchemy>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Alchemy("Interact_Player_Alchemy",
                                                                      &InteractCraft<EStation_Alchemy>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Campfire("CanInteract_Player_Campfire",
                                                                          &CanInteractStation<EStation_Campfire>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Campfire("PreInteract_Player_Campfire",
                                                                          &PreInteractStation<EStation_Campfire>,
                                                                          __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Campfire("Interact_Player_Campfire",
                                                                       &InteractCraft<EStation_Campfire>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Stove("CanInteract_Player_Stove",
                                                                       &CanInteractStation<EStation_Stove>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Stove("PreInteract_Player_Stove",
                                                                       &PreInteractStation<EStation_Stove>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Stove("Interact_Player_Stove",
                                                                    &InteractCraft<EStation_Stove>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_WriteScroll("CanInteract_Player_WriteScroll",
                                                                             &CanInteractStation<EStation_WriteScroll>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_WriteScroll("PreInteract_Player_WriteScroll",
                                                                             &PreInteractStation<EStation_WriteScroll>,
                                                                             __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_WriteScroll("Interact_Player_WriteScroll", &InteractCraft<EStation_WriteScroll>, __FILE__);
} // namespace
