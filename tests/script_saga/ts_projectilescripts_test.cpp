// The projectile scripts: who stops a projectile, where an arrow sticks
// and how it bounces, the player's fire ball area and the hits of spells
// that ignore parades.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psarea.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class ProjectileScripts : public CReactionWorld
    {
    protected:
        ProjectileScripts() : CReactionWorld({"IsInPlayerParty", "DoDamage"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            PSArea::ForgetTestAreas();
            ScriptLog::Take();
        }
        void TearDown() override
        {
            PSArea::ForgetTestAreas();
            CReactionWorld::TearDown();
        }
        // A projectile shot by the shooter; its damage runs the "DoDamage"
        // stub.
        Entity Projectile(char const * a_pcName, Entity const & a_Shooter, bCVector const & a_vecAt = bCVector(0.0f))
        {
            eCDynamicEntity * pEntity     = Make(a_pcName, a_vecAt);
            auto *            pProjectile = Add<gCProjectile2_PS>(pEntity);
            pProjectile->SetShooter(a_Shooter.GetInstance());
            auto * pDamage = Add<gCDamage_PS>(pEntity);
            pDamage->SetDamageScript(eCScriptProxyScript(bCString("DoDamage")));
            pDamage->SetDamageMultiplier(2.0f);
            return Entity(pEntity);
        }
        static TSI32 CallHit(char const * a_pcName, Entity const & a_Self, Entity const & a_Other,
                             gCProjectile2_PS::gSHitInfo const * a_pHit)
        {
            return eCScriptProxyScript(bCString(a_pcName))
                .CallScript(a_Self.GetInstance(), a_Other.GetInstance(), reinterpret_cast<std::intptr_t>(a_pHit));
        }
        static std::vector<std::string> Only(std::vector<std::string> const & a_arrLog,
                                             std::vector<std::string> const & a_arrOperations)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : a_arrLog)
                for (std::string const & strOperation : a_arrOperations)
                    if (strLine.compare(0, strOperation.size() + 1, strOperation + ":") == 0)
                        arrLines.push_back(strLine);
            return arrLines;
        }
    };
} // namespace

// Who stops a projectile of the player and of another shooter.
TEST_F(ProjectileScripts, Intersection)
{
    Entity const Player = Hero();
    Entity const Friend = Fighter("Friend");
    Entity const Enemy  = Fighter("Enemy");
    Entity const Archer = Fighter("Archer");
    Entity const Wall(Make("Wall"));
    Entity const Area(Make("Area"));
    Entity const Shield(Make("Shield"));
    Entity const Item(Make("Item"));
    Add<gCItem_PS>(Item);
    PSArea::SetTestArea(Area, true);
    PSArea::SetTestArea(Shield, true);
    Entity::SetListOfPropertyNames(Shield, {bCString("Antimagic")});
    AnswerFor("IsInPlayerParty", "Friend", 1);
    Entity const Mine   = Projectile("Mine", Player);
    Entity const Theirs = Projectile("Theirs", Archer);
    Entity const Flying = Projectile("Flying", Archer);
    PSProjectile(Flying).Shoot(Archer);
    PSNpc(Archer).SetCurrentTarget(Enemy);
    struct SCase
    {
        Entity       m_Projectile;
        Entity       m_Other;
        TSI32        m_iBase;
        TSI32        m_iMagic;
        char const * m_pcWhat;
    };
    SCase const arrCases[] = {
        {Mine, Friend, 0, 0, "the player's party"},
        {Mine, Enemy, 1, 1, "a stranger"},
        {Mine, Wall, 1, 1, "no character"},
        {Mine, Player, 0, 0, "the shooter"},
        {Mine, Item, 0, 0, "an item"},
        {Mine, Area, 0, 0, "an area"},
        {Mine, Shield, 0, 1, "an anti-magic area"},
        {Mine, Flying, 0, 0, "a projectile in flight"},
        {Mine, None, 0, 0, "nothing"},
        {Theirs, Enemy, 1, 1, "the archer's target"},
        {Theirs, Friend, 0, 0, "not the archer's target"},
        {Theirs, Wall, 1, 1, "the world stops every shot"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        EXPECT_EQ(Call("OnIntersect_Base", Case.m_Projectile, Case.m_Other), Case.m_iBase);
        EXPECT_EQ(Call("OnIntersect_Arrow", Case.m_Projectile, Case.m_Other), Case.m_iBase);
        EXPECT_EQ(Call("OnIntersect_Magic", Case.m_Projectile, Case.m_Other), Case.m_iMagic);
    }
    PSNpc(Archer).SetCurrentTarget(None);
    EXPECT_EQ(Call("OnIntersect_Base", Theirs, Friend), 1) << "without a target everyone is hit";

    // Before the aimed point a spell passes all but characters.
    PSProjectile(Mine).SetDistanceToImpact(100.0f);
    EXPECT_EQ(Call("OnIntersect_Magic", Mine, Wall), 0);
    EXPECT_EQ(Call("OnIntersect_Magic", Mine, Enemy), 1);
    EXPECT_EQ(Call("OnIntersect_Magic", Mine, Shield), 1);
}

// Where an arrow ends: in the bone (30 degrees and more), gone (flatter),
// stuck in a soft material, or bouncing off hard ones, parades, items
// and flat hits.
TEST_F(ProjectileScripts, ArrowHit)
{
    Entity const Player = Hero();
    struct SCase
    {
        int             m_iBone;
        float           m_fAngle;
        eEShapeMaterial m_enuMaterial;
        bool            m_bItem;
        bool            m_bParade;
        bool            m_bDamage;
        char const *    m_pcEnd;
    };
    SCase const arrCases[] = {
        {3, 29.0f, eEShapeMaterial_Flesh, false, false, true, "Kill:Arrow"},
        {3, 30.0f, eEShapeMaterial_Flesh, false, false, true, "AttachToBone:Arrow:Target:3"},
        {3, -45.0f, eEShapeMaterial_Flesh, false, false, true, "AttachToBone:Arrow:Target:3"},
        {3, 45.0f, eEShapeMaterial_Flesh, false, true, false, "MoveToPointOfImpact:Arrow:0"},
        {-1, 29.0f, eEShapeMaterial_Wood, false, false, false, "MoveToPointOfImpact:Arrow:0"},
        {-1, 45.0f, eEShapeMaterial_Wood, false, false, true, "MoveToPointOfImpact:Arrow:1"},
        {-1, 45.0f, eEShapeMaterial_Sand, false, false, true, "MoveToPointOfImpact:Arrow:1"},
        {-1, 45.0f, eEShapeMaterial_Metal, false, false, true, "MoveToPointOfImpact:Arrow:0"},
        {-1, 45.0f, eEShapeMaterial_Stone, false, false, true, "MoveToPointOfImpact:Arrow:0"},
        {-1, 45.0f, eEShapeMaterial_Wood, true, false, false, "MoveToPointOfImpact:Arrow:0"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_iBone) + " " + std::to_string(Case.m_fAngle) + " " +
                     std::to_string(Case.m_enuMaterial));
        Entity const Target = Fighter("Target");
        if (Case.m_bItem)
            Add<gCItem_PS>(Target);
        PSCombatSystem::SetFakeParade(Target, Case.m_bParade);
        Entity const Arrow = Projectile("Arrow", Player);
        PSProjectile(Arrow).SetVelocity(bCVector(0.0f, 0.0f, 10.0f));
        gCProjectile2_PS::gSHitInfo const Hit{Target.GetInstance(), bCVector(0.0f, 0.0f, 100.0f),
                                              Case.m_enuMaterial,   bCVector(0.0f, 0.0f, -1.0f),
                                              Case.m_fAngle,        Case.m_iBone};
        ScriptLog::Take();
        Calls();
        EXPECT_EQ(CallHit("Arrow_OnHit", Arrow, Target, &Hit), 1);
        std::vector<std::string> const arrEnd =
            Only(ScriptLog::Take(), {"Kill", "AttachToBone", "MoveToPointOfImpact"});
        EXPECT_EQ(arrEnd, std::vector<std::string>{Case.m_pcEnd});
        EXPECT_EQ(CallsOf("DoDamage").size(), Case.m_bDamage ? 1u : 0u);
        if (Case.m_bDamage)
        {
            EXPECT_EQ(PSDamage(Arrow).GetHitBone(), Case.m_iBone);
        }
    }
}

// The bounce gives the body back to the simulation (no longer kinematic,
// AI-moved, without collision or response), keeps 5 % of the speed
// head-on and half of it grazing, and spins by the drawn numbers (-5 to
// 4.9 per axis) scaled down to a fifth for a grazing hit; an arrow at rest
// bounces without a fault, and one without a body changes nothing else.
TEST_F(ProjectileScripts, ArrowBounce)
{
    Entity const Player = Hero();
    struct SCase
    {
        bCVector m_vecVelocity;
        bCVector m_vecNormal;
        bCVector m_vecLinear;
        bCVector m_vecAngular;
    };
    SCase const arrCases[] = {
        {bCVector(0.0f, 0.0f, -1000.0f), bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 50.0f),
         bCVector(-5.0f, 4.9f, 0.0f)},
        {bCVector(1000.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(500.0f, 0.0f, 0.0f),
         bCVector(-1.0f, 0.98f, 0.0f)},
        {bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f), bCVector(-5.0f, 4.9f, 0.0f)},
        {bCVector(0.0f, 0.0f, -1000.0f), bCVector(0.0f), bCVector(0.0f, 0.0f, -500.0f), bCVector(-1.0f, 0.98f, 0.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_vecVelocity.GetX()) + " " + std::to_string(Case.m_vecVelocity.GetZ()));
        Entity const     Arrow = Projectile("Arrow", Player);
        eCRigidBody_PS * pBody = LiveBody(Arrow);
        ASSERT_NE(pBody, nullptr);
        NxActor * const pActor = ActorOf(Arrow);
        ASSERT_EQ(Call("OnShoot_Base", Arrow, Player), 1) << "in flight first";
        PSProjectile(Arrow).SetVelocity(Case.m_vecVelocity);
        gCProjectile2_PS::gSHitInfo const Hit{
            nullptr, bCVector(0.0f, 0.0f, 100.0f), eEShapeMaterial_Metal, Case.m_vecNormal, 0.0f, -1};
        Entity::PlayRandomNumbers({0, 99, 50});
        EXPECT_EQ(CallHit("Arrow_Activate_Physics", Arrow, None, &Hit), 1);
        EXPECT_FALSE(PSProjectile(Arrow).IsActive());
        EXPECT_EQ(Arrow.GetPosition(), bCVector(0.0f, 0.0f, 100.0f)) << "at the point of impact";
        EXPECT_FALSE(pBody->IsMovementControledByAI());
        EXPECT_FALSE(pBody->ContainsBodyFlag(eERigidbody_Flag_Kinematic));
        EXPECT_FALSE(pActor->readBodyFlag(NX_BF_KINEMATIC));
        EXPECT_FALSE(pActor->readActorFlag(NX_AF_DISABLE_COLLISION));
        EXPECT_FALSE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(pBody->GetLinearVelocity()[i], Case.m_vecLinear[i], 1e-2f) << "linear " << i;
            EXPECT_NEAR(pBody->GetAngularVelocity()[i], Case.m_vecAngular[i], 1e-3f) << "angular " << i;
        }
    }

    Entity const Bare = Projectile("Bare", Player);
    PSProjectile(Bare).SetVelocity(bCVector(0.0f, 0.0f, -1000.0f));
    gCProjectile2_PS::gSHitInfo const Hit{
        nullptr, bCVector(0.0f, 0.0f, 100.0f), eEShapeMaterial_Metal, bCVector(0.0f, 0.0f, 1.0f), 0.0f, -1};
    EXPECT_EQ(CallHit("Arrow_Activate_Physics", Bare, None, &Hit), 1);
    EXPECT_FALSE(PSProjectile(Bare).IsActive());
    EXPECT_EQ(Bare.GetPosition(), bCVector(0.0f, 0.0f, 100.0f));
}

// A bounced arrow flies on in the physics scene with the velocity and the
// spin the bounce gave it: frame by frame it moves on along its velocity,
// by the distance the velocity covers in the frame, and keeps turning.
TEST_F(ProjectileScripts, BouncedArrowFliesWithItsVelocityAndSpin)
{
    Entity const     Player = Hero();
    Entity const     Arrow  = Projectile("Arrow", Player);
    eCRigidBody_PS * pBody  = LiveBody(Arrow);
    ASSERT_NE(pBody, nullptr);
    ASSERT_EQ(Call("OnShoot_Base", Arrow, Player), 1);
    // Head-on at a wall facing along x: 5 % of the speed comes back, and
    // the whole drawn spin.
    PSProjectile(Arrow).SetVelocity(bCVector(-2000.0f, 0.0f, 0.0f));
    gCProjectile2_PS::gSHitInfo const Hit{
        nullptr, bCVector(0.0f, 0.0f, 100.0f), eEShapeMaterial_Metal, bCVector(1.0f, 0.0f, 0.0f), 0.0f, -1};
    Entity::PlayRandomNumbers({0, 99, 50});
    ASSERT_EQ(CallHit("Arrow_Activate_Physics", Arrow, None, &Hit), 1);
    bCVector const vecVelocity = pBody->GetLinearVelocity();
    ASSERT_NEAR(vecVelocity.GetX(), 100.0f, 1e-2f);
    bCVector const vecSpin = pBody->GetAngularVelocity();
    ASSERT_NEAR(vecSpin.GetX(), -5.0f, 1e-3f);

    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    ASSERT_NE(pScene, nullptr);
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetFixedFrameTime(50.0f);
    Timer.Update(TSFalse);
    float const fFrame = Timer.GetFrameTimeInSeconds();
    ASSERT_GT(fFrame, 0.0f);
    pScene->SimulateOnce();
    bCVector           vecLast   = Arrow.GetPosition();
    bCQuaternion const quatStart = pBody->GetRotationQuat();
    for (int iFrame = 0; iFrame < 6; ++iFrame)
    {
        SCOPED_TRACE(iFrame);
        bCVector const vecSpeed = pBody->GetLinearVelocity();
        pScene->SimulateOnce();
        bCVector const vecNow   = Arrow.GetPosition();
        bCVector const vecMoved = vecNow - vecLast;
        // Whole steps of the scene are placed: a frame moves by the frame's
        // distance within one step's.
        EXPECT_NEAR(vecMoved.GetX(), vecSpeed.GetX() * fFrame, vecSpeed.GetX() * pScene->GetFixedStep());
        EXPECT_GT(vecMoved.GetX(), 0.0f);
        EXPECT_NEAR(vecMoved.GetY(), 0.0f, 1e-2f) << "no gravity on this body";
        EXPECT_NEAR(vecMoved.GetZ(), 0.0f, 1e-2f);
        vecLast = vecNow;
    }
    // Damping takes a little of the speed and of the spin, none of their
    // directions; the spin has turned the body.
    bCVector const vecEnd = pBody->GetLinearVelocity();
    EXPECT_GT(vecEnd.GetX(), 0.9f * vecVelocity.GetX());
    EXPECT_NEAR(vecEnd.GetY(), 0.0f, 1e-2f);
    bCVector const vecSpinEnd = pBody->GetAngularVelocity();
    EXPECT_GT(vecSpinEnd.GetDotProduct(vecSpin), 0.9f * vecSpin.GetDotProduct(vecSpin));
    EXPECT_LT(std::fabs(pBody->GetRotationQuat().GetDotProduct(quatStart)), 1.0f - 1e-5f);
}

// The shot hands the body to the flight: moved by its projectile (the AI
// control), free on every axis, awake, kinematic, and neither colliding
// nor responding. A projectile without a body is shot all the same.
TEST_F(ProjectileScripts, Shot)
{
    Entity const     Player = Hero();
    Entity const     Arrow  = Projectile("Arrow", Player);
    eCRigidBody_PS * pBody  = LiveBody(Arrow);
    ASSERT_NE(pBody, nullptr);
    NxActor * const pActor = ActorOf(Arrow);
    pActor->putToSleep();
    ASSERT_TRUE(pActor->isSleeping());
    EXPECT_EQ(Call("OnShoot_Base", Arrow, Player), 1);
    EXPECT_EQ(PSProjectile(Arrow).GetShooter(), Player);
    EXPECT_TRUE(pBody->IsMovementControledByAI());
    EXPECT_TRUE(pBody->ContainsBodyFlag(eERigidbody_Flag_Kinematic));
    EXPECT_TRUE(pActor->readBodyFlag(NX_BF_KINEMATIC));
    for (NxBodyFlag enuAxis : {NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Y, NX_BF_FROZEN_POS_Z, NX_BF_FROZEN_ROT_X,
                               NX_BF_FROZEN_ROT_Y, NX_BF_FROZEN_ROT_Z})
        EXPECT_FALSE(pActor->readBodyFlag(enuAxis)) << enuAxis;
    EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_COLLISION));
    EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_FALSE(pActor->isSleeping());

    Entity const Bare = Projectile("Bare", Player);
    EXPECT_EQ(Call("OnShoot_Base", Bare, Player), 1);
    EXPECT_EQ(PSProjectile(Bare).GetShooter(), Player);
}

// The throwing monster reloads one of its eight items by the draw and
// weighs a throw by whether a ballistic solution exists.
TEST_F(ProjectileScripts, Thrower)
{
    MakeItemTemplate("It_Projectile_Hammer", gEItemUseType_MagicAmmo);
    Entity const Gnome  = Fighter("Gnome");
    Entity const Target = Fighter("Target", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 1400));
    EXPECT_EQ(Call("OnGetFAIWeightGnomeReload", Gnome), 100);
    EXPECT_EQ(Call("OnGetFAIWeightGnomeShoot", Gnome), 0) << "nothing in the hand";
    Entity::PlayRandomNumbers({13});
    EXPECT_EQ(Call("OnReloadGnomeProjectile", Gnome), 1);
    PSInventory const Inventory(Gnome);
    EXPECT_EQ(Inventory.GetTemplateItem(Inventory.GetRightHoldStack()).GetName(), bCString("It_Projectile_Hammer"));
    EXPECT_EQ(Call("OnGetFAIWeightGnomeReload", Gnome), 0);
    EXPECT_EQ(Call("OnGetFAIWeightGnomeShoot", Gnome), 0) << "no target";
    PSNpc(Gnome).SetCurrentTarget(Target);
    PSProjectile::SetTestShootDirection(true, bCVector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Call("OnGetFAIWeightGnomeShoot", Gnome), 100);
    PSProjectile::SetTestShootDirection(false, bCVector(0.0f));
    EXPECT_EQ(Call("OnGetFAIWeightGnomeShoot", Gnome), 0);
    PSProjectile::ForgetTestControls();
}
