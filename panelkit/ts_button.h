#ifndef TS_BUTTON_H_INCLUDED
#define TS_BUTTON_H_INCLUDED

// CRKButton: the module's button, class "Button". One window covers push
// buttons, check boxes, radio buttons, group boxes, user buttons and
// owner-drawn buttons: it holds one view of each kind, and the low four bits
// of its style pick the current one (2, 3, 5, 6 check box; 4, 9 radio
// button; 7 group box; 8 user button; every other kind a push button, 11
// owner-drawn). Each view keeps its own check state, so a button that goes
// back to an earlier kind finds that view's state again.
//
// Clicks are reported to the owner (the parent, else the button itself) as
// WM_COMMAND with the BN_* codes. Every check box (kinds 2, 3, 5, 6) steps
// through unchecked, checked and indeterminate on a click. A click on an
// automatic radio button (kind 9) unchecks the automatic radio buttons of
// its group: the run of siblings that ends at the next window with WS_GROUP
// (the clicked one included; the last sibling when none has it) and reaches
// back to the window after the previous one with WS_GROUP.

#include "bedrock/math/ts_point.h"
#include "panelkit/ts_wnd.h"

class CRKButton;
class CRKDC;

class CRKButtonView
{
public:
    explicit CRKButtonView(CRKButton * a_pOwner);
    virtual ~CRKButtonView()                         = default;
    CRKButtonView(CRKButtonView const &)             = delete;
    CRKButtonView & operator=(CRKButtonView const &) = delete;

    virtual bool IsTransparent() { return false; }
    // The check state, with BST_PUSHED while a press is held inside.
    virtual TSU32 GetState();
    virtual bool  SetPushed(bool a_bPushed);
    virtual TSU32 GetStyle() { return m_u32Style; }
    virtual bool  SetCheck(TSU32 a_u32Check);
    virtual bool  SetStyle(TSU32 a_u32Style);
    virtual void  Draw(CRKDC * a_pDC);
    virtual bool  OnMouse(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    virtual void  OnClick();
    virtual void  OnDoubleClick();

    TSU32 GetCheck() const { return m_u32Check; }
    bool  IsPressed() const { return m_bPressed; }
    // A press in progress ends without a click (the view stops being current).
    void CancelPress();

protected:
    // 3 disabled; else 2 pressed inside or a checked push-like button; else
    // 1 under the pointer; else 2 while BST_PUSHED is set; else 0.
    TSI32 LookState();
    // The text format the style asks for.
    TSU32 TextFormat() const;
    // Records the pointer; false for messages without a point.
    void Track(TSU32 a_u32Message, LPARAM a_lParam);
    void BeginPress(LPARAM a_lParam);
    // Ends a press; true when it was released inside after a press inside.
    bool EndPress();
    void DrawPushLook(CRKDC * a_pDC);
    // Glyph element beside the text, as check boxes and radio buttons draw it.
    void DrawGlyphLook(CRKDC * a_pDC, TSI32 a_iElement, TSI32 a_iGlyphState, bool a_bOverlayChecked);

    bool        m_bInside;
    bool        m_bPressed;
    bCPoint     m_PressPoint;
    TSU32       m_u32Style;
    TSU32       m_u32Check;
    CRKButton * m_pOwner;
};

class CRKPushButton : public CRKButtonView
{
public:
    using CRKButtonView::CRKButtonView;
};

class CRKCheckBox : public CRKButtonView
{
public:
    using CRKButtonView::CRKButtonView;
    void Draw(CRKDC * a_pDC) override;
    void OnClick() override;
};

class CRKRadioButton : public CRKButtonView
{
public:
    using CRKButtonView::CRKButtonView;
    void Draw(CRKDC * a_pDC) override;
    void OnClick() override;
};

class CRKGroupBox : public CRKButtonView
{
public:
    using CRKButtonView::CRKButtonView;
    bool  IsTransparent() override { return true; }
    TSU32 GetState() override { return 0; }
    TSU32 GetStyle() override { return 7; }
    bool  SetCheck(TSU32) override { return false; }
    bool  SetStyle(TSU32) override { return false; }
    void  Draw(CRKDC * a_pDC) override;
    bool  OnMouse(TSU32, WPARAM, LPARAM) override { return false; }
};

class CRKUserButton : public CRKButtonView
{
public:
    using CRKButtonView::CRKButtonView;
    void Draw(CRKDC *) override {}
    bool OnMouse(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
};

class CRKButton : public CRKWnd
{
public:
    class CRKButtonClass;
    static constexpr TSI32 CheckGlyph    = 8;
    static constexpr TSI32 GroupFrame    = 9;
    static constexpr TSI32 PushFace      = 10;
    static constexpr TSI32 RadioGlyph    = 11;
    static constexpr TSI32 ElementCount  = 12;
    static constexpr TSU32 ElementFormat = DT_WORDBREAK;

    CRKButton();
    ~CRKButton() override;

    static CRKWndClass * GetClass();

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    bool          OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    void          OnSetFocus(CRKWnd * a_pOther) override;
    void          OnKillFocus(CRKWnd * a_pOther) override;
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    bool          IsTransparent() override;
    void          ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool          ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;
    TSU32         GetStyle() override;

    // The view of the current kind; null before a style was applied.
    CRKButtonView * GetCurrentView() const { return m_pView; }
    // Makes the view of the style's kind current; false when it already was
    // current with this style.
    bool ChooseView(TSU32 a_u32Style);
    bool HasFocus() const;
    // BN_* code to the owner.
    void Notify(TSU16 a_u16Code) { SendCommand(a_u16Code); }
    // The automatic radio buttons of this button's group lose their check.
    void UncheckRadioGroup();

private:
    CRKCheckBox     m_CheckBox;
    CRKGroupBox     m_GroupBox;
    CRKUserButton   m_UserButton;
    CRKPushButton   m_PushButton;
    CRKRadioButton  m_RadioButton;
    CRKButtonView * m_pView;
};

#endif
