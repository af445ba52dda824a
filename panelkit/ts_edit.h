#ifndef TS_EDIT_H_INCLUDED
#define TS_EDIT_H_INCLUDED

// CRKEdit: the single-line text entry of the module, class "Edit". A caret,
// a selection (the caret is its active end, the anchor the fixed one),
// horizontal scrolling by groups of five characters, word moves over spaces
// and one notification: WM_COMMAND with EN_CHANGE (0x300) when Enter is
// pressed. No clipboard, undo, length limit or password mode.
//
// The text lives in a CRKUniBuffer, not in the window base's text; caret
// positions come from the drawing device's shaping of the whole text in the
// font of element 8 (else the window's font). Caret, anchor and the first
// visible index always lie inside the text and never between the two halves
// of a surrogate pair: moves and deletions take a pair as one character.
// Characters 0 to 29 other than backspace, and 0x7F, never enter the text.

#include "panelkit/ts_unibuffer.h"
#include "panelkit/ts_wnd.h"

class CRKDC;

class CRKEdit : public CRKWnd
{
public:
    class CRKEditClass;
    static constexpr TSI32 TextElement   = 8;
    static constexpr TSI32 ElementCount  = 9;
    static constexpr TSI32 ScrollStep    = 5;
    static constexpr TSI32 ClickMargin   = 2;
    static constexpr TSI32 CaretWidth    = 2;
    static constexpr TSI32 GrowthStep    = 10;
    static constexpr TSU32 DefaultFormat = DT_SINGLELINE | DT_VCENTER;

    CRKEdit();
    ~CRKEdit() override;

    static CRKWndClass * GetClass();

    // The window's text is the buffer's, for the window-text operations as
    // for creation and duplicates. Setting it puts the caret at its end,
    // selects nothing and scrolls the caret into view.
    bCUnicodeString GetTitle() override;
    void            SetTitle(bCUnicodeString const & a_strText) override;

    // Scrolls the creation text for the size the window got.
    bool Create(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName, TSWChar const * a_pText,
                TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, CRKWnd * a_pParent,
                TSU32 a_u32ID, void * a_pReserved, LPARAM a_lParam, bool a_bCopyClassLook) override;

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    bool          OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          OnPaintBackground(IRKGuiDC2 * a_pDC) override;

    // Caret to the index (cut to the text); the anchor follows unless the
    // selection is extended; then the caret is scrolled into view.
    void MoveCaret(TSI32 a_iIndex, bool a_bExtend);
    // Scrolls right in steps of five characters, or left to the caret, so
    // that the caret lies inside the client width.
    void EnsureCaretVisible();

    TSI32                GetCaret() const { return m_iCaret; }
    TSI32                GetAnchor() const { return m_iAnchor; }
    TSI32                GetFirstVisible() const { return m_iFirstVisible; }
    CRKUniBuffer const & GetBuffer() const { return m_Text; }

private:
    IRKGuiFont2 * MeasureFont();
    // Caret to an x offset in the client area (the two-pixel margins jump to
    // the ends of the text).
    TSI32 IndexAtClientX(TSI32 a_iX);
    // Where a new index lands: inside the text and on a character start.
    TSI32 Place(std::intptr_t a_iIndex) const;
    void  SetCaretAndAnchor(TSI32 a_iCaret, TSI32 a_iAnchor);
    bool  HasSelection() const { return m_iCaret != m_iAnchor; }
    // Removes the selection: caret and anchor to its start.
    void DeleteSelection();
    void OnChar(TSWChar a_Char);
    void PaintSelection(CRKDC * a_pDC, TSI32 a_iWidth, TSI32 a_iHeight);

    TSI32        m_iCaret;
    TSI32        m_iAnchor;
    TSI32        m_iFirstVisible;
    CRKUniBuffer m_Text;
};

#endif
