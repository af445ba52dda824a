#ifndef TS_STRIPRENDERCONTEXT_H_INCLUDED
#define TS_STRIPRENDERCONTEXT_H_INCLUDED

// eCStripRenderContext: what a trail strip hands the scene to be drawn.
// For a visible entity it asks for one depth-sorted operation of the alpha
// pass (pass bits 2, 4 and 64), sorted by the entity's world sphere and
// keyed by the strip's material; drawing that operation draws the strip at
// the operation's fade value.

#include "engine/components/visibility/ts_rendercontext.h"

class ENGINE_EXPORT eCStripRenderContext : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = 70;

public:
    eCStripRenderContext();
    eCStripRenderContext(eCStripRenderContext const &)             = delete;
    eCStripRenderContext & operator=(eCStripRenderContext const &) = delete;
    ~eCStripRenderContext() override;

public:
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    // Without a component or the alpha bit (4) in the mask: nothing.
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;
};

#endif
