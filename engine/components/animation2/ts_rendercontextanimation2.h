#ifndef TS_RENDERCONTEXTANIMATION2_H_INCLUDED
#define TS_RENDERCONTEXTANIMATION2_H_INCLUDED

// eCRenderContextAnimation2: turns an animation component's main actor and
// body parts into one render operation per primitive and pass, and draws
// them back through the component. A primitive's material picks its
// passes: a refracted one only the refraction pass, a blended one (or any
// opacity other than 1) only the alpha pass, every other the solid and
// depth passes. The operation's value is primitive index x 65536 +
// body-part index (0 the main actor, n body part n - 1).

#include "engine/components/visibility/ts_rendercontext.h"

class eCWrapper_emfx3ActorInstance;

class ENGINE_EXPORT eCRenderContextAnimation2 : public eCRenderContext
{
public:
    // Solid, alpha, depth pre-pass, shadow map and refracted, and the bits 0x001 and 0x040.
    static constexpr TSU16 ms_u16PassMask      = 0x007F;
    static constexpr TSU16 ms_u16RefractedMask = 0xFFE1;
    static constexpr TSU16 ms_u16BlendedMask   = 0xFFC5;
    static constexpr TSU16 ms_u16OpaqueMask    = 0xFFDB;

public:
    eCRenderContextAnimation2();
    ~eCRenderContextAnimation2() override;

public:
    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void UpdateLoD(eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fOpacity, TSU16 a_u16Mask) override;
    void FillRenderOpActor(eCFrustumDatabase & a_Database, TSF32 a_fOpacity, TSU16 a_u16Mask,
                           eCWrapper_emfx3ActorInstance * a_pWrapper, TSU16 a_u16BodyPart, TSU32 a_u32SortValue);
    void Invalidate();
};

#endif
