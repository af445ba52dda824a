// The billboard module: its buffers and default material, the immediate
// path for translucent sets and the frame's queue of opaque ones.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_billboard.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"

// Turns ready-made billboard quads into draw calls through one shared vertex and index buffer
// pair. RenderBillboard either queues a set by pointer or locks, packs and draws it at once.
// RenderBillboards, reached through a hook in the frustum database's module table, sorts the queue
// and packs neighbouring sets into one locked batch, which DrawBatch unlocks and draws with one
// sub-draw per run of equal state. Both paths share the buffers, the visual's draw call
// description and the default shader, so each fills, unlocks and draws before the other may begin.
// Buffers and default material are created again on demand when they are absent.
TS_IMPLEMENT_PROPERTYOBJECT(eCBillboardAdmin, eCEngineComponentBase)

static_assert(sizeof(eCBillboard::eSBillboardVertex) == eCBillboardAdmin::ms_u32VertexStride, "the billboard vertex");
// PackBillboardQuads copies meshes as one block, so a mesh must be four vertices of 52 bytes with
// no padding: 4 × 52 = 208.
static_assert(sizeof(eCBillboard::eSBillboardMesh) == 208, "four vertices a quad");

namespace
{
    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        BillboardDcl_Float2 = 1,
        BillboardDcl_Float3 = 2
    };
    enum : TSU8
    {
        BillboardUse_Position = 0,
        BillboardUse_Normal   = 3,
        BillboardUse_TexCoord = 5,
        BillboardUse_Tangent  = 6
    };
    char const * const g_pcBillboardBufferName = "eCBillboardAdmin::CreateBuffers";

    // Also clears the caller's pointer, so a second call does nothing; the failure paths and the
    // repeated teardown calls rely on that.
    template <typename T> void ReleaseBillboardObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // The caller owns the returned reference and must release it. Null is passed on when no object
    // could be created.
    template <typename T> T * NewBillboardElement()
    {
        T * pElement = static_cast<T *>(T::CreateObject());
        if (pElement)
            pElement->PostInitializeProperties();
        return pElement;
    }

    // The slot holds a plain function pointer without an object, so the instance is looked up on
    // each call; with no instance nothing is drawn.
    void RenderBillboardsOfDatabase()
    {
        if (eCBillboardAdmin * pAdmin = eCBillboardAdmin::GetInstance())
            pAdmin->RenderBillboards();
    }

    // Reads the whole table, changes one entry and writes it back, which leaves the other modules'
    // hooks as they were. Removal clears the slot only while it still holds this module's
    // function, so a replacement set by someone else stays.
    void SetBillboardSlot(bool a_bInstall)
    {
        eSFrustumRenderModules Modules = eCFrustumDatabase::GetRenderModules();
        if (a_bInstall)
            Modules.m_pfnRenderBillboards = &RenderBillboardsOfDatabase;
        else if (Modules.m_pfnRenderBillboards == &RenderBillboardsOfDatabase)
            Modules.m_pfnRenderBillboards = nullptr;
        eCFrustumDatabase::SetRenderModules(Modules);
    }

    // Quads from the mesh array into the locked buffers behind a_u32First:
    // indices (4i, 4i+1, 4i+3) and (4i+1, 4i+2, 4i+3) for quad i.
    void PackBillboardQuads(TSU8 * a_pVertices, TSU16 * a_pIndices, TSU32 a_u32First,
                            eCBillboard::eSBillboardMesh const * a_pMeshes, TSU32 a_u32Count)
    {
        // Positions are counted in quads from the start of the buffers. With a_u32First = 2 the
        // vertices go to byte 416 and the indices start at element 12. The caller must have made
        // sure that the quads fit.
        std::memcpy(a_pVertices + static_cast<size_t>(a_u32First) * sizeof(eCBillboard::eSBillboardMesh), a_pMeshes,
                    static_cast<size_t>(a_u32Count) * sizeof(eCBillboard::eSBillboardMesh));
        TSU16 * pIndex = a_pIndices + static_cast<size_t>(a_u32First) * 6;
        for (TSU32 q = a_u32First; q < a_u32First + a_u32Count; ++q)
        {
            // Indices are absolute within the vertex buffer, so a sub-draw needs no base vertex.
            // Quad 2 gives 8, 9, 11 and 9, 10, 11. In a batch of 1,000 the last quad reaches index
            // 3,999; from quad 16,384 on the 16-bit value would wrap.
            TSU16 const v = static_cast<TSU16>(4 * q);
            pIndex[0]     = v;
            pIndex[1]     = static_cast<TSU16>(v + 1);
            pIndex[2]     = static_cast<TSU16>(v + 3);
            pIndex[3]     = static_cast<TSU16>(v + 1);
            pIndex[4]     = static_cast<TSU16>(v + 2);
            pIndex[5]     = static_cast<TSU16>(v + 3);
            pIndex += 6;
        }
    }

    // Ordering unrelated pointers with < is unspecified in C++; as integers they compare
    // consistently and can share an array with the material switch.
    std::uintptr_t BillboardKey(void const * a_pObject)
    {
        return reinterpret_cast<std::uintptr_t>(a_pObject);
    }
} // namespace

eCBillboardAdmin * eCBillboardAdmin::GetInstance()
{
    static eTModuleAccessor<eCBillboardAdmin> s_Accessor("eCBillboardAdmin");
    return s_Accessor.Get();
}

// The first differing key decides: material, texture, light set, then material switch. Sets that
// can share a sub-draw thus become neighbours. The order follows addresses, so it may differ
// between runs. The blend mode is not a key: entries differing only in it keep their queue order,
// and each change of mode starts a new sub-draw.
bool eCBillboardAdmin::SortRenderQueue(eSRenderQueueEntry const & a_A, eSRenderQueueEntry const & a_B)
{
    std::uintptr_t const arrA[4] = {BillboardKey(a_A.m_pBillboard->GetMaterial()),
                                    BillboardKey(a_A.m_pBillboard->GetTexture()), BillboardKey(a_A.m_pLightSet),
                                    a_A.m_u32MaterialSwitch};
    std::uintptr_t const arrB[4] = {BillboardKey(a_B.m_pBillboard->GetMaterial()),
                                    BillboardKey(a_B.m_pBillboard->GetTexture()), BillboardKey(a_B.m_pLightSet),
                                    a_B.m_u32MaterialSwitch};
    return std::lexicographical_compare(arrA, arrA + 4, arrB, arrB + 4);
}

eCBillboardAdmin::eCBillboardAdmin()
{
    g_RegisterEngineComponent(*this, "eCBillboardAdmin");
}

eCBillboardAdmin::~eCBillboardAdmin()
{
    // An instance that is not the registered one must leave the hook alone, since the hook serves
    // whichever instance GetInstance finds.
    if (GetInstance() == this)
        SetBillboardSlot(false);
    DestroyBuffers();
    DestroyDefaultMaterial();
    m_arrRenderQueue.RemoveAll();
}

TSU16 eCBillboardAdmin::GetVersion() const
{
    return 1;
}

bEResult eCBillboardAdmin::Create()
{
    // A repeated call on a valid module succeeds without running the base creation again.
    if (IsValid())
        return bEResult_Ok;
    return eCEngineComponentBase::Create();
}

void eCBillboardAdmin::Destroy()
{
    DestroyBuffers();
    DestroyDefaultMaterial();
    eCEngineComponentBase::Destroy();
}

bEResult eCBillboardAdmin::Initialize()
{
    return bEResult_Ok;
}

bEResult eCBillboardAdmin::PostInitialize()
{
    m_bEditorBillboards = eCRuntimeState::sIsEditorRunning() ? TSTrue : TSFalse;
    // The results are ignored because the drawing paths call both functions again before they need
    // them. The hook goes in last, after the first attempt to create what it uses.
    CreateDefaultMaterial();
    CreateBuffers();
    SetBillboardSlot(true);
    return bEResult_Ok;
}

bEResult eCBillboardAdmin::Shutdown()
{
    // The hook goes first, so that no frame can enter the module while its buffers and material
    // are being taken down.
    SetBillboardSlot(false);
    m_arrRenderQueue.RemoveAll();
    DestroyBuffers();
    // The default sampler refers to the last image it drew; the resource
    // module, shut down after this one, frees the images of its caches.
    DestroyDefaultMaterial();
    return bEResult_Ok;
}

bEResult eCBillboardAdmin::ResetResources(TSBool)
{
    // Buffers in Direct3D 9's default pool must be released before a device reset. The default
    // material stays; RestoreResources needs to bring back just the buffers.
    DestroyBuffers();
    return bEResult_Ok;
}

bEResult eCBillboardAdmin::RestoreResources(TSBool)
{
    CreateBuffers();
    return bEResult_Ok;
}

// Created on first use and null if that fails. The module keeps ownership and deletes the material
// itself, so callers must not.
eCMaterialResource2 * eCBillboardAdmin::GetDefaultMaterial()
{
    CreateDefaultMaterial();
    return m_pDefaultMaterial;
}

// The material pointer marks success: while it is null, each call tries again from the start.
// Without a sampler no material is made, because the default shader would have no image source.
bool eCBillboardAdmin::CreateDefaultMaterial()
{
    if (m_pDefaultMaterial)
        return true;
    eCShaderDefault * pShader = NewBillboardElement<eCShaderDefault>();
    if (!pShader)
        return false;
    pShader->SetEnableSpecular(false);
    pShader->SetDisableLighting(true);
    pShader->SetBlendMode(eEShaderMaterialBlendMode_Normal);
    pShader->SetMaskReference(0);
    pShader->SetMaxShaderVersion(eEShaderMaterialVersion_3_0);
    pShader->SetTransformationType(eEShaderMaterialTransformation_Billboard);
    m_pDefaultSampler = NewBillboardElement<eCColorSrcSampler>();
    if (m_pDefaultSampler)
    {
        pShader->AddEllement(m_pDefaultSampler);
        // The sampler feeds the diffuse input, and the module keeps its own reference to it so
        // that DefaultShaderFor can swap the image without rebuilding the shader.
        pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(m_pDefaultSampler);
    }
    // The module's own material, in no resource cache and never saved.
    m_pDefaultMaterial = m_pDefaultSampler ? new eCMaterialResource2 : nullptr;
    if (m_pDefaultMaterial)
        m_pDefaultMaterial->SetShader(pShader);
    else
        ReleaseBillboardObject(m_pDefaultSampler);
    // Drops the local reference on both paths; after success the shader is reached through the
    // material.
    ReleaseBillboardObject(pShader);
    return m_pDefaultMaterial != nullptr;
}

void eCBillboardAdmin::DestroyDefaultMaterial()
{
    ReleaseBillboardObject(m_pDefaultSampler);
    delete m_pDefaultMaterial;
    m_pDefaultMaterial = nullptr;
}

// m_pVisual marks that the buffers exist, so every failure path has to leave it null; otherwise
// the next call would report success with nothing to draw from.
bool eCBillboardAdmin::CreateBuffers()
{
    if (m_pVisual)
        return true;
    m_pVisual = new eCGfxVisual;
    if (m_pVisual->Create() != bEResult_Ok)
    {
        ReleaseBillboardObject(m_pVisual);
        return false;
    }
    // Offsets follow the vertex layout: three float3 fields at 0, 12 and 24, then two float2
    // fields at 36 and 44, ending at 52, the stride. A change to the vertex struct must be matched
    // here.
    eCGfxShared::eSGfxDclElement const arrElements[] = {{0, 0, BillboardDcl_Float3, 0, BillboardUse_Position, 0},
                                                        {0, 12, BillboardDcl_Float3, 0, BillboardUse_Normal, 0},
                                                        {0, 24, BillboardDcl_Float3, 0, BillboardUse_Tangent, 0},
                                                        {0, 36, BillboardDcl_Float2, 0, BillboardUse_TexCoord, 0},
                                                        {0, 44, BillboardDcl_Float2, 0, BillboardUse_TexCoord, 5},
                                                        g_EndDclElement};
    eCGfxVertexDecl *                  pDecl         = new eCGfxVertexDecl;
    if (pDecl->Create(arrElements) != bEResult_Ok)
    {
        ReleaseBillboardObject(pDecl);
        ReleaseBillboardObject(m_pVisual);
        return false;
    }
    m_pVisual->AttachVertexDecl(pDecl);
    ReleaseBillboardObject(pDecl);
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind      = 1;
    DrawCall.m_enuPrimitiveType = eCGfxShared::eEPrimitiveType_TriangleList;
    m_pVisual->SetDrawCallDescription(DrawCall);

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    // Sized once for a full batch and refilled for each one; larger sets are split by the callers
    // rather than growing the buffer.
    VertexDesc.m_u32Size   = ms_u32MaxVertices * ms_u32VertexStride;
    VertexDesc.m_u32Usage  = ms_u32BufferUsage;
    VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Default;
    VertexDesc.m_u32Stride = ms_u32VertexStride;
    VertexDesc.m_pcLabel   = g_pcBillboardBufferName;
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size   = ms_u32MaxIndices * static_cast<TSU32>(sizeof(TSU16));
    IndexDesc.m_u32Usage  = ms_u32BufferUsage;
    IndexDesc.m_u32Format = 101;
    IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Default;
    IndexDesc.m_pcLabel   = g_pcBillboardBufferName;
    m_pVertexData         = new eCGfxVertexData;
    m_pIndexData          = new eCGfxIndexData;
    if (m_pVertexData->Create(VertexDesc) != bEResult_Ok || m_pIndexData->Create(IndexDesc) != bEResult_Ok)
    {
        // Either buffer may have failed, so both are released together with the visual, and a
        // later call starts from nothing.
        DestroyBuffers();
        return false;
    }
    m_pVisual->AttachVertexData(0, m_pVertexData);
    m_pVisual->SetStreamStride(0, ms_u32VertexStride);
    m_pVisual->AttachIndexData(m_pIndexData);
    return true;
}

void eCBillboardAdmin::DestroyBuffers()
{
    // Detaches everything from the visual before the module's own references go. Works on a partly
    // built state too, since each step accepts a null member.
    if (m_pVisual)
    {
        m_pVisual->AttachVertexData(0, nullptr);
        m_pVisual->AttachIndexData(nullptr);
        m_pVisual->AttachVertexDecl(nullptr);
    }
    ReleaseBillboardObject(m_pVertexData);
    ReleaseBillboardObject(m_pIndexData);
    ReleaseBillboardObject(m_pVisual);
    // DrawBatch takes a non-null vertex pointer as a sign of an open batch, so it must not outlive
    // the buffers. The sub-draws are dropped with it because they index into that batch.
    m_pLockedVertices = nullptr;
    m_pLockedIndices  = nullptr;
    m_arrSubDraws.RemoveAll();
}

// Locks both buffers or neither, and starts the batch at quad 0. The buffers must exist. The
// member pointers are set only after both locks succeed, so a failure never looks like an open
// batch.
bool eCBillboardAdmin::LockBatch()
{
    TSU8 * pVertices = nullptr;
    TSU8 * pIndices  = nullptr;
    if (m_pVertexData->LockBuffer(0, 0, ms_u32DiscardLock, &pVertices) != bEResult_Ok || !pVertices)
        return false;
    if (m_pIndexData->LockBuffer(0, 0, ms_u32DiscardLock, &pIndices) != bEResult_Ok || !pIndices)
    {
        // The vertex buffer is already locked here and would otherwise stay so, with no member
        // recording it.
        m_pVertexData->UnlockBuffer();
        return false;
    }
    m_pLockedVertices = pVertices;
    m_pLockedIndices  = reinterpret_cast<TSU16 *>(pIndices);
    m_u32BatchQuads   = 0;
    return true;
}

// Changes the one shared default shader and sampler, so the result holds only until the next call.
// Draw with it before asking for another texture or blend mode; collecting shaders for several
// sub-draws first would give them all the last settings.
eCShaderBase * eCBillboardAdmin::DefaultShaderFor(eCImageResource2 *        a_pTexture,
                                                  eEShaderMaterialBlendMode a_enuBlendMode)
{
    eCShaderBase * pShader = m_pDefaultMaterial ? m_pDefaultMaterial->GetShader() : nullptr;
    if (!pShader)
        return nullptr;
    if (a_pTexture && m_pDefaultSampler)
        m_pDefaultSampler->SetImageResource(a_pTexture);
    pShader->SetBlendMode(a_enuBlendMode);
    return pShader;
}

// Expects unlocked buffers and a filled draw call description. Returns the number of passes
// actually drawn, leaving out those whose ExecutePass fails.
TSU32 eCBillboardAdmin::DrawPasses(eCShaderBase * a_pShader, eCLightSet * a_pLightSet, TSU32 a_u32MaterialSwitch,
                                   TSF32 a_fAlpha)
{
    a_pShader->SetGlobalAlpha(a_fAlpha, 0);
    // One draw can hold quads of several sets, so there is no per-set matrix; the vertex positions
    // must already be in world space.
    a_pShader->SetWorldMatrix(bCMatrix::GetIdentity(), 0);
    eSShaderMaterialIllumination Illumination;
    Illumination.m_pLightList = a_pLightSet ? &a_pLightSet->GetShaderMaterialLightList() : nullptr;
    TSI32 const iPasses       = a_pShader->GetPasses(static_cast<TSI32>(a_u32MaterialSwitch), &Illumination,
                                                     static_cast<eEShaderMaterialLightmapCombi>(0), false, 0);
    TSU32       u32Draws      = 0;
    for (TSI32 p = 0; p < iPasses; ++p)
        if (a_pShader->ExecutePass(p))
        {
            m_pVisual->Execute();
            ++u32Draws;
        }
    return u32Draws;
}

// True means queued or drawn. A queued set is kept by pointer and its quads are read when
// RenderBillboards runs, so it has to live until then. The blend mode matters only when the
// default shader is used; a material's own shader keeps its own mode.
bool eCBillboardAdmin::RenderBillboard(eCBillboard * a_pBillboard, eCLightSet * a_pLightSet,
                                       eEShaderMaterialBlendMode a_enuBlendMode, TSU32 a_u32MaterialSwitch,
                                       bool a_bAlphaPass, TSF32 a_fAlpha)
{
    if (!a_pBillboard)
        return false;
    // Alpha from 0.99 up counts as opaque: 0.995 is queued and later drawn at 1.0, while 0.5 is
    // drawn here and now.
    if (!a_bAlphaPass && a_fAlpha >= 0.99f)
    {
        m_arrRenderQueue.Add({a_pBillboard, a_pLightSet, a_enuBlendMode, a_u32MaterialSwitch});
        return true;
    }
    // An empty set leaves before the first mesh is accessed below.
    TSU32 const u32Quads = static_cast<TSU32>(a_pBillboard->GetBillboardCount());
    if (!u32Quads || !CreateBuffers() || !CreateDefaultMaterial())
        return false;
    eCShaderBase *        pShader   = nullptr;
    eCMaterialResource2 * pMaterial = a_pBillboard->GetMaterial();
    if (pMaterial)
    {
        // With lazy loading the data may not be there yet; the set is then skipped for this call
        // instead of being shown with the default shader.
        pMaterial->RequestData(eEResourceLoadMode_Lazy);
        if (!pMaterial->IsDataLoaded())
            return false;
        pShader = pMaterial->GetShader();
    }
    if (!pShader)
        pShader = DefaultShaderFor(a_pBillboard->GetTexture(), a_enuBlendMode);
    if (!pShader)
        return false;
    // A set larger than one batch is drawn in pieces of a batch.
    eCBillboard::eSBillboardMesh const * pMeshes = &a_pBillboard->GetMeshes()[0];
    for (TSU32 u32Done = 0; u32Done < u32Quads;)
    {
        // 2,500 quads give pieces of 1,000, 1,000 and 500, each with its own lock and draw. If a
        // lock fails midway, the earlier pieces are already drawn although the result is false.
        TSU32 const u32Piece = std::min<TSU32>(u32Quads - u32Done, static_cast<TSU32>(ms_iMaxBillboards));
        if (!LockBatch())
            return false;
        PackBillboardQuads(m_pLockedVertices, m_pLockedIndices, 0, pMeshes + u32Done, u32Piece);
        m_pVertexData->UnlockBuffer();
        m_pIndexData->UnlockBuffer();
        m_pLockedVertices                         = nullptr;
        m_pLockedIndices                          = nullptr;
        // The queue path leaves its last sub-draw's ranges in this shared description, so the
        // start values are set back to 0. A piece of 500 quads is 2,000 vertices and 1,000
        // triangles.
        eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
        DrawCall.m_u32StartIndex                  = 0;
        DrawCall.m_u32MinVertexIndex              = 0;
        DrawCall.m_u32VertexCount                 = 4 * u32Piece;
        DrawCall.m_u32PrimitiveCount              = 2 * u32Piece;
        m_u32ImmediateDraws += DrawPasses(pShader, a_pLightSet, a_u32MaterialSwitch, a_fAlpha);
        u32Done += u32Piece;
    }
    return true;
}

// Closes the open batch, if there is one. Both buffers must be unlocked before the first draw, and
// clearing the pointers tells RenderBillboards to lock again for the next quads.
void eCBillboardAdmin::DrawBatch()
{
    if (!m_pLockedVertices)
        return;
    m_pVertexData->UnlockBuffer();
    m_pIndexData->UnlockBuffer();
    m_pLockedVertices = nullptr;
    m_pLockedIndices  = nullptr;
    ++m_u32LastBatches;
    for (TSI32 i = 0; i < m_arrSubDraws.GetCount(); ++i)
    {
        eSSubDraw const &                Sub      = m_arrSubDraws[i];
        eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
        // A sub-draw of 50 quads starting at quad 300 begins at index 1,800 and vertex 1,200 and
        // covers 200 vertices and 100 triangles.
        DrawCall.m_u32StartIndex                  = Sub.m_u32FirstQuad * 6;
        DrawCall.m_u32MinVertexIndex              = Sub.m_u32FirstQuad * 4;
        DrawCall.m_u32VertexCount                 = Sub.m_u32QuadCount * 4;
        DrawCall.m_u32PrimitiveCount              = Sub.m_u32QuadCount * 2;
        eCShaderBase * pShader                    = nullptr;
        if (Sub.m_pMaterial)
        {
            Sub.m_pMaterial->RequestData(eEResourceLoadMode_Lazy);
            pShader = Sub.m_pMaterial->GetShader();
        }
        else if (Sub.m_pTexture)
            pShader = DefaultShaderFor(Sub.m_pTexture, Sub.m_enuBlendMode);
        if (!pShader)
            continue;
        // The shader is fetched and used within the same turn because the default one is changed
        // for each sub-draw. Alpha is 1 since nearly opaque sets were admitted to the queue as
        // opaque.
        m_u32LastDraws += DrawPasses(pShader, Sub.m_pLightSet, Sub.m_u32MaterialSwitch, 1.0f);
    }
    m_arrSubDraws.RemoveAll();
    m_u32BatchQuads = 0;
}

bool eCBillboardAdmin::RenderBillboards()
{
    // The counters restart here, so the immediate count covers the draws made since the previous
    // call of this function.
    m_u32LastDraws      = 0;
    m_u32LastBatches    = 0;
    m_u32ImmediateDraws = 0;
    if (!CreateBuffers() || !CreateDefaultMaterial())
    {
        // Every frame queues its sets again: an undrawn queue is dropped.
        m_arrRenderQueue.RemoveAll();
        return false;
    }
    if (!m_arrRenderQueue.GetCount())
        return true;
    eSRenderQueueEntry * pBegin = &m_arrRenderQueue[0];
    // Stable, so sets with equal keys are drawn in the order they were queued.
    std::stable_sort(pBegin, pBegin + m_arrRenderQueue.GetCount(), &SortRenderQueue);
    bool bDrawn = true;
    m_arrSubDraws.RemoveAll();
    for (TSI32 q = 0; q < m_arrRenderQueue.GetCount() && bDrawn; ++q)
    {
        eSRenderQueueEntry const & Entry    = m_arrRenderQueue[q];
        eCBillboard const *        pSet     = Entry.m_pBillboard;
        TSU32 const                u32Quads = static_cast<TSU32>(pSet->GetBillboardCount());
        for (TSU32 u32Done = 0; u32Done < u32Quads;)
        {
            // A set is split only when it exceeds a whole batch by itself.
            TSU32 u32Piece = std::min<TSU32>(u32Quads - u32Done, static_cast<TSU32>(ms_iMaxBillboards));
            // With 800 quads packed, a set of 300 would make 1,100, so the 800 are drawn first and
            // the set starts a new batch at quad 0.
            if (m_pLockedVertices && m_arrSubDraws.GetCount() &&
                m_u32BatchQuads + u32Piece > static_cast<TSU32>(ms_iMaxBillboards))
                DrawBatch();
            // After a failed lock no batch is open, so the DrawBatch below the loop does nothing
            // and the remaining sets are given up for this frame.
            if (!m_pLockedVertices && !LockBatch())
            {
                bDrawn = false;
                break;
            }
            // Looked up anew for each piece because DrawBatch empties the list; the first piece of
            // a new batch therefore opens a new sub-draw even if its state is unchanged.
            eSSubDraw * pSub = m_arrSubDraws.GetCount() ? &m_arrSubDraws[m_arrSubDraws.GetCount() - 1] : nullptr;
            // Every value DrawBatch hands to the shader is compared here. A new per-set value must
            // be added to this test, or sets would be drawn with their neighbour's state.
            if (!pSub || pSub->m_pMaterial != pSet->GetMaterial() || pSub->m_pTexture != pSet->GetTexture() ||
                pSub->m_enuBlendMode != Entry.m_enuBlendMode || pSub->m_pLightSet != Entry.m_pLightSet ||
                pSub->m_u32MaterialSwitch != Entry.m_u32MaterialSwitch)
            {
                eSSubDraw & New         = m_arrSubDraws.AddNew();
                New                     = eSSubDraw();
                New.m_pMaterial         = pSet->GetMaterial();
                New.m_pTexture          = pSet->GetTexture();
                // Taken before the batch count grows, so it names the first quad this sub-draw is
                // about to receive.
                New.m_u32FirstQuad      = m_u32BatchQuads;
                New.m_pLightSet         = Entry.m_pLightSet;
                New.m_enuBlendMode      = Entry.m_enuBlendMode;
                New.m_u32MaterialSwitch = Entry.m_u32MaterialSwitch;
                pSub                    = &New;
            }
            PackBillboardQuads(m_pLockedVertices, m_pLockedIndices, m_u32BatchQuads, &pSet->GetMeshes()[0] + u32Done,
                               u32Piece);
            // Batch and sub-draw counts grow together, which keeps each sub-draw one unbroken run
            // of quads.
            m_u32BatchQuads += u32Piece;
            pSub->m_u32QuadCount += u32Piece;
            u32Done += u32Piece;
        }
    }
    // Draws the last batch, which was not full enough to be flushed inside the loop.
    DrawBatch();
    m_arrRenderQueue.RemoveAll();
    return bDrawn;
}
