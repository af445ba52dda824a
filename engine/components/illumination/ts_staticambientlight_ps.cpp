/*
 * Keeps a fill light's world position in step with its entity and hands the resulting sphere to
 * the static light tree. Edits of the sphere, the end of reading and entity moves lead to
 * OnBoundingSphereChanged, which transforms the offset and then lets the base class update the
 * tree through GetBoundingSphere. Until an entity or a stored position supplies it, the position
 * is infinite, and the icon and the volume test skip the light. The gizmo calls work from the
 * entity and the offset instead. A version number tells callers when values they weighed have
 * changed.
 */
#include "engine/components/illumination/ts_staticambientlight_ps.h"

#include <cstring>
#include <strings.h>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_volume.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightrangegizmo.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // Any version above 1 makes ReadStoredPosition expect three floats after the number.
    // GetVersion and OnWrite share this constant, so the reported and the written version agree.
    constexpr TSU16 g_u16StaticAmbientLightVersion = 2;
} // namespace

eCPrimitivePointLightCenter & eCStaticAmbientLight_PS::ms_CenterPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightCenter>("eCStaticAmbientLight_PS",
                                                                                   "ms_CenterPrimitive");
eCPrimitivePointLightRadius & eCStaticAmbientLight_PS::ms_RadiusPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightRadius>("eCStaticAmbientLight_PS",
                                                                                   "ms_RadiusPrimitive");
eCIteratorPrimitiveBillboard & eCStaticAmbientLight_PS::ms_Billboard =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCIteratorPrimitiveBillboard>("eCStaticAmbientLight_PS",
                                                                                    "ms_Billboard");

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCStaticAmbientLight_PS, eCStaticLight_PS)
{
    TS_PROPERTY_MEMBER_CONV(eCStaticAmbientLight_PS, m_Color, eCFloatColorText, "Color", "", "", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    // OnNotifyPropertyValueChangedExitEx matches the names "Range" and "Offset" again; renaming
    // either only here would stop the sphere from following edits of that property.
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_fRange, "Range", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_bCastShadows, "CastShadows", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_vecOffset, "Offset", "", "", bEPropertyType_Default, 0);
}

// Colour and position are set here because PostInitializeProperties assigns neither; it resets
// intensity, range and shadow casting only, before it calls the base.
eCStaticAmbientLight_PS::eCStaticAmbientLight_PS() : m_Color(0.0f, 0.0f, 0.0f), m_vecWorldPosition(UnknownPosition())
{
    MarkAmbient();
    // As the class registry's binding leaves a new object.
    eCStaticAmbientLight_PS::PostInitializeProperties();
}

eCStaticAmbientLight_PS::~eCStaticAmbientLight_PS() = default;

TSU16 eCStaticAmbientLight_PS::GetVersion() const
{
    return g_u16StaticAmbientLightVersion;
}

bEResult eCStaticAmbientLight_PS::PostInitializeProperties()
{
    m_fIntensity   = 1.0f;
    m_fRange       = 1000.0f;
    m_bCastShadows = TSFalse;
    return eCStaticLight_PS::PostInitializeProperties();
}

TSBool eCStaticAmbientLight_PS::OnRead(bCIStream & a_Stream)
{
    ReadStoredPosition(a_Stream, m_vecWorldPosition);
    return TSTrue;
}

TSBool eCStaticAmbientLight_PS::OnWrite(bCOStream & a_Stream)
{
    WriteStoredPosition(a_Stream, g_u16StaticAmbientLightVersion, m_vecWorldPosition);
    return TSTrue;
}

bEResult eCStaticAmbientLight_PS::Create()
{
    if (!IsValid())
        eCStaticLight_PS::Create();
    return bEResult_Ok;
}

void eCStaticAmbientLight_PS::Destroy()
{
    // This is the class's own Invalidate, which hides the base's and clears only the position. The
    // tree id has to survive until the base's Destroy, which needs it to remove the entry.
    Invalidate();
    eCStaticLight_PS::Destroy();
}

void eCStaticAmbientLight_PS::Invalidate()
{
    m_vecWorldPosition = UnknownPosition();
}

TSBool eCStaticAmbientLight_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Changes that come from a stream are left to OnPostRead, which updates the sphere after
    // reading. The comparison ignores case, and a change of colour or intensity does not get here
    // because neither alters the sphere.
    if (!a_bFromStream && GetEntity() && a_pcName &&
        (strcasecmp(a_pcName, "Offset") == 0 || strcasecmp(a_pcName, "Range") == 0))
        OnBoundingSphereChanged();
    return eCStaticLight_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCStaticAmbientLight_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool eCStaticAmbientLight_PS::SupportsRenderDebugOutput() const
{
    return TSTrue;
}

void eCStaticAmbientLight_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The box is in the entity's space, whatever the flag says. An offset of (100, 0, 0) with
    // range 1000 gives (-900, -1000, -1000) to (1100, 1000, 1000).
    bCVector const vecHalf(m_fRange, m_fRange, m_fRange);
    a_Box = bCBox(m_vecOffset - vecHalf, m_vecOffset + vecHalf);
}

void eCStaticAmbientLight_PS::OnPostRead()
{
    OnBoundingSphereChanged();
}

void eCStaticAmbientLight_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    OnBoundingSphereChanged();
}

void eCStaticAmbientLight_PS::OnBoundingSphereChanged()
{
    // The position must be renewed before the base call, because the base reads it back through
    // GetBoundingSphere; in the other order the tree would get the sphere at the previous
    // position. Only the offset is transformed, so a scaled entity does not scale the range.
    // Without a geometry entity the position stays and the base returns early too.
    if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
        m_vecWorldPosition = m_vecOffset.GetTransformed(pEntity->GetWorldMatrix());
    eCStaticLight_PS::OnBoundingSphereChanged();
}

TSU64 eCStaticAmbientLight_PS::TakeWeighedFields(TSF32 const (&a_arrFields)[8]) const
{
    // Every light's versions come from one count, so that a light made
    // where another was never takes up its numbers.
    static TSU64 s_u64LastVersion = 0;
    std::memcpy(m_arrWeighedFields, a_arrFields, sizeof(m_arrWeighedFields));
    // Incrementing first makes 1 the lowest version, which leaves 0 to mean that nothing has been
    // read yet. If one light takes 1 and another 2, a changed range seen on the first gives 3, and
    // the old range seen there again gives 4, not 1.
    m_u64WeighedFieldsVersion = ++s_u64LastVersion;
    return m_u64WeighedFieldsVersion;
}

void eCStaticAmbientLight_PS::GetBoundingSphere(bCSphere & a_Sphere) const
{
    a_Sphere = bCSphere(m_vecWorldPosition, m_fRange);
}

TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, bCFloatColor, Color, m_Color)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, TSF32, Range, m_fRange)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, TSBool, CastShadows, m_bCastShadows)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, bCVector, Offset, m_vecOffset)

// ---------------------------------------------------------------------------
// Editor presentation
// ---------------------------------------------------------------------------

void eCStaticAmbientLight_PS::OnRenderDebug()
{
    RenderEditorIcon(ms_Billboard, m_vecWorldPosition);
}

TSBool eCStaticAmbientLight_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                              eCCollisionDesc **      a_ppCollision) const
{
    return IntersectEditorIcon(ms_Billboard, m_vecWorldPosition, a_Desc, a_ppCollision);
}

TSBool eCStaticAmbientLight_PS::IntersectsVolume(bCVolume & a_Volume, bCMatrix const &, bTValArray<bCTriangle> *,
                                                 TSBool     a_bFirst) const
{
    if (!eCRuntimeState::sIsEditorRunning() || !IsFinitePosition(m_vecWorldPosition))
        return TSFalse;
    // The matrix passed in is ignored because the position is already in world space. A hit on the
    // centre primitive settles the test; the range sphere is tried only after a miss.
    bCMatrix matCenter;
    matCenter.SetToTranslation(m_vecWorldPosition);
    if (ms_CenterPrimitive.IntersectsVolume(a_Volume, matCenter, a_bFirst))
        return TSTrue;
    bCMatrix matRadius;
    matRadius.SetToScaling(m_fRange);
    matRadius.AccessTranslation() = m_vecWorldPosition;
    return ms_RadiusPrimitive.IntersectsVolume(a_Volume, matRadius, a_bFirst);
}

// ---------------------------------------------------------------------------
// Editing gizmo
// ---------------------------------------------------------------------------

TSF32 eCStaticAmbientLight_PS::GetGizmoScaling(eCCameraBase const * a_pCamera) const
{
    return eCLightRangeGizmo::GetScaling(GetGeometryEntity(), a_pCamera);
}

void eCStaticAmbientLight_PS::GetGizmoTrafoSpaceWorldMatrix(eCCameraBase const * a_pCamera, bCMatrix & a_matOut) const
{
    eCLightRangeGizmo::GetTrafoSpaceWorldMatrix(GetGeometryEntity(), m_vecOffset, a_pCamera, a_matOut);
}

void eCStaticAmbientLight_PS::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    RenderAlphaGizmo(a_pCamera, a_iPass);
}

void eCStaticAmbientLight_PS::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32)
{
    eCLightRangeGizmo::Render(eEPropertySetType_StaticAmbientLight, GetGeometryEntity(), m_vecOffset, m_fRange,
                              a_pCamera);
}

TSBool eCStaticAmbientLight_PS::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32)
{
    return eCLightRangeGizmo::Pick(eEPropertySetType_StaticAmbientLight, GetGeometryEntity(), m_vecOffset, m_fRange,
                                   a_Desc, a_pInfo);
}

TSBool eCStaticAmbientLight_PS::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                                            bCPoint const & a_Mouse, TSF32 a_fDelta, TSI32)
{
    // Move writes into locals, so a refused move leaves the light untouched. An accepted one goes
    // through the setters, since writing the members directly would run nothing that recomputes
    // the position and the tree entry.
    bCVector vecOffset;
    TSF32    fRange = 0.0f;
    if (!eCLightRangeGizmo::Move(eEPropertySetType_StaticAmbientLight, GetGeometryEntity(), m_vecOffset, m_fRange,
                                 a_pInfo, a_pCamera, a_Mouse, a_fDelta, vecOffset, fRange))
        return TSFalse;
    SetOffset(vecOffset);
    SetRange(fRange);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Entities in range
// ---------------------------------------------------------------------------

TSI32 eCStaticAmbientLight_PS::CollectEntitiesInRange(bTValArray<eCEntity *> & a_arrOut) const
{
    // No length is passed along with this list; eEPropertySetType_Count stands last as its end
    // mark and is not a type to search for.
    static eEPropertySetType const s_arrTypes[] = {eEPropertySetType_Mesh, eEPropertySetType_SpeedTree,
                                                   eEPropertySetType_Count};
    bTVolume<bCSphere>             Volume(bCSphere(GetPosition(), m_fRange));
    eCIterator                     Iterator;
    // The scene's sphere tree, one report per listed component.
    Iterator.Collect(
        Volume,
        static_cast<eIterator::eEHitSubType>(eIterator::eEHitSubType_SphereTree | eIterator::eEHitSubType_PropertySet),
        s_arrTypes, false, -1.0f);
    // Reports without an entity are skipped. The array is not cleared first, so one that holds 3
    // entries and gains 2 returns 5. An entity reported for both its mesh and its tree is added
    // twice.
    for (TSI32 i = 0; i < Iterator.GetIteratorReportCount(); ++i)
        if (eCEntity const * pEntity = Iterator[i].GetCollisionEntity())
            a_arrOut.Add(const_cast<eCEntity *>(pEntity));
    return a_arrOut.GetCount();
}
