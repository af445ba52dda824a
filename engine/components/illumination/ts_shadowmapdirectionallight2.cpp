/*
 * Fits an orthographic camera to a box in light space and derives the matrix that shaders need to
 * look up the resulting depth map. SetLightData supplies the matrix and box, UpdateCamera turns
 * them into view, projection and shadow-map matrix, and RenderShadowMap refuses a box without
 * extent. The split variant adds a caster filter built from its view frustum. The variance variant
 * runs installed hooks after a successful draw and has them release their resources when the map
 * or its target goes away.
 */
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"

#include <cmath>

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_beamtree.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"

namespace
{
    // Shared by all variance maps; both pointers are null until SetBlurHooks is called, and each
    // use tests its pointer first.
    eCShadowMapDirectionalLight2VS::eSBlurHooks g_VarianceBlurHooks;
}

// ---------------------------------------------------------------------------
// Directional map
// ---------------------------------------------------------------------------

eCShadowMapDirectionalLight2::eCShadowMapDirectionalLight2()
{
    m_matLight.SetIdentity();
    m_matShadowMap.SetIdentity();
    // An empty box fails HasExtent, so a new map draws nothing until SetLightData gives it a real
    // one.
    m_LightBox = bCBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f));
}

eCShadowMapDirectionalLight2::~eCShadowMapDirectionalLight2() = default;

eEShaderMaterialSpecialPassType eCShadowMapDirectionalLight2::GetRenderPassType() const
{
    return eEShaderMaterialSpecialPassType_DirectionalShadow;
}

bEResult eCShadowMapDirectionalLight2::Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat)
{
    eCShadowMapBase::Create(a_iSize, TSFalse, a_enuFormat, ms_u32ClearColour, TSFalse);
    return bEResult_Ok;
}

void eCShadowMapDirectionalLight2::SetLightData(bCMatrix const & a_matLight, bCBox const & a_Box)
{
    m_matLight = a_matLight;
    m_LightBox = a_Box;
}

void eCShadowMapDirectionalLight2::GetLightData(bCMatrix & a_matLight, bCBox & a_Box) const
{
    a_matLight = m_matLight;
    a_Box      = m_LightBox;
}

TSBool eCShadowMapDirectionalLight2::HasExtent(bCBox const & a_Box)
{
    bCVector const vecExtent = a_Box.GetMax() - a_Box.GetMin();
    // Also no NaN: a comparison with one fails.
    return vecExtent.GetX() > 0.0f && vecExtent.GetY() > 0.0f && vecExtent.GetZ() > 0.0f &&
           std::isfinite(vecExtent.GetX()) && std::isfinite(vecExtent.GetY()) && std::isfinite(vecExtent.GetZ());
}

TSBool eCShadowMapDirectionalLight2::GetSnappedProjection(bCBox const & a_Box, bCMatrix const & a_matView,
                                                          TSI32 a_iSize, bCMatrix & a_matProjection)
{
    // These tests keep the divisions below from dividing by zero: the extents for the scales, the
    // map size for the texel.
    if (!HasExtent(a_Box) || a_iSize <= 0)
        return TSFalse;
    bCVector const & vecMin = a_Box.GetMin();
    bCVector const & vecMax = a_Box.GetMax();
    // For x from -10 to 30 the scale is 2 / 40 = 0.05 and the offset -10 * 0.05 = -0.5, so -10
    // lands on -1 and 30 on 1. On z the near side goes to 0 and the far side to 1.
    TSF32 const      fSX    = 2.0f / (vecMax.GetX() - vecMin.GetX());
    TSF32 const      fSY    = 2.0f / (vecMax.GetY() - vecMin.GetY());
    TSF32 const      fSZ    = 1.0f / (vecMax.GetZ() - vecMin.GetZ());
    a_matProjection.SetIdentity();
    a_matProjection.AccessElement(0, 0) = fSX;
    a_matProjection.AccessElement(1, 1) = fSY;
    a_matProjection.AccessElement(2, 2) = fSZ;
    a_matProjection.AccessElement(3, 0) = -(vecMin.GetX() + vecMax.GetX()) / 2.0f * fSX;
    a_matProjection.AccessElement(3, 1) = -(vecMin.GetY() + vecMax.GetY()) / 2.0f * fSY;
    a_matProjection.AccessElement(3, 2) = -vecMin.GetZ() * fSZ;
    // The world origin onto texel boundaries.
    bCVector vecOrigin;
    // The view's translation is where the world origin lies in light space; projecting it shows
    // how far the origin is from a texel boundary.
    vecOrigin.SetTransformed(a_matView.GetTranslation(), a_matProjection);
    TSF32 const fTexel = 2.0f / static_cast<TSF32>(a_iSize);
    // The projected width is 2, so a map of 4 texels has texels of 0.5: an origin at 1.2 has
    // remainder 0.2 and moves to 1.0. fmod keeps the sign, so -1.2 moves to -1.0, and the shift
    // stays below one texel either way.
    a_matProjection.AccessElement(3, 0) -= std::fmod(vecOrigin.GetX(), fTexel);
    a_matProjection.AccessElement(3, 1) -= std::fmod(vecOrigin.GetY(), fTexel);
    return TSTrue;
}

TSBool eCShadowMapDirectionalLight2::UpdateCamera(G::eECubeMapFace)
{
    bCMatrix const matView = m_matLight.GetInverted();
    bCMatrix       matProjection;
    // Leaving here keeps the camera and m_matShadowMap as they were after the last good update.
    if (!GetSnappedProjection(m_LightBox, matView, GetSize(), matProjection))
        return TSFalse;
    // Without a camera the shadow-map matrix is still computed and the call succeeds.
    if (eCCameraBase * const pCamera = AccessShadowMapCamera())
    {
        pCamera->SetPerspective(false);
        pCamera->SetPosition(m_matLight.GetTranslation());
        // The clip depth and the database's far clip distance both end at the box's far z; change
        // them together.
        pCamera->SetClipDepth(bCVector2(0.0f, m_LightBox.GetMax().GetZ()));
        if (eCFrustumDatabase * const pDatabase = pCamera->QueryFrustumDatabase())
            pDatabase->GetCaps().FarClipDistance = m_LightBox.GetMax().GetZ();
        pCamera->SetViewMatrix(matView);
        pCamera->UpdateViewport(TSFalse);
        // The projection is handed over ready-made because it carries the texel snap, which the
        // clip depth alone cannot express.
        pCamera->SetProjectionMatrix(matProjection);
        pCamera->UpdateProjection(TSFalse);
    }
    TSF32 const fSize = static_cast<TSF32>(GetSize());
    bCMatrix    matTexture;
    matTexture.SetIdentity();
    // Takes [-1, 1] to [0, 1] with y flipped, as texture rows run downwards: x = -1 and y = 1 both
    // give 0, plus the half texel.
    matTexture.AccessElement(0, 0) = 0.5f;
    matTexture.AccessElement(1, 1) = -0.5f;
    matTexture.AccessElement(3, 0) = 0.5f + 0.5f / fSize;
    matTexture.AccessElement(3, 1) = 0.5f + 0.5f / fSize;
    matTexture.AccessElement(3, 2) = -m_fDepthBias;
    // The matrix multiplied in last acts first on a position: view, then projection, then the
    // texture mapping with its bias. Swapping the two products would break the lookup.
    matTexture *= matProjection;
    matTexture *= matView;
    m_matShadowMap = matTexture;
    return TSTrue;
}

TSBool eCShadowMapDirectionalLight2::RenderShadowMap()
{
    if (!HasExtent(m_LightBox))
        return TSFalse;
    return eCShadowMapBase::RenderShadowMap();
}

// ---------------------------------------------------------------------------
// Split of the cascade
// ---------------------------------------------------------------------------

eCShadowMapDirectionalLight2Ex::eCShadowMapDirectionalLight2Ex() = default;

eCShadowMapDirectionalLight2Ex::~eCShadowMapDirectionalLight2Ex() = default;

void eCShadowMapDirectionalLight2Ex::UpdateFrustumFilter(eCFrustumDatabase & a_Database)
{
    // The light's fields are private to the base class, so they are fetched as copies; the
    // matrix's Z axis is the one part used here.
    bCMatrix matLight;
    bCBox    Box;
    GetLightData(matLight, Box);
    a_Database.GetFrustumFilter().GetBeamTree().Init(m_ViewFrustum, matLight.GetZAxis());
}

// ---------------------------------------------------------------------------
// Variance map
// ---------------------------------------------------------------------------

void eCShadowMapDirectionalLight2VS::SetBlurHooks(eSBlurHooks const & a_Hooks)
{
    // Replaces both hooks at once; a default-made eSBlurHooks switches the blur off for all maps.
    g_VarianceBlurHooks = a_Hooks;
}

eCShadowMapDirectionalLight2VS::eSBlurHooks const & eCShadowMapDirectionalLight2VS::GetBlurHooks()
{
    return g_VarianceBlurHooks;
}

eCShadowMapDirectionalLight2VS::eCShadowMapDirectionalLight2VS() = default;

eCShadowMapDirectionalLight2VS::~eCShadowMapDirectionalLight2VS()
{
    // Runs while the object is still a complete variance map, ahead of the base destructors. The
    // hook can be called several times for one map (also from DestroyRenderTarget and Destroy), so
    // it has to accept a map that holds nothing.
    if (g_VarianceBlurHooks.m_pfnRelease)
        g_VarianceBlurHooks.m_pfnRelease(*this);
}

eEShaderMaterialSpecialPassType eCShadowMapDirectionalLight2VS::GetRenderPassType() const
{
    return eEShaderMaterialSpecialPassType_DirectionalVariance;
}

bEResult eCShadowMapDirectionalLight2VS::Create(TSI32 a_iSize)
{
    return eCShadowMapDirectionalLight2::Create(a_iSize, eEDepthMapFormat_TwoFloat32);
}

TSBool eCShadowMapDirectionalLight2VS::DestroyRenderTarget()
{
    // What the blur made is released before the base gives up the render target.
    if (g_VarianceBlurHooks.m_pfnRelease)
        g_VarianceBlurHooks.m_pfnRelease(*this);
    return eCShadowMapDirectionalLight2::DestroyRenderTarget();
}

TSBool eCShadowMapDirectionalLight2VS::RenderShadowMap()
{
    if (!eCShadowMapDirectionalLight2::RenderShadowMap())
        return TSFalse;
    // The blur's own result is dropped: the return value tells whether the map was drawn, not
    // whether it was blurred.
    if (m_bBlurEnabled && g_VarianceBlurHooks.m_pfnBlur)
        g_VarianceBlurHooks.m_pfnBlur(*this);
    return TSTrue;
}

void eCShadowMapDirectionalLight2VS::Destroy()
{
    if (g_VarianceBlurHooks.m_pfnRelease)
        g_VarianceBlurHooks.m_pfnRelease(*this);
    eCShadowMapDirectionalLight2::Destroy();
}
