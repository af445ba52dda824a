// eCMeshResource2: drawing the sub-meshes, the depth-only and radiosity
// passes, and the render instances with hardware instancing.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsamplerimages.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"

namespace
{
    // One reader serves all meshes. It starts as ReadIlluminationKeys and is never null, because
    // SetIlluminationKeyReader turns null back into that default, so AddRenderInstance calls it
    // without a test.
    eCMeshResource2::eFIlluminationKeys g_pfnReadKeys = &eCMeshResource2::ReadIlluminationKeys;

    // The sub-mesh's material is Loaded and has a shader: that shader, else null.
    eCShaderBase * LoadedShader(eCSubMesh const & a_SubMesh)
    {
        // Null covers three cases: no material, a material still loading, and a loaded one without
        // a shader. The depth and radiosity passes skip such a sub-mesh rather than fail the whole
        // mesh.
        eCMaterialResource2 * pMaterial = a_SubMesh.GetMaterial();
        return pMaterial && pMaterial->IsDataLoaded() ? pMaterial->GetShader() : nullptr;
    }

    // The shaders read lightmap slot i from the admin's lightmap sampler i.
    void HandLightmap(eCGfxImageData * a_pImage, TSU8 a_u8Slot)
    {
        // Without an admin the image is dropped silently; BindLightmaps still reports 1 in that
        // case.
        if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
            pAdmin->SetLightmap(a_pImage, a_u8Slot);
    }

    // Assigns a fresh description first, so that no range or base vertex of an earlier draw
    // survives in the visual's shared one. The ranges set afterwards count primitives as indices /
    // 3, which holds only for the triangle list chosen here.
    void ResetDrawCall(eCGfxVisual & a_Visual)
    {
        eCGfxShared::eSGfxDrawCallDesc & DrawCall = a_Visual.AccessDrawCallDescription();
        DrawCall                                  = eCGfxShared::eSGfxDrawCallDesc();
        DrawCall.m_u32DrawKind                    = 1;
        DrawCall.m_enuPrimitiveType               = eCGfxShared::eEPrimitiveType_TriangleList;
    }

    // The range of hierarchy node a_u32Node of the sub-mesh: node 0 (and a
    // node the hierarchy does not hold) is the whole sub-mesh.
    void SetRange(eCGfxVisual & a_Visual, eCSubMesh const & a_SubMesh, TSU32 a_u32Node = 0)
    {
        // Writes only the range fields; the draw kind and primitive type must already stand, so
        // ResetDrawCall comes first.
        eCGfxShared::eSGfxDrawCallDesc & DrawCall = a_Visual.AccessDrawCallDescription();
        DrawCall.m_u32MinVertexIndex              = a_SubMesh.GetFirstVertex();
        DrawCall.m_u32VertexCount                 = a_SubMesh.GetVertexCount();
        DrawCall.m_u32StartIndex                  = a_SubMesh.GetFirstIndex();
        DrawCall.m_u32PrimitiveCount              = a_SubMesh.GetIndexCount() / 3;
        DrawCall.m_iBaseVertexIndex               = 0;
        eCSubMesh::bCHierarchy const & Tree       = a_SubMesh.GetHierarchy();
        // The vertex range set above stays that of the whole sub-mesh, which also covers the
        // vertices of any node's triangles.
        if (a_u32Node != 0 && a_u32Node < Tree.GetNodeCount())
        {
            auto const & Node            = Tree.GetNode(a_u32Node);
            DrawCall.m_u32StartIndex     = a_SubMesh.GetFirstIndex() + Node.m_Value;
            // A node's value is its index offset within the sub-mesh, and its skip link names the
            // node whose offset ends the range. With first index 300, node offset 60 and skip node
            // offset 150, the draw starts at index 360 and has (150 - 60) / 3 = 30 triangles. The
            // skip link must name a node the hierarchy holds.
            DrawCall.m_u32PrimitiveCount = (Tree.GetNode(Node.m_u32Skip).m_Value - Node.m_Value) / 3;
        }
    }
} // namespace

void eCMeshResource2::ReadIlluminationKeys(eSShaderMaterialIllumination const * a_pIllumination,
                                           eSIlluminationKeys &                 a_Keys)
{
    // Clearing first means a null record yields the defaults (identity 0, scale 1, counts 0) and
    // not whatever the caller's structure held.
    a_Keys = eSIlluminationKeys();
    if (!a_pIllumination)
        return;
    eSShaderMaterialIllumination const & Record = *a_pIllumination;
    // Any one of the three is enough. Static harmonics leave both light counts at 0, so copies of
    // such a record may still share a batch with each other, whereas static lights or a
    // switched-off directional light also end the batch after each copy.
    bool const                           bOwnLighting =
        Record.m_u8StaticLightCount != 0 || Record.m_bHasStaticSH || Record.m_u8NoDirectionalLight;
    // Two plain records that point to one light list get equal identities and can be batched if
    // their scales match too. Give one of them a static light and its identity becomes its own
    // address, which parts it from the other.
    a_Keys.m_u64Identity        = static_cast<TSU64>(bOwnLighting ? reinterpret_cast<std::uintptr_t>(a_pIllumination)
                                                                  : reinterpret_cast<std::uintptr_t>(Record.m_pLightList));
    a_Keys.m_fScale             = Record.m_fOutdoorFactor;
    a_Keys.m_au32LightCounts[0] = Record.m_u8NoDirectionalLight;
    a_Keys.m_au32LightCounts[1] = Record.m_u8StaticLightCount;
}

void eCMeshResource2::SetIlluminationKeyReader(eFIlluminationKeys a_pfnReader)
{
    // Affects only copies queued from now on; those already in a queue keep the keys they were
    // given.
    g_pfnReadKeys = a_pfnReader ? a_pfnReader : &ReadIlluminationKeys;
}

// Hands over slot by slot and gives up at the first image without data. Slot 0 may therefore
// already be with the admin when slot 1 makes the result 0: callers must go by the result, not by
// what the admin holds.
eEShaderMaterialLightmapCombi eCMeshResource2::BindLightmaps(eEResourceLoadMode a_enuMode)
{
    eEShaderMaterialLightmapCombi enuResult = 0;
    for (TSU8 u8Slot = 0; u8Slot < 2; ++u8Slot)
    {
        eCImageResource2 * pLightmap = m_arrLightmaps[u8Slot];
        // An unnamed or absent lightmap is passed over and does not spoil the result: one usable
        // slot out of two still gives 1.
        if (!pLightmap || !pLightmap->Exists())
            continue;
        // The request comes before the test for data, so a lazy caller that gets 0 now has at
        // least asked for the image and can succeed in a later frame.
        pLightmap->RequestData(a_enuMode);
        if (!pLightmap->GetImageData())
            return 0;
        HandLightmap(pLightmap->GetImageData(), u8Slot);
        enuResult = 1;
    }
    return enuResult;
}

bool eCMeshResource2::Render(bCMatrix const * a_pWorld, TSI32 a_iSubMesh, TSU32 a_u32Node, TSI32 a_iPassArgument,
                             eSShaderMaterialIllumination * a_pIllumination, TSF32 const * a_pfAlpha,
                             TSU8 a_u8ByteArgument)
{
    // Only the visual is tested here, not the load state. True means the walk was made, not that
    // something was drawn: a sub-mesh number past the end matches nothing and still returns true.
    if (!m_pVisual)
        return false;
    eEShaderMaterialLightmapCombi const enuCombination = BindLightmaps(eEResourceLoadMode_Lazy);
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
        if (a_iSubMesh < 0 || a_iSubMesh == i)
            m_arrSubMeshes[i].Render(this, a_u32Node, a_iPassArgument, enuCombination, a_pIllumination, a_pfAlpha,
                                     a_pWorld, false, a_u8ByteArgument);
    return true;
}

// With a sub-mesh number the node range is honoured; with a negative number the node is ignored,
// since whole sub-meshes are merged. A null world matrix leaves the matrix and alpha the shaders
// already have.
bool eCMeshResource2::RenderZPass(bCMatrix const * a_pWorld, TSI32 a_iSubMesh, TSU32 a_u32Node, bool a_bFlag)
{
    if (!IsDataLoaded() || !m_pVisual)
        return false;
    // The instanced draws switch stream 3 on; a plain draw must not read per-instance data, so it
    // is switched off before anything is drawn.
    m_pVisual->EnableStream(3, false);
    ResetDrawCall(*m_pVisual);
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
    if (a_iSubMesh >= 0)
    {
        if (a_iSubMesh >= m_arrSubMeshes.GetCount())
            return true;
        eCShaderBase * pShader = LoadedShader(m_arrSubMeshes[a_iSubMesh]);
        if (!pShader)
            return true;
        if (a_pWorld)
        {
            pShader->SetWorldMatrix(*a_pWorld, 0);
            pShader->SetGlobalAlpha(1.0f, 0);
        }
        SetRange(*m_pVisual, m_arrSubMeshes[a_iSubMesh], a_u32Node);
        if (pShader->ExecuteSpecialPass(a_bFlag))
            m_pVisual->Execute();
        return true;
    }
    // Consecutive opaque sub-meshes become one draw: their ranges follow each other.
    eCShaderBase * pLastOpaque = nullptr;
    // True while the draw description holds a range that is not drawn yet. Flush clears it even
    // when the shader's pass fails, so the next sub-mesh opens a new range and does not extend the
    // failed one.
    bool           bPending    = false;
    auto           Flush       = [&]()
    {
        if (bPending && pLastOpaque && pLastOpaque->ExecuteSpecialPass(a_bFlag))
            m_pVisual->Execute();
        bPending = false;
    };
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
    {
        eCSubMesh const & SubMesh = m_arrSubMeshes[i];
        eCShaderBase *    pShader = LoadedShader(SubMesh);
        if (!pShader)
            continue;
        // Every shader gets the matrix, although a merged run is drawn with one shader only: which
        // one is last in the run is not known until the run ends.
        if (a_pWorld)
        {
            pShader->SetWorldMatrix(*a_pWorld, 0);
            pShader->SetGlobalAlpha(1.0f, 0);
        }
        bool const bBlended = pShader->IsBlended();
        bool const bMasked  = pShader->IsMasked();
        // An opaque sub-mesh extends the run, and its shader takes over the draw. A blended or
        // masked one must end the run first, before the draw description is overwritten below.
        if (!bBlended && !bMasked)
            pLastOpaque = pShader;
        else
            Flush();
        if (bBlended)
            continue;
        if (!bPending)
        {
            DrawCall.m_u32StartIndex     = SubMesh.GetFirstIndex();
            DrawCall.m_u32MinVertexIndex = SubMesh.GetFirstVertex();
            DrawCall.m_u32VertexCount    = 0;
            DrawCall.m_u32PrimitiveCount = 0;
            bPending                     = true;
        }
        // Two opaque neighbours with indices 0-299 and 300-449 give start 0 and 100 + 50 = 150
        // triangles in one draw. The sums are right only because the vertex and index ranges
        // adjoin.
        DrawCall.m_u32VertexCount += SubMesh.GetVertexCount();
        DrawCall.m_u32PrimitiveCount += SubMesh.GetIndexCount() / 3;
        // A masked sub-mesh needs its own shader for the cut-out, so its range, opened just above
        // after the flush, is drawn at once and closed again.
        if (bMasked)
        {
            if (pShader->ExecuteSpecialPass(a_bFlag))
                m_pVisual->Execute();
            bPending = false;
        }
    }
    Flush();
    return true;
}

// Sub-meshes without a loaded shader do not count against batching, as RenderZPassInstances skips
// them too. A mesh with no loaded shader at all gives false.
bool eCMeshResource2::CanBatchDepthPass() const
{
    bool bAny = false;
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
    {
        eCShaderBase const * pShader = LoadedShader(m_arrSubMeshes[i]);
        if (!pShader)
            continue;
        if (pShader->IsBlended() || !pShader->HasInstancedSpecialPass() || pShader->GetMaxInstanceCount() < 2)
            return false;
        bAny = true;
    }
    return bAny;
}

bool eCMeshResource2::RenderZPassInstances()
{
    if (!IsDataLoaded() || !m_pVisual)
        return false;
    // The smallest capacity has to hold for the whole mesh, because each sub-mesh draws the same
    // batch of copies. With shaders of 60 and 40 copies, 100 depth copies are drawn as 40, 40 and
    // 20.
    TSI32 const iCount      = m_arrRenderInstances.GetCount();
    TSU32       u32Capacity = 0;
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
        if (eCShaderBase const * pShader = LoadedShader(m_arrSubMeshes[i]))
        {
            TSU32 const u32Shader = pShader->GetMaxInstanceCount();
            u32Capacity           = u32Capacity == 0 ? u32Shader : std::min(u32Capacity, u32Shader);
        }
    // Nothing queued, or no shader able to take a copy, counts as done. Stopping at capacity 0
    // also keeps the batch loop below from running without progress.
    if (iCount == 0 || u32Capacity == 0)
        return true;
    ResetDrawCall(*m_pVisual);
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
    // The Draw lambda captures these three by reference, so it works on whichever batch the loop
    // has set up when it is called.
    TSI32                            iBegin   = 0;
    TSI32                            iEnd     = 0;
    TSU32                            u32Batch = 0;
    // One draw of the pending range for the batch [iBegin, iEnd).
    auto const Draw = [&](eCShaderBase & a_Shader)
    {
        // Slots are counted apart from queue positions, since copies without the depth flag may
        // lie inside the batch. Copies flagged yes, no, yes fill slots 0 and 1, which matches a
        // batch count of 2.
        TSU32 u32Slot = 0;
        for (TSI32 j = iBegin; j < iEnd; ++j)
            if (m_arrRenderInstances[j].m_bDepth)
            {
                a_Shader.SetWorldMatrix(m_arrRenderInstances[j].m_matWorld, static_cast<TSI32>(u32Slot));
                a_Shader.SetGlobalAlpha(1.0f, static_cast<TSI32>(u32Slot));
                ++u32Slot;
            }
        // The matrices must be in their slots before the pass is set up. They are written anew for
        // each draw because each sub-mesh may draw with another shader.
        if (a_Shader.ExecuteSpecialPass(true))
        {
            m_pVisual->EnableStream(3, true);
            // The low bits carry the number of copies: a batch of 20 gives 0x40000014. The
            // frequencies go back to 1 right after the draw, or later plain draws of this visual
            // would repeat their geometry as well.
            for (TSU32 s = 0; s < 3; ++s)
                m_pVisual->SetStreamSourceFrequency(s, 0x40000000u | u32Batch);
            m_pVisual->Execute();
            for (TSU32 s = 0; s < 3; ++s)
                m_pVisual->SetStreamSourceFrequency(s, 1);
            return;
        }
        // The plain pass, one copy at a time; a pass that cannot be set up
        // for one copy is not for the next either.
        m_pVisual->EnableStream(3, false);
        for (TSI32 j = iBegin; j < iEnd; ++j)
        {
            if (!m_arrRenderInstances[j].m_bDepth)
                continue;
            a_Shader.SetWorldMatrix(m_arrRenderInstances[j].m_matWorld, 0);
            a_Shader.SetGlobalAlpha(1.0f, 0);
            if (!a_Shader.ExecuteSpecialPass(false))
                return;
            m_pVisual->Execute();
        }
    };
    while (iEnd < iCount)
    {
        iBegin = iEnd;
        // Moves over copies that draw their own depth, so a batch begins at a flagged one; if none
        // is left, the work is finished.
        while (iBegin < iCount && !m_arrRenderInstances[iBegin].m_bDepth)
            ++iBegin;
        if (iBegin == iCount)
            break;
        iEnd     = iBegin;
        u32Batch = 0;
        // Counts flagged copies only, while the end moves over unflagged ones too. The end always
        // advances by at least one, as the capacity is not 0, so the outer loop ends.
        while (iEnd < iCount && u32Batch < u32Capacity)
            if (m_arrRenderInstances[iEnd++].m_bDepth)
                ++u32Batch;
        // The sub-mesh walk of RenderZPass for all sub-meshes.
        eCShaderBase * pLastOpaque = nullptr;
        bool           bPending    = false;
        auto const     Flush       = [&]()
        {
            if (bPending && pLastOpaque)
                Draw(*pLastOpaque);
            bPending = false;
        };
        for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
        {
            eCSubMesh const & SubMesh = m_arrSubMeshes[i];
            eCShaderBase *    pShader = LoadedShader(SubMesh);
            if (!pShader)
                continue;
            bool const bBlended = pShader->IsBlended();
            bool const bMasked  = pShader->IsMasked();
            if (!bBlended && !bMasked)
                pLastOpaque = pShader;
            else
                Flush();
            if (bBlended)
                continue;
            if (!bPending)
            {
                DrawCall.m_u32StartIndex     = SubMesh.GetFirstIndex();
                DrawCall.m_u32MinVertexIndex = SubMesh.GetFirstVertex();
                DrawCall.m_u32VertexCount    = 0;
                DrawCall.m_u32PrimitiveCount = 0;
                bPending                     = true;
            }
            // Ranges merge by the same rule as in RenderZPass. The description keeps its range
            // while Draw runs, so the one-by-one fallback can execute it again for each copy.
            DrawCall.m_u32VertexCount += SubMesh.GetVertexCount();
            DrawCall.m_u32PrimitiveCount += SubMesh.GetIndexCount() / 3;
            if (bMasked)
            {
                Draw(*pShader);
                bPending = false;
            }
        }
        Flush();
    }
    return true;
}

// Returns false when the data, the visual or the named image is missing. A sub-mesh number out of
// range, negative ones included, or a shader not loaded draws nothing and returns true: here a
// negative number does not mean all sub-meshes.
bool eCMeshResource2::RenderRadiosityPass(bCMatrix const & a_matWorld, TSI32 a_iPass, TSI32 a_iSubMesh, TSU32 a_u32Node,
                                          eSShaderMaterialIllumination * a_pIllumination)
{
    if (!IsDataLoaded() || !m_pVisual)
        return false;
    eERadiosityLightmapType enuType = 0;
    if (a_iPass > 0)
    {
        if (m_strLightmapName.IsEmpty())
            return false;
        // Pass 1 reads "<name>_Rad0.dds", pass 2 "<name>_Rad1.dds". The image goes to slot 1, and
        // slot 0 is left as it was.
        eCImageResource2 * pImage = eCResource2::GetImage(
            bCString::GetFormattedString("%s_Rad%i.dds", m_strLightmapName.GetText(), a_iPass - 1));
        if (!pImage || !pImage->Exists())
            return false;
        pImage->RequestData(eEResourceLoadMode_Direct);
        HandLightmap(pImage->GetImageData(), 1);
        enuType = 2;
    }
    else
    {
        // Pass 0 gives type 1 with lightmaps and 0 without; a negative pass gives 4 and 3 for the
        // same two cases.
        enuType = BindLightmaps(eEResourceLoadMode_Direct) == 1 ? 1 : 0;
        if (a_iPass < 0)
            enuType += 3;
    }
    ResetDrawCall(*m_pVisual);
    if (a_iSubMesh < 0 || a_iSubMesh >= m_arrSubMeshes.GetCount())
        return true;
    eCShaderBase * pShader = LoadedShader(m_arrSubMeshes[a_iSubMesh]);
    if (!pShader)
        return true;
    pShader->SetWorldMatrix(a_matWorld, 0);
    SetRange(*m_pVisual, m_arrSubMeshes[a_iSubMesh], a_u32Node);
    // An offline pass draws each material once: its images are loaded now,
    // not queued (a queued texture would draw black).
    eSColorSrcSamplerImages::SetLoadingDirectly(true);
    // The switch for direct loading is shared by all materials, so it is on for this one call
    // only. The prefetch has to precede the pass that uses the images.
    pShader->Prefetch(0);
    eSColorSrcSamplerImages::SetLoadingDirectly(false);
    // The object's own light, for the pass's shaders to read; forgotten
    // after the draw, so that no later object is lit with it.
    eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance();
    if (pAdmin)
        pAdmin->SetRadiosityIllumination(a_pIllumination);
    if (pShader->ExecuteRadiosityPass(enuType))
        m_pVisual->Execute();
    if (pAdmin)
        pAdmin->SetRadiosityIllumination(nullptr);
    return true;
}

void eCMeshResource2::AddRenderInstance(bCMatrix const & a_matWorld, TSI32 a_iPassArgument,
                                        eSShaderMaterialIllumination * a_pIllumination, TSU8 a_u8ByteArgument,
                                        bool a_bDepth)
{
    // The illumination is kept as a pointer and handed to the material when the copy is drawn, so
    // the record must live until the queue has been executed or cleared. A refused copy leaves no
    // entry and no report.
    if (!IsDataLoaded() || !a_pIllumination)
        return;
    eSRenderInstance & Instance = m_arrRenderInstances.AddNew();
    Instance.m_matWorld         = a_matWorld;
    Instance.m_iPassArgument    = a_iPassArgument;
    Instance.m_pIllumination    = a_pIllumination;
    Instance.m_u8ByteArgument   = a_u8ByteArgument;
    Instance.m_bDepth           = a_bDepth;
    g_pfnReadKeys(a_pIllumination, Instance.m_Keys);
}

// Puts copies that can share a batch next to each other, as ExecuteRenderInstances only compares
// neighbours. Copies with equal keys may change places, because std::sort is not stable.
void eCMeshResource2::SortRenderInstances()
{
    TSI32 const iCount = m_arrRenderInstances.GetCount();
    if (iCount < 2)
        return;
    // The keys go into a small array, which is sorted (or found in order
    // already, as the copies of one mesh mostly are) in place of the
    // records; the records then move once. Records equal in the four keys
    // are ordered by their scale last, so that those of one scale, which
    // share a batch, lie together.
    struct SOrder
    {
        TSU64 m_u64Identity;
        TSI32 m_iPassArgument;
        TSI32 m_iByteArgument;
        // Holds the static light count only. The directional switch needs no place here: a record
        // with it set has its own address as identity, so equal identities already agree on it.
        TSU32 m_u32LightCount;
        TSF32 m_fScale;
        TSI32 m_iRecord;
    };
    // Compares strictly, so equal records yield false both ways. std::sort requires this, and the
    // check for an ordered queue relies on it to accept equal neighbours.
    auto const Before = [](SOrder const & a_Left, SOrder const & a_Right)
    {
        if (a_Left.m_u64Identity != a_Right.m_u64Identity)
            return a_Left.m_u64Identity < a_Right.m_u64Identity;
        if (a_Left.m_iPassArgument != a_Right.m_iPassArgument)
            return a_Left.m_iPassArgument < a_Right.m_iPassArgument;
        if (a_Left.m_iByteArgument != a_Right.m_iByteArgument)
            return a_Left.m_iByteArgument < a_Right.m_iByteArgument;
        if (a_Left.m_u32LightCount != a_Right.m_u32LightCount)
            return a_Left.m_u32LightCount < a_Right.m_u32LightCount;
        return a_Left.m_fScale < a_Right.m_fScale;
    };
    auto const OrderOf = [this](TSI32 a_iRecord)
    {
        eSRenderInstance const &   Instance = m_arrRenderInstances[a_iRecord];
        eSIlluminationKeys const & Keys     = Instance.m_Keys;
        // The byte argument is ordered as a signed value: 255 becomes -1 and sorts before 0. For
        // batching only the grouping of equal values matters.
        return SOrder{Keys.m_u64Identity,
                      Instance.m_iPassArgument,
                      static_cast<TSI8>(Instance.m_u8ByteArgument),
                      Keys.m_au32LightCounts[1],
                      Keys.m_fScale,
                      a_iRecord};
    };
    // Copies found in order already cost one look at each, no key array.
    TSI32 iFirstOut = 1;
    // Compares each copy with the one before it and stops at the first that should come earlier.
    // Reaching the end proves the whole queue ordered.
    while (iFirstOut < iCount && !Before(OrderOf(iFirstOut), OrderOf(iFirstOut - 1)))
        ++iFirstOut;
    if (iFirstOut == iCount)
        return;
    std::vector<SOrder> arrOrder(static_cast<std::size_t>(iCount));
    for (TSI32 i = 0; i < iCount; ++i)
        arrOrder[static_cast<std::size_t>(i)] = OrderOf(i);
    std::sort(arrOrder.begin(), arrOrder.end(), Before);
    bTValArray<eSRenderInstance> arrSorted;
    arrSorted.Reserve(iCount);
    // The record numbers refer to the old order, so the queue must stay untouched until the last
    // copy is taken; only then is it replaced.
    for (SOrder const & Order : arrOrder)
        arrSorted.Add(m_arrRenderInstances[Order.m_iRecord]);
    m_arrRenderInstances = std::move(arrSorted);
}

// Draws one sub-mesh for all queued copies and leaves the queue as it is, so the caller can go
// through the sub-meshes one after another and clear the queue at the end. An unsorted queue is
// drawn correctly too, in more batches.
void eCMeshResource2::ExecuteRenderInstances(TSU32 a_u32SubMesh)
{
    TSI32 const iCount = m_arrRenderInstances.GetCount();
    if (iCount == 0)
        return;
    eEShaderMaterialLightmapCombi const enuCombination = BindLightmaps(eEResourceLoadMode_Lazy);
    if (a_u32SubMesh >= static_cast<TSU32>(m_arrSubMeshes.GetCount()) || !m_pVisual)
        return;
    eCSubMesh &           SubMesh   = m_arrSubMeshes[static_cast<TSI32>(a_u32SubMesh)];
    eCMaterialResource2 * pMaterial = SubMesh.GetMaterial();
    eCShaderBase *        pShader   = pMaterial ? pMaterial->GetShader() : nullptr;
    if (!pShader)
        return;
    TSF32 const fOne = 1.0f;
    // Copies are drawn singly when the declaration does not allow instancing, when there is just
    // one, or when lightmaps are bound: the batched draw below passes combination 0, that is, no
    // lightmaps.
    if (!m_bInstancingEnabled || iCount == 1 || enuCombination == 1)
    {
        for (TSI32 i = 0; i < iCount; ++i)
        {
            eSRenderInstance const & Instance = m_arrRenderInstances[i];
            SubMesh.Render(this, 0, Instance.m_iPassArgument, enuCombination, Instance.m_pIllumination, &fOne,
                           &Instance.m_matWorld, false, Instance.m_u8ByteArgument);
        }
        return;
    }
    TSU32 const u32Capacity = pShader->GetMaxInstanceCount();
    m_pVisual->EnableStream(3, true);
    TSU32                          u32Batch = 0;
    eSIlluminationKeys             BatchKeys;
    TSI32                          iPassArgument  = 0;
    TSU8                           u8ByteArgument = 0;
    eSShaderMaterialIllumination * pIllumination  = nullptr;
    bool                           bEndsBatch     = false;
    auto                           Flush          = [&]()
    {
        // Makes the call harmless for the first copy, where there is no batch to draw yet.
        if (u32Batch == 0)
            return;
        for (TSU32 s = 0; s < 3; ++s)
            m_pVisual->SetStreamSourceFrequency(s, 0x40000000u | u32Batch);
        // The world matrix is null because each copy's matrix already sits in its shader slot. The
        // arguments are those of the copy added last, which the keys make valid for the whole
        // batch.
        SubMesh.Render(this, 0, iPassArgument, 0, pIllumination, &fOne, nullptr, true, u8ByteArgument);
        for (TSU32 s = 0; s < 3; ++s)
            m_pVisual->SetStreamSourceFrequency(s, 1);
        u32Batch = 0;
    };
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eSRenderInstance const &   Instance = m_arrRenderInstances[i];
        eSIlluminationKeys const & Keys     = Instance.m_Keys;
        // The test runs before the copy is stored, as the shader slots still belong to the old
        // batch. With capacity 40, the 41st copy first draws slots 0-39 and then goes into slot 0;
        // stored earlier, it would land past the last slot.
        if (i == 0 || Keys.m_u64Identity != BatchKeys.m_u64Identity || Instance.m_iPassArgument != iPassArgument ||
            Instance.m_u8ByteArgument != u8ByteArgument || Keys.m_fScale != BatchKeys.m_fScale ||
            u32Batch >= u32Capacity || bEndsBatch)
            Flush();
        pShader->SetWorldMatrix(Instance.m_matWorld, static_cast<TSI32>(u32Batch));
        pShader->SetGlobalAlpha(1.0f, static_cast<TSI32>(u32Batch));
        BatchKeys      = Keys;
        iPassArgument  = Instance.m_iPassArgument;
        u8ByteArgument = Instance.m_u8ByteArgument;
        pIllumination  = Instance.m_pIllumination;
        // Takes effect at the next copy: the one with lights of its own still joins the current
        // batch, which its identity allows only for copies of the same record, and then closes it.
        bEndsBatch     = Keys.m_au32LightCounts[0] != 0 || Keys.m_au32LightCounts[1] != 0;
        ++u32Batch;
    }
    // The loop draws a batch only when a later copy forces it out, so the last one is still
    // waiting here.
    Flush();
}

void eCMeshResource2::ClearRenderInstances()
{
    // The two time stamps are not reset along with the queue; whoever clears it sets them
    // separately.
    m_arrRenderInstances.SetCount(0);
}
