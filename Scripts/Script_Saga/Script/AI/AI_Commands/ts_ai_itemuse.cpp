/*
 * Builds the item commands on top of the hold command: most of them find or create a stack, have
 * it put into a hand, and play an animation in two halves with the real change to the inventory
 * between them. Progress is kept by gCScriptSteps, and a TSFalse from an animation or sub-command
 * leaves the function at once. Values needed in several steps are therefore worked out before the
 * first step, on each entry. Items held only for show are provided as hidden stacks, which eating
 * and drinking do not use up.
 */
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiitemhands.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"

// Using items: holding two given items (two of one kind held as two), moving
// an item from one hand to the other, picking an item up (the player's
// theft perceived by every NPC), eating or drinking one, and enjoying a
// smoke or a drink for a while.

namespace
{
    // Staff and fist serve as the fixed pair for the transfer animation, whatever is really moved.
    // The any-state value is passed where an animation lookup asks for a state.
    constexpr int   g_iUseFist     = 8;
    constexpr int   g_iUseStaff    = 12;
    constexpr int   g_iUseTorch    = 16;
    constexpr int   g_iMelee       = 2;
    constexpr int   g_iAnyAniState = 30;
    constexpr float g_fReachAbove  = 50.0f;

    // The hold types' names (gEItemHoldType), for the enjoy action.
    char const * const g_arrUseHoldNames[] = {
        "None", "1H",    "2H",     "BS",         "Arrow",        "Bow",           "CrossBow",
        "Bolt", "Fist",  "Shield", "Armor",      "Helmet",       "Staff",         "Amulet",
        "Ring", "Rune",  "Torch",  "CarryFront", "Axe",          "Apple",         "Bread",
        "Jar",  "Joint", "Meat",   "Potion",     "Saringda",     "Saw",           "Scoop",
        "Stew", "Cast",  "Magic",  "FocusCast",  "MagicMissile", "MagicFireball", "MagicIcelance",
        "Flute"};

    bCString UseHoldName(int a_iHold)
    {
        // The table is indexed by the hold type's number, so its order must follow that numbering:
        // 22 gives Joint and 35, the last entry, gives Flute. A negative number, or 36 and above,
        // gives an empty name instead of reading outside the table.
        constexpr int iCount = static_cast<int>(sizeof(g_arrUseHoldNames) / sizeof(g_arrUseHoldNames[0]));
        return bCString(a_iHold >= 0 && a_iHold < iCount ? g_arrUseHoldNames[a_iHold] : "");
    }

    // Goes through the whole hold command by name, so dropping a torch, transfers and putting away
    // happen here as well.
    TSBool UseCallHold(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                       Entity const & a_Self, TSI32 a_iLeft, TSI32 a_iRight, bool a_bSilent)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
        if (pRecord)
            pRecord->Set(a_Self, a_iLeft, a_iRight, a_bSilent);
        return s_Hold(a_Stack, a_pUnit, pRecord);
    }

    // Meant as the wished left stack of a hold call: a torch is wished for again and so stays in
    // the hand, while -1 has anything else put away.
    TSI32 UseTorchInLeft(PSInventory const & a_Inventory)
    {
        TSI32 const iLeft = a_Inventory.GetLeftHoldStack();
        return a_Inventory.GetUseType(iLeft) == g_iUseTorch ? iLeft : -1;
    }

    TSBool AI_HoldItems(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_HoldItems>(a_Stack);
        if (!pArgs)
            return TSTrue;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSInventory Inventory(pArgs->Self);
            TSI32       iLeft  = -1;
            TSI32       iRight = -1;
            // Two hands need two stacks even for one kind of item. Two pieces are assured in one
            // stack, then one is split off for the right hand; asking twice for one piece could
            // name the same stack both times.
            if (pArgs->LeftItem == pArgs->RightItem)
            {
                iLeft  = Inventory.AssureItems(pArgs->LeftItem, 2, gEStackType_Hidden);
                iRight = Inventory.SplitStack(iLeft, 1);
            }
            else
            {
                iLeft  = Inventory.AssureItems(pArgs->LeftItem, 1, gEStackType_Hidden);
                iRight = Inventory.AssureItems(pArgs->RightItem, 1, gEStackType_Hidden);
            }
            // Ends before the hold command is called, so hands that are already right show no
            // movement.
            if (Inventory.IsHoldingStacks(iLeft, iRight))
                return TSTrue;
            if (!UseCallHold(a_Stack, a_pUnit, pArgs->Self, iLeft, iRight, false))
                return TSFalse;
        }
        return TSTrue;
    }

    // An empty hand turns the movement round: the other phase is played, backwards. From left to
    // right the two calls give Begin and End forwards; from right to left they give End backwards
    // and then Begin backwards, the same animation in full reverse.
    bool UsePlayTransfer(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bool a_bEmpty,
                         bCString const & a_strPhaseWhenFull)
    {
        static gCScriptByName const s_IsMoving("IsMoving");
        bCString const &            strOther = a_strPhaseWhenFull == g_strPhase_End ? g_strPhase_Begin : g_strPhase_End;
        bCString const &            strPhase = a_bEmpty ? strOther : a_strPhaseWhenFull;
        int const                   iPose    = PSCombatSystem(a_Self).GetCombatPose(g_iUseFist, g_iUseStaff);
        if (s_IsMoving(a_Self, None) == 0)
            a_Self.StartPlayAni(
                a_Self.GetAni(g_strAction_Transfer, 0, g_iUseStaff, strPhase, 1, false, iPose, g_iAnyAniState, false),
                1.0f, a_bEmpty);
        return g_AIPlay(a_pUnit, a_Self, None, a_Self.GetOverlayAni(g_strAction_Transfer, g_iUseStaff, strPhase, iPose),
                        a_bEmpty, 1.0f, true);
    }

    // Moves a stack to the opposite hand, whichever hand it is in. The hold command uses this when
    // the stack wanted on the right is in the left hand.
    TSBool AI_TransferItem(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_TransferItem>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        PSInventory   Inventory(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TSI32 const iLeft  = Inventory.GetLeftHoldStack();
            TSI32 const iRight = Inventory.GetRightHoldStack();
            if (pArgs->Stack == -1 || (iLeft < 0 && iRight < 0))
                return TSTrue;
            // With both hands full the hand that does not hold the stack is emptied first, so only
            // the wanted stack crosses in the swap. If neither hand holds it there is nothing to
            // move. With just one hand full, its stack is moved without being compared with the
            // wanted one.
            if (iLeft >= 0 && iRight >= 0)
            {
                if (iLeft == pArgs->Stack)
                    Inventory.HoldRightStack(-1);
                else if (iRight == pArgs->Stack)
                    Inventory.HoldLeftStack(-1);
                else
                    return TSTrue;
            }
            if (!UsePlayTransfer(a_pUnit, Self, Inventory.GetLeftHoldStack() < 0, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The swap stands between the two halves of the animation. The use type below is read
            // after it, so it belongs to the stack that has just arrived on the right.
            Inventory.SwapHoldSlots();
            PSCombatSystem const Combat(Self);
            int const            iRightUse = Inventory.GetUseType(Inventory.GetRightHoldStack());
            // A right-hand stack that together with a fist counts as melee gets the character's
            // own fist item in the left hand, which the swap may have left empty.
            if (static_cast<int>(PSCombatSystem::GetFakeCombatMode(gEItemUseType_Fist,
                                                                   static_cast<gEItemUseType>(iRightUse))) == g_iMelee)
                Inventory.HoldLeftStack(Inventory.AssureItems(Combat.GetLeftFistItem(), 1, gEStackType_Hidden));
            if (!UsePlayTransfer(a_pUnit, Self, Inventory.GetRightHoldStack() < 0, g_strPhase_End))
                return TSFalse;
        }
        return TSTrue;
    }

    // The height difference decides the action: exactly 50 still counts as taking, and only more
    // than that as reaching.
    TSBool AI_TakeItem(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_TakeItem>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        Entity const  Item = pArgs->Target;
        gCScriptSteps Steps(a_Stack);
        // Reaching up for what lies above, taking from below.
        bCString const & strAction =
            Self.GetDirectionTo(Item).GetY() <= g_fReachAbove ? g_strAction_Take : g_strAction_Reach;
        // The use type of the left hand goes into the lookup, so the animation suits what is held
        // there. The right hand is passed as 0.
        auto Play = [&](bCString const & a_strPhase)
        {
            return g_AIPlay(
                a_pUnit, Self, None,
                Self.GetAni(strAction, g_AILeftUseType(Self), 0, a_strPhase, 1, false, 0, g_iAnyAniState, false), false,
                1.0f);
        };
        if (Steps.Run(0) && !Play(g_strPhase_Begin))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Sent before the item goes into the inventory. No owner is checked here; it goes out
            // for the player only, whatever is taken.
            if (Self.IsPlayer())
                gSAIReaction::GetCurrent().BroadcastToNPCs(Item, g_ScriptOf("AssessTheft"));
            // An item that no longer exists is skipped, and the closing half is still played.
            if (Item != None)
                PSInventory(Self).InsertStack(Item);
            if (!Play(g_strPhase_End))
                return TSFalse;
        }
        return TSTrue;
    }

    // Stack is what gets used up and HoldStack what is seen in the hand; they may differ. The
    // right hand is filled, the animation begun, one piece consumed, and the hand emptied again,
    // while a torch on the left stays throughout.
    TSBool AI_Consume(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Consume>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        PSInventory   Inventory(Self);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // A HoldStack of -1 means none was given, so a hidden piece of the same template is
            // provided for the hand.
            TSI32 const iHold = pArgs->HoldStack == -1 ? Inventory.AssureItems(Inventory.GetTemplateItem(pArgs->Stack),
                                                                               1, gEStackType_Hidden)
                                                       : pArgs->HoldStack;
            if (!UseCallHold(a_Stack, a_pUnit, Self, UseTorchInLeft(Inventory), iHold, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !g_AIPlay(a_pUnit, Self, None, Self.GetOverlayAni(pArgs->Animation, 0, g_strPhase_Begin, 0),
                                      false, 1.0f, true))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The material is read from the right hand, so this must run before step 3 empties it.
            // A material M gives eff_item_M_use_01. A command left before this step has used
            // nothing up.
            EffectSystem::StartEffect(bCString("eff_item_") +
                                          Inventory.GetEffectMaterial(Inventory.GetRightHoldStack()) +
                                          bCString("_use_01"),
                                      Self);
            // What the NPC only holds for the show is not used up.
            if (Inventory.GetStackType(pArgs->Stack) != gEStackType_Hidden)
                Inventory.ConsumeItems(pArgs->Stack, 1);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetOverlayAni(pArgs->Animation, 0, g_strPhase_End, 0), false, 1.0f,
                          true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The left stack is looked up again and not remembered from step 0.
        if (Steps.Run(3) && !UseCallHold(a_Stack, a_pUnit, Self, UseTorchInLeft(Inventory), -1, true))
            return TSFalse;
        return TSTrue;
    }

    // Female characters play one short action and are done; the others take the item out, loop the
    // enjoy animation and put the item away.
    TSBool AI_Enjoy(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Action("_AI_Action");
        static gCAICommand const s_LoopAction("_AI_LoopAction");

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Enjoy>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const   Self = pArgs->Self;
        PSNpc const    Npc(Self);
        bool const     bFemale = static_cast<gEGender>(Npc.PropertyGender) == gEGender_Female;
        PSInventory    Inventory(Self);
        // Done on every entry and outside the steps, because the helpers below need the stack and
        // its hold type in whichever step runs.
        TSI32 const    iItem    = Inventory.AssureItems(pArgs->RightItem, 1, gEStackType_Hidden);
        int const      iHold    = Inventory.GetHoldType(iItem);
        // The action's name ends in the hold type's name, so hold type 22 gives the enjoy action
        // followed by Joint. A type outside the table adds nothing.
        bCString const strEnjoy = g_strAction_Enjoy + UseHoldName(iHold);
        // Uses the stack found above and not the hand, so it works before the item is held and
        // after it has been put away.
        auto           PlayHand = [&](bool a_bBackwards)
        {
            return g_AIPlayHold(a_pUnit, Self, g_strAction_HoldRight, 0, iHold, 0, Inventory.GetUseType(iItem),
                                g_strPhase_Begin, a_bBackwards);
        };
        auto PlayEnjoy = [&](bCString const & a_strPhase) {
            return g_AIPlay(a_pUnit, Self, None, Self.GetAni(strEnjoy, a_strPhase, 1, false, 0, g_iAnyAniState), false,
                            1.0f);
        };
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && bFemale)
        {
            bool const bHuman  = static_cast<gESpecies>(Npc.PropertySpecies) == gESpecies_Human;
            auto *     pRecord = g_MakeAIArgs<gSArgsFor__AI_Action>();
            if (pRecord)
                pRecord->Set(Self, None, bHuman ? g_strAction_BabeAmbient : g_strAction_Ambient,
                             ScriptActionTimer::ActShort());
            if (!s_Action(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Step 0 did all there is for a female character, so the command ends here and the
            // steps below are for the others only.
            if (bFemale)
                return TSTrue;
            if (!PlayHand(false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The item enters the hand after the reaching movement of step 1 and before the enjoy
            // animation starts.
            Inventory.HoldRightStack(iItem);
            if (!PlayEnjoy(g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            PSRoutine Routine(Self);
            // The command time is set to the state time before the loop action starts. The cast
            // cuts off the fraction, so 12.9 becomes 12.
            Routine.PropertyCommandTime = static_cast<TSI32>(static_cast<TSF32>(Routine.PropertyStateTime));
            auto * pRecord              = g_MakeAIArgs<gSArgsFor__AI_LoopAction>();
            if (pRecord)
                pRecord->Set(Self, strEnjoy, ScriptActionTimer::ActShort());
            if (!s_LoopAction(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4) && !PlayEnjoy(g_strPhase_End))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            // The hand is emptied first, then the movement of step 1 is played in reverse.
            Inventory.HoldRightStack(-1);
            if (!PlayHand(true))
                return TSFalse;
        }
        return TSTrue;
    }

    // Other commands reach these functions by these strings: _AI_HoldItems is called when an
    // object is used, and _AI_TransferItem by the hold command.
    gCScriptAIFunctionRegistration const s_Reg_AI_HoldItems("_AI_HoldItems", &AI_HoldItems, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_TransferItem("_AI_TransferItem", &AI_TransferItem, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_TakeItem("_AI_TakeItem", &AI_TakeItem, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_Consume("_AI_Consume", &AI_Consume, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_Enjoy("_AI_Enjoy", &AI_Enjoy, __FILE__);
} // namespace
