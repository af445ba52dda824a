// The ranged callbacks as the combat moves call them: the player aims with
// a bow (the aim move asks "OnCalcAimAngle" each frame), the aim's combo
// starts the shot (which calls "OnRangedShootArrow": an arrow flies), and
// the reload move links the next arrow ("OnRangedReloadArrow") and weighs
// itself by "OnGetFAIWeightReloadArrow".

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "game/combat/moves/ts_combatmoveaim.h"
#include "game/combat/moves/ts_combatmovereload.h"
#include "game/combat/moves/ts_combatmoveshoot.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_combatweaponconfig.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    constexpr float g_fRangedMovesPi = 3.14159265358979f;

    class RangedMoves : public CReactionWorld
    {
    protected:
        RangedMoves() : CReactionWorld({"IsInPlayerParty"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            if (HasFatalFailure())
                return;
            PSProjectile::ForgetTestControls();
            g_WriteCombatTestActor(m_Game, {{"aniguy_relaxed", 1.0f}, {"aniguy_stretched", 2.0f}});
            if (HasFatalFailure())
                return;
            m_pAdmin = gCCombatAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            m_pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            m_pStyle   = static_cast<gCCombatStyleRanged *>(gCCombatStyleRanged::CreateObject());
            m_pStyle->SetName(bCString("Bow"));
            bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
            gCCombatStyleWeaponConfig             Entry;
            Entry.AccessLeftUseType()  = gEItemUseType_Bow;
            Entry.AccessRightUseType() = gEItemUseType_Arrow;
            arrConfigs.Add(Entry);
            m_pStyle->SetWeaponConfigs(arrConfigs);
            m_pSpecies->AddStyle(m_pStyle);
            m_pStyle->ReleaseReference();

            // The aim, with the elevation -60..60 its blend maps; its combo
            // starts the shot at once.
            m_pAim = static_cast<gCCombatMoveAim *>(gCCombatMoveAim::CreateObject());
            m_pAim->SetName(bCString("Aim"));
            m_pAim->SetRelaxedAnimationFile(bCString("aniguy_relaxed"));
            m_pAim->SetStretchedAnimationFile(bCString("aniguy_stretched"));
            m_pAim->AccessElevationAngle().SetMinMax(-60.0f, 60.0f);
            m_pAim->SetComboAttack(bCString("Shot"));
            m_pSpecies->AddMove(m_pAim);
            m_pAim->ReleaseReference();
            // The shot without an animation of its own fires in its first
            // frame.
            m_pShoot = static_cast<gCCombatMoveShoot *>(gCCombatMoveShoot::CreateObject());
            m_pShoot->SetName(bCString("Shot"));
            m_pShoot->SetAnimationFileFwd(bCString(""));
            m_pShoot->AccessOnShoot().SetScript(bCString("OnRangedShootArrow"));
            m_pSpecies->AddMove(m_pShoot);
            m_pShoot->ReleaseReference();
            // The reload without an animation links the item at its start.
            m_pReload = static_cast<gCCombatMoveReload *>(gCCombatMoveReload::CreateObject());
            m_pReload->SetName(bCString("Reload"));
            m_pReload->AccessOnLinkItem().SetScript(bCString("OnRangedReloadArrow"));
            m_pReload->AccessOnGetFAIWeight().SetScript(bCString("OnGetFAIWeightReloadArrow"));
            m_pSpecies->AddMove(m_pReload);
            m_pReload->ReleaseReference();
            m_pAdmin->AddSpecies(m_pSpecies, bCString("TestArcher"));
        }
        void TearDown() override
        {
            if (m_pSpecies)
            {
                if (m_pCombat)
                {
                    m_pCombat->FinishCurrentMove();
                    m_pCombat->SetCombatSpecies(bCString(""));
                }
                m_pAdmin->RemoveSpecies(m_pSpecies);
                m_pSpecies->ReleaseReference();
            }
            PSProjectile::ForgetTestControls();
            CReactionWorld::TearDown();
        }
        // The player with a body of the test actor, fighting as the test
        // archer, a bow in the left hand and that many arrows in the right.
        Entity Archer(int a_iArrows)
        {
            Entity const Player     = Hero();
            auto * const pAnimation = new eCAnimation_PS;
            pAnimation->PostInitializeProperties();
            pAnimation->Create();
            pAnimation->SetResourceFilePath(bCString("aniguy"));
            EXPECT_TRUE(Player.GetInstance()->AddPropertySet(pAnimation));
            pAnimation->ReleaseReference();
            if (eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString("aniguy")))
            {
                EXPECT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
                eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
            }
            EXPECT_TRUE(pAnimation->RequestResources());
            m_pCombat = Add<gCCombatSystem_PS>(Player);
            m_pCombat->SetCombatSpecies(bCString("TestArcher"));

            m_pArrow       = MakeItemTemplate("It_Arrow", gEItemUseType_Arrow);
            auto * pFlight = new gCProjectile2_PS;
            m_pArrow->AddPropertySet(pFlight);
            pFlight->SetStartVelocity(40.0f);
            pFlight->ReleaseReference();
            auto * pArrowHit = new gCDamage_PS;
            m_pArrow->AddPropertySet(pArrowHit);
            pArrowHit->ReleaseReference();
            eCTemplateEntity * pBow       = MakeItemTemplate("It_Bow", gEItemUseType_Bow);
            auto *             pBowDamage = new gCDamage_PS;
            pBowDamage->SetDamageAmount(33);
            pBow->AddPropertySet(pBowDamage);
            pBowDamage->ReleaseReference();
            gCInventory_PS * pInventory = Get<gCInventory_PS>(Player);
            TSI32 const      iBow       = pInventory->CreateItems(pBow, 1, gEStackType_Normal);
            TSI32 const      iArrows    = pInventory->CreateItems(m_pArrow, a_iArrows, gEStackType_Normal);
            EXPECT_TRUE(pInventory->HoldStacks(iBow, iArrows));
            return Player;
        }
        // The camera at the player's aiming origin, looking up by that many
        // degrees.
        static void CameraElevated(float a_fDegrees)
        {
            float const    fRadians = a_fDegrees * g_fRangedMovesPi / 180.0f;
            bCVector const vecView(0.0f, std::sin(fRadians), std::cos(fRadians));
            bCMatrix       matCamera = g_RangedLookAlong(bCMatrix::GetIdentity(), bCVector(0.0f, 1.0f, 0.0f), vecView,
                                                         bCVector(0.0f, 150.0f, 0.0f));
            matCamera.AccessZAxis()  = vecView;
            Entity::SetTestCameraPose(matCamera);
        }
        // The arrows in flight the player shot.
        static std::vector<Entity> ArrowsOf(Entity const & a_Shooter, Entity const & a_Held)
        {
            std::vector<Entity> arrArrows;
            for (Entity const & Candidate : Entity::GetEntities())
                if (PSProjectile(Candidate).GetShooter() == a_Shooter && Candidate != a_Held)
                    arrArrows.push_back(Candidate);
            return arrArrows;
        }
        Entity Held(Entity const & a_Owner)
        {
            return Entity(Get<gCInventory_PS>(a_Owner)->GetStackFromSlot(gESlot_RightHand));
        }

        gCCombatAdmin *       m_pAdmin   = nullptr;
        gCCombatSpecies *     m_pSpecies = nullptr;
        gCCombatStyleRanged * m_pStyle   = nullptr;
        gCCombatMoveAim *     m_pAim     = nullptr;
        gCCombatMoveShoot *   m_pShoot   = nullptr;
        gCCombatMoveReload *  m_pReload  = nullptr;
        gCCombatSystem_PS *   m_pCombat  = nullptr;
        eCTemplateEntity *    m_pArrow   = nullptr;
    };
} // namespace

// The aim follows the camera's elevation through the player's aim script
// in each frame; the combo key starts the shot, whose script launches an
// arrow with the bow's damage; with the hand empty the reload move weighs
// itself by its script and takes the equipped arrows into the hand.
TEST_F(RangedMoves, AimShootAndReloadThroughTheMoves)
{
    Entity const Player = Archer(1);
    ASSERT_EQ(m_pCombat->GetCurrentStyle(), m_pStyle) << "bow and arrow choose the ranged style";
    Entity::InjectFrameTime(0.01f);
    ASSERT_TRUE(m_pCombat->StartMove(m_pAim, m_pStyle, gECombatMove_Aim));
    struct SCase
    {
        float m_fCamera;
        float m_fBlend; // (angle + 60) / 120
    };
    for (SCase const Case : {SCase{0.0f, 0.5f}, SCase{30.0f, 0.75f}, SCase{-45.0f, 0.125f}, SCase{85.0f, 1.0f}})
    {
        CameraElevated(Case.m_fCamera);
        EXPECT_TRUE(m_pCombat->UpdateCurrentMove()) << Case.m_fCamera;
        gCCombatMoveAim::gSCombatMoveInstanceAim const * pAiming =
            gCCombatMoveAim::GetAimInstance(m_pCombat->GetCurrentMoveInstance());
        ASSERT_NE(pAiming, nullptr) << Case.m_fCamera;
        EXPECT_NEAR(pAiming->m_fElevationBlend, Case.m_fBlend, 1e-3f) << "camera at " << Case.m_fCamera;
    }

    CameraElevated(0.0f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    PSProjectile::SetTestPointOfImpact(bCVector(0.0f, 150.0f, 2000.0f));
    ScriptLog::Take();
    ASSERT_TRUE(m_pCombat->StartComboMove(gECombatMove_Attack)) << "the aim's combo: the shot";
    EXPECT_EQ(m_pCombat->GetCurrentMove(), m_pShoot);
    m_pCombat->UpdateCurrentMove();
    std::vector<std::string> const arrLog = ScriptLog::Take();
    std::vector<std::string>       arrShots;
    for (std::string const & strLine : arrLog)
        if (strLine.compare(0, 6, "Shoot:") == 0)
            arrShots.push_back(strLine);
    EXPECT_EQ(arrShots, std::vector<std::string>{"Shoot:It_Arrow:PC_Hero"});
    std::vector<Entity> const arrArrows = ArrowsOf(Player, Held(Player));
    ASSERT_EQ(arrArrows.size(), 1u) << "one arrow flies";
    auto const * pDamage =
        static_cast<gCDamage_PS const *>(arrArrows[0].GetInstance()->GetPropertySet(eEPropertySetType_Damage));
    ASSERT_NE(pDamage, nullptr);
    EXPECT_EQ(pDamage->GetDamageAmount(), 33) << "the bow's damage";
    EXPECT_GT(PSProjectile(arrArrows[0]).GetStartVelocity(), 0.0f);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr) << "the shot without animation has ended";

    // The hand emptied (the arrows put away): the reload weighs 1 and,
    // started, takes the equipped arrows into the hand again.
    gCInventory_PS * pInventory = Get<gCInventory_PS>(Player);
    TSI32 const      iQuiver    = pInventory->CreateItems(m_pArrow, 5, gEStackType_Normal);
    ASSERT_TRUE(pInventory->EquipStackToSlot(iQuiver, gEEquipSlot_RangedAmmo));
    pInventory->UnlinkStackFromSlot(gESlot_RightHand);
    ASSERT_EQ(Held(Player), None);
    gSFAIMoveDesc Desc;
    EXPECT_FLOAT_EQ(m_pReload->GetFAIWeight(m_pCombat, nullptr, Desc, nullptr), 1.0f);
    m_pCombat->StartMove(m_pReload, m_pStyle, gECombatMove_Reload);
    Entity const Loaded = Held(Player);
    ASSERT_NE(Loaded, None) << "the reload linked an arrow into the hand";
    EXPECT_EQ(PSInventory(Player).GetUseType(Get<gCInventory_PS>(Player)->FindStackIndex(gESlot_RightHand)),
              gEItemUseType_Arrow);
    EXPECT_FLOAT_EQ(m_pReload->GetFAIWeight(m_pCombat, nullptr, Desc, nullptr), 0.0f) << "loaded: no reload";
}

// A bone's pose is that node of the body's actor in the world (the test
// actor's second node stands 10 cm from its root): a shot that leaves from
// a slot bone leaves from there. A bone the actor does not have is at the
// entity's own pose.
TEST_F(RangedMoves, ABonePoseIsTheActorsNodeInTheWorld)
{
    Entity const     Player     = Archer(1);
    eCAnimation_PS * pAnimation = Get<eCAnimation_PS>(Player);
    bCMatrix         matNode;
    ASSERT_TRUE(pAnimation->GetBoneMatrix(bCString("b1"), matNode));
    bCVector const vecBone = Player.GetBonePose(bCString("b1")).GetTranslation();
    EXPECT_NEAR((vecBone - matNode.GetTranslation()).GetMagnitude(), 0.0f, 0.001f);
    EXPECT_NEAR((vecBone - Player.GetPosition()).GetMagnitude(), 10.0f, 0.01f);
    EXPECT_NEAR((Player.GetBonePosition(bCString("b1")) - vecBone).GetMagnitude(), 0.0f, 0.001f);
    EXPECT_NEAR((Player.GetBonePose(bCString("Slot_None")).GetTranslation() - Player.GetPosition()).GetMagnitude(),
                0.0f, 0.001f);
    EXPECT_NEAR((Player.GetBonePosition(bCString("Slot_None")) - Player.GetPosition()).GetMagnitude(), 0.0f, 0.001f);
}
