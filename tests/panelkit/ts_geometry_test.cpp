// Positioning with its notifications, coordinates, hit tests, re-parenting
// and the limits that keep bad geometry and deep trees harmless.

#include <climits>

#include "bedrock/math/ts_rect.h"
#include "ts_guitestsupport.h"

using GeometryTest = CGuiTest;

TEST_F(GeometryTest, NotificationsFollowWhatReallyChanged)
{
    IRKGuiWnd2 *             pWnd       = Make("w", nullptr, 10, 10, 100, 100);
    IRKGuiWnd2 *             pOther     = Make("o", nullptr, 0, 0, 10, 10);
    std::vector<TSU32> const arrWatched = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_ACTIVATE};

    m_pLog->Clear();
    EXPECT_TRUE(pWnd->SetWindowPos(nullptr, 50, 50, 5, 5, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(m_pLog->Trace(arrWatched), (std::vector<std::string>{"w:0x46"}));

    // Same place and size: the window is activated, nothing is reported moved.
    ASSERT_EQ(m_pModule->GetActiveWindow(), pOther);
    m_pLog->Clear();
    EXPECT_TRUE(pWnd->MoveWindow(10, 10, 100, 100));
    EXPECT_EQ(m_pModule->GetActiveWindow(), pWnd);
    EXPECT_EQ(m_pLog->Trace(arrWatched), (std::vector<std::string>{"w:0x46", "o:0x6", "w:0x6"}));

    // A move alone: WM_MOVE with the new place, no WM_SIZE; the record says so.
    m_pLog->Clear();
    TSU32 u32Flags   = 0;
    m_pLog->m_fnHook = [&](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_WINDOWPOSCHANGED)
            u32Flags = reinterpret_cast<tagWINDOWPOS *>(a_lParam)->flags;
        return std::nullopt;
    };
    pWnd->MoveWindow(20, 30, 100, 100);
    EXPECT_EQ(m_pLog->Trace(arrWatched), (std::vector<std::string>{"w:0x46", "w:0x47", "w:0x3"}));
    EXPECT_EQ(m_pLog->Of(WM_MOVE)[0].m_lParam, MAKELPARAM(20, 30));
    EXPECT_EQ(u32Flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER), SWP_NOSIZE | SWP_NOZORDER);

    // A new size lays the client area out again.
    m_pLog->Clear();
    pWnd->SetWindowPos(nullptr, 0, 0, 60, 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(m_pLog->Trace({WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<std::string>{"w:0x83", "w:0x47", "w:0x5"}));
    EXPECT_EQ(m_pLog->Of(WM_SIZE)[0].m_lParam, MAKELPARAM(60, 70));
    EXPECT_TRUE(u32Flags & SWP_FRAMECHANGED);
}

TEST_F(GeometryTest, ZOrderRequestsAndTheirSpecialValues)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pA      = Make("a", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pB      = Make("b", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pC      = Make("c", pParent, 0, 0, 10, 10, WS_CHILD);
    auto         Order   = [&]
    {
        std::string strOrder;
        for (IRKGuiWnd2 * pChild : g_Children(pParent))
            strOrder += m_pLog->Name(pChild);
        return strOrder;
    };
    TSU32 const u32Keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ASSERT_EQ(Order(), "cba");
    pC->SetWindowPos(pA, 0, 0, 0, 0, u32Keep);
    EXPECT_EQ(Order(), "bac");
    pC->SetWindowPos(g_RKInsertAfter(HWND_TOP), 0, 0, 0, 0, u32Keep);
    EXPECT_EQ(Order(), "cba");
    pC->SetWindowPos(g_RKInsertAfter(HWND_BOTTOM), 0, 0, 0, 0, u32Keep);
    EXPECT_EQ(Order(), "bac");

    // No change: no WM_WINDOWPOSCHANGED.
    m_pLog->Clear();
    for (IRKGuiWnd2 * pAfter : {g_RKInsertAfter(HWND_TOPMOST), g_RKInsertAfter(HWND_NOTOPMOST), pParent, pC, Desktop(),
                                reinterpret_cast<IRKGuiWnd2 *>(0x5678)})
        pC->SetWindowPos(pAfter, 0, 0, 0, 0, u32Keep);
    EXPECT_EQ(Order(), "bac");
    EXPECT_TRUE(m_pLog->Of(WM_WINDOWPOSCHANGED).empty());

    // A WM_WINDOWPOSCHANGING handler may send the window to the back.
    m_pLog->m_fnHook = [](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_WINDOWPOSCHANGING)
            reinterpret_cast<tagWINDOWPOS *>(a_lParam)->hwndInsertAfter = reinterpret_cast<HWND>(HWND_BOTTOM);
        return std::nullopt;
    };
    pB->SetWindowPos(g_RKInsertAfter(HWND_TOP), 0, 0, 0, 0, u32Keep);
    EXPECT_EQ(Order(), "acb");
}

TEST_F(GeometryTest, ClientRectangleComesBackWindowRelative)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 30, 40, 100, 80, WS_VISIBLE | WS_BORDER);
    for (TSI32 i = 0; i < 8; ++i)
        Impl(pWnd)->GetElementAt(i)->SetSize(2, 3);
    pWnd->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    tagRECT Client;
    pWnd->GetClientRect(Client);
    EXPECT_EQ(Client.right, 96);
    EXPECT_EQ(Client.bottom, 74);
    tagPOINT Point = {0, 0};
    pWnd->ClientToWindow(Point);
    EXPECT_EQ(Point.x, 2);
    EXPECT_EQ(Point.y, 3);
    pWnd->ClientToScreen(Point);
    EXPECT_EQ(Point.x, 34);
    EXPECT_EQ(Point.y, 46);
    pWnd->ScreenToClient(Point);
    EXPECT_EQ(Point.x, 2);
    tagRECT Rect = {0, 0, 10, 10};
    pWnd->ClientToScreen(Rect);
    EXPECT_EQ(Rect.left, 32);
    EXPECT_EQ(Rect.bottom, 53);

    // A handler that leaves the rectangle as it came puts the client origin at
    // the window's position in its parent.
    m_pLog->m_fnHook = [](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_NCCALCSIZE)
            return 0;
        return std::nullopt;
    };
    pWnd->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Point = {0, 0};
    pWnd->ClientToWindow(Point);
    EXPECT_EQ(Point.x, 30);
    EXPECT_EQ(Point.y, 40);
}

TEST_F(GeometryTest, NestedWindowsAddTheirAncestorsClientOrigins)
{
    IRKGuiWnd2 * pOuter = Make("outer", nullptr, 100, 100, 300, 300, WS_VISIBLE | WS_BORDER);
    for (TSI32 i = 0; i < 8; ++i)
        Impl(pOuter)->GetElementAt(i)->SetSize(5, 5);
    pOuter->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    IRKGuiWnd2 * pInner = Make("inner", pOuter, 10, 20, 50, 50, WS_VISIBLE | WS_CHILD);
    tagRECT      Rect   = WindowRect(pInner);
    EXPECT_EQ(Rect.left, 115);
    EXPECT_EQ(Rect.top, 125);
    EXPECT_EQ(Rect.right, 165);

    EXPECT_EQ(Impl(pInner)->OnNcHitTest(115, 125), HTCLIENT);
    EXPECT_EQ(Impl(pInner)->OnNcHitTest(114, 125), HTNOWHERE);
    EXPECT_EQ(Impl(pOuter)->OnNcHitTest(102, 150), HTBORDER);

    bCRect Moved(0, 0, 4, 4);
    EXPECT_TRUE(CRKWnd::MapWindowRect(Impl(pInner), Impl(pOuter), &Moved));
    EXPECT_EQ(Moved.GetLeft(), 15);
    EXPECT_EQ(Moved.GetTop(), 25);
    EXPECT_TRUE(CRKWnd::MapWindowRect(nullptr, Impl(pInner), &Moved));
    EXPECT_EQ(Moved.GetLeft(), 15 - 115);
    EXPECT_FALSE(CRKWnd::MapWindowRect(Impl(pInner), Impl(pOuter), nullptr));
}

TEST_F(GeometryTest, RectangleInParentIsTheWindowRectangleSeenFromTheParentsClient)
{
    // A bordered parent inside a bordered grandparent, both away from the
    // origin, and a child at the integer limits, whose sums wrap.
    IRKGuiWnd2 * pOuter = Make("outer", nullptr, 100, 90, 300, 300, WS_VISIBLE | WS_BORDER);
    IRKGuiWnd2 * pInner = Make("inner", pOuter, 7, 11, 200, 200, WS_VISIBLE | WS_CHILD | WS_BORDER);
    for (IRKGuiWnd2 * pFramed : {pOuter, pInner})
    {
        for (TSI32 i = 0; i < 8; ++i)
            Impl(pFramed)->GetElementAt(i)->SetSize(3 + i, 2 + i);
        pFramed->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    IRKGuiWnd2 * pLeaf   = Make("leaf", pInner, 13, 17, 40, 30, WS_VISIBLE | WS_CHILD);
    IRKGuiWnd2 * pEdge   = Make("edge", pInner, INT_MAX - 5, INT_MIN + 3, 20, 20, WS_VISIBLE | WS_CHILD);
    auto         TwoStep = [](IRKGuiWnd2 * a_pWnd)
    {
        tagRECT Rect;
        a_pWnd->GetWindowRect(Rect);
        if (IRKGuiWnd2 * pParent = a_pWnd->GetParent())
            pParent->ScreenToClient(Rect);
        return Rect;
    };
    for (IRKGuiWnd2 * pWnd : {pOuter, pInner, pLeaf, pEdge})
    {
        tagRECT const Expected = TwoStep(pWnd);
        tagRECT       Rect     = {-1, -1, -1, -1};
        RKPanelkit_GetRectInParent(pWnd, Rect);
        EXPECT_EQ(Rect.left, Expected.left) << m_pLog->Name(pWnd);
        EXPECT_EQ(Rect.top, Expected.top) << m_pLog->Name(pWnd);
        EXPECT_EQ(Rect.right, Expected.right) << m_pLog->Name(pWnd);
        EXPECT_EQ(Rect.bottom, Expected.bottom) << m_pLog->Name(pWnd);
    }
    tagRECT Leaf;
    RKPanelkit_GetRectInParent(pLeaf, Leaf);
    EXPECT_EQ(Leaf.left, 13);
    EXPECT_EQ(Leaf.bottom, 47);
    tagRECT None = {1, 2, 3, 4};
    RKPanelkit_GetRectInParent(nullptr, None);
    EXPECT_EQ(None.left, 0);
    EXPECT_EQ(None.right, 0);
}

TEST_F(GeometryTest, MoveToTheSameRectangleStillActivatesAndReportsWhatWasAsked)
{
    // Moves that name the rectangle a window has, with and without what
    // makes them more than a stay.
    IRKGuiWnd2 *             pTop       = Make("t", nullptr, 10, 10, 100, 100);
    IRKGuiWnd2 *             pOther     = Make("o", nullptr, 0, 0, 10, 10);
    IRKGuiWnd2 *             pChild     = Make("c", pTop, 5, 6, 20, 30, WS_CHILD | WS_VISIBLE);
    TSU32 const              u32Stay    = SWP_NOSENDCHANGING | SWP_NOZORDER;
    std::vector<TSU32> const arrWatched = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE, WM_MOVE, WM_SIZE,
                                           WM_ACTIVATE};
    struct SCase
    {
        char const *             m_pcWhat;
        IRKGuiWnd2 *             m_pWnd;
        TSI32                    m_iX, m_iY, m_iW, m_iH;
        TSU32                    m_u32Flags;
        std::vector<std::string> m_arrTrace;
    };
    std::vector<SCase> const arrCases = {
        {"a child stays silently", pChild, 5, 6, 20, 30, u32Stay, {}},
        {"a child's stay that asks first", pChild, 5, 6, 20, 30, SWP_NOZORDER, {"c:0x46"}},
        {"a child's stay with a new frame", pChild, 5, 6, 20, 30, u32Stay | SWP_FRAMECHANGED, {"c:0x83"}},
        {"a child's move", pChild, 6, 6, 20, 30, u32Stay, {"c:0x47", "c:0x3"}},
        {"a child's size ignored", pChild, 6, 6, 99, 99, u32Stay | SWP_NOSIZE, {}},
        {"a top-level window's stay activates it", pTop, 10, 10, 100, 100, u32Stay, {"o:0x6", "t:0x6"}},
        {"the active window stays silently", pTop, 10, 10, 100, 100, u32Stay, {}},
        {"no activation asked", pOther, 0, 0, 10, 10, u32Stay | SWP_NOACTIVATE, {}},
    };
    ASSERT_EQ(m_pModule->GetActiveWindow(), pOther);
    for (SCase const & Case : arrCases)
    {
        m_pLog->Clear();
        EXPECT_TRUE(Case.m_pWnd->SetWindowPos(nullptr, Case.m_iX, Case.m_iY, Case.m_iW, Case.m_iH, Case.m_u32Flags))
            << Case.m_pcWhat;
        EXPECT_EQ(m_pLog->Trace(arrWatched), Case.m_arrTrace) << Case.m_pcWhat;
    }
    EXPECT_EQ(m_pModule->GetActiveWindow(), pTop);
    tagRECT Rect;
    RKPanelkit_GetRectInParent(pChild, Rect);
    EXPECT_EQ(Rect.left, 6);
    EXPECT_EQ(Rect.right, 26);
}

TEST_F(GeometryTest, ChildFromPointAndItsSkipFlags)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pHidden = Make("hidden", pParent, 0, 0, 20, 20, WS_CHILD);
    IRKGuiWnd2 * pOff    = Make("off", pParent, 30, 0, 20, 20, WS_CHILD | WS_VISIBLE);
    IRKGuiWnd2 * pClear  = Make("clear", pParent, 60, 0, 20, 20, WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT);
    pOff->EnableWindow(false);
    struct SCase
    {
        tagPOINT     m_Point;
        TSU32        m_u32Flags;
        IRKGuiWnd2 * m_pExpected;
    };
    for (SCase const & Case :
         {SCase{{5, 5}, CWP_ALL, pHidden}, SCase{{5, 5}, CWP_SKIPINVISIBLE, pParent}, SCase{{35, 5}, CWP_ALL, pOff},
          SCase{{35, 5}, CWP_SKIPDISABLED, pParent}, SCase{{65, 5}, CWP_ALL, pClear},
          SCase{{65, 5}, CWP_SKIPTRANSPARENT, pParent}, SCase{{90, 90}, CWP_ALL, pParent},
          SCase{{-1, 5}, CWP_ALL, nullptr}, SCase{{100, 5}, CWP_ALL, nullptr}})
        EXPECT_EQ(pParent->ChildWindowFromPoint(Case.m_Point, Case.m_u32Flags), Case.m_pExpected)
            << Case.m_Point.x << "," << Case.m_Point.y << " flags " << Case.m_u32Flags;
    EXPECT_EQ(pParent->ChildWindowFromPoint(tagPOINT{5, 5}), pHidden);
}

TEST_F(GeometryTest, DeepSearchPassesOverTransparentWindows)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 200, 200);
    IRKGuiWnd2 * pOpaque = Make("opaque", pParent, 10, 10, 100, 100, WS_CHILD | WS_VISIBLE);
    IRKGuiWnd2 * pInside = Make("inside", pOpaque, 10, 10, 30, 30, WS_CHILD | WS_VISIBLE);
    IRKGuiWnd2 * pGlass  = Make("glass", pParent, 0, 0, 200, 200, WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT);
    ASSERT_EQ(pParent->GetFirstChild(), pGlass);
    CRKWnd * pImpl = Impl(pParent);
    EXPECT_EQ(pImpl->WindowFromPointDeep(25, 25, 7), Impl(pInside));
    EXPECT_EQ(pImpl->WindowFromPointDeep(15, 15, 7), Impl(pOpaque));
    EXPECT_EQ(pImpl->WindowFromPointDeep(150, 150, 7), pImpl);
    EXPECT_EQ(pImpl->WindowFromPointDeep(25, 25, 3), Impl(pGlass));
    EXPECT_EQ(pImpl->WindowFromPointDeep(200, 5, 7), nullptr);
    pInside->ShowWindow(false);
    EXPECT_EQ(pImpl->WindowFromPointDeep(25, 25, 7), Impl(pOpaque));
}

TEST_F(GeometryTest, ReparentingKeepsTheScreenPlaceAndRefusesCycles)
{
    IRKGuiWnd2 * pA     = Make("a", nullptr, 100, 100, 300, 300);
    IRKGuiWnd2 * pB     = Make("b", nullptr, 500, 50, 300, 300);
    IRKGuiWnd2 * pChild = Make("child", pA, 20, 30, 40, 40, WS_CHILD | WS_VISIBLE);
    IRKGuiWnd2 * pGrand = Make("grand", pChild, 1, 1, 5, 5, WS_CHILD | WS_VISIBLE);
    tagRECT      Before = WindowRect(pChild);

    EXPECT_TRUE(pChild->SetParent(pB));
    EXPECT_EQ(pChild->GetParent(), pB);
    EXPECT_EQ(pB->GetFirstChild(), pChild);
    tagRECT After = WindowRect(pChild);
    EXPECT_EQ(After.left, Before.left);
    EXPECT_EQ(After.top, Before.top);
    EXPECT_EQ(After.right, Before.right);
    tagRECT InParent = {0, 0, 0, 0};
    pChild->GetWindowRect(InParent);
    pB->ScreenToClient(InParent);
    EXPECT_EQ(InParent.left, 120 - 500);
    EXPECT_EQ(InParent.top, 130 - 50);

    // Itself, its own descendants, foreign values: refused, nothing moves.
    for (IRKGuiWnd2 * pBad : {pChild, pGrand, reinterpret_cast<IRKGuiWnd2 *>(0x9999)})
        EXPECT_FALSE(pChild->SetParent(pBad));
    EXPECT_EQ(pChild->GetParent(), pB);
    EXPECT_EQ(pGrand->GetParent(), pChild);
    EXPECT_FALSE(pB->SetParent(pGrand));
    EXPECT_EQ(pB->GetParent(), Desktop());

    // The same parent: nothing to do. Null: the root of the tree.
    EXPECT_TRUE(pChild->SetParent(pB));
    EXPECT_TRUE(pGrand->SetParent(nullptr));
    EXPECT_EQ(pGrand->GetParent(), Desktop());
    EXPECT_FALSE(Desktop()->SetParent(nullptr));
}

TEST_F(GeometryTest, ExtremeSizesAndPositionsGivePlainAnswers)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 50, 50);
    EXPECT_TRUE(pWnd->MoveWindow(40000, -40000, -10, -20));
    tagRECT Rect = WindowRect(pWnd);
    EXPECT_EQ(Rect.left, 40000);
    EXPECT_EQ(Rect.right, 39990);
    // The move message packs each coordinate into 16 bits.
    auto Moves = m_pLog->Of(WM_MOVE);
    ASSERT_FALSE(Moves.empty());
    EXPECT_EQ(GET_X_LPARAM(Moves.back().m_lParam), static_cast<TSI16>(40000));
    EXPECT_EQ(GET_Y_LPARAM(Moves.back().m_lParam), static_cast<TSI16>(-40000));
    EXPECT_EQ(Impl(pWnd)->OnNcHitTest(40000, -40000), HTNOWHERE);

    // The largest values neither overflow nor hit anything strange.
    EXPECT_TRUE(pWnd->MoveWindow(INT_MAX, INT_MIN, INT_MAX, INT_MAX));
    Rect = WindowRect(pWnd);
    EXPECT_EQ(Rect.left, INT_MAX);
    IRKGuiWnd2 * pChild = Make("c", pWnd, INT_MAX, INT_MAX, INT_MAX, 5, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(pChild, nullptr);
    tagPOINT Point = {INT_MIN, INT_MAX};
    pChild->ClientToScreen(Point);
    pChild->ScreenToClient(Point);
    EXPECT_EQ(Point.x, INT_MIN);
    EXPECT_EQ(Impl(pWnd)->WindowFromPointDeep(INT_MAX - 1, 1, 7), Impl(pWnd));
    m_pModule->LoadDefaultLooks(1);
    EXPECT_TRUE(m_pModule->Draw(nullptr));
    LRESULT lResult = -1;
    m_pModule->ProcessMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-32768, 32767), &lResult);
}

TEST_F(GeometryTest, TreesStopGrowingAtTheDepthLimit)
{
    std::vector<IRKGuiWnd2 *> arrChain = {Make("0", nullptr, 0, 0, 500, 500)};
    // The desktop is level 0, the first window level 1.
    while (static_cast<TSI32>(arrChain.size()) < RK_MAX_WINDOW_DEPTH - 1)
    {
        IRKGuiWnd2 * pNext = Make("n", arrChain.back(), 0, 0, 500, 500, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(pNext, nullptr) << arrChain.size();
        arrChain.push_back(pNext);
    }
    EXPECT_EQ(Impl(arrChain.back())->GetDepth(), RK_MAX_WINDOW_DEPTH - 1);
    EXPECT_EQ(Make("too deep", arrChain.back(), 0, 0, 5, 5, WS_CHILD), nullptr);

    // A subtree may not be moved where it would end too deep either.
    IRKGuiWnd2 * pTwig = Make("twig", nullptr, 0, 0, 5, 5);
    Make("leaf", pTwig, 0, 0, 5, 5, WS_CHILD);
    EXPECT_FALSE(pTwig->SetParent(arrChain[arrChain.size() - 2]));
    EXPECT_TRUE(pTwig->SetParent(arrChain[arrChain.size() - 3]));

    // Walks over the whole depth stay within the stack.
    m_pModule->LoadDefaultLooks(1);
    EXPECT_TRUE(m_pModule->Draw(nullptr));
    LRESULT lResult = -1;
    m_pModule->ProcessMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), &lResult);
    EXPECT_EQ(m_pModule->GetFocusWindow(), pTwig);
    Desktop()->SendMessageW(WM_CANCELMODE, 0, 0);
    EXPECT_EQ(m_pModule->GetFocusWindow(), nullptr);
    EXPECT_TRUE(m_pModule->DestroyWnd(arrChain.front()));
    EXPECT_EQ(g_FirstClientChild(Desktop()), nullptr);
}
