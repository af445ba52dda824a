#ifndef TS_LIGHTSTREAKSRENDERCONTEXT_H_INCLUDED
#define TS_LIGHTSTREAKSRENDERCONTEXT_H_INCLUDED

// eCLightStreaksRenderContext: what a light-streaks component hands the
// scene to be drawn. For a visible entity it asks for one depth-sorted
// operation of the alpha pass (pass bits 2, 4 and 64), sorted by the
// entity's world sphere; drawing that operation draws the streaks at the
// operation's alpha.

#include "engine/components/visibility/ts_rendercontext.h"

class ENGINE_EXPORT eCLightStreaksRenderContext : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = 70;

public:
    eCLightStreaksRenderContext();
    eCLightStreaksRenderContext(eCLightStreaksRenderContext const &)             = delete;
    eCLightStreaksRenderContext & operator=(eCLightStreaksRenderContext const &) = delete;
    ~eCLightStreaksRenderContext() override;

public:
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    // Without a component or the alpha bit (4) in the mask: nothing.
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;
};

#endif
