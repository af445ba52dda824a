#ifndef TS_SHADOWMAPDIRECTIONALLIGHT2_H_INCLUDED
#define TS_SHADOWMAPDIRECTIONALLIGHT2_H_INCLUDED

// The sun's orthographic shadow maps.
//
// eCShadowMapDirectionalLight2: a map over a box in light space (the light
// matrix takes light space to the world; its Z axis is the light's
// direction). The camera maps the box onto x, y in [-1, 1] and z in [0, 1]
// and is moved by less than a texel so that the world's origin falls on
// texel boundaries (the map does not shimmer while the box follows the
// camera). The shadow-map matrix takes a world position to the map's
// texture coordinates (half a texel in) and its depth less the bias. A box
// with no extent on an axis has no camera: the map is not drawn that frame.
//
// eCShadowMapDirectionalLight2Ex: one split of the cascade; it keeps only
// the casters that can shadow the part of the view it serves.
//
// eCShadowMapDirectionalLight2VS: the terrain's variance map (two float
// moments), blurred after drawing by a horizontal and a vertical pass
// through the image filters; the blur is installed by the image filters
// (SetBlurHook) and skipped without them.

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/visibility/ts_shadowmapbase.h"

class eCImageFilterEffect;
class eCImageFilterTexture;

class ENGINE_EXPORT eCShadowMapDirectionalLight2 : public eCShadowMapBase
{
public:
    static constexpr TSU32 ms_u32ClearColour = 0x00FFFFFF;

public:
    eCShadowMapDirectionalLight2();
    ~eCShadowMapDirectionalLight2() override;

public:
    eEShaderMaterialSpecialPassType GetRenderPassType() const override;
    using eCShadowMapBase::Create;
    virtual bEResult Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat);
    // The orthographic camera over the light box; false for a box without
    // extent.
    TSBool UpdateCamera(G::eECubeMapFace a_enuFace) override;
    // Not drawn while the box has no extent on an axis.
    TSBool RenderShadowMap() override;

    void             SetLightData(bCMatrix const & a_matLight, bCBox const & a_Box);
    void             GetLightData(bCMatrix & a_matLight, bCBox & a_Box) const;
    bCMatrix const & GetShadowMapMatrix() const { return m_matShadowMap; }
    void             SetDepthBias(TSF32 a_fBias) { m_fDepthBias = a_fBias; }
    TSF32            GetDepthBias() const { return m_fDepthBias; }

    // The box's projection (box onto [-1, 1]² × [0, 1]) with the texel
    // snapping of a map of a_iSize texels, for the view a_matView; false
    // when the box has no extent on an axis.
    static TSBool GetSnappedProjection(bCBox const & a_Box, bCMatrix const & a_matView, TSI32 a_iSize,
                                       bCMatrix & a_matProjection);

private:
    static TSBool HasExtent(bCBox const & a_Box);

    bCMatrix m_matLight;
    bCMatrix m_matShadowMap;
    bCBox    m_LightBox;
    TSF32    m_fDepthBias = 0.0f;
};

class ENGINE_EXPORT eCShadowMapDirectionalLight2Ex : public eCShadowMapDirectionalLight2
{
public:
    eCShadowMapDirectionalLight2Ex();
    ~eCShadowMapDirectionalLight2Ex() override;

    void              SetViewFrustum(bCFrustum const & a_Frustum) { m_ViewFrustum = a_Frustum; }
    bCFrustum const & GetViewFrustum() const { return m_ViewFrustum; }
    void              SetSplitStart(TSF32 a_fStart) { m_fSplitStart = a_fStart; }
    TSF32             GetSplitStart() const { return m_fSplitStart; }
    // The beam tree from the view frustum along the light's direction.
    void UpdateFrustumFilter(eCFrustumDatabase & a_Database) override;

private:
    bCFrustum m_ViewFrustum;
    TSF32     m_fSplitStart = 0.0f;
};

class ENGINE_EXPORT eCShadowMapDirectionalLight2VS : public eCShadowMapDirectionalLight2
{
public:
    // The blur of a drawn variance map (horizontal, then vertical, through
    // the blur image); true when it ran. Release drops what it made.
    struct eSBlurHooks
    {
        TSBool (*m_pfnBlur)(eCShadowMapDirectionalLight2VS & a_Map)  = nullptr;
        void (*m_pfnRelease)(eCShadowMapDirectionalLight2VS & a_Map) = nullptr;
    };
    static void                SetBlurHooks(eSBlurHooks const & a_Hooks);
    static eSBlurHooks const & GetBlurHooks();

public:
    eCShadowMapDirectionalLight2VS();
    ~eCShadowMapDirectionalLight2VS() override;

public:
    eEShaderMaterialSpecialPassType GetRenderPassType() const override;
    using eCShadowMapDirectionalLight2::Create;
    // Two float moments.
    bEResult Create(TSI32 a_iSize);
    TSBool   DestroyRenderTarget() override;
    // Drawn as every map, then blurred.
    TSBool RenderShadowMap() override;

    TSBool IsBlurEnabled() const { return m_bBlurEnabled; }
    void   EnableBlur(TSBool a_bEnable) { m_bBlurEnabled = a_bEnable; }
    // What the blur keeps between frames (owned by the blur hooks).
    eCGfxImageData *       m_pBlurImage  = nullptr;
    eCImageFilterEffect *  m_pBlurEffect = nullptr;
    eCImageFilterTexture * m_pBlurInput  = nullptr;

    void Destroy();

private:
    TSBool m_bBlurEnabled = TSTrue;
};

#endif
