// The drawing of a trail strip: a dynamic vertex buffer of two vertices a
// pair, rewritten from the chain each drawn frame, and one non-indexed
// triangle strip per pass of the strip's material.

#include <cstddef>

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/environment/ts_striprendercontext.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

// CreateVertices spells these offsets out as plain numbers in its vertex declaration, and sizes
// the buffer and the stream by ms_u32VertexStride. The asserts stop the build when SVertex changes
// without them; otherwise the device would read colours and coordinates from the wrong bytes.
static_assert(sizeof(eCStrip_PS::SVertex) == eCStrip_PS::ms_u32VertexStride, "the strip vertex");
static_assert(offsetof(eCStrip_PS::SVertex, m_u32Color) == 12, "colour");
static_assert(offsetof(eCStrip_PS::SVertex, m_arrTexCoord0) == 16, "texture coordinate 0");
static_assert(offsetof(eCStrip_PS::SVertex, m_arrTexCoord1) == 24, "texture coordinate 1");

namespace
{
    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        StripDcl_Float2 = 1,
        StripDcl_Float3 = 2,
        StripDcl_Colour = 4
    };
    enum : TSU8
    {
        StripUse_Position = 0,
        StripUse_TexCoord = 5,
        StripUse_Colour   = 10
    };

    // Drops one reference and clears the caller's own pointer, so a second call on the same member
    // does nothing and the create methods see that the object has to be made again.
    template <typename T> void ReleaseStripObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // The colour at a fraction of the way from the start colour to the end
    // colour, as the byte colours make it: each channel scaled by 255, 0 for
    // negative values and NaN, 255 from 255 on, else truncated. Inline here,
    // since every vertex of every strip passes through it each frame.
    struct SStripColour
    {
        TSF32 m_fRed, m_fGreen, m_fBlue, m_fAlpha;
    };

    inline TSU32 StripColourByte(TSF32 a_fValue)
    {
        TSF32 const fScaled = a_fValue * 255.0f;
        // Written as a negated test so that NaN, which fails the comparison, ends here too. Both
        // limits come before the cast, since converting NaN or an out-of-range float to an
        // unsigned integer is undefined in C++. Between them 0.5 gives 127.5 and so 127.
        if (!(fScaled > 0.0f))
            return 0;
        if (fScaled >= 255.0f)
            return 255;
        return static_cast<TSU32>(fScaled);
    }

    // Blends in floats and clamps only when the bytes are made, so a fraction that summed rounding
    // has pushed a little past 1 still gives a valid colour. The pair's alpha scales the alpha
    // channel alone.
    inline TSU32 StripBlendColour(SStripColour const & a_Start, SStripColour const & a_End, TSF32 a_fAt,
                                  TSF32 a_fPairAlpha)
    {
        TSF32 const fRed   = a_Start.m_fRed + (a_End.m_fRed - a_Start.m_fRed) * a_fAt;
        TSF32 const fGreen = a_Start.m_fGreen + (a_End.m_fGreen - a_Start.m_fGreen) * a_fAt;
        TSF32 const fBlue  = a_Start.m_fBlue + (a_End.m_fBlue - a_Start.m_fBlue) * a_fAt;
        TSF32 const fAlpha = (a_Start.m_fAlpha + (a_End.m_fAlpha - a_Start.m_fAlpha) * a_fAt) * a_fPairAlpha;
        // Alpha, red, green and blue from the top byte down, the layout of a Direct3D 9 colour:
        // opaque red is 0xFFFF0000.
        return (StripColourByte(fAlpha) << 24) | (StripColourByte(fRed) << 16) | (StripColourByte(fGreen) << 8) |
               StripColourByte(fBlue);
    }

    inline void StoreStripVertex(eCStrip_PS::SVertex & a_Vertex, bCVector const & a_vecAt, TSU32 a_u32Color, TSF32 a_fU,
                                 TSF32 a_fV)
    {
        a_Vertex.m_arrPosition[0]  = a_vecAt.GetX();
        a_Vertex.m_arrPosition[1]  = a_vecAt.GetY();
        a_Vertex.m_arrPosition[2]  = a_vecAt.GetZ();
        a_Vertex.m_u32Color        = a_u32Color;
        a_Vertex.m_arrTexCoord0[0] = a_fU;
        a_Vertex.m_arrTexCoord0[1] = a_fV;
        a_Vertex.m_arrTexCoord1[0] = a_fU;
        a_Vertex.m_arrTexCoord1[1] = a_fV;
    }
} // namespace

// The context is bound to the entity and to this strip; its RenderAlpha comes back to the strip's
// Render through the property set.
eCRenderContext * eCStrip_PS::CreateRenderContext()
{
    eCStripRenderContext * pContext = new eCStripRenderContext;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

// Stream 0 is detached before the reference goes, so the visual does not keep a buffer the strip
// has given up. The visual stays, and the next CreateVertices makes and attaches a new buffer.
void eCStrip_PS::ReleaseVertexBuffer()
{
    if (m_pVisual && m_pVertexData)
        m_pVisual->AttachVertexData(0, nullptr);
    ReleaseStripObject(m_pVertexData);
}

// The vertex buffer is not released here: it stays with the strip, and CreateVertices attaches it
// to the next visual.
void eCStrip_PS::ReleaseVisual()
{
    if (m_pVisual)
    {
        m_pVisual->AttachVertexData(0, nullptr);
        m_pVisual->AttachVertexDecl(nullptr);
    }
    ReleaseStripObject(m_pVisual);
}

// Direct3D 9 cannot reset a device while default-pool resources are alive, and CreateVertices puts
// the buffer in that pool. The next drawn frame builds it again.
void eCStrip_PS::OnDeviceReset()
{
    ReleaseVertexBuffer();
}

bool eCStrip_PS::CreateVisual()
{
    if (m_pVisual)
        return true;
    m_pVisual = new eCGfxVisual;
    if (m_pVisual->Create() != bEResult_Ok)
    {
        ReleaseStripObject(m_pVisual);
        return false;
    }
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = 0;
    DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleStrip;
    DrawCall.m_u32StartVertex    = 0;
    // Stays 0 until UpdateVertices sets the count for the frame.
    DrawCall.m_u32PrimitiveCount = 0;
    m_pVisual->SetDrawCallDescription(DrawCall);
    m_pVisual->SetCullingMode(eCGfxShared::eECullingMode_None);
    m_pVisual->SetDepthTesting(eCGfxShared::eECmpFunc_LessEqual);
    m_pVisual->SetRenderMode(eCGfxShared::eERenderMode_Solid);
    // Depth is tested but not written: nearer geometry hides the strip, while the strip does not
    // hide what is drawn after it.
    m_pVisual->SetDepthWrite(eCGfxShared::eEWrite_Off);
    return true;
}

bool eCStrip_PS::CreateVertices()
{
    if (!CreateVisual())
        return false;
    if (!m_pVertexData)
    {
        if (m_Chain.GetCapacity() <= 0)
            return false;
        eCGfxShared::eSGfxVertexBufDesc Desc;
        // Room for the full capacity at two vertices a pair, so 10 pairs give 20 vertices. The
        // size is read only while no buffer exists; a changed capacity reaches the buffer only
        // after ReleaseVertexBuffer.
        Desc.m_u32Size   = static_cast<TSU32>(m_Chain.GetCapacity()) * 2 * ms_u32VertexStride;
        Desc.m_u32Usage  = ms_u32BufferUsage;
        Desc.m_u32FVF    = ms_u32BufferFVF;
        Desc.m_enuPool   = eCGfxShared::eEPoolType_Default;
        Desc.m_u32Stride = 0;
        m_pVertexData    = new eCGfxVertexData;
        if (m_pVertexData->Create(Desc) != bEResult_Ok)
        {
            ReleaseStripObject(m_pVertexData);
            return false;
        }
    }
    // A visual made anew after a failed declaration lacks the buffer or
    // the declaration: both are attached whenever missing.
    eCGfxVertexData * pAttached = nullptr;
    m_pVisual->GetAttachedVertexData(0, pAttached);
    if (pAttached != m_pVertexData)
    {
        m_pVisual->AttachVertexData(0, m_pVertexData);
        m_pVisual->SetStreamStride(0, ms_u32VertexStride);
    }
    eCGfxVertexDecl * pAttachedDecl = nullptr;
    m_pVisual->GetAttachedVertexDecl(pAttachedDecl);
    if (pAttachedDecl)
        return true;
    // Each row gives stream, byte offset, type, method, usage and usage index. The offsets must
    // stay those of SVertex.
    eCGfxShared::eSGfxDclElement const arrElements[] = {{0, 0, StripDcl_Float3, 0, StripUse_Position, 0},
                                                        {0, 12, StripDcl_Colour, 0, StripUse_Colour, 0},
                                                        {0, 16, StripDcl_Float2, 0, StripUse_TexCoord, 0},
                                                        {0, 24, StripDcl_Float2, 0, StripUse_TexCoord, 1},
                                                        g_EndDclElement};
    eCGfxVertexDecl *                  pDecl         = new eCGfxVertexDecl;
    if (pDecl->Create(arrElements) != bEResult_Ok)
    {
        ReleaseStripObject(pDecl);
        ReleaseVisual();
        return false;
    }
    // The visual keeps its own reference.
    m_pVisual->AttachVertexDecl(pDecl);
    ReleaseStripObject(pDecl);
    return true;
}

bool eCStrip_PS::UpdateVertices()
{
    if (!CreateVertices())
        return false;
    TSI32 const iPairs                                         = m_Chain.GetPairCount();
    // A triangle strip of n vertices has n - 2 triangles: 3 pairs give 6 vertices and 4 triangles.
    // An empty chain gives -2, which the next line stores as 0.
    TSI32 const iPrimitives                                    = 2 * iPairs - 2;
    m_pVisual->AccessDrawCallDescription().m_u32PrimitiveCount = iPrimitives > 0 ? static_cast<TSU32>(iPrimitives) : 0;
    if (iPairs <= 1)
        return true;
    TSU8 * pBytes = nullptr;
    // A discard lock gives up the old contents, so the loop below has to write every vertex that
    // the primitive count covers.
    if (m_pVertexData->LockBuffer(0, 0, ms_u32LockDiscard, &pBytes) != bEResult_Ok || !pBytes)
        return false;
    SVertex *          pVertices = reinterpret_cast<SVertex *>(pBytes);
    SStripColour const Start = {m_StartColor.GetRed(), m_StartColor.GetGreen(), m_StartColor.GetBlue(), m_fStartAlpha};
    SStripColour const End   = {m_EndColor.GetRed(), m_EndColor.GetGreen(), m_EndColor.GetBlue(), m_fEndAlpha};
    // The pairs lie in one block, newest first; a step is the edge's share
    // of its side's whole length (0 for a side of no length).
    eSStripVertexPair const * pPairs      = m_Chain.GetPair(0);
    TSF32 const               fTotalLeft  = m_Chain.GetTotalLeftLength();
    TSF32 const               fTotalRight = m_Chain.GetTotalRightLength();
    TSF32                     fLeftU      = 0.0f;
    TSF32                     fRightU     = 0.0f;
    // A pair's lengths reach to the next older pair, so its step is added only after its own
    // vertices are stored. Left lengths of 3, 1 and 0 with a total of 4 give coordinates 0, 0.75
    // and 1: the newest pair has the start colour, the oldest about the end colour.
    for (TSI32 i = 0; i < iPairs; ++i)
    {
        eSStripVertexPair const & Pair = pPairs[i];
        StoreStripVertex(pVertices[2 * i], Pair.m_vecLeft, StripBlendColour(Start, End, fLeftU, Pair.m_fAlpha), fLeftU,
                         0.0f);
        StoreStripVertex(pVertices[2 * i + 1], Pair.m_vecRight, StripBlendColour(Start, End, fRightU, Pair.m_fAlpha),
                         fRightU, 1.0f);
        fLeftU += fTotalLeft != 0.0f ? Pair.m_fLeftLength / fTotalLeft : 0.0f;
        fRightU += fTotalRight != 0.0f ? Pair.m_fRightLength / fTotalRight : 0.0f;
    }
    m_pVertexData->UnlockBuffer();
    return true;
}

void eCStrip_PS::RenderVertices(TSF32 a_fAlpha)
{
    if (!m_pVisual || !m_pMaterialResource)
        return;
    m_pMaterialResource->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pShader = m_pMaterialResource->GetShader();
    if (!pShader)
        return;
    TSF32 const fAlpha = a_fAlpha * GetFadeFactor();
    pShader->SetGlobalAlpha(fAlpha, 0);
    // The chain already holds world-space points; an entity matrix here would move the strip a
    // second time.
    pShader->SetWorldMatrix(bCMatrix::GetIdentity(), 0);
    TSI32 const iPasses = pShader->GetPasses(m_iMaterialSwitch, nullptr, 0, false, 0);
    // Each pass draws the same vertices again, after ExecutePass has made that pass current.
    for (TSI32 i = 0; i < iPasses; ++i)
    {
        pShader->ExecutePass(i);
        m_pVisual->Execute();
    }
}

void eCStrip_PS::Render(TSF32 a_fAlpha)
{
    // One pair spans no triangle, so this leaves before any device object is made.
    if (m_Chain.GetPairCount() <= 1)
        return;
    // A frame whose vertices could not be written draws nothing, never
    // from a missing buffer or old bytes.
    if (!UpdateVertices())
        return;
    RenderVertices(a_fAlpha);
}
