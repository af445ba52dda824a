// The built-in font and the text calls. One monospace glyph design of five
// columns and nine rows (seven above the baseline, two below), drawn with a
// column of spacing, scaled to the font's character height and advance by
// nearest pixels; every character has the same advance. Characters outside
// printable ASCII are drawn as a box.

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/softgdi/ts_softgdi_internal.h"

using softgdi::detail::SFont;
using softgdi::detail::SFontMetrics;

namespace
{
    // A glyph's rows are stretched over the character height. The cell's leading is added above
    // them and is not part of the design.
    constexpr TSI32 DesignRows    = 9; // seven above the baseline, two below
    constexpr TSI32 DesignAscent  = 7;
    // Dividing the advance by six rather than five leaves the last sixth of a cell empty, so
    // neighbouring glyphs do not touch at ordinary sizes.
    constexpr TSI32 DesignColumns = 6; // five of the glyph, one of spacing
    constexpr TSI32 GlyphColumns  = 5;
    // Taken as a character height, not a cell height: MakeMetrics uses it when lfHeight is 0, and
    // StockFont asks for it with a negative lfHeight.
    constexpr TSI32 DefaultHeight = 13;
    constexpr TSI32 TabStop       = 8; // characters between tab stops

    // Printable ASCII from ' ', then the box; one byte per design row, bit 4
    // the leftmost column.
    constexpr TSU8 s_aGlyphs[96][DesignRows] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // ' '
        {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04, 0x00, 0x00}, // '!'
        {0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '"'
        {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A, 0x00, 0x00}, // '#'
        {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04, 0x00, 0x00}, // '$'
        {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03, 0x00, 0x00}, // '%'
        {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D, 0x00, 0x00}, // '&'
        {0x0C, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // "'"
        {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02, 0x00, 0x00}, // '('
        {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08, 0x00, 0x00}, // ')'
        {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00, 0x00, 0x00}, // '*'
        {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00, 0x00, 0x00}, // '+'
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08, 0x00}, // ','
        {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00}, // '-'
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00, 0x00}, // '.'
        {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00, 0x00, 0x00}, // '/'
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E, 0x00, 0x00}, // '0'
        {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00}, // '1'
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F, 0x00, 0x00}, // '2'
        {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E, 0x00, 0x00}, // '3'
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02, 0x00, 0x00}, // '4'
        {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E, 0x00, 0x00}, // '5'
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E, 0x00, 0x00}, // '6'
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x00, 0x00}, // '7'
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E, 0x00, 0x00}, // '8'
        {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C, 0x00, 0x00}, // '9'
        {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00, 0x00, 0x00}, // ':'
        {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08, 0x00, 0x00}, // ';'
        {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02, 0x00, 0x00}, // '<'
        {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00}, // '='
        {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08, 0x00, 0x00}, // '>'
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04, 0x00, 0x00}, // '?'
        {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E, 0x00, 0x00}, // '@'
        {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x00, 0x00}, // 'A'
        {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E, 0x00, 0x00}, // 'B'
        {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E, 0x00, 0x00}, // 'C'
        {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C, 0x00, 0x00}, // 'D'
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F, 0x00, 0x00}, // 'E'
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10, 0x00, 0x00}, // 'F'
        {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F, 0x00, 0x00}, // 'G'
        {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00, 0x00}, // 'H'
        {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00}, // 'I'
        {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C, 0x00, 0x00}, // 'J'
        {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11, 0x00, 0x00}, // 'K'
        {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F, 0x00, 0x00}, // 'L'
        {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11, 0x00, 0x00}, // 'M'
        {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x00, 0x00}, // 'N'
        {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00}, // 'O'
        {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10, 0x00, 0x00}, // 'P'
        {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D, 0x00, 0x00}, // 'Q'
        {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11, 0x00, 0x00}, // 'R'
        {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E, 0x00, 0x00}, // 'S'
        {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x00}, // 'T'
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00}, // 'U'
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00, 0x00}, // 'V'
        {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A, 0x00, 0x00}, // 'W'
        {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11, 0x00, 0x00}, // 'X'
        {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x00, 0x00}, // 'Y'
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F, 0x00, 0x00}, // 'Z'
        {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E, 0x00, 0x00}, // '['
        {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00, 0x00, 0x00}, // backslash
        {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E, 0x00, 0x00}, // ']'
        {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '^'
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x00}, // '_'
        {0x08, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '`'
        {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F, 0x00, 0x00}, // 'a'
        {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E, 0x00, 0x00}, // 'b'
        {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E, 0x00, 0x00}, // 'c'
        {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F, 0x00, 0x00}, // 'd'
        {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E, 0x00, 0x00}, // 'e'
        {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08, 0x00, 0x00}, // 'f'
        {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}, // 'g'
        {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00, 0x00}, // 'h'
        {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00}, // 'i'
        {0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // 'j'
        {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12, 0x00, 0x00}, // 'k'
        {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00}, // 'l'
        {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11, 0x00, 0x00}, // 'm'
        {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00, 0x00}, // 'n'
        {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00}, // 'o'
        {0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10}, // 'p'
        {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x01}, // 'q'
        {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10, 0x00, 0x00}, // 'r'
        {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E, 0x00, 0x00}, // 's'
        {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06, 0x00, 0x00}, // 't'
        {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D, 0x00, 0x00}, // 'u'
        {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00, 0x00}, // 'v'
        {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A, 0x00, 0x00}, // 'w'
        {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x00, 0x00}, // 'x'
        {0x00, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}, // 'y'
        {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F, 0x00, 0x00}, // 'z'
        {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02, 0x00, 0x00}, // '{'
        {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x00}, // '|'
        {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08, 0x00, 0x00}, // '}'
        {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00}, // '~'
        {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00, 0x00}, // box
    };
    // The last row of the table: '~' is 0x7E - 0x20 = 94, so the box follows directly. Adding a
    // glyph before the box means changing this index and the array bound together.
    constexpr TSI32 BoxGlyph = 95;

    // Maps a character to its nine design rows and does not return null, so callers index the
    // result without a check. The pointer is into the constant table and is not to be freed.
    TSU8 const * GlyphOf(char32_t a_Code)
    {
        // The table starts at the space, so the index is the code less 0x20: 'A' (0x41) is row 33.
        if (a_Code >= 0x20 && a_Code <= 0x7E)
            return s_aGlyphs[a_Code - 0x20];
        if (a_Code == 0xA0) // no-break space
            return s_aGlyphs[0];
        // Control characters, unpaired surrogates and everything above ASCII except 0xA0 end here.
        return s_aGlyphs[BoxGlyph];
    }

    // The blank space above the glyph, a ninth of the character height rounded to nearest: 13
    // gives 17 / 9 = 1 and 14 gives 18 / 9 = 2.
    TSI32 LeadingOf(TSI32 a_iCharHeight)
    {
        return (a_iCharHeight + 4) / DesignRows;
    }

    // The character height of a cell height: the largest whose cell fits.
    TSI32 CharHeightOfCell(TSI64 a_iCell)
    {
        // The cap is the cell of the tallest permitted character, so the result can't pass
        // MaxFontHeight, and the 64-bit minimum is taken before narrowing to 32 bits.
        TSI32 iCell =
            static_cast<TSI32>(std::min<TSI64>(a_iCell, softgdi::MaxFontHeight + LeadingOf(softgdi::MaxFontHeight)));
        // Only a first guess, because the leading is worked out from the cell and not from the
        // character. A cell of 14 gives 14 - 2 = 12, which the loops below correct.
        TSI32 iChar = std::max(1, iCell - LeadingOf(iCell));
        // Shrinks a guess whose own cell is too tall, but stops at 1 so that later divisions by
        // the character height can't meet zero.
        while (iChar > 1 && iChar + LeadingOf(iChar) > iCell)
            --iChar;
        // Grows while the next size still fits: from 12 in a cell of 14, 13 + 1 = 14 fits and 14 +
        // 2 = 16 does not, so the answer is 13. A cell of 15 also gives 13, since no character
        // height makes a cell of exactly 15.
        while (iChar < softgdi::MaxFontHeight && iChar + 1 + LeadingOf(iChar + 1) <= iCell)
            ++iChar;
        return iChar;
    }
} // namespace

namespace softgdi::detail
{
    // Turns a requested font into the pixel measures that layout, drawing and the metric calls
    // share. Whatever the request, the character height and the advance come out at 1 or more,
    // which the divisions in CTextLayout and SGlyphGrid depend on.
    SFontMetrics MakeMetrics(LOGFONTW const & a_Font)
    {
        // Held in 64 bits so that negating the lowest 32-bit height does not overflow.
        TSI64 iHeight = a_Font.lfHeight;
        TSI32 iChar   = DefaultHeight;
        // The sign of lfHeight chooses its meaning: negative is the character height, positive the
        // whole cell with leading, and zero the default. So -13 and 14 both give a character of 13
        // in a cell of 14.
        if (iHeight < 0)
            iChar = static_cast<TSI32>(std::min<TSI64>(-iHeight, MaxFontHeight));
        else if (iHeight > 0)
            iChar = CharHeightOfCell(iHeight);
        SFontMetrics Metrics  = {};
        Metrics.m_iCharHeight = iChar;
        Metrics.m_iLeading    = LeadingOf(iChar);
        Metrics.m_iHeight     = iChar + Metrics.m_iLeading;
        // Seven ninths of the character height, rounded to nearest, below the leading: for 13 that
        // is 1 + (91 + 4) / 9 = 11.
        Metrics.m_iAscent     = Metrics.m_iLeading + (iChar * DesignAscent + DesignRows / 2) / DesignRows;
        // Taken as the remainder instead of being rounded on its own, so ascent and descent add up
        // to the height exactly: 14 - 11 = 3.
        Metrics.m_iDescent    = Metrics.m_iHeight - Metrics.m_iAscent;
        // A positive lfWidth sets the advance directly, up to the cap; otherwise it is two thirds
        // of the character height, rounded: 13 gives 27 / 3 = 9. The lower bound of 1 matters
        // because tab stops are found by dividing by the advance.
        Metrics.m_iAdvance =
            a_Font.lfWidth > 0 ? std::min(a_Font.lfWidth, MaxFontHeight) : std::max(1, (2 * iChar + 1) / 3);
        Metrics.m_iWeight    = a_Font.lfWeight > 0 ? a_Font.lfWeight : FW_NORMAL;
        Metrics.m_bUnderline = a_Font.lfUnderline != 0;
        Metrics.m_bStrikeOut = a_Font.lfStrikeOut != 0;
        Metrics.m_bItalic    = a_Font.lfItalic != 0;
        return Metrics;
    }

    // Returns the font used when a surface has none selected. It is built on the first call and
    // shared from then on, so a change made through the reference would show on each surface that
    // falls back to it.
    SFont & StockFont()
    {
        // Initialising a local static is thread-safe, so concurrent first calls still build and
        // register one font. The object is not deleted, which keeps references to it valid during
        // program exit.
        static SFont * s_pStock = []
        {
            auto * pFont             = new SFont();
            // Zeroing the structure first also supplies the terminator of the face name, since the
            // copy below writes the letters without one.
            pFont->m_Log             = {};
            pFont->m_Log.lfHeight    = -DefaultHeight;
            pFont->m_Log.lfWeight    = FW_NORMAL;
            pFont->m_Log.lfCharSet   = DEFAULT_CHARSET;
            std::u16string_view Face = u"System";
            std::copy(Face.begin(), Face.end(), pFont->m_Log.lfFaceName);
            // Must follow the LOGFONTW fields above, as the measures are computed from them once
            // and stored.
            pFont->m_Metrics = MakeMetrics(pFont->m_Log);
            Register(pFont, EObject::Font);
            return pFont;
        }();
        return *s_pStock;
    }

    // Gives a usable font even when the surface holds none, so callers need no null check. The
    // reference is to the font object itself, not to a copy.
    SFont const & CurrentFont(SoftSurface const & a_DC)
    {
        auto const * pFont = static_cast<SFont const *>(SoftGdiAccess::Font(a_DC));
        return pFont ? *pFont : StockFont();
    }
} // namespace softgdi::detail

namespace
{
    // One decoded character. Positions in an array of these differ from positions in the source
    // text, because surrogate pairs, "&&" and CR LF shrink to one entry and a prefix '&'
    // disappears.
    struct SCluster
    {
        char32_t m_Code;
        bool     m_bUnderline; // marked by a prefix '&'
    };

    // A range of the decoded characters, not a copy, so it has meaning only with the array it was
    // made from. The dots of an ellipsis are not in the count; Width and the drawing loop add them
    // when the flag is set.
    struct SLine
    {
        std::size_t m_First;
        std::size_t m_Count;
        bool        m_bEllipsis;
    };

    // A line break after decoding; no character has this value.
    constexpr char32_t LineBreak = 0xFFFFFFFF;

    // These are the places where Wrap may end a line. A no-break space is not among them, so it
    // holds its neighbours together.
    bool IsSpace(char32_t a_Code)
    {
        return a_Code == U' ' || a_Code == U'\t';
    }

    // The text as characters: surrogate pairs joined, prefixes resolved,
    // and (unless single-line) every CR, LF or CR LF one line break.
    std::vector<SCluster> Decode(std::u16string_view a_Text, TSU32 a_u32Format)
    {
        bool                  bPrefix = !(a_u32Format & DT_NOPREFIX);
        bool                  bSingle = (a_u32Format & DT_SINGLELINE) != 0;
        std::vector<SCluster> arrOut;
        // An upper bound, since no step yields more characters than it reads.
        arrOut.reserve(a_Text.size());
        // Set by a prefix '&' and used up by the next character stored.
        bool bMarkNext = false;
        for (std::size_t i = 0; i < a_Text.size(); ++i)
        {
            char32_t Code = a_Text[i];
            // The high half is joined only when a low half follows; an unpaired half falls through
            // and is stored as it is, to be drawn as a box.
            if (Code >= 0xD800 && Code < 0xDC00 && i + 1 < a_Text.size() && a_Text[i + 1] >= 0xDC00 &&
                a_Text[i + 1] < 0xE000)
            {
                // Ten bits come from each half: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                Code = 0x10000 + ((Code - 0xD800) << 10) + (a_Text[i + 1] - 0xDC00);
                ++i;
            }
            else if (!bSingle && (Code == U'\r' || Code == U'\n'))
            {
                // Skips the LF of a CR LF pair, which would otherwise count as a second line
                // break.
                if (Code == U'\r' && i + 1 < a_Text.size() && a_Text[i + 1] == u'\n')
                    ++i;
                arrOut.push_back({LineBreak, false});
                // A mark does not carry over a line break, so an '&' at the end of a line
                // underlines nothing.
                bMarkNext = false;
                continue;
            }
            else if (bPrefix && Code == U'&')
            {
                if (i + 1 < a_Text.size() && a_Text[i + 1] == u'&')
                    ++i; // "&&" is one '&'
                else
                {
                    // The '&' itself is dropped either way; DT_HIDEPREFIX merely leaves out the
                    // underline. "S&ave" becomes "Save" with the 'a' marked, and a lone '&' at the
                    // end of the text vanishes.
                    bMarkNext = !(a_u32Format & DT_HIDEPREFIX);
                    continue;
                }
            }
            arrOut.push_back({Code, bMarkNext});
            bMarkNext = false;
        }
        return arrOut;
    }

    // Measures and splits decoded text without drawing. Width, Ellipsize, Wrap and the drawing
    // loop in LayOut all step through Advance, so what is measured is what is drawn; a change to
    // spacing belongs there.
    class CTextLayout
    {
    public:
        // Keeps a reference to the metrics, which must therefore outlive this object.
        CTextLayout(SFontMetrics const & a_Metrics, TSU32 a_u32Format) : m_Metrics(a_Metrics), m_u32Format(a_u32Format)
        {
        }

        // The pen position after a character drawn at x.
        TSI64 Advance(char32_t a_Code, TSI64 a_iX) const
        {
            TSI64 iAdvance = m_Metrics.m_iAdvance;
            // Moves to the next tab stop strictly beyond x. With an advance of 9 the stops are 72
            // apart: from 20 the pen goes to 72, and from 72 to 144. x is counted from the start
            // of the line, not of the surface. Without DT_EXPANDTABS a tab takes one cell.
            if (a_Code == U'\t' && (m_u32Format & DT_EXPANDTABS))
                return (a_iX / (iAdvance * TabStop) + 1) * iAdvance * TabStop;
            return a_iX + iAdvance;
        }

        TSI64 Width(std::vector<SCluster> const & a_arrText, SLine const & a_Line) const
        {
            // Starts at zero for each line and adds up step by step, because the width of a tab
            // depends on where it begins.
            TSI64 iX = 0;
            for (std::size_t i = 0; i < a_Line.m_Count; ++i)
                iX = Advance(a_arrText[a_Line.m_First + i].m_Code, iX);
            // Three dots of one advance each, matching the three that LayOut draws.
            if (a_Line.m_bEllipsis)
                iX += 3 * static_cast<TSI64>(m_Metrics.m_iAdvance);
            return iX;
        }

        // Splits the text into lines: at line breaks and, with DT_WORDBREAK,
        // between words that would pass the width.
        std::vector<SLine> Lines(std::vector<SCluster> const & a_arrText, TSI64 a_iWidth) const
        {
            std::vector<SLine> arrLines;
            // DT_SINGLELINE overrides DT_WORDBREAK, so such text stays one line however wide it
            // is.
            bool               bWrap  = (m_u32Format & DT_WORDBREAK) && !(m_u32Format & DT_SINGLELINE);
            std::size_t        iStart = 0;
            // Runs once per paragraph and at least once, so empty text still gives one empty line.
            // Text that ends with a break gives an empty last line: "a" and LF make two lines.
            while (true)
            {
                std::size_t iEnd = iStart;
                while (iEnd < a_arrText.size() && a_arrText[iEnd].m_Code != LineBreak)
                    ++iEnd;
                if (bWrap)
                    Wrap(a_arrText, iStart, iEnd, a_iWidth, arrLines);
                else
                    arrLines.push_back({iStart, iEnd - iStart, false});
                if (iEnd >= a_arrText.size())
                    break;
                // Steps over the break, which belongs to neither line. This may land exactly on
                // the end of the text, and the next pass then adds the empty last line.
                iStart = iEnd + 1;
            }
            return arrLines;
        }

        // Cuts every line wider than the width so that it ends with "...".
        void Ellipsize(std::vector<SCluster> const & a_arrText, std::vector<SLine> & a_arrLines, TSI64 a_iWidth) const
        {
            for (SLine & Line : a_arrLines)
            {
                // Lines that fit are left alone, including those that fill the width exactly.
                if (Width(a_arrText, Line) <= a_iWidth)
                    continue;
                // The room left once the dots are paid for. With an advance of 9 and a width of 50
                // it is 23, so two characters (18) stay and the cut line is 45 wide. In a very
                // narrow rectangle it is negative: no character is kept, and the dots alone run
                // past the width.
                TSI64       iRoom = a_iWidth - 3 * static_cast<TSI64>(m_Metrics.m_iAdvance);
                TSI64       iX    = 0;
                std::size_t iKeep = 0;
                while (iKeep < Line.m_Count)
                {
                    TSI64 iNext = Advance(a_arrText[Line.m_First + iKeep].m_Code, iX);
                    if (iNext > iRoom)
                        break;
                    iX = iNext;
                    ++iKeep;
                }
                Line.m_Count     = iKeep;
                Line.m_bEllipsis = true;
            }
        }

    private:
        // Breaks one paragraph, the range from a_iStart up to but not including a_iEnd, into
        // lines. Spaces at a break belong to no line. Five cells' width splits "ab cd ef" into "ab
        // cd" and "ef"; four cells' width makes three lines of it.
        void Wrap(std::vector<SCluster> const & a_arrText, std::size_t a_iStart, std::size_t a_iEnd, TSI64 a_iWidth,
                  std::vector<SLine> & a_arrLines) const
        {
            std::size_t iPos = a_iStart;
            // The test comes last so that an empty paragraph still adds its one empty line. Each
            // pass moves iPos forward, by at least one character or one space, which is what ends
            // the loop.
            do
            {
                TSI64       iX     = 0;
                // The value a_iEnd stands for "no space seen yet", as no index inside the
                // paragraph can equal it.
                std::size_t iBreak = a_iEnd; // a space where the line may end
                std::size_t i      = iPos;
                for (; i < a_iEnd; ++i)
                {
                    TSI64 iNext = Advance(a_arrText[i].m_Code, iX);
                    // The first character of a line is accepted even if it is wider than the line;
                    // otherwise a width of zero would make no progress.
                    if (iNext > a_iWidth && i > iPos)
                        break;
                    if (IsSpace(a_arrText[i].m_Code))
                        iBreak = i;
                    iX = iNext;
                }
                std::size_t iLineEnd = i;
                // The line was stopped in the middle of a word. If it stopped on a space, or
                // reached the end of the paragraph, it can end right there.
                if (i < a_iEnd && !IsSpace(a_arrText[i].m_Code))
                {
                    // Goes back to the last space that fitted. In "ab cd" at four cells' width the
                    // 'd' does not fit, so the line ends at index 2 and "cd" starts the next one.
                    if (iBreak != a_iEnd)
                        iLineEnd = iBreak;
                    else // a word longer than the line stays whole
                        while (iLineEnd < a_iEnd && !IsSpace(a_arrText[iLineEnd].m_Code))
                            ++iLineEnd;
                }
                // Saved before the trimming below, so the next line is searched for from the break
                // and not from the trimmed end.
                std::size_t iNextPos = iLineEnd;
                // Trailing spaces are taken off so that they do not count in the width, which
                // would shift centred and right-aligned lines. A paragraph of spaces alone becomes
                // an empty line.
                while (iLineEnd > iPos && IsSpace(a_arrText[iLineEnd - 1].m_Code))
                    --iLineEnd;
                a_arrLines.push_back({iPos, iLineEnd - iPos, false});
                // Swallows the whole run of spaces at the break, so a wrapped line does not begin
                // with one. Spaces at the start of the paragraph are kept, as no break precedes
                // them.
                while (iNextPos < a_iEnd && IsSpace(a_arrText[iNextPos].m_Code))
                    ++iNextPos;
                iPos = iNextPos;
            } while (iPos < a_iEnd);
        }

        SFontMetrics const & m_Metrics;
        TSU32                m_u32Format;
    };

    // Where drawing may go: the surface, cut to the rectangle unless the
    // text is not clipped.
    struct SClip
    {
        // Right and bottom are exclusive. The bounds must lie within the surface, because Span
        // indexes the pixels with no other check; LayOut ensures this by starting from the surface
        // size and only narrowing it. A rectangle outside the surface leaves an empty range that
        // draws nothing.
        TSI64 m_iLeft, m_iTop, m_iRight, m_iBottom;

        void Span(SoftSurface & a_Target, TSI64 a_iY, TSI64 a_iLeft, TSI64 a_iRight, TSU32 a_u32Argb) const
        {
            if (a_iY < m_iTop || a_iY >= m_iBottom)
                return;
            // Cuts the run to the clip. The test below must come before the fill, since a run
            // entirely to one side ends up with its right edge before its left.
            TSI64 iLeft  = std::max(a_iLeft, m_iLeft);
            TSI64 iRight = std::min(a_iRight, m_iRight);
            if (iRight <= iLeft)
                return;
            // Rows are stored one after another, GetWidth() pixels each, with the top row first.
            TSU32 * pRow =
                a_Target.GetPixels() + static_cast<std::size_t>(a_iY) * static_cast<std::size_t>(a_Target.GetWidth());
            std::fill(pRow + iLeft, pRow + iRight, a_u32Argb);
        }

        void Box(SoftSurface & a_Target, TSI64 a_iLeft, TSI64 a_iTop, TSI64 a_iRight, TSI64 a_iBottom,
                 TSU32 a_u32Argb) const
        {
            // Cuts the rows before looping, so a box reaching far outside the clip costs no more
            // than its visible rows.
            for (TSI64 iY = std::max(a_iTop, m_iTop); iY < std::min(a_iBottom, m_iBottom); ++iY)
                Span(a_Target, iY, a_iLeft, a_iRight, a_u32Argb);
        }
    };

    // Where the glyph design lands in a cell of one font: the pixel runs of
    // every pattern a design row can have, and the design row of each pixel
    // row. Made once per call, not per character.
    struct SGlyphGrid
    {
        // A horizontal stretch of set pixels with the end exclusive, counted from the left edge of
        // the cell.
        struct SRun
        {
            TSI32 m_iStart, m_iEnd; // pixel offsets in the cell
        };
        struct SRuns
        {
            // Three is the most that five columns can hold: set, clear, set, clear, set.
            SRun  m_aRuns[3];
            TSI32 m_iCount;
        };

        // Works out the pixel runs of all 32 five-bit patterns, so that DrawGlyph needs two
        // lookups per pixel row. The metrics are kept by reference and must outlive the grid.
        explicit SGlyphGrid(SFontMetrics const & a_Metrics) : m_Metrics(a_Metrics)
        {
            TSI32 aiColumn[DesignColumns + 1];
            // The left edge of each column in pixels. An advance of 9 gives 0, 1, 3, 4, 6, 7, 9,
            // so columns are one or two pixels wide and meet without gaps.
            for (TSI32 iColumn = 0; iColumn <= DesignColumns; ++iColumn)
                aiColumn[iColumn] = iColumn * a_Metrics.m_iAdvance / DesignColumns;
            TSI32 iExtra = a_Metrics.m_iWeight >= FW_SEMIBOLD ? 1 : 0; // bold: one pixel wider
            for (TSU32 u32Bits = 0; u32Bits < 32; ++u32Bits)
            {
                SRuns & Runs  = m_aPatterns[u32Bits];
                Runs.m_iCount = 0;
                for (TSI32 iColumn = 0; iColumn < GlyphColumns;)
                {
                    // Column 0 is tested with 0x10, the highest of the five bits.
                    if (!(u32Bits & (0x10u >> iColumn)))
                    {
                        ++iColumn;
                        continue;
                    }
                    TSI32 iStart = iColumn;
                    while (iColumn < GlyphColumns && (u32Bits & (0x10u >> iColumn)))
                        ++iColumn;
                    // The loop above leaves iColumn one past the run, so its left edge is where
                    // the run ends. For bits 01010 and an advance of 9 the runs are 1 to 3 and 4
                    // to 6; bold makes them 1 to 4 and 4 to 7.
                    Runs.m_aRuns[Runs.m_iCount++] = {aiColumn[iStart], aiColumn[iColumn] + iExtra};
                }
            }
            m_arrRow.resize(static_cast<std::size_t>(a_Metrics.m_iCharHeight));
            // Picks the design row for each pixel row. At a height of 13 the rows are 0, 0, 1, 2,
            // 2, 3, 4, 4, 5, 6, 6, 7, 8. As iRow stays below the height, the result stays below
            // nine.
            for (TSI32 iRow = 0; iRow < a_Metrics.m_iCharHeight; ++iRow)
                m_arrRow[static_cast<std::size_t>(iRow)] =
                    static_cast<TSU8>(iRow * DesignRows / a_Metrics.m_iCharHeight);
        }

        SFontMetrics const & m_Metrics;
        SRuns                m_aPatterns[32];
        std::vector<TSU8>    m_arrRow;
    };

    // One character cell with its top-left corner at (x, y).
    void DrawGlyph(SoftSurface & a_Target, SClip const & a_Clip, SGlyphGrid const & a_Grid, char32_t a_Code, TSI64 a_iX,
                   TSI64 a_iY, TSU32 a_u32Argb)
    {
        TSU8 const * pGlyph = GlyphOf(a_Code);
        // The design begins under the leading, which is left untouched here; with an opaque
        // background LayOut has already filled it.
        TSI64        iTop   = a_iY + a_Grid.m_Metrics.m_iLeading;
        // Rows above or below the clip are cut here, once for both paths below, so the fast path
        // needs no vertical test. If the cell lies wholly outside, the range is empty.
        TSI64        iFirst = std::max<TSI64>(0, a_Clip.m_iTop - iTop);
        TSI64        iLast  = std::min<TSI64>(a_Grid.m_Metrics.m_iCharHeight, a_Clip.m_iBottom - iTop);
        // A cell wholly inside the clip needs no cutting of its runs.
        bool bInside = a_iX >= a_Clip.m_iLeft && a_iX + a_Grid.m_Metrics.m_iAdvance + 1 <= a_Clip.m_iRight;
        for (TSI64 iRow = iFirst; iRow < iLast; ++iRow)
        {
            SGlyphGrid::SRuns const & Runs =
                a_Grid.m_aPatterns[pGlyph[a_Grid.m_arrRow[static_cast<std::size_t>(iRow)]]];
            if (!Runs.m_iCount)
                continue;
            // Cells crossing the left or right edge of the clip go through Span, which cuts each
            // run.
            if (!bInside)
            {
                for (TSI32 i = 0; i < Runs.m_iCount; ++i)
                    a_Clip.Span(a_Target, iTop + iRow, a_iX + Runs.m_aRuns[i].m_iStart, a_iX + Runs.m_aRuns[i].m_iEnd,
                                a_u32Argb);
                continue;
            }
            // Points at the left edge of the cell in this row; the run offsets are added to it.
            TSU32 * pRow = a_Target.GetPixels() +
                           static_cast<std::size_t>(iTop + iRow) * static_cast<std::size_t>(a_Target.GetWidth()) + a_iX;
            for (TSI32 i = 0; i < Runs.m_iCount; ++i)
                std::fill(pRow + Runs.m_aRuns[i].m_iStart, pRow + Runs.m_aRuns[i].m_iEnd, a_u32Argb);
        }
    }

    // The common check of the DrawText calls, to be made before LayOut, which uses the surface and
    // the rectangle unchecked. A count of -1 means the text ends at its terminator; a null text is
    // accepted only with a count of 0.
    bool Validate(HDC a_hDC, void const * a_pText, TSI32 a_iCount, tagRECT const * a_pRect)
    {
        return SoftSurface::FromHDC(a_hDC) && a_pRect && a_iCount >= -1 && (a_pText || a_iCount == 0);
    }

    // Does the work of the DrawText calls: decodes, splits into lines, then either measures or
    // draws. Returns the height of the text in pixels, or, for single-line text set to the middle
    // or bottom, the distance from the rectangle's top to the bottom of the line.
    TSI32 LayOut(HDC a_hDC, std::u16string_view a_Text, tagRECT * a_pRect, TSU32 a_u32Format)
    {
        SoftSurface &         DC      = *SoftSurface::FromHDC(a_hDC);
        SFontMetrics const &  Metrics = softgdi::detail::CurrentFont(DC).m_Metrics;
        CTextLayout           Layout(Metrics, a_u32Format);
        std::vector<SCluster> arrText     = Decode(a_Text, a_u32Format);
        // Subtracted in 64 bits, as the difference of two 32-bit edges may not fit in 32. An
        // inverted rectangle counts as zero wide.
        TSI64                 iWidth      = std::max<TSI64>(0, static_cast<TSI64>(a_pRect->right) - a_pRect->left);
        std::vector<SLine>    arrLines    = Layout.Lines(arrText, iWidth);
        bool                  bSingle     = (a_u32Format & DT_SINGLELINE) != 0;
        TSI64                 iLineHeight = Metrics.m_iHeight;
        TSI64                 iHeight     = iLineHeight * static_cast<TSI64>(arrLines.size());

        // Measures without drawing and leaves before the ellipsis step, so the full width is
        // reported. Only right and bottom are written; left and top stay as the caller set them.
        // Wrapping has already used the old width, so the caller must fill in right beforehand
        // when asking for DT_WORDBREAK.
        if (a_u32Format & DT_CALCRECT)
        {
            TSI64 iWidest = 0;
            for (SLine const & Line : arrLines)
                iWidest = std::max(iWidest, Layout.Width(arrText, Line));
            auto Cut = [](TSI64 a_iValue)
            { return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, INT32_MIN, INT32_MAX)); };
            a_pRect->right  = Cut(a_pRect->left + iWidest);
            a_pRect->bottom = Cut(a_pRect->top + iHeight);
            return static_cast<TSI32>(std::min<TSI64>(iHeight, INT32_MAX));
        }
        // Comes after the split into lines, so with DT_WORDBREAK it affects a line that is still
        // too wide, such as one made of a single long word.
        if (a_u32Format & DT_END_ELLIPSIS)
            Layout.Ellipsize(arrText, arrLines, iWidth);

        TSI64 iY      = a_pRect->top;
        TSI32 iAnswer = static_cast<TSI32>(std::min<TSI64>(iHeight, INT32_MAX));
        // Vertical placement applies to single-line text; otherwise the flags are ignored and the
        // text starts at the top. DT_VCENTER wins over DT_BOTTOM. For a line of 14 in a rectangle
        // 40 high, centring starts at 13 and returns 27; bottom starts at 26 and returns 40.
        if (bSingle && (a_u32Format & (DT_VCENTER | DT_BOTTOM)))
        {
            TSI64 iRoom = static_cast<TSI64>(a_pRect->bottom) - a_pRect->top;
            iY += (a_u32Format & DT_VCENTER) ? (iRoom - iLineHeight) / 2 : iRoom - iLineHeight;
            iAnswer = static_cast<TSI32>(std::clamp<TSI64>(iY + iLineHeight - a_pRect->top, INT32_MIN, INT32_MAX));
        }

        // Fetched only once the answer is known, so a call with nothing to draw on still returns
        // the height.
        SoftSurface * pTarget = softgdi::detail::Target(a_hDC);
        if (!pTarget)
            return iAnswer;
        SClip Clip = {0, 0, pTarget->GetWidth(), pTarget->GetHeight()};
        // DT_NOCLIP drops the rectangle but not the surface bounds, so writes stay inside the
        // pixels.
        if (!(a_u32Format & DT_NOCLIP))
            Clip = {std::max<TSI64>(Clip.m_iLeft, a_pRect->left), std::max<TSI64>(Clip.m_iTop, a_pRect->top),
                    std::min<TSI64>(Clip.m_iRight, a_pRect->right), std::min<TSI64>(Clip.m_iBottom, a_pRect->bottom)};
        SGlyphGrid Grid(Metrics);
        TSU32      u32Ink        = softgdi::ToArgb(SoftGdiAccess::TextColour(DC));
        bool       bOpaque       = SoftGdiAccess::BkMode(DC) == OPAQUE;
        TSU32      u32Background = softgdi::ToArgb(SoftGdiAccess::BkColour(DC));
        // One pixel up to a character height of 23, two from 24, and so on.
        TSI64      iLineThick    = std::max(1, Metrics.m_iCharHeight / 12);
        // One pixel under the ascent, but pulled up if needed so that the full thickness stays
        // inside the cell and does not run into the line below.
        TSI64      iUnderlineY   = std::min<TSI64>(Metrics.m_iAscent + 1, Metrics.m_iHeight - iLineThick);

        for (SLine const & Line : arrLines)
        {
            TSI64 iLineWidth = Layout.Width(arrText, Line);
            TSI64 iX         = a_pRect->left;
            // DT_CENTER wins over DT_RIGHT. A line wider than the rectangle gets a start left of
            // it, so both ends are cut alike when centred and the beginning is cut when
            // right-aligned.
            if (a_u32Format & DT_CENTER)
                iX += (iWidth - iLineWidth) / 2;
            else if (a_u32Format & DT_RIGHT)
                iX = a_pRect->right - iLineWidth;
            // Lines go downwards, so once one starts below the clip the rest would too.
            if (iY >= Clip.m_iBottom)
                break;
            // A line wholly above the clip is not drawn, but iY still moves on below so that later
            // lines keep their place.
            if (iY + iLineHeight > Clip.m_iTop)
            {
                // The background has to go down before the glyphs, or it would cover them. It
                // spans the line's own width and full height, leading included, not the whole
                // rectangle.
                if (bOpaque)
                    Clip.Box(*pTarget, iX, iY, iX + iLineWidth, iY + iLineHeight, u32Background);
                // Counted from the start of the line, as in Width, so tabs land on the same stops
                // whatever the alignment.
                TSI64 iPen = 0;
                auto  Draw = [&](char32_t a_Code, bool a_bUnderline)
                {
                    TSI64 iNext = Layout.Advance(a_Code, iPen);
                    // A tab moves the pen but has no glyph; without this test it would be drawn as
                    // a box. Cells entirely left or right of the clip are skipped as well.
                    if (a_Code != U'\t' && iX + iPen < Clip.m_iRight && iX + iNext > Clip.m_iLeft)
                        DrawGlyph(*pTarget, Clip, Grid, a_Code, iX + iPen, iY, u32Ink);
                    // The prefix underline covers the full advance of its character, spacing
                    // included.
                    if (a_bUnderline)
                        Clip.Box(*pTarget, iX + iPen, iY + iUnderlineY, iX + iNext, iY + iUnderlineY + iLineThick,
                                 u32Ink);
                    iPen = iNext;
                };
                for (std::size_t i = 0; i < Line.m_Count; ++i)
                    Draw(arrText[Line.m_First + i].m_Code, arrText[Line.m_First + i].m_bUnderline);
                if (Line.m_bEllipsis)
                    for (TSI32 iDot = 0; iDot < 3; ++iDot)
                        Draw(U'.', false);
                // Done after the characters because iPen now holds the whole line width, ellipsis
                // included.
                if (Metrics.m_bUnderline)
                    Clip.Box(*pTarget, iX, iY + iUnderlineY, iX + iPen, iY + iUnderlineY + iLineThick, u32Ink);
                if (Metrics.m_bStrikeOut)
                {
                    // Four ninths of the way down the character, below the leading: at a height of
                    // 13 that is 1 + 52 / 9 = 6 pixels under the top of the line.
                    TSI64 iStrikeY = iY + Metrics.m_iLeading + Metrics.m_iCharHeight * 4 / DesignRows;
                    Clip.Box(*pTarget, iX, iStrikeY, iX + iPen, iStrikeY + iLineThick, u32Ink);
                }
            }
            iY += iLineHeight;
        }
        return iAnswer;
    }

    // Makes a view and copies nothing, so the caller's text must stay valid while it is used. A
    // negative count reads up to the terminator; any other count is taken as given, zeros in the
    // text included.
    std::u16string_view TextOf(TSWChar const * a_pText, TSI32 a_iCount)
    {
        if (!a_pText)
            return {};
        return a_iCount < 0 ? std::u16string_view(a_pText)
                            : std::u16string_view(a_pText, static_cast<std::size_t>(a_iCount));
    }

    // Turns each byte into the character of the same value, with no code page involved: 0xE9
    // becomes U+00E9. A null text gives an empty string, and it has to be tested before the length
    // is taken.
    std::u16string Widen(char const * a_pcText, TSI32 a_iCount)
    {
        std::u16string strText;
        if (!a_pcText)
            return strText;
        std::size_t Length =
            a_iCount < 0 ? std::char_traits<char>::length(a_pcText) : static_cast<std::size_t>(a_iCount);
        strText.resize(Length);
        for (std::size_t i = 0; i < Length; ++i)
            strText[i] = static_cast<unsigned char>(a_pcText[i]);
        return strText;
    }
} // namespace

namespace softgdi
{
    // Returns 0 for bad arguments without touching the rectangle; otherwise the result is
    // LayOut's.
    TSI32 DrawTextW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect, TSU32 a_u32Format)
    {
        if (!Validate(a_hDC, a_pText, a_iCount, a_pRect))
            return 0;
        return LayOut(a_hDC, TextOf(a_pText, a_iCount), a_pRect, a_u32Format);
    }

    TSI32 DrawTextA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect, TSU32 a_u32Format)
    {
        if (!Validate(a_hDC, a_pcText, a_iCount, a_pRect))
            return 0;
        // The widened string is a temporary that lives until LayOut returns, so the view into it
        // stays valid for the whole call.
        return LayOut(a_hDC, Widen(a_pcText, a_iCount), a_pRect, a_u32Format);
    }

    TSI32 DrawTextExW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect, TSU32 a_u32Format,
                      void * a_pParams)
    {
        // Extra parameters are not supported: passing them fails with 0 and draws nothing, rather
        // than drawing as if they were absent.
        return a_pParams ? 0 : DrawTextW(a_hDC, a_pText, a_iCount, a_pRect, a_u32Format);
    }

    TSI32 DrawTextExA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect, TSU32 a_u32Format,
                      void * a_pParams)
    {
        return a_pParams ? 0 : DrawTextA(a_hDC, a_pcText, a_iCount, a_pRect, a_u32Format);
    }

    // Reports the measures that layout uses, so a caller adding up tmAveCharWidth arrives at the
    // same widths as DrawText for text without tabs. On failure a_pOut is left unwritten.
    bool GetTextMetricsW(HDC a_hDC, TEXTMETRICW * a_pOut)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        if (!pDC || !a_pOut)
            return false;
        SFont const &        Font    = detail::CurrentFont(*pDC);
        SFontMetrics const & Metrics = Font.m_Metrics;
        TEXTMETRICW          Out     = {};
        Out.tmHeight                 = Metrics.m_iHeight;
        Out.tmAscent                 = Metrics.m_iAscent;
        Out.tmDescent                = Metrics.m_iDescent;
        Out.tmInternalLeading        = Metrics.m_iLeading;
        // Average and maximum are equal because every character has the same advance.
        Out.tmAveCharWidth           = Metrics.m_iAdvance;
        Out.tmMaxCharWidth           = Metrics.m_iAdvance;
        Out.tmWeight                 = Metrics.m_iWeight;
        Out.tmDigitizedAspectX       = 96;
        Out.tmDigitizedAspectY       = 96;
        Out.tmFirstChar              = u' ';
        Out.tmLastChar               = 0xFFFF;
        // GlyphOf has no glyph for 0x7F, so the default character shows as the box.
        Out.tmDefaultChar            = 0x7F;
        Out.tmBreakChar              = u' ';
        Out.tmItalic                 = Metrics.m_bItalic ? 1 : 0;
        Out.tmUnderlined             = Metrics.m_bUnderline ? 1 : 0;
        Out.tmStruckOut              = Metrics.m_bStrikeOut ? 1 : 0;
        Out.tmCharSet                = Font.m_Log.lfCharSet;
        *a_pOut                      = Out;
        return true;
    }

    // --- glyphs ------------------------------------------------------------------------------------

    bool FaceCovers(TSWChar const * a_pFace, char32_t a_Code)
    {
        // These two ranges hold for every face, a null name included.
        if ((a_Code >= 0x20 && a_Code <= 0x7E) || (a_Code >= 0xA0 && a_Code <= 0xFF))
            return true;
        // The two further ranges belong to one face, so a code outside them is refused before the
        // name is looked at.
        if (!((a_Code >= 0x100 && a_Code <= 0x17F) || (a_Code >= 0x391 && a_Code <= 0x3C9)) || !a_pFace)
            return false;
        std::u16string_view const Wide = u"kalder sans";
        std::size_t               i    = 0;
        // Compares without regard to ASCII case. A shorter name fails at its terminator, so
        // nothing is read beyond it.
        for (; i < Wide.size(); ++i)
        {
            char16_t c = a_pFace[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != Wide[i])
                return false;
        }
        // The name must also end here; one that merely begins with the wanted name is not a match.
        return a_pFace[i] == 0;
    }

    // The glyph index of a covered character is its own code, which GetGlyphOutlineW relies on
    // when given GGO_GLYPH_INDEX. Text is taken one UTF-16 unit at a time, so a surrogate pair
    // yields two missing glyphs. The count must be given; -1 is an error here, unlike in DrawText.
    TSU32 GetGlyphIndicesW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, TSU16 * a_pIndices, TSU32 a_u32Flags)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        if (!pDC || !a_pText || !a_pIndices || a_iCount < 0)
            return GDI_ERROR;
        SFont const & Font = detail::CurrentFont(*pDC);
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            char16_t const Unit = a_pText[i];
            if (FaceCovers(Font.m_Log.lfFaceName, Unit))
                a_pIndices[i] = Unit;
            else
                a_pIndices[i] = (a_u32Flags & GGI_MARK_NONEXISTING_GLYPHS) ? 0xFFFF : DefaultGlyph;
        }
        return static_cast<TSU32>(a_iCount);
    }

    TSU32 GetGlyphIndicesA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, TSU16 * a_pIndices, TSU32 a_u32Flags)
    {
        // Tested here because the buffer below is sized from the count and filled from the text;
        // the surface and the output are checked in the wide version.
        if (!a_pcText || a_iCount < 0)
            return GDI_ERROR;
        std::u16string Wide(static_cast<std::size_t>(a_iCount), u'\0');
        for (TSI32 i = 0; i < a_iCount; ++i)
            Wide[static_cast<std::size_t>(i)] = static_cast<char16_t>(static_cast<TSU8>(a_pcText[i]));
        return GetGlyphIndicesW(a_hDC, Wide.data(), a_iCount, a_pIndices, a_u32Flags);
    }

    // Renders one glyph as 8-bit coverage. It is meant to be called twice: with no buffer it
    // returns the size needed, then with a buffer of that size it fills it. The metrics are
    // written in both cases, and also when the buffer turns out too small.
    TSU32 GetGlyphOutlineW(HDC a_hDC, TSU32 a_u32Char, TSU32 a_u32Format, GLYPHMETRICS * a_pMetrics, TSU32 a_u32Size,
                           void * a_pBuffer, MAT2 const * a_pMatrix)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        // Only the 8-bit grey format is accepted, with or without GGO_GLYPH_INDEX; that flag is
        // masked out before the comparison.
        if (!pDC || !a_pMetrics || !a_pMatrix || (a_u32Format & ~GGO_GLYPH_INDEX) != GGO_GRAY8_BITMAP ||
            a_u32Char > 0xFFFF)
            return GDI_ERROR;
        SFont const &        Font    = detail::CurrentFont(*pDC);
        SFontMetrics const & Metrics = Font.m_Metrics;
        TSU8 const *         pDesign = nullptr;
        // DefaultGlyph has to be tested before FaceCovers, since as an index it names the box,
        // whatever the face covers.
        if ((a_u32Format & GGO_GLYPH_INDEX) && a_u32Char == DefaultGlyph)
            pDesign = s_aGlyphs[BoxGlyph];
        else if (FaceCovers(Font.m_Log.lfFaceName, a_u32Char))
            pDesign = GlyphOf(a_u32Char);
        else if (a_u32Format & GGO_GLYPH_INDEX)
            return GDI_ERROR;
        else
            pDesign = s_aGlyphs[BoxGlyph]; // a character the face lacks shows the default glyph
        // Tells a blank glyph such as the space from one with pixels.
        bool bInk = false;
        for (TSI32 iRow = 0; iRow < DesignRows; ++iRow)
            bInk = bInk || pDesign[iRow] != 0;

        // Five sixths of the advance, rounded: 9 gives (45 + 3) / 6 = 8. The spacing column is
        // left out of the bitmap and shows only in gmCellIncX.
        TSI32 const  iWidth  = std::max(1, (Metrics.m_iAdvance * GlyphColumns + DesignColumns / 2) / DesignColumns);
        TSI32 const  iHeight = Metrics.m_iCharHeight;
        GLYPHMETRICS Out     = {};
        // A blank glyph reports a box of 1 by 1 rather than 0 by 0, and its bitmap size is 0.
        Out.gmBlackBoxX      = bInk ? static_cast<TSU32>(iWidth) : 1u;
        Out.gmBlackBoxY      = bInk ? static_cast<TSU32>(iHeight) : 1u;
        // The height of the bitmap's top above the baseline. The leading is subtracted because the
        // bitmap starts below it: 11 - 1 = 10 for a character height of 13.
        Out.gmptGlyphOrigin  = tagPOINT{0, Metrics.m_iAscent - Metrics.m_iLeading};
        // The field has 16 bits, so the advance is capped before it is narrowed.
        Out.gmCellIncX       = static_cast<TSI16>(std::min(Metrics.m_iAdvance, 0x7FFF));
        Out.gmCellIncY       = 0;
        *a_pMetrics          = Out;
        // Leaves after the metrics are stored, so a caller still learns how far to move for a
        // space. A result of 0 thus means there is nothing to draw, not a failure.
        if (!bInk)
            return 0;
        // Rows are padded to a multiple of four bytes: a width of 8 stays 8, and 10 becomes 12.
        // With a height of 13, a width of 8 needs 104 bytes.
        TSU32 const u32Pitch = (static_cast<TSU32>(iWidth) + 3u) & ~3u;
        TSU32 const u32Bytes = u32Pitch * static_cast<TSU32>(iHeight);
        if (!a_pBuffer || a_u32Size == 0)
            return u32Bytes;
        if (a_u32Size < u32Bytes)
            return GDI_ERROR;
        // Each pixel counts its 8 x 8 samples that land on a set design cell.
        constexpr TSI64 Samples = 8;
        auto *          pOut    = static_cast<TSU8 *>(a_pBuffer);
        // Clears the padding at the end of each row too, which the loops below do not write.
        std::fill(pOut, pOut + u32Bytes, TSU8(0));
        for (TSI32 y = 0; y < iHeight; ++y)
            for (TSI32 x = 0; x < iWidth; ++x)
            {
                // Ends between 0 and 64, the 65 levels of this format.
                TSU32 u32Level = 0;
                for (TSI64 sy = 0; sy < Samples; ++sy)
                {
                    // Takes the middle of each sample, hence the doubling and the + 1, so the row
                    // stays below nine. At a height of 13, pixel row 1 has four sample rows in
                    // design row 0 and four in design row 1; a pixel set in just one of them gets
                    // 4 x 8 = 32.
                    TSI64 const iRow = ((2 * (y * Samples + sy) + 1) * DesignRows) / (2 * Samples * iHeight);
                    for (TSI64 sx = 0; sx < Samples; ++sx)
                    {
                        // Spreads the five glyph columns over the bitmap's width, without the
                        // spacing column that SGlyphGrid counts in.
                        TSI64 const iColumn = ((2 * (x * Samples + sx) + 1) * GlyphColumns) / (2 * Samples * iWidth);
                        if (pDesign[iRow] & (0x10 >> iColumn))
                            ++u32Level;
                    }
                }
                pOut[static_cast<TSU32>(y) * u32Pitch + static_cast<TSU32>(x)] = static_cast<TSU8>(u32Level);
            }
        return u32Bytes;
    }

    // --- private fonts ----------------------------------------------------------------------------

    namespace
    {
        // The record of fonts added from memory. It holds sizes, not font data, and the lock
        // covers both the map and the counter.
        struct SMemoryFonts
        {
            std::mutex                      Lock;
            std::map<std::uintptr_t, TSU32> Sizes; // by handle value
            // Counts up and is not wound back on removal, so a handle that was removed does not
            // come to mean a later font.
            std::uintptr_t                  Next = 0x5F000001;
        };

        SMemoryFonts & MemoryFonts()
        {
            // Created on first use and not deleted, so the calls below still work while other
            // static objects are being destroyed.
            static SMemoryFonts * s_pFonts = new SMemoryFonts;
            return *s_pFonts;
        }
    } // namespace

    // Records the size and hands out a new handle; the bytes are not read or kept, so the caller
    // may free them afterwards. The fonts that can be drawn do not change. On failure the count is
    // left unwritten.
    HANDLE AddFontMemResourceEx(void const * a_pBytes, TSU32 a_u32Size, void * a_pReserved, TSU32 * a_pu32Fonts)
    {
        if (!a_pBytes || a_u32Size == 0 || a_pReserved || !a_pu32Fonts)
            return nullptr;
        SMemoryFonts &              Fonts = MemoryFonts();
        std::lock_guard<std::mutex> Guard(Fonts.Lock);
        // Taken under the lock, so two threads can't get the same handle.
        std::uintptr_t const        uHandle = Fonts.Next++;
        Fonts.Sizes[uHandle]                = a_u32Size;
        *a_pu32Fonts                        = 1;
        // The handle is a number in pointer form and points at nothing, so it must not be
        // dereferenced.
        return reinterpret_cast<HANDLE>(uHandle);
    }

    // True only if the handle was still recorded, so removing it a second time returns false and
    // changes nothing.
    bool RemoveFontMemResourceEx(HANDLE a_hFonts)
    {
        SMemoryFonts &              Fonts = MemoryFonts();
        std::lock_guard<std::mutex> Guard(Fonts.Lock);
        return Fonts.Sizes.erase(reinterpret_cast<std::uintptr_t>(a_hFonts)) != 0;
    }

    TSI32 GetMemoryFontCount()
    {
        SMemoryFonts &              Fonts = MemoryFonts();
        std::lock_guard<std::mutex> Guard(Fonts.Lock);
        return static_cast<TSI32>(Fonts.Sizes.size());
    }

    // 0 means an unknown or removed handle. It can't be mistaken for a real size, because adding a
    // font of size 0 is refused.
    TSU32 GetMemoryFontSize(HANDLE a_hFonts)
    {
        SMemoryFonts &              Fonts = MemoryFonts();
        std::lock_guard<std::mutex> Guard(Fonts.Lock);
        auto const                  It = Fonts.Sizes.find(reinterpret_cast<std::uintptr_t>(a_hFonts));
        return It == Fonts.Sizes.end() ? 0 : It->second;
    }
} // namespace softgdi
