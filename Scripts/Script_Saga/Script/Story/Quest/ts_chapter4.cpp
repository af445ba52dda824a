/*
 * These script handlers drive the story's fourth chapter and are reached by name through the
 * registrations at the end. The chapter change does the bulk of the work: it sets the chapter
 * number first, then has the traders stocked by a script from another file, and moves, arms or
 * kills characters. The door handlers query or switch one state graph, and the boss fight reads
 * that same graph before it begins. No handler keeps state of its own: what they share lives in
 * the chapter number, the quests, the game variables and the entities, which are looked up by name
 * on each run.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_npc_ps.h"

// The last chapter: the change to it (traders, sectors, Patty, the dead of
// the earlier chapters, Brogar's showdown, the volcano), the Titan's main
// door and the boss fight behind it, the armour pieces, the end of the
// game with the outro, Patty's dismissal, and a tester's start in it.
// A named character missing from the world is passed over: a script run
// for an empty handle would run for the caller's own entity instead.

namespace
{
    // The handle is fetched afresh on each call and can be None, so callers that pass it on to a
    // by-name script compare it with None first.
    Entity Ch4Entity(char const * a_pcName)
    {
        return Entity::GetEntity(bCString(a_pcName));
    }

    // The character goes to the marker and starts the daily routine anew.
    void Ch4Relocate(Entity a_Npc, char const * a_pcMarker, char const * a_pcRoutine)
    {
        // The new routine is set before the stop and the continue, so that AIContinueRoutine picks
        // up the routine named here and not the one the character had before.
        a_Npc.Teleport(Ch4Entity(a_pcMarker));
        PSNavigation(a_Npc).SetRoutine(bCString(a_pcRoutine));
        PSRoutine Routine(a_Npc);
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
    }

    // Normal damage and the skills of the level.
    void Ch4MakeFighter(Entity const & a_Npc, int a_iLevel)
    {
        // The by-name handle is a function-local static: it is built on the first call and reused
        // for later fighters.
        static gCScriptByName const s_SetSkillsToLevel("SetSkillsToLevel");
        PSNpc                       Npc(a_Npc);
        Npc.PropertyDamageCalculationType = gEDamageCalculationType_Normal;
        s_SetSkillsToLevel(a_Npc, None, a_iLevel);
    }

    // The return value is 1 whichever branches were taken, so a missing Patty or Brogar does not
    // show in the result.
    std::intptr_t OnQuestSuccess_ChangeToChapter4(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_GiveTradeInv("OnChapterChange_GiveTradeInv");
        static gCScriptByName const s_Kill("Kill");
        // This must come before the trade script below: OnChapterChange_GiveTradeInv reads the
        // current chapter to choose its goods and would otherwise hand out the stock of the
        // chapter being left.
        Entity::SetCurrentChapter(4);
        // The trade script walks its own list of traders and ignores its arguments, hence the
        // empty ones. Running this handler twice would grant the chapter's goods twice.
        s_GiveTradeInv(None, None, 0);
        // Both sectors are passed true, also the one whose name ends in Off.
        World::SetSectorStatus(bCString("OutMain_Story_Chapter4_MonsterRefill_Off"), true);
        World::SetSectorStatus(bCString("Pirate_Coast_Monster_02_Story_Ch4Lizards"), true);

        Entity const Patty = Ch4Entity("Patty");
        if (Patty != None)
        {
            // She gets her level before her fate is decided, so both outcomes below start from the
            // same fighter.
            Ch4MakeFighter(Patty, 24);
            // Only a succeeded quest saves her; a quest that is still running or was never begun
            // leads to the Kill branch. That script gets her in its second argument, whereas
            // SetSkillsToLevel takes its character in the first.
            if (QuestManager::IsSucceeded(bCString("Patty_FreeHerFromRuins")))
                Ch4Relocate(Patty, "Hlp_Story_Patty_Ch4Start", "Ch4Start");
            else
                s_Kill(None, Patty, 0);
        }

        // These five die whatever the player has done: no quest or variable is asked, unlike for
        // Patty above.
        for (char const * pcName : {"Ruzided", "Eronga", "Erikson", "Vasili", "Balturo"})
        {
            Entity Dead = Ch4Entity(pcName);
            Dead.Kill();
        }

        // Either variable is enough, and only its existence counts, not its value. With neither
        // set, Brogar stays where he is and gets no new routine, skills or items.
        if (InfoSystem::ExistsGameVariable(bCString("Esteban_KnowsBrogarIsTraitor")) ||
            InfoSystem::ExistsGameVariable(bCString("BrogarsHut_None")))
        {
            Entity const Brogar = Ch4Entity("Brogar");
            if (Brogar != None)
            {
                Ch4Relocate(Brogar, "Hlp_Story_BrogarShowDownCH4", "ShowDownCH4");
                Ch4MakeFighter(Brogar, 24);
                // Set only inside the None check, so the variable implies that Brogar was found
                // and sent to the showdown.
                InfoSystem::SetGameVariable(bCString("Brogar_ShowDownCH4"), 1);
                PSInventory Inventory(Brogar);
                // These go in as normal stacks, not as the trade stacks used for the traders'
                // goods.
                Inventory.AssureItems(Template(bCString("It_Gold")), 250, gEStackType_Normal);
                Inventory.AssureItems(Template(bCString("It_Torch")), 2, gEStackType_Normal);
                Inventory.AssureItems(Template(bCString("It_Po_Health_03")), 2, gEStackType_Normal);
            }
        }

        // All eight are looked up before any is switched.
        Entity const arrVolcano[] = {
            Ch4Entity("EFX_Kap1_Vulcan_Perm"),   Ch4Entity("EFX_Kap2_Vulcan_Perm"),
            Ch4Entity("EFX_Kap3_Vulcan_Perm"),   Ch4Entity("EFX_Kap4_Vulcan_Perm"),
            Ch4Entity("EFX_Kap1_Vulcan_Random"), Ch4Entity("EFX_Kap2_Vulcan_Random"),
            Ch4Entity("EFX_Kap3_Vulcan_Random"), Ch4Entity("EFX_Kap4_Vulcan_Random"),
        };
        // The bound of 8 has to match the length of the array above.
        for (int i = 0; i < 8; ++i)
        {
            PSEffect Effect(arrVolcano[i]);
            // The position in the array decides, not the name: the remainder is 3 for indices 3
            // and 7, the two Kap4 effects, which start. Indices 0 to 2 and 4 to 6 stop. Reordering
            // the array or adding an entry in the middle would start the wrong effects.
            if (i % 4 == 3)
                Effect.Start();
            else
                Effect.Stop();
        }
        return 1;
    }

    // The door's state is read from the graph at the moment of the call, so an answer holds only
    // for that moment.
    bool Ch4DoorIn(char const * a_pcState)
    {
        return PSStateGraph(Ch4Entity("EVT_Converter_Trigger2Opened_TitanMainDoor")).IsInState(bCString(a_pcState));
    }

    // The test is for the opposite state: only a door in "Opened" gives 0. A door in any state
    // other than the two named ones counts as closed here and as opened in the next handler.
    std::intptr_t OnTitanMainDoorClosed(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return Ch4DoorIn("Opened") ? 0 : 1;
    }

    // The mirror of the handler above: only "Closed" gives 0, so a result of 1 does not prove that
    // the graph is in "Opened".
    std::intptr_t OnTitanMainDoorOpened(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return Ch4DoorIn("Closed") ? 0 : 1;
    }

    // Sends the graph to the state without asking for the present one, and reports 1 regardless.
    std::intptr_t TitanMainDoorOpen(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSStateGraph(Ch4Entity("EVT_Converter_Trigger2Opened_TitanMainDoor")).GoToState(bCString("Opened"));
        return 1;
    }

    std::intptr_t TitanMainDoorClose(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSStateGraph(Ch4Entity("EVT_Converter_Trigger2Opened_TitanMainDoor")).GoToState(bCString("Closed"));
        return 1;
    }

    // A result of 0 means that someone other than the player set this off. For the player it is 1
    // even when the chapter or the door keeps the fight from starting.
    std::intptr_t StartBossFight(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const       Player = Entity::GetPlayer();
        // None is tested on its own because an empty Other would equal the player's handle if that
        // were empty too.
        if (Call.Other == None || Call.Other != Player)
            return 0;
        // This asks for "Opened" directly and is stricter than OnTitanMainDoorOpened, which also
        // accepts states in between.
        if (Entity::GetCurrentChapter() == 4 && Ch4DoorIn("Opened"))
        {
            PSRoutine Routine(Player);
            // The player's present activity is stopped before the state that begins the fight is
            // set.
            Routine.AIFullStop();
            Routine.AISetState(bCString("PS_Titan_Begin"));
        }
        return 1;
    }

    // A tester's start in this chapter: the player gets the strength the
    // message speaks of.
    std::intptr_t OnQuestRunning_TesterQACheatchapter4Start(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity const Inquisitor = Ch4Entity("Inquisitor");
        static_cast<void>(Inquisitor);
        PSSkills Skills(Entity::GetPlayer());
        // The maximum is raised first because the next call fills the hit points up to it. With
        // SetToMax the 0 is not the new value: the player ends with 500 of 500. In the reverse
        // order the filling would use the old maximum.
        Skills.SetHitPointsMax(500, gESkillModifier_SetToValue);
        Skills.SetHitPoints(0, gESkillModifier_SetToMax);
        Skills.SetStrength(200, gESkillModifier_SetToValue);
        // The umlaut is written as an escape, so the text does not depend on the encoding of the
        // source file.
        Panelkit::PrintGameLog(bCUnicodeString(u"Inquisitors St\u00e4rke angepasst"), 0, false, nullptr);
        return 1;
    }

    std::intptr_t OnQuestSuccess_EldricFixTitanArmor(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity const Inquisitor = Ch4Entity("Inquisitor");
        if (Inquisitor != None)
            Ch4Relocate(Inquisitor, "Hlp_Story_InquisitorFinal", "LastFight");
        return 1;
    }

    // Registered below under two names, for the killed Inquisitor and for the first armour piece.
    // Code added here would run for both; a handler that needs an effect should get its own
    // function.
    std::intptr_t OnQuestSuccess_Nothing(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t OnQuestSuccess_KillTitan(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The order is video, end of the game, outro page.
        Panelkit::PlayVideo(bCString("Outro.bik"), true);
        World::EndGame();
        Panelkit::Open(gEHudPage_Outro);
        return 1;
    }

    std::intptr_t OnQuestSuccess_DismissPatty(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_DismissPlayerParty("DismissPlayerParty");
        Entity const                Patty = Ch4Entity("Patty");
        // Leaving early keeps DismissPlayerParty from running with an empty handle, which would
        // fall to the caller's own entity.
        if (Patty == None)
            return 1;
        s_DismissPlayerParty(Patty, None, 0);
        PSRoutine Routine(Patty);
        // No routine is set here, unlike in Ch4Relocate: she stops and goes back to the one she
        // already has.
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
        PSDialog Dialog(Patty);
        Dialog.PropertyPartyEnabled = false;
        return 1;
    }

    std::intptr_t OnQuestSuccess_FoundArmorPieceTitanlord02(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        QuestManager::CloseQuest(bCString("Patty_PartymemberToBDWaterfall"));
        return 1;
    }

    std::intptr_t OnQuestSuccess_FoundArmorPieceTitanlord_All(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Starts the quest whose name matches the handler further up that sends the Inquisitor to
        // his final place.
        QuestManager::RunQuest(bCString("Eldric_FixTitanArmor"));
        return 1;
    }

    std::intptr_t OnQuestRunning_FindTitanArmorAll(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // One succeeded quest of the five is enough: the loop returns 1 at the first hit and does
        // not ask the rest. The 0 is reached only when none has succeeded.
        for (char const * pcQuest : {"Player_FindTitanArmorPiece_01", "Player_FindTitanArmorPiece_02",
                                     "Player_FindTitanShield", "Player_FindTitanHammer", "Player_FindTitanHelmet"})
            if (QuestManager::IsSucceeded(bCString(pcQuest)))
                return 1;
        return 0;
    }

    // The registrations are namespace-scope objects, so they are constructed during static
    // initialisation. The string is the name a script is asked for by; the compiler does not
    // compare it with the function's name, so renaming one leaves the other as it was.
    gCScriptRegistration const s_RegOnQuestSuccess_ChangeToChapter4("OnQuestSuccess_ChangeToChapter4",
                                                                    &OnQuestSuccess_ChangeToChapter4, __FILE__);
    gCScriptRegistration const s_RegOnTitanMainDoorClosed("OnTitanMainDoorClosed", &OnTitanMainDoorClosed, __FILE__);
    gCScriptRegistration const s_RegOnTitanMainDoorOpened("OnTitanMainDoorOpened", &OnTitanMainDoorOpened, __FILE__);
    gCScriptRegistration const s_RegTitanMainDoorOpen("TitanMainDoorOpen", &TitanMainDoorOpen, __FILE__);
    gCScriptRegistration const s_RegTitanMainDoorClose("TitanMainDoorClose", &TitanMainDoorClose, __FILE__);
    gCScriptRegistration const s_RegStartBossFight("StartBossFight", &StartBossFight, __FILE__);
    gCScriptRegistration const
        s_RegOnQuestRunning_TesterQACheatchapter4Start("OnQuestRunning_TesterQACheatchapter4Start",
                                                       &OnQuestRunning_TesterQACheatchapter4Start, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_EldricFixTitanArmor("OnQuestSuccess_EldricFixTitanArmor",
                                                                       &OnQuestSuccess_EldricFixTitanArmor, __FILE__);
    // Bound to the shared handler without effect: the name is registered, yet nothing in the world
    // changes.
    gCScriptRegistration const s_RegOnQuestSuccess_KillInquisitor("OnQuestSuccess_KillInquisitor",
                                                                  &OnQuestSuccess_Nothing, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_KillTitan("OnQuestSuccess_KillTitan", &OnQuestSuccess_KillTitan,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_DismissPatty("OnQuestSuccess_DismissPatty",
                                                                &OnQuestSuccess_DismissPatty, __FILE__);
    gCScriptRegistration const
        s_RegOnQuestSuccess_FoundArmorPieceTitanlord01("OnQuestSuccess_FoundArmorPieceTitanlord01",
                                                       &OnQuestSuccess_Nothing, __FILE__);
    gCScriptRegistration const
        s_RegOnQuestSuccess_FoundArmorPieceTitanlord02("OnQuestSuccess_FoundArmorPieceTitanlord02",
                                                       &OnQuestSuccess_FoundArmorPieceTitanlord02, __FILE__);
    gCScriptRegistration const
        s_RegOnQuestSuccess_FoundArmorPieceTitanlord_All("OnQuestSuccess_FoundArmorPieceTitanlord_All",
                                                         &OnQuestSuccess_FoundArmorPieceTitanlord_All, __FILE__);
    gCScriptRegistration const s_RegOnQuestRunning_FindTitanArmorAll("OnQuestRunning_FindTitanArmorAll",
                                                                     &OnQuestRunning_FindTitanArmorAll, __FILE__);
} // namespace
