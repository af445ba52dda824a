/*
 * Holds the story callbacks that quests and dialogue run by name, together with the small helpers
 * they share. The registration objects at the end bind a name to a function when the program
 * loads, and other code then reaches a callback through that name. The callbacks look characters
 * and markers up by name on the spot and change the world through routines, quest states, sector
 * states and items. Nothing is remembered in variables of their own: what must last between calls
 * lives in game variables and quest states. The two AI functions instead run in steps and report
 * with TSFalse that an AI command is not done yet.
 */
#include <cstdint>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psdoor.h"
#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/quests/ts_questactor.h"
#include "game/script/ts_scriptprocessingunit.h"

// The second chapter: the change to it (the old mine opened, Sara placed
// or dead, the three brothers in the mine), the old mine's gate and
// priest, the lizard scouts with their teleport stones, Greg's hints and
// his deadly chests, Ruzided's raid, party members dismissed, the
// swords and stones the player finds, the druid's wolf, Eldric's ritual
// and the artifact discs that send the Inquisitor to the portal. A named
// character missing from the world is passed over.

namespace
{
    // The characters sent to the portal by OnQuestSuccess_FindAllArtifactDiscs. Vince, Ash, Kato,
    // Inq_Guard_Temple and Inq_Sentinel_GateGuard turn up again in that callback's later loops, so
    // taking one of them out here leaves it with the later changes but without the move.
    char const * const s_arrCh2Guards[] = {"Vince",
                                           "Kato",
                                           "Ash",
                                           "Rufus",
                                           "Inq_Guard_01",
                                           "Inq_Guard_02",
                                           "Inq_Guard_03",
                                           "Inq_Guard_06",
                                           "Inq_Guard_07",
                                           "Inq_Guard_Temple",
                                           "Inq_Sentinel_GateGuard"};

    // The chapter change runs the normal damage calculation script for these characters.
    char const * const s_arrCh2RudolfsCamp[] = {"Rudolf",
                                                "Inq_Guard_Don_01",
                                                "Inq_Guard_Don_02",
                                                "Inq_Guard_Don_03",
                                                "Inq_Guard_Don_04",
                                                "Inq_Novice_Fighter_Don_01",
                                                "Inq_Novice_Fighter_Don_02",
                                                "Inq_Novice_Fighter_Don_03",
                                                "Inq_Novice_Fighter_Don_04",
                                                "Inq_Novice_Fighter_Don_05",
                                                "Inq_Novice_Fighter_Don_06"};

    // Pairs a teleport stone's item template with the marker that stands for its destination in
    // the quest. Both are names, resolved only when they are used.
    struct SCh2Stone
    {
        char const * m_pcRune;
        char const * m_pcMarker;
    };
    // The order of the rows has no effect on which markers are added, since the lookup walks the
    // whole table. A new stone needs just a row here.
    SCh2Stone const s_arrCh2Stones[] = {
        {"It_Ru_TeleportDon", "Hlp_Story_Teleporter_TempleDon"},
        {"It_Ru_TeleportDruide", "Hlp_Story_Teleporter_DruidDungeon"},
        {"It_Ru_TeleportEastCoast", "Hlp_Story_Teleporter_TempleEastCoast"},
        {"It_Ru_TeleportEastLake", "Hlp_Story_Teleporter_EastLake"},
        {"It_Ru_TeleportGoldenPortal", "Hlp_Story_Teleporter_GoldenPortal"},
        {"It_Ru_TeleportHarbour", "Hlp_Story_Teleporter_Harbour"},
        {"It_Ru_TeleportOldmine", "Hlp_Story_Teleporter_Oldmine"},
        {"It_Ru_TeleportTempleGameStart", "Hlp_Story_Teleporter_TempleGameStart"},
        {"It_Ru_TeleportTempleMonasteryCampNorth", "Hlp_Story_Teleporter_TempleMonasteryCampNorth"},
        {"It_Ru_TeleportTempleMonasteryCampSouth", "Hlp_Story_Teleporter_TempleMonasteryCampSouth"},
        {"It_Ru_TeleportTempleNearDonCamp", "Hlp_Story_Teleporter_TempleNearDonCamp"},
        {"It_Ru_TeleportTempleNearMonastery", "Hlp_Story_Teleporter_TempleNearMonastery"},
        {"It_Ru_TeleportVulcanLeft", "Hlp_Story_Teleporter_VulcanLeft"},
        {"It_Ru_TeleportVulcanRight", "Hlp_Story_Teleporter_VulcanRight"},
    };

    // The name is looked up afresh at each call, so no entity is held from one callback to the
    // next. A result equal to None means there is nobody to act on, and the helpers that take a
    // character mostly test for that.
    Entity Ch2Entity(char const * a_pcName)
    {
        return Entity::GetEntity(bCString(a_pcName));
    }
    // Asks whether the variable exists and does not read its value, so it serves for flags whose
    // presence alone is the message.
    bool Ch2Has(char const * a_pcVariable)
    {
        return InfoSystem::ExistsGameVariable(bCString(a_pcVariable));
    }
    // The test against None comes first and short-circuits, so the dead check is not made on an
    // entity that is not there.
    bool Ch2IsLiving(Entity const & a_Npc)
    {
        return a_Npc != None && !PSNpc(a_Npc).IsDead();
    }
    // The routine is set before the AI is stopped and continued. In that order the character drops
    // what it is doing and carries on with the new routine; continuing first would take up the old
    // one.
    void Ch2ChangeRoutine(Entity const & a_Npc, char const * a_pcRoutine)
    {
        if (a_Npc == None)
            return;
        PSNavigation(a_Npc).SetRoutine(bCString(a_pcRoutine));
        PSRoutine Routine(a_Npc);
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
    }
    // Takes the entity by value so that Teleport can be called on the copy while callers keep
    // theirs const. The move comes before the routine change, so the restarted AI begins from the
    // new place.
    void Ch2Relocate(Entity a_Npc, char const * a_pcMarker, char const * a_pcRoutine)
    {
        if (a_Npc == None)
            return;
        a_Npc.Teleport(Ch2Entity(a_pcMarker));
        Ch2ChangeRoutine(a_Npc, a_pcRoutine);
    }
    // A script run for the character; none for one who is not there.
    void Ch2RunFor(char const * a_pcScript, Entity const & a_Npc)
    {
        if (a_Npc != None)
            g_CallScriptProxy(g_ScriptOf(a_pcScript), a_Npc, &None, 0);
    }
    // The state graph and the door's status property are set separately, and both are needed here:
    // the graph puts the object in its Opened state, the property is what a reader of the door's
    // status sees.
    void Ch2OpenDoor(char const * a_pcEntity)
    {
        Entity const Door = Ch2Entity(a_pcEntity);
        PSStateGraph(Door).GoToState(bCString("Opened"));
        PSDoor Status(Door);
        Status.PropertyStatus = gEDoorStatus_Open;
    }
    // Uses the normal stack type, which suits goods and keys. The guards' armour in the artifact
    // callback is handed out without this helper because it needs the hidden type and the returned
    // stack.
    void Ch2Assure(Entity const & a_Npc, char const * a_pcTemplate, int a_iAmount)
    {
        PSInventory(a_Npc).AssureItems(Template(bCString(a_pcTemplate)), a_iAmount, gEStackType_Normal);
    }
    // Writes the attitude lock and leaves the character's other attitude settings untouched.
    void Ch2Attitude(Entity const & a_Npc, gEAttitude a_enuAttitude)
    {
        PSNpc Npc(a_Npc);
        Npc.PropertyAttitudeLock = a_enuAttitude;
    }
    // The dismissal script runs first, then the AI is restarted so that the character goes back to
    // its own routine, and last the dialogue's party option is switched off. A name that is not in
    // the world changes nothing.
    void Ch2Dismiss(char const * a_pcName)
    {
        Entity const Member = Ch2Entity(a_pcName);
        if (Member == None)
            return;
        Ch2RunFor("DismissPlayerParty", Member);
        PSRoutine Routine(Member);
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
        PSDialog Dialog(Member);
        Dialog.PropertyPartyEnabled = false;
    }

    // --- tests ---

    std::intptr_t OnQuestRunning_Cyrus_DruidBarriere(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Gives 1 for as long as the barrier is in any state but Destroyed and 0 once it is
        // destroyed, so the result reads as "still running".
        return PSStateGraph(Ch2Entity("Obj_EVT_Door_Magic_Red_Small_Cyrus")).IsInState(bCString("Destroyed")) ? 0 : 1;
    }

    std::intptr_t OnQuestSuccess_PlayerHasLizardSword(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // One sword out of the four is enough: the loop returns 1 at the first match, and 0 comes
        // back when none is carried.
        PSInventory const Inventory(Entity::GetPlayer());
        for (char const * pcSword :
             {"It_1H_Obsidian_Sharp", "It_BS_Obsidian_Sharp", "It_2H_Obsidian_Sharp", "It_2H_Obsidian_Lizard"})
            if (Inventory.HasItems(Template(bCString(pcSword)), 1))
                return 1;
        return 0;
    }

    // --- short callbacks ---

    std::intptr_t OnQuestSuccess_OpenedBigGateOldmine(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The quest succeeds just when the gate stands in its Opened state. The callback returns 1
        // in either case, so the return value does not tell whether the quest moved on.
        if (PSStateGraph(Ch2Entity("Obj_EVT_Big_Gate_Oldmine")).IsInState(bCString("Opened")))
            QuestManager::SucceedQuest(bCString("Bart_FindAlternativeExitOfOldmine"));
        return 1;
    }

    std::intptr_t OnQuestSuccess_SpawnLizardScoutsWithTeleportStones(gCScriptProcessingUnit *, void *, void *,
                                                                     std::intptr_t)
    {
        // The game variable works as a latch. The first call sets it and turns the sector on, and
        // later calls stop here. That matters because the lizard priest callback also runs this
        // script, so it can be reached by two ways.
        if (Ch2Has("LizardScoutsWithTeleportStonesSpawned"))
            return 1;
        InfoSystem::SetGameVariable(bCString("LizardScoutsWithTeleportStonesSpawned"), 1);
        World::SetSectorStatus(bCString("OutMain_Teleport_Story_LizardScouts"), true);
        return 1;
    }

    std::intptr_t OnQuestSuccess_PlunderOldmineLizardPriest(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Moves Adan, Zur and Dytar, while the chapter change places Zur, Dytar and Bart; the two
        // lists are not the same three.
        for (char const * pcName : {"Adan", "Zur", "Dytar"})
            Ch2Relocate(Ch2Entity(pcName), "SP_Oldmine", "Departure");
        QuestManager::CloseQuest(bCString("Zur_FreeHim"));
        // Goes through the registered name and not a direct call, so this string must match the
        // name under which the scout callback is registered below.
        g_ScriptOf("OnQuestSuccess_SpawnLizardScoutsWithTeleportStones").CallScript(nullptr, nullptr, 0);
        return 1;
    }

    std::intptr_t OnQuestSuccess_FoundAGregHint(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Writing 1 again on a further hint changes nothing, so the callback can run for every
        // hint found.
        InfoSystem::SetGameVariable(bCString("Patty_PlayerFoundAGregHint"), 1);
        return 1;
    }

    std::intptr_t OnQuestSuccess_DismissVasili(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // This and the next two callbacks differ only in the name they pass on. They return 1 even
        // if the character is missing and nothing was done.
        Ch2Dismiss("Vasili");
        return 1;
    }
    std::intptr_t OnQuestSuccess_DismissPartyMemberRupert(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Ch2Dismiss("Rupert");
        return 1;
    }
    std::intptr_t OnQuestSuccess_DismissPartyMemberCyrus(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Ch2Dismiss("Cyrus");
        return 1;
    }

    std::intptr_t OnQuestSuccess_MakeRuzidedsMenHostile(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Changes the guild and nothing else. Where these characters stand and what routine they
        // follow is settled elsewhere, for the raid in OnQuestSuccess_FindGregsHintAll.
        for (char const * pcName : {"Ruzided", "Erikson", "Vasili", "Eronga", "Balturo"})
        {
            PSNpc Npc(Ch2Entity(pcName));
            Npc.PropertyGuild = gEGuild_Pir;
        }
        return 1;
    }

    std::intptr_t OnQuestSuccess_FindAllSouldrinker(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Finding the parts starts the follow-up quest of mending the sword; the Stormwind
        // callback below does the same for the other blade.
        QuestManager::RunQuest(bCString("Player_FixSouldrinker"));
        return 1;
    }
    std::intptr_t OnQuestSuccess_FindAllStormwind(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        QuestManager::RunQuest(bCString("Player_FixStormwind"));
        return 1;
    }

    std::intptr_t OnQuestSuccess_PlayerFoundTeleportstone(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The quest is run before markers are added to it. Then the whole table is checked, not
        // just the stone found last, so a stone picked up earlier gets its marker too. With
        // It_Ru_TeleportHarbour in the inventory, for example, Hlp_Story_Teleporter_Harbour is
        // added.
        bCString const strQuest("Player_FindAllTeleportstones");
        QuestManager::RunQuest(strQuest);
        PSInventory const Inventory(Entity::GetPlayer());
        for (SCh2Stone const & Stone : s_arrCh2Stones)
            if (Inventory.HasItems(Template(bCString(Stone.m_pcRune)), 1))
                QuestManager::InsertQuestActor(strQuest, bCString(Stone.m_pcMarker), gEQuestActor_Client);
        return 1;
    }

    // --- the chapter change and the longer callbacks ---

    std::intptr_t OnQuestSuccess_ChangeToChapter2(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // These script handles are built when the callback first runs and kept for later calls,
        // not at load time like the registrations.
        static gCScriptByName const s_GiveTradeInv("OnChapterChange_GiveTradeInv");
        static gCScriptByName const s_Kill("Kill");
        // The chapter number is raised before anything else, so the scripts called from here on
        // already find chapter 2.
        Entity::SetCurrentChapter(2);
        s_GiveTradeInv(None, None, 0);
        Ch2OpenDoor("StoryEvent_OldmineEntrance");
        // These quests belong to the time before the mine opened and are closed whatever state
        // they are in.
        for (char const * pcQuest : {"Fincher_FindOldmine", "Zur_GoesToOldmineEntrance", "Fincher_HireZur",
                                     "Zur_FreeHimFromINQ", "Zur_CollectMyBrothers"})
            QuestManager::CloseQuest(bCString(pcQuest));

        Entity const   Sara = Ch2Entity("Sara");
        bCString const strSaraQuest("Sara_BringHerToCivilisation");
        if (Sara != None)
        {
            // Sara's fate hangs on her quest. If it is finished, the camp variables decide where
            // she goes: with both set she ends at the monastery camp, as that move comes last, and
            // with neither she stays where she is. If it is not finished she is killed and the
            // quest closed.
            if (QuestManager::IsFinished(strSaraQuest))
            {
                if (Ch2Has("Sara_DonCamp"))
                    Ch2Relocate(Sara, "Hlp_Story_Sara_DonCamp", "DonCamp");
                if (Ch2Has("Sara_MonCamp"))
                    Ch2Relocate(Sara, "Hlp_Story_Sara_MonCamp", "MonCamp");
            }
            else
            {
                s_Kill(None, Sara, 0);
                QuestManager::CloseQuest(strSaraQuest);
            }
        }

        struct SBrother
        {
            char const * m_pcName;
            char const * m_pcMarker;
        };
        // Does the work of Ch2Relocate by hand, because ResetPlayerMemory has to run after the
        // routine is set but before the AI is restarted. With the helper the AI would already be
        // going again when the memory is cleared.
        for (SBrother const & Brother : {SBrother{"Zur", "SP_Oldmine_Zur"}, SBrother{"Dytar", "SP_Oldmine_Dytar"},
                                         SBrother{"Bart", "SP_Oldmine_Bart"}})
        {
            Entity Npc = Ch2Entity(Brother.m_pcName);
            if (Npc == None)
                continue;
            Npc.Teleport(Ch2Entity(Brother.m_pcMarker));
            PSNavigation(Npc).SetRoutine(bCString("Oldmine"));
            Ch2RunFor("ResetPlayerMemory", Npc);
            PSRoutine Routine(Npc);
            Routine.AIFullStop();
            Routine.AIContinueRoutine();
        }
        // Looked up again because the loop's entity lasts for one pass only.
        Entity const Zur   = Ch2Entity("Zur");
        Entity const Bart  = Ch2Entity("Bart");
        Entity const Dytar = Ch2Entity("Dytar");
        Ch2Assure(Zur, "It_Bust_Oldmine", 1);
        Ch2Assure(Zur, "It_Ri_Sapphire", 1);
        Ch2Assure(Bart, "It_Bust_Oldmine", 1);
        Ch2Assure(Dytar, "It_Necklace_Pearl", 1);
        Ch2Assure(Dytar, "It_Ri_Ruby", 1);
        Ch2Assure(Dytar, "It_Gold", 565);

        // The ending "Off" is part of the sector's name. The sector is passed true just like the
        // one after it.
        World::SetSectorStatus(bCString("OutMain_Story_Chapter2_MonsterRefill_Off"), true);
        World::SetSectorStatus(bCString("Pirate_Coast_NPC_02_Story"), true);
        for (char const * pcName : s_arrCh2RudolfsCamp)
            Ch2RunFor("OnQuest_SetDamageCalculationType_Normal", Ch2Entity(pcName));

        // The order counts: four permanent effects for Kap1 to Kap4, then four random ones in the
        // same sequence. The loop below picks by position and not by name.
        Entity const arrVolcano[] = {
            Ch2Entity("EFX_Kap1_Vulcan_Perm"),   Ch2Entity("EFX_Kap2_Vulcan_Perm"),
            Ch2Entity("EFX_Kap3_Vulcan_Perm"),   Ch2Entity("EFX_Kap4_Vulcan_Perm"),
            Ch2Entity("EFX_Kap1_Vulcan_Random"), Ch2Entity("EFX_Kap2_Vulcan_Random"),
            Ch2Entity("EFX_Kap3_Vulcan_Random"), Ch2Entity("EFX_Kap4_Vulcan_Random"),
        };
        for (int i = 0; i < 8; ++i)
        {
            PSEffect Effect(arrVolcano[i]);
            // The remainder 1 falls on index 1 and index 5, which are the permanent and the random
            // effect of Kap2. Those two are started and the other six stopped. The bound 8 and the
            // divisor 4 must follow if the array changes.
            if (i % 4 == 1)
                Effect.Start();
            else
                Effect.Stop();
        }
        return 1;
    }

    // Greg's chests are a trap: the player dies at once.
    std::intptr_t OnQuestSuccess_UnlockGregsTreasureChests(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_RagDollKill("RagDollKill");
        Entity const                Player = Entity::GetPlayer();
        // Leaves before anything is touched, since every step below acts on the player or on the
        // player's position.
        if (Player == None)
            return 1;
        // The player is still busy with the chest at this point, so the interaction is ended
        // before the body is taken over by the death.
        PSInteraction(Player).EndInteraction();
        bCMatrix matAt;
        // Identity first, then the position: the effects appear where the player stands, without
        // any rotation. Setting the translation first would lose it to SetIdentity.
        matAt.SetIdentity();
        matAt.AccessTranslation() = Player.GetPosition();
        EffectSystem::StartEffect(bCString("eff_evt_trap_bladewood_disarm_01"), matAt);
        EffectSystem::StartEffect(bCString("eff_hit_finishingmove_01"), matAt);
        // Opening a chest can leave these pages up, so they are closed before the player dies.
        Panelkit::Close(gEHudPage_Loot);
        Panelkit::Close(gEHudPage_Inventory);
        // The kill script runs first, and the AI state for a ragdoll death is started after it.
        s_RagDollKill(None, Player, 0);
        StartAIState(Player, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
        return 1;
    }

    std::intptr_t OnQuestSuccess_FindGregsHintAll(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The sector is turned on before the raiders are looked up by name.
        World::SetSectorStatus(bCString("Pirate_Coast_NPC_03_Story"), true);
        Ch2OpenDoor("Obj_EVT_Big_Gate_GregsBigTreasure");
        Entity const Ruzided = Ch2Entity("Ruzided");
        if (Ruzided != None)
        {
            // Ruzided gets more than the other raiders: his memory of the player is reset, his AI
            // result is locked, and he carries the key to the jail in which Patty is placed
            // further down.
            Ch2Relocate(Ruzided, "Hlp_Story_RuzidedsRaid", "Raid");
            Ch2RunFor("OnQuest_SetDamageCalculationType_Monster", Ruzided);
            Ch2RunFor("ResetPlayerMemory", Ruzided);
            PSRoutine Routine(Ruzided);
            Routine.PropertyLockAIResult = true;
            Ch2Assure(Ruzided, "It_Key_PattysJail", 1);
        }
        for (char const * pcName : {"Erikson", "Balturo"})
        {
            // These two join him at the same marker with the same routine. Ch2Relocate and
            // Ch2RunFor each test for None, so no check is needed here.
            Entity const Raider = Ch2Entity(pcName);
            Ch2Relocate(Raider, "Hlp_Story_RuzidedsRaid", "Raid");
            Ch2RunFor("OnQuest_SetDamageCalculationType_Monster", Raider);
        }
        // Eronga and Vasili are given the monster damage calculation as well, but are not moved to
        // the raid.
        Ch2RunFor("OnQuest_SetDamageCalculationType_Monster", Ch2Entity("Eronga"));
        Entity const Vasili = Ch2Entity("Vasili");
        Ch2RunFor("OnQuest_SetDamageCalculationType_Monster", Vasili);
        if (Ch2Has("Vasili_IsPartymemberForGregsHint5"))
            for (Entity const & Member : PSParty(Entity::GetPlayer()).GetPartyMembers(false))
                if (Member != Vasili)
                {
                    PSDialog Dialog(Vasili);
                    Dialog.PropertyPartyEnabled = false;
                }
        Entity const Patty = Ch2Entity("Patty");
        // Patty keeps the normal damage calculation, unlike the raiders.
        Ch2Relocate(Patty, "Hlp_Story_Patty_Jail", "Jail");
        Ch2RunFor("OnQuest_SetDamageCalculationType_Normal", Patty);
        // This one quest is counted as a success, while the quests in the list below are simply
        // closed.
        QuestManager::SucceedQuest(bCString("Balturo_HelpPatty"));
        for (char const * pcQuest : {"Carol_PunishErikson", "Erikson_Defeat", "Patty_FirstHintOfGreg",
                                     "Vasili_Goldpieces", "Ruzided_BringHisGoldchest"})
            QuestManager::CloseQuest(bCString(pcQuest));
        return 1;
    }

    std::intptr_t OnQuestSuccess_FindAllArtifactDiscs(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_SetSkillsToLevel("SetSkillsToLevel");
        Entity const                Inquisitor = Ch2Entity("Inquisitor");
        if (Inquisitor != None)
        {
            Ch2Relocate(Inquisitor, "Story_Portal", "Portal");
            // The lock is set after the move, so the Inquisitor is friendly once he stands at the
            // portal.
            Ch2Attitude(Inquisitor, gEAttitude_Friendly);
        }
        for (char const * pcName : s_arrCh2Guards)
        {
            Entity const Guard = Ch2Entity(pcName);
            // The dead and the missing are skipped, so a guard killed earlier is not moved to the
            // portal.
            if (!Ch2IsLiving(Guard))
                continue;
            Ch2Relocate(Guard, "Story_Portal", "GuardPortal");
            Ch2Attitude(Guard, gEAttitude_Friendly);
        }
        // Both have already been moved by the loop above. This pass adds armour and skills.
        for (char const * pcName : {"Ash", "Kato"})
        {
            Entity const Guard = Ch2Entity(pcName);
            if (!Ch2IsLiving(Guard))
                continue;
            PSInventory Inventory(Guard);
            // AssureItems returns the stack that holds the armour, and that number is what
            // EquipStack needs. The stack is of the hidden type, unlike the goods given out by
            // Ch2Assure.
            int const iArmour = Inventory.AssureItems(Template(bCString("It_Armor_Inq_Guard")), 1, gEStackType_Hidden);
            Inventory.EquipStack(iArmour);
            s_SetSkillsToLevel(Guard, None, 24);
        }
        for (char const * pcName : {"Inq_Guard_Temple", "Inq_Sentinel_GateGuard", "Vince"})
        {
            Entity const Guard = Ch2Entity(pcName);
            if (!Ch2IsLiving(Guard))
                continue;
            PSNpc Npc(Guard);
            // Ends guard duty for these three, who now stand at the portal and not at their posts.
            Npc.PropertyGuardStatus = gEGuardStatus_Inactive;
        }
        Entity const Dork = Ch2Entity("Dork");
        // Dork needs to be alive and to have been freed. If either fails he stays where he is.
        if (Ch2IsLiving(Dork) && Ch2Has("Dork_DorkIsFree"))
            Ch2Relocate(Dork, "Hlp_Story_Dork_TitanDungeon", "TitanDungeon");
        return 1;
    }

    // --- AI functions ---

    template <bool YES>
    TSBool OnQuestRunningWolf(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // A call without a processing unit gives an empty entity, which is tested before the
        // animation is played.
        Entity const  Wolf(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        // The steps are built on the stack handed in, not on a local, so the progress outlasts a
        // single call.
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity::SetDialogRoles(Wolf, Entity::GetPlayer());
            // The template argument chooses between the nod and the shake of the head. All else is
            // shared by the two registered functions.
            bCString const strAni(YES ? "Wolf_Stand_None_None_P0_Move_SpeechYes_N_Fwd_00_"
                                      : "Wolf_Stand_None_None_P0_Move_SpeechNo_N_Fwd_00_");
            // TSFalse tells the caller that the animation is not finished. Without a wolf nothing
            // is played and the function is done at once.
            if (Wolf != None && !g_AIPlay(a_pUnit, Wolf, None, strAni, false, 1.0f))
                return TSFalse;
        }
        return TSTrue;
    }

    // Both camera shots of the ritual start from this marker's pose, so moving the marker shifts
    // them and the effect together.
    bCMatrix Ch2RitualPose()
    {
        return Ch2Entity("Hlp_Story_RitualFX").GetPose();
    }

    TSBool OnQuestRunning_EldricRitual(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                       gCScriptProcessingUnit *                a_pUnit)
    {
        Entity        Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        // Without a character there is nobody to walk, wait or cast, so the function reports that
        // it is done and leaves the camera alone.
        if (Self == None)
            return TSTrue;
        if (Steps.Run(0))
        {
            // Step 0 sets up the first shot and the game page, then sends the caster to his place.
            // The camera is already in position while he walks.
            Self.StartFixCam(Ch2RitualPose(), bCVector(26132.0f, 6830.0f, 32848.0f), true, 60.0f, 30.0f, 500.0f, 360.0f,
                             1000.0f, 1000.0f, 30.0f, 180.0f, false);
            Entity::SetCameraTarget(None, None, false, bCVector(0.0f), true, None, -1.0f);
            Panelkit::Open(gEHudPage_Game);
            Panelkit::SetPageMode(2, false);
            if (!g_AIGoto(a_pUnit, Self, Ch2Entity("Story_Rufo04"), 1, 1))
                return TSFalse;
        }
        // If the steps report the run as over, the function ends with TSTrue and the later steps
        // are not tried. The same test stands between all the steps.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The caster is turned towards the ritual marker during the wait, so he faces it when
            // the summoning begins.
            Self.SetAlignmentTarget(Ch2Entity("Hlp_Story_RitualFX"));
            if (!g_AIWait(a_pUnit, Self, 3000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The second shot takes the place of the first before the summoning starts, from the
            // same pose but with its own position and limits.
            Self.StartFixCam(Ch2RitualPose(), bCVector(26159.0f, 6834.0f, 33437.0f), false, 40.0f, 5.0f, 125.0f,
                             36000.0f, 1000.0f, 1000.0f, 36000.0f, 36000.0f, false);
            Entity::SetCameraTarget(None, None, false, bCVector(0.0f), true, None, -1.0f);
            if (!g_AIPlay(a_pUnit, Self, None,
                          Self.GetAni(bCString("SummonIllusion"), g_strPhase_Begin, 1, false, 0, 30), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The effect is started between the Begin and the End phase of the same animation, so
            // the illusion appears at the turning point of the cast. It uses the marker's position
            // only, without its rotation.
            bCMatrix matAt;
            matAt.SetIdentity();
            matAt.AccessTranslation() = Ch2Entity("Hlp_Story_RitualFX").GetPosition();
            EffectSystem::StartEffect(bCString("eff_magic_illusion_target_appear_01"), matAt);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("SummonIllusion"), g_strPhase_End, 1, false, 0, 30),
                          false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The wait is issued only if step 4 is due, since the left side is tested first. It holds
        // the second shot for a while after the cast.
        if (Steps.Run(4) && !g_AIWait(a_pUnit, Self, 2000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            // Gives the camera back before the last wait, so the scene does not end in the same
            // moment as the shot.
            Self.StopFixCam();
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        return TSTrue;
    }

// Makes the registered name from the function's own identifier: DismissVasili's line yields
// s_RegOnQuestSuccess_DismissVasili with the text "OnQuestSuccess_DismissVasili". Renaming a
// function therefore changes the name under which scripts must call it.
#define TS_CH2_SCRIPT(NAME) gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);
    // The constructors of these objects do the registering at load time. A new callback cannot be
    // found by name until it has a line here.
    TS_CH2_SCRIPT(OnQuestRunning_Cyrus_DruidBarriere)
    TS_CH2_SCRIPT(OnQuestSuccess_PlayerHasLizardSword)
    TS_CH2_SCRIPT(OnQuestSuccess_OpenedBigGateOldmine)
    TS_CH2_SCRIPT(OnQuestSuccess_SpawnLizardScoutsWithTeleportStones)
    TS_CH2_SCRIPT(OnQuestSuccess_PlunderOldmineLizardPriest)
    TS_CH2_SCRIPT(OnQuestSuccess_FoundAGregHint)
    TS_CH2_SCRIPT(OnQuestSuccess_DismissVasili)
    TS_CH2_SCRIPT(OnQuestSuccess_DismissPartyMemberRupert)
    TS_CH2_SCRIPT(OnQuestSuccess_DismissPartyMemberCyrus)
    TS_CH2_SCRIPT(OnQuestSuccess_MakeRuzidedsMenHostile)
    TS_CH2_SCRIPT(OnQuestSuccess_FindAllSouldrinker)
    TS_CH2_SCRIPT(OnQuestSuccess_FindAllStormwind)
    TS_CH2_SCRIPT(OnQuestSuccess_PlayerFoundTeleportstone)
    TS_CH2_SCRIPT(OnQuestSuccess_ChangeToChapter2)
    TS_CH2_SCRIPT(OnQuestSuccess_UnlockGregsTreasureChests)
    TS_CH2_SCRIPT(OnQuestSuccess_FindGregsHintAll)
    TS_CH2_SCRIPT(OnQuestSuccess_FindAllArtifactDiscs)
#undef TS_CH2_SCRIPT
    gCScriptAIFunctionRegistration const s_RegOnQuestRunning_WolfYes("OnQuestRunning_WolfYes",
                                                                     &OnQuestRunningWolf<true>, __FILE__);
    // The wolf functions are written out because a template argument cannot be part of the
    // identifier the macro builds, and because AI functions use a registration type of their own.
    gCScriptAIFunctionRegistration const s_RegOnQuestRunning_WolfNo("OnQuestRunning_WolfNo", &OnQuestRunningWolf<false>,
                                                                    __FILE__);
    gCScriptAIFunctionRegistration const s_RegOnQuestRunning_EldricRitual("OnQuestRunning_EldricRitual",
                                                                          &OnQuestRunning_EldricRitual, __FILE__);
} // namespace
