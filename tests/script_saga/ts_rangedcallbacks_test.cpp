// The ranged callbacks: the elevation of aim and shot (camera for the
// player, the flight path's direction for others), the smoothing of a
// non-player's aim, speed factors, the fight AI's weights, the focus
// priority and the shot that launches an arrow.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    constexpr float g_fTestPi = 3.14159265358979f;

    class RangedCallbacks : public CReactionWorld
    {
    protected:
        RangedCallbacks() : CReactionWorld({"IsInPlayerParty"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            PSProjectile::ForgetTestControls();
        }
        void TearDown() override
        {
            PSProjectile::ForgetTestControls();
            CReactionWorld::TearDown();
        }
        template <typename T>
        static TSI32 CallWith(char const * a_pcName, Entity const & a_Self, Entity const & a_Other, T * a_pRecord)
        {
            return eCScriptProxyScript(bCString(a_pcName))
                .CallScript(a_Self.GetInstance(), a_Other.GetInstance(), reinterpret_cast<std::intptr_t>(a_pRecord));
        }
        // A unit direction at that elevation (degrees) in the y-z plane.
        static bCVector Elevated(float a_fDegrees)
        {
            float const fRadians = a_fDegrees * g_fTestPi / 180.0f;
            return bCVector(0.0f, std::sin(fRadians), std::cos(fRadians));
        }
        // The camera at the player's aiming origin (150 above him), looking
        // along the direction.
        static void CameraLooking(bCVector const & a_vecView)
        {
            bCMatrix matCamera = bCMatrix::GetIdentity();
            matCamera =
                g_RangedLookAlong(matCamera, bCVector(0.0f, 1.0f, 0.0f), a_vecView, bCVector(0.0f, 150.0f, 0.0f));
            matCamera.AccessZAxis() = a_vecView;
            Entity::SetTestCameraPose(matCamera);
        }
        static void SetSkill(Entity const & a_Entity, gESkill a_enuSkill, int a_iValue)
        {
            PSSkills(a_Entity).Modify(a_enuSkill, a_iValue, gESkillModifier_SetToValue);
        }
        static std::vector<std::string> LogOf(std::vector<std::string> const & a_arrLog,
                                              std::string const &              a_strOperation)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : a_arrLog)
                if (strLine.compare(0, a_strOperation.size() + 1, a_strOperation + ":") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
    };
} // namespace

// The elevation stays within 80 degrees either way and is cut towards
// zero; a view a rounding error past straight up is no fault.
TEST_F(RangedCallbacks, ShootAngleOfThePlayer)
{
    Entity const Player = Hero();
    struct SCase
    {
        bCVector m_vecView;
        TSI32    m_iAngle;
    };
    SCase const arrCases[] = {
        {bCVector(0.0f, 1.0f, 0.0f), 80},
        {bCVector(0.0f, -1.0f, 0.0f), -80},
        {Elevated(37.9f), 37},
        {Elevated(-37.9f), -37},
        {Elevated(0.0f), 0},
        {Elevated(79.5f), 79},
        {Elevated(85.0f), 80},
    };
    for (SCase const & Case : arrCases)
    {
        CameraLooking(Case.m_vecView);
        TSF32 fPower = 1.0f;
        EXPECT_EQ(CallWith("OnCalcShootAngle", Player, None, &fPower), Case.m_iAngle)
            << Case.m_vecView.GetY() << " " << Case.m_vecView.GetZ();
    }
    for (float const fY : {1.0000001f, 1.01f, -1.0000001f})
    {
        float const fElevation = g_RangedElevation(bCVector(0.0f, fY, 0.0f));
        EXPECT_FALSE(std::isnan(fElevation));
        EXPECT_EQ(fElevation, fY > 0.0f ? 80.0f : -80.0f);
    }
    EXPECT_EQ(CallWith("OnCalcShootAngle", Player, None, static_cast<TSF32 *>(nullptr)), 0);
}

// Others take the flight path's direction; without one the shot angle is
// 0 and the aim keeps its value. The aim moves towards the target by
// min(1, frame time × 3.3333333).
TEST_F(RangedCallbacks, AimOfOthers)
{
    Entity const Archer = Fighter("Archer");
    Entity const Target = Fighter("Target", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 1000));
    PSNpc(Archer).SetCurrentTarget(Target);
    PSProjectile::SetTestShootDirection(true, Elevated(10.0f));
    TSF32 fPower = 1.0f;
    EXPECT_EQ(CallWith("OnCalcShootAngle", Archer, None, &fPower), 10);
    struct SCase
    {
        float m_fFrame;
        float m_fAngle;
    };
    for (SCase const Case : {SCase{0.03f, 1.0f}, SCase{0.3f, 10.0f}, SCase{0.5f, 10.0f}, SCase{0.0f, 0.0f}})
    {
        Entity::InjectFrameTime(Case.m_fFrame);
        gSCombatMoveAimAngleArgs Aim{0.0f, 1.0f, 0.0f};
        EXPECT_EQ(CallWith("OnCalcAimAngle", Archer, None, &Aim), 1);
        EXPECT_NEAR(Aim.m_fAngle, Case.m_fAngle, 1e-4f) << "frame " << Case.m_fFrame;
        EXPECT_EQ(Aim.m_fShootPower, 1.0f);
    }
    PSProjectile::SetTestShootDirection(false, bCVector(0.0f));
    EXPECT_EQ(CallWith("OnCalcShootAngle", Archer, None, &fPower), 0);
    Entity::InjectFrameTime(0.5f);
    gSCombatMoveAimAngleArgs Aim{0.0f, 1.0f, 25.0f};
    EXPECT_EQ(CallWith("OnCalcAimAngle", Archer, None, &Aim), 1);
    EXPECT_EQ(Aim.m_fAngle, 25.0f);
    EXPECT_EQ(CallWith("OnCalcAimAngle", Archer, None, static_cast<gSCombatMoveAimAngleArgs *>(nullptr)), 0);
}

// The player's aim follows the camera at once.
TEST_F(RangedCallbacks, AimOfThePlayer)
{
    Entity const Player = Hero();
    CameraLooking(Elevated(-20.0f));
    Entity::InjectFrameTime(0.01f);
    gSCombatMoveAimAngleArgs Aim{0.0f, 1.0f, 40.0f};
    EXPECT_EQ(CallWith("OnCalcAimAngle", Player, None, &Aim), 1);
    EXPECT_NEAR(Aim.m_fAngle, -20.0f, 1e-4f);
}

// The fight AI's shot weight: 100 within a degree of the candidate's
// angle, else 0, and 0 without a direction or a record.
TEST_F(RangedCallbacks, ShootWeight)
{
    Entity const Archer = Fighter("Archer");
    PSProjectile::SetTestShootDirection(true, Elevated(20.0f));
    struct SCase
    {
        float m_fAngle;
        TSI32 m_iWeight;
    };
    for (SCase const Case :
         {SCase{20.0f, 100}, SCase{20.9f, 100}, SCase{19.1f, 100}, SCase{21.5f, 0}, SCase{-20.0f, 0}})
    {
        gSComboDataRanged Combo;
        Combo.m_fAimAngle   = Case.m_fAngle;
        Combo.m_fShootPower = 1.0f;
        EXPECT_EQ(CallWith("OnGetFAIWeightRangedShoot", Archer, None, &Combo), Case.m_iWeight) << Case.m_fAngle;
    }
    PSProjectile::SetTestShootDirection(false, bCVector(0.0f));
    gSComboDataRanged Combo;
    Combo.m_fAimAngle = 20.0f;
    EXPECT_EQ(CallWith("OnGetFAIWeightRangedShoot", Archer, None, &Combo), 0);
    EXPECT_EQ(CallWith("OnGetFAIWeightRangedShoot", Archer, None, static_cast<gSComboDataRanged *>(nullptr)), 0);
}

// Speed factors are ten times the skill in percent (the move's whole
// division makes a skill below 10 a factor of 0).
TEST_F(RangedCallbacks, SpeedFactors)
{
    Entity const Archer = Fighter("Archer");
    for (int const iSkill : {0, 5, 9, 10})
    {
        SetSkill(Archer, gESkill_Combat_Bow, iSkill);
        SetSkill(Archer, gESkill_Combat_CrossBow, 10 - iSkill);
        EXPECT_EQ(Call("OnBowGetSpeedFactor", Archer), 10 * iSkill);
        EXPECT_EQ(Call("OnCrossBowGetSpeedFactor", Archer), 10 * (10 - iSkill));
        EXPECT_EQ(Call("OnBowGetSpeedFactor", Archer) / 100 >= 1, iSkill >= 10);
    }
}

// The reload weights, and the reload of others, who never run out.
TEST_F(RangedCallbacks, ReloadWeightsAndReload)
{
    eCTemplateEntity * pArrow = MakeItemTemplate("It_Arrow", gEItemUseType_Arrow);
    MakeItemTemplate("It_Bolt", gEItemUseType_Bolt);
    Entity const Archer = Fighter("Archer");
    EXPECT_EQ(Call("OnGetFAIWeightReloadArrow", Archer), 100);
    EXPECT_EQ(Call("OnGetFAIWeightReloadBolt", Archer), 100);
    EXPECT_EQ(Call("OnRangedReloadArrow", Archer), 1);
    EXPECT_EQ(Call("OnGetFAIWeightReloadArrow", Archer), 0);
    EXPECT_EQ(Call("OnGetFAIWeightReloadBolt", Archer), 100);
    Entity const CrossBowMan = Fighter("CrossBowMan");
    EXPECT_EQ(Call("OnRangedReloadBolt", CrossBowMan), 1);
    EXPECT_EQ(Call("OnGetFAIWeightReloadBolt", CrossBowMan), 0);
    EXPECT_EQ(Call("OnGetFAIWeightReloadArrow", CrossBowMan), 100);

    Entity const     Player = Hero();
    gCInventory_PS * pInventory =
        static_cast<gCInventory_PS *>(Player.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pInventory, nullptr);
    EXPECT_EQ(Call("OnRangedReloadArrow", Player), 1);
    EXPECT_EQ(Call("OnGetFAIWeightReloadArrow", Player), 100) << "the player gets no free arrow";
    TSI32 const iStack = pInventory->CreateItems(pArrow, 3, gEStackType_Normal);
    ASSERT_TRUE(PSInventory(Player).EquipStack(iStack));
    EXPECT_EQ(Call("OnRangedReloadArrow", Player), 1);
    EXPECT_EQ(Call("OnGetFAIWeightReloadArrow", Player), 0);
}

// The focus priority by the AI mode: frozen characters in mode None stay
// targets.
TEST_F(RangedCallbacks, FocusPriority)
{
    struct SCase
    {
        gEAIMode m_enuMode;
        TSI32    m_iPriority;
    };
    for (SCase const Case : {SCase{gEAIMode_None, 0}, SCase{gEAIMode_Sender, 0}, SCase{gEAIMode_Down, 0},
                             SCase{gEAIMode_Dead, 0}, SCase{gEAIMode_Routine, 3}, SCase{gEAIMode_Attack, 3}})
    {
        Entity const Candidate = Fighter("Candidate", gESpecies_Human, gEGuild_None, Case.m_enuMode);
        EXPECT_EQ(Call("OnGetRangedFocusPriority", Candidate), Case.m_iPriority) << Case.m_enuMode;
    }
}

// The shot: a new arrow from the loaded one's template, aimed at the first
// obstacle of the view ray (no gravity), with the bow's damage and a
// multiplier of power + 0.5; the stack is equipped again only while
// arrows are left.
TEST_F(RangedCallbacks, ShotOfThePlayer)
{
    eCTemplateEntity * pArrow      = MakeItemTemplate("It_Arrow", gEItemUseType_Arrow);
    auto *             pProjectile = new gCProjectile2_PS;
    pArrow->AddPropertySet(pProjectile);
    pProjectile->SetStartVelocity(40.0f);
    pProjectile->ReleaseReference();
    auto * pArrowDamage = new gCDamage_PS;
    pArrow->AddPropertySet(pArrowDamage);
    pArrowDamage->ReleaseReference();
    eCTemplateEntity * pBow       = MakeItemTemplate("It_Bow", gEItemUseType_Bow);
    auto *             pBowDamage = new gCDamage_PS;
    pBowDamage->SetDamageAmount(33);
    pBow->AddPropertySet(pBowDamage);
    pBowDamage->ReleaseReference();

    struct SCase
    {
        int  m_iArrows;
        bool m_bEquippedAgain;
    };
    for (SCase const Case : {SCase{2, true}, SCase{1, false}})
    {
        SCOPED_TRACE(Case.m_iArrows);
        Entity const     Player = Hero();
        gCInventory_PS * pInventory =
            static_cast<gCInventory_PS *>(Player.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
        TSI32 const iBow    = pInventory->CreateItems(pBow, 1, gEStackType_Normal);
        TSI32 const iArrows = pInventory->CreateItems(pArrow, Case.m_iArrows, gEStackType_Normal);
        ASSERT_TRUE(pInventory->HoldStacks(iBow, iArrows));
        CameraLooking(Elevated(0.0f));
        PSProjectile::SetTestPointOfImpact(bCVector(0.0f, 150.0f, 2000.0f));
        ScriptLog::Take();
        gSCombatMoveShootArgs Shot{0.75f, 1.0f};
        ASSERT_EQ(CallWith("OnRangedShootArrow", Player, None, &Shot), 1);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(LogOf(arrLog, "Shoot"), std::vector<std::string>{"Shoot:It_Arrow:PC_Hero"});
        Entity Arrow;
        for (Entity const & Candidate : Entity::GetEntities())
            if (PSProjectile(Candidate).GetShooter() == Player &&
                Candidate != Entity(pInventory->GetStackFromSlot(gESlot_RightHand)))
                Arrow = Candidate;
        ASSERT_NE(Arrow.GetInstance(), nullptr);
        auto const * pDamage =
            static_cast<gCDamage_PS const *>(Arrow.GetInstance()->GetPropertySet(eEPropertySetType_Damage));
        ASSERT_NE(pDamage, nullptr);
        EXPECT_EQ(pDamage->GetDamageAmount(), 33);
        EXPECT_EQ(pDamage->GetDamageBonus(), 0);
        EXPECT_FLOAT_EQ(pDamage->GetDamageMultiplier(), 1.25f);
        EXPECT_FLOAT_EQ(PSProjectile(Arrow).GetStartVelocity(), 30.0f) << "an arrow flies at power × speed";
        EXPECT_EQ(LogOf(arrLog, "DropRightHoldItem"), std::vector<std::string>{"DropRightHoldItem:PC_Hero"});
        EXPECT_EQ(LogOf(arrLog, "EquipStack").size(), Case.m_bEquippedAgain ? 1u : 0u);
    }
    gSCombatMoveShootArgs * pNoShot = nullptr;
    EXPECT_EQ(CallWith("OnRangedShoot", Entity::GetPlayer(), None, pNoShot), 0);
}
