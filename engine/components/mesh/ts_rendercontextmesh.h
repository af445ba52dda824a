#ifndef TS_RENDERCONTEXTMESH_H_INCLUDED
#define TS_RENDERCONTEXTMESH_H_INCLUDED

// eCRenderContextMesh: the render context of a mesh component. Each frame
// it picks the level of detail to draw by the camera's distance (loading
// the wanted level in the background and drawing the finest loaded one
// meanwhile), asks for render operations for the visible parts of the mesh
// and draws them through the mesh resource.
//
// The value of each operation: bits 0-7 the sub-mesh (255: every sub-mesh),
// bits 8-31 the hierarchy node of that sub-mesh (0: the whole sub-mesh;
// 0xFFFFFF: the mesh's collected render instances). Sub-meshes from 255 on
// do not fit that value: they are skipped with a log line.
//
// Passes: solid (0x002), alpha (0x004), depth (0x008) and shadow (0x010)
// to the depth list, refracted (0x020) and radiosity (0x200) to the solid
// list. A fading entity, and a blended material, draw in the alpha list
// only; a refracted material in the refracted list only. Without sub-mesh
// culling an opaque mesh gets one depth operation for all its sub-meshes.
//
// A mesh whose data enables instancing is drawn solid once a frame per
// sub-mesh for all the entities that show it: the first of the frame adds
// the operation, each adds a render instance (its matrix, material switch,
// illumination and visual state), and the operation has the mesh sort and
// draw them in batches. An entity without an illumination record, which a
// render instance needs, is drawn by itself. Where the mesh's depth pass can
// draw copies in batches (eCMeshResource2::CanBatchDepthPass), the copies
// that take the depth pass write their depth through one depth operation of
// the frame (sub-meshes 255, node 0xFFFFFF) in place of one each.

#include "engine/components/visibility/ts_rendercontext.h"

class eCMeshResource2;
class eCMesh_PS;

class ENGINE_EXPORT eCRenderContextMesh : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = 0x027F;
    // Pass masks by material: refracted, blended (or fading), opaque.
    static constexpr TSU16 ms_u16FadeMask      = 0xFFE5;
    static constexpr TSU16 ms_u16RefractedMask = 0xFFE1;
    static constexpr TSU16 ms_u16BlendedMask   = 0xFFC5;
    static constexpr TSU16 ms_u16OpaqueMask    = 0xFFDB;
    static constexpr TSU32 ms_u32AllSubMeshes  = 0xFF;
    static constexpr TSU32 ms_u32InstancesNode = 0xFFFFFF;
    static constexpr TSU32 ms_u32MaxSubMeshes  = 255;

public:
    eCRenderContextMesh();
    ~eCRenderContextMesh() override;

public:
    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderRefracted(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderRadiosityPass(eCRenderOp2 & a_Op, TSI32 a_iPass, eCFrustumDatabase & a_Database) override;
    void UpdateLoD(eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;

public:
    // Entity and set (a set that is no mesh component sets nothing), the
    // finest level as the current mesh, and the culling limit from the
    // component's SubMeshCulling and MaxSubMeshTriangles now.
    void Create(eCGeometryEntity * a_pEntity, eCEntityPropertySet * a_pPropertySet);
    void Destroy();
    void Invalidate();

    eCMeshResource2 * GetCurrentMesh() const { return m_pCurrentMesh; }
    TSI32             GetCullingLimit() const { return m_iCullingLimit; }

private:
    eCMesh_PS * GetMesh() const;
    // The visual-state bits of the entity: 1 burned, 2 frozen, 4 highlighted.
    TSU8 GetVisualState() const;
    void DrawOp(eCRenderOp2 & a_Op);

private:
    eCMeshResource2 * m_pCurrentMesh  = nullptr;
    TSI32             m_iCullingLimit = 0;
    // Too many sub-meshes are reported once per context.
    bool m_bReportedSubMeshes = false;
};

#endif
