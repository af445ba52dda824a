// The magic ball and missile scripts: what a shot pays and carries, where
// missiles start and how their moves alternate, the reload's ammunition or
// fail item, the speed factors and the rating of targets in anti-magic
// areas.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/focus/ts_focuscandidates.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class MagicStates : public CReactionWorld
    {
    protected:
        MagicStates() : CReactionWorld({"IsInPlayerParty"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            PSProjectile::ForgetTestControls();
            gSPlayerActionBuffer::Reset();
            ScriptLog::Take();
        }
        void TearDown() override
        {
            PSProjectile::ForgetTestControls();
            gSPlayerActionBuffer::Reset();
            CReactionWorld::TearDown();
        }
        static void SetSkill(Entity const & a_Entity, gESkill a_enuSkill, int a_iValue)
        {
            PSSkills(a_Entity).Modify(a_enuSkill, a_iValue, gESkillModifier_SetToValue);
        }
        // A spell in the caster's magic slot: 10 mana, its ammunition and
        // fail items, the start task.
        int Spell(Entity const & a_Caster)
        {
            if (!m_pSpell)
            {
                m_pAmmo      = MakeItemTemplate("It_Spell_Ammo", gEItemUseType_MagicAmmo);
                m_pFail      = MakeItemTemplate("It_Spell_Fail");
                m_pSpell     = MakeItemTemplate("It_Spell", gEItemUseType_MagicFireball);
                auto * pCast = new gCCastInfo_PS;
                pCast->SetCastAmmo(eCTemplateEntityProxy(m_pAmmo));
                pCast->SetCastFail(eCTemplateEntityProxy(m_pFail));
                pCast->SetManaCost(bTPropertyInt<0>(10));
                pCast->SetStartTask(bCString("PS_MagicBall"));
                m_pSpell->AddPropertySet(pCast);
                pCast->ReleaseReference();
            }
            gCInventory_PS * pInventory =
                static_cast<gCInventory_PS *>(a_Caster.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
            TSI32 const iStack = pInventory->CreateItems(m_pSpell, 1, gEStackType_Normal);
            pInventory->EquipStack(iStack);
            EXPECT_EQ(PSInventory(a_Caster).GetEquipSlotStack(gEEquipSlot_Magic), iStack);
            return iStack;
        }
        // A spell projectile's template.
        eCTemplateEntity * Ball()
        {
            eCTemplateEntity * pBall       = MakeTemplate("Ball");
            auto *             pProjectile = new gCProjectile2_PS;
            // At rest, so that the shot's first flight step keeps the
            // distance to the impact as the aim set it.
            pProjectile->SetStartVelocity(0.0f);
            pBall->AddPropertySet(pProjectile);
            pProjectile->ReleaseReference();
            auto * pDamage = new gCDamage_PS;
            pBall->AddPropertySet(pDamage);
            pDamage->ReleaseReference();
            return pBall;
        }
        static TSI32 Shoot(char const * a_pcScript, Entity const & a_Caster, eCTemplateEntity * a_pTemplate,
                           gSCombatMoveShootArgs const * a_pShot)
        {
            return eCScriptProxyScript(bCString(a_pcScript))
                .CallScript(a_Caster.GetInstance(), a_pTemplate, reinterpret_cast<std::intptr_t>(a_pShot));
        }
        static Entity ShotBy(Entity const & a_Caster)
        {
            Entity Result;
            for (Entity const & Candidate : Entity::GetEntities())
                if (PSProjectile(Candidate).GetShooter() == a_Caster)
                    Result = Candidate;
            return Result;
        }
        static std::vector<std::string> Only(std::vector<std::string> const & a_arrLog, std::string const & a_strOp)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : a_arrLog)
                if (strLine.compare(0, a_strOp.size() + 1, a_strOp + ":") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }

        eCTemplateEntity * m_pSpell = nullptr;
        eCTemplateEntity * m_pAmmo  = nullptr;
        eCTemplateEntity * m_pFail  = nullptr;
    };
} // namespace

// The frost ball carries 12 per point of frost skill, the fire ball
// nothing; both pay the spell, and the player's aim sets the distance to
// the impact less 110 or 120.
TEST_F(MagicStates, BallShots)
{
    eCTemplateEntity * pBall = Ball();
    struct SCase
    {
        char const * m_pcScript;
        int          m_iBonus;
        float        m_fDistance;
    };
    for (SCase const Case :
         {SCase{"OnShootMagicFrostball", 60, 1000.0f - 110.0f}, SCase{"OnShootMagicFireball", 0, 1000.0f - 120.0f}})
    {
        SCOPED_TRACE(Case.m_pcScript);
        Entity const Caster = Hero();
        SetSkill(Caster, gESkill_Magic_Frost, 5);
        int const iSpell = Spell(Caster);
        Entity::SetTestCameraPose(bCMatrix::GetIdentity());
        PSProjectile::SetTestPointOfImpact(bCVector(0.0f, 0.0f, 1000.0f));
        ScriptLog::Take();
        gSCombatMoveShootArgs const Shot{1.0f, 1.0f};
        ASSERT_EQ(Shoot(Case.m_pcScript, Caster, pBall, &Shot), 1);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_EQ(Only(arrLog, "Consume"), std::vector<std::string>{"Consume:PC_Hero:" + std::to_string(iSpell)});
        Entity const Shot1 = ShotBy(Caster);
        ASSERT_NE(Shot1.GetInstance(), nullptr);
        auto const * pDamage =
            static_cast<gCDamage_PS const *>(Shot1.GetInstance()->GetPropertySet(eEPropertySetType_Damage));
        EXPECT_EQ(pDamage->GetDamageBonus(), Case.m_iBonus);
        EXPECT_FLOAT_EQ(PSProjectile(Shot1).GetDistanceToImpact(), Case.m_fDistance);
        EXPECT_EQ(Only(arrLog, "MoveTo"), std::vector<std::string>{"MoveTo:Ball:0:0:100"}) << "100 along the aim";
        Entity(Shot1).Kill();
    }
    EXPECT_EQ(Shoot("OnShootMagicFireball", Entity::GetPlayer(), pBall, nullptr), 0);
}

// A camera far behind the caster aims from the plane 100 in front of the
// start, so that a wall between camera and caster is not the aim; a view
// along that plane keeps the camera where it is.
TEST_F(MagicStates, AimPlane)
{
    eCTemplateEntity * pBall  = Ball();
    Entity const       Caster = Hero();
    Spell(Caster);
    SetSkill(Caster, gESkill_Atrib_MP, 100);
    bCMatrix matCamera = bCMatrix::GetIdentity();
    matCamera.ModifyTranslation(bCVector(0.0f, 0.0f, -500.0f));
    Entity::SetTestCameraPose(matCamera);
    gSCombatMoveShootArgs const Shot{1.0f, 1.0f};
    ASSERT_EQ(Shoot("OnShootMagicFireball", Caster, pBall, &Shot), 1);
    // No obstacle: the aim stays the point 4000 along the camera's view
    // (z 3500), traced from the plane at z 100.
    EXPECT_FLOAT_EQ(PSProjectile(ShotBy(Caster)).GetDistanceToImpact(), 3500.0f - 120.0f);
    Entity(ShotBy(Caster)).Kill();

    bCMatrix matSideways      = bCMatrix::GetIdentity();
    matSideways.AccessXAxis() = bCVector(0.0f, 0.0f, -1.0f);
    matSideways.AccessZAxis() = bCVector(1.0f, 0.0f, 0.0f);
    matSideways.ModifyTranslation(bCVector(0.0f, 0.0f, -500.0f));
    Entity::SetTestCameraPose(matSideways);
    ASSERT_EQ(Shoot("OnShootMagicFireball", Caster, pBall, &Shot), 1);
    bCVector const vecFar(4000.0f, 0.0f, -500.0f);
    EXPECT_FLOAT_EQ(PSProjectile(ShotBy(Caster)).GetDistanceToImpact(), vecFar.GetMagnitude() - 120.0f);
}

// Missiles start 20 beside and 130 above the caster and fly 70 along the
// aim before they show; the auto combo alternates the moves 1 and 2 while
// the shot request is there and the spell can be paid.
TEST_F(MagicStates, Missiles)
{
    eCTemplateEntity * pMissile = Ball();
    Entity const       Caster   = Fighter("Caster");
    Spell(Caster);
    PSProjectile::SetTestShootDirection(true, bCVector(0.0f, 0.0f, 1.0f));
    struct SCase
    {
        char const * m_pcScript;
        char const * m_pcMove;
    };
    for (SCase const Case : {SCase{"OnShootMagicMissileLeft", "MoveTo:Ball:-20:130:70"},
                             SCase{"OnShootMagicMissileRight", "MoveTo:Ball:20:130:70"}})
    {
        ScriptLog::Take();
        gSCombatMoveShootArgs const Shot{1.0f, 1.0f};
        ASSERT_EQ(Shoot(Case.m_pcScript, Caster, pMissile, &Shot), 1);
        EXPECT_EQ(Only(ScriptLog::Take(), "MoveTo"), std::vector<std::string>{Case.m_pcMove});
        Entity(ShotBy(Caster)).Kill();
    }

    Entity const Player = Hero();
    Add<gCCombatSystem_PS>(Player);
    Spell(Player);
    SetSkill(Player, gESkill_Atrib_MP, 100);
    PSCombatSystem Combat(Player);
    Combat.SetNextMove(1);
    std::vector<int> arrMoves;
    for (int i = 0; i < 3; ++i)
    {
        gSPlayerActionBuffer::SetAction(Player, 18);
        EXPECT_EQ(Call("OnMagicMissileStartAutoCombo", Player), 1);
        EXPECT_EQ(gSPlayerActionBuffer::GetAction(Player), 0) << "the request was taken";
        arrMoves.push_back(Combat.GetNextMove());
    }
    EXPECT_EQ(arrMoves, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(Call("OnMagicMissileStartAutoCombo", Player), 1);
    EXPECT_EQ(Combat.GetNextMove(), 2) << "no request, no key: no next shot";
    SetSkill(Player, gESkill_Atrib_MP, 5);
    gSPlayerActionBuffer::SetAction(Player, 18);
    EXPECT_EQ(Call("OnMagicMissileStartAutoCombo", Player), 1);
    EXPECT_EQ(Combat.GetNextMove(), 2) << "an unpaid spell fails instead";
    EXPECT_EQ(Routine(Player)->GetCurrentState(), bCString("PS_MagicMissile_Fail"));
    EXPECT_EQ(Shoot("OnShootMagicMissileLeft", Player, pMissile, nullptr), 0);
}

// The reload gives the ammunition while the spell can be paid (always to
// others), else the fail item.
TEST_F(MagicStates, Reload)
{
    struct SCase
    {
        bool         m_bPlayer;
        int          m_iMana;
        char const * m_pcHeld;
    };
    for (SCase const Case :
         {SCase{true, 10, "It_Spell_Ammo"}, SCase{true, 9, "It_Spell_Fail"}, SCase{false, 0, "It_Spell_Ammo"}})
    {
        SCOPED_TRACE(Case.m_iMana);
        Entity const Caster = Case.m_bPlayer ? Hero() : Fighter("Caster");
        Spell(Caster);
        SetSkill(Caster, gESkill_Stat_MP, 100);
        SetSkill(Caster, gESkill_Atrib_MP, Case.m_iMana);
        EXPECT_EQ(Call("OnGetFAIWeightReloadMagic", Caster), 100);
        EXPECT_EQ(Call("OnReloadMagicBall", Caster), 0);
        PSInventory const Inventory(Caster);
        EXPECT_EQ(Inventory.GetTemplateItem(Inventory.GetRightHoldStack()).GetName(), bCString(Case.m_pcHeld));
        EXPECT_EQ(Call("OnGetFAIWeightReloadMagic", Caster), std::string(Case.m_pcHeld) == "It_Spell_Ammo" ? 0 : 100);
    }
}

// Speed factors, and the rating of targets in anti-magic areas.
TEST_F(MagicStates, SpeedFactorsAndRating)
{
    Entity const Caster = Fighter("Caster");
    SetSkill(Caster, gESkill_Magic_Fireball, 3);
    SetSkill(Caster, gESkill_Magic_Frost, 7);
    SetSkill(Caster, gESkill_Magic_Missile, 10);
    EXPECT_EQ(Call("OnMagicFireBallGetSpeedFactor", Caster), 30);
    EXPECT_EQ(Call("OnMagicFrostBallGetSpeedFactor", Caster), 70);
    EXPECT_EQ(Call("OnMagicMissileGetSpeedFactor", Caster), 100);

    Entity::SetAreaWithProperty(bCString("Antimagic"), bCVector(1000.0f, 0.0f, 0.0f), 200.0f);
    struct SRating
    {
        float m_fX, m_fY, m_fZ, m_fRating;
    };
    SRating    Inside{1100.0f, 0.0f, 0.0f, 5.0f};
    SRating    Outside{0.0f, 0.0f, 0.0f, 5.0f};
    auto const Rate = [&Caster](SRating * a_pRating)
    {
        return eCScriptProxyScript(bCString("OnRateMagicTarget"))
            .CallScript(Caster.GetInstance(), nullptr, reinterpret_cast<std::intptr_t>(a_pRating));
    };
    EXPECT_EQ(Rate(&Inside), 1);
    EXPECT_EQ(Inside.m_fRating, 0.0f);
    EXPECT_EQ(Rate(&Outside), 1);
    EXPECT_EQ(Outside.m_fRating, 5.0f);
    EXPECT_EQ(Rate(nullptr), 0);

    // The ground collector hands the rating its target candidate: inside
    // the area the candidate's score drops to 0 and its position and
    // normal stay; outside it keeps its score.
    gSTargetCandidate Ground;
    Ground.Position          = bCVector(950.0f, 0.0f, 100.0f);
    Ground.Normal            = bCVector(0.6f, 0.8f, 0.0f);
    Ground.Score             = 1.0f;
    gSTargetCandidate Beyond = Ground;
    Beyond.Position          = bCVector(-500.0f, 0.0f, 0.0f);
    auto const RateGround    = [&Caster](gSTargetCandidate & a_Candidate)
    {
        return eCScriptProxyScript(bCString("OnRateMagicTarget"))
            .CallScript(Caster.GetInstance(), nullptr, reinterpret_cast<std::intptr_t>(&a_Candidate));
    };
    EXPECT_EQ(RateGround(Ground), 1);
    EXPECT_FALSE(Ground.IsValid());
    EXPECT_EQ(Ground.Position, bCVector(950.0f, 0.0f, 100.0f));
    EXPECT_EQ(Ground.Normal, bCVector(0.6f, 0.8f, 0.0f));
    EXPECT_EQ(RateGround(Beyond), 1);
    EXPECT_EQ(Beyond.Score, 1.0f);
    EXPECT_EQ(Beyond.Normal, bCVector(0.6f, 0.8f, 0.0f));
}
