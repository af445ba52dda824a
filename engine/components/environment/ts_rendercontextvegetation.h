#ifndef TS_RENDERCONTEXTVEGETATION_H_INCLUDED
#define TS_RENDERCONTEXTVEGETATION_H_INCLUDED

// eCRenderContextVegetation: the render context of a vegetation component.
// Each frame its entity is visible it gathers the grid nodes around the
// camera that lie within the view range and the frustum, lights each, and
// asks for one solid (2) and/or depth (8) operation per mesh slot that
// occurs in them, the slot as the operation's value. Nothing while the
// render option or the vegetation module switches vegetation off.

#include "engine/components/visibility/ts_rendercontext.h"

class eCVegetation_PS;

class ENGINE_EXPORT eCRenderContextVegetation : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = eERenderRequest_Solid | eERenderRequest_ZPass;

public:
    eCRenderContextVegetation();
    ~eCRenderContextVegetation() override;

public:
    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;
    // Never waits for data.
    bool IsPrefetching() const { return false; }

private:
    eCVegetation_PS * GetVegetation() const;
};

#endif
