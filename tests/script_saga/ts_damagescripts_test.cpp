// The damage scripts: who can be hurt, the amount after protection with
// its floor, the difficulty and companion rules, and what a melee hit
// leaves: a stumble, an unconscious victim or a rag-doll.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_damage_ps.h"
#include "game/npc/ts_party_ps.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class DamageScripts : public CReactionWorld
    {
    protected:
        DamageScripts()
            : CReactionWorld({"IsInPlayerParty", "EquipBestWeapons", "Reset", "OnQuestChange", "RagDollKill",
                              "Interrupt", "StopFrozen", "RemoveNonCombatItems", "GetAttitude", "StartFrozen",
                              "ResumeTaskAfterStumble"})
        {
        }
        void TearDown() override
        {
            eCConfigAdmin::GetInstance().SetValue<int>(eECfgLayer_Global, bCString("/Game/Difficulty"), 1);
            CReactionWorld::TearDown();
        }

        // A weapon of the attacker: its amount, kind and multiplier.
        Entity Weapon(Entity const & a_Attacker, int a_iAmount, gEDamageType a_enuType, float a_fMultiplier = 1.0f)
        {
            eCDynamicEntity * pWeapon = Make("Weapon");
            auto *            pDamage = Add<gCDamage_PS>(pWeapon);
            pDamage->SetDamageAmount(a_iAmount);
            pDamage->SetDamageType(bTPropertyContainer<gEDamageType>(a_enuType));
            pDamage->SetDamageMultiplier(a_fMultiplier);
            pDamage->SetAgressor(eCEntityProxy(a_Attacker.GetInstance()));
            return Entity(pWeapon);
        }
        static void SetSkill(Entity const & a_Entity, gESkill a_enuSkill, int a_iValue)
        {
            PSSkills(a_Entity).Modify(a_enuSkill, a_iValue, gESkillModifier_SetToValue);
        }
        static int HitPoints(Entity const & a_Entity) { return PSSkills(a_Entity).GetHitPoints(); }
        // One frame of 50 ms of the game's physics scene.
        static void Step()
        {
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(50.0f);
            Timer.Update(TSFalse);
            ASSERT_NE(eCPhysicsScene::GetInstance(), nullptr);
            eCPhysicsScene::GetInstance()->SimulateOnce();
        }
        // A victim at full health of 100 (of at most 1000).
        Entity Victim(char const * a_pcName, gEAIMode a_enuMode = gEAIMode_Attack)
        {
            Entity Result = Fighter(a_pcName, gESpecies_Human, gEGuild_None, a_enuMode);
            SetSkill(Result, gESkill_Stat_HP, 1000);
            SetSkill(Result, gESkill_Atrib_HP, 100);
            return Result;
        }
        static void SetDifficulty(int a_iDifficulty)
        {
            eCConfigAdmin::GetInstance().SetValue<int>(eECfgLayer_Global, bCString("/Game/Difficulty"), a_iDifficulty);
        }
    };
} // namespace

// The amount: protection first, then the floor of ten times the
// multiplier; an immune (negative protection) or immortal victim takes
// nothing.
TEST_F(DamageScripts, AmountAfterProtection)
{
    Entity const Attacker = Fighter("Attacker");
    struct SCase
    {
        int          m_iDamage;
        int          m_iProtection;
        float        m_fMultiplier;
        int          m_iLoss;
        char const * m_pcWhat;
    };
    SCase const arrCases[] = {
        {3, 0, 1.0f, 10, "the floor comes after the protection"},
        {40, 5, 1.0f, 35, "protection subtracted"},
        {40, 5, 2.5f, 35, "above the floor of 25"},
        {12, 5, 2.0f, 20, "below the floor of 20"},
        {40, -1, 1.0f, 0, "immune"},
        {5, 20, 0.05f, 0, "a protection above the hit, a floor truncated to nothing"},
        {5, 20, -1.0f, 0, "a protection above the hit, a floor below nothing: no gain"},
        {-30, 0, -2.0f, 0, "an amount below nothing: no gain"},
        {-30, 0, 1.0f, 10, "an amount below nothing still takes the floor"},
        {5, 0, -2.0f, 5, "a floor below nothing leaves the amount"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        Entity const Target = Victim("Target");
        SetSkill(Target, gESkill_Prot_Edge, Case.m_iProtection);
        EXPECT_EQ(Call("DoDamage", Weapon(Attacker, 0, gEDamageType_Edge, Case.m_fMultiplier), Target, Case.m_iDamage),
                  1);
        EXPECT_EQ(HitPoints(Target), 100 - Case.m_iLoss);
        EXPECT_EQ(static_cast<eCEntityProxy>(PSNpc(Target).PropertyCurrentAttackerEntity).GetEntity(),
                  Attacker.GetInstance());
    }
    Entity const Immortal = Victim("Immortal");
    Npc(Immortal)->SetDamageCalculationType(
        bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Immortal));
    EXPECT_EQ(Call("DoDamage", Weapon(Attacker, 0, gEDamageType_Edge), Immortal, 50), 1);
    EXPECT_EQ(HitPoints(Immortal), 100);
}

// Who can be hurt: not without skills, not a ghost, not in these modes,
// and never across the player's party line.
TEST_F(DamageScripts, CanDoDamage)
{
    Entity const Attacker = Fighter("Attacker");
    Entity const Sword    = Weapon(Attacker, 10, gEDamageType_Edge);
    for (gEAIMode const enuMode :
         {gEAIMode_None, gEAIMode_Sender, gEAIMode_Talk, gEAIMode_Down, gEAIMode_Dead, gEAIMode_Routine})
    {
        Entity const Target = Victim("Target", enuMode);
        EXPECT_EQ(Call("CanDoDamage", Sword, Target), enuMode == gEAIMode_Routine ? 1 : 0) << "mode " << enuMode;
    }
    Entity const Ghost = Victim("Ghost");
    Npc(Ghost)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Ghost));
    EXPECT_EQ(Call("CanDoDamage", Sword, Ghost), 0);
    EXPECT_EQ(Call("CanDoDamage", Sword, Make("Barrel")), 0) << "no skills";

    Entity const Hero      = this->Hero();
    Entity const Companion = Victim("Companion");
    Answer("IsInPlayerParty", [](Entity const & a_Self, Entity const &, std::intptr_t)
           { return a_Self.GetName() == bCString("Companion") ? 1 : 0; });
    EXPECT_EQ(Call("CanDoDamage", Weapon(Hero, 10, gEDamageType_Edge), Companion), 0);
    EXPECT_EQ(Call("CanDoDamage", Weapon(Companion, 10, gEDamageType_Edge), Hero), 0);
    EXPECT_EQ(Call("DoDamage", Weapon(Companion, 10, gEDamageType_Edge), Hero, 50), 0) << "refused: nothing taken";
    EXPECT_EQ(Call("CanDoDamage", Weapon(Attacker, 10, gEDamageType_Edge), Hero), 1);
}

// The player's loss by the difficulty (half, as is, one and a half), the
// companion's and the guide's halved.
TEST_F(DamageScripts, DifficultyAndCompanions)
{
    Entity const Attacker = Fighter("Attacker");
    Entity const Hero     = this->Hero();
    SetSkill(Hero, gESkill_Stat_HP, 1000);
    struct SCase
    {
        int m_iDifficulty;
        int m_iLoss;
    };
    for (SCase const & Case : {SCase{2, 22}, SCase{0, 7}, SCase{1, 15}, SCase{5, 15}})
    {
        SetDifficulty(Case.m_iDifficulty);
        SetSkill(Hero, gESkill_Atrib_HP, 500);
        EXPECT_EQ(Call("DoDamage", Weapon(Attacker, 0, gEDamageType_Blunt), Hero, 15), 1);
        EXPECT_EQ(HitPoints(Hero), 500 - Case.m_iLoss) << "difficulty " << Case.m_iDifficulty;
    }
    SetDifficulty(1);

    Entity const Companion = Victim("Companion");
    Answer("IsInPlayerParty", [](Entity const & a_Self, Entity const &, std::intptr_t)
           { return a_Self.GetName() == bCString("Companion") ? 1 : 0; });
    EXPECT_EQ(Call("DoDamage", Weapon(Attacker, 0, gEDamageType_Blunt), Companion, 15), 1);
    EXPECT_EQ(HitPoints(Companion), 93);
    Entity const Guide = Victim("Guide");
    Get<gCParty_PS>(Guide)->SetPartyMemberType(bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_PlayerGuide));
    EXPECT_EQ(Call("DoDamage", Weapon(Attacker, 0, gEDamageType_Blunt), Guide, 15), 1);
    EXPECT_EQ(HitPoints(Guide), 93);

    // A heavy hit on the player flashes the screen for half a second.
    effectstate::KnownImageEffects({"OverlayHit"});
    SetSkill(Hero, gESkill_Atrib_HP, 40);
    Call("DoDamage", Weapon(Attacker, 0, gEDamageType_Blunt), Hero, 10);
    EXPECT_EQ(effectstate::Overlay(), "") << "10 is a quarter of 40";
    SetSkill(Hero, gESkill_Atrib_HP, 40);
    Call("DoDamage", Weapon(Attacker, 0, gEDamageType_Blunt), Hero, 11);
    EXPECT_EQ(effectstate::Overlay(), "OverlayHit") << "11 is more than a quarter of 40";
    effectstate::AdvanceOverlay(0.6f);
    EXPECT_EQ(effectstate::Overlay(), "");
}

// A sword's hit: its amount plus the wielder's strength (and 50 in a
// berserker's rage), times the multiplier. An NPC's weapon hurts only its
// target. What the hit leaves: a stumble; at the end of the hit points an
// unconscious human, or a rag-doll thrown where a monster takes part.
TEST_F(DamageScripts, MeleeHits)
{
    Entity const Fighter1 = Fighter("Fighter");
    SetSkill(Fighter1, gESkill_Stat_STR, 10);
    Entity const Foe   = Victim("Target");
    Entity const Sword = Weapon(Fighter1, 20, gEDamageType_Edge, 2.0f);
    EXPECT_EQ(Call("DoSwordDamage", Sword, Foe), 0) << "not the fighter's target";
    Target(Fighter1, Foe);
    EXPECT_EQ(Call("DoSwordDamage", Sword, Foe), 1);
    EXPECT_EQ(HitPoints(Foe), 40) << "(20 + 10) x 2";
    std::vector<std::string> arrCalls = Calls();
    EXPECT_NE(std::find(arrCalls.begin(), arrCalls.end(), "Interrupt:Target:None:0"), arrCalls.end())
        << "the stumble interrupts";
    EXPECT_EQ(Routine(Foe)->GetCurrentState(), bCString("ZS_Stumble"));
    // A fist whose multiplier is below nothing, on a victim whose
    // protection exceeds its blow, takes nothing and gives nothing.
    Entity const Guard = Victim("Guard");
    SetSkill(Guard, gESkill_Prot_Edge, 50);
    Target(Fighter1, Guard);
    EXPECT_EQ(Call("DoFistDamage", Weapon(Fighter1, 5, gEDamageType_Edge, -1.0f), Guard), 1);
    EXPECT_EQ(HitPoints(Guard), 100) << "-(5 + 10) against 50";
    Target(Fighter1, Foe);
    EXPECT_EQ(Call("DoSpecialMonsterDamage", Sword, Foe), 1);
    EXPECT_EQ(HitPoints(Foe), 0) << "20 x 2 without the strength";
    EXPECT_EQ(Routine(Foe)->GetAIMode().GetValue(), gEAIMode_Down);
    EXPECT_EQ(Routine(Foe)->GetCurrentTask(), bCString("ZS_Unconscious"));

    Entity const Beast = Victim("Beast");
    Npc(Beast)->SetDamageCalculationType(bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Monster));
    Target(Fighter1, Beast);
    SetSkill(Beast, gESkill_Atrib_HP, 10);
    eCRigidBody_PS * const pBeastBody = LiveBody(Beast);
    ASSERT_NE(pBeastBody, nullptr);
    Calls();
    EXPECT_EQ(Call("DoAxeDamage", Sword, Beast), 1);
    EXPECT_EQ(Routine(Beast)->GetAIMode().GetValue(), gEAIMode_Dead);
    EXPECT_EQ(Routine(Beast)->GetCurrentTask(), bCString("ZS_RagDollDead"));
    EXPECT_EQ(CallsOf("RagDollKill"), (std::vector<std::string>{"RagDollKill:Fighter:Beast:0"}));
    // The fighter stands at the body: it flies up, past the raised point.
    Step();
    EXPECT_GT(pBeastBody->GetLinearVelocity().GetY(), 0.0f);
    EXPECT_EQ(Call("CanDoMeleeDamage", Make("Stone"), Beast), 0) << "no attacker";

    // An attacker standing where the body is pushed from gives the push no
    // direction: it stays zero, never a NaN into the physics.
    Entity const Brute = Fighter("Brute", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0.0f, 150.0f, 0.0f));
    Entity const Blade = Weapon(Brute, 10, gEDamageType_Edge);
    Entity const Prey  = Victim("Prey");
    Npc(Prey)->SetDamageCalculationType(bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Monster));
    Target(Brute, Prey);
    SetSkill(Prey, gESkill_Atrib_HP, 1);
    eCRigidBody_PS * const pPreyBody = LiveBody(Prey);
    ASSERT_NE(pPreyBody, nullptr);
    EXPECT_EQ(Call("DoSwordDamage", Blade, Prey), 1);
    EXPECT_EQ(Routine(Prey)->GetCurrentTask(), bCString("ZS_RagDollDead"));
    Step();
    EXPECT_EQ(pPreyBody->GetLinearVelocity(), bCVector(0.0f));
    EXPECT_EQ(pPreyBody->GetAngularVelocity(), bCVector(0.0f));
}

// A monster killed by a blow or a shot is pushed at the hit: a blow from
// its attacker away, past the weapon raised by 150; a shot along its
// flight, at the projectile. A push off the body's centre throws it along
// the push and turns it over; a body without a rigid body (or animation)
// is left alone.
TEST_F(DamageScripts, AKilledMonsterIsPushedAtTheHit)
{
    struct SCase
    {
        char const * m_pcScript;
        gEDamageType m_enuType;
        bCVector     m_vecAttacker;
        bCVector     m_vecWeapon;
        bCVector     m_vecPush;
        bCVector     m_vecTurn;
    };
    SCase const arrCases[] = {
        // 3 m west of the weapon, at the push's height: east, tipping over
        // about -z.
        {"DoSwordDamage", gEDamageType_Edge, bCVector(-300.0f, 150.0f, 0.0f), bCVector(0.0f),
         bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -1.0f)},
        {"DoAxeDamage", gEDamageType_Edge, bCVector(-300.0f, 150.0f, 0.0f), bCVector(0.0f), bCVector(1.0f, 0.0f, 0.0f),
         bCVector(0.0f, 0.0f, -1.0f)},
        // An arrow flying north a metre above the centre: north, turning
        // about +x.
        {"DoArrowDamage", gEDamageType_Point, bCVector(0.0f, 0.0f, -1000.0f), bCVector(0.0f, 100.0f, 0.0f),
         bCVector(0.0f, 0.0f, 1.0f), bCVector(1.0f, 0.0f, 0.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcScript);
        Entity const Brute = Fighter("Brute", gESpecies_Human, gEGuild_None, gEAIMode_Attack, Case.m_vecAttacker);
        Entity const Blade = Weapon(Brute, 10, Case.m_enuType);
        MoveTo(Blade, Case.m_vecWeapon);
        Entity const Beast = Victim("Beast");
        Npc(Beast)->SetDamageCalculationType(
            bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Monster));
        Target(Brute, Beast);
        SetSkill(Beast, gESkill_Atrib_HP, 1);
        eCRigidBody_PS * const pBody = LiveBody(Beast);
        ASSERT_NE(pBody, nullptr);
        EXPECT_EQ(Call(Case.m_pcScript, Blade, Beast), 1);
        EXPECT_EQ(Routine(Beast)->GetCurrentTask(), bCString("ZS_RagDollDead"));
        Step();
        bCVector const vecLinear  = pBody->GetLinearVelocity();
        bCVector const vecAngular = pBody->GetAngularVelocity();
        ASSERT_GT(vecLinear.GetMagnitude(), 0.0f);
        ASSERT_GT(vecAngular.GetMagnitude(), 0.0f);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(vecLinear.GetNormalized()[i], Case.m_vecPush[i], 1e-3f) << "push " << i;
            EXPECT_NEAR(vecAngular.GetNormalized()[i], Case.m_vecTurn[i], 1e-3f) << "turn " << i;
        }
    }

    Entity const Brute =
        Fighter("Brute", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(-300.0f, 150.0f, 0.0f));
    Entity const Blade = Weapon(Brute, 10, gEDamageType_Edge);
    Entity const Bare  = Victim("Bare");
    Npc(Bare)->SetDamageCalculationType(bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Monster));
    Target(Brute, Bare);
    SetSkill(Bare, gESkill_Atrib_HP, 1);
    EXPECT_EQ(Call("DoSwordDamage", Blade, Bare), 1);
    EXPECT_EQ(Routine(Bare)->GetCurrentTask(), bCString("ZS_RagDollDead"));
    EXPECT_EQ(Bare.GetPosition(), bCVector(0.0f));
}

// A hit that makes its victim stumble: a creature that cannot cry out
// shows its hurt by the hurt effect of its effect species, running at it;
// a human cries out instead.
TEST_F(DamageScripts, AStumbleThatIsNotCriedOutStartsTheHurtEffect)
{
    effectstate::Known({"eff_creature_wolf_hurt_01", "eff_creature_human_hurt_01"});
    Entity const Fighter1 = Fighter("Fighter");
    SetSkill(Fighter1, gESkill_Stat_STR, 10);
    struct SCase
    {
        char const *             m_pcName;
        gESpecies                m_enuSpecies;
        char const *             m_pcEffectSpecies;
        std::vector<std::string> m_arrRunning;
    };
    for (SCase const & Case : {SCase{"Wolf", gESpecies_Wolf, "wolf", {"eff_creature_wolf_hurt_01"}},
                               SCase{"Villager", gESpecies_Human, "human", {}}})
    {
        Entity const Foe = Fighter(Case.m_pcName, Case.m_enuSpecies, gEGuild_None, gEAIMode_Attack);
        SetSkill(Foe, gESkill_Stat_HP, 1000);
        SetSkill(Foe, gESkill_Atrib_HP, 100);
        Npc(Foe)->SetEffectSpecies(bCString(Case.m_pcEffectSpecies));
        effectstate::GiveEffects(Foe);
        Target(Fighter1, Foe);
        EXPECT_EQ(Call("DoSwordDamage", Weapon(Fighter1, 20, gEDamageType_Edge), Foe), 1) << Case.m_pcName;
        EXPECT_EQ(HitPoints(Foe), 70) << Case.m_pcName;
        EXPECT_EQ(Routine(Foe)->GetCurrentState(), bCString("ZS_Stumble")) << Case.m_pcName;
        EXPECT_EQ(effectstate::RunningAt(Foe), Case.m_arrRunning) << Case.m_pcName;
    }
}

// Shots: the amount plus the archer's dexterity, times the multiplier; a
// character's shot spares a friendly or neutral bystander it did not aim
// at. Frost freezes by the frost skill against the ice protection, or hits
// and stumbles.
TEST_F(DamageScripts, ProjectileHits)
{
    Entity const Archer = Fighter("Archer");
    SetSkill(Archer, gESkill_Stat_DEX, 10);
    Entity const Foe = Victim("Foe");
    Target(Archer, Foe);
    EXPECT_EQ(Call("DoArrowDamage", Weapon(Archer, 20, gEDamageType_Point, 2.0f), Foe), 1);
    EXPECT_EQ(HitPoints(Foe), 40) << "(20 + 10) x 2";
    EXPECT_EQ(CallsOf("StopFrozen"), (std::vector<std::string>{"StopFrozen:Foe:None:0"}));
    EXPECT_EQ(Call("DoBoltDamage", Weapon(Archer, 0, gEDamageType_Point, 0.01f), Foe), 1);
    EXPECT_EQ(HitPoints(Foe), 39) << "10 x 0.01 is raised to 1";

    Entity const Bystander = Victim("Bystander");
    for (TSI32 const iAttitude : {1, 2, 3})
    {
        Answer("GetAttitude", iAttitude);
        EXPECT_EQ(Call("CanDoProjectileDamage", Weapon(Archer, 10, gEDamageType_Point), Bystander),
                  iAttitude == 3 ? 1 : 0)
            << "attitude " << iAttitude;
    }
    EXPECT_EQ(Call("CanDoProjectileDamage", Weapon(this->Hero(), 10, gEDamageType_Point), Bystander), 1)
        << "the player's shots hurt anyone";

    // Ice protection 50 against frost 1: 1 + 3 - 5 < 0, no freeze.
    SetSkill(Archer, gESkill_Magic_Frost, 1);
    Entity const Cold = Victim("Cold");
    Target(Archer, Cold);
    SetSkill(Cold, gESkill_Prot_Ice, 50);
    ScriptLog::Take();
    EXPECT_EQ(Call("DoMagicFrostDamage", Weapon(Archer, 0, gEDamageType_Ice), Cold, 10), 1);
    EXPECT_TRUE(CallsOf("StartFrozen").empty());
    std::vector<std::string> arrLines;
    for (std::string const & strLine : ScriptLog::Take())
        if (strLine.find("frozenprojectile") != std::string::npos || strLine.rfind("StartStumble:", 0) == 0)
            arrLines.push_back(strLine);
    ASSERT_EQ(arrLines.size(), 2u);
    EXPECT_EQ(arrLines[0].rfind("StartEffect:None:eff_hit_frozenprojectile_level", 0), 0u) << arrLines[0];
    EXPECT_EQ(arrLines[1], "StartStumble:Cold:28");
    SetSkill(Cold, gESkill_Prot_Ice, 0);
    Answer("StartFrozen", 1);
    EXPECT_EQ(Call("DoMagicFrostDamage", Weapon(Archer, 0, gEDamageType_Ice), Cold, 10), 1);
    EXPECT_EQ(CallsOf("StartFrozen"), (std::vector<std::string>{"StartFrozen:Cold:Archer:12"})) << "3 x (1 + 3)";
    SetSkill(Cold, gESkill_Prot_Ice, -1);
    EXPECT_EQ(Call("DoMagicFrostDamage", Weapon(Archer, 0, gEDamageType_Ice), Cold, 10), 0) << "immune to ice";
}

// The stumble of a shot by its multiplier, handed by address (none counts
// as 1): light below 1, heavy above 1.5; a fire ball's limits are 0.3 and
// 0.6. The victim that fights takes up the fight again through its
// reaction, any other goes back to its task.
TEST_F(DamageScripts, ProjectileStumbles)
{
    Entity const Archer = Fighter("Archer");
    struct SCase
    {
        char const * m_pcScript;
        float        m_fMultiplier;
        TSI32        m_iMove;
    };
    SCase const arrCases[] = {
        {"DoProjectileStumble", 0.9f, 29},    {"DoProjectileStumble", 1.0f, 28},
        {"DoProjectileStumble", 1.5f, 28},    {"DoProjectileStumble", 1.6f, 30},
        {"DoMagicFireBallStumble", 0.2f, 29}, {"DoMagicFireBallStumble", 0.5f, 28},
        {"DoMagicFireBallStumble", 0.7f, 30},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Foe         = Victim("Foe", gEAIMode_Routine);
        float        fMultiplier = Case.m_fMultiplier;
        ScriptLog::Take();
        EXPECT_EQ(eCScriptProxyScript(bCString(Case.m_pcScript))
                      .CallScript(Weapon(Archer, 0, gEDamageType_Point).GetInstance(), Foe.GetInstance(),
                                  reinterpret_cast<std::intptr_t>(&fMultiplier)),
                  1);
        std::vector<std::string> arrStumbles;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.rfind("StartStumble:", 0) == 0)
                arrStumbles.push_back(strLine);
        EXPECT_EQ(arrStumbles, (std::vector<std::string>{"StartStumble:Foe:" + std::to_string(Case.m_iMove)}))
            << Case.m_pcScript << " " << Case.m_fMultiplier;
    }
    Calls();
    Entity const Walker = Victim("Walker", gEAIMode_Routine);
    ScriptLog::Take();
    EXPECT_EQ(Call("DoProjectileStumble", Weapon(Archer, 0, gEDamageType_Point), Walker, 0), 1);
    EXPECT_EQ(CallsOf("ResumeTaskAfterStumble"), (std::vector<std::string>{"ResumeTaskAfterStumble:Walker:Archer:0"}));
    bool bPlain = false;
    for (std::string const & strLine : ScriptLog::Take())
        bPlain = bPlain || strLine == "StartStumble:Walker:28";
    EXPECT_TRUE(bPlain) << "no address: the multiplier counts as 1";
}

// Moving things: never a static one, and only where the thing touches a
// character's movement or weapon shape, or falls as a body (it carries an
// animation). Fire needs neither.
TEST_F(DamageScripts, PhysicalHits)
{
    Entity const Foe = Victim("Foe");
    Entity const Log = Weapon(None, 0, gEDamageType_Physics);
    EXPECT_EQ(Call("DoPhysicalDamage", Log, Foe, 30), 0) << "touches nothing";
    EXPECT_EQ(HitPoints(Foe), 100);
    EXPECT_EQ(Call("DoFireDamage", Log, Foe, 30), 1);
    EXPECT_EQ(HitPoints(Foe), 70);

    Entity const Body = Weapon(None, 0, gEDamageType_Physics);
    Add<eCAnimation_PS>(Body);
    EXPECT_EQ(Call("DoPhysicalDamage", Body, Foe, 30), 1);
    EXPECT_EQ(HitPoints(Foe), 40);
    auto * pShape = Add<eCCollisionShape_PS>(Body);
    pShape->SetGroup(bTPropertyContainer<eECollisionGroup>(eECollisionGroup_Static));
    EXPECT_EQ(Call("DoPhysicalDamage", Body, Foe, 30), 0) << "a static thing";
    EXPECT_EQ(HitPoints(Foe), 40);

    EXPECT_EQ(Call("DoFireDamage", Log, Foe, 40), 1);
    EXPECT_EQ(Routine(Foe)->GetAIMode().GetValue(), gEAIMode_Dead);
    EXPECT_EQ(Routine(Foe)->GetCurrentTask(), bCString("ZS_RagDollDead"));
}

// A NaN multiplier or an argument beyond the integers converts through the
// defined helper and saturates: no undefined arithmetic, and the victim
// is left with defined hit points.
TEST_F(DamageScripts, OutOfRangeHits)
{
    Entity const Fighter1 = Fighter("Fighter");
    Entity const Foe      = Victim("Foe");
    Target(Fighter1, Foe);
    SetSkill(Foe, gESkill_Prot_Edge, 5);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Call("DoSwordDamage", Weapon(Fighter1, 20, gEDamageType_Edge, fNaN), Foe), 1);
    EXPECT_EQ(Call("DoDamage", Weapon(Fighter1, 0, gEDamageType_Edge), Victim("Huge"), INT32_MAX), 1);
    Entity const Healed = Victim("Healed");
    EXPECT_EQ(Call("DoDamage", Weapon(Fighter1, 0, gEDamageType_Edge, 0.0f), Healed, INT32_MIN), 1);
    EXPECT_GE(HitPoints(Healed), 100) << "a negative hit takes nothing";
}
