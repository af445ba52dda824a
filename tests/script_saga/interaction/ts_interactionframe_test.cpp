#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/hud/ts_hudsystem2.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class InteractionFrame : public CInteractionWorld
    {
    protected:
        InteractionFrame()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldItems",
                                 "_AI_HoldInventoryItems", "HasRecipes", "Fixture_AIScript"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
        }
        // The walk takes that many frames before it arrives (0: at once).
        void WalkFrames(int a_iFrames)
        {
            m_iWalkFrames = a_iFrames;
            scriptworld::AIAnswers()["_AI_Goto_Ext"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack))
                    m_arrWalks.push_back(ScriptLog::NameOf(pRecord->Self) + ">" + ScriptLog::NameOf(pRecord->Target) +
                                         ":" + std::to_string(pRecord->WalkMode) + ":" +
                                         std::to_string(pRecord->GotoKind));
                return m_iWalkFrames-- <= 0 ? TSTrue : TSFalse;
            };
        }
        static std::string AniState(Entity const & a_Entity)
        {
            return std::to_string(static_cast<int>(Routine(a_Entity)->GetAniState().GetValue()));
        }
        // The camera and page lines of an ending, in order.
        static std::vector<std::string> Ending(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrResult;
            for (std::string const & strLine : a_arrLines)
                if (strLine.rfind("SetPageMode:", 0) == 0 || strLine.rfind("SetCameraTarget:", 0) == 0 ||
                    strLine.rfind("SetCurrentCameraByName:", 0) == 0)
                    arrResult.push_back(strLine);
            return arrResult;
        }

        int                      m_iWalkFrames = 0;
        std::vector<std::string> m_arrWalks;
    };
} // namespace

// The player's left hand decides: a smithing piece belongs to one kind of
// station, and carried to another the player refuses with his line and
// the text in the game log (type 2); everything else passes.
TEST_F(InteractionFrame, CanInteractPlayerRefusesASmithingPieceAtTheWrongStation)
{
    eCTemplateEntity const * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    struct SCase
    {
        int                  iCategory; // -1: an item without a recipe, -2: nothing held
        gEInteractionUseType enuUse;
        TSI32                iResult;
        char const *         pcLine;
    };
    SCase const arrCases[] = {
        {gERecipeCategory_Smith_Forge, gEInteractionUseType_Anvil, 0, "CarryToForge"},
        {gERecipeCategory_Smith_Forge, gEInteractionUseType_Forge, 1, nullptr},
        {gERecipeCategory_Smith_Anvil, gEInteractionUseType_Forge, 0, "CarryToAnvil"},
        {gERecipeCategory_Smith_Anvil, gEInteractionUseType_Anvil, 1, nullptr},
        {gERecipeCategory_Smith_CoolWeapon, gEInteractionUseType_GrindStone, 0, "CarryToCoolWeapon"},
        {gERecipeCategory_Smith_CoolWeapon, gEInteractionUseType_CoolWeapon, 1, nullptr},
        {gERecipeCategory_Smith_GrindStone, gEInteractionUseType_Chest, 0, "CarryToGrindStone"},
        {gERecipeCategory_Smith_GrindStone, gEInteractionUseType_GrindStone, 1, nullptr},
        {gERecipeCategory_Alchemy, gEInteractionUseType_Anvil, 1, nullptr},
        {gERecipeCategory_Cooking, gEInteractionUseType_Forge, 1, nullptr},
        {-1, gEInteractionUseType_Anvil, 1, nullptr},
        {-2, gEInteractionUseType_Anvil, 1, nullptr},
    };
    int iObject = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Station" + std::to_string(iObject++);
        Entity const      Player  = User();
        Entity const      Station = Object(strName.c_str(), Case.enuUse);
        gCInventory_PS *  pHands  = Get<gCInventory_PS>(Player);
        if (Case.iCategory >= 0)
        {
            eCTemplateEntity const * pPiece =
                MakeRecipe(("Piece" + strName).c_str(), static_cast<gERecipeCategory>(Case.iCategory), pSword);
            pHands->HoldStackLeftHand(Give(Player, pPiece));
        }
        else if (Case.iCategory == -1)
            pHands->HoldStackLeftHand(Give(Player, pSword));
        ResetVoiceLineMemory();
        TSI32 const iLog = HudLogLines(m_Hud).GetCount();
        ScriptLog::Take();
        EXPECT_EQ(Call("CanInteract_Player", Player, Station), Case.iResult) << Case.iCategory << " at " << Case.enuUse;
        std::vector<std::string> const arrSpoken = Spoken();
        if (!Case.pcLine)
        {
            EXPECT_TRUE(arrSpoken.empty()) << Case.iCategory << " at " << Case.enuUse;
            EXPECT_EQ(HudLogLines(m_Hud).GetCount(), iLog);
            continue;
        }
        EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"});
        ASSERT_EQ(HudLogLines(m_Hud).GetCount(), iLog + 1) << Case.pcLine;
        gSGameLogLine const & Line = HudLogLines(m_Hud)[iLog];
        EXPECT_EQ(Line.m_enuType, gELogMessageType(2));
        std::string const strText = Line.m_strText.GetAnsiText().GetText();
        EXPECT_NE(strText.find(std::string("GO_") + Case.pcLine), std::string::npos) << strText;
    }
}

// Empty handles and an object without interaction component pass: there
// is nothing in a hand to refuse.
TEST_F(InteractionFrame, CanInteractPlayerWithEmptyHandles)
{
    Entity const Bare = Character("Bare", gEAIMode_Routine);
    EXPECT_EQ(Call("CanInteract_Player", None, None), 1);
    EXPECT_EQ(Call("CanInteract_Player", Bare, Bare), 1);
    EXPECT_TRUE(Spoken().empty());
}

// An object with nothing more to give: three variants of the line, the
// routine chooses again, refused.
TEST_F(InteractionFrame, AlreadyUsedRefusesAndResumesTheRoutine)
{
    Entity const Player = User();
    Entity const Box    = Object("Box", gEInteractionUseType_Chest);
    Entity::PlayRandomNumbers({2});
    EXPECT_EQ(Call("CanInteract_Player_AlreadyUsed", Player, Box), 0);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:NothingToGet02:0:0"});
    EXPECT_EQ(Resumed().size(), 1u);
}

// The walk: sneaking when the player sneaks; on arrival he stands up
// unless the object is a chest, and talks to it (AI mode Talk); a walk that
// does not arrive gives the use up.
TEST_F(InteractionFrame, WalkToTheObjectStandsUpExceptAtAChest)
{
    struct SCase
    {
        gEInteractionUseType enuUse;
        gEAniState           enuBefore;
        TSI32                iArrived;
        char const *         pcWalk;
        char const *         pcAniState;
        gEAIMode             enuMode;
        size_t               uResumed;
    };
    SCase const arrCases[] = {
        {gEInteractionUseType_Chest, gEAniState_Sneak, 1, "0:1", "3", gEAIMode_Talk, 0},
        {gEInteractionUseType_Forge, gEAniState_Sneak, 1, "0:1", "2", gEAIMode_Talk, 0},
        {gEInteractionUseType_Door, gEAniState_Sneak, 1, "0:1", "2", gEAIMode_Talk, 0},
        {gEInteractionUseType_Chest, gEAniState_Stand, 1, "1:1", "2", gEAIMode_Talk, 0},
        {gEInteractionUseType_Forge, gEAniState_Sneak, 0, "0:1", "3", gEAIMode_Routine, 1},
    };
    WalkFrames(0);
    int iObject = 0;
    for (SCase const & Case : arrCases)
    {
        Entity const Player  = User();
        std::string  strName = "Thing" + std::to_string(iObject++);
        Entity const Thing   = Object(strName.c_str(), Case.enuUse, "PreInteract_Player_Goto");
        Routine(Player)->SetAniState(bTPropertyContainer<gEAniState>(Case.enuBefore));
        Routine(Player)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Routine));
        Answer("EndGoto", Case.iArrived);
        m_arrWalks.clear();
        ASSERT_TRUE(Begin(Player, Thing));
        Calls();
        Frames(Player, 1);
        EXPECT_EQ(m_arrWalks, std::vector<std::string>{"PC_Hero>" + strName + ":" + Case.pcWalk}) << strName;
        EXPECT_EQ(AniState(Player), Case.pcAniState) << strName;
        EXPECT_EQ(ModeOf(Player), Case.enuMode) << strName;
        EXPECT_EQ(Resumed().size(), Case.uResumed) << strName;
        // A walk given up leaves the routine's choice in place of the use.
        EXPECT_EQ(State(Player), Case.iArrived ? "ZS_Interact_Interact" : "ZS_FixtureRoutine") << strName;
    }
}

// The frame's road: the pre-interaction, then the interaction state, which
// runs the interaction again each time it finishes; the player's focus is
// cleared. Without an interaction the routine chooses again right after
// the pre-interaction.
TEST_F(InteractionFrame, PreInteractionLeadsToTheInteractionOrBackToTheRoutine)
{
    Entity const Player = User();
    Focus::SetFocusEntity(Player);
    Entity const Bench = Object("Bench", gEInteractionUseType_Bench, "Fixture_AIScript", "Fixture_AIScript");
    ASSERT_TRUE(Begin(Player, Bench));
    EXPECT_EQ(State(Player), "ZS_Interact_PreInteract");
    Calls();
    Frames(Player, 1);
    EXPECT_EQ(Focus::GetFocusEntity(), None);
    EXPECT_EQ(State(Player), "ZS_Interact_Interact");
    Frames(Player, 2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Fixture_AIScript", "Fixture_AIScript", "Fixture_AIScript"}))
        << "once before, then once a frame";
    EXPECT_EQ(State(Player), "ZS_Interact_Interact");

    Entity const Stone = Object("Stone", gEInteractionUseType_LookAt, "Fixture_AIScript");
    ASSERT_TRUE(Begin(Player, Stone));
    Calls();
    Frames(Player, 2);
    std::vector<std::string> const arrCalls = Calls();
    ASSERT_FALSE(arrCalls.empty());
    EXPECT_EQ(arrCalls.front(), "Fixture_AIScript");
    bool bResumed = false;
    for (std::string const & strCall : arrCalls)
        bResumed = bResumed || strCall.rfind("ContinueRoutine:", 0) == 0;
    EXPECT_TRUE(bResumed) << "no interaction: the routine";
}

// An NPC's routine enters ZS_Interact: it begins the use of its target
// (tried again on a later frame when it cannot).
TEST_F(InteractionFrame, ZSInteractBeginsTheUseOfTheTarget)
{
    Entity const Npc = User();
    Entity const Bench =
        Object("Bench", gEInteractionUseType_Bench, "Fixture_AIScript", "", gEInteractionType_Interact_NPC);
    Target(Npc, Bench);
    gCScriptProcessingUnit & Unit = Routine(Npc)->GetSPU();
    Unit.SetSelfEntity(Npc.GetInstance());
    Unit.AISetState(bCString("ZS_Interact"));
    std::vector<std::string> const arrLines = Frames(Npc, 1);
    EXPECT_TRUE(Has(arrLines, "BeginInteraction:PC_Hero:Bench")) << ::testing::PrintToString(arrLines);
    EXPECT_NE(State(Npc), "ZS_Interact");

    Target(Npc, None);
    Unit.AISetState(bCString("ZS_Interact"));
    Frames(Npc, 2);
    EXPECT_EQ(State(Npc), "ZS_Interact") << "nothing to begin: it stays and tries again";
}

// The leave request while the player walks (the pre-interaction's callback
// "OnPlayerInteract_Cancel") ends the use with "cam_normal"; during a use
// that only holds him, with "cam_normal_fix"; before it nothing ends.
TEST_F(InteractionFrame, LeaveRequestEndsTheUseWithItsCamera)
{
    Entity const Player = User();
    Entity const Forge  = Object("Forge", gEInteractionUseType_Forge, "PreInteract_Player_Forge", "");
    WalkFrames(5);
    ASSERT_TRUE(Begin(Player, Forge));
    Frames(Player, 2);
    EXPECT_EQ(State(Player), "ZS_Interact_PreInteract") << "still walking";
    Calls();
    AskToLeave(Player);
    std::vector<std::string> const arrLines = Frames(Player, 1);
    EXPECT_EQ(Ending(arrLines), (std::vector<std::string>{"SetPageMode:None:1:0", "SetCameraTarget:PC_Hero:PC_Hero",
                                                          "SetCurrentCameraByName:PC_Hero:cam_normal:1"}));
    EXPECT_FALSE(Resumed().empty());

    gSPlayerActionBuffer::Reset();
    Entity const Pillar = Object("Pillar", gEInteractionUseType_LookAt, "", "Interact_Player_WaitForExit");
    ASSERT_TRUE(Begin(Player, Pillar));
    Frames(Player, 1);
    Calls();
    EXPECT_TRUE(Ending(Frames(Player, 3)).empty()) << "held in place";
    EXPECT_EQ(State(Player), "ZS_Interact_Interact");
    EXPECT_TRUE(Resumed().empty());
    AskToLeave(Player);
    EXPECT_EQ(Ending(Frames(Player, 1)),
              (std::vector<std::string>{"SetPageMode:None:1:0", "SetCameraTarget:PC_Hero:PC_Hero",
                                        "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"}));
    EXPECT_FALSE(Resumed().empty());
}

// The two callbacks on their own: only the leave request acts, and both
// answer true.
TEST_F(InteractionFrame, CallbacksActOnlyOnTheLeaveRequest)
{
    Entity const Player = User();
    struct SCase
    {
        char const * pcCallback;
        char const * pcCamera;
    };
    SCase const arrCases[] = {{"OnPlayerInteract_Cancel", "cam_normal"},
                              {"OnPlayerInteract_StandUp", "cam_normal_fix"}};
    for (SCase const & Case : arrCases)
    {
        gSPlayerActionBuffer::Reset();
        ScriptLog::Take();
        Calls();
        RunCallback(Case.pcCallback, Player);
        EXPECT_TRUE(Ending(ScriptLog::Take()).empty()) << Case.pcCallback;
        EXPECT_TRUE(Resumed().empty()) << Case.pcCallback;
        AskToLeave(Player);
        RunCallback(Case.pcCallback, Player);
        std::vector<std::string> const arrEnding = Ending(ScriptLog::Take());
        ASSERT_EQ(arrEnding.size(), 3u) << Case.pcCallback;
        EXPECT_EQ(arrEnding[2], std::string("SetCurrentCameraByName:PC_Hero:") + Case.pcCamera + ":1");
        EXPECT_EQ(Resumed().size(), 1u) << Case.pcCallback;
    }
}
