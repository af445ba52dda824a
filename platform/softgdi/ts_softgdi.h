#ifndef TS_SOFTGDI_H_INCLUDED
#define TS_SOFTGDI_H_INCLUDED

// A small software stand-in for the GDI drawing calls: an RGBA surface that a
// device context handle (HDC) names, brushes, and the drawing primitives with
// the names, arguments and results of their platform counterparts. Pixels
// are 0xAARRGGBB; what is drawn is opaque. Drawing is clipped to the surface;
// rectangles exclude their right and bottom edges.
//
// Handles are checked: a surface handle or brush that was never made here
// (or is already gone) makes the call fail instead of touching memory.

#include <vector>

#include "platform/softgdi/ts_platformservices.h"
#include "platform/wintypes/ts_wintypes.h"
#include "softgdi_export.h"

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

    // The handle that names this surface in the drawing calls.
    HDC GetHDC();
    // The surface of a handle; null for a handle that names none.
    static SoftSurface * FromHDC(HDC a_hDC);

private:
    TSI32              m_iWidth;
    TSI32              m_iHeight;
    std::vector<TSU32> m_arrPixels;
};

namespace softgdi
{
    // An opaque pixel of a platform colour.
    constexpr TSU32 ToArgb(COLORREF a_Colour)
    {
        return 0xFF000000u | (static_cast<TSU32>(GetRValue(a_Colour)) << 16) |
               (static_cast<TSU32>(GetGValue(a_Colour)) << 8) | GetBValue(a_Colour);
    }

    // The brush of a system colour (COLOR_*), which paints the colour in
    // effect when it is used; null for an index outside the table. Never
    // deleted.
    SOFTGDI_EXPORT HBRUSH GetSysColorBrush(TSI32 a_iIndex);
    SOFTGDI_EXPORT HBRUSH CreateSolidBrush(COLORREF a_Colour);
    // True for a live brush (system brushes stay); false for anything else.
    SOFTGDI_EXPORT bool DeleteObject(HGDIOBJ a_hObject);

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
} // namespace softgdi

#endif
