/*
 * Runs the ore-mining scripts against a small test world and checks what they give, say and
 * refuse. The fixture makes the items and scripted answers. Mine then resets the voice memory,
 * empties the logs, runs an interaction through the player's script unit and boils the log down to
 * one short string. Tests compare these strings vein by vein, so the order of the calls within a
 * test matters: the scripts count veins between calls, and ScriptInit sets those counts back. The
 * refusal test, the pre-interaction and the item script are checked directly, without Mine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // Adds to the interaction world the mining items and the helpers that turn raw log lines into
    // comparable text. Expected strings depend on the exact format Yield builds, including the ",
    // " after the last entry.
    class MiningVeins : public CInteractionWorld
    {
    protected:
        MiningVeins()
            : CInteractionWorld({"CanInteract_Player", "ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldItems",
                                 "_AI_HoldInventoryItems"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            // By default the general test agrees, so a refusal comes from the mining test itself;
            // TestRefusesInOrder replaces this answer case by case.
            Answer("CanInteract_Player", 1);
            Answer("EndGoto", 1);
            // Iron ore has to stay first, since CreateItemsFromAnyEntity takes it as
            // m_arrItems[0]. GemCyclePerKind finds its ore by name instead, so the rest may change
            // places.
            for (char const * pcItem :
                 {"It_IronOre", "It_Amber_Small", "It_Sapphire_Small", "It_GoldOre", "It_Emerald_Small",
                  "It_Ruby_Small", "It_Obsidian", "It_AntimagicCrystal_Small", "It_Diamond_Small"})
                m_arrItems.push_back(MakeItem(pcItem, gEItemUseType_None));
            m_pPickaxe = MakeItem("It_Pickaxe", gEItemUseType_None);
        }
        static void Run(Entity const & a_Player, char const * a_pcFunction, Entity const & a_Object)
        {
            // Calls the function on the player's own script unit, as an AI function with the
            // player as self and the object as the other party. The self entity is set before the
            // call so that the script runs for this player.
            gCScriptProcessingUnit & Unit = Routine(a_Player)->GetSPU();
            Unit.SetSelfEntity(a_Player.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Player.GetInstance(), a_Object.GetInstance(), 0));
        }
        // What one vein gave: the items printed ("It_IronOre 5, ...") and the
        // lines spoken, without their variant.
        static std::string Yield(std::vector<std::string> const & a_arrLines)
        {
            // Entries keep the order of the log, so a gem reported before its ore, or a line
            // spoken too early, fails the comparison. Lines of other kinds are passed over.
            std::string strResult;
            for (std::string const & strLine : a_arrLines)
            {
                if (strLine.rfind("PrintItemLog:None:", 0) == 0)
                {
                    // 18 is the length of "PrintItemLog:None:". What remains, such as
                    // "It_IronOre:5", has its first colon turned into a space and becomes
                    // "It_IronOre 5, ".
                    std::string strItem        = strLine.substr(18);
                    strItem[strItem.find(':')] = ' ';
                    strResult += strItem + ", ";
                }
                else if (strLine.rfind("StartSaySVM:PC_Hero:PC_Hero:", 0) == 0)
                {
                    // 28 is the length of "StartSaySVM:PC_Hero:PC_Hero:", which leaves the line's
                    // name at the front for Said.
                    strResult += Said(strLine.substr(28)) + ", ";
                }
            }
            return strResult;
        }
        // The line's name, a "~" after it for a line of variants
        // ("FoundOre02:..." is "FoundOre~").
        static std::string Said(std::string const & a_strLine)
        {
            std::string strName = a_strLine.substr(0, a_strLine.find(':'));
            // A final digit marks a variant, and the number is taken to have two digits:
            // "FoundOre02" loses "02" and gains "~", while "FoundJewel" stays whole. This keeps
            // the tests independent of which variant was picked. The cast is needed because
            // isdigit is undefined for negative char values.
            if (strName.size() > 2 && std::isdigit(static_cast<unsigned char>(strName.back())))
                strName = strName.substr(0, strName.size() - 2) + "~";
            return strName;
        }
        // Mines one fresh vein of the kind's interaction; what it gave.
        std::string Mine(Entity const & a_Player, char const * a_pcInteract)
        {
            // Without the reset a line already spoken for an earlier vein could be held back and
            // be missing from the yield. The results of Take and Calls are dropped so that this
            // vein is judged by its own log and calls.
            ResetVoiceLineMemory();
            ScriptLog::Take();
            Calls();
            Run(a_Player, a_pcInteract, Object("Vein", gEInteractionUseType_PickOre));
            // Mining has to resume the routine exactly once. EXPECT is used because ASSERT can't
            // return from a function with a result; the yield is still returned after a failure.
            EXPECT_EQ(Resumed().size(), 1u) << a_pcInteract;
            return Yield(ScriptLog::Take());
        }

        std::vector<eCTemplateEntity *> m_arrItems;
        eCTemplateEntity *              m_pPickaxe = nullptr;
    };
} // namespace

// Within each kind the veins run in cycles of six: the third gives the
// first gem, the sixth the second; the seventh begins again with ore.
TEST_F(MiningVeins, GemCyclePerKind)
{
    struct SCase
    {
        char const * pcInteract;
        char const * pcOre;
        char const * pcFirstGem;
        char const * pcSecondGem;
    };
    SCase const arrCases[] = {
        {"Interact_Player_PickOre", "It_IronOre", "It_Amber_Small", "It_Sapphire_Small"},
        {"Interact_Player_PickGold", "It_GoldOre", "It_Emerald_Small", "It_Ruby_Small"},
        {"Interact_Player_PickObsidian", "It_Obsidian", "It_AntimagicCrystal_Small", "It_Diamond_Small"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const      Player        = User();
        std::string const strOre        = std::string(Case.pcOre) + " 5, ";
        // Seven entries cover one full cycle and the first vein of the next, which shows that the
        // count wraps after the second gem.
        std::string const arrExpected[] = {
            strOre + "FoundOre~, ", strOre + "FoundOre~, ", strOre + Case.pcFirstGem + " 1, FoundJewel, ",
            strOre + "FoundOre~, ", strOre + "FoundOre~, ", strOre + Case.pcSecondGem + " 1, FoundJewel, ",
            strOre + "FoundOre~, ",
        };
        int iVein = 1;
        for (std::string const & strExpected : arrExpected)
            EXPECT_EQ(Mine(Player, Case.pcInteract), strExpected) << Case.pcInteract << " vein " << iVein++;
        // The search relies on the case's ore being among the items made in SetUp, as its result
        // is dereferenced at once.
        eCTemplateEntity const * pOre =
            *std::find_if(m_arrItems.begin(), m_arrItems.end(),
                          [&](eCTemplateEntity const * a_pItem) { return a_pItem->GetName() == bCString(Case.pcOre); });
        // Seven veins of five ore make 35, so the veins with a gem give their full ore too.
        EXPECT_EQ(Held(Player, pOre), 35) << Case.pcOre;
    }
}

// Gold and obsidian leave the iron count alone; a new start of the library
// (as a loaded game has) begins every count again.
TEST_F(MiningVeins, CountsAreSeparateAndNotKept)
{
    Entity const Player = User();
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, FoundOre~, ");
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, FoundOre~, ");
    // With a shared count this would be the third vein and give a gem; as gold's first it gives
    // plain ore.
    EXPECT_EQ(Mine(Player, "Interact_Player_PickGold"), "It_GoldOre 5, FoundOre~, ");
    EXPECT_EQ(Mine(Player, "Interact_Player_PickObsidian"), "It_Obsidian 5, FoundOre~, ");
    // Iron's third vein, although two other kinds were mined since the second.
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, It_Amber_Small 1, FoundJewel, ");
    EXPECT_EQ(Mine(Player, "Interact_Player_PickGold"), "It_GoldOre 5, FoundOre~, ");

    EXPECT_EQ(Mine(Player, "Interact_Player_PickGold"), "It_GoldOre 5, It_Emerald_Small 1, FoundJewel, ");
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, FoundOre~, ");
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, FoundOre~, ");
    // Five iron veins are counted by now, so the next would bring the sapphire. After ScriptInit
    // it gives plain ore instead, and the amber returns on the third vein from here.
    ScriptInit();
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, FoundOre~, ") << "the cycle began again";
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, FoundOre~, ");
    EXPECT_EQ(Mine(Player, "Interact_Player_PickOre"), "It_IronOre 5, It_Amber_Small 1, FoundJewel, ");
}

// The vein's test: silent when the general test refuses; then a mined vein,
// the skill and the pickaxe, in that order, each with its line.
TEST_F(MiningVeins, TestRefusesInOrder)
{
    struct SCase
    {
        TSI32        iGeneral;
        int          iCounter; // -1: a vein without interaction component
        TSI32        iSkill;
        bool         bPickaxe;
        TSI32        iResult;
        char const * pcLine;
    };
    // Neighbouring cases fix the order: with a mined vein, no skill and no pickaxe, "NothingToGet"
    // is heard; with the vein fresh, "NoSkillDigger"; with the skill added, "NoPickaxe". The first
    // two cases stay silent whether the later conditions hold or not. The last shows that a vein
    // without the component counts as not yet mined.
    SCase const arrCases[] = {
        {0, 1, 0, false, 0, ""},
        {0, 0, 1, true, 0, ""},
        {1, 1, 0, false, 0, "NothingToGet~"},
        {1, 1, 1, true, 0, "NothingToGet~"},
        {1, 0, 0, false, 0, "NoSkillDigger"},
        {1, 0, 0, true, 0, "NoSkillDigger"},
        {1, 0, 1, false, 0, "NoPickaxe"},
        {1, 0, 1, true, 1, ""},
        {1, -1, 1, true, 1, ""},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        SetSkill(Player, gESkill_Misc_Mining, Case.iSkill);
        if (Case.bPickaxe)
            Give(Player, m_pPickaxe);
        Entity const Vein = Case.iCounter < 0 ? Entity(Make("BareVein")) : Object("Vein", gEInteractionUseType_PickOre);
        if (Case.iCounter > 0)
            PSInteraction(Vein).SetInteractionCounter(Case.iCounter);
        Answer("CanInteract_Player", Case.iGeneral);
        // Several cases expect the same line in a row, so the voice memory is cleared for each,
        // and the log is emptied just before the call.
        ResetVoiceLineMemory();
        ScriptLog::Take();
        EXPECT_EQ(Call("CanInteract_Player_PickOre", Player, Vein), Case.iResult) << "case " << iCase;
        std::vector<std::string> const arrSpoken = Spoken();
        ASSERT_LE(arrSpoken.size(), 1u) << "case " << iCase;
        // 16 is the length of "PC_Hero:PC_Hero:". No spoken line compares as the empty string,
        // which is how the table writes silence.
        EXPECT_EQ(arrSpoken.empty() ? "" : Said(arrSpoken[0].substr(16)), Case.pcLine) << "case " << iCase;
        ++iCase;
    }
}

// The walk with the camera on the vein, the pickaxe in hand, three strokes
// in the direction the player faces, and the vein marked mined; the camera
// comes back without the routine being asked.
TEST_F(MiningVeins, PreInteractionStrikesThreeTimes)
{
    Entity Player = User();
    // The direction is set before the run and used again in the GetAni call below; the two must
    // agree, or no stroke would be recognised.
    Player.SetCurrentAniDirection(3);
    Entity const Vein = Object("Vein", gEInteractionUseType_PickOre);
    ScriptLog::Take();
    Calls();
    Run(Player, "PreInteract_Player_PickOre", Vein);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    // The whole list is compared, so an extra camera target or the reverse order fails as well.
    EXPECT_EQ(Of(arrLines, "SetCameraTarget"),
              (std::vector<std::string>{"SetCameraTarget:Vein:Vein", "SetCameraTarget:PC_Hero:PC_Hero"}));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_fix:0"));
    std::string const strStroke = Player.GetAni(g_strAction_PickOre, g_strPhase_Loop, 3, true, 0, 30).GetText();
    int               iStrokes  = 0;
    // The colon after the animation's name stops a longer name with the same beginning from being
    // counted.
    for (std::string const & strLine : Of(arrLines, "PlayAni"))
        iStrokes += strLine.rfind("PlayAni:PC_Hero:" + strStroke + ":", 0) == 0 ? 1 : 0;
    EXPECT_EQ(iStrokes, 3);
    // A counter of 1 is what makes the vein's test answer "NothingToGet" in TestRefusesInOrder.
    EXPECT_EQ(PSInteraction(Vein).GetInteractionCounter(), 1);
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    // Resuming the routine belongs to the interaction that follows, where Mine expects it once.
    EXPECT_TRUE(Resumed().empty());
}

// An antimagic crystal only draws a comment.
TEST_F(MiningVeins, CrystalGivesNothing)
{
    Entity const Player = User();
    EXPECT_EQ(Mine(Player, "Interact_Player_Crystal"), "AntimagicCrystal, ");
}

// The item script gives the count of an entity's template and answers 1
// whatever it is handed.
TEST_F(MiningVeins, CreateItemsFromAnyEntity)
{
    Entity const Player = User();
    EXPECT_EQ(Call("CreatePickOreItems", Player, Entity(m_arrItems[0]), 5), 1);
    EXPECT_EQ(Held(Player, m_arrItems[0]), 5);
    // Neither a missing item, a missing player nor a negative count changes the answer.
    EXPECT_EQ(Call("CreatePickOreItems", Player, None, 5), 1);
    EXPECT_EQ(Call("CreatePickOreItems", None, Entity(m_arrItems[0]), 5), 1);
    EXPECT_EQ(CallWith("CreatePickOreItems", Player, Entity(m_arrItems[0]), -4), 1);
    // Still the five from the first call: the count of -4 took nothing away.
    EXPECT_EQ(Held(Player, m_arrItems[0]), 5);
}
