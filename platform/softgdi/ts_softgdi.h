#ifndef TS_SOFTGDI_H_INCLUDED
#define TS_SOFTGDI_H_INCLUDED

// A small software stand-in for the GDI drawing calls: RGBA surfaces that
// device context handles (HDC) name, brushes, fonts, bitmaps, cursors and the
// drawing primitives with the names, arguments and results of their platform
// counterparts. Pixels are 0xAARRGGBB; what is drawn is opaque. Drawing is
// clipped to the surface; rectangles exclude their right and bottom edges.
//
// A device context is a surface plus what is selected into it and set on it:
// the current font, the text and background colours, the background mode and
// the text alignment. Screen surfaces are SoftSurface objects their owner
// makes; memory contexts (CreateCompatibleDC) draw into the bitmap selected
// into them.
//
// Text uses one built-in monospace bitmap font whose metrics follow the
// font's height: every character has the same advance, a surrogate pair is
// one character, characters outside printable ASCII are drawn as a box.
//
// Bitmaps and cursors of "module instances" come from a resource registry
// that the host fills (RegisterBitmapResource, RegisterCursorResource): a key
// of instance token and name (case ignored) or numeric identifier replaces
// the platform's executable resources.
//
// Handles are checked: a handle that was never made here (or is already
// gone) makes the call fail instead of touching memory. As on the platform,
// an object that is selected into a context cannot be deleted, and a bitmap
// is selected into one memory context at a time.

#include <string>
#include <vector>

#include "platform/softgdi/ts_platformservices.h"
#include "platform/wintypes/ts_wintypes.h"
#include "softgdi_export.h"

struct SoftGdiAccess;

class SOFTGDI_EXPORT SoftSurface
{
public:
    // The largest width and height of a surface; larger or negative sizes
    // make an empty surface.
    static constexpr TSI32 MaxSize = 16384;

    SoftSurface(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Argb = 0xFF000000);
    ~SoftSurface();
    SoftSurface(SoftSurface const &)             = delete;
    SoftSurface & operator=(SoftSurface const &) = delete;

    TSI32 GetWidth() const { return m_iWidth; }
    TSI32 GetHeight() const { return m_iHeight; }
    // 0 outside the surface.
    TSU32 GetPixel(TSI32 a_iX, TSI32 a_iY) const;
    // Ignored outside the surface.
    void SetPixel(TSI32 a_iX, TSI32 a_iY, TSU32 a_u32Argb);
    // The rectangle cut to the surface, filled.
    void Fill(tagRECT const & a_Rect, TSU32 a_u32Argb);
    void Clear(TSU32 a_u32Argb);
    // Row-major pixels, width x height.
    TSU32 *       GetPixels() { return m_arrPixels.data(); }
    TSU32 const * GetPixels() const { return m_arrPixels.data(); }

    // The handle that names this surface in the drawing calls.
    HDC GetHDC();
    // The surface of a handle (a screen surface or a memory context); null
    // for a handle that names none.
    static SoftSurface * FromHDC(HDC a_hDC);

private:
    friend struct SoftGdiAccess;
    enum class EKind : TSU8
    {
        Screen,
        Memory,
        Bitmap
    };
    SoftSurface(EKind a_enuKind, TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Argb);

    EKind              m_enuKind;
    TSI32              m_iWidth;
    TSI32              m_iHeight;
    std::vector<TSU32> m_arrPixels;

    // Device-context state (screen surfaces and memory contexts).
    void *        m_pFont;     // the selected font object, null for the stock font
    SoftSurface * m_pSelected; // the bitmap a memory context draws into
    COLORREF      m_TextColour;
    COLORREF      m_BkColour;
    TSI32         m_iBkMode;
    TSU32         m_u32TextAlign;
    // Bitmaps: whether a memory context has it selected.
    TSI32 m_iSelectCount;
};

// The key of a module instance's resource: the instance token and either a
// numeric identifier (a name value of at most 0xFFFF) or the name with
// letter case ignored (ASCII); names and identifiers never match each other.
struct SOFTGDI_EXPORT SoftResourceKey
{
    std::uintptr_t m_Instance;
    TSU32          m_u32Id;
    std::u16string m_strName; // folded to lower case

    static SoftResourceKey Of(HINSTANCE a_hInstance, TSWChar const * a_pName);
    bool                   operator==(SoftResourceKey const & a_Other) const
    {
        return m_Instance == a_Other.m_Instance && m_u32Id == a_Other.m_u32Id && m_strName == a_Other.m_strName;
    }
};

struct SOFTGDI_EXPORT SoftResourceKeyHash
{
    std::size_t operator()(SoftResourceKey const & a_Key) const;
};

namespace softgdi
{
    // An opaque pixel of a platform colour.
    constexpr TSU32 ToArgb(COLORREF a_Colour)
    {
        return 0xFF000000u | (static_cast<TSU32>(GetRValue(a_Colour)) << 16) |
               (static_cast<TSU32>(GetGValue(a_Colour)) << 8) | GetBValue(a_Colour);
    }

    // The answer of the colour calls on failure.
    constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

    // --- objects -----------------------------------------------------------------------------

    // The brush of a system colour (COLOR_*), which paints the colour in
    // effect when it is used; null for an index outside the table. Never
    // deleted.
    SOFTGDI_EXPORT HBRUSH GetSysColorBrush(TSI32 a_iIndex);
    SOFTGDI_EXPORT HBRUSH CreateSolidBrush(COLORREF a_Colour);
    // A font of the description (null for a null record). Its metrics follow
    // lfHeight: negative, the character height; positive, the cell height
    // (character height plus internal leading); 0, a default size. Heights
    // are kept between 1 and MaxFontHeight.
    SOFTGDI_EXPORT HFONT CreateFontIndirectW(LOGFONTW const * a_pFont);
    constexpr TSI32      MaxFontHeight = 1024;
    // A bitmap of width x height pixels (row-major 0xAARRGGBB, null: opaque
    // black); null for a size outside 1 to SoftSurface::MaxSize.
    SOFTGDI_EXPORT HBITMAP CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 const * a_pPixels);
    SOFTGDI_EXPORT HBITMAP CreateCompatibleBitmap(HDC a_hDC, TSI32 a_iWidth, TSI32 a_iHeight);
    // True for a live brush, font or bitmap (system brushes and the stock
    // objects stay); false for anything else and for an object selected
    // into a context.
    SOFTGDI_EXPORT bool DeleteObject(HGDIOBJ a_hObject);
    // Selects a font into a context, or a bitmap into a memory context, and
    // answers the object that was selected (the stock font or bitmap at
    // first); null when the context or the object is not valid, or the
    // bitmap is selected into another context.
    SOFTGDI_EXPORT HGDIOBJ SelectObject(HDC a_hDC, HGDIOBJ a_hObject);
    // BITMAP for a bitmap, LOGFONTW for a font: the bytes written, 0 when the
    // buffer is too small or the handle unknown; a null buffer answers the
    // size needed.
    SOFTGDI_EXPORT TSI32 GetObjectW(HGDIOBJ a_hObject, TSI32 a_iSize, void * a_pOut);
    // A memory context with the stock 1 x 1 bitmap selected; the handle is
    // not checked beyond being null or a context.
    SOFTGDI_EXPORT HDC  CreateCompatibleDC(HDC a_hDC);
    SOFTGDI_EXPORT bool DeleteDC(HDC a_hDC);

    // --- context state -------------------------------------------------------------------------

    // The previous value; CLR_INVALID, 0 or GDI's error value for an invalid
    // context.
    SOFTGDI_EXPORT COLORREF SetTextColor(HDC a_hDC, COLORREF a_Colour);
    SOFTGDI_EXPORT COLORREF GetTextColor(HDC a_hDC);
    SOFTGDI_EXPORT COLORREF SetBkColor(HDC a_hDC, COLORREF a_Colour);
    // TRANSPARENT or OPAQUE; anything else fails with 0.
    SOFTGDI_EXPORT TSI32 SetBkMode(HDC a_hDC, TSI32 a_iMode);
    SOFTGDI_EXPORT TSI32 GetBkMode(HDC a_hDC);
    SOFTGDI_EXPORT TSU32 SetTextAlign(HDC a_hDC, TSU32 a_u32Align);
    // The surface's only mapping mode, one logical unit per pixel: setting
    // MM_TEXT answers it as the previous mode; another mode or an invalid
    // context fails with 0.
    constexpr TSI32      MM_TEXT = 1;
    SOFTGDI_EXPORT TSI32 SetMapMode(HDC a_hDC, TSI32 a_iMode);
    // LOGPIXELSX and LOGPIXELSY 96, HORZRES and VERTRES the pixel size; 0
    // otherwise.
    SOFTGDI_EXPORT TSI32 GetDeviceCaps(HDC a_hDC, TSI32 a_iIndex);
    // a x b / c rounded to the nearest, halves away from zero; -1 when c is 0
    // or the result does not fit.
    SOFTGDI_EXPORT TSI32 MulDiv(TSI32 a_iA, TSI32 a_iB, TSI32 a_iC);
    // The pixel the context draws at (through a memory context, its
    // bitmap's); 0 outside or for an invalid context.
    SOFTGDI_EXPORT TSU32 ReadPixel(HDC a_hDC, TSI32 a_iX, TSI32 a_iY);

    // --- rectangles and frame parts --------------------------------------------------------------

    // Nonzero on success; 0 for a null or unknown handle or rectangle.
    SOFTGDI_EXPORT TSI32 FillRect(HDC a_hDC, tagRECT const * a_pRect, HBRUSH a_hBrush);
    // A line one pixel wide just inside the rectangle.
    SOFTGDI_EXPORT TSI32 FrameRect(HDC a_hDC, tagRECT const * a_pRect, HBRUSH a_hBrush);
    // A dotted frame drawn by inverting every other pixel of the rectangle's
    // edge, so drawing it twice restores the surface.
    SOFTGDI_EXPORT bool DrawFocusRect(HDC a_hDC, tagRECT const * a_pRect);
    // A frame control (DFC_CAPTION, DFC_MENU, DFC_SCROLL, DFC_BUTTON) in the
    // state DFCS_*: raised or, pushed, sunken edges on the face colour and
    // the control's glyph, greyed when inactive. False for an unknown type.
    SOFTGDI_EXPORT bool DrawFrameControl(HDC a_hDC, tagRECT * a_pRect, TSU32 a_u32Type, TSU32 a_u32State);
    // A title bar: the active or (without DC_ACTIVE) inactive caption colour,
    // shading to its gradient colour left to right with DC_GRADIENT. The
    // stand-in keeps no windows, so a window's text is never drawn.
    SOFTGDI_EXPORT bool DrawCaption(HWND a_hWnd, HDC a_hDC, tagRECT const * a_pRect, TSU32 a_u32Flags);

    // --- text ------------------------------------------------------------------------------------

    // Draws text in the context's font and text colour (with OPAQUE, on the
    // background colour) into the rectangle: DT_LEFT, DT_CENTER, DT_RIGHT;
    // DT_VCENTER and DT_BOTTOM with DT_SINGLELINE; lines end at CR, LF or
    // CR LF unless DT_SINGLELINE; DT_WORDBREAK breaks lines between words
    // that would pass the right edge (a longer word overflows);
    // DT_END_ELLIPSIS cuts a line that does not fit and ends it with "...";
    // '&' underlines the next character and "&&" is one '&' unless
    // DT_NOPREFIX (DT_HIDEPREFIX: no underline); DT_EXPANDTABS puts tab
    // stops every eight characters; DT_NOCLIP draws beyond the rectangle.
    // DT_CALCRECT draws nothing and sets the rectangle's right and bottom to
    // the text's extent (ellipses are not applied). The caller's text is
    // never written to (DT_MODIFYSTRING is ignored). A count of -1 means up
    // to the terminating zero. Answers the text height (with DT_SINGLELINE
    // and DT_VCENTER or DT_BOTTOM, from the rectangle's top to the text's
    // bottom); 0 on failure.
    SOFTGDI_EXPORT TSI32 DrawTextW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect,
                                   TSU32 a_u32Format);
    // 8-bit text is widened byte for byte.
    SOFTGDI_EXPORT TSI32 DrawTextA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect,
                                   TSU32 a_u32Format);
    // DrawText with extra parameters, of which only none (null) is taken.
    SOFTGDI_EXPORT TSI32 DrawTextExW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect,
                                     TSU32 a_u32Format, void * a_pParams);
    SOFTGDI_EXPORT TSI32 DrawTextExA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect,
                                     TSU32 a_u32Format, void * a_pParams);
    // The metrics of the context's font; false for an invalid context or a
    // null record.
    SOFTGDI_EXPORT bool GetTextMetricsW(HDC a_hDC, TEXTMETRICW * a_pOut);

    // --- glyphs ----------------------------------------------------------------------------------

    // Glyph indices and outlines of the built-in font. A face covers U+0020
    // to U+007E and U+00A0 to U+00FF; the face "Kalder Sans" (case ignored)
    // also covers U+0100 to U+017F and U+0391 to U+03C9. The glyph index of a
    // covered character is its code; glyph 0 is the default glyph (the box),
    // glyph 0x20 the blank.
    constexpr TSU32 GGI_MARK_NONEXISTING_GLYPHS = 1;
    constexpr TSU32 GDI_ERROR                   = 0xFFFFFFFFu;
    constexpr TSU16 DefaultGlyph                = 0;
    constexpr TSU16 BlankGlyph                  = 0x20;
    // Whether the face (a terminated name, case ignored) covers the code.
    SOFTGDI_EXPORT bool FaceCovers(TSWChar const * a_pFace, char32_t a_Code);
    // One index per UTF-16 unit of the context's font; a unit the face lacks
    // gives 0xFFFF with GGI_MARK_NONEXISTING_GLYPHS, else the default glyph.
    // The count converted; GDI_ERROR for an invalid context, a null text or
    // out array, or a negative count.
    SOFTGDI_EXPORT TSU32 GetGlyphIndicesW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, TSU16 * a_pIndices,
                                          TSU32 a_u32Flags);
    // 8-bit text is widened byte for byte.
    SOFTGDI_EXPORT TSU32 GetGlyphIndicesA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, TSU16 * a_pIndices,
                                          TSU32 a_u32Flags);
    // The 65-level coverage bitmap (GGO_GRAY8_BITMAP, with GGO_GLYPH_INDEX
    // the code is a glyph index) of a character of the context's font: the
    // design scaled to the black box, each pixel the count of its 8 x 8
    // samples that fall on ink (0 to 64), rows padded to 4 bytes. With a
    // null buffer or a size of 0 it answers the bytes needed; a glyph with
    // no ink (a space) needs 0 and has a 1 x 1 black box. The metrics are
    // written either way. GDI_ERROR for an invalid context, another format,
    // a null metrics record or matrix, a character or index the face lacks,
    // or a buffer too small.
    SOFTGDI_EXPORT TSU32 GetGlyphOutlineW(HDC a_hDC, TSU32 a_u32Char, TSU32 a_u32Format, GLYPHMETRICS * a_pMetrics,
                                          TSU32 a_u32Size, void * a_pBuffer, MAT2 const * a_pMatrix);

    // --- private fonts ----------------------------------------------------------------------------

    // Installs font file bytes as a private font of the process. The
    // stand-in keeps only the size; the face list stays as it is (its one
    // design serves every face). A handle and a font count of 1, or null for
    // null bytes, a size of 0, reserved not null or a null count.
    SOFTGDI_EXPORT HANDLE AddFontMemResourceEx(void const * a_pBytes, TSU32 a_u32Size, void * a_pReserved,
                                               TSU32 * a_pu32Fonts);
    // False for a handle that is not installed.
    SOFTGDI_EXPORT bool RemoveFontMemResourceEx(HANDLE a_hFonts);
    // The private fonts installed now, and the bytes of one (0 when unknown).
    SOFTGDI_EXPORT TSI32 GetMemoryFontCount();
    SOFTGDI_EXPORT TSU32 GetMemoryFontSize(HANDLE a_hFonts);

    // --- bitmaps and cursors ----------------------------------------------------------------------

    // Copies a source rectangle into a target rectangle, scaled to it by
    // nearest pixels. Only SRCCOPY; sizes must be positive. Target pixels
    // whose source lies outside the source surface stay as they are.
    SOFTGDI_EXPORT bool StretchBlt(HDC a_hDest, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, HDC a_hSource,
                                   TSI32 a_iSourceX, TSI32 a_iSourceY, TSI32 a_iSourceWidth, TSI32 a_iSourceHeight,
                                   TSU32 a_u32Rop);
    SOFTGDI_EXPORT bool BitBlt(HDC a_hDest, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, HDC a_hSource,
                               TSI32 a_iSourceX, TSI32 a_iSourceY, TSU32 a_u32Rop);
    // A bitmap's pixel; 0 outside it or for an unknown handle.
    SOFTGDI_EXPORT TSU32 ReadBitmapPixel(HBITMAP a_hBitmap, TSI32 a_iX, TSI32 a_iY);
    // Draws a cursor with its top-left corner at (x, y), scaled to the size
    // (0 with DI_DEFAULTSIZE: SM_CXCURSOR x SM_CYCURSOR; 0 without: its own
    // size). With DI_MASK, pixels of alpha 0 are left out; with DI_IMAGE only,
    // every pixel is drawn. False for an unknown context or cursor.
    SOFTGDI_EXPORT bool DrawIconEx(HDC a_hDC, TSI32 a_iX, TSI32 a_iY, HICON a_hIcon, TSI32 a_iWidth, TSI32 a_iHeight,
                                   TSU32 a_u32Step, HBRUSH a_hFlickerFree, TSU32 a_u32Flags);

    // --- resources --------------------------------------------------------------------------------

    // Enters a bitmap (width x height pixels, 0xAARRGGBB, row-major) of a
    // module instance under a name or a numeric identifier (a name value of
    // at most 0xFFFF). False for a null name, a bad size or pixels, or a key
    // that is taken already.
    SOFTGDI_EXPORT bool RegisterBitmapResource(HINSTANCE a_hInstance, TSWChar const * a_pName, TSI32 a_iWidth,
                                               TSI32 a_iHeight, TSU32 const * a_pPixels);
    // The same for a cursor with its hot spot; pixels of alpha 0 are
    // transparent.
    SOFTGDI_EXPORT bool RegisterCursorResource(HINSTANCE a_hInstance, TSWChar const * a_pName, TSI32 a_iWidth,
                                               TSI32 a_iHeight, TSU32 const * a_pPixels, TSI32 a_iHotX, TSI32 a_iHotY);
    // A new bitmap holding a copy of the resource (the caller deletes it);
    // null when there is none. Names compare without regard to case; names
    // and identifiers never match each other.
    SOFTGDI_EXPORT HBITMAP LoadBitmapW(HINSTANCE a_hInstance, TSWChar const * a_pName);
    // The resource's cursor, shared by every caller and never destroyed;
    // with a null instance, the system's cursors (IDC_ARROW). Null when there
    // is none.
    SOFTGDI_EXPORT HCURSOR LoadCursorW(HINSTANCE a_hInstance, TSWChar const * a_pName);
} // namespace softgdi

#endif
