// The status effects: damage over time by the world clock, the durations,
// the one-per-kind rule, freezing and thawing, the spell effects' skill
// changes and their end in an "Antimagic" area, and the transformation
// that needs a creature to steer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/world/ts_world.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class StatusEffects : public CReactionWorld
    {
    protected:
        StatusEffects()
            : CReactionWorld(
                  {"DoDamage", "Interrupt", "RagDollKill", "AssessOtherDamage", "IsInPlayerParty", "GetAttitude"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            SetClock(1000);
        }
        void TearDown() override
        {
            ScriptActionTimer::SetTestMode(false);
            CReactionWorld::TearDown();
        }
        // At factor 1 the clock's time stamp is the second of the day.
        void SetClock(TSU32 a_u32Seconds)
        {
            auto * pClock =
                static_cast<gCClock_PS *>(m_pWorld->World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
            ASSERT_NE(pClock, nullptr);
            pClock->SetFactor(1.0f);
            pClock->SetHour(a_u32Seconds / 3600u);
            pClock->SetMinute((a_u32Seconds % 3600u) / 60u);
            pClock->SetSecond(a_u32Seconds % 60u);
            ASSERT_EQ(gCNPC_PS::GetWorldClockSeconds(), a_u32Seconds);
        }
        static void SetSkill(Entity const & a_Entity, gESkill a_enuSkill, int a_iValue)
        {
            PSSkills(a_Entity).Modify(a_enuSkill, a_iValue, gESkillModifier_SetToValue);
        }
        Entity Victim(char const * a_pcName)
        {
            Entity Result = Fighter(a_pcName);
            SetSkill(Result, gESkill_Stat_HP, 1000);
            SetSkill(Result, gESkill_Atrib_HP, 100);
            return Result;
        }
        static std::vector<std::string> LogOf(std::string const & a_strOperation)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, a_strOperation.size() + 1, a_strOperation + ":") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
    };
} // namespace

// Burning deals max(50 - fire protection, 10) per second passed, poison
// 50; each processing deals only the seconds since the last one.
TEST_F(StatusEffects, DamageOverTime)
{
    struct SCase
    {
        char const * m_pcStart;
        int          m_iFireProtection;
        TSU32        m_u32Seconds;
        char const * m_pcDamage;
    };
    SCase const arrCases[] = {
        {"StartBurning", 45, 1, "DoDamage:Source:Victim:10"},  {"StartBurning", 0, 1, "DoDamage:Source:Victim:50"},
        {"StartBurning", 0, 2, "DoDamage:Source:Victim:100"},  {"StartBurning", 60, 1, "DoDamage:Source:Victim:10"},
        {"StartPoisoned", 45, 1, "DoDamage:Source:Victim:50"}, {"StartPoisoned", 0, 3, "DoDamage:Source:Victim:150"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcStart) + " " + std::to_string(Case.m_iFireProtection));
        SetClock(1000);
        Entity const Source = Fighter("Source");
        Entity const Target = Victim("Victim");
        SetSkill(Target, gESkill_Prot_Fire, Case.m_iFireProtection);
        ASSERT_EQ(Call(Case.m_pcStart, Target, Source, 20), 1);
        Npc(Target)->OnProcess();
        EXPECT_TRUE(CallsOf("DoDamage").empty()) << "no time has passed";
        SetClock(1000 + Case.m_u32Seconds);
        Calls();
        Npc(Target)->OnProcess();
        EXPECT_EQ(CallsOf("DoDamage"), std::vector<std::string>{Case.m_pcDamage});
        Calls();
        Npc(Target)->OnProcess();
        EXPECT_TRUE(CallsOf("DoDamage").empty()) << "the same second again";
    }
}

// Poison's default duration: 30 for the player, else 60 - level with a
// floor of 10; a positive argument wins.
TEST_F(StatusEffects, PoisonDuration)
{
    Entity const Player = Hero();
    EXPECT_EQ(Call("GetPoisonedDuration", Player), 30);
    struct SCase
    {
        int m_iLevel;
        int m_iDuration;
    };
    for (SCase const Case : {SCase{55, 10}, SCase{20, 40}, SCase{50, 10}, SCase{70, 10}, SCase{0, 60}})
    {
        Entity const Target = Victim("Victim");
        SetSkill(Target, gESkill_Stat_LV, Case.m_iLevel);
        EXPECT_EQ(Call("GetPoisonedDuration", Target), Case.m_iDuration) << "level " << Case.m_iLevel;
        ASSERT_EQ(Call("StartPoisoned", Target, None, 0), 1);
        EXPECT_EQ(PSNpc(Target).GetStatusEffectDuration(4), Case.m_iDuration);
    }
    Entity const Target = Victim("Victim");
    ASSERT_EQ(Call("StartPoisoned", Target, None, 7), 1);
    EXPECT_EQ(PSNpc(Target).GetStatusEffectDuration(4), 7);
    EXPECT_EQ(Call("StartPoisoned", Target, None, 7), 0) << "one effect per kind";
}

// Entities without a character component cannot burn, freeze or be
// poisoned; a second effect of a kind is refused, the spell effects share
// theirs.
TEST_F(StatusEffects, RefusedStarts)
{
    Entity const Crate(Make("Crate"));
    for (char const * pcStart : {"StartBurning", "StartFrozen", "StartPoisoned", "StartBerserker"})
        EXPECT_EQ(Call(pcStart, Crate, None, 10), 0) << pcStart;
    Entity const Caster = Victim("Caster");
    ASSERT_EQ(Call("StartProtection", Caster, None, 60), 1);
    for (char const * pcStart : {"StartBerserker", "StartSprinting", "StartLevitating", "StartProtection"})
        EXPECT_EQ(Call(pcStart, Caster, None, 60), 0) << pcStart;
    EXPECT_EQ(PSNpc(Caster).GetStatusEffectName(8), bCString("Protection"));
}

// Fire and frost undo each other; negative ice protection cannot be
// frozen; the freeze's default duration follows the test mode.
TEST_F(StatusEffects, FreezingAndThawing)
{
    Entity const Target = Victim("Victim");
    ASSERT_EQ(Call("StartBurning", Target, None, 20), 1);
    ASSERT_EQ(Call("StartFrozen", Target, None, 0), 1);
    EXPECT_FALSE(PSNpc(Target).HasStatusEffect(1)) << "freezing put out the fire";
    EXPECT_EQ(PSNpc(Target).GetStatusEffectDuration(2), 30);
    EXPECT_EQ(bCString(PSRoutine(Target).PropertyCurrentState), bCString("ZS_Frozen"));
    EXPECT_EQ(CallsOf("Interrupt"), std::vector<std::string>{"Interrupt:Victim:None:0"});
    ASSERT_EQ(Call("StartBurning", Target, None, 20), 1);
    EXPECT_FALSE(PSNpc(Target).IsFrozen()) << "fire thawed the frozen one";

    ScriptActionTimer::SetTestMode(true);
    Entity const Other = Victim("Other");
    ASSERT_EQ(Call("StartFrozen", Other, None, -5), 1);
    EXPECT_EQ(PSNpc(Other).GetStatusEffectDuration(2), 15);

    Entity const Immune = Victim("Immune");
    SetSkill(Immune, gESkill_Prot_Ice, -1);
    EXPECT_EQ(Call("StartFrozen", Immune, None, 10), 0);
    EXPECT_FALSE(PSNpc(Immune).HasStatusEffect(2));
}

// While a status effect lasts its loop effect runs at the character; its
// end stops it. Freezing puts out the fire: the burning loop gives way to
// the frozen one.
TEST_F(StatusEffects, LoopEffectsRunWhileTheStatusLasts)
{
    effectstate::Known({"eff_status_burning_loop", "eff_status_frozen_loop", "eff_status_poisoned_loop",
                        "eff_status_berserker_loop", "eff_status_protection_loop", "eff_status_speed_loop"});
    struct SCase
    {
        char const * m_pcStart;
        char const * m_pcStop;
        char const * m_pcLoop;
    };
    for (SCase const & Case : {SCase{"StartBurning", "StopBurning", "eff_status_burning_loop"},
                               SCase{"StartFrozen", "StopFrozen", "eff_status_frozen_loop"},
                               SCase{"StartPoisoned", "StopPoisoned", "eff_status_poisoned_loop"},
                               SCase{"StartBerserker", "StopBerserker", "eff_status_berserker_loop"},
                               SCase{"StartProtection", "StopProtection", "eff_status_protection_loop"},
                               SCase{"StartSprinting", "StopSprinting", "eff_status_speed_loop"}})
    {
        Entity const Target = Victim("Victim");
        effectstate::GiveEffects(Target);
        ASSERT_EQ(Call(Case.m_pcStart, Target, None, 20), 1) << Case.m_pcStart;
        EXPECT_EQ(effectstate::RunningAt(Target), std::vector<std::string>{Case.m_pcLoop}) << Case.m_pcStart;
        EXPECT_EQ(Call(Case.m_pcStop, Target), 1) << Case.m_pcStop;
        EXPECT_TRUE(effectstate::RunningAt(Target).empty()) << Case.m_pcStop;
    }

    Entity const Burning = Victim("Burning");
    effectstate::GiveEffects(Burning);
    ASSERT_EQ(Call("StartBurning", Burning, None, 20), 1);
    ASSERT_EQ(Call("StartFrozen", Burning, None, 10), 1);
    EXPECT_EQ(effectstate::RunningAt(Burning), std::vector<std::string>{"eff_status_frozen_loop"});
}

// The end of the freeze: alive, back to the routine; at 0 hit points, a
// rag-doll death by the attacker's hand.
TEST_F(StatusEffects, FreezeEnd)
{
    struct SCase
    {
        int          m_iHitPoints;
        char const * m_pcState;
        bool         m_bRagDoll;
    };
    for (SCase const Case : {SCase{40, "", false}, SCase{0, "ZS_RagDollDead", true}})
    {
        SCOPED_TRACE(Case.m_iHitPoints);
        Entity const Attacker                       = Fighter("Attacker");
        Entity const Target                         = Victim("Victim");
        PSNpc(Target).PropertyCurrentAttackerEntity = eCEntityProxy(Attacker.GetInstance());
        ASSERT_EQ(Call("StartFrozen", Target, Attacker, 10), 1);
        SetSkill(Target, gESkill_Atrib_HP, Case.m_iHitPoints);
        Calls();
        ScriptLog::Take();
        ASSERT_EQ(Call("StopFrozen", Target), 1);
        EXPECT_FALSE(Target.IsFrozen()) << "thawed";
        EXPECT_EQ(CallsOf("RagDollKill").size(), Case.m_bRagDoll ? 1u : 0u);
        if (Case.m_bRagDoll)
        {
            EXPECT_EQ(CallsOf("RagDollKill"), std::vector<std::string>{"RagDollKill:Attacker:Victim:0"});
            EXPECT_EQ(bCString(PSRoutine(Target).PropertyCurrentState), bCString(Case.m_pcState));
        }
        else
        {
            EXPECT_NE(bCString(PSRoutine(Target).PropertyCurrentState), bCString("ZS_Frozen"));
            EXPECT_EQ(PSRoutine(Target).PropertyAIMode, gEAIMode_Routine);
        }
        EXPECT_EQ(Call("StopFrozen", Target), 0) << "nothing left to end";
    }
}

// The frost ball freezes what it hits by its shooter's frost: the target
// is marked frozen, its animation actor stops in the pose it had, and its
// body is held still by the AI (frozen on every axis, no gravity, no
// response). The thaw gives all of it back; a character without actor or
// body is frozen all the same.
TEST_F(StatusEffects, FrostBallFreezesItsTarget)
{
    Answer("DoDamage", 1);
    Entity const Archer = Victim("Archer");
    SetSkill(Archer, gESkill_Magic_Frost, 1);
    for (bool const bBody : {true, false})
    {
        SCOPED_TRACE(bBody ? "with actor and body" : "bare");
        Entity const     Cold       = Victim("Cold");
        eCAnimation_PS * pAnimation = bBody ? Add<eCAnimation_PS>(Cold) : nullptr;
        eCRigidBody_PS * pBody      = bBody ? LiveBody(Cold) : nullptr;
        NxActor * const  pActor     = bBody ? ActorOf(Cold) : nullptr;
        if (bBody)
        {
            ASSERT_NE(pBody, nullptr);
            ASSERT_FALSE(pActor->readBodyFlag(NX_BF_FROZEN_POS_X));
        }
        Target(Archer, Cold);
        eCDynamicEntity * pBall       = Make("Ball", bCVector(0.0f, 0.0f, -100.0f));
        auto *            pProjectile = Add<gCProjectile2_PS>(pBall);
        pProjectile->SetShooter(Archer.GetInstance());
        auto * pDamage = Add<gCDamage_PS>(pBall);
        pDamage->SetDamageScript(eCScriptProxyScript(bCString("DoMagicFrostDamage")));
        pDamage->SetDamageType(bTPropertyContainer<gEDamageType>(gEDamageType_Ice));
        gCProjectile2_PS::gSHitInfo const Hit{Cold.GetInstance(),          bCVector(0.0f), eEShapeMaterial_Flesh,
                                              bCVector(0.0f, 0.0f, -1.0f), 45.0f,          2};
        ASSERT_EQ(eCScriptProxyScript(bCString("OnHitFrost_S1"))
                      .CallScript(pBall, Cold.GetInstance(), reinterpret_cast<std::intptr_t>(&Hit)),
                  1);
        EXPECT_TRUE(PSNpc(Cold).IsFrozen());
        EXPECT_EQ(bCString(PSRoutine(Cold).PropertyCurrentState), bCString("ZS_Frozen"));
        EXPECT_TRUE(Cold.IsFrozen());
        if (bBody)
        {
            EXPECT_TRUE(pAnimation->IsFrozen());
            EXPECT_TRUE(pBody->IsMovementControledByAI());
            for (NxBodyFlag enuFlag : {NX_BF_DISABLE_GRAVITY, NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Y,
                                       NX_BF_FROZEN_POS_Z, NX_BF_FROZEN_ROT_X, NX_BF_FROZEN_ROT_Y, NX_BF_FROZEN_ROT_Z})
                EXPECT_TRUE(pActor->readBodyFlag(enuFlag)) << enuFlag;
            EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
        }

        ASSERT_EQ(Call("StopFrozen", Cold), 1);
        EXPECT_FALSE(PSNpc(Cold).IsFrozen());
        EXPECT_FALSE(Cold.IsFrozen());
        if (bBody)
        {
            EXPECT_FALSE(pAnimation->IsFrozen());
            EXPECT_FALSE(pBody->IsMovementControledByAI());
            EXPECT_FALSE(pActor->readBodyFlag(NX_BF_FROZEN_POS_Y));
            EXPECT_FALSE(pActor->readBodyFlag(NX_BF_FROZEN_ROT_Y));
            EXPECT_TRUE(pActor->readBodyFlag(NX_BF_DISABLE_GRAVITY)) << "the body's own flag";
            EXPECT_FALSE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
            EXPECT_FALSE(pActor->isSleeping());
        }
    }
}

// Protection raises the six protections by 20 while it runs; the spell
// effects but levitation end when processed in an "Antimagic" area.
TEST_F(StatusEffects, SpellEffects)
{
    Entity const Caster = Victim("Caster");
    SetSkill(Caster, gESkill_Prot_Fire, 5);
    ASSERT_EQ(Call("StartProtection", Caster, None, 60), 1);
    for (int iSkill = gESkill_Prot_Edge; iSkill <= gESkill_Prot_Magic; ++iSkill)
        EXPECT_EQ(PSSkills(Caster).GetTotal(static_cast<gESkill>(iSkill)), iSkill == gESkill_Prot_Fire ? 25 : 20);
    EXPECT_EQ(Call("StopProtection", Caster), 1);
    EXPECT_EQ(PSSkills(Caster).GetTotal(gESkill_Prot_Fire), 5);
    EXPECT_EQ(PSSkills(Caster).GetTotal(gESkill_Prot_Edge), 0);
    EXPECT_EQ(Call("StopProtection", Caster), 1) << "answers 1 with nothing to end";

    for (char const * pcStart : {"StartBerserker", "StartProtection", "StartSprinting", "StartLevitating"})
    {
        SCOPED_TRACE(pcStart);
        Entity const Mage = Victim("Mage");
        ASSERT_EQ(Call(pcStart, Mage, None, 60), 1);
        Npc(Mage)->OnProcess();
        EXPECT_TRUE(PSNpc(Mage).HasStatusEffect(8));
        Entity::SetInAreaWithProperty(Mage, bCString("Antimagic"), true);
        Npc(Mage)->OnProcess();
        EXPECT_EQ(PSNpc(Mage).HasStatusEffect(8), std::string(pcStart) == "StartLevitating");
    }
}

// A transformation needs a creature that can carry the effect: without
// its template (or with one that is no character) the player stays as he
// is; with it the creature steers and the player waits far below.
TEST_F(StatusEffects, Transformation)
{
    Entity Player = Hero(bCVector(10.0f, 0.0f, 20.0f));
    EXPECT_EQ(Call("StartTransformNautilus", Player, None, 60), 0) << "no template";
    MakeTemplate("AshBeast");
    EXPECT_EQ(Call("StartTransformBeast", Player, None, 60), 0) << "a creature without a character component";
    EXPECT_EQ(Entity::GetPlayer(), Player);
    EXPECT_TRUE(LogOf("MoveTo").empty());
    EXPECT_EQ(Player.GetPosition().GetY(), 0.0f);

    Entity const Stranger = Victim("Stranger");
    EXPECT_EQ(Call("StartTransformBeast", Stranger, None, 60), 0) << "only the player transforms";

    eCTemplateEntity * pNautilus = MakeTemplate("Nautilus");
    auto *             pNpc      = new gCNPC_PS;
    pNautilus->AddPropertySet(pNpc);
    pNpc->ReleaseReference();
    ASSERT_EQ(Call("StartTransformNautilus", Player, None, 60), 1);
    Entity const Creature = Entity::GetEntity(bCString("NautilusPlayer"));
    ASSERT_NE(Creature.GetInstance(), nullptr);
    EXPECT_EQ(Entity::GetPlayer(), Creature);
    EXPECT_EQ(Entity::GetOriginalPlayer(), Player);
    EXPECT_EQ(PSNpc(Creature).GetStatusEffectName(8), bCString("Nautilus"));
    EXPECT_EQ(Player.GetPosition().GetY(), -100000.0f);
    EXPECT_EQ(PSRoutine(Player).GetRoutine(), bCString("Rtn_PlayerTransformed"));
    EXPECT_EQ(Call("StartTransformNautilus", Creature, None, 60), 0) << "the creature is no player of its own";
}

// The player parked below the world while a creature carries his control
// hangs where he was put (no ground is there: he would fall for the whole
// form), and his weight comes back with him at the end of the form.
TEST_F(StatusEffects, TheParkedPlayerHangsWhereHeWasPutUntilTheFormEnds)
{
    Entity                         Player    = Hero(bCVector(10.0f, 0.0f, 20.0f));
    gCCharacterMovement_PS * const pMovement = Add<gCCharacterMovement_PS>(Player);
    eCTemplateEntity * const       pBeast    = MakeTemplate("AshBeast");
    auto *                         pNpc      = new gCNPC_PS;
    pBeast->AddPropertySet(pNpc);
    pNpc->ReleaseReference();
    ASSERT_EQ(Call("StartTransformBeast", Player, None, 60), 1);
    Entity Creature = Entity::GetEntity(bCString("BeastPlayer"));
    ASSERT_EQ(Entity::GetPlayer(), Creature);
    for (int i = 0; i < 50; ++i)
        pMovement->Step(0.05f);
    EXPECT_EQ(Player.GetPosition(), bCVector(0.0f, -100000.0f, 0.0f));
    EXPECT_FALSE(pMovement->IsFalling());

    Creature.SetPose(bCMatrix::GetIdentity());
    ASSERT_EQ(Call("TransformToHero", Creature), 1);
    EXPECT_EQ(Entity::GetPlayer(), Player);
    EXPECT_TRUE(pMovement->IsGravitationEnabled());
}
