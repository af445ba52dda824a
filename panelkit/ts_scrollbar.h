#ifndef TS_SCROLLBAR_H_INCLUDED
#define TS_SCROLLBAR_H_INCLUDED

// CRKScrollBar: the self-drawn scroll bar, class "ScrollBar", a control of
// its own or one of a frame's two non-client bars. It keeps a range, a page,
// a position and a track position, answers the scroll-bar messages
// (SBM_SETPOS ... SBM_GETSCROLLINFO), draws two arrows, a track and a thumb
// through its elements, and reports every step to its parent with
// WM_HSCROLL or WM_VSCROLL (a non-client bar with a null lParam). It never
// moves its own position on a press or key: the parent answers each
// notification, by default by reflecting it back, which the bar applies to
// itself (OnHScroll, OnVScroll).
//
// Arrow and page presses repeat while the button is held: the first repeat
// after (keyboard delay + 1) x 250 ms, then every 2500 / keyboard speed ms
// (2500 ms for speed 0), driven by the bar's painting, which the host runs
// every frame.
//
// Range arithmetic (range length, last position, thumb length and the
// conversions between positions and pixels) runs in 64 bits, so ranges up
// to the full 32-bit span neither overflow nor divide by zero.

#include "panelkit/ts_wnd.h"

class CRKDC;
class CRKScrollBar;

// A rectangle of the bar's client area as position and size.
struct SRKBarBox
{
    TSI32 m_iX;
    TSI32 m_iY;
    TSI32 m_iWidth;
    TSI32 m_iHeight;
};

// Orientation-specific geometry and drawing. The base view answers 0 to
// every query and draws nothing.
class CRKScrollBarView
{
public:
    explicit CRKScrollBarView(CRKScrollBar * a_pBar) : m_pBar(a_pBar) {}
    virtual ~CRKScrollBarView() = default;

    virtual TSI32     PosToPixel(TSI32) { return 0; }
    virtual TSI32     PixelToPos(TSI32) { return 0; }
    virtual TSI32     DragPos() { return 0; }
    virtual TSI32     ThumbLength() { return 0; }
    virtual SRKBarBox ThumbRect(TSI32) { return {0, 0, 0, 0}; }
    virtual SRKBarBox TrackRect() { return {0, 0, 0, 0}; }
    virtual TSI32     HitTest(TSI32, TSI32) { return 0; }
    virtual void      DrawArrows(CRKDC *) {}
    virtual void      DrawTrack(CRKDC *) {}

protected:
    CRKScrollBar * m_pBar;
};

// The geometry of one axis; the horizontal and vertical views are the two
// axes.
class CRKAxisScrollView : public CRKScrollBarView
{
public:
    CRKAxisScrollView(CRKScrollBar * a_pBar, bool a_bVertical) : CRKScrollBarView(a_pBar), m_bVertical(a_bVertical) {}

    TSI32     PosToPixel(TSI32 a_iPos) override;
    TSI32     PixelToPos(TSI32 a_iPixel) override;
    TSI32     DragPos() override;
    TSI32     ThumbLength() override;
    SRKBarBox ThumbRect(TSI32 a_iPos) override;
    SRKBarBox TrackRect() override;
    TSI32     HitTest(TSI32 a_iX, TSI32 a_iY) override;
    void      DrawArrows(CRKDC * a_pDC) override;
    void      DrawTrack(CRKDC * a_pDC) override;

private:
    bool m_bVertical;
};

class CRKHScrollView : public CRKAxisScrollView
{
public:
    explicit CRKHScrollView(CRKScrollBar * a_pBar) : CRKAxisScrollView(a_pBar, false) {}
};

class CRKVScrollView : public CRKAxisScrollView
{
public:
    explicit CRKVScrollView(CRKScrollBar * a_pBar) : CRKAxisScrollView(a_pBar, true) {}
};

class CRKScrollBar : public CRKWnd
{
public:
    // Parts under the pointer.
    enum EPart : TSI32
    {
        PartNone        = 0,
        PartFirstArrow  = 1, // left or up
        PartSecondArrow = 2, // right or down
        PartThumb       = 3,
        PartPageBefore  = 4,
        PartPageAfter   = 5
    };
    // Elements after the border's eight.
    enum EElement : TSI32
    {
        ElementUpArrow    = 8,
        ElementDownArrow  = 9,
        ElementLeftArrow  = 10,
        ElementRightArrow = 11,
        ElementHThumb     = 12,
        ElementVThumb     = 13,
        ElementHTrack     = 14,
        ElementVTrack     = 15,
        ElementCount      = 16
    };

    CRKScrollBar();

    // --- IRKGuiWnd2 -----------------------------------------------------------------------

    TSU32 GetStyle() override;
    bool  EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows) override;
    bool  ShowScrollBar(TSI32 a_iBar, bool a_bShow) override;
    bool  SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) override;
    bool  GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) override;

    // --- the window's operations ------------------------------------------------------------

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    bool          OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          CanFocus() override;
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void          RecalcClientRect() override;
    bool          OnHScroll(TSU32 a_u32Code, TSU32 a_u32Value, CRKWnd * a_pBar) override;
    bool          OnVScroll(TSU32 a_u32Code, TSU32 a_u32Value, CRKWnd * a_pBar) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool          ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;

    // --- state the views and tests read ----------------------------------------------------------

    TSI32 GetMinimum() const { return m_iMinimum; }
    TSI32 GetMaximum() const { return m_iMaximum; }
    TSU32 GetPage() const { return m_u32Page; }
    TSI32 GetPosition() const { return m_iPosition; }
    TSI32 GetTrackPosition() const { return m_iTrackPosition; }
    // Maximum - minimum + 1 with a page, maximum - minimum without.
    TSI64 GetRangeLength() const;
    // min(maximum, maximum - page + 1), never below the minimum.
    TSI32 GetLastPosition() const;
    // The position clamped into [minimum, last position].
    TSI32     Clamp(TSI64 a_iPosition) const;
    bool      IsVertical() const { return (m_u32StyleWord & SBS_VERT) != 0; }
    TSU32     GetStyleWord() const { return m_u32StyleWord; }
    SRKBarBox GetTrack() const { return m_Track; }
    SRKBarBox GetThumb() const { return m_Thumb; }
    TSI32     GetMinThumbLength() const { return m_iMinThumbLength; }
    tagPOINT  GetDragOffset() const { return m_DragOffset; }
    TSI32     GetHitPart() const { return m_iHitPart; }
    TSI32     GetPressedPart() const { return m_iPressedPart; }
    TSI32     GetRepeatPhase() const { return m_iRepeatPhase; }
    bool      IsArrowOff(bool a_bSecond) const { return a_bSecond ? m_bSecondArrowOff : m_bFirstArrowOff; }
    bool      IsDisableNoScroll() const { return m_bDisableNoScroll; }
    // The view of the bar's orientation; null before the bar is created.
    CRKScrollBarView * GetView() const { return m_pView; }

    // --- the scroll-bar messages ---------------------------------------------------------------------

    // SBM_SETPOS: the previous position when it changed, else 0.
    TSI32 SetPosition(TSI64 a_iPosition);
    // SBM_SETRANGE with the bounds in either order.
    TSI32 SetRange(TSI32 a_iBound, TSI32 a_iOther);
    // SBM_SETSCROLLINFO: the position afterwards; a null record changes
    // nothing.
    TSI32 SetInfo(tagUI_SCROLLINFO const * a_pInfo);
    // SBM_GETSCROLLINFO: 1, or 0 for a null record.
    TSI32 GetInfo(tagUI_SCROLLINFO * a_pInfo) const;

    // Reports a step to the parent (or, without one, to the bar itself).
    LRESULT Notify(TSU32 a_u32Code, TSI32 a_iValue);
    // The repeat check that painting runs.
    void Repeat();

private:
    // The low word of the style and the view of its orientation.
    void SetStyleWord(TSU32 a_u32Style);
    void BeginPress(TSI32 a_iX, TSI32 a_iY);
    void EndPress();
    void Step();
    bool Apply(TSU32 a_u32Code, TSU32 a_u32Value);
    // Thumb length and rectangle for the position (kept while the thumb is
    // dragged).
    void  UpdateThumb();
    TSI32 HitAt(TSI32 a_iX, TSI32 a_iY);

    TSI32              m_iMinimum;
    TSI32              m_iMaximum;
    TSU32              m_u32Page;
    TSI32              m_iPosition;
    TSI32              m_iTrackPosition;
    bool               m_bDisableNoScroll;
    bool               m_bFirstArrowOff;
    bool               m_bSecondArrowOff;
    TSI32              m_iHitPart;
    TSI32              m_iPressedPart;
    tagPOINT           m_PressPoint;
    TSU32              m_u32StepTime;
    TSI32              m_iRepeatPhase;
    SRKBarBox          m_Track;
    SRKBarBox          m_Thumb;
    tagPOINT           m_DragOffset;
    TSI32              m_iMinThumbLength;
    CRKScrollBarView * m_pView;
    CRKHScrollView     m_HorizontalView;
    CRKVScrollView     m_VerticalView;
    TSU32              m_u32StyleWord;
};

// The class object of "ScrollBar".
CRKWndClass * g_RKGetScrollBarClass();

#endif
