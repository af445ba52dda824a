/*
 * Turns keys, characters, mouse points and edit messages into changes of one text buffer and three
 * indices into it: caret, anchor and first visible character. A new caret or anchor passes through
 * Place, and EnsureCaretVisible then moves the first visible index if the caret would lie outside
 * the client width. Hit testing adds the x of the first visible character to a client x, and
 * painting subtracts it again, so both must measure with the font from MeasureFont. Text changes
 * and index changes are separate steps, and their order matters wherever the text gets shorter.
 */
#include "panelkit/ts_edit.h"

#include <algorithm>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_controlclass.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_module.h"
#include "platform/softgdi/ts_platformservices.h"
#include "platform/wintypes/ts_wincontrols.h"

// Binds the class name "Edit" to CRKEdit through the control class template; GetClass makes the
// one instance.
class CRKEdit::CRKEditClass : public TRKControlClass<CRKEdit>
{
public:
    CRKEditClass() : TRKControlClass<CRKEdit>("Edit") {}
};

CRKWndClass * CRKEdit::GetClass()
{
    // Made on the first call and shared by every edit window after that; it is not deleted here,
    // so the pointer stays valid for windows that go late.
    static CRKWndClass * s_pClass = new CRKEditClass();
    return s_pClass;
}

CRKEdit::CRKEdit() : m_iCaret(0), m_iAnchor(0), m_iFirstVisible(0)
{
    // Set before any text arrives, so the first SetTitle already works with this step.
    m_Text.SetGrowthStep(GrowthStep);
}

CRKEdit::~CRKEdit() = default;

CRKWndClass * CRKEdit::GetWndClass()
{
    return GetClass();
}

bool CRKEdit::InitElements()
{
    // The base sets up its elements first; the resize then makes index 8 exist, which the two
    // lines after it need.
    CRKWnd::InitElements();
    m_arrElements.resize(ElementCount);
    m_arrElements[TextElement].SetSize(0, 0);
    m_arrElements[TextElement].SetTextFormat(DefaultFormat);
    return true;
}

bool CRKEdit::Create(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                     TSWChar const * a_pText, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                     CRKWnd * a_pParent, TSU32 a_u32ID, void * a_pReserved, LPARAM a_lParam, bool a_bCopyClassLook)
{
    // The base call can already bring the text in through SetTitle, which scrolls for whatever
    // client width holds at that moment. EnsureCaretVisible moves the start only when the caret is
    // out of view, so a start chosen for a smaller width would stay; hence the reset to 0 before
    // scrolling again.
    if (!CRKWnd::Create(a_pProc, a_u32ExStyle, a_pClassName, a_pText, a_u32Style, a_iX, a_iY, a_iWidth, a_iHeight,
                        a_pParent, a_u32ID, a_pReserved, a_lParam, a_bCopyClassLook))
        return false;
    // The text came before the window had its size: scroll for the real one.
    m_iFirstVisible = 0;
    EnsureCaretVisible();
    return true;
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

bCUnicodeString CRKEdit::GetTitle()
{
    return m_Text.GetText();
}

void CRKEdit::SetTitle(bCUnicodeString const & a_strText)
{
    // The text must change first, because Place cuts indices to the text in the buffer at that
    // time. With the old text still there, a longer new title would leave the caret short of its
    // end.
    m_Text.SetText(a_strText);
    m_iFirstVisible = 0;
    SetCaretAndAnchor(m_Text.GetLength(), m_Text.GetLength());
    EnsureCaretVisible();
}

// ---------------------------------------------------------------------------
// Caret and scrolling
// ---------------------------------------------------------------------------

IRKGuiFont2 * CRKEdit::MeasureFont()
{
    // Measuring and drawing have to agree on the font, so the text element's own font goes first
    // and the window's font serves only when the element has none. No reference is taken for the
    // caller.
    CRKElement *  pElement = GetElementAt(TextElement);
    IRKGuiFont2 * pFont    = pElement ? pElement->GetFont() : nullptr;
    return pFont ? pFont : GetFontInEffect();
}

TSI32 CRKEdit::Place(std::intptr_t a_iIndex) const
{
    // Cuts first and snaps second, so SnapToChar gets an index from 0 to the length. In a text of
    // 5 characters, 12 becomes 5 and -1 becomes 0.
    std::intptr_t iLength = m_Text.GetLength();
    return m_Text.SnapToChar(static_cast<TSI32>(std::clamp<std::intptr_t>(a_iIndex, 0, iLength)));
}

void CRKEdit::SetCaretAndAnchor(TSI32 a_iCaret, TSI32 a_iAnchor)
{
    // Does not scroll; callers follow with EnsureCaretVisible.
    m_iCaret  = Place(a_iCaret);
    m_iAnchor = Place(a_iAnchor);
}

void CRKEdit::MoveCaret(TSI32 a_iIndex, bool a_bExtend)
{
    // The anchor copies the placed caret, not the raw index, so that an index beyond the text
    // cannot leave a false selection.
    m_iCaret = Place(a_iIndex);
    if (!a_bExtend)
        m_iAnchor = m_iCaret;
    EnsureCaretVisible();
}

// Compares the x of the caret with the x of the first visible character, both measured from the
// start of the whole text. Nothing moves while the caret lies between the left edge and the client
// width.
void CRKEdit::EnsureCaretVisible()
{
    // Lets the position queries below share one shaping of the text, which does not change in this
    // method.
    CRKUniBuffer::CQueryScope Scope(m_Text);
    IRKGuiFont2 *             pFont = MeasureFont();
    tagRECT                   Client;
    GetClientRect(Client);
    TSI32 iFirstX = 0, iCaretX = 0;
    m_Text.CaretToX(pFont, m_iFirstVisible, iFirstX);
    m_Text.CaretToX(pFont, m_iCaret, iCaretX);
    TSI64 i64Distance = static_cast<TSI64>(iCaretX) - iFirstX;
    // The index is compared as well as the x, since a character without width would leave the
    // distance at 0 though the caret stands before the visible part.
    if (i64Distance < 0 || m_iCaret < m_iFirstVisible)
        m_iFirstVisible = m_iCaret;
    if (i64Distance <= Client.right)
        return;
    // The index at the right edge of the visible part; the caret's distance from it tells how many
    // groups to scroll.
    TSI32 iEdge = 0;
    m_Text.XToCaret(pFont, bCPoint::WrapAdd(iFirstX, Client.right), iEdge);
    // With the first visible index at 0, the right edge at 14 and the caret at 23, (23 - 14) / 5
    // gives 1 step, and the new start is 0 + 5 + 5 = 10. The extra group also covers a caret less
    // than five characters past the edge, where the division gives 0.
    TSI64 i64Steps = (static_cast<TSI64>(m_iCaret) - iEdge) / ScrollStep;
    TSI64 i64First = m_iFirstVisible + ScrollStep * i64Steps + ScrollStep;
    // The jump may pass the end of a short text or land inside a pair.
    i64First     = std::clamp<TSI64>(i64First, 0, m_Text.GetLength());
    TSI32 iFirst = static_cast<TSI32>(i64First);
    // Goes forward to the end of the pair; an index inside a pair is below the length, so one more
    // still lies in the text.
    if (m_Text.IsInsidePair(iFirst))
        ++iFirst;
    m_iFirstVisible = iFirst;
}

TSI32 CRKEdit::IndexAtClientX(TSI32 a_iX)
{
    tagRECT Client;
    GetClientRect(Client);
    // The margins lead to the ends of the whole text, not of the visible part: in a client area
    // 100 wide, x up to 2 gives index 0 even when scrolled, and x from 98 gives the length. A drag
    // to an edge thus selects up to that end.
    if (a_iX <= ClickMargin)
        return 0;
    if (a_iX >= Client.right - ClickMargin)
        return m_Text.GetLength();
    CRKUniBuffer::CQueryScope Scope(m_Text);
    IRKGuiFont2 *             pFont  = MeasureFont();
    TSI32                     iFirst = 0, iIndex = 0;
    m_Text.CaretToX(pFont, m_iFirstVisible, iFirst);
    // Client x becomes text x by adding the x of the first visible character: with 30 pixels
    // scrolled away, a click at 50 asks for the index at 80.
    m_Text.XToCaret(pFont, bCPoint::WrapAdd(iFirst, a_iX), iIndex);
    return iIndex;
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

void CRKEdit::DeleteSelection()
{
    // Caret and anchor go in as they are, in either order, and keep their old values until the
    // start is taken from them; the smaller one is still valid in the shortened text.
    m_Text.DeleteRange(m_iCaret, m_iAnchor);
    TSI32 iStart = std::min(m_iCaret, m_iAnchor);
    SetCaretAndAnchor(iStart, iStart);
    EnsureCaretVisible();
}

// Returns true for the keys it uses up. Other keys, and messages other than WM_KEYDOWN, return
// false and change nothing.
bool CRKEdit::OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM)
{
    if (a_u32Message != WM_KEYDOWN)
        return false;
    PlatformServices & Services = g_GetPlatformServices();
    // The high bit of GetKeyState's answer means that the key is down.
    bool               bShift   = (Services.GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool               bControl = (Services.GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (a_wParam)
    {
    case VK_TAB:
        // Selects the whole text: the anchor stays at 0 while the caret goes to the end, so the
        // view finishes at the end of the text.
        SetCaretAndAnchor(0, 0);
        EnsureCaretVisible();
        MoveCaret(m_Text.GetLength(), true);
        return true;
    case VK_RETURN:
        SendCommand(EN_CHANGE);
        return true;
    case VK_END:
        MoveCaret(m_Text.GetLength(), bShift);
        return true;
    case VK_HOME:
        MoveCaret(0, bShift);
        return true;
    case VK_LEFT:
    case VK_UP:
        MoveCaret(bControl ? m_Text.PrevWordStart(m_iCaret) : m_Text.PrevCharIndex(m_iCaret), bShift);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        MoveCaret(bControl ? m_Text.NextWordStart(m_iCaret) : m_Text.NextCharIndex(m_iCaret), bShift);
        return true;
    case VK_DELETE:
        // Without a selection the character after the caret goes, a surrogate pair as one. The
        // caret stands before the removed part, so its index needs no change.
        if (HasSelection())
            DeleteSelection();
        else
            m_Text.DeleteRange(m_iCaret, m_Text.NextCharIndex(m_iCaret));
        return true;
    default:
        return false;
    }
}

void CRKEdit::OnChar(TSWChar a_Char)
{
    // Control characters (Enter, Tab, Escape among them), the character 0,
    // which would end the text where it stands, and DEL (Ctrl+Backspace)
    // never enter the text.
    if ((a_Char < 0x20 && a_Char != VK_BACK) || a_Char == 0x7F)
        return;
    if (a_Char == VK_BACK)
    {
        if (HasSelection())
        {
            DeleteSelection();
            return;
        }
        // The caret leaves the end of the range before the text shrinks; iOld keeps that end for
        // the deletion, which takes both halves of a pair.
        TSI32 iOld  = m_iCaret;
        TSI32 iPrev = m_Text.PrevCharIndex(iOld);
        SetCaretAndAnchor(iPrev, iPrev);
        EnsureCaretVisible();
        m_Text.DeleteRange(iPrev, iOld);
        return;
    }
    if (HasSelection())
        DeleteSelection();
    // When the insertion fails the caret stays, but a selection removed just before is already
    // gone.
    if (!m_Text.InsertChar(m_iCaret, a_Char))
        return;
    // One WM_CHAR carries one 16-bit unit, so the caret advances by one index.
    TSI32 iNext = m_iCaret + 1;
    SetCaretAndAnchor(iNext, iNext);
    EnsureCaretVisible();
}

bool CRKEdit::OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    TSI32 iX = GET_X_LPARAM(a_lParam);
    switch (a_u32Message)
    {
    case WM_LBUTTONDOWN:
    {
        // The press sets the anchor too, and later moves with the button held extend the selection
        // from there.
        TSI32 iIndex = IndexAtClientX(iX);
        SetCaretAndAnchor(iIndex, iIndex);
        EnsureCaretVisible();
        break;
    }
    case WM_MOUSEMOVE:
        // Only a drag with the left button alone extends the selection.
        if (a_wParam == MK_LBUTTON)
            MoveCaret(IndexAtClientX(iX), true);
        break;
    case WM_LBUTTONDBLCLK:
    {
        // Works from the caret, not from the point of this message. In "ab cd" with the caret at
        // 3, the character there is c and the one before is a space, so the word starts at 3
        // itself; elsewhere the start is looked up backwards.
        bool  bAtWordStart = m_Text.GetAt(m_iCaret) != 0x20 && m_Text.GetAt(m_iCaret - 1) == 0x20;
        TSI32 iStart       = bAtWordStart ? m_iCaret : m_Text.PrevWordStart(m_iCaret);
        TSI32 iEnd         = m_Text.NextWordStart(m_iCaret);
        SetCaretAndAnchor(iStart, iStart);
        EnsureCaretVisible();
        MoveCaret(iEnd, true);
        break;
    }
    default:
        break;
    }
    // The window base goes on with every mouse message.
    return false;
}

bool CRKEdit::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    switch (a_u32Message)
    {
    case WM_CHAR:
        OnChar(static_cast<TSWChar>(a_wParam & 0xFFFF));
        return true;
    case EM_GETSEL:
    {
        // Both ends cut to 16 bits; the word is never read as the -1 of an
        // unhandled message.
        TSU32 u32Low  = static_cast<TSU32>(std::min(m_iCaret, m_iAnchor)) & 0xFFFF;
        // The smaller index goes in the low word and the larger in the high word, whichever is the
        // caret: caret 7 and anchor 3 give 0x00070003.
        TSU32 u32High = static_cast<TSU32>(std::max(m_iCaret, m_iAnchor)) & 0xFFFF;
        if (a_pResult)
            *a_pResult = static_cast<LRESULT>((u32High << 16) | u32Low);
        return true;
    }
    case EM_SETSEL:
    {
        // Positions are 32-bit numbers: -1 is before the text.
        TSI32 iAnchor = Place(static_cast<TSI32>(a_wParam));
        // Both ends go to the first position before the caret moves to the second, so the view
        // ends up at the caret. Since -1 is cut to 0, the pair (0, -1) selects nothing.
        SetCaretAndAnchor(iAnchor, iAnchor);
        EnsureCaretVisible();
        m_iCaret = Place(static_cast<TSI32>(a_lParam));
        EnsureCaretVisible();
        return true;
    }
    default:
        return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void CRKEdit::OnPaintBackground(IRKGuiDC2 * a_pDC)
{
    if (auto * pDC = g_RKAsDC(a_pDC))
        pDC->DrawElementRect(GetElementAt(TextElement), 0, 0, 0, GetWidth(), GetHeight(), RK_UNTINTED);
}

void CRKEdit::OnPaint(IRKGuiDC2 * a_pDC)
{
    auto * pDC = g_RKAsDC(a_pDC);
    if (!pDC)
        return;
    tagRECT Client;
    GetClientRect(Client);
    CRKGuiModule2 * pModule = GetModule();
    bool            bFocus  = pModule && pModule->GetFocus() == this;
    // One shaping serves every position of this paint.
    CRKUniBuffer::CQueryScope Scope(m_Text);
    // A selection shows only while the window has the focus; without it the text is painted plain,
    // and caret and anchor are kept.
    if (bFocus && HasSelection())
    {
        PaintSelection(pDC, Client.right, Client.bottom);
        return;
    }
    CRKElement * pElement = GetElementAt(TextElement);
    if (bFocus)
    {
        IRKGuiFont2 * pFont   = MeasureFont();
        TSI32         iFirstX = 0, iCaretX = 0;
        m_Text.CaretToX(pFont, m_iFirstVisible, iFirstX);
        m_Text.CaretToX(pFont, m_iCaret, iCaretX);
        TSI32 iX = std::max(0, bCPoint::WrapSub(iCaretX, iFirstX));
        // The caret bar is drawn before the text, so the glyphs lie over it.
        pDC->DrawElementRect(pElement, 1, iX, 0, CaretWidth, Client.bottom, RK_UNTINTED);
    }
    // With the start at the end of the text there is nothing left to draw.
    if (m_iFirstVisible < m_Text.GetLength())
    {
        bCRect Rect(Client);
        pDC->DrawElementText(pElement, 0, &Rect, m_Text.GetTextPointer() + m_iFirstVisible, 0xFFFFFFFF);
    }
}

void CRKEdit::PaintSelection(CRKDC * a_pDC, TSI32 a_iWidth, TSI32 a_iHeight)
{
    CRKElement *  pElement = GetElementAt(TextElement);
    IRKGuiFont2 * pFont    = MeasureFont();
    // The part of a selection scrolled off to the left is cut away here, so that the band and its
    // text both begin at the first visible character.
    TSI32         iLow     = std::max(std::min(m_iCaret, m_iAnchor), m_iFirstVisible);
    TSI32         iHigh    = std::max(m_iCaret, m_iAnchor);
    TSI32         iFirstX = 0, iLowX = 0, iHighX = 0;
    m_Text.CaretToX(pFont, m_iFirstVisible, iFirstX);
    m_Text.CaretToX(pFont, iLow, iLowX);
    m_Text.CaretToX(pFont, iHigh, iHighX);
    // With the first visible x at 20, the selection from 50 to 90 and a width of 60, the band runs
    // from 30 to min(70, 60) = 60, which leaves no width for the text after it.
    TSI32 iBandLeft  = std::max(0, bCPoint::WrapSub(iLowX, iFirstX));
    TSI32 iBandRight = std::min(bCPoint::WrapSub(iHighX, iFirstX), a_iWidth);

    bCUnicodeString strBefore   = m_Text.GetSubText(m_iFirstVisible, iLow);
    bCUnicodeString strAfter    = m_Text.GetSubText(iHigh, m_Text.GetLength());
    bCUnicodeString strSelected = m_Text.GetSubText(iLow, iHigh);
    a_pDC->DrawElementTextRect(pElement, 0, 0, 0, iBandLeft, a_iHeight, strBefore.GetText(), 0xFFFFFFFF);
    a_pDC->DrawElementTextRect(pElement, 0, iBandRight, 0, a_iWidth - iBandRight, a_iHeight, strAfter.GetText(),
                               0xFFFFFFFF);
    // State 1 fills the band before the selected text is drawn in the same state; the other way
    // round the fill would cover the text.
    a_pDC->DrawElementRect(pElement, 1, iBandLeft, 0, iBandRight - iBandLeft, a_iHeight, RK_UNTINTED);
    a_pDC->DrawElementTextRect(pElement, 1, iBandLeft, 0, iBandRight - iBandLeft, a_iHeight, strSelected.GetText(),
                               0xFFFFFFFF);
}
