#include "tools/sampleworld/ts_sample_loot.h"

#include <iterator>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_book_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleChestName     = "Sample_Chest";
char const * const g_pcSampleChestStepName = "Sample_ChestStep";
char const * const g_pcSampleBookName      = "It_Sample_Book";
char const * const g_pcSampleCandleName    = "It_Sample_Candle";
char const * const g_pcSampleRingName      = "It_Sample_SilverRing";

namespace
{
    // The marker, and the chest a metre and a half north of it, in the
    // village's south-east corner: inside its navigation zone, which the
    // player's walk to the chest needs.
    constexpr TSF32 g_fLootX      = 800.0f;
    constexpr TSF32 g_fLootStepZ  = 100.0f;
    constexpr TSF32 g_fLootChestZ = 250.0f;
    // Its user stands this far before the chest.
    constexpr TSF32 g_fLootStandDistance = 100.0f;

    struct SLootItem
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
        TSI32          m_iGoldValue;
        TSU32          m_u32Amount; // in the chest
        char const *   m_pcEffectMaterial;
    };
    SLootItem const g_arrLootItems[] = {
        {g_pcSampleCandleName, gEItemCategory_Misc, 2, 3, ""},
        {g_pcSampleRingName, gEItemCategory_Misc, 40, 1, "metal"},
        {g_pcSampleBookName, gEItemCategory_Written, 10, 1, "paper"},
    };
    // The templates, kept from their writing until the chest has taken its
    // items (a stack names its template, which must be there).
    eCTemplateEntity * g_arrLootTemplates[std::size(g_arrLootItems)] = {};

    // The book's use from the inventory: the written items' script, which
    // shows it on the inventory page's written view.
    bool LootAddReading(eCTemplateEntity & a_Book)
    {
        auto * pPages = static_cast<gCBook_PS *>(gCBook_PS::CreateObject());
        pPages->AccessHeader().SetID(bCString("BOOK_Sample_Chest_Header"));
        pPages->AccessLeftText().SetID(bCString("BOOK_Sample_Chest_Left"));
        pPages->AccessRightText().SetID(bCString("BOOK_Sample_Chest_Right"));
        bool const bPages = a_Book.AddPropertySet(pPages);
        pPages->ReleaseReference(); // the template holds its own reference
        g_SampleAddInteractionUse(a_Book, gEInteractionUseType_Item, {gEInteractionType_InventoryUse_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(a_Book.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return false;
        pUse->GetInteractionAt(0)->SetInteractScript(gCScriptProxyAIFunction(bCString("InventoryUse_Player_Written")));
        return bPages;
    }

    // The chest's sets: its figure, where its user stands, the player's
    // chest scripts and what it holds.
    bool LootAddChestSets(eCDynamicEntity & a_Chest)
    {
        bool   bDone      = g_SampleAddChestUse(a_Chest, g_fLootStandDistance);
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        for (size_t i = 0; i < std::size(g_arrLootItems); ++i)
            bDone = g_arrLootTemplates[i] &&
                    pInventory->CreateItems(g_arrLootTemplates[i], g_arrLootItems[i].m_u32Amount, gEStackType_Normal) >=
                        0 &&
                    bDone;
        bDone = a_Chest.AddPropertySet(pInventory) && bDone;
        pInventory->ReleaseReference();
        return bDone;
    }
} // namespace

bool g_SampleAddChestUse(eCDynamicEntity & a_Chest, TSF32 a_fStandDistance)
{
    char const * const pcMesh = eCArchiveManager::GetInstance().GetFile(bCString("Crate._xmsh")).IsValid()
                                    ? "Crate._xmsh"
                                    : "Sample_StreakPane._xmsh";
    auto *             pMesh  = new eCMesh_PS;
    pMesh->PostInitializeProperties();
    pMesh->SetMeshFileName(bCString(pcMesh));
    bool bDone = a_Chest.AddPropertySet(pMesh);
    pMesh->ReleaseReference(); // the entity holds its own reference
    // A pose looks out from the object; the walk's goal is it turned
    // round, facing the chest.
    auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
    bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
    pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, -a_fStandDistance), quatFacing));
    bDone = a_Chest.AddPropertySet(pStand) && bDone;
    pStand->ReleaseReference();
    g_SampleAddInteractionUse(a_Chest, gEInteractionUseType_Chest, {gEInteractionType_Interact_Player});
    auto * pUse = static_cast<gCInteraction_PS *>(a_Chest.GetPropertySet(eEPropertySetType_Interaction));
    if (!pUse || pUse->GetInteractionCount() < 1)
        return false;
    gCInteraction * pInteraction = pUse->GetInteractionAt(0);
    pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_Chest")));
    pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Player_Chest")));
    pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_Chest")));
    return bDone;
}

bool g_WriteSampleLootTemplates()
{
    g_ReleaseSampleLootTemplates(); // those of an earlier layer's writing
    bool bDone = true;
    for (size_t i = 0; i < std::size(g_arrLootItems); ++i)
    {
        SLootItem const &  Item = g_arrLootItems[i];
        eCTemplateEntity * pTemplate =
            g_SampleCreateItemTemplate(Item.m_pcName, Item.m_enuCategory, Item.m_iGoldValue, Item.m_pcEffectMaterial);
        if (!pTemplate)
            return false;
        if (Item.m_enuCategory == gEItemCategory_Written)
            bDone = LootAddReading(*pTemplate) && bDone;
        bDone                 = g_SampleSaveItemTemplate(*pTemplate, Item.m_pcName) && bDone;
        g_arrLootTemplates[i] = pTemplate;
    }
    return bDone;
}

void g_ReleaseSampleLootTemplates()
{
    for (eCTemplateEntity *& pTemplate : g_arrLootTemplates)
        g_SampleReleaseItemTemplate(pTemplate);
}

bool g_AddSampleLoot(gCDynamicLayer & a_Layer)
{
    bool const        bStep  = g_SamplePlaceAt(a_Layer, g_pcSampleChestStepName, g_fLootX, g_fLootStepZ) != nullptr;
    eCDynamicEntity * pChest = g_SamplePlaceAt(a_Layer, g_pcSampleChestName, g_fLootX, g_fLootChestZ);
    return pChest && LootAddChestSets(*pChest) && bStep;
}
