/*
 * Runs the player's take scripts in a test world and checks what they log, which scripts they call
 * and what ends up in the inventory. Each test makes a player, spawns a loose item whose use names
 * the script, starts it with Begin, steps it with Frames and compares the lines that come back.
 * Animations, effects and cameras are read from those lines, while theft and task resumption are
 * read from the separate record of calls. Tests that loop over cases end the interaction and
 * invalidate the player's script unit before the next case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/inventory/ts_item_ps.h"
#include "script_saga/ts_interactiontesting.h"

// Taking loose items, the burning torch, sweeping dust, and the Titan
// shield and helm.

namespace
{
    class TakeSequences : public CInteractionWorld
    {
    protected:
        // AssessTheft and ResumePlayerTask have to be in this list, as the tests read their calls
        // back through CallsOf.
        TakeSequences()
            : CInteractionWorld({"ContinueRoutine", "ResumePlayerTask", "AssessTheft", "EndGoto", "_AI_Goto_Ext",
                                 "_AI_HoldItems", "_AI_HoldInventoryItems"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            Answer("AssessTheft", 0);
            // Holding items is answered by a function instead of a fixed number, so that the item
            // names reach the script log. The line reads self, left item, right item; a hand
            // without an item leaves its field empty.
            scriptworld::AIAnswers()["_AI_HoldItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldItems>(a_Stack))
                    ScriptLog::Record("HoldItems", pRecord->Self,
                                      {pRecord->LeftItem.GetName().GetText(), pRecord->RightItem.GetName().GetText()});
                return TSTrue;
            };
        }
        void TearDown() override
        {
            // The world torch is static state of Entity and would outlive the fixture. The torch
            // test restores it per case, but a failed ASSERT leaves that test early, and then this
            // call does it.
            Entity::RestoreWorldTorch();
            CInteractionWorld::TearDown();
        }
        // A loose item of its own template (effect material "wood") at the
        // height, whose use is the interaction.
        Entity Loose(char const * a_pcName, float a_fHeight, char const * a_pcInteract)
        {
            eCTemplateEntity * pTemplate = MakeItem(a_pcName, gEItemUseType_None);
            // The material becomes part of the effect's name: "wood" is why the tests expect
            // eff_item_wood_transfer_01.
            static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item))
                ->SetEffectMaterial(bCString("wood"));
            bCMatrix matPose;
            matPose.SetToRotationAxisY(0.0f);
            matPose.ModifyTranslation(bCVector(0.0f, a_fHeight, 100.0f));
            Entity const Result = Entity::Spawn(Template(pTemplate), matPose);
            EXPECT_NE(Result, None) << a_pcName;
            auto * pInteraction = Get<gCInteraction_PS>(Result);
            auto * pUse         = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            pUse->AccessType()  = gEInteractionType_Interact_Player;
            pUse->SetInteractScript(gCScriptProxyAIFunction(bCString(a_pcInteract)));
            pInteraction->AddInteraction(pUse);
            // Gives up the reference that came with CreateObject. It has to follow AddInteraction,
            // and pUse is not used after it.
            pUse->ReleaseReference();
            Entity::ClearEntityLists();
            return Result;
        }
        // Cuts the animation names out of the PlayAni lines, in the order played. "PlayAni:" is 8
        // characters long, so the search from 8 skips the entity name: in "PlayAni:PC_Hero:X:1" it
        // finds the colon at 15, the name starts at 16 and ends before the next colon. If no colon
        // follows, substr runs to the end of the line.
        static std::vector<std::string> Played(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrResult;
            for (std::string const & strLine : Of(a_arrLines, "PlayAni"))
            {
                std::size_t const uStart = strLine.find(':', 8) + 1;
                arrResult.push_back(strLine.substr(uStart, strLine.find(':', uStart) - uStart));
            }
            return arrResult;
        }
        // Asks the player for the expected name instead of spelling it out, so the tests depend on
        // the action, the left hand's use type and the phase, not on how names are composed.
        static std::string TakeAni(Entity const & a_Player, bCString const & a_strAction, int a_iLeftUse,
                                   bCString const & a_strPhase)
        {
            return a_Player.GetAni(a_strAction, a_iLeftUse, 0, a_strPhase, 1, false, 0, 30, false).GetText();
        }
    };
} // namespace

// Height 50 is taken low, 50.5 reached for; a stack in the left hand takes
// the torch use type's animations. The item goes into the inventory with
// its transfer effect, the theft perceived, the tutorial event stopped,
// the use ended, the player's task resumed.
TEST_F(TakeSequences, TakeItemChoosesByHeight)
{
    struct SCase
    {
        float        fHeight;
        bool         bLeftStack;
        bCString     strAction;
        // Use type passed to GetAni for the left hand: 0 when it is empty, 16 in the case that
        // holds the torch stack.
        int          iLeftUse;
        char const * pcName;
    };
    // 50 lies on the limit and still counts as low, 50.5 is just above it; both are exact as
    // floats. The third case lies at 0, so only the stack in the hand can change its animation.
    // Each case has its own item name, which keeps the held count at 1.
    SCase const arrCases[] = {
        {50.0f, false, g_strAction_Take, 0, "It_Cup_Low"},
        {50.5f, false, g_strAction_Reach, 0, "It_Cup_High"},
        {0.0f, true, g_strAction_Take, 16, "It_Cup_Torch"},
    };
    Character("Bystander", gEAIMode_Routine, bCVector(0.0f, 0.0f, 300.0f));
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        if (Case.bLeftStack)
            Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(Player, MakeItem("It_Torch", gEItemUseType_Torch)));
        Entity const Cup = Loose(Case.pcName, Case.fHeight, "Interact_Player_TakeItem");
        ASSERT_TRUE(Begin(Player, Cup));
        // Throws away the calls recorded so far, so that the exact counts below cover this case's
        // frames alone.
        Calls();
        std::vector<std::string> const arrLines = Frames(Player, 4);
        EXPECT_TRUE(Has(arrLines, "StopEvent:None:takeitem:1")) << Case.pcName;
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fixnosync:0")) << Case.pcName;
        // The whole list is compared, so an extra animation or a swapped order fails as well.
        EXPECT_EQ(Played(arrLines),
                  (std::vector<std::string>{TakeAni(Player, Case.strAction, Case.iLeftUse, g_strPhase_Begin),
                                            TakeAni(Player, Case.strAction, Case.iLeftUse, g_strPhase_End)}))
            << Case.pcName;
        EXPECT_TRUE(Has(arrLines, "StartEffect:PC_Hero:eff_item_wood_transfer_01")) << Case.pcName;
        EXPECT_EQ(Held(Player, Template(bCString(Case.pcName)).GetInstance()), 1) << Case.pcName;
        // Counts only the theft calls that name the bystander; calls for others would not disturb
        // the result.
        std::size_t uPerceived = 0;
        for (std::string const & strCall : CallsOf("AssessTheft"))
            uPerceived += strCall.find("Bystander") != std::string::npos ? 1 : 0;
        EXPECT_EQ(uPerceived, 1u) << Case.pcName << ": the bystander perceives it";
        EXPECT_EQ(CallsOf("ResumePlayerTask"), std::vector<std::string>{"ResumePlayerTask:PC_Hero:None:0"})
            << Case.pcName;
        // Ends this case's script before the next player is made, so nothing of it runs on into
        // the following case.
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// The burning torch: "TakeTorch" at 50, "ReachTorch" above; it ends in the
// left hand as the world's torch; no theft.
TEST_F(TakeSequences, TakeTheBurningTorch)
{
    struct SCase
    {
        float        fHeight;
        char const * pcAction;
    };
    SCase const arrCases[] = {{50.0f, "TakeTorch"}, {50.5f, "ReachTorch"}};
    int         iCase      = 0;
    for (SCase const & Case : arrCases)
    {
        // The names become It_Torch_0 and It_Torch_1, which keeps the torches and their bystanders
        // apart between cases.
        std::string const strName = "It_Torch_" + std::to_string(iCase++);
        Entity const      Player  = User();
        // Someone has to stand by, or the missing theft call further down would prove nothing.
        Character(("Bystander" + strName).c_str(), gEAIMode_Routine, bCVector(0.0f, 0.0f, 300.0f));
        Entity const Torch = Loose(strName.c_str(), Case.fHeight, "Interact_Player_TakeItem_TorchBurning");
        // Must come before Begin, since the script is to find this torch as the world's. It also
        // writes the first of the three SetWorldTorch lines expected below.
        Entity::SetWorldTorch(Torch);
        ASSERT_TRUE(Begin(Player, Torch));
        // Empties the record of calls but not the script log, which still holds the SetWorldTorch
        // line from the setup.
        Calls();
        std::vector<std::string> const arrLines = Frames(Player, 4);
        EXPECT_EQ(Played(arrLines),
                  (std::vector<std::string>{
                      Player.GetAni(bCString(Case.pcAction), g_strPhase_Begin, 1, false, 0, 30).GetText(),
                      Player.GetAni(bCString(Case.pcAction), g_strPhase_End, 1, false, 0, 30).GetText()}))
            << strName;
        EXPECT_FALSE(Has(arrLines, "StopEvent:None:takeitem:1")) << strName;
        EXPECT_TRUE(CallsOf("AssessTheft").empty()) << strName;
        EXPECT_TRUE(Has(arrLines, "StartEffect:PC_Hero:eff_item_wood_transfer_01")) << strName;
        Entity const InHand = PSInventory(Player).GetLeftHandItem();
        EXPECT_EQ(InHand.GetName(), bCString(strName.c_str())) << strName;
        // The test's own, the take's (the torch now in the hand), then the
        // torch update's: the torch in the hand is the player's, no longer
        // the world's.
        EXPECT_EQ(
            Of(arrLines, "SetWorldTorch"),
            (std::vector<std::string>{"SetWorldTorch:" + strName, "SetWorldTorch:" + strName, "SetWorldTorch:None"}))
            << strName;
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
        // Puts the world torch back before the next case sets its own.
        Entity::RestoreWorldTorch();
    }
}

// Sweeping: the walk, the broom in the left hand, Begin and three sweeps,
// the dust taken with End, the broom put away, the routine; the broom
// stack is unchanged.
TEST_F(TakeSequences, SweepingTakesThreeSweepsAndKeepsTheBroom)
{
    Entity const             Player = User();
    // The template is kept so that the broom can be counted again after the sweep.
    eCTemplateEntity const * pBroom = MakeItem("It_Broom", gEItemUseType_None);
    Give(Player, pBroom);
    Entity const Dust = Loose("It_Dust", 0.0f, "Interact_Player_TakeDust");
    ASSERT_TRUE(Begin(Player, Dust));
    Calls();
    std::vector<std::string> const arrLines = Frames(Player, 4);
    std::vector<std::string>       arrExpected;
    // Gives five names: Begin, three times Loop, then End. A fourth sweep or a missing one makes
    // the lists differ.
    for (bCString const * pPhase :
         {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_Loop, &g_strPhase_Loop, &g_strPhase_End})
        arrExpected.push_back(Player.GetAni(g_strAction_CleanFloor, *pPhase, 1, false, 0, 30).GetText());
    EXPECT_EQ(Played(arrLines), arrExpected);
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"));
    // Written by the answer set in SetUp. Nothing follows the last colon because the right hand is
    // given no item.
    EXPECT_TRUE(Has(arrLines, "HoldItems:PC_Hero:It_Broom:"));
    EXPECT_TRUE(Has(arrLines, "StartEffect:PC_Hero:eff_item_wood_transfer_01"));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal:1"));
    EXPECT_EQ(Held(Player, Template(bCString("It_Dust")).GetInstance()), 1);
    EXPECT_EQ(Held(Player, pBroom), 1);
    EXPECT_EQ(Resumed().size(), 1u);
}

// The Titan shield triggers its converter before the take begins (the
// helm its own); then the take and the task resumed once more.
TEST_F(TakeSequences, TitanPiecesTriggerTheirConverterFirst)
{
    struct SCase
    {
        char const * pcInteract;
        char const * pcConverter;
        char const * pcItem;
    };
    SCase const arrCases[] = {
        {"Interact_Player_TakeTitanShield", "EVT_Converter_Altar_BD_VulcanRight_MainRoom", "It_Titan_Shield"},
        {"Interact_Player_TakeTitanHelm", "EVT_Converter_Altar_BD_VulcanLeft_MainRoom", "It_Titan_Helm"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        // The converter has to exist under this name before the script starts, so that there is
        // something to trigger.
        Object(Case.pcConverter, gEInteractionUseType_None);
        Entity const Piece = Loose(Case.pcItem, 0.0f, Case.pcInteract);
        ASSERT_TRUE(Begin(Player, Piece));
        Calls();
        std::vector<std::string> const arrLines = Frames(Player, 5);
        // The line count stands for "not found", as no index can reach it. The loop then keeps the
        // first match of each kind: a trigger at 3 and animations at 6 and 9 give 3 and 6.
        std::size_t                    uTrigger = arrLines.size();
        std::size_t                    uPlay    = arrLines.size();
        for (std::size_t i = 0; i < arrLines.size(); ++i)
        {
            if (arrLines[i] == std::string("Trigger:") + Case.pcConverter + ":None" && uTrigger == arrLines.size())
                uTrigger = i;
            // rfind with position 0 looks only at the start of the line, so this is a test for the
            // prefix.
            if (arrLines[i].rfind("PlayAni:", 0) == 0 && uPlay == arrLines.size())
                uPlay = i;
        }
        // Stops here if the trigger was never logged, before its index is compared with the
        // animation's.
        ASSERT_LT(uTrigger, arrLines.size()) << Case.pcInteract;
        EXPECT_LT(uTrigger, uPlay) << Case.pcInteract;
        EXPECT_EQ(Held(Player, Template(bCString(Case.pcItem)).GetInstance()), 1) << Case.pcInteract;
        // Two calls, where the plain take makes one.
        EXPECT_EQ(CallsOf("ResumePlayerTask").size(), 2u) << Case.pcInteract;
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}
