// Painting, device contexts, bitmaps and resources of the headless window
// system. Nothing is drawn: bitmaps keep their size, and copies into a window
// are recorded so that tests can see them.

#include <cstdio>
#include <cstring>

#include "ts_winsysstate.h"

using namespace winsys_internal;

namespace
{
    // The Gdi table is keyed by the handle's integer value; a handle is never dereferenced, so a
    // stale or foreign one simply fails the lookup.
    std::uintptr_t Key(void const * a_pHandle)
    {
        return reinterpret_cast<std::uintptr_t>(a_pHandle);
    }

    // Stores a copy of the record under a fresh handle. Contexts, bitmaps and stock objects all
    // share this one table, so callers must check Kind after a lookup.
    HGDIOBJ NewGdi(SGdiObject const & a_Object)
    {
        std::uintptr_t const uHandle = NewHandle();
        State().Gdi[uHandle]         = a_Object;
        return reinterpret_cast<HGDIOBJ>(uHandle);
    }

    void MakeStockObjects()
    {
        SState & S = State();
        // The first slot stands for the whole array: the slots are filled together, on first use,
        // and later calls keep the same handles.
        if (S.StockObjects[0])
            return;
        for (HGDIOBJ & hObject : S.StockObjects)
            hObject = NewGdi(SGdiObject{});
    }

    TSU16 ReadU16(TSU8 const * a_pBytes)
    {
        return static_cast<TSU16>(a_pBytes[0] | (a_pBytes[1] << 8));
    }

    TSI32 ReadI32(TSU8 const * a_pBytes)
    {
        // The bytes are widened to unsigned before shifting, so a top byte of 0x80 or more does
        // not shift into a sign bit. FF FF FF FF reads as -1.
        return static_cast<TSI32>(static_cast<TSU32>(a_pBytes[0]) | (static_cast<TSU32>(a_pBytes[1]) << 8) |
                                  (static_cast<TSU32>(a_pBytes[2]) << 16) | (static_cast<TSU32>(a_pBytes[3]) << 24));
    }

    // The size and colour depth of a bitmap file's headers.
    TSBool ParseHeader(void const * a_pData, TSU32 a_u32Size, TSI32 & a_iWidth, TSI32 & a_iHeight, TSU16 & a_u16Bits)
    {
        constexpr TSU32 u32FileHeader = 14;
        constexpr TSI32 iMaxSide      = 32768;
        TSU8 const *    pBytes        = static_cast<TSU8 const *>(a_pData);
        // 18 bytes are the 14-byte file header plus the 4-byte size field that opens the next
        // header; that field decides which layout follows.
        if (!pBytes || a_u32Size < u32FileHeader + 4 || pBytes[0] != 'B' || pBytes[1] != 'M')
            return TSFalse;
        TSU32 const u32InfoSize = static_cast<TSU32>(ReadI32(pBytes + u32FileHeader));
        TSI64       i64Width = 0, i64Height = 0;
        if (u32InfoSize == 12)
        {
            // The depth at offset 24 is the last field read, so 26 bytes are enough.
            if (a_u32Size < u32FileHeader + 12)
                return TSFalse;
            i64Width  = ReadU16(pBytes + 18);
            i64Height = ReadU16(pBytes + 20);
            a_u16Bits = ReadU16(pBytes + 24);
        }
        else if (u32InfoSize >= 40)
        {
            // Only the fields up to the depth at offset 28 are needed, so 30 bytes do even though
            // the header itself is 40 bytes or longer.
            if (a_u32Size < u32FileHeader + 16)
                return TSFalse;
            i64Width  = ReadI32(pBytes + 18);
            i64Height = ReadI32(pBytes + 22);
            a_u16Bits = ReadU16(pBytes + 28);
            // Negating in 64 bits keeps the lowest 32-bit value representable; it becomes
            // 2147483648 and then fails the side limit below.
            if (i64Height < 0) // top-down rows
                i64Height = -i64Height;
        }
        else
            return TSFalse;
        // A side of exactly 32768 passes. Width and height are written only after this check,
        // while the depth may already be set when the answer is false.
        if (i64Width <= 0 || i64Height <= 0 || i64Width > iMaxSide || i64Height > iMaxSide)
            return TSFalse;
        a_iWidth  = static_cast<TSI32>(i64Width);
        a_iHeight = static_cast<TSI32>(i64Height);
        return TSTrue;
    }

    // The handle of a resource, the same on every call.
    HANDLE LoadResource(std::uintptr_t a_uKind, char const * a_pcName)
    {
        // A null name also counts as a numeric identifier (0), so it needs its own test.
        if (!a_pcName || !IS_INTRESOURCE(a_pcName))
            return nullptr;
        // Identifiers fit in 16 bits, so the kind above them keeps icons and cursors apart:
        // identifier 5 gives key 0x10005 as an icon and 0x20005 as a cursor.
        std::uintptr_t const uKey = (a_uKind << 16) | reinterpret_cast<std::uintptr_t>(a_pcName);
        HANDLE &             hRes = State().Resources[uKey];
        if (!hRes)
            hRes = reinterpret_cast<HANDLE>(NewHandle());
        return hRes;
    }
} // namespace

namespace winsys_internal
{
    // The pointer leads into the table itself, so it must not be used after its entry is erased.
    SGdiObject * FindGdi(void const * a_pHandle)
    {
        if (!a_pHandle)
            return nullptr;
        auto it = State().Gdi.find(Key(a_pHandle));
        return it == State().Gdi.end() ? nullptr : &it->second;
    }

    // The record holds the window's handle, not its SWindow, so WindowFromDC and BitBlt can lead
    // back to a window that has to be looked up again.
    HDC NewWindowDC(HWND a_hWnd)
    {
        SGdiObject Object;
        Object.Kind   = EGdiKind_WindowDC;
        Object.Window = a_hWnd;
        return static_cast<HDC>(NewGdi(Object));
    }

    void ResetGdi()
    {
        SState & S = State();
        // Stock entries survive because StockObjects is not cleared here, and MakeStockObjects
        // would not rebuild them while its first slot is set. Taking the iterator from erase keeps
        // the loop valid after a removal.
        for (auto it = S.Gdi.begin(); it != S.Gdi.end();)
            it = it->second.Kind == EGdiKind_Stock ? std::next(it) : S.Gdi.erase(it);
    }
} // namespace winsys_internal

// --- painting --------------------------------------------------------------------------------

TSBool InvalidateRect(HWND a_hWnd, tagRECT const *, TSBool)
{
    if (!a_hWnd)
    {
        // Hidden windows are marked too; the mark stays until something validates them.
        for (auto & Entry : State().Windows)
            Entry.second.Invalid = TSTrue;
        return TSTrue;
    }
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return TSFalse;
    pWindow->Invalid = TSTrue;
    return TSTrue;
}

TSBool ValidateRect(HWND a_hWnd, tagRECT const *)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return TSFalse;
    // There is one flag per window and no region, so validating even a small rectangle validates
    // the whole window.
    pWindow->Invalid = TSFalse;
    return TSTrue;
}

TSBool GetUpdateRect(HWND a_hWnd, tagRECT * a_pRect, TSBool)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return TSFalse;
    if (a_pRect)
    {
        *a_pRect = tagRECT{0, 0, 0, 0};
        // The update area is all or nothing: the full client area, or an empty rectangle when
        // nothing is due. Visibility plays no part in the answer.
        if (pWindow->Invalid)
            GetClientRect(a_hWnd, a_pRect);
    }
    return pWindow->Invalid;
}

TSBool UpdateWindow(HWND a_hWnd)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return TSFalse;
    if (pWindow->Invalid && (pWindow->Style & WS_VISIBLE))
        SendMessageA(a_hWnd, WM_PAINT, 0, 0);
    return TSTrue;
}

HDC BeginPaint(HWND a_hWnd, PAINTSTRUCT * a_pPaint)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow || !a_pPaint)
        return nullptr;
    a_pPaint->hdc    = pWindow->DC;
    // Must be read before Invalid is cleared below, or fErase would always be false.
    a_pPaint->fErase = pWindow->Invalid;
    GetClientRect(a_hWnd, &a_pPaint->rcPaint);
    pWindow->Invalid = TSFalse;
    return pWindow->DC;
}

TSBool EndPaint(HWND a_hWnd, PAINTSTRUCT const *)
{
    // Nothing is left to finish, because BeginPaint has already validated the window.
    return IsWindow(a_hWnd);
}

HDC GetDC(HWND a_hWnd)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    return pWindow ? pWindow->DC : nullptr;
}

TSI32 ReleaseDC(HWND a_hWnd, HDC a_hDC)
{
    // The extra test for a null context matters: GetDC answers null for an unknown window, and
    // that would otherwise match a null a_hDC.
    return GetDC(a_hWnd) == a_hDC && a_hDC ? 1 : 0;
}

HWND WindowFromDC(HDC a_hDC)
{
    SGdiObject * pObject = FindGdi(a_hDC);
    return pObject && pObject->Kind == EGdiKind_WindowDC ? pObject->Window : nullptr;
}

// --- device contexts and objects ----------------------------------------------------------

HDC CreateCompatibleDC(HDC)
{
    SGdiObject Object;
    Object.Kind = EGdiKind_MemoryDC;
    return static_cast<HDC>(NewGdi(Object));
}

TSBool DeleteDC(HDC a_hDC)
{
    SGdiObject * pObject = FindGdi(a_hDC);
    // A window's own context is refused, since SWindow::DC goes on referring to it.
    if (!pObject || pObject->Kind != EGdiKind_MemoryDC)
        return TSFalse;
    State().Gdi.erase(Key(a_hDC));
    return TSTrue;
}

HGDIOBJ SelectObject(HDC a_hDC, HGDIOBJ a_hObject)
{
    SGdiObject * pDC     = FindGdi(a_hDC);
    SGdiObject * pObject = FindGdi(a_hObject);
    if (!pDC || !pObject || (pDC->Kind != EGdiKind_MemoryDC && pDC->Kind != EGdiKind_WindowDC) ||
        (pObject->Kind != EGdiKind_Bitmap && pObject->Kind != EGdiKind_Stock))
        return nullptr;
    // This may add entries to Gdi while pDC is still in use, so the table must be a container
    // whose elements stay in place on insertion.
    MakeStockObjects();
    // A context with nothing selected answers a stock object, because null means failure. The
    // usual restoring call with the old handle then works, as stock objects are accepted above.
    HGDIOBJ hOld  = pDC->Selected ? pDC->Selected : State().StockObjects[WHITE_BRUSH];
    pDC->Selected = a_hObject;
    return hOld;
}

TSBool DeleteObject(HGDIOBJ a_hObject)
{
    SGdiObject * pObject = FindGdi(a_hObject);
    if (!pObject)
        return TSFalse;
    if (pObject->Kind == EGdiKind_Stock)
        return TSTrue;
    if (pObject->Kind != EGdiKind_Bitmap)
        return TSFalse;
    // Contexts that have this bitmap selected are not updated. They keep the dead handle, which
    // BitBlt looks up again and then records as no bitmap.
    State().Gdi.erase(Key(a_hObject));
    return TSTrue;
}

HGDIOBJ GetStockObject(TSI32 a_iObject)
{
    // The bounds also protect the array access below, since the identifier is used directly as the
    // index.
    if (a_iObject < WHITE_BRUSH || a_iObject > NULL_BRUSH)
        return nullptr;
    MakeStockObjects();
    return State().StockObjects[a_iObject];
}

TSI32 GetObjectA(HGDIOBJ a_hObject, TSI32 a_iSize, void * a_pBuffer)
{
    SGdiObject * pObject = FindGdi(a_hObject);
    if (!pObject || pObject->Kind != EGdiKind_Bitmap)
        return 0;
    // A null buffer asks for the size needed, and a_iSize is ignored.
    if (!a_pBuffer)
        return static_cast<TSI32>(sizeof(BITMAP));
    if (a_iSize < static_cast<TSI32>(sizeof(BITMAP)))
        return 0;
    BITMAP Info{};
    Info.bmWidth      = pObject->Width;
    Info.bmHeight     = pObject->Height;
    // Rows are padded to whole 16-bit words: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 gives
    // 5 words, so 10 bytes.
    Info.bmWidthBytes = ((pObject->Width * pObject->Bits + 15) / 16) * 2;
    Info.bmPlanes     = 1;
    Info.bmBitsPixel  = pObject->Bits;
    std::memcpy(a_pBuffer, &Info, sizeof(Info));
    return static_cast<TSI32>(sizeof(BITMAP));
}

HBITMAP CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, UINT, UINT a_uBitCount, void const *)
{
    if (a_iWidth <= 0 || a_iHeight <= 0)
        return nullptr;
    SGdiObject Object;
    Object.Kind   = EGdiKind_Bitmap;
    Object.Width  = a_iWidth;
    Object.Height = a_iHeight;
    // A bit count of 0 is taken as 32.
    Object.Bits   = static_cast<TSU16>(a_uBitCount ? a_uBitCount : 32);
    return static_cast<HBITMAP>(NewGdi(Object));
}

TSBool BitBlt(HDC a_hTarget, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, HDC a_hSource, TSI32 a_iSourceX,
              TSI32 a_iSourceY, TSU32)
{
    SGdiObject * pTarget = FindGdi(a_hTarget);
    SGdiObject * pSource = FindGdi(a_hSource);
    if (!pTarget || !pSource)
        return TSFalse;
    // Copies into a memory context succeed but leave no trace, as only windows keep a record.
    if (pTarget->Kind != EGdiKind_WindowDC)
        return TSTrue;
    SWindow * pWindow = FindWindow(pTarget->Window);
    if (!pWindow)
        return TSFalse;
    HBITMAP hBitmap = nullptr;
    // The bitmap stays null when the source is not a memory context, or has no live bitmap
    // selected. The copy is counted all the same.
    if (pSource->Kind == EGdiKind_MemoryDC)
        if (SGdiObject * pSelected = FindGdi(pSource->Selected); pSelected && pSelected->Kind == EGdiKind_Bitmap)
            hBitmap = static_cast<HBITMAP>(pSource->Selected);
    ++pWindow->BlitCount;
    pWindow->LastBlit =
        winsys::SBlit{pTarget->Window, hBitmap, a_iX, a_iY, a_iWidth, a_iHeight, a_iSourceX, a_iSourceY};
    return TSTrue;
}

// --- files and resources ------------------------------------------------------------------------

HANDLE LoadImageA(HINSTANCE, char const * a_pcName, UINT a_uType, TSI32, TSI32, UINT a_uFlags)
{
    if (a_uType != IMAGE_BITMAP || !(a_uFlags & LR_LOADFROMFILE) || !a_pcName || IS_INTRESOURCE(a_pcName))
        return nullptr;
    std::string strPath(a_pcName);
    // Backslashes become slashes so that paths written either way open on systems that only
    // separate with a slash.
    for (char & c : strPath)
        if (c == '\\')
            c = '/';
    std::FILE * pFile = std::fopen(strPath.c_str(), "rb");
    if (!pFile)
        return nullptr;
    TSU8              arrHeader[64];
    std::size_t const uRead = std::fread(arrHeader, 1, sizeof(arrHeader), pFile);
    std::fclose(pFile);
    SGdiObject Object;
    Object.Kind = EGdiKind_Bitmap;
    // The count actually read is passed on, so a short file fails the size checks and the unfilled
    // rest of arrHeader is never looked at. 64 bytes cover the 30 that ParseHeader may need.
    if (!ParseHeader(arrHeader, static_cast<TSU32>(uRead), Object.Width, Object.Height, Object.Bits))
        return nullptr;
    return NewGdi(Object);
}

HICON LoadIconA(HINSTANCE, char const * a_pcName)
{
    return static_cast<HICON>(LoadResource(1, a_pcName));
}

HCURSOR LoadCursorA(HINSTANCE, char const * a_pcName)
{
    return static_cast<HCURSOR>(LoadResource(2, a_pcName));
}

// --- the test side ------------------------------------------------------------------------------

namespace winsys
{
    TSI32 GetBlitCount(HWND a_hWnd)
    {
        SWindow * pWindow = FindWindow(a_hWnd);
        // An unknown window and one without copies both give 0.
        return pWindow ? pWindow->BlitCount : 0;
    }

    TSBool GetLastBlit(HWND a_hWnd, SBlit * a_pBlit)
    {
        SWindow * pWindow = FindWindow(a_hWnd);
        // LastBlit means something only once a copy was counted; until then the caller's record is
        // left untouched.
        if (!pWindow || !a_pBlit || pWindow->BlitCount == 0)
            return TSFalse;
        *a_pBlit = pWindow->LastBlit;
        return TSTrue;
    }

    // Needs only the start of a file, as pixel data is not checked. Either output pointer may be
    // null, and neither is written on failure.
    TSBool ParseBitmapHeader(void const * a_pData, TSU32 a_u32Size, TSI32 * a_piWidth, TSI32 * a_piHeight)
    {
        TSI32 iWidth = 0, iHeight = 0;
        TSU16 u16Bits = 0;
        if (!ParseHeader(a_pData, a_u32Size, iWidth, iHeight, u16Bits))
            return TSFalse;
        if (a_piWidth)
            *a_piWidth = iWidth;
        if (a_piHeight)
            *a_piHeight = iHeight;
        return TSTrue;
    }
} // namespace winsys
