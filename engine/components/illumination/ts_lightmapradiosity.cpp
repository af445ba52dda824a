// The lightmap preprocessor's radiosity: each radiosity mesh of a page seen
// orthographically from many directions, peeled in depth layers, and the
// samples accumulated into the page's radiosity image and bent normals.

#include <cmath>
#include <cstdio>
#include <utility>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    constexpr char const * g_pcLightmapRadiositySource = "engine/components/illumination/ts_lightmapradiosity";
    constexpr TSI32        g_iRadiosityMaxLayer        = 20; // layers 0 … 20

    // Gives a square, single-level target of the given format, or null when the image cannot be
    // created. The reference that comes with new passes to the caller; on failure it is released
    // here, so a caller has only the null to test.
    eCGfxImageData * RadiosityTarget(TSI32 a_iSize, eCGfxShared::eEColorFormat a_enuFormat)
    {
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width               = TSU32(a_iSize);
        Desc.m_u32Height              = TSU32(a_iSize);
        Desc.m_u32MipLevels           = 1;
        Desc.m_u32Usage               = 1; // render target
        Desc.m_enuFormat              = a_enuFormat;
        Desc.m_enuPool                = eCGfxShared::eEPoolType_Default;
        eCGfxImageData * const pImage = new eCGfxImageData;
        if (pImage->Create(Desc) != bEResult_Ok)
        {
            pImage->ReleaseReference();
            return nullptr;
        }
        return pImage;
    }

    // A null image gives a null handle, so the result can go straight to the mixer, where null
    // also serves to empty a slot.
    void * RadiosityHandle(eCGfxImageData * a_pImage)
    {
        void * pHandle = nullptr;
        if (a_pImage)
            a_pImage->GetRenderTargetHandle(eCGfxShared::eECubeMapFace_None, pHandle);
        return pHandle;
    }

    // The assistant is created on first use, so callers need not care which of them comes first.
    // Null comes back only when there is no graphics admin.
    eCGfxAssistantAdmin * RadiosityAssistant()
    {
        eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
        if (!pGfx)
            return nullptr;
        eCGfxAssistantAdmin & Assistant = pGfx->GetAccessToAssistant();
        if (!Assistant.IsValid())
            Assistant.Create();
        return &Assistant;
    }

    // The render targets 0 to 2, the depth surface and the viewport of the
    // start, put back at the end.
    struct SRadiosityTargets
    {
        eCGfxMixerAdmin &          m_Mixer;
        void *                     m_arrSaved[3] = {nullptr, nullptr, nullptr};
        void *                     m_pColour     = nullptr;
        void *                     m_pDepth      = nullptr;
        eCGfxShared::eSGfxViewport m_Viewport{bCRect(0, 0, 0, 0), 0.0f, 1.0f};
        // Everything is read before the owner binds anything, so an object of this type has to be
        // declared ahead of the first SetRenderTarget of its scope. Slot 0 is taken twice, in
        // m_arrSaved[0] and in m_pColour, because the depth surface is only handed out together
        // with the colour target.
        explicit SRadiosityTargets(eCGfxMixerAdmin & a_Mixer) : m_Mixer(a_Mixer)
        {
            for (TSI32 i = 0; i < 3; ++i)
                m_Mixer.GetRenderTargetAt(m_arrSaved[i], i);
            m_Mixer.GetRenderTarget(m_pColour, m_pDepth);
            m_Mixer.GetViewport(m_Viewport);
        }
        // Runs on every way out of the scope. The slots go back first, then colour and depth as a
        // pair, which is skipped when both were null at the start. The viewport comes last, so
        // that nothing the binding of a target does to it can remain.
        ~SRadiosityTargets()
        {
            for (TSI32 i = 2; i >= 0; --i)
                m_Mixer.SetRenderTargetAt(m_arrSaved[i], i);
            if (m_pColour || m_pDepth)
                m_Mixer.SetRenderTarget(m_pColour, m_pDepth);
            m_Mixer.SetViewport(m_Viewport);
        }
        // A copy would put the same state back a second time, at a moment when other targets may
        // be bound.
        SRadiosityTargets(SRadiosityTargets const &)             = delete;
        SRadiosityTargets & operator=(SRadiosityTargets const &) = delete;
    };
} // namespace

// Renders one radiosity pass of a page: draws up the directions, clears the two accumulating
// targets once, lets RenderRadiositySample add every mesh and direction to them, and finally
// copies the sum into m_pRadiosityImage. Pages without the radiosity flag, and calls without a
// mixer or filter, return with nothing changed in the targets.
void eCLightmapPreprocessor::RenderRadiosityPass(eSLightmapImage & a_Image, eSLightmap & a_Lightmap, TSI32 a_iPass)
{
    typedef eCGfxShared G;
    if (!a_Image.m_bRadiosity)
        return;
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer || !CreateImageFilter())
        return;
    TSI32 const iT = m_iTextureSize;
    // Each target is made only while its member is null and is then kept for later passes and
    // pages. One that could not be created stays null and is tried again on the next call.
    // m_pBentNormal is shared with RenderAmbientTextures, which creates it in the same format.
    for (auto [ppImage, enuFormat] :
         {std::pair{&m_pRadiosityImage, G::eEColorFormat_A8R8G8B8},
          std::pair{&m_pRadiosityAccum, G::eEColorFormat_A16B16G16R16F},
          std::pair{&m_pPeelDepth, G::eEColorFormat_R32F}, std::pair{&m_pPeelDepthCopy, G::eEColorFormat_R32F},
          std::pair{&m_pSampleColour, G::eEColorFormat_A8R8G8B8},
          std::pair{&m_pBentNormal, G::eEColorFormat_A16B16G16R16F}})
        if (!*ppImage)
            *ppImage = RadiosityTarget(iT, enuFormat);
    if (!m_pRadiosityDepth)
        pMixer->CreateSpecialDepthBuffer(TSU32(iT), TSU32(iT), G::eEDepthFormat_D24S8, m_pRadiosityDepth);
    if (!m_pRadiosityImage || !m_pRadiosityAccum || !m_pPeelDepth || !m_pPeelDepthCopy || !m_pSampleColour ||
        !m_pBentNormal || !m_pRadiosityDepth)
    {
        bCErrorAdmin::GetInstance().CallFaultError(
            (bCString("eCLightmapPreprocessor::RenderRadiosityPass - no render targets for the page \"") +
             a_Image.m_strName + "\"")
                .GetText(),
            g_pcLightmapRadiositySource, __LINE__);
        return;
    }

    // A negative sample count is treated as 0: no directions are drawn, the mesh loop renders
    // nothing, and the reflectance below becomes 0 instead of dividing by zero.
    TSI32 const          iSamples = m_iRadiositySamples > 0 ? m_iRadiositySamples : 0;
    bTValArray<bCVector> arrDirections;
    bCMersenneTwister &  Random = bCMersenneTwister::GetInstance();
    for (TSI32 i = 0; i < iSamples; ++i)
    {
        // Polar angle from 0 to pi and azimuth from 0 to two pi, turned into a unit vector. With
        // random values 0.5 and 0.25, theta and phi are both pi/2, so fCos is 0, fSin is 1 and the
        // direction is (0, 1, 0). The positive root is right because the sine is not negative for
        // theta up to pi.
        TSF32 const fTheta = Random.RandF() * 3.14159265358979f;
        TSF32 const fPhi   = Random.RandF() * 2.0f * 3.14159265358979f;
        TSF32 const fCos   = std::cos(fTheta);
        TSF32 const fSin   = std::sqrt(1.0f - fCos * fCos);
        arrDirections.Add(bCVector(std::cos(fPhi) * fSin, std::sin(fPhi) * fSin, fCos));
    }
    // Has to come before the texture parameters are set below, since those hand over the current
    // values of the texture members.
    ReadGBuffer(a_Image, a_Lightmap);
    // The weight of one sample: the full sphere of 4 pi shared out evenly among the directions,
    // times the ambient scale. With 64 samples and a scale of 1 it is about 0.196, so the
    // brightness of the sum does not grow with the sample count.
    m_fRadiosityReflectance =
        iSamples > 0 ? 4.0f * 3.14159265358979f / static_cast<TSF32>(iSamples) * m_fAmbientScale : 0.0f;

    SRadiosityTargets const                         Saved(*pMixer);
    G::eSGfxViewport const                          Viewport{bCRect(0, 0, iT, iT), 0.0f, 1.0f};
    eCLightmapPreprocessor::eSLightmapHooks const & Hooks = GetLightmapHooks();
    // Both accumulating targets are cleared here, once for the page, and not in
    // RenderRadiositySample; clearing them there would leave only the last direction of the last
    // mesh.
    pMixer->SetRenderTarget(RadiosityHandle(m_pRadiosityAccum), nullptr);
    pMixer->SetViewport(Viewport);
    pMixer->ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0);
    pMixer->SetRenderTarget(RadiosityHandle(m_pBentNormal), nullptr);
    pMixer->SetViewport(Viewport);
    pMixer->ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0);
    auto const SetParameter = [&](char const * a_pcName, void const * a_pData, TSU32 a_u32Size)
    { Hooks.m_pfnSetParameter(m_pFilter, bCString(a_pcName), a_pData, a_u32Size); };
    // A texture parameter takes the address of the image pointer and the size of a pointer, not
    // the image itself.
    SetParameter("PositionTexture", &m_pPositionTexture, sizeof(m_pPositionTexture));
    SetParameter("NormalTexture", &m_pNormalTexture, sizeof(m_pNormalTexture));
    SetParameter("MeshIDTexture", &m_pMeshIDTexture, sizeof(m_pMeshIDTexture));
    SetParameter("MeshIDRefTexture", &m_pMeshIDRamp, sizeof(m_pMeshIDRamp));

    for (TSI32 k = 0; k < a_Image.m_arrEntries.GetCount(); ++k)
    {
        eSLightmapMesh * const pMesh = a_Image.m_arrEntries[k].m_pMesh;
        if (!pMesh || !pMesh->m_bRadiosity)
            continue;
        // The index is the entry's place among all entries, skipped ones included, so it must not
        // be replaced by a count of the radiosity meshes. The half puts the value in the middle of
        // its step: entry 3 gives 3.5 / 256, about 0.0137. Entries up to 255 stay below 1.
        TSF32 const fMeshID = (static_cast<TSF32>(k) + 0.5f) / 256.0f;
        SetParameter("MeshID", &fMeshID, sizeof(fMeshID));
        if (eCResourceModule2 * const pResources = eCResourceModule2::GetInstance())
            pResources->Process();
        // All meshes of the page use the same directions, drawn once above. The cost is the number
        // of radiosity meshes times the number of directions, each with up to 21 depth layers.
        for (TSI32 i = 0; i < arrDirections.GetCount(); ++i)
            RenderRadiositySample(*pMesh, a_iPass, arrDirections[i]);
    }

    // During the samples m_pRadiosityImage was scratch space for one direction at a time; only
    // from this copy on does it hold the page's result. The copy reads the target currently bound,
    // hence the binding just before it.
    pMixer->SetRenderTarget(RadiosityHandle(m_pRadiosityAccum), nullptr);
    if (eCGfxAssistantAdmin * const pAssistant = RadiosityAssistant())
        pAssistant->CopyCurrentRTToImage(*m_pRadiosityImage, G::eETexFilter_Point, nullptr, nullptr);
    bCString const strFolder = GetLightmapFolder();
    if (!strFolder.IsEmpty())
    {
        char acPass[16];
        std::snprintf(acPass, sizeof(acPass), "%i", static_cast<int>(a_iPass));
        // Page "A" in pass 2 is written as "Temp/A_Rad2.dds" below the lightmap folder, so the
        // passes do not overwrite one another.
        SaveImage(*m_pRadiosityImage, strFolder + "Temp/" + a_Image.m_strName + "_Rad" + acPass + ".dds");
    }
}

// Adds one mesh seen from one direction to the accumulating targets. It relies on
// RenderRadiosityPass for the targets, the G-buffer textures, the mesh ID and the reflectance, and
// returns without drawing when the filter or a target is missing.
void eCLightmapPreprocessor::RenderRadiositySample(eSLightmapMesh & a_Mesh, TSI32 a_iPass,
                                                   bCVector const & a_vecDirection)
{
    typedef eCGfxShared     G;
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    TSI32 const             iT     = m_iTextureSize;
    if (!pMixer || !m_pFilter || !m_pRadiosityImage || !m_pRadiosityAccum || !m_pPeelDepth || !m_pPeelDepthCopy ||
        !m_pSampleColour || !m_pBentNormal || !m_pRadiosityDepth)
        return;
    eCCameraBase * const pCamera = SetUpSamplingCamera(iT, 1000.0f);
    if (!pCamera)
        return;
    // Called alone, the sample too leaves no target of its own bound.
    SRadiosityTargets const Saved(*pMixer);
    eCRuntimeState * const  pState    = eCRuntimeState::GetInstance();
    eCCameraBase * const    pPrevious = pState ? pState->GetCurrentCamera() : nullptr;
    if (pState)
        pState->SetCurrentCamera(pCamera);

    // View along the direction; the mesh's box in view space, deepened by
    // 1000 towards the viewer so that what lies in front is drawn too.
    bCMatrix matLook = bCMatrix::GetIdentity();
    matLook.LookAt(a_vecDirection);
    // LookAt builds the view's placement in the world; its inverse takes world positions into view
    // space, which the box and the sampling matrix need.
    bCMatrix const matView = matLook.GetInverted();
    bCBox          Box     = a_Mesh.m_boxWorld.GetTransformed(matView);
    Box.AccessMax().AccessZ() += 1000.0f;
    bCVector const vecSize            = Box.GetMax() - Box.GetMin();
    // An extent of zero, such as a flat mesh seen edge-on, gives a scale of 0 instead of a
    // division by zero.
    TSF32 const    fSX                = vecSize.GetX() > 0.0f ? 2.0f / vecSize.GetX() : 0.0f;
    TSF32 const    fSY                = vecSize.GetY() > 0.0f ? 2.0f / vecSize.GetY() : 0.0f;
    TSF32 const    fSZ                = vecSize.GetZ() > 0.0f ? 1.0f / vecSize.GetZ() : 0.0f;
    bCMatrix       matProjection      = bCMatrix::GetIdentity();
    matProjection.AccessElement(0, 0) = fSX;
    matProjection.AccessElement(1, 1) = fSY;
    matProjection.AccessElement(2, 2) = fSZ;
    // Together with the scales this fits the box to clip space: X and Y run from -1 to 1, Z from 0
    // at the box's minimum to 1 at its maximum, the viewer's end. For X from 10 to 30 the scale is
    // 0.1 and the offset -2, so 10 becomes -1 and 30 becomes 1.
    matProjection.AccessTranslation() =
        bCVector(-(Box.GetMin().GetX() + Box.GetMax().GetX()) / 2.0f * fSX,
                 -(Box.GetMin().GetY() + Box.GetMax().GetY()) / 2.0f * fSY, -Box.GetMin().GetZ() * fSZ);

    pCamera->SetPerspective(false);
    pCamera->SetPosition(Box.GetCenter());
    pCamera->SetClipDepth(bCVector2(0.0f, vecSize.GetZ()));
    eCFrustumDatabase * const pDatabase = pCamera->QueryFrustumDatabase();
    if (pDatabase)
        pDatabase->GetCaps().FarClipDistance = vecSize.GetZ();
    pCamera->SetViewMatrix(matView);
    pCamera->UpdateViewport(false);
    pCamera->SetProjectionMatrix(matProjection);
    pCamera->UpdateProjection(false);
    pCamera->ExecuteGfxCamera();
    if (pDatabase)
    {
        // The visible items are extracted once per direction; the peeling loop then draws this
        // same set again for every layer.
        pDatabase->ClearExtractedItems();
        pDatabase->Update();
        pDatabase->ExtractFromFrustum();
        pDatabase->RequestRadiosityPass();
    }

    eCGfxAssistantAdmin * const pAssistant = RadiosityAssistant();
    if (!m_pOcclusionQuery && pAssistant)
        pAssistant->CreateOcclusionQuery(m_pOcclusionQuery);
    G::eSGfxViewport const Viewport{bCRect(0, 0, iT, iT), 0.0f, 1.0f};
    pMixer->SetViewport(Viewport);
    // Cleared for each call, because this image gathers the layers of a single direction before
    // they are weighted and added.
    pMixer->SetRenderTarget(RadiosityHandle(m_pRadiosityImage), nullptr);
    pMixer->ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0);
    pMixer->SetRenderTarget(RadiosityHandle(m_pSampleColour), m_pRadiosityDepth);
    pMixer->ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0);
    pMixer->SetRenderTarget(RadiosityHandle(m_pPeelDepth), m_pRadiosityDepth);
    // The peel depths start at 1, the viewer's end of the depth range, so the first layer is
    // compared with a depth in front of everything.
    pMixer->ClearViewport(G::eEViewportClear_Target, 0xFFFFFFFFu, 1.0f, 0);
    pMixer->SetRenderTarget(RadiosityHandle(m_pPeelDepthCopy), m_pRadiosityDepth);
    pMixer->ClearViewport(G::eEViewportClear_Target, 0xFFFFFFFFu, 1.0f, 0);

    // World to the page's texels: the view first, then the projection, then
    // the half-texel offset into texture space.
    TSF32 const fHalfTexel        = 0.5f + 0.5f / static_cast<TSF32>(iT);
    bCMatrix    matSample         = bCMatrix::GetIdentity();
    matSample.AccessElement(0, 0) = 0.5f;
    matSample.AccessElement(1, 1) = -0.5f;
    matSample.AccessTranslation() = bCVector(fHalfTexel, fHalfTexel, 0.0f);
    matSample.Multiply(matProjection);
    matSample.Multiply(matView);

    eCLightmapPreprocessor::eSLightmapHooks const & Hooks = GetLightmapHooks();
    auto const SetParameter = [&](char const * a_pcName, void const * a_pData, TSU32 a_u32Size)
    { Hooks.m_pfnSetParameter(m_pFilter, bCString(a_pcName), a_pData, a_u32Size); };
    TSF32 const fTextureSize = static_cast<TSF32>(iT);
    SetParameter("TextureSize", &fTextureSize, sizeof(fTextureSize));
    SetParameter("RadiositySampleMatrix", &matSample, 64);
    TSF32 const arrDirection[3] = {a_vecDirection.GetX(), a_vecDirection.GetY(), a_vecDirection.GetZ()};
    SetParameter("RadiositySampleDir", arrDirection, sizeof(arrDirection));
    SetParameter("RadiosityDepthTexture", &m_pPeelDepthCopy, sizeof(m_pPeelDepthCopy));
    SetParameter("RadiosityTexture", &m_pSampleColour, sizeof(m_pSampleColour));

    eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
    TSU32                         u32Pixels  = 0;
    TSI32                         iLayer     = 0;
    do
    {
        // The targets are bound anew for each layer, since the filter pass at the end of the
        // previous one replaced them. Depth goes to slot 0 and colour to slot 1, and the depth
        // buffer is cleared to 0, the end farthest from the viewer.
        pMixer->SetRenderTarget(RadiosityHandle(m_pPeelDepth), m_pRadiosityDepth);
        pMixer->SetRenderTargetAt(RadiosityHandle(m_pSampleColour), 1);
        pMixer->ClearViewport(static_cast<G::eEViewportClear>(G::eEViewportClear_Target | G::eEViewportClear_Depth), 0,
                              0.0f, 0);
        // The materials read the previous layer's depths from the copy, because m_pPeelDepth is
        // being written at the same time.
        if (pMaterials)
            pMaterials->SetDepthmap(m_pPeelDepthCopy);
        if (pAssistant && m_pOcclusionQuery)
            pAssistant->BeginOcclusionTest(m_pOcclusionQuery);
        if (pDatabase)
            pDatabase->ExecuteRadiosityPass(a_iPass);
        // The pixel count decides whether there is another layer. Without a query, or when its
        // result cannot be had, it stays 0: the loop ends and the layer just drawn is not sampled.
        u32Pixels = 0;
        if (pAssistant && m_pOcclusionQuery)
        {
            pAssistant->EndOcclusionTest(m_pOcclusionQuery);
            if (pAssistant->GetOcclusionTestInfo(m_pOcclusionQuery, u32Pixels, true) != bEResult_Ok)
                u32Pixels = 0;
        }
        if (pMaterials)
            pMaterials->SetDepthmap(nullptr);
        if (u32Pixels != 0)
        {
            // Must come before the next SetRenderTarget, as it copies whatever is bound, here the
            // depths just drawn. The copy serves the filter pass below and the materials of the
            // next layer.
            if (pAssistant)
                pAssistant->CopyCurrentRTToImage(*m_pPeelDepthCopy, G::eETexFilter_Point, nullptr, nullptr);
            pMixer->SetRenderTarget(RadiosityHandle(m_pRadiosityImage), nullptr);
            // m_pSampleColour is read as a texture by the filter pass, so it must leave slot 1
            // first.
            pMixer->SetRenderTargetAt(nullptr, 1);
            Hooks.m_pfnRender(m_pFilter, bCString("RadiositySample"));
        }
        // If three layers hold pixels and the fourth none, the scene is drawn four times and
        // sampled three times. The limit stops the loop after 21 layers.
        ++iLayer;
    } while (iLayer <= g_iRadiosityMaxLayer && u32Pixels != 0);
    pMixer->SetRenderTargetAt(nullptr, 1);

    SetParameter("RadiosityReflactance", &m_fRadiosityReflectance, sizeof(m_fRadiosityReflectance));
    // The parameter pointed to the colour of one layer inside the loop; now it is the gathered
    // image of the direction. The next call sets it back before its own loop.
    SetParameter("RadiosityTexture", &m_pRadiosityImage, sizeof(m_pRadiosityImage));
    pMixer->SetRenderTarget(RadiosityHandle(m_pRadiosityAccum), nullptr);
    pMixer->SetViewport(Viewport);
    Hooks.m_pfnRender(m_pFilter, bCString("AccumulateRadiositySamples"));
    // The same gathered image feeds the bent normals, so both accumulations describe the same set
    // of layers.
    pMixer->SetRenderTarget(RadiosityHandle(m_pBentNormal), nullptr);
    pMixer->SetViewport(Viewport);
    Hooks.m_pfnRender(m_pFilter, bCString("AccumulateRadiosityNormals"));

    // The previous camera goes back here, even when it was null; targets and viewport follow when
    // Saved leaves the scope.
    if (pState)
        pState->SetCurrentCamera(pPrevious);
}
