// Draws arbitrary bytes through the stand-in device in software: the first
// bytes pick the vertex format, the primitive, the states (depth, stencil,
// blending, culling, fog, clip planes, points, scissor, viewport, depth
// bias), a texture's format and the thread count; the rest are the vertices
// (and, for an indexed draw, their indices). The device refuses what it
// must; what it draws stays inside its surfaces, under the sanitizers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/ts_d3d9.h"
#include "platform/d3d9/ts_d3d9control.h"

namespace
{
    // The bytes as a stream of values; zeros past the end.
    struct SReader
    {
        // The reader borrows the input and never copies it, so the fuzzer's bytes must outlive it.
        std::uint8_t const * m_pData;
        std::size_t          m_uSize;
        std::size_t          m_uAt = 0;

        // The position stops at the size, so a short input never fails: each later read gives zero
        // and the run goes on with zeros for its remaining choices.
        TSU32 Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
        // Puts the lowest byte first whatever the host's byte order: 00 00 80 3F gives 0x3F800000,
        // which Float() turns into 1.0.
        TSU32 Word()
        {
            TSU32 u32 = 0;
            for (TSU32 i = 0; i < 4; ++i)
                u32 |= Byte() << (8 * i);
            return u32;
        }
        // Every bit pattern can come out, NaN and the infinities included, because no range is
        // applied before the value reaches the device.
        TSF32 Float()
        {
            TSU32 const u32 = Word();
            TSF32       f;
            std::memcpy(&f, &u32, 4);
            return f;
        }
    };

    // Both pretransformed (XYZRHW) and untransformed positions are here. The stride is drawn
    // separately, so it need not match the size of the chosen format.
    constexpr TSU32 g_arrFVFs[] = {
        D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT),
        D3DFVF_XYZ | D3DFVF_DIFFUSE,
        D3DFVF_XYZ | D3DFVF_NORMAL | (1u << D3DFVF_TEXCOUNT_SHIFT),
        D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR,
        D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | (2u << D3DFVF_TEXCOUNT_SHIFT),
        D3DFVF_XYZW | D3DFVF_DIFFUSE,
    };
    constexpr D3DFORMAT          g_arrTextureFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_DXT1, D3DFMT_R5G6B5,       D3DFMT_A8,
                                                          D3DFMT_L8,       D3DFMT_UYVY, D3DFMT_A32B32G32R32F};
    // Each of these takes one input byte modulo 9, so 0 to 8. That spans the compare functions (1
    // to 8) and adds 0, which is none of them. The order of the table decides which byte feeds
    // which state.
    constexpr D3DRENDERSTATETYPE g_arrStates[]         = {
                D3DRS_ZENABLE,         D3DRS_ZWRITEENABLE,      D3DRS_ZFUNC,
                D3DRS_CULLMODE,        D3DRS_ALPHABLENDENABLE,  D3DRS_SRCBLEND,
                D3DRS_DESTBLEND,       D3DRS_BLENDOP,           D3DRS_ALPHATESTENABLE,
                D3DRS_ALPHAFUNC,       D3DRS_ALPHAREF,          D3DRS_STENCILENABLE,
                D3DRS_STENCILFUNC,     D3DRS_STENCILPASS,       D3DRS_STENCILFAIL,
                D3DRS_STENCILZFAIL,    D3DRS_STENCILREF,        D3DRS_TWOSIDEDSTENCILMODE,
                D3DRS_CCW_STENCILPASS, D3DRS_FOGENABLE,         D3DRS_FOGTABLEMODE,
                D3DRS_FOGVERTEXMODE,   D3DRS_CLIPPLANEENABLE,   D3DRS_POINTSPRITEENABLE,
                D3DRS_LIGHTING,        D3DRS_SCISSORTESTENABLE, D3DRS_SRGBWRITEENABLE,
                D3DRS_SPECULARENABLE,
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // The order of the reads is the input's layout: a read added or removed here shifts the
    // meaning of all bytes after it, and so of inputs already saved.
    SReader Reader{a_pData, a_Size};
    d3d9::ResetSystem();
    d3d9::SetRasterising(true);
    d3d9::SetRasterThreads(1 + Reader.Byte() % 3);
    IDirect3D9 *          pDirect3D   = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS Parameters  = {};
    // The target stays small, 24 to 123 pixels wide and 16 to 95 high, which keeps one run short.
    Parameters.BackBufferWidth        = 24 + Reader.Byte() % 100;
    Parameters.BackBufferHeight       = 16 + Reader.Byte() % 80;
    Parameters.BackBufferFormat       = D3DFMT_X8R8G8B8;
    Parameters.BackBufferCount        = 1;
    Parameters.SwapEffect             = D3DSWAPEFFECT_COPY;
    Parameters.Windowed               = 1;
    Parameters.EnableAutoDepthStencil = 1;
    // D16 has no stencil bits, so the stencil states below also meet a surface without a stencil.
    Parameters.AutoDepthStencilFormat = Reader.Byte() & 1 ? D3DFMT_D24S8 : D3DFMT_D16;
    IDirect3DDevice9 * pDevice        = nullptr;
    if (!pDirect3D || pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                              &Parameters, &pDevice) != D3D_OK)
    {
        if (pDirect3D)
            pDirect3D->Release();
        return 0;
    }
    // The states, each from a byte or a word.
    for (D3DRENDERSTATETYPE enuState : g_arrStates)
        pDevice->SetRenderState(enuState, Reader.Byte() % 9);
    // These take whole words, since all but the stencil mask are floats that Direct3D passes as
    // raw bits in an integer.
    for (D3DRENDERSTATETYPE enuState : {D3DRS_POINTSIZE, D3DRS_DEPTHBIAS, D3DRS_SLOPESCALEDEPTHBIAS, D3DRS_FOGSTART,
                                        D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_STENCILMASK})
        pDevice->SetRenderState(enuState, Reader.Word());
    TSF32 arrPlane[4];
    for (TSF32 & f : arrPlane)
        f = Reader.Float();
    pDevice->SetClipPlane(Reader.Byte() % 6, arrPlane);
    // Braces evaluate left to right, so the bytes are X, Y, width and height in that order. The
    // sizes run from 0 to 510 and can reach far past the back buffer.
    D3DVIEWPORT9 const Viewport = {
        Reader.Byte() % 32, Reader.Byte() % 32, Reader.Byte() * 2, Reader.Byte() * 2, 0.0f, 1.0f};
    pDevice->SetViewport(&Viewport);
    // Left and top may be negative and the rectangle may be inverted: bytes 100, 0, 10, 50 give
    // left 80 but right 10.
    tagRECT const Scissor = {static_cast<TSI32>(Reader.Byte()) - 20, static_cast<TSI32>(Reader.Byte()) - 20,
                             static_cast<TSI32>(Reader.Byte()), static_cast<TSI32>(Reader.Byte())};
    pDevice->SetScissorRect(&Scissor);
    D3DLIGHT9 Light    = {};
    // The values 1 to 3 are point, spot and directional.
    Light.Type         = static_cast<D3DLIGHTTYPE>(1 + Reader.Byte() % 3);
    Light.Diffuse      = {1, 1, 1, 1};
    Light.Position     = {Reader.Float(), Reader.Float(), Reader.Float()};
    Light.Direction    = {Reader.Float(), Reader.Float(), Reader.Float()};
    Light.Range        = Reader.Float();
    Light.Theta        = Reader.Float();
    Light.Phi          = Reader.Float();
    Light.Falloff      = Reader.Float();
    Light.Attenuation0 = Reader.Float();
    pDevice->SetLight(0, &Light);
    pDevice->LightEnable(0, Reader.Byte() & 1);
    // A texture of some format on the first stage.
    IDirect3DTexture9 * pTexture  = nullptr;
    D3DFORMAT const     enuFormat = g_arrTextureFormats[Reader.Byte() % std::size(g_arrTextureFormats)];
    // If creation or the lock fails, the bytes meant for the texture are not consumed, and the
    // draw's choices come from them instead.
    if (pDevice->CreateTexture(8, 8, 0, 0, enuFormat, D3DPOOL_MANAGED, &pTexture, nullptr) == D3D_OK)
    {
        D3DLOCKED_RECT Locked{};
        if (pTexture->LockRect(0, &Locked, nullptr, 0) == D3D_OK)
        {
            // Two rows of eight bytes fit every format in the table: an 8x8 DXT1 picture has just
            // two rows of blocks, and A8 and L8 have just eight bytes in a row.
            for (TSU32 y = 0; y < 2; ++y)
                for (TSU32 x = 0; x < 8; ++x)
                    static_cast<TSU8 *>(Locked.pBits)[y * Locked.Pitch + x] = static_cast<TSU8>(Reader.Byte());
            pTexture->UnlockRect(0);
        }
        pDevice->SetTexture(0, pTexture);
        pDevice->SetTextureStageState(0, D3DTSS_COLOROP, 1 + Reader.Byte() % 16);
        pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, Reader.Byte() % 6);
        pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, Reader.Byte() % 4);
        pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, Reader.Byte() % 6);
    }
    TSU32 const            u32FVF    = g_arrFVFs[Reader.Byte() % std::size(g_arrFVFs)];
    // The values 1 to 6 run from point list to triangle fan, and they index the two tables below,
    // whose entry 0 is unused.
    D3DPRIMITIVETYPE const enuType   = static_cast<D3DPRIMITIVETYPE>(1 + Reader.Byte() % 6);
    TSU32 const            u32Count  = 1 + Reader.Byte() % 40;
    bool const             bIndexed  = Reader.Byte() & 1;
    TSU32 const            u32Stride = 4 * (1 + Reader.Byte() % 16);
    pDevice->SetFVF(u32FVF);
    // The stencil flag is left out, as a D16 surface has no stencil to clear.
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    pDevice->BeginScene();
    // The rest: the vertices, then the indices.
    // The caller's memory holds what the primitives read (zeros after the
    // input's bytes).
    static constexpr TSU32 s_arrPer[7] = {0, 1, 2, 1, 3, 1, 1}, s_arrExtra[7] = {0, 0, 0, 1, 0, 2, 2};
    // Lists need a multiple of the count, strips and fans a fixed extra: 10 triangles take 30
    // vertices as a list but 12 as a strip.
    TSU32 const            u32Needed = s_arrPer[enuType] * u32Count + s_arrExtra[enuType];
    std::vector<TSU8>      arrVertices(a_pData + std::min(Reader.m_uAt, a_Size), a_pData + a_Size);
    // Only ever grows the buffer: 12 vertices of 28 bytes need 336, so 100 bytes left gain 236
    // zeros. Count and stride are at least 1 and 4, so it is never empty and the modulo by its
    // size below is valid.
    arrVertices.resize(std::max<std::size_t>(arrVertices.size(), static_cast<std::size_t>(u32Needed) * u32Stride));
    TSU32 const u32Vertices = static_cast<TSU32>(arrVertices.size() / u32Stride);
    if (bIndexed)
    {
        std::vector<TSU16> arrIndices(u32Needed);
        // The indices reuse the vertex bytes. The modulo lets them pass the last vertex by up to
        // two: with 5 vertices, byte 13 gives index 6, though 4 is the last.
        for (std::size_t i = 0; i < arrIndices.size(); ++i)
            arrIndices[i] = static_cast<TSU16>(arrVertices[i % arrVertices.size()] % (u32Vertices + 2));
        pDevice->DrawIndexedPrimitiveUP(enuType, 0, u32Vertices, u32Count, arrIndices.data(), D3DFMT_INDEX16,
                                        arrVertices.data(), u32Stride);
    }
    else
        pDevice->DrawPrimitiveUP(enuType, u32Count, arrVertices.data(), u32Stride);
    pDevice->EndScene();
    // A bound texture is held by the device too, so it is unbound before the target drops its own
    // reference, then the device and Direct3D go.
    pDevice->SetTexture(0, nullptr);
    if (pTexture)
        pTexture->Release();
    pDevice->Release();
    pDirect3D->Release();
    d3d9::SetRasterThreads(0);
    return 0;
}
