// The player's routine: the opening scene of a new game, the way back to
// plain routine life, and the player state that fits the open screen, the
// transformation and the weapon in hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "game/combat/ts_combatenums.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // The player states another part of the library owns: each records that
    // it ran.
    template <char const * NAME>
    TSBool PlayerStateStub(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        scriptworld::CallLog().push_back(std::string("Ran:") + NAME);
        return TSTrue;
    }

#define TS_PLAYER_STATES(X)                                                                                            \
    X(PS_Normal)                                                                                                       \
    X(PS_Melee)                                                                                                        \
    X(PS_Magic)                                                                                                        \
    X(PS_Cast)                                                                                                         \
    X(PS_Bow)                                                                                                          \
    X(PS_CrossBow)                                                                                                     \
    X(PS_Inventory)                                                                                                    \
    X(PS_Equipment)                                                                                                    \
    X(PS_Levitate)                                                                                                     \
    X(PS_Nautilus)                                                                                                     \
    X(PS_Beast)                                                                                                        \
    X(PS_WaitForTransformEnd)

#define TS_PLAYER_STATE_NAME(NAME) inline constexpr char g_acPlayerState##NAME[] = #NAME;
    TS_PLAYER_STATES(TS_PLAYER_STATE_NAME)
#undef TS_PLAYER_STATE_NAME

    float PlayerFrameSeconds()
    {
        return 0.1f;
    }

    class PlayerRoutine : public CReactionWorld
    {
    protected:
        PlayerRoutine()
            : CReactionWorld({"IsInPlayerParty", "EquipBestWeapons", "Reset", "PerceiveItem", "AssessWeaponOwner",
                              "RemoveNonCombatItems", "IsPlayerNautilus", "IsPlayerBeast", "IsPlayerLevitating",
                              "_AI_StandUp", "OnQuestChange"})
        {
        }
        void SetUp() override
        {
#define TS_PLAYER_STATE_STUB(NAME)                                                                                     \
    {                                                                                                                  \
        gSScriptRegistryEntry Entry;                                                                                   \
        Entry.m_strName       = #NAME;                                                                                 \
        Entry.m_strSourcePath = __FILE__;                                                                              \
        Entry.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(&PlayerStateStub<g_acPlayerState##NAME>);   \
        m_Stubs.m_arrAIStates.Add(Entry);                                                                              \
    }
            TS_PLAYER_STATES(TS_PLAYER_STATE_STUB)
#undef TS_PLAYER_STATE_STUB
            CReactionWorld::SetUp();
            Entity::SetRestorePlayerCombatMode(gECombatMode_None);
            for (char const * pcName : {"Gamestart", "DemoActive", "InteractCombatMode"})
                InfoSystem::RemoveGameVariable(bCString(pcName));
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            Entity::SetRestorePlayerCombatMode(gECombatMode_None);
            CReactionWorld::TearDown();
        }

        static std::string Task(Entity const & a_Self)
        {
            return Routine(a_Self)->GetCurrentTask().GetText();
        }
        static void OpenPage(int a_iPage)
        {
            gCHudSystem2::GetInstance()->Open(static_cast<gEHudPage>(a_iPage));
        }
        // One frame of the player's own unit: a pending instruction, the
        // state on top of the stack, or the routine when there is none.
        static void Frame(Entity const & a_Self)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.ProcessScript();
        }
        // An item of that use type in the player's inventory; its index.
        TSI32 Give(Entity const & a_Self, char const * a_pcName, gEItemUseType a_enuUse)
        {
            MakeItem(a_pcName, a_enuUse);
            return PSInventory(a_Self).AssureItems(Template(bCString(a_pcName)), 1, gEStackType_Normal);
        }
        // The player as the routine tests need him: his hands can hold.
        Entity Player()
        {
            Entity const Self = Hero();
            Add<eCAnimation_PS>(Self);
            return Self;
        }
    };

    // The player with the library's own plain state (no stubs for it).
    class PlayerPlainState : public CReactionWorld
    {
    protected:
        PlayerPlainState() : CReactionWorld({"IsInPlayerParty", "EquipBestWeapons", "Reset", "OnQuestChange"}) {}
        void TearDown() override
        {
            Input::SetActionKeyScript(bCString("OnPlayerGameKeyPressed"));
            CReactionWorld::TearDown();
        }
    };
} // namespace

// The player's own states take the keys back from the handler the opening
// scene left them with (each installs its input script), and the
// characters round the player perceive him through "OnPlayer" once the
// state has reached its loop.
TEST_F(PlayerPlainState, GivesTheKeysBackAndLetsTheCharactersPerceiveThePlayer)
{
    Entity const Self = Hero();
    struct SCase
    {
        char const * m_pcState;
        char const * m_pcLoop;
        char const * m_pcInput;
    };
    for (SCase const & Case : {SCase{"PS_Normal", "PS_Normal_Loop", "OnNormalHandleInput"},
                               SCase{"PS_Melee", "PS_Melee_Loop", "OnMeleeHandleInput"}})
    {
        if (Case.m_pcState == std::string("PS_Melee"))
        {
            // A sword in the right hand: the melee state keeps it.
            auto * pInventory =
                static_cast<gCInventory_PS *>(Self.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
            TSI32 const iSword = pInventory->CreateItems(MakeItem("It_Sword", gEItemUseType_1H), 1, gEStackType_Normal);
            pInventory->GetStack(iSword)->SetSlot(gESlot_RightHand);
        }
        Input::SetActionKeyScript(bCString("OnGameStartHandleInput"));
        Routine(Self)->AISetTaskCallback(bCString("NULL"));
        StartAIState(Self, None, gEAIMode_Routine, bCString(Case.m_pcState));
        gCScriptProcessingUnit & Unit = Routine(Self)->GetSPU();
        Unit.SetSelfEntity(Self.GetInstance());
        for (int iFrame = 0; iFrame < 20 && Routine(Self)->GetCurrentState() != bCString(Case.m_pcLoop); ++iFrame)
            Unit.ProcessScript();
        EXPECT_STREQ(Routine(Self)->GetCurrentState().GetText(), Case.m_pcLoop);
        EXPECT_STREQ(Input::GetActionKeyScript().GetText(), Case.m_pcInput);
        EXPECT_STREQ(Routine(Self)->AIGetTaskCallback().GetText(), "OnPlayer") << Case.m_pcState;
        EXPECT_STREQ(Routine(Self)->GetCurrentTask().GetText(), Case.m_pcState);

        // The loop keeps both.
        Unit.ProcessScript();
        EXPECT_STREQ(Input::GetActionKeyScript().GetText(), Case.m_pcInput);
        EXPECT_STREQ(Routine(Self)->AIGetTaskCallback().GetText(), "OnPlayer") << Case.m_pcState;
    }
}

// With "Gamestart" the routine passes the base reset first: only a player
// reset to routine life gets PS_Routine, a dead one stays dead and one
// knocked down stands up. Without it the opening scene starts, in Talk.
TEST_F(PlayerRoutine, RtnPlayerPlaysTheOpeningSceneOnceAndThenResumesThroughTheReset)
{
    struct SCase
    {
        bool         bGamestart;
        gEAIMode     enuMode;
        char const * pcTask;
        gEAIMode     enuAfter;
    };
    SCase const arrCases[] = {
        {false, gEAIMode_Routine, "PS_Gamestart", gEAIMode_Talk},
        {true, gEAIMode_Routine, "PS_Routine", gEAIMode_Routine},
        {true, gEAIMode_Talk, "PS_Routine", gEAIMode_Routine},
        {true, gEAIMode_Dead, "ZS_Dead", gEAIMode_Dead},
        {true, gEAIMode_Down, "ZS_StandUp", gEAIMode_Sender},
    };
    Entity const Self = Player();
    for (SCase const & Case : arrCases)
    {
        if (Case.bGamestart)
            InfoSystem::SetGameVariable(bCString("Gamestart"), 1);
        else
            InfoSystem::RemoveGameVariable(bCString("Gamestart"));
        Routine(Self)->SetAIMode(Case.enuMode);
        Routine(Self)->SetCurrentTask(bCString());
        PSParty(Self).SetPartyName(bCString());
        EXPECT_EQ(Call("Rtn_Player", Self), 1) << Case.pcTask;
        EXPECT_EQ(Task(Self), Case.pcTask);
        EXPECT_EQ(ModeOf(Self), Case.enuAfter) << Case.pcTask;
        EXPECT_STREQ(PSParty(Self).GetPartyName().GetText(), "Player") << Case.pcTask;
    }

    // Only the hero's own entity joins the party "Player".
    Entity const Double = Fighter("Double");
    EXPECT_EQ(Call("Rtn_Player", Double), 1);
    EXPECT_STREQ(PSParty(Double).GetPartyName().GetText(), "");
}

TEST_F(PlayerRoutine, TransformedAndLevitatingEntries)
{
    Entity const Self = Player();
    EXPECT_EQ(Call("Rtn_PlayerTransformed", Self), 1);
    EXPECT_EQ(Task(Self), "PS_WaitForTransformEnd");
    EXPECT_EQ(ModeOf(Self), gEAIMode_Sender);

    Routine(Self)->SetAIMode(gEAIMode_Routine);
    EXPECT_EQ(Call("Rtn_PlayerLevitating", Self), 1);
    EXPECT_EQ(Task(Self), "PS_Levitate");
    EXPECT_EQ(ModeOf(Self), gEAIMode_Routine);

    Routine(Self)->SetAIMode(gEAIMode_Dead);
    EXPECT_EQ(Call("Rtn_PlayerLevitating", Self), 0);
    EXPECT_EQ(Task(Self), "ZS_Dead");
    EXPECT_EQ(ModeOf(Self), gEAIMode_Dead);
}

// The transformations first, then the equipment screen, then the
// inventory, then the weapon; after an interaction the inventory comes
// before the equipment. Both ask only for the player.
TEST_F(PlayerRoutine, TheResumeScriptsTakeTheScreensInTheirOrder)
{
    struct SCase
    {
        char const * pcScript;
        bool         bNautilus, bBeast, bLevitating, bCharacter, bInventory;
        char const * pcTask;
        gEAIMode     enuMode;
    };
    SCase const arrCases[] = {
        {"ResumePlayerTask", true, true, true, true, true, "PS_Nautilus", gEAIMode_Routine},
        {"ResumePlayerTask", false, true, true, true, true, "PS_Beast", gEAIMode_Routine},
        {"ResumePlayerTask", false, false, true, true, true, "PS_Levitate", gEAIMode_Routine},
        {"ResumePlayerTask", false, false, false, true, true, "PS_Equipment", gEAIMode_Talk},
        {"ResumePlayerTask", false, false, false, false, true, "PS_Inventory", gEAIMode_Routine},
        {"ResumePlayerTask", false, false, false, false, false, "PS_Normal", gEAIMode_Routine},
        {"ResumePlayerTaskAfterInteract", true, true, true, true, true, "PS_Inventory", gEAIMode_Routine},
        {"ResumePlayerTaskAfterInteract", false, false, false, true, false, "PS_Equipment", gEAIMode_Talk},
        {"ResumePlayerTaskAfterInteract", true, true, true, false, false, "PS_Normal", gEAIMode_Routine},
    };
    Entity const   Self = Player();
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    ASSERT_NE(pHud, nullptr);
    for (SCase const & Case : arrCases)
    {
        std::string const strWhat = std::string(Case.pcScript) + " -> " + Case.pcTask;
        Answer("IsPlayerNautilus", Case.bNautilus ? 1 : 0);
        Answer("IsPlayerBeast", Case.bBeast ? 1 : 0);
        Answer("IsPlayerLevitating", Case.bLevitating ? 1 : 0);
        for (int iPage : {2, 3})
            pHud->Close(static_cast<gEHudPage>(iPage));
        if (Case.bInventory)
            OpenPage(2);
        if (Case.bCharacter)
            OpenPage(3);
        Routine(Self)->SetAIMode(gEAIMode_Sender);
        Calls();
        EXPECT_EQ(Call(Case.pcScript, Self), 1) << strWhat;
        EXPECT_EQ(Task(Self), Case.pcTask) << strWhat;
        EXPECT_EQ(ModeOf(Self), Case.enuMode) << strWhat;
        // The plain resume puts away what is no weapon first.
        EXPECT_EQ(CallsOf("RemoveNonCombatItems").size(), std::string(Case.pcScript) == "ResumePlayerTask" ? 1u : 0u)
            << strWhat;
    }

    Entity const Npc = Fighter("Npc");
    Routine(Npc)->SetCurrentTask(bCString("ZS_Smith"));
    for (char const * pcScript : {"ResumePlayerTask", "ResumePlayerRangedTask", "ResumePlayerTaskAfterInteract"})
    {
        Calls();
        EXPECT_EQ(Call(pcScript, Npc), 0) << pcScript;
        EXPECT_EQ(Task(Npc), "ZS_Smith") << pcScript;
        EXPECT_TRUE(Calls().empty()) << pcScript;
    }
}

// Without a screen open the weapon decides. A combat mode put aside for
// the player's return (Melee, Ranged, Magic) wins once over the weapon in
// hand and is cleared; Cast and None are never taken from it.
TEST_F(PlayerRoutine, TheWeaponDecidesAndAPutAsideModeCountsOnce)
{
    Entity const Self   = Player();
    TSI32 const  iSword = Give(Self, "It_Sword", gEItemUseType_1H);
    TSI32 const  iRune  = Give(Self, "It_Rune", gEItemUseType_MagicMissile);
    TSI32 const  iCast  = Give(Self, "It_Cast", gEItemUseType_Cast);
    TSI32 const  iBow   = Give(Self, "It_Bow", gEItemUseType_Bow);
    PSInventory  Inventory(Self);
    struct SHands
    {
        TSI32        iLeft, iRight;
        gECombatMode enuMode;
        char const * pcTask;
    };
    SHands const arrHands[] = {
        {-1, -1, gECombatMode_None, "PS_Normal"},       {-1, iSword, gECombatMode_Melee, "PS_Melee"},
        {iRune, -1, gECombatMode_Magic, "PS_Magic"},    {iCast, -1, gECombatMode_Cast, "PS_Cast"},
        {iBow, -1, gECombatMode_Ranged, "PS_CrossBow"},
    };
    for (SHands const & Hands : arrHands)
    {
        ASSERT_TRUE(Inventory.HoldStacks(Hands.iLeft, Hands.iRight) || (Hands.iLeft < 0 && Hands.iRight < 0));
        ASSERT_EQ(PSCombatSystem(Self).GetCombatMode(), Hands.enuMode) << Hands.pcTask;
        EXPECT_EQ(Call("ResumePlayerTask", Self), 1);
        EXPECT_EQ(Task(Self), Hands.pcTask) << "the bow is held, not equipped as the ranged weapon";
    }

    ASSERT_TRUE(Inventory.HoldStacks(-1, iSword));
    struct SRestore
    {
        gECombatMode enuRestore;
        char const * pcFirst;
        gECombatMode enuLeft;
    };
    SRestore const arrRestores[] = {
        {gECombatMode_Magic, "PS_Magic", gECombatMode_None},  {gECombatMode_Ranged, "PS_CrossBow", gECombatMode_None},
        {gECombatMode_Melee, "PS_Melee", gECombatMode_None},  {gECombatMode_Cast, "PS_Melee", gECombatMode_Cast},
        {gECombatMode_Carry, "PS_Melee", gECombatMode_Carry},
    };
    for (SRestore const & Case : arrRestores)
    {
        Entity::SetRestorePlayerCombatMode(Case.enuRestore);
        Routine(Self)->SetCurrentTask(bCString());
        EXPECT_EQ(Call("ResumePlayerTask", Self), 1);
        EXPECT_EQ(Task(Self), Case.pcFirst) << Case.enuRestore;
        EXPECT_EQ(Entity::GetRestorePlayerCombatMode(), Case.enuLeft) << Case.enuRestore;
    }
    // Used once: the sword in hand decides again.
    Entity::SetRestorePlayerCombatMode(gECombatMode_Magic);
    Call("ResumePlayerTask", Self);
    EXPECT_EQ(Task(Self), "PS_Magic");
    ASSERT_TRUE(Inventory.HoldStacks(-1, -1));
    Call("ResumePlayerTask", Self);
    EXPECT_EQ(Task(Self), "PS_Normal");
}

// A bow equipped as the ranged weapon gives PS_Bow; a crossbow there, or no
// ranged weapon at all, PS_CrossBow. After an interaction the mode it began
// in comes back the same way.
TEST_F(PlayerRoutine, OnlyABowInTheRangedSlotGivesTheBowState)
{
    Entity const Self = Player();
    PSInventory  Inventory(Self);
    EXPECT_EQ(Call("ResumePlayerRangedTask", Self), 1);
    EXPECT_EQ(Task(Self), "PS_CrossBow") << "no ranged weapon";
    EXPECT_EQ(ModeOf(Self), gEAIMode_Routine);

    TSI32 const iCrossBow = Give(Self, "It_CrossBow", gEItemUseType_CrossBow);
    ASSERT_TRUE(Inventory.EquipStack(iCrossBow));
    ASSERT_EQ(Inventory.GetEquipSlotStack(gEEquipSlot_RangedWeapon), iCrossBow);
    Call("ResumePlayerRangedTask", Self);
    EXPECT_EQ(Task(Self), "PS_CrossBow");

    TSI32 const iBow = Give(Self, "It_Bow", gEItemUseType_Bow);
    ASSERT_TRUE(Inventory.EquipStack(iBow));
    ASSERT_EQ(Inventory.GetEquipSlotStack(gEEquipSlot_RangedWeapon), iBow);
    Call("ResumePlayerRangedTask", Self);
    EXPECT_EQ(Task(Self), "PS_Bow");

    struct SCase
    {
        int          iMode; // -1: the variable is absent
        char const * pcTask;
    };
    SCase const arrCases[] = {{2, "PS_Melee"},  {3, "PS_Bow"},    {4, "PS_Magic"},
                              {5, "PS_Normal"}, {1, "PS_Normal"}, {-1, "PS_Normal"}};
    for (SCase const & Case : arrCases)
    {
        if (Case.iMode < 0)
            InfoSystem::RemoveGameVariable(bCString("InteractCombatMode"));
        else
            InfoSystem::SetGameVariable(bCString("InteractCombatMode"), Case.iMode);
        EXPECT_EQ(Call("ResumePlayerTaskAfterInteract", Self), 1);
        EXPECT_EQ(Task(Self), Case.pcTask) << Case.iMode;
    }
}

// PS_Routine stands the player up before it chooses his state; while the
// stand-up runs nothing is chosen.
TEST_F(PlayerRoutine, PSRoutineStandsUpFirst)
{
    Entity const Self                       = Player();
    int          iPending                   = 2;
    scriptworld::AIAnswers()["_AI_StandUp"] = [&iPending](bTObjStack<gScriptRunTimeSingleState> &,
                                                          gCScriptProcessingUnit *) -> TSBool
    {
        scriptworld::CallLog().push_back("_AI_StandUp");
        return iPending-- > 0 ? TSFalse : TSTrue;
    };
    PSRoutine(Self).AISetTask(bCString("PS_Routine"));
    Calls();
    for (int i = 0; i < 2; ++i)
        Frame(Self);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"_AI_StandUp", "_AI_StandUp"}));
    EXPECT_EQ(Task(Self), "PS_Routine");
    Frame(Self);
    std::vector<std::string> const arrCalls = Calls();
    ASSERT_GE(arrCalls.size(), 2u);
    EXPECT_EQ(arrCalls[0], "_AI_StandUp");
    EXPECT_EQ(arrCalls[1], "RemoveNonCombatItems:PC_Hero:None:0");
    EXPECT_EQ(Task(Self), "PS_Normal");
}

// A new game from its first routine call: the variable, the cameras, the
// voice lines and the animations in their order, 5 s and 3 s of waiting,
// the tutorial and the first quest, and then the player's plain state.
TEST_F(PlayerRoutine, ANewGamePlaysTheOpeningSceneAndStartsTheFirstQuest)
{
    Entity const     Self     = Player();
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Player_LookForSurvivers"));
    ASSERT_TRUE(pManager->AddQuest(pQuest));
    pQuest->ReleaseReference();
    ASSERT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Open);

    // His body has an actor, and the scene's opening loop a motion file.
    std::string const strLoop = Self.GetAni(bCString("GameStart"), bCString("Loop"), 1, false, 0, 0).GetText();
    g_WriteCombatTestActor(m_Game, {{strLoop.c_str(), 1.0f}});
    ASSERT_NE(g_BodyOf(Self), nullptr);
    g_MakeBodyActor(*g_BodyOf(Self));
    Routine(Self)->SetRoutine(eCScriptProxyScript(bCString("Rtn_Player")));
    gCScriptProcessingUnit::SetFrameSecondsSource(&PlayerFrameSeconds);
    ScriptLog::Take();
    Calls();
    // The motion on his body while the first wait holds the scene.
    std::string strWaitingMotion;
    // The lines of the scene, each with the frame it came in.
    std::vector<std::string>       arrScene;
    std::vector<int>               arrFrames;
    std::vector<std::string> const arrKinds = {"Open",
                                               "SetForceGroundAlignment",
                                               "SetCameraTarget",
                                               "SetCurrentCameraByName",
                                               "StartPlayAni",
                                               "PlayAni",
                                               "Wait",
                                               "StartSaySVM",
                                               "StopCurrentEvent",
                                               "StartEvent"};
    int                            iFrame   = 0;
    for (; iFrame < 200 && Task(Self) != "PS_Normal"; ++iFrame)
    {
        Frame(Self);
        if (iFrame == 0)
        {
            EXPECT_EQ(Task(Self), "PS_Gamestart");
            EXPECT_EQ(ModeOf(Self), gEAIMode_Talk);
            EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("Gamestart"))) << "set by the scene itself";
        }
        for (std::string const & strLine : ScriptLog::Take())
            for (std::string const & strKind : arrKinds)
                if (strLine.compare(0, strKind.size() + 1, strKind + ":") == 0)
                {
                    arrScene.push_back(strLine);
                    arrFrames.push_back(iFrame);
                    if (strLine == "Wait:PC_Hero:5000")
                        strWaitingMotion = g_BodyMotion(Self);
                }
        if (Task(Self) == "PS_Gamestart")
        {
            EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Gamestart")), iFrame == 0 ? 0 : 1) << iFrame;
        }
    }
    ASSERT_EQ(Task(Self), "PS_Normal") << "the scene did not end";
    EXPECT_EQ(ModeOf(Self), gEAIMode_Routine);

    EXPECT_EQ(strWaitingMotion, strLoop) << "he lies in the opening loop while the scene waits";
    std::string const strLookUp  = Self.GetAni(bCString("GameStart"), bCString("LookUp"), 1, false, 0, 0).GetText();
    std::string const strStandUp = Self.GetAni(bCString("GameStart"), bCString("StandUp"), 1, false, 0, 0).GetText();
    std::vector<std::string> const arrExpected = {
        "Open:None:1",
        "SetForceGroundAlignment:PC_Hero:1",
        "SetCameraTarget:PC_Hero:PC_Hero",
        "SetCurrentCameraByName:PC_Hero:cam_CS_Gamestart_01:1",
        "StartPlayAni:PC_Hero:" + strLoop + ":-1:0:1:0:0",
        "Wait:PC_Hero:5000",
        "SetCameraTarget:PC_Hero:PC_Hero",
        "SetCurrentCameraByName:PC_Hero:cam_CS_Gamestart_02:0",
        "StartSaySVM:PC_Hero:PC_Hero:GamestartSigh:0:0",
        "PlayAni:PC_Hero:" + strLookUp + ":None:0:1:0:0",
        "SetCameraTarget:PC_Hero:PC_Hero",
        "SetCurrentCameraByName:PC_Hero:cam_CS_Gamestart_03",
        "SetForceGroundAlignment:PC_Hero:0",
        "StartSaySVM:PC_Hero:PC_Hero:GamestartStandUp:0:0",
        "PlayAni:PC_Hero:" + strStandUp + ":None:0:1:0:0",
        "StartSaySVM:PC_Hero:PC_Hero:Gamestart:0:0",
        "StopCurrentEvent:None:0",
        "StartEvent:None:firstplayermission:1",
        "Wait:PC_Hero:3000",
    };
    EXPECT_EQ(arrScene, arrExpected);
    // The waits hold the scene 5 s (50 frames of 100 ms) and 3 s.
    auto const FrameOf = [&](std::string const & a_strLine)
    {
        for (std::size_t i = 0; i < arrScene.size(); ++i)
            if (arrScene[i] == a_strLine)
                return arrFrames[i];
        return -1000;
    };
    int const iSecondCamera = FrameOf("SetCurrentCameraByName:PC_Hero:cam_CS_Gamestart_02:0");
    int const iFirstWait    = FrameOf("Wait:PC_Hero:5000");
    EXPECT_GE((iSecondCamera - iFirstWait) * 100, 5000);
    EXPECT_LE((iSecondCamera - iFirstWait) * 100, 5100);
    int const iLastWait = FrameOf("Wait:PC_Hero:3000");
    EXPECT_GE((iFrame - 1 - iLastWait) * 100, 3000);
    EXPECT_LE((iFrame - 1 - iLastWait) * 100, 3100);

    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Running);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Gamestart")), 1);
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("DemoActive")));
    // The scene's end went through PS_Routine: up, then the plain state.
    std::vector<std::string> const arrCalls = Calls();
    ASSERT_GE(arrCalls.size(), 5u);
    std::vector<std::string> const arrTail(arrCalls.end() - 5, arrCalls.end());
    EXPECT_EQ(arrTail, (std::vector<std::string>{"_AI_StandUp", "RemoveNonCombatItems:PC_Hero:None:0",
                                                 "IsPlayerNautilus:PC_Hero:None:0", "IsPlayerBeast:PC_Hero:None:0",
                                                 "IsPlayerLevitating:PC_Hero:None:0"}));
    EXPECT_EQ(std::count_if(arrCalls.begin(), arrCalls.end(),
                            [](std::string const & a_strCall) { return a_strCall.rfind("OnQuestChange:", 0) == 0; }),
              1)
        << "the quest's status changed once";

    // The next routine call of the game resumes instead of replaying.
    Routine(Self)->SetCurrentTask(bCString());
    EXPECT_EQ(Call("Rtn_Player", Self), 1);
    EXPECT_EQ(Task(Self), "PS_Routine");
}

// The demonstration starts without the scene: both variables, the weapon
// skills at 3, the normal camera and half a second before PS_Routine.
TEST_F(PlayerRoutine, TheDemonstrationStartSkipsTheScene)
{
    Entity const Self = Player();
    PSSkills(Self).Modify(gESkill_Combat_Sword, 1, gESkillModifier_SetToValue);
    gCScriptProcessingUnit::SetFrameSecondsSource(&PlayerFrameSeconds);
    PSRoutine(Self).AISetTask(bCString("PS_Gamestart_Demo"));
    ScriptLog::Take();
    Frame(Self);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Gamestart")), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("DemoActive")), 1);
    for (gESkill const enuSkill : {gESkill_Combat_Sword, gESkill_Combat_Axe, gESkill_Combat_Staff})
        EXPECT_EQ(PSSkills(Self).GetBase(enuSkill), 3) << enuSkill;
    EXPECT_EQ(Logged("SetCurrentCameraByName"),
              std::vector<std::string>{"SetCurrentCameraByName:PC_Hero:cam_normal:1"});
    int iFrames = 0;
    for (; iFrames < 20 && Task(Self) == "PS_Gamestart_Demo"; ++iFrames)
        Frame(Self);
    EXPECT_EQ(iFrames, 5) << "500 ms of 100 ms frames";
    // PS_Routine ran at once in the same frame and chose the plain state.
    EXPECT_STREQ(Routine(Self)->GetLastTask().GetText(), "PS_Routine");
    EXPECT_EQ(Task(Self), "PS_Normal");
    EXPECT_EQ(ModeOf(Self), gEAIMode_Routine);
    EXPECT_EQ(Call("AssureGameStartConditions_Demo", Self), 1);
}

#undef TS_PLAYER_STATES
