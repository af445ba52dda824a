#include "ts_sample_trade.h"

#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_info.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "ts_sample_talk.h"

char const * const g_pcSampleTraderTemplateName = "Sample_Trader";
char const * const g_pcSampleLanternName        = "It_Sample_Lantern";

namespace
{
    // He sells at one and a half times an item's value and buys at half
    // of it: a lantern (worth 8) costs the player 12 of his 30 gold; the
    // sword (worth 50) is beyond him.
    TSF32 const g_fTraderPurchaseModifier = 1.5f;
    TSF32 const g_fTraderSaleModifier     = 0.5f;

    SSampleVoiceLine const g_arrTradeVoiceLines[] = {
        {"INFO_Sample_Trader_Trade", {160.0, 150.0, 170.0}, 4},
        // The player's own lines, in his voice.
        {"INFO_Sample_Trader_Trade_Ask", {180.0, 195.0}, 3},
        {"INFO_Sample_Trader_Farewell", {190.0}, 2},
    };

    // The pedlar: a human of the sample's walker whom the player talks to,
    // with his goods as trade stacks; not placed in the world (the play
    // script brings him in).
    bool WriteTraderTemplate()
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(g_pcSampleTraderTemplateName);
        if (!pTemplate)
            return false;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        auto *                      pDialog    = new gCDialog_PS;
        auto *                      pInventory = new gCInventory_PS;
        eCEntityPropertySet * const arrSets[]  = {
             new gCCharacterMovement_PS, pNpc,    new gCSkills_PS, new gCScriptRoutine_PS,
             new gCNavigation_PS,        pDialog, pAnimation,      pInventory};
        bool bAdded = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
            if (pSet == pNpc)
                pNpc->AccessSpecies() = gESpecies_Human;
            if (pSet == pDialog)
            {
                pDialog->SetTradeEnabled(true);
                pDialog->SetPurchaseModifier(g_fTraderPurchaseModifier);
                pDialog->SetSaleModifier(g_fTraderSaleModifier);
            }
            bAdded = bAdded && pTemplate->AddPropertySet(pSet);
            pSet->ReleaseReference();
        }
        // His goods: three lanterns and a sword, trade stacks (his own
        // stacks would not be offered).
        eCTemplateEntity * pLantern = g_SampleItemTemplate(g_pcSampleLanternName);
        eCTemplateEntity * pSword   = g_SampleItemTemplate("It_Sword");
        bAdded = bAdded && pLantern && pSword && pInventory->CreateItems(pLantern, 3, gEStackType_Trade) >= 0 &&
                 pInventory->CreateItems(pSword, 1, gEStackType_Trade) >= 0;
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        g_SampleAddTalkUse(*pTemplate);
        return g_SampleSaveAndReleaseTemplate(pTemplate, g_pcSampleTraderTemplateName) && bAdded;
    }

    gCInfo * NewChoice(gEInfoCondType a_enuCondition, TSU32 a_u32SortID)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(g_pcSampleTraderTemplateName));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        pInfo->SetSortID(a_u32SortID);
        // Offered at every talk.
        pInfo->SetPermanent(true);
        return pInfo;
    }
} // namespace

bool g_WriteSampleTradeDocuments()
{
    bool bDone = true;
    bDone      = g_SampleWriteVoiceLines(g_arrTradeVoiceLines) && bDone;
    if (!g_SampleMakeRawFolder(gCInfo::GetClassRawPath()))
        return false;
    bDone = WriteTraderTemplate() && bDone;
    // The trade: offered while his dialogue says he trades; the dialogue
    // itself ends the info with the trade page (its trade command), which
    // stays open until the player closes it.
    {
        gCInfo * pInfo = NewChoice(gEInfoCondType_Trade, 30);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Trader_Trade_Ask"));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey("INFO_Sample_Trader_Trade"));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Trader_Trade") && bDone;
    }
    {
        gCInfo * pInfo = NewChoice(gEInfoCondType_End, 31);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Trader_Farewell"));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Trader_Farewell") && bDone;
    }
    return bDone;
}
