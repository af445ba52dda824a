#ifndef TS_PARTICLERENDERCONTEXT_H_INCLUDED
#define TS_PARTICLERENDERCONTEXT_H_INCLUDED

// eCParticleRenderContext: what a particle emitter hands the scene to be
// drawn. For a visible entity it asks for one depth-sorted operation of the
// alpha pass (pass bits 2, 4 and 64); drawing that operation draws the
// emitter at the operation's alpha.

#include "engine/components/visibility/ts_rendercontext.h"

class ENGINE_EXPORT eCParticleRenderContext : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = 70;

public:
    eCParticleRenderContext();
    eCParticleRenderContext(eCParticleRenderContext const &)             = delete;
    eCParticleRenderContext & operator=(eCParticleRenderContext const &) = delete;
    ~eCParticleRenderContext() override;

public:
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    // Without an emitter, a material, or the alpha bit (4) in the mask:
    // nothing. Otherwise one alpha operation sorted by the entity's depth
    // (with the emitter's DepthSortOffset), carrying a_fFade.
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;
};

#endif
