/*
 * Runs the four smithing stations from the question whether the player may use them to the crafted
 * piece in his inventory, and checks which recipe filter the shared craft-select page gets from
 * its openers. The fixture stands in for the two hold commands and for the recipe test, and keeps
 * what the hands were told to take. A full use goes Begin, Frames until the page is open,
 * SetSelection, CloseCraftSelect, then Frames again, and the log lines of those last frames are
 * compared with expected text. A piece already carried in the left hand can take the place of the
 * page. Log and call records are emptied just before the step under test, so the order of these
 * calls matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // World for the stations in which holding items finishes at once and leaves a text record.
    // Tests read that record in m_arrHolds and can step in at the moment of holding through
    // m_fnOnHold.
    class SmithingChain : public CInteractionWorld
    {
    protected:
        // SetUp gives answers for four of these six names; ContinueRoutine and _AI_Goto_Ext get
        // none in this class.
        SmithingChain()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldItems",
                                 "_AI_HoldInventoryItems", "HasRecipes"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            // By default the player has a fitting recipe. StationTestsRefuseWithTheirLines
            // replaces this answer row by row.
            Answer("HasRecipes", 1);
            // The answer captures this fixture, so it may be called only while the test lives. It
            // records the items first, then runs the hook, and returns TSTrue.
            scriptworld::AIAnswers()["_AI_HoldItems"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // The record is "HoldItems:left:right" by template name. A hand without an item
                // leaves its part blank, so the forge, which uses the left hand alone, gives
                // "HoldItems:It_RawBlade:" with a colon at the end.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldItems>(a_Stack))
                    m_arrHolds.push_back("HoldItems:" + std::string(pRecord->LeftItem.GetName().GetText()) + ":" +
                                         pRecord->RightItem.GetName().GetText());
                // Runs between the choice of a recipe and its crafting, which lets a test change
                // the inventory at just that point. The function is empty unless a test sets it,
                // hence the check.
                if (m_fnOnHold)
                    m_fnOnHold();
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // Unlike the record above, this one holds stack indices instead of names, with -1
                // for an empty hand.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack))
                    m_arrHolds.push_back("HoldInventoryItems:" + std::to_string(pRecord->LeftStack) + ":" +
                                         std::to_string(pRecord->RightStack));
                return TSTrue;
            };
        }
        // A smith with the skill, and the pieces of the chain.
        Entity Smith()
        {
            Entity const Result = User();
            SetSkill(Result, gESkill_Misc_Smith, 1);
            return Result;
        }
        // The names of the plain animations of the action, phase by phase.
        static std::string Ani(Entity const & a_Player, char const * a_pcAction, bCString const & a_strPhase)
        {
            // Expected motion names are asked of the player instead of being written out. The
            // comparisons hold only as long as these arguments lead to the same motion that the
            // interaction plays.
            return a_Player.GetAni(bCString(a_pcAction), a_strPhase, 1, true, 0, 30).GetText();
        }
        // Cuts each PlayAni line down to "motion:partner" and keeps the order of play.
        // "PlayAni:PC_Hero:X:None:..." becomes "X:None": the search from 8 skips "PlayAni:", finds
        // the colon after the name at 15, and the cut runs from 16 up to the colon at 22.
        static std::vector<std::string> Played(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrResult;
            for (std::string const & strLine : Of(a_arrLines, "PlayAni"))
            {
                // PlayAni:self:motion:partner:...
                std::size_t const uStart      = strLine.find(':', 8) + 1;
                std::size_t const uEnd        = strLine.find(':', uStart);
                // Starting one past uEnd makes this the colon behind the partner and not the one
                // before it. Without a further colon the cut would run to the end of the line.
                std::size_t const uPartnerEnd = strLine.find(':', uEnd + 1);
                arrResult.push_back(strLine.substr(uStart, uPartnerEnd - uStart));
            }
            return arrResult;
        }
        // Picks the page mode and camera lines out of the whole log in their order, not just those
        // at its end. Callers choose the front or the back of the result themselves.
        static std::vector<std::string> Ending(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrResult;
            // rfind with position 0 can match only at the start of the line, so a name further
            // inside a line does not count.
            for (std::string const & strLine : a_arrLines)
                if (strLine.rfind("SetPageMode:", 0) == 0 || strLine.rfind("SetCameraTarget:", 0) == 0 ||
                    strLine.rfind("SetCurrentCameraByName:", 0) == 0)
                    arrResult.push_back(strLine);
            return arrResult;
        }

        // Holds of both kinds in the order they came. Nothing empties the list within a test.
        std::vector<std::string> m_arrHolds;
        std::function<void()>    m_fnOnHold;
    };
} // namespace

// The stations' tests in their order: the general test (silent here), the
// smithing skill, a recipe of the station's category, the anvil's hammer.
TEST_F(SmithingChain, StationTestsRefuseWithTheirLines)
{
    eCTemplateEntity const * pHammer = MakeItem("It_SmithHammer", gEItemUseType_None);
    eCTemplateEntity const * pSword  = MakeItem("It_Sword", gEItemUseType_1H);
    // One question to one station: the state of the player, the answer expected, and the line he
    // must say. A null pcLine means that he must stay silent.
    struct SCase
    {
        char const *         pcTest;
        gEInteractionUseType enuUse;
        TSI32                iSkill;
        TSI32                iHasRecipes;
        bool                 bHammer;
        TSI32                iResult;
        char const *         pcLine;
    };
    // Each refusing row fails one condition and meets the others its station asks for, so the
    // spoken line shows which condition refused. The hammer matters to the anvil alone, and the
    // other stations accept without it.
    SCase const arrCases[] = {
        {"CanInteract_Player_Forge", gEInteractionUseType_Forge, 0, 1, false, 0, "NoSkillSmithing"},
        {"CanInteract_Player_Forge", gEInteractionUseType_Forge, 1, 0, false, 0, "NoRawBlade"},
        {"CanInteract_Player_Forge", gEInteractionUseType_Forge, 1, 1, false, 1, nullptr},
        {"CanInteract_Player_Anvil", gEInteractionUseType_Anvil, 0, 1, true, 0, "NoSkillSmithing"},
        {"CanInteract_Player_Anvil", gEInteractionUseType_Anvil, 1, 0, true, 0, "NoRedHotRawBlade"},
        {"CanInteract_Player_Anvil", gEInteractionUseType_Anvil, 1, 1, false, 0, "NoSmithHammer"},
        {"CanInteract_Player_Anvil", gEInteractionUseType_Anvil, 1, 1, true, 1, nullptr},
        {"CanInteract_Player_CoolWeapon", gEInteractionUseType_CoolWeapon, 0, 1, false, 0, "NoSkillSmithing"},
        {"CanInteract_Player_CoolWeapon", gEInteractionUseType_CoolWeapon, 1, 0, false, 0, "NoRedHotBlade"},
        {"CanInteract_Player_CoolWeapon", gEInteractionUseType_CoolWeapon, 1, 1, false, 1, nullptr},
        {"CanInteract_Player_GrindStone", gEInteractionUseType_GrindStone, 0, 1, false, 0, "NoSkillSmithing"},
        {"CanInteract_Player_GrindStone", gEInteractionUseType_GrindStone, 1, 0, false, 0, "NoDullBlade"},
        {"CanInteract_Player_GrindStone", gEInteractionUseType_GrindStone, 1, 1, false, 1, nullptr},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Station" + std::to_string(iCase++);
        // The player is asked for anew in each row because what he owns must not carry over:
        // Station3 and Station4 hand out a hammer, and Station5 expects "NoSmithHammer".
        Entity const      Player  = User();
        SetSkill(Player, gESkill_Misc_Smith, Case.iSkill);
        if (Case.bHammer)
            Give(Player, pHammer);
        Entity const Station = Object(strName.c_str(), Case.enuUse);
        Answer("HasRecipes", Case.iHasRecipes);
        // Four rows expect the same "NoSkillSmithing", so what was said in earlier rows must not
        // keep a later one from speaking. The log is then emptied so that it holds this row's
        // lines alone.
        ResetVoiceLineMemory();
        ScriptLog::Take();
        EXPECT_EQ(Call(Case.pcTest, Player, Station), Case.iResult) << strName;
        std::vector<std::string> const arrSpoken = Spoken();
        // The whole list is compared, so a second line after the right one would fail too.
        if (Case.pcLine)
            EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"})
                << strName;
        else
            EXPECT_TRUE(arrSpoken.empty()) << strName;
    }
    // The category asked of the recipe test, and the general test first:
    // a blade of the anvil carried to a forge is refused by it alone.
    Entity const Player = Smith();
    Entity const Forge  = Object("Forge", gEInteractionUseType_Forge);
    Answer("HasRecipes", 1);
    // Emptying the call record here makes the list below show exactly one HasRecipes call for one
    // test of the forge.
    Calls();
    EXPECT_EQ(Call("CanInteract_Player_Forge", Player, Forge), 1);
    EXPECT_EQ(CallsOf("HasRecipes"), std::vector<std::string>{"HasRecipes:PC_Hero:Forge:6"});
    // Give returns the stack index that the hand needs. Skill and recipe answer stay good, so what
    // changes between the two calls is the piece in the hand.
    Get<gCInventory_PS>(Player)->HoldStackLeftHand(
        Give(Player, MakeRecipe("It_RedHotRawBlade", gERecipeCategory_Smith_Anvil, pSword)));
    ResetVoiceLineMemory();
    ScriptLog::Take();
    Calls();
    EXPECT_EQ(Call("CanInteract_Player_Forge", Player, Forge), 0);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:CarryToAnvil:0:0"});
    // No HasRecipes call at all shows that the refusal came before the recipe test was reached.
    EXPECT_TRUE(CallsOf("HasRecipes").empty());
}

// Each pre-interaction: the cancel callback, page mode UserMin, its camera,
// its page (unless a piece of its own category is carried), the walk.
TEST_F(SmithingChain, PreInteractionsSetCameraAndPage)
{
    eCTemplateEntity const * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    struct SCase
    {
        char const *         pcPre;
        gEInteractionUseType enuUse;
        int                  iCarried; // the category of the piece in the left hand, -1 none
        // Second name in the SetCameraTarget line, either the player or the station itself. The
        // station names carry the row number, "Station7" being row 7 counted from 0, so a row put
        // in earlier means renumbering the later ones.
        char const *         pcSecond;
        char const *         pcCamera;
        char const *         pcPage; // nullptr: no page
    };
    // The forge opens its page even with a forge piece in hand, while the other three skip theirs
    // for a piece of their own category. The anvil row with a CoolWeapon piece shows that another
    // category does not skip the page.
    SCase const arrCases[] = {
        {"PreInteract_Player_Forge", gEInteractionUseType_Forge, -1, "Station0", "cam_interact_fix", "OpenForge"},
        {"PreInteract_Player_Forge", gEInteractionUseType_Forge, gERecipeCategory_Smith_Forge, "Station1",
         "cam_interact_fix", "OpenForge"},
        {"PreInteract_Player_Anvil", gEInteractionUseType_Anvil, -1, "PC_Hero", "cam_interact_cauldron", "OpenAnvil"},
        {"PreInteract_Player_Anvil", gEInteractionUseType_Anvil, gERecipeCategory_Smith_Anvil, "PC_Hero",
         "cam_interact_cauldron", nullptr},
        {"PreInteract_Player_Anvil", gEInteractionUseType_Anvil, gERecipeCategory_Smith_CoolWeapon, "PC_Hero",
         "cam_interact_cauldron", "OpenAnvil"},
        {"PreInteract_Player_CoolWeapon", gEInteractionUseType_CoolWeapon, -1, "PC_Hero", "cam_interact_cauldron",
         "OpenCoolWeapon"},
        {"PreInteract_Player_CoolWeapon", gEInteractionUseType_CoolWeapon, gERecipeCategory_Smith_CoolWeapon, "PC_Hero",
         "cam_interact_cauldron", nullptr},
        {"PreInteract_Player_GrindStone", gEInteractionUseType_GrindStone, -1, "Station7", "cam_interact_fix",
         "OpenGrindStone"},
        {"PreInteract_Player_GrindStone", gEInteractionUseType_GrindStone, gERecipeCategory_Smith_GrindStone,
         "Station8", "cam_interact_fix", nullptr},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Station" + std::to_string(iCase++);
        Entity const      Player  = Smith();
        // Zero and above count as a category, so -1 is what leaves the hand empty. The row's name
        // goes into the piece's name, giving each carrying row a template of its own, such as
        // "PieceStation1".
        if (Case.iCarried >= 0)
            Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(
                Player, MakeRecipe(("Piece" + strName).c_str(), static_cast<gERecipeCategory>(Case.iCarried), pSword)));
        Entity const Station = Object(strName.c_str(), Case.enuUse, Case.pcPre, "");
        ASSERT_TRUE(Begin(Player, Station));
        // Drops what Begin logged, so the lines below come from the first frame alone.
        ScriptLog::Take();
        std::vector<std::string> const arrLines = Frames(Player, 1);
        // Row 0 expects "SetCameraTarget:Station0:Station0" and row 2
        // "SetCameraTarget:Station2:PC_Hero".
        std::vector<std::string> arrExpected{"SetPageMode:None:4:0", "SetCameraTarget:" + strName + ":" + Case.pcSecond,
                                             std::string("SetCurrentCameraByName:PC_Hero:") + Case.pcCamera + ":0"};
        std::vector<std::string> arrEnding = Ending(arrLines);
        // Limits the comparison to the first three lines. With fewer than three, resize adds empty
        // strings, and the comparison fails instead of reading past the end.
        arrEnding.resize(3);
        EXPECT_EQ(arrEnding, arrExpected) << strName;
        EXPECT_EQ(Has(arrLines, std::string(Case.pcPage ? Case.pcPage : "") + ":None"), Case.pcPage != nullptr)
            << strName;
        EXPECT_EQ(ModeOf(Player), gEAIMode_Talk) << strName << ": walked there";
        // The rows share one world and one m_Hud, so the interaction is ended and the page closed
        // before the next row begins.
        Get<gCInteraction_PS>(Player)->EndInteraction();
        m_Hud.Close(static_cast<gEHudPage>(6));
    }
}

// One craft-select page serves every station: each opener gives the page's
// list the filter of its own station's recipes before it opens the page,
// so a station opened after another lists its own kind, not the other's.
TEST_F(SmithingChain, CraftSelectListsTheOpeningStationsRecipes)
{
    // Pairs an opener, held as a plain function pointer, with the filter script its page must
    // show.
    struct SCase
    {
        bool (*pfnOpen)();
        char const * pcFilter;
    };
    SCase const arrCases[] = {
        {&Panelkit::OpenForge, "InvFilter_Craft_Forge"},
        {&Panelkit::OpenAnvil, "InvFilter_Craft_Anvil"},
        {&Panelkit::OpenCoolWeapon, "InvFilter_Craft_CoolWeapon"},
        {&Panelkit::OpenGrindStone, "InvFilter_Craft_GrindStone"},
        {&Panelkit::OpenGoldsmith, "InvFilter_Craft_Goldsmith"},
        {&Panelkit::OpenCooking, "InvFilter_Craft_Cooking"},
        {&Panelkit::OpenAlchemy, "InvFilter_Craft_Alchemy"},
        {&Panelkit::OpenFrying, "InvFilter_Craft_Frying"},
        {&Panelkit::OpenWriteScroll, "InvFilter_Craft_WriteScroll"},
    };
    // Fetched once, since the openers all work on this one list. The null check must stop the
    // test, because the loop reads through the pointer.
    gCInventoryList * pList = CHudTestPages::CraftList(m_Hud);
    ASSERT_NE(pList, nullptr);
    // From the second row on, the list still comes from another station's opening: the anvil
    // follows the forge and must replace "InvFilter_Craft_Forge" with its own filter.
    for (SCase const & Case : arrCases)
    {
        EXPECT_TRUE(Case.pfnOpen()) << Case.pcFilter;
        EXPECT_TRUE(Panelkit::IsBrowsingCraftSelect()) << Case.pcFilter;
        EXPECT_STREQ(pList->AccessCategoryFilter().GetScriptName().GetText(), Case.pcFilter);
        // Closing between rows keeps the browsing check of the next row honest, as a page left
        // open would satisfy it without the opener's help.
        Panelkit::CloseCraftSelect();
        EXPECT_FALSE(Panelkit::IsBrowsingCraftSelect()) << Case.pcFilter;
    }
}

// The forge crafts the first picked recipe as often as picked (a later
// pick is ignored), after Begin, Loop and End with the result in the left
// hand (a hidden item); the ingredients go, the routine goes on.
TEST_F(SmithingChain, ForgeCraftsTheFirstPickedRecipe)
{
    Entity const             Player  = Smith();
    eCTemplateEntity const * pIron   = MakeItem("It_Iron", gEItemUseType_None);
    eCTemplateEntity const * pRaw    = MakeItem("It_RedHotRawBlade", gEItemUseType_None);
    eCTemplateEntity const * pOther  = MakeItem("It_RedHotRawAxe", gEItemUseType_None);
    // One iron per blade: three blades out of five iron leave the two checked at the end.
    eCTemplateEntity const * pFirst  = MakeRecipe("It_RawBlade", gERecipeCategory_Smith_Forge, pRaw, {{pIron, 1}});
    // This recipe is made without ingredients, so a shortage cannot be the reason why its axe does
    // not appear.
    eCTemplateEntity const * pSecond = MakeRecipe("It_RawAxe", gERecipeCategory_Smith_Forge, pOther);
    Give(Player, pIron, 5);
    TSI32 const iFirst  = Give(Player, pFirst);
    TSI32 const iSecond = Give(Player, pSecond);
    // "First" goes by stack index, not by the order of picking, so the test needs the blade's
    // recipe at the lower index.
    ASSERT_LT(iFirst, iSecond);
    Entity const Forge =
        Object("Forge", gEInteractionUseType_Forge, "PreInteract_Player_Forge", "Interact_Player_Forge");
    ASSERT_TRUE(Begin(Player, Forge));
    Frames(Player, 3);
    EXPECT_TRUE(Panelkit::IsBrowsingCraftSelect());
    EXPECT_EQ(State(Player), "ZS_Interact_Interact") << "waits for the choice";
    EXPECT_TRUE(m_arrHolds.empty());
    // Both picks are made while the page is still open; closing it is what lets the waiting
    // interaction go on.
    PSInventory(Player).SetSelection(iFirst, 3);
    PSInventory(Player).SetSelection(iSecond, 2);
    Panelkit::CloseCraftSelect();
    Calls();
    // A single frame takes the use from the closed page through holding, the three phases and
    // crafting to the restored camera.
    std::vector<std::string> const arrLines = Frames(Player, 1);
    EXPECT_EQ(m_arrHolds, std::vector<std::string>{"HoldItems:It_RawBlade:"});
    EXPECT_EQ(Played(arrLines), (std::vector<std::string>{Ani(Player, "Forge", g_strPhase_Begin) + ":None",
                                                          Ani(Player, "Forge", g_strPhase_Loop) + ":None",
                                                          Ani(Player, "Forge", g_strPhase_End) + ":None"}));
    EXPECT_TRUE(Has(arrLines, "Synthesize:PC_Hero:It_RawBlade:3:3")) << ::testing::PrintToString(arrLines);
    // The ordinary and the hidden stack are counted apart: three blades crafted, and one more that
    // serves only as the thing seen in the hand.
    EXPECT_EQ(Held(Player, pRaw), 3);
    EXPECT_EQ(Held(Player, pRaw, gEStackType_Hidden), 1) << "the one shown in the hand";
    EXPECT_EQ(Held(Player, pIron), 2);
    // The second pick of 2 left no axe behind.
    EXPECT_EQ(Held(Player, pOther), 0);
    std::vector<std::string> const arrEnding = Ending(arrLines);
    // The ranges below reach two past the beginning and three before the end, so a shorter list
    // has to stop the test here.
    ASSERT_GE(arrEnding.size(), 3u);
    // The first two lines belong to the start of the work, the last three to the return to normal
    // play. What may lie between them is not checked.
    EXPECT_EQ(
        std::vector<std::string>(arrEnding.begin(), arrEnding.begin() + 2),
        (std::vector<std::string>{"SetCameraTarget:Forge:None", "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"}));
    EXPECT_EQ(std::vector<std::string>(arrEnding.end() - 3, arrEnding.end()),
              (std::vector<std::string>{"SetPageMode:None:1:0", "SetCameraTarget:PC_Hero:PC_Hero",
                                        "SetCurrentCameraByName:PC_Hero:cam_normal:1"}));
    EXPECT_EQ(Resumed().size(), 1u);
}

// A piece of the anvil's category carried in the left hand (at stack 0)
// skips the page and is crafted once: hammer in the right hand, Loop
// twice, then the hammer put away with the result kept in hand.
TEST_F(SmithingChain, AnvilCraftsTheCarriedPieceOnce)
{
    Entity const             Player = Smith();
    eCTemplateEntity const * pBlade = MakeItem("It_RedHotBlade", gEItemUseType_None);
    eCTemplateEntity const * pPiece = MakeRecipe("It_RedHotRawBlade", gERecipeCategory_Smith_Anvil, pBlade);
    TSI32 const              iPiece = Give(Player, pPiece);
    // Index 0 is the edge of the valid range, as -1 stands for an empty hand. Code that took 0 for
    // "nothing carried" would open the page here.
    ASSERT_EQ(iPiece, 0);
    Give(Player, MakeItem("It_SmithHammer", gEItemUseType_None));
    Get<gCInventory_PS>(Player)->HoldStackLeftHand(iPiece);
    // A pick of 4 on a different stack is left standing, to show that the carried piece decides
    // both the recipe and the amount.
    PSInventory(Player).SetSelection(1, 4);
    Entity const Anvil =
        Object("Anvil", gEInteractionUseType_Anvil, "PreInteract_Player_Anvil", "Interact_Player_Anvil");
    ASSERT_TRUE(Begin(Player, Anvil));
    // The page is not closed anywhere in this test; the three frames run through because none was
    // opened.
    std::vector<std::string> const arrLines = Frames(Player, 3);
    EXPECT_FALSE(Has(arrLines, "OpenAnvil:None"));
    EXPECT_EQ(Played(arrLines), (std::vector<std::string>{Ani(Player, "Anvil", g_strPhase_Begin) + ":None",
                                                          Ani(Player, "Anvil", g_strPhase_Loop) + ":None",
                                                          Ani(Player, "Anvil", g_strPhase_Loop) + ":None",
                                                          Ani(Player, "Anvil", g_strPhase_End) + ":None"}));
    // The result is shown by a hidden item of its own (the world's hands
    // keep what they hold, so the hand reports what it held before).
    TSI32 const iShown = Get<gCInventory_PS>(Player)->FindStackIndex(pBlade, gEStackType_Hidden, -1);
    // A missing stack gives a negative index, which would only lead to a misleading text in the
    // next check.
    ASSERT_GE(iShown, 0);
    EXPECT_TRUE(Has(arrLines, "HoldLeftStack:PC_Hero:" + std::to_string(iShown)));
    TSI32 const iHeld = PSInventory(Player).GetLeftHoldStack();
    // The order shows the change of hands: first the piece with the hammer at the right, then the
    // left stack kept while the right hand becomes -1.
    EXPECT_EQ(m_arrHolds, (std::vector<std::string>{"HoldItems:It_RedHotRawBlade:It_SmithHammer",
                                                    "HoldInventoryItems:" + std::to_string(iHeld) + ":-1"}));
    EXPECT_TRUE(Has(arrLines, "Synthesize:PC_Hero:It_RedHotRawBlade:1:1")) << "once, not the picked 4";
}

// The grind stone ends with the reward camera, the look at the weapon, the
// forged weapon reported, the "Produce" line and both hands empty; its
// animations play with the stone.
TEST_F(SmithingChain, GrindStoneEndsWithTheReward)
{
    Entity const             Player = Smith();
    eCTemplateEntity const * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity const * pDull  = MakeRecipe("It_DullBlade", gERecipeCategory_Smith_GrindStone, pSword);
    // With the apple given first, the carried blade does not come first in the inventory, unlike
    // the anvil's piece.
    Give(Player, MakeItem("It_Apple", gEItemUseType_None));
    Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(Player, pDull));
    Entity const Stone =
        Object("Stone", gEInteractionUseType_GrindStone, "PreInteract_Player_GrindStone", "Interact_Player_GrindStone");
    ASSERT_TRUE(Begin(Player, Stone));
    // The draw must be fixed before the frames that may use it, so that the spoken line expected
    // below, Produce01, does not change from run to run.
    Entity::PlayRandomNumbers({1});
    std::vector<std::string> const arrLines = Frames(Player, 3);
    // The stone is the partner through its own three phases and is gone for the look at the
    // weapon, which plays alone with "None". Loop comes once here, against twice at the anvil.
    EXPECT_EQ(Played(arrLines), (std::vector<std::string>{Ani(Player, "GrindStone", g_strPhase_Begin) + ":Stone",
                                                          Ani(Player, "GrindStone", g_strPhase_Loop) + ":Stone",
                                                          Ani(Player, "GrindStone", g_strPhase_End) + ":Stone",
                                                          Ani(Player, "InspectWeapon", g_strPhase_Begin) + ":None"}));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_reward:1"));
    EXPECT_TRUE(Has(arrLines, "OnHandleForgeWeapon:None"));
    EXPECT_TRUE(Has(arrLines, "StartSaySVM:PC_Hero:PC_Hero:Produce01:0:0"));
    // Both hands end at -1, whereas the anvil keeps its result in the left one. The sword is then
    // found as an ordinary stack in the inventory.
    EXPECT_TRUE(Has(arrLines, "HoldStacks:PC_Hero:-1:-1"));
    EXPECT_TRUE(Has(arrLines, "Synthesize:PC_Hero:It_DullBlade:1:1"));
    EXPECT_EQ(Held(Player, pSword), 1);
}

// Closing the page without a choice ends the use at once: nothing held,
// played or crafted, the user's page mode and the player's camera back,
// the routine goes on.
TEST_F(SmithingChain, NoChoiceEndsEarly)
{
    Entity const Player = Smith();
    // The player does own a forge recipe, so the early end comes from the missing choice and not
    // from an empty list.
    Give(Player, MakeRecipe("It_RawBlade", gERecipeCategory_Smith_Forge, MakeItem("It_Blade", gEItemUseType_None)));
    Entity const Forge =
        Object("Forge", gEInteractionUseType_Forge, "PreInteract_Player_Forge", "Interact_Player_Forge");
    ASSERT_TRUE(Begin(Player, Forge));
    Frames(Player, 2);
    Panelkit::CloseCraftSelect();
    Calls();
    std::vector<std::string> const arrLines = Frames(Player, 1);
    EXPECT_TRUE(m_arrHolds.empty());
    EXPECT_TRUE(Played(arrLines).empty());
    EXPECT_TRUE(Of(arrLines, "Synthesize").empty());
    // The whole list is compared this time: the camera lines that open the forge's work must be
    // absent. The camera returned to is cam_normal_fix, not the cam_normal of a finished craft.
    EXPECT_EQ(Ending(arrLines), (std::vector<std::string>{"SetPageMode:None:1:0", "SetCameraTarget:PC_Hero:PC_Hero",
                                                          "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"}));
    EXPECT_EQ(Resumed().size(), 1u);
}

// The chosen stack changes between the choice and the crafting (here it
// goes while the hands take it): the crafting is given up as an early end.
TEST_F(SmithingChain, StaleCraftStackIsAbandoned)
{
    Entity const             Player  = Smith();
    eCTemplateEntity const * pBlade  = MakeItem("It_Blade", gEItemUseType_None);
    TSI32 const              iRecipe = Give(Player, MakeRecipe("It_RawBlade", gERecipeCategory_Smith_Forge, pBlade));
    // A second stack behind the recipe matters once the recipe is deleted: should later stacks
    // move up, the chosen index would still be valid but name the apple.
    Give(Player, MakeItem("It_Apple", gEItemUseType_None));
    Entity const Forge =
        Object("Forge", gEInteractionUseType_Forge, "PreInteract_Player_Forge", "Interact_Player_Forge");
    ASSERT_TRUE(Begin(Player, Forge));
    Frames(Player, 2);
    PSInventory(Player).SetSelection(iRecipe, 1);
    Panelkit::CloseCraftSelect();
    // Set after the choice and run by the answer to _AI_HoldItems, so the stack is there when it
    // is chosen and gone when it is to be crafted. The captured locals are still alive, as the
    // hook runs inside the Frames call below.
    m_fnOnHold = [&] { Get<gCInventory_PS>(Player)->DeleteStack(iRecipe); };
    Calls();
    std::vector<std::string> const arrLines = Frames(Player, 1);
    EXPECT_TRUE(Of(arrLines, "Synthesize").empty());
    EXPECT_EQ(Held(Player, pBlade), 0);
    std::vector<std::string> const arrEnding = Ending(arrLines);
    ASSERT_GE(arrEnding.size(), 3u);
    // Only the last three lines are compared, because the work had already begun when it was given
    // up. They match those of NoChoiceEndsEarly, down to cam_normal_fix.
    EXPECT_EQ(std::vector<std::string>(arrEnding.end() - 3, arrEnding.end()),
              (std::vector<std::string>{"SetPageMode:None:1:0", "SetCameraTarget:PC_Hero:PC_Hero",
                                        "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"}));
    // Giving up must still resume the routine, and exactly once, as after a finished craft.
    EXPECT_EQ(Resumed().size(), 1u);
}
