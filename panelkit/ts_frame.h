#ifndef TS_FRAME_H_INCLUDED
#define TS_FRAME_H_INCLUDED

// CRKFrame: the window with a frame, class "Frame". A title bar with the
// system-menu, minimise, maximise (restore) and close buttons, a sizing
// border and two scroll bars in its non-client area. It moves and sizes by
// dragging the title bar, the border or the size grip while it holds the
// module's capture, keeps a maximised and a minimised state (minimised only
// collapses what is drawn and hit to the title bar), and forwards its
// scroll-bar operations to its two bars.
//
// The bars (identifiers 0 and 1, the text "(NcScrollBar)") are children of
// the frame marked as non-client children, so client painting skips them.
// They belong to the frame: it holds the only reference it was given, their
// creator's reference counts as given back (DestroyWnd refuses them), and
// they go when the frame goes.

#include "panelkit/ts_wnd.h"

class CRKScrollBar;

class CRKFrame : public CRKWnd
{
public:
    // The frame's elements: 0-7 the border, then these.
    enum EElement : TSI32
    {
        ElementTitleBar         = 8,
        ElementSysMenu          = 9,
        ElementMinimize         = 10,
        ElementRestore          = 11,
        ElementMaximize         = 12,
        ElementClose            = 13,
        ElementWindowBackground = 14,
        ElementClientBackground = 15,
        ElementSizeGrip         = 16,
        ElementCount            = 17
    };

    CRKFrame();
    ~CRKFrame() override;

    // --- IRKGuiWnd2 -------------------------------------------------------------------------

    TSU32        GetStyle() override;
    IRKGuiWnd2 * GetScrollBar(TSI32 a_iBar) override;
    bool         EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows) override;
    bool         ShowScrollBar(TSI32 a_iBar, bool a_bShow) override;
    bool         SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) override;
    bool         GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) override;

    // --- the window's operations --------------------------------------------------------------

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    bool          OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnNcMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          CanFocus() override;
    void          OnActivate(CRKWnd * a_pOther, TSU32 a_u32State) override;
    bool          NcCreate(tagUI_CREATESTRUCTW a_Create) override;
    void          NcDestroy() override;
    void          RecalcClientRect() override;
    TSI32         HitTest(TSI32 a_iX, TSI32 a_iY) override;
    void          OnNcCalcSize(tagRECT & a_Rect) override;
    TSI32         OnNcHitTest(TSI32 a_iX, TSI32 a_iY) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          OnPaintFrame(IRKGuiDC2 * a_pDC) override;
    bool          PaintsOwnFrame() const override { return true; }
    void          OnPaintBackground(IRKGuiDC2 * a_pDC) override;
    void          ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool          ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;
    // The height, or while minimised the top border and the title bar.
    virtual TSI32 GetFrameHeight();

    // --- services -------------------------------------------------------------------------------

    // Restores the saved rectangle, or saves the current one and takes the
    // maximum position and size (WM_GETMINMAXINFO); clears the minimised
    // state.
    void ToggleMaximize();
    bool IsMaximized() const { return m_bMaximized; }
    bool IsMinimized() const { return m_bMinimized; }
    // The hit code under the pointer at the last mouse message, and the one
    // being dragged (0: none).
    TSI32 GetCurrentHit() const { return m_iCurrentHit; }
    TSI32 GetTrackedHit() const { return m_iTrackedHit; }
    // The bar of SB_HORZ or SB_VERT; null for other numbers.
    CRKScrollBar * GetBar(TSI32 a_iBar) const;

private:
    // The state an element of the frame is drawn in for a hit code.
    TSI32 PartState(TSI32 a_iHit);
    bool  IsBarVisible(TSI32 a_iBar) const;
    // Makes one of the two bars; null when its creation fails.
    CRKScrollBar * MakeBar(TSU32 a_u32Style, TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32ID);
    // A pointer move while the title bar, the border or the grip is dragged;
    // false when nothing is being dragged that can move now.
    bool Track(TSI32 a_iX, TSI32 a_iY);

    TSI32          m_iCurrentHit;
    TSI32          m_iTrackedHit;
    tagPOINT       m_LastPoint;
    CRKScrollBar * m_apBars[2];
    TSI32          m_iRestoreX;
    TSI32          m_iRestoreY;
    TSI32          m_iRestoreWidth;
    TSI32          m_iRestoreHeight;
    bool           m_bMaximized;
    bool           m_bMinimized;
    bool           m_bCaption;
    bool           m_bSysMenu;
    bool           m_bMinimizeBox;
    bool           m_bMaximizeBox;
    bool           m_bCloseBox;
    bool           m_bSizable;
};

// The class object of "Frame".
CRKWndClass * g_RKGetFrameClass();

#endif
