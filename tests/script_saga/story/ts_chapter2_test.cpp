// The second chapter: the change to it (Sara placed by her camp variables
// or dead, the brothers in the mine, the old mine's entrance open), the
// lizard scouts spawned once, the teleport stones the player holds, the
// artifact discs that pass dead guards over, Vasili's party flag in Greg's
// treasure raid, Greg's deadly chests and Eldric's ritual step by step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psdoor.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "game/interaction/ts_door_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class ChapterTwo : public CInteractionWorld
    {
    protected:
        ChapterTwo()
            : CInteractionWorld({"ContinueRoutine", "Kill", "OnChapterChange_GiveTradeInv", "RagDollKill",
                                 "OnQuest_SetDamageCalculationType_Monster", "DismissPlayerMob"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            gCStateGraph_PS::SetClassProcessing(TSTrue);
            m_Hero = User();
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
        static bool Has(std::vector<std::string> const & a_arrLines, std::string const & a_strLine)
        {
            for (std::string const & strLine : a_arrLines)
                if (strLine == a_strLine)
                    return true;
            return false;
        }
        static bool HasPrefix(std::vector<std::string> const & a_arrLines, std::string const & a_strPrefix)
        {
            for (std::string const & strLine : a_arrLines)
                if (strLine.compare(0, a_strPrefix.size(), a_strPrefix) == 0)
                    return true;
            return false;
        }
        Entity Dead(char const * a_pcName) { return Fighter(a_pcName, gESpecies_Human, gEGuild_None, gEAIMode_Dead); }

        Entity m_Hero;
    };
} // namespace

// Sara by her quest and camp variables: finished and no camp, she stays;
// both camps, she ends at the monastery's; not finished, she dies and her
// quest closes.
TEST_F(ChapterTwo, SaraAtTheChapterChange)
{
    struct SCase
    {
        gEQuestStatus m_enuQuest;
        bool          m_bDon;
        bool          m_bMon;
        char const *  m_pcLastRoutine; // "" none
        bool          m_bKilled;
    };
    SCase const arrCases[] = {
        {gEQuestStatus_Success, false, false, "", false},
        {gEQuestStatus_Success, true, true, "MonCamp", false},
        {gEQuestStatus_Success, true, false, "DonCamp", false},
        {gEQuestStatus_Running, true, true, "", true},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Sara = Fighter("Sara");
        Quest("Sara_BringHerToCivilisation", Case.m_enuQuest);
        for (auto const & Variable :
             {std::make_pair("Sara_DonCamp", Case.m_bDon), std::make_pair("Sara_MonCamp", Case.m_bMon)})
            if (Variable.second)
                InfoSystem::SetGameVariable(bCString(Variable.first), 1);
            else
                InfoSystem::RemoveGameVariable(bCString(Variable.first));
        Calls();
        ScriptLog::Take();
        EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter2", None), 1);
        std::vector<std::string> const arrLines = ScriptLog::Take();
        std::string                    strLast;
        for (std::string const & strLine : arrLines)
            if (strLine.rfind("PSNavigation.SetRoutine:Sara:", 0) == 0)
                strLast = strLine.substr(std::string("PSNavigation.SetRoutine:Sara:").size());
        EXPECT_EQ(strLast, Case.m_pcLastRoutine);
        EXPECT_EQ(CallsOf("Kill").size(), Case.m_bKilled ? 1u : 0u);
        if (Case.m_bKilled)
        {
            EXPECT_NE(StatusOf("Sara_BringHerToCivilisation"), gEQuestStatus_Running);
        }
        static_cast<eCDynamicEntity *>(Sara.GetInstance())->SetName(bCString("Gone"));
        Entity::ClearEntityLists();
    }
    EXPECT_EQ(Entity::GetCurrentChapter(), 2);
}

// The chapter the change makes is the game's: the quest manager's, whose
// bounds the infos and quests follow and which a save keeps, and a quest
// bounded to the first chapter is closed by it. The library reads the
// manager's chapter back, also one a loaded save set there; a chapter
// below 0, which the manager cannot hold, stays the library's own.
TEST_F(ChapterTwo, ChangeIsTheGamesChapter)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    Entity::SetCurrentChapter(1);
    EXPECT_EQ(pManager->GetCurrentChapter(), 1u);
    gCQuest * pFirst = Quest("Sample_FirstChapterOnly", gEQuestStatus_Open);
    pFirst->SetEndChapter(1);
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter2", None), 1);
    EXPECT_EQ(pManager->GetCurrentChapter(), 2u);
    EXPECT_EQ(Entity::GetCurrentChapter(), 2);
    EXPECT_EQ(StatusOf("Sample_FirstChapterOnly"), gEQuestStatus_Obsolete);
    pManager->SetCurrentChapter(3, TSTrue);
    EXPECT_EQ(Entity::GetCurrentChapter(), 3);
    Entity::SetCurrentChapter(-1);
    EXPECT_EQ(Entity::GetCurrentChapter(), -1);
    EXPECT_EQ(pManager->GetCurrentChapter(), 3u);
    Entity::SetCurrentChapter(0);
    EXPECT_EQ(pManager->GetCurrentChapter(), 0u);
}

// The change opens the old mine's entrance, sends the brothers into the
// mine with their goods and lights the second volcano.
TEST_F(ChapterTwo, ChangeOpensTheMineAndMovesTheBrothers)
{
    Entity const        Entrance(Make("StoryEvent_OldmineEntrance"));
    auto *              pGraph  = Add<gCStateGraph_PS>(Entrance);
    gCStateGraphState * pClosed = pGraph->InsertNewState(bCString("Closed"));
    gCStateGraphState * pOpened = pGraph->InsertNewState(bCString("Opened"));
    pClosed->AddTransition(pOpened);
    pGraph->SetCurrentState(pClosed);
    Add<gCDoor_PS>(Entrance)->SetStatus(bTPropertyContainer<gEDoorStatus>(gEDoorStatus_Closed));
    Entity const Dytar = Fighter("Dytar");
    Make("SP_Oldmine_Dytar");
    effectstate::Known({"eff_volcano"});
    Entity const Volcano(Make("EFX_Kap2_Vulcan_Perm"));
    effectstate::GiveSwitchedEffect(Volcano, "eff_volcano", false);
    Entity::ClearEntityLists();
    eCTemplateEntity * pGold = MakeItem("It_Gold", gEItemUseType_None);
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter2", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    gCStateGraphState * pEnd = gCStateGraph_PS::GetChainEnd(pGraph->GetCurrentState(), pGraph->GetStateCount());
    ASSERT_NE(pEnd, nullptr);
    EXPECT_EQ(std::string(pEnd->GetName().GetText()), "Opened");
    EXPECT_EQ(PSDoor(Entrance).PropertyStatus.Get(), gEDoorStatus_Open);
    EXPECT_TRUE(Has(arrLines, "Teleport:Dytar:SP_Oldmine_Dytar"));
    EXPECT_TRUE(Has(arrLines, "PSNavigation.SetRoutine:Dytar:Oldmine"));
    EXPECT_EQ(Held(Dytar, pGold), 565);
    EXPECT_EQ(effectstate::RunningAt(Volcano), std::vector<std::string>{"eff_volcano"});
}

// The scouts come once: the second run, direct or through the priest's
// plunder, finds the variable set.
TEST_F(ChapterTwo, LizardScoutsSpawnOnce)
{
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("LizardScoutsWithTeleportStonesSpawned")));
    EXPECT_EQ(Call("OnQuestSuccess_SpawnLizardScoutsWithTeleportStones", None), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("LizardScoutsWithTeleportStonesSpawned")), 1);
    InfoSystem::SetGameVariable(bCString("LizardScoutsWithTeleportStonesSpawned"), 5);
    EXPECT_EQ(Call("OnQuestSuccess_PlunderOldmineLizardPriest", None), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("LizardScoutsWithTeleportStonesSpawned")), 5) << "not set again";
}

// Teleport stones: the quest starts even with none held; an actor per
// rune held at that moment, in the list's order.
TEST_F(ChapterTwo, TeleportStonesHeld)
{
    gCQuest * pQuest = Quest("Player_FindAllTeleportstones", gEQuestStatus_Open);
    EXPECT_EQ(Call("OnQuestSuccess_PlayerFoundTeleportstone", None), 1);
    EXPECT_EQ(StatusOf("Player_FindAllTeleportstones"), gEQuestStatus_Running);
    EXPECT_EQ(pQuest->GetActors().GetCount(), 0);
    Give(m_Hero, MakeItem("It_Ru_TeleportVulcanRight", gEItemUseType_None));
    Give(m_Hero, MakeItem("It_Ru_TeleportHarbour", gEItemUseType_None));
    MakeItem("It_Ru_TeleportDon", gEItemUseType_None);
    EXPECT_EQ(Call("OnQuestSuccess_PlayerFoundTeleportstone", None), 1);
    EXPECT_EQ(pQuest->GetActors().GetCount(), 2) << "the Don's rune is not held";
}

// The discs: the living guards go to the portal, Ash gets the hidden
// armour and level 24; a dead Kato gets nothing at all.
TEST_F(ChapterTwo, ArtifactDiscsPassDeadGuardsOver)
{
    Fighter("Inquisitor");
    Entity const Ash  = Fighter("Ash");
    Entity const Kato = Dead("Kato");
    Make("Story_Portal");
    Entity::ClearEntityLists();
    eCTemplateEntity * pArmour = MakeItem("It_Armor_Inq_Guard", gEItemUseType_Armor);
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_FindAllArtifactDiscs", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLines, "Teleport:Inquisitor:Story_Portal"));
    EXPECT_TRUE(Has(arrLines, "PSNavigation.SetRoutine:Ash:GuardPortal"));
    EXPECT_FALSE(HasPrefix(arrLines, "Teleport:Kato"));
    EXPECT_EQ(Held(Ash, pArmour, gEStackType_Hidden), 1);
    EXPECT_EQ(Held(Kato, pArmour, gEStackType_Hidden), 0);
    EXPECT_EQ(static_cast<gEAttitude>(Npc(Ash)->GetAttitudeLock()), gEAttitude_Friendly);
}

// Greg's treasure raid: with Vasili as the player's only companion his
// party flag stays; with anyone else along it is cleared.
TEST_F(ChapterTwo, VasiliLeavesWhenOthersAreAlong)
{
    InfoSystem::SetGameVariable(bCString("Vasili_IsPartymemberForGregsHint5"), 1);
    Entity const Vasili = Fighter("Vasili");
    Add<gCDialog_PS>(Vasili);
    Get<gCParty_PS>(m_Hero)->AddToParty(eCEntityProxy(Vasili.GetInstance()));
    PSDialog(Vasili).PropertyPartyEnabled = true;
    EXPECT_EQ(Call("OnQuestSuccess_FindGregsHintAll", None), 1);
    EXPECT_TRUE(PSDialog(Vasili).PropertyPartyEnabled.Get()) << "Vasili alone";
    Entity const Rupert = Fighter("Rupert");
    Get<gCParty_PS>(m_Hero)->AddToParty(eCEntityProxy(Rupert.GetInstance()));
    EXPECT_EQ(Call("OnQuestSuccess_FindGregsHintAll", None), 1);
    EXPECT_FALSE(PSDialog(Vasili).PropertyPartyEnabled.Get());
}

// Greg's chests kill the player: the loot and inventory pages close, he
// becomes a rag doll and dead.
TEST_F(ChapterTwo, GregsChestsKill)
{
    Calls();
    ScriptLog::Take();
    EXPECT_EQ(Call("OnQuestSuccess_UnlockGregsTreasureChests", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLines, "Close:None:8"));
    EXPECT_TRUE(Has(arrLines, "Close:None:2"));
    EXPECT_TRUE(HasPrefix(arrLines, "StartEffect:None:eff_evt_trap_bladewood_disarm_01"));
    EXPECT_EQ(CallsOf("RagDollKill"), std::vector<std::string>{"RagDollKill:None:PC_Hero:0"});
    EXPECT_EQ(static_cast<gEAIMode>(Routine(m_Hero)->GetAIMode()), gEAIMode_Dead);
}

// Eldric's ritual goes step by step over the frames and keeps the fixed
// camera until its last step.
TEST_F(ChapterTwo, EldricRitualStepByStep)
{
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 1.0f; });
    Entity const Eldric = Fighter("Eldric");
    Make("Hlp_Story_RitualFX");
    Make("Story_Rufo04");
    Entity::ClearEntityLists();
    Answer("EndGoto", 1);
    gCScriptProcessingUnit & Unit = Routine(Eldric)->GetSPU();
    Unit.SetSelfEntity(Eldric.GetInstance());
    Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("OnQuestRunning_EldricRitual")), nullptr);
    std::vector<std::string> arrAll;
    for (int i = 0; i < 30; ++i)
    {
        std::vector<std::string> const arrLines = Frames(Eldric, 1);
        arrAll.insert(arrAll.end(), arrLines.begin(), arrLines.end());
    }
    int iFirstCam = -1, iSecondCam = -1, iStop = -1, iEffect = -1;
    for (std::size_t i = 0; i < arrAll.size(); ++i)
    {
        if (arrAll[i].rfind("StartFixCam:Eldric", 0) == 0)
            (iFirstCam < 0 ? iFirstCam : iSecondCam) = static_cast<int>(i);
        if (arrAll[i] == "StopFixCam:Eldric")
            iStop = static_cast<int>(i);
        if (arrAll[i].rfind("StartEffect:None:eff_magic_illusion_target_appear_01", 0) == 0)
            iEffect = static_cast<int>(i);
    }
    EXPECT_GE(iFirstCam, 0);
    EXPECT_GT(iSecondCam, iFirstCam);
    EXPECT_GT(iEffect, iSecondCam);
    EXPECT_GT(iStop, iEffect) << "the camera stays fixed until the end";
    EXPECT_TRUE(Has(arrAll, "Open:None:1"));
}
