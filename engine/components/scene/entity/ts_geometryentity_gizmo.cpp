// The geometry entity's side of the editor's entity gizmo (kind 4) and its
// debug drawings: axes as cones or arrows, and the corners of its world
// tree box.

#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_camerabase.h"

namespace
{
    // The entity gizmo when gizmos of entities are shown and it exists.
    eCGizmoBase * GetEntityGizmo()
    {
        return eCGizmoBase::IsGizmoForEntityEnabled() ? eCGizmoBase::GetInstance(eEGizmoType_Transform) : nullptr;
    }

    // The pointer must have been an eCGizmoBase pointer before it became void, because the
    // static_cast takes that on trust. The dynamic_cast then gives null for a gizmo of another
    // kind, and both callers treat that as nothing to do.
    eCGizmoTranslateAndScale * AsTranslateAndScale(void * a_pGizmo)
    {
        return a_pGizmo ? dynamic_cast<eCGizmoTranslateAndScale *>(static_cast<eCGizmoBase *>(a_pGizmo)) : nullptr;
    }

    // The entity gizmo, when shown, drawn by the drawing at the entity's
    // gizmo frame.
    void RenderEntityGizmo(eCGeometryEntity const & a_Entity, eCCameraBase * a_pCamera,
                           void (eCGizmoBase::*a_pfnDraw)(bCMatrix const &))
    {
        if (eCGizmoBase * pGizmo = GetEntityGizmo())
        {
            bCMatrix matGizmo;
            a_Entity.GetGizmoTrafoSpaceWorldMatrix(a_pCamera, matGizmo);
            (pGizmo->*a_pfnDraw)(matGizmo);
        }
    }

    constexpr TSF32 g_fGizmoScalingPerDepth = 0.002f;
    // How far ahead of the entity a translation cone stands, in cone sizes.
    constexpr TSF32 g_fConeDistance = 1.6f;
    // The first size argument of a translation cone.
    constexpr TSF32 g_fConeSize = 20.0f;

    // What the editor's gizmos read of a pick record, its entity and a
    // camera: they sit below the scene.
    TSI32 GetPickHandleIndex(eSGizmoPickInfo const & a_Info)
    {
        return a_Info.m_iHandleIndex;
    }

    void SetPickHandleIndex(eSGizmoPickInfo & a_Info, TSI32 a_iIndex)
    {
        a_Info.m_iHandleIndex = a_iIndex;
    }

    // Returns false with the facts untouched when the pick record holds no entity, so they may be
    // read only after true.
    bool GetPickEntity(eSGizmoPickInfo const & a_Info, eSGizmoEntityFacts & a_Facts)
    {
        eCEntity const * const pEntity = a_Info.m_Entity.GetEntity();
        if (!pEntity)
            return false;
        a_Facts.m_bDummy                         = pEntity->IsDummy();
        eCTemplateEntity const * const pTemplate = pEntity->GetCreator();
        a_Facts.m_bFromTemplate                  = pTemplate != nullptr;
        a_Facts.m_u8ScaleGrid                    = pTemplate ? pTemplate->GetScaleGridPercentage() : 0;
        // The const_cast is there because QueryGeometryEntity is not const; nothing is changed
        // through it. A parent that is no geometry entity counts as no parent.
        eCGeometryEntity const * const pParent =
            pEntity->HasParent() ? const_cast<eCNode *>(pEntity->GetParent())->QueryGeometryEntity() : nullptr;
        a_Facts.m_bHasParent = pParent != nullptr;
        // Filled in only with a parent; without one the matrix keeps what the caller had in it, so
        // m_bHasParent has to be checked first.
        if (pParent)
            a_Facts.m_matParentWorld = pParent->GetWorldMatrix();
        return true;
    }

    void GetCameraViewMatrix(eCCameraBase const & a_Camera, bCMatrix & a_matView)
    {
        a_matView = a_Camera.GetViewMatrix();
    }

    eSGizmoSceneHooks const g_GizmoSceneHooks = {&GetPickHandleIndex, &SetPickHandleIndex, &GetPickEntity,
                                                 &GetCameraViewMatrix};

    // The comma expression installs the hooks while this variable is initialised and then yields
    // true; the variable itself is never read. The table above holds only function addresses, so
    // it is ready by then.
    [[maybe_unused]] bool const g_bGizmoSceneHooksInstalled = (eCGizmoBase::SetSceneHooks(&g_GizmoSceneHooks), true);
} // namespace

TSF32 eCGeometryEntity::GetGizmoScaling(eCCameraBase * a_pCamera) const
{
    if (!a_pCamera)
        return 1.0f;
    // Growing with depth offsets perspective, so the gizmo keeps about the same size on screen:
    // depth 500 gives 1, depth 2000 gives 4.
    return GetWorldPosition().GetTransformed(a_pCamera->GetViewMatrix()).GetZ() * g_fGizmoScalingPerDepth;
}

void eCGeometryEntity::GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, bCMatrix & a_matOut) const
{
    switch (eCGizmoBase::GetTransformSpace())
    {
    case eETransformSpace_Parent:
    {
        // A missing parent, or one that is no geometry entity, leaves identity axes, which is the
        // same frame as world space.
        eCGeometryEntity const * const pParent =
            HasParent() ? const_cast<eCNode *>(GetParent())->QueryGeometryEntity() : nullptr;
        if (pParent)
            a_matOut = pParent->GetWorldMatrix();
        else
            a_matOut.SetIdentity();
        // The axes come from the parent but the origin from the entity, so the gizmo stands at the
        // object being edited.
        a_matOut.ModifyTranslation(GetWorldPosition());
        break;
    }
    case eETransformSpace_World:
        a_matOut.SetToTranslation(GetWorldPosition());
        break;
    default:
        // The entity's own frame, also for values the editor does not use.
        a_matOut = GetWorldMatrix();
        break;
    }
    // Orthonormalising has to come first: it strips the scaling that the parent's or the entity's
    // matrix brings along. After Scale it would take the gizmo scaling away again.
    a_matOut.Orthonormalize();
    a_matOut.Scale(GetGizmoScaling(a_pCamera));
}

void eCGeometryEntity::SetGizmoData(void * a_pGizmo)
{
    if (eCGizmoTranslateAndScale * pGizmo = AsTranslateAndScale(a_pGizmo))
        pGizmo->SetLocalData(GetLocalMatrix());
}

void eCGeometryEntity::GetGizmoData(void * a_pGizmo)
{
    eCGizmoTranslateAndScale * const pGizmo = AsTranslateAndScale(a_pGizmo);
    if (!pGizmo)
        return;
    // Starts from the current matrix, so the gizmo is handed a filled matrix to write its result
    // into.
    bCMatrix matLocal = GetLocalMatrix();
    pGizmo->GetLocalData(matLocal);
    // Goes through the virtual setter, so a subclass that keeps local and world matrices apart can
    // bring its other data up to date.
    SetLocalMatrix(matLocal);
}

void eCGeometryEntity::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    eCEntity::RenderGizmo(a_pCamera, a_iPass);
    // The pass number reaches only the base call; the entity gizmo is drawn in whichever pass this
    // is called for.
    RenderEntityGizmo(*this, a_pCamera, &eCGizmoBase::Render);
}

void eCGeometryEntity::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    eCEntity::RenderAlphaGizmo(a_pCamera, a_iPass);
    RenderEntityGizmo(*this, a_pCamera, &eCGizmoBase::RenderAlpha);
}

TSBool eCGeometryEntity::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass)
{
    if (!a_pInfo)
        return TSFalse;
    TSBool bPicked = eCEntity::PickGizmo(a_Desc, a_pInfo, a_iPass);
    if (eCGizmoBase * pGizmo = GetEntityGizmo())
    {
        bCMatrix matGizmo;
        GetGizmoTrafoSpaceWorldMatrix(a_Desc.m_pCamera, matGizmo);
        // Asked after the base class, so a hit here overwrites the type and entity of an earlier
        // pick in the same record, while a miss leaves the base result standing.
        if (pGizmo->Pick(matGizmo, a_Desc, a_pInfo))
        {
            a_pInfo->m_enuGizmoType = eEGizmoType_Transform;
            // OnMoveGizmo compares this entity with itself and ignores the drag if they differ.
            a_pInfo->m_Entity.SetEntity(this);
            a_pInfo->m_enuPropertySetType = eEPropertySetType_StaticLight;
            bPicked                       = TSTrue;
        }
    }
    return bPicked;
}

TSBool eCGeometryEntity::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                                     TSF32 a_fDelta, TSI32 a_iPass)
{
    if (!a_pInfo || a_pInfo->m_Entity.GetEntity() != this)
        return TSFalse;
    // The base class has the first say; once it takes the move, the entity's own matrix is left
    // alone.
    if (eCEntity::OnMoveGizmo(a_pInfo, a_pCamera, a_Mouse, a_fDelta, a_iPass))
        return TSTrue;
    eCGizmoBase * const pGizmo = GetEntityGizmo();
    if (!pGizmo)
        return TSFalse;
    bCMatrix matGizmo;
    GetGizmoTrafoSpaceWorldMatrix(a_pCamera, matGizmo);
    // The gizmo edits its own copy of the local matrix: load it, let OnMove change it, then read
    // it back. Without the load it would work on data left from an earlier use. The read-back runs
    // even when OnMove returns false, so SetLocalMatrix is called either way for a
    // translate-and-scale gizmo.
    SetGizmoData(pGizmo);
    TSBool const bMoved = pGizmo->OnMove(matGizmo, a_pInfo, a_pCamera, a_Mouse, a_fDelta);
    GetGizmoData(pGizmo);
    return bMoved;
}

// ---------------------------------------------------------------------------
// Debug drawing
// ---------------------------------------------------------------------------

void eCGeometryEntity::RenderTranslationAxes(TSF32 a_fSize, TSBool a_bX, TSBool a_bY, TSBool a_bZ)
{
    eIDebugDrawSink * const pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    struct SAxis
    {
        bCVector m_vecAxis;
        TSU32    m_u32Colour;
        TSBool   m_bShown;
    } const arrAxes[3] = {{GetWorldMatrix().GetYAxis(), ms_u32ColourY, a_bY},
                          {GetWorldMatrix().GetZAxis(), ms_u32ColourZ, a_bZ},
                          {GetWorldMatrix().GetXAxis(), ms_u32ColourX, a_bX}};
    for (SAxis const & Axis : arrAxes)
    {
        if (!Axis.m_bShown)
            continue;
        // Normalised so that a scaled entity does not push its cones further out.
        bCVector const vecDirection = Axis.m_vecAxis.GetNormalized();
        // With a size of 10 the cone is placed 16 units from the entity along the axis. Only the
        // distance and the second size argument follow a_fSize; g_fConeSize stays fixed.
        pSink->DrawCone(GetWorldPosition() + vecDirection * (g_fConeDistance * a_fSize), g_fConeSize, a_fSize,
                        vecDirection, Axis.m_u32Colour, bCMatrix::GetIdentity(), TSTrue, TSTrue, TSTrue);
    }
}

// All three arrows are drawn whatever the flags say; a flag only swaps the arrow's colour for the
// highlight.
void eCGeometryEntity::RenderCoordinateAxes(TSF32 a_fSize, TSBool a_bX, TSBool a_bY, TSBool a_bZ)
{
    eIDebugDrawSink * const pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    bCVector vecX = GetWorldMatrix().GetXAxis();
    bCVector vecY = GetWorldMatrix().GetYAxis();
    bCVector vecZ = GetWorldMatrix().GetZAxis();
    vecX.NormalizeApprox();
    vecY.NormalizeApprox();
    vecZ.NormalizeApprox();
    // Each arrow: the axis, its two side axes, colour and highlight.
    struct SArrow
    {
        bCVector m_vecAxis;
        bCVector m_vecU;
        bCVector m_vecV;
        TSU32    m_u32Colour;
        TSBool   m_bHighlighted;
    } const arrArrows[3] = {{vecY, vecX, vecZ, ms_u32ColourY, a_bY},
                            {vecZ, vecX, vecY, ms_u32ColourZ, a_bZ},
                            {vecX, vecZ, vecY, ms_u32ColourX, a_bX}};
    // The points below are already in world space, so the sink must not transform them again.
    pSink->SetWorldMatrix(bCMatrix::GetIdentity());
    bCVector const vecPosition = GetWorldPosition();
    // With a size of 8 the tip lies 8 units out and each barb ends 2 units back and 2 to the side,
    // which is 45 degrees when the axes are perpendicular.
    TSF32 const    fBarb       = a_fSize / 4.0f;
    for (SArrow const & Arrow : arrArrows)
    {
        bCVector const       vecTip  = vecPosition + Arrow.m_vecAxis * a_fSize;
        bCVector const       vecBack = Arrow.m_vecAxis * fBarb;
        bTValArray<bCVector> arrLines;
        arrLines.Add(vecPosition);
        arrLines.Add(vecTip);
        bCVector const arrBarbs[4] = {Arrow.m_vecU * fBarb, Arrow.m_vecU * -fBarb, Arrow.m_vecV * fBarb,
                                      Arrow.m_vecV * -fBarb};
        // The list is read in pairs of points: one pair for the shaft, then one for each barb
        // starting at the tip, ten points in all.
        for (bCVector const & vecSide : arrBarbs)
        {
            arrLines.Add(vecTip);
            arrLines.Add(vecTip + vecSide - vecBack);
        }
        pSink->DrawLineList(arrLines, Arrow.m_bHighlighted ? ms_u32ColourHighlight : Arrow.m_u32Colour, TSTrue, TSTrue);
    }
}

void eCGeometryEntity::RenderBoundingBox(TSU32 a_u32Colour, TSBool a_bFlag1, TSBool a_bFlag2)
{
    eIDebugDrawSink * const pSink = g_GetDebugDrawSink();
    bCBox const &           Box   = GetWorldTreeBoundary();
    if (!pSink || !Box.IsValid())
        return;
    // A quarter of the edge from each end leaves the middle half open: an edge of 8 gets 2 units
    // at either corner.
    bCVector const       vecQuarter = Box.GetMagnitude() * 0.25f;
    bTValArray<bCVector> arrLines;
    for (TSI32 iCorner = 0; iCorner < 8; ++iCorner)
    {
        bCVector const vecCorner = Box.GetVertex(iCorner);
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        {
            // From the corner into the box along the axis.
            bCVector vecEnd = vecCorner;
            // A corner on the maximum side goes down and one on the minimum side goes up, so each
            // line stays on the box. For x from 0 to 8, the corner at 8 runs to 6 and the one at 0
            // to 2. The exact comparison relies on GetVertex returning the box's own coordinates
            // unrounded.
            vecEnd[iAxis] += vecCorner[iAxis] == Box.GetMax()[iAxis] ? -vecQuarter[iAxis] : vecQuarter[iAxis];
            arrLines.Add(vecCorner);
            arrLines.Add(vecEnd);
        }
    }
    pSink->SetWorldMatrix(bCMatrix::GetIdentity());
    // Eight corners with three lines each make 24 lines, or 48 points, sent in a single call.
    pSink->DrawLineList(arrLines, a_u32Colour, a_bFlag1, a_bFlag2);
}
