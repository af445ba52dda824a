#ifndef TS_PROGRESSBAR_H_INCLUDED
#define TS_PROGRESSBAR_H_INCLUDED

// CRKProgressBar: the module's progress indicator, class "ProgressBar". It
// shows a position inside a range as a bar, horizontal or growing upward with
// PBS_VERTICAL, with the window text centred on top. With PBS_SMOOTH every
// position change glides to the new length over half a second; the glide is
// taken a step further at each paint against timeGetTime. It never becomes
// active and never takes the focus.
//
// The bar's length is computed in 64 bits, so the full 32-bit ranges of
// PBM_SETRANGE32 give correct lengths.

#include "panelkit/ts_wnd.h"

class CRKDC;
class CRKProgressBar;

class CRKProgressBarView
{
public:
    // The vertical view draws with the vertical twin of each element.
    CRKProgressBarView(CRKProgressBar * a_pBar, bool a_bVertical) : m_pBar(a_pBar), m_bVertical(a_bVertical) {}
    virtual ~CRKProgressBarView()                              = default;
    CRKProgressBarView(CRKProgressBarView const &)             = delete;
    CRKProgressBarView & operator=(CRKProgressBarView const &) = delete;

    // The trough over the client area, the frame over the whole window.
    virtual void DrawTrough(CRKDC * a_pDC);
    virtual void DrawBar(CRKDC * a_pDC)        = 0;
    virtual void DrawGlidingBar(CRKDC * a_pDC) = 0;
    virtual void DrawFrame(CRKDC * a_pDC);

protected:
    CRKElement * Element(TSI32 a_iHorizontal) const;

    CRKProgressBar * m_pBar;
    bool             m_bVertical;
};

class CRKHProgressView : public CRKProgressBarView
{
public:
    explicit CRKHProgressView(CRKProgressBar * a_pBar) : CRKProgressBarView(a_pBar, false) {}
    void DrawBar(CRKDC * a_pDC) override;
    void DrawGlidingBar(CRKDC * a_pDC) override;
};

class CRKVProgressView : public CRKProgressBarView
{
public:
    explicit CRKVProgressView(CRKProgressBar * a_pBar) : CRKProgressBarView(a_pBar, true) {}
    void DrawBar(CRKDC * a_pDC) override;
    void DrawGlidingBar(CRKDC * a_pDC) override;
};

class CRKProgressBar : public CRKWnd
{
public:
    class CRKProgressBarClass;
    static constexpr TSI32 HTrough       = 8;
    static constexpr TSI32 VTrough       = 9;
    static constexpr TSI32 HBar          = 10;
    static constexpr TSI32 VBar          = 11;
    static constexpr TSI32 HFrame        = 12;
    static constexpr TSI32 VFrame        = 13;
    static constexpr TSI32 TextElement   = 14;
    static constexpr TSI32 ElementCount  = 15;
    static constexpr TSU32 GlideDuration = 500;

    CRKProgressBar();
    ~CRKProgressBar() override;

    static CRKWndClass * GetClass();

    TSU32 GetStyle() override;

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    bool          CanActivate() override { return false; }
    bool          CanFocus() override { return false; }
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          OnPaintBackground(IRKGuiDC2 * a_pDC) override;
    void          ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool          ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;

    // The position clamped into the range; a change starts a glide. Answers
    // the old position.
    TSI32 SetPosition(TSI64 a_i64Position);
    void  SetRange(TSI32 a_iA, TSI32 a_iB);
    // The bar's length for a track of a_iLength pixels, without and with the
    // glide.
    TSI32 GetBarLength(TSI32 a_iLength) const;
    TSI32 GetGlidingLength(TSI32 a_iLength) const;

    TSI32 GetPosition() const { return m_iPosition; }
    TSI32 GetMinimum() const { return m_iMinimum; }
    TSI32 GetMaximum() const { return m_iMaximum; }
    bool  IsGliding() const { return m_bGliding; }
    TSU32 GetBarColour() const { return m_u32BarColour; }
    TSU32 GetSecondColour() const { return m_u32SecondColour; }

private:
    void  ChooseView();
    TSI32 Clamp(TSI64 a_i64Value) const;

    TSI32                m_iPosition;
    TSI32                m_iMinimum;
    TSI32                m_iMaximum;
    TSI32                m_iStep;
    TSU32                m_u32BarColour;
    TSU32                m_u32SecondColour;
    bool                 m_bGliding;
    TSI32                m_iGlideStart;
    TSU32                m_u32GlideTime;
    TSU32                m_u32GlideDuration;
    CRKProgressBarView * m_pView;
    CRKHProgressView     m_HView;
    CRKVProgressView     m_VView;
    TSU32                m_u32Style;
};

#endif
