// The Titan's weapons: its projectiles and their parry, the falling stones,
// the laser sweep, the shock wave and the damage scripts that decide when
// the Titan can be hurt.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_zs_titan.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/session/ts_sessioncheats.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Runs the Titan's weapon scripts and callbacks by name in a small test world and compares
    // what they leave behind: hit points, AI states, projectile data and two logs. The scripts
    // share the fight state returned by GetTitanFightState (projectile slots, laser beam, aim),
    // which the tests write directly and the fixture resets around a test. ScriptLog::Take and
    // Calls hand out what was logged and empty the log, so a test calls them once before the
    // action to drop old lines and once after it to read the result. State time is set by hand, so
    // sweeps and waves can be tested at chosen moments without waiting.
    int const s_iTitanWeaponsStand = 1;
    // The mode for a player in the air. The shock wave passes such a player, and the laser makes
    // him stumble where a standing one is knocked down.
    int const s_iTitanWeaponsJump  = 6;

    class TitanWeapons : public CReactionWorld
    {
    protected:
        // The four scripts named here are replaced by recorders. Calls lists their calls as
        // script:self:other:argument, and Answer sets what they return or do. A test sees that
        // they were called, but their real effect does not happen.
        TitanWeapons() : CReactionWorld({"RagDollKill", "DoDamage", "DoAxeDamage", "CheckPlayerToNear"}) {}

        void SetUp() override
        {
            // The world has to exist before the fight state is reset for it.
            CReactionWorld::SetUp();
            ResetTitanFightState();
        }
        void TearDown() override
        {
            // The fight state holds entity handles (slots, beam, impact), so it is emptied before
            // the base takes the world down.
            ResetTitanFightState();
            // The cheat sits in the session singleton and would outlast the test. A failed ASSERT
            // leaves a test in the middle of a god mode case, so it is switched off here and not
            // at the end of the loops.
            gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(TSFalse);
            CReactionWorld::TearDown();
        }

        // The player with 500 hit points, standing (movement mode 1) or in
        // the air.
        Entity Player500(bCVector const & a_vecAt, int a_iMovementMode)
        {
            Entity const Result = Hero(a_vecAt);
            HitPoints(Result, 500);
            // The movement component must be on the entity before a movement mode can be set
            // through it.
            Add<gCCharacterMovement_PS>(Result);
            PSCharacterMovement(Result).SetMovementMode(a_iMovementMode);
            return Result;
        }
        // One frame of 50 ms of the game's physics scene; the body's velocity
        // after it (the push's direction, as the body was at rest).
        static bCVector VelocityAfterStep(eCRigidBody_PS const & a_Body)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            // The timer is moved on first, so that the physics step below runs with a frame of 50
            // ms. A force given by a script shows up in the body's velocity only after such a
            // step.
            Timer.SetFixedFrameTime(50.0f);
            Timer.Update(TSFalse);
            // Without a physics scene no step is made and the velocity comes back as it was, so
            // callers check that it is above zero before they compare directions.
            if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
                pScene->SimulateOnce();
            return a_Body.GetLinearVelocity();
        }
        Entity MakeTitan(bCVector const & a_vecAt = bCVector(0.0f))
        {
            Entity const Result = Fighter("Titan", gESpecies_Human, gEGuild_None, gEAIMode_Sender, a_vecAt);
            HitPoints(Result, 1000);
            return Result;
        }
        // Gives any entity the same maximum of 1000 and then the wanted amount. The maximum is
        // written first, so an amount up to 1000 is not above it at the moment it is set.
        static void HitPoints(Entity const & a_Entity, int a_iAmount)
        {
            PSSkills Skills(a_Entity);
            Skills.SetMaxHitPoints(1000, gESkillModifier_SetToValue);
            Skills.SetHitPoints(a_iAmount, gESkillModifier_SetToValue);
        }
        static int HP(Entity const & a_Entity) { return PSSkills(a_Entity).GetHitPoints(); }

        // A projectile entity (projectile and damage component) at the place.
        Entity Shot(char const * a_pcName, bCVector const & a_vecAt, float a_fStartVelocity)
        {
            // The start velocity is a speed in metres per second (20 means 2000 cm/s) and is
            // separate from the current velocity, which a test sets itself when the projectile is
            // to be in flight.
            eCDynamicEntity * pEntity     = Make(a_pcName, a_vecAt);
            auto *            pProjectile = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
            pProjectile->SetStartVelocity(a_fStartVelocity);
            EXPECT_TRUE(pEntity->AddPropertySet(pProjectile));
            // The reference from CreateObject is given back once the entity holds the component;
            // the entity keeps it alive from here on.
            pProjectile->ReleaseReference();
            auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pDamage));
            pDamage->ReleaseReference();
            return Entity(pEntity);
        }
        // A template the scripts spawn, with a projectile component when
        // asked.
        void SpawnableTemplate(char const * a_pcName, bool a_bProjectile)
        {
            // The scripts find the template by its name, so a_pcName must be spelled as they use
            // it. The laser's impact needs no components, while the slot projectiles and stones
            // need both projectile and damage.
            eCTemplateEntity * pTemplate = MakeTemplate(a_pcName);
            if (!a_bProjectile)
                return;
            auto * pProjectile = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
            pTemplate->AddPropertySet(pProjectile);
            pProjectile->ReleaseReference();
            auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            pTemplate->AddPropertySet(pDamage);
            pDamage->ReleaseReference();
        }
        // Setting a state puts its time back to 0, so the time has to be written second. In the
        // other order a start at 2.5 s would be lost.
        static void SetState(Entity const & a_Entity, char const * a_pcState, float a_fStateTime)
        {
            PSRoutine Routine(a_Entity);
            Routine.AISetState(bCString(a_pcState));
            Routine.SetStateTime(a_fStateTime);
        }
        static float StateTime(Entity const & a_Entity) { return PSRoutine(a_Entity).GetStateTime(); }
        static TSI32 Hit(char const * a_pcScript, Entity const & a_Self, Entity const & a_Other,
                         bCVector const & a_vecPoint)
        {
            // The script gets the address of this record as its integer argument. The record lives
            // on the stack and is gone when Hit returns, so it can be read only during the call.
            gCProjectile2_PS::gSHitInfo Record{a_Other.GetInstance(),      a_vecPoint, eEShapeMaterial_None,
                                               bCVector(0.0f, 1.0f, 0.0f), 0.0f,       -1};
            return CallWith(a_pcScript, a_Self, a_Other, reinterpret_cast<std::intptr_t>(&Record));
        }
        // Keeps the lines of one operation in their order. The colon is part of the comparison, so
        // "Shoot" matches "Shoot:Still:Titan" but not an operation whose name merely begins with
        // Shoot.
        static std::vector<std::string> Only(std::vector<std::string> const & a_arrLog,
                                             std::string const &              a_strOperation)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : a_arrLog)
                if (strLine.compare(0, a_strOperation.size() + 1, a_strOperation + ":") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
        // The horizontal angle in degrees of the point seen from the entity,
        // from its forward axis (+Z) towards +X.
        static float AngleOf(Entity const & a_From, bCVector const & a_vecPoint)
        {
            // The difference is taken along the world axes and is not turned by the entity's pose,
            // so the angle fits an entity that still faces +Z. A point at x = 100, z = 100 gives
            // 45 degrees, and one at x = -100, z = 100 gives -45.
            bCVector const vecTo = a_vecPoint - a_From.GetPosition();
            return std::atan2(vecTo.GetX(), vecTo.GetZ()) / g_fDegToRad;
        }
        // Height is left out because the beam starts 800 up, while its length is measured along
        // the ground.
        static float HorizontalDistance(Entity const & a_From, bCVector const & a_vecPoint)
        {
            bCVector const vecTo = a_vecPoint - a_From.GetPosition();
            return std::sqrt(vecTo.GetX() * vecTo.GetX() + vecTo.GetZ() * vecTo.GetZ());
        }
        // A killed player is checked by his task, a living one by his state; the death cases below
        // expect "ZS_RagDollDead" here.
        static std::string TaskOf(Entity const & a_Entity) { return Routine(a_Entity)->GetCurrentTask().GetText(); }
    };
} // namespace

// Strikes the Titan once outside a stumble and three times inside one, then strikes another victim
// to see the blow handed on to the axe's script.
TEST_F(TitanWeapons, TheHammerHurtsTheTitanOnlyWhileItStumbles)
{
    Entity const Player = Player500(bCVector(0.0f, 0.0f, 300.0f), s_iTitanWeaponsStand);
    Entity const Titan  = MakeTitan();
    HitPoints(Titan, 300);
    SetState(Titan, "ZS_Titan_Loop_01", 1.5f);
    EXPECT_EQ(Call("DoTitanHammerDamage", Player, Titan), 1);
    EXPECT_EQ(HP(Titan), 300) << "outside a stumble the hammer does nothing";
    EXPECT_EQ(State(Titan), "ZS_Titan_Loop_01");
    EXPECT_FLOAT_EQ(StateTime(Titan), 1.5f);

    // 300 -> 100 -> -100 (or 0): two blows cost 200 each, the third kills.
    char const * const arrNext[] = {"ZS_Titan_StumbleHit_01", "ZS_Titan_StumbleHit_01", "ZS_Titan_Death_01"};
    // The second blow takes the last hit points, yet the Titan still goes to the stumble hit. Only
    // the third, on a Titan already at 0 or below, leads to the death state.
    int const          arrHP[]   = {100, -100, -100};
    for (int i = 0; i < 3; ++i)
    {
        // The blow before has moved the Titan to another state, so the stumble is set again;
        // otherwise the hammer would do nothing in the later rounds.
        SetState(Titan, "ZS_Titan_Stumble_01", 1.0f);
        EXPECT_EQ(Call("DoTitanHammerDamage", Player, Titan), 1) << i;
        EXPECT_EQ(State(Titan), arrNext[i]) << i;
        // The two bounds meet at 100 for the first blow. For the later ones they allow -100 to 0,
        // so the test holds whether or not hit points stop at zero.
        EXPECT_LE(HP(Titan), arrHP[i] < 0 ? 0 : arrHP[i]) << i;
        EXPECT_GE(HP(Titan), arrHP[i]) << i;
    }
    EXPECT_TRUE(CallsOf("DoAxeDamage").empty());

    // Anyone else takes the axe's damage, and its answer is the hammer's.
    Entity const Bandit = Fighter("Bandit");
    // 7 is an answer the hammer script does not give by itself in this test, so getting it back
    // shows that the axe's result is passed through. The call below drops older entries from the
    // log.
    Answer("DoAxeDamage", 7);
    Calls();
    EXPECT_EQ(CallWith("DoTitanHammerDamage", Player, Bandit, 25), 7);
    EXPECT_EQ(Calls(), std::vector<std::string>{"DoAxeDamage:PC_Hero:Bandit:25"});
}

// Lets a parrying player be hit twenty times and checks that the projectile changes sides: it gets
// a new shooter, place and velocity, and neither damages nor decays. A last hit on his shield must
// do the same.
TEST_F(TitanWeapons, AParryReflectsTheProjectileAtTheTitan)
{
    Entity const Titan  = MakeTitan(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const Player = Player500(bCVector(0.0f), s_iTitanWeaponsStand);
    PSCombatSystem::SetFakeParade(Player, true);
    // A projectile flying at the player along -Z, a little to the side.
    Entity const Rock = Shot("Rock", bCVector(0.0f, 100.0f, 50.0f), 20.0f);
    // The horizontal part (3, -4) is 5 long. Scaled to 100 it gives the push (60, 0, -80) expected
    // below; the -1 in y must not enter it.
    PSProjectile(Rock).SetVelocity(bCVector(3.0f, -1.0f, -4.0f));
    PSProjectile(Rock).SetShooter(Titan);
    bCVector const vecImpact(10.0f, 100.0f, 30.0f);
    // The point aimed at above the Titan varies within a range, so one round would prove little.
    for (int iRound = 0; iRound < 20; ++iRound)
    {
        // The reflection makes the player the shooter, so each round begins by giving the
        // projectile back to the Titan.
        PSProjectile(Rock).SetShooter(Titan);
        ScriptLog::Take();
        EXPECT_EQ(Hit("OnHitTitanProjectile", Rock, Player, vecImpact), 1);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(Only(arrLog, "StartEffect"),
                  std::vector<std::string>{"StartEffect:None:eff_titan_projectile_reflect:10:100:30"});
        // The push: the horizontal flight direction, 100 long.
        EXPECT_EQ(Only(arrLog, "SetAdditionalMovementVelo"),
                  std::vector<std::string>{"SetAdditionalMovementVelo:PC_Hero:60:0:-80:0:0.5:0"});
        EXPECT_TRUE(Only(arrLog, "DoDamage").empty()) << "a parried projectile does no harm";
        EXPECT_TRUE(Only(arrLog, "Decay").empty()) << "it flies on";
        EXPECT_EQ(PSProjectile(Rock).GetShooter(), Player);
        EXPECT_EQ(Rock.GetPosition(), vecImpact);
        // The entity's position and the projectile's own flight position are stored apart. Both
        // must be moved to the point of impact, or the flight would go on from the old place.
        EXPECT_EQ(PSProjectile(Rock).GetComponent()->GetFlightPosition(), vecImpact);
        // Back at the Titan at the projectile's own speed, to a point above
        // it: x and z within 200 of it, 500 to 900 higher.
        bCVector const vecVelocity = PSProjectile(Rock).GetVelocity();
        // The speed comes from the start velocity of 20. The projectile arrived with a velocity
        // only about 5.1 long, so keeping the incoming speed would fail here.
        EXPECT_NEAR(vecVelocity.GetMagnitude(), 20.0f, 1e-3f);
        bCVector const vecToTitan = Titan.GetPosition() - vecImpact;
        // The search below divides by z, and a projectile flying back to the Titan must have a
        // positive one. ASSERT stops the test before a division by zero or a search in the wrong
        // direction.
        ASSERT_GT(vecVelocity.GetZ(), 0.0f);
        // Along the flight the point above the Titan is reached where z
        // lies within 200 of the Titan's; there x and y must fit too.
        bool bFits = false;
        // The random target is unknown, so the flight line is followed to each z it could have, in
        // steps of 1. From the impact the Titan lies at (-10, -100, 1970), so an offset of 0 looks
        // at the place where the line has covered 1970 in z. The half unit of slack in x and y
        // takes up the coarse steps.
        for (float fZOffset = -200.0f; fZOffset <= 200.0f && !bFits; fZOffset += 1.0f)
        {
            float const    fT      = (vecToTitan.GetZ() + fZOffset) / vecVelocity.GetZ();
            bCVector const vecAt   = vecVelocity * fT;
            float const    fDeltaX = vecAt.GetX() - vecToTitan.GetX();
            float const    fDeltaY = vecAt.GetY() - vecToTitan.GetY();
            bFits                  = fDeltaX >= -200.5f && fDeltaX <= 200.5f && fDeltaY >= 499.5f && fDeltaY <= 900.5f;
        }
        EXPECT_TRUE(bFits) << iRound;
        // The reflection has overwritten the velocity. The old one is put back so that the next
        // round expects the same push.
        PSProjectile(Rock).SetVelocity(bCVector(3.0f, -1.0f, -4.0f));
    }

    // The shield the player carries counts as the player.
    eCDynamicEntity * pShield = Make("Shield", bCVector(0.0f));
    auto *            pItem   = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
    pItem->SetUseType(gEItemUseType_Shield);
    pShield->AddPropertySet(pItem);
    pItem->ReleaseReference();
    // The script receives the shield as the entity that was hit. Being the player's child is what
    // links it to him and to his parry.
    Player.GetInstance()->AttachChild(pShield);
    PSProjectile(Rock).SetShooter(Titan);
    ScriptLog::Take();
    Hit("OnHitTitanProjectile", Rock, Entity(pShield), vecImpact);
    EXPECT_EQ(Only(ScriptLog::Take(), "StartEffect"),
              std::vector<std::string>{"StartEffect:None:eff_titan_projectile_reflect:10:100:30"});
    EXPECT_EQ(PSProjectile(Rock).GetShooter(), Player);
    Player.GetInstance()->DetachChild(pShield);
}

// The same hit without a parry: damage, decay and an unchanged shooter, each the opposite of the
// reflection.
TEST_F(TitanWeapons, AnUnparriedProjectileHurtsThePlayerAndDecays)
{
    Entity const Titan  = MakeTitan(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const Player = Player500(bCVector(0.0f), s_iTitanWeaponsStand);
    Entity const Rock   = Shot("Rock", bCVector(0.0f, 100.0f, 50.0f), 20.0f);
    PSProjectile(Rock).SetVelocity(bCVector(0.0f, 0.0f, -20.0f));
    PSProjectile(Rock).SetShooter(Titan);
    EXPECT_EQ(Hit("OnHitTitanProjectile", Rock, Player, bCVector(0.0f, 100.0f, 20.0f)), 1);
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_EQ(Only(arrLog, "StartEffect"),
              std::vector<std::string>{"StartEffect:None:eff_titan_projectile_hit:0:100:20"});
    // This line comes from the damage component in ScriptLog: projectile, victim and the shooter
    // who is answerable. It is not a call of the replaced DoDamage script, which would appear in
    // Calls.
    EXPECT_EQ(Only(arrLog, "DoDamage"), std::vector<std::string>{"DoDamage:Rock:PC_Hero:Titan"});
    EXPECT_EQ(Only(arrLog, "Decay"), std::vector<std::string>{"Decay:Rock"});
    EXPECT_FALSE(PSProjectile(Rock).IsActive());
    EXPECT_EQ(PSProjectile(Rock).GetShooter(), Titan);
}

// Hits the Titan in four states. A loop or a shot is broken off by a stumble, while a running
// stumble or heal goes on with its time untouched.
TEST_F(TitanWeapons, AReflectedProjectileDoesNotRestartAStumbleOrAHeal)
{
    Entity const Titan  = MakeTitan(bCVector(0.0f, 0.0f, 2000.0f));
    Entity const Player = Player500(bCVector(0.0f), s_iTitanWeaponsStand);
    struct SCase
    {
        char const * pcState;
        char const * pcAfter;
    };
    // In the third case the state's name is the same before and after, so only the time can tell a
    // stumble that goes on (2.5) from one that was restarted (0).
    SCase const arrCases[] = {{"ZS_Titan_Loop_01", "ZS_Titan_Stumble_01"},
                              {"ZS_Titan_Shoot_02", "ZS_Titan_Stumble_01"},
                              {"ZS_Titan_Stumble_01", "ZS_Titan_Stumble_01"},
                              {"ZS_Titan_Heal_01", "ZS_Titan_Heal_01"}};
    for (SCase const & Case : arrCases)
    {
        // A hit makes the projectile decay, so each case gets a new one. Its shooter is the
        // player, as it is after a parry.
        Entity const Rock = Shot("Rock", bCVector(0.0f, 600.0f, 1900.0f), 20.0f);
        PSProjectile(Rock).SetShooter(Player);
        SetState(Titan, Case.pcState, 2.5f);
        ScriptLog::Take();
        EXPECT_EQ(Hit("OnHitTitanProjectile", Rock, Titan, bCVector(0.0f, 600.0f, 1950.0f)), 1);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(State(Titan), Case.pcAfter) << Case.pcState;
        // A state set anew starts at time 0; one kept goes on.
        EXPECT_FLOAT_EQ(StateTime(Titan), std::string(Case.pcState) == Case.pcAfter ? 2.5f : 0.0f) << Case.pcState;
        EXPECT_EQ(Only(arrLog, "StartEffect"),
                  std::vector<std::string>{"StartEffect:None:eff_titan_projectile_hit:0:600:1950"})
            << Case.pcState;
        EXPECT_TRUE(Only(arrLog, "DoDamage").empty()) << "the projectile's damage is not the Titan's harm";
        EXPECT_EQ(Only(arrLog, "Decay"), std::vector<std::string>{"Decay:Rock"}) << Case.pcState;
    }
    // Anything else hit: only the effect and the decay.
    Entity const Pillar = Fighter("Pillar");
    SetState(Pillar, "ZS_Ambient", 1.0f);
    Entity const Rock = Shot("Rock", bCVector(0.0f), 20.0f);
    Hit("OnHitTitanProjectile", Rock, Pillar, bCVector(0.0f));
    EXPECT_EQ(State(Pillar), "ZS_Ambient");
}

// Shoots from the slots at a player who moves sideways and reads the aim from the projectile's
// forward axis. The aim is the player's place plus the offset plus the lead, and the lead needs a
// start speed above zero.
TEST_F(TitanWeapons, TheVolleyAimsAheadOnlyWithATimeOfFlight)
{
    Entity const Titan  = MakeTitan();
    Entity const Player = Player500(bCVector(0.0f, 0.0f, 1000.0f), s_iTitanWeaponsStand);
    // 400 cm/s along +X, across the line of fire, so a lead shows as an x part in the direction
    // and a missing lead as x = 0.
    Entity::SetVelocity(Player, bCVector(400.0f, 0.0f, 0.0f));
    gSTitanFightState & Fight = GetTitanFightState();
    Fight.m_vecAimOffset      = bCVector(0.0f, 150.0f, 0.0f);
    Fight.m_fLeadFactor       = 0.5f;

    // Without a start speed (none, or a template's negative one) there is
    // no time of flight: no lead, no NaN.
    bCVector const vecNoLead = bCVector(0.0f, 150.0f, 1000.0f).GetNormalized();
    for (float fSpeed : {0.0f, -5.0f})
    {
        Entity const Still            = Shot("Still", bCVector(0.0f), fSpeed);
        Fight.m_arrProjectileSlots[2] = Still;
        ScriptLog::Take();
        EXPECT_EQ(CallWith("ShootTitanProjectile", Titan, Player, 2), 1) << fSpeed;
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(Only(arrLog, "RemoveAttachment"), std::vector<std::string>{"RemoveAttachment:Titan:Still"});
        EXPECT_EQ(Only(arrLog, "Shoot"), std::vector<std::string>{"Shoot:Still:Titan"});
        // The slot is emptied by the shot. That marks it for a refill and keeps the same
        // projectile from being shot twice.
        EXPECT_EQ(Fight.m_arrProjectileSlots[2], None);
        EXPECT_EQ(PSProjectile(Still).GetShooter(), Titan);
        bCVector const vecStill = Still.GetPose().GetZAxis();
        // Asked before the comparisons, so that a division by a zero speed is reported as what it
        // is and not as three wrong directions.
        ASSERT_TRUE(std::isfinite(vecStill.GetX()) && std::isfinite(vecStill.GetY()) && std::isfinite(vecStill.GetZ()))
            << fSpeed;
        EXPECT_NEAR(vecStill.GetX(), vecNoLead.GetX(), 1e-5f) << fSpeed;
        EXPECT_NEAR(vecStill.GetY(), vecNoLead.GetY(), 1e-5f) << fSpeed;
        EXPECT_NEAR(vecStill.GetZ(), vecNoLead.GetZ(), 1e-5f) << fSpeed;
        EXPECT_TRUE(std::isfinite(Still.GetPosition().GetX())) << fSpeed;
    }

    // At 20 m/s the flight of |(0, 150, 1000)| cm takes t = |A - P| / 2000 s
    // and the aim moves by the velocity x 0.5 x t.
    Entity const Fast             = Shot("Fast", bCVector(0.0f), 20.0f);
    Fight.m_arrProjectileSlots[0] = Fast;
    EXPECT_EQ(CallWith("ShootTitanProjectile", Titan, Player, 0), 1);
    // The way is about 1011 cm, so t is about 0.506 s. The lead is 400 x 0.5 x 0.506, about 101 cm
    // towards +X.
    float const    fTime   = bCVector(0.0f, 150.0f, 1000.0f).GetMagnitude() / 2000.0f;
    bCVector const vecLead = bCVector(400.0f * 0.5f * fTime, 150.0f, 1000.0f).GetNormalized();
    bCVector const vecFast = Fast.GetPose().GetZAxis();
    EXPECT_NEAR(vecFast.GetX(), vecLead.GetX(), 1e-5f);
    EXPECT_NEAR(vecFast.GetY(), vecLead.GetY(), 1e-5f);
    EXPECT_NEAR(vecFast.GetZ(), vecLead.GetZ(), 1e-5f);

    // An empty slot or one outside the five shoots nothing.
    ScriptLog::Take();
    // Slot 0 was emptied by the shot above. An empty slot still answers 1, while an index outside
    // 0 to 4 answers 0.
    EXPECT_EQ(CallWith("ShootTitanProjectile", Titan, Player, 0), 1);
    EXPECT_EQ(CallWith("ShootTitanProjectile", Titan, Player, 5), 0);
    EXPECT_EQ(CallWith("ShootTitanProjectile", Titan, Player, -1), 0);
    EXPECT_TRUE(Only(ScriptLog::Take(), "Shoot").empty());
}

// Fills the slots, fills them again with one missing, kills them and fills once more. Handles kept
// from before tell a projectile that stayed from one that was replaced.
TEST_F(TitanWeapons, TheSlotsAreFilledOnceAndAttachedEveryTime)
{
    SpawnableTemplate("It_Projectile_Titan", true);
    Entity const Titan = MakeTitan(bCVector(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(Call("SpawnTitanProjectiles", Titan), 1);
    gSTitanFightState & Fight = GetTitanFightState();
    std::vector<Entity> arrFirst;
    for (Entity const & Slot : Fight.m_arrProjectileSlots)
    {
        ASSERT_NE(Slot, None);
        EXPECT_TRUE(PSProjectile(Slot).IsValid());
        EXPECT_EQ(Slot.GetPosition(), Titan.GetPosition());
        arrFirst.push_back(Slot);
    }
    std::vector<std::string> arrAttached;
    // The attachment points count from 1 and the array from 0: index 0 belongs to
    // SLOT_TitanObject_01, index 4 to SLOT_TitanObject_05.
    for (int i = 0; i < 5; ++i)
        arrAttached.push_back("AddAttachment:Titan:" + ScriptLog::NameOf(arrFirst[i]) + ":SLOT_TitanObject_0" +
                              std::to_string(i + 1));
    EXPECT_EQ(Only(ScriptLog::Take(), "AddAttachment"), arrAttached);

    // Again: the same projectiles, attached again; one shot is replaced.
    Fight.m_arrProjectileSlots[3] = None;
    EXPECT_EQ(Call("SpawnTitanProjectiles", Titan), 1);
    // Five attachments although only one projectile is new: the four that stayed are attached
    // again too.
    EXPECT_EQ(Only(ScriptLog::Take(), "AddAttachment").size(), 5u);
    for (int i = 0; i < 5; ++i)
        if (i == 3)
            EXPECT_NE(Fight.m_arrProjectileSlots[i], arrFirst[i]);
        else
            EXPECT_EQ(Fight.m_arrProjectileSlots[i], arrFirst[i]) << i;

    // Killed, the slots are empty: the next fill spawns new projectiles.
    std::vector<Entity> const arrKilled(std::begin(Fight.m_arrProjectileSlots), std::end(Fight.m_arrProjectileSlots));
    EXPECT_EQ(Call("KillTitanProjectiles", Titan), 1);
    EXPECT_EQ(Only(ScriptLog::Take(), "Kill").size(), 5u);
    for (Entity const & Slot : Fight.m_arrProjectileSlots)
        EXPECT_EQ(Slot, None);
    EXPECT_EQ(Call("SpawnTitanProjectiles", Titan), 1);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NE(Fight.m_arrProjectileSlots[i], None) << i;
        // The kill must also empty the slots. A stale handle left there would pass for a filled
        // slot and keep the refill from spawning.
        EXPECT_NE(Fight.m_arrProjectileSlots[i], arrKilled[i]) << i;
    }
    EXPECT_EQ(Call("KillTitanProjectiles", Titan), 1);
}

// Calls the sweep's callback at chosen state times and reads the end point from the impact entity.
// Both signs are run, then the end of the sweep after 4 s and a call without a beam.
TEST_F(TitanWeapons, TheLaserSweeps130DegreesInFourSeconds)
{
    SpawnableTemplate("Titan_Laser_Impact", false);
    Entity const Titan          = MakeTitan();
    // Behind the Titan and 3000 away, beyond the beam's 1300, so no step of the sweep can hit and
    // the whole way is run through.
    Entity const Player         = Player500(bCVector(0.0f, 0.0f, -3000.0f), s_iTitanWeaponsStand);
    // Kept from the pass with the positive sign, so that the second pass can be compared with its
    // mirror image.
    float        fPositiveStart = 0.0f;
    for (float fSign : {1.0f, -1.0f})
    {
        gSTitanFightState & Fight = GetTitanFightState();
        Fight.m_LaserBeam         = Shot("Beam", bCVector(0.0f, 800.0f, 0.0f), 0.0f);
        Fight.m_fLaserSign        = fSign;
        Fight.m_fLaserLength      = 1300.0f;
        Fight.m_bLaserHit         = false;
        // The state's name is the test's own; the callback is run by hand, and the sweep's angle
        // follows from the state time.
        SetState(Titan, "ZS_Fixture_Sweep", 0.0f);
        struct SStep
        {
            float fTime;
            float fAngle;
        };
        // 130 degrees in 4 s are 32.5 degrees a second, starting at -65: at 1 s the angle is -65 +
        // 32.5 = -32.5, and at 2 s the beam points straight ahead.
        SStep const arrSteps[] = {{0.0f, -65.0f}, {1.0f, -32.5f}, {2.0f, 0.0f}, {3.0f, 32.5f}, {4.0f, 65.0f}};
        for (SStep const & Step : arrSteps)
        {
            PSRoutine(Titan).SetStateTime(Step.fTime);
            ScriptLog::Take();
            RunCallback("OnTitanLaserBeam_01", Titan);
            ASSERT_NE(Fight.m_LaserImpact, None) << Step.fTime;
            bCVector const vecEnd = Fight.m_LaserImpact.GetPosition();
            // Compared without sign, because the side depends on the laser's sign; the sides are
            // tested after the loop.
            EXPECT_NEAR(std::fabs(AngleOf(Titan, vecEnd)), std::fabs(Step.fAngle), 0.01f) << Step.fTime;
            EXPECT_NEAR(HorizontalDistance(Titan, vecEnd), 1300.0f, 0.05f) << Step.fTime;
            // The beam looks at its end point and tests its way there.
            bCVector const vecBeam = Fight.m_LaserBeam.GetPose().GetZAxis();
            bCVector const vecWay  = (vecEnd - Fight.m_LaserBeam.GetPosition()).GetNormalized();
            EXPECT_NEAR(vecBeam.GetDotProduct(vecWay), 1.0f, 1e-5f) << Step.fTime;
            EXPECT_EQ(Only(ScriptLog::Take(), "CheckFlightPath").size(), 1u) << Step.fTime;
        }
        // The two ends lie on opposite sides, the first one by the sign.
        PSRoutine(Titan).SetStateTime(0.0f);
        RunCallback("OnTitanLaserBeam_01", Titan);
        float const fStart = AngleOf(Titan, Fight.m_LaserImpact.GetPosition());
        PSRoutine(Titan).SetStateTime(4.0f);
        RunCallback("OnTitanLaserBeam_01", Titan);
        float const fEnd = AngleOf(Titan, Fight.m_LaserImpact.GetPosition());
        // The product of the two angles is negative only if one lies left and the other right of
        // the forward axis.
        EXPECT_LT(fStart * fEnd, 0.0f);
        if (fSign > 0.0f)
            fPositiveStart = fStart;
        else
            EXPECT_NEAR(fStart, -fPositiveStart, 0.01f) << "the other sign sweeps the other way";

        // Past 4 s the sweep ends: the play instruction is stopped, beam and
        // impact go, and the miss leaves the laser without a hit.
        PSRoutine(Titan).SetStateTime(4.05f);
        ScriptLog::Take();
        RunCallback("OnTitanLaserBeam_01", Titan);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(Only(arrLog, "StopAIPlayAnimation"), std::vector<std::string>{"StopAIPlayAnimation:Titan"});
        // The order counts: the impact is killed first, then the beam.
        EXPECT_EQ(Only(arrLog, "Kill"), (std::vector<std::string>{"Kill:Titan_Laser_Impact", "Kill:Beam"}));
        EXPECT_EQ(Fight.m_LaserBeam, None);
        EXPECT_EQ(Fight.m_LaserImpact, None);
        EXPECT_FALSE(Fight.m_bLaserHit);
        EXPECT_EQ(HP(Player), 500);
        // Without a beam the callback does nothing.
        RunCallback("OnTitanLaserBeam_01", Titan);
        EXPECT_TRUE(ScriptLog::Take().empty());
    }
}

// Puts the player 100 beside the end point and runs one callback. Damage is 100, god mode removes
// the damage but not the knock, and what follows depends on whether he stands, is in the air or
// has no hit points left.
TEST_F(TitanWeapons, TheLaserHitsAPlayerNearItsEndPoint)
{
    SpawnableTemplate("Titan_Laser_Impact", false);
    Entity const Titan = MakeTitan();
    struct SCase
    {
        int          iMovementMode;
        bool         bGod;
        int          iHitPoints;
        int          iAfter;
        gEAIMode     enuMode;
        char const * pcState;
    };
    // At 2 s the end point lies straight ahead, 1000 away.
    SCase const arrCases[] = {
        {s_iTitanWeaponsStand, false, 500, 400, gEAIMode_Down, "ZS_Titan_PlayerDown"},
        {s_iTitanWeaponsJump, false, 500, 400, gEAIMode_Routine, ""},
        {s_iTitanWeaponsStand, true, 500, 500, gEAIMode_Down, "ZS_Titan_PlayerDown"},
        {s_iTitanWeaponsJump, true, 500, 500, gEAIMode_Routine, ""},
        {s_iTitanWeaponsStand, false, 100, 0, gEAIMode_Dead, "ZS_RagDollDead"},
    };
    for (SCase const & Case : arrCases)
    {
        std::string const strCase =
            std::to_string(Case.iMovementMode) + (Case.bGod ? " god " : " ") + std::to_string(Case.iHitPoints);
        gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(Case.bGod ? TSTrue : TSFalse);
        Entity const           Player = Player500(bCVector(100.0f, 0.0f, 1000.0f), Case.iMovementMode);
        eCRigidBody_PS * const pBody  = LiveBody(Player);
        ASSERT_NE(pBody, nullptr) << strCase;
        // Replaces the 500 from Player500. The case with 100 is the one in which the laser's
        // damage kills.
        HitPoints(Player, Case.iHitPoints);
        gSTitanFightState & Fight = GetTitanFightState();
        // A handle of its own, since the hit can empty the one in the fight state, while the
        // beam's position is still needed for the expected throw.
        Entity const        Beam  = Shot("Beam", bCVector(0.0f, 800.0f, 0.0f), 0.0f);
        Fight.m_LaserBeam         = Beam;
        Fight.m_fLaserSign        = 1.0f;
        Fight.m_fLaserLength      = 1000.0f;
        Fight.m_bLaserHit         = false;
        SetState(Titan, "ZS_Fixture_Sweep", 2.0f);
        ScriptLog::Take();
        Calls();
        RunCallback("OnTitanLaserBeam_01", Titan);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_TRUE(Fight.m_bLaserHit) << strCase;
        EXPECT_EQ(HP(Player), Case.iAfter) << strCase;
        EXPECT_EQ(ModeOf(Player), Case.enuMode) << strCase;
        // The distance to the end point is tested before the flight path, and a hit there makes
        // the path test needless.
        EXPECT_TRUE(Only(arrLog, "CheckFlightPath").empty()) << strCase << ": hit by distance";
        if (Case.enuMode == gEAIMode_Dead)
        {
            EXPECT_EQ(TaskOf(Player), Case.pcState) << strCase;
            EXPECT_EQ(CallsOf("RagDollKill"), std::vector<std::string>{"RagDollKill:Beam:PC_Hero:0"});
            // Thrown away from the beam (800 up) at 120 above the feet.
            bCVector const vecAway = (Player.GetPosition() - Beam.GetPosition()).GetNormalized() * 50.0f;
            EXPECT_EQ(Only(arrLog, "AddForceAtPos"),
                      std::vector<std::string>{"AddForceAtPos:PC_Hero:" +
                                               std::string(bCString::GetFormattedString("%g:%g:%g", vecAway.GetX(),
                                                                                        vecAway.GetY(), vecAway.GetZ())
                                                               .GetText()) +
                                               ":100:120:1000"})
                << strCase;
            bCVector const vecThrown = VelocityAfterStep(*pBody);
            ASSERT_GT(vecThrown.GetMagnitude(), 0.0f) << strCase;
            EXPECT_GT(vecThrown.GetNormalized().GetDotProduct(vecAway.GetNormalized()), 0.999f) << strCase;
            // The checks after this block are for a player who lives. The dead case tidies up
            // here, so that the next one starts without a beam and with a fresh fight state.
            Fight.m_LaserBeam.Kill();
            ResetTitanFightState();
            continue;
        }
        // The sweep ends at once: the Titan's animation is stopped and the
        // beam goes (the impact stays for the state's last step).
        EXPECT_EQ(Only(arrLog, "StopAIPlayAnimation"), std::vector<std::string>{"StopAIPlayAnimation:Titan"})
            << strCase;
        EXPECT_EQ(Fight.m_LaserBeam, None) << strCase;
        EXPECT_NE(Fight.m_LaserImpact, None) << strCase;
        if (Case.iMovementMode == s_iTitanWeaponsStand)
            EXPECT_EQ(State(Player), Case.pcState) << strCase;
        else
            EXPECT_EQ(Only(arrLog, "StartStumble"), std::vector<std::string>{"StartStumble:PC_Hero:Beam:30:0"})
                << strCase;
        // Only the stumble of the airborne player stops his combat move; the standing one is taken
        // over by the state set on him.
        EXPECT_EQ(Only(arrLog, "StopAICombatMove").size(), Case.iMovementMode == s_iTitanWeaponsJump ? 1u : 0u)
            << strCase;
        // The callback leaves the impact alive after a hit, so it is removed by hand before the
        // state that names it is reset.
        Fight.m_LaserImpact.Kill();
        ResetTitanFightState();
    }
}

// Calls the hit script on victims it must spare, then lets the callback run while
// CheckPlayerToNear says yes.
TEST_F(TitanWeapons, TheLaserSparesTheDownAndTheDeadAndEndsWhenThePlayerComesTooClose)
{
    SpawnableTemplate("Titan_Laser_Impact", false);
    Entity const        Titan  = MakeTitan();
    Entity const        Player = Player500(bCVector(0.0f, 0.0f, 1000.0f), s_iTitanWeaponsStand);
    gSTitanFightState & Fight  = GetTitanFightState();
    for (gEAIMode enuMode : {gEAIMode_Down, gEAIMode_Dead})
    {
        Routine(Player)->SetAIMode(bTPropertyContainer<gEAIMode>(enuMode));
        Entity const Beam = Shot("Beam", bCVector(0.0f, 800.0f, 0.0f), 0.0f);
        // The script answers 1 here too, so its return value does not tell a hit from a spared
        // player; the hit flag and the hit points do.
        EXPECT_EQ(Call("OnHitTitanLaserBeam", Beam, Player), 1);
        EXPECT_FALSE(Fight.m_bLaserHit) << enuMode;
        EXPECT_EQ(HP(Player), 500) << enuMode;
    }
    // Back to a mode in which the laser can hurt him. Otherwise the last check of his hit points
    // would hold for the wrong reason.
    Routine(Player)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Routine));
    Entity const Other = Fighter("Other");
    HitPoints(Other, 500);
    EXPECT_EQ(Call("OnHitTitanLaserBeam", Shot("Beam", bCVector(0.0f), 0.0f), Other), 1);
    EXPECT_EQ(HP(Other), 500) << "only the player is hurt";

    // The Titan turned to the fast shock wave: the laser goes at once.
    Fight.m_LaserBeam    = Shot("Beam", bCVector(0.0f, 800.0f, 0.0f), 0.0f);
    Fight.m_LaserImpact  = Shot("Impact", bCVector(0.0f, 0.0f, 1000.0f), 0.0f);
    Fight.m_fLaserSign   = 1.0f;
    Fight.m_fLaserLength = 1000.0f;
    SetState(Titan, "ZS_Fixture_Sweep", 2.0f);
    // The player stands exactly at the end point for 2 s, so he would be hit if the sweep were
    // tested. The answer 1 must end the laser before that.
    Answer("CheckPlayerToNear", 1);
    ScriptLog::Take();
    RunCallback("OnTitanLaserBeam_01", Titan);
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_EQ(Only(arrLog, "Kill"), (std::vector<std::string>{"Kill:Impact", "Kill:Beam"}));
    // Unlike the end of a sweep or a hit, this way out leaves the Titan's animation alone.
    EXPECT_TRUE(Only(arrLog, "StopAIPlayAnimation").empty());
    EXPECT_EQ(Fight.m_LaserBeam, None);
    EXPECT_FALSE(Fight.m_bLaserHit);
    EXPECT_EQ(HP(Player), 500);
}

// Runs both wave callbacks just before and just after the ring reaches the player. The first wave
// knocks a grounded player down and the second makes him stumble; both take 50 hit points, and
// both kill when fewer are left.
TEST_F(TitanWeapons, TheShockWavePassesTheAirborneAndHitsTheGrounded)
{
    Entity const Titan = MakeTitan();
    struct SCase
    {
        char const * pcCallback;
        int          iMovementMode;
        bool         bGod;
        int          iHitPoints;
        int          iAfter;
        bool         bHintJump;
        gEAIMode     enuMode;
        char const * pcStumble;
    };
    // The jump hint is cleared in one case only: a player who is in the air when the first wave
    // arrives. The second wave leaves it set, and so does a hit.
    SCase const arrCases[] = {
        {"OnTitanShockWave01", s_iTitanWeaponsJump, false, 500, 500, false, gEAIMode_Routine, nullptr},
        {"OnTitanShockWave02", s_iTitanWeaponsJump, false, 500, 500, true, gEAIMode_Routine, nullptr},
        {"OnTitanShockWave01", s_iTitanWeaponsStand, false, 500, 450, true, gEAIMode_Down, nullptr},
        {"OnTitanShockWave02", s_iTitanWeaponsStand, false, 500, 450, true, gEAIMode_Routine,
         "StartStumble:PC_Hero:Titan:30:0"},
        {"OnTitanShockWave01", s_iTitanWeaponsStand, true, 500, 500, true, gEAIMode_Down, nullptr},
        {"OnTitanShockWave02", s_iTitanWeaponsStand, true, 500, 500, true, gEAIMode_Routine,
         "StartStumble:PC_Hero:Titan:30:0"},
        {"OnTitanShockWave01", s_iTitanWeaponsStand, false, 40, 0, true, gEAIMode_Dead, nullptr},
        {"OnTitanShockWave02", s_iTitanWeaponsStand, false, 40, 0, true, gEAIMode_Dead, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        std::string const strCase = std::string(Case.pcCallback) + " " + std::to_string(Case.iMovementMode) +
                                    (Case.bGod ? " god " : " ") + std::to_string(Case.iHitPoints);
        gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(Case.bGod ? TSTrue : TSFalse);
        Entity const           Player = Player500(bCVector(0.0f, 0.0f, 1000.0f), Case.iMovementMode);
        eCRigidBody_PS * const pBody  = LiveBody(Player);
        ASSERT_NE(pBody, nullptr) << strCase;
        HitPoints(Player, Case.iHitPoints);
        // Set to true before each case, so that both clearing it and leaving it can be seen.
        GetTitanFightState().m_bHintJump = true;
        // At 0.45 s the ring is at 900, short of the player at 1000; at 0.55 s it is at 1100 and
        // has passed him.
        SetState(Titan, "ZS_Fixture_Stomp", 0.45f);
        // The callback is registered although it is called by hand, because the test watches when
        // the script removes it: not while the ring is still under way, but once it has arrived.
        PSRoutine(Titan).AISetLocalCallback(bCString(Case.pcCallback));
        // The ring (2000 a second) has not reached the player 1000 away.
        RunCallback(Case.pcCallback, Titan);
        EXPECT_EQ(HP(Player), Case.iHitPoints) << strCase;
        EXPECT_EQ(Routine(Titan)->GetSPU().AIGetLocalCallback(), bCString(Case.pcCallback)) << strCase;
        PSRoutine(Titan).SetStateTime(0.55f);
        ScriptLog::Take();
        Calls();
        RunCallback(Case.pcCallback, Titan);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(Routine(Titan)->GetSPU().AIGetLocalCallback(), bCString()) << strCase << ": tested once";
        EXPECT_EQ(HP(Player), Case.iAfter) << strCase;
        EXPECT_EQ(GetTitanFightState().m_bHintJump, Case.bHintJump) << strCase;
        EXPECT_EQ(ModeOf(Player), Case.enuMode) << strCase;
        if (Case.enuMode == gEAIMode_Down)
        {
            EXPECT_EQ(State(Player), "ZS_Titan_PlayerDown") << strCase;
        }
        if (Case.enuMode == gEAIMode_Dead)
        {
            EXPECT_EQ(TaskOf(Player), "ZS_RagDollDead") << strCase;
            EXPECT_EQ(Calls(), std::vector<std::string>{"RagDollKill:Titan:PC_Hero:0"}) << strCase;
            // A force of 50 towards +Z, applied 120 above the player's position at (0, 0, 1000).
            EXPECT_EQ(Only(arrLog, "AddForceAtPos"),
                      std::vector<std::string>{"AddForceAtPos:PC_Hero:0:0:50:0:120:1000"})
                << strCase;
            // Thrown north at his chest: he flies north and tips over about +x.
            bCVector const vecThrown = VelocityAfterStep(*pBody);
            EXPECT_GT(vecThrown.GetZ(), 0.0f) << strCase;
            EXPECT_NEAR(vecThrown.GetX(), 0.0f, 1e-3f * vecThrown.GetZ()) << strCase;
            // The force along +Z acts above the centre of mass, and a lever along +Y with a force
            // along +Z turns the body about +X.
            EXPECT_GT(pBody->GetAngularVelocity().GetX(), 0.0f) << strCase;
        }
        else
            EXPECT_TRUE(Calls().empty()) << strCase;
        EXPECT_EQ(Only(arrLog, "StartStumble"),
                  Case.pcStumble ? std::vector<std::string>{Case.pcStumble} : std::vector<std::string>{})
            << strCase;
    }
}

// Feeds the random numbers that decide whether a stone falls, checks the one that does, and then
// lets stones land at five distances.
TEST_F(TitanWeapons, StonesFallOneUpdateInFiveAndHitHarderNearTheirLanding)
{
    SpawnableTemplate("It_Projectile_Titan", true);
    Entity const Titan  = MakeTitan(bCVector(0.0f, 200.0f, 0.0f));
    Entity const Player = Player500(bCVector(0.0f, 0.0f, 500.0f), s_iTitanWeaponsStand);
    // One number is drawn per update, and a stone falls below 20: 20 and 99 give none, 19 gives
    // one. That is 20 of 100 values, or one in five.
    Entity::PlayRandomNumbers({20, 99, 19});
    ScriptLog::Take();
    RunCallback("OnTitanHeal_01", Titan);
    RunCallback("OnTitanHeal_01", Titan);
    EXPECT_TRUE(Only(ScriptLog::Take(), "Shoot").empty()) << "20 and above: no stone";
    RunCallback("OnTitanHeal_01", Titan);
    std::vector<std::string> const arrShots = Only(ScriptLog::Take(), "Shoot");
    ASSERT_EQ(arrShots.size(), 1u);
    // The stone: above the Titan by 1500, within 1500 of the centre, its
    // forward axis straight down, at 60 m/s.
    Entity Stone;
    // The fight state is not where this stone is looked up; it is found as the entity with an
    // active projectile component.
    for (Entity const & Candidate : Entity::GetEntities())
        if (PSProjectile(Candidate).IsValid() && PSProjectile(Candidate).IsActive())
            Stone = Candidate;
    ASSERT_NE(Stone, None);
    EXPECT_EQ(arrShots[0], "Shoot:" + ScriptLog::NameOf(Stone) + ":Titan");
    EXPECT_FLOAT_EQ(PSProjectile(Stone).GetStartVelocity(), 60.0f);
    EXPECT_EQ(PSProjectile(Stone).GetShooter(), Titan);
    bCVector const vecDown = Stone.GetPose().GetZAxis();
    EXPECT_NEAR(vecDown.GetY(), -1.0f, 1e-5f);
    bCVector const vecFrom = PSProjectile(Stone).GetComponent()->GetFlightPosition();
    EXPECT_LE(std::fabs(vecFrom.GetX()), 1500.0f);
    EXPECT_LE(std::fabs(vecFrom.GetZ()), 1500.0f);
    // The Titan stands at a height of 200, so 1500 above him is 1700. This shows that the height
    // counts from the Titan and not from the ground.
    EXPECT_NEAR(Stone.GetPosition().GetY(), 1700.0f, 1e-2f);

    // Landing: the multiplier by the distance of the stone to its point of
    // impact, and damage below 200.
    struct SCase
    {
        float fDistance;
        float fMultiplier;
        bool  bDamage;
    };
    // The values sit at the edges: 30 gives 4, 50 already gives 2, 99 still gives 2, 150 gives 1,
    // and at exactly 200 there is no damage.
    SCase const arrCases[] = {
        {30.0f, 4.0f, true}, {50.0f, 2.0f, true}, {99.0f, 2.0f, true}, {150.0f, 1.0f, true}, {200.0f, 1.0f, false}};
    for (SCase const & Case : arrCases)
    {
        Entity const Rock = Shot("Rock", bCVector(0.0f, 100.0f, 0.0f), 60.0f);
        // Starts at 1, so a multiplier of 2 or 4 afterwards was written by the script.
        PSDamage(Rock).SetDamageMultiplier(1.0f);
        PSProjectile(Rock).SetShooter(Titan);
        ScriptLog::Take();
        // No entity is passed as hit, yet the damage goes to the player, who stands 500 off along
        // z in each case. What varies is the distance between the stone and its point of impact.
        EXPECT_EQ(Hit("OnHitTitanProjectileStone", Rock, None, bCVector(Case.fDistance, 100.0f, 0.0f)), 1);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(Only(arrLog, "StartEffect"),
                  std::vector<std::string>{"StartEffect:None:eff_titan_projectile_stone_hit_01:" +
                                           std::string(bCString::GetFormattedString("%g", Case.fDistance).GetText()) +
                                           ":100:0"})
            << Case.fDistance;
        EXPECT_FLOAT_EQ(PSDamage(Rock).GetDamageMultiplier(), Case.fMultiplier) << Case.fDistance;
        EXPECT_EQ(Only(arrLog, "DoDamage"),
                  Case.bDamage ? std::vector<std::string>{"DoDamage:Rock:PC_Hero:Titan"} : std::vector<std::string>{})
            << Case.fDistance;
        EXPECT_EQ(Only(arrLog, "Decay"), std::vector<std::string>{"Decay:Rock"}) << Case.fDistance;
    }
    (void)Player;
}

// Strikes the player twice for 300 each: the first blow leaves 200 and makes him stumble, the
// second kills and throws him.
TEST_F(TitanWeapons, TheTitansBlowMakesTheVictimStumbleOrThrowsItDead)
{
    Entity const Titan   = MakeTitan();
    auto *       pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
    Titan.GetInstance()->AddPropertySet(pDamage);
    pDamage->ReleaseReference();
    Entity const Player = Player500(bCVector(0.0f, 0.0f, 300.0f), s_iTitanWeaponsStand);
    // The component can still be used after its reference was given back, since the Titan holds
    // it. The player is entered as aggressor so that the killer named later can be told from the
    // Titan.
    pDamage->SetAgressor(eCEntityProxy(Player.GetInstance()));
    eCRigidBody_PS * const pBody = LiveBody(Player);
    ASSERT_NE(pBody, nullptr);
    // The damage script takes what the test says.
    int iHarm = 0;
    Answer("DoDamage",
           [&iHarm](Entity const &, Entity const & a_Victim, std::intptr_t)
           {
               // The replaced script does no harm by itself. The points are taken here, because
               // DoTitanDamage chooses between stumble and death by what the victim has left.
               PSSkills(a_Victim).SetHitPoints(-iHarm, gESkillModifier_AddValue);
               return 1;
           });
    iHarm = 300;
    ScriptLog::Take();
    EXPECT_EQ(Call("DoTitanDamage", Titan, Player), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"DoDamage:Titan:PC_Hero:300"});
    std::vector<std::string> arrLog = ScriptLog::Take();
    EXPECT_EQ(Only(arrLog, "StopAICombatMove"), std::vector<std::string>{"StopAICombatMove:PC_Hero"});
    EXPECT_EQ(Only(arrLog, "StartStumble"), std::vector<std::string>{"StartStumble:PC_Hero:Titan:30:0"});
    EXPECT_EQ(ModeOf(Player), gEAIMode_Routine);

    iHarm = 300;
    EXPECT_EQ(Call("DoTitanDamage", Titan, Player), 1);
    arrLog = ScriptLog::Take();
    // The victim's 200 points do not cover 300, so the kill follows the damage. Its first name is
    // the aggressor entered above, here the player himself.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DoDamage:Titan:PC_Hero:300", "RagDollKill:PC_Hero:PC_Hero:0"}))
        << "the Titan's aggressor is the killer";
    EXPECT_TRUE(Only(arrLog, "StartStumble").empty());
    EXPECT_EQ(Only(arrLog, "AddForceAtPos"), std::vector<std::string>{"AddForceAtPos:PC_Hero:0:0:50:0:0:0"});
    EXPECT_EQ(ModeOf(Player), gEAIMode_Dead);
    EXPECT_EQ(TaskOf(Player), "ZS_RagDollDead");
    // Thrown north, away from the Titan, along the line through its centre.
    bCVector const vecLinear = VelocityAfterStep(*pBody);
    EXPECT_GT(vecLinear.GetZ(), 0.0f);
    EXPECT_NEAR(vecLinear.GetX(), 0.0f, 1e-3f * vecLinear.GetZ());
    EXPECT_NEAR(vecLinear.GetY(), 0.0f, 1e-3f * vecLinear.GetZ());
    // No spin, in contrast to the shock wave, whose push acts 120 above the player's position. The
    // limits here are a thousandth of the forward speed, so they hold whatever the body's mass.
    EXPECT_NEAR(pBody->GetAngularVelocity().GetMagnitude(), 0.0f, 1e-3f * vecLinear.GetZ());
}
