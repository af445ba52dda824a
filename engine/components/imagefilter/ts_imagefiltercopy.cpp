/*
 * Copies one image: from the input into this filter's own output or, where either is absent, to or
 * from the render target bound at the time. The scheduler follows the single link in m_Input
 * through GetInputSource, and SetInputAt replaces it. When a scheduled OnUpdateOutput runs, the
 * source's job has normally run already and its use is still held, so its image can be read.
 */
#include "engine/components/imagefilter/ts_imagefiltercopy.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCImageFilterCopy, eCImageFilterRTBase)

eCImageFilterCopy::eCImageFilterCopy(eCImageFilterCopy const & a_Source) : eCImageFilterCopy()
{
    *this = a_Source;
}

// The assigned m_Input takes its own reference on the same source, so both filters read one output
// through separate links.
eCImageFilterCopy & eCImageFilterCopy::operator=(eCImageFilterCopy const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterRTBase::operator=(a_Source);
        m_Input = a_Source.m_Input;
    }
    return *this;
}

eCImageFilterCopy::~eCImageFilterCopy() = default;

TSI32 eCImageFilterCopy::GetInputCount() const
{
    return 1;
}

// True even when nothing is connected; the caller has to test GetSource on the record.
TSBool eCImageFilterCopy::GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const
{
    if (a_iIndex != 0)
        return TSFalse;
    a_Input = m_Input;
    return TSTrue;
}

eCImageFilterBase * eCImageFilterCopy::GetInputSource(TSI32 a_iIndex, TSI32 & a_iOutputIndex) const
{
    if (a_iIndex != 0)
        return nullptr;
    if (m_Input.GetSource())
        a_iOutputIndex = m_Input.m_iOutputIndex;
    return m_Input.GetSource();
}

// A null source disconnects. An index other than 0 is refused before the count rises, so kept
// schedules stand.
TSBool eCImageFilterCopy::SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex)
{
    if (a_iIndex != 0)
        return TSFalse;
    NoteScheduleChange();
    m_Input.SetSource(a_pSource);
    m_Input.m_iOutputIndex = a_iOutputIndex;
    return TSTrue;
}

TSBool eCImageFilterCopy::OnUpdateOutput(TSI32 a_iIndex)
{
    typedef eCGfxShared GCP;
    m_pLastSource = nullptr;
    if (!eCImageFilterRTBase::OnUpdateOutput(a_iIndex))
        return TSFalse;
    // This record's reference holds the source image until the method returns.
    eSOutput Source;
    if (m_Input.GetSource() && m_Input.GetSource()->GetOutputAt(m_Input.m_iOutputIndex, Source))
        m_pLastSource = Source.GetImage();
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    // Without graphics this succeeds only if there was neither an image to read nor one to fill.
    if (!pGfx)
        return !m_pLastSource && !GetOutput().GetImage();

    eCGfxMixerAdmin &  Mixer         = pGfx->GetAccessToMixer();
    void *             pColorSurface = nullptr;
    void *             pDepthSurface = nullptr;
    GCP::eSGfxViewport Saved{};
    Mixer.GetRenderTarget(pColorSurface, pDepthSurface);
    Mixer.GetViewport(Saved);
    eCGfxImageData * const pDestination = GetOutput().GetImage();

    // With an 800 by 600 viewport and no output image, a 256 by 256 source is stretched over 800
    // by 600; with a 512 by 512 output it fills that instead.
    if (m_pLastSource)
    {
        bCRect Target = Saved.m_Rect;
        if (pDestination)
        {
            void * pHandle = nullptr;
            if (pDestination->GetRenderTargetHandle(GCP::eECubeMapFace_None, pHandle) != bEResult_Ok ||
                Mixer.SetRenderTarget(pHandle, nullptr) != bEResult_Ok)
                return TSFalse;
            bCPoint const            Size = GetOutputSize();
            GCP::eSGfxViewport const Own{bCRect(0, 0, Size.GetX(), Size.GetY()), 0.0f, 1.0f};
            Mixer.SetViewport(Own);
            Target = Own.m_Rect;
        }
        // The whole source, stretched over the target rectangle.
        g_GetImageFilterAssistant()->CopyImageToCurrentRT(*m_pLastSource, GCP::eETexFilter_Point, nullptr, &Target);
    }
    else if (pDestination)
    {
        // Without a source the bound target is grabbed.
        bCRect Grab = Saved.m_Rect;
        g_GetImageFilterAssistant()->CopyCurrentRTToImage(*pDestination, GCP::eETexFilter_Point, &Grab, nullptr);
    }
    else
        return TSTrue;

    // Copying into the own output rebinds the target, so the caller's surfaces and viewport are
    // put back.
    Mixer.SetRenderTarget(pColorSurface, pDepthSurface);
    Mixer.SetViewport(Saved);
    return TSTrue;
}

bCPropertyObjectTypeBase const * eCImageFilterCopy::GetScheduleClass() const
{
    // The class can vouch because its one link is set in SetInputAt, which raises the count.
    return &eCImageFilterCopy::GetThisType();
}
