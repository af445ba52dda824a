// The trap door before the treasure: a step whose touch is let through
// only for a human neither down nor dead triggers a hatch whose open state
// switches its collision off and on again.
#include "tools/sampleworld/ts_sample_traphatch.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_door_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionfollowstate.h"
#include "game/stategraph/ts_stategraphactionscript.h"
#include "game/stategraph/ts_stategraphactiontrigger.h"
#include "game/stategraph/ts_stategrapheventfilter.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"

char const * const g_pcSampleTrapHatchName     = "Sample_TrapHatch";
char const * const g_pcSampleTrapHatchStepName = "Sample_TrapHatchStep";

namespace
{
    // The step on the way from the plate's marker (2600 0 1050) to the
    // plate, the hatch beside the way west of the plate.
    constexpr TSF32 g_fHatchStepX = 2600.0f;
    constexpr TSF32 g_fHatchStepZ = 1150.0f;
    constexpr TSF32 g_fHatchX     = 2350.0f;
    constexpr TSF32 g_fHatchZ     = 1250.0f;

    void HatchAddFollow(gCStateGraphState & a_State, gEStateGraphEventType a_enuEvent, char const * a_pcNext)
    {
        auto * pFollow = static_cast<gCStateGraphActionFollowState *>(gCStateGraphActionFollowState::CreateObject());
        pFollow->AccessEventType()            = a_enuEvent;
        pFollow->AccessInteruptCurrentState() = TSTrue;
        pFollow->AccessFollowStateName()      = a_pcNext;
        a_State.AddAction(pFollow);
        pFollow->ReleaseReference(); // the state holds its own reference
    }

    // A graph of two states, the first its default, a transition each way;
    // null when a state is missing.
    gCStateGraph_PS * HatchAddGraph(eCDynamicEntity & a_Entity, char const * a_pcFirst, char const * a_pcSecond)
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
        return bDone ? pGraph : nullptr;
    }

    void HatchAddFilter(gCStateGraph_PS & a_Graph, char const * a_pcScript)
    {
        auto * pFilter = static_cast<gCStateGraphEventFilterScript *>(gCStateGraphEventFilterScript::CreateObject());
        pFilter->SetScript(eCScriptProxyScript(bCString(a_pcScript)));
        a_Graph.AccessTouchEventFilter().Add(pFilter);
        pFilter->ReleaseReference(); // the graph holds its own reference
    }

    // A box of the half sizes on the ground: a trigger the player touches
    // and leaves, or the hatch's solid lid.
    bool HatchAddBox(eCDynamicEntity & a_Entity, bool a_bTrigger, TSF32 a_fHalfX, TSF32 a_fHalfZ)
    {
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = a_bTrigger ? eECollisionGroup_PlayerTrigger : eECollisionGroup_Static;
        pShapes->AccessRange() = eEPhysicRangeType_World;
        // The trigger knee-high (the walker's body is found in it), the lid
        // a hand's width.
        TSF32 const fHalfY = a_bTrigger ? 25.0f : 5.0f;
        bool        bDone =
            pShapes->AddShape(eECollisionShapeType_Box, a_bTrigger ? eEShapeGroup_Trigger : eEShapeGroup_Static,
                              bCVector(0.0f, fHalfY, 0.0f), bCVector(a_fHalfX, fHalfY, a_fHalfZ)) == bEResult_Ok;
        if (eCCollisionShape * pBox = a_bTrigger ? pShapes->GetShapeAtIndex(0) : nullptr)
        {
            pBox->AccessTriggersOnTouch()   = true;
            pBox->AccessTriggersOnUntouch() = true;
        }
        bDone = bDone && a_Entity.AddPropertySet(pShapes);
        pShapes->ReleaseReference();
        // A box of its own: an entity without one never comes into the
        // processing range, and its graph would never run.
        a_Entity.SetLocalNodeBoundary(bCBox(bCVector(-a_fHalfX, 0.0f, -a_fHalfZ), bCVector(a_fHalfX, 10.0f, a_fHalfZ)));
        return bDone;
    }

    // A state's scripts at its entry and its exit (none: no script).
    void HatchAddScripts(gCStateGraphState & a_State, char const * a_pcEnter, char const * a_pcExit)
    {
        auto * pCall = static_cast<gCStateGraphActionCallScript *>(gCStateGraphActionCallScript::CreateObject());
        pCall->SetEnterScript(eCScriptProxyScript(bCString(a_pcEnter)));
        if (a_pcExit)
            pCall->SetExitScript(eCScriptProxyScript(bCString(a_pcExit)));
        a_State.AddAction(pCall);
        pCall->ReleaseReference(); // the state holds its own reference
    }

    // Shut, it opens on a trigger and shuts on the untrigger; each state's
    // entry records the door's status, the open state's entry and exit
    // switch its collision and its rendering.
    bool HatchAddHatch(eCDynamicEntity & a_Hatch)
    {
        gCStateGraph_PS *   pGraph = HatchAddGraph(a_Hatch, "On", "Open");
        gCStateGraphState * pShut  = pGraph ? pGraph->GetStateByName(bCString("On")) : nullptr;
        gCStateGraphState * pOpen  = pGraph ? pGraph->GetStateByName(bCString("Open")) : nullptr;
        if (!pShut || !pOpen)
            return false;
        HatchAddFollow(*pShut, gEStateGraphEventType_Trigger, "Open");
        HatchAddFollow(*pOpen, gEStateGraphEventType_Untrigger, "On");
        HatchAddScripts(*pShut, "OnDoorClose", nullptr);
        HatchAddScripts(*pOpen, "OnDoorOpen", nullptr);
        HatchAddScripts(*pOpen, "EventDisableTrapDoorCollision", "EventEnableTrapDoorCollision");
        HatchAddScripts(*pOpen, "EventDisableRendering", "EventEnableRendering");
        // Its door component records the status its states' scripts write.
        auto * pDoor          = static_cast<gCDoor_PS *>(gCDoor_PS::CreateObject());
        pDoor->AccessStatus() = gEDoorStatus_Closed;
        bool const bDoor      = a_Hatch.AddPropertySet(pDoor);
        pDoor->ReleaseReference(); // the entity holds its own reference
        return HatchAddBox(a_Hatch, false, 60.0f, 60.0f) && bDoor;
    }

    // Up, it is pressed by a touch its filters let through and released
    // when he leaves it; pressed, it triggers the hatch (and untriggers it
    // when it is left).
    bool HatchAddStep(eCDynamicEntity & a_Step, eCDynamicEntity & a_Hatch)
    {
        gCStateGraph_PS *   pGraph   = HatchAddGraph(a_Step, "Up", "Pressed");
        gCStateGraphState * pUp      = pGraph ? pGraph->GetStateByName(bCString("Up")) : nullptr;
        gCStateGraphState * pPressed = pGraph ? pGraph->GetStateByName(bCString("Pressed")) : nullptr;
        if (!pUp || !pPressed)
            return false;
        HatchAddFilter(*pGraph, "EventFilterIsHuman");
        HatchAddFilter(*pGraph, "EventFilterIsNotDownOrDead");
        HatchAddFollow(*pUp, gEStateGraphEventType_Touch, "Pressed");
        HatchAddFollow(*pPressed, gEStateGraphEventType_Untouch, "Up");
        auto * pTrigger = static_cast<gCStateGraphActionTrigger *>(gCStateGraphActionTrigger::CreateObject());
        pPressed->AddAction(pTrigger);
        pTrigger->ReleaseReference();
        pGraph->AccessTriggerTargets().Add(eCEntityProxy(&a_Hatch));
        return HatchAddBox(a_Step, true, 60.0f, 30.0f);
    }
} // namespace

bool g_AddSampleTrapHatch(gCDynamicLayer & a_Layer)
{
    eCDynamicEntity * pHatch = g_SamplePlaceAt(a_Layer, g_pcSampleTrapHatchName, g_fHatchX, g_fHatchZ);
    eCDynamicEntity * pStep  = g_SamplePlaceAt(a_Layer, g_pcSampleTrapHatchStepName, g_fHatchStepX, g_fHatchStepZ);
    if (!pHatch || !pStep)
        return false;
    bool const bHatch = HatchAddHatch(*pHatch);
    return HatchAddStep(*pStep, *pHatch) && bHatch;
}
