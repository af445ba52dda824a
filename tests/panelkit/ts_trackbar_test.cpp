// The track bar: position and range messages with their reports, tics, the
// layout of its views, keys and the wheel, held page presses with their
// repeat, thumb drags and the selection channel.
//
// A horizontal track bar 200 x 40 has a thumb of 9 x 22 (from element 8's
// height 22) at y 5, a channel from x 10 to 190, and a span of 171 pixels
// for the thumb's left edge: the pixel of value v is 10 + v x 171 / range.

#include "panelkit/ts_trackbar.h"

#include <climits>

#include "platform/wintypes/ts_wincontrols.h"
#include "ts_guitestsupport.h"

namespace
{
    using SReport = std::pair<TSU32, TSI32>; // code, position

    class TrackBarTest : public CGuiTest
    {
    protected:
        void SetUp() override
        {
            CGuiTest::SetUp();
            m_pModule->LoadDefaultLooks(1);
            m_pParent = Make("p", nullptr, 0, 0, 600, 400);
        }

        IRKGuiWnd2 * Track(TSU32 a_u32Style = 0, TSI32 a_iWidth = 200, TSI32 a_iHeight = 40)
        {
            IRKGuiWnd2 * pWnd = Make("tb", m_pParent, 0, 0, a_iWidth, a_iHeight, WS_CHILD | WS_VISIBLE | a_u32Style, 0,
                                     true, u"TrackBar");
            m_pBar            = static_cast<CRKTrackBar *>(Impl(pWnd));
            m_pLog->Clear();
            return pWnd;
        }

        // The scroll reports the parent received.
        std::vector<SReport> Reports(TSU32 a_u32Message = WM_HSCROLL) const
        {
            std::vector<SReport> arrOut;
            for (SLoggedMessage const & Msg : m_pLog->Of(a_u32Message))
                if (Msg.m_strWnd == "p")
                    arrOut.push_back({LOWORD(Msg.m_wParam), static_cast<TSI16>(HIWORD(Msg.m_wParam))});
            return arrOut;
        }

        LRESULT Send(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0)
        {
            return m_pBar->SendMessageW(a_u32Message, a_wParam, a_lParam);
        }

        tagRECT Thumb()
        {
            tagRECT Rect = {};
            Send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&Rect));
            return Rect;
        }

        void Paint()
        {
            m_pDevice->Clear();
            m_pBar->SendMessageW(WM_PAINT, 0, 0);
        }

        // The device calls that drew the element (any state).
        std::vector<SDeviceCall> Drawn(TSI32 a_iElement, TSI32 a_iState = -1) const
        {
            std::vector<SDeviceCall> arrOut;
            CRKElement *             pElement = m_pBar->GetElementAt(a_iElement);
            for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
                for (TSI32 iState = 0; iState < pElement->StateCount(); ++iState)
                    if ((a_iState < 0 || iState == a_iState) &&
                        Call.m_pObject == static_cast<void const *>(pElement->GetStateImage(iState)))
                    {
                        arrOut.push_back(Call);
                        break;
                    }
            return arrOut;
        }

        void Mouse(TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY)
        {
            Send(a_u32Message, a_u32Message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(a_iX, a_iY));
        }

        IRKGuiWnd2 *  m_pParent = nullptr;
        CRKTrackBar * m_pBar    = nullptr;
    };

    bool operator==(tagRECT const & a_A, tagRECT const & a_B)
    {
        return a_A.left == a_B.left && a_A.top == a_B.top && a_A.right == a_B.right && a_A.bottom == a_B.bottom;
    }
} // namespace

TEST_F(TrackBarTest, NewTrackBarHasItsDefaultsAndLayout)
{
    Track();
    EXPECT_EQ(Send(TBM_GETRANGEMIN), 0);
    EXPECT_EQ(Send(TBM_GETRANGEMAX), 100);
    EXPECT_EQ(Send(TBM_GETPOS), 0);
    EXPECT_EQ(Send(TBM_GETLINESIZE), 1);
    EXPECT_EQ(Send(TBM_GETPAGESIZE), 3);
    EXPECT_EQ(Send(TBM_GETTHUMBLENGTH), 22);
    EXPECT_TRUE(Thumb() == (tagRECT{10, 5, 19, 27}));
    tagRECT Channel = {};
    Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&Channel));
    EXPECT_TRUE(Channel == (tagRECT{10, 9, 190, 13}));
    // Null rectangles are not written.
    EXPECT_EQ(Send(TBM_GETCHANNELRECT, 0, 0), 0);
    EXPECT_EQ(Send(TBM_GETTHUMBRECT, 0, 0), 0);
    EXPECT_EQ(Send(TBM_SETPAGESIZE, 0, 10), 3);
    EXPECT_EQ(Send(TBM_SETLINESIZE, 0, 2), 1);
    EXPECT_EQ(Send(TBM_GETPAGESIZE), 10);
    EXPECT_EQ(Send(TBM_GETLINESIZE), 2);
}

TEST_F(TrackBarTest, PositionAndRangeClampAndReportRealChanges)
{
    Track();
    Send(TBM_SETPOS, 0, 150);
    EXPECT_EQ(Send(TBM_GETPOS), 100);
    EXPECT_EQ(Reports(), (std::vector<SReport>{{TB_THUMBPOSITION, 100}}));
    EXPECT_TRUE(Thumb() == (tagRECT{181, 5, 190, 27}));
    m_pLog->Clear();
    Send(TBM_SETPOS, 0, 100);
    EXPECT_TRUE(Reports().empty());

    // The halves of TBM_SETRANGE are signed 16-bit numbers in either order.
    Send(TBM_SETRANGE, 0, MAKELPARAM(50, 10));
    EXPECT_EQ(Send(TBM_GETRANGEMIN), 10);
    EXPECT_EQ(Send(TBM_GETRANGEMAX), 50);
    EXPECT_EQ(Send(TBM_GETPOS), 50);
    Send(TBM_SETRANGE, 0, MAKELPARAM(-20, -10));
    EXPECT_EQ(Send(TBM_GETRANGEMIN), -20);
    EXPECT_EQ(Send(TBM_GETPOS), -10);
    EXPECT_EQ(Reports(), (std::vector<SReport>{{TB_THUMBPOSITION, 50}, {TB_THUMBPOSITION, -10}}));

    // Full 32-bit ranges: the arithmetic runs in 64 bits.
    Send(TBM_SETRANGEMIN, 0, INT_MIN);
    Send(TBM_SETRANGEMAX, 0, INT_MAX);
    Send(TBM_SETPOS, 0, 0);
    EXPECT_EQ(Thumb().left, 10 + 85);
    Send(TBM_SETPOS, 0, INT_MAX);
    EXPECT_EQ(Thumb().left, 181);
    Send(TBM_SETPOS, 0, INT_MIN);
    EXPECT_EQ(Thumb().left, 10);
}

TEST_F(TrackBarTest, AnEmptyRangePutsTheThumbAtTheStartMargin)
{
    for (TSU32 u32Style : {TSU32(0), TBS_VERT, TBS_ENABLESELRANGE | TBS_AUTOTICKS})
    {
        IRKGuiWnd2 * pWnd = Track(u32Style, 40, 200);
        Send(TBM_SETRANGE, 0, MAKELPARAM(7, 7));
        EXPECT_EQ(Send(TBM_GETPOS), 7);
        tagRECT Rect = Thumb();
        if (u32Style & TBS_VERT)
        {
            EXPECT_EQ(Rect.top, 10);
            EXPECT_EQ(Rect.bottom, 10);
        }
        else
        {
            EXPECT_EQ(Rect.left, 10);
            EXPECT_EQ(Rect.right, 10);
        }
        // Drawing, a drag and a page press see the empty range too.
        Paint();
        Mouse(WM_LBUTTONDOWN, 10, 15);
        Mouse(WM_MOUSEMOVE, 30, 40);
        Mouse(WM_LBUTTONUP, 30, 40);
        EXPECT_EQ(Send(TBM_GETPOS), 7);
        m_pModule->DestroyWnd(pWnd);
    }
}

TEST_F(TrackBarTest, TicsAreAutomaticManualOrNone)
{
    Track(TBS_AUTOTICKS);
    Send(TBM_SETTICFREQ, 10);
    EXPECT_EQ(Send(TBM_GETNUMTICS), 11);
    EXPECT_EQ(Send(TBM_SETTIC, 0, 40), 0);
    Paint();
    std::vector<SDeviceCall> arrTics = Drawn(CRKTrackBar::HTic);
    ASSERT_EQ(arrTics.size(), 11u);
    for (std::size_t Index = 0; Index < arrTics.size(); ++Index)
    {
        // Centred under the thumb at each value, below it.
        TSI32 iPixel = 10 + static_cast<TSI32>(Index) * 10 * 171 / 100;
        EXPECT_EQ(arrTics[Index].m_Rect.GetLeft(), iPixel) << Index;
        EXPECT_EQ(arrTics[Index].m_Rect.GetTop(), 27);
        EXPECT_EQ(arrTics[Index].m_Rect.GetWidth(), 9);
    }
    // A frequency of 0 counts as 1.
    Send(TBM_SETTICFREQ, 0);
    EXPECT_EQ(Send(TBM_GETNUMTICS), 101);
    // Tics closer than a pixel: one per pixel of the span, so a full 32-bit
    // range never makes billions of draws.
    Send(TBM_SETRANGEMIN, 0, INT_MIN);
    Send(TBM_SETRANGEMAX, 0, INT_MAX);
    EXPECT_EQ(Send(TBM_GETNUMTICS), LRESULT(0xFFFFFFFE) / 1 + 2);
    Paint();
    EXPECT_EQ(Drawn(CRKTrackBar::HTic).size(), 172u);

    m_pModule->DestroyWnd(m_pBar);
    Track(TBS_BOTH);
    EXPECT_EQ(Send(TBM_SETTIC, 0, 40), 1);
    EXPECT_EQ(Send(TBM_GETTIC, 0), 40);
    EXPECT_EQ(Send(TBM_GETTIC, 1), -1);
    EXPECT_EQ(Send(TBM_GETTIC, WPARAM(-1)), -1);
    EXPECT_EQ(Send(TBM_GETNUMTICS), 3);
    EXPECT_EQ(Send(TBM_GETTICPOS, 1), 1 * 200 / 3);
    auto const * pTics = reinterpret_cast<TSI32 const *>(Send(TBM_GETPTICS));
    ASSERT_NE(pTics, nullptr);
    EXPECT_EQ(pTics[0], 40);
    // Both sides: above and below the thumb, which moves down by a tic.
    EXPECT_TRUE(Thumb() == (tagRECT{10, 17, 19, 39}));
    Paint();
    EXPECT_EQ(Drawn(CRKTrackBar::HTic).size(), 6u);
    Send(TBM_CLEARTICS);
    EXPECT_EQ(Send(TBM_GETNUMTICS), 2);
    EXPECT_EQ(Send(TBM_GETPTICS), 0);

    m_pModule->DestroyWnd(m_pBar);
    Track(TBS_NOTICKS);
    EXPECT_EQ(Send(TBM_SETTIC, 0, 40), 0);
    EXPECT_EQ(Send(TBM_GETNUMTICS), 0);
    EXPECT_EQ(Send(TBM_GETTICPOS, 0), -1);
    Paint();
    EXPECT_TRUE(Drawn(CRKTrackBar::HTic).empty());
}

TEST_F(TrackBarTest, KeysStepByLinesAndPagesAndEndTheTrackOnRelease)
{
    Track();
    Send(TBM_SETPOS, 0, 98);
    m_pLog->Clear();
    EXPECT_EQ(Send(WM_KEYDOWN, VK_NEXT), 0);
    EXPECT_EQ(Send(TBM_GETPOS), 100);
    EXPECT_EQ(Send(WM_KEYUP, VK_NEXT), 0);
    EXPECT_EQ(Reports(), (std::vector<SReport>{{TB_THUMBPOSITION, 100}, {TB_PAGEDOWN, 100}, {TB_ENDTRACK, 100}}));

    // Line moves use the line size.
    Send(TBM_SETLINESIZE, 0, 5);
    m_pLog->Clear();
    Send(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(Send(TBM_GETPOS), 95);
    m_Services.SetKeyDown(VK_RCONTROL, true);
    Send(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Send(TBM_GETPOS), 92);
    m_Services.SetKeyDown(VK_RCONTROL, false);
    Send(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(Send(TBM_GETPOS), 0);
    Send(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Send(TBM_GETPOS), 5);
    Send(WM_KEYDOWN, VK_END);
    EXPECT_EQ(Send(TBM_GETPOS), 100);
    Send(WM_KEYDOWN, VK_PRIOR);
    EXPECT_EQ(Reports().back(), (SReport{TB_PAGEUP, 97}));
    EXPECT_EQ(Send(WM_KEYDOWN, VK_SPACE), -1);
    EXPECT_EQ(Send(WM_KEYUP, VK_SPACE), -1);

    // The left Ctrl key as the host's input reports it: VK_CONTROL without
    // the extended bit.
    LRESULT lResult = -1;
    m_pBar->SetFocus();
    m_pModule->ProcessMessage(WM_KEYDOWN, VK_CONTROL, 0, &lResult);
    m_pModule->ProcessMessage(WM_KEYDOWN, VK_RIGHT, 0, &lResult);
    m_pModule->ProcessMessage(WM_KEYUP, VK_CONTROL, 0, &lResult);
    EXPECT_EQ(Send(TBM_GETPOS), 100);
    EXPECT_EQ(Reports().back(), (SReport{TB_PAGEDOWN, 100}));

    // A negative page size moves the other way, within the range.
    Send(TBM_SETPAGESIZE, 0, -30);
    Send(TBM_SETPOS, 0, 50);
    Send(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(Send(TBM_GETPOS), 20);
    Send(WM_KEYDOWN, VK_PRIOR);
    Send(WM_KEYDOWN, VK_PRIOR);
    Send(WM_KEYDOWN, VK_PRIOR);
    EXPECT_EQ(Send(TBM_GETPOS), 100);
}

TEST_F(TrackBarTest, WheelTurnsStepOneLine)
{
    Track();
    Send(TBM_SETPOS, 0, 50);
    struct SCase
    {
        TSI16 m_iDelta;
        TSI32 m_iPosition;
    };
    // A turn away from the user moves toward the minimum; a part turn
    // counts as none, which steps toward the maximum.
    for (SCase const & Case : {SCase{120, 49}, {-120, 50}, {60, 51}, {-240, 52}, {360, 51}})
    {
        EXPECT_EQ(Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<TSU16>(Case.m_iDelta))), 0);
        EXPECT_EQ(Send(TBM_GETPOS), Case.m_iPosition) << Case.m_iDelta;
    }
    // Ignored while a press is held (here on the thumb).
    Mouse(WM_LBUTTONDOWN, 100, 10);
    ASSERT_TRUE(m_pBar->IsDragging());
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
    EXPECT_EQ(Send(TBM_GETPOS), 51);
    Mouse(WM_LBUTTONUP, 100, 10);
}

TEST_F(TrackBarTest, HeldPagePressRepeatsAfterTheDelayUntilTheThumbCoversThePoint)
{
    Track();
    m_Services.SetKeyboardDelay(1);  // 500 ms
    m_Services.SetKeyboardSpeed(31); // 80 ms
    Mouse(WM_LBUTTONDOWN, 100, 10);
    EXPECT_EQ(m_pBar->GetPressPart(), CRKTrackBar::EPart_PageDown);
    EXPECT_EQ(Module()->GetCapture(), Impl(m_pBar));
    EXPECT_EQ(Send(TBM_GETPOS), 3);
    // The pressed part after the thumb shows pushed; as the hover window the
    // track bar shows it hot instead.
    CRKElement * pChannel = m_pBar->GetElementAt(CRKTrackBar::HChannel);
    Paint();
    std::vector<SDeviceCall> arrChannel = Drawn(CRKTrackBar::HChannel);
    ASSERT_EQ(arrChannel.size(), 2u);
    EXPECT_EQ(arrChannel[0].m_pObject, pChannel->GetStateImage(0));
    EXPECT_EQ(arrChannel[1].m_pObject, pChannel->GetStateImage(2));
    EXPECT_EQ(arrChannel[0].m_Rect.GetRight(), 10 + 3 * 171 / 100 + 4);
    Module()->SetHover(m_pBar);
    Paint();
    EXPECT_EQ(Drawn(CRKTrackBar::HChannel)[1].m_pObject, pChannel->GetStateImage(1));
    Module()->SetHover(nullptr);

    m_u32Now += 499;
    Paint();
    EXPECT_EQ(Send(TBM_GETPOS), 3);
    m_u32Now += 1;
    Paint();
    EXPECT_EQ(Send(TBM_GETPOS), 6);
    EXPECT_EQ(m_pBar->GetRepeatPhase(), 2);
    m_u32Now += 79;
    Paint();
    EXPECT_EQ(Send(TBM_GETPOS), 6);
    m_u32Now += 1;
    Paint();
    EXPECT_EQ(Send(TBM_GETPOS), 9);
    for (TSI32 i = 0; i < 100; ++i)
    {
        m_u32Now += 80;
        Paint();
    }
    // The thumb's span covers x 100 from position 48 on.
    EXPECT_EQ(Send(TBM_GETPOS), 48);
    EXPECT_EQ(m_pBar->GetPressPart(), CRKTrackBar::EPart_None);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    EXPECT_EQ(Reports().back(), (SReport{TB_PAGEDOWN, 48}));
    m_pLog->Clear();
    Mouse(WM_LBUTTONUP, 100, 10);
    EXPECT_EQ(Reports(), (std::vector<SReport>{{TB_ENDTRACK, 48}}));

    // A keyboard speed of 0 repeats every 2.5 seconds instead of dividing
    // by zero.
    m_Services.SetKeyboardSpeed(0);
    Mouse(WM_LBUTTONDOWN, 15, 10 + 20);
    Mouse(WM_LBUTTONUP, 15, 30);
    Mouse(WM_LBUTTONDOWN, 20, 10);
    EXPECT_EQ(Send(TBM_GETPOS), 45);
    m_u32Now += 500;
    Paint();
    EXPECT_EQ(Send(TBM_GETPOS), 42);
    m_u32Now += 2499;
    Paint();
    EXPECT_EQ(Send(TBM_GETPOS), 42);
    m_u32Now += 1;
    Paint();
    EXPECT_EQ(Send(TBM_GETPOS), 39);
    Mouse(WM_LBUTTONUP, 20, 10);
}

TEST_F(TrackBarTest, DraggingTheThumbTracksWithoutLayout)
{
    Track();
    Send(TBM_SETRANGE, 0, MAKELPARAM(0, 171));
    Mouse(WM_LBUTTONDOWN, 12, 10);
    ASSERT_TRUE(m_pBar->IsDragging());
    Mouse(WM_MOUSEMOVE, 12 + 40, 10);
    EXPECT_EQ(Send(TBM_GETPOS), 40);
    EXPECT_EQ(Reports(), (std::vector<SReport>{{TB_THUMBTRACK, 40}}));
    // The laid-out thumb stays; the drawn one is shifted.
    EXPECT_EQ(Thumb().left, 10);
    Mouse(WM_MOUSEMOVE, 12 + 40, 300);
    EXPECT_EQ(m_pBar->GetDragOffset().GetX(), 40);
    Paint();
    std::vector<SDeviceCall> arrThumb = Drawn(CRKTrackBar::HThumb);
    ASSERT_EQ(arrThumb.size(), 1u);
    EXPECT_EQ(arrThumb[0].m_Rect.GetLeft(), 50);
    // Outside the thumb's band the pushed look gives way to the hot one.
    EXPECT_EQ(arrThumb[0].m_pObject, m_pBar->GetElementAt(CRKTrackBar::HThumb)->GetStateImage(1));
    // Beyond the end the value stops at the maximum.
    Mouse(WM_MOUSEMOVE, 500, 10);
    EXPECT_EQ(Send(TBM_GETPOS), 171);
    m_pLog->Clear();
    Mouse(WM_LBUTTONUP, 500, 10);
    EXPECT_EQ(Reports(), (std::vector<SReport>{{TB_ENDTRACK, 171}}));
    EXPECT_EQ(Thumb().left, 181);
    EXPECT_FALSE(m_pBar->IsDragging());
}

TEST_F(TrackBarTest, SelectionRangeViewShowsTheSelection)
{
    Track(TBS_ENABLESELRANGE | TBS_TOP);
    Send(TBM_SETSEL, 1, MAKELPARAM(-20, 200));
    EXPECT_EQ(Send(TBM_GETSELSTART), 0);
    EXPECT_EQ(Send(TBM_GETSELEND), 100);
    // The end never comes before the start as given.
    Send(TBM_SETSEL, 1, MAKELPARAM(60, 20));
    EXPECT_EQ(Send(TBM_GETSELSTART), 60);
    EXPECT_EQ(Send(TBM_GETSELEND), 60);
    Send(TBM_SETSEL, 1, MAKELPARAM(20, 60));
    Paint();
    std::vector<SDeviceCall> arrChannel = Drawn(CRKTrackBar::HRangeChannel);
    ASSERT_EQ(arrChannel.size(), 3u);
    CRKElement * pElement = m_pBar->GetElementAt(CRKTrackBar::HRangeChannel);
    EXPECT_EQ(arrChannel[1].m_pObject, pElement->GetStateImage(1));
    EXPECT_EQ(arrChannel[1].m_Rect.GetLeft(), 10 + 20 * 171 / 100);
    EXPECT_EQ(arrChannel[1].m_Rect.GetRight(), 10 + 60 * 171 / 100);
    // Tics above: the channel is three quarters of the thumb, at its bottom.
    tagRECT Channel = {};
    Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&Channel));
    EXPECT_TRUE(Channel == (tagRECT{10, 5 + 12 + 22 - 16, 190, 5 + 12 + 22}));
    // One by one the ends are stored as given.
    Send(TBM_SETSELSTART, 0, -500);
    EXPECT_EQ(Send(TBM_GETSELSTART), -500);
    Send(TBM_CLEARSEL);
    EXPECT_EQ(Send(TBM_GETSELSTART), 0);
    EXPECT_EQ(Send(TBM_GETSELEND), 0);
    Paint();
    EXPECT_EQ(Drawn(CRKTrackBar::HRangeChannel).size(), 1u);
}

TEST_F(TrackBarTest, VerticalBarsReportVerticallyAndFixedThumbsTakeTheirLength)
{
    Track(TBS_VERT | TBS_FIXEDLENGTH, 40, 200);
    Send(TBM_SETTHUMBLENGTH, 2);
    EXPECT_EQ(Send(TBM_GETTHUMBLENGTH), 4);
    Send(TBM_SETTHUMBLENGTH, 30);
    EXPECT_TRUE(Thumb() == (tagRECT{5, 10, 35, 23}));
    Send(WM_KEYDOWN, VK_DOWN);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Reports(WM_VSCROLL).back(), (SReport{TB_LINEDOWN, 1}));
    EXPECT_EQ(m_pBar->GetStyle(), WS_VISIBLE | TBS_VERT | TBS_FIXEDLENGTH);

    // The style change takes another view and a new layout.
    EXPECT_TRUE(m_pBar->ModifyStyle(TBS_VERT | TBS_FIXEDLENGTH, 0, 0));
    EXPECT_EQ(Send(TBM_GETTHUMBLENGTH), 22);
    EXPECT_EQ(Thumb().bottom - Thumb().top, 22);
    Send(TBM_SETTHUMBLENGTH, 30);
    EXPECT_EQ(Send(TBM_GETTHUMBLENGTH), 22);

    // Buddies are kept while they live.
    IRKGuiWnd2 * pBuddy = Make("buddy", m_pParent, 0, 50, 10, 10);
    EXPECT_EQ(Send(TBM_SETBUDDY, 1, AsParam(pBuddy)), 0);
    EXPECT_EQ(Send(TBM_GETBUDDY, 1), AsParam(pBuddy));
    EXPECT_EQ(Send(TBM_GETBUDDY, 0), 0);
    EXPECT_EQ(Send(TBM_SETBUDDY, 1, 0x1234), AsParam(pBuddy));
    EXPECT_EQ(Send(TBM_GETBUDDY, 1), 0);
    Send(TBM_SETBUDDY, 0, AsParam(pBuddy));
    m_pModule->DestroyWnd(pBuddy);
    EXPECT_EQ(Send(TBM_GETBUDDY, 0), 0);
}

TEST_F(TrackBarTest, APixelMapsToTheNearestValue)
{
    // Range 0 ... 10 over 171 pixels: values stand 17.1 pixels apart, value
    // 4 at pixel 78 and 5 at 95, so the thumb's edge at 88 is nearer 5.
    Track();
    Send(TBM_SETRANGE, 0, MAKELPARAM(0, 10));
    struct SCase
    {
        TSI32 m_iEdge;
        TSI32 m_iValue;
    };
    for (SCase const & Case : {SCase{86, 4}, {88, 5}, {95, 5}, {10, 0}, {2, 0}, {300, 10}})
    {
        Send(TBM_SETPOS, 0, 0);
        Mouse(WM_LBUTTONDOWN, 12, 10);
        Mouse(WM_MOUSEMOVE, 12 + Case.m_iEdge - 10, 10);
        EXPECT_EQ(Send(TBM_GETPOS), Case.m_iValue) << Case.m_iEdge;
        Mouse(WM_LBUTTONUP, 12, 10);
    }
}
