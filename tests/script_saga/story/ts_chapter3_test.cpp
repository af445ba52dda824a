// The third chapter's callbacks: the guards setting off half a second
// apart (the dead left out of the count), the winch, crypt and drawbridge
// tests by their state graphs, the guards turning hostile (the dead and
// Rufus left as they are), the change to the chapter, the lizards' attack
// and the Don's people back in the harbour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psdoor.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "game/interaction/ts_door_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class ChapterThree : public CInteractionWorld
    {
    protected:
        ChapterThree() : CInteractionWorld({"ContinueRoutine", "Kill", "OnChapterChange_GiveTradeInv"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            gCStateGraph_PS::SetClassProcessing(TSTrue);
            User();
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            CInteractionWorld::TearDown();
        }
        gCQuest * Quest(char const * a_pcName, gEQuestStatus a_enuStatus)
        {
            gCQuest * pQuest = gCQuestManager::GetInstance()->GetQuest(bCString(a_pcName));
            if (!pQuest)
            {
                pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
                pQuest->SetFileTitleA(bCString(a_pcName));
                EXPECT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
                pQuest->ReleaseReference();
            }
            pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(a_enuStatus));
            return pQuest;
        }
        static gEQuestStatus StatusOf(char const * a_pcName)
        {
            gCQuest const * pQuest = gCQuestManager::GetInstance()->GetQuest(bCString(a_pcName));
            return pQuest ? pQuest->GetStatus().GetValue() : gEQuestStatus_Count;
        }
        // An object whose state graph knows the states, in the first.
        Entity Graph(char const * a_pcName, std::vector<char const *> const & a_arrStates)
        {
            Entity const Object(Make(a_pcName));
            auto *       pGraph = Add<gCStateGraph_PS>(Object);
            for (char const * pcState : a_arrStates)
                pGraph->InsertNewState(bCString(pcState));
            for (char const * pcFrom : a_arrStates)
                for (char const * pcTo : a_arrStates)
                    if (std::string(pcFrom) != pcTo)
                        pGraph->GetStateByName(bCString(pcFrom))->AddTransition(pGraph->GetStateByName(bCString(pcTo)));
            pGraph->SetCurrentState(pGraph->GetStateByName(bCString(a_arrStates[0])));
            Entity::ClearEntityLists();
            return Object;
        }
        static std::string StateOf(Entity const & a_Entity)
        {
            auto const *        pGraph = Get<gCStateGraph_PS>(a_Entity);
            gCStateGraphState * pEnd =
                pGraph ? gCStateGraph_PS::GetChainEnd(pGraph->GetCurrentState(), pGraph->GetStateCount()) : nullptr;
            return pEnd ? pEnd->GetName().GetText() : "-";
        }
        Entity Dead(char const * a_pcName) { return Fighter(a_pcName, gESpecies_Human, gEGuild_None, gEAIMode_Dead); }
        static bool Has(std::vector<std::string> const & a_arrLines, std::string const & a_strLine)
        {
            for (std::string const & strLine : a_arrLines)
                if (strLine == a_strLine)
                    return true;
            return false;
        }
    };
} // namespace

// With the third guard dead the fourth sets off after 1000 ms, not 1500;
// the dead one is left alone; all go friendly into the temple.
TEST_F(ChapterThree, GuardsEnterTheTempleOneAfterAnother)
{
    Entity const Vince = Fighter("Vince");
    Entity const Kato  = Fighter("Kato");
    Entity const Ash   = Dead("Ash");
    Entity const Rufus = Fighter("Rufus");
    Routine(Ash)->SetAIDelay(-7);
    EXPECT_EQ(Call("OnQuestRunning_InqsEnterTemple", None), 1);
    EXPECT_EQ(Entity::GetCurrentChapter(), 3);
    struct SCase
    {
        Entity m_Guard;
        TSI32  m_iDelay;
    };
    for (SCase const & Case : {SCase{Vince, 0}, SCase{Kato, 500}, SCase{Ash, -7}, SCase{Rufus, 1000}})
        EXPECT_EQ(Routine(Case.m_Guard)->GetAIDelay(), Case.m_iDelay) << ScriptLog::NameOf(Case.m_Guard);
    EXPECT_EQ(static_cast<gEAttitude>(Npc(Rufus)->GetAttitudeLock()), gEAttitude_Friendly);
    EXPECT_NE(static_cast<gEAttitude>(Npc(Ash)->GetAttitudeLock()), gEAttitude_Friendly);
}

// The tests read their objects' states.
TEST_F(ChapterThree, StateTests)
{
    struct SCase
    {
        char const * m_pcScript;
        char const * m_pcObject;
        char const * m_pcState;
        int          m_iResult;
    };
    SCase const arrCases[] = {
        {"OnQuestRunning_Inquisitor_RightWinch_Open", "Obj_EVT_Winch_TitanDungeon_RightWing", "Spun", 0},
        {"OnQuestRunning_Inquisitor_RightWinch_Open", "Obj_EVT_Winch_TitanDungeon_RightWing", "Released", 1},
        {"OnQuestRunning_Inquisitor_LeftWinch_Open", "Obj_EVT_Winch_TitanDungeon_LeftWing", "Spun", 0},
        {"OnQuestRunning_Inquisitor_LeftWinch_Open", "Obj_EVT_Winch_TitanDungeon_LeftWing", "Released", 1},
        {"OnQuestRunning_Abrax_FreeLibrary", "Obj_EVT_Door_Monastery_Secret_StoryLibrary", "Closed", 1},
        {"OnQuestRunning_Abrax_FreeLibrary", "Obj_EVT_Door_Monastery_Secret_StoryLibrary", "Opened", 0},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Object = Graph(Case.m_pcObject, {Case.m_pcState, "Other"});
        EXPECT_EQ(Call(Case.m_pcScript, None), Case.m_iResult) << Case.m_pcScript << " " << Case.m_pcState;
        static_cast<eCDynamicEntity *>(Object.GetInstance())->SetName(bCString("Gone"));
        Entity::ClearEntityLists();
    }
    EXPECT_EQ(Call("OnQuestRunning_Inquisitor_RightWinch_Open", None), 1) << "no winch at all";
    EXPECT_EQ(Call("OnQuestRunning_Abrax_FreeLibrary", None), 0);
}

// The first winch: nothing until the right winch is released; then Rufus
// goes to the left side with his amulet and dies, and the gate opens.
TEST_F(ChapterThree, FirstWinchReleased)
{
    Entity const Winch = Graph("Obj_EVT_Winch_TitanDungeon_RightWing", {"Spun", "Released"});
    Entity const Gate  = Graph("Obj_EVT_DungeonTitan_MainGate_LeftSide", {"Closed", "Opened"});
    Fighter("Rufus");
    MakeItem("It_Am_Rufus", gEItemUseType_Amulet);
    Calls();
    EXPECT_EQ(Call("OnQuestSuccess_Player_EntersFirstWinch", None), 1);
    EXPECT_TRUE(CallsOf("Kill").empty());
    EXPECT_EQ(StateOf(Gate), "Closed");
    Get<gCStateGraph_PS>(Winch)->SetCurrentState(Get<gCStateGraph_PS>(Winch)->GetStateByName(bCString("Released")));
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_Player_EntersFirstWinch", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLines, "PSNavigation.SetRoutine:Rufus:Titan_LeftSide"));
    EXPECT_EQ(CallsOf("Kill"), std::vector<std::string>{"Kill:None:Rufus:0"});
    EXPECT_EQ(StateOf(Gate), "Opened");
}

// All undead killed: with the drawbridge quest running the three attack
// groups move and the quest closes; without it only the crypt winch turns
// and the Inquisitor moves.
TEST_F(ChapterThree, KillsAllUndead)
{
    for (bool bRunning : {false, true})
    {
        Entity const Winch = Graph("Obj_EVT_Winch_State_Crypt", {"Released", "Spun"});
        Quest("Inquisitor_OpenDrawBridge", bRunning ? gEQuestStatus_Running : gEQuestStatus_Success);
        ScriptLog::Take();
        EXPECT_EQ(Call("OnQuestSuccess_Player_KillsAllUndead", None), 1);
        std::vector<std::string> const arrLines = ScriptLog::Take();
        EXPECT_EQ(StateOf(Winch), "Spun") << bRunning;
        static_cast<eCDynamicEntity *>(Winch.GetInstance())->SetName(bCString("Gone"));
        Entity::ClearEntityLists();
        if (!bRunning)
        {
            Fighter("Ash");
            Fighter("Inquisitor");
            Dead("Kato");
        }
        else
        {
            EXPECT_TRUE(Has(arrLines, "PSNavigation.SetRoutine:Ash:Titan_Crypt"));
            EXPECT_FALSE(Has(arrLines, "PSNavigation.SetRoutine:Kato:Titan_Crypt")) << "the dead stay";
            EXPECT_EQ(StatusOf("Inquisitor_OpenDrawBridge") == gEQuestStatus_Running, false);
        }
    }
    Quest("Inquisitor_OpenDrawBridge", gEQuestStatus_Success);
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_Player_KillsAllUndead", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_FALSE(Has(arrLines, "PSNavigation.SetRoutine:Ash:Titan_Crypt")) << "not running: the guards stay";
    EXPECT_TRUE(Has(arrLines, "PSNavigation.SetRoutine:Inquisitor:TitanLord"));
}

// Hostile guards: the Pirates' guild and no attitude lock, for the living
// and not for Rufus.
TEST_F(ChapterThree, GuardsBecomeHostile)
{
    Entity const Vince = Fighter("Vince");
    Entity const Kato  = Dead("Kato");
    Entity const Rufus = Fighter("Rufus");
    Npc(Vince)->SetAttitudeLock(bTPropertyContainer<gEAttitude>(gEAttitude_Friendly));
    EXPECT_EQ(Call("OnQuestSuccess_InqsBecomeHostile", None), 1);
    EXPECT_EQ(static_cast<gEGuild>(Npc(Vince)->GetGuild()), gEGuild_Pir);
    EXPECT_EQ(static_cast<gEAttitude>(Npc(Vince)->GetAttitudeLock()), gEAttitude_None);
    EXPECT_EQ(static_cast<gEGuild>(Npc(Kato)->GetGuild()), gEGuild_None);
    EXPECT_EQ(static_cast<gEGuild>(Npc(Rufus)->GetGuild()), gEGuild_None);
}

// The change: chapter 3, trade goods, Rufo fights as a monster, Rupert goes
// home, the portal quest succeeds, the third volcano burns.
TEST_F(ChapterThree, ChangeToChapterThree)
{
    Entity const Rufo   = Fighter("Rufo");
    Entity const Rupert = Fighter("Rupert");
    Make("Hlp_Story_RupertHut");
    effectstate::Known({"eff_volcano"});
    Entity const Old(Make("EFX_Kap2_Vulcan_Perm"));
    Entity const Perm(Make("EFX_Kap3_Vulcan_Perm"));
    Entity const Random(Make("EFX_Kap3_Vulcan_Random"));
    effectstate::GiveSwitchedEffect(Old, "eff_volcano", true);
    effectstate::GiveSwitchedEffect(Perm, "eff_volcano", false);
    effectstate::GiveSwitchedEffect(Random, "eff_volcano", false);
    Entity::ClearEntityLists();
    Quest("Inquisitor_OpenPortal", gEQuestStatus_Running);
    Calls();
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter3", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_EQ(Entity::GetCurrentChapter(), 3);
    EXPECT_EQ(CallsOf("OnChapterChange_GiveTradeInv").size(), 1u);
    EXPECT_EQ(static_cast<gEDamageCalculationType>(Npc(Rufo)->GetDamageCalculationType()),
              gEDamageCalculationType_Monster);
    EXPECT_EQ(static_cast<gEAttitude>(Npc(Rupert)->GetAttitudeLock()), gEAttitude_Friendly);
    EXPECT_TRUE(Has(arrLines, "Teleport:Rupert:Hlp_Story_RupertHut"));
    EXPECT_EQ(StatusOf("Inquisitor_OpenPortal"), gEQuestStatus_Success);
    EXPECT_TRUE(effectstate::RunningAt(Old).empty()) << "the second chapter's volcano is out";
    EXPECT_EQ(effectstate::RunningAt(Perm), std::vector<std::string>{"eff_volcano"});
    EXPECT_EQ(effectstate::RunningAt(Random), std::vector<std::string>{"eff_volcano"});
}

// The lizards' attack: Bronco dies unless he fled; the novices die; the
// defenders take up their defence. The Don's return closes the harbour's
// quests, the first and the last of the list among them.
TEST_F(ChapterThree, LizardAttackAndTheDonsReturn)
{
    struct SCase
    {
        bool m_bFled;
        bool m_bKilled;
    };
    for (SCase const & Case : {SCase{true, false}, SCase{false, true}})
    {
        Entity const Bronco = Fighter("Bronco");
        if (Case.m_bFled)
            InfoSystem::SetGameVariable(bCString("Bronco_Flee"), 1);
        else
            InfoSystem::RemoveGameVariable(bCString("Bronco_Flee"));
        Calls();
        EXPECT_EQ(Call("OnQuestSuccess_LizardAttack", None), 1);
        std::vector<std::string> const arrKills      = CallsOf("Kill");
        bool                           bBroncoKilled = false;
        for (std::string const & strKill : arrKills)
            bBroncoKilled = bBroncoKilled || strKill == "Kill:None:Bronco:0";
        EXPECT_EQ(bBroncoKilled, Case.m_bKilled);
        static_cast<eCDynamicEntity *>(Bronco.GetInstance())->SetName(bCString("Gone"));
        Entity::ClearEntityLists();
    }
    Fighter("Inq_Novice_Fighter_06");
    Fighter("William");
    Calls();
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_LizardAttack", None), 1);
    EXPECT_EQ(CallsOf("Kill"), std::vector<std::string>{"Kill:None:Inq_Novice_Fighter_06:0"});
    EXPECT_TRUE(Has(ScriptLog::Take(), "PSNavigation.SetRoutine:William:LizardAttack"));

    for (char const * pcQuest : {"Alvaro_Cash", "Weasel_SilentDummy", "Zudedi_Cash"})
        Quest(pcQuest, gEQuestStatus_Running);
    Fighter("Scordo");
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_DonsReturnToHarbour", None), 1);
    EXPECT_TRUE(Has(ScriptLog::Take(), "PSNavigation.SetRoutine:Scordo:DonIsInTown"));
    for (char const * pcQuest : {"Alvaro_Cash", "Weasel_SilentDummy", "Zudedi_Cash"})
        EXPECT_NE(StatusOf(pcQuest), gEQuestStatus_Running) << pcQuest;
}

// With nobody in the world every callback still answers 1.
TEST_F(ChapterThree, NobodyThere)
{
    Calls();
    for (char const * pcScript :
         {"OnQuestSuccess_Player_EntersFirstWinch", "OnQuestRunning_Brent_FindMap",
          "OnQuestRunning_VulcanTempleAltarDoor", "OnQuestRunning_VulcanTempleBreakthrough",
          "OnQuestRunning_InqsEnterTemple", "OnQuestRunning_Inquisitor_MainGateStomper_Off",
          "OnQuestRunning_Inquisitor_OpenDrawbridge", "OnQuestRunning_PlunderTemple",
          "OnQuestSuccess_Player_EnterCrypt", "OnQuestSuccess_Player_AgainstMendoza",
          "OnQuestSuccess_InqsBecomeHostile", "OnQuestSuccess_ChangeToChapter3", "OnQuestSuccess_DonsReturnToHarbour",
          "OnQuestSuccess_LizardAttack", "OnQuestSuccess_Player_KillsAllUndead"})
        EXPECT_EQ(Call(pcScript, None), 1) << pcScript;
    EXPECT_TRUE(CallsOf("Kill").empty()) << "no one to kill";
}

// The drawbridge of the temple opens and records it; two guards go to
// plunder.
TEST_F(ChapterThree, BrentFindsTheMap)
{
    Entity const Bridge = Graph("Obj_EVT_Door_Temple_01_Drawbridge", {"Closed", "Opened"});
    auto *       pDoor  = Add<gCDoor_PS>(Bridge);
    pDoor->SetStatus(bTPropertyContainer<gEDoorStatus>(gEDoorStatus_Closed));
    Fighter("Vince");
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestRunning_Brent_FindMap", None), 1);
    EXPECT_EQ(StateOf(Bridge), "Opened");
    EXPECT_EQ(PSDoor(Bridge).PropertyStatus.Get(), gEDoorStatus_Open);
    EXPECT_TRUE(Has(ScriptLog::Take(), "PSNavigation.SetRoutine:Vince:Titan_Plunder_2"));
}

// The golden gate opens only from the altar's fourth step and only once:
// the keys do nothing, the camera is fixed, the chamber's quest succeeds
// and the cutscene page opens.
TEST_F(ChapterThree, GoldenGateOpensOnce)
{
    Entity const Altar = Graph("EVT_Converter_Altar_TitanDungeon_MagicBarrier", {"Step3", "Step4"});
    Fighter("Inquisitor");
    Quest("Player_OpenTitanChamber", gEQuestStatus_Running);
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestRunning_OpenGoldenGate", None), 1);
    EXPECT_TRUE(ScriptLog::Take().empty()) << "the altar is not at its fourth step";
    Get<gCStateGraph_PS>(Altar)->SetCurrentState(Get<gCStateGraph_PS>(Altar)->GetStateByName(bCString("Step4")));
    EXPECT_EQ(Call("OnQuestRunning_OpenGoldenGate", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    bool                           bFixCam  = false;
    for (std::string const & strLine : arrLines)
        bFixCam = bFixCam || strLine.rfind("StartFixCam:PC_Hero:-2721:11762:42694:1", 0) == 0;
    EXPECT_TRUE(bFixCam);
    EXPECT_TRUE(Has(arrLines, "Open:None:1"));
    EXPECT_EQ(StatusOf("Player_OpenTitanChamber"), gEQuestStatus_Success);
    EXPECT_EQ(Call("OnGoldenGateCutsceneHandleInput", None), 1);
    EXPECT_EQ(Call("OnQuestRunning_OpenGoldenGate", None), 1);
    EXPECT_TRUE(Of(ScriptLog::Take(), "StartFixCam").empty()) << "the quest has succeeded";
}

// The cutscene: both take their places, the camera fixes on the Inquisitor
// raised, he turns to the player, and only at the end the camera is free
// and the dialogue frames him with the player.
TEST_F(ChapterThree, GoldenGateCutsceneStepByStep)
{
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 1.0f; });
    Entity const Inquisitor = Fighter("Inquisitor");
    Make("Hlp_Story_InquisitorFinal");
    Make("Hlp_Story_PlayerFinal");
    Entity::ClearEntityLists();
    gCScriptProcessingUnit & Unit = Routine(Inquisitor)->GetSPU();
    Unit.SetSelfEntity(Inquisitor.GetInstance());
    Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("OnQuestRunning_GoldenGateCutscene")), nullptr);
    std::vector<std::string> arrAll;
    for (int i = 0; i < 14; ++i)
    {
        std::vector<std::string> const arrLines = Frames(Inquisitor, 1);
        arrAll.insert(arrAll.end(), arrLines.begin(), arrLines.end());
    }
    auto const At = [&](std::string const & a_strPrefix)
    {
        for (std::size_t i = 0; i < arrAll.size(); ++i)
            if (arrAll[i].rfind(a_strPrefix, 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    int const iTeleport = At("Teleport:PC_Hero:Hlp_Story_PlayerFinal");
    int const iCamera   = At("StartFixCam:Inquisitor");
    int const iTurn     = At("SetAlignmentTarget:Inquisitor:PC_Hero");
    int const iStop     = At("StopFixCam:Inquisitor");
    int const iRoles    = At("SetDialogRoles:Inquisitor:PC_Hero");
    EXPECT_GE(iTeleport, 0);
    EXPECT_GT(iCamera, iTeleport);
    EXPECT_GT(iTurn, iCamera);
    EXPECT_GT(iStop, iTurn);
    EXPECT_GT(iRoles, iStop);
    EXPECT_TRUE(Has(arrAll, "StartFixCam:Inquisitor:-3393:10766:42578:0:50"));
}

namespace
{
    // The portal scene run to its battle, for the lizards and guards given
    // (true: alive); the attack target of each lizard afterwards ("-" for
    // none).
    class PortalBattle : public ChapterThree
    {
    protected:
        std::vector<std::string> Battle(std::vector<bool> const & a_arrLizards, std::vector<bool> const & a_arrGuards,
                                        std::vector<int> const & a_arrDraws)
        {
            gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 10.0f; });
            static char const * const s_arrLizards[] = {"LizardScout_Portal_01",   "LizardScout_Portal_02",
                                                        "LizardWarrior_Portal_01", "LizardWarrior_Portal_02",
                                                        "LizardWarrior_Portal_03", "LizardWarrior_Portal_04",
                                                        "LizardWarrior_Portal_05", "LizardPriest_Portal_01"};
            static char const * const s_arrGuards[]  = {"Vince",
                                                        "Kato",
                                                        "Ash",
                                                        "Rufus",
                                                        "Inq_Guard_01",
                                                        "Inq_Guard_02",
                                                        "Inq_Guard_03",
                                                        "Inq_Guard_06",
                                                        "Inq_Guard_07",
                                                        "Inq_Guard_Temple",
                                                        "Inq_Sentinel_GateGuard"};
            std::vector<Entity>       arrLizards;
            for (std::size_t i = 0; i < a_arrLizards.size(); ++i)
                arrLizards.push_back(Fighter(s_arrLizards[i], gESpecies_Lizard, gEGuild_None,
                                             a_arrLizards[i] ? gEAIMode_Routine : gEAIMode_Dead));
            for (std::size_t i = 0; i < a_arrGuards.size(); ++i)
                Fighter(s_arrGuards[i], gESpecies_Human, gEGuild_None,
                        a_arrGuards[i] ? gEAIMode_Routine : gEAIMode_Dead);
            Entity const Inquisitor = Fighter("Inquisitor");
            Entity::PlayRandomNumbers(a_arrDraws);
            gCScriptProcessingUnit & Unit = Routine(Inquisitor)->GetSPU();
            Unit.SetSelfEntity(Inquisitor.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("OnQuestRunning_Inquisitor_OpenPortal")), nullptr);
            for (int i = 0; i < 12; ++i)
                Frames(Inquisitor, 1);
            std::vector<std::string> arrTargets;
            for (Entity const & Lizard : arrLizards)
            {
                eCEntity * pTarget = Npc(Lizard)->GetCurrentTargetEntity().GetEntity();
                arrTargets.push_back(pTarget ? ScriptLog::NameOf(Entity(pTarget)) : "-");
            }
            return arrTargets;
        }
    };
} // namespace

// With two living guards among eight lizards the first two lizards take
// them (drawn from those left) and the rest attack the player; a dead
// lizard takes none, but the guard it drew is gone from the draw.
TEST_F(PortalBattle, LizardsDrawGuardsThenThePlayer)
{
    // Draws: Kato's and Vince's lizards (guards last to first), then the
    // lizards' guards: 1 of {Vince, Kato} = Kato, then 0 of {Vince} = Vince.
    std::vector<std::string> const arrTargets =
        Battle({true, true, true, true, true, true, true, true}, {true, true, false}, {0, 0, 1, 0});
    EXPECT_EQ(arrTargets, (std::vector<std::string>{"Kato", "Vince", "PC_Hero", "PC_Hero", "PC_Hero", "PC_Hero",
                                                    "PC_Hero", "PC_Hero"}));
}

TEST_F(PortalBattle, DeadLizardStillTakesItsGuardFromTheDraw)
{
    std::vector<std::string> const arrTargets =
        Battle({false, true, true, true, true, true, true, true}, {true, true}, {0, 0, 0, 0});
    EXPECT_EQ(arrTargets[0], "-") << "dead";
    EXPECT_EQ(arrTargets[1], "Kato") << "Vince went with the dead lizard's draw";
    EXPECT_EQ(arrTargets[2], "PC_Hero");
}

TEST_F(PortalBattle, NoLivingGuardAllAttackThePlayer)
{
    std::vector<std::string> const arrTargets = Battle({true, true, true, true, true, true, true, true}, {false}, {});
    EXPECT_EQ(arrTargets, std::vector<std::string>(8, "PC_Hero"));
}

// Leaving the player: the skull hovers to the Inquisitor; while it has not
// arrived the scene waits in that step (frame after frame, the camera still
// fixed), and without a skull it goes on to the guards turning hostile.
TEST_F(ChapterThree, InquisitorLeavesWithTheSkull)
{
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 10.0f; });
    Entity const Inquisitor = Fighter("Inquisitor");
    Entity const Vince      = Fighter("Vince");
    Entity const Skull(Make("It_Skull_Titanlord"));
    Entity::ClearEntityLists();
    gCScriptProcessingUnit & Unit    = Routine(Inquisitor)->GetSPU();
    TSI32 const              iBefore = Unit.GetStack().GetCount();
    Unit.SetSelfEntity(Inquisitor.GetInstance());
    Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("OnQuestRunning_InquisitorLeavesPlayer")), nullptr);
    std::vector<std::string> arrAll;
    for (int i = 0; i < 10; ++i)
    {
        std::vector<std::string> const arrLines = Frames(Inquisitor, 1);
        arrAll.insert(arrAll.end(), arrLines.begin(), arrLines.end());
    }
    EXPECT_FALSE(Of(arrAll, "HoverTo").empty());
    EXPECT_TRUE(Of(arrAll, "StopFixCam").empty()) << "the skull has not arrived";
    EXPECT_GT(Unit.GetStack().GetCount(), iBefore);
    EXPECT_NE(static_cast<gEGuild>(Npc(Vince)->GetGuild()), gEGuild_Pir);

    // The skull taken away: the scene goes on to its end.
    static_cast<eCDynamicEntity *>(Skull.GetInstance())->SetName(bCString("Gone"));
    Entity::ClearEntityLists();
    arrAll.clear();
    for (int i = 0; i < 12; ++i)
    {
        std::vector<std::string> const arrLines = Frames(Inquisitor, 1);
        arrAll.insert(arrAll.end(), arrLines.begin(), arrLines.end());
    }
    EXPECT_FALSE(Of(arrAll, "StopFixCam").empty());
    EXPECT_EQ(static_cast<gEGuild>(Npc(Vince)->GetGuild()), gEGuild_Pir);
    EXPECT_EQ(static_cast<gEDamageCalculationType>(Npc(Vince)->GetDamageCalculationType()),
              gEDamageCalculationType_Monster);
}
