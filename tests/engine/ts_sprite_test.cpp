// The sprite batcher on the Direct3D stand-in: placement, tiling and
// clipping of quads, texture coordinates, the transform, sorting, and the
// batches, buffers and draw calls it makes, read from the device's log.

#include "engine/components/gui/ts_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "bedrock/math/ts_vector.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    class SpriteTest : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
        }

        void TearDown() override
        {
            m_Sprite.Destroy();
            for (eCGfxImageData * pImage : m_arrImages)
                pImage->ReleaseReference();
            m_arrImages.clear();
            GfxAdminTest::TearDown();
        }

        eCGfxImageData * Image(TSU32 a_u32Width, TSU32 a_u32Height)
        {
            G::eSGfxLayersDesc Desc;
            Desc.m_u32Width         = a_u32Width;
            Desc.m_u32Height        = a_u32Height;
            Desc.m_u32MipLevels     = 1;
            Desc.m_enuFormat        = G::eEColorFormat_A8R8G8B8;
            Desc.m_enuPool          = G::eEPoolType_Managed;
            eCGfxImageData * pImage = new eCGfxImageData;
            EXPECT_EQ(pImage->Create(Desc), bEResult_Ok);
            m_arrImages.push_back(pImage);
            return pImage;
        }

        struct SDraw
        {
            TSI32 m_iBaseVertex;
            TSU32 m_u32StartIndex;
            TSU32 m_u32Primitives;
        };

        // The indexed draws of the log, in order.
        static std::vector<SDraw> Draws()
        {
            std::vector<SDraw> arrDraws;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
                if (Record.m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                    arrDraws.push_back({static_cast<TSI32>(Record.m_arrArgs[1]),
                                        static_cast<TSU32>(Record.m_arrArgs[2]),
                                        static_cast<TSU32>(Record.m_arrArgs[3])});
            }
            return arrDraws;
        }

        // The vertices of the buffer's first sprites.
        std::vector<eCSpriteMesh::SVertex> Vertices(TSU32 a_u32Sprites)
        {
            std::vector<eCSpriteMesh::SVertex> arrOut(a_u32Sprites * 4);
            TSU8 *                             pBytes = nullptr;
            eCGfxVertexData *                  pData  = m_Sprite.AccessMesh().GetVertexData();
            if (!pData || pData->LockBuffer(0, a_u32Sprites * 96, 0, &pBytes) != bEResult_Ok || !pBytes)
                return {};
            std::memcpy(arrOut.data(), pBytes, arrOut.size() * sizeof(eCSpriteMesh::SVertex));
            pData->UnlockBuffer();
            return arrOut;
        }

        eCSprite                      m_Sprite;
        std::vector<eCGfxImageData *> m_arrImages;
    };

    TEST_F(SpriteTest, QuadsArePlacedStretchedOrTiledByTheirFlags)
    {
        eCGfxImageData * p16 = Image(16, 16);
        eCGfxImageData * p30 = Image(30, 10);
        struct SQuad
        {
            TSF32 m_fLeft, m_fTop, m_fRight, m_fBottom;
        };
        struct SCase
        {
            char const *       m_pcName;
            eCGfxImageData *   m_pImage;
            tagRECT            m_Destination;
            TSU32              m_u32Flags;
            std::vector<SQuad> m_arrQuads;
        };
        SCase const arrCases[] = {
            {"centred", p16, {0, 0, 100, 50}, 2 | 16, {{42, 17, 58, 33}}},
            {"left top", p16, {10, 20, 100, 50}, 0, {{10, 20, 26, 36}}},
            {"right bottom", p16, {0, 0, 100, 50}, 1 | 8, {{84, 34, 100, 50}}},
            {"stretched", p16, {5, 6, 100, 50}, 3 | 24, {{5, 6, 100, 50}}},
            {"tiled across",
             p30,
             {0, 0, 100, 10},
             4 | 24,
             {{0, 0, 30, 10}, {30, 0, 60, 10}, {60, 0, 90, 10}, {90, 0, 100, 10}}},
            {"tiled both",
             p16,
             {0, 0, 20, 20},
             4 | 32,
             {{0, 0, 16, 16}, {16, 0, 20, 16}, {0, 16, 16, 20}, {16, 16, 20, 20}}},
            {"dropped across the left", p16, {0, 0, 10, 30}, 1 | 0x100, {}},
            {"dropped across the top", p16, {0, 0, 30, 10}, 8 | 0x200, {}},
            {"unclipped", p16, {0, 0, 10, 10}, 0xC00, {{0, 0, 16, 16}}},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            ASSERT_TRUE(m_Sprite.DrawQuad(Case.m_pImage, nullptr, Case.m_Destination, 0xFFFFFFFF, Case.m_u32Flags));
            ASSERT_EQ(m_Sprite.GetRecordCount(), static_cast<TSI32>(Case.m_arrQuads.size()));
            for (TSI32 i = 0; i < m_Sprite.GetRecordCount(); ++i)
            {
                eCSprite::SRecord const & Record = m_Sprite.GetRecord(i);
                SQuad const &             Quad   = Case.m_arrQuads[static_cast<std::size_t>(i)];
                EXPECT_FLOAT_EQ(Record.m_arrCorners[0][0], Quad.m_fLeft);
                EXPECT_FLOAT_EQ(Record.m_arrCorners[0][1], Quad.m_fTop);
                EXPECT_FLOAT_EQ(Record.m_arrCorners[3][0], Quad.m_fRight);
                EXPECT_FLOAT_EQ(Record.m_arrCorners[3][1], Quad.m_fBottom);
                EXPECT_EQ(Record.GetImage(), Case.m_pImage);
            }
            m_Sprite.Destroy();
        }

        // The last tile of the row is cut to 10 of 30 pixels, and so is its u
        // range.
        ASSERT_TRUE(m_Sprite.DrawQuad(p30, nullptr, tagRECT{0, 0, 100, 10}, 0xFFFFFFFF, 4 | 24));
        eCSprite::SRecord const & First = m_Sprite.GetRecord(0);
        eCSprite::SRecord const & Last  = m_Sprite.GetRecord(3);
        EXPECT_FLOAT_EQ(Last.m_fU0, First.m_fU0);
        EXPECT_FLOAT_EQ(Last.m_fU1, First.m_fU0 + (First.m_fU1 - First.m_fU0) * 10.0f / 30.0f);
        m_Sprite.Destroy();
    }

    TEST_F(SpriteTest, BadPlacementsAndImagesFailWithoutAppending)
    {
        eCGfxImageData * pImage = Image(16, 16);
        for (TSU32 u32Flags : {5u, 6u, 7u, 40u, 48u, 56u, 5u | 40u})
        {
            EXPECT_FALSE(m_Sprite.DrawQuad(pImage, nullptr, tagRECT{0, 0, 50, 50}, 0, u32Flags)) << u32Flags;
        }
        tagRECT const Empty = {4, 4, 4, 8};
        EXPECT_FALSE(m_Sprite.DrawQuad(pImage, &Empty, tagRECT{0, 0, 50, 50}, 0, 0));
        EXPECT_FALSE(m_Sprite.DrawQuad(nullptr, nullptr, tagRECT{0, 0, 50, 50}, 0, 0));
        eCGfxImageData Unmade;
        EXPECT_FALSE(m_Sprite.DrawQuad(&Unmade, nullptr, tagRECT{0, 0, 50, 50}, 0, 0));
        // A tiling of a billion quads is refused instead of filling memory.
        EXPECT_FALSE(m_Sprite.DrawQuad(pImage, nullptr, tagRECT{-2000000000, 0, 2000000000, 16}, 0, 4));
        EXPECT_EQ(m_Sprite.GetRecordCount(), 0);
        // Sizes that are not positive draw nothing and succeed.
        EXPECT_TRUE(m_Sprite.Draw(pImage, 10, 10, 0, 5, 0, 0, 1, 1, 0, 0));
        EXPECT_TRUE(m_Sprite.Draw(pImage, 10, 10, 5, -1, 0, 0, 1, 1, 0, 0));
        EXPECT_TRUE(m_Sprite.Draw(pImage, 10, 10, std::nanf(""), 5, 0, 0, 1, 1, 0, 0));
        EXPECT_EQ(m_Sprite.GetRecordCount(), 0);
    }

    TEST_F(SpriteTest, TextureCoordinatesTakeTheHalfTexelOffset)
    {
        eCGfxImageData * pImage = Image(64, 32);
        TSF32            fU0, fV0, fU1, fV1;
        TSI32            iWidth, iHeight;
        tagRECT const    Source = {0, 0, 32, 16};
        ASSERT_TRUE(eCSprite::CalcUV(pImage, &Source, fU0, fV0, fU1, fV1, iWidth, iHeight));
        EXPECT_FLOAT_EQ(fU0, 0.5f / 64);
        EXPECT_FLOAT_EQ(fV0, 0.5f / 32);
        EXPECT_FLOAT_EQ(fU1, 32.5f / 64);
        EXPECT_FLOAT_EQ(fV1, 16.5f / 32);
        EXPECT_EQ(iWidth, 32);
        EXPECT_EQ(iHeight, 16);
        ASSERT_TRUE(eCSprite::CalcUV(pImage, nullptr, fU0, fV0, fU1, fV1, iWidth, iHeight));
        EXPECT_FLOAT_EQ(fU1, 1.0f + 0.5f / 64);
        EXPECT_FLOAT_EQ(fV1, 1.0f + 0.5f / 32);
        EXPECT_EQ(iWidth, 64);
        EXPECT_FALSE(eCSprite::CalcUV(nullptr, nullptr, fU0, fV0, fU1, fV1, iWidth, iHeight));

        // Clipping moves u and v by the share of the source cut away.
        // A 32 x 16 source at the right and bottom of a 20 x 10 destination
        // loses 12 columns and 6 rows.
        ASSERT_TRUE(m_Sprite.DrawQuad(pImage, &Source, tagRECT{0, 0, 20, 10}, 0, 1 | 8));
        eCSprite::SRecord const & Record = m_Sprite.GetRecord(0);
        EXPECT_FLOAT_EQ(Record.m_arrCorners[0][0], 0.0f);
        EXPECT_FLOAT_EQ(Record.m_arrCorners[0][1], 0.0f);
        EXPECT_FLOAT_EQ(Record.m_fU0, 0.5f / 64 + (32.0f / 64) * 12 / 32);
        EXPECT_FLOAT_EQ(Record.m_fV0, 0.5f / 32 + (16.0f / 32) * 6 / 16);
        EXPECT_FLOAT_EQ(Record.m_fU1, 32.5f / 64);
    }

    // A rectangle quad is recorded with the very corners its placement
    // about the centre gives (at the destination's top left and inside it,
    // under a plain transform, as most are drawn, and otherwise: placed to
    // the right, turned, far out where a float no longer holds every
    // integer); a flush writes each record's four vertices with their own
    // corner, the depth, the colour and their texture coordinates.
    TEST_F(SpriteTest, RectangleQuadsTakeTheCentrePlacementsCornersAndFlushEveryVertexField)
    {
        ASSERT_TRUE(m_Sprite.Begin(0));
        eCGfxImageData * pImage = Image(32, 16);
        TSF32            fU0, fV0, fU1, fV1;
        TSI32            iWidth, iHeight;
        ASSERT_TRUE(eCSprite::CalcUV(pImage, nullptr, fU0, fV0, fU1, fV1, iWidth, iHeight));
        bCMatrix Depth;
        Depth.SetIdentity();
        Depth.AccessElement(3, 2) = 7.0f;
        bCMatrix Turn             = Depth;
        Turn.AccessElement(0, 0)  = 0.0f;
        Turn.AccessElement(0, 1)  = 1.0f;
        Turn.AccessElement(1, 0)  = -1.0f;
        Turn.AccessElement(1, 1)  = 0.0f;
        struct SCase
        {
            bCMatrix const * m_pTransform;
            tagRECT          m_Destination;
            TSU32            m_u32Flags;
            TSF32            m_arrPlace[4]; // left, top, right, bottom
        };
        SCase const arrCases[] = {
            {&Depth, {10, 20, 100, 200}, 0, {10, 20, 42, 36}},
            {&Depth, {-40, -30, 0, 0}, 0x1000, {-40, -30, -8, -14}},
            {nullptr, {0, 0, 32, 16}, 0, {0, 0, 32, 16}},
            {&Depth, {16777210, 3, 16777300, 40}, 0, {16777210, 3, 16777242, 19}},
            // Edges whose 32-bit sums overflow, and a quad that fills its
            // destination exactly, on both sides of the bound of 2^22.
            {&Depth, {2147483600, 3, 2147483647, 40}, 0, {2147483600.0f, 3, 2147483632.0f, 19}},
            {&Depth,
             {-2147483647 - 1, -2147483647 - 1, 0, 0},
             0,
             {-2147483648.0f, -2147483648.0f, -2147483616.0f, -2147483632.0f}},
            {&Depth, {-4194303, -4194303, 0, 0}, 0, {-4194303, -4194303, -4194271, -4194287}},
            {&Depth, {4194200, 4194272, 4194232, 4194288}, 0, {4194200, 4194272, 4194232, 4194288}},
            {&Depth, {4194272, 4194288, 4194304, 4194304}, 0, {4194272, 4194288, 4194304, 4194304}},
            {&Depth, {10, 20, 100, 200}, 1, {68, 20, 100, 36}},
            {&Turn, {10, 20, 100, 200}, 0, {10, 20, 42, 36}},
            // Stretched across, down or both (27, the module's default),
            // also smaller than the image, with a blend, turned, and with
            // edges on both sides of the bound of 2^22 and far out.
            {&Depth, {10, 20, 100, 200}, 27, {10, 20, 100, 200}},
            {&Depth, {10, 20, 100, 200}, 3, {10, 20, 100, 36}},
            {&Depth, {10, 20, 100, 200}, 24, {10, 20, 42, 200}},
            {nullptr, {-3, -2, 7, 5}, 0x1000 | 27, {-3, -2, 7, 5}},
            {&Depth, {-4194303, -4194303, 4194303, 4194303}, 27, {-4194303, -4194303, 4194303, 4194303}},
            {&Depth, {-4194304, 1, 4194304, 9}, 27, {-4194304, 1, 4194304, 9}},
            {&Depth, {-5, 4194290, 100, 4194304}, 24, {-5, 4194290, 27, 4194304}},
            {&Depth, {16777210, 3, 16777300, 40}, 27, {16777210, 3, 16777300, 40}},
            {&Depth, {4194200, 7, 4194400, 30}, 3, {4194200, 7, 4194400, 23}},
            {&Turn, {10, 20, 100, 200}, 27, {10, 20, 100, 200}},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_Destination.left);
            m_Sprite.SetTransform(Case.m_pTransform);
            ASSERT_TRUE(m_Sprite.DrawQuad(pImage, nullptr, Case.m_Destination, 0xFF102030, Case.m_u32Flags));
            // The GUI's entry, which tries the stretched line first: the same
            // record.
            ASSERT_TRUE(m_Sprite.DrawFittedQuad(pImage, nullptr, Case.m_Destination, 0xFF102030, Case.m_u32Flags));
            ASSERT_TRUE(m_Sprite.DrawQuad(pImage, Case.m_arrPlace[0], Case.m_arrPlace[1], Case.m_arrPlace[2],
                                          Case.m_arrPlace[3], fU0, fV0, fU1, fV1, 0xFF102030,
                                          Case.m_u32Flags & eCSprite::ms_u32BlendMask));
            TSI32 const               iLast  = m_Sprite.GetRecordCount() - 1;
            eCSprite::SRecord const & Rect   = m_Sprite.GetRecord(iLast - 2);
            eCSprite::SRecord const & Fitted = m_Sprite.GetRecord(iLast - 1);
            eCSprite::SRecord const & Corner = m_Sprite.GetRecord(iLast);
            for (eCSprite::SRecord const * pOther : {&Fitted, &Corner})
            {
                EXPECT_EQ(std::memcmp(Rect.m_arrCorners, pOther->m_arrCorners, sizeof(Rect.m_arrCorners)), 0);
                EXPECT_EQ(std::memcmp(&Rect.m_fU0, &pOther->m_fU0, 5 * sizeof(TSF32)), 0); // u, v and the depth
            }
            EXPECT_EQ(Fitted.GetImage(), pImage);
            EXPECT_EQ(Fitted.m_u32Color, 0xFF102030u);
            EXPECT_EQ(Fitted.GetBlend(), Case.m_u32Flags & eCSprite::ms_u32BlendMask);
            EXPECT_EQ(Rect.GetImage(), pImage);
            EXPECT_EQ(Rect.m_u32Color, 0xFF102030u);
            EXPECT_EQ(Rect.GetBlend(), Case.m_u32Flags & eCSprite::ms_u32BlendMask);
            EXPECT_EQ(Rect.m_fDepth, Case.m_pTransform ? 7.0f : 0.0f);
        }
        // A stretch over an empty or inverted destination draws nothing, as
        // the placement about the centre gives it no size.
        m_Sprite.SetTransform(nullptr);
        for (tagRECT const & Empty : {tagRECT{10, 20, 10, 200}, tagRECT{10, 20, 100, 20}, tagRECT{10, 20, 5, 200}})
            for (TSU32 u32Flags : {3u, 24u, 27u})
            {
                if ((u32Flags == 3 && Empty.right > Empty.left) || (u32Flags == 24 && Empty.bottom > Empty.top))
                    continue; // the empty axis is not stretched
                TSI32 const iBefore = m_Sprite.GetRecordCount();
                EXPECT_TRUE(m_Sprite.DrawQuad(pImage, nullptr, Empty, 0xFF102030, u32Flags));
                EXPECT_TRUE(m_Sprite.DrawFittedQuad(pImage, nullptr, Empty, 0xFF102030, u32Flags));
                EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore) << Empty.right << " " << Empty.bottom << " " << u32Flags;
            }
        std::vector<eCSprite::SRecord> arrRecords;
        for (TSI32 i = 0; i < m_Sprite.GetRecordCount(); ++i)
            arrRecords.push_back(m_Sprite.GetRecord(i));
        m_Sprite.Flush();
        std::vector<eCSpriteMesh::SVertex> const arrVertices = Vertices(static_cast<TSU32>(arrRecords.size()));
        ASSERT_EQ(arrVertices.size(), arrRecords.size() * 4);
        for (std::size_t r = 0; r < arrRecords.size(); ++r)
        {
            eCSprite::SRecord const & Record = arrRecords[r];
            // Top-left, top-right, bottom-right, bottom-left.
            TSI32 const arrCorner[4] = {0, 1, 3, 2};
            TSF32 const arrU[4]      = {Record.m_fU0, Record.m_fU1, Record.m_fU1, Record.m_fU0};
            TSF32 const arrV[4]      = {Record.m_fV0, Record.m_fV0, Record.m_fV1, Record.m_fV1};
            for (TSI32 v = 0; v < 4; ++v)
            {
                SCOPED_TRACE(r * 4 + static_cast<std::size_t>(v));
                eCSpriteMesh::SVertex const & Vertex = arrVertices[r * 4 + static_cast<std::size_t>(v)];
                EXPECT_EQ(Vertex.m_fX, Record.m_arrCorners[arrCorner[v]][0]);
                EXPECT_EQ(Vertex.m_fY, Record.m_arrCorners[arrCorner[v]][1]);
                EXPECT_EQ(Vertex.m_fZ, Record.m_fDepth);
                EXPECT_EQ(Vertex.m_u32Color, Record.m_u32Color);
                EXPECT_EQ(Vertex.m_fU, arrU[v]);
                EXPECT_EQ(Vertex.m_fV, arrV[v]);
            }
        }
        m_Sprite.End();
    }

    // The rectangle quad's short line holds only for the image size and
    // source its texture coordinates were last made for: quads that change
    // either from one to the next, or repeat them, must each get their own.
    TEST_F(SpriteTest, RectangleQuadsOfChangingSizesAndSourcesEachTakeTheirOwnCoordinates)
    {
        ASSERT_TRUE(m_Sprite.Begin(0));
        eCGfxImageData * pWide  = Image(32, 16);
        eCGfxImageData * pWide2 = Image(32, 16);
        eCGfxImageData * pThin  = Image(8, 16);
        eCGfxImageData * pSmall = Image(8, 8);
        tagRECT const    Part{2, 1, 6, 7};
        tagRECT const    Other{0, 0, 4, 7};
        struct SCase
        {
            eCGfxImageData * m_pImage;
            tagRECT const *  m_pSource;
        };
        SCase const arrCases[] = {{pWide, nullptr},  {pWide2, nullptr}, {pThin, nullptr},
                                  {pSmall, nullptr}, {pSmall, &Part},   {pSmall, &Part},
                                  {pWide, &Part},    {pWide, &Other},   {pWide, nullptr}};
        for (TSI32 iRound = 0; iRound < 2; ++iRound)
            for (SCase const & Case : arrCases)
            {
                SCOPED_TRACE(m_Sprite.GetRecordCount());
                TSF32 fU0, fV0, fU1, fV1;
                TSI32 iWidth, iHeight;
                ASSERT_TRUE(eCSprite::CalcUV(Case.m_pImage, Case.m_pSource, fU0, fV0, fU1, fV1, iWidth, iHeight));
                tagRECT const Destination{5, 9, 200, 200};
                ASSERT_TRUE(m_Sprite.DrawQuad(Case.m_pImage, Case.m_pSource, Destination, 0xFF00FF00, 0));
                eCSprite::SRecord const & Record           = m_Sprite.GetRecord(m_Sprite.GetRecordCount() - 1);
                TSF32 const               arrCorners[4][2] = {{5.0f, 9.0f},
                                                              {static_cast<TSF32>(5 + iWidth), 9.0f},
                                                              {5.0f, static_cast<TSF32>(9 + iHeight)},
                                                              {static_cast<TSF32>(5 + iWidth), static_cast<TSF32>(9 + iHeight)}};
                EXPECT_EQ(std::memcmp(Record.m_arrCorners, arrCorners, sizeof(arrCorners)), 0);
                EXPECT_EQ(Record.m_fU0, fU0);
                EXPECT_EQ(Record.m_fV0, fV0);
                EXPECT_EQ(Record.m_fU1, fU1);
                EXPECT_EQ(Record.m_fV1, fV1);
                EXPECT_EQ(Record.GetImage(), Case.m_pImage);
            }
        EXPECT_EQ(m_Sprite.GetRecordCount(), 18);
        m_Sprite.End();
    }

    TEST_F(SpriteTest, TheTransformTurnsEachQuadAboutItsOwnCentre)
    {
        eCGfxImageData * pImage = Image(8, 8);
        bCMatrix         Turn;
        Turn.SetIdentity();
        // A quarter turn: x goes to y, y to -x; the translation moves
        // nothing but the depth.
        Turn.AccessElement(0, 0) = 0.0f;
        Turn.AccessElement(0, 1) = 1.0f;
        Turn.AccessElement(1, 0) = -1.0f;
        Turn.AccessElement(1, 1) = 0.0f;
        Turn.AccessElement(3, 0) = 500.0f;
        Turn.AccessElement(3, 1) = 700.0f;
        Turn.AccessElement(3, 2) = 3.0f;
        m_Sprite.SetTransform(&Turn);
        ASSERT_TRUE(m_Sprite.Draw(pImage, 10, 20, 4, 2, 0, 0, 1, 1, 0, 0));
        eCSprite::SRecord const & Record = m_Sprite.GetRecord(0);
        // Top-left (-4, -2) becomes (2, -4) around the centre.
        EXPECT_FLOAT_EQ(Record.m_arrCorners[0][0], 12.0f);
        EXPECT_FLOAT_EQ(Record.m_arrCorners[0][1], 16.0f);
        // Bottom-right (4, 2) becomes (-2, 4).
        EXPECT_FLOAT_EQ(Record.m_arrCorners[3][0], 8.0f);
        EXPECT_FLOAT_EQ(Record.m_arrCorners[3][1], 24.0f);
        EXPECT_FLOAT_EQ(Record.m_fDepth, 3.0f);
        m_Sprite.SetTransform(nullptr);
        EXPECT_TRUE(m_Sprite.GetTransform() == bCMatrix::GetIdentity());

        // The point form: the source's centre point lands on the position.
        bCVector const Centre(4, 4, 0), Position(100, 50, 0);
        ASSERT_TRUE(m_Sprite.Draw(pImage, nullptr, &Centre, &Position, 0, 0));
        EXPECT_FLOAT_EQ(m_Sprite.GetRecord(1).m_arrCorners[0][0], 96.0f);
        EXPECT_FLOAT_EQ(m_Sprite.GetRecord(1).m_arrCorners[3][1], 54.0f);
    }

    TEST_F(SpriteTest, BeginMakesThePixelProjectionTheBuffersAndTheEffect)
    {
        EXPECT_FALSE(m_Sprite.AccessMesh().GetVertexData());
        ASSERT_TRUE(m_Sprite.Begin(0));
        // Viewport pixels: its top-left corner to (-1, 1).
        G::eSGfxViewport Viewport{};
        Mixer().GetViewport(Viewport);
        bCMatrix const & P = m_Sprite.GetProjection();
        EXPECT_FLOAT_EQ(P.GetElement(0, 0), 2.0f / static_cast<TSF32>(Viewport.m_Rect.GetWidth()));
        EXPECT_FLOAT_EQ(P.GetElement(1, 1), -2.0f / static_cast<TSF32>(Viewport.m_Rect.GetHeight()));
        EXPECT_FLOAT_EQ(P.GetElement(3, 0), -1.0f);
        EXPECT_FLOAT_EQ(P.GetElement(3, 1), 1.0f);

        eCSpriteMesh & Mesh = m_Sprite.AccessMesh();
        EXPECT_EQ(Mesh.GetCapacity(), 4096u);
        G::eSGfxIndexBufDesc IndexDesc;
        ASSERT_EQ(Mesh.GetIndexData()->GetBufferDescription(IndexDesc), bEResult_Ok);
        EXPECT_EQ(IndexDesc.m_u32Size, 49152u);
        EXPECT_EQ(IndexDesc.m_u32Format, 101u);
        EXPECT_STREQ(IndexDesc.m_pcLabel, "eCSpriteMesh::CreateIndexBuffer");
        G::eSGfxVertexBufDesc VertexDesc;
        ASSERT_EQ(Mesh.GetVertexData()->GetBufferDescription(VertexDesc), bEResult_Ok);
        EXPECT_EQ(VertexDesc.m_u32Size, 4096u * 96u);
        EXPECT_EQ(VertexDesc.m_u32Stride, 24u);
        EXPECT_STREQ(VertexDesc.m_pcLabel, "eCSpriteMesh::CreateVertexBuffer");

        // The index pattern: i, i + 2, i + 3, i, i + 1, i + 2 per sprite.
        TSU8 * pBytes = nullptr;
        ASSERT_EQ(Mesh.GetIndexData()->LockBuffer(0, 49152, 0, &pBytes), bEResult_Ok);
        TSU16 const * pIndices   = reinterpret_cast<TSU16 const *>(pBytes);
        TSU16 const   arrFirst[] = {0, 2, 3, 0, 1, 2, 4, 6, 7, 4, 5, 6};
        for (TSU32 i = 0; i < 12; ++i)
            EXPECT_EQ(pIndices[i], arrFirst[i]) << i;
        EXPECT_EQ(pIndices[4095 * 6 + 2], 4095 * 4 + 3);
        Mesh.GetIndexData()->UnlockBuffer();

        // The effect of our source, with its two parameters.
        eCGfxEffect * pEffect = m_Sprite.AccessEffect().GetEffect();
        ASSERT_NE(pEffect, nullptr);
        EXPECT_NE(pEffect->GetParameterByName("g_mWorldViewProj"), nullptr);
        EXPECT_NE(pEffect->GetParameterByName("g_texDiffuse"), nullptr);
        m_Sprite.End();

        // The device lost: only the buffers go; the reset makes them again.
        m_Sprite.OnLostDevice();
        EXPECT_EQ(Mesh.GetVertexData(), nullptr);
        EXPECT_EQ(Mesh.GetIndexData(), nullptr);
        m_Sprite.OnResetDevice();
        EXPECT_NE(Mesh.GetVertexData(), nullptr);
    }

    TEST_F(SpriteTest, OneDrawPerRunOfTextureAndBlendAndTextureSortGroupsThem)
    {
        eCGfxImageData * pA = Image(8, 8);
        eCGfxImageData * pB = Image(8, 8);
        struct SCase
        {
            TSU32 m_u32Begin;
            TSU32 m_u32Draws;
        };
        for (SCase const & Case : {SCase{0, 8}, SCase{0x20, 2}})
        {
            SCOPED_TRACE(Case.m_u32Begin);
            ASSERT_TRUE(m_Sprite.Begin(Case.m_u32Begin));
            // B made after A: the texture sort puts A's batch first.
            for (TSI32 i = 0; i < 8; ++i)
                m_Sprite.DrawQuad(i % 2 ? pA : pB, 0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFF, 0);
            d3d9::ClearCalls();
            m_Sprite.End();
            std::vector<SDraw> const arrDraws = Draws();
            ASSERT_EQ(arrDraws.size(), Case.m_u32Draws);
            TSU32 u32Primitives = 0;
            for (SDraw const & Draw : arrDraws)
            {
                EXPECT_EQ(Draw.m_iBaseVertex, static_cast<TSI32>(u32Primitives * 2));
                EXPECT_EQ(Draw.m_u32StartIndex, 0u);
                u32Primitives += Draw.m_u32Primitives;
            }
            EXPECT_EQ(u32Primitives, 16u);
        }
    }

    TEST_F(SpriteTest, ABlendChangeEndsTheBatchBeforeATextureChange)
    {
        eCGfxImageData * pA = Image(8, 8);
        eCGfxImageData * pB = Image(8, 8);
        ASSERT_TRUE(m_Sprite.Begin(0));
        m_Sprite.DrawQuad(pA, 0, 0, 8, 8, 0, 0, 1, 1, 0, 0);
        m_Sprite.DrawQuad(pA, 0, 0, 8, 8, 0, 0, 1, 1, 0, 0);
        m_Sprite.DrawQuad(pB, 0, 0, 8, 8, 0, 0, 1, 1, 0, 0x1000); // both change
        m_Sprite.DrawQuad(pB, 0, 0, 8, 8, 0, 0, 1, 1, 0, 0x5000); // blend only
        d3d9::ClearCalls();
        m_Sprite.Flush();
        // The blend factors and the draws, in the order the device saw them.
        std::vector<std::string> arrSeen;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const R = d3d9::GetCallLogEntry(i);
            if (R.m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                arrSeen.push_back("draw " + std::to_string(R.m_arrArgs[3]));
            else if (R.m_enuCall == d3d9::ECall::SetRenderState &&
                     (R.m_arrArgs[0] == D3DRS_SRCBLEND || R.m_arrArgs[0] == D3DRS_DESTBLEND ||
                      R.m_arrArgs[0] == D3DRS_ALPHABLENDENABLE))
                arrSeen.push_back(std::to_string(R.m_arrArgs[0]) + "=" + std::to_string(R.m_arrArgs[1]));
        }
        auto Index = [&](std::string const & a_strItem, std::size_t a_iFrom)
        {
            for (std::size_t i = a_iFrom; i < arrSeen.size(); ++i)
                if (arrSeen[i] == a_strItem)
                    return i;
            return arrSeen.size();
        };
        std::size_t const iFirst  = Index("draw 4", 0);
        std::size_t const iOneOne = Index("19=2", iFirst);
        std::size_t const iSecond = Index("draw 2", iOneOne);
        std::size_t const iOff    = Index("27=0", iSecond);
        std::size_t const iThird  = Index("draw 2", iOff);
        EXPECT_LT(iThird, arrSeen.size()) << ::testing::PrintToString(arrSeen);
        EXPECT_EQ(Draws().size(), 3u);
        m_Sprite.End();
    }

    TEST_F(SpriteTest, AFullBufferIsDrawnAndRewoundWithoutLosingASprite)
    {
        eCGfxImageData * pImage = Image(4, 4);
        ASSERT_TRUE(m_Sprite.Begin(0));
        TSU32 const u32Sprites = 4096 + 10;
        for (TSU32 i = 0; i < u32Sprites; ++i)
            m_Sprite.DrawQuad(pImage, 0, 0, 4, 4, 0, 0, 1, 1, i, 0);
        d3d9::ClearCalls();
        m_Sprite.Flush();
        std::vector<SDraw> const arrDraws = Draws();
        ASSERT_EQ(arrDraws.size(), 2u);
        EXPECT_EQ(arrDraws[0].m_u32Primitives, 8192u);
        EXPECT_EQ(arrDraws[1].m_iBaseVertex, 0);
        EXPECT_EQ(arrDraws[1].m_u32Primitives, 20u);
        // Each run of sprites goes in with one lock: the full buffer's with
        // discard, and after the rollover the rest again from the start with
        // discard.
        std::vector<d3d9::SCallRecord> arrLocks;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::VertexBuffer_Lock)
                arrLocks.push_back(d3d9::GetCallLogEntry(i));
        ASSERT_EQ(arrLocks.size(), 2u);
        EXPECT_EQ(arrLocks[0].m_arrArgs[0], 0u);
        EXPECT_EQ(arrLocks[0].m_arrArgs[1], 4096u * 96u);
        EXPECT_EQ(arrLocks[0].m_arrArgs[2], D3DLOCK_DISCARD);
        EXPECT_EQ(arrLocks[1].m_arrArgs[0], 0u);
        EXPECT_EQ(arrLocks[1].m_arrArgs[1], 10u * 96u);
        EXPECT_EQ(arrLocks[1].m_arrArgs[2], D3DLOCK_DISCARD);
        // The buffer's start holds the sprites after the rollover.
        std::vector<eCSpriteMesh::SVertex> const arrVertices = Vertices(10);
        ASSERT_EQ(arrVertices.size(), 40u);
        EXPECT_EQ(arrVertices[0].m_u32Color, 4096u);
        EXPECT_EQ(arrVertices[39].m_u32Color, 4105u);

        // A flush that finds sprites in the buffer appends behind them
        // without overwriting.
        m_Sprite.DrawQuad(pImage, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0);
        d3d9::ClearCalls();
        m_Sprite.Flush();
        arrLocks.clear();
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::VertexBuffer_Lock)
                arrLocks.push_back(d3d9::GetCallLogEntry(i));
        ASSERT_EQ(arrLocks.size(), 1u);
        EXPECT_EQ(arrLocks[0].m_arrArgs[0], 10u * 96u);
        EXPECT_EQ(arrLocks[0].m_arrArgs[2], D3DLOCK_NOOVERWRITE);
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(Draws()[0].m_iBaseVertex, 40);
        EXPECT_EQ(Draws()[0].m_u32StartIndex, 0u);
        m_Sprite.End();
    }

    TEST_F(SpriteTest, ABufferFillOfManyTexturesIsOneLockAndEachRunDrawsItsOwnPart)
    {
        // Textures alternating on every sprite: a draw each, in drawing
        // order, but the vertices of all of them written with one lock as
        // far as the buffer has room.
        eCGfxImageData * pA = Image(4, 4);
        eCGfxImageData * pB = Image(4, 4);
        struct SCase
        {
            TSU32 m_u32Sprites;
            TSU32 m_u32Locks;
        };
        for (SCase const & Case : {SCase{7, 1}, SCase{4096 + 10, 2}})
        {
            SCOPED_TRACE(Case.m_u32Sprites);
            ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);
            ASSERT_TRUE(m_Sprite.Begin(0));
            for (TSU32 i = 0; i < Case.m_u32Sprites; ++i)
                m_Sprite.DrawQuad(i % 2 ? pB : pA, 0, 0, 4, 4, 0, 0, 1, 1, i, 0);
            d3d9::ClearCalls();
            m_Sprite.End();
            m_pD3D->EndScene();
            EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::VertexBuffer_Lock), Case.m_u32Locks);
            TSU32 const u32Draws = d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive);
            EXPECT_EQ(u32Draws, Case.m_u32Sprites);
            // The log keeps its newest entries: the draws it holds are the
            // flush's last ones. Sprite n lies at its place in the buffer's
            // fill, one quad from its own four vertices.
            std::vector<d3d9::SCallRecord> arrDraws;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
                if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                    arrDraws.push_back(d3d9::GetCallLogEntry(i));
            ASSERT_FALSE(arrDraws.empty());
            ASSERT_LE(arrDraws.size(), u32Draws);
            for (std::size_t d = 0; d < arrDraws.size(); ++d)
            {
                TSU32 const u32Sprite = u32Draws - static_cast<TSU32>(arrDraws.size()) + static_cast<TSU32>(d);
                EXPECT_EQ(arrDraws[d].m_Result, D3D_OK) << "draw " << u32Sprite;
                EXPECT_EQ(arrDraws[d].m_arrArgs[1], (u32Sprite % 4096) * 4) << "draw " << u32Sprite;
                EXPECT_EQ(arrDraws[d].m_arrArgs[3], 2u) << "draw " << u32Sprite;
            }
            EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
            // The buffer's start holds the last fill, each sprite's corners
            // carrying its own colour.
            TSU32 const                              u32Last     = Case.m_u32Sprites % 4096;
            std::vector<eCSpriteMesh::SVertex> const arrVertices = Vertices(u32Last);
            ASSERT_EQ(arrVertices.size(), u32Last * 4);
            for (TSU32 v = 0; v < arrVertices.size(); ++v)
                EXPECT_EQ(arrVertices[v].m_u32Color, Case.m_u32Sprites - u32Last + v / 4) << "vertex " << v;
        }
    }

    TEST_F(SpriteTest, TheDeviceTakesEveryBatchWhereverItLiesInTheBuffer)
    {
        // A HUD frame draws many runs into one buffer: a run after the
        // first lies behind the others, and its draw must name indices
        // inside the vertices it hands over, or the device refuses it and
        // everything drawn after the first run is lost.
        eCGfxImageData * pA = Image(8, 8);
        eCGfxImageData * pB = Image(8, 8);
        struct SCase
        {
            char const * m_pcName;
            TSI32        m_iQuads;
            TSU32        m_u32Draws;
            bool         m_bFlushBetween;
        };
        SCase const arrCases[] = {
            {"texture changes", 6, 6, false},
            {"one texture, two flushes", 2, 2, true},
            {"a run of three behind a run of three", 6, 2, true},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            // Drawn in a scene, as a frame draws the HUD: the device checks
            // each draw's indices against the vertices it names.
            ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);
            ASSERT_TRUE(m_Sprite.Begin(0));
            d3d9::ClearCalls();
            for (TSI32 i = 0; i < Case.m_iQuads; ++i)
            {
                eCGfxImageData * pImage = Case.m_bFlushBetween ? pA : (i % 2 ? pA : pB);
                m_Sprite.DrawQuad(pImage, 0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFF, 0);
                if (Case.m_bFlushBetween && (i + 1) * 2 == Case.m_iQuads)
                    m_Sprite.Flush();
            }
            m_Sprite.End();
            m_pD3D->EndScene();
            TSU32 u32Draws = 0;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
                if (Record.m_enuCall != d3d9::ECall::DrawIndexedPrimitive)
                    continue;
                EXPECT_EQ(Record.m_Result, D3D_OK) << "draw " << u32Draws << " of base vertex " << Record.m_arrArgs[1];
                ++u32Draws;
            }
            EXPECT_EQ(u32Draws, Case.m_u32Draws);
            EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
        }
    }

    TEST_F(SpriteTest, DepthsSortByTheirIntegerPartStably)
    {
        eCGfxImageData * pImage = Image(4, 4);
        struct SCase
        {
            TSU32              m_u32Begin;
            std::vector<TSU32> m_arrColours; // drawn with depths 1.2, 0, 0.6, -0.5
        };
        for (SCase const & Case : {SCase{0x40, {1, 2, 3, 0}}, SCase{0x80, {0, 1, 2, 3}}, SCase{0, {0, 1, 2, 3}}})
        {
            SCOPED_TRACE(Case.m_u32Begin);
            ASSERT_TRUE(m_Sprite.Begin(Case.m_u32Begin));
            TSF32 const arrDepths[] = {1.2f, 0.0f, 0.6f, -0.5f};
            for (TSU32 i = 0; i < 4; ++i)
            {
                bCMatrix Depth            = bCMatrix::GetIdentity();
                Depth.AccessElement(3, 2) = arrDepths[i];
                m_Sprite.SetTransform(&Depth);
                m_Sprite.DrawQuad(pImage, 0, 0, 4, 4, 0, 0, 1, 1, i, 0);
            }
            m_Sprite.Flush();
            std::vector<eCSpriteMesh::SVertex> const arrVertices = Vertices(4);
            ASSERT_EQ(arrVertices.size(), 16u);
            for (TSU32 i = 0; i < 4; ++i)
                EXPECT_EQ(arrVertices[i * 4].m_u32Color, Case.m_arrColours[i]) << i;
            m_Sprite.End();
        }
    }

    // More distinct depths and textures than the sort keeps in buckets take
    // the comparison sort, with the same order.
    // A depth that is not a number sorts as 0, with the records of its
    // image at depth 0 and among them in drawing order, however often its
    // image comes back; two images alternating keep to their textures.
    TEST_F(SpriteTest, DepthsThatAreNoNumberSortAsZeroInDrawingOrder)
    {
        eCGfxImageData * pFirst  = Image(4, 4);
        eCGfxImageData * pSecond = Image(4, 4);
        ASSERT_TRUE(m_Sprite.Begin(0x20 | 0x40));
        TSF32 const arrDepths[] = {std::nanf(""), 1.0f, std::nanf(""), 0.5f, 1.5f, std::nanf(""), 0.0f, 2.0f};
        for (TSU32 i = 0; i < 8; ++i)
        {
            bCMatrix Depth            = bCMatrix::GetIdentity();
            Depth.AccessElement(3, 2) = arrDepths[i];
            m_Sprite.SetTransform(&Depth);
            m_Sprite.DrawQuad(i % 2 ? pSecond : pFirst, 0, 0, 4, 4, 0, 0, 1, 1, i, 0);
        }
        m_Sprite.Flush();
        std::vector<eCSpriteMesh::SVertex> const arrVertices = Vertices(8);
        ASSERT_EQ(arrVertices.size(), 32u);
        // The first image: 0 (no number), 2 (no number), 4 (depth 1), 6
        // (depth 0): depth 0 in drawing order first. The second: 1 (1), 3
        // (0), 5 (no number), 7 (2).
        TSU32 const arrExpected[] = {0, 2, 6, 4, 3, 5, 1, 7};
        for (TSU32 i = 0; i < 8; ++i)
            EXPECT_EQ(arrVertices[i * 4].m_u32Color, arrExpected[i]) << i;
        m_Sprite.End();
    }

    TEST_F(SpriteTest, ManyDistinctKeysSortTheSameWay)
    {
        std::vector<eCGfxImageData *> arrImages;
        for (TSI32 i = 0; i < 3; ++i)
            arrImages.push_back(Image(4, 4));
        ASSERT_TRUE(m_Sprite.Begin(0x20 | 0x80));
        for (TSU32 i = 0; i < 60; ++i)
        {
            bCMatrix Depth            = bCMatrix::GetIdentity();
            Depth.AccessElement(3, 2) = static_cast<TSF32>(i % 20) + 0.5f;
            m_Sprite.SetTransform(&Depth);
            m_Sprite.DrawQuad(arrImages[i % 3], 0, 0, 4, 4, 0, 0, 1, 1, i, 0);
        }
        m_Sprite.Flush();
        std::vector<eCSpriteMesh::SVertex> const arrVertices = Vertices(60);
        ASSERT_EQ(arrVertices.size(), 240u);
        // By texture (made first, first), then deeper first, then in drawing
        // order.
        for (TSU32 i = 1; i < 60; ++i)
        {
            TSU32 const u32Before = arrVertices[(i - 1) * 4].m_u32Color, u32Now = arrVertices[i * 4].m_u32Color;
            TSU32 const u32TexBefore = u32Before % 3, u32TexNow = u32Now % 3;
            ASSERT_LE(u32TexBefore, u32TexNow) << i;
            if (u32TexBefore == u32TexNow)
            {
                ASSERT_GE(u32Before % 20, u32Now % 20) << i;
                if (u32Before % 20 == u32Now % 20)
                {
                    ASSERT_LT(u32Before, u32Now) << i;
                }
            }
        }
        m_Sprite.End();
    }

    // However many keys a frame has (a few, the most the per-key lists
    // take, one more that appears only in the frame's second half, the
    // most the buckets take, more than that), each flush draws the records
    // in the order of a stable sort by texture and depth, also when the
    // next frame has fewer records.
    TEST_F(SpriteTest, EveryCountOfKeysSortsAsAStableSortByTextureAndDepth)
    {
        struct SCase
        {
            TSU32 m_u32Begin;
            TSU32 m_u32Images;
            TSU32 m_u32Depths;
        };
        for (SCase const & Case :
             {SCase{0x20, 4, 1}, SCase{0x20 | 0x40, 8, 1}, SCase{0x20 | 0x40, 3, 3}, SCase{0x20 | 0x80, 4, 8},
              SCase{0x20 | 0x40, 3, 11}, SCase{0x40, 1, 12}, SCase{0x80, 3, 4}})
        {
            SCOPED_TRACE(testing::Message() << Case.m_u32Begin << " " << Case.m_u32Images << "x" << Case.m_u32Depths);
            std::vector<eCGfxImageData *> arrImages;
            for (TSU32 i = 0; i < Case.m_u32Images; ++i)
                arrImages.push_back(Image(4, 4));
            bool const  bTexture = (Case.m_u32Begin & 0x20) != 0;
            TSI32 const iSign    = Case.m_u32Begin & 0x40 ? 1 : -1;
            ASSERT_TRUE(m_Sprite.Begin(Case.m_u32Begin));
            TSU32 const u32Keys = Case.m_u32Images * Case.m_u32Depths;
            TSU32       u32Seed = 12345;
            TSU32       u32Done = 0;
            for (TSU32 u32Records : {300u, 151u})
            {
                // The first half of the first frame keeps to the first
                // eight keys at most, the rest takes any.
                std::vector<std::pair<TSU32, TSI32>> arrKeys; // image, depth level
                for (TSU32 i = 0; i < u32Records; ++i)
                {
                    u32Seed              = u32Seed * 1103515245u + 12345u;
                    TSU32 const u32Reach = u32Done == 0 && i < u32Records / 2 ? std::min(u32Keys, 8u) : u32Keys;
                    TSU32 const u32Key   = (u32Seed >> 16) % u32Reach;
                    TSU32 const u32Image = u32Key % Case.m_u32Images;
                    TSI32 const iLevel   = static_cast<TSI32>(u32Key / Case.m_u32Images);
                    arrKeys.push_back({u32Image, iLevel});
                    bCMatrix Depth            = bCMatrix::GetIdentity();
                    Depth.AccessElement(3, 2) = static_cast<TSF32>(iLevel) + 0.25f;
                    m_Sprite.SetTransform(&Depth);
                    m_Sprite.DrawQuad(arrImages[u32Image], 0, 0, 4, 4, 0, 0, 1, 1, i, 0);
                }
                m_Sprite.Flush();
                std::vector<TSU32> arrExpected(u32Records);
                for (TSU32 i = 0; i < u32Records; ++i)
                    arrExpected[i] = i;
                std::stable_sort(arrExpected.begin(), arrExpected.end(),
                                 [&](TSU32 a_u32Left, TSU32 a_u32Right)
                                 {
                                     TSU32 const u32L = bTexture ? arrKeys[a_u32Left].first : 0;
                                     TSU32 const u32R = bTexture ? arrKeys[a_u32Right].first : 0;
                                     if (u32L != u32R)
                                         return u32L < u32R;
                                     return iSign * arrKeys[a_u32Left].second < iSign * arrKeys[a_u32Right].second;
                                 });
                std::vector<eCSpriteMesh::SVertex> const arrVertices = Vertices(u32Done + u32Records);
                ASSERT_EQ(arrVertices.size(), (u32Done + u32Records) * 4);
                for (TSU32 i = 0; i < u32Records; ++i)
                    ASSERT_EQ(arrVertices[(u32Done + i) * 4].m_u32Color, arrExpected[i]) << u32Records << " " << i;
                u32Done += u32Records;
            }
            m_Sprite.End();
        }
    }

    TEST_F(SpriteTest, BeginFailsWithoutAGraphicsAdmin)
    {
        Admin().Destroy();
        g_ReleaseTestGfxAdmin();
        EXPECT_FALSE(m_Sprite.Begin(0));
        g_TestGfxAdmin(); // the fixture's tear-down finds one again
    }
} // namespace
