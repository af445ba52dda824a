/*
 * Keeps a position inside a range and paints it as a bar whose length is worked out anew at each
 * paint. Messages end in SetPosition, SetRange or a plain field swap, and SetPosition also notes
 * the old position and the time so that a glide can be drawn from them. The style word picks one
 * of two view members, which turn lengths into rectangles; until ApplyCreateStyle or
 * ApplyStyleChange has run there is no view, and OnPaint then draws the text without a bar.
 * OnPaint is also the place where a finished glide is switched off.
 */
#include "panelkit/ts_progressbar.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "panelkit/ts_controlclass.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "platform/softgdi/ts_platformservices.h"
#include "platform/wintypes/ts_wincontrols.h"

class CRKProgressBar::CRKProgressBarClass : public TRKControlClass<CRKProgressBar>
{
public:
    CRKProgressBarClass() : TRKControlClass<CRKProgressBar>("ProgressBar") {}
};

CRKWndClass * CRKProgressBar::GetClass()
{
    // Built on the first call and shared by later ones; nothing here deletes it.
    static CRKWndClass * s_pClass = new CRKProgressBarClass();
    return s_pClass;
}

namespace
{
    TSU32 Now()
    {
        return g_GetPlatformServices().timeGetTime();
    }

    // An unsigned value as a message answer: never sign-extended into the
    // -1 of an unhandled message.
    LRESULT Unsigned(TSU32 a_u32Value)
    {
        // The default bar colour 0xFFFFFFFF becomes 4294967295 where LRESULT has 64 bits, because
        // the source type is unsigned.
        return static_cast<LRESULT>(a_u32Value);
    }
} // namespace

// The views merely store the pointer to this bar, so handing out this before construction has
// finished does no harm.
CRKProgressBar::CRKProgressBar()
    : m_iPosition(0), m_iMinimum(0), m_iMaximum(100), m_iStep(10), m_u32BarColour(0xFFFFFFFF),
      m_u32SecondColour(0x7FFFFFFF), m_bGliding(false), m_iGlideStart(0), m_u32GlideTime(0),
      m_u32GlideDuration(GlideDuration), m_pView(nullptr), m_HView(this), m_VView(this), m_u32Style(0)
{
}

CRKProgressBar::~CRKProgressBar() = default;

CRKWndClass * CRKProgressBar::GetWndClass()
{
    return GetClass();
}

bool CRKProgressBar::InitElements()
{
    // The base goes first; the resize then makes room for the indices this class uses, up to
    // TextElement.
    CRKWnd::InitElements();
    m_arrElements.resize(ElementCount);
    tagRECT Client;
    GetClientRect(Client);
    // The loop relies on the two troughs and two bars having consecutive indices, 8 to 11.
    for (TSI32 iIndex = HTrough; iIndex <= VBar; ++iIndex)
        m_arrElements[static_cast<std::size_t>(iIndex)].SetSize(Client.right, Client.bottom);
    m_arrElements[TextElement].SetTextFormat(DT_CENTER | DT_VCENTER);
    return true;
}

void CRKProgressBar::InitDefaultLook()
{
    CRKWnd::InitDefaultLook();
    for (TSI32 iIndex : {HTrough, VTrough})
    {
        SetElementFill(m_arrElements[static_cast<std::size_t>(iIndex)], COLOR_SCROLLBAR);
        SetElementFocusRect(m_arrElements[static_cast<std::size_t>(iIndex)]);
    }
    for (TSI32 iIndex : {HBar, VBar})
    {
        SetElementFrameControl(m_arrElements[static_cast<std::size_t>(iIndex)], DFC_BUTTON, DFCS_BUTTONPUSH);
        SetElementFocusRect(m_arrElements[static_cast<std::size_t>(iIndex)]);
    }
}

TSU32 CRKProgressBar::GetStyle()
{
    return CRKWnd::GetStyle() | m_u32Style;
}

void CRKProgressBar::ChooseView()
{
    // The cast gives both branches a common type, which two sibling pointers would not have. The
    // pointer refers to a member, so it must not be deleted.
    m_pView = (m_u32Style & PBS_VERTICAL) ? static_cast<CRKProgressBarView *>(&m_VView) : &m_HView;
}

void CRKProgressBar::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    m_u32Style = a_u32Style & 0xFFFF;
    ChooseView();
}

bool CRKProgressBar::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    // The base's answer is passed on unchanged; a new direction alone does not alter it.
    bool bBase = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    m_u32Style = a_u32Style;
    ChooseView();
    return bBase;
}

// ---------------------------------------------------------------------------
// Position and range
// ---------------------------------------------------------------------------

TSI32 CRKProgressBar::Clamp(TSI64 a_i64Value) const
{
    // Taking 64 bits lets callers add first and clamp later: 2147483600 plus 100 ends at a maximum
    // of 2147483647 instead of overflowing. std::clamp needs ordered bounds, which SetRange
    // ensures.
    return static_cast<TSI32>(std::clamp<TSI64>(a_i64Value, m_iMinimum, m_iMaximum));
}

TSI32 CRKProgressBar::SetPosition(TSI64 a_i64Position)
{
    TSI32 iOld = m_iPosition;
    if (a_i64Position != m_iPosition)
    {
        m_iPosition    = Clamp(a_i64Position);
        m_bGliding     = true;
        // The glide starts at the previous position, not at the length last drawn, so a change in
        // mid-glide sets out from the earlier target.
        m_iGlideStart  = iOld;
        m_u32GlideTime = Now();
    }
    m_iGlideStart = Clamp(m_iGlideStart);
    return iOld;
}

void CRKProgressBar::SetRange(TSI32 a_iA, TSI32 a_iB)
{
    // The bounds may come in either order.
    TSI32 iMinimum = std::min(a_iA, a_iB), iMaximum = std::max(a_iA, a_iB);
    if (iMinimum == m_iMinimum && iMaximum == m_iMaximum)
        return;
    m_iMinimum    = iMinimum;
    m_iMaximum    = iMaximum;
    // The new bounds must be stored by now, since Clamp reads them. Position 80 becomes 50 when
    // the range shrinks to 0..50, and no new glide is started for it.
    m_iPosition   = Clamp(m_iPosition);
    m_iGlideStart = Clamp(m_iGlideStart);
}

TSI32 CRKProgressBar::GetBarLength(TSI32 a_iLength) const
{
    TSI64 i64Range = static_cast<TSI64>(m_iMaximum) - m_iMinimum;
    // These tests also keep a zero range out of the division below.
    if (a_iLength <= 0 || i64Range <= 0 || m_iPosition <= m_iMinimum)
        return 0;
    TSI64 i64Length = (static_cast<TSI64>(m_iPosition) - m_iMinimum) * a_iLength / i64Range;
    // A position above the minimum shows at least one pixel: 1 in 0..1000 on a 200 pixel track
    // gives 0 and is raised to 1, while 25 in 0..100 gives 50.
    return static_cast<TSI32>(std::max<TSI64>(1, i64Length));
}

TSI32 CRKProgressBar::GetGlidingLength(TSI32 a_iLength) const
{
    TSI64 i64Range = static_cast<TSI64>(m_iMaximum) - m_iMinimum;
    if (!m_bGliding || a_iLength <= 0 || i64Range <= 0)
        return 0;
    // The unsigned difference stays right when the millisecond counter wraps past zero between the
    // two readings.
    TSF64 dT      = static_cast<TSF64>(Now() - m_u32GlideTime) / static_cast<TSF64>(m_u32GlideDuration);
    dT            = std::clamp(dT, 0.0, 1.0);
    TSF64 dFrom   = static_cast<TSF64>((static_cast<TSI64>(m_iGlideStart) - m_iMinimum) * a_iLength);
    TSF64 dTo     = static_cast<TSF64>((static_cast<TSI64>(m_iPosition) - m_iMinimum) * a_iLength);
    // Interpolating before dividing by the range keeps fractions of a pixel. Gliding from 20 to 60
    // in 0..100 on 200 pixels, halfway through, gives (4000 + 0.5 * 8000) / 100 = 80.
    TSF64 dLength = (dFrom + dT * (dTo - dFrom)) / static_cast<TSF64>(i64Range);
    return static_cast<TSI32>(std::clamp(dLength, 1.0, static_cast<TSF64>(a_iLength)));
}

// ---------------------------------------------------------------------------
// Messages and painting
// ---------------------------------------------------------------------------

bool CRKProgressBar::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    switch (a_u32Message)
    {
    case PBM_SETRANGE:
    {
        // The old range is packed before SetRange overwrites it, minimum in the low word and
        // maximum in the high one: 0..100 gives 0x00640000.
        TSU32 u32Old = (static_cast<TSU32>(m_iMaximum & 0xFFFF) << 16) | static_cast<TSU32>(m_iMinimum & 0xFFFF);
        *a_pResult   = Unsigned(u32Old);
        // The words are unsigned, so this message sets bounds from 0 to 65535; PBM_SETRANGE32
        // takes signed ones.
        SetRange(LOWORD(static_cast<std::uintptr_t>(a_lParam)), HIWORD(static_cast<std::uintptr_t>(a_lParam)));
        return true;
    }
    case PBM_SETPOS:
        *a_pResult = SetPosition(static_cast<TSI32>(a_wParam));
        return true;
    // The cast to a signed value lets a negative amount move the bar back.
    case PBM_DELTAPOS:
        *a_pResult = SetPosition(static_cast<TSI64>(m_iPosition) + static_cast<TSI32>(a_wParam));
        return true;
    case PBM_SETSTEP:
        *a_pResult = std::exchange(m_iStep, static_cast<TSI32>(a_wParam));
        return true;
    case PBM_STEPIT:
    {
        // Past the end the bar starts again from the beginning.
        TSI64 i64Next = static_cast<TSI64>(m_iPosition) + m_iStep;
        // With 0..100 and step 10, 95 goes to 105 and then to 5, while 90 stops at exactly 100. A
        // negative step does not wrap; Clamp holds it at the minimum.
        if (i64Next > m_iMaximum)
            i64Next -= static_cast<TSI64>(m_iMaximum) - m_iMinimum;
        *a_pResult = SetPosition(i64Next);
        return true;
    }
    case PBM_SETRANGE32:
        SetRange(static_cast<TSI32>(a_wParam), static_cast<TSI32>(a_lParam));
        return true;
    case PBM_GETRANGE:
        *a_pResult = a_wParam ? m_iMinimum : m_iMaximum;
        return true;
    case PBM_GETPOS:
        *a_pResult = m_iPosition;
        return true;
    // The horizontal view draws with these two colours; the vertical one takes its colours from
    // its element's states.
    case PBM_SETBARCOLOR:
        *a_pResult = Unsigned(std::exchange(m_u32BarColour, static_cast<TSU32>(a_lParam)));
        return true;
    case PBM_SETBKCOLOR:
        *a_pResult = Unsigned(std::exchange(m_u32SecondColour, static_cast<TSU32>(a_lParam)));
        return true;
    default:
        return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}

void CRKProgressBar::OnPaint(IRKGuiDC2 * a_pDC)
{
    // Testing this before drawing makes the first paint after the duration show the final bar
    // through DrawBar.
    if (m_bGliding && Now() - m_u32GlideTime >= m_u32GlideDuration)
    {
        m_bGliding     = false;
        m_iGlideStart  = m_iPosition;
        m_u32GlideTime = 0;
    }
    if (auto * pDC = g_RKAsDC(a_pDC))
    {
        if (m_pView)
        {
            if (m_bGliding && (GetStyle() & PBS_SMOOTH))
                m_pView->DrawGlidingBar(pDC);
            else
                m_pView->DrawBar(pDC);
        }
        tagRECT Client;
        GetClientRect(Client);
        bCUnicodeString strText = GetTitle();
        // Drawn after the bar, so the text lies on top of it.
        pDC->DrawElementTextRect(GetElementAt(TextElement), 0, 0, 0, Client.right, Client.bottom, strText.GetText(),
                                 0xFFFFFFFF);
    }
    CRKWnd::OnPaint(a_pDC);
}

void CRKProgressBar::OnPaintBackground(IRKGuiDC2 * a_pDC)
{
    auto * pDC = g_RKAsDC(a_pDC);
    if (!pDC || !m_pView)
        return;
    // The frame covers the whole window and so must come before the trough, which is laid over its
    // client part.
    m_pView->DrawFrame(pDC);
    m_pView->DrawTrough(pDC);
}

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------

namespace
{
    tagRECT Client(CRKWnd * a_pWnd)
    {
        tagRECT Rect;
        a_pWnd->GetClientRect(Rect);
        return Rect;
    }
} // namespace

CRKElement * CRKProgressBarView::Element(TSI32 a_iHorizontal) const
{
    // Works because each vertical element directly follows its horizontal twin, as HTrough 8 and
    // VTrough 9, or HFrame 12 and VFrame 13. Renumbering must keep the pairs together.
    return m_pBar->GetElementAt(m_bVertical ? a_iHorizontal + 1 : a_iHorizontal);
}

void CRKProgressBarView::DrawTrough(CRKDC * a_pDC)
{
    tagRECT Rect = Client(m_pBar);
    a_pDC->DrawElementRect(Element(CRKProgressBar::HTrough), 0, 0, 0, Rect.right, Rect.bottom, RK_UNTINTED);
}

void CRKProgressBarView::DrawFrame(CRKDC * a_pDC)
{
    a_pDC->DrawElementRect(Element(CRKProgressBar::HFrame), 0, 0, 0, m_pBar->GetWidth(), m_pBar->GetHeight(),
                           RK_UNTINTED);
}

void CRKHProgressView::DrawBar(CRKDC * a_pDC)
{
    tagRECT Rect    = Client(m_pBar);
    TSI32   iLength = m_pBar->GetBarLength(Rect.right);
    if (iLength > 0)
        a_pDC->DrawElementRect(m_pBar->GetElementAt(CRKProgressBar::HBar), 0, 0, 0, iLength, Rect.bottom,
                               m_pBar->GetBarColour());
}

void CRKHProgressView::DrawGlidingBar(CRKDC * a_pDC)
{
    tagRECT      Rect     = Client(m_pBar);
    TSI32        iBar     = m_pBar->GetBarLength(Rect.right);
    TSI32        iGlide   = m_pBar->GetGlidingLength(Rect.right);
    // The part common to both lengths gets the bar colour and the difference the second colour.
    // With a bar of 120 and a glide of 80, pixels 0 to 80 are drawn in the first and 80 to 120 in
    // the second; a shrinking bar works the same way with the roles swapped.
    TSI32        iShorter = std::min(iBar, iGlide);
    CRKElement * pElement = m_pBar->GetElementAt(CRKProgressBar::HBar);
    a_pDC->DrawElementRect(pElement, 0, 0, 0, iShorter, Rect.bottom, m_pBar->GetBarColour());
    a_pDC->DrawElementRect(pElement, 1, iShorter, 0, std::abs(iBar - iGlide), Rect.bottom, m_pBar->GetSecondColour());
}

void CRKVProgressView::DrawBar(CRKDC * a_pDC)
{
    tagRECT      Rect     = Client(m_pBar);
    TSI32        iLength  = m_pBar->GetBarLength(Rect.bottom);
    CRKElement * pElement = m_pBar->GetElementAt(CRKProgressBar::VBar);
    // The element is read here for its colour, hence the null test. The bar grows upward: length
    // 50 in a height of 200 starts at y 150.
    if (iLength > 0 && pElement)
        a_pDC->DrawElementRect(pElement, 0, 0, Rect.bottom - iLength, Rect.right, iLength, pElement->GetStateColour(0));
}

void CRKVProgressView::DrawGlidingBar(CRKDC * a_pDC)
{
    tagRECT      Rect     = Client(m_pBar);
    TSI32        iBar     = m_pBar->GetBarLength(Rect.bottom);
    TSI32        iGlide   = m_pBar->GetGlidingLength(Rect.bottom);
    CRKElement * pElement = m_pBar->GetElementAt(CRKProgressBar::VBar);
    if (!pElement)
        return;
    // Both fills start where the bar ends; the longer one is drawn first.
    TSI32 iTop = Rect.bottom - iBar;
    if (iGlide < iBar)
    {
        // With a height of 200, a bar of 120 and a glide of 80, state 0 fills 80 to 200 and state
        // 1 then covers 80 to 160.
        a_pDC->DrawElementRect(pElement, 0, 0, iTop, Rect.right, iBar, pElement->GetStateColour(0));
        a_pDC->DrawElementRect(pElement, 1, 0, iTop, Rect.right, iGlide, pElement->GetStateColour(1));
    }
    else
    {
        a_pDC->DrawElementRect(pElement, 1, 0, iTop, Rect.right, iGlide, pElement->GetStateColour(1));
        a_pDC->DrawElementRect(pElement, 0, 0, iTop, Rect.right, iBar, pElement->GetStateColour(0));
    }
}
