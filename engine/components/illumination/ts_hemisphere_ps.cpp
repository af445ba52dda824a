/*
 * Turns a few colours, two direction offsets and an intensity into spherical harmonics
 * coefficients, which a light set's list receives as ambient shader constants. The coefficients
 * are a cache guarded by m_bSHDirty: loading, property changes, a new world matrix and a reset to
 * defaults only raise the flag. UpdateSHHemisphere does the work when GetSphericalHarmonics or
 * AddToLightList next finds the flag raised. Code that changes an input of the coefficients must
 * therefore raise it too, or the shaders keep the old light.
 */
#include "engine/components/illumination/ts_hemisphere_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    constexpr TSU16 g_u16HemisphereVersion = 1;
    // The square of this, 1e36, still fits a 32-bit float, so squared lengths over the boundary
    // box stay finite.
    constexpr TSF32 g_fHemisphereHuge      = 1.0e18f;
    // Compared with a squared colour length, so the cut-off lies at a length of about 0.003.
    constexpr TSF32 g_fHemisphereEpsilon   = 1.0e-5f;

    bCVector4 HemisphereColour(bCFloatColor const & a_Colour, TSF32 a_fFactor)
    {
        return bCVector4(a_Colour.GetRed() * a_fFactor, a_Colour.GetGreen() * a_fFactor, a_Colour.GetBlue() * a_fFactor,
                         0.0f);
    }
} // namespace

#define TS_HEMISPHERE_COLOR_PROPERTY(MEMBER, NAME)                                                                     \
    TS_PROPERTY_MEMBER_CONV(eCHemisphere_PS, MEMBER, eCFloatColorText, NAME, "", "", bEPropertyType_Default, 0)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCHemisphere_PS, eCDynamicLight_PS)
{
    TS_HEMISPHERE_COLOR_PROPERTY(m_GeneralAmbient, "GeneralAmbient");
    TS_HEMISPHERE_COLOR_PROPERTY(m_BackLight, "BackLight");
    TS_HEMISPHERE_COLOR_PROPERTY(m_GroundLight, "GroundLight");
    TS_PROPERTY_MEMBER(eCHemisphere_PS, m_eaBackLightAxisDirectionOffset, "BackLightAxisDirectionOffset", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCHemisphere_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    TS_HEMISPHERE_COLOR_PROPERTY(m_SunLight, "SunLight");
    TS_PROPERTY_MEMBER(eCHemisphere_PS, m_eaSunLightAxisDirectionOffset, "SunLightAxisDirectionOffset", "", "",
                       bEPropertyType_Default, 0);
}

#undef TS_HEMISPHERE_COLOR_PROPERTY

eCHemisphere_PS::eCHemisphere_PS()
{
    Invalidate();
}

void eCHemisphere_PS::Invalidate()
{
    m_GeneralAmbient = bCFloatColor(0.6f, 0.6f, 0.7f);
    m_BackLight      = bCFloatColor(0.7f, 0.4f, 0.0f);
    m_fIntensity     = 1.0f;
    m_bSHDirty       = TSTrue;
}

TSU16 eCHemisphere_PS::GetVersion() const
{
    return g_u16HemisphereVersion;
}

TSBool eCHemisphere_PS::OnRead(bCIStream & a_Stream)
{
    // Read to move the stream past it; the value is not compared with anything.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    m_bSHDirty = TSTrue;
    return TSTrue;
}

TSBool eCHemisphere_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16HemisphereVersion);
    return TSTrue;
}

void eCHemisphere_PS::Destroy()
{
    Invalidate();
    eCDynamicLight_PS::Destroy();
}

bEResult eCHemisphere_PS::PostInitializeProperties()
{
    Invalidate();
    return eCDynamicLight_PS::PostInitializeProperties();
}

TSBool eCHemisphere_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Raised before the base call, because the base rebuilds the light lists there and
    // AddToLightList would otherwise hand out the old coefficients.
    m_bSHDirty = TSTrue;
    return eCDynamicLight_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCHemisphere_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    // The back and sun axes are turned by the world matrix, so a moved entity needs new
    // coefficients before the base rebuilds the lists.
    m_bSHDirty = TSTrue;
    eCDynamicLight_PS::OnUpdatedWorldMatrix(a_New, a_Old);
}

void eCHemisphere_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // Centred on the world origin wherever the entity stands.
    a_Box = bCBox(bCVector(-g_fHemisphereHuge, -g_fHemisphereHuge, -g_fHemisphereHuge),
                  bCVector(g_fHemisphereHuge, g_fHemisphereHuge, g_fHemisphereHuge));
}

void eCHemisphere_PS::UpdateSHHemisphere()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    bCMatrix                 matWorld;
    // Without a geometry entity the offsets alone give the directions.
    matWorld.SetIdentity();
    if (pEntity)
        matWorld = pEntity->GetWorldMatrix();

    bCMatrix matBack;
    matBack.SetToRotation(m_eaBackLightAxisDirectionOffset);
    bCVector vecBackAxis = (matWorld * matBack).GetZAxis();
    vecBackAxis.Normalize();

    m_SH.Clear();
    // Assigned, not added, so it must come after Clear and before the directional lights. With the
    // defaults, red becomes 0.6 × 1 × 0.282095, about 0.169.
    m_SH[0] = HemisphereColour(m_GeneralAmbient, m_fIntensity * 0.282095f);
    m_SH.AddDirectionalLight(vecBackAxis, HemisphereColour(m_BackLight, m_fIntensity));
    // A fixed world direction: turning the entity does not turn the ground light.
    m_SH.AddDirectionalLight(bCVector(0.0f, -1.0f, 0.0f), HemisphereColour(m_GroundLight, m_fIntensity));

    bCVector4 const vecSun = HemisphereColour(m_SunLight, m_fIntensity);
    // The intensity is already in vecSun, so a dimmed sun can drop out: white at intensity 0.001
    // gives 0.000003 and is skipped, at 0.01 it gives 0.0003 and is added.
    if (vecSun[0] * vecSun[0] + vecSun[1] * vecSun[1] + vecSun[2] * vecSun[2] > g_fHemisphereEpsilon)
    {
        bCMatrix matSun;
        // Yaw first, then pitch; roll is not used. Unlike the back light's, the resulting Z axis
        // is negated.
        matSun.SetToRotationAxisY(m_eaSunLightAxisDirectionOffset.GetYaw());
        matSun.RotateAxisX(m_eaSunLightAxisDirectionOffset.GetPitch());
        bCVector vecSunAxis = (matWorld * matSun).GetZAxis() * -1.0f;
        vecSunAxis.Normalize();
        m_SH.AddDirectionalLight(vecSunAxis, vecSun);
    }
    m_bSHDirty = TSFalse;
}

bTSphericalHarmonics3<bCVector4> const & eCHemisphere_PS::GetSphericalHarmonics()
{
    if (m_bSHDirty)
        UpdateSHHemisphere();
    return m_SH;
}

void eCHemisphere_PS::AddToLightList(eSShaderMaterialLightList & a_List)
{
    if (m_bSHDirty)
        UpdateSHHemisphere();
    bTSphericalHarmonics3<bCVector4>::ToShaderConstants(m_SH, a_List.m_arrAmbientSH);
    // Copied as it is, without the intensity and outside the cached coefficients.
    a_List.m_vecIndoorAmbient =
        bCVector(m_IndoorAmbientColor.GetRed(), m_IndoorAmbientColor.GetGreen(), m_IndoorAmbientColor.GetBlue());
}

TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, GeneralAmbient, m_GeneralAmbient)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, BackLight, m_BackLight)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, GroundLight, m_GroundLight)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCEulerAngles, BackLightAxisDirectionOffset, m_eaBackLightAxisDirectionOffset)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, SunLight, m_SunLight)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCEulerAngles, SunLightAxisDirectionOffset, m_eaSunLightAxisDirectionOffset)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, IndoorAmbientColor, m_IndoorAmbientColor)
