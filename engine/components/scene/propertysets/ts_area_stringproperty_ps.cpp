/*
 * Gives an entity a box-shaped area, held in the entity's own frame, together with a list of
 * property names. Entity events enter the area in the area admin and take it out again, and
 * destruction takes it out too. Point queries bring the world point into the entity's frame and
 * test it there against the box. Debug drawing, editor picking and the gizmo go the other way and
 * place the box in the world by the entity's matrix. Dragging the gizmo writes a new box back.
 */
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"

#include <cfloat>
#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // Written by OnWrite and read back by OnRead, so the two must agree on its 16-bit type.
    constexpr TSU16 g_u16Version = 1;
    // The hit mode of a ray query that keeps only the nearest hit.
    constexpr TSU32 g_u32NearestHit = 2;

    // The box gizmo, when component gizmos of areas are shown and it exists.
    eCGizmoTranslateAndScaleBox * GetBoxGizmo()
    {
        // Null is an ordinary answer here, given when gizmos for this set are switched off or no
        // box gizmo exists. Drawing, picking and moving all check for it.
        if (!eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType_Area_StringProperty))
            return nullptr;
        return dynamic_cast<eCGizmoTranslateAndScaleBox *>(eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScaleBox));
    }

    bCVector Centre(bCRange3 const & a_Box)
    {
        return (a_Box.GetMin() + a_Box.GetMax()) * 0.5f;
    }

    // The box as six numbers, minimum then maximum corner, joined by "; ".
    class eCRange3Text
    {
    public:
        // Tells the property system that this converter can write and read text; both directions
        // follow below.
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCRange3 const & a_Range, bCString & a_strText)
        {
            a_strText.Clear();
            for (TSI32 i = 0; i < 6; ++i)
            {
                if (i)
                    a_strText += "; ";
                // Indices 0 to 2 take the minimum corner and 3 to 5 the maximum, so a box from (0,
                // 0, 0) to (4, 2, 2) is written in the order 0, 0, 0, 4, 2, 2.
                TSF32 const fValue = i < 3 ? a_Range.GetMin()[i] : a_Range.GetMax()[i - 3];
                a_strText += bCPropertyTypeConverterText::FormatFloat(fValue);
            }
        }
        static TSBool TextToValue(bCString const & a_strText, bCRange3 & a_Range)
        {
            // Parsed into a local array first, so a text that fails halfway, such as one with five
            // numbers, leaves a_Range as it was.
            TSF32        arrValues[6];
            char const * pcText = a_strText.GetText();
            char const * pcEnd  = pcText + a_strText.GetLength();
            for (TSI32 i = 0; i < 6; ++i)
            {
                if (i)
                {
                    // Blanks before a separator are skipped here, and every number but the first
                    // needs its semicolon. ScanFloat moves pcText past the number it read, which
                    // is where the next round goes on.
                    while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                        ++pcText;
                    if (pcText == pcEnd || *pcText != ';')
                        return TSFalse;
                    ++pcText;
                }
                TSF64 dValue = 0.0;
                if (!bCPropertyTypeConverterText::ScanFloat(pcText, pcEnd, dValue, &pcText))
                    return TSFalse;
                arrValues[i] = static_cast<TSF32>(dValue);
            }
            a_Range.SetMinMax(bCVector(arrValues[0], arrValues[1], arrValues[2]),
                              bCVector(arrValues[3], arrValues[4], arrValues[5]));
            return TSTrue;
        }
    };

} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCArea_StringProperty_PS, eCEntityPropertySet)
{
    // The names given here are the same strings that SetAreaBox and SetPropertyNameList pass to
    // the change notifications, so renaming a property means changing both places.
    TS_PROPERTY_MEMBER_CONV(eCArea_StringProperty_PS, m_AreaBox, eCRange3Text, "AreaBox", "Basics", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCArea_StringProperty_PS, m_arrPropertyNames, "PropertyNameList", "Basics", "",
                       bEPropertyType_Default, 0);
}

// The engine's registry builds the class-wide primitives in one order.
eCPrimitiveWeatherZoneBox & eCArea_StringProperty_PS::ms_BoxPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitiveWeatherZoneBox>("eCArea_StringProperty_PS",
                                                                                 "ms_BoxPrimitive");

eCArea_StringProperty_PS::eCArea_StringProperty_PS()
{
    // The box starts with no volume, which OnPostRead takes as the sign that no usable box was
    // loaded.
    m_AreaBox.SetMinMax(bCVector(0.0f), bCVector(0.0f));
}

eCArea_StringProperty_PS::eCArea_StringProperty_PS(eCArea_StringProperty_PS const & a_Source) : eCEntityPropertySet()
{
    m_AreaBox.SetMinMax(bCVector(0.0f), bCVector(0.0f));
    CopyFrom(a_Source, TSFalse);
}

eCArea_StringProperty_PS & eCArea_StringProperty_PS::operator=(eCArea_StringProperty_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // Copies the values only. The area admin's list is not touched, so assigning to a set neither
    // registers nor deregisters it.
    eCEntityPropertySet::operator=(a_Source);
    m_AreaBox          = a_Source.m_AreaBox;
    m_arrPropertyNames = a_Source.m_arrPropertyNames;
    return *this;
}

eCArea_StringProperty_PS::~eCArea_StringProperty_PS()
{
    // The destructor leaves the admin too, so that a set deleted without Destroy does not stay in
    // the list as a dangling pointer. LeaveAdmin can therefore run more than once for one set.
    LeaveAdmin();
}

void eCArea_StringProperty_PS::LeaveAdmin()
{
    // The live admin, not the accessor: a component may die while the
    // application is no longer initialised, and must not stay listed.
    if (eCAreaAdmin * const pAdmin = eCAreaAdmin::GetLiveInstance())
        pAdmin->DeregisterAreaStringPropertyPS(this);
}

TSU16 eCArea_StringProperty_PS::GetVersion() const
{
    return g_u16Version;
}

TSBool eCArea_StringProperty_PS::OnRead(bCIStream & a_Stream)
{
    // The version is read to move the stream past it, but its value changes nothing: every version
    // is accepted.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCArea_StringProperty_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16Version);
    return TSTrue;
}

bEResult eCArea_StringProperty_PS::Create()
{
    // A set that is already valid is not created a second time, so repeated calls do no harm and
    // still report success.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCArea_StringProperty_PS::Destroy()
{
    // The area leaves the admin while the set is still whole, before the base class tears it down.
    LeaveAdmin();
    eCEntityPropertySet::Destroy();
}

bEResult eCArea_StringProperty_PS::PostInitializeProperties()
{
    return bEResult_Ok;
}

TSBool eCArea_StringProperty_PS::IsReferencedByTemplate() const
{
    // With this answer, patching from a template copies the values into a set the entity already
    // has. It is replaced by a clone only in a forced patch.
    return TSFalse;
}

TSBool eCArea_StringProperty_PS::IsEntityListener() const
{
    // The set has to listen, because its registration with the area admin happens in
    // OnListenEntityEvent.
    return TSTrue;
}

void eCArea_StringProperty_PS::SetAreaBox(bCRange3 const & a_Box)
{
    // The value changes between the enter and exit notifications, so listeners can see the old box
    // at the first and the new one at the second.
    NotifyPropertyValueChangedEnterEx("AreaBox", TSFalse);
    m_AreaBox = a_Box;
    NotifyPropertyValueChangedExitEx("AreaBox", TSFalse);
}

void eCArea_StringProperty_PS::SetPropertyNameList(bTObjArray<bCString> const & a_arrNames)
{
    NotifyPropertyValueChangedEnterEx("PropertyNameList", TSFalse);
    m_arrPropertyNames = a_arrNames;
    NotifyPropertyValueChangedExitEx("PropertyNameList", TSFalse);
}

// Turns a world point into the entity's frame. For an entity moved to (10, 0, 0) without rotation,
// the point (12, 0, 0) becomes (2, 0, 0). It fails without a geometry entity, and a_vecLocal must
// not be used then.
TSBool eCArea_StringProperty_PS::ToLocal(bCVector const & a_vecPoint, bCVector & a_vecLocal) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return TSFalse;
    bCMatrix const & matWorld = pGeometry->GetWorldMatrix();
    // A singular matrix flattens the area to nothing: the inverse would be
    // the identity (or infinities), placing a phantom box at the origin.
    TSF32 const fDeterminant = matWorld.GetDeterminant();
    if (!std::isfinite(fDeterminant) || fDeterminant == 0.0f)
        return TSFalse;
    a_vecLocal = matWorld.GetInverted() * a_vecPoint;
    // A determinant very close to zero passes the test above but can still overflow the inverse,
    // so the result is checked as well.
    return std::isfinite(a_vecLocal[0]) && std::isfinite(a_vecLocal[1]) && std::isfinite(a_vecLocal[2]);
}

TSBool eCArea_StringProperty_PS::Contains(bCVector const & a_vecPoint) const
{
    bCVector vecLocal;
    if (!ToLocal(a_vecPoint, vecLocal))
        return TSFalse;
    // Testing in the entity's frame lets a plain min and max comparison serve for rotated and
    // scaled entities too. An area that has no usable placement contains nothing.
    return bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax()).Contains(vecLocal);
}

TSF32 eCArea_StringProperty_PS::GetDistanceTo(bCVector const & a_vecPoint) const
{
    bCVector vecLocal;
    // The largest float makes an area without a usable placement lose any search for the nearest
    // one.
    if (!ToLocal(a_vecPoint, vecLocal))
        return FLT_MAX;
    bCVector vecNearest;
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSF32 const fMin = m_AreaBox.GetMin()[i];
        TSF32 const fMax = m_AreaBox.GetMax()[i];
        // Clamping each axis gives the nearest point of the box. With limits -100 and 100 a local
        // x of 150 becomes 100, which leaves 50. A point inside is its own nearest point, so its
        // distance is 0. Lengths are measured in the entity's frame, so its scaling is not
        // included.
        vecNearest[i]    = vecLocal[i] < fMin ? fMin : (vecLocal[i] > fMax ? fMax : vecLocal[i]);
    }
    return (vecLocal - vecNearest).GetMagnitude();
}

void eCArea_StringProperty_PS::GetWorldBoxLines(bTValArray<bCVector> & a_arrPoints) const
{
    // Emptied first, so that without a geometry entity the caller gets no lines instead of old
    // ones; OnRenderDebug relies on this to skip the drawing.
    a_arrPoints.RemoveAll();
    bCMatrix matBox;
    if (!GetDebugMatrix(matBox))
        return;
    bTValArray<bCVector> const & arrCube = ms_BoxPrimitive.GetLineList();
    for (TSI32 i = 0; i < arrCube.GetCount(); ++i)
        a_arrPoints.Add(arrCube[i].GetTransformed(matBox));
}

void eCArea_StringProperty_PS::OnRenderDebug()
{
    eCAreaAdmin * const pAdmin = eCAreaAdmin::GetInstance();
    if (!pAdmin || !pAdmin->IsRenderDebugEnabled())
        return;
    eIDebugDrawSink * const pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    bTValArray<bCVector> arrPoints;
    GetWorldBoxLines(arrPoints);
    if (arrPoints.IsEmpty())
        return;
    // The points are already in world space. Any matrix other than the identity would move them a
    // second time.
    pSink->SetWorldMatrix(bCMatrix::GetIdentity());
    pSink->DrawLineList(arrPoints, ms_u32DebugColour, TSTrue, TSTrue);
}

void eCArea_StringProperty_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The boundary is given in the entity's frame, with no world matrix applied.
    a_Box = bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax());
}

void eCArea_StringProperty_PS::OnPostRead()
{
    bCVector const vecSize = m_AreaBox.GetMax() - m_AreaBox.GetMin();
    // The product is zero as soon as one side is, so a box of 200 by 0 by 50 is replaced as a
    // whole by the default cube, including its two good sides. The entity then has to renew its
    // boundary, which may have been worked out from the old box.
    if (vecSize[0] * vecSize[1] * vecSize[2] == 0.0f)
    {
        m_AreaBox.SetMinMax(bCVector(-ms_fDefaultHalfSize), bCVector(ms_fDefaultHalfSize));
        if (eCEntity * const pEntity = GetEntity())
            pEntity->UpdateBoundary();
    }
    eCEntityPropertySet::OnPostRead();
}

TSBool eCArea_StringProperty_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded)
    {
        eCAreaAdmin * const pAdmin = eCAreaAdmin::GetInstance();
        // Sets that belong to a template are not registered: a template describes areas but is not
        // one in the world.
        if (pAdmin && GetEntity() && !GetTemplateEntity())
            pAdmin->RegisterAreaStringPropertyPS(this);
    }
    else if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved)
    {
        // Only the removal of this set ends the area; the entity tells every
        // set of every removal.
        if (a_Event.GetParameter<eCEntityPropertySet>() == this)
            LeaveAdmin();
    }
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Editor picking and gizmo
// ---------------------------------------------------------------------------

TSBool eCArea_StringProperty_PS::GetDebugMatrix(bCMatrix & a_matOut) const
{
    // Builds the matrix that carries the debug cube onto the area; drawing and editor picking
    // share it. For a box from (0, 0, 0) to (4, 2, 2) the scaling is (2, 1, 1) and the centre (2,
    // 1, 1), so the cube's corner (1, 1, 1) lands on (4, 2, 2) and (-1, -1, -1) on the origin.
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return TSFalse;
    // The unit cube scaled to half the box's size and moved to its centre
    // first, then placed by the entity.
    bCMatrix matBox;
    matBox.SetToScaling((m_AreaBox.GetMax() - m_AreaBox.GetMin()) * 0.5f);
    matBox.ModifyTranslation(Centre(m_AreaBox));
    a_matOut = pGeometry->GetWorldMatrix();
    // The box matrix is multiplied on the right and so acts first. Swapping the two would scale
    // and shift the area along world axes.
    a_matOut *= matBox;
    return TSTrue;
}

// In the editor the ray is tested against the debug primitive placed in the world; otherwise the
// local ray is tested against the box itself. The output pointer is cleared first, so after a miss
// the caller finds null and not an old value.
TSBool eCArea_StringProperty_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                               eCCollisionDesc **      a_ppCollision) const
{
    if (!a_ppCollision)
        return TSFalse;
    *a_ppCollision = nullptr;
    if (eCRuntimeState::sIsEditorRunning())
    {
        bCMatrix matBox;
        if (!GetDebugMatrix(matBox))
            return TSFalse;
        eCPrimitiveCollisionDesc * pCollision = nullptr;
        ms_BoxPrimitive.IntersectsRay(a_Desc, matBox, &pCollision);
        *a_ppCollision = pCollision;
        return pCollision != nullptr;
    }
    TSF32 fDistance = 0.0f;
    if (!bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax()).Intersects(a_Desc.m_LocalRay, fDistance))
        return TSFalse;
    // Created only after a hit, so the miss above has nothing to clean up. The object is not
    // released here but passes to the caller through a_ppCollision.
    eCPrimitiveCollisionDesc * const pCollision = new eCPrimitiveCollisionDesc;
    pCollision->Create();
    bTValArray<TSF32> & arrDistances = pCollision->GetIntersectionDistances();
    if (a_Desc.m_HitMode == g_u32NearestHit)
    {
        // Shortens the reach stored in the descriptor to this hit, so later tests that honour the
        // limit can pass over anything farther away.
        a_Desc.m_fMaxDistance = fDistance;
        arrDistances.RemoveAll();
    }
    arrDistances.Add(fDistance);
    *a_ppCollision = pCollision;
    return TSTrue;
}

TSF32 eCArea_StringProperty_PS::GetGizmoScaling(eCCameraBase * a_pCamera) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!a_pCamera || !pGeometry)
        return 1.0f;
    // The length of the position in view space is the distance from the camera. Scaling in step
    // with it keeps the handles at about the same size on screen: twice as far away means twice as
    // large. Without a camera or geometry entity the factor is 1.
    return pGeometry->GetWorldPosition().GetTransformed(a_pCamera->GetViewMatrix()).GetMagnitude() *
           ms_fGizmoScalingPerDistance;
}

// Builds the gizmo's matrix in three steps: axes from the chosen transform space at the entity's
// position, then removal of scaling, then the shift to the box's centre and the handle size.
void eCArea_StringProperty_PS::GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, bCMatrix & a_matOut) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    bCMatrix const &               matWorld  = pGeometry ? pGeometry->GetWorldMatrix() : bCMatrix::GetIdentity();
    switch (eCGizmoBase::GetTransformSpace())
    {
    case eETransformSpace_Local:
        a_matOut = matWorld;
        break;
    case eETransformSpace_Parent:
    {
        eCGeometryEntity const * const pParent =
            pGeometry && pGeometry->HasParent() ? const_cast<eCNode *>(pGeometry->GetParent())->QueryGeometryEntity()
                                                : nullptr;
        if (pParent)
            a_matOut = pParent->GetWorldMatrix();
        else
            a_matOut.SetIdentity();
        // Only the axes come from the parent. The position is put back to the entity's own, or the
        // gizmo would stand at the parent.
        a_matOut.ModifyTranslation(matWorld.GetTranslation());
        break;
    }
    case eETransformSpace_World:
        a_matOut.SetToTranslation(matWorld.GetTranslation());
        break;
    default:
        break;
    }
    // Has to come before the handle matrix is multiplied in, since it would otherwise strip the
    // camera-dependent scale again. It takes the entity's scaling out of the axes so that handles
    // are not stretched.
    a_matOut.Orthonormalize();
    // Handle points are scaled first, then moved to the box's centre.
    bCMatrix matHandles;
    matHandles.SetToTranslation(Centre(m_AreaBox));
    // With a centre of (0, 50, 0) and a scaling of 2 the handle point (1, 0, 0) ends up at (2, 50,
    // 0): the centre itself is not scaled.
    matHandles.Scale(GetGizmoScaling(a_pCamera));
    a_matOut *= matHandles;
}

void eCArea_StringProperty_PS::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    // Both passes draw the same gizmo; the pass number has no influence.
    RenderAlphaGizmo(a_pCamera, a_iPass);
}

void eCArea_StringProperty_PS::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32)
{
    eCGizmoTranslateAndScaleBox * const pGizmo = GetBoxGizmo();
    if (!pGizmo)
        return;
    // The gizmo object is obtained by type and not owned by this set, so it may still hold another
    // area's box. Drawing, picking and moving therefore each load the box and the scaling before
    // they use it.
    pGizmo->SetBox(bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax()), GetGizmoScaling(a_pCamera));
    bCMatrix matGizmo;
    GetGizmoTrafoSpaceWorldMatrix(a_pCamera, matGizmo);
    pGizmo->RenderAlpha(matGizmo);
    pGizmo->RenderShape(matGizmo, ms_u32GizmoShapeColour);
}

TSBool eCArea_StringProperty_PS::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32)
{
    eCGizmoTranslateAndScaleBox * const pGizmo = GetBoxGizmo();
    if (!a_pInfo || !pGizmo)
        return TSFalse;
    pGizmo->SetBox(bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax()), GetGizmoScaling(a_Desc.m_pCamera));
    bCMatrix matGizmo;
    GetGizmoTrafoSpaceWorldMatrix(a_Desc.m_pCamera, matGizmo);
    if (!pGizmo->Pick(matGizmo, a_Desc, a_pInfo))
        return TSFalse;
    // Filled in only after a hit. The gizmo type, entity and set type record which gizmo of which
    // property set was picked.
    a_pInfo->m_enuGizmoType = eEGizmoType_TranslateAndScaleBox;
    a_pInfo->m_Entity.SetEntity(GetEntity());
    a_pInfo->m_enuPropertySetType = eEPropertySetType_Area_StringProperty;
    return TSTrue;
}

// Lets the gizmo edit a matrix that stands for the box and turns the result back into corners. It
// returns false only when there is no box gizmo; a move that cannot be applied still counts as
// handled.
TSBool eCArea_StringProperty_PS::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                                             bCPoint const & a_Mouse, TSF32 a_fDelta, TSI32)
{
    eCGizmoTranslateAndScaleBox * const pGizmo = GetBoxGizmo();
    if (!pGizmo)
        return TSFalse;
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    bCMatrix const &               matLocal  = pGeometry ? pGeometry->GetLocalMatrix() : bCMatrix::GetIdentity();
    pGizmo->SetBox(bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax()), GetGizmoScaling(a_pCamera));
    // The box as the gizmo's local data: its size on the diagonal, its
    // centre in the entity's parent frame as the translation.
    bCMatrix matData;
    matData.SetToScaling(m_AreaBox.GetMax() - m_AreaBox.GetMin());
    matData.ModifyTranslation(Centre(m_AreaBox).GetTransformed(matLocal));
    pGizmo->SetLocalData(matData);
    bCMatrix matGizmo;
    GetGizmoTrafoSpaceWorldMatrix(a_pCamera, matGizmo);
    pGizmo->OnMove(matGizmo, a_pInfo, a_pCamera, a_Mouse, a_fDelta);
    // Reads the edited matrix back into the same variable, so from here on matData holds the box
    // after the move.
    pGizmo->GetLocalData(matData);
    // A singular local matrix has no way back into the box's frame: the box
    // stays as it was.
    TSF32 const fDeterminant = matLocal.GetDeterminant();
    if (!std::isfinite(fDeterminant) || fDeterminant == 0.0f)
        return TSTrue;
    // Undoes the step into the parent's frame. With a local matrix that only moves by (10, 0, 0),
    // a centre at the origin was handed over as (10, 0, 0); dragged to (13, 0, 0) it comes back as
    // (3, 0, 0).
    bCVector const vecCentre = matData.GetTranslation().GetTransformed(matLocal.GetInverted());
    bCVector const vecHalf   = matData.GetPureScaling() * 0.5f;
    // The corners are rebuilt from centre and half size: a centre x of 3 and a size of 4 give a
    // box from 1 to 5 on that axis.
    m_AreaBox.SetMinMax(vecCentre - vecHalf, vecCentre + vecHalf);
    return TSTrue;
}
