// The sample's ambient corner: a bench, a barbecue and a saw log of the
// player's ambient scripts, a fountain, a tombstone, a barrel with nothing
// more to give, a heap of dust to sweep up, a throne, a stool, a water
// pipe, a bathtub and a loo.

#include "tools/sampleworld/ts_sample_ambient.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_mechanisms.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleYardBenchName     = "Sample_YardBench";
char const * const g_pcSampleYardBarbecueName  = "Sample_YardBarbecue";
char const * const g_pcSampleYardSawLogName    = "Sample_YardSawLog";
char const * const g_pcSampleYardFountainName  = "Sample_YardFountain";
char const * const g_pcSampleYardTombstoneName = "Sample_YardTombstone";
char const * const g_pcSampleYardDryBarrelName = "Sample_YardDryBarrel";
char const * const g_pcSampleYardDustHeapName  = "Sample_YardDust";
char const * const g_pcSampleYardThroneName    = "Sample_YardThrone";
char const * const g_pcSampleYardStoolName     = "Sample_YardStool";
char const * const g_pcSampleYardWaterpipeName = "Sample_YardWaterpipe";
char const * const g_pcSampleYardBathtubName   = "Sample_YardBathtub";
char const * const g_pcSampleYardLooName       = "Sample_YardLoo";
char const * const g_pcSampleDustName          = "It_Sample_Dust";
char const * const g_pcSampleSawName           = "It_Saw";
char const * const g_pcSampleBroomName         = "It_Broom";

namespace
{
    char const * const g_pcAmbientSeatMesh  = "Sample_AmbientSeat._xmsh";
    char const * const g_pcAmbientBlockMesh = "Sample_AmbientBlock._xmsh";
    char const * const g_pcAmbientStoneMesh = "Sample_AmbientStone._xmsh";
    char const * const g_pcAmbientDustMesh  = "Sample_AmbientDust._xmsh";

    // The corner: the thieving yard's zone, a row three metres north of its
    // crate and door and a row three metres south of them, each object two
    // metres from the next, off every way of the other stories (the
    // thieving story's picture "broken" shows the north row behind where
    // the door stood). Every marker is 1.5 m south of its object; where one
    // stands to work it, 0.8 m.
    constexpr TSF32 g_fAmbientNorthZ = -2300.0f;
    constexpr TSF32 g_fAmbientSouthZ = -2900.0f;

    eCTemplateEntity * g_pAmbientDustTemplate  = nullptr;
    eCTemplateEntity * g_pAmbientSawTemplate   = nullptr;
    eCTemplateEntity * g_pAmbientBroomTemplate = nullptr;

    struct SAmbientObject
    {
        char const *         m_pcName;
        char const *         m_pcMesh;
        TSF32                m_fX;
        TSF32                m_fZ;
        gEInteractionUseType m_enuUseType;
        char const *         m_pcCan;
        char const *         m_pcPre; // none: the use itself walks him there
        char const *         m_pcInteract;
    };

    // The bench holds him until the leave key; the barbecue and the saw log
    // he works until then; the fountain and the tombstone end by
    // themselves; the barrel is refused; the dust his broom sweeps up.
    SAmbientObject const g_arrAmbientObjects[] = {
        {g_pcSampleYardBenchName, g_pcAmbientSeatMesh, 1600.0f, g_fAmbientNorthZ, gEInteractionUseType_Bench,
         "CanInteract_Player", "PreInteract_Player_Bench", "Interact_Player_WaitForExit"},
        {g_pcSampleYardBarbecueName, g_pcAmbientBlockMesh, 2000.0f, g_fAmbientNorthZ, gEInteractionUseType_Barbecue,
         "CanInteract_Player", "PreInteract_Player_Barbecue", "Interact_Player_Barbecue"},
        {g_pcSampleYardSawLogName, g_pcAmbientBlockMesh, 2200.0f, g_fAmbientNorthZ, gEInteractionUseType_SawLog,
         "CanInteract_Player_SawLog", "PreInteract_Player_SawLog", "Interact_Player_SawLog"},
        {g_pcSampleYardFountainName, g_pcAmbientBlockMesh, 2400.0f, g_fAmbientNorthZ, gEInteractionUseType_Fountain,
         "CanInteract_Player", "PreInteract_Player_Fountain", "Interact_Player_Fountain"},
        {g_pcSampleYardTombstoneName, g_pcAmbientStoneMesh, 1600.0f, g_fAmbientSouthZ, gEInteractionUseType_LookAt,
         "CanInteract_Player", "PreInteract_Player_Goto", "Interact_Player_Tombstone"},
        {g_pcSampleYardDryBarrelName, g_pcAmbientBlockMesh, 1800.0f, g_fAmbientSouthZ, gEInteractionUseType_Fountain,
         "CanInteract_Player_AlreadyUsed", "PreInteract_Player_Fountain", "Interact_Player_Fountain"},
        {g_pcSampleYardDustHeapName, g_pcAmbientDustMesh, 2200.0f, g_fAmbientSouthZ, gEInteractionUseType_Item,
         "CanInteract_Player_TakeDust", nullptr, "Interact_Player_TakeDust"},
        // The south row fills its gaps and goes on west of the tombstone:
        // the throne and the stool seat him until the leave key, the water
        // pipe and the bathtub he enjoys until then, the loo ends by itself.
        {g_pcSampleYardThroneName, g_pcAmbientSeatMesh, 2000.0f, g_fAmbientSouthZ, gEInteractionUseType_Throne,
         "CanInteract_Player", "PreInteract_Player_Throne", "Interact_Player_WaitForExit"},
        {g_pcSampleYardStoolName, g_pcAmbientSeatMesh, 2400.0f, g_fAmbientSouthZ, gEInteractionUseType_Stool,
         "CanInteract_Player", "PreInteract_Player_Stool", "Interact_Player_WaitForExit"},
        {g_pcSampleYardWaterpipeName, g_pcAmbientDustMesh, 1400.0f, g_fAmbientSouthZ, gEInteractionUseType_Waterpipe,
         "CanInteract_Player", "PreInteract_Player_Waterpipe", "Interact_Player_Waterpipe"},
        {g_pcSampleYardBathtubName, g_pcAmbientBlockMesh, 1200.0f, g_fAmbientSouthZ, gEInteractionUseType_Bathtub,
         "CanInteract_Player", "PreInteract_Player_Bathtub", "Interact_Player_Bathtub"},
        {g_pcSampleYardLooName, g_pcAmbientSeatMesh, 1000.0f, g_fAmbientSouthZ, gEInteractionUseType_Loo,
         "CanInteract_Player", "PreInteract_Player_Loo", "Interact_Player_Loo"},
    };

    // The object at its place, where one stands to work it, its marker and
    // its use.
    eCDynamicEntity * AmbientPlace(gCDynamicLayer & a_Layer, SAmbientObject const & a_Object)
    {
        eCDynamicEntity * pObject =
            g_SamplePlaceWorkedObject(a_Layer, a_Object.m_pcName, a_Object.m_pcMesh, a_Object.m_fX, a_Object.m_fZ);
        if (!pObject || !g_SampleAddPlayerUses(*pObject, a_Object.m_enuUseType,
                                               {{a_Object.m_pcCan, a_Object.m_pcPre, a_Object.m_pcInteract}}))
            return nullptr;
        return pObject;
    }

    // The dust is an item of the world: swept up, it is the player's (the
    // item's inventory form is the dust's template).
    bool AmbientAddDustItem(eCDynamicEntity & a_Dust)
    {
        if (!g_pAmbientDustTemplate)
            return false;
        auto * pItem                 = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->AccessAmount()        = 1;
        pItem->AccessItemInventory() = eCTemplateEntityProxy(g_pAmbientDustTemplate);
        bool const bItem             = a_Dust.AddPropertySet(pItem);
        pItem->ReleaseReference(); // the entity holds its own reference
        return bItem;
    }
} // namespace

bool g_WriteSampleAmbientTemplates()
{
    g_ReleaseSampleAmbientTemplates(); // those of an earlier layer's writing
    g_pAmbientDustTemplate  = g_SampleCreateItemTemplate(g_pcSampleDustName, gEItemCategory_Misc, 1, "wood");
    g_pAmbientSawTemplate   = g_SampleCreateItemTemplate(g_pcSampleSawName, gEItemCategory_Misc, 15, "metal");
    g_pAmbientBroomTemplate = g_SampleCreateItemTemplate(g_pcSampleBroomName, gEItemCategory_Misc, 6, "wood");
    if (!g_pAmbientDustTemplate || !g_pAmbientSawTemplate || !g_pAmbientBroomTemplate)
        return false;
    // The saw and the broom are held in a hand: each has the item use that
    // spawns it there.
    g_SampleAddInteractionUse(*g_pAmbientSawTemplate, gEInteractionUseType_Item, {});
    g_SampleAddInteractionUse(*g_pAmbientBroomTemplate, gEInteractionUseType_Item, {});
    bool const bDust = g_SampleSaveItemTemplate(*g_pAmbientDustTemplate, g_pcSampleDustName);
    bool const bSaw  = g_SampleSaveItemTemplate(*g_pAmbientSawTemplate, g_pcSampleSawName);
    return g_SampleSaveItemTemplate(*g_pAmbientBroomTemplate, g_pcSampleBroomName) && bDust && bSaw;
}

void g_ReleaseSampleAmbientTemplates()
{
    g_SampleReleaseItemTemplate(g_pAmbientDustTemplate);
    g_SampleReleaseItemTemplate(g_pAmbientSawTemplate);
    g_SampleReleaseItemTemplate(g_pAmbientBroomTemplate);
}

bool g_WriteSampleAmbientMeshes()
{
    // The bench: a seat half a metre high; the barbecue, the saw log, the
    // fountain and the barrel: a block a metre high; the tombstone: a slab;
    // the dust: a flat heap on the ground.
    bool bDone =
        g_SampleWriteBoxMesh(g_pcAmbientSeatMesh, bCBox(bCVector(-40.0f, 0.0f, -25.0f), bCVector(40.0f, 50.0f, 25.0f)));
    bDone = g_SampleWriteBoxMesh(g_pcAmbientBlockMesh,
                                 bCBox(bCVector(-40.0f, 0.0f, -30.0f), bCVector(40.0f, 100.0f, 30.0f))) &&
            bDone;
    bDone = g_SampleWriteBoxMesh(g_pcAmbientStoneMesh,
                                 bCBox(bCVector(-30.0f, 0.0f, -8.0f), bCVector(30.0f, 90.0f, 8.0f))) &&
            bDone;
    return g_SampleWriteBoxMesh(g_pcAmbientDustMesh,
                                bCBox(bCVector(-25.0f, 0.0f, -25.0f), bCVector(25.0f, 5.0f, 25.0f))) &&
           bDone;
}

bool g_AddSampleAmbient(gCDynamicLayer & a_Layer)
{
    bool bDone = true;
    for (SAmbientObject const & Object : g_arrAmbientObjects)
    {
        eCDynamicEntity * pObject = AmbientPlace(a_Layer, Object);
        if (pObject && Object.m_pcName == g_pcSampleYardDustHeapName)
            bDone = AmbientAddDustItem(*pObject) && bDone;
        bDone = pObject && bDone;
    }
    return bDone;
}
