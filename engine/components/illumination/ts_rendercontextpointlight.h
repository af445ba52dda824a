#ifndef TS_RENDERCONTEXTPOINTLIGHT_H_INCLUDED
#define TS_RENDERCONTEXTPOINTLIGHT_H_INCLUDED

// eCRenderContextPointLight: the render context of the point lights. A
// visible light offers its shadow cells for the level its distance from
// the database's camera gives (eIShadowCellSource); when one was accepted
// the class requests its one pre-pass of the time stamp (a process-wide
// marker of its own, as the dynamic-light context keeps), which renders
// the packed shadow map once. Main thread only.

#include "engine/components/visibility/ts_rendercontext.h"

class ENGINE_EXPORT eCRenderContextPointLight : public eCRenderContext
{
public:
    // Entity, owner and next cleared; pass mask 0x400.
    eCRenderContextPointLight();
    ~eCRenderContextPointLight() override;

public:
    // The illumination admin renders the packed map; the marker back to 0.
    void RenderPrePass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RequestPrePasses(eCFrustumDatabase & a_Database) override;

    static TSU32 GetMarker();
    static void  ResetMarker();
};

#endif
