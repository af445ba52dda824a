#ifndef TS_IMAGEFILTERSCENE_H_INCLUDED
#define TS_IMAGEFILTERSCENE_H_INCLUDED

// eCImageFilterScene: the source of a post-processing graph, where the 3D
// scene gets drawn when an image effect replaces the plain camera render.
// It has two outputs, "ColorOut" and "DepthOut", produced by one job (every
// index schedules index 0), so the scene is drawn once per evaluation. This
// form keeps no targets of its own yet: it draws the current camera into
// the bound target, and its outputs carry no image.

#include "engine/components/imagefilter/ts_imagefilterbase.h"

class ENGINE_EXPORT eCImageFilterScene : public eCImageFilterBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterScene, eCImageFilterBase)

public:
    eCImageFilterScene() = default;
    ~eCImageFilterScene() override;

public:
    TSI32  GetOutputCount() const override; // 2
    TSBool GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const override;
    TSBool AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs) override;

protected:
    // Renders the current camera; false without one.
    TSBool OnUpdateOutput(TSI32 a_iIndex) override;
};

#endif
