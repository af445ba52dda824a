/*
 * Turns characters into glyph codes, rasterises each glyph once, packs the pixels onto texture
 * sheets and draws them as clipped quads. A character goes from eCFont through eCFnt to a glyph
 * code, then through eCGlyphOutline to pixels and through eCGlyphSheetCollection to a cell, whose
 * place is kept in the glyph map for later calls. eCFont holds two fonts and turns to the second
 * when the first lacks a character. The index, code and outline members are scratch space that the
 * next look-up overwrites. Create has to succeed before glyphs can be loaded, and Destroy drops
 * the maps and the sheets together, since the maps name cells on those sheets.
 */
#include "engine/components/gui/ts_font.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gui/ts_sprite.h"
#include "platform/softgdi/ts_softgdi.h"
#include "platform/uniscribe/ts_uniscribe.h"

namespace
{
    typedef eCGfxShared G;

    char const * const s_pcFontSource = "engine/components/gui/ts_font";

    // One byte per pixel, with levels from 0 to 64 that GetPixel spreads over the alpha range.
    constexpr TSU32 s_u32GlyphFormat = GGO_GRAY8_BITMAP;

    // The length of a text: below 0 up to the terminator.
    template <typename C> TSI32 LengthOf(C const * a_pText, TSI32 a_iLength)
    {
        // A length that is given is used as it stands, even past a zero inside the text: "ab\0cd"
        // with length 5 stays 5, while -1 yields 2.
        if (a_iLength >= 0)
            return a_iLength;
        TSI32 i = 0;
        while (a_pText[i] != 0 && i < INT32_MAX)
            ++i;
        return i;
    }

    // A length cut to the terminator.
    TSI32 CutAtTerminator(TSWChar const * a_pText, TSI32 a_iLength)
    {
        TSI32 i = 0;
        // Tests the index before it reads, so nothing beyond a given length is touched. Unlike
        // LengthOf, "ab\0cd" with length 5 yields 2.
        while ((a_iLength < 0 || i < a_iLength) && a_pText[i] != 0 && i < INT32_MAX)
            ++i;
        return i;
    }

    // Saturates where a plain cast would wrap: 2147483650 becomes 2147483647 and not a negative
    // coordinate.
    TSI32 ClampToI32(TSI64 a_iValue)
    {
        return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, INT32_MIN, INT32_MAX));
    }

    // Replaces every missing glyph (0xFFFF) by the default glyph.
    eEFontResult ReplaceMissing(bTValArray<TSU16> & a_arrGlyphs, TSU16 a_u16Default)
    {
        // Reports whether anything was replaced, which is what makes eCFont try its second font.
        // With a default of 3, the glyphs {0x24, 0xFFFF} become {0x24, 3} and the result is
        // Defaulted.
        eEFontResult enuResult = eEFontResult_Ok;
        for (TSU16 & u16Glyph : a_arrGlyphs)
            if (u16Glyph == 0xFFFF)
            {
                u16Glyph  = a_u16Default;
                enuResult = eEFontResult_Defaulted;
            }
        return enuResult;
    }

    // Sheet sizes end up in signed rectangles, so 0x7FFFFFFF is the largest that passes and
    // 0x80000000 is refused.
    bool FitsI32(TSU32 a_u32Value)
    {
        return a_u32Value <= static_cast<TSU32>(INT32_MAX);
    }
} // namespace

// --- eCFnt -------------------------------------------------------------------------------------------

eCFnt::eCFnt() = default;

eCFnt::~eCFnt()
{
    Destroy();
}

bool eCFnt::Create(LOGFONTW const & a_Font)
{
    // Creating again on a live object first gives back the old font and device context.
    Destroy();
    m_hDC   = softgdi::CreateCompatibleDC(nullptr);
    m_hFont = softgdi::CreateFontIndirectW(&a_Font);
    if (!m_hDC || !m_hFont)
    {
        // Either handle may exist at this point; Destroy frees the one that does and leaves the
        // object empty.
        Destroy();
        return false;
    }
    // The font selected before is remembered because GDI wants it back in the context before the
    // new font is deleted.
    m_hOldFont = softgdi::SelectObject(m_hDC, m_hFont);
    softgdi::SetBkColor(m_hDC, 0x000000);
    softgdi::SetTextColor(m_hDC, 0xFFFFFF);
    softgdi::SetMapMode(m_hDC, softgdi::MM_TEXT);
    m_LogFont = a_Font;
    softgdi::GetTextMetricsW(m_hDC, &m_TextMetrics);
    SCRIPT_FONTPROPERTIES Properties = {};
    // Uniscribe reads the structure's size from this field, so it has to be set before the call.
    Properties.cBytes                = 16;
    ScriptGetFontProperties(m_hDC, &m_pScriptCache, &Properties);
    m_FontProperties = {Properties.cBytes,    Properties.wgBlank,   Properties.wgDefault,
                        Properties.wgInvalid, Properties.wgKashida, Properties.iKashidaWidth};
    return true;
}

bool eCFnt::Create(LOGFONTA const & a_Font)
{
    LOGFONTW Wide = {};
    // The two structures agree in every field ahead of the face name, so that part is copied as
    // one block and only the name is widened.
    std::memcpy(&Wide, &a_Font, offsetof(LOGFONTA, lfFaceName));
    // Going through TSU8 keeps bytes above 0x7F from being sign-extended: 0xE9 becomes 0x00E9, not
    // 0xFFE9. No code page is applied.
    for (TSI32 i = 0; i < LF_FACESIZE; ++i)
        Wide.lfFaceName[i] = static_cast<TSWChar>(static_cast<TSU8>(a_Font.lfFaceName[i]));
    Wide.lfFaceName[LF_FACESIZE - 1] = 0;
    return Create(Wide);
}

void eCFnt::Destroy()
{
    // The order matters: the old font is selected back, then the own font is deleted, then the
    // context. With the handles set to null afterwards, a second call frees nothing.
    if (m_hDC && m_hOldFont)
        softgdi::SelectObject(m_hDC, m_hOldFont);
    if (m_hFont)
        softgdi::DeleteObject(m_hFont);
    if (m_hDC)
        softgdi::DeleteDC(m_hDC);
    m_hDC            = nullptr;
    m_hFont          = nullptr;
    m_hOldFont       = nullptr;
    m_LogFont        = {};
    m_TextMetrics    = {};
    m_pScriptCache   = nullptr;
    m_FontProperties = {};
}

eEFontResult eCFnt::TextToGlyphsA(char const * a_pcText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const
{
    // Emptied before any test, so that a failure never leaves the glyphs of an earlier text. A
    // null text fails, while an empty one succeeds with no glyphs.
    a_arrGlyphs.SetCount(0);
    if (!a_pcText)
        return eEFontResult_Failed;
    TSI32 const iLength = LengthOf(a_pcText, a_iLength);
    if (iLength == 0)
        return eEFontResult_Ok;
    return MapGlyphsWin32A(a_pcText, iLength, a_arrGlyphs);
}

eEFontResult eCFnt::TextToGlyphsW(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const
{
    a_arrGlyphs.SetCount(0);
    if (!a_pText)
        return eEFontResult_Failed;
    TSI32 const iLength = LengthOf(a_pText, a_iLength);
    if (iLength == 0)
        return eEFontResult_Ok;
    // Wide text is mapped by Uniscribe, not by GetGlyphIndices as the narrow text is.
    return MapGlyphsScriptW(a_pText, iLength, a_arrGlyphs);
}

eEFontResult eCFnt::MapGlyphsWin32A(char const * a_pcText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const
{
    // GDI writes one index per character straight into the array, so it needs its full size before
    // the call. Characters the font lacks come back as 0xFFFF because of the flag.
    a_arrGlyphs.SetCount(a_iLength);
    if (softgdi::GetGlyphIndicesA(m_hDC, a_pcText, a_iLength, a_arrGlyphs.GetArray(),
                                  softgdi::GGI_MARK_NONEXISTING_GLYPHS) == softgdi::GDI_ERROR)
    {
        a_arrGlyphs.SetCount(0);
        return eEFontResult_Failed;
    }
    return ReplaceMissing(a_arrGlyphs, m_FontProperties.m_u16Default);
}

eEFontResult eCFnt::MapGlyphsWin32W(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const
{
    a_arrGlyphs.SetCount(a_iLength);
    if (softgdi::GetGlyphIndicesW(m_hDC, a_pText, a_iLength, a_arrGlyphs.GetArray(),
                                  softgdi::GGI_MARK_NONEXISTING_GLYPHS) == softgdi::GDI_ERROR)
    {
        a_arrGlyphs.SetCount(0);
        return eEFontResult_Failed;
    }
    return ReplaceMissing(a_arrGlyphs, m_FontProperties.m_u16Default);
}

eEFontResult eCFnt::MapGlyphsScriptW(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const
{
    a_arrGlyphs.SetCount(a_iLength);
    HRESULT const Result = ScriptGetCMap(m_hDC, &m_pScriptCache, a_pText, a_iLength, 0, a_arrGlyphs.GetArray());
    if (Result < 0)
    {
        a_arrGlyphs.SetCount(0);
        return eEFontResult_Failed;
    }
    // No replacement pass is needed: for characters the font lacks, ScriptGetCMap writes the
    // default glyph itself and answers S_FALSE, which is a success code and so passes the test
    // above.
    return Result == S_FALSE ? eEFontResult_Defaulted : eEFontResult_Ok;
}

// --- eCGlyphOutline ----------------------------------------------------------------------------------

eCGlyphOutline::eCGlyphOutline() = default;

eCGlyphOutline::~eCGlyphOutline() = default;

bool eCGlyphOutline::LoadGlyphEx(eCFnt const & a_Font, TSU32 a_u32Code, TSU32 a_u32Flags, MAT2 const * a_pMatrix)
{
    // Metrics and pixels of the previous glyph go first, and the format is set before GetPitch is
    // used below, as the pitch is computed from format and metrics.
    m_Metrics = {};
    m_arrBits.SetCount(0);
    m_u32Format          = s_u32GlyphFormat;
    MAT2 Identity        = {};
    // GDI needs a matrix even for an unchanged glyph; 1 on the diagonal with zero fractions leaves
    // the outline as it is.
    Identity.eM11.value  = 1;
    Identity.eM22.value  = 1;
    MAT2 const * pMatrix = a_pMatrix ? a_pMatrix : &Identity;
    // The first call, without a buffer, fills the metrics and returns the bytes needed; the second
    // fetches the pixels. False means that not even the metrics could be had.
    TSU32 const  u32Size = softgdi::GetGlyphOutlineW(a_Font.GetDC(), a_u32Code, s_u32GlyphFormat | a_u32Flags,
                                                     &m_Metrics, 0, nullptr, pMatrix);
    if (u32Size == softgdi::GDI_ERROR)
        return false;
    // A bitmap larger than any glyph sheet is never asked for.
    if (u32Size == 0 || u32Size > (1u << 24))
        return true;
    m_arrBits.SetCount(static_cast<TSI32>(u32Size));
    // If the fetch fails, or the rows implied by the metrics would not fit in the buffer, the
    // pixels are dropped but the metrics stay, and the glyph counts as blank.
    if (softgdi::GetGlyphOutlineW(a_Font.GetDC(), a_u32Code, s_u32GlyphFormat | a_u32Flags, &m_Metrics, u32Size,
                                  m_arrBits.GetArray(), pMatrix) == softgdi::GDI_ERROR ||
        static_cast<TSU64>(GetPitch()) * m_Metrics.gmBlackBoxY > u32Size)
        m_arrBits.SetCount(0);
    return true;
}

bool eCGlyphOutline::LoadGlyph(eCFnt const & a_Font, TSU32 a_u32GlyphIndex)
{
    // The flag makes GDI take the number as a glyph index; without it the same number would be
    // read as a character code.
    return LoadGlyphEx(a_Font, a_u32GlyphIndex, GGO_GLYPH_INDEX, nullptr);
}

bool eCGlyphOutline::LoadCharA(eCFnt const & a_Font, char a_cChar)
{
    // The cast keeps a negative char from turning into a huge code: the byte 0xE4 is passed as
    // 228.
    return LoadGlyphEx(a_Font, static_cast<TSU8>(a_cChar), 0, nullptr);
}

bool eCGlyphOutline::LoadCharW(eCFnt const & a_Font, TSWChar a_Char)
{
    return LoadGlyphEx(a_Font, a_Char, 0, nullptr);
}

void eCGlyphOutline::Assign(TSU32 a_u32Format, GLYPHMETRICS const & a_Metrics, TSU8 const * a_pBits, TSU32 a_u32Size)
{
    m_u32Format = a_u32Format;
    m_Metrics   = a_Metrics;
    m_arrBits.SetCount(0);
    // The size must match the pitch times the height exactly. A box of 5 by 3 in an 8-bit grey
    // format has a pitch of 8, so 24 bytes are accepted and 15 are not. The metrics are kept even
    // if the pixels are refused.
    if (!a_pBits || a_u32Size == 0 || a_u32Size > (1u << 24) ||
        static_cast<TSU64>(GetPitch()) * a_Metrics.gmBlackBoxY != a_u32Size)
        return;
    m_arrBits.SetCount(static_cast<TSI32>(a_u32Size));
    std::memcpy(m_arrBits.GetArray(), a_pBits, a_u32Size);
}

void eCGlyphOutline::Destroy()
{
    m_arrBits.RemoveAll();
    m_Metrics   = {};
    m_u32Format = s_u32GlyphFormat;
}

namespace
{
    // A black-box edge as a coordinate: kept within 32 bits for metrics no
    // glyph has.
    TSI32 GlyphEdge(TSI64 a_i64Value)
    {
        return static_cast<TSI32>(std::clamp<TSI64>(a_i64Value, INT32_MIN, INT32_MAX));
    }
} // namespace

tagSIZE eCGlyphOutline::GetSize() const
{
    return tagSIZE{GlyphEdge(m_Metrics.gmBlackBoxX), GlyphEdge(m_Metrics.gmBlackBoxY)};
}

tagRECT eCGlyphOutline::GetBoundingRect() const
{
    TSI32 const iLeft = m_Metrics.gmptGlyphOrigin.x;
    TSI32 const iTop  = m_Metrics.gmptGlyphOrigin.y;
    // The sums are made in 64 bits and then limited, so an extreme origin cannot overflow the
    // edge.
    return tagRECT{iLeft, iTop, GlyphEdge(static_cast<TSI64>(iLeft) + m_Metrics.gmBlackBoxX),
                   GlyphEdge(static_cast<TSI64>(iTop) + m_Metrics.gmBlackBoxY)};
}

TSU32 eCGlyphOutline::GetPitch() const
{
    // Rows are padded to four bytes. A one-bit row 33 pixels wide takes (33 + 31) / 32 * 4 = 8
    // bytes, and a grey row 5 pixels wide takes (5 + 3) / 4 * 4 = 8. Any other format has the
    // pitch 0. The range test relies on the three grey formats having consecutive values.
    TSU64 const u64Width = m_Metrics.gmBlackBoxX;
    TSU64       u64Pitch = 0;
    if (m_u32Format == GGO_BITMAP)
        u64Pitch = (u64Width + 31) / 32 * 4;
    else if (m_u32Format >= GGO_GRAY2_BITMAP && m_u32Format <= GGO_GRAY8_BITMAP)
        u64Pitch = (u64Width + 3) / 4 * 4;
    return static_cast<TSU32>(std::min<TSU64>(u64Pitch, 0xFFFFFFFFu));
}

TSU8 eCGlyphOutline::GetPixel(TSI32 a_iX, TSI32 a_iY) const
{
    // Positions outside the black box, and glyphs without pixels, read as fully transparent, so
    // callers need no bounds test of their own.
    if (m_arrBits.IsEmpty() || a_iX < 0 || a_iY < 0 || static_cast<TSU32>(a_iX) >= m_Metrics.gmBlackBoxX ||
        static_cast<TSU32>(a_iY) >= m_Metrics.gmBlackBoxY)
        return 0;
    TSU64 const u64Row = static_cast<TSU64>(a_iY) * GetPitch();
    if (m_u32Format == GGO_BITMAP)
    {
        TSU64 const u64Byte = u64Row + static_cast<TSU32>(a_iX) / 8;
        if (u64Byte >= static_cast<TSU64>(m_arrBits.GetCount()))
            return 0;
        // The leftmost pixel is the highest bit: x = 10 lies in byte 1 under the mask 0x80 >> 2 =
        // 0x20.
        return (m_arrBits[static_cast<TSI32>(u64Byte)] & (0x80 >> (a_iX % 8))) ? 255 : 0;
    }
    TSU64 const u64Byte = u64Row + static_cast<TSU32>(a_iX);
    if (u64Byte >= static_cast<TSU64>(m_arrBits.GetCount()))
        return 0;
    TSU32 const u32Level = m_arrBits[static_cast<TSI32>(u64Byte)];
    // Level 0 has to leave here: the formulas below subtract 1, which would wrap in unsigned
    // arithmetic and end up as 255, fully opaque.
    if (u32Level == 0)
        return 0;
    TSU32 u32Alpha = 0;
    // Each format's top level reaches full alpha: 4 * 64 - 1, 16 * 16 - 1 and 64 * 4 - 1 are all
    // 255. Level 32 of the finest format gives 127.
    switch (m_u32Format)
    {
    case GGO_GRAY2_BITMAP:
        u32Alpha = u32Level * 64 - 1;
        break;
    case GGO_GRAY4_BITMAP:
        u32Alpha = u32Level * 16 - 1;
        break;
    case GGO_GRAY8_BITMAP:
        u32Alpha = u32Level * 4 - 1;
        break;
    default:
        return 0;
    }
    return static_cast<TSU8>(std::min<TSU32>(u32Alpha, 255));
}

// --- eCGlyphSheet ------------------------------------------------------------------------------------

eCGlyphSheet::eCGlyphSheet() = default;

eCGlyphSheet::~eCGlyphSheet()
{
    Destroy();
}

bool eCGlyphSheet::Create(TSU32 a_u32Width, TSU32 a_u32Height)
{
    Destroy();
    if (!FitsI32(a_u32Width) || !FitsI32(a_u32Height))
        return false;
    G::eSGfxLayersDesc Desc;
    Desc.m_u32Width     = a_u32Width;
    Desc.m_u32Height    = a_u32Height;
    // One level is enough, as glyphs are written to level 0 alone; further levels would have to be
    // kept up to date with every new glyph.
    Desc.m_u32MipLevels = 1;
    Desc.m_u32Usage     = 0;
    Desc.m_enuFormat    = G::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool      = G::eEPoolType_Managed;
    Desc.m_pcLabel      = "eCGlyphSheet";
    m_pImage            = new eCGfxImageData;
    if (m_pImage->Create(Desc) != bEResult_Ok)
    {
        Destroy();
        return false;
    }
    // The size is recorded only once the image exists, so a failed sheet keeps the size 0.
    m_u32Width  = a_u32Width;
    m_u32Height = a_u32Height;
    return true;
}

void eCGlyphSheet::Destroy()
{
    // The sheet gives up its own reference instead of deleting the image. The cursor returns to
    // the upper left corner for the next Create.
    if (m_pImage)
        m_pImage->ReleaseReference();
    m_pImage    = nullptr;
    m_u32Width  = 0;
    m_u32Height = 0;
    m_iCursorX  = 0;
    m_iRowTop   = 0;
}

tagPOINT eCGlyphSheet::CalcGlyphSize(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics)
{
    GLYPHMETRICS const & M = a_Outline.GetMetrics();
    // The side bearing counts with its absolute value: an origin of -2 and a box 10 wide give a
    // width of 12. The height is that of the whole line, so the glyphs of one font share a row
    // height.
    return tagPOINT{ClampToI32(std::abs(static_cast<TSI64>(M.gmptGlyphOrigin.x)) + M.gmBlackBoxX), a_Metrics.tmHeight};
}

// Works out where the next glyph would go without moving the cursor; AdvanceCell does that once
// the pixels are written. The cell is one column wider than CalcGlyphSize says.
bool eCGlyphSheet::CalcCellRect(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT & a_Cell)
{
    GLYPHMETRICS const & M           = a_Outline.GetMetrics();
    TSI64 const          iWidth      = std::abs(static_cast<TSI64>(M.gmptGlyphOrigin.x)) + M.gmBlackBoxX + 1;
    TSI64 const          iLineHeight = a_Metrics.tmHeight;
    TSI64 const          iSheetW     = m_u32Width;
    TSI64 const          iSheetH     = m_u32Height;
    if (!m_pImage || iLineHeight <= 0)
        return false;
    TSI64 iLeft = m_iCursorX, iTop = m_iRowTop;
    // The glyph moves to a new row when it does not fit behind the cursor. With a padding of 1, a
    // sheet width of 256, a cursor at 250 and a cell width of 13, 264 exceeds 256, so the cell
    // starts at x = 1; from row 0 with a line height of 20 its top is 21.
    if (m_iPaddingX + m_iCursorX + iWidth > iSheetW)
    {
        iTop  = m_iRowTop + m_iPaddingY + iLineHeight;
        iLeft = m_iPaddingX;
        if (iTop + iLineHeight >= iSheetH)
            return false; // full
    }
    // A cell wider or taller than the sheet fits nowhere.
    if (iLeft + iWidth > iSheetW || iTop + iLineHeight > iSheetH)
        return false;
    a_Cell = tagRECT{static_cast<TSI32>(iLeft), static_cast<TSI32>(iTop), static_cast<TSI32>(iLeft + iWidth),
                     static_cast<TSI32>(iTop + iLineHeight)};
    return true;
}

void eCGlyphSheet::CopyGlyphToTexture(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics,
                                      tagRECT const & a_Cell, TSU8 * a_pBits, TSI32 a_iPitch)
{
    GLYPHMETRICS const & M          = a_Outline.GetMetrics();
    TSI64 const          iCellW     = static_cast<TSI64>(a_Cell.right) - a_Cell.left;
    TSI64 const          iCellH     = static_cast<TSI64>(a_Cell.bottom) - a_Cell.top;
    // Places the glyph on the common baseline: with an ascent of 16 and an origin 12 above the
    // baseline, its first row is row 4 of the cell.
    TSI64 const          iRowOffset = static_cast<TSI64>(a_Metrics.tmAscent) - M.gmptGlyphOrigin.y;
    // A negative bearing cannot be shown inside the cell, so the box starts at column 0 and
    // DrawGlyph moves the quad left instead. A positive one becomes empty columns in the cell.
    TSI64 const          iColOffset = std::max<TSI64>(M.gmptGlyphOrigin.x, 0);
    // Only what lies inside the cell is written: a glyph that reaches above
    // the ascent or below the line is cut, never written beyond the lock.
    for (TSI64 y = 0; y < static_cast<TSI64>(M.gmBlackBoxY); ++y)
    {
        TSI64 const iRow = iRowOffset + y;
        if (iRow < 0 || iRow >= iCellH)
            continue;
        // a_pBits is the cell's upper left corner, and the pitch counts bytes, so the row is found
        // before the cast to pixels.
        auto * pRow = reinterpret_cast<TSU32 *>(a_pBits + iRow * a_iPitch);
        for (TSI64 x = 0; x < static_cast<TSI64>(M.gmBlackBoxX); ++x)
        {
            TSI64 const iColumn = iColOffset + x;
            if (iColumn >= iCellW)
                break;
            TSU32 const u32Alpha = a_Outline.GetPixel(static_cast<TSI32>(x), static_cast<TSI32>(y));
            // The colour is white and the shape lies in the alpha: a coverage of 0x80 is stored as
            // 0x80FFFFFF. The text colour comes in when the quad is drawn.
            pRow[iColumn]        = (u32Alpha << 24) | 0xFFFFFF;
        }
    }
}

bool eCGlyphSheet::CopyGlyphToTexture(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics,
                                      tagRECT const & a_Cell)
{
    G::eSGfxLockedRect Locked;
    // Locking the cell alone makes the returned pointer start at the cell, which is what the row
    // and column offsets of the copy count from.
    if (m_pImage->LockRect(G::eECubeMapFace_PositiveX, 0, &Locked, &a_Cell, 0) != bEResult_Ok || !Locked.m_pBits)
        return false;
    CopyGlyphToTexture(a_Outline, a_Metrics, a_Cell, static_cast<TSU8 *>(Locked.m_pBits), Locked.m_iPitch);
    m_pImage->UnlockRect(G::eECubeMapFace_PositiveX, 0);
    return true;
}

void eCGlyphSheet::AdvanceCell(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT const & a_Cell)
{
    // A cell below the current row means CalcCellRect began a new one, so the same step is
    // repeated here. Following its example, the row top goes from 0 to 21 and the cursor to 1,
    // then to 1 + 12 + 1 = 14. Outline and metrics must be those the cell was computed from.
    if (a_Cell.top > m_iRowTop)
    {
        m_iCursorX = m_iPaddingX;
        m_iRowTop  = m_iRowTop + m_iPaddingY + a_Metrics.tmHeight;
    }
    m_iCursorX = ClampToI32(static_cast<TSI64>(m_iCursorX) + CalcGlyphSize(a_Outline, a_Metrics).x + m_iPaddingX);
}

bool eCGlyphSheet::AppendGlyph(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT & a_Cell)
{
    tagRECT Cell;
    // The cursor moves only after both steps succeeded, so a failed copy uses up no room and
    // a_Cell stays untouched.
    if (!CalcCellRect(a_Outline, a_Metrics, Cell) || !CopyGlyphToTexture(a_Outline, a_Metrics, Cell))
        return false;
    AdvanceCell(a_Outline, a_Metrics, Cell);
    a_Cell = Cell;
    return true;
}

// --- eCGlyphSheetCollection --------------------------------------------------------------------------

eCGlyphSheetCollection::eCGlyphSheetCollection() = default;

eCGlyphSheetCollection::~eCGlyphSheetCollection()
{
    Destroy();
}

bool eCGlyphSheetCollection::AppendGlyph(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics,
                                         tagRECT & a_Cell, TSU32 & a_u32Sheet)
{
    // Only the newest sheet is tried; room left on earlier ones is not looked for again.
    if (!m_arrSheets.IsEmpty() && m_arrSheets.GetLast()->AppendGlyph(a_Outline, a_Metrics, a_Cell))
    {
        a_u32Sheet = static_cast<TSU32>(m_arrSheets.GetCount() - 1);
        return true;
    }
    eCGlyphSheet * pSheet = new eCGlyphSheet;
    // The sheet joins the collection only once the glyph is on it. A glyph too large for an empty
    // sheet therefore leaves no unused sheet behind.
    if (!pSheet->Create(ms_u32SheetSize, ms_u32SheetSize) || !pSheet->AppendGlyph(a_Outline, a_Metrics, a_Cell))
    {
        delete pSheet;
        return false;
    }
    m_arrSheets.Add(pSheet);
    a_u32Sheet = static_cast<TSU32>(m_arrSheets.GetCount() - 1);
    return true;
}

eCGfxImageData * eCGlyphSheetCollection::GetImage(TSU32 a_u32Sheet) const
{
    // Sheets are only appended until Destroy, so a number handed out earlier keeps naming the same
    // sheet. A number beyond the end yields null.
    if (a_u32Sheet >= static_cast<TSU32>(m_arrSheets.GetCount()))
        return nullptr;
    return m_arrSheets[static_cast<TSI32>(a_u32Sheet)]->GetImage();
}

void eCGlyphSheetCollection::Destroy()
{
    for (eCGlyphSheet * pSheet : m_arrSheets)
        delete pSheet;
    m_arrSheets.RemoveAll();
}

// --- eCFont ------------------------------------------------------------------------------------------

struct eCFont::SGlyphMap
{
    // Keyed by glyph code: the glyph index in the low 16 bits, with the fallback bits added if it
    // belongs to the second font. Equal indices of the two fonts thus stay apart.
    std::unordered_map<TSU32, eSGlyph> m_mapGlyphs;
    // The code of each character asked for one at a time: a font's mapping
    // never changes, and layout asks for every character of every line.
    std::unordered_map<TSWChar, TSU32> m_mapCharCodes;
    // The glyphs of the first characters, for the layout's one look-up per
    // character: filled as they are found, valid for the font's life.
    static constexpr TSU32 ms_u32FastChars = 0x180;
    eSGlyph                m_arrFast[ms_u32FastChars];
    // Tells which entries of m_arrFast hold a glyph. Clearing these flags is enough to empty the
    // table.
    bool                   m_arrHasFast[ms_u32FastChars] = {};
};

TSWChar const * eCFont::GetPreloadText()
{
    return u" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890!?.,;:_-+=#@()[]{}<>";
}

eCFont::eCFont() : m_pGlyphs(new SGlyphMap) {}

eCFont::~eCFont()
{
    // Destroy still clears the maps, so it has to run before they are deleted.
    Destroy();
    delete m_pGlyphs;
}

bool eCFont::Create(LOGFONTW const & a_Font)
{
    Destroy();
    if (!m_Primary.Create(a_Font))
        return false;
    // The second font takes over height, weight and all else from the request; only the face
    // differs.
    LOGFONTW Fallback = a_Font;
    // The whole name is zeroed so that no tail of a longer name remains. The loop stops one short
    // of the array's size, which leaves the terminator in place.
    std::memset(Fallback.lfFaceName, 0, sizeof(Fallback.lfFaceName));
    char const * pcFace = GetFallbackFaceName();
    for (TSI32 i = 0; pcFace[i] && i < LF_FACESIZE - 1; ++i)
        Fallback.lfFaceName[i] = static_cast<TSWChar>(static_cast<TSU8>(pcFace[i]));
    if (!m_Fallback.Create(Fallback))
    {
        // Both fonts or none: the first does not stay usable when the second cannot be made.
        m_Primary.Destroy();
        return false;
    }
    // The result is ignored on purpose of creation: a glyph that cannot be loaded now is tried
    // again when it is asked for.
    PreloadTextW(GetPreloadText(), -1);
    return true;
}

void eCFont::Destroy()
{
    // Glyph descriptions hold cells and sheet numbers, so they must go together with the sheets; a
    // kept entry would point at a sheet that no longer exists.
    m_pGlyphs->m_mapGlyphs.clear();
    m_pGlyphs->m_mapCharCodes.clear();
    std::fill(std::begin(m_pGlyphs->m_arrHasFast), std::end(m_pGlyphs->m_arrHasFast), false);
    m_arrCodes.RemoveAll();
    m_arrIndices.RemoveAll();
    m_Outline.Destroy();
    m_Sheets.Destroy();
    m_Primary.Destroy();
    m_Fallback.Destroy();
    // Cleared so that the next font created in this object can report its own fault.
    m_bReportedTooLarge = false;
}

TSI32 eCFont::GetFontHeight()
{
    return m_Primary.GetTextMetrics().tmHeight;
}

bool eCFont::IsBreakCharW(TSWChar a_Char)
{
    return a_Char == m_Primary.GetTextMetrics().tmBreakChar;
}

TSI32 eCFont::CalcFontHeight(TSU32 a_u32Flags) const
{
    // Bit 0 asks for the part above the baseline only.
    return (a_u32Flags & 1) ? m_Primary.GetTextMetrics().tmAscent : m_Primary.GetTextMetrics().tmHeight;
}

TSI32 eCFont::CalcCharWidth(TSU32) const
{
    return m_Primary.GetTextMetrics().tmAveCharWidth;
}

TSU32 eCFont::GetGlyphCount() const
{
    return static_cast<TSU32>(m_pGlyphs->m_mapGlyphs.size());
}

bool eCFont::FindGlyph(TSU32 a_u32Code, eSGlyph & a_Glyph) const
{
    auto const It = m_pGlyphs->m_mapGlyphs.find(a_u32Code);
    if (It == m_pGlyphs->m_mapGlyphs.end())
        return false;
    a_Glyph = It->second;
    return true;
}

bool eCFont::CharactersToGlyphsW(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU32> & a_arrCodes)
{
    a_arrCodes.SetCount(0);
    // Only a full match is accepted from the first font. A single missing character sends the
    // whole text to the second one, so the codes of one call come from one font.
    if (m_Primary.TextToGlyphsW(a_pText, a_iLength, m_arrIndices) == eEFontResult_Ok)
    {
        a_arrCodes.SetCount(m_arrIndices.GetCount());
        for (TSI32 i = 0; i < m_arrIndices.GetCount(); ++i)
            a_arrCodes[i] = m_arrIndices[i];
        return true;
    }
    // Here a replaced character is good enough, as there is no third font to ask; only a failed
    // call ends without codes.
    if (m_Fallback.TextToGlyphsW(a_pText, a_iLength, m_arrIndices) == eEFontResult_Failed)
        return false;
    a_arrCodes.SetCount(m_arrIndices.GetCount());
    // The added bits let PreloadGlyph know later which font the index belongs to.
    for (TSI32 i = 0; i < m_arrIndices.GetCount(); ++i)
        a_arrCodes[i] = m_arrIndices[i] | ms_u32FallbackBits;
    return true;
}

bool eCFont::CharactersToGlyphsA(char const * a_pcText, TSI32 a_iLength, bTValArray<TSU32> & a_arrCodes)
{
    a_arrCodes.SetCount(0);
    // Follows the rules of the wide version, including the switch of the whole text to the second
    // font.
    if (m_Primary.TextToGlyphsA(a_pcText, a_iLength, m_arrIndices) == eEFontResult_Ok)
    {
        a_arrCodes.SetCount(m_arrIndices.GetCount());
        for (TSI32 i = 0; i < m_arrIndices.GetCount(); ++i)
            a_arrCodes[i] = m_arrIndices[i];
        return true;
    }
    if (m_Fallback.TextToGlyphsA(a_pcText, a_iLength, m_arrIndices) == eEFontResult_Failed)
        return false;
    a_arrCodes.SetCount(m_arrIndices.GetCount());
    for (TSI32 i = 0; i < m_arrIndices.GetCount(); ++i)
        a_arrCodes[i] = m_arrIndices[i] | ms_u32FallbackBits;
    return true;
}

bool eCFont::PreloadGlyph(TSU32 a_u32Code)
{
    // A code already in the map costs one look-up and takes no second cell.
    if (m_pGlyphs->m_mapGlyphs.count(a_u32Code))
        return true;
    eCFnt const & Font = (a_u32Code & ms_u32FallbackBits) ? m_Fallback : m_Primary;
    // The mask takes the fallback bits off again, leaving the bare glyph index for GDI.
    if (!Font.IsValid() || !m_Outline.LoadGlyph(Font, a_u32Code & 0xFFFF))
        return false;
    GLYPHMETRICS const & M = m_Outline.GetMetrics();
    eSGlyph              Glyph;
    Glyph.m_iAdvanceX = M.gmCellIncX;
    Glyph.m_iAdvanceY = M.gmCellIncY;
    Glyph.m_iOriginX  = M.gmptGlyphOrigin.x;
    Glyph.m_iOriginY  = M.gmptGlyphOrigin.y;
    // A blank glyph takes no room on a sheet. Its rectangle only gives DrawGlyph a size to clip
    // and to advance by, and the sheet number -1 says that there is nothing to draw.
    if (m_Outline.IsBlank())
    {
        Glyph.m_iLeft   = Glyph.m_iOriginX;
        Glyph.m_iTop    = Glyph.m_iOriginY;
        Glyph.m_iRight  = ClampToI32(static_cast<TSI64>(Glyph.m_iOriginX) + M.gmBlackBoxX);
        Glyph.m_iBottom = ClampToI32(static_cast<TSI64>(Glyph.m_iOriginY) + m_Primary.GetTextMetrics().tmHeight);
        Glyph.m_iSheet  = -1;
    }
    else
    {
        tagRECT Cell;
        TSU32   u32Sheet = 0;
        // The metrics are those of the font the glyph came from, since their ascent places it in
        // the cell.
        if (!m_Sheets.AppendGlyph(m_Outline, Font.GetTextMetrics(), Cell, u32Sheet))
        {
            // Without a working graphics device no sheet can be made at all
            // (a headless run): that is no fault of the glyph.
            eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
            if (!m_bReportedTooLarge && pGfx && pGfx->IsValid())
            {
                // One report per font is enough: the failure is not stored, so each later request
                // for such a glyph comes here again.
                m_bReportedTooLarge = true;
                bCString const strFace(bCUnicodeString(m_Primary.GetLogFont().lfFaceName).GetAnsiText());
                bCErrorAdmin::GetInstance().CallFaultError(
                    bCString::GetFormattedString(
                        "eCFont: a glyph of the font \"%s\" (height %d) cannot be put on a glyph sheet; its text is "
                        "not drawn",
                        strFace.GetText(), m_Primary.GetTextMetrics().tmHeight)
                        .GetText(),
                    s_pcFontSource, __LINE__);
            }
            return false;
        }
        Glyph.m_iLeft   = Cell.left;
        Glyph.m_iTop    = Cell.top;
        Glyph.m_iRight  = Cell.right;
        Glyph.m_iBottom = Cell.bottom;
        Glyph.m_iSheet  = static_cast<TSI32>(u32Sheet);
    }
    // Stored only when complete, so an entry in the map always has either its cell or the blank
    // mark.
    m_pGlyphs->m_mapGlyphs.emplace(a_u32Code, Glyph);
    return true;
}

bool eCFont::PreloadTextW(TSWChar const * a_pText, TSI32 a_iLength)
{
    if (!a_pText)
        return false;
    TSI32 const iLength = CutAtTerminator(a_pText, a_iLength);
    if (iLength == 0)
        return true;
    // A text whose characters were all looked up before has its glyphs.
    TSI32 iKnown = 0;
    // The range test comes before the table is read, as the character is the index. The first
    // character without an entry ends the shortcut, and the whole text is then mapped.
    while (iKnown < iLength && a_pText[iKnown] < SGlyphMap::ms_u32FastChars && m_pGlyphs->m_arrHasFast[a_pText[iKnown]])
        ++iKnown;
    if (iKnown == iLength)
        return true;
    if (!CharactersToGlyphsW(a_pText, iLength, m_arrCodes))
        return false;
    // Stops at the first glyph that cannot be loaded; those before it stay loaded. PreloadGlyph
    // leaves m_arrCodes alone, which this loop depends on.
    for (TSU32 u32Code : m_arrCodes)
        if (!PreloadGlyph(u32Code))
            return false;
    return true;
}

// Looks in the fast table, then for the character's code, then for the glyph, and loads only what
// is missing. The character is mapped alone, so a neighbour the first font lacks does not move it
// to the second font, as it would in a text mapped as a whole.
bool eCFont::CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph)
{
    if (a_Char < SGlyphMap::ms_u32FastChars && m_pGlyphs->m_arrHasFast[a_Char])
    {
        a_Glyph = m_pGlyphs->m_arrFast[a_Char];
        return true;
    }
    auto  It      = m_pGlyphs->m_mapCharCodes.find(a_Char);
    TSU32 u32Code = 0;
    if (It != m_pGlyphs->m_mapCharCodes.end())
        u32Code = It->second;
    else
    {
        if (!m_Primary.IsValid() || !CharactersToGlyphsW(&a_Char, 1, m_arrCodes) || m_arrCodes.GetCount() != 1)
            return false;
        u32Code = m_arrCodes[0];
        // The code is kept even if loading the glyph fails below; a later call then skips the
        // mapping and retries only the load.
        m_pGlyphs->m_mapCharCodes.emplace(a_Char, u32Code);
    }
    // The second search picks up the entry PreloadGlyph has just made.
    if (!FindGlyph(u32Code, a_Glyph) && !(PreloadGlyph(u32Code) && FindGlyph(u32Code, a_Glyph)))
        return false;
    if (a_Char < SGlyphMap::ms_u32FastChars)
    {
        // Filled only after success, so a set flag means the glyph is in the map too, which
        // PreloadTextW relies on.
        m_pGlyphs->m_arrFast[a_Char]    = a_Glyph;
        m_pGlyphs->m_arrHasFast[a_Char] = true;
    }
    return true;
}

bool eCFont::CharToGlyphDescA(char a_cChar, eSGlyph & a_Glyph)
{
    bTValArray<TSU32> arrCodes;
    if (!CharactersToGlyphsA(&a_cChar, 1, arrCodes) || arrCodes.GetCount() != 1)
        return false;
    // Answers from the glyphs already loaded and loads none itself, so it is false for one that
    // has not been asked for before.
    return FindGlyph(arrCodes[0], a_Glyph);
}

bool eCFont::DrawGlyph(eCSprite * a_pSprite, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT * a_pClip,
                       TSU32 a_u32Color)
{
    // Makes up for the bearing the cell cannot hold: with the pen at 100, an origin of -2 draws
    // from 98. An origin of 3 draws from 100, because the gap is already in the cell.
    TSI64 const iX           = static_cast<TSI64>(a_Pen.x) + std::min(a_Glyph.m_iOriginX, 0);
    TSI64 const iY           = a_Pen.y;
    TSI64       arrDest[4]   = {iX, iY, iX + (static_cast<TSI64>(a_Glyph.m_iRight) - a_Glyph.m_iLeft),
                                iY + (static_cast<TSI64>(a_Glyph.m_iBottom) - a_Glyph.m_iTop)};
    TSI64       arrSource[4] = {a_Glyph.m_iLeft, a_Glyph.m_iTop, a_Glyph.m_iRight, a_Glyph.m_iBottom};
    if (a_pClip)
    {
        // Destination and source move together, edge by edge.
        if (arrDest[0] < a_pClip->left)
        {
            // The quad is drawn at its own size, so both sides lose the same amount: a quad from x
            // = 100 with source x = 40, clipped at 105, becomes 105 and 45.
            arrSource[0] += a_pClip->left - arrDest[0];
            arrDest[0] = a_pClip->left;
        }
        if (arrDest[1] < a_pClip->top)
        {
            arrSource[1] += a_pClip->top - arrDest[1];
            arrDest[1] = a_pClip->top;
        }
        if (arrDest[2] > a_pClip->right)
        {
            arrSource[2] -= arrDest[2] - a_pClip->right;
            arrDest[2] = a_pClip->right;
        }
        if (arrDest[3] > a_pClip->bottom)
        {
            arrSource[3] -= arrDest[3] - a_pClip->bottom;
            arrDest[3] = a_pClip->bottom;
        }
    }
    if (arrDest[0] >= arrDest[2] || arrDest[1] >= arrDest[3])
        return true; // wholly outside: neither drawn nor advanced
    // Moves the pen before the sprite is looked at, so measuring with a null sprite advances just
    // as drawing does. Only x moves.
    a_Pen.x = ClampToI32(static_cast<TSI64>(a_Pen.x) + a_Glyph.m_iAdvanceX);
    if (!a_pSprite)
        return true;
    // The sign is tested before the cast, as -1 would turn into a huge sheet number.
    eCGfxImageData * pImage = a_Glyph.m_iSheet < 0 ? nullptr : m_Sheets.GetImage(static_cast<TSU32>(a_Glyph.m_iSheet));
    if (!pImage)
        return true; // a blank glyph has nothing to draw
    tagRECT const Source = {ClampToI32(arrSource[0]), ClampToI32(arrSource[1]), ClampToI32(arrSource[2]),
                            ClampToI32(arrSource[3])};
    tagRECT const Dest   = {ClampToI32(arrDest[0]), ClampToI32(arrDest[1]), ClampToI32(arrDest[2]),
                            ClampToI32(arrDest[3])};
    return a_pSprite->DrawQuad(pImage, &Source, Dest, a_u32Color, ms_u32GlyphSpriteFlags);
}

TSI32 eCFont::DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                        TSU32 a_u32Format, TSU32 a_u32Color, TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook,
                        void * a_pContext)
{
    // Layout and tags are left to eCTextRenderer, which gets this font along with the caller's
    // arguments.
    return eCTextRenderer::DrawTextA(this, a_pSprite, a_pcText, a_iLength, a_pRect, a_u32Format, a_u32Color,
                                     a_u32AlternateColor, a_pfnHook, a_pContext);
}

TSI32 eCFont::DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                        TSU32 a_u32Format, TSU32 a_u32Color, TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook,
                        void * a_pContext)
{
    return eCTextRenderer::DrawTextW(this, a_pSprite, a_pText, a_iLength, a_pRect, a_u32Format, a_u32Color,
                                     a_u32AlternateColor, a_pfnHook, a_pContext);
}

TSI32 eCFont::CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                            eFTextTagHook a_pfnHook, void * a_pContext)
{
    // Measuring goes to the same renderer as drawing, but with neither a sprite nor colours.
    return eCTextRenderer::CalcTextRectA(this, a_pcText, a_iLength, a_pRect, a_u32Format, a_pfnHook, a_pContext);
}

TSI32 eCFont::CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                            eFTextTagHook a_pfnHook, void * a_pContext)
{
    return eCTextRenderer::CalcTextRectW(this, a_pText, a_iLength, a_pRect, a_u32Format, a_pfnHook, a_pContext);
}
