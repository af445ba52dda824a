#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_pslock.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_interactiontesting.h"

// Chests, cupboards, sarcophagi, the trap sarcophagus and the buried
// pirate treasure.

namespace
{
    // Of the names passed to the base class, SetUp answers four itself: EndGoto, AssessTheft,
    // _AI_AniStateAction and _AI_HoldItems. The others keep the behaviour the base class gives
    // them.
    class Containers : public CInteractionWorld
    {
    protected:
        Containers()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "AssessTheft", "_AI_AniStateAction",
                                 "_AI_StandUp", "_AI_HoldItems", "_AI_HoldInventoryItems"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            // The bystander's perception does nothing but return 0. What matters is that it was
            // called, which TheftsPerceived counts.
            Answer("AssessTheft", 0);
            gCStateGraph_PS::SetClassProcessing(TSTrue);
            scriptworld::AIAnswers()["_AI_AniStateAction"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // A missing record leaves no line but still finishes the command, so the script
                // moves on and the test fails on the absent line.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack))
                    ScriptLog::Record("AniStateAction", pRecord->Self,
                                      {ScriptLog::NameOf(pRecord->Target), pRecord->Action.GetText(),
                                       std::to_string(pRecord->AniState)});
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_HoldItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // An empty hand leaves an empty field: the shovel alone in the left hand reads
                // "HoldItems:PC_Hero:It_Shovel:", with the colon at the end.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldItems>(a_Stack))
                    ScriptLog::Record("HoldItems", pRecord->Self,
                                      {pRecord->LeftItem.GetName().GetText(), pRecord->RightItem.GetName().GetText()});
                return TSTrue;
            };
        }
        void TearDown() override
        {
            // A test that stops at a failed assertion can leave the loot page open. Closing it
            // here, before the world is taken down, keeps the next test from starting with a page
            // that is already being browsed.
            Panelkit::CloseLoot();
            CInteractionWorld::TearDown();
        }
        // A state graph with the states, in the first one.
        static gCStateGraph_PS * Graph(Entity const & a_Entity, std::vector<char const *> const & a_arrStates)
        {
            auto * pGraph = Add<gCStateGraph_PS>(a_Entity);
            for (std::size_t i = 0; i < a_arrStates.size(); ++i)
            {
                gCStateGraphState * pState = pGraph->InsertNewState(bCString(a_arrStates[i]));
                // Links the new state with the earlier ones in both directions, so any state can
                // be reached from any other in one step. For {"Down", "Up"} the first pass adds
                // nothing and the second adds Down to Up and Up to Down.
                for (std::size_t j = 0; j < i; ++j)
                {
                    pGraph->GetStateByName(bCString(a_arrStates[j]))->AddTransition(pState);
                    pState->AddTransition(pGraph->GetStateByName(bCString(a_arrStates[j])));
                }
            }
            // The list must hold at least one name, since the first is read without a check. It
            // becomes the current state once all states and transitions exist.
            pGraph->SetCurrentState(pGraph->GetStateByName(bCString(a_arrStates[0])));
            return pGraph;
        }
        // Where the entity's state graph is on its way to.
        static std::string Heading(Entity const & a_Entity)
        {
            // Follows the chain from the current state to its end, so a change that has been
            // started but not completed already counts. The number of states is passed along as
            // the limit. Without a graph or an end the result is "-", which matches none of the
            // state names used here.
            auto const *        pGraph = Get<gCStateGraph_PS>(a_Entity);
            gCStateGraphState * pEnd =
                pGraph ? gCStateGraph_PS::GetChainEnd(pGraph->GetCurrentState(), pGraph->GetStateCount()) : nullptr;
            return pEnd ? pEnd->GetName().GetText() : "-";
        }
        // Asks the entity for the animation's name with one fixed set of arguments, so that the
        // expected names differ in action and phase alone. The cupboard test also calls it with
        // None, before a player exists.
        static std::string HandAni(Entity const & a_Player, char const * a_pcAction, bCString const & a_strPhase)
        {
            return a_Player.GetAni(bCString(a_pcAction), 0, 0, a_strPhase, 1, true, 0, 30, false).GetText();
        }
        // The animation and its partner of each play ("name:partner").
        static std::vector<std::string> Played(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrResult;
            for (std::string const & strLine : Of(a_arrLines, "PlayAni"))
            {
                // The search starts at 8, just behind "PlayAni:", and so skips the player's name.
                // From "PlayAni:PC_Hero:A:Chest_Harbor:" this leaves "A:Chest_Harbor".
                std::size_t const uStart      = strLine.find(':', 8) + 1;
                std::size_t const uEnd        = strLine.find(':', uStart);
                std::size_t const uPartnerEnd = strLine.find(':', uEnd + 1);
                arrResult.push_back(strLine.substr(uStart, uPartnerEnd - uStart));
            }
            return arrResult;
        }
        // Adds a lock that is closed from the start. No key is set on it, and the tests that use
        // it give the player none either.
        static void Lock(Entity const & a_Entity, int a_iDifficulty)
        {
            auto * pLock = Add<gCLock_PS>(a_Entity);
            pLock->SetDifficulty(bTPropertyInt<-1>(a_iDifficulty));
            pLock->SetStatus(bTPropertyContainer<gELockStatus>(gELockStatus_Locked));
        }
        // How often the bystander was asked to perceive a theft.
        static std::size_t TheftsPerceived()
        {
            // Counts only the calls that mention the bystander, so that a perception by somebody
            // else does not change the result.
            std::size_t uCount = 0;
            for (std::string const & strCall : CallsOf("AssessTheft"))
                uCount += strCall.find("Bystander") != std::string::npos ? 1 : 0;
            return uCount;
        }
        // A bystander whose perception is asked.
        void Bystander() { Character("Bystander", gEAIMode_Routine, bCVector(0.0f, 0.0f, 200.0f)); }
    };
} // namespace

// Every test asks the general test first; the chest asks the lock too, the
// trap sarcophagus its "Wait", the treasure "Down" (buried) or "Up"
// (raised, then as a chest).
TEST_F(Containers, TestsAskTheirConditions)
{
    struct SCase
    {
        char const *         pcTest;
        gEInteractionUseType enuUse;
        char const *         pcState; // the graph's state, or null for none
        bool                 bLockedHard;
        TSI32                iResult;
    };
    // The rows come in contrasts. The same lock that refuses the chest leaves the cupboard usable,
    // which shows that the cupboard does not ask it. "Up" refuses the dig and allows the chest,
    // "Down" the other way round, and the last row shows that a raised treasure still needs its
    // lock to be passable.
    SCase const arrCases[] = {
        {"CanInteract_Player_Chest", gEInteractionUseType_Chest, nullptr, false, 1},
        {"CanInteract_Player_Chest", gEInteractionUseType_Chest, nullptr, true, 0},
        {"CanInteract_Player_Cupboard", gEInteractionUseType_Cupboard, nullptr, true, 1},
        {"CanInteract_Player_Sarcophagus", gEInteractionUseType_Sarcophagus, nullptr, false, 1},
        {"CanInteract_Player_Sarcophagus_Trap", gEInteractionUseType_Sarcophagus, "Wait", false, 1},
        {"CanInteract_Player_Sarcophagus_Trap", gEInteractionUseType_Sarcophagus, "Destroyed", false, 0},
        {"CanInteract_Player_Sarcophagus_Trap", gEInteractionUseType_Sarcophagus, nullptr, false, 0},
        {"CanInteract_Player_PirateTreasure", gEInteractionUseType_PirateTreasure, "Down", false, 1},
        {"CanInteract_Player_PirateTreasure", gEInteractionUseType_PirateTreasure, "Up", false, 0},
        {"CanInteract_Player_ChestPirateTreasure", gEInteractionUseType_Chest, "Up", false, 1},
        {"CanInteract_Player_ChestPirateTreasure", gEInteractionUseType_Chest, "Down", false, 0},
        {"CanInteract_Player_ChestPirateTreasure", gEInteractionUseType_Chest, "Up", true, 0},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Box" + std::to_string(iCase++);
        Entity const      Player  = User();
        Entity const      Box     = Object(strName.c_str(), Case.enuUse);
        // The graph starts in the state under test. "Other" gives it a second state that none of
        // the conditions ask for.
        if (Case.pcState)
            Graph(Box, {Case.pcState, "Other"});
        if (Case.bLockedHard)
            Lock(Box, 5);
        EXPECT_EQ(Call(Case.pcTest, Player, Box), Case.iResult) << strName;
    }
    // A smithing piece in the left hand ends the general test first.
    Entity const Player = User();
    // The cupboard was allowed above even with a hard lock, so a 0 here can come only from the
    // piece in the hand.
    Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(
        Player, MakeRecipe("It_RawBlade", gERecipeCategory_Smith_Forge, MakeItem("It_Blade", gEItemUseType_None))));
    EXPECT_EQ(Call("CanInteract_Player_Cupboard", Player, Object("Cupboard", gEInteractionUseType_Cupboard)), 0);
    // With neither player nor chest no condition finds a reason to refuse, so the chest says yes.
    // The trap sarcophagus needs a state to be present and therefore says no for the same
    // arguments.
    EXPECT_EQ(Call("CanInteract_Player_Chest", None, None), 1) << "nothing to refuse with";
    EXPECT_EQ(Call("CanInteract_Player_Sarcophagus_Trap", None, None), 0) << "no state graph";
}

// A chest: the camera, the walk, kneeling, the theft perceived before the
// lock, the open animation with the chest (a lizard chest's own), the loot
// page; the use waits while the page is open, then closes the chest with
// the same action and hands the player back to the routine.
TEST_F(Containers, ChestOpensWaitsForTheLootAndCloses)
{
    struct SCase
    {
        char const * pcName;
        char const * pcAction;
    };
    // The two cases differ in nothing but the name, so the name alone has to select the lizard
    // chest's action.
    SCase const arrCases[] = {{"Chest_Harbor", "OpenChest"}, {"Chest_Lizard_Cave", "OpenLizardChest"}};
    // Created once and kept for both rounds. The count stays at one per round because the recorded
    // calls are emptied after each Begin.
    Bystander();
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        Entity const Chest =
            Object(Case.pcName, gEInteractionUseType_Chest, "PreInteract_Player_Chest", "Interact_Player_Chest");
        ASSERT_TRUE(Begin(Player, Chest));
        Calls();
        std::vector<std::string> arrLines = Frames(Player, 3);
        EXPECT_TRUE(Has(arrLines, std::string("SetCameraTarget:") + Case.pcName + ":" + Case.pcName)) << Case.pcName;
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_fix:0")) << Case.pcName;
        EXPECT_TRUE(Has(arrLines, std::string("AniStateAction:PC_Hero:") + Case.pcName + ":Kneel:6")) << Case.pcName;
        EXPECT_EQ(TheftsPerceived(), 1u) << Case.pcName << ": the bystander perceives it";
        // The whole list is compared, so a closing animation played too early would fail here as
        // well.
        EXPECT_EQ(Played(arrLines),
                  std::vector<std::string>{HandAni(Player, Case.pcAction, g_strPhase_Begin) + ":" + Case.pcName})
            << Case.pcName;
        EXPECT_TRUE(Has(arrLines, "OpenLoot:None")) << Case.pcName;
        EXPECT_TRUE(Panelkit::IsBrowsingLoot());

        // However long the page stays open, nothing closes.
        arrLines = Frames(Player, 20);
        EXPECT_TRUE(Played(arrLines).empty()) << Case.pcName;
        EXPECT_TRUE(Resumed().empty()) << Case.pcName;
        // Takes the place of the player closing the page, and is the one event the waiting use
        // reacts to. It also leaves the page closed for the next round.
        Panelkit::CloseLoot();
        // One frame must be enough for the closing animation, the camera and the return to the
        // routine. A wait between them would show up here.
        arrLines = Frames(Player, 1);
        EXPECT_EQ(Played(arrLines),
                  std::vector<std::string>{HandAni(Player, Case.pcAction, g_strPhase_End) + ":" + Case.pcName})
            << Case.pcName;
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1")) << Case.pcName;
        EXPECT_EQ(Resumed().size(), 1u) << Case.pcName;
    }
}

// A chest that stays locked (no key, no pick): the theft is perceived all
// the same, but no loot: the page mode and the player's camera come back
// and the routine goes on.
TEST_F(Containers, LockedChestEndsEarlyWithoutLoot)
{
    Entity const Player = User();
    Bystander();
    Entity const Chest =
        Object("Chest", gEInteractionUseType_Chest, "PreInteract_Player_Chest", "Interact_Player_Chest");
    // The test starts the use directly and does not ask CanInteract_Player_Chest first, so the
    // lock is met inside the interaction.
    Lock(Chest, 2);
    ASSERT_TRUE(Begin(Player, Chest));
    Calls();
    // Twelve frames, where an open chest needs three, leave room for the failed attempt and the
    // early end.
    std::vector<std::string> const arrLines = Frames(Player, 12);
    EXPECT_EQ(TheftsPerceived(), 1u);
    EXPECT_FALSE(PSLock(Chest).GetStatus() == 1);
    EXPECT_FALSE(Has(arrLines, "OpenLoot:None"));
    // The first half guards the second, because back() must not be called on an empty list. Other
    // animations may be played along the way, as long as the last one does not open the chest.
    EXPECT_TRUE(Played(arrLines).empty() || Played(arrLines).back().find("OpenChest") == std::string::npos);
    EXPECT_TRUE(Has(arrLines, "SetPageMode:None:1:0"));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    EXPECT_EQ(Resumed().size(), 1u);
}

// A cupboard: theft perceived, Begin with the cupboard (the lizard's own
// action), the plain cupboard's loop while looting, the End again of its
// own action. A sarcophagus: no theft, its own camera.
TEST_F(Containers, CupboardAndSarcophagus)
{
    struct SCase
    {
        char const *         pcName;
        gEInteractionUseType enuUse;
        char const *         pcKind;
        char const *         pcAction;
        char const *         pcCamera;
        // The second name in the SetCameraTarget line: the cupboard itself, but the player for the
        // sarcophagus.
        char const *         pcSecond;
        bool                 bTheft;
    };
    // The third row has "Lizard" in its name and still expects the plain "OpenSarcophagus", so the
    // name changes the action for cupboards but not for sarcophagi.
    SCase const arrCases[] = {
        {"Cupboard_Home", gEInteractionUseType_Cupboard, "Cupboard", "OpenCupboard", "cam_interact_fix",
         "Cupboard_Home", true},
        {"Cupboard_Lizard", gEInteractionUseType_Cupboard, "Cupboard", "OpenLizardCupBoard", "cam_interact_fix",
         "Cupboard_Lizard", true},
        {"Sarcophagus_Lizard", gEInteractionUseType_Sarcophagus, "Sarcophagus", "OpenSarcophagus",
         "cam_interact_campfire", "PC_Hero", false},
    };
    Bystander();
    // The name is worked out once without a player and used for both cupboards, as the lizard
    // cupboard has its own Begin and End but shares the plain loop.
    std::string const strCupboardLoop = HandAni(None, "OpenCupboard", g_strPhase_Loop);
    // The actor file contains this single motion. It has to be written before a player gets the
    // animated body that plays from it.
    g_WriteCombatTestActor(m_Game, {{strCupboardLoop.c_str(), 1.0f}});
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        g_GiveAnimatedBody(Player);
        // Both function names are put together from the kind, for example
        // "PreInteract_Player_Cupboard" and "Interact_Player_Cupboard".
        Entity const Box = Object(Case.pcName, Case.enuUse, (std::string("PreInteract_Player_") + Case.pcKind).c_str(),
                                  (std::string("Interact_Player_") + Case.pcKind).c_str());
        ASSERT_TRUE(Begin(Player, Box));
        Calls();
        std::vector<std::string> arrLines = Frames(Player, 3);
        EXPECT_TRUE(Has(arrLines, std::string("SetCameraTarget:") + Case.pcName + ":" + Case.pcSecond)) << Case.pcName;
        EXPECT_TRUE(Has(arrLines, std::string("SetCurrentCameraByName:PC_Hero:") + Case.pcCamera + ":0"))
            << Case.pcName;
        EXPECT_EQ(TheftsPerceived(), Case.bTheft ? 1u : 0u) << Case.pcName;
        // The list holds the Begin animation alone. The loop is played on the body and leaves no
        // PlayAni line, which is why the body is asked separately below.
        EXPECT_EQ(Played(arrLines),
                  std::vector<std::string>{HandAni(Player, Case.pcAction, g_strPhase_Begin) + ":" + Case.pcName})
            << Case.pcName;
        // A cupboard's hands loop endlessly while its loot is browsed.
        bool const bCupboard = Case.enuUse == gEInteractionUseType_Cupboard;
        // A sarcophagus must leave the body without a motion, so this also catches a loop started
        // for the wrong kind of container.
        EXPECT_EQ(g_BodyMotion(Player), bCupboard ? strCupboardLoop : std::string("none")) << Case.pcName;
        if (bCupboard)
        {
            // Stops the test before the pointer is used if the body plays nothing.
            ASSERT_NE(g_BodyPlay(Player), nullptr) << Case.pcName;
            EXPECT_EQ(g_BodyPlay(Player)->GetNumLoops(), -1) << Case.pcName;
        }
        EXPECT_TRUE(Has(arrLines, "OpenLoot:None")) << Case.pcName;
        Panelkit::CloseLoot();
        arrLines = Frames(Player, 1);
        EXPECT_EQ(Played(arrLines),
                  std::vector<std::string>{HandAni(Player, Case.pcAction, g_strPhase_End) + ":" + Case.pcName})
            << Case.pcName;
        EXPECT_EQ(Resumed().size(), 1u) << Case.pcName;
    }
}

// The trap sarcophagus breaks, and a hidden skeleton comes with the trap's
// routine; only the one named for the don's camp carries the bust.
TEST_F(Containers, TrapSarcophagusReleasesAHiddenSkeleton)
{
    // The template the trap creates its skeleton from. It needs an inventory to carry the bust and
    // a script routine to receive the trap's routine, and both are added below.
    eCTemplateEntity * pSkeleton = MakeTemplate("Skeleton");
    // The casts give the two sets one common type, which a braced list in a range loop requires.
    for (eCEntityPropertySet * pSet : {static_cast<eCEntityPropertySet *>(gCInventory_PS::CreateObject()),
                                       static_cast<eCEntityPropertySet *>(gCScriptRoutine_PS::CreateObject())})
    {
        pSkeleton->AddPropertySet(pSet);
        // Gives up the reference held since CreateObject. From here on the template keeps the set
        // alive, so the release must come after AddPropertySet.
        pSet->ReleaseReference();
    }
    eCTemplateEntity const * pBust = MakeItem("It_Bust_BD_DonCamp", gEItemUseType_None);
    struct SCase
    {
        char const * pcName;
        TSI32        iBusts;
    };
    // The third name is the first one in small letters and earns no bust, so the comparison of
    // names must be case-sensitive.
    SCase const arrCases[] = {{"Object_Interact_Sarcophagus_Trap_BDDon", 1},
                              {"Object_Interact_Sarcophagus_Trap", 0},
                              {"object_interact_sarcophagus_trap_bddon", 0}};
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        Entity const Trap =
            Object(Case.pcName, gEInteractionUseType_Sarcophagus, "", "Interact_Player_Sarcophagus_Trap");
        // The trap starts in "Wait", the state its own test asks for, and has "Destroyed" as the
        // state to break into.
        Graph(Trap, {"Wait", "Destroyed"});
        ASSERT_TRUE(Begin(Player, Trap));
        Calls();
        std::vector<std::string> const arrLines = Frames(Player, 3);
        EXPECT_EQ(Heading(Trap), "Destroyed") << Case.pcName;
        std::vector<std::string> const arrHidden = Of(arrLines, "EnableRendering");
        ASSERT_EQ(arrHidden.size(), 1u) << Case.pcName;
        // The last field of the line is the flag, so ":0" at the end means that rendering was
        // switched off. The assertion before it makes sure there is a line to read.
        EXPECT_EQ(arrHidden[0].substr(arrHidden[0].size() - 2), ":0") << Case.pcName;
        Entity const Skeleton = Entity::GetEntity(bCString("Skeleton"));
        ASSERT_NE(Skeleton, None) << Case.pcName;
        EXPECT_EQ(std::string(Routine(Skeleton)->GetRoutine().GetScriptName().GetText()), "Rtn_Sarcophagus_Spawn");
        EXPECT_EQ(Held(Skeleton, pBust), Case.iBusts) << Case.pcName;
        EXPECT_EQ(Resumed().size(), 1u) << Case.pcName;
        // The next case's skeleton is found by the name.
        static_cast<eCDynamicEntity *>(Skeleton.GetInstance())
            ->SetName(bCString(("Released" + std::string(Case.pcName)).c_str()));
        Entity::ClearEntityLists();
    }
}

// The skeleton stays hidden until the trap state's second step, then
// climbs out, takes its weapons and attacks the player.
TEST_F(Containers, SkeletonIsHiddenUntilItClimbsOut)
{
    // Frames of 50 ms, so that the short wait passes.
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.05f; });
    // Not used again by variable, but the player has to be in the world: the skeleton is expected
    // to pick PC_Hero as its target.
    Entity const      Player   = User();
    Entity const      Skeleton = Character("Skeleton", gEAIMode_Routine, bCVector(0.0f, 0.0f, 100.0f));
    std::string const strClimb =
        g_InteractPlainAni(Skeleton, bCString("OpenSarcophagusTrap"), g_strPhase_Ambient).GetText();
    // The climb is the only motion in this actor, and it must be written before the skeleton gets
    // its body.
    g_WriteCombatTestActor(m_Game, {{strClimb.c_str(), 1.0f}});
    g_GiveAnimatedBody(Skeleton);
    Calls();
    // Starts the routine directly on a visible skeleton, without a trap. Hiding is done by the
    // sarcophagus and is not repeated here, so the log shows just the later switch back on.
    EXPECT_EQ(Call("Rtn_Sarcophagus_Spawn", Skeleton, None), 1);
    EXPECT_EQ(State(Skeleton), "ZS_Sarcophagus_Trap");
    std::vector<std::string> arrLines = Frames(Skeleton, 1);
    EXPECT_TRUE(Of(arrLines, "EnableRendering").empty()) << "still hidden in the first step";
    // Hidden, its body already plays the climb out, ten times over.
    EXPECT_EQ(g_BodyMotion(Skeleton), strClimb);
    ASSERT_NE(g_BodyPlay(Skeleton), nullptr);
    EXPECT_EQ(g_BodyPlay(Skeleton)->GetNumLoops(), 10);
    // Three more frames of 50 ms add 150 ms, enough for the wait to run out and for the skeleton
    // to appear, arm itself and attack.
    arrLines = Frames(Skeleton, 3);
    EXPECT_TRUE(Has(arrLines, "EnableRendering:Skeleton:1"));
    EXPECT_EQ(std::string(Routine(Skeleton)->GetRoutine().GetScriptName().GetText()), "ContinueRoutine");
    EXPECT_EQ(ModeOf(Skeleton), static_cast<gEAIMode>(10)) << "attacks";
    EXPECT_EQ(TargetName(Skeleton), "PC_Hero");
    // Takes the fixed frame length back, since the source is set for the class and would otherwise
    // reach into the next test.
    gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
}

// The dig: found, the floor checked, the shovel, the dig loop exactly
// three times between Begin and End, then the treasure raised ("Up", the
// report once); without a shovel it stops after the check, still "Down".
TEST_F(Containers, PirateTreasureDigsThreeLoops)
{
    // Two runs with a new player and a new treasure each. The first player owns a shovel, the
    // second does not, and the same checks read both through bShovel.
    for (bool bShovel : {true, false})
    {
        Entity const Player = User();
        if (bShovel)
            Give(Player, MakeItem("It_Shovel", gEItemUseType_None));
        Entity const Treasure =
            Object("Treasure", gEInteractionUseType_PirateTreasure, "", "Interact_Player_PirateTreasure");
        Graph(Treasure, {"Down", "Up"});
        ASSERT_TRUE(Begin(Player, Treasure));
        Entity::PlayRandomNumbers({1});
        Calls();
        // Four frames must hold the complete dig. With the shovel that is eight plays: one for
        // checking the floor, five for digging and two for raising the treasure.
        std::vector<std::string> const arrLines = Frames(Player, 4);
        // Checking the floor comes before the shovel is asked for, so this entry is expected in
        // both runs. Without a shovel it stays the only one.
        std::vector<std::string>       arrExpected{
            g_InteractPlainAni(Player, g_strAction_CheckFloor, g_strPhase_Begin).GetText() + std::string(":None")};
        if (bShovel)
        {
            // The phases are listed one by one because the number of loops is the point: two or
            // four Loop entries would fail the comparison.
            for (bCString const * pPhase :
                 {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_Loop, &g_strPhase_Loop, &g_strPhase_End})
                arrExpected.push_back(
                    std::string(g_InteractPlainAni(Player, g_strAction_DigGround, *pPhase).GetText()) + ":None");
            for (bCString const * pPhase : {&g_strPhase_Begin, &g_strPhase_End})
                arrExpected.push_back(
                    std::string(g_InteractPlainAni(Player, g_strAction_PirateTreasure, *pPhase).GetText()) + ":None");
        }
        EXPECT_EQ(Played(arrLines), arrExpected) << bShovel;
        std::vector<std::string> const arrSpoken = Of(arrLines, "StartSaySVM");
        // Both runs speak twice, first about the find and then about its outcome. The assertion
        // protects the two indexed reads that follow.
        ASSERT_EQ(arrSpoken.size(), 2u) << bShovel;
        EXPECT_EQ(arrSpoken[0], "StartSaySVM:PC_Hero:PC_Hero:FoundTreasure:0:0");
        // Matches the beginning of the line. The raised treasure has several variants, so its name
        // is cut off after the first digit, while the missing shovel has one full line.
        EXPECT_EQ(arrSpoken[1].rfind(bShovel ? "StartSaySVM:PC_Hero:PC_Hero:RaiseTreasure0"
                                             : "StartSaySVM:PC_Hero:PC_Hero:NoShovel:0:0",
                                     0),
                  0u)
            << arrSpoken[1];
        // The same value is expected with and without the shovel, so finding the treasure is
        // enough to change how it is named in focus.
        EXPECT_EQ(PSInteraction(Treasure).GetFocusNameType(), 4) << bShovel;
        EXPECT_EQ(Heading(Treasure), bShovel ? "Up" : "Down");
        EXPECT_EQ(Of(arrLines, "OnHandleRaiseTreasure").size(), bShovel ? 1u : 0u);
        // Compares two truth values, so the test fails if the shovel is not held and also if it
        // turns up for a player who has none.
        EXPECT_EQ(Has(arrLines, "HoldItems:PC_Hero:It_Shovel:"), bShovel);
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal:1")) << bShovel;
        // The run without a shovel must hand the player back as well, and exactly once, although
        // it leaves the interaction early.
        EXPECT_EQ(Resumed().size(), 1u) << bShovel;
    }
}
