// The brawlers: humans who go down under a few fist blows, one to loot and
// one to help up.
#include "tools/sampleworld/ts_sample_brawl.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "tools/sampleworld/ts_sample_talk.h"
#include "tools/sampleworld/ts_sample_trade.h"

char const * const g_pcSampleBrawlerName  = "Sample_Brawler";
char const * const g_pcSampleWrestlerName = "Sample_Wrestler";

namespace
{
    // Fewer hit points than one fist blow of the player's takes: the first
    // hit that lands knocks him down.
    TSI32 const g_iBrawlHitPoints = 60;
    // What the brawler carries, all of it for the taking once he is down.
    TSI32 const g_iBrawlerGold = 40;

    struct SBrawlUse
    {
        char const * m_pcCanInteract;
        char const * m_pcPreInteract; // none: the use begins at once
        char const * m_pcInteract;
    };

    SBrawlUse const g_LootUse = {"CanInteract_Player_Loot", "PreInteract_Player_Loot", "Interact_Player_Loot"};
    SBrawlUse const g_WakeUse = {"CanInteract_Player_WaikUp", nullptr, "Interact_Player_WaikUp"};

    void AddBrawlUse(eCEntity & a_Entity, SBrawlUse const & a_Use)
    {
        auto * pUse = static_cast<gCInteraction_PS *>(a_Entity.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse)
            return;
        auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
        pInteraction->AccessType() = gEInteractionType_Interact_Player;
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(a_Use.m_pcCanInteract)));
        if (a_Use.m_pcPreInteract)
            pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(a_Use.m_pcPreInteract)));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(a_Use.m_pcInteract)));
        pUse->AddInteraction(pInteraction);
        pInteraction->ReleaseReference();
    }

    // A human of the sample's walker who fights as a "Human" of the combat
    // library; the use the player has of him while he is down, and what he
    // carries (gold and a lantern when a_bCarries).
    bool WriteBrawlTemplate(char const * a_pcName, SBrawlUse const & a_Use, bool a_bCarries)
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_pcName);
        if (!pTemplate)
            return false;
        auto *                      pCombat    = new gCCombatSystem_PS;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        auto *                      pSkills    = new gCSkills_PS;
        auto *                      pInventory = new gCInventory_PS;
        eCEntityPropertySet * const arrSets[]  = {
             new gCCharacterMovement_PS, pNpc,    pSkills,    new gCScriptRoutine_PS,
             new gCNavigation_PS,        pCombat, pAnimation, pInventory};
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
                // His most as well: his hit points regrow to it, and helped
                // up he has them all again.
                for (gESkill enuSkill : {gESkill_Stat_HP, gESkill_Atrib_HP})
                {
                    pSkills->SetSkillBaseValue(enuSkill, g_iBrawlHitPoints);
                    pSkills->SetSkillValue(enuSkill, g_iBrawlHitPoints);
                }
            }
            if (pSet == pInventory && a_bCarries)
            {
                eCTemplateEntity * pGold    = g_SampleItemTemplate("It_Gold");
                eCTemplateEntity * pLantern = g_SampleItemTemplate("It_Sample_Lantern");
                bDone = pGold && pLantern && pInventory->CreateItems(pGold, g_iBrawlerGold, gEStackType_Normal) >= 0 &&
                        pInventory->CreateItems(pLantern, 1, gEStackType_Normal) >= 0 && bDone;
            }
            bDone = pTemplate->AddPropertySet(pSet) && bDone;
            pSet->ReleaseReference();
        }
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        AddBrawlUse(*pTemplate, a_Use);
        return g_SampleSaveAndReleaseTemplate(pTemplate, a_pcName) && bDone;
    }
} // namespace

bool g_WriteSampleBrawlTemplates()
{
    bool bDone = WriteBrawlTemplate(g_pcSampleBrawlerName, g_LootUse, true);
    bDone      = WriteBrawlTemplate(g_pcSampleWrestlerName, g_WakeUse, false) && bDone;
    return bDone;
}
