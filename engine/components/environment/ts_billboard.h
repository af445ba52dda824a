#ifndef TS_BILLBOARD_H_INCLUDED
#define TS_BILLBOARD_H_INCLUDED

// eCBillboard: a set of camera-facing quads sharing one material or one
// texture (setting either to non-null clears the other; neither is owned).
// Each quad keeps its centre in all four vertices and each corner's offset
// in the camera plane (x right, y up); the ray test builds the corners from
// the camera's right and up axes the same way the billboard vertex shader
// does. Assignment copies material, texture and quads.
//
// eCBillboardAdmin (level 30): the engine component that draws billboard
// sets, reached through the module registry by its class name and made at
// start-up. It owns one dynamic vertex buffer of 4,000 vertices and one of
// 6,000 indices (a batch of 1,000 quads), a default material for sets that
// have only a texture (its sampler takes each set's texture), and a queue
// that gathers the opaque sets of a frame. The frustum database draws the
// queue once a frame through its billboard slot: sorted by material,
// texture, light set and material switch, packed into batches, one draw a
// run of equal material, texture, blend mode, light set and switch. The
// queue is emptied by every RenderBillboards, drawn or not, so a frame that
// cannot draw does not let it grow. Sets of more than 1,000 quads are drawn
// in pieces of 1,000 on both paths.
//
// Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCString;
class eCCollisionDesc;
class eCColorSrcSampler;
class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVisual;
class eCShaderBase;
class eCImageResource2;
class eCLightSet;
class eCMaterialResource2;
class eCResource2;
struct eSRayIntersectionDesc;

class ENGINE_EXPORT eCBillboard
{
public:
    // 52 bytes, the vertex format of the billboard module's buffer.
    struct eSBillboardVertex
    {
        bCVector  m_vecCentre;
        bCVector  m_vecNormal;
        bCVector  m_vecTangent;
        bCVector2 m_vecTexCoord;
        bCVector2 m_vecOffset;
    };
    // One quad, corners 0 to 3.
    struct eSBillboardMesh
    {
        eSBillboardVertex m_arrVertices[4];
    };

public:
    eCBillboard();
    // One quad (index 0) of the size, then the named material or texture.
    eCBillboard(bCString const & a_strResource, bCVector const & a_vecCentre, bCVector2 const & a_vecSize,
                TSF32 a_fAngle);
    eCBillboard(eCBillboard const & a_Source)             = default;
    eCBillboard & operator=(eCBillboard const & a_Source) = default;
    ~eCBillboard();

public:
    void                  SetMaterial(eCMaterialResource2 * a_pMaterial);
    eCMaterialResource2 * GetMaterial() const { return m_pMaterial; }
    void                  SetTexture(eCImageResource2 * a_pTexture);
    eCImageResource2 *    GetTexture() const { return m_pTexture; }
    // A material becomes the material, any other resource the texture;
    // null (or a name no resource has) changes nothing.
    void          SetMaterialOrTexture(eCResource2 * a_pResource);
    void          SetMaterialOrTexture(bCString const & a_strName);
    eCResource2 * GetMaterialOrTexture() const;

    // New quads are zeroed; shrinking keeps the storage.
    void                                SetBillboardCount(TSI32 a_iCount);
    TSI32                               GetBillboardCount() const { return m_arrMeshes.GetCount(); }
    bTValArray<eSBillboardMesh> const & GetMeshes() const { return m_arrMeshes; }
    // Quad i of the rect (x0, y0, x1, y1) of corner offsets, the texture
    // start A and size B, turned by the angle (exactly 0: not turned). An
    // index outside the quads changes nothing.
    void SetBillboard(TSI32 a_i, bCVector const & a_vecCentre, bCVector4 const & a_vecRect,
                      bCVector2 const & a_vecTexStart, bCVector2 const & a_vecTexSize, TSF32 a_fAngle);
    // The rect (-size, size), the whole texture.
    void     SetBillboard(TSI32 a_i, bCVector const & a_vecCentre, bCVector2 const & a_vecSize, TSF32 a_fAngle);
    void     SetPosition(bCVector const & a_vecCentre, TSI32 a_i);
    bCVector GetPosition(TSI32 a_i) const;

    // The quads as the description's camera shows them (no camera: no
    // hit); both sides count, and a quad is one intersection however many
    // of its two triangles the ray meets. Nearest-hit mode keeps the nearest distance
    // and lowers the record's maximum, first-hit mode ends at the first, all
    // hits append each. The description (a primitive description, made at
    // the first accepted hit when none is given) gets the set's material.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision) const;

private:
    eCMaterialResource2 *       m_pMaterial = nullptr;
    eCImageResource2 *          m_pTexture  = nullptr;
    bTValArray<eSBillboardMesh> m_arrMeshes;
};

class ENGINE_EXPORT eCBillboardAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCBillboardAdmin, eCEngineComponentBase)

public:
    static constexpr TSI32 ms_iMaxBillboards  = 1000;
    static constexpr TSU32 ms_u32MaxVertices  = 4 * ms_iMaxBillboards;
    static constexpr TSU32 ms_u32MaxIndices   = 6 * ms_iMaxBillboards;
    static constexpr TSU32 ms_u32VertexStride = 52;
    static constexpr TSU32 ms_u32BufferUsage  = 520; // dynamic, write-only
    static constexpr TSU32 ms_u32DiscardLock  = 0x2000;

    struct eSRenderQueueEntry
    {
        eCBillboard *             m_pBillboard        = nullptr;
        eCLightSet *              m_pLightSet         = nullptr;
        eEShaderMaterialBlendMode m_enuBlendMode      = eEShaderMaterialBlendMode_Normal;
        TSU32                     m_u32MaterialSwitch = 0;
    };

public:
    // The registered billboard module; null while the application is not
    // initialised or when none is registered.
    static eCBillboardAdmin * GetInstance();
    // The queue's order: material, texture, light set, material switch,
    // each as an address or number; a strict weak order.
    static bool SortRenderQueue(eSRenderQueueEntry const & a_A, eSRenderQueueEntry const & a_B);

public:
    eCBillboardAdmin();
    eCBillboardAdmin(eCBillboardAdmin const &)             = delete;
    eCBillboardAdmin & operator=(eCBillboardAdmin const &) = delete;
    ~eCBillboardAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    bEResult Initialize() override;
    // The editor switch from the application, the default material, the
    // buffers, and the frustum database's billboard slot.
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;

    // False for a null set. An opaque set (not the alpha pass, alpha at
    // least 0.99) is queued for RenderBillboards; any other is drawn at once
    // (false when its material is not loaded or nothing can be made).
    virtual bool RenderBillboard(eCBillboard * a_pBillboard, eCLightSet * a_pLightSet,
                                 eEShaderMaterialBlendMode a_enuBlendMode, TSU32 a_u32MaterialSwitch, bool a_bAlphaPass,
                                 TSF32 a_fAlpha);
    // Draws and empties the queue; false without buffers or default
    // material (the queue is emptied all the same).
    bool RenderBillboards();

    // Made when missing.
    eCMaterialResource2 * GetDefaultMaterial();
    TSBool                GetEnableEditorBillboards() const { return m_bEditorBillboards; }
    void                  SetEnableEditorBillboards(TSBool a_bEnable) { m_bEditorBillboards = a_bEnable; }

    bTValArray<eSRenderQueueEntry> const & GetRenderQueue() const { return m_arrRenderQueue; }
    eCGfxVisual *                          GetVisual() const { return m_pVisual; }
    eCGfxVertexData *                      GetVertexData() const { return m_pVertexData; }
    eCGfxIndexData *                       GetIndexData() const { return m_pIndexData; }
    eCColorSrcSampler *                    GetDefaultSampler() const { return m_pDefaultSampler; }
    // Draw calls and batches of the last RenderBillboards, and the draw
    // calls of the immediate path since then.
    TSU32 GetLastDrawCount() const { return m_u32LastDraws; }
    TSU32 GetLastBatchCount() const { return m_u32LastBatches; }
    TSU32 GetImmediateDrawCount() const { return m_u32ImmediateDraws; }

private:
    struct eSSubDraw
    {
        eCMaterialResource2 *     m_pMaterial         = nullptr;
        eCImageResource2 *        m_pTexture          = nullptr;
        TSU32                     m_u32FirstQuad      = 0;
        TSU32                     m_u32QuadCount      = 0;
        eCLightSet *              m_pLightSet         = nullptr;
        eEShaderMaterialBlendMode m_enuBlendMode      = eEShaderMaterialBlendMode_Normal;
        TSU32                     m_u32MaterialSwitch = 0;
    };

    bool  CreateBuffers();
    void  DestroyBuffers();
    bool  CreateDefaultMaterial();
    void  DestroyDefaultMaterial();
    bool  LockBatch();
    void  DrawBatch();
    TSU32 DrawPasses(eCShaderBase * a_pShader, eCLightSet * a_pLightSet, TSU32 a_u32MaterialSwitch, TSF32 a_fAlpha);
    eCShaderBase * DefaultShaderFor(eCImageResource2 * a_pTexture, eEShaderMaterialBlendMode a_enuBlendMode);

private:
    bTValArray<eSRenderQueueEntry> m_arrRenderQueue;
    bTValArray<eSSubDraw>          m_arrSubDraws;
    eCMaterialResource2 *          m_pDefaultMaterial  = nullptr;
    eCColorSrcSampler *            m_pDefaultSampler   = nullptr;
    eCGfxVisual *                  m_pVisual           = nullptr;
    eCGfxVertexData *              m_pVertexData       = nullptr;
    eCGfxIndexData *               m_pIndexData        = nullptr;
    TSBool                         m_bEditorBillboards = TSFalse;
    TSU8 *                         m_pLockedVertices   = nullptr;
    TSU16 *                        m_pLockedIndices    = nullptr;
    TSU32                          m_u32BatchQuads     = 0;
    TSU32                          m_u32LastDraws      = 0;
    TSU32                          m_u32LastBatches    = 0;
    TSU32                          m_u32ImmediateDraws = 0;
};

#endif
