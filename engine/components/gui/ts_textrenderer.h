#ifndef TS_TEXTRENDERER_H_INCLUDED
#define TS_TEXTRENDERER_H_INCLUDED

// Text as textured quads: the glyph record, the interface of any glyph
// source, and the layout engine that wraps, aligns, measures and draws text
// through one.
//
// eSGlyph: advances, origin, the glyph's cell in its sheet (for a blank
// glyph its extent) and the sheet number (-1: no image).
//
// eIGlyphProvider: line height, the word-break character, preloading of a
// text's glyphs, the glyph of a character, and drawing a glyph at a pen
// that it advances. The system fonts (eCFont) and the GUI's bitmap fonts
// provide glyphs through it.
//
// eCTextRenderer: format flags 0x1 centre and 0x2 right (wins), 0x4 centre
// vertically and 0x8 bottom (wins), 0x20 one line, 0x400 measure only (the
// rectangle's right and bottom become the text's extent), 0x2000 stop before
// a line that would pass the bottom. The result is the number of lines times
// the line height; 0 for a null rectangle, provider or text, an empty text,
// or glyphs that cannot be had. Markup: "&" switches between the colour and
// the alternate colour, "&&" draws "&"; tab, line feed and carriage return
// are never drawn. A tag "<...>" goes to the hook while drawing (drawn as
// text without one) and takes the width the hook reports while measuring
// (0 without one). Lines wrap after the break character, which stays at the
// line's end; every line takes at least one character; a width of 0 or less
// never wraps. A length below 0 means up to the terminator, and a length is
// cut to the terminator.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class eCSprite;

struct eSGlyph
{
    TSI32 m_iAdvanceX;
    TSI32 m_iAdvanceY;
    TSI32 m_iOriginX;
    TSI32 m_iOriginY;
    TSI32 m_iLeft;
    TSI32 m_iTop;
    TSI32 m_iRight;
    TSI32 m_iBottom;
    TSI32 m_iSheet; // -1: a blank glyph without image
};
static_assert(sizeof(eSGlyph) == 36, "nine 32-bit fields");

// A tag's hook: while drawing it gets the sprite and the pen and may draw
// and move the pen; while measuring it gets a null sprite and a pen at
// (0, 0), in whose x it answers the tag's width.
typedef void (*eFTextTagHook)(eCSprite * a_pSprite, TSWChar const * a_pTag, TSI32 a_iTagLength, tagPOINT * a_pPen,
                              void * a_pContext);

class ENGINE_EXPORT eIGlyphProvider
{
public:
    virtual ~eIGlyphProvider() = default;

    virtual TSI32 GetFontHeight()                                        = 0;
    virtual bool  IsBreakCharW(TSWChar a_Char)                           = 0;
    virtual bool  PreloadTextW(TSWChar const * a_pText, TSI32 a_iLength) = 0;
    virtual bool  CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph)    = 0;
    virtual bool  DrawGlyph(eCSprite * a_pSprite, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT * a_pClip,
                            TSU32 a_u32Color)                            = 0;
};

class ENGINE_EXPORT eCTextRenderer
{
public:
    enum eEFormat : TSU32
    {
        eEFormat_Center      = 0x0001,
        eEFormat_Right       = 0x0002,
        eEFormat_VCenter     = 0x0004,
        eEFormat_Bottom      = 0x0008,
        eEFormat_SingleLine  = 0x0020,
        eEFormat_CalcRect    = 0x0400,
        eEFormat_EditControl = 0x2000
    };

    static TSI32 DrawTextW(eIGlyphProvider * a_pProvider, eCSprite * a_pSprite, TSWChar const * a_pText,
                           TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSU32 a_u32Color,
                           TSU32 a_u32AlternateColor, eFTextTagHook a_pfnHook, void * a_pContext);
    static TSI32 DrawTextA(eIGlyphProvider * a_pProvider, eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength,
                           tagRECT * a_pRect, TSU32 a_u32Format, TSU32 a_u32Color, TSU32 a_u32AlternateColor,
                           eFTextTagHook a_pfnHook, void * a_pContext);
    static TSI32 CalcTextRectW(eIGlyphProvider * a_pProvider, TSWChar const * a_pText, TSI32 a_iLength,
                               tagRECT * a_pRect, TSU32 a_u32Format, eFTextTagHook a_pfnHook, void * a_pContext);
    static TSI32 CalcTextRectA(eIGlyphProvider * a_pProvider, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                               TSU32 a_u32Format, eFTextTagHook a_pfnHook, void * a_pContext);
};

#endif
