#ifndef TS_D3D9RASTER_H_INCLUDED
#define TS_D3D9RASTER_H_INCLUDED

// The stand-in device's software rasteriser (inside of the stand-in): draws
// one checked draw call into the bound render targets and depth surface with
// the device's state, deterministically (a fixed order of arithmetic), so
// that the same calls give the same pixels everywhere. The vertex batches
// and the screen tiles may be shared out between threads: each vertex and
// each pixel is computed from its own position alone, and a tile's pixels
// take the draw's triangles in their order, so the thread count never
// changes a byte.

#include "ts_d3d9internal.h"

namespace d3d9
{
    struct SPipelineState;

    // Where a stream's vertices are: the first byte (the binding's offset
    // applied), the bytes readable from there, the stride and the frequency.
    struct SRasterStream
    {
        TSU8 const * m_pBytes    = nullptr;
        TSU64        m_u64Bytes  = 0;
        TSU32        m_u32Stride = 0;
        TSU32        m_u32Freq   = 1;
    };

    // One draw as the device checked it: the vertices it may read are
    // [m_u32FirstVertex, m_u32FirstVertex + m_u32VertexCount); indices (null
    // for a draw without) are added to m_iBaseVertex.
    struct SRasterDraw
    {
        D3DPRIMITIVETYPE m_enuType        = D3DPT_TRIANGLELIST;
        TSU32            m_u32Primitives  = 0;
        TSU32            m_u32FirstVertex = 0;
        TSU32            m_u32VertexCount = 0;
        void const *     m_pIndices       = nullptr;
        bool             m_b32BitIndices  = false;
        TSI64            m_iBaseVertex    = 0;
        SRasterStream    m_arrStreams[8];
    };

    // Draws; what lies outside the targets, the viewport or the streams
    // draws nothing. Gives the pixels that passed the alpha, stencil and
    // depth tests (0 while rasterising is off).
    TSU64 RasterDraw(SPipelineState const & a_State, SRasterDraw const & a_Draw);

    // Calls `a_Job` for bands of the rows [0, a_u32Rows) that together
    // cover them, on the raster threads (the caller's among them), and
    // returns when every band is done; one call on the caller's thread for
    // one thread or a few rows. The bands must not depend on each other.
    void RasterRows(TSU32  a_u32Rows, void (*a_pfnBand)(void * a_pContext, TSU32 a_u32First, TSU32 a_u32End),
                    void * a_pContext);

    struct SSpriteRecord;
    // Draws a sprite's textured records (text records are left out) over
    // the device's targets as the sprite's batch does: screen quads of the
    // texture's rectangle, modulated by the record's colour, blended by
    // alpha, without depth; the device's recording and state are untouched.
    void RasterSprites(SPipelineState const & a_State, SSpriteRecord const * a_pRecords, std::size_t a_uCount);
} // namespace d3d9

#endif
