/*
 * Drives the script functions behind eating, drinking and healing, and the yes-or-no tests for
 * picking things up, and judges them by what they leave behind: skill values, game variables,
 * stacks, HUD log lines and the script log. Uses go through the player's script processing unit by
 * function name, while the take tests and the party heal are called directly for their return
 * value. The eating command is answered by a recorder, so a test sees what a consumable hands
 * over. Logs, calls and records pile up within a test; hence the pattern of marking or emptying
 * them, acting once and then reading.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/interaction/ts_interactionslot.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // The names given to the base include the eating command, whose answer SetUp installs, and the
    // two resume functions, whose calls the tests read back with CallsOf. Potions are checked for
    // ResumePlayerTask and foods for ResumePlayerTaskAfterInteract, so both must stay in the list.
    class Consumables : public CInteractionWorld
    {
    protected:
        Consumables()
            : CInteractionWorld({"ContinueRoutine", "_AI_Consume", "ResumePlayerTaskAfterInteract", "ResumePlayerTask"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            // Written after the base set-up, so this is the last answer stored under the name. The
            // lambda captures the fixture and must not be called once the test object is gone.
            scriptworld::AIAnswers()["_AI_Consume"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // One entry is "action:stack:hold stack", such as "ConsumeBread:0:-1". Arguments
                // of another type add no entry but still return TSTrue, so a wrong record shows up
                // as a missing entry in m_arrConsumed.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Consume>(a_Stack))
                    m_arrConsumed.push_back(std::string(pRecord->Animation.GetText()) + ":" +
                                            std::to_string(pRecord->Stack) + ":" + std::to_string(pRecord->HoldStack));
                return TSTrue;
            };
        }
        // The player uses the stack with the inventory-use function, as the
        // frame would.
        void Use(Entity const & a_Player, char const * a_pcFunction, TSI32 a_iStack)
        {
            // The unit needs the player as its self entity before the call. The record names no
            // other entity, and its last value carries the index of the used stack.
            gCScriptProcessingUnit & Unit = Routine(a_Player)->GetSPU();
            Unit.SetSelfEntity(a_Player.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Player.GetInstance(), nullptr, a_iStack));
        }
        // The game-log lines printed since the mark.
        std::vector<std::string> LogSince(TSI32 a_iMark) const
        {
            // Reads without removing anything: a mark equal to the present count gives an empty
            // list. Each entry is the line type as a number, a colon and the text, so a test can
            // check the type by the first two characters.
            std::vector<std::string> arrLines;
            for (TSI32 i = a_iMark; i < HudLogLines(m_Hud).GetCount(); ++i)
                arrLines.push_back(std::to_string(static_cast<int>(HudLogLines(m_Hud)[i].m_enuType)) + ":" +
                                   HudLogLines(m_Hud)[i].m_strText.GetAnsiText().GetText());
            return arrLines;
        }

        // Grows with each recorded use until a test clears it; AppleLadder counts on that for its
        // total of 62, while the hand-over test clears it for each case.
        std::vector<std::string> m_arrConsumed;
    };
} // namespace

// Every tenth apple from the eleventh to the fifty-first gives a point of
// strength (with its log line and the player's "OpenLock"); the others,
// the sixty-first and later included, nothing.
TEST_F(Consumables, AppleLadder)
{
    Entity const Player = User();
    // A hundred apples outlast the 62 uses, so the stack index iApple can be used through the
    // whole loop.
    TSI32 const  iApple = Give(Player, MakeItem("It_Apple", gEItemUseType_None), 100);
    SetSkill(Player, gESkill_Stat_STR, 10);
    TSI32 iStrength = 10;
    for (int iEaten = 1; iEaten <= 62; ++iEaten)
    {
        // The clock moves two seconds per apple, from 1002 for the first to 1124 for the last.
        SetPlayingTime(1000.0 + 2.0 * iEaten);
        // The mark and the emptied script log limit the checks below to this one apple.
        TSI32 const iMark = HudLogLines(m_Hud).GetCount();
        ScriptLog::Take();
        Use(Player, "InventoryUse_Player_ConsumeApple", iApple);
        // Written out instead of computed, so that the end of the ladder is tested too: strength
        // goes from 10 to 11 at the eleventh apple and reaches 15 at the fifty-first, and the
        // sixty-first leaves it at 15.
        bool const bGain = iEaten == 11 || iEaten == 21 || iEaten == 31 || iEaten == 41 || iEaten == 51;
        iStrength += bGain ? 1 : 0;
        EXPECT_EQ(Get<gCSkills_PS>(Player)->GetSkillBaseValue(gESkill_Stat_STR), iStrength) << iEaten;
        // The variable counts every apple, also those without a gain, and goes on counting past
        // the last point.
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString("AppleBonus")), iEaten);
        std::vector<std::string> const arrLog    = LogSince(iMark);
        std::vector<std::string> const arrSpoken = Spoken();
        if (!bGain)
        {
            EXPECT_TRUE(arrLog.empty()) << iEaten;
            EXPECT_TRUE(arrSpoken.empty()) << iEaten;
            continue;
        }
        // Asserted, not just expected, because the next lines index the first entry.
        ASSERT_EQ(arrLog.size(), 1u) << iEaten;
        EXPECT_EQ(arrLog[0].substr(0, 2), "0:");
        // Only the type and the tail are compared, which keeps the test free of the skill's
        // displayed name.
        EXPECT_EQ(arrLog[0].substr(arrLog[0].size() - 4), " + 1");
        EXPECT_EQ(arrSpoken, std::vector<std::string>{"PC_Hero:PC_Hero:OpenLock:0:0"}) << iEaten;
    }
    // All 62 uses reached the eating command, whether or not they gave strength. The -1 says that
    // an apple brings no separate item to hold.
    EXPECT_EQ(m_arrConsumed.size(), 62u);
    EXPECT_EQ(m_arrConsumed.front(), "ConsumeApple:" + std::to_string(iApple) + ":-1");
}

// The first joint gives 23 experience and marks it, every later one 3;
// each time the player says "Cook".
TEST_F(Consumables, JointExperience)
{
    Entity const Player = User();
    TSI32 const  iJoint = Give(Player, MakeItem("It_Joint", gEItemUseType_None), 3);
    struct SCase
    {
        TSI32        iExperience;
        char const * pcLog;
    };
    // The first column is the running total, the second the gain of that round: 23, then 23 + 3 =
    // 26, then 26 + 3 = 29.
    SCase const arrCases[] = {{23, " + 23"}, {26, " + 3"}, {29, " + 3"}};
    // The random numbers are set beforehand so that the rounds run the same way each time.
    Entity::PlayRandomNumbers({0, 1, 2});
    int iRound = 0;
    for (SCase const & Case : arrCases)
    {
        // The increment follows the use of iRound, so the rounds play at 2000, 2005 and 2010.
        SetPlayingTime(2000.0 + 5.0 * iRound++);
        TSI32 const iMark = HudLogLines(m_Hud).GetCount();
        ScriptLog::Take();
        Use(Player, "InventoryUse_Player_ConsumeJoint", iJoint);
        EXPECT_EQ(Get<gCSkills_PS>(Player)->GetSkillBaseValue(gESkill_Stat_XP), Case.iExperience);
        std::vector<std::string> const arrLog = LogSince(iMark);
        ASSERT_EQ(arrLog.size(), 1u);
        // The text " + 3" does not occur in " + 23", so a repeated first bonus would fail the
        // later rounds.
        EXPECT_NE(arrLog[0].find(Case.pcLog), std::string::npos) << arrLog[0];
        std::vector<std::string> const arrSpoken = Spoken();
        ASSERT_EQ(arrSpoken.size(), 1u);
        // A search from the back limited to position 0 tests for a prefix. The digit after "Cook0"
        // is left open, as the line has variants.
        EXPECT_EQ(arrSpoken[0].rfind("PC_Hero:PC_Hero:Cook0", 0), 0u) << arrSpoken[0];
        // Stays 1 through all three rounds: it is a mark, not a count like the one for apples.
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString("firstjoint")), 1);
    }
}

// What each consumable hands the eating command: its action, the used
// stack and a hidden stack of what the player holds while eating (none:
// -1); the combat mode noted first, the player state resumed after.
TEST_F(Consumables, ConsumablesHandTheirActionAndHoldItem)
{
    // The templates of the held items must exist before the loop, since they are looked up by
    // name.
    for (char const * pcHold : {"It_Plant_Eat", "It_Stew", "It_Chicken"})
        MakeItem(pcHold, gEItemUseType_None);
    struct SCase
    {
        char const * pcFunction;
        char const * pcAction;
        char const * pcHold;
    };
    // Function and action do not always match: the plant uses the apple's action and the turkey
    // the meat's, each with its own item in hand. The stone plate goes through the eating command
    // too, but with the "none" action.
    SCase const arrCases[] = {
        {"InventoryUse_Player_ConsumeBread", "ConsumeBread", nullptr},
        {"InventoryUse_Player_ConsumeJar", "ConsumeJar", nullptr},
        {"InventoryUse_Player_ConsumeMeat", "ConsumeMeat", nullptr},
        {"InventoryUse_Player_ConsumePlant", "ConsumeApple", "It_Plant_Eat"},
        {"InventoryUse_Player_ConsumePotion", "ConsumePotion", nullptr},
        {"InventoryUse_Player_ConsumeStew", "ConsumeStew", "It_Stew"},
        {"InventoryUse_Player_ConsumeTurkey", "ConsumeMeat", "It_Chicken"},
        {"InventoryUse_Player_ConsumeHarloksStew", "ConsumeStew", "It_Stew"},
        {"InventoryUse_Player_Stoneplate", g_strAction_None.GetText(), nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        // The function name is part of the template name, so each case has a food of its own and
        // cannot find a stack made for another.
        TSI32 const  iFood =
            Give(Player, MakeItem((std::string("Food_") + Case.pcFunction).c_str(), gEItemUseType_None));
        // Removed for each case; otherwise the variable left by the previous case would satisfy
        // the existence check below. The records and calls are emptied for the same reason.
        InfoSystem::RemoveGameVariable(bCString("InteractCombatMode"));
        m_arrConsumed.clear();
        Calls();
        Use(Player, Case.pcFunction, iFood);
        TSI32 iHold = -1;
        if (Case.pcHold)
        {
            eCTemplateEntity const * pHold = Template(bCString(Case.pcHold)).GetInstance();
            // Looked up after the use, because the hidden stack is made by the use itself. The
            // index found here must be the one the eating command received.
            iHold                          = Get<gCInventory_PS>(Player)->FindStackIndex(pHold, gEStackType_Hidden, -1);
            // Without this check a missing stack would give -1, which equals the value for
            // "nothing held", and the comparison below could pass by mistake.
            EXPECT_GE(iHold, 0) << Case.pcFunction;
        }
        EXPECT_EQ(m_arrConsumed, std::vector<std::string>{std::string(Case.pcAction) + ":" + std::to_string(iFood) +
                                                          ":" + std::to_string(iHold)})
            << Case.pcFunction;
        EXPECT_TRUE(InfoSystem::ExistsGameVariable(bCString("InteractCombatMode"))) << Case.pcFunction;
        EXPECT_EQ(CallsOf("ResumePlayerTaskAfterInteract"),
                  std::vector<std::string>{"ResumePlayerTaskAfterInteract:PC_Hero:None:0"})
            << Case.pcFunction;
    }
    // Set by the Harlok case and still there after the case that follows it, so one look after the
    // loop is enough.
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Player_EatHarloksStew")), 1);
}

// From the open character page the item is used up at once with its use
// effect, without the eating command and without resuming the player
// state; while an NPC attacks the player the use is refused: the item
// stays, the page gives way to the game page, the camera returns.
TEST_F(Consumables, FromTheCharacterPage)
{
    Entity const       Player = User();
    eCTemplateEntity * pBread = MakeItem("It_Bread", gEItemUseType_None);
    // The material is set on the template before the item is given. It forms the middle of the
    // expected effect name: "food" gives "eff_item_food_use_01".
    static_cast<gCItem_PS *>(pBread->GetPropertySet(eEPropertySetType_Item))->SetEffectMaterial(bCString("food"));
    TSI32 const iBread = Give(Player, pBread, 3);
    // The page must be open before the use, since it decides between using the item up at once and
    // handing it to the eating command.
    m_Hud.Open(static_cast<gEHudPage>(3));
    ScriptLog::Take();
    Calls();
    Use(Player, "InventoryUse_Player_ConsumeBread", iBread);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLines, "StartEffect:PC_Hero:eff_item_food_use_01")) << ::testing::PrintToString(arrLines);
    // Three were given and one was used, so two remain; the refused use below must leave the same
    // two.
    EXPECT_EQ(Held(Player, pBread), 2);
    EXPECT_TRUE(m_arrConsumed.empty());
    EXPECT_TRUE(CallsOf("ResumePlayerTaskAfterInteract").empty());

    Entity const Wolf = Fighter("Wolf", gESpecies_Wolf, gEGuild_None, gEAIMode_Attack);
    Target(Wolf, Player);
    // Emptied after the wolf has been added and aimed at the player, so that no list gathered
    // earlier can leave it out.
    Entity::ClearEntityLists();
    Routine(Player)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Attack));
    // Marked after the first use, so only the refusal's line is counted.
    TSI32 const iMark = HudLogLines(m_Hud).GetCount();
    SetPlayingTime(1010.0);
    // The stack still holds bread: the function called decides what happens, not the kind of item.
    // The stone plate is used here because its spoken line can be told from the refusal.
    Use(Player, "InventoryUse_Player_Stoneplate", iBread);
    std::vector<std::string> const arrRefused = ScriptLog::Take();
    EXPECT_EQ(Held(Player, pBread), 2) << "refused: nothing used up";
    std::vector<std::string> const arrLog = LogSince(iMark);
    ASSERT_EQ(arrLog.size(), 1u);
    // Type 2 marks this refusal, where gains are logged with type 0 and the altar refusals with
    // type 1.
    EXPECT_EQ(arrLog[0].substr(0, 2), "2:");
    EXPECT_NE(arrLog[0].find("GO_YouAreAttacked"), std::string::npos) << arrLog[0];
    // The player was put into attack mode above, so routine mode here is a result of the refused
    // use.
    EXPECT_EQ(ModeOf(Player), gEAIMode_Routine);
    EXPECT_TRUE(Has(arrRefused, "Open:None:1"));
    EXPECT_TRUE(Has(arrRefused, "SetCurrentCameraByName:PC_Hero:cam_normal:0"));
    bool bWisdom = false;
    // Searched by prefix, since the spoken line has variants and other lines are logged around it.
    for (std::string const & strLine : arrRefused)
        bWisdom = bWisdom || strLine.rfind("StartSaySVM:PC_Hero:PC_Hero:Wisdom0", 0) == 0;
    EXPECT_TRUE(bWisdom) << "the plate speaks before the refusal";
    EXPECT_TRUE(m_arrConsumed.empty());
}

// The party heal: nothing for no amount or nobody, else every member with
// the effect of the amount's size.
TEST_F(Consumables, HealPartyBySize)
{
    Entity const Player = User();
    Entity const Friend = Fighter("Friend");
    ASSERT_TRUE(PSParty(Player).AddToParty(Friend));
    struct SCase
    {
        TSI32        iAmount;
        TSI32        iResult;
        char const * pcEffect;
    };
    // The amounts lie on both sides of each limit: 50 is still small, 51 to 100 medium, and 101 is
    // already the large effect. Zero and negative amounts return 0.
    SCase const arrCases[] = {{0, 0, nullptr},
                              {-5, 0, nullptr},
                              {50, 1, "eff_magic_heal_target_small_01"},
                              {51, 1, "eff_magic_heal_target_medium_01"},
                              {100, 1, "eff_magic_heal_target_medium_01"},
                              {101, 1, "eff_magic_heal_target_01"},
                              {150, 1, "eff_magic_heal_target_01"}};
    for (SCase const & Case : arrCases)
    {
        // Reset for each case so that the heals do not add up. The 1000 leaves room above the
        // highest result, 10 + 150 = 160, so no upper limit hides a wrong amount.
        SetSkill(Friend, gESkill_Stat_HP, 1000);
        SetSkill(Friend, gESkill_Atrib_HP, 10);
        ScriptLog::Take();
        EXPECT_EQ(Call("HealParty", Player, None, Case.iAmount), Case.iResult) << Case.iAmount;
        std::vector<std::string> const arrEffects = Of(ScriptLog::Take(), "StartEffect");
        if (!Case.pcEffect)
        {
            EXPECT_TRUE(arrEffects.empty()) << Case.iAmount;
            EXPECT_EQ(Get<gCSkills_PS>(Friend)->GetSkillBaseValue(gESkill_Atrib_HP), 10);
            continue;
        }
        // The whole list is compared, so the order counts as well: first the player who heals,
        // then the friend.
        EXPECT_EQ(arrEffects, (std::vector<std::string>{std::string("StartEffect:PC_Hero:") + Case.pcEffect,
                                                        std::string("StartEffect:Friend:") + Case.pcEffect}))
            << Case.iAmount;
        EXPECT_EQ(Get<gCSkills_PS>(Friend)->GetSkillBaseValue(gESkill_Atrib_HP), 10 + Case.iAmount);
    }
    // The amount of 50 healed a party above, so the 0 here comes from the missing party and not
    // from the amount.
    Entity const Loner = Character("Loner", gEAIMode_Routine);
    EXPECT_EQ(Call("HealParty", Loner, None, 50), 0) << "no party";
}

// A healing potion heals the party by its amount, is used up, plays its
// overlay and resumes the player.
TEST_F(Consumables, HealingPotions)
{
    struct SCase
    {
        char const * pcFunction;
        char const * pcEffect;
        char const * pcAction;
    };
    SCase const arrCases[] = {
        {"InventoryUse_Player_HealMinor", "eff_magic_heal_target_small_01", "MinorHeal"},
        {"InventoryUse_Player_HealMedium", "eff_magic_heal_target_medium_01", "MediumHeal"},
        {"InventoryUse_Player_HealEnhanced", "eff_magic_heal_target_01", "Heal"},
    };
    for (SCase const & Case : arrCases)
    {
        // A new player and friend for each potion keep stacks and party membership of one case out
        // of the next.
        Entity const Player = User();
        ASSERT_TRUE(PSParty(Player).AddToParty(Fighter("Friend")));
        eCTemplateEntity const * pPotion =
            MakeItem((std::string("Potion_") + Case.pcFunction).c_str(), gEItemUseType_None);
        // Two potions are given so that exactly one used up can be told from none and from the
        // whole stack.
        TSI32 const iPotion = Give(Player, pPotion, 2);
        ScriptLog::Take();
        Calls();
        Use(Player, Case.pcFunction, iPotion);
        std::vector<std::string> const arrLines = ScriptLog::Take();
        EXPECT_TRUE(Has(arrLines, std::string("StartEffect:PC_Hero:") + Case.pcEffect)) << Case.pcFunction;
        EXPECT_EQ(Held(Player, pPotion), 1) << Case.pcFunction;
        std::vector<std::string> const arrPlays = Of(arrLines, "PlayAni");
        ASSERT_EQ(arrPlays.size(), 1u) << Case.pcFunction;
        EXPECT_NE(arrPlays[0].find(Case.pcAction), std::string::npos) << arrPlays[0];
        // Potions resume through ResumePlayerTask, not through the function that the foods end
        // with.
        EXPECT_EQ(CallsOf("ResumePlayerTask"), std::vector<std::string>{"ResumePlayerTask:PC_Hero:None:0"});
    }
}

// A stack index from data beyond the inventory: nothing is used up and no
// effect starts, also from the character page.
TEST_F(Consumables, StackBeyondTheInventory)
{
    // This player is given nothing, so index 7 lies past the end and -3 before the start. The
    // final stack count of 0 shows that neither use created a stack.
    Entity const Player = User();
    m_Hud.Open(static_cast<gEHudPage>(3));
    ScriptLog::Take();
    Use(Player, "InventoryUse_Player_ConsumeBread", 7);
    EXPECT_TRUE(Of(ScriptLog::Take(), "StartEffect").empty());
    Use(Player, "InventoryUse_Player_HealMinor", -3);
    EXPECT_TRUE(Of(ScriptLog::Take(), "StartEffect").empty()) << "nobody in the party to heal";
    EXPECT_EQ(Get<gCInventory_PS>(Player)->GetStackCount(), 0);
}

namespace
{
    // These tests call the script functions directly and look at the returned 0 or 1, so the
    // eating command and the resume functions are not in the list.
    class TakeTests : public CInteractionWorld
    {
    protected:
        TakeTests() : CInteractionWorld({"ContinueRoutine"}) {}
        // An object with one free slot, and an item of the template put
        // into it.
        Entity HangOn(char const * a_pcAltar, eCTemplateEntity * a_pItem)
        {
            Entity const Altar = Object(a_pcAltar, gEInteractionUseType_Altar);
            // The slot has to be added before the item is attached, as the item goes into it. A
            // failed attachment is reported with the altar's name.
            Get<gCInteraction_PS>(Altar)->AccessSlots().Add(gCInteractionSlot());
            Entity const Item = PSInteraction(Altar).AttachToSlot(Template(a_pItem));
            EXPECT_NE(Item, None) << a_pcAltar;
            return Item;
        }
    };
} // namespace

// Skulls and busts the story needs stay on their altars: taken from the
// named altar the player refuses ("BadIdea", the story line in the log);
// from another altar, or lying loose, they may be taken.
TEST_F(TakeTests, AltarItemsStayOnTheirAltars)
{
    Entity const Player = User();
    struct SCase
    {
        char const * pcTest;
        char const * pcAltar;
    };
    // Each function is paired with the one altar it guards. The same skull template serves for all
    // of them, so the altar's name is what makes the difference, not the item.
    SCase const arrCases[] = {
        {"CanInteract_Player_TakeItem_Bust_Oldmine", "Object_EVT_Altar_Oldmine"},
        {"CanInteract_Player_TakeItem_Skull_Titanlord", "Object_EVT_Altar_TitanDungeon_Lord_01"},
        {"CanInteract_Player_TakeItem_Skull_UndeadWarrior", "Object_EVT_Altar_TitanDungeon_Lord_02"},
        {"CanInteract_Player_TakeItem_Skull_UndeadPriest", "Object_EVT_Altar_TitanDungeon_Lord_03"},
        {"CanInteract_Player_TakeItem_Skull_UndeadBeast", "Object_EVT_Altar_TitanDungeon_Lord_04"},
        {"CanInteract_Player_TakeItem_VulcanTemple_Breakthrough", "Object_EVT_Altar_VulcanTemple_Breakthrough"},
    };
    eCTemplateEntity * pSkull = MakeItem("It_Skull", gEItemUseType_None);
    int                iCase  = 0;
    for (SCase const & Case : arrCases)
    {
        SetPlayingTime(3000.0 + 5.0 * iCase++);
        Entity const OnIt  = HangOn(Case.pcAltar, pSkull);
        Entity const Other = HangOn("Object_EVT_Altar_Elsewhere", pSkull);
        Entity const Loose = Object("Loose", gEInteractionUseType_Item);
        // Marked after both altars are filled, so the refusal must be the only new line.
        TSI32 const  iMark = HudLogLines(m_Hud).GetCount();
        ScriptLog::Take();
        EXPECT_EQ(Call(Case.pcTest, Player, OnIt), 0) << Case.pcTest;
        EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:BadIdea:0:0"}) << Case.pcTest;
        // Stops the test if the line is missing, because the next two checks read the entry at the
        // mark.
        ASSERT_EQ(HudLogLines(m_Hud).GetCount(), iMark + 1);
        EXPECT_EQ(HudLogLines(m_Hud)[iMark].m_enuType, gELogMessageType(1));
        EXPECT_NE(std::string(HudLogLines(m_Hud)[iMark].m_strText.GetAnsiText().GetText()).find("STORY_BadIdea"),
                  std::string::npos);
        EXPECT_EQ(Call(Case.pcTest, Player, Other), 1) << Case.pcTest;
        EXPECT_EQ(Call(Case.pcTest, Player, Loose), 1) << Case.pcTest;
        // No item at all is also answered with 1. The check for silence that follows covers all
        // three permitted calls, as the refusal's line was already taken above.
        EXPECT_EQ(Call(Case.pcTest, Player, None), 1) << Case.pcTest;
        EXPECT_TRUE(Spoken().empty()) << Case.pcTest;
    }
}

// A loose item may be taken, one in a slot not; the burning torch only
// when it is the world's; dust only with a broom ("NoBroom").
TEST_F(TakeTests, TakeTestsForSlotsTorchAndDust)
{
    Entity const       Player = User();
    eCTemplateEntity * pCup   = MakeItem("It_Cup", gEItemUseType_None);
    Entity const       Hung   = HangOn("Shelf", pCup);
    Entity const       Loose  = Object("Loose", gEInteractionUseType_Item);
    EXPECT_EQ(Call("CanInteract_Player_TakeItem_NotInSlot", Player, Hung), 0);
    EXPECT_EQ(Call("CanInteract_Player_TakeItem_NotInSlot", Player, Loose), 1);

    Entity const Torch = Object("Torch", gEInteractionUseType_Item);
    EXPECT_EQ(Call("CanInteract_Player_TakeItem_TorchBurning", Player, Torch), 0);
    // The same torch is refused before this call and accepted after it, while the loose item stays
    // refused. The setting belongs to the class and not to this entity, so it is put back before
    // the test goes on.
    Entity::SetWorldTorch(Torch);
    EXPECT_EQ(Call("CanInteract_Player_TakeItem_TorchBurning", Player, Torch), 1);
    EXPECT_EQ(Call("CanInteract_Player_TakeItem_TorchBurning", Player, Loose), 0);
    Entity::RestoreWorldTorch();

    Entity const Dust = Object("Dust", gEInteractionUseType_SweepFloor);
    ScriptLog::Take();
    EXPECT_EQ(Call("CanInteract_Player_TakeDust", Player, Dust), 0);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:NoBroom:0:0"});
    // Only the broom changes between the two calls, so it alone turns the answer from 0 to 1.
    Give(Player, MakeItem("It_Broom", gEItemUseType_None));
    EXPECT_EQ(Call("CanInteract_Player_TakeDust", Player, Dust), 1);
    EXPECT_TRUE(Spoken().empty());
}
