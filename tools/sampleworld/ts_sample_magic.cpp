#include "ts_sample_magic.h"

#include <iterator>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_flightpath.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandgive.h"
#include "game/infos/ts_infocommandteach.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "ts_sample_itemicons.h"
#include "ts_sample_ranged.h"
#include "ts_sample_sleep.h"
#include "ts_sample_talk.h"

char const * const g_pcSampleMageName             = "Sample_Mage";
char const * const g_pcSampleFireballName         = "It_Sample_Fireball";
char const * const g_pcSampleFrostballName        = "It_Sample_Frostball";
char const * const g_pcSampleMagicMissileName     = "It_Sample_MagicMissile";
char const * const g_pcSampleApprenticeName       = "Sample_Apprentice";
char const * const g_pcSampleLightScrollName      = "It_Sample_LightScroll";
char const * const g_pcSampleMagicLightName       = "Sample_MagicLight";
char const * const g_pcSampleProtectionScrollName = "It_Sample_ProtectionScroll";
char const * const g_pcSampleSprintScrollName     = "It_Sample_SprintScroll";
char const * const g_pcSampleBerserkerScrollName  = "It_Sample_BerserkerScroll";
char const * const g_pcSampleSummonSkeletonName   = "It_Sample_SummonSkeleton";
char const * const g_pcSampleSummonIllusionName   = "It_Sample_SummonIllusion";
char const * const g_pcSampleSummonInfernoName    = "It_Sample_SummonInferno";
char const * const g_pcSampleJokeSpellName        = "It_Sample_JokeSpell";
// The cast-slot spells: the scripts know them by these names.
char const * const g_pcSampleTelekinesisName = "It_Cast_Telekinesis";
char const * const g_pcSampleOpenLockName    = "It_Cast_OpenLock";
char const * const g_pcSampleLevitationName  = "It_Sample_LevitationScroll";
char const * const g_pcSampleLooseStoneName  = "It_Sample_LooseStone";
char const * const g_pcSampleSealedChestName = "Sample_SealedChest";
char const * const g_pcSampleSpellLeverName  = "Sample_SpellLever";

namespace
{
    TSI32 const g_iMagicHeroMana            = 100;
    TSI32 const g_iMagicSpellMana           = 10;
    TSI32 const g_iMagicApprenticeHitPoints = 1000;
    TSI32 const g_iMagicSummonMana          = 30;
    // The conjurings: the illusion costs little, the inferno as much as a
    // skeleton; each inferno strike burns 25.
    TSI32 const g_iMagicIllusionMana  = 10;
    TSI32 const g_iMagicInfernoMana   = 30;
    TSI32 const g_iMagicInfernoDamage = 25;
    TSI32 const g_iMagicJokeMana      = 5;
    // The spells of the cast slot cast at an object: telekinesis and the
    // open-lock spell.
    TSI32 const g_iMagicTelekinesisMana = 5;
    TSI32 const g_iMagicOpenLockMana    = 10;
    // The sealed chest's lock: one the open-lock spell opens (no key, a
    // difficulty of 4 at most).
    TSI32 const        g_iMagicSealedDifficulty = 3;
    char const * const g_pcMagicStoneMesh       = "Sample_LooseStone._xmsh";
    char const * const g_pcMagicTorchMesh       = "Sample_Torch._xmsh";
    char const * const g_pcMagicChestMesh       = "Sample_SealedChest._xmsh";
    char const * const g_pcMagicLeverMesh       = "Sample_SpellLever._xmsh";

    SSampleVoiceLine const g_arrMagicVoiceLines[] = {
        {"INFO_Sample_Mage_Lesson", {140.0, 130.0, 150.0, 135.0}, 6},
        // The player's own lines, in his voice.
        {"INFO_Sample_Mage_Lesson_Ask", {180.0, 195.0}, 3},
        {"INFO_Sample_Mage_Farewell", {190.0}, 2},
    };

    // A ball of a spell: the ammunition the caster holds in his right hand,
    // and the projectile its cast spawns from it (its hit script and its
    // damage script are the spell's; it hits what a spell hits). Straight
    // and unbraked, it flies until it hits.
    struct SMagicBall
    {
        char const *  m_pcSpell;
        char const *  m_pcBall;
        gEItemUseType m_enuSpellUse;
        gEDamageType  m_enuDamage;
        TSI32         m_iDamage;
        char const *  m_pcHitScript;
        char const *  m_pcDamageScript;
    };
    SMagicBall const g_arrMagicBalls[] = {
        {g_pcSampleFireballName, "It_Sample_FireballAmmo", gEItemUseType_MagicFireball, gEDamageType_Fire, 40,
         "OnHitFireball_S0", "DoMagicFireballDamage"},
        {g_pcSampleFrostballName, "It_Sample_FrostballAmmo", gEItemUseType_MagicFrost, gEDamageType_Ice, 20,
         "OnHitFrost_S0", "DoMagicFrostDamage"},
    };
    // The magic missile is not the mage's lesson: the console hands it
    // over. Its shots alternate from the caster's left and right.
    SMagicBall const g_MagicMissile = {g_pcSampleMagicMissileName,
                                       "It_Sample_MagicMissileAmmo",
                                       gEItemUseType_MagicMissile,
                                       gEDamageType_Magic,
                                       10,
                                       "OnHit_Missile",
                                       "DoMagicMissileDamage"};

    eCTemplateEntity * MagicNewItem(char const * a_pcName, gEItemUseType a_enuUse, TSI32 a_iGold, bool & a_bDone)
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_pcName);
        if (!pTemplate)
        {
            a_bDone = false;
            return nullptr;
        }
        auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->SetCategory(gEItemCategory_Magic);
        pItem->SetUseType(a_enuUse);
        pItem->SetGoldValue(a_iGold);
        a_bDone = pTemplate->AddPropertySet(pItem) && a_bDone;
        pItem->ReleaseReference();
        return pTemplate;
    }

    eCTemplateEntity * MagicWriteBall(SMagicBall const & a_Ball, bool & a_bDone)
    {
        eCTemplateEntity * pTemplate = MagicNewItem(a_Ball.m_pcBall, gEItemUseType_MagicAmmo, 0, a_bDone);
        if (!pTemplate)
            return nullptr;
        auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
        pDamage->PostInitializeProperties();
        pDamage->AccessDamageAmount() = a_Ball.m_iDamage;
        pDamage->AccessDamageType()   = bTPropertyContainer<gEDamageType>(a_Ball.m_enuDamage);
        pDamage->AccessDamageScript() = eCScriptProxyScript(bCString(a_Ball.m_pcDamageScript));
        a_bDone                       = pTemplate->AddPropertySet(pDamage) && a_bDone;
        pDamage->ReleaseReference();
        auto * pFlight = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
        pFlight->PostInitializeProperties();
        pFlight->SetStartVelocity(20.0f);
        gCFlightPathBallistic & Path      = pFlight->AccessFlightPathBallistic();
        Path.AccessGravity()              = 0.0f;
        Path.AccessVelocityLoss()         = 0.0f;
        Path.AccessDeactivationVelocity() = 1.0f;
        pFlight->SetShootScript(eCScriptProxyScript(bCString("OnShoot_Base")));
        pFlight->SetOnIntersectScript(eCScriptProxyScript(bCString("OnIntersect_Magic")));
        pFlight->SetOnHitScript(eCScriptProxyScript(bCString(a_Ball.m_pcHitScript)));
        a_bDone = pTemplate->AddPropertySet(pFlight) && a_bDone;
        pFlight->ReleaseReference();
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_Item, {});
        return pTemplate;
    }

    // The spell: used from the inventory it goes into the magic slot and
    // starts the magic ball state with its ball; a cast costs its mana.
    eCTemplateEntity * MagicWriteSpell(SMagicBall const & a_Ball, eCTemplateEntity * a_pBall, bool & a_bDone,
                                       char const * a_pcStartTask = "PS_MagicBall")
    {
        eCTemplateEntity * pTemplate = MagicNewItem(a_Ball.m_pcSpell, a_Ball.m_enuSpellUse, 60, a_bDone);
        if (!pTemplate)
            return nullptr;
        auto * pCast = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
        pCast->PostInitializeProperties();
        if (a_pBall)
            pCast->AccessCastAmmo() = eCTemplateEntityProxy(a_pBall);
        pCast->AccessManaCost()  = g_iMagicSpellMana;
        pCast->AccessStartTask() = bCString(a_pcStartTask);
        pCast->AccessFocusMode() = bCString("default");
        a_bDone                  = pTemplate->AddPropertySet(pCast) && a_bDone;
        pCast->ReleaseReference();
        // A spell goes into the magic slot whoever casts it; from the quick
        // bar it is taken up as from the inventory, and put away again when
        // it is the one held.
        if (auto * pItem = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item)))
            pItem->AccessCanEquipScript() = eCScriptProxyScript(bCString("CanEquipCastItem"));
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_Item,
                                  {gEInteractionType_InventoryUse_Player, gEInteractionType_QuickUse_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 2)
            a_bDone = false;
        else
        {
            pUse->GetInteractionAt(0)->SetCanInteractScript(
                eCScriptProxyScript(bCString("CanInventoryUse_Player_ProjectileSpell")));
            pUse->GetInteractionAt(0)->SetInteractScript(
                gCScriptProxyAIFunction(bCString("InventoryUse_Player_Magic")));
            pUse->GetInteractionAt(1)->SetCanInteractScript(eCScriptProxyScript(bCString("CanQuickUse_Player")));
            pUse->GetInteractionAt(1)->SetInteractScript(gCScriptProxyAIFunction(bCString("QuickUse_Player_Crystal")));
        }
        return pTemplate;
    }

    // The scroll of light: read from the inventory it is used up and
    // brings up the player's magic light, a light of its own spawned where
    // he stands; one light at a time.
    bool MagicWriteLightScroll()
    {
        eCTemplateEntity * pLight = g_SampleCreateTemplate(g_pcSampleMagicLightName);
        if (!pLight)
            return false;
        auto * pLamp = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
        bool   bDone = pLight->AddPropertySet(pLamp);
        pLamp->ReleaseReference(); // the template holds its own reference
        bool               bScroll = true;
        eCTemplateEntity * pScroll = MagicNewItem(g_pcSampleLightScrollName, gEItemUseType_None, 15, bScroll);
        if (pScroll)
        {
            auto * pCast = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
            pCast->PostInitializeProperties();
            pCast->AccessCastItem() = eCTemplateEntityProxy(pLight);
            bScroll                 = pScroll->AddPropertySet(pCast) && bScroll;
            pCast->ReleaseReference();
            g_SampleAddInteractionUse(*pScroll, gEInteractionUseType_Item, {gEInteractionType_InventoryUse_Player});
            auto * pUse = static_cast<gCInteraction_PS *>(pScroll->GetPropertySet(eEPropertySetType_Interaction));
            if (!pUse || pUse->GetInteractionCount() < 1)
                bScroll = false;
            else
                pUse->GetInteractionAt(0)->SetInteractScript(
                    gCScriptProxyAIFunction(bCString("InventoryUse_Player_Light")));
            bScroll = g_SampleSaveAndReleaseTemplate(pScroll, g_pcSampleLightScrollName) && bScroll;
        }
        return g_SampleSaveAndReleaseTemplate(pLight, g_pcSampleMagicLightName) && bDone && bScroll && pScroll;
    }

    // A scroll of a spell the player puts on himself: read from the
    // inventory it is used up and wraps him in the spell's status effect
    // for its time (protection raises his protections; sprinting and the
    // berserker's rage are effects of the same kind, so a new one ends the
    // one that runs).
    bool MagicWriteStatusScroll(char const * a_pcName, TSI32 a_iValue, char const * a_pcUseScript)
    {
        bool               bDone   = true;
        eCTemplateEntity * pScroll = MagicNewItem(a_pcName, gEItemUseType_None, a_iValue, bDone);
        if (!pScroll)
            return false;
        g_SampleAddInteractionUse(*pScroll, gEInteractionUseType_Item, {gEInteractionType_InventoryUse_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pScroll->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            bDone = false;
        else
            pUse->GetInteractionAt(0)->SetInteractScript(gCScriptProxyAIFunction(bCString(a_pcUseScript)));
        return g_SampleSaveAndReleaseTemplate(pScroll, a_pcName) && bDone;
    }

    // A summoning: used from the inventory it goes into the cast slot and
    // starts the cast state, whose aim is the ground the camera looks at
    // (the focus mode "summon"); the cast conjures its creature there, paid
    // from his mana (the skeleton, the illusion or the inferno, each by its
    // start task), and sends the one conjured before away. It is kept.
    bool MagicWriteSummonSpell(char const * a_pcName, char const * a_pcStartTask, TSI32 a_iMana)
    {
        bool               bDone  = true;
        eCTemplateEntity * pSpell = MagicNewItem(a_pcName, gEItemUseType_Cast, 80, bDone);
        if (!pSpell)
            return false;
        auto * pCast = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
        pCast->PostInitializeProperties();
        pCast->AccessManaCost()  = a_iMana;
        pCast->AccessStartTask() = bCString(a_pcStartTask);
        pCast->AccessFocusMode() = bCString("summon");
        bDone                    = pSpell->AddPropertySet(pCast) && bDone;
        pCast->ReleaseReference();
        if (auto * pItem = static_cast<gCItem_PS *>(pSpell->GetPropertySet(eEPropertySetType_Item)))
            pItem->AccessCanEquipScript() = eCScriptProxyScript(bCString("CanEquipCastItem"));
        g_SampleAddInteractionUse(*pSpell, gEInteractionUseType_Item, {gEInteractionType_InventoryUse_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pSpell->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            bDone = false;
        else
        {
            // Taken up without asking for the mana: the cast asks, and
            // without it fails.
            pUse->GetInteractionAt(0)->SetCanInteractScript(
                eCScriptProxyScript(bCString("CanInventoryUse_Player_ProjectileSpell")));
            pUse->GetInteractionAt(0)->SetInteractScript(gCScriptProxyAIFunction(bCString("InventoryUse_Player_Cast")));
        }
        return g_SampleSaveAndReleaseTemplate(pSpell, a_pcName) && bDone;
    }

    // The interaction component's interactions in order, each with its
    // test, pre-interaction and interaction (an empty name sets none).
    struct SMagicUse
    {
        gEInteractionType m_enuType;
        char const *      m_pcCan;
        char const *      m_pcPre;
        char const *      m_pcInteract;
    };
    bool MagicSetUses(eCEntity & a_Entity, gEInteractionUseType a_enuUseType, SMagicUse const (&a_arrUses)[2])
    {
        g_SampleAddInteractionUse(a_Entity, a_enuUseType, {a_arrUses[0].m_enuType, a_arrUses[1].m_enuType});
        auto * pUse = static_cast<gCInteraction_PS *>(a_Entity.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 2)
            return false;
        for (TSI32 i = 0; i < 2; ++i)
        {
            SMagicUse const & Use          = a_arrUses[i];
            gCInteraction *   pInteraction = pUse->GetInteractionAt(i);
            if (*Use.m_pcCan)
                pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(Use.m_pcCan)));
            if (*Use.m_pcPre)
                pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(Use.m_pcPre)));
            if (*Use.m_pcInteract)
                pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(Use.m_pcInteract)));
        }
        return true;
    }

    bool MagicAddMesh(eCEntity & a_Entity, char const * a_pcMesh)
    {
        auto * pMesh = static_cast<eCMesh_PS *>(eCMesh_PS::CreateObject());
        pMesh->PostInitializeProperties();
        pMesh->SetMeshFileName(bCString(a_pcMesh));
        bool const bDone = a_Entity.AddPropertySet(pMesh);
        pMesh->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // A body of the collision shapes: a box of that half size standing on
    // the ground, in the group given.
    bool MagicAddBox(eCEntity & a_Entity, eECollisionGroup a_enuGroup, eEShapeGroup a_enuShapes,
                     bCVector const & a_vecHalf)
    {
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = a_enuGroup;
        pShapes->AccessRange() = eEPhysicRangeType_World;
        bool const bDone       = pShapes->AddShape(eECollisionShapeType_Box, a_enuShapes,
                                                   bCVector(0.0f, a_vecHalf.GetY(), 0.0f), a_vecHalf) == bEResult_Ok &&
                           a_Entity.AddPropertySet(pShapes);
        pShapes->ReleaseReference();
        return bDone;
    }

    // A spell of the cast slot that is cast at an object: used from the
    // inventory (while the player can pay for it) or from the quick bar it
    // goes into the cast slot and the cast state holds it in his left hand,
    // the focus in its own mode (what the spell can work on); the primary
    // key casts it at the focused object, whose magic use carries it out,
    // paid from his mana. The spell is kept.
    bool MagicWriteObjectSpell(char const * a_pcName, char const * a_pcFocusMode, TSI32 a_iMana, TSI32 a_iValue = 70,
                               char const * a_pcStartTask = "PS_Cast_Interact")
    {
        bool               bDone  = true;
        eCTemplateEntity * pSpell = MagicNewItem(a_pcName, gEItemUseType_Cast, a_iValue, bDone);
        if (!pSpell)
            return false;
        auto * pCast = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
        pCast->PostInitializeProperties();
        pCast->AccessManaCost()  = a_iMana;
        pCast->AccessStartTask() = bCString(a_pcStartTask);
        pCast->AccessFocusMode() = bCString(a_pcFocusMode);
        bDone                    = pSpell->AddPropertySet(pCast) && bDone;
        pCast->ReleaseReference();
        if (auto * pItem = static_cast<gCItem_PS *>(pSpell->GetPropertySet(eEPropertySetType_Item)))
            pItem->AccessCanEquipScript() = eCScriptProxyScript(bCString("CanEquipCastItem"));
        SMagicUse const arrUses[] = {
            {gEInteractionType_InventoryUse_Player, "CanInventoryUse_Player_FocusSpell", "",
             "InventoryUse_Player_Cast"},
            {gEInteractionType_QuickUse_Player, "CanQuickUse_Player", "", "QuickUse_Player_Cast"},
        };
        bDone = MagicSetUses(*pSpell, gEInteractionUseType_Item, arrUses) && bDone;
        return g_SampleSaveAndReleaseTemplate(pSpell, a_pcName) && bDone;
    }

    // The joke spell, of the cast slot: its focus mode "joke" finds a
    // human who can see the caster, and the cast makes him wonder and
    // laugh before he goes back to what he did.
    bool MagicWriteJokeSpell()
    {
        return MagicWriteObjectSpell(g_pcSampleJokeSpellName, "joke", g_iMagicJokeMana, 40, "PS_Cast_Joke");
    }

    // The scroll of levitation: read from the inventory (an instant spell:
    // the test asks for its mana, of which it needs none) it is used up and
    // lifts the player's feet off the ground for the spell's time, rising
    // while he holds the up key; the secondary key sets him down again.
    bool MagicWriteLevitationScroll()
    {
        bool               bDone   = true;
        eCTemplateEntity * pScroll = MagicNewItem(g_pcSampleLevitationName, gEItemUseType_None, 30, bDone);
        if (!pScroll)
            return false;
        auto * pCast = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
        pCast->PostInitializeProperties();
        bDone = pScroll->AddPropertySet(pCast) && bDone;
        pCast->ReleaseReference();
        g_SampleAddInteractionUse(*pScroll, gEInteractionUseType_Item, {gEInteractionType_InventoryUse_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pScroll->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            bDone = false;
        else
        {
            pUse->GetInteractionAt(0)->SetCanInteractScript(
                eCScriptProxyScript(bCString("CanInventoryUse_Player_InstantSpell")));
            pUse->GetInteractionAt(0)->SetInteractScript(
                gCScriptProxyAIFunction(bCString("InventoryUse_Player_Levitate")));
        }
        return g_SampleSaveAndReleaseTemplate(pScroll, g_pcSampleLevitationName) && bDone;
    }

    // The loose stone (the play script lays it on the ground): an item
    // taken by hand, or pulled by the telekinesis spell, whose body then
    // hovers to the caster and is taken once there.
    bool MagicWriteLooseStone()
    {
        eCTemplateEntity * pStone =
            g_SampleCreateItemTemplate(g_pcSampleLooseStoneName, gEItemCategory_Misc, 2, "stone");
        if (!pStone)
            return false;
        bool   bDone = MagicAddMesh(*pStone, g_pcMagicStoneMesh);
        auto * pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
        pBody->PostInitializeProperties();
        pBody->AccessTotalMass() = 4.0f;
        bDone                    = pStone->AddPropertySet(pBody) && bDone;
        pBody->ReleaseReference();
        bDone = MagicAddBox(*pStone, eECollisionGroup_Item_World, eEShapeGroup_Dynamic, bCVector(15.0f)) && bDone;
        SMagicUse const arrUses[] = {
            {gEInteractionType_Interact_Player, "CanInteract_Player_TakeItem_NotInSlot", "PreInteract_Player_Goto",
             "Interact_Player_TakeItem"},
            {gEInteractionType_Magic, "CanInteract_Magic_Item", "PreInteract_Magic_Item", "Telekinesis_Item"},
        };
        bDone = MagicSetUses(*pStone, gEInteractionUseType_Item, arrUses) && bDone;
        bDone = g_SampleSaveItemTemplate(*pStone, g_pcSampleLooseStoneName) && bDone;
        g_SampleReleaseItemTemplate(pStone);
        return bDone;
    }

    // The sealed chest (the play script puts it down): a lock without a
    // key that no hand opens here, but the open-lock spell does.
    bool MagicWriteSealedChest()
    {
        eCTemplateEntity * pChest = g_SampleCreateTemplate(g_pcSampleSealedChestName);
        if (!pChest)
            return false;
        bool bDone = MagicAddMesh(*pChest, g_pcMagicChestMesh) &&
                     MagicAddBox(*pChest, eECollisionGroup_Static, eEShapeGroup_Static, bCVector(50.0f, 30.0f, 35.0f));
        auto * pLock              = static_cast<gCLock_PS *>(gCLock_PS::CreateObject());
        pLock->AccessStatus()     = gELockStatus_Locked;
        pLock->AccessDifficulty() = g_iMagicSealedDifficulty;
        bDone                     = pChest->AddPropertySet(pLock) && bDone;
        pLock->ReleaseReference();
        SMagicUse const arrUses[] = {
            {gEInteractionType_Interact_Player, "CanInteract_Player_AlreadyUsed", "", ""},
            {gEInteractionType_Magic, "CanInteract_Magic_Lock", "", "Interact_Magic_Lock"},
        };
        bDone = MagicSetUses(*pChest, gEInteractionUseType_Chest, arrUses) && bDone;
        return g_SampleSaveAndReleaseTemplate(pChest, g_pcSampleSealedChestName) && bDone;
    }

    // A lever out of reach (the play script sets it down) that only the
    // telekinesis spell works: up to down and back.
    bool MagicWriteSpellLever()
    {
        eCTemplateEntity * pLever = g_SampleCreateTemplate(g_pcSampleSpellLeverName);
        if (!pLever)
            return false;
        bool bDone = MagicAddMesh(*pLever, g_pcMagicLeverMesh) &&
                     MagicAddBox(*pLever, eECollisionGroup_Static, eEShapeGroup_Static, bCVector(10.0f, 100.0f, 10.0f));
        auto *              pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pUp    = pGraph->InsertNewState(bCString("Up"));
        gCStateGraphState * pDown  = pGraph->InsertNewState(bCString("Down"));
        if (pUp && pDown)
        {
            pUp->AddTransition(pDown);
            pDown->AddTransition(pUp);
        }
        pGraph->SetDefaultState(bCString("Up"));
        bDone = pUp && pDown && pLever->AddPropertySet(pGraph) && bDone;
        pGraph->ReleaseReference();
        SMagicUse const arrUses[] = {
            {gEInteractionType_Interact_Player, "CanInteract_Player_AlreadyUsed", "", ""},
            {gEInteractionType_Magic, "CanInteract_Magic_Lever", "PreInteract_Magic_Object", "Telekinesis_Lever"},
        };
        bDone = MagicSetUses(*pLever, gEInteractionUseType_Lever, arrUses) && bDone;
        return g_SampleSaveAndReleaseTemplate(pLever, g_pcSampleSpellLeverName) && bDone;
    }

    // The mage: a human of the sample's walker whom the player talks to;
    // not placed in the world (the play script brings him in).
    bool MagicWriteMageTemplate()
    {
        return g_SampleWriteTalkerTemplate(g_pcSampleMageName);
    }

    // The mage's apprentice, who stands still as the spells' target: a
    // human who fights as a "Human" of the combat library, with plenty of
    // hit points, and a body that a spell's flight stops at (a box about
    // his size, which pushes nothing: a ray meets a box of the collision
    // shapes, where his actor has no collision mesh).
    bool MagicWriteApprenticeTemplate()
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(g_pcSampleApprenticeName);
        if (!pTemplate)
            return false;
        auto *                      pCombat    = new gCCombatSystem_PS;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        auto *                      pSkills    = new gCSkills_PS;
        eCEntityPropertySet * const arrSets[]  = {
             new gCCharacterMovement_PS, pNpc,    pSkills,    new gCScriptRoutine_PS,
             new gCNavigation_PS,        pCombat, pAnimation, new gCInventory_PS};
        bool bDone = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pCombat)
                pCombat->SetCombatSpecies(bCString("Human"));
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
            if (pSet == pNpc)
                pNpc->AccessSpecies() = gESpecies_Human;
            if (pSet == pSkills)
            {
                pSkills->SetSkillBaseValue(gESkill_Atrib_HP, g_iMagicApprenticeHitPoints);
                pSkills->SetSkillValue(gESkill_Atrib_HP, g_iMagicApprenticeHitPoints);
            }
            bDone = pTemplate->AddPropertySet(pSet) && bDone;
            pSet->ReleaseReference();
        }
        auto * pShapes                   = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup()           = eECollisionGroup_NPC;
        pShapes->AccessRange()           = eEPhysicRangeType_World;
        pShapes->AccessDisableResponse() = true;
        pShapes->AccessHitByProjectile() = true;
        bDone = pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Movement, bCVector(0.0f, 50.0f, 0.0f),
                                  bCVector(25.0f, 50.0f, 25.0f)) == bEResult_Ok &&
                pTemplate->AddPropertySet(pShapes) && bDone;
        pShapes->ReleaseReference();
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        return g_SampleSaveAndReleaseTemplate(pTemplate, g_pcSampleApprenticeName) && bDone;
    }

    // A conjured creature, "Illusion" or "Inferno" (the summoning spells
    // spawn them by these names): a character of the sample's walker whose
    // routine the summoning sets. The inferno burns by its damage component,
    // fire of its strike's amount (whose script has the victim stumble
    // where he burns, or fall); the illusion does no harm.
    bool MagicWriteConjuredTemplate(char const * a_pcName, TSI32 a_iDamage)
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_pcName);
        if (!pTemplate)
            return false;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        eCEntityPropertySet * const arrSets[]  = {
             new gCCharacterMovement_PS, pNpc, new gCSkills_PS, new gCScriptRoutine_PS, new gCNavigation_PS, pAnimation};
        bool bDone = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
            if (pSet == pNpc)
                pNpc->AccessSpecies() = gESpecies_Human;
            bDone = pTemplate->AddPropertySet(pSet) && bDone;
            pSet->ReleaseReference();
        }
        if (a_iDamage > 0)
        {
            auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            pDamage->PostInitializeProperties();
            pDamage->AccessDamageAmount() = a_iDamage;
            pDamage->AccessDamageType()   = bTPropertyContainer<gEDamageType>(gEDamageType_Fire);
            pDamage->AccessDamageScript() = eCScriptProxyScript(bCString("DoInfernoDamage"));
            bDone                         = pTemplate->AddPropertySet(pDamage) && bDone;
            pDamage->ReleaseReference();
        }
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        return g_SampleSaveAndReleaseTemplate(pTemplate, a_pcName) && bDone;
    }

    gCInfo * MagicNewChoice(gEInfoCondType a_enuCondition, TSU32 a_u32SortID)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(g_pcSampleMageName));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        pInfo->SetSortID(a_u32SortID);
        return pInfo;
    }

    void MagicAddGive(gCInfo & a_Info, eCTemplateEntity * a_pItem)
    {
        auto * pGive = static_cast<gCInfoCommandGive *>(gCInfoCommandGive::CreateObject());
        pGive->SetEntity1(bCString("npc"));
        pGive->SetEntity2(bCString("player"));
        pGive->SetItem(eCTemplateEntityProxy(a_pItem));
        pGive->SetAmount(1);
        a_Info.InsertComSeqItem(pGive);
        pGive->ReleaseReference();
    }
} // namespace

bool g_SampleWriteObjectSpell(char const * a_pcName, char const * a_pcFocusMode, TSI32 a_iMana, TSI32 a_iValue)
{
    return MagicWriteObjectSpell(a_pcName, a_pcFocusMode, a_iMana, a_iValue);
}

void g_SetSampleMagicSkills(gCSkills_PS & a_Skills)
{
    a_Skills.SetSkillBaseValue(gESkill_Atrib_MP, g_iMagicHeroMana);
    a_Skills.SetSkillValue(gESkill_Atrib_MP, g_iMagicHeroMana);
}

bool g_WriteSampleMagicDocuments()
{
    bool bDone = g_SampleWriteVoiceLines(g_arrMagicVoiceLines);
    if (!g_SampleMakeRawFolder(gCInfo::GetClassRawPath()))
        return false;
    eCTemplateEntity * arrSpells[std::size(g_arrMagicBalls)] = {};
    eCTemplateEntity * arrBalls[std::size(g_arrMagicBalls)]  = {};
    for (size_t i = 0; i < std::size(g_arrMagicBalls); ++i)
    {
        arrBalls[i]  = MagicWriteBall(g_arrMagicBalls[i], bDone);
        arrSpells[i] = MagicWriteSpell(g_arrMagicBalls[i], arrBalls[i], bDone);
    }
    bDone = MagicWriteMageTemplate() && bDone;
    bDone = MagicWriteApprenticeTemplate() && bDone;
    bDone = g_WriteSampleRangedFoeTemplates(arrSpells[0]) && bDone;
    bDone = MagicWriteLightScroll() && bDone;
    bDone = MagicWriteSummonSpell(g_pcSampleSummonSkeletonName, "PS_Summon_Skeleton", g_iMagicSummonMana) && bDone;
    bDone = MagicWriteSummonSpell(g_pcSampleSummonIllusionName, "PS_Summon_Illusion", g_iMagicIllusionMana) && bDone;
    bDone = MagicWriteSummonSpell(g_pcSampleSummonInfernoName, "PS_Summon_Inferno", g_iMagicInfernoMana) && bDone;
    bDone = MagicWriteConjuredTemplate("Illusion", 0) && bDone;
    bDone = MagicWriteConjuredTemplate("Inferno", g_iMagicInfernoDamage) && bDone;
    bDone = MagicWriteJokeSpell() && bDone;
    bDone = MagicWriteObjectSpell(g_pcSampleTelekinesisName, "telekinesis", g_iMagicTelekinesisMana) && bDone;
    bDone = MagicWriteObjectSpell(g_pcSampleOpenLockName, "magicopen", g_iMagicOpenLockMana) && bDone;
    bDone = MagicWriteLevitationScroll() && bDone;
    bDone = MagicWriteLooseStone() && bDone;
    bDone = MagicWriteSealedChest() && bDone;
    bDone = MagicWriteSpellLever() && bDone;
    // The stone a hand's width high, the chest knee-high, the lever a post
    // two metres tall.
    bDone =
        g_SampleWriteBoxMesh(g_pcMagicTorchMesh, bCBox(bCVector(-5.0f, 0.0f, -25.0f), bCVector(5.0f, 10.0f, 25.0f))) &&
        bDone;
    bDone = g_SampleWriteBoxMesh(g_pcMagicStoneMesh,
                                 bCBox(bCVector(-15.0f, 0.0f, -15.0f), bCVector(15.0f, 30.0f, 15.0f))) &&
            bDone;
    bDone = g_SampleWriteBoxMesh(g_pcMagicChestMesh,
                                 bCBox(bCVector(-50.0f, 0.0f, -35.0f), bCVector(50.0f, 60.0f, 35.0f))) &&
            bDone;
    bDone = g_SampleWriteBoxMesh(g_pcMagicLeverMesh,
                                 bCBox(bCVector(-10.0f, 0.0f, -10.0f), bCVector(10.0f, 200.0f, 10.0f))) &&
            bDone;
    bDone = MagicWriteStatusScroll(g_pcSampleProtectionScrollName, 20, "InventoryUse_Player_Protection") && bDone;
    bDone = MagicWriteStatusScroll(g_pcSampleSprintScrollName, 20, "InventoryUse_Player_Sprint") && bDone;
    bDone = MagicWriteStatusScroll(g_pcSampleBerserkerScrollName, 25, "InventoryUse_Player_Berserker") && bDone;
    // The lesson: the mage hands over both spells and teaches his frost
    // magic; once given, it is not offered again. The farewell ends the
    // talk.
    {
        gCInfo * pInfo = MagicNewChoice(gEInfoCondType_General, 40);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Mage_Lesson_Ask"));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey("INFO_Sample_Mage_Lesson"));
        for (eCTemplateEntity * pSpell : arrSpells)
            if (pSpell)
                MagicAddGive(*pInfo, pSpell);
        auto * pTeach = static_cast<gCInfoCommandTeach *>(gCInfoCommandTeach::CreateObject());
        pTeach->SetEntity1(bCString("player"));
        pTeach->SetTeachSkill(gCSkillValue(gESkill_Magic_Frost, 1));
        pInfo->InsertComSeqItem(pTeach);
        pTeach->ReleaseReference();
        bDone = g_SampleSaveInfo(pInfo, "Sample_Mage_Lesson") && bDone;
    }
    {
        gCInfo * pInfo = MagicNewChoice(gEInfoCondType_End, 41);
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Mage_Farewell"));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Mage_Farewell") && bDone;
    }
    {
        eCTemplateEntity * pMissile = MagicWriteBall(g_MagicMissile, bDone);
        eCTemplateEntity * pSpell   = MagicWriteSpell(g_MagicMissile, pMissile, bDone, "PS_MagicMissile");
        bDone                       = g_SampleSaveAndReleaseTemplate(pSpell, g_MagicMissile.m_pcSpell) && bDone;
        bDone                       = g_SampleSaveAndReleaseTemplate(pMissile, g_MagicMissile.m_pcBall) && bDone;
    }
    // Saved once the infos that name them are written.
    for (size_t i = 0; i < std::size(g_arrMagicBalls); ++i)
    {
        bDone = g_SampleSaveAndReleaseTemplate(arrSpells[i], g_arrMagicBalls[i].m_pcSpell) && bDone;
        bDone = g_SampleSaveAndReleaseTemplate(arrBalls[i], g_arrMagicBalls[i].m_pcBall) && bDone;
    }
    return bDone;
}

bool g_SampleAddWorldTorchUses(eCTemplateEntity & a_Torch)
{
    // Put down in the world, it is found by its mesh, a stick half a metre
    // long, and taken up again by hand where he stands. (No body: lying where the player
    // put it down, it stays out of every other character's way.)
    bool const bMesh = MagicAddMesh(a_Torch, g_pcMagicTorchMesh);
    auto *     pUse  = static_cast<gCInteraction_PS *>(a_Torch.GetPropertySet(eEPropertySetType_Interaction));
    if (!pUse)
        return false;
    auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
    pInteraction->AccessType() = gEInteractionType_Interact_Player;
    pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_TakeItem_TorchBurning")));
    pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_TakeItem_TorchBurning")));
    pUse->AddInteraction(pInteraction);
    pInteraction->ReleaseReference(); // the component holds its own reference
    return bMesh;
}
