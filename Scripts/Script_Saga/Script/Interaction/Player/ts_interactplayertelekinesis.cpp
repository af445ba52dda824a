/*
 * Lets the player draw a loose item or the world torch closer by telekinesis and take it into the
 * inventory. The CanInteract tests decide whether the pull may begin; PreInteract_Magic_Item then
 * slows the player, checks the item's place for anti-magic and sets the object hovering towards a
 * point in front of the player. The Telekinesis functions ask whether that point has been reached
 * and, once it has, hand the object to TelekinesisTake. The result of the anti-magic check is
 * shared state between two steps of the pull, while the hovering itself is tracked by the object's
 * rigid body.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Telekinesis on loose items and the burning torch: the tests (the spell
// in hand, a loose item the player may use), the pull (slowing down, the
// anti-magic check, the hover towards the player, the theft report) and
// the take once the item has arrived.

namespace
{
    // Whether the item lay in an anti-magic area: carried from the
    // pull's check to its next step, frames later.
    struct STelekinesis
    {
        bool m_bBlocked = false;
    };

    // The state is a static inside the function, so it is constructed on first use and does not
    // depend on the order in which global objects are initialised.
    STelekinesis & TelekinesisState()
    {
        static STelekinesis s_State;
        return s_State;
    }

    // Assigns a freshly constructed state, so a field added to STelekinesis later is reset too, as
    // long as it has a default value.
    void ResetTelekinesis()
    {
        TelekinesisState() = STelekinesis();
    }

    gCScriptModuleReset const s_ResetTelekinesis(&ResetTelekinesis);

    // Answers 1 only if a telekinesis item is in hand, Other is an item that nobody has equipped,
    // and the player's interaction component accepts the interaction. It gives no message on
    // refusal.
    std::intptr_t CanInteract_Magic_Item(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory const  Hands(Call.Self);
        bool const         bSpell = Hands.GetLeftHandItem().GetName() == bCString("It_Cast_Telekinesis") ||
                            Hands.GetRightHandItem().GetName() == bCString("It_Cast_Telekinesis_Fail");
        PSItem const       Item(Call.Other);
        // May be null, which the condition below tests before it calls CanInteractWith.
        gCInteraction_PS * pUser = PSInteraction(Call.Self).GetComponent();
        return bSpell && Item.IsValid() && Item.GetEquipOwner() == None && pUser &&
                       pUser->CanInteractWith(Call.Other.GetInstance(), gEInteractionType_Interact_Player, 0)
                   ? 1
                   : 0;
    }

    std::intptr_t CanInteract_Magic_TorchBurning(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                 std::intptr_t)
    {
        static gCScriptByName const s_CanPull("CanInteract_Magic_Item");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // The None test matters: if there is no world torch, an empty Other could otherwise
        // compare equal to it. After that, the ordinary item test decides.
        return Call.Other != None && Call.Other == Entity::GetWorldTorch() && s_CanPull(Call.Self, Call.Other, 0) != 0
                   ? 1
                   : 0;
    }

    // Also run as an AI command by PreInteract_Magic_Item. A moving player is given a wait of 200
    // before the movement is stopped in step 1; a player at rest skips the wait.
    TSBool SlowDown(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            bCVector const vecVelocity = Args.Self.GetVelocity();
            if ((vecVelocity.GetX() != 0.0f || vecVelocity.GetY() != 0.0f || vecVelocity.GetZ() != 0.0f) &&
                !g_AIWait(a_pUnit, Args.Self, 200))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSCharacterMovement(Args.Self).StopMovement();
        return TSTrue;
    }

    // Step 0 slows the player, step 1 sets the camera and makes the anti-magic check, and step 2
    // either breaks off or begins the pull. The function ends as soon as the object is on its way;
    // arrival is handled by Telekinesis_Item or Telekinesis_TorchBurning.
    TSBool PreInteract_Magic_Item(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_SlowDown("SlowDown");
        static gCScriptByName const s_AntiMagic("IsInAntiMagicZone");
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0) &&
            !s_SlowDown(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), nullptr, 0)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_ranged_fix"), false);
            // Asks about the item's position, not the player's, so an item inside an anti-magic
            // area is refused even if the player stands outside. The script itself informs the
            // player, so no message is needed here. The flag is written on each pull, which
            // replaces the result of the one before.
            TelekinesisState().m_bBlocked = s_AntiMagic(Args.Other, None, 0) != 0;
            if (TelekinesisState().m_bBlocked &&
                !g_AIPlay(a_pUnit, Player, None, Player.GetOverlayAni(bCString("Cast"), 0, g_strPhase_Fail, 0), false,
                          1.0f, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The failure animation was played in step 1. Here the interaction is closed and the
            // player goes back to the casting state, before the object's collision is touched or
            // any theft is reported.
            if (TelekinesisState().m_bBlocked)
            {
                PSInteraction(Player).EndInteraction();
                StartAIState(Player, None, gEAIMode_Routine, bCString("PS_Cast"));
                return TSTrue;
            }
            ChangeAIMode(Player, gEAIMode_Sender);
            Entity Object = Args.Other;
            // Collision goes off before the hover begins, so the object is not held up by what
            // lies between it and the player.
            Object.EnableCollision(false);
            // The goal is before the player's body: a player without one
            // gives no goal, and the object does not hover.
            eCEntity * pPlayer = Player.GetInstance();
            if (eCGeometryEntity const * pBody = pPlayer ? pPlayer->QueryGeometryEntity() : nullptr)
            {
                // The goal is 100 along the body's forward axis and 150 up in world space. For a
                // body at (0, 0, 0) with Z axis (0, 0, 1) this gives (0, 150, 100). It is computed
                // once, so the object does not follow a player who moves afterwards.
                bCMatrix const & matPose = pBody->GetWorldMatrix();
                bCVector const   vecGoal =
                    matPose.GetTranslation() + matPose.GetZAxis() * 100.0f + bCVector(0.0f, 150.0f, 0.0f);
                PSRigidBody Body(Object);
                Body.SetBodyFlag(0);
                Body.HoverTo(vecGoal, 220.0f);
            }
            Player.StartPlayAni(Player.GetAni(g_strAction_Telekinesis, g_strPhase_Loop, 1, false, 0, 30), -1, false,
                                1.0f, true, 0);
            // Reported when the pull begins, not when the item is taken, so NPCs can react while
            // it is still in the air. A blocked pull never gets here.
            gSAIReaction::GetCurrent().BroadcastToNPCs(Object, g_ScriptOf("AssessTheft"));
        }
        return TSTrue;
    }

    // The pulled object into the inventory; its stack (-1 when it could
    // not be taken).
    TSI32 TelekinesisTake(bTObjStack<gScriptRunTimeSingleState> & a_Stack, Entity const & a_Player,
                          Entity const & a_Object)
    {
        // Read before InsertStack, while the object is still a separate entity. The material
        // becomes part of the effect name: a material "wood" would give
        // "eff_item_wood_transfer_01".
        gCItem_PS const * pItem = g_GetInventoryComponent<gCItem_PS>(a_Object.GetInstance());
        EffectSystem::StartEffect(bCString("eff_item_") + (pItem ? pItem->GetEffectMaterial() : bCString()) +
                                      bCString("_transfer_01"),
                                  a_Player);
        TSI32 const iStack = PSInventory(a_Player).InsertStack(a_Object);
        // The object is in the inventory now: the record no longer names it.
        if (auto * pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr)
            pArgs->OtherProxy.SetEntity(nullptr);
        PSInteraction(a_Player).EndInteraction();
        return iStack;
    }

    // Does nothing until the hover goal is reached, and still reports TSTrue. On arrival the order
    // is: stop the looping animation begun by the pull, take the object, then resume the player's
    // task.
    TSBool Telekinesis_Item(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        static gCScriptByName const s_Resume("ResumePlayerTaskAfterInteract");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0) && PSRigidBody(Args.Other).HasHoverGoalReached())
        {
            Args.Self.StopPlayAni();
            TelekinesisTake(a_Stack, Args.Self, Args.Other);
            s_Resume(Args.Self, None, 0);
        }
        return TSTrue;
    }

    // The torch ends up in the left hand as well as in the inventory, which takes two more
    // animations: step 0 reaches for it on arrival, step 1 takes it and plays the end phase, step
    // 2 resumes the player's task.
    TSBool Telekinesis_TorchBurning(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_OnTorchUpdate("OnTorchUpdate");
        static gCScriptByName const s_Resume("ResumePlayerTask");
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Not there yet: finished for now, the frame calls again.
            if (!PSRigidBody(Args.Other).HasHoverGoalReached())
                return TSTrue;
            if (!g_AIPlay(a_pUnit, Player, None,
                          Player.GetAni(bCString("ReachTelekinesisTorch"), g_strPhase_Begin, 1, false, 0, 30), false,
                          1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Fetched before TelekinesisTake, which clears the object from the argument record.
            Entity const Torch = Args.Other;
            PSInventory  Inventory(Player);
            // The inner call runs first, and the stack index it returns is the one put into the
            // left hand.
            Inventory.HoldLeftStack(TelekinesisTake(a_Stack, Player, Torch));
            // The left hand is read only after HoldLeftStack, so the world torch becomes the item
            // now held there. OnTorchUpdate follows last, when hand and world torch already agree.
            Entity::SetWorldTorch(Inventory.GetLeftHandItem());
            s_OnTorchUpdate(Player, None, 0);
            if (!g_AIPlay(a_pUnit, Player, None, Player.GetAni(bCString("ReachTorch"), g_strPhase_End, 1, false, 0, 30),
                          false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            s_Resume(Player, None, 0);
        return TSTrue;
    }

    // CanInteract_Magic_TorchBurning finds this test by its registered name, and the pull finds
    // SlowDown in the same way, so these strings must stay equal to the ones used in the functions
    // above.
    gCScriptRegistration const s_RegCanInteract_Magic_Item("CanInteract_Magic_Item", &CanInteract_Magic_Item, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Magic_TorchBurning("CanInteract_Magic_TorchBurning",
                                                                   &CanInteract_Magic_TorchBurning, __FILE__);
    gCScriptAIFunctionRegistration const s_RegSlowDown("SlowDown", &SlowDown, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Magic_Item("PreInteract_Magic_Item", &PreInteract_Magic_Item,
                                                                     __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_Item("Telekinesis_Item", &Telekinesis_Item, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_TorchBurning("Telekinesis_TorchBurning",
                                                                       &Telekinesis_TorchBurning, __FILE__);
} // namespace
