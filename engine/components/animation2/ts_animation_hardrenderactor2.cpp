/*
 * Builds the vertex, index and morph buffers of a skinned motion actor and draws its primitives
 * through material shaders, with up to three morph targets blended at a time. At static
 * initialisation a registrar gives the resource layer its callbacks, which is how hooks come to be
 * made, prefetched and deleted. Create first measures each detail level, then makes shared buffers
 * for all levels and fills them level by level, recording a primitive and a run of bone indices
 * per sub-mesh. Render finds the primitive through the same level table, loads bone matrices and
 * morph weights into the shader and issues one draw per pass. Create has to succeed before Render
 * draws anything.
 */
#include "engine/components/animation2/ts_animation_hardrenderactor2.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/animation2/ts_physxconvert3dsmax.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "platform/emfx/ts_emfx.h"

// CreateVertexDeclaration repeats these offsets as plain numbers, so a change to the struct must
// stop the build here until the declaration follows. The last element starts at 64 and takes two
// floats, which gives the 72 bytes.
static_assert(sizeof(eCAnimation_HardRenderActor2::eSHardVertex) == 72, "the skinned vertex");
static_assert(offsetof(eCAnimation_HardRenderActor2::eSHardVertex, m_afWeights) == 12, "blend weights");
static_assert(offsetof(eCAnimation_HardRenderActor2::eSHardVertex, m_au8Indices) == 28, "blend indices");
static_assert(offsetof(eCAnimation_HardRenderActor2::eSHardVertex, m_afNormal) == 32, "normal");
static_assert(offsetof(eCAnimation_HardRenderActor2::eSHardVertex, m_afTangent) == 44, "tangent");
static_assert(offsetof(eCAnimation_HardRenderActor2::eSHardVertex, m_u32TangentSign) == 56, "tangent sign");
static_assert(offsetof(eCAnimation_HardRenderActor2::eSHardVertex, m_u32Colour) == 60, "vertex colour");
static_assert(offsetof(eCAnimation_HardRenderActor2::eSHardVertex, m_afUV) == 64, "texture coordinate");
// Twelve bytes of position delta and four of packed normal; the declaration reads them at offsets
// 0 and 12 of streams 1 to 3.
static_assert(sizeof(eCAnimation_HardRenderActor2::eSHardVertexMorph) == 16, "the morph vertex");

TSF32 eCAnimation_HardRenderActor2::ms_fMaxBoneLODDistance = 5000.0f;

namespace
{
    char const * const g_pcHardActorLabel = "eCAnimation_HardRenderActor2::Create";
    // Write-only, in the managed pool.
    constexpr TSU32                   g_u32HardActorUsage = 8;
    constexpr eCGfxShared::eEPoolType g_enuHardActorPool  = eCGfxShared::eEPoolType_Managed;
    constexpr TSU32                   g_u32HardActorFill  = 0;
    constexpr TSU32                   g_u32MorphStride    = sizeof(eCAnimation_HardRenderActor2::eSHardVertexMorph);
    constexpr TSU32                   g_u32VertexStride   = sizeof(eCAnimation_HardRenderActor2::eSHardVertex);

    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        HardDcl_Float2 = 1,
        HardDcl_Float3 = 2,
        HardDcl_Float4 = 3,
        HardDcl_Colour = 4,
        HardDcl_UByte4 = 5
    };
    enum : TSU8
    {
        HardUse_Position     = 0,
        HardUse_BlendWeight  = 1,
        HardUse_BlendIndices = 2,
        HardUse_Normal       = 3,
        HardUse_TexCoord     = 5,
        HardUse_Tangent      = 6,
        HardUse_Colour       = 10
    };

    // The resource system prepares a loaded actor through these (it sits
    // below this layer): the render hook is built, then the actor becomes a
    // master actor of the factory, whatever became of its hook.
    eCAnimation_HardRenderActor2 * HardMakeHook(eCMotionActorResource2 & a_Resource)
    {
        // The caller receives either a hook whose Create succeeded or null; a failed one is
        // deleted here and never reaches the resource.
        auto * pHook = new eCAnimation_HardRenderActor2;
        if (pHook->Create(&a_Resource) == bEResult_Ok)
            return pHook;
        delete pHook;
        return nullptr;
    }
    // The counterpart of HardMakeHook: the hook came from new in this file, so it goes back here
    // to be deleted.
    void HardDeleteHook(eCAnimation_HardRenderActor2 * a_pHook)
    {
        delete a_pHook;
    }
    void HardRegisterMasterActor(AnimKit::Actor * a_pActor)
    {
        eCAnimationActorFactory::RegisterMasterActor(a_pActor);
    }
    // Without an animation admin the array is left as it was. With one, the matches are appended,
    // so entries already present stay.
    void HardFindMotions(bCString const & a_strPrefix, bTValArray<eCMotionResource2 *> & a_arrMotions)
    {
        if (eCAnimation2Admin const * pAdmin = eCAnimation2Admin::GetInstance())
            pAdmin->FindAllMotions(a_strPrefix, a_arrMotions);
    }
    NXU::NxuPhysicsCollection * HardConvertRagDoll(void const * a_pData, TSU32 a_u32Size, TSU32 & a_u32Actors)
    {
        eCPhysXConvert3DSMax Convert;
        return Convert.Convert(a_pData, a_u32Size, a_u32Actors);
    }
    void HardPrefetch(eCAnimation_HardRenderActor2 & a_Hook, TSI32 a_iParam)
    {
        a_Hook.Prefetch(a_iParam);
    }
    void HardDependencies(eCAnimation_HardRenderActor2 & a_Hook, bTObjArray<bCString> & a_arrFiles,
                          bTObjArray<bCString> & a_arrMoreFiles, bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
    {
        a_Hook.GetDependencies(a_arrFiles, a_arrMoreFiles, a_arrTemplates);
    }
    // Its constructor does the whole job: the one constant instance below runs it during static
    // initialisation, before main or while the module loads. An actor prepared before that point
    // would find none of these hooks.
    struct SHardHookRegistrar
    {
        SHardHookRegistrar()
        {
            eCMotionActorResource2::SetRenderHookMaker(&HardMakeHook, &HardDeleteHook);
            eCMotionActorResource2::SAnimationHooks Hooks;
            Hooks.m_pfnRegisterMasterActor = &HardRegisterMasterActor;
            Hooks.m_pfnFindMotions         = &HardFindMotions;
            Hooks.m_pfnConvertRagDoll      = &HardConvertRagDoll;
            Hooks.m_pfnPrefetchHook        = &HardPrefetch;
            Hooks.m_pfnHookDependencies    = &HardDependencies;
            eCMotionActorResource2::SetAnimationHooks(Hooks);
        }
    } const s_HardHookRegistrar;

    // Takes the pointer by reference and nulls it, so a second release of the same member does
    // nothing.
    template <typename T> void HardRelease(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }
} // namespace

eCAnimation_HardRenderActor2::eCAnimation_HardRenderActor2() = default;

// Assignment first releases what the object holds, so this relies on the members' default values
// being in place before the body runs.
eCAnimation_HardRenderActor2::eCAnimation_HardRenderActor2(eCAnimation_HardRenderActor2 const & a_Source)
{
    *this = a_Source;
}

// The copy shares the source's buffers and visual by reference count; nothing is duplicated on the
// graphics side. Since the visual is shared, the draw description and stream offsets set through
// one object are also those of the other, which is why Draw and SetupMorphTargets write them again
// before drawing.
eCAnimation_HardRenderActor2 & eCAnimation_HardRenderActor2::operator=(eCAnimation_HardRenderActor2 const & a_Source)
{
    // Without this test the release below would null the very pointers that are about to be
    // copied.
    if (this == &a_Source)
        return *this;
    // The old references must go before the pointers are overwritten. If both objects already
    // share a buffer, the source's own reference keeps it alive meanwhile.
    ReleaseBuffers();
    m_pResource      = a_Source.m_pResource;
    m_pVertexData    = a_Source.m_pVertexData;
    m_pMorphData     = a_Source.m_pMorphData;
    m_pIndexData     = a_Source.m_pIndexData;
    m_pVisual        = a_Source.m_pVisual;
    m_arrBonePalette = a_Source.m_arrBonePalette;
    for (TSU32 i = 0; i < ms_u32MaxLevels; ++i)
        m_aLevels[i] = a_Source.m_aLevels[i];
    m_u32LevelCount   = a_Source.m_u32LevelCount;
    m_arrPrimitives   = a_Source.m_arrPrimitives;
    m_u32MorphTargets = a_Source.m_u32MorphTargets;
    // The pointers above were copied bare; this makes the object a co-owner, matching the releases
    // its destructor will do.
    AddReferences();
    return *this;
}

eCAnimation_HardRenderActor2::~eCAnimation_HardRenderActor2()
{
    Destroy();
}

// Takes one reference for each object present, the exact mirror of ReleaseBuffers. An object added
// to one of the two has to be added to the other.
void eCAnimation_HardRenderActor2::AddReferences()
{
    if (m_pVertexData)
        m_pVertexData->AddReference();
    if (m_pMorphData)
        m_pMorphData->AddReference();
    if (m_pIndexData)
        m_pIndexData->AddReference();
    if (m_pVisual)
        m_pVisual->AddReference();
}

// Covers the four counted objects only. The resource and the primitives' materials are plain
// pointers here, held without a reference.
void eCAnimation_HardRenderActor2::ReleaseBuffers()
{
    HardRelease(m_pVisual);
    HardRelease(m_pVertexData);
    HardRelease(m_pMorphData);
    HardRelease(m_pIndexData);
}

// Brings the object back to an empty state and may be called repeatedly. Create uses it both to
// start afresh and to undo a half-finished build, so a level range or count left standing here
// would leak into the next build.
void eCAnimation_HardRenderActor2::Destroy()
{
    ReleaseBuffers();
    m_pResource = nullptr;
    m_arrBonePalette.RemoveAll();
    m_arrPrimitives.RemoveAll();
    for (eSLevel & Level : m_aLevels)
        Level = eSLevel();
    m_u32LevelCount   = 0;
    m_u32MorphTargets = 0;
}

// Describes stream 0 as the skinned vertex and, for an actor with morph targets, streams 1 to 3 as
// three morph vertices. m_u32MorphTargets must be set beforehand, since it decides whether those
// streams appear. The caller owns the one reference of the result; null means creation failed.
eCGfxVertexDecl * eCAnimation_HardRenderActor2::CreateVertexDeclaration()
{
    using eSElement = eCGfxShared::eSGfxDclElement;
    // The fullest case takes eight elements for stream 0, two for each of three morph streams and
    // the end mark: 15 of the 16 places.
    eSElement aList[16];
    TSU32     u32Count = 0;
    auto      Add      = [&](TSU16 a_u16Stream, TSU16 a_u16Offset, TSU8 a_u8Type, TSU8 a_u8Usage, TSU8 a_u8Index)
    { aList[u32Count++] = eSElement{a_u16Stream, a_u16Offset, a_u8Type, 0, a_u8Usage, a_u8Index}; };
    Add(0, 0, HardDcl_Float3, HardUse_Position, 0);
    Add(0, 12, HardDcl_Float4, HardUse_BlendWeight, 0);
    Add(0, 28, HardDcl_UByte4, HardUse_BlendIndices, 0);
    Add(0, 32, HardDcl_Float3, HardUse_Normal, 0);
    Add(0, 44, HardDcl_Float3, HardUse_Tangent, 0);
    // The tangent sign travels as colour 0, which moves the mesh's real vertex colour to colour 1.
    Add(0, 56, HardDcl_Colour, HardUse_Colour, 0);
    Add(0, 60, HardDcl_Colour, HardUse_Colour, 1);
    Add(0, 64, HardDcl_Float2, HardUse_TexCoord, 0);
    // The number of streams is three however many targets the actor has; the usage index n tells a
    // shader which of the chosen targets it reads.
    if (m_u32MorphTargets != 0)
        for (TSU8 n = 1; n <= 3; ++n)
        {
            Add(n, 0, HardDcl_Float3, HardUse_Position, n);
            // The packed normal delta reads as a colour.
            Add(n, 12, HardDcl_Colour, HardUse_Normal, n);
        }
    // The list is passed without a count, so this end mark is what closes it.
    aList[u32Count++] = g_EndDclElement;
    auto * pDecl      = new eCGfxVertexDecl;
    if (pDecl->Create(aList) != bEResult_Ok)
    {
        pDecl->ReleaseReference();
        return nullptr;
    }
    return pDecl;
}

// Works in two rounds: the first gives every level its range and sums the sizes, the second fills
// the buffers made from those sums. Any earlier content is dropped first, and a failure once the
// visual exists ends in Destroy, so no partly built hook remains.
bEResult eCAnimation_HardRenderActor2::Create(eCMotionActorResource2 * a_pResource)
{
    Destroy();
    // Set before any level is filled, because FillBuffers asks the resource for each primitive's
    // material.
    m_pResource                   = a_pResource;
    AnimKit::Actor const * pActor = a_pResource ? a_pResource->GetActor() : nullptr;
    if (!pActor)
        return bEResult_False;
    m_pVisual = new eCGfxVisual;
    if (m_pVisual->Create() != bEResult_Ok)
    {
        Destroy();
        return bEResult_False;
    }
    m_pVisual->SetCullingMode(eCGfxShared::eECullingMode_CCW);
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
    DrawCall                                  = eCGfxShared::eSGfxDrawCallDesc();
    DrawCall.m_u32DrawKind                    = 1;
    DrawCall.m_enuPrimitiveType               = eCGfxShared::eEPrimitiveType_TriangleList;
    // Must come before the declaration is made and the morph buffer is sized; both depend on this
    // count.
    m_u32MorphTargets                         = a_pResource->GetNumMorphTargets(0);
    if (eCGfxVertexDecl * pDecl = CreateVertexDeclaration())
    {
        m_pVisual->AttachVertexDecl(pDecl);
        pDecl->ReleaseReference();
    }

    // The levels' ranges in the shared buffers.
    TSU32 const u32Levels = pActor->GetNumLods() < ms_u32MaxLevels ? pActor->GetNumLods() : ms_u32MaxLevels;
    if (u32Levels == 0)
    {
        Destroy();
        return bEResult_False;
    }
    TSU32 u32Vertices = 0, u32Indices = 0, u32Primitives = 0;
    // Each level starts where the one before it ended. With 1000 vertices, 600 triangles and 3
    // sub-meshes in level 0, level 1 starts at vertex 1000, index 1800 and primitive 3.
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        AnimKit::Mesh const * pMesh = nullptr;
        for (TSU32 n = 0; n < pActor->GetNumNodes(); ++n)
            if (AnimKit::Mesh const * pNodeMesh = pActor->GetMesh(l, n))
            {
                // One mesh per level: a second one cannot share the level's ranges.
                if (pMesh)
                {
                    Destroy();
                    return bEResult_False;
                }
                pMesh = pNodeMesh;
            }
        eSLevel & Level           = m_aLevels[l];
        Level.m_u32FirstVertex    = u32Vertices;
        Level.m_u32FirstIndex     = u32Indices;
        // A running total above 0xFFFF would be cut by this cast; the check after the loop rejects
        // such an actor as a whole.
        Level.m_u16FirstPrimitive = static_cast<TSU16>(u32Primitives);
        // A level without a mesh keeps its zero counts from Destroy, takes no room in the buffers
        // and is passed over when the levels are filled.
        if (pMesh)
        {
            Level.m_u32VertexCount    = pMesh->GetNumVertices();
            Level.m_u32TriangleCount  = pMesh->GetNumIndices() / 3;
            Level.m_u16PrimitiveCount = static_cast<TSU16>(pMesh->m_arrSubMeshes.size());
        }
        u32Vertices += Level.m_u32VertexCount;
        u32Indices += Level.m_u32TriangleCount * 3;
        u32Primitives += Level.m_u16PrimitiveCount;
    }
    m_u32LevelCount = u32Levels;
    // Buffers of zero size are not attempted, and the primitive total has to fit the 16-bit
    // first-primitive fields.
    if (u32Vertices == 0 || u32Indices == 0 || u32Primitives == 0 || u32Primitives > 0xFFFF)
    {
        Destroy();
        return bEResult_False;
    }

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size   = u32Vertices * g_u32VertexStride;
    VertexDesc.m_u32Usage  = g_u32HardActorUsage;
    VertexDesc.m_enuPool   = g_enuHardActorPool;
    VertexDesc.m_u32Stride = g_u32VertexStride;
    VertexDesc.m_pcLabel   = g_pcHardActorLabel;
    m_pVertexData          = new eCGfxVertexData;
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    // Four bytes per index, as FillBuffers writes TSU32 values and CreateLoD locks by the same
    // factor.
    IndexDesc.m_u32Size   = u32Indices * 4;
    IndexDesc.m_u32Usage  = g_u32HardActorUsage;
    IndexDesc.m_u32Format = 102;
    IndexDesc.m_enuPool   = g_enuHardActorPool;
    IndexDesc.m_pcLabel   = g_pcHardActorLabel;
    m_pIndexData          = new eCGfxIndexData;
    // The index buffer is not tried once the vertex buffer has failed; Destroy below releases both
    // objects in either case.
    bool bMade = m_pVertexData->Create(VertexDesc) == bEResult_Ok && m_pIndexData->Create(IndexDesc) == bEResult_Ok;
    if (bMade && m_u32MorphTargets != 0)
    {
        // Usage, pool and label carry over from the skinned vertices; only size and stride differ.
        // Each target has an entry for each vertex, so 1500 vertices and 4 targets take 1500 * 4 *
        // 16 = 96000 bytes.
        eCGfxShared::eSGfxVertexBufDesc MorphDesc = VertexDesc;
        MorphDesc.m_u32Size                       = u32Vertices * m_u32MorphTargets * g_u32MorphStride;
        MorphDesc.m_u32Stride                     = g_u32MorphStride;
        m_pMorphData                              = new eCGfxVertexData;
        bMade                                     = m_pMorphData->Create(MorphDesc) == bEResult_Ok;
    }
    if (!bMade)
    {
        Destroy();
        return bEResult_False;
    }
    m_pVisual->AttachIndexData(m_pIndexData);
    m_pVisual->AttachVertexData(0, m_pVertexData);
    // One buffer feeds all three morph streams. What tells them apart is the stream offset that
    // SetupMorphTargets sets before a draw.
    if (m_pMorphData)
        for (TSU32 n = 1; n <= 3; ++n)
            m_pVisual->AttachVertexData(n, m_pMorphData);
    // The rising order matters: FillBuffers appends to one common primitive list, and each level's
    // first primitive was counted on the assumption that the lower levels come before it.
    for (TSU16 l = 0; l < u32Levels; ++l)
        if (m_aLevels[l].m_u32VertexCount != 0)
            CreateLoD(*pActor, l);
    if (m_arrPrimitives.IsEmpty())
    {
        Destroy();
        return bEResult_False;
    }
    return bEResult_Ok;
}

// Locks just the part of the shared buffers that belongs to the level, lets FillBuffers write it
// and then does the same for the morph data. Create must have set the level's ranges and made the
// buffers. Besides the buffers it adds to the primitive list and the bone palette, so one build
// runs it once per level.
bool eCAnimation_HardRenderActor2::CreateLoD(AnimKit::Actor const & a_Actor, TSU16 a_u16Level)
{
    if (a_u16Level >= m_u32LevelCount || !m_pVertexData || !m_pIndexData)
        return false;
    eSLevel const & Level     = m_aLevels[a_u16Level];
    TSU8 *          pVertices = nullptr;
    TSU8 *          pIndices  = nullptr;
    // Offsets and sizes are in bytes: a level starting at vertex 1000 is locked from byte 72000.
    if (m_pVertexData->LockBuffer(Level.m_u32FirstVertex * g_u32VertexStride,
                                  Level.m_u32VertexCount * g_u32VertexStride, g_u32HardActorFill,
                                  &pVertices) != bEResult_Ok ||
        !pVertices)
    {
        m_pVertexData->UnlockBuffer();
        return false;
    }
    // Twelve bytes are one triangle of three 4-byte indices. If this lock fails, the vertex buffer
    // locked above must be unlocked as well.
    if (m_pIndexData->LockBuffer(Level.m_u32FirstIndex * 4, Level.m_u32TriangleCount * 12, g_u32HardActorFill,
                                 &pIndices) != bEResult_Ok ||
        !pIndices)
    {
        m_pIndexData->UnlockBuffer();
        m_pVertexData->UnlockBuffer();
        return false;
    }
    // FillBuffers leaves normals and tangents alone when the mesh has none, and skips vertices
    // outside every sub-mesh; these zeros are what such fields end up with.
    std::memset(pVertices, 0, static_cast<std::size_t>(Level.m_u32VertexCount) * g_u32VertexStride);
    TSI32 const iResult = FillBuffers(reinterpret_cast<eSHardVertex *>(pVertices), reinterpret_cast<TSU32 *>(pIndices),
                                      a_Actor, a_u16Level);
    m_pIndexData->UnlockBuffer();
    m_pVertexData->UnlockBuffer();
    if (iResult < 0)
        return false;
    if (m_pMorphData)
    {
        // A level's morph block holds whole targets one after another, each with one entry per
        // vertex of the level. With 4 targets, a level whose first vertex is 1000 has its block at
        // entry 4000, byte 64000.
        TSU32 const u32Bytes = m_u32MorphTargets * Level.m_u32VertexCount * g_u32MorphStride;
        TSU8 *      pMorph   = nullptr;
        if (m_pMorphData->LockBuffer(m_u32MorphTargets * Level.m_u32FirstVertex * g_u32MorphStride, u32Bytes,
                                     g_u32HardActorFill, &pMorph) != bEResult_Ok ||
            !pMorph)
        {
            m_pMorphData->UnlockBuffer();
            return false;
        }
        std::memset(pMorph, 0, u32Bytes);
        auto * pVertices16 = reinterpret_cast<eSHardVertexMorph *>(pMorph);
        // The neutral entry is a zero position delta with the normal bytes at mid-range. Most
        // targets move few vertices, so this has to stand wherever no delta is written.
        for (TSU32 i = 0; i < m_u32MorphTargets * Level.m_u32VertexCount; ++i)
            pVertices16[i].m_au8Normal[0] = pVertices16[i].m_au8Normal[1] = pVertices16[i].m_au8Normal[2] = 128;
        // For levels above the first this writes nothing, and the neutral entries just set remain;
        // the result therefore needs no check.
        FillVertexBufferMorph(pVertices16, a_Actor, a_u16Level, 0);
        m_pMorphData->UnlockBuffer();
    }
    return true;
}

// Writes one level's vertices and indices, and appends one primitive and one palette run for each
// sub-mesh. Both pointers address the start of the level's own range, so all numbers written count
// from the level's first vertex. Returns the node that carries the mesh, or -1 when the level has
// none.
TSI32 eCAnimation_HardRenderActor2::FillBuffers(eSHardVertex * a_pVertices, TSU32 * a_pIndices,
                                                AnimKit::Actor const & a_Actor, TSU16 a_u16Level)
{
    AnimKit::Mesh const * pMesh = nullptr;
    TSI32                 iNode = -1;
    // Keeps the last mesh found; Create has already refused actors with more than one mesh in a
    // level.
    for (TSU32 n = 0; n < a_Actor.GetNumNodes(); ++n)
        if (AnimKit::Mesh const * pNodeMesh = a_Actor.GetMesh(a_u16Level, n))
        {
            pMesh = pNodeMesh;
            iNode = static_cast<TSI32>(n);
        }
    if (!pMesh)
        return -1;
    AnimKit::Mesh const & Mesh     = *pMesh;
    bool const            bSkinned = Mesh.HasSkinning();
    TSU32                 u32Index = 0;
    // Node -> position in the present sub-mesh's bone list (255 for none).
    std::vector<TSU8> arrPaletteOf(a_Actor.GetNumNodes(), ms_u8NoPalette);
    for (AnimKit::SubMesh const & Sub : Mesh.m_arrSubMeshes)
    {
        // Runs backwards so that a bone listed twice ends with its first position: for the list 7,
        // 9, 7 node 7 gets 2 and then 0, node 9 gets 1. Positions from 255 up are left out, as a
        // byte cannot hold them beside the mark for none.
        for (std::size_t b = Sub.m_arrBones.size(); b-- > 0;)
            if (b < ms_u8NoPalette && Sub.m_arrBones[b] < arrPaletteOf.size())
                arrPaletteOf[Sub.m_arrBones[b]] = static_cast<TSU8>(b);
        for (TSU32 k = 0; k < Sub.m_u32NumVertices; ++k)
        {
            TSU32 const           v        = Sub.m_u32StartVertex + k;
            eSHardVertex &        Vertex   = a_pVertices[v];
            AnimKit::Vec3 const & Position = Mesh.m_arrPositions[v];
            Vertex.m_afPosition[0]         = Position.x;
            Vertex.m_afPosition[1]         = Position.y;
            Vertex.m_afPosition[2]         = Position.z;
            if (!Mesh.m_arrNormals.empty())
            {
                Vertex.m_afNormal[0] = Mesh.m_arrNormals[v].x;
                Vertex.m_afNormal[1] = Mesh.m_arrNormals[v].y;
                Vertex.m_afNormal[2] = Mesh.m_arrNormals[v].z;
            }
            Vertex.m_u32TangentSign = 0;
            if (!Mesh.m_arrTangents.empty())
            {
                AnimKit::Vec4 const & Tangent = Mesh.m_arrTangents[v];
                Vertex.m_afTangent[0]         = Tangent.x;
                Vertex.m_afTangent[1]         = Tangent.y;
                Vertex.m_afTangent[2]         = Tangent.z;
                // The sign of w becomes the red channel of a Direct3D colour, so a shader reads 1
                // for a positive or zero w and 0 for a negative one.
                Vertex.m_u32TangentSign       = Tangent.w >= 0.0f ? 0x00FF0000u : 0u;
            }
            Vertex.m_u32Colour = Mesh.m_arrColors.empty() ? 0xFF000000u : Mesh.m_arrColors[v];
            Vertex.m_afUV[0]   = Mesh.m_arrUVs.empty() ? 0.0f : Mesh.m_arrUVs[2 * v];
            Vertex.m_afUV[1]   = Mesh.m_arrUVs.empty() ? 0.0f : Mesh.m_arrUVs[2 * v + 1];
            // All slots are cleared first: an unskinned vertex stops here, and one with fewer
            // influences than slots needs zero weight in the rest.
            for (TSU32 s = 0; s < ms_u32MaxInfluence; ++s)
            {
                Vertex.m_afWeights[s]  = 0.0f;
                Vertex.m_au8Indices[s] = 0;
            }
            if (!bSkinned)
                continue;
            // Influences are stored per original vertex, and several render vertices may refer to
            // the same one. The path is v, then its original vertex, then the start and count in
            // the influence list.
            TSU32 const u32Org   = Mesh.m_arrOrgVertices[v];
            TSU32 const u32First = Mesh.m_arrInfluenceStart[u32Org];
            TSU32       u32Count = Mesh.m_arrInfluenceCount[u32Org];
            // The vertex has a fixed number of slots. The first influences in stored order are
            // kept with their weights unchanged, and the excess is reported to the debug output.
            if (u32Count > ms_u32MaxInfluence)
            {
                char acText[512];
                std::snprintf(acText, sizeof(acText),
                              "eCAnimation_HardRenderActor2::FillBuffers: actor %s : Number of influences for vertex "
                              "%d is %d, Only %d will be taken into consideration.",
                              a_Actor.GetName(), static_cast<int>(v), static_cast<int>(u32Count),
                              static_cast<int>(ms_u32MaxInfluence));
                g_OutputDebugString(acText);
                u32Count = ms_u32MaxInfluence;
            }
            for (TSU32 s = 0; s < u32Count; ++s)
            {
                AnimKit::SkinInfluence const & Influence = Mesh.m_arrInfluences[u32First + s];
                Vertex.m_afWeights[s]                    = Influence.m_fWeight;
                Vertex.m_au8Indices[s] =
                    Influence.m_u32Node < arrPaletteOf.size() ? arrPaletteOf[Influence.m_u32Node] : ms_u8NoPalette;
            }
        }
        // Indices are packed one sub-mesh after another, whereas the primitive below keeps the
        // mesh's own start index. The two agree as long as the sub-meshes lie back to back from
        // index 0.
        for (TSU32 i = 0; i < Sub.m_u32NumIndices; ++i)
            a_pIndices[u32Index++] = Mesh.m_arrIndices[Sub.m_u32StartIndex + i];
        eSHardPrimitive Primitive;
        Primitive.m_u32StartVertex   = Sub.m_u32StartVertex;
        Primitive.m_u32TriangleCount = Sub.m_u32NumIndices / 3;
        Primitive.m_u32StartIndex    = Sub.m_u32StartIndex;
        Primitive.m_u32VertexCount   = Sub.m_u32NumVertices;
        Primitive.m_pMaterial = m_pResource ? m_pResource->EnsureMaterial(Sub.m_u32Material, a_u16Level) : nullptr;
        // Taken before the bones are added, so it is the start of this primitive's run. After a
        // first primitive with 20 bones, a second with 12 gets start 20 and length 12.
        Primitive.m_u16FirstPalette  = static_cast<TSU16>(m_arrBonePalette.GetCount());
        Primitive.m_u16PaletteLength = static_cast<TSU16>(Sub.m_arrBones.size());
        for (std::uint32_t u32Bone : Sub.m_arrBones)
        {
            m_arrBonePalette.Add(static_cast<TSU16>(u32Bone));
            // Clears just the entries this sub-mesh set. Otherwise the next sub-mesh would find
            // positions that belong to another bone list.
            if (u32Bone < arrPaletteOf.size())
                arrPaletteOf[u32Bone] = ms_u8NoPalette;
        }
        m_arrPrimitives.Add(Primitive);
    }
    return iNode;
}

// Unpacks the kit's sparse deltas into the dense morph entries. Positions are 16-bit fractions of
// the target's range: with a minimum of -1 and a maximum of 3, the value 13107 is one fifth of
// 65535 and gives -1 + 4 * 0.2 = -0.2. The caller must have filled the block with neutral entries.
bool eCAnimation_HardRenderActor2::FillVertexBufferMorph(eSHardVertexMorph * a_pMorph, AnimKit::Actor const & a_Actor,
                                                         TSU16 a_u16Level, TSI32)
{
    // The kit's morph deltas number the vertices of the first level's mesh.
    if (a_u16Level != 0 || a_u16Level >= m_u32LevelCount)
        return false;
    TSU32 const                                  u32Vertices = m_aLevels[a_u16Level].m_u32VertexCount;
    AnimKit::Array<AnimKit::MorphTarget> const & arrTargets  = a_Actor.GetMorphTargets();
    // Bounded by m_u32MorphTargets as well, because the buffer was sized from that count and not
    // from the kit's list.
    for (std::size_t t = 0; t < arrTargets.size() && t < m_u32MorphTargets; ++t)
    {
        AnimKit::MorphTarget const & Target = arrTargets[t];
        TSF32 const                  fRange = Target.m_fMax - Target.m_fMin;
        for (AnimKit::MorphDelta const & Delta : Target.m_arrDeltas)
        {
            // A delta for a vertex the level lacks would write past the target's run.
            if (Delta.m_u32Vertex >= u32Vertices)
                continue;
            // Target t begins t times the vertex count into the block: with 1000 vertices, vertex
            // 5 of target 2 is entry 2005.
            eSHardVertexMorph & Vertex = a_pMorph[t * u32Vertices + Delta.m_u32Vertex];
            for (TSU32 a = 0; a < 3; ++a)
            {
                Vertex.m_afPosition[a] =
                    Target.m_fMin + fRange * static_cast<TSF32>(Delta.m_au16Position[a]) / 65535.0f;
                Vertex.m_au8Normal[a] = Delta.m_au8Normal[a];
            }
            Vertex.m_au8Normal[3] = 0;
        }
    }
    return true;
}

// A level that was not built answers 0, which lets callers use this as their range check for level
// and primitive together.
TSU16 eCAnimation_HardRenderActor2::GetNumOfPrimitives(TSU16 a_u16Level) const
{
    return a_u16Level < m_u32LevelCount ? m_aLevels[a_u16Level].m_u16PrimitiveCount : static_cast<TSU16>(0);
}

// Null stands for an index out of range as well as for a primitive without a material.
eCMaterialResource2 * eCAnimation_HardRenderActor2::GetPrimitiveMaterial(TSU16 a_u16Level, TSU16 a_u16Primitive) const
{
    if (a_u16Primitive >= GetNumOfPrimitives(a_u16Level))
        return nullptr;
    TSI32 const iIndex = m_aLevels[a_u16Level].m_u16FirstPrimitive + a_u16Primitive;
    return iIndex < m_arrPrimitives.GetCount() ? m_arrPrimitives[iIndex].m_pMaterial : nullptr;
}

// Draws one primitive of the instance's current level. The shader is shared through the material,
// so bone matrices, morph weights and opacity must all be set before RenderPrimitive runs the
// passes. Whatever is not ready yet makes the call return without drawing, and a later call tries
// again.
void eCAnimation_HardRenderActor2::Render(eCWrapper_emfx3ActorInstance & a_Wrapper, TSU16 a_u16Primitive,
                                          eCIlluminated_PS * a_pIlluminated, TSI32 a_iMaterialSwitch,
                                          TSU8 a_u8VisualState, bool a_bZPass, TSF32 a_fOpacity)
{
    AnimKit::ActorInstance * pInstance = a_Wrapper.GetInstance();
    if (!pInstance || !m_pResource || !m_pVisual)
        return;
    // Only built levels are drawn.
    TSU32 const u32Level = pInstance->GetLod() < m_u32LevelCount ? pInstance->GetLod() : 0;
    // A lazy request need not have finished on return, so the state is checked right after it.
    m_pResource->RequestData(eEResourceLoadMode_Lazy);
    if (m_pResource->GetResourceState() != eEResourceState_Loaded)
        return;
    // A depth pass gets no illumination, even when the caller supplies one.
    eSShaderMaterialIllumination * pIllumination =
        !a_bZPass && a_pIlluminated ? &a_pIlluminated->GetShaderMaterialIllumination() : nullptr;
    eSLevel const & Level = m_aLevels[u32Level];
    if (a_u16Primitive >= Level.m_u16PrimitiveCount ||
        Level.m_u16FirstPrimitive + a_u16Primitive >= m_arrPrimitives.GetCount())
        return;
    eSHardPrimitive const & Primitive = m_arrPrimitives[Level.m_u16FirstPrimitive + a_u16Primitive];
    eCMaterialResource2 *   pMaterial = Primitive.m_pMaterial;
    if (!pMaterial)
        return;
    pMaterial->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pShader = pMaterial->GetShader();
    // A material made in memory (Static) holds its shader as a loaded one does.
    if (!(pMaterial->IsDataLoaded() || pMaterial->IsStatic()) || !pShader)
        return;
    // Indexed by the actor's node number, the same number the bone palette stores.
    bTValArray<bCMatrix> const & arrMatrices = a_Wrapper.GetRenderMatrices();
    bool                         bFits =
        Primitive.m_u16PaletteLength <= pShader->GetMaxBoneMatrixCount() &&
        static_cast<TSI32>(Primitive.m_u16FirstPalette) + Primitive.m_u16PaletteLength <= m_arrBonePalette.GetCount();
    // Every node the run names must have a matrix before the first is set, so that no draw starts
    // with part of its bones.
    for (TSU16 k = 0; bFits && k < Primitive.m_u16PaletteLength; ++k)
        bFits = m_arrBonePalette[Primitive.m_u16FirstPalette + k] < arrMatrices.GetCount();
    if (!bFits)
    {
        // The shader's bone registers cannot take the run, or the character lacks a matrix it names.
        if (!m_bReportedPalette)
        {
            char acText[512];
            std::snprintf(acText, sizeof(acText),
                          "eCAnimation_HardRenderActor2::Render: %s : a primitive's bone palette of %u does not fit "
                          "the material's %d bones or the actor's %d nodes; it is not drawn.",
                          m_pResource->GetFileTitleA().GetText(), static_cast<unsigned>(Primitive.m_u16PaletteLength),
                          static_cast<int>(pShader->GetMaxBoneMatrixCount()), static_cast<int>(arrMatrices.GetCount()));
            g_OutputDebugString(acText);
            m_bReportedPalette = true;
        }
        return;
    }
    // Slot k receives the matrix of the k-th bone in the run, the same k that FillBuffers stored
    // as the vertices' blend index. The order of the run must therefore never change after the
    // vertices are written.
    for (TSU16 k = 0; k < Primitive.m_u16PaletteLength; ++k)
        pShader->SetBoneMatrix(k, arrMatrices[m_arrBonePalette[Primitive.m_u16FirstPalette + k]]);
    bCVector vecWeights(0.0f, 0.0f, 0.0f);
    if (m_u32MorphTargets != 0)
        SetupMorphTargets(a_Wrapper, static_cast<TSU16>(u32Level), vecWeights);
    // Sent even when the actor has no targets: zeros keep weights set for an earlier draw from
    // staying in the shader.
    pShader->SetMorphTargetWeights(vecWeights);
    pShader->SetGlobalAlpha(a_fOpacity, 0);
    RenderPrimitive(Primitive, static_cast<TSI32>(u32Level), pIllumination, a_iMaterialSwitch, a_u8VisualState);
}

// Turns level-relative numbers into a draw from the shared buffers. For a level with first index
// 1800 and first vertex 1000, a primitive starting at index 300 is read from index 2100, and 1000
// is added to each index value. The callers have already checked the level and the visual.
void eCAnimation_HardRenderActor2::Draw(eSHardPrimitive const & a_Primitive, TSI32 a_iLevel)
{
    eSLevel const &                  Level    = m_aLevels[a_iLevel];
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
    DrawCall.m_u32DrawKind                    = 1;
    DrawCall.m_enuPrimitiveType               = eCGfxShared::eEPrimitiveType_TriangleList;
    DrawCall.m_u32PrimitiveCount              = a_Primitive.m_u32TriangleCount;
    DrawCall.m_u32StartIndex                  = Level.m_u32FirstIndex + a_Primitive.m_u32StartIndex;
    DrawCall.m_u32VertexCount                 = a_Primitive.m_u32VertexCount;
    DrawCall.m_u32MinVertexIndex              = a_Primitive.m_u32StartVertex;
    DrawCall.m_u32StartVertex                 = a_Primitive.m_u32StartVertex;
    // The stored indices count from the level's own first vertex.
    DrawCall.m_iBaseVertexIndex = static_cast<TSI32>(Level.m_u32FirstVertex);
    m_pVisual->Execute();
}

// Runs the shader's passes with one draw each. GetPasses comes first, as it prepares and counts
// what ExecutePass then takes by number; a pass the shader refuses is skipped and the others still
// draw.
void eCAnimation_HardRenderActor2::RenderPrimitive(eSHardPrimitive const & a_Primitive, TSI32 a_iLevel,
                                                   eSShaderMaterialIllumination * a_pIllumination,
                                                   TSI32 a_iMaterialSwitch, TSU8 a_u8VisualState)
{
    eCShaderBase * pShader = a_Primitive.m_pMaterial ? a_Primitive.m_pMaterial->GetShader() : nullptr;
    if (!pShader || !m_pVisual || a_iLevel < 0 || static_cast<TSU32>(a_iLevel) >= m_u32LevelCount)
        return;
    eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance();
    // In a special pass the shader executes a single pass of its own; material switch,
    // illumination and visual state play no part.
    if (pAdmin && pAdmin->IsInSpecialPass())
    {
        if (pShader->ExecuteSpecialPass(false))
            Draw(a_Primitive, a_iLevel);
        return;
    }
    TSI32 const iPasses = pShader->GetPasses(a_iMaterialSwitch, a_pIllumination, 0, false, a_u8VisualState);
    for (TSI32 i = 0; i < iPasses; ++i)
        if (pShader->ExecutePass(i))
            Draw(a_Primitive, a_iLevel);
}

void eCAnimation_HardRenderActor2::ChooseMorphTargets(TSF32 const * a_pfWeights, TSU32 a_u32Targets,
                                                      TSU32 (&a_au32Target)[3], TSF32 (&a_afWeight)[3])
{
    for (TSU32 k = 0; k < 3; ++k)
    {
        a_au32Target[k] = 0;
        a_afWeight[k]   = 0.0f;
    }
    // The entry to replace changes only when an entry is replaced.
    TSU32 u32Smallest = 0;
    for (TSU32 t = 0; t < a_u32Targets; ++t)
    {
        // Written as a negated comparison so that a weight that is not a number is skipped too.
        // Equal weights keep the earlier target.
        if (!(a_pfWeights[t] > a_afWeight[u32Smallest]))
            continue;
        a_au32Target[u32Smallest] = t;
        a_afWeight[u32Smallest]   = a_pfWeights[t];
        u32Smallest               = 0;
        for (TSU32 e = 1; e < 3; ++e)
            if (a_afWeight[e] < a_afWeight[u32Smallest])
                u32Smallest = e;
    }
}

// Chooses the strongest targets of the instance and points streams 1 to 3 at their runs in the
// morph buffer. Weight k and stream k + 1 must belong to the same target. On an early return the
// caller's weights stay as they were, which in Render means zero.
void eCAnimation_HardRenderActor2::SetupMorphTargets(eCWrapper_emfx3ActorInstance & a_Wrapper, TSU16 a_u16Level,
                                                     bCVector & a_vecWeights)
{
    AnimKit::ActorInstance * pInstance = a_Wrapper.GetInstance();
    if (!pInstance || a_u16Level >= m_u32LevelCount || !m_pVisual)
        return;
    AnimKit::MorphSetupInstance & Morph = pInstance->GetMorphSetup();
    // The smaller count holds: the weight list must not be read past its end, nor a target chosen
    // that the buffer lacks.
    TSU32 const u32Targets = Morph.GetNumTargets() < m_u32MorphTargets ? Morph.GetNumTargets() : m_u32MorphTargets;
    TSU32       au32Target[3];
    TSF32       afWeight[3];
    ChooseMorphTargets(Morph.GetWeights(), u32Targets, au32Target, afWeight);
    eSLevel const & Level = m_aLevels[a_u16Level];
    a_vecWeights          = bCVector(afWeight[0], afWeight[1], afWeight[2]);
    // The offset is in bytes: in level 0 with 1000 vertices, target 3 starts at entry 3000, byte
    // 48000.
    for (TSU32 k = 0; k < 3; ++k)
        m_pVisual->SetStreamOffset(
            k + 1,
            (m_u32MorphTargets * Level.m_u32FirstVertex + au32Target[k] * Level.m_u32VertexCount) * g_u32MorphStride);
}

// One failed material does not stop the loop, so the rest are still requested; the result is false
// if any of them failed. Primitives without a material do not count as failures.
bool eCAnimation_HardRenderActor2::Prefetch(TSI32 a_iUserValue)
{
    bool bAll = true;
    for (TSI32 i = 0; i < m_arrPrimitives.GetCount(); ++i)
        if (eCMaterialResource2 * pMaterial = m_arrPrimitives[i].m_pMaterial)
            if (pMaterial->PrefetchData(a_iUserValue, nullptr, eEResourceLoadMode_Lazy) == eEResourceState_Failed)
                bAll = false;
    return bAll;
}

// Adds one name per primitive with a material, so a material shared by several primitives or
// levels appears several times. The two other arrays are left untouched.
void eCAnimation_HardRenderActor2::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                                   bTObjArray<eCTemplateEntityProxy> &)
{
    for (TSI32 i = 0; i < m_arrPrimitives.GetCount(); ++i)
        if (eCMaterialResource2 * pMaterial = m_arrPrimitives[i].m_pMaterial)
        {
            bCString const & strName = pMaterial->GetFileTitleA();
            // An empty title is added as it is, because an extension alone would look like a file
            // name.
            a_arrResources.Add(strName.IsEmpty() ? strName : strName + pMaterial->GetCompiledExt());
        }
}
