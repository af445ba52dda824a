// The sample's travel: a teleport stone, an item the player uses from his
// inventory through the player's teleport script, which reads the
// destination's name from the item's cast information and moves him there
// through its animation and a white screen.

#include "tools/sampleworld/ts_sample_travel.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_talk.h"
#include "tools/sampleworld/ts_sample_treasure.h"

char const * const g_pcSampleTravelChestName    = "Sample_TravelChest";
char const * const g_pcSampleTeleportStoneName  = "It_Sample_TeleportStone";
char const * const g_pcSampleTeleportTargetName = "Sample_TeleportTarget";

namespace
{
    // North-east of the village, off the story's ways and pictures; the
    // destination 40 m west and 35 m south of the start.
    constexpr TSF32 g_fTravelX             = 3000.0f;
    constexpr TSF32 g_fTravelZ             = 1500.0f;
    constexpr TSF32 g_fTravelStepDistance  = 150.0f;
    constexpr TSF32 g_fTravelStandDistance = 100.0f;
    constexpr TSF32 g_fTargetX             = -4000.0f;
    constexpr TSF32 g_fTargetZ             = -3500.0f;

    eCTemplateEntity * g_pTeleportStoneTemplate = nullptr;
} // namespace

bool g_WriteSampleTravelTemplates()
{
    g_ReleaseSampleTravelTemplates(); // that of an earlier layer's writing
    g_pTeleportStoneTemplate =
        g_SampleCreateItemTemplate(g_pcSampleTeleportStoneName, gEItemCategory_Misc, 40, "stone");
    if (!g_pTeleportStoneTemplate)
        return false;
    // Its destination, and its use from the inventory: the teleport.
    auto * pCast = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
    pCast->PostInitializeProperties();
    pCast->SetCastInfo(bCString(g_pcSampleTeleportTargetName));
    bool const bCast = g_pTeleportStoneTemplate->AddPropertySet(pCast);
    pCast->ReleaseReference(); // the template holds its own reference
    g_SampleAddInteractionUse(*g_pTeleportStoneTemplate, gEInteractionUseType_Item,
                              {gEInteractionType_InventoryUse_Player});
    auto * pUse =
        static_cast<gCInteraction_PS *>(g_pTeleportStoneTemplate->GetPropertySet(eEPropertySetType_Interaction));
    if (!pUse || pUse->GetInteractionCount() < 1)
        return false;
    pUse->GetInteractionAt(0)->SetInteractScript(gCScriptProxyAIFunction(bCString("InventoryUse_Player_Teleport")));
    return g_SampleSaveItemTemplate(*g_pTeleportStoneTemplate, g_pcSampleTeleportStoneName) && bCast;
}

void g_ReleaseSampleTravelTemplates()
{
    g_SampleReleaseItemTemplate(g_pTeleportStoneTemplate);
}

bool g_AddSampleTravel(gCDynamicLayer & a_Layer)
{
    eCDynamicEntity * pChest = g_SamplePlaceAt(a_Layer, g_pcSampleTravelChestName, g_fTravelX, g_fTravelZ);
    bool const        bStep =
        g_SamplePlaceAt(a_Layer, "Sample_TravelChestStep", g_fTravelX, g_fTravelZ - g_fTravelStepDistance) != nullptr;
    bool const bTarget = g_SamplePlaceAt(a_Layer, g_pcSampleTeleportTargetName, g_fTargetX, g_fTargetZ) != nullptr;
    if (!pChest || !g_pTeleportStoneTemplate)
        return false;
    bool   bDone = g_SampleAddChestUse(*pChest, g_fTravelStandDistance);
    auto * pBox  = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
    bDone        = pBox->CreateItems(g_pTeleportStoneTemplate, 1, gEStackType_Normal) >= 0 && bDone;
    // The shovel the treasure beside the chest is dug up with.
    eCTemplateEntity * pShovel = g_SampleShovelTemplate();
    bDone                      = pShovel && pBox->CreateItems(pShovel, 1, gEStackType_Normal) >= 0 && bDone;
    bDone                      = pChest->AddPropertySet(pBox) && bDone;
    pBox->ReleaseReference(); // the chest holds its own reference
    // The walk to the chest is a navigated one.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_TravelZone", g_fTravelX, g_fTravelZ);
    bool const        bZone =
        pZone && g_SampleAddNavZone(*pZone, {bCVector(-500.0f, 0.0f, -500.0f), bCVector(500.0f, 0.0f, -500.0f),
                                             bCVector(500.0f, 0.0f, 500.0f), bCVector(-500.0f, 0.0f, 500.0f)});
    return bDone && bStep && bTarget && bZone;
}
