#ifndef TS_TRACKBAR_H_INCLUDED
#define TS_TRACKBAR_H_INCLUDED

// CRKTrackBar: the module's slider, class "TrackBar". It keeps a position
// inside a range (0 ... 100 unless set), draws a channel, tics and a thumb
// through one of four views (horizontal or vertical with TBS_VERT, each as a
// plain slider or, with TBS_ENABLESELRANGE, showing a selection), moves by
// lines (the line size) and pages (the page size) from the keyboard, the
// wheel and held presses on the channel, lets the thumb be dragged, and
// reports every move to its owner as WM_HSCROLL (WM_VSCROLL when vertical)
// with the TB_* codes. Held presses repeat at each paint once the keyboard
// delay and then the keyboard repeat interval have passed.
//
// Pixel and value arithmetic runs in 64 bits, so full 32-bit ranges work; an
// empty range puts the thumb at the start margin. TBM_GETPTICS answers the
// address of the manual tics, which is valid only until they change.

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_wnd.h"

class CRKDC;
class CRKTrackBar;

// The geometry and drawing of one orientation. Along is the axis the thumb
// moves on (x for horizontal views), across the other one.
class CRKTrackBarView
{
public:
    CRKTrackBarView(CRKTrackBar * a_pBar, bool a_bVertical);
    virtual ~CRKTrackBarView()                           = default;
    CRKTrackBarView(CRKTrackBarView const &)             = delete;
    CRKTrackBarView & operator=(CRKTrackBarView const &) = delete;

    virtual TSI32 TicPixel(TSI64 a_i64Value);
    virtual TSI32 PixelOf(TSI64 a_i64Value);
    virtual TSI32 ValueOf(TSI32 a_iPixel);
    virtual TSI32 ValueUnderThumb();
    // Width and height of the thumb.
    virtual bCPoint ThumbSize();
    // The thumb's origin (its size is the laid-out one).
    virtual bCPoint ThumbOrigin();
    virtual tagRECT ChannelRect();
    virtual void    DrawThumb(CRKDC * a_pDC);
    virtual void    DrawChannel(CRKDC * a_pDC) = 0;
    virtual void    DrawTics(CRKDC * a_pDC);

    bool IsVertical() const { return m_bVertical; }
    // A value along or across the axis of a point or size.
    TSI32 Along(bCPoint const & a_Point) const { return m_bVertical ? a_Point.GetY() : a_Point.GetX(); }
    TSI32 Across(bCPoint const & a_Point) const { return m_bVertical ? a_Point.GetX() : a_Point.GetY(); }
    // A point from its value along and across the axis.
    bCPoint Point(TSI32 a_iAlong, TSI32 a_iAcross) const;
    // The part of the client area at a point: 0 none, 1 thumb, 2 before it,
    // 3 after it.
    TSI32 HitPart(TSI32 a_iX, TSI32 a_iY);

protected:
    TSI32        ClientAlong() const;
    TSI32        ClientAcross() const;
    TSI32        MarginStart() const { return m_bVertical ? m_Margins.top : m_Margins.left; }
    TSI32        MarginEnd() const { return m_bVertical ? m_Margins.bottom : m_Margins.right; }
    TSI32        MarginAcross() const { return m_bVertical ? m_Margins.left : m_Margins.top; }
    CRKElement * Element(TSI32 a_iHorizontal);
    // The span the thumb's origin moves in; 0 or less when there is none.
    TSI64 Span();
    // The tic's extent across the axis when tics stand before the thumb.
    TSI32 TicSide();
    // Draws a part of the channel given along the axis.
    void DrawChannelPart(CRKDC * a_pDC, CRKElement * a_pElement, TSI32 a_iState, TSI32 a_iFrom, TSI32 a_iTo);

    CRKTrackBar * m_pBar;
    bool          m_bVertical;
    tagRECT       m_Margins;
};

class CRKHTrackView : public CRKTrackBarView
{
public:
    explicit CRKHTrackView(CRKTrackBar * a_pBar) : CRKTrackBarView(a_pBar, false) {}
};

class CRKVTrackView : public CRKTrackBarView
{
public:
    explicit CRKVTrackView(CRKTrackBar * a_pBar) : CRKTrackBarView(a_pBar, true) {}
};

// The channel shows the selection.
template <class B> class TRKRangeView : public B
{
public:
    using B::B;
    void DrawChannel(CRKDC * a_pDC) override;
};

// The channel is split at the thumb, each side lit while pressed or hovered.
template <class B> class TRKSliderView : public B
{
public:
    using B::B;
    void DrawChannel(CRKDC * a_pDC) override;
};

class CRKHRangeView : public TRKRangeView<CRKHTrackView>
{
public:
    using TRKRangeView<CRKHTrackView>::TRKRangeView;
};

class CRKVRangeView : public TRKRangeView<CRKVTrackView>
{
public:
    using TRKRangeView<CRKVTrackView>::TRKRangeView;
};

class CRKHSliderView : public TRKSliderView<CRKHTrackView>
{
public:
    using TRKSliderView<CRKHTrackView>::TRKSliderView;
};

class CRKVSliderView : public TRKSliderView<CRKVTrackView>
{
public:
    using TRKSliderView<CRKVTrackView>::TRKSliderView;
};

class CRKTrackBar : public CRKWnd
{
public:
    class CRKTrackBarClass;
    static constexpr TSI32 HThumb        = 8;
    static constexpr TSI32 VThumb        = 9;
    static constexpr TSI32 HChannel      = 10;
    static constexpr TSI32 VChannel      = 11;
    static constexpr TSI32 HRangeChannel = 12;
    static constexpr TSI32 VRangeChannel = 13;
    static constexpr TSI32 HTic          = 14;
    static constexpr TSI32 VTic          = 15;
    static constexpr TSI32 ElementCount  = 16;

    // Parts of the client area.
    enum EPart : TSI32
    {
        EPart_None     = 0,
        EPart_Thumb    = 1,
        EPart_PageUp   = 2,
        EPart_PageDown = 3
    };

    CRKTrackBar();
    ~CRKTrackBar() override;

    static CRKWndClass * GetClass();

    TSU32 GetStyle() override;

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    bool          OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void          RecalcClientRect() override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool          ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;

    // Clamps into the range; a change lays out (unless the thumb is dragged)
    // and reports TB_THUMBPOSITION.
    void SetPosition(TSI64 a_i64Position);
    void SetRange(TSI32 a_iA, TSI32 a_iB);
    // One move of a TB_* code (line, page, top, bottom), then its report.
    void Step(TSU16 a_u16Code);
    void Layout();
    // The number of tics TBM_GETNUMTICS answers, and the value of tic i.
    TSI64 GetTicCount() const;
    TSI32 GetTicValue(TSI64 a_i64Index) const;

    TSI32             GetPosition() const { return m_iPosition; }
    TSI32             GetMinimum() const { return m_iMinimum; }
    TSI32             GetMaximum() const { return m_iMaximum; }
    TSI32             GetPressPart() const { return m_iPressPart; }
    TSI32             GetHoverPart() const { return m_iHoverPart; }
    TSI32             GetRepeatPhase() const { return m_iRepeatPhase; }
    bool              IsDragging() const { return m_iPressPart == EPart_Thumb; }
    TSU32             GetStyleWord() const { return m_u32Style; }
    tagRECT           GetThumbRect() const;
    tagRECT           GetChannel() const { return m_Channel; }
    bCPoint           GetDragOffset() const { return m_DragOffset; }
    CRKTrackBarView * GetView() const { return m_pView; }

private:
    friend class CRKTrackBarView;
    template <class B> friend class TRKRangeView;
    template <class B> friend class TRKSliderView;

    void Notify(TSU16 a_u16Code);
    void StartPress(TSI32 a_iX, TSI32 a_iY);
    void EndPress();
    void PageStep();
    void DragStep();
    void AutoRepeat();
    void ChooseView();
    // The buddy of a side while it lives.
    CRKWnd * Buddy(bool a_bLeft) const;

    TSI32              m_iMinimum;
    TSI32              m_iMaximum;
    TSI32              m_iLineSize;
    TSI32              m_iPageSize;
    TSI32              m_iPosition;
    TSI32              m_iSelStart;
    TSI32              m_iSelEnd;
    TSI32              m_iThumbLength;
    TSI32              m_iTicFrequency;
    std::vector<TSI32> m_arrTics;
    IRKGuiWnd2 *       m_apBuddies[2]; // compared, never followed, until looked up
    TSU64              m_au64BuddySerials[2];
    TSI32              m_iHoverPart;
    TSI32              m_iPressPart;
    bCPoint            m_PressPoint;
    TSU32              m_u32RepeatTime;
    TSI32              m_iRepeatPhase;
    tagRECT            m_Channel;
    bCPoint            m_ThumbOrigin;
    bCPoint            m_ThumbSize;
    bCPoint            m_DragOffset;
    CRKTrackBarView *  m_pView;
    CRKHRangeView      m_HRangeView;
    CRKVRangeView      m_VRangeView;
    CRKHSliderView     m_HSliderView;
    CRKVSliderView     m_VSliderView;
    TSU32              m_u32Style;
};

#endif
