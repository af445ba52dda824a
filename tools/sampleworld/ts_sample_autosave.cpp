// The sample's autosave: the player's body, which the physics scene moves
// with him so that trigger shapes see him, and the zone west of the start
// that saves the game as he walks into it.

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

char const * const g_pcSampleAutoSaveZoneName = "Sample_AutoSaveZone";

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
    // A box 2 m wide, 3 m deep and 3 m high standing on the ground; the
    // player who enters it sets off its touch script.
    auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    pShapes->AccessGroup() = eECollisionGroup_PlayerTrigger;
    pShapes->AccessRange() = eEPhysicRangeType_World;
    bool const bShape = pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Trigger, bCVector(0.0f, 150.0f, 0.0f),
                                          bCVector(100.0f, 150.0f, 150.0f)) == bEResult_Ok;
    if (eCCollisionShape * pBox = pShapes->GetShapeAtIndex(0))
        pBox->AccessTriggersOnTouch() = true;
    bool const bShapes = bShape && a_Zone.AddPropertySet(pShapes);
    pShapes->ReleaseReference(); // the entity holds its own reference
    auto * pUse = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
    pUse->AccessEnterROIScript().Clear();
    pUse->AccessExitROIScript().Clear();
    pUse->AccessFocusPriorityScript().Clear();
    pUse->AccessTouchScript() = eCScriptProxyScript(bCString("OnTriggerZoneAutoSave"));
    bool const bUse           = a_Zone.AddPropertySet(pUse);
    pUse->ReleaseReference();
    return bShapes && bUse;
}

void g_AddSampleAutoSaveZone(gCDynamicLayer & a_Layer)
{
    // West of the start, off the story's way: its near side 2.5 m left of
    // the start.
    eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
    if (!pEntity)
        return;
    pEntity->SetName(bCString(g_pcSampleAutoSaveZoneName));
    bCMatrix matWorld;
    matWorld.SetToTranslation(bCVector(-350.0f, 0.0f, 300.0f));
    pEntity->SetLocalMatrix(matWorld);
    g_AddSampleAutoSaveZoneSets(*pEntity);
}
