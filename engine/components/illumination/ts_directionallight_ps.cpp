/*
 * Works out the sun's direction from its entity, passes direction and colours to the shader light
 * lists and keeps the sun's shadow maps current. The direction is derived state and is not stored:
 * OnUpdateDirection computes it again after a load, a move of the entity or a change of the
 * offset. UpdateShadowMaps holds a second, lagging copy of it and the last terrain map centre, and
 * compares both with the present state to decide on a terrain rebuild. ResetResources forces that
 * rebuild by clearing the lagging copy.
 */
#include "engine/components/illumination/ts_directionallight_ps.h"

#include <cmath>
#include <cstring>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    constexpr TSU16 g_u16DirectionalLightVersion = 1;
    // Large enough to stand for the whole world, yet its square, 1e36, still fits in a 32-bit
    // float.
    constexpr TSF32 g_fSunHuge                   = 1.0e18f;
    constexpr TSF32 g_fFarTerrainCenter          = 1234.5677f;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCDirectionalLight_PS, eCDynamicLight_PS)
{
    TS_PROPERTY_MEMBER_CONV(eCDirectionalLight_PS, m_Color, eCFloatColorText, "Color", "", "", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER_CONV(eCDirectionalLight_PS, m_SpecularColor, eCFloatColorText, "SpecularColor", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCDirectionalLight_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCDirectionalLight_PS, m_eaDirectionOffset, "DirectionOffset", "", "", bEPropertyType_Default,
                       0);
}

eCDirectionalLight_PS::eCDirectionalLight_PS()
{
    Invalidate();
}

void eCDirectionalLight_PS::Invalidate()
{
    // Both directions start out equal, so no turn is seen until the light's direction really
    // changes.
    m_vecDirection           = bCVector(0.0f, -1.0f, 0.0f);
    m_vecShadowMapDirection  = m_vecDirection;
    m_vecTerrainShadowCenter = bCVector(g_fFarTerrainCenter, g_fFarTerrainCenter, g_fFarTerrainCenter);
}

TSU16 eCDirectionalLight_PS::GetVersion() const
{
    return g_u16DirectionalLightVersion;
}

TSBool eCDirectionalLight_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The value goes unused, but it must be read to move the stream past what OnWrite put there.
    a_Stream.Read(u16Version);
    return TSTrue;
}

void eCDirectionalLight_PS::OnPostRead()
{
    eCDynamicLight_PS::OnPostRead();
    // Needed here because the property notification skips changes that come from a stream.
    OnUpdateDirection();
}

bool eCDirectionalLight_PS::CullTSEntityCallback(eCFrustumFilter *, eCGeometryEntity * a_pEntity)
{
    eCIlluminated_PS const * const pIlluminated =
        a_pEntity ? a_pEntity->GetFrustumElementItem().GetIlluminationPS() : nullptr;
    return pIlluminated && pIlluminated->IsDirLightTerrainShadowCaster();
}

TSBool eCDirectionalLight_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DirectionalLightVersion);
    return TSTrue;
}

void eCDirectionalLight_PS::Destroy()
{
    // The sets are left first, while the light still has its state; the base's own call then finds
    // none left.
    RemoveFromAllLightSets();
    Invalidate();
    eCDynamicLight_PS::Destroy();
}

bEResult eCDirectionalLight_PS::PostInitializeProperties()
{
    m_fIntensity = 1.0f;
    return eCDynamicLight_PS::PostInitializeProperties();
}

void eCDirectionalLight_PS::OnUpdateDirection()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    // Without an entity the last direction stays in force.
    if (!pEntity)
        return;
    bCMatrix matWorld = pEntity->GetWorldMatrix();
    bCMatrix matTurn;
    matTurn.SetToRotationAxisY(m_eaDirectionOffset.GetYaw());
    matTurn.RotateAxisX(m_eaDirectionOffset.GetPitch());
    matWorld     = matWorld * matTurn;
    bCVector vec = matWorld.GetZAxis();
    // Takes out any scale of the entity; the arc cosine in UpdateShadowMaps needs unit vectors.
    vec.Normalize();
    m_vecDirection = vec;
}

TSBool eCDirectionalLight_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The direction is renewed before the base call, which tells the light sets to update.
    if (!a_bFromStream && a_pcName && bCString(a_pcName).CompareNoCase("DirectionOffset") == 0)
        OnUpdateDirection();
    return eCDynamicLight_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCDirectionalLight_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    OnUpdateDirection();
    eCDynamicLight_PS::OnUpdatedWorldMatrix(a_New, a_Old);
}

void eCDirectionalLight_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box = bCBox(bCVector(-g_fSunHuge, -g_fSunHuge, -g_fSunHuge), bCVector(g_fSunHuge, g_fSunHuge, g_fSunHuge));
}

void eCDirectionalLight_PS::AddToLightList(eSShaderMaterialLightList & a_List)
{
    // The first directional light to arrive fills the list and sets the flag; later ones leave it
    // untouched.
    if (a_List.m_u8HasDirectionalLight)
        return;
    a_List.m_vecDirectionalVector =
        bCVector4(-m_vecDirection.GetX(), -m_vecDirection.GetY(), -m_vecDirection.GetZ(), 0.0f);
    a_List.m_vecDirectionalDiffuse =
        bCVector4(m_Color.GetRed(), m_Color.GetGreen(), m_Color.GetBlue(), 1.0f) * m_fIntensity;
    a_List.m_vecDirectionalSpecular =
        bCVector4(m_SpecularColor.GetRed(), m_SpecularColor.GetGreen(), m_SpecularColor.GetBlue(), 1.0f) * m_fIntensity;
    a_List.m_u8HasDirectionalLight = 1;
}

void eCDirectionalLight_PS::UpdateShadowMaps()
{
    eCCameraBase * const        pCamera = eCRuntimeState::sGetCurrentCamera();
    eCIlluminationAdmin * const pAdmin  = eCIlluminationAdmin::GetLiveInstance();
    if (!pCamera || !pAdmin)
        return;
    TSF32 fDot = m_vecShadowMapDirection.GetDotProduct(m_vecDirection);
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN. A NaN
    // product passes through this clamp and is caught by the isnan test below.
    fDot       = fDot > 1.0f ? 1.0f : (fDot < -1.0f ? -1.0f : fDot);
    // A zero shadow direction (after a device reset) is a quarter turn off.
    TSBool bTurned = TSFalse;
    if (std::acos(fDot) > ms_fShadowTurnThreshold || std::isnan(fDot))
    {
        // The comparison is with the last direction taken over, so small turns add up: at 0.2
        // degrees a frame the third frame, at 0.6, passes the half degree.
        m_vecShadowMapDirection = m_vecDirection;
        bTurned                 = TSTrue;
    }
    if (eCShadowMapDirectionalLight2VS * const pTerrain = pAdmin->GetTerrainShadowMap())
    {
        TSI32 const iSize      = pTerrain->GetSize() > 0 ? pTerrain->GetSize() : 1;
        // For a map of 2048 texels this is 60000 / 2048, about 29.3 units a texel, and the
        // threshold is 32 times that, 937.5.
        TSF32 const fTexel     = 2.0f * ms_fTerrainShadowHalfExtent / static_cast<TSF32>(iSize);
        TSF32 const fThreshold = static_cast<TSF32>(ms_iTerrainShadowUpdateStep) * fTexel;
        bCMatrix    matLight;
        matLight.SetIdentity();
        // No translation yet, so the camera is measured on a texel grid that starts at the world's
        // origin and does not travel with it.
        matLight.LookAt(m_vecDirection);
        bCVector vecSnapped;
        vecSnapped.SetTransformed(pCamera->GetPosition(), matLight.GetInverted());
        // fmod keeps the sign, so this rounds towards zero: with texels of 29.3, 100 becomes about
        // 87.9 and -100 about -87.9.
        vecSnapped.AccessX() -= std::fmod(vecSnapped.GetX(), fTexel);
        vecSnapped.AccessY() -= std::fmod(vecSnapped.GetY(), fTexel);
        // Z is not compared, since moving along the light's own axis does not shift the map
        // sideways.
        if (std::fabs(vecSnapped.GetX() - m_vecTerrainShadowCenter.GetX()) > fThreshold ||
            std::fabs(vecSnapped.GetY() - m_vecTerrainShadowCenter.GetY()) > fThreshold || bTurned)
        {
            m_vecTerrainShadowCenter     = vecSnapped;
            // Must come before the inverse is taken below, so that the box ends up relative to the
            // camera in light space.
            matLight.AccessTranslation() = pCamera->GetPosition();
            TSF32 const fReach           = pCamera->GetClipDepth().GetY();
            bCBox       Box(pCamera->GetPosition(), fReach);
            Box.Transform(matLight.GetInverted());
            pTerrain->SetLightData(matLight, Box);
            pTerrain->RenderShadowMap();
            ++m_u32TerrainBuilds;
        }
    }
    if (eCCascadeShadowMap * const pCascade = pAdmin->GetCascadeShadowMap())
    {
        // The cascade gets the lagging direction, so its light turns in steps of more than half a
        // degree instead of a little every frame. This has to follow the update of that direction
        // above.
        pCascade->SetLightDirection(m_vecShadowMapDirection);
        pCascade->RenderShadowMaps();
    }
}

bEResult eCDirectionalLight_PS::ResetResources(TSBool)
{
    // The next UpdateShadowMaps gets a dot product of 0, an angle of about 1.57 against a
    // threshold of 0.0087, and so redraws the terrain map even if neither sun nor camera moved.
    // The base also calls this when the light is disabled or cached out.
    m_vecShadowMapDirection = bCVector(0.0f, 0.0f, 0.0f);
    return bEResult_Ok;
}

TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, bCFloatColor, Color, m_Color)
TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, bCFloatColor, SpecularColor, m_SpecularColor)
TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, bCEulerAngles, DirectionOffset, m_eaDirectionOffset)
