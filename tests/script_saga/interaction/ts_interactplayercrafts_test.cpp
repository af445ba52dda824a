/*
 * Runs the player's crafting stations through a simulated script world and compares what the
 * scripts log with exact expected lines. The station tests are called directly with a player and a
 * bench, while the pre-interactions and the work are bound to a bench object and driven frame by
 * frame. The fixture makes four AI commands write to the same log as animations, speech, crafting
 * and cameras, so one list shows the order across all of them. A work test gives a recipe, lets
 * PickAndWork open the page, select and close it, and then reduces the log with Work. Log, page,
 * voice line memory and game variables are shared between rows, so tests clear what they depend on
 * before acting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "script_saga/ts_interactiontesting.h"

// The goldsmith bench, cauldron, alchemy bench, campfire, stove and scroll
// desk: their tests, pre-interactions and work.

namespace
{
    // Fixture for the tests below. It adds recording AI commands to the interaction world, along
    // with helpers that build a skilled player, go through the selection page and boil the log
    // down to comparable lines.
    class CraftStations : public CInteractionWorld
    {
    protected:
        // The names handed to the base are script functions and AI commands that the tests answer
        // themselves. Four of the AI commands get a recording answer in SetUp, and HasRecipes gets
        // a value that single tests change.
        CraftStations()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldItems",
                                 "_AI_HoldInventoryItems", "_AI_AniStateAction", "_AI_StandUp", "HasRecipes"})
        {
        }
        void SetUp() override
        {
            // The base comes first because the answers below are put into the world it prepares.
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            // By default the player has a recipe for the station. TestsRefuseWithTheirLines
            // overrides this row by row.
            Answer("HasRecipes", 1);
            // The variable is reached through static calls and belongs to no entity, so it is
            // removed before and after each test. Otherwise a light scroll made in one test could
            // be seen by the next.
            InfoSystem::RemoveGameVariable(bCString("LightScrollProduced"));
            // The commands the work asks for go into the script log, in
            // order with everything else.
            scriptworld::AIAnswers()["_AI_HoldItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // A line is written only when the arguments can be read from the stack. If they
                // can't, the command still answers true, and the gap shows up as a missing line in
                // the expected list. An empty left hand leaves two colons together, as in
                // "HoldItems:PC_Hero::It_Pan".
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldItems>(a_Stack))
                    ScriptLog::Record("HoldItems", pRecord->Self,
                                      {pRecord->LeftItem.GetName().GetText(), pRecord->RightItem.GetName().GetText()});
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // Stacks are logged as numbers, with -1 for a hand that holds nothing, so emptying
                // both hands reads "HoldInventoryItems:PC_Hero:-1:-1".
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack))
                    ScriptLog::Record("HoldInventoryItems", pRecord->Self,
                                      {std::to_string(pRecord->LeftStack), std::to_string(pRecord->RightStack)});
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_AniStateAction"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // The target is logged by name ahead of the action and its two numbers. Kneeling
                // at the campfire gives "AniStateAction:PC_Hero:Fire:Kneel:6:6".
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack))
                    ScriptLog::Record("AniStateAction", pRecord->Self,
                                      {ScriptLog::NameOf(pRecord->Target), pRecord->Action.GetText(),
                                       std::to_string(pRecord->AniState), std::to_string(pRecord->AniStateParam)});
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_StandUp"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // Standing up has no further arguments worth comparing. Its place in the log is
                // what matters, since the campfire must log it before the crafting.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_StandUp>(a_Stack))
                    ScriptLog::Record("StandUp", pRecord->Self, {});
                return TSTrue;
            };
        }
        void TearDown() override
        {
            InfoSystem::RemoveGameVariable(bCString("LightScrollProduced"));
            CInteractionWorld::TearDown();
        }

        // The tools the stations hand the player, known to the world.
        void MakeTools()
        {
            // Templates that already exist are skipped, so this may be called again within one
            // test, as the loop in WorkOfEachStationInOrder does. The tools are only made known
            // here and are not put into the player's inventory.
            for (char const * pcTool : {"It_Goldsmith_Tong", "It_Goldsmith_Hammer", "It_Scoop", "It_Pan", "It_Quill"})
                if (!Template(bCString(pcTool)).IsValid())
                    MakeItem(pcTool, gEItemUseType_None);
        }
        // A player with every crafting skill.
        Entity Crafter()
        {
            // All three skills are set even though the cauldron, campfire and stove ask for none,
            // so one player fits every station in the tables.
            Entity const Result = User();
            SetSkill(Result, gESkill_Misc_Smith, 1);
            SetSkill(Result, gESkill_Misc_Alchemy, 1);
            SetSkill(Result, gESkill_Misc_Scribe, 1);
            return Result;
        }
        static std::string Ani(Entity const & a_Player, char const * a_pcAction, bCString const & a_strPhase)
        {
            // The expected name is asked from the player instead of being written out, and it gets
            // the same "Play:" prefix that Work puts on logged animations. Both sides must keep
            // that prefix, or no animation would match.
            return "Play:" + std::string(a_Player.GetAni(bCString(a_pcAction), a_strPhase, 1, true, 0, 30).GetText());
        }
        // What the player did, in order: the holds, kneeling and standing,
        // the animations (by name), the lines, the crafting and the cameras.
        static std::vector<std::string> Work(std::vector<std::string> const & a_arrLines)
        {
            // Each entry ends in its colon, so a line matches on the whole operation name. No
            // entry is the start of another, so a line is added at most once. Lines of other
            // operations, such as SetPageMode, are dropped, and tests that need them search the
            // unfiltered list.
            static char const * const s_arrOperations[] = {
                "HoldItems:",   "HoldInventoryItems:", "AniStateAction:", "StandUp:",
                "StartSaySVM:", "HoldStacks:",         "Synthesize:",     "SetCurrentCameraByName:"};
            std::vector<std::string> arrResult;
            for (std::string const & strLine : a_arrLines)
            {
                if (strLine.rfind("PlayAni:PC_Hero:", 0) == 0)
                {
                    // 16 is the length of "PlayAni:PC_Hero:", so the name starts there and runs to
                    // the next colon. The values behind it are left out of the comparison.
                    std::size_t const uStart = 16;
                    arrResult.push_back("Play:" + strLine.substr(uStart, strLine.find(':', uStart) - uStart));
                    continue;
                }
                if (strLine.rfind("StartSaySVM:", 0) == 0)
                {
                    // One of three variants: "Cook01" to "Cook03" reads "Cook".
                    std::size_t const uEnd = strLine.find(':', 28);
                    // "StartSaySVM:PC_Hero:PC_Hero:" is 28 characters long, so the line's name
                    // starts at 28. For "Cook01:0:0" the next colon is at 34 and the two
                    // characters before it are "01". An end below 30 would mean a name too short
                    // to hold a two-digit variant, and the subtraction would reach back into the
                    // prefix.
                    std::string const strVariant =
                        uEnd == std::string::npos || uEnd < 30 ? "" : strLine.substr(uEnd - 2, 2);
                    EXPECT_TRUE(strVariant == "01" || strVariant == "02" || strVariant == "03") << strLine;
                    // The variant is cut out and the rest is joined again, so "Cook01:0:0" becomes
                    // "Cook:0:0". The expected lists therefore don't depend on which variant was
                    // drawn.
                    arrResult.push_back(strLine.substr(0, uEnd - 2) + strLine.substr(uEnd));
                    continue;
                }
                for (char const * pcOperation : s_arrOperations)
                    if (strLine.rfind(pcOperation, 0) == 0)
                        arrResult.push_back(strLine);
            }
            return arrResult;
        }
        // The player picks the stack on the page, which then closes; the
        // lines of the work that follows.
        std::vector<std::string> PickAndWork(Entity const & a_Player, Entity const & a_Station, TSI32 a_iStack,
                                             TSI32 a_iCount, int a_iFrames = 1)
        {
            // These checks don't stop the helper, so a failure here is reported and the later
            // comparison runs as well.
            EXPECT_TRUE(Begin(a_Player, a_Station));
            // Two frames bring the player to the station and open the page. What they log is
            // dropped here and is not part of the returned lines.
            Frames(a_Player, 2);
            EXPECT_TRUE(Panelkit::IsBrowsingCraftSelect());
            // A negative stack means that nothing is picked, and the page is then closed with the
            // selection as it was.
            if (a_iStack >= 0)
                PSInventory(a_Player).SetSelection(a_iStack, a_iCount);
            Panelkit::CloseCraftSelect();
            // A fixed random number keeps the run repeatable. It is set after the page closes and
            // before the frames of the work, where a voice line is chosen.
            Entity::PlayRandomNumbers({1});
            Calls();
            // One frame is enough for the whole work while animations take no time. A test that
            // uses PlaysLast has to ask for more frames itself.
            return Frames(a_Player, a_iFrames);
        }
    };
} // namespace

// The tests in their order: the general test (silent), the skill, a recipe
// of the category, the tools; each refusal with its line.
TEST_F(CraftStations, TestsRefuseWithTheirLines)
{
    eCTemplateEntity const * pHammer = MakeItem("It_Goldsmith_Hammer", gEItemUseType_None);
    eCTemplateEntity const * pTong   = MakeItem("It_Goldsmith_Tong", gEItemUseType_None);
    eCTemplateEntity const * pScoop  = MakeItem("It_Scoop", gEItemUseType_None);
    eCTemplateEntity const * pPan    = MakeItem("It_Pan", gEItemUseType_None);
    eCTemplateEntity const * pQuill  = MakeItem("It_Quill", gEItemUseType_None);
    // One row is one visit to a station. Each refusing row lacks just one thing its test asks for,
    // so the spoken line points to a single cause, and the last row of each station has everything
    // and passes.
    struct SCase
    {
        char const *                          pcTest;
        gEInteractionUseType                  enuUse;
        gESkill                               enuSkill; // set to 0 when bNoSkill
        bool                                  bNoSkill;
        TSI32                                 iHasRecipes;
        std::vector<eCTemplateEntity const *> arrTools;
        TSI32                                 iResult;
        // A null line means that the test passes and nothing may be spoken.
        char const *                          pcLine;
    };
    // The goldsmith needs both tools, so there is one row with only the hammer and one with only
    // the tongs, both ending in "NoGoldsmithTools". Stations that ask for no skill run with the
    // smith skill at 0 to show that this doesn't stop them.
    SCase const arrCases[] = {
        {"CanInteract_Player_Goldsmith",
         gEInteractionUseType_Goldsmith,
         gESkill_Misc_Smith,
         true,
         1,
         {pHammer, pTong},
         0,
         "NoSkillGoldsmith"},
        {"CanInteract_Player_Goldsmith",
         gEInteractionUseType_Goldsmith,
         gESkill_Misc_Smith,
         false,
         0,
         {pHammer, pTong},
         0,
         "NoGem"},
        {"CanInteract_Player_Goldsmith",
         gEInteractionUseType_Goldsmith,
         gESkill_Misc_Smith,
         false,
         1,
         {pHammer},
         0,
         "NoGoldsmithTools"},
        {"CanInteract_Player_Goldsmith",
         gEInteractionUseType_Goldsmith,
         gESkill_Misc_Smith,
         false,
         1,
         {pTong},
         0,
         "NoGoldsmithTools"},
        {"CanInteract_Player_Goldsmith",
         gEInteractionUseType_Goldsmith,
         gESkill_Misc_Smith,
         false,
         1,
         {pHammer, pTong},
         1,
         nullptr},
        // The cauldron asks for no skill at all.
        {"CanInteract_Player_Cauldron",
         gEInteractionUseType_Cauldron,
         gESkill_Misc_Smith,
         true,
         0,
         {pScoop},
         0,
         "NoRecipe"},
        {"CanInteract_Player_Cauldron", gEInteractionUseType_Cauldron, gESkill_Misc_Smith, true, 1, {}, 0, "NoScoop"},
        {"CanInteract_Player_Cauldron",
         gEInteractionUseType_Cauldron,
         gESkill_Misc_Smith,
         true,
         1,
         {pScoop},
         1,
         nullptr},
        {"CanInteract_Player_Alchemy",
         gEInteractionUseType_Alchemy,
         gESkill_Misc_Alchemy,
         true,
         1,
         {},
         0,
         "NoSkillAlchemy"},
        {"CanInteract_Player_Alchemy", gEInteractionUseType_Alchemy, gESkill_Misc_Alchemy, false, 0, {}, 0, "NoRecipe"},
        {"CanInteract_Player_Alchemy", gEInteractionUseType_Alchemy, gESkill_Misc_Alchemy, false, 1, {}, 1, nullptr},
        {"CanInteract_Player_Campfire",
         gEInteractionUseType_Campfire,
         gESkill_Misc_Smith,
         true,
         0,
         {pPan},
         0,
         "NoRawMeat"},
        {"CanInteract_Player_Campfire", gEInteractionUseType_Campfire, gESkill_Misc_Smith, true, 1, {}, 0, "NoPan"},
        {"CanInteract_Player_Campfire", gEInteractionUseType_Campfire, gESkill_Misc_Smith, true, 1, {pPan}, 1, nullptr},
        {"CanInteract_Player_Stove", gEInteractionUseType_Stove, gESkill_Misc_Smith, true, 0, {pPan}, 0, "NoRawMeat"},
        {"CanInteract_Player_Stove", gEInteractionUseType_Stove, gESkill_Misc_Smith, true, 1, {}, 0, "NoPan"},
        {"CanInteract_Player_Stove", gEInteractionUseType_Stove, gESkill_Misc_Smith, true, 1, {pPan}, 1, nullptr},
        {"CanInteract_Player_WriteScroll",
         gEInteractionUseType_WriteScroll,
         gESkill_Misc_Scribe,
         true,
         1,
         {pQuill},
         0,
         "NoSkillScribe"},
        {"CanInteract_Player_WriteScroll",
         gEInteractionUseType_WriteScroll,
         gESkill_Misc_Scribe,
         false,
         0,
         {pQuill},
         0,
         "NoRune"},
        {"CanInteract_Player_WriteScroll",
         gEInteractionUseType_WriteScroll,
         gESkill_Misc_Scribe,
         false,
         1,
         {},
         0,
         "NoQuill"},
        {"CanInteract_Player_WriteScroll",
         gEInteractionUseType_WriteScroll,
         gESkill_Misc_Scribe,
         false,
         1,
         {pQuill},
         1,
         nullptr},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Station" + std::to_string(iCase++);
        // The rows rely on a player who doesn't carry tools from earlier rows. The first two
        // goldsmith rows hand out hammer and tongs, and the third expects a refusal with the
        // hammer alone.
        Entity const      Player  = User();
        SetSkill(Player, Case.enuSkill, Case.bNoSkill ? 0 : 1);
        for (eCTemplateEntity const * pTool : Case.arrTools)
            Give(Player, pTool);
        Entity const Station = Object(strName.c_str(), Case.enuUse);
        Answer("HasRecipes", Case.iHasRecipes);
        // Two neighbouring rows expect the same line, "NoGoldsmithTools", so the memory of spoken
        // lines is cleared to let every row speak afresh.
        ResetVoiceLineMemory();
        // Discards what the setup of the row has logged, so that Spoken sees only the lines of the
        // call below.
        ScriptLog::Take();
        EXPECT_EQ(Call(Case.pcTest, Player, Station), Case.iResult) << strName;
        std::vector<std::string> const arrSpoken = Spoken();
        // The whole list is compared, so a second line after the right one fails too. For "NoGem"
        // the only entry must be "PC_Hero:PC_Hero:NoGem:0:0".
        if (Case.pcLine)
            EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"})
                << strName;
        else
            EXPECT_TRUE(arrSpoken.empty()) << strName;
    }
}

// The category each test asks the recipe question for; the general test
// goes first, and a smithing piece carried to the bench ends it silently.
TEST_F(CraftStations, TestsAskForTheirCategory)
{
    struct SCase
    {
        char const *         pcTest;
        gEInteractionUseType enuUse;
        int                  iCategory;
    };
    // Campfire and stove both ask for category 3, while every other station has a number of its
    // own.
    SCase const arrCases[] = {
        {"CanInteract_Player_Goldsmith", gEInteractionUseType_Goldsmith, 4},
        {"CanInteract_Player_Cauldron", gEInteractionUseType_Cauldron, 1},
        {"CanInteract_Player_Alchemy", gEInteractionUseType_Alchemy, 0},
        {"CanInteract_Player_Campfire", gEInteractionUseType_Campfire, 3},
        {"CanInteract_Player_Stove", gEInteractionUseType_Stove, 3},
        {"CanInteract_Player_WriteScroll", gEInteractionUseType_WriteScroll, 5},
    };
    eCTemplateEntity const * pBlade = MakeItem("It_Blade", gEItemUseType_None);
    // The recipe is of the forge category, which none of these stations handles, so the same piece
    // serves as the carried obstacle in all rows.
    eCTemplateEntity const * pPiece = MakeRecipe("It_RawBlade", gERecipeCategory_Smith_Forge, pBlade);
    for (SCase const & Case : arrCases)
    {
        Entity const Player  = Crafter();
        Entity const Station = Object("Bench", Case.enuUse);
        // The result is dropped on purpose: the calls recorded so far must not count towards the
        // single HasRecipes call expected below.
        Calls();
        Call(Case.pcTest, Player, Station);
        // The recorded call holds the player, the bench and the category, so the goldsmith row
        // expects "HasRecipes:PC_Hero:Bench:4" and nothing besides.
        EXPECT_EQ(CallsOf("HasRecipes"),
                  std::vector<std::string>{"HasRecipes:PC_Hero:Bench:" + std::to_string(Case.iCategory)})
            << Case.pcTest;
        // With the piece in the left hand, the same station that was just asked about recipes must
        // refuse with "CarryToForge".
        Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(Player, pPiece));
        ResetVoiceLineMemory();
        ScriptLog::Take();
        // The first call to the station test did ask for recipes, so its record has to go before
        // the emptiness check below can mean anything.
        Calls();
        EXPECT_EQ(Call(Case.pcTest, Player, Station), 0) << Case.pcTest;
        EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:CarryToForge:0:0"}) << Case.pcTest;
        // No recipe question may be asked, which shows that the general test runs before the
        // station's own checks.
        EXPECT_TRUE(CallsOf("HasRecipes").empty()) << Case.pcTest;
    }
}

// Each pre-interaction: page mode UserMin, its camera, always its page
// (a carried recipe of its category changes nothing here), the walk.
TEST_F(CraftStations, PreInteractionsOpenTheirPage)
{
    eCTemplateEntity const * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    struct SCase
    {
        char const *         pcPre;
        gEInteractionUseType enuUse;
        gERecipeCategory     enuCategory;
        // Chooses the second camera target: the player for cauldron and campfire, the station
        // itself for the others. Row 1, the cauldron, expects "SetCameraTarget:Station1:PC_Hero",
        // and row 0 expects "SetCameraTarget:Station0:Station0".
        bool                 bSecondIsPlayer;
        char const *         pcCamera;
        char const *         pcPage;
    };
    SCase const arrCases[] = {
        {"PreInteract_Player_Goldsmith", gEInteractionUseType_Goldsmith, gERecipeCategory_Goldsmith, false,
         "cam_interact_fix", "OpenGoldsmith"},
        {"PreInteract_Player_Cauldron", gEInteractionUseType_Cauldron, gERecipeCategory_Cooking, true,
         "cam_interact_cauldron", "OpenCooking"},
        {"PreInteract_Player_Alchemy", gEInteractionUseType_Alchemy, gERecipeCategory_Alchemy, false,
         "cam_interact_fix", "OpenAlchemy"},
        {"PreInteract_Player_Campfire", gEInteractionUseType_Campfire, gERecipeCategory_Frying, true,
         "cam_interact_campfire", "OpenFrying"},
        {"PreInteract_Player_Stove", gEInteractionUseType_Stove, gERecipeCategory_Frying, false, "cam_interact_fix",
         "OpenFrying"},
        {"PreInteract_Player_WriteScroll", gEInteractionUseType_WriteScroll, gERecipeCategory_WriteScroll, false,
         "cam_interact_fix", "OpenWriteScroll"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Station" + std::to_string(iCase++);
        Entity const      Player  = Crafter();
        // The carried recipe has the station's own category, the case in which a station might be
        // expected to skip the page and start at once. The page must open all the same.
        Get<gCInventory_PS>(Player)->HoldStackLeftHand(
            Give(Player, MakeRecipe(("Piece" + strName).c_str(), Case.enuCategory, pSword)));
        Entity const Station = Object(strName.c_str(), Case.enuUse, Case.pcPre, "");
        ASSERT_TRUE(Begin(Player, Station));
        // Cleared after Begin, so the checks below cover just the first frame of the
        // pre-interaction.
        ScriptLog::Take();
        std::vector<std::string> const arrLines = Frames(Player, 1);
        EXPECT_TRUE(Has(arrLines, "SetPageMode:None:4:0")) << strName;
        EXPECT_TRUE(Has(arrLines, "SetCameraTarget:" + strName + ":" + (Case.bSecondIsPlayer ? "PC_Hero" : strName)))
            << strName;
        EXPECT_TRUE(Has(arrLines, std::string("SetCurrentCameraByName:PC_Hero:") + Case.pcCamera + ":0")) << strName;
        EXPECT_TRUE(Has(arrLines, std::string(Case.pcPage) + ":None")) << strName;
        EXPECT_EQ(ModeOf(Player), gEAIMode_Talk) << strName << ": walked there";
        // The row stops before any work, so the interaction is ended and the page closed by hand.
        // The page is not tied to one player, and left open it would carry over into the next row.
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Panelkit::CloseCraftSelect();
    }
}

// The work of the four plain members, from the choice to the end: the
// first picked stack only, crafted as often as picked, the tools in hand,
// Begin, Loop and End, then the line, the crafting, both hands emptied and
// the camera "cam_normal". The stove speaks before its End.
TEST_F(CraftStations, WorkOfEachStationInOrder)
{
    // One row per station. The action is the animation name that Ani looks up for each phase, and
    // the station name is also used to build the names of the script functions, the recipe and the
    // result.
    struct SCase
    {
        char const *         pcStation;
        gEInteractionUseType enuUse;
        gERecipeCategory     enuCategory;
        char const *         pcAction;
        char const *         pcHold; // "left:right"; "" right: the result
        bool                 bStove;
        char const *         pcLine;
    };
    SCase const arrCases[] = {
        {"Goldsmith", gEInteractionUseType_Goldsmith, gERecipeCategory_Goldsmith, "Goldsmith",
         "It_Goldsmith_Tong:It_Goldsmith_Hammer", false, "Produce"},
        {"Cauldron", gEInteractionUseType_Cauldron, gERecipeCategory_Cooking, "Cauldron", ":It_Scoop", false, "Cook"},
        {"Alchemy", gEInteractionUseType_Alchemy, gERecipeCategory_Alchemy, "Alchemy", ":", false, "Produce"},
        {"Stove", gEInteractionUseType_Stove, gERecipeCategory_Frying, "Stove", ":It_Pan", true, "Cook"},
        {"WriteScroll", gEInteractionUseType_WriteScroll, gERecipeCategory_WriteScroll, "WriteScroll", ":It_Quill",
         false, "Produce"},
    };
    for (SCase const & Case : arrCases)
    {
        std::string const strStation = Case.pcStation;
        Entity const      Player     = Crafter();
        MakeTools();
        eCTemplateEntity const * pResult = MakeItem(("Result" + strStation).c_str(), gEItemUseType_None);
        eCTemplateEntity const * pOther  = MakeItem(("Other" + strStation).c_str(), gEItemUseType_None);
        TSI32 const iRecipe = Give(Player, MakeRecipe(("Recipe" + strStation).c_str(), Case.enuCategory, pResult));
        TSI32 const iLater  = Give(Player, MakeRecipe(("Later" + strStation).c_str(), Case.enuCategory, pOther));
        // This selection of 2 is made before the page opens and stays in place while PickAndWork
        // selects 4 of the other recipe. Only those 4 may be crafted.
        PSInventory(Player).SetSelection(iLater, 2);
        Entity const Station =
            Object(("Bench" + strStation).c_str(), Case.enuUse, ("PreInteract_Player_" + strStation).c_str(),
                   ("Interact_Player_" + strStation).c_str());
        std::vector<std::string> const arrWork = Work(PickAndWork(Player, Station, iRecipe, 4));
        std::string                    strHold = Case.pcHold;
        // A lone ":" stands for the alchemist, whose right hand holds the result. It grows to
        // ":ResultAlchemy", and the expected line becomes "HoldItems:PC_Hero::ResultAlchemy".
        if (strHold == ":")
            strHold += "Result" + strStation; // the alchemist holds what he brews
        std::vector<std::string> arrExpected{
            "SetCurrentCameraByName:PC_Hero:cam_interact_free:0", "HoldItems:PC_Hero:" + strHold,
            Ani(Player, Case.pcAction, g_strPhase_Begin), Ani(Player, Case.pcAction, g_strPhase_Loop)};
        std::string const strLine = "StartSaySVM:PC_Hero:PC_Hero:" + std::string(Case.pcLine) + ":0:0";
        // The stove plays Begin, Loop, Ambient, Loop, then speaks and plays End. The others play
        // Begin, Loop, End and speak after it.
        if (Case.bStove)
        {
            arrExpected.push_back(Ani(Player, Case.pcAction, g_strPhase_Ambient));
            arrExpected.push_back(Ani(Player, Case.pcAction, g_strPhase_Loop));
            arrExpected.push_back(strLine);
            arrExpected.push_back(Ani(Player, Case.pcAction, g_strPhase_End));
        }
        else
        {
            arrExpected.push_back(Ani(Player, Case.pcAction, g_strPhase_End));
            arrExpected.push_back(strLine);
        }
        arrExpected.push_back("Synthesize:PC_Hero:Recipe" + strStation + ":4:4");
        arrExpected.push_back("HoldStacks:PC_Hero:-1:-1");
        arrExpected.push_back("SetCurrentCameraByName:PC_Hero:cam_normal:1");
        EXPECT_EQ(arrWork, arrExpected) << strStation;
        // The recipe lists no ingredients and gives one result each time, so picking 4 leaves 4
        // results with the player.
        EXPECT_EQ(Held(Player, pResult), 4) << strStation;
        EXPECT_EQ(Held(Player, pOther), 0) << strStation << ": the later pick is ignored";
        // The routine must be resumed exactly once; a second resume at the end of the work would
        // fail here.
        EXPECT_EQ(Resumed().size(), 1u) << strStation;
        EXPECT_EQ(State(Player), "ZS_FixtureRoutine") << strStation;
    }
}

// The campfire: hands emptied, kneel, the pan, five phases of frying, the
// line, hands emptied, standing up, and only then the crafting.
TEST_F(CraftStations, CampfireKneelsFriesAndStandsUpBeforeCrafting)
{
    Entity const             Player = Crafter();
    eCTemplateEntity const * pMeat  = MakeItem("It_Meat_Raw", gEItemUseType_None);
    eCTemplateEntity const * pFried = MakeItem("It_Meat_Fried", gEItemUseType_None);
    MakeTools();
    // Each piece uses one raw meat. With 3 in the inventory and 2 picked, 2 fried pieces are made
    // and 3 - 2 = 1 raw piece stays.
    TSI32 const iRecipe = Give(Player, MakeRecipe("It_Recipe_Meat", gERecipeCategory_Frying, pFried, {{pMeat, 1}}));
    Give(Player, pMeat, 3);
    Entity const Fire =
        Object("Fire", gEInteractionUseType_Campfire, "PreInteract_Player_Campfire", "Interact_Player_Campfire");
    std::vector<std::string> const arrWork = Work(PickAndWork(Player, Fire, iRecipe, 2));
    // Unlike at the stove, the line comes after the End phase. The hands are emptied twice by
    // different means: HoldInventoryItems before kneeling and HoldStacks after frying.
    EXPECT_EQ(arrWork, (std::vector<std::string>{
                           "SetCurrentCameraByName:PC_Hero:cam_interact_free:0",
                           "HoldInventoryItems:PC_Hero:-1:-1",
                           "AniStateAction:PC_Hero:Fire:Kneel:6:6",
                           "HoldItems:PC_Hero::It_Pan",
                           Ani(Player, "Fry", g_strPhase_Begin),
                           Ani(Player, "Fry", g_strPhase_Loop),
                           Ani(Player, "Fry", g_strPhase_Ambient),
                           Ani(Player, "Fry", g_strPhase_Loop),
                           Ani(Player, "Fry", g_strPhase_End),
                           "StartSaySVM:PC_Hero:PC_Hero:Cook:0:0",
                           "HoldStacks:PC_Hero:-1:-1",
                           "StandUp:PC_Hero",
                           "Synthesize:PC_Hero:It_Recipe_Meat:2:2",
                           "SetCurrentCameraByName:PC_Hero:cam_normal:1",
                       }));
    EXPECT_EQ(Held(Player, pFried), 2);
    EXPECT_EQ(Held(Player, pMeat), 1);
}

// The light rune sets "LightScrollProduced" as soon as it is chosen; any
// other rune leaves the variable alone.
TEST_F(CraftStations, LightRuneMarksTheScroll)
{
    struct SCase
    {
        char const * pcRune;
        bool         bMarked;
    };
    // The third row starts with the light rune's full name and must not count, so the name has to
    // match as a whole and not just at its beginning.
    SCase const arrCases[] = {{"It_Ru_Light", true}, {"It_Ru_Fireball", false}, {"It_Ru_Light_X", false}};
    for (SCase const & Case : arrCases)
    {
        // The first row sets the variable, so it has to be removed before each row or the second
        // would find it already there.
        InfoSystem::RemoveGameVariable(bCString("LightScrollProduced"));
        Entity const Player = Crafter();
        // The rune is itself the recipe: its template carries the name under test, and the scroll
        // is the result.
        TSI32 const  iRune  = Give(
              Player, MakeRecipe(Case.pcRune, gERecipeCategory_WriteScroll, MakeItem("It_Scroll", gEItemUseType_None)));
        Entity const Desk = Object("Desk", gEInteractionUseType_WriteScroll, "PreInteract_Player_WriteScroll",
                                   "Interact_Player_WriteScroll");
        PickAndWork(Player, Desk, iRune, 1);
        EXPECT_EQ(InfoSystem::ExistsGameVariable(bCString("LightScrollProduced")), Case.bMarked) << Case.pcRune;
        if (Case.bMarked)
        {
            EXPECT_EQ(InfoSystem::GetGameVariable(bCString("LightScrollProduced")), 1);
        }
    }
}

// No pick, and a chosen stack that is gone before the crafting: both end
// early with the page mode and the player's camera back, nothing crafted.
TEST_F(CraftStations, NoPickAndStaleStackEndEarly)
{
    // An early end switches to "cam_normal_fix", whereas finished work switches to "cam_normal".
    std::vector<std::string> const arrEarlyEnd{"SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"};
    {
        Entity const Player = Crafter();
        Give(Player, MakeRecipe("It_Recipe_Stew", gERecipeCategory_Cooking, MakeItem("It_Stew", gEItemUseType_None)));
        Entity const Pot =
            Object("Pot", gEInteractionUseType_Cauldron, "PreInteract_Player_Cauldron", "Interact_Player_Cauldron");
        // -1 picks nothing, and no frame is run after the page closes, so the early end must
        // already be in the log. The full comparison also shows that neither the work camera nor
        // any animation was started.
        std::vector<std::string> const arrLines = PickAndWork(Player, Pot, -1, 0);
        EXPECT_EQ(Work(arrLines), arrEarlyEnd);
        EXPECT_TRUE(Has(arrLines, "SetPageMode:None:1:0"));
        EXPECT_EQ(Resumed().size(), 1u);
    }
    {
        Entity const             Player  = Crafter();
        eCTemplateEntity const * pPotion = MakeItem("It_Potion", gEItemUseType_None);
        TSI32 const iRecipe = Give(Player, MakeRecipe("It_Recipe_Potion", gERecipeCategory_Alchemy, pPotion));
        // A second stack keeps the inventory from being empty once the recipe is deleted, so the
        // work can't rely on emptiness to notice the loss.
        Give(Player, MakeItem("It_Apple", gEItemUseType_None));
        Entity const Bench =
            Object("Bench", gEInteractionUseType_Alchemy, "PreInteract_Player_Alchemy", "Interact_Player_Alchemy");
        // Replaces the recording answer from SetUp. The chosen stack vanishes while the work is
        // under way, after the choice and before the crafting, and no HoldItems line is logged.
        // The lambda refers to this block's player and stack number, so it must not run after the
        // block ends.
        scriptworld::AIAnswers()["_AI_HoldItems"] =
            [&](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
        {
            Get<gCInventory_PS>(Player)->DeleteStack(iRecipe);
            return TSTrue;
        };
        std::vector<std::string> const arrLines = PickAndWork(Player, Bench, iRecipe, 1);
        std::vector<std::string> const arrWork  = Work(arrLines);
        // Stops the test on an empty list, since back() below needs at least one element.
        ASSERT_FALSE(arrWork.empty());
        // Only the last entry is compared, because the work has already begun and may have logged
        // a camera and animations before it gave up.
        EXPECT_EQ(arrWork.back(), arrEarlyEnd.back());
        EXPECT_TRUE(Of(arrLines, "Synthesize").empty());
        // The line is missing as well, so the loss is noticed before the player speaks and not
        // just before the crafting.
        EXPECT_TRUE(Of(arrLines, "StartSaySVM").empty());
        EXPECT_EQ(Held(Player, pPotion), 0);
        EXPECT_EQ(Resumed().size(), 1u);
    }
}

// With plays that last frames, the work waits for each one: a frame after
// the choice only the first animation has begun.
TEST_F(CraftStations, WorkWaitsForEachAnimation)
{
    // Every play now takes three frames. Begin starts on frame 1 after the choice, Loop on frame 4
    // and End on frame 7, which is over on frame 10.
    PlaysLast(3);
    Entity const Player = Crafter();
    TSI32 const  iRecipe =
        Give(Player, MakeRecipe("It_Recipe_Ring", gERecipeCategory_Goldsmith, MakeItem("It_Ring", gEItemUseType_None)));
    Entity const Bench =
        Object("Bench", gEInteractionUseType_Goldsmith, "PreInteract_Player_Goldsmith", "Interact_Player_Goldsmith");
    std::vector<std::string> arrPlayed = Of(PickAndWork(Player, Bench, iRecipe, 1), "PlayAni");
    EXPECT_EQ(arrPlayed.size(), 1u);
    EXPECT_TRUE(Of(Frames(Player, 2), "PlayAni").empty()) << "Begin still plays";
    EXPECT_EQ(Of(Frames(Player, 1), "PlayAni").size(), 1u) << "Loop begins on the third frame";
    // These are frames 5 to 10. They hold the start of End on frame 7 and, once it is over, the
    // single crafting call.
    std::vector<std::string> const arrRest = Frames(Player, 6);
    EXPECT_EQ(Of(arrRest, "PlayAni").size(), 1u) << "End";
    EXPECT_EQ(Of(arrRest, "Synthesize").size(), 1u);
}
