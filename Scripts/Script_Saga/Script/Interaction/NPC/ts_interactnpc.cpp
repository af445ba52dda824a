/*
 * Tests whether an NPC may use an object, walks it there and plays out its stay, after which its
 * routine continues. The two CanInteract functions are plain scripts that answer 0 or 1 at once.
 * The others are AI functions that work in numbered steps on the state stack: each starts an AI
 * command and returns TSFalse as soon as that command does, or goes on to the next step. Most
 * stays share one template driven by a table, while the lizard's sword practice has its own
 * sequence.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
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
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// What NPCs do at objects of their routines: the tests of a free place and
// of a male user, the walk to the place, and the places of gnomes, lizards
// and ogres (a pose, empty hands or a weapon, an action for a while, then
// the routine goes on).

namespace
{
    // An object with no slots at all sets no limit and passes. Example: 0 slots gives 1; 2 slots
    // with both taken gives 0; 2 slots with one free gives 1.
    std::intptr_t CanInteract_NPC(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        PSInteraction const Object(Call.Other);
        return Object.GetSlotCount() <= 0 || Object.HasFreeSlot() ? 1 : 0;
    }

    // Only gEGender_Female is turned away, so any other gender value goes on to the test for a
    // free slot. That test is called by name, so both scripts share one rule about slots.
    std::intptr_t CanInteract_Male(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_CanInteract("CanInteract_NPC");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (PSNpc(Call.Self).PropertyGender == gEGender_Female)
            return 0;
        return s_CanInteract(Call.Self, Call.Other, 0);
    }

    // Three steps: a delay, the walk, then the decision whether the routine goes on. PreInteract
    // functions can run it as a command of their own and add steps after it.
    TSBool PreInteract_NPC_Goto(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_Delay("_AI_Delay");
        static gCAICommand const    s_Goto("_AI_Goto_Ext");
        static gCScriptByName const s_EndGoto("EndGoto");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Delay>();
            // The record may be null, and then it is simply not filled; the command is called with
            // it all the same. The other steps in this code follow the same pattern, and none of
            // them frees the record after handing it over.
            if (pRecord)
                pRecord->Set(Args.Self);
            if (!s_Delay(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        // Checked between steps, so that nothing further is started once the sequence is over; the
        // result is then TSTrue, as at a normal end.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The callback is set in the same step as the walk and before it, so it is in place
            // when the goto command starts.
            PSRoutine(Args.Self).AISetTaskCallback(bCString("OnRoutine"));
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Goto_Ext>();
            if (pRecord)
                pRecord->Set(Args.Self, Args.Other, 1, 1);
            if (!s_Goto(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // EndGoto is asked only when this step runs, because && stops at a false left side. An
        // answer of 0 lets the routine continue from here; any other answer leaves it as it is.
        if (Steps.Run(2) && s_EndGoto(Args.Self, None, 0) == 0)
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // How long a stay lasts: a fixed 10, or a short or long time that ScriptActionTimer supplies
    // when the stay begins.
    enum ENpcDuration
    {
        ENpcDuration_Ten,
        ENpcDuration_Short,
        ENpcDuration_Long
    };

    // One row of the table of places: which action is played, in which pose, and for how long.
    struct SNpcPlace
    {
        // Holds the address of a shared action string, not a copy, so the text itself is read only
        // when a place is used.
        bCString const * pAction;
        int              iAniState; // -1: the action alone, pose and hands kept
        ENpcDuration     enuDuration;
    };

    // Each value is the row number in g_arrNpcPlaces, so both must keep the same order. Example:
    // ENpcPlace_LizardBench is 6, and row 6, counted from 0, is the one with gEAniState_SitBench.
    enum ENpcPlace
    {
        ENpcPlace_GnomeChest,
        ENpcPlace_GnomePlunder,
        ENpcPlace_GnomeStand,
        ENpcPlace_GnomeSitGround,
        ENpcPlace_LizardStand,
        ENpcPlace_LizardSitGround,
        ENpcPlace_LizardBench,
        ENpcPlace_OgreStand,
        ENpcPlace_OgreSitGround
    };

    // A new row belongs at the same position as its enumerator; one put in the middle shifts the
    // places after it. The three Stand places carry -1 and so play their action without a change
    // of pose, while the chest and plunder rows ask for gEAniState_Stand explicitly.
    SNpcPlace const g_arrNpcPlaces[] = {
        {&g_strAction_OpenChest, gEAniState_Stand, ENpcDuration_Ten},
        {&g_strAction_Plunder, gEAniState_Stand, ENpcDuration_Short},
        {&g_strAction_Ambient, -1, ENpcDuration_Long},
        {&g_strAction_Ambient, gEAniState_SitGround, ENpcDuration_Long},
        {&g_strAction_Ambient, -1, ENpcDuration_Long},
        {&g_strAction_Ambient, gEAniState_SitGround, ENpcDuration_Long},
        {&g_strAction_Ambient, gEAniState_SitBench, ENpcDuration_Long},
        {&g_strAction_Ambient, -1, ENpcDuration_Long},
        {&g_strAction_Ambient, gEAniState_SitGround, ENpcDuration_Long},
    };

    // Turns the kind of duration into a number for the action commands. A value outside the enum
    // falls in with ENpcDuration_Ten and gives 10.
    int NpcPlaceDuration(ENpcDuration a_enuDuration)
    {
        switch (a_enuDuration)
        {
        case ENpcDuration_Short:
            return ScriptActionTimer::ActShort();
        case ENpcDuration_Long:
            return ScriptActionTimer::ActLong();
        case ENpcDuration_Ten:
        default:
            return 10;
        }
    }

    // One body for all the simple places; PLACE selects the row at compile time, so each place
    // becomes a function of its own that can be registered by address.
    template <ENpcPlace PLACE>
    TSBool InteractNpcPlace(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_InteractAction("_AI_InteractAction");
        static gCAICommand const s_Action("_AI_Action");
        SNpcPlace const &        Place = g_arrNpcPlaces[PLACE];
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            int const iDuration = NpcPlaceDuration(Place.enuDuration);
            // A pose of 0 or more goes to _AI_InteractAction, which gets the same pose twice and
            // two empty templates. With -1 the plain _AI_Action is used, whose record has no field
            // for pose or items. Example: Interact_Ogre_Stand takes the second way,
            // Interact_Ogre_SitGround the first.
            if (Place.iAniState >= 0)
            {
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_InteractAction>();
                if (pRecord)
                    pRecord->Set(Args.Self, Args.Other, *Place.pAction, Place.iAniState, Place.iAniState, Template(),
                                 Template(), iDuration);
                if (!s_InteractAction(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
            else
            {
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Action>();
                if (pRecord)
                    pRecord->Set(Args.Self, Args.Other, *Place.pAction, iDuration);
                if (!s_Action(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        // Reached only after the action command has returned true; without this call the function
        // would end without telling the routine to go on.
        if (Steps.Run(1))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // The lizard takes a two-handed weapon in hand, plays three swings one after the other and
    // then lets its routine go on.
    TSBool Interact_Lizard_PracticeSword(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                         gCScriptProcessingUnit *                a_pUnit)
    {
        static gCAICommand const  s_Hold("_AI_HoldInventoryItems");
        static char const * const s_arrSwings[] = {"Lizard_Stand_None_1H_S1_AttackLeft_00_N_Fwd_00_%_00_P0_0.fxm",
                                                   "Lizard_Stand_None_1H_S1_AttackRight_00_N_Fwd_00_%_00_P0_0.fxm",
                                                   "Lizard_Stand_None_1H_S1_Attack_03_N_Fwd_00_%_00_P0_0.fxm"};
        gSInteractArgs const      Args(a_Stack);
        gCScriptSteps             Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSInventory Inventory(Args.Self);
            TSI32       iWeapon = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
            // The equipped melee weapon is used only if it is two-handed. Otherwise, or with an
            // empty slot, AssureItems supplies the stack index of one It_2H_Obsidian_Sharp in a
            // hidden stack. The test for a negative index comes first so that the use type is not
            // asked for an empty slot.
            if (iWeapon < 0 || Inventory.GetUseType(iWeapon) != gEItemUseType_2H)
                iWeapon = Inventory.AssureItems(Template(bCString("It_2H_Obsidian_Sharp")), 1, gEStackType_Hidden);
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            if (pRecord)
                pRecord->Set(Args.Self, -1, iWeapon, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        // The swings take steps 1, 2 and 3, which is why the closing step is 4. Another swing
        // would need the loop bound raised and the closing step moved to 5, or two blocks would
        // share a number.
        for (int i = 0; i < 3; ++i)
        {
            if (Steps.IsOver())
                return TSTrue;
            if (Steps.Run(1 + i) && !g_InteractPlay(a_pUnit, Args.Self, None, bCString(s_arrSwings[i])))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // Plain scripts and AI functions have different signatures and so use different registration
    // classes. The former are called through gCScriptByName, the latter through gCAICommand.
    gCScriptRegistration const           s_RegCanInteract_NPC("CanInteract_NPC", &CanInteract_NPC, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Male("CanInteract_Male", &CanInteract_Male, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC_Goto("PreInteract_NPC_Goto", &PreInteract_NPC_Goto,
                                                                   __FILE__);
// NAME is used both for the variable and, as a string, for the registered name, so the two can't
// drift apart.
#define TS_NPC_PLACE(NAME, PLACE)                                                                                      \
    gCScriptAIFunctionRegistration const s_Reg##NAME(#NAME, &InteractNpcPlace<PLACE>, __FILE__);
    TS_NPC_PLACE(Interact_Gnome_Chest, ENpcPlace_GnomeChest)
    TS_NPC_PLACE(Interact_Gnome_Plunder, ENpcPlace_GnomePlunder)
    TS_NPC_PLACE(Interact_Gnome_Stand, ENpcPlace_GnomeStand)
    TS_NPC_PLACE(Interact_Gnome_SitGround, ENpcPlace_GnomeSitGround)
    TS_NPC_PLACE(Interact_Lizard_Stand, ENpcPlace_LizardStand)
    TS_NPC_PLACE(Interact_Lizard_SitGround, ENpcPlace_LizardSitGround)
    TS_NPC_PLACE(Interact_Lizard_Bench, ENpcPlace_LizardBench)
    TS_NPC_PLACE(Interact_Ogre_Stand, ENpcPlace_OgreStand)
    TS_NPC_PLACE(Interact_Ogre_SitGround, ENpcPlace_OgreSitGround)
#undef TS_NPC_PLACE
    gCScriptAIFunctionRegistration const s_RegInteract_Lizard_PracticeSword("Interact_Lizard_PracticeSword",
                                                                            &Interact_Lizard_PracticeSword, __FILE__);
} // namespace
