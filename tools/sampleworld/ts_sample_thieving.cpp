// The sample's thieving yard: a storage crate of the player's chest scripts
// (walk, kneel, open, the HUD's loot page) holding silver cups, and a
// boarded door of the player's destructible door scripts (their test asks
// that the door still stands, their use walks him to it, has him look it
// over, and with a pickaxe in his hands strikes it twice and breaks it:
// its state graph's "Destroyed", whose actions take it out of the drawing
// and the collision), a crumbling wall of the same scripts, which decays
// once broken, and a rotten fence, which the break removes at once.

#include "tools/sampleworld/ts_sample_thieving.h"

#include <initializer_list>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionscript.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleStorageCrateName  = "Sample_StorageCrate";
char const * const g_pcSampleBoardedDoorName   = "Sample_BoardedDoor";
char const * const g_pcSampleCrumblingWallName = "Sample_CrumblingWall";
char const * const g_pcSampleRottenFenceName   = "Sample_RottenFence";
char const * const g_pcSampleSilverCupName     = "It_Sample_SilverCup";

namespace
{
    char const * const g_pcDoorMesh = "Sample_BoardedDoor._xmsh";

    // The yard: 33 m south-east of the start, south-west of the crafts'
    // zone, off every way and picture of the other stories, and no farther
    // from the start than the other sites (in the program's headless runs
    // the focus found nothing placed 42 m or more from it). The crate and
    // the door stand three metres apart on a row running east, their
    // markers 1.5 m south of them.
    constexpr TSF32 g_fThievingX        = 2000.0f;
    constexpr TSF32 g_fThievingZ        = -2600.0f;
    constexpr TSF32 g_fDoorOffsetX      = 300.0f;
    constexpr TSF32 g_fWallOffsetX      = -300.0f;
    constexpr TSF32 g_fFenceOffsetX     = -600.0f;
    constexpr TSF32 g_fStepDistance     = 150.0f;
    constexpr TSF32 g_fCrateStand       = 80.0f;
    constexpr TSF32 g_fDoorStand        = 80.0f;
    constexpr TSU32 g_u32CupsInTheCrate = 3;

    eCTemplateEntity * g_pSilverCupTemplate = nullptr;

    eCDynamicEntity * PlaceWithStep(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fX)
    {
        eCDynamicEntity * pObject = g_SamplePlaceAt(a_Layer, a_pcName, a_fX, g_fThievingZ);
        eCDynamicEntity * pStep =
            g_SamplePlaceAt(a_Layer, (bCString(a_pcName) + "Step").GetText(), a_fX, g_fThievingZ - g_fStepDistance);
        return pObject && pStep ? pObject : nullptr;
    }

    bool ThievingAddCrate(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pCrate = PlaceWithStep(a_Layer, g_pcSampleStorageCrateName, g_fThievingX);
        if (!pCrate || !g_pSilverCupTemplate)
            return false;
        bool   bDone      = g_SampleAddChestUse(*pCrate, g_fCrateStand);
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        bDone = pInventory->CreateItems(g_pSilverCupTemplate, g_u32CupsInTheCrate, gEStackType_Normal) >= 0 && bDone;
        bDone = pCrate->AddPropertySet(pInventory) && bDone;
        pInventory->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // The door stands closed; one break takes it to its destroyed state,
    // from which nothing brings it back, and whose actions name the
    // scripts (the door's take it out of the drawing and the collision; the
    // crumbling wall's out of the collision, and it decays, gone from the
    // world).
    bool ThievingAddDoor(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fX,
                         std::initializer_list<char const *> a_Destroyed)
    {
        eCDynamicEntity * pDoor = PlaceWithStep(a_Layer, a_pcName, a_fX);
        if (!pDoor)
            return false;
        g_SampleAddMesh(*pDoor, g_pcDoorMesh);
        auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
        bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
        pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, -g_fDoorStand), quatFacing));
        bool bDone = pDoor->AddPropertySet(pStand);
        pStand->ReleaseReference(); // the entity holds its own reference
        auto *              pGraph     = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pClosed    = pGraph->InsertNewState(bCString("Closed"));
        gCStateGraphState * pDestroyed = pGraph->InsertNewState(bCString("Destroyed"));
        if (pClosed && pDestroyed)
        {
            pClosed->AddTransition(pDestroyed);
            for (char const * pcScript : a_Destroyed)
            {
                auto * pAction =
                    static_cast<gCStateGraphActionCallScript *>(gCStateGraphActionCallScript::CreateObject());
                pAction->SetEnterScript(eCScriptProxyScript(bCString(pcScript)));
                pDestroyed->AddAction(pAction);
                pAction->ReleaseReference(); // the state holds its own reference
            }
        }
        pGraph->SetDefaultState(bCString("Closed"));
        bDone = pClosed && pDestroyed && pDoor->AddPropertySet(pGraph) && bDone;
        pGraph->ReleaseReference();
        g_SampleAddInteractionUse(*pDoor, gEInteractionUseType_Destructable, {gEInteractionType_Interact_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pDoor->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return false;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_DestructableDoor")));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Player_DestructableDoor")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_DestructableDoor")));
        return bDone;
    }
} // namespace

bool g_WriteSampleThievingTemplates()
{
    g_ReleaseSampleThievingTemplates(); // that of an earlier layer's writing
    g_pSilverCupTemplate = g_SampleCreateItemTemplate(g_pcSampleSilverCupName, gEItemCategory_Misc, 25, "metal");
    return g_pSilverCupTemplate && g_SampleSaveItemTemplate(*g_pSilverCupTemplate, g_pcSampleSilverCupName);
}

void g_ReleaseSampleThievingTemplates()
{
    g_SampleReleaseItemTemplate(g_pSilverCupTemplate);
}

bool g_WriteSampleThievingMeshes()
{
    // A door of boards a metre wide and two high, a hand thick.
    return g_SampleWriteBoxMesh(g_pcDoorMesh, bCBox(bCVector(-50.0f, 0.0f, -5.0f), bCVector(50.0f, 200.0f, 5.0f)));
}

bool g_AddSampleThieving(gCDynamicLayer & a_Layer)
{
    bool const bCrate = ThievingAddCrate(a_Layer);
    // Beaten down, the door is gone from the way: neither drawn nor in the
    // way of a walk or a ray; the wall west of the crate crumbles away.
    bool const bDoor = ThievingAddDoor(a_Layer, g_pcSampleBoardedDoorName, g_fThievingX + g_fDoorOffsetX,
                                       {"EventDisableRendering", "EventDisableCollision"});
    bool const bWall = ThievingAddDoor(a_Layer, g_pcSampleCrumblingWallName, g_fThievingX + g_fWallOffsetX,
                                       {"EventDisableCollision", "EventDecayEntity"});
    // The fence's break deletes it: gone from the world in the same frame.
    bool const bFence =
        ThievingAddDoor(a_Layer, g_pcSampleRottenFenceName, g_fThievingX + g_fFenceOffsetX, {"EventDeleteEntity"});
    // The walks to the crate and the door are navigated ones.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_ThievingZone", g_fThievingX, g_fThievingZ);
    bool const        bZone =
        pZone && g_SampleAddNavZone(*pZone, {bCVector(-1100.0f, 0.0f, -500.0f), bCVector(600.0f, 0.0f, -500.0f),
                                             bCVector(600.0f, 0.0f, 500.0f), bCVector(-1100.0f, 0.0f, 500.0f)});
    return bCrate && bDoor && bWall && bFence && bZone;
}
