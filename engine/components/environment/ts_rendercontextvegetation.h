#ifndef TS_RENDERCONTEXTVEGETATION_H_INCLUDED
#define TS_RENDERCONTEXTVEGETATION_H_INCLUDED

// eCRenderContextVegetation: the render context of a vegetation component.
// Each frame its entity is visible it gathers the grid nodes around the
// camera that lie within the view range and the frustum, lights each, and
// asks for one solid (2) and/or depth (8) operation per mesh slot that
// occurs in them, the slot as the operation's value. Nothing while the
// render option or the vegetation module switches vegetation off.

#include <vector>

#include "engine/components/visibility/ts_rendercontext.h"

class eCVegetation_GridNode;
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
    // Cells a side of the blocks the frustum test answers for as a whole:
    // larger blocks take fewer tests, smaller ones leave fewer cells to be
    // tested one by one where a block meets a plane; 3 took the least time
    // of 2, 3, 4 and 6 for a 41-cell rectangle.
    static constexpr TSI32 ms_iCullBlock = 3;

    // The nodes in range of one block of a row of blocks, the box around
    // them and the answer it gives for all of them, when it does.
    struct SCullBlock;

    eCVegetation_PS * GetVegetation() const;

    // Kept from one request to the next: the nodes in range of the rows of
    // blocks being culled, by cell (none: out of range), and their blocks.
    std::vector<eCVegetation_GridNode *> m_arrCullNodes;
    std::vector<SCullBlock>              m_arrCullBlocks;
};

#endif
