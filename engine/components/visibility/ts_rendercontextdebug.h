#ifndef TS_RENDERCONTEXTDEBUG_H_INCLUDED
#define TS_RENDERCONTEXTDEBUG_H_INCLUDED

// eCRenderContextDebug: the render context every entity cached in while
// render debug is on gets. It asks for one operation in the database's debug
// list and, drawn there, lets the entity's components draw their debug
// output (last to first) and draws the entity's axes and links:
// - a dynamic entity with visualised translation or rotation axes draws
//   them (translation axes of size 70, rotation axes as coordinate axes of
//   size 100 with the chosen axes highlighted);
// - otherwise, while the database shows coordinate axes, plain coordinate
//   axes of size 100 for the entity and each direct child;
// - while the database shows child links, one line list from the entity to
//   each direct child in 0xFF90FF20 with the identity world matrix.
// The display switches are taken from the database at every request.
// Drawings go to the debug-draw sink (none: nothing is drawn).

#include "engine/components/visibility/ts_rendercontext.h"

class ENGINE_EXPORT eCRenderContextDebug : public eCRenderContext
{
public:
    // Debug operations and the visibility stamp.
    static constexpr TSU16 ms_u16PassMask          = eERenderRequest_Debug | eERenderRequest_VisibleStamp;
    static constexpr TSU32 ms_u32ChildLinkColour   = 0xFF90FF20;
    static constexpr TSF32 ms_fTranslationAxesSize = 70.0f;
    static constexpr TSF32 ms_fCoordinateAxesSize  = 100.0f;

public:
    // Both switches off, pass mask 0x140.
    eCRenderContextDebug();
    ~eCRenderContextDebug() override;

public:
    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    // With the debug bit: one operation (no material, descriptor 0, sort
    // value 0, the fade) in the database's debug list, and the database's
    // child-link and coordinate-axes switches taken over.
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;

    // A debug context for the entity (what the element items make on
    // cache-in while render debug is on).
    static eCRenderContext * CreateFor(eCGeometryEntity & a_Entity);

    // Switches off, pass mask 0x140, then the base's.
    void Invalidate();
    void Destroy();

    TSBool GetShowChildLinks() const { return m_bShowChildLinks; }
    TSBool GetShowCoordinateAxes() const { return m_bShowCoordinateAxes; }

private:
    void RenderAxes();
    void RenderChildLinks();

    TSBool m_bShowChildLinks;
    TSBool m_bShowCoordinateAxes;
};

#endif
