/*
 * Turns a plain window into a framed one with a caption, caption buttons, sizing border and two
 * scroll bars living outside the client area. Style bits become flags and bar visibility; from
 * these OnNcCalcSize takes strips off the client area, OnNcHitTest names the part under a point,
 * and OnPaintFrame draws the same layout, so the three must change together. A left press stores
 * the part in m_iTrackedHit and takes the capture, Track moves or sizes the window from pointer
 * steps, and the release ends the gesture and runs a button. The bars are made in NcCreate and
 * given up in NcDestroy, and the rest of the code copes with a missing one.
 */
#include "panelkit/ts_frame.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_scrollbar.h"
#include "panelkit/ts_wndclass.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    class CRKFrameClass : public CRKWndClass
    {
    public:
        CRKWnd * CreateObject() override { return g_RKNewObject<CRKFrame>(); }
        bCString GetName() override { return bCString("Frame"); }
    };

    // The range test relies on the platform numbering the eight border codes without a gap, HTLEFT
    // (10) to HTBOTTOMRIGHT (17). The grip's code lies outside that range and is tested by itself.
    bool IsSizingHit(TSI32 a_iHit)
    {
        return a_iHit == HTGROWBOX || (a_iHit >= HTLEFT && a_iHit <= HTBOTTOMRIGHT);
    }

    bool IsButtonHit(TSI32 a_iHit)
    {
        return a_iHit == HTSYSMENU || a_iHit == HTMINBUTTON || a_iHit == HTMAXBUTTON || a_iHit == HTCLOSE;
    }

    // The client twin of a non-client mouse message; 0 when it has none.
    TSU32 ClientTwin(TSU32 a_u32Message)
    {
        // The button messages are numbered in the same order in both families, so one offset
        // serves them. WM_NCLBUTTONDOWN 0xA1 plus (0x200 - 0xA0) gives 0x201, WM_LBUTTONDOWN. The
        // X buttons form a second range with the same distance.
        if ((a_u32Message >= WM_NCMOUSEMOVE && a_u32Message <= WM_NCMBUTTONDBLCLK) ||
            (a_u32Message >= WM_NCXBUTTONDOWN && a_u32Message <= WM_NCXBUTTONDBLCLK))
            return a_u32Message + (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        // Hover and leave are not at that distance from their client forms, so they are paired by
        // hand.
        if (a_u32Message == WM_NCMOUSEHOVER)
            return WM_MOUSEHOVER;
        if (a_u32Message == WM_NCMOUSELEAVE)
            return WM_MOUSELEAVE;
        return 0;
    }

    // A tracked size: within the track sizes, the minimum winning over a
    // maximum below it, and never negative.
    TSI32 LimitSize(TSI64 a_iSize, TSI32 a_iMinimum, TSI32 a_iMaximum)
    {
        // The order of the two steps decides who wins: with minimum 112 and maximum 100, a size of
        // 200 drops to 100 and then rises to 112. Working in 64 bits lets the caller add a pointer
        // step to a size without overflow before the final clamp to 0..INT_MAX.
        TSI64 iSize = std::min<TSI64>(a_iSize, a_iMaximum);
        iSize       = std::max<TSI64>(iSize, a_iMinimum);
        return static_cast<TSI32>(std::clamp<TSI64>(iSize, 0, INT_MAX));
    }

    // start <= value < end, in 64 bits.
    bool InRange(TSI64 a_iValue, TSI64 a_iStart, TSI64 a_iEnd)
    {
        return a_iValue >= a_iStart && a_iValue < a_iEnd;
    }

    // Per sizing code: the size change in x and y as multiples of the
    // pointer movement, and whether the left or top edge moves with it.
    struct SEdge
    {
        // The hit code this row answers to; Track searches the table for the row that matches
        // m_iTrackedHit.
        TSI32 m_iHit;
        // A sign of -1 means that moving the pointer left or up enlarges the window, 1 that moving
        // right or down does, and 0 that this direction is ignored.
        TSI32 m_iWidthSign;
        TSI32 m_iHeightSign;
        // Set for the rows whose size change must also shift the window's origin, since otherwise
        // the opposite edge would move instead of the dragged one.
        bool  m_bMovesLeft;
        bool  m_bMovesTop;
    };
    constexpr SEdge s_aEdges[] = {
        {HTLEFT, -1, 0, true, false},       {HTRIGHT, 1, 0, false, false},       {HTTOP, 0, -1, false, true},
        {HTTOPLEFT, -1, -1, true, true},    {HTTOPRIGHT, 1, -1, false, true},    {HTBOTTOM, 0, 1, false, false},
        {HTBOTTOMLEFT, -1, 1, true, false}, {HTBOTTOMRIGHT, 1, 1, false, false}, {HTGROWBOX, 1, 1, false, false},
    };
} // namespace

CRKWndClass * g_RKGetFrameClass()
{
    // Built at the first call and kept from then on, so each caller gets the same class object.
    static CRKWndClass * s_pClass = new CRKFrameClass();
    return s_pClass;
}

// A hit code of 0 (HTNOWHERE) in m_iTrackedHit means that no press is being tracked; PartState
// relies on that. The style flags start cleared and are filled by ApplyCreateStyle.
CRKFrame::CRKFrame()
    : m_iCurrentHit(0), m_iTrackedHit(0), m_LastPoint{0, 0}, m_apBars{nullptr, nullptr}, m_iRestoreX(0), m_iRestoreY(0),
      m_iRestoreWidth(0), m_iRestoreHeight(0), m_bMaximized(false), m_bMinimized(false), m_bCaption(false),
      m_bSysMenu(false), m_bMinimizeBox(false), m_bMaximizeBox(false), m_bCloseBox(false), m_bSizable(false)
{
}

// Gives back the bars of a frame that did not go through NcDestroy. After NcDestroy the slots are
// null, so no reference is released twice.
CRKFrame::~CRKFrame()
{
    for (CRKScrollBar *& pBar : m_apBars)
        if (CRKScrollBar * p = std::exchange(pBar, nullptr))
            p->Release();
}

CRKWndClass * CRKFrame::GetWndClass()
{
    return g_RKGetFrameClass();
}

// SB_HORZ and SB_VERT (0 and 1) double as indices into m_apBars. Other values, SB_BOTH among them,
// give null instead of reading past the array, and a bar that could not be made gives null too.
CRKScrollBar * CRKFrame::GetBar(TSI32 a_iBar) const
{
    return a_iBar == SB_HORZ || a_iBar == SB_VERT ? m_apBars[a_iBar] : nullptr;
}

bool CRKFrame::IsBarVisible(TSI32 a_iBar) const
{
    CRKScrollBar * pBar = GetBar(a_iBar);
    return pBar && pBar->HasVisibleFlag();
}

// ---------------------------------------------------------------------------
// Style
// ---------------------------------------------------------------------------

TSU32 CRKFrame::GetStyle()
{
    // The style is put together anew from the flags and the bars at each call, so the scroll bits
    // follow the bars' own visible flag and no second copy can disagree with it.
    TSU32 u32Style = CRKWnd::GetStyle();
    if (m_bCaption)
        u32Style |= WS_CAPTION;
    if (m_bSysMenu || m_bCloseBox)
        u32Style |= WS_SYSMENU;
    if (m_bMinimizeBox)
        u32Style |= WS_MINIMIZEBOX;
    if (m_bMaximizeBox)
        u32Style |= WS_MAXIMIZEBOX;
    if (m_bSizable)
        u32Style |= WS_THICKFRAME;
    if (IsBarVisible(SB_HORZ))
        u32Style |= WS_HSCROLL;
    if (IsBarVisible(SB_VERT))
        u32Style |= WS_VSCROLL;
    return u32Style;
}

void CRKFrame::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask
    // keeps a window that has just a border from gaining a title bar.
    m_bCaption     = (a_u32Style & WS_CAPTION) == WS_CAPTION;
    m_bMinimizeBox = (a_u32Style & WS_MINIMIZEBOX) != 0;
    m_bMaximizeBox = (a_u32Style & WS_MAXIMIZEBOX) != 0;
    m_bSizable     = (a_u32Style & WS_THICKFRAME) != 0;
    m_bSysMenu     = (a_u32Style & WS_SYSMENU) != 0;
    // There is no style bit for the close box, so it follows WS_SYSMENU here and in
    // ApplyStyleChange; GetStyle reports WS_SYSMENU when either flag is set.
    m_bCloseBox    = m_bSysMenu;
}

bool CRKFrame::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool bChanged = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    // Stores a flag and records the change just when the value differs, so applying the same style
    // twice does not report a change on the second call.
    auto Take     = [&bChanged](bool & a_bFlag, bool a_bValue)
    {
        if (a_bFlag != a_bValue)
        {
            a_bFlag  = a_bValue;
            bChanged = true;
        }
    };
    Take(m_bCaption, (a_u32Style & WS_CAPTION) == WS_CAPTION);
    Take(m_bSysMenu, (a_u32Style & WS_SYSMENU) != 0);
    Take(m_bCloseBox, (a_u32Style & WS_SYSMENU) != 0);
    Take(m_bMinimizeBox, (a_u32Style & WS_MINIMIZEBOX) != 0);
    Take(m_bMaximizeBox, (a_u32Style & WS_MAXIMIZEBOX) != 0);
    Take(m_bSizable, (a_u32Style & WS_THICKFRAME) != 0);
    CRKWndHold Self(this);
    for (TSI32 iBar : {SB_HORZ, SB_VERT})
    {
        bool bWanted = (a_u32Style & (iBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
        // The scroll bits have no flag of their own: a difference is settled by showing or hiding
        // the bar, which also lays out the client area again. A missing bar is skipped, so its bit
        // cannot report a change.
        if (GetBar(iBar) && bWanted != IsBarVisible(iBar))
        {
            ShowScrollBar(iBar, bWanted);
            bChanged = true;
        }
    }
    return bChanged;
}

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

bool CRKFrame::InitElements()
{
    // Eight border parts, the title bar, five caption buttons, the window and
    // client backgrounds and the size grip; the parts after the border have
    // eight states (the four states, then the same while inactive).
    ResetElements(ElementCount);
    PlatformServices & S = g_GetPlatformServices();
    // The first eight elements are the border parts; they share the dialog frame's thickness for
    // width and height.
    for (std::size_t Index = 0; Index < 8; ++Index)
        m_arrElements[Index].SetSize(S.GetSystemMetrics(SM_CXDLGFRAME), S.GetSystemMetrics(SM_CYDLGFRAME));
    // The width of 0 is not used for drawing: OnPaintFrame stretches the title bar between the
    // borders, and its height is what OnNcCalcSize and the hit test reserve.
    m_arrElements[ElementTitleBar].SetSize(0, S.GetSystemMetrics(SM_CYCAPTION));
    m_arrElements[ElementTitleBar].SetTextFormat(DT_SINGLELINE | DT_VCENTER);
    // The loop covers the five caption buttons and gives them one size. OnNcHitTest measures the
    // maximize button by ElementMaximize even while ElementRestore is drawn in its place, so those
    // two widths have to stay equal.
    for (std::size_t Index = ElementSysMenu; Index <= ElementClose; ++Index)
        m_arrElements[Index].SetSize(S.GetSystemMetrics(SM_CXSIZE), S.GetSystemMetrics(SM_CYSIZE));
    m_arrElements[ElementSizeGrip].SetSize(S.GetSystemMetrics(SM_CXVSCROLL), S.GetSystemMetrics(SM_CYHSCROLL));
    // PartState returns up to 7 (disabled 3 plus inactive 4), so these parts need eight states for
    // the index to stay inside the array.
    for (std::size_t Index = ElementTitleBar; Index < ElementCount; ++Index)
        m_arrElements[Index].SetStateCount(8);
    return true;
}

void CRKFrame::InitDefaultLook()
{
    // GetElementAt is dereferenced below without a test, so an element array shorter than the
    // frame's layout is left as it is.
    if (GetElementCount() < ElementCount)
        return;
    for (TSI32 iIndex = 0; iIndex < 8; ++iIndex)
        SetElementFrameRect(*GetElementAt(iIndex), COLOR_ACTIVEBORDER);
    SetElementCaption(*GetElementAt(ElementTitleBar));
    SetElementFrameControl(*GetElementAt(ElementSysMenu), DFC_CAPTION, DFCS_CAPTIONHELP);
    SetElementFrameControl(*GetElementAt(ElementMinimize), DFC_CAPTION, DFCS_CAPTIONMIN);
    SetElementFrameControl(*GetElementAt(ElementRestore), DFC_CAPTION, DFCS_CAPTIONRESTORE);
    SetElementFrameControl(*GetElementAt(ElementMaximize), DFC_CAPTION, DFCS_CAPTIONMAX);
    SetElementFrameControl(*GetElementAt(ElementClose), DFC_CAPTION, DFCS_CAPTIONCLOSE);
    SetElementFill(*GetElementAt(ElementWindowBackground), COLOR_BACKGROUND);
    SetElementFill(*GetElementAt(ElementClientBackground), COLOR_WINDOW);
    SetElementFrameControl(*GetElementAt(ElementSizeGrip), DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // Hot, pushed, and the same while the frame is not active.
    static constexpr TSU32 s_au32Flags[] = {
        0, DFCS_HOT, DFCS_PUSHED, 0, DFCS_INACTIVE, DFCS_HOT | DFCS_INACTIVE, DFCS_INACTIVE | DFCS_PUSHED,
    };
    // The position in the table equals the state number: entry 5 is hot and inactive, just as
    // PartState builds 1 + 4. Seven entries cover states 0 to 6; state 7, disabled and inactive,
    // has no entry.
    for (TSI32 iIndex = ElementSysMenu; iIndex <= ElementSizeGrip; ++iIndex)
        MarkFrameControlStates(*GetElementAt(iIndex), s_au32Flags, 7);
    for (TSI32 iIndex = ElementTitleBar; iIndex <= ElementSizeGrip; ++iIndex)
        SetElementFocusRect(*GetElementAt(iIndex));
}

// ---------------------------------------------------------------------------
// The scroll bars
// ---------------------------------------------------------------------------

CRKScrollBar * CRKFrame::MakeBar(TSU32 a_u32Style, TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32ID)
{
    CRKScrollBar * pBar = g_RKNewObject<CRKScrollBar>();
    // The frame's reference, and the creator's, which is given back at once:
    // no one but the frame may end its bars.
    pBar->AddRef();
    pBar->AddRef();
    // The bar becomes a child of this frame during Create, which is why the failure path below has
    // to unlink it before dropping the last reference taken here.
    bool bCreated = pBar->Create(nullptr, 0x10000000, u"ScrollBar", u"(NcScrollBar)", a_u32Style, 0, 0, a_iWidth,
                                 a_iHeight, this, a_u32ID, nullptr, 0, true);
    pBar->ReleaseCreatorReference();
    if (!bCreated)
    {
        UnlinkChild(pBar);
        pBar->Release();
        return nullptr;
    }
    // Marks the bar as lying outside the client area, where OnNcCalcSize has set room aside for
    // it.
    pBar->SetNonClientChild(true);
    return pBar;
}

bool CRKFrame::NcCreate(tagUI_CREATESTRUCTW a_Create)
{
    // The base window comes first; if it refuses, no bar is made and there is nothing to undo.
    if (!CRKWnd::NcCreate(a_Create))
        return false;
    // A frame created a second time (a top-level one may be) keeps its bars.
    if (m_apBars[SB_HORZ] || m_apBars[SB_VERT])
        return true;
    PlatformServices & S = g_GetPlatformServices();
    // Both bars are made whatever the style says; a missing WS_HSCROLL or WS_VSCROLL merely leaves
    // out WS_VISIBLE. ShowScrollBar and ApplyStyleChange can thus show a bar later without
    // creating one. If MakeBar fails the slot stays null and the frame is still created.
    m_apBars[SB_HORZ]    = MakeBar(WS_CHILD | ((a_Create.style & WS_HSCROLL) ? WS_VISIBLE : 0),
                                   S.GetSystemMetrics(SM_CXHSCROLL), S.GetSystemMetrics(SM_CYHSCROLL), 0);
    m_apBars[SB_VERT]    = MakeBar(WS_CHILD | SBS_VERT | ((a_Create.style & WS_VSCROLL) ? WS_VISIBLE : 0),
                                   S.GetSystemMetrics(SM_CXVSCROLL), S.GetSystemMetrics(SM_CYVSCROLL), 1);
    return true;
}

void CRKFrame::NcDestroy()
{
    // The slot is cleared before the bar is unlinked, so code reached from UnlinkChild finds no
    // bar through GetBar rather than one about to be released. This happens before the base class
    // tears down the window.
    for (CRKScrollBar *& pBar : m_apBars)
        if (CRKScrollBar * p = std::exchange(pBar, nullptr))
        {
            UnlinkChild(p);
            p->Release();
        }
    CRKWnd::NcDestroy();
}

IRKGuiWnd2 * CRKFrame::GetScrollBar(TSI32 a_iBar)
{
    return GetBar(a_iBar);
}

bool CRKFrame::EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows)
{
    CRKWndHold Self(this);
    // For SB_BOTH both bars are told, but the result is the vertical bar's alone. SetScrollInfo
    // answers the same way.
    if (a_u32Bar == static_cast<TSU32>(SB_BOTH))
    {
        if (CRKScrollBar * pBar = GetBar(SB_HORZ))
            pBar->EnableScrollBar(SB_CTL, a_u32Arrows);
        CRKScrollBar * pBar = GetBar(SB_VERT);
        return pBar && pBar->EnableScrollBar(SB_CTL, a_u32Arrows);
    }
    // The comparison is made on the unsigned value, so a large number is turned away before the
    // cast could make it negative.
    CRKScrollBar * pBar = a_u32Bar <= static_cast<TSU32>(SB_VERT) ? GetBar(static_cast<TSI32>(a_u32Bar)) : nullptr;
    return pBar && pBar->EnableScrollBar(SB_CTL, a_u32Arrows);
}

bool CRKFrame::ShowScrollBar(TSI32 a_iBar, bool a_bShow)
{
    if (a_iBar != SB_HORZ && a_iBar != SB_VERT && a_iBar != SB_BOTH)
        return false;
    CRKWndHold Self(this);
    // Each bar is a control of its own and is addressed with SB_CTL, whichever side of the frame
    // it stands on.
    for (TSI32 iBar : {SB_HORZ, SB_VERT})
        if (a_iBar == iBar || a_iBar == SB_BOTH)
            if (CRKScrollBar * pBar = GetBar(iBar))
                pBar->ShowScrollBar(SB_CTL, a_bShow);
    // Done once after both bars have their new visibility, because the client area and the bars'
    // places depend on the two together.
    RecalcClientRect();
    return true;
}

bool CRKFrame::SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)
{
    CRKWndHold Self(this);
    if (a_iBar == SB_BOTH)
    {
        if (CRKScrollBar * pBar = GetBar(SB_HORZ))
            pBar->SetScrollInfo(SB_CTL, a_pInfo);
        CRKScrollBar * pBar = GetBar(SB_VERT);
        return pBar && pBar->SetScrollInfo(SB_CTL, a_pInfo);
    }
    CRKScrollBar * pBar = GetBar(a_iBar);
    return pBar && pBar->SetScrollInfo(SB_CTL, a_pInfo);
}

bool CRKFrame::GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)
{
    CRKScrollBar * pBar = GetBar(a_iBar);
    return pBar && pBar->GetScrollInfo(SB_CTL, a_pInfo);
}

// ---------------------------------------------------------------------------
// Geometry and hit tests
// ---------------------------------------------------------------------------

void CRKFrame::OnNcCalcSize(tagRECT & a_Rect)
{
    // The base takes its share first and the frame cuts from what is left: with the top at 3 and a
    // title bar of 18, the client area starts at 21. Hidden bars take no room.
    CRKWnd::OnNcCalcSize(a_Rect);
    if (m_bCaption)
        a_Rect.top = bCPoint::WrapAdd(a_Rect.top, GetElementHeight(ElementTitleBar));
    if (IsBarVisible(SB_HORZ))
        a_Rect.bottom = bCPoint::WrapSub(a_Rect.bottom, GetBar(SB_HORZ)->GetHeight());
    if (IsBarVisible(SB_VERT))
        a_Rect.right = bCPoint::WrapSub(a_Rect.right, GetBar(SB_VERT)->GetWidth());
}

void CRKFrame::RecalcClientRect()
{
    // The client rectangle must be current before the bars are placed, since their position and
    // length are read from it.
    CRKWnd::RecalcClientRect();
    tagRECT Client;
    GetClientRect(Client);
    if (IsBarVisible(SB_HORZ))
    {
        CRKScrollBar * pBar = GetBar(SB_HORZ);
        // The bar starts where the client area ends: with a client area of 300 by 200 it lies at
        // 0, 200 and is 300 wide. The vertical bar lies at 300, 0 in the same way, which leaves
        // the corner between them for the size grip.
        pBar->SetWindowPosition(SWP_NOZORDER, nullptr, 0, Client.bottom, Client.right, pBar->GetHeight());
    }
    if (IsBarVisible(SB_VERT))
    {
        CRKScrollBar * pBar = GetBar(SB_VERT);
        pBar->SetWindowPosition(SWP_NOZORDER, nullptr, Client.right, 0, pBar->GetWidth(), Client.bottom);
    }
}

TSI32 CRKFrame::HitTest(TSI32 a_iX, TSI32 a_iY)
{
    CRKGuiModule2 * pModule = GetModule();
    // During a drag the pointer may leave the part it pressed, or the window. Answering with the
    // pressed part keeps the gesture bound to it until the capture ends.
    if (pModule && pModule->GetCapture() == this)
        return m_iTrackedHit;
    return CRKWnd::HitTest(a_iX, a_iY);
}

TSI32 CRKFrame::OnNcHitTest(TSI32 a_iX, TSI32 a_iY)
{
    tagPOINT Origin = GetScreenOrigin();
    // Screen coordinates become frame coordinates in 64 bits, so that a far-off point cannot wrap
    // round into the window.
    TSI64    iX     = static_cast<TSI64>(a_iX) - Origin.x;
    TSI64    iY     = static_cast<TSI64>(a_iY) - Origin.y;
    TSI64    W = GetWidth(), H = GetHeight();
    TSI64    L = GetBorderLeft(), T = GetBorderTop(), R = GetBorderRight(), B = GetBorderBottom();
    // A point outside the frame hits nothing, whatever its side.
    if (!InRange(iX, 0, W) || !InRange(iY, 0, H))
        return HTNOWHERE;

    if (m_bCaption && InRange(iX, L, W - R) && InRange(iY, T, T + GetElementHeight(ElementTitleBar)))
    {
        // The system menu is tested before the buttons on the right, so it wins where a narrow
        // frame makes them overlap.
        if (m_bSysMenu && iX < L + GetElementWidth(ElementSysMenu))
            return HTSYSMENU;
        // Walks leftwards from the right border in the order OnPaintFrame draws. With W 200, R 4
        // and buttons 18 wide, close covers 178 to 195, maximize 160 to 177 and minimize 142 to
        // 159. A button that is switched off takes no width, so its neighbour moves up.
        TSI64 iRight = W - R;
        if (m_bCloseBox)
        {
            iRight -= GetElementWidth(ElementClose);
            if (iX >= iRight)
                return HTCLOSE;
        }
        if (m_bMaximizeBox)
        {
            iRight -= GetElementWidth(ElementMaximize);
            if (iX >= iRight)
                return HTMAXBUTTON;
        }
        if (m_bMinimizeBox && iX >= iRight - GetElementWidth(ElementMinimize))
            return HTMINBUTTON;
        return HTCAPTION;
    }
    // A minimized frame shows no more than its title bar, and points there have been answered
    // above.
    if (m_bMinimized)
        return HTNOWHERE;

    TSI32 iHit = HTNOWHERE;
    // The three columns are told apart by x first and by y within each; the middle of the window
    // stays HTNOWHERE and goes on to the bars, the grip and the base class.
    if (HasBorder())
    {
        if (iX < L)
            iHit = iY < T ? HTTOPLEFT : iY < H - B ? HTLEFT : HTBOTTOMLEFT;
        else if (iX < W - R)
            iHit = iY < T ? HTTOP : iY >= H - B ? HTBOTTOM : HTNOWHERE;
        else
            iHit = iY < T ? HTTOPRIGHT : iY < H - B ? HTRIGHT : HTBOTTOMRIGHT;
    }
    if (iHit == HTNOWHERE)
    {
        // Compares in screen coordinates, which is why it takes the untouched parameters and not
        // iX and iY.
        auto Over = [&](TSI32 a_iBar)
        {
            if (!IsBarVisible(a_iBar))
                return false;
            tagRECT Rect;
            GetBar(a_iBar)->GetWindowRect(Rect);
            return bCRect(Rect.left, Rect.top, Rect.right, Rect.bottom).Contains(bCPoint(a_iX, a_iY));
        };
        if (Over(SB_HORZ))
            return HTHSCROLL;
        if (Over(SB_VERT))
            return HTVSCROLL;
        // The grip exists just where two visible bars leave a corner free. Without both, the base
        // class decides.
        if (IsBarVisible(SB_HORZ) && IsBarVisible(SB_VERT) &&
            InRange(iX, W - GetElementWidth(ElementSizeGrip) - R, W) &&
            InRange(iY, H - GetElementHeight(ElementSizeGrip) - B, H))
            iHit = HTGROWBOX;
        else
            return CRKWnd::OnNcHitTest(a_iX, a_iY);
    }
    // Only a sizable frame can be sized by its border and grip.
    return m_bSizable ? iHit : HTBORDER;
}

TSI32 CRKFrame::GetFrameHeight()
{
    // Minimizing sets a flag and leaves the stored size alone, so the visible height is worked out
    // here and the full height returns when the flag is cleared.
    if (m_bMinimized)
        return GetBorderTop() + GetElementHeight(ElementTitleBar);
    return GetHeight();
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

bool CRKFrame::OnMouseMessage(TSU32, WPARAM, LPARAM)
{
    // The pointer is now over the client area, so a caption button that was hot stops being drawn
    // so. False leaves the message unhandled for the caller.
    m_iCurrentHit = HTCLIENT;
    return false;
}

bool CRKFrame::OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message != WM_MOUSEWHEEL)
        return false;
    // The wheel goes to the vertical bar when it is visible, otherwise to the horizontal one; with
    // neither the message is reported as not handled.
    CRKScrollBar * pBar = IsBarVisible(SB_VERT) ? GetBar(SB_VERT) : IsBarVisible(SB_HORZ) ? GetBar(SB_HORZ) : nullptr;
    if (!pBar)
        return false;
    LRESULT lResult = -1;
    return pBar->RouteKeyInput(a_u32Message, a_wParam, a_lParam, &lResult);
}

bool CRKFrame::OnNcMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKGuiModule2 * pModule = GetModule();
    if (!pModule)
        return false;
    CRKWndHold Self(this);
    TSI32      iX   = GET_X_LPARAM(a_lParam);
    TSI32      iY   = GET_Y_LPARAM(a_lParam);
    // Non-client mouse messages carry the hit code in wParam. The gesture works with that code,
    // while m_iCurrentHit is worked out afresh from the point for drawing.
    TSI32      iHit = static_cast<TSI32>(static_cast<std::intptr_t>(a_wParam));
    m_iCurrentHit   = HitTest(iX, iY);

    if (iHit == HTHSCROLL || iHit == HTVSCROLL)
    {
        CRKWndHold Bar(GetBar(iHit == HTHSCROLL ? SB_HORZ : SB_VERT));
        // A bar handles client mouse messages, so the message is translated before it is passed
        // on. One without a twin is left unhandled, as is one for a bar that does not exist.
        TSU32      u32Twin = ClientTwin(a_u32Message);
        if (!Bar.Get() || !u32Twin)
            return false;
        LRESULT lResult = -1;
        return Bar.Get()->RouteMouseInput(u32Twin, a_wParam, a_lParam, &lResult);
    }
    switch (a_u32Message)
    {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A double click starts a gesture like a single press, so a quick second click on a button
        // still acts on its release.
        pModule->SetCapture(this);
        m_iTrackedHit = iHit;
        m_LastPoint   = {iX, iY};
        if (iHit == HTCAPTION && a_u32Message == WM_NCLBUTTONDBLCLK)
        {
            // Clearing the flag is enough to bring a minimized frame back, because its stored size
            // was not touched. It does not toggle the maximized state in the same click.
            if (m_bMinimized)
                m_bMinimized = false;
            else
                ToggleMaximize();
        }
        // Paired with the WM_EXITSIZEMOVE sent at the release, which tests the tracked part in the
        // same way.
        if (IsSizingHit(iHit))
            Send(WM_ENTERSIZEMOVE, 0, 0);
        return true;
    case WM_NCMOUSEMOVE:
        return Track(iX, iY);
    case WM_NCLBUTTONUP:
    {
        // The capture has to go before the hit test below: while it is held HitTest answers
        // m_iTrackedHit, which is 0 by then, and no button would act.
        pModule->SetCapture(nullptr);
        // Cleared before any message is sent, so a handler of WM_CLOSE or WM_EXITSIZEMOVE finds
        // the gesture finished.
        TSI32 iTracked = std::exchange(m_iTrackedHit, 0);
        m_LastPoint    = {0, 0};
        m_iCurrentHit  = HitTest(iX, iY);
        if (IsButtonHit(iTracked))
        {
            // A button acts only when it is released over itself.
            if (m_iCurrentHit == iTracked)
            {
                if (iTracked == HTMINBUTTON)
                    m_bMinimized = !m_bMinimized;
                else if (iTracked == HTMAXBUTTON)
                    ToggleMaximize();
                else if (iTracked == HTCLOSE)
                    Send(WM_CLOSE, 0, 0);
            }
            return true;
        }
        if (IsSizingHit(iTracked))
        {
            Send(WM_EXITSIZEMOVE, 0, 0);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool CRKFrame::Track(TSI32 a_iX, TSI32 a_iY)
{
    // Movement is measured from the previous message and not from the press, so m_LastPoint has to
    // be renewed after each handled step.
    TSI32 iDX = bCPoint::WrapSub(a_iX, m_LastPoint.x);
    TSI32 iDY = bCPoint::WrapSub(a_iY, m_LastPoint.y);
    if (m_iTrackedHit == HTCAPTION && !m_bMaximized)
    {
        tagRECT Rect;
        GetWindowRect(Rect);
        Send(WM_MOVING, 0, reinterpret_cast<LPARAM>(&Rect));
        SetWindowPosition(SWP_NOSIZE | SWP_NOZORDER, nullptr, bCPoint::WrapAdd(GetX(), iDX),
                          bCPoint::WrapAdd(GetY(), iDY), 0, 0);
        m_LastPoint = {a_iX, a_iY};
        return true;
    }
    SEdge const * pEdge = nullptr;
    for (SEdge const & Edge : s_aEdges)
        if (Edge.m_iHit == m_iTrackedHit)
            pEdge = &Edge;
    // With no sizing part tracked there is no row, and plain pointer movement ends here unhandled.
    // A maximized or minimized frame keeps its size.
    if (!pEdge || m_bMaximized || m_bMinimized)
        return false;

    // Widened before multiplying, as negating the smallest 32-bit step would overflow.
    TSI64 iDW = static_cast<TSI64>(pEdge->m_iWidthSign) * iDX;
    TSI64 iDH = static_cast<TSI64>(pEdge->m_iHeightSign) * iDY;
    if (iDW != 0 || iDH != 0)
    {
        TSI32         iX = GetX(), iY = GetY(), iWidth = GetWidth(), iHeight = GetHeight();
        tagMINMAXINFO Info;
        // The structure gets its defaults first and WM_GETMINMAXINFO may then change them, so the
        // limits are read after the message. ToggleMaximize follows the same order.
        FillMinMaxInfo(Info);
        Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
        TSI32 iNewWidth  = LimitSize(iWidth + iDW, Info.ptMinTrackSize.x, Info.ptMaxTrackSize.x);
        TSI32 iNewHeight = LimitSize(iHeight + iDH, Info.ptMinTrackSize.y, Info.ptMaxTrackSize.y);
        if (iNewWidth != iWidth || iNewHeight != iHeight)
        {
            tagRECT Rect;
            GetWindowRect(Rect);
            // The WMSZ codes run in the order of the border codes, nine lower: HTLEFT 10 gives
            // WMSZ_LEFT 1. The grip's code is 4 and does not fit that rule, so it is named as the
            // bottom right corner.
            TSU32 u32Edge = m_iTrackedHit == HTGROWBOX ? WMSZ_BOTTOMRIGHT : static_cast<TSU32>(m_iTrackedHit - 9);
            Send(WM_SIZING, u32Edge, reinterpret_cast<LPARAM>(&Rect));
            // A left or top edge moves by the size change actually made, so
            // the opposite edge stays where it is when the size is clamped.
            TSI32 iMoveX = pEdge->m_bMovesLeft ? bCPoint::WrapSub(iWidth, iNewWidth) : 0;
            TSI32 iMoveY = pEdge->m_bMovesTop ? bCPoint::WrapSub(iHeight, iNewHeight) : 0;
            SetWindowPosition(SWP_NOZORDER, nullptr, bCPoint::WrapAdd(iX, iMoveX), bCPoint::WrapAdd(iY, iMoveY),
                              iNewWidth, iNewHeight);
        }
    }
    m_LastPoint = {a_iX, a_iY};
    return true;
}

void CRKFrame::ToggleMaximize()
{
    CRKWndHold Self(this);
    if (m_bMaximized)
        SetWindowPosition(0, nullptr, m_iRestoreX, m_iRestoreY, m_iRestoreWidth, m_iRestoreHeight);
    else
    {
        // Position and size are saved on the way to maximized and nowhere else, so the way back
        // has a rectangle to return to.
        m_iRestoreX      = GetX();
        m_iRestoreY      = GetY();
        m_iRestoreWidth  = GetWidth();
        m_iRestoreHeight = GetHeight();
        tagMINMAXINFO Info;
        FillMinMaxInfo(Info);
        Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
        SetWindowPosition(0, nullptr, Info.ptMaxPosition.x, Info.ptMaxPosition.y, Info.ptMaxSize.x, Info.ptMaxSize.y);
    }
    // The flags change after the window has been moved, so code running inside SetWindowPosition
    // still sees the old state. A minimized frame is shown in full again in both directions.
    m_bMinimized = false;
    m_bMaximized = !m_bMaximized;
}

bool CRKFrame::CanFocus()
{
    // A top-level frame never holds the focus itself.
    return IsChildStyle() && IsWindowEnabled() && IsWindowVisible();
}

void CRKFrame::OnActivate(CRKWnd *, TSU32 a_u32State)
{
    if (!(a_u32State & WA_ACTIVE))
        return;
    // Offers the focus to the children in sibling order and stops at the first that can take it;
    // if none can, the focus is left alone.
    for (CRKWnd * pChild = GetFirstChildWnd(); pChild; pChild = pChild->GetNextSiblingWnd())
        if (pChild->CanFocus())
        {
            pChild->SetFocus();
            return;
        }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

TSI32 CRKFrame::PartState(TSI32 a_iHit)
{
    // Disabled outranks the pointer. A pressed part is 2 while the pointer is over it and 1 when
    // it has moved off; a part merely under the pointer is 1 as long as nothing else is pressed.
    // An inactive frame adds 4, so a hot button there is state 5.
    CRKGuiModule2 * pModule = GetModule();
    TSI32           iState  = 0;
    if (!HasEnabledFlag())
        iState = 3;
    else if (a_iHit == m_iTrackedHit)
        iState = m_iCurrentHit == a_iHit ? 2 : 1;
    else if (m_iCurrentHit == a_iHit && m_iTrackedHit == 0 && pModule && pModule->GetHover() == this)
        iState = 1;
    if (!pModule || pModule->GetActive() != this)
        iState += 4;
    return iState;
}

void CRKFrame::OnPaintBackground(IRKGuiDC2 * a_pDC)
{
    auto * pDC = g_RKAsDC(a_pDC);
    if (!pDC || m_bMinimized)
        return;
    pDC->DrawElementRect(GetElementAt(ElementWindowBackground), 0, 0, 0, GetWidth(), GetHeight(), RK_UNTINTED);
}

void CRKFrame::OnPaint(IRKGuiDC2 * a_pDC)
{
    if (m_bMinimized)
        return;
    if (auto * pDC = g_RKAsDC(a_pDC))
    {
        tagRECT Client;
        GetClientRect(Client);
        pDC->DrawElementRect(GetElementAt(ElementClientBackground), 0, 0, 0, Client.right, Client.bottom, RK_UNTINTED);
    }
    // The base class paints even when the device is not one g_RKAsDC accepts; then just the client
    // background is left out.
    CRKWnd::OnPaint(a_pDC);
}

void CRKFrame::OnPaintFrame(IRKGuiDC2 * a_pDC)
{
    auto * pDC = g_RKAsDC(a_pDC);
    // The elements are used below without null tests, so an incomplete array means no frame is
    // drawn.
    if (!pDC || GetElementCount() < ElementCount)
        return;
    CRKWndHold      Self(this);
    CRKGuiModule2 * pModule = GetModule();
    TSI32           W = GetWidth(), H = GetHeight();
    TSI32           L = GetBorderLeft(), T = GetBorderTop(), R = GetBorderRight();
    auto            Sub  = &bCPoint::WrapSub;
    auto            Draw = [pDC](CRKElement * a_pElement, TSI32 a_iState, TSI32 a_iX, TSI32 a_iY)
    {
        pDC->DrawElementRect(a_pElement, a_iState, a_iX, a_iY, a_pElement->GetWidth(), a_pElement->GetHeight(),
                             RK_UNTINTED);
    };

    if (m_bCaption)
    {
        CRKElement * pBar      = GetElementAt(ElementTitleBar);
        // Gives 0, 3, 4 or 7 from enabled and active. A caption being dragged is drawn as state 2
        // instead, without the inactive offset.
        TSI32        iBase     = (HasEnabledFlag() ? 0 : 3) + (pModule && pModule->GetActive() == this ? 0 : 4);
        TSI32        iBarState = m_iTrackedHit == HTCAPTION ? 2 : iBase;
        TSI32        iHeight   = pBar->GetHeight();
        pDC->DrawElementRect(pBar, iBarState, L, T, Sub(Sub(W, L), R), iHeight, RK_UNTINTED);
        TSI32 iTextLeft = L;
        if (m_bSysMenu)
        {
            Draw(GetElementAt(ElementSysMenu), PartState(HTSYSMENU), L, T);
            iTextLeft = bCPoint::WrapAdd(L, GetElementWidth(ElementSysMenu));
        }
        // The buttons from the right edge leftwards.
        TSI32 iRight = Sub(W, R);
        // Takes iRight by reference and moves it left by the button's width, so the next button
        // joins on and the title text below ends where the last one begins.
        auto  Button = [&](TSI32 a_iElement, TSI32 a_iHit)
        {
            CRKElement * pElement = GetElementAt(a_iElement);
            iRight                = Sub(iRight, pElement->GetWidth());
            Draw(pElement, PartState(a_iHit), iRight, T);
        };
        if (m_bCloseBox)
            Button(ElementClose, HTCLOSE);
        // The picture changes with the state but the hit code does not: both forms are
        // HTMAXBUTTON, and the release calls ToggleMaximize either way.
        if (m_bMaximizeBox)
            Button(m_bMaximized ? ElementRestore : ElementMaximize, HTMAXBUTTON);
        if (m_bMinimizeBox)
            Button(ElementMinimize, HTMINBUTTON);
        bCUnicodeString strTitle = GetTitle();
        pDC->DrawElementTextRect(pBar, iBarState, iTextLeft, T, Sub(iRight, iTextLeft), iHeight, strTitle.GetText(),
                                 0xFFFFFFFF);
    }
    // The title bar has been drawn by now, and it is what a minimized frame shows.
    if (m_bMinimized)
        return;
    if (HasBorder())
        PaintBorder(pDC, m_iTrackedHit);
    // The bars lie outside the client area and are painted from here with a message of their own,
    // after the border.
    for (TSI32 iBar : {SB_HORZ, SB_VERT})
        if (IsBarVisible(iBar))
            GetBar(iBar)->Send(WM_PAINT, 0, 0);
    if (IsBarVisible(SB_HORZ) && IsBarVisible(SB_VERT))
    {
        CRKElement * pGrip = GetElementAt(ElementSizeGrip);
        Draw(pGrip, PartState(HTGROWBOX), Sub(W, pGrip->GetWidth()), Sub(H, pGrip->GetHeight()));
    }
}
