#ifndef TS_SHADOWMAPPOINTLIGHT_H_INCLUDED
#define TS_SHADOWMAPPOINTLIGHT_H_INCLUDED

// eCShadowMapPointLight: a whole cube shadow map around one point light,
// for the offline lightmap work. Each of the six faces looks from the
// light's position with a quarter-turn field of view, from 1 to the
// light's range (the casters' own view ranges ignored), along its own
// axes: +X, -X, +Y, -Y, +Z, -Z in face order (the camera's X and Y axes
// per face are in the source). The casters handed to RenderShadowMap are
// held only while it runs, and are culled against each face first.
//
// eCShadowMapSpotLight: a perspective map along a spot light's transform,
// created as a cube map whose six faces all take the one view. Its cone
// angle is the camera's field of view; a map whose angle is not a positive
// number (none set yet) renders nothing.

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/visibility/ts_shadowmapbase.h"

class eCPointLight_PS;

class ENGINE_EXPORT eCShadowMapPointLight : public eCShadowMapBase
{
public:
    static constexpr TSU32 ms_u32ClearColour = 0x00FFFFFF;

public:
    eCShadowMapPointLight() = default;

public:
    eEShaderMaterialSpecialPassType GetRenderPassType() const override;
    using eCShadowMapBase::Create;
    // A cube map in the format, cleared to 0x00FFFFFF.
    bEResult Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat);
    // The six faces with the casters (null: the scene's), which are
    // released again before it returns.
    TSBool RenderShadowMap(bTValArray<eCGeometryEntity *> * a_pCasters);
    using eCShadowMapBase::RenderShadowMap;

    TSF32                                  GetLightRange() const override { return m_fRange; }
    bTValArray<eCGeometryEntity *> const * GetShadowCaster() const override { return m_pCasters; }
    bool                                   IsShadowCusterCullingEnabled() const override { return true; }
    TSBool                                 UpdateCamera(G::eECubeMapFace a_enuFace) override;

    // The camera-to-world matrix of a face (0 to 5) at the position.
    static bCMatrix GetFaceMatrix(G::eECubeMapFace a_enuFace, bCVector const & a_vecPosition);

    void              SetLightPos(bCVector const & a_vecPosition) { m_vecPosition = a_vecPosition; }
    bCVector const &  GetLightPos() const { return m_vecPosition; }
    void              SetLightRange(TSF32 a_fRange) { m_fRange = a_fRange; }
    void              SetPointLight(eCPointLight_PS * a_pLight) { m_pLight = a_pLight; }
    eCPointLight_PS * GetPointLight() const { return m_pLight; }

private:
    bCVector                         m_vecPosition = bCVector(0.0f);
    TSF32                            m_fRange      = 100.0f;
    eCPointLight_PS *                m_pLight      = nullptr;
    bTValArray<eCGeometryEntity *> * m_pCasters    = nullptr;
};

class ENGINE_EXPORT eCShadowMapSpotLight : public eCShadowMapBase
{
public:
    static constexpr TSU32 ms_u32ClearColour = 0x00FFFFFF;

public:
    eCShadowMapSpotLight();

public:
    eEShaderMaterialSpecialPassType GetRenderPassType() const override;
    using eCShadowMapBase::Create;
    // A cube map in the format, cleared to 0x00FFFFFF.
    bEResult Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat);
    // Nothing (false) without a cone angle; else the base's.
    TSBool RenderShadowMap() override;
    TSF32  GetLightRange() const override { return m_fRange; }
    // The same view for every face.
    TSBool UpdateCamera(G::eECubeMapFace a_enuFace) override;

    void             SetLightWorldTransform(bCMatrix const & a_matTransform) { m_matTransform = a_matTransform; }
    bCMatrix const & GetLightWorldTransform() const { return m_matTransform; }
    void             SetLightRange(TSF32 a_fRange) { m_fRange = a_fRange; }
    void             SetLightConeAngle(TSF32 a_fAngle) { m_fConeAngle = a_fAngle; }
    TSF32            GetLightConeAngle() const { return m_fConeAngle; }

private:
    bCMatrix m_matTransform;
    TSF32    m_fConeAngle = 0.0f;
    TSF32    m_fRange     = 100.0f;
};

#endif
