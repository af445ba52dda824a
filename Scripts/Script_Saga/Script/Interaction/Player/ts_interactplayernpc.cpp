/*
 * Decides what using another character does, by its AI mode, and carries it out. Small check
 * scripts answer 1 or 0 for looting, helping up and talking; the creature checks build on the loot
 * check and, as a side effect, fill the body's inventory before it is looted. A flag on that
 * inventory keeps the plunder from being created twice. The actions are step functions entered
 * again until they return TSTrue, and they end by handing the player back to the routine or to a
 * talk reaction. Scripts reach one another by registered name, so the names are part of the
 * contract.
 */
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <utility>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// What the player does to another character by using it: loots a body that
// is down or dead (through the loot page, or at once), helps a downed one
// up, talks to a standing one; the plunder that animals and monsters get
// the first time the player may loot them; and the two scenes of the
// game's start, waking Sara and looting with a comment.

namespace
{
    // Reads the mode without any test of its own; the loot, wake and talk checks call
    // LootHasRoutine first.
    gEAIMode LootAIModeOf(Entity const & a_Character)
    {
        return PSRoutine(a_Character).PropertyAIMode.Get();
    }

    // The comparison with None comes first, so the routine is looked at only for an entity that
    // exists.
    bool LootHasRoutine(Entity const & a_Character)
    {
        return a_Character != None && PSRoutine(a_Character).IsValid();
    }

    // Accepts a body that is down or dead. The creature checks further down also ask this script,
    // through LootAllowed, so a change here alters the looting of animals and monsters as well.
    std::intptr_t CanInteract_Player_Loot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!LootHasRoutine(Call.Other))
            return 0;
        gEAIMode const enuMode = LootAIModeOf(Call.Other);
        return enuMode == gEAIMode_Down || enuMode == gEAIMode_Dead ? 1 : 0;
    }

    // Narrower than the loot check: a downed character passes both, a dead one passes only the
    // loot check.
    std::intptr_t CanInteract_Player_WaikUp(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return LootHasRoutine(Call.Other) && LootAIModeOf(Call.Other) == gEAIMode_Down ? 1 : 0;
    }

    // The opposite of the loot check for a character with a routine: exactly one of the two gives
    // 1. Without a routine both give 0.
    std::intptr_t CanInteract_Player_Talk(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!LootHasRoutine(Call.Other))
            return 0;
        gEAIMode const enuMode = LootAIModeOf(Call.Other);
        return enuMode != gEAIMode_Down && enuMode != gEAIMode_Dead ? 1 : 0;
    }

    // Goes by the interaction counter instead of the down mode. Looting opens once
    // Interact_Player_WakeUp_Sara has raised the counter, or at once if she is dead.
    std::intptr_t CanInteract_Player_Loot_Sara(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Other == None)
            return 0;
        return PSInteraction(Call.Other).GetInteractionCounter() > 0 || LootAIModeOf(Call.Other) == gEAIMode_Dead ? 1
                                                                                                                  : 0;
    }

    // Counterpart of the loot check above: with the counter at 0 and Sara alive this one gives 1
    // and the other 0; after the scene has raised the counter to 1 the answers swap.
    std::intptr_t CanInteract_Player_WakeUp_Sara(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                 std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Other == None)
            return 0;
        return PSInteraction(Call.Other).GetInteractionCounter() == 0 && LootAIModeOf(Call.Other) != gEAIMode_Dead ? 1
                                                                                                                   : 0;
    }

    // --- plunder ---

    struct SLootItems
    {
        // A count of 0 with a null template marks an unused slot, which LootCreate passes over.
        int          m_iCount;
        char const * m_pcTemplate;
    };

    // One row of fixed plunder. The trophy and the recipe trophy are separate gains: both need the
    // trophy skill, but only the second also needs the recipe in the player's inventory.
    struct SLootCreature
    {
        char const * m_pcScript;
        SLootItems   m_arrAlways[2];
        SLootItems   m_Trophy;       // with the trophy skill
        char const * m_pcRecipe;     // with the skill and this recipe ...
        SLootItems   m_RecipeTrophy; // ... this trophy
    };

    // A row's position is the INDEX of its CanInteractCreature, and the registration below takes
    // name and function from the same position, so rows can be reordered freely. Example: a boar
    // gives 1 It_Meat_Raw to anyone, 1 It_Fur_Boar as well with the trophy skill, and 1 It_Tusk on
    // top if the player also has It_Recipe_Tusk.
    SLootCreature const s_arrLootCreatures[] = {
        {"CanInteract_Player_Chicken", {{1, "It_Chicken_Raw"}, {0, nullptr}}, {0, nullptr}, nullptr, {0, nullptr}},
        {"CanInteract_Player_Cow",
         {{2, "It_Meat_Raw"}, {0, nullptr}},
         {0, nullptr},
         "It_Recipe_Horn",
         {1, "It_Horn_Brontok"}},
        {"CanInteract_Player_Nautilus", {{1, "It_Shell_Nautilus"}, {0, nullptr}}, {0, nullptr}, nullptr, {0, nullptr}},
        {"CanInteract_Player_Pig", {{1, "It_Meat_Raw"}, {0, nullptr}}, {0, nullptr}, nullptr, {0, nullptr}},
        {"CanInteract_Player_Boar",
         {{1, "It_Meat_Raw"}, {0, nullptr}},
         {1, "It_Fur_Boar"},
         "It_Recipe_Tusk",
         {1, "It_Tusk"}},
        {"CanInteract_Player_Dragonfly",
         {{1, "It_MothPowder"}, {0, nullptr}},
         {0, nullptr},
         "It_Recipe_Wing",
         {1, "It_Wings_Dragonfly"}},
        {"CanInteract_Player_Stingrat",
         {{1, "It_Meat_Raw"}, {0, nullptr}},
         {0, nullptr},
         "It_Recipe_Sting",
         {1, "It_Sting"}},
        {"CanInteract_Player_SwampMummy", {{1, "It_ColdHeart"}, {0, nullptr}}, {0, nullptr}, nullptr, {0, nullptr}},
        {"CanInteract_Player_Vulture", {{1, "It_Chicken_Raw"}, {0, nullptr}}, {0, nullptr}, nullptr, {0, nullptr}},
        {"CanInteract_Player_Wolf", {{1, "It_Teeth"}, {0, nullptr}}, {1, "It_Fur_Wolf"}, nullptr, {0, nullptr}},
        {"CanInteract_Player_Ghul", {{1, "It_Claw"}, {0, nullptr}}, {0, nullptr}, nullptr, {0, nullptr}},
        {"CanInteract_Player_GiantBug",
         {{1, "It_MothPowder"}, {0, nullptr}},
         {0, nullptr},
         "It_Recipe_Wing",
         {1, "It_Wing_Dragonfly"}},
        {"CanInteract_Player_Rotworm",
         {{2, "It_Teeth"}, {2, "It_Meat_Raw"}},
         {0, nullptr},
         "It_Recipe_Rotworm",
         {1, "It_Claw_Rotworm"}},
        {"CanInteract_Player_Brontok",
         {{2, "It_Meat_Raw"}, {0, nullptr}},
         {0, nullptr},
         "It_Recipe_Horn",
         {1, "It_Horn_Brontok"}},
        {"CanInteract_Player_AshBeast",
         {{4, "It_Teeth"}, {1, "It_Heart_Ashbeast"}},
         {1, "It_Fur_AshBeast"},
         nullptr,
         {0, nullptr}},
        {"CanInteract_Player_UndeadAshBeast", {{4, "It_Teeth"}, {1, "It_Bone"}}, {0, nullptr}, nullptr, {0, nullptr}},
        {"CanInteract_Player_GiantScorpion",
         {{1, "It_Claw_Scorpion"}, {0, nullptr}},
         {0, nullptr},
         "It_Recipe_Sting",
         {1, "It_Sting_Scorpion"}},
    };

    // One row of varying plunder: m_Always is created in any case, then the two slots of one of
    // the four rows. Neither skill nor recipe plays a part.
    struct SLootRandomCreature
    {
        char const * m_pcScript;
        SLootItems   m_Always;
        SLootItems   m_arrRows[4][2];
    };

    // Each creature fills all four rows, since the draw can land on any of them. To make a result
    // more likely, repeat it in several rows. Example: a skeleton gives 1 It_Bone and, if row 1 is
    // drawn, 1 It_Torch and 8 It_Gold.
    SLootRandomCreature const s_arrLootRandomCreatures[] = {
        {"CanInteract_Player_Gnome",
         {0, nullptr},
         {{{4, "It_Gold"}, {1, "It_Beet"}},
          {{3, "It_Gold"}, {1, "It_Meat_Fried"}},
          {{1, "It_Teeth"}, {1, "It_Gold"}},
          {{3, "It_Gold"}, {0, nullptr}}}},
        {"CanInteract_Player_LizardScout",
         {0, nullptr},
         {{{6, "It_Gold"}, {1, "It_Meat_Raw"}},
          {{1, "It_Po_Health_01"}, {0, nullptr}},
          {{8, "It_Gold"}, {0, nullptr}},
          {{9, "It_Gold"}, {0, nullptr}}}},
        {"CanInteract_Player_Skeleton",
         {1, "It_Bone"},
         {{{13, "It_Gold"}, {0, nullptr}},
          {{1, "It_Torch"}, {8, "It_Gold"}},
          {{3, "It_Po_Health_01"}, {4, "It_Gold"}},
          {{12, "It_Gold"}, {0, nullptr}}}},
        {"CanInteract_Player_Zezarodizev",
         {0, nullptr},
         {{{3, "It_Plant_Health_01"}, {0, nullptr}},
          {{2, "It_Plant_Berry"}, {1, "It_Plant_Health_02"}},
          {{5, "It_Plant"}, {1, "It_Plant_Mana_01"}},
          {{2, "It_Plant_Mana_02"}, {1, "It_Plant_Health_01"}}}},
        {"CanInteract_Player_LizardPriest",
         {0, nullptr},
         {{{12, "It_Gold"}, {1, "It_Po_Mana_01"}},
          {{10, "It_Gold"}, {2, "It_Scr_MinorHeal"}},
          {{9, "It_Gold"}, {1, "It_Scr_Skeleton"}},
          {{11, "It_Gold"}, {1, "It_Po_Health_01"}}}},
        {"CanInteract_Player_LizardWarrior",
         {0, nullptr},
         {{{12, "It_Gold"}, {1, "It_Po_Health_01"}},
          {{14, "It_Gold"}, {0, nullptr}},
          {{1, "It_Meat_Raw"}, {14, "It_Gold"}},
          {{3, "It_Meat_Raw"}, {0, nullptr}}}},
        {"CanInteract_Player_Ogre",
         {0, nullptr},
         {{{12, "It_Gold"}, {1, "It_Po_Health_02"}},
          {{4, "It_Meat_Raw"}, {1, "It_Pan"}},
          {{21, "It_Gold"}, {0, nullptr}},
          {{12, "It_Gold"}, {2, "It_Beer"}}}},
    };

    // An unknown template creates nothing.
    void LootCreate(PSInventory & a_Inventory, SLootItems const & a_Items)
    {
        // The null test has to come before the string is built from the pointer, as unused slots
        // hold a null template.
        if (a_Items.m_pcTemplate && a_Items.m_iCount > 0)
            a_Inventory.CreateItems(Template(bCString(a_Items.m_pcTemplate)), a_Items.m_iCount, gEStackType_Normal);
    }

    // A body without an inventory component counts as plundered, so the callers stop before
    // creating anything for it.
    bool LootIsPlundered(PSInventory const & a_Inventory)
    {
        gCInventory_PS const * const pInventory = a_Inventory.GetComponent();
        return !pInventory || pInventory->GetGeneratedPlunder();
    }

    // Marks the body for good as far as this code goes: nothing here sets the flag back to false.
    void LootSetPlundered(PSInventory const & a_Inventory)
    {
        if (gCInventory_PS * const pInventory = a_Inventory.GetComponent())
            pInventory->SetGeneratedPlunder(true);
    }

    // Asks the loot check by its registered name instead of calling the function directly. The
    // result is handed on unchanged, and the creature checks return that same value.
    TSI32 LootAllowed(Entity const & a_Player, Entity const & a_Creature, std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_CanLoot("CanInteract_Player_Loot");
        return s_CanLoot(a_Player, a_Creature, a_iArgument);
    }

    // A check with a side effect: the first time looting is allowed, it also creates the plunder
    // in the body. It may be asked many times for one body, and the plundered flag makes the later
    // calls return the permission alone.
    template <int INDEX>
    std::intptr_t CanInteractCreature(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iArgument)
    {
        SLootCreature const & Creature = s_arrLootCreatures[INDEX];
        gSScriptCall const    Call(a_pUnit, a_pSelf, a_pOther);
        TSI32 const           iAllowed = LootAllowed(Call.Self, Call.Other, a_iArgument);
        // A refused check leaves the flag alone, so a creature still standing gets its plunder
        // later, when it may be looted.
        if (iAllowed == 0 || Call.Other == None)
            return iAllowed;
        PSInventory Inventory(Call.Other);
        if (LootIsPlundered(Inventory))
            return iAllowed;
        for (SLootItems const & Items : Creature.m_arrAlways)
            LootCreate(Inventory, Items);
        PSSkills const Skills(Call.Self);
        // Skill and recipe count as they are at this first permitted check. A player who learns
        // the skill afterwards gains nothing from this body, because the flag is set below whether
        // or not a trophy was created.
        if (Skills.GetTrophy() > 0)
        {
            LootCreate(Inventory, Creature.m_Trophy);
            if (Creature.m_pcRecipe && PSInventory(Call.Self).HasItems(Template(bCString(Creature.m_pcRecipe)), 1))
                LootCreate(Inventory, Creature.m_RecipeTrophy);
        }
        LootSetPlundered(Inventory);
        return iAllowed;
    }

    // Works like CanInteractCreature, with one drawn row in place of the trophies.
    template <int INDEX>
    std::intptr_t CanInteractRandomCreature(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t a_iArgument)
    {
        SLootRandomCreature const & Creature = s_arrLootRandomCreatures[INDEX];
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        TSI32 const                 iAllowed = LootAllowed(Call.Self, Call.Other, a_iArgument);
        // The draw comes before the permission is tested, so each call uses up a random number,
        // even one that is refused or finds the body already plundered. Only the draw of the call
        // that creates the plunder has an effect.
        int                         iRow     = Entity::GetRandomNumber(4);
        // Keeps the index within the four rows whatever number comes back: 0, 1 and 2 choose their
        // own row, and all others, 3 included, choose the last.
        if (iRow < 0 || iRow > 2)
            iRow = 3;
        if (iAllowed == 0 || Call.Other == None)
            return iAllowed;
        PSInventory Inventory(Call.Other);
        if (LootIsPlundered(Inventory))
            return iAllowed;
        LootCreate(Inventory, Creature.m_Always);
        for (SLootItems const & Items : Creature.m_arrRows[iRow])
            LootCreate(Inventory, Items);
        LootSetPlundered(Inventory);
        return iAllowed;
    }

    // --- looting ---

    std::intptr_t AutoLoot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_LootFilter("InvFilter_Loot");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self == None || Call.Other == None)
            return 0;
        PSInventory Body(Call.Other);
        int         iMoved = 0;
        // Goes from the last stack to the first, so a stack that disappears when it is moved
        // doesn't shift the ones still to be visited. Going upwards would skip the stack that
        // slides into the gap.
        for (int i = Body.GetStackCount() - 1; i >= 0; --i)
        {
            // The filter may change the inventory: a stack gone is passed.
            if (i >= Body.GetStackCount() || s_LootFilter(Call.Other, None, i) <= 0)
                continue;
            int const iAmount = Body.GetAmount(i);
            if (iAmount <= 0)
                continue;
            // The log entry comes before the transfer because it reads the item at index i; once
            // the stack is moved, that index may refer to another stack or to none.
            Panelkit::PrintItemLog(Body.GetTemplateItem(i), iAmount);
            Body.TransferAmountTo(Call.Self, i, iAmount);
            ++iMoved;
        }
        return iMoved;
    }

    // Opens the loot page, or says that there is nothing to get. Its single step doesn't wait for
    // the page to close; Interact_Player_Loot does that.
    TSBool PreInteract_Player_Loot(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            ChangeAIMode(Player, gEAIMode_Talk);
            // The camera changes and the loot tutorial ends only if the page did open. Otherwise
            // the player's routine is continued here, since there is no page to wait for.
            if (Panelkit::OpenLoot())
            {
                Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
                Entity Camera = Player;
                Camera.SetCurrentCameraByName(bCString("cam_normal_fixnosync"), false);
                Tutorial::StopEvent(bCString("loot"), true);
            }
            else
            {
                PlayerSaySVM(bCString("NothingToGet"), 3);
                PSRoutine(Player).AIContinueRoutine();
            }
        }
        return TSTrue;
    }

    // Waits until the loot page is closed, then gives the player back to the routine.
    TSBool Interact_Player_Loot(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && Panelkit::IsBrowsingLoot())
        {
            // Back to this step next frame while the page is open.
            a_Stack.Top().m_iStep = 0;
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // Looting without the page: the AutoLoot script moves everything in one go, and the function
    // is done after a single step.
    TSBool Interact_Player_AutoLoot(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        static gCScriptByName const s_AutoLoot("AutoLoot");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The result is the number of stacks moved, so anything below 1 means an empty body or
            // one whose stacks were all filtered out. The tutorial ends only when something was
            // taken.
            if (s_AutoLoot(Args.Self, Args.Other, 0) < 1)
                PlayerSaySVM(bCString("NothingToGet"), 3);
            else
                Tutorial::StopEvent(bCString("loot"), true);
            PSRoutine(Args.Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // The character's talk reaction towards the player; without one the
    // player's routine goes on.
    void LootStartTalk(Entity const & a_Player, Entity const & a_Character)
    {
        if (!gSAIReaction::GetCurrent().TryStart(a_Character, a_Player, bCString("AssessTalk")))
            PSRoutine(a_Player).AIContinueRoutine();
    }

    // Helps a downed character up: restores the hit points, lets the character's routine go on,
    // waits, and then starts the talk. The player's own routine isn't continued here, as
    // LootStartTalk sees to that when no reaction starts.
    TSBool Interact_Player_WaikUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const         Player    = Args.Self;
        Entity const         Character = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSSkills Skills(Character);
            // The hit points are filled before the routine goes on, so the character resumes it
            // with full health. SetToValue makes the maximum the new value instead of adding it to
            // the old one.
            Skills.SetHitPoints(Skills.GetHitPointsMax(), gESkillModifier_SetToValue);
            PSRoutine(Character).AIContinueRoutine();
            if (!g_AIWait(a_pUnit, Player, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            LootStartTalk(Player, Character);
        return TSTrue;
    }

    // Leaves all the work to LootStartTalk in one step. There is nothing to wait for here, so it
    // reports TSTrue even if no reaction could be started.
    TSBool Interact_Player_Talk(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
            LootStartTalk(Args.Self, Args.Other);
        return TSTrue;
    }

    // The waking scene in two steps: the first turns the camera to Sara and lets the player speak,
    // the second restores the camera and sends both characters back to their routines.
    TSBool Interact_Player_WakeUp_Sara(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                       gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const         Player = Args.Self;
        Entity const         Sara   = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            ChangeAIMode(Player, gEAIMode_Talk);
            PSInteraction Interaction(Sara);
            // Raised at the start of the scene, before the wait, so that from this point on the
            // wake check refuses Sara and the loot check accepts her.
            Interaction.SetInteractionCounter(Interaction.GetInteractionCounter() + 1);
            Entity::SetCameraTarget(Sara, Player, false, bCVector(0.0f, 80.0f, 0.0f), false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_interact_cauldron"), false);
            PlayerSaySVMLine(bCString("GamestartSara"));
            // The wait holds the scene's camera; a TSFalse here keeps step 1 from putting the
            // normal camera back too early.
            if (!g_AIWait(a_pUnit, Player, 2500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Undoes the camera target and the camera name set in step 0. Both have to be put
            // back, since the target had been moved to Sara.
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_normal"), true);
            PSRoutine SaraRoutine(Sara);
            // The new routine is set before it is continued; in the other order she would go on
            // with the old one first.
            SaraRoutine.SetRoutine(bCString("Rtn_AmbientObserve"));
            SaraRoutine.AIContinueRoutine();
            PSRoutine(Player).AIContinueRoutine();
        }
        return TSTrue;
    }

    // Speaks the opening line and then runs PreInteract_Player_Loot as a nested command on the
    // same stack, so the page, the camera and the tutorial are handled in one place for both ways
    // of looting.
    TSBool PreInteract_Player_Loot_Comment(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                           gCScriptProcessingUnit *                a_pUnit)
    {
        static gCAICommand const s_PreLoot("PreInteract_Player_Loot");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            PlayerSaySVM(bCString("GamestartLoot"), 3);
            // The argument object is created for the nested call and handed over with it; this
            // function keeps no pointer to it. While the command reports that it isn't finished,
            // TSFalse is passed on to the caller.
            if (!s_PreLoot(a_Stack, a_pUnit,
                           new (std::nothrow) gSAIScriptArgs(Args.Self.GetInstance(), Args.Other.GetInstance(), 0)))
                return TSFalse;
        }
        return TSTrue;
    }

    // These objects register their scripts while they are constructed, as the library's static
    // objects are set up. The names must match those used in calls by name, such as
    // CanInteract_Player_Loot in LootAllowed.
    gCScriptRegistration const s_RegCanInteract_Player_Loot("CanInteract_Player_Loot", &CanInteract_Player_Loot,
                                                            __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_WaikUp("CanInteract_Player_WaikUp", &CanInteract_Player_WaikUp,
                                                              __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_Talk("CanInteract_Player_Talk", &CanInteract_Player_Talk,
                                                            __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_Loot_Sara("CanInteract_Player_Loot_Sara",
                                                                 &CanInteract_Player_Loot_Sara, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_WakeUp_Sara("CanInteract_Player_WakeUp_Sara",
                                                                   &CanInteract_Player_WakeUp_Sara, __FILE__);

    // One registration per row of each table, sized by the table: a row
    // added to a table registers its script without a count kept beside it.
    template <std::size_t... INDICES>
    std::array<gCScriptRegistration, sizeof...(INDICES)> RegisterLootCreatures(std::index_sequence<INDICES...>)
    {
        // The same index picks the name and the function, so a row can't be registered with
        // another row's plunder. The pack builds the array elements in place, without copying a
        // registration object that has already been constructed.
        return {gCScriptRegistration(s_arrLootCreatures[INDICES].m_pcScript,
                                     &CanInteractCreature<static_cast<int>(INDICES)>, __FILE__)...};
    }
    template <std::size_t... INDICES>
    std::array<gCScriptRegistration, sizeof...(INDICES)> RegisterLootRandomCreatures(std::index_sequence<INDICES...>)
    {
        // The pattern is repeated for the second table because its rows have another type and need
        // the other check function.
        return {gCScriptRegistration(s_arrLootRandomCreatures[INDICES].m_pcScript,
                                     &CanInteractRandomCreature<static_cast<int>(INDICES)>, __FILE__)...};
    }
    // The sequence is made from the table's size: 17 rows give the indexes 0 to 16, and so 17
    // instances of CanInteractCreature. The arrays are kept as static objects so that the
    // registrations live as long as the library is loaded.
    auto const s_arrRegLootCreatures = RegisterLootCreatures(std::make_index_sequence<std::size(s_arrLootCreatures)>());
    auto const s_arrRegLootRandomCreatures =
        RegisterLootRandomCreatures(std::make_index_sequence<std::size(s_arrLootRandomCreatures)>());

    // AutoLoot is an ordinary script with a number as its result, which Interact_Player_AutoLoot
    // reads. The functions registered after it work in steps on the stack and therefore use the
    // other registration type.
    gCScriptRegistration const           s_RegAutoLoot("AutoLoot", &AutoLoot, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Loot("PreInteract_Player_Loot",
                                                                      &PreInteract_Player_Loot, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Loot("Interact_Player_Loot", &Interact_Player_Loot,
                                                                   __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_AutoLoot("Interact_Player_AutoLoot",
                                                                       &Interact_Player_AutoLoot, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_WaikUp("Interact_Player_WaikUp", &Interact_Player_WaikUp,
                                                                     __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Talk("Interact_Player_Talk", &Interact_Player_Talk,
                                                                   __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_WakeUp_Sara("Interact_Player_WakeUp_Sara",
                                                                          &Interact_Player_WakeUp_Sara, __FILE__);
    // Only the first phase has a variant with a comment; it relies on PreInteract_Player_Loot
    // being registered under exactly that name.
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Loot_Comment("PreInteract_Player_Loot_Comment",
                                                                              &PreInteract_Player_Loot_Comment,
                                                                              __FILE__);
} // namespace
