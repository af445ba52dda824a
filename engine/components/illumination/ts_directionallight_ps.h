#ifndef TS_DIRECTIONALLIGHT_PS_H_INCLUDED
#define TS_DIRECTIONALLIGHT_PS_H_INCLUDED

// eCDirectionalLight_PS (type 16): the sun, a dynamic light without
// position or range (its boundary is the whole world). It shines along
// "Direction": the Z axis of its entity's world matrix turned by the yaw
// and pitch of "DirectionOffset" (roll ignored); a new light shines
// straight down. The weather writes "Color", "SpecularColor", "Intensity"
// (1 for a new light) and "DirectionOffset" every frame.
//
// It fills the directional part of its light sets' lists (towards the
// light, the colours times the intensity) unless another directional light
// of the set came first. Once a frame its render context's pre-pass has it
// drive the admin's sun shadow maps: the cascade gets the shadow direction
// and renders every frame; the terrain map is recentred on the camera only
// when the camera moved more than 32 texels along the light's X or Y axis,
// or the sun turned by more than half a degree since the last build (the
// shadow direction follows the sun only then).
//
// Its own data behind the properties: u16 1; any version is read.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class eCFrustumFilter;
class eCGeometryEntity;

class ENGINE_EXPORT eCDirectionalLight_PS : public eCDynamicLight_PS
{
    TS_DECLARE_PROPERTYSET(eCDirectionalLight_PS, eCDynamicLight_PS, eEPropertySetType_DirectionalLight)

public:
    static constexpr TSF32 ms_fTerrainShadowHalfExtent = 30000.0f;
    static constexpr TSI32 ms_iTerrainShadowUpdateStep = 32;
    // Half a degree.
    static constexpr TSF32 ms_fShadowTurnThreshold = 0.5f * 3.14159265358979f / 180.0f;

public:
    eCDirectionalLight_PS();

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    void   Destroy() override;
    // Intensity 1, then the base's (Enabled on).
    bEResult PostInitializeProperties() override;
    // "DirectionOffset" turns the light (when it has an entity).
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    void   OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    // ±10^18 on every axis.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // The direction from the entity read with it.
    void OnPostRead() override;

    void     AddToLightList(eSShaderMaterialLightList & a_List) override;
    void     UpdateShadowMaps() override;
    bEResult ResetResources(TSBool a_bFull) override;

    bCVector const & GetDirection() const { return m_vecDirection; }
    bCVector const & GetShadowMapDirection() const { return m_vecShadowMapDirection; }
    bCVector const & GetTerrainShadowCenter() const { return m_vecTerrainShadowCenter; }
    // How many times the terrain map was rebuilt.
    TSU32 GetTerrainShadowBuildCount() const { return m_u32TerrainBuilds; }

    // An entity cull callback for a frustum database: accepts only an
    // entity whose illuminated component casts the sun's terrain shadow.
    static bool CullTSEntityCallback(eCFrustumFilter * a_pFilter, eCGeometryEntity * a_pEntity);

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, Color, m_Color)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, SpecularColor, m_SpecularColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, Intensity, m_fIntensity)
    TS_PROPERTYSET_ACCESSORS(bCEulerAngles, DirectionOffset, m_eaDirectionOffset)

protected:
    void OnUpdateDirection();
    void Invalidate();

private:
    bCFloatColor  m_Color;
    bCFloatColor  m_SpecularColor;
    TSF32         m_fIntensity        = 1.0f;
    bCEulerAngles m_eaDirectionOffset = bCEulerAngles(0.0f, 0.0f, 0.0f);
    bCVector      m_vecDirection;
    bCVector      m_vecShadowMapDirection;
    bCVector      m_vecTerrainShadowCenter;
    TSU32         m_u32TerrainBuilds = 0;
};

#endif
