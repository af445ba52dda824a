// The editor side of the collision-shape component: the gizmos with which a
// designer moves and resizes its shapes, picking them, and the rule that
// keeps a component in step with its template while it is not unique.
//
// The gizmo of a kind comes from eCGizmoBase::GetInstance: type 1 (the
// translate-and-scale gizmo) for point shapes, 6, 8 and 10 for boxes,
// capsules and spheres. A kind without an installed gizmo is skipped.

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/collision/ts_collisionshapegizmos.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // Gizmo size per unit of distance from the camera: an entity 500 units away gets a scaling of
    // 1.0, one 1000 units away gets 2.0.
    TSF32 const g_fGizmoScale = 0.002f;
    // ARGB: the debug drawing and the outline of a shape being edited.
    TSU32 const g_u32DebugColour   = 0x3FFF0000;
    TSU32 const g_u32OutlineColour = 0x3FFF00FF;
    // A radius, while the gizmo and the shape's sizes work with diameters, so ApplySizes compares
    // against twice this value.
    TSF32 const g_fMinSphereRadius = 0.2f;
    // The fixed extent of a point shape. It is written to the gizmo before a drag and to the shape
    // after it, so scaling a point's gizmo leaves its size unchanged.
    TSF32 const g_fPointGizmoSize  = 10.0f;

    // The gizmo type of a shape kind; none for kinds without one.
    eEGizmoType GizmoTypeOf(eECollisionShapeType a_enuType)
    {
        // Callers take None as "skip this shape", so a kind without a case here is neither drawn,
        // picked nor dragged. A new kind also needs its sizes handled in ApplySizes and
        // SetGizmoData.
        switch (a_enuType)
        {
        case eECollisionShapeType_Box:
            return eEGizmoType_TransformOBBCollisionShape;
        case eECollisionShapeType_Capsule:
            return eEGizmoType_TransformCapsuleCollisionShape;
        case eECollisionShapeType_Sphere:
            return eEGizmoType_TransformSphereCollisionShape;
        case eECollisionShapeType_Point:
            return eEGizmoType_TranslateAndScale;
        default:
            return eEGizmoType_None;
        }
    }

    // The gizmo that edits the shape; null for other kinds or when none is
    // installed.
    eCGizmoBase * GizmoFor(eCCollisionShape const & a_Shape)
    {
        // The instance is looked up by type, so shapes of one kind share a gizmo. Whatever the
        // previous shape left in it must be replaced before it is used for the next one.
        eEGizmoType const enuType = GizmoTypeOf(a_Shape.GetShapeType());
        return enuType == eEGizmoType_None ? nullptr : eCGizmoBase::GetInstance(enuType);
    }

    // A shape gizmo receives the shape it shows and the gizmo scaling before
    // it draws, picks or drags (it copies the shape, never writes to it).
    void HandShapeTo(eCGizmoBase * a_pGizmo, eCCollisionShape * a_pShape, TSF32 a_fScaling)
    {
        // The gizmo's class selects the setter. A point's translate-and-scale gizmo is meant to
        // match none of these casts: its position and size reach it through SetGizmoData alone.
        if (auto * pBox = dynamic_cast<eCGizmoTransformOBBCollisionShape *>(a_pGizmo))
            pBox->SetOBBShape(a_pShape, a_fScaling);
        else if (auto * pCapsule = dynamic_cast<eCGizmoTransformCapsuleCollisionShape *>(a_pGizmo))
            pCapsule->SetCapsuleShape(a_pShape, a_fScaling);
        else if (auto * pSphere = dynamic_cast<eCGizmoTransformSphereCollisionShape *>(a_pGizmo))
            pSphere->SetSphereShape(a_pShape, a_fScaling);
    }

    TSBool GizmosOn()
    {
        return eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType_CollisionShape);
    }

    bCMatrix GizmoIdentity()
    {
        // Callers start from this matrix because GetGizmoTrafoSpaceWorldMatrix returns without
        // writing when entity or shape is missing, and its default case also keeps what was passed
        // in.
        bCMatrix mat;
        mat.SetIdentity();
        return mat;
    }

    // The sizes a gizmo's scaling gives a shape of the kind.
    void ApplySizes(eCCollisionShape & a_Shape, bCVector const & a_vecScaling)
    {
        switch (a_Shape.GetShapeType().GetValue())
        {
        case eECollisionShapeType_Box:
        case eECollisionShapeType_Capsule:
            a_Shape.SetWidth(a_vecScaling.GetX());
            a_Shape.SetHeight(a_vecScaling.GetY());
            a_Shape.SetDepth(a_vecScaling.GetZ());
            break;
        case eECollisionShapeType_Sphere:
        {
            // The gizmo's scaling is the sphere's diameter; the radius stays
            // at 0.2 at least.
            TSF32 const fSize =
                a_vecScaling.GetX() < 2.0f * g_fMinSphereRadius ? 2.0f * g_fMinSphereRadius : a_vecScaling.GetX();
            // Only the X scaling counts, and it goes to all three sizes so that the sphere stays
            // round. A scaling of 0.3 is raised to 0.4 (radius 0.2); a scaling of 3 gives width,
            // height and depth 3.
            a_Shape.SetWidth(fSize);
            a_Shape.SetHeight(fSize);
            a_Shape.SetDepth(fSize);
            break;
        }
        case eECollisionShapeType_Point:
            a_Shape.SetWidth(g_fPointGizmoSize);
            a_Shape.SetHeight(g_fPointGizmoSize);
            a_Shape.SetDepth(g_fPointGizmoSize);
            break;
        default:
            break;
        }
    }

    // Centre, orientation (boxes and capsules) and sizes.
    void ApplyFrame(eCCollisionShape & a_Shape, bCVector const & a_vecCenter, bCMatrix3 const & a_matRotation,
                    bCVector const & a_vecScaling)
    {
        // The local bounding box is recalculated last, once centre, orientation and sizes all have
        // their new values; doing it earlier would leave it describing the old shape.
        a_Shape.SetCenter(a_vecCenter);
        // Spheres and points keep the orientation they had; a rotation made with their gizmo is
        // dropped here.
        if (a_Shape.GetShapeType() == eECollisionShapeType_Box ||
            a_Shape.GetShapeType() == eECollisionShapeType_Capsule)
            a_Shape.SetOrientation(a_matRotation);
        ApplySizes(a_Shape, a_vecScaling);
        a_Shape.CalcShapeAABBLocal();
    }
} // namespace

TSF32 eCCollisionShape_PS::GetGizmoScaling(eCCameraBase * a_pCamera) const
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!a_pCamera || !pEntity)
        return 1.0f;
    // The position is moved into view space, where the camera is the origin, so the magnitude is
    // the straight distance and not the depth. Turning the camera on the spot therefore does not
    // resize the gizmo.
    bCVector const vecView = pEntity->GetWorldPosition() * a_pCamera->GetViewMatrix();
    return vecView.GetMagnitude() * g_fGizmoScale;
}

void eCCollisionShape_PS::GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, eCCollisionShape * a_pShape,
                                                        bCMatrix & a_matOut) const
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity || !a_pShape)
        return;
    // The transform space decides whose axes the gizmo follows: the entity's own, its parent's or
    // the world's. In all three cases the origin is the entity's world position.
    switch (eCGizmoBase::GetTransformSpace())
    {
    case eETransformSpace_Local:
        a_matOut = pEntity->GetWorldMatrix();
        break;
    case eETransformSpace_Parent:
    {
        eCNode * const pParent = const_cast<eCNode *>(pEntity->GetParent());
        // Identity is the fallback: an entity whose parent is missing or is no geometry entity
        // gets world axes.
        a_matOut               = GizmoIdentity();
        if (eCGeometryEntity const * const pGeometry = pParent ? pParent->QueryGeometryEntity() : nullptr)
            a_matOut = pGeometry->GetWorldMatrix();
        // Only the parent's axes are wanted, so its translation is replaced by the entity's.
        a_matOut.AccessTranslation() = pEntity->GetWorldPosition();
        break;
    }
    case eETransformSpace_World:
        a_matOut                     = GizmoIdentity();
        a_matOut.AccessTranslation() = pEntity->GetWorldPosition();
        break;
    default:
        break;
    }
    // Removes the scale that came with the entity's or parent's world matrix, leaving the gizmo's
    // size to the camera distance. It has to come before the product below, because afterwards it
    // would also remove the gizmo scaling from the axes.
    a_matOut.Orthonormalize();
    TSF32 const       fScaling   = GetGizmoScaling(a_pCamera);
    bCMatrix3 const & matAxes    = a_pShape->GetOrientation();
    bCMatrix          matLocal   = GizmoIdentity();
    matLocal.AccessXAxis()       = matAxes.GetXAxis() * fScaling;
    matLocal.AccessYAxis()       = matAxes.GetYAxis() * fScaling;
    matLocal.AccessZAxis()       = matAxes.GetZAxis() * fScaling;
    matLocal.AccessTranslation() = a_pShape->GetCenter();
    // The shape's frame first, then the space's.
    a_matOut = a_matOut * matLocal;
}

// Packs the shape into one matrix: the translation is the centre, the axis directions are the
// orientation and the axis lengths are the sizes. GetGizmoData unpacks the same layout, so the two
// must change together.
void eCCollisionShape_PS::SetGizmoData(eCCollisionShape * a_pShape, void * a_pGizmo)
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!a_pShape || !a_pGizmo)
        return;
    // The entity's local matrix takes the centre out of the entity's space; GetGizmoData applies
    // the inverse. If the two used different matrices, the shape would shift with every drag step.
    // Without an entity both leave the centre as it is.
    bCVector const vecCenter =
        pEntity ? a_pShape->GetCenter() * pEntity->GetLocalMatrix() : bCVector(a_pShape->GetCenter());
    bCVector vecSizes(1.0f);
    switch (a_pShape->GetShapeType().GetValue())
    {
    case eECollisionShapeType_Box:
    case eECollisionShapeType_Capsule:
    case eECollisionShapeType_Sphere:
        vecSizes = bCVector(a_pShape->GetWidth(), a_pShape->GetHeight(), a_pShape->GetDepth());
        break;
    case eECollisionShapeType_Point:
        vecSizes = bCVector(g_fPointGizmoSize);
        break;
    default:
        break;
    }
    bCMatrix3 const & matAxes   = a_pShape->GetOrientation();
    bCMatrix          matData   = GizmoIdentity();
    // A width of 200 on the X axis (1, 0, 0) is stored as (200, 0, 0), and GetGizmoData reads the
    // 200 back as that axis's length.
    matData.AccessXAxis()       = matAxes.GetXAxis() * vecSizes.GetX();
    matData.AccessYAxis()       = matAxes.GetYAxis() * vecSizes.GetY();
    matData.AccessZAxis()       = matAxes.GetZAxis() * vecSizes.GetZ();
    matData.AccessTranslation() = vecCenter;
    // Nothing checks the void pointer, so the caller must pass a gizmo that really is an
    // eCGizmoTranslateAndScale.
    static_cast<eCGizmoTranslateAndScale *>(a_pGizmo)->SetLocalData(matData);
}

void eCCollisionShape_PS::GetGizmoData(eCCollisionShape * a_pShape, void * a_pGizmo)
{
    if (!a_pShape || !a_pGizmo)
        return;
    bCMatrix matData;
    static_cast<eCGizmoTranslateAndScale *>(a_pGizmo)->GetLocalData(matData);
    // The sizes must be taken from the axis lengths here, while matData still has them; the copy
    // used for the rotation below is brought to unit axes.
    bCVector const                 vecScaling(matData.GetXAxis().GetMagnitude(), matData.GetYAxis().GetMagnitude(),
                                              matData.GetZAxis().GetMagnitude());
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    bCVector const vecCenter        = pEntity ? matData.GetTranslation() * pEntity->GetLocalMatrix().GetInverted()
                                              : bCVector(matData.GetTranslation());
    bCMatrix       matRotation      = matData;
    matRotation.AccessTranslation() = bCVector(0.0f);
    matRotation.Orthonormalize();
    bCMatrix3 matAxes;
    matAxes.SetRow(0, matRotation.GetXAxis());
    matAxes.SetRow(1, matRotation.GetYAxis());
    matAxes.SetRow(2, matRotation.GetZAxis());
    ApplyFrame(*a_pShape, vecCenter, matAxes, vecScaling);

    // The shape of this component is already updated at this point. What follows only repeats the
    // edit on the template, and each early return leaves the template as it was.
    if (!eCGizmoBase::s_bApplyToTemplateEnabled || !pEntity || !pEntity->GetCreator())
        return;
    // The template's component keeps its own list: the same index names the
    // same shape there.
    TSI32 iIndex = -1;
    // The condition on iIndex ends the search at the first match; a shape that is not in this list
    // leaves -1, and the template is not touched.
    for (TSI32 i = 0; i < m_arrShapes.GetCount() && iIndex < 0; ++i)
        if (m_arrShapes[i] == a_pShape)
            iIndex = i;
    eCTemplateEntity * const    pTemplate = const_cast<eCTemplateEntity *>(pEntity->GetCreator());
    eCEntityPropertySet * const pSet      = pTemplate->GetPropertySet(eEPropertySetType_CollisionShape);
    // The kind is checked before the static_cast below, since the set is fetched only by its
    // property-set type.
    if (iIndex < 0 || !pSet || !pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()))
        return;
    eCCollisionShape * const pTemplateShape = static_cast<eCCollisionShape_PS *>(pSet)->GetShapeAtIndex(iIndex);
    // The template's shape receives the values worked out for this entity, in entity space.
    // ApplyFrame goes by the template shape's own kind, so a sphere at that index would take only
    // the X size and no orientation.
    if (pTemplateShape)
        ApplyFrame(*pTemplateShape, vecCenter, matAxes, vecScaling);
}

TSBool eCCollisionShape_PS::IsGizmoEditingAllowed() const
{
    eCEntity const * const         pEntity   = GetEntity();
    eCTemplateEntity const * const pTemplate = pEntity ? pEntity->GetCreator() : nullptr;
    // Editing is refused only when three things hold together: there is a template, the component
    // is not unique, and the template is read-only. An entity without a template, or no entity at
    // all, may be edited.
    return !(pTemplate && !m_bIsUnique && pTemplate->IsReadOnly());
}

void eCCollisionShape_PS::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    eCCollisionShapeBase_PS::RenderGizmo(a_pCamera, a_iPass);
    if (!GizmosOn())
        return;
    // The second argument of RenderAlphaGizmo is the index in the shape list, not the render pass.
    // Null entries are skipped but still count, so indices stay those of m_arrShapes.
    for (TSI32 i = 0; i < m_arrShapes.GetCount(); ++i)
        if (m_arrShapes[i] && GizmoTypeOf(m_arrShapes[i]->GetShapeType()) != eEGizmoType_None)
            RenderAlphaGizmo(a_pCamera, i);
}

void eCCollisionShape_PS::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iIndex)
{
    // The method is public and can be called without RenderGizmo, so it repeats the checks itself;
    // an index outside the list draws nothing.
    if (!GizmosOn() || a_iIndex < 0 || a_iIndex >= m_arrShapes.GetCount() || !m_arrShapes[a_iIndex])
        return;
    eCCollisionShape * const pShape = m_arrShapes[a_iIndex];
    eCGizmoBase * const      pGizmo = GizmoFor(*pShape);
    if (!pGizmo)
        return;
    bCMatrix matFrame = GizmoIdentity();
    GetGizmoTrafoSpaceWorldMatrix(a_pCamera, pShape, matFrame);
    HandShapeTo(pGizmo, pShape, GetGizmoScaling(a_pCamera));
    // A point's gizmo always draws; the shape gizmos draw their handles only
    // where the component may be edited.
    if (pShape->GetShapeType() == eECollisionShapeType_Point || IsGizmoEditingAllowed())
        pGizmo->RenderAlpha(matFrame);
    // The outline does not depend on the editing permission: a shape under a read-only template is
    // still visible, just without handles.
    if (pShape->GetShapeType() != eECollisionShapeType_Point)
        pGizmo->RenderShape(matFrame, g_u32OutlineColour);
}

void eCCollisionShape_PS::OnRenderDebug()
{
    eCCollisionShapeBase_PS::OnRenderDebug();
    eCRuntimeState * const         pRuntime = eCRuntimeState::GetInstance();
    eCGeometryEntity const * const pEntity  = GetGeometryEntity();
    // A missing runtime state counts as "no game running", so the outlines still draw then.
    if ((pRuntime && pRuntime->IsGameRunning()) || !GizmosOn() || !pEntity || pEntity->HasVisual())
        return;
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    for (eCCollisionShape * pShape : m_arrShapes)
    {
        if (!pShape || pShape->GetShapeType() == eECollisionShapeType_Point)
            continue;
        eCGizmoBase * const pGizmo = GizmoFor(*pShape);
        if (!pGizmo)
            continue;
        bCMatrix matFrame = GizmoIdentity();
        GetGizmoTrafoSpaceWorldMatrix(pCamera, pShape, matFrame);
        HandShapeTo(pGizmo, pShape, GetGizmoScaling(pCamera));
        // The gizmo is shared, so the shape's frame and sizes are loaded again for each shape
        // before its outline is drawn.
        SetGizmoData(pShape, pGizmo);
        pGizmo->RenderShape(matFrame, g_u32DebugColour);
    }
}

TSBool eCCollisionShape_PS::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32)
{
    if (!GizmosOn() || !a_pInfo || !IsGizmoEditingAllowed())
        return TSFalse;
    // The first shape in list order whose gizmo reports a hit wins, even if a later one lies
    // nearer to the camera.
    for (TSI32 i = 0; i < m_arrShapes.GetCount(); ++i)
    {
        eCCollisionShape * const pShape = m_arrShapes[i];
        eCGizmoBase * const      pGizmo = pShape ? GizmoFor(*pShape) : nullptr;
        if (!pGizmo)
            continue;
        bCMatrix matFrame = GizmoIdentity();
        GetGizmoTrafoSpaceWorldMatrix(a_Desc.m_pCamera, pShape, matFrame);
        HandShapeTo(pGizmo, pShape, GetGizmoScaling(a_Desc.m_pCamera));
        if (!pGizmo->Pick(matFrame, a_Desc, a_pInfo))
            continue;
        a_pInfo->m_enuGizmoType         = GizmoTypeOf(pShape->GetShapeType());
        a_pInfo->m_Entity               = eCEntityProxy(GetEntity());
        a_pInfo->m_enuPropertySetType   = eEPropertySetType_CollisionShape;
        // The pick record gets the gizmo type, entity and property set, but the shape's index goes
        // into this static, where OnMoveGizmo looks it up. It is shared by all components, so the
        // next successful pick overwrites it.
        eCGizmoBase::s_iLastHelperIndex = i;
        return TSTrue;
    }
    return TSFalse;
}

TSBool eCCollisionShape_PS::IntersectsRayInEditor(eSRayIntersectionDesc & a_Desc,
                                                  eCCollisionDesc **      a_ppCollision) const
{
    *a_ppCollision                         = nullptr;
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!GizmosOn() || !pEntity || pEntity->HasVisual())
        return TSFalse;
    // Setting a shape on its gizmo changes only the gizmo.
    eCCollisionShape_PS * const pThis = const_cast<eCCollisionShape_PS *>(this);
    // Holds the record of the latest hit along with its reference. Unlike PickGizmo, the loop does
    // not stop at a hit, so the last shape hit in list order decides the result.
    eCPrimitiveCollisionDesc *  pLast = nullptr;
    for (TSI32 i = 0; i < m_arrShapes.GetCount(); ++i)
    {
        eCCollisionShape * const pShape = m_arrShapes[i];
        if (!pShape || pShape->GetShapeType() == eECollisionShapeType_Point)
            continue;
        eCGizmoBase * const pGizmo = GizmoFor(*pShape);
        if (!pGizmo)
            continue;
        bCMatrix matFrame = GizmoIdentity();
        GetGizmoTrafoSpaceWorldMatrix(a_Desc.m_pCamera, pShape, matFrame);
        HandShapeTo(pGizmo, pShape, GetGizmoScaling(a_Desc.m_pCamera));
        pThis->SetGizmoData(pShape, pGizmo);
        // A fresh record for each tested shape; a miss releases it at once. With shapes 0 and 2
        // hit and 1 missed, record 1 is released on its miss, record 0 when 2 is hit, and record 2
        // goes out.
        eCPrimitiveCollisionDesc * const pCollision = new eCPrimitiveCollisionDesc;
        pCollision->Create();
        if (!pGizmo->PickShape(matFrame, a_Desc, *pCollision))
        {
            pCollision->ReleaseReference();
            continue;
        }
        if (pLast)
            pLast->ReleaseReference();
        pLast = pCollision;
    }
    *a_ppCollision = pLast;
    return pLast != nullptr;
}

TSBool eCCollisionShape_PS::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                                        bCPoint const & a_Mouse, TSF32 a_fDelta, TSI32)
{
    if (!GizmosOn() || !IsGizmoEditingAllowed())
        return TSFalse;
    // The index left by the last successful PickGizmo; a_pInfo does not carry it and is only
    // handed on to the gizmo.
    TSI32 const iIndex = eCGizmoBase::s_iLastHelperIndex;
    // A stale index (the list changed since the pick) moves nothing.
    if (iIndex < 0 || iIndex >= m_arrShapes.GetCount() || !m_arrShapes[iIndex])
        return TSFalse;
    eCCollisionShape * const pShape = m_arrShapes[iIndex];
    eCGizmoBase * const      pGizmo = GizmoFor(*pShape);
    if (!pGizmo)
        return TSFalse;
    bCMatrix matFrame = GizmoIdentity();
    GetGizmoTrafoSpaceWorldMatrix(a_pCamera, pShape, matFrame);
    HandShapeTo(pGizmo, pShape, GetGizmoScaling(a_pCamera));
    // A drag step is a round trip: load the shape's current state into the gizmo, let the gizmo
    // move it, then read the result back. Without the load, the step would start from whatever the
    // shared gizmo held before.
    SetGizmoData(pShape, pGizmo);
    pGizmo->OnMove(matFrame, a_pInfo, a_pCamera, a_Mouse, a_fDelta);
    // Writes the shape and, with applying to the template on, the template's shape too, so both
    // follow during the drag and not only at its end.
    GetGizmoData(pShape, pGizmo);
    return TSTrue;
}

TSBool eCCollisionShape_PS::IsEntityListener() const
{
    return eCRuntimeState::sIsEditorRunning();
}

TSBool eCCollisionShape_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // Outside the editor, for other events and without a geometry entity there is nothing to do,
    // and the answer is true.
    if (!eCRuntimeState::sIsEditorRunning() || a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetAdded ||
        !GetGeometryEntity())
        return TSTrue;
    // The event's parameter is the set that was added. Comparing addresses makes the component
    // react only to its own arrival; for another set it answers false.
    if (a_Event.GetParameter<eCEntityPropertySet>() != this)
        return TSFalse;
    eCEntity * const pEntity = GetEntity();
    // The entity classes share one class record, so the kind is asked of the
    // entity itself.
    if (pEntity->QueryTemplateEntity())
        return TSTrue;
    eCTemplateEntity const * const pTemplate = pEntity->GetCreator();
    eCEntityPropertySet const *    pSet =
        pTemplate ? pTemplate->GetPropertySet(eEPropertySetType_CollisionShape) : nullptr;
    // Without a template, or when the template has no such component, the current IsUnique stays.
    // Otherwise the value goes through the setter, so the change notifications run as for any edit
    // of the property.
    if (pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()))
        SetIsUnique(static_cast<eCCollisionShape_PS const *>(pSet)->GetIsUnique());

    return TSTrue;
}
