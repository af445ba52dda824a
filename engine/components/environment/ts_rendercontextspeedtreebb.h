#ifndef TS_RENDERCONTEXTSPEEDTREEBB_H_INCLUDED
#define TS_RENDERCONTEXTSPEEDTREEBB_H_INCLUDED

// eCRenderContextSpeedTreeBB: the render context of the far trees'
// billboard mesh (pass mask 74: solid, depth, visible stamp). Requests walk
// each sub-mesh's node hierarchy against the camera: a node outside is
// skipped with its subtree; a leaf, a node inside, or a partly visible
// node whose run holds fewer than MaxSubMeshTriangles x 3 indices (taken
// when the context is made) becomes one operation to the solid and the
// depth list, value = sub-mesh + node x 256, sort key 0; any other node is
// descended into. A sub-mesh without hierarchy is one operation of node 0.
// Only the first 255 sub-meshes are drawn: the value keeps the sub-mesh in
// 8 bits. Executing an operation uploads the sub-mesh's texture
// coordinates and draws the node without a matrix; the depth pass draws it
// twice (the material's special pass off, then on).
//
// The frame record counts the colour-pass draws that reached the mesh in
// the frame of one extraction stamp (the first draw of another stamp
// starts it again); GetFrameDraws answers them for the current stamp and 0
// when the last frame drew no billboard.

#include "engine/components/visibility/ts_rendercontext.h"

class eCSpeedTreeBBMesh_PS;

class ENGINE_EXPORT eCRenderContextSpeedTreeBB : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = 74;

public:
    eCRenderContextSpeedTreeBB();
    ~eCRenderContextSpeedTreeBB() override;

public:
    void Create(eCGeometryEntity * a_pEntity, eCSpeedTreeBBMesh_PS * a_pBillboards);
    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;

    eCSpeedTreeBBMesh_PS * GetBillboardMesh() const;

    struct SFrameRecord
    {
        TSU32 m_u32Stamp = 0;
        TSU32 m_u32Draws = 0;
    };
    static SFrameRecord const & GetFrameRecord();
    static TSU32                GetFrameDraws();
    static void                 ResetFrameRecord();
    TSI32                       GetMaxSubMeshTriangles() const { return m_iMaxSubMeshTriangles; }

private:
    TSI32 m_iMaxSubMeshTriangles = 1000;
};

#endif
