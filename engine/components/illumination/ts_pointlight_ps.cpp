/*
 * Runs a point light that hangs on a geometry entity: its effect and decay over time, its place
 * and reach, its slot in the shader's light list and its cells in the packed shadow map. While the
 * light is in processing range, its processor member calls OnProcess, which advances the effect
 * time and the decay. UpdateEffectedObjects caches the world position and the range box, and the
 * range tests and AddToLightList read that cache, so a moved entity has to come through
 * OnUpdatedWorldMatrix. AddShadowCells instead asks the entity for its place each time and hands
 * the visible cube faces to the packed map.
 */
#include "engine/components/illumination/ts_pointlight_ps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightrangegizmo.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/illumination/ts_matrixrows.h"
#include "engine/components/illumination/ts_packedshadowmapcells.h"
#include "engine/components/illumination/ts_pointreach.h"
#include "engine/components/illumination/ts_rendercontextpointlight.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

namespace
{
    // OnWrite puts this in front of the light's data, and OnRead takes it off again without
    // comparing it.
    constexpr TSU16 g_u16PointLightVersion = 1;

    // Where the light's editor icon stands: its entity's position.
    bool PointLightIconMatrix(eCPointLight_PS const & a_Light, bCMatrix & a_matOut)
    {
        // Without an entity the matrix is left untouched, so callers must check the result before
        // using it.
        eCGeometryEntity const * const pEntity = a_Light.GetGeometryEntity();
        if (!pEntity)
            return false;
        // A pure translation: neither the entity's rotation nor the light's own offsets move the
        // icon.
        a_matOut.SetToTranslation(pEntity->GetWorldPosition());
        return true;
    }
} // namespace

// This reference and the two below are bound during static initialisation and are shared by all
// point lights. The registry finds them by class and member name, so those strings have to match
// its entries.
eCPrimitivePointLightCenter & eCPointLight_PS::ms_CenterPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightCenter>("eCPointLight_PS",
                                                                                   "ms_CenterPrimitive");
eCPrimitivePointLightRadius & eCPointLight_PS::ms_RadiusPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightRadius>("eCPointLight_PS",
                                                                                   "ms_RadiusPrimitive");
eCIteratorPrimitiveBillboard & eCPointLight_PS::ms_Billboard =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCIteratorPrimitiveBillboard>("eCPointLight_PS", "ms_Billboard");

// Only the icon can be hit, and only in the editor. The matrix passed in is ignored, since the
// icon's place comes from the entity.
TSBool eCPointLight_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                      eCCollisionDesc **      a_ppCollision) const
{
    bCMatrix matIcon;
    if (!eCRuntimeState::sIsEditorRunning() || !PointLightIconMatrix(*this, matIcon))
    {
        // The caller's pointer is cleared on a miss as well, so it never holds an old description.
        if (a_ppCollision)
            *a_ppCollision = nullptr;
        return TSFalse;
    }
    eCPrimitiveCollisionDesc * pCollision = nullptr;
    TSBool const               bHit       = ms_Billboard.IntersectsRay(a_Desc, matIcon, &pCollision);
    // The description comes with a reference. It passes to a caller who asked for it and is
    // released here otherwise, or it would leak.
    if (a_ppCollision)
        *a_ppCollision = pCollision;
    else if (pCollision)
        pCollision->ReleaseReference();
    return bHit;
}

// The same conditions as for the ray; the matrix and the triangle list are not used, since the
// icon is tested as a whole.
TSBool eCPointLight_PS::IntersectsVolume(bCVolume & a_Volume, bCMatrix const &, bTValArray<bCTriangle> *,
                                         TSBool     a_bFirst) const
{
    bCMatrix matIcon;
    if (!eCRuntimeState::sIsEditorRunning() || !PointLightIconMatrix(*this, matIcon))
        return TSFalse;
    return ms_Billboard.IntersectsVolume(a_Volume, matIcon, a_bFirst);
}

void eCPointLight_PS::OnRenderDebug()
{
    eCRuntimeState * const pState = eCRuntimeState::GetInstance();
    // The icon is an editing aid, so it disappears as soon as the game runs.
    if (!pState || pState->IsGameRunning())
        return;
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    bCMatrix                       matIcon;
    // An entity that cannot be picked shows no icon either, so nothing is drawn that a click could
    // not select.
    if (!pEntity || !pEntity->IsPickingEnabled() || !PointLightIconMatrix(*this, matIcon))
        return;
    ms_Billboard.Render(&matIcon, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPointLight_PS, eCDynamicLight_PS)
{
    // The three colours go through eCFloatColorText, while the other members are registered
    // without a converter.
    TS_PROPERTY_MEMBER_CONV(eCPointLight_PS, m_Color, eCFloatColorText, "Color", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(eCPointLight_PS, m_SpecularColor, eCFloatColorText, "SpecularColor", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(eCPointLight_PS, m_EffectColor, eCFloatColorText, "EffectColor", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_fRange, "Range", "", "", bEPropertyType_Default, 0);
    // OnNotifyPropertyValueChangedExitEx compares against the names "Offset" and "WorldOffset", so
    // a rename here has to be made there too.
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_vecOffset, "Offset", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_vecWorldOffset, "WorldOffset", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    // The default is set on the container type rather than on this member.
    // PostInitializeProperties does not assign m_enuEffect itself.
    bTPropertyContainer<eEDynamicLightEffect>::SetDefault(eEDynamicLightEffect_Steady);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_enuEffect, "Effect", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEDynamicLightEffect_Steady", eEDynamicLightEffect_Steady)
        .AddEnumValue("eEDynamicLightEffect_Pulse", eEDynamicLightEffect_Pulse)
        .AddEnumValue("eEDynamicLightEffect_Blink", eEDynamicLightEffect_Blink)
        .AddEnumValue("eEDynamicLightEffect_Flicker", eEDynamicLightEffect_Flicker)
        .AddEnumValue("eEDynamicLightEffect_Strobe", eEDynamicLightEffect_Strobe);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_fEffectPhase, "EffectPhase", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_fEffectPeriod, "EffectPeriod", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_bCastShadows, "CastShadows", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_fDecayDuration, "DecayDuration", "", "", bEPropertyType_Default, 0);
}

TSU16 eCPointLight_PS::GetVersion() const
{
    return g_u16PointLightVersion;
}

TSBool eCPointLight_PS::OnRead(bCIStream & a_Stream)
{
    // The value is not used, but it has to be read so that the stream stands at the data behind
    // it.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCPointLight_PS::OnWrite(bCOStream & a_Stream)
{
    // Must stay the same type and the same single value that OnRead takes off the stream.
    a_Stream.Write(g_u16PointLightVersion);
    return TSTrue;
}

eCPointLight_PS::eCPointLight_PS()
{
    // As the class registry's binding leaves a new object.
    eCPointLight_PS::PostInitializeProperties();
}

// Sets the members to their starting values before the base class does its part. The constructor
// runs it too, so a light made directly starts out the same way.
bEResult eCPointLight_PS::PostInitializeProperties()
{
    m_Color          = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_SpecularColor  = bCFloatColor(1.0f, 1.0f, 1.0f);
    // Black as the effect's colour means that an effect dims the light: at effect intensity 0,
    // AddToLightList blends all the way to this colour.
    m_EffectColor    = bCFloatColor(0.0f, 0.0f, 0.0f);
    // Well above the near distance of the shadow cells, so a light with the default range can get
    // cells once it casts shadows.
    m_fRange         = 1000.0f;
    m_vecOffset      = bCVector(0.0f);
    m_vecWorldOffset = bCVector(0.0f);
    m_fIntensity     = 1.0f;
    m_fEffectPhase   = 0.0f;
    m_fEffectPeriod  = 0.0f;
    m_bCastShadows   = TSFalse;
    // In seconds, as UpdateDecay takes the frame time off it.
    m_fDecayDuration = 2.0f;
    return eCDynamicLight_PS::PostInitializeProperties();
}

// UpdateDecay and OnMoveGizmo change the light through setters like these instead of writing the
// members.
TS_PROPERTYSET_SETTER(eCPointLight_PS, bCFloatColor, Color, m_Color)
TS_PROPERTYSET_SETTER(eCPointLight_PS, bCFloatColor, SpecularColor, m_SpecularColor)
TS_PROPERTYSET_SETTER(eCPointLight_PS, bCFloatColor, EffectColor, m_EffectColor)
TS_PROPERTYSET_SETTER(eCPointLight_PS, TSF32, Range, m_fRange)
TS_PROPERTYSET_SETTER(eCPointLight_PS, bCVector, Offset, m_vecOffset)
TS_PROPERTYSET_SETTER(eCPointLight_PS, bCVector, WorldOffset, m_vecWorldOffset)
TS_PROPERTYSET_SETTER(eCPointLight_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCPointLight_PS, bTPropertyContainer<eEDynamicLightEffect>, Effect, m_enuEffect)
TS_PROPERTYSET_SETTER(eCPointLight_PS, TSF32, EffectPhase, m_fEffectPhase)
TS_PROPERTYSET_SETTER(eCPointLight_PS, TSF32, EffectPeriod, m_fEffectPeriod)
TS_PROPERTYSET_SETTER(eCPointLight_PS, TSBool, CastShadows, m_bCastShadows)
TS_PROPERTYSET_SETTER(eCPointLight_PS, TSF32, DecayDuration, m_fDecayDuration)

// ---------------------------------------------------------------------------
// Shadow cells
// ---------------------------------------------------------------------------

namespace
{
    // Registers the light as a source of shadow cells during static initialisation. The variable
    // exists only to run the call, and the comma makes its value true whatever the call returns.
    // The cast in the callback is unchecked, so it must be used only for owners of the type
    // registered here.
    [[maybe_unused]] bool const g_bPointLightCellsRegistered =
        (eIShadowCellSource::RegisterKind(eCPointLight_PS::GetThisType(),
                                          [](eCEntityPropertySet & a_Owner) -> eIShadowCellSource *
                                          { return static_cast<eCPointLight_PS *>(&a_Owner); }),
         true);

    // Distance from the light to the near plane of each face. AddShadowCells refuses a range that
    // is not greater than this, because range minus near is a divisor there.
    constexpr TSF32 g_fShadowCellNear   = 10.0f;
    // Ends up negated in the last row of the texture matrix that CloseOne builds, so it is taken
    // off the depth there.
    constexpr TSF32 g_fShadowCellBias   = 0.003f;
    constexpr TSU32 g_u32ShadowCellLane = 0xFF00;
} // namespace

// A light without an entity gets no context. The new one is not stored here, so whoever receives
// it has to look after it.
eCRenderContext * eCPointLight_PS::CreateRenderContext()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return nullptr;
    eCRenderContextPointLight * const pContext = new eCRenderContextPointLight;
    pContext->Create(pEntity, this);
    return pContext;
}

// Read afresh from the entity at each call instead of from the cached m_vecPosition. m_vecOffset
// takes no part, and without an entity the world offset alone is the answer.
bCVector eCPointLight_PS::GetShadowCellPosition() const
{
    eCGeometryEntity const * const pEntity = const_cast<eCPointLight_PS *>(this)->GetGeometryEntity();
    bCVector                       vecPosition(0.0f);
    if (pEntity)
        vecPosition = pEntity->GetWorldPosition();
    return vecPosition + m_vecWorldOffset;
}

namespace
{
    // The light's own face order: +X, +Y, +Z, -X, -Y, -Z; per face its x, y
    // and z axis.
    constexpr bCVector s_arrFaceAxes[6][3] = {
        {bCVector(0.0f, 0.0f, -1.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f)},
        {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -1.0f), bCVector(0.0f, 1.0f, 0.0f)},
        {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f)},
        {bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(-1.0f, 0.0f, 0.0f)},
        {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, -1.0f, 0.0f)},
        {bCVector(-1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, 0.0f, -1.0f)},
    };

    // The faces' view rows 0 to 2 (row i: the i-th coordinates of the
    // face's x, y and z axis) and, for the projection last used, the
    // combined matrices' rows 0 to 2. One per thread, so that no two
    // threads write the same.
    struct SFaceRows
    {
        __m128 m_arrView[6][3];
        __m128 m_arrCombined[6][3];
        // The two projection terms the combined rows were made with. They act as the key, and
        // m_bCombinedKept says whether there are any rows to match yet.
        TSF32  m_fA            = 0.0f;
        TSF32  m_fB            = 0.0f;
        bool   m_bCombinedKept = false;

        // Turns each face's axes from rows into columns. For face 0 (+X) the rows become (0, 0,
        // 1), (0, 1, 0) and (-1, 0, 0), so a point 5 units along +X gets the view position (0, 0,
        // 5), straight ahead.
        SFaceRows()
        {
            for (TSI32 iFace = 0; iFace < 6; ++iFace)
                for (TSI32 i = 0; i < 3; ++i)
                    m_arrView[iFace][i] = _mm_setr_ps(s_arrFaceAxes[iFace][0][i], s_arrFaceAxes[iFace][1][i],
                                                      s_arrFaceAxes[iFace][2][i], 0.0f);
        }
    };

    SFaceRows & KeptFaceRows()
    {
        // Built at a thread's first call and kept until the thread ends, so the reference must not
        // be handed to another thread.
        thread_local SFaceRows s_Kept;
        return s_Kept;
    }

    // Whether the place lies inside every clipping plane of the frustum by
    // more than |n| a_fShare + 1e-5 |d| (the plane's normal n, its distance
    // d): four planes a group, each on a lane of its own with the scalar
    // sums' order and rounding (the normal's magnitude the square root of
    // x x + y y + z z, the side n . p + d as bCPlane::ClassifyPoint sums it).
    // A plane that is not finite fails.
    bool IsWellInsideEveryPlane(bCFrustum const & a_Frustum, bCVector const & a_vecPlace, TSF32 a_fShare)
    {
        // Six planes do not fill two groups of four, so the second group repeats planes 4 and 5.
        // Testing them twice does not change the answer.
        static TSI32 const s_arrGroups[2][4] = {{0, 1, 2, 3}, {4, 5, 4, 5}};
        __m128 const       PlaceX            = _mm_set1_ps(a_vecPlace.GetX());
        __m128 const       PlaceY            = _mm_set1_ps(a_vecPlace.GetY());
        __m128 const       PlaceZ            = _mm_set1_ps(a_vecPlace.GetZ());
        __m128 const       Share             = _mm_set1_ps(a_fShare);
        __m128 const       Tiny              = _mm_set1_ps(1e-5f);
        // All bits but the sign, which turns a lane into its absolute value.
        __m128 const       Magnitude         = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        for (TSI32 const(&arrGroup)[4] : s_arrGroups)
        {
            bCPlane const & P0 = a_Frustum.GetClippingPlane(arrGroup[0]);
            bCPlane const & P1 = a_Frustum.GetClippingPlane(arrGroup[1]);
            bCPlane const & P2 = a_Frustum.GetClippingPlane(arrGroup[2]);
            bCPlane const & P3 = a_Frustum.GetClippingPlane(arrGroup[3]);
            __m128 const    X =
                _mm_setr_ps(P0.GetNormal().GetX(), P1.GetNormal().GetX(), P2.GetNormal().GetX(), P3.GetNormal().GetX());
            __m128 const Y =
                _mm_setr_ps(P0.GetNormal().GetY(), P1.GetNormal().GetY(), P2.GetNormal().GetY(), P3.GetNormal().GetY());
            __m128 const Z =
                _mm_setr_ps(P0.GetNormal().GetZ(), P1.GetNormal().GetZ(), P2.GetNormal().GetZ(), P3.GetNormal().GetZ());
            __m128 const D      = _mm_setr_ps(P0.GetDistance(), P1.GetDistance(), P2.GetDistance(), P3.GetDistance());
            __m128 const Square = _mm_add_ps(_mm_add_ps(_mm_mul_ps(X, X), _mm_mul_ps(Y, Y)), _mm_mul_ps(Z, Z));
            // For a unit normal, a share of 20 and a distance of 100 the margin is 20 + 0.001.
            // Scaling by the normal's length makes the test work for planes that are not
            // normalised.
            __m128 const Margin =
                _mm_add_ps(_mm_mul_ps(_mm_sqrt_ps(Square), Share), _mm_mul_ps(Tiny, _mm_and_ps(D, Magnitude)));
            __m128 const Side = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(X, PlaceX), _mm_mul_ps(Y, PlaceY)), _mm_mul_ps(Z, PlaceZ)), D);
            // 0xF means that all four lanes passed. A comparison with NaN is false, so its bit
            // stays clear and the answer is no.
            if (_mm_movemask_ps(_mm_cmpgt_ps(Side, Margin)) != 0xF)
                return false;
        }
        return true;
    }
} // namespace

// The face's frame placed in the world: its axes in rows 0 to 2 and the position as translation.
// It is the inverse of the face's view, as it leads from the face back to the world.
bCMatrix eCPointLight_PS::GetShadowFaceMatrix(TSI32 a_iFace, bCVector const & a_vecPosition)
{
    bCMatrix matFace;
    matFace.SetIdentity();
    // Numbers outside the six faces are clamped to the nearest one: -1 gives face 0 and 9 gives
    // face 5.
    TSI32 const iFace = a_iFace < 0 ? 0 : (a_iFace > 5 ? 5 : a_iFace);
    for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        for (TSI32 iCoord = 0; iCoord < 3; ++iCoord)
            matFace.AccessElement(iAxis, iCoord) = s_arrFaceAxes[iFace][iAxis][iCoord];
    matFace.AccessTranslation() = a_vecPosition;
    return matFace;
}

// Adds a cell for each cube face that may see the frustum, and answers whether at least one found
// room. The range test is a negated comparison so that NaN is refused too, and an infinite range
// is caught separately.
TSBool eCPointLight_PS::AddShadowCells(TSU8 a_u8Level, bCFrustum const & a_Frustum)
{
    // Within the near plane the projection degenerates.
    if (!m_bCastShadows || !(m_fRange > g_fShadowCellNear) || !std::isfinite(m_fRange))
        return TSFalse;
    eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
    if (!pAdmin)
        return TSFalse;
    using namespace eNMatrixRows;
    // With a range of 1000, a is 1.0101 and b is -10.101. Depth 10 gives 10.101 - 10.101 = 0, and
    // depth 1000 gives 1000, which is 1 after the division by w = 1000.
    TSF32 const fA = m_fRange / (m_fRange - g_fShadowCellNear);
    TSF32 const fB = -g_fShadowCellNear * m_fRange / (m_fRange - g_fShadowCellNear);
    // The projection: the identity but z' = a z + b w, w' = z.
    SRows const Projection{{_mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f), _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f),
                            _mm_setr_ps(0.0f, 0.0f, fA, 1.0f), _mm_setr_ps(0.0f, 0.0f, fB, 0.0f)}};
    bCMatrix    matProjection;
    Store(Projection, matProjection);
    // Level 0 is the whole map and never a cell, so it becomes 1. Levels above 5 become 5, which
    // in a map of 1024 is a cell of 32 texels.
    TSU8 const     u8Level     = a_u8Level == 0 ? 1 : (a_u8Level > 5 ? 5 : a_u8Level);
    bCVector const vecPosition = GetShadowCellPosition();
    // Every face's near corners lie within the near distance times the
    // square root of 3 of the light (the faces see 90 degrees): a light that
    // lies inside each clipping plane by more than that, with room for the
    // rounding of the corners, keeps every face, as the corners' test would
    // find, and needs no corners carried back. A plane that is not finite
    // fails the test and leaves it to the corners.
    TSF32 const fReach =
        std::max({std::fabs(vecPosition.GetX()), std::fabs(vecPosition.GetY()), std::fabs(vecPosition.GetZ())}) +
        m_fRange;
    // The corners lie up to 10 * 1.732 = 17.32 away, so 20 leaves some room. A light at coordinate
    // 5000 with a range of 1000 adds 1e-5 * 6000 = 0.06 for rounding.
    TSBool const bAllFacesSeen =
        IsWellInsideEveryPlane(a_Frustum, vecPosition, 2.0f * g_fShadowCellNear + 1e-5f * fReach);
    // Each face's view is its frame's rotation transposed (rows 0 to 2, the
    // same for every light) over the place carried back, and its combined
    // matrix has rows 0 to 2 that depend on the projection alone: those are
    // kept with the bits of the projection's two terms.
    SFaceRows &         Kept   = KeptFaceRows();
    eCPackedShadowMap & Packed = pAdmin->GetPackedShadowMap();
    bCVector2 const     vecClipDepth(g_fShadowCellNear, m_fRange);
    // The terms depend on the range alone, so lights of equal range that follow each other on a
    // thread share the rows. The flag is tested first because a fresh object's zero terms belong
    // to no projection.
    if (!Kept.m_bCombinedKept || std::memcmp(&Kept.m_fA, &fA, sizeof(TSF32)) != 0 ||
        std::memcmp(&Kept.m_fB, &fB, sizeof(TSF32)) != 0)
    {
        // Row 3 is left out, since it depends on the light's place; the callback below works it
        // out per cell.
        for (TSI32 iFace = 0; iFace < 6; ++iFace)
            for (TSI32 r = 0; r < 3; ++r)
                Kept.m_arrCombined[iFace][r] = RowTimes(Kept.m_arrView[iFace][r], Projection);
        Kept.m_fA            = fA;
        Kept.m_fB            = fB;
        Kept.m_bCombinedKept = true;
    }
    // Row 3 of every view, -(p . x, p . y, p . z): the dot products of the
    // place with the face's axes on three lanes, each summed x, y, z as
    // bCVector::GetDotProduct sums it, and negated; w is 1.
    __m128 const PlaceX = _mm_set1_ps(vecPosition.GetX());
    __m128 const PlaceY = _mm_set1_ps(vecPosition.GetY());
    __m128 const PlaceZ = _mm_set1_ps(vecPosition.GetZ());
    // -0.0f has only the sign bit set, so the xor below flips the sign of each sum without any
    // rounding.
    __m128 const Sign   = _mm_set1_ps(-0.0f);
    // All bits set in the w lane and none elsewhere: the and-not below clears w, and OneW then
    // puts 1 there.
    __m128 const LaneW  = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    __m128 const OneW   = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
    // The faces that see the frustum, then their cells added at once (as
    // many as find room, in face order).
    TSI32 arrFaces[6];
    // Counts the faces kept so far and is also the next free place in arrFaces.
    TSI32 iFaces = 0;
    for (TSI32 iFace = 0; iFace < 6; ++iFace)
    {
        // The cheap test settles the matter for all faces at once. When it fails, nothing is
        // decided yet and each face is tested on its own.
        if (!bAllFacesSeen)
        {
            // The projection's inverse in closed form: z = w', w = (z' - a w') / b.
            bCMatrix matInverseProjection;
            matInverseProjection.SetIdentity();
            // For a range of 1000 the entries are 1 / b = -0.099 and -a / b = 0.1. The near point
            // z' = 0, w' = 10 comes back as z = 10, w = 1. b cannot be zero here, because the
            // range is finite and above 10.
            matInverseProjection(2, 2) = 0.0f;
            matInverseProjection(2, 3) = 1.0f / fB;
            matInverseProjection(3, 2) = 1.0f;
            matInverseProjection(3, 3) = -fA / fB;
            // Face frame and inverse projection together carry the corners of clip space back into
            // the world, where they are compared with the frustum.
            bCMatrix matBack           = GetShadowFaceMatrix(iFace, vecPosition);
            matBack *= matInverseProjection;
            // A face that is culled takes no cell and leaves its room in the map to other lights.
            if (!eCIlluminationAdmin::CullShadowCellInverse(matBack, a_Frustum))
                continue;
        }
        // The list has no gaps: if faces 1 and 3 are culled it holds 0, 2, 4, 5, and the cell with
        // index 1 belongs to face 2.
        arrFaces[iFaces++] = iFace;
    }
    // Each face's record written while its cell is added (the matrices
    // straight into it: AddCell's arguments would pass through the stack).
    TSI32 const iCells =
        Packed.AddCells(u8Level, iFaces, matProjection,
                        [&](TSI32 a_iFace, eCPackedShadowMap::eSShadowMapCell & a_Cell)
                        {
                            // AddCells counts the cells it adds, so the index has to be turned
                            // into the real face through the list.
                            TSI32 const iFace         = arrFaces[a_iFace];
                            __m128 const(&arrRows)[3] = Kept.m_arrView[iFace];
                            // Each row holds one coordinate of all three axes, so scaling the rows
                            // by the place's coordinates and adding them gives three dot products
                            // at once.
                            __m128 const Dots =
                                _mm_add_ps(_mm_add_ps(_mm_mul_ps(PlaceX, arrRows[0]), _mm_mul_ps(PlaceY, arrRows[1])),
                                           _mm_mul_ps(PlaceZ, arrRows[2]));
                            // For face 0 and a light at (100, 20, 30) the dot products are (-30,
                            // 20, 100), and the row becomes (30, -20, -100, 1).
                            __m128 const Back = _mm_or_ps(_mm_andnot_ps(LaneW, _mm_xor_ps(Dots, Sign)), OneW);
                            SRows const  View{{arrRows[0], arrRows[1], arrRows[2], Back}};
                            Store(View, a_Cell.m_matView);
                            // Only the last row is multiplied here; the other three come from the
                            // thread's kept rows, which were matched to this projection above.
                            Store(SRows{{Kept.m_arrCombined[iFace][0], Kept.m_arrCombined[iFace][1],
                                         Kept.m_arrCombined[iFace][2], RowTimes(Back, Projection)}},
                                  a_Cell.m_matViewProjection);
                            a_Cell.m_vecClipDepth   = vecClipDepth;
                            // Has to be written inside the callback, because CloseOne reads it
                            // from the record right afterwards.
                            a_Cell.m_fDepthBias     = g_fShadowCellBias;
                            a_Cell.m_u32ChannelMask = g_u32ShadowCellLane;
                            // Handed back as a value so that CloseOne works on the rows at hand
                            // instead of loading them from the record.
                            return View;
                        });
    // A light counts as accepted even if only some of its faces found room.
    TSBool const bAccepted = iCells > 0;
    return bAccepted;
}

// ---------------------------------------------------------------------------
// Decay
// ---------------------------------------------------------------------------

void eCPointLight_PS::Decay()
{
    // Only the first call starts a decay. A second one would take the half-faded intensity as the
    // new start and begin the time again.
    if (GetDecayState() != eEDecayState_None)
        return;
    // A duration that is NaN, infinite, zero or negative becomes 0, which means the light goes out
    // at once.
    TSF32 const fDuration = std::isfinite(m_fDecayDuration) && m_fDecayDuration > 0.0f ? m_fDecayDuration : 0.0f;
    if (fDuration == 0.0f)
    {
        // This path switches the light off without a fade, so m_fIntensity keeps its value.
        SetDecayState(eEDecayState_Decayed);
        SetEnabled(TSFalse);
        return;
    }
    // UpdateDecay overwrites m_fIntensity in each step, so the fade has to be computed from a copy
    // of the value it started with.
    m_fDecayStartIntensity = m_fIntensity;
    m_fDecayTimeLeft       = fDuration;
    SetDecayState(eEDecayState_Decaying);
}

// Takes one step of the fade and does nothing unless a decay is running, so OnProcess can call it
// each frame.
void eCPointLight_PS::UpdateDecay(TSF32 a_fFrameTime)
{
    if (GetDecayState() != eEDecayState_Decaying)
        return;
    m_fDecayTimeLeft -= a_fFrameTime;
    // The light ends when the time drops below zero. At exactly zero it is already dark, but it
    // stays in the decaying state until the next step.
    if (m_fDecayTimeLeft < 0.0f)
    {
        SetDecayState(eEDecayState_Decayed);
        // Set to zero rather than left negative, so that the last fade step below yields a factor
        // of 0.
        m_fDecayTimeLeft = 0.0f;
        SetEnabled(TSFalse);
    }
    // The duration is a property and can change during a fade, so it is checked again before
    // dividing. If it was made shorter than the time left, the intensity holds until the share is
    // at most 1.
    if (m_fDecayDuration >= m_fDecayTimeLeft && m_fDecayDuration > 0.0f)
    {
        TSF32 const fShare  = m_fDecayTimeLeft / m_fDecayDuration;
        // Half a sine wave moved into the range 0 to 1, flat at both ends. With a duration of 2
        // seconds, 1 second left gives 0.5, and 0.5 seconds left gives (sin(-pi / 4) + 1) / 2 =
        // 0.146.
        TSF32 const fFactor = (sinf(3.14159265358979f * fShare - 3.14159265358979f / 2.0f) + 1.0f) * 0.5f;
        SetIntensity(m_fDecayStartIntensity * fFactor);
    }
}

// ---------------------------------------------------------------------------
// Processing
// ---------------------------------------------------------------------------

TSBool eCPointLight_PS::ms_bClassProcessing = TSTrue;

// The engine's processor holds a plain pointer to this object while it is registered, so the entry
// has to go before the object does.
eCPointLight_PS::CProcessor::~CProcessor()
{
    Detach();
}

void eCPointLight_PS::CProcessor::OnProcess()
{
    // The class switch silences all point lights without unregistering them, so they resume as
    // soon as it is set again.
    if (ms_bClassProcessing && m_pLight)
        m_pLight->OnProcess();
}

// Ties the processor to a light and registers it. Attaching null only unregisters.
void eCPointLight_PS::CProcessor::Attach(eCPointLight_PS * a_pLight)
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // An earlier registration is dropped first, so entering the processing range twice does not
    // leave two entries.
    if (IsRegistered())
        Processor.Unregister(this);
    m_pLight = a_pLight;
    if (a_pLight)
        Processor.Register(this);
}

// May be called repeatedly: ExitProcessingRange, Destroy and both destructors end up here, and
// only a registered object is taken out.
void eCPointLight_PS::CProcessor::Detach()
{
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pLight = nullptr;
}

TSBool eCPointLight_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessing;
}

// The flag is static, so calling this on one light switches the processing of all of them.
void eCPointLight_PS::EnableClassProcessing(TSBool a_bEnable)
{
    ms_bClassProcessing = a_bEnable;
}

void eCPointLight_PS::EnterProcessingRange()
{
    // From here on the engine's processor reaches OnProcess, until ExitProcessingRange or Destroy
    // detaches it.
    m_Processor.Attach(this);
    eCDynamicLight_PS::EnterProcessingRange();
}

void eCPointLight_PS::ExitProcessingRange()
{
    // Detached before the base class does its part, the reverse of nothing more than the
    // attachment above.
    m_Processor.Detach();
    eCDynamicLight_PS::ExitProcessingRange();
}

void eCPointLight_PS::OnProcess()
{
    TSF32 const fFrameTime = eCTimer::GetInstance().GetFrameTimeInSeconds();
    // Each light sums up its own time, so the effect stands still while the light is not
    // processed.
    m_fEffectTime += fFrameTime;
    // The result is a blend factor for AddToLightList and is kept apart from m_fIntensity, which
    // the decay changes. Effect and decay can therefore run together.
    m_fEffectIntensity =
        CalculateEffectIntensity(m_enuEffect.GetValue(), m_fEffectPhase, m_fEffectPeriod, m_fEffectTime);
    UpdateDecay(fFrameTime);
    eCDynamicLight_PS::OnProcess();
}

// ---------------------------------------------------------------------------
// Life, position and reach
// ---------------------------------------------------------------------------

eCPointLight_PS::eCPointLight_PS(eCPointLight_PS const & a_Source) : eCPointLight_PS()
{
    *this = a_Source;
}

// Copies the properties through CopyFrom and then the run-time state by hand, so a new run-time
// member needs a line here. m_Processor is not assigned, because a registration belongs to one
// object.
eCPointLight_PS & eCPointLight_PS::operator=(eCPointLight_PS const & a_Source)
{
    // Assigning a light to itself is left without any effect.
    if (this == &a_Source)
        return *this;
    CopyFrom(a_Source, TSFalse);
    m_fDecayTimeLeft       = a_Source.m_fDecayTimeLeft;
    m_fDecayStartIntensity = a_Source.m_fDecayStartIntensity;
    m_vecPosition          = a_Source.m_vecPosition;
    m_vecRangeMin          = a_Source.m_vecRangeMin;
    m_vecRangeMax          = a_Source.m_vecRangeMax;
    m_fEffectTime          = a_Source.m_fEffectTime;
    m_fEffectIntensity     = a_Source.m_fEffectIntensity;
    return *this;
}

eCPointLight_PS::~eCPointLight_PS()
{
    // Done in the body, while all members still exist, so the processor cannot call into a light
    // that is partly gone.
    m_Processor.Detach();
}

bEResult eCPointLight_PS::Create()
{
    // A light that is already valid is left as it is, so a repeated call does no harm to its
    // state.
    if (!IsValid())
        eCDynamicLight_PS::Create();
    return bEResult_Ok;
}

// Stops the processing first, then puts the run-time state back to its start. The properties are
// not touched by these lines.
void eCPointLight_PS::Destroy()
{
    m_Processor.Detach();
    m_vecPosition          = bCVector(0.0f);
    // 1 is the neutral value: AddToLightList then shows the light's own colours without any of the
    // effect colour.
    m_fEffectIntensity     = 1.0f;
    m_fEffectTime          = 0.0f;
    m_fDecayTimeLeft       = 0.0f;
    m_fDecayStartIntensity = 0.0f;
    eCDynamicLight_PS::Destroy();
}

void eCPointLight_PS::UpdatePosition()
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    // The offset is turned and moved with the entity, whereas the world offset is added afterwards
    // and keeps its direction however the entity turns. Without an entity the last position stays.
    m_vecPosition = m_vecOffset.GetTransformed(pEntity->GetWorldMatrix()) + m_vecWorldOffset;
}

// Brings position, range box and light sets up to date, in that order, since each step builds on
// the one before.
void eCPointLight_PS::UpdateEffectedObjects()
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    UpdatePosition();
    bCVector const vecHalf(m_fRange, m_fRange, m_fRange);
    // A light at (100, 0, 0) with a range of 50 gets the box from (50, -50, -50) to (150, 50, 50).
    m_vecRangeMin = m_vecPosition - vecHalf;
    m_vecRangeMax = m_vecPosition + vecHalf;
    // Only a light in the running scene joins light sets: one read or
    // moved while cached out would stay in sets nobody takes it out of.
    if (pEntity->IsCachedIn())
        eCDynamicLight_PS::UpdateEffectedObjects();
}

// Both matrices are ignored, because UpdatePosition reads the world matrix from the entity itself.
void eCPointLight_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    if (GetGeometryEntity())
        UpdateEffectedObjects();
}

void eCPointLight_PS::OnPostRead()
{
    // Position and box are derived values, so they are worked out once the properties have been
    // read.
    UpdateEffectedObjects();
}

TSBool eCPointLight_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Changes from a stream are skipped here, as OnPostRead updates the position after reading.
    // The name may be null and is compared without regard to case.
    if (!a_bFromStream && GetGeometryEntity() && a_pcName &&
        (strcasecmp(a_pcName, "Offset") == 0 || strcasecmp(a_pcName, "WorldOffset") == 0))
        UpdatePosition();
    return eCDynamicLight_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCPointLight_PS::IsSphereInRange(bCSphere const & a_Sphere)
{
    // Tests against the position cached by UpdatePosition, but with the current range.
    return eNPointReach::IsSphereInReach(m_vecPosition, m_fRange, a_Sphere);
}

TSBool eCPointLight_PS::IsBoxInRange(bCBox const & a_Box)
{
    // The box corners come from the last UpdateEffectedObjects, so a new range shows in them only
    // after that has run again.
    return eNPointReach::IsBoxInReach(m_vecRangeMin, m_vecRangeMax, m_fRange, a_Box);
}

// The box lies in the entity's own space, so it is centred on m_vecOffset and not on the world
// position.
void eCPointLight_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    bCVector const vecHalf(m_fRange, m_fRange, m_fRange);
    a_Box = bCBox(m_vecOffset - vecHalf, m_vecOffset + vecHalf);
}

void eCPointLight_PS::GetAttenuations(TSF32 & a_fConstant, TSF32 & a_fLinear, TSF32 & a_fQuadratic) const
{
    a_fConstant  = 0.0f;
    a_fLinear    = 0.0f;
    // A range of 50 gives 1 / 2500 = 0.0004. A range that IsReaching turns down gives 0, which
    // also avoids the division.
    a_fQuadratic = eNPointReach::IsReaching(m_fRange) ? 1.0f / (m_fRange * m_fRange) : 0.0f;
}

void eCPointLight_PS::AddToLightList(eSShaderMaterialLightList & a_List)
{
    // A light that finds the list full is left out without notice, so the order in which lights
    // are added decides which ones get a slot.
    if (!GetEnabled() || a_List.m_u8PointLightCount >= eSShaderMaterialLightList::ms_iPointLightSlotCount)
        return;
    // The slot is addressed with the old count, so this has to come before the count is raised.
    // Four vectors are written to it below.
    bCVector4 * const pSlot =
        &a_List.m_arrPointLights[a_List.m_u8PointLightCount * eSShaderMaterialLightList::ms_iVectorsPerPointLight];
    ++a_List.m_u8PointLightCount;
    TSF32 fConstant = 0.0f, fLinear = 0.0f, fInverseRange2 = 0.0f;
    GetAttenuations(fConstant, fLinear, fInverseRange2);
    TSF32 const e     = m_fEffectIntensity;
    auto const  Blend = [&](bCFloatColor const & a_Full)
    {
        // An effect intensity of 1 gives the full colour and 0 the effect colour. Red 1 over
        // effect red 0 at 0.25 with an intensity of 2 gives 0.25 * 2 = 0.5. The fourth value is
        // the plain intensity, untouched by the effect.
        return bCVector4((m_EffectColor.GetRed() + (a_Full.GetRed() - m_EffectColor.GetRed()) * e) * m_fIntensity,
                         (m_EffectColor.GetGreen() + (a_Full.GetGreen() - m_EffectColor.GetGreen()) * e) * m_fIntensity,
                         (m_EffectColor.GetBlue() + (a_Full.GetBlue() - m_EffectColor.GetBlue()) * e) * m_fIntensity,
                         m_fIntensity);
    };
    // The fourth value carries the inverse square of the range, so the shader's data needs no
    // separate range.
    pSlot[0] = bCVector4(m_vecPosition.GetX(), m_vecPosition.GetY(), m_vecPosition.GetZ(), fInverseRange2);
    pSlot[1] = Blend(m_Color);
    pSlot[2] = Blend(m_SpecularColor);
    // The second value tells whether the light casts shadows: 1 if it does, 0 if not.
    pSlot[3] = m_bCastShadows ? bCVector4(0.0f, 1.0f, 0.0f, 0.0f) : bCVector4(0.0f);
}

// Appends the entities to the caller's list without emptying it first. An object found in two of
// the light's sets is added twice.
void eCPointLight_PS::GetShadowCaster(bTValArray<eCGeometryEntity *> & a_arrCasters) const
{
    bTValArray<eCLightSet *> const & arrSets = GetLightSets();
    for (TSI32 i = 0; i < arrSets.GetCount(); ++i)
    {
        bTValArray<eCIlluminated_PS *> const & arrObjects = arrSets[i]->GetEffectedObjects();
        for (TSI32 j = 0; j < arrObjects.GetCount(); ++j)
        {
            eCIlluminated_PS * const pObject = arrObjects[j];
            // Only objects that cast shadows for point lights, and whose caster type is the object
            // itself, are taken.
            if (!pObject || !pObject->GetCastPntLightShadows() ||
                pObject->GetShadowCasterType().GetValue() != eEShadowCasterType_Object)
                continue;
            // An object can be without an entity, and is then passed over so that the list holds
            // no null.
            if (eCGeometryEntity * const pEntity = pObject->GetGeometryEntity())
                a_arrCasters.Add(pEntity);
        }
    }
}

// ---------------------------------------------------------------------------
// Editing gizmo
// ---------------------------------------------------------------------------

TSF32 eCPointLight_PS::GetGizmoScaling(eCCameraBase const * a_pCamera) const
{
    return eCLightRangeGizmo::GetScaling(GetGeometryEntity(), a_pCamera);
}

void eCPointLight_PS::GetGizmoTrafoSpaceWorldMatrix(eCCameraBase const * a_pCamera, bCMatrix & a_matOut) const
{
    eCLightRangeGizmo::GetTrafoSpaceWorldMatrix(GetGeometryEntity(), m_vecOffset, a_pCamera, a_matOut);
}

void eCPointLight_PS::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    // Both passes draw the same gizmo, so all the drawing is kept in RenderAlphaGizmo.
    RenderAlphaGizmo(a_pCamera, a_iPass);
}

void eCPointLight_PS::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32)
{
    eCLightRangeGizmo::Render(eEPropertySetType_PointLight, GetGeometryEntity(), m_vecOffset, m_fRange, a_pCamera);
}

TSBool eCPointLight_PS::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32)
{
    // Takes the same entity, offset and range as RenderAlphaGizmo, so that what is picked matches
    // what is drawn.
    return eCLightRangeGizmo::Pick(eEPropertySetType_PointLight, GetGeometryEntity(), m_vecOffset, m_fRange, a_Desc,
                                   a_pInfo);
}

TSBool eCPointLight_PS::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                                    TSF32 a_fDelta, TSI32)
{
    bCVector vecOffset;
    TSF32    fRange = 0.0f;
    // Move writes its results into the locals, so a move that fails leaves the light unchanged.
    if (!eCLightRangeGizmo::Move(eEPropertySetType_PointLight, GetGeometryEntity(), m_vecOffset, m_fRange, a_pInfo,
                                 a_pCamera, a_Mouse, a_fDelta, vecOffset, fRange))
        return TSFalse;
    // Both values are set even if the drag altered just one of them, and they go through the
    // setters rather than into the members.
    SetOffset(vecOffset);
    SetRange(fRange);
    return TSTrue;
}
