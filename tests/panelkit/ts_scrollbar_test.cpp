// The scroll bar: its messages and range rules, geometry and hit parts,
// presses with repeats driven by painting, thumb drags, keys, the wheel and
// the notifications it sends.

#include <climits>

#include "panelkit/ts_scrollbar.h"
#include "ts_guitestsupport.h"

namespace
{
    struct SNotice
    {
        TSU32  m_u32Message;
        TSU32  m_u32Code;
        TSU32  m_u32Value;
        LPARAM m_lParam;
    };
} // namespace

class ScrollBarTest : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Services.SetKeyboardDelay(1);  // first repeat after 500 ms
        m_Services.SetKeyboardSpeed(31); // then every 80 ms
        m_pParent = Make("parent", nullptr, 0, 0, 400, 300);
        m_pBar    = MakeBar(WS_CHILD | WS_VISIBLE, 200, 16);
        // The parent records every notification; when it answers them
        // itself, they are not reflected back to the bar.
        m_pLog->m_fnHook = [this](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM a_wParam,
                                  LPARAM a_lParam) -> std::optional<LRESULT>
        {
            if (a_pWnd != m_pParent || (a_u32Msg != WM_HSCROLL && a_u32Msg != WM_VSCROLL))
                return std::nullopt;
            m_arrNotices.push_back({a_u32Msg, LOWORD(a_wParam), HIWORD(a_wParam), a_lParam});
            if (m_bParentAnswers)
                return 0;
            return std::nullopt;
        };
    }

    // A bar control at (10, 10) of the parent.
    IRKGuiWnd2 * MakeBar(TSU32 a_u32Style, TSI32 a_iWidth, TSI32 a_iHeight, std::string const & a_strName = "bar")
    {
        return Make(a_strName, m_pParent, 10, 10, a_iWidth, a_iHeight, a_u32Style, 0, true, u"ScrollBar");
    }
    CRKScrollBar * Bar(IRKGuiWnd2 * a_pWnd = nullptr) const
    {
        return static_cast<CRKScrollBar *>(a_pWnd ? a_pWnd : m_pBar);
    }
    LRESULT Send(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0)
    {
        return m_pBar->SendMessageW(a_u32Message, a_wParam, a_lParam);
    }
    // A mouse message at a point of the bar.
    void BarMouse(TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY = 8)
    {
        Mouse(a_u32Message, 10 + a_iX, 10 + a_iY, a_u32Message == WM_LBUTTONUP ? 0 : MK_LBUTTON);
    }
    // Lets time pass, then paints (which runs the repeats).
    void PaintAfter(TSU32 a_u32Milliseconds)
    {
        m_u32Now += a_u32Milliseconds;
        m_pModule->Draw(nullptr);
    }
    std::vector<TSU32> Codes() const
    {
        std::vector<TSU32> arrOut;
        for (SNotice const & Notice : m_arrNotices)
            arrOut.push_back(Notice.m_u32Code);
        return arrOut;
    }

    IRKGuiWnd2 *         m_pParent        = nullptr;
    IRKGuiWnd2 *         m_pBar           = nullptr;
    bool                 m_bParentAnswers = false;
    std::vector<SNotice> m_arrNotices;
};

TEST_F(ScrollBarTest, PositionMessagesClampAndAnswerThePreviousPosition)
{
    EXPECT_EQ(Send(SBM_GETPOS), 0);
    TSI32 iMin = -1, iMax = -1;
    EXPECT_EQ(Send(SBM_GETRANGE, reinterpret_cast<WPARAM>(&iMin), reinterpret_cast<LPARAM>(&iMax)), 0);
    EXPECT_EQ(iMin, 0);
    EXPECT_EQ(iMax, 100);
    EXPECT_EQ(Bar()->GetPage(), 10u);
    EXPECT_EQ(Bar()->GetLastPosition(), 91);

    struct SCase
    {
        TSI32 m_iNew;
        TSI32 m_iAnswer;
        TSI32 m_iStored;
    };
    // The answer is the old position when it changed, else 0.
    for (SCase Case : {SCase{95, 0, 91}, SCase{95, 0, 91}, SCase{20, 91, 20}, SCase{20, 0, 20}, SCase{-5, 20, 0},
                       SCase{INT_MAX, 0, 91}, SCase{INT_MIN, 91, 0}})
    {
        EXPECT_EQ(Send(SBM_SETPOS, static_cast<WPARAM>(static_cast<TSU32>(Case.m_iNew))), Case.m_iAnswer)
            << Case.m_iNew;
        EXPECT_EQ(Send(SBM_GETPOS), Case.m_iStored) << Case.m_iNew;
    }

    // Bounds in either order; the position follows into the new range.
    Send(SBM_SETPOS, 30);
    EXPECT_EQ(Send(SBM_SETRANGE, 50, 10), 0);
    Send(SBM_GETRANGE, reinterpret_cast<WPARAM>(&iMin), reinterpret_cast<LPARAM>(&iMax));
    EXPECT_EQ(iMin, 10);
    EXPECT_EQ(iMax, 50);
    EXPECT_EQ(Send(SBM_SETRANGE, 60, 55), 30);
    EXPECT_EQ(Send(SBM_GETPOS), 55);
    // The same range again changes nothing and answers the position.
    EXPECT_EQ(Send(SBM_SETRANGE, 55, 60), 55);
    // Null pointers are never written to.
    EXPECT_EQ(Send(SBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&iMax)), 0);
    EXPECT_EQ(Send(SBM_GETRANGE, reinterpret_cast<WPARAM>(&iMin), 0), 0);
    EXPECT_EQ(iMin, 10);
}

TEST_F(ScrollBarTest, ScrollInformationSetsRangePageAndVisibility)
{
    tagUI_SCROLLINFO Info = {sizeof(Info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 40, 500, 38, 0};
    // The page is cut to the range length as measured with the old page.
    EXPECT_EQ(Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info)), 0);
    EXPECT_EQ(Bar()->GetPage(), 41u);
    EXPECT_EQ(Bar()->GetLastPosition(), 0);
    // Page 41 is not below the maximum 40: without SIF_DISABLENOSCROLL the
    // bar hides, and the parent lays out again.
    EXPECT_FALSE(m_pBar->IsWindowVisible());
    m_pLog->Clear();
    Info = {sizeof(Info), SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 0, 4, 38, 99};
    EXPECT_EQ(Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info)), 37);
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    EXPECT_TRUE(m_pBar->IsWindowEnabled());
    EXPECT_EQ(Bar()->GetTrackPosition(), 37);
    EXPECT_EQ(m_pLog->Trace({WM_NCCALCSIZE}), (std::vector<std::string>{"parent:0x83"}));

    // With SIF_DISABLENOSCROLL an unneeded bar stays, disabled.
    Info = {sizeof(Info), SIF_RANGE | SIF_DISABLENOSCROLL, 0, 3, 0, 0, 0};
    Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    EXPECT_FALSE(m_pBar->IsWindowEnabled());
    EXPECT_TRUE(Bar()->IsDisableNoScroll());

    tagUI_SCROLLINFO Out = {sizeof(Out), SIF_RANGE | SIF_PAGE, -1, -1, 99, -1, -1};
    EXPECT_EQ(Send(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Out)), 1);
    EXPECT_EQ(Out.nMax, 3);
    EXPECT_EQ(Out.nPage, 4u);
    EXPECT_EQ(Out.nPos, -1); // not asked for
    // Null records are ignored.
    EXPECT_EQ(Send(SBM_GETSCROLLINFO, 0, 0), 0);
    EXPECT_EQ(Send(SBM_SETSCROLLINFO, 0, 0), Bar()->GetPosition());
    // The interface speaks only of the bar itself.
    EXPECT_TRUE(m_pBar->GetScrollInfo(SB_CTL, &Out));
    EXPECT_FALSE(m_pBar->GetScrollInfo(SB_VERT, &Out));
    EXPECT_FALSE(m_pBar->SetScrollInfo(SB_HORZ, &Info));
    EXPECT_FALSE(m_pBar->EnableScrollBar(SB_BOTH, ESB_DISABLE_BOTH));
    EXPECT_FALSE(m_pBar->ShowScrollBar(SB_VERT, false));
    EXPECT_EQ(m_pBar->GetScrollBar(SB_CTL), nullptr);
}

TEST_F(ScrollBarTest, GeometryFollowsRangePageAndSize)
{
    // A 200 x 16 bar: arrows of 16 at both ends, a track of 168.
    SRKBarBox Track = Bar()->GetTrack();
    EXPECT_EQ(Track.m_iX, 16);
    EXPECT_EQ(Track.m_iWidth, 168);
    EXPECT_EQ(Track.m_iHeight, 16);
    // The thumb is page / range length of the track, at least 16 long.
    EXPECT_EQ(Bar()->GetThumb().m_iWidth, 16);
    tagUI_SCROLLINFO Info = {sizeof(Info), SIF_PAGE, 0, 0, 50, 0, 0};
    Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Bar()->GetThumb().m_iWidth, 168 * 50 / 101);
    // At the last position the thumb still lies in the track.
    Send(SBM_SETPOS, 100);
    EXPECT_EQ(Send(SBM_GETPOS), 51);
    EXPECT_LE(Bar()->GetThumb().m_iX + Bar()->GetThumb().m_iWidth, 16 + 168);

    struct SCase
    {
        TSI32 m_iPosition;
        TSI32 m_iX;
        TSI32 m_iPart;
    };
    Info = {sizeof(Info), SIF_PAGE | SIF_POS, 0, 0, 10, 0, 0};
    for (SCase Case : {SCase{0, 5, CRKScrollBar::PartFirstArrow}, SCase{0, 20, CRKScrollBar::PartThumb},
                       SCase{0, 32, CRKScrollBar::PartThumb}, SCase{0, 33, CRKScrollBar::PartPageAfter},
                       SCase{0, 190, CRKScrollBar::PartSecondArrow}, SCase{50, 40, CRKScrollBar::PartPageBefore},
                       SCase{50, 99, CRKScrollBar::PartThumb}, SCase{50, 183, CRKScrollBar::PartPageAfter},
                       SCase{50, 184, CRKScrollBar::PartSecondArrow}})
    {
        Info.nPos = Case.m_iPosition;
        Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info));
        EXPECT_EQ(Bar()->GetView()->HitTest(Case.m_iX, 8), Case.m_iPart) << Case.m_iPosition << "@" << Case.m_iX;
    }
    // Arrows switched off are hit as nothing.
    EXPECT_TRUE(m_pBar->EnableScrollBar(SB_CTL, ESB_DISABLE_LTUP));
    EXPECT_EQ(Bar()->GetView()->HitTest(5, 8), CRKScrollBar::PartNone);
    EXPECT_EQ(Bar()->GetView()->HitTest(190, 8), CRKScrollBar::PartSecondArrow);

    // A vertical bar measures along its height.
    IRKGuiWnd2 * pVertical = MakeBar(WS_CHILD | WS_VISIBLE | SBS_VERT, 16, 120, "vertical");
    Track                  = Bar(pVertical)->GetTrack();
    EXPECT_EQ(Track.m_iY, 16);
    EXPECT_EQ(Track.m_iHeight, 88);
    EXPECT_EQ(Bar(pVertical)->GetView()->HitTest(8, 110), CRKScrollBar::PartSecondArrow);

    // Page 0 and an empty range: no thumb length, every pixel the minimum.
    Info = {sizeof(Info), SIF_RANGE | SIF_PAGE, 7, 7, 0, 0, 0};
    Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Bar()->GetRangeLength(), 0);
    EXPECT_EQ(Bar()->GetView()->ThumbLength(), 0);
    EXPECT_EQ(Bar()->GetView()->PixelToPos(150), 7);
    EXPECT_EQ(Bar()->GetView()->PosToPixel(7), 16);
}

TEST_F(ScrollBarTest, RangesOfTheFullThirtyTwoBitsNeitherOverflowNorDivideByZero)
{
    tagUI_SCROLLINFO Info = {sizeof(Info), SIF_RANGE | SIF_PAGE | SIF_POS, INT_MAX, INT_MIN, 1, INT_MAX, 0};
    EXPECT_EQ(Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info)), INT_MAX);
    EXPECT_EQ(Bar()->GetRangeLength(), 4294967296LL);
    EXPECT_EQ(Bar()->GetLastPosition(), INT_MAX);
    CRKScrollBarView * pView = Bar()->GetView();
    EXPECT_EQ(pView->PosToPixel(INT_MIN), 16);
    EXPECT_EQ(pView->PixelToPos(16), INT_MIN);
    EXPECT_EQ(pView->PixelToPos(16 + 168), INT_MAX);
    EXPECT_EQ(pView->PixelToPos(INT_MAX), INT_MAX);
    EXPECT_EQ(pView->PixelToPos(INT_MIN), INT_MIN);
    EXPECT_EQ(pView->ThumbLength(), 0);
    SRKBarBox Thumb = Bar()->GetThumb();
    EXPECT_EQ(Thumb.m_iX + Thumb.m_iWidth, 16 + 168);

    // The largest page: the page is kept within the range length.
    Info = {sizeof(Info), SIF_PAGE | SIF_POS, 0, 0, 0xFFFFFFFF, 0, 0};
    Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Bar()->GetPage(), 0xFFFFFFFFu);
    EXPECT_EQ(Bar()->GetLastPosition(), INT_MIN + 1);
    EXPECT_EQ(pView->ThumbLength(), 167);

    // Stepping at the ends clamps.
    m_bParentAnswers = false;
    Send(SBM_SETPOS, static_cast<WPARAM>(static_cast<TSU32>(INT_MIN)));
    m_pBar->SendMessageW(WM_KEYDOWN, VK_PRIOR, 0);
    m_pBar->SendMessageW(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(Send(SBM_GETPOS), INT_MIN);
}

TEST_F(ScrollBarTest, PageRepeatsUntilTheThumbCoversThePressPoint)
{
    // The parent does not answer: each step comes back to the bar, which
    // moves itself a page.
    BarMouse(WM_LBUTTONDOWN, 150);
    EXPECT_EQ(Codes(), (std::vector<TSU32>{SB_PAGEDOWN}));
    EXPECT_EQ(Send(SBM_GETPOS), 10);
    EXPECT_EQ(Module()->GetCapture(), Impl(m_pBar));
    // Nothing before the keyboard delay.
    PaintAfter(499);
    EXPECT_EQ(Codes().size(), 1u);
    PaintAfter(1);
    EXPECT_EQ(Codes().size(), 2u);
    for (TSI32 i = 0; i < 20; ++i)
        PaintAfter(80);
    // Page by page the thumb reached x = 150 at position 80, and the press
    // ended by itself.
    EXPECT_EQ(Codes(), std::vector<TSU32>(8, SB_PAGEDOWN));
    EXPECT_EQ(Send(SBM_GETPOS), 80);
    EXPECT_EQ(Bar()->GetPressedPart(), CRKScrollBar::PartNone);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    BarMouse(WM_LBUTTONUP, 150);
    EXPECT_EQ(Codes().back(), SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, RepeatRateFollowsTheKeyboardSettings)
{
    struct SCase
    {
        TSU32 m_u32Delay, m_u32Speed;
        TSU32 m_u32First, m_u32Interval;
    };
    // A speed of 0 repeats every 2500 ms instead of dividing by zero.
    for (SCase Case : {SCase{0, 0, 250, 2500}, SCase{3, 31, 1000, 80}, SCase{1, 5, 500, 500}, SCase{0, 2500, 250, 1}})
    {
        m_Services.SetKeyboardDelay(Case.m_u32Delay);
        m_Services.SetKeyboardSpeed(Case.m_u32Speed);
        m_bParentAnswers = true;
        m_arrNotices.clear();
        BarMouse(WM_LBUTTONDOWN, 195);
        ASSERT_EQ(Codes(), (std::vector<TSU32>{SB_LINEDOWN}));
        PaintAfter(Case.m_u32First - 1);
        EXPECT_EQ(m_arrNotices.size(), 1u) << Case.m_u32Speed;
        PaintAfter(1);
        EXPECT_EQ(m_arrNotices.size(), 2u) << Case.m_u32Speed;
        PaintAfter(Case.m_u32Interval - 1);
        EXPECT_EQ(m_arrNotices.size(), 2u) << Case.m_u32Speed;
        PaintAfter(1);
        EXPECT_EQ(m_arrNotices.size(), 3u) << Case.m_u32Speed;
        BarMouse(WM_LBUTTONUP, 195);
        PaintAfter(100000);
        EXPECT_EQ(Codes(), (std::vector<TSU32>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    }
}

TEST_F(ScrollBarTest, ThumbDragReportsTrackPositionsNeverThumbPosition)
{
    BarMouse(WM_LBUTTONDOWN, 20);
    EXPECT_TRUE(m_arrNotices.empty());
    BarMouse(WM_MOUSEMOVE, 120);
    BarMouse(WM_MOUSEMOVE, 120); // no change, no report
    BarMouse(WM_MOUSEMOVE, 400); // far past the end: the last position
    BarMouse(WM_LBUTTONUP, 400);
    EXPECT_EQ(Codes(), (std::vector<TSU32>{SB_THUMBTRACK, SB_THUMBTRACK, SB_ENDSCROLL}));
    EXPECT_EQ(m_arrNotices[0].m_u32Value, 100u * 101 / 168);
    EXPECT_EQ(m_arrNotices[1].m_u32Value, 91u);
    // Unanswered, the track reports came back and moved the bar.
    EXPECT_EQ(Send(SBM_GETPOS), 91);
    EXPECT_EQ(Bar()->GetTrackPosition(), 0);
    for (SNotice const & Notice : m_arrNotices)
    {
        EXPECT_EQ(Notice.m_u32Message, WM_HSCROLL);
        EXPECT_EQ(Notice.m_lParam, AsParam(m_pBar));
    }

    // Moving the held button onto another part starts a press there.
    m_arrNotices.clear();
    Send(SBM_SETPOS, 0);
    BarMouse(WM_LBUTTONDOWN, 5);
    BarMouse(WM_MOUSEMOVE, 195);
    BarMouse(WM_LBUTTONUP, 195);
    EXPECT_EQ(Codes(), (std::vector<TSU32>{SB_LINEUP, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, KeysAndTheWheelStep)
{
    m_bParentAnswers = true;
    struct SCase
    {
        TSU32 m_u32Key;
        bool  m_bControl;
        TSU32 m_u32Code;
    };
    for (SCase Case :
         {SCase{VK_PRIOR, false, SB_PAGEUP}, SCase{VK_NEXT, false, SB_PAGEDOWN}, SCase{VK_END, false, SB_BOTTOM},
          SCase{VK_HOME, false, SB_TOP}, SCase{VK_LEFT, false, SB_LINEUP}, SCase{VK_UP, false, SB_LINEUP},
          SCase{VK_RIGHT, false, SB_LINEDOWN}, SCase{VK_DOWN, false, SB_LINEDOWN}, SCase{VK_LEFT, true, SB_PAGEUP},
          SCase{VK_DOWN, true, SB_PAGEDOWN}})
    {
        m_arrNotices.clear();
        m_Services.SetKeyDown(VK_RCONTROL, Case.m_bControl);
        EXPECT_EQ(m_pBar->SendMessageW(WM_KEYDOWN, Case.m_u32Key, 0), 0);
        EXPECT_EQ(Codes(), (std::vector<TSU32>{Case.m_u32Code})) << Case.m_u32Key << Case.m_bControl;
    }
    m_Services.SetKeyDown(VK_RCONTROL, false);
    m_arrNotices.clear();
    EXPECT_EQ(m_pBar->SendMessageW(WM_KEYDOWN, 'A', 0), -1);
    EXPECT_EQ(m_pBar->SendMessageW(WM_KEYUP, VK_LEFT, 0), 0);
    EXPECT_EQ(m_pBar->SendMessageW(WM_KEYUP, 'A', 0), -1);
    EXPECT_EQ(Codes(), (std::vector<TSU32>{SB_ENDSCROLL}));

    struct SWheel
    {
        TSI32 m_iDelta;
        TSU32 m_u32Code;
    };
    // A delta below one notch counts as backward.
    for (SWheel Case :
         {SWheel{60, SB_LINEDOWN}, SWheel{120, SB_LINEUP}, SWheel{-240, SB_LINEDOWN}, SWheel{0, SB_LINEDOWN}})
    {
        m_arrNotices.clear();
        EXPECT_EQ(m_pBar->SendMessageW(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<TSU32>(Case.m_iDelta)), 0), 0);
        EXPECT_EQ(Codes(), std::vector<TSU32>(3, Case.m_u32Code)) << Case.m_iDelta;
    }
    // While a part is held the wheel does nothing, but is taken.
    BarMouse(WM_LBUTTONDOWN, 195);
    m_arrNotices.clear();
    EXPECT_EQ(m_pBar->SendMessageW(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 0);
    EXPECT_TRUE(m_arrNotices.empty());
    BarMouse(WM_LBUTTONUP, 195);
}

TEST_F(ScrollBarTest, NotificationsCarryTheLowWordOfThePosition)
{
    m_bParentAnswers      = true;
    tagUI_SCROLLINFO Info = {sizeof(Info), SIF_RANGE | SIF_POS, 0, 200000, 0, 70000, 0};
    Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&Info));
    m_pBar->SendMessageW(WM_KEYDOWN, VK_HOME, 0);
    ASSERT_EQ(m_arrNotices.size(), 1u);
    EXPECT_EQ(m_arrNotices[0].m_u32Value, 70000u & 0xFFFF);
    // A bar without parent (the class's prototype) reports to itself, and
    // takes its own report.
    IRKGuiWnd2 * pLone = m_pModule->GetClassWindow(u"ScrollBar");
    ASSERT_EQ(pLone->GetParent(), nullptr);
    pLone->SendMessageW(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(pLone->SendMessageW(SBM_GETPOS, 0, 0), 91);

    // A scroll code of the other orientation is not applied.
    IRKGuiWnd2 * pVertical = MakeBar(WS_CHILD | WS_VISIBLE | SBS_VERT, 16, 120, "vertical");
    EXPECT_EQ(pVertical->SendMessageW(WM_HSCROLL, SB_LINEDOWN, AsParam(pVertical)), -1);
    EXPECT_EQ(pVertical->SendMessageW(SBM_GETPOS, 0, 0), 0);
    pVertical->SendMessageW(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 33), AsParam(pVertical));
    EXPECT_EQ(pVertical->SendMessageW(SBM_GETPOS, 0, 0), 33);

    // A style change turns a control bar round.
    m_arrNotices.clear();
    EXPECT_TRUE(m_pBar->ModifyStyle(0, SBS_VERT, 0));
    EXPECT_EQ(m_pBar->GetStyle() & SBS_VERT, SBS_VERT);
    m_pBar->SendMessageW(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(m_arrNotices.size(), 1u);
    EXPECT_EQ(m_arrNotices[0].m_u32Message, WM_VSCROLL);
    EXPECT_EQ(Bar()->GetTrack().m_iY, 16);
}

TEST_F(ScrollBarTest, FocusAndPainting)
{
    // A control bar takes the focus; a frame's own bars never do.
    m_pBar->SetFocus();
    EXPECT_EQ(m_pModule->GetFocusWindow(), m_pBar);
    IRKGuiWnd2 * pFrame =
        Make("frame", nullptr, 50, 50, 200, 200, WS_VISIBLE | WS_CAPTION | WS_VSCROLL, 0, true, u"Frame");
    EXPECT_EQ(pFrame->GetScrollBar(SB_VERT)->SetFocus(), nullptr);

    m_pModule->LoadDefaultLooks(1);
    m_pDevice->Clear();
    m_pModule->Draw(m_pBar);
    CRKWnd * pBar  = Impl(m_pBar);
    auto     Drawn = [&](TSI32 a_iElement, TSI32 a_iState) -> std::vector<bCRect>
    {
        std::vector<bCRect> arrRects;
        for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
            if (Call.m_pObject == pBar->GetElementAt(a_iElement)->GetStateImage(a_iState))
                arrRects.push_back(Call.m_Rect);
        return arrRects;
    };
    // Screen rectangles: the bar is at (10, 10).
    EXPECT_EQ(Drawn(CRKScrollBar::ElementLeftArrow, 0), (std::vector<bCRect>{bCRect(10, 10, 26, 26)}));
    EXPECT_EQ(Drawn(CRKScrollBar::ElementRightArrow, 0), (std::vector<bCRect>{bCRect(194, 10, 210, 26)}));
    EXPECT_EQ(Drawn(CRKScrollBar::ElementHThumb, 0), (std::vector<bCRect>{bCRect(26, 10, 42, 26)}));
    // A switched-off arrow is drawn disabled; a pressed one pushed.
    m_pBar->EnableScrollBar(SB_CTL, ESB_DISABLE_RTDN);
    m_bParentAnswers = true;
    BarMouse(WM_LBUTTONDOWN, 5);
    m_pDevice->Clear();
    m_pModule->Draw(m_pBar);
    EXPECT_EQ(Drawn(CRKScrollBar::ElementLeftArrow, 2).size(), 1u);
    EXPECT_EQ(Drawn(CRKScrollBar::ElementRightArrow, 3).size(), 1u);
    BarMouse(WM_LBUTTONUP, 5);
}
