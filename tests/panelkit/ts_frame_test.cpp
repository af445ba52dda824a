// Frame windows: style, elements and look, the non-client scroll bars, hit
// codes, moving and sizing by the pointer, the caption buttons, maximised and
// minimised states, focus and painting.

#include <climits>

#include "panelkit/ts_desktop.h"
#include "panelkit/ts_frame.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_scrollbar.h"
#include "ts_guitestsupport.h"

namespace
{
    constexpr TSU32 FullStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
                                WS_HSCROLL | WS_VSCROLL;

    // The default metrics: a border of 3, a title bar of 19, buttons of 18,
    // scroll bars of 16, minimum track size 112 x 27.
    constexpr TSI32 Border = 3, Caption = 19, Button = 18, Bar = 16;
} // namespace

class FrameTest : public CGuiTest
{
protected:
    // A frame at (100, 100), 300 x 200.
    IRKGuiWnd2 * MakeFrame(TSU32 a_u32Style = FullStyle, std::string const & a_strName = "frame")
    {
        return Make(a_strName, nullptr, 100, 100, 300, 200, a_u32Style, 0, true, u"Frame");
    }
    static CRKFrame * Frame(IRKGuiWnd2 * a_pWnd) { return static_cast<CRKFrame *>(a_pWnd); }
    // The hit code of a point relative to the frame's window origin.
    static TSI32 Hit(IRKGuiWnd2 * a_pFrame, TSI32 a_iX, TSI32 a_iY)
    {
        tagRECT Rect = WindowRect(a_pFrame);
        return static_cast<TSI32>(
            a_pFrame->SendMessageW(WM_NCHITTEST, 0, MAKELPARAM(Rect.left + a_iX, Rect.top + a_iY)));
    }
    // Presses the left button at a point of the frame, moves by (dx, dy)
    // and releases.
    void Drag(IRKGuiWnd2 * a_pFrame, TSI32 a_iX, TSI32 a_iY, TSI32 a_iDX, TSI32 a_iDY)
    {
        tagRECT Rect = WindowRect(a_pFrame);
        TSI32   iX = Rect.left + a_iX, iY = Rect.top + a_iY;
        Mouse(WM_LBUTTONDOWN, iX, iY, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, iX + a_iDX, iY + a_iDY, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, iX + a_iDX, iY + a_iDY);
    }
    // Window rectangle as x, y, width, height.
    static std::vector<TSI32> Place(IRKGuiWnd2 * a_pWnd)
    {
        tagRECT Rect = WindowRect(a_pWnd);
        return {Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top};
    }
};

TEST_F(FrameTest, StyleFlagsAreKeptAndAnswered)
{
    IRKGuiWnd2 * pFrame = MakeFrame();
    ASSERT_NE(pFrame, nullptr);
    TSU32 u32Style = pFrame->GetStyle();
    EXPECT_EQ(u32Style & FullStyle, FullStyle);
    EXPECT_EQ(u32Style & WS_CHILD, 0u);
    EXPECT_EQ(Impl(pFrame)->GetElementCount(), CRKFrame::ElementCount);

    // The caption takes both of its bits; the scroll-bar bits follow the
    // bars' visibility.
    IRKGuiWnd2 * pPlain = MakeFrame(WS_VISIBLE | WS_BORDER | WS_SYSMENU, "plain");
    EXPECT_EQ(pPlain->GetStyle() & WS_CAPTION, WS_BORDER);
    EXPECT_EQ(pPlain->GetStyle() & (WS_HSCROLL | WS_VSCROLL | WS_THICKFRAME), 0u);
    EXPECT_TRUE(pPlain->ModifyStyle(0, WS_CAPTION | WS_VSCROLL | WS_THICKFRAME, 0));
    EXPECT_EQ(pPlain->GetStyle() & (WS_CAPTION | WS_VSCROLL | WS_THICKFRAME), WS_CAPTION | WS_VSCROLL | WS_THICKFRAME);
    EXPECT_TRUE(pPlain->GetScrollBar(SB_VERT)->IsWindowVisible());
    EXPECT_TRUE(pPlain->ModifyStyle(WS_VSCROLL | WS_SYSMENU, 0, 0));
    EXPECT_FALSE(pPlain->GetScrollBar(SB_VERT)->IsWindowVisible());
    EXPECT_EQ(pPlain->GetStyle() & WS_SYSMENU, 0u);
}

TEST_F(FrameTest, DefaultLookGivesEachPartItsImageAndStateFlags)
{
    m_pModule->LoadDefaultLooks(1);
    IRKGuiWnd2 * pFrame  = MakeFrame();
    CRKWnd *     pImpl   = Impl(pFrame);
    auto         Control = [&](TSI32 a_iElement, TSI32 a_iState)
    { return dynamic_cast<CRKGdiFrameControl *>(pImpl->GetElementAt(a_iElement)->GetStateImage(a_iState)); };

    auto * pCaption = dynamic_cast<CRKGdiCaption *>(pImpl->GetElementAt(CRKFrame::ElementTitleBar)->GetStateImage(0));
    ASSERT_NE(pCaption, nullptr);
    EXPECT_EQ(pCaption->GetCaptionFlags(), DC_TEXT | DC_GRADIENT);
    EXPECT_EQ(pImpl->GetElementAt(CRKFrame::ElementTitleBar)->GetStateImage(1), nullptr);
    EXPECT_EQ(pImpl->GetElementAt(CRKFrame::ElementTitleBar)->GetTextFormat(), DT_SINGLELINE | DT_VCENTER);
    struct SButton
    {
        TSI32 m_iElement;
        TSU32 m_u32Type, m_u32Kind;
    };
    for (SButton Case : {SButton{CRKFrame::ElementSysMenu, DFC_CAPTION, DFCS_CAPTIONHELP},
                         SButton{CRKFrame::ElementMinimize, DFC_CAPTION, DFCS_CAPTIONMIN},
                         SButton{CRKFrame::ElementRestore, DFC_CAPTION, DFCS_CAPTIONRESTORE},
                         SButton{CRKFrame::ElementMaximize, DFC_CAPTION, DFCS_CAPTIONMAX},
                         SButton{CRKFrame::ElementClose, DFC_CAPTION, DFCS_CAPTIONCLOSE},
                         SButton{CRKFrame::ElementSizeGrip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP}})
    {
        // Hot, pushed, and the same while inactive; the disabled states
        // get nothing.
        TSU32 const au32Flags[] = {
            0, DFCS_HOT, DFCS_PUSHED, 0, DFCS_INACTIVE, DFCS_HOT | DFCS_INACTIVE, DFCS_INACTIVE | DFCS_PUSHED, 0};
        for (TSI32 iState = 0; iState < 8; ++iState)
        {
            CRKGdiFrameControl * pControl = Control(Case.m_iElement, iState);
            ASSERT_NE(pControl, nullptr) << Case.m_iElement << "/" << iState;
            EXPECT_EQ(pControl->GetControlType(), Case.m_u32Type);
            EXPECT_EQ(pControl->GetStateFlags(), Case.m_u32Kind | au32Flags[iState])
                << Case.m_iElement << "/" << iState;
        }
    }
    auto Fill = [&](TSI32 a_iElement)
    { return dynamic_cast<CRKGdiFillRect *>(pImpl->GetElementAt(a_iElement)->GetStateImage(0))->GetColourIndex(); };
    EXPECT_EQ(Fill(CRKFrame::ElementWindowBackground), COLOR_BACKGROUND);
    EXPECT_EQ(Fill(CRKFrame::ElementClientBackground), COLOR_WINDOW);
    EXPECT_EQ(dynamic_cast<CRKGdiFrameRect *>(pImpl->GetElementAt(2)->GetStateImage(0))->GetColourIndex(),
              COLOR_ACTIVEBORDER);
    for (TSI32 iElement = CRKFrame::ElementTitleBar; iElement < CRKFrame::ElementCount; ++iElement)
        EXPECT_NE(dynamic_cast<CRKGdiFocusRect *>(pImpl->GetElementAt(iElement)->GetExtraImage(0)), nullptr);
    // The desktop's client background is the desktop colour.
    EXPECT_EQ(dynamic_cast<CRKGdiFillRect *>(
                  Impl(Desktop())->GetElementAt(CRKFrame::ElementClientBackground)->GetStateImage(0))
                  ->GetColourIndex(),
              COLOR_BACKGROUND);
}

TEST_F(FrameTest, ScrollBarsBelongToTheFrame)
{
    IRKGuiWnd2 * pFrame = MakeFrame(WS_VISIBLE | WS_CAPTION | WS_HSCROLL);
    IRKGuiWnd2 * pHorz  = pFrame->GetScrollBar(SB_HORZ);
    IRKGuiWnd2 * pVert  = pFrame->GetScrollBar(SB_VERT);
    ASSERT_NE(pHorz, nullptr);
    ASSERT_NE(pVert, nullptr);
    EXPECT_EQ(pFrame->GetScrollBar(SB_CTL), nullptr);
    EXPECT_EQ(pFrame->GetScrollBar(-1), nullptr);
    for (IRKGuiWnd2 * pBar : {pHorz, pVert})
    {
        bCUnicodeString strText;
        bCString        strClass;
        pBar->GetWindowTextW(strText);
        pBar->GetClassNameA(strClass);
        EXPECT_TRUE(strText == bCUnicodeString(u"(NcScrollBar)"));
        EXPECT_TRUE(strClass == "ScrollBar");
        EXPECT_EQ(pBar->GetParent(), pFrame);
        EXPECT_TRUE(Impl(pBar)->IsNonClientChild());
        EXPECT_EQ(pBar->GetExStyle(), 0x10000000u);
        // Nobody but the frame ends its bars.
        EXPECT_FALSE(m_pModule->DestroyWnd(pBar));
    }
    EXPECT_EQ(pHorz->GetDlgCtrlID(), 0u);
    EXPECT_EQ(pVert->GetDlgCtrlID(), 1u);
    EXPECT_EQ(pVert->GetStyle() & SBS_VERT, SBS_VERT);
    EXPECT_TRUE(pHorz->IsWindowVisible());
    EXPECT_FALSE(pVert->IsWindowVisible());
    EXPECT_EQ(g_FirstClientChild(pFrame), nullptr);

    // A bar someone still holds outlives the frame, detached.
    pHorz->AddRef();
    ASSERT_TRUE(m_pModule->DestroyWnd(pFrame));
    EXPECT_EQ(Module()->LookupWindow(pVert), nullptr);
    EXPECT_EQ(Module()->LookupWindow(pHorz), Impl(pHorz));
    EXPECT_EQ(pHorz->GetParent(), nullptr);
    pHorz->Release();
    EXPECT_EQ(Module()->LookupWindow(pHorz), nullptr);
}

TEST_F(FrameTest, ClientAreaLeavesRoomForTitleBarAndVisibleBars)
{
    IRKGuiWnd2 * pFrame = MakeFrame(WS_VISIBLE | WS_CAPTION);
    tagRECT      Client;
    pFrame->GetClientRect(Client);
    EXPECT_EQ(Client.right, 300 - 2 * Border);
    EXPECT_EQ(Client.bottom, 200 - 2 * Border - Caption);

    // Showing the vertical bar narrows the client area and puts the bar at
    // its right edge.
    EXPECT_TRUE(pFrame->ShowScrollBar(SB_VERT, true));
    pFrame->GetClientRect(Client);
    EXPECT_EQ(Client.right, 300 - 2 * Border - Bar);
    tagRECT ClientOnScreen = Client;
    pFrame->ClientToScreen(ClientOnScreen);
    tagRECT BarRect = WindowRect(pFrame->GetScrollBar(SB_VERT));
    EXPECT_EQ(BarRect.left, ClientOnScreen.right);
    EXPECT_EQ(BarRect.top, ClientOnScreen.top);
    EXPECT_EQ(BarRect.bottom, ClientOnScreen.bottom);
    EXPECT_TRUE(pFrame->ShowScrollBar(SB_BOTH, true));
    pFrame->GetClientRect(Client);
    EXPECT_EQ(Client.bottom, 200 - 2 * Border - Caption - Bar);
    EXPECT_FALSE(pFrame->ShowScrollBar(SB_CTL, true));
    EXPECT_FALSE(pFrame->ShowScrollBar(-1, true));
}

TEST_F(FrameTest, HitCodesCoverEveryPart)
{
    IRKGuiWnd2 * pSizable = MakeFrame();
    IRKGuiWnd2 * pFixed   = MakeFrame(FullStyle & ~WS_THICKFRAME, "fixed");
    struct SCase
    {
        TSI32 m_iX, m_iY;
        TSI32 m_iSizable, m_iFixed;
    };
    TSI32 const iTitle   = Border + 5;
    SCase const aCases[] = {
        {Border + 2, iTitle, HTSYSMENU, HTSYSMENU},
        {150, iTitle, HTCAPTION, HTCAPTION},
        {300 - Border - 1, iTitle, HTCLOSE, HTCLOSE},
        {300 - Border - Button - 1, iTitle, HTMAXBUTTON, HTMAXBUTTON},
        {300 - Border - 2 * Button - 1, iTitle, HTMINBUTTON, HTMINBUTTON},
        {300 - Border - 3 * Button - 1, iTitle, HTCAPTION, HTCAPTION},
        {1, 1, HTTOPLEFT, HTBORDER},
        {1, 100, HTLEFT, HTBORDER},
        {1, 198, HTBOTTOMLEFT, HTBORDER},
        {150, 1, HTTOP, HTBORDER},
        {150, 198, HTBOTTOM, HTBORDER},
        {298, 1, HTTOPRIGHT, HTBORDER},
        {298, 100, HTRIGHT, HTBORDER},
        {298, 198, HTBOTTOMRIGHT, HTBORDER},
        {150, 200 - Border - 2, HTHSCROLL, HTHSCROLL},
        {300 - Border - 2, 100, HTVSCROLL, HTVSCROLL},
        {300 - Border - 2, 200 - Border - 2, HTGROWBOX, HTBORDER},
        {150, 100, HTCLIENT, HTCLIENT},
        // Outside the frame nothing is hit, whatever the side.
        {-1, 100, HTNOWHERE, HTNOWHERE},
        {300, 100, HTNOWHERE, HTNOWHERE},
        {150, -1, HTNOWHERE, HTNOWHERE},
        {150, 200, HTNOWHERE, HTNOWHERE},
    };
    for (SCase const & Case : aCases)
    {
        EXPECT_EQ(Hit(pSizable, Case.m_iX, Case.m_iY), Case.m_iSizable) << Case.m_iX << "," << Case.m_iY;
        EXPECT_EQ(Hit(pFixed, Case.m_iX, Case.m_iY), Case.m_iFixed) << Case.m_iX << "," << Case.m_iY;
    }
    // With one bar only there is no grip.
    pSizable->ShowScrollBar(SB_HORZ, false);
    EXPECT_EQ(Hit(pSizable, 300 - Border - 2, 200 - Border - 2), HTVSCROLL);
    // Minimised, only the title bar is hit.
    LPARAM lMinimize = MAKELPARAM(100 + 300 - Border - 2 * Button - 1, 100 + iTitle);
    pSizable->SendMessageW(WM_NCLBUTTONDOWN, HTMINBUTTON, lMinimize);
    pSizable->SendMessageW(WM_NCLBUTTONUP, HTMINBUTTON, lMinimize);
    ASSERT_TRUE(Frame(pSizable)->IsMinimized());
    EXPECT_EQ(Hit(pSizable, 150, iTitle), HTCAPTION);
    EXPECT_EQ(Hit(pSizable, 150, 100), HTNOWHERE);
    EXPECT_EQ(Hit(pSizable, 1, 100), HTNOWHERE);
    EXPECT_EQ(Frame(pSizable)->GetFrameHeight(), Border + Caption);
}

TEST_F(FrameTest, DraggingTheTitleBarMovesTheFrame)
{
    IRKGuiWnd2 * pFrame = MakeFrame();
    m_pLog->Clear();
    Mouse(WM_LBUTTONDOWN, 250, 108, MK_LBUTTON);
    EXPECT_EQ(Module()->GetCapture(), Impl(pFrame));
    EXPECT_EQ(Frame(pFrame)->GetTrackedHit(), HTCAPTION);
    Mouse(WM_MOUSEMOVE, 260, 113, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 255, 90, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 255, 90);
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{105, 82, 300, 200}));
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    EXPECT_EQ(Frame(pFrame)->GetTrackedHit(), 0);
    std::vector<SLoggedMessage> arrMoving = m_pLog->Of(WM_MOVING);
    ASSERT_EQ(arrMoving.size(), 2u);
    EXPECT_EQ(arrMoving[0].m_wParam, 0u);
    // Neither a move nor the title bar starts sizing.
    EXPECT_TRUE(m_pLog->Of(WM_ENTERSIZEMOVE).empty());
    EXPECT_TRUE(m_pLog->Of(WM_EXITSIZEMOVE).empty());

    // A pointer move without a press moves nothing.
    Mouse(WM_MOUSEMOVE, 300, 120);
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{105, 82, 300, 200}));
}

TEST_F(FrameTest, DraggingAnEdgeSizesFromThatEdge)
{
    struct SCase
    {
        TSI32 m_iX, m_iY; // where the press starts, relative to the frame
        TSU32 m_u32Edge;  // of WM_SIZING
        TSI32 m_aiPlace[4];
    };
    // The pointer moves by (7, -4).
    SCase const aCases[] = {
        {1, 100, WMSZ_LEFT, {107, 100, 293, 200}},
        {298, 100, WMSZ_RIGHT, {100, 100, 307, 200}},
        {150, 1, WMSZ_TOP, {100, 96, 300, 204}},
        {1, 1, WMSZ_TOPLEFT, {107, 96, 293, 204}},
        {298, 1, WMSZ_TOPRIGHT, {100, 96, 307, 204}},
        {150, 198, WMSZ_BOTTOM, {100, 100, 300, 196}},
        {1, 198, WMSZ_BOTTOMLEFT, {107, 100, 293, 196}},
        {298, 198, WMSZ_BOTTOMRIGHT, {100, 100, 307, 196}},
        {295, 195, WMSZ_BOTTOMRIGHT, {100, 100, 307, 196}}, // the grip
    };
    for (SCase const & Case : aCases)
    {
        IRKGuiWnd2 * pFrame = MakeFrame();
        m_pLog->Clear();
        Drag(pFrame, Case.m_iX, Case.m_iY, 7, -4);
        EXPECT_EQ(Place(pFrame), std::vector<TSI32>(Case.m_aiPlace, Case.m_aiPlace + 4))
            << Case.m_iX << "," << Case.m_iY;
        std::vector<SLoggedMessage> arrSizing = m_pLog->Of(WM_SIZING);
        ASSERT_EQ(arrSizing.size(), 1u);
        EXPECT_EQ(arrSizing[0].m_wParam, Case.m_u32Edge);
        EXPECT_EQ(m_pLog->Trace({WM_ENTERSIZEMOVE, WM_SIZING, WM_EXITSIZEMOVE}),
                  (std::vector<std::string>{"frame:0x231", "frame:0x214", "frame:0x232"}));
        m_pModule->DestroyWnd(pFrame);
    }
}

TEST_F(FrameTest, ClampedSizeKeepsTheOppositeEdgeInPlace)
{
    // Dragging the left edge far right stops at the minimum width; the
    // right edge stays where it was instead of sliding with the pointer.
    IRKGuiWnd2 * pFrame = MakeFrame();
    Drag(pFrame, 1, 100, 250, 0);
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{400 - 112, 100, 112, 200}));
    // The top edge likewise, at the minimum height.
    Drag(pFrame, 50, 1, 0, 300);
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{400 - 112, 300 - 27, 112, 27}));

    // A size the track sizes do not let change moves nothing.
    m_pLog->Clear();
    Drag(pFrame, 1, 10, 20, 0);
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{400 - 112, 300 - 27, 112, 27}));
    EXPECT_TRUE(m_pLog->Of(WM_SIZING).empty());
}

TEST_F(FrameTest, TrackSizesThatContradictEachOtherStayHarmless)
{
    IRKGuiWnd2 * pWide   = MakeFrame(FullStyle, "wide");
    IRKGuiWnd2 * pTall   = Make("tall", nullptr, 500, 100, 300, 200, FullStyle, 0, true, u"Frame");
    tagPOINT     Minimum = {250, 20}, Maximum = {200, 1000};
    m_pLog->m_fnHook = [&](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_u32Msg != WM_GETMINMAXINFO)
            return std::nullopt;
        auto * pInfo          = reinterpret_cast<tagMINMAXINFO *>(a_lParam);
        pInfo->ptMinTrackSize = Minimum;
        pInfo->ptMaxTrackSize = Maximum;
        return 0;
    };
    // A minimum above the maximum: the minimum wins.
    Drag(pWide, 298, 100, 50, 0);
    EXPECT_EQ(Place(pWide)[2], 250);
    // A negative minimum never gives a negative size.
    Minimum = {-500, -50000};
    Maximum = {5000, 5000};
    Drag(pWide, 248, 100, -400, 0);
    EXPECT_EQ(Place(pWide), (std::vector<TSI32>{100, 100, 0, 200}));
    Drag(pTall, 100, 198, 0, -30000);
    EXPECT_EQ(Place(pTall), (std::vector<TSI32>{500, 100, 300, 0}));
}

TEST_F(FrameTest, CaptionButtonsActOnlyWhenReleasedOverThemselves)
{
    IRKGuiWnd2 * pFrame  = MakeFrame();
    TSI32        iCloseX = 100 + 300 - Border - 5, iY = 100 + Border + 5;
    m_pLog->Clear();
    Mouse(WM_LBUTTONDOWN, iCloseX, iY, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 200, 200, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 200, 200);
    EXPECT_TRUE(m_pLog->Of(WM_CLOSE).empty());
    EXPECT_EQ(Module()->GetCapture(), nullptr);

    Mouse(WM_LBUTTONDOWN, iCloseX, iY, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, iCloseX, iY);
    EXPECT_EQ(m_pLog->Trace({WM_CLOSE}), (std::vector<std::string>{"frame:0x10"}));
    // WM_CLOSE is the host's to handle: the frame is still there.
    EXPECT_EQ(Module()->LookupWindow(pFrame), Impl(pFrame));

    // The system-menu button does nothing; minimise toggles the minimised
    // state.
    Mouse(WM_LBUTTONDOWN, 100 + Border + 2, iY, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 100 + Border + 2, iY);
    TSI32 iMinX = 100 + 300 - Border - 2 * Button - 5;
    Mouse(WM_LBUTTONDOWN, iMinX, iY, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, iMinX, iY);
    EXPECT_TRUE(Frame(pFrame)->IsMinimized());
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{100, 100, 300, 200}));
    Mouse(WM_LBUTTONDOWN, iMinX, iY, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, iMinX, iY);
    EXPECT_FALSE(Frame(pFrame)->IsMinimized());
}

TEST_F(FrameTest, MaximiseAndRestore)
{
    IRKGuiWnd2 * pFrame = MakeFrame();
    Desktop()->MoveWindow(0, 0, 800, 600);
    // A double click on the title bar maximises to the desktop's client area.
    Mouse(WM_LBUTTONDBLCLK, 250, 110, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 250, 110);
    EXPECT_TRUE(Frame(pFrame)->IsMaximized());
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{0, 0, 800, 600}));
    // Maximised, the frame neither moves nor sizes.
    Drag(pFrame, 250, 10, 20, 20);
    Drag(pFrame, 1, 300, 20, 0);
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{0, 0, 800, 600}));
    // The maximise button (drawn as restore now) restores the saved place.
    TSI32 iMaxX = 800 - Border - Button - 5;
    Mouse(WM_LBUTTONDOWN, iMaxX, 10, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, iMaxX, 10);
    EXPECT_FALSE(Frame(pFrame)->IsMaximized());
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{100, 100, 300, 200}));

    // A double click while minimised only ends the minimised state.
    TSI32 iMinX = 100 + 300 - Border - 2 * Button - 5;
    Mouse(WM_LBUTTONDOWN, iMinX, 110, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, iMinX, 110);
    ASSERT_TRUE(Frame(pFrame)->IsMinimized());
    Mouse(WM_LBUTTONDBLCLK, 250, 110, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 250, 110);
    EXPECT_FALSE(Frame(pFrame)->IsMinimized());
    EXPECT_FALSE(Frame(pFrame)->IsMaximized());
    EXPECT_EQ(Place(pFrame), (std::vector<TSI32>{100, 100, 300, 200}));
}

TEST_F(FrameTest, TopLevelFramesPassTheFocusToTheirFirstFocusableChild)
{
    IRKGuiWnd2 * pFrame  = MakeFrame();
    IRKGuiWnd2 * pHidden = Make("hidden", pFrame, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pChild  = Make("child", pFrame, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE);
    IRKGuiWnd2 * pFront  = Make("front", pFrame, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(pHidden && pChild && pFront);
    pFront->EnableWindow(false);
    EXPECT_EQ(pFrame->SetFocus(), nullptr);
    EXPECT_NE(m_pModule->GetFocusWindow(), pFrame);

    Desktop()->SetActiveWindow();
    pFrame->SetActiveWindow();
    EXPECT_EQ(m_pModule->GetActiveWindow(), pFrame);
    EXPECT_EQ(m_pModule->GetFocusWindow(), pChild);

    // A child frame takes the focus itself.
    IRKGuiWnd2 * pInner = Make("inner", pFrame, 20, 20, 50, 50, WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, true, u"Frame");
    pInner->SetFocus();
    EXPECT_EQ(m_pModule->GetFocusWindow(), pInner);
}

TEST_F(FrameTest, ScrollOperationsReachTheBars)
{
    IRKGuiWnd2 *     pFrame = MakeFrame();
    tagUI_SCROLLINFO Info   = {sizeof(Info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 5, 7, 0};
    EXPECT_TRUE(pFrame->SetScrollInfo(SB_HORZ, &Info));
    Info.nPos = 9;
    EXPECT_TRUE(pFrame->SetScrollInfo(SB_BOTH, &Info));
    EXPECT_FALSE(pFrame->SetScrollInfo(SB_CTL, &Info));
    EXPECT_FALSE(pFrame->SetScrollInfo(-1, &Info));
    tagUI_SCROLLINFO Out = {sizeof(Out), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(pFrame->GetScrollInfo(SB_VERT, &Out));
    EXPECT_EQ(Out.nMax, 50);
    EXPECT_EQ(Out.nPage, 5u);
    EXPECT_EQ(Out.nPos, 9);
    EXPECT_FALSE(pFrame->GetScrollInfo(SB_BOTH, &Out));
    EXPECT_TRUE(pFrame->EnableScrollBar(SB_BOTH, ESB_DISABLE_BOTH));
    EXPECT_TRUE(static_cast<CRKScrollBar *>(pFrame->GetScrollBar(SB_HORZ))->IsArrowOff(true));
    EXPECT_FALSE(pFrame->EnableScrollBar(SB_CTL, ESB_DISABLE_BOTH));

    // The wheel goes to the vertical bar, whose three steps come back to
    // the frame with a null lParam and, unanswered, scroll the bar.
    m_pLog->Clear();
    EXPECT_EQ(pFrame->SendMessageW(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<TSU32>(-WHEEL_DELTA)), 0), 0);
    std::vector<SLoggedMessage> arrScroll = m_pLog->Of(WM_VSCROLL);
    ASSERT_EQ(arrScroll.size(), 3u);
    for (SLoggedMessage const & Msg : arrScroll)
    {
        EXPECT_EQ(LOWORD(Msg.m_wParam), SB_LINEDOWN);
        EXPECT_EQ(Msg.m_lParam, 0);
    }
    EXPECT_EQ(pFrame->GetScrollBar(SB_VERT)->SendMessageW(SBM_GETPOS, 0, 0), 12);
}

TEST_F(FrameTest, PaintingDrawsTitleBarBordersBarsAndGripInOrder)
{
    m_pModule->LoadDefaultLooks(1);
    IRKGuiWnd2 * pFrame = MakeFrame();
    CRKWnd *     pImpl  = Impl(pFrame);
    auto         Drawn  = [&](TSI32 a_iElement, TSI32 a_iState)
    {
        IRKGuiBitmap2 * pImage = pImpl->GetElementAt(a_iElement)->GetStateImage(a_iState);
        TSI32           iCount = 0;
        for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
            iCount += Call.m_pObject == pImage ? 1 : 0;
        return iCount;
    };
    m_pDevice->Clear();
    ASSERT_TRUE(m_pModule->Draw(nullptr));
    // Active and nothing pressed: state 0.
    EXPECT_EQ(Drawn(CRKFrame::ElementTitleBar, 0), 1);
    EXPECT_EQ(Drawn(CRKFrame::ElementClose, 0), 1);
    EXPECT_EQ(Drawn(CRKFrame::ElementMaximize, 0), 1);
    EXPECT_EQ(Drawn(CRKFrame::ElementRestore, 0), 0);
    EXPECT_EQ(Drawn(CRKFrame::ElementSizeGrip, 0), 1);
    EXPECT_EQ(Drawn(CRKFrame::ElementWindowBackground, 0), 1);
    EXPECT_EQ(Drawn(CRKFrame::ElementClientBackground, 0), 1);
    std::vector<SDeviceCall> arrText = m_pDevice->Calls("DrawTextW");
    ASSERT_FALSE(arrText.empty());
    EXPECT_EQ(arrText.back().m_strText, u"frame");
    // The title text runs from behind the system-menu button to the
    // leftmost button on the right.
    EXPECT_EQ(arrText.back().m_Rect.GetLeft(), 100 + Border + Button);
    EXPECT_EQ(arrText.back().m_Rect.GetRight(), 100 + 300 - Border - 3 * Button);

    // A pressed close button is drawn pushed; every part counts as inactive
    // when another window is active.
    TSI32 iCloseX = 100 + 300 - Border - 5, iY = 100 + Border + 5;
    Mouse(WM_LBUTTONDOWN, iCloseX, iY, MK_LBUTTON);
    m_pDevice->Clear();
    m_pModule->Draw(nullptr);
    EXPECT_EQ(Drawn(CRKFrame::ElementClose, 2), 1);
    Mouse(WM_LBUTTONUP, 200, 200);
    Desktop()->SetActiveWindow();
    m_pDevice->Clear();
    m_pModule->Draw(nullptr);
    EXPECT_EQ(Drawn(CRKFrame::ElementClose, 4), 1);

    // With one bar, no grip; minimised, only the title bar and its buttons.
    pFrame->ShowScrollBar(SB_HORZ, false);
    m_pDevice->Clear();
    m_pModule->Draw(nullptr);
    EXPECT_EQ(Drawn(CRKFrame::ElementSizeGrip, 4), 0);
    EXPECT_EQ(Drawn(CRKFrame::ElementClose, 4), 1);
    pFrame->SendMessageW(WM_NCLBUTTONDOWN, HTMINBUTTON, MAKELPARAM(100 + 300 - Border - 2 * Button - 5, iY));
    pFrame->SendMessageW(WM_NCLBUTTONUP, HTMINBUTTON, MAKELPARAM(100 + 300 - Border - 2 * Button - 5, iY));
    ASSERT_TRUE(Frame(pFrame)->IsMinimized());
    m_pDevice->Clear();
    m_pModule->Draw(nullptr);
    // The title bar has only state 0's image, drawn for every state.
    EXPECT_EQ(Drawn(CRKFrame::ElementTitleBar, 0), 1);
    EXPECT_EQ(Drawn(CRKFrame::ElementClose, 4), 1);
    EXPECT_EQ(Drawn(CRKFrame::ElementWindowBackground, 0), 0);
    EXPECT_EQ(Drawn(CRKFrame::ElementClientBackground, 0), 0);
    EXPECT_EQ(Drawn(0, 0), 0);
}
