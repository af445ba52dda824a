/*
 * Drives the script that stocks the traders when a chapter begins, and the one that refills a
 * single ware, and compares the outcome with tables of expected goods. Run sets the chapter, calls
 * the stocking script and turns the log lines of that call into one record per receiver, while
 * Stacks reads what really lies in an inventory. The two can differ, because a row with an unknown
 * template is logged but creates no stack. Tests that compare template names therefore create the
 * templates before the run. The chapter is shared static state, and the quest Player_HasTwoDiscs
 * decides which of two stocks chapter two hands out.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_scriptquestmanager.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // The count test asserts that its table has as many entries as this list, so a trader added
    // here needs a row of counts there too.
    char const * const s_arrTraderNames[] = {"Oscar",   "Alvaro", "Karlsen", "Abrax",  "Leonardo", "Cormac",
                                             "Illumar", "Flavio", "Doug",    "Jasmin", "Zudedi",   "Dargel",
                                             "Elias",   "Jack",   "Ruben",   "Obel",   "Tristan",  "Cyrus",
                                             "Caspar",  "Costa",  "Patty",   "Scordo", "Ash",      "Leto"};

    // What one run granted one trader: the rows (template name, amount) in
    // the order they were granted, and their stack types.
    struct SGranted
    {
        // The template name is empty when the world does not know the template; the amount is kept
        // even then.
        std::vector<std::pair<std::string, int>> arrRows;
        // Runs parallel to arrRows, one number per row, so it can be compared with a vector filled
        // with gEStackType_Trade.
        std::vector<int>                         arrTypes;
        // Sum of the amounts, not the number of rows: Karlsen's first stock has 5 rows but 6
        // items, as one row holds two spears.
        int                                      iItems = 0;
    };

    // The current chapter is set through a static call and so outlasts a test; the fixture puts it
    // back to 0 on both sides of each test. Chapter 0 is one for which the script grants nothing.
    class TradeGoods : public CInteractionWorld
    {
    protected:
        TradeGoods() : CInteractionWorld({"ContinueRoutine"}) {}

        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Entity::SetCurrentChapter(0);
        }
        void TearDown() override
        {
            // Reset here as well, since Run leaves its last chapter set and a later test of
            // another fixture would otherwise start in it.
            Entity::SetCurrentChapter(0);
            CInteractionWorld::TearDown();
        }

        // Every trader of the world, alive, with an inventory.
        void Traders()
        {
            for (char const * pcName : s_arrTraderNames)
                Fighter(pcName);
            // Comes after the last fighter is created and before a trader is looked up by name;
            // the test that builds its own cast keeps the same order.
            Entity::ClearEntityLists();
        }
        // Adds a quest of that name to the quest manager and returns it so that a test can change
        // its status between runs. The pointer is borrowed: the reference from creation is
        // released below, so the quest lives on only through the manager.
        gCQuest * Quest(char const * a_pcName)
        {
            auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
            pQuest->SetFileTitleA(bCString(a_pcName));
            // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
            // function that returns one.
            EXPECT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
            pQuest->ReleaseReference();
            return pQuest;
        }
        // The chapter's run; what it granted, per trader.
        static std::map<std::string, SGranted> Run(int a_iChapter)
        {
            Entity::SetCurrentChapter(a_iChapter);
            // Throws away what was logged so far, so that only lines of this call are counted.
            // Without it a second run in the same test would include leftovers from building the
            // world.
            ScriptLog::Take();
            EXPECT_EQ(Call("OnChapterChange_GiveTradeInv", None, None, 0), 1);
            std::map<std::string, SGranted> mapGranted;
            for (std::string const & strLine : ScriptLog::Take())
            {
                // 12 is the length of the prefix with its colon; other log lines are skipped.
                if (strLine.compare(0, 12, "CreateItems:") != 0)
                    continue;
                // Splits at the colons into five parts: the prefix, the receiver, the template
                // name, the amount and the stack type. An unknown template leaves two colons side
                // by side, which gives an empty third part, so the line still has five.
                std::vector<std::string> arrParts;
                std::size_t              uStart = 0;
                for (std::size_t uColon; (uColon = strLine.find(':', uStart)) != std::string::npos; uStart = uColon + 1)
                    arrParts.push_back(strLine.substr(uStart, uColon - uStart));
                // The last part has no colon after it, so the loop ends before storing it.
                arrParts.push_back(strLine.substr(uStart));
                EXPECT_EQ(arrParts.size(), 5u) << strLine;
                // A failed EXPECT does not stop the function, so a malformed line has to be
                // skipped before its parts are indexed.
                if (arrParts.size() != 5)
                    continue;
                // The entry is made by the first row for this receiver. A trader who got nothing
                // is therefore absent from the map, which is why the tests ask with count or find.
                SGranted & Granted = mapGranted[arrParts[1]];
                Granted.arrRows.emplace_back(arrParts[2], std::stoi(arrParts[3]));
                Granted.arrTypes.push_back(std::stoi(arrParts[4]));
                Granted.iItems += std::stoi(arrParts[3]);
            }
            return mapGranted;
        }
        // The trader's stacks: template name and amount, in inventory order,
        // with their types.
        static std::vector<std::pair<std::string, int>> Stacks(Entity const & a_Owner, std::vector<int> * a_pTypes)
        {
            std::vector<std::pair<std::string, int>> arrStacks;
            // The owner must have an inventory; the pointer is used without a check.
            gCInventory_PS const *                   pInventory = Get<gCInventory_PS>(a_Owner);
            for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
            {
                eCTemplateEntity const * pTemplate = pInventory->GetStack(i)->GetTemplate().GetEntity();
                // A stack without a template entity is listed under an empty name instead of being
                // left out, so it would show up as a difference.
                arrStacks.emplace_back(pTemplate ? std::string(pTemplate->GetName().GetText()) : std::string(),
                                       pInventory->GetAmount(i));
                // Types are appended without clearing the vector, so the caller passes an empty
                // one, or nullptr when the types do not matter.
                if (a_pTypes)
                    a_pTypes->push_back(pInventory->GetStack(i)->GetType().GetValue());
            }
            return arrStacks;
        }
        // Item templates of those names.
        void Templates(std::vector<std::pair<std::string, int>> const & a_arrRows)
        {
            // Only the names count here, the amounts are ignored. A name that already has a
            // template is skipped, so lists that share wares, such as Patty's four with
            // It_Lockpick, still make one template.
            for (auto const & Row : a_arrRows)
                if (!Template(bCString(Row.first.c_str())).IsValid())
                    MakeItem(Row.first.c_str(), gEItemUseType_None);
        }
    };

    // The same type as SGranted::arrRows and the result of Stacks, so one expected list can be
    // compared with the log or with an inventory.
    typedef std::vector<std::pair<std::string, int>> CRows;

    // The order is part of the expectation, since vectors compare element by element. The list
    // also serves as the set of templates to create.
    CRows const s_arrOscar1 = {{"It_2H_TwoHandedSword", 1},
                               {"It_BS_BastardSword", 1},
                               {"It_1H_Mace", 1},
                               {"It_1H_Machete", 1},
                               {"It_1H_Mace_Spiked", 1},
                               {"It_1H_Sword", 1},
                               {"It_Staff_Spear", 1},
                               {"It_Axe_Sledgehammer", 1},
                               {"It_Axe_Light", 1},
                               {"It_Axe_Beard", 1},
                               {"It_Axe_CrowsBeak", 1},
                               {"It_Crossbow_Small", 1},
                               {"It_Shield_Buckler", 1},
                               {"It_SmithHammer", 1},
                               {"It_Goldsmith_Hammer", 1},
                               {"It_Goldsmith_Tong", 1},
                               {"It_Amber", 1},
                               {"It_1H_Steel_Raw", 1}};
} // namespace

// A new game gives Oscar exactly his eighteen rows, in order, as trade
// goods; Ash sells nothing before the third chapter.
TEST_F(TradeGoods, NewGameStocksOscarAndNotAsh)
{
    Templates(s_arrOscar1);
    // Wares that Ash gets in chapter three. With their templates known, his empty inventory cannot
    // be put down to rows that failed to create anything.
    Templates({{"It_Po_Health_02", 1}, {"It_Lockpick", 1}, {"It_Torch", 1}});
    Traders();
    std::map<std::string, SGranted> const mapGranted = Run(1);
    std::vector<int>                      arrTypes;
    EXPECT_EQ(Stacks(Entity::GetEntity(bCString("Oscar")), &arrTypes), s_arrOscar1);
    // 18 is the length of s_arrOscar1.
    EXPECT_EQ(arrTypes, std::vector<int>(18, gEStackType_Trade));
    EXPECT_TRUE(Stacks(Entity::GetEntity(bCString("Ash")), nullptr).empty());
    // The log is checked besides the inventory, because a row with an unknown template would
    // appear only there.
    EXPECT_EQ(mapGranted.count("Ash"), 0u);
}

// Every trader's rows and items per stock phase: phase one, two before and
// after the two discs, three and four.
TEST_F(TradeGoods, RowsAndItemsPerTraderAndPhase)
{
    // No templates are created: the counts come from the log, which keeps a line and its amount
    // for a row with an unknown template. This test thus says nothing about names or real stacks.
    Traders();
    gCQuest * const pDiscs = Quest("Player_HasTwoDiscs");
    // rows/items per phase: 1, 2 early, 2 late, 3, 4 (0/0: nothing).
    struct SCounts
    {
        char const * pcTrader;
        // First index: the phase, in the order of arrPhases. Second index: 0 for rows, 1 for
        // items.
        int          arrCounts[5][2];
    };
    // The figures can be checked against the full lists in the next test. Doug's first stock is
    // 250 + 1 + 1 + 5 + 1 + 1 + 1 = 260 items in 7 rows.
    SCounts const arrTable[] = {
        {"Oscar", {{18, 18}, {10, 10}, {3, 3}, {2, 2}, {1, 1}}},
        {"Alvaro", {{17, 17}, {9, 9}, {2, 2}, {1, 1}, {1, 1}}},
        {"Karlsen", {{5, 6}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}},
        {"Abrax", {{13, 118}, {9, 75}, {8, 64}, {8, 64}, {8, 60}}},
        {"Leonardo", {{11, 76}, {13, 105}, {7, 80}, {7, 80}, {5, 85}}},
        {"Cormac", {{20, 152}, {21, 97}, {13, 39}, {15, 55}, {17, 90}}},
        {"Illumar", {{13, 40}, {14, 49}, {15, 48}, {15, 49}, {7, 26}}},
        {"Flavio", {{5, 13}, {2, 2}, {1, 1}, {1, 1}, {1, 1}}},
        {"Doug", {{7, 260}, {2, 2}, {1, 1}, {1, 1}, {1, 1}}},
        {"Jasmin", {{7, 17}, {1, 1}, {2, 2}, {1, 1}, {0, 0}}},
        {"Zudedi", {{12, 47}, {8, 27}, {7, 22}, {8, 25}, {8, 27}}},
        {"Dargel", {{8, 39}, {3, 9}, {3, 9}, {3, 9}, {3, 9}}},
        {"Elias", {{8, 23}, {4, 18}, {4, 18}, {4, 18}, {4, 18}}},
        {"Jack", {{9, 24}, {3, 9}, {3, 9}, {3, 9}, {4, 10}}},
        {"Ruben", {{9, 231}, {4, 14}, {4, 16}, {3, 11}, {3, 11}}},
        {"Obel", {{5, 15}, {4, 15}, {3, 9}, {3, 9}, {3, 9}}},
        {"Tristan", {{7, 18}, {2, 6}, {2, 6}, {2, 6}, {2, 6}}},
        {"Cyrus", {{10, 10}, {5, 5}, {3, 3}, {5, 5}, {4, 4}}},
        {"Caspar", {{5, 16}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"Costa", {{12, 16}, {1, 5}, {2, 7}, {1, 5}, {2, 3}}},
        {"Patty", {{7, 27}, {1, 8}, {1, 8}, {1, 8}, {1, 8}}},
        {"Scordo", {{4, 19}, {3, 18}, {1, 6}, {2, 7}, {1, 5}}},
        {"Ash", {{0, 0}, {0, 0}, {0, 0}, {9, 100}, {1, 5}}},
        {"Leto", {{9, 60}, {2, 40}, {0, 0}, {0, 0}, {0, 0}}},
    };
    // Compares the lengths only; a misspelled name would show up as a trader with 0 rows.
    ASSERT_EQ(std::size(arrTable), std::size(s_arrTraderNames));
    struct SPhase
    {
        char const * pcName;
        int          iChapter;
        bool         bDiscs;
    };
    // The order must match the columns of arrCounts. Chapter two is listed twice, with the quest
    // open and then succeeded.
    SPhase const arrPhases[] = {
        {"1", 1, false}, {"2 early", 2, false}, {"2 late", 2, true}, {"3", 3, false}, {"4", 4, false}};
    for (int iPhase = 0; iPhase < 5; ++iPhase)
    {
        SPhase const & Phase = arrPhases[iPhase];
        // Set anew in each round because all phases share one quest object; phase 3 puts it back
        // to open after "2 late".
        pDiscs->SetStatus(
            bTPropertyContainer<gEQuestStatus>(Phase.bDiscs ? gEQuestStatus_Success : gEQuestStatus_Open));
        // Makes sure the status is visible through the lookup by name before the run, so that a
        // quest not found is not mistaken for a wrong stock.
        ASSERT_EQ(QuestManager::IsSucceeded(bCString("Player_HasTwoDiscs")), Phase.bDiscs);
        // The traders stay the same through all five phases and are not emptied; the counts are
        // unaffected, as Run reads only the lines of its own call.
        std::map<std::string, SGranted> const mapGranted = Run(Phase.iChapter);
        for (SCounts const & Counts : arrTable)
        {
            // No entry means nothing granted and counts as 0/0, as for Jasmin in phase 4.
            auto const  It       = mapGranted.find(Counts.pcTrader);
            int const   iRows    = It == mapGranted.end() ? 0 : static_cast<int>(It->second.arrRows.size());
            int const   iItems   = It == mapGranted.end() ? 0 : It->second.iItems;
            std::string strWhere = std::string(Counts.pcTrader) + " phase " + Phase.pcName;
            EXPECT_EQ(iRows, Counts.arrCounts[iPhase][0]) << strWhere;
            EXPECT_EQ(iItems, Counts.arrCounts[iPhase][1]) << strWhere;
            if (It != mapGranted.end())
            {
                EXPECT_EQ(It->second.arrTypes, std::vector<int>(iRows, gEStackType_Trade)) << strWhere;
            }
        }
    }
}

// The rows given in full, by template and amount in the order granted;
// chapter two's stock follows the discs quest.
TEST_F(TradeGoods, FullRowsPerPhase)
{
    struct SCase
    {
        char const * pcTrader;
        int          iChapter;
        bool         bDiscs;
        CRows        arrRows;
    };
    // Shared by chapter two after the discs and chapter three.
    CRows const arrAbrax3  = {{"It_Po_Health_02", 4}, {"It_Po_Mana_02", 7}, {"It_Po_Health_03", 9},
                              {"It_Po_Mana_03", 13},  {"It_Po_Reg", 7},     {"It_EmptyFlask", 10},
                              {"It_Wine", 8},         {"It_Water", 6}};
    CRows       arrAbrax4  = arrAbrax3;
    // Index 4 is It_Po_Reg, down from 7 to 3. That is the whole difference in chapter four and
    // matches the drop from 64 to 60 items in the table of counts.
    arrAbrax4[4]           = {"It_Po_Reg", 3};
    // An empty list, as in Leto's last case, stands for a trader with no entry in the log at all.
    SCase const arrCases[] = {
        {"Oscar", 1, false, s_arrOscar1},
        {"Oscar",
         2,
         false,
         {{"It_2H_Steel_Sharp", 1},
          {"It_BS_Steel_Sharp", 1},
          {"It_BS_Special_01", 1},
          {"It_1H_Mace_Lordly", 1},
          {"It_1H_Steel_Sharp", 1},
          {"It_Axe_Waraxe", 1},
          {"It_Axe_Berserk", 1},
          {"It_Axe_Warhammer", 1},
          {"It_Crossbow_Hunting", 1},
          {"It_BS_Steel_Raw", 1}}},
        {"Oscar", 2, true, {{"It_Axe_StoneCutter", 1}, {"It_Crossbow_War", 1}, {"It_2H_Steel_Raw", 1}}},
        {"Oscar", 3, false, {{"It_2H_Steel_Raw", 1}, {"It_Shield_Round", 1}}},
        {"Oscar", 4, false, {{"It_Emerald", 1}}},
        {"Karlsen",
         1,
         false,
         {{"It_Staff_Spear", 2},
          {"It_SmithHammer", 1},
          {"It_1H_Steel_Raw", 1},
          {"It_Goldsmith_Hammer", 1},
          {"It_Goldsmith_Tong", 1}}},
        {"Karlsen", 2, false, {{"It_Staff_Combat", 1}, {"It_Staff_Blade", 1}}},
        {"Karlsen", 2, true, {{"It_Staff_TwoBladed", 1}, {"It_Helmet_Inq_Sentinel", 1}}},
        {"Karlsen", 3, false, {{"It_Staff_TwoBladed", 1}, {"It_Helmet_Inq_Sentinel", 1}}},
        {"Karlsen", 4, false, {{"It_Staff_Titan", 1}, {"It_Staff_TitanScepter", 1}}},
        {"Abrax",
         1,
         false,
         {{"It_Po_Health_01", 12},
          {"It_Po_Mana_01", 23},
          {"It_Po_Health_02", 4},
          {"It_Po_Mana_02", 7},
          {"It_Po_Mana_03", 1},
          {"It_Po_Reg", 3},
          {"It_EmptyFlask", 50},
          {"It_Wine", 8},
          {"It_Water", 6},
          {"It_Recipe_Health_01", 1},
          {"It_Recipe_Mana_01", 1},
          {"It_Recipe_Mana_02", 1},
          {"It_Recipe_Mana_03", 1}}},
        {"Abrax",
         2,
         false,
         {{"It_Po_Health_02", 14},
          {"It_Po_Mana_02", 17},
          {"It_Po_Health_03", 7},
          {"It_Po_Mana_03", 9},
          {"It_Po_Reg", 3},
          {"It_EmptyFlask", 10},
          {"It_Wine", 8},
          {"It_Water", 6},
          {"It_Recipe_MP_Max", 1}}},
        {"Abrax", 2, true, arrAbrax3},
        {"Abrax", 3, false, arrAbrax3},
        {"Abrax", 4, false, arrAbrax4},
        {"Doug",
         1,
         false,
         {{"It_Arrow", 250},
          {"It_Bow_Short", 1},
          {"It_Bow_Poacher", 1},
          {"It_Teeth", 5},
          {"It_Ri_DEX_Small", 1},
          {"It_Recipe_Rotworm", 1},
          {"It_Recipe_Wing", 1}}},
        {"Patty",
         1,
         false,
         {{"It_Beer", 8},
          {"It_Coffee", 2},
          {"It_Grog", 6},
          {"It_Rum", 4},
          {"It_Wine", 3},
          {"It_Water", 2},
          {"It_Po_Reg", 2}}},
        {"Patty", 2, false, {{"It_Lockpick", 8}}},
        {"Patty", 2, true, {{"It_Lockpick", 8}}},
        {"Patty", 3, false, {{"It_Lockpick", 8}}},
        {"Patty", 4, false, {{"It_Lockpick", 8}}},
        {"Ash",
         3,
         false,
         {{"It_Po_Health_02", 12},
          {"It_Po_Health_03", 6},
          {"It_Po_Mana_02", 12},
          {"It_Po_Mana_03", 6},
          {"It_Lockpick", 24},
          {"It_Scr_Levitate", 8},
          {"It_Scr_Telekinesis", 6},
          {"It_Scr_Nautilus", 6},
          {"It_Torch", 20}}},
        {"Ash", 4, false, {{"It_Scr_Joke", 5}}},
        {"Leto",
         1,
         false,
         {{"It_Po_Health_01", 3},
          {"It_Torch", 5},
          {"It_Pan", 1},
          {"It_Axe_Lumberjack", 1},
          {"It_Staff_Branch", 1},
          {"It_1H_Sword", 8},
          {"It_Arrow", 20},
          {"It_Bolt", 20},
          {"It_Crossbow_Small", 1}}},
        {"Leto", 2, false, {{"It_Arrow", 20}, {"It_Bolt", 20}}},
        {"Leto", 2, true, {}},
    };
    // The templates of all cases exist before the first run, since a row with an unknown template
    // is logged with an empty name and would not match.
    for (SCase const & Case : arrCases)
        Templates(Case.arrRows);
    Traders();
    gCQuest * const pDiscs = Quest("Player_HasTwoDiscs");
    for (SCase const & Case : arrCases)
    {
        pDiscs->SetStatus(bTPropertyContainer<gEQuestStatus>(Case.bDiscs ? gEQuestStatus_Success : gEQuestStatus_Open));
        ASSERT_EQ(QuestManager::IsSucceeded(bCString("Player_HasTwoDiscs")), Case.bDiscs);
        // Each case runs the script for the whole cast and then looks at one trader, so the order
        // of the cases does not matter.
        std::map<std::string, SGranted> const mapGranted = Run(Case.iChapter);
        auto const                            It         = mapGranted.find(Case.pcTrader);
        EXPECT_EQ(It == mapGranted.end() ? CRows() : It->second.arrRows, Case.arrRows)
            << Case.pcTrader << " chapter " << Case.iChapter << (Case.bDiscs ? " with the discs" : "");
    }
}

// Chapters outside the story's four give nobody anything; a dead trader
// and one missing from the world get nothing while the others are served;
// a row whose template the world does not know creates nothing, the rows
// after it go on; a second run grants the rows again on top.
TEST_F(TradeGoods, ChaptersDeadMissingAndUnknown)
{
    Templates(s_arrOscar1);
    // These two are the only wares of Doug's first stock that get a template; his other five rows
    // stay unknown.
    Templates({{"It_Arrow", 1}, {"It_Teeth", 1}});
    // Builds the cast by hand instead of through Traders, to leave Leto out and to make Alvaro
    // dead.
    for (char const * pcName : s_arrTraderNames)
        if (std::string(pcName) != "Leto")
            Fighter(pcName, gESpecies_Human, gEGuild_None,
                    std::string(pcName) == "Alvaro" ? gEAIMode_Dead : gEAIMode_Routine);
    Entity::ClearEntityLists();
    Entity const Oscar  = Entity::GetEntity(bCString("Oscar"));
    Entity const Alvaro = Entity::GetEntity(bCString("Alvaro"));
    Entity const Doug   = Entity::GetEntity(bCString("Doug"));
    // These runs have to come before chapter one is run, while Oscar's inventory is still empty.
    for (int iChapter : {0, 5, -1, 100})
    {
        EXPECT_TRUE(Run(iChapter).empty()) << iChapter;
        EXPECT_TRUE(Stacks(Oscar, nullptr).empty()) << iChapter;
    }
    std::map<std::string, SGranted> const mapGranted = Run(1);
    EXPECT_EQ(mapGranted.count("Alvaro"), 0u) << "dead";
    EXPECT_TRUE(Stacks(Alvaro, nullptr).empty());
    EXPECT_EQ(mapGranted.count("Leto"), 0u) << "missing: nothing is his";
    // The script's rows for a receiver that does not exist are logged under the name None. The 1
    // says that this entry exists, not how many rows it has.
    EXPECT_EQ(mapGranted.count("None"), 1u) << "the missing trader's rows go nowhere";
    EXPECT_EQ(Stacks(Oscar, nullptr), s_arrOscar1);
    // Doug's phase one: only the arrows and the teeth are known items.
    EXPECT_EQ(Stacks(Doug, nullptr), (CRows{{"It_Arrow", 250}, {"It_Teeth", 5}}));
    // An ASSERT, because the next check indexes the second row.
    ASSERT_EQ(mapGranted.at("Doug").arrRows.size(), 7u);
    // The second row is It_Bow_Short in the full list: its name is logged as empty, its amount of
    // 1 stays.
    EXPECT_EQ(mapGranted.at("Doug").arrRows[1], (std::pair<std::string, int>("", 1))) << "unknown template";
    Run(1);
    // The second run adds to the stacks already there: still eighteen, in the same order, each
    // with 2 instead of 1.
    CRows arrTwice = s_arrOscar1;
    for (auto & Row : arrTwice)
        Row.second = 2;
    EXPECT_EQ(Stacks(Oscar, nullptr), arrTwice) << "granted again on top";
}

// A ware runs low at half the wanted amount (rounded toward zero) or below:
// 5 of 10 is topped up to 10, 6 is left; without a trade stack of it the
// stack is made; a normal stack of the ware does not count as stock. An
// odd wanted amount halves toward zero (3 of 7 is low, 4 is not).
TEST_F(TradeGoods, RefillTopsUpALowWare)
{
    eCTemplateEntity * const pBeer = MakeItem("It_Beer", gEItemUseType_None);
    bCMatrix                 matPose;
    matPose.SetToRotationAxisY(0.0f);
    Entity const Ware = Entity::Spawn(Template(pBeer), matPose);
    // If the spawned entity did not carry the beer's template, the cases below would exercise the
    // call with a ware of no template instead.
    ASSERT_TRUE(Ware.GetTemplate() == Template(pBeer));
    struct SCase
    {
        char const * pcName;
        // Amounts given before the call: iTrade as a trade stack, iNormal as a normal one. iAfter
        // is the trade amount expected afterwards; the normal amount must stay as it was.
        int          iTrade;
        int          iNormal;
        int          iWanted;
        int          iAfter;
    };
    // In "none wanted", half of 0 is 0, so a stock of 0 counts as low, but topping up to 0 adds
    // nothing.
    SCase const arrCases[] = {
        {"five of ten", 5, 0, 10, 10},  {"six of ten", 6, 0, 10, 6},    {"none of ten", 0, 0, 10, 10},
        {"normal stack", 0, 8, 10, 10}, {"three of seven", 3, 0, 7, 7}, {"four of seven", 4, 0, 7, 4},
        {"none wanted", 0, 0, 0, 0},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        // A new trader for each case, with a name of his own, so no stock carries over from the
        // case before.
        std::string const strName = "Trader" + std::to_string(iCase++);
        Entity const      Trader  = Fighter(strName.c_str());
        // With an amount of 0 nothing is given, so the trader has no stack of that type and the
        // script has to make one.
        if (Case.iTrade)
            Give(Trader, pBeer, Case.iTrade, gEStackType_Trade);
        if (Case.iNormal)
            Give(Trader, pBeer, Case.iNormal, gEStackType_Normal);
        // The trader is passed as self, the ware as the other entity and the wanted amount as the
        // number.
        EXPECT_EQ(Call("OnTradeInfo_RefillTradeItems", Trader, Ware, Case.iWanted), 1) << Case.pcName;
        EXPECT_EQ(Held(Trader, pBeer, gEStackType_Trade), Case.iAfter) << Case.pcName;
        // Shows that the refill neither draws on the normal stack nor turns it into trade goods.
        EXPECT_EQ(Held(Trader, pBeer, gEStackType_Normal), Case.iNormal) << Case.pcName;
    }
    // Nobody to refill, or no ware: nothing, and still 1.
    Entity const Trader = Fighter("Lonely");
    EXPECT_EQ(Call("OnTradeInfo_RefillTradeItems", None, None, 10), 1);
    EXPECT_EQ(Call("OnTradeInfo_RefillTradeItems", Trader, Entity(Make("Plain")), 10), 1) << "a ware of no template";
    // This trader was given nothing, so a single stack here could only come from the calls above.
    EXPECT_EQ(Get<gCInventory_PS>(Trader)->GetStackCount(), 0);
}
