/*
 * Four kinds of script entry meet here and are registered by name at the end. The test functions
 * return 1 to allow a use and 0 to refuse it, and speak the refusal themselves. The walk runs in
 * two steps on the script stack: go to the object, then either enter talk mode or hand the player
 * back to his routine. Leaving goes through one helper, which the waiting use and both callbacks
 * share; they differ in whether they run as a step and in the camera name they pass.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psrecipe.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_locstring.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's common test of every use, the refusal of an object that has
// nothing more to give, the walk to an object, the use that only holds the
// player in place, and the two callbacks through which the player's leave
// request (SecondaryAction) ends a use.

namespace
{
    // The leave request the player's key handling queues.
    constexpr TSI32 g_iInteractLeaveRequest = 23;

    // One row ties a recipe category to the single use type it may be carried to, with the spoken
    // line and the game log key used when the player tries another object.
    struct SCarryRule
    {
        gERecipeCategory     enuCategory;
        gEInteractionUseType enuUseType;
        char const *         pcLine;
        char const *         pcLogKey;
    };

    // A smithing piece belongs to one kind of station; carried to any other
    // the player refuses.
    SCarryRule const g_arrInteractCarryRules[] = {
        {gERecipeCategory_Smith_Forge, gEInteractionUseType_Forge, "CarryToForge", "GO_CarryToForge"},
        {gERecipeCategory_Smith_Anvil, gEInteractionUseType_Anvil, "CarryToAnvil", "GO_CarryToAnvil"},
        {gERecipeCategory_Smith_CoolWeapon, gEInteractionUseType_CoolWeapon, "CarryToCoolWeapon",
         "GO_CarryToCoolWeapon"},
        {gERecipeCategory_Smith_GrindStone, gEInteractionUseType_GrindStone, "CarryToGrindStone",
         "GO_CarryToGrindStone"},
    };

    // Self is the player and Other the object. The answer depends only on what the left hand holds
    // and on the object's use type; a refusal also speaks a line and prints a log message, so
    // calling this is not free of side effects.
    std::intptr_t CanInteract_Player(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory const  Inventory(Call.Self);
        // The held stack is turned into an item template and that into a recipe. If this gives no
        // valid recipe, the carry rules do not apply and the use is allowed.
        PSRecipe const     Recipe(Inventory.GetTemplateItem(Inventory.GetLeftHoldStack()));
        if (!Recipe.IsValid())
            return 1;
        int const iCategory = Recipe.PropertyCraft;
        int const iUseType  = PSInteraction(Call.Other).GetUseType();
        // The first row with the held category decides. With a Smith_Anvil piece in hand, the
        // forge row is skipped; at an anvil the anvil row returns 1, at a grindstone it speaks
        // CarryToAnvil, logs GO_CarryToAnvil and returns 0.
        for (SCarryRule const & Rule : g_arrInteractCarryRules)
        {
            if (iCategory != Rule.enuCategory)
                continue;
            if (iUseType == Rule.enuUseType)
                return 1;
            PlayerSaySVMLine(bCString(Rule.pcLine));
            Panelkit::PrintGameLog(eCLocString(bCString(Rule.pcLogKey)).GetText(), 2, true);
            return 0;
        }
        // A recipe of a category without a row is not bound to any station.
        return 1;
    }

    // Refuses every time. The player's routine is continued after the line, so that the refused
    // use does not leave him waiting.
    std::intptr_t CanInteract_Player_AlreadyUsed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                 std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PlayerSaySVM(bCString("NothingToGet"), 3);
        PSRoutine(Call.Self).AIContinueRoutine();
        return 0;
    }

    // A TSFalse return leaves before step 1, so the arrival is judged only once the walk command
    // has returned true.
    TSBool PreInteract_Player_Goto(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_Goto("_AI_Goto_Ext");
        static gCScriptByName const s_EndGoto("EndGoto");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity Self = Args.Self;
            Self.SetAlignmentTarget(None);
            // A sneaking player passes 0 and any other state passes 1, so the walk keeps to the
            // way he was already moving.
            TSI32 const iWalk   = PSRoutine(Self).PropertyAniState == gEAniState_Sneak ? 0 : 1;
            auto *      pRecord = g_MakeAIArgs<gSArgsFor__AI_Goto_Ext>();
            // Only the filling depends on getting a record; the command is called with the pointer
            // in either case.
            if (pRecord)
                pRecord->Set(Self, Args.Other, iWalk, 1);
            if (!s_Goto(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // A non-zero EndGoto result leads on to the use through talk mode. Zero gives the use
            // up and continues the routine, which keeps the player from standing idle at the
            // object.
            if (s_EndGoto(Args.Self, None, 0) != 0)
            {
                PSRoutine Routine(Args.Self);
                // A sneaking player is made to stand before the use, except at a chest, where he
                // stays in the sneak state.
                if (Routine.PropertyAniState == gEAniState_Sneak &&
                    PSInteraction(Args.Other).GetUseType() != gEInteractionUseType_Chest)
                    Routine.SetAniState(gEAniState_Stand, gEAniState_Stand);
                ChangeAIMode(Args.Self, gEAIMode_Talk);
            }
            else
                PSRoutine(Args.Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // Stops the player and ends the use when he asked to leave.
    bool InteractLeaveOnRequest(Entity const & a_Player, char const * a_pcCamera)
    {
        // The None test comes first, so the action buffer is never asked about a missing player.
        // Any queued action other than the leave request changes nothing and returns false.
        if (a_Player == None || gSPlayerActionBuffer::GetAction(a_Player) != g_iInteractLeaveRequest)
            return false;
        // The running AI work is stopped before the use is ended and the camera named by the
        // caller is passed on.
        PSRoutine(a_Player).AIFullStop();
        g_InteractEnd(a_Player, a_pcCamera);
        return true;
    }

    // The step only looks for the leave request. It returns TSTrue whether or not there was one,
    // and the helper's result is not needed.
    TSBool Interact_Player_WaitForExit(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
            InteractLeaveOnRequest(Args.Self, "cam_normal_fix");
        return TSTrue;
    }

    // Serves as the local callback during the walk to an object, before the player has settled
    // into the use.
    TSBool OnPlayerInteract_Cancel(gCScriptProcessingUnit * a_pUnit)
    {
        InteractLeaveOnRequest(AIUnitSelf(a_pUnit), "cam_normal");
        return TSTrue;
    }

    // Same test as the cancel callback, but with the cam_normal_fix camera; the looping uses
    // install it while they play.
    TSBool OnPlayerInteract_StandUp(gCScriptProcessingUnit * a_pUnit)
    {
        InteractLeaveOnRequest(AIUnitSelf(a_pUnit), "cam_normal_fix");
        return TSTrue;
    }

    // Other scripts find these functions by the quoted names, so a name must stay in step with its
    // users: the saw log's test, for example, looks up "CanInteract_Player".
    gCScriptRegistration const           s_RegCanInteract_Player("CanInteract_Player", &CanInteract_Player, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_AlreadyUsed("CanInteract_Player_AlreadyUsed",
                                                                             &CanInteract_Player_AlreadyUsed, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Goto("PreInteract_Player_Goto",
                                                                      &PreInteract_Player_Goto, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_WaitForExit("Interact_Player_WaitForExit",
                                                                          &Interact_Player_WaitForExit, __FILE__);
    // Callbacks have their own registration type because they take only the processing unit, not
    // the script stack.
    gCScriptAICallbackRegistration const s_RegOnPlayerInteract_Cancel("OnPlayerInteract_Cancel",
                                                                      &OnPlayerInteract_Cancel, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnPlayerInteract_StandUp("OnPlayerInteract_StandUp",
                                                                       &OnPlayerInteract_StandUp, __FILE__);
} // namespace
