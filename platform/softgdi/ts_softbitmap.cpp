// Bitmaps, blits, cursors and the resource registry of the software GDI.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/softgdi/ts_softgdi_internal.h"

using softgdi::detail::EObject;
using softgdi::detail::SCursor;

namespace
{
    // What the host registered. Never destroyed: cursors handed out stay
    // valid for the whole process.
    struct SResources
    {
        // Guards both maps; the register and load functions hold it for the whole of their lookup
        // or insertion.
        std::mutex                                                              m_Mutex;
        std::unordered_map<SoftResourceKey, SoftSurface *, SoftResourceKeyHash> m_mapBitmaps;
        std::unordered_map<SoftResourceKey, SCursor *, SoftResourceKeyHash>     m_mapCursors;
    };

    SResources & Resources()
    {
        static SResources * s_pResources = new SResources();
        return *s_pResources;
    }

    // Both sides must be 1 ... SoftSurface::MaxSize. CopyImage relies on this check, as it reads
    // width times height pixels without testing anything itself.
    bool ValidImage(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 const * a_pPixels)
    {
        return a_pPixels && a_iWidth > 0 && a_iHeight > 0 && a_iWidth <= SoftSurface::MaxSize &&
               a_iHeight <= SoftSurface::MaxSize;
    }

    // A bitmap holding a copy of the pixels. Images the registry keeps for
    // itself are no handles: no call can delete or select them.
    SoftSurface * CopyImage(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 const * a_pPixels, bool a_bHandle)
    {
        // The new bitmap starts out as a registered handle. The factors below are widened before
        // they are multiplied, so the pixel count is not computed in 32 bits.
        SoftSurface * pImage = SoftGdiAccess::NewBitmap(a_iWidth, a_iHeight, 0);
        std::copy(a_pPixels, a_pPixels + static_cast<std::size_t>(a_iWidth) * static_cast<std::size_t>(a_iHeight),
                  pImage->GetPixels());
        if (!a_bHandle)
            softgdi::detail::Unregister(pImage, EObject::Bitmap);
        return pImage;
    }

    SCursor * NewCursor(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 const * a_pPixels, TSI32 a_iHotX, TSI32 a_iHotY)
    {
        // The cursor's image is taken off the handle list and the cursor itself is entered in its
        // place, so callers can reach the image through the cursor alone.
        auto * pCursor = new SCursor{CopyImage(a_iWidth, a_iHeight, a_pPixels, false), a_iHotX, a_iHotY};
        softgdi::detail::Register(pCursor, EObject::Cursor);
        return pCursor;
    }

    // The system's arrow: black outline, white inside, hot spot at the tip.
    SCursor * SystemArrow()
    {
        // Built by the first call and shared by all later ones; the language makes this
        // initialisation run once even when threads race for it.
        static SCursor * s_pArrow = []
        {
            static char const * const s_apcRows[] = {
                "X...........", "XX..........", "XoX.........", "XooX........", "XoooX.......",
                "XooooX......", "XoooooX.....", "XooooooX....", "XoooooooX...", "XooooooooX..",
                "XoooooXXXXX.", "XooXooX.....", "XoX.XooX....", "XX..XooX....", "X....XooX...",
                ".....XooX...", "......XooX..", "......XooX..", ".......XX...",
            };
            constexpr TSI32    iWidth = 12, iHeight = 19;
            // One TSU32 per character, row by row: 'X' becomes opaque black, 'o' opaque white and
            // '.' 0, whose zero alpha lets DrawIconEx leave the target alone.
            std::vector<TSU32> arrPixels;
            for (char const * pcRow : s_apcRows)
                for (TSI32 iX = 0; iX < iWidth; ++iX)
                    arrPixels.push_back(pcRow[iX] == 'X' ? 0xFF000000u : pcRow[iX] == 'o' ? 0xFFFFFFFFu : 0u);
            return NewCursor(iWidth, iHeight, arrPixels.data(), 0, 0);
        }();
        return s_pArrow;
    }

    // Enters a resource made by the maker under a key that must be new.
    template <class TMap, class F>
    bool Register(TMap SResources::*a_pMap, HINSTANCE a_hInstance, TSWChar const * a_pName, TSI32 a_iWidth,
                  TSI32 a_iHeight, TSU32 const * a_pPixels, F a_Make)
    {
        // Refused before the lock is taken and before a key is made, so a null name never reaches
        // SoftResourceKey::Of as id 0.
        if (!a_pName || !ValidImage(a_iWidth, a_iHeight, a_pPixels))
            return false;
        SResources &                R = Resources();
        std::lock_guard<std::mutex> Guard(R.m_Mutex);
        // A key that is already there keeps its old resource: a_Make does not run, nothing is
        // allocated and the result is false. For a new key a_Make runs under the lock, so it must
        // not call back into the registry, whose mutex is not recursive.
        auto [It, bNew] = (R.*a_pMap).try_emplace(SoftResourceKey::Of(a_hInstance, a_pName), nullptr);
        if (bNew)
            It->second = a_Make();
        return bNew;
    }

    struct SSpan
    {
        // Half open: m_iEnd is the first pixel past the span. A span with m_iEnd <= m_iFirst is
        // empty.
        TSI64 m_iFirst, m_iEnd; // target pixels, cut to the target
    };

    // Computed in 64 bits so that start plus size cannot overflow. Start -5 and size 20 on a
    // target 10 wide give 0 ... 10; start 12 and size 4 give 12 ... 10, which is empty.
    SSpan Cut(TSI64 a_iStart, TSI64 a_iSize, TSI64 a_iLimit)
    {
        return {std::max<TSI64>(a_iStart, 0), std::min<TSI64>(a_iStart + a_iSize, a_iLimit)};
    }
} // namespace

SoftResourceKey SoftResourceKey::Of(HINSTANCE a_hInstance, TSWChar const * a_pName)
{
    SoftResourceKey Key   = {reinterpret_cast<std::uintptr_t>(a_hInstance), 0, {}};
    auto            Value = reinterpret_cast<std::uintptr_t>(a_pName);
    // Win32 passes numeric resource ids as pointer values up to 0xFFFF, so such a value must not
    // be read as a string. The name stays empty for an id, and the id stays 0 for a name.
    if (Value <= 0xFFFF)
    {
        Key.m_u32Id = static_cast<TSU32>(Value);
        return Key;
    }
    // Folds A to Z alone, so "Arrow" and "ARROW" make the same key while letters outside ASCII
    // keep their case.
    for (TSWChar const * p = a_pName; *p; ++p)
        Key.m_strName.push_back(*p >= u'A' && *p <= u'Z' ? static_cast<char16_t>(*p + (u'a' - u'A')) : *p);
    return Key;
}

// Mixes in all three parts of the key. Case needs no care here because Of has already folded the
// name; equal keys must go on giving equal hashes, or the maps would miss entries.
std::size_t SoftResourceKeyHash::operator()(SoftResourceKey const & a_Key) const
{
    std::size_t Hash = std::hash<std::u16string>()(a_Key.m_strName);
    Hash ^= std::hash<std::uintptr_t>()(a_Key.m_Instance) + 0x9E3779B97F4A7C15ull + (Hash << 6) + (Hash >> 2);
    Hash ^= std::hash<TSU32>()(a_Key.m_u32Id) + 0x9E3779B97F4A7C15ull + (Hash << 6) + (Hash >> 2);
    return Hash;
}

namespace softgdi
{
    // Maps each target pixel back to its nearest lower source pixel, without blending. Target
    // pixels whose source lies outside the source surface keep their old value, and a copy that is
    // clipped away entirely still counts as success. Only SRCCOPY and positive sizes are taken, so
    // there is no mirroring.
    bool StretchBlt(HDC a_hDest, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, HDC a_hSource,
                    TSI32 a_iSourceX, TSI32 a_iSourceY, TSI32 a_iSourceWidth, TSI32 a_iSourceHeight, TSU32 a_u32Rop)
    {
        SoftSurface * pDest   = detail::Target(a_hDest);
        SoftSurface * pSource = detail::Target(a_hSource);
        if (!pDest || !pSource || a_u32Rop != SRCCOPY || a_iWidth <= 0 || a_iHeight <= 0 || a_iSourceWidth <= 0 ||
            a_iSourceHeight <= 0)
            return false;
        // From here on the loops run over target pixels that exist, so the row pointers need no
        // further range test.
        SSpan Columns = Cut(a_iX, a_iWidth, pDest->GetWidth());
        SSpan Rows    = Cut(a_iY, a_iHeight, pDest->GetHeight());
        if (Columns.m_iEnd <= Columns.m_iFirst || Rows.m_iEnd <= Rows.m_iFirst)
            return true;

        // A copy within one surface reads from a snapshot of it.
        std::vector<TSU32> arrSnapshot;
        TSU32 const *      pSourcePixels = pSource->GetPixels();
        if (pSource == pDest)
        {
            // Taken whole before the first write; otherwise overlapping areas would read pixels
            // this very call had already changed.
            arrSnapshot.assign(pSource->GetPixels(),
                               pSource->GetPixels() + static_cast<std::size_t>(pSource->GetWidth()) *
                                                          static_cast<std::size_t>(pSource->GetHeight()));
            pSourcePixels = arrSnapshot.data();
        }
        TSI64 iSourceW = pSource->GetWidth(), iSourceH = pSource->GetHeight(), iDestW = pDest->GetWidth();
        // Multiplies before dividing to keep the fraction: 2 source columns stretched over 4
        // target columns give 0, 0, 1, 1. The cut target never lies before the start, so the
        // offset is not negative and the division rounds down.
        auto  SourceOf = [](TSI64 a_iTarget, TSI64 a_iStart, TSI64 a_iSize, TSI64 a_iSourceStart, TSI64 a_iSourceSize)
        { return a_iSourceStart + (a_iTarget - a_iStart) * a_iSourceSize / a_iSize; };

        if (a_iWidth == a_iSourceWidth && a_iHeight == a_iSourceHeight)
        {
            // Same size: row copies of the part whose source lies inside.
            TSI64 iFirst = std::max<TSI64>(Columns.m_iFirst, static_cast<TSI64>(a_iX) - a_iSourceX);
            TSI64 iEnd   = std::min<TSI64>(Columns.m_iEnd, static_cast<TSI64>(a_iX) - a_iSourceX + iSourceW);
            if (iEnd <= iFirst)
                return true;
            for (TSI64 iY = Rows.m_iFirst; iY < Rows.m_iEnd; ++iY)
            {
                TSI64 iSourceY = static_cast<TSI64>(a_iSourceY) + (iY - a_iY);
                if (iSourceY < 0 || iSourceY >= iSourceH)
                    continue;
                TSI64 iSourceX = static_cast<TSI64>(a_iSourceX) + (iFirst - a_iX);
                // Both pointers start at iFirst, the first column valid on both sides, and not at
                // a_iX.
                std::memmove(pDest->GetPixels() + iY * iDestW + iFirst, pSourcePixels + iSourceY * iSourceW + iSourceX,
                             static_cast<std::size_t>(iEnd - iFirst) * sizeof(TSU32));
            }
            return true;
        }

        // The column mapping is the same for every row, so it is worked out once; -1 marks a
        // column without a source.
        std::vector<TSI64> arrColumn(static_cast<std::size_t>(Columns.m_iEnd - Columns.m_iFirst));
        bool               bEveryColumn = true;
        for (TSI64 iX = Columns.m_iFirst; iX < Columns.m_iEnd; ++iX)
        {
            TSI64 iSourceX = SourceOf(iX, a_iX, a_iWidth, a_iSourceX, a_iSourceWidth);
            bool  bInside  = iSourceX >= 0 && iSourceX < iSourceW;
            arrColumn[static_cast<std::size_t>(iX - Columns.m_iFirst)] = bInside ? iSourceX : -1;
            bEveryColumn &= bInside;
        }
        std::size_t Span        = static_cast<std::size_t>(Columns.m_iEnd - Columns.m_iFirst);
        // No accepted source row is -1, so the first row written always takes the long way and
        // sets pLastRow before it can be read.
        TSI64       iLastSource = -1;
        TSU32 *     pLastRow    = nullptr;
        for (TSI64 iY = Rows.m_iFirst; iY < Rows.m_iEnd; ++iY)
        {
            TSI64 iSourceY = SourceOf(iY, a_iY, a_iHeight, a_iSourceY, a_iSourceHeight);
            // A skipped row leaves iLastSource and pLastRow alone; they go on naming a row that
            // was really written.
            if (iSourceY < 0 || iSourceY >= iSourceH)
                continue;
            TSU32 * pRow = pDest->GetPixels() + iY * iDestW + Columns.m_iFirst;
            // A row made from the same source row as the one before is that
            // row again (when every column was written).
            if (bEveryColumn && iSourceY == iLastSource)
            {
                // When 10 rows are stretched to 30, two of every three target rows come from this
                // copy.
                std::memcpy(pRow, pLastRow, Span * sizeof(TSU32));
                continue;
            }
            TSU32 const * pSourceRow = pSourcePixels + iSourceY * iSourceW;
            for (std::size_t i = 0; i < Span; ++i)
                if (TSI64 iSourceX = arrColumn[i]; iSourceX >= 0)
                    pRow[i] = pSourceRow[iSourceX];
            iLastSource = iSourceY;
            pLastRow    = pRow;
        }
        return true;
    }

    // Equal source and target sizes lead StretchBlt into its row-copy branch, so no scaling takes
    // place.
    bool BitBlt(HDC a_hDest, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, HDC a_hSource, TSI32 a_iSourceX,
                TSI32 a_iSourceY, TSU32 a_u32Rop)
    {
        return StretchBlt(a_hDest, a_iX, a_iY, a_iWidth, a_iHeight, a_hSource, a_iSourceX, a_iSourceY, a_iWidth,
                          a_iHeight, a_u32Rop);
    }

    TSU32 ReadBitmapPixel(HBITMAP a_hBitmap, TSI32 a_iX, TSI32 a_iY)
    {
        // The cast below is valid only for a live bitmap handle, so the check must come first. The
        // 0 for a dead handle looks the same as a pixel of value 0.
        if (!detail::IsLive(a_hBitmap, EObject::Bitmap))
            return 0;
        return reinterpret_cast<SoftSurface *>(a_hBitmap)->GetPixel(a_iX, a_iY);
    }

    // Scales the cursor image onto the target by nearest lower pixel. Alpha serves as a yes-or-no
    // mask and is not blended. The two unnamed parameters are ignored.
    bool DrawIconEx(HDC a_hDC, TSI32 a_iX, TSI32 a_iY, HICON a_hIcon, TSI32 a_iWidth, TSI32 a_iHeight, TSU32, HBRUSH,
                    TSU32 a_u32Flags)
    {
        SoftSurface * pTarget = detail::Target(a_hDC);
        // DI_NORMAL is DI_MASK and DI_IMAGE together, so either flag alone is enough to pass.
        if (!pTarget || !detail::IsLive(a_hIcon, EObject::Cursor) || !(a_u32Flags & DI_NORMAL))
            return false;
        SoftSurface const & Image    = *reinterpret_cast<SCursor *>(a_hIcon)->m_pImage;
        PlatformServices &  S        = g_GetPlatformServices();
        bool                bDefault = (a_u32Flags & DI_DEFAULTSIZE) != 0;
        // A size of 0 asks for a default, separately for width and height: the cursor metric with
        // DI_DEFAULTSIZE, the image's own size without it.
        TSI64 iWidth  = a_iWidth ? a_iWidth : bDefault ? S.GetSystemMetrics(SM_CXCURSOR) : Image.GetWidth();
        TSI64 iHeight = a_iHeight ? a_iHeight : bDefault ? S.GetSystemMetrics(SM_CYCURSOR) : Image.GetHeight();
        if (iWidth <= 0 || iHeight <= 0)
            return false;
        bool  bMask   = (a_u32Flags & DI_MASK) != 0;
        bool  bImage  = (a_u32Flags & DI_IMAGE) != 0;
        SSpan Columns = Cut(a_iX, iWidth, pTarget->GetWidth());
        SSpan Rows    = Cut(a_iY, iHeight, pTarget->GetHeight());
        for (TSI64 iY = Rows.m_iFirst; iY < Rows.m_iEnd; ++iY)
            for (TSI64 iX = Columns.m_iFirst; iX < Columns.m_iEnd; ++iX)
            {
                // An image 32 wide drawn 16 wide takes column 6 for the target's fourth column: 3
                // * 32 / 16.
                TSU32 u32Pixel = Image.GetPixel(static_cast<TSI32>((iX - a_iX) * Image.GetWidth() / iWidth),
                                                static_cast<TSI32>((iY - a_iY) * Image.GetHeight() / iHeight));
                if (bMask && (u32Pixel >> 24) == 0)
                    continue;
                // Whatever is written becomes opaque. With DI_MASK alone the shape comes out solid
                // black; with DI_IMAGE alone even pixels of alpha 0 are drawn.
                pTarget->SetPixel(static_cast<TSI32>(iX), static_cast<TSI32>(iY),
                                  bImage ? (u32Pixel | 0xFF000000u) : 0xFF000000u);
            }
        return true;
    }

    bool RegisterBitmapResource(HINSTANCE a_hInstance, TSWChar const * a_pName, TSI32 a_iWidth, TSI32 a_iHeight,
                                TSU32 const * a_pPixels)
    {
        // The pixels are copied during the call, so the caller's array may go afterwards.
        return Register(&SResources::m_mapBitmaps, a_hInstance, a_pName, a_iWidth, a_iHeight, a_pPixels,
                        [&] { return CopyImage(a_iWidth, a_iHeight, a_pPixels, false); });
    }

    bool RegisterCursorResource(HINSTANCE a_hInstance, TSWChar const * a_pName, TSI32 a_iWidth, TSI32 a_iHeight,
                                TSU32 const * a_pPixels, TSI32 a_iHotX, TSI32 a_iHotY)
    {
        return Register(&SResources::m_mapCursors, a_hInstance, a_pName, a_iWidth, a_iHeight, a_pPixels,
                        [&] { return NewCursor(a_iWidth, a_iHeight, a_pPixels, a_iHotX, a_iHotY); });
    }

    HBITMAP LoadBitmapW(HINSTANCE a_hInstance, TSWChar const * a_pName)
    {
        if (!a_pName)
            return nullptr;
        SResources &                R = Resources();
        std::lock_guard<std::mutex> Guard(R.m_Mutex);
        auto                        It = R.m_mapBitmaps.find(SoftResourceKey::Of(a_hInstance, a_pName));
        if (It == R.m_mapBitmaps.end())
            return nullptr;
        SoftSurface const & Image = *It->second;
        // Each call makes a new bitmap with a handle of its own. Drawing into it or deleting it
        // leaves the registered image as it was.
        return reinterpret_cast<HBITMAP>(CopyImage(Image.GetWidth(), Image.GetHeight(), Image.GetPixels(), true));
    }

    HCURSOR LoadCursorW(HINSTANCE a_hInstance, TSWChar const * a_pName)
    {
        if (!a_pName)
            return nullptr;
        // A null instance means the system's cursors, of which the arrow is the one supplied; this
        // path does not touch the registry or its lock.
        if (!a_hInstance)
            return reinterpret_cast<std::uintptr_t>(a_pName) == IDC_ARROW ? reinterpret_cast<HCURSOR>(SystemArrow())
                                                                          : nullptr;
        SResources &                R = Resources();
        std::lock_guard<std::mutex> Guard(R.m_Mutex);
        auto                        It = R.m_mapCursors.find(SoftResourceKey::Of(a_hInstance, a_pName));
        // Unlike LoadBitmapW this makes no copy: repeated loads of one name answer the same shared
        // cursor.
        return It == R.m_mapCursors.end() ? nullptr : reinterpret_cast<HCURSOR>(It->second);
    }
} // namespace softgdi
