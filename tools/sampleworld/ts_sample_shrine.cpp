// The sample's shrine: a magic barrier of the player's touch scripts
// (their test asks that it stands "Closed"; the use walks him to it, has
// him empty his hands, look it over and say so; only a spell of its colour
// would break it) and an altar of the player's altar scripts (their test
// asks for a free slot and an offering he carries; the use opens the
// item-selection page, walks him to the altar, waits for his choice and
// places one item of the chosen stack in the slot, whose attach script
// opens the altar's state graph; the offering taken back from the slot
// by hand, its detach script closes it again).

#include "tools/sampleworld/ts_sample_shrine.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleBarrierName  = "Sample_Barrier";
char const * const g_pcSampleAltarName    = "Sample_Altar";
char const * const g_pcSampleOfferingName = "It_Sample_Offering";

namespace
{
    char const * const g_pcShrineBarrierMesh  = "Sample_Barrier._xmsh";
    char const * const g_pcShrineAltarMesh    = "Sample_Altar._xmsh";
    char const * const g_pcShrineOfferingMesh = "Sample_Offering._xmsh";

    // The shrine: 25 m south and 5 m west of the start, off every way and
    // picture of the other stories and within the focus's reach of the
    // start (see the thieving yard). The barrier and the altar stand six
    // metres apart on a row running east, their markers 1.5 m south of
    // them.
    constexpr TSF32 g_fShrineX               = -800.0f;
    constexpr TSF32 g_fShrineZ               = -2500.0f;
    constexpr TSF32 g_fShrineAltarOffsetX    = 600.0f;
    constexpr TSF32 g_fShrineStepDistance    = 150.0f;
    constexpr TSF32 g_fShrineStandDistance   = 80.0f;
    constexpr TSF32 g_fShrineAltarSlotHeight = 90.0f;

    eCTemplateEntity * g_pOfferingTemplate = nullptr;

    // The object, its mesh (the box the focus finds it by), where one
    // stands to work it (that far before it, facing it) and its marker.
    eCDynamicEntity * PlaceShrineObject(gCDynamicLayer & a_Layer, char const * a_pcName, char const * a_pcMesh,
                                        TSF32 a_fX)
    {
        eCDynamicEntity * pObject = g_SamplePlaceAt(a_Layer, a_pcName, a_fX, g_fShrineZ);
        eCDynamicEntity * pStep =
            g_SamplePlaceAt(a_Layer, (bCString(a_pcName) + "Step").GetText(), a_fX, g_fShrineZ - g_fShrineStepDistance);
        if (!pObject || !pStep)
            return nullptr;
        g_SampleAddMesh(*pObject, a_pcMesh);
        auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
        bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
        pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, -g_fShrineStandDistance), quatFacing));
        bool const bDone = pObject->AddPropertySet(pStand);
        pStand->ReleaseReference(); // the entity holds its own reference
        return bDone ? pObject : nullptr;
    }

    // A state graph of the two states, the first its default, with a
    // transition from the first to the second and, when it goes back, one
    // from the second to the first.
    bool ShrineAddStates(eCDynamicEntity & a_Entity, char const * a_pcFirst, char const * a_pcSecond, bool a_bBack)
    {
        auto *              pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pFirst  = pGraph->InsertNewState(bCString(a_pcFirst));
        gCStateGraphState * pSecond = pGraph->InsertNewState(bCString(a_pcSecond));
        if (pFirst && pSecond)
            pFirst->AddTransition(pSecond);
        if (pFirst && pSecond && a_bBack)
            pSecond->AddTransition(pFirst);
        pGraph->SetDefaultState(bCString(a_pcFirst));
        bool const bDone = pFirst && pSecond && a_Entity.AddPropertySet(pGraph);
        pGraph->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // The player's interaction of the object, with its three scripts; the
    // component, or null when it is not there.
    gCInteraction_PS * ShrineAddPlayerUse(eCDynamicEntity & a_Object, gEInteractionUseType a_enuUseType,
                                          char const * a_pcCan, char const * a_pcPre, char const * a_pcInteract)
    {
        g_SampleAddInteractionUse(a_Object, a_enuUseType, {gEInteractionType_Interact_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(a_Object.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return nullptr;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(a_pcCan)));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(a_pcPre)));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(a_pcInteract)));
        return pUse;
    }

    // The barrier stands "Closed"; only a spell of its colour would take
    // it to "Destroyed". (It is seen, not in the physics scene: nothing
    // walks into it in the sample.)
    bool ShrineAddBarrier(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pBarrier =
            PlaceShrineObject(a_Layer, g_pcSampleBarrierName, g_pcShrineBarrierMesh, g_fShrineX);
        if (!pBarrier)
            return false;
        bool const bStates = ShrineAddStates(*pBarrier, "Closed", "Destroyed", false);
        return ShrineAddPlayerUse(*pBarrier, gEInteractionUseType_RedBarrier, "CanInteract_Player_TouchBarrier",
                                  "PreInteract_Player_TouchBarrier", "Interact_Player_TouchBarrier") != nullptr &&
               bStates;
    }

    // The altar stands "Closed" with its one slot free on its top; an item
    // placed there opens it, and one taken away would close it again.
    bool ShrineAddAltar(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pAltar =
            PlaceShrineObject(a_Layer, g_pcSampleAltarName, g_pcShrineAltarMesh, g_fShrineX + g_fShrineAltarOffsetX);
        if (!pAltar)
            return false;
        bool               bDone = ShrineAddStates(*pAltar, "Closed", "Opened", true);
        gCInteraction_PS * pUse  = ShrineAddPlayerUse(*pAltar, gEInteractionUseType_Altar, "CanInteract_Player_Altar",
                                                      "PreInteract_Player_Altar", "Interact_Player_Altar");
        if (!pUse)
            return false;
        // A focus that asks the candidates' own priorities finds it while
        // it has a free slot (the sample's focus gives every one the same).
        pUse->AccessFocusPriorityScript() = eCScriptProxyScript(bCString("GetFocusAltarPriority"));
        pUse->AccessAttachedSlotScript()  = eCScriptProxyScript(bCString("OnAttachSlot"));
        pUse->AccessDetachedSlotScript()  = eCScriptProxyScript(bCString("OnDetachSlot"));
        gCInteractionSlot Slot;
        bCMatrix          matOffset;
        matOffset.SetToTranslation(bCVector(0.0f, g_fShrineAltarSlotHeight, 0.0f));
        Slot.SetOffset(matOffset);
        pUse->AccessSlots().Add(Slot);
        return bDone;
    }
} // namespace

bool g_WriteSampleShrineTemplates()
{
    g_ReleaseSampleShrineTemplates(); // that of an earlier layer's writing
    g_pOfferingTemplate = g_SampleCreateItemTemplate(g_pcSampleOfferingName, gEItemCategory_Misc, 10, "stone");
    if (!g_pOfferingTemplate)
        return false;
    // An item the altar's slot makes in the world needs the item use; the
    // one lying there is seen and taken back by hand where he stands (no
    // test: the plain take's refuses an item in a slot), which empties the
    // slot, and the altar's detach script closes it again.
    auto * pMesh = static_cast<eCMesh_PS *>(eCMesh_PS::CreateObject());
    pMesh->PostInitializeProperties();
    pMesh->SetMeshFileName(bCString(g_pcShrineOfferingMesh));
    bool const bMesh = g_pOfferingTemplate->AddPropertySet(pMesh);
    pMesh->ReleaseReference(); // the template holds its own reference
    g_SampleAddInteractionUse(*g_pOfferingTemplate, gEInteractionUseType_Item, {gEInteractionType_Interact_Player});
    auto * pUse = static_cast<gCInteraction_PS *>(g_pOfferingTemplate->GetPropertySet(eEPropertySetType_Interaction));
    if (!pUse || pUse->GetInteractionCount() < 1)
        return false;
    pUse->GetInteractionAt(0)->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_TakeItem")));
    return g_SampleSaveItemTemplate(*g_pOfferingTemplate, g_pcSampleOfferingName) && bMesh;
}

void g_ReleaseSampleShrineTemplates()
{
    g_SampleReleaseItemTemplate(g_pOfferingTemplate);
}

bool g_WriteSampleShrineMeshes()
{
    // The barrier: a wall across a passage, a metre and a half wide and
    // two high; the altar: a stone block a metre wide.
    bool const bBarrier = g_SampleWriteBoxMesh(g_pcShrineBarrierMesh,
                                               bCBox(bCVector(-75.0f, 0.0f, -5.0f), bCVector(75.0f, 200.0f, 5.0f)));
    // The offering: a carved stone a hand high.
    bool const bOffering = g_SampleWriteBoxMesh(g_pcShrineOfferingMesh,
                                                bCBox(bCVector(-10.0f, 0.0f, -10.0f), bCVector(10.0f, 15.0f, 10.0f)));
    return g_SampleWriteBoxMesh(g_pcShrineAltarMesh,
                                bCBox(bCVector(-50.0f, 0.0f, -35.0f), bCVector(50.0f, 90.0f, 35.0f))) &&
           bBarrier && bOffering;
}

bool g_AddSampleShrine(gCDynamicLayer & a_Layer)
{
    bool const bBarrier = ShrineAddBarrier(a_Layer);
    bool const bAltar   = ShrineAddAltar(a_Layer);
    // The walks to the barrier and the altar are navigated ones.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_ShrineZone", g_fShrineX, g_fShrineZ);
    bool const        bZone =
        pZone && g_SampleAddNavZone(*pZone, {bCVector(-500.0f, 0.0f, -500.0f), bCVector(1100.0f, 0.0f, -500.0f),
                                             bCVector(1100.0f, 0.0f, 500.0f), bCVector(-500.0f, 0.0f, 500.0f)});
    return bBarrier && bAltar && bZone;
}
