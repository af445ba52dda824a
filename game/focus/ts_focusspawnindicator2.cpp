/*
 * Keeps one spawned entity as the marker of the current target and turns it onto the surface
 * there. Each candidate handed to SetTargetCandidate first goes through EnsureSpawned, which
 * compares the score's side of 0 with the remembered one and keeps or replaces the marker.
 * CalcAlignRotation then gives the turn from the marker's present up axis to the normal, and the
 * marker's own world matrix carries the rotation over to the next call.
 */
#include "game/focus/ts_focusspawnindicator2.h"

#include <cmath>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusSpawnIndicator2, gCFocusIndicator2)
{
    TS_PROPERTY_MEMBER(gCFocusSpawnIndicator2, m_Valid, "Valid");
    TS_PROPERTY_MEMBER(gCFocusSpawnIndicator2, m_Invalid, "Invalid");
}

gCFocusSpawnIndicator2::gCFocusSpawnIndicator2() = default;

gCFocusSpawnIndicator2::~gCFocusSpawnIndicator2()
{
    DecaySpawned();
}

void gCFocusSpawnIndicator2::DecaySpawned()
{
    // The proxy is not reset here; whether the marker still exists is asked anew through GetEntity
    // each time.
    if (eCEntity * pMarker = m_Spawned.GetEntity())
        pMarker->Decay();
}

void gCFocusSpawnIndicator2::Deactivate()
{
    DecaySpawned();
}

bool gCFocusSpawnIndicator2::EnsureSpawned(TSF32 a_fScore)
{
    if (eCEntity * pMarker = m_Spawned.GetEntity())
    {
        // A score of exactly 0 counts as invalid: going from 0.4 to 0.9 keeps the marker, from 0.4
        // to 0 replaces it.
        if ((m_fLastScore > 0.0f) == (a_fScore > 0.0f))
            return true;
        pMarker->Decay();
    }
    m_fLastScore                 = a_fScore;
    eCTemplateEntity * pTemplate = (a_fScore > 0.0f ? m_Valid : m_Invalid).GetEntity();
    if (!pTemplate)
        return false;
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
        return false;
    eCDynamicEntity * pMarker = pWorld->CreateDynamicEntity();
    if (!pMarker)
        return false;
    if (!pMarker->PatchWithTemplate(*pTemplate, TSFalse))
    {
        // The entity is not in m_Spawned yet, so no later DecaySpawned would reach it; it has to
        // be removed here.
        pMarker->Kill();
        return false;
    }
    pMarker->SetName(pTemplate->GetName());
    pMarker->SetInsertType(eCEntity::eEInsertType_None);
    pMarker->SetTemporary();
    // SetTargetCandidate builds on the marker's current rotation, so a new marker starts from the
    // identity.
    pMarker->SetToWorldMatrix(bCMatrix::GetIdentity());
    m_Spawned.SetEntity(pMarker);
    return true;
}

bool gCFocusSpawnIndicator2::CalcAlignRotation(bCVector const & a_vecFrom, bCMatrix & a_matRotation,
                                               bCVector const & a_vecTo)
{
    a_matRotation.SetIdentity();
    TSF32 const fAngle = a_vecFrom.GetAngleRad(a_vecTo);
    // Written as a negated comparison so that an angle that is not a number also ends here, with
    // the identity.
    if (!(std::fabs(fAngle) > 0.05f))
        return false;
    bCVector vecAxis = a_vecFrom.GetCrossProduct(a_vecTo);
    vecAxis.Normalize();
    // Opposite directions have no cross product: any axis across them does.
    if (vecAxis.GetSquareMagnitude() == 0.0f)
    {
        vecAxis = a_vecFrom.GetCrossProduct(bCVector::GetRight());
        // A from direction parallel to right has no cross product with it either; forward then
        // gives the axis.
        if (vecAxis.GetSquareMagnitude() == 0.0f)
            vecAxis = a_vecFrom.GetCrossProduct(bCVector::GetForward());
        vecAxis.Normalize();
    }
    a_matRotation.Rotate(bCAxisAngle(vecAxis, -fAngle));
    return true;
}

void gCFocusSpawnIndicator2::SetTargetCandidate(gSTargetCandidate const & a_Candidate)
{
    if (!EnsureSpawned(a_Candidate.Score))
        return;
    eCEntity *         pEntity = m_Spawned.GetEntity();
    eCGeometryEntity * pMarker = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
    if (!pMarker)
        return;
    bCMatrix matRotation = pMarker->GetWorldMatrix();
    matRotation.ModifyTranslation(bCVector(0.0f));
    bCVector const vecUp = bCVector::GetUp().GetTransformedDirection(matRotation);
    bCMatrix       matAlign;
    // The result can be ignored: within 0.05 rad matAlign is the identity, so the marker still
    // moves but keeps its rotation. At 0.03 rad off the normal nothing turns, at 0.2 rad it does.
    CalcAlignRotation(vecUp, matAlign, a_Candidate.Normal);
    bCMatrix matWorld = pMarker->GetWorldMatrix();
    matWorld.SetIdentityRotation();
    matWorld.ModifyTranslation(a_Candidate.Position);
    // The alignment goes between the position and the old rotation because it was computed from
    // the up axis as already turned by that rotation.
    matWorld.Multiply(matAlign);
    matWorld.Multiply(matRotation);
    pMarker->SetToWorldMatrix(matWorld);
}
