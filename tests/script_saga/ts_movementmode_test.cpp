// What a change of a character's movement mode starts: the fall's harm and
// the short states of falling, landing and sliding.

#include <cmath>
#include <limits>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_sessioncheats.h"
#include "game/ts_combatactortesting.h"
#include "game/ts_testmovement.h"
#include "script_saga/ts_animatedbody.h"
#include "ts_scriptworld.h"

namespace
{
    // A movement whose fall distance, water contact and slide start the
    // test sets.
    class CFallMovement : public CFloorMovement
    {
    public:
        TSF32  m_fFall    = 0.0f;
        TSBool m_bWater   = TSFalse;
        TSBool m_bFrontal = TSFalse;
        TSF32  GetFallDistance() const override { return m_fFall; }
        void   ResetFallDistance() override { m_fFall = 0.0f; }
        TSBool HasWaterContact() const override { return m_bWater; }
        TSBool GetSlideStartedFrontally() const override { return m_bFrontal; }
    };

    char const * const s_pcSlideBegin = "Ani_Slide_Begin_L0_R0_D0_F0_P0_S0_B0";
    char const * const s_pcSlideEnd   = "Ani_Slide_End_L0_R0_D0_F0_P0_S0_B0";
    char const * const s_pcFallLoop   = "Ani_Fall_Loop_L0_R0_D0_F0_P0_S0_B0";
    char const * const s_pcJumpEnd    = "Ani_Jump_End_L0_R0_D0_F0_P0_S0_B0";

    class MovementModeChange : public CScriptWorld
    {
    protected:
        MovementModeChange() : CScriptWorld({"RagDollKill", "RemoveNonCombatItems"}) {}
        void SetUp() override
        {
            CScriptWorld::SetUp();
            PSCharacterMovement::ForgetWishes();
            // The motions the landing and sliding states start directly.
            if (!HasFatalFailure())
                g_WriteCombatTestActor(
                    m_Game, {{s_pcSlideBegin, 1.0f}, {s_pcSlideEnd, 1.0f}, {s_pcFallLoop, 1.0f}, {s_pcJumpEnd, 1.0f}});
        }
        void TearDown() override
        {
            PSCharacterMovement::ForgetWishes();
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->GetCheats().SetCheatGodEnabled(TSFalse);
            CScriptWorld::TearDown();
        }

        struct SFaller
        {
            Entity          Self;
            CFallMovement * pMovement = nullptr;
            gCSkills_PS *   pSkills   = nullptr;
        };
        // A character of 200 hit points (all of them left) that runs, with
        // a body.
        SFaller Faller(char const * a_pcName, bool a_bAcrobat = false)
        {
            SFaller Result;
            Result.Self = Character(a_pcName, gEAIMode_Routine);
            g_GiveAnimatedBody(Result.Self);
            // No daily routine: the landing's own steps alone are watched.
            Routine(Result.Self)->AccessRoutine().SetScript(bCString());
            Result.pMovement = new CFallMovement;
            EXPECT_TRUE(Result.Self.GetInstance()->AddPropertySet(Result.pMovement));
            Result.pMovement->ReleaseReference();
            Result.pMovement->SetStepHeight(50.0f);
            Result.pSkills = Add<gCSkills_PS>(Result.Self);
            Result.pSkills->SetSkillBaseValue(gESkill_Stat_HP, 200);
            Result.pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 200);
            Result.pSkills->SetSkillBaseValue(gESkill_Misc_Acrobat, a_bAcrobat ? 1 : 0);
            Result.pMovement->SetMovementMode(gECharMovementMode_Run);
            return Result;
        }
        // The last state run on the character's own unit (one frame).
        static void Frame(Entity const & a_Self)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.ProcessScript();
        }
        static bCString State(Entity const & a_Self) { return Routine(a_Self)->GetCurrentState(); }
    };
} // namespace

// The fall's harm by its height, with and without the acrobat skill, and
// the landing state it leaves; immortals and a god-cheating player take no
// harm. A distance the physics gave as not a number or too large to count
// is no height at all (no harm), never a crash.
TEST_F(MovementModeChange, FallsHurtByTheirHeightAndLandInTheirState)
{
    struct SCase
    {
        char const * m_pcWhat;
        float        m_fDistance;
        bool         m_bAcrobat;
        int          m_iHitPointsLeft;
        char const * m_pcState;
    };
    float const fNaN       = std::numeric_limits<float>::quiet_NaN();
    SCase const arrCases[] = {
        {"299 cm is a jump's end", 299.0f, false, 200, "ZS_Jump_End"},
        {"399 cm does no harm yet", 399.0f, false, 200, "ZS_Fall_End"},
        {"415 cm: 1 %", 415.9f, false, 198, "ZS_Fall_End"},
        {"800 cm: 50 %", 800.0f, false, 100, "ZS_Fall_End"},
        {"1200 cm for an acrobat: 25 %", 1200.0f, true, 150, "ZS_Acrobat"},
        {"799 cm for an acrobat: nothing", 799.0f, true, 200, "ZS_Acrobat"},
        {"not a number", fNaN, false, 200, "ZS_Fall_End"},
        {"too far to count", 1.0e30f, false, 200, "ZS_Fall_End"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        SFaller Fall = Faller("Faller", Case.m_bAcrobat);
        Fall.pMovement->SetMovementMode(gECharMovementMode_Fall);
        EXPECT_EQ(State(Fall.Self), bCString("ZS_Fall")) << "falling begins";
        Fall.pMovement->m_fFall = Case.m_fDistance;
        Fall.pMovement->SetMovementMode(gECharMovementMode_Stand);
        EXPECT_EQ(State(Fall.Self), bCString(Case.m_pcState));
        EXPECT_EQ(Fall.pSkills->GetSkillValue(gESkill_Atrib_HP), Case.m_iHitPointsLeft);
        EXPECT_EQ(static_cast<gEAIMode>(Routine(Fall.Self)->GetAIMode()), gEAIMode_Routine);
    }

    SFaller Immortal = Faller("Immortal");
    Npc(Immortal.Self)
        ->SetDamageCalculationType(bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Immortal));
    Immortal.pMovement->SetMovementMode(gECharMovementMode_Fall);
    Immortal.pMovement->m_fFall = 5000.0f;
    Immortal.pMovement->SetMovementMode(gECharMovementMode_Stand);
    EXPECT_EQ(Immortal.pSkills->GetSkillValue(gESkill_Atrib_HP), 200);
    EXPECT_EQ(State(Immortal.Self), bCString("ZS_Fall_End"));

    SFaller Hero = Faller("Hero");
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Hero.Self.GetInstance()));
    gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(TSTrue);
    Hero.pMovement->SetMovementMode(gECharMovementMode_Fall);
    Hero.pMovement->m_fFall = 5000.0f;
    Hero.pMovement->SetMovementMode(gECharMovementMode_Stand);
    EXPECT_EQ(Hero.pSkills->GetSkillValue(gESkill_Atrib_HP), 200) << "the god cheat";
    gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(TSFalse);
    Hero.pMovement->SetMovementMode(gECharMovementMode_Fall);
    Hero.pMovement->m_fFall = 1200.0f;
    Hero.pMovement->SetMovementMode(gECharMovementMode_Stand);
    EXPECT_EQ(Hero.pSkills->GetSkillValue(gESkill_Atrib_HP), 0) << "1200 cm: all of it";
}

// A deadly fall: the attacker is forgotten, the death is reported, the
// character falls as a rag doll and is dead; no landing state runs.
TEST_F(MovementModeChange, ADeadlyFallKillsAsARagDoll)
{
    SFaller      Fall     = Faller("Faller");
    Entity const Attacker = Character("Attacker", gEAIMode_Attack);
    Npc(Fall.Self)->SetCurrentAttackerEntity(eCEntityProxy(Attacker.GetInstance()));
    Fall.pMovement->SetMovementMode(gECharMovementMode_Fall);
    ScriptLog::Take();
    Calls();
    Fall.pMovement->m_fFall = 1200.0f;
    Fall.pMovement->SetMovementMode(gECharMovementMode_Slide);
    EXPECT_EQ(Fall.pSkills->GetSkillValue(gESkill_Atrib_HP), 0);
    std::vector<std::string> const arrLog = ScriptLog::Take();
    ASSERT_FALSE(arrLog.empty());
    EXPECT_EQ(arrLog.front(), "OnHandleDeadByFall:None") << "reported before the rag doll";
    EXPECT_EQ(Calls(), std::vector<std::string>{"RagDollKill:None:Faller:0"});
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Fall.Self)->GetAIMode()), gEAIMode_Dead);
    EXPECT_EQ(Routine(Fall.Self)->GetCurrentTask(), bCString("ZS_RagDollDead"));
    EXPECT_EQ(Npc(Fall.Self)->GetLastAttackerEntity().GetEntity(), Attacker.GetInstance());
    EXPECT_EQ(Npc(Fall.Self)->GetCurrentAttackerEntity().GetEntity(), nullptr);
}

// What is left alone: a talking character, the player swimming (by his
// task or over deep water), mode 16 after a fall, and a change between
// two ordinary modes (answered 0 or with nothing started).
TEST_F(MovementModeChange, TalkSwimmingAndOrdinaryChangesAreLeftAlone)
{
    SFaller Talker = Faller("Talker");
    Routine(Talker.Self)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Talk));
    EXPECT_EQ(CScriptWorld::Call("OnMovementModeChanged", Talker.Self), 0);
    Talker.pMovement->SetMovementMode(gECharMovementMode_Fall);
    EXPECT_NE(State(Talker.Self), bCString("ZS_Fall"));

    SFaller Hero = Faller("Hero");
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Hero.Self.GetInstance()));
    Routine(Hero.Self)->SetCurrentTask(bCString("PS_DeepWater"));
    EXPECT_EQ(CScriptWorld::Call("OnMovementModeChanged", Hero.Self), 0);
    Routine(Hero.Self)->SetCurrentTask(bCString(""));
    Hero.pMovement->m_bWater = TSTrue;
    Hero.pMovement->m_Floor  = [](bCVector const &) { return -250.0f; };
    EXPECT_EQ(CScriptWorld::Call("OnMovementModeChanged", Hero.Self), 0) << "over deep water";
    Hero.pMovement->m_Floor = [](bCVector const &) { return -249.0f; };
    EXPECT_EQ(CScriptWorld::Call("OnMovementModeChanged", Hero.Self), 1) << "wading";

    SFaller Doll = Faller("Doll");
    Doll.pMovement->SetMovementMode(gECharMovementMode_Fall);
    Doll.pMovement->m_fFall = 5000.0f;
    Doll.pMovement->SetMovementMode(gECharMovementMode_RagDoll);
    EXPECT_EQ(Doll.pSkills->GetSkillValue(gESkill_Atrib_HP), 200) << "mode 16 only stops";
    EXPECT_EQ(State(Doll.Self), bCString("ZS_Fall")) << "no landing state";

    SFaller Walker = Faller("Walker");
    Walker.pMovement->SetMovementMode(gECharMovementMode_Walk);
    EXPECT_EQ(State(Walker.Self), bCString(""));
}

// A slide from a fall or on its own, and a fall out of a slide. The slide state lays items aside
// and loops its animation by the way it started, then idles.
TEST_F(MovementModeChange, SlidesAndTheirStates)
{
    SFaller Slider = Faller("Slider");
    Slider.pMovement->SetMovementMode(gECharMovementMode_Slide);
    EXPECT_EQ(State(Slider.Self), bCString("ZS_Slide"));
    Slider.pMovement->m_bFrontal = TSTrue;
    ScriptLog::Take();
    Calls();
    Frame(Slider.Self);
    EXPECT_EQ(Calls(), std::vector<std::string>{"RemoveNonCombatItems:Slider:None:0"});
    EXPECT_EQ(ScriptLog::Take(),
              std::vector<std::string>{"StartPlayAniLoop:Slider:Ani_Slide_End_L0_R0_D0_F0_P0_S0_B0:1:-1"});
    EXPECT_EQ(g_BodyMotion(Slider.Self), s_pcSlideEnd) << "a frontal slide";
    ASSERT_NE(g_BodyPlay(Slider.Self), nullptr);
    EXPECT_EQ(g_BodyPlay(Slider.Self)->GetNumLoops(), -1);
    EXPECT_EQ(State(Slider.Self), bCString("ZS_Slide_Loop"));
    Frame(Slider.Self);
    EXPECT_TRUE(ScriptLog::Take().empty()) << "the loop idles";

    Slider.pMovement->SetMovementMode(gECharMovementMode_Fall);
    EXPECT_EQ(State(Slider.Self), bCString("ZS_Fall"));
    Slider.pMovement->m_fFall = 450.0f;
    Slider.pMovement->SetMovementMode(gECharMovementMode_Slide);
    EXPECT_EQ(State(Slider.Self), bCString("ZS_Slide")) << "landed on a slope";
    EXPECT_EQ(Slider.pSkills->GetSkillValue(gESkill_Atrib_HP), 188) << "6 % of 200";
    EXPECT_EQ(Slider.pMovement->m_fFall, 0.0f);
    Slider.pMovement->m_bFrontal = TSFalse;
    ScriptLog::Take();
    Frame(Slider.Self);
    EXPECT_EQ(ScriptLog::Take(),
              std::vector<std::string>{"StartPlayAniLoop:Slider:Ani_Slide_Begin_L0_R0_D0_F0_P0_S0_B0:1:-1"});
    EXPECT_EQ(g_BodyMotion(Slider.Self), s_pcSlideBegin) << "a slide from behind";
}

// The landing states: falling plays its begin once and then loops
// endlessly; a jump
// end within a step of the ground runs on (at most a metre of its
// drift) and shows its end animation when it came almost standing; the
// end of a fall and the acrobat's roll set the player's camera back and
// play their end once.
TEST_F(MovementModeChange, LandingStates)
{
    SFaller Fall = Faller("Faller");
    Fall.pMovement->SetMovementMode(gECharMovementMode_Fall);
    ScriptLog::Take();
    Frame(Fall.Self);
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"PlayAni:Faller:Ani_Fall_Begin_L0_R0_D0_F0_P0_S0_B0:None:0:1:0:0",
                                        "StartPlayAniLoop:Faller:Ani_Fall_Loop_L0_R0_D0_F0_P0_S0_B0:1:-1"}));
    EXPECT_EQ(g_BodyMotion(Fall.Self), s_pcFallLoop);
    ASSERT_NE(g_BodyPlay(Fall.Self), nullptr);
    EXPECT_EQ(g_BodyPlay(Fall.Self)->GetNumLoops(), -1) << "it loops until the landing";

    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecVelocity;
        char const * m_pcGoal;
        bool         m_bAnimation;
    };
    SCase const arrCases[] = {
        {"fast: a metre on", bCVector(300.0f, -500.0f, 400.0f), "SetMovementGoal:Jumper:60:0:80", false},
        {"slow: stays", bCVector(50.0f, -500.0f, 0.0f), "SetMovementGoal:Jumper:0:0:0", false},
        {"standing: its animation", bCVector(5.0f, -500.0f, 0.0f), "SetMovementGoal:Jumper:0:0:0", true},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        SFaller Jump = Faller("Jumper");
        Entity::SetVelocity(Jump.Self, Case.m_vecVelocity);
        Jump.pMovement->SetMovementMode(gECharMovementMode_Fall);
        Jump.pMovement->m_fFall = 120.0f;
        Jump.pMovement->SetMovementMode(gECharMovementMode_Stand);
        ASSERT_EQ(State(Jump.Self), bCString("ZS_Jump_End"));
        ScriptLog::Take();
        Frame(Jump.Self);
        std::vector<std::string> arrExpected{"PutToGround:Jumper", Case.m_pcGoal};
        if (Case.m_bAnimation)
            arrExpected.push_back("StartPlayAni:Jumper:Ani_Jump_End_L0_R0_D0_F0_P0_S0_B0:1:0");
        EXPECT_EQ(ScriptLog::Take(), arrExpected);
        EXPECT_EQ(g_BodyMotion(Jump.Self), Case.m_bAnimation ? s_pcJumpEnd : "none");
        if (Case.m_bAnimation)
        {
            ASSERT_NE(g_BodyPlay(Jump.Self), nullptr);
            EXPECT_EQ(g_BodyPlay(Jump.Self)->GetNumLoops(), 1) << "once";
        }
        EXPECT_EQ(Jump.pMovement->GetMovementMode(), gECharMovementMode_Run);
        EXPECT_EQ(Jump.pMovement->m_fFall, 0.0f);
    }
    SFaller High = Faller("High");
    High.pMovement->SetMovementMode(gECharMovementMode_Fall);
    High.pMovement->m_fFall = 100.0f;
    High.pMovement->SetMovementMode(gECharMovementMode_Stand);
    High.pMovement->m_Floor = [](bCVector const &) { return -80.0f; };
    Frame(High.Self);
    EXPECT_EQ(High.pMovement->GetMovementMode(), gECharMovementMode_Fall) << "still above the ground: falls on";

    SFaller Hero = Faller("Hero", true);
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Hero.Self.GetInstance()));
    Hero.pMovement->SetMovementMode(gECharMovementMode_Fall);
    Hero.pMovement->m_fFall = 900.0f;
    Hero.pMovement->SetMovementMode(gECharMovementMode_Stand);
    ASSERT_EQ(State(Hero.Self), bCString("ZS_Acrobat"));
    ScriptLog::Take();
    Frame(Hero.Self);
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"SetAdditionalMovementVelo:Hero:0:0:200:0:1:0.5", "SetCameraTarget:Hero:Hero",
                                        "SetCurrentCameraByName:Hero:cam_normal_fixnosync", "PutToGround:Hero",
                                        "SetMovementGoal:Hero:0:0:0", "StopMovement:Hero",
                                        "PlayAni:Hero:Ani_Acrobat_End_L0_R0_D0_F0_P0_S0_B0:None:0:1:0:0"}));
}
