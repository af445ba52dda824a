// The window base's default procedure: what a window does with each message
// when neither a host procedure nor a derived class handles it.

#include "panelkit/ts_dc.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wnd.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    bool IsNcMouseMessage(TSU32 a_u32Message)
    {
        return (a_u32Message >= WM_NCMOUSEMOVE && a_u32Message <= WM_NCMBUTTONDBLCLK) ||
               (a_u32Message >= WM_NCXBUTTONDOWN && a_u32Message <= WM_NCXBUTTONDBLCLK) ||
               a_u32Message == WM_NCMOUSELEAVE;
    }

    bool IsMouseMessage(TSU32 a_u32Message)
    {
        return (a_u32Message >= WM_MOUSEMOVE && a_u32Message <= WM_MBUTTONDBLCLK) ||
               (a_u32Message >= WM_XBUTTONDOWN && a_u32Message <= WM_XBUTTONDBLCLK) || a_u32Message == WM_MOUSELEAVE;
    }

    LPARAM AsParam(CRKWnd * a_pWnd)
    {
        return reinterpret_cast<LPARAM>(static_cast<IRKGuiWnd2 *>(a_pWnd));
    }
} // namespace

bool CRKWnd::Reflect(CRKWnd * a_pTarget, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (!a_pTarget || a_pTarget == this)
        return false;
    *a_pResult = a_pTarget->Send(a_u32Message, a_wParam, a_lParam);
    return true;
}

void CRKWnd::FillMinMaxInfo(tagMINMAXINFO & a_Info)
{
    CRKWnd *           pRoot    = GetRootWnd();
    PlatformServices & Services = g_GetPlatformServices();
    a_Info                      = {};
    a_Info.ptMaxSize            = {pRoot->m_iClientWidth, pRoot->m_iClientHeight};
    a_Info.ptMaxTrackSize       = a_Info.ptMaxSize;
    a_Info.ptMaxPosition        = {0, 0};
    a_Info.ptMinTrackSize       = {Services.GetSystemMetrics(SM_CXMINTRACK), Services.GetSystemMetrics(SM_CYMINTRACK)};
}

void CRKWnd::PaintAsBase(TSU32 a_u32Message, WPARAM a_wParam)
{
    switch (a_u32Message)
    {
    case WM_PAINT:
        // The window is held by whoever sent WM_PAINT.
        PaintThroughContext(DCX_WINDOW | DCX_CACHE | DCX_PARENTCLIP, [](CRKWnd * a_pWnd, IRKGuiDC2 * a_pDC)
                            { a_pWnd->DispatchPaint(WM_ERASEBKGND, reinterpret_cast<WPARAM>(a_pDC), 0); });
        PaintThroughContext(DCX_CACHE | DCX_PARENTCLIP,
                            [](CRKWnd * a_pWnd, IRKGuiDC2 * a_pDC) { a_pWnd->OnPaint(a_pDC); });
        DispatchPaint(WM_NCPAINT, 1, 0);
        return;
    case WM_ERASEBKGND:
        // Only a context of this module is handed on.
        OnPaintBackground(m_pModule ? m_pModule->LookupDC(reinterpret_cast<void const *>(a_wParam)) : nullptr);
        return;
    case WM_NCPAINT:
        // The base's frame is its border alone.
        if (m_bBorder || PaintsOwnFrame())
            PaintThroughContext(DCX_WINDOW | DCX_CACHE | DCX_PARENTCLIP,
                                [](CRKWnd * a_pWnd, IRKGuiDC2 * a_pDC) { a_pWnd->OnPaintFrame(a_pDC); });
        return;
    default:
        return;
    }
}

void CRKWnd::SendMoveSizeReports(tagWINDOWPOS const & a_Pos)
{
    TSU32 const u32Flags = a_Pos.flags;
    TSI32 const iCx = a_Pos.cx, iCy = a_Pos.cy;
    // This base does nothing with either: where nothing else would hear
    // one, it is not sent.
    if (!(u32Flags & SWP_NOMOVE) && !ReachesOnlyDefault(WM_MOVE))
        Send(WM_MOVE, 0, MAKELPARAM(a_Pos.x, a_Pos.y));
    if (!(u32Flags & SWP_NOSIZE) && !ReachesOnlyDefault(WM_SIZE))
        Send(WM_SIZE, 0, MAKELPARAM(iCx, iCy));
}

bool CRKWnd::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    switch (a_u32Message)
    {
    case WM_CREATE:
    case WM_DESTROY:
        if (m_pParent)
            m_pParent->Send(WM_PARENTNOTIFY, a_u32Message, AsParam(this));
        if (a_u32Message == WM_CREATE)
            OnCreate();
        else
            OnDestroy();
        *a_pResult = 0;
        return true;
    case WM_ACTIVATE:
        OnActivate(LookupWindow(static_cast<std::uintptr_t>(a_lParam)), static_cast<TSU32>(a_wParam));
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (a_u32Message == WM_SETFOCUS)
            OnSetFocus(LookupWindow(a_wParam));
        else
            OnKillFocus(LookupWindow(a_wParam));
        *a_pResult = 0;
        return true;
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        PaintAsBase(a_u32Message, a_wParam);
        *a_pResult = 0;
        return true;
    case WM_QUIT:
        // Gives up the creator's reference (once; none is left while the
        // window is being taken apart).
        ReleaseCreatorReference();
        *a_pResult = 0;
        return true;
    case WM_CANCELMODE:
        CancelMode();
        *a_pResult = 0;
        return true;
    case WM_SETCURSOR:
        if (!m_pParent || m_pParent->Send(WM_SETCURSOR, a_wParam, a_lParam) == 0)
            OnSetCursor(LookupWindow(a_wParam), static_cast<TSI16>(LOWORD(static_cast<std::uintptr_t>(a_lParam))),
                        HIWORD(static_cast<std::uintptr_t>(a_lParam)));
        *a_pResult = 1;
        return true;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<tagMINMAXINFO *>(a_lParam));
        *a_pResult = 0;
        return true;
    case WM_DRAWITEM:
    {
        auto * pRecord = reinterpret_cast<tagDRAWITEMSTRUCT *>(a_lParam);
        if (!pRecord)
            return false;
        return Reflect(LookupWindow(reinterpret_cast<std::uintptr_t>(pRecord->hwndItem)), a_u32Message, a_wParam,
                       a_lParam, a_pResult);
    }
    case WM_MEASUREITEM:
    {
        IRKGuiWnd2 * pItem = GetDlgItem(static_cast<TSU32>(a_wParam));
        return Reflect(static_cast<CRKWnd *>(pItem), a_u32Message, a_wParam, a_lParam, a_pResult);
    }
    case WM_SETFONT:
        SetOwnFont(reinterpret_cast<IRKGuiFont2 *>(a_wParam));
        *a_pResult = 0;
        return true;
    case WM_GETFONT:
        *a_pResult = reinterpret_cast<LRESULT>(GetFontInEffect());
        return true;
    case WM_WINDOWPOSCHANGING:
    {
        tagMINMAXINFO Info;
        FillMinMaxInfo(Info);
        Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
        *a_pResult = 0;
        return true;
    }
    case WM_WINDOWPOSCHANGED:
        if (auto * pPos = reinterpret_cast<tagWINDOWPOS *>(a_lParam))
            SendMoveSizeReports(*pPos);
        *a_pResult = 0;
        return true;
    case WM_NOTIFY:
    {
        auto * pRecord = reinterpret_cast<tagUI_NMHDR *>(a_lParam);
        if (!pRecord)
            return false;
        return Reflect(LookupWindow(reinterpret_cast<std::uintptr_t>(pRecord->hwndFrom)), a_u32Message, a_wParam,
                       a_lParam, a_pResult);
    }
    case WM_NCCREATE:
        *a_pResult = OnNcCreate() ? 1 : 0;
        return true;
    case WM_NCDESTROY:
        OnNcDestroy();
        return true;
    case WM_NCCALCSIZE:
        if (a_lParam)
            OnNcCalcSize(*reinterpret_cast<tagRECT *>(a_lParam));
        *a_pResult = 0;
        return true;
    case WM_NCHITTEST:
        *a_pResult = OnNcHitTest(GET_X_LPARAM(a_lParam), GET_Y_LPARAM(a_lParam));
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (!OnKeyMessage(a_u32Message, a_wParam, a_lParam))
            return false;
        *a_pResult = 0;
        return true;
    case WM_COMMAND:
        return Reflect(LookupWindow(static_cast<std::uintptr_t>(a_lParam)), a_u32Message, a_wParam, a_lParam,
                       a_pResult);
    case WM_HSCROLL:
    case WM_VSCROLL:
    {
        CRKWnd * pBar =
            a_lParam ? LookupWindow(static_cast<std::uintptr_t>(a_lParam))
                     : LookupWindow(reinterpret_cast<std::uintptr_t>(GetScrollBar(a_u32Message == WM_HSCROLL ? 0 : 1)));
        TSU32 u32Code     = LOWORD(a_wParam);
        TSU32 u32Position = HIWORD(a_wParam);
        bool  bHooked =
            a_u32Message == WM_HSCROLL ? OnHScroll(u32Code, u32Position, pBar) : OnVScroll(u32Code, u32Position, pBar);
        if (bHooked)
            return false;
        return Reflect(pBar, a_u32Message, a_wParam, a_lParam, a_pResult);
    }
    case WM_MOUSEWHEEL:
        if (OnKeyMessage(a_u32Message, a_wParam, a_lParam))
        {
            *a_pResult = 0;
            return true;
        }
        if (!m_pParent)
            return false;
        *a_pResult = m_pParent->Send(a_u32Message, a_wParam, a_lParam);
        return true;
    case WM_THEMECHANGED:
        OnThemeChanged();
        *a_pResult = 0;
        return true;
    default:
        break;
    }
    if (IsMouseMessage(a_u32Message) || IsNcMouseMessage(a_u32Message))
    {
        bool bHandled = IsNcMouseMessage(a_u32Message) ? OnNcMouseMessage(a_u32Message, a_wParam, a_lParam)
                                                       : OnMouseMessage(a_u32Message, a_wParam, a_lParam);
        if (!bHandled)
            return false;
        *a_pResult = 0;
        return true;
    }
    return false;
}

void CRKWnd::CancelMode()
{
    if (CRKGuiModule2 * pModule = m_pModule)
    {
        if (pModule->GetHover() == this)
        {
            pModule->SetHover(nullptr);
            Send(WM_MOUSELEAVE, 0, 0);
        }
        if (pModule->GetCapture() == this)
            pModule->SetCapture(nullptr);
        if (pModule->GetFocus() == this)
        {
            Send(WM_KILLFOCUS, 0, 0);
            if (pModule->GetFocus() == this)
                pModule->SetFocusWnd(nullptr);
        }
        if (pModule->GetActive() == this)
        {
            Send(WM_ACTIVATE, WA_INACTIVE, 0);
            if (pModule->GetActive() == this)
                pModule->SetActive(nullptr);
            pModule->SetCapture(nullptr);
        }
    }
    ForEachChild(true, [](CRKWnd * a_pChild) { a_pChild->SendOrDefault(WM_CANCELMODE, 0, 0); });
}

void CRKWnd::OnThemeChanged()
{
    CRKWndClass * pClass = GetWndClass();
    CRKWnd *      pLook  = pClass ? pClass->GetZuviverid() : nullptr;
    if (pLook && pLook != this)
    {
        CopyLookFrom(pLook);
        SetWindowPosition(SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                              SWP_NOSENDCHANGING,
                          nullptr, 0, 0, 0, 0);
    }
    ForEachChild(true, [](CRKWnd * a_pChild) { a_pChild->Send(WM_THEMECHANGED, 0, 0); });
}

void CRKWnd::OnSetCursor(CRKWnd *, TSI32, TSU32)
{
    CRKGuiModule2 * pModule = m_pModule;
    if (!pModule)
        return;
    CRKWndClass *   pClass  = GetWndClass();
    IRKGuiCursor2 * pCursor = pClass ? pClass->GetCursor() : nullptr;
    if (pCursor && pCursor != pModule->GetCursor())
        pModule->SetCursor(pCursor);
    if (pModule->GetCursor())
        return;
    // The arrow, when nothing gave a cursor: the current cursor keeps a
    // reference of its own, the one the device handed out goes back.
    if (CRKDC * pDC = pModule->MakeDC(this, DCX_CACHE))
    {
        if (IRKGuiDevice2 * pDevice = pDC->GetDevice())
            if (IRKGuiCursor2 * pArrow = pDevice->LoadCursorW(reinterpret_cast<TSWChar const *>(IDC_ARROW), nullptr))
            {
                pModule->SetCursor(pArrow);
                pArrow->Release();
            }
        pDC->Release();
    }
}
