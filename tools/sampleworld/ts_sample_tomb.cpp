// The sample's old tomb: a sarcophagus of the player's sarcophagus scripts
// (their test is that of every container; the use walks him to it, lifts
// the lid, opens the "Loot" page on what it holds and lays the lid back
// once the page is closed) and a lizard book of his lizard-book scripts
// (the use walks him to it and hands over to its reading: intelligence
// once, kept in the book's interaction counter, and "nothing new" after).

#include "tools/sampleworld/ts_sample_tomb.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_mechanisms.h"
#include "tools/sampleworld/ts_sample_sleep.h"

char const * const g_pcSampleSarcophagusName = "Sample_Sarcophagus";
char const * const g_pcSampleLizardBookName  = "Sample_LizardBook";
char const * const g_pcSampleGraveCoinName   = "It_Sample_GraveCoin";

namespace
{
    char const * const g_pcTombSarcophagusMesh = "Sample_Sarcophagus._xmsh";
    char const * const g_pcTombLizardBookMesh  = "Sample_LizardBook._xmsh";

    // The tomb: 33 m south and 10 m east of the start, between the shrine
    // and the thieving yard and south of both, off every way and picture of
    // the other stories and within the focus's reach of the start (see the
    // thieving yard). The sarcophagus and the book stand three metres apart
    // on a row running east.
    constexpr TSF32 g_fTombX          = 1000.0f;
    constexpr TSF32 g_fTombZ          = -3300.0f;
    constexpr TSF32 g_fTombBookOffset = 300.0f;

    eCTemplateEntity * g_pGraveCoinTemplate = nullptr;

    // The sarcophagus holds one grave coin.
    bool TombAddSarcophagus(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pSarcophagus =
            g_SamplePlaceWorkedObject(a_Layer, g_pcSampleSarcophagusName, g_pcTombSarcophagusMesh, g_fTombX, g_fTombZ);
        if (!pSarcophagus || !g_pGraveCoinTemplate)
            return false;
        bool bDone = g_SampleAddPlayerUses(
            *pSarcophagus, gEInteractionUseType_Sarcophagus,
            {{"CanInteract_Player_Sarcophagus", "PreInteract_Player_Sarcophagus", "Interact_Player_Sarcophagus"}});
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        bDone             = pInventory->CreateItems(g_pGraveCoinTemplate, 1, gEStackType_Normal) >= 0 && bDone;
        bDone             = pSarcophagus->AddPropertySet(pInventory) && bDone;
        pInventory->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    bool TombAddLizardBook(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pBook = g_SamplePlaceWorkedObject(a_Layer, g_pcSampleLizardBookName, g_pcTombLizardBookMesh,
                                                            g_fTombX + g_fTombBookOffset, g_fTombZ);
        return pBook && g_SampleAddPlayerUses(
                            *pBook, gEInteractionUseType_LizardBook,
                            {{"CanInteract_Player", "PreInteract_Player_LizardBook", "Interact_Player_LizardBook"}});
    }
} // namespace

bool g_WriteSampleTombTemplates()
{
    g_ReleaseSampleTombTemplates(); // that of an earlier layer's writing
    g_pGraveCoinTemplate = g_SampleCreateItemTemplate(g_pcSampleGraveCoinName, gEItemCategory_Misc, 15, "metal");
    return g_pGraveCoinTemplate && g_SampleSaveItemTemplate(*g_pGraveCoinTemplate, g_pcSampleGraveCoinName);
}

void g_ReleaseSampleTombTemplates()
{
    g_SampleReleaseItemTemplate(g_pGraveCoinTemplate);
}

bool g_WriteSampleTombMeshes()
{
    // The sarcophagus: a stone chest two metres long and knee high, lying
    // east to west; the lizard book: a low slab with the book open on it.
    bool const bSarcophagus = g_SampleWriteBoxMesh(
        g_pcTombSarcophagusMesh, bCBox(bCVector(-100.0f, 0.0f, 0.0f), bCVector(100.0f, 60.0f, 60.0f)));
    return g_SampleWriteBoxMesh(g_pcTombLizardBookMesh,
                                bCBox(bCVector(-35.0f, 0.0f, 0.0f), bCVector(35.0f, 70.0f, 40.0f))) &&
           bSarcophagus;
}

bool g_AddSampleTomb(gCDynamicLayer & a_Layer)
{
    bool const bSarcophagus = TombAddSarcophagus(a_Layer);
    bool const bBook        = TombAddLizardBook(a_Layer);
    // The walks to them are navigated ones.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_TombZone", g_fTombX, g_fTombZ);
    bool const        bZone =
        pZone && g_SampleAddNavZone(*pZone, {bCVector(-400.0f, 0.0f, -400.0f), bCVector(700.0f, 0.0f, -400.0f),
                                             bCVector(700.0f, 0.0f, 300.0f), bCVector(-400.0f, 0.0f, 300.0f)});
    return bSarcophagus && bBook && bZone;
}
