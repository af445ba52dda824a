/*
 * Implements a GDI-style drawing interface in software, on surfaces that hold their pixels as
 * 32-bit ARGB values in memory. Handles are the objects' own addresses, and a mutex-guarded map of
 * live addresses and their kinds decides whether a handle may be used before it is dereferenced. A
 * drawing call resolves its HDC through Target, which leads from a memory context to its selected
 * bitmap, clamps the rectangle with Normal and paints through Fill or SetPixel, which clip to the
 * surface. Fonts and bitmaps count the contexts that hold them, so they must be deselected, or the
 * context deleted, before DeleteObject accepts them.
 */
#include "platform/softgdi/ts_softgdi.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/softgdi/ts_softgdi_internal.h"

using softgdi::detail::EObject;

namespace
{
    struct SBrush
    {
        // Used only when m_iSysIndex is negative. System brushes leave it 0 and look their colour
        // up when they paint.
        COLORREF m_Colour;
        TSI32    m_iSysIndex; // -1 for a solid brush
    };

    // Live handles by address. Surfaces and objects may live on any thread;
    // the map is guarded.
    struct SHandles
    {
        std::mutex                                m_Mutex;
        // The value is the kind the address was registered with, so a font passed where a bitmap
        // is expected is turned down without reading its memory. System brushes are not entered
        // here; IsSystemBrush recognises them by address range.
        std::unordered_map<void const *, EObject> m_mapLive;
    };

    // The mutex is not recursive. StockBitmap registers a surface on its first call, so neither it
    // nor anything else that creates or deletes an object may run while the lock is held.
    SHandles & Handles()
    {
        // Never destroyed: surfaces may outlive static destruction order.
        static SHandles * s_pHandles = new SHandles();
        return *s_pHandles;
    }

    SBrush * SysBrushes()
    {
        static SBrush s_aBrushes[PlatformServices::ColourCount] = {};
        // Initialising this local static runs the lambda exactly once, even when several threads
        // arrive together, so no caller gets the array before the indices are filled in.
        static bool   s_bInit                                   = []
        {
            for (TSI32 i = 0; i < PlatformServices::ColourCount; ++i)
                s_aBrushes[i] = SBrush{0, i};
            return true;
        }();
        (void)s_bInit;
        return s_aBrushes;
    }

    // One of the system colours' brushes (compared as addresses: a handle
    // may point anywhere).
    bool IsSystemBrush(void const * a_pHandle)
    {
        // The range test comes before the subtraction, which would wrap for an address below the
        // array. The remainder test then turns down addresses inside the array that are not the
        // start of an element.
        auto Value = reinterpret_cast<std::uintptr_t>(a_pHandle);
        auto First = reinterpret_cast<std::uintptr_t>(SysBrushes());
        return Value >= First && Value < First + sizeof(SBrush) * PlatformServices::ColourCount &&
               (Value - First) % sizeof(SBrush) == 0;
    }

    SBrush * FromHBRUSH(HBRUSH a_hBrush)
    {
        if (!a_hBrush)
            return nullptr;
        auto * p = reinterpret_cast<SBrush *>(a_hBrush);
        // Both tests look at the address only, so a stale or foreign handle gives null here
        // without being dereferenced.
        if (IsSystemBrush(p) || softgdi::detail::IsLive(p, EObject::Brush))
            return p;
        return nullptr;
    }

    TSU32 BrushArgb(SBrush const & a_Brush)
    {
        // A system brush asks for its colour at each use, so a changed system colour shows in the
        // next fill and the handle stays valid.
        COLORREF Colour =
            a_Brush.m_iSysIndex >= 0 ? g_GetPlatformServices().GetSysColor(a_Brush.m_iSysIndex) : a_Brush.m_Colour;
        return softgdi::ToArgb(Colour);
    }

    TSU32 SysArgb(TSI32 a_iIndex)
    {
        return softgdi::ToArgb(g_GetPlatformServices().GetSysColor(a_iIndex));
    }

    // Rectangles far outside any surface must not overflow when edges are
    // computed from them.
    TSI32 Clamp(TSI32 a_iValue)
    {
        return std::clamp(a_iValue, -SoftSurface::MaxSize * 2, SoftSurface::MaxSize * 2);
    }

    // Clamps the edges but does not swap them: a rectangle with right below left stays inverted,
    // and callers or Fill treat it as empty. With edges limited to twice MaxSize either way,
    // widths, heights and one-pixel offsets can be computed without the extremes of the integer
    // range.
    tagRECT Normal(tagRECT const & a_Rect)
    {
        return tagRECT{Clamp(a_Rect.left), Clamp(a_Rect.top), Clamp(a_Rect.right), Clamp(a_Rect.bottom)};
    }

    void Frame(SoftSurface & a_Surface, tagRECT const & a_Rect, TSU32 a_u32Argb)
    {
        tagRECT R = Normal(a_Rect);
        if (R.right <= R.left || R.bottom <= R.top)
            return;
        // The four strips overlap at the corners, which does no harm because they share one
        // colour. A rectangle one pixel wide or high is simply painted more than once.
        a_Surface.Fill({R.left, R.top, R.right, R.top + 1}, a_u32Argb);
        a_Surface.Fill({R.left, R.bottom - 1, R.right, R.bottom}, a_u32Argb);
        a_Surface.Fill({R.left, R.top, R.left + 1, R.bottom}, a_u32Argb);
        a_Surface.Fill({R.right - 1, R.top, R.right, R.bottom}, a_u32Argb);
    }

    // Two-pixel edge: outer and inner colours for the top-left and the
    // bottom-right sides.
    void Edge(SoftSurface & a_Surface, tagRECT const & a_Rect, TSU32 a_u32OuterTL, TSU32 a_u32OuterBR,
              TSU32 a_u32InnerTL, TSU32 a_u32InnerBR)
    {
        tagRECT R = Normal(a_Rect);
        // The first pass draws the outer ring, then R shrinks by one pixel on each side for the
        // inner one. A 2 x 2 rectangle shrinks to 0 x 0, so the check at the top of the loop ends
        // it after the outer ring.
        for (TSI32 iRing = 0; iRing < 2; ++iRing)
        {
            if (R.right - R.left < 1 || R.bottom - R.top < 1)
                return;
            TSU32 u32TL = iRing == 0 ? a_u32OuterTL : a_u32InnerTL;
            TSU32 u32BR = iRing == 0 ? a_u32OuterBR : a_u32InnerBR;
            a_Surface.Fill({R.left, R.bottom - 1, R.right, R.bottom}, u32BR);
            a_Surface.Fill({R.right - 1, R.top, R.right, R.bottom}, u32BR);
            // The top and left strips stop one pixel short, which leaves the top-right and
            // bottom-left corner pixels in the bottom-right colour.
            a_Surface.Fill({R.left, R.top, R.right - 1, R.top + 1}, u32TL);
            a_Surface.Fill({R.left, R.top, R.left + 1, R.bottom - 1}, u32TL);
            R = {R.left + 1, R.top + 1, R.right - 1, R.bottom - 1};
        }
    }

    // Glyphs of 7 x 7 pixels, one row per byte, bit 6 leftmost.
    typedef TSU8     SGlyph[7];
    constexpr SGlyph GlyphClose    = {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41};
    constexpr SGlyph GlyphMin      = {0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x3E};
    constexpr SGlyph GlyphMax      = {0x7F, 0x7F, 0x41, 0x41, 0x41, 0x41, 0x7F};
    constexpr SGlyph GlyphRestore  = {0x1F, 0x1F, 0x7D, 0x7D, 0x47, 0x44, 0x7C};
    constexpr SGlyph GlyphHelp     = {0x1C, 0x22, 0x02, 0x04, 0x08, 0x00, 0x08};
    constexpr SGlyph GlyphUp       = {0x00, 0x08, 0x1C, 0x3E, 0x7F, 0x00, 0x00};
    constexpr SGlyph GlyphDown     = {0x00, 0x00, 0x7F, 0x3E, 0x1C, 0x08, 0x00};
    constexpr SGlyph GlyphLeft     = {0x04, 0x0C, 0x1C, 0x3C, 0x1C, 0x0C, 0x04};
    constexpr SGlyph GlyphRight    = {0x10, 0x18, 0x1C, 0x1E, 0x1C, 0x18, 0x10};
    constexpr SGlyph GlyphCheck    = {0x01, 0x03, 0x47, 0x6E, 0x7C, 0x38, 0x10};
    constexpr SGlyph GlyphBullet   = {0x00, 0x1C, 0x3E, 0x3E, 0x3E, 0x1C, 0x00};
    constexpr SGlyph GlyphRadioDot = {0x00, 0x00, 0x1C, 0x1C, 0x1C, 0x00, 0x00};

    void Glyph(SoftSurface & a_Surface, tagRECT const & a_Rect, SGlyph const & a_Glyph, TSU32 a_u32Argb)
    {
        tagRECT R  = Normal(a_Rect);
        // Centres the glyph: in a rectangle 16 pixels wide it starts (16 - 7) / 2 = 4 pixels from
        // the left. In one narrower than 7 the glyph is not cut to the rectangle; only the bounds
        // of the surface limit it.
        TSI32   iX = R.left + (R.right - R.left - 7) / 2;
        TSI32   iY = R.top + (R.bottom - R.top - 7) / 2;
        // The mask starts at 0x40 for column 0 and reaches 0x01 at column 6. Clear bits are
        // skipped, so the background shows through.
        for (TSI32 iRow = 0; iRow < 7; ++iRow)
            for (TSI32 iCol = 0; iCol < 7; ++iCol)
                if (a_Glyph[iRow] & (0x40 >> iCol))
                    a_Surface.SetPixel(iX + iCol, iY + iRow, a_u32Argb);
    }

    // Diagonal ridges in the bottom-right corner.
    void SizeGrip(SoftSurface & a_Surface, tagRECT const & a_Rect)
    {
        tagRECT R       = Normal(a_Rect);
        TSI32   iExtent = std::min(R.right - R.left, R.bottom - R.top);
        // Each ridge runs from the bottom row up to the right-hand column, one highlight pixel
        // followed by two shadow pixels per row. With a spacing of 4, an extent of 16 gives ridges
        // at 3, 7, 11 and 15.
        for (TSI32 iLine = 3; iLine < iExtent; iLine += 4)
            for (TSI32 i = 0; i <= iLine; ++i)
            {
                TSI32 iX = R.right - 1 - iLine + i;
                TSI32 iY = R.bottom - 1 - i;
                a_Surface.SetPixel(iX, iY, SysArgb(COLOR_BTNHIGHLIGHT));
                a_Surface.SetPixel(iX + 1, iY, SysArgb(COLOR_BTNSHADOW));
                a_Surface.SetPixel(iX + 2, iY, SysArgb(COLOR_BTNSHADOW));
            }
    }

    // Null means there is no mark for this kind; DrawFrameControl then leaves the control with its
    // face and edge only.
    SGlyph const * CaptionGlyph(TSU32 a_u32Kind)
    {
        switch (a_u32Kind)
        {
        case DFCS_CAPTIONCLOSE:
            return &GlyphClose;
        case DFCS_CAPTIONMIN:
            return &GlyphMin;
        case DFCS_CAPTIONMAX:
            return &GlyphMax;
        case DFCS_CAPTIONRESTORE:
            return &GlyphRestore;
        case DFCS_CAPTIONHELP:
            return &GlyphHelp;
        default:
            return nullptr;
        }
    }

    SGlyph const * ScrollGlyph(TSU32 a_u32Kind)
    {
        switch (a_u32Kind)
        {
        case DFCS_SCROLLUP:
            return &GlyphUp;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX:
            return &GlyphDown;
        case DFCS_SCROLLLEFT:
            return &GlyphLeft;
        case DFCS_SCROLLRIGHT:
            return &GlyphRight;
        default:
            return nullptr;
        }
    }
} // namespace

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

namespace softgdi::detail
{
    void Register(void const * a_pObject, EObject a_enuKind)
    {
        SHandles &                  H = Handles();
        std::lock_guard<std::mutex> Guard(H.m_Mutex);
        // Assignment rather than insert, so an entry already present for this address takes the
        // new kind.
        H.m_mapLive[a_pObject] = a_enuKind;
    }

    bool Unregister(void const * a_pObject, EObject a_enuKind)
    {
        SHandles &                  H = Handles();
        std::lock_guard<std::mutex> Guard(H.m_Mutex);
        auto                        It = H.m_mapLive.find(a_pObject);
        // Lookup and removal happen under one lock, so when two callers try to remove the same
        // object only one gets true. DeleteObject relies on this result before it frees a font or
        // a brush.
        if (It == H.m_mapLive.end() || It->second != a_enuKind)
            return false;
        H.m_mapLive.erase(It);
        return true;
    }

    // The lock covers the lookup only. The answer describes that moment, and keeping the object
    // alive while it is used is up to the caller.
    bool IsLive(void const * a_pObject, EObject a_enuKind)
    {
        if (!a_pObject)
            return false;
        SHandles &                  H = Handles();
        std::lock_guard<std::mutex> Guard(H.m_Mutex);
        auto                        It = H.m_mapLive.find(a_pObject);
        return It != H.m_mapLive.end() && It->second == a_enuKind;
    }

    // Drawing and pixel reads go through here, because a memory context has no pixels of its own.
    // State such as colours, modes and the selected font belongs to the context itself and is
    // reached through FromHDC instead. A dead handle gives null.
    SoftSurface * Target(HDC a_hDC)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        if (pDC && SoftGdiAccess::IsMemoryDC(*pDC))
            return SoftGdiAccess::Selected(*pDC);
        return pDC;
    }
} // namespace softgdi::detail

namespace
{
    // The bitmap a memory context starts with and returns to.
    SoftSurface & StockBitmap()
    {
        // The SoftSurface constructor registers it as a bitmap, which is why SelectObject accepts
        // it when a caller hands it back to restore a context. It is never counted as selected, so
        // any number of contexts can hold it at once.
        static SoftSurface * s_pStock = SoftGdiAccess::NewBitmap(1, 1, 0xFF000000);
        return *s_pStock;
    }

    // Lets go of a context's font and bitmap.
    void Deselect(SoftSurface & a_DC)
    {
        // The field is cleared before the count drops, so a second call finds null and changes
        // nothing. A null font stands for the stock font, which has no count to give back.
        if (auto * pFont = static_cast<softgdi::detail::SFont *>(std::exchange(SoftGdiAccess::Font(a_DC), nullptr)))
            --pFont->m_iSelectCount;
        if (SoftSurface * pBitmap = std::exchange(SoftGdiAccess::Selected(a_DC), nullptr))
            if (pBitmap != &StockBitmap())
                --SoftGdiAccess::SelectCount(*pBitmap);
    }
} // namespace

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

SoftSurface::SoftSurface(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Argb)
    : SoftSurface(EKind::Screen, a_iWidth, a_iHeight, a_u32Argb)
{
}

// A size that is zero, negative or above MaxSize leaves a 0 x 0 surface without pixels; reads then
// give 0 and drawing is clipped away. The object is registered all the same, and NewMemoryDC
// depends on that for its 0 x 0 context.
SoftSurface::SoftSurface(EKind a_enuKind, TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Argb)
    : m_enuKind(a_enuKind), m_iWidth(0), m_iHeight(0), m_pFont(nullptr), m_pSelected(nullptr), m_TextColour(0),
      m_BkColour(RGB(255, 255, 255)), m_iBkMode(OPAQUE), m_u32TextAlign(TA_LEFT), m_iSelectCount(0)
{
    if (a_iWidth > 0 && a_iHeight > 0 && a_iWidth <= MaxSize && a_iHeight <= MaxSize)
    {
        m_iWidth  = a_iWidth;
        m_iHeight = a_iHeight;
        m_arrPixels.assign(static_cast<std::size_t>(a_iWidth) * static_cast<std::size_t>(a_iHeight), a_u32Argb);
    }
    // Screen and memory contexts share the kind Surface, so FromHDC accepts both and turns down
    // bitmaps. The destructor must choose the kind by the same rule, or Unregister would find a
    // mismatch and leave the address in the map.
    softgdi::detail::Register(this, a_enuKind == EKind::Bitmap ? EObject::Bitmap : EObject::Surface);
}

SoftSurface::~SoftSurface()
{
    // Unregistering first makes new lookups of the handle fail before the object is taken apart.
    // Deselect then returns the counts, so the font and bitmap this context held can be deleted.
    softgdi::detail::Unregister(this, m_enuKind == EKind::Bitmap ? EObject::Bitmap : EObject::Surface);
    Deselect(*this);
}

SoftSurface * SoftGdiAccess::NewMemoryDC()
{
    auto * pDC                    = new SoftSurface(EKind::Memory, 0, 0, 0);
    // Set directly rather than through SelectObject, since the stock bitmap takes part in no
    // counting.
    SoftGdiAccess::Selected(*pDC) = &StockBitmap();
    return pDC;
}

SoftSurface * SoftGdiAccess::NewBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Argb)
{
    return new SoftSurface(EKind::Bitmap, a_iWidth, a_iHeight, a_u32Argb);
}

TSU32 SoftSurface::GetPixel(TSI32 a_iX, TSI32 a_iY) const
{
    // Out-of-range reads return 0, which a caller cannot tell from a stored pixel of value 0.
    if (a_iX < 0 || a_iY < 0 || a_iX >= m_iWidth || a_iY >= m_iHeight)
        return 0;
    return m_arrPixels[static_cast<std::size_t>(a_iY) * static_cast<std::size_t>(m_iWidth) +
                       static_cast<std::size_t>(a_iX)];
}

void SoftSurface::SetPixel(TSI32 a_iX, TSI32 a_iY, TSU32 a_u32Argb)
{
    if (a_iX < 0 || a_iY < 0 || a_iX >= m_iWidth || a_iY >= m_iHeight)
        return;
    m_arrPixels[static_cast<std::size_t>(a_iY) * static_cast<std::size_t>(m_iWidth) + static_cast<std::size_t>(a_iX)] =
        a_u32Argb;
}

void SoftSurface::Fill(tagRECT const & a_Rect, TSU32 a_u32Argb)
{
    // Clips to the surface; right and bottom are exclusive. On a 4 x 4 surface {-2, 1, 2, 3}
    // becomes columns 0 to 1 of rows 1 to 2, which are pixels 4, 5, 8 and 9. The early return must
    // precede the pointer arithmetic, because iTop may lie below the last row.
    TSI32 iLeft   = std::max(a_Rect.left, 0);
    TSI32 iTop    = std::max(a_Rect.top, 0);
    TSI32 iRight  = std::min(a_Rect.right, m_iWidth);
    TSI32 iBottom = std::min(a_Rect.bottom, m_iHeight);
    if (iRight <= iLeft || iBottom <= iTop)
        return;
    TSU32 * pFirst = m_arrPixels.data() + static_cast<std::size_t>(iTop) * static_cast<std::size_t>(m_iWidth);
    // Whole rows are one run of memory.
    if (iLeft == 0 && iRight == m_iWidth)
    {
        std::fill(pFirst, pFirst + static_cast<std::size_t>(iBottom - iTop) * static_cast<std::size_t>(m_iWidth),
                  a_u32Argb);
        return;
    }
    for (TSI32 iY = iTop; iY < iBottom; ++iY, pFirst += m_iWidth)
        std::fill(pFirst + iLeft, pFirst + iRight, a_u32Argb);
}

void SoftSurface::Clear(TSU32 a_u32Argb)
{
    std::fill(m_arrPixels.begin(), m_arrPixels.end(), a_u32Argb);
}

HDC SoftSurface::GetHDC()
{
    return reinterpret_cast<HDC>(this);
}

SoftSurface * SoftSurface::FromHDC(HDC a_hDC)
{
    // The address is looked up before the cast is used, so null, deleted contexts and handles of
    // other kinds all give null.
    return softgdi::detail::IsLive(a_hDC, EObject::Surface) ? reinterpret_cast<SoftSurface *>(a_hDC) : nullptr;
}

namespace softgdi
{
    // --- objects ------------------------------------------------------------------------------

    HBRUSH GetSysColorBrush(TSI32 a_iIndex)
    {
        if (a_iIndex < 0 || a_iIndex >= PlatformServices::ColourCount)
            return nullptr;
        // The handle points into the static array, so equal indices give equal handles and there
        // is nothing for the caller to free.
        return reinterpret_cast<HBRUSH>(SysBrushes() + a_iIndex);
    }

    HBRUSH CreateSolidBrush(COLORREF a_Colour)
    {
        // The mask keeps the three colour bytes and drops the top one. The index -1 makes
        // BrushArgb use this colour.
        auto * pBrush = new SBrush{a_Colour & 0x00FFFFFF, -1};
        detail::Register(pBrush, EObject::Brush);
        return reinterpret_cast<HBRUSH>(pBrush);
    }

    HFONT CreateFontIndirectW(LOGFONTW const * a_pFont)
    {
        if (!a_pFont)
            return nullptr;
        auto * pFont     = new detail::SFont();
        pFont->m_Log     = *a_pFont;
        pFont->m_Metrics = detail::MakeMetrics(*a_pFont);
        // Registered last, once the description and metrics are filled in, so no lookup can
        // succeed on a half-built font.
        detail::Register(pFont, EObject::Font);
        return reinterpret_cast<HFONT>(pFont);
    }

    HBITMAP CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 const * a_pPixels)
    {
        // Checked here because the surface constructor does not report a bad size; it would
        // produce an empty bitmap instead of a failure.
        if (a_iWidth <= 0 || a_iHeight <= 0 || a_iWidth > SoftSurface::MaxSize || a_iHeight > SoftSurface::MaxSize)
            return nullptr;
        SoftSurface * pBitmap = SoftGdiAccess::NewBitmap(a_iWidth, a_iHeight, 0xFF000000);
        // The source must hold width times height values, top row first and without padding
        // between rows. With null the bitmap stays opaque black.
        if (a_pPixels)
            std::copy(a_pPixels, a_pPixels + static_cast<std::size_t>(a_iWidth) * static_cast<std::size_t>(a_iHeight),
                      pBitmap->GetPixels());
        return reinterpret_cast<HBITMAP>(pBitmap);
    }

    HBITMAP CreateCompatibleBitmap(HDC a_hDC, TSI32 a_iWidth, TSI32 a_iHeight)
    {
        // The context is only checked for being live. Bitmaps have one pixel format, so nothing is
        // taken from it.
        if (!SoftSurface::FromHDC(a_hDC))
            return nullptr;
        return CreateBitmap(a_iWidth, a_iHeight, nullptr);
    }

    bool DeleteObject(HGDIOBJ a_hObject)
    {
        if (!a_hObject)
            return false;
        // Must come before the kind checks: the stock bitmap is registered and its count stays at
        // 0, so the bitmap branch below would free it. Shared objects report success and are left
        // alone.
        if (IsSystemBrush(a_hObject) || a_hObject == &detail::StockFont() || a_hObject == &StockBitmap())
            return true;
        if (detail::IsLive(a_hObject, EObject::Font))
        {
            auto * pFont = static_cast<detail::SFont *>(a_hObject);
            if (pFont->m_iSelectCount > 0 || !detail::Unregister(pFont, EObject::Font))
                return false;
            delete pFont;
            return true;
        }
        if (detail::IsLive(a_hObject, EObject::Bitmap))
        {
            auto * pBitmap = static_cast<SoftSurface *>(a_hObject);
            // There is no Unregister call here, unlike for fonts, because the surface destructor
            // removes the entry itself.
            if (SoftGdiAccess::SelectCount(*pBitmap) > 0)
                return false;
            delete pBitmap;
            return true;
        }
        // What remains can only be a brush. A context handle is registered under another kind,
        // fails here and has to go through DeleteDC.
        if (!detail::Unregister(a_hObject, EObject::Brush))
            return false;
        delete static_cast<SBrush *>(a_hObject);
        return true;
    }

    HGDIOBJ SelectObject(HDC a_hDC, HGDIOBJ a_hObject)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        if (!pDC || !a_hObject)
            return nullptr;
        if (detail::IsLive(a_hObject, EObject::Font))
        {
            auto * pNew  = static_cast<detail::SFont *>(a_hObject);
            auto * pOld  = static_cast<detail::SFont *>(SoftGdiAccess::Font(*pDC));
            // An unset font is reported as the stock font, so the caller always gets a handle that
            // can be selected again later.
            void * pPrev = pOld ? static_cast<void *>(pOld) : &detail::StockFont();
            // The old count drops before the new one rises, so selecting the current font again
            // ends with the same count. The stock font is stored as null, which keeps it out of
            // the counting here and in Deselect.
            if (pOld)
                --pOld->m_iSelectCount;
            if (pNew == &detail::StockFont())
                pNew = nullptr;
            else
                ++pNew->m_iSelectCount;
            SoftGdiAccess::Font(*pDC) = pNew;
            return pPrev;
        }
        if (detail::IsLive(a_hObject, EObject::Bitmap) && SoftGdiAccess::IsMemoryDC(*pDC))
        {
            auto *        pNew = static_cast<SoftSurface *>(a_hObject);
            SoftSurface * pOld = SoftGdiAccess::Selected(*pDC);
            // Without this early return, selecting the current bitmap again would be refused
            // below, since its count is already 1.
            if (pNew == pOld)
                return pOld;
            bool bStock = pNew == &StockBitmap();
            // A bitmap can be in one memory context at a time, unlike a font, which several may
            // share. The refusal comes before any count changes, so the context keeps its old
            // bitmap.
            if (!bStock && SoftGdiAccess::SelectCount(*pNew) > 0)
                return nullptr;
            if (pOld && pOld != &StockBitmap())
                --SoftGdiAccess::SelectCount(*pOld);
            if (!bStock)
                ++SoftGdiAccess::SelectCount(*pNew);
            SoftGdiAccess::Selected(*pDC) = pNew;
            return pOld;
        }
        return nullptr;
    }

    TSI32 GetObjectW(HGDIOBJ a_hObject, TSI32 a_iSize, void * a_pOut)
    {
        if (detail::IsLive(a_hObject, EObject::Bitmap))
        {
            // A null buffer asks for the size needed. A buffer that is too small gets 0 and is not
            // written to.
            if (!a_pOut)
                return static_cast<TSI32>(sizeof(BITMAP));
            if (a_iSize < static_cast<TSI32>(sizeof(BITMAP)))
                return 0;
            auto * pBitmap = static_cast<SoftSurface *>(a_hObject);
            // Rows take 4 bytes per pixel, so a bitmap 10 pixels wide reports 40 bytes per row.
            // The bits pointer is null: callers learn the layout but get no access to the pixels.
            BITMAP Info    = {0, pBitmap->GetWidth(), pBitmap->GetHeight(), pBitmap->GetWidth() * 4, 1, 32, nullptr};
            *static_cast<BITMAP *>(a_pOut) = Info;
            return static_cast<TSI32>(sizeof(BITMAP));
        }
        if (detail::IsLive(a_hObject, EObject::Font))
        {
            if (!a_pOut)
                return static_cast<TSI32>(sizeof(LOGFONTW));
            if (a_iSize < static_cast<TSI32>(sizeof(LOGFONTW)))
                return 0;
            *static_cast<LOGFONTW *>(a_pOut) = static_cast<detail::SFont *>(a_hObject)->m_Log;
            return static_cast<TSI32>(sizeof(LOGFONTW));
        }
        return 0;
    }

    HDC CreateCompatibleDC(HDC a_hDC)
    {
        // Null is allowed and means no reference context; any other handle must be live. The new
        // context starts on the 1 x 1 stock bitmap, so a bitmap has to be selected before drawing
        // shows more than one pixel.
        if (a_hDC && !SoftSurface::FromHDC(a_hDC))
            return nullptr;
        return SoftGdiAccess::NewMemoryDC()->GetHDC();
    }

    bool DeleteDC(HDC a_hDC)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        // Only memory contexts can be deleted this way; screen surfaces are refused.
        if (!pDC || !SoftGdiAccess::IsMemoryDC(*pDC))
            return false;
        delete pDC;
        return true;
    }

    // --- context state ------------------------------------------------------------------------

    COLORREF SetTextColor(HDC a_hDC, COLORREF a_Colour)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        // Returns the previous colour. Because the top byte is masked off, a stored colour cannot
        // be mistaken for CLR_INVALID.
        return pDC ? std::exchange(SoftGdiAccess::TextColour(*pDC), a_Colour & 0x00FFFFFF) : CLR_INVALID;
    }

    COLORREF GetTextColor(HDC a_hDC)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        return pDC ? SoftGdiAccess::TextColour(*pDC) : CLR_INVALID;
    }

    COLORREF SetBkColor(HDC a_hDC, COLORREF a_Colour)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        return pDC ? std::exchange(SoftGdiAccess::BkColour(*pDC), a_Colour & 0x00FFFFFF) : CLR_INVALID;
    }

    TSI32 SetBkMode(HDC a_hDC, TSI32 a_iMode)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        // An unknown mode changes nothing. 0 signals failure and is neither of the two accepted
        // modes.
        if (!pDC || (a_iMode != TRANSPARENT && a_iMode != OPAQUE))
            return 0;
        return std::exchange(SoftGdiAccess::BkMode(*pDC), a_iMode);
    }

    TSI32 GetBkMode(HDC a_hDC)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        return pDC ? SoftGdiAccess::BkMode(*pDC) : 0;
    }

    TSU32 SetTextAlign(HDC a_hDC, TSU32 a_u32Align)
    {
        SoftSurface * pDC = SoftSurface::FromHDC(a_hDC);
        return pDC ? std::exchange(SoftGdiAccess::TextAlign(*pDC), a_u32Align) : 0xFFFFFFFF;
    }

    TSI32 SetMapMode(HDC a_hDC, TSI32 a_iMode)
    {
        // MM_TEXT is the only mapping mode, so there is no state to store: one unit is one pixel.
        return SoftSurface::FromHDC(a_hDC) && a_iMode == MM_TEXT ? MM_TEXT : 0;
    }

    TSI32 GetDeviceCaps(HDC a_hDC, TSI32 a_iIndex)
    {
        // Sizes come from the drawing target, so a memory context reports its selected bitmap,
        // which is 1 x 1 until another is selected.
        SoftSurface * pTarget = detail::Target(a_hDC);
        if (!pTarget)
            return 0;
        switch (a_iIndex)
        {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case HORZRES:
            return pTarget->GetWidth();
        case VERTRES:
            return pTarget->GetHeight();
        default:
            return 0;
        }
    }

    TSI32 MulDiv(TSI32 a_iA, TSI32 a_iB, TSI32 a_iC)
    {
        if (a_iC == 0)
            return -1;
        // The product is formed in 64 bits, so two 32-bit factors cannot overflow it. Only the
        // final quotient may be out of range.
        TSI64 iProduct = static_cast<TSI64>(a_iA) * a_iB;
        TSI64 iDivisor = a_iC;
        // Halves round away from zero.
        TSI64 iHalf      = (iDivisor < 0 ? -iDivisor : iDivisor) / 2;
        bool  bNegative  = (iProduct < 0) != (iDivisor < 0);
        // Works on magnitudes and restores the sign afterwards, which makes rounding symmetric: 5
        // * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3. Division alone would truncate to
        // 2 and -2.
        TSI64 iMagnitude = ((iProduct < 0 ? -iProduct : iProduct) + iHalf) / (iDivisor < 0 ? -iDivisor : iDivisor);
        TSI64 iResult    = bNegative ? -iMagnitude : iMagnitude;
        // -1 reports overflow as well as a zero divisor, and it can also be a genuine result.
        if (iResult > std::numeric_limits<TSI32>::max() || iResult < std::numeric_limits<TSI32>::min())
            return -1;
        return static_cast<TSI32>(iResult);
    }

    TSU32 ReadPixel(HDC a_hDC, TSI32 a_iX, TSI32 a_iY)
    {
        SoftSurface * pTarget = detail::Target(a_hDC);
        return pTarget ? pTarget->GetPixel(a_iX, a_iY) : 0;
    }

    // --- rectangles and frame parts ---------------------------------------------------------------

    TSI32 FillRect(HDC a_hDC, tagRECT const * a_pRect, HBRUSH a_hBrush)
    {
        SoftSurface * pSurface = detail::Target(a_hDC);
        SBrush *      pBrush   = FromHBRUSH(a_hBrush);
        if (!pSurface || !pBrush || !a_pRect)
            return 0;
        // Success means the arguments were valid; a rectangle that is empty or wholly off the
        // surface still returns 1.
        pSurface->Fill(Normal(*a_pRect), BrushArgb(*pBrush));
        return 1;
    }

    TSI32 FrameRect(HDC a_hDC, tagRECT const * a_pRect, HBRUSH a_hBrush)
    {
        SoftSurface * pSurface = detail::Target(a_hDC);
        SBrush *      pBrush   = FromHBRUSH(a_hBrush);
        if (!pSurface || !pBrush || !a_pRect)
            return 0;
        Frame(*pSurface, *a_pRect, BrushArgb(*pBrush));
        return 1;
    }

    bool DrawFocusRect(HDC a_hDC, tagRECT const * a_pRect)
    {
        SoftSurface * pSurface = detail::Target(a_hDC);
        if (!pSurface || !a_pRect)
            return false;
        tagRECT R = Normal(*a_pRect);
        if (R.right <= R.left || R.bottom <= R.top)
            return true;
        auto Invert = [pSurface](TSI32 a_iX, TSI32 a_iY)
        {
            // Flips the colour bits and keeps alpha, so 0xFF112233 becomes 0xFFEEDDCC and a second
            // call with the same rectangle restores the picture. The dots follow surface
            // coordinates, not the rectangle's corner.
            if (((a_iX + a_iY) & 1) == 0)
                pSurface->SetPixel(a_iX, a_iY, pSurface->GetPixel(a_iX, a_iY) ^ 0x00FFFFFF);
        };
        // Each edge pixel once, corners included.
        for (TSI32 iX = R.left; iX < R.right; ++iX)
        {
            Invert(iX, R.top);
            // In a rectangle one pixel high the top and bottom rows are the same; inverting it
            // twice would cancel the dots. The width check in the next loop does the same for a
            // single column.
            if (R.bottom - 1 > R.top)
                Invert(iX, R.bottom - 1);
        }
        for (TSI32 iY = R.top + 1; iY < R.bottom - 1; ++iY)
        {
            Invert(R.left, iY);
            if (R.right - 1 > R.left)
                Invert(R.right - 1, iY);
        }
        return true;
    }

    bool DrawFrameControl(HDC a_hDC, tagRECT * a_pRect, TSU32 a_u32Type, TSU32 a_u32State)
    {
        SoftSurface * pSurface = detail::Target(a_hDC);
        if (!pSurface || !a_pRect)
            return false;
        if (a_u32Type < DFC_CAPTION || a_u32Type > DFC_BUTTON)
            return false;
        tagRECT R       = Normal(*a_pRect);
        // The low byte names the part to draw, while flags such as pushed, checked, inactive and
        // flat lie above it.
        TSU32   u32Kind = a_u32State & 0xFF;
        bool    bPushed = (a_u32State & DFCS_PUSHED) != 0;
        TSU32   u32Ink  = SysArgb((a_u32State & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);

        // Menu glyphs stand on whatever lies below.
        if (a_u32Type == DFC_MENU)
        {
            // A kind that is neither check nor bullet falls back to the right arrow.
            SGlyph const & Shape = u32Kind == DFCS_MENUCHECK    ? GlyphCheck
                                   : u32Kind == DFCS_MENUBULLET ? GlyphBullet
                                                                : GlyphRight;
            Glyph(*pSurface, R, Shape, u32Ink);
            return true;
        }
        if (a_u32Type == DFC_SCROLL && u32Kind == DFCS_SCROLLSIZEGRIP)
        {
            pSurface->Fill(R, SysArgb(COLOR_3DFACE));
            SizeGrip(*pSurface, R);
            return true;
        }
        // Buttons without the push bit are drawn as check boxes or radio buttons. Push buttons go
        // on to the common face and edge below and get no glyph.
        bool bBox = a_u32Type == DFC_BUTTON && !(u32Kind & DFCS_BUTTONPUSH);
        if (bBox)
        {
            // Check boxes and radio buttons: a sunken white square with the mark.
            pSurface->Fill(R, SysArgb(bPushed ? COLOR_3DFACE : COLOR_WINDOW));
            // The shadow colours take the top-left side and the light ones the bottom-right, which
            // makes the box look sunken. The raised edge further down puts light at the top-left.
            Edge(*pSurface, R, SysArgb(COLOR_3DSHADOW), SysArgb(COLOR_BTNHIGHLIGHT), SysArgb(COLOR_3DDKSHADOW),
                 SysArgb(COLOR_3DLIGHT));
            if (a_u32State & DFCS_CHECKED)
                Glyph(*pSurface, R, (u32Kind & DFCS_BUTTONRADIO) ? GlyphRadioDot : GlyphCheck, u32Ink);
            return true;
        }

        pSurface->Fill(R, SysArgb(COLOR_3DFACE));
        // A checked push button looks pressed. The flat flag replaces either edge with a plain
        // outline, but bSunken still shifts the glyph.
        bool bSunken = bPushed || (a_u32Type == DFC_BUTTON && (a_u32State & DFCS_CHECKED));
        if (a_u32State & DFCS_FLAT)
            Frame(*pSurface, R, SysArgb(COLOR_BTNSHADOW));
        else if (bSunken)
            Edge(*pSurface, R, SysArgb(COLOR_3DSHADOW), SysArgb(COLOR_BTNHIGHLIGHT), SysArgb(COLOR_3DDKSHADOW),
                 SysArgb(COLOR_3DLIGHT));
        else
            Edge(*pSurface, R, SysArgb(COLOR_3DLIGHT), SysArgb(COLOR_3DDKSHADOW), SysArgb(COLOR_BTNHIGHLIGHT),
                 SysArgb(COLOR_3DSHADOW));

        SGlyph const * pShape = a_u32Type == DFC_CAPTION  ? CaptionGlyph(u32Kind)
                                : a_u32Type == DFC_SCROLL ? ScrollGlyph(u32Kind)
                                                          : nullptr;
        if (pShape)
        {
            // A pushed control's glyph moves one pixel down and right.
            TSI32   iShift = bSunken ? 1 : 0;
            tagRECT Inner  = {R.left + iShift, R.top + iShift, R.right + iShift, R.bottom + iShift};
            Glyph(*pSurface, Inner, *pShape, u32Ink);
        }
        return true;
    }

    bool DrawCaption(HWND, HDC a_hDC, tagRECT const * a_pRect, TSU32 a_u32Flags)
    {
        SoftSurface * pSurface = detail::Target(a_hDC);
        if (!pSurface || !a_pRect)
            return false;
        bool     bActive = (a_u32Flags & DC_ACTIVE) != 0;
        COLORREF From    = g_GetPlatformServices().GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        tagRECT  R       = Normal(*a_pRect);
        // Paints the background only, no text. The width check also keeps iSpan at 1 or more,
        // since Mix divides by it.
        if (!(a_u32Flags & DC_GRADIENT) || R.right - R.left < 2)
        {
            pSurface->Fill(R, ToArgb(From));
            return true;
        }
        COLORREF To =
            g_GetPlatformServices().GetSysColor(bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        TSI32 iSpan = R.right - R.left - 1;
        // Blends one channel linearly, and both ends are exact: from 10 to 110 over a span of 4
        // the steps give 10, 35, 60, 85 and 110. The subtraction is signed, so a channel may also
        // fall.
        auto  Mix   = [iSpan](TSU8 a_u8From, TSU8 a_u8To, TSI32 a_iStep)
        { return static_cast<TSU8>(a_u8From + (static_cast<TSI32>(a_u8To) - a_u8From) * a_iStep / iSpan); };
        for (TSI32 iStep = 0; iStep <= iSpan; ++iStep)
        {
            COLORREF Column =
                RGB(Mix(GetRValue(From), GetRValue(To), iStep), Mix(GetGValue(From), GetGValue(To), iStep),
                    Mix(GetBValue(From), GetBValue(To), iStep));
            pSurface->Fill({R.left + iStep, R.top, R.left + iStep + 1, R.bottom}, ToArgb(Column));
        }
        return true;
    }
} // namespace softgdi
