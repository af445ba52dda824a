// Input routing from the host, activation and focus, the modal window, the
// posted queue and the painting pass.

#include "ts_guitestsupport.h"

namespace
{
    // Packs a point as mouse messages carry it, x in the low and y in the high 16 bits. Negative
    // values such as At(-5, -5) survive when the halves are read as signed.
    LPARAM At(TSI32 a_iX, TSI32 a_iY)
    {
        return MAKELPARAM(a_iX, a_iY);
    }
} // namespace

class InputTest : public CGuiTest
{
protected:
    // The desktop reports to the log as well.
    void WatchDesktop()
    {
        // Without this the desktop's messages stay out of the log, and a test could not tell a key
        // sent to the desktop from one sent nowhere.
        Desktop()->SetMsgProc(m_pLog.get());
        m_pLog->SetName(Desktop(), "desktop");
    }
};

TEST_F(InputTest, KeysGoToTheFocusWindowElseToTheDesktop)
{
    WatchDesktop();
    IRKGuiWnd2 * pTop   = Make("top", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild = Make("child", pTop, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE);
    // Answers characters with 11 and leaves all other messages to their windows by returning
    // nullopt. A character thus counts as handled, a key press does not.
    m_pLog->m_fnHook    = [](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_CHAR)
            return 11;
        return std::nullopt;
    };
    // Creating the windows has logged messages too; they are dropped so that the trace holds just
    // the input that follows.
    m_pLog->Clear();
    LRESULT lResult = -1;
    // No window has the focus yet. Making a window does not give it the focus, so the character
    // ends at the desktop, and the hook's answer comes back through lResult.
    EXPECT_TRUE(Input(WM_CHAR, 'a', 0, &lResult));
    EXPECT_EQ(lResult, 11);
    EXPECT_EQ(m_pLog->Trace({WM_CHAR}), (std::vector<std::string>{"desktop:0x102"}));

    pChild->SetFocus();
    m_pLog->Clear();
    EXPECT_TRUE(Input(WM_CHAR, 'b', 0));
    // Nothing bubbles: the keys stop at the focus window.
    EXPECT_FALSE(Input(WM_KEYDOWN, 'B', 0));
    EXPECT_EQ(m_pLog->Trace({WM_CHAR, WM_KEYDOWN}), (std::vector<std::string>{"child:0x102", "child:0x100"}));
    // Messages that are neither keys nor mouse input are not routed.
    EXPECT_FALSE(Input(WM_PAINT, 0, 0));
    EXPECT_FALSE(Input(WM_USER, 0, 0));
}

TEST_F(InputTest, ModalWindowTakesKeysItselfAndEndsHidden)
{
    IRKGuiWnd2 * pTop    = Make("top", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pFocus  = Make("focus", pTop, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE);
    // Style 0 leaves the dialog hidden, so its being visible later is the work of BeginModal.
    IRKGuiWnd2 * pDialog = Make("dialog", nullptr, 200, 200, 100, 100, 0);
    IRKGuiWnd2 * pOther  = Make("other", nullptr, 0, 0, 10, 10, 0);
    pFocus->SetFocus();
    // Puts another window in front, so that finding the dialog first afterwards proves that
    // BeginModal moved it.
    pTop->BringToFront();

    m_pLog->Clear();
    EXPECT_TRUE(pDialog->BeginModal());
    EXPECT_TRUE(pDialog->IsWindowVisible());
    EXPECT_EQ(Desktop()->GetFirstChild(), pDialog);
    EXPECT_EQ(m_pModule->GetActiveWindow(), pDialog);
    // While one window is modal a second start is refused, and the refused window is not shown
    // either.
    EXPECT_FALSE(pOther->BeginModal());
    EXPECT_FALSE(pOther->IsWindowVisible());
    // No WM_WINDOWPOSCHANGING: the modal start does not ask.
    EXPECT_TRUE(m_pLog->Of(WM_WINDOWPOSCHANGING).empty());

    m_pLog->Clear();
    Input(WM_KEYDOWN, 'X', 0);
    // Mouse input, too, starts at the modal window: the desktop's other
    // windows are out of reach.
    Input(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // The key goes to the dialog although another window has the focus. The click at (5, 5) lies
    // outside the dialog, which starts at 200, so no window receives it.
    EXPECT_EQ(m_pLog->Trace({WM_KEYDOWN, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}),
              (std::vector<std::string>{"dialog:0x100"}));

    // Ending a window that is not the modal one has no effect on the one that is.
    pOther->EndModal();
    EXPECT_TRUE(pDialog->IsWindowVisible());
    m_pLog->Clear();
    pDialog->EndModal();
    EXPECT_FALSE(pDialog->IsWindowVisible());
    // The dialog is told to cancel its mode both before and after it is hidden.
    EXPECT_EQ(m_pLog->Trace({WM_CANCELMODE, WM_SHOWWINDOW}),
              (std::vector<std::string>{"dialog:0x1F", "dialog:0x18", "dialog:0x1F"}));
    m_pLog->Clear();
    Input(WM_KEYDOWN, 'Y', 0);
    // The focus was not moved by the modal window, so keys return to the window that held it
    // before.
    EXPECT_EQ(m_pLog->Trace({WM_KEYDOWN}), (std::vector<std::string>{"focus:0x100"}));
}

TEST_F(InputTest, PointerMovesTellTheLeftWindowOnceAndTheNewOneOnce)
{
    IRKGuiWnd2 * pA = Make("a", nullptr, 0, 0, 50, 50);
    IRKGuiWnd2 * pB = Make("b", nullptr, 100, 0, 50, 50);
    (void)pA;
    m_pLog->Clear();
    Input(WM_MOUSEMOVE, 0, At(10, 10));
    Input(WM_MOUSEMOVE, 0, At(11, 10));
    Input(WM_MOUSEMOVE, 0, At(110, 20));
    Input(WM_MOUSEMOVE, 0, At(111, 20));
    // The cursor is asked for once when the pointer enters a window, before its first move; the
    // second move inside brings no further request. Window a hears of the leave before b gets
    // anything.
    EXPECT_EQ(m_pLog->Trace({WM_MOUSEMOVE, WM_MOUSELEAVE, WM_SETCURSOR}),
              (std::vector<std::string>{"a:0x20", "a:0x200", "a:0x200", "a:0x2A3", "b:0x20", "b:0x200", "b:0x200"}));
    auto Moves = m_pLog->Of(WM_MOUSEMOVE);
    // Client coordinates of the receiver.
    EXPECT_EQ(Moves[2].m_lParam, At(10, 20));
    auto SetCursor = m_pLog->Of(WM_SETCURSOR);
    EXPECT_EQ(SetCursor[1].m_wParam, static_cast<WPARAM>(AsParam(pB)));
    // The hit code is in the low word and the message that caused the request in the high word.
    EXPECT_EQ(SetCursor[1].m_lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

TEST_F(InputTest, BorderInputArrivesAsItsNonClientTwin)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 100, 100, 50, 50, WS_VISIBLE | WS_BORDER);
    // Gives the eight border elements a size, so that the window gets a border 4 pixels thick for
    // the pointer to hit.
    for (TSI32 i = 0; i < 8; ++i)
        Impl(pWnd)->GetElementAt(i)->SetSize(4, 4);
    // Nothing is moved or resized. The call is there for SWP_FRAMECHANGED, which has the frame
    // worked out again with the new element sizes.
    pWnd->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_pLog->Clear();
    // The window starts at 100, so x 101 is its second column, inside the 4 pixel border. The
    // point (149, 149) further down is its last pixel.
    Input(WM_MOUSEMOVE, MK_RBUTTON, At(101, 120));
    Input(WM_RBUTTONDOWN, MK_RBUTTON, At(101, 120));
    Input(WM_XBUTTONDBLCLK, 0, At(149, 149));
    auto                     Log = m_pLog->m_arrLog;
    std::vector<std::string> arrNc;
    for (SLoggedMessage const & Msg : Log)
        if (Msg.m_u32Message >= WM_NCMOUSEMOVE && Msg.m_u32Message <= WM_NCXBUTTONDBLCLK)
        {
            // The hit code takes the place of the button flags that the client message carried.
            EXPECT_EQ(Msg.m_wParam, static_cast<WPARAM>(HTBORDER));
            arrNc.push_back(std::to_string(Msg.m_u32Message));
        }
    // The numbers are WM_NCMOUSEMOVE, WM_NCRBUTTONDOWN and WM_NCXBUTTONDBLCLK, in the order the
    // input was sent.
    EXPECT_EQ(arrNc, (std::vector<std::string>{"160", "164", "173"}));
    // Border messages keep the position as the host gave it. Client coordinates would be smaller
    // by the window's origin of 100.
    EXPECT_EQ(m_pLog->Of(WM_NCMOUSEMOVE)[0].m_lParam, At(101, 120));
}

TEST_F(InputTest, ClickOnAControlActivatesTheRoutingRootNotTheControlsParent)
{
    IRKGuiWnd2 * pBack    = Make("back", nullptr, 0, 0, 300, 300);
    IRKGuiWnd2 * pControl = Make("control", pBack, 10, 10, 50, 50, WS_CHILD | WS_VISIBLE);
    IRKGuiWnd2 * pFront   = Make("front", nullptr, 200, 200, 50, 50);
    // The window made last is the active one, so the click below has something to change.
    ASSERT_EQ(m_pModule->GetActiveWindow(), pFront);

    Input(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    // A click on a control gives it the focus but makes the desktop active and leaves the order of
    // the top-level windows alone: "front" stays in front.
    EXPECT_EQ(m_pModule->GetActiveWindow(), Desktop());
    EXPECT_EQ(m_pModule->GetFocusWindow(), pControl);
    EXPECT_EQ(Desktop()->GetFirstChild(), pFront);
    // The control starts at (10, 10) inside a window at the origin, so (20, 20) arrives as (10,
    // 10).
    EXPECT_EQ(m_pLog->Of(WM_LBUTTONDOWN).back().m_lParam, At(10, 10));

    // The top-level window's own area: front and active.
    Input(WM_LBUTTONDOWN, MK_LBUTTON, At(150, 150));
    EXPECT_EQ(Desktop()->GetFirstChild(), pBack);
    EXPECT_EQ(m_pModule->GetActiveWindow(), pBack);
    EXPECT_EQ(m_pModule->GetFocusWindow(), pBack);
    // The focus refuses windows that cannot take it, quietly.
    pControl->EnableWindow(false);
    // A disabled control is refused with a null answer, and the focus stays where it was instead
    // of being cleared.
    EXPECT_EQ(pControl->SetFocus(), nullptr);
    EXPECT_EQ(m_pModule->GetFocusWindow(), pBack);
}

TEST_F(InputTest, CaptureTakesEveryMouseMessage)
{
    IRKGuiWnd2 * pA = Make("a", nullptr, 0, 0, 50, 50);
    IRKGuiWnd2 * pB = Make("b", nullptr, 100, 0, 50, 50);
    (void)pB;
    Module()->SetCapture(Impl(pA));
    m_pLog->Clear();
    Input(WM_MOUSEMOVE, 0, At(120, 20));
    Input(WM_MOUSEMOVE, 0, At(400, 400));
    auto Moves = m_pLog->Of(WM_MOUSEMOVE);
    ASSERT_EQ(Moves.size(), 2u);
    EXPECT_EQ(Moves[0].m_strWnd, "a");
    // The point is over b but goes to a, in a's coordinates. They equal the given ones because a
    // is at the origin.
    EXPECT_EQ(Moves[0].m_lParam, At(120, 20));
    // Outside every window (HTNOWHERE) it still reaches the capture.
    EXPECT_EQ(Moves[1].m_strWnd, "a");
    // Without capture, a point outside the window goes nowhere.
    Module()->SetCapture(nullptr);
    m_pLog->Clear();
    EXPECT_FALSE(Input(WM_MOUSEMOVE, 0, At(-5, -5)));
    EXPECT_TRUE(m_pLog->Of(WM_MOUSEMOVE).empty());
}

TEST_F(InputTest, MouseInputMakesItsReceiverTheHoverAfterTellingTheOldOne)
{
    IRKGuiWnd2 * pA = Make("a", nullptr, 0, 0, 50, 50);
    IRKGuiWnd2 * pB = Make("b", nullptr, 100, 0, 50, 50);
    Input(WM_MOUSEMOVE, 0, At(10, 10));
    ASSERT_EQ(Module()->GetHover(), Impl(pA));
    Module()->SetCapture(Impl(pA));
    m_pLog->Clear();
    // The pointer is over b while a holds the capture. Neither window is both, so the hover stays
    // with a.
    Input(WM_LBUTTONUP, 0, At(120, 10));
    EXPECT_EQ(Module()->GetHover(), Impl(pA));
    // The capture holder under the pointer takes over the hover.
    Module()->SetCapture(Impl(pB));
    // The hover is put back on a by hand, so that the change to b is sure to come from the button
    // message that follows.
    Module()->SetHover(Impl(pA));
    m_pLog->Clear();
    Input(WM_LBUTTONUP, 0, At(120, 10));
    EXPECT_EQ(Module()->GetHover(), Impl(pB));
    // The old window is told of the leave before the new one gets the button message.
    EXPECT_EQ(m_pLog->Trace({WM_MOUSELEAVE, WM_LBUTTONUP}), (std::vector<std::string>{"a:0x2A3", "b:0x202"}));
}

TEST_F(InputTest, PostedMessagesArriveInOrderAndOnlyToLiveWindows)
{
    IRKGuiWnd2 * pA    = Make("a", nullptr, 0, 0, 10, 10);
    IRKGuiWnd2 * pB    = Make("b", nullptr, 0, 0, 10, 10);
    IRKGuiWnd2 * pGone = Make("gone", nullptr, 0, 0, 10, 10);
    m_pLog->m_fnHook   = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        // Posted while the queue is delivered: waits for the next delivery.
        if (a_u32Msg == WM_USER + 1)
            a_pWnd->PostMessageW(WM_USER + 9, 0, 0);
        // Destroys a window that still has a message waiting.
        if (a_u32Msg == WM_USER + 2)
            m_pModule->DestroyWnd(pB);
        return std::nullopt;
    };
    m_pModule->PostMessageW(pA, WM_USER + 1, 1, 0);
    pB->PostMessageW(WM_USER + 3, 0, 0);
    m_pModule->PostMessageW(pGone, WM_USER + 4, 0, 0);
    m_pModule->PostMessageW(pA, WM_USER + 2, 0, 0);
    pB->PostMessageW(WM_USER + 5, 0, 0);
    // Posting accepts a target that is no window, and null as well. The target is looked at on
    // delivery, where such messages are dropped.
    EXPECT_TRUE(m_pModule->PostMessageW(reinterpret_cast<IRKGuiWnd2 *>(0x4444), WM_USER + 6, 0, 0));
    EXPECT_TRUE(m_pModule->PostMessageW(nullptr, WM_USER + 7, 0, 0));
    // The window goes while its message is still waiting, so that message must not be delivered.
    m_pModule->DestroyWnd(pGone);

    m_pLog->Clear();
    m_pModule->Update(0.016f);
    // Message 1 posts 9, which is left for the next round. Message 2 destroys b, so b gets 3,
    // posted before it, but not 5, posted after it. Message 4 was for the window that is already
    // gone.
    EXPECT_EQ(m_pLog->Trace({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4, WM_USER + 5, WM_USER + 9}),
              (std::vector<std::string>{"a:0x401", "b:0x403", "a:0x402"}));
    m_pLog->Clear();
    m_pModule->Update(0.016f);
    EXPECT_EQ(m_pLog->Trace({WM_USER + 9}), (std::vector<std::string>{"a:0x409"}));
    // The dropped messages have left the queue too; they are not kept for another try.
    EXPECT_EQ(Module()->GetPostedCount(), 0);
}

TEST_F(InputTest, DrawDeliversThenPaintsThenDrawsTheCursorsOnTop)
{
    IRKGuiWnd2 *  pWnd    = Make("w", nullptr, 0, 0, 10, 10);
    CTestCursor * pCursor = g_RKNewObject<CTestCursor>(1);
    CTestCursor * pDrag   = g_RKNewObject<CTestCursor>(2);
    // The test holds a reference of its own to each cursor, so both outlive the module's use of
    // them and their counts can still be read at the end.
    pCursor->AddRef();
    pDrag->AddRef();
    m_pModule->SetCursor(pCursor);
    // Setting the drag cursor answers the one before it, which is null the first time and pDrag
    // when it is cleared at the end.
    EXPECT_EQ(m_pModule->SetDragCursor(pDrag), nullptr);
    EXPECT_EQ(m_pModule->GetDragCursor(), static_cast<IRKGuiCursor2 *>(pDrag));
    m_pModule->ShowCursor(true);
    m_pModule->SetCursorPos(7, 8);

    m_pLog->m_fnHook = [&](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_USER)
        {
            // Nothing is painted yet when posted messages arrive.
            EXPECT_TRUE(m_pDevice->m_arrCalls.empty());
        }
        return std::nullopt;
    };
    pWnd->PostMessageW(WM_USER, 0, 0);
    // Both logs are emptied, so what follows comes from this one Draw. The hook relies on it when
    // it expects no drawing calls yet.
    m_pDevice->Clear();
    m_pLog->Clear();
    EXPECT_TRUE(m_pModule->Draw(nullptr));
    EXPECT_EQ(m_pLog->Trace({WM_USER, WM_PAINT}), (std::vector<std::string>{"w:0x400", "w:0xF"}));
    std::vector<std::string> arrOps = m_pDevice->Ops();
    ASSERT_GE(arrOps.size(), 4u);
    EXPECT_EQ(arrOps.front(), "BeginFrame");
    EXPECT_EQ(arrOps.back(), "EndFrame");
    auto Cursors = m_pDevice->Calls("DrawImage", "cursor");
    ASSERT_EQ(Cursors.size(), 2u);
    // The drag cursor is drawn first and the normal cursor over it. The normal cursor is the last
    // thing drawn before the frame ends.
    EXPECT_EQ(Cursors[0].m_pObject, static_cast<IRKGuiCursor2 *>(pDrag));
    EXPECT_EQ(Cursors[1].m_pObject, static_cast<IRKGuiCursor2 *>(pCursor));
    EXPECT_EQ(arrOps[arrOps.size() - 2], "DrawImage.cursor");

    // A refused frame paints nothing; a hidden window only gets its cursors.
    m_pDevice->m_bBeginFrame = false;
    m_pDevice->Clear();
    EXPECT_FALSE(m_pModule->Draw(nullptr));
    // When the device refuses the frame, the drawing stops there, and no EndFrame follows the
    // failed start.
    EXPECT_EQ(m_pDevice->Ops(), (std::vector<std::string>{"BeginFrame"}));
    m_pDevice->m_bBeginFrame = true;
    pWnd->ShowWindow(false);
    m_pLog->Clear();
    m_pDevice->Clear();
    // A hidden window counts as drawn: the answer is true and the cursors appear, but no paint
    // message is sent.
    EXPECT_TRUE(m_pModule->Draw(pWnd));
    EXPECT_TRUE(m_pLog->Of(WM_PAINT).empty());
    EXPECT_EQ(m_pDevice->Calls("DrawImage", "cursor").size(), 2u);

    m_pModule->SetCursor(nullptr);
    EXPECT_EQ(m_pModule->SetDragCursor(nullptr), static_cast<IRKGuiCursor2 *>(pDrag));
    // One reference is left, the test's own, which shows that the module gave its own back.
    EXPECT_EQ(pDrag->GetRefCount(), 1u);
    pCursor->Release();
    pDrag->Release();
}

TEST_F(InputTest, ActivationAndFocusTellBothWindows)
{
    IRKGuiWnd2 * pA = Make("a", nullptr, 0, 0, 10, 10);
    IRKGuiWnd2 * pB = Make("b", nullptr, 0, 0, 10, 10);
    IRKGuiWnd2 * pC = Make("c", pB, 0, 0, 5, 5, WS_CHILD | WS_VISIBLE);
    m_pLog->Clear();
    // The answer is the window that was active before, here b, which was made after a.
    EXPECT_EQ(pA->SetActiveWindow(), pB);
    EXPECT_EQ(pA->SetActiveWindow(), pA);
    EXPECT_EQ(pC->SetActiveWindow(), nullptr);
    EXPECT_EQ(m_pModule->GetActiveWindow(), pA);
    auto Activate = m_pLog->Of(WM_ACTIVATE);
    // Two messages in all, from the first call: the repeated activation of a and the refused one
    // of the child c send none.
    ASSERT_EQ(Activate.size(), 2u);
    EXPECT_EQ(Activate[0].m_strWnd, "b");
    EXPECT_EQ(Activate[0].m_wParam, WA_INACTIVE);
    EXPECT_EQ(Activate[0].m_lParam, AsParam(pA));
    EXPECT_EQ(Activate[1].m_strWnd, "a");
    EXPECT_EQ(Activate[1].m_lParam, AsParam(pB));

    EXPECT_EQ(pC->SetFocus(), nullptr);
    m_pLog->Clear();
    EXPECT_EQ(pA->SetFocus(), pC);
    // The old window loses the focus before the new one gains it, and each is told of the other.
    EXPECT_EQ(m_pLog->Trace({WM_KILLFOCUS, WM_SETFOCUS}), (std::vector<std::string>{"c:0x8", "a:0x7"}));
    EXPECT_EQ(m_pLog->Of(WM_SETFOCUS)[0].m_wParam, static_cast<WPARAM>(AsParam(pC)));

    // Activation drops the capture.
    Module()->SetCapture(Impl(pC));
    pB->SetActiveWindow();
    EXPECT_EQ(Module()->GetCapture(), nullptr);
}

TEST_F(InputTest, KeyStateFollowsTheInputTheHostFeedsIn)
{
    EXPECT_EQ(m_Services.GetKeyState(VK_SHIFT), 0);
    Input(WM_KEYDOWN, VK_SHIFT, 0);
    // The top bit says the key is down, the lowest bit is the toggle, which flips with a press.
    EXPECT_EQ(static_cast<TSU16>(m_Services.GetKeyState(VK_SHIFT)), 0x8001);
    Input(WM_KEYDOWN, VK_SHIFT, 0); // a repeat does not toggle
    Input(WM_KEYUP, VK_SHIFT, 0);
    // The key is up again and the toggle is still set. Had the repeat flipped it as well, the
    // value would be 0.
    EXPECT_EQ(m_Services.GetKeyState(VK_SHIFT), 1);
    // The asynchronous state has no toggle bit, so a released key reads 0.
    EXPECT_EQ(m_Services.GetAsyncKeyState(VK_SHIFT), 0);
    Input(WM_RBUTTONDOWN, MK_RBUTTON, At(1, 1));
    EXPECT_EQ(static_cast<TSU16>(m_Services.GetAsyncKeyState(VK_RBUTTON)), 0x8000);
    // The high word of the parameter names the extra button, here the second, so the first must
    // stay up.
    Input(WM_XBUTTONDOWN, MAKEWPARAM(0, 2), At(1, 1));
    EXPECT_NE(m_Services.GetAsyncKeyState(VK_XBUTTON2), 0);
    EXPECT_EQ(m_Services.GetAsyncKeyState(VK_XBUTTON1), 0);
}
