// Window geometry: the positioning routine with its notifications, the
// conversions between window, client and screen coordinates, and the hit
// tests. Sums of coordinates wrap at 32 bits as on the original target;
// containment tests compare in 64 bits, so extreme positions and sizes give
// plain answers instead of overflows.

#include <algorithm>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wnd.h"

namespace
{
    TSI32 Add(TSI32 a_iA, TSI32 a_iB)
    {
        return bCPoint::WrapAdd(a_iA, a_iB);
    }

    TSI32 Sub(TSI32 a_iA, TSI32 a_iB)
    {
        return bCPoint::WrapSub(a_iA, a_iB);
    }

    // start <= value < start + size, without overflow.
    bool InSpan(TSI32 a_iValue, TSI32 a_iStart, TSI32 a_iSize)
    {
        return a_iValue >= a_iStart && static_cast<TSI64>(a_iValue) < static_cast<TSI64>(a_iStart) + a_iSize;
    }

    void Offset(tagRECT & a_Rect, TSI32 a_iDX, TSI32 a_iDY)
    {
        a_Rect = {Add(a_Rect.left, a_iDX), Add(a_Rect.top, a_iDY), Add(a_Rect.right, a_iDX), Add(a_Rect.bottom, a_iDY)};
    }
} // namespace

// ---------------------------------------------------------------------------
// Positioning
// ---------------------------------------------------------------------------

bool CRKWnd::SetWindowPosition(TSU32 a_u32Flags, IRKGuiWnd2 * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                               TSI32 a_iHeight)
{
    if (IsQuietStay(a_u32Flags, a_iX, a_iY, a_iWidth, a_iHeight))
        return true;
    // The question before the move is left out where nothing but the
    // default procedure would hear it or the size limits it asks in turn:
    // that answer leaves the move as it is.
    bool const bAsk = !(a_u32Flags & SWP_NOSENDCHANGING) &&
                      (!ReachesOnlyDefault(WM_WINDOWPOSCHANGING) || !ReachesOnlyDefault(WM_GETMINMAXINFO));
    return PlaceWindow(a_u32Flags, a_pInsertAfter, a_iX, a_iY, a_iWidth, a_iHeight, bAsk);
}

bool CRKWnd::PlaceWindow(TSU32 a_u32Flags, IRKGuiWnd2 * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                         TSI32 a_iHeight, bool a_bAskFirst)
{
    CRKWndHold   Self(this);
    tagWINDOWPOS Pos = {reinterpret_cast<HWND>(static_cast<IRKGuiWnd2 *>(this)),
                        reinterpret_cast<HWND>(a_pInsertAfter),
                        a_iX,
                        a_iY,
                        a_iWidth,
                        a_iHeight,
                        a_u32Flags};
    if (a_bAskFirst)
        Send(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Pos));
    TSU32 u32Flags = Pos.flags;

    bool bReordered = false;
    if (!(u32Flags & SWP_NOZORDER))
    {
        CRKWnd *      pPrevBefore = m_pPrev;
        CRKWnd *      pNextBefore = m_pNext;
        std::intptr_t iAfter      = reinterpret_cast<std::intptr_t>(Pos.hwndInsertAfter);
        if (iAfter == HWND_TOP)
            BringToFront();
        else if (iAfter == HWND_BOTTOM)
            SendToBack();
        else if (iAfter != HWND_TOPMOST && iAfter != HWND_NOTOPMOST)
            PlaceBehind(LookupWindow(static_cast<std::uintptr_t>(iAfter)));
        bReordered = m_pPrev != pPrevBefore || m_pNext != pNextBefore;
    }
    if (bReordered)
        u32Flags &= ~SWP_NOZORDER;
    else
        u32Flags |= SWP_NOZORDER;

    TSI32 iX = Pos.x, iY = Pos.y, iWidth = Pos.cx, iHeight = Pos.cy;
    if (u32Flags & SWP_NOMOVE)
    {
        iX = m_iX;
        iY = m_iY;
    }
    if (u32Flags & SWP_NOSIZE)
    {
        iWidth  = m_iWidth;
        iHeight = m_iHeight;
    }
    bool bMoved = iX != m_iX || iY != m_iY;
    bool bSized = iWidth != m_iWidth || iHeight != m_iHeight;
    if (bMoved)
        u32Flags &= ~SWP_NOMOVE;
    else
        u32Flags |= SWP_NOMOVE;
    if (bSized)
        u32Flags = (u32Flags & ~SWP_NOSIZE) | SWP_FRAMECHANGED;
    else
        u32Flags |= SWP_NOSIZE;

    m_iX      = iX;
    m_iY      = iY;
    m_iWidth  = iWidth;
    m_iHeight = iHeight;
    if (bMoved || bSized)
        NoteLayoutInput(m_pParent, this);

    if (u32Flags & SWP_FRAMECHANGED)
        RecalcClientRect();
    if (u32Flags & SWP_SHOWWINDOW)
        ShowWindow(true);
    else if (u32Flags & SWP_HIDEWINDOW)
        ShowWindow(false);
    // A child window never activates: the call would answer at once.
    if (!(u32Flags & SWP_NOACTIVATE) && !m_bChild)
        SetActiveWindow();
    if (bMoved || bSized || bReordered)
    {
        Pos.x     = iX;
        Pos.y     = iY;
        Pos.cx    = iWidth;
        Pos.cy    = iHeight;
        Pos.flags = u32Flags;
        // Where nothing but the default procedure would hear the report, this
        // base's handling of it runs directly (the kind's procedure would
        // hand it there); the moved and sized messages it sends on go
        // through the window's procedure as ever.
        if (ReachesOnlyDefault(WM_WINDOWPOSCHANGED))
            SendMoveSizeReports(Pos);
        else
            Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&Pos));
    }
    return true;
}

bool CRKWnd::IsQuietStay(TSU32 a_u32Flags, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight)
{
    // A call that asks nothing first, keeps the order, the frame and the
    // visibility, and names the rectangle the window has, changes nothing and
    // sends nothing, unless it activates the window: it is answered without
    // the routine (a layout makes many such calls).
    constexpr TSU32 s_u32Quiet = SWP_NOSENDCHANGING | SWP_NOZORDER;
    if ((a_u32Flags & (s_u32Quiet | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != s_u32Quiet)
        return false;
    if (!(a_u32Flags & SWP_NOMOVE) && (a_iX != m_iX || a_iY != m_iY))
        return false;
    if (!(a_u32Flags & SWP_NOSIZE) && (a_iWidth != m_iWidth || a_iHeight != m_iHeight))
        return false;
    return (a_u32Flags & SWP_NOACTIVATE) || !m_pModule || m_pModule->GetActive() == this || !CanActivate();
}

void CRKWnd::GetRectInParent(tagRECT & a_Rect) const
{
    // The screen origin's sum over the ancestors is the parent's client
    // origin plus this window's place: what GetWindowRect adds, the
    // parent's ScreenToClient takes away again, also where the sums wrap.
    a_Rect = {m_iX, m_iY, Add(m_iX, m_iWidth), Add(m_iY, m_iHeight)};
}

extern "C" void RKPanelkit_GetRectInParent(IRKGuiWnd2 * a_pWnd, tagRECT & a_Rect)
{
    if (!a_pWnd)
    {
        a_Rect = {0, 0, 0, 0};
        return;
    }
    static_cast<CRKWnd *>(a_pWnd)->GetRectInParent(a_Rect);
}

extern "C" void RKPanelkit_SetStateTint(IRKGuiWnd2 * a_pWnd, TSU32 a_u32State, TSU8 a_u8Red, TSU8 a_u8Green,
                                        TSU8 a_u8Blue, TSU8 a_u8Alpha)
{
    if (!a_pWnd || a_u32State > 0x7FFFFFFFu)
        return;
    static_cast<CRKWnd *>(a_pWnd)->ReplaceStateColours(static_cast<TSI32>(a_u32State),
                                                       bCByteAlphaColor(a_u8Red, a_u8Green, a_u8Blue, a_u8Alpha));
}

extern "C" bool RKPanelkit_GetStateTint(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Element, TSU32 a_u32State, TSU8 * a_pu8RGBA)
{
    CRKElement * const pElement = a_pWnd && a_u32Element <= 0x7FFFFFFFu
                                      ? static_cast<CRKWnd *>(a_pWnd)->GetElementAt(static_cast<TSI32>(a_u32Element))
                                      : nullptr;
    if (!pElement || a_u32State >= static_cast<TSU32>(pElement->StateCount()) || !a_pu8RGBA)
        return false;
    TSU32 const u32ARGB = pElement->GetStateColour(static_cast<TSI32>(a_u32State));
    a_pu8RGBA[0]        = static_cast<TSU8>(u32ARGB >> 16);
    a_pu8RGBA[1]        = static_cast<TSU8>(u32ARGB >> 8);
    a_pu8RGBA[2]        = static_cast<TSU8>(u32ARGB);
    a_pu8RGBA[3]        = static_cast<TSU8>(u32ARGB >> 24);
    return true;
}

bool CRKWnd::MoveWindow(TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight)
{
    return SetWindowPosition(SWP_NOZORDER, nullptr, a_iX, a_iY, a_iWidth, a_iHeight);
}

bool CRKWnd::SetWindowPos(IRKGuiWnd2 * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                          TSU32 a_u32Flags)
{
    return SetWindowPosition(a_u32Flags, a_pInsertAfter, a_iX, a_iY, a_iWidth, a_iHeight);
}

void CRKWnd::RecalcClientRect()
{
    tagRECT Rect = {m_iX, m_iY, Add(m_iX, m_iWidth), Add(m_iY, m_iHeight)};
    // Where nothing but the default procedure would hear the question, this
    // base's answer is asked directly (the kind's procedure would hand the
    // question there): the answer is the same.
    if (ReachesOnlyDefault(WM_NCCALCSIZE))
        OnNcCalcSize(Rect);
    else
        Send(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&Rect));
    TSI32 const iClientWidth = Sub(Rect.right, Rect.left), iClientHeight = Sub(Rect.bottom, Rect.top);
    if (Rect.left != m_iClientX || Rect.top != m_iClientY || iClientWidth != m_iClientWidth ||
        iClientHeight != m_iClientHeight)
        NoteLayoutChange(this);
    m_iClientX      = Rect.left;
    m_iClientY      = Rect.top;
    m_iClientWidth  = iClientWidth;
    m_iClientHeight = iClientHeight;
}

void CRKWnd::OnNcCalcSize(tagRECT & a_Rect)
{
    a_Rect = {0, 0, Sub(a_Rect.right, a_Rect.left), Sub(a_Rect.bottom, a_Rect.top)};
    if (m_bBorder)
        a_Rect = {GetBorderLeft(), GetBorderTop(), Sub(a_Rect.right, GetBorderRight()),
                  Sub(a_Rect.bottom, GetBorderBottom())};
}

// ---------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------

tagPOINT CRKWnd::GetScreenOrigin() const
{
    tagPOINT Origin = {m_iX, m_iY};
    for (CRKWnd const * pWnd = m_pParent; pWnd; pWnd = pWnd->m_pParent)
    {
        Origin.x = Add(Origin.x, Add(pWnd->m_iX, pWnd->m_iClientX));
        Origin.y = Add(Origin.y, Add(pWnd->m_iY, pWnd->m_iClientY));
    }
    return Origin;
}

bool CRKWnd::GetScreenPlace(bool a_bClient, SRKScreenPlace & a_Place, tagRECT * a_pParent) const
{
    // The parent's origin is the sum over its ancestors; this window's adds
    // the parent's client offset and its own place (the sums wrap, so the
    // order of the additions does not change them, and a rectangle's
    // right edge less its left is the size again).
    CRKWnd const * const pParent = m_pParent;
    tagPOINT const       Parent  = pParent ? pParent->GetScreenOrigin() : tagPOINT{0, 0};
    tagPOINT             Origin  = {m_iX, m_iY};
    if (pParent)
        Origin = {Add(Origin.x, Add(Parent.x, pParent->m_iClientX)), Add(Origin.y, Add(Parent.y, pParent->m_iClientY))};
    if (a_bClient)
        a_Place = {Add(Origin.x, m_iClientX), Add(Origin.y, m_iClientY), m_iClientWidth, m_iClientHeight};
    else
        a_Place = {Origin.x, Origin.y, m_iWidth, m_iHeight};
    if (pParent && a_pParent)
        *a_pParent = {Parent.x, Parent.y, Add(Parent.x, pParent->m_iWidth), Add(Parent.y, pParent->m_iHeight)};
    return pParent != nullptr;
}

bool CRKWnd::GetScreenPlaces(SRKScreenPlace & a_Window, SRKScreenPlace & a_Client, tagRECT & a_Parent) const
{
    // GetScreenPlace's sums, each once.
    CRKWnd const * const pParent = m_pParent;
    tagPOINT const       Parent  = pParent ? pParent->GetScreenOrigin() : tagPOINT{0, 0};
    tagPOINT             Origin  = {m_iX, m_iY};
    if (pParent)
    {
        Origin = {Add(Origin.x, Add(Parent.x, pParent->m_iClientX)), Add(Origin.y, Add(Parent.y, pParent->m_iClientY))};
        a_Parent = {Parent.x, Parent.y, Add(Parent.x, pParent->m_iWidth), Add(Parent.y, pParent->m_iHeight)};
    }
    a_Window = {Origin.x, Origin.y, m_iWidth, m_iHeight};
    a_Client = {Add(Origin.x, m_iClientX), Add(Origin.y, m_iClientY), m_iClientWidth, m_iClientHeight};
    return pParent != nullptr;
}

void CRKWnd::GetClientRect(tagRECT & a_Rect)
{
    a_Rect = {0, 0, m_iClientWidth, m_iClientHeight};
}

void CRKWnd::GetWindowRect(tagRECT & a_Rect)
{
    tagPOINT Origin = GetScreenOrigin();
    a_Rect          = {Origin.x, Origin.y, Add(Origin.x, m_iWidth), Add(Origin.y, m_iHeight)};
}

void CRKWnd::ClientToScreen(tagRECT & a_Rect)
{
    tagPOINT Origin = GetScreenOrigin();
    Offset(a_Rect, Add(Origin.x, m_iClientX), Add(Origin.y, m_iClientY));
}

void CRKWnd::ClientToScreen(tagPOINT & a_Point)
{
    tagPOINT Origin = GetScreenOrigin();
    a_Point         = {Add(a_Point.x, Add(Origin.x, m_iClientX)), Add(a_Point.y, Add(Origin.y, m_iClientY))};
}

void CRKWnd::ClientToWindow(tagRECT & a_Rect)
{
    Offset(a_Rect, m_iClientX, m_iClientY);
}

void CRKWnd::ClientToWindow(tagPOINT & a_Point)
{
    a_Point = {Add(a_Point.x, m_iClientX), Add(a_Point.y, m_iClientY)};
}

void CRKWnd::ScreenToClient(tagRECT & a_Rect)
{
    tagPOINT Origin = GetScreenOrigin();
    Offset(a_Rect, Sub(0, Add(Origin.x, m_iClientX)), Sub(0, Add(Origin.y, m_iClientY)));
}

void CRKWnd::ScreenToClient(tagPOINT & a_Point)
{
    tagPOINT Origin = GetScreenOrigin();
    a_Point         = {Sub(a_Point.x, Add(Origin.x, m_iClientX)), Sub(a_Point.y, Add(Origin.y, m_iClientY))};
}

bool CRKWnd::MapWindowRect(CRKWnd * a_pFrom, CRKWnd * a_pTo, bCRect * a_pRect)
{
    if (!a_pRect || !a_pTo)
        return false;
    if (!a_pFrom)
        a_pFrom = a_pTo->GetRootWnd();
    tagPOINT From = a_pFrom->GetScreenOrigin();
    tagPOINT To   = a_pTo->GetScreenOrigin();
    tagRECT  Rect = *a_pRect;
    Offset(Rect, Sub(From.x, To.x), Sub(From.y, To.y));
    *a_pRect = Rect;
    return true;
}

// ---------------------------------------------------------------------------
// Hit tests
// ---------------------------------------------------------------------------

TSI32 CRKWnd::HitTest(TSI32 a_iX, TSI32 a_iY)
{
    return static_cast<TSI32>(Send(WM_NCHITTEST, 0, MAKELPARAM(a_iX, a_iY)));
}

TSI32 CRKWnd::OnNcHitTest(TSI32 a_iX, TSI32 a_iY)
{
    tagPOINT Origin = GetScreenOrigin();
    TSI32    iX     = Sub(a_iX, Origin.x);
    TSI32    iY     = Sub(a_iY, Origin.y);
    if (!InSpan(iX, 0, m_iWidth) || !InSpan(iY, 0, m_iHeight))
        return HTNOWHERE;
    if (InSpan(iX, m_iClientX, m_iClientWidth) && InSpan(iY, m_iClientY, m_iClientHeight))
        return HTCLIENT;
    return HTBORDER;
}

IRKGuiWnd2 * CRKWnd::ChildWindowFromPoint(tagPOINT const & a_Point)
{
    return ChildWindowFromPoint(a_Point, CWP_ALL);
}

IRKGuiWnd2 * CRKWnd::ChildWindowFromPoint(tagPOINT const & a_Point, TSU32 a_u32Flags)
{
    if (!InSpan(a_Point.x, 0, m_iWidth) || !InSpan(a_Point.y, 0, m_iHeight))
        return nullptr;
    for (CRKWnd * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
    {
        if ((a_u32Flags & CWP_SKIPINVISIBLE) && !pChild->m_bVisible)
            continue;
        if ((a_u32Flags & CWP_SKIPDISABLED) && !pChild->m_bEnabled)
            continue;
        if ((a_u32Flags & CWP_SKIPTRANSPARENT) && pChild->IsTransparent())
            continue;
        if (InSpan(a_Point.x, pChild->m_iX, pChild->m_iWidth) && InSpan(a_Point.y, pChild->m_iY, pChild->m_iHeight))
            return pChild;
    }
    return this;
}

CRKWnd * CRKWnd::WindowFromPointDeep(TSI32 a_iX, TSI32 a_iY, TSU32 a_u32Flags)
{
    if (!InSpan(a_iX, 0, m_iWidth) || !InSpan(a_iY, 0, m_iHeight))
        return nullptr;
    if (m_bBorder)
    {
        a_iX = Sub(a_iX, m_iClientX);
        a_iY = Sub(a_iY, m_iClientY);
    }
    for (CRKWnd * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
    {
        if ((a_u32Flags & CWP_SKIPINVISIBLE) && !pChild->m_bVisible)
            continue;
        if ((a_u32Flags & CWP_SKIPDISABLED) && !pChild->m_bEnabled)
            continue;
        if (!InSpan(a_iX, pChild->m_iX, pChild->m_iWidth) || !InSpan(a_iY, pChild->m_iY, pChild->m_iHeight))
            continue;
        CRKWnd * pFound = pChild->WindowFromPointDeep(Sub(a_iX, pChild->m_iX), Sub(a_iY, pChild->m_iY), a_u32Flags);
        if (!pFound)
            continue;
        if ((a_u32Flags & CWP_SKIPTRANSPARENT) && pFound->IsTransparent())
            continue;
        return pFound;
    }
    return this;
}

// ---------------------------------------------------------------------------
// Re-parenting
// ---------------------------------------------------------------------------

TSI32 CRKWnd::GetSubtreeHeight() const
{
    TSI32 iHeight = 0;
    for (CRKWnd const * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
        iHeight = std::max(iHeight, pChild->GetSubtreeHeight() + 1);
    return iHeight;
}

bool CRKWnd::SetParent(IRKGuiWnd2 * a_pParent)
{
    CRKWnd * pNew = a_pParent ? LookupWindow(reinterpret_cast<std::uintptr_t>(a_pParent)) : GetRootWnd();
    // A descendant as the new parent would close a cycle in the tree.
    if (!pNew || IsSelfOrAncestorOf(pNew) || pNew->IsDestroying())
        return false;
    if (pNew == m_pParent)
        return true;
    if (pNew->GetDepth() + 1 + GetSubtreeHeight() >= RK_MAX_WINDOW_DEPTH)
        return false;
    CRKWndHold Self(this);
    tagRECT    Rect;
    GetWindowRect(Rect);
    if (m_pParent)
        m_pParent->UnlinkChild(this);
    if (!pNew->LinkChild(this))
        return false;
    pNew->ScreenToClient(Rect);
    SetWindowPosition(SWP_NOSIZE | SWP_NOACTIVATE, nullptr, Rect.left, Rect.top, 0, 0);
    return true;
}
