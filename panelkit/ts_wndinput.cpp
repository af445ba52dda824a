// Input routing, activation, focus and the modal state. The routing root
// (the desktop or the modal window) and the window that finally receives a
// message run the routing steps; windows between them are passed over, so a
// click on a control brings neither the control's parent to the front nor
// activates it.

#include "bedrock/math/ts_point.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wnd.h"

namespace
{
    bool IsKeyInput(TSU32 a_u32Message)
    {
        // The wheel counts as key input, so it goes to the focus window and not to the one under
        // the pointer.
        return (a_u32Message >= WM_KEYDOWN && a_u32Message <= WM_CHAR) ||
               (a_u32Message >= WM_SYSKEYDOWN && a_u32Message <= WM_SYSCHAR) || a_u32Message == WM_MOUSEWHEEL;
    }

    bool IsMouseInput(TSU32 a_u32Message)
    {
        // Two ranges, because WM_MOUSEWHEEL lies between them and must stay out.
        return (a_u32Message >= WM_MOUSEMOVE && a_u32Message <= WM_MBUTTONDBLCLK) ||
               (a_u32Message >= WM_XBUTTONDOWN && a_u32Message <= WM_XBUTTONDBLCLK);
    }

    // The non-client twin of a mouse message; 0 when it has none.
    TSU32 NonClientTwin(TSU32 a_u32Message)
    {
        // Both families keep the same order, so one offset serves: WM_LBUTTONDOWN 0x0201 less
        // 0x0160 is WM_NCLBUTTONDOWN 0x00A1.
        if (IsMouseInput(a_u32Message))
            return a_u32Message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        if (a_u32Message == WM_MOUSEHOVER)
            return WM_NCMOUSEHOVER;
        if (a_u32Message == WM_MOUSELEAVE)
            return WM_NCMOUSELEAVE;
        return 0;
    }

    LPARAM AsParam(CRKWnd * a_pWnd)
    {
        // Converted to the interface first, so the number is the interface pointer's, the same
        // form PlaceWindow puts into its messages.
        return reinterpret_cast<LPARAM>(static_cast<IRKGuiWnd2 *>(a_pWnd));
    }

    // The hover window changes: the old one is told it has been left.
    void ChangeHover(CRKGuiModule2 * a_pModule, CRKWnd * a_pWnd)
    {
        // Held because the handler of WM_MOUSELEAVE may drop the last other reference; while it
        // runs, the module still names the old window as hover.
        CRKWndHold Old(a_pModule->GetHover());
        if (Old.Get())
            Old.Get()->Send(WM_MOUSELEAVE, 0, 0);
        a_pModule->SetHover(a_pWnd);
    }
} // namespace

bool CRKWnd::RouteInput(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (IsKeyInput(a_u32Message))
        return RouteKeyInput(a_u32Message, a_wParam, a_lParam, a_pResult);
    if (IsMouseInput(a_u32Message))
        return RouteMouseInput(a_u32Message, a_wParam, a_lParam, a_pResult);
    return false;
}

bool CRKWnd::RouteKeyInput(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    CRKGuiModule2 * pModule = m_pModule;
    if (!pModule)
        return false;
    CRKWnd * pFocus = pModule->GetFocus();
    // Only a window without a parent passes keys on. The focus window's nested call fails this
    // test, being the focus itself, and goes on to the send below.
    if (!m_pParent && pFocus && pFocus != this)
    {
        LRESULT lOwn = -1;
        pFocus->RouteKeyInput(a_u32Message, a_wParam, a_lParam, &lOwn);
        return lOwn != -1;
    }
    // While a drag runs, Escape asks its source, and keys reach no window.
    if (pModule->DragKeyInput(a_u32Message, a_wParam))
        return true;
    LRESULT lResult = Send(a_u32Message, a_wParam, a_lParam);
    *a_pResult      = lResult;
    // A result of -1 means the message was not handled.
    return lResult != -1;
}

bool CRKWnd::RouteMouseInput(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    CRKGuiModule2 * pModule = m_pModule;
    if (!pModule)
        return false;
    CRKWndHold Self(this);
    TSI32      iX     = GET_X_LPARAM(a_lParam);
    TSI32      iY     = GET_Y_LPARAM(a_lParam);
    TSI32      iHit   = HitTest(iX, iY);
    bool       bPress = a_u32Message == WM_LBUTTONDOWN || a_u32Message == WM_LBUTTONDBLCLK;
    // A null insert-after window is HWND_TOP, so this raises the window and, unless it is a child,
    // activates it. Activation can clear the capture, so it has to come before the capture is
    // read.
    if (bPress && iHit != HTNOWHERE)
        SetWindowPosition(SWP_NOSIZE | SWP_NOMOVE, nullptr, 0, 0, 0, 0);

    // A capturing window gets the mouse wherever the pointer is; the search by position runs only
    // without one.
    CRKWnd * pTarget = pModule->GetCapture();
    if (!pTarget)
    {
        // The search wants coordinates relative to this window: origin (100, 50) and pointer (130,
        // 70) give (30, 20).
        tagPOINT Origin = GetScreenOrigin();
        pTarget         = WindowFromPointDeep(bCPoint::WrapSub(iX, Origin.x), bCPoint::WrapSub(iY, Origin.y),
                                              CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        if (!pTarget)
            pTarget = this;
    }
    // The target runs the whole routine again with its own hit test, raise and focus, so a_lParam
    // must still be in screen coordinates here.
    if (pTarget != this)
    {
        LRESULT lOwn = -1;
        pTarget->RouteMouseInput(a_u32Message, a_wParam, a_lParam, &lOwn);
        return lOwn != -1;
    }

    // A drag takes the mouse while no modal window is set; what it still
    // runs on afterwards reaches no window.
    if (!pModule->GetModal() && pModule->IsDragging() && pModule->DragMouseInput(this, a_u32Message, a_lParam))
        return true;

    if (pModule->GetHover() != this)
    {
        ChangeHover(pModule, this);
        // Sent only when the hover window changes, with the hit code in the low word and the mouse
        // message in the high word.
        Send(WM_SETCURSOR, static_cast<WPARAM>(AsParam(this)), MAKELPARAM(iHit, static_cast<TSI32>(a_u32Message)));
    }
    if (bPress && iHit != HTNOWHERE)
        SetFocus();

    LRESULT lResult = -1;
    // With the capture, a point outside the window is still delivered as a client message, and its
    // coordinates may be negative: client origin (100, 50) and pointer (90, 60) give (-10, 10).
    if (iHit == HTCLIENT || (iHit == HTNOWHERE && pModule->GetCapture() == this))
    {
        tagPOINT Point = {iX, iY};
        ScreenToClient(Point);
        lResult = Send(a_u32Message, a_wParam, MAKELPARAM(Point.x, Point.y));
    }
    else if (iHit == HTNOWHERE)
        return false;
    else
    {
        TSU32 u32Twin = NonClientTwin(a_u32Message);
        if (!u32Twin)
            return false;
        // Unlike the client message, this one keeps screen coordinates and carries the hit code in
        // wParam.
        lResult = Send(u32Twin, static_cast<WPARAM>(static_cast<std::intptr_t>(iHit)), a_lParam);
    }

    // Tested afresh, since handling the release may have moved the window or changed the hover.
    if (a_u32Message == WM_LBUTTONUP && HitTest(iX, iY) != HTNOWHERE && pModule->GetHover() != this)
        ChangeHover(pModule, this);
    *a_pResult = lResult;
    return lResult != -1;
}

IRKGuiWnd2 * CRKWnd::SetActiveWindow()
{
    CRKGuiModule2 * pModule = m_pModule;
    if (!pModule)
        return nullptr;
    if (pModule->GetActive() == this)
        return this;
    if (!CanActivate())
        return nullptr;
    CRKWndHold Self(this);
    CRKWndHold Old(pModule->GetActive());
    CRKWnd *   pOld = Old.Get();
    // The old window hears of the change while it is still the active one, and is held so that it
    // outlives its handler.
    if (pOld)
        pOld->Send(WM_ACTIVATE, WA_INACTIVE, AsParam(this));
    pModule->SetActive(this);
    // Dropped before the new window is told, so a capture it takes while handling WM_ACTIVATE
    // stays.
    pModule->SetCapture(nullptr);
    Send(WM_ACTIVATE, WA_ACTIVE, pOld ? AsParam(pOld) : 0);
    // Null when no window was active before, the same answer as a refusal.
    return pOld;
}

IRKGuiWnd2 * CRKWnd::SetFocus()
{
    CRKGuiModule2 * pModule = m_pModule;
    if (!pModule)
        return nullptr;
    if (pModule->GetFocus() == this)
        return this;
    if (!CanFocus())
        return nullptr;
    CRKWndHold Self(this);
    CRKWndHold Old(pModule->GetFocus());
    CRKWnd *   pOld = Old.Get();
    if (pOld)
        pOld->Send(WM_KILLFOCUS, static_cast<WPARAM>(AsParam(this)), 0);
    // Set between the two messages: the old window still has the focus during WM_KILLFOCUS, the
    // new one already has it during WM_SETFOCUS.
    pModule->SetFocusWnd(this);
    Send(WM_SETFOCUS, pOld ? static_cast<WPARAM>(AsParam(pOld)) : 0, 0);
    return pOld;
}

bool CRKWnd::BeginModal()
{
    CRKGuiModule2 * pModule = m_pModule;
    // One modal window at a time; a second request is refused, not stacked.
    if (!pModule || pModule->GetModal() || m_bDestroying)
        return false;
    // Set before the window is raised and shown, so handlers run by that call already find the
    // modal state. SWP_NOSENDCHANGING keeps them from altering the request.
    pModule->SetModal(this);
    SetWindowPosition(SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOSENDCHANGING, nullptr, 0, 0, 0, 0);
    return true;
}

void CRKWnd::EndModal()
{
    CRKGuiModule2 * pModule = m_pModule;
    if (!pModule || pModule->GetModal() != this)
        return;
    CRKWndHold Self(this);
    Send(WM_CANCELMODE, 0, 0);
    ShowWindow(false);
    // Asked again because the handlers of the cancel and the hiding may have changed the modal
    // window, and another one's state must not be cleared.
    if (pModule->GetModal() == this)
        pModule->SetModal(nullptr);
}
