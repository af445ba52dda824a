// The sample's autosave: the player's body, which the physics scene moves
// with him so that trigger shapes see him, the zone west of the start
// that saves the game as he walks into it, and the pair of zones of the
// asked-for save: one asks for a save, the other carries out one asked
// for.

#include "tools/sampleworld/ts_sample_autosave.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "tools/sampleworld/ts_sample_place.h"

char const * const g_pcSampleAutoSaveZoneName        = "Sample_AutoSaveZone";
char const * const g_pcSampleAutoSaveAskZoneName     = "Sample_AutoSaveAskZone";
char const * const g_pcSampleAutoSaveOnAskedZoneName = "Sample_AutoSaveOnAskedZone";

namespace
{
    // A box 2 m wide, 3 m deep and 3 m high standing on the ground; the
    // player who enters it sets off the touch script.
    bool AddTriggerZoneSets(eCEntity & a_Zone, char const * a_pcTouchScript)
    {
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = eECollisionGroup_PlayerTrigger;
        pShapes->AccessRange() = eEPhysicRangeType_World;
        bool const bShape =
            pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Trigger, bCVector(0.0f, 150.0f, 0.0f),
                              bCVector(100.0f, 150.0f, 150.0f)) == bEResult_Ok;
        if (eCCollisionShape * pBox = pShapes->GetShapeAtIndex(0))
            pBox->AccessTriggersOnTouch() = true;
        bool const bShapes = bShape && a_Zone.AddPropertySet(pShapes);
        pShapes->ReleaseReference(); // the entity holds its own reference
        auto * pUse = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pUse->AccessEnterROIScript().Clear();
        pUse->AccessExitROIScript().Clear();
        pUse->AccessFocusPriorityScript().Clear();
        pUse->AccessTouchScript() = eCScriptProxyScript(bCString(a_pcTouchScript));
        bool const bUse           = a_Zone.AddPropertySet(pUse);
        pUse->ReleaseReference();
        return bShapes && bUse;
    }

    bool PlaceTriggerZone(gCDynamicLayer & a_Layer, char const * a_pcName, bCVector const & a_vecAt,
                          char const * a_pcTouchScript)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, a_pcName, a_vecAt);
        if (!pEntity)
            return false;
        return AddTriggerZoneSets(*pEntity, a_pcTouchScript);
    }
} // namespace

bool g_AddSamplePlayerBody(eCEntity & a_Player)
{
    // An upright capsule about his height, raised a little off the ground,
    // of the movement group and the player's collision group: it pushes
    // nothing and rests on nothing, and rays (the ground search, a
    // camera's, a projectile's) pass through it, so it changes none of his
    // moves.
    auto * pShapes                     = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    pShapes->AccessGroup()             = eECollisionGroup_Player;
    pShapes->AccessRange()             = eEPhysicRangeType_World;
    pShapes->AccessIgnoredByTraceRay() = true;
    pShapes->AccessDisableResponse()   = true;
    bool const bShape                  = pShapes->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Movement,
                                                           bCVector(0.0f, 100.0f, 0.0f), bCVector(40.0f, 100.0f, 40.0f)) == bEResult_Ok;
    bool const bShapes                 = bShape && a_Player.AddPropertySet(pShapes);
    pShapes->ReleaseReference();
    // The body his movement keeps where it places him (it freezes the
    // body's turns and, on the ground, its height, and switches gravity
    // off).
    auto * pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
    pBody->PostInitializeProperties();
    pBody->AccessTotalMass() = 80.0f;
    bool const bBody         = a_Player.AddPropertySet(pBody);
    pBody->ReleaseReference();
    return bShapes && bBody;
}

bool g_AddSampleAutoSaveZoneSets(eCEntity & a_Zone)
{
    return AddTriggerZoneSets(a_Zone, "OnTriggerZoneAutoSave");
}

void g_AddSampleAutoSaveZone(gCDynamicLayer & a_Layer)
{
    // West of the start, off the story's way: its near side 2.5 m left of
    // the start.
    PlaceTriggerZone(a_Layer, g_pcSampleAutoSaveZoneName, bCVector(-350.0f, 0.0f, 300.0f), "OnTriggerZoneAutoSave");
}

bool g_AddSampleAutoSaveRequestZones(gCDynamicLayer & a_Layer)
{
    // In the ground's north-west corner, off every way of the stories (a
    // save or its hint would change what they show), 7 m apart on a row
    // running north.
    bool const bAsk = PlaceTriggerZone(a_Layer, g_pcSampleAutoSaveAskZoneName, bCVector(-4000.0f, 0.0f, 3300.0f),
                                       "OnTriggerZoneAutoSaveSetRequest");
    return PlaceTriggerZone(a_Layer, g_pcSampleAutoSaveOnAskedZoneName, bCVector(-4000.0f, 0.0f, 4000.0f),
                            "OnTriggerZoneAutoSaveOnRequest") &&
           bAsk;
}
