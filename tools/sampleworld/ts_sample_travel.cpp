// The sample's travel: a teleport stone, an item the player uses from his
// inventory through the player's teleport script, which reads the
// destination's name from the item's cast information and moves him there
// through its animation and a white screen. And deep water: a pool beyond
// the north edge of the ground, whose floor lies 3 m below the sea level,
// where the player's water scripts take him into their deep-water routine
// and return him to the nearest beach's landing point.

#include "tools/sampleworld/ts_sample_travel.h"

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_watersubzone_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"
#include "tools/sampleworld/ts_sample_treasure.h"

char const * const g_pcSampleTravelChestName    = "Sample_TravelChest";
char const * const g_pcSampleTeleportStoneName  = "It_Sample_TeleportStone";
char const * const g_pcSampleTeleportTargetName = "Sample_TeleportTarget";
char const * const g_pcSampleDeepPoolName       = "Sample_DeepPool";
char const * const g_pcSampleDeepPoolStepName   = "Sample_DeepPoolStep";
char const * const g_pcSampleBeachCrateName     = "Sample_BeachCrate";
char const * const g_pcSampleBeachCrateStepName = "Sample_BeachCrateStep";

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

    // The pool: 10 m square beyond the ground's north edge (z 5000), west
    // of the chest's meridian; its floor 3 m down, the deep water's floor
    // being 2.5 m down or lower. The water reaches 5 m down, past the
    // floor. The marker stands in the water 3 m beyond the edge, 2.55 m
    // down: where a console "goto" puts the player, deep enough for the
    // deep water's routine at once.
    constexpr TSF32    g_fPoolX          = 2600.0f;
    constexpr TSF32    g_fPoolNearZ      = 5000.0f;
    constexpr TSF32    g_fPoolHalfSide   = 500.0f;
    constexpr TSF32    g_fPoolFloorY     = -300.0f;
    constexpr TSF32    g_fPoolDepthRange = 500.0f;
    constexpr TSF32    g_fPoolStepY      = -255.0f;
    constexpr TSF32    g_fPoolStepZ      = 5300.0f;
    char const * const g_pcPoolFloorMesh = "Sample_PoolFloor._xmsh";
    char const * const g_pcLandingName   = "SP_EnterBeach";
    // The two landing points on the beach: one 3 m south of the edge
    // before the pool, one far to the west of it, each facing south, away
    // from the water (the nearer one takes the player).
    constexpr TSF32 g_arrLandingX[] = {g_fPoolX, g_fPoolX - 4000.0f};
    constexpr TSF32 g_fLandingZ     = 4700.0f;

    bCBox PoolFloorBox()
    {
        return bCBox(bCVector(-g_fPoolHalfSide, -100.0f, -g_fPoolHalfSide),
                     bCVector(g_fPoolHalfSide, 0.0f, g_fPoolHalfSide));
    }

    // The floor: a static box seen as the stone slab of the same size.
    bool AddPoolFloor(eCDynamicEntity & a_Pool)
    {
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = eECollisionGroup_Static;
        // In the physics scene from the load on, as the ground is.
        pShapes->AccessRange() = eEPhysicRangeType_World;
        pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f, -50.0f, 0.0f),
                          bCVector(g_fPoolHalfSide, 50.0f, g_fPoolHalfSide));
        bool const bDone = a_Pool.AddPropertySet(pShapes);
        pShapes->ReleaseReference(); // the entity holds its own reference
        g_SampleAddMesh(a_Pool, g_pcPoolFloorMesh);
        return bDone;
    }

    // The water over the pool, its surface at the sea level; the entity of
    // its own, as a water zone stands where its surface is.
    bool AddPoolWater(gCDynamicLayer & a_Layer)
    {
        bCVector const    vecCentre(g_fPoolX, 0.0f, g_fPoolNearZ + g_fPoolHalfSide);
        eCDynamicEntity * pEntity =
            g_SamplePlaceAt(a_Layer, g_pcSampleDeepPoolName, vecCentre.GetX(), vecCentre.GetZ());
        if (!pEntity)
            return false;
        auto * pWater = static_cast<gCWaterZone_PS *>(gCWaterZone_PS::CreateObject());
        pWater->PostInitializeProperties();
        pWater->SetDepthRange(g_fPoolDepthRange);
        g_SampleSetSquareWater(*pWater, vecCentre, g_fPoolHalfSide, 0.0f);
        bool const bDone = pEntity->AddPropertySet(pWater);
        pWater->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // An entity of the name at (x, y, z), turned about the vertical axis.
    eCDynamicEntity * PlaceTurned(gCDynamicLayer & a_Layer, char const * a_pcName, bCVector const & a_vecAt,
                                  TSF32 a_fYaw)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, a_pcName, a_vecAt.GetX(), a_vecAt.GetZ());
        if (!pEntity)
            return nullptr;
        bCMatrix matWorld;
        matWorld.SetToRotationAxisY(a_fYaw);
        matWorld.AccessTranslation() = a_vecAt;
        pEntity->SetLocalMatrix(matWorld);
        return pEntity;
    }

    // A crate on the beach, 12 m west of the landing point before the pool
    // (out of the pictures taken there), to jump up onto, its marker before
    // it: the chests' 1 m cube sunk 20 cm into the sand (its top 80 cm up:
    // more than a step, a climb).
    constexpr TSF32    g_fBeachCrateX     = 1400.0f;
    constexpr TSF32    g_fBeachCrateZ     = 4700.0f;
    constexpr TSF32    g_fBeachCrateY     = 30.0f;
    constexpr TSF32    g_fBeachCrateStepZ = 4610.0f;
    constexpr TSF32    g_fCrateHalfSide   = 50.0f;
    char const * const g_pcCrateMesh      = "Crate._xmsh";

    // The crate stands in the way: the mesh drawn, a static box of its size
    // for the ground search (the climb's test finds its top) and a walk.
    bool AddBeachCrate(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pCrate = PlaceTurned(a_Layer, g_pcSampleBeachCrateName,
                                               bCVector(g_fBeachCrateX, g_fBeachCrateY, g_fBeachCrateZ), 0.0f);
        if (!pCrate)
            return false;
        g_SampleAddMesh(*pCrate, g_pcCrateMesh);
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = eECollisionGroup_Static;
        pShapes->AccessRange() = eEPhysicRangeType_World;
        bool bDone = pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f, 0.0f, 0.0f),
                                       bCVector(g_fCrateHalfSide, g_fCrateHalfSide, g_fCrateHalfSide)) == bEResult_Ok;
        bDone      = pCrate->AddPropertySet(pShapes) && bDone;
        pShapes->ReleaseReference(); // the entity holds its own reference
        return PlaceTurned(a_Layer, g_pcSampleBeachCrateStepName, bCVector(g_fBeachCrateX, 0.0f, g_fBeachCrateStepZ),
                           0.0f) != nullptr &&
               bDone;
    }

    bool AddDeepPool(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pFloor = PlaceTurned(a_Layer, "Sample_DeepPoolFloor",
                                               bCVector(g_fPoolX, g_fPoolFloorY, g_fPoolNearZ + g_fPoolHalfSide), 0.0f);
        bool              bDone  = pFloor && AddPoolFloor(*pFloor);
        bDone                    = AddPoolWater(a_Layer) && bDone;
        bDone = PlaceTurned(a_Layer, g_pcSampleDeepPoolStepName, bCVector(g_fPoolX, g_fPoolStepY, g_fPoolStepZ),
                            0.0f) != nullptr &&
                bDone;
        for (TSF32 const fX : g_arrLandingX)
            bDone = PlaceTurned(a_Layer, g_pcLandingName, bCVector(fX, 0.0f, g_fLandingZ), 3.14159265f) && bDone;
        return bDone;
    }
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
    bool const bFloor = g_SampleWriteBoxMesh(g_pcPoolFloorMesh, PoolFloorBox());
    return g_SampleSaveItemTemplate(*g_pTeleportStoneTemplate, g_pcSampleTeleportStoneName) && bCast && bFloor;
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
    bool const bPool  = AddDeepPool(a_Layer);
    bool const bCrate = AddBeachCrate(a_Layer);
    return bDone && bStep && bTarget && bZone && bPool && bCrate;
}
