// The drawing half of a visual on Direct3D 9.

#include "engine/components/gfx/dx9/ts_dx9primitive.h"

#include "engine/components/gfx/dx9/ts_dx9buffers.h"

// Records what a draw needs and hands it to Direct3D only in Execute. The setters touch no device
// state, so they can run in nearly any order between draws, and what they store stays in force for
// later draws. Execute compares the records with what the device's caches hold, binds the
// differences in the order streams, indices, vertex description, and then draws. The ignore flag
// is static and so acts on the primitives of every device at once.
bool eCDX9Primitive::ms_bIgnoreDrawCalls = false;

eCDX9Primitive::eCDX9Primitive(eCDX9Device * a_pDevice) : m_pDevice(a_pDevice) {}

eCDX9Primitive::~eCDX9Primitive() = default;

void eCDX9Primitive::SetIgnoreDrawCalls(bool a_bIgnore)
{
    ms_bIgnoreDrawCalls = a_bIgnore;
}

// Buffer and stride come from the vertex data, while offset, frequency and the enabled flag keep
// their values. A stride of the caller's own must therefore be set after this call, which would
// overwrite it.
bool eCDX9Primitive::SetStream(TSU32 a_u32Stream, eCAPIVertexData * a_pData)
{
    if (a_u32Stream >= ms_u32Streams)
        return false;
    // The cast yields null both for a null argument and for vertex data of another back end, so
    // either one clears the stream and still returns true.
    eCDX9VertexData * pData   = dynamic_cast<eCDX9VertexData *>(a_pData);
    m_arrBuffers[a_u32Stream] = pData ? pData->GetHandle() : nullptr;
    if (pData)
        m_arrStreams[a_u32Stream].m_u32Stride = pData->GetStride();
    return true;
}

bool eCDX9Primitive::SetIndexData(eCAPIIndexData * a_pData)
{
    // As with streams, null or foreign index data clears the buffer and counts as success.
    eCDX9IndexData * pData = dynamic_cast<eCDX9IndexData *>(a_pData);
    m_pIndices             = pData ? pData->GetHandle() : nullptr;
    return true;
}

bool eCDX9Primitive::SetVertexDecl(void * a_pDeclaration)
{
    // Declaration and fixed-function format exclude each other: the setter called last decides
    // which one Execute uses, and the other value stays stored unused.
    m_bFixedFunction = false;
    m_pDeclaration   = a_pDeclaration;
    return true;
}

bool eCDX9Primitive::SetFVF(TSU32 a_u32FVF)
{
    m_bFixedFunction = true;
    m_u32FVF         = a_u32FVF;
    return true;
}

bool eCDX9Primitive::SetStreamSrcFrequency(TSU32 a_u32Stream, TSU32 a_u32Frequency)
{
    if (a_u32Stream >= ms_u32Streams)
        return false;
    m_arrStreams[a_u32Stream].m_u32Frequency = a_u32Frequency;
    return true;
}

TSU32 eCDX9Primitive::GetStreamSrcFrequency(TSU32 a_u32Stream) const
{
    // An index of 4 or more answers 0, which no untouched stream does, as the frequency starts at
    // 1.
    return a_u32Stream < ms_u32Streams ? m_arrStreams[a_u32Stream].m_u32Frequency : 0;
}

bool eCDX9Primitive::SetStreamOffset(TSU32 a_u32Stream, TSU32 a_u32Offset)
{
    if (a_u32Stream >= ms_u32Streams)
        return false;
    m_arrStreams[a_u32Stream].m_u32Offset = a_u32Offset;
    return true;
}

TSU32 eCDX9Primitive::GetStreamOffset(TSU32 a_u32Stream) const
{
    // Here 0 is also the default, so the answer does not tell a bad index from an unset offset.
    return a_u32Stream < ms_u32Streams ? m_arrStreams[a_u32Stream].m_u32Offset : 0;
}

bool eCDX9Primitive::SetStreamStride(TSU32 a_u32Stream, TSU32 a_u32Stride)
{
    if (a_u32Stream >= ms_u32Streams)
        return false;
    m_arrStreams[a_u32Stream].m_u32Stride = a_u32Stride;
    return true;
}

TSU32 eCDX9Primitive::GetStreamStride(TSU32 a_u32Stream) const
{
    return a_u32Stream < ms_u32Streams ? m_arrStreams[a_u32Stream].m_u32Stride : 0;
}

bool eCDX9Primitive::SetDrawCallDescription(G::eSGfxDrawCallDesc const & a_Desc)
{
    m_DrawCall = a_Desc;
    return true;
}

eCGfxShared::eSGfxDrawCallDesc const & eCDX9Primitive::GetDrawCallDescription() const
{
    return m_DrawCall;
}

eCGfxShared::eSGfxDrawCallDesc & eCDX9Primitive::GetDrawCallDescription()
{
    // Changes made through this reference take effect at the next Execute, with no setter call.
    return m_DrawCall;
}

bool eCDX9Primitive::EnableStream(TSU32 a_u32Stream, bool a_bEnable)
{
    if (a_u32Stream >= ms_u32Streams)
        return false;
    m_arrStreams[a_u32Stream].m_bEnabled = a_bEnable;
    return true;
}

bool eCDX9Primitive::IsStreamEnabled(TSU32 a_u32Stream) const
{
    // The index test must come first, as it keeps the array from being read past its end.
    return a_u32Stream < ms_u32Streams && m_arrStreams[a_u32Stream].m_bEnabled;
}

bool eCDX9Primitive::Execute()
{
    // Fetched anew for each draw, so a device that has no Direct3D device at the moment makes the
    // draw fail early.
    IDirect3DDevice9 * pD3D = m_pDevice ? m_pDevice->GetHandle() : nullptr;
    if (!pD3D)
        return false;
    // 1. Streams: bound through the caches, or unbound when the device still
    // holds something on a stream this primitive does not use.
    for (TSU32 s = 0; s < ms_u32Streams; ++s)
    {
        SStream const & Stream = m_arrStreams[s];
        if (m_arrBuffers[s] && Stream.m_bEnabled)
        {
            // Buffer, offset, stride and frequency must all match for the stream to be skipped; a
            // change in one of them sets both source and frequency again.
            if (m_pDevice->HoldsCachedStream(s, m_arrBuffers[s], Stream.m_u32Offset, Stream.m_u32Stride,
                                             Stream.m_u32Frequency))
                continue;
            // A failure leaves the streams before this one bound, and nothing is drawn.
            if (FAILED(m_pDevice->SetCachedStreamSource(s, m_arrBuffers[s], Stream.m_u32Offset, Stream.m_u32Stride)) ||
                FAILED(m_pDevice->SetCachedStreamSrcFrequ(s, Stream.m_u32Frequency)))
                return false;
        }
        else if (!m_pDevice->HoldsNoCachedStream(s) && FAILED(m_pDevice->SetCachedStreamSource(s, nullptr, 0, 0)))
            return false;
    }
    // 2. Indices, 3. the vertex description.
    if (!m_pDevice->HoldsCachedIndices(m_pIndices) && FAILED(m_pDevice->SetCachedIndices(m_pIndices)))
        return false;
    if (m_bFixedFunction)
    {
        // Goes straight to Direct3D, unlike the declaration below, which is compared with the
        // cache first.
        if (FAILED(pD3D->SetFVF(m_u32FVF)))
            return false;
    }
    else
    {
        IDirect3DVertexDeclaration9 * pDeclaration = static_cast<IDirect3DVertexDeclaration9 *>(m_pDeclaration);
        if (!m_pDevice->HoldsCachedVertexDeclaration(pDeclaration) &&
            FAILED(m_pDevice->SetCachedVertexDeclaration(pDeclaration)))
            return false;
    }
    // 4. The draw: counted, then issued unless draws are ignored.
    return m_pDevice->CountAndDraw(m_DrawCall, !ms_bIgnoreDrawCalls) == bEResult_Ok;
}
