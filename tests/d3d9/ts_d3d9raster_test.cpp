// The stand-in device draws: small scenes rendered through the device's
// draw calls and compared, to the byte, with images computed here.

#include "ts_d3d9testing.h"

#include "platform/d3d9/ts_d3dx9.h"
#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "platform/d3d9/ts_shaderprogram.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The memory layout of one pre-transformed vertex, which has to agree with g_u32ScreenFVF:
    // four floats of position (16 bytes), the packed colour at offset 16, and one pair of texture
    // coordinates at offset 20, 28 bytes in total. The tests pass sizeof(SScreenVertex) as the
    // stride, so a field added or moved here makes the device read the wrong bytes unless the
    // format changes with it.
    struct SScreenVertex
    {
        // x and y are pixel positions on the target and z is the depth as stored. rhw is one over
        // w: at 1 the attributes run linearly over the screen, and with different values at the
        // corners the interpolation becomes perspective-correct, which the thread and
        // interpolation tests make use of.
        TSF32 x, y, z, rhw;
        TSU32 u32Colour;
        TSF32 u, v;
    };
    constexpr TSU32 g_u32Diffuse   = 0; // the stage argument of the vertex colour
    // D3D9 fixes the order of the fields of a flexible vertex format as position, diffuse colour,
    // texture coordinates, whatever the order of the flags. A coordinate set has two floats unless
    // a size flag says otherwise, which is why u and v end the structure.
    constexpr TSU32 g_u32ScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT);

    // The fixture gives a test a device that rasterises, with the scene open, the target black,
    // the depth at 1 and stage 0 passing the vertex colour on. A test changes states from there,
    // draws with Rectangle or its own vertices, and reads back by locking through Pixel, Image or
    // Bytes. The open scene is part of the contract: a test that ends it has to begin it again,
    // because TearDown expects to end one.
    class D3D9RasterTest : public D3D9Test
    {
    protected:
        // The rasterising switch lives outside the fixture, so its old value is kept before it is
        // changed and put back in TearDown. The base SetUp has to run before Prepare, which uses
        // m_pDevice. A fatal failure here makes GoogleTest skip the test body but still call
        // TearDown, hence the null checks there.
        void SetUp() override
        {
            m_bWasRasterising = d3d9::IsRasterising();
            d3d9::SetRasterising(true);
            D3D9Test::SetUp();
            Prepare();
        }

        // The back buffer, the screen vertices and untextured stages, a
        // cleared target and an open scene.
        void Prepare()
        {
            // GetBackBuffer hands out a counted reference and overwrites m_pBack. Whoever calls
            // Prepare a second time must have released the earlier pointer first, as ResetTo does,
            // or that reference is lost.
            ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBack), D3D_OK);
            ASSERT_EQ(m_pDevice->SetFVF(g_u32ScreenFVF), D3D_OK);
            // Untextured: the stage passes the vertex colour on.
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, g_u32Diffuse), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, g_u32Diffuse), D3D_OK);
            // Pixel drops the alpha byte, so the opaque black of this clear reads as 0, the
            // background in many expected images. The depth of 1 is the far end of the range: a
            // first draw at a smaller z passes the default less-or-equal test.
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        }

        // The order matters: the scene is ended and the back buffer released while the device
        // still exists, then the base class tears down, and last the switches outside the fixture
        // are put back. Setting the thread count to 0 undoes what tests with their own count have
        // chosen, so that it does not carry over into the next test.
        void TearDown() override
        {
            if (m_pDevice)
            {
                // EXPECT rather than ASSERT, because a fatal check would leave the function here
                // and skip the release and the restoring below.
                EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
            }
            if (m_pBack)
                m_pBack->Release();
            D3D9Test::TearDown();
            d3d9::SetRasterising(m_bWasRasterising);
            d3d9::SetRasterThreads(0);
        }

        // The device reset to a back buffer of other sizes, prepared again.
        void ResetTo(TSU32 a_u32Width, TSU32 a_u32Height)
        {
            // Reset in D3D9 is refused while a reference to a back buffer is still held, so the
            // scene is closed and m_pBack released before it.
            ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
            m_pBack->Release();
            // Cleared at once: if Reset fails, the function returns with m_pBack null, and
            // TearDown does not release the same surface a second time.
            m_pBack      = nullptr;
            // Image takes its width and height from m_Parameters, so they are replaced together
            // with the device's sizes. Reset also returns the render states to their defaults,
            // which is why Prepare follows and a test sets its own states after calling ResetTo.
            m_Parameters = g_MakeWindowedParameters(a_u32Width, a_u32Height);
            ASSERT_EQ(m_pDevice->Reset(&m_Parameters), D3D_OK);
            Prepare();
        }

        // The back buffer's bytes as they are, row after row.
        std::vector<TSU8> Bytes(IDirect3DSurface9 * a_pSurface)
        {
            // Copies the surface without the padding at its row ends, so two results can be
            // compared even if their pitches differ. For a 64 x 32 surface of four bytes a pixel
            // the result has 8192 bytes, and pixel (x, y) starts at (y * 64 + x) * 4. A failed
            // lock gives an empty vector, which the callers' size or content checks then reject.
            D3DSURFACE_DESC Desc{};
            EXPECT_EQ(a_pSurface->GetDesc(&Desc), D3D_OK);
            D3DLOCKED_RECT    Locked{};
            std::vector<TSU8> arrBytes;
            if (a_pSurface->LockRect(&Locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
                return arrBytes;
            TSU32 u32Bytes = 0, u32Edge = 0;
            d3d9::image::GetLayout(Desc.Format, u32Bytes, u32Edge);
            for (TSU32 y = 0; y < Desc.Height; ++y)
            {
                // The row start is found with the pitch and the row length with the width: the
                // pitch may be larger than Width * u32Bytes, and copying it whole would bring the
                // padding into the comparison.
                TSU8 const * pRow =
                    static_cast<TSU8 const *>(Locked.pBits) + static_cast<std::size_t>(y) * Locked.Pitch;
                arrBytes.insert(arrBytes.end(), pRow, pRow + static_cast<std::size_t>(Desc.Width) * u32Bytes);
            }
            EXPECT_EQ(a_pSurface->UnlockRect(), D3D_OK);
            return arrBytes;
        }

        // Reads one pixel of the back buffer, which must have four bytes a pixel, and returns it
        // as 0xRRGGBB. The coordinates are not checked, so they have to lie inside the target. The
        // lock is taken and given back within the call, so draws can follow directly.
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
            // The top byte is dropped because the expected values are written without alpha: a
            // pixel drawn with 0xFF336699 comes back as 0x336699.
            return u32Pixel & 0xFFFFFFu;
        }

        // The whole back buffer, one colour (without alpha) a pixel.
        std::vector<TSU32> Image()
        {
            // Row after row, so pixel (x, y) is element y * width + x, the index the expected
            // images are built with: on the default 64 x 32 target pixel (5, 2) is element 133. It
            // locks the surface once for every pixel, which is fine for small targets; the tests
            // on larger ones use Bytes.
            std::vector<TSU32> arrImage;
            for (TSU32 y = 0; y < m_Parameters.BackBufferHeight; ++y)
                for (TSU32 x = 0; x < m_Parameters.BackBufferWidth; ++x)
                    arrImage.push_back(Pixel(x, y));
            return arrImage;
        }

        // A rectangle of two triangles from (x0, y0) to (x1, y1).
        void Rectangle(TSF32 x0, TSF32 y0, TSF32 x1, TSF32 y1, TSF32 z, TSU32 a_u32Colour)
        {
            // The corners go top left, top right, bottom left, bottom right, as a strip needs
            // them. With x0 < x1 and y0 < y1 both triangles are clockwise on screen and survive
            // the default culling; swapping x0 and x1 mirrors the quad into a back face. By the
            // fill rule the right and bottom edges are left out, so (0, 0) to (8, 4) covers 32
            // pixels, columns 0 to 7 and rows 0 to 3.
            SScreenVertex const arrQuad[4] = {{x0, y0, z, 1, a_u32Colour, 0, 0},
                                              {x1, y0, z, 1, a_u32Colour, 1, 0},
                                              {x0, y1, z, 1, a_u32Colour, 0, 1},
                                              {x1, y1, z, 1, a_u32Colour, 1, 1}};
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, arrQuad, sizeof(SScreenVertex)), D3D_OK);
        }

        // One counted reference to the back buffer, taken in Prepare and released in ResetTo or
        // TearDown. Tests that bind a target of their own set this one again before they release
        // theirs.
        IDirect3DSurface9 * m_pBack           = nullptr;
        bool                m_bWasRasterising = false;
    };

    TEST_F(D3D9RasterTest, TriangleCoversPixelCentresByTheTopLeftRule)
    {
        // Pixel centres sit on integer coordinates: the triangle (0, 0),
        // (4, 0), (0, 4) holds the centres on its top and left edges, not
        // those on its long edge.
        SScreenVertex arrTriangle[3] = {
            {0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0}, {4, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0}, {0, 4, 0.5f, 1, 0xFFFFFFFFu, 0, 0}};
        // The corners are given clockwise as seen on the screen, where y grows downwards, so the
        // default cull mode lets the triangle through.
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SScreenVertex)), D3D_OK);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        // The rows hold 4, 3, 2 and 1 pixels, ten in all. Centres with x + y == 4, such as (4, 0)
        // or (2, 2), lie exactly on the long edge, which is neither a top nor a left edge, and
        // stay black.
        for (TSU32 y = 0; y < 4; ++y)
            for (TSU32 x = 0; x + y < 4; ++x)
                arrExpected[y * 64 + x] = 0xFFFFFF;
        EXPECT_EQ(Image(), arrExpected);
        // Turned counter-clockwise it is culled by the default cull mode.
        std::swap(arrTriangle[1], arrTriangle[2]);
        // The depth is not cleared with the colour and still holds 0.5 from the first draw. That
        // does not hide the second one, since an equal depth passes the default test, so a black
        // image can come only from the culling.
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SScreenVertex)), D3D_OK);
        EXPECT_EQ(Image(), std::vector<TSU32>(64 * 32, 0));
    }

    TEST_F(D3D9RasterTest, SharedEdgesCoverEachPixelOnce)
    {
        // Additive blending shows a pixel drawn twice: a fan of triangles
        // around a centre off the pixel grid covers its square exactly once.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
        // With factors one and one the result shows how often a pixel was covered: 0 for a gap,
        // 0x40 for once, 0x80 for twice, 0xC0 for three times. Equal depths pass the default test,
        // so a second cover is added rather than rejected.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        TSU32 const         c         = 0xFF404040u;
        // The first vertex is the shared centre at (9.3, 7.7), the next four are the corners of
        // the square, and the last repeats the first corner to close the fan. Without that
        // repetition the triangle at the left side would be missing. The odd centre makes the four
        // inner edges run between and across the pixel centres at uneven slopes.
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
        // The first line is longer in x: it takes columns 1 to 4, and at x = 4 its y is 2.225,
        // still nearest to row 2. The second is longer in y: it takes rows 1 to 3, and at y = 3
        // its x is about 10.13, nearest to column 10. The small slants make the minor axis round
        // instead of hitting a centre exactly.
        SScreenVertex const arrLines[4] = {{1, 2, 0.5f, 1, c, 0, 0},
                                           {5, 2.3f, 0.5f, 1, c, 0, 0},
                                           {10, 1, 0.5f, 1, c, 0, 0},
                                           {10.2f, 4, 0.5f, 1, c, 0, 0}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_LINELIST, 2, arrLines, sizeof(SScreenVertex)), D3D_OK);
        // (20.3, 5.6) rounds down in x and up in y, to pixel (20, 6), element 404 of the image, so
        // truncating either coordinate would not be enough.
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
        // The three draws cover the cases of a depth test: green over red passes and replaces,
        // blue fails against green at 0.2, and blue passes over red at 0.8 and over the cleared
        // depth of 1. Blue comes last so that the order of drawing alone would give a different
        // picture.
        Rectangle(0, 0, 8, 8, 0.8f, 0xFFFF0000u);  // far red
        Rectangle(4, 0, 12, 8, 0.2f, 0xFF00FF00u); // near green
        Rectangle(0, 0, 16, 4, 0.5f, 0xFF0000FFu); // blue between them, drawn last
        for (TSU32 y = 0; y < 10; ++y)
            for (TSU32 x = 0; x < 18; ++x)
            {
                // The conditions go from the nearest surface to the farthest, so the first that
                // holds names the visible colour: (5, 1) is green, (2, 1) blue, (2, 6) red, (14,
                // 1) blue again, and (14, 6) stays black. The loops run past the drawn area by two
                // pixels on each side to catch spill.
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
        // At 0.9 this rectangle is behind all three surfaces, so pixel (5, 1), green until now,
        // can turn blue only because no depth is compared.
        Rectangle(0, 0, 16, 4, 0.9f, 0xFF0000FFu);
        EXPECT_EQ(Pixel(5, 1), 0x0000FFu);
    }

    // An occlusion query counts the pixels that pass the alpha, stencil and
    // depth tests between its markers, whether their colour is written or
    // not; a fixed answer, once set, wins until counting is asked for again.
    TEST_F(D3D9RasterTest, OcclusionQueriesCountThePixelsThatPassTheirTests)
    {
        IDirect3DQuery9 * pQuery = nullptr;
        ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery), D3D_OK);
        // One rectangle of a case, in the order of Rectangle's arguments without the colour.
        struct SDraw
        {
            TSF32 x0, y0, x1, y1, z;
        };
        struct SCase
        {
            char const *       m_pcWhat;
            // 0xF writes all four channels and 0 none. A case with 0 shows that the count follows
            // the tests and not the colours stored.
            TSU32              m_u32ColourWrite;
            TSU32              m_u32AlphaRef; // alpha test "greater", 0 off
            // Drawn in this order between the markers. The order decides the count, since an
            // earlier draw leaves a depth that a later one is tested against; an empty list checks
            // that a query with nothing between its markers gives zero.
            std::vector<SDraw> m_arrDraws;
            // The passes added over all draws, not the distinct pixels covered. Two 8 x 4
            // rectangles with the nearer one second give 32 + 32 = 64, with the nearer one first
            // 32 + 0. In the half-hidden case a 4 x 4 square in front counts 16 and leaves 16 of
            // the 32 pixels behind it.
            TSU32              m_u32Pixels;
        };
        // The target is cleared to depth 1 before each case.
        SCase const arrCases[] = {
            {"one 8 x 4 rectangle", 0xF, 0, {{0, 0, 8, 4, 0.5f}}, 32},
            {"two disjoint rectangles", 0xF, 0, {{0, 0, 8, 4, 0.5f}, {10, 0, 12, 2, 0.5f}}, 36},
            {"the second behind the first counts nothing", 0xF, 0, {{0, 0, 8, 4, 0.3f}, {0, 0, 8, 4, 0.6f}}, 32},
            {"the second in front of the first counts again", 0xF, 0, {{0, 0, 8, 4, 0.6f}, {0, 0, 8, 4, 0.3f}}, 64},
            {"half behind: its other half", 0xF, 0, {{0, 0, 4, 4, 0.3f}, {0, 0, 8, 4, 0.6f}}, 32},
            {"colour writes off still count", 0x0, 0, {{0, 0, 8, 4, 0.5f}}, 32},
            {"failing the alpha test counts nothing", 0xF, 0xF0, {{0, 0, 8, 4, 0.5f}}, 0},
            {"outside the target", 0xF, 0, {{-20, -20, -4, -4, 0.5f}}, 0},
            {"no draw", 0xF, 0, {}, 0},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcWhat);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, Case.m_u32ColourWrite), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, Case.m_u32AlphaRef != 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, 5 /* greater */), D3D_OK);
            // The rectangles are drawn with an alpha of 0x80. A reference of 0 turns the test off
            // through the line above; with the reference 0xF0 the comparison 0x80 > 0xF0 fails and
            // no pixel reaches the count.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAREF, Case.m_u32AlphaRef), D3D_OK);
            // A draw before the begin marker is not counted.
            Rectangle(0, 0, 16, 16, 0.9f, 0x80FFFFFFu);
            // The uncounted draw may have left a depth of 0.9 behind. Clearing again lets the
            // counted draws start from the depth of 1 that the expected numbers assume.
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            ASSERT_EQ(pQuery->Issue(D3DISSUE_BEGIN), D3D_OK);
            for (SDraw const & Draw : Case.m_arrDraws)
                Rectangle(Draw.x0, Draw.y0, Draw.x1, Draw.y1, Draw.z, 0x80FFFFFFu);
            ASSERT_EQ(pQuery->Issue(D3DISSUE_END), D3D_OK);
            // Nor one after the end marker.
            Rectangle(0, 0, 16, 16, 0.1f, 0x80FFFFFFu);
            // A number that no case expects, so a GetData that reports success without writing its
            // result is not mistaken for a count of zero.
            TSU32 u32Pixels = 0xDEADu;
            // The result is asked for once, with no loop around the call: the test requires it to
            // be ready after the end marker, and an answer of "not yet" (S_FALSE) would fail here.
            // The draw just before, 256 pixels at the front, would be plain to see in the count if
            // it were included.
            ASSERT_EQ(pQuery->GetData(&u32Pixels, 4, D3DGETDATA_FLUSH), D3D_OK);
            EXPECT_EQ(u32Pixels, Case.m_u32Pixels);
        }
        // The last case need not leave the states as the draws below want them, so colour writes
        // and the alpha test are put back by hand before counting goes on.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0), D3D_OK);

        // A fixed answer ignores what is drawn; counting comes back on request.
        d3d9::SetOcclusionPixelCount(5);
        // The last case ended with a 16 x 16 rectangle at 0.1. Without this clear, the rectangle
        // at 0.5 would pass nowhere, and the draws between the markers would have nothing to
        // count.
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(pQuery->Issue(D3DISSUE_BEGIN), D3D_OK);
        Rectangle(0, 0, 8, 4, 0.5f, 0xFFFFFFFFu);
        ASSERT_EQ(pQuery->Issue(D3DISSUE_END), D3D_OK);
        // The 8 x 4 rectangle between the markers passes in 32 pixels, so an answer of 5 can come
        // only from the fixed setting.
        TSU32 u32Pixels = 0;
        ASSERT_EQ(pQuery->GetData(&u32Pixels, 4, D3DGETDATA_FLUSH), D3D_OK);
        EXPECT_EQ(u32Pixels, 5u);
        // Drops the fixed answer. The same rectangle measured again then has to give its 32
        // pixels, which shows that the setting is not left behind in the query object either.
        d3d9::CountOcclusionPixels();
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(pQuery->Issue(D3DISSUE_BEGIN), D3D_OK);
        Rectangle(0, 0, 8, 4, 0.5f, 0xFFFFFFFFu);
        ASSERT_EQ(pQuery->Issue(D3DISSUE_END), D3D_OK);
        ASSERT_EQ(pQuery->GetData(&u32Pixels, 4, D3DGETDATA_FLUSH), D3D_OK);
        EXPECT_EQ(u32Pixels, 32u);
        // An end marker with no begin before it has counted nothing.
        IDirect3DQuery9 * pUnbegun = nullptr;
        ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pUnbegun), D3D_OK);
        // At 0.4 this passes in front of the 0.5 drawn before it, so there are 32 passing pixels
        // the query could wrongly report. u32Pixels also still holds 32 from the last read, so the
        // zero has to be written by GetData.
        Rectangle(0, 0, 8, 4, 0.4f, 0xFFFFFFFFu);
        ASSERT_EQ(pUnbegun->Issue(D3DISSUE_END), D3D_OK);
        ASSERT_EQ(pUnbegun->GetData(&u32Pixels, 4, D3DGETDATA_FLUSH), D3D_OK);
        EXPECT_EQ(u32Pixels, 0u);
        pUnbegun->Release();
        pQuery->Release();
    }

    TEST_F(D3D9RasterTest, BlendsByTheSourceAlpha)
    {
        // A background with three different channels, so that a mix-up of channels in the blend
        // would change the result.
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2080F0u, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
        Rectangle(0, 0, 4, 4, 0.5f, 0x60FF4000u);
        // Each channel: a * s + (1 - a) * d in single precision, rounded.
        TSF32 const a       = static_cast<TSF32>(0x60) / 255.0f;
        // The steps and their order repeat the blend in single precision, since another order of
        // operations could round differently. Red, with source 0xFF, target 0x20 and alpha 0x60:
        // 96 + 32 * 0.6235 is about 115.95 of 255 and rounds to 0x74. Green gives 0x68 and blue
        // 0x96, so the pixel is 0x746896.
        auto        Channel = [&](TSU32 s, TSU32 d)
        {
            TSF32 const f = (static_cast<TSF32>(s) / 255.0f) * a + (static_cast<TSF32>(d) / 255.0f) * (1.0f - a);
            return static_cast<TSU32>(f * 255.0f + 0.5f);
        };
        TSU32 const u32Expected = (Channel(0xFF, 0x20) << 16) | (Channel(0x40, 0x80) << 8) | Channel(0x00, 0xF0);
        EXPECT_EQ(Pixel(0, 0), u32Expected);
        EXPECT_EQ(Pixel(3, 3), u32Expected);
        // (4, 4) is the corner the rectangle ends at; right and bottom edges are not covered, so
        // it keeps the background.
        EXPECT_EQ(Pixel(4, 4), 0x2080F0u);
        // The alpha test drops what fails it before blending.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1), D3D_OK);
        // The next rectangle has an alpha of 0x60, below the reference of 0x80, so "greater or
        // equal" fails and the background stays. Blending is still on: a pixel that got through
        // would be a mix of white and background.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, 7 /* greater or equal */), D3D_OK);
        Rectangle(4, 4, 8, 8, 0.5f, 0x60FFFFFFu);
        EXPECT_EQ(Pixel(5, 5), 0x2080F0u);
    }

    // The alpha test drops the same pixels, and the draw leaves the same
    // bytes, whatever else it does: unblended, added, with a write mask or
    // writing only the depth (read back by a draw behind it). A stencil test
    // that always passes and keeps its value changes nothing but sends each
    // pixel through the general writer, so the two runs must match.
    TEST_F(D3D9RasterTest, TheAlphaTestDropsTheSamePixelsWhateverTheDrawWrites)
    {
        // The numeric values of the D3D9 stencil operation and comparison functions used below.
        constexpr TSU32 KEEP = 1, ALWAYS = 8, GREATEREQUAL = 7;
        struct SCase
        {
            char const * m_pcName;
            // Goes straight into the blend-enable state, so 0 and 1 are the values it can take
            // here; the factors are set to one and one in both cases and matter only when blending
            // is on.
            TSU32        m_u32Blend; // 0 none, 1 one and one added
            TSU32        m_u32Mask;  // the colour write mask; 0 depth only
        };
        SCase const arrCases[] = {
            {"unblended", 0, 0xF},
            {"added", 1, 0xF},
            {"added, colour without alpha", 1, 0x7},
            {"unblended, red and green", 0, 0x3},
            {"depth only", 0, 0x0},
        };
        // Alpha from 0 at the left edge to 1 at the right: the left part of
        // the quad fails the test, the right part passes.
        auto const Gradient = [&]()
        {
            // The alpha at column x is about x / 40. The reference 0x80 is about 0.502 of full
            // scale, so the pass begins just past x = 20: column 2 with 0.05 fails and column 37
            // with 0.93 passes, both well away from the limit. Colour is constant over the quad,
            // so alpha alone makes the columns differ.
            SScreenVertex const arrQuad[4] = {{0, 0, 0.5f, 1, 0x00C08040u, 0, 0},
                                              {40, 0, 0.5f, 1, 0xFFC08040u, 1, 0},
                                              {0, 20, 0.5f, 1, 0x00C08040u, 0, 1},
                                              {40, 20, 0.5f, 1, 0xFFC08040u, 1, 1}};
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, arrQuad, sizeof(SScreenVertex)), D3D_OK);
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            // The two runs of a case: index 0 without the stencil test, index 1 with it. The index
            // is also the value given to the stencil-enable state.
            std::vector<TSU8> arrRuns[2];
            for (TSU32 u32Stencil = 0; u32Stencil < 2; ++u32Stencil)
            {
                // Colour, depth and stencil are all cleared for both runs, so neither starts from
                // what the other left.
                ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                           0xFF204060u, 1.0f, 0),
                          D3D_OK);
                // These states are set again for each run because the plain draw at the end of the
                // loop body turns the alpha test, blending, stencil and write mask to other
                // values.
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 1), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, u32Stencil), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFUNC, ALWAYS), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILPASS, KEEP), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, Case.m_u32Blend), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, Case.m_u32Mask), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, GREATEREQUAL), D3D_OK);
                Gradient();
                // A white surface behind, drawn plainly: it shows where the
                // tested draw left the depth as it was.
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0), D3D_OK);
                // The white surface has to be stopped by the depth alone. A blend, a stencil test
                // or a write mask left over from the case would change its colour and hide what is
                // being measured.
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 0), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
                // White lies at 0.7 and the gradient at 0.5. Where the alpha test dropped a pixel
                // the depth is still 1 and white appears; where it passed, 0.5 was stored and
                // white is hidden. A draw that wrote the depth of a dropped pixel would leave a
                // hole in the white.
                Rectangle(0, 0, 64, 32, 0.7f, 0xFFFFFFFFu);
                arrRuns[u32Stencil] = Bytes(m_pBack);
            }
            // Compares whole pixels including their fourth byte, which Pixel would have masked
            // out.
            EXPECT_EQ(arrRuns[0], arrRuns[1]);
            // The quad's left columns failed the test (white behind shows),
            // its right ones passed (the white hidden), outside it white.
            EXPECT_EQ(Pixel(2, 10), 0xFFFFFFu);
            // The visible colour here depends on the case, so the check is for "not white": the
            // gradient's colour, its sum with the background, some of its channels, or for the
            // depth-only case the untouched background 0x204060.
            EXPECT_NE(Pixel(37, 10), 0xFFFFFFu);
            EXPECT_EQ(Pixel(50, 10), 0xFFFFFFu);
        }
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);
    }

    TEST_F(D3D9RasterTest, TheFiltersBlendsMultiplyAndAddEachChannelAndSeparateAlphaStaysItsOwn)
    {
        // Over a target of known colours: zero and source colour multiply
        // the target by the source, one and one add them (saturated), one
        // and inverse source alpha lay a premultiplied source over it,
        // source alpha and its inverse a plain one, and the same factors
        // with another alpha blend (separate) or operation give that one's
        // result; a plain write replaces the pixel, or only the channels its
        // write mask lets through.
        constexpr TSU32 g_u32SrcColour = 3, g_u32Subtract = 2; // the blend factor and operation
        constexpr TSU32 g_u32SrcAlpha = 5, g_u32InvSrcAlpha = 6;
        struct SCase
        {
            char const * m_pcName;
            // In the order of the table: blending on or off, source factor, target factor,
            // operation, separate alpha on or off, and the colour write mask, in which bit 1 is
            // red, 2 green, 4 blue and 8 alpha. So 0x6 lets green and blue through and 0x9 red and
            // alpha.
            TSU32        m_u32Blend, m_u32Src, m_u32Dst, m_u32Op, m_u32Separate, m_u32Mask;
            // Gives the expected byte of one channel from the source byte s, the target byte d and
            // the channel number c: 0 red, 1 green, 2 blue, 3 alpha. A plain function pointer
            // takes only lambdas without captures, which is why the two helpers below are static.
            TSU32 (*m_pExpect)(TSU32 s, TSU32 d, TSU32 c);
        };
        static TSU32 (*const s_pToByte)(TSF32) = [](TSF32 f)
        {
            // Saturates before rounding, as an 8-bit target does. The comparisons are written so
            // that a value that is not a number ends as 0. A sum of 1.2 gives 255 and a difference
            // below zero gives 0.
            f = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
            return static_cast<TSU32>(f * 255.0f + 0.5f);
        };
        // The source's alpha (0xC0 below) as the blends read it.
        static TSF32 const s_fAlpha   = 192.0f / 255.0f;
        // The source 0xC0A04010 is worked against two targets. On the left one, green is 64 over
        // 96: the product rounds to 24, the sum is 160, and the subtraction falls below zero and
        // gives 0. On the right one, red is 160 over 32: the product rounds to 20, the sum is 192
        // and the difference 128.
        SCase const        arrCases[] = {
                   {"multiply", 1, D3DBLEND_ZERO, g_u32SrcColour, D3DBLENDOP_ADD, 0, 0xF,
                    [](TSU32 s, TSU32 d, TSU32)
                    { return s_pToByte((static_cast<TSF32>(d) / 255.0f) * (static_cast<TSF32>(s) / 255.0f)); }},
                   {"add", 1, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0, 0xF,
                    [](TSU32 s, TSU32 d, TSU32)
                    { return s_pToByte(static_cast<TSF32>(s) / 255.0f + static_cast<TSF32>(d) / 255.0f); }},
                   {"add, subtracted", 1, D3DBLEND_ONE, D3DBLEND_ONE, g_u32Subtract, 0, 0xF,
                    [](TSU32 s, TSU32 d, TSU32)
                    { return s_pToByte(static_cast<TSF32>(s) / 255.0f - static_cast<TSF32>(d) / 255.0f); }},
                   {"multiply, alpha kept", 1, D3DBLEND_ZERO, g_u32SrcColour, D3DBLENDOP_ADD, 1, 0xF,
                    [](TSU32 s, TSU32 d, TSU32 c)
                    {
                 // The separate alpha blend: zero and one keep the target's.
                 return c == 3 ? d : s_pToByte((static_cast<TSF32>(d) / 255.0f) * (static_cast<TSF32>(s) / 255.0f));
             }},
                   {"over, premultiplied", 1, D3DBLEND_ONE, g_u32InvSrcAlpha, D3DBLENDOP_ADD, 0, 0xF,
                    [](TSU32 s, TSU32 d, TSU32) {
                 // The source counts in full and the target by 1 - 192/255, about 0.247: green on
                 // the left half is 64 + 96 * 0.247 = 87.7, stored as 88. The alpha channel goes
                 // through the same formula, as separate alpha is off.
                 return s_pToByte(static_cast<TSF32>(s) / 255.0f +
                                         (static_cast<TSF32>(d) / 255.0f) * (1.0f - s_fAlpha));
             }},
                   {"over by the alpha", 1, g_u32SrcAlpha, g_u32InvSrcAlpha, D3DBLENDOP_ADD, 0, 0xF,
                    [](TSU32 s, TSU32 d, TSU32)
                    {
                 // Here the source is weighted too: green on the left half is 64 * 0.753 + 96 *
                 // 0.247 = 71.9, stored as 72, against 88 for the premultiplied case.
                 return s_pToByte((static_cast<TSF32>(s) / 255.0f) * s_fAlpha +
                                         (static_cast<TSF32>(d) / 255.0f) * (1.0f - s_fAlpha));
             }},
                   {"over by the alpha, green and blue", 1, g_u32SrcAlpha, g_u32InvSrcAlpha, D3DBLENDOP_ADD, 0, 0x6,
                    [](TSU32 s, TSU32 d, TSU32 c)
                    {
                 // Channels 0 and 3 are masked out by 0x6, so red and alpha must come back as the
                 // target's own bytes, although the blend formula would give them other values.
                 return c == 0 || c == 3 ? d
                                                : s_pToByte((static_cast<TSF32>(s) / 255.0f) * s_fAlpha +
                                                            (static_cast<TSF32>(d) / 255.0f) * (1.0f - s_fAlpha));
             }},
                   {"over, premultiplied, alpha kept", 1, D3DBLEND_ONE, g_u32InvSrcAlpha, D3DBLENDOP_ADD, 1, 0xF,
                    [](TSU32 s, TSU32 d, TSU32 c)
                    {
                 // Separate alpha with factors zero and one gives 0 * s + 1 * d, the target's
                 // alpha, while the colours still use the source alpha for their blend.
                 return c == 3 ? d
                                      : s_pToByte(static_cast<TSF32>(s) / 255.0f +
                                                  (static_cast<TSF32>(d) / 255.0f) * (1.0f - s_fAlpha));
             }},
                   {"plain", 0, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0, 0xF, [](TSU32 s, TSU32, TSU32) { return s; }},
                   {"plain, red and alpha", 0, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0, 0x9,
                    [](TSU32 s, TSU32 d, TSU32 c) { return c == 0 || c == 3 ? s : d; }},
        };
        // The two backgrounds differ in each channel, alpha included, and one has a full red so
        // that an addition saturates.
        TSU32 const         arrTarget[2] = {0x80FF6020u, 0x10204080u}, u32Source = 0xC0A04010u;
        IDirect3DSurface9 * pTarget = nullptr; // with an alpha of its own
        ASSERT_EQ(m_pDevice->CreateRenderTarget(64, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 1, &pTarget, nullptr),
                  D3D_OK);
        // The target has the size of the back buffer, so the depth buffer already bound still fits
        // it.
        ASSERT_EQ(m_pDevice->SetRenderTarget(0, pTarget), D3D_OK);
        for (TSU32 const u32Depth : {1u, 0u})
            for (SCase const & Case : arrCases)
            {
                // With the depth test on and off: each pixel by itself, or the
                // batch's pixels in one loop where nothing but the blend acts.
                SCOPED_TRACE(testing::Message() << Case.m_pcName << (u32Depth ? ", depth tested" : ", no depth test"));
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, u32Depth), D3D_OK);
                // The target's left half one colour, its right half the other.
                tagRECT const Halves[2] = {{0, 0, 32, 32}, {32, 0, 64, 32}};
                // Clear takes its rectangles in target coordinates and leaves the rest alone, so
                // two calls with one rectangle each paint the two halves.
                for (TSU32 h = 0; h < 2; ++h)
                    ASSERT_EQ(m_pDevice->Clear(1, &Halves[h], D3DCLEAR_TARGET, arrTarget[h], 1.0f, 0), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, Case.m_u32Blend), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, Case.m_u32Src), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, Case.m_u32Dst), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_BLENDOP, Case.m_u32Op), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, Case.m_u32Separate), D3D_OK);
                // The alpha factors are set to keep the target's alpha in every case, but they
                // take effect only where the case turns separate alpha on; with it off the alpha
                // is blended by the colour factors.
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD), D3D_OK);
                ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, Case.m_u32Mask), D3D_OK);
                // The loop does not clear the depth. The first draw stores 0.5 over the cleared 1,
                // and the later ones pass with an equal depth, so each case reaches the blend in
                // all its pixels.
                Rectangle(0, 0, 64, 32, 0.5f, u32Source);
                D3DLOCKED_RECT Locked{};
                ASSERT_EQ(pTarget->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
                // Three columns are read in each half, its first, one in the middle and its last:
                // 0, 17, 31 and 32, 49, 63. The columns at 31 and 32 also show that neighbours
                // with different backgrounds are not mixed up within a group of pixels.
                for (TSU32 h = 0; h < 2; ++h)
                    for (TSU32 const u32X : {h * 32u, h * 32u + 17u, h * 32u + 31u})
                    {
                        TSU32 u32Pixel = 0;
                        std::memcpy(&u32Pixel, static_cast<TSU8 const *>(Locked.pBits) + 9 * Locked.Pitch + 4 * u32X,
                                    4);
                        // Channels as bytes: red, green, blue, alpha.
                        TSU32 const arrShift[4] = {16, 8, 0, 24};
                        for (TSU32 c = 0; c < 4; ++c)
                        {
                            TSU32 const s = (u32Source >> arrShift[c]) & 0xFF, d = (arrTarget[h] >> arrShift[c]) & 0xFF;
                            EXPECT_EQ((u32Pixel >> arrShift[c]) & 0xFF, Case.m_pExpect(s, d, c))
                                << "x " << u32X << " channel " << c;
                        }
                    }
                ASSERT_EQ(pTarget->UnlockRect(), D3D_OK);
            }
        // The fixture's back buffer is bound again before the texture target is released and
        // before the next test reads through Pixel. The states changed by the table follow, so the
        // device ends as it began.
        ASSERT_EQ(m_pDevice->SetRenderTarget(0, m_pBack), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 1), D3D_OK);
        pTarget->Release();
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD), D3D_OK);
    }

    TEST_F(D3D9RasterTest, ADepthTestedDrawWritesItsColourAndDepthOnlyWherePixelsPass)
    {
        // Over a depth of 0.25 on the left half and 0.75 on the right, a
        // rectangle at 0.5: "less" passes on the right, "greater or equal"
        // on the left. What passes takes the source colour (an 8-bit
        // target), its red (a float target) or nothing (colour writes off);
        // what fails keeps the target. A second rectangle behind the first
        // where it passed shows whether its depth was written.
        constexpr TSU32 g_u32Less = 2, g_u32GreaterEqual = 7;
        // A kind of target with the mask it is drawn with. Format and mask together decide what a
        // passing pixel has to hold, worked out below as u32Drawn.
        struct STarget
        {
            char const * m_pcName;
            D3DFORMAT    m_enuFormat;
            TSU32        m_u32ColourWrite;
        };
        STarget const arrTargets[] = {
            {"8-bit", D3DFMT_A8R8G8B8, 0xF}, {"float", D3DFMT_R32F, 0xF}, {"colour writes off", D3DFMT_A8R8G8B8, 0x0}};
        TSU32 const       u32Source = 0xC0A04010u;
        IDirect3DQuery9 * pQuery    = nullptr;
        ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery), D3D_OK);
        // Draws the whole 64 x 32 target at one depth and returns how many pixels passed. It is
        // called twice a round. The second time, with "less", 0.6 fails against a written 0.5 and
        // gives 0, but passes against the 0.75 still there if depth writes were off and gives
        // 1024; with "greater or equal", 0.4 does the same against 0.5 and 0.25. The checks inside
        // are EXPECTs because ASSERT cannot be used in a function that returns a value.
        auto const Count = [&](TSF32 a_fZ)
        {
            EXPECT_EQ(pQuery->Issue(D3DISSUE_BEGIN), D3D_OK);
            Rectangle(0, 0, 64, 32, a_fZ, u32Source);
            EXPECT_EQ(pQuery->Issue(D3DISSUE_END), D3D_OK);
            TSU32 u32Pixels = 0;
            EXPECT_EQ(pQuery->GetData(&u32Pixels, 4, D3DGETDATA_FLUSH), D3D_OK);
            return u32Pixels;
        };
        for (STarget const & Target : arrTargets)
            for (TSU32 const u32Func : {g_u32Less, g_u32GreaterEqual})
                for (TSU32 const u32ZWrite : {1u, 0u})
                {
                    SCOPED_TRACE(testing::Message()
                                 << Target.m_pcName << (u32Func == g_u32Less ? ", less" : ", greater")
                                 << (u32ZWrite ? ", depth written" : ", depth kept"));
                    IDirect3DSurface9 * pTarget = nullptr;
                    // A new target for each combination, so no colour from an earlier round can
                    // pass for a result of this one.
                    ASSERT_EQ(m_pDevice->CreateRenderTarget(64, 32, Target.m_enuFormat, D3DMULTISAMPLE_NONE, 0, 1,
                                                            &pTarget, nullptr),
                              D3D_OK);
                    ASSERT_EQ(m_pDevice->SetRenderTarget(0, pTarget), D3D_OK);
                    tagRECT const Halves[2]   = {{0, 0, 32, 32}, {32, 0, 64, 32}};
                    TSF32 const   arrDepth[2] = {0.25f, 0.75f};
                    // Both halves get the same colour and a different depth, so a difference
                    // between them after the draw is due to the depth test alone.
                    for (TSU32 h = 0; h < 2; ++h)
                        ASSERT_EQ(m_pDevice->Clear(1, &Halves[h], D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030u,
                                                   arrDepth[h], 0),
                                  D3D_OK);
                    D3DLOCKED_RECT Locked{};
                    ASSERT_EQ(pTarget->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
                    // The cleared value is read back rather than written down, because the same
                    // clear colour is stored as different bits in the two formats: as a packed
                    // word in one and as a float of its red channel in the other.
                    TSU32 u32Cleared = 0;
                    std::memcpy(&u32Cleared, static_cast<TSU8 const *>(Locked.pBits) + 9 * Locked.Pitch, 4);
                    ASSERT_EQ(pTarget->UnlockRect(), D3D_OK);
                    ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, u32Func), D3D_OK);
                    ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, u32ZWrite), D3D_OK);
                    ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, Target.m_u32ColourWrite), D3D_OK);
                    // Half of the target passes whichever function is set: 0.5 is less than the
                    // 0.75 on the right, and not less than the 0.25 on the left. That makes 32 *
                    // 32 = 1024 pixels.
                    EXPECT_EQ(Count(0.5f), 32u * 32u);
                    // The index of the half that passes: 1, the right, for "less" and 0, the left,
                    // for "greater or equal".
                    TSU32 const uPassing = u32Func == g_u32Less ? 1 : 0;
                    // Starts as the cleared value, which stays right for the case with colour
                    // writes off: there the passing half counts and may write its depth but must
                    // show no change.
                    TSU32       u32Drawn = u32Cleared;
                    if (Target.m_u32ColourWrite != 0 && Target.m_enuFormat == D3DFMT_R32F)
                    {
                        // The float target keeps the red channel, 0xA0 / 255, about 0.627. Its
                        // bits are copied into an integer, so the check below asks for the
                        // identical float and not for a near one.
                        TSF32 const fRed = static_cast<TSF32>((u32Source >> 16) & 0xFF) / 255.0f;
                        std::memcpy(&u32Drawn, &fRed, 4);
                    }
                    else if (Target.m_u32ColourWrite != 0)
                        u32Drawn = u32Source;
                    ASSERT_EQ(pTarget->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
                    for (TSU32 h = 0; h < 2; ++h)
                        for (TSU32 const u32X : {h * 32u, h * 32u + 17u, h * 32u + 31u})
                        {
                            TSU32 u32Pixel = 0;
                            std::memcpy(&u32Pixel,
                                        static_cast<TSU8 const *>(Locked.pBits) + 9 * Locked.Pitch + 4 * u32X, 4);
                            // The same comparison serves both halves: the passing one must hold
                            // the drawn value and the other the cleared one, at the first, a
                            // middle and the last column of each.
                            EXPECT_EQ(u32Pixel, h == uPassing ? u32Drawn : u32Cleared) << "x " << u32X;
                        }
                    ASSERT_EQ(pTarget->UnlockRect(), D3D_OK);
                    // Behind 0.5 but in front of what was there before it.
                    EXPECT_EQ(Count(u32Func == g_u32Less ? 0.6f : 0.4f), u32ZWrite ? 0u : 32u * 32u);
                    // Unbound before its release, and the states are put back after the loop,
                    // because the fixture's later draws and its back buffer are what Pixel reads.
                    ASSERT_EQ(m_pDevice->SetRenderTarget(0, m_pBack), D3D_OK);
                    pTarget->Release();
                }
        pQuery->Release();
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, 4 /* less or equal */), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
    }

    TEST_F(D3D9RasterTest, TexturedQuadSamplesTexelsByThePointFilter)
    {
        IDirect3DTexture9 * pTexture = nullptr;
        // A managed texture can be locked directly, so its texels are written without a copy
        // through a system-memory surface.
        ASSERT_EQ(m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
        TSU32 const arrTexels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
        // Two texels of four bytes make a row of 8 bytes; the rows are placed by the pitch, which
        // may be larger.
        for (TSU32 y = 0; y < 2; ++y)
            std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch, arrTexels + 2 * y, 8);
        ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTexture(0, pTexture), D3D_OK);
        ASSERT_EQ(m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, 1), D3D_OK);
        // The stage multiplies texture and vertex colour. White vertices therefore show the texels
        // unchanged, and the grey ones of the second draw scale them.
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, g_u32Diffuse), D3D_OK);
        // Texel-aligned: the corners half a pixel up and left.
        Rectangle(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFFFFFFFFu);
        // Four pixels span the texture, with centres at 0.125, 0.375, 0.625 and 0.875 of its
        // width, so columns 0 and 1 fall into the first texel and 2 and 3 into the second. Without
        // the half-pixel shift of the corners column 2 would sample exactly on the border of the
        // two.
        for (TSU32 y = 0; y < 4; ++y)
            for (TSU32 x = 0; x < 4; ++x)
                EXPECT_EQ(Pixel(x, y), arrTexels[(y / 2) * 2 + x / 2] & 0xFFFFFFu) << x << ", " << y;
        EXPECT_EQ(Pixel(4, 0), 0u);
        // Modulated by the vertex colour.
        Rectangle(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFF808080u);
        // The red texel 0xFF0000 times 0x80 / 255 gives 0x80 in red, and the other channels stay
        // 0. This quad has the depth of the first one and passes by equality.
        EXPECT_EQ(Pixel(0, 0), 0x800000u);
        // Taken off the stage before the test's reference is released.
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
            // Turns assembler text into the token words the device takes. The buffer belongs to
            // the caller and is released after its contents are copied; if the assembler gives
            // none, the result is empty and the ASSERTs after the two calls stop the test before a
            // null token pointer is used.
            ID3DXBuffer * pCode = nullptr;
            EXPECT_EQ(D3DXAssembleShader(a_pcText, static_cast<TSU32>(std::strlen(a_pcText)), nullptr, nullptr, 0,
                                         &pCode, nullptr),
                      D3D_OK);
            std::vector<TSU32> arrTokens;
            if (pCode)
            {
                // The buffer's size is in bytes and a token has four of them.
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
        // The constant goes to register 3 because the pixel program reads c3; a value written to
        // another register would leave the output without this colour.
        ASSERT_EQ(m_pDevice->SetPixelShaderConstantF(3, arrColour, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZ), D3D_OK);
        // Left 8, top 4, width 16, height 8, so the viewport ends before column 24 and row 12,
        // inside the 64 x 32 target on all sides.
        D3DVIEWPORT9 const Viewport = {8, 4, 16, 8, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetViewport(&Viewport), D3D_OK);
        // Clockwise on screen: y grows upward in clip space.
        TSF32 const arrTriangle[9] = {-1, 1, 0.5f, 3, 1, 0.5f, -1, -3, 0.5f};
        // The corners (-1, 1), (3, 1) and (-1, -3) enclose the whole clip square from -1 to 1, so
        // the triangle's own edges do not show and the viewport alone bounds the image. The stride
        // of 12 is three floats: the format is a bare position, and its missing w reads as 1.
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, 12), D3D_OK);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        // The channels are 0.25 * 255 + 0.5 = 64.25, cut to 64, then 0.5 * 255 + 0.5 = 128, and
        // 255.
        TSU32 const        u32Colour = (64u << 16) | (128u << 8) | 255u; // 0.25 * 255 + 0.5 rounds to 64
        for (TSU32 y = 4; y < 12; ++y)
            for (TSU32 x = 8; x < 24; ++x)
                arrExpected[y * 64 + x] = u32Colour;
        EXPECT_EQ(Image(), arrExpected);
        // The programs are taken off the device before they are released, and the fixed stages are
        // in force again for whatever follows.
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
        // The vertices carry no normals, so with lighting on their colours would not come through;
        // with it off the diffuse colour is used as it is.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        // An untransformed vertex of 16 bytes, matching the position and diffuse format set above
        // it.
        struct SV
        {
            TSF32 x, y, z;
            TSU32 c;
        };
        // z runs from -1 on the left to 1 on the right across the target.
        SV const arrTriangle[3] = {{-1, 1, -1, 0xFFFFFFFFu}, {1, 1, 1, 0xFFFFFFFFu}, {-1, -1, -1, 0xFFFFFFFFu}};
        // z equals x at all three corners and so over the whole triangle, and with w at 1 the near
        // plane z = 0 is the vertical line x = 0, column 32 of the target.
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SV)), D3D_OK);
        // Depth is x here: the near plane cuts the triangle (the target's
        // upper-left half) down the middle; only its right part is drawn.
        EXPECT_EQ(Pixel(40, 2), 0xFFFFFFu);
        // Column 20 is x = -0.375 and column 5 about -0.84: both points lie within the triangle
        // but behind the near plane. Column 60 at row 20 is in front of the plane and outside the
        // triangle, so the last check shows that clipping adds no area.
        EXPECT_EQ(Pixel(20, 2), 0u);
        EXPECT_EQ(Pixel(5, 20), 0u);
        EXPECT_EQ(Pixel(60, 20), 0u);
    }

    // There is no image to compare with here. The test asks that 200 rounds of unruly input are
    // accepted with D3D_OK, and leaves the detection of bad memory accesses to the tools it is run
    // under.
    TEST_F(D3D9RasterTest, RandomDrawsStayInsideTheirSurfaces)
    {
        // Random vertices (huge, tiny, behind the eye, not finite) and states
        // under the sanitizers: nothing is read or written outside memory.
        std::mt19937                          Random(1234);
        // Wide enough to put vertices far outside the 64 x 32 target on each side, so that most
        // triangles need cutting to it. The seed is fixed, so a failing round can be run again.
        std::uniform_real_distribution<TSF32> Coordinate(-200.0f, 200.0f);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        for (int iRound = 0; iRound < 200; ++iRound)
        {
            SScreenVertex arrVertices[12];
            for (SScreenVertex & V : arrVertices)
            {
                // The divisions bring z into -2 to 2, beyond both ends of the depth range, and rhw
                // into -4 to 4, where a negative value means a point behind the eye and one near
                // zero a point very far away.
                V = {Coordinate(Random),         Coordinate(Random),           Coordinate(Random) / 100.0f,
                     Coordinate(Random) / 50.0f, static_cast<TSU32>(Random()), Coordinate(Random),
                     Coordinate(Random)};
                // About one vertex in 17 gets an x far beyond what fits an integer, and one in 19
                // a y that is not a number. Conversions to pixel positions have to cope with both.
                if (Random() % 17 == 0)
                    V.x = 1e30f;
                if (Random() % 19 == 0)
                    V.y = std::numeric_limits<TSF32>::quiet_NaN();
            }
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, Random() & 1), D3D_OK);
            // Factors 1 to 15 and depth functions 1 to 8, taken at random whether or not blending
            // is on.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, 1 + Random() % 15), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, 1 + Random() % 15), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, 1 + Random() % 8), D3D_OK);
            // With the untransformed format the same 28-byte vertices are read differently: x, y
            // and z as a position and the bits of rhw as the colour. The stride stays the same, so
            // the reads stay within the array.
            ASSERT_EQ(m_pDevice->SetFVF(Random() & 1 ? g_u32ScreenFVF : (D3DFVF_XYZ | D3DFVF_DIFFUSE)), D3D_OK);
            // Every primitive type with as many primitives as 12 vertices make.
            static constexpr TSU32 s_arrPrimitives[7] = {0, 12, 6, 11, 4, 10, 10};
            // The types run from 1 to 6, so entry 0 of the table is not used. From 12 vertices
            // come 12 points, 6 separate lines, 11 joined lines, 4 separate triangles, and 10
            // triangles as a strip or a fan.
            D3DPRIMITIVETYPE const enuType            = static_cast<D3DPRIMITIVETYPE>(1 + Random() % 6);
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(enuType, s_arrPrimitives[enuType], arrVertices, sizeof(SScreenVertex)),
                      D3D_OK);
        }
    }

    TEST_F(D3D9RasterTest, PresentKeepsTheImageAsTheFrontBufferAndWritesItAsPNG)
    {
        // Both sizes start at 1 so that the zero checked below must have been written: before a
        // Present there is no front buffer, and its width is reported as 0 with an empty image.
        TSU32 u32W = 1, u32H = 1;
        EXPECT_TRUE(d3d9::GetFrontBuffer(&u32W, &u32H).empty());
        EXPECT_EQ(u32W, 0u);
        Rectangle(0, 0, 2, 2, 0.5f, 0xFF336699u);
        // Present belongs outside a scene, so the scene is ended for it and opened again after it.
        // The second BeginScene also keeps TearDown's EndScene valid.
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        ASSERT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // Drawing on after the Present leaves the presented image alone.
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        // White over the whole back buffer. If the front buffer were the same memory and not an
        // image kept at the Present, the read below would find white.
        Rectangle(0, 0, 64, 32, 0.5f, 0xFFFFFFFFu);
        std::vector<TSU32> const arrFront = d3d9::GetFrontBuffer(&u32W, &u32H);
        ASSERT_EQ(u32W, 64u);
        ASSERT_EQ(u32H, 32u);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        // The 2 x 2 rectangle covers elements 0 and 1 of the first row and, 64 later, 64 and 65 of
        // the second. The front buffer comes without alpha, so 0xFF336699 appears as 0x336699.
        arrExpected[0] = arrExpected[1] = arrExpected[64] = arrExpected[65] = 0x336699;
        EXPECT_EQ(arrFront, arrExpected);
        std::string const strPath = ::testing::TempDir() + "raster_front.png";
        ASSERT_TRUE(d3d9::WriteFrontBufferPNG(strPath.c_str()));
        D3DXIMAGE_INFO Info{};
        // The file is checked through the D3DX image reader, which has to recognise the format by
        // its contents and find the sizes of the back buffer.
        ASSERT_EQ(D3DXGetImageInfoFromFileA(strPath.c_str(), &Info), D3D_OK);
        EXPECT_EQ(Info.Width, 64u);
        EXPECT_EQ(Info.Height, 32u);
        EXPECT_EQ(Info.ImageFileFormat, D3DXIFF_PNG);
        std::remove(strPath.c_str());
        // The folder does not exist, so the file cannot be opened, and the writer has to report
        // that by returning false.
        EXPECT_FALSE(d3d9::WriteFrontBufferPNG("/nonexistent-folder/x.png"));
    }

    // Assembles a program into token words for the tests below. A failure to assemble is recorded
    // without ending the test, and the result is then empty, so a caller would go on to create a
    // shader from no tokens; its own ASSERT on the creation is where the test stops.
    std::vector<TSU32> AssembleShader(char const * a_pcText)
    {
        ID3DXBuffer * pCode = nullptr;
        EXPECT_EQ(D3DXAssembleShader(a_pcText, static_cast<TSU32>(std::strlen(a_pcText)), nullptr, nullptr, 0, &pCode,
                                     nullptr),
                  D3D_OK);
        std::vector<TSU32> arrTokens;
        if (pCode)
        {
            // Bytes to four-byte tokens. The assembler's buffer is released here, and the vector
            // owns what is returned.
            arrTokens.resize(pCode->GetBufferSize() / 4);
            std::memcpy(arrTokens.data(), pCode->GetBufferPointer(), pCode->GetBufferSize());
            pCode->Release();
        }
        return arrTokens;
    }

    // Turns a channel between 0 and 1 into the byte an 8-bit target stores: clamped, scaled and
    // rounded to the nearest. 0.5 gives 127.5 + 0.5 = 128, 1.3 gives 255, and a value that is not
    // a number fails the first comparison and gives 0.
    TSU32 Unit8(TSF32 a_f)
    {
        a_f = a_f > 0.0f ? (a_f < 1.0f ? a_f : 1.0f) : 0.0f;
        return static_cast<TSU32>(a_f * 255.0f + 0.5f);
    }

    TEST_F(D3D9RasterTest, OneAndFourThreadsDrawTheSameBytes)
    {
        // Many overlapping triangles, blended, depth-tested and textured, by
        // the fixed stages and by a pixel program, on a target big enough for
        // its tiles to be shared out: the same bytes on one thread and on
        // four.
        ResetTo(256, 192);
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
        for (TSU32 i = 0; i < 16; ++i)
        {
            // The alpha grows with the column in steps of 0x40 and every other texel adds a strong
            // colour, so the linear filter has differences to work on. Texel 5 is 0x403F3F3F; in
            // texel 1 the colours overflow into the alpha and give 0x413EBF7F. The sum stays below
            // 2^32, with a largest alpha byte of 0xC1.
            TSU32 const u32 = 0x40000000u * (i % 4) + 0x00FF8040u * ((i / 4 + i) & 1) + 0x3F3F3Fu;
            std::memcpy(static_cast<TSU8 *>(Locked.pBits) + (i / 4) * Locked.Pitch + 4 * (i % 4), &u32, 4);
        }
        ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
        // Samples the texture, adds the vertex colour and scales the sum by c0. It uses the same
        // inputs as the fixed stages, so the same vertices serve both.
        std::vector<TSU32> const arrPixel =
            AssembleShader("ps_2_0\ndcl v0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nadd r0, r0, v0\nmul r0, r0, c0\n"
                           "mov oC0, r0\n");
        IDirect3DPixelShader9 * pPixel = nullptr;
        ASSERT_EQ(m_pDevice->CreatePixelShader(arrPixel.data(), &pPixel), D3D_OK);
        TSF32 const arrHalf[4] = {0.5f, 0.75f, 0.5f, 1.0f};
        ASSERT_EQ(m_pDevice->SetPixelShaderConstantF(0, arrHalf, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTexture(0, pTexture), D3D_OK);
        // Linear filtering blends neighbouring texels, so small differences in the interpolated
        // coordinates can show in the bytes.
        ASSERT_EQ(m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
        ASSERT_EQ(m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, 6 /* inverse source alpha */), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
        // Renders the whole scene from a clear and returns its bytes. The generator is created
        // inside with a fixed seed, so both calls get the same vertices in the same order and the
        // thread count is the one thing that differs between them. The states a draw depends on
        // are set within the call or once before both.
        auto Frame = [&](TSU32 a_u32Threads)
        {
            d3d9::SetRasterThreads(a_u32Threads);
            // Reads the count back, so that a setting that was not taken over cannot turn the
            // comparison into one thread against one thread.
            EXPECT_EQ(d3d9::GetRasterThreads(), a_u32Threads);
            EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0), D3D_OK);
            std::mt19937                          Random(99);
            std::uniform_real_distribution<TSF32> X(-20.0f, 276.0f), Y(-20.0f, 212.0f), Unit(0.0f, 1.0f);
            for (TSU32 uDraw = 0; uDraw < 16; ++uDraw)
            {
                // Triangles about 56 pixels across, spread over the target.
                SScreenVertex arrVertices[60];
                for (TSU32 t = 0; t < 20; ++t)
                {
                    // A braced list evaluates its elements from left to right, so the random
                    // numbers land in the same fields on each call. rhw lies between 0.2 and 2.2
                    // and differs from corner to corner, which makes the interpolation
                    // perspective, and the coordinates from -2 to 2 make the texture repeat.
                    TSF32 const x = X(Random), y = Y(Random);
                    for (TSU32 v = 0; v < 3; ++v)
                        arrVertices[3 * t + v] = {
                            x + 56 * Unit(Random),      y + 56 * Unit(Random),        Unit(Random),
                            0.2f + 2.0f * Unit(Random), static_cast<TSU32>(Random()), 4 * Unit(Random) - 2,
                            4 * Unit(Random) - 2};
                }
                // Draws 0, 3, 6 and so on are opaque and the others blended; draws 1, 5, 9 and 13
                // go through the pixel program. The two periods of 3 and 4 meet in different ways
                // over the 16 draws, so both pipelines occur with and without blending.
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, uDraw % 3 != 0), D3D_OK);
                EXPECT_EQ(m_pDevice->SetPixelShader(uDraw % 4 == 1 ? pPixel : nullptr), D3D_OK);
                EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 20, arrVertices, sizeof(SScreenVertex)),
                          D3D_OK);
            }
            EXPECT_EQ(m_pDevice->SetPixelShader(nullptr), D3D_OK);
            // Many small triangles in one draw: its vertices are shared out
            // in batches too, and its triangles set up by the threads in
            // runs of primitives. Blended, so that a triangle drawn out of
            // its order shows.
            EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
            // 13500 vertices make 4500 triangles, each of at most 8 pixels across. Blending
            // depends on the order of the layers, so a set-up finished out of turn by one of the
            // threads would change the bytes where triangles overlap.
            std::vector<SScreenVertex> arrMany(13500);
            for (std::size_t v = 0; v < arrMany.size(); v += 3)
            {
                TSF32 const x = X(Random), y = Y(Random);
                for (std::size_t k = v; k < v + 3; ++k)
                    arrMany[k] = {x + 8 * Unit(Random),         y + 8 * Unit(Random), Unit(Random), 1.0f,
                                  static_cast<TSU32>(Random()), Unit(Random),         Unit(Random)};
            }
            EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4500, arrMany.data(), sizeof(SScreenVertex)),
                      D3D_OK);
            // A long strip winding over the target, its triangles of both
            // windings, a few pixels each.
            std::vector<SScreenVertex> arrStrip(6002);
            // 6002 vertices give 6000 triangles, since a strip needs two more vertices than
            // triangles.
            for (std::size_t v = 0; v < arrStrip.size(); ++v)
            {
                // The parameter runs from 0 to about 24, so the curve goes round several times.
                // Its centre stays 18 to 238 in x and 16 to 176 in y, inside the 256 x 192 target
                // even with the random offset of up to 5. A step moves by less than 2 pixels, and
                // the offset makes the triangles turn either way.
                TSF32 const fAt = static_cast<TSF32>(v) * 0.004f;
                arrStrip[v]     = {128.0f + 110.0f * std::sin(3.0f * fAt) + 5 * Unit(Random),
                                   96.0f + 80.0f * std::cos(2.0f * fAt) + 5 * Unit(Random),
                                   Unit(Random),
                                   1.0f,
                                   static_cast<TSU32>(Random()),
                                   Unit(Random),
                                   Unit(Random)};
            }
            EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 6000, arrStrip.data(), sizeof(SScreenVertex)),
                      D3D_OK);
            return Bytes(m_pBack);
        };
        std::vector<TSU8> const arrOne  = Frame(1);
        std::vector<TSU8> const arrFour = Frame(4);
        // Checked before the comparison: two empty vectors from failed locks would also be equal.
        ASSERT_EQ(arrOne.size(), 256u * 192u * 4u);
        // Compared as one truth value, so a failure does not try to print nearly 200000 bytes.
        EXPECT_TRUE(arrOne == arrFour);
        // A picture, not the clear colour alone.
        std::vector<TSU8> const arrClear = []
        {
            // The clear colour 0xFF102030 as it lies in memory, lowest byte first: blue 0x30,
            // green 0x20, red 0x10, then 0xFF.
            std::vector<TSU8> arr;
            for (TSU32 i = 0; i < 256u * 192u; ++i)
                arr.insert(arr.end(), {0x30, 0x20, 0x10, 0xFF});
            return arr;
        }();
        std::size_t uChanged = 0;
        for (std::size_t i = 0; i < arrOne.size(); i += 4)
            uChanged += std::memcmp(&arrOne[i], &arrClear[i], 4) != 0;
        // The count is of pixels and the limit is a fortieth of the bytes, 4915, a tenth of the
        // 49152 pixels. Equal images of an almost empty scene would prove little.
        EXPECT_GT(uChanged, arrOne.size() / 40);
        ASSERT_EQ(m_pDevice->SetTexture(0, nullptr), D3D_OK);
        pPixel->Release();
        pTexture->Release();
    }

    TEST_F(D3D9RasterTest, TheWideAndTheScalarInterpolationGiveTheSameFloats)
    {
        // Perspective triangles (each corner its own 1/w), overlapping and
        // depth-tested, whose pixel program writes one interpolated value
        // into a float target as it is: a texture coordinate's two
        // components and the colour's blue, each by its own draws. The
        // scan's four lanes in one register of doubles and one lane at a
        // time give the same floats, and the same depths decide which
        // triangle stays.
        ResetTo(256, 192);
        IDirect3DSurface9 * pTarget = nullptr;
        ASSERT_EQ(m_pDevice->CreateRenderTarget(256, 192, D3DFMT_R32F, D3DMULTISAMPLE_NONE, 0, 1, &pTarget, nullptr),
                  D3D_OK);
        // A register read with one component repeats it in all four, so the wanted value is in
        // red, the channel the R32F target keeps. No filter, blend or rounding to bytes lies
        // between the interpolation and the stored float.
        char const * const                   arrPrograms[] = {"ps_2_0\ndcl t0.xy\nmov r0, t0.x\nmov oC0, r0\n",
                                                              "ps_2_0\ndcl t0.xy\nmov r0, t0.y\nmov oC0, r0\n",
                                                              "ps_2_0\ndcl v0\nmov r0, v0.z\nmov oC0, r0\n"};
        std::vector<IDirect3DPixelShader9 *> arrShaders;
        for (char const * pcProgram : arrPrograms)
        {
            std::vector<TSU32> const arrCode = AssembleShader(pcProgram);
            IDirect3DPixelShader9 *  pShader = nullptr;
            ASSERT_EQ(m_pDevice->CreatePixelShader(arrCode.data(), &pShader), D3D_OK);
            // The vector holds the creation references, which are released one by one at the end
            // of the test.
            arrShaders.push_back(pShader);
        }
        ASSERT_EQ(m_pDevice->SetRenderTarget(0, pTarget), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
        // Draws one pass for each program and returns the three images one after another. The
        // generator is seeded once for each call and goes on from pass to pass, so the programs
        // get different triangles, but both calls get the same ones.
        auto Frame = [&](bool a_bWide)
        {
            d3d9::SetRasterWideInterpolation(a_bWide);
            // The setting is read back for the scalar run only; nothing is asserted about whether
            // the wide one could be switched on.
            if (!a_bWide)
                EXPECT_FALSE(d3d9::IsRasterWideInterpolation());
            std::vector<TSU8>                     arrBytes;
            std::mt19937                          Random(7);
            std::uniform_real_distribution<TSF32> X(-30.0f, 286.0f), Y(-30.0f, 222.0f), Unit(0.0f, 1.0f);
            for (IDirect3DPixelShader9 * pShader : arrShaders)
            {
                // Colour and depth are cleared before each pass, so depths of one program's
                // triangles cannot hide those of the next.
                EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
                EXPECT_EQ(m_pDevice->SetPixelShader(pShader), D3D_OK);
                SScreenVertex arrVertices[3 * 40];
                for (TSU32 t = 0; t < 40; ++t)
                {
                    // rhw goes from 0.05 to 3.05, so within a triangle w can differ by a factor of
                    // about 60 and the division in the interpolation matters. One coordinate spans
                    // -20 to 20 and the other 0 to 0.001, which tries both large and very small
                    // values.
                    TSF32 const x = X(Random), y = Y(Random);
                    for (TSU32 v = 0; v < 3; ++v)
                        arrVertices[3 * t + v] = {
                            x + 90 * Unit(Random),       y + 90 * Unit(Random),        Unit(Random),
                            0.05f + 3.0f * Unit(Random), static_cast<TSU32>(Random()), 40 * Unit(Random) - 20,
                            1.0e-3f * Unit(Random)};
                }
                EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 40, arrVertices, sizeof(SScreenVertex)),
                          D3D_OK);
                std::vector<TSU8> const arrPass = Bytes(pTarget);
                arrBytes.insert(arrBytes.end(), arrPass.begin(), arrPass.end());
            }
            return arrBytes;
        };
        // Read before the first Frame and put back right after the second, ahead of the ASSERTs,
        // so that a failed check does not leave the scalar mode on for later tests.
        bool const              bWideBefore = d3d9::IsRasterWideInterpolation();
        std::vector<TSU8> const arrWide     = Frame(true);
        std::vector<TSU8> const arrScalar   = Frame(false);
        d3d9::SetRasterWideInterpolation(bWideBefore);
        // Three passes of 256 x 192 pixels of four bytes, 589824 in all.
        ASSERT_EQ(arrWide.size(), 3u * 256u * 192u * 4u);
        EXPECT_TRUE(arrWide == arrScalar);
        // Values of many kinds, not a clear target.
        std::set<TSU32> setValues;
        // The floats are gathered as bit patterns, so values that differ in their last bit count
        // as different.
        for (std::size_t i = 0; i < arrWide.size(); i += 4)
        {
            TSU32 u32 = 0;
            std::memcpy(&u32, &arrWide[i], 4);
            setValues.insert(u32);
        }
        // Out of 147456 pixels in the three passes. A picture that is mostly clear, or flat within
        // its triangles, would stay well below 10000 distinct values.
        EXPECT_GT(setValues.size(), 10000u);
        ASSERT_EQ(m_pDevice->SetPixelShader(nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderTarget(0, m_pBack), D3D_OK);
        for (IDirect3DPixelShader9 * pShader : arrShaders)
            pShader->Release();
        pTarget->Release();
    }

    TEST_F(D3D9RasterTest, TheQuadsDepthTestAndEachLanesGiveTheSameBytes)
    {
        // Overlapping triangles whose depths run past both ends of the
        // range, under every depth function, with the depth written or not,
        // an alpha test or none, a depth bias, a narrowed viewport depth
        // range, and each colour write a batch takes (none, whole, part,
        // multiplied, added, a float target); then layers of the depth
        // range drawn over the target where they lie in front, so the
        // depths left behind show in the colours. Depth layouts the quads
        // take and ones they leave to the lanes, targets of odd sizes (quads
        // on their edges), shared tiles: the same bytes both ways.
        struct SCase
        {
            char const * m_pcName;
            D3DFORMAT    m_enuDepth, m_enuTarget;
            // The sizes include odd ones, where the last column and row have no partner within a
            // group of two by two pixels, and sizes that several threads divide among them.
            TSU32        m_u32Width, m_u32Height, m_u32Threads;
        };
        SCase const arrCases[] = {
            {"D24S8, odd sizes, one thread", D3DFMT_D24S8, D3DFMT_A8R8G8B8, 203, 151, 1},
            {"D24S8, shared tiles", D3DFMT_D24S8, D3DFMT_A8R8G8B8, 256, 192, 4},
            {"D24X8, X8R8G8B8, odd sizes, shared tiles", D3DFMT_D24X8, D3DFMT_X8R8G8B8, 131, 97, 4},
            {"D24S8, a float target", D3DFMT_D24S8, D3DFMT_R32F, 203, 151, 2},
            {"D16, left to the lanes", D3DFMT_D16, D3DFMT_A8R8G8B8, 67, 49, 1},
            {"D32, left to the lanes", D3DFMT_D32, D3DFMT_A8R8G8B8, 67, 49, 2},
        };
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        // The switch is global to the tests, so its value is kept here and set again after the
        // loop.
        bool const bQuadBefore = d3d9::IsRasterQuadDepth();
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            d3d9::SetRasterThreads(Case.m_u32Threads);
            IDirect3DSurface9 *pTarget = nullptr, *pDepth = nullptr, *pDepthBefore = nullptr;
            // Target and depth surface are made with the same sizes, because a depth surface in
            // D3D9 has to be at least as large as the target it serves.
            ASSERT_EQ(m_pDevice->CreateRenderTarget(Case.m_u32Width, Case.m_u32Height, Case.m_enuTarget,
                                                    D3DMULTISAMPLE_NONE, 0, 1, &pTarget, nullptr),
                      D3D_OK);
            ASSERT_EQ(m_pDevice->CreateDepthStencilSurface(Case.m_u32Width, Case.m_u32Height, Case.m_enuDepth,
                                                           D3DMULTISAMPLE_NONE, 0, 1, &pDepth, nullptr),
                      D3D_OK);
            // This hands out a reference of its own, released at the end of the loop body after
            // the surface has been bound again.
            ASSERT_EQ(m_pDevice->GetDepthStencilSurface(&pDepthBefore), D3D_OK);
            // Binding a target also sets the viewport to the whole of it. Both surfaces are
            // exchanged before anything is drawn, so the fixture's small depth buffer is not used
            // with the larger target.
            ASSERT_EQ(m_pDevice->SetRenderTarget(0, pTarget), D3D_OK);
            ASSERT_EQ(m_pDevice->SetDepthStencilSurface(pDepth), D3D_OK);
            TSF32 const fW = static_cast<TSF32>(Case.m_u32Width), fH = static_cast<TSF32>(Case.m_u32Height);
            // Draws the whole scene with one setting of the switch and returns the target's bytes.
            // Seed, clear and states are set inside, so the second call repeats the first in all
            // but the path the depth test takes.
            auto const  Frame = [&](bool a_bQuads)
            {
                d3d9::SetRasterQuadDepth(a_bQuads);
                EXPECT_EQ(d3d9::IsRasterQuadDepth(), a_bQuads);
                std::mt19937                          Random(91);
                std::uniform_real_distribution<TSF32> X(-20.0f, fW + 20.0f), Y(-20.0f, fH + 20.0f);
                std::uniform_real_distribution<TSF32> Z(-0.3f, 1.3f), Unit(0.0f, 1.0f);
                // Clear works within the viewport, which covers the whole target here: it comes
                // from SetRenderTarget for the first call and from the last part of the preceding
                // Frame for the second. The depth of 0.6 lies between the random ones, so both
                // "less" and "greater" let some pixels through.
                EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080u, 0.6f, 0),
                          D3D_OK);
                for (TSU32 r = 0; r < 48; ++r)
                {
                    // The blends: none, multiplied (zero, source colour),
                    // added (one, one); the float target unblended.
                    TSU32 const u32Blend = Case.m_enuTarget == D3DFMT_R32F ? 0 : Random() % 3;
                    // Draws 3, 10, 17 and so on write no colour and can show only through the
                    // depth they leave. Draws 1, 6, 11 and so on write red and blue, except on the
                    // float target, which has no such channels to tell apart.
                    TSU32 const u32Writes =
                        r % 7 == 3 ? 0u : (r % 5 == 1 && Case.m_enuTarget != D3DFMT_R32F ? 0x5u : 0xFu);
                    // The 48 draws go through the eight depth functions six times.
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, 1 + r % 8), D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 1), D3D_OK);
                    // Off for draws 8 to 15 and 32 to 39, one full round of the eight functions
                    // each time, so each function is met with and without depth writes.
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, (r / 8) % 3 != 1), D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, r % 3 == 2), D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, 1 + Random() % 8), D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAREF, Random() % 256), D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, u32Blend != 0), D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, u32Blend == 1 ? D3DBLEND_ZERO : D3DBLEND_ONE),
                              D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND,
                                                        u32Blend == 1 ? 3u /* the source colour */ : D3DBLEND_ONE),
                              D3D_OK);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, u32Writes), D3D_OK);
                    // Every fourth draw gets a bias between -0.005 and 0.005, to either side. The
                    // state takes the bits of a float in an integer, hence the copy.
                    TSF32 const fBias   = r % 4 == 1 ? 0.01f * (Unit(Random) - 0.5f) : 0.0f;
                    TSU32       u32Bias = 0;
                    std::memcpy(&u32Bias, &fBias, 4);
                    EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_DEPTHBIAS, u32Bias), D3D_OK);
                    D3DVIEWPORT9 const View{
                        0, 0, Case.m_u32Width, Case.m_u32Height, r % 6 == 5 ? 0.25f : 0.0f, r % 6 == 5 ? 0.75f : 1.0f};
                    EXPECT_EQ(m_pDevice->SetViewport(&View), D3D_OK);
                    SScreenVertex arrVertices[3 * 12];
                    // z from -0.3 to 1.3 makes many triangles cross the near or the far end of the
                    // range within the target, so the depth has to be limited or cut in the middle
                    // of a row.
                    for (SScreenVertex & V : arrVertices)
                        V = {X(Random), Y(Random), Z(Random), 1.0f, static_cast<TSU32>(Random()), 0.0f, 0.0f};
                    EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 12, arrVertices, sizeof(SScreenVertex)),
                              D3D_OK);
                }
                // The depths left behind: sixteen layers added where they
                // lie in front of them.
                D3DVIEWPORT9 const Whole{0, 0, Case.m_u32Width, Case.m_u32Height, 0.0f, 1.0f};
                // From here the states no longer vary: whole viewport, no bias, no alpha test,
                // full colour writes. The layers have to depend on the stored depths alone.
                EXPECT_EQ(m_pDevice->SetViewport(&Whole), D3D_OK);
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_DEPTHBIAS, 0), D3D_OK);
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0), D3D_OK);
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, 2 /* less */), D3D_OK);
                // Without depth writes the layers do not hide one another, and each is compared
                // with the depth the random draws left.
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0), D3D_OK);
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
                EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
                // A layer at k / 16 is added where it is less than the stored depth, so the number
                // of layers tells that depth to a sixteenth. A pixel of depth 0.5 takes the layers
                // 0 to 7 and gains 8 * 5 in red, 8 * 3 in green and 8 in blue. Two paths that
                // differ in a stored depth across such a limit then differ in colour.
                for (TSU32 k = 0; k < 16; ++k)
                {
                    TSF32 const   z           = k / 16.0f;
                    // Two triangles with a common diagonal over the whole target. The fill rule
                    // gives each pixel on the diagonal to one of them, so no pixel takes a layer
                    // twice.
                    SScreenVertex arrLayer[6] = {{0, 0, z, 1, 0x01050301u, 0, 0},   {fW, 0, z, 1, 0x01050301u, 0, 0},
                                                 {fW, fH, z, 1, 0x01050301u, 0, 0}, {0, 0, z, 1, 0x01050301u, 0, 0},
                                                 {fW, fH, z, 1, 0x01050301u, 0, 0}, {0, fH, z, 1, 0x01050301u, 0, 0}};
                    EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, arrLayer, sizeof(SScreenVertex)),
                              D3D_OK);
                }
                return Bytes(pTarget);
            };
            std::vector<TSU8> const arrQuads = Frame(true);
            std::vector<TSU8> const arrLanes = Frame(false);
            ASSERT_EQ(arrQuads.size(), static_cast<std::size_t>(Case.m_u32Width) * Case.m_u32Height * 4);
            EXPECT_TRUE(arrQuads == arrLanes);
            // Many colours, not a cleared target.
            std::set<TSU32> setValues;
            for (std::size_t i = 0; i < arrQuads.size(); i += 4)
            {
                TSU32 u32 = 0;
                std::memcpy(&u32, &arrQuads[i], 4);
                setValues.insert(u32);
            }
            // More than 200 distinct words show that the layers and the random colours reached the
            // target, and that the equality above is not that of two flat images.
            EXPECT_GT(setValues.size(), 200u);
            // Both surfaces of the fixture are bound again before the case's own are released, and
            // the reference taken by GetDepthStencilSurface is given back.
            ASSERT_EQ(m_pDevice->SetRenderTarget(0, m_pBack), D3D_OK);
            ASSERT_EQ(m_pDevice->SetDepthStencilSurface(pDepthBefore), D3D_OK);
            pDepthBefore->Release();
            pDepth->Release();
            pTarget->Release();
        }
        d3d9::SetRasterQuadDepth(bQuadBefore);
        D3DVIEWPORT9 const Screen{0, 0, m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetViewport(&Screen), D3D_OK);
    }

    TEST_F(D3D9RasterTest, TheScanOfEachRowsRunAndOfTheWholeRowCoverTheSamePixels)
    {
        // Triangles of every shape the rows' runs must not cut short: slivers
        // along and across the rows, triangles larger than the target, ones
        // below a pixel, both windings, corners on pixel centres and on
        // edges (the top-left rule decides), rows and columns of one pixel;
        // each adds its colour onto the target, so a pixel covered once too
        // often or too seldom shows. The scan visiting each row's run of
        // quads and the whole row give the same bytes.
        ResetTo(200, 150);
        // No culling, so both windings draw, and no depth test, so nothing hides a pixel that was
        // covered twice.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
        std::vector<SScreenVertex> arrVertices;
        // Appends one triangle to the list. The list is built once and both runs draw from it, so
        // the two scans get identical vertices.
        auto const Add = [&](TSF32 x0, TSF32 y0, TSF32 x1, TSF32 y1, TSF32 x2, TSF32 y2, TSU32 u32Colour)
        {
            for (auto const & P : {std::pair{x0, y0}, std::pair{x1, y1}, std::pair{x2, y2}})
                arrVertices.push_back({P.first, P.second, 0.5f, 1.0f, u32Colour, 0.0f, 0.0f});
        };
        std::mt19937                          Random(23);
        std::uniform_real_distribution<TSF32> X(-40.0f, 240.0f), Y(-40.0f, 190.0f), Near(-3.0f, 3.0f);
        // Whole numbers from just outside the target on one side to just outside on the other; the
        // target is 200 wide and 150 high.
        std::uniform_int_distribution<TSI32>  Spot(-5, 205);
        for (TSU32 t = 0; t < 60; ++t)
        {
            // Red and green take varied values below 32 and blue is 4: round 1 gives red 5 and
            // green 11, 0x01050B04. Small amounts keep the sums of many layers from saturating
            // quickly, where an extra cover would no longer show.
            TSU32 const u32Colour = 0x01000000u | ((t * 37u) & 0x1Fu) << 16 | ((t * 11u) & 0x1Fu) << 8 | 0x04u;
            TSF32 const x = X(Random), y = Y(Random);
            // A random one, a sliver along its long side, and a tiny one.
            Add(x, y, X(Random), Y(Random), X(Random), Y(Random), u32Colour);
            // 150 pixels long and a few high, where a row's run changes by many columns from one
            // row to the next.
            Add(x, y, x + 150.0f, y + Near(Random), x + 75.0f + Near(Random), y + 0.4f * Near(Random), u32Colour);
            // The same sliver turned: 120 rows high and so narrow that many rows may hold no pixel
            // centre.
            Add(x, y, x + Near(Random), y + 120.0f, x + 0.3f * Near(Random), y + 60.0f, u32Colour);
            Add(x, y, x + 0.7f, y + 0.2f, x + 0.1f, y + 0.9f, u32Colour);
            // Corners on pixel centres and on pixel edges, either winding.
            TSF32 const cx = static_cast<TSF32>(Spot(Random)), cy = static_cast<TSF32>(Spot(Random));
            // Odd rounds move the corners by half a pixel, from centres onto edges, and the second
            // bit of t turns the winding, so four rounds go through the four combinations.
            TSF32 const fHalf = (t & 1) ? 0.5f : 0.0f;
            if (t & 2)
                Add(cx + fHalf, cy + fHalf, cx + 17.0f + fHalf, cy + fHalf, cx + fHalf, cy + 9.0f + fHalf, u32Colour);
            else
                Add(cx + fHalf, cy + fHalf, cx + fHalf, cy + 9.0f + fHalf, cx + 17.0f + fHalf, cy + fHalf, u32Colour);
        }
        // Larger than the target on every side, and a row and a column of one pixel.
        Add(-500.0f, -300.0f, 900.0f, -200.0f, 100.0f, 700.0f, 0x01020202u);
        // One pixel high: the centres 3 to 196 of row 70 lie on its top edge and belong to it,
        // while the slanted lower edge leaves row 71 out. The next triangle does the same for
        // column 120, whose centres lie on its left edge.
        Add(3.0f, 70.0f, 197.0f, 70.0f, 3.0f, 71.0f, 0x01101010u);
        Add(120.0f, 2.0f, 121.0f, 2.0f, 120.0f, 148.0f, 0x01101010u);
        // Clears, draws the whole list in one call and returns the bytes. Between the two calls
        // the switch for the row runs is the only difference.
        auto const Frame = [&](bool a_bRuns)
        {
            d3d9::SetRasterRowRuns(a_bRuns);
            EXPECT_EQ(d3d9::IsRasterRowRuns(), a_bRuns);
            EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
            EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<TSU32>(arrVertices.size() / 3),
                                                 arrVertices.data(), sizeof(SScreenVertex)),
                      D3D_OK);
            return Bytes(m_pBack);
        };
        bool const              bRunsBefore = d3d9::IsRasterRowRuns();
        std::vector<TSU8> const arrRuns     = Frame(true);
        std::vector<TSU8> const arrWhole    = Frame(false);
        // Restored before the checks, so an ASSERT that ends the test does not leave the switch
        // changed.
        d3d9::SetRasterRowRuns(bRunsBefore);
        ASSERT_EQ(arrRuns.size(), 200u * 150u * 4u);
        EXPECT_TRUE(arrRuns == arrWhole);
        // Pixels covered by few and by many triangles, and every one by
        // the triangle larger than the target (its blue of 2).
        std::set<TSU8> setBlue;
        // The first byte of a little-endian pixel is its blue channel.
        for (std::size_t i = 0; i < arrRuns.size(); i += 4)
            setBlue.insert(arrRuns[i]);
        // The triangles add blue in amounts of 2, 4 and 16, so different sums stand for different
        // numbers of covering triangles.
        EXPECT_GT(setBlue.size(), 8u);
        // The set is ordered, so its first element is the smallest blue of the image. At least 2
        // at the lowest means that the largest triangle reached each pixel.
        EXPECT_GE(*setBlue.begin(), 2u);
    }

    TEST_F(D3D9RasterTest, StencilTestsAndOperationsOnBothFaces)
    {
        // A red quad under the case's stencil state over a stencil cleared to
        // `m_u32Initial` (and a depth that fails it where asked); then the
        // stored value is found by an equality test that draws green.
        struct SCase
        {
            char const * m_pcName;
            // The test compares the reference with the stored value, both under m_u32Mask, and the
            // result is stored through m_u32WriteMask. The order is the reference first: "less"
            // passes where the reference is less than the stored value.
            TSU32        m_u32Func, m_u32Ref, m_u32Mask, m_u32WriteMask;
            // What happens to the stored value when stencil and depth both pass, when the stencil
            // test fails, and when the stencil passes but the depth fails.
            TSU32        m_u32Pass, m_u32Fail, m_u32ZFail;
            // The first draws the quad mirrored, so that the counter-clockwise states apply; the
            // second clears the depth to 0, in front of the quad at 0.5.
            bool         m_bBackFace, m_bDepthFails;
            TSU32        m_u32Initial, m_u32Expected;
            bool         m_bDrawn;
        };
        // The numeric values of the D3D9 stencil operations. INCRSAT and DECRSAT stop at 0xFF and
        // 0, INCR and DECR wrap around.
        constexpr TSU32 KEEP = 1, ZERO = 2, REPLACE = 3, INCRSAT = 4, DECRSAT = 5, INVERT = 6, INCR = 7, DECR = 8;
        constexpr TSU32 NEVER = 1, LESS = 2, EQUAL = 3, ALWAYS = 8;
        // The case with masks: 0x13 and 0x23 are both 3 under the mask 0x0F, so they are equal,
        // and replacing through 0xF0 takes the upper half of the reference and keeps the lower
        // half stored: 0x10 | 0x03 = 0x13. In the failed depth test, 0xFF counted up wraps to 0,
        // and in the "less" pair, 1 < 2 passes and counts 2 down to 1, while 2 < 2 fails and
        // zeroes it.
        SCase const     arrCases[] = {
                {"always replaces", ALWAYS, 5, 0xFF, 0xFF, REPLACE, KEEP, KEEP, false, false, 0, 5, true},
                {"equal passes and saturates up", EQUAL, 2, 0xFF, 0xFF, INCRSAT, KEEP, KEEP, false, false, 2, 3, true},
                {"the reference below the stored value", LESS, 1, 0xFF, 0xFF, DECRSAT, ZERO, KEEP, false, false, 2, 1,
                 true},
                {"the reference not below", LESS, 2, 0xFF, 0xFF, DECRSAT, ZERO, KEEP, false, false, 2, 0, false},
                {"never, inverted", NEVER, 0, 0xFF, 0xFF, KEEP, INVERT, KEEP, false, false, 0x0F, 0xF0, false},
                {"masks on both sides", EQUAL, 0x13, 0x0F, 0xF0, REPLACE, KEEP, KEEP, false, false, 0x23, 0x13, true},
                {"a failed depth test", ALWAYS, 0, 0xFF, 0xFF, ZERO, KEEP, INCR, false, true, 0xFF, 0x00, false},
                {"wrapping down", ALWAYS, 0, 0xFF, 0xFF, DECR, KEEP, KEEP, false, false, 0, 0xFF, true},
                {"saturating up stays", ALWAYS, 0, 0xFF, 0xFF, INCRSAT, KEEP, KEEP, false, false, 0xFF, 0xFF, true},
                {"a back face by its own state", ALWAYS, 0, 0xFF, 0xFF, KEEP, KEEP, KEEP, true, false, 7, 0, true},
        };
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0,
                                       Case.m_bDepthFails ? 0.0f : 1.0f, Case.m_u32Initial),
                      D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 1), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 1), D3D_OK);
            // Two-sided mode gives counter-clockwise triangles their own function and operations;
            // reference and masks are shared by both faces.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, 1), D3D_OK);
            // The front state where the back face is drawn is never used.
            TSU32 const u32FrontPass = Case.m_bBackFace ? INVERT : Case.m_u32Pass;
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFUNC, Case.m_u32Func), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILPASS, u32FrontPass), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFAIL, Case.m_u32Fail), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILZFAIL, Case.m_u32ZFail), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CCW_STENCILFUNC, Case.m_u32Func), D3D_OK);
            // The face that is not drawn is set to invert, so using the wrong side's state leaves
            // a wrong value. For the back face with 7 stored, its own state gives 0, while the
            // front's would give 0xF8.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CCW_STENCILPASS, Case.m_bBackFace ? ZERO : INVERT), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CCW_STENCILFAIL, Case.m_u32Fail), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CCW_STENCILZFAIL, Case.m_u32ZFail), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILREF, Case.m_u32Ref), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILMASK, Case.m_u32Mask), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILWRITEMASK, Case.m_u32WriteMask), D3D_OK);
            if (Case.m_bBackFace)
                Rectangle(8, 0, 0, 8, 0.5f, 0xFFFF0000u); // mirrored: counter-clockwise
            else
                Rectangle(0, 0, 8, 8, 0.5f, 0xFFFF0000u);
            // Whether the red quad appeared is checked before the probe below paints over the same
            // pixels.
            EXPECT_EQ(Pixel(3, 3), Case.m_bDrawn ? 0xFF0000u : 0u);
            // What the stencil holds now.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);
            // Back to one state for both faces, so the probe depends on the values set next and
            // not on the winding.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFUNC, EQUAL), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILPASS, KEEP), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFAIL, KEEP), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILMASK, 0xFF), D3D_OK);
            // The stencil cannot be read here directly, so its value is guessed and tested: green
            // appears only where the stored value equals m_u32Expected under the full mask. Depth
            // testing is off, so the depth left by the case has no say.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILREF, Case.m_u32Expected), D3D_OK);
            Rectangle(0, 0, 8, 8, 0.5f, 0xFF00FF00u);
            EXPECT_EQ(Pixel(3, 3), 0x00FF00u);
            // Outside the quad the stencil kept its cleared value.
            EXPECT_EQ(Pixel(9, 3), 0u);
        }
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 0), D3D_OK);
    }

    // A pass that writes no colour still counts into the stencil buffer, and
    // what its pixel program decides still decides which pixels count: a
    // pixel the alpha test or a texkill drops is not counted.
    TEST_F(D3D9RasterTest, APassWithoutColourWritesCountsOnlyThePixelsItsProgramKeeps)
    {
        struct SCase
        {
            char const * m_pcName;
            char const * m_pcProgram;
            // Adds an alpha test the constant's alpha cannot pass, so the pixel is dropped after
            // its program has run.
            bool         m_bAlphaTest;
            TSU32        m_u32Counted; // the stencil value where the quad was drawn
        };
        // The third program defines c4 as -1 in all components, and texkill drops a pixel when one
        // of the first three is negative. The first two cases share a program and differ in the
        // alpha test alone.
        SCase const arrCases[] = {
            {"colour only", "ps_2_0\nmov oC0, c3\n", false, 1},
            {"its alpha tested away", "ps_2_0\nmov oC0, c3\n", true, 0},
            {"killed", "ps_2_0\ndef c4, -1, -1, -1, -1\ntexkill c4\nmov oC0, c3\n", false, 0},
        };
        constexpr TSU32 KEEP = 1, INCR = 7, EQUAL = 3, ALWAYS = 8;
        TSF32 const     arrColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            ID3DXBuffer * pCode = nullptr;
            ASSERT_EQ(D3DXAssembleShader(Case.m_pcProgram, static_cast<TSU32>(std::strlen(Case.m_pcProgram)), nullptr,
                                         nullptr, 0, &pCode, nullptr),
                      D3D_OK);
            IDirect3DPixelShader9 * pPixel = nullptr;
            // A token stream carries its own end mark, so the device needs no length. The
            // reference to the assembler's buffer is given back once the shader exists.
            ASSERT_EQ(m_pDevice->CreatePixelShader(static_cast<TSU32 const *>(pCode->GetBufferPointer()), &pPixel),
                      D3D_OK);
            pCode->Release();
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0),
                      D3D_OK);
            ASSERT_EQ(m_pDevice->SetPixelShader(pPixel), D3D_OK);
            ASSERT_EQ(m_pDevice->SetPixelShaderConstantF(3, arrColour, 1), D3D_OK);
            // With no colour channel to write, the program's output could look unneeded. It still
            // decides the alpha test and the kill, so the program has to run.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, Case.m_bAlphaTest ? 1 : 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAREF, 128), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, 2), D3D_OK); // less: the alpha of 1 fails
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 1), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFUNC, ALWAYS), D3D_OK);
            // A pixel that gets through raises the cleared 0 to 1. The quad's two triangles share
            // an edge, and a pixel counted by both would hold 2 and fail the equality below.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILPASS, INCR), D3D_OK);
            Rectangle(0, 0, 8, 8, 0.5f, 0xFFFF0000u);
            // The probe is to draw the plain vertex colour, so the program, the write mask and the
            // alpha test are all taken back first.
            ASSERT_EQ(m_pDevice->SetPixelShader(nullptr), D3D_OK);
            pPixel->Release();
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0), D3D_OK);
            EXPECT_EQ(Pixel(3, 3), 0u); // no colour written
            // What the stencil holds: an equality test that draws green.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFUNC, EQUAL), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILPASS, KEEP), D3D_OK);
            // Equality with the expected count: 1 where the pixel was kept, 0 where it was
            // dropped. The probe has the depth of the first quad, so it passes the depth test
            // whether or not that depth was written.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILREF, Case.m_u32Counted), D3D_OK);
            Rectangle(0, 0, 8, 8, 0.5f, 0xFF00FF00u);
            EXPECT_EQ(Pixel(3, 3), 0x00FF00u);
        }
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 0), D3D_OK);
    }

    // A program's surface behind a nearer one is hidden there, its pixels'
    // failed depth tests still count into the stencil buffer, and beside the
    // nearer surface it draws.
    TEST_F(D3D9RasterTest, AProgramBehindANearerSurfaceDrawsOnlyBesideItAndCountsItsFailedDepths)
    {
        // An array and not a pointer, so that sizeof gives the length of the text; the terminating
        // zero is taken off in the call.
        char const    acProgram[] = "ps_2_0\nmov oC0, c3\n";
        ID3DXBuffer * pCode       = nullptr;
        ASSERT_EQ(D3DXAssembleShader(acProgram, sizeof(acProgram) - 1, nullptr, nullptr, 0, &pCode, nullptr), D3D_OK);
        IDirect3DPixelShader9 * pPixel = nullptr;
        ASSERT_EQ(m_pDevice->CreatePixelShader(static_cast<TSU32 const *>(pCode->GetBufferPointer()), &pPixel), D3D_OK);
        pCode->Release();
        constexpr TSU32 KEEP = 1, INCR = 7, EQUAL = 3, ALWAYS = 8;
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0),
                  D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
        Rectangle(0, 0, 32, 32, 0.2f, 0xFF0000FFu); // the nearer surface, blue
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFUNC, ALWAYS), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILPASS, KEEP), D3D_OK);
        // A pixel that passes the stencil but fails the depth test adds one; those that pass both
        // keep the 0 they were cleared to. The stencil thus marks exactly where the program's
        // surface was hidden.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILZFAIL, INCR), D3D_OK);
        TSF32 const arrRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetPixelShaderConstantF(3, arrRed, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetPixelShader(pPixel), D3D_OK);
        // At 0.5 it lies behind the blue surface at 0.2 on the left half and in front of the
        // cleared depth on the right. The vertex colour is white and must not show, since the
        // program writes its constant.
        Rectangle(0, 0, 64, 32, 0.5f, 0xFFFFFFFFu);
        ASSERT_EQ(m_pDevice->SetPixelShader(nullptr), D3D_OK);
        pPixel->Release();
        // Blue where the nearer surface stands, red beside it, in every row.
        auto const Expected = [&](TSU32 a_u32Behind)
        {
            // The right half stays red in both images the test compares; the argument is the
            // colour of the left half, first the blue surface and later the green of the probe.
            std::vector<TSU32> arr(64 * 32);
            for (TSU32 y = 0; y < 32; ++y)
                for (TSU32 x = 0; x < 64; ++x)
                    arr[y * 64 + x] = x < 32 ? a_u32Behind : 0xFF0000u;
            return arr;
        };
        EXPECT_EQ(Image(), Expected(0x0000FFu));
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILFUNC, EQUAL), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILZFAIL, KEEP), D3D_OK);
        // Equality with 1 finds the pixels whose depth test failed exactly once: the hidden left
        // half turns green, and the right half, still 0, keeps its red.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILREF, 1), D3D_OK);
        Rectangle(0, 0, 64, 32, 0.5f, 0xFF00FF00u);
        EXPECT_EQ(Image(), Expected(0x00FF00u));
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 0), D3D_OK);
    }

    TEST_F(D3D9RasterTest, UserClipPlanesKeepTheirPositiveSide)
    {
        // Untransformed vertices (identity transforms: clip space is world
        // space) filling the viewport; each enabled plane keeps the pixel
        // centres where its distance is positive or zero on a top or left
        // edge of what remains.
        struct SCase
        {
            char const * m_pcName;
            // Two planes as (a, b, c, d); a point is kept where a * x + b * y + c * z + d is not
            // negative, with w at 1 here.
            TSF32        m_arrPlanes[2][4];
            // Bit i turns plane i on, so 1 is the first, 2 the second and 3 both.
            TSU32        m_u32Enabled;
        };
        // By the numbers: x >= 0 begins at column 32, and x + 0.5 >= 0 at column 16. The corner
        // case keeps x <= 0.3, columns 0 to 41, and y <= 0, rows 16 to 31. The last case fills in
        // a first plane that is switched off and must have no effect.
        SCase const arrCases[] = {
            {"none enabled", {{1, 0, 0, 0}, {0, 0, 0, 0}}, 0},
            {"the right half", {{1, 0, 0, 0}, {0, 0, 0, 0}}, 1},
            {"the bottom half", {{0, -1, 0, 0}, {0, 0, 0, 0}}, 1},
            {"right of a quarter", {{1, 0, 0, 0.5f}, {0, 0, 0, 0}}, 1},
            {"two planes: a corner", {{-1, 0, 0, 0.3f}, {0, -1, 0, 0}}, 3},
            {"only the second enabled", {{1, 0, 0, 0}, {0, -1, 0, 0}}, 2},
        };
        struct SVertex
        {
            TSF32 x, y, z;
            TSU32 u32Colour;
        };
        SVertex const arrQuad[4] = {{-1, 1, 0.5f, 0xFFFFFFFFu},
                                    {1, 1, 0.5f, 0xFFFFFFFFu},
                                    {-1, -1, 0.5f, 0xFFFFFFFFu},
                                    {1, -1, 0.5f, 0xFFFFFFFFu}};
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            // Both planes are set in every case, the disabled ones too, so that nothing but the
            // mask decides which of them cut.
            for (TSU32 i = 0; i < 2; ++i)
                ASSERT_EQ(m_pDevice->SetClipPlane(i, Case.m_arrPlanes[i]), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, Case.m_u32Enabled), D3D_OK);
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, arrQuad, sizeof(SVertex)), D3D_OK);
            std::vector<TSU32> arrExpected(64 * 32, 0);
            for (TSU32 y = 0; y < 32; ++y)
                for (TSU32 x = 0; x < 64; ++x)
                {
                    // The clip-space position of a pixel centre on the 64 x 32 target: column 0 is
                    // -1 and column 32 is 0; row 0 is 1 and row 16 is 0, as y points up.
                    TSF32 const xc = static_cast<TSF32>(x) / 32.0f - 1.0f, yc = 1.0f - static_cast<TSF32>(y) / 16.0f;
                    bool        bIn = true;
                    for (TSU32 i = 0; i < 2; ++i)
                        if (Case.m_u32Enabled & (1u << i))
                        {
                            TSF32 const * p = Case.m_arrPlanes[i];
                            // The 0.5 is the quad's constant z. Centres exactly on a plane count
                            // as inside, such as column 32 for the right half and row 16 for the
                            // bottom half, where the cut forms a left or a top edge.
                            bIn             = bIn && p[0] * xc + p[1] * yc + p[2] * 0.5f + p[3] >= 0.0f;
                        }
                    arrExpected[y * 64 + x] = bIn ? 0xFFFFFFu : 0u;
                }
            EXPECT_EQ(Image(), arrExpected);
        }
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, 0), D3D_OK);
    }

    TEST_F(D3D9RasterTest, FogBlendsTowardsItsColourByDistance)
    {
        // Linear fog from 0 to 4 towards blue over white: by the pixel's
        // eye distance (1 / rhw of a pre-transformed quad) for the table, by
        // the view-space depth of an untransformed vertex for the vertex fog.
        struct SCase
        {
            char const * m_pcName;
            bool         m_bTable;
            // The distance the fog is computed from: the pixel's w in the table cases and the
            // vertex's z in the vertex cases.
            TSF32        m_fDistance;
        };
        SCase const arrCases[] = {{"the table, halfway", true, 2.0f},
                                  {"the table, near", true, 1.0f},
                                  {"the table, beyond the end", true, 8.0f},
                                  {"the vertex, halfway", false, 2.0f},
                                  {"the vertex, before the start", false, 0.0f}};
        TSF32 const fStart = 0.0f, fEnd = 4.0f;
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FOGENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu), D3D_OK);
        TSU32 u32Bits = 0;
        // The fog limits are floats handed over as integer bits.
        std::memcpy(&u32Bits, &fStart, 4);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FOGSTART, u32Bits), D3D_OK);
        std::memcpy(&u32Bits, &fEnd, 4);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FOGEND, u32Bits), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            // One of the two modes is set and the other 0, so the fog of a case comes from a
            // single source.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FOGTABLEMODE, Case.m_bTable ? 3 : 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FOGVERTEXMODE, Case.m_bTable ? 0 : 3), D3D_OK);
            if (Case.m_bTable)
            {
                // Set in each table case, since a vertex case leaves its own format on the device.
                ASSERT_EQ(m_pDevice->SetFVF(g_u32ScreenFVF), D3D_OK);
                // rhw is one over w, so a distance of 2 is stored as 0.5 and one of 8 as 0.125.
                // All four corners have the same value, so the fog is constant over the quad.
                TSF32 const         r          = 1.0f / Case.m_fDistance;
                SScreenVertex const arrQuad[4] = {{0, 0, 0.5f, r, 0xFFFFFFFFu, 0, 0},
                                                  {8, 0, 0.5f, r, 0xFFFFFFFFu, 0, 0},
                                                  {0, 8, 0.5f, r, 0xFFFFFFFFu, 0, 0},
                                                  {8, 8, 0.5f, r, 0xFFFFFFFFu, 0, 0}};
                ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, arrQuad, sizeof(SScreenVertex)), D3D_OK);
            }
            else
            {
                // The identity projection: clip z is the view depth, kept
                // inside the far plane by a w of 8.
                struct SVertex
                {
                    TSF32 x, y, z;
                    TSU32 u32Colour;
                };
                TSF32 const   z          = Case.m_fDistance;
                SVertex const arrQuad[4] = {
                    {-1, 1, z, 0xFFFFFFFFu}, {1, 1, z, 0xFFFFFFFFu}, {-1, -1, z, 0xFFFFFFFFu}, {1, -1, z, 0xFFFFFFFFu}};
                // With m[3][3] at 8, w is 8 for each vertex: a z of 2 becomes a depth of 0.25,
                // while the view depth the fog reads stays 2. The division also shrinks the quad
                // to an eighth of the target around its centre, columns 28 to 35 and rows 14 to
                // 17, which is why the vertex cases read pixel (32, 16).
                D3DMATRIX Projection = {};
                Projection.m[0][0] = Projection.m[1][1] = Projection.m[2][2] = 1.0f;
                Projection.m[3][3]                                           = 8.0f;
                ASSERT_EQ(m_pDevice->SetTransform(D3DTS_PROJECTION, &Projection), D3D_OK);
                ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
                ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, arrQuad, sizeof(SVertex)), D3D_OK);
                // The projection is put back so that the next case starts from identity transforms
                // again.
                D3DMATRIX Identity = {};
                Identity.m[0][0] = Identity.m[1][1] = Identity.m[2][2] = Identity.m[3][3] = 1.0f;
                ASSERT_EQ(m_pDevice->SetTransform(D3DTS_PROJECTION, &Identity), D3D_OK);
            }
            // The share of the surface's own colour. At 2 it is (4 - 2) / 4 = 0.5 and white over
            // blue gives 0x8080FF; at 1 it is 0.75 and gives 0xBFBFFF. At 8 the formula gives -1,
            // which is clamped to 0 and leaves pure blue, and at 0 it is 1 and the white is
            // untouched.
            TSF32 f                 = (fEnd - Case.m_fDistance) / (fEnd - fStart);
            f                       = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
            // White has 1 in each channel and the fog colour 0 in red and green but 1 in blue, so
            // blue comes out full whatever the share.
            TSU32 const u32White    = Unit8(f * 1.0f + (1.0f - f) * 0.0f);
            TSU32 const u32Blue     = Unit8(f * 1.0f + (1.0f - f) * 1.0f);
            TSU32 const u32Expected = (u32White << 16) | (u32White << 8) | u32Blue;
            if (Case.m_bTable)
                EXPECT_EQ(Pixel(3, 3), u32Expected);
            else
                EXPECT_EQ(Pixel(32, 16), u32Expected);
        }
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FOGENABLE, 0), D3D_OK);
    }

    TEST_F(D3D9RasterTest, PointsOfASizeAreSquaresAndSpritesSpanTheirTexture)
    {
        // A point of size 4 at (10, 10) covers the centres 8 to 11 by the
        // fill rule; as a sprite its coordinates run over a 2 x 2 texture,
        // each texel on a 2 x 2 block of pixels by the point filter.
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
        TSU32 const arrTexels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
        for (TSU32 y = 0; y < 2; ++y)
            std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch, arrTexels + 2 * y, 8);
        ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
        TSF32 const fSize = 4.0f;
        TSU32       u32Size;
        // The point size too is a float passed as its bits.
        std::memcpy(&u32Size, &fSize, 4);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_POINTSIZE, u32Size), D3D_OK);
        // The vertex has coordinates of its own, 0.9 and 0.9, which lie in the last texel. A
        // sprite that used them instead of generating its own would come out in one colour.
        SScreenVertex const Point = {10, 10, 0.5f, 1, 0xFFFFFFFFu, 0.9f, 0.9f};
        for (bool bSprite : {false, true})
        {
            SCOPED_TRACE(bSprite ? "a sprite" : "a square");
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, bSprite), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTexture(0, bSprite ? pTexture : nullptr), D3D_OK);
            // The square shows the vertex colour, as the fixture set it up; the sprite takes the
            // texture alone, so the four texels can be compared without a factor.
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP,
                                                      bSprite ? 3u /* the second argument */ : D3DTOP_SELECTARG1),
                      D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE), D3D_OK);
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &Point, sizeof(SScreenVertex)), D3D_OK);
            std::vector<TSU32> arrExpected(64 * 32, 0);
            // From 10 - 2 to 10 + 2, with the left and top edges included and the others not:
            // columns and rows 8 to 11. In the sprite, 8 and 9 fall into texel 0 and 10 and 11
            // into texel 1, in both directions.
            for (TSU32 y = 8; y < 12; ++y)
                for (TSU32 x = 8; x < 12; ++x)
                    arrExpected[y * 64 + x] =
                        bSprite ? arrTexels[((y - 8) / 2) * 2 + (x - 8) / 2] & 0xFFFFFFu : 0xFFFFFFu;
            EXPECT_EQ(Image(), arrExpected);
        }
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTexture(0, nullptr), D3D_OK);
        pTexture->Release();
    }

    TEST_F(D3D9RasterTest, PointAndSpotLightsByRangeAttenuationAndCone)
    {
        // An untransformed point at (0, 0, 0.5) facing -z (identity
        // transforms: the screen centre), a material of diffuse 0.5 and no
        // ambient: its colour is the light's diffuse share, the lights two
        // units away (one for the angled one).
        struct SCase
        {
            char const * m_pcName;
            D3DLIGHTTYPE m_enuType;
            TSF32        m_arrPosition[3], m_arrDirection[3];
            // The range beyond which the light has no effect, the constant and linear attenuation,
            // the full angles of the spot's inner and outer cone in radians, and the falloff
            // between them.
            TSF32        m_fRange, m_fAtt0, m_fAtt1, m_fTheta, m_fPhi, m_fFalloff;
            TSF32        m_fExpected; // the diffuse factor on the material
        };
        // The light at (0.8, 0, -0.1) lies at (0.8, 0, -0.6) from the point, a vector of length 1,
        // and its product with the normal (0, 0, -1) is 0.6. The distance of 1 leaves the
        // attenuation out of that case.
        TSF32 const fSide      = 0.6f; // towards the light from the side: cos of the angle to the normal
        // The attenuation is 1 / (a0 + a1 * distance): at distance 2, 1 / (0.5 * 2) = 1 for the
        // first case and 1 / (1 + 2) for the second. The third light reaches 1.5 and the point is
        // 2 away, so it gets nothing. The spot aimed along x sees the point at a right angle, far
        // outside its cone.
        SCase const arrCases[] = {
            {"a point light in front", D3DLIGHT_POINT, {0, 0, -1.5f}, {0, 0, 1}, 10, 0, 0.5f, 0, 0, 0, 1.0f},
            {"attenuated by distance", D3DLIGHT_POINT, {0, 0, -1.5f}, {0, 0, 1}, 10, 1, 1, 0, 0, 0, 1.0f / 3.0f},
            {"out of its range", D3DLIGHT_POINT, {0, 0, -1.5f}, {0, 0, 1}, 1.5f, 1, 0, 0, 0, 0, 0.0f},
            {"at an angle", D3DLIGHT_POINT, {0.8f, 0, -0.1f}, {0, 0, 1}, 10, 1, 0, 0, 0, 0, fSide},
            {"a spot inside its cone", D3DLIGHT_SPOT, {0, 0, -1.5f}, {0, 0, 1}, 10, 1, 0, 0.5f, 1.0f, 1, 1.0f},
            {"a spot aimed away", D3DLIGHT_SPOT, {0, 0, -1.5f}, {1, 0, 0}, 10, 1, 0, 0.5f, 1.0f, 1, 0.0f},
            {"a directional light", D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 1.0f},
        };
        struct SVertex
        {
            TSF32 x, y, z, nx, ny, nz;
        };
        SVertex const Point = {0, 0, 0.5f, 0, 0, -1};
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_LIGHTING, 1), D3D_OK);
        // No ambient light and, by the zeroed material, no emissive colour, so what is seen is the
        // diffuse term alone.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_AMBIENT, 0), D3D_OK);
        D3DMATERIAL9 Material = {};
        Material.Diffuse      = {0.5f, 0.5f, 0.5f, 1.0f};
        ASSERT_EQ(m_pDevice->SetMaterial(&Material), D3D_OK);
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            // Zeroed first, so the fields a case does not name, such as specular, ambient and the
            // quadratic attenuation, add nothing.
            D3DLIGHT9 Light    = {};
            Light.Type         = Case.m_enuType;
            Light.Diffuse      = {1, 1, 1, 1};
            Light.Position     = {Case.m_arrPosition[0], Case.m_arrPosition[1], Case.m_arrPosition[2]};
            Light.Direction    = {Case.m_arrDirection[0], Case.m_arrDirection[1], Case.m_arrDirection[2]};
            Light.Range        = Case.m_fRange;
            Light.Attenuation0 = Case.m_fAtt0;
            Light.Attenuation1 = Case.m_fAtt1;
            Light.Theta        = Case.m_fTheta;
            Light.Phi          = Case.m_fPhi;
            Light.Falloff      = Case.m_fFalloff;
            ASSERT_EQ(m_pDevice->SetLight(0, &Light), D3D_OK);
            ASSERT_EQ(m_pDevice->LightEnable(0, 1), D3D_OK);
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &Point, sizeof(SVertex)), D3D_OK);
            // The material's 0.5 scales the factor, so a full hit gives 128 and the pixel
            // 0x808080. A factor of 1 does not reach the clamp, and light counted twice would
            // show.
            TSU32 const u32 = Unit8(0.5f * Case.m_fExpected);
            EXPECT_EQ(Pixel(32, 16), (u32 << 16) | (u32 << 8) | u32);
        }
        // Light and lighting are switched off again for draws that follow.
        ASSERT_EQ(m_pDevice->LightEnable(0, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
    }

    TEST_F(D3D9RasterTest, DepthBiasScissorAndSrgbWrite)
    {
        // A second quad at the same depth passes a less-than test only with
        // a negative bias (constant, or by its slope).
        TSF32 const arrBias[] = {0.0f, -0.001f, 0.001f};
        // The second quad is compared by "less" with an equal depth: 0.5 < 0.5 fails, 0.499 < 0.5
        // passes, and 0.501 < 0.5 fails. Just the negative bias turns the pixel green.
        for (TSF32 fBias : arrBias)
        {
            SCOPED_TRACE(fBias);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, 2 /* less */), D3D_OK);
            Rectangle(0, 0, 8, 8, 0.5f, 0xFFFF0000u);
            TSU32 u32Bits = 0;
            std::memcpy(&u32Bits, &fBias, 4);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DEPTHBIAS, u32Bits), D3D_OK);
            Rectangle(0, 0, 8, 8, 0.5f, 0xFF00FF00u);
            // Taken back within the round, because the red quad of the next round has to lie at
            // exactly 0.5.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_DEPTHBIAS, 0), D3D_OK);
            EXPECT_EQ(Pixel(3, 3), fBias < 0.0f ? 0x00FF00u : 0xFF0000u);
        }
        {
            // Slope-scaled: a quad whose depth grows by 0.01 a pixel to the
            // right against a flat one at its left end, biased by its slope
            // (0.01 a pixel, times -2) it comes in front a little further.
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            // The flat reference at 0.2. "Less" is still in force from the loop above.
            Rectangle(0, 0, 40, 8, 0.2f, 0xFFFF0000u);
            TSF32 const fSlope = -2.0f;
            TSU32       u32Bits;
            std::memcpy(&u32Bits, &fSlope, 4);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, u32Bits), D3D_OK);
            // The depth is 0.1 + 0.01 * x and the bias is -2 times the slope, -0.02. At x = 11 it
            // is 0.21 - 0.02 = 0.19, in front of 0.2, where without the bias it would be behind.
            // At x = 13 it is 0.21 and stays hidden. The two columns checked lie on either side of
            // the crossing at 12.
            SScreenVertex const arrQuad[4] = {{0, 0, 0.1f, 1, 0xFF00FF00u, 0, 0},
                                              {40, 0, 0.5f, 1, 0xFF00FF00u, 0, 0},
                                              {0, 8, 0.1f, 1, 0xFF00FF00u, 0, 0},
                                              {40, 8, 0.5f, 1, 0xFF00FF00u, 0, 0}};
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, arrQuad, sizeof(SScreenVertex)), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0), D3D_OK);
            // Unbiased the green quad reaches 0.2 at x = 10; biased by 0.02
            // at x = 12.
            EXPECT_EQ(Pixel(11, 3), 0x00FF00u);
            EXPECT_EQ(Pixel(13, 3), 0xFF0000u);
        }
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
        {
            // The scissor rectangle limits what is drawn.
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            // Left 10, top 5, right 20, bottom 15, with the right and bottom left out: columns 10
            // to 19 and rows 5 to 14.
            tagRECT const Scissor = {10, 5, 20, 15};
            ASSERT_EQ(m_pDevice->SetScissorRect(&Scissor), D3D_OK);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 1), D3D_OK);
            Rectangle(0, 0, 64, 32, 0.5f, 0xFFFFFFFFu);
            // Switched off before the comparison and the next block, whose rectangle lies outside
            // this scissor area.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 0), D3D_OK);
            std::vector<TSU32> arrExpected(64 * 32, 0);
            for (TSU32 y = 5; y < 15; ++y)
                for (TSU32 x = 10; x < 20; ++x)
                    arrExpected[y * 64 + x] = 0xFFFFFFu;
            EXPECT_EQ(Image(), arrExpected);
        }
        {
            // sRGB write: each colour channel encoded before it is stored.
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRGBWRITEENABLE, 1), D3D_OK);
            // The red of 0x80 lies in the curved part of the encoding, while a full green and a
            // zero blue are its fixed ends and must not change.
            Rectangle(0, 0, 4, 4, 0.5f, 0xFF80FF00u);
            ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SRGBWRITEENABLE, 0), D3D_OK);
            TSF32 const fLinear = static_cast<TSF32>(0x80) / 255.0f;
            // The sRGB curve for values above its short linear part, with the power taken from
            // d3d9::ShaderPow, since another power function could differ in its last bits. 0x80 /
            // 255 is about 0.502, which encodes to about 0.737 and is stored as 0xBC.
            TSF32 const fSrgb   = 1.055f * d3d9::ShaderPow(fLinear, 1.0f / 2.4f) - 0.055f;
            EXPECT_EQ(Pixel(1, 1), (Unit8(fSrgb) << 16) | 0xFF00u);
        }
    }

    TEST_F(D3D9RasterTest, PixelProgramWritesEveryTargetInItsFormat)
    {
        // A pixel program writing two colours: the back buffer takes the
        // first, a second target of each format the second, encoded to its
        // bits (values exact in every format).
        struct SCase
        {
            D3DFORMAT         m_enuFormat;
            // Its length is also the number of bytes a pixel has in the format, which the checks
            // below use to find their offsets.
            std::vector<TSU8> m_arrPixel; // the second colour (1, 0, 1, 1) in the format
        };
        std::vector<TSU8> arrFloat(16);
        TSF32 const       arrOne[4] = {1.0f, 0.0f, 1.0f, 1.0f};
        std::memcpy(arrFloat.data(), arrOne, 16);
        // In R5G6B5 the colour (1, 0, 1) is 0xF81F, stored with the low byte first as 0x1F, 0xF8.
        // The float format takes the four floats as they are.
        SCase const              arrCases[] = {{D3DFMT_A8R8G8B8, {0xFF, 0x00, 0xFF, 0xFF}},
                                               {D3DFMT_R5G6B5, {0x1F, 0xF8}},
                                               {D3DFMT_A32B32G32R32F, arrFloat}};
        std::vector<TSU32> const arrPixel   = AssembleShader("ps_2_0\nmov oC0, c0\nmov oC1, c1\n");
        IDirect3DPixelShader9 *  pPixel     = nullptr;
        ASSERT_EQ(m_pDevice->CreatePixelShader(arrPixel.data(), &pPixel), D3D_OK);
        // Two registers in one call: c0 is green for the first target and c1 is red and blue for
        // the second, so swapped outputs would be noticed on both.
        TSF32 const arrColours[8] = {0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetPixelShaderConstantF(0, arrColours, 2), D3D_OK);
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_enuFormat);
            IDirect3DSurface9 * pTarget = nullptr;
            ASSERT_EQ(
                m_pDevice->CreateRenderTarget(64, 32, Case.m_enuFormat, D3DMULTISAMPLE_NONE, 0, 1, &pTarget, nullptr),
                D3D_OK);
            // The back buffer stays as target 0. The second target has its size, as targets bound
            // together should match. Clear then fills both.
            ASSERT_EQ(m_pDevice->SetRenderTarget(1, pTarget), D3D_OK);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->SetPixelShader(pPixel), D3D_OK);
            Rectangle(0, 0, 4, 4, 0.5f, 0xFFFFFFFFu);
            ASSERT_EQ(m_pDevice->SetPixelShader(nullptr), D3D_OK);
            // Unbound before it is read and released, and so that the next round can bind a target
            // of another format.
            ASSERT_EQ(m_pDevice->SetRenderTarget(1, nullptr), D3D_OK);
            EXPECT_EQ(Pixel(2, 2), 0x00FF00u);
            std::vector<TSU8> const arrBytes = Bytes(pTarget);
            std::size_t const       uSize    = Case.m_arrPixel.size();
            // 64 x 32 pixels in the format's own size. Pixel (2, 2) then starts at byte (2 * 64 +
            // 2) * uSize, for the float format 130 * 16 = 2080.
            ASSERT_EQ(arrBytes.size(), 64u * 32u * uSize);
            EXPECT_EQ(
                std::vector<TSU8>(arrBytes.begin() + (2 * 64 + 2) * uSize, arrBytes.begin() + (2 * 64 + 3) * uSize),
                Case.m_arrPixel);
            // Outside the quad the cleared black.
            EXPECT_EQ(
                std::vector<TSU8>(arrBytes.begin() + (2 * 64 + 5) * uSize, arrBytes.begin() + (2 * 64 + 6) * uSize),
                std::vector<TSU8>(uSize, 0));
            pTarget->Release();
        }
        pPixel->Release();
    }

    TEST_F(D3D9RasterTest, BadInputDrawsNothingOutsideItsMemory)
    {
        // A declaration without a position, a stream shorter than the draw
        // reads, indices beyond the vertex range, a texture the machine
        // cannot sample, a viewport larger than the target: what the device
        // lets through draws only what lies inside; nothing reads or writes
        // outside memory (the sanitizers watch).
        struct SVertex
        {
            TSF32 x, y, z, rhw;
            TSU32 u32Colour;
        };
        SVertex const arrTriangle[3] = {
            {0, 0, 0.5f, 1, 0xFFFFFFFFu}, {40, 0, 0.5f, 1, 0xFFFFFFFFu}, {0, 20, 0.5f, 1, 0xFFFFFFFFu}};
        // Colour only: every vertex at the origin, nothing covered.
        D3DVERTEXELEMENT9 const       arrColourOnly[] = {{0, 16, 4, 0, 10, 0}, D3DDECL_END};
        IDirect3DVertexDeclaration9 * pDeclaration    = nullptr;
        // The element starts at offset 16, where the colour lies after the four floats. With no
        // position in the declaration, the three corners coincide and the triangle has no area.
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(arrColourOnly, &pDeclaration), D3D_OK);
        ASSERT_EQ(m_pDevice->SetVertexDeclaration(pDeclaration), D3D_OK);
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SVertex)), D3D_OK);
        EXPECT_EQ(Image(), std::vector<TSU32>(64 * 32, 0));
        // The declaration is taken off before its release, and the format set next decides the
        // layout again.
        ASSERT_EQ(m_pDevice->SetVertexDeclaration(nullptr), D3D_OK);
        pDeclaration->Release();
        // An element past the stride's end of the last vertex reads as zero.
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT)), D3D_OK);
        // The format needs 28 bytes a vertex but the stride is 20, so the last vertex, starting at
        // byte 40, would be read up to byte 68 of an array of 60. The triangle must still appear
        // in its vertex colour, since the stage does not use the coordinates.
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SVertex)), D3D_OK);
        EXPECT_EQ(Pixel(1, 1), 0xFFFFFFu);
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        // Indices outside the given range are refused.
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
        // The call announces three vertices, 0 to 2, so the index 7 lies outside them. It has to
        // be refused as a whole, and the image after it is still black.
        TSU16 const arrIndices[3] = {0, 1, 7};
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, arrIndices, D3DFMT_INDEX16,
                                                    arrTriangle, sizeof(SVertex)),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(Image(), std::vector<TSU32>(64 * 32, 0));
        // A texture in a format without a codec for sampling: the stage reads
        // nothing from it, and the draw still draws.
        IDirect3DTexture9 * pTexture = nullptr;
        // A device may refuse to create this format at all, and then there is nothing to test; the
        // block runs only when the texture exists. The draw's result is not compared, just
        // accepted.
        if (m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_UYVY, D3DPOOL_MANAGED, &pTexture, nullptr) == D3D_OK)
        {
            ASSERT_EQ(m_pDevice->SetTexture(0, pTexture), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrTriangle, sizeof(SVertex)), D3D_OK);
            ASSERT_EQ(m_pDevice->SetTexture(0, nullptr), D3D_OK);
            pTexture->Release();
        }
        // Back to the vertex colour alone, as the modulate of the block above would involve the
        // empty texture stage.
        ASSERT_EQ(m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
        // A viewport beyond the target: clipped to the target.
        D3DVIEWPORT9 const Viewport = {0, 0, 4096, 4096, 0.0f, 1.0f};
        // Refusing such a viewport is accepted as well; if it is taken, the drawing has to stop at
        // the target's edges.
        if (m_pDevice->SetViewport(&Viewport) == D3D_OK)
        {
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
            // Large enough to cover the target completely and most of the viewport beyond it, so
            // rows and columns far outside memory are asked for. The whole target must be white.
            SVertex const arrBig[3] = {{-100, -100, 0.5f, 1, 0xFFFFFFFFu},
                                       {5000, -100, 0.5f, 1, 0xFFFFFFFFu},
                                       {-100, 5000, 0.5f, 1, 0xFFFFFFFFu}};
            ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrBig, sizeof(SVertex)), D3D_OK);
            EXPECT_EQ(Image(), std::vector<TSU32>(64 * 32, 0xFFFFFFu));
        }
    }

    TEST_F(D3D9RasterTest, ALinearShrinkIsTheSameBytesOnOneThreadAndOnFour)
    {
        // A surface of varied pixels shrunk by uneven factors (its target
        // rows made in bands by the raster threads) into a target of
        // another format: the bytes of the resampled pixels encoded whole,
        // whatever the thread count.
        TSU32 const         u32W = 203, u32H = 151, u32NW = 61, u32NH = 47;
        // Three surfaces because of the rules of the pools: a system-memory surface can be locked
        // and filled, UpdateSurface carries it into device memory, and StretchRect works between
        // surfaces in device memory.
        IDirect3DSurface9 * pSystem = nullptr;
        IDirect3DSurface9 * pSource = nullptr;
        IDirect3DSurface9 * pTarget = nullptr;
        ASSERT_EQ(
            m_pDevice->CreateOffscreenPlainSurface(u32W, u32H, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pSystem, nullptr),
            D3D_OK);
        ASSERT_EQ(
            m_pDevice->CreateOffscreenPlainSurface(u32W, u32H, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pSource, nullptr),
            D3D_OK);
        ASSERT_EQ(
            m_pDevice->CreateOffscreenPlainSurface(u32NW, u32NH, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &pTarget, nullptr),
            D3D_OK);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pSystem->LockRect(&Locked, nullptr, 0), D3D_OK);
        std::mt19937 Random(7);
        for (TSU32 y = 0; y < u32H; ++y)
            for (TSU32 x = 0; x < u32W; ++x)
            {
                TSU32 const u32 = static_cast<TSU32>(Random());
                // The pixel is placed by the pitch, and the random word fills its alpha too.
                std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + 4 * x, &u32, 4);
            }
        ASSERT_EQ(pSystem->UnlockRect(), D3D_OK);
        ASSERT_EQ(m_pDevice->UpdateSurface(pSystem, nullptr, pSource, nullptr), D3D_OK);
        // Read without padding, which is why the resampler below is told a pitch of exactly four
        // bytes times the width.
        std::vector<TSU8> const arrSource = Bytes(pSystem);
        std::vector<TSF32>      arrFloats;
        // The expected image is built with the library's own routines over the whole area at once.
        // The test therefore does not judge the filter itself, but that the banded copy gives the
        // same bytes as the undivided one.
        d3d9::image::ResampleLinearArea(D3DFMT_A8R8G8B8, arrSource.data(), 4 * u32W, u32W, u32H, u32NW, u32NH,
                                        arrFloats);
        std::vector<TSU8> arrExpected(static_cast<std::size_t>(u32NW) * u32NH * 2);
        ASSERT_TRUE(
            d3d9::image::EncodeArea(D3DFMT_R5G6B5, arrFloats.data(), u32NW, u32NH, arrExpected.data(), 2 * u32NW));
        for (TSU32 u32Threads : {1u, 4u})
        {
            d3d9::SetRasterThreads(u32Threads);
            // Black between the runs, so a StretchRect that did nothing cannot pass on the image
            // left by the run before it.
            ASSERT_EQ(m_pDevice->ColorFill(pTarget, nullptr, 0xFF000000u), D3D_OK);
            ASSERT_EQ(m_pDevice->StretchRect(pSource, nullptr, pTarget, nullptr, D3DTEXF_LINEAR), D3D_OK);
            EXPECT_EQ(Bytes(pTarget), arrExpected) << u32Threads << " threads";
        }
        pSystem->Release();
        pSource->Release();
        pTarget->Release();
    }

    TEST_F(D3D9RasterTest, APointCopyIsTheCodecsPixelsOnOneThreadAndOnFour)
    {
        // A surface of varied pixels (every byte, alpha too) copied by the
        // point filter, at its own size into another format and shrunk and
        // grown by uneven factors, into each target format (the two 8-bit
        // formats of four bytes, whose bytes go through a table, and two
        // others): the bytes of the source decoded whole, resampled by the
        // point filter and encoded whole, whatever the thread count.
        TSU32 const u32W = 203, u32H = 151;
        // Source and target format with the target's size; the source is 203 x 151 in each case,
        // so equal sizes mean a plain conversion.
        struct SCase
        {
            D3DFORMAT m_enuSource, m_enuTarget;
            TSU32     m_u32NW, m_u32NH;
        };
        // Together they cover a swap of the two 8-bit formats at the same size, shrinking,
        // growing, shrinking in one direction while growing in the other, and conversions to and
        // from formats of other sizes.
        SCase const arrCases[] = {
            {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, u32W, u32H},   {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, u32W, u32H},
            {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, 61, 47},       {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 250, 170},
            {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 97, 160},      {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, u32W, u32H},
            {D3DFMT_X8R8G8B8, D3DFMT_A16B16G16R16F, 61, 200}, {D3DFMT_A16B16G16R16F, D3DFMT_A8R8G8B8, 80, 47},
        };
        std::mt19937 Random(11);
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(testing::Message() << Case.m_enuSource << " to " << Case.m_enuTarget << " at " << Case.m_u32NW
                                            << "x" << Case.m_u32NH);
            TSU32 u32Bytes = 0, u32Edge = 0;
            // The bytes a source pixel has, needed for the row length of the random fill and as
            // the pitch of the unpadded copy.
            ASSERT_TRUE(d3d9::image::GetLayout(Case.m_enuSource, u32Bytes, u32Edge));
            IDirect3DSurface9 * pSystem = nullptr;
            IDirect3DSurface9 * pSource = nullptr;
            IDirect3DSurface9 * pTarget = nullptr;
            ASSERT_EQ(m_pDevice->CreateOffscreenPlainSurface(u32W, u32H, Case.m_enuSource, D3DPOOL_SYSTEMMEM, &pSystem,
                                                             nullptr),
                      D3D_OK);
            ASSERT_EQ(m_pDevice->CreateOffscreenPlainSurface(u32W, u32H, Case.m_enuSource, D3DPOOL_DEFAULT, &pSource,
                                                             nullptr),
                      D3D_OK);
            ASSERT_EQ(m_pDevice->CreateOffscreenPlainSurface(Case.m_u32NW, Case.m_u32NH, Case.m_enuTarget,
                                                             D3DPOOL_DEFAULT, &pTarget, nullptr),
                      D3D_OK);
            D3DLOCKED_RECT Locked{};
            ASSERT_EQ(pSystem->LockRect(&Locked, nullptr, 0), D3D_OK);
            for (TSU32 y = 0; y < u32H; ++y)
                for (TSU32 b = 0; b < u32W * u32Bytes; ++b)
                    static_cast<TSU8 *>(Locked.pBits)[y * Locked.Pitch + b] = static_cast<TSU8>(Random());
            // The odd bytes are the upper halves of 16-bit floats. The mask clears the sign, the
            // top bit of the exponent and its lowest bit, so the exponent is at most 14 of 31:
            // infinities and values that are not numbers cannot arise, and each value lies from 0
            // to just below 1.
            if (Case.m_enuSource == D3DFMT_A16B16G16R16F)
                for (TSU32 y = 0; y < u32H; ++y)
                    for (TSU32 b = 1; b < u32W * u32Bytes; b += 2)
                        static_cast<TSU8 *>(Locked.pBits)[y * Locked.Pitch + b] &= 0x3B; // finite halves
            ASSERT_EQ(pSystem->UnlockRect(), D3D_OK);
            ASSERT_EQ(m_pDevice->UpdateSurface(pSystem, nullptr, pSource, nullptr), D3D_OK);
            std::vector<TSU8> const arrSource = Bytes(pSystem);
            // Four floats for each pixel, whatever the source format.
            std::vector<TSF32>      arrFloats(static_cast<std::size_t>(u32W) * u32H * 4), arrResampled;
            ASSERT_TRUE(d3d9::image::DecodeArea(Case.m_enuSource, arrSource.data(), u32W * u32Bytes, u32W, u32H,
                                                arrFloats.data()));
            // Decoded, resampled and encoded as a whole image by the library's routines: this is
            // the reference the threaded copy must reproduce byte for byte.
            d3d9::image::Resample(arrFloats.data(), u32W, u32H, d3d9::image::EFilter::Point, Case.m_u32NW, Case.m_u32NH,
                                  arrResampled);
            TSU32 u32TargetBytes = 0;
            ASSERT_TRUE(d3d9::image::GetLayout(Case.m_enuTarget, u32TargetBytes, u32Edge));
            std::vector<TSU8> arrExpected(static_cast<std::size_t>(Case.m_u32NW) * Case.m_u32NH * u32TargetBytes);
            ASSERT_TRUE(d3d9::image::EncodeArea(Case.m_enuTarget, arrResampled.data(), Case.m_u32NW, Case.m_u32NH,
                                                arrExpected.data(), Case.m_u32NW * u32TargetBytes));
            for (TSU32 u32Threads : {1u, 4u})
            {
                // The same source and target serve both counts, with a fill in between, so the
                // second result cannot be the first one left in place.
                d3d9::SetRasterThreads(u32Threads);
                ASSERT_EQ(m_pDevice->ColorFill(pTarget, nullptr, 0xFF000000u), D3D_OK);
                ASSERT_EQ(m_pDevice->StretchRect(pSource, nullptr, pTarget, nullptr, D3DTEXF_POINT), D3D_OK);
                EXPECT_EQ(Bytes(pTarget), arrExpected) << u32Threads << " threads";
            }
            pSystem->Release();
            pSource->Release();
            pTarget->Release();
        }
    }

    TEST_F(D3D9RasterTest, CopiesAndFillsMoveRealPixels)
    {
        // Four-pixel-wide surfaces of A8R8G8B8 words: a system-memory source
        // with a pixel per index, device-memory targets.
        auto Make = [&](D3DPOOL a_enuPool, D3DFORMAT a_enuFormat = D3DFMT_A8R8G8B8)
        {
            // Makes a 4 x 4 surface. If that fails, the failure is recorded and null returned, and
            // the ASSERT after the three calls ends the test before one is used.
            IDirect3DSurface9 * pSurface = nullptr;
            EXPECT_EQ(m_pDevice->CreateOffscreenPlainSurface(4, 4, a_enuFormat, a_enuPool, &pSurface, nullptr), D3D_OK);
            return pSurface;
        };
        auto Words = [&](IDirect3DSurface9 * a_pSurface)
        {
            // The bytes regrouped as words, element y * 4 + x. It suits formats of four bytes a
            // pixel; the 16-bit surface is compared through Bytes.
            std::vector<TSU8> const arrBytes = Bytes(a_pSurface);
            std::vector<TSU32>      arrWords(arrBytes.size() / 4);
            std::memcpy(arrWords.data(), arrBytes.data(), 4 * arrWords.size());
            return arrWords;
        };
        IDirect3DSurface9 * pSystem = Make(D3DPOOL_SYSTEMMEM);
        IDirect3DSurface9 * pDevice = Make(D3DPOOL_DEFAULT);
        IDirect3DSurface9 * pOther  = Make(D3DPOOL_DEFAULT, D3DFMT_R5G6B5);
        ASSERT_TRUE(pSystem && pDevice && pOther);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pSystem->LockRect(&Locked, nullptr, 0), D3D_OK);
        for (TSU32 i = 0; i < 16; ++i)
        {
            // Pixel i has i as each of its six colour digits, so pixel 5 is 0xFF555555 and pixel
            // 15 white: a pixel found in the wrong place names where it came from.
            TSU32 const u32 = 0xFF000000u | (i * 0x111111u);
            std::memcpy(static_cast<TSU8 *>(Locked.pBits) + (i / 4) * Locked.Pitch + 4 * (i % 4), &u32, 4);
        }
        ASSERT_EQ(pSystem->UnlockRect(), D3D_OK);
        std::vector<TSU32> const arrSource = Words(pSystem);

        // ColorFill: a rectangle, then the whole surface.
        tagRECT const Corner = {2, 1, 4, 3};
        // A whole fill first, so the pixels around the rectangle have a known value to keep.
        ASSERT_EQ(m_pDevice->ColorFill(pDevice, nullptr, 0xFF000000u), D3D_OK);
        ASSERT_EQ(m_pDevice->ColorFill(pDevice, &Corner, 0xFF123456u), D3D_OK);
        std::vector<TSU32> arrExpected(16, 0xFF000000u);
        for (TSU32 y = 1; y < 3; ++y)
            for (TSU32 x = 2; x < 4; ++x)
                arrExpected[y * 4 + x] = 0xFF123456u;
        EXPECT_EQ(Words(pDevice), arrExpected);
        ASSERT_EQ(m_pDevice->ColorFill(pOther, nullptr, 0xFFFF0000u), D3D_OK);
        {
            // Pure red in R5G6B5 is 0xF800, in memory 0x00, 0xF8.
            std::vector<TSU8> arrRed;
            for (TSU32 i = 0; i < 16; ++i)
                arrRed.insert(arrRed.end(), {0x00, 0xF8});
            EXPECT_EQ(Bytes(pOther), arrRed);
        }

        // UpdateSurface: a rectangle of the source to a point of the target.
        tagRECT const  Part  = {0, 0, 2, 2};
        tagPOINT const Point = {1, 2};
        // The rectangle's corner (0, 0) goes to (1, 2). Source pixel (1, 1), 0xFF555555, therefore
        // lands on (2, 3), element 14, and the rest of the target keeps what the fills left.
        ASSERT_EQ(m_pDevice->UpdateSurface(pSystem, &Part, pDevice, &Point), D3D_OK);
        for (TSU32 y = 0; y < 2; ++y)
            for (TSU32 x = 0; x < 2; ++x)
                arrExpected[(y + 2) * 4 + x + 1] = arrSource[y * 4 + x];
        EXPECT_EQ(Words(pDevice), arrExpected);
        ASSERT_EQ(m_pDevice->UpdateSurface(pSystem, nullptr, pDevice, nullptr), D3D_OK);
        EXPECT_EQ(Words(pDevice), arrSource);

        // StretchRect to the back buffer, doubled by the point filter, and
        // the back buffer read back by GetRenderTargetData.
        tagRECT const Target = {0, 0, 8, 8};
        // A 4 x 4 source onto 8 x 8 pixels, so each source pixel becomes a block of two by two.
        ASSERT_EQ(m_pDevice->StretchRect(pDevice, nullptr, m_pBack, &Target, D3DTEXF_POINT), D3D_OK);
        for (TSU32 y = 0; y < 8; ++y)
            for (TSU32 x = 0; x < 8; ++x)
                EXPECT_EQ(Pixel(x, y), arrSource[(y / 2) * 4 + x / 2] & 0xFFFFFFu) << x << ", " << y;
        // A rectangle to one of its size, in the same format and in another:
        // every filter gives the source's pixels.
        IDirect3DSurface9 * pSame = Make(D3DPOOL_DEFAULT);
        IDirect3DSurface9 * pWide = Make(D3DPOOL_DEFAULT, D3DFMT_A16B16G16R16F);
        // Two pixels wide and three high, as the rectangle below it, so no scaling takes place;
        // the contents move by one to the right and one up.
        tagRECT const       From  = {1, 1, 3, 4};
        tagRECT const       To    = {2, 0, 4, 3};
        for (TSU32 u32Filter : {TSU32(D3DTEXF_POINT), TSU32(D3DTEXF_LINEAR)})
        {
            ASSERT_EQ(m_pDevice->ColorFill(pSame, nullptr, 0xFF000000u), D3D_OK);
            ASSERT_EQ(m_pDevice->StretchRect(pDevice, &From, pSame, &To, u32Filter), D3D_OK);
            // Through the 16-bit float format and back to the 8-bit back buffer: the way there and
            // back must return the same bytes, as these floats hold more than 8 bits of precision
            // near 1.
            ASSERT_EQ(m_pDevice->StretchRect(pDevice, &From, pWide, &To, u32Filter), D3D_OK);
            ASSERT_EQ(m_pDevice->StretchRect(pWide, &To, m_pBack, &To, u32Filter), D3D_OK);
            std::vector<TSU32> const arrSame = Words(pSame);
            for (TSU32 y = 0; y < 4; ++y)
                for (TSU32 x = 0; x < 4; ++x)
                {
                    // Target pixel (x, y) comes from (x - 1, y + 1): (2, 0) shows source pixel (1,
                    // 1), 0xFF555555. Outside the rectangle the black of the fill has to survive.
                    bool const  bInside   = x >= 2 && y < 3;
                    TSU32 const u32Wanted = bInside ? arrSource[(y + 1) * 4 + x - 1] : 0xFF000000u;
                    EXPECT_EQ(arrSame[y * 4 + x], u32Wanted) << u32Filter << ": " << x << ", " << y;
                    if (bInside)
                    {
                        EXPECT_EQ(Pixel(x, y), u32Wanted & 0xFFFFFFu) << u32Filter << ": " << x << ", " << y;
                    }
                }
        }
        pSame->Release();
        pWide->Release();
        IDirect3DSurface9 * pCopy = nullptr;
        // GetRenderTargetData copies without converting, so the system-memory surface must have
        // the back buffer's size and format.
        ASSERT_EQ(m_pDevice->CreateOffscreenPlainSurface(64, 32, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &pCopy, nullptr),
                  D3D_OK);
        ASSERT_EQ(m_pDevice->GetRenderTargetData(m_pBack, pCopy), D3D_OK);
        EXPECT_EQ(Bytes(pCopy), Bytes(m_pBack));

        // UpdateTexture: each level of the target from the source's level of
        // its sizes.
        IDirect3DTexture9 *pFrom = nullptr, *pTo = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pFrom, nullptr), D3D_OK);
        // Dynamic, because a texture in device memory could not otherwise be locked for the
        // comparison.
        ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 2, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTo, nullptr),
                  D3D_OK);
        for (TSU32 l = 0; l < 2; ++l)
        {
            ASSERT_EQ(pFrom->LockRect(l, &Locked, nullptr, 0), D3D_OK);
            // Each row of a level has its own byte value: 0x10 to 0x17 in the first level and 0x20
            // to 0x23 in the second, so a swapped level or row shows.
            for (TSU32 y = 0; y < (8u >> l); ++y)
                std::memset(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch, static_cast<int>(0x10 * (l + 1) + y),
                            4 * (8u >> l));
            ASSERT_EQ(pFrom->UnlockRect(l), D3D_OK);
        }
        ASSERT_EQ(m_pDevice->UpdateTexture(pFrom, pTo), D3D_OK);
        for (TSU32 l = 0; l < 2; ++l)
        {
            IDirect3DSurface9 *pA = nullptr, *pB = nullptr;
            ASSERT_EQ(pFrom->GetSurfaceLevel(l, &pA), D3D_OK);
            ASSERT_EQ(pTo->GetSurfaceLevel(l, &pB), D3D_OK);
            std::vector<TSU8> const arrLevel = Bytes(pA);
            ASSERT_EQ(arrLevel.size(), 4u * (8u >> l) * (8u >> l));
            // Makes sure that the level read is the one meant, with its own first byte, before it
            // serves as the expectation for the copy.
            EXPECT_EQ(arrLevel[0], 0x10 * (l + 1));
            EXPECT_EQ(Bytes(pB), arrLevel);
            pA->Release();
            pB->Release();
        }

        // What Direct3D refuses: wrong pools, formats, rectangles.
        tagRECT const  Outside = {2, 2, 6, 6};
        // A 2 x 2 rectangle placed at (3, 3) would end at 5 in a surface of 4. The rectangle above
        // reaches from inside the surface to 6.
        tagPOINT const Beyond  = {3, 3};
        struct SBad
        {
            char const * m_pcName;
            HRESULT      m_Result;
        };
        // The calls are made here, while the table is built; the loop below compares only their
        // results. Their effects, if they had any, are looked for after it.
        SBad const arrBad[] = {
            {"an update from device memory", m_pDevice->UpdateSurface(pDevice, nullptr, pDevice, nullptr)},
            {"an update into system memory", m_pDevice->UpdateSurface(pSystem, nullptr, pSystem, nullptr)},
            {"an update between formats", m_pDevice->UpdateSurface(pSystem, nullptr, pOther, nullptr)},
            {"an update from outside the source", m_pDevice->UpdateSurface(pSystem, &Outside, pDevice, nullptr)},
            {"an update beyond the target", m_pDevice->UpdateSurface(pSystem, &Part, pDevice, &Beyond)},
            {"a fill in system memory", m_pDevice->ColorFill(pSystem, nullptr, 0)},
            {"a fill outside the surface", m_pDevice->ColorFill(pDevice, &Outside, 0)},
            {"a texture update the wrong way", m_pDevice->UpdateTexture(pTo, pFrom)},
            {"a texture update of nothing", m_pDevice->UpdateTexture(nullptr, pTo)},
        };
        for (SBad const & Bad : arrBad)
            EXPECT_EQ(Bad.m_Result, D3DERR_INVALIDCALL) << Bad.m_pcName;
        // The device surface has held the source's pixels since the whole-surface update. A
        // refused fill or update that had written before refusing would have changed it.
        EXPECT_EQ(Words(pDevice), arrSource);
        pFrom->Release();
        pTo->Release();
        pCopy->Release();
        pOther->Release();
        pDevice->Release();
        pSystem->Release();
    }

    TEST_F(D3D9RasterTest, TextureUpdatesCopyCubeFacesAndVolumeSlices)
    {
        // Sources of three levels into targets of two (dynamic, so that the
        // test can read them): the target's levels come from the source's levels of their sizes, so the source's
        // largest level is passed over. Every byte of a source level is its
        // own (level, face or slice, place).
        auto Pattern = [](TSU32 a_u32Level, TSU32 a_u32Part, TSU32 a_u32At)
        { return static_cast<TSU8>(a_u32Level * 101u + a_u32Part * 37u + a_u32At); };

        // The cubes have edges of 8, 4 and 2 in the source and 4 and 2 in the target, so level l
        // of the target matches level l + 1 of the source. The pattern wraps at 256 and depends on
        // level, part and place: level 1, face 2, byte 10 is 101 + 74 + 10 = 185.
        IDirect3DCubeTexture9 *pCubeFrom = nullptr, *pCubeTo = nullptr;
        ASSERT_EQ(m_pDevice->CreateCubeTexture(8, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pCubeFrom, nullptr),
                  D3D_OK);
        ASSERT_EQ(
            m_pDevice->CreateCubeTexture(4, 2, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pCubeTo, nullptr),
            D3D_OK);
        for (TSU32 l = 0; l < 3; ++l)
            for (TSU32 f = 0; f < 6; ++f)
            {
                D3DLOCKED_RECT Locked{};
                ASSERT_EQ(pCubeFrom->LockRect(static_cast<D3DCUBEMAP_FACES>(f), l, &Locked, nullptr, 0), D3D_OK);
                TSU32 const u32Edge = 8u >> l;
                // The place in the pattern counts bytes without padding, while the address uses
                // the pitch. Bytes returns rows without padding too, so the expected values can be
                // generated by a single running index.
                for (TSU32 y = 0; y < u32Edge; ++y)
                    for (TSU32 x = 0; x < 4 * u32Edge; ++x)
                        static_cast<TSU8 *>(Locked.pBits)[y * Locked.Pitch + x] = Pattern(l, f, y * 4 * u32Edge + x);
                ASSERT_EQ(pCubeFrom->UnlockRect(static_cast<D3DCUBEMAP_FACES>(f), l), D3D_OK);
            }
        ASSERT_EQ(m_pDevice->UpdateTexture(pCubeFrom, pCubeTo), D3D_OK);
        for (TSU32 l = 0; l < 2; ++l)
            for (TSU32 f = 0; f < 6; ++f)
            {
                IDirect3DSurface9 * pFace = nullptr;
                ASSERT_EQ(pCubeTo->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(f), l, &pFace), D3D_OK);
                TSU32 const       u32Edge = 4u >> l;
                std::vector<TSU8> arrExpected;
                // Written with l + 1, the source level of the same edge. If the copy went level by
                // level from the top, the values would be off by 101.
                for (TSU32 i = 0; i < 4 * u32Edge * u32Edge; ++i)
                    arrExpected.push_back(Pattern(l + 1, f, i));
                EXPECT_EQ(Bytes(pFace), arrExpected) << "level " << l << ", face " << f;
                pFace->Release();
            }

        // The source's levels are 8 x 4 x 4, 4 x 2 x 2 and 2 x 1 x 1, and the target's are 4 x 2 x
        // 2 and 2 x 1 x 1. An edge does not shrink below 1, so the last level is a single slice.
        IDirect3DVolumeTexture9 *pVolumeFrom = nullptr, *pVolumeTo = nullptr, *pFlat = nullptr;
        ASSERT_EQ(
            m_pDevice->CreateVolumeTexture(8, 4, 4, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pVolumeFrom, nullptr),
            D3D_OK);
        ASSERT_EQ(m_pDevice->CreateVolumeTexture(4, 2, 2, 2, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                 &pVolumeTo, nullptr),
                  D3D_OK);
        // No level of the source is 4 x 2 x 1.
        ASSERT_EQ(m_pDevice->CreateVolumeTexture(4, 2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pFlat, nullptr),
                  D3D_OK);
        auto VolumeBytes = [](IDirect3DVolumeTexture9 * a_pVolume, TSU32 a_u32Level)
        {
            // Slices after one another and rows after one another, without the padding of either
            // pitch. It counts four bytes a texel, which holds for the A8R8G8B8 volumes here.
            D3DVOLUME_DESC Desc{};
            EXPECT_EQ(a_pVolume->GetLevelDesc(a_u32Level, &Desc), D3D_OK);
            D3DLOCKED_BOX Locked{};
            EXPECT_EQ(a_pVolume->LockBox(a_u32Level, &Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            std::vector<TSU8> arrBytes;
            for (TSU32 z = 0; z < Desc.Depth; ++z)
                for (TSU32 y = 0; y < Desc.Height; ++y)
                {
                    TSU8 const * pRow =
                        static_cast<TSU8 const *>(Locked.pBits) + z * Locked.SlicePitch + y * Locked.RowPitch;
                    arrBytes.insert(arrBytes.end(), pRow, pRow + 4 * Desc.Width);
                }
            EXPECT_EQ(a_pVolume->UnlockBox(a_u32Level), D3D_OK);
            return arrBytes;
        };
        for (TSU32 l = 0; l < 3; ++l)
        {
            // The sizes of a level are asked for rather than computed, as its three edges differ.
            D3DVOLUME_DESC Desc{};
            ASSERT_EQ(pVolumeFrom->GetLevelDesc(l, &Desc), D3D_OK);
            D3DLOCKED_BOX Locked{};
            ASSERT_EQ(pVolumeFrom->LockBox(l, &Locked, nullptr, 0), D3D_OK);
            for (TSU32 z = 0; z < Desc.Depth; ++z)
                for (TSU32 y = 0; y < Desc.Height; ++y)
                    for (TSU32 x = 0; x < 4 * Desc.Width; ++x)
                        static_cast<TSU8 *>(Locked.pBits)[z * Locked.SlicePitch + y * Locked.RowPitch + x] =
                            Pattern(l, z, y * 4 * Desc.Width + x);
            ASSERT_EQ(pVolumeFrom->UnlockBox(l), D3D_OK);
        }
        ASSERT_EQ(m_pDevice->UpdateTexture(pVolumeFrom, pVolumeTo), D3D_OK);
        // Source and target are both read back, so besides the contents this compares their sizes:
        // a level of other dimensions would give another number of bytes.
        for (TSU32 l = 0; l < 2; ++l)
            EXPECT_EQ(VolumeBytes(pVolumeTo, l), VolumeBytes(pVolumeFrom, l + 1)) << "level " << l;

        IDirect3DTexture9 * pPlain = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pPlain, nullptr), D3D_OK);
        IDirect3DCubeTexture9 * pCubeOther = nullptr;
        ASSERT_EQ(m_pDevice->CreateCubeTexture(4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &pCubeOther, nullptr), D3D_OK);
        // Taken before the refused updates, to show afterwards that none of them wrote into the
        // target, one of them being an update of this volume into itself.
        std::vector<TSU8> const arrBefore = VolumeBytes(pVolumeTo, 0);
        struct SBad
        {
            char const * m_pcName;
            HRESULT      m_Result;
        };
        // The updates are carried out while this table is filled. Each breaks one rule: another
        // kind of texture, another format, the wrong pools, or sizes that no source level has.
        SBad const arrBad[] = {
            {"a cube into a plain texture", m_pDevice->UpdateTexture(pCubeFrom, pPlain)},
            {"a cube between formats", m_pDevice->UpdateTexture(pCubeFrom, pCubeOther)},
            {"a cube the wrong way", m_pDevice->UpdateTexture(pCubeTo, pCubeFrom)},
            {"a volume into a cube", m_pDevice->UpdateTexture(pVolumeFrom, pCubeTo)},
            {"a volume the wrong way", m_pDevice->UpdateTexture(pVolumeTo, pVolumeFrom)},
            {"a volume of sizes the source lacks", m_pDevice->UpdateTexture(pVolumeFrom, pFlat)},
            {"a volume into itself", m_pDevice->UpdateTexture(pVolumeTo, pVolumeTo)},
        };
        for (SBad const & Bad : arrBad)
            EXPECT_EQ(Bad.m_Result, D3DERR_INVALIDCALL) << Bad.m_pcName;
        EXPECT_EQ(VolumeBytes(pVolumeTo, 0), arrBefore);
        // The common base interface is enough to release cubes, volumes and plain textures in one
        // loop.
        for (IUnknown * pObject :
             std::initializer_list<IUnknown *>{pCubeFrom, pCubeTo, pVolumeFrom, pVolumeTo, pFlat, pPlain, pCubeOther})
            pObject->Release();
    }

    TEST_F(D3D9RasterTest, SpriteBatchesDrawTheirTexturesWithoutRecordingDraws)
    {
        // A 2 x 2 texture drawn by a sprite at (4, 2) and again at (10, 2)
        // half transparent over grey: its texels on the pixels, blended by
        // their alpha; the device records no draw call of its own.
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
        TSU32 const arrTexels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu};
        for (TSU32 y = 0; y < 2; ++y)
            std::memcpy(static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch, arrTexels + 2 * y, 8);
        ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
        // Grey in all channels, so a translucent texel differs both from the plain texel and from
        // the background.
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080u, 1.0f, 0), D3D_OK);
        ID3DXSprite * pSprite = nullptr;
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), D3D_OK);
        // The counters are emptied after the set-up, so the zeros checked below speak of the
        // sprite's calls alone.
        d3d9::ClearCalls();
        ASSERT_EQ(pSprite->Begin(0), D3D_OK);
        D3DVECTOR const First = {4, 2, 0}, Second = {10, 2, 0};
        ASSERT_EQ(pSprite->Draw(pTexture, nullptr, nullptr, &First, 0xFFFFFFFFu), D3D_OK);
        // Flush sends the first quad and keeps the batch open; the second one waits for End. Both
        // ways of drawing are thus covered.
        ASSERT_EQ(pSprite->Flush(), D3D_OK);
        ASSERT_EQ(pSprite->Draw(pTexture, nullptr, nullptr, &Second, 0x80FFFFFFu), D3D_OK);
        ASSERT_EQ(pSprite->End(), D3D_OK);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 0u);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitive), 0u);
        TSF32 const fHalf = static_cast<TSF32>(0x80) / 255.0f;
        auto        Blend = [&](TSU32 a_u32Texel, TSF32 a_fAlpha)
        {
            // The texel's alpha times the colour's, over grey.
            TSF32 const a   = (static_cast<TSF32>(a_u32Texel >> 24) / 255.0f) * a_fAlpha;
            TSU32       u32 = 0;
            for (TSU32 c = 0; c < 3; ++c)
            {
                // Channel c sits at bit 16 - 8 * c: red at 16, green at 8, blue at 0. The same
                // shift puts the result back.
                TSF32 const fSrc = static_cast<TSF32>((a_u32Texel >> (16 - 8 * c)) & 0xFF) / 255.0f;
                TSF32 const fDst = static_cast<TSF32>(0x80) / 255.0f;
                u32 |= Unit8(fSrc * a + fDst * (1.0f - a)) << (16 - 8 * c);
            }
            return u32;
        };
        for (TSU32 y = 0; y < 2; ++y)
            for (TSU32 x = 0; x < 2; ++x)
            {
                TSU32 const u32Texel = arrTexels[y * 2 + x];
                // A texel of no alpha fails the sprite's alpha test: grey.
                EXPECT_EQ(Pixel(4 + x, 2 + y), u32Texel >> 24 ? u32Texel & 0xFFFFFFu : 0x808080u) << x << ", " << y;
                EXPECT_EQ(Pixel(10 + x, 2 + y), u32Texel >> 24 ? Blend(u32Texel, fHalf) : 0x808080u) << x << ", " << y;
            }
        // The columns right after and right before the first quad, which show that it covers
        // exactly two pixels in a row and is not shifted.
        EXPECT_EQ(Pixel(6, 2), 0x808080u);
        EXPECT_EQ(Pixel(3, 2), 0x808080u);
        pSprite->Release();
        pTexture->Release();
    }

    TEST_F(D3D9RasterTest, FontTextDrawsItsGlyphsFromTheSheets)
    {
        // "AB" at the top left without a sprite, and a space: each visible
        // glyph is its black box from the sheet (an outline) a cell advance
        // apart, below the leading; its transparent inside leaves the
        // target alone.
        ID3DXFont * pFont = nullptr;
        ASSERT_EQ(D3DXCreateFontA(m_pDevice, 0, 0, 400, D3DX_DEFAULT, 0, 1, 0, 4, 0x30, nullptr, &pFont), D3D_OK);
        tagRECT  Box{};
        tagPOINT Cell{};
        // Every visible glyph's box has the same size: the first one found.
        for (TSU32 g = 0; g < 128 && Box.right == Box.left; ++g)
            EXPECT_EQ(pFont->GetGlyphData(g, nullptr, &Box, &Cell), D3D_OK);
        // The box is a rectangle in the glyph sheet, and its width and height are also the size on
        // screen, since text is drawn unscaled.
        TSI32 const iW = Box.right - Box.left, iH = Box.bottom - Box.top;
        // At 3 or more in each direction the outline encloses at least one pixel, so the
        // transparent inside is really tested.
        EXPECT_GT(iW, 2);
        EXPECT_GT(iH, 2);
        tagRECT Rect = {0, 0, 64, 32};
        // A count of -1 means that the text ends at its terminating zero. The return value is the
        // height of the text, which has to be positive for text that was drawn.
        EXPECT_GT(pFont->DrawTextA(nullptr, "A B", -1, &Rect, 0, 0xFFFFFFFFu), 0);
        std::vector<TSU32> arrExpected(64 * 32, 0);
        // The positions of the two letters in "A B", counted in cells; the space at 1 takes up its
        // advance and draws nothing.
        for (TSI32 k : {0, 2})
            for (TSI32 y = 0; y < iH; ++y)
                for (TSI32 x = 0; x < iW; ++x)
                {
                    // The box begins one pixel in from its cell in both directions. Cell.x is used
                    // as the advance from one glyph to the next and Cell.y as the distance down
                    // from the top of the line.
                    TSI32 const px = 1 + k * Cell.x + x, py = 1 + Cell.y + y;
                    // Only the border of the box is expected white. The limits keep the index
                    // within the image when a glyph reaches past the 64 x 32 target, where the
                    // drawn text is cut off as well.
                    if ((x == 0 || y == 0 || x == iW - 1 || y == iH - 1) && px < 64 && py < 32)
                        arrExpected[static_cast<std::size_t>(py) * 64 + px] = 0xFFFFFFu;
                }
        EXPECT_EQ(Image(), arrExpected);
        pFont->Release();
    }
} // namespace
