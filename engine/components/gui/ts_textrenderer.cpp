/*
 * Measures and draws marked-up text through a glyph provider. The narrow entry points widen their
 * text and join the wide ones, and measuring is the drawing call with the measure flag set and no
 * sprite. DrawTextW fixes the length, preloads the glyphs and hands over to a CLayout, which runs
 * either as one line or as wrapped lines. For wrapped text MeasureLine decides where a line ends
 * before DrawRange draws that stretch, so both have to agree on what markup consumes. Coordinates
 * are summed in 64 bits and clamped when stored.
 */
#include "engine/components/gui/ts_textrenderer.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
    // The length of the text: up to the terminator when below 0, else cut
    // to it.
    TSI32 TextLength(TSWChar const * a_pText, TSI32 a_iLength)
    {
        TSI32 i = 0;
        // The count is tested before the character is read, so a counted text needs no terminator.
        // "abc" gives 2 for a length of 2, and 3 for a length of 10 or -1.
        while ((a_iLength < 0 || i < a_iLength) && a_pText[i] != 0 && i < INT32_MAX)
            ++i;
        return i;
    }

    // Saturates instead of wrapping, so a sum beyond the 32-bit range ends at its edge and does
    // not change sign.
    TSI32 ClampToI32(TSI64 a_iValue)
    {
        return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, INT32_MIN, INT32_MAX));
    }

    std::u16string Widen(char const * a_pcText, TSI32 a_iLength)
    {
        std::u16string strOut;
        // The step through TSU8 matters where char is signed: byte 0xE9 must become 0x00E9, not
        // 0xFFE9.
        for (TSI32 i = 0; (a_iLength < 0 || i < a_iLength) && a_pcText[i] != 0 && i < INT32_MAX; ++i)
            strOut.push_back(static_cast<char16_t>(static_cast<TSU8>(a_pcText[i]))); // Latin-1, byte for byte
        return strOut;
    }

    // The state of one layout call. It borrows the provider, sprite, text and hook context, so
    // they must outlive the object.
    class CLayout
    {
    public:
        CLayout(eIGlyphProvider & a_Provider, eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength,
                TSU32 a_u32Format, TSU32 a_u32Color, TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook,
                void * a_pContext)
            : m_Provider(a_Provider), m_pSprite(a_pSprite), m_pText(a_pText), m_iLength(a_iLength),
              m_u32Format(a_u32Format), m_u32Color(a_u32Color), m_u32Alternate(a_u32AlternateColor),
              m_pfnHook(a_pfnHook), m_pContext(a_pContext),
              m_bMeasuring((a_u32Format & eCTextRenderer::eEFormat_CalcRect) != 0)
        {
        }

        TSI32 Run(tagRECT & a_Rect)
        {
            if (m_u32Format & eCTextRenderer::eEFormat_SingleLine)
                return RunSingleLine(a_Rect);
            return RunLines(a_Rect);
        }

    private:
        // The index of the tag's ">" for a "<" at the index; -1 when no ">"
        // follows.
        TSI32 TagEnd(TSI32 a_iStart, TSI32 a_iEnd) const
        {
            for (TSI32 i = a_iStart + 1; i < a_iEnd; ++i)
                if (m_pText[i] == u'>')
                    return i;
            return -1;
        }

        TSI64 TagWidth(TSI32 a_iStart, TSI32 a_iCount) const
        {
            if (!m_pfnHook)
                return 0;
            tagPOINT Pen = {0, 0};
            // The null sprite tells the hook that this is a measurement; whatever it leaves in the
            // pen's x counts as the tag's width.
            m_pfnHook(nullptr, m_pText + a_iStart, a_iCount, &Pen, m_pContext);
            return Pen.x;
        }

        bool Advance(TSWChar a_Char, TSI64 & a_iWidth)
        {
            eSGlyph Glyph;
            // Wrapped text treats a missing glyph as a failure, unlike SingleLineWidth and
            // DrawRange, which skip the character.
            if (!m_Provider.CharToGlyphDescW(a_Char, Glyph))
                return false;
            a_iWidth = Glyph.m_iAdvanceX;
            return true;
        }

        // The single-line width: advances of everything but tabs, line
        // breaks, single "&" and tags; with a limit, it stops once the sum
        // reaches it.
        TSI64 SingleLineWidth(TSI64 a_iLimit) const
        {
            TSI64 iSum = 0;
            for (TSI32 i = 0; i < m_iLength; ++i)
            {
                TSWChar const c = m_pText[i];
                if (c == u'\t' || c == u'\n' || c == u'\r')
                    continue;
                if (c == u'&')
                {
                    // A lone "&" is only a colour switch and has no width; of "&&" the second
                    // character is measured, so "a&&b" counts three glyphs.
                    if (i + 1 >= m_iLength || m_pText[i + 1] != u'&')
                        continue;
                    ++i;
                }
                else if (c == u'<')
                {
                    TSI32 const iEnd = TagEnd(i, m_iLength);
                    if (iEnd >= 0)
                    {
                        i = iEnd;
                        continue;
                    }
                }
                eSGlyph Glyph;
                if (m_Provider.CharToGlyphDescW(c, Glyph))
                    iSum += Glyph.m_iAdvanceX;
                // A limit of 0 means the full width is wanted. Otherwise the caller only needs to
                // know that the text fills the space, so the rest is not looked up.
                if (a_iLimit > 0 && iSum >= a_iLimit)
                    break;
            }
            return iSum;
        }

        // One line from the start for the width (0 or less: no limit): its
        // end and width; false for a character without glyph.
        bool MeasureLine(TSI32 a_iStart, TSI64 a_iMaxWidth, TSI32 & a_iEnd, TSI64 & a_iWidth)
        {
            // iLine is the width up to the last break character, iSegment the width of the
            // unfinished word after it, and iSegStart the index where that word begins.
            TSI64 iLine       = 0;
            TSI64 iSegment    = 0;
            TSI32 iSegStart   = a_iStart;
            bool  bHasEarlier = false;
            TSI32 i           = a_iStart;
            while (i < m_iLength)
            {
                TSWChar const c = m_pText[i];
                if (c == u'\n')
                {
                    // The line feed belongs to the line it ends, so the next line starts behind it
                    // and an empty line still counts.
                    a_iEnd   = i + 1;
                    a_iWidth = iLine + iSegment;
                    return true;
                }
                TSI64 iWidth = 0;
                TSI32 iCount = 1;
                bool  bPlain = false;
                if (c == u'&')
                {
                    if (i + 1 < m_iLength && m_pText[i + 1] == u'&')
                    {
                        if (!Advance(u'&', iWidth))
                            return false;
                        iCount = 2;
                    }
                }
                else if (c == u'\t' || c == u'\r')
                {
                }
                else if (c == u'<' && TagEnd(i, m_iLength) >= 0)
                {
                    // A tag is taken as one unit, so a line end never falls inside it.
                    iCount = TagEnd(i, m_iLength) - i + 1;
                    iWidth = TagWidth(i, iCount);
                }
                else
                {
                    if (!Advance(c, iWidth))
                        return false;
                    bPlain = true;
                }
                // Filling the width exactly is allowed. With 10-wide glyphs, a space as break
                // character and a width of 50, "abc defgh" reaches 40 after the space, "d" makes
                // 50 and "e" would make 60: the line ends at index 4 with width 40.
                if (a_iMaxWidth > 0 && iLine + iSegment + iWidth > a_iMaxWidth)
                {
                    if (bHasEarlier)
                    {
                        a_iEnd   = iSegStart; // the word moves to the next line
                        a_iWidth = iLine;
                        return true;
                    }
                    // Without this case the end would equal the start and RunLines would never
                    // move on.
                    if (i == a_iStart)
                    {
                        // Not even the first character fits: it is taken anyway.
                        a_iEnd   = i + iCount;
                        a_iWidth = iWidth;
                        return true;
                    }
                    // A single word wider than the line is cut before the character that does not
                    // fit. No break was passed, so iLine is still 0 and the segment is the whole
                    // width.
                    a_iEnd   = i;
                    a_iWidth = iSegment;
                    return true;
                }
                iSegment += iWidth;
                i += iCount;
                // Only plain characters can end a word; tags, tabs and "&&" leave the segment
                // open. The break character has already been added, which keeps it on this line.
                if (bPlain && m_Provider.IsBreakCharW(c))
                {
                    iLine += iSegment;
                    iSegment    = 0;
                    iSegStart   = i;
                    bHasEarlier = true;
                }
            }
            a_iEnd   = m_iLength;
            a_iWidth = iLine + iSegment;
            return true;
        }

        // Draws the characters of [start, end) at the pen with the markup
        // rules.
        void DrawRange(TSI32 a_iStart, TSI32 a_iEnd, tagPOINT & a_Pen, tagRECT * a_pClip)
        {
            for (TSI32 i = a_iStart; i < a_iEnd; ++i)
            {
                TSWChar c = m_pText[i];
                if (c == u'\t' || c == u'\n' || c == u'\r')
                    continue;
                if (c == u'&')
                {
                    // The second "&" must lie inside the range. MeasureLine consumes a pair as a
                    // unit, so a wrapped line does not separate the two.
                    if (i + 1 >= a_iEnd || m_pText[i + 1] != u'&')
                    {
                        m_bAlternate = !m_bAlternate;
                        continue;
                    }
                    ++i;
                }
                else if (c == u'<' && m_pfnHook)
                {
                    TSI32 const iTagEnd = TagEnd(i, a_iEnd);
                    if (iTagEnd >= 0)
                    {
                        // The hook gets the live pen, so text after the tag continues wherever the
                        // hook leaves it.
                        m_pfnHook(m_pSprite, m_pText + i, iTagEnd - i + 1, &a_Pen, m_pContext);
                        i = iTagEnd;
                        continue;
                    }
                }
                eSGlyph Glyph;
                // A character without a glyph is left out and the pen stays put; otherwise
                // DrawGlyph advances the pen.
                if (m_Provider.CharToGlyphDescW(c, Glyph))
                    m_Provider.DrawGlyph(m_pSprite, Glyph, a_Pen, a_pClip, m_bAlternate ? m_u32Alternate : m_u32Color);
            }
        }

        TSI32 RunSingleLine(tagRECT & a_Rect)
        {
            TSI32 const iLineHeight = m_Provider.GetFontHeight();
            // Widened before subtracting, because the difference of two 32-bit edges may not fit
            // in 32 bits.
            TSI64 const iAvailable  = static_cast<TSI64>(a_Rect.right) - a_Rect.left;
            if (m_bMeasuring)
            {
                a_Rect.right  = ClampToI32(a_Rect.left + SingleLineWidth(0));
                a_Rect.bottom = ClampToI32(static_cast<TSI64>(a_Rect.top) + iLineHeight);
                return iLineHeight;
            }
            TSI64       iX      = a_Rect.left;
            TSI64       iY      = a_Rect.top;
            TSI64 const iHeight = static_cast<TSI64>(a_Rect.bottom) - a_Rect.top;
            // With a rectangle 100 high and a line of 20, bottom moves the text down by 80 and
            // centre by 40. A line taller than the rectangle gets a negative offset.
            if (m_u32Format & eCTextRenderer::eEFormat_Bottom)
                iY += iHeight - iLineHeight;
            else if (m_u32Format & eCTextRenderer::eEFormat_VCenter)
                iY += (iHeight - iLineHeight) / 2;
            if (m_u32Format & (eCTextRenderer::eEFormat_Center | eCTextRenderer::eEFormat_Right))
            {
                // The available width serves as the limit: text that fills it needs no shift and
                // starts at the left edge. With 200 available and a text of 120, right alignment
                // shifts by 80 and centring by 40.
                TSI64 const iWidth = SingleLineWidth(iAvailable);
                if (iWidth < iAvailable)
                    iX += (m_u32Format & eCTextRenderer::eEFormat_Right) ? iAvailable - iWidth
                                                                         : (iAvailable - iWidth) / 2;
            }
            tagPOINT Pen = {ClampToI32(iX), ClampToI32(iY)};
            DrawRange(0, m_iLength, Pen, &a_Rect);
            return iLineHeight;
        }

        TSI32 RunLines(tagRECT & a_Rect)
        {
            TSI64 const iLineHeight = m_Provider.GetFontHeight();
            TSI64 const iWidth      = static_cast<TSI64>(a_Rect.right) - a_Rect.left;
            TSI64       iPenY       = a_Rect.top;
            // The height of wrapped text is known only after wrapping it, so vertical alignment
            // needs a measuring pass first.
            if (!m_bMeasuring && (m_u32Format & (eCTextRenderer::eEFormat_VCenter | eCTextRenderer::eEFormat_Bottom)))
            {
                tagRECT     Copy = a_Rect;
                // The added measure flag keeps the inner run out of this branch, so it does not
                // nest again. It works on a copy of the rectangle because measuring overwrites the
                // right and bottom edges.
                CLayout     Measure(m_Provider, nullptr, m_pText, m_iLength,
                                    m_u32Format | eCTextRenderer::eEFormat_CalcRect, 0, 0, m_pfnHook, m_pContext);
                TSI64 const iText   = Measure.RunLines(Copy);
                TSI64 const iHeight = static_cast<TSI64>(a_Rect.bottom) - a_Rect.top;
                // Three lines of 20 in a height of 100 start 40 lower for bottom and 20 lower for
                // centre.
                iPenY += (m_u32Format & eCTextRenderer::eEFormat_Bottom) ? iHeight - iText : (iHeight - iText) / 2;
            }
            TSI64 iResult = 0;
            TSI64 iWidest = 0;
            for (TSI32 i = 0; i < m_iLength;)
            {
                TSI32 iEnd  = 0;
                TSI64 iLine = 0;
                // Lines before the missing glyph may already be drawn at this point; when
                // measuring, the rectangle is left unchanged.
                if (!MeasureLine(i, iWidth, iEnd, iLine))
                    return 0;
                if (!m_bMeasuring)
                {
                    TSI64 iPenX = a_Rect.left;
                    if (m_u32Format & eCTextRenderer::eEFormat_Right)
                        iPenX += iWidth - iLine;
                    else if (m_u32Format & eCTextRenderer::eEFormat_Center)
                        iPenX += (iWidth - iLine) / 2;
                    tagPOINT Pen = {ClampToI32(iPenX), ClampToI32(iPenY)};
                    DrawRange(i, iEnd, Pen, &a_Rect);
                }
                iWidest = std::max(iWidest, iLine);
                iResult += iLineHeight;
                TSI64 const iOldPenY = iPenY;
                iPenY += iLineHeight;
                i = iEnd;
                // Checked after a line is drawn, so the first one always appears. From top 0 to
                // bottom 50 with lines of 20, the second line has its pen at 20, and 50 < 20 + 40
                // stops before a third.
                if (!m_bMeasuring && (m_u32Format & eCTextRenderer::eEFormat_EditControl) &&
                    a_Rect.bottom < iOldPenY + 2 * iLineHeight)
                    break;
            }
            if (m_bMeasuring)
            {
                // Left and top stay as anchors; the other two edges are rebuilt from the widest
                // line and the summed height.
                a_Rect.right  = ClampToI32(a_Rect.left + iWidest);
                a_Rect.bottom = ClampToI32(a_Rect.top + iResult);
            }
            return ClampToI32(iResult);
        }

        eIGlyphProvider & m_Provider;
        eCSprite *        m_pSprite;
        TSWChar const *   m_pText;
        TSI32             m_iLength;
        TSU32             m_u32Format;
        TSU32             m_u32Color;
        TSU32             m_u32Alternate;
        eFTextTagHook     m_pfnHook;
        void *            m_pContext;
        bool              m_bMeasuring;
        // Flipped by each single "&" while drawing and kept from line to line, so a colour span
        // may cross a wrap. Each new call starts with the main colour.
        bool              m_bAlternate = false;
    };
} // namespace

TSI32 eCTextRenderer::DrawTextW(eIGlyphProvider * a_pProvider, eCSprite * a_pSprite, TSWChar const * a_pText,
                                TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSU32 a_u32Color,
                                TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook, void * a_pContext)
{
    if (!a_pRect || !a_pProvider || !a_pText)
        return 0;
    TSI32 const iLength = TextLength(a_pText, a_iLength);
    // Preloading comes before any layout, so a failure here returns with nothing drawn and the
    // rectangle untouched.
    if (iLength == 0 || !a_pProvider->PreloadTextW(a_pText, iLength))
        return 0;
    CLayout Layout(*a_pProvider, a_pSprite, a_pText, iLength, a_u32Format, a_u32Color, a_u32AlternateColor, a_pfnHook,
                   a_pContext);
    return Layout.Run(*a_pRect);
}

TSI32 eCTextRenderer::DrawTextA(eIGlyphProvider * a_pProvider, eCSprite * a_pSprite, char const * a_pcText,
                                TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSU32 a_u32Color,
                                TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook, void * a_pContext)
{
    if (!a_pcText)
        return 0;
    // The widened copy lives until the call returns, and its exact size replaces the original
    // length, which may have been negative.
    std::u16string const strText = Widen(a_pcText, a_iLength);
    return DrawTextW(a_pProvider, a_pSprite, strText.c_str(), static_cast<TSI32>(strText.size()), a_pRect, a_u32Format,
                     a_u32Color, a_u32AlternateColor, a_pfnHook, a_pContext);
}

TSI32 eCTextRenderer::CalcTextRectW(eIGlyphProvider * a_pProvider, TSWChar const * a_pText, TSI32 a_iLength,
                                    tagRECT * a_pRect, TSU32 a_u32Format, eFTextTagHook a_pfnHook, void * a_pContext)
{
    if (!a_pRect)
        return 0;
    // The colours can be 0 and the sprite null because the measure flag keeps the layout from
    // drawing.
    return DrawTextW(a_pProvider, nullptr, a_pText, a_iLength, a_pRect, a_u32Format | eEFormat_CalcRect, 0, 0,
                     a_pfnHook, a_pContext);
}

TSI32 eCTextRenderer::CalcTextRectA(eIGlyphProvider * a_pProvider, char const * a_pcText, TSI32 a_iLength,
                                    tagRECT * a_pRect, TSU32 a_u32Format, eFTextTagHook a_pfnHook, void * a_pContext)
{
    if (!a_pcText)
        return 0;
    std::u16string const strText = Widen(a_pcText, a_iLength);
    return CalcTextRectW(a_pProvider, strText.c_str(), static_cast<TSI32>(strText.size()), a_pRect, a_u32Format,
                         a_pfnHook, a_pContext);
}
