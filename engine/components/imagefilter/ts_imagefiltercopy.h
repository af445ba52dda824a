#ifndef TS_IMAGEFILTERCOPY_H_INCLUDED
#define TS_IMAGEFILTERCOPY_H_INCLUDED

// eCImageFilterCopy: copies its one input into its render target (of the
// size and format its modes give). This form makes the target and records
// the source image it would copy; it copies no texels.

#include "engine/components/imagefilter/ts_imagefilterrtbase.h"

class ENGINE_EXPORT eCImageFilterCopy : public eCImageFilterRTBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterCopy, eCImageFilterRTBase)

protected:
    // Its scheduling answers follow its one input and its output mode.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

public:
    eCImageFilterCopy() = default;
    eCImageFilterCopy(eCImageFilterCopy const & a_Source);
    eCImageFilterCopy & operator=(eCImageFilterCopy const & a_Source);
    ~eCImageFilterCopy() override;

public:
    TSI32               GetInputCount() const override; // 1
    TSBool              GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const override;
    eCImageFilterBase * GetInputSource(TSI32 a_iIndex, TSI32 & a_iOutputIndex) const override;
    TSBool              SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex) override;

    // The source image of the last evaluation (null without one).
    eCGfxImageData * GetLastCopiedImage() const { return m_pLastSource; }

protected:
    TSBool OnUpdateOutput(TSI32 a_iIndex) override;

private:
    eSInput          m_Input;
    eCGfxImageData * m_pLastSource = nullptr;
};

#endif
