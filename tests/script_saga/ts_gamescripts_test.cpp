// The game-life scripts: what a new or loaded game resets, what a new
// game starts, and the per-frame countdown to the next autosave.

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_GameScripts/ts_gamescripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "ts_effectstate.h"
#include "ts_scriptworld.h"

namespace
{
    gSScriptRegistryEntry const * FindScript(char const * a_pcName)
    {
        gSScriptRegistryArray const & Scripts = ScriptInit()->m_arrScripts;
        for (TSI32 i = 0; i < Scripts.m_iCount; ++i)
            if (Scripts.m_pData[i].m_strName == bCString(a_pcName))
                return &Scripts.m_pData[i];
        return nullptr;
    }

    class GameLife : public CScriptWorld
    {
    protected:
        GameLife() : CScriptWorld({"RequestAutosave", "OnTorchReset", "OnTorchUpdate"}) {}
        void SetUp() override
        {
            CScriptWorld::SetUp();
            ResetAutoSaveTimer();
        }
        void TearDown() override
        {
            World::SetCommandLine(nullptr);
            ResetAutoSaveTimer();
            gSAIReaction::GetCurrent().Reset();
            CScriptWorld::TearDown();
        }
    };
} // namespace

// The scripts the program calls at the turning points of a game are in the
// library's record as scripts (not as AI code), each with its own function,
// and each answers 1 without a unit or entities.
TEST(ScriptSagaGameScripts, AreRegisteredAsScriptsAndAnswerOne)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcSourceFile;
    };
    SCase const              arrCases[] = {{"OnGameInit", "Engine/Engine_GameScripts/ts_ongameinit.cpp"},
                                           {"OnGameStart", "Engine/Engine_GameScripts/ts_ongamestart.cpp"},
                                           {"OnGameProcess", "Engine/Engine_GameScripts/ts_ongameprocess.cpp"},
                                           {"OnGameEnd", "Engine/Engine_GameScripts/ts_ongameidle.cpp"},
                                           {"OnGamePauseStart", "Engine/Engine_GameScripts/ts_ongameidle.cpp"},
                                           {"OnGamePauseProcess", "Engine/Engine_GameScripts/ts_ongameidle.cpp"},
                                           {"OnGamePauseEnd", "Engine/Engine_GameScripts/ts_ongameidle.cpp"},
                                           {"OnGameStartHandleInput", "Engine/Engine_GameScripts/ts_ongameidle.cpp"},
                                           {"AssureGameStartItems", "Engine/Engine_GameScripts/ts_ongameidle.cpp"},
                                           {"OnPlayerTick", "Engine/Engine_Callback/ts_onplayertick.cpp"}};
    gSScriptRegistry const & Record     = *ScriptInit();
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        gSScriptRegistryEntry const * pEntry = FindScript(Case.m_pcName);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_TRUE(pEntry->IsUsable());
        EXPECT_GE(pEntry->m_strSourcePath.Find(Case.m_pcSourceFile), 0) << pEntry->m_strSourcePath.GetText();
        for (gSScriptRegistryArray const * pOther :
             {&Record.m_arrAIStates, &Record.m_arrAIFunctions, &Record.m_arrAICallbacks})
            for (TSI32 i = 0; i < pOther->m_iCount; ++i)
                EXPECT_NE(pOther->m_pData[i].m_strName, bCString(Case.m_pcName));
        auto pfnScript = reinterpret_cast<gFScript>(pEntry->m_pfnFunction);
        EXPECT_EQ(pfnScript(nullptr, nullptr, nullptr, 0), 1);
        for (SCase const & Other : arrCases)
            if (gSScriptRegistryEntry const * pOtherEntry = FindScript(Other.m_pcName); pOtherEntry && &Other != &Case)
            {
                EXPECT_NE(pOtherEntry->m_pfnFunction, pEntry->m_pfnFunction);
            }
    }
    ScriptLog::Take();
}

// A new or loaded game forgets the player's pending actions and the
// reaction being decided, readies the pages and keys, resets the torch
// light and puts out the world torch.
TEST_F(GameLife, InitResetsWhatTheLibraryKeepsOfAGame)
{
    Entity const Hero = Player();
    gSPlayerActionBuffer::SetAction(Hero, 5);
    ASSERT_EQ(gSPlayerActionBuffer::GetAction(Hero), 5);
    gSAIReaction::GetCurrent().SetForce(true);
    gSAIReaction::GetCurrent().m_KnownEntity = Hero;
    Entity::SetWorldTorch(Entity(Make("Torch")));
    Entity::ResetWorldTorchTimer(300);
    // The pages of the game before: a user's page mode kept to restore and
    // a pickpocket screen left open.
    Panelkit::SetPageMode(gEPageMode_Lockpick, true);
    Panelkit::OpenPickpocket(Hero, 100);
    ASSERT_TRUE(Panelkit::IsBrowsingPickpocket());
    ScriptLog::Take();

    EXPECT_EQ(Call("OnGameInit", None), 1);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 0);
    EXPECT_EQ(gSAIReaction::GetCurrent().m_u8Force, 0);
    EXPECT_EQ(gSAIReaction::GetCurrent().m_KnownEntity, None);
    EXPECT_FALSE(Panelkit::IsBrowsingPickpocket());
    // The page mode given back is no longer the one of the game before
    // (without a HUD the facade's record of the mode set is what shows it).
    ScriptLog::Take();
    Panelkit::RestoreUserPageMode();
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"SetPageMode:None:0:0"});
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnTorchReset:None:None:0"});
    EXPECT_EQ(Entity::GetWorldTorch(), None);
    EXPECT_EQ(Entity::ProcessWorldTorchTimer(), -1);
}

// A new game: the variable "NONE", chapter 1, an autosave, the keys to the
// game's start, the traders' goods, and the chapter's volcano effects (the
// others stopped, each only where its entity is).
TEST_F(GameLife, StartBeginsTheFirstChapter)
{
    Entity const   Hero = Player();
    bCString const strRoutine(Routine(Hero)->GetRoutine().GetScriptName());
    effectstate::Known({"eff_vulcan_perm", "eff_vulcan_random"});
    Entity const  Perm(Make("EFX_Kap1_Vulcan_Perm"));
    Entity const  Random(Make("EFX_Kap3_Vulcan_Random"));
    gCEffect_PS * pPerm   = effectstate::GiveEffects(Perm, "eff_vulcan_perm", false);
    gCEffect_PS * pRandom = effectstate::GiveEffects(Random, "eff_vulcan_random", false);
    pRandom->Start();
    ASSERT_EQ(effectstate::RunningAt(Random), std::vector<std::string>{"eff_vulcan_random"});
    eCTemplateEntity const * pSword = MakeItemTemplate("It_2H_TwoHandedSword", gEItemUseType_2H);
    auto *                   pStock = Add<gCInventory_PS>(Character("Oscar", gEAIMode_Routine));
    Entity::ClearEntityLists();
    ScriptLog::Take();
    EXPECT_EQ(Call("OnGameStart", Hero, None, 4), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("NONE")), 1);
    EXPECT_EQ(Entity::GetCurrentChapter(), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"RequestAutosave:PC_Hero:None:4"}));
    // The traders' goods come once the chapter is set, before the volcano.
    std::vector<std::string> arrLines = ScriptLog::Take();
    std::vector<std::string> arrOthers;
    std::size_t              uGoods = 0;
    for (std::string const & strLine : arrLines)
    {
        if (strLine.compare(0, 12, "CreateItems:") == 0)
        {
            EXPECT_EQ(arrOthers.size(), 1u) << strLine;
            ++uGoods;
        }
        else
            arrOthers.push_back(strLine);
    }
    EXPECT_GT(uGoods, 0u);
    EXPECT_EQ(arrOthers, (std::vector<std::string>{"SetCurrentChapter:None:1", "PSEffect.Start:EFX_Kap1_Vulcan_Perm",
                                                   "PSEffect.Stop:EFX_Kap3_Vulcan_Random"}));
    EXPECT_TRUE(pPerm->GetEnabled());
    EXPECT_EQ(effectstate::RunningAt(Perm), std::vector<std::string>{"eff_vulcan_perm"}) << "the first chapter's";
    EXPECT_FALSE(pRandom->GetEnabled());
    EXPECT_TRUE(effectstate::RunningAt(Random).empty()) << "another chapter's";
    ASSERT_EQ(pStock->GetStackCount(), 1) << "Oscar's first row, the one item the world knows";
    EXPECT_EQ(pStock->GetStack(0)->GetTemplate().GetEntity(), pSword);
    EXPECT_EQ(pStock->GetStack(0)->GetType().GetValue(), gEStackType_Trade);
    EXPECT_EQ(Routine(Hero)->GetRoutine().GetScriptName(), strRoutine) << "no statistics asked for";

    World::SetCommandLine("kalder.exe -statistics");
    EXPECT_EQ(Call("OnGameStart", Hero), 1);
    EXPECT_EQ(Routine(Hero)->GetRoutine().GetScriptName(), bCString("Routine_Statistics"));
}

// The countdown: once 480 seconds of frames have passed, an autosave is
// asked for every frame until the countdown is set back; the torch is
// served every frame.
TEST_F(GameLife, ProcessAsksForAnAutosaveEveryFrameOnceTheCountdownRanOut)
{
    Entity const Hero = Player();
    Entity::InjectFrameTime(100.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Call("OnGameProcess", None), 1);
    EXPECT_TRUE(CallsOf("RequestAutosave").empty()) << "400 s";
    EXPECT_EQ(CallsOf("OnTorchUpdate").size(), 4u);
    EXPECT_EQ(CallsOf("OnTorchUpdate").front(), "OnTorchUpdate:PC_Hero:None:0");
    Calls();
    Entity::InjectFrameTime(80.0f);
    Call("OnGameProcess", None);
    EXPECT_TRUE(CallsOf("RequestAutosave").empty()) << "exactly 480 s";
    Entity::InjectFrameTime(0.02f);
    Call("OnGameProcess", None);
    Call("OnGameProcess", None);
    EXPECT_EQ(CallsOf("RequestAutosave").size(), 2u);
    Calls();
    ResetAutoSaveTimer();
    Call("OnGameProcess", None);
    EXPECT_TRUE(CallsOf("RequestAutosave").empty());
    EXPECT_FLOAT_EQ(GetAutoSaveTimer(), 480.0f - 0.02f);
}
