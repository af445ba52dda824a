#ifndef TS_RENDERCONTEXTDYNAMICLIGHT_H_INCLUDED
#define TS_RENDERCONTEXTDYNAMICLIGHT_H_INCLUDED

// eCRenderContextDynamicLight: the render context of every dynamic light
// that makes no other kind (the sun, the hemisphere light). It serves only
// the pre-pass bit (0x400): a visible light asks for one pre-pass, and the
// pre-pass has the light update its shadow maps. One process-wide marker,
// the frustum database's time stamp of the last request (0 while none is
// pending), lets the class request at most one pre-pass per time stamp,
// whichever of its contexts asks first; the pre-pass clears it again.
// Main thread only.

#include "engine/components/visibility/ts_rendercontext.h"

class ENGINE_EXPORT eCRenderContextDynamicLight : public eCRenderContext
{
public:
    // Entity, owner and next cleared; pass mask 0x400.
    eCRenderContextDynamicLight();
    ~eCRenderContextDynamicLight() override;

public:
    // The owner's UpdateShadowMaps; the marker back to 0.
    void RenderPrePass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    // A zeroed pre-pass of this context appended to the database's list,
    // unless the class requested one for the database's time stamp.
    void RequestPrePasses(eCFrustumDatabase & a_Database) override;

    static TSU32 GetMarker();
    // The marker back to 0 (tests).
    static void ResetMarker();
};

#endif
