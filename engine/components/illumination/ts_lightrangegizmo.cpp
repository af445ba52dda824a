/*
 * Draws, hit-tests and drags a sphere handle that stands for a light's offset and range. Render,
 * Pick and Move use the same gizmo instance, so each first loads the range and the
 * camera-dependent scale into it, then builds its world matrix with GetTrafoSpaceWorldMatrix. A
 * drag relies on state left by a pick: Pick sets the last helper index to 0, and Move refuses any
 * other value. Move returns its results through the outputs and leaves storing them to the caller.
 */
#include "engine/components/illumination/ts_lightrangegizmo.h"

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_gizmoshapes.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/ts_camerabase.h"

namespace
{
    // Null tells the three callers that there is no gizmo to work with; each tests for it before
    // touching the sphere.
    eCGizmoTransformSphere * SphereGizmo(eEPropertySetType a_enuType)
    {
        if (!eCGizmoBase::IsGizmoForPropertySetEnabled(a_enuType))
            return nullptr;
        return static_cast<eCGizmoTransformSphere *>(eCGizmoBase::GetInstance(eEGizmoType_TransformSphere));
    }
} // namespace

TSF32 eCLightRangeGizmo::GetScaling(eCGeometryEntity const * a_pEntity, eCCameraBase const * a_pCamera)
{
    if (!a_pCamera || !a_pEntity)
        return 1.0f;
    // In view space the camera sits at the origin, so the length of the transformed position is
    // the distance: 500 units away gives 500 × 0.002 = 1.
    return a_pEntity->GetWorldPosition().GetTransformed(a_pCamera->GetViewMatrix()).GetMagnitude() * ms_fScaling;
}

void eCLightRangeGizmo::GetTrafoSpaceWorldMatrix(eCGeometryEntity const * a_pEntity, bCVector const & a_vecOffset,
                                                 eCCameraBase const * a_pCamera, bCMatrix & a_matOut)
{
    a_matOut.SetIdentity();
    if (!a_pEntity)
        return;
    eCGeometryEntity * const pEntity = const_cast<eCGeometryEntity *>(a_pEntity);
    switch (eCGizmoBase::GetTransformSpace())
    {
    case eETransformSpace_Local:
        a_matOut = pEntity->GetWorldMatrix();
        break;
    case eETransformSpace_Parent:
    {
        eCNode * const           pParent       = pEntity->GetParent();
        eCGeometryEntity * const pParentEntity = pParent ? pParent->QueryGeometryEntity() : nullptr;
        if (pParentEntity)
            a_matOut = pParentEntity->GetWorldMatrix();
        // Only the parent's axes are wanted, so its translation is replaced by the entity's.
        // Without a parent entity the matrix is still the identity here, and the result equals the
        // default case.
        a_matOut.AccessTranslation() = pEntity->GetWorldPosition();
        break;
    }
    default:
        a_matOut.AccessTranslation() = pEntity->GetWorldPosition();
        break;
    }
    // Removes the scale taken over from the entity or parent. It has to come before the offset
    // matrix is multiplied in, or it would strip the gizmo scale as well.
    a_matOut.Orthonormalize();
    bCMatrix matOffset;
    matOffset.SetToTranslation(a_vecOffset);
    matOffset.Scale(GetScaling(a_pEntity, a_pCamera));
    a_matOut *= matOffset;
}

void eCLightRangeGizmo::Render(eEPropertySetType a_enuType, eCGeometryEntity const * a_pEntity,
                               bCVector const & a_vecOffset, TSF32 a_fRange, eCCameraBase const * a_pCamera)
{
    eCGizmoTransformSphere * const pGizmo = SphereGizmo(a_enuType);
    if (!pGizmo)
        return;
    pGizmo->SetSphere(bCSphere(bCVector(0.0f), a_fRange), GetScaling(a_pEntity, a_pCamera));
    bCMatrix matGizmo;
    GetTrafoSpaceWorldMatrix(a_pEntity, a_vecOffset, a_pCamera, matGizmo);
    pGizmo->RenderAlpha(matGizmo);
    pGizmo->RenderShape(matGizmo, ms_u32Colour);
}

TSBool eCLightRangeGizmo::Pick(eEPropertySetType a_enuType, eCGeometryEntity * a_pEntity, bCVector const & a_vecOffset,
                               TSF32 a_fRange, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo)
{
    eCGizmoTransformSphere * const pGizmo = a_pInfo ? SphereGizmo(a_enuType) : nullptr;
    if (!pGizmo)
        return TSFalse;
    // The scale must come from the camera of the ray, the same one the matrix below uses, so that
    // the tested sphere fits its frame.
    pGizmo->SetSphere(bCSphere(bCVector(0.0f), a_fRange), GetScaling(a_pEntity, a_Desc.m_pCamera));
    bCMatrix matGizmo;
    GetTrafoSpaceWorldMatrix(a_pEntity, a_vecOffset, a_Desc.m_pCamera, matGizmo);
    if (!pGizmo->Pick(matGizmo, a_Desc, a_pInfo))
        return TSFalse;
    a_pInfo->m_enuGizmoType = eEGizmoType_TransformSphere;
    a_pInfo->m_Entity.SetEntity(a_pEntity);
    a_pInfo->m_enuPropertySetType = a_enuType;
    // Move checks for this index, so it is set only after a hit.
    eCGizmoBase::SetLastHelperIndex(0);
    return TSTrue;
}

TSBool eCLightRangeGizmo::Move(eEPropertySetType a_enuType, eCGeometryEntity const * a_pEntity,
                               bCVector const & a_vecOffset, TSF32 a_fRange, eSGizmoPickInfo const * a_pInfo,
                               eCCameraBase * a_pCamera, bCPoint const & a_Mouse, TSF32 a_fDelta,
                               bCVector & a_vecNewOffset, TSF32 & a_fNewRange)
{
    eCGizmoTransformSphere * const pGizmo = SphereGizmo(a_enuType);
    if (!pGizmo || !a_pEntity || eCGizmoBase::GetLastHelperIndex() != 0)
        return TSFalse;
    eCGeometryEntity * const pEntity = const_cast<eCGeometryEntity *>(a_pEntity);
    pGizmo->SetSphere(bCSphere(bCVector(0.0f), a_fRange), GetScaling(a_pEntity, a_pCamera));
    bCMatrix matGizmo;
    GetTrafoSpaceWorldMatrix(a_pEntity, a_vecOffset, a_pCamera, matGizmo);
    bCMatrix matData;
    // The gizmo edits one matrix holding both values: the range as uniform scale, the offset as
    // translation. The local matrix takes the offset from entity space to the parent's space for
    // the drag.
    matData.SetToScaling(a_fRange);
    matData.AccessTranslation() = a_vecOffset.GetTransformed(pEntity->GetLocalMatrix());
    pGizmo->SetLocalData(matData);
    pGizmo->OnMove(matGizmo, a_pInfo, a_pCamera, a_Mouse, a_fDelta);
    pGizmo->GetLocalData(matData);
    // Undoes the transform applied before the drag, bringing the offset back to entity space.
    a_vecNewOffset = matData.GetTranslation().GetTransformed(pEntity->GetLocalMatrix().GetInverted());
    // The X scale is read as the radius: a range of 300 goes in as scale 300, and a drag that
    // doubles it yields 600.
    a_fNewRange    = matData.GetPureScaling().GetX();
    return TSTrue;
}
