// The list control's keys and mouse, its header in the non-client area, and
// its painting.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_header.h"
#include "panelkit/ts_listctrl.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_scrollbar.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    // The hit code of the header area in the non-client hit test.
    constexpr TSI32 HitHeader = 22;

    bool IsCtrlDown()
    {
        PlatformServices & S = g_GetPlatformServices();
        return ((S.GetAsyncKeyState(VK_LCONTROL) | S.GetAsyncKeyState(VK_RCONTROL)) & 0x8000) != 0;
    }

    // The client mouse message of a non-client one; 0 when it has none.
    TSU32 ClientMouseMessage(TSU32 a_u32Message)
    {
        if ((a_u32Message >= WM_NCMOUSEMOVE && a_u32Message <= WM_NCMBUTTONDBLCLK) ||
            (a_u32Message >= WM_NCXBUTTONDOWN && a_u32Message <= WM_NCXBUTTONDBLCLK))
            return a_u32Message + (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        return a_u32Message == WM_NCMOUSELEAVE ? WM_MOUSELEAVE : 0;
    }
} // namespace

// ---------------------------------------------------------------------------
// The header in the non-client area
// ---------------------------------------------------------------------------

bool CRKListCtrl::NcCreate(tagUI_CREATESTRUCTW a_Create)
{
    if (!CRKFrame::NcCreate(a_Create))
        return false;
    CRKHeader * pHeader = m_pHeader;
    // A control created a second time keeps its header.
    if (!pHeader || pHeader->GetParentWnd())
        return true;
    // The creator's reference is given back at once: the control holds the
    // only one, and no one else may end its header.
    pHeader->AddRef();
    bool bCreated = pHeader->Create(nullptr, 0x10000000, u"Header", u"(NcHeader)", WS_CHILD | WS_VISIBLE, 0, 0,
                                    a_Create.cx, 20, this, 1, nullptr, 0, true);
    pHeader->ReleaseCreatorReference();
    if (bCreated)
        pHeader->SetNonClientChild(true);
    else
        UnlinkChild(pHeader);
    return true;
}

void CRKListCtrl::NcDestroy()
{
    if (CRKHeader * pHeader = std::exchange(m_pHeader, nullptr))
    {
        UnlinkChild(pHeader);
        pHeader->Release();
    }
    CRKFrame::NcDestroy();
}

void CRKListCtrl::RecalcClientRect()
{
    CRKFrame::RecalcClientRect();
    CRKHeader * pHeader = m_pHeader;
    if (pHeader && pHeader->HasVisibleFlag() && !pHeader->IsHidden())
    {
        tagRECT Client;
        GetClientRect(Client);
        TSI32          iWidth = Client.right;
        CRKScrollBar * pBar   = GetBar(SB_VERT);
        if (pBar && pBar->HasVisibleFlag())
            iWidth = bCPoint::WrapAdd(iWidth, pBar->GetWidth());
        TSI32 iHeight = pHeader->GetHeight();
        pHeader->SetWindowPosition(SWP_NOZORDER | SWP_NOACTIVATE, nullptr, 0, bCPoint::WrapSub(0, iHeight), iWidth,
                                   iHeight);
    }
    MarkLayoutDirty();
}

void CRKListCtrl::OnNcCalcSize(tagRECT & a_Rect)
{
    CRKFrame::OnNcCalcSize(a_Rect);
    CRKHeader * pHeader = m_pHeader;
    if (pHeader && pHeader->HasVisibleFlag() && !pHeader->IsHidden())
        a_Rect.top = std::min(bCPoint::WrapAdd(a_Rect.top, pHeader->GetLayoutHeight()), a_Rect.bottom);
}

TSI32 CRKListCtrl::OnNcHitTest(TSI32 a_iX, TSI32 a_iY)
{
    CRKHeader * pHeader = m_pHeader;
    if (pHeader && pHeader->HasVisibleFlag() && !pHeader->IsHidden())
    {
        tagRECT Rect;
        pHeader->GetWindowRect(Rect);
        if (bCRect(Rect).Contains(bCPoint(a_iX, a_iY)))
            return HitHeader;
    }
    return CRKFrame::OnNcHitTest(a_iX, a_iY);
}

bool CRKListCtrl::OnNcMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKHeader * pHeader = m_pHeader;
    TSU32       u32Twin = ClientMouseMessage(a_u32Message);
    if (static_cast<TSI32>(static_cast<std::intptr_t>(a_wParam)) != HitHeader || !pHeader || !u32Twin)
        return CRKFrame::OnNcMouseMessage(a_u32Message, a_wParam, a_lParam);
    // The point is a screen point; the header takes it in its client area.
    CRKWndHold Hold(pHeader);
    tagPOINT   Point = {GET_X_LPARAM(a_lParam), GET_Y_LPARAM(a_lParam)};
    pHeader->ScreenToClient(Point);
    return pHeader->Send(u32Twin, 0, MAKELPARAM(Point.x, Point.y)) != -1;
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

bool CRKListCtrl::OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKWndHold Self(this);
    TSU32      u32Key = static_cast<TSU32>(a_wParam);
    if (a_u32Message == WM_KEYUP && u32Key == VK_RETURN)
    {
        // Only an item that is there is activated.
        if (IsValidItem(m_iSelected))
            NotifyItem(LVN_ITEMACTIVATE, m_iSelected, 0, 0, 0, 0x20, {-1, -1});
        return true;
    }
    if (a_u32Message != WM_KEYDOWN)
        return CRKFrame::OnKeyMessage(a_u32Message, a_wParam, a_lParam);
    bool  bReport = m_pView == &m_ReportView;
    TSI64 iLast   = static_cast<TSI64>(GetItemCount()) - 1;
    TSI64 iFrom   = m_iSelected >= 0 ? m_iSelected : 0;
    TSI64 iPage   = m_pView ? m_pView->GetCountPerPage() : 0;
    TSI64 iTarget = 0;
    switch (u32Key)
    {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
        iTarget = u32Key == VK_PRIOR ? iFrom - iPage : u32Key == VK_NEXT ? iFrom + iPage : u32Key == VK_END ? iLast : 0;
        iTarget = std::max<TSI64>(std::min(iTarget, iLast), 0);
        Select(static_cast<TSI32>(iTarget));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    {
        static constexpr TSU32 s_au32Directions[] = {LVNI_TOLEFT, LVNI_ABOVE, LVNI_TORIGHT, LVNI_BELOW};
        if (m_pView)
        {
            TSI32 iNext = m_pView->GetNextItem(m_iSelected, s_au32Directions[u32Key - VK_LEFT]);
            if (iNext >= 0)
                Select(iNext);
        }
        if (bReport && (u32Key == VK_LEFT || u32Key == VK_RIGHT))
            if (CRKScrollBar * pBar = GetBar(SB_HORZ))
                pBar->Send(WM_KEYDOWN, a_wParam, a_lParam);
        return true;
    }
    case VK_ADD:
        if (bReport && IsCtrlDown())
        {
            // Each column to its widest text, the last one too.
            for (TSI32 iColumn = 0; m_pHeader && iColumn < m_pHeader->GetItemCount(); ++iColumn)
                SetColumnWidth(iColumn, LVSCW_AUTOSIZE);
            return true;
        }
        return CRKFrame::OnKeyMessage(a_u32Message, a_wParam, a_lParam);
    default:
    {
        tagUI_NMLVKEYDOWN Record = {};
        Record.wVKey             = static_cast<TSU16>(u32Key);
        SendNotify(&Record.hdr, LVN_KEYDOWN);
        return CRKFrame::OnKeyMessage(a_u32Message, a_wParam, a_lParam);
    }
    }
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void CRKListCtrl::CancelPress()
{
    m_iPressState           = PressNone;
    m_iPressed              = -1;
    m_PressPoint            = {0, 0};
    m_iPressedButton        = -1;
    CRKGuiModule2 * pModule = GetModule();
    if (pModule && pModule->GetCapture() == this)
        pModule->SetCapture(nullptr);
}

void CRKListCtrl::HotTrack(TSI32 a_iHit, tagPOINT a_Point)
{
    if (a_iHit == m_iHot || m_iPressState != PressNone)
        return;
    m_iHot                  = a_iHit;
    tagUI_NMLISTVIEW Record = NotifyItem(LVN_HOTTRACK, a_iHit, 0, 0, 0, 0, a_Point);
    if (m_u32ListExStyle & LVS_EX_TRACKSELECT)
        Select(Record.iItem);
}

void CRKListCtrl::Activate(TSI32 a_iIndex, TSI32 a_iSubItem, TSU32 a_u32HitFlags, tagPOINT a_Point)
{
    if ((a_u32HitFlags & LVHT_ONITEM) && IsValidItem(a_iIndex))
        NotifyItem(LVN_ITEMACTIVATE, a_iIndex, a_iSubItem, 0, 0, 0x20, a_Point);
}

void CRKListCtrl::OnKillFocus(CRKWnd * a_pWnd)
{
    CancelPress();
    CRKFrame::OnKillFocus(a_pWnd);
}

bool CRKListCtrl::OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKWndHold Self(this);
    if (a_u32Message == WM_MOUSELEAVE)
    {
        HotTrack(-1, {0, 0});
        return CRKFrame::OnMouseMessage(a_u32Message, a_wParam, a_lParam);
    }
    tagPOINT            Point = {GET_X_LPARAM(a_lParam), GET_Y_LPARAM(a_lParam)};
    tagUI_LVHITTESTINFO Info  = {Point, LVHT_NOWHERE, -1, 0};
    TSI32               iHit  = m_pView ? m_pView->HitTest(Info) : -1;
    HotTrack(iHit, Point);
    switch (a_u32Message)
    {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_XBUTTONDOWN:
        // A second button while one is held cancels the press.
        if (m_iPressState != PressNone)
        {
            CancelPress();
            return true;
        }
        if (CRKGuiModule2 * pModule = GetModule())
            pModule->SetCapture(this);
        m_PressPoint     = Point;
        m_iPressed       = iHit;
        m_iPressedButton = a_u32Message == WM_LBUTTONDOWN ? 0 : a_u32Message == WM_RBUTTONDOWN ? 1 : 2;
        m_iPressState    = PressPressed;
        Select(iHit);
        return true;
    case WM_MOUSEMOVE:
        if (m_iPressState == PressPressed && IsValidItem(m_iPressed))
        {
            PlatformServices & S = g_GetPlatformServices();
            if (std::abs(static_cast<TSI64>(Point.x) - m_PressPoint.x) >= S.GetSystemMetrics(SM_CXDRAG) ||
                std::abs(static_cast<TSI64>(Point.y) - m_PressPoint.y) >= S.GetSystemMetrics(SM_CYDRAG))
            {
                m_iPressState = PressDragging;
                NotifyItem(m_iPressedButton == 1 ? LVN_BEGINRDRAG : LVN_BEGINDRAG, m_iPressed, 0, 0, 0, 0,
                           m_PressPoint);
            }
            return true;
        }
        if (m_iPressState == PressDragging)
            return true;
        return CRKFrame::OnMouseMessage(a_u32Message, a_wParam, a_lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_XBUTTONUP:
    {
        bool bClick = m_iPressedButton == 0 && m_iPressState == PressPressed && iHit >= 0 && iHit == m_iPressed;
        CancelPress();
        if (bClick && (m_u32ListExStyle & LVS_EX_ONECLICKACTIVATE))
            Activate(iHit, Info.iSubItem, Info.flags, Point);
        HotTrack(iHit, Point);
        return true;
    }
    case WM_LBUTTONDBLCLK:
        if (!(m_u32ListExStyle & LVS_EX_ONECLICKACTIVATE))
            Activate(iHit, Info.iSubItem, Info.flags, Point);
        return true;
    default:
        return CRKFrame::OnMouseMessage(a_u32Message, a_wParam, a_lParam);
    }
}

// ---------------------------------------------------------------------------
// Scrolling and painting
// ---------------------------------------------------------------------------

bool CRKListCtrl::OnHScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar)
{
    return m_pView && m_pView->OnHScroll(a_u32Code, a_u32Position, a_pBar);
}

bool CRKListCtrl::OnVScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar)
{
    return m_pView && m_pView->OnVScroll(a_u32Code, a_u32Position, a_pBar);
}

void CRKListCtrl::OnPaint(IRKGuiDC2 * a_pDC)
{
    if (IsMinimized())
        return;
    CRKWndHold Self(this);
    // The client background and the child windows.
    CRKFrame::OnPaint(a_pDC);
    auto * pDC = g_RKAsDC(a_pDC);
    if (!pDC || !LayoutIfDirty(pDC) || !m_pView)
        return;
    m_pView->Draw(pDC);
}

void CRKListCtrl::OnPaintFrame(IRKGuiDC2 * a_pDC)
{
    CRKWndHold Self(this);
    CRKFrame::OnPaintFrame(a_pDC);
    LayoutIfDirty();
    CRKHeader * pHeader = m_pHeader;
    if (pHeader && IsHeaderShown() && pHeader->HasVisibleFlag())
        pHeader->Send(WM_PAINT, 0, 0);
}
