/*
 * Represents a light at a point of an entity, keeps its world position and six shadow faces up to
 * date, and offers those faces to the shadow map. OnBoundingSphereChanged is the hub: loading, a
 * moved entity and an edited "Offset" or "Range" lead there, and it rewrites the cached position,
 * projection and face views before the base class runs. AddShadowCells, the bounding sphere and
 * the editor icon read that cache without updating it. Destroy marks the position as unknown,
 * which AddShadowCells tests before it uses the face matrices. The gizmo methods hand the entity,
 * offset and range to eCLightRangeGizmo.
 */
#include "engine/components/illumination/ts_staticpointlight_ps.h"

#include <cmath>
#include <strings.h>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightrangegizmo.h"
#include "engine/components/illumination/ts_rendercontextpointlight.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // Goes out with the position in OnWrite and is what GetVersion reports, so both stay in step
    // through this one constant.
    constexpr TSU16 g_u16StaticPointLightVersion = 2;

    // The cube faces' axes (X; Y; Z) in the order +X, +Y, +Z, -X, -Y, -Z.
    TSF32 const g_arrStaticPointFaceAxes[6][3][3] = {
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };

    // The comma expression turns the registration call into an initialiser, so it runs during
    // static initialisation. The cast goes down to the light first and then converts to the
    // interface: eIShadowCellSource is a second base, and its address inside the object can differ
    // from that of the property set.
    [[maybe_unused]] bool const g_bStaticPointCellsRegistered =
        (eIShadowCellSource::RegisterKind(eCStaticPointLight_PS::GetThisType(),
                                          [](eCEntityPropertySet & a_Owner) -> eIShadowCellSource *
                                          { return static_cast<eCStaticPointLight_PS *>(&a_Owner); }),
         true);
} // namespace

// A reference has to be bound where it is defined, so these lookups run once during static
// initialisation and the lights of this class share the resulting objects.
eCPrimitivePointLightCenter & eCStaticPointLight_PS::ms_CenterPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightCenter>("eCStaticPointLight_PS",
                                                                                   "ms_CenterPrimitive");
eCPrimitivePointLightRadius & eCStaticPointLight_PS::ms_RadiusPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightRadius>("eCStaticPointLight_PS",
                                                                                   "ms_RadiusPrimitive");
eCIteratorPrimitiveBillboard & eCStaticPointLight_PS::ms_Billboard =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCIteratorPrimitiveBillboard>("eCStaticPointLight_PS",
                                                                                    "ms_Billboard");

// The names given here are also compared as text in OnNotifyPropertyValueChangedExitEx. Renaming
// "Offset" or "Range" here alone would stop edits from refreshing the cached position and faces.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCStaticPointLight_PS, eCStaticLight_PS)
{
    TS_PROPERTY_MEMBER_CONV(eCStaticPointLight_PS, m_Color, eCFloatColorText, "Color", "", "", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER(eCStaticPointLight_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticPointLight_PS, m_fRange, "Range", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticPointLight_PS, m_bCastShadows, "CastShadows", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticPointLight_PS, m_vecOffset, "Offset", "", "", bEPropertyType_Default, 0);
    // Set on the container type and not on one light. R has the value 2, so a zero-filled default
    // would mean B instead.
    bTPropertyContainer<eEShadowMaskIndex>::SetDefault(eEShadowMaskIndex_R);
    TS_PROPERTY_MEMBER(eCStaticPointLight_PS, m_enuShadowMaskIndex, "ShadowMaskIndex", "", "", bEPropertyType_Default,
                       0)
        .AddEnumValue("eEShadowMaskIndex_R", eEShadowMaskIndex_R)
        .AddEnumValue("eEShadowMaskIndex_G", eEShadowMaskIndex_G)
        .AddEnumValue("eEShadowMaskIndex_B", eEShadowMaskIndex_B);
    TS_PROPERTY_MEMBER(eCStaticPointLight_PS, m_bCastDynamicShadows, "CastDynamicShadows", "", "",
                       bEPropertyType_Default, 0);
}

eCStaticPointLight_PS::eCStaticPointLight_PS()
    : m_Color(0.0f, 0.0f, 0.0f), m_enuShadowMaskIndex(eEShadowMaskIndex_R), m_vecWorldPosition(UnknownPosition())
{
    // Identity is a placeholder until OnBoundingSphereChanged first runs with a geometry entity;
    // the unknown position set above marks the matrices as not yet usable.
    m_matProjection.SetIdentity();
    for (SFace & Face : m_arrFaces)
        Face.m_matView.SetIdentity();
    // As the class registry's binding leaves a new object.
    eCStaticPointLight_PS::PostInitializeProperties();
}

eCStaticPointLight_PS::~eCStaticPointLight_PS() = default;

TSU16 eCStaticPointLight_PS::GetVersion() const
{
    return g_u16StaticPointLightVersion;
}

// Resets four properties and leaves colour, offset and mask index alone; those get their start
// values from the constructor. The zeros in the member initialisers of intensity and range
// therefore do not outlast construction.
bEResult eCStaticPointLight_PS::PostInitializeProperties()
{
    m_fIntensity          = 1.0f;
    m_fRange              = 1000.0f;
    m_bCastShadows        = TSFalse;
    m_bCastDynamicShadows = TSFalse;
    return eCStaticLight_PS::PostInitializeProperties();
}

TSBool eCStaticPointLight_PS::OnRead(bCIStream & a_Stream)
{
    // The stored position is provisional: OnPostRead replaces it once the entity's matrix can be
    // used. Projection and face views are not in the stream and stay as they were until then.
    ReadStoredPosition(a_Stream, m_vecWorldPosition);
    return TSTrue;
}

TSBool eCStaticPointLight_PS::OnWrite(bCOStream & a_Stream)
{
    // Only the position is stored, since the matrices follow from the entity's world matrix,
    // "Offset" and "Range".
    WriteStoredPosition(a_Stream, g_u16StaticPointLightVersion, m_vecWorldPosition);
    return TSTrue;
}

bEResult eCStaticPointLight_PS::Create()
{
    // Calling Create on a light that is already valid does nothing, so the base is not set up
    // twice.
    if (!IsValid())
        eCStaticLight_PS::Create();
    return bEResult_Ok;
}

void eCStaticPointLight_PS::Destroy()
{
    // Runs before the base's teardown, so the position already counts as unknown while the base
    // works.
    Invalidate();
    eCStaticLight_PS::Destroy();
}

// Takes nothing over itself: world position and face views follow from the entity a light sits on,
// which can differ between source and copy.
TSBool eCStaticPointLight_PS::OnCopyFrom(bCObjectBase const &)
{
    return TSTrue;
}

// The face views and the projection keep their old values. The infinite position is what marks
// them as stale, so code that uses them has to test the position first.
void eCStaticPointLight_PS::Invalidate()
{
    m_vecWorldPosition = UnknownPosition();
    for (SFace & Face : m_arrFaces)
        Face.m_u8LevelOffset = 1;
}

TSBool eCStaticPointLight_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Changes from a stream are skipped because OnPostRead recomputes once after reading. The null
    // test has to precede strcasecmp, which needs a valid string. The base hears of the change in
    // either case.
    if (!a_bFromStream && GetEntity() && a_pcName &&
        (strcasecmp(a_pcName, "Offset") == 0 || strcasecmp(a_pcName, "Range") == 0))
        OnBoundingSphereChanged();
    return eCStaticLight_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCStaticPointLight_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool eCStaticPointLight_PS::SupportsRenderDebugOutput() const
{
    return TSTrue;
}

eCRenderContext * eCStaticPointLight_PS::CreateRenderContext()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return nullptr;
    // The light keeps no pointer to the new context, so the caller has to take it over.
    eCRenderContextPointLight * const pContext = new eCRenderContextPointLight;
    pContext->Create(pEntity, this);
    return pContext;
}

void eCStaticPointLight_PS::OnRenderDebug()
{
    RenderEditorIcon(ms_Billboard, m_vecWorldPosition);
}

// The matrix argument is ignored because the icon is placed by m_vecWorldPosition, which is
// already in world space.
TSBool eCStaticPointLight_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                            eCCollisionDesc **      a_ppCollision) const
{
    return IntersectEditorIcon(ms_Billboard, m_vecWorldPosition, a_Desc, a_ppCollision);
}

TSBool eCStaticPointLight_PS::IntersectsVolume(bCVolume & a_Volume, bCMatrix const &, bTValArray<bCTriangle> *,
                                               TSBool     a_bFirst) const
{
    // The icon can be hit only while the editor runs. An unknown position is infinite and would
    // give a useless translation matrix, so it counts as a miss. The test covers the icon and not
    // the lit range.
    if (!eCRuntimeState::sIsEditorRunning() || !IsFinitePosition(m_vecWorldPosition))
        return TSFalse;
    bCMatrix matCenter;
    matCenter.SetToTranslation(m_vecWorldPosition);
    if (ms_Billboard.IntersectsVolume(a_Volume, matCenter, a_bFirst))
        return TSTrue;
    return TSFalse;
}

// The box is in the entity's space, unlike GetBoundingSphere, which answers in world space. An
// offset of (0, 100, 0) with a range of 1000 gives (-1000, -900, -1000) to (1000, 1100, 1000).
void eCStaticPointLight_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    bCVector const vecHalf(m_fRange, m_fRange, m_fRange);
    a_Box = bCBox(m_vecOffset - vecHalf, m_vecOffset + vecHalf);
}

void eCStaticPointLight_PS::OnPostRead()
{
    OnBoundingSphereChanged();
}

// Both matrices are ignored: the recomputation asks the entity for its world matrix, so the entity
// must already hold the new one when this is called.
void eCStaticPointLight_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    OnBoundingSphereChanged();
}

// Without a geometry entity the cached values stay untouched and the base step alone runs. The
// base comes last because GetBoundingSphere and GetPosition return the position written here.
void eCStaticPointLight_PS::OnBoundingSphereChanged()
{
    if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
    {
        bCMatrix const & matWorld = pEntity->GetWorldMatrix();
        m_vecWorldPosition        = m_vecOffset.GetTransformed(matWorld);
        TSF32 const fRange        = m_fRange;
        // The x and y scales stay at 1, the cotangent of 45 degrees, which gives each face a 90
        // degree view, so six of them close the cube. Elements (2, 3) and (3, 3) copy the view
        // depth into w for the perspective divide.
        m_matProjection.SetIdentity();
        m_matProjection(2, 3) = 1.0f;
        m_matProjection(3, 3) = 0.0f;
        // Maps the near plane to depth 0 and the range to depth 1. With a range of 1000 the two
        // terms are about 1.0101 and -10.101: depth 10 gives 10.101 - 10.101 = 0, and depth 1000
        // gives 1000 / 1000 = 1. The formula needs a range above the near plane, which
        // AddShadowCells checks.
        m_matProjection(2, 2) = fRange / (fRange - ms_fShadowNear);
        m_matProjection(3, 2) = -ms_fShadowNear * fRange / (fRange - ms_fShadowNear);
        for (TSI32 iFace = 0; iFace < 6; ++iFace)
        {
            // Rows 0 to 2 take the face's X, Y and Z axes, Z being the viewing direction: for face
            // 0 it is (1, 0, 0). Face n + 3 looks the opposite way to face n.
            bCMatrix matFrame;
            matFrame.SetIdentity();
            for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
                for (TSI32 iCoord = 0; iCoord < 3; ++iCoord)
                    matFrame.AccessElement(iAxis, iCoord) = g_arrStaticPointFaceAxes[iFace][iAxis][iCoord];
            matFrame.AccessTranslation() = m_vecOffset;
            // The frame first, then the entity's world matrix.
            bCMatrix matInWorld = matWorld;
            matInWorld *= matFrame;
            // matInWorld leads from face space to world space, so the view matrix is its inverse.
            m_arrFaces[iFace].m_matView = matInWorld.GetInverted();
        }
    }
    eCStaticLight_PS::OnBoundingSphereChanged();
}

void eCStaticPointLight_PS::GetBoundingSphere(bCSphere & a_Sphere) const
{
    a_Sphere = bCSphere(m_vecWorldPosition, m_fRange);
}

bCVector const & eCStaticPointLight_PS::GetPosition() const
{
    return m_vecWorldPosition;
}

TSU32 eCStaticPointLight_PS::GetShadowMaskChannel() const
{
    // The enum value is the byte lane, so R = 2 shifts by 16 and gives 0x00FF0000. The range test
    // also keeps the shift legal: an index of 4 would shift a 32-bit value by 32 bits, which C++
    // leaves undefined.
    TSI32 const iIndex = static_cast<TSI32>(m_enuShadowMaskIndex.GetValue());
    // A stored index outside the three channels falls back to the default.
    return 0xFFu << (8 * ((iIndex >= 0 && iIndex <= 2) ? iIndex : TSI32(eEShadowMaskIndex_R)));
}

// Returns true once at least one face was accepted, and false when none is visible. The range test
// is written as a negated "greater than" so that a NaN range fails it too; an infinite range needs
// the separate isfinite test.
TSBool eCStaticPointLight_PS::AddShadowCells(TSU8 a_u8Level, bCFrustum const & a_Frustum)
{
    if (!m_bCastDynamicShadows || a_u8Level >= 4)
        return TSFalse;
    // Within the near plane (or without a number) the projection degenerates.
    if (!(m_fRange > ms_fShadowNear) || !std::isfinite(m_fRange) || !IsFinitePosition(m_vecWorldPosition))
        return TSFalse;
    eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
    if (!pAdmin)
        return TSFalse;
    TSU32 const     u32Channel = GetShadowMaskChannel();
    // The same near and far distances that built m_matProjection; the two must agree.
    bCVector2 const vecClip(ms_fShadowNear, m_fRange);
    TSBool          bAccepted = TSFalse;
    for (SFace const & Face : m_arrFaces)
    {
        // The sum is formed in signed 32 bits and narrowed after the clamp. With the offset of 1,
        // levels 0 to 3 become 1 to 4; the upper bound of 5 matters for larger offsets.
        TSI32 iLevel = TSI32(Face.m_u8LevelOffset) + TSI32(a_u8Level);
        iLevel       = iLevel < 1 ? 1 : (iLevel > 5 ? 5 : iLevel);
        // The view first, then the projection.
        bCMatrix matViewProjection = m_matProjection;
        matViewProjection *= Face.m_matView;
        // Despite its name, CullShadowCell returns true for a face that is to be kept.
        if (!eCIlluminationAdmin::CullShadowCell(matViewProjection, a_Frustum))
            continue;
        // A refused face does not end the loop, so the remaining faces still get their chance.
        if (pAdmin->AddPackedShadowCell(TSU8(iLevel), Face.m_matView, m_matProjection, matViewProjection, vecClip,
                                        ms_fShadowBias, u32Channel))
            bAccepted = TSTrue;
    }
    return bAccepted;
}

TS_PROPERTYSET_SETTER(eCStaticPointLight_PS, bCFloatColor, Color, m_Color)
TS_PROPERTYSET_SETTER(eCStaticPointLight_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCStaticPointLight_PS, TSF32, Range, m_fRange)
TS_PROPERTYSET_SETTER(eCStaticPointLight_PS, TSBool, CastShadows, m_bCastShadows)
TS_PROPERTYSET_SETTER(eCStaticPointLight_PS, bCVector, Offset, m_vecOffset)
TS_PROPERTYSET_SETTER(eCStaticPointLight_PS, bTPropertyContainer<eEShadowMaskIndex>, ShadowMaskIndex,
                      m_enuShadowMaskIndex)
TS_PROPERTYSET_SETTER(eCStaticPointLight_PS, TSBool, CastDynamicShadows, m_bCastDynamicShadows)

// ---------------------------------------------------------------------------
// Editing gizmo
// ---------------------------------------------------------------------------

TSF32 eCStaticPointLight_PS::GetGizmoScaling(eCCameraBase const * a_pCamera) const
{
    return eCLightRangeGizmo::GetScaling(GetGeometryEntity(), a_pCamera);
}

void eCStaticPointLight_PS::GetGizmoTrafoSpaceWorldMatrix(eCCameraBase const * a_pCamera, bCMatrix & a_matOut) const
{
    eCLightRangeGizmo::GetTrafoSpaceWorldMatrix(GetGeometryEntity(), m_vecOffset, a_pCamera, a_matOut);
}

// Both render entry points draw the same gizmo, and the pass number has no effect on it.
void eCStaticPointLight_PS::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    RenderAlphaGizmo(a_pCamera, a_iPass);
}

void eCStaticPointLight_PS::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32)
{
    eCLightRangeGizmo::Render(eEPropertySetType_StaticPointLight, GetGeometryEntity(), m_vecOffset, m_fRange,
                              a_pCamera);
}

// Uses the same offset and range as RenderAlphaGizmo, so the shape that is picked matches the one
// drawn.
TSBool eCStaticPointLight_PS::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32)
{
    return eCLightRangeGizmo::Pick(eEPropertySetType_StaticPointLight, GetGeometryEntity(), m_vecOffset, m_fRange,
                                   a_Desc, a_pInfo);
}

TSBool eCStaticPointLight_PS::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                                          bCPoint const & a_Mouse, TSF32 a_fDelta, TSI32)
{
    // Move writes its proposal into locals, so a move that fails leaves the light's own offset and
    // range unchanged.
    bCVector vecOffset;
    TSF32    fRange = 0.0f;
    if (!eCLightRangeGizmo::Move(eEPropertySetType_StaticPointLight, GetGeometryEntity(), m_vecOffset, m_fRange,
                                 a_pInfo, a_pCamera, a_Mouse, a_fDelta, vecOffset, fRange))
        return TSFalse;
    SetOffset(vecOffset);
    SetRange(fRange);
    return TSTrue;
}
