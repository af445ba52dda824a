/*
 * Wraps platform fonts, bitmaps and cursors in reference-counted objects, cuts bitmaps into image
 * list cells, and finds or makes the shared objects that the caches hold. A lookup builds a key
 * and asks Find; only on a miss does it make an object, take the caller's reference and let Insert
 * add the cache's own. Fonts and bitmaps delete their handle in the destructor, while cursors
 * leave theirs alone. Bitmaps and cursors also keep an SRKResourceOrigin, from which their names
 * are answered.
 */
#include "panelkit/ts_gdiresource.h"

#include <cstring>
#include <string_view>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_point.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    // The face name up to its terminator, at most the record's 32 units
    // (a name that fills them has no terminator).
    bCUnicodeString FaceName(LOGFONTW const & a_Font)
    {
        TSI32 iLength = 0;
        // The bound is tested before the element, so a name that fills the array does not cause a
        // read at index 32.
        while (iLength < LF_FACESIZE && a_Font.lfFaceName[iLength])
            ++iLength;
        return bCUnicodeString(a_Font.lfFaceName, iLength);
    }

} // namespace

// a_pName is either a string or a number carried in the pointer itself. The number 101 gives
// m_u16Id 101 and an empty name; a string gives 0 and its text. The test comes first because a
// number must not be read as the address of a string.
void SRKResourceOrigin::Set(HINSTANCE a_hInstance, TSWChar const * a_pName)
{
    bool bId    = g_RKIsResourceId(a_pName);
    m_hInstance = a_hInstance;
    m_u16Id     = bId ? static_cast<TSU16>(reinterpret_cast<std::uintptr_t>(a_pName)) : 0;
    m_strName   = bId ? bCUnicodeString() : bCUnicodeString(a_pName);
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

CRKGdiFont::CRKGdiFont(LOGFONTW const & a_Font) : m_hFont(softgdi::CreateFontIndirectW(&a_Font)), m_Font(a_Font) {}

CRKGdiFont::~CRKGdiFont()
{
    // The constructor stores whatever the platform call returned, so the handle can be null here.
    if (m_hFont)
        softgdi::DeleteObject(m_hFont);
}

TSU32 CRKGdiFont::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // A null a_ppOut is left to the base class. The cast matters because the object has more than
    // one base: the caller needs the address of the interface part.
    if (a_ppOut && a_ID == IID_IRKGuiFont2)
        return g_RKAnswerInterface(static_cast<IRKGuiFont2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

bCUnicodeString CRKGdiFont::GetFontNameW()
{
    return FaceName(m_Font);
}

bCString CRKGdiFont::GetFontNameA()
{
    return bCString(FaceName(m_Font));
}

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------

CRKGdiBitmap::CRKGdiBitmap() : m_hBitmap(nullptr) {}

CRKGdiBitmap::~CRKGdiBitmap()
{
    if (m_hBitmap)
        softgdi::DeleteObject(m_hBitmap);
}

// Converted from the wide name on each call; a bitmap loaded by number answers an empty string.
bCString CRKGdiBitmap::GetBitmapNameA()
{
    return bCString(m_Origin.m_strName);
}

bCUnicodeString CRKGdiBitmap::GetBitmapNameW()
{
    return m_Origin.m_strName;
}

// The object owns a_hBitmap from here on and deletes it in its destructor. The new handle must
// differ from the one already held, because that one is deleted first.
void CRKGdiBitmap::Assign(HBITMAP a_hBitmap, HINSTANCE a_hInstance, TSWChar const * a_pName)
{
    if (m_hBitmap)
        softgdi::DeleteObject(m_hBitmap);
    m_hBitmap = a_hBitmap;
    m_Origin.Set(a_hInstance, a_pName);
}

bool CRKGdiBitmap::GetInfo(BITMAP * a_pOut)
{
    // GetObjectW answers the number of bytes it stored, so only a completely filled BITMAP counts
    // as success.
    return a_pOut && m_hBitmap && softgdi::GetObjectW(m_hBitmap, sizeof(BITMAP), a_pOut) == sizeof(BITMAP);
}

void CRKGdiBitmap::Draw(HDC a_hDC, tagRECT * a_pRect)
{
    DrawPart(a_hDC, nullptr, a_pRect);
}

void CRKGdiBitmap::DrawPart(HDC a_hDC, tagRECT const * a_pSource, tagRECT const * a_pTarget)
{
    if (!a_hDC || !m_hBitmap)
        return;
    tagRECT Source;
    if (a_pSource)
        Source = *a_pSource;
    else
    {
        BITMAP Info = {};
        if (!GetInfo(&Info))
            return;
        Source = {0, 0, Info.bmWidth, Info.bmHeight};
    }
    // With no target, a source of {16, 0, 32, 16} gives the target {0, 0, 32, 16}: the part, 16
    // wide, is stretched to 32.
    tagRECT Target  = a_pTarget ? *a_pTarget : tagRECT{0, 0, Source.right, Source.bottom};
    HDC     hMemory = softgdi::CreateCompatibleDC(a_hDC);
    if (!hMemory)
        return;
    // A bitmap can be a blit source only while it is selected into a memory context. The object it
    // displaces is kept and selected back before the context goes, so that m_hBitmap is free to be
    // selected again or deleted later.
    HGDIOBJ hOld = softgdi::SelectObject(hMemory, m_hBitmap);
    softgdi::StretchBlt(a_hDC, Target.left, Target.top, bCPoint::WrapSub(Target.right, Target.left),
                        bCPoint::WrapSub(Target.bottom, Target.top), hMemory, Source.left, Source.top,
                        bCPoint::WrapSub(Source.right, Source.left), bCPoint::WrapSub(Source.bottom, Source.top),
                        SRCCOPY);
    if (hOld)
        softgdi::SelectObject(hMemory, hOld);
    softgdi::DeleteDC(hMemory);
}

// ---------------------------------------------------------------------------
// Cursors
// ---------------------------------------------------------------------------

CRKGdiCursor::CRKGdiCursor() : m_hCursor(nullptr) {}

// Cursors from resources are shared by the system: the handle is only
// forgotten.
CRKGdiCursor::~CRKGdiCursor() = default;

TSU32 CRKGdiCursor::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiCursor2)
        return g_RKAnswerInterface(static_cast<IRKGuiCursor2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

bCString CRKGdiCursor::GetNameA()
{
    return bCString(m_Origin.m_strName);
}

bCUnicodeString CRKGdiCursor::GetNameW()
{
    return m_Origin.m_strName;
}

void CRKGdiCursor::Assign(HCURSOR a_hCursor, HINSTANCE a_hInstance, TSWChar const * a_pName)
{
    m_hCursor = a_hCursor;
    m_Origin.Set(a_hInstance, a_pName);
}

void CRKGdiCursor::Draw(HDC a_hDC, TSI32 a_iX, TSI32 a_iY)
{
    PlatformServices & S = g_GetPlatformServices();
    // Half the system cursor size is taken off each coordinate. With a 32 by 32 cursor, the point
    // (100, 100) puts the top left corner at (84, 84). The cursor's own hot spot plays no part.
    softgdi::DrawIconEx(a_hDC, bCPoint::WrapSub(a_iX, S.GetSystemMetrics(SM_CXCURSOR) / 2),
                        bCPoint::WrapSub(a_iY, S.GetSystemMetrics(SM_CYCURSOR) / 2), m_hCursor, 0, 0, 0, nullptr,
                        DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

// ---------------------------------------------------------------------------
// Image lists
// ---------------------------------------------------------------------------

CRKGdiImageList::CRKGdiImageList(TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiBitmap2 * a_pBitmap)
    : m_pBitmap(dynamic_cast<CRKGdiBitmap *>(a_pBitmap)), m_iWidth(a_iWidth), m_iHeight(a_iHeight)
{
    // The cast gives null both for a null argument and for a bitmap of another class; such a list
    // answers a count of 0. The reference taken here is given back in the destructor.
    if (m_pBitmap)
        m_pBitmap->AddRef();
}

CRKGdiImageList::~CRKGdiImageList()
{
    if (m_pBitmap)
        m_pBitmap->Release();
}

TSU32 CRKGdiImageList::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiImageList2)
        return g_RKAnswerInterface(static_cast<IRKGuiImageList2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

bool CRKGdiImageList::Grid(TSI32 & a_iColumns, TSI32 & a_iRows)
{
    BITMAP Info = {};
    // Cells without size hold nothing, rather than being divided by.
    if (!m_pBitmap || m_iWidth <= 0 || m_iHeight <= 0 || !m_pBitmap->GetInfo(&Info))
        return false;
    // Only whole cells count: a bitmap 100 wide with cells of 16 has 6 columns, and the last 4
    // pixels belong to no image.
    a_iColumns = Info.bmWidth / m_iWidth;
    a_iRows    = Info.bmHeight / m_iHeight;
    return true;
}

TSI32 CRKGdiImageList::GetImageCount()
{
    TSI32 iColumns = 0, iRows = 0;
    if (!Grid(iColumns, iRows))
        return 0;
    return iColumns * iRows;
}

bool CRKGdiImageList::GetImageInfo(TSI32, tagUI_IMAGEINFO *)
{
    return false;
}

bool CRKGdiImageList::GetImageRect(TSI32 a_iIndex, tagRECT & a_Out)
{
    TSI32 iColumns = 0, iRows = 0;
    // Grid can succeed with 0 columns or rows when the bitmap is smaller than one cell, so both
    // are checked before the column count is used as a divisor.
    if (!Grid(iColumns, iRows) || iRows <= 0 || iColumns <= 0 || a_iIndex < 0 || a_iIndex >= iColumns * iRows)
        return false;
    // With 5 columns of 16 by 16 cells, index 7 is column 2 of row 1, which gives {32, 16, 48,
    // 32}.
    TSI32 iLeft = (a_iIndex % iColumns) * m_iWidth;
    TSI32 iTop  = (a_iIndex / iColumns) * m_iHeight;
    a_Out       = {iLeft, iTop, iLeft + m_iWidth, iTop + m_iHeight};
    return true;
}

TSI32 CRKGdiImageList::GetOverlayImage(TSI32)
{
    return 0;
}

void CRKGdiImageList::SetOverlayImage(TSI32, TSI32) {}

bCPoint CRKGdiImageList::GetIconSize()
{
    return bCPoint(m_iWidth, m_iHeight);
}

bool CRKGdiImageList::SetIconSize(bCPoint const &)
{
    return false;
}

// ---------------------------------------------------------------------------
// Caches
// ---------------------------------------------------------------------------

std::size_t SRKFontKeyHash::operator()(SRKFontKey const & a_Key) const
{
    // The length is given explicitly, so zero bytes inside the key are hashed like the rest.
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<char const *>(a_Key.data()), a_Key.size()));
}

CRKCachedGdiFont * CRKGdiFontCache::LookupOrCreate(LOGFONTW const & a_Font)
{
    SRKFontKey Key;
    // The whole record is the key, including the bytes after the face name's terminator. Callers
    // that want to share a font must therefore fill those bytes alike, for example by zeroing the
    // record first.
    std::memcpy(Key.data(), &a_Font, Key.size());
    if (CRKCachedGdiFont * pFont = Find(Key))
        return pFont;
    CRKCachedGdiFont * pFont = g_RKNewObject<CRKCachedGdiFont>(a_Font);
    // This reference is the caller's and Insert adds the cache's. Both are needed, because a
    // cached object leaves its cache when a release brings the count to 1.
    pFont->AddRef();
    Insert(Key, pFont);
    return pFont;
}

namespace
{
    // The cached object of the key, or a new one loaded by the platform
    // call: null when that finds nothing (the new object goes again).
    template <class TObject, class TCache, class THandle>
    TObject * LookupOrLoad(TCache & a_Cache, HINSTANCE a_hInstance, TSWChar const * a_pName,
                           THandle (*a_pfnLoad)(HINSTANCE, TSWChar const *))
    {
        SoftResourceKey Key = SoftResourceKey::Of(a_hInstance, a_pName);
        if (TObject * pObject = a_Cache.Find(Key))
            return pObject;
        TObject * pObject = g_RKNewObject<TObject>();
        pObject->AddRef();
        THandle hHandle = a_pfnLoad(a_hInstance, a_pName);
        // A failed load is not remembered, so the next request for the same key asks the platform
        // again.
        if (!hHandle)
        {
            pObject->Release();
            return nullptr;
        }
        // The handle and origin are set before the object enters the cache, so Find can only meet
        // a loaded object.
        pObject->Assign(hHandle, a_hInstance, a_pName);
        a_Cache.Insert(Key, pObject);
        return pObject;
    }
} // namespace

CRKCachedGdiBitmap * CRKGdiBitmapCache::LookupOrLoad(HINSTANCE a_hInstance, TSWChar const * a_pName)
{
    // The leading :: is needed: inside the class the plain name would find this member and hide
    // the template.
    return ::LookupOrLoad<CRKCachedGdiBitmap>(*this, a_hInstance, a_pName, &softgdi::LoadBitmapW);
}

CRKCachedGdiCursor * CRKGdiCursorCache::LookupOrLoad(HINSTANCE a_hInstance, TSWChar const * a_pName)
{
    return ::LookupOrLoad<CRKCachedGdiCursor>(*this, a_hInstance, a_pName, &softgdi::LoadCursorW);
}
