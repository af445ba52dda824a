#ifndef TS_IMAGEFILTERSCENE_H_INCLUDED
#define TS_IMAGEFILTERSCENE_H_INCLUDED

// eCImageFilterScene: the source of a post-processing graph, where the 3D
// scene gets drawn when an image effect replaces the plain camera render.
// It has two outputs, "ColorOut" (the finished frame) and "DepthOut" (the
// image the renderer's depth pass fills), produced by one job: every index
// schedules index 0, so the scene is drawn once per evaluation, also when
// nothing reads it.
//
// It keeps render targets of its own (never the admin's pool), at the size
// of the current camera's screen: the colour image (A8R8G8B8, or the
// floating-point format when HDR is on and the device blends into it), the
// HDR target (A16B16G16R16F, with "EnabledHDR") and the depth image (R32F,
// with "EnabledDepthOutput"). With HDR the frame is drawn into the HDR
// target, which is then "ColorOut"; without it the frame is drawn into the
// bound target and copied into the colour image with point filtering.
//
// When the HDR target cannot be made, the frame is drawn as without HDR
// (one log line); the request is kept and tried again at the next update.
// A depth image is released at the update after the depth output has been
// switched off.

#include "engine/components/imagefilter/ts_imagefilterbase.h"

class ENGINE_EXPORT eCImageFilterScene : public eCImageFilterBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterScene, eCImageFilterBase)

protected:
    // No inputs, and every index is scheduled as output 0.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

public:
    static constexpr char const * ms_pcTargetLabel = "eCImageFilterScene::UpdateRenderTargets";

public:
    eCImageFilterScene() = default;
    eCImageFilterScene(eCImageFilterScene const & a_Source);
    eCImageFilterScene & operator=(eCImageFilterScene const & a_Source);
    ~eCImageFilterScene() override;

public:
    TSI32  GetOutputCount() const override; // 2
    TSBool GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const override;
    TSBool AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs) override;
    // Device loss: every target goes; they are made again at the next update.
    TSBool OnResetResources(TSBool a_bFlag) override;

    TSBool   GetEnabledHDR() const { return m_bEnabledHDR; }
    TSBool & AccessEnabledHDR() { return m_bEnabledHDR; }
    void     SetEnabledHDR(TSBool const & a_bEnabled);
    TSBool   GetEnabledDepthOutput() const { return m_bEnabledDepthOutput; }
    TSBool & AccessEnabledDepthOutput() { return m_bEnabledDepthOutput; }
    void     SetEnabledDepthOutput(TSBool const & a_bEnabled);

    eCGfxImageData * GetColorImage() const { return m_pColorImage; }
    eCGfxImageData * GetDepthImage() const { return m_pDepthImage; }
    eCGfxImageData * GetHDRTarget() const { return m_pHDRTarget; }
    // Frames drawn so far (a frame that failed before drawing is not one).
    TSU32 GetDrawCount() const { return m_u32Draws; }

protected:
    // Draws the current camera's frame; false (nothing drawn) without a
    // camera or targets.
    TSBool         OnUpdateOutput(TSI32 a_iIndex) override;
    virtual void   DestroyRenderTargets();
    virtual TSBool UpdateRenderTargets();

private:
    void ShareImages(eCImageFilterScene const & a_Source);

private:
    TSBool           m_bEnabledHDR         = TSFalse;
    TSBool           m_bEnabledDepthOutput = TSFalse;
    eCGfxImageData * m_pHDRTarget          = nullptr;
    eCGfxImageData * m_pColorImage         = nullptr;
    eCGfxImageData * m_pDepthImage         = nullptr;
    TSU32            m_u32Draws            = 0;
    // The HDR target could not be made at the last update (logged once).
    TSBool m_bHDRFailed = TSFalse;
};

#endif
