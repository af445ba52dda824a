#include <cstdint>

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
#include "game/script/ts_scriptprocessingunit.h"
#include "platform/script/ts_panelkit.h"
#include "platform/script/ts_psinventory.h"
#include "platform/script/ts_psrecipe.h"
#include "platform/script/ts_psroutine.h"
#include "platform/script/ts_psskills.h"
#include "platform/script/ts_scriptachievement.h"
#include "platform/script/ts_scriptanimation.h"

// The production stations of the smithing chain: forge, anvil, cooling
// trough and grind stone. Each has a test, a pre-interaction (camera, the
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
        TSI32 m_iCraftStack         = -1;
        TSI32 m_iCraftCount         = 0;
        TSI32 m_iCarriedRecipeStack = -1;
        // What the chosen stack held when it was chosen: crafting begins
        // frames later, and the stack may have changed meanwhile.
        Template m_ChosenRecipe;
    };

    SCraftChoice & CraftChoice()
    {
        static SCraftChoice s_Choice;
        return s_Choice;
    }

    void ResetCraftChoice()
    {
        CraftChoice() = SCraftChoice();
    }

    gCScriptModuleReset const s_ResetCraftChoice(&ResetCraftChoice);

    enum EStation
    {
        EStation_Forge,
        EStation_Anvil,
        EStation_CoolWeapon,
        EStation_GrindStone
    };

    struct SStation
    {
        gERecipeCategory enuCategory;
        char const *     pcNoRecipeLine;
        char const *     pcTool;       // owned to pass the test, or null
        char const *     pcNoToolLine; // said when it is missing
        bool             bCameraOnStation;
        char const *     pcCamera;
        bool (*pfnOpenPage)();
        bool         bCarried;    // a carried piece of the category skips the page
        char const * pcRightHand; // held in the right hand while working, or null
        TSI32        iLoops;      // how often the Loop phase plays
        bool         bGrind;      // the grind stone's ending
    };

    SStation const g_arrProductionStations[] = {
        {gERecipeCategory_Smith_Forge, "NoRawBlade", nullptr, nullptr, true, "cam_interact_fix", &Panelkit::OpenForge,
         false, nullptr, 1, false},
        {gERecipeCategory_Smith_Anvil, "NoRedHotRawBlade", "It_SmithHammer", "NoSmithHammer", false,
         "cam_interact_cauldron", &Panelkit::OpenAnvil, true, "It_SmithHammer", 2, false},
        {gERecipeCategory_Smith_CoolWeapon, "NoRedHotBlade", nullptr, nullptr, false, "cam_interact_cauldron",
         &Panelkit::OpenCoolWeapon, true, nullptr, 1, false},
        {gERecipeCategory_Smith_GrindStone, "NoDullBlade", nullptr, nullptr, true, "cam_interact_fix",
         &Panelkit::OpenGrindStone, true, nullptr, 1, true},
    };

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
        case EStation_Forge:
        default:
            return g_strAction_Forge;
        }
    }

    bCVector const g_vecProductionCameraOffset(0.0f, 110.0f, 0.0f);

    template <EStation STATION>
    std::intptr_t CanInteractStation(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        static gCScriptByName const s_HasRecipes("HasRecipes");
        SStation const &            Station = g_arrProductionStations[STATION];
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanInteract(Call.Self, Call.Other, 0) == 0)
            return 0;
        if (PSSkills(Call.Self).GetSmith() <= 0)
        {
            PlayerSaySVMLine(bCString("NoSkillSmithing"));
            return 0;
        }
        if (s_HasRecipes(Call.Self, Call.Other, Station.enuCategory) == 0)
        {
            PlayerSaySVMLine(bCString(Station.pcNoRecipeLine));
            return 0;
        }
        if (Station.pcTool)
        {
            PSInventory const Inventory(Call.Self);
            TSI32 const       iTool = Inventory.FindStackIndex(Template(bCString(Station.pcTool)), -1, false);
            if (iTool < 0 || Inventory.GetAmount(iTool) < 1)
            {
                PlayerSaySVMLine(bCString(Station.pcNoToolLine));
                return 0;
            }
        }
        return 1;
    }

    template <EStation STATION>
    TSBool PreInteractStation(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        SStation const &     Station = g_arrProductionStations[STATION];
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity Player = Args.Self;
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            Panelkit::SetPageMode(4, false);
            Entity::SetCameraTarget(Args.Other, Station.bCameraOnStation ? Args.Other : Player, false,
                                    g_vecProductionCameraOffset, false, None, -1.0f);
            Player.SetCurrentCameraByName(bCString(Station.pcCamera), false);
            SCraftChoice & Choice = CraftChoice();
            Choice.m_iCraftStack  = -1;
            Choice.m_iCraftCount  = 0;
            bool bPage            = true;
            if (Station.bCarried)
            {
                Choice.m_iCarriedRecipeStack = -1;
                PSInventory const Inventory(Player);
                TSI32 const       iLeft = Inventory.GetLeftHoldStack();
                PSRecipe const    Carried(Inventory.GetTemplateItem(iLeft));
                if (iLeft >= 0 && Carried.IsValid() && Carried.GetCraft() == Station.enuCategory)
                {
                    Choice.m_iCarriedRecipeStack = iLeft;
                    bPage                        = false;
                }
            }
            if (bPage)
                Station.pfnOpenPage();
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, Args.Other))
                return TSFalse;
        }
        return TSTrue;
    }

    // Nothing to craft after all: the page and camera go back, the routine
    // chooses again.
    void ProductionEndEarly(Entity const & a_Player)
    {
        g_InteractEndWithoutRoutine(a_Player);
        PSRoutine(a_Player).AIContinueRoutine();
    }

    template <EStation STATION>
    TSBool InteractStation(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_HoldInventory("_AI_HoldInventoryItems");
        SStation const &         Station   = g_arrProductionStations[STATION];
        bCString const &         strAction = ProductionAction(STATION);
        gSInteractArgs const     Args(a_Stack);
        Entity const &           Player     = Args.Self;
        Entity const             Partner    = Station.bGrind ? Args.Other : None;
        SCraftChoice &           Choice     = CraftChoice();
        int const                iDirection = Player.GetCurrentAniDirection();
        gCScriptSteps            Steps(a_Stack);

        // 0: wait while the player chooses.
        if (Steps.Run(0) && Panelkit::IsBrowsingCraftSelect())
        {
            a_Stack.Top().m_iStep = 0;
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // 1: the recipe and how often; hold it.
        if (Steps.Run(1))
        {
            PSInventory const Inventory(Player);
            if (Station.bCarried && Choice.m_iCarriedRecipeStack != -1)
            {
                Choice.m_iCraftStack = Choice.m_iCarriedRecipeStack;
                Choice.m_iCraftCount = 1;
            }
            else
            {
                for (TSI32 i = 0; i < Inventory.GetStackCount(); ++i)
                {
                    if (Inventory.GetSelection(i) > 0)
                    {
                        Choice.m_iCraftStack = i;
                        Choice.m_iCraftCount = Inventory.GetSelection(i);
                        break;
                    }
                }
            }
            if (Choice.m_iCraftStack < 0 || Choice.m_iCraftCount < 1)
            {
                ProductionEndEarly(Player);
                return TSTrue;
            }
            Choice.m_ChosenRecipe = Inventory.GetTemplate(Choice.m_iCraftStack);
            Entity::SetCameraTarget(Args.Other, None, false, g_vecProductionCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_interact_free"), false);
            Template const Right = Station.pcRightHand ? Template(bCString(Station.pcRightHand)) : Template();
            if (!g_InteractHoldTools(a_Stack, a_pUnit, Player, Choice.m_ChosenRecipe, Right))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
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
        if (Steps.Run(4) && Station.iLoops > 1 &&
            !g_InteractPlay(a_pUnit, Player, Partner,
                            g_InteractPlainAni(Player, strAction, g_strPhase_Loop, iDirection)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // 5: the result in the left hand.
        if (Steps.Run(5))
        {
            if (Station.bGrind)
            {
                Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, Args.Other, -1.0f);
                Entity Camera = Player;
                Camera.SetCurrentCameraByName(bCString("cam_interact_reward"), true);
            }
            PSInventory    Inventory(Player);
            Template const Result = PSRecipe(Inventory.GetTemplate(Choice.m_iCraftStack)).GetResultItem();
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
            if (!Recipe.IsValid() || Recipe != Choice.m_ChosenRecipe)
            {
                ProductionEndEarly(Player);
                return TSTrue;
            }
            if (Station.bGrind)
            {
                Achievement::OnHandleForgeWeapon();
                PlayerSaySVM(bCString("Produce"), 3);
                Inventory.HoldStacks(-1, -1);
            }
            Inventory.Synthesize(Recipe, Choice.m_iCraftCount);
            g_InteractEnd(Player, "cam_normal");
        }
        return TSTrue;
    }

    gCScriptRegistration const           s_RegCanInteract_Player_Forge("CanInteract_Player_Forge",
                                                                       &CanInteractStation<EStation_Forge>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Anvil("CanInteract_Player_Anvil",
                                                                       &CanInteractStation<EStation_Anvil>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_CoolWeapon("CanInteract_Player_CoolWeapon",
                                                                            &CanInteractStation<EStation_CoolWeapon>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_GrindStone("CanInteract_Player_GrindStone",
                                                                            &CanInteractStation<EStation_GrindStone>, __FILE__);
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
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Forge("Interact_Player_Forge",
                                                                    &InteractStation<EStation_Forge>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Anvil("Interact_Player_Anvil",
                                                                    &InteractStation<EStation_Anvil>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_CoolWeapon("Interact_Player_CoolWeapon", &InteractStation<EStation_CoolWeapon>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_GrindStone("Interact_Player_GrindStone", &InteractStation<EStation_GrindStone>, __FILE__);
} // namespace
