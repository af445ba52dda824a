#ifndef TS_IMAGEFILTERTESTING_H_INCLUDED
#define TS_IMAGEFILTERTESTING_H_INCLUDED

// Two small filters for the image-filter tests: a texture-mode render-target
// filter with two inputs that clears its target to a colour, and the same
// in frame-buffer mode; both vouch for their schedule (their links change
// through SetInputAt alone). Each run is logged with the filter's name, the
// image it drew into, and the bound target and viewport at that moment.

#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/imagefilter/ts_imagefilterrtbase.h"

struct SImageFilterRun
{
    std::string                m_strName;
    TSI32                      m_iIndex;
    eCGfxImageData *           m_pImage;
    void *                     m_pBoundColour;
    eCGfxShared::eSGfxViewport m_Viewport;
};

inline std::vector<SImageFilterRun> & g_ImageFilterRuns()
{
    static std::vector<SImageFilterRun> s_arrRuns;
    return s_arrRuns;
}

class eCTestImageFilterClear : public eCImageFilterRTBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTestImageFilterClear, eCImageFilterRTBase)

public:
    static constexpr TSI32 ms_iInputs = 2;

    TSI32  GetInputCount() const override { return ms_iInputs; }
    TSBool GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const override
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(ms_iInputs))
            return TSFalse;
        a_Input = m_arrInputs[a_iIndex];
        return TSTrue;
    }
    TSBool SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex) override
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(ms_iInputs))
            return TSFalse;
        NoteScheduleChange();
        m_arrInputs[a_iIndex].SetSource(a_pSource);
        m_arrInputs[a_iIndex].m_iOutputIndex = a_iOutputIndex;
        return TSTrue;
    }

    TSU32 m_u32Colour = 0xFF204080;

protected:
    // Its links change through SetInputAt alone, which raises the count.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override { return &GetThisType(); }
    TSBool                           OnUpdateOutput(TSI32 a_iIndex) override
    {
        TSBool const    bOk  = eCImageFilterRTBase::OnUpdateOutput(a_iIndex);
        SImageFilterRun Run  = {GetName().GetText(), a_iIndex, GetOutput().GetImage(), nullptr, {}};
        eCGfxAdmin *    pGfx = eCGfxAdmin::GetInstance();
        eSRTBackup      Backup;
        TSBool const    bBound = bOk && SetRenderTarget(Backup);
        if (pGfx)
        {
            void * pDepth = nullptr;
            pGfx->GetAccessToMixer().GetRenderTarget(Run.m_pBoundColour, pDepth);
            pGfx->GetAccessToMixer().GetViewport(Run.m_Viewport);
            if (bBound)
                pGfx->GetAccessToMixer().ClearViewport(eCGfxShared::eEViewportClear_Target, m_u32Colour, 1.0f, 0);
        }
        g_ImageFilterRuns().push_back(Run);
        if (bBound)
            ResetRenderTarget(Backup);
        return bBound;
    }

private:
    eSInput m_arrInputs[ms_iInputs];
};

class eCTestImageFilterFrame : public eCTestImageFilterClear
{
    TS_DECLARE_PROPERTYOBJECT(eCTestImageFilterFrame, eCTestImageFilterClear)

public:
    eCTestImageFilterFrame() { AccessOutputMode() = eEIFOutputMode_FrameBuffer; }
    bEResult PostInitializeProperties() override
    {
        AccessOutputMode() = eEIFOutputMode_FrameBuffer;
        return eCTestImageFilterClear::PostInitializeProperties();
    }

protected:
    bCPropertyObjectTypeBase const * GetScheduleClass() const override { return &GetThisType(); }
};

// A new filter of the class, named (one reference for the caller).
template <typename T> T * g_NewImageFilter(char const * a_pcName)
{
    T * pFilter = static_cast<T *>(T::CreateObject());
    pFilter->SetName(bCString(a_pcName));
    return pFilter;
}

#endif
