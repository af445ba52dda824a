// The Titan's states in the final fight: its two attack cycles, how it
// watches and turns to the player, its volleys, laser, stomp and melee, the
// tutorial hints it gives and takes back, its stumble, hits, healing and
// death, the finishing attack and the knocked-down player, and the move
// script that animations drive.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_zs_titan.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    float const g_fTitanTestPi = 3.14159265358979f;

    float & TitanTestFrameSeconds()
    {
        static float s_fSeconds = 0.1f;
        return s_fSeconds;
    }

    TSF32 TitanTestFrame()
    {
        return TitanTestFrameSeconds();
    }

    class TitanStates : public CReactionWorld
    {
    protected:
        TitanStates()
            : CReactionWorld({"ContinueRoutine", "Kill", "RagDollKill", "SpawnTitanProjectiles", "ShootTitanProjectile",
                              "Rtn_TitanPlate_01", "Rtn_TitanPlate_02", "Rtn_TitanPlate_03", "Rtn_Titan_03",
                              "Fixture_Yes"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            ResetTitanFightState();
            PSAnimation::ForgetAnimations();
            SetFrame(0.1f);
            gCScriptProcessingUnit::SetFrameSecondsSource(&TitanTestFrame);
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            ResetTitanFightState();
            PSAnimation::ForgetAnimations();
            CReactionWorld::TearDown();
        }

        // The frame time of the units and of the scripts that ask for it.
        static void SetFrame(float a_fSeconds)
        {
            TitanTestFrameSeconds() = a_fSeconds;
            Entity::InjectFrameTime(a_fSeconds);
        }
        // A Titan at the place, facing along the world's Z axis, with a
        // character movement to freeze.
        Entity Titan(char const * a_pcName = "Titan", bCVector const & a_vecPosition = bCVector(0.0f))
        {
            Entity Result = Fighter(a_pcName, gESpecies_Human, gEGuild_None, gEAIMode_Sender, a_vecPosition);
            Add<gCCharacterMovement_PS>(Result);
            return Result;
        }
        static gCCharacterMovement_PS * Movement(Entity const & a_Entity)
        {
            return static_cast<gCCharacterMovement_PS *>(
                a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_CharacterMovement));
        }
        // The state run once on the entity's unit from the step on.
        static void RunState(Entity const & a_Self, char const * a_pcState, TSI32 a_iStep = 0)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.SetCurrentAIState(bCString(a_pcState));
            Unit.GetStack().Top().m_iStep = a_iStep;
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        // One frame of the entity's unit.
        static void Frame(Entity const & a_Self)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.ProcessScript();
        }
        static std::string Ani(Entity const & a_Self, char const * a_pcAction, char const * a_pcPhase,
                               int a_iDirection = 1)
        {
            return a_Self.GetAni(bCString(a_pcAction), bCString(a_pcPhase), a_iDirection, false, 0, 0).GetText();
        }
        // The log line of a play-animation instruction at speed 1 (or the
        // speed and the minimum play time given).
        static std::string Played(Entity const & a_Self, char const * a_pcAction, char const * a_pcPhase,
                                  int a_iDirection = 1, char const * a_pcSpeed = "1", char const * a_pcMinimum = "")
        {
            std::string strLine = "PlayAni:" + ScriptLog::NameOf(a_Self) + ":" +
                                  Ani(a_Self, a_pcAction, a_pcPhase, a_iDirection) + ":None:0:" + a_pcSpeed + ":0:0";
            if (*a_pcMinimum)
                strLine += std::string(":") + a_pcMinimum;
            return strLine;
        }
        // The stand-in's lines of the operations, in order, since the last
        // look.
        static std::vector<std::string> LoggedAny(std::vector<std::string> const & a_arrOperations)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                for (std::string const & strOperation : a_arrOperations)
                    if (strLine.compare(0, strOperation.size() + 1, strOperation + ":") == 0)
                        arrLines.push_back(strLine);
            return arrLines;
        }
        static void Face(Entity const & a_Entity, bCVector const & a_vecX, bCVector const & a_vecZ,
                         bCVector const & a_vecPosition)
        {
            bCMatrix matWorld      = bCMatrix::GetIdentity();
            matWorld.AccessXAxis() = a_vecX;
            matWorld.AccessYAxis() = bCVector(0.0f, 1.0f, 0.0f);
            matWorld.AccessZAxis() = a_vecZ;
            matWorld.ModifyTranslation(a_vecPosition);
            static_cast<eCDynamicEntity *>(a_Entity.GetInstance())->SetWorldMatrix(matWorld);
        }
        static TSI32       TaskPosition(Entity const & a_Self) { return Routine(a_Self)->GetTaskPosition(); }
        static std::string Task(Entity const & a_Self) { return Routine(a_Self)->GetCurrentTask().GetText(); }
    };
} // namespace

// Each phase runs its table of attacks in order, spends one run setting the
// position back to 0 and then starts over; every run fills the projectile
// slots, freezes the Titan and takes away its vulnerable look.
TEST_F(TitanStates, TheCyclesRunTenAndEightAttacksThenResetOnce)
{
    Hero(bCVector(0.0f, 0.0f, 2000.0f));
    struct SCase
    {
        char const *             pcLoop;
        std::vector<std::string> arrAttacks;
    };
    SCase const arrCases[] = {
        {"ZS_Titan_Loop_01",
         {"ZS_Titan_Shoot_02", "ZS_Titan_Warn_01", "ZS_Titan_LaserBeam_01", "ZS_Titan_Wait_01", "ZS_Titan_Shoot_01",
          "ZS_Titan_Warn_01", "ZS_Titan_ShockWave_01", "ZS_Titan_Wait_01", "ZS_Titan_Shoot_02", "ZS_Titan_Warn_01"}},
        {"ZS_Titan_Loop_02",
         {"ZS_Titan_LaserBeam_01", "ZS_Titan_Shoot_01", "ZS_Titan_ShockWave_01", "ZS_Titan_Shoot_02",
          "ZS_Titan_LaserBeam_01", "ZS_Titan_Shoot_01", "ZS_Titan_ShockWave_01", "ZS_Titan_Shoot_02"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcLoop);
        std::string const strName = std::string("Titan_") + Case.pcLoop;
        Entity const      Self    = Titan(strName.c_str());
        ASSERT_EQ(Case.arrAttacks.size(), std::string(Case.pcLoop) == "ZS_Titan_Loop_01" ? 10u : 8u);
        Calls();
        ScriptLog::Take();
        std::vector<std::string> arrStarted;
        for (std::size_t i = 0; i <= Case.arrAttacks.size(); ++i)
        {
            // Each step of the cycle ends the vulnerable look.
            Self.GetInstance()->GetEntityFlags().Set(eSEntityFlags::ms_u32Burned, TSTrue);
            RunState(Self, Case.pcLoop);
            arrStarted.push_back(State(Self));
            EXPECT_FALSE(Self.IsBurned()) << i;
        }
        std::vector<std::string> arrExpected = Case.arrAttacks;
        arrExpected.push_back(Case.pcLoop);
        EXPECT_EQ(arrStarted, arrExpected) << "the run past the end starts nothing";
        EXPECT_EQ(TaskPosition(Self), 0);
        RunState(Self, Case.pcLoop);
        EXPECT_EQ(State(Self), Case.arrAttacks.front()) << "and the cycle starts over";
        EXPECT_EQ(TaskPosition(Self), 1);

        EXPECT_EQ(CallsOf("SpawnTitanProjectiles").size(), Case.arrAttacks.size() + 2);
        EXPECT_TRUE(Movement(Self)->GetDisableRotation());
        EXPECT_TRUE(Movement(Self)->GetDisableTranslation());
    }
}

// Both aiming poses blend towards the player's side with the angle; a
// player more than 135 degrees off for more than 2 s (not exactly 2) makes
// the Titan turn to that side at 90 degrees a second; coming back in front
// starts the count anew.
TEST_F(TitanStates, APlayerBehindForMoreThanTwoSecondsTurnsTheTitanToThatSide)
{
    Entity const Player = Hero();
    struct SCase
    {
        char const * pcWhat;
        float        fPlayerX;
        int          iHeavy;
        int          iLight;
        int          iDirection;
        float        fSign;
    };
    SCase const arrCases[] = {
        {"behind, against the Titan's X axis", -100.0f, 1, 2, 3, -1.0f},
        {"behind, along the Titan's X axis", 100.0f, 2, 1, 4, 1.0f},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcWhat);
        ResetTitanFightState();
        std::string const strName = "Titan" + std::to_string(iCase++);
        Entity const      Self    = Titan(strName.c_str());
        RunState(Self, "ZS_Titan_Wait_02");
        SetFrame(0.5f);

        // Ahead at 90 degrees: the pose of that side half... two thirds in.
        MoveTo(Player, bCVector(Case.fPlayerX * 10.0f, 0.0f, 0.0f));
        EXPECT_EQ(Call("OnTitanAlignToPlayer", Self), 0);
        EXPECT_NEAR(PSAnimation(Self).GetTargetWeight(Case.iHeavy), 90.0f / 135.0f, 1e-4f);
        EXPECT_EQ(PSAnimation(Self).GetTargetWeight(Case.iLight), std::numeric_limits<float>::epsilon());

        MoveTo(Player, bCVector(Case.fPlayerX, 0.0f, -1000.0f));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Call("OnTitanAlignToPlayer", Self), 0) << "after " << (i + 1) * 0.5f << " s";
        MoveTo(Player, bCVector(0.0f, 0.0f, 1000.0f));
        EXPECT_EQ(Call("OnTitanAlignToPlayer", Self), 0) << "in front again";
        MoveTo(Player, bCVector(Case.fPlayerX, 0.0f, -1000.0f));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Call("OnTitanAlignToPlayer", Self), 0) << "2 s behind are not more than 2";
        EXPECT_EQ(State(Self), "ZS_Titan_Wait_02");
        EXPECT_EQ(PSAnimation(Self).GetTargetWeight(Case.iHeavy), 1.0f) << "beyond 135 degrees: all in";
        EXPECT_EQ(PSAnimation(Self).GetTargetWeight(Case.iLight), std::numeric_limits<float>::epsilon());
        EXPECT_EQ(Call("OnTitanAlignToPlayer", Self), 1);
        EXPECT_EQ(State(Self), "ZS_Titan_Turn");
        EXPECT_EQ(GetTitanFightState().m_fAlignTimer, 0.0f);

        ScriptLog::Take();
        RunState(Self, "ZS_Titan_Turn");
        EXPECT_NEAR(GetTitanFightState().m_fTurnSpeed, Case.fSign * g_fTitanTestPi / 2.0f, 1e-5f);
        std::vector<std::string> const arrPlays = Logged("PlayAni");
        EXPECT_EQ(arrPlays, std::vector<std::string>{Played(Self, "Turn180", "Begin", Case.iDirection, "2", "1")});

        // A second of turning: a quarter turn, to the player's side.
        SetFrame(1.0f);
        RunCallback("OnTitanTurn", Self);
        bCVector const vecForward = Self.GetPose().GetZAxis();
        EXPECT_NEAR(vecForward.GetX(), Case.fSign, 1e-4f);
        EXPECT_NEAR(vecForward.GetZ(), 0.0f, 1e-4f);
    }
}

// A player straight above the Titan has no horizontal direction: he counts
// as ahead (angle 0), never as a number that is none, so the weights stay
// valid and the turn never comes.
TEST_F(TitanStates, APlayerStraightAboveCountsAsAhead)
{
    Entity const Self = Titan();
    Hero(bCVector(0.0f, 800.0f, 0.0f));
    RunState(Self, "ZS_Titan_Wait_02");
    SetFrame(0.5f);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Call("OnTitanAlignToPlayer", Self), 0);
    EXPECT_EQ(PSAnimation(Self).GetTargetWeight(1), std::numeric_limits<float>::epsilon());
    EXPECT_EQ(PSAnimation(Self).GetTargetWeight(2), std::numeric_limits<float>::epsilon());
    EXPECT_EQ(GetTitanFightState().m_fAlignTimer, 0.0f);
    EXPECT_EQ(State(Self), "ZS_Titan_Wait_02");
}

// Under 500 the warning and the waits give way to the fast stomp; at 500
// the Titan goes on, and while waiting it watches the player instead.
TEST_F(TitanStates, APlayerTooNearGetsTheFastStomp)
{
    Entity const Player = Hero();
    Entity const Self   = Titan();
    struct SCase
    {
        float        fDistance;
        TSI32        iAnswer;
        char const * pcState;
    };
    SCase const arrCases[] = {{499.0f, 1, "ZS_Titan_ShockWave_02"}, {500.0f, 0, "ZS_Titan_Warn_01"}};
    for (SCase const & Case : arrCases)
    {
        MoveTo(Player, bCVector(0.0f, 0.0f, Case.fDistance));
        RunState(Self, "ZS_Titan_Warn_01");
        Routine(Self)->GetSPU().SetCurrentAIState(bCString("ZS_Titan_Warn_01"));
        EXPECT_EQ(Call("CheckPlayerToNear", Self), Case.iAnswer) << Case.fDistance;
        EXPECT_EQ(State(Self), Case.pcState) << Case.fDistance;
    }

    // The waits' callback: too near, the stomp and no aiming; else aiming.
    struct SWait
    {
        char const * pcCallback;
        float        fDistance;
        char const * pcState;
        std::size_t  uWeights;
    };
    SWait const arrWaits[] = {{"OnTitanWait01", 300.0f, "ZS_Titan_ShockWave_02", 0},
                              {"OnTitanWait01", 900.0f, "ZS_Titan_Wait_02", 2},
                              {"OnTitanWait02", 300.0f, "ZS_Titan_Wait_02", 2},
                              {"OnTitan01", 300.0f, "ZS_Titan_ShockWave_02", 0}};
    for (SWait const & Wait : arrWaits)
    {
        SCOPED_TRACE(std::string(Wait.pcCallback) + " at " + std::to_string(Wait.fDistance));
        MoveTo(Player, bCVector(0.0f, 0.0f, Wait.fDistance));
        Routine(Self)->GetSPU().SetCurrentAIState(bCString("ZS_Titan_Wait_02"));
        ScriptLog::Take();
        RunCallback(Wait.pcCallback, Self);
        EXPECT_EQ(State(Self), Wait.pcState);
        EXPECT_EQ(Logged("SetTargetWeight").size(), Wait.uWeights);
    }
}

// The melee swings Hit1 and Hit2 in turn, once a frame, as long as the player
// stays within 600; the swing after he left is the last, then the routine
// goes on.
TEST_F(TitanStates, TheMeleeSwingsAgainWhileThePlayerStaysWithin600)
{
    Entity const Player = Hero(bCVector(0.0f, 0.0f, 550.0f));
    Entity const Self   = Titan();
    // The routine entry takes the Titan to its next state, as the arena's
    // does (a finished state would start over).
    Answer("ContinueRoutine",
           [](Entity const & a_Self, Entity const &, std::intptr_t)
           {
               PSRoutine(a_Self).AISetState(bCString("ZS_Titan_Wait_02"));
               return 1;
           });
    PSRoutine(Self).AISetState(bCString("ZS_Titan_Attack_01"));
    Calls();
    ScriptLog::Take();
    for (int i = 0; i < 3; ++i)
        Frame(Self);
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << "still within reach";
    MoveTo(Player, bCVector(0.0f, 0.0f, 650.0f));
    Frame(Self);
    Frame(Self);
    std::vector<std::string> const arrPlays = Logged("PlayAni");
    EXPECT_EQ(arrPlays,
              (std::vector<std::string>{Played(Self, "MeleeAttack1", "Begin"), Played(Self, "MeleeAttack1", "Hit1"),
                                        Played(Self, "MeleeAttack1", "Hit2"), Played(Self, "MeleeAttack1", "Hit1"),
                                        Played(Self, "MeleeAttack1", "Hit2")}));
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Titan:None:0"});
}

// A swing hurts a player under 300 anywhere round the Titan, and one under
// 500 only within 30 degrees of straight ahead; the Titan's own damage
// component deals the blow.
TEST_F(TitanStates, TheSwingHurtsTheVeryNearOrTheNearAhead)
{
    Entity const  Player  = Hero();
    Entity const  Self    = Titan();
    gCDamage_PS * pDamage = Add<gCDamage_PS>(Self);
    pDamage->SetDamageAmount(77);
    pDamage->SetDamageMultiplier(1.0f);
    pDamage->SetDamageScript(eCScriptProxyScript(bCString("Fixture_Yes")));
    struct SCase
    {
        bCVector vecAt;
        bool     bHurt;
    };
    float const fAt40      = 450.0f * std::sin(40.0f * g_fTitanTestPi / 180.0f);
    float const fAt20      = 450.0f * std::sin(20.0f * g_fTitanTestPi / 180.0f);
    SCase const arrCases[] = {
        {bCVector(0.0f, 0.0f, -290.0f), true},
        {bCVector(0.0f, 0.0f, 450.0f), true},
        {bCVector(fAt20, 0.0f, std::sqrt(450.0f * 450.0f - fAt20 * fAt20)), true},
        {bCVector(fAt40, 0.0f, std::sqrt(450.0f * 450.0f - fAt40 * fAt40)), false},
        {bCVector(0.0f, 0.0f, -450.0f), false},
        {bCVector(0.0f, 0.0f, 590.0f), false},
    };
    for (SCase const & Case : arrCases)
    {
        MoveTo(Player, Case.vecAt);
        ScriptLog::Take();
        Calls();
        RunState(Self, "ZS_Titan_Attack_01");
        std::vector<std::string> const arrHits = Logged("DoDamage");
        EXPECT_EQ(arrHits,
                  Case.bHurt ? std::vector<std::string>{"DoDamage:Titan:PC_Hero:Titan"} : std::vector<std::string>{})
            << Case.vecAt.GetX() << "/" << Case.vecAt.GetZ();
        EXPECT_EQ(CallsOf("Fixture_Yes"),
                  Case.bHurt ? std::vector<std::string>{"Fixture_Yes:Titan:PC_Hero:77"} : std::vector<std::string>{});
    }
}

// The first phase makes all four hints due again, sets the plates going,
// takes away a beam left over, pauses 10 s and starts the first cycle.
TEST_F(TitanStates, TheFirstPhaseMakesEveryHintDueAndPausesTenSeconds)
{
    Hero(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const        Self   = Titan();
    Entity const        Plates = Fighter("TitanPlate");
    gSTitanFightState & Fight  = GetTitanFightState();
    Fight.m_bHintEvade = Fight.m_bHintJump = Fight.m_bHintAttack = Fight.m_bHintParade = false;
    Fight.m_LaserBeam                                                                  = Entity(Make("OldBeam"));
    Fight.m_LaserImpact                                                                = Entity(Make("OldImpact"));
    Routine(Self)->SetTaskPosition(7);
    Calls();
    ScriptLog::Take();
    PSRoutine(Self).AISetState(bCString("ZS_Titan_02"));
    Frame(Self);
    EXPECT_TRUE(Fight.m_bHintEvade && Fight.m_bHintJump && Fight.m_bHintAttack && Fight.m_bHintParade);
    EXPECT_EQ(TaskPosition(Self), 0);
    EXPECT_EQ(CallsOf("Rtn_TitanPlate_02"), std::vector<std::string>{"Rtn_TitanPlate_02:TitanPlate:None:0"});
    EXPECT_EQ(Fight.m_LaserBeam, None);
    EXPECT_EQ(Fight.m_LaserImpact, None);
    EXPECT_EQ(LoggedAny({"Kill", "Wait"}),
              (std::vector<std::string>{"Kill:OldBeam", "Kill:OldImpact", "Wait:Titan:10000"}));
    SetFrame(9.0f);
    Frame(Self);
    EXPECT_EQ(State(Self), "ZS_Titan_02") << "9 s of 10";
    // The pause over, the first cycle begins in the same frame.
    SetFrame(1.5f);
    Frame(Self);
    EXPECT_EQ(State(Self), "ZS_Titan_Shoot_02");
    EXPECT_EQ(TaskPosition(Self), 1);
    (void)Plates;
}

// The pause: the ambient loop on the body and on both aiming poses (their
// own directions), the poses blended out at once but never to 0, 3 s of
// watching the player, then the routine goes on.
TEST_F(TitanStates, ThePauseWatchesThePlayerForThreeSeconds)
{
    Hero(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const      Self     = Titan();
    std::string const strBody  = Ani(Self, "Ambient", "Loop", 1);
    std::string const strLeft  = Ani(Self, "Ambient", "Loop", 7);
    std::string const strRight = Ani(Self, "Ambient", "Loop", 8);
    g_WriteCombatTestActor(m_Game, {{strBody.c_str(), 1.0f}, {strLeft.c_str(), 1.0f}, {strRight.c_str(), 1.0f}});
    g_GiveAnimatedBody(Self);
    PSRoutine(Self).AISetState(bCString("ZS_Titan_Wait_01"));
    Calls();
    ScriptLog::Take();
    Frame(Self);
    // The three loops play together, each on its motion type, the poses at
    // a weight just above none.
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary1), strBody);
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary2), strLeft);
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary3), strRight);
    for (eAnimShared::eEMotionType const enuPose :
         {eAnimShared::eEMotionType_Primary2, eAnimShared::eEMotionType_Primary3})
    {
        ASSERT_NE(g_BodyPlay(Self, enuPose), nullptr);
        EXPECT_EQ(g_BodyPlay(Self, enuPose)->GetNumLoops(), -1);
        EXPECT_FLOAT_EQ(g_BodyPlay(Self, enuPose)->GetTargetWeight(), std::numeric_limits<float>::epsilon());
    }
    std::string const strEpsilon = bCString::GetFormattedString("%g", std::numeric_limits<float>::epsilon()).GetText();
    EXPECT_EQ(LoggedAny({"StartPlayAni", "SetTargetWeight", "Wait"}),
              (std::vector<std::string>{"StartPlayAni:Titan:" + Ani(Self, "Ambient", "Loop", 1) + ":-1:0:1:0:0",
                                        "StartPlayAni:Titan:" + Ani(Self, "Ambient", "Loop", 7) + ":-1:0:1:0:1",
                                        "StartPlayAni:Titan:" + Ani(Self, "Ambient", "Loop", 8) + ":-1:0:1:0:2",
                                        "SetTargetWeight:Titan:1:" + strEpsilon + ":0",
                                        "SetTargetWeight:Titan:2:" + strEpsilon + ":0", "Wait:Titan:3000",
                                        // The callback's first look at the player (straight ahead).
                                        "SetTargetWeight:Titan:1:" + strEpsilon + ":0.5",
                                        "SetTargetWeight:Titan:2:" + strEpsilon + ":0.5"}));
    EXPECT_EQ(Routine(Self)->GetSPU().AIGetLocalCallback(), bCString("OnTitanWait01"));
    SetFrame(2.5f);
    Frame(Self);
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty());
    SetFrame(0.6f);
    Frame(Self);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Titan:None:0"});
}

// Before the fight: the projectiles, the intro and a warning that never
// ends by itself. The second phase: the plates' routine changed, and the
// second cycle from its start.
TEST_F(TitanStates, TheWaitingTitanAndTheSecondPhase)
{
    Entity const Self   = Titan();
    Entity const Plates = Fighter("TitanPlate");
    Calls();
    ScriptLog::Take();
    RunState(Self, "ZS_Titan_01");
    EXPECT_EQ(CallsOf("SpawnTitanProjectiles"), std::vector<std::string>{"SpawnTitanProjectiles:Titan:None:0"});
    EXPECT_EQ(Logged("PlayAni"),
              (std::vector<std::string>{Played(Self, "Intro", "Begin"), Played(Self, "Warn", "Begin", 1, "1", "-1")}));

    Routine(Self)->SetTaskPosition(4);
    Calls();
    RunState(Self, "ZS_Titan_03");
    EXPECT_EQ(TaskPosition(Self), 0);
    EXPECT_EQ(State(Self), "ZS_Titan_Loop_02");
    EXPECT_EQ(Routine(Plates)->GetRoutine().GetScriptName(), bCString("Rtn_TitanPlate_03"));
    EXPECT_TRUE(Calls().empty()) << "only its routine is set: the heal restarted the controller already";
}

// A hint shows (the tutorial's current event stopped first) only while its
// lesson is due: parade in the volleys, evade in the laser, jump in the slow
// stomp, attack in the stumble; the fast stomp shows none.
TEST_F(TitanStates, EachHintShowsOnlyWhileItIsDue)
{
    Hero(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const Self = Titan();
    struct SCase
    {
        char const * pcState;
        bool gSTitanFightState::*pbHint;
        char const *             pcEvent;
    };
    SCase const arrCases[] = {
        {"ZS_Titan_Shoot_01", &gSTitanFightState::m_bHintParade, "bossfight_parade"},
        {"ZS_Titan_Shoot_02", &gSTitanFightState::m_bHintParade, "bossfight_parade"},
        {"ZS_Titan_LaserBeam_01", &gSTitanFightState::m_bHintEvade, "bossfight_evade"},
        {"ZS_Titan_ShockWave_01", &gSTitanFightState::m_bHintJump, "bossfight_jump"},
        {"ZS_Titan_Stumble_01", &gSTitanFightState::m_bHintAttack, "bossfight_attack"},
        {"ZS_Titan_ShockWave_02", nullptr, ""},
    };
    for (SCase const & Case : arrCases)
    {
        for (bool bDue : {true, false})
        {
            SCOPED_TRACE(std::string(Case.pcState) + (bDue ? " due" : " learned"));
            ResetTitanFightState();
            if (Case.pbHint)
                GetTitanFightState().*Case.pbHint = bDue;
            ScriptLog::Take();
            RunState(Self, Case.pcState);
            std::vector<std::string> arrExpected;
            if (Case.pbHint && bDue)
                arrExpected = {"StopCurrentEvent:None:0", std::string("StartEvent:None:") + Case.pcEvent + ":0"};
            EXPECT_EQ(LoggedAny({"StopCurrentEvent", "StartEvent"}), arrExpected);
        }
    }
}

// A lesson is learned: the first stumble ends the parade hint, a hit while
// stumbling or the second phase ends the attack hint, a sweep that missed
// the player ends the evade hint; a sweep that hit him keeps it.
TEST_F(TitanStates, LessonsLearnedEndTheirHints)
{
    Hero(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const Self = Titan();
    struct SCase
    {
        char const * pcState;
        TSI32        iStep;
        bool         bLaserHit;
        bool gSTitanFightState::*pbHint;
        bool                     bStillDue;
    };
    SCase const arrCases[] = {
        {"ZS_Titan_Stumble_01", 0, false, &gSTitanFightState::m_bHintParade, false},
        {"ZS_Titan_StumbleHit_01", 0, false, &gSTitanFightState::m_bHintAttack, false},
        {"ZS_Titan_Heal_01", 0, false, &gSTitanFightState::m_bHintAttack, false},
        {"ZS_Titan_LaserBeam_01", 0, false, &gSTitanFightState::m_bHintEvade, false},
        // Resumed behind the beam's loop, after the beam's callback found the
        // player.
        {"ZS_Titan_LaserBeam_01", 2, true, &gSTitanFightState::m_bHintEvade, true},
        {"ZS_Titan_Shoot_01", 0, false, &gSTitanFightState::m_bHintParade, true},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.pcState) + " from step " + std::to_string(Case.iStep));
        ResetTitanFightState();
        GetTitanFightState().m_bLaserHit = Case.bLaserHit;
        RunState(Self, Case.pcState, Case.iStep);
        EXPECT_EQ(GetTitanFightState().*Case.pbHint, Case.bStillDue);
    }
}

// The first volley throws all five projectiles at once, spread along the
// player's own X axis and aimed without lead; the second throws them one by
// one between its throws, 150 above the player and half a step ahead.
TEST_F(TitanStates, TheVolleysAimTheirFiveProjectiles)
{
    Entity const Player = Hero();
    Face(Player, bCVector(0.0f, 0.0f, -1.0f), bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 2000.0f));
    Entity const Self = Titan();
    struct SShot
    {
        std::intptr_t iSlot;
        bCVector      vecOffset;
        float         fLead;
    };
    std::vector<SShot> arrShots;
    Answer("ShootTitanProjectile",
           [&arrShots](Entity const &, Entity const & a_Target, std::intptr_t a_iSlot)
           {
               EXPECT_EQ(ScriptLog::NameOf(a_Target), "PC_Hero");
               arrShots.push_back({a_iSlot, GetTitanFightState().m_vecAimOffset, GetTitanFightState().m_fLeadFactor});
               return 1;
           });
    struct SCase
    {
        char const *             pcState;
        std::vector<SShot>       arrShots;
        std::vector<std::string> arrPlays;
    };
    SCase const arrCases[] = {
        {"ZS_Titan_Shoot_01",
         {{0, bCVector(0.0f, 150.0f, 0.0f), 0.0f},
          {1, bCVector(0.0f, 150.0f, -150.0f), 0.0f},
          {2, bCVector(0.0f, 150.0f, 150.0f), 0.0f},
          {3, bCVector(0.0f, 150.0f, -300.0f), 0.0f},
          {4, bCVector(0.0f, 150.0f, 300.0f), 0.0f}},
         {Played(Self, "RangeAttack1", "Begin"), Played(Self, "RangeAttack1", "Shoot"),
          Played(Self, "RangeAttack1", "End")}},
        {"ZS_Titan_Shoot_02",
         {{0, bCVector(0.0f, 150.0f, 0.0f), 0.5f},
          {1, bCVector(0.0f, 150.0f, 0.0f), 0.5f},
          {2, bCVector(0.0f, 150.0f, 0.0f), 0.5f},
          {3, bCVector(0.0f, 150.0f, 0.0f), 0.5f},
          {4, bCVector(0.0f, 150.0f, 0.0f), 0.5f}},
         {Played(Self, "RangeAttack2", "Begin"), Played(Self, "RangeAttack2", "Shoot1"),
          Played(Self, "RangeAttack2", "Shoot2"), Played(Self, "RangeAttack2", "Shoot1"),
          Played(Self, "RangeAttack2", "Shoot2"), Played(Self, "RangeAttack2", "End")}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcState);
        arrShots.clear();
        Calls();
        ScriptLog::Take();
        RunState(Self, Case.pcState);
        ASSERT_EQ(arrShots.size(), Case.arrShots.size());
        for (std::size_t i = 0; i < arrShots.size(); ++i)
        {
            EXPECT_EQ(arrShots[i].iSlot, Case.arrShots[i].iSlot) << i;
            EXPECT_NEAR(arrShots[i].vecOffset.GetX(), Case.arrShots[i].vecOffset.GetX(), 1e-3f) << i;
            EXPECT_NEAR(arrShots[i].vecOffset.GetY(), Case.arrShots[i].vecOffset.GetY(), 1e-3f) << i;
            EXPECT_NEAR(arrShots[i].vecOffset.GetZ(), Case.arrShots[i].vecOffset.GetZ(), 1e-3f) << i;
            EXPECT_EQ(arrShots[i].fLead, Case.arrShots[i].fLead) << i;
        }
        std::vector<std::string> const arrLog = ScriptLog::Take();
        std::vector<std::string>       arrPlays;
        std::vector<std::string>       arrTurns;
        for (std::string const & strLine : arrLog)
        {
            if (strLine.compare(0, 8, "PlayAni:") == 0)
                arrPlays.push_back(strLine);
            if (strLine.compare(0, 19, "SetAlignmentTarget:") == 0 || strLine.compare(0, 12, "SetGoalPose:") == 0)
                arrTurns.push_back(strLine);
        }
        EXPECT_EQ(arrPlays, Case.arrPlays);
        EXPECT_EQ(arrTurns, (std::vector<std::string>{"SetAlignmentTarget:Titan:PC_Hero", "SetGoalPose:Titan:0:0:0",
                                                      "SetAlignmentTarget:Titan:None"}))
            << "faces the player, then holds its pose";
        EXPECT_TRUE(Movement(Self)->GetDisableRotation());
        EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Titan:None:0"});
    }
}

// The sweep's side comes from a number over 49 (against) or not (along),
// the beam's reach from the player's horizontal distance; the beam appears
// at the head and goes when the sweep ends.
TEST_F(TitanStates, TheLaserSweepTakesItsSideAndReach)
{
    Entity const Player = Hero();
    Entity const Self   = Titan();
    MakeTemplate("Titan_LaserBeam");
    struct SCase
    {
        int      iNumber;
        bCVector vecPlayer;
        float    fSign;
        int      iDirection;
        float    fLength;
    };
    SCase const arrCases[] = {
        {50, bCVector(0.0f, 0.0f, 1001.0f), -1.0f, 3, 1300.0f},
        {49, bCVector(0.0f, 0.0f, 1000.0f), 1.0f, 4, 1000.0f},
        {99, bCVector(0.0f, 3000.0f, 900.0f), -1.0f, 3, 1000.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.iNumber);
        MoveTo(Player, Case.vecPlayer);
        Entity::PlayRandomNumbers({Case.iNumber});
        ScriptLog::Take();
        RunState(Self, "ZS_Titan_LaserBeam_01");
        gSTitanFightState const & Fight = GetTitanFightState();
        EXPECT_EQ(Fight.m_fLaserSign, Case.fSign);
        EXPECT_EQ(Fight.m_fLaserLength, Case.fLength);
        EXPECT_FALSE(Fight.m_bLaserHit);
        EXPECT_EQ(Fight.m_LaserBeam, None) << "gone with the sweep";
        std::vector<std::string> const arrLog = LoggedAny({"PlayAni", "Kill"});
        ASSERT_EQ(arrLog.size(), 4u);
        EXPECT_EQ(arrLog[0], Played(Self, "Flamethrower1", "Begin", Case.iDirection));
        EXPECT_EQ(arrLog[1], Played(Self, "Flamethrower1", "Loop", Case.iDirection, "1", "-1"))
            << "only its callback ends the loop";
        EXPECT_EQ(arrLog[2].compare(0, 5, "Kill:"), 0) << "the spawned beam";
        EXPECT_EQ(arrLog[3], Played(Self, "Flamethrower1", "End", Case.iDirection));
    }
}

// The slow stomp and the fast one: their speeds, the shock wave's effect at
// the Titan, and the routine going on after them.
TEST_F(TitanStates, TheStompsPlayAtTheirSpeeds)
{
    Hero(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const Self = Titan();
    struct SCase
    {
        char const * pcState;
        char const * pcSpeed;
    };
    SCase const arrCases[] = {{"ZS_Titan_ShockWave_01", "0.3"}, {"ZS_Titan_ShockWave_02", "1.5"}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcState);
        Calls();
        ScriptLog::Take();
        RunState(Self, Case.pcState);
        EXPECT_EQ(
            LoggedAny({"PlayAni", "StartEffect"}),
            (std::vector<std::string>{Played(Self, "Stomp", "Begin", 1, Case.pcSpeed),
                                      "StartEffect:Titan:eff_titan_showckwave_01", Played(Self, "Stomp", "End")}));
        EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Titan:None:0"});
    }
}

// The stumble: quick stop of the aiming, the vulnerable look, the endless
// stumble loop at double speed for 4 s.
TEST_F(TitanStates, TheStumbleLeavesTheTitanVulnerableForFourSeconds)
{
    Entity const      Self    = Titan();
    std::string const strLoop = Ani(Self, "Stumble", "Loop");
    g_WriteCombatTestActor(m_Game, {{strLoop.c_str(), 1.0f}, {"aniguy_aim", 1.0f}});
    g_GiveAnimatedBody(Self);
    // The aiming poses it had.
    for (int iPose : {2, 3})
        Self.StartPlayAni(bCString("aniguy_aim"), -1, false, 1.0f, false, iPose);
    ScriptLog::Take();
    RunState(Self, "ZS_Titan_Stumble_01");
    EXPECT_EQ(LoggedAny({"StopAni", "SetBurned", "PlayAni", "StartPlayAni", "Wait"}),
              (std::vector<std::string>{"StopAni:Titan:2:0.2", "StopAni:Titan:3:0.2", "SetBurned:Titan:1",
                                        Played(Self, "Stumble", "Begin"),
                                        "StartPlayAni:Titan:" + strLoop + ":-1:0:2:0:0", "Wait:Titan:4000"}));
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary3), "none") << "the aiming stopped";
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary4), "none");
    EXPECT_EQ(g_BodyMotion(Self), strLoop);
    ASSERT_NE(g_BodyPlay(Self), nullptr);
    EXPECT_FLOAT_EQ(g_BodyPlay(Self)->GetPlaySpeed(), 2.0f) << "double speed";
    EXPECT_EQ(g_BodyPlay(Self)->GetNumLoops(), -1);
    EXPECT_TRUE(Self.IsBurned()) << "vulnerable";
}

// A hit while stumbling goes on with the cycle; the heal starts the second
// phase of the plates and of the Titan; the death ends the plates' patterns,
// darkens the screen, and after a second kills the Titan by the player's
// hand.
TEST_F(TitanStates, HitHealAndDeath)
{
    effectstate::KnownImageEffects({"OverlayBlackScreen"});
    Hero(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const                   Self   = Titan();
    Entity const                   Plates = Fighter("TitanPlate");
    std::vector<std::string> const arrHit = {"StartEffect:Titan:eff_titan_hit", Played(Self, "RangeAttack3", "Begin"),
                                             Played(Self, "RangeAttack3", "Shoot"),
                                             Played(Self, "RangeAttack3", "End")};
    Calls();
    ScriptLog::Take();
    RunState(Self, "ZS_Titan_StumbleHit_01");
    EXPECT_EQ(LoggedAny({"StartEffect", "PlayAni"}), arrHit);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Titan:None:0"});

    Calls();
    RunState(Self, "ZS_Titan_Heal_01");
    EXPECT_EQ(LoggedAny({"StartEffect", "PlayAni"}), arrHit);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Rtn_TitanPlate_03:TitanPlate:None:0", "Rtn_Titan_03:Titan:None:0"}));
    EXPECT_EQ(Routine(Self)->GetRoutine().GetScriptName(), bCString("Rtn_Titan_03"));

    // Dying, it keeps shooting on its body.
    std::string const strShoot = Ani(Self, "RangeAttack3", "Shoot");
    g_WriteCombatTestActor(m_Game, {{strShoot.c_str(), 1.0f}});
    g_GiveAnimatedBody(Self);
    Routine(Self)->SetRoutine(eCScriptProxyScript(bCString("ContinueRoutine")));
    PSRoutine(Self).AISetState(bCString("ZS_Titan_Death_01"));
    Frame(Self);
    EXPECT_EQ(g_BodyMotion(Self), strShoot);
    ASSERT_NE(g_BodyPlay(Self), nullptr);
    EXPECT_EQ(g_BodyPlay(Self)->GetNumLoops(), -1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Rtn_TitanPlate_01:TitanPlate:None:0"});
    EXPECT_EQ(LoggedAny({"StartEffect", "PlayAni", "StartImageEffect", "StartPlayAni", "Wait"}),
              (std::vector<std::string>{"StartEffect:Titan:eff_titan_hit", Played(Self, "RangeAttack3", "Begin"),
                                        "StartImageEffect:None:OverlayBlackScreen:0:1:0",
                                        "StartPlayAni:Titan:" + Ani(Self, "RangeAttack3", "Shoot") + ":-1:0:1:0:0",
                                        "Wait:Titan:1000"}));
    EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << "the screen darkens";
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("Player_KilledTitan")));
    SetFrame(1.1f);
    Frame(Self);
    EXPECT_EQ(CallsOf("Kill"), std::vector<std::string>{"Kill:PC_Hero:Titan:0"});
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Player_KilledTitan")), 1);
    (void)Plates;
}

// The finishing attack: the two face each other 300 apart, a fixed camera
// in the Titan's frame, movie strips, both play the finishing animation,
// and the player dies as a rag doll.
TEST_F(TitanStates, TheFinishingAttackKillsThePlayerInFrontOfTheTitan)
{
    effectstate::KnownImageEffects({"MovieStrips"});
    Entity const      Player   = Hero(bCVector(500.0f, 0.0f, 0.0f));
    Entity const      Self     = Titan();
    std::string const strBegin = Ani(Player, "FinishHim1", "Begin");
    std::string const strKill  = Ani(Player, "FinishHim1", "Kill");
    g_WriteCombatTestActor(m_Game, {{strBegin.c_str(), 1.0f}, {strKill.c_str(), 1.0f}});
    g_GiveAnimatedBody(Player);
    Calls();
    ScriptLog::Take();
    RunState(Self, "ZS_Titan_FinishingAttack_01");
    EXPECT_EQ(effectstate::Overlay(), "MovieStrips");
    // The player's body plays the kill once, in place of the begin it started first.
    EXPECT_EQ(g_BodyMotion(Player), strKill);
    ASSERT_NE(g_BodyPlay(Player), nullptr);
    EXPECT_EQ(g_BodyPlay(Player)->GetNumLoops(), 1);

    bCMatrix const matTitan = Self.GetPose();
    EXPECT_NEAR(matTitan.GetZAxis().GetX(), 1.0f, 1e-5f) << "turned to the player";
    bCMatrix const matPlayer = Player.GetPose();
    EXPECT_NEAR(matPlayer.GetTranslation().GetX(), 300.0f, 1e-3f);
    EXPECT_NEAR(matPlayer.GetTranslation().GetZ(), 0.0f, 1e-3f);
    EXPECT_NEAR(matPlayer.GetZAxis().GetX(), -1.0f, 1e-5f) << "facing the Titan";
    EXPECT_TRUE(Movement(Self)->GetDisableRotation() && Movement(Self)->GetDisableTranslation());

    std::vector<std::string> const arrLog = LoggedAny({"StartFixCam", "StartImageEffect", "PlayAni", "StartPlayAni"});
    EXPECT_EQ(arrLog, (std::vector<std::string>{
                          "StartFixCam:Titan:300:500:-700:1:60", "StartImageEffect:None:MovieStrips:0:0.1:0.1",
                          "StartPlayAni:PC_Hero:" + Ani(Player, "FinishHim1", "Begin") + ":1:0:1:0:0",
                          Played(Self, "FinishHim1", "Begin"),
                          "StartPlayAni:PC_Hero:" + Ani(Player, "FinishHim1", "Kill") + ":1:0:1:0:0",
                          Played(Self, "FinishHim1", "Kill"), Played(Self, "Charge", "Begin")}));
    EXPECT_EQ(CallsOf("RagDollKill"), std::vector<std::string>{"RagDollKill:Titan:PC_Hero:0"});
    EXPECT_EQ(Task(Player), "ZS_RagDollDead");
    EXPECT_EQ(ModeOf(Player), gEAIMode_Dead);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Titan:None:0"});
}

// Knocked down: the stand state, the stumble-down move, then up again.
TEST_F(TitanStates, TheKnockedDownPlayerStumblesDownAndGoesOn)
{
    Entity const Player = Hero();
    Calls();
    ScriptLog::Take();
    RunState(Player, "ZS_Titan_PlayerDown");
    EXPECT_EQ(static_cast<gEAniState>(Routine(Player)->GetAniState()), gEAniState_Stand);
    EXPECT_EQ(static_cast<gEAniState>(Routine(Player)->GetFallbackAniState()), gEAniState_Dummy0);
    EXPECT_EQ(LoggedAny({"CombatMove", "StopMovement", "PlayAni"}),
              (std::vector<std::string>{"CombatMove:PC_Hero:32:33", "StopMovement:PC_Hero",
                                        "PlayAni:PC_Hero:" + Ani(Player, "Ambient", "Loop") + ":None:0:1:0:0"}));
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:PC_Hero:None:0"});
}

// The move towards a target position (its address the argument) arrives
// with the body animation's end: at once without time left or when almost
// there, else by the share of the way this frame is of the time left.
// Without a target there is nowhere to go.
TEST_F(TitanStates, EntityMoveToArrivesWithTheAnimation)
{
    Entity const Self = Titan();
    struct SCase
    {
        char const * pcWhat;
        bool         bTarget;
        bCVector     vecTarget;
        float        fPlayTime;
        float        fMaxTime;
        bCVector     vecExpected;
    };
    SCase const arrCases[] = {
        {"no target", false, bCVector(0.0f), 1.0f, 3.0f, bCVector(0.0f, 0.0f, 0.0f)},
        {"no time left", true, bCVector(1000.0f, 0.0f, 0.0f), 3.0f, 3.0f, bCVector(1000.0f, 0.0f, 0.0f)},
        {"2 s left, half a second of it", true, bCVector(1000.0f, 0.0f, 0.0f), 1.0f, 3.0f,
         bCVector(250.0f, 0.0f, 0.0f)},
        {"almost there", true, bCVector(3.0f, 0.0f, 0.0f), 1.0f, 3.0f, bCVector(3.0f, 0.0f, 0.0f)},
    };
    SetFrame(0.5f);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcWhat);
        MoveTo(Self, bCVector(0.0f));
        PSAnimation::SetMotionTimes(Self, 0, Case.fPlayTime, Case.fMaxTime);
        ScriptLog::Take();
        std::intptr_t const iTarget = Case.bTarget ? reinterpret_cast<std::intptr_t>(&Case.vecTarget) : 0;
        EXPECT_EQ(CallWith("EntityMoveTo", Self, None, iTarget), 1);
        bCVector const vecAt = Self.GetPosition();
        EXPECT_NEAR(vecAt.GetX(), Case.vecExpected.GetX(), 1e-3f);
        EXPECT_NEAR(vecAt.GetY(), Case.vecExpected.GetY(), 1e-3f);
        EXPECT_NEAR(vecAt.GetZ(), Case.vecExpected.GetZ(), 1e-3f);
        EXPECT_EQ(Logged("RigidBodySetPosition").size(), Case.bTarget ? 1u : 0u);
    }
}

// Without a player and without the plate controller (an arena missing from
// the world) every state that ends by continuing the routine still ends so,
// and nothing is hurt or shot at.
TEST_F(TitanStates, WithoutPlayerOrPlatesTheStatesStillEnd)
{
    Entity const Self = Titan("TitanAlone");
    for (char const * pcState : {"ZS_Titan_Warn_01", "ZS_Titan_Shoot_01", "ZS_Titan_Shoot_02", "ZS_Titan_LaserBeam_01",
                                 "ZS_Titan_ShockWave_01", "ZS_Titan_ShockWave_02", "ZS_Titan_Attack_01",
                                 "ZS_Titan_Turn", "ZS_Titan_StumbleHit_01", "ZS_Titan_FinishingAttack_01"})
    {
        Calls();
        RunState(Self, pcState);
        EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:TitanAlone:None:0"}) << pcState;
        std::string const strAtNobody = "ShootTitanProjectile:TitanAlone:None:";
        for (std::string const & strCall : CallsOf("ShootTitanProjectile"))
            EXPECT_EQ(strCall.compare(0, strAtNobody.size(), strAtNobody), 0) << strCall;
    }
    EXPECT_TRUE(Logged("DoDamage").empty());
    // Facing away from the world's origin: no player there to turn to.
    Face(Self, bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1000.0f));
    SetFrame(1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Call("OnTitanAlignToPlayer", Self), 0);
    RunState(Self, "ZS_Titan_02");
    RunState(Self, "ZS_Titan_Death_01");
    EXPECT_TRUE(CallsOf("Rtn_TitanPlate_02").empty() && CallsOf("Rtn_TitanPlate_01").empty());
}
