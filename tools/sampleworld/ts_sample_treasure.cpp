// The sample's treasure hunt: a buried treasure of the player's dig script
// (its test asks that the treasure still lies "Down"; the dig walks him to
// it, has him look at the ground and, with a shovel in his hand, dig it up:
// its state graph's "Up", and the achievement admin counts a treasure
// raised), and on the way to it a trap: a plate of the walk trigger's
// script, which one who walks over it springs, and blades beside the way,
// which the sprung plate sets spinning and whose touch script then kills
// whoever walks into them on foot (blades are deadly in every state but
// "On" and "Off"); east of them a row of lava, a fire dispenser and a
// stomper with its death camera.

#include "tools/sampleworld/ts_sample_treasure.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionfollowstate.h"
#include "game/stategraph/ts_stategraphactiontrigger.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleTreasureName    = "Sample_Treasure";
char const * const g_pcSampleTrapBladesName  = "Sample_TrapBlades";
char const * const g_pcSampleTrapPlateName   = "Sample_TrapPlate";
char const * const g_pcSampleTrapLavaName    = "Sample_TrapLava";
char const * const g_pcSampleTrapFireName    = "Sample_TrapFire";
char const * const g_pcSampleTrapStomperName = "Sample_TrapStomper";
char const * const g_pcSampleStomperCamName  = "Sample_StomperCam";
// The dig script asks for a shovel by this template name.
char const * const g_pcSampleShovelName = "It_Shovel";

namespace
{
    // Beside the travel chest (3000 0 1500): the treasure west of it, the
    // blades north of it, both on the open ground of its navigation zone.
    constexpr TSF32 g_fTreasureX     = 2600.0f;
    constexpr TSF32 g_fTreasureZ     = 1500.0f;
    constexpr TSF32 g_fTreasureStep  = 150.0f;
    constexpr TSF32 g_fTreasureStand = 100.0f;
    // The plate across the way to the treasure, 2.5 m before it, and the
    // blades 2.5 m east of the plate, out of the way.
    constexpr TSF32    g_fTrapZ         = 1250.0f;
    constexpr TSF32    g_fBladesX       = 2850.0f;
    constexpr TSF32    g_fPlateStep     = 200.0f;
    char const * const g_pcTreasureMesh = "Sample_Treasure._xmsh";
    char const * const g_pcBladesMesh   = "Sample_TrapBlades._xmsh";
    // East of the blades, a row of deadly ground running north from the
    // marker "Sample_TrapRowStep": a pool of lava, a fire dispenser that
    // always fires, and a stomper inside the area of its death camera.
    constexpr TSF32    g_fTrapRowX     = 3300.0f;
    constexpr TSF32    g_fTrapRowStepZ = 850.0f;
    constexpr TSF32    g_fLavaZ        = 1000.0f;
    constexpr TSF32    g_fFireZ        = 1150.0f;
    constexpr TSF32    g_fStomperZ     = 1300.0f;
    char const * const g_pcTrapRowMesh = "Sample_TrapRow._xmsh";

    eCTemplateEntity * g_pShovelTemplate = nullptr;

    // A state graph of the states in order, a transition from each to the
    // next and back, the first its default.
    bool AddStates(eCDynamicEntity & a_Entity, char const * a_pcFirst, char const * a_pcSecond)
    {
        auto *              pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pFirst  = pGraph->InsertNewState(bCString(a_pcFirst));
        gCStateGraphState * pSecond = pGraph->InsertNewState(bCString(a_pcSecond));
        if (pFirst && pSecond)
        {
            pFirst->AddTransition(pSecond);
            pSecond->AddTransition(pFirst);
        }
        pGraph->SetDefaultState(bCString(a_pcFirst));
        bool const bDone = pFirst && pSecond && a_Entity.AddPropertySet(pGraph);
        pGraph->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    bool AddTreasure(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pTreasure = g_SamplePlaceAt(a_Layer, g_pcSampleTreasureName, g_fTreasureX, g_fTreasureZ);
        eCDynamicEntity * pStep     = g_SamplePlaceAt(a_Layer, (bCString(g_pcSampleTreasureName) + "Step").GetText(),
                                                      g_fTreasureX, g_fTreasureZ - g_fTreasureStep);
        if (!pTreasure || !pStep)
            return false;
        g_SampleAddMesh(*pTreasure, g_pcTreasureMesh);
        // Where one stands to dig: before it, facing it.
        auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
        bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
        pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, -g_fTreasureStand), quatFacing));
        bool bDone = pTreasure->AddPropertySet(pStand);
        pStand->ReleaseReference(); // the entity holds its own reference
        bDone = AddStates(*pTreasure, "Down", "Up") && bDone;
        g_SampleAddInteractionUse(*pTreasure, gEInteractionUseType_PirateTreasure, {gEInteractionType_Interact_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pTreasure->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return false;
        // The dig walks him there itself: no pre-interaction of its own.
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_PirateTreasure")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_PirateTreasure")));
        return bDone;
    }

    // A state graph of the two states, the first its default, whose
    // trigger moves it from the first to the second.
    gCStateGraph_PS * AddSprungStates(eCDynamicEntity & a_Entity, char const * a_pcArmed, char const * a_pcSprung)
    {
        if (!AddStates(a_Entity, a_pcArmed, a_pcSprung))
            return nullptr;
        auto * pGraph = static_cast<gCStateGraph_PS *>(a_Entity.GetPropertySet(eEPropertySetType_StateGraph));
        gCStateGraphState * pArmed = pGraph ? pGraph->GetStateByName(bCString(a_pcArmed)) : nullptr;
        if (!pArmed)
            return nullptr;
        auto * pSpring = static_cast<gCStateGraphActionFollowState *>(gCStateGraphActionFollowState::CreateObject());
        pSpring->AccessEventType()            = gEStateGraphEventType_Trigger;
        pSpring->AccessInteruptCurrentState() = TSTrue;
        pSpring->AccessFollowStateName()      = a_pcSprung;
        pArmed->AddAction(pSpring);
        pSpring->ReleaseReference(); // the state holds its own reference
        return pGraph;
    }

    // The interaction component of a shape's script, none of the others.
    bool AddEventScript(eCDynamicEntity & a_Entity, bool a_bTouch, char const * a_pcScript)
    {
        auto * pUse = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pUse->AccessEnterROIScript().Clear();
        pUse->AccessExitROIScript().Clear();
        pUse->AccessFocusPriorityScript().Clear();
        (a_bTouch ? pUse->AccessTouchScript() : pUse->AccessIntersectScript()) =
            eCScriptProxyScript(bCString(a_pcScript));
        bool const bDone = a_Entity.AddPropertySet(pUse);
        pUse->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // A trigger box on the ground of the half sizes: the player who walks
    // into it sets off its touch or intersection script.
    bool AddTriggerBox(eCDynamicEntity & a_Entity, bool a_bTouch, TSF32 a_fHalfX, TSF32 a_fHalfZ)
    {
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = eECollisionGroup_PlayerTrigger;
        pShapes->AccessRange() = eEPhysicRangeType_World;
        bool const bShape =
            pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Trigger, bCVector(0.0f, 25.0f, 0.0f),
                              bCVector(a_fHalfX, 25.0f, a_fHalfZ)) == bEResult_Ok;
        if (eCCollisionShape * pBox = pShapes->GetShapeAtIndex(0))
            (a_bTouch ? pBox->AccessTriggersOnTouch() : pBox->AccessTriggersOnIntersect()) = true;
        bool const bDone = bShape && a_Entity.AddPropertySet(pShapes);
        pShapes->ReleaseReference();
        return bDone;
    }

    // The blades rest ("Off") beside the way until the plate across it
    // sets them spinning; the plate ("On") springs once ("Sprung") under
    // one who walks over it and triggers the blades.
    bool AddTrap(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pBlades = g_SamplePlaceAt(a_Layer, g_pcSampleTrapBladesName, g_fBladesX, g_fTrapZ);
        eCDynamicEntity * pPlate  = g_SamplePlaceAt(a_Layer, g_pcSampleTrapPlateName, g_fTreasureX, g_fTrapZ);
        eCDynamicEntity * pStep   = g_SamplePlaceAt(a_Layer, (bCString(g_pcSampleTrapPlateName) + "Step").GetText(),
                                                    g_fTreasureX, g_fTrapZ - g_fPlateStep);
        if (!pBlades || !pPlate || !pStep)
            return false;
        g_SampleAddMesh(*pBlades, g_pcBladesMesh);
        // A box of its own: an entity without one never comes into the
        // processing range, and its graph would never run.
        pPlate->SetLocalNodeBoundary(bCBox(bCVector(-60.0f, 0.0f, -30.0f), bCVector(60.0f, 10.0f, 30.0f)));
        bool bDone               = AddSprungStates(*pBlades, "Off", "Spin") != nullptr;
        bDone                    = AddTriggerBox(*pBlades, true, 100.0f, 100.0f) && bDone;
        bDone                    = AddEventScript(*pBlades, true, "OnToucheBlades") && bDone;
        gCStateGraph_PS * pGraph = AddSprungStates(*pPlate, "On", "Sprung");
        if (gCStateGraphState * pSprung = pGraph ? pGraph->GetStateByName(bCString("Sprung")) : nullptr)
        {
            auto * pTrigger = static_cast<gCStateGraphActionTrigger *>(gCStateGraphActionTrigger::CreateObject());
            pTrigger->AccessUnTriggerOnExit() = TSFalse;
            pSprung->AddAction(pTrigger);
            pTrigger->ReleaseReference();
            pGraph->AccessTriggerTargets().Add(eCEntityProxy(pBlades));
        }
        else
            bDone = false;
        bDone = AddTriggerBox(*pPlate, false, 60.0f, 30.0f) && bDone;
        return AddEventScript(*pPlate, false, "OnIntersectsNPCWalkTrigger") && bDone;
    }
    // One of the row: a thin plate on the ground with a trigger box of the
    // half sizes whose touch (or intersection) names the script.
    eCDynamicEntity * AddRowTrap(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fZ, bool a_bTouch,
                                 char const * a_pcScript, TSF32 a_fHalf, bool & a_bDone)
    {
        eCDynamicEntity * pTrap = g_SamplePlaceAt(a_Layer, a_pcName, g_fTrapRowX, a_fZ);
        if (!pTrap)
        {
            a_bDone = false;
            return nullptr;
        }
        g_SampleAddMesh(*pTrap, g_pcTrapRowMesh);
        a_bDone = AddTriggerBox(*pTrap, a_bTouch, a_fHalf, a_fHalf) && a_bDone;
        a_bDone = AddEventScript(*pTrap, a_bTouch, a_pcScript) && a_bDone;
        return pTrap;
    }

    // Lava kills whoever touches it; the fire dispenser whoever is in its
    // flame while its graph is in "Fire" (its only state here); the
    // stomper crushes whoever touches it, and its death camera, the wider
    // area round it, is current while the player is inside (its touch
    // activates it, its end deactivates it). Who sets them off is the
    // traps' test: the player's god cheat spares him.
    bool AddTrapRow(gCDynamicLayer & a_Layer)
    {
        bool bDone = g_SamplePlaceAt(a_Layer, "Sample_TrapRowStep", g_fTrapRowX, g_fTrapRowStepZ) != nullptr;
        AddRowTrap(a_Layer, g_pcSampleTrapLavaName, g_fLavaZ, true, "OnTouchLava", 50.0f, bDone);
        if (eCDynamicEntity * pFire =
                AddRowTrap(a_Layer, g_pcSampleTrapFireName, g_fFireZ, false, "OnIntersectFireDispenser", 50.0f, bDone))
        {
            auto * pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
            bDone         = pGraph->InsertNewState(bCString("Fire")) != nullptr && bDone;
            pGraph->SetDefaultState(bCString("Fire"));
            bDone = pFire->AddPropertySet(pGraph) && bDone;
            pGraph->ReleaseReference();
        }
        AddRowTrap(a_Layer, g_pcSampleTrapStomperName, g_fStomperZ, true, "OnToucheStomper", 50.0f, bDone);
        if (eCDynamicEntity * pCam =
                AddRowTrap(a_Layer, g_pcSampleStomperCamName, g_fStomperZ, true, "OnActivateStomperCam", 120.0f, bDone))
        {
            auto * pUse    = static_cast<gCInteraction_PS *>(pCam->GetPropertySet(eEPropertySetType_Interaction));
            auto * pShapes = static_cast<eCCollisionShape_PS *>(pCam->GetPropertySet(eEPropertySetType_CollisionShape));
            eCCollisionShape * pBox = pShapes ? pShapes->GetShapeAtIndex(0) : nullptr;
            if (pUse && pBox)
            {
                pUse->AccessUntouchScript()     = eCScriptProxyScript(bCString("OnDeactivateStomperCam"));
                pBox->AccessTriggersOnUntouch() = true;
            }
            else
                bDone = false;
        }
        return bDone;
    }
} // namespace

bool g_WriteSampleTreasureTemplates()
{
    g_ReleaseSampleTreasureTemplates(); // that of an earlier layer's writing
    g_pShovelTemplate = g_SampleCreateItemTemplate(g_pcSampleShovelName, gEItemCategory_Misc, 15, "wood");
    if (!g_pShovelTemplate)
        return false;
    // Meshes of the sample's stone: a low mound over the treasure, a thin
    // plate of blades on the ground.
    bool const bMeshes =
        g_SampleWriteBoxMesh(g_pcTreasureMesh, bCBox(bCVector(-50.0f, 0.0f, -40.0f), bCVector(50.0f, 30.0f, 40.0f))) &&
        g_SampleWriteBoxMesh(g_pcBladesMesh, bCBox(bCVector(-100.0f, 0.0f, -100.0f), bCVector(100.0f, 5.0f, 100.0f))) &&
        g_SampleWriteBoxMesh(g_pcTrapRowMesh, bCBox(bCVector(-50.0f, 0.0f, -50.0f), bCVector(50.0f, 2.0f, 50.0f)));
    g_SampleAddInteractionUse(*g_pShovelTemplate, gEInteractionUseType_Item, {});
    return g_SampleSaveItemTemplate(*g_pShovelTemplate, g_pcSampleShovelName) && bMeshes;
}

void g_ReleaseSampleTreasureTemplates()
{
    g_SampleReleaseItemTemplate(g_pShovelTemplate);
}

eCTemplateEntity * g_SampleShovelTemplate()
{
    return g_pShovelTemplate;
}

bool g_AddSampleTreasure(gCDynamicLayer & a_Layer)
{
    bool const bTreasure = AddTreasure(a_Layer);
    bool const bTrap     = AddTrap(a_Layer);
    bool const bRow      = AddTrapRow(a_Layer);
    return bTreasure && bTrap && bRow;
}
