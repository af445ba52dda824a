// The archer and the caster: skeletons who keep their distance and shoot.
#include "tools/sampleworld/ts_sample_ranged.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleSkeletonArcherName = "Sample_SkeletonArcher";
char const * const g_pcSampleSkeletonCasterName = "Sample_SkeletonCaster";
char const * const g_pcSampleCrossbowmanName    = "Sample_SkeletonCrossbowman";

namespace
{
    // As the arena's skeleton: three of the hero's sword blows.
    constexpr TSI32 g_iRangedFoeHitPoints = 300;
    // The size of one stack: 20 arrows are created by a single call and fill the ammunition slot
    // together.
    constexpr TSI32 g_iArcherArrows       = 20;
    constexpr TSI32 g_iCrossbowmanBolts   = 20;
    // Four fire balls of 10.
    constexpr TSI32 g_iCasterMana = 40;

    // What one foe carries. The template pointers are borrowed: nothing here releases them, so the
    // caller must hold them until the foe is written. A null weapon makes the equipping fail,
    // while a null ammunition name means that the weapon alone is enough.
    struct SRangedFoeGear
    {
        eCTemplateEntity * m_pWeapon; // the item put in the slot below
        gEEquipSlot        m_enuWeaponSlot;
        char const *       m_pcAmmo; // none for a spell
        TSI32              m_iAmmo;
        eCTemplateEntity * m_pAmmo;          // the ammunition's template, else found by its name
        gESkill            m_enuWeaponSkill; // the step of it his combat style asks (none: gESkill_None)
    };

    // The item templates the writer holds, found by name.
    eCTemplateEntity * RangedFoeItem(char const * a_pcName)
    {
        // The proxy ends with this call and the plain pointer holds no reference, so the template
        // must be kept alive by its holder while the result is used.
        eCTemplateEntityProxy Proxy;
        Proxy.SetEntity(bCString(a_pcName));
        return Proxy.GetEntity();
    }

    // Creates the weapon's stack, puts it in its slot, then does the same for the ammunition. A
    // negative stack index stands for failure, both for a missing template and for a refused
    // creation, so one test covers the two. A failed weapon ends it before any ammunition is
    // created.
    bool RangedFoeEquip(gCInventory_PS & a_Inventory, SRangedFoeGear const & a_Gear)
    {
        eCTemplateEntity * pWeapon = a_Gear.m_pWeapon;
        TSI32 const        iWeapon = pWeapon ? a_Inventory.CreateItems(pWeapon, 1, gEStackType_Normal) : -1;
        if (iWeapon < 0 || !a_Inventory.EquipStackToSlot(iWeapon, a_Gear.m_enuWeaponSlot))
            return false;
        if (!a_Gear.m_pcAmmo)
            return true;
        // A template passed in wins over the name: the crossbowman's bolts come as a pointer, the
        // archer's arrows are looked up as "It_Arrow".
        eCTemplateEntity * pAmmo = a_Gear.m_pAmmo ? a_Gear.m_pAmmo : RangedFoeItem(a_Gear.m_pcAmmo);
        TSI32 const        iAmmo = pAmmo ? a_Inventory.CreateItems(pAmmo, a_Gear.m_iAmmo, gEStackType_Normal) : -1;
        return iAmmo >= 0 && a_Inventory.EquipStackToSlot(iAmmo, gEEquipSlot_RangedAmmo);
    }

    // A skeleton who fights as a "Human" of the combat library, with the
    // gear and, for a caster, the magic the play asks of him.
    bool WriteRangedFoeTemplate(char const * a_pcName, SRangedFoeGear const & a_Gear, bool a_bCaster)
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_pcName);
        if (!pTemplate)
            return false;
        auto *                      pCombat    = new gCCombatSystem_PS;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        auto *                      pSkills    = new gCSkills_PS;
        auto *                      pInventory = new gCInventory_PS;
        auto *                      pMesh      = new eCMesh_PS;
        // The sets that need values also have a pointer of their own, by which the loop recognises
        // them; the others are added as they were initialised.
        eCEntityPropertySet * const arrSets[]  = {new gCCharacterMovement_PS,
                                                  pNpc,
                                                  pSkills,
                                                  new gCScriptRoutine_PS,
                                                  new gCNavigation_PS,
                                                  pCombat,
                                                  pAnimation,
                                                  pInventory,
                                                  pMesh};
        // A failure is remembered but does not end the loop, so that each set is still offered to
        // the template and its reference released. The calls stand left of "&& bDone" for this
        // reason: the other way round, one failure would skip the later ones.
        bool                        bDone      = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            // Comes before the values below, so that nothing it initialises can overwrite them.
            pSet->PostInitializeProperties();
            if (pSet == pCombat)
                pCombat->SetCombatSpecies(bCString("Human"));
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
            if (pSet == pMesh)
                pMesh->SetMeshFileName(bCString("Sample_Villager._xmsh"));
            if (pSet == pNpc)
            {
                // He is a skeleton by species although his combat set above says "Human": the
                // first makes him a foe, the second gives him the human's fighting styles.
                pNpc->AccessSpecies()               = gESpecies_Skeleton;
                pNpc->AccessDamageCalculationType() = gEDamageCalculationType_Monster;
            }
            if (pSet == pSkills)
            {
                // Base and current value are set alike, here and for the skills below, so that he
                // starts with the full 300.
                pSkills->SetSkillBaseValue(gESkill_Atrib_HP, g_iRangedFoeHitPoints);
                pSkills->SetSkillValue(gESkill_Atrib_HP, g_iRangedFoeHitPoints);
                // Only the crossbowman comes in here, with gESkill_Combat_CrossBow set to 1; the
                // archer and the caster pass gESkill_None.
                if (a_Gear.m_enuWeaponSkill != gESkill_None)
                {
                    pSkills->SetSkillBaseValue(a_Gear.m_enuWeaponSkill, 1);
                    pSkills->SetSkillValue(a_Gear.m_enuWeaponSkill, 1);
                }
                if (a_bCaster)
                {
                    for (gESkill enuMana : {gESkill_Stat_MP, gESkill_Atrib_MP})
                    {
                        pSkills->SetSkillBaseValue(enuMana, g_iCasterMana);
                        pSkills->SetSkillValue(enuMana, g_iCasterMana);
                    }
                    pSkills->SetSkillBaseValue(gESkill_Magic_Circle, 1);
                    pSkills->SetSkillValue(gESkill_Magic_Circle, 1);
                    // The fire magic's first step.
                    pSkills->SetSkillBaseValue(gESkill_Magic_Fireball, 1);
                    pSkills->SetSkillValue(gESkill_Magic_Fireball, 1);
                }
            }
            // The gear goes in before the inventory joins the template. Missing gear makes the
            // result false, but the inventory is added all the same.
            if (pSet == pInventory)
                bDone = RangedFoeEquip(*pInventory, a_Gear) && bDone;
            bDone = pTemplate->AddPropertySet(pSet) && bDone;
            pSet->ReleaseReference();
        }
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        // The save stands first, so the template is saved and released even when a set or the gear
        // failed; the result is then still false.
        return g_SampleSaveAndReleaseTemplate(pTemplate, a_pcName) && bDone;
    }
} // namespace

// The bow and the arrows are found by name, so their templates must be held by then; the fire ball
// is the caller's.
bool g_WriteSampleRangedFoeTemplates(eCTemplateEntity * a_pFireball)
{
    SRangedFoeGear const Bow = {
        RangedFoeItem("It_Bow"), gEEquipSlot_RangedWeapon, "It_Arrow", g_iArcherArrows, nullptr, gESkill_None};
    // With no ammunition name the equipping is done once the spell is in the magic slot, and the
    // count of 0 is never read.
    SRangedFoeGear const Fire  = {a_pFireball, gEEquipSlot_Magic, nullptr, 0, nullptr, gESkill_None};
    bool                 bDone = WriteRangedFoeTemplate(g_pcSampleSkeletonArcherName, Bow, false);
    // The caster is written even when the archer failed.
    bDone                      = WriteRangedFoeTemplate(g_pcSampleSkeletonCasterName, Fire, true) && bDone;
    return bDone;
}

bool g_WriteSampleCrossbowmanTemplate(eCTemplateEntity * a_pCrossbow, eCTemplateEntity * a_pBolts)
{
    // Tested before anything is created, so a missing item leaves no template behind. Without the
    // test, null bolts would fall back to the search for "It_Bolt", and a null crossbow would
    // still save a foe, one with empty hands.
    if (!a_pCrossbow || !a_pBolts)
        return false;
    // The human's crossbow style asks for the crossbow's first step.
    SRangedFoeGear const Crossbow = {a_pCrossbow, gEEquipSlot_RangedWeapon, "It_Bolt", g_iCrossbowmanBolts,
                                     a_pBolts,    gESkill_Combat_CrossBow};
    return WriteRangedFoeTemplate(g_pcSampleCrossbowmanName, Crossbow, false);
}
