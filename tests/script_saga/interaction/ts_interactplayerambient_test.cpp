#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "script_saga/ts_interactiontesting.h"

// The saw log, barbecue, water pipe, bathtub, seats, fountain, loo and
// tombstones.

namespace
{
    // The base class gets the names of seven script functions and AI commands. SetUp gives five of
    // them an answer of its own; ContinueRoutine and _AI_Goto_Ext stay as the base class leaves
    // them, until a test sets its own walk.
    class AmbientObjects : public CInteractionWorld
    {
    protected:
        AmbientObjects()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldItems",
                                 "_AI_HoldInventoryItems", "_AI_ChangeAction", "_AI_AniStateAction"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            // The commands go into the script log in order with the rest.
            scriptworld::AIAnswers()["_AI_HoldItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // Without an argument record nothing is logged, yet the command still counts as
                // done, so a wrong argument type shows up as a missing line and not as a script
                // that hangs.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldItems>(a_Stack))
                    ScriptLog::Record("HoldItems", pRecord->Self,
                                      {pRecord->LeftItem.GetName().GetText(), pRecord->RightItem.GetName().GetText()});
                // TSTrue tells the script that the command has finished. TSFalse would keep it
                // waiting, which is how the water pipe test below stretches the walk.
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // The stack numbers are logged as plain integers, so a call with -1 for both hands
                // reads "HoldInventoryItems:PC_Hero:-1:-1".
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack))
                    ScriptLog::Record("HoldInventoryItems", pRecord->Self,
                                      {std::to_string(pRecord->LeftStack), std::to_string(pRecord->RightStack)});
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_ChangeAction"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_ChangeAction>(a_Stack))
                    ScriptLog::Record("ChangeAction", pRecord->Self,
                                      {ScriptLog::NameOf(pRecord->Target), pRecord->NewAction.GetText()});
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_AniStateAction"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // The line carries the target, the action and the number of the animation state,
                // as in "AniStateAction:PC_Hero:Thing2:SitThrone:10". The number is part of the
                // comparison, so a seat that uses another seat's state fails.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack))
                    ScriptLog::Record("AniStateAction", pRecord->Self,
                                      {ScriptLog::NameOf(pRecord->Target), pRecord->Action.GetText(),
                                       std::to_string(pRecord->AniState)});
                return TSTrue;
            };
        }
        // The steps' lines: cameras, holds, actions, sitting down.
        static std::vector<std::string> Steps(std::vector<std::string> const & a_arrLines)
        {
            // The names keep their colon so that a longer operation name with the same beginning
            // does not match. As the prefixes differ up to that colon, a line fits at most one of
            // them and is copied at most once.
            static char const * const s_arrOperations[] = {
                "SetCameraTarget:",    "SetCurrentCameraByName:", "HoldItems:",
                "HoldInventoryItems:", "ChangeAction:",           "AniStateAction:"};
            std::vector<std::string> arrResult;
            // The lines form the outer loop, so the result keeps the order of the log and not that
            // of the table. The tests depend on this, because they compare sequences.
            for (std::string const & strLine : a_arrLines)
                for (char const * pcOperation : s_arrOperations)
                    if (strLine.rfind(pcOperation, 0) == 0)
                        arrResult.push_back(strLine);
            return arrResult;
        }
        // Reduces each play to "animation:partner", dropping the player in front and whatever
        // follows the partner.
        static std::vector<std::string> Played(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrResult;
            for (std::string const & strLine : Of(a_arrLines, "PlayAni"))
            {
                // "PlayAni:" is 8 characters long, so the search from 8 finds the colon behind the
                // player's name. In "PlayAni:PC_Hero:A:Thing0:" that colon is at 15, the animation
                // starts at 16, and the text up to the colon behind the partner gives "A:Thing0".
                // If no colon follows the partner, substr runs to the end of the line.
                std::size_t const uStart      = strLine.find(':', 8) + 1;
                std::size_t const uEnd        = strLine.find(':', uStart);
                std::size_t const uPartnerEnd = strLine.find(':', uEnd + 1);
                arrResult.push_back(strLine.substr(uStart, uPartnerEnd - uStart));
            }
            return arrResult;
        }
    };
} // namespace

// The saw log: the general test first (silent), then the saw ("NoSaw").
TEST_F(AmbientObjects, SawLogNeedsASaw)
{
    Entity const Player = User();
    Entity const Log    = Object("Log", gEInteractionUseType_SawLog);
    // Drops what creating the player and the log has written, so that Spoken sees the refusal
    // alone.
    ScriptLog::Take();
    EXPECT_EQ(Call("CanInteract_Player_SawLog", Player, Log), 0);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:NoSaw:0:0"});
    Give(Player, MakeItem("It_Saw", gEItemUseType_None));
    EXPECT_EQ(Call("CanInteract_Player_SawLog", Player, Log), 1);
    // The player still owns the saw here, so the 0 below can come only from the general test,
    // which objects to the unfinished smithing piece in the left hand.
    Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(
        Player, MakeRecipe("It_RawBlade", gERecipeCategory_Smith_Forge, MakeItem("It_Blade", gEItemUseType_None))));
    // The NoSaw line has already been spoken in this test. Forgetting it keeps the second refusal
    // independent of what was said before.
    ResetVoiceLineMemory();
    ScriptLog::Take();
    EXPECT_EQ(Call("CanInteract_Player_SawLog", Player, Log), 0);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:CarryToForge:0:0"}) << "the general test's line";
}

// Each pre-interaction in its steps: the camera and its name, the hands,
// the action or sitting down, and the camera after sitting.
TEST_F(AmbientObjects, PreInteractionsInTheirSteps)
{
    // The saw is created but not handed to the player. The saw log's pre-interaction is still
    // expected to name it as the right-hand item, with the left one empty:
    // "HoldItems:PC_Hero::It_Saw".
    MakeItem("It_Saw", gEItemUseType_None);
    struct SCase
    {
        char const *             pcPre;
        gEInteractionUseType     enuUse;
        std::vector<std::string> arrSteps; // "@" stands for the object's name
    };
    // The rows fall into groups. Barbecue, saw log and fountain keep the camera on the player and
    // end with the action. Throne, stool, bench and bathtub sit down and then switch the camera a
    // second time. The water pipe sits down, starts its action and switches after that; the loo
    // starts its action without sitting and keeps its first camera.
    SCase const arrCases[] = {
        {"PreInteract_Player_Barbecue",
         gEInteractionUseType_Barbecue,
         {"SetCameraTarget:PC_Hero:None", "SetCurrentCameraByName:PC_Hero:cam_interact_free:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "ChangeAction:PC_Hero:@:Barbecue"}},
        {"PreInteract_Player_SawLog",
         gEInteractionUseType_SawLog,
         {"SetCameraTarget:PC_Hero:None", "SetCurrentCameraByName:PC_Hero:cam_interact_free:0",
          "HoldItems:PC_Hero::It_Saw", "ChangeAction:PC_Hero:@:SawLog"}},
        {"PreInteract_Player_Throne",
         gEInteractionUseType_Throne,
         {"SetCameraTarget:@:None", "SetCurrentCameraByName:PC_Hero:cam_interact_throne:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "AniStateAction:PC_Hero:@:SitThrone:10", "SetCameraTarget:@:None",
          "SetCurrentCameraByName:PC_Hero:cam_interact_throne_free:0"}},
        {"PreInteract_Player_Stool",
         gEInteractionUseType_Stool,
         {"SetCameraTarget:@:None", "SetCurrentCameraByName:PC_Hero:cam_interact_throne:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "AniStateAction:PC_Hero:@:SitStool:8", "SetCameraTarget:@:None",
          "SetCurrentCameraByName:PC_Hero:cam_interact_throne_free:0"}},
        {"PreInteract_Player_Bench",
         gEInteractionUseType_Bench,
         {"SetCameraTarget:@:None", "SetCurrentCameraByName:PC_Hero:cam_interact_bench:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "AniStateAction:PC_Hero:@:SitBench:9", "SetCameraTarget:@:None",
          "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"}},
        {"PreInteract_Player_Waterpipe",
         gEInteractionUseType_Waterpipe,
         {"SetCameraTarget:@:@", "SetCurrentCameraByName:PC_Hero:cam_interact_fix:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "AniStateAction:PC_Hero:@:SitGround:7",
          "ChangeAction:PC_Hero:@:Waterpipe", "SetCameraTarget:@:None",
          "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"}},
        {"PreInteract_Player_Bathtub",
         gEInteractionUseType_Bathtub,
         {"SetCameraTarget:@:PC_Hero", "SetCurrentCameraByName:PC_Hero:cam_interact_cauldron:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "AniStateAction:PC_Hero:@:SitBathtub:13", "SetCameraTarget:@:None",
          "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"}},
        {"PreInteract_Player_Fountain",
         gEInteractionUseType_Fountain,
         {"SetCameraTarget:PC_Hero:None", "SetCurrentCameraByName:PC_Hero:cam_interact_free:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "ChangeAction:PC_Hero:@:DrinkWaterBarrel"}},
        {"PreInteract_Player_Loo",
         gEInteractionUseType_Loo,
         {"SetCameraTarget:@:@", "SetCurrentCameraByName:PC_Hero:cam_interact_fix:0",
          "HoldInventoryItems:PC_Hero:-1:-1", "ChangeAction:PC_Hero:@:Loo"}},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        // A new name per round keeps the lines of one object apart from those of the objects made
        // before it.
        std::string const strName = "Thing" + std::to_string(iCase++);
        Entity const      Player  = User();
        // The object has no interaction function, so the steps under test come from the
        // pre-interaction alone.
        Entity const      Thing   = Object(strName.c_str(), Case.enuUse, Case.pcPre, "");
        ASSERT_TRUE(Begin(Player, Thing));
        ScriptLog::Take();
        std::vector<std::string> arrExpected;
        // The step is taken by value because the placeholder is replaced in place while the table
        // is const.
        for (std::string strStep : Case.arrSteps)
        {
            // Replaces one "@" per pass until none is left, so the water pipe's
            // "SetCameraTarget:@:@" becomes "SetCameraTarget:Thing5:Thing5". The loop ends because
            // the names put in contain no "@" themselves.
            for (std::size_t uAt = strStep.find('@'); uAt != std::string::npos; uAt = strStep.find('@'))
                strStep.replace(uAt, 1, strName);
            arrExpected.push_back(strStep);
        }
        std::vector<std::string> arrSteps = Steps(Frames(Player, 3));
        // What the frame does once the walk has arrived and the use ends
        // (there is no interaction here) is not the pre-interaction's.
        if (arrSteps.size() > arrExpected.size())
            arrSteps.resize(arrExpected.size());
        EXPECT_EQ(arrSteps, arrExpected) << Case.pcPre;
        // Ends the use and stops this player's script before the next round creates another
        // PC_Hero, so that two scripts do not write under the same name.
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// The loops draw a number below 100 each time: from the member's bound on
// the Loop phase, below it the Ambient one; the bathtub plays the plain
// ambient action; the saw log has no partner.
TEST_F(AmbientObjects, LoopsDrawTheirPhase)
{
    struct SCase
    {
        char const *         pcInteract;
        gEInteractionUseType enuUse;
        char const *         pcAction;
        // The lowest number that plays the Loop phase; smaller ones play Ambient.
        int                  iBound;
        bool                 bPartner;
    };
    SCase const arrCases[] = {
        {"Interact_Player_Barbecue", gEInteractionUseType_Barbecue, "Barbecue", 10, true},
        {"Interact_Player_SawLog", gEInteractionUseType_SawLog, "SawLog", 10, false},
        {"Interact_Player_Waterpipe", gEInteractionUseType_Waterpipe, "Waterpipe", 25, true},
        {"Interact_Player_Bathtub", gEInteractionUseType_Bathtub, "Ambient", 50, true},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Thing" + std::to_string(iCase++);
        Entity const      Player  = User();
        Entity const      Thing   = Object(strName.c_str(), Case.enuUse, "", Case.pcInteract);
        ASSERT_TRUE(Begin(Player, Thing));
        Frames(Player, 1);
        // Tests both sides of the bound and both ends of the range. With a bound of 10 the numbers
        // are 9, 10, 99 and 0, which must give Ambient, Loop, Loop and Ambient. They are queued
        // after the first frame, so that the first one meets the first play that is counted.
        Entity::PlayRandomNumbers({Case.iBound - 1, Case.iBound, 99, 0});
        std::vector<std::string> const arrPlayed = Played(Frames(Player, 8));
        // Must stop the test when it fails, since the comparison below takes four elements from
        // the start of the vector.
        ASSERT_GE(arrPlayed.size(), 4u) << Case.pcInteract;
        std::string const              strPartner = Case.bPartner ? strName : "None";
        std::vector<std::string> const arrExpected{
            std::string(g_InteractPlainAni(Player, bCString(Case.pcAction), g_strPhase_Ambient).GetText()) + ":" +
                strPartner,
            std::string(g_InteractPlainAni(Player, bCString(Case.pcAction), g_strPhase_Loop).GetText()) + ":" +
                strPartner,
            std::string(g_InteractPlainAni(Player, bCString(Case.pcAction), g_strPhase_Loop).GetText()) + ":" +
                strPartner,
            std::string(g_InteractPlainAni(Player, bCString(Case.pcAction), g_strPhase_Ambient).GetText()) + ":" +
                strPartner};
        // Eight frames may play more than four animations. Those after the fourth have no queued
        // number behind them and are left out.
        EXPECT_EQ(std::vector<std::string>(arrPlayed.begin(), arrPlayed.begin() + 4), arrExpected) << Case.pcInteract;
        EXPECT_EQ(State(Player), "ZS_Interact_Interact") << Case.pcInteract << ": until the player leaves";
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// The leave request while walking to the water pipe ends with
// "cam_normal"; while it is smoked (a loop whose animations last frames),
// with "cam_normal_fix".
TEST_F(AmbientObjects, LeavingTheWaterpipe)
{
    // Lets an animation run on for several frames, so that the leave request can arrive in the
    // middle of one.
    PlaysLast(4);
    Entity const Player = User();
    Entity const Pipe =
        Object("Pipe", gEInteractionUseType_Waterpipe, "PreInteract_Player_Waterpipe", "Interact_Player_Waterpipe");
    // The walk reports unfinished three times (3, 2, 1) and arrives on the fourth call, which
    // keeps the player walking when the request comes after two frames. The counter is captured by
    // reference, so setting it to 0 later makes the second walk arrive at its first call.
    int iWalk = 3;
    scriptworld::AIAnswers()["_AI_Goto_Ext"] =
        [&iWalk](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    { return iWalk-- <= 0 ? TSTrue : TSFalse; };
    ASSERT_TRUE(Begin(Player, Pipe));
    Frames(Player, 2);
    AskToLeave(Player);
    std::vector<std::string> arrLines = Frames(Player, 1);
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal:1"));
    // Throws away the leave request of the first half. Left in the buffer, it could end the second
    // use before the smoking begins.
    gSPlayerActionBuffer::Reset();
    Routine(Player)->GetSPU().Invalidate();

    iWalk = 0;
    ASSERT_TRUE(Begin(Player, Pipe));
    Frames(Player, 6);
    ASSERT_EQ(State(Player), "ZS_Interact_Interact");
    ASSERT_FALSE(Of(Frames(Player, 6), "PlayAni").empty()) << "smoking";
    // Forgets the calls made so far, so that Resumed reports only a return to the routine caused
    // by the request.
    Calls();
    AskToLeave(Player);
    arrLines = Frames(Player, 1);
    EXPECT_TRUE(Has(arrLines, "SetPageMode:None:1:0"));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    EXPECT_FALSE(Resumed().empty());
}

// The fountain adds 15 hit points once and ends with "cam_normal_fix";
// the loo holds the player 3 seconds; a tombstone has its line.
TEST_F(AmbientObjects, OneShotUses)
{
    Entity const Player = User();
    PSSkills(Player).SetHitPoints(-100, gESkillModifier_AddValue); // below the maximum
    // Read after the reduction, so the gain is measured from the lowered value. A gain of exactly
    // 15 after six frames also shows that the drink is not counted twice.
    int const    iBefore  = PSSkills(Player).GetHitPoints();
    Entity const Fountain = Object("Fountain", gEInteractionUseType_Fountain, "", "Interact_Player_Fountain");
    ASSERT_TRUE(Begin(Player, Fountain));
    std::vector<std::string> arrLines = Frames(Player, 6);
    EXPECT_EQ(PSSkills(Player).GetHitPoints(), iBefore + 15);
    EXPECT_EQ(Played(arrLines),
              std::vector<std::string>{
                  std::string(g_InteractPlainAni(Player, g_strAction_DrinkWaterBarrel, g_strPhase_Loop).GetText()) +
                  ":None"});
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));

    // Frames of half a second: the loo's wait ends in the seventh after
    // it began.
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.5f; });
    Entity const Loo = Object("Loo", gEInteractionUseType_Loo, "", "Interact_Player_Loo");
    ASSERT_TRUE(Begin(Player, Loo));
    // The wait starts within these two frames. The next four cover at most 2 seconds of it and
    // must not release the player; the three after them reach the seventh frame in either case.
    arrLines = Frames(Player, 2);
    EXPECT_TRUE(Has(arrLines, "Wait:PC_Hero:3000"));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"));
    EXPECT_FALSE(Has(Frames(Player, 4), "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1")) << "still held";
    EXPECT_TRUE(Has(Frames(Player, 3), "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    // The source is shared by all script units, so it is taken back before the tombstone runs.
    gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);

    Entity const Stone = Object("Stone", gEInteractionUseType_LookAt, "", "Interact_Player_Tombstone");
    ASSERT_TRUE(Begin(Player, Stone));
    Entity::PlayRandomNumbers({2});
    Calls();
    arrLines                               = Frames(Player, 3);
    std::vector<std::string> const arrSaid = Of(arrLines, "StartSaySVM");
    ASSERT_EQ(arrSaid.size(), 1u);
    // Compares only the beginning, because the rest of the name depends on the variant that the
    // random number picks.
    EXPECT_EQ(arrSaid[0].rfind("StartSaySVM:PC_Hero:PC_Hero:Tombstone0", 0), 0u) << arrSaid[0];
    EXPECT_TRUE(Of(arrLines, "SetCurrentCameraByName").empty()) << "no camera change";
    EXPECT_EQ(Resumed().size(), 1u);
}
