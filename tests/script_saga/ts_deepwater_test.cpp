// Deep water: the drowning's splashes by the state time, and the return
// to land at the nearest landing point or, without one, at the last
// position the player could navigate from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/script/ts_scriptregistry.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class DeepWater : public CReactionWorld
    {
    protected:
        DeepWater() : CReactionWorld({"IsInPlayerParty"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            m_Self = Hero();
            ScriptLog::Take();
        }
        void TearDown() override
        {
            ScriptModuleState::Reset();
            m_Self = None;
            CReactionWorld::TearDown();
        }
        bool Callback(char const * a_pcName)
        {
            gCScriptRoutine_PS * pRoutine = Routine(m_Self);
            pRoutine->GetSPU().SetSelfEntity(m_Self.GetInstance());
            eSScriptBase const * pEntry = eCScriptFunctionMap::GetInstance().GetScriptAICallback(bCString(a_pcName));
            return pEntry && pEntry->m_pfnFunction &&
                   reinterpret_cast<gFScriptAICallback>(pEntry->m_pfnFunction)(&pRoutine->GetSPU()) != TSFalse;
        }
        void Run(char const * a_pcState)
        {
            StartAIState(m_Self, None, gEAIMode_None, bCString(a_pcState));
            gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
            Unit.SetSelfEntity(m_Self.GetInstance());
            Unit.ProcessScript();
        }

        Entity m_Self;
    };
} // namespace

// Frame by frame over six seconds: three medium splashes (one in each
// window) and one big one with the fade to black.
TEST_F(DeepWater, DrowningSplashes)
{
    Entity const Sea(Make("Sea"));
    static_cast<gCNavigation_PS *>(m_Self.GetInstance()->GetPropertySet(eEPropertySetType_Navigation))
        ->SetLastWaterContactEntityProxy(eCEntityProxy(Sea.GetInstance()));
    PSRoutine Routine(m_Self);
    Routine.PropertyStatePosition = 0;
    effectstate::KnownImageEffects({"OverlayBlackScreen"});
    std::vector<std::string> arrEffects;
    std::string              strOverlay;
    for (int iFrame = 0; iFrame <= 60; ++iFrame)
    {
        Routine.SetStateTime(0.1f * static_cast<float>(iFrame));
        EXPECT_TRUE(Callback("OnDeepWater"));
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.rfind("StartEffect:None:eff_water_", 0) == 0)
            {
                // The operation, the entity and the effect's name.
                std::size_t const uThird = strLine.find(':', strLine.find(':', strLine.find(':') + 1) + 1);
                arrEffects.push_back(strLine.substr(0, uThird) + "@" + std::to_string(iFrame));
            }
        // The screen's overlay as it changes.
        if (effectstate::Overlay() != strOverlay)
        {
            strOverlay = effectstate::Overlay();
            arrEffects.push_back("Overlay:" + strOverlay + "@" + std::to_string(iFrame));
        }
    }
    EXPECT_EQ(arrEffects, (std::vector<std::string>{
                              "StartEffect:None:eff_water_enter_medium@0",
                              "StartEffect:None:eff_water_enter_medium@20",
                              "StartEffect:None:eff_water_enter_big@30",
                              "Overlay:OverlayBlackScreen@30",
                              "StartEffect:None:eff_water_enter_medium@40",
                          }));
}

// The nearest landing point wins; without one the player goes to his last
// navigable position and nobody is teleported.
TEST_F(DeepWater, ReturnToLand)
{
    Make("SP_EnterBeach", bCVector(300.0f, 0.0f, 0.0f));
    Make("SP_EnterBeach", bCVector(0.0f, 0.0f, 200.0f));
    Make("SP_EnterHarbour", bCVector(50.0f, 0.0f, 0.0f));
    Run("PS_ReturnToLand");
    EXPECT_EQ(Logged("Teleport"), std::vector<std::string>{"Teleport:PC_Hero:SP_EnterBeach"});
    EXPECT_EQ(m_Self.GetPosition().GetZ(), 200.0f);
    EXPECT_EQ(m_Self.GetPosition().GetX(), 0.0f);
}

TEST_F(DeepWater, ReturnToLandWithoutLandingPoint)
{
    static_cast<gCNavigation_PS *>(m_Self.GetInstance()->GetPropertySet(eEPropertySetType_Navigation))
        ->SetLastUseableNavigationPosition(bCVector(40.0f, 0.0f, 60.0f));
    Run("PS_ReturnToLand");
    EXPECT_TRUE(Logged("Teleport").empty());
    EXPECT_EQ(m_Self.GetPosition().GetX(), 40.0f);
    EXPECT_EQ(m_Self.GetPosition().GetZ(), 60.0f);
}

// The routine scripts start their state only when it is not the current
// task; the tideworm one reports the achievement every time.
TEST_F(DeepWater, RoutinesStartOnce)
{
    EXPECT_EQ(Call("Rtn_FlatWater_Player", m_Self), 1);
    EXPECT_EQ(Routine(m_Self)->GetCurrentTask(), bCString("PS_FlatWater"));
    PSRoutine(m_Self).PropertyStatePosition = 7;
    EXPECT_EQ(Call("Rtn_FlatWater_Player", m_Self), 1);
    EXPECT_EQ(static_cast<TSI32>(PSRoutine(m_Self).PropertyStatePosition), 7) << "not started again";
    EXPECT_EQ(Logged("OnHandleDeadByTideworm").size(), 2u);
}

// The player's part waits for the tideworm's stage; the tideworm's last
// state kills it on its first run.
TEST_F(DeepWater, TidewormStages)
{
    char const * const pcSwallowed = "Ani_Tideworm_Loop_L0_R0_D0_F0_P0_S0_B0";
    g_WriteCombatTestActor(m_Game, {{pcSwallowed, 1.0f}});
    g_GiveAnimatedBody(m_Self);
    StartAIState(m_Self, None, gEAIMode_None, bCString("PS_FlatWater"));
    PSRoutine(m_Self).PropertyStatePosition = 0;
    gCScriptProcessingUnit & Unit           = Routine(m_Self)->GetSPU();
    Unit.SetSelfEntity(m_Self.GetInstance());
    Unit.ProcessScript();
    EXPECT_EQ(g_BodyMotion(m_Self), "none") << "waiting for the swallow";
    PSRoutine(m_Self).PropertyStatePosition = 1;
    Unit.ProcessScript();
    EXPECT_EQ(g_BodyMotion(m_Self), pcSwallowed);
    ASSERT_NE(g_BodyPlay(m_Self), nullptr);
    EXPECT_EQ(g_BodyPlay(m_Self)->GetNumLoops(), 1);

    Entity const Tideworm = Character("Tideworm", gEAIMode_None);
    StartAIState(Tideworm, None, gEAIMode_None, bCString("ZS_FlatWater_Loop"));
    gCScriptProcessingUnit & WormUnit = Routine(Tideworm)->GetSPU();
    WormUnit.SetSelfEntity(Tideworm.GetInstance());
    WormUnit.ProcessScript();
    EXPECT_EQ(Logged("Kill"), std::vector<std::string>{"Kill:Tideworm"});
}

namespace
{
    TSF32 DeepWaterLongFrame()
    {
        return 0.6f;
    }
} // namespace

// Back on the beach, after the landing's half second, whatever the
// swimmer's body played stops on every layer (the scripts' own plays and
// those of other systems), and the first loop of a new game plays
// endlessly on its body.
TEST_F(DeepWater, BackOnTheBeachTheGameStartLoopTakesTheBody)
{
    char const * const pcLoop = "Ani_GameStart_Loop_L0_R0_D0_F0_P0_S0_B0";
    g_WriteCombatTestActor(m_Game, {{pcLoop, 1.0f}, {"aniguy_swim", 1.0f}});
    g_GiveAnimatedBody(m_Self);
    Make("SP_EnterBeach", bCVector(0.0f, 0.0f, 200.0f));
    // The swim the scripts started, and layers another system plays.
    m_Self.StartPlayAni(bCString("aniguy_swim"), -1, false, 1.0f, false, 0);
    eCAnimation_PS * const    pBody = g_BodyOf(m_Self);
    eCMotionResource2 * const pSwim =
        eCAnimation2Admin::GetInstance()->QueryMotionDataEntity(bCString("aniguy_swim"), eEResourceLoadMode_Direct);
    ASSERT_NE(pSwim, nullptr);
    for (int iLayer : {1, 2, 3, 4})
    {
        eAnimShared::eSMotionPlayBackDesc Desc;
        pBody->SetMotion(static_cast<eAnimShared::eEMotionType>(iLayer), pSwim);
        pBody->PlayMotion(static_cast<eAnimShared::eEMotionType>(iLayer), &Desc, TSFalse);
    }
    Run("PS_ReturnToLand");
    EXPECT_EQ(g_BodyMotion(m_Self, eAnimShared::eEMotionType_Overlay1), "aniguy_swim") << "still landing";
    gCScriptProcessingUnit::SetFrameSecondsSource(&DeepWaterLongFrame);
    gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
    Unit.SetSelfEntity(m_Self.GetInstance());
    Unit.ProcessScript();
    gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
    EXPECT_EQ(g_BodyMotion(m_Self), pcLoop);
    ASSERT_NE(g_BodyPlay(m_Self), nullptr);
    EXPECT_EQ(g_BodyPlay(m_Self)->GetNumLoops(), -1);
    for (int i = eAnimShared::eEMotionType_Primary2; i <= eAnimShared::eEMotionType_Overlay1; ++i)
        EXPECT_EQ(g_BodyMotion(m_Self, static_cast<eAnimShared::eEMotionType>(i)), "none") << "layer " << i;
}
