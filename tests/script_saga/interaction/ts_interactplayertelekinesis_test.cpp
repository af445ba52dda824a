#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psrigidbody.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // The player's telekinesis loop as the scripts name it.
    char const * const s_pcLoop = "Ani_Telekinesis_Loop_L0_R0_D1_F0_P0_S30_B0";

    class TelekinesisOnItems : public CInteractionWorld
    {
    protected:
        TelekinesisOnItems() : CInteractionWorld({"ContinueRoutine", "AssessTheft", "ResumePlayerTaskAfterInteract"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            if (!HasFatalFailure())
                g_WriteCombatTestActor(m_Game, {{s_pcLoop, 1.0f}});
        }
        void TearDown() override
        {
            PSRigidBody::ForgetHovers();
            CInteractionWorld::TearDown();
        }
        static void Run(Entity const & a_Player, char const * a_pcFunction, Entity const & a_Object)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Player)->GetSPU();
            Unit.SetSelfEntity(a_Player.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Player.GetInstance(), a_Object.GetInstance(), 0));
        }
    };
} // namespace

// The pull: the player at the origin facing +Z lifts the item to 100 in
// front and 150 up, frees its body, sends himself and loops the
// telekinesis animation; outside anti-magic areas only.
TEST_F(TelekinesisOnItems, PullHoversTheItemBeforeThePlayer)
{
    Entity const Player = User();
    g_GiveAnimatedBody(Player);
    Entity const Stone = Object("Stone", gEInteractionUseType_Item);
    ScriptLog::Take();
    Run(Player, "PreInteract_Magic_Item", Stone);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLines, "HoverTo:Stone:0:150:100:220")) << ::testing::PrintToString(arrLines);
    EXPECT_TRUE(Has(arrLines, "SetBodyFlag:Stone:0"));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_ranged_fix:0"));
    EXPECT_EQ(ModeOf(Player), gEAIMode_Sender);
    EXPECT_EQ(g_BodyMotion(Player), s_pcLoop);
    ASSERT_NE(g_BodyPlay(Player), nullptr);
    EXPECT_EQ(g_BodyPlay(Player)->GetNumLoops(), -1) << "it loops while the item comes";

    Entity const Far = Object("Far", gEInteractionUseType_Item);
    Entity::SetInAreaWithProperty(Far, bCString("Antimagic"), true);
    Routine(Player)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Routine));
    TSI32 const iMark = HudLogLines(m_Hud).GetCount();
    ScriptLog::Take();
    Run(Player, "PreInteract_Magic_Item", Far);
    std::vector<std::string> const arrBlocked = ScriptLog::Take();
    EXPECT_TRUE(Of(arrBlocked, "HoverTo").empty());
    EXPECT_EQ(State(Player), "PS_Cast");
    ASSERT_EQ(HudLogLines(m_Hud).GetCount(), iMark + 1);
    EXPECT_NE(std::string(HudLogLines(m_Hud)[iMark].m_strText.GetAnsiText().GetText()).find("HUD2_MagicFail_Antimagic"),
              std::string::npos);
}

// The take waits for the item to arrive, then puts it into the inventory.
TEST_F(TelekinesisOnItems, TakeOnceArrived)
{
    Entity const Player = User();
    g_GiveAnimatedBody(Player);
    Player.StartPlayAni(bCString(s_pcLoop), -1, false, 1.0f, true, 0);
    Entity const Cup = Object("Cup", gEInteractionUseType_Item);
    PSRigidBody(Cup).HoverTo(bCVector(0.0f, 150.0f, 100.0f), 220.0f);
    ScriptLog::Take();
    Calls();
    Run(Player, "Telekinesis_Item", Cup);
    EXPECT_TRUE(Of(ScriptLog::Take(), "InsertStack").empty()) << "still on its way";
    EXPECT_TRUE(CallsOf("ResumePlayerTaskAfterInteract").empty());
    EXPECT_EQ(g_BodyMotion(Player), s_pcLoop) << "still pulling";
    MoveTo(Cup, bCVector(0.0f, 150.0f, 95.0f));
    Run(Player, "Telekinesis_Item", Cup);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_EQ(Of(arrLines, "InsertStack").size(), 1u);
    EXPECT_EQ(g_BodyMotion(Player), "none") << "the loop ends with the take";
    EXPECT_EQ(CallsOf("ResumePlayerTaskAfterInteract").size(), 1u);
}

// A caster without a body of his own (a template, no geometry entity) has
// no place before him: the pull leaves the item where it is, its body flag
// as it was and no goal set, so the take finds nothing on its way.
TEST_F(TelekinesisOnItems, PullWithoutTheCastersBodyHoversNothing)
{
    eCTemplateEntity * pCaster = MakeTemplate("Bodiless");
    ASSERT_EQ(pCaster->QueryGeometryEntity(), nullptr);
    Add<gCScriptRoutine_PS>(pCaster)->SetAIMode(gEAIMode_Routine);
    Entity const Caster(pCaster);
    Entity const Stone = Object("Stone", gEInteractionUseType_Item);
    PSRigidBody(Stone).SetBodyFlag(3);
    Run(Caster, "PreInteract_Magic_Item", Stone);
    EXPECT_TRUE(PSRigidBody(Stone).HasHoverGoalReached()) << "no goal: the stone 300 ahead goes nowhere";
    EXPECT_EQ(PSRigidBody(Stone).GetBodyFlag(), 3);
    EXPECT_EQ(ModeOf(Caster), gEAIMode_Sender) << "the pull itself went on";
}
