/*
 * Carries the player through the time the inventory or character page is open, with a setup state
 * and a loop state for each page. The setup state installs an input script by name, sets camera
 * and focus, has the character stand up and then names its loop as the next state. The input
 * scripts filter keys before the general key script gets them, while the loops take one request
 * per run out of gSPlayerActionBuffer. A loop continues the routine once its page is no longer
 * visible. States and scripts are reached by their registered strings, so both sides must stay the
 * same.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's states while the inventory or the character page is open:
// the inventory camera, the character standing, and a loop that carries
// out the HUD's use requests until the page closes. On the character page
// the movement keys are taken, so the character neither walks nor turns.

namespace
{
    // Page numbers as Panelkit::Open and Panelkit::IsPageVisible take them.
    constexpr int g_iInvPageGame      = 1;
    constexpr int g_iInvPageInventory = 2;
    constexpr int g_iInvPageCharacter = 3;

    // Makes the character both arguments of the camera target, with an offset of 200 on the second
    // axis, then picks the camera by name. The character page's loop calls it again with
    // "cam_normal" on closing.
    void InventoryCamera(Entity const & a_Self, char const * a_pcCamera)
    {
        static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
        Entity::SetCameraTarget(a_Self, a_Self, false, s_vecOffset, false, None, -1.0f);
        Entity Camera = a_Self;
        Camera.SetCurrentCameraByName(bCString(a_pcCamera), false);
    }

    // First step shared by both setup states. The input name must be one registered at the end of
    // the file. Focus, look-at and alignment targets are cleared here so that none set earlier
    // stays in force while the page is open.
    void InventoryScene(Entity const & a_Self, char const * a_pcInput)
    {
        Input::SetActionKeyScript(bCString(a_pcInput));
        InventoryCamera(a_Self, "cam_inventory");
        Focus::SetFocusMode(bCString("none"));
        Focus::SetFocusEntity(None);
        Entity Self = a_Self;
        Self.SetLookAtTarget(None);
        Self.SetAlignmentTarget(None);
    }

    // Runs the stand-up command on the caller's own state stack. False means the calling state has
    // to return TSFalse at once instead of going on to its next step.
    bool InventoryStandUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                          Entity const & a_Self)
    {
        static gCAICommand const s_StandUp("_AI_StandUp");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_StandUp>();
        if (pRecord)
            pRecord->Set(a_Self);
        return s_StandUp(a_Stack, a_pUnit, pRecord) != TSFalse;
    }

    // Three steps: scene and stand-up, held items, handover to the loop. A command that returns
    // false ends the call with TSFalse, so the loop state is not set before both commands have
    // succeeded.
    TSBool PS_Inventory(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        Entity                   Self = AIUnitSelf(a_pUnit);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            InventoryScene(Self, "OnInventoryHandleInput");
            Tutorial::StopEvent(bCString("openinventory"), true);
            Tutorial::StartEvent(bCString("equipweapon"), false);
            if (!InventoryStandUp(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // A torch stays in the left hand.
            PSInventory const Inventory(Self);
            // The use type is asked only for an index of 0 or more. With a torch in stack 7 on the
            // left the record gets 7 and -1; with another item there, or an empty hand, it gets -1
            // and -1.
            int const         iLeft   = Inventory.GetLeftHoldStack();
            bool const        bTorch  = iLeft >= 0 && Inventory.GetUseType(iLeft) == gEItemUseType_Torch;
            auto *            pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            if (pRecord)
                pRecord->Set(Self, bTorch ? iLeft : -1, -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The handover comes last: from here on PS_Inventory_Loop deals with the requests,
            // under the task callback "OnPlayer".
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnPlayer"));
            Routine.AISetState(bCString("PS_Inventory_Loop"));
        }
        return TSTrue;
    }

    // Shorter than PS_Inventory: it runs no command for the held items, so there are two steps.
    TSBool PS_Equipment(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            InventoryScene(Self, "OnEquipmentHandleInput");
            // The input script of this page takes the movement keys, so a walk already under way
            // is stopped here.
            PSCharacterMovement(Self).StopMovement();
            if (!InventoryStandUp(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_Equipment_Loop"));
        return TSTrue;
    }

    // The request of the frame; true when the inventory closed for a
    // drawn weapon.
    bool InventoryRequest(Entity const & a_Self, bool a_bInventory)
    {
        static gCScriptByName const s_UseStack("OnPlayerUseStack");
        static gCScriptByName const s_QuickSlot("PlayerUseQuickSlot");
        // Action and parameter are both read before RemoveFirst takes the entry away; reading the
        // parameter afterwards would no longer give the one that belongs to this action. The
        // parameter is an item ID, turned into the stack index it has now.
        TSI32 const                 iAction = gSPlayerActionBuffer::GetAction(a_Self);
        int const iStack = PSInventory(a_Self).IDToStack(gSPlayerActionBuffer::GetActionParam(a_Self));
        gSPlayerActionBuffer::RemoveFirst(a_Self);
        switch (iAction)
        {
        case gEPlayerAction_Primary:
            // A request whose stack is gone does nothing.
            if (iStack >= 0)
                s_UseStack(Entity::GetPlayer(), None, iStack);
            return false;
        case gEPlayerAction_Inventory:
        case gEPlayerAction_Log:
        case gEPlayerAction_Equipment:
        {
            char const * pcScript = iAction == gEPlayerAction_Inventory ? "OnAction_Inventory"
                                    : iAction == gEPlayerAction_Log     ? "OnAction_Log"
                                                                        : "OnAction_Equipment";
            // The script's result is dropped and false returned, so the loop still goes on to its
            // page test in the same run.
            eCScriptProxyScript(bCString(pcScript)).CallScript(a_Self.GetInstance(), nullptr, 0);
            return false;
        }
        default:
            break;
        }
        // The tests run from left to right, so the quick slot script is not called from the
        // character page or for an action outside the range. Its argument is the action's value
        // less 25, which ties this line to the order and values of the enum: neighbouring actions
        // give neighbouring arguments. Only a result of exactly 1 closes the inventory.
        if (a_bInventory && iAction >= gEPlayerAction_WeaponMode && iAction <= gEPlayerAction_QuickUse1 + 1 &&
            s_QuickSlot(a_Self, None, iAction - 25) == 1)
        {
            Panelkit::Open(g_iInvPageGame);
            return true;
        }
        return false;
    }

    // Handles one request, then looks at the page. After a request that opened the game page it
    // returns early, without continuing the routine itself. While the page stays visible nothing
    // else happens and the state remains set.
    TSBool PS_Inventory_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        if (InventoryRequest(Self, true))
            return TSTrue;
        if (!Panelkit::IsPageVisible(g_iInvPageInventory))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    TSBool PS_Equipment_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        // The result can be ignored: with false as second argument the quick slot branch, the one
        // place that returns true, is not reached.
        InventoryRequest(Self, false);
        if (!Panelkit::IsPageVisible(g_iInvPageCharacter))
        {
            // The normal camera is put back before the routine goes on, since the setup state had
            // switched to "cam_inventory".
            InventoryCamera(Self, "cam_normal");
            PSRoutine(Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // Common body of both input scripts. It returns 1, key taken, when CanHandleInput answers 0
    // and for the movement keys on the character page; otherwise the answer of
    // OnPlayerGameKeyPressed is passed on unchanged.
    std::intptr_t InventoryInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iArgument, bool a_bEquipment)
    {
        static gCScriptByName const s_CanHandle("CanHandleInput");
        static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanHandle(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        if (a_bEquipment)
        {
            // The key comes from the current action event, not from a_iArgument. Turning left, for
            // example, ends here with 1 on the character page but reaches OnPlayerGameKeyPressed
            // on the inventory page.
            switch (Input::GetCurrentActionEvent().m_u32ActionKey)
            {
            case gEActionKey_MoveForward:
            case gEActionKey_MoveBackward:
            case gEActionKey_MoveLeft:
            case gEActionKey_MoveRight:
            case gEActionKey_TurnLeft:
            case gEActionKey_TurnRight:
                return 1;
            default:
                break;
            }
        }
        return s_KeyPressed(Call.Self, Call.Other, a_iArgument);
    }

    // A registered script has this fixed parameter list, so the page is told to InventoryInput by
    // a constant flag here and in the function below.
    std::intptr_t OnInventoryHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iArgument)
    {
        return InventoryInput(a_pUnit, a_pSelf, a_pOther, a_iArgument, false);
    }

    std::intptr_t OnEquipmentHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iArgument)
    {
        return InventoryInput(a_pUnit, a_pSelf, a_pOther, a_iArgument, true);
    }

    // These objects register the functions when they are constructed during static initialization.
    // The first string is the name SetActionKeyScript is given in InventoryScene.
    gCScriptRegistration const s_RegOnInventoryHandleInput("OnInventoryHandleInput", &OnInventoryHandleInput, __FILE__);
    gCScriptRegistration const s_RegOnEquipmentHandleInput("OnEquipmentHandleInput", &OnEquipmentHandleInput, __FILE__);
    // The loop names must equal the strings passed to AISetState in the setup states.
    gCScriptAIStateRegistration const s_RegPS_Inventory("PS_Inventory", &PS_Inventory, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Inventory_Loop("PS_Inventory_Loop", &PS_Inventory_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Equipment("PS_Equipment", &PS_Equipment, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Equipment_Loop("PS_Equipment_Loop", &PS_Equipment_Loop, __FILE__);
} // namespace
