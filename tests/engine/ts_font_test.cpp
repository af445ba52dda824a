// System fonts on the software GDI and the Direct3D stand-in: glyph mapping
// with its results, outlines, the packing of glyph sheets byte for byte,
// the fallback face, and text drawn as sprites.

#include "engine/components/gui/ts_font.h"

#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gui/ts_sprite.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // A negative height asks GDI for a character height, a positive one for a cell height; the
    // tests pass negative ones.
    LOGFONTW Face(char16_t const * a_pFace, TSI32 a_iHeight)
    {
        LOGFONTW Log = {};
        Log.lfHeight = a_iHeight;
        Log.lfWeight = 500;
        // Stops one short of the array, so a long name is cut and the zero from the initialisation
        // still ends it.
        for (TSI32 i = 0; a_pFace[i] && i < LF_FACESIZE - 1; ++i)
            Log.lfFaceName[i] = a_pFace[i];
        return Log;
    }

    // Metrics for a made-up glyph. The advance is one pixel more than the black box, so a 9-pixel
    // glyph advances by 10.
    GLYPHMETRICS Box(TSU32 a_u32Width, TSU32 a_u32Height, TSI32 a_iOriginX, TSI32 a_iOriginY)
    {
        GLYPHMETRICS Metrics    = {};
        Metrics.gmBlackBoxX     = a_u32Width;
        Metrics.gmBlackBoxY     = a_u32Height;
        Metrics.gmptGlyphOrigin = tagPOINT{a_iOriginX, a_iOriginY};
        Metrics.gmCellIncX      = static_cast<TSI16>(a_u32Width + 1);
        return Metrics;
    }

    // A gray outline whose pixel (x, y) has level (x + y) % 65.
    void Ramp(eCGlyphOutline & a_Outline, TSU32 a_u32Width, TSU32 a_u32Height, TSI32 a_iOriginX = 0,
              TSI32 a_iOriginY = 0)
    {
        // Rows of a gray bitmap are padded to four bytes: a width of 9 gives a pitch of 12, a
        // width of 4 stays 4. The padding bytes stay 0.
        TSU32 const       u32Pitch = (a_u32Width + 3) & ~3u;
        std::vector<TSU8> arrBits(u32Pitch * a_u32Height, 0);
        for (TSU32 y = 0; y < a_u32Height; ++y)
            for (TSU32 x = 0; x < a_u32Width; ++x)
                arrBits[y * u32Pitch + x] = static_cast<TSU8>((x + y) % 65);
        a_Outline.Assign(GGO_GRAY8_BITMAP, Box(a_u32Width, a_u32Height, a_iOriginX, a_iOriginY), arrBits.data(),
                         static_cast<TSU32>(arrBits.size()));
    }

    // Only the height and the ascent are set; the sheet tests place their cells from these two.
    TEXTMETRICW LineMetrics(TSI32 a_iHeight, TSI32 a_iAscent)
    {
        TEXTMETRICW Metrics = {};
        Metrics.tmHeight    = a_iHeight;
        Metrics.tmAscent    = a_iAscent;
        return Metrics;
    }

    // The callback is a plain function and can carry no state, so the count is global and a test
    // using it must reset it first.
    TSU32  g_u32Faults = 0;
    TSBool CountFault(bEErrorType, std::uintptr_t)
    {
        ++g_u32Faults;
        return TSTrue;
    }

    class FontTest : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
        }
        // The members' destructors run only after TearDown, so what they hold is given up here by
        // hand, while the base fixture is still up.
        void TearDown() override
        {
            m_Font.Destroy();
            m_Sprite.Destroy();
            m_Sheets.Destroy();
            GfxAdminTest::TearDown();
        }

        // The sheet's pixel, read back from the texture.
        static TSU32 SheetPixel(eCGfxImageData * a_pImage, TSI32 a_iX, TSI32 a_iY)
        {
            // Only a one-pixel rectangle is locked, so the returned pointer is at the wanted pixel
            // and no pitch is needed.
            G::eSGfxLockedRect Locked;
            tagRECT const      Rect = {a_iX, a_iY, a_iX + 1, a_iY + 1};
            // The marker cannot pass for a real pixel in these tests, since those expected have
            // FFFFFF as their colour bits.
            if (a_pImage->LockRect(G::eECubeMapFace_PositiveX, 0, &Locked, &Rect, 0) != bEResult_Ok)
                return 0xDEADBEEF;
            TSU32 u32Pixel = 0;
            std::memcpy(&u32Pixel, Locked.m_pBits, 4);
            a_pImage->UnlockRect(G::eECubeMapFace_PositiveX, 0);
            return u32Pixel;
        }

        eCFont                 m_Font;
        eCSprite               m_Sprite;
        eCGlyphSheetCollection m_Sheets;
    };
} // namespace

TEST(GlyphOutlineTest, PitchAndLevelsFollowTheFormat)
{
    struct SCase
    {
        TSU32 m_u32Format;
        TSU32 m_u32Width;
        TSU32 m_u32Pitch;
        TSU8  m_u8Level;
        TSU8  m_u8Alpha;
    };
    // Full coverage is 64, 16 or 4 by format, and alpha is level x 256 / full - 1, with 0 staying
    // 0: level 2 of 16 gives 31, level 1 of 4 gives 63. The one-bit format pads rows to 32 bits,
    // so 33 pixels take 8 bytes, and its leftmost pixel is the top bit. Format 3 has neither pitch
    // nor coverage.
    SCase const arrCases[] = {
        {GGO_GRAY8_BITMAP, 9, 12, 64, 255}, {GGO_GRAY8_BITMAP, 9, 12, 1, 3}, {GGO_GRAY8_BITMAP, 4, 4, 0, 0},
        {GGO_GRAY4_BITMAP, 5, 8, 16, 255},  {GGO_GRAY4_BITMAP, 5, 8, 2, 31}, {GGO_GRAY2_BITMAP, 1, 4, 4, 255},
        {GGO_GRAY2_BITMAP, 1, 4, 1, 63},    {GGO_BITMAP, 33, 8, 0x80, 255},  {3, 40, 0, 1, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(::testing::Message() << Case.m_u32Format << " " << Case.m_u32Width);
        eCGlyphOutline    Outline;
        std::vector<TSU8> arrBits(Case.m_u32Pitch * 2, 0);
        // The case with pitch 0 has no bytes to write to.
        if (!arrBits.empty())
            arrBits[0] = Case.m_u8Level;
        Outline.Assign(Case.m_u32Format, Box(Case.m_u32Width, 2, 0, 0), arrBits.data(),
                       static_cast<TSU32>(arrBits.size()));
        EXPECT_EQ(Outline.GetPitch(), Case.m_u32Pitch);
        EXPECT_EQ(Outline.GetPixel(0, 0), Case.m_u8Alpha);
        EXPECT_EQ(Outline.GetPixelState(0, 0), Case.m_u8Alpha != 0);
        // Reads left of, right of and below the two rows give 0 and do not touch the neighbouring
        // bytes; column 9 of a 9-pixel row would otherwise hit the padding.
        EXPECT_EQ(Outline.GetPixel(-1, 0), 0);
        EXPECT_EQ(Outline.GetPixel(static_cast<TSI32>(Case.m_u32Width), 0), 0);
        EXPECT_EQ(Outline.GetPixel(0, 2), 0);
    }
    // A bitmap that does not match its metrics is blank.
    eCGlyphOutline Outline;
    // A 4 x 3 gray glyph needs 4 x 3 = 12 bytes. With only 4 given the whole bitmap is dropped, so
    // even the first pixel, which was supplied, reads 0.
    TSU8 const     arrShort[4] = {64, 64, 64, 64};
    Outline.Assign(GGO_GRAY8_BITMAP, Box(4, 3, 0, 0), arrShort, 4);
    EXPECT_TRUE(Outline.IsBlank());
    EXPECT_EQ(Outline.GetPixel(0, 0), 0);
}

// The record's accessors read the black box of the metrics: its extent and
// its rectangle at the glyph origin; the data is the bitmap taken, empty for
// a blank glyph.
TEST(GlyphOutlineTest, TheBlackBoxGivesWidthSizeAndBoundingRect)
{
    struct SCase
    {
        TSU32 m_u32Width;
        TSU32 m_u32Height;
        TSI32 m_iOriginX;
        TSI32 m_iOriginY;
        RECT  m_Rect;
    };
    // Right and bottom are the origin plus the extent: 1 + 5 = 6 and 9 + 7 = 16. An empty box
    // keeps its origin with no extent. In the last case the sum would pass the largest 32-bit
    // value, so the edge stops there instead of wrapping to a negative number.
    SCase const arrCases[] = {
        {5, 7, 1, 9, {1, 9, 6, 16}},
        {3, 2, -2, -4, {-2, -4, 1, -2}},
        {0, 0, 4, 4, {4, 4, 4, 4}},
        {8, 8, INT32_MAX - 2, 0, {INT32_MAX - 2, 0, INT32_MAX, 8}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(::testing::Message() << Case.m_u32Width << "x" << Case.m_u32Height << " at " << Case.m_iOriginX
                                          << "," << Case.m_iOriginY);
        eCGlyphOutline Outline;
        Ramp(Outline, Case.m_u32Width, Case.m_u32Height, Case.m_iOriginX, Case.m_iOriginY);
        EXPECT_EQ(Outline.GetWidth(), Case.m_u32Width);
        EXPECT_EQ(Outline.GetHeight(), Case.m_u32Height);
        tagSIZE const Size = Outline.GetSize();
        EXPECT_EQ(Size.cx, static_cast<TSI32>(Case.m_u32Width));
        EXPECT_EQ(Size.cy, static_cast<TSI32>(Case.m_u32Height));
        tagRECT const Rect = Outline.GetBoundingRect();
        EXPECT_EQ(Rect.left, Case.m_Rect.left);
        EXPECT_EQ(Rect.top, Case.m_Rect.top);
        EXPECT_EQ(Rect.right, Case.m_Rect.right);
        EXPECT_EQ(Rect.bottom, Case.m_Rect.bottom);
        // The data counts the row padding too: 5 x 7 pixels take 8 x 7 = 56 bytes.
        TSU32 const u32Bytes = ((Case.m_u32Width + 3) & ~3u) * Case.m_u32Height;
        EXPECT_EQ(Outline.GetData().GetCount(), static_cast<TSI32>(u32Bytes));
        EXPECT_EQ(Outline.IsEmpty(), u32Bytes == 0);
        // The blank glyph has no element 1 to read. The array holds the raw level, not the alpha
        // made from it.
        if (Case.m_u32Width > 1)
            EXPECT_EQ(Outline.GetData()[1], 1) << "the ramp's level at (1, 0)";
    }
}

TEST_F(FontTest, SheetsPackCellsRowByRowAndWriteCoverageAsAlpha)
{
    TEXTMETRICW const Metrics = LineMetrics(20, 16);
    eCGlyphOutline    Outline;
    Ramp(Outline, 9, 12, 0, 14);
    std::vector<tagRECT> arrCells;
    // Starts with a number that is no valid answer here, so the check for 0 proves that the call
    // wrote it.
    TSU32                u32Sheet = 99;
    // 24 glyphs are one more than the first row takes, so the last one shows the row change.
    for (TSI32 i = 0; i < 24; ++i)
    {
        tagRECT Cell;
        ASSERT_TRUE(m_Sheets.AppendGlyph(Outline, Metrics, Cell, u32Sheet)) << i;
        EXPECT_EQ(u32Sheet, 0u);
        arrCells.push_back(Cell);
    }
    auto Same = [](tagRECT const & a_Left, tagRECT const & a_Right)
    {
        return a_Left.left == a_Right.left && a_Left.top == a_Right.top && a_Left.right == a_Right.right &&
               a_Left.bottom == a_Right.bottom;
    };
    // A cell is as tall as the line (20), not the glyph (12), and 10 wide for the 9-pixel box. One
    // free column follows it, so cell i starts at 11 x i, and cell 22 at 242.
    EXPECT_TRUE(Same(arrCells[0], tagRECT{0, 0, 10, 20}));
    EXPECT_TRUE(Same(arrCells[1], tagRECT{11, 0, 21, 20}));
    EXPECT_TRUE(Same(arrCells[22], tagRECT{242, 0, 252, 20}));
    // 2 + 253 + 10 passes 256: the next row, at x 2.
    EXPECT_TRUE(Same(arrCells[23], tagRECT{2, 22, 12, 42}));

    // Pixels: white with the level as alpha, (ascent - origin y) = 2 rows
    // below the cell's top.
    eCGfxImageData * pImage = m_Sheets.GetImage(0);
    // Asserted, because the checks below go through the pointer.
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetLayersDescription().m_u32Width, 256u);
    EXPECT_EQ(pImage->GetLayersDescription().m_enuFormat, G::eEColorFormat_A8R8G8B8);
    EXPECT_EQ(pImage->GetLayersDescription().m_enuPool, G::eEPoolType_Managed);
    // This is pixel (3, 5) of the second glyph: level 8 gives alpha 8 x 4 - 1 = 31, and the colour
    // bits stay white.
    EXPECT_EQ(SheetPixel(pImage, 11 + 3, 2 + 5), ((8u * 4 - 1) << 24) | 0xFFFFFF);
    EXPECT_EQ(SheetPixel(pImage, 2 + 0, 22 + 2 + 0), 0x00FFFFFFu); // level 0
    // An index past the last sheet gives null, up to the largest one, which a lookup using a
    // signed index would see as -1.
    EXPECT_EQ(m_Sheets.GetImage(1), nullptr);
    EXPECT_EQ(m_Sheets.GetImage(0xFFFFFFFF), nullptr);
}

TEST_F(FontTest, AFullSheetOpensAnotherAndAGlyphLargerThanASheetFails)
{
    TEXTMETRICW const Metrics = LineMetrics(20, 16);
    eCGlyphOutline    Outline;
    Ramp(Outline, 9, 12, -2, 14); // a negative origin widens the cell
    TSU32   u32Sheet = 0;
    tagRECT Cell;
    TSU32   u32Count = 0;
    // The limit ends the loop with a failed count should a second sheet never be opened.
    while (u32Sheet == 0 && u32Count < 1000)
    {
        ASSERT_TRUE(m_Sheets.AppendGlyph(Outline, Metrics, Cell, u32Sheet));
        ++u32Count;
    }
    // Rows at 0, 22, ..., 220 take 19 cells 13 pixels apart: the 210th glyph
    // opens the second sheet at its top-left corner.
    EXPECT_EQ(u32Count, 11u * 19u + 1u);
    EXPECT_EQ(u32Sheet, 1u);
    EXPECT_EQ(m_Sheets.GetSheetCount(), 2u);
    EXPECT_EQ(Cell.left, 0);
    EXPECT_EQ(Cell.top, 0);
    // 9 pixels of box, 1 more as before and 2 for the origin at -2 make 12. With the free column
    // that is the step of 13 used above.
    EXPECT_EQ(Cell.right, 12);

    eCGlyphOutline Wide;
    Ramp(Wide, 300, 4);
    // 300 pixels pass the sheet's 256 in width. The next call fails on height instead: the cell
    // takes the line's 300, although the glyph itself is only 12 high.
    EXPECT_FALSE(m_Sheets.AppendGlyph(Wide, Metrics, Cell, u32Sheet));
    EXPECT_FALSE(m_Sheets.AppendGlyph(Outline, LineMetrics(300, 200), Cell, u32Sheet));
    // A glyph that can fit no sheet must not leave a new empty one behind.
    EXPECT_EQ(m_Sheets.GetSheetCount(), 2u);
}

TEST_F(FontTest, GlyphMappingResultsAndTheFallbackFace)
{
    ASSERT_TRUE(m_Font.Create(Face(u"Courier", -16)));
    eCFnt const &     Courier = m_Font.GetPrimary();
    bTValArray<TSU16> arrGlyphs;
    // A length of -1 means up to the terminating zero.
    EXPECT_EQ(Courier.TextToGlyphsW(u"AB", -1, arrGlyphs), eEFontResult_Ok);
    EXPECT_EQ(arrGlyphs.GetCount(), 2);
    // A character that the face lacks still takes its place in the result, as the face's default
    // glyph; the return value alone tells that this happened.
    EXPECT_EQ(Courier.TextToGlyphsW(u"A\u03A9", 2, arrGlyphs), eEFontResult_Defaulted);
    EXPECT_EQ(arrGlyphs[1], Courier.GetFontProperties().m_u16Default);
    EXPECT_EQ(Courier.TextToGlyphsA("AB", 2, arrGlyphs), eEFontResult_Ok);
    EXPECT_EQ(Courier.TextToGlyphsA("\x7F", 1, arrGlyphs), eEFontResult_Defaulted);
    // Empty text is a success with no glyphs, unlike the font below that was never created, which
    // fails.
    EXPECT_EQ(Courier.TextToGlyphsW(u"", -1, arrGlyphs), eEFontResult_Ok);
    EXPECT_EQ(arrGlyphs.GetCount(), 0);
    EXPECT_EQ(Courier.GetFontProperties().m_iBytes, 16);
    eCFnt Unmade;
    EXPECT_EQ(Unmade.TextToGlyphsW(u"A", 1, arrGlyphs), eEFontResult_Failed);
    EXPECT_EQ(arrGlyphs.GetCount(), 0);

    // The face lacks omega: the fallback of the same size has it.
    bTValArray<TSU32> arrCodes;
    ASSERT_TRUE(m_Font.CharactersToGlyphsW(u"A\u03A9", 2, arrCodes));
    // Once one character needs the fallback, the whole text takes it, even the A that Courier has.
    // The upper half FFFF marks a fallback code and the lower half holds the character.
    EXPECT_EQ(arrCodes[0], 0xFFFF0000u | u'A');
    EXPECT_EQ(arrCodes[1], 0xFFFF0000u | 0x3A9);
    ASSERT_TRUE(m_Font.CharactersToGlyphsW(u"AB", 2, arrCodes));
    // With nothing missing the primary face is used and the code carries no mark.
    EXPECT_EQ(arrCodes[0], static_cast<TSU32>(u'A'));
    EXPECT_EQ(m_Font.GetFallback().GetTextMetrics().tmHeight, Courier.GetTextMetrics().tmHeight);
    eSGlyph Omega;
    ASSERT_TRUE(m_Font.CharToGlyphDescW(0x3A9, Omega));
    EXPECT_GE(Omega.m_iSheet, 0);
    // The glyph is kept under its marked code, so the same character from both faces can be held
    // side by side.
    EXPECT_TRUE(m_Font.FindGlyph(0xFFFF03A9u, Omega));

    // Heights and widths.
    TEXTMETRICW const & Metrics = Courier.GetTextMetrics();
    // The argument selects the part of the line: 1 gives the ascent, 0 the full height.
    EXPECT_EQ(m_Font.CalcFontHeight(1), Metrics.tmAscent);
    EXPECT_EQ(m_Font.CalcFontHeight(0), Metrics.tmHeight);
    EXPECT_LT(Metrics.tmAscent, Metrics.tmHeight);
    EXPECT_EQ(m_Font.CalcCharWidth(u'W'), Metrics.tmAveCharWidth);
    // The width is answered for a character that the primary face lacks as well.
    EXPECT_EQ(m_Font.CalcCharWidth(0x3A9), Metrics.tmAveCharWidth);
    EXPECT_EQ(Metrics.tmBreakChar, u' ');
}

TEST_F(FontTest, CreationPreloadsTheCommonSetAndBlanksHaveNoSheet)
{
    ASSERT_TRUE(m_Font.Create(Face(u"Courier", -16)));
    // 83 distinct characters, the space among them.
    EXPECT_EQ(m_Font.GetGlyphCount(), 83u);
    EXPECT_EQ(m_Font.GetSheets().GetSheetCount(), 1u);
    eSGlyph Space;
    ASSERT_TRUE(m_Font.CharToGlyphDescA(' ', Space));
    // A blank glyph has no pixels to store, so it names no sheet. It keeps a cell one pixel wide
    // and a line high, and its advance still moves the pen.
    EXPECT_EQ(Space.m_iSheet, -1);
    EXPECT_EQ(Space.m_iRight - Space.m_iLeft, 1);
    EXPECT_EQ(Space.m_iBottom - Space.m_iTop, m_Font.GetPrimary().GetTextMetrics().tmHeight);
    EXPECT_GT(Space.m_iAdvanceX, 0);
    // The 8-bit query does not load: a character outside the set is unknown
    // until the wide one loads it.
    eSGlyph Glyph;
    // The order of these three calls matters: the wide query adds the glyph to the table that both
    // queries read. The byte must be looked up as 0xE9; where char is signed, a plain widening
    // would give a negative code and miss it.
    EXPECT_FALSE(m_Font.CharToGlyphDescA('\xE9', Glyph));
    EXPECT_TRUE(m_Font.CharToGlyphDescW(0xE9, Glyph));
    EXPECT_TRUE(m_Font.CharToGlyphDescA('\xE9', Glyph));
}

TEST_F(FontTest, TextIsDrawnAsOneQuadPerVisibleGlyphOfTheSheets)
{
    ASSERT_TRUE(m_Font.Create(Face(u"Courier", -16)));
    ASSERT_TRUE(m_Sprite.Begin(0));
    tagRECT     Rect = {10, 20, 400, 100};
    // The result is the height of the text, here one line, and not a number of lines.
    TSI32 const iLines =
        m_Font.DrawTextW(&m_Sprite, u"Hi \u03A9", -1, &Rect, 0, 0xFFFFFFFF, 0xFF00FF00, nullptr, nullptr);
    EXPECT_EQ(iLines, m_Font.GetFontHeight());
    // H, i and omega; the space is blank.
    ASSERT_EQ(m_Sprite.GetRecordCount(), 3);
    TSI32 const iAdvance = m_Font.GetPrimary().GetTextMetrics().tmAveCharWidth;
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(0).m_arrCorners[0][0], 10.0f);
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(0).m_arrCorners[0][1], 20.0f);
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(1).m_arrCorners[0][0], static_cast<TSF32>(10 + iAdvance));
    // Omega stands three advances from the left: H, i and the space, which draws nothing but still
    // takes its width.
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(2).m_arrCorners[0][0], static_cast<TSF32>(10 + 3 * iAdvance));
    EXPECT_EQ(m_Sprite.GetRecord(0).GetImage(), m_Font.GetSheets().GetImage(0));
    // A glyph cell is drawn at its size, from its place in the sheet.
    eSGlyph H;
    ASSERT_TRUE(m_Font.CharToGlyphDescW(u'H', H));
    // Corner 0 is the top left and corner 3 the bottom right, so their distance is the cell's
    // width.
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(0).m_arrCorners[3][0], static_cast<TSF32>(10 + H.m_iRight - H.m_iLeft));
    // The half texel lines texel centres up with pixel centres, as Direct3D 9 needs for an
    // unblurred copy; 256 is the sheet's width.
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(0).m_fU0, (static_cast<TSF32>(H.m_iLeft) + 0.5f) / 256.0f);
    m_Sprite.End();
}

TEST_F(FontTest, GlyphsAreClippedWithTheirSourceAndThoseOutsideNeitherDrawNorAdvance)
{
    ASSERT_TRUE(m_Font.Create(Face(u"Courier", -16)));
    eSGlyph H;
    ASSERT_TRUE(m_Font.CharToGlyphDescW(u'H', H));
    TSI32 const iWidth = H.m_iRight - H.m_iLeft;
    ASSERT_TRUE(m_Sprite.Begin(0));
    // The pen lies 4 pixels left of and 5 above the clip rectangle, so that much of the cell is
    // cut off at those sides.
    tagRECT  Clip = {100, 50, 200, 60};
    tagPOINT Pen  = {96, 45};
    ASSERT_TRUE(m_Font.DrawGlyph(&m_Sprite, H, Pen, &Clip, 0xFFFFFFFF));
    // The pen moves by the full advance, not by the visible part.
    EXPECT_EQ(Pen.x, 96 + H.m_iAdvanceX);
    ASSERT_EQ(m_Sprite.GetRecordCount(), 1);
    eCSprite::SRecord const & Record = m_Sprite.GetRecord(0);
    EXPECT_FLOAT_EQ(Record.m_arrCorners[0][0], 100.0f);
    EXPECT_FLOAT_EQ(Record.m_arrCorners[0][1], 50.0f);
    // The right edge lies inside the clip and stays; the bottom is cut at 60.
    EXPECT_FLOAT_EQ(Record.m_arrCorners[3][0], static_cast<TSF32>(96 + iWidth));
    EXPECT_FLOAT_EQ(Record.m_arrCorners[3][1], 60.0f);
    // The source moves with the cut edge, 4 texels right and 5 down. Otherwise the glyph would be
    // shifted or squeezed into the smaller quad.
    EXPECT_FLOAT_EQ(Record.m_fU0, (static_cast<TSF32>(H.m_iLeft + 4) + 0.5f) / 256.0f);
    EXPECT_FLOAT_EQ(Record.m_fV0, (static_cast<TSF32>(H.m_iTop + 5) + 0.5f) / 256.0f);

    // Starts beyond the clip's right edge at 200. The call still succeeds, but adds no record and
    // leaves the pen where it was.
    tagPOINT Outside = {300, 50};
    ASSERT_TRUE(m_Font.DrawGlyph(&m_Sprite, H, Outside, &Clip, 0xFFFFFFFF));
    EXPECT_EQ(Outside.x, 300);
    EXPECT_EQ(m_Sprite.GetRecordCount(), 1);
    m_Sprite.End();
}

TEST_F(FontTest, AFontWhoseGlyphsNeverFitDrawsNothingAndSaysSoOnce)
{
    g_u32Faults = 0;
    // Registered before Create, so that a fault reported during creation is counted too.
    ASSERT_TRUE(bCErrorAdmin::GetInstance().RegisterCallback(&CountFault, bEErrorPositionHandling_Before, 0));
    // Cells about 400 high cannot fit a sheet of 256, yet creation itself succeeds.
    EXPECT_TRUE(m_Font.Create(Face(u"Courier", -400)));
    tagRECT Rect = {0, 0, 1000, 1000};
    EXPECT_EQ(m_Font.DrawTextW(&m_Sprite, u"abc", -1, &Rect, 0, 0xFFFFFFFF, 0, nullptr, nullptr), 0);
    EXPECT_EQ(m_Font.CalcTextRectW(u"xyz", -1, &Rect, 0, nullptr, nullptr), 0);
    EXPECT_EQ(m_Sprite.GetRecordCount(), 0);
    // Taken off before the null-text calls, so the count covers creation, drawing and measuring
    // only: one report for all three together.
    bCErrorAdmin::GetInstance().UnregisterCallback(&CountFault);
    EXPECT_EQ(g_u32Faults, 1u);
    EXPECT_EQ(m_Font.DrawTextW(&m_Sprite, nullptr, -1, &Rect, 0, 0xFFFFFFFF, 0, nullptr, nullptr), 0);
    EXPECT_EQ(m_Font.CalcTextRectA(nullptr, -1, &Rect, 0, nullptr, nullptr), 0);
}
