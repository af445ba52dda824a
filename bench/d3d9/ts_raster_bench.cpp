// The stand-in device's software drawing against the memory bound of the
// frame: filling the same render target's pixels once with std::fill.
//
// - A village-like frame at 640 x 480: a lit, textured ground, a well of
//   segments, villagers of boxes and a row of GUI text quads, through the
//   default material's programs (the sample project's effect) and the
//   fixed-function screen path, on one and on four threads.
// - 100,000 lit, textured triangles at 1280 x 720 through the default
//   material, on one and on four threads.
// - 10,000 GUI quads of text (pre-transformed, fixed-function stages,
//   blended) against the same quads through a vertex and a pixel program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3d9.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "platform/d3d9/ts_d3dxcompile.h"

#include "bench/ts_benchscale.h"

namespace
{
    // Declaration types and usages by their numbers, and the stage argument
    // of the vertex colour.
    constexpr TSU8  g_u8Float2 = 1, g_u8Float3 = 2, g_u8Float4 = 3, g_u8Colour = 4;
    // Mind the spelling: g_u8Colour above is a data type, four packed bytes, while g_u8Color is a
    // usage. Both are plain bytes, so the compiler does not notice when they are swapped in a
    // vertex element.
    constexpr TSU8  g_u8Position = 0, g_u8Normal = 3, g_u8TexCoord = 5, g_u8Color = 10;
    constexpr TSU32 g_u32Diffuse = 0;
    // The blend factor of the source colour and the clamping address mode.
    constexpr TSU32 g_u32BlendSrcColour = 3, g_u32AddressWrap = 1, g_u32AddressClamp = 3;

    // One device with a lockable back buffer and a depth-stencil surface,
    // drawing in software on a given count of threads.
    class CBenchDevice
    {
    public:
        // The rasterising switch and the thread count belong to the d3d9 layer, not to the device,
        // so they are set before the device is made and put back by the destructor. Use one
        // CBenchDevice at a time, since each one resets that shared state. Creation can fail;
        // callers ask Ok() first.
        CBenchDevice(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Threads)
        {
            d3d9::ResetSystem();
            m_bWasRasterising = d3d9::IsRasterising();
            d3d9::SetRasterising(true);
            d3d9::SetRasterThreads(a_u32Threads);
            m_pDirect3D                       = Direct3DCreate9(D3D_SDK_VERSION);
            // The empty initialiser zeroes the fields not named below, multisampling among them.
            D3DPRESENT_PARAMETERS Parameters  = {};
            Parameters.BackBufferWidth        = a_u32Width;
            Parameters.BackBufferHeight       = a_u32Height;
            Parameters.BackBufferFormat       = D3DFMT_X8R8G8B8;
            Parameters.BackBufferCount        = 1;
            // The copy swap effect goes with a single back buffer and keeps its contents across
            // Present.
            Parameters.SwapEffect             = D3DSWAPEFFECT_COPY;
            Parameters.Windowed               = 1;
            Parameters.EnableAutoDepthStencil = 1;
            Parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
            // This makes the back buffer lockable, which FillTarget needs for its direct write.
            Parameters.Flags                  = 1;
            // Present does not wait for the display's refresh, so a frame's time is not rounded up
            // to it.
            Parameters.PresentationInterval   = D3DPRESENT_INTERVAL_IMMEDIATE;
            if (m_pDirect3D)
                m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &Parameters,
                                          &m_pDevice);
            if (m_pDevice)
                m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBack);
        }

        // Releases from the outside in: the kept objects, the back buffer, the device, and last
        // the interface that made it. The shared switches are put back after the device is gone.
        ~CBenchDevice()
        {
            for (IUnknown * pObject : m_arrObjects)
                pObject->Release();
            if (m_pBack)
                m_pBack->Release();
            if (m_pDevice)
                m_pDevice->Release();
            if (m_pDirect3D)
                m_pDirect3D->Release();
            d3d9::SetRasterising(m_bWasRasterising);
            d3d9::SetRasterThreads(0);
            d3d9::ResetSystem();
        }

        // The back buffer is fetched last, from a device that came from a Direct3D object, so this
        // one pointer stands for all three.
        bool Ok() const { return m_pBack != nullptr; }

        // Device->Call reaches the Direct3D interface, Device.Call the helpers of this class.
        IDirect3DDevice9 * operator->() const { return m_pDevice; }

        // Takes over the one reference that creation returned, without adding another, so an
        // object must be kept once and not released elsewhere. Null passes through, so the result
        // of a failed creation can be handed in unchecked and tested afterwards.
        template <typename T> T * Keep(T * a_pObject)
        {
            if (a_pObject)
                m_arrObjects.push_back(a_pObject);
            return a_pObject;
        }

        // A checkered texture of 64 x 64 texels with its mip levels.
        IDirect3DTexture9 * Checker(TSU32 a_u32A, TSU32 a_u32B)
        {
            IDirect3DTexture9 * pTexture = nullptr;
            if (FAILED(m_pDevice->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr)))
                return nullptr;
            // A level count of 0 at creation asks for the full chain, here seven levels from 64 x
            // 64 down to 1 x 1.
            for (TSU32 l = 0; l < pTexture->GetLevelCount(); ++l)
            {
                D3DLOCKED_RECT Locked{};
                if (FAILED(pTexture->LockRect(l, &Locked, nullptr, 0)))
                    continue;
                TSU32 const u32Size = std::max<TSU32>(64u >> l, 1);
                for (TSU32 y = 0; y < u32Size; ++y)
                    for (TSU32 x = 0; x < u32Size; ++x)
                    {
                        // Shifting by the level finds the texel's place in the full image, where
                        // the squares are 8 texels wide. At level 2, x = 3 and y = 0 give 12 / 8 =
                        // 1, an odd sum, so colour A. From level 4 on both terms are even, and
                        // those small levels hold colour B alone.
                        TSU32 const u32 = (((x << l) / 8 + (y << l) / 8) & 1) ? a_u32A : a_u32B;
                        // Rows are stepped by the pitch, which may be larger than the width times
                        // four.
                        std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + 4 * x, &u32, 4);
                    }
                pTexture->UnlockRect(l);
            }
            return Keep(pTexture);
        }

        // A grey image of one level as the sample's cloud layers are (128 x
        // 128): soft blobs of density in red and green alike.
        IDirect3DTexture9 * CloudLayer(TSU32 a_u32Seed)
        {
            TSU32 const         u32Side  = 128;
            IDirect3DTexture9 * pTexture = nullptr;
            D3DLOCKED_RECT      Locked{};
            if (FAILED(m_pDevice->CreateTexture(u32Side, u32Side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture,
                                                nullptr)))
                return nullptr;
            if (SUCCEEDED(pTexture->LockRect(0, &Locked, nullptr, 0)))
            {
                for (TSU32 y = 0; y < u32Side; ++y)
                    for (TSU32 x = 0; x < u32Side; ++x)
                    {
                        // The products wrap in unsigned arithmetic, which is well defined, and the
                        // same seed gives the same image in each run.
                        TSU32 const u32Hash = (x * 73856093u) ^ (y * 19349663u) ^ (a_u32Seed * 83492791u);
                        // Bands 16 texels wide alternate between 96 and 32, moved sideways by 17
                        // texels per seed, with the hash's top six bits (0 to 63) added as noise.
                        // The grey thus stays within 32 to 159.
                        TSU32 const u32Grey = ((x + a_u32Seed * 17) % 32 < 16 ? 96u : 32u) + (u32Hash >> 26);
                        // The multiplication copies the grey into red, green and blue: 0x60
                        // becomes 0xFF606060. As the grey stays below 256, no channel carries into
                        // the next.
                        TSU32 const u32     = 0xFF000000u | u32Grey * 0x010101u;
                        std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + 4 * x, &u32, 4);
                    }
                pTexture->UnlockRect(0);
            }
            return Keep(pTexture);
        }

        // The back buffer filled once by std::fill: the memory bound.
        void FillTarget(TSU32 a_u32Colour)
        {
            D3DLOCKED_RECT  Locked{};
            D3DSURFACE_DESC Desc{};
            m_pBack->GetDesc(&Desc);
            if (FAILED(m_pBack->LockRect(&Locked, nullptr, 0)))
                return;
            // One std::fill over the whole surface is right only if the rows follow each other
            // without padding, a pitch of 2560 bytes at 640 pixels.
            if (static_cast<TSU32>(Locked.Pitch) == 4 * Desc.Width)
            {
                TSU32 * p = static_cast<TSU32 *>(Locked.pBits);
                std::fill(p, p + static_cast<std::size_t>(Desc.Width) * Desc.Height, a_u32Colour);
            }
            benchmark::DoNotOptimize(Locked.pBits);
            m_pBack->UnlockRect();
        }

    private:
        IDirect3D9 *            m_pDirect3D       = nullptr;
        IDirect3DDevice9 *      m_pDevice         = nullptr;
        IDirect3DSurface9 *     m_pBack           = nullptr;
        bool                    m_bWasRasterising = false;
        // One reference per entry, released by the destructor in the order of keeping.
        std::vector<IUnknown *> m_arrObjects;
    };

    // The default material's programs, textured by its first sampler and
    // lit by an ambient and a directional light.
    struct SMaterialPrograms
    {
        // These pointers are borrowed: MakeMaterial hands their references to the device's list,
        // so they must not be released here or used after the device is gone.
        IDirect3DVertexShader9 *      m_pVertex = nullptr;
        IDirect3DPixelShader9 *       m_pPixel  = nullptr;
        IDirect3DVertexDeclaration9 * m_pDecl   = nullptr;
    };

    // Returns the shader's tokens, or an empty vector if the text does not compile; the compiler's
    // messages are not collected. The macros come by value because the list gets its terminator
    // here.
    std::vector<TSU32> Compile(std::string const & a_strText, char const * a_pcEntry, char const * a_pcProfile,
                               std::vector<D3DXMACRO> a_arrMacros)
    {
        // The compiler finds the end of the macro list by this null pair, so callers pass their
        // macros without one.
        a_arrMacros.push_back({nullptr, nullptr});
        ID3DXBuffer *      pCode = nullptr;
        std::vector<TSU32> arrTokens;
        if (SUCCEEDED(D3DXCompileShader(a_strText.data(), static_cast<TSU32>(a_strText.size()), a_arrMacros.data(),
                                        nullptr, a_pcEntry, a_pcProfile, 0, &pCode, nullptr, nullptr)))
        {
            // Shader code is a run of 32-bit tokens, while the buffer gives its size in bytes.
            arrTokens.resize(pCode->GetBufferSize() / 4);
            std::memcpy(arrTokens.data(), pCode->GetBufferPointer(), pCode->GetBufferSize());
            pCode->Release();
        }
        return arrTokens;
    }

    // A mesh vertex: position, normal, two coordinate sets.
    struct SMeshVertex
    {
        // Ten floats, 40 bytes without padding. The offsets in MakeMaterial's declaration and the
        // strides of the draw calls rest on this order.
        TSF32 x, y, z, nx, ny, nz, u, v, u1, v1;
    };

    // Reads the effect file, compiles both programs, and makes the declaration for SMeshVertex. A
    // file that cannot be opened leaves the text empty. The result is true only if all three
    // objects exist, and the device must have passed Ok() before the call, since it is used
    // unchecked.
    bool MakeMaterial(CBenchDevice & a_Device, SMaterialPrograms & a_Programs)
    {
        std::ifstream File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/ts_default_phong.fx", std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        std::vector<TSU32> const arrVertex = Compile(Text.str(), "VS_Default", "vs_3_0", {});
        // The macros choose what the pixel program does: one directional light, the ambient light,
        // and a diffuse colour read from the first sampler. The last one is pasted into the shader
        // as an expression.
        std::vector<TSU32> const arrPixel  = Compile(Text.str(), "PS_Default", "ps_3_0",
                                                     {{"XFX_DIRLIGHT", "1"},
                                                      {"XFX_AMBIENTLIGHT", "1"},
                                                      {"XFX_PS_DIFFUSE", "tex2D(g_SamplerData[0], In.vTexCoord).xyz"}});
        if (arrVertex.empty() || arrPixel.empty())
            return false;
        a_Device->CreateVertexShader(arrVertex.data(), &a_Programs.m_pVertex);
        a_Device->CreatePixelShader(arrPixel.data(), &a_Programs.m_pPixel);
        // Byte offsets into SMeshVertex: the position takes 0 to 11, the normal 12 to 23, and the
        // two coordinate sets start at 24 and 32. A change to the struct has to be repeated here.
        D3DVERTEXELEMENT9 const arrElements[] = {{0, 0, g_u8Float3, 0, g_u8Position, 0},
                                                 {0, 12, g_u8Float3, 0, g_u8Normal, 0},
                                                 {0, 24, g_u8Float2, 0, g_u8TexCoord, 0},
                                                 {0, 32, g_u8Float2, 0, g_u8TexCoord, 1},
                                                 D3DDECL_END};
        a_Device->CreateVertexDeclaration(arrElements, &a_Programs.m_pDecl);
        a_Device.Keep(a_Programs.m_pVertex);
        a_Device.Keep(a_Programs.m_pPixel);
        a_Device.Keep(a_Programs.m_pDecl);
        return a_Programs.m_pVertex && a_Programs.m_pPixel && a_Programs.m_pDecl;
    }

    // The material's constants: a perspective camera looking down the
    // z axis from the origin (the rows of view-projection in c0-c3), the
    // identity world (c33-c35), alpha 1 (c32), an ambient and a light.
    void SetMaterialConstants(CBenchDevice & a_Device, SMaterialPrograms const & a_Programs, TSF32 a_fAspect)
    {
        // Called in each frame, because the text path sets both programs to null and changes the
        // vertex format, and the sky pass overwrites registers that the material uses.
        a_Device->SetVertexShader(a_Programs.m_pVertex);
        a_Device->SetPixelShader(a_Programs.m_pPixel);
        a_Device->SetVertexDeclaration(a_Programs.m_pDecl);
        TSF32 const fNear = 0.5f, fFar = 200.0f, fFocal = 1.5f;
        // Maps view depth to 0 to 1 after the division by w. At z = 0.5 the third row gives fQ *
        // 0.5 - fQ * 0.5 = 0; at z = 200 it gives 200 with w = 200, so 1.
        TSF32 const fQ          = fFar / (fFar - fNear);
        TSF32 const arrVP[4][4] = {
            {fFocal / a_fAspect, 0, 0, 0}, {0, fFocal, 0, 0}, {0, 0, fQ, -fQ * fNear}, {0, 0, 1, 0}};
        TSF32 const arrInst[4][4] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        // Each register holds one row, and clip x is the dot product of the first row with the
        // position. The last row copies z into w for the perspective division.
        a_Device->SetVertexShaderConstantF(0, &arrVP[0][0], 4);
        a_Device->SetVertexShaderConstantF(32, &arrInst[0][0], 4);
        TSF32 const arrAmbient[4] = {0.25f, 0.25f, 0.3f, 0}, arrZero[4] = {0, 0, 0, 0};
        TSF32 const arrDiffuse[4] = {0.8f, 0.75f, 0.6f, 0}, arrDir[4] = {0.3f, -0.8f, 0.5f, 0};
        a_Device->SetPixelShaderConstantF(14, arrAmbient, 1);
        a_Device->SetPixelShaderConstantF(15, arrZero, 1);
        a_Device->SetPixelShaderConstantF(22, arrDiffuse, 1);
        // BM_Raster_SampleWorldFrameLit writes the opposite direction over this register right
        // after the call.
        a_Device->SetPixelShaderConstantF(24, arrDir, 1);
        // Stage 9 carries the material's first sampler, so the benchmarks bind their mesh texture
        // there and not at stage 0, which the text uses.
        a_Device->SetSamplerState(9, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        a_Device->SetSamplerState(9, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        a_Device->SetSamplerState(9, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }

    // Corners go round the quad in order. The triangles abc and acd share the diagonal from a to c
    // and turn the same way, so one cull mode fits both. There is no index buffer, so a quad takes
    // six vertices.
    void AddQuad(std::vector<SMeshVertex> & a_arrOut, SMeshVertex const & a, SMeshVertex const & b,
                 SMeshVertex const & c, SMeshVertex const & d)
    {
        a_arrOut.insert(a_arrOut.end(), {a, b, c, a, c, d});
    }

    // A box from its centre and half sizes, its faces outward, clockwise
    // seen from outside.
    void AddBox(std::vector<SMeshVertex> & a_arrOut, TSF32 cx, TSF32 cy, TSF32 cz, TSF32 hx, TSF32 hy, TSF32 hz)
    {
        // The signs pick a corner relative to the centre: with cx = 2, hx = 0.5 and sx = -1 the
        // corner lies at x = 1.5. Both coordinate sets get the same values.
        auto V = [&](TSF32 sx, TSF32 sy, TSF32 sz, TSF32 nx, TSF32 ny, TSF32 nz, TSF32 u, TSF32 v)
        { return SMeshVertex{cx + sx * hx, cy + sy * hy, cz + sz * hz, nx, ny, nz, u, v, u, v}; };
        AddQuad(a_arrOut, V(-1, 1, -1, 0, 0, -1, 0, 0), V(1, 1, -1, 0, 0, -1, 1, 0), V(1, -1, -1, 0, 0, -1, 1, 1),
                V(-1, -1, -1, 0, 0, -1, 0, 1));
        AddQuad(a_arrOut, V(1, 1, 1, 0, 0, 1, 0, 0), V(-1, 1, 1, 0, 0, 1, 1, 0), V(-1, -1, 1, 0, 0, 1, 1, 1),
                V(1, -1, 1, 0, 0, 1, 0, 1));
        AddQuad(a_arrOut, V(-1, 1, 1, -1, 0, 0, 0, 0), V(-1, 1, -1, -1, 0, 0, 1, 0), V(-1, -1, -1, -1, 0, 0, 1, 1),
                V(-1, -1, 1, -1, 0, 0, 0, 1));
        AddQuad(a_arrOut, V(1, 1, -1, 1, 0, 0, 0, 0), V(1, 1, 1, 1, 0, 0, 1, 0), V(1, -1, 1, 1, 0, 0, 1, 1),
                V(1, -1, -1, 1, 0, 0, 0, 1));
        // The top is the fifth and last face. A box has no bottom, which makes 30 vertices.
        AddQuad(a_arrOut, V(-1, 1, 1, 0, 1, 0, 0, 0), V(1, 1, 1, 0, 1, 0, 1, 0), V(1, 1, -1, 0, 1, 0, 1, 1),
                V(-1, 1, -1, 0, 1, 0, 0, 1));
    }

    // The village: a ground of 16 x 16 cells, a well of 24 segments (wall
    // and rim), eight villagers of body and head, at the camera's feet.
    std::vector<SMeshVertex> VillageMesh()
    {
        // The mesh comes to 384 quads: 256 of ground, 48 of the well and 80 of the villagers, so
        // 768 triangles. It is built once, and both world benchmarks draw it unchanged.
        std::vector<SMeshVertex> arrMesh;
        for (TSI32 j = 0; j < 16; ++j)
            for (TSI32 i = 0; i < 16; ++i)
            {
                // The cells cover x from -40 to 40 and z from 2 to 82, in front of the near
                // plane's 0.5, at two units below the camera.
                TSF32 const x0 = -40.0f + 5.0f * i, x1 = x0 + 5.0f, z0 = 2.0f + 5.0f * j, z1 = z0 + 5.0f;
                // A factor of 0.2 on cells of five units lets the texture coordinates advance by
                // exactly one per cell.
                auto V = [&](TSF32 x, TSF32 z) { return SMeshVertex{x, -2.0f, z, 0, 1, 0, x * 0.2f, z * 0.2f, 0, 0}; };
                AddQuad(arrMesh, V(x0, z1), V(x1, z1), V(x1, z0), V(x0, z0));
            }
        TSF32 const fPi = 3.14159265f;
        for (TSU32 s = 0; s < 24; ++s)
        {
            // The product is a float before the division, so no integer part is lost: s = 6 gives
            // a quarter turn. The last segment ends at a full turn and meets the first one again,
            // up to rounding.
            TSF32 const a0 = 2.0f * fPi * s / 24, a1 = 2.0f * fPi * (s + 1) / 24;
            TSF32 const cx = 0.0f, cz = 14.0f, r = 2.0f;
            // A point on a circle round the well's axis at height y. The normal points outward; ny
            // = 1 tilts it upward for the rim and leaves it longer than one.
            auto        W = [&](TSF32 a, TSF32 y, TSF32 rr, TSF32 ny) {
                return SMeshVertex{
                    cx + rr * std::cos(a), y, cz + rr * std::sin(a), std::cos(a), ny, std::sin(a), a, y, 0, 0};
            };
            // The wall runs from height 0 down to the ground at -2. The rim after it is a flat
            // ring at height 0 between the radii 1.6 and 2.
            AddQuad(arrMesh, W(a1, 0.0f, r, 0), W(a0, 0.0f, r, 0), W(a0, -2.0f, r, 0), W(a1, -2.0f, r, 0));
            AddQuad(arrMesh, W(a1, 0.0f, r * 0.8f, 1), W(a0, 0.0f, r * 0.8f, 1), W(a0, 0.0f, r, 1), W(a1, 0.0f, r, 1));
        }
        for (TSU32 v = 0; v < 8; ++v)
        {
            // Places the villagers in a row 2.5 apart, stepping through three depths: v = 5 stands
            // at x = 3.5, z = 10 + 3 * 2 = 16.
            TSF32 const x = -9.0f + 2.5f * v, z = 10.0f + 3.0f * static_cast<TSF32>(v % 3);
            // The body reaches from the ground at -2 up to -0.4, and the head from -0.37 to 0.07.
            // Moving the ground means moving these centres too.
            AddBox(arrMesh, x, -1.2f, z, 0.35f, 0.8f, 0.25f);
            AddBox(arrMesh, x, -0.15f, z, 0.2f, 0.22f, 0.2f);
        }
        return arrMesh;
    }

    // A pre-transformed, textured and coloured screen vertex.
    struct SScreenVertex
    {
        // The member order is that of the vertex format below: position with rhw, colour,
        // coordinates. Together they are 28 bytes; the program path declares the same layout with
        // the offsets 0, 16 and 20.
        TSF32 x, y, z, rhw;
        TSU32 u32Colour;
        TSF32 u, v;
    };
    constexpr TSU32 g_u32ScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT);

    // Quads of text: glyph cells of 8 x 12 pixels in rows, each a cell of a
    // 16 x 16 glyph atlas, two triangles a quad.
    std::vector<SScreenVertex> TextQuads(TSU32 a_u32Quads, TSU32 a_u32Width)
    {
        std::vector<SScreenVertex> arrQuads;
        // Each glyph advances 9 pixels, so a width of 1280 holds 142 a row and 640 holds 71. The
        // width must be at least 9, or the remainder below would divide by zero.
        TSU32 const                u32PerRow = a_u32Width / 9;
        for (TSU32 q = 0; q < a_u32Quads; ++q)
        {
            // After 50 rows the text starts again at the top, which keeps it within 651 pixels. At
            // a width of 1280, quad 150 falls in column 8 of row 1, so x = 73 and y = 14; 10,000
            // quads fill 71 rows, of which the last 21 overlap the first.
            TSF32 const x = 1.0f + 9.0f * static_cast<TSF32>(q % u32PerRow),
                        y = 1.0f + 13.0f * static_cast<TSF32>((q / u32PerRow) % 50);
            // Walks the 256 atlas cells row by row and then repeats. Quad 18 takes column 2 of row
            // 1, so u = 0.125 and v = 0.0625.
            TSF32 const u = static_cast<TSF32>(q % 16) / 16.0f, v = static_cast<TSF32>((q / 16) % 16) / 16.0f,
                        s = 1.0f / 16.0f;
            // An rhw of 1 means no perspective, so the coordinates run evenly across the quad.
            SScreenVertex const a{x, y, 0, 1, 0xFFF0E0C0u, u, v}, b{x + 8, y, 0, 1, 0xFFF0E0C0u, u + s, v};
            SScreenVertex const c{x + 8, y + 12, 0, 1, 0xFFF0E0C0u, u + s, v + s},
                d{x, y + 12, 0, 1, 0xFFF0E0C0u, u, v + s};
            arrQuads.insert(arrQuads.end(), {a, b, c, a, c, d});
        }
        return arrQuads;
    }

    // Sets up everything the text needs, since the device keeps its state between draws. It leaves
    // depth testing off and blending on, so whatever draws a mesh next has to set those states
    // again.
    void SetTextStages(CBenchDevice & a_Device, IDirect3DTexture9 * a_pAtlas)
    {
        // Null programs select the fixed-function pipeline. BM_Raster_ProgramText10k calls this
        // function too and puts its own programs in place afterwards.
        a_Device->SetVertexShader(nullptr);
        a_Device->SetPixelShader(nullptr);
        a_Device->SetFVF(g_u32ScreenFVF);
        a_Device->SetTexture(0, a_pAtlas);
        // Colour and alpha are both the texel times the vertex colour, so a texel with alpha 0
        // stays invisible under the blending set below.
        a_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        a_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        a_Device->SetTextureStageState(0, D3DTSS_COLORARG2, g_u32Diffuse);
        a_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        a_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        a_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, g_u32Diffuse);
        a_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        a_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        a_Device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        a_Device->SetRenderState(D3DRS_ZENABLE, 0);
        a_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        a_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        a_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        a_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }

    // The benchmark's argument is the number of raster threads. Textures, programs and vertices
    // are made ahead of the loop; a timed frame is the clear, the state changes and the two draws.
    void BM_Raster_SampleWorldFrame(benchmark::State & a_State)
    {
        CBenchDevice      Device(640, 480, static_cast<TSU32>(a_State.range(0)));
        SMaterialPrograms Programs;
        // The order matters: MakeMaterial uses the device, so Ok() has to be true before it runs.
        if (!Device.Ok() || !MakeMaterial(Device, Programs))
        {
            a_State.SkipWithError("no device or the default material does not compile");
            return;
        }
        IDirect3DTexture9 *              pGround = Device.Checker(0xFF6A8F3Au, 0xFF5C7F30u);
        IDirect3DTexture9 *              pAtlas  = Device.Checker(0xFFFFFFFFu, 0x00000000u);
        std::vector<SMeshVertex> const   arrMesh = VillageMesh();
        std::vector<SScreenVertex> const arrText = TextQuads(120, 640);
        for (auto _ : a_State)
        {
            Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF87B5E0u, 1.0f, 0);
            Device->BeginScene();
            // The preceding frame ended in SetTextStages, which turned depth testing and culling
            // off and blending on, so the mesh's states are set anew in each frame.
            Device->SetRenderState(D3DRS_ZENABLE, 1);
            Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            SetMaterialConstants(Device, Programs, 640.0f / 480.0f);
            Device->SetTexture(9, pGround);
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrMesh.size() / 3), arrMesh.data(),
                                    sizeof(SMeshVertex));
            SetTextStages(Device, pAtlas);
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrText.size() / 3), arrText.data(),
                                    sizeof(SScreenVertex));
            // Unbinding both stages leaves each frame to start from the same bindings.
            Device->SetTexture(0, nullptr);
            Device->SetTexture(9, nullptr);
            Device->EndScene();
        }
    }
    // Wall-clock time, because with four threads part of the drawing happens off the measuring
    // thread, whose processor time would miss it.
    BENCHMARK(BM_Raster_SampleWorldFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

    // A program of the sample project's effects, compiled from one entry
    // with its constant table: constants and samplers set by name.
    class CEffectProgram
    {
    public:
        // Just the constant table is owned here. The shader went to the device's list through
        // Keep, so releasing it here too would be one release too many.
        ~CEffectProgram()
        {
            if (m_pTable)
                m_pTable->Release();
        }

        // The object holds one table and one program, so compile once per object. The setters
        // below use the table unchecked and may be called only after this has returned true.
        bool Compile(CBenchDevice & a_Device, std::string const & a_strText, char const * a_pcEntry,
                     char const * a_pcProfile, std::vector<D3DXMACRO> a_arrMacros = {})
        {
            a_arrMacros.push_back({nullptr, nullptr});
            ID3DXBuffer * pCode = nullptr;
            if (FAILED(D3DXCompileShader(a_strText.data(), static_cast<TSU32>(a_strText.size()), a_arrMacros.data(),
                                         nullptr, a_pcEntry, a_pcProfile, 0, &pCode, nullptr, &m_pTable)))
                return false;
            TSU32 const * pTokens = static_cast<TSU32 const *>(pCode->GetBufferPointer());
            // The profile's first letter decides the kind of program: vs_2_0 makes a vertex
            // shader, ps_2_0 a pixel shader.
            if (a_pcProfile[0] == 'v')
                a_Device->CreateVertexShader(pTokens, &m_pVertex), a_Device.Keep(m_pVertex);
            else
                a_Device->CreatePixelShader(pTokens, &m_pPixel), a_Device.Keep(m_pPixel);
            // The runtime takes its own copy of the tokens at creation, so the buffer can go.
            pCode->Release();
            return m_pTable && (m_pVertex || m_pPixel);
        }

        // Sets one half of the pipeline and leaves the other as it was. The screen passes use
        // this: DrawScreen binds the vertex program, the pass itself its pixel program.
        void Bind(CBenchDevice & a_Device) const
        {
            if (m_pVertex)
                a_Device->SetVertexShader(m_pVertex);
            else
                a_Device->SetPixelShader(m_pPixel);
        }

        // A name missing from the table is passed over in silence, since the compiler leaves out
        // constants that a program does not use. Values go into the device's registers, not into
        // the program, so another program using the same registers overwrites them.
        void Float(CBenchDevice & a_Device, char const * a_pcName, TSF32 a_f) const
        {
            if (D3DXHANDLE const h = m_pTable->GetConstantByName(nullptr, a_pcName))
                m_pTable->SetFloat(a_Device.operator->(), h, a_f);
        }

        void Vector(CBenchDevice & a_Device, char const * a_pcName, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ = 0,
                    TSF32 a_fW = 0) const
        {
            TSF32 const arrV[4] = {a_fX, a_fY, a_fZ, a_fW};
            if (D3DXHANDLE const h = m_pTable->GetConstantByName(nullptr, a_pcName))
                m_pTable->SetVector(a_Device.operator->(), h, arrV);
        }

        void Matrix(CBenchDevice & a_Device, char const * a_pcName, D3DMATRIX const & a_M) const
        {
            // The table knows whether the shader stores the matrix by rows or columns and arranges
            // the values to suit, so callers pass the same row-vector matrix in either case.
            if (D3DXHANDLE const h = m_pTable->GetConstantByName(nullptr, a_pcName))
                m_pTable->SetMatrix(a_Device.operator->(), h, &a_M);
        }

        // The texture into the named sampler's stage, filtered as the effect
        // file's sampler state asks.
        void Texture(CBenchDevice & a_Device, char const * a_pcSampler, IDirect3DBaseTexture9 * a_pTexture,
                     bool a_bLinear) const
        {
            D3DXHANDLE const h = m_pTable->GetConstantByName(nullptr, a_pcSampler);
            if (!h)
                return;
            // The stage comes from the compiled program, so a pass need not know the register its
            // sampler was given.
            TSU32 const u32Stage  = m_pTable->GetSamplerIndex(h);
            TSU32 const u32Filter = a_bLinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
            a_Device->SetTexture(u32Stage, a_pTexture);
            a_Device->SetSamplerState(u32Stage, D3DSAMP_MINFILTER, u32Filter);
            a_Device->SetSamplerState(u32Stage, D3DSAMP_MAGFILTER, u32Filter);
            // The textures bound through here are render targets of one level, so there is nothing
            // to choose between levels.
            a_Device->SetSamplerState(u32Stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
            a_Device->SetSamplerState(u32Stage, D3DSAMP_ADDRESSU, g_u32AddressClamp);
            a_Device->SetSamplerState(u32Stage, D3DSAMP_ADDRESSV, g_u32AddressClamp);
        }

    private:
        ID3DXConstantTable *     m_pTable  = nullptr;
        IDirect3DVertexShader9 * m_pVertex = nullptr;
        IDirect3DPixelShader9 *  m_pPixel  = nullptr;
    };

    // A file that cannot be opened gives an empty text, so the failure shows when its programs are
    // compiled.
    std::string EffectText(char const * a_pcFile)
    {
        std::ifstream      File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/" + a_pcFile, std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    // A render target of its own texture (and its surface).
    struct SRenderTexture
    {
        // Two views of one image: a pass draws into the surface, and a later pass samples the
        // texture. Both must not be in use in the same draw.
        IDirect3DTexture9 * m_pTexture = nullptr;
        IDirect3DSurface9 * m_pSurface = nullptr;
        TSU32               m_u32Width = 0, m_u32Height = 0;
    };

    // The caller tells success by m_pSurface, which is set only after the texture exists. Both
    // references go to the device's list.
    SRenderTexture MakeTarget(CBenchDevice & a_Device, TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat)
    {
        SRenderTexture Target{nullptr, nullptr, a_u32Width, a_u32Height};
        // Render targets have to lie in the default pool, and one level is enough as no pass
        // samples smaller ones.
        if (SUCCEEDED(a_Device->CreateTexture(a_u32Width, a_u32Height, 1, D3DUSAGE_RENDERTARGET, a_enuFormat,
                                              D3DPOOL_DEFAULT, &Target.m_pTexture, nullptr)))
        {
            a_Device.Keep(Target.m_pTexture);
            if (SUCCEEDED(Target.m_pTexture->GetSurfaceLevel(0, &Target.m_pSurface)))
                a_Device.Keep(Target.m_pSurface);
        }
        return Target;
    }

    // The sun's orthographic view of the village for one split: light-space
    // axes across, up and along the light (the material's light
    // direction), centred on the split's middle, to a map texture's
    // coordinates and a depth in 0..1.
    D3DMATRIX SunMatrix(TSF32 a_fCentreZ, TSF32 a_fHalfWidth, bool a_bTexture)
    {
        TSF32       L[3] = {0.3f, -0.8f, 0.5f};
        // The length is about 0.99, so the direction is nearly a unit vector already; the division
        // makes the depth scale below exact.
        TSF32 const fL   = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        L[0] /= fL, L[1] /= fL, L[2] /= fL;
        // Across: L x (0, 1, 0) normalised; up: across x L.
        TSF32       A[3] = {-L[2], 0.0f, L[0]};
        // The horizontal part is what gives the across axis, so this needs a light that is not
        // vertical. For the fixed direction above it is far from zero.
        TSF32 const fA   = std::sqrt(A[0] * A[0] + A[2] * A[2]);
        A[0] /= fA, A[2] /= fA;
        // The cross product of two unit vectors at right angles is itself a unit vector, so it
        // needs no normalising.
        TSF32 const U[3]    = {A[1] * L[2] - A[2] * L[1], A[2] * L[0] - A[0] * L[2], A[0] * L[1] - A[1] * L[0]};
        TSF32 const C[3]    = {0.0f, -2.0f, a_fCentreZ};
        TSF32 const fDepth  = 120.0f;
        // Clip space runs from -1 to 1 and texture space from 0 to 1 with v downward, hence the
        // halved scale, the flipped sign and the offset of 0.5. With a half width of 16, a point 8
        // units across from the centre lands at clip x = 0.5 and at u = 0.75; 8 units up gives
        // clip y = 0.5 and v = 0.25.
        TSF32 const fScaleX = a_bTexture ? 0.5f / a_fHalfWidth : 1.0f / a_fHalfWidth;
        TSF32 const fScaleY = a_bTexture ? -0.5f / a_fHalfWidth : 1.0f / a_fHalfWidth;
        TSF32 const fOffset = a_bTexture ? 0.5f : 0.0f;
        D3DMATRIX   M{};
        for (TSU32 i = 0; i < 3; ++i)
        {
            // Points are row vectors, so each axis fills a column and the translation stands in
            // the last row.
            M.m[i][0] = A[i] * fScaleX;
            M.m[i][1] = U[i] * fScaleY;
            M.m[i][2] = L[i] / fDepth;
        }
        // Taking off the centre's own projection puts the centre at 0 in clip space and at 0.5 in
        // the map.
        M.m[3][0] = -(A[0] * C[0] + A[1] * C[1] + A[2] * C[2]) * fScaleX + fOffset;
        M.m[3][1] = -(U[0] * C[0] + U[1] * C[1] + U[2] * C[2]) * fScaleY + fOffset;
        // The centre gets depth 0.5, and 60 units to either side along the light reach 0 and 1. A
        // point 12 units beyond the centre has depth 0.6.
        M.m[3][2] = -(L[0] * C[0] + L[1] * C[1] + L[2] * C[2]) / fDepth + 0.5f;
        M.m[3][3] = 1.0f;
        return M;
    }

    // A screen grid vertex: clip-space position, texture coordinate.
    struct SGridVertex
    {
        // 24 bytes, the position already in clip space. The grid's declaration uses the offsets 0
        // and 16.
        TSF32 x, y, z, w, u, v;
    };

    // The sample world's frame as the program draws it with the sun's
    // shadows and the bloom, at 1024 x 768: two cascade splits of the sun's
    // depth (1024 x 1024, R32F, the village from the sun), the Z pass (the
    // scene depth into an R32F target), the sky dome first over the empty
    // screen (two cloud and two absorption layers, as the sample's sky
    // draws them), the village through the default material, the shadow mask
    // (one DSSM pass a split into a mask cleared white, the mask then
    // multiplied onto the frame), the bloom (the frame copied to a quarter
    // size, the bright pass, two blurs, the combine added onto the frame)
    // and the GUI's text quads; each pass through the sample project's own
    // effect files.
    void BM_Raster_SampleWorldFrameLit(benchmark::State & a_State)
    {
        // The shadow maps are square and taller than the screen, which is why they need a depth
        // surface of their own.
        TSU32 const       u32W = 1024, u32H = 768, u32Map = 1024;
        CBenchDevice      Device(u32W, u32H, static_cast<TSU32>(a_State.range(0)));
        SMaterialPrograms Programs;
        if (!Device.Ok() || !MakeMaterial(Device, Programs))
        {
            a_State.SkipWithError("no device or the default material does not compile");
            return;
        }
        std::string const strMask = EffectText("post_SSM.fx"), strBloom = EffectText("post_bloom.fx"),
                          strSky = EffectText("ts_skydome_2_0.fx");
        // The depth passes' programs: the position through a matrix, the
        // depth it gives written into red.
        std::string const strDepth =
            "row_major float4x4 g_matTransform : register(c0);\n"
            "struct VS_OUT { float4 vPosition : POSITION; float fDepth : TEXCOORD0; };\n"
            "VS_OUT DepthVS(float3 vPosition : POSITION) { VS_OUT Out;\n"
            "  Out.vPosition = mul(float4(vPosition, 1.0), g_matTransform);\n"
            "  Out.fDepth = Out.vPosition.w; return Out; }\n"
            "VS_OUT SunVS(float3 vPosition : POSITION) { VS_OUT Out;\n"
            "  Out.vPosition = mul(float4(vPosition, 1.0), g_matTransform);\n"
            "  Out.fDepth = Out.vPosition.z; return Out; }\n"
            "float4 DepthPS(float fDepth : TEXCOORD0) : COLOR { return float4(fDepth, 0, 0, 1); }\n";
        // The sky as the engine declares it for the sample's dome: two
        // cloud layers and two absorption layers, each pair one image at two
        // scales of the dome's coordinates (the first also scrolled), the
        // sun not hidden behind the clouds.
        std::vector<D3DXMACRO> const arrSkyDefines = {
            {"XFX_PS_ABSORBATION",
             "((tex2D( g_SamplerData[2], XFX_PS_TEX1 )) + (tex2D( g_SamplerData[3], XFX_PS_TEX0 )))"},
            {"XFX_PS_CLOUDS", "((tex2D( g_SamplerData[0], XFX_PS_TEX1 )) + (tex2D( g_SamplerData[1], XFX_PS_TEX0 )))"},
            {"XFX_QUALITY", "2"},
            {"XFX_VS_TEX0", "( XFX_VS_INPUT_TEX0 * g_vShaderData[9].xy )"},
            {"XFX_VS_TEX1", "( ( XFX_VS_INPUT_TEX0 * g_vShaderData[8].xy ) + g_vShaderData[7].xy )"}};
        // One object per entry point. The chain of compiles stops at the first failure and leaves
        // the later objects without a table, so none may be used before bCompiled has been
        // checked. ScreenVS comes from the mask's file but also serves the bloom passes.
        CEffectProgram DepthVS, SunVS, DepthPS, ScreenVS, MaskPS, UpscalePS, BrightPS, BlurPS, CombinePS, SkyVS, SkyPS;
        bool const     bCompiled = DepthVS.Compile(Device, strDepth, "DepthVS", "vs_2_0") &&
                               SunVS.Compile(Device, strDepth, "SunVS", "vs_2_0") &&
                               DepthPS.Compile(Device, strDepth, "DepthPS", "ps_2_0") &&
                               ScreenVS.Compile(Device, strMask, "ScreenVS", "vs_2_0") &&
                               MaskPS.Compile(Device, strMask, "DSSMPS", "ps_2_0") &&
                               UpscalePS.Compile(Device, strMask, "UpscaleSSAOPS", "ps_2_0") &&
                               BrightPS.Compile(Device, strBloom, "BrightPassPS", "ps_2_0") &&
                               BlurPS.Compile(Device, strBloom, "BlurPS", "ps_2_0") &&
                               CombinePS.Compile(Device, strBloom, "CombinePS", "ps_2_0") &&
                               SkyVS.Compile(Device, strSky, "VS", "vs_2_0", arrSkyDefines) &&
                               SkyPS.Compile(Device, strSky, "PS", "ps_2_0", arrSkyDefines);
        SRenderTexture const arrSplits[2] = {MakeTarget(Device, u32Map, u32Map, D3DFMT_R32F),
                                             MakeTarget(Device, u32Map, u32Map, D3DFMT_R32F)};
        SRenderTexture const SceneDepth   = MakeTarget(Device, u32W, u32H, D3DFMT_R32F);
        SRenderTexture const Mask         = MakeTarget(Device, u32W, u32H, D3DFMT_A8R8G8B8);
        // Two targets of equal size, so that each blur can read one and write the other. Quarter
        // apart from them holds the copied frame.
        SRenderTexture const arrBloom[2]  = {MakeTarget(Device, u32W / 4, u32H / 4, D3DFMT_A8R8G8B8),
                                             MakeTarget(Device, u32W / 4, u32H / 4, D3DFMT_A8R8G8B8)};
        SRenderTexture const Quarter      = MakeTarget(Device, u32W / 4, u32H / 4, D3DFMT_A8R8G8B8);
        IDirect3DSurface9 *  pMapDepth    = nullptr;
        // A depth surface must be at least as large as the target it is used with, and the
        // device's own has only 768 rows.
        Device->CreateDepthStencilSurface(u32Map, u32Map, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, 1, &pMapDepth, nullptr);
        IDirect3DSurface9 *pBack = nullptr, *pDepth = nullptr;
        // Both getters add a reference, so these two are kept and released like created objects.
        // They are needed to return from the map passes to the screen.
        Device->GetRenderTarget(0, &pBack);
        Device->GetDepthStencilSurface(&pDepth);
        Device.Keep(pMapDepth), Device.Keep(pBack), Device.Keep(pDepth);
        IDirect3DVertexDeclaration9 * pGridDecl = nullptr;
        D3DVERTEXELEMENT9 const       arrGrid[] = {
                  {0, 0, g_u8Float4, 0, g_u8Position, 0}, {0, 16, g_u8Float2, 0, g_u8TexCoord, 0}, D3DDECL_END};
        Device->CreateVertexDeclaration(arrGrid, &pGridDecl);
        Device.Keep(pGridDecl);
        if (!bCompiled || !pMapDepth || !pBack || !pDepth || !pGridDecl || !arrSplits[1].m_pSurface ||
            !SceneDepth.m_pSurface || !Mask.m_pSurface || !arrBloom[1].m_pSurface || !Quarter.m_pSurface)
        {
            a_State.SkipWithError("the lit frame's programs or targets could not be made");
            return;
        }
        IDirect3DTexture9 * pGround = Device.Checker(0xFF6A8F3Au, 0xFF5C7F30u);
        IDirect3DTexture9 * pAtlas  = Device.Checker(0xFFFFFFFFu, 0x00000000u);
        // The cloud layers and their absorption images.
        IDirect3DTexture9 * const      arrLayers[4] = {Device.CloudLayer(1), Device.CloudLayer(2), Device.CloudLayer(3),
                                                       Device.CloudLayer(4)};
        std::vector<SMeshVertex> const arrMesh      = VillageMesh();
        std::vector<SScreenVertex> const arrText    = TextQuads(120, u32W);
        // The screen grid of the filters and of the sky: 16 x 12 cells.
        std::vector<SGridVertex> arrScreen;
        // 192 cells of two triangles each, which together cover the whole target exactly.
        for (TSU32 j = 0; j < 12; ++j)
            for (TSU32 i = 0; i < 16; ++i)
            {
                auto V = [](TSU32 a_u32I, TSU32 a_u32J)
                {
                    // Corner (8, 6) has u = v = 0.5 and lies at the clip origin; j = 0 gives v = 0
                    // and y = 1, the top edge. With z = w = 1 the whole grid sits on the far
                    // plane.
                    TSF32 const u = a_u32I / 16.0f, v = a_u32J / 12.0f;
                    return SGridVertex{2.0f * u - 1.0f, 1.0f - 2.0f * v, 1.0f, 1.0f, u, v};
                };
                arrScreen.insert(arrScreen.end(),
                                 {V(i, j), V(i + 1, j), V(i + 1, j + 1), V(i, j), V(i + 1, j + 1), V(i, j + 1)});
            }
        // The camera: the material's view-projection (rows of clip space,
        // c0-c3 of the default material) as a row-vector matrix.
        TSF32 const fAspect = static_cast<TSF32>(u32W) / u32H, fNear = 0.5f, fFar = 200.0f, fFocal = 1.5f;
        TSF32 const fQ = fFar / (fFar - fNear);
        D3DMATRIX   Camera{};
        // The transpose of the rows in SetMaterialConstants. The near, far and focal values are
        // written out in both places and have to stay equal, or the scene depth and the shadow
        // mask would no longer line up with the village.
        Camera.m[0][0] = fFocal / fAspect, Camera.m[1][1] = fFocal, Camera.m[2][2] = fQ, Camera.m[2][3] = 1.0f;
        Camera.m[3][2] = -fQ * fNear;
        D3DMATRIX InvProj{};
        // The inverse of Camera for row vectors: x and y are scaled back, and clip w, which is the
        // view depth, becomes z again. The last column gives -(z - 0.5) / 0.5 + z / 0.5 = 1 for
        // any view depth z.
        InvProj.m[0][0] = fAspect / fFocal, InvProj.m[1][1] = 1.0f / fFocal, InvProj.m[3][2] = 1.0f;
        InvProj.m[2][3] = 1.0f / (-fQ * fNear), InvProj.m[3][3] = 1.0f / fNear;
        // The splits: the near one over the first 25 units, the far one to 80.
        TSF32 const arrSplitCentre[2] = {14.0f, 45.0f}, arrSplitHalf[2] = {16.0f, 42.0f},
                    arrSplitStart[2] = {0.0f, 25.0f};
        // From the stored scene depth at a screen point to the split's map:
        // the view point (x, y scaled by the depth), through the sun.
        auto DepthToShadow = [&](TSU32 s)
        {
            // The texture form of the matrix the map is drawn with, from the same centre and half
            // width, so a point is looked up where the map pass drew it.
            D3DMATRIX const Sun = SunMatrix(arrSplitCentre[s], arrSplitHalf[s], true);
            D3DMATRIX       ToView{};
            ToView.m[0][0] = fAspect / fFocal, ToView.m[1][1] = 1.0f / fFocal, ToView.m[2][2] = 1.0f;
            D3DMATRIX M{};
            // ToView has entries on its diagonal alone, so the product is just each row of the
            // sun's matrix times one factor.
            for (TSU32 r = 0; r < 3; ++r)
                for (TSU32 c = 0; c < 3; ++c)
                    M.m[r][c] = ToView.m[r][r] * Sun.m[r][c];
            // The input's last two components are both the depth, so the
            // sun's offsets ride on the depth over the split's middle
            // distance: the map is the sun's own there and close to it
            // around.
            TSF32 const fMiddle = arrSplitCentre[s];
            for (TSU32 c = 0; c < 3; ++c)
                M.m[3][c] = Sun.m[3][c] / fMiddle;
            // At the near split's middle distance this last row contributes 14 / 14 = 1 times the
            // sun's offsets and w = 1; at depth 28 both are doubled.
            M.m[3][3] = 1.0f / fMiddle;
            return M;
        };
        // Draws with whatever is bound, so the declaration, the programs, the constants and the
        // target have to be set first. Three passes in a frame use it: the sun's maps, the Z pass
        // and the lit village.
        auto DrawMesh = [&]
        {
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrMesh.size() / 3), arrMesh.data(),
                                    sizeof(SMeshVertex));
        };
        // Sets its own declaration and vertex program, so a filter pass needs to bind only its
        // pixel program, its inputs and its target.
        auto DrawScreen = [&]
        {
            Device->SetVertexDeclaration(pGridDecl);
            ScreenVS.Bind(Device);
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrScreen.size() / 3), arrScreen.data(),
                                    sizeof(SGridVertex));
        };
        auto Viewport = [&](SRenderTexture const & a_Target)
        {
            D3DVIEWPORT9 const View{0, 0, a_Target.m_u32Width, a_Target.m_u32Height, 0.0f, 1.0f};
            Device->SetViewport(&View);
        };
        D3DVIEWPORT9 const Screen{0, 0, u32W, u32H, 0.0f, 1.0f};
        for (auto _ : a_State)
        {
            Device->BeginScene();
            // The sun's depth, split by split.
            Device->SetDepthStencilSurface(pMapDepth);
            // The preceding frame ended with depth testing and depth writes off and blending on,
            // so this pass states all it relies on.
            Device->SetRenderState(D3DRS_ZENABLE, 1);
            Device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
            Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            // Both sides of a face are drawn into the sun's maps, so the winding as seen from the
            // light plays no part.
            Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            // The depth programs read only the position, but the vertices are still SMeshVertex,
            // so the material's declaration is used.
            Device->SetVertexDeclaration(Programs.m_pDecl);
            SunVS.Bind(Device);
            // DepthPS serves both depth passes and writes what the vertex program hands it: SunVS
            // gives the 0 to 1 depth along the light, DepthVS the clip w, which is the view
            // distance.
            DepthPS.Bind(Device);
            for (TSU32 s = 0; s < 2; ++s)
            {
                Device->SetRenderTarget(0, arrSplits[s].m_pSurface);
                Viewport(arrSplits[s]);
                // White is 1.0 in the float target, so a texel that no triangle covers reads as
                // the far end of the sun's range.
                Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
                SunVS.Matrix(Device, "g_matTransform", SunMatrix(arrSplitCentre[s], arrSplitHalf[s], false));
                DrawMesh();
            }
            // The Z pass: the scene's depth along the view.
            Device->SetRenderTarget(0, SceneDepth.m_pSurface);
            // The depth surface changes after the target here and before it at the start of the
            // frame. That way it is at no point smaller than the bound target.
            Device->SetDepthStencilSurface(pDepth);
            Device->SetViewport(&Screen);
            Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
            Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            DepthVS.Bind(Device);
            // The stored value is a distance in world units and not a fraction: ground 14 units
            // ahead stores 14.0, which a float format can hold.
            DepthVS.Matrix(Device, "g_matTransform", Camera);
            DrawMesh();
            // The sky first, over the whole screen at the far plane.
            Device->SetRenderTarget(0, pBack);
            // Depth is cleared again because the village is drawn anew below; the Z pass serves
            // only to fill SceneDepth.
            Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF87B5E0u, 1.0f, 0);
            // The sky must not leave its depth behind; it tests against the cleared buffer and the
            // village is drawn over it.
            Device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
            // The grid lies at exactly the cleared depth of 1, so a strict "less" would reject the
            // whole sky.
            Device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
            Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            Device->SetVertexDeclaration(pGridDecl);
            SkyVS.Bind(Device);
            SkyPS.Bind(Device);
            SkyVS.Matrix(Device, "g_matViewProj", Camera);
            SkyVS.Matrix(Device, "g_matInvProj", InvProj);
            // The sun's direction, its colour, the sky's, the haze's, the
            // world matrix, then the first layer's scroll and the two scales
            // (the sample's cloud sizes 0.3 and 3).
            TSF32 const arrSkyData[10][4] = {{0.3f, -0.8f, 0.5f, 0},
                                             {1.0f, 0.9f, 0.7f, 0},
                                             {0.35f, 0.55f, 0.9f, 0},
                                             {0.8f, 0.85f, 0.9f, 0},
                                             {1, 0, 0, 0},
                                             {0, 1, 0, 0},
                                             {0, 0, 1, 0},
                                             {0.02f, 0.0f, 0, 0},
                                             {1.0f / 0.3f, 1.0f / 0.3f, 0, 0},
                                             {1.0f / 3.0f, 1.0f / 3.0f, 0, 0}};
            TSF32 const arrInvView[3][4]  = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
            Device->SetVertexShaderConstantF(8, &arrInvView[0][0], 3);
            // Row r is what the macros above call g_vShaderData[r]: row 7 is the scroll, rows 8
            // and 9 the two scales. These ten registers, c31 to c40, also cover the material's c32
            // to c35.
            Device->SetVertexShaderConstantF(31, &arrSkyData[0][0], 10);
            TSF32 const arrCloudData[2][4] = {{0.9f, 0.9f, 0.95f, 0.6f}, {1.0f, 0.9f, 0.7f, 0}};
            Device->SetPixelShaderConstantF(6, &arrCloudData[0][0], 2);
            // Each layer wrapped and filtered as the engine's samplers are
            // (bilinear, the mipmap filter on an image of one level).
            for (TSU32 l = 0; l < 4; ++l)
            {
                // Layers 0 and 1 feed the cloud expression of the macros, layers 2 and 3 the
                // absorption.
                Device->SetTexture(9 + l, arrLayers[l]);
                Device->SetSamplerState(9 + l, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
                Device->SetSamplerState(9 + l, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
                Device->SetSamplerState(9 + l, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
                // The scaled coordinates leave the range 0 to 1, up to 1 / 0.3 = 3.33 for the
                // first layer, so the image has to repeat.
                Device->SetSamplerState(9 + l, D3DSAMP_ADDRESSU, g_u32AddressWrap);
                Device->SetSamplerState(9 + l, D3DSAMP_ADDRESSV, g_u32AddressWrap);
            }
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrScreen.size() / 3), arrScreen.data(),
                                    sizeof(SGridVertex));
            // The village's map samples stage 9 bilinear and clamped, one level.
            for (TSU32 l = 1; l < 4; ++l)
                Device->SetTexture(9 + l, nullptr);
            Device->SetSamplerState(9, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
            Device->SetSamplerState(9, D3DSAMP_ADDRESSU, g_u32AddressClamp);
            Device->SetSamplerState(9, D3DSAMP_ADDRESSV, g_u32AddressClamp);
            // The village through the default material, the sky's
            // registers given back.
            TSF32 const arrZeros[10][4] = {};
            Device->SetVertexShaderConstantF(8, &arrZeros[0][0], 3);
            // Zeroing has to come before SetMaterialConstants: the range includes c32 to c35, and
            // the other order would wipe out the village's alpha and world matrix.
            Device->SetVertexShaderConstantF(31, &arrZeros[0][0], 10);
            Device->SetPixelShaderConstantF(6, &arrZeros[0][0], 2);
            // The village needs its own depth to hide its far parts, so writing is switched on
            // again after the sky.
            Device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
            Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            SetMaterialConstants(Device, Programs, fAspect);
            // (The light as the material reads it: towards the sun.)
            TSF32 const arrToSun[4] = {-0.3f, 0.8f, -0.5f, 0};
            // Has to follow SetMaterialConstants, which puts the opposite direction into the same
            // register.
            Device->SetPixelShaderConstantF(24, arrToSun, 1);
            Device->SetTexture(9, pGround);
            DrawMesh();
            Device->SetTexture(9, nullptr);
            // The shadow mask: a split's pass where the scene lies in it.
            Device->SetRenderTarget(0, Mask.m_pSurface);
            // White means fully lit. Each split can then only darken the mask.
            Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
            // The filter passes cover the whole target, so depth would only get in their way; it
            // stays off for the rest of the frame.
            Device->SetRenderState(D3DRS_ZENABLE, 0);
            Device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
            Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            // Source times zero plus target times source is a plain product: a mask of 1.0 under a
            // shadow value of 0.4 becomes 0.4, and a source of 1 changes nothing. The result does
            // not depend on the order of the splits.
            Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
            Device->SetRenderState(D3DRS_DESTBLEND, g_u32BlendSrcColour);
            MaskPS.Bind(Device);
            // Read unfiltered, because averaging across an edge would give a depth that belongs to
            // neither surface.
            MaskPS.Texture(Device, "DepthSampler", SceneDepth.m_pTexture, false);
            for (TSU32 s = 0; s < 2; ++s)
            {
                MaskPS.Texture(Device, "ShadowSampler", arrSplits[s].m_pTexture, false);
                MaskPS.Matrix(Device, "DepthToShadowMatrix", DepthToShadow(s));
                // The factor is the negated reciprocal of the distance at which the split ends, 25
                // for the near one and 80 for the far one. It changes with the split, together
                // with the map, the matrix and the start distance.
                MaskPS.Vector(Device, "FadOut", s == 0 ? -1.0f / 25.0f : -1.0f / 80.0f, 0.0f);
                MaskPS.Float(Device, "ZDistance", arrSplitStart[s]);
                DrawScreen();
            }
            // The mask onto the frame.
            Device->SetRenderTarget(0, pBack);
            // The multiplying blend of the mask passes is still on, and this draw relies on it to
            // darken the frame.
            UpscalePS.Bind(Device);
            UpscalePS.Texture(Device, "InputSampler", Mask.m_pTexture, true);
            DrawScreen();
            // The bloom: the frame at a quarter, its bright part, blurred
            // twice, added back.
            Device->StretchRect(pBack, nullptr, Quarter.m_pSurface, nullptr, D3DTEXF_LINEAR);
            // The bloom targets are not cleared, so their passes have to replace the old pixels.
            // With the multiplying blend left on they would mix with the preceding frame.
            Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            Device->SetRenderTarget(0, arrBloom[0].m_pSurface);
            Viewport(arrBloom[0]);
            BrightPS.Bind(Device);
            BrightPS.Float(Device, "Threshold", 0.6f);
            BrightPS.Float(Device, "Offset", 1.0f);
            BrightPS.Texture(Device, "InputSampler", Quarter.m_pTexture, true);
            DrawScreen();
            BlurPS.Bind(Device);
            BlurPS.Vector(Device, "SourceSize", static_cast<TSF32>(u32W / 4), static_cast<TSF32>(u32H / 4));
            // The first blur reads target 0 and writes 1, the second reads 1 and writes 0, so the
            // result ends up in arrBloom[0], the one the combine pass samples. Another number of
            // blurs would have to keep this in mind.
            for (TSU32 b = 0; b < 2; ++b)
            {
                // Both targets are the same size, so the viewport set for the bright pass still
                // fits.
                Device->SetRenderTarget(0, arrBloom[1 - b].m_pSurface);
                BlurPS.Texture(Device, "InputSampler", arrBloom[b].m_pTexture, true);
                DrawScreen();
            }
            Device->SetRenderTarget(0, pBack);
            // The viewport is still a quarter of the screen's width and height and has to grow
            // again before the combine.
            Device->SetViewport(&Screen);
            Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            // Source and target are added in full, and the 8-bit target limits the sum: 200 + 100
            // ends at 255.
            Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
            Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            CombinePS.Bind(Device);
            CombinePS.Float(Device, "Intensity", 0.5f);
            CombinePS.Texture(Device, "InputSampler", arrBloom[0].m_pTexture, true);
            DrawScreen();
            // Frees all sixteen stages, so that no target of this frame is still bound as a
            // texture when the next frame draws into it.
            for (TSU32 t = 0; t < 16; ++t)
                Device->SetTexture(t, nullptr);
            // The GUI.
            SetTextStages(Device, pAtlas);
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrText.size() / 3), arrText.data(),
                                    sizeof(SScreenVertex));
            Device->SetTexture(0, nullptr);
            Device->EndScene();
            // Of the raster benchmarks just this one presents, so its time includes handing the
            // frame over.
            Device->Present(nullptr, nullptr, nullptr, nullptr);
        }
    }
    BENCHMARK(BM_Raster_SampleWorldFrameLit)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

    void BM_Baseline_FillFrame640(benchmark::State & a_State)
    {
        CBenchDevice Device(640, 480, 1);
        if (!Device.Ok())
        {
            a_State.SkipWithError("no device");
            return;
        }
        // The colour changes with each fill, so no two fills in a row write the same value;
        // running past the top simply wraps.
        TSU32 u32Colour = 0xFF87B5E0u;
        for (auto _ : a_State)
            Device.FillTarget(u32Colour++);
    }
    BENCHMARK(BM_Baseline_FillFrame640)->Unit(benchmark::kMillisecond)->UseRealTime();

    // 100,000 triangles: a grid of 250 x 200 cells over the screen at a
    // distance of 10, their normals tilted cell by cell.
    void BM_Raster_Triangles100k(benchmark::State & a_State)
    {
        CBenchDevice      Device(1280, 720, static_cast<TSU32>(a_State.range(0)));
        SMaterialPrograms Programs;
        if (!Device.Ok() || !MakeMaterial(Device, Programs))
        {
            a_State.SkipWithError("no device or the default material does not compile");
            return;
        }
        IDirect3DTexture9 *      pTexture = Device.Checker(0xFFC08040u, 0xFF4080C0u);
        std::vector<SMeshVertex> arrMesh;
        // With a focal factor of 1.5, the view at distance 10 reaches 10 / 1.5 = 6.67 units up and
        // down, and 16 / 9 of that, 11.85, to the sides. The full grid thus fills the screen.
        TSF32 const              fHalfW = 10.0f / 1.5f * (1280.0f / 720.0f), fHalfH = 10.0f / 1.5f;
        // (A tenth of the rows in a debug tree.)
        for (TSU32 j = 0; j < 200 / c_iSizeScale; ++j)
            for (TSU32 i = 0; i < 250; ++i)
            {
                TSF32 const x0 = -fHalfW + 2.0f * fHalfW * i / 250, x1 = -fHalfW + 2.0f * fHalfW * (i + 1) / 250;
                // The division is by the full 200 rows even when fewer are built, so a reduced
                // grid keeps the triangle size and covers only the top of the screen.
                TSF32 const y1 = fHalfH - 2.0f * fHalfH * j / 200, y0 = fHalfH - 2.0f * fHalfH * (j + 1) / 200;
                // The normals face the camera with a tilt of up to 0.3 that varies from cell to
                // cell, so the lighting result differs across the grid.
                TSF32 const nx = 0.3f * std::sin(0.1f * i), ny = 0.3f * std::cos(0.13f * j);
                auto        V = [&](TSF32 x, TSF32 y)
                { return SMeshVertex{x, y, 10.0f + 0.01f * x, nx, ny, -1.0f, x * 0.05f, y * 0.05f, 0, 0}; };
                AddQuad(arrMesh, V(x0, y1), V(x1, y1), V(x1, y0), V(x0, y0));
            }
        IDirect3DVertexBuffer9 * pBuffer  = nullptr;
        // At full size this is 50,000 quads of six vertices at 40 bytes, 12,000,000 bytes.
        TSU32 const              u32Bytes = static_cast<TSU32>(arrMesh.size() * sizeof(SMeshVertex));
        Device->CreateVertexBuffer(u32Bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pBuffer, nullptr);
        void * pBits = nullptr;
        // Keep returns its argument, so one expression stores the buffer for release and tests it,
        // and Lock is reached only with a valid buffer.
        if (!Device.Keep(pBuffer) || FAILED(pBuffer->Lock(0, 0, &pBits, 0)))
        {
            a_State.SkipWithError("no vertex buffer");
            return;
        }
        // Filled once before the loop, so the frames draw from the buffer without passing the
        // vertices again, unlike the DrawPrimitiveUP calls elsewhere.
        std::memcpy(pBits, arrMesh.data(), u32Bytes);
        pBuffer->Unlock();
        for (auto _ : a_State)
        {
            Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            Device->BeginScene();
            // Depth testing is not set here: it is on by default for a device created with an
            // automatic depth surface, and nothing in this benchmark turns it off.
            Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            SetMaterialConstants(Device, Programs, 1280.0f / 720.0f);
            Device->SetTexture(9, pTexture);
            Device->SetStreamSource(0, pBuffer, 0, sizeof(SMeshVertex));
            Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<TSU32>(arrMesh.size() / 3));
            Device->SetStreamSource(0, nullptr, 0, 0);
            Device->SetTexture(9, nullptr);
            Device->EndScene();
        }
    }
    BENCHMARK(BM_Raster_Triangles100k)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

    void BM_Baseline_FillFrame1280(benchmark::State & a_State)
    {
        CBenchDevice Device(1280, 720, 1);
        if (!Device.Ok())
        {
            a_State.SkipWithError("no device");
            return;
        }
        TSU32 u32Colour = 0;
        for (auto _ : a_State)
            Device.FillTarget(u32Colour++);
    }
    BENCHMARK(BM_Baseline_FillFrame1280)->Unit(benchmark::kMillisecond)->UseRealTime();

    // 10,000 text quads by the fixed-function stages (the sprite and font
    // path), on one thread.
    void BM_Raster_SpriteText10k(benchmark::State & a_State)
    {
        CBenchDevice Device(1280, 720, 1);
        if (!Device.Ok())
        {
            a_State.SkipWithError("no device");
            return;
        }
        // The second colour is white with alpha 0, so those squares of the atlas are blended but
        // leave the target as it was.
        IDirect3DTexture9 *              pAtlas  = Device.Checker(0xFFFFFFFFu, 0x00FFFFFFu);
        std::vector<SScreenVertex> const arrText = TextQuads(10000 / c_iSizeScale, 1280);
        for (auto _ : a_State)
        {
            // There is no clear, so the text is blended over what earlier iterations left, and the
            // time covers the quads alone.
            Device->BeginScene();
            SetTextStages(Device, pAtlas);
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrText.size() / 3), arrText.data(),
                                    sizeof(SScreenVertex));
            Device->SetTexture(0, nullptr);
            Device->EndScene();
        }
    }
    BENCHMARK(BM_Raster_SpriteText10k)->Unit(benchmark::kMillisecond)->UseRealTime();

    // The same quads through a vertex program passing the screen position
    // on (in clip space) and a pixel program modulating the texel by the
    // colour.
    void BM_Raster_ProgramText10k(benchmark::State & a_State)
    {
        CBenchDevice Device(1280, 720, 1);
        if (!Device.Ok())
        {
            a_State.SkipWithError("no device");
            return;
        }
        // The counterpart of Compile for assembler text: tokens on success, an empty vector on
        // failure.
        auto Assemble = [](char const * a_pcText)
        {
            ID3DXBuffer *      pCode = nullptr;
            std::vector<TSU32> arrTokens;
            if (SUCCEEDED(D3DXAssembleShader(a_pcText, static_cast<TSU32>(std::strlen(a_pcText)), nullptr, nullptr, 0,
                                             &pCode, nullptr)))
            {
                arrTokens.resize(pCode->GetBufferSize() / 4);
                std::memcpy(arrTokens.data(), pCode->GetBufferPointer(), pCode->GetBufferSize());
                pCode->Release();
            }
            return arrTokens;
        };
        // The mad scales and shifts the position in one step. Pixel (640, 360) gives 640 / 640 - 1
        // = 0 and -360 / 360 + 1 = 0, the middle of clip space. In w the scale is 0 and the offset
        // 1, so the vertex's rhw has no influence.
        std::vector<TSU32> const arrVertex =
            Assemble("vs_2_0\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\nmad oPos, v0, c0, c1\nmov oD0, "
                     "v1\nmov oT0, v2\n");
        // The same product of texel and vertex colour, alpha included, that the fixed-function
        // stages compute, so both benchmarks blend the same kind of source.
        std::vector<TSU32> const arrPixel =
            Assemble("ps_2_0\ndcl v0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmul r0, r0, v0\nmov oC0, r0\n");
        IDirect3DVertexShader9 *      pVertex       = nullptr;
        IDirect3DPixelShader9 *       pPixel        = nullptr;
        IDirect3DVertexDeclaration9 * pDecl         = nullptr;
        // The offsets follow SScreenVertex. The packed colour at 16 reaches the program as four
        // floats.
        D3DVERTEXELEMENT9 const       arrElements[] = {{0, 0, g_u8Float4, 0, g_u8Position, 0},
                                                       {0, 16, g_u8Colour, 0, g_u8Color, 0},
                                                       {0, 20, g_u8Float2, 0, g_u8TexCoord, 0},
                                                       D3DDECL_END};
        if (arrVertex.empty() || arrPixel.empty() || FAILED(Device->CreateVertexShader(arrVertex.data(), &pVertex)))
        {
            a_State.SkipWithError("the programs do not assemble");
            return;
        }
        Device.Keep(pVertex);
        Device->CreatePixelShader(arrPixel.data(), &pPixel);
        Device.Keep(pPixel);
        Device->CreateVertexDeclaration(arrElements, &pDecl);
        Device.Keep(pDecl);
        IDirect3DTexture9 *        pAtlas  = Device.Checker(0xFFFFFFFFu, 0x00FFFFFFu);
        std::vector<SScreenVertex> arrText = TextQuads(10000 / c_iSizeScale, 1280);
        // Screen position to clip space: x / 640 - 1, 1 - y / 360.
        TSF32 const arrScale[4] = {1.0f / 640.0f, -1.0f / 360.0f, 1, 0}, arrOffset[4] = {-1.0f, 1.0f, 0, 1};
        for (SScreenVertex & Vertex : arrText)
            Vertex.x += 0.5f, Vertex.y += 0.5f; // the programmable path's pixel centres
        for (auto _ : a_State)
        {
            Device->BeginScene();
            // Has to come before the programs are set, since it sets both to null and selects the
            // vertex format that the declaration then replaces. Texture, filters and blending stay
            // as it sets them.
            SetTextStages(Device, pAtlas);
            Device->SetVertexShader(pVertex);
            Device->SetPixelShader(pPixel);
            Device->SetVertexDeclaration(pDecl);
            Device->SetVertexShaderConstantF(0, arrScale, 1);
            Device->SetVertexShaderConstantF(1, arrOffset, 1);
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrText.size() / 3), arrText.data(),
                                    sizeof(SScreenVertex));
            // Gives the pipeline back to the fixed-function path, the state that SetTextStages
            // starts from in the next iteration.
            Device->SetVertexShader(nullptr);
            Device->SetPixelShader(nullptr);
            Device->SetTexture(0, nullptr);
            Device->EndScene();
        }
    }
    BENCHMARK(BM_Raster_ProgramText10k)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
