#include "panelkit/ts_trackbar.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "panelkit/ts_controlclass.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_module.h"
#include "platform/softgdi/ts_platformservices.h"
#include "platform/wintypes/ts_wincontrols.h"

class CRKTrackBar::CRKTrackBarClass : public TRKControlClass<CRKTrackBar>
{
public:
    CRKTrackBarClass() : TRKControlClass<CRKTrackBar>("TrackBar") {}
};

CRKWndClass * CRKTrackBar::GetClass()
{
    static CRKWndClass * s_pClass = new CRKTrackBarClass();
    return s_pClass;
}

namespace
{
    TSU32 Now()
    {
        return g_GetPlatformServices().timeGetTime();
    }

    TSI32 ToI32(TSI64 a_i64Value)
    {
        return static_cast<TSI32>(std::clamp<TSI64>(a_i64Value, INT32_MIN, INT32_MAX));
    }

    bool HasTicsBefore(TSU32 a_u32Style)
    {
        return !(a_u32Style & TBS_NOTICKS) && (a_u32Style & (TBS_TOP | TBS_BOTH));
    }

    bool HasTicsAfter(TSU32 a_u32Style)
    {
        return !(a_u32Style & TBS_NOTICKS) && ((a_u32Style & TBS_BOTH) || !(a_u32Style & TBS_TOP));
    }
} // namespace

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------

CRKTrackBarView::CRKTrackBarView(CRKTrackBar * a_pBar, bool a_bVertical)
    : m_pBar(a_pBar), m_bVertical(a_bVertical), m_Margins(a_bVertical ? tagRECT{5, 10, 5, 10} : tagRECT{10, 5, 10, 5})
{
}

bCPoint CRKTrackBarView::Point(TSI32 a_iAlong, TSI32 a_iAcross) const
{
    return m_bVertical ? bCPoint(a_iAcross, a_iAlong) : bCPoint(a_iAlong, a_iAcross);
}

TSI32 CRKTrackBarView::ClientAlong() const
{
    tagRECT Client;
    m_pBar->GetClientRect(Client);
    return m_bVertical ? Client.bottom : Client.right;
}

TSI32 CRKTrackBarView::ClientAcross() const
{
    tagRECT Client;
    m_pBar->GetClientRect(Client);
    return m_bVertical ? Client.right : Client.bottom;
}

CRKElement * CRKTrackBarView::Element(TSI32 a_iHorizontal)
{
    // Each vertical element follows its horizontal twin.
    return m_pBar->GetElementAt(m_bVertical ? a_iHorizontal + 1 : a_iHorizontal);
}

TSI64 CRKTrackBarView::Span()
{
    return static_cast<TSI64>(ClientAlong()) - Along(m_pBar->m_ThumbSize) - MarginEnd() - MarginStart();
}

TSI32 CRKTrackBarView::PixelOf(TSI64 a_i64Value)
{
    TSI64 i64Span  = Span();
    TSI64 i64Range = static_cast<TSI64>(m_pBar->m_iMaximum) - m_pBar->m_iMinimum;
    if (i64Span <= 0 || i64Range <= 0)
        return MarginStart();
    return ToI32(MarginStart() + (a_i64Value - m_pBar->m_iMinimum) * i64Span / i64Range);
}

TSI32 CRKTrackBarView::TicPixel(TSI64 a_i64Value)
{
    CRKElement * pTic      = Element(CRKTrackBar::HTic);
    TSI32        iTicAlong = pTic ? Along(bCPoint(pTic->GetWidth(), pTic->GetHeight())) : 0;
    return ToI32(static_cast<TSI64>(PixelOf(a_i64Value)) + Along(m_pBar->m_ThumbSize) / 2 - iTicAlong / 2);
}

TSI32 CRKTrackBarView::ValueOf(TSI32 a_iPixel)
{
    TSI64 i64Span  = Span();
    TSI64 i64Range = static_cast<TSI64>(m_pBar->m_iMaximum) - m_pBar->m_iMinimum;
    if (i64Span <= 0 || i64Range <= 0)
        return m_pBar->m_iMinimum;
    // The half step rounds a pixel to the nearest value.
    TSI64 i64Pixel = std::clamp<TSI64>(a_iPixel, MarginStart(), MarginStart() + i64Span);
    TSI64 i64Value = m_pBar->m_iMinimum + (i64Span / (2 * i64Range) + i64Pixel - MarginStart()) * i64Range / i64Span;
    return ToI32(i64Value);
}

TSI32 CRKTrackBarView::ValueUnderThumb()
{
    TSI32 iValue = ValueOf(bCPoint::WrapAdd(Along(m_pBar->m_ThumbOrigin), Along(m_pBar->m_DragOffset)));
    return std::clamp(iValue, m_pBar->m_iMinimum, m_pBar->m_iMaximum);
}

bCPoint CRKTrackBarView::ThumbSize()
{
    TSI32 iLength = m_pBar->m_iThumbLength;
    return Point(iLength / 5 * 2 + 1, iLength);
}

TSI32 CRKTrackBarView::TicSide()
{
    CRKElement * pTic = Element(CRKTrackBar::HTic);
    if (!pTic || !HasTicsBefore(m_pBar->m_u32Style))
        return 0;
    return Across(bCPoint(pTic->GetWidth(), pTic->GetHeight()));
}

bCPoint CRKTrackBarView::ThumbOrigin()
{
    return Point(PixelOf(m_pBar->m_iPosition), MarginAcross() + TicSide());
}

tagRECT CRKTrackBarView::ChannelRect()
{
    TSU32 u32Style     = m_pBar->m_u32Style;
    TSI32 iThumbAcross = Across(m_pBar->m_ThumbSize);
    TSI32 iThickness = 0, iOffset = 0;
    if (u32Style & TBS_ENABLESELRANGE)
    {
        iThickness = iThumbAcross * 3 / 4;
        if (u32Style & TBS_BOTH)
            iOffset = (iThumbAcross - iThickness) / 2;
        else if (u32Style & TBS_TOP)
            iOffset = iThumbAcross - iThickness;
    }
    else
    {
        CRKElement * pChannel = Element(CRKTrackBar::HChannel);
        iThickness            = pChannel ? Across(bCPoint(pChannel->GetWidth(), pChannel->GetHeight())) : 0;
        if (u32Style & TBS_BOTH)
            iOffset = (iThumbAcross - iThickness) / 2;
        else if (u32Style & TBS_TOP)
            iOffset = (iThumbAcross - iThickness) * 3 / 4;
        else
            iOffset = (iThumbAcross - iThickness) / 4;
    }
    TSI32   iTop  = MarginAcross() + TicSide() + iOffset;
    bCPoint Start = Point(MarginStart(), iTop);
    bCPoint End   = Point(ClientAlong() - MarginEnd(), iTop + iThickness);
    return {Start.GetX(), Start.GetY(), End.GetX(), End.GetY()};
}

TSI32 CRKTrackBarView::HitPart(TSI32 a_iX, TSI32 a_iY)
{
    tagRECT Client;
    m_pBar->GetClientRect(Client);
    if (a_iX < 0 || a_iY < 0 || a_iX >= Client.right || a_iY >= Client.bottom)
        return CRKTrackBar::EPart_None;
    bCPoint Hit(a_iX, a_iY);
    TSI64   i64Across = Across(Hit), i64Along = Along(Hit);
    TSI64   i64Band = Across(m_pBar->m_ThumbOrigin);
    if (i64Across < i64Band || i64Across >= i64Band + Across(m_pBar->m_ThumbSize))
        return CRKTrackBar::EPart_None;
    TSI64 i64Start = Along(m_pBar->m_ThumbOrigin);
    if (i64Along < i64Start)
        return CRKTrackBar::EPart_PageUp;
    if (i64Along > i64Start + Along(m_pBar->m_ThumbSize))
        return CRKTrackBar::EPart_PageDown;
    return CRKTrackBar::EPart_Thumb;
}

void CRKTrackBarView::DrawThumb(CRKDC * a_pDC)
{
    CRKGuiModule2 * pModule = m_pBar->GetModule();
    TSI32           iHover  = m_pBar->m_iHoverPart;
    TSI32           iState  = 0;
    if (!m_pBar->IsWindowEnabled())
        iState = 3;
    else if (m_pBar->IsDragging())
        iState = iHover != CRKTrackBar::EPart_None ? 2 : 1;
    else if (pModule && pModule->GetHover() == m_pBar && iHover == CRKTrackBar::EPart_Thumb)
        iState = 1;
    bCPoint Origin = m_pBar->m_ThumbOrigin + m_pBar->m_DragOffset;
    a_pDC->DrawElementRect(Element(CRKTrackBar::HThumb), iState, Origin.GetX(), Origin.GetY(),
                           m_pBar->m_ThumbSize.GetX(), m_pBar->m_ThumbSize.GetY(), RK_UNTINTED);
}

void CRKTrackBarView::DrawTics(CRKDC * a_pDC)
{
    CRKElement * pTic = Element(CRKTrackBar::HTic);
    if (!pTic)
        return;
    TSU32 u32Style = m_pBar->m_u32Style;
    TSI32 iBefore  = MarginAcross();
    TSI32 iAfter   = bCPoint::WrapAdd(Across(m_pBar->m_ThumbOrigin), Across(m_pBar->m_ThumbSize));
    auto  DrawAt   = [&](TSI32 a_iPixel)
    {
        if (HasTicsBefore(u32Style))
        {
            bCPoint At = Point(a_iPixel, iBefore);
            a_pDC->DrawElementRect(pTic, 0, At.GetX(), At.GetY(), pTic->GetWidth(), pTic->GetHeight(), RK_UNTINTED);
        }
        if (HasTicsAfter(u32Style))
        {
            bCPoint At = Point(a_iPixel, iAfter);
            a_pDC->DrawElementRect(pTic, 0, At.GetX(), At.GetY(), pTic->GetWidth(), pTic->GetHeight(), RK_UNTINTED);
        }
    };
    TSI64 i64Count = m_pBar->GetTicCount();
    TSI64 i64Span  = std::max<TSI64>(Span(), 0);
    if ((u32Style & TBS_AUTOTICKS) && i64Count > i64Span + 2)
    {
        // More automatic tics than pixels: they stand closer than a pixel,
        // so one tic on each pixel of the span draws the same picture.
        TSI32 iFirst = TicPixel(m_pBar->m_iMinimum), iLast = TicPixel(m_pBar->m_iMaximum);
        for (TSI64 i64Pixel = iFirst; i64Pixel <= iLast; ++i64Pixel)
            DrawAt(static_cast<TSI32>(i64Pixel));
        return;
    }
    for (TSI64 i64Index = 0; i64Index < i64Count; ++i64Index)
        DrawAt(TicPixel(m_pBar->GetTicValue(i64Index)));
}

void CRKTrackBarView::DrawChannelPart(CRKDC * a_pDC, CRKElement * a_pElement, TSI32 a_iState, TSI32 a_iFrom,
                                      TSI32 a_iTo)
{
    tagRECT Channel = m_pBar->m_Channel;
    bCPoint Start(Channel.left, Channel.top), End(Channel.right, Channel.bottom);
    bCPoint From = Point(a_iFrom, Across(Start)), To = Point(a_iTo, Across(End));
    bCRect  Rect(From, To);
    a_pDC->DrawElement(a_pElement, a_iState, &Rect, RK_UNTINTED);
}

template <class B> void TRKRangeView<B>::DrawChannel(CRKDC * a_pDC)
{
    CRKTrackBar * pBar     = this->m_pBar;
    CRKElement *  pElement = this->Element(CRKTrackBar::HRangeChannel);
    tagRECT       Channel  = pBar->m_Channel;
    TSI32         iStart   = this->Along(bCPoint(Channel.left, Channel.top));
    TSI32         iEnd     = this->Along(bCPoint(Channel.right, Channel.bottom));
    if (pBar->m_iSelStart == pBar->m_iSelEnd)
    {
        this->DrawChannelPart(a_pDC, pElement, 0, iStart, iEnd);
        return;
    }
    TSI32 iSelStart = this->PixelOf(pBar->m_iSelStart), iSelEnd = this->PixelOf(pBar->m_iSelEnd);
    this->DrawChannelPart(a_pDC, pElement, 0, iStart, iSelStart);
    this->DrawChannelPart(a_pDC, pElement, 1, iSelStart, iSelEnd);
    this->DrawChannelPart(a_pDC, pElement, 0, iSelEnd, iEnd);
}

template <class B> void TRKSliderView<B>::DrawChannel(CRKDC * a_pDC)
{
    CRKTrackBar *   pBar      = this->m_pBar;
    CRKElement *    pElement  = this->Element(CRKTrackBar::HChannel);
    CRKGuiModule2 * pModule   = pBar->GetModule();
    bool            bHovered  = pModule && pModule->GetHover() == pBar;
    auto            PartState = [&](TSI32 a_iPart)
    {
        if (!pBar->IsWindowEnabled())
            return 3;
        if (bHovered && !pBar->IsDragging() && pBar->m_iHoverPart == a_iPart)
            return 1;
        if (pBar->m_iPressPart == a_iPart && pBar->m_iHoverPart == a_iPart)
            return 2;
        return 0;
    };
    tagRECT Channel = pBar->m_Channel;
    TSI32   iStart  = this->Along(bCPoint(Channel.left, Channel.top));
    TSI32   iEnd    = this->Along(bCPoint(Channel.right, Channel.bottom));
    TSI32   iExtent = this->Along(pBar->m_ThumbSize);
    TSI32   iCentre = bCPoint::WrapAdd(
          bCPoint::WrapAdd(this->Along(pBar->m_ThumbOrigin), this->Along(pBar->m_DragOffset)), iExtent / 2);
    if (iExtent == 0)
    {
        this->DrawChannelPart(a_pDC, pElement, PartState(CRKTrackBar::EPart_PageUp), iStart, iEnd);
        return;
    }
    this->DrawChannelPart(a_pDC, pElement, PartState(CRKTrackBar::EPart_PageUp), iStart, iCentre);
    this->DrawChannelPart(a_pDC, pElement, PartState(CRKTrackBar::EPart_PageDown), iCentre, iEnd);
}

template class TRKRangeView<CRKHTrackView>;
template class TRKRangeView<CRKVTrackView>;
template class TRKSliderView<CRKHTrackView>;
template class TRKSliderView<CRKVTrackView>;

// ---------------------------------------------------------------------------
// The track bar
// ---------------------------------------------------------------------------

CRKTrackBar::CRKTrackBar()
    : m_iMinimum(0), m_iMaximum(100), m_iLineSize(1), m_iPageSize(3), m_iPosition(0), m_iSelStart(0), m_iSelEnd(0),
      m_iThumbLength(0), m_iTicFrequency(1), m_apBuddies{nullptr, nullptr}, m_au64BuddySerials{0, 0},
      m_iHoverPart(EPart_None), m_iPressPart(EPart_None), m_PressPoint(0, 0), m_u32RepeatTime(0),
      m_iRepeatPhase(0), m_Channel{0, 0, 0, 0}, m_ThumbOrigin(0, 0), m_ThumbSize(0, 0), m_DragOffset(0, 0),
      m_pView(nullptr), m_HRangeView(this), m_VRangeView(this), m_HSliderView(this), m_VSliderView(this), m_u32Style(0)
{
}

CRKTrackBar::~CRKTrackBar() = default;

CRKWndClass * CRKTrackBar::GetWndClass()
{
    return GetClass();
}

bool CRKTrackBar::InitElements()
{
    CRKWnd::InitElements();
    m_arrElements.resize(ElementCount);
    static constexpr TSI32 s_aiSizes[][2] = {{22, 22}, {22, 22}, {4, 4}, {4, 4}, {18, 18}, {18, 18}, {9, 12}, {12, 9}};
    for (TSI32 iIndex = HThumb; iIndex < ElementCount; ++iIndex)
        m_arrElements[static_cast<std::size_t>(iIndex)].SetSize(s_aiSizes[iIndex - HThumb][0],
                                                                s_aiSizes[iIndex - HThumb][1]);
    m_arrElements[HThumb].SetStateCount(12);
    m_arrElements[VThumb].SetStateCount(12);
    return true;
}

void CRKTrackBar::InitDefaultLook()
{
    CRKWnd::InitDefaultLook();
    for (TSI32 iIndex : {HThumb, VThumb})
    {
        CRKElement & Thumb = m_arrElements[static_cast<std::size_t>(iIndex)];
        SetElementFrameControl(Thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
        MarkFrameControlStates(Thumb);
        SetElementFocusRect(Thumb);
    }
    for (TSI32 iIndex : {HChannel, VChannel})
    {
        // The channel looks sunken at rest.
        CRKElement & Channel = m_arrElements[static_cast<std::size_t>(iIndex)];
        SetElementFrameControl(Channel, DFC_BUTTON, DFCS_BUTTONPUSH);
        static constexpr TSU32 s_au32Flags[] = {DFCS_PUSHED, DFCS_HOT, 0, DFCS_INACTIVE};
        for (TSI32 iState = 0; iState < 4; ++iState)
            if (auto * pControl = dynamic_cast<CRKGdiFrameControl *>(Channel.GetStateImage(iState)))
                pControl->AddStateFlags(s_au32Flags[iState]);
        SetElementFocusRect(Channel);
    }
    for (TSI32 iIndex : {HRangeChannel, VRangeChannel})
    {
        SetElementFill(m_arrElements[static_cast<std::size_t>(iIndex)], COLOR_SCROLLBAR);
        SetElementFocusRect(m_arrElements[static_cast<std::size_t>(iIndex)]);
    }
    SetElementFrameControl(m_arrElements[HTic], DFC_SCROLL, DFCS_SCROLLLEFT);
    MarkFrameControlStates(m_arrElements[HTic]);
    SetElementFrameControl(m_arrElements[VTic], DFC_SCROLL, DFCS_SCROLLDOWN);
    MarkFrameControlStates(m_arrElements[VTic]);
}

TSU32 CRKTrackBar::GetStyle()
{
    return CRKWnd::GetStyle() | m_u32Style;
}

void CRKTrackBar::ChooseView()
{
    bool bVertical = (m_u32Style & TBS_VERT) != 0;
    bool bRange    = (m_u32Style & TBS_ENABLESELRANGE) != 0;
    if (bVertical)
        m_pView = bRange ? static_cast<CRKTrackBarView *>(&m_VRangeView) : &m_VSliderView;
    else
        m_pView = bRange ? static_cast<CRKTrackBarView *>(&m_HRangeView) : &m_HSliderView;
}

void CRKTrackBar::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    m_u32Style = a_u32Style & 0xFFFF;
    ChooseView();
}

bool CRKTrackBar::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool bBase = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    if ((a_u32Style & 0xFFFF) == m_u32Style)
        return bBase;
    m_u32Style = a_u32Style & 0xFFFF;
    ChooseView();
    Layout();
    return true;
}

void CRKTrackBar::RecalcClientRect()
{
    CRKWnd::RecalcClientRect();
    Layout();
}

void CRKTrackBar::Layout()
{
    if (!m_pView)
        return;
    bool bVertical = (m_u32Style & TBS_VERT) != 0;
    if (!(m_u32Style & TBS_FIXEDLENGTH))
        if (CRKElement * pThumb = GetElementAt(HThumb))
            m_iThumbLength = bVertical ? pThumb->GetWidth() : pThumb->GetHeight();
    m_ThumbSize   = m_pView->ThumbSize();
    m_Channel     = m_pView->ChannelRect();
    m_ThumbOrigin = m_pView->ThumbOrigin();
    if ((m_u32Style & TBS_NOTHUMB) || static_cast<TSI64>(m_iMaximum) - m_iMinimum <= 0)
        m_ThumbSize[bVertical ? 1 : 0] = 0;
}

tagRECT CRKTrackBar::GetThumbRect() const
{
    bCPoint End = m_ThumbOrigin + m_ThumbSize;
    return {m_ThumbOrigin.GetX(), m_ThumbOrigin.GetY(), End.GetX(), End.GetY()};
}

// --- position, range, steps ----------------------------------------------------------------

void CRKTrackBar::Notify(TSU16 a_u16Code)
{
    TSU32    u32Message = (m_u32Style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    CRKWnd * pTarget    = GetParentWnd() ? GetParentWnd() : this;
    pTarget->Send(u32Message, MAKEWPARAM(a_u16Code, static_cast<TSU32>(m_iPosition)),
                  reinterpret_cast<LPARAM>(static_cast<IRKGuiWnd2 *>(this)));
}

void CRKTrackBar::SetPosition(TSI64 a_i64Position)
{
    TSI32 iPosition = static_cast<TSI32>(std::clamp<TSI64>(a_i64Position, m_iMinimum, m_iMaximum));
    if (iPosition == m_iPosition)
        return;
    m_iPosition = iPosition;
    if (!IsDragging())
        Layout();
    Notify(TB_THUMBPOSITION);
}

void CRKTrackBar::SetRange(TSI32 a_iA, TSI32 a_iB)
{
    m_iMinimum      = std::min(a_iA, a_iB);
    m_iMaximum      = std::max(a_iA, a_iB);
    TSI32 iPosition = std::clamp(m_iPosition, m_iMinimum, m_iMaximum);
    if (iPosition == m_iPosition)
    {
        if (!IsDragging())
            Layout();
        return;
    }
    m_iPosition = iPosition;
    if (!IsDragging())
        Layout();
    Notify(TB_THUMBPOSITION);
    if (!IsDragging())
        Layout();
}

void CRKTrackBar::Step(TSU16 a_u16Code)
{
    TSI64 i64Position = m_iPosition;
    switch (a_u16Code)
    {
    case TB_LINEUP:
        i64Position -= m_iLineSize;
        break;
    case TB_LINEDOWN:
        i64Position += m_iLineSize;
        break;
    case TB_PAGEUP:
        i64Position -= m_iPageSize;
        break;
    case TB_PAGEDOWN:
        i64Position += m_iPageSize;
        break;
    case TB_TOP:
        i64Position = m_iMinimum;
        break;
    case TB_BOTTOM:
        i64Position = m_iMaximum;
        break;
    default:
        return;
    }
    SetPosition(i64Position);
    Notify(a_u16Code);
}

TSI64 CRKTrackBar::GetTicCount() const
{
    if (m_u32Style & TBS_NOTICKS)
        return 0;
    if (m_u32Style & TBS_AUTOTICKS)
        return (static_cast<TSI64>(m_iMaximum) - m_iMinimum - 1) / m_iTicFrequency + 2;
    return static_cast<TSI64>(m_arrTics.size()) + 2;
}

TSI32 CRKTrackBar::GetTicValue(TSI64 a_i64Index) const
{
    if (m_u32Style & TBS_AUTOTICKS)
        return static_cast<TSI32>(
            std::clamp<TSI64>(m_iMinimum + static_cast<TSI64>(m_iTicFrequency) * a_i64Index, m_iMinimum, m_iMaximum));
    if (a_i64Index < static_cast<TSI64>(m_arrTics.size()))
        return m_arrTics[static_cast<std::size_t>(a_i64Index)];
    return a_i64Index == 0 ? m_iMinimum : m_iMaximum;
}

// --- presses -----------------------------------------------------------------------------

void CRKTrackBar::StartPress(TSI32 a_iX, TSI32 a_iY)
{
    if (CRKGuiModule2 * pModule = GetModule())
        pModule->SetCapture(this);
    m_iPressPart    = m_iHoverPart;
    m_PressPoint    = bCPoint(a_iX, a_iY);
    m_u32RepeatTime = Now();
    m_DragOffset    = bCPoint(0, 0);
    m_iRepeatPhase  = 1;
    if (m_iPressPart == EPart_PageUp || m_iPressPart == EPart_PageDown)
        PageStep();
}

void CRKTrackBar::EndPress()
{
    m_iPressPart            = EPart_None;
    m_PressPoint            = bCPoint(0, 0);
    m_u32RepeatTime         = 0;
    m_iRepeatPhase          = 0;
    m_DragOffset            = bCPoint(0, 0);
    CRKGuiModule2 * pModule = GetModule();
    if (pModule && pModule->GetCapture() == this)
        pModule->SetCapture(nullptr);
    Layout();
}

void CRKTrackBar::PageStep()
{
    TSI32 iPart = m_iPressPart;
    if (iPart != EPart_PageUp && iPart != EPart_PageDown)
        return;
    Step(iPart == EPart_PageUp ? TB_PAGEUP : TB_PAGEDOWN);
    // Paging stops once the thumb has come to the pressed point.
    if (m_iPressPart == iPart && m_pView && m_pView->HitPart(m_PressPoint.GetX(), m_PressPoint.GetY()) != iPart)
        EndPress();
}

void CRKTrackBar::DragStep()
{
    if (!m_pView)
        return;
    TSI32 iValue = m_pView->ValueUnderThumb();
    TSI32 iAxis  = (m_u32Style & TBS_VERT) ? 1 : 0;
    // The drawn thumb snaps to the pixel of the position held so far.
    m_DragOffset[iAxis] = bCPoint::WrapSub(m_pView->PixelOf(m_iPosition), m_ThumbOrigin[iAxis]);
    if (iValue == m_iPosition)
        return;
    m_iPosition = iValue;
    Notify(TB_THUMBTRACK);
}

void CRKTrackBar::AutoRepeat()
{
    if (m_iRepeatPhase == 0)
        return;
    PlatformServices & Services = g_GetPlatformServices();
    TSU64              u64Wait  = m_iRepeatPhase == 1 ? (static_cast<TSU64>(Services.GetKeyboardDelay()) + 1) * 250
                                                      : 2500 / std::max<TSU32>(Services.GetKeyboardSpeed(), 1);
    TSU32              u32Now   = Now();
    if (u32Now - m_u32RepeatTime < u64Wait)
        return;
    m_iRepeatPhase  = 2;
    m_u32RepeatTime = u32Now;
    PageStep();
}

CRKWnd * CRKTrackBar::Buddy(bool a_bLeft) const
{
    std::size_t Side = a_bLeft ? 0 : 1;
    CRKWnd *    pWnd = LookupWindow(reinterpret_cast<std::uintptr_t>(m_apBuddies[Side]));
    return pWnd && pWnd->GetSerial() == m_au64BuddySerials[Side] ? pWnd : nullptr;
}

// --- input ------------------------------------------------------------------------------------

bool CRKTrackBar::OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM)
{
    if (a_u32Message == WM_KEYDOWN)
    {
        PlatformServices & Services = g_GetPlatformServices();
        bool               bControl =
            (Services.GetAsyncKeyState(VK_LCONTROL) & 0x8000) || (Services.GetAsyncKeyState(VK_RCONTROL) & 0x8000);
        switch (a_wParam)
        {
        case VK_PRIOR:
            Step(TB_PAGEUP);
            return true;
        case VK_NEXT:
            Step(TB_PAGEDOWN);
            return true;
        case VK_END:
            Step(TB_BOTTOM);
            return true;
        case VK_HOME:
            Step(TB_TOP);
            return true;
        case VK_LEFT:
        case VK_UP:
            Step(bControl ? TB_PAGEUP : TB_LINEUP);
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            Step(bControl ? TB_PAGEDOWN : TB_LINEDOWN);
            return true;
        default:
            return false;
        }
    }
    if (a_u32Message == WM_KEYUP)
    {
        if (a_wParam < VK_PRIOR || a_wParam > VK_DOWN)
            return false;
        Notify(TB_ENDTRACK);
        return true;
    }
    if (a_u32Message == WM_MOUSEWHEEL)
    {
        if (m_iPressPart != EPart_None)
            return true;
        TSI32 iNotches = GET_WHEEL_DELTA_WPARAM(a_wParam) / WHEEL_DELTA;
        Step(iNotches <= 0 ? TB_LINEDOWN : TB_LINEUP);
        return true;
    }
    return false;
}

bool CRKTrackBar::OnMouseMessage(TSU32 a_u32Message, WPARAM, LPARAM a_lParam)
{
    TSI32 iX = GET_X_LPARAM(a_lParam), iY = GET_Y_LPARAM(a_lParam);
    m_iHoverPart = m_pView ? m_pView->HitPart(iX, iY) : EPart_None;
    switch (a_u32Message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        StartPress(iX, iY);
        return true;
    case WM_MOUSEMOVE:
    {
        CRKGuiModule2 * pModule = GetModule();
        if (m_iPressPart == EPart_Thumb)
        {
            bool bVertical = (m_u32Style & TBS_VERT) != 0;
            m_DragOffset   = bVertical ? bCPoint(0, bCPoint::WrapSub(iY, m_PressPoint.GetY()))
                                       : bCPoint(bCPoint::WrapSub(iX, m_PressPoint.GetX()), 0);
            DragStep();
        }
        else if (pModule && pModule->GetCapture() == this && m_iHoverPart != m_iPressPart)
            StartPress(iX, iY);
        return false;
    }
    case WM_LBUTTONUP:
        EndPress();
        Notify(TB_ENDTRACK);
        return true;
    default:
        return false;
    }
}

// --- messages ---------------------------------------------------------------------------------

bool CRKTrackBar::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    TSI32 iParam = static_cast<TSI32>(a_lParam);
    switch (a_u32Message)
    {
    case TBM_GETPOS:
        *a_pResult = m_iPosition;
        return true;
    case TBM_GETRANGEMIN:
        *a_pResult = m_iMinimum;
        return true;
    case TBM_GETRANGEMAX:
        *a_pResult = m_iMaximum;
        return true;
    case TBM_GETTIC:
        *a_pResult = static_cast<TSU32>(a_wParam) < m_arrTics.size() ? m_arrTics[static_cast<TSU32>(a_wParam)] : -1;
        return true;
    case TBM_SETTIC:
        if (m_u32Style & (TBS_NOTICKS | TBS_AUTOTICKS))
        {
            *a_pResult = 0;
            return true;
        }
        m_arrTics.push_back(iParam);
        *a_pResult = 1;
        return true;
    case TBM_SETPOS:
        SetPosition(iParam);
        *a_pResult = 0;
        return true;
    case TBM_SETRANGE:
        SetRange(static_cast<TSI16>(LOWORD(static_cast<std::uintptr_t>(a_lParam))),
                 static_cast<TSI16>(HIWORD(static_cast<std::uintptr_t>(a_lParam))));
        *a_pResult = 0;
        return true;
    case TBM_SETRANGEMIN:
        SetRange(iParam, m_iMaximum);
        *a_pResult = 0;
        return true;
    case TBM_SETRANGEMAX:
        SetRange(m_iMinimum, iParam);
        *a_pResult = 0;
        return true;
    case TBM_CLEARTICS:
        std::vector<TSI32>().swap(m_arrTics);
        *a_pResult = 0;
        return true;
    case TBM_SETSEL:
    {
        TSI32 iStart = static_cast<TSI16>(LOWORD(static_cast<std::uintptr_t>(a_lParam)));
        TSI32 iEnd   = static_cast<TSI16>(HIWORD(static_cast<std::uintptr_t>(a_lParam)));
        m_iSelStart  = std::clamp(iStart, m_iMinimum, m_iMaximum);
        m_iSelEnd    = std::max(std::min(iEnd, m_iMaximum), iStart);
        *a_pResult   = 0;
        return true;
    }
    case TBM_SETSELSTART:
        m_iSelStart = iParam;
        *a_pResult  = 0;
        return true;
    case TBM_SETSELEND:
        m_iSelEnd  = iParam;
        *a_pResult = 0;
        return true;
    case TBM_GETPTICS:
        *a_pResult = m_arrTics.empty() ? 0 : reinterpret_cast<LRESULT>(m_arrTics.data());
        return true;
    case TBM_GETTICPOS:
    {
        if (m_u32Style & TBS_NOTICKS)
        {
            *a_pResult = -1;
            return true;
        }
        TSI64   i64Count = (m_u32Style & TBS_AUTOTICKS)
                               ? (static_cast<TSI64>(m_iMaximum) - m_iMinimum - 1) / m_iTicFrequency + 2
                               : static_cast<TSI64>(m_arrTics.size()) + 2;
        tagRECT Client;
        GetClientRect(Client);
        *a_pResult = i64Count == 0 ? -1 : static_cast<TSI64>(static_cast<TSU32>(a_wParam)) * Client.right / i64Count;
        return true;
    }
    case TBM_GETNUMTICS:
        *a_pResult = static_cast<LRESULT>(GetTicCount());
        return true;
    case TBM_GETSELSTART:
        *a_pResult = m_iSelStart;
        return true;
    case TBM_GETSELEND:
        *a_pResult = m_iSelEnd;
        return true;
    case TBM_CLEARSEL:
        m_iSelStart = m_iSelEnd = 0;
        *a_pResult              = 0;
        return true;
    case TBM_SETTICFREQ:
        m_iTicFrequency = std::max(static_cast<TSI32>(a_wParam), 1);
        *a_pResult      = 0;
        return true;
    case TBM_SETPAGESIZE:
        *a_pResult = std::exchange(m_iPageSize, iParam);
        return true;
    case TBM_GETPAGESIZE:
        *a_pResult = m_iPageSize;
        return true;
    case TBM_SETLINESIZE:
        *a_pResult = std::exchange(m_iLineSize, iParam);
        return true;
    case TBM_GETLINESIZE:
        *a_pResult = m_iLineSize;
        return true;
    case TBM_GETTHUMBRECT:
        if (auto * pRect = reinterpret_cast<tagRECT *>(a_lParam))
            *pRect = GetThumbRect();
        *a_pResult = 0;
        return true;
    case TBM_GETCHANNELRECT:
        if (auto * pRect = reinterpret_cast<tagRECT *>(a_lParam))
            *pRect = m_Channel;
        *a_pResult = 0;
        return true;
    case TBM_SETTHUMBLENGTH:
        if (m_u32Style & TBS_FIXEDLENGTH)
        {
            m_iThumbLength = std::max(static_cast<TSI32>(a_wParam), 4);
            Layout();
        }
        *a_pResult = 0;
        return true;
    case TBM_GETTHUMBLENGTH:
        *a_pResult = m_iThumbLength;
        return true;
    case TBM_SETBUDDY:
    case TBM_GETBUDDY:
    {
        bool        bLeft = a_wParam != 0;
        std::size_t Side  = bLeft ? 0 : 1;
        CRKWnd *    pOld  = Buddy(bLeft);
        if (a_u32Message == TBM_SETBUDDY)
        {
            CRKWnd * pNew            = LookupWindow(static_cast<std::uintptr_t>(a_lParam));
            m_apBuddies[Side]        = pNew ? static_cast<IRKGuiWnd2 *>(pNew) : nullptr;
            m_au64BuddySerials[Side] = pNew ? pNew->GetSerial() : 0;
        }
        LRESULT lBase = -1;
        CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, &lBase);
        *a_pResult = reinterpret_cast<LRESULT>(pOld ? static_cast<IRKGuiWnd2 *>(pOld) : nullptr);
        return true;
    }
    default:
        return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}

void CRKTrackBar::OnPaint(IRKGuiDC2 * a_pDC)
{
    AutoRepeat();
    auto * pDC = g_RKAsDC(a_pDC);
    if (pDC && m_pView)
    {
        m_pView->DrawChannel(pDC);
        if (!(m_u32Style & TBS_NOTICKS))
            m_pView->DrawTics(pDC);
        if (!(m_u32Style & TBS_NOTHUMB))
            m_pView->DrawThumb(pDC);
    }
    CRKWnd::OnPaint(a_pDC);
}
