// The projectile scripts: who stops a projectile, where an arrow sticks
// and how it bounces, the player's fire ball area and the hits of spells
// that ignore parades.

#include <gtest/gtest.h>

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
#include "engine/components/resource/ts_shapematerial.h"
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

// The bounce keeps 5 % of the speed head-on and half of it grazing, and
// spins by the drawn numbers (-5 to 4.9 per axis) scaled down to a fifth
// for a grazing hit; an arrow at rest bounces without a fault.
TEST_F(ProjectileScripts, ArrowBounce)
{
    Entity const Player = Hero();
    struct SCase
    {
        bCVector     m_vecVelocity;
        bCVector     m_vecNormal;
        char const * m_pcLinear;
        char const * m_pcAngular;
    };
    SCase const arrCases[] = {
        {bCVector(0.0f, 0.0f, -1000.0f), bCVector(0.0f, 0.0f, 1.0f), "SetLinearVelocity:Arrow:0:0:50",
         "SetAngularVelocity:Arrow:-5:4.9:0"},
        {bCVector(1000.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f), "SetLinearVelocity:Arrow:500:0:0",
         "SetAngularVelocity:Arrow:-1:0.98:0"},
        {bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), "SetLinearVelocity:Arrow:0:0:0",
         "SetAngularVelocity:Arrow:-5:4.9:0"},
        {bCVector(0.0f, 0.0f, -1000.0f), bCVector(0.0f), "SetLinearVelocity:Arrow:0:0:-500",
         "SetAngularVelocity:Arrow:-1:0.98:0"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Arrow = Projectile("Arrow", Player);
        PSProjectile(Arrow).SetVelocity(Case.m_vecVelocity);
        gCProjectile2_PS::gSHitInfo const Hit{
            nullptr, bCVector(0.0f, 0.0f, 100.0f), eEShapeMaterial_Metal, Case.m_vecNormal, 0.0f, -1};
        Entity::PlayRandomNumbers({0, 99, 50});
        ScriptLog::Take();
        EXPECT_EQ(CallHit("Arrow_Activate_Physics", Arrow, None, &Hit), 1);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(Only(arrLog, {"SetLinearVelocity", "SetAngularVelocity"}),
                  (std::vector<std::string>{Case.m_pcLinear, Case.m_pcAngular}));
        EXPECT_EQ(Only(arrLog, {"RigidBodySetPosition"}),
                  std::vector<std::string>{"RigidBodySetPosition:Arrow:0:0:100"});
        EXPECT_FALSE(PSProjectile(Arrow).IsActive());
    }
}

// The player's fire ball burns an area: each character's damage scales by
// how far its sphere reaches in; the shooter and the party are spared.
// Another's fire ball hurts only what it hit.
TEST_F(ProjectileScripts, FireballArea)
{
    Entity const Player = Hero();
    Entity const Edge   = Fighter("Edge", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(200, 0, 0));
    Entity const Centre = Fighter("Centre", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 30));
    Entity const Far    = Fighter("Far", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 400));
    Entity const Friend = Fighter("Friend", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 50));
    Entity::SetTestBoundingSphere(Edge, bCVector(200.0f, 0.0f, 0.0f), 50.0f);
    Entity::SetTestBoundingSphere(Centre, bCVector(0.0f, 0.0f, 30.0f), 50.0f);
    Entity::SetTestBoundingSphere(Far, bCVector(0.0f, 0.0f, 400.0f), 50.0f);
    Entity::SetTestBoundingSphere(Friend, bCVector(0.0f, 0.0f, 50.0f), 50.0f);
    Entity::SetTestBoundingSphere(Player, bCVector(0.0f), 50.0f);
    AnswerFor("IsInPlayerParty", "Friend", 1);
    std::map<std::string, float> mapMultipliers;
    Answer("DoDamage",
           [&mapMultipliers](Entity const & a_Self, Entity const & a_Other, std::intptr_t)
           {
               mapMultipliers[ScriptLog::NameOf(a_Other)] = PSDamage(a_Self).GetDamageMultiplier();
               return 1;
           });
    Entity const                      Ball = Projectile("Ball", Player);
    gCProjectile2_PS::gSHitInfo const Hit{Edge.GetInstance(),         bCVector(0.0f), eEShapeMaterial_Stone,
                                          bCVector(0.0f, 1.0f, 0.0f), 0.0f,           -1};
    ScriptLog::Take();
    EXPECT_EQ(CallHit("OnHitFireball_S2", Ball, Edge, &Hit), 1);
    EXPECT_EQ(mapMultipliers, (std::map<std::string, float>{{"Edge", 1.0f}, {"Centre", 2.0f}}))
        << "the edge 150 from the centre of a 300 area: half of 2";
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_EQ(Only(arrLog, {"StartEffect"}),
              std::vector<std::string>{"StartEffect:None:eff_projectile_fireball_impact_03:0:50:0"});
    EXPECT_EQ(Only(arrLog, {"Decay"}), std::vector<std::string>{"Decay:Ball"});

    mapMultipliers.clear();
    Entity const Archer = Fighter("Archer");
    Entity const Theirs = Projectile("Theirs", Archer);
    EXPECT_EQ(CallHit("OnHitFireball_S0", Theirs, Edge, &Hit), 1);
    EXPECT_EQ(mapMultipliers, (std::map<std::string, float>{{"Edge", 2.0f}}));
    EXPECT_EQ(Call("DoFireballAreaDamage", Ball, Edge, 0), 0) << "no radius, no area";
}

// Frost and the missile hurt a parrying character all the same; plain
// projectiles and thrown items do not.
TEST_F(ProjectileScripts, ParadesAndSpells)
{
    Entity const Player = Hero();
    struct SCase
    {
        char const * m_pcHit;
        bool         m_bDamage;
        char const * m_pcEffect;
    };
    SCase const arrCases[] = {
        {"OnHitFrost_S1", true, "StartEffect:None:eff_projectile_Frostball_Impact_02:0:0:50"},
        {"OnHit_Missile", true, "StartEffect:None:eff_projectile_magicmissile_impact_01:0:0:20"},
        {"OnHit_Base", false, nullptr},
        {"OnGnomeProjectileHit", false, "StartEffect:None:eff_hit_GoboThrow_:0:0:50"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcHit);
        Entity const Target = Fighter("Target");
        PSCombatSystem::SetFakeParade(Target, true);
        Entity const                      Shot = Projectile("Shot", Player);
        gCProjectile2_PS::gSHitInfo const Hit{Target.GetInstance(),       bCVector(0.0f), eEShapeMaterial_Flesh,
                                              bCVector(0.0f, 0.0f, 1.0f), 45.0f,          2};
        ScriptLog::Take();
        Calls();
        EXPECT_EQ(CallHit(Case.m_pcHit, Shot, Target, &Hit), 1);
        EXPECT_EQ(CallsOf("DoDamage").size(), Case.m_bDamage ? 1u : 0u);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        if (Case.m_pcEffect)
        {
            EXPECT_EQ(Only(arrLog, {"StartEffect"}), std::vector<std::string>{Case.m_pcEffect});
        }
        EXPECT_FALSE(Only(arrLog, {"Decay"}).empty());
        EXPECT_FALSE(PSProjectile(Shot).IsActive());
    }
}

// The shot hands the body to the flight and lights the trail.
TEST_F(ProjectileScripts, Shot)
{
    Entity const Player = Hero();
    Entity const Arrow  = Projectile("Arrow", Player);
    ScriptLog::Take();
    EXPECT_EQ(Call("OnShoot_Base", Arrow, Player), 1);
    EXPECT_EQ(PSProjectile(Arrow).GetShooter(), Player);
    EXPECT_EQ(Only(ScriptLog::Take(), {"EnableControlByAI", "RigidBodyFlag", "SetIsSleeping", "PhysicObjectFlag"}),
              (std::vector<std::string>{"EnableControlByAI:Arrow:1", "RigidBodyFlag:Arrow:126:0",
                                        "SetIsSleeping:Arrow:0", "RigidBodyFlag:Arrow:128:1",
                                        "PhysicObjectFlag:Arrow:1:1", "PhysicObjectFlag:Arrow:2:1"}));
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
