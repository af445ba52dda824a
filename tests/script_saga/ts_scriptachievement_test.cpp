// The scripting library's achievement hooks over the game's achievement
// admin with the sample's own achievement library: each hook counts in its
// counter, the first count achieves its achievement, and both are in the
// user's progress file at the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptachievement.h"
#include "game/music/ts_achievementadmin.h"
#include "game/ts_gametesting.h"

namespace
{
    std::string SampleProject()
    {
        std::ifstream     In(KALDER_SAMPLE_DATA "/raw/library/achievement/KalderAchievements.xlast", std::ios::binary);
        std::stringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }

    // A start of the game with the sample's achievement project, which the
    // admin imports at its first start; the user's progress file stays in
    // the sandbox from one start to the next.
    class AchievementHooks : public testing::Test
    {
    protected:
        void SetUp() override
        {
            std::string const strProject = SampleProject();
            ASSERT_FALSE(strProject.empty());
            m_Game.Files().Write("data/raw/library/achievement/KalderAchievements.xlast", strProject);
            m_Game.Files().MakeFolder("data/raw/strings");
            m_Game.Files().MakeFolder("data/raw/panelkit/imagelists");
            m_Game.MountRawLibraries();
            m_Game.App().m_bAchievementAdmin = TSTrue;
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            ASSERT_NE(gCAchievementAdmin::GetInstance(), nullptr);
        }
        void TearDown() override { m_Game.Stop(); }

        // Writes the progress file and starts the game again. The image
        // collection the import wrote beside the project is not this test's:
        // the next start would read it as a raw document, which does not
        // read here, and report it.
        void Restart()
        {
            gCAchievementAdmin::GetInstance()->Process();
            m_Game.Stop();
            std::filesystem::remove(m_Game.Files().Path("data/raw/panelkit/imagelists/IMC_Achievements.ximc"));
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            ASSERT_NE(gCAchievementAdmin::GetInstance(), nullptr);
        }
        // The counter's count; -1 when the admin has no such counter.
        static TSI32 Count(char const * a_pcCounter)
        {
            gCAchievementAdmin const * pAdmin = gCAchievementAdmin::GetInstance();
            TSU32                      u32ID  = 0;
            TSI32                      iCount = -1;
            if (!pAdmin->FindProperty(bCString(a_pcCounter), u32ID) || !pAdmin->GetProperty(u32ID, iCount))
                return -1;
            return iCount;
        }
        static bool Achieved(char const * a_pcAchievement)
        {
            gCAchievementAdmin const * pAdmin = gCAchievementAdmin::GetInstance();
            gCAchievement              Record;
            return pAdmin->GetAchievement(bCString(a_pcAchievement), Record) && pAdmin->GetAchieved(Record.GetID());
        }

        CGameSandbox m_Game;
    };

    struct SHook
    {
        char const *          m_pcHook;
        std::function<void()> m_fnCall;
        char const *          m_pcCounter;
        char const *          m_pcAchievement;
    };

    std::vector<SHook> Hooks()
    {
        using A = Achievement;
        return {
            {"pickpocket", [] { A::OnHandlePickpocket(None); }, A::ms_pcPocketsPicked, A::ms_pcPickpocket},
            {"fatal fall", [] { A::OnHandleDeadByFall(); }, A::ms_pcFatalFalls, A::ms_pcFreefall},
            {"lever thrown up", [] { A::OnHandleLeverInteract(false, bCString("Cellar")); }, A::ms_pcLeversThrown,
             A::ms_pcLeverhand},
            {"tideworm", [] { A::OnHandleDeadByTideworm(); }, A::ms_pcTidewormMeals, A::ms_pcWormfood},
            {"joke spell", [] { A::OnHandleJokeSpell(None); }, A::ms_pcJokesCast, A::ms_pcPrankster},
            {"skill raised", [] { A::OnHandleSkillBaseChange(7, 12, 15); }, A::ms_pcSkillsRaised, A::ms_pcFirstLesson},
            {"items gained", [] { A::OnHandleItemAmountChange(bCString("It_Torch"), 16, 2, 2); }, A::ms_pcItemsGained,
             A::ms_pcCollector},
            {"weapon forged", [] { A::OnHandleForgeWeapon(); }, A::ms_pcWeaponsForged, A::ms_pcWeaponsmith},
            {"treasure raised", [] { A::OnHandleRaiseTreasure(); }, A::ms_pcTreasuresRaised, A::ms_pcTreasureHunter},
            {"dialogue info", [] { A::OnHandleDialogInfo(bCString("Info_Sample_Hello")); }, A::ms_pcInfosHeard,
             A::ms_pcListener},
            {"lock picked", [] { A::OnHandleLockpick(); }, A::ms_pcLocksPicked, A::ms_pcLocksmith},
            {"quest solved", [] { A::OnHandleQuestSuccess(bCString("Sample_Quest")); }, A::ms_pcQuestsSolved,
             A::ms_pcFirstQuest},
        };
    }
} // namespace

// Each hook counts only in its own counter; its first count achieves its
// achievement and the next counts on; counts and achievements are read back
// from the progress file at the next start.
TEST_F(AchievementHooks, EachHookCountsItsCounterAndItsFirstAchieves)
{
    std::vector<SHook> const arrHooks = Hooks();
    for (SHook const & Hook : arrHooks)
    {
        SCOPED_TRACE(Hook.m_pcHook);
        ASSERT_EQ(Count(Hook.m_pcCounter), 0) << "the sample library holds the counter";
        gCAchievement Record;
        ASSERT_TRUE(gCAchievementAdmin::GetInstance()->GetAchievement(bCString(Hook.m_pcAchievement), Record));
        EXPECT_FALSE(Achieved(Hook.m_pcAchievement));
    }
    for (std::size_t i = 0; i < arrHooks.size(); ++i)
    {
        SCOPED_TRACE(arrHooks[i].m_pcHook);
        arrHooks[i].m_fnCall();
        for (std::size_t j = 0; j < arrHooks.size(); ++j)
        {
            EXPECT_EQ(Count(arrHooks[j].m_pcCounter), j <= i ? 1 : 0) << arrHooks[j].m_pcCounter;
            EXPECT_EQ(Achieved(arrHooks[j].m_pcAchievement), j <= i) << arrHooks[j].m_pcAchievement;
        }
    }
    for (SHook const & Hook : arrHooks)
        Hook.m_fnCall();
    Restart();
    for (SHook const & Hook : arrHooks)
    {
        SCOPED_TRACE(Hook.m_pcHook);
        EXPECT_EQ(Count(Hook.m_pcCounter), 2);
        EXPECT_TRUE(Achieved(Hook.m_pcAchievement));
    }
}

// A skill that falls or stays and items lost or unchanged count nothing;
// a lever counts either way it is thrown.
TEST_F(AchievementHooks, OnlyARaisedSkillAndGainedItemsCount)
{
    Achievement::OnHandleSkillBaseChange(3, 20, 10);
    Achievement::OnHandleSkillBaseChange(3, 20, 20);
    Achievement::OnHandleItemAmountChange(bCString("It_Torch"), 16, -2, 0);
    Achievement::OnHandleItemAmountChange(bCString("It_Torch"), 16, 0, 3);
    EXPECT_EQ(Count(Achievement::ms_pcSkillsRaised), 0);
    EXPECT_EQ(Count(Achievement::ms_pcItemsGained), 0);
    EXPECT_FALSE(Achieved(Achievement::ms_pcFirstLesson));
    EXPECT_FALSE(Achieved(Achievement::ms_pcCollector));
    Achievement::OnHandleLeverInteract(true, bCString());
    Achievement::OnHandleLeverInteract(false, bCString());
    EXPECT_EQ(Count(Achievement::ms_pcLeversThrown), 2);
}
