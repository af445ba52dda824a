// The stand-in device draws: small scenes rendered through the device's
// draw calls and compared, to the byte, with images computed here.

#include "ts_d3d9testing.h"

#include "platform/d3d9/ts_d3dx9.h"
#include "platform/d3d9/ts_d3dxcompile.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
    struct SScreenVertex
    {
        TSF32 x, y, z, rhw;
        TSU32 u32Colour;
        TSF32 u, v;
    };
    constexpr TSU32 g_u32Diffuse   = 0; // the stage argument of the vertex colour
    constexpr TSU32 g_u32ScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT);

    class D3D9RasterTest : public D3D9Test
    {
    protected:
        void SetUp() override
        {
            d3d9::SetRasterising(true);
            D3D9Test::SetUp();
            ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBack), D3D_OK);
            ASSERT_EQ(m_pDevice->SetFVF(g_u32ScreenFVF), D3D_OK);
            // Untextured: the stage passes the vertex colour on.
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, g_u32Diffuse), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, g_u32Diffuse), D3D_OK);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        }

        void TearDown() override
        {
            if (m_pDevice)
            {
                EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
            }
            if (m_pBack)
                m_pBack->Release();
            D3D9Test::TearDown();
            d3d9::SetRasterising(false);
        }

        TSU32 Pixel(TSU32 a_u32X, TSU32 a_u32Y)
        {
            D3DLOCKED_RECT Locked{};
            EXPECT_EQ(m_pBack->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            TSU32 u32Pixel = 0;
            std::memcpy(&u32Pixel,
                        static_cast<TSU8 const *>(Locked.pBits) + static_cast<std::size_t>(a_u32Y) * Locked.Pitch +
                            4 * static_cast<std::size_t>(a_u32X),
                        4);
            EXPECT_EQ(m_pBack->UnlockRect(), D3D_OK);
            return u32Pixel & 0xFFFFFFu;
        }

        // The whole back buffer, one colour (without alpha) a pixel.
        std::vector<TSU32> Image()
        {
            std::vector<TSU32> arrImage;
            for (TSU32 y = 0; y < m_Parameters.BackBufferHeight; ++y)
                for (TSU32 x = 0; x < m_Parameters.BackBufferWidth; ++x)
                    arrImage.push_back(Pixel(x, y));
            return arrImage;
        }

        // A rectangle of two triangles from (x0, y0) to (x1, y1).
        void Rectangle(TSF32 x0, TSF32 y0, TSF32 x1, TSF32 y1, TSF32 z, TSU32 a_u32Colour)
        {
            SScreenVertex const arrQuad[4] = {{x0, y0, z, 1, a_u32Colour, 0, 0},
                                              {x1, y0, z, 1, a_u32Colour, 1, 0},
                                              {x0, y1, z, 1, a_u32Colour, 0, 1},
                                              {x1, y1, z, 1, a_u32Colour, 1, 1}};
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, arrQuad, sizeof(SScreenVertex)), D3D_OK);
        }

        IDirect3DSurface9 * m_pBack = nullptr;
    };

    TEST_F(D3D9RasterTest, TriangleCoversPixelCentresByTheTopLeftRule)
    {
        // Pixel centres sit on integer coordinates: the triangle (0, 0),
        // (4, 0), (0, 4) holds the centres on its top and left edges, not
        // those on its long edge.
        SScreenVertex arrTriangle[3] = {
            {0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0}, {4, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0}, {0, 4, 0.5f, 1, 0xFFFFFFFFu, 0, 0}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SScreenVertex)), D3D_OK);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        for (TSU32 y = 0; y < 4; ++y)
            for (TSU32 x = 0; x + y < 4; ++x)
                arrExpected[y * 64 + x] = 0xFFFFFF;
        EXPECT_EQ(Image(), arrExpected);
        // Turned counter-clockwise it is culled by the default cull mode.
        std::swap(arrTriangle[1], arrTriangle[2]);
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SScreenVertex)), D3D_OK);
        EXPECT_EQ(Image(), std::vector<TSU32>(64 * 32, 0));
    }

    TEST_F(D3D9RasterTest, SharedEdgesCoverEachPixelOnce)
    {
        // Additive blending shows a pixel drawn twice: a fan of triangles
        // around a centre off the pixel grid covers its square exactly once.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        TSU32 const         c         = 0xFF404040u;
        SScreenVertex const arrFan[6] = {{9.3f, 7.7f, 0.5f, 1, c, 0, 0}, {2, 2, 0.5f, 1, c, 0, 0},
                                         {18, 2, 0.5f, 1, c, 0, 0},      {18, 14, 0.5f, 1, c, 0, 0},
                                         {2, 14, 0.5f, 1, c, 0, 0},      {2, 2, 0.5f, 1, c, 0, 0}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 4, arrFan, sizeof(SScreenVertex)), D3D_OK);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        // Centres from 2 up to, not including, 18 and 14.
        for (TSU32 y = 2; y < 14; ++y)
            for (TSU32 x = 2; x < 18; ++x)
                arrExpected[y * 64 + x] = 0x404040;
        EXPECT_EQ(Image(), arrExpected);
    }

    TEST_F(D3D9RasterTest, LinesAndPointsCoverTheirPixelCentres)
    {
        // A line covers the centres along its major axis from its start up
        // to, not including, its end; a point the centre nearest to it.
        TSU32 const         c           = 0xFFFFFFFFu;
        SScreenVertex const arrLines[4] = {{1, 2, 0.5f, 1, c, 0, 0},
                                           {5, 2.3f, 0.5f, 1, c, 0, 0},
                                           {10, 1, 0.5f, 1, c, 0, 0},
                                           {10.2f, 4, 0.5f, 1, c, 0, 0}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_LINELIST, 2, arrLines, sizeof(SScreenVertex)), D3D_OK);
        SScreenVertex const Point = {20.3f, 5.6f, 0.5f, 1, c, 0, 0};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &Point, sizeof(SScreenVertex)), D3D_OK);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        for (TSU32 x = 1; x < 5; ++x)
            arrExpected[2 * 64 + x] = 0xFFFFFF;
        for (TSU32 y = 1; y < 4; ++y)
            arrExpected[y * 64 + 10] = 0xFFFFFF;
        arrExpected[6 * 64 + 20] = 0xFFFFFF;
        EXPECT_EQ(Image(), arrExpected);
    }

    TEST_F(D3D9RasterTest, DepthTestKeepsTheNearerSurface)
    {
        Rectangle(0, 0, 8, 8, 0.8f, 0xFFFF0000u);  // far red
        Rectangle(4, 0, 12, 8, 0.2f, 0xFF00FF00u); // near green
        Rectangle(0, 0, 16, 4, 0.5f, 0xFF0000FFu); // blue between them, drawn last
        for (TSU32 y = 0; y < 10; ++y)
            for (TSU32 x = 0; x < 18; ++x)
            {
                TSU32 u32Expected = 0;
                if (y < 8 && x < 12 && x >= 4)
                    u32Expected = 0x00FF00;
                else if (y < 4 && x < 16)
                    u32Expected = 0x0000FF;
                else if (y < 8 && x < 8)
                    u32Expected = 0xFF0000;
                ASSERT_EQ(Pixel(x, y), u32Expected) << x << ", " << y;
            }
        // With the depth test off, the blue rectangle drawn again covers
        // everything it spans, however far.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);
        Rectangle(0, 0, 16, 4, 0.9f, 0xFF0000FFu);
        EXPECT_EQ(Pixel(5, 1), 0x0000FFu);
    }

    TEST_F(D3D9RasterTest, BlendsByTheSourceAlpha)
    {
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2080F0u, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
        Rectangle(0, 0, 4, 4, 0.5f, 0x60FF4000u);
        // Each channel: a * s + (1 - a) * d in single precision, rounded.
        TSF32 const a       = static_cast<TSF32>(0x60) / 255.0f;
        auto        Channel = [&](TSU32 s, TSU32 d)
        {
            TSF32 const f = (static_cast<TSF32>(s) / 255.0f) * a + (static_cast<TSF32>(d) / 255.0f) * (1.0f - a);
            return static_cast<TSU32>(f * 255.0f + 0.5f);
        };
        TSU32 const u32Expected = (Channel(0xFF, 0x20) << 16) | (Channel(0x40, 0x80) << 8) | Channel(0x00, 0xF0);
        EXPECT_EQ(Pixel(0, 0), u32Expected);
        EXPECT_EQ(Pixel(3, 3), u32Expected);
        EXPECT_EQ(Pixel(4, 4), 0x2080F0u);
        // The alpha test drops what fails it before blending.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, 7 /* greater or equal */), D3D_OK);
        Rectangle(4, 4, 8, 8, 0.5f, 0x60FFFFFFu);
        EXPECT_EQ(Pixel(5, 5), 0x2080F0u);
    }

    TEST_F(D3D9RasterTest, TexturedQuadSamplesTexelsByThePointFilter)
    {
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
        TSU32 const arrTexels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
        for (TSU32 y = 0; y < 2; ++y)
            std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch, arrTexels + 2 * y, 8);
        ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTexture(0, pTexture), D3D_OK);
        ASSERT_EQ(m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, g_u32Diffuse), D3D_OK);
        // Texel-aligned: the corners half a pixel up and left.
        Rectangle(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFFFFFFFFu);
        for (TSU32 y = 0; y < 4; ++y)
            for (TSU32 x = 0; x < 4; ++x)
                EXPECT_EQ(Pixel(x, y), arrTexels[(y / 2) * 2 + x / 2] & 0xFFFFFFu) << x << ", " << y;
        EXPECT_EQ(Pixel(4, 0), 0u);
        // Modulated by the vertex colour.
        Rectangle(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFF808080u);
        EXPECT_EQ(Pixel(0, 0), 0x800000u);
        ASSERT_EQ(m_pDevice->SetTexture(0, nullptr), D3D_OK);
        pTexture->Release();
    }

    TEST_F(D3D9RasterTest, ProgramsDrawWithTheirConstantsAndTheViewport)
    {
        // A vertex program passing clip-space positions on and a pixel
        // program writing its constant: an oversized triangle fills the
        // viewport and nothing outside it.
        auto Assemble = [](char const * a_pcText)
        {
            ID3DXBuffer * pCode = nullptr;
            EXPECT_EQ(D3DXAssembleShader(a_pcText, static_cast<TSU32>(std::strlen(a_pcText)), nullptr, nullptr, 0,
                                         &pCode, nullptr),
                      D3D_OK);
            std::vector<TSU32> arrTokens;
            if (pCode)
            {
                arrTokens.resize(pCode->GetBufferSize() / 4);
                std::memcpy(arrTokens.data(), pCode->GetBufferPointer(), pCode->GetBufferSize());
                pCode->Release();
            }
            return arrTokens;
        };
        std::vector<TSU32> const arrVertex = Assemble("vs_2_0\ndcl_position v0\nmov oPos, v0\n");
        std::vector<TSU32> const arrPixel  = Assemble("ps_2_0\nmov oC0, c3\n");
        ASSERT_FALSE(arrVertex.empty());
        ASSERT_FALSE(arrPixel.empty());
        IDirect3DVertexShader9 * pVertex = nullptr;
        IDirect3DPixelShader9 *  pPixel  = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexShader(arrVertex.data(), &pVertex), D3D_OK);
        ASSERT_EQ(m_pDevice->CreatePixelShader(arrPixel.data(), &pPixel), D3D_OK);
        ASSERT_EQ(m_pDevice->SetVertexShader(pVertex), D3D_OK);
        ASSERT_EQ(m_pDevice->SetPixelShader(pPixel), D3D_OK);
        TSF32 const arrColour[4] = {0.25f, 0.5f, 1.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetPixelShaderConstantF(3, arrColour, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZ), D3D_OK);
        D3DVIEWPORT9 const Viewport = {8, 4, 16, 8, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetViewport(&Viewport), D3D_OK);
        // Clockwise on screen: y grows upward in clip space.
        TSF32 const arrTriangle[9] = {-1, 1, 0.5f, 3, 1, 0.5f, -1, -3, 0.5f};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, 12), D3D_OK);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        TSU32 const        u32Colour = (64u << 16) | (128u << 8) | 255u; // 0.25 * 255 + 0.5 rounds to 64
        for (TSU32 y = 4; y < 12; ++y)
            for (TSU32 x = 8; x < 24; ++x)
                arrExpected[y * 64 + x] = u32Colour;
        EXPECT_EQ(Image(), arrExpected);
        ASSERT_EQ(m_pDevice->SetVertexShader(nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->SetPixelShader(nullptr), D3D_OK);
        pVertex->Release();
        pPixel->Release();
    }

    TEST_F(D3D9RasterTest, NearPlaneClipsWhatIsBehindTheEye)
    {
        // Identity matrices: clip space is the vertex. A triangle reaching
        // behind the near plane (z < 0) draws only its part in front.
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        struct SV
        {
            TSF32 x, y, z;
            TSU32 c;
        };
        // z runs from -1 on the left to 1 on the right across the target.
        SV const arrTriangle[3] = {{-1, 1, -1, 0xFFFFFFFFu}, {1, 1, 1, 0xFFFFFFFFu}, {-1, -1, -1, 0xFFFFFFFFu}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SV)), D3D_OK);
        // Depth is x here: the near plane cuts the triangle (the target's
        // upper-left half) down the middle; only its right part is drawn.
        EXPECT_EQ(Pixel(40, 2), 0xFFFFFFu);
        EXPECT_EQ(Pixel(20, 2), 0u);
        EXPECT_EQ(Pixel(5, 20), 0u);
        EXPECT_EQ(Pixel(60, 20), 0u);
    }

    TEST_F(D3D9RasterTest, RandomDrawsStayInsideTheirSurfaces)
    {
        // Random vertices (huge, tiny, behind the eye, not finite) and states
        // under the sanitizers: nothing is read or written outside memory.
        std::mt19937                          Random(1234);
        std::uniform_real_distribution<TSF32> Coordinate(-200.0f, 200.0f);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        for (int iRound = 0; iRound < 200; ++iRound)
        {
            SScreenVertex arrVertices[12];
            for (SScreenVertex & V : arrVertices)
            {
                V = {Coordinate(Random),         Coordinate(Random),           Coordinate(Random) / 100.0f,
                     Coordinate(Random) / 50.0f, static_cast<TSU32>(Random()), Coordinate(Random),
                     Coordinate(Random)};
                if (Random() % 17 == 0)
                    V.x = 1e30f;
                if (Random() % 19 == 0)
                    V.y = std::numeric_limits<TSF32>::quiet_NaN();
            }
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, Random() & 1), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, 1 + Random() % 15), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, 1 + Random() % 15), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, 1 + Random() % 8), D3D_OK);
            ASSERT_EQ(m_pDevice->SetFVF(Random() & 1 ? g_u32ScreenFVF : (D3DFVF_XYZ | D3DFVF_DIFFUSE)), D3D_OK);
            // Every primitive type with as many primitives as 12 vertices make.
            static constexpr TSU32 s_arrPrimitives[7] = {0, 12, 6, 11, 4, 10, 10};
            D3DPRIMITIVETYPE const enuType            = static_cast<D3DPRIMITIVETYPE>(1 + Random() % 6);
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(enuType, s_arrPrimitives[enuType], arrVertices, sizeof(SScreenVertex)),
                      D3D_OK);
        }
    }

    TEST_F(D3D9RasterTest, PresentKeepsTheImageAsTheFrontBufferAndWritesItAsPNG)
    {
        TSU32 u32W = 1, u32H = 1;
        EXPECT_TRUE(d3d9::GetFrontBuffer(&u32W, &u32H).empty());
        EXPECT_EQ(u32W, 0u);
        Rectangle(0, 0, 2, 2, 0.5f, 0xFF336699u);
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        ASSERT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // Drawing on after the Present leaves the presented image alone.
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        Rectangle(0, 0, 64, 32, 0.5f, 0xFFFFFFFFu);
        std::vector<TSU32> const arrFront = d3d9::GetFrontBuffer(&u32W, &u32H);
        ASSERT_EQ(u32W, 64u);
        ASSERT_EQ(u32H, 32u);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        arrExpected[0] = arrExpected[1] = arrExpected[64] = arrExpected[65] = 0x336699;
        EXPECT_EQ(arrFront, arrExpected);
        std::string const strPath = ::testing::TempDir() + "raster_front.png";
        ASSERT_TRUE(d3d9::WriteFrontBufferPNG(strPath.c_str()));
        D3DXIMAGE_INFO Info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileA(strPath.c_str(), &Info), D3D_OK);
        EXPECT_EQ(Info.Width, 64u);
        EXPECT_EQ(Info.Height, 32u);
        EXPECT_EQ(Info.ImageFileFormat, D3DXIFF_PNG);
        std::remove(strPath.c_str());
        EXPECT_FALSE(d3d9::WriteFrontBufferPNG("/nonexistent-folder/x.png"));
    }
} // namespace
