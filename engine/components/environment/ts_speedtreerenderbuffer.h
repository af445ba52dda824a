#ifndef TS_SPEEDTREERENDERBUFFER_H_INCLUDED
#define TS_SPEEDTREERENDERBUFFER_H_INCLUDED

// eCSpeedTreeRenderBuffer: the materials and geometry one tree model is
// drawn with, shared by every placed tree of that model. Create keeps the
// wrapper and finds the four materials by the titles of the tree's
// textures: branches "<branch map title>._xmat"; fronds
// "<title>_Fronds._xmat" of the first composite map, or of the first frond
// map when there is none; leaf cards "<title>_LeafCards._xmat" and leaf
// meshes "<title>_LeafMeshes._xmat" of the first composite map, or of the
// first leaf map. A material that is not there (or failed) is made: a
// default material of the kind's tree transformation, masked, the texture
// sampled as diffuse, "DIFFUSE" in the upper-cased texture name replaced by
// "NORMAL" naming a normal map when the archive holds it; fronds and leaves
// without specular, at most version 3; branches with the branch material's
// specular colour and its shininess / 128 (0 to 1) as power, multiplied by
// the "SPECULAR" map where there is one. The editor and tools write it
// under the material path and take the written one; a game run keeps it in
// memory under its name, released with the buffer.
//
// The layout computations of the shared buffers are here: copies per batch
// (50 with hardware instancing, else min(50, 500000 / (V x size) + 1),
// then at most 65535 / V), the index runs of each level of detail, the
// order instances are drawn in and how they fall into batches.
//
// Geometry: Create builds the branch, frond, leaf-card and leaf-mesh buffers
// (CreateGeometry), one visual each, shared by every instance: stream 0
// the vertices of every copy, stream 1 the copy number of each vertex (one
// float) or, with hardware instancing, the material admin's shared
// instance numbers; 32-bit indices. Branches and fronds: the 60-byte
// eSBranchFrondVertex, triangle strips laid out as below, branches culled
// counter-clockwise, fronds not culled. Leaf cards: four 88-byte
// eSLeafCardVertex for each leaf whose card record has no mesh, two
// triangles (e, e+1, e+3), (e+3, e+1, e+2) each, level after level (with
// software instancing each level's copies follow one another), not culled.
// Leaf meshes: one 96-byte eSLeafMeshVertex for each vertex of the mesh of
// a leaf whose card record has one, the mesh's own triangles, levels and
// copies as for cards, not culled.
// A kind without vertices or without a strip at level 0 gets no visual
// and is no failure; one whose single copy holds more than 65535 vertices
// without hardware instancing gets none either, with a fault report. The
// draw calls are not here yet.
// Main thread only.
//
// Strip indices: with hardware instancing branches hold level 0's first
// strip alone (every level starts at 0, drawing the first n indices);
// fronds hold every level's own strip reversed, one after the other.
// Without it each new index count n writes `copies` strips, copy c
// shifted by c x V and joined by two degenerate indices: copies x (n + 2)
// - 2 indices. Branch levels whose count is 0 or repeats the count of the
// last level written share that level's run; frond levels are all written.
// Counts, starts and indices are 32-bit.
//
// Draw order: ascending level of detail, then light list (as an unsigned
// address), then the accumulated-static-lights flag, 0 before 1 (a strict
// weak order, sorted stably). A batch breaks on another light list,
// another index count, a full batch, or an instance that stands alone (its
// own static lights), which also breaks before the next instance.
//
// Instance drawing: every visible tree of the model is queued once a frame
// (the render queue for the solid pass, the Z-pass queue for depth and
// shadow maps); the first draw of a frame sorts the queue, and each kind
// then draws the queued trees in batches of up to its copies per batch:
// per slot the world matrix, the instance vector (branches and fronds: the
// tree's level and the kind's scalar; leaves: the model's leaf rock and
// rustle scaler) and, for leaves, the global alpha 80 / a of the leaf
// level's alpha-test value a. A tree whose a is 0 or less is not drawn at
// that leaf level (80 / a would be infinite). Drawing silently skips a kind
// without visual, wrapper, material or shader, and a material made for
// another tree transformation. Leaf levels are drawn in order until the
// first level without indices.

#include <cstdint>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCMatrix;
class eCGfxVertexDecl;
class eCGfxVisual;
class eCMaterialResource2;
class eCShaderBase;
class eCSpeedTree_PS;
class eCWraper_SpeedTreeRT;
struct eSShaderMaterialIllumination;

class ENGINE_EXPORT eCSpeedTreeRenderBuffer
{
public:
    enum eEGeometryType : TSI32
    {
        eEGeometryType_Branches   = 0,
        eEGeometryType_Fronds     = 1,
        eEGeometryType_LeafCards  = 2,
        eEGeometryType_LeafMeshes = 3,
        eEGeometryType_Count      = 4
    };

    // Stream 0 of branches and fronds.
    struct eSBranchFrondVertex
    {
        TSF32 m_afPosition[3];
        TSF32 m_afNormal[3];
        TSF32 m_afTangent[3];
        TSU32 m_u32Handedness; // 0xFF000000: the binormal points against normal x tangent
        TSF32 m_afTexCoord[2];
        TSF32 m_fScalar;
        TSF32 m_fWindWeight;
        TSU8  m_au8WindMatrix[4]; // byte 0 only
    };
    static_assert(sizeof(eSBranchFrondVertex) == 60, "the branch and frond vertex");

    // Stream 0 of leaf cards, corner k of 4.
    struct eSLeafCardVertex
    {
        TSF32 m_afPosition[3]; // the leaf's centre
        TSF32 m_afNormal[3];
        TSF32 m_afTangent[3];
        TSU32 m_u32Handedness;
        TSF32 m_afTexCoord[2];
        TSF32 m_afCorner[4]; // k, width x 100, height x 100, map index modulo 4
        TSF32 m_fWindWeight;
        TSU8  m_au8WindMatrix[4]; // byte 0 only
        TSF32 m_afPivot[4];       // pivot - 0.5 + corner (x, y), the two angle offsets in radians
    };
    static_assert(sizeof(eSLeafCardVertex) == 88, "the leaf card vertex");

    // Stream 0 of leaf meshes, one per vertex of a leaf's mesh.
    struct eSLeafMeshVertex
    {
        TSF32 m_afPosition[3]; // the leaf's centre
        TSF32 m_afNormal[3];   // the mesh vertex's
        TSF32 m_afTangent[3];
        TSU32 m_u32Handedness;
        TSF32 m_afTexCoord[2];
        TSF32 m_afOffset[4]; // the mesh vertex x 100, the leaf's map index modulo 4
        TSF32 m_fWindWeight;
        TSU8  m_au8WindMatrix[4]; // byte 0 only
        TSF32 m_afFrameX[3];      // x of the leaf's tangent, normal, binormal
        TSF32 m_afFrameZ[3];      // z of the same
    };
    static_assert(sizeof(eSLeafMeshVertex) == 96, "the leaf mesh vertex");

    static constexpr TSU32 ms_u32SIMaxMemoryUse = 500000;
    static constexpr TSU32 ms_u32MaxCopies      = 50;
    static constexpr TSU32 ms_u32MaxLevels      = 8;

    struct eSIndexLayout
    {
        std::vector<TSU32> m_arrIndices;
        TSU32              m_au32Counts[ms_u32MaxLevels] = {};
        TSU32              m_au32Starts[ms_u32MaxLevels] = {};
    };

    // What the draw order and the batching look at of one queued instance.
    struct eSInstanceKey
    {
        TSF32          m_fLoD        = 0.0f;
        std::uintptr_t m_uLightList  = 0;
        TSU8           m_u8Flag      = 0; // accumulated static lights
        TSU32          m_u32Count    = 0; // index count of the level drawn
        bool           m_bStandAlone = false;
    };

    struct eSBatch
    {
        TSU32 m_u32First = 0; // index into the sorted instances
        TSU32 m_u32Count = 0;
    };

    // 0 for V = 0.
    static TSU32 CalcCopiesPerBatch(TSU32 a_u32Vertices, TSU32 a_u32VertexSize, bool a_bHardware);
    // a_arrLevels: per level the strips (only the first is used), at most 8 levels.
    static void BuildStripIndices(std::vector<std::vector<std::vector<std::uint32_t>>> const & a_arrLevels,
                                  TSU32 a_u32Vertices, TSU32 a_u32Copies, bool a_bHardware, bool a_bFronds,
                                  eSIndexLayout & a_Layout);
    static bool SortsBefore(eSInstanceKey const & a_Left, eSInstanceKey const & a_Right);
    static void SortInstanceKeys(std::vector<eSInstanceKey> & a_arrKeys);
    // The batches of the sorted instances; a_bIlluminated false: only count and size break a batch.
    static void PlanBatches(std::vector<eSInstanceKey> const & a_arrKeys, TSU32 a_u32Copies, bool a_bIlluminated,
                            std::vector<eSBatch> & a_arrBatches);

    // One queued tree: the component, its entity's illumination record
    // (null in the Z-pass queue), the depth sort value (0 in the render
    // queue), and what drawing reads of it, taken when it was queued: the
    // component's instance and its entity's world matrix.
    struct eSRenderInstance
    {
        eCSpeedTree_PS *               m_pTree         = nullptr;
        eSShaderMaterialIllumination * m_pIllumination = nullptr;
        TSU32                          m_u32SortValue  = 0;
        eCWraper_SpeedTreeRT const *   m_pInstance     = nullptr;
        bCMatrix const *               m_pWorldMatrix  = nullptr; // null: identity
    };

    // The solid order: level, light list (as an unsigned address), the
    // accumulated-static-lights flag; the Z-pass order: level, sort value.
    // Both strict weak orders; the queues are sorted stably.
    static bool SortInstances(eSRenderInstance const & a_Left, eSRenderInstance const & a_Right);
    static bool SortInstancesZPass(eSRenderInstance const & a_Left, eSRenderInstance const & a_Right);

public:
    eCSpeedTreeRenderBuffer();
    eCSpeedTreeRenderBuffer(eCSpeedTreeRenderBuffer const &)             = delete;
    eCSpeedTreeRenderBuffer & operator=(eCSpeedTreeRenderBuffer const &) = delete;
    virtual ~eCSpeedTreeRenderBuffer();

    // False without a wrapper holding a tree; else the geometry's result.
    bool Create(eCWraper_SpeedTreeRT * a_pWrapper);
    // The old visuals released, then branches and fronds built; false (and
    // nothing kept) when a buffer could not be made.
    bool CreateGeometry();
    bool DestroyGeometry();
    // The material of the kind; null when it has none or the kind is unknown.
    eCMaterialResource2 * GetMaterial(eEGeometryType a_enuType) const;
    // Replaces the kind's material (not owned; it must outlive its use).
    void                   SetMaterial(eEGeometryType a_enuType, eCMaterialResource2 * a_pMaterial);
    eCWraper_SpeedTreeRT * GetWrapper() const { return m_pWrapper; }

    // Per kind (false, null or 0 for an unknown kind): whether it has a
    // visual, the visual, the vertices of one copy, the copies one draw may
    // carry, the scalar the kit gave with its geometry, and each level's
    // index count and start.
    bool          HasGemoetry(eEGeometryType a_enuType) const { return GetVisual(a_enuType) != nullptr; }
    eCGfxVisual * GetVisual(eEGeometryType a_enuType) const;
    TSU32         GetVertexCount(eEGeometryType a_enuType) const;
    TSU32         GetCopiesPerBatch(eEGeometryType a_enuType) const;
    TSF32         GetGeometryScalar(eEGeometryType a_enuType) const;
    TSU32         GetIndexCount(eEGeometryType a_enuType, TSU32 a_u32Level) const;
    TSU32         GetIndexStart(eEGeometryType a_enuType, TSU32 a_u32Level) const;

    // The queues keep their storage from frame to frame.
    void ClearRenderQueue() { m_arrRenderQueue.clear(); }
    void ClearZPassRenderQueue() { m_arrZPassQueue.clear(); }
    // A tree without instance, or (render queue) whose entity has no
    // illumination component, is not queued; null is ignored.
    void AddToRenderQueue(eCSpeedTree_PS * a_pTree);
    void AddToZPassRenderQueue(eCSpeedTree_PS * a_pTree, TSU32 a_u32SortValue);
    // An entry as it stands (one without instance is ignored).
    void  AddRenderInstance(eSRenderInstance const & a_Instance);
    void  AddZPassRenderInstance(eSRenderInstance const & a_Instance);
    TSI32 GetRenderQueueSize() const { return static_cast<TSI32>(m_arrRenderQueue.size()); }
    TSI32 GetZPassRenderQueueSize() const { return static_cast<TSI32>(m_arrZPassQueue.size()); }
    TSU32 GetRenderTimeStamp() const { return m_u32RenderTimeStamp; }
    void  SetRenderTimeStamp(TSU32 a_u32Stamp) { m_u32RenderTimeStamp = a_u32Stamp; }
    TSU32 GetZPassRenderTimeStamp() const { return m_u32ZPassTimeStamp; }
    void  SetZPassRenderTimeStamp(TSU32 a_u32Stamp) { m_u32ZPassTimeStamp = a_u32Stamp; }
    void  SortRenderInstances();
    void  SortZPassRenderInstances();
    // Branches, fronds, leaf cards or leaf meshes of the queued trees.
    void RenderInstances(eEGeometryType a_enuType);
    // a_bCoarse (shadow maps): fronds only when they have at least as many
    // vertices as the leaf cards; leaves one level coarser, alpha 1.
    void RenderZPassInstances(eEGeometryType a_enuType, bool a_bCoarse);

private:
    // What one kind's visual is made of; the vertices of one copy are
    // written by the fill function into the locked buffer.
    using FFill = void (*)(void const * a_pContext, TSU8 * a_pBytes);
    struct SKindBuild
    {
        eEGeometryType        m_enuType     = eEGeometryType_Branches;
        TSU32                 m_u32Vertices = 0;
        TSU32                 m_u32Copies   = 0;
        bool                  m_bHardware   = false;
        TSU32                 m_u32Stride   = 0;
        bool                  m_bStrips     = true;
        TSI32                 m_enuCulling  = 1;
        eSIndexLayout const * m_pLayout     = nullptr;
        eCGfxVertexDecl *     m_pDecl       = nullptr;
    };

    static bool IsHardwareInstancing();
    // The kind's shader when the kind can be drawn now; else null.
    eCShaderBase * DrawableShader(eEGeometryType a_enuType) const;
    void           RenderStripKind(eEGeometryType a_enuType, bool a_bZPass);
    void           RenderLeafKind(eEGeometryType a_enuType, bool a_bZPass, bool a_bCoarse);
    // One batch of a_u32Count instances drawn with the shader's passes, or
    // its special pass in the Z pass.
    void DrawBatch(eEGeometryType a_enuType, eCShaderBase & a_Shader, TSU32 a_u32Count, TSU32 a_u32Indices,
                   TSU32 a_u32Start, bool a_bStrips, bool a_bZPass, eSShaderMaterialIllumination * a_pIllumination);
    bool CreateBranchFrondGeometry(bool a_bFronds);
    bool CreateLeafCardGeometry();
    bool CreateLeafMeshGeometry();
    bool MakeVisual(SKindBuild const & a_Build, void const * a_pContext, FFill a_pfnFill);
    // The kind's material of the texture: the compiled one of its name, or
    // one made for the kind.
    eCMaterialResource2 * EnsureMaterial(eEGeometryType a_enuType, std::string const & a_strTexture);

    struct SBuiltMaterial
    {
        bCString              m_strName;
        eCMaterialResource2 * m_pMaterial = nullptr;
    };

    eCWraper_SpeedTreeRT * m_pWrapper = nullptr;
    eCMaterialResource2 *  m_apMaterials[eEGeometryType_Count]{};
    // Materials made in memory (a game run), released with the buffer.
    std::vector<SBuiltMaterial>   m_arrBuiltMaterials;
    eCGfxVisual *                 m_apVisuals[eEGeometryType_Count]{};
    TSU32                         m_au32Vertices[eEGeometryType_Count]{};
    TSU32                         m_au32Copies[eEGeometryType_Count]{};
    TSF32                         m_afScalars[eEGeometryType_Count]{};
    TSU32                         m_au32Counts[eEGeometryType_Count][ms_u32MaxLevels]{};
    TSU32                         m_au32Starts[eEGeometryType_Count][ms_u32MaxLevels]{};
    std::vector<eSRenderInstance> m_arrRenderQueue;
    std::vector<eSRenderInstance> m_arrZPassQueue;
    TSU32                         m_u32RenderTimeStamp = 0;
    TSU32                         m_u32ZPassTimeStamp  = 0;
};

#endif
