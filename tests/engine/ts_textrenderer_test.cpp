// The text layout over a glyph provider of fixed metrics: every character
// 10 pixels wide (a space 5), lines 12 high; the provider notes what it
// draws, so that positions, colours and line breaks can be read back.

#include "engine/components/gui/ts_textrenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // The field order matters: DrawGlyph fills this by position in a braced list.
    struct SDrawn
    {
        char16_t m_Char;
        TSI32    m_iX;
        TSI32    m_iY;
        TSU32    m_u32Color;
    };

    class CFixedProvider : public eIGlyphProvider
    {
    public:
        TSI32 GetFontHeight() override { return 12; }
        bool  IsBreakCharW(TSWChar a_Char) override { return a_Char == u' '; }
        // Keeps the length it was handed, so a test can see how much text the layout took after
        // cutting it at the terminator. The result for a text containing m_Missing is set
        // separately from CharToGlyphDescW, so either step can be made to fail alone.
        bool  PreloadTextW(TSWChar const * a_pText, TSI32 a_iLength) override
        {
            m_iPreloaded = a_iLength;
            for (TSI32 i = 0; i < a_iLength; ++i)
                if (a_pText[i] == m_Missing)
                    return m_bPreloadOfMissingSucceeds;
            return true;
        }
        bool CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph) override
        {
            if (a_Char == m_Missing)
                return false;
            a_Glyph             = {};
            a_Glyph.m_iAdvanceX = a_Char == u' ' ? 5 : 10;
            // DrawGlyph gets no character, just the glyph, so the code travels in m_iLeft and is
            // cast back there. m_iRight is offset by the same amount to keep the box 10 wide.
            a_Glyph.m_iLeft     = a_Char; // the character, for the record
            a_Glyph.m_iRight    = a_Char + 10;
            a_Glyph.m_iBottom   = 12;
            return true;
        }
        // The pen is noted before it moves, so a record holds the glyph's left edge. Because the
        // pen is a reference, the advance added here places the next glyph.
        bool DrawGlyph(eCSprite *, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT *, TSU32 a_u32Color) override
        {
            m_arrDrawn.push_back({static_cast<char16_t>(a_Glyph.m_iLeft), a_Pen.x, a_Pen.y, a_u32Color});
            a_Pen.x += a_Glyph.m_iAdvanceX;
            return true;
        }

        // Characters come in drawing order. Line breaks leave no trace here; they show only in the
        // m_iY of the records.
        std::u16string Text() const
        {
            std::u16string strOut;
            for (SDrawn const & Drawn : m_arrDrawn)
                strOut.push_back(Drawn.m_Char);
            return strOut;
        }

        std::vector<SDrawn> m_arrDrawn;
        // None of the test texts contains 0xFFFF, so every character has a glyph until a test sets
        // this.
        char16_t            m_Missing                   = 0xFFFF;
        bool                m_bPreloadOfMissingSucceeds = true;
        // Stays -1 until the first preload, which tells "never asked" from a length of 0.
        TSI32               m_iPreloaded                = -1;
    };

    constexpr TSU32 Main      = 0xFF111111;
    constexpr TSU32 Alternate = 0xFF222222;

    struct SHookCall
    {
        bool           m_bSprite;
        std::u16string m_strTag;
        TSI32          m_iX;
    };

    // Moves the pen 7 to the right and notes the call.
    void AdvanceSeven(eCSprite * a_pSprite, TSWChar const * a_pTag, TSI32 a_iLength, tagPOINT * a_pPen,
                      void * a_pContext)
    {
        // The context must point to a vector of SHookCall. The tag is copied by its length, so it
        // needs no terminator, and the pen is noted before the move below.
        static_cast<std::vector<SHookCall> *>(a_pContext)
            ->push_back({a_pSprite != nullptr, std::u16string(a_pTag, static_cast<std::size_t>(a_iLength)), a_pPen->x});
        // 7 differs from both advances, 10 and 5, so a shift caused by the hook can't be mistaken
        // for a character.
        a_pPen->x += 7;
    }

    // The rectangle is taken by value, so whatever the renderer writes into it is lost to the
    // caller. Tests that check the extent call CalcTextRectW themselves.
    TSI32 Draw(CFixedProvider & a_Provider, std::u16string const & a_strText, tagRECT a_Rect, TSU32 a_u32Format,
               eFTextTagHook a_pfnHook = nullptr, void * a_pContext = nullptr)
    {
        // A sprite is only passed on; the provider never touches it.
        eCSprite * pSprite = reinterpret_cast<eCSprite *>(&a_Provider);
        return eCTextRenderer::DrawTextW(&a_Provider, pSprite, a_strText.c_str(), -1, &a_Rect, a_u32Format, Main,
                                         Alternate, a_pfnHook, a_pContext);
    }
} // namespace

TEST(TextRendererTest, MeasuringSetsTheExtentAndAnswersLinesTimesHeight)
{
    struct SCase
    {
        char const *   m_pcName;
        std::u16string m_strText;
        TSI32          m_iWidth;
        TSU32          m_u32Format;
        TSI32          m_iResult;
        // Width of the widest line, counted from the left edge; the check adds the edge's 5.
        TSI32          m_iRight;
    };
    // Worked rows: at width 35 three characters fit (30), so eight make abc, def, gh and 3 * 12 =
    // 36. At width 55, "ab cd " takes 20 + 5 + 20 + 5 = 50 and "ef" would reach 70, so it wraps,
    // while the space still counts in the 50.
    SCase const arrCases[] = {
        {"two lines", u"ab\ncd", 1000, 0, 24, 20},
        {"one line, breaks not counted", u"ab\ncd", 1000, 0x20, 12, 40},
        {"a word longer than the width breaks inside", u"abcdefgh", 35, 0, 36, 30},
        {"narrower than one character: one per line", u"abc", 5, 0, 36, 10},
        {"width 0 never wraps", u"abc def ghi", 0, 0, 12, 100},
        {"the break stays at the line's end", u"ab cd ef", 55, 0, 24, 50},
        {"markup takes no width", u"a&b&&c\t\r", 1000, 0, 12, 40},
        {"tags take no width without a hook", u"a<tag1>b", 1000, 0, 12, 20},
        {"a lone angle bracket is a character", u"a<b", 1000, 0, 12, 30},
        {"a trailing line feed ends the only line", u"ab\n", 1000, 0, 12, 20},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        CFixedProvider Provider;
        // The origin is not zero, so an extent written without adding left and top would be
        // noticed. The rectangle starts with no height; the bottom must come from the result.
        tagRECT        Rect = {5, 7, 5 + Case.m_iWidth, 7};
        EXPECT_EQ(eCTextRenderer::CalcTextRectW(&Provider, Case.m_strText.c_str(), -1, &Rect, Case.m_u32Format, nullptr,
                                                nullptr),
                  Case.m_iResult);
        EXPECT_EQ(Rect.left, 5);
        EXPECT_EQ(Rect.top, 7);
        EXPECT_EQ(Rect.right, 5 + Case.m_iRight);
        EXPECT_EQ(Rect.bottom, 7 + Case.m_iResult);
        EXPECT_TRUE(Provider.m_arrDrawn.empty());
    }
}

TEST(TextRendererTest, AmpersandsSwitchColoursAndDoubleOnesDrawOne)
{
    CFixedProvider Provider;
    ASSERT_EQ(Draw(Provider, u"a&bc&d", {0, 0, 200, 50}, 0), 12);
    ASSERT_EQ(Provider.Text(), u"abcd");
    std::vector<TSU32> arrColours;
    for (SDrawn const & Drawn : Provider.m_arrDrawn)
        arrColours.push_back(Drawn.m_u32Color);
    EXPECT_EQ(arrColours, (std::vector<TSU32>{Main, Alternate, Alternate, Main}));

    CFixedProvider Double;
    ASSERT_EQ(Draw(Double, u"a&&b\t\r", {0, 0, 200, 50}, 0), 12);
    EXPECT_EQ(Double.Text(), u"a&b");
    for (SDrawn const & Drawn : Double.m_arrDrawn)
        EXPECT_EQ(Drawn.m_u32Color, Main);
    // The doubled ampersand takes one advance: a at 0, & at 10, b at 20.
    EXPECT_EQ(Double.m_arrDrawn[2].m_iX, 20);
}

TEST(TextRendererTest, TagsGoToTheHookWhileDrawingAndAreTextWithoutOne)
{
    std::vector<SHookCall> arrCalls;
    CFixedProvider         Provider;
    ASSERT_EQ(Draw(Provider, u"a<tag1>b", {0, 0, 200, 50}, 0, &AdvanceSeven, &arrCalls), 12);
    EXPECT_EQ(Provider.Text(), u"ab");
    // Measuring the line asks the hook once (no sprite), drawing once more.
    ASSERT_EQ(arrCalls.size(), 2u);
    EXPECT_FALSE(arrCalls[0].m_bSprite);
    // While measuring, the hook sees a pen at 0 although "a" already takes 10. The drawing call
    // gets the real position, 10.
    EXPECT_EQ(arrCalls[0].m_iX, 0);
    EXPECT_TRUE(arrCalls[1].m_bSprite);
    EXPECT_EQ(arrCalls[1].m_strTag, u"<tag1>");
    EXPECT_EQ(arrCalls[1].m_iX, 10);
    // 10 for "a" plus the hook's 7.
    EXPECT_EQ(Provider.m_arrDrawn[1].m_iX, 17);

    // Measured, the tag is as wide as the hook says.
    tagRECT Rect = {0, 0, 200, 0};
    EXPECT_EQ(eCTextRenderer::CalcTextRectW(&Provider, u"a<tag1>b", -1, &Rect, 0, &AdvanceSeven, &arrCalls), 12);
    // 10 + 7 + 10. Without a hook the same text measures 20.
    EXPECT_EQ(Rect.right, 27);

    CFixedProvider Plain;
    ASSERT_EQ(Draw(Plain, u"a<tag1>b", {0, 0, 200, 50}, 0), 12);
    EXPECT_EQ(Plain.Text(), u"a<tag1>b");
}

TEST(TextRendererTest, LinesAreAlignedInTheRectangle)
{
    struct SCase
    {
        char const *   m_pcName;
        std::u16string m_strText;
        TSU32          m_u32Format;
        TSI32          m_iFirstX;
        TSI32          m_iFirstY;
        TSI32          m_iLastX;
        TSI32          m_iLastY;
    };
    // The rectangle is 100 by 50 and lines align by their own widths. Centred, "ab" starts at 10 +
    // (100 - 20) / 2 = 50 and "cde" at 45, which puts its e at 65. Vertically, two lines take 24:
    // bottom gives 70 - 24 = 46, centre 20 + (50 - 24) / 2 = 33.
    SCase const arrCases[] = {
        {"left top", u"ab\ncde", 0, 10, 20, 30, 32},
        {"right", u"ab\ncde", 0x2, 90, 20, 100, 32},
        {"right wins over centre", u"ab\ncde", 0x3, 90, 20, 100, 32},
        {"centre", u"ab\ncde", 0x1, 50, 20, 65, 32},
        {"bottom", u"ab\ncde", 0x8, 10, 46, 30, 58},
        {"bottom wins over vertical centre", u"ab\ncde", 0xC, 10, 46, 30, 58},
        {"vertical centre", u"ab\ncde", 0x4, 10, 33, 30, 45},
        {"one line, right and bottom", u"ab", 0x20 | 0x2 | 0x8, 90, 58, 100, 58},
        {"one line, centred", u"ab", 0x20 | 0x1 | 0x4, 50, 39, 60, 39},
        {"one line draws past its breaks", u"a\nb", 0x20, 10, 20, 20, 20},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        CFixedProvider Provider;
        Draw(Provider, Case.m_strText, {10, 20, 110, 70}, Case.m_u32Format);
        // Must stop the test here, since front() and back() of an empty vector are undefined.
        ASSERT_FALSE(Provider.m_arrDrawn.empty());
        EXPECT_EQ(Provider.m_arrDrawn.front().m_iX, Case.m_iFirstX);
        EXPECT_EQ(Provider.m_arrDrawn.front().m_iY, Case.m_iFirstY);
        EXPECT_EQ(Provider.m_arrDrawn.back().m_iX, Case.m_iLastX);
        EXPECT_EQ(Provider.m_arrDrawn.back().m_iY, Case.m_iLastY);
    }
}

TEST(TextRendererTest, EditControlStopsBeforeALineThatPassesTheBottom)
{
    CFixedProvider Provider;
    // Two lines end at 24; a third would end at 36, past the bottom at 30. The result counts just
    // the lines drawn. Without the flag all four are drawn, for 48.
    EXPECT_EQ(Draw(Provider, u"a\nb\nc\nd", {0, 0, 100, 30}, 0x2000), 24);
    EXPECT_EQ(Provider.Text(), u"ab");
    CFixedProvider Unbounded;
    EXPECT_EQ(Draw(Unbounded, u"a\nb\nc\nd", {0, 0, 100, 30}, 0), 48);
    EXPECT_EQ(Unbounded.Text(), u"abcd");
}

TEST(TextRendererTest, EmptyNullAndUnavailableTextsAreZero)
{
    CFixedProvider Provider;
    tagRECT        Rect = {0, 0, 100, 100};
    EXPECT_EQ(eCTextRenderer::DrawTextW(&Provider, nullptr, nullptr, -1, &Rect, 0, Main, Alternate, nullptr, nullptr),
              0);
    EXPECT_EQ(eCTextRenderer::DrawTextA(&Provider, nullptr, nullptr, -1, &Rect, 0, Main, Alternate, nullptr, nullptr),
              0);
    EXPECT_EQ(eCTextRenderer::CalcTextRectA(&Provider, nullptr, 3, &Rect, 0, nullptr, nullptr), 0);
    EXPECT_EQ(eCTextRenderer::CalcTextRectW(&Provider, u"ab", 2, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(eCTextRenderer::CalcTextRectW(nullptr, u"ab", 2, &Rect, 0, nullptr, nullptr), 0);
    EXPECT_EQ(eCTextRenderer::CalcTextRectW(&Provider, u"", -1, &Rect, 0, nullptr, nullptr), 0);
    // A length past the terminator is cut to it.
    EXPECT_EQ(eCTextRenderer::CalcTextRectW(&Provider, u"ab\0cd", 5, &Rect, 0, nullptr, nullptr), 12);
    EXPECT_EQ(Provider.m_iPreloaded, 2);
    EXPECT_EQ(Rect.right, 20);

    // A character without glyph fails the layout of several lines.
    Provider.m_Missing = u'x';
    // The previous measurement left the right edge at 20, which would wrap a text of three
    // characters.
    Rect               = {0, 0, 100, 100};
    EXPECT_EQ(eCTextRenderer::CalcTextRectW(&Provider, u"axb", -1, &Rect, 0, nullptr, nullptr), 0);
    // Until now the preload accepted x and the glyph lookup refused it. From here the preload
    // itself fails, which must also give 0 for a single line.
    Provider.m_bPreloadOfMissingSucceeds = false;
    EXPECT_EQ(eCTextRenderer::CalcTextRectW(&Provider, u"axb", -1, &Rect, 0x20, nullptr, nullptr), 0);
}

TEST(TextRendererTest, EightBitTextIsLatinOne)
{
    CFixedProvider Provider;
    tagRECT        Rect = {0, 0, 200, 50};
    // The escape ends at z because z is no hex digit; a letter from a to f there would be read as
    // part of it.
    EXPECT_EQ(eCTextRenderer::DrawTextA(&Provider, nullptr, "a\xE9z", -1, &Rect, 0, Main, Alternate, nullptr, nullptr),
              12);
    // The byte E9 must become U+00E9. Where char is signed, widening it directly would give FFE9
    // instead.
    EXPECT_EQ(Provider.Text(), u"a\u00E9z");
}
