/*
 * Turns minimum, maximum, page and position into a track and a thumb box, and turns mouse, key and
 * wheel input into scroll notifications. Input handling does not change the position itself:
 * Notify tells the parent, or the bar when it has none, and the position moves when SetPosition is
 * reached through a message, SetInfo or Apply. One view class serves both directions by way of
 * SAxis, and the bar and its view read each other's boxes, so the track has to be computed before
 * the thumb. SetStyleWord must have chosen a view before geometry, hit testing or painting has an
 * effect. A held button repeats from OnPaint, which calls Repeat before drawing.
 */
#include "panelkit/ts_scrollbar.h"

#include <algorithm>
#include <climits>

#include "bedrock/math/ts_point.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wndclass.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    class CRKScrollBarClass : public CRKWndClass
    {
    public:
        CRKWnd * CreateObject() override { return g_RKNewObject<CRKScrollBar>(); }
        bCString GetName() override { return bCString("ScrollBar"); }
    };

    // Saturates instead of wrapping, so a pixel or position beyond 32 bits ends at the nearest
    // limit.
    TSI32 ToInt(TSI64 a_iValue)
    {
        return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, INT_MIN, INT_MAX));
    }

    // PixelToPos needs this one: an offset and a range of about 32 bits each, multiplied, can
    // exceed 64 signed bits.
    TSI32 ToInt(__int128 a_iValue)
    {
        return static_cast<TSI32>(std::clamp<__int128>(a_iValue, INT_MIN, INT_MAX));
    }

    // The start and length of a box along the bar, and across it.
    struct SAxis
    {
        bool m_bVertical;

        TSI32 Start(SRKBarBox const & a_Box) const { return m_bVertical ? a_Box.m_iY : a_Box.m_iX; }
        TSI32 Length(SRKBarBox const & a_Box) const { return m_bVertical ? a_Box.m_iHeight : a_Box.m_iWidth; }
        TSI32 CrossStart(SRKBarBox const & a_Box) const { return m_bVertical ? a_Box.m_iX : a_Box.m_iY; }
        TSI32 CrossLength(SRKBarBox const & a_Box) const { return m_bVertical ? a_Box.m_iWidth : a_Box.m_iHeight; }
        // A box from its extent along and across the bar.
        SRKBarBox Make(TSI32 a_iStart, TSI32 a_iLength, TSI32 a_iCrossStart, TSI32 a_iCrossLength) const
        {
            // For a vertical bar, start 17, length 166, cross start 0 and cross length 20 become x
            // 0, y 17, width 20 and height 166.
            return m_bVertical ? SRKBarBox{a_iCrossStart, a_iStart, a_iCrossLength, a_iLength}
                               : SRKBarBox{a_iStart, a_iCrossStart, a_iLength, a_iCrossLength};
        }
    };

    // The number of line notifications sent for one wheel message.
    constexpr TSI32 WheelNotifications = 3;
    // Leaves the window's size, place, order and activation alone and asks just for its frame to
    // be calculated again.
    constexpr TSU32 RelayoutFlags =
        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING;
} // namespace

CRKWndClass * g_RKGetScrollBarClass()
{
    static CRKWndClass * s_pClass = new CRKScrollBarClass();
    return s_pClass;
}

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------

TSI32 CRKAxisScrollView::PosToPixel(TSI32 a_iPos)
{
    SAxis     Axis{m_bVertical};
    SRKBarBox Track  = m_pBar->GetTrack();
    TSI64     iRange = m_pBar->GetRangeLength();
    // An empty range has no scale, so every position lies at the start of the track; this also
    // avoids dividing by zero.
    if (iRange == 0)
        return Axis.Start(Track);
    // With a track from 17 of length 202 and a range length of 101, a step is two pixels wide and
    // position 50 lands on 17 + 50 * 202 / 101 = 117.
    return ToInt(Axis.Start(Track) + (static_cast<TSI64>(a_iPos) - m_pBar->GetMinimum()) * Axis.Length(Track) / iRange);
}

// The inverse of PosToPixel. With a track from 17, length 202 and range length 101, half a step is
// 1 pixel, so pixel 117 gives 101 * 101 / 202 = 50 and pixel 118 gives 51. The answer may lie
// outside the range; DragPos clamps it.
TSI32 CRKAxisScrollView::PixelToPos(TSI32 a_iPixel)
{
    SAxis     Axis{m_bVertical};
    SRKBarBox Track   = m_pBar->GetTrack();
    TSI64     iRange  = m_pBar->GetRangeLength();
    TSI64     iLength = Axis.Length(Track);
    if (iLength == 0 || iRange == 0)
        return m_pBar->GetMinimum();
    // Half a step is added so that a pixel maps to the nearest position.
    __int128 iOffset = iLength / (2 * iRange) + static_cast<TSI64>(a_iPixel) - Axis.Start(Track);
    return ToInt(iOffset * iRange / iLength + m_pBar->GetMinimum());
}

TSI32 CRKAxisScrollView::DragPos()
{
    SAxis    Axis{m_bVertical};
    tagPOINT Offset = m_pBar->GetDragOffset();
    // The thumb box stays where it was when the press began, because UpdateThumb does nothing
    // during a thumb press. The offset is therefore added to a fixed start and does not pile up
    // from move to move.
    TSI64    iPixel = static_cast<TSI64>(Axis.Start(m_pBar->GetThumb())) + (m_bVertical ? Offset.y : Offset.x);
    return m_pBar->Clamp(PixelToPos(ToInt(iPixel)));
}

TSI32 CRKAxisScrollView::ThumbLength()
{
    TSI64 iRange = m_pBar->GetRangeLength();
    if (iRange == 0)
        return 0;
    // The thumb takes the share of the track that the page takes of the range: page 10 of 100 on
    // 200 pixels gives 20. A page of 0 gives 0, which UpdateThumb raises to the minimum length.
    return ToInt(static_cast<TSI64>(SAxis{m_bVertical}.Length(m_pBar->GetTrack())) * m_pBar->GetPage() / iRange);
}

SRKBarBox CRKAxisScrollView::ThumbRect(TSI32 a_iPos)
{
    SAxis     Axis{m_bVertical};
    SRKBarBox Track   = m_pBar->GetTrack();
    // The length is read from the stored thumb box, so the caller must have put the new length
    // there first.
    TSI32     iLength = Axis.Length(m_pBar->GetThumb());
    TSI64     iStart  = PosToPixel(a_iPos);
    TSI64     iEnd    = static_cast<TSI64>(Axis.Start(Track)) + Axis.Length(Track);
    // Near the end, a thumb that was lengthened to its minimum would stick out of the track. On a
    // track from 17 to 217, a thumb of 20 starting at 210 is pulled back to 197.
    if (iStart + iLength > iEnd)
        iStart = iEnd - iLength;
    return Axis.Make(ToInt(iStart), iLength, Axis.CrossStart(Track), Axis.CrossLength(Track));
}

SRKBarBox CRKAxisScrollView::TrackRect()
{
    CRKScrollBar & Bar = *m_pBar;
    tagRECT        Client;
    Bar.GetClientRect(Client);
    TSU32 u32Style = Bar.GetStyleWord();
    // Along the bar: between the two arrows.
    TSI32 iStart = m_bVertical ? Bar.GetElementHeight(CRKScrollBar::ElementUpArrow)
                               : Bar.GetElementWidth(CRKScrollBar::ElementLeftArrow);
    // With a client length of 200 and arrows of 17, the track runs from 17 to 183 and is 166 long.
    TSI32 iEnd   = m_bVertical ? Client.bottom - Bar.GetElementHeight(CRKScrollBar::ElementDownArrow)
                               : Client.right - Bar.GetElementWidth(CRKScrollBar::ElementRightArrow);
    // Across: the whole client area, or a band at one side.
    TSI32 iCrossEnd  = m_bVertical ? Client.right : Client.bottom;
    TSI32 iBand      = m_bVertical ? Bar.GetElementWidth(CRKScrollBar::ElementVTrack)
                                   : Bar.GetElementHeight(CRKScrollBar::ElementHTrack);
    TSI32 iCrossFrom = 0, iCrossTo = iCrossEnd;
    // On the platform SBS_LEFTALIGN and SBS_RIGHTALIGN have the same values as these two flags, so
    // the tests serve vertical bars as well.
    if (u32Style & SBS_TOPALIGN)
        iCrossTo = iBand;
    else if (u32Style & SBS_BOTTOMALIGN)
        iCrossFrom = iCrossEnd - iBand;
    SAxis Axis{m_bVertical};
    return Axis.Make(iStart, bCPoint::WrapSub(iEnd, iStart), iCrossFrom, bCPoint::WrapSub(iCrossTo, iCrossFrom));
}

TSI32 CRKAxisScrollView::HitTest(TSI32 a_iX, TSI32 a_iY)
{
    SAxis     Axis{m_bVertical};
    SRKBarBox Track   = m_pBar->GetTrack();
    SRKBarBox Thumb   = m_pBar->GetThumb();
    TSI64     iAlong  = m_bVertical ? a_iY : a_iX;
    TSI64     iAcross = m_bVertical ? a_iX : a_iY;
    // A point beside the band hits nothing, not even an arrow, since the arrows are drawn with the
    // track's cross extent.
    if (iAcross < Axis.CrossStart(Track) ||
        iAcross >= static_cast<TSI64>(Axis.CrossStart(Track)) + Axis.CrossLength(Track))
        return CRKScrollBar::PartNone;
    // From here the parts are told apart along the bar alone: first what lies before the thumb,
    // then the thumb, then what lies after it.
    TSI64 iThumbStart = Axis.Start(Thumb);
    TSI64 iTrackStart = Axis.Start(Track);
    if (iAlong < iThumbStart)
    {
        if (iAlong >= iTrackStart)
            return CRKScrollBar::PartPageBefore;
        // A switched-off arrow counts as no part, so pressing it starts no step.
        return m_pBar->IsArrowOff(false) ? CRKScrollBar::PartNone : CRKScrollBar::PartFirstArrow;
    }
    // The thumb's far edge counts as thumb.
    if (iAlong <= iThumbStart + Axis.Length(Thumb))
        return CRKScrollBar::PartThumb;
    if (iAlong < iTrackStart + Axis.Length(Track))
        return CRKScrollBar::PartPageAfter;
    return m_pBar->IsArrowOff(true) ? CRKScrollBar::PartNone : CRKScrollBar::PartSecondArrow;
}

namespace
{
    // The state of an arrow or page part: disabled, pushed, hot or normal.
    TSI32 PartState(CRKScrollBar & a_Bar, TSI32 a_iPart, bool a_bSwitchedOff)
    {
        if (!a_Bar.HasEnabledFlag() || a_bSwitchedOff)
            return 3;
        // A pressed part looks pushed while the pointer is on it and loses the look when the
        // pointer slides off.
        if (a_Bar.GetPressedPart() == a_iPart && a_Bar.GetHitPart() == a_iPart)
            return 2;
        CRKGuiModule2 * pModule   = a_Bar.GetModule();
        bool            bDragging = a_Bar.GetPressedPart() == CRKScrollBar::PartThumb;
        // During a thumb drag the other parts do not light up as the pointer passes over them.
        if (!bDragging && pModule && pModule->GetHover() == &a_Bar && a_Bar.GetHitPart() == a_iPart)
            return 1;
        return 0;
    }
} // namespace

void CRKAxisScrollView::DrawArrows(CRKDC * a_pDC)
{
    if (!a_pDC)
        return;
    CRKScrollBar & Bar = *m_pBar;
    SAxis          Axis{m_bVertical};
    SRKBarBox      Track         = Bar.GetTrack();
    TSI32          iFirst        = m_bVertical ? CRKScrollBar::ElementUpArrow : CRKScrollBar::ElementLeftArrow;
    TSI32          iSecond       = m_bVertical ? CRKScrollBar::ElementDownArrow : CRKScrollBar::ElementRightArrow;
    TSI32          iSecondLength = m_bVertical ? Bar.GetElementHeight(iSecond) : Bar.GetElementWidth(iSecond);
    auto           Draw          = [&](TSI32 a_iElement, TSI32 a_iPart, bool a_bSecond, SRKBarBox const & a_Box)
    {
        a_pDC->DrawElementRect(Bar.GetElementAt(a_iElement), PartState(Bar, a_iPart, Bar.IsArrowOff(a_bSecond)),
                               a_Box.m_iX, a_Box.m_iY, a_Box.m_iWidth, a_Box.m_iHeight, RK_UNTINTED);
    };
    // Both arrow boxes are derived from the track: the first fills the space from 0 to its start,
    // the second begins at its end. They thus follow the track into an aligned band.
    Draw(iFirst, CRKScrollBar::PartFirstArrow, false,
         Axis.Make(0, Axis.Start(Track), Axis.CrossStart(Track), Axis.CrossLength(Track)));
    Draw(iSecond, CRKScrollBar::PartSecondArrow, true,
         Axis.Make(Axis.Start(Track) + Axis.Length(Track), iSecondLength, Axis.CrossStart(Track),
                   Axis.CrossLength(Track)));
}

void CRKAxisScrollView::DrawTrack(CRKDC * a_pDC)
{
    if (!a_pDC)
        return;
    CRKScrollBar & Bar = *m_pBar;
    SAxis          Axis{m_bVertical};
    SRKBarBox      Track         = Bar.GetTrack();
    SRKBarBox      Thumb         = Bar.GetThumb();
    TSI32          iTrackElement = m_bVertical ? CRKScrollBar::ElementVTrack : CRKScrollBar::ElementHTrack;
    TSI32          iThumbElement = m_bVertical ? CRKScrollBar::ElementVThumb : CRKScrollBar::ElementHThumb;
    TSI32          iDrag         = m_bVertical ? Bar.GetDragOffset().y : Bar.GetDragOffset().x;
    TSI64          iTrackStart = Axis.Start(Track), iTrackEnd = iTrackStart + Axis.Length(Track);
    TSI64          iLength = Axis.Length(Thumb);
    // The stored thumb box does not move during a drag, so the offset is added here for drawing.
    TSI64          iAt     = static_cast<TSI64>(Axis.Start(Thumb)) + iDrag;
    // The dragged thumb is kept inside the track. The outer max lets the start of the track win if
    // the thumb is longer than the track.
    if (iDrag != 0)
        iAt = std::max(iTrackStart, std::min(iAt, iTrackEnd - iLength));
    auto Fill = [&](TSI32 a_iElement, TSI32 a_iState, TSI64 a_iFrom, TSI64 a_iLength, SRKBarBox const & a_Across)
    {
        SRKBarBox Box =
            Axis.Make(ToInt(a_iFrom), ToInt(a_iLength), Axis.CrossStart(a_Across), Axis.CrossLength(a_Across));
        a_pDC->DrawElementRect(Bar.GetElementAt(a_iElement), a_iState, Box.m_iX, Box.m_iY, Box.m_iWidth, Box.m_iHeight,
                               RK_UNTINTED);
    };
    TSI32 iBeforeState = PartState(Bar, CRKScrollBar::PartPageBefore, false);
    if (iLength <= 0)
    {
        Fill(iTrackElement, iBeforeState, iTrackStart, iTrackEnd - iTrackStart, Track);
        return;
    }
    TSI32 iThumbState = 0;
    TSI32 iHit        = Bar.GetHitPart();
    // A dragged thumb stays pushed while the pointer is over the thumb or either page area, and
    // falls back to state 1 over an arrow or outside the bar.
    if (!Bar.HasEnabledFlag())
        iThumbState = 3;
    else if (Bar.GetPressedPart() == CRKScrollBar::PartThumb)
        iThumbState = iHit == CRKScrollBar::PartThumb || iHit == CRKScrollBar::PartPageBefore ||
                              iHit == CRKScrollBar::PartPageAfter
                          ? 2
                          : 1;
    else if (Bar.GetModule() && Bar.GetModule()->GetHover() == &Bar && iHit == CRKScrollBar::PartThumb)
        iThumbState = 1;
    // The track is painted in three pieces so that each can show its own state. With a track from
    // 17 to 217 and a thumb of 20 at 97, they are 17 to 97, 97 to 117 and 117 to 217; the thumb
    // then goes over the middle one.
    Fill(iTrackElement, iBeforeState, iTrackStart, iAt - iTrackStart, Track);
    Fill(iTrackElement, iThumbState, iAt, iLength, Track);
    Fill(iTrackElement, PartState(Bar, CRKScrollBar::PartPageAfter, false), iAt + iLength, iTrackEnd - iAt - iLength,
         Track);
    Fill(iThumbElement, iThumbState, iAt, iLength, Thumb);
}

// ---------------------------------------------------------------------------
// The bar
// ---------------------------------------------------------------------------

CRKScrollBar::CRKScrollBar()
    : m_iMinimum(0), m_iMaximum(100), m_u32Page(10), m_iPosition(0), m_iTrackPosition(0), m_bDisableNoScroll(false),
      m_bFirstArrowOff(false), m_bSecondArrowOff(false), m_iHitPart(PartNone),
      m_iPressedPart(PartNone), m_PressPoint{0, 0}, m_u32StepTime(0),
      m_iRepeatPhase(0), m_Track{0, 0, 0, 0}, m_Thumb{0, 0, 0, 0}, m_DragOffset{0, 0},
      m_iMinThumbLength(g_GetPlatformServices().GetSystemMetrics(SM_CXVSCROLL)), m_pView(nullptr),
      m_HorizontalView(this), m_VerticalView(this), m_u32StyleWord(0)
{
}

CRKWndClass * CRKScrollBar::GetWndClass()
{
    return g_RKGetScrollBarClass();
}

TSI64 CRKScrollBar::GetRangeLength() const
{
    TSI64 iLength = static_cast<TSI64>(m_iMaximum) - m_iMinimum;
    // With a page the range counts positions, so 0..100 is 101 long; without one it is the
    // distance, 100. The 64-bit type is needed because the full 32-bit range does not fit in 32
    // signed bits.
    return m_u32Page ? iLength + 1 : iLength;
}

TSI32 CRKScrollBar::GetLastPosition() const
{
    // The last position still shows a full page: 0..100 with page 10 ends at 91. A page of 0 would
    // give 101 and is held at the maximum, and a page larger than the range leaves the minimum as
    // the one possible position.
    TSI64 iLast = std::min<TSI64>(m_iMaximum, static_cast<TSI64>(m_iMaximum) - m_u32Page + 1);
    return static_cast<TSI32>(std::max<TSI64>(iLast, m_iMinimum));
}

TSI32 CRKScrollBar::Clamp(TSI64 a_iPosition) const
{
    // The upper limit is the last position and not the maximum, so asking for 100 in 0..100 with
    // page 10 gives 91.
    TSI64 iPosition = std::min<TSI64>(a_iPosition, GetLastPosition());
    return static_cast<TSI32>(std::max<TSI64>(iPosition, m_iMinimum));
}

// ---------------------------------------------------------------------------
// Style and elements
// ---------------------------------------------------------------------------

TSU32 CRKScrollBar::GetStyle()
{
    return CRKWnd::GetStyle() | m_u32StyleWord;
}

void CRKScrollBar::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    SetStyleWord(a_u32Style);
}

void CRKScrollBar::SetStyleWord(TSU32 a_u32Style)
{
    // Just the low word, which holds the control's own style bits, is kept here.
    m_u32StyleWord = a_u32Style & 0xFFFF;
    m_pView        = IsVertical() ? static_cast<CRKScrollBarView *>(&m_VerticalView) : &m_HorizontalView;
}

bool CRKScrollBar::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool bChanged = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    // A bar that belongs to a window's frame keeps the style it has, and an unchanged low word
    // needs no new layout.
    if (IsNonClientChild() || (a_u32Style & 0xFFFF) == m_u32StyleWord)
        return bChanged;
    SetStyleWord(a_u32Style);
    // Direction and alignment decide the track, so the boxes must be computed again for the newly
    // chosen view.
    RecalcClientRect();
    return true;
}

bool CRKScrollBar::InitElements()
{
    CRKWnd::InitElements();
    m_arrElements.resize(ElementCount);
    PlatformServices & S = g_GetPlatformServices();
    // These sizes feed the layout: TrackRect subtracts the arrows' lengths from the client area.
    // The loop relies on the four arrow indices being consecutive.
    for (std::size_t Index = ElementUpArrow; Index <= ElementRightArrow; ++Index)
        m_arrElements[Index].SetSize(S.GetSystemMetrics(SM_CXHSCROLL), S.GetSystemMetrics(SM_CYHSCROLL));
    for (std::size_t Index = ElementHThumb; Index <= ElementVTrack; ++Index)
        m_arrElements[Index].SetSize(S.GetSystemMetrics(SM_CXHTHUMB), S.GetSystemMetrics(SM_CYVTHUMB));
    return true;
}

void CRKScrollBar::InitDefaultLook()
{
    // The elements below are dereferenced without a test, so the full set has to exist.
    if (GetElementCount() < ElementCount)
        return;
    for (TSI32 iIndex = 0; iIndex < 8; ++iIndex)
    {
        SetElementFill(*GetElementAt(iIndex), COLOR_ACTIVECAPTION);
        SetElementFocusRect(*GetElementAt(iIndex));
    }
    SetElementFrameControl(*GetElementAt(ElementUpArrow), DFC_SCROLL, DFCS_SCROLLUP);
    SetElementFrameControl(*GetElementAt(ElementDownArrow), DFC_SCROLL, DFCS_SCROLLDOWN);
    SetElementFrameControl(*GetElementAt(ElementLeftArrow), DFC_SCROLL, DFCS_SCROLLLEFT);
    SetElementFrameControl(*GetElementAt(ElementRightArrow), DFC_SCROLL, DFCS_SCROLLRIGHT);
    SetElementFrameControl(*GetElementAt(ElementHThumb), DFC_BUTTON, DFCS_BUTTONPUSH);
    SetElementFrameControl(*GetElementAt(ElementVThumb), DFC_BUTTON, DFCS_BUTTONPUSH);
    SetElementFill(*GetElementAt(ElementHTrack), COLOR_SCROLLBAR);
    SetElementFill(*GetElementAt(ElementVTrack), COLOR_SCROLLBAR);
    for (TSI32 iIndex = 0; iIndex <= ElementVThumb; ++iIndex)
        MarkFrameControlStates(*GetElementAt(iIndex));
    for (TSI32 iIndex = ElementUpArrow; iIndex < ElementCount; ++iIndex)
        SetElementFocusRect(*GetElementAt(iIndex));
}

bool CRKScrollBar::CanFocus()
{
    return !IsNonClientChild() && CRKWnd::CanFocus();
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

void CRKScrollBar::UpdateThumb()
{
    // A thumb being dragged must keep its box, since DragPos and DrawTrack add the drag offset to
    // it. EndPress catches up afterwards.
    if (!m_pView || m_iPressedPart == PartThumb)
        return;
    SAxis Axis{IsVertical()};
    TSI32 iLength = std::max(m_pView->ThumbLength(), m_iMinThumbLength);
    // The length is stored first because ThumbRect reads it back from m_Thumb to place the thumb;
    // the start and cross values copied here are replaced on the next line.
    m_Thumb       = Axis.Make(Axis.Start(m_Thumb), iLength, Axis.CrossStart(m_Thumb), Axis.CrossLength(m_Thumb));
    m_Thumb       = m_pView->ThumbRect(m_iPosition);
}

void CRKScrollBar::RecalcClientRect()
{
    CRKWnd::RecalcClientRect();
    if (!m_pView)
        return;
    // TrackRect reads the client area and the thumb is placed on the track, which fixes the order:
    // base, track, thumb.
    m_Track = m_pView->TrackRect();
    UpdateThumb();
}

TSI32 CRKScrollBar::HitAt(TSI32 a_iX, TSI32 a_iY)
{
    tagRECT Client;
    GetClientRect(Client);
    // The right and bottom edges lie outside. With the mouse captured, points beyond the window
    // arrive here too and hit nothing.
    if (!m_pView || a_iX < 0 || a_iY < 0 || a_iX >= Client.right || a_iY >= Client.bottom)
        return PartNone;
    return m_pView->HitTest(a_iX, a_iY);
}

// ---------------------------------------------------------------------------
// The scroll-bar messages
// ---------------------------------------------------------------------------

TSI32 CRKScrollBar::SetPosition(TSI64 a_iPosition)
{
    TSI32 iPosition = Clamp(a_iPosition);
    // An unchanged position answers 0 and a changed one the old position, which can itself be 0.
    if (iPosition == m_iPosition)
        return 0;
    TSI32 iOld  = m_iPosition;
    m_iPosition = iPosition;
    UpdateThumb();
    return iOld;
}

TSI32 CRKScrollBar::SetRange(TSI32 a_iBound, TSI32 a_iOther)
{
    TSI32 iMinimum = std::min(a_iBound, a_iOther);
    TSI32 iMaximum = std::max(a_iBound, a_iOther);
    if (iMinimum == m_iMinimum && iMaximum == m_iMaximum)
        return m_iPosition;
    m_iMinimum = iMinimum;
    m_iMaximum = iMaximum;
    // Needed on its own, because SetPosition skips the thumb when the position still fits, though
    // the thumb's length and place depend on the range too.
    UpdateThumb();
    // With page 10, position 80 and a new range of 0..50, the position becomes 41 and the answer
    // is 80; if the position still fits, the answer is 0.
    return SetPosition(m_iPosition);
}

TSI32 CRKScrollBar::SetInfo(tagUI_SCROLLINFO const * a_pInfo)
{
    if (!a_pInfo)
        return m_iPosition;
    // The hold lasts to the end of the method, as m_iPosition is still read after the calls that
    // show, enable and lay out windows.
    CRKWndHold Self(this);
    TSU32      u32Mask = a_pInfo->fMask;
    // The bounds come before the page, whose limit is measured from them. For 0..9, a requested
    // page of 20 becomes 10 if the old page was not 0, and 9 if it was.
    if (u32Mask & SIF_RANGE)
    {
        m_iMinimum = std::min(a_pInfo->nMin, a_pInfo->nMax);
        m_iMaximum = std::max(a_pInfo->nMin, a_pInfo->nMax);
    }
    // The page fits the range as it is measured with the old page.
    if (u32Mask & SIF_PAGE)
        m_u32Page = static_cast<TSU32>(std::min<TSU64>(a_pInfo->nPage, static_cast<TSU64>(GetRangeLength())));
    // Without SIF_POS the current position is still passed through, so that it is clamped to the
    // new range and page.
    SetPosition((u32Mask & SIF_POS) ? a_pInfo->nPos : m_iPosition);
    m_iTrackPosition   = Clamp((u32Mask & SIF_TRACKPOS) ? a_pInfo->nTrackPos : m_iTrackPosition);
    m_bDisableNoScroll = (u32Mask & SIF_DISABLENOSCROLL) != 0;
    // Repeated because SetPosition leaves the thumb alone when the position did not change.
    UpdateThumb();

    // A page that covers everything needs no bar: 0..9 with page 10 gives 10 < 9, which is false,
    // while 0..100 with page 10 needs one.
    bool bNeeded     = static_cast<TSI64>(m_u32Page) < m_iMaximum;
    // Read before ShowWindow below changes it; the comparison decides whether the parent is laid
    // out again.
    bool bWasVisible = HasVisibleFlag();
    bool bRelayout   = false;
    EnableWindow(bNeeded);
    if (m_bDisableNoScroll)
    {
        // With SIF_DISABLENOSCROLL an unneeded bar stays on screen, disabled, instead of
        // vanishing.
        ShowWindow(true);
        bRelayout = !bWasVisible;
    }
    else
    {
        ShowWindow(bNeeded);
        bRelayout = bWasVisible != bNeeded;
    }
    // A bar that appears or disappears changes the room left in its parent, so the parent's frame
    // is calculated again.
    if (bRelayout)
        if (CRKWnd * pParent = GetParentWnd())
            pParent->SetWindowPosition(RelayoutFlags, nullptr, 0, 0, 0, 0);
    return m_iPosition;
}

TSI32 CRKScrollBar::GetInfo(tagUI_SCROLLINFO * a_pInfo) const
{
    if (!a_pInfo)
        return 0;
    // The fields not named in the mask are left as the caller had them.
    TSU32 u32Mask = a_pInfo->fMask;
    if (u32Mask & SIF_RANGE)
    {
        a_pInfo->nMin = m_iMinimum;
        a_pInfo->nMax = m_iMaximum;
    }
    if (u32Mask & SIF_PAGE)
        a_pInfo->nPage = m_u32Page;
    if (u32Mask & SIF_POS)
        a_pInfo->nPos = m_iPosition;
    if (u32Mask & SIF_TRACKPOS)
        a_pInfo->nTrackPos = m_iTrackPosition;
    return 1;
}

bool CRKScrollBar::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    // Message words are 32-bit values on the platform the messages come from.
    auto Int = [](std::uintptr_t a_Value) { return static_cast<TSI32>(static_cast<TSU32>(a_Value)); };
    switch (a_u32Message)
    {
    case SBM_SETPOS:
        *a_pResult = SetPosition(Int(a_wParam));
        return true;
    case SBM_GETPOS:
        *a_pResult = m_iPosition;
        return true;
    case SBM_SETRANGE:
        *a_pResult = SetRange(Int(a_wParam), Int(static_cast<std::uintptr_t>(a_lParam)));
        return true;
    case SBM_GETRANGE:
    {
        // Pointers in the message words: both or nothing is written.
        auto * piMinimum = reinterpret_cast<TSI32 *>(a_wParam);
        auto * piMaximum = reinterpret_cast<TSI32 *>(a_lParam);
        if (piMinimum && piMaximum)
        {
            *piMinimum = m_iMinimum;
            *piMaximum = m_iMaximum;
        }
        *a_pResult = 0;
        return true;
    }
    case SBM_ENABLE_ARROWS:
        // Both flags are set from the one mask, so a value with neither bit switches both arrows
        // on again.
        m_bFirstArrowOff  = (a_wParam & ESB_DISABLE_LTUP) != 0;
        m_bSecondArrowOff = (a_wParam & ESB_DISABLE_RTDN) != 0;
        *a_pResult        = 1;
        return true;
    case SBM_SETSCROLLINFO:
        *a_pResult = SetInfo(reinterpret_cast<tagUI_SCROLLINFO const *>(a_lParam));
        return true;
    case SBM_GETSCROLLINFO:
        *a_pResult = GetInfo(reinterpret_cast<tagUI_SCROLLINFO *>(a_lParam));
        return true;
    default:
        return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}

bool CRKScrollBar::EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows)
{
    // This window is itself the bar, so SB_CTL is the one kind it accepts.
    if (a_u32Bar != static_cast<TSU32>(SB_CTL))
        return false;
    return Send(SBM_ENABLE_ARROWS, a_u32Arrows, 0) != 0;
}

bool CRKScrollBar::ShowScrollBar(TSI32 a_iBar, bool a_bShow)
{
    if (a_iBar != SB_CTL)
        return false;
    ShowWindow(a_bShow);
    return true;
}

bool CRKScrollBar::SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)
{
    if (a_iBar != SB_CTL)
        return false;
    return Send(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(a_pInfo)) != 0;
}

bool CRKScrollBar::GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)
{
    if (a_iBar != SB_CTL)
        return false;
    return Send(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(a_pInfo)) != 0;
}

// ---------------------------------------------------------------------------
// Notifications and steps
// ---------------------------------------------------------------------------

LRESULT CRKScrollBar::Notify(TSU32 a_u32Code, TSI32 a_iValue)
{
    TSU32    u32Message = IsVertical() ? WM_VSCROLL : WM_HSCROLL;
    // The high word has room for 16 bits of the value: 70000 arrives as 4464. A receiver that
    // needs the full value can ask for it with SBM_GETSCROLLINFO.
    WPARAM   wParam     = (static_cast<WPARAM>(static_cast<TSU32>(a_iValue) & 0xFFFF) << 16) | a_u32Code;
    // As in the platform's own scroll messages, a bar in a window's frame sends 0 and a separate
    // control identifies itself.
    LPARAM   lParam     = IsNonClientChild() ? 0 : reinterpret_cast<LPARAM>(static_cast<IRKGuiWnd2 *>(this));
    CRKWnd * pTarget    = GetParentWnd() ? GetParentWnd() : this;
    return pTarget->Send(u32Message, wParam, lParam);
}

bool CRKScrollBar::Apply(TSU32 a_u32Code, TSU32 a_u32Value)
{
    // Held in 64 bits so that a step or page beyond the 32-bit limits cannot overflow before
    // SetPosition clamps it.
    TSI64 iPosition = m_iPosition;
    switch (a_u32Code)
    {
    case SB_LINEUP:
        --iPosition;
        break;
    case SB_LINEDOWN:
        ++iPosition;
        break;
    case SB_PAGEUP:
        iPosition -= m_u32Page;
        break;
    case SB_PAGEDOWN:
        iPosition += m_u32Page;
        break;
    case SB_THUMBPOSITION:
        iPosition = a_u32Value;
        break;
    case SB_THUMBTRACK:
        // The stored track position is used because it has all 32 bits; the value passed in is
        // ignored.
        iPosition = m_iTrackPosition;
        break;
    case SB_TOP:
        iPosition = m_iMinimum;
        break;
    case SB_BOTTOM:
        // SetPosition brings this down to the last position, 91 for 0..100 with page 10.
        iPosition = m_iMaximum;
        break;
    default:
        // Other codes, SB_ENDSCROLL among them, count as handled but move nothing.
        return true;
    }
    SetPosition(iPosition);
    return true;
}

bool CRKScrollBar::OnHScroll(TSU32 a_u32Code, TSU32 a_u32Value, CRKWnd *)
{
    // A message for the other direction is answered as not handled.
    return !IsVertical() && Apply(a_u32Code, a_u32Value);
}

bool CRKScrollBar::OnVScroll(TSU32 a_u32Code, TSU32 a_u32Value, CRKWnd *)
{
    return IsVertical() && Apply(a_u32Code, a_u32Value);
}

void CRKScrollBar::BeginPress(TSI32 a_iX, TSI32 a_iY)
{
    // With the capture, moves and the release still arrive when the pointer leaves the bar.
    if (CRKGuiModule2 * pModule = GetModule())
        pModule->SetCapture(this);
    // Relies on m_iHitPart being fresh; OnMouseMessage sets it before calling here.
    m_iPressedPart = m_iHitPart;
    m_PressPoint   = {a_iX, a_iY};
    m_u32StepTime  = g_GetPlatformServices().timeGetTime();
    // The phase is 0 with no press, 1 while waiting for the first repeat and 2 while repeating.
    m_iRepeatPhase = 1;
    m_DragOffset   = {0, 0};
    // The first step is taken at once. It comes last because Step may end the press, and fields
    // set after that would bring it back to life.
    if (m_iPressedPart != PartThumb && m_iPressedPart != PartNone)
        Step();
}

void CRKScrollBar::EndPress()
{
    // This has to be cleared before UpdateThumb below, which refuses to move a pressed thumb. The
    // thumb then goes to m_iPosition, so it returns to its old place if nobody applied the drag.
    m_iPressedPart   = PartNone;
    m_PressPoint     = {0, 0};
    m_u32StepTime    = 0;
    m_iRepeatPhase   = 0;
    m_iHitPart       = PartNone;
    m_DragOffset     = {0, 0};
    m_iTrackPosition = 0;
    if (CRKGuiModule2 * pModule = GetModule())
        pModule->SetCapture(nullptr);
    UpdateThumb();
}

void CRKScrollBar::Step()
{
    // Indexed by the part number, so the order of the parts must match: 1 and 2 are the arrows, 4
    // and 5 the page areas. The zeros stand for no part and the thumb, which are turned away
    // below.
    static constexpr TSU32 s_au32Codes[] = {0, SB_LINEUP, SB_LINEDOWN, 0, SB_PAGEUP, SB_PAGEDOWN};
    TSI32                  iPart         = m_iPressedPart;
    if (iPart == PartNone || iPart == PartThumb || iPart > PartPageAfter)
        return;
    CRKWndHold Self(this);
    // The receiver may move the position during this call and with it the thumb, which is why the
    // hit is tested again afterwards. iPart keeps the part the step was made for.
    Notify(s_au32Codes[iPart], m_iPosition);
    if (iPart == PartPageBefore || iPart == PartPageAfter)
    {
        // The thumb reaching the press point ends the press.
        m_iHitPart = HitAt(m_PressPoint.x, m_PressPoint.y);
        // Paging towards a press at pixel 150 stops once the thumb covers, say, 140 to 160. The
        // second test skips a press that has already ended.
        if (m_iHitPart != m_iPressedPart && m_iPressedPart != PartNone)
            EndPress();
    }
}

void CRKScrollBar::Repeat()
{
    if (m_iRepeatPhase == 0)
        return;
    PlatformServices & S       = g_GetPlatformServices();
    TSU32              u32Now  = S.timeGetTime();
    // Unsigned subtraction gives the right time even when the counter wraps.
    TSU32              u32Past = u32Now - m_u32StepTime;
    if (m_iRepeatPhase == 1)
    {
        // The delay setting counts quarter seconds from one: 0 waits 250 ms and 3 waits 1000 ms.
        if (u32Past >= (static_cast<TSU64>(S.GetKeyboardDelay()) + 1) * 250)
        {
            m_iRepeatPhase = 2;
            // Set before Step, which may end the press and clear these fields.
            m_u32StepTime  = u32Now;
            Step();
        }
        return;
    }
    // A speed of 0 repeats at the slowest rate the rule allows.
    TSU32 u32Speed    = S.GetKeyboardSpeed();
    // A speed of 31 gives 80 ms between steps and a speed of 1 gives 2500 ms.
    TSU32 u32Interval = u32Speed ? 2500 / u32Speed : 2500;
    if (u32Past >= u32Interval)
    {
        // One call takes at most one step, so intervals missed between paints are not made up.
        m_u32StepTime = u32Now;
        Step();
    }
}

// ---------------------------------------------------------------------------
// Input and painting
// ---------------------------------------------------------------------------

bool CRKScrollBar::OnMouseMessage(TSU32 a_u32Message, WPARAM, LPARAM a_lParam)
{
    // The coordinates are signed, so a captured pointer left of or above the bar gives negative
    // values.
    TSI32 iX   = GET_X_LPARAM(a_lParam);
    TSI32 iY   = GET_Y_LPARAM(a_lParam);
    m_iHitPart = HitAt(iX, iY);
    CRKWndHold Self(this);
    switch (a_u32Message)
    {
    // A double-click counts as a further press, so quick clicking loses no steps.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        BeginPress(iX, iY);
        return true;
    case WM_LBUTTONUP:
        // The press is over before the parent hears of it, so its handler finds the bar at rest.
        // The notification goes out even if no part was pressed.
        EndPress();
        Notify(SB_ENDSCROLL, m_iPosition);
        return true;
    // Outside a thumb drag, a captured pointer that moves onto another part begins a new press
    // there, with its own first step. Moving onto the thumb this way turns the press into a drag.
    case WM_MOUSEMOVE:
        if (m_iPressedPart == PartThumb)
        {
            m_DragOffset = IsVertical() ? tagPOINT{0, bCPoint::WrapSub(iY, m_PressPoint.y)}
                                        : tagPOINT{bCPoint::WrapSub(iX, m_PressPoint.x), 0};
            TSI32 iTrack = m_pView ? m_pView->DragPos() : m_iTrackPosition;
            // Small moves that map to the same position send nothing.
            if (iTrack != m_iTrackPosition)
            {
                m_iTrackPosition = iTrack;
                Notify(SB_THUMBTRACK, m_iTrackPosition);
            }
        }
        else if (GetModule() && GetModule()->GetCapture() == this && m_iHitPart != m_iPressedPart)
            BeginPress(iX, iY);
        return false;
    default:
        return false;
    }
}

bool CRKScrollBar::OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM)
{
    CRKWndHold Self(this);
    TSU32      u32Key = static_cast<TSU32>(a_wParam);
    if (a_u32Message == WM_KEYDOWN)
    {
        PlatformServices & S = g_GetPlatformServices();
        // The high bit of the key state means that the key is down now; either control key will
        // do.
        bool  bControl       = ((S.GetAsyncKeyState(VK_LCONTROL) | S.GetAsyncKeyState(VK_RCONTROL)) & 0x8000) != 0;
        TSU32 u32Code        = 0;
        switch (u32Key)
        {
        case VK_PRIOR:
            u32Code = SB_PAGEUP;
            break;
        case VK_NEXT:
            u32Code = SB_PAGEDOWN;
            break;
        case VK_END:
            u32Code = SB_BOTTOM;
            break;
        case VK_HOME:
            u32Code = SB_TOP;
            break;
        // Both pairs of arrow keys work whatever the bar's direction.
        case VK_LEFT:
        case VK_UP:
            u32Code = bControl ? SB_PAGEUP : SB_LINEUP;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            u32Code = bControl ? SB_PAGEDOWN : SB_LINEDOWN;
            break;
        default:
            return false;
        }
        Notify(u32Code, m_iPosition);
        return true;
    }
    if (a_u32Message == WM_KEYUP)
    {
        // The key codes from VK_PRIOR to VK_DOWN are consecutive and are exactly the eight handled
        // above, so each of those keys ends its scroll when released.
        if (u32Key < VK_PRIOR || u32Key > VK_DOWN)
            return false;
        Notify(SB_ENDSCROLL, m_iPosition);
        return true;
    }
    if (a_u32Message == WM_MOUSEWHEEL)
    {
        // During a press the wheel is swallowed without scrolling.
        if (m_iPressedPart == PartNone)
        {
            TSU32 u32Code = GET_WHEEL_DELTA_WPARAM(a_wParam) / WHEEL_DELTA <= 0 ? SB_LINEDOWN : SB_LINEUP;
            // m_iPosition is read again for each notification, so the later ones carry whatever
            // position the receiver has set by then. A delta of 120 sends SB_LINEUP three times,
            // one of -120 SB_LINEDOWN.
            for (TSI32 i = 0; i < WheelNotifications; ++i)
                Notify(u32Code, m_iPosition);
        }
        return true;
    }
    return false;
}

void CRKScrollBar::OnPaint(IRKGuiDC2 * a_pDC)
{
    // Repeat can send notifications from inside the paint, and the bar is still used after it.
    CRKWndHold Self(this);
    // Done before drawing, so that this paint already shows the thumb where the step has put it.
    Repeat();
    if (m_pView)
    {
        auto * pDC = g_RKAsDC(a_pDC);
        m_pView->DrawTrack(pDC);
        m_pView->DrawArrows(pDC);
    }
    CRKWnd::OnPaint(a_pDC);
}
