// The platform stand-ins the GUI module draws and asks through: the
// replaceable platform services and the software GDI surface.

#include <climits>

#include <gtest/gtest.h>

#include "platform/softgdi/ts_softgdi.h"

namespace
{
    // Reads the time through the user pointer at each call, so a test moves the clock by changing
    // its own variable and never has to wait.
    TSU32 FixedClock(void * a_pUser)
    {
        return *static_cast<TSU32 *>(a_pUser);
    }
} // namespace

TEST(PlatformServicesTest, TablesHoldTheClassicDesktopAndCanBeChanged)
{
    PlatformServices Services;
    struct SCase
    {
        TSI32 m_iIndex;
        TSI32 m_iValue;
    };
    // The last two cases lie outside the table, one below and one above: both must answer 0 rather
    // than read past its ends.
    for (SCase Case : {SCase{SM_CXBORDER, 1}, SCase{SM_CYCAPTION, 19}, SCase{SM_CXVSCROLL, 16},
                       SCase{SM_CXMINTRACK, 112}, SCase{SM_CXSCREEN, 1024}, SCase{-1, 0}, SCase{5000, 0}})
        EXPECT_EQ(Services.GetSystemMetrics(Case.m_iIndex), Case.m_iValue) << Case.m_iIndex;
    EXPECT_EQ(Services.GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(Services.GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(Services.GetSysColor(31), 0u);
    Services.SetSystemMetric(SM_CXBORDER, 3);
    // A colour is kept in its low 24 bits: the top byte 0xFF is dropped, so 0xFF123456 reads back
    // as 0x123456.
    Services.SetSysColor(COLOR_WINDOW, 0xFF123456);
    Services.SetSystemMetric(-3, 9);
    EXPECT_EQ(Services.GetSystemMetrics(SM_CXBORDER), 3);
    EXPECT_EQ(Services.GetSysColor(COLOR_WINDOW), 0x123456u);
    EXPECT_EQ(Services.GetDoubleClickTime(), 500u);

    // Put in effect, it answers for the process until taken out again.
    PlatformServices * pOld = g_SetPlatformServices(&Services);
    EXPECT_EQ(&g_GetPlatformServices(), &Services);
    // Null brings the default services back. This has to happen before the test ends, because
    // Services is a local and the process would keep pointing at it.
    g_SetPlatformServices(nullptr);
    EXPECT_EQ(&g_GetPlatformServices(), pOld);
    // The border set to 3 above belongs to Services alone; the default tables still say 1.
    EXPECT_EQ(g_GetPlatformServices().GetSystemMetrics(SM_CXBORDER), 1);
}

TEST(PlatformServicesTest, ClockIsReplaceable)
{
    PlatformServices Services;
    // Starts 16 below the 32-bit wrap, so adding 0x20 carries the time round to 0x10, which the
    // services must pass on unchanged.
    TSU32            u32Now = 0xFFFFFFF0;
    Services.SetClock(&FixedClock, &u32Now);
    EXPECT_EQ(Services.timeGetTime(), 0xFFFFFFF0u);
    u32Now += 0x20;
    EXPECT_EQ(Services.timeGetTime(), 0x10u);
    // A null function selects the built-in clock even though a user pointer is given.
    Services.SetClock(nullptr, &u32Now);
    TSU32 u32First = Services.timeGetTime();
    // The unsigned difference stays right if the real clock wraps between the two calls; the bound
    // leaves room for a slow machine.
    EXPECT_LE(Services.timeGetTime() - u32First, 1000u);
}

TEST(PlatformServicesTest, KeysOutsideTheTableAreIgnored)
{
    PlatformServices Services;
    Services.SetKeyDown(0x1FF, true);
    // 0x141 & 0xFF is 0x41, so this message presses that key, whereas 0x1FF given directly to
    // SetKeyDown is not reduced to a key.
    Services.UpdateKeyState(WM_KEYDOWN, 0x141, 0); // only the low byte names the key
    EXPECT_EQ(Services.GetKeyState(0x1FF), 0);
    EXPECT_NE(Services.GetAsyncKeyState(0x41), 0);
    Services.ResetKeyState();
    EXPECT_EQ(Services.GetKeyState(0x41), 0);
}

TEST(PlatformServicesTest, ModifiersKeepTheirSides)
{
    PlatformServices Services;
    // Tests only the top bit, which says the key is down now; the other bits of the state may mean
    // something else.
    auto             Down = [&](TSU32 a_u32Key) { return (Services.GetAsyncKeyState(a_u32Key) & 0x8000) != 0; };
    // The plain key names its side by the extended bit (Control, Alt) or the
    // scan code (Shift).
    Services.UpdateKeyState(WM_KEYDOWN, VK_CONTROL, 0x011D0001 | (1 << 24));
    EXPECT_TRUE(Down(VK_RCONTROL));
    EXPECT_FALSE(Down(VK_LCONTROL));
    EXPECT_TRUE(Down(VK_CONTROL));
    // Both Shifts arrive as VK_SHIFT and without the extended bit: scan code 0x2A is the left one,
    // 0x36 the right.
    Services.UpdateKeyState(WM_KEYDOWN, VK_SHIFT, 0x002A0001);
    Services.UpdateKeyState(WM_KEYDOWN, VK_SHIFT, 0x00360001);
    EXPECT_TRUE(Down(VK_LSHIFT));
    EXPECT_TRUE(Down(VK_RSHIFT));
    // The plain key stays down while either side is.
    Services.UpdateKeyState(WM_KEYUP, VK_RSHIFT, 0);
    EXPECT_TRUE(Down(VK_SHIFT));
    Services.UpdateKeyState(WM_KEYUP, VK_SHIFT, 0x002A0001);
    EXPECT_FALSE(Down(VK_SHIFT));
    Services.UpdateKeyState(WM_SYSKEYDOWN, VK_LMENU, 0);
    EXPECT_TRUE(Down(VK_MENU));
    // The extended bit must be here again: it names the right Control pressed at the start.
    // Without it the release would go to the left one and VK_CONTROL would stay down.
    Services.UpdateKeyState(WM_KEYUP, VK_CONTROL, 1 << 24);
    EXPECT_FALSE(Down(VK_CONTROL));
}

TEST(PlatformServicesTest, MessagePumpRunsOneStepWhenSet)
{
    PlatformServices Services;
    EXPECT_FALSE(Services.HasMessagePump());
    // The result tells whether a step was run, so a caller without a pump can notice that nothing
    // happened.
    EXPECT_FALSE(Services.PumpMessage());
    TSI32 iSteps = 0;
    Services.SetMessagePump([](void * a_pUser) { ++*static_cast<TSI32 *>(a_pUser); }, &iSteps);
    EXPECT_TRUE(Services.PumpMessage());
    EXPECT_TRUE(Services.PumpMessage());
    EXPECT_EQ(iSteps, 2);
    // A null function removes the pump whatever the user pointer is, and the count stays at 2.
    Services.SetMessagePump(nullptr, &iSteps);
    EXPECT_FALSE(Services.PumpMessage());
    EXPECT_EQ(iSteps, 2);
}

TEST(SoftGdiTest, ContextStateIsKeptPerSurface)
{
    SoftSurface Surface(4, 4);
    HDC         hDC = Surface.GetHDC();
    EXPECT_EQ(softgdi::GetBkMode(hDC), OPAQUE);
    EXPECT_EQ(softgdi::SetBkMode(hDC, TRANSPARENT), OPAQUE);
    // 7 is no background mode: the call answers 0 and leaves TRANSPARENT in place, as the next
    // line checks.
    EXPECT_EQ(softgdi::SetBkMode(hDC, 7), 0);
    EXPECT_EQ(softgdi::GetBkMode(hDC), TRANSPARENT);
    EXPECT_EQ(softgdi::SetTextColor(hDC, RGB(1, 2, 3)), 0u);
    EXPECT_EQ(softgdi::GetTextColor(hDC), RGB(1, 2, 3));
    EXPECT_EQ(softgdi::SetTextAlign(hDC, 8), TA_LEFT);
    EXPECT_EQ(softgdi::GetDeviceCaps(hDC, LOGPIXELSY), 96);
    EXPECT_EQ(softgdi::GetDeviceCaps(hDC, VERTRES), 4);
    // A colour getter can't use 0 for failure, since 0 is black; GetDeviceCaps can.
    EXPECT_EQ(softgdi::GetTextColor(nullptr), softgdi::CLR_INVALID);
    EXPECT_EQ(softgdi::GetDeviceCaps(nullptr, LOGPIXELSY), 0);
    // The stock font comes back when a selected font is let go of.
    LOGFONTW Font   = {};
    HFONT    hFont  = softgdi::CreateFontIndirectW(&Font);
    // SelectObject returns the object it replaces. Keep it, because it has to be selected again
    // before the font is deleted.
    HGDIOBJ  hStock = softgdi::SelectObject(hDC, hFont);
    EXPECT_EQ(softgdi::SelectObject(hDC, hStock), hFont);
    EXPECT_TRUE(softgdi::DeleteObject(hStock)); // stock objects stay
    EXPECT_EQ(softgdi::SelectObject(hDC, hStock), hStock);
    EXPECT_TRUE(softgdi::DeleteObject(hFont));
    // The deleted font's handle is no longer known, so selecting it fails with null.
    EXPECT_EQ(softgdi::SelectObject(hDC, hFont), nullptr);
    EXPECT_EQ(softgdi::CreateFontIndirectW(nullptr), nullptr);
}

TEST(SoftGdiTest, MulDivRoundsAndReportsOverflow)
{
    struct SCase
    {
        TSI32 m_iA, m_iB, m_iC, m_iResult;
    };
    // Halves round away from zero: 5 * 3 / 2 is 7.5 and gives 8, -7.5 gives -8, while 960 / 72 is
    // 13.33 and gives 13. A zero divisor or a result too large for 32 bits gives -1. In the last
    // case only the product is too large, so it must be formed in a wider type.
    for (SCase Case :
         {SCase{12, 96, 72, 16}, SCase{10, 96, 72, 13}, SCase{5, 3, 2, 8}, SCase{-5, 3, 2, -8}, SCase{5, -3, -2, 8},
          SCase{1, 1, 0, -1}, SCase{INT_MAX, INT_MAX, 1, -1}, SCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX}})
        EXPECT_EQ(softgdi::MulDiv(Case.m_iA, Case.m_iB, Case.m_iC), Case.m_iResult)
            << Case.m_iA << " " << Case.m_iB << " " << Case.m_iC;
}

TEST(SoftGdiTest, HandlesThatWereNeverMadeAreRefused)
{
    // A real, readable address that is no handle: being non-null is not enough to be accepted.
    static int  s_iSomething = 0;
    HDC         hBad         = reinterpret_cast<HDC>(&s_iSomething);
    HBRUSH      hBadBrush    = reinterpret_cast<HBRUSH>(&s_iSomething);
    tagRECT     Rect         = {0, 0, 4, 4};
    SoftSurface Surface(8, 8);
    HBRUSH      hBrush = softgdi::GetSysColorBrush(COLOR_WINDOW);
    EXPECT_EQ(softgdi::FillRect(hBad, &Rect, hBrush), 0);
    EXPECT_EQ(softgdi::FillRect(Surface.GetHDC(), &Rect, hBadBrush), 0);
    EXPECT_EQ(softgdi::FillRect(nullptr, &Rect, hBrush), 0);
    EXPECT_EQ(softgdi::FillRect(Surface.GetHDC(), nullptr, hBrush), 0);
    EXPECT_FALSE(softgdi::DrawFocusRect(hBad, &Rect));
    EXPECT_FALSE(softgdi::DrawFrameControl(hBad, &Rect, DFC_BUTTON, 0));
    EXPECT_FALSE(softgdi::DrawFrameControl(Surface.GetHDC(), &Rect, 9, 0));
    EXPECT_FALSE(softgdi::DrawCaption(nullptr, hBad, &Rect, 0));
    EXPECT_EQ(softgdi::GetSysColorBrush(40), nullptr);

    HBRUSH hSolid = softgdi::CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(softgdi::FillRect(Surface.GetHDC(), &Rect, hSolid), 1);
    // The rectangle's right and bottom are exclusive, so (3, 3) is the last pixel filled. RGB
    // keeps red in the low byte, the surface keeps blue there, and the fill sets alpha to 0xFF.
    EXPECT_EQ(Surface.GetPixel(3, 3), 0xFF010203u);
    EXPECT_TRUE(softgdi::DeleteObject(hSolid));
    EXPECT_FALSE(softgdi::DeleteObject(hSolid));
    EXPECT_EQ(softgdi::FillRect(Surface.GetHDC(), &Rect, hSolid), 0);
    // System brushes stay.
    EXPECT_TRUE(softgdi::DeleteObject(hBrush));
    EXPECT_EQ(softgdi::FillRect(Surface.GetHDC(), &Rect, hBrush), 1);

    HDC hGone;
    {
        // The inner scope ends the surface while its handle value lives on in hGone, which must
        // then no longer lead to a surface.
        SoftSurface Temporary(4, 4);
        hGone = Temporary.GetHDC();
    }
    EXPECT_EQ(SoftSurface::FromHDC(hGone), nullptr);
}

TEST(SoftGdiTest, DrawingIsClippedToTheSurfaceWhateverTheRectangle)
{
    SoftSurface Surface(16, 16, 0xFF000000);
    HBRUSH      hBrush = softgdi::GetSysColorBrush(COLOR_WINDOW);
    // Partly outside, as wide as the type allows (INT_MAX - INT_MIN does not fit in 32 bits),
    // inverted, and running far past the corner. Each still counts as a successful draw.
    for (tagRECT Rect : {tagRECT{-100, -100, 4, 4}, tagRECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, tagRECT{10, 10, 5, 5},
                         tagRECT{12, 12, 100000, 100000}})
    {
        EXPECT_EQ(softgdi::FillRect(Surface.GetHDC(), &Rect, hBrush), 1);
        EXPECT_EQ(softgdi::FrameRect(Surface.GetHDC(), &Rect, hBrush), 1);
        EXPECT_TRUE(softgdi::DrawFocusRect(Surface.GetHDC(), &Rect));
        EXPECT_TRUE(softgdi::DrawFrameControl(Surface.GetHDC(), &Rect, DFC_CAPTION, DFCS_CAPTIONCLOSE));
        EXPECT_TRUE(softgdi::DrawCaption(nullptr, Surface.GetHDC(), &Rect, DC_GRADIENT | DC_ACTIVE));
    }
    // Sizes beyond the limit or below zero make an empty surface.
    for (TSI32 iSize : {-1, 0, SoftSurface::MaxSize + 1, INT_MAX})
    {
        // One bad dimension is enough: the height of 4 is valid, yet the surface is empty.
        SoftSurface Empty(iSize, 4);
        EXPECT_EQ(Empty.GetWidth(), 0);
        tagRECT Rect = {0, 0, 4, 4};
        // An empty surface still has a usable context: filling it succeeds and changes nothing,
        // and a pixel outside it reads as 0.
        EXPECT_EQ(softgdi::FillRect(Empty.GetHDC(), &Rect, hBrush), 1);
        EXPECT_EQ(Empty.GetPixel(0, 0), 0u);
    }
}

TEST(SoftGdiTest, FrameControlsDrawRaisedOrSunkenEdgesWithTheirGlyph)
{
    SoftSurface Raised(16, 16), Sunken(16, 16), Inactive(16, 16);
    tagRECT     Rect = {0, 0, 16, 16};
    // Asserted, since the pixel checks below mean nothing if a control was not drawn.
    ASSERT_TRUE(softgdi::DrawFrameControl(Raised.GetHDC(), &Rect, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    ASSERT_TRUE(softgdi::DrawFrameControl(Sunken.GetHDC(), &Rect, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED));
    ASSERT_TRUE(softgdi::DrawFrameControl(Inactive.GetHDC(), &Rect, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE));
    // Turns a system colour into the surface's pixel format, taking it from the services in
    // effect, so the checks hold whatever the colour table says.
    auto Sys = [](TSI32 a_iIndex) { return softgdi::ToArgb(g_GetPlatformServices().GetSysColor(a_iIndex)); };
    EXPECT_EQ(Raised.GetPixel(0, 0), Sys(COLOR_3DLIGHT));
    EXPECT_EQ(Raised.GetPixel(15, 15), Sys(COLOR_3DDKSHADOW));
    // Pushed, the light and dark edges trade places: shadow at the top left, highlight at the
    // bottom right.
    EXPECT_EQ(Sunken.GetPixel(0, 0), Sys(COLOR_3DSHADOW));
    EXPECT_EQ(Sunken.GetPixel(15, 15), Sys(COLOR_BTNHIGHLIGHT));
    // The cross, centred: in the text colour, greyed when inactive, and one
    // pixel further down and right when pushed.
    EXPECT_EQ(Raised.GetPixel(7, 7), Sys(COLOR_BTNTEXT));
    EXPECT_EQ(Raised.GetPixel(4, 4), Sys(COLOR_BTNTEXT));
    EXPECT_EQ(Inactive.GetPixel(7, 7), Sys(COLOR_GRAYTEXT));
    EXPECT_EQ(Sunken.GetPixel(5, 5), Sys(COLOR_BTNTEXT));
    // The cross's corner has moved from (4, 4) to (5, 5), so its old place shows the button face.
    EXPECT_EQ(Sunken.GetPixel(4, 4), Sys(COLOR_3DFACE));
}
