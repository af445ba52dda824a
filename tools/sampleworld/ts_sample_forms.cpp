// The player's beast and sea-creature forms: the scrolls that turn him and
// the creatures that take over his control.
#include "tools/sampleworld/ts_sample_forms.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "tools/sampleworld/ts_sample_fauna.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_talk.h"

namespace
{
    // The creatures by the template names the transformation spawns. The
    // beast fights as the combat species "Ashbeast" (its claws are the
    // fists the species names); the sea creature has no fight of its own
    // and keeps the human's fists, which it never swings.
    struct SFormCreature
    {
        char const * m_pcName;
        gESpecies    m_enuSpecies;
        char const * m_pcCombatSpecies;
        TSI32        m_iHitPoints;
        TSI32        m_iStrength;
    };
    SFormCreature const g_arrFormCreatures[] = {
        {"AshBeast", gESpecies_Ashbeast, "Ashbeast", 500, 60},
        {"Nautilus", gESpecies_Nautilus, "Human", 120, 10},
    };

    // The scrolls: read from the inventory, each stops the player first
    // (the transformation's pre-use), then is used up and starts its form.
    struct SFormScroll
    {
        char const * m_pcName;
        char const * m_pcUseScript;
        TSI32        m_iGoldValue;
    };
    SFormScroll const g_arrFormScrolls[] = {
        {"It_Sample_BeastScroll", "InventoryUse_Player_Beast", 120},
        {"It_Sample_ShellScroll", "InventoryUse_Player_Nautilus", 90},
    };

    bool FormWriteScroll(SFormScroll const & a_Scroll)
    {
        eCTemplateEntity * pTemplate =
            g_SampleCreateItemTemplate(a_Scroll.m_pcName, gEItemCategory_Magic, a_Scroll.m_iGoldValue, "paper");
        if (!pTemplate)
            return false;
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_Item, {gEInteractionType_InventoryUse_Player});
        auto * pUse  = static_cast<gCInteraction_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction));
        bool   bDone = pUse && pUse->GetInteractionCount() >= 1;
        if (bDone)
        {
            gCInteraction * pRead = pUse->GetInteractionAt(0);
            pRead->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInventoryUse_Player_Transform")));
            pRead->SetInteractScript(gCScriptProxyAIFunction(bCString(a_Scroll.m_pcUseScript)));
        }
        bDone = g_SampleSaveItemTemplate(*pTemplate, a_Scroll.m_pcName) && bDone;
        g_SampleReleaseItemTemplate(pTemplate);
        return bDone;
    }

    // A character of the walker's actor (the moves its combat species
    // names are the walker's motions), its hit points full and its
    // strength its claws' weight, with the property sets the take-over and
    // the status effect ask for: a routine, movement, navigation, an
    // inventory for its fists and a combat component.
    bool FormWriteCreature(SFormCreature const & a_Creature)
    {
        bool               bDone     = true;
        eCTemplateEntity * pTemplate = g_SampleCreateWalkerCreature(
            a_Creature.m_pcName, a_Creature.m_pcCombatSpecies, a_Creature.m_enuSpecies, gEDamageCalculationType_Monster,
            a_Creature.m_iHitPoints, a_Creature.m_iStrength, bDone);
        if (!pTemplate)
            return false;
        return g_SampleSaveAndReleaseTemplate(pTemplate, a_Creature.m_pcName) && bDone;
    }
} // namespace

bool g_WriteSampleFormTemplates()
{
    bool bDone = true;
    for (SFormScroll const & Scroll : g_arrFormScrolls)
        bDone = FormWriteScroll(Scroll) && bDone;
    for (SFormCreature const & Creature : g_arrFormCreatures)
        bDone = FormWriteCreature(Creature) && bDone;
    return bDone;
}
