/*
 * Changes what a character holds through a chain of script commands, each cut into numbered steps
 * that gCScriptSteps tracks. The outer command drops a torch, moves an item across if it lies in
 * the wrong hand, empties what is in the way and draws what is wanted, handing the last two to the
 * one-hand or two-hand commands. Those play one half of an animation, change the hands, then play
 * the other half. A TSFalse from an animation or sub-command is passed straight up, so later steps
 * take their values from the argument record or the inventory, not from an earlier step's locals.
 */
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiitemhands.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Putting items into the hands and away: what is in the way goes first
// (silently when the hands change from one item to another), then what is
// wanted comes out, with the draw and undraw effects of weapons. Leaving the
// command at any step gives the hands as wished at once (its exit script).
// Dropping a torch makes it the world's torch.

namespace
{
    // These are compared with what GetUseType returns, not with hold types. Arrow and bolt matter
    // when the right hand is to become empty; the torch value decides whether DropTorch has
    // anything to do.
    constexpr int g_iHoldUseArrow = 4;
    constexpr int g_iHoldUseBolt  = 7;
    constexpr int g_iHoldUseTorch = 16;
} // namespace

// Hold type 0 counts as nothing in that hand. Types (1, 0) give the left action and (0, 1) the
// right one, while (1, 1) and (0, 0) both fall through to the two-handed action.
bCString const & g_AIHoldAction(int a_iLeftHold, int a_iRightHold)
{
    if (a_iLeftHold != 0 && a_iRightHold == 0)
        return g_strAction_HoldLeft;
    if (a_iLeftHold == 0 && a_iRightHold != 0)
        return g_strAction_HoldRight;
    return g_strAction_Hold;
}

// The hold types pick the animation and the use types only the combat pose, so both pairs must
// describe the same two stacks. The result is that of the overlay animation; on false the commands
// below leave with TSFalse and must not go on to their next step.
bool g_AIPlayHold(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strAction,
                  int a_iLeftHold, int a_iRightHold, int a_iLeftUse, int a_iRightUse, bCString const & a_strPhase,
                  bool a_bBackwards)
{
    static gCScriptByName const s_IsMoving("IsMoving");
    int const                   iPose = PSCombatSystem(a_Self).GetCombatPose(a_iLeftUse, a_iRightUse);
    // Only a standing character gets the hold animation itself; one that moves shows the change
    // through the overlay alone.
    if (s_IsMoving(a_Self, None) == 0)
        a_Self.StartPlayAni(a_Self.GetHoldAni(a_strAction, a_iLeftHold, a_iRightHold, a_strPhase, 1, false, iPose),
                            1.0f, a_bBackwards);
    return g_AIPlay(a_pUnit, a_Self, None,
                    a_Self.GetHoldOverlayAni(a_strAction, a_iLeftHold, a_iRightHold, a_strPhase, 1, false, iPose),
                    a_bBackwards, 1.0f, true);
}

// The effect is found by a name put together here: a material M gives
// eff_ani_human_fight_drawweapon_M_01 when drawing and eff_ani_human_fight_undrawweapon_M_01 when
// putting away. Changing a part of the name means renaming the effects too.
void g_AIStartDrawEffect(Entity const & a_Self, bCString const & a_strMaterial, bool a_bDraw)
{
    EffectSystem::StartEffect(
        bCString(a_bDraw ? "eff_ani_human_fight_drawweapon_" : "eff_ani_human_fight_undrawweapon_") + a_strMaterial +
            bCString("_01"),
        a_Self);
}

namespace
{
    // 0 picks the command for both hands, 1 the left one, and any other number the right one. The
    // names must match the registrations at the end of the file. Being local statics, the commands
    // are built on the first call and not at program start.
    gCAICommand const & HoldCommand(int a_iWhich)
    {
        static gCAICommand const s_Base("_AI_HoldInventoryItems_Base");
        static gCAICommand const s_Left("_AI_HoldLeftInventoryItem_Base");
        static gCAICommand const s_Right("_AI_HoldRightInventoryItem_Base");
        return a_iWhich == 0 ? s_Base : (a_iWhich == 1 ? s_Left : s_Right);
    }

    TSBool HoldCallBoth(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                        Entity const & a_Self, TSI32 a_iLeft, TSI32 a_iRight, bool a_bSilent)
    {
        // A null record does not stop the call: the command is still started, and the commands
        // here end with TSTrue when they find no arguments. The two helpers below follow the same
        // pattern.
        auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems_Base>();
        if (pRecord)
            pRecord->Set(a_Self, a_iLeft, a_iRight, a_bSilent);
        return HoldCommand(0)(a_Stack, a_pUnit, pRecord);
    }

    // A stack below 0 asks for the left hand to be emptied. The right hand's slot is not touched.
    TSBool HoldCallLeft(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                        Entity const & a_Self, TSI32 a_iStack, bool a_bSilent)
    {
        auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldLeftInventoryItem_Base>();
        if (pRecord)
            pRecord->Set(a_Self, a_iStack, a_bSilent);
        return HoldCommand(1)(a_Stack, a_pUnit, pRecord);
    }

    TSBool HoldCallRight(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                         Entity const & a_Self, TSI32 a_iStack, bool a_bSilent)
    {
        auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldRightInventoryItem_Base>();
        if (pRecord)
            pRecord->Set(a_Self, a_iStack, a_bSilent);
        return HoldCommand(2)(a_Stack, a_pUnit, pRecord);
    }

    // A wished stack below 0 stands for an empty hand. The hands are compared with the wish again
    // in each later step, because a torch drop, a transfer or a put-away may already have brought
    // them there, and the command then ends early with TSTrue.
    TSBool AI_HoldInventoryItems(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_DropTorch("DropTorch");
        static gCAICommand const s_TransferItem("_AI_TransferItem");

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self   = pArgs->Self;
        TSI32 const   iLeft  = pArgs->LeftStack;
        TSI32 const   iRight = pArgs->RightStack;
        PSInventory   Inventory(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Set before anything changes, so that leaving even during the torch drop still gives
            // the wished hands. Without a processing unit no exit script is set.
            if (a_pUnit)
                a_pUnit->AISetExitScript(bCString("OnExitHold"));
            // A left hand that already holds the wished stack is passed over, so a torch that is
            // meant to stay is not dropped. DropTorch itself ends at once when the left hand holds
            // something other than a torch.
            if (!Inventory.IsHoldingLeft(iLeft) &&
                !s_DropTorch(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Self.GetInstance(), nullptr)))
                return TSFalse;
        }
        // The same check stands between all steps: once the command is over it ends with TSTrue,
        // and no further step begins.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Arrows and bolts leave the right hand directly, without animation or effect. This
            // applies only to a wish of exactly -1, and it comes before the comparison below so
            // that it can already complete the wish.
            int const iRightUse = Inventory.GetUseType(Inventory.GetRightHoldStack());
            if (iRight == -1 && (iRightUse == g_iHoldUseArrow || iRightUse == g_iHoldUseBolt))
                Inventory.HoldRightStack(-1);
            if (Inventory.IsHoldingStacks(iLeft, iRight))
                return TSTrue;
            // The stack wanted on the right is now in the left hand, so it is moved across instead
            // of being put away and drawn again. Should this test hold for a wish of -1, the
            // transfer command returns at once for that stack.
            if (Inventory.IsHoldingLeft(iRight))
            {
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_TransferItem>();
                if (pRecord)
                    pRecord->Set(Self, iRight);
                if (!s_TransferItem(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (Inventory.IsHoldingStacks(iLeft, iRight))
                return TSTrue;
            // The flag is worked out from the hands as they are now and overwrites what the record
            // held. Held (3, -1) with a wish of (5, 7) gives true, since something is held and
            // something is wanted. A wish of (-1, -1), or two empty hands, gives false.
            TSI32 const iHeldLeft  = Inventory.GetLeftHoldStack();
            TSI32 const iHeldRight = Inventory.GetRightHoldStack();
            // From one item to another the old one goes without a show.
            pArgs->SilentPutAway = !(iLeft < 0 && iRight < 0) && !(iHeldLeft < 0 && iHeldRight < 0);
            // Only hands that differ from the wish are emptied. With (3, -1) held and (5, 7)
            // wished neither hand is right and just the left one is full, so the left command gets
            // -1; step 3 then finds both hands wrong and draws 5 and 7 together. When the wrong
            // hands are empty already, bDone stays TSTrue and nothing is called.
            bool const bLeftOK   = Inventory.IsHoldingLeft(iLeft);
            bool const bRightOK  = Inventory.IsHoldingRight(iRight);
            TSBool     bDone     = TSTrue;
            if (!bLeftOK && !bRightOK)
            {
                if (iHeldLeft >= 0)
                    bDone = iHeldRight < 0 ? HoldCallLeft(a_Stack, a_pUnit, Self, -1, pArgs->SilentPutAway)
                                           : HoldCallBoth(a_Stack, a_pUnit, Self, -1, -1, pArgs->SilentPutAway);
                else if (iHeldRight >= 0)
                    bDone = HoldCallRight(a_Stack, a_pUnit, Self, -1, pArgs->SilentPutAway);
            }
            else if (bLeftOK && !bRightOK && iHeldRight >= 0)
                bDone = HoldCallRight(a_Stack, a_pUnit, Self, -1, pArgs->SilentPutAway);
            else if (!bLeftOK && bRightOK && iHeldLeft >= 0)
                bDone = HoldCallLeft(a_Stack, a_pUnit, Self, -1, pArgs->SilentPutAway);
            if (!bDone)
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            if (Inventory.IsHoldingStacks(iLeft, iRight))
                return TSTrue;
            // The hands are read anew, as step 2 has changed them. If one hand is right, only the
            // other is drawn, which keeps the finished hand out of the animation. A remaining wish
            // below 0 needs no call here, because emptying was the work of step 2.
            bool const bLeftOK  = Inventory.IsHoldingLeft(iLeft);
            bool const bRightOK = Inventory.IsHoldingRight(iRight);
            // The value stored in step 2; it travels in the record because that step's locals are
            // gone by now.
            bool const bSilent  = pArgs->SilentPutAway;
            TSBool     bDone    = TSTrue;
            if (bLeftOK && iRight >= 0)
                bDone = HoldCallRight(a_Stack, a_pUnit, Self, iRight, bSilent);
            else if (bRightOK && iLeft >= 0)
                bDone = HoldCallLeft(a_Stack, a_pUnit, Self, iLeft, bSilent);
            else if (!bLeftOK && !bRightOK && (iLeft >= 0 || iRight >= 0))
                bDone = HoldCallBoth(a_Stack, a_pUnit, Self, iLeft, iRight, bSilent);
            if (!bDone)
                return TSFalse;
        }
        return TSTrue;
    }

    // The exit script: the hands as the command wished, at once; an NPC's
    // stacks merged. Its integer is the address of the command's element.
    std::intptr_t OnExitHold(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iElement)
    {
        // The number is turned back into a pointer, so the element must still exist when the
        // script runs. The dynamic_cast gives null both for missing arguments and for a record of
        // another type, and the script then changes nothing.
        auto * pElement = reinterpret_cast<gScriptRunTimeSingleState *>(a_iElement);
        auto * pArgs    = pElement ? dynamic_cast<gSArgsFor__AI_HoldInventoryItems *>(pElement->m_pArguments) : nullptr;
        if (!pArgs)
            return 1;
        // Done before Self is read from the record, as this script takes the arguments directly
        // from the element and not through g_GetAIArgs.
        pArgs->Resolve();
        PSInventory Inventory(pArgs->Self);
        // No animation or effect is played here, and it does not matter which step was reached:
        // the hands are set to both wished stacks in one go.
        Inventory.HoldStacks(pArgs->LeftStack, pArgs->RightStack);
        if (!pArgs->Self.IsPlayer())
            Inventory.MergeStacks();
        return 1;
    }

    // Both hands at once; putting away when both stacks are below 0.
    TSBool AI_HoldInventoryItems_Base(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems_Base>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self  = pArgs->Self;
        // Both stacks must be below 0 to count as putting away. A wish of (-1, 5) is a draw, and
        // its empty left hand gives the one-handed action for the right.
        bool const    bAway = pArgs->LeftStack < 0 && pArgs->RightStack < 0;
        PSInventory   Inventory(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The stacks to animate: when putting away they are the ones in the hands, since the
            // record then holds only negative numbers.
            TSI32 const iLeft    = bAway ? Inventory.GetLeftHoldStack() : pArgs->LeftStack;
            TSI32 const iRight   = bAway ? Inventory.GetRightHoldStack() : pArgs->RightStack;
            // Kept in the record because step 1 empties the hands before it plays its half and
            // could no longer ask them what they held.
            pArgs->HeldLeft      = iLeft;
            pArgs->HeldRight     = iRight;
            int const iLeftUse   = Inventory.GetUseType(iLeft);
            int const iRightUse  = Inventory.GetUseType(iRight);
            int const iLeftHold  = Inventory.GetHoldType(iLeft);
            int const iRightHold = Inventory.GetHoldType(iRight);
            // The effect takes its material from the right stack alone, and it also starts when
            // the put-away is silent. It must come before the hands are emptied in step 1.
            if (bAway)
                g_AIStartDrawEffect(Self, Inventory.GetEffectMaterial(iRight), false);
            // Drawing runs Begin and then End forwards; putting away runs the same movement in
            // reverse, End backwards here and Begin backwards in step 1. This half is left out for
            // a silent put-away, or when either stack has use type 0, and control goes straight on
            // to step 1.
            if (!(bAway && (iLeftUse == 0 || iRightUse == 0 || pArgs->SilentPutAway)) &&
                !g_AIPlayHold(a_pUnit, Self, g_AIHoldAction(iLeftHold, iRightHold), iLeftHold, iRightHold, iLeftUse,
                              iRightUse, bAway ? g_strPhase_End : g_strPhase_Begin, bAway))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The change itself lies between the two halves, so the items appear or vanish in the
            // middle of the movement.
            Inventory.HoldStacks(pArgs->LeftStack, pArgs->RightStack);
            TSI32 iLeft  = pArgs->HeldLeft;
            TSI32 iRight = pArgs->HeldRight;
            bool  bPlay  = !pArgs->SilentPutAway;
            // When drawing, the hands are asked what they really hold now. If neither took a
            // stack, the closing half is dropped. The silent flag counts only for putting away, so
            // a draw after a silent put-away is still shown.
            if (!bAway)
            {
                iLeft  = Inventory.GetLeftHoldStack();
                iRight = Inventory.GetRightHoldStack();
                g_AIStartDrawEffect(Self, Inventory.GetEffectMaterial(iRight), true);
                bPlay = iLeft >= 0 || iRight >= 0;
            }
            int const iLeftHold  = Inventory.GetHoldType(iLeft);
            int const iRightHold = Inventory.GetHoldType(iRight);
            if (bPlay && !g_AIPlayHold(a_pUnit, Self, g_AIHoldAction(iLeftHold, iRightHold), iLeftHold, iRightHold,
                                       Inventory.GetUseType(iLeft), Inventory.GetUseType(iRight),
                                       bAway ? g_strPhase_Begin : g_strPhase_End, bAway))
                return TSFalse;
        }
        return TSTrue;
    }

    // One hand: the left one, or the right one with the weapon effects.
    template <typename R>
    TSBool HoldOneHand(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit, bool a_bRight)
    {
        // R may be any record with Self, Stack, HeldLeft and SilentPutAway, which lets both
        // one-hand commands share this body.
        auto * pArgs = g_GetAIArgs<R>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const     Self   = pArgs->Self;
        bool const       bAway  = pArgs->Stack < 0;
        bCString const & strAct = a_bRight ? g_strAction_HoldRight : g_strAction_HoldLeft;
        PSInventory      Inventory(Self);
        // The other hand is passed as 0 for both hold and use type, so animation and pose are
        // chosen as if it were empty, whatever it holds. The direction comes from bAway: backwards
        // for putting away, forwards for drawing.
        auto             Play = [&](TSI32 a_iStack, bCString const & a_strPhase)
        {
            int const iHold = Inventory.GetHoldType(a_iStack);
            int const iUse  = Inventory.GetUseType(a_iStack);
            return a_bRight ? g_AIPlayHold(a_pUnit, Self, strAct, 0, iHold, 0, iUse, a_strPhase, bAway)
                            : g_AIPlayHold(a_pUnit, Self, strAct, iHold, 0, iUse, 0, a_strPhase, bAway);
        };
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TSI32 const iStack =
                bAway ? (a_bRight ? Inventory.GetRightHoldStack() : Inventory.GetLeftHoldStack()) : pArgs->Stack;
            // HeldLeft carries the stack of whichever hand is handled, the right one included,
            // over to step 1.
            pArgs->HeldLeft = iStack;
            if (a_bRight && bAway)
                g_AIStartDrawEffect(Self, Inventory.GetEffectMaterial(iStack), false);
            // A silent put-away, or one of a stack with use type 0, skips the first half. A draw
            // is never skipped here.
            bool const bSkip = bAway && (Inventory.GetUseType(iStack) == 0 || pArgs->SilentPutAway);
            if (!bSkip && !Play(iStack, bAway ? g_strPhase_End : g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Only the handled hand is set, and only after HeldLeft has been stored; a negative
            // stack empties it.
            if (a_bRight)
                Inventory.HoldRightStack(pArgs->Stack);
            else
                Inventory.HoldLeftStack(pArgs->Stack);
            // For a put-away the stored stack is shown, as the hand is empty by now. For a draw
            // the hand is read back, and a hand that stayed empty plays no closing half.
            TSI32 iStack = pArgs->HeldLeft;
            bool  bPlay  = !pArgs->SilentPutAway;
            if (!bAway)
            {
                iStack = a_bRight ? Inventory.GetRightHoldStack() : Inventory.GetLeftHoldStack();
                if (a_bRight)
                    g_AIStartDrawEffect(Self, Inventory.GetEffectMaterial(iStack), true);
                bPlay = iStack >= 0;
            }
            if (bPlay && !Play(iStack, bAway ? g_strPhase_Begin : g_strPhase_End))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool AI_HoldLeftInventoryItem_Base(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                         gCScriptProcessingUnit *                a_pUnit)
    {
        return HoldOneHand<gSArgsFor__AI_HoldLeftInventoryItem_Base>(a_Stack, a_pUnit, false);
    }

    TSBool AI_HoldRightInventoryItem_Base(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                          gCScriptProcessingUnit *                a_pUnit)
    {
        return HoldOneHand<gSArgsFor__AI_HoldRightInventoryItem_Base>(a_Stack, a_pUnit, true);
    }

    // A torch in the left hand dropped into the world as the world's torch;
    // one stays in the hand (a single torch is doubled first).
    TSBool DropTorch(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_OnTorchUpdate("OnTorchUpdate");

        // The caller above passes a plain gSAIScriptArgs, so the character comes from its
        // SelfProxy and not from a typed record. The count is tested first because an empty stack
        // has no top element.
        auto *        pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr;
        Entity const  Self(pArgs ? pArgs->SelfProxy.GetEntity() : nullptr);
        PSInventory   Inventory(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Anything but a torch in the left hand ends the command with success, so callers need
            // not test for a torch themselves.
            if (Inventory.GetUseType(Inventory.GetLeftHoldStack()) != g_iHoldUseTorch)
                return TSTrue;
            if (!g_AIPlay(a_pUnit, Self, None,
                          Self.GetOverlayAni(g_strAction_Drop, g_iHoldUseTorch, g_strPhase_Begin, 0), false, 1.0f,
                          true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // With an amount of 1 the stack is set to 2, one torch is dropped and 1 remains. With
            // 5 nothing is added and 4 remain.
            TSI32 const iLeft = Inventory.GetLeftHoldStack();
            if (Inventory.GetAmount(iLeft) < 2)
                Inventory.SetAmount(iLeft, 2);
            // The dropped torch is made the world's torch before OnTorchUpdate is called, so that
            // script finds the new one in place.
            Entity::SetWorldTorch(Inventory.DropLeftHoldItem());
            s_OnTorchUpdate(Self, None);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetOverlayAni(g_strAction_Drop, g_iHoldUseTorch, g_strPhase_End, 0),
                          false, 1.0f, true))
                return TSFalse;
        }
        return TSTrue;
    }

    // The strings are the names by which gCAICommand objects call these functions, here and in
    // other commands, so a renamed command must be renamed at its callers as well.
    gCScriptAIFunctionRegistration const s_Reg_AI_HoldInventoryItems("_AI_HoldInventoryItems", &AI_HoldInventoryItems,
                                                                     __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_HoldInventoryItems_Base("_AI_HoldInventoryItems_Base",
                                                                          &AI_HoldInventoryItems_Base, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_HoldLeftInventoryItem_Base("_AI_HoldLeftInventoryItem_Base",
                                                                             &AI_HoldLeftInventoryItem_Base, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_HoldRightInventoryItem_Base("_AI_HoldRightInventoryItem_Base",
                                                                              &AI_HoldRightInventoryItem_Base,
                                                                              __FILE__);
    gCScriptAIFunctionRegistration const s_RegDropTorch("DropTorch", &DropTorch, __FILE__);
    // Registered as an ordinary script because its signature differs from that of the AI commands.
    // The name must stay the same as the one given to AISetExitScript.
    gCScriptRegistration const           s_RegOnExitHold("OnExitHold", &OnExitHold, __FILE__);
} // namespace
