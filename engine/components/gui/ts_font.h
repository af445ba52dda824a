#ifndef TS_FONT_H_INCLUDED
#define TS_FONT_H_INCLUDED

// The system fonts' glyph machinery: GDI fonts rasterised into textures.
//
// eCFnt: one GDI font selected into a memory device context (background
// black, text white, MM_TEXT) with its text metrics and shaping font
// properties; it maps text to glyph indices (eEFontResult: 0 failed and the
// array emptied, 1 every character had a glyph, 2 some got the default
// glyph).
//
// eCGlyphOutline: the 65-level coverage bitmap of one glyph (format 6) and
// its metrics; an empty bitmap is a blank glyph.
//
// eCGlyphSheet, eCGlyphSheetCollection: 256 x 256 A8R8G8B8 textures in the
// managed pool into which glyphs are packed row by row: cells of the
// glyph's width plus one and the line height, 2 pixels apart; the first row
// starts at (0, 0), later rows at x 2. A pixel is white with the coverage as
// alpha. A glyph that does not fit an empty sheet fails.
//
// eCFont: the glyph provider of a system font: the requested face plus the
// "Kalder Sans" fallback of the same size for characters the face lacks
// (their glyph codes carry 0xFFFF0000), glyphs rasterised on first use and
// kept for the font's life, a common set preloaded at creation. A font whose
// glyphs cannot be packed reports that once. Fonts own GDI handles and
// textures and are not copied. Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_types.h"
#include "engine/components/gui/ts_textrenderer.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class eCGfxImageData;

enum eEFontResult : TSI32
{
    eEFontResult_Failed    = 0,
    eEFontResult_Ok        = 1,
    eEFontResult_Defaulted = 2
};

// The shaping font properties of a font (the platform's record).
struct eSFontProperties
{
    TSI32 m_iBytes;
    TSU16 m_u16Blank;
    TSU16 m_u16Default;
    TSU16 m_u16Invalid;
    TSU16 m_u16Kashida;
    TSI32 m_iKashidaWidth;
};

class ENGINE_EXPORT eCFnt
{
public:
    eCFnt();
    ~eCFnt();
    eCFnt(eCFnt const &)             = delete;
    eCFnt & operator=(eCFnt const &) = delete;

    bool Create(LOGFONTW const & a_Font);
    // The face name widened byte for byte.
    bool Create(LOGFONTA const & a_Font);
    void Destroy();

    eEFontResult TextToGlyphsA(char const * a_pcText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const;
    eEFontResult TextToGlyphsW(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const;

    bool                     IsValid() const { return m_hFont != nullptr; }
    HDC                      GetDC() const { return m_hDC; }
    LOGFONTW const &         GetLogFont() const { return m_LogFont; }
    TEXTMETRICW const &      GetTextMetrics() const { return m_TextMetrics; }
    eSFontProperties const & GetFontProperties() const { return m_FontProperties; }

private:
    eEFontResult MapGlyphsWin32A(char const * a_pcText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const;
    eEFontResult MapGlyphsWin32W(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const;
    eEFontResult MapGlyphsScriptW(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU16> & a_arrGlyphs) const;

    HDC              m_hDC            = nullptr;
    HFONT            m_hFont          = nullptr;
    HGDIOBJ          m_hOldFont       = nullptr;
    LOGFONTW         m_LogFont        = {};
    TEXTMETRICW      m_TextMetrics    = {};
    mutable void *   m_pScriptCache   = nullptr;
    eSFontProperties m_FontProperties = {};
};

class ENGINE_EXPORT eCGlyphOutline
{
public:
    eCGlyphOutline();
    ~eCGlyphOutline();
    eCGlyphOutline(eCGlyphOutline const &)             = delete;
    eCGlyphOutline & operator=(eCGlyphOutline const &) = delete;

    // The bitmap of a glyph in format 6 with the flags (null matrix: the
    // identity). A glyph whose bitmap is empty or cannot be read stays
    // blank and the load still succeeds; false when its metrics cannot be
    // read.
    bool LoadGlyphEx(eCFnt const & a_Font, TSU32 a_u32Code, TSU32 a_u32Flags, MAT2 const * a_pMatrix);
    bool LoadGlyph(eCFnt const & a_Font, TSU32 a_u32GlyphIndex);
    bool LoadCharA(eCFnt const & a_Font, char a_cChar);
    bool LoadCharW(eCFnt const & a_Font, TSWChar a_Char);
    // Takes a bitmap made elsewhere (rows of GetPitch bytes); a size that
    // does not match the metrics' rows makes it blank.
    void Assign(TSU32 a_u32Format, GLYPHMETRICS const & a_Metrics, TSU8 const * a_pBits, TSU32 a_u32Size);
    void Destroy();

    // Bytes per row: format 1 ((width + 31) / 32) * 4, formats 4 to 6 the
    // width rounded up to 4, other formats 0.
    TSU32 GetPitch() const;
    // The alpha at a pixel of the black box: 0 outside and for level 0,
    // else level * 4 - 1 (format 6), * 16 - 1 (format 5), * 64 - 1 (format
    // 4); format 1 gives 255 for a set bit.
    TSU8 GetPixel(TSI32 a_iX, TSI32 a_iY) const;
    bool GetPixelState(TSI32 a_iX, TSI32 a_iY) const { return GetPixel(a_iX, a_iY) != 0; }

    bool                     IsBlank() const { return m_arrBits.IsEmpty(); }
    bool                     IsEmpty() const { return IsBlank(); }
    bTValArray<TSU8> const & GetData() const { return m_arrBits; }
    TSU32                    GetFormat() const { return m_u32Format; }
    GLYPHMETRICS const &     GetMetrics() const { return m_Metrics; }
    // The black box of the metrics: its width and height, both as an
    // extent, and placed at the glyph origin (right and bottom outside).
    TSU32   GetWidth() const { return m_Metrics.gmBlackBoxX; }
    TSU32   GetHeight() const { return m_Metrics.gmBlackBoxY; }
    tagSIZE GetSize() const;
    tagRECT GetBoundingRect() const;

private:
    bTValArray<TSU8> m_arrBits;
    TSU32            m_u32Format = 6;
    GLYPHMETRICS     m_Metrics   = {};
};

class ENGINE_EXPORT eCGlyphSheet
{
public:
    eCGlyphSheet();
    ~eCGlyphSheet();
    eCGlyphSheet(eCGlyphSheet const &)             = delete;
    eCGlyphSheet & operator=(eCGlyphSheet const &) = delete;

    bool Create(TSU32 a_u32Width, TSU32 a_u32Height);
    // The glyph's cell, its pixels written; false (and nothing written)
    // when the sheet is full or the texture cannot be locked.
    bool AppendGlyph(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT & a_Cell);
    void Destroy();

    eCGfxImageData * GetImage() const { return m_pImage; }
    TSU32            GetWidth() const { return m_u32Width; }
    TSU32            GetHeight() const { return m_u32Height; }

private:
    bool CalcCellRect(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT & a_Cell);
    bool CopyGlyphToTexture(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT const & a_Cell);
    void CopyGlyphToTexture(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT const & a_Cell,
                            TSU8 * a_pBits, TSI32 a_iPitch);
    void AdvanceCell(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT const & a_Cell);
    static tagPOINT CalcGlyphSize(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics);

    eCGfxImageData * m_pImage    = nullptr;
    TSU32            m_u32Width  = 0;
    TSU32            m_u32Height = 0;
    TSI32            m_iCursorX  = 0;
    TSI32            m_iRowTop   = 0;
    TSI32            m_iPaddingX = 2;
    TSI32            m_iPaddingY = 2;
};

class ENGINE_EXPORT eCGlyphSheetCollection
{
public:
    static constexpr TSU32 ms_u32SheetSize = 256;

    eCGlyphSheetCollection();
    ~eCGlyphSheetCollection();
    eCGlyphSheetCollection(eCGlyphSheetCollection const &)             = delete;
    eCGlyphSheetCollection & operator=(eCGlyphSheetCollection const &) = delete;

    // Into the newest sheet, else a new one.
    bool AppendGlyph(eCGlyphOutline const & a_Outline, TEXTMETRICW const & a_Metrics, tagRECT & a_Cell,
                     TSU32 & a_u32Sheet);
    // Null for a number out of range (-1 included).
    eCGfxImageData * GetImage(TSU32 a_u32Sheet) const;
    TSU32            GetSheetCount() const { return static_cast<TSU32>(m_arrSheets.GetCount()); }
    void             Destroy();

private:
    bTValArray<eCGlyphSheet *> m_arrSheets;
};

class ENGINE_EXPORT eCFont : public eIGlyphProvider
{
public:
    // The face of every font's fallback.
    static char const * GetFallbackFaceName() { return "Kalder Sans"; }
    // What a new font rasterises at once.
    static TSWChar const * GetPreloadText();
    // The high bits of a fallback glyph's code.
    static constexpr TSU32 ms_u32FallbackBits = 0xFFFF0000u;
    // Sprite flags of a glyph: stretched in both directions.
    static constexpr TSU32 ms_u32GlyphSpriteFlags = 27;

    eCFont();
    ~eCFont() override;
    eCFont(eCFont const &)             = delete;
    eCFont & operator=(eCFont const &) = delete;

    bool Create(LOGFONTW const & a_Font);
    void Destroy();

    TSI32 GetFontHeight() override;
    bool  IsBreakCharW(TSWChar a_Char) override;
    bool  PreloadTextW(TSWChar const * a_pText, TSI32 a_iLength) override;
    bool  CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph) override;
    bool  DrawGlyph(eCSprite * a_pSprite, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT * a_pClip,
                    TSU32 a_u32Color) override;

    TSI32 DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                    TSU32 a_u32Color, TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook, void * a_pContext);
    TSI32 DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                    TSU32 a_u32Format, TSU32 a_u32Color, TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook,
                    void * a_pContext);
    TSI32 CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                        eFTextTagHook a_pfnHook, void * a_pContext);
    TSI32 CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                        eFTextTagHook a_pfnHook, void * a_pContext);
    // Flag 1: the ascent; otherwise the line height.
    TSI32 CalcFontHeight(TSU32 a_u32Flags) const;
    // The average character width, whatever the character.
    TSI32 CalcCharWidth(TSU32 a_u32Char) const;
    bool  CharactersToGlyphsA(char const * a_pcText, TSI32 a_iLength, bTValArray<TSU32> & a_arrCodes);
    bool  CharactersToGlyphsW(TSWChar const * a_pText, TSI32 a_iLength, bTValArray<TSU32> & a_arrCodes);
    bool  PreloadGlyph(TSU32 a_u32Code);
    // Without preloading: false for a glyph not loaded yet.
    bool CharToGlyphDescA(char a_cChar, eSGlyph & a_Glyph);
    // The sheets live in the managed pool: nothing to do.
    void OnLostDevice() {}
    void OnResetDevice() {}

    eCFnt const & GetPrimary() const { return m_Primary; }
    // The context in which the primary face is selected.
    HDC                            GetDC() const { return m_Primary.GetDC(); }
    eCFnt const &                  GetFallback() const { return m_Fallback; }
    eCGlyphSheetCollection const & GetSheets() const { return m_Sheets; }
    TSU32                          GetGlyphCount() const;
    // The description of a code already loaded; false otherwise.
    bool FindGlyph(TSU32 a_u32Code, eSGlyph & a_Glyph) const;

private:
    struct SGlyphMap;

    eCFnt                  m_Primary;
    eCFnt                  m_Fallback;
    SGlyphMap *            m_pGlyphs;
    bTValArray<TSU32>      m_arrCodes;
    bTValArray<TSU16>      m_arrIndices;
    eCGlyphOutline         m_Outline;
    eCGlyphSheetCollection m_Sheets;
    bool                   m_bReportedTooLarge = false;
};

#endif
