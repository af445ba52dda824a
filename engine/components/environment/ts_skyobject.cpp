/*
 * Keeps an array of billboards on the CPU side and turns it into one indexed draw call. Changing
 * the billboard count tears down the device objects and builds them again, with the index buffer
 * written once at that point. Vertices are written later, when Render calls FillVertexBuffer and
 * the dirty flag is set. The number of billboards drawn is stored only in the visual's draw call
 * description, so it reads as 0 whenever there is no visual. Settings have to be in place before
 * the buffers are built, because CreateBuffers reads them just once.
 */
#include "engine/components/environment/ts_skyobject.h"

#include <cstddef>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

// CreateBuffers spells out these same offsets in its vertex declaration and uses the size as the
// stream stride. A change to the vertex layout stops the build here until that table is changed
// with it.
static_assert(sizeof(eCSkyObject::eSSkyObjectVertex) == 32, "the sky vertex");
static_assert(offsetof(eCSkyObject::eSSkyObjectVertex, m_u32Colour) == 12, "colour");
static_assert(offsetof(eCSkyObject::eSSkyObjectVertex, m_vecTexCoord) == 16, "texture coordinate 0");
static_assert(offsetof(eCSkyObject::eSSkyObjectVertex, m_vecOffset) == 24, "texture coordinate 5");

namespace
{
    char const * const g_pcSkyObjectLabel = "eCSkyObject::CreateBuffers";

    constexpr TSU32 g_u32VertexStride      = sizeof(eCSkyObject::eSSkyObjectVertex);
    constexpr TSU32 g_u32BytesPerBillboard = 4 * g_u32VertexStride; // 128
    constexpr TSU32 g_u32IndexBytesPerQuad = 6 * sizeof(TSU16);     // 12
    constexpr TSU32 g_u32UsageWriteOnly    = 8;
    constexpr TSU32 g_u32UsageDynamic      = 512;
    constexpr TSU32 g_u32LockDiscard       = 0x2000;
    constexpr TSU32 g_u32IndexFormat16     = 101;
    constexpr TSU32 g_u32DrawIndexed       = 1;

    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        SkyDcl_Float2 = 1,
        SkyDcl_Float3 = 2,
        SkyDcl_Colour = 4
    };
    enum : TSU8
    {
        SkyUse_Position = 0,
        SkyUse_TexCoord = 5,
        SkyUse_Colour   = 10
    };

    // Gives up one reference and nulls the caller's pointer, so a second call on the same pointer
    // does nothing.
    template <typename T> void ReleaseObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }
} // namespace

eCSkyObject::eCSkyObject()
{
    // Invalidate only overwrites the pointers. It comes first here because a new object holds
    // nothing to release, and Destroy then finds null pointers.
    Invalidate();
    eCSkyObject::Destroy();
}

eCSkyObject::eCSkyObject(eCSkyObject const & a_Source)
{
    Invalidate();
    CopyFrom(a_Source);
}

// Everything held is released before Invalidate, which would otherwise drop the pointers together
// with their references. The self-assignment test is needed because these steps would empty the
// source before it is copied.
eCSkyObject & eCSkyObject::operator=(eCSkyObject const & a_Source)
{
    if (this != &a_Source)
    {
        DestroyBuffers();
        SetShader(nullptr);
        Invalidate();
        CopyFrom(a_Source);
    }
    return *this;
}

eCSkyObject::~eCSkyObject()
{
    DestroyBuffers();
    SetShader(nullptr);
    Invalidate();
}

// Expects a set without device objects: with an old visual still present, CreateBuffers would
// return early and keep the old buffers.
void eCSkyObject::CopyFrom(eCSkyObject const & a_Source)
{
    // Settings and billboards; the material by its own reference; the
    // device objects built anew, never shared.
    m_bDynamic      = a_Source.m_bDynamic;
    m_enuDepthTest  = a_Source.m_enuDepthTest;
    m_enuDepthWrite = a_Source.m_enuDepthWrite;
    SetShader(a_Source.m_pShader);
    m_arrBillboards = a_Source.m_arrBillboards;
    if (m_arrBillboards.IsEmpty())
        return;
    // Builds the buffers as well as the indices, so the settings and billboards must already be
    // copied. The new visual starts out drawing every billboard, and the next line then sets the
    // source's own render count, which is 0 if the source has no visual.
    FillIndexBuffers();
    SetBillboardRenderCount(a_Source.GetBillboardRenderCount());
    m_bDirty = true;
}

// Resets the fields without releasing anything. Outside the constructors, DestroyBuffers and
// SetShader(nullptr) must run first or the references are lost.
void eCSkyObject::Invalidate()
{
    m_pShader     = nullptr;
    m_pVertexData = nullptr;
    m_pIndexData  = nullptr;
    m_pVertexDecl = nullptr;
    m_pVisual     = nullptr;
    m_arrBillboards.RemoveAll();
    m_bDynamic      = false;
    m_bDirty        = false;
    m_enuDepthWrite = eCGfxShared::eEWrite_Off;
    m_enuDepthTest  = eCGfxShared::eECmpFunc_LessEqual;
}

void eCSkyObject::Destroy()
{
    DestroyBuffers();
    SetShader(nullptr);
    Invalidate();
}

// The cap follows from four vertices per billboard: 16,384 × 4 = 65,536 vertices, whose highest
// index, 65,535, is the largest 16-bit value. A negative count becomes 0 without a report.
TSI32 eCSkyObject::ClampCount(TSI32 a_iCount, char const * a_pcCaller)
{
    if (a_iCount < 0)
        return 0;
    if (a_iCount <= ms_iMaxBillboards)
        return a_iCount;
    bCErrorAdmin::TraceF("%s: %d billboards asked for; a set holds at most %d\n", a_pcCaller, a_iCount,
                         ms_iMaxBillboards);
    return ms_iMaxBillboards;
}

void eCSkyObject::Create(bool a_bDynamic, eCGfxShared::eECmpFunc a_enuDepthTest, eCGfxShared::eEWrite a_enuDepthWrite,
                         TSU32 a_u32Count)
{
    Destroy();
    m_bDynamic      = a_bDynamic;
    m_enuDepthTest  = a_enuDepthTest;
    m_enuDepthWrite = a_enuDepthWrite;
    if (a_u32Count == 0)
        return;
    // An oversized unsigned count is replaced by the cap plus one before the cast. Cast directly,
    // 0x80000000 would turn negative and be clamped to 0 in silence; as 16,385 it is reported and
    // cut to 16,384. SetBillboardCount then receives a count within range and reports nothing
    // more.
    TSI32 const iCount = ClampCount(a_u32Count > static_cast<TSU32>(ms_iMaxBillboards) ? ms_iMaxBillboards + 1
                                                                                       : static_cast<TSI32>(a_u32Count),
                                    "eCSkyObject::Create");
    SetBillboardCount(iCount);
    // CreateBuffers sets the visual to draw all billboards, which are still zeroed here, so the
    // render count is taken back to 0.
    SetBillboardRenderCount(0);
}

// A null pointer empties the set whatever the count says. With an unchanged count the buffers,
// indices and render count stay as they are, and just the vertices are marked for rewriting.
void eCSkyObject::SetBillboards(eSSkyObjectBillboard const * a_pBillboards, TSI32 a_iCount)
{
    TSI32 const iCount    = a_pBillboards ? ClampCount(a_iCount, "eCSkyObject::SetBillboards") : 0;
    bool const  bNewCount = iCount != GetBillboardCount();
    // The old buffers have the wrong size for the new count, and CreateBuffers builds nothing
    // while a visual exists.
    if (bNewCount)
        DestroyBuffers();
    m_arrBillboards.SetCountExact(iCount);
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrBillboards[i] = a_pBillboards[i];
    if (bNewCount)
        FillIndexBuffers();
    m_bDirty = true;
}

void eCSkyObject::SetBillboards(bTValArray<eSSkyObjectBillboard> const & a_arrBillboards)
{
    // Taking the address of element 0 needs at least one element, so an empty array is passed on
    // as null.
    SetBillboards(a_arrBillboards.IsEmpty() ? nullptr : &a_arrBillboards[0], a_arrBillboards.GetCount());
}

void eCSkyObject::SetBillboardCount(TSI32 a_iCount)
{
    TSI32 const iCount = ClampCount(a_iCount, "eCSkyObject::SetBillboardCount");
    TSI32 const iOld   = GetBillboardCount();
    // An equal count leaves buffers, render count and dirty flag untouched.
    if (iCount == iOld)
        return;
    DestroyBuffers();
    m_arrBillboards.SetCountExact(iCount);
    // Billboards below the old count keep their contents; the loop resets just the added ones and
    // does not run when the set shrinks.
    for (TSI32 i = iOld; i < iCount; ++i)
        m_arrBillboards[i] = eSSkyObjectBillboard();
    FillIndexBuffers();
    m_bDirty = true;
}

eCSkyObject::eSSkyObjectBillboard * eCSkyObject::AccessBillboards()
{
    return m_arrBillboards.IsEmpty() ? nullptr : &m_arrBillboards[0];
}

// Each billboard is two triangles, so a count of 5 is stored as 10 primitives, and
// GetBillboardRenderCount halves it again. Without a visual there is nowhere to store the number.
bool eCSkyObject::SetBillboardRenderCount(TSU32 a_u32Count)
{
    if (!m_pVisual || a_u32Count > static_cast<TSU32>(GetBillboardCount()))
        return false;
    m_pVisual->AccessDrawCallDescription().m_u32PrimitiveCount = 2 * a_u32Count;
    return true;
}

TSU32 eCSkyObject::GetBillboardRenderCount() const
{
    if (!m_pVisual)
        return 0;
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    m_pVisual->GetDrawCallDescription(DrawCall);
    return DrawCall.m_u32PrimitiveCount / 2;
}

void eCSkyObject::SetShader(eCShaderBase * a_pShader)
{
    // The new reference is taken before the old one is released. If the same material is set again
    // and this set holds its last reference, the other order would destroy it first.
    if (a_pShader)
        a_pShader->AddReference();
    ReleaseObject(m_pShader);
    m_pShader = a_pShader;
}

void eCSkyObject::ClearBillboards()
{
    m_arrBillboards.RemoveAll();
    DestroyBuffers();
}

// Also loses the render count, which lives in the visual. The billboards and the material stay,
// and the dirty flag makes sure that new buffers get their vertices.
void eCSkyObject::DestroyBuffers()
{
    ReleaseObject(m_pVisual);
    ReleaseObject(m_pVertexDecl);
    ReleaseObject(m_pVertexData);
    ReleaseObject(m_pIndexData);
    m_bDirty = true;
}

bool eCSkyObject::CreateBuffers()
{
    TSU32 const u32Count = static_cast<TSU32>(GetBillboardCount());
    if (u32Count == 0)
        return false;
    // The visual is created last, after each step that can fail, so its presence means that the
    // buffers and the declaration exist too.
    if (m_pVisual)
        return true;

    // Three billboards need 3 × 128 = 384 bytes of vertices and 3 × 12 = 36 bytes of indices.
    // Dynamic sets use the default pool because Direct3D 9 does not allow dynamic usage in the
    // managed pool.
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size   = u32Count * g_u32BytesPerBillboard;
    VertexDesc.m_u32Usage  = m_bDynamic ? (g_u32UsageWriteOnly | g_u32UsageDynamic) : g_u32UsageWriteOnly;
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = m_bDynamic ? eCGfxShared::eEPoolType_Default : eCGfxShared::eEPoolType_Managed;
    VertexDesc.m_u32Stride = g_u32VertexStride;
    VertexDesc.m_pcLabel   = g_pcSkyObjectLabel;
    m_pVertexData          = new eCGfxVertexData;
    if (m_pVertexData->Create(VertexDesc) != bEResult_Ok)
    {
        ReleaseObject(m_pVertexData);
        return false;
    }

    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size   = u32Count * g_u32IndexBytesPerQuad;
    IndexDesc.m_u32Usage  = g_u32UsageWriteOnly;
    IndexDesc.m_u32Format = g_u32IndexFormat16;
    IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
    IndexDesc.m_pcLabel   = g_pcSkyObjectLabel;
    m_pIndexData          = new eCGfxIndexData;
    // Each failure releases what was made before it, so the members are all null again and a later
    // call can start from the beginning.
    if (m_pIndexData->Create(IndexDesc) != bEResult_Ok)
    {
        ReleaseObject(m_pIndexData);
        ReleaseObject(m_pVertexData);
        return false;
    }

    // Each row gives stream, byte offset, type, method, usage and usage index. The corner offset
    // travels as texture coordinate 5, and the material's vertex stage has to read it from there.
    eCGfxShared::eSGfxDclElement const arrElements[] = {{0, 0, SkyDcl_Float3, 0, SkyUse_Position, 0},
                                                        {0, 12, SkyDcl_Colour, 0, SkyUse_Colour, 0},
                                                        {0, 16, SkyDcl_Float2, 0, SkyUse_TexCoord, 0},
                                                        {0, 24, SkyDcl_Float2, 0, SkyUse_TexCoord, 5},
                                                        g_EndDclElement};
    m_pVertexDecl                                    = new eCGfxVertexDecl;
    if (m_pVertexDecl->Create(arrElements) != bEResult_Ok)
    {
        ReleaseObject(m_pVertexDecl);
        ReleaseObject(m_pIndexData);
        ReleaseObject(m_pVertexData);
        return false;
    }

    m_pVisual = new eCGfxVisual;
    m_pVisual->Create();
    m_pVisual->AttachVertexData(0, m_pVertexData);
    m_pVisual->AttachIndexData(m_pIndexData);
    m_pVisual->AttachVertexDecl(m_pVertexDecl);
    m_pVisual->SetStreamStride(0, g_u32VertexStride);
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = g_u32DrawIndexed;
    DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleList;
    // A new visual draws the whole set; callers that want less lower the count afterwards through
    // SetBillboardRenderCount.
    DrawCall.m_u32PrimitiveCount = 2 * u32Count;
    DrawCall.m_u32MinVertexIndex = 0;
    DrawCall.m_u32VertexCount    = 4 * u32Count;
    DrawCall.m_u32StartIndex     = 0;
    DrawCall.m_iBaseVertexIndex  = 0;
    m_pVisual->SetDrawCallDescription(DrawCall);
    m_pVisual->SetCullingMode(eCGfxShared::eECullingMode_None);
    // The depth modes reach the visual only here, so they must be stored in the members before the
    // buffers are built.
    m_pVisual->SetDepthWrite(m_enuDepthWrite);
    m_pVisual->SetDepthTesting(m_enuDepthTest);
    return true;
}

bool eCSkyObject::FillIndexBuffers()
{
    // Nothing to index is no failure.
    if (!CreateBuffers())
        return true;
    TSU8 * pBytes = nullptr;
    if (m_pIndexData->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok || !pBytes)
        return false;
    TSU16 *     pIndices = reinterpret_cast<TSU16 *>(pBytes);
    TSI32 const iCount   = GetBillboardCount();
    for (TSI32 j = 0; j < iCount; ++j)
    {
        // Billboard 2 starts at vertex 8 and gets the indices 8, 9, 10 and 8, 10, 11. The last
        // possible one, 16,383, starts at 65,532 and ends at 65,535, so the cast loses nothing.
        TSU16 const u16Base = static_cast<TSU16>(4 * j);
        *pIndices++         = u16Base;
        *pIndices++         = static_cast<TSU16>(u16Base + 1);
        *pIndices++         = static_cast<TSU16>(u16Base + 2);
        *pIndices++         = u16Base;
        *pIndices++         = static_cast<TSU16>(u16Base + 2);
        *pIndices++         = static_cast<TSU16>(u16Base + 3);
    }
    m_pIndexData->UnlockBuffer();
    return true;
}

// True means that there is something to draw and its vertices are in the buffer, either written
// now or left from an earlier call. A failed lock keeps the dirty flag set, so the next Render
// tries again.
bool eCSkyObject::FillVertexBuffer()
{
    if (!m_pVertexData)
        return false;
    TSU32 const u32Drawn = GetBillboardRenderCount();
    if (u32Drawn == 0)
        return false;
    if (!m_bDirty)
        return true;
    TSU8 * pBytes = nullptr;
    // Discard gives up the buffer's old contents, so all vertices to be drawn are written anew on
    // each fill of a dynamic set.
    if (m_pVertexData->LockBuffer(0, u32Drawn * g_u32BytesPerBillboard, m_bDynamic ? g_u32LockDiscard : 0, &pBytes) !=
            bEResult_Ok ||
        !pBytes)
        return false;
    eSSkyObjectVertex * pVertex = reinterpret_cast<eSSkyObjectVertex *>(pBytes);
    for (TSU32 j = 0; j < u32Drawn; ++j)
    {
        eSSkyObjectBillboard const & Billboard = m_arrBillboards[static_cast<TSI32>(j)];
        bCVector2 const &            A         = Billboard.m_vecAxisA;
        bCVector2 const &            B         = Billboard.m_vecAxisB;
        bCVector4 const &            R         = Billboard.m_vecTexRect;
        // With A = (2, 0) and B = (0, 1) the offsets are (-2, 1), (2, 1), (2, -1) and (-2, -1).
        // The texture corners below follow the same order, which the index pattern relies on to
        // form the quad.
        bCVector2 const arrOffsets[4]   = {bCVector2(-A[0] + B[0], -A[1] + B[1]), bCVector2(A[0] + B[0], A[1] + B[1]),
                                           bCVector2(A[0] - B[0], A[1] - B[1]), bCVector2(-A[0] - B[0], -A[1] - B[1])};
        bCVector2 const arrTexCoords[4] = {bCVector2(R[0], R[1]), bCVector2(R[2], R[1]), bCVector2(R[2], R[3]),
                                           bCVector2(R[0], R[3])};
        for (TSI32 c = 0; c < 4; ++c, ++pVertex)
        {
            // All four corners store the same centre; they differ just in offset and texture
            // coordinate.
            pVertex->m_vecPosition = Billboard.m_vecCentre;
            pVertex->m_u32Colour   = Billboard.m_u32Colour;
            pVertex->m_vecTexCoord = arrTexCoords[c];
            pVertex->m_vecOffset   = arrOffsets[c];
        }
    }
    m_pVertexData->UnlockBuffer();
    m_bDirty = false;
    return true;
}

void eCSkyObject::Render(bCMatrix const & a_matWorld)
{
    // A true result from FillVertexBuffer implies a render count above 0 and therefore a visual,
    // which is why m_pVisual is used below without a test.
    if (!m_pShader || !FillVertexBuffer() || GetBillboardRenderCount() == 0)
        return;
    m_pShader->SetWorldMatrix(a_matWorld, 0);
    m_pShader->SetGlobalAlpha(1.0f, 0);
    TSI32 const iPasses = m_pShader->GetPasses(0, nullptr, 0, false, 0);
    for (TSI32 i = 0; i < iPasses; ++i)
        if (m_pShader->ExecutePass(i))
            m_pVisual->Execute();
}
