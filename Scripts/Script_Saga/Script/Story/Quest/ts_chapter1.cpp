/*
 * Answers dialogue conditions and carries out quest events as script functions, each registered
 * under a string name by the constant objects in this namespace. The functions share no mutable
 * C++ data: what one call leaves for a later one lies in named game variables, quest states,
 * inventories and the characters themselves. Many game variables are used as flags whose mere
 * existence counts, while the favour ladders read their values. Callbacks reach one another
 * through gCScriptByName, so SetPERMITTED leads to the remote dismissal and that one to the
 * dismissal proper. The last two functions differ in signature and play animations in numbered
 * steps whose progress is kept through a stack.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptanimation.h"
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
#include "engine/core/ts_locstring.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_party_ps.h"

// The first chapter's story: the inventory tests that dialogues ask as
// conditions (the player's raw meat against what he had when the count was
// taken, whether a character carries or wields a melee weapon), and the
// quest callbacks: finding civilisation, the harbour town's two bosses and
// their ladders of favours, the Don's mob and Rudolf's camp, doors, and
// the tests dialogues make before they offer an info.

namespace
{
    // Adds up the amounts of the stacks whose template has exactly this name, so the result counts
    // pieces and not stacks: stacks of 3 and 4 give 7. An inventory without such a stack gives 0.
    // SetRawMeatCount and Has_MoreRawMeat both count through here, which keeps their two numbers
    // comparable.
    int CountRawMeat(Entity a_Entity)
    {
        PSInventory const Inventory(a_Entity);
        int               iCount = 0;
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
            if (Inventory.GetTemplateItem(i).GetName() == bCString("It_Meat_Raw"))
                iCount += Inventory.GetAmount(i);
        return iCount;
    }

    // The single definition of a melee weapon for both the carried and the wielded test. A use
    // type missing from the cases counts as not melee, so a new kind of weapon has to be added
    // here to be seen by either test.
    bool IsMeleeUseType(int a_iUseType)
    {
        switch (a_iUseType)
        {
        case gEItemUseType_1H:
        case gEItemUseType_2H:
        case gEItemUseType_BS:
        case gEItemUseType_Staff:
        case gEItemUseType_Axe:
            return true;
        default:
            return false;
        }
    }

    // Stores the player's present count as the baseline that Has_MoreRawMeat compares against. A
    // second call overwrites the first, so the comparison runs from the latest count taken.
    std::intptr_t SetRawMeatCount(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        InfoSystem::SetGameVariable(bCString("Sara_RawMeatCount"), CountRawMeat(Entity::GetPlayer()));
        return 1;
    }

    std::intptr_t Has_MoreRawMeat(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Without a stored baseline the comparison is made against 0, so a single piece of raw
        // meat is then enough for a yes.
        int iCounted = 0;
        if (InfoSystem::ExistsGameVariable(bCString("Sara_RawMeatCount")))
            iCounted = InfoSystem::GetGameVariable(bCString("Sara_RawMeatCount"));
        // Strictly more is required: with 5 counted earlier, 5 now answers 0 and 6 answers 1. Meat
        // eaten or sold since the count has to be made up first.
        return CountRawMeat(Entity::GetPlayer()) > iCounted ? 1 : 0;
    }

    // Searches the whole inventory of the script's own self and stops at the first melee use type.
    // Whether the weapon is in the hand plays no part; Has_EquippedMeleeWeapon asks that.
    std::intptr_t Has_MeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory const  Inventory(Call.Self);
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
            if (IsMeleeUseType(Inventory.GetUseType(i)))
                return 1;
        return 0;
    }

    // Asks the registered script Has_MeleeWeapon for the same self and turns the answer round, so
    // the two cannot drift apart when the rule for melee weapons changes.
    std::intptr_t HasNot_MeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // Being static, this is built once, on the first call. The string has to match the name
        // given to the registration of Has_MeleeWeapon further down.
        static gCScriptByName const s_Has("Has_MeleeWeapon");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        return s_Has(Call.Self, None, 0) == 0 ? 1 : 0;
    }

    // Looks at the melee slot alone, then checks the use type of what lies in it. An item in that
    // slot which IsMeleeUseType does not recognise still answers 0.
    std::intptr_t Has_EquippedMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory const  Inventory(Call.Self);
        int const          iStack = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
        // The slot yields a stack index, and a negative one is taken as an empty slot. That test
        // must come first, because the short circuit keeps a negative index from reaching
        // GetUseType; index 0 is a valid stack.
        return iStack >= 0 && IsMeleeUseType(Inventory.GetUseType(iStack)) ? 1 : 0;
    }

    // The reverse of Has_EquippedMeleeWeapon, asked by name like its counterpart for carried
    // weapons. A character who carries a sword without wielding it gets 1 here and 0 from
    // HasNot_MeleeWeapon.
    std::intptr_t HasNot_EquippedMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        static gCScriptByName const s_Has("Has_EquippedMeleeWeapon");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        return s_Has(Call.Self, None, 0) == 0 ? 1 : 0;
    }

    // These objects are not referred to elsewhere in the code; their construction during static
    // initialisation does the work. Take one away and its function can no longer be found by name.
    // The string is the key that other scripts use, so it must change together with the
    // gCScriptByName objects that ask for it.
    gCScriptRegistration const s_RegSetRawMeatCount("SetRawMeatCount", &SetRawMeatCount, __FILE__);
    gCScriptRegistration const s_RegHas_MoreRawMeat("Has_MoreRawMeat", &Has_MoreRawMeat, __FILE__);
    gCScriptRegistration const s_RegHas_MeleeWeapon("Has_MeleeWeapon", &Has_MeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegHasNot_MeleeWeapon("HasNot_MeleeWeapon", &HasNot_MeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegHas_EquippedMeleeWeapon("Has_EquippedMeleeWeapon", &Has_EquippedMeleeWeapon,
                                                            __FILE__);
    gCScriptRegistration const s_RegHasNot_EquippedMeleeWeapon("HasNot_EquippedMeleeWeapon",
                                                               &HasNot_EquippedMeleeWeapon, __FILE__);

    // --- the first chapter's quest callbacks ---

    char const * const s_arrCh1FincherMob[]        = {"Clay", "Craig", "Ricardo", "Lorenzo", "Domingo", "Phil"};
    // Names looked up one by one when the quest against the camp is activated. The strings must
    // match the entity names in the world, since a name that finds nothing is skipped without a
    // message.
    char const * const s_arrCh1RudolfsCamp[]       = {"Rudolf",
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
    // The characters whose memory of the player OnQuest_ClearInitiationMemory resets.
    char const * const s_arrCh1InquisitorsCircle[] = {"Inquisitor", "Abrax", "Ignatius", "Cyrus",
                                                      "Illumar",    "Vitus", "Pallas"};

    Entity Ch1Entity(char const * a_pcName)
    {
        return Entity::GetEntity(bCString(a_pcName));
    }
    // Tests existence and not value: a variable that was set to 0 still counts as present. To turn
    // such a flag off it has to be removed, as is done with Fincher_MobActive.
    bool Ch1Has(char const * a_pcVariable)
    {
        return InfoSystem::ExistsGameVariable(bCString(a_pcVariable));
    }
    // A counter of the ladders: absent counts as 0.
    int Ch1Value(char const * a_pcVariable)
    {
        return Ch1Has(a_pcVariable) ? InfoSystem::GetGameVariable(bCString(a_pcVariable)) : 0;
    }
    // Writes 1, which serves both kinds of reader: Ch1Has sees that the variable exists, and the
    // ladders see a rung that has been climbed.
    void Ch1Set(char const * a_pcVariable)
    {
        InfoSystem::SetGameVariable(bCString(a_pcVariable), 1);
    }
    void Ch1Close(char const * a_pcQuest)
    {
        QuestManager::CloseQuest(bCString(a_pcQuest));
    }
    bool Ch1IsDead(Entity const & a_Npc)
    {
        return PSNpc(a_Npc).IsDead();
    }
    // A script run for a named character it could not find would run for
    // the calling unit's own self instead: such a character is passed over.
    bool Ch1IsAbsentOrDead(Entity const & a_Npc)
    {
        return a_Npc == None || Ch1IsDead(a_Npc);
    }
    // The character's daily routine becomes that one, and it starts it anew.
    void Ch1ChangeRoutine(Entity const & a_Npc, char const * a_pcRoutine)
    {
        // The new routine has to be in place before the restart. The full stop then breaks off
        // what the character is doing, and the continuation picks up the routine named here; with
        // the restart first, he would resume the old one.
        PSNavigation(a_Npc).SetRoutine(bCString(a_pcRoutine));
        PSRoutine Routine(a_Npc);
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
    }
    // Moves the character to a named marker and only then restarts him, so that the new routine
    // begins from the new place instead of from where he stood.
    void Ch1Relocate(Entity a_Npc, char const * a_pcMarker, char const * a_pcRoutine)
    {
        a_Npc.Teleport(Ch1Entity(a_pcMarker));
        Ch1ChangeRoutine(a_Npc, a_pcRoutine);
    }
    // Takes a localisation key, not a text: the key is resolved to the localised string, and that
    // string goes to the game log.
    void Ch1PrintStory(char const * a_pcKey)
    {
        Panelkit::PrintGameLog(eCLocString(bCString(a_pcKey)).GetText(), 0, false, nullptr);
    }
    // Tells how many of these goblets the holder has, capped at 2. A null name stands for the
    // player; otherwise the holder is looked up by name.
    int Ch1Goblets(char const * a_pcHolder)
    {
        Template const    Goblet(bCString("It_Goblet_Gold_Carasco"));
        Entity const      Holder = a_pcHolder ? Ch1Entity(a_pcHolder) : Entity::GetPlayer();
        PSInventory const Inventory(Holder);
        // Two are asked for before one, so a holder of three or more is reported as 2. That is
        // enough for the caller, which compares with nothing higher than 2.
        return Inventory.HasItems(Goblet, 2) ? 2 : Inventory.HasItems(Goblet, 1) ? 1 : 0;
    }

    // Answers 1 as long as one of the three witness variables is missing and 0 once they all
    // exist. The callbacks here do not share one sense of 1: in this one and several others it
    // means not done yet, while in OnQuestPlayer_IsHurt or the goblet test it means that the
    // condition holds. Check the sense before reusing one.
    std::intptr_t OnRunningQuest_RodriguezFindSpy(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return Ch1Has("Baxter_Witness") && Ch1Has("Flavio_Witness") && Ch1Has("Nelson_Witness") ? 0 : 1;
    }

    // The limit itself does not count as hurt: 90 percent answers 0 and 89 answers 1.
    std::intptr_t OnQuestPlayer_IsHurt(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return PSSkills(Entity::GetPlayer()).GetHitPointsPercent() < 90 ? 1 : 0;
    }

    // Answers 0 when the player meets the three skill minimums together and 1 otherwise. Bow 4,
    // sneak 1 and trophy 1 give 0; bow 3 gives 1 however high the other two are.
    std::intptr_t OnQuestRunning_JervisCanTeach(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSSkills const Skills(Entity::GetPlayer());
        return Skills.GetCombatBow() >= 4 && Skills.GetSneak() >= 1 && Skills.GetTrophy() >= 1 ? 0 : 1;
    }

    // Decides from where the goblets are now, looking at the player, Dytar and Bart, and not from
    // a record of how they got there.
    std::intptr_t OnQuestCondition_PlayerGotOlfsGoldGoblet(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        int const iPlayer = Ch1Goblets(nullptr);
        int const iDytar  = Ch1Goblets("Dytar");
        int const iBart   = Ch1Goblets("Bart");
        // First way to pass: one goblet with each of the three.
        if (iPlayer >= 1 && iDytar >= 1 && iBart >= 1)
            return 1;
        // Second way: the player has two and at least one of the others has one. Player 2, Dytar
        // 1, Bart 0 gives 1; player 2 with none at the others gives 0, and so does player 1, Dytar
        // 2, Bart 0.
        return iPlayer >= 2 && (iDytar >= 1 || iBart >= 1) ? 1 : 0;
    }

    // Either variable is enough, and here 1 means that the condition holds.
    std::intptr_t OnQuestCondition_SomeOneLeftTheCityThroughTheTunnel(gCScriptProcessingUnit *, void *, void *,
                                                                      std::intptr_t)
    {
        return Ch1Has("Zur_TripletLeftTheCity") || Ch1Has("Patty_WaitsAtWhorehouse") ? 1 : 0;
    }

    // Answers 0 once both Illumar variables exist and 1 while one is still missing, in the same
    // sense as the witness test above.
    std::intptr_t OnQuestSuccess_ErlanSearchNautilus(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return Ch1Has("Illumar_Witz") && Ch1Has("Illumar_Telekinesis") ? 0 : 1;
    }

    // Both kinds of fur are needed in their full number: 5 wolf and 5 boar furs answer 0, while 5
    // wolf and 4 boar furs still answer 1. The furs are merely checked here and stay in the
    // inventory.
    std::intptr_t OnQuestRunning_FursForBaxter(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSInventory const Inventory(Entity::GetPlayer());
        return Inventory.HasItems(Template(bCString("It_Fur_Wolf")), 5) &&
                       Inventory.HasItems(Template(bCString("It_Fur_Boar")), 5)
                   ? 0
                   : 1;
    }

    // Looks at the state of two quests instead of game variables. 0 means that both are finished;
    // one unfinished quest is enough for 1.
    std::intptr_t OnQuestCondition_BelschwurTalksAboutMages(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return QuestManager::IsFinished(bCString("Belschwur_ABedForMartha")) &&
                       QuestManager::IsFinished(bCString("Flavio_FursForBaxter"))
                   ? 0
                   : 1;
    }

    std::intptr_t OnQuestSuccess_PlayerSearchForCivilisation(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        bCString const strQuest("Player_SearchForCivilisation");
        // Success is given to a quest that is under way. If the player arrives without it running,
        // it is closed instead, so that it does not remain open for later.
        if (QuestManager::IsRunning(strQuest))
            QuestManager::SucceedQuest(strQuest);
        else
            QuestManager::CloseQuest(strQuest);
        // The early quests end here too, whatever state they are in, as no test is made before
        // closing them.
        for (char const * pcQuest : {"Player_EnteredSarasHut", "Player_PlunderFirstChest", "Player_FindFirstChestKey",
                                     "Sara_GiveHerFriedMeat"})
            Ch1Close(pcQuest);
        return 1;
    }

    // Runs the named damage script once for each camp member that can be found. Unlike the mob
    // functions below, it does not leave out the dead.
    std::intptr_t OnQuestActivate_Fincher_KillRudolfsCamp(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_Monster("OnQuest_SetDamageCalculationType_Monster");
        for (char const * pcName : s_arrCh1RudolfsCamp)
        {
            Entity const Npc = Ch1Entity(pcName);
            // An unfound name must not reach the script, which would then fall back on the calling
            // unit's own self and change the wrong character.
            if (Npc != None)
                s_Monster(Npc, None, 0);
        }
        return 1;
    }

    // Works in two passes over different sets. The first takes the player's actual party and sends
    // its living mob members back to their routines; the second goes by name and switches off the
    // mob setting in the dialogue of Fincher and his men, whether or not they were in the party.
    // The quest to report Rudolf's death is then run, even if nobody had to be dismissed.
    std::intptr_t OnQuestSuccess_DismissPartyMob_Fincher(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_Dismiss("DismissPlayerMob");
        for (Entity const & Member : PSParty(Entity::GetPlayer()).GetPartyMembers(false))
        {
            // Party members of another type stay with the player, so ordinary companions are not
            // sent away along with the mob.
            if (PSParty(Member).PropertyPartyMemberType != gEPartyMemberType_Mob || Ch1IsAbsentOrDead(Member))
                continue;
            // The routine is chosen before the dismissal and restarted after it, so the member is
            // already out of the mob when he sets off on Start. Ch1ChangeRoutine would do stop and
            // continue at once, before the dismissal.
            PSNavigation(Member).SetRoutine(bCString("Start"));
            s_Dismiss(Member, None, 0);
            PSRoutine Routine(Member);
            Routine.AIFullStop();
            Routine.AIContinueRoutine();
        }
        Entity const Fincher = Ch1Entity("Fincher");
        // Fincher is not in s_arrCh1FincherMob and is therefore handled apart from the loop that
        // follows.
        if (!Ch1IsDead(Fincher))
            PSDialog(Fincher).PropertyMobEnabled = false;
        for (char const * pcName : s_arrCh1FincherMob)
        {
            Entity const Npc = Ch1Entity(pcName);
            if (!Ch1IsDead(Npc))
                PSDialog(Npc).PropertyMobEnabled = false;
        }
        QuestManager::RunQuest(bCString("Don_ReportRudolfIsDead"));
        return 1;
    }

    // Wraps the dismissal for use from elsewhere, adding what it leaves undone: it removes
    // Fincher_MobActive, so that tests for that variable's existence fail from here on.
    std::intptr_t OnQuestSuccess_DismissPartyMob_Fincher_Remote(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_Dismiss("OnQuestSuccess_DismissPartyMob_Fincher");
        // This close comes before the dismissal, whose last act is a RunQuest for the same quest.
        // Swapping the two lines would change which of the two requests has the last word.
        Ch1Close("Don_ReportRudolfIsDead");
        // None can be passed for both characters because the dismissal does not read its self or
        // other; it finds the people it needs by itself.
        s_Dismiss(None, None, 0);
        InfoSystem::RemoveGameVariable(bCString("Fincher_MobActive"));
        return 1;
    }

    // The counterpart of the dismissal: opens the mob setting of each living man of Fincher's that
    // can be found, halts him, lets him join and gives him the routine Ambush. The absent and the
    // dead are passed over, so the mob may turn out smaller than the list. Fincher himself is not
    // touched.
    std::intptr_t OnQuestSuccess_JoinPartyMob_Fincher(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_Join("JoinPlayerMob");
        for (char const * pcName : s_arrCh1FincherMob)
        {
            Entity const Npc = Ch1Entity(pcName);
            if (Ch1IsAbsentOrDead(Npc))
                continue;
            PSDialog(Npc).PropertyMobEnabled = true;
            // The current activity is broken off before joining, so that the man does not carry on
            // with his old routine as a mob member. The routine set afterwards is not restarted
            // from here, unlike in the dismissal.
            PSRoutine(Npc).AIFullStop();
            s_Join(Npc, None, 0);
            PSNavigation(Npc).SetRoutine(bCString("Ambush"));
        }
        return 1;
    }

    // Sets the variable first and then starts the chain of remote dismissal and dismissal, so
    // scripts run along that chain already find PERMITTED present.
    std::intptr_t SetPERMITTED(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_Remote("OnQuestSuccess_DismissPartyMob_Fincher_Remote");
        Ch1Set("PERMITTED");
        s_Remote(None, None, 0);
        return 1;
    }

    std::intptr_t OnQuestSuccess_CarlosWantsToSeePlayer(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The guard variable is left unset in just one case, when both variables exist. If Scordo
        // has his fourth favour but Carlos has not yet talked to the player, it is set. A value
        // from an earlier call is not taken back.
        if (!(Ch1Has("Scordo_SolvedQuest4") && Ch1Has("Carlos_TalkedToPlayer")))
            Ch1Set("Carlos_WantsToSeePlayer_GuardActive");
        return 1;
    }

    // Sets the same guard variable as the callback above, by another rule: it holds back only if
    // Carlos has talked to the player while neither Scordo's fourth favour nor the tunnel quest is
    // on record. With Carlos_TalkedToPlayer alone nothing is set; add Scordo_SolvedQuest4 and it
    // is set, which is the very pair that stops the callback above.
    std::intptr_t OnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway(gCScriptProcessingUnit *, void *, void *,
                                                                             std::intptr_t)
    {
        if (!(!Ch1Has("Scordo_SolvedQuest4") && !Ch1Has("Carlos_StartedFindTunnelQuest") &&
              Ch1Has("Carlos_TalkedToPlayer")))
            Ch1Set("Carlos_WantsToSeePlayer_GuardActive");
        return 1;
    }

    std::intptr_t OnQuestSuccess_ChangeRoutineAlvaro(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Ch1ChangeRoutine(Ch1Entity("Alvaro"), "Nightwatch");
        return 1;
    }

    // The variable doubles as a latch: the first call sets it and lets the quest succeed, and
    // later calls find it and leave the quest alone.
    std::intptr_t OnQuestSuccess_OpenHarborTunnelDoor(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (!Ch1Has("Scordo_HarborTunnelDoorIsOpen"))
        {
            Ch1Set("Scordo_HarborTunnelDoorIsOpen");
            QuestManager::SucceedQuest(bCString("Scordo_OpenHarborTunnelDoor"));
        }
        return 1;
    }

    // The door is an entity found by name and driven through its state graph, so the string must
    // be the name of a state in that graph.
    std::intptr_t OnQuestSuccess_OpenMonasteryDoor(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSStateGraph(Ch1Entity("MainDoor_Monastery")).GoToState(bCString("Off"));
        return 1;
    }

    std::intptr_t OnQuestSuccess_NoviceHensonsWolvesDead(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Without the variable that marks the quest as started, wolves killed early change
        // nothing. The callback still returns 1, so the return value does not tell which way it
        // went.
        if (!Ch1Has("Henson_KillWolvesQuestStarted"))
            return 1;
        // The sector is switched on before Henson is moved and put on his warning routine, so the
        // scene is set up by the time he begins to act.
        World::SetSectorStatus(bCString("Game_Start_NPC_Story_01"), true);
        Ch1Set("Henson_INQIsThere");
        Ch1Relocate(Ch1Entity("Henson"), "Hlp_Story_Henson_WarnsPlayerAfterKillingWolves", "PlayerWarn");
        return 1;
    }

    std::intptr_t OnQuestSuccess_Cathy_LostRing(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Ch1Close("Cathy_GiveRing");
        return 1;
    }

    std::intptr_t OnQuestSuccess_CloseQuestWine(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Ch1Close("Bronco_ArenaFight");
        return 1;
    }

    // Wipes what William remembers of the player and also locks his AI result. The lock is
    // particular to him: the initiation variant below resets memories and nothing else.
    std::intptr_t OnQuest_ClearWilliamMemory(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity const William = Ch1Entity("William");
        ResetPlayerMemory(William);
        PSRoutine(William).PropertyLockAIResult = true;
        return 1;
    }

    std::intptr_t OnQuest_ClearInitiationMemory(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        for (char const * pcName : s_arrCh1InquisitorsCircle)
            ResetPlayerMemory(Ch1Entity(pcName));
        return 1;
    }

    // Shuts down the Don's side in one go: closes his quests, dismisses Fincher's mob, puts Tellur
    // and Henson back on their Start routines and closes the quests tied to those two and to
    // Tristan. SolvedQuestForCarlos runs it at the fourth favour.
    std::intptr_t OnQuestSuccess_CauseMONCloseDONQuestsCH1(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_Dismiss("OnQuestSuccess_DismissPartyMob_Fincher");
        static char const * const   s_arrDonsQuests[] = {"Beppo_MakeArtefactsCome",
                                                         "Brogar_Arena",
                                                         "Brogar_DefyHim",
                                                         "Brogar_FindDorgansDeadBody",
                                                         "Brogar_FinishTrouble",
                                                         "Brogar_Lesson",
                                                         "Brogar_PlunderDonsGoldSwordPiece",
                                                         "Brogar_ProtectionGold",
                                                         "Brogar_WantsDorgansLetterBack",
                                                         "Brogar_WantsMeatFromRachel",
                                                         "Clay_HelpsKillingRhobartsBeasts",
                                                         "Cormac_BringTitanium",
                                                         "Craig_Arena",
                                                         "Craig_ArenaBet",
                                                         "Craig_ForbiddenBets",
                                                         "Danny_BringHimWarriorHelp",
                                                         "Danny_WorksAtArtefactCamp",
                                                         "Domingo_Arena",
                                                         "Don_Audience",
                                                         "Don_BringDonsGoldsword",
                                                         "Don_BringGuildMoney",
                                                         "Don_KillAllDonBuddlers",
                                                         "Don_KillAllDonFighters",
                                                         "Don_ReportRudolfIsDead",
                                                         "Don_ReportScordo",
                                                         "Dwight_BringHimToWork",
                                                         "Dwight_WorksAtArtefactCamp",
                                                         "Enrico_BringPlaceboAmulett",
                                                         "Enrico_WorksAtArtefactCamp",
                                                         "Fincher_EnterAreaOldmineEntrance",
                                                         "Fincher_FindOldmine",
                                                         "Fincher_HireZur",
                                                         "Fincher_KillRudolfsCamp",
                                                         "Fincher_MakeBuddlersGoArtefactCamp",
                                                         "Hawkins_MakeBuddlersRun",
                                                         "Hawkins_WorksAtArtefactCamp",
                                                         "Lorenzo_Arena",
                                                         "Lorenzo_LetsGoTemple",
                                                         "Luis_MakeHimHunt",
                                                         "Luis_WantsBeer",
                                                         "Neil_FollowToDonCamp",
                                                         "Neil_FollowToNoviceRanch",
                                                         "Neil_FollowToTheWhite",
                                                         "Oscar_DonsGoldSwordPieces",
                                                         "Oscar_RepairsDonsGoldSword",
                                                         "Player_CollectAllDonsGoldSwordPieces",
                                                         "Rachel_BringMeat",
                                                         "Rachel_MakeSwampCampRun",
                                                         "Rhobart_KillMonster",
                                                         "Rhobart_ShareHisBeer",
                                                         "Ricardo_Arena",
                                                         "Ricardo_KillTempleBeast",
                                                         "Sam_MakeHuntingRun",
                                                         "Zur_GoesToOldmineEntrance"};
        // The quests are closed without asking for their state, so the list may hold quests the
        // player has not met. The strings have to match the quest names exactly.
        for (char const * pcQuest : s_arrDonsQuests)
            Ch1Close(pcQuest);
        // The dismissal is called directly and not through its remote form, so Fincher_MobActive
        // has to be removed here as well.
        s_Dismiss(None, None, 0);
        InfoSystem::RemoveGameVariable(bCString("Fincher_MobActive"));
        Ch1ChangeRoutine(Ch1Entity("Tellur"), "Start");
        Ch1ChangeRoutine(Ch1Entity("Henson"), "Start");
        for (char const * pcQuest : {"Tellur_FollowToHarbour1", "Tellur_FollowToHarbour2", "Tellur_FollowToHarbour3",
                                     "Tellur_FollowToHarbour4", "Tristan_HelpMyNoviceRanch", "Henson_KillHungryWolves"})
            Ch1Close(pcQuest);
        return 1;
    }

    // One favour more for Carlos: the first rung of the ladder that applies.
    // A rung's counter holding anything but 0 or 1 stops the ladder there.
    std::intptr_t OnQuestSuccess_SolvedQuestForCarlos(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_WantsToSee("OnQuestSuccess_CarlosWantsToSeePlayer");
        static gCScriptByName const s_CloseDons("OnQuestSuccess_CauseMONCloseDONQuestsCH1");
        // The counters are read before anything is written and the branches exclude one another,
        // so a call climbs at most one rung. With q1 and q2 at 1 and the rest at 0, the first two
        // tests fail, the third matches, and Carlos_SolvedQuest3 is set. With all seven at 1 no
        // branch applies and the call changes nothing.
        int const                   q1   = Ch1Value("Carlos_SolvedQuest1");
        int const                   q2   = Ch1Value("Carlos_SolvedQuest2");
        int const                   q3   = Ch1Value("Carlos_SolvedQuest3");
        int const                   q4   = Ch1Value("Carlos_SolvedQuest4");
        int const                   q5   = Ch1Value("Carlos_SolvedQuest5");
        int const                   q6   = Ch1Value("Carlos_SolvedQuest6");
        int const                   q7   = Ch1Value("Carlos_SolvedQuest7");
        int const                   iRec = Ch1Value("REC");
        if (q1 == 0)
        {
            Ch1Set("Carlos_SolvedQuest1");
            Ch1PrintStory("STORY_CarlosPoint1");
        }
        else if (q1 == 1 && q2 == 0)
        {
            Ch1Set("Carlos_SolvedQuest2");
            Ch1PrintStory("STORY_CarlosPoint2");
        }
        else if (q2 == 1 && q3 == 0)
        {
            Ch1Set("Carlos_SolvedQuest3");
            Ch1PrintStory("STORY_CarlosPoint3");
        }
        else if (q3 == 1 && q4 == 0)
        {
            // The fourth rung is the decision for Carlos and has effects beyond its counter: the
            // callback about his wish to see the player runs, the Don's quests are shut down, and
            // Scordo's open business is closed. REC changes only the wording of the message here;
            // the first three rungs print regardless of it.
            Ch1Set("Carlos_SolvedQuest4");
            Ch1PrintStory(iRec != 0 ? "STORY_CarlosChosen_REC" : "STORY_CarlosChosen");
            s_WantsToSee(None, None, 0);
            s_CloseDons(None, None, 0);
            for (char const * pcQuest :
                 {"Scordo_ForTheDon", "Scordo_PackageForDon", "Don_ReportScordo", "Scordo_BringGoldGoblets"})
                Ch1Close(pcQuest);
        }
        else if (q4 == 1 && q5 == 0)
            Ch1Set("Carlos_SolvedQuest5");
        else if (q5 == 1 && q6 == 0)
            Ch1Set("Carlos_SolvedQuest6");
        else if (q6 == 1 && q7 == 0)
        {
            // Rungs five and six pass without a message, so the player next hears of his progress
            // here, at the last one.
            Ch1Set("Carlos_SolvedQuest7");
            Ch1PrintStory("STORY_CarlosControlsAll");
        }
        return 1;
    }

    // The same ladder for Scordo; while "REC" is set its first three rungs
    // print nothing.
    std::intptr_t OnQuestSuccess_SolvedQuestForScordo(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_WantsToSee("OnQuestSuccess_CarlosWantsToSeePlayer");
        int const                   q1   = Ch1Value("Scordo_SolvedQuest1");
        int const                   q2   = Ch1Value("Scordo_SolvedQuest2");
        int const                   q3   = Ch1Value("Scordo_SolvedQuest3");
        int const                   q4   = Ch1Value("Scordo_SolvedQuest4");
        int const                   q5   = Ch1Value("Scordo_SolvedQuest5");
        int const                   q6   = Ch1Value("Scordo_SolvedQuest6");
        int const                   q7   = Ch1Value("Scordo_SolvedQuest7");
        int const                   iRec = Ch1Value("REC");
        // Done before the ladder and on whichever rung the call lands, even with the ladder
        // complete. The quest is closed early if the search for the tunnel is on record and the
        // quest is still running; otherwise the fourth rung closes it.
        if (Ch1Has("Carlos_NowWeHaveToFindTunnel") && QuestManager::IsRunning(bCString("Carlos_CleanMyCity")))
            Ch1Close("Carlos_CleanMyCity");
        if (q1 == 0)
        {
            Ch1Set("Scordo_SolvedQuest1");
            // REC silences the message but not the counter, so the ladder advances at the same
            // pace with or without it.
            if (iRec == 0)
                Ch1PrintStory("STORY_ScordoPoint1");
        }
        else if (q1 == 1 && q2 == 0)
        {
            Ch1Set("Scordo_SolvedQuest2");
            if (iRec == 0)
                Ch1PrintStory("STORY_ScordoPoint2");
        }
        else if (q2 == 1 && q3 == 0)
        {
            Ch1Set("Scordo_SolvedQuest3");
            if (iRec == 0)
                Ch1PrintStory("STORY_ScordoPoint3");
        }
        else if (q3 == 1 && q4 == 0)
        {
            Ch1PrintStory(iRec != 0 ? "STORY_ScordoChosen_REC" : "STORY_ScordoChosen");
            // The counter has to be written before s_WantsToSee runs, since that callback tests
            // Scordo_SolvedQuest4. If Carlos has already talked to the player, it now finds both
            // variables and leaves the guard variable unset; called one line earlier on a first
            // climb, it would set it.
            Ch1Set("Scordo_SolvedQuest4");
            s_WantsToSee(None, None, 0);
            // Choosing Scordo ends Carlos's quests and the one to drive Scordo away. There is no
            // sweeping shutdown here like the one that Carlos's fourth rung starts.
            for (char const * pcQuest : {"Carlos_CleanMyCity", "Carlos_FindTunnel", "Scordo_DriveAway"})
                Ch1Close(pcQuest);
        }
        else if (q4 == 1 && q5 == 0)
            Ch1Set("Scordo_SolvedQuest5");
        else if (q5 == 1 && q6 == 0)
            Ch1Set("Scordo_SolvedQuest6");
        else if (q6 == 1 && q7 == 0)
        {
            Ch1Set("Scordo_SolvedQuest7");
            Ch1PrintStory("STORY_ScordoControlsAll");
        }
        return 1;
    }

    // Goes through five characters and, for those whose quest has succeeded, kills the character
    // and records him as away. A row whose quest has not succeeded is left entirely alone, so a
    // later call can still catch it.
    std::intptr_t OnQuestSuccess_CarlosSolvedQuest4_KillDONsWhoCantBeDrivenAway(gCScriptProcessingUnit *, void *,
                                                                                void *, std::intptr_t)
    {
        static gCScriptByName const s_Kill("Kill");
        // One row ties a character to the quest that decides his fate and to the variable that
        // records it. The quest is not always named after the character, as the row for Cid shows,
        // so the three strings are spelled out instead of being built from one name.
        struct SAway
        {
            char const * pcNpc;
            char const * pcQuest;
            char const * pcVariable;
        };
        static SAway const s_arrAway[] = {
            {"Delgado", "Delgado_ProtectionMoneyCosta", "Carlos_DelgadoIsAway"},
            {"Cid", "Doyle_DriveAway", "Carlos_CidIsAway"},
            {"Lukor", "Lukor_BringPieces", "Carlos_LukorIsAway"},
            {"Weasel", "Weasel_BringDrugs", "Carlos_WeaselIsAway"},
            {"Toni", "Toni_BringDonsRelict", "Carlos_ToniIsAway"},
        };
        for (SAway const & Away : s_arrAway)
        {
            if (!QuestManager::IsSucceeded(bCString(Away.pcQuest)))
                continue;
            Entity const Npc = Ch1Entity(Away.pcNpc);
            // The victim goes in the second place, as the other, whereas the dismiss, join and
            // damage scripts take their character in the first. A character who cannot be found is
            // not passed on at all.
            if (Npc != None)
                s_Kill(None, Npc, 0);
            // Stands outside the test for the character, so he is recorded as away even when no
            // entity with his name exists.
            Ch1Set(Away.pcVariable);
        }
        return 1;
    }

    // Ignatius summons the illusion that seals the magic at the player.
    TSBool OnQuestRunning_SealMagic(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The place reached is held through a_Stack, not in local variables, because the function
        // can return TSFalse partway and be entered again. For the same reason step 1 looks
        // Ignatius up afresh instead of relying on step 0.
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The effect receives a fixed pose, without a turn and at the player's position when
            // the step runs. It starts before Ignatius's animation is requested.
            bCMatrix matPose;
            matPose.SetToRotationAxisY(0.0f);
            matPose.ModifyTranslation(Entity::GetPlayer().GetPosition());
            EffectSystem::StartEffect(bCString("eff_magic_illusion_target_appear_01"), matPose);
            Entity const Ignatius = Ch1Entity("Ignatius");
            if (!g_AIPlay(a_pUnit, Ignatius, None,
                          Ignatius.GetAni(bCString("SummonIllusion"), g_strPhase_Begin, 1, false, 0, 30), false, 1.0f))
                return TSFalse;
        }
        // Asked between the steps, this ends the function early with TSTrue, in which case the End
        // phase of the summoning is not played.
        if (Steps.IsOver())
            return TSTrue;
        // The second half of the same gesture: step 0 plays the Begin phase and this step the End
        // phase, so the two must stay in this order.
        if (Steps.Run(1))
        {
            Entity const Ignatius = Ch1Entity("Ignatius");
            if (!g_AIPlay(a_pUnit, Ignatius, None,
                          Ignatius.GetAni(bCString("SummonIllusion"), g_strPhase_End, 1, false, 0, 30), false, 1.0f))
                return TSFalse;
        }
        return TSTrue;
    }

    // Ursegor stands up, the player summons, and Ursegor is gone.
    TSBool OnQuestRunning_FreeUrsegor(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        // The short circuit matters: g_AIStandUp is called only when step 0 is due. It also takes
        // the stack, which g_AIPlay does not.
        if (Steps.Run(0) && !g_AIStandUp(a_Stack, a_pUnit, Ch1Entity("Ursegor")))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The player is the one who plays the gesture here, and just its Begin phase; the next
        // step turns to Ursegor and not to the End phase of the player's animation.
        if (Steps.Run(1))
        {
            Entity const Player = Entity::GetPlayer();
            if (!g_AIPlay(a_pUnit, Player, None,
                          Player.GetAni(bCString("SummonIllusion"), g_strPhase_Begin, 1, false, 0, 30), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Ursegor is looked up again by name, since step 0 passed him on without keeping him.
            // This step asks for the End phase of his Teleport animation and is the last, so
            // TSTrue follows once g_AIPlay has succeeded.
            Entity const Ursegor = Ch1Entity("Ursegor");
            if (!g_AIPlay(a_pUnit, Ursegor, None, Ursegor.GetAni(bCString("Teleport"), g_strPhase_End, 1, false, 0, 30),
                          false, 1.0f))
                return TSFalse;
        }
        return TSTrue;
    }

    // As with the inventory tests, these constants make the callbacks reachable by name. The
    // string and the function pointer are written separately and nothing checks that they belong
    // together, so a renamed function keeps its old script name until the string is changed too.
    gCScriptRegistration const s_RegOnRunningQuest_RodriguezFindSpy("OnRunningQuest_RodriguezFindSpy",
                                                                    &OnRunningQuest_RodriguezFindSpy, __FILE__);
    gCScriptRegistration const s_RegOnQuestPlayer_IsHurt("OnQuestPlayer_IsHurt", &OnQuestPlayer_IsHurt, __FILE__);
    gCScriptRegistration const s_RegOnQuestRunning_JervisCanTeach("OnQuestRunning_JervisCanTeach",
                                                                  &OnQuestRunning_JervisCanTeach, __FILE__);
    gCScriptRegistration const s_RegOnQuestCondition_PlayerGotOlfsGoldGoblet("OnQuestCondition_PlayerGotOlfsGoldGoblet",
                                                                             &OnQuestCondition_PlayerGotOlfsGoldGoblet,
                                                                             __FILE__);
    gCScriptRegistration const
        s_RegOnQuestCondition_SomeOneLeftTheCityThroughTheTunnel("OnQuestCondition_SomeOneLeftTheCityThroughTheTunnel",
                                                                 &OnQuestCondition_SomeOneLeftTheCityThroughTheTunnel,
                                                                 __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_ErlanSearchNautilus("OnQuestSuccess_ErlanSearchNautilus",
                                                                       &OnQuestSuccess_ErlanSearchNautilus, __FILE__);
    gCScriptRegistration const s_RegOnQuestRunning_FursForBaxter("OnQuestRunning_FursForBaxter",
                                                                 &OnQuestRunning_FursForBaxter, __FILE__);
    gCScriptRegistration const
        s_RegOnQuestCondition_BelschwurTalksAboutMages("OnQuestCondition_BelschwurTalksAboutMages",
                                                       &OnQuestCondition_BelschwurTalksAboutMages, __FILE__);
    gCScriptRegistration const
        s_RegOnQuestSuccess_PlayerSearchForCivilisation("OnQuestSuccess_PlayerSearchForCivilisation",
                                                        &OnQuestSuccess_PlayerSearchForCivilisation, __FILE__);
    gCScriptRegistration const s_RegOnQuestActivate_Fincher_KillRudolfsCamp("OnQuestActivate_Fincher_KillRudolfsCamp",
                                                                            &OnQuestActivate_Fincher_KillRudolfsCamp,
                                                                            __FILE__);
    // This name is asked for twice in the code above, by the remote dismissal and by the callback
    // that closes the Don's quests, so a new name has to reach both.
    gCScriptRegistration const s_RegOnQuestSuccess_DismissPartyMob_Fincher("OnQuestSuccess_DismissPartyMob_Fincher",
                                                                           &OnQuestSuccess_DismissPartyMob_Fincher,
                                                                           __FILE__);
    gCScriptRegistration const
        s_RegOnQuestSuccess_DismissPartyMob_Fincher_Remote("OnQuestSuccess_DismissPartyMob_Fincher_Remote",
                                                           &OnQuestSuccess_DismissPartyMob_Fincher_Remote, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_JoinPartyMob_Fincher("OnQuestSuccess_JoinPartyMob_Fincher",
                                                                        &OnQuestSuccess_JoinPartyMob_Fincher, __FILE__);
    gCScriptRegistration const s_RegSetPERMITTED("SetPERMITTED", &SetPERMITTED, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_CarlosWantsToSeePlayer("OnQuestSuccess_CarlosWantsToSeePlayer",
                                                                          &OnQuestSuccess_CarlosWantsToSeePlayer,
                                                                          __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway(
        "OnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway",
        &OnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_ChangeRoutineAlvaro("OnQuestSuccess_ChangeRoutineAlvaro",
                                                                       &OnQuestSuccess_ChangeRoutineAlvaro, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_OpenHarborTunnelDoor("OnQuestSuccess_OpenHarborTunnelDoor",
                                                                        &OnQuestSuccess_OpenHarborTunnelDoor, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_OpenMonasteryDoor("OnQuestSuccess_OpenMonasteryDoor",
                                                                     &OnQuestSuccess_OpenMonasteryDoor, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_NoviceHensonsWolvesDead("OnQuestSuccess_NoviceHensonsWolvesDead",
                                                                           &OnQuestSuccess_NoviceHensonsWolvesDead,
                                                                           __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_Cathy_LostRing("OnQuestSuccess_Cathy_LostRing",
                                                                  &OnQuestSuccess_Cathy_LostRing, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_CloseQuestWine("OnQuestSuccess_CloseQuestWine",
                                                                  &OnQuestSuccess_CloseQuestWine, __FILE__);
    gCScriptRegistration const s_RegOnQuest_ClearWilliamMemory("OnQuest_ClearWilliamMemory",
                                                               &OnQuest_ClearWilliamMemory, __FILE__);
    gCScriptRegistration const s_RegOnQuest_ClearInitiationMemory("OnQuest_ClearInitiationMemory",
                                                                  &OnQuest_ClearInitiationMemory, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_CauseMONCloseDONQuestsCH1("OnQuestSuccess_CauseMONCloseDONQuestsCH1",
                                                                             &OnQuestSuccess_CauseMONCloseDONQuestsCH1,
                                                                             __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_SolvedQuestForCarlos("OnQuestSuccess_SolvedQuestForCarlos",
                                                                        &OnQuestSuccess_SolvedQuestForCarlos, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_SolvedQuestForScordo("OnQuestSuccess_SolvedQuestForScordo",
                                                                        &OnQuestSuccess_SolvedQuestForScordo, __FILE__);
    gCScriptRegistration const s_RegOnQuestSuccess_CarlosSolvedQuest4_KillDONsWhoCantBeDrivenAway(
        "OnQuestSuccess_CarlosSolvedQuest4_KillDONsWhoCantBeDrivenAway",
        &OnQuestSuccess_CarlosSolvedQuest4_KillDONsWhoCantBeDrivenAway, __FILE__);
    // The two stepped functions return TSBool and take the state stack, a signature that differs
    // from the plain callbacks, and so they go through their own registration type.
    gCScriptAIFunctionRegistration const s_RegOnQuestRunning_SealMagic("OnQuestRunning_SealMagic",
                                                                       &OnQuestRunning_SealMagic, __FILE__);
    gCScriptAIFunctionRegistration const s_RegOnQuestRunning_FreeUrsegor("OnQuestRunning_FreeUrsegor",
                                                                         &OnQuestRunning_FreeUrsegor, __FILE__);
} // namespace
