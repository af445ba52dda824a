/*
 * Draws the current camera's frame into images the filter holds itself and offers them to the
 * filters that read it. An evaluation runs OnUpdateOutput, which has UpdateRenderTargets match the
 * images to the camera's screen and the two switches, lets the camera render, and then rebinds the
 * earlier target or copies from it. The held pointers are the shared state: a null HDR target
 * means that the colour image is the frame, and both the drawing and GetOutputAt go by that test.
 * The helpers at the top keep one counted reference for each held pointer.
 */
#include "engine/components/imagefilter/ts_imagefilterscene.h"

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    typedef eCGfxShared GSC;

    // Keeps a held image whose layers have the format and size, else
    // releases it; then makes one when none is held. False (the reference
    // cleared) when the device cannot make it.
    TSBool KeepOrCreateSceneTarget(eCGfxImageData *& a_pImage, GSC::eSGfxLayersDesc a_Desc,
                                   GSC::eEColorFormat a_enuFormat)
    {
        // The description came in by value, so the format set here does not reach the caller,
        // which passes the same description for targets of different formats.
        a_Desc.m_enuFormat = a_enuFormat;
        if (a_pImage)
        {
            GSC::eSGfxLayersDesc const & Held = a_pImage->GetLayersDescription();
            if (Held.m_enuFormat != a_enuFormat || Held.m_u32Width != a_Desc.m_u32Width ||
                Held.m_u32Height != a_Desc.m_u32Height)
            {
                // Only this filter's reference is dropped, so an image shared through an
                // assignment lives on in the other filter. An 800 x 600 image is replaced when the
                // screen becomes 1024 x 768.
                a_pImage->ReleaseReference();
                a_pImage = nullptr;
            }
        }
        if (a_pImage)
            return TSTrue;
        a_pImage = new eCGfxImageData;
        if (a_pImage->Create(a_Desc) == bEResult_Ok)
            return TSTrue;
        // A failed image is given up through its reference count, and the null pointer makes the
        // next update try again.
        a_pImage->ReleaseReference();
        a_pImage = nullptr;
        return TSFalse;
    }

    void ReleaseSceneTarget(eCGfxImageData *& a_pImage)
    {
        if (a_pImage)
            a_pImage->ReleaseReference();
        a_pImage = nullptr;
    }

    void ShareSceneTarget(eCGfxImageData *& a_pImage, eCGfxImageData * a_pSource)
    {
        // The source is counted before the old image is released: when both pointers already name
        // the same image, releasing first could free it before it is stored.
        if (a_pSource)
            a_pSource->AddReference();
        ReleaseSceneTarget(a_pImage);
        a_pImage = a_pSource;
    }

    void SetSceneOutput(eCImageFilterBase::eSOutput & a_Output, eCGfxImageData * a_pImage)
    {
        // Without an image the caller's record keeps the image and size it came with; GetOutputAt
        // still fills in the name and reports true.
        if (!a_pImage)
            return;
        a_Output.SetImage(a_pImage);
        a_Output.m_Size = bCPoint(static_cast<TSI32>(a_pImage->GetLayersDescription().m_u32Width),
                                  static_cast<TSI32>(a_pImage->GetLayersDescription().m_u32Height));
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterScene, eCImageFilterBase)
{
    TS_PROPERTY_MEMBER(eCImageFilterScene, m_bEnabledHDR, "EnabledHDR", "Output",
                       "Defines if HDR color format is used for color output", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterScene, m_bEnabledDepthOutput, "EnabledDepthOutput", "Output",
                       "Defines if a depth output should be supported", bEPropertyType_Default, 0);
}

eCImageFilterScene::eCImageFilterScene(eCImageFilterScene const & a_Source) : eCImageFilterScene()
{
    // Properties only: the copy makes its own targets.
    CopyFrom(a_Source, TSFalse);
}

eCImageFilterScene & eCImageFilterScene::operator=(eCImageFilterScene const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterBase::operator=(a_Source);
        m_bEnabledHDR         = a_Source.m_bEnabledHDR;
        m_bEnabledDepthOutput = a_Source.m_bEnabledDepthOutput;
        // Unlike the copy constructor, assignment also takes the source's images, each with a
        // reference of its own, so both filters hold the same targets until one replaces or
        // releases its own. The draw count is not copied.
        ShareImages(a_Source);
    }
    return *this;
}

eCImageFilterScene::~eCImageFilterScene()
{
    // Inside a destructor the virtual call resolves to this class's version, so an override in a
    // derived class is not run from here.
    DestroyRenderTargets();
}

void eCImageFilterScene::ShareImages(eCImageFilterScene const & a_Source)
{
    ShareSceneTarget(m_pColorImage, a_Source.m_pColorImage);
    ShareSceneTarget(m_pDepthImage, a_Source.m_pDepthImage);
    ShareSceneTarget(m_pHDRTarget, a_Source.m_pHDRTarget);
}

TSI32 eCImageFilterScene::GetOutputCount() const
{
    // The count is fixed: index 1 stays valid with the depth output switched off and then simply
    // carries no image from here.
    return 2;
}

TSBool eCImageFilterScene::GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const
{
    if (a_iIndex == 0)
    {
        SetSceneOutput(a_Output, m_pHDRTarget ? m_pHDRTarget : m_pColorImage);
        a_Output.m_strName = "ColorOut";
        return TSTrue;
    }
    if (a_iIndex == 1)
    {
        SetSceneOutput(a_Output, m_pDepthImage);
        a_Output.m_strName = "DepthOut";
        return TSTrue;
    }
    return TSFalse;
}

TSBool eCImageFilterScene::AddJobs(TSI32, eCJobArray & a_arrJobs)
{
    return eCImageFilterBase::AddJobs(0, a_arrJobs);
}

TSBool eCImageFilterScene::OnResetResources(TSBool)
{
    DestroyRenderTargets();
    return TSTrue;
}

void eCImageFilterScene::DestroyRenderTargets()
{
    ReleaseSceneTarget(m_pColorImage);
    ReleaseSceneTarget(m_pDepthImage);
    ReleaseSceneTarget(m_pHDRTarget);
}

TSBool eCImageFilterScene::UpdateRenderTargets()
{
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    eCGfxAdmin * const   pGfx    = eCGfxAdmin::GetInstance();
    if (!pCamera || !pGfx)
        return TSFalse;
    bCRect const Screen = pCamera->GetScreen();
    // An empty or inverted screen is turned away before the casts below, where a width of -1 would
    // become 4294967295.
    if (Screen.GetWidth() <= 0 || Screen.GetHeight() <= 0)
        return TSFalse;

    GSC::eSGfxLayersDesc Desc;
    Desc.m_u32Width     = static_cast<TSU32>(Screen.GetWidth());
    Desc.m_u32Height    = static_cast<TSU32>(Screen.GetHeight());
    Desc.m_u32Depth     = 0;
    Desc.m_u8CubeMap    = 0;
    Desc.m_u32MipLevels = 1;
    Desc.m_u32Usage     = 1;
    Desc.m_enuPool      = GSC::eEPoolType_Default;
    Desc.m_pcLabel      = ms_pcTargetLabel;

    Desc.m_enuFormat = m_bEnabledHDR ? GSC::eEColorFormat_A16B16G16R16F : GSC::eEColorFormat_A8R8G8B8;
    // A refused format falls back to A8R8G8B8 instead of ending the update, so with HDR on the
    // colour image may have 8 bits per channel while the HDR target below is still tried in
    // floating point.
    if (pGfx->GetAccessToContext().CheckDeviceFormat(Desc, true) != bEResult_Ok)
        Desc.m_enuFormat = GSC::eEColorFormat_A8R8G8B8;
    if (!KeepOrCreateSceneTarget(m_pColorImage, Desc, Desc.m_enuFormat))
        return TSFalse;

    if (m_bEnabledHDR)
    {
        // Without the floating-point target the frame is drawn as without
        // HDR, so that the graph still shows the scene; the request stays.
        if (KeepOrCreateSceneTarget(m_pHDRTarget, Desc, GSC::eEColorFormat_A16B16G16R16F))
            m_bHDRFailed = TSFalse;
        else if (!m_bHDRFailed)
        {
            // The flag keeps a run of failing updates to one message; a success clears it, so a
            // later failure is logged again.
            m_bHDRFailed = TSTrue;
            g_OutputDebugString("eCImageFilterScene::UpdateRenderTargets -> the device cannot make the HDR target; "
                                "the scene is drawn without HDR\n");
        }
    }
    else
        ReleaseSceneTarget(m_pHDRTarget);

    if (m_bEnabledDepthOutput)
    {
        // Unlike a failed HDR target, a failed depth image ends the update, and OnUpdateOutput
        // then draws nothing.
        if (!KeepOrCreateSceneTarget(m_pDepthImage, Desc, GSC::eEColorFormat_R32F))
            return TSFalse;
    }
    else
        ReleaseSceneTarget(m_pDepthImage);
    return TSTrue;
}

TSBool eCImageFilterScene::OnUpdateOutput(TSI32 a_iIndex)
{
    if (!eCImageFilterBase::OnUpdateOutput(a_iIndex) || !UpdateRenderTargets())
        return TSFalse;
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    eCGfxAdmin * const   pGfx    = eCGfxAdmin::GetInstance();
    if (!pCamera || !pGfx)
        return TSFalse;
    pCamera->Update();

    eCGfxMixerAdmin & Mixer         = pGfx->GetAccessToMixer();
    void *            pColorSurface = nullptr;
    void *            pDepthSurface = nullptr;
    Mixer.GetRenderTarget(pColorSurface, pDepthSurface);
    // Only the colour surface is exchanged for the HDR target; the depth surface that was bound
    // stays in use for the draw.
    if (m_pHDRTarget)
    {
        void * pHandle = nullptr;
        if (m_pHDRTarget->GetRenderTargetHandle(GSC::eECubeMapFace_None, pHandle) != bEResult_Ok ||
            Mixer.SetRenderTarget(pHandle, pDepthSurface) != bEResult_Ok)
            return TSFalse;
    }

    eSRenderTargetDesc const Targets{m_pColorImage, m_pDepthImage};
    pCamera->Execute(&Targets);
    ++m_u32Draws;

    GSC::eSGfxViewport Viewport{};
    // Read after the camera has run, with its target still bound. The HDR branch sets it again
    // after rebinding, because binding a target can reset the viewport, as Direct3D 9 does; the
    // other branch uses it as the copy area.
    Mixer.GetViewport(Viewport);
    if (m_pHDRTarget)
    {
        Mixer.SetRenderTarget(pColorSurface, pDepthSurface);
        Mixer.SetViewport(Viewport);
    }
    else if (m_pColorImage)
    {
        // Source and target are the same rectangle, so the copy is pixel for pixel: a viewport of
        // 800 x 600 at (0, 0) fills the same 800 x 600 pixels of the colour image.
        bCRect Source = Viewport.m_Rect;
        bCRect Target = Viewport.m_Rect;
        g_GetImageFilterAssistant()->CopyCurrentRTToImage(*m_pColorImage, GSC::eETexFilter_Point, &Source, &Target);
    }
    return TSTrue;
}

void eCImageFilterScene::SetEnabledHDR(TSBool const & a_bEnabled)
{
    // The write has to lie between the two notifications, which carry the registered property
    // name; a write through AccessEnabledHDR sends neither. The images follow at the next
    // UpdateRenderTargets.
    NotifyPropertyValueChangedEnterEx("EnabledHDR", TSFalse);
    m_bEnabledHDR = a_bEnabled;
    NotifyPropertyValueChangedExitEx("EnabledHDR", TSFalse);
}

void eCImageFilterScene::SetEnabledDepthOutput(TSBool const & a_bEnabled)
{
    NotifyPropertyValueChangedEnterEx("EnabledDepthOutput", TSFalse);
    m_bEnabledDepthOutput = a_bEnabled;
    NotifyPropertyValueChangedExitEx("EnabledDepthOutput", TSFalse);
}

bCPropertyObjectTypeBase const * eCImageFilterScene::GetScheduleClass() const
{
    // Names this class and not the object's own type, so a derived filter that does not override
    // this gets the same answer.
    return &eCImageFilterScene::GetThisType();
}
