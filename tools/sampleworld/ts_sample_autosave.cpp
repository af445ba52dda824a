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
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"

char const * const g_pcSampleAutoSaveZoneName = "Sample_AutoSaveZone";

bool g_AddSamplePlayerBody(eCTemplateEntity & a_Player)
{
    // An upright capsule of the movement group from 10 cm above his feet to
    // the top of his head, in the player's collision group: it rests on
    // nothing, and rays (the ground search, a camera's, a projectile's)
    // pass through it, so it changes none of his moves.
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

void g_AddSampleAutoSaveZone(gCDynamicLayer & a_Layer)
{
    // West of the start, off the story's way: a box 2 m wide, 3 m deep and
    // 3 m high standing on the ground, its near side 2.5 m left of the
    // start. The player who enters it sets off its touch script.
    bCVector const    vecCentre(-350.0f, 0.0f, 300.0f);
    eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
    if (!pEntity)
        return;
    pEntity->SetName(bCString(g_pcSampleAutoSaveZoneName));
    bCMatrix matWorld;
    matWorld.SetToTranslation(vecCentre);
    pEntity->SetLocalMatrix(matWorld);
    auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    pShapes->AccessGroup() = eECollisionGroup_PlayerTrigger;
    pShapes->AccessRange() = eEPhysicRangeType_World;
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Trigger, bCVector(0.0f, 150.0f, 0.0f),
                      bCVector(100.0f, 150.0f, 150.0f));
    if (eCCollisionShape * pBox = pShapes->GetShapeAtIndex(0))
        pBox->AccessTriggersOnTouch() = true;
    pEntity->AddPropertySet(pShapes);
    pShapes->ReleaseReference(); // the entity holds its own reference
    auto * pUse = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
    pUse->AccessEnterROIScript().Clear();
    pUse->AccessExitROIScript().Clear();
    pUse->AccessFocusPriorityScript().Clear();
    pUse->AccessTouchScript() = eCScriptProxyScript(bCString("OnTriggerZoneAutoSave"));
    pEntity->AddPropertySet(pUse);
    pUse->ReleaseReference();
}
