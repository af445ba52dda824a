/*
 * Prepares the player for ordinary play in PS_Normal, then lets g_PS_Normal_Loop turn queued
 * requests into state changes, interactions, hand changes or script calls. The input scripts and
 * the loop share gSPlayerActionBuffer: a key press only leaves a request there, and the loop takes
 * it out on its next pass. Work that may outlast a call is split into numbered steps, and TSFalse
 * tells the caller that a command is unfinished. The jump and move states end by continuing the
 * routine, without naming a state to return to. A separate script rates candidates for the
 * "interact" focus that supplies the entity to interact with.
 */
#include <cstdint>

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_normal.h"

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's ordinary state: walking, looking round and interacting.
// The entry sets the scene (the game page, the input script, the camera,
// the focus), stands the player up and puts a drawn weapon away; the loop
// then runs once a frame and carries out the request the key handler or
// the input script queued: a jump or side step, an interaction with the
// focus entity, the left hand emptied, a quick slot or a page. The jump
// and side-step states run one move and give control back to the routine.

namespace
{
    constexpr int g_iNormalPageGame = 1;

    // Every camera switch of the player's states looks from this offset.
    bCVector const & StandardCameraOffset()
    {
        // Built on the first call and kept afterwards, so the reference handed out remains valid.
        static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
        return s_vecOffset;
    }

    gCScriptByName const s_NormalCanHandleInput("CanHandleInput");
    gCScriptByName const s_NormalKeyPressed("OnPlayerGameKeyPressed");
    // Goes through the registered name of g_OnNormalHandleInput, so OnNormalHandleInputNoMovement
    // depends on that string and not on the function.
    gCScriptByName const s_NormalHandleInput("OnNormalHandleInput");
    gCScriptByName const s_NormalUseQuickSlot("PlayerUseQuickSlot");
    gCScriptByName const s_NormalDestinationPoint("SetCurrentDestinationPoint");
    gCScriptByName const s_NormalRemoveNonCombatItems("RemoveNonCombatItems");

    // "_AI_HoldInventoryItems" with the two stacks (-1 for an empty hand):
    // true when it finished at once.
    TSBool HoldStacks(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                      Entity const & a_Self, TSI32 a_iLeft, TSI32 a_iRight)
    {
        // Created once, on the first use, and shared by the callers of this helper; what changes
        // from call to call is in the argument record below.
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
        if (pRecord)
            pRecord->Set(a_Self, a_iLeft, a_iRight, false);
        return s_Hold(a_Stack, a_pUnit, pRecord);
    }

    // Has two places where it may have to wait, standing up and changing the hands, and so three
    // steps. The order matters: the player stands before the hands are changed, and the loop
    // starts only when both are done.
    TSBool PS_Normal(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Panelkit::Open(g_iNormalPageGame);
            Panelkit::RestoreUserPageMode();
            // Also ends the interaction key handling: g_PS_Normal_Loop installs
            // "OnInteractHandleInput" when an interaction begins, and entering this state puts the
            // normal script back.
            Input::SetActionKeyScript(bCString("OnNormalHandleInput"));
            ScriptModuleState const & State = ScriptModuleState::Get();
            // First person is tested first and so wins if both camera flags are set. It is the
            // only branch that switches off the drawing of the player.
            if (State.m_bFirstPersonCamera)
            {
                Entity::SetCameraTarget(Self, Self, false, StandardCameraOffset(), false, None, -1.0f);
                Self.SetCurrentCameraByName(bCString("cam_firstperson"), false);
                Entity::GetPlayer().EnableRendering(false);
            }
            else if (State.m_bFreeCamera)
            {
                Entity::SetCameraTarget(Self, None, false, StandardCameraOffset(), false, None, -1.0f);
                Self.SetCurrentCameraByName(bCString("cam_free"), false);
            }
            else
            {
                Entity::SetCameraTarget(Self, Self, false, StandardCameraOffset(), false, None, -1.0f);
                Self.SetCurrentCameraByName(bCString("cam_normal"), false);
            }
            Focus::SetFocusMode(bCString("interact"));
            Focus::SetFocusEntity(None);
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            // With TSFalse the player is still getting up, and step 1 must not change the hands
            // yet.
            if (!g_AIStandUp(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // A torch or a carried thing stays in the hands, a weapon goes.
            PSInventory const Inventory(Self);
            // The stacks are read in this step, after the player has stood up, so the decision
            // rests on what the hands hold now.
            TSI32             iLeft  = Inventory.GetLeftHoldStack();
            TSI32             iRight = Inventory.GetRightHoldStack();
            int const         iMode  = PSCombatSystem(Self).GetCombatMode(iLeft, iRight);
            // One weapon empties both hands: any mode other than none or carry sets both stacks to
            // -1. Otherwise the same two numbers are passed on, so the command is asked to hold
            // what is already held.
            if (iMode != gECombatMode_None && iMode != gECombatMode_Carry)
                iLeft = iRight = -1;
            // Until the hands have reached the wanted state, step 2 must not start the loop.
            if (!HoldStacks(a_Stack, a_pUnit, Self, iLeft, iRight))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The last step waits for nothing. It calls "SetCurrentDestinationPoint" with None and 0,
        // sets the task callback and only then changes to the loop state.
        if (Steps.Run(2))
        {
            s_NormalDestinationPoint(Self, None, 0);
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnPlayer"));
            Routine.AISetState(bCString("PS_Normal_Loop"));
        }
        return TSTrue;
    }

    // The page script of a page request, by name on each call.
    char const * PageScriptOf(TSI32 a_iAction)
    {
        // Entries stand in the order of the requests, and the index is the distance from
        // gEPlayerAction_QuickBar. There is no range check here: the caller must have made sure
        // that the request lies between gEPlayerAction_QuickBar and gEPlayerAction_Equipment.
        static char const * const s_arrScripts[] = {"OnAction_Quickbar", "OnAction_Inventory", "OnAction_Map",
                                                    "OnAction_Log", "OnAction_Equipment"};
        return s_arrScripts[a_iAction - gEPlayerAction_QuickBar];
    }

} // namespace

// Step 0 carries out one request and step 1 looks after a torch in the left hand. Requests that
// change the state, use a quick slot or open a page return at once and skip the torch; the others,
// including a pass with no request, go on to it.
TSBool g_PS_Normal_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
{
    Entity        Self = AIUnitSelf(a_pUnit);
    gCScriptSteps Steps(a_Stack);
    if (Steps.Run(0))
    {
        UpdatePlayerMovementMode(Self, false, false);
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        // Removed before it is carried out, since emptying the hands can leave this function with
        // TSFalse; a request still in the queue would then be found again on a later pass.
        gSPlayerActionBuffer::RemoveFirst(Self);
        // The routine component is found only for an action that changes the
        // state: the frames without one ask nothing of it.
        switch (iAction)
        {
        // The cases that change the state return immediately, so that step 1 gives no hold command
        // after the player has been handed to another state.
        case gEPlayerAction_JumpBack:
            PSRoutine(Self).AISetState(bCString("PS_JumpBack"));
            return TSTrue;
        case gEPlayerAction_StrafeLeft:
            PSRoutine(Self).AISetState(bCString("PS_StrafeLeft"));
            return TSTrue;
        case gEPlayerAction_StrafeRight:
            PSRoutine(Self).AISetState(bCString("PS_StrafeRight"));
            return TSTrue;
        case gEPlayerAction_Jump:
            PSRoutine(Self).AISetState(bCString("PS_Jump"));
            return TSTrue;
        case gEPlayerAction_JumpUp:
            PSRoutine(Self).AISetState(bCString("PS_JumpUp"));
            return TSTrue;
        case gEPlayerAction_Primary:
            // The keys are handed to the interaction script only if the interaction really began.
            // If it is refused, the normal script stays and the player keeps control.
            if (PSInteraction(Self).BeginInteraction(Focus::GetFocusEntity()))
                Input::SetActionKeyScript(bCString("OnInteractHandleInput"));
            break;
        case gEPlayerAction_Secondary:
            // Only the left hand is tested, but both are emptied: with a stack in the left hand
            // the command gets -1 for each side. With an empty left hand nothing is done, even if
            // the right one holds something.
            if (PSInventory(Self).GetLeftHoldStack() != -1 && !HoldStacks(a_Stack, a_pUnit, Self, -1, -1))
                return TSFalse;
            break;
        default:
            if (iAction >= gEPlayerAction_WeaponMode && iAction <= gEPlayerAction_QuickUse0)
            {
                // The script argument counts from 25, so a request numbered 27 would pass 2. The
                // range test above covers the requests for which this subtraction is meant.
                s_NormalUseQuickSlot(Self, None, iAction - 25);
                return TSTrue;
            }
            if (iAction >= gEPlayerAction_QuickBar && iAction <= gEPlayerAction_Equipment)
            {
                // The range test just made is the one PageScriptOf relies on for its index.
                eCScriptProxyScript(bCString(PageScriptOf(iAction))).CallScript(Self.GetInstance(), nullptr, 0);
                return TSTrue;
            }
            break;
        }
    }
    if (Steps.IsOver())
        return TSTrue;
    if (Steps.Run(1))
    {
        // A torch of the inventory leaves the left hand; the world's
        // torch stays, and the right hand keeps what it holds.
        PSInventory const Inventory(Self);
        // The item is fetched once and compared with None first, because the tests that follow ask
        // for its use type.
        Entity const      Left = Inventory.GetLeftHandItem();
        // Passing the right hand's own stack keeps its content, where -1 would empty it as well.
        // With a torch on the left and stack 7 on the right, the command gets -1 and 7. TSFalse
        // again means that the hands are not finished.
        if (Left != None && PSItem(Left).GetUseType() == gEItemUseType_Torch && Left != Entity::GetWorldTorch() &&
            !HoldStacks(a_Stack, a_pUnit, Self, -1, Inventory.GetRightHoldStack()))
            return TSFalse;
    }
    return TSTrue;
}

namespace
{
    // Shared body of both jumps: R is the argument record that belongs to the command and must
    // offer Set with two entities. The record type and the command have to match, since the
    // command receives the record prepared here.
    template <typename R>
    TSBool PlayerJump(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                      gCAICommand const & a_Command)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Done before the jump command starts, so the hands are already dealt with when the
            // movement begins.
            s_NormalRemoveNonCombatItems.CallWithoutOther(Self);
            auto * pRecord = g_MakeAIArgs<R>();
            if (pRecord)
                pRecord->Set(Self, None);
            // While the jump is unfinished the state stays as it is; step 1 follows when the
            // command is over.
            if (!a_Command(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // No state is named because the jump is entered from different ones: both g_PS_Normal_Loop
        // and PS_Melee_Loop switch to "PS_Jump" and "PS_JumpUp".
        if (Steps.Run(1))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    TSBool PS_Jump(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The command object is built on the first jump and used again for later ones; it pairs
        // "_AI_Jump" with its own record type, as PS_JumpUp does for "_AI_JumpUp".
        static gCAICommand const s_Jump("_AI_Jump");
        return PlayerJump<gSArgsFor__AI_Jump>(a_Stack, a_pUnit, s_Jump);
    }

    TSBool PS_JumpUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_JumpUp("_AI_JumpUp");
        return PlayerJump<gSArgsFor__AI_JumpUp>(a_Stack, a_pUnit, s_JumpUp);
    }

    // One combat move of the species (jump back, side step), then the
    // routine again.
    TSBool PlayerMove(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                      gECombatMove a_enuMove)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The move starts without a current target, so one left from an earlier fight is not
            // carried into the jump or side step.
            PSCombatSystem(Self).SetCurrentTarget(None);
            gSAICombatMoveInstrArgs Args;
            Args.m_pEntity = Self.GetInstance();
            Args.m_enuMove = a_enuMove;
            // The instruction plays the move given in Args for the player. A false result means it
            // has not ended yet, so the routine must not continue.
            if (!gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    // This state and the two side steps differ only in the move they pass; waiting and returning
    // to the routine happen in PlayerMove.
    TSBool PS_JumpBack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return PlayerMove(a_Stack, a_pUnit, gECombatMove_JumpBack);
    }

    TSBool PS_StrafeLeft(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return PlayerMove(a_Stack, a_pUnit, gECombatMove_StrafeLeft);
    }

    TSBool PS_StrafeRight(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return PlayerMove(a_Stack, a_pUnit, gECombatMove_StrafeRight);
    }

} // namespace

// The result tells the caller whether the event is used up: 1 for keys settled here, otherwise the
// answer of "OnPlayerGameKeyPressed". The two action keys become requests for g_PS_Normal_Loop and
// do nothing directly.
std::intptr_t g_OnNormalHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iArgument)
{
    gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
    if (s_NormalCanHandleInput(Call.Self, Call.Other, a_iArgument) == 0)
        return 1;
    // A stumble queues nothing and answers 0, unlike the refused input above, which answers 1.
    if (PSCombatSystem(Call.Self).IsStumbling())
        return 0;
    gSAction const Event = Input::GetCurrentActionEvent();
    if (Event.m_u32ActionKey == gEActionKey_PrimaryAction)
    {
        // An open panel other than the map uses up the primary key, so a click in it does not also
        // start an interaction in the world. While the map is browsed, the key still works.
        if (Panelkit::IsBrowsing() && !Panelkit::IsBrowsingMap())
            return 1;
        // Only the press makes a request. Held and released events of the key return 1 as well but
        // add nothing, so keeping the key down does not repeat the interaction.
        if (Event.m_u32Kind == gEActionKind_Pressed)
            gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_Primary);
        return 1;
    }
    if (Event.m_u32ActionKey == gEActionKey_SecondaryAction)
    {
        // Queued whether or not the left hand holds something; the loop checks that when it takes
        // the request.
        if (Event.m_u32Kind == gEActionKind_Pressed)
            gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_Secondary);
        return 1;
    }
    return s_NormalKeyPressed(Call.Self, Call.Other, a_iArgument);
}

namespace
{
    // Lets the normal script do its work, requests included, but replaces its answer with 1. Keys
    // that it would report as unused therefore also count as used up.
    std::intptr_t OnNormalHandleInputNoMovement(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t a_iArgument)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        s_NormalHandleInput(Call.Self, Call.Other, a_iArgument);
        return 1;
    }

    // While an interaction runs no action reaches the character control; a
    // press of the secondary key is the wish to stop.
    std::intptr_t OnInteractHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        // Every event is answered with 1, and the general key handler is not called. Only the wish
        // to stop goes into the queue; the primary key is ignored, so it cannot begin a second
        // interaction on top of the running one.
        gSScriptCall   Call(a_pUnit, a_pSelf, a_pOther);
        gSAction const Event = Input::GetCurrentActionEvent();
        if (Event.m_u32ActionKey == gEActionKey_SecondaryAction && Event.m_u32Kind == gEActionKind_Pressed)
            gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_Secondary);
        return 1;
    }

    // The focus in the mode "interact": characters first (a dead one only
    // with loot the player may take), then items (dropped ones first, none
    // in another's hands), then objects that can be used now.
    std::intptr_t OnGetNormalFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        static gCScriptByName const s_LootFilter("InvFilter_Loot");
        // The three ratings in use: 0 rules a candidate out, and 4 ranks above 3.
        constexpr TSI32             iNone = 0, iNormal = 3, iHigh = 4;
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        Entity const                Candidate = Call.Self;
        auto const                  AIModeOf  = [](Entity const & a_Entity)
        { return static_cast<gEAIMode>(static_cast<TSI32>(PSRoutine(a_Entity).PropertyAIMode)); };
        // A valid navigation component marks the candidate as a character. This branch returns in
        // each case, so characters do not reach the item and object rules below.
        if (PSNavigation(Candidate).IsValid())
        {
            switch (AIModeOf(Candidate))
            {
            case gEAIMode_Dead:
            {
                PSInventory const Loot(Candidate);
                // An empty inventory or a body the player cannot interact with is ruled out before
                // the stacks are gone through.
                if (!PSInteraction(Entity::GetPlayer()).CanInteractWith(Candidate) || Loot.GetStackCount() == 0)
                    return iNone;
                // A single stack that passes the filter is enough: with answers 0, 0 and 1 the
                // third ends the search with 3. If none passes, the body is ruled out although it
                // carries things.
                for (int i = 0; i < Loot.GetStackCount(); ++i)
                    if (s_LootFilter(Candidate, None, i) > 0)
                        return iNormal;
                return iNone;
            }
            case gEAIMode_Down:
                return iNormal;
            default:
                return iHigh;
            }
        }
        PSInteraction const Interaction(Candidate);
        if (PSItem(Candidate).IsValid())
        {
            Entity const User = Interaction.GetCurrentUser();
            // A user blocks the item only while its current target is this very item and it is
            // neither dead nor down. Once the holder falls, the item can be chosen again, with 4
            // if it was dropped and 3 if not.
            if (User != None && PSNpc(User).GetCurrentTarget() == Candidate && AIModeOf(User) != gEAIMode_Dead &&
                AIModeOf(User) != gEAIMode_Down)
                return iNone;
            return PSItem(Candidate).IsDropped() ? iHigh : iNormal;
        }
        // Checked before the slots, so an object with a current user is ruled out even if one of
        // its slots is free.
        if (Interaction.GetCurrentUser() != None)
            return iNone;
        // For objects with slots, the free slot alone decides; the door rule below is reached only
        // by objects without any.
        if (Interaction.GetSlotCount() >= 1)
            return Interaction.HasFreeSlot() ? iNormal : iNone;
        // A door counts only while its state graph is in "Closed"; in any other state, such as
        // halfway through a movement, it scores 0.
        if (Interaction.GetUseType() == gEInteractionUseType_Door)
            return PSStateGraph(Candidate).IsInState(bCString("Closed")) ? iNormal : iNone;
        return iNormal;
    }

    // Constructing these objects at program start ties each name to its function. AISetState and
    // SetActionKeyScript use the same strings, here and in the melee states, so a name changed
    // here must be changed there too.
    gCScriptAIStateRegistration const s_RegPS_Normal("PS_Normal", &PS_Normal, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Normal_Loop("PS_Normal_Loop", &g_PS_Normal_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Jump("PS_Jump", &PS_Jump, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_JumpUp("PS_JumpUp", &PS_JumpUp, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_JumpBack("PS_JumpBack", &PS_JumpBack, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_StrafeLeft("PS_StrafeLeft", &PS_StrafeLeft, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_StrafeRight("PS_StrafeRight", &PS_StrafeRight, __FILE__);
    gCScriptRegistration const        s_RegOnNormalHandleInput("OnNormalHandleInput", &g_OnNormalHandleInput, __FILE__);
    gCScriptRegistration const        s_RegOnNormalHandleInputNoMovement("OnNormalHandleInputNoMovement",
                                                                         &OnNormalHandleInputNoMovement, __FILE__);
    gCScriptRegistration const s_RegOnGetNormalFocusPriority("OnGetNormalFocusPriority", &OnGetNormalFocusPriority,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnInteractHandleInput("OnInteractHandleInput", &OnInteractHandleInput, __FILE__);
} // namespace
