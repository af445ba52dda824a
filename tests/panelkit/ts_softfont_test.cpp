// The software surface's built-in font: metrics that follow the font height,
// and DrawText with its alignment, line, clipping, prefix and ellipsis rules,
// checked on the pixels it draws.

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "platform/softgdi/ts_softgdi.h"

namespace
{
    // The default fill of the text surfaces and the background that Ink ignores, so white drawing
    // would count as no drawing.
    constexpr TSU32 White = 0xFFFFFFFF;

    // The bounding box of every pixel that is not the background; empty
    // (right <= left) when nothing was drawn.
    tagRECT Ink(SoftSurface const & a_Surface, TSU32 a_u32Background = White)
    {
        // The box starts inside out, so the first inked pixel sets all four edges. With no ink it
        // stays that way and right <= left holds. Compare the edges of a box that may be empty,
        // but don't subtract them: INT_MIN - INT_MAX overflows.
        tagRECT Box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (TSI32 iY = 0; iY < a_Surface.GetHeight(); ++iY)
            for (TSI32 iX = 0; iX < a_Surface.GetWidth(); ++iX)
                if (a_Surface.GetPixel(iX, iY) != a_u32Background)
                {
                    Box.left   = std::min(Box.left, iX);
                    Box.top    = std::min(Box.top, iY);
                    // Right and bottom are exclusive, as in a GDI rectangle: a single inked pixel
                    // at (3, 5) gives {3, 5, 4, 6}.
                    Box.right  = std::max(Box.right, iX + 1);
                    Box.bottom = std::max(Box.bottom, iY + 1);
                }
        return Box;
    }

    // Compares over the size of a_Left alone, so both surfaces must have the same size. The
    // callers meet this by building both with CTextSurface's defaults.
    bool SamePixels(SoftSurface const & a_Left, SoftSurface const & a_Right)
    {
        for (TSI32 iY = 0; iY < a_Left.GetHeight(); ++iY)
            for (TSI32 iX = 0; iX < a_Left.GetWidth(); ++iX)
                if (a_Left.GetPixel(iX, iY) != a_Right.GetPixel(iX, iY))
                    return false;
        return true;
    }

    // Leaves every other field zero, so that tests built on it vary nothing but the height.
    LOGFONTW FontOfHeight(TSI32 a_iHeight)
    {
        LOGFONTW Font = {};
        Font.lfHeight = a_iHeight;
        return Font;
    }

    // A white surface with a font of the height selected, black text on a
    // transparent background.
    class CTextSurface
    {
    public:
        // The defaults give a line of 10 and an advance of 6 pixels, as the metrics test lists for
        // -9. Tests should still count in m_iAdvance and m_iLine, so that they hold for other
        // heights too.
        explicit CTextSurface(TSI32 a_iHeight = -9, TSI32 a_iWidth = 200, TSI32 a_iSurfaceHeight = 60)
            : m_Surface(a_iWidth, a_iSurfaceHeight, White)
        {
            LOGFONTW Font = FontOfHeight(a_iHeight);
            m_hFont       = softgdi::CreateFontIndirectW(&Font);
            // The font goes in before the metrics are read, since they describe the selected font.
            // The object it replaces is kept for the destructor to put back.
            m_hStock      = softgdi::SelectObject(DC(), m_hFont);
            // With an opaque background the cells would be filled as well, and Ink would report
            // cells instead of glyph pixels.
            softgdi::SetBkMode(DC(), TRANSPARENT);
            TEXTMETRICW Metrics = {};
            softgdi::GetTextMetricsW(DC(), &Metrics);
            m_iAdvance = Metrics.tmAveCharWidth;
            m_iLine    = Metrics.tmHeight;
        }
        // The order matters: a font still selected cannot be deleted, so the earlier object goes
        // back first. m_Surface is destroyed after this body has run, so its context is still
        // valid here.
        ~CTextSurface()
        {
            softgdi::SelectObject(DC(), m_hStock);
            softgdi::DeleteObject(m_hFont);
        }

        HDC   DC() { return m_Surface.GetHDC(); }
        // Takes the rectangle by value because DrawTextW wants a pointer it may write through; a
        // test can pass one constant rectangle to several calls. The length -1 means that the text
        // runs to its terminating zero.
        TSI32 Draw(std::u16string const & a_strText, tagRECT a_Rect, TSU32 a_u32Format)
        {
            return softgdi::DrawTextW(DC(), a_strText.c_str(), -1, &a_Rect, a_u32Format);
        }
        // DT_CALCRECT makes DrawTextW write the text's extent into the rectangle instead of
        // drawing. That rectangle is the local copy, which is then returned.
        tagRECT Measure(std::u16string const & a_strText, tagRECT a_Rect, TSU32 a_u32Format)
        {
            softgdi::DrawTextW(DC(), a_strText.c_str(), -1, &a_Rect, a_u32Format | DT_CALCRECT);
            return a_Rect;
        }

        SoftSurface m_Surface;
        // Owned: created in the constructor and deleted in the destructor.
        HFONT       m_hFont;
        // Borrowed from the context and only handed back, not deleted.
        HGDIOBJ     m_hStock;
        TSI32       m_iAdvance = 0;
        TSI32       m_iLine    = 0;
    };
} // namespace

// Each row makes its own font, reads the metrics through a context that has it selected, then
// checks that the font can be deleted only after it is let go.
TEST(SoftFontTest, MetricsFollowTheFontHeight)
{
    // The rows fit one design: leading is a ninth of the character height and advance two thirds,
    // both rounded, and the cell is character height plus leading. For -11 that is 11 + 1 = 12
    // with advance 7; for the clamped 1024 it is 1024 + 114 with advance 683. A positive 12 is the
    // whole cell, so the character height is 11 and the row matches that of -11.
    struct SCase
    {
        TSI32 m_iHeight;  // lfHeight
        TSI32 m_iCell;    // tmHeight
        TSI32 m_iLeading; // tmInternalLeading
        TSI32 m_iAdvance; // tmAveCharWidth
    };
    // Negative: the character height; positive: the cell height; 0: the
    // default; out of range: clamped, never overflowing.
    for (SCase Case : {SCase{-9, 10, 1, 6}, SCase{-11, 12, 1, 7}, SCase{-18, 20, 2, 12}, SCase{12, 12, 1, 7},
                       SCase{20, 20, 2, 12}, SCase{0, 14, 1, 9}, SCase{1, 1, 0, 1},
                       SCase{INT_MIN, 1024 + 114, 114, 683}, SCase{INT_MAX, 1024 + 114, 114, 683}})
    {
        SoftSurface Surface(4, 4);
        // INT_MIN is among the heights because its magnitude does not fit an int: plainly negating
        // it would overflow before any clamp.
        LOGFONTW    Font  = FontOfHeight(Case.m_iHeight);
        HFONT       hFont = softgdi::CreateFontIndirectW(&Font);
        ASSERT_NE(hFont, nullptr);
        HGDIOBJ     hStock  = softgdi::SelectObject(Surface.GetHDC(), hFont);
        TEXTMETRICW Metrics = {};
        ASSERT_TRUE(softgdi::GetTextMetricsW(Surface.GetHDC(), &Metrics));
        EXPECT_EQ(Metrics.tmHeight, Case.m_iCell) << Case.m_iHeight;
        EXPECT_EQ(Metrics.tmInternalLeading, Case.m_iLeading) << Case.m_iHeight;
        EXPECT_EQ(Metrics.tmAscent + Metrics.tmDescent, Metrics.tmHeight) << Case.m_iHeight;
        EXPECT_EQ(Metrics.tmAveCharWidth, Case.m_iAdvance) << Case.m_iHeight;
        // Equal average and maximum widths mean a fixed pitch. The other tests rely on this when
        // they compute a text's width as characters times m_iAdvance.
        EXPECT_EQ(Metrics.tmMaxCharWidth, Metrics.tmAveCharWidth) << Case.m_iHeight;
        // Selected, a font cannot be deleted; let go of, it can.
        EXPECT_FALSE(softgdi::DeleteObject(hFont));
        // SelectObject answers with the object it replaces, so getting hFont back also shows that
        // it was the selected one.
        EXPECT_EQ(softgdi::SelectObject(Surface.GetHDC(), hStock), hFont);
        EXPECT_TRUE(softgdi::DeleteObject(hFont));
        EXPECT_FALSE(softgdi::GetTextMetricsW(nullptr, &Metrics));
    }
}

// One surface serves all rows, because measuring must leave it blank; the check after the loop
// confirms that for the whole table at once.
TEST(SoftFontTest, LinesAreMeasuredByCharactersAndBreaks)
{
    CTextSurface Text;
    // Expected sizes are written in characters (A) and lines (H), which keeps the table
    // independent of the font's pixel size.
    TSI32        A = Text.m_iAdvance, H = Text.m_iLine;
    struct SCase
    {
        std::u16string m_strText;
        TSU32          m_u32Format;
        TSI32          m_iWidth; // of the rectangle given
        // Despite the names these are the width and height of the result, since the loop subtracts
        // the rectangle's left and top before comparing.
        TSI32          m_iRight, m_iBottom;
    };
    // "aa bb cc" in a width of 5 * A: "aa bb" fills it exactly and stays on the first line, "cc"
    // wraps, giving 5 * A by 2 * H. In "ab\r\ncde\rf" the pair \r\n is one break and the lone \r
    // another, so there are three lines and "cde" is the widest. In "a\tb" the tab moves from
    // column 1 to column 8 and 'b' ends at column 9. DT_SINGLELINE overrides DT_WORDBREAK.
    SCase const aCases[] = {
        {u"abc", DT_SINGLELINE, 0, 3 * A, H},
        {u"", DT_SINGLELINE, 0, 0, H},
        {u"ab\ncde", 0, 0, 3 * A, 2 * H},
        {u"ab\r\ncde\rf", 0, 0, 3 * A, 3 * H},
        // Single-line text keeps its line breaks as characters.
        {u"ab\ncd", DT_SINGLELINE, 0, 5 * A, H},
        // A surrogate pair is one character.
        {u"\xD83D\xDE00x", DT_SINGLELINE, 0, 2 * A, H},
        // Prefixes: '&' marks the next character, "&&" is one '&'.
        {u"&File", DT_SINGLELINE, 0, 4 * A, H},
        {u"&File", DT_SINGLELINE | DT_NOPREFIX, 0, 5 * A, H},
        {u"a&&b", DT_SINGLELINE, 0, 3 * A, H},
        // Words wrap at the width; a longer word stays whole.
        {u"aa bb cc", DT_WORDBREAK, 5 * A, 5 * A, 2 * H},
        {u"aaaaaaa bb", DT_WORDBREAK, 5 * A, 7 * A, 2 * H},
        {u"aa bb", DT_WORDBREAK | DT_SINGLELINE, 2 * A, 5 * A, H},
        // Tabs stop every eight characters.
        {u"a\tb", DT_SINGLELINE | DT_EXPANDTABS, 0, 9 * A, H},
    };
    for (SCase const & Case : aCases)
    {
        // The corner is off the origin so that a result measured from 0 would be noticed. The
        // height given is 0, so the bottom that comes back has to come from the text.
        tagRECT Rect = Text.Measure(Case.m_strText, {10, 5, 10 + Case.m_iWidth, 5}, Case.m_u32Format);
        EXPECT_EQ(Rect.left, 10);
        // The narrowing to std::string only labels a failure; characters outside 8 bits are cut
        // there, which does not affect the comparison.
        EXPECT_EQ(Rect.right - Rect.left, Case.m_iRight) << std::string(Case.m_strText.begin(), Case.m_strText.end());
        EXPECT_EQ(Rect.bottom - Rect.top, Case.m_iBottom) << std::string(Case.m_strText.begin(), Case.m_strText.end());
    }
    // Measuring draws nothing.
    EXPECT_LE(Ink(Text.m_Surface).right, Ink(Text.m_Surface).left);
}

TEST(SoftFontTest, TextIsPlacedByItsFormat)
{
    struct SCase
    {
        TSU32 m_u32Format;
    };
    // 160 wide and 40 high. With the default font "HH" is 12 wide, so its left edge is expected at
    // 20, 168 or 20 + 148 / 2 = 94, and the centred cell's top at 10 + 30 / 2 = 25.
    tagRECT const Rect = {20, 10, 180, 50};
    for (SCase Case : {SCase{DT_LEFT}, SCase{DT_RIGHT}, SCase{DT_CENTER}})
    {
        // A fresh surface for each format, otherwise Ink would join the text of all alignments
        // into one box.
        CTextSurface Text;
        EXPECT_GT(Text.Draw(u"HH", Rect, Case.m_u32Format | DT_SINGLELINE | DT_VCENTER), 0);
        tagRECT Box = Ink(Text.m_Surface);
        ASSERT_GT(Box.right, Box.left) << Case.m_u32Format;
        // Counts whole cells, including the empty column after the last 'H'. Right-aligned ink
        // therefore ends short of Rect.right, and the test compares the left edge.
        TSI32 iWidth = 2 * Text.m_iAdvance;
        // 'H' starts at the cell's left edge and ends one spacing column
        // before the next cell.
        TSI32 iExpectedLeft = Case.m_u32Format == DT_LEFT    ? Rect.left
                              : Case.m_u32Format == DT_RIGHT ? Rect.right - iWidth
                                                             : Rect.left + (Rect.right - Rect.left - iWidth) / 2;
        EXPECT_EQ(Box.left, iExpectedLeft) << Case.m_u32Format;
        // Centred vertically: the cell sits in the middle of the rectangle.
        TSI32 iCellTop = Rect.top + (Rect.bottom - Rect.top - Text.m_iLine) / 2;
        // Only bounds are checked vertically, because the ink need not fill the cell from top to
        // bottom.
        EXPECT_GE(Box.top, iCellTop);
        EXPECT_LE(Box.bottom, iCellTop + Text.m_iLine);
        // Black ink on the white surface.
        EXPECT_EQ(Text.m_Surface.GetPixel(Box.left, Box.top + 2), 0xFF000000u);
    }
    // The answer with DT_VCENTER is the offset of the text's bottom.
    CTextSurface Text;
    // With the default font this is 15 + 10 = 25, counted from Rect.top and not from the surface.
    // Without DT_VCENTER, as in the next check, the answer is just the height of the lines.
    EXPECT_EQ(Text.Draw(u"x", Rect, DT_SINGLELINE | DT_VCENTER),
              (Rect.bottom - Rect.top - Text.m_iLine) / 2 + Text.m_iLine);
    EXPECT_EQ(Text.Draw(u"x\ny", Rect, 0), 2 * Text.m_iLine);
}

TEST(SoftFontTest, TextStaysInsideItsRectangleUnlessNotClipped)
{
    CTextSurface Clipped, Free;
    // Two characters wide and 4 pixels high, less than one line, so six characters overrun both
    // the right and the bottom edge.
    tagRECT      Rect = {10, 10, 10 + 2 * Clipped.m_iAdvance, 14};
    Clipped.Draw(u"WWWWWW", Rect, DT_SINGLELINE);
    Free.Draw(u"WWWWWW", Rect, DT_SINGLELINE | DT_NOCLIP);
    tagRECT Inside = Ink(Clipped.m_Surface), Outside = Ink(Free.m_Surface);
    EXPECT_GE(Inside.left, Rect.left);
    EXPECT_LE(Inside.right, Rect.right);
    EXPECT_LE(Inside.bottom, Rect.bottom);
    // The unclipped twin shows that this text really does reach past the rectangle on both sides,
    // which gives the clipped checks their meaning.
    EXPECT_GT(Outside.right, Rect.right);
    EXPECT_GT(Outside.bottom, Rect.bottom);

    // Far outside the surface nothing is drawn and nothing overflows.
    CTextSurface Far;
    // The distance from INT_MIN to INT_MAX does not fit 32 bits, so a width or height computed in
    // a plain int would overflow. The next call uses an inverted rectangle, where centring and
    // bottom alignment both need that difference.
    EXPECT_GT(Far.Draw(u"abc", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, DT_NOCLIP), 0);
    EXPECT_NE(Far.Draw(u"abc", {INT_MAX - 5, INT_MAX - 5, INT_MIN, INT_MIN}, DT_CENTER | DT_SINGLELINE | DT_BOTTOM), 0);
    EXPECT_LE(Ink(Far.m_Surface).right, Ink(Far.m_Surface).left);
}

TEST(SoftFontTest, EllipsisCutsWhatDoesNotFit)
{
    CTextSurface Cut, Reference;
    TSI32        A    = Cut.m_iAdvance;
    // Exactly six cells for ten characters. The dots take three of them, which leaves "abc".
    tagRECT      Rect = {4, 4, 4 + 6 * A, 30};
    Cut.Draw(u"abcdefghij", Rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    // Room for six characters: three of the text and the three dots.
    Reference.Draw(u"abc...", Rect, DT_SINGLELINE);
    EXPECT_TRUE(SamePixels(Cut.m_Surface, Reference.m_Surface));
    // Text that fits is left alone.
    CTextSurface Fits, Plain;
    Fits.Draw(u"abc", Rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    Plain.Draw(u"abc", Rect, DT_SINGLELINE);
    EXPECT_TRUE(SamePixels(Fits.m_Surface, Plain.m_Surface));
    // Narrower than the dots: only what fits of them, inside the rectangle.
    CTextSurface Narrow;
    // One cell, while the dots alone need three.
    tagRECT      Tiny = {4, 4, 4 + A, 30};
    Narrow.Draw(u"abcdef", Tiny, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(Ink(Narrow.m_Surface).right, Tiny.right);
}

TEST(SoftFontTest, PrefixUnderlinesAndBackgroundModes)
{
    CTextSurface Marked, Plain;
    tagRECT      Rect = {4, 4, 100, 30};
    // The '&' takes up no cell, so both texts put the same glyphs at the same places and differ
    // only by the underline.
    Marked.Draw(u"&File", Rect, DT_SINGLELINE);
    Plain.Draw(u"File", Rect, DT_SINGLELINE);
    // The underline adds pixels below the 'F' only.
    tagRECT MarkedBox = Ink(Marked.m_Surface), PlainBox = Ink(Plain.m_Surface);
    // "File" has no descenders, so the underline is the lowest ink and the bottom edge alone
    // reveals it.
    EXPECT_GT(MarkedBox.bottom, PlainBox.bottom);
    // The box's bottom is exclusive; the row above it is the underline's.
    TSI32 iLine = MarkedBox.bottom - 1;
    EXPECT_EQ(Marked.m_Surface.GetPixel(Rect.left, iLine), 0xFF000000u);
    // One pixel into the cell of the 'i': the line must have ended with the 'F'.
    EXPECT_EQ(Marked.m_Surface.GetPixel(Rect.left + Marked.m_iAdvance + 1, iLine), White);
    // Hidden prefixes draw as plain text.
    CTextSurface Hidden;
    Hidden.Draw(u"&File", Rect, DT_SINGLELINE | DT_HIDEPREFIX);
    // DT_HIDEPREFIX still swallows the '&' and drops only the underline, hence the comparison with
    // "File" and not "&File".
    EXPECT_TRUE(SamePixels(Hidden.m_Surface, Plain.m_Surface));

    // An opaque background fills the text's cells in the background colour.
    CTextSurface Opaque;
    // Undoes the transparent mode that CTextSurface's constructor sets.
    softgdi::SetBkMode(Opaque.DC(), OPAQUE);
    // RGB() packs red into the lowest byte, while surface pixels hold blue there. RGB(0, 0, 255)
    // is 0x00FF0000 and has to arrive as 0xFF0000FF; mixed-up channels would swap this blue with
    // the red text.
    softgdi::SetBkColor(Opaque.DC(), RGB(0, 0, 255));
    softgdi::SetTextColor(Opaque.DC(), RGB(255, 0, 0));
    Opaque.Draw(u"ab", Rect, DT_SINGLELINE);
    EXPECT_EQ(Opaque.m_Surface.GetPixel(Rect.left, Rect.top), 0xFF0000FFu);
    // The first pixel after the second cell: the fill covers the text's cells, not the whole
    // rectangle.
    EXPECT_EQ(Opaque.m_Surface.GetPixel(Rect.left + 2 * Opaque.m_iAdvance, Rect.top), White);
    tagRECT Box = Ink(Opaque.m_Surface);
    // Ink counts anything that isn't white, so here it measures the filled cells, trailing spacing
    // column included.
    EXPECT_EQ(Box.right - Box.left, 2 * Opaque.m_iAdvance);
    // Looks for text colour anywhere in the box, so the check does not depend on the shape of the
    // glyphs.
    bool bRed = false;
    for (TSI32 iY = Box.top; iY < Box.bottom; ++iY)
        for (TSI32 iX = Box.left; iX < Box.right; ++iX)
            bRed |= Opaque.m_Surface.GetPixel(iX, iY) == 0xFFFF0000u;
    EXPECT_TRUE(bRed);
}

TEST(SoftFontTest, EightBitTextIsWidenedByteForByte)
{
    CTextSurface Narrow, Wide;
    tagRECT      Rect = {2, 2, 150, 30};
    // Byte 0xE9 must become U+00E9, whatever code page the host uses. The hex escape ends before
    // the 'z' because 'z' is no hex digit; a letter from a to f there would be read into it.
    EXPECT_EQ(softgdi::DrawTextA(Narrow.DC(), "A\xE9z", -1, &Rect, DT_SINGLELINE), Narrow.m_iLine);
    Wide.Draw(u"A\u00E9z", Rect, DT_SINGLELINE);
    EXPECT_TRUE(SamePixels(Narrow.m_Surface, Wide.m_Surface));
    // A count limits the text.
    CTextSurface Counted, Short;
    // The count stops the text after "ab" although the string goes on, so no terminating zero is
    // needed at that point.
    softgdi::DrawTextA(Counted.DC(), "abcdef", 2, &Rect, DT_SINGLELINE);
    Short.Draw(u"ab", Rect, DT_SINGLELINE);
    EXPECT_TRUE(SamePixels(Counted.m_Surface, Short.m_Surface));
}

TEST(SoftFontTest, BadCallsFailWithoutDrawing)
{
    CTextSurface Text;
    tagRECT      Rect  = {0, 0, 100, 30};
    // Outlives its surface on purpose: the inner scope destroys Temporary, and the stale handle
    // must be refused just like a null one.
    HDC          hGone = nullptr;
    {
        SoftSurface Temporary(4, 4);
        hGone = Temporary.GetHDC();
    }
    EXPECT_EQ(softgdi::DrawTextW(hGone, u"a", -1, &Rect, 0), 0);
    EXPECT_EQ(softgdi::DrawTextW(nullptr, u"a", -1, &Rect, 0), 0);
    EXPECT_EQ(softgdi::DrawTextW(Text.DC(), u"a", -1, nullptr, 0), 0);
    // A null text fails when the count claims characters; with a count of 0 it is accepted, as the
    // last check shows.
    EXPECT_EQ(softgdi::DrawTextW(Text.DC(), nullptr, 3, &Rect, 0), 0);
    // -1 has a meaning as a count, but -2 is refused instead of being treated alike.
    EXPECT_EQ(softgdi::DrawTextW(Text.DC(), u"a", -2, &Rect, 0), 0);
    EXPECT_EQ(softgdi::DrawTextA(Text.DC(), nullptr, 1, &Rect, 0), 0);
    // Just something to point at: extra drawing parameters are refused when the pointer isn't
    // null.
    int iParams = 0;
    EXPECT_EQ(softgdi::DrawTextExW(Text.DC(), u"a", -1, &Rect, 0, &iParams), 0);
    EXPECT_LE(Ink(Text.m_Surface).right, Ink(Text.m_Surface).left);
    // A null text of no length is empty text: one empty line.
    EXPECT_EQ(softgdi::DrawTextW(Text.DC(), nullptr, 0, &Rect, DT_SINGLELINE), Text.m_iLine);
}

namespace
{
    // Holds a font of the named face selected into a memory context. No bitmap is needed, because
    // the glyph queries answer in numbers and buffers and do not draw.
    struct SGlyphContext
    {
        explicit SGlyphContext(char16_t const * a_pFace, TSI32 a_iHeight = -16)
        {
            LOGFONTW Log = {};
            Log.lfHeight = a_iHeight;
            // Stops one short of the array's end. The last element keeps its zero from the
            // initialisation, so even a name that is too long stays terminated.
            for (TSI32 i = 0; a_pFace[i] && i < LF_FACESIZE - 1; ++i)
                Log.lfFaceName[i] = a_pFace[i];
            m_hFont = softgdi::CreateFontIndirectW(&Log);
            m_hDC   = softgdi::CreateCompatibleDC(nullptr);
            m_hOld  = softgdi::SelectObject(m_hDC, m_hFont);
        }
        ~SGlyphContext()
        {
            // The font is let go before it is deleted, since deletion is refused while a context
            // holds it.
            softgdi::SelectObject(m_hDC, m_hOld);
            softgdi::DeleteDC(m_hDC);
            softgdi::DeleteObject(m_hFont);
        }
        HFONT   m_hFont;
        HDC     m_hDC;
        HGDIOBJ m_hOld;
    };

    // The 2 x 2 transform that changes nothing: 1 on the diagonal, with the fractions and the
    // other two entries left at zero. GetGlyphOutlineW fails without a matrix, so even unscaled
    // requests have to pass one.
    MAT2 Identity()
    {
        MAT2 Matrix       = {};
        Matrix.eM11.value = 1;
        Matrix.eM22.value = 1;
        return Matrix;
    }
} // namespace

TEST(SoftFontTest, FacesCoverTheirRangesAndOnlyKalderSansTheWiderOnes)
{
    // The codes sit on both sides of each range's edge, such as 0xFF and 0x100 or 0x3C9 and 0x3CA,
    // so a bound that is off by one shows up.
    struct SCase
    {
        char32_t m_Code;
        // Expected of a face without wider ranges of its own; "Courier" stands for those.
        bool     m_bAnyFace;
        bool     m_bKalderSans;
    };
    for (SCase const & Case :
         {SCase{U' ', true, true}, SCase{U'~', true, true}, SCase{0x7F, false, false}, SCase{0x9F, false, false},
          SCase{0xA0, true, true}, SCase{0xFF, true, true}, SCase{0x100, false, true}, SCase{0x17F, false, true},
          SCase{0x180, false, false}, SCase{0x390, false, false}, SCase{0x391, false, true}, SCase{0x3C9, false, true},
          SCase{0x3CA, false, false}, SCase{0x1F600, false, false}})
    {
        SCOPED_TRACE(static_cast<TSU32>(Case.m_Code));
        EXPECT_EQ(softgdi::FaceCovers(u"Courier", Case.m_Code), Case.m_bAnyFace);
        EXPECT_EQ(softgdi::FaceCovers(u"Kalder Sans", Case.m_Code), Case.m_bKalderSans);
        EXPECT_EQ(softgdi::FaceCovers(u"KALDER sans", Case.m_Code), Case.m_bKalderSans);
        // The whole name has to match, apart from case. A longer name that merely begins with
        // "Kalder Sans" gets only the common ranges.
        EXPECT_EQ(softgdi::FaceCovers(u"Kalder Sans Bold", Case.m_Code), Case.m_bAnyFace);
    }
}

TEST(SoftFontTest, GlyphIndicesMarkWhatTheFaceLacks)
{
    // The first and third characters are in both faces used here, the second and fourth only in
    // "Kalder Sans".
    char16_t const Text[] = {u'A', 0x101, u'z', 0x3A9};
    TSU16          arrIndices[4];
    {
        SGlyphContext Context(u"Courier");
        ASSERT_EQ(softgdi::GetGlyphIndicesW(Context.m_hDC, Text, 4, arrIndices, softgdi::GGI_MARK_NONEXISTING_GLYPHS),
                  4u);
        // A glyph's index is its character code, which the outline tests use when they pass u'H'
        // as an index.
        EXPECT_EQ(arrIndices[0], u'A');
        EXPECT_EQ(arrIndices[1], 0xFFFF);
        EXPECT_EQ(arrIndices[2], u'z');
        EXPECT_EQ(arrIndices[3], 0xFFFF);
        ASSERT_EQ(softgdi::GetGlyphIndicesW(Context.m_hDC, Text, 4, arrIndices, 0), 4u);
        // Without the marking flag a missing character becomes the default glyph, so the caller
        // cannot tell from 0xFFFF that it was missing.
        EXPECT_EQ(arrIndices[1], softgdi::DefaultGlyph);
        // 8-bit text is Latin-1.
        ASSERT_EQ(softgdi::GetGlyphIndicesA(Context.m_hDC, "\xE9!", 2, arrIndices, 1), 2u);
        EXPECT_EQ(arrIndices[0], 0xE9);
        EXPECT_EQ(arrIndices[1], u'!');
    }
    {
        SGlyphContext Context(u"Kalder Sans");
        ASSERT_EQ(softgdi::GetGlyphIndicesW(Context.m_hDC, Text, 4, arrIndices, 1), 4u);
        EXPECT_EQ(arrIndices[1], 0x101);
        EXPECT_EQ(arrIndices[3], 0x3A9);
    }
    // The failure value is not 0, so it can't be mistaken for a count of no characters.
    EXPECT_EQ(softgdi::GetGlyphIndicesW(nullptr, Text, 4, arrIndices, 1), softgdi::GDI_ERROR);
    EXPECT_EQ(softgdi::GetGlyphIndicesA(nullptr, nullptr, 1, arrIndices, 1), softgdi::GDI_ERROR);
}

TEST(SoftFontTest, GlyphOutlinesAreGrayBitmapsOfTheScaledDesign)
{
    SGlyphContext Context(u"Courier", -16);
    TEXTMETRICW   Text;
    ASSERT_TRUE(softgdi::GetTextMetricsW(Context.m_hDC, &Text));
    MAT2 const   Matrix = Identity();
    GLYPHMETRICS Metrics;
    // The first of two calls: with no buffer it fills in the metrics and answers the number of
    // bytes that the second call needs.
    TSU32 const  u32Size =
        softgdi::GetGlyphOutlineW(Context.m_hDC, u'H', GGO_GRAY8_BITMAP, &Metrics, 0, nullptr, &Matrix);
    // The black box is five sixths of the advance wide and the character
    // height tall; its top sits at the ascent above the baseline, less the
    // leading; rows are padded to 4 bytes.
    EXPECT_EQ(Metrics.gmBlackBoxX, 9u);
    EXPECT_EQ(Metrics.gmBlackBoxY, 16u);
    EXPECT_EQ(Metrics.gmptGlyphOrigin.x, 0);
    // The origin's y is measured upwards from the baseline to the top of the black box, so a
    // positive value lies above it.
    EXPECT_EQ(Metrics.gmptGlyphOrigin.y, Text.tmAscent - Text.tmInternalLeading);
    EXPECT_EQ(Metrics.gmCellIncX, Text.tmAveCharWidth);
    EXPECT_EQ(Metrics.gmCellIncY, 0);
    // Rows of 9 bytes are padded to 12, and 16 of them make 192 bytes.
    ASSERT_EQ(u32Size, 12u * 16u);

    // 0xEE is above the highest level, 64, and is not 0. A byte the call left unwritten therefore
    // fails the level check, and in the padding the zero check too.
    std::vector<TSU8> arrBits(u32Size, 0xEE);
    ASSERT_EQ(
        softgdi::GetGlyphOutlineW(Context.m_hDC, u'H', GGO_GRAY8_BITMAP, &Metrics, u32Size, arrBits.data(), &Matrix),
        u32Size);
    // The format has 65 levels from 0, no ink, to 64, full ink; those in between come from pixels
    // covered in part.
    TSU32 u32Full = 0, u32Partial = 0;
    for (TSU32 y = 0; y < 16; ++y)
        for (TSU32 x = 0; x < 12; ++x)
        {
            // The step from row to row is the padded 12, not the box's width of 9.
            TSU8 const u8Level = arrBits[y * 12 + x];
            if (x >= 9)
            {
                EXPECT_EQ(u8Level, 0) << "padding at " << x << "," << y;
            }
            EXPECT_LE(u8Level, 64);
            u32Full += u8Level == 64;
            u32Partial += u8Level > 0 && u8Level < 64;
        }
    // 'H': both stems are ink at the top row, the middle is not.
    EXPECT_EQ(arrBits[0], 64);
    // Column 4 is the middle of the 9 columns, between the stems.
    EXPECT_EQ(arrBits[4], 0);
    EXPECT_GT(u32Full, 0u);
    EXPECT_GT(u32Partial, 0u); // a design column does not fall on whole pixels

    // The same bytes every time, and through the glyph index.
    std::vector<TSU8> arrAgain(u32Size);
    ASSERT_EQ(softgdi::GetGlyphOutlineW(Context.m_hDC, u'H', GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX, &Metrics, u32Size,
                                        arrAgain.data(), &Matrix),
              u32Size);
    EXPECT_EQ(arrAgain, arrBits);
}

TEST(SoftFontTest, GlyphOutlinesOfBlanksAndBadRequests)
{
    SGlyphContext Context(u"Courier");
    MAT2 const    Matrix = Identity();
    GLYPHMETRICS  Metrics;
    // A blank needs no bytes, so 0 is a valid answer here and distinct from the error value. The
    // metrics are still filled in: a box of 1 x 1 and an advance that moves the pen on.
    EXPECT_EQ(softgdi::GetGlyphOutlineW(Context.m_hDC, u' ', GGO_GRAY8_BITMAP, &Metrics, 0, nullptr, &Matrix), 0u);
    EXPECT_EQ(Metrics.gmBlackBoxX, 1u);
    EXPECT_EQ(Metrics.gmBlackBoxY, 1u);
    EXPECT_GT(Metrics.gmCellIncX, 0);
    // The default glyph (index 0) has ink; an index the face lacks fails,
    // a character it lacks shows the default glyph.
    EXPECT_GT(
        softgdi::GetGlyphOutlineW(Context.m_hDC, 0, GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX, &Metrics, 0, nullptr, &Matrix),
        0u);
    TSU32 const E = softgdi::GDI_ERROR;
    EXPECT_EQ(softgdi::GetGlyphOutlineW(Context.m_hDC, 0x3A9, GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX, &Metrics, 0, nullptr,
                                        &Matrix),
              E);
    EXPECT_GT(softgdi::GetGlyphOutlineW(Context.m_hDC, 0x3A9, GGO_GRAY8_BITMAP, &Metrics, 0, nullptr, &Matrix), 0u);
    TSU8 u8Small[4];
    // Four bytes are too few for the glyph: the call fails instead of writing a part of it.
    EXPECT_EQ(softgdi::GetGlyphOutlineW(Context.m_hDC, u'H', GGO_GRAY8_BITMAP, &Metrics, 4, u8Small, &Matrix), E);
    // The one-bit format isn't offered, even for a mere size query.
    EXPECT_EQ(softgdi::GetGlyphOutlineW(Context.m_hDC, u'H', GGO_BITMAP, &Metrics, 0, nullptr, &Matrix), E);
    EXPECT_EQ(softgdi::GetGlyphOutlineW(Context.m_hDC, u'H', GGO_GRAY8_BITMAP, nullptr, 0, nullptr, &Matrix), E);
    EXPECT_EQ(softgdi::GetGlyphOutlineW(Context.m_hDC, u'H', GGO_GRAY8_BITMAP, &Metrics, 0, nullptr, nullptr), E);
    EXPECT_EQ(softgdi::GetGlyphOutlineW(nullptr, u'H', GGO_GRAY8_BITMAP, &Metrics, 0, nullptr, &Matrix), E);
}

TEST(SoftFontTest, TheOnlyMappingModeIsOnePixelPerUnit)
{
    SGlyphContext Context(u"Courier");
    // The answer is the mode that was set before, so setting the same mode returns it. 0 means the
    // call was refused, as for the other mode and the null context.
    EXPECT_EQ(softgdi::SetMapMode(Context.m_hDC, softgdi::MM_TEXT), softgdi::MM_TEXT);
    EXPECT_EQ(softgdi::SetMapMode(Context.m_hDC, 2), 0);
    EXPECT_EQ(softgdi::SetMapMode(nullptr, softgdi::MM_TEXT), 0);
}
