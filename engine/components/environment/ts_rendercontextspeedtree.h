#ifndef TS_RENDERCONTEXTSPEEDTREE_H_INCLUDED
#define TS_RENDERCONTEXTSPEEDTREE_H_INCLUDED

// eCRenderContextSpeedTree: the render context of a tree component (pass
// mask 91: level of detail, solid, depth, shadow map, visible stamp). Its
// level-of-detail step updates the tree's instance from the entity's
// position; the first request of a frame for the solid or a depth pass
// runs the tree module's wind step once for that frame. The class-wide
// switch (SetRenderingEnabled, ToggleRendering) turns all of it off.
//
// Requests queue the tree with its model's render buffer; the first tree
// of a model in a frame (the buffer's stamp differs from the extraction
// counter) empties the queue and adds one operation per kind with
// geometry: value = the kind (solid list) or the kind + request flags x
// 65536 (depth list), sort key 0xFFFFFF. Executing an operation sorts the
// queue once (stamp 0 afterwards) and draws the kind's batches; bit 20 of
// a depth value (shadow maps) asks for the coarse depth drawing.

#include "engine/components/visibility/ts_rendercontext.h"

class eCSpeedTree_PS;

class ENGINE_EXPORT eCRenderContextSpeedTree : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = 91;

    static void SetRenderingEnabled(bool a_bEnabled) { s_bRenderingEnabled = a_bEnabled; }
    static void ToggleRendering() { s_bRenderingEnabled = !s_bRenderingEnabled; }
    static bool IsRenderingEnabled() { return s_bRenderingEnabled; }

public:
    eCRenderContextSpeedTree();
    ~eCRenderContextSpeedTree() override;

public:
    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void UpdateLoD(eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;

    eCSpeedTree_PS * GetSpeedTree() const;

private:
    static bool s_bRenderingEnabled;
};

#endif
