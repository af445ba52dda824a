#ifndef TS_SOFTGDI_INTERNAL_H_INCLUDED
#define TS_SOFTGDI_INTERNAL_H_INCLUDED

// What the parts of the software GDI share: the registry of live handles,
// the font object with its metrics, the cursor object, and access to the
// state a surface keeps as a device context.

#include <string_view>

#include "platform/softgdi/ts_softgdi.h"

namespace softgdi::detail
{
    enum class EObject : TSU8
    {
        Surface, // screen surfaces and memory contexts (HDC)
        Brush,
        Font,
        Bitmap,
        Cursor
    };

    // Live handles, so that a handle can be checked before it is used. Any
    // thread may make and check handles; the registry is guarded.
    void Register(void const * a_pObject, EObject a_enuKind);
    // False when the object was not registered as that kind.
    bool Unregister(void const * a_pObject, EObject a_enuKind);
    bool IsLive(void const * a_pObject, EObject a_enuKind);

    // The metrics of the built-in font at one size.
    struct SFontMetrics
    {
        TSI32 m_iCharHeight; // the height of the glyph design, ascent and descent
        TSI32 m_iLeading;    // internal leading above it
        TSI32 m_iHeight;     // the cell: leading plus character height
        TSI32 m_iAscent;
        TSI32 m_iDescent;
        TSI32 m_iAdvance; // every character's width
        TSI32 m_iWeight;
        bool  m_bUnderline;
        bool  m_bStrikeOut;
        bool  m_bItalic;
    };
    SFontMetrics MakeMetrics(LOGFONTW const & a_Font);

    struct SFont
    {
        LOGFONTW     m_Log;
        SFontMetrics m_Metrics;
        TSI32        m_iSelectCount = 0;
    };
    // The font of a context that has none selected.
    SFont & StockFont();
    // The font a context draws with.
    SFont const & CurrentFont(SoftSurface const & a_DC);

    struct SCursor
    {
        SoftSurface * m_pImage; // a bitmap surface, owned
        TSI32         m_iHotX;
        TSI32         m_iHotY;
    };

    // The pixels a context draws into: the surface itself, or the bitmap
    // selected into a memory context.
    SoftSurface * Target(HDC a_hDC);
} // namespace softgdi::detail

// The softgdi functions' access to what a surface keeps privately.
struct SoftGdiAccess
{
    using EKind = SoftSurface::EKind;

    static SoftSurface * NewMemoryDC();
    static SoftSurface * NewBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Argb);
    static bool          IsMemoryDC(SoftSurface const & a_Surface) { return a_Surface.m_enuKind == EKind::Memory; }
    static bool          IsBitmap(SoftSurface const & a_Surface) { return a_Surface.m_enuKind == EKind::Bitmap; }

    static void *&        Font(SoftSurface & a_DC) { return a_DC.m_pFont; }
    static void *         Font(SoftSurface const & a_DC) { return a_DC.m_pFont; }
    static SoftSurface *& Selected(SoftSurface & a_DC) { return a_DC.m_pSelected; }
    static COLORREF &     TextColour(SoftSurface & a_DC) { return a_DC.m_TextColour; }
    static COLORREF &     BkColour(SoftSurface & a_DC) { return a_DC.m_BkColour; }
    static TSI32 &        BkMode(SoftSurface & a_DC) { return a_DC.m_iBkMode; }
    static TSU32 &        TextAlign(SoftSurface & a_DC) { return a_DC.m_u32TextAlign; }
    static TSI32 &        SelectCount(SoftSurface & a_Bitmap) { return a_Bitmap.m_iSelectCount; }
};

#endif
