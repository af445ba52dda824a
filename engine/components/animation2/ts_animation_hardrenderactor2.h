#ifndef TS_ANIMATION_HARDRENDERACTOR2_H_INCLUDED
#define TS_ANIMATION_HARDRENDERACTOR2_H_INCLUDED

// eCAnimation_HardRenderActor2: the GPU form of a motion actor, shared by
// every character that uses the actor: one vertex buffer (72-byte skinned
// vertices of all detail levels), one 32-bit index buffer, one buffer of
// morph deltas (16 bytes per vertex and target) and a list of primitives,
// one per kit sub-mesh and level, each with its material and its run of the
// bone palette. Drawing a primitive sets the character's skinning matrices
// of that run and up to three morph targets on the material shader and
// draws the shader's passes.
//
// Vertex (stream 0): position float3 at 0, blend weights float4 at 12,
// blend indices ubyte4 at 28 (palette positions, 255 for a node the
// sub-mesh's bone list lacks), normal float3 at 32, tangent float3 at 44,
// tangent sign colour at 56 (0x00FF0000 for w >= 0, else 0), vertex colour
// at 60 (0xFF000000 without colours), texture coordinate float2 at 64. At
// most four influences per vertex, their weights copied unchanged.
// Morph vertex (streams 1 to 3): position delta float3 at 0, normal delta
// as three bytes and a zero at 12 (128 means no change).
//
// Checked where the data could lie: a palette longer than the material
// shader takes, or naming a node the character has no matrix for, is not
// drawn (one debug line per render actor); a morph delta whose vertex lies
// beyond its level is skipped.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

namespace AnimKit
{
    class Actor;
}
class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVertexDecl;
class eCGfxVisual;
class eCIlluminated_PS;
class eCMaterialResource2;
class eCMotionActorResource2;
class eCTemplateEntityProxy;
class eCWrapper_emfx3ActorInstance;
struct eSShaderMaterialIllumination;

class ENGINE_EXPORT eCAnimation_HardRenderActor2
{
public:
    struct eSHardVertex
    {
        TSF32 m_afPosition[3];
        TSF32 m_afWeights[4];
        TSU8  m_au8Indices[4];
        TSF32 m_afNormal[3];
        TSF32 m_afTangent[3];
        TSU32 m_u32TangentSign;
        TSU32 m_u32Colour;
        TSF32 m_afUV[2];
    };
    struct eSHardVertexMorph
    {
        TSF32 m_afPosition[3];
        TSU8  m_au8Normal[4];
    };
    struct eSHardPrimitive
    {
        TSU32                 m_u32StartVertex   = 0;
        TSU32                 m_u32TriangleCount = 0;
        TSU32                 m_u32StartIndex    = 0;
        TSU32                 m_u32VertexCount   = 0;
        eCMaterialResource2 * m_pMaterial        = nullptr;
        TSU16                 m_u16FirstPalette  = 0;
        TSU16                 m_u16PaletteLength = 0;
    };
    struct eSLevel
    {
        TSU16 m_u16FirstPrimitive = 0;
        TSU16 m_u16PrimitiveCount = 0;
        TSU32 m_u32FirstIndex     = 0;
        TSU32 m_u32TriangleCount  = 0;
        TSU32 m_u32FirstVertex    = 0;
        TSU32 m_u32VertexCount    = 0;
    };

    static constexpr TSU32 ms_u32MaxLevels    = 4;
    static constexpr TSU32 ms_u32MaxInfluence = 4;
    static constexpr TSU8  ms_u8NoPalette     = 255;
    // Exported for the game; nothing reads it.
    static TSF32 ms_fMaxBoneLODDistance;

public:
    eCAnimation_HardRenderActor2();
    // Shares the buffers (one more reference each).
    eCAnimation_HardRenderActor2(eCAnimation_HardRenderActor2 const & a_Source);
    eCAnimation_HardRenderActor2 & operator=(eCAnimation_HardRenderActor2 const & a_Source);
    ~eCAnimation_HardRenderActor2();

public:
    // Success when at least one primitive was made; a failure leaves no primitives.
    bEResult Create(eCMotionActorResource2 * a_pResource);
    void     Destroy();
    bool     CreateLoD(AnimKit::Actor const & a_Actor, TSU16 a_u16Level);
    // The level's vertices and indices (relative to its own mesh); the mesh
    // node's index, or -1 without a mesh at the level.
    TSI32 FillBuffers(eSHardVertex * a_pVertices, TSU32 * a_pIndices, AnimKit::Actor const & a_Actor, TSU16 a_u16Level);
    bool  FillVertexBufferMorph(eSHardVertexMorph * a_pMorph, AnimKit::Actor const & a_Actor, TSU16 a_u16Level,
                                TSI32 a_iUnused);
    eCGfxVertexDecl * CreateVertexDeclaration();

    TSU16                 GetNumOfPrimitives(TSU16 a_u16Level) const;
    eCMaterialResource2 * GetPrimitiveMaterial(TSU16 a_u16Level, TSU16 a_u16Primitive) const;

    void Render(eCWrapper_emfx3ActorInstance & a_Wrapper, TSU16 a_u16Primitive, eCIlluminated_PS * a_pIlluminated,
                TSI32 a_iMaterialSwitch, TSU8 a_u8VisualState, bool a_bZPass, TSF32 a_fOpacity);
    void RenderPrimitive(eSHardPrimitive const & a_Primitive, TSI32 a_iLevel,
                         eSShaderMaterialIllumination * a_pIllumination, TSI32 a_iMaterialSwitch, TSU8 a_u8VisualState);
    // The three targets of the largest weights; their weights, and streams
    // 1 to 3 offset to them.
    void SetupMorphTargets(eCWrapper_emfx3ActorInstance & a_Wrapper, TSU16 a_u16Level, bCVector & a_vecWeights);
    // The choice itself among the first a_u32Targets weights: a table of
    // three (target, weight) entries from (0, 0); a target takes the entry
    // of the smallest weight (the first among equal ones) when it weighs more.
    static void ChooseMorphTargets(TSF32 const * a_pfWeights, TSU32 a_u32Targets, TSU32 (&a_au32Target)[3],
                                   TSF32 (&a_afWeight)[3]);

    bool Prefetch(TSI32 a_iUserValue);
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

    eCMotionActorResource2 *            GetResource() const { return m_pResource; }
    bTValArray<TSU16> const &           GetBonePalette() const { return m_arrBonePalette; }
    bTObjArray<eSHardPrimitive> const & GetPrimitives() const { return m_arrPrimitives; }
    eSLevel const &                     GetLevel(TSU32 a_u32Level) const { return m_aLevels[a_u32Level]; }
    TSU32                               GetNumLevels() const { return m_u32LevelCount; }
    TSU32                               GetMorphTargetCount() const { return m_u32MorphTargets; }
    eCGfxVisual *                       GetVisual() const { return m_pVisual; }
    eCGfxVertexData *                   GetVertexData() const { return m_pVertexData; }
    eCGfxVertexData *                   GetMorphVertexData() const { return m_pMorphData; }
    eCGfxIndexData *                    GetIndexData() const { return m_pIndexData; }

private:
    void ReleaseBuffers();
    void AddReferences();
    void Draw(eSHardPrimitive const & a_Primitive, TSI32 a_iLevel);

    eCMotionActorResource2 *    m_pResource   = nullptr;
    eCGfxVertexData *           m_pVertexData = nullptr;
    eCGfxVertexData *           m_pMorphData  = nullptr;
    eCGfxIndexData *            m_pIndexData  = nullptr;
    bTValArray<TSU16>           m_arrBonePalette;
    eSLevel                     m_aLevels[ms_u32MaxLevels];
    TSU32                       m_u32LevelCount = 0;
    bTObjArray<eSHardPrimitive> m_arrPrimitives;
    eCGfxVisual *               m_pVisual          = nullptr;
    TSU32                       m_u32MorphTargets  = 0;
    bool                        m_bReportedPalette = false;
};

#endif
