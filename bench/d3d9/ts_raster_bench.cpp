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
    constexpr TSU8  g_u8Position = 0, g_u8Normal = 3, g_u8TexCoord = 5, g_u8Color = 10;
    constexpr TSU32 g_u32Diffuse = 0;

    // One device with a lockable back buffer and a depth-stencil surface,
    // drawing in software on a given count of threads.
    class CBenchDevice
    {
    public:
        CBenchDevice(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Threads)
        {
            d3d9::ResetSystem();
            m_bWasRasterising = d3d9::IsRasterising();
            d3d9::SetRasterising(true);
            d3d9::SetRasterThreads(a_u32Threads);
            m_pDirect3D                       = Direct3DCreate9(D3D_SDK_VERSION);
            D3DPRESENT_PARAMETERS Parameters  = {};
            Parameters.BackBufferWidth        = a_u32Width;
            Parameters.BackBufferHeight       = a_u32Height;
            Parameters.BackBufferFormat       = D3DFMT_X8R8G8B8;
            Parameters.BackBufferCount        = 1;
            Parameters.SwapEffect             = D3DSWAPEFFECT_COPY;
            Parameters.Windowed               = 1;
            Parameters.EnableAutoDepthStencil = 1;
            Parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
            Parameters.Flags                  = 1;
            Parameters.PresentationInterval   = D3DPRESENT_INTERVAL_IMMEDIATE;
            if (m_pDirect3D)
                m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &Parameters,
                                          &m_pDevice);
            if (m_pDevice)
                m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBack);
        }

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

        bool Ok() const { return m_pBack != nullptr; }

        IDirect3DDevice9 * operator->() const { return m_pDevice; }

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
            for (TSU32 l = 0; l < pTexture->GetLevelCount(); ++l)
            {
                D3DLOCKED_RECT Locked{};
                if (FAILED(pTexture->LockRect(l, &Locked, nullptr, 0)))
                    continue;
                TSU32 const u32Size = std::max<TSU32>(64u >> l, 1);
                for (TSU32 y = 0; y < u32Size; ++y)
                    for (TSU32 x = 0; x < u32Size; ++x)
                    {
                        TSU32 const u32 = (((x << l) / 8 + (y << l) / 8) & 1) ? a_u32A : a_u32B;
                        std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + 4 * x, &u32, 4);
                    }
                pTexture->UnlockRect(l);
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
        std::vector<IUnknown *> m_arrObjects;
    };

    // The default material's programs, textured by its first sampler and
    // lit by an ambient and a directional light.
    struct SMaterialPrograms
    {
        IDirect3DVertexShader9 *      m_pVertex = nullptr;
        IDirect3DPixelShader9 *       m_pPixel  = nullptr;
        IDirect3DVertexDeclaration9 * m_pDecl   = nullptr;
    };

    std::vector<TSU32> Compile(std::string const & a_strText, char const * a_pcEntry, char const * a_pcProfile,
                               std::vector<D3DXMACRO> a_arrMacros)
    {
        a_arrMacros.push_back({nullptr, nullptr});
        ID3DXBuffer *      pCode = nullptr;
        std::vector<TSU32> arrTokens;
        if (SUCCEEDED(D3DXCompileShader(a_strText.data(), static_cast<TSU32>(a_strText.size()), a_arrMacros.data(),
                                        nullptr, a_pcEntry, a_pcProfile, 0, &pCode, nullptr, nullptr)))
        {
            arrTokens.resize(pCode->GetBufferSize() / 4);
            std::memcpy(arrTokens.data(), pCode->GetBufferPointer(), pCode->GetBufferSize());
            pCode->Release();
        }
        return arrTokens;
    }

    // A mesh vertex: position, normal, two coordinate sets.
    struct SMeshVertex
    {
        TSF32 x, y, z, nx, ny, nz, u, v, u1, v1;
    };

    bool MakeMaterial(CBenchDevice & a_Device, SMaterialPrograms & a_Programs)
    {
        std::ifstream File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/ts_default_phong.fx", std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        std::vector<TSU32> const arrVertex = Compile(Text.str(), "VS_Default", "vs_3_0", {});
        std::vector<TSU32> const arrPixel  = Compile(Text.str(), "PS_Default", "ps_3_0",
                                                     {{"XFX_DIRLIGHT", "1"},
                                                      {"XFX_AMBIENTLIGHT", "1"},
                                                      {"XFX_PS_DIFFUSE", "tex2D(g_SamplerData[0], In.vTexCoord).xyz"}});
        if (arrVertex.empty() || arrPixel.empty())
            return false;
        a_Device->CreateVertexShader(arrVertex.data(), &a_Programs.m_pVertex);
        a_Device->CreatePixelShader(arrPixel.data(), &a_Programs.m_pPixel);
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
        a_Device->SetVertexShader(a_Programs.m_pVertex);
        a_Device->SetPixelShader(a_Programs.m_pPixel);
        a_Device->SetVertexDeclaration(a_Programs.m_pDecl);
        TSF32 const fNear = 0.5f, fFar = 200.0f, fFocal = 1.5f;
        TSF32 const fQ          = fFar / (fFar - fNear);
        TSF32 const arrVP[4][4] = {
            {fFocal / a_fAspect, 0, 0, 0}, {0, fFocal, 0, 0}, {0, 0, fQ, -fQ * fNear}, {0, 0, 1, 0}};
        TSF32 const arrInst[4][4] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        a_Device->SetVertexShaderConstantF(0, &arrVP[0][0], 4);
        a_Device->SetVertexShaderConstantF(32, &arrInst[0][0], 4);
        TSF32 const arrAmbient[4] = {0.25f, 0.25f, 0.3f, 0}, arrZero[4] = {0, 0, 0, 0};
        TSF32 const arrDiffuse[4] = {0.8f, 0.75f, 0.6f, 0}, arrDir[4] = {0.3f, -0.8f, 0.5f, 0};
        a_Device->SetPixelShaderConstantF(14, arrAmbient, 1);
        a_Device->SetPixelShaderConstantF(15, arrZero, 1);
        a_Device->SetPixelShaderConstantF(22, arrDiffuse, 1);
        a_Device->SetPixelShaderConstantF(24, arrDir, 1);
        a_Device->SetSamplerState(9, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        a_Device->SetSamplerState(9, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        a_Device->SetSamplerState(9, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }

    void AddQuad(std::vector<SMeshVertex> & a_arrOut, SMeshVertex const & a, SMeshVertex const & b,
                 SMeshVertex const & c, SMeshVertex const & d)
    {
        a_arrOut.insert(a_arrOut.end(), {a, b, c, a, c, d});
    }

    // A box from its centre and half sizes, its faces outward, clockwise
    // seen from outside.
    void AddBox(std::vector<SMeshVertex> & a_arrOut, TSF32 cx, TSF32 cy, TSF32 cz, TSF32 hx, TSF32 hy, TSF32 hz)
    {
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
        AddQuad(a_arrOut, V(-1, 1, 1, 0, 1, 0, 0, 0), V(1, 1, 1, 0, 1, 0, 1, 0), V(1, 1, -1, 0, 1, 0, 1, 1),
                V(-1, 1, -1, 0, 1, 0, 0, 1));
    }

    // The village: a ground of 16 x 16 cells, a well of 24 segments (wall
    // and rim), eight villagers of body and head, at the camera's feet.
    std::vector<SMeshVertex> VillageMesh()
    {
        std::vector<SMeshVertex> arrMesh;
        for (TSI32 j = 0; j < 16; ++j)
            for (TSI32 i = 0; i < 16; ++i)
            {
                TSF32 const x0 = -40.0f + 5.0f * i, x1 = x0 + 5.0f, z0 = 2.0f + 5.0f * j, z1 = z0 + 5.0f;
                auto V = [&](TSF32 x, TSF32 z) { return SMeshVertex{x, -2.0f, z, 0, 1, 0, x * 0.2f, z * 0.2f, 0, 0}; };
                AddQuad(arrMesh, V(x0, z1), V(x1, z1), V(x1, z0), V(x0, z0));
            }
        TSF32 const fPi = 3.14159265f;
        for (TSU32 s = 0; s < 24; ++s)
        {
            TSF32 const a0 = 2.0f * fPi * s / 24, a1 = 2.0f * fPi * (s + 1) / 24;
            TSF32 const cx = 0.0f, cz = 14.0f, r = 2.0f;
            auto        W = [&](TSF32 a, TSF32 y, TSF32 rr, TSF32 ny) {
                return SMeshVertex{
                    cx + rr * std::cos(a), y, cz + rr * std::sin(a), std::cos(a), ny, std::sin(a), a, y, 0, 0};
            };
            AddQuad(arrMesh, W(a1, 0.0f, r, 0), W(a0, 0.0f, r, 0), W(a0, -2.0f, r, 0), W(a1, -2.0f, r, 0));
            AddQuad(arrMesh, W(a1, 0.0f, r * 0.8f, 1), W(a0, 0.0f, r * 0.8f, 1), W(a0, 0.0f, r, 1), W(a1, 0.0f, r, 1));
        }
        for (TSU32 v = 0; v < 8; ++v)
        {
            TSF32 const x = -9.0f + 2.5f * v, z = 10.0f + 3.0f * static_cast<TSF32>(v % 3);
            AddBox(arrMesh, x, -1.2f, z, 0.35f, 0.8f, 0.25f);
            AddBox(arrMesh, x, -0.15f, z, 0.2f, 0.22f, 0.2f);
        }
        return arrMesh;
    }

    // A pre-transformed, textured and coloured screen vertex.
    struct SScreenVertex
    {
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
        TSU32 const                u32PerRow = a_u32Width / 9;
        for (TSU32 q = 0; q < a_u32Quads; ++q)
        {
            TSF32 const x = 1.0f + 9.0f * static_cast<TSF32>(q % u32PerRow),
                        y = 1.0f + 13.0f * static_cast<TSF32>((q / u32PerRow) % 50);
            TSF32 const u = static_cast<TSF32>(q % 16) / 16.0f, v = static_cast<TSF32>((q / 16) % 16) / 16.0f,
                        s = 1.0f / 16.0f;
            SScreenVertex const a{x, y, 0, 1, 0xFFF0E0C0u, u, v}, b{x + 8, y, 0, 1, 0xFFF0E0C0u, u + s, v};
            SScreenVertex const c{x + 8, y + 12, 0, 1, 0xFFF0E0C0u, u + s, v + s},
                d{x, y + 12, 0, 1, 0xFFF0E0C0u, u, v + s};
            arrQuads.insert(arrQuads.end(), {a, b, c, a, c, d});
        }
        return arrQuads;
    }

    void SetTextStages(CBenchDevice & a_Device, IDirect3DTexture9 * a_pAtlas)
    {
        a_Device->SetVertexShader(nullptr);
        a_Device->SetPixelShader(nullptr);
        a_Device->SetFVF(g_u32ScreenFVF);
        a_Device->SetTexture(0, a_pAtlas);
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

    void BM_Raster_SampleWorldFrame(benchmark::State & a_State)
    {
        CBenchDevice      Device(640, 480, static_cast<TSU32>(a_State.range(0)));
        SMaterialPrograms Programs;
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
            Device->SetTexture(0, nullptr);
            Device->SetTexture(9, nullptr);
            Device->EndScene();
        }
    }
    BENCHMARK(BM_Raster_SampleWorldFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

    void BM_Baseline_FillFrame640(benchmark::State & a_State)
    {
        CBenchDevice Device(640, 480, 1);
        if (!Device.Ok())
        {
            a_State.SkipWithError("no device");
            return;
        }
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
        TSF32 const              fHalfW = 10.0f / 1.5f * (1280.0f / 720.0f), fHalfH = 10.0f / 1.5f;
        // (A tenth of the rows in a debug tree.)
        for (TSU32 j = 0; j < 200 / c_iSizeScale; ++j)
            for (TSU32 i = 0; i < 250; ++i)
            {
                TSF32 const x0 = -fHalfW + 2.0f * fHalfW * i / 250, x1 = -fHalfW + 2.0f * fHalfW * (i + 1) / 250;
                TSF32 const y1 = fHalfH - 2.0f * fHalfH * j / 200, y0 = fHalfH - 2.0f * fHalfH * (j + 1) / 200;
                TSF32 const nx = 0.3f * std::sin(0.1f * i), ny = 0.3f * std::cos(0.13f * j);
                auto        V = [&](TSF32 x, TSF32 y)
                { return SMeshVertex{x, y, 10.0f + 0.01f * x, nx, ny, -1.0f, x * 0.05f, y * 0.05f, 0, 0}; };
                AddQuad(arrMesh, V(x0, y1), V(x1, y1), V(x1, y0), V(x0, y0));
            }
        IDirect3DVertexBuffer9 * pBuffer  = nullptr;
        TSU32 const              u32Bytes = static_cast<TSU32>(arrMesh.size() * sizeof(SMeshVertex));
        Device->CreateVertexBuffer(u32Bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pBuffer, nullptr);
        void * pBits = nullptr;
        if (!Device.Keep(pBuffer) || FAILED(pBuffer->Lock(0, 0, &pBits, 0)))
        {
            a_State.SkipWithError("no vertex buffer");
            return;
        }
        std::memcpy(pBits, arrMesh.data(), u32Bytes);
        pBuffer->Unlock();
        for (auto _ : a_State)
        {
            Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            Device->BeginScene();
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
        IDirect3DTexture9 *              pAtlas  = Device.Checker(0xFFFFFFFFu, 0x00FFFFFFu);
        std::vector<SScreenVertex> const arrText = TextQuads(10000 / c_iSizeScale, 1280);
        for (auto _ : a_State)
        {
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
        std::vector<TSU32> const arrVertex =
            Assemble("vs_2_0\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\nmad oPos, v0, c0, c1\nmov oD0, "
                     "v1\nmov oT0, v2\n");
        std::vector<TSU32> const arrPixel =
            Assemble("ps_2_0\ndcl v0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmul r0, r0, v0\nmov oC0, r0\n");
        IDirect3DVertexShader9 *      pVertex       = nullptr;
        IDirect3DPixelShader9 *       pPixel        = nullptr;
        IDirect3DVertexDeclaration9 * pDecl         = nullptr;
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
            SetTextStages(Device, pAtlas);
            Device->SetVertexShader(pVertex);
            Device->SetPixelShader(pPixel);
            Device->SetVertexDeclaration(pDecl);
            Device->SetVertexShaderConstantF(0, arrScale, 1);
            Device->SetVertexShaderConstantF(1, arrOffset, 1);
            Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrText.size() / 3), arrText.data(),
                                    sizeof(SScreenVertex));
            Device->SetVertexShader(nullptr);
            Device->SetPixelShader(nullptr);
            Device->SetTexture(0, nullptr);
            Device->EndScene();
        }
    }
    BENCHMARK(BM_Raster_ProgramText10k)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
