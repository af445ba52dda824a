/*
 * Draws a light's casters into a square depth image and then gives the device back the target and
 * viewport it had. RenderShadowMap drives the work: it has the image made on demand, then for each
 * face binds, clears, updates the camera, draws and unbinds. Setters that change size, format or
 * depth buffer only drop the old target, and the next CreateRenderTarget builds a new one. Images
 * come from hooks shared by all maps, which must be installed first; device calls go through the
 * mixer of eCGfxAdmin.
 */
#include "engine/components/visibility/ts_shadowmapbase.h"

#include <cstdio>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_rect.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"

namespace
{
    eSShadowMapMemoryHooks g_ShadowMapMemoryHooks;

    // Packs four characters with the first in the lowest byte: 'D', 'F', '1', '6' gives
    // 0x36314644. Each char passes through TSU8 first, because a negative char would otherwise
    // spread its sign into the higher bytes.
    constexpr TSU32 DepthMapFourCC(char a, char b, char c, char d)
    {
        return static_cast<TSU32>(static_cast<TSU8>(a)) | (static_cast<TSU32>(static_cast<TSU8>(b)) << 8) |
               (static_cast<TSU32>(static_cast<TSU8>(c)) << 16) | (static_cast<TSU32>(static_cast<TSU8>(d)) << 24);
    }

    eCGfxMixerAdmin * DepthMapMixer()
    {
        eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
        return pGfx ? &pGfx->GetAccessToMixer() : nullptr;
    }

    // A special depth buffer of the edge length: 24-bit depth with
    // stencil, else without.
    void * CreateDepthMapDepthBuffer(TSI32 a_iSize)
    {
        eCGfxMixerAdmin * const pMixer = DepthMapMixer();
        if (!pMixer || a_iSize <= 0)
            return nullptr;
        void * pBuffer = nullptr;
        if (pMixer->CreateSpecialDepthBuffer(static_cast<TSU32>(a_iSize), static_cast<TSU32>(a_iSize),
                                             eCGfxShared::eEDepthFormat_D24S8, pBuffer) == bEResult_Ok &&
            pBuffer)
            return pBuffer;
        // Cleared so that nothing left behind by the first attempt can pass for the result of the
        // second.
        pBuffer = nullptr;
        if (pMixer->CreateSpecialDepthBuffer(static_cast<TSU32>(a_iSize), static_cast<TSU32>(a_iSize),
                                             eCGfxShared::eEDepthFormat_D24X8, pBuffer) == bEResult_Ok &&
            pBuffer)
            return pBuffer;
        return nullptr;
    }
} // namespace

// ---------------------------------------------------------------------------
// Depth map
// ---------------------------------------------------------------------------

void eCDepthMap::SetMemoryHooks(eSShadowMapMemoryHooks const & a_Hooks)
{
    // The struct is copied, so the caller's need not outlive the call. An image is freed through
    // the hooks installed at that moment, not those it was allocated with, so a swap while maps
    // hold images must suit both.
    g_ShadowMapMemoryHooks = a_Hooks;
}

eSShadowMapMemoryHooks const & eCDepthMap::GetMemoryHooks()
{
    return g_ShadowMapMemoryHooks;
}

eCGfxShared::eEColorFormat eCDepthMap::GetColorFormatOf(eEDepthMapFormat a_enuFormat, TSU32 * a_pUsage)
{
    struct SRow
    {
        TSU32 m_u32Format;
        TSU32 m_u32Usage;
    };
    // Indexed directly by the map format, so the order of the rows must follow the enumerators 0
    // to 8. Rows 3 to 6 carry the depth usage and have to agree with the range tested in
    // IsDepthFormat.
    static SRow const s_arrRows[] = {
        {21, ms_u32UsageTarget},
        {111, ms_u32UsageTarget},
        {114, ms_u32UsageTarget},
        {80, ms_u32UsageDepth},
        {75, ms_u32UsageDepth},
        {DepthMapFourCC('D', 'F', '1', '6'), ms_u32UsageDepth},
        {DepthMapFourCC('D', 'F', '2', '4'), ms_u32UsageDepth},
        {112, ms_u32UsageTarget},
        {115, ms_u32UsageTarget},
    };
    TSI32 const iFormat = static_cast<TSI32>(a_enuFormat);
    if (iFormat < 0 || iFormat > eEDepthMapFormat_TwoFloat32)
    {
        if (a_pUsage)
            *a_pUsage = 0;
        return G::eEColorFormat_Unknown;
    }
    if (a_pUsage)
        *a_pUsage = s_arrRows[iFormat].m_u32Usage;
    return static_cast<G::eEColorFormat>(s_arrRows[iFormat].m_u32Format);
}

TSBool eCDepthMap::IsDepthFormat(eEDepthMapFormat a_enuFormat)
{
    return a_enuFormat >= eEDepthMapFormat_D16 && a_enuFormat <= eEDepthMapFormat_DF24;
}

eCDepthMap::~eCDepthMap()
{
    DestroyRenderTarget();
}

void eCDepthMap::SetSize(TSI32 a_iSize)
{
    if (a_iSize == m_iSize)
        return;
    m_iSize = a_iSize;
    DestroyRenderTarget();
}

void eCDepthMap::SetStoreDepthBuffer(TSBool a_bStore)
{
    if (a_bStore == m_bStoreDepthBuffer)
        return;
    m_bStoreDepthBuffer = a_bStore;
    // CreateRenderTarget makes the own depth buffer only together with the image, so the image has
    // to go too for the new setting to take effect.
    DestroyRenderTarget();
}

eEShaderMaterialSpecialPassType eCDepthMap::GetRenderPassType() const
{
    return eEShaderMaterialSpecialPassType_DepthMap;
}

void eCDepthMap::SetupImageDesc(eEDepthMapFormat a_enuFormat, G::eSGfxLayersDesc & a_Desc) const
{
    TSU32 u32Usage        = 0;
    a_Desc.m_enuFormat    = GetColorFormatOf(a_enuFormat, &u32Usage);
    a_Desc.m_u32Usage     = u32Usage;
    // A negative size becomes 0 before the cast, which would otherwise turn -1 into 4294967295.
    a_Desc.m_u32Width     = m_iSize > 0 ? static_cast<TSU32>(m_iSize) : 0;
    a_Desc.m_u32Height    = a_Desc.m_u32Width;
    a_Desc.m_u32Depth     = 0;
    a_Desc.m_u8CubeMap    = m_bCubeMap ? 1 : 0;
    a_Desc.m_u32MipLevels = 1;
    a_Desc.m_enuPool      = static_cast<G::eEPoolType>(0);
}

bEResult eCDepthMap::Create(TSI32 a_iSize, TSBool a_bCube, eEDepthMapFormat a_enuFormat, TSU32 a_u32ClearColour)
{
    // The cube flag and size go in before SetFormat, because its support test describes the image
    // from them. SetSize is virtual, so for a shadow map this also resizes the screen of a camera
    // it already has.
    m_bCubeMap       = a_bCube;
    m_u32ClearColour = a_u32ClearColour;
    SetSize(a_iSize);
    SetFormat(a_enuFormat);
    return bEResult_Ok;
}

TSBool eCDepthMap::IsFormatSupported(eEDepthMapFormat a_enuFormat) const
{
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return TSFalse;
    G::eSGfxLayersDesc Desc;
    SetupImageDesc(a_enuFormat, Desc);
    if (Desc.m_enuFormat == G::eEColorFormat_Unknown)
        return TSFalse;
    return pGfx->GetAccessToContext().CheckDeviceFormat(Desc, false) == bEResult_Ok;
}

eEDepthMapFormat eCDepthMap::SetFormat(eEDepthMapFormat a_enuFormat)
{
    TSI32 iFormat = static_cast<TSI32>(a_enuFormat);
    // Walks down to the first supported format and leaves 0 untested as the last resort. A request
    // for 6 with 6 and 5 refused and 4 accepted gives 4; with no graphics admin nothing is
    // supported and it gives 0. A depth request can thus end as a colour format, so callers must
    // go by the returned value.
    for (; iFormat >= 1; --iFormat)
        if (IsFormatSupported(static_cast<eEDepthMapFormat>(iFormat)))
            break;
    if (iFormat < 0)
        iFormat = 0;
    eEDepthMapFormat const enuChosen = static_cast<eEDepthMapFormat>(iFormat);
    if (enuChosen != m_enuFormat)
    {
        m_enuFormat = enuChosen;
        DestroyRenderTarget();
    }
    return m_enuFormat;
}

TSBool eCDepthMap::CreateRenderTarget(TSBool a_bForce)
{
    // Keeping an existing image lets callers ask for the target before every use at no cost.
    if (m_pImage && !a_bForce)
        return TSTrue;
    DestroyRenderTarget();
    if (m_iSize <= 0 || !g_ShadowMapMemoryHooks.m_pfnAllocateImage)
        return TSFalse;
    G::eSGfxLayersDesc Desc;
    SetupImageDesc(m_enuFormat, Desc);
    Desc.m_pcLabel = ms_arrCreateName;
    m_pImage       = g_ShadowMapMemoryHooks.m_pfnAllocateImage(Desc);
    if (!m_pImage)
        return TSFalse;
    if (m_bStoreDepthBuffer && !IsDepthFormat(m_enuFormat))
    {
        m_pDepthBuffer = CreateDepthMapDepthBuffer(m_iSize);
        if (!m_pDepthBuffer)
        {
            // Gives back the image too; otherwise the next unforced call would find m_pImage set
            // and report success without the depth buffer.
            DestroyRenderTarget();
            return TSFalse;
        }
    }
    return TSTrue;
}

TSBool eCDepthMap::DestroyRenderTarget()
{
    if (m_pImage)
    {
        if (g_ShadowMapMemoryHooks.m_pfnFreeImage)
            g_ShadowMapMemoryHooks.m_pfnFreeImage(m_pImage);
        m_pImage = nullptr;
    }
    if (m_pDepthBuffer)
    {
        if (eCGfxMixerAdmin * const pMixer = DepthMapMixer())
            pMixer->DestroySpecialDepthBuffer(m_pDepthBuffer);
        m_pDepthBuffer = nullptr;
    }
    // The saved device state is forgotten along with the target, so a ResetRenderTarget after this
    // restores nothing.
    m_pSavedTarget = nullptr;
    m_pSavedDepth  = nullptr;
    m_bSaved       = TSFalse;
    return TSTrue;
}

// Binds the map and remembers what was bound before. There is one slot for the saved state, so
// each call needs its ResetRenderTarget before the next; a second call in a row would save the
// map's own target. That holds for a failed call too, as it can fail after the saving.
TSBool eCDepthMap::SetRenderTarget(G::eECubeMapFace a_enuFace)
{
    // Comes before the saving because building a target runs DestroyRenderTarget, which clears the
    // saved state.
    if (!CreateRenderTarget(TSFalse))
        return TSFalse;
    eCGfxMixerAdmin * const pMixer = DepthMapMixer();
    if (!pMixer)
        return TSFalse;
    pMixer->GetRenderTarget(m_pSavedTarget, m_pSavedDepth);
    pMixer->GetViewport(m_SavedViewport);
    m_bSaved      = TSTrue;
    void * pColor = nullptr;
    void * pDepth = nullptr;
    if (!IsDepthFormat(m_enuFormat))
    {
        m_pImage->GetRenderTargetHandle(a_enuFace, pColor);
        // The map's own depth buffer goes first, then the shared one for this size; with neither,
        // the face is refused and the device's target is left as it was.
        pDepth = m_pDepthBuffer;
        if (!pDepth && g_ShadowMapMemoryHooks.m_pfnGetDepthBuffer)
            pDepth = g_ShadowMapMemoryHooks.m_pfnGetDepthBuffer(m_iSize);
        if (!pDepth)
            return TSFalse;
    }
    else
    {
        // Here the image fills the depth slot and the working buffer the colour slot. If there is
        // no working buffer, pColor stays null.
        eCGfxImageData * const pWorking = g_ShadowMapMemoryHooks.m_pfnGetWorkingBuffer
                                              ? g_ShadowMapMemoryHooks.m_pfnGetWorkingBuffer(m_iSize)
                                              : nullptr;
        if (pWorking)
            pWorking->GetRenderTargetHandle(G::eECubeMapFace_None, pColor);
        m_pImage->GetRenderTargetHandle(G::eECubeMapFace_None, pDepth);
    }
    pMixer->SetRenderTarget(pColor, pDepth);
    G::eSGfxViewport Viewport{bCRect(0, 0, m_iSize, m_iSize), m_SavedViewport.m_fMinZ, m_SavedViewport.m_fMaxZ};
    pMixer->SetViewport(Viewport);
    return TSTrue;
}

TSBool eCDepthMap::ClearViewPort()
{
    eCGfxMixerAdmin * const pMixer = DepthMapMixer();
    if (!pMixer)
        return TSFalse;
    // With a depth format the bound colour is just the working buffer, so its content is left
    // alone and the clear colour has no effect.
    TSI32 const iFlags = IsDepthFormat(m_enuFormat)
                             ? G::eEViewportClear_Depth | G::eEViewportClear_Stencil
                             : G::eEViewportClear_Target | G::eEViewportClear_Depth | G::eEViewportClear_Stencil;
    pMixer->ClearViewport(static_cast<G::eEViewportClear>(iFlags), m_u32ClearColour, 1.0f, 0);
    return TSTrue;
}

TSBool eCDepthMap::ResetRenderTarget()
{
    eCGfxMixerAdmin * const pMixer = DepthMapMixer();
    if (!pMixer || !m_bSaved)
        return TSTrue;
    if (m_pSavedTarget && m_pSavedDepth)
        pMixer->SetRenderTarget(m_pSavedTarget, m_pSavedDepth);
    pMixer->SetViewport(m_SavedViewport);
    m_bSaved = TSFalse;
    return TSTrue;
}

void eCDepthMap::Destroy()
{
    // Must run first: Invalidate only overwrites the pointers, so the image and depth buffer would
    // be lost without being released.
    DestroyRenderTarget();
    Invalidate();
}

void eCDepthMap::Invalidate()
{
    m_enuFormat         = eEDepthMapFormat_A8R8G8B8;
    m_iSize             = ms_iDefaultSize;
    m_bCubeMap          = TSFalse;
    m_bStoreDepthBuffer = TSFalse;
    m_pImage            = nullptr;
    m_pDepthBuffer      = nullptr;
    m_u32ClearColour    = 0;
    m_pSavedTarget      = nullptr;
    m_pSavedDepth       = nullptr;
    m_bSaved            = TSFalse;
}

// ---------------------------------------------------------------------------
// Shadow map
// ---------------------------------------------------------------------------

eCShadowMapBase::~eCShadowMapBase()
{
    if (m_pCamera)
        m_pCamera->ReleaseReference();
}

bEResult eCShadowMapBase::Create(TSI32 a_iSize, TSBool a_bCube, eEDepthMapFormat a_enuFormat, TSU32 a_u32ClearColour,
                                 TSBool a_bCameraFlag)
{
    bEResult const enuResult = eCDepthMap::Create(a_iSize, a_bCube, a_enuFormat, a_u32ClearColour);
    // The map owns one reference to its camera, so a repeated Create gives up the old one before
    // taking a new object.
    if (m_pCamera)
        m_pCamera->ReleaseReference();
    m_pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    if (!m_pCamera)
        return enuResult;
    m_pCamera->Create(a_bCameraFlag);
    TSI32 const iSize = GetSize() > 0 ? GetSize() : 0;
    // Half of pi is 90 degrees, the angle at which six square views cover all directions around a
    // cube map's centre.
    m_pCamera->Init(bCRect(0, 0, iSize, iSize), 3.14159265358979f / 2.0f, 1.0f, 1000.0f);
    if (eCFrustumDatabase * const pDatabase = m_pCamera->QueryFrustumDatabase())
    {
        pDatabase->UpdateFromAppTemplate();
        // A depth-only caster pass: no z pass of its own, no blended
        // objects, no pre-passes.
        eSCaps & Caps         = pDatabase->GetCaps();
        // Caps is a reference, so these switches change the database itself. They come after
        // UpdateFromAppTemplate so that they hold whatever it left there.
        Caps.EnableZPass      = false;
        Caps.EnableAlpha      = false;
        Caps.EnablePrePasses  = false;
        Caps.EnableRefraction = false;
    }
    return enuResult;
}

void eCShadowMapBase::SetSize(TSI32 a_iSize)
{
    eCDepthMap::SetSize(a_iSize);
    if (m_pCamera)
        m_pCamera->SetScreen(bCRect(0, 0, GetSize(), GetSize()));
}

void eCShadowMapBase::SetCullingFlags(TSU32 a_u32Value, TSU32 a_u32Mask)
{
    // Without a camera the flags are dropped, not kept for later, so they have to be set after
    // Create, and again after each further Create, which brings a new camera.
    if (eCFrustumDatabase * const pDatabase = QueryFrustumDatabase())
        pDatabase->SetCullingFlags(a_u32Value, a_u32Mask);
}

eCFrustumDatabase * eCShadowMapBase::QueryFrustumDatabase() const
{
    return m_pCamera ? m_pCamera->QueryFrustumDatabase() : nullptr;
}

TSBool eCShadowMapBase::UpdateCamera(G::eECubeMapFace)
{
    return TSTrue;
}

TSBool eCShadowMapBase::RenderShadowScene()
{
    if (m_pCamera)
        m_pCamera->RenderShadowMap(this);
    return TSTrue;
}

TSBool eCShadowMapBase::RenderShadowMap()
{
    if (!CreateRenderTarget(TSFalse))
        return TSFalse;
    TSI32 const iFirst = IsCubeMap() ? G::eECubeMapFace_PositiveX : G::eECubeMapFace_None;
    TSI32 const iLast  = IsCubeMap() ? G::eECubeMapFace_NegativeZ : G::eECubeMapFace_None;
    for (TSI32 iFace = iFirst; iFace <= iLast; ++iFace)
    {
        G::eECubeMapFace const enuFace = static_cast<G::eECubeMapFace>(iFace);
        if (!SetRenderTarget(enuFace))
        {
            // Drawing on would go into whatever target is bound.
            if (m_u32SkippedFaces++ == 0)
            {
                // Reported just for the first skipped face in the life of the object; Destroy
                // leaves the count alone, so a re-created map stays quiet.
                char acText[128];
                std::snprintf(acText, sizeof(acText),
                              "eCShadowMapBase::RenderShadowMap - a face of %d texels cannot be bound: not drawn",
                              GetSize());
                bCErrorAdmin::GetInstance().CallFaultError(acText, "engine/components/visibility/ts_shadowmapbase",
                                                           __LINE__);
            }
            // SetRenderTarget may have saved the device state before it failed; this puts that
            // viewport back and frees the slot for the next face.
            ResetRenderTarget();
            continue;
        }
        ClearViewPort();
        UpdateCamera(enuFace);
        RenderShadowScene();
        ResetRenderTarget();
    }
    return TSTrue;
}

void eCShadowMapBase::Destroy()
{
    if (m_pCamera)
        m_pCamera->ReleaseReference();
    // Nulled so that the destructor or a second Destroy does not release the same reference again.
    m_pCamera = nullptr;
    eCDepthMap::Destroy();
}
