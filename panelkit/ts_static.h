#ifndef TS_STATIC_H_INCLUDED
#define TS_STATIC_H_INCLUDED

// CRKStatic: the module's label, class "Static". It draws its window text
// with element 8 in a format its style modifies (SS_CENTER, SS_RIGHT,
// SS_SIMPLE, SS_LEFTNOWORDWRAP, SS_NOPREFIX, the ellipsis styles), leaves all
// drawing to its owner with SS_OWNERDRAW (WM_DRAWITEM, ODT_STATIC), fits its
// height to the text with SS_REALSIZECONTROL, and keeps an image that others
// store and read back (STM_SETIMAGE, STM_GETIMAGE) without drawing it. It
// never becomes active and never takes the focus.
//
// STM_SETIMAGE answers the image stored before as a value to compare only:
// the static holds no reference of it any more.

#include "panelkit/ts_wnd.h"

class CRKDC;

class CRKStatic : public CRKWnd
{
public:
    class CRKStaticClass;
    static constexpr TSI32 TextElement  = 8;
    static constexpr TSI32 ElementCount = 9;

    CRKStatic();
    ~CRKStatic() override;

    static CRKWndClass * GetClass();

    void  SetWindowTextA(bCString const & a_strText) override;
    void  SetWindowTextW(bCUnicodeString const & a_strText) override;
    TSU32 GetStyle() override;

    // Fits the height to the creation text once the window has its size.
    bool Create(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName, TSWChar const * a_pText,
                TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, CRKWnd * a_pParent,
                TSU32 a_u32ID, void * a_pReserved, LPARAM a_lParam, bool a_bCopyClassLook) override;
    void OnDestroy() override;
    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    bool          CanActivate() override { return false; }
    bool          CanFocus() override { return false; }
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          OnPaintBackground(IRKGuiDC2 * a_pDC) override;
    // The plain static (not a kind made from it), neither owner-drawn nor
    // bordered, whose procedure hears no paint message: its background and
    // its text drawn through a context of its own, which nothing else sees.
    bool PaintWithoutMessages(SRKParentPaint const & a_Parent) override;
    void ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;

    // Element 8's format as the style modifies it.
    TSU32 GetTextFormat();
    // With SS_REALSIZECONTROL and a device: the height becomes the
    // non-client height plus the measured text height; the width stays.
    void            FitToText();
    IRKGuiBitmap2 * GetImage() const { return m_pImage; }

private:
    // The text of the client rectangle in element 8, as OnPaint draws it.
    void PaintText(CRKDC * a_pDC, bCRect const & a_Client, bool a_bEnabled, TSWChar const * a_pText);
    // Stores the low word of the style; true when it changed.
    bool StoreStyle(TSU32 a_u32Style);

    IRKGuiBitmap2 * m_pImage;
    TSU32           m_u32Style;
};

#endif
