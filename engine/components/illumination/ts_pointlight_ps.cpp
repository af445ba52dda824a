#include "engine/components/illumination/ts_pointlight_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_rendercontextpointlight.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    constexpr TSU16 g_u16PointLightVersion = 1;

    // Where the light's editor icon stands: its entity's position.
    bool PointLightIconMatrix(eCPointLight_PS const & a_Light, bCMatrix & a_matOut)
    {
        eCGeometryEntity const * const pEntity = a_Light.GetGeometryEntity();
        if (!pEntity)
            return false;
        a_matOut.SetToTranslation(pEntity->GetWorldPosition());
        return true;
    }
} // namespace

eCPrimitivePointLightCenter & eCPointLight_PS::ms_CenterPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightCenter>("eCPointLight_PS",
                                                                                   "ms_CenterPrimitive");
eCPrimitivePointLightRadius & eCPointLight_PS::ms_RadiusPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightRadius>("eCPointLight_PS",
                                                                                   "ms_RadiusPrimitive");
eCIteratorPrimitiveBillboard & eCPointLight_PS::ms_Billboard =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCIteratorPrimitiveBillboard>("eCPointLight_PS", "ms_Billboard");

TSBool eCPointLight_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                      eCCollisionDesc **      a_ppCollision) const
{
    bCMatrix matIcon;
    if (!eCRuntimeState::sIsEditorRunning() || !PointLightIconMatrix(*this, matIcon))
    {
        if (a_ppCollision)
            *a_ppCollision = nullptr;
        return TSFalse;
    }
    eCPrimitiveCollisionDesc * pCollision = nullptr;
    TSBool const               bHit       = ms_Billboard.IntersectsRay(a_Desc, matIcon, &pCollision);
    if (a_ppCollision)
        *a_ppCollision = pCollision;
    else if (pCollision)
        pCollision->ReleaseReference();
    return bHit;
}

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
    if (!pState || pState->IsGameRunning())
        return;
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    bCMatrix                       matIcon;
    if (!pEntity || !pEntity->IsPickingEnabled() || !PointLightIconMatrix(*this, matIcon))
        return;
    ms_Billboard.Render(&matIcon, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPointLight_PS, eCDynamicLight_PS)
{
    TS_PROPERTY_MEMBER_CONV(eCPointLight_PS, m_Color, eCFloatColorText, "Color", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(eCPointLight_PS, m_SpecularColor, eCFloatColorText, "SpecularColor", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(eCPointLight_PS, m_EffectColor, eCFloatColorText, "EffectColor", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_fRange, "Range", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_vecOffset, "Offset", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_vecWorldOffset, "WorldOffset", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCPointLight_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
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
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCPointLight_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16PointLightVersion);
    return TSTrue;
}

eCPointLight_PS::eCPointLight_PS()
{
    // As the class registry's binding leaves a new object.
    eCPointLight_PS::PostInitializeProperties();
}

bEResult eCPointLight_PS::PostInitializeProperties()
{
    m_Color          = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_SpecularColor  = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_EffectColor    = bCFloatColor(0.0f, 0.0f, 0.0f);
    m_fRange         = 1000.0f;
    m_vecOffset      = bCVector(0.0f);
    m_vecWorldOffset = bCVector(0.0f);
    m_fIntensity     = 1.0f;
    m_fEffectPhase   = 0.0f;
    m_fEffectPeriod  = 0.0f;
    m_bCastShadows   = TSFalse;
    m_fDecayDuration = 2.0f;
    return eCDynamicLight_PS::PostInitializeProperties();
}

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
    [[maybe_unused]] bool const g_bPointLightCellsRegistered =
        (eIShadowCellSource::RegisterKind(eCPointLight_PS::GetThisType(),
                                          [](eCEntityPropertySet & a_Owner) -> eIShadowCellSource *
                                          { return static_cast<eCPointLight_PS *>(&a_Owner); }),
         true);

    constexpr TSF32 g_fShadowCellNear   = 10.0f;
    constexpr TSF32 g_fShadowCellBias   = 0.003f;
    constexpr TSU32 g_u32ShadowCellLane = 0xFF00;
} // namespace

eCRenderContext * eCPointLight_PS::CreateRenderContext()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return nullptr;
    eCRenderContextPointLight * const pContext = new eCRenderContextPointLight;
    pContext->Create(pEntity, this);
    return pContext;
}

bCVector eCPointLight_PS::GetShadowCellPosition() const
{
    eCGeometryEntity const * const pEntity = const_cast<eCPointLight_PS *>(this)->GetGeometryEntity();
    bCVector                       vecPosition(0.0f);
    if (pEntity)
        vecPosition = pEntity->GetWorldPosition();
    return vecPosition + m_vecWorldOffset;
}

bCMatrix eCPointLight_PS::GetShadowFaceMatrix(TSI32 a_iFace, bCVector const & a_vecPosition)
{
    // The light's own face order: +X, +Y, +Z, -X, -Y, -Z.
    static TSF32 const s_arrAxes[6][3][3] = {
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    bCMatrix matFace;
    matFace.SetIdentity();
    TSI32 const iFace = a_iFace < 0 ? 0 : (a_iFace > 5 ? 5 : a_iFace);
    for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        for (TSI32 iCoord = 0; iCoord < 3; ++iCoord)
            matFace.AccessElement(iAxis, iCoord) = s_arrAxes[iFace][iAxis][iCoord];
    matFace.AccessTranslation() = a_vecPosition;
    return matFace;
}

TSBool eCPointLight_PS::AddShadowCells(TSU8 a_u8Level, bCFrustum const & a_Frustum)
{
    // Within the near plane the projection degenerates.
    if (!m_bCastShadows || !(m_fRange > g_fShadowCellNear) || !std::isfinite(m_fRange))
        return TSFalse;
    eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
    if (!pAdmin)
        return TSFalse;
    bCMatrix matProjection;
    matProjection.SetIdentity();
    matProjection(2, 3) = 1.0f;
    matProjection(3, 3) = 0.0f;
    matProjection(2, 2) = m_fRange / (m_fRange - g_fShadowCellNear);
    matProjection(3, 2) = -g_fShadowCellNear * m_fRange / (m_fRange - g_fShadowCellNear);
    // The projection's inverse in closed form: z' = a z + b w, w' = z.
    TSF32 const fA = matProjection(2, 2);
    TSF32 const fB = matProjection(3, 2);
    bCMatrix    matInverseProjection;
    matInverseProjection.SetIdentity();
    matInverseProjection(2, 2) = 0.0f;
    matInverseProjection(2, 3) = 1.0f / fB;
    matInverseProjection(3, 2) = 1.0f;
    matInverseProjection(3, 3) = -fA / fB;
    TSU8 const     u8Level     = a_u8Level == 0 ? 1 : (a_u8Level > 5 ? 5 : a_u8Level);
    bCVector const vecPosition = GetShadowCellPosition();
    TSBool         bAccepted   = TSFalse;
    for (TSI32 iFace = 0; iFace < 6; ++iFace)
    {
        // The face's frame is orthonormal: its inverse is the transposed
        // rotation with the position carried back.
        bCMatrix const matFace = GetShadowFaceMatrix(iFace, vecPosition);
        bCMatrix       matView;
        matView.SetIdentity();
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
                matView(iRow, iColumn) = matFace(iColumn, iRow);
        for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
            matView(3, iColumn) = -vecPosition.GetDotProduct(matFace(iColumn));
        bCMatrix matBack = matFace;
        matBack *= matInverseProjection;
        if (!eCIlluminationAdmin::CullShadowCellInverse(matBack, a_Frustum))
            continue;
        bCMatrix matCombined = matProjection;
        matCombined *= matView;
        if (pAdmin->AddPackedShadowCell(u8Level, matView, matProjection, matCombined,
                                        bCVector2(g_fShadowCellNear, m_fRange), g_fShadowCellBias, g_u32ShadowCellLane))
            bAccepted = TSTrue;
    }
    return bAccepted;
}

// ---------------------------------------------------------------------------
// Decay
// ---------------------------------------------------------------------------

void eCPointLight_PS::Decay()
{
    if (GetDecayState() != eEDecayState_None)
        return;
    TSF32 const fDuration = std::isfinite(m_fDecayDuration) && m_fDecayDuration > 0.0f ? m_fDecayDuration : 0.0f;
    if (fDuration == 0.0f)
    {
        SetDecayState(eEDecayState_Decayed);
        SetEnabled(TSFalse);
        return;
    }
    m_fDecayStartIntensity = m_fIntensity;
    m_fDecayTimeLeft       = fDuration;
    SetDecayState(eEDecayState_Decaying);
}

void eCPointLight_PS::UpdateDecay(TSF32 a_fFrameTime)
{
    if (GetDecayState() != eEDecayState_Decaying)
        return;
    m_fDecayTimeLeft -= a_fFrameTime;
    if (m_fDecayTimeLeft < 0.0f)
    {
        SetDecayState(eEDecayState_Decayed);
        m_fDecayTimeLeft = 0.0f;
        SetEnabled(TSFalse);
    }
    if (m_fDecayDuration >= m_fDecayTimeLeft && m_fDecayDuration > 0.0f)
    {
        TSF32 const fShare  = m_fDecayTimeLeft / m_fDecayDuration;
        TSF32 const fFactor = (sinf(3.14159265358979f * fShare - 3.14159265358979f / 2.0f) + 1.0f) * 0.5f;
        SetIntensity(m_fDecayStartIntensity * fFactor);
    }
}
