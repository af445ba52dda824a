/*
 * Moves the chapter's people, doors, winches, sectors and quests through script callbacks that are
 * registered under their own names. The callbacks keep no progress of their own: they look
 * entities up by name on each call, read how far things are from state graphs and quest status,
 * and leave most of the work to the small helpers above them. Several test a state first and
 * return without acting while it is not reached, so they depend on a winch, gate or drawbridge
 * having moved before. Two name tables fix who counts as a guard and who as a member of the party,
 * and the registrations at the end tie the names to the functions.
 */
#include <cstdint>

#include "Scripts/Script/ts_psdoor.h"
#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_npc_ps.h"

// The third chapter's quest callbacks: the change to it, the Titan
// dungeon, the volcano temple and the crypt explored with the Inquisitor
// and his guards until they turn on the player, the Don's people back in
// the harbour and the lizards' attack on the monastery. A named character
// missing from the world, or dead where the story asks the living, is
// passed over.

namespace
{
    // The guards without their leader, used where they enter the temple and where they turn
    // hostile. Rufus stands here but not in the party table, so a loop over this table that must
    // leave him out has to skip him by name.
    char const * const s_arrCh3Guards[] = {"Vince",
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
    // The Inquisitor and the guards who move with him. Rufus is left out, so a routine given to
    // the party never reaches him. A guard added to the story usually needs an entry in both
    // tables and in the crypt groups further down.
    char const * const s_arrCh3Party[]  = {"Inquisitor",
                                           "Vince",
                                           "Kato",
                                           "Ash",
                                           "Inq_Guard_01",
                                           "Inq_Guard_02",
                                           "Inq_Guard_03",
                                           "Inq_Guard_06",
                                           "Inq_Guard_07",
                                           "Inq_Guard_Temple",
                                           "Inq_Sentinel_GateGuard"};

    // The lookup is made afresh on each call and its result may be None, which callers test before
    // they act on a character.
    Entity Ch3Entity(char const * a_pcName)
    {
        return Entity::GetEntity(bCString(a_pcName));
    }
    // The test for None comes first and cuts the expression short, so the dead flag is read only
    // from an entity that exists. A missing character therefore counts as not living.
    bool Ch3IsLiving(Entity const & a_Npc)
    {
        return a_Npc != None && !PSNpc(a_Npc).IsDead();
    }
    // Gives the character a new routine and makes him take it up at once. It tests only for None,
    // not for death; callers that want the living alone ask Ch3IsLiving first.
    void Ch3ChangeRoutine(Entity const & a_Npc, char const * a_pcRoutine)
    {
        if (a_Npc == None)
            return;
        // The routine is set before the stop and restart, so that what the character continues
        // with is the new routine and not the one he was following.
        PSNavigation(a_Npc).SetRoutine(bCString(a_pcRoutine));
        PSRoutine Routine(a_Npc);
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
    }
    // Puts the character at the marker and then starts the routine there. Only the character is
    // tested for None, not the marker, and a dead one is moved as well unless the caller has asked
    // before.
    void Ch3Relocate(Entity a_Npc, char const * a_pcMarker, char const * a_pcRoutine)
    {
        if (a_Npc == None)
            return;
        // The teleport comes before the restart, so the new routine begins from the marker and not
        // from the old place.
        a_Npc.Teleport(Ch3Entity(a_pcMarker));
        Ch3ChangeRoutine(a_Npc, a_pcRoutine);
    }
    // Compares with one named state only. A false answer says no more than that the entity is in
    // some other state, so callers must not read it as the opposite state.
    bool Ch3In(char const * a_pcEntity, char const * a_pcState)
    {
        return PSStateGraph(Ch3Entity(a_pcEntity)).IsInState(bCString(a_pcState));
    }
    void Ch3GoTo(char const * a_pcEntity, char const * a_pcState)
    {
        PSStateGraph(Ch3Entity(a_pcEntity)).GoToState(bCString(a_pcState));
    }
    // The door opens and says so.
    void Ch3OpenDoor(char const * a_pcEntity)
    {
        // Two things are changed together: the state graph and the door's own status property. A
        // door driven by Ch3GoTo alone keeps its old status property.
        Ch3GoTo(a_pcEntity, "Opened");
        PSDoor Door(Ch3Entity(a_pcEntity));
        Door.PropertyStatus = gEDoorStatus_Open;
    }
    void Ch3Kill(Entity const & a_Npc)
    {
        // The script is bound by name when the first kill happens and kept for later ones. The
        // victim goes in as the second entity; the first is None, so no killer is named.
        static gCScriptByName const s_Kill("Kill");
        if (a_Npc != None)
            s_Kill(None, a_Npc, 0);
    }
    void Ch3Damage(Entity const & a_Npc, gEDamageCalculationType a_enuType)
    {
        // The property is written through a temporary view of the NPC, so the change stays on the
        // entity after the helper returns. Ch3Attitude works the same way.
        PSNpc Npc(a_Npc);
        Npc.PropertyDamageCalculationType = a_enuType;
    }
    void Ch3Attitude(Entity const & a_Npc, gEAttitude a_enuAttitude)
    {
        PSNpc Npc(a_Npc);
        Npc.PropertyAttitudeLock = a_enuAttitude;
    }
    // Gives one routine to the living members of the party and leaves them where they stand.
    // OnQuestSuccess_Player_EnterCrypt has a loop of its own because it must teleport them too.
    void Ch3PartyRoutine(char const * a_pcRoutine)
    {
        for (char const * pcName : s_arrCh3Party)
        {
            // The member is looked up in each pass, so someone who died since the last call is
            // left alone from then on.
            Entity const Member = Ch3Entity(pcName);
            if (Ch3IsLiving(Member))
                Ch3ChangeRoutine(Member, a_pcRoutine);
        }
    }

    std::intptr_t OnQuestRunning_Inquisitor_RightWinch_Open(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The result is 0 once the winch is in Spun and 1 in any other state, Released included.
        // The left winch below answers by the same rule.
        return Ch3In("Obj_EVT_Winch_TitanDungeon_RightWing", "Spun") ? 0 : 1;
    }
    std::intptr_t OnQuestRunning_Inquisitor_LeftWinch_Open(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return Ch3In("Obj_EVT_Winch_TitanDungeon_LeftWing", "Spun") ? 0 : 1;
    }
    std::intptr_t OnQuestRunning_Abrax_FreeLibrary(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Here 1 stands for a single state, Closed, and 0 for the rest. That is the other way
        // round from the winch callbacks, where a single state gives 0.
        return Ch3In("Obj_EVT_Door_Monastery_Secret_StoryLibrary", "Closed") ? 1 : 0;
    }

    std::intptr_t OnQuestSuccess_Player_EntersFirstWinch(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Nothing happens until the right winch is in Released; Spun, which the callback for that
        // winch asks about, does not count here.
        if (!Ch3In("Obj_EVT_Winch_TitanDungeon_RightWing", "Released"))
            return 1;
        Entity const Rufus = Ch3Entity("Rufus");
        if (Rufus != None)
        {
            // Rufus is moved to the left side of the gate first, then given his item, then killed.
            // He thus dies at the marker with the item already on him; killing him earlier would
            // leave the other two steps to be done on a dead man.
            Ch3Relocate(Rufus, "Hlp_Story_TitanDungeon_MainGate_LeftSide", "Titan_LeftSide");
            PSInventory(Rufus).AssureItems(Template(bCString("It_Am_Rufus")), 1, gEStackType_Normal);
            Ch3Kill(Rufus);
        }
        // This stands outside the test for Rufus, so the gate opens and the sector behind it is
        // switched on even when he is missing from the world.
        Ch3GoTo("Obj_EVT_DungeonTitan_MainGate_LeftSide", "Opened");
        World::SetSectorStatus(bCString("Dungeon_Titan_Story_MainGate_LeftSide"), true);
        return 1;
    }

    std::intptr_t OnQuestRunning_Brent_FindMap(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The drawbridge door is opened before the two men get the routine that follows, and both
        // of its marks, state and status, are set.
        Ch3OpenDoor("Obj_EVT_Door_Temple_01_Drawbridge");
        Ch3ChangeRoutine(Ch3Entity("Vince"), "Titan_Plunder_2");
        Ch3ChangeRoutine(Ch3Entity("Inq_Guard_06"), "Titan_Plunder_2");
        return 1;
    }

    std::intptr_t OnQuestRunning_VulcanTempleAltarDoor(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Only the Inquisitor reacts, and only if the altar room is already open. The callback
        // returns 1 in both cases, so its result does not tell whether he was sent.
        if (Ch3In("Obj_EVT_Door_Temple_01_AltarRoom", "Opened"))
            Ch3ChangeRoutine(Ch3Entity("Inquisitor"), "VulcanTemple_AttackColumm05");
        return 1;
    }

    std::intptr_t OnQuestRunning_VulcanTempleBreakthrough(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Ch3GoTo("Obj_EVT_Wall_Lizard_01", "Opened");
        return 1;
    }

    // The guards set off one after another, half a second apart.
    std::intptr_t OnQuestRunning_InqsEnterTemple(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity::SetCurrentChapter(3);
        // The delay grows only for guards who really set off. With all eleven alive the delays run
        // 0, 500, 1000 and so on up to 5000; if Kato is dead, Ash takes 500 in his place and no
        // gap is left.
        TSI32 iDelay = 0;
        for (char const * pcName : s_arrCh3Guards)
        {
            Entity const Guard = Ch3Entity(pcName);
            if (!Ch3IsLiving(Guard))
                continue;
            // The steps of Ch3ChangeRoutine are written out here because the delay has to be set
            // between choosing the routine and restarting it.
            PSNavigation(Guard).SetRoutine(bCString("VulcanTemple_1"));
            PSRoutine Routine(Guard);
            Routine.PropertyAIDelay = iDelay;
            Routine.AIFullStop();
            Routine.AIContinueRoutine();
            // The lock keeps the guards friendly to begin with. OnQuestSuccess_InqsBecomeHostile
            // later sets the same property to None, so the two callbacks belong together.
            Ch3Attitude(Guard, gEAttitude_Friendly);
            iDelay += 500;
        }
        return 1;
    }

    std::intptr_t OnQuestRunning_Inquisitor_MainGateStomper_Off(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The whole change waits for the squasher to be in Off. Until then the party stays on its
        // old routine and the scouting quest is not touched.
        if (!Ch3In("Obj_EVT_Squasher_01_TitanMainGate", "Off"))
            return 1;
        // The party goes on to the drawbridge on foot here. OnQuestSuccess_Player_EnterCrypt gives
        // the same routine but teleports the members first.
        Ch3PartyRoutine("Titan_DrawBridge");
        QuestManager::SucceedQuest(bCString("Inquisitor_ScoutTunnel"));
        World::SetSectorStatus(bCString("Druid_Outdoor_Story_LizardHunter_Off"), true);
        Ch3OpenDoor("Obj_EVT_Door_Temple_03_HunterParty");
        // Eldric belongs to neither table, so he is handled alone. He is moved if he exists,
        // without a test for death.
        Ch3Relocate(Ch3Entity("Eldric"), "Hlp_Story_Lizard_Attack_Eldric", "LizardAttack");
        return 1;
    }

    std::intptr_t OnQuestRunning_Inquisitor_OpenDrawbridge(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The party may enter the crypt only after the drawbridge is in Opened; otherwise they
        // would get a routine beyond a bridge that is not down.
        if (!Ch3In("Obj_EVT_Drawbridge_01_Crypt", "Opened"))
            return 1;
        Ch3PartyRoutine("Titan_Crypt");
        // OnQuestSuccess_Player_KillsAllUndead asks whether this same quest is still running, to
        // learn if the party was left behind. The quest is spelled with a capital B in both
        // places, unlike the name of this callback, so the two strings must be changed together.
        QuestManager::SucceedQuest(bCString("Inquisitor_OpenDrawBridge"));
        return 1;
    }

    std::intptr_t OnQuestRunning_PlunderTemple(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Living members only, and no teleport: they start the plundering from wherever they are.
        Ch3PartyRoutine("Titan_Plunder");
        return 1;
    }

    std::intptr_t OnQuestSuccess_Player_EnterCrypt(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // All living members land on the same marker, and it is the routine that spreads them from
        // there. Rufus is not in the table and stays where he is.
        for (char const * pcName : s_arrCh3Party)
        {
            Entity const Member = Ch3Entity(pcName);
            if (Ch3IsLiving(Member))
                Ch3Relocate(Member, "Hlp_Story_Titan_DrawBridge", "Titan_DrawBridge");
        }
        return 1;
    }

    std::intptr_t OnQuestSuccess_Player_AgainstMendoza(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Three guards take both the normal damage calculation and the routine at the golden door.
        // Each must be living, or he is skipped for both.
        for (char const * pcName : {"Vince", "Kato", "Inq_Sentinel_GateGuard"})
        {
            Entity const Guard = Ch3Entity(pcName);
            if (!Ch3IsLiving(Guard))
                continue;
            Ch3Damage(Guard, gEDamageCalculationType_Normal);
            Ch3ChangeRoutine(Guard, "Titan_GoldenDoor");
        }
        // Inq_Guard_Temple gets only the damage change and keeps the routine he has, which is why
        // he is not in the list above.
        Ch3Damage(Ch3Entity("Inq_Guard_Temple"), gEDamageCalculationType_Normal);
        return 1;
    }

    std::intptr_t OnQuestSuccess_InqsBecomeHostile(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        for (char const * pcName : s_arrCh3Guards)
        {
            // The names are compared as bCString, by their text. Comparing the two char pointers
            // would compare addresses, which need not be equal for equal literals.
            if (bCString(pcName) == bCString("Rufus"))
                continue;
            Entity const Guard = Ch3Entity(pcName);
            if (!Ch3IsLiving(Guard))
                continue;
            PSNpc Npc(Guard);
            // The guild is changed and the attitude lock is taken from Friendly to None. The guild
            // alone would not be enough, as the lock set on entering the temple would still be in
            // force. The damage calculation is left as it is here.
            Npc.PropertyGuild = gEGuild_Pir;
            Ch3Attitude(Guard, gEAttitude_None);
        }
        return 1;
    }

    std::intptr_t OnQuestSuccess_ChangeToChapter3(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Both scripts are bound by name on the first call, not when the program loads, and are
        // kept after that.
        static gCScriptByName const s_GiveTradeInv("OnChapterChange_GiveTradeInv");
        static gCScriptByName const s_SetSkillsToLevel("SetSkillsToLevel");
        // The chapter is set before the trade script is called, so anything that script starts
        // already runs in chapter 3.
        Entity::SetCurrentChapter(3);
        s_GiveTradeInv(None, None, 0);
        Entity const Rupert = Ch3Entity("Rupert");
        Entity const Jasmin = Ch3Entity("Jasmin");
        Entity const Rufo   = Ch3Entity("Rufo");
        // Rupert and Jasmin are put on the normal damage calculation, Rufo on the monster one; all
        // three are locked to friendly. Only Rupert is moved as well.
        Ch3Damage(Rupert, gEDamageCalculationType_Normal);
        Ch3Attitude(Rupert, gEAttitude_Friendly);
        Ch3Damage(Jasmin, gEDamageCalculationType_Normal);
        Ch3Attitude(Jasmin, gEAttitude_Friendly);
        Ch3Damage(Rufo, gEDamageCalculationType_Monster);
        Ch3Attitude(Rufo, gEAttitude_Friendly);
        Ch3Relocate(Rupert, "Hlp_Story_RupertHut", "RupertsHut");
        Entity const William = Ch3Entity("William");
        // The skills script is called only for a William who exists, with 24 as its plain number
        // argument.
        if (William != None)
            s_SetSkillsToLevel(William, None, 24);
        QuestManager::SucceedQuest(bCString("Inquisitor_OpenPortal"));
        World::SetSectorStatus(bCString("OutMain_Story_Chapter3_MonsterRefill_Off"), true);
        World::SetSectorStatus(bCString("OutMain_Story_Chapter3_Lizards_Off"), true);
        // The volcano of this chapter burns, the others rest.
        Entity const arrVolcano[] = {
            Ch3Entity("EFX_Kap1_Vulcan_Perm"),   Ch3Entity("EFX_Kap2_Vulcan_Perm"),
            Ch3Entity("EFX_Kap3_Vulcan_Perm"),   Ch3Entity("EFX_Kap4_Vulcan_Perm"),
            Ch3Entity("EFX_Kap1_Vulcan_Random"), Ch3Entity("EFX_Kap2_Vulcan_Random"),
            Ch3Entity("EFX_Kap3_Vulcan_Random"), Ch3Entity("EFX_Kap4_Vulcan_Random"),
        };
        // The bound 8 is the length of the array above and must change with it. The order of the
        // array matters too, because the test below works on positions and not on names.
        for (int i = 0; i < 8; ++i)
        {
            PSEffect Effect(arrVolcano[i]);
            // Each group of four lists the chapters in order, so the remainder 2 picks the third.
            // That gives i = 2, the permanent effect of Kap3, and i = 6, its random one; the other
            // six are stopped.
            if (i % 4 == 2)
                Effect.Start();
            else
                Effect.Stop();
        }
        return 1;
    }

    std::intptr_t OnQuestSuccess_DonsReturnToHarbour(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // This sector is switched off, while the other sector calls of these callbacks pass true.
        World::SetSectorStatus(bCString("Harbour_Town_NPC_Story_INQ"), false);
        // These six are teleported to the house and given the routine; Fincher, below, gets the
        // routine only and walks from where he is.
        for (char const * pcName : {"Esteban", "Scordo", "Rachel", "Weasel", "Toni", "Delgado"})
            Ch3Relocate(Ch3Entity(pcName), "SP_DonHouse", "DonIsInTown");
        Ch3ChangeRoutine(Ch3Entity("Fincher"), "DonIsInTown");
        // The quests to be shut when the Don's people come back. The names are matched as text, so
        // an entry must be spelled exactly as the quest is.
        static char const * const s_arrClosed[] = {"Alvaro_Cash",
                                                   "Alvaro_Cellar",
                                                   "Alvaro_SendServants",
                                                   "Anika_RendevousWithDick",
                                                   "Baxter_Calculate",
                                                   "Belschwur_ABedForMartha",
                                                   "Belschwur_BringPotionsToFolks",
                                                   "Belschwur_BringPotionToArno",
                                                   "Belschwur_BringPotionToCole",
                                                   "Belschwur_BringPotionToElias",
                                                   "Belschwur_BringPotionToFinn",
                                                   "Belschwur_BringPotionToJosh",
                                                   "Buddy_Duel",
                                                   "Buddy_Goldpieces",
                                                   "Carasco_BringGoldGoblets",
                                                   "Carasco_BringPieces",
                                                   "Carlos_CleanMyCity",
                                                   "Carlos_FindTunnel",
                                                   "Carlos_SendBack2Monastery",
                                                   "Carlos_TalkToHim",
                                                   "Carol_PunishErikson",
                                                   "Cathy_GiveRing",
                                                   "Cathy_LostRing",
                                                   "Cid_DriveAway",
                                                   "Cid_RodsPlan",
                                                   "Cole_BringBow",
                                                   "Costa_StealGold",
                                                   "Dargel_Cash",
                                                   "Dargel_Chest",
                                                   "Dargel_Defeat",
                                                   "Delgado_BeatFuller",
                                                   "Delgado_DriveAway",
                                                   "Delgado_ProtectionMoneyCosta",
                                                   "Delgado_ProtectionMoneyFlavio",
                                                   "Delgado_ProtectionMoneyJosh",
                                                   "Dick_GetHisPrisonKey",
                                                   "Doyle_DriveAway",
                                                   "Doyle_HisFuture",
                                                   "Erikson_Defeat",
                                                   "Finn_Duel",
                                                   "Flavio_FursForBaxter",
                                                   "Gary_SilentMeeting",
                                                   "Gary_StartsFollow",
                                                   "Dudozavav_BringDonsRelict",
                                                   "Ingvar_Duel",
                                                   "Ingvar_Goldpieces",
                                                   "Jack_PlunderChest",
                                                   "Jack_Rum",
                                                   "Zudedi_Cash",
                                                   "Leonardo_Plants",
                                                   "Lilly_Work",
                                                   "Lukor_BringPieces",
                                                   "Lukor_DriveAway",
                                                   "Marcelo_Proof",
                                                   "Nelson_BringRing",
                                                   "Nelson_DrawMap",
                                                   "Zur_CollectMyBrothers",
                                                   "Zur_FreeHimFromINQ",
                                                   "Zur_GoesToOldmineEntrance",
                                                   "Rodriguez_FindSpy",
                                                   "Ruzided_BringHisGoldchest",
                                                   "Sabrosa_DelgadosPlans",
                                                   "Sabrosa_WorkForDelgado",
                                                   "Salty_SellShop",
                                                   "Scordo_BringGoldGoblets",
                                                   "Scordo_DefeatHim",
                                                   "Scordo_DriveAway",
                                                   "Scordo_ForTheDon",
                                                   "Scordo_OpenHarborTunnelDoor",
                                                   "Scordo_PackageForDon",
                                                   "Sergio_BringRuzidedsGoldChest",
                                                   "Sonja_OneNightWithOlga",
                                                   "Tilda_SaveElsa",
                                                   "Toni_BringDonsRelict",
                                                   "Toni_DriveAway",
                                                   "Ukkos_BringMeat",
                                                   "Vasili_Goldpieces",
                                                   "Walter_Break",
                                                   "Weasel_BringDrugs",
                                                   "Weasel_DefeatCutter",
                                                   "Weasel_DriveAway",
                                                   "Weasel_FindGary",
                                                   "Weasel_FollowGary",
                                                   "Weasel_SilentDummy"};
        // CloseQuest is called for the whole list without asking for the state of a quest first,
        // unlike the crypt callback below, which asks IsRunning.
        for (char const * pcQuest : s_arrClosed)
            QuestManager::CloseQuest(bCString(pcQuest));
        return 1;
    }

    std::intptr_t OnQuestSuccess_LizardAttack(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity const Bronco = Ch3Entity("Bronco");
        // What counts is that the variable exists, not its value. Once Bronco_Flee has been
        // created he is spared, even if it holds zero.
        if (!InfoSystem::ExistsGameVariable(bCString("Bronco_Flee")) && Ch3IsLiving(Bronco))
            Ch3Kill(Bronco);
        Entity Abrax = Ch3Entity("Abrax");
        Entity Erlan = Ch3Entity("Erlan");
        // Abrax and Erlan are moved before the loop below restarts their routines, so both begin
        // the attack from their markers. The others in that loop start from where they stand.
        if (Abrax != None)
            Abrax.Teleport(Ch3Entity("Hlp_Story_Abrax"));
        if (Erlan != None)
            Erlan.Teleport(Ch3Entity("Hlp_Story_Erlan"));
        Ch3GoTo("Obj_EVT_Lever_StoryLibrary", "Up");
        World::SetSectorStatus(bCString("Monastery_Story_LizardAttack_Off"), true);
        // Step 8 of the portal scene in ts_chapter3scenes.cpp carries its own copy of these steps
        // and lists. A change to who defends or dies has to be made in both; Harlok is killed only
        // by this one.
        for (char const * pcName :
             {"William", "Bruno", "Caspar", "Erlan", "Karlsen", "Tucker", "Abrax", "Vitus", "Illumar", "Paul"})
            Ch3ChangeRoutine(Ch3Entity(pcName), "LizardAttack");
        for (char const * pcName : {"Pallas", "Jervis", "Harlok", "Fred", "Enzo", "Zoru", "Taylor",
                                    "Inq_Novice_Fighter_01", "Inq_Novice_Fighter_02", "Inq_Novice_Fighter_03",
                                    "Inq_Novice_Fighter_04", "Inq_Novice_Fighter_05", "Inq_Novice_Fighter_06"})
            Ch3Kill(Ch3Entity(pcName));
        return 1;
    }

    std::intptr_t OnQuestSuccess_Player_KillsAllUndead(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        bCString const strQuest("Inquisitor_OpenDrawBridge");
        // If the drawbridge quest is still running, the guards never got their crypt order from
        // OnQuestRunning_Inquisitor_OpenDrawbridge. They are then brought in by teleport and the
        // quest is closed, not succeeded.
        if (QuestManager::IsRunning(strQuest))
        {
            QuestManager::CloseQuest(strQuest);
            // One marker and up to four names. Shorter groups fill the last place with nullptr, so
            // the inner loop can go over four places every time.
            struct SGroup
            {
                char const * m_pcMarker;
                char const * m_arrNames[4];
            };
            // Taken together the three groups hold the whole party except the Inquisitor, who is
            // moved separately at the end.
            static SGroup const s_arrGroups[] = {
                {"Hlp_Story_Crypta_Attack_01", {"Ash", "Inq_Guard_01", "Inq_Guard_02", nullptr}},
                {"Hlp_Story_Crypta_Attack_02", {"Inq_Guard_03", "Inq_Guard_06", "Inq_Guard_07", "Inq_Guard_Temple"}},
                {"Hlp_Story_Crypta_Attack_03", {"Vince", "Kato", "Inq_Sentinel_GateGuard", nullptr}},
            };
            for (SGroup const & Group : s_arrGroups)
                for (char const * pcName : Group.m_arrNames)
                {
                    // The null test has to come before the lookup, since no name can be made from
                    // an empty place. None then fails Ch3IsLiving, and the place is skipped.
                    Entity const Member = pcName ? Ch3Entity(pcName) : None;
                    if (Ch3IsLiving(Member))
                        Ch3Relocate(Member, Group.m_pcMarker, "Titan_Crypt");
                }
        }
        // The winch is turned only from Released. If it is already in Spun or in some third state
        // it is left alone.
        if (Ch3In("Obj_EVT_Winch_State_Crypt", "Released"))
            Ch3GoTo("Obj_EVT_Winch_State_Crypt", "Spun");
        // This is outside the quest test, so the Inquisitor goes to the Titan lord whether or not
        // the guards had to be fetched.
        Ch3Relocate(Ch3Entity("Inquisitor"), "Hlp_Story_TitanLord", "TitanLord");
        return 1;
    }

// Turns a function's name into the registered string and into the name of a static object. The
// objects are built during static initialisation, before any callback can be asked for. The
// semicolon is part of the macro, so the lines below have none.
#define TS_CH3_SCRIPT(NAME) gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);
    // A new callback needs its own line here; without it the function compiles but is never
    // registered. Renaming a function also renames its script, so whatever refers to it by name
    // must follow.
    TS_CH3_SCRIPT(OnQuestRunning_Inquisitor_RightWinch_Open)
    TS_CH3_SCRIPT(OnQuestRunning_Inquisitor_LeftWinch_Open)
    TS_CH3_SCRIPT(OnQuestRunning_Abrax_FreeLibrary)
    TS_CH3_SCRIPT(OnQuestSuccess_Player_EntersFirstWinch)
    TS_CH3_SCRIPT(OnQuestRunning_Brent_FindMap)
    TS_CH3_SCRIPT(OnQuestRunning_VulcanTempleAltarDoor)
    TS_CH3_SCRIPT(OnQuestRunning_VulcanTempleBreakthrough)
    TS_CH3_SCRIPT(OnQuestRunning_InqsEnterTemple)
    TS_CH3_SCRIPT(OnQuestRunning_Inquisitor_MainGateStomper_Off)
    TS_CH3_SCRIPT(OnQuestRunning_Inquisitor_OpenDrawbridge)
    TS_CH3_SCRIPT(OnQuestRunning_PlunderTemple)
    TS_CH3_SCRIPT(OnQuestSuccess_Player_EnterCrypt)
    TS_CH3_SCRIPT(OnQuestSuccess_Player_AgainstMendoza)
    TS_CH3_SCRIPT(OnQuestSuccess_InqsBecomeHostile)
    TS_CH3_SCRIPT(OnQuestSuccess_ChangeToChapter3)
    TS_CH3_SCRIPT(OnQuestSuccess_DonsReturnToHarbour)
    TS_CH3_SCRIPT(OnQuestSuccess_LizardAttack)
    TS_CH3_SCRIPT(OnQuestSuccess_Player_KillsAllUndead)
#undef TS_CH3_SCRIPT
} // namespace
