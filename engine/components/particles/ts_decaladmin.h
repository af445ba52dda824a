#ifndef TS_DECALADMIN_H_INCLUDED
#define TS_DECALADMIN_H_INCLUDED

// eCDecalAdmin: the decals' engine component (level 31). It projects
// decals for callers (a box around a point, or the nearest hit of a ray),
// keeps the list of every live decal (which it does not own) and draws
// them once per view from the frustum database's decal slot.
//
// Drawing batches the visible decals into one dynamic vertex buffer of
// 6,000 vertices and one index buffer of 10,000 16-bit indices, refilled
// with discarding locks, and draws them in groups of equal material,
// texture, lightmap mesh and illumination. A decal lit by its owner's own
// static lights or harmonics, or one with a lightmap, draws alone. A decal
// above the buffers' capacity is never drawn. Translucent and dynamic
// decals are drawn with colour 0 white with their alpha (clamped to 0..1)
// in the alpha byte.
//
// The draw queue is ordered by material, texture and lightmap mesh (their
// addresses) and then by the two per-object lighting flags of the owner's
// illumination as a number: a strict order in which equal keys compare
// equal.
//
// Main thread only. GetInstance answers null until the application is
// initialised.

#include "bedrock/container/array/ts_valarray.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCRay;
class bCVector;
class bCVector2;
class eCDecal;
class eCColorSrcSampler;
class eCEntity;
class eCFrustumDatabase;
class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVisual;
class eCShaderDefault;
class eCResource2;
struct eSShaderMaterialIllumination;

class ENGINE_EXPORT eCDecalAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCDecalAdmin, eCEngineComponentBase)

public:
    static constexpr TSU32 ms_u32MaxVertices  = 6000;
    static constexpr TSU32 ms_u32MaxIndices   = 10000;
    static constexpr TSU32 ms_u32VertexStride = 60;
    static constexpr TSU32 ms_u32BufferUsage  = 520; // dynamic, write-only
    static constexpr TSU32 ms_u32DiscardLock  = 0x2000;

    // One decal to draw and the illumination of its owner.
    struct eSRenderQueueEntry
    {
        eCDecal *                      m_pDecal        = nullptr;
        eSShaderMaterialIllumination * m_pIllumination = nullptr;
    };

    // A run of the batch drawn with one call per pass.
    struct eSDrawGroup
    {
        eCDecal const *                m_pFirst         = nullptr;
        eSShaderMaterialIllumination * m_pIllumination  = nullptr;
        TSU32                          m_u32FirstVertex = 0;
        TSU32                          m_u32FirstIndex  = 0;
        TSU32                          m_u32VertexCount = 0;
        TSU32                          m_u32IndexCount  = 0;
    };

public:
    static eCDecalAdmin * GetInstance();

public:
    eCDecalAdmin();
    eCDecalAdmin(eCDecalAdmin const & a_Source);
    eCDecalAdmin & operator=(eCDecalAdmin const & a_Source);
    ~eCDecalAdmin() override;

public:
    TSBool   IsValid() const override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult Initialize() override;
    // The default shader and the buffers; installs the frustum database's
    // decal slot.
    bEResult PostInitialize() override;
    // Frees the list's storage (the decals are untouched), releases the
    // device objects and clears the decal slot.
    bEResult Shutdown() override;
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;

    // The box projection: with an owner one decal on it (the offset and
    // scale arguments are not applied); without one a decal on every
    // entity with a mesh whose geometry meets the sphere of radius
    // max(size) around the position (only entities not made from a
    // template unless a_bAllowDynamic). Each decal made is appended with
    // the resource's material or image. True when one was made.
    bool CreateDecals(bTValArray<eCDecal *> & a_arrDecals, bCVector const & a_vecPosition,
                      bCVector const & a_vecDirection, bCVector const & a_vecSide, bCVector const & a_vecSize,
                      bCVector2 const & a_vecTexOffset, bCVector2 const & a_vecTexScale, eCResource2 * a_pResource,
                      eCEntity * a_pOwner, bool a_bAllowDynamic, TSF32 a_fBackfaceThreshold);
    // The ray projection: one decal at the nearest hit on a mesh, facing
    // back along the ray.
    bool CreateDecals(bTValArray<eCDecal *> & a_arrDecals, bCRay const & a_Ray, bCVector const & a_vecSize,
                      bCVector2 const & a_vecTexOffset, bCVector2 const & a_vecTexScale, eCResource2 * a_pResource,
                      bool a_bAllowDynamic, TSF32 a_fBackfaceThreshold);

    // Draws the decals whose owners were visible in the database's last
    // frame (every decal with an existing owner for a null database).
    // False, drawing nothing, when the buffers or the default shader
    // cannot be made.
    bool RenderDecals(eCFrustumDatabase * a_pDatabase);
    bool ClearDecals();

    bTValArray<eCDecal *> const & GetDecals() const { return m_arrDecals; }
    eCShaderDefault *             GetDefaultShader() const { return m_pDefaultShader; }
    eCColorSrcSampler *           GetDefaultSampler() const { return m_pDefaultSampler; }
    eCGfxVisual *                 GetVisual() const { return m_pVisual; }
    eCGfxVertexData *             GetVertexData() const { return m_pVertexData; }
    eCGfxIndexData *              GetIndexData() const { return m_pIndexData; }
    // The draw calls of the last RenderDecals (one per group and pass).
    TSU32 GetLastDrawCount() const { return m_u32LastDraws; }

    // The queue's order of two eSRenderQueueEntry: negative, 0 or positive.
    static int SortRenderQueue(void const * a_pA, void const * a_pB);

protected:
    friend class eCDecal;
    // False for a decal already listed (searched from the end).
    bool AddDecal(eCDecal * a_pDecal);
    // False for a decal not listed; the later entries move down.
    bool RemoveDecal(eCDecal * a_pDecal);

    bool CreateBuffers();
    bool DestroyBuffers();
    bool CreateDefaultShader();
    bool DestroyDefaultShader();
    // Forgets the five device pointers.
    void Invalidate();

private:
    // Unlocks the buffers and draws every group; the groups are emptied.
    void Flush();

private:
    bTValArray<eCDecal *>          m_arrDecals;
    bTValArray<eSRenderQueueEntry> m_arrRenderQueue;
    bTValArray<eSDrawGroup>        m_arrGroups;
    eCShaderDefault *              m_pDefaultShader   = nullptr;
    eCColorSrcSampler *            m_pDefaultSampler  = nullptr;
    eCGfxVisual *                  m_pVisual          = nullptr;
    eCGfxVertexData *              m_pVertexData      = nullptr;
    eCGfxIndexData *               m_pIndexData       = nullptr;
    TSU8 *                         m_pLockedVertices  = nullptr;
    TSU8 *                         m_pLockedIndices   = nullptr;
    TSU32                          m_u32BatchVertices = 0;
    TSU32                          m_u32BatchIndices  = 0;
    TSU32                          m_u32LastDraws     = 0;
};

#endif
