// The software surface's bitmaps, memory contexts, blits, cursors and
// resource registry.

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/softgdi/ts_softgdi.h"

namespace
{
    // A surface whose pixel at (x, y) is 0xFF000000 | (y << 8) | x.
    void Pattern(SoftSurface & a_Surface)
    {
        for (TSI32 iY = 0; iY < a_Surface.GetHeight(); ++iY)
            for (TSI32 iX = 0; iX < a_Surface.GetWidth(); ++iX)
                a_Surface.SetPixel(iX, iY, 0xFF000000u | (static_cast<TSU32>(iY) << 8) | static_cast<TSU32>(iX));
    }

    TSU32 PatternAt(TSI32 a_iX, TSI32 a_iY)
    {
        return 0xFF000000u | (static_cast<TSU32>(a_iY) << 8) | static_cast<TSU32>(a_iX);
    }

    // Distinct instance tokens per test, so the process-wide registry never
    // sees one key twice.
    HINSTANCE Instance(TSU32 a_u32Token)
    {
        return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5A000000u + a_u32Token));
    }
} // namespace

TEST(SoftBitmapTest, StretchBltCopiesAndScalesByNearestPixels)
{
    SoftSurface Source(8, 8);
    Pattern(Source);

    // Same size: an exact copy of the part.
    SoftSurface Copy(10, 10, 0xFFFFFFFF);
    ASSERT_TRUE(softgdi::StretchBlt(Copy.GetHDC(), 1, 2, 4, 3, Source.GetHDC(), 2, 3, 4, 3, SRCCOPY));
    EXPECT_EQ(Copy.GetPixel(1, 2), PatternAt(2, 3));
    EXPECT_EQ(Copy.GetPixel(4, 4), PatternAt(5, 5));
    EXPECT_EQ(Copy.GetPixel(5, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Copy.GetPixel(0, 2), 0xFFFFFFFFu);

    // Twice the size: every source pixel becomes a 2 x 2 block.
    SoftSurface Double(16, 16, 0xFFFFFFFF);
    ASSERT_TRUE(softgdi::StretchBlt(Double.GetHDC(), 0, 0, 16, 16, Source.GetHDC(), 0, 0, 8, 8, SRCCOPY));
    for (TSI32 iY = 0; iY < 16; ++iY)
        for (TSI32 iX = 0; iX < 16; ++iX)
            ASSERT_EQ(Double.GetPixel(iX, iY), PatternAt(iX / 2, iY / 2)) << iX << "," << iY;

    // Half the size takes every other pixel.
    SoftSurface Half(4, 4);
    ASSERT_TRUE(softgdi::StretchBlt(Half.GetHDC(), 0, 0, 4, 4, Source.GetHDC(), 0, 0, 8, 8, SRCCOPY));
    EXPECT_EQ(Half.GetPixel(3, 1), PatternAt(6, 2));

    // Stretched from a source that ends inside the target: the columns past
    // the source's edge stay, on repeated rows too.
    SoftSurface Partly(10, 10, 0xFFFFFFFF);
    ASSERT_TRUE(softgdi::StretchBlt(Partly.GetHDC(), 0, 0, 10, 10, Source.GetHDC(), 4, 0, 5, 5, SRCCOPY));
    EXPECT_EQ(Partly.GetPixel(7, 1), PatternAt(7, 0));
    EXPECT_EQ(Partly.GetPixel(8, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Partly.GetPixel(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(Partly.GetPixel(0, 9), PatternAt(4, 4));

    // A source reaching past its surface leaves those target pixels alone;
    // a target past its surface is cut.
    SoftSurface Edge(10, 10, 0xFFFFFFFF);
    ASSERT_TRUE(softgdi::StretchBlt(Edge.GetHDC(), 6, 6, 6, 6, Source.GetHDC(), 5, -2, 6, 6, SRCCOPY));
    EXPECT_EQ(Edge.GetPixel(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(Edge.GetPixel(6, 8), PatternAt(5, 0));
    EXPECT_EQ(Edge.GetPixel(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(Edge.GetPixel(8, 9), PatternAt(7, 1));

    // Within one surface, overlapping parts copy as from a snapshot.
    SoftSurface Self(8, 1);
    Pattern(Self);
    ASSERT_TRUE(softgdi::StretchBlt(Self.GetHDC(), 1, 0, 7, 1, Self.GetHDC(), 0, 0, 7, 1, SRCCOPY));
    for (TSI32 iX = 1; iX < 8; ++iX)
        EXPECT_EQ(Self.GetPixel(iX, 0), PatternAt(iX - 1, 0));
    ASSERT_TRUE(softgdi::StretchBlt(Self.GetHDC(), 0, 0, 8, 1, Self.GetHDC(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(Self.GetPixel(7, 0), PatternAt(2, 0));
}

TEST(SoftBitmapTest, BadBlitsAreRefused)
{
    SoftSurface Target(4, 4, 0xFFFFFFFF), Source(4, 4);
    HDC         hTarget = Target.GetHDC(), hSource = Source.GetHDC();
    struct SCase
    {
        TSI32 m_iWidth, m_iHeight, m_iSourceWidth, m_iSourceHeight;
        TSU32 m_u32Rop;
    };
    for (SCase Case : {SCase{0, 4, 4, 4, SRCCOPY}, SCase{4, -1, 4, 4, SRCCOPY}, SCase{4, 4, -4, 4, SRCCOPY},
                       SCase{4, 4, 4, 0, SRCCOPY}, SCase{4, 4, 4, 4, 0x00EE0086}})
        EXPECT_FALSE(softgdi::StretchBlt(hTarget, 0, 0, Case.m_iWidth, Case.m_iHeight, hSource, 0, 0,
                                         Case.m_iSourceWidth, Case.m_iSourceHeight, Case.m_u32Rop));
    EXPECT_FALSE(softgdi::StretchBlt(hTarget, 0, 0, 4, 4, nullptr, 0, 0, 4, 4, SRCCOPY));
    EXPECT_FALSE(softgdi::StretchBlt(reinterpret_cast<HDC>(&hTarget), 0, 0, 4, 4, hSource, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(Target.GetPixel(0, 0), 0xFFFFFFFFu);
    // Extreme positions neither overflow nor draw.
    EXPECT_TRUE(
        softgdi::StretchBlt(hTarget, INT_MAX, INT_MIN, INT_MAX, INT_MAX, hSource, INT_MIN, INT_MAX, 1, 1, SRCCOPY));
    EXPECT_EQ(Target.GetPixel(0, 0), 0xFFFFFFFFu);
}

TEST(SoftBitmapTest, MemoryContextsDrawIntoTheirBitmap)
{
    SoftSurface Screen(8, 8);
    HDC         hMemory = softgdi::CreateCompatibleDC(Screen.GetHDC());
    ASSERT_NE(hMemory, nullptr);
    std::vector<TSU32> arrPixels(6 * 4, 0xFF112233);
    HBITMAP            hBitmap = softgdi::CreateBitmap(6, 4, arrPixels.data());
    ASSERT_NE(hBitmap, nullptr);
    BITMAP Info = {};
    EXPECT_EQ(softgdi::GetObjectW(hBitmap, sizeof(BITMAP), &Info), static_cast<TSI32>(sizeof(BITMAP)));
    EXPECT_EQ(Info.bmWidth, 6);
    EXPECT_EQ(Info.bmHeight, 4);
    EXPECT_EQ(Info.bmBitsPixel, 32);
    EXPECT_EQ(softgdi::GetObjectW(hBitmap, 4, &Info), 0);

    HGDIOBJ hStock = softgdi::SelectObject(hMemory, hBitmap);
    ASSERT_NE(hStock, nullptr);
    tagRECT Rect = {1, 1, 3, 2};
    EXPECT_EQ(softgdi::FillRect(hMemory, &Rect, softgdi::GetSysColorBrush(COLOR_WINDOW)), 1);
    EXPECT_EQ(softgdi::ReadBitmapPixel(hBitmap, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(softgdi::ReadPixel(hMemory, 2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(softgdi::ReadBitmapPixel(hBitmap, 3, 1), 0xFF112233u);
    EXPECT_EQ(softgdi::GetDeviceCaps(hMemory, HORZRES), 6);

    // Selected, the bitmap cannot be deleted nor selected elsewhere.
    HDC hOther = softgdi::CreateCompatibleDC(nullptr);
    EXPECT_FALSE(softgdi::DeleteObject(hBitmap));
    EXPECT_EQ(softgdi::SelectObject(hOther, hBitmap), nullptr);
    // A screen surface takes no bitmap.
    EXPECT_EQ(softgdi::SelectObject(Screen.GetHDC(), hBitmap), nullptr);
    EXPECT_EQ(softgdi::SelectObject(hMemory, hStock), hBitmap);
    EXPECT_TRUE(softgdi::DeleteObject(hBitmap));
    EXPECT_EQ(softgdi::ReadBitmapPixel(hBitmap, 1, 1), 0u);
    EXPECT_FALSE(softgdi::DeleteObject(hBitmap));

    // Deleting a context lets go of what it holds; a screen surface is not
    // a memory context.
    HBITMAP hHeld = softgdi::CreateBitmap(2, 2, nullptr);
    softgdi::SelectObject(hOther, hHeld);
    EXPECT_TRUE(softgdi::DeleteDC(hOther));
    EXPECT_TRUE(softgdi::DeleteObject(hHeld));
    EXPECT_FALSE(softgdi::DeleteDC(Screen.GetHDC()));
    EXPECT_TRUE(softgdi::DeleteDC(hMemory));
    EXPECT_FALSE(softgdi::DeleteDC(hMemory));
    EXPECT_EQ(softgdi::CreateBitmap(0, 4, nullptr), nullptr);
    EXPECT_EQ(softgdi::CreateBitmap(SoftSurface::MaxSize + 1, 1, nullptr), nullptr);
    EXPECT_EQ(softgdi::CreateCompatibleDC(reinterpret_cast<HDC>(&arrPixels)), nullptr);
}

TEST(SoftBitmapTest, ResourcesAreFoundByInstanceAndNameOrIdentifier)
{
    std::vector<TSU32> arrRed(4 * 2, 0xFFFF0000), arrBlue(3 * 3, 0xFF0000FF);
    // A module's resources stay for the whole process: each run of the test
    // (--gtest_repeat) takes modules of its own.
    static TSU32 s_u32Run = 0;
    TSU32 const  u32Base  = 10 * ++s_u32Run;
    HINSTANCE    hOne = Instance(u32Base + 1), hTwo = Instance(u32Base + 2);
    auto         Id = [](std::uintptr_t a_Id) { return reinterpret_cast<TSWChar const *>(a_Id); };
    ASSERT_TRUE(softgdi::RegisterBitmapResource(hOne, u"Toolbar", 4, 2, arrRed.data()));
    ASSERT_TRUE(softgdi::RegisterBitmapResource(hOne, Id(101), 3, 3, arrBlue.data()));
    // A key is entered once; bad images are refused.
    EXPECT_FALSE(softgdi::RegisterBitmapResource(hOne, u"TOOLBAR", 4, 2, arrRed.data()));
    EXPECT_FALSE(softgdi::RegisterBitmapResource(hTwo, u"x", 0, 2, arrRed.data()));
    EXPECT_FALSE(softgdi::RegisterBitmapResource(hTwo, u"x", 4, 2, nullptr));
    EXPECT_FALSE(softgdi::RegisterBitmapResource(hTwo, nullptr, 4, 2, arrRed.data()));

    struct SCase
    {
        HINSTANCE       m_hInstance;
        TSWChar const * m_pName;
        TSI32           m_iWidth; // 0: not found
    };
    for (SCase Case :
         {SCase{hOne, u"Toolbar", 4}, SCase{hOne, u"tOOLBAR", 4}, SCase{hOne, Id(101), 3}, SCase{hTwo, u"Toolbar", 0},
          SCase{hOne, u"#101", 0}, SCase{hOne, Id(102), 0}, SCase{hOne, nullptr, 0}})
    {
        HBITMAP hBitmap = softgdi::LoadBitmapW(Case.m_hInstance, Case.m_pName);
        if (!Case.m_iWidth)
        {
            EXPECT_EQ(hBitmap, nullptr);
            continue;
        }
        ASSERT_NE(hBitmap, nullptr);
        BITMAP Info = {};
        softgdi::GetObjectW(hBitmap, sizeof(Info), &Info);
        EXPECT_EQ(Info.bmWidth, Case.m_iWidth);
        // Each load is a bitmap of its own: changing it changes no other.
        HDC hMemory = softgdi::CreateCompatibleDC(nullptr);
        softgdi::SelectObject(hMemory, hBitmap);
        tagRECT Rect = {0, 0, 1, 1};
        softgdi::FillRect(hMemory, &Rect, softgdi::GetSysColorBrush(COLOR_WINDOW));
        softgdi::DeleteDC(hMemory);
        HBITMAP hAgain = softgdi::LoadBitmapW(Case.m_hInstance, Case.m_pName);
        EXPECT_NE(softgdi::ReadBitmapPixel(hAgain, 0, 0), 0xFFFFFFFFu);
        EXPECT_TRUE(softgdi::DeleteObject(hAgain));
        EXPECT_TRUE(softgdi::DeleteObject(hBitmap));
    }
}

TEST(SoftBitmapTest, CursorsAreSharedAndDrawnThroughTheirMask)
{
    // The system arrow: a null instance and IDC_ARROW.
    HCURSOR hArrow = softgdi::LoadCursorW(nullptr, reinterpret_cast<TSWChar const *>(IDC_ARROW));
    ASSERT_NE(hArrow, nullptr);
    EXPECT_EQ(softgdi::LoadCursorW(nullptr, reinterpret_cast<TSWChar const *>(IDC_ARROW)), hArrow);
    EXPECT_EQ(softgdi::LoadCursorW(nullptr, reinterpret_cast<TSWChar const *>(0x7F01)), nullptr);

    // A 2 x 2 cursor: one transparent pixel.
    TSU32 const aPixels[] = {0x00000000, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF};
    HINSTANCE   hModule   = Instance(3);
    // A module's resources are there for the whole process: registered once.
    static bool const s_bRegistered = softgdi::RegisterCursorResource(hModule, u"Hand", 2, 2, aPixels, 0, 0);
    ASSERT_TRUE(s_bRegistered);
    HCURSOR hHand = softgdi::LoadCursorW(hModule, u"hand");
    ASSERT_NE(hHand, nullptr);
    EXPECT_EQ(softgdi::LoadCursorW(hModule, u"HAND"), hHand);

    PlatformServices   Services;
    PlatformServices * pOld = g_SetPlatformServices(&Services);
    Services.SetSystemMetric(SM_CXCURSOR, 4);
    Services.SetSystemMetric(SM_CYCURSOR, 4);
    SoftSurface Surface(8, 8, 0xFFFFFFFF);
    // The default size scales the cursor to the system's cursor size.
    ASSERT_TRUE(
        softgdi::DrawIconEx(Surface.GetHDC(), 2, 2, hHand, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE));
    EXPECT_EQ(Surface.GetPixel(2, 2), 0xFFFFFFFFu); // transparent
    EXPECT_EQ(Surface.GetPixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Surface.GetPixel(4, 3), 0xFF00FF00u);
    EXPECT_EQ(Surface.GetPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(Surface.GetPixel(6, 6), 0xFFFFFFFFu);
    // Without the mask every pixel is drawn, at the cursor's own size.
    ASSERT_TRUE(softgdi::DrawIconEx(Surface.GetHDC(), 0, 0, hHand, 0, 0, 0, nullptr, DI_IMAGE));
    EXPECT_EQ(Surface.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(Surface.GetPixel(1, 1), 0xFF0000FFu);
    g_SetPlatformServices(pOld);

    EXPECT_FALSE(
        softgdi::DrawIconEx(Surface.GetHDC(), 0, 0, reinterpret_cast<HICON>(&Surface), 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(softgdi::DrawIconEx(nullptr, 0, 0, hHand, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(softgdi::DrawIconEx(Surface.GetHDC(), 0, 0, hHand, 0, 0, 0, nullptr, 0));
    EXPECT_FALSE(softgdi::RegisterCursorResource(hModule, u"HAND", 2, 2, aPixels, 0, 0));
}
