/*
 * Draws an image at a fixed place on the screen while its focus mode is current, with an opacity
 * that is updated every frame. Activate takes hold of the image and registers the object for the
 * GUI device's draw callbacks; Deactivate undoes both. In between, OnPostRender updates the peak
 * value and OnBeginFrame draws the quad with that value as its opacity. The two meet only in
 * m_fPeakValue, and m_pImage is non-null only while this object holds the image.
 */
#include "game/focus/ts_focusscreenpointindicator2.h"

#include <algorithm>
#include <cstdint>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_timer.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusScreenPointIndicator2, gCFocusIndicator2)
{
    TS_PROPERTY_MEMBER(gCFocusScreenPointIndicator2, m_OnCalcBlendFactor, "OnCalcBlendFactor", "Script", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusScreenPointIndicator2, m_strImage, "Image", "Visual", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCFocusScreenPointIndicator2, m_vecSize, eCTexCoordVector2Text, "Size", "Visual", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCFocusScreenPointIndicator2, m_vecPosition, eCTexCoordVector2Text, "Position", "Visual",
                            "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusScreenPointIndicator2, m_fBlendDelay, "BlendDelay", "Visual", "", bEPropertyType_Default,
                       0);
}

gCFocusScreenPointIndicator2::gCFocusScreenPointIndicator2() = default;

gCFocusScreenPointIndicator2::~gCFocusScreenPointIndicator2()
{
    // A document let go while its mode is current gives back what it holds.
    Deactivate();
}

bEResult gCFocusScreenPointIndicator2::PostInitializeProperties()
{
    // Size is in pixels, while Position is a fraction of the viewport, so 0.5, 0.5 is its centre.
    m_vecSize     = bCVector2(32.0f, 32.0f);
    m_vecPosition = bCVector2(0.5f, 0.5f);
    return gCFocusIndicator2::PostInitializeProperties();
}

void gCFocusScreenPointIndicator2::Activate()
{
    // Clearing both values makes each activation start from zero opacity, not from where the last
    // one stopped.
    m_fPeakTarget = 0.0f;
    m_fPeakValue  = 0.0f;
    // The test keeps a repeated Activate from locking the image twice.
    if (!m_pImage)
    {
        eCImageResource2 * pImage = eCResource2::GetImage(m_strImage);
        // A failed image is not kept. The callback is still registered, but drawing then stops at
        // the null m_pImage.
        if (pImage && pImage->GetResourceState() != eEResourceState_Failed)
        {
            pImage->RequestData(eEResourceLoadMode_Lazy);
            pImage->Lock();
            m_pImage = pImage;
        }
    }
    if (eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice())
        pDevice->RegisterDrawCallback(this);
}

void gCFocusScreenPointIndicator2::Deactivate()
{
    if (m_pImage)
    {
        if (m_pImage->GetResourceState() != eEResourceState_Failed)
            m_pImage->Unlock();
        // Clearing the pointer keeps a second call, such as the destructor's after a normal
        // Deactivate, from unlocking again.
        m_pImage = nullptr;
    }
    if (eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice())
        pDevice->UnRegisterDrawCallback(this);
}

void gCFocusScreenPointIndicator2::OnPostRender()
{
    // Full opacity is the target unless the script changes it. The script gets the address of this
    // local as an integer and writes through it, so the address holds only during the call; its
    // return value is ignored.
    TSF32 fTarget = 1.0f;
    if (m_OnCalcBlendFactor.IsValid())
        m_OnCalcBlendFactor.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&fTarget));
    UpdatePeak(m_fPeakTarget, m_fPeakValue, fTarget, m_fBlendDelay, eCTimer::GetInstance().GetFrameTimeInSeconds());
}

TSU32 gCFocusScreenPointIndicator2::GetQuadColor(TSF32 a_fOpacity)
{
    // The comparison sends a NaN to 0, and the clamp keeps the alpha within its byte. An opacity
    // of 0.5 gives 127, so the colour is 0x7FFFFFFF: alpha on top, white below.
    TSF32 const fAlpha = a_fOpacity > 0.0f ? std::min(a_fOpacity, 1.0f) : 0.0f;
    return (static_cast<TSU32>(fAlpha * 255.0f) << 24) | 0x00FFFFFFu;
}

bool gCFocusScreenPointIndicator2::AppendQuad(eCSprite & a_Sprite)
{
    // Loading is lazy, so the request is repeated at each draw and nothing appears until the image
    // is loaded.
    if (!m_pImage || m_pImage->RequestData(eEResourceLoadMode_Lazy) != eEResourceState_Loaded)
        return false;
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return false;
    eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();
    // The GUI's draw scale and offset live in the view matrix: the quad is
    // placed in plain viewport pixels.
    bCMatrix matSaved;
    matSaved.SetIdentity();
    Mixer.GetViewMatrix(matSaved);
    Mixer.SetViewMatrix(bCMatrix::GetIdentity());
    eCGfxShared::eSGfxViewport Viewport{};
    Mixer.GetViewport(Viewport);
    // The position gives the quad's centre: 0.5 on a viewport 1920 wide is 960, and a width of 32
    // spans 944 to 976.
    TSF32 const fCentreX    = m_vecPosition[0] * static_cast<TSF32>(Viewport.m_Rect.GetWidth());
    TSF32 const fCentreY    = m_vecPosition[1] * static_cast<TSF32>(Viewport.m_Rect.GetHeight());
    TSF32 const fHalfWidth  = m_vecSize[0] * 0.5f;
    TSF32 const fHalfHeight = m_vecSize[1] * 0.5f;
    bool const  bDrawn      = a_Sprite.DrawQuad(m_pImage->GetImageData(), fCentreX - fHalfWidth, fCentreY - fHalfHeight,
                                                fCentreX + fHalfWidth, fCentreY + fHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f,
                                                GetQuadColor(m_fPeakValue), 0);
    // The result is kept in bDrawn so that the view is restored whether or not the quad was drawn.
    Mixer.SetViewMatrix(matSaved);
    return bDrawn;
}

void gCFocusScreenPointIndicator2::OnBeginFrame(eCGuiDevice2 *, eCSprite * a_pSprite)
{
    if (!a_pSprite)
        return;
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx || !m_pImage)
        return;
    bCMatrix matSaved;
    matSaved.SetIdentity();
    // AppendQuad has put the GUI's view back by the time it returns, so the view is saved here as
    // well for the flush.
    pGfx->GetAccessToMixer().GetViewMatrix(matSaved);
    if (AppendQuad(*a_pSprite))
    {
        // The flush renders under the same plain view as the quad.
        pGfx->GetAccessToMixer().SetViewMatrix(bCMatrix::GetIdentity());
        a_pSprite->Flush();
        pGfx->GetAccessToMixer().SetViewMatrix(matSaved);
    }
}

// Nothing is left to do here, as OnBeginFrame has already flushed the quad and restored the view.
void gCFocusScreenPointIndicator2::OnEndFrame(eCGuiDevice2 *, eCSprite *) {}
