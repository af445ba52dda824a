// The sample's animals and creatures: characters of the game's species that
// a play script spawns and kills, and whose bodies the player plunders.
#include "tools/sampleworld/ts_sample_fauna.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_talk.h"

namespace
{
    struct SFaunaCreature
    {
        char const * m_pcName;
        gESpecies    m_enuSpecies;
        char const * m_pcPlunder; // the test that fills its body once
        TSI32        m_iHitPoints;
        bool         m_bMonster; // a monster's damage, else an animal's
    };

    // The kinds whose plunder the script library knows, the tame ones first.
    // The wolf and the boar come twice: the hunt takes one of each before
    // the player can take trophies and one after. The ghoul and the giant
    // bug have no species of their own in the game's list: the ghoul walks
    // as a ghost, the bug as a mantis; the undead ash beast is an ash beast.
    SFaunaCreature const g_arrFaunaCreatures[] = {
        {"Sample_Chicken", gESpecies_Chicken, "CanInteract_Player_Chicken", 10, false},
        {"Sample_Pig", gESpecies_Pig, "CanInteract_Player_Pig", 40, false},
        {"Sample_Cow", gESpecies_Cow, "CanInteract_Player_Cow", 80, false},
        {"Sample_Wolf", gESpecies_Wolf, "CanInteract_Player_Wolf", 60, false},
        {"Sample_PackWolf", gESpecies_Wolf, "CanInteract_Player_Wolf", 60, false},
        {"Sample_Boar", gESpecies_Boar, "CanInteract_Player_Boar", 70, false},
        {"Sample_OldBoar", gESpecies_Boar, "CanInteract_Player_Boar", 90, false},
        {"Sample_Stingrat", gESpecies_Stingrat, "CanInteract_Player_Stingrat", 30, false},
        {"Sample_Vulture", gESpecies_Vulture, "CanInteract_Player_Vulture", 30, false},
        {"Sample_Dragonfly", gESpecies_Dragonfly, "CanInteract_Player_Dragonfly", 50, true},
        {"Sample_GiantBug", gESpecies_Mantis, "CanInteract_Player_GiantBug", 80, true},
        {"Sample_Rotworm", gESpecies_Rotworm, "CanInteract_Player_Rotworm", 120, true},
        {"Sample_Ghoul", gESpecies_Ghost, "CanInteract_Player_Ghul", 100, true},
        {"Sample_Brontok", gESpecies_Brontok, "CanInteract_Player_Brontok", 400, true},
        {"Sample_Scorpion", gESpecies_Scorpion, "CanInteract_Player_GiantScorpion", 200, true},
        {"Sample_SwampMummy", gESpecies_Swampmummy, "CanInteract_Player_SwampMummy", 150, true},
        {"Sample_Gnome", gESpecies_Gnome, "CanInteract_Player_Gnome", 50, true},
        {"Sample_LizardScout", gESpecies_Lizard, "CanInteract_Player_LizardScout", 120, true},
        {"Sample_Ogre", gESpecies_Ogre, "CanInteract_Player_Ogre", 300, true},
        {"Sample_AshBeast", gESpecies_Ashbeast, "CanInteract_Player_AshBeast", 500, true},
        {"Sample_UndeadAshBeast", gESpecies_Ashbeast, "CanInteract_Player_UndeadAshBeast", 400, true},
        {"Sample_Nautilus", gESpecies_Nautilus, "CanInteract_Player_Nautilus", 60, false},
    };

    // What the plunder hands out that the sample had no item of: meat and
    // hides, the trophies and the recipes that teach their taking, and the
    // gnome's beet. Not the healing draughts the lizard's, the ogre's and
    // the arena skeleton's rows name: the skeleton of the village story
    // would carry them, and a hurt character of the sample's routines
    // drinks one where its template is there, which would change the
    // stories already told.
    struct SFaunaItem
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
        TSI32          m_iGoldValue;
    };
    SFaunaItem const g_arrFaunaItems[] = {
        {"It_Chicken_Raw", gEItemCategory_Consumable, 2},
        {"It_Meat_Raw", gEItemCategory_Consumable, 3},
        {"It_Teeth", gEItemCategory_Misc, 5},
        {"It_Claw", gEItemCategory_Misc, 8},
        {"It_ColdHeart", gEItemCategory_Misc, 30},
        {"It_MothPowder", gEItemCategory_Misc, 6},
        {"It_Fur_Wolf", gEItemCategory_Misc, 15},
        {"It_Fur_Boar", gEItemCategory_Misc, 12},
        {"It_Tusk", gEItemCategory_Misc, 20},
        {"It_Sting", gEItemCategory_Misc, 18},
        {"It_Wings_Dragonfly", gEItemCategory_Misc, 16},
        {"It_Wing_Dragonfly", gEItemCategory_Misc, 16},
        {"It_Claw_Rotworm", gEItemCategory_Misc, 25},
        {"It_Horn_Brontok", gEItemCategory_Misc, 40},
        {"It_Claw_Scorpion", gEItemCategory_Misc, 22},
        {"It_Sting_Scorpion", gEItemCategory_Misc, 30},
        {"It_Recipe_Horn", gEItemCategory_Written, 50},
        {"It_Recipe_Tusk", gEItemCategory_Written, 50},
        {"It_Recipe_Sting", gEItemCategory_Written, 50},
        {"It_Recipe_Wing", gEItemCategory_Written, 50},
        {"It_Recipe_Rotworm", gEItemCategory_Written, 50},
        {"It_Beet", gEItemCategory_Consumable, 2},
        {"It_Heart_Ashbeast", gEItemCategory_Misc, 60},
        {"It_Fur_AshBeast", gEItemCategory_Misc, 45},
        {"It_Shell_Nautilus", gEItemCategory_Misc, 10},
    };

    bool FaunaWriteItem(SFaunaItem const & a_Item)
    {
        eCTemplateEntity * pTemplate =
            g_SampleCreateItemTemplate(a_Item.m_pcName, a_Item.m_enuCategory, a_Item.m_iGoldValue, "");
        if (!pTemplate)
            return false;
        bool const bSaved = g_SampleSaveItemTemplate(*pTemplate, a_Item.m_pcName);
        g_SampleReleaseItemTemplate(pTemplate);
        return bSaved;
    }

    // A creature of the sample's walker (its moves are the human's: the
    // combat library has no other species), its hit points full, its
    // pockets empty until its plunder test fills them, and the player's use
    // of its body once it is dead: the test, then the use that takes all
    // without the loot page. It shows the walker's actor alone, as the
    // brawlers do: given the villagers' figure mesh as well, a creature that
    // had not moved since its spawn (a hen, a cow, a body killed where it
    // came in) was never found by the focus.
    bool FaunaWriteCreature(SFaunaCreature const & a_Creature)
    {
        bool               bDone     = true;
        eCTemplateEntity * pTemplate = g_SampleCreateWalkerCreature(
            a_Creature.m_pcName, "Human", a_Creature.m_enuSpecies,
            a_Creature.m_bMonster ? gEDamageCalculationType_Monster : gEDamageCalculationType_Normal,
            a_Creature.m_iHitPoints, -1, bDone);
        if (!pTemplate)
            return false;
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        auto * pUse = static_cast<gCInteraction_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction));
        if (pUse)
        {
            auto * pLoot        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            pLoot->AccessType() = gEInteractionType_Interact_Player;
            pLoot->SetCanInteractScript(eCScriptProxyScript(bCString(a_Creature.m_pcPlunder)));
            pLoot->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_AutoLoot")));
            pUse->AddInteraction(pLoot);
            pLoot->ReleaseReference();
        }
        return g_SampleSaveAndReleaseTemplate(pTemplate, a_Creature.m_pcName) && pUse && bDone;
    }
} // namespace

eCTemplateEntity * g_SampleCreateWalkerCreature(char const * a_pcName, char const * a_pcCombatSpecies,
                                                gESpecies a_enuSpecies, gEDamageCalculationType a_enuDamage,
                                                TSI32 a_iHitPoints, TSI32 a_iStrength, bool & a_bDone)
{
    eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_pcName);
    if (!pTemplate)
        return nullptr;
    auto *                      pCombat    = new gCCombatSystem_PS;
    auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
    auto *                      pNpc       = new gCNPC_PS;
    auto *                      pSkills    = new gCSkills_PS;
    eCEntityPropertySet * const arrSets[]  = {new gCCharacterMovement_PS, pNpc,    pSkills,    new gCScriptRoutine_PS,
                                              new gCNavigation_PS,        pCombat, pAnimation, new gCInventory_PS};
    for (eCEntityPropertySet * pSet : arrSets)
    {
        pSet->PostInitializeProperties();
        if (pSet == pCombat)
            pCombat->SetCombatSpecies(bCString(a_pcCombatSpecies));
        if (pSet == pAnimation)
            pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
        if (pSet == pNpc)
        {
            pNpc->AccessSpecies()               = a_enuSpecies;
            pNpc->AccessDamageCalculationType() = a_enuDamage;
        }
        if (pSet == pSkills)
        {
            for (gESkill enuSkill : {gESkill_Stat_HP, gESkill_Atrib_HP})
            {
                pSkills->SetSkillBaseValue(enuSkill, a_iHitPoints);
                pSkills->SetSkillValue(enuSkill, a_iHitPoints);
            }
            if (a_iStrength >= 0)
            {
                pSkills->SetSkillBaseValue(gESkill_Stat_STR, a_iStrength);
                pSkills->SetSkillValue(gESkill_Stat_STR, a_iStrength);
            }
        }
        a_bDone = pTemplate->AddPropertySet(pSet) && a_bDone;
        pSet->ReleaseReference(); // the template holds its own reference
    }
    return pTemplate;
}

bool g_WriteSampleFaunaTemplates()
{
    bool bDone = true;
    for (SFaunaItem const & Item : g_arrFaunaItems)
        bDone = FaunaWriteItem(Item) && bDone;
    for (SFaunaCreature const & Creature : g_arrFaunaCreatures)
        bDone = FaunaWriteCreature(Creature) && bDone;
    return bDone;
}
