#ifndef TS_DX9PRIMITIVE_H_INCLUDED
#define TS_DX9PRIMITIVE_H_INCLUDED

// eCDX9Primitive: the drawing half of a visual on Direct3D 9. It keeps four
// stream records (buffer, enabled flag, offset, stride, frequency), the
// index buffer, a vertex declaration or a fixed-function format, and the
// draw-call description, and binds them through the device's caches when it
// executes: an unchanged stream source, frequency, index buffer or
// declaration costs no Direct3D call; a stream without a buffer or switched
// off is unbound when the device still holds one on it; the fixed-function
// format is set on every draw.
//
// The draw counts for the gauges before it is issued: an indexed draw (any
// non-zero low byte of the draw kind) with its own vertex count, any other
// with three vertices per primitive. While ms_bIgnoreDrawCalls is set the
// primitive binds everything and counts the draw but issues none.
//
// The buffers are not counted here: the visual that owns the primitive keeps
// the buffers alive. The declaration handle is the Direct3D declaration the
// device made.

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxrecords.h"

class ENGINE_EXPORT eCDX9Primitive : public eCAPIPrimitive
{
public:
    static constexpr TSU32 ms_u32Streams = 4;

    explicit eCDX9Primitive(eCDX9Device * a_pDevice);
    ~eCDX9Primitive() override;

    // A Direct3D 9 vertex buffer gives its buffer and stride; anything else
    // leaves the stream without a buffer (the stride stays).
    bool                         SetStream(TSU32 a_u32Stream, eCAPIVertexData * a_pData) override;
    bool                         SetIndexData(eCAPIIndexData * a_pData) override;
    bool                         SetVertexDecl(void * a_pDeclaration) override;
    bool                         SetFVF(TSU32 a_u32FVF) override;
    bool                         SetStreamSrcFrequency(TSU32 a_u32Stream, TSU32 a_u32Frequency) override;
    TSU32                        GetStreamSrcFrequency(TSU32 a_u32Stream) const override;
    bool                         SetStreamOffset(TSU32 a_u32Stream, TSU32 a_u32Offset) override;
    TSU32                        GetStreamOffset(TSU32 a_u32Stream) const override;
    bool                         SetStreamStride(TSU32 a_u32Stream, TSU32 a_u32Stride) override;
    TSU32                        GetStreamStride(TSU32 a_u32Stream) const override;
    bool                         SetDrawCallDescription(G::eSGfxDrawCallDesc const & a_Desc) override;
    G::eSGfxDrawCallDesc const & GetDrawCallDescription() const override;
    G::eSGfxDrawCallDesc &       GetDrawCallDescription() override;
    bool                         EnableStream(TSU32 a_u32Stream, bool a_bEnable) override;
    bool                         IsStreamEnabled(TSU32 a_u32Stream) const override;
    // Binds and draws; false at the first Direct3D call that fails.
    bool Execute() override;

    static void SetIgnoreDrawCalls(bool a_bIgnore);

    static bool ms_bIgnoreDrawCalls;

private:
    struct SStream
    {
        bool  m_bEnabled     = true;
        TSU32 m_u32Offset    = 0;
        TSU32 m_u32Stride    = 0;
        TSU32 m_u32Frequency = 1;
    };

    eCDX9Device *            m_pDevice                   = nullptr;
    IDirect3DVertexBuffer9 * m_arrBuffers[ms_u32Streams] = {};
    SStream                  m_arrStreams[ms_u32Streams];
    IDirect3DIndexBuffer9 *  m_pIndices       = nullptr;
    bool                     m_bFixedFunction = false;
    void *                   m_pDeclaration   = nullptr;
    TSU32                    m_u32FVF         = 0;
    G::eSGfxDrawCallDesc     m_DrawCall;
};

#endif
